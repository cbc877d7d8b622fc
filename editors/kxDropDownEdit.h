#pragma once
// The combo box: a text editor with a list of items; writing an item's text selects that
// item. A fixed list holds only its items' texts. The operator types and chooses in an inner
// native combo box.

#include "editors/kxTextEdit.h"
#include "platform/framework/StringList.h"

KX_ENUM(TkxEditDropDownListStyle, lsEditFixedList, lsEditList, lsFixedList);

class TkxComboBoxProperties : public TPersistent {
  KX_CLASS(TkxComboBoxProperties, TPersistent)
  TkxComboBoxProperties();
  ~TkxComboBoxProperties() override;
  void Assign(TPersistent* ASource) override;

  TStrings* GetItems() const { return FItems; }
  void SetItems(TStrings* AValue) { FItems->Assign(AValue); }
  TkxEditDropDownListStyle GetDropDownListStyle() const { return FDropDownListStyle; }
  void SetDropDownListStyle(TkxEditDropDownListStyle AValue);
  // Told of every change of the items or of the list style.
  const TNotifyEvent& GetOnChanged() const { return FOnChanged; }
  void SetOnChanged(const TNotifyEvent& AValue) { FOnChanged = AValue; }

  // The first item whose text is AText, compared without case; -1 when none is.
  int FindItemByText(const String& AText) const;

private:
  void ItemsChanged(TObject* Sender);
  TStringList* FItems;
  TkxEditDropDownListStyle FDropDownListStyle = lsEditList;
  TNotifyEvent FOnChanged;
};

class TkxCustomComboBox : public TkxCustomTextEdit {
  KX_CLASS(TkxCustomComboBox, TkxCustomTextEdit)
  explicit TkxCustomComboBox(TComponent* AOwner);
  ~TkxCustomComboBox() override;
  void AfterConstruction() override;

  TkxComboBoxProperties* GetProperties() const { return FProperties; }
  void SetProperties(TkxComboBoxProperties* AValue) { FProperties->Assign(AValue); }
  int GetItemIndex() const;
  void SetItemIndex(int AValue);

protected:
  TWinControl* CreateInnerControl() override;
  String InnerText() override;
  void ShowTextInInner(const String& AText) override;
  void CMTextChanged(TMessage& AMessage);
  void PlaceInnerControl() override;
  void Paint() override;

private:
  void PropertiesChanged(TObject* Sender);
  TkxComboBoxProperties* FProperties;
  bool FAdjustingText = false;
};

class TkxComboBox : public TkxCustomComboBox {
  KX_CLASS(TkxComboBox, TkxCustomComboBox)
  using TkxCustomComboBox::TkxCustomComboBox;
};
