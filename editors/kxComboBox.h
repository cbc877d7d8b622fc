#pragma once
// The combo box unit: the drop-down editor whose pop-up lists the properties' Items
// (kxComboBox.cpp), its properties and registration (kxComboBoxProperties.cpp), and the list box,
// lookup data, pop-up window and owner-drawn face that show the items (kxComboBoxList.cpp,
// kxComboBoxView.cpp). Text and current item follow each other through the text editor's lookup
// data; the list style decides how free the text is.

#include <vector>

#include "editors/kxDropDownEdit.h"
#include "editors/kxTextEditLookupData.h"

class TkxCustomComboBox;

KX_ENUM(TkxEditDropDownListStyle, lsEditFixedList, lsEditList, lsFixedList);
using TkxEditDrawItemEvent = TMethodEvent<TkxCustomComboBox*, TkxCanvas*, int, const TRect&, TOwnerDrawState>;
// The library's own measure event; the framework's list boxes have one of another shape.
using TkxMeasureItemEvent = TMethodEvent<TkxCustomComboBox*, int, TkxCanvas*, int&>;

class TkxCustomComboBoxProperties : public TkxCustomDropDownEditProperties {
  KX_CLASS(TkxCustomComboBoxProperties, TkxCustomDropDownEditProperties)
  using TkxCustomDropDownEditProperties::TkxCustomDropDownEditProperties;

  TkxEditEditingStyle EditingStyle() override;
  int GetDropDownPageRowCount() override { return FDropDownRows; }
  TClass GetLookupDataClass() const override;
  bool UseLookupData() const override { return true; }
  bool DropDownOnTextClick() const override { return FDropDownListStyle == lsFixedList; }
  TkxCustomEditPopupWindowClass PopupWindowClass() const override;
  TkxCustomEditViewDataClass GetViewDataClass() const override;
  TkxCustomEditViewInfoClass GetViewInfoClass() const override;
  TkxCustomEditClass GetContainerClass() const override;

  TkxEditDropDownListStyle GetDropDownListStyle() const { return FDropDownListStyle; }
  void SetDropDownListStyle(TkxEditDropDownListStyle AValue);
  int GetDropDownRows() const { return FDropDownRows; }
  // 0 and negative rows are ignored.
  void SetDropDownRows(int AValue);
  int GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(int AValue);
  bool GetRevertable() const { return FRevertable; }
  void SetRevertable(bool AValue) { FRevertable = AValue; }
  TStringList* GetItems() const { return GetLookupItems(); }
  void SetItems(TStrings* AValue) { SetLookupItems(AValue); }
  bool GetSorted() const { return GetLookupItemsSorted(); }
  void SetSorted(bool AValue) { SetLookupItemsSorted(AValue); }
  bool GetDropDownAutoWidth() const { return GetPopupAutoSize(); }
  void SetDropDownAutoWidth(bool AValue) { SetPopupAutoSize(AValue); }
  bool GetDropDownSizeable() const { return GetPopupSizeable(); }
  void SetDropDownSizeable(bool AValue) { SetPopupSizeable(AValue); }
  int GetDropDownWidth() const { return GetPopupWidth(); }
  void SetDropDownWidth(int AValue) { SetPopupWidth(AValue); }
  const TkxEditDrawItemEvent& GetOnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(const TkxEditDrawItemEvent& AValue) { FOnDrawItem = AValue; }
  const TkxMeasureItemEvent& GetOnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(const TkxMeasureItemEvent& AValue) { FOnMeasureItem = AValue; }

protected:
  void CopyFrom(TkxCustomEditProperties* AProperties) override;

private:
  TkxEditDropDownListStyle FDropDownListStyle = lsEditList;
  int FDropDownRows = 8;
  int FItemHeight = 0;
  bool FRevertable = false;
  TkxEditDrawItemEvent FOnDrawItem;
  TkxMeasureItemEvent FOnMeasureItem;
};

class TkxComboBoxProperties : public TkxCustomComboBoxProperties {
  KX_CLASS(TkxComboBoxProperties, TkxCustomComboBoxProperties)
  using TkxCustomComboBoxProperties::TkxCustomComboBoxProperties;
};

// --- the list in the pop-up --------------------------------------------------------------------

class TkxCustomComboBoxListBox : public TkxCustomEditListBox {
  KX_CLASS(TkxCustomComboBoxListBox, TkxCustomEditListBox)
  explicit TkxCustomComboBoxListBox(TComponent* AOwner);

  int GetHeight(int ARowCount, int AMaxHeight) override;
  String GetItemText(int AIndex) override;
  void AdjustItemLayout() override { RecreateListWindow(); }
  bool DoDrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState) override;
  // The combo box whose pop-up holds the list; nil outside one.
  TkxCustomComboBox* GetComboBox();

protected:
  void CreateParams(TCreateParams& AParams) override;
  void MeasureItem(int AIndex, int& AHeight) override { AHeight = GetItemHeight(AIndex); }
  void MouseMove(TShiftState AShift, int X, int Y) override;
};

class TkxComboBoxListBox : public TkxCustomComboBoxListBox {
  KX_CLASS(TkxComboBoxListBox, TkxCustomComboBoxListBox)
  using TkxCustomComboBoxListBox::TkxCustomComboBoxListBox;

  int GetItemHeight(int AIndex) override;
  bool MeasureRows(int ACount) override;
  void AdjustItemLayout() override;
  // Every change of the highlight makes the next mouse move over the list a no-op.
  void SetItemIndex(int AValue) override;

protected:
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void Resize() override;

private:
  // The heights a handler gave as the list opened; the window and the sizing answer from them.
  std::vector<int> FRowHeights;
};

class TkxComboBoxLookupData : public TkxCustomTextEditLookupData {
  KX_CLASS(TkxComboBoxLookupData, TkxCustomTextEditLookupData)
  using TkxCustomTextEditLookupData::TkxCustomTextEditLookupData;

  // Rounds the list's new height to whole rows: down while it grows, up while it shrinks.
  bool CanResizeVisualArea(TSize& NewSize, int AMaxHeight, int AMaxWidth) override;
  // DropDownRows rows (fewer with fewer items), as wide as the widest item.
  TSize GetVisualAreaPreferredSize(int AMaxHeight, int AWidth) override;
  void Initialize(TWinControl* AVisualControlsParent) override;
  TkxCustomEditListBoxClass GetListBoxClass() const override { return TkxComboBoxListBox::StaticClass(); }
};

class TkxComboBoxPopupWindow : public TkxCustomEditPopupWindow {
  KX_CLASS(TkxComboBoxPopupWindow, TkxCustomEditPopupWindow)
  using TkxCustomEditPopupWindow::TkxCustomEditPopupWindow;
  void CalculateSize() override;
};

// --- the picture -------------------------------------------------------------------------------

class TkxCustomComboBoxViewData : public TkxCustomDropDownEditViewData {
  KX_CLASS(TkxCustomComboBoxViewData, TkxCustomDropDownEditViewData)
  using TkxCustomDropDownEditViewData::TkxCustomDropDownEditViewData;

  void Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TkxMouseButton Button,
                 TShiftState Shift, TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(const Variant& AEditValue, TkxCustomEditViewInfo* AViewInfo) override;
  bool IsComboBoxStyle() override { return true; }
};

class TkxCustomComboBoxViewInfo : public TkxCustomTextEditViewInfo {
  KX_CLASS(TkxCustomComboBoxViewInfo, TkxCustomTextEditViewInfo)
  TkxCustomComboBoxViewInfo();

  TkxCustomComboBox* GetEdit() const;
  // The fixed list's face with the item an OnDrawItem handler draws.
  virtual void DrawItemFace(TkxCanvas* ACanvas, TRect& ARect);

  int ItemIndex = -1;
};

// --- the editor --------------------------------------------------------------------------------

class TkxCustomComboBoxInnerEdit : public TkxCustomDropDownInnerEdit {
  KX_CLASS(TkxCustomComboBoxInnerEdit, TkxCustomDropDownInnerEdit)
  using TkxCustomDropDownInnerEdit::TkxCustomDropDownInnerEdit;

protected:
  // No mouse click on the combo box fires OnClick.
  void HandleWmLButtonUp(TMessage& AMessage);
};

class TkxCustomComboBox : public TkxCustomDropDownEdit {
  KX_CLASS(TkxCustomComboBox, TkxCustomDropDownEdit)
  using TkxCustomDropDownEdit::TkxCustomDropDownEdit;

  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxCustomComboBoxProperties* GetProperties() const {
    return static_cast<TkxCustomComboBoxProperties*>(TkxCustomEdit::GetProperties());
  }
  void SetProperties(TkxCustomComboBoxProperties* AValue) { TkxCustomEdit::SetProperties(AValue); }
  TkxCustomComboBoxProperties* GetActiveProperties() const {
    return static_cast<TkxCustomComboBoxProperties*>(TkxCustomEdit::GetActiveProperties());
  }
  // The list's highlighted row; -1 while there is no list.
  int GetSelectedItem();
  void SetSelectedItem(int AValue);

  // In place, the activation's text also finds its item.
  void Activate(TkxCustomEditData*& AEditData, bool ANeedSetFocus) override;
  bool HasPopupContent() override;
  void PopupContentSize(TSize& ASize) override;
  void PositionPopupContent(const TRect& ARect) override;
  void NotifyDrawItem(TkxCanvas* ACanvas, int AIndex, const TRect& ARect, TOwnerDrawState AState);
  void NotifyMeasureItem(int AIndex, TkxCanvas* ACanvas, int& AHeight);
  bool HasDrawItemHandler();
  bool HasMeasureItemHandler();

protected:
  void InnerEditChanged(TObject* ASender) override;
  TClassOf<TWinControl> GetInnerEditClass() const override;
  void InitializeEdit() override;
  bool CanSpellCheck() override;
  void ApplyPopupSettings() override;
  void PreparePopupWindow() override;
  void HandleDblClick() override;
  void HandleMouseMove(TShiftState AShift, int X, int Y) override;
  void HandlePopupShowed(TObject* ASender) override;
  void HandleWmLButtonUp(TMessage& AMessage);

  virtual bool ShouldNotifyLookup();
  void LookupTextChanged();
};

class TkxComboBox : public TkxCustomComboBox {
  KX_CLASS(TkxComboBox, TkxCustomComboBox)
  using TkxCustomComboBox::TkxCustomComboBox;
  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxComboBoxProperties* GetProperties() const {
    return static_cast<TkxComboBoxProperties*>(TkxCustomEdit::GetProperties());
  }
  void SetProperties(TkxComboBoxProperties* AValue) { TkxCustomEdit::SetProperties(AValue); }
  TkxComboBoxProperties* GetActiveProperties() const {
    return static_cast<TkxComboBoxProperties*>(TkxCustomEdit::GetActiveProperties());
  }
};

class TkxFilterComboBoxHelper : public TkxFilterDropDownEditHelper {
  KX_CLASS(TkxFilterComboBoxHelper, TkxFilterDropDownEditHelper)
  TkxCustomEditClass GetFilterEditClass() const override;
  void InitializeProperties(TkxCustomEditProperties* AProperties, TkxCustomEditProperties* AEditProperties,
                            bool AHasButtons) const override;
};

// Registers the combo box kind and its filter helper; shut-down takes the helper back.
extern const TqxUnit kxComboBoxUnit;
