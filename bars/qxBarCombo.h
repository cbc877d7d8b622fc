#pragma once
// The combo items: an edit with a drop-down window, and the one whose drop-down window lists strings.

#include <memory>

#include "bars/qxBarEdit.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/StringList.h"

class TCanvas;
class TqxBarDropDownListBox;
class TCustomqxBarComboControl;
class TqxBarComboControl;

using TqxBarGetDropDownWindowEvent = TMethodEvent<TObject*, HWND&>;
using TqxBarCheckKeyForDropDownWindowEvent = TMethodEvent<TObject*, WORD, TShiftState, bool&>;
using TqxBarDrawItemEvent = TMethodEvent<TqxBarItem*, TCanvas*, int, TRect, TOwnerDrawState>;
using TqxBarMeasureItemEvent = TMethodEvent<TqxBarItem*, int, int&>;

class TCustomqxBarCombo : public TqxBarEdit {
  KX_CLASS(TCustomqxBarCombo, TqxBarEdit)
  using TqxBarEdit::TqxBarEdit;
  // The value box ends in a drop-down button.
  void DrawCustomizationRow(TCanvas* ACanvas, const TRect& ARect, bool ASelected,
                            TqxBarCustomizationFormPainter* APainter) override;

  bool GetShowEditor() const { return !FEmptyWindow; }
  void SetShowEditor(bool AValue);
  // The window that drops down (OnGetDropDownWindow's answer); nil when none.
  virtual HWND GetDropDownWindow();
  // The drop-down state of the current link's control.
  bool GetDroppedDown() const;
  void SetDroppedDown(bool AValue);
  // The current link's combo control; nil when none.
  TCustomqxBarComboControl* CurComboControl() const;

  // OnDropDown; then the drop-down window is prepared, placed for the point (X, Y) in screen
  // coordinates below or beside the control, and shown on top.
  virtual void DoDropDown(const TPoint& APoint);
  // Hides the drop-down window and fires OnCloseUp.
  virtual void DoCloseUp();
  // Keeps a window of the given size on the work area of the point.
  virtual void CalcDropDownPosition(int& X, int& Y);
  // Whether a key pressed in the control goes to the open drop-down window.
  virtual bool IsDropDownWindowKey(WORD AKey, TShiftState AShift);

  const TNotifyEvent& GetOnDropDown() const { return FOnDropDown; }
  void SetOnDropDown(const TNotifyEvent& AValue) { FOnDropDown = AValue; }
  const TNotifyEvent& GetOnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(const TNotifyEvent& AValue) { FOnCloseUp = AValue; }
  const TqxBarGetDropDownWindowEvent& GetOnGetDropDownWindow() const { return FOnGetDropDownWindow; }
  void SetOnGetDropDownWindow(const TqxBarGetDropDownWindowEvent& AValue) { FOnGetDropDownWindow = AValue; }
  const TqxBarCheckKeyForDropDownWindowEvent& GetOnCheckKeyForDropDownWindow() const {
    return FOnCheckKeyForDropDownWindow;
  }
  void SetOnCheckKeyForDropDownWindow(const TqxBarCheckKeyForDropDownWindowEvent& AValue) {
    FOnCheckKeyForDropDownWindow = AValue;
  }

protected:
  // Size, colours and contents of the window before it is placed.
  virtual void PrepareDropDownWindow(HWND) {}
  // The drop-down window has just been shown at its place.
  virtual void DropDownWindowShown(HWND) {}

private:
  TNotifyEvent FOnDropDown;
  TNotifyEvent FOnCloseUp;
  TqxBarGetDropDownWindowEvent FOnGetDropDownWindow;
  TqxBarCheckKeyForDropDownWindowEvent FOnCheckKeyForDropDownWindow;
};

class TqxBarCustomCombo : public TCustomqxBarCombo {
  KX_CLASS(TqxBarCustomCombo, TCustomqxBarCombo)
  explicit TqxBarCustomCombo(TComponent* AOwner);
  ~TqxBarCustomCombo() override;

  TStrings* GetItems() const { return FItems.get(); }
  void SetItems(TStrings* AValue) { FItems->Assign(AValue); }
  int GetItemIndex() const { return FItemIndex; }
  // Indexes outside the entries become -1; the text follows (empty for -1), and OnChange fires
  // even when the text stays.
  void SetItemIndex(int AValue);
  // The entry the current control shows while it has the focus, else ItemIndex.
  int GetCurItemIndex() const;
  // The index follows a text that is no longer its entry's.
  void SetText(const String& AValue) override;
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool AValue);
  int GetDropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int AValue) { FDropDownCount = AValue; }
  int GetDropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int AValue) { FDropDownWidth = AValue; }
  int GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(int AValue) { FItemHeight = AValue; }
  // The entry sharing the longest prefix with AText, letter case aside (the first of equals);
  // -1 when no entry begins with AText's first letter.
  int FindItemByPrefix(const String& AText) const;
  // The list of the entries, made on first use.
  TqxBarDropDownListBox* GetListBox();
  HWND GetDropDownWindow() override;
  bool IsDropDownWindowKey(WORD AKey, TShiftState AShift) override;
  // The list's width: DropDownWidth, else the control's edit width, at least the widest entry.
  int CalcDropDownWidth();
  // The canvas of the drawing in progress; nil otherwise.
  TCanvas* GetCanvas() const { return FCanvas; }
  // Whether the entry being drawn is the one a control shows in its field.
  bool GetInteriorIsDrawing() const { return FInteriorIsDrawing; }
  // The field shows one entry, drawn as the list draws it: the one being browsed in the focused
  // link's control, else ItemIndex's (-1: the text).
  void DrawInterior(TqxBarItemControl* AControl, TCanvas* ACanvas, TqxBarItemLink* ALink,
                    const TRect& ARect) override;
  // Draws entry AIndex (-1: the text) through OnDrawItem, else as plain text on the canvas brush.
  void DrawItem(TCanvas* ACanvas, int AIndex, const TRect& ARect, TOwnerDrawState AState);
  // ItemHeight, else the height of the canvas font; OnMeasureItem may change it.
  int MeasureItem(TCanvas* ACanvas, int AIndex);

  const TqxBarDrawItemEvent& GetOnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(const TqxBarDrawItemEvent& AValue) { FOnDrawItem = AValue; }
  const TqxBarMeasureItemEvent& GetOnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(const TqxBarMeasureItemEvent& AValue) { FOnMeasureItem = AValue; }

  // While typing the open list follows the text.
  void DoCurChange() override;

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void PrepareDropDownWindow(HWND AWnd) override;
  void DropDownWindowShown(HWND AWnd) override;

private:
  // A change of the entries looks for the text among them again.
  void ItemsChanged(TObject* ASender);
  TqxBarComboControl* CurCustomComboControl() const;

  TCanvas* FCanvas = nullptr;
  bool FInteriorIsDrawing = false;
  int FDropDownCount = 8;
  int FDropDownWidth = 0;
  int FItemHeight = 0;
  int FItemIndex = -1;
  std::unique_ptr<TStringList> FItems;
  TqxBarDropDownListBox* FListBox = nullptr;
  bool FSorted = false;
  TqxBarDrawItemEvent FOnDrawItem;
  TqxBarMeasureItemEvent FOnMeasureItem;
};

class TqxBarCombo : public TqxBarCustomCombo {
  KX_CLASS(TqxBarCombo, TqxBarCustomCombo)
  using TqxBarCustomCombo::TqxBarCustomCombo;
};
