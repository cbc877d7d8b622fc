#pragma once
// The combo box: a text editor with a list of items; writing an item's text selects that
// item. A fixed list holds only its items' texts. The operator types and chooses in an inner
// native combo box.

#include "platform/framework/Controls.h"
#include "platform/framework/StringList.h"

// The base of the combo box and the spin editor until they stand on the text editor: a windowed
// control that holds one line of text, typed into an inner native control that covers it.
class TkxBasicTextEdit : public TCustomControl {
  KX_CLASS(TkxBasicTextEdit, TCustomControl)
  explicit TkxBasicTextEdit(TComponent* AOwner);
  void AfterConstruction() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // The native control the operator types into.
  TWinControl* GetInnerControl() const { return FInnerControl; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  virtual TWinControl* CreateInnerControl();
  // The inner control's text, and the editor's text shown there.
  virtual String InnerText();
  virtual void ShowTextInInner(const String& AText);
  // The inner control's text became the editor's.
  void InnerChanged(TObject* Sender);
  void Paint() override;
  void Resize() override;
  virtual void DoChange();
  void CMTextChanged(TMessage& AMessage);
  virtual void PlaceInnerControl();

  TWinControl* FInnerControl = nullptr;
  TNotifyEvent FOnChange;

private:
  bool FTakingInnerText = false;
};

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

class TkxCustomComboBox : public TkxBasicTextEdit {
  KX_CLASS(TkxCustomComboBox, TkxBasicTextEdit)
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
