#pragma once
// The item controls that host an editor window: edits and combos. Each owns a platform "EDIT"
// child window of its bar window, shown over the control's edit part while the control has the
// focus and hidden otherwise (the control then paints the text itself through the painter). The
// window is subclassed: its keys go through the control, the item's events and the bar's menus.

#include <vector>

#include "bars/qxBarItemControl.h"
#include "platform/framework/Messages.h"

class TkxWindowProcLinkedObject;
class TqxBarWindowItem;
class TqxBarEdit;
class TCustomqxBarCombo;
class TqxBarCustomCombo;

class TqxBarWinControl : public TqxBarItemControl {
  KX_CLASS(TqxBarWinControl, TqxBarItemControl)
  using TqxBarItemControl::TqxBarItemControl;

  bool HasWindow() override { return true; }
  HWND GetWindowHandle() override { return Handle(); }
  bool HandleAllocated() { return Handle() != nullptr; }
  TqxBarWindowItem* Item() const;

  // The edit part in the bar's client area; empty while disabled or for an empty-window item.
  TRect GetWindowRect();
  // Moves a shown inner window there.
  void SetWindowRect(const TRect& AValue);
  bool GetFocused() const { return FFocused; }
  bool IsFocusing() const { return FFocusing; }

  bool AcceptsClick() override { return IsVertical(); }
  bool CanSelect() override;
  bool CanDeactivateTo(TComponent* AManager) override;
  void Press(bool AByMouse, WORD AKey) override;
  void Deactivate(bool AImmediately) override;
  void EnabledChanged() override;
  void Reselect(bool AWasSelected, bool& AHandled) override;
  bool ClosesMenuOnClick() override { return false; }
  bool IsChildWindow(HWND AWnd) override;
  void KeyDown(WORD& AKey, TShiftState AShift) override;
  void KeyUp(WORD& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;

  // --- new virtual operations, in their slot order --------------------------------------------
  virtual void AttachWindowProc();
  virtual void DetachWindowProc();
  virtual void ForwardPressToWindow(bool AByMouse);
  virtual HWND Handle() = 0;
  // The whole text of the inner window; empty without one.
  virtual String GetText();
  virtual void HideWindow(bool AStoreText) = 0;
  virtual bool WantsSysKeyDown(WORD& AKey, TShiftState AShift);
  virtual bool WantsSysKeyUp(WORD& AKey, TShiftState AShift);
  virtual void UpdateInnerWindowRect() {}
  virtual void LoadText();
  virtual void SetFocused(bool AValue);
  virtual void SetText(const String& AValue);
  virtual void ShowInnerWindow();
  virtual void StoreText();
  virtual void SysKeyDown(WORD& AKey, TShiftState AShift);
  virtual void SysKeyUp(WORD& AKey, TShiftState AShift);
  virtual void InnerWndProc(TMessage& AMessage);
  virtual void KillFocusNotify(HWND) {}

protected:
  // The procedure the inner window had before it was subclassed.
  void DefaultHandler(TMessage& AMessage) override;

  bool FInnerControlBufferedPaint = false;
  bool FFocused = false;
  bool FFocusing = false;
  int FKeyPressedInside = 0;
  bool FOnGlass = false;
  TkxWindowProcLinkedObject* FWindowProcObject = nullptr;
  TRect FWindowRect{};

private:
  // An exception inside the inner window's procedure goes to the application's handler.
  void GuardedInnerWndProc(TMessage& AMessage);
  void LoseFocus();
  bool HandleKillFocus(TMessage& AMessage);
  bool HandleMouseMessage(TMessage& AMessage);
  TClass GetAccessibilityHelperClass() override;
};

class TqxBarCustomEditControl : public TqxBarWinControl {
  KX_CLASS(TqxBarCustomEditControl, TqxBarWinControl)
  using TqxBarWinControl::TqxBarWinControl;
  ~TqxBarCustomEditControl() override;

  void CalcBrushAndTextSize() override;
  void FillDrawParams(bool AFull) override;
  TqxBarItemControlDrawParamsClass GetDrawParamsClass() override {
    return TqxBarEditLikeControlDrawParams::StaticClass();
  }
  void BuildParts() override;
  void DrawContent(const TRect& ARect, TqxBarPaintType APaintType) override;
  bool IsSelected() const override;
  int GetPartCount() override { return 3; }
  TqxBarItemViewLevels GetPossibleViewLevels() override;
  // At the default view level the painter decides whether the image shows (GetDefaultViewStructure);
  // other levels are the base's.
  TqxBarItemControlViewStructure GetViewStructure() override;
  TqxBarItemControlViewStructure GetDefaultViewStructure() override;
  int GetCaptionAreaWidth() override;
  int GetControlAreaWidth() override;
  int GetGlyphAreaWidth() override;
  int GetHeight() override;
  int GetWidth() override;
  int MinimumWidth() override;
  void GetPartIndents(TqxBarItemControlPart APart, TRect& AIndents) override;
  bool WantsMouse() override;
  bool CanStartSizing(const TPoint& APoint) override;
  void StartSizing(const TPoint& APoint) override;
  void ContinueSizing(const TPoint& APoint) override;
  void EndSizing(bool AAccept) override;
  void ShowInnerWindow() override;
  // The brush a selected edit in a menu stands on; the bar's otherwise.
  HBRUSH GetParentBrush();
  const std::vector<TRect>& GetAreaParts() const { return FAreaParts; }
  int GetSizingEditWidth() const { return FSizingEditWidth; }

  // --- new virtual operations -----------------------------------------------------------------
  virtual void ExtendFrameRect(TRect&) {}
  virtual void DrawEditFrame();
  virtual void DrawTextField() {}
  virtual void CalcAreaParts();
  virtual void GetEditRect(TRect& ARect);
  virtual int GetMinEditWidth() { return 0; }
  virtual bool ShowsCaption();
  virtual void RefreshDrawParams() { FillDrawParams(true); }
  virtual void GetEditBrush(HBRUSH& ABrush);

protected:
  int GetEditTextSize();
  TqxBarEditLikeControlDrawParams* EditDrawParams() const {
    return static_cast<TqxBarEditLikeControlDrawParams*>(FDrawParams);
  }
  TqxBarItemViewLayout GetViewLayout();
  TkxStyle* GetEditStyle() const;
  // The edit style's font when it sets one, else the bar's edit font.
  HFONT GetEditFontHandle();

  HBRUSH FBkBrushEdit = nullptr;
  COLORREF FBkBrushEditColor = 0;
  int FEditTextSize = 0;
  int FSizingEditWidth = 0;
  bool FRightBorderSizing = false;
  std::vector<TRect> FAreaParts;

private:
  void DrawSizingFrame(int AWidth);
};

class TqxBarEditControl : public TqxBarCustomEditControl {
  KX_CLASS(TqxBarEditControl, TqxBarCustomEditControl)
  using TCreateArgs = std::tuple<TqxBarItemLink*>;
  explicit TqxBarEditControl(TqxBarItemLink* AItemLink);
  void AfterConstruction() override;
  void BeforeDestruction() override;

  HWND Handle() override { return FHandle; }
  int GetMinEditWidth() override { return 20; }
  void DrawTextField() override;
  TRect GetInnerWindowRect() override;
  void HideWindow(bool AStoreText) override;
  void UpdateInnerWindowRect() override;
  void SetFocused(bool AValue) override;
  void SetText(const String& AValue) override;
  void ShowInnerWindow() override;
  void Press(bool AByMouse, WORD AKey) override;
  void InnerWndProc(TMessage& AMessage) override;
  void AttachWindowProc() override;
  void DetachWindowProc() override;

  virtual void CreateInnerWindow();
  virtual void DestroyInnerWindow();
  virtual DWORD GetWindowStyle() { return 0x40000084; }
  virtual bool DrawsTextItself();

protected:
  TqxBarEdit* EditItem() const;
  HWND FHandle = nullptr;

private:
  // Toolbars being dragged get controls without windows.
  bool ParentIsMoving();
  bool FHasWindowProc = false;
};

class TCustomqxBarComboControl : public TqxBarEditControl {
  KX_CLASS(TCustomqxBarComboControl, TqxBarEditControl)
  using TqxBarEditControl::TqxBarEditControl;
  void BeforeDestruction() override;

  bool IsDroppedDown() override { return FDroppedDown; }
  bool GetDroppedDown() const { return FDroppedDown; }
  HWND ListWindow();
  TCustomqxBarCombo* ComboItem() const;

  void FillDrawParams(bool AFull) override;
  void BuildParts() override;
  int GetPartCount() override { return 4; }
  void ExtendFrameRect(TRect& ARect) override;
  void DrawTextField() override;
  bool DrawsTextItself() override;
  void Deactivate(bool AImmediately) override;
  void EnabledChanged() override;
  bool IsChildWindow(HWND AWnd) override;
  bool WantsSysKeyDown(WORD& AKey, TShiftState AShift) override;
  bool WantsSysKeyUp(WORD& AKey, TShiftState AShift) override;
  void SysKeyDown(WORD& AKey, TShiftState AShift) override;
  void SysKeyUp(WORD& AKey, TShiftState AShift) override;
  void InnerWndProc(TMessage& AMessage) override;

  virtual void CalcDropDownPoint(TPoint& APoint);
  virtual void SetDroppedDown(bool AValue);

protected:
  bool FOnPressDroppedDown = false;
  bool FDroppedDown = false;
};

class TqxBarComboControl : public TCustomqxBarComboControl {
  KX_CLASS(TqxBarComboControl, TCustomqxBarComboControl)
  using TCustomqxBarComboControl::TCustomqxBarComboControl;
  TqxBarCustomCombo* CustomComboItem() const;

  int GetLocalItemIndex() const { return FLocalItemIndex; }
  // Shows entry AValue (the item's text for an index outside the entries).
  void SetLocalItemIndex(int AValue);
  void SetFocused(bool AValue) override;
  void InnerWndProc(TMessage& AMessage) override;

private:
  // Moves the shown entry by ADelta within the entries; false when it cannot move.
  void StepLocalItemIndex(int ADelta);
  int FLocalItemIndex = -1;
};

// The window control of the bar whose inner window is AWnd; nil when none.
TqxBarWinControl* qxBarWinControlOfWindow(TCustomqxBarControl* ABarControl, HWND AWnd);
