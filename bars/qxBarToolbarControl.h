#pragma once
// The window of a toolbar or menu bar. One object serves docked (a child window of its dock) and
// floating (a pop-up window with its own frame, caption and close button); it lays its links out
// in one row or in several, answers the sizes its dock and the floating frame ask for, and keeps
// the bar's position values up to date. All layout code is written for horizontal bars and read
// through TReverseSize for bars docked left or right.

#include <array>
#include <memory>
#include <vector>

#include "bars/qxBarBar.h"
#include "bars/qxBarControl.h"
#include "foundation/qxFading.h"

// A size read along the rows (X) and across them (Y): bars docked left or right swap the axes.
class TReverseSize {
public:
  explicit TReverseSize(bool AReverse) : FReverse(AReverse) {}
  TReverseSize(bool AReverse, const TSize& ASize) : FSize(ASize), FReverse(AReverse) {}
  int GetX() const { return FReverse ? FSize.cy : FSize.cx; }
  void SetX(int AValue) { (FReverse ? FSize.cy : FSize.cx) = AValue; }
  int GetY() const { return FReverse ? FSize.cx : FSize.cy; }
  void SetY(int AValue) { (FReverse ? FSize.cx : FSize.cy) = AValue; }
  // In screen orientation.
  const TSize& GetSize() const { return FSize; }

private:
  TSize FSize{};
  bool FReverse;
};

// (AX, AY), or (AY, AX) when AOrdinate.
TSize qxBarOrientedSize(int AX, int AY, bool AOrdinate);

// What a bar that can dock adds to the base bar window: its bar, the hit code it acts on itself,
// its caption buttons and a lock against its own reactions while it re-creates its window.
class TqxBarDockedControl : public TCustomqxBarControl {
  KX_CLASS(TqxBarDockedControl, TCustomqxBarControl)
  using TCustomqxBarControl::TCustomqxBarControl;

  virtual TqxBar* GetBar() { return FBar; }
  virtual void SetBar(TqxBar* ABar) { FBar = ABar; }
  // The hit code of the last WM_NCHITTEST the bar acts on (0: none of its own).
  int GetHitTest() const { return FHitTest; }
  void InternalLock() { ++FInternalLockCount; }
  void InternalUnlock() {
    if (FInternalLockCount > 0) --FInternalLockCount;
  }
  bool IsInternalLocked() const { return FInternalLockCount > 0; }

  // The caption button at APoint (window coordinates): a caption button's index, -2 for the
  // close button, -1 for none.
  virtual int CaptionButtonAt(const TPoint& APoint);
  // The bar has caption buttons of its own.
  virtual bool HasCaptionButtons();
  virtual void BeforeCaptionButtonClick() {}
  virtual void ClickCaptionButton(int AIndex);
  // The buttons under APoint look hot; while AIndex is held, only that one looks pressed.
  virtual void UpdateCaptionButtonStates(const TPoint& APoint, bool APressed, int AIndex);
  // A caption button (nil: the whole collection) changed: the hot one shows its hint.
  virtual void CaptionButtonsChanged(TCollectionItem* AItem);
  // An item control's width is being sized with the mouse at design time.
  bool IsItemResizing() const { return FIsItemResizing; }

protected:
  // Hosted in a window that is itself a pop-up of another bar.
  virtual bool IsOutsidePopupWindow() { return false; }
  void MouseLeaveBar() override;
  // At design time a press where a control can be sized sizes it instead of dragging it.
  void LeftMouseDown(TShiftState AShift, const TPoint& APoint, bool AInClient,
                     TqxBarItemControl* APrevSelected, TqxBarItemControl* AControl) override;
  void WndProc(TMessage& AMessage) override;
  // The caption-button loop: runs while the mouse is captured after a press on a caption button.
  void HandleWmNCLButtonDown(TMessage& AMessage);

  TqxBar* FBar = nullptr;
  HWND FBeforeBarGetFocusFocusedWnd = nullptr;
  TCustomqxBarControl* FPrevFocusedBarControl = nullptr;
  int FHitTest = 0;
  int FInternalLockCount = 0;
  bool FIsItemResizing = false;

private:
  void EndItemSizing(bool AAccept);
  // The control under the client point that can be sized there, at design time; nil otherwise.
  TqxBarItemControl* SizableControlAt(const TPoint& APoint);
  TqxBarItemControl* FSizingControl = nullptr;
};

class TqxBarControl;
class TqxBarPopupControl;
class TqxDockCol;

// The mark's part in fading: between its normal and its hot look.
class TqxBarControlMarkFadingHelper : public TqxFadingObjectHelper {
public:
  explicit TqxBarControlMarkFadingHelper(TqxBarControl* AOwner) : FOwner(AOwner) {}
  // The toolbar fades, shows its mark, and the mark is not pressed.
  bool IsFadingAllowed() override;
  void RepaintFadingImage() override;
  // The mark normal, then hot.
  void ProvideFadingImages(TBitmap*& AFadeOutImage, TBitmap*& AFadeInImage) override;

private:
  TqxBarControl* FOwner;
};

// One MDI button's part in fading: between its normal and its hot look.
class TqxBarControlMDIButtonFadingHelper : public TqxFadingObjectHelper {
public:
  TqxBarControlMDIButtonFadingHelper(TqxBarControl* AOwner, TqxBarMDIButton AButton)
      : FOwner(AOwner), FMDIButton(AButton) {}
  // The toolbar fades and shows its MDI buttons.
  bool IsFadingAllowed() override;
  void RepaintFadingImage() override;
  void ProvideFadingImages(TBitmap*& AFadeOutImage, TBitmap*& AFadeInImage) override;
  void FadeIn();
  void FadeOut();

private:
  TqxBarControl* FOwner;
  TqxBarMDIButton FMDIButton;
};

class TqxBarControlViewInfo : public TCustomqxBarControlViewInfo {
  KX_CLASS(TqxBarControlViewInfo, TCustomqxBarControlViewInfo)
  using TCustomqxBarControlViewInfo::TCustomqxBarControlViewInfo;
  // The bar's layout, then the item view infos and one separator record per group start.
  void Calculate() override;
};

class TqxBarControl : public TqxBarDockedControl {
  KX_CLASS(TqxBarControl, TqxBarDockedControl)
  using TCreateArgs = std::tuple<TComponent*>;
  explicit TqxBarControl(TComponent* AOwner);
  ~TqxBarControl() override;

  void SetBar(TqxBar* ABar) override;
  TqxBarKind Kind() override { return bkBarControl; }
  // A toolbar asked while locked is marked changed: it rebuilds when the update block closes.
  bool IsLocked() override;
  bool IsRealVertical() override { return FDockingStyle == dsLeft || FDockingStyle == dsRight; }
  // The bar is what a selection of the window holds.
  TPersistent* GetSelectableItem() override;
  // While customizing, a bar that allows it lets its links be hit like at design time.
  bool IsDesigning() override;
  bool IsVertical() override { return IsRealVertical() && FBar != nullptr && FBar->GetRotateWhenVertical(); }
  bool IsMainMenuBar() override { return IsMainMenuToolbar(); }
  bool IsSizeGripAllowed() override { return FBar != nullptr && FBar->SizeGripAllowed(); }
  // Screen coordinates; a docked bar's part outside its dock does not count.
  void GetMouseTrackingBounds(TRect& ARect) override;
  // Main menus and status bars may lie on a brush other than the toolbars' (the painter says).
  HBRUSH GetToolbarBrush() override;
  void SetDockingStyle(TqxBarDockingStyle AStyle) override;
  TqxDockControl* GetDockControl() const { return FDockControl; }
  // A dock with a background of its own makes the bar double buffered.
  void SetDockControl(TqxDockControl* AValue);
  // Under the manager's update block only marks the bar changed.
  void Repaint() override;
  // A control the keys select is activated at once: a menu title opens its menu while the bar is
  // in menu mode.
  void SetKeySelectedControl(TqxBarItemControl* AControl) override;
  // Where the bar sits among its dock's rows and columns; 0 (nil) floating or not found.
  int GetDockRowIndex();
  int GetDockColIndex();
  TqxDockCol* GetDockCol();
  TqxBarBehaviorOptions BehaviorOptions() override;
  void DrawNonClient(HDC ADC, const TRect& ARect, bool AFlag, TColor AColor, HBRUSH ABrush) override;
  TClass GetAccessibilityHelperClass() override;
  // A background of the bar's own (its Color or picture), the manager's bar picture, or the dock's
  // background lies behind the links.
  bool HasCustomBackground() override;
  // A picture: the bar's, the manager's bar picture, or the dock's own.
  bool HasBackgroundImage() override;

  // --- layout and sizes --------------------------------------------------------------------------
  bool IsDockedVertically() const { return FDockingStyle == dsLeft || FDockingStyle == dsRight; }
  virtual bool IsMultiRow();
  virtual int CalcMinWidth(TqxBarDockingStyle AStyle);
  virtual int CalcMinHeight(TqxBarDockingStyle AStyle);
  virtual int CalcMaxWidth(TqxBarDockingStyle AStyle);
  virtual int CalcMaxHeight(TqxBarDockingStyle AStyle);
  // The client size for AWidth, or for AExtent across the rows.
  virtual void CalcSizeForWidth(TqxBarDockingStyle AStyle, int AWidth, TSize& ASize);
  void CalcSizeForExtent(TqxBarDockingStyle AStyle, int AExtent, TSize& ASize, bool AKeepPrevious = true);
  // The window size in AStyle.
  void CalcSizeForDockingStyle(TqxBarDockingStyle AStyle, TSize& ASize);
  // The floating frame being sized by AEdge (WMSZ_) to ARect (screen): the rectangle the bar takes.
  void CalcFloatingSizingRect(WPARAM AEdge, TRect& ARect);
  bool HasMark() override;
  // With the bar's UseRestSpace, the last can-visible link's control.
  bool IsRestSpaceItem(TqxBarItemControl* AControl) override;
  int GetMarkSizeIfAny() { return HasMark() ? FMarkSize : 0; }
  // On the main menu bar while the active MDI child is maximized: its minimize, restore and close
  // buttons; with the manager's ShowCloseButton and no maximized child, the close button alone.
  virtual bool ShowsMDIButtons();
  virtual bool HasMDIButtons();
  bool GetTruncated() const { return FTruncated; }
  void SetTruncated(bool AValue) { FTruncated = AValue; }
  // Bounds the dock's row layout proposes; ApplyNewBounds moves the window there.
  int NewLeft = 0, NewTop = 0, NewWidth = 0, NewHeight = 0;
  void ApplyNewBounds();
  int FMinSize = 0, FMaxSize = 0;
  // Between these calls (a dock laying out a row) the items' sizes cannot change: each item is
  // measured once per docking style and its size reused. Calls nest.
  void BeginMeasuring();
  void EndMeasuring();

  // --- the window --------------------------------------------------------------------------------
  // Makes the window as the bar's position values say and shows it without activation.
  void ShowForBar();
  // Leaves the dock's rows and takes its place again at the bar's docked position.
  void DockAgain();
  // Follows a change of the bar's docking, or of its position values.
  void FollowBar();
  // While the bar collection drags the bar: the one window is re-parented between its dock (a
  // child window) and the desktop (a pop-up); the bar follows when the drag ends.
  void SetMoving(bool AMoving);
  bool GetMoving() const { return FMoving; }
  HWND GetDockedHandle() const { return FDockedHandle; }
  HWND GetFloatingHandle() const { return FFloatingHandle; }
  // Outside a drag the window is made again in the new place.
  void ChangeDocking(TqxBarDockingStyle AStyle, TqxDockControl* ADockControl);
  // Where the mouse holds the bar, from its top-left corner, in AStyle: the drag's own offsets in
  // the docked style it began in, else the same share of the bar's size in AStyle as at the press.
  void GetGrabOffset(TqxBarDockingStyle AStyle, TPoint& APoint);
  void RecalcNonClientArea();
  // Double buffering decided again, the frame recalculated and the bar repainted.
  void RefreshAppearance();
  // The window takes the bar's font again and lays its links out for it.
  void UpdateFont();
  // A floating window, and the floating one of a dragged bar, shows through as the bar's
  // AlphaBlendValue says; a docked one never does.
  void ApplyAlphaBlendValue();
  // The window of the two kept during a drag that the bar no longer shows through goes.
  void DropKeptWindow();
  // After the manager's painter changed: double clicks as the style wants them, the metrics again,
  // the frame recalculated and the bar repainted.
  void RefreshStyle();
  void RefreshShadow();
  void SavePosition();
  // The bar takes the window's docking and position.
  void FollowWindow();
  virtual void Hide();
  virtual bool ShowsCaption() { return true; }
  virtual bool HasCloseButton();
  virtual bool CanMove();
  // Whether the manager sends the mouse's place again once the bar gave the keyboard back.
  virtual bool ResendMouseOnFocusLoss() { return true; }
  virtual TClass GetMarkAccessibilityHelperClass();
  virtual void GetGripRect(TRect& ARect);
  TRect GetCloseButtonRect();
  // In client coordinates.
  TRect GetCaptionRect();
  TqxBarMarkState GetCloseButtonState() const { return FCloseButtonState; }
  virtual void GetCaption(String& AText);
  void UpdateCaption();
  void DrawCloseButton(HDC ADC);
  // The floating caption's colours, active while the manager's main form is.
  TColor GetCaptionBkColor();
  TColor GetCaptionTextColor();
  // The window rectangle of ADC's origin to the client's origin.
  TPoint ClientOrigin();

  int CaptionButtonAt(const TPoint& APoint) override;
  void ClickCaptionButton(int AIndex) override;
  void UpdateCaptionButtonStates(const TPoint& APoint, bool APressed, int AIndex) override;
  void CaptionButtonsChanged(TCollectionItem* AItem) override;
  // A floating bar's caption buttons stand side by side from the left end of its caption, as far
  // as the mark and the close button leave room; the others, and a docked bar's, get no place.
  void PlaceCaptionButtons();
  void DrawCaptionButtons(HDC ADC);

  // At design time a drop beside a control takes its whole row across; a point beyond a row's
  // last control drops after it, a point before its first one before that.
  bool GetDropTarget(const TPoint& APoint, TqxBarItemLink*& ALink, bool& AAtSeparator, bool& ABefore,
                     bool& AVertical) override;
  void GetItemDropRect(TqxBarItemControl* AControl, TRect& ARect) override;
  HRGN GetItemRegion(TqxBarItemControl* AControl) override;

  // The mark's accessibility helper, made on first use.
  IqxBarAccessibilityHelper* MarkIAccessibilityHelper();
  // --- the mark and the MDI buttons (qxBarToolbarMarks.cpp) --------------------------------------
  // A press on the usable mark opens the quick-customization popup, a second one closes it.
  virtual void HandleMarkClick(const TPoint& APoint);
  bool CanUseMark();
  // Client coordinates; in screen coordinates.
  TRect GetMarkRect();
  void GetMarkRect(TRect& ARect) override { ARect = GetMarkRect(); }
  // The hot mark's hint.
  virtual void GetMoreButtonsHint(String& AText);
  void GetBarHintText(String& AText) override { GetMoreButtonsHint(AText); }
  TRect GetMarkScreenRect();
  // In the coordinates of the whole window (the caption's, for a floating bar's mark).
  TRect GetMarkWindowRect();
  bool IsPointInMark(const TPoint& AClientPoint) { return HasMark() && GetMarkRect().Contains(AClientPoint); }
  bool IsMouseOverMark();
  void SetMarkState(TqxBarMarkState AState) override;
  // A mark the keyboard has selected looks hot.
  TqxBarMarkState GetMarkState() const override;
  void InvalidateMark();
  // A floating bar's mark in its caption; ADC is the window's.
  void DrawCaptionMark(HDC ADC);
  // The popup of the mark (qxBarQuickCustomization.cpp): opened for msPressed, freed for the
  // other states. False when nothing opened.
  bool ShowQuickCustomizationPopup();
  void CloseQuickCustomizationPopup();
  TqxBarPopupControl* GetQuickPopup() const { return FQuickPopup; }
  // The design controller hands the bar the popup it made for the mark.
  void SetQuickPopup(TqxBarPopupControl* AValue) { FQuickPopup = AValue; }
  virtual TClassOf<TqxBarPopupControl> GetQuickControlClass();
  virtual bool CanQuickCustomize();
  // The popup lists the links not shown, then (when the bar allows it) the quick-access entry.
  virtual void FillQuickPopupLinks(TqxBarPopupControl* APopup);
  virtual void AddQuickAccessItem(TqxBarPopupControl* APopup);
  // One check entry per link of the bar, then the reset and customize entries.
  virtual void FillQuickCustomizeLinks(TqxBarItemLinks* ALinks);
  void FillQuickAccessSubMenu(TObject* AItem);
  void ResetBar(TObject* ASender);
  // Outside customizing a right click lists the manager's toolbars.
  void ShowSelectedCustomizePopup() override;
  // A press on an empty place makes the bar inactive first.
  void CustomizingMouseDown(TqxBarItemControl* AControl, TMouseButton AButton, TShiftState AShift) override;
  // The bar's own edit font while it uses its own font, else the manager's.
  TFont* GetEditFont() override;
  // A docked bar lays itself out again once the current message is done.
  void RecentItemsChanged() override;
  bool GetMoreButtonsHintTimerActive() const { return FMoreButtonsHintTimer != 0; }
  // Client coordinates.
  TRect GetMDIButtonRect(TqxBarMDIButton AButton);
  // AMask is tested against the state of the button's entry in the child's system menu.
  bool IsMDIButtonEnabled(TqxBarMDIButton AButton, UINT AMask);
  // 0 normal, 1 disabled, 2 hot, 3 pressed with the mouse away, 4 pressed.
  int MDIButtonState(TqxBarMDIButton AButton, bool AHot, bool APressed);
  void DrawMDIButtons(HDC ADC, bool AExcludeClip);
  void RedrawMDIButtons();
  // The painter offers fading and a fader exists.
  bool FadingAllowed() override;
  TqxBarControlMarkFadingHelper* GetMarkFadingHelper() const { return FMarkFadingHelper.get(); }
  TqxBarControlMDIButtonFadingHelper* GetMDIButtonFadingHelper(TqxBarMDIButton AButton) const {
    return FMDIButtonFadingHelper[static_cast<int>(AButton)].get();
  }

protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void AfterWindowHandleCreated() override;
  void WndProc(TMessage& AMessage) override;
  void Paint() override;
  void NCPaint(HDC ADC) override;
  // No frame to paint when the client area is the whole window, nor while the bar goes.
  bool NeedsNCPaintDC() override;
  void CalcMetrics() override;
  void CalcLayout() override {
    CalcItemsRect();
    CalcControls(0);
  }
  void CalcItemRectsDefault() override { PlaceItems(); }
  void DoUpdate(bool ARecreateControls) override;
  void MouseDownDispatch(TMouseButton AButton, TShiftState AShift, bool AInClient, TqxBarItemControl* AControl,
                         const TPoint& APoint) override;
  void MouseMoveDefault(TShiftState AShift, const TPoint& APoint, TqxBarItemControl* AControl) override;
  void MouseLeaveBar() override;
  void KeyDownDefault(TMessage& AMessage) override;
  bool CanSelectOnMouseMove(const TPoint&, TqxBarItemControl* AControl) override {
    return !FIsActive || AControl != nullptr;
  }
  void DoHideAll(TqxBarCloseUpReason AReason) override;
  void DoBarGetFocus(TqxBarItemControl* ASelectedItem) override;
  // Also, docked, while the bar's form is not in the active window and the active window is none
  // of the manager's owner's.
  bool IsMouseIgnored(bool ACheckUnmoved) override;
  void DoBarLostFocus() override;
  void DoSetIsActive(bool AValue) override;
  // A press puts the bar in use (menu mode) with the control selected before the control's own
  // press runs; the quick popup's entries hold the mouse until the release.
  void PressItemControl(TqxBarItemControl* AControl) override;
  TCustomqxBarControlViewInfoClass GetViewInfoClass() override { return TqxBarControlViewInfo::StaticClass(); }
  int GetBeginGroupSize() override;
  void InvalidateItemControl(TqxBarItemControl* AControl) override;
  void CreateWndHook() override;
  virtual void DrawNonClientArea(HDC ADC);
  virtual void PaintContent();
  virtual void DrawBackground();
  // At design time, the bar selected in the designer: a double frame around the client area.
  void DrawDesignSelection();
  void HandleWmNCHitTest(TMessage& AMessage);
  void HandleWmSizing(TMessage& AMessage);
  void HandleWmWindowPosChanging(TMessage& AMessage);
  void HandleWmDestroy(TMessage& AMessage);
  // A double click on the caption or grip docks a floating bar and floats a docked one.
  void ToggleDocking();

private:
  friend class TqxBarControlViewInfo;
  // Item placement in the client area.
  void PlaceItems();
  void FinishRow(int AFirst, int ALast, int ARowDepth, bool AVertical);
  // Row wrapping of a multi-row bar for the extent along the rows in ASize.
  void CalcWrappedSize(bool ASubtractMark, int AMinExtent, TReverseSize& ASize);
  void CalcSingleRowSize(int AExtent, bool AVertical, TSize& ASize, bool& ATruncated);
  void CalcMultiRowSize(TqxBarDockingStyle AStyle, int AExtent, bool AAlongRows, TSize& ASize, bool AKeepPrevious);
  void CalcSingleRowSizeAlong(TqxBarDockingStyle AStyle, int AExtent, TSize& ASize);
  // The view with every link shown, before a size is worked out; the links' recent count stays.
  void CalcAllRecentViewInfo();
  // Widest (tallest with AHeight) can-visible control; -1 without any.
  int LargestControl(bool AHeight);
  int SumOfControls(bool AHeight);
  TSize ControlSize(TqxBarItemLink* ALink);
  TSize GetMDIButtonsSize();
  int DefaultButtonLength(bool AHeight);
  TRect GetSizeGripRect();
  bool IsFloating() const { return FDockingStyle == dsNone; }
  HWND OwnerWindow();
  bool PointWantsMouse(const TPoint& AClientPoint);
  bool IsPointOnMDIButton(const TPoint& AClientPoint);

  bool IsOtherManagerCustomizing();
  // The form the docked bar lies on; the manager's form for a floating one.
  TCustomForm* GetHostForm();
  // The mark and the MDI buttons.
  bool IsMainMenuToolbar() const { return FBar != nullptr && FBar->GetIsMainMenu(); }
  // The buttons shown, in the order they are tested and drawn.
  std::vector<TqxBarMDIButton> ShownMDIButtons();
  bool HasLastRowRoomBelow(int AEdge);
  // MDI buttons take the mouse before the bar; answers whether the message was theirs.
  bool HandleMDIButtonMessage(TMessage& AMessage);
  void UpdateMarkHotState(const TPoint& APoint);
  // The mouse left the bar: no MDI button stays hot unless one is held.
  void MDIButtonsMouseLeft();
  void StartMoreButtonsHintTimer();
  void StopMoreButtonsHintTimer();
  static void MoreButtonsTimerProc(HWND AWnd, UINT AMsg, UINT_PTR AId, DWORD ATime);
  UINT_PTR FMoreButtonsHintTimer = 0;
  TqxBarPopupControl* FQuickPopup = nullptr;
  TqxBarMarkState FCloseButtonState = msNone;
  bool FHasSizeGrip = false;
  bool FMoving = false;
  bool FMovingChanging = false;
  // While the bar is dragged it owns a window of each kind and shows through one of them.
  HWND FDockedHandle = nullptr;
  HWND FFloatingHandle = nullptr;
  bool FPosSaving = false;
  bool FTruncated = false;
  int FMDIButtonWidth = 0;
  int FMDIButtonHeight = 0;
  TPoint RX{}, RY{};
  TInterfaceRef<IqxBarAccessibilityHelper> FMarkIAccessibilityHelper;
  std::unique_ptr<TqxBarControlMarkFadingHelper> FMarkFadingHelper;
  std::array<std::unique_ptr<TqxBarControlMDIButtonFadingHelper>, 3> FMDIButtonFadingHelper;
  struct TMeasuredItem {
    TqxBarItemLink* Link;
    TqxBarDockingStyle Style;
    TSize Size;
  };
  std::vector<TMeasuredItem> FMeasured;
  size_t FMeasuredHint = 0;
  int FMeasuring = 0;
};
