#pragma once
// The text editor's lookup items (kxTextEditLookupData.cpp): the current item, the incremental
// search, stepping through the items and the list box that editors with a drop-down list show them
// in. The editor reaches its lookup data only through IkxTextEditLookupData; keys are item indexes
// carried in integer variants, -1 for no item.

#include "editors/kxContainerInnerListBox.h"
#include "editors/kxTextEdit.h"

class IkxTextEditLookupData {
  KX_INTERFACE(IkxTextEditLookupData, "{FAFBEC17-96FA-43F4-95CA-0C1F1FDC02B3}")
  virtual bool CanResizeVisualArea(TSize& NewSize, int AMaxHeight, int AMaxWidth) = 0;
  virtual void CloseUp() = 0;
  virtual void Deinitialize() = 0;
  virtual void DropDown() = 0;
  virtual void DroppedDown(const String& AFindStr) = 0;
  virtual bool Find(const String& AText) = 0;
  virtual TControl* GetActiveControl() = 0;
  virtual Variant GetCurrentKey() = 0;
  virtual String GetDisplayText(const Variant& AKey) = 0;
  virtual TNotifyEvent GetOnCurrentKeyChanged() = 0;
  virtual TNotifyEvent GetOnSelectItem() = 0;
  virtual int GetListItemIndex() = 0;
  virtual TSize GetVisualAreaPreferredSize(int AMaxHeight, int AWidth) = 0;
  virtual void Go(TkxEditLookupDataGoDirection ADirection, bool ACircular) = 0;
  virtual void Initialize(TWinControl* AVisualControlsParent) = 0;
  virtual bool IsEmpty() = 0;
  virtual bool IsMouseOverList(const TPoint& P) = 0;
  // AText comes back in the item's own letters outside esEdit; ATail is the rest of the item.
  virtual bool Locate(String& AText, String& ATail, bool ANext) = 0;
  virtual void PositionVisualArea(const TRect& AClientRect) = 0;
  virtual void PropertiesChanged() = 0;
  virtual void SelectItem() = 0;
  virtual void SetCurrentKey(const Variant& AKey) = 0;
  virtual void SetOnCurrentKeyChanged(const TNotifyEvent& AValue) = 0;
  virtual void SetOnSelectItem(const TNotifyEvent& AValue) = 0;
  virtual void SetListItemIndex(int AIndex) = 0;
  virtual void TextChanged() = 0;

protected:
  virtual ~IkxTextEditLookupData() = default;
};

// A borderless owner-drawn list over placeholder items whose texts come from GetItemText, with hot
// tracking.
class TkxCustomEditListBox : public TkxCustomInnerListBox {
  KX_CLASS(TkxCustomEditListBox, TkxCustomInnerListBox)
  explicit TkxCustomEditListBox(TComponent* AOwner);

  virtual bool DoDrawItem(int, const TRect&, TOwnerDrawState) { return false; }
  virtual String GetItemText(int AIndex);
  virtual void AdjustItemLayout() {}
  virtual int GetHeight(int ARowCount, int AMaxHeight);
  virtual int GetItemHeight(int AIndex);
  virtual int GetItemWidth(int AIndex);
  // Learns the heights of ACount rows before the list's window asks for them; false when a
  // handler asked there ended the editor.
  virtual bool MeasureRows(int) { return true; }

  bool IsVisible();
  // Zero first, so the platform always applies the width again.
  void SetScrollWidth(int AValue);
  void RecreateListWindow() { RecreateWnd(); }
  // The editor whose pop-up window the list lives in; nil outside one.
  TkxCustomTextEdit* GetEditor();
  void SetItemCount(int ACount);
  virtual void SetItemIndex(int AValue);
  void Click() override;
  bool GetHotTrack() const { return FHotTrack; }
  void SetHotTrack(bool AValue) { FHotTrack = AValue; }
  const TNotifyEvent& GetOnSelectItem() const { return FOnSelectItem; }
  void SetOnSelectItem(const TNotifyEvent& AValue) { FOnSelectItem = AValue; }

protected:
  bool DrawsFocusRect() override;
  void DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) override;
  void MeasureItem(int AIndex, int& AHeight) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  bool DoMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos) override;
  void WndProc(TMessage& AMessage) override;
  void NotifySelectItem();

private:
  bool FHotTrack = true;
  TNotifyEvent FOnSelectItem;
};
using TkxCustomEditListBoxClass = TClassOf<TkxCustomEditListBox>;

class TkxCustomTextEditLookupData : public TkxInterfacedPersistent, public IkxTextEditLookupData {
  KX_CLASS(TkxCustomTextEditLookupData, TkxInterfacedPersistent)
  explicit TkxCustomTextEditLookupData(TPersistent* AOwner);

  // The interface; Go, Locate, SelectItem and SetCurrentKey carry the search and the choice.
  bool CanResizeVisualArea(TSize&, int, int) override { return true; }
  void CloseUp() override;
  void Deinitialize() override {}
  void DropDown() override {}
  void DroppedDown(const String&) override {}
  bool Find(const String& AText) override { return FindItemIndex(AText) != -1; }
  TControl* GetActiveControl() override { return FList; }
  Variant GetCurrentKey() override { return FCurrentKey; }
  String GetDisplayText(const Variant& AKey) override;
  TNotifyEvent GetOnCurrentKeyChanged() override { return FOnCurrentKeyChanged; }
  TNotifyEvent GetOnSelectItem() override { return FOnSelectItem; }
  int GetListItemIndex() override;
  TSize GetVisualAreaPreferredSize(int, int) override { return {0, 0}; }
  void Go(TkxEditLookupDataGoDirection ADirection, bool ACircular) override;
  void Initialize(TWinControl* AVisualControlsParent) override;
  bool IsEmpty() override { return GetItemCount() == 0; }
  bool IsMouseOverList(const TPoint& P) override;
  bool Locate(String& AText, String& ATail, bool ANext) override {
    return InternalLocate(AText, ATail, false, ANext);
  }
  void PositionVisualArea(const TRect& AClientRect) override;
  void PropertiesChanged() override { UpdateListItemCount(); }
  void SelectItem() override;
  void SetCurrentKey(const Variant& AKey) override;
  void SetOnCurrentKeyChanged(const TNotifyEvent& AValue) override { FOnCurrentKeyChanged = AValue; }
  void SetOnSelectItem(const TNotifyEvent& AValue) override { FOnSelectItem = AValue; }
  void SetListItemIndex(int AIndex) override;
  void TextChanged() override;

  virtual String GetItem(int AIndex);
  virtual int GetItemCount();
  virtual TkxCustomEditListBoxClass GetListBoxClass() const { return nullptr; }
  virtual void HandleListSelectItem(TObject* ASender);
  virtual bool InternalLocate(String& AText, String& ATail, bool AIsTextChanged, bool ANext);
  virtual void UpdateListItemCount();

  TkxCustomEditListBox* GetList() const { return FList; }
  int GetItemIndex() const { return FItemIndex; }

protected:
  TkxCustomTextEdit* GetEdit() const;
  TkxCustomTextEditProperties* GetActiveProperties() const;
  // The first item equal to AText regardless of case; -1 when none.
  int FindItemIndex(const String& AText);
  void SyncItemIndex(int AIndex);
  void InternalSetCurrentKey(int AIndex);

  int FCurrentKey = -1;
  int FItemIndex = -1;
  TkxCustomEditListBox* FList = nullptr;
  TNotifyEvent FOnCurrentKeyChanged;
  TNotifyEvent FOnSelectItem;
};
