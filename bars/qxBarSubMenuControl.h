#pragma once
// The window of every drop-down and pop-up menu: a caption-less top-level window that shows one
// link list as a column of item controls, placed against its owner inside the monitor's work
// area, scrolled when it is taller than that area, collapsed to the recently used links behind an
// expand mark, and closed level by level by the keys.

#include "bars/qxBarAnimationThread.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarPopupMenu.h"

class TkxObjectLink;
class TqxBarSubMenuControl;

KX_ENUM(TXDirection, xdLeft, xdRight);
KX_ENUM(TYDirection, ydTop, ydBottom);

// What the placement of a menu starts from and what it comes to. Left, Top, Width and Height go
// in as requested and come out as placed.
struct TqxBarSubMenuPlacement {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int OwnerWidth = 0;
  int OwnerHeight = 0;
  TXDirection XDirection = xdRight;
  TYDirection YDirection = ydBottom;
  bool CanShrinkToWorkArea = false;
  bool XFlipped = false;
  bool YFlipped = false;
};
// Places a menu inside AWorkArea: a cascading menu (owner width) flips to the left of its owner,
// a menu dropping from a button (owner height) above it, a free pop-up around its point; what
// still does not fit is pushed back inside or cut to the work area.
void qxBarPlaceSubMenu(TqxBarSubMenuPlacement& APlacement, const TRect& AWorkArea);

class TqxBarSubMenuControlViewInfo : public TCustomqxBarControlViewInfo {
  KX_CLASS(TqxBarSubMenuControlViewInfo, TCustomqxBarControlViewInfo)
  using TCustomqxBarControlViewInfo::TCustomqxBarControlViewInfo;
  TqxBarSubMenuControl* GetBarControl() const;
  void Calculate() override;
};

class TqxBarSubMenuControl : public TCustomqxBarControl,
                             public IqxBarPopupWindow,
                             public IqxBarSubMenuPaintInfo {
  KX_CLASS(TqxBarSubMenuControl, TCustomqxBarControl)
  explicit TqxBarSubMenuControl(TComponent* AOwner);
  ~TqxBarSubMenuControl() override;

  // IqxBarPopupWindow: the opener's values, then the opening.
  void SetPopupParams(const TqxBarPopupWindowParams& AParams) override;
  void Show() override;
  // Closes the menu and frees it.
  void Hide();
  // Frees the menu; while its window handles a message, the window goes at once and the menu,
  // which nothing finds any more, once the message is done.
  void FreeWhenDispatched();
  // Before the menu goes, the links that go with it tell the manager (OnItemLinkDelete): false
  // when a handler freed the menu (with the manager or the form). A menu of a sub-item's links
  // takes none along.
  virtual bool AnnounceRemoval() { return true; }

  TqxBarKind Kind() override { return bkSubMenu; }
  // No shadow while the opening is drawn; menus opened from a menu cast theirs on their own.
  bool IsShadowVisible() override { return TCustomqxBarControl::IsShadowVisible() && !FShowAnimation; }
  // A menu changed inside an update block repaints when the block closes: the manager remembers
  // the outermost locked menu of the chain.
  bool IsLocked() override;
  bool ChildrenHaveShadows() override { return false; }
  void DrawNonClient(HDC ADC, const TRect& ARect, bool AFlag, TColor AColor, HBRUSH ABrush) override;
  TqxBarBehaviorOptions BehaviorOptions() override;
  int GetItemHeight(TqxBarItemControl* AControl) override;
  TqxBarPaintType GetPaintType() override { return ptMenu; }
  int GetBorderSize() override { return Painter() != nullptr ? Painter()->SubMenuControlBorderSize() : 0; }
  bool ShowsEditSelectionFrame() override { return true; }
  // Item hints only where the bar's options allow them, which no menu's do.
  bool IsInactive() override { return BehaviorOptions().Contains(bboAllowShowHints); }
  // The parent bar's edit font, else an own-font pop-up menu's, else the manager's.
  TFont* GetEditFont() override;
  // A link hidden among the non-recent links first expands the menu when the click keeps the menu
  // open (or nothing is clicked).
  void SelectAndClick(TqxBarItemControl* AControl, bool ANoClick) override;
  // A menu of the design environment's own never customizes.
  bool IsCustomizing() override { return !IsInternal() && TCustomqxBarControl::IsCustomizing(); }
  bool IsInternal() override { return GetParentBar() != nullptr && GetParentBar()->IsInternal(); }
  // The link of the parent bar's selected control, else the owner of the links.
  TPersistent* GetSelectableItem() override;
  // Over an applicable scroll button or the expand mark: a target without a link.
  bool GetDropTarget(const TPoint& APoint, TqxBarItemLink*& ALink, bool& AAtSeparator, bool& ABefore,
                     bool& AVertical) override;
  bool GetIsRealVertical() override { return true; }
  TClass GetAccessibilityHelperClass() override;

  // What the opener sets before Show.
  void SetOwnerExtents(int AOwnerWidth, int AOwnerHeight) {
    FOwnerWidth = AOwnerWidth;
    FOwnerHeight = AOwnerHeight;
  }
  void SetMinWidth(int AValue) { FMinWidth = AValue; }
  void SetParentWnd(HWND AValue) { FParentWnd = AValue; }
  void SetDirections(TXDirection AX, TYDirection AY) {
    FXDirection = AX;
    FYDirection = AY;
  }
  bool GetShowAnimation() const { return FShowAnimation; }
  void SetShowAnimation(bool AValue) { FShowAnimation = AValue; }
  void SetOnCloseUp(const TqxBarCloseUpEvent& AValue) { FOnCloseUp = AValue; }
  void SetOnPopup(const TNotifyEvent& AValue) { FOnPopup = AValue; }
  void SetDropDownButton(TqxBarItemControl* AValue) { FDropDownButton = AValue; }
  TqxBarItemControl* GetSubItem() const { return FSubItem; }
  void SetSubItem(TqxBarItemControl* AValue) { FSubItem = AValue; }
  // The button whose drop-down this is, else the sub-item whose menu this is.
  TqxBarItemControl* ParentItemControl() const {
    return FDropDownButton != nullptr ? FDropDownButton : FSubItem;
  }
  TqxBarMenuAnimations GetMenuAnimations() const { return FMenuAnimations; }
  // The running opening animation, null when none.
  TqxBarAnimationThread* GetAnimationThread() const { return FAnimationThread; }
  // Ends a running opening animation; with ANeedFinish the menu jumps to its full size.
  void StopAnimation(bool ANeedFinish);

  // Placement and size.
  void CalcPositionAndSize(const TSize& ASize, bool& AXFlipped, bool& AYFlipped);
  TSize CalcSize();
  virtual void CalcContentSize(TSize& ASize);
  virtual void CalcItemsSize(TSize& ASize);
  virtual bool GetAdjustedSize(TSize& ASize);
  virtual bool CanShrinkToWorkArea() { return false; }
  virtual void GetNCOffsets(bool AWithDetachCaption, TRect& ARect);
  bool HasDetachCaption() override;
  // The detach caption in the frame, in window coordinates (where the frame is drawn).
  TRect GetDetachCaptionRect() override;
  // The menu font's text height halved, made odd.
  int GetDetachCaptionHeight();
  // The caption follows the mouse: it is redrawn and the bar hint tells what dragging does.
  void SetDetachCaptionSelected(bool AValue);
  bool GetDetachCaptionSelected() override { return FDetachCaptionSelected; }
  // The sub-item has a bar to tear off into, and that bar is not the one the sub-item lies on.
  bool CanDetach();
  // Tears the menu off while the mouse drags its caption: once the mouse is 15 pixels away the
  // menu closes and its bar floats under the cursor; back near the caption the bar goes and the
  // menu opens again. The menu is freed on the way when it closes.
  void DragDetachedBar();
  virtual bool RightButtonActsAsLeft();
  virtual bool CanSelectFirstItem() { return true; }
  int GetOwnerBandSize() override;

  // Scrolling.
  int GetTopIndex() const { return FTopIndex; }
  void SetTopIndex(int AIndex);
  bool CanScrollUp() const { return FTopIndex > 0; }
  bool CanScrollDown();
  virtual int GetScrollInterval();
  bool IsScrolling() const { return FScrollTimerID != 0; }
  // Hot tracking follows the links that moved under the cursor; nothing more while scrolling.
  void AfterItemControlsCalculated(int X, int Y, bool& AContinue) override;
  void MakeItemControlVisible(TqxBarItemControl* AControl);
  // The visible indexes of the first and last link the menu shows.
  int GetFirstShownIndex();
  int GetLastShownIndex();
  const TRect& GetVisibleItemsRect() const { return FVisibleItemsRect; }

  // What the painter asks of the menu.
  int GetBandSize();
  TqxBarItemControl* GetFirstShownItemControl();
  TqxBarItemControl* GetLastShownItemControl();
  // The pop-up menu's own picture when it has one, else the manager's menu picture.
  TBitmap* GetBackgroundBitmap() override;

  // Recent links and expansion.
  bool HasMark() override;
  void GetMarkRect(TRect& ARect) override;
  void SetMarkState(TqxBarMarkState AState) override;
  void ExpandMenu();
  void StartExpandTimer(UINT AInterval, bool AExpand);
  void KillExpandTimer();
  UINT_PTR GetExpandMenuTimer() const { return FExpandMenuTimer; }
  HBRUSH GetLightBrush() override { return FLightBrush; }
  HPALETTE GetLightPalette() const { return FLightPalette; }
  void BeginItemPainting(TqxBarItemControl* AControl, HDC ADC, bool ALightBrush) override;
  void EndItemPainting(HDC ADC, bool ALightBrush) override;
  // The non-recent flag of the item whose background the painter draws now.
  bool GetNonRecent() const { return FNonRecent; }
  // Menus then show only their recent links and the expand mark.
  bool UsesRecentItems();

protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Paint() override;
  void WndProc(TMessage& AMessage) override;

  void CalcLayout() override;
  void CalcMetrics() override;
  void CalcItemsRect() override;
  void BeforeCalcControls() override;
  void AfterCalcControls() override;
  void KeyDownDefault(TMessage& AMessage) override;
  // Container items expand into the menu's links outside customizing, and collapse as the item
  // controls go.
  void DoCreateItemControls() override;
  void DoDestroyItemControls() override;
  bool CanProcessMouse() override { return true; }
  bool IsDesigning() override;
  void MouseLeaveBar() override;
  void DoBarLostFocus() override;
  void NCPaint(HDC ADC) override;
  void MouseMoveDefault(TShiftState AShift, const TPoint& APoint, TqxBarItemControl* AControl) override;
  void ReturnFocus() override;
  void DoHideAll(TqxBarCloseUpReason AReason) override;
  void DrawItem(TqxBarItemControl* AControl, TkxCanvas* ACanvas, const TRect& ARect) override;
  void DoUpdate(bool ARecreateControls) override;
  void DoSetIsActive(bool AValue) override;
  TCustomqxBarControlViewInfoClass GetViewInfoClass() override {
    return TqxBarSubMenuControlViewInfo::StaticClass();
  }
  int GetBeginGroupSize() override;
  int GetBeginGroupOffset(TqxBarItemLink* ALink) override;
  void ItemControlBounds(TqxBarItemControl* AControl, TRect& ARect) override;
  void GetItemsRectOffsets(TRect& ARect) override;
  void BeforeWindowedItemPress(TqxBarItemControl* AControl) override { MakeItemControlVisible(AControl); }
  int GetDefaultTextSize() override;
  void GetMouseTrackingBounds(TRect& ARect) override;
  bool IsMouseIgnored(bool ACheckUnmoved) override;
  void GetBarHintText(String& AText) override;
  void SetSelectedControl(TqxBarItemControl* AControl) override;
  // Paints the control at once, through a picture when the background is the painter's own.
  void InvalidateItemControl(TqxBarItemControl* AControl) override;
  // Each control learns whether it is shown; the last shown one ends the menu's only row.
  void PaintItems() override;
  // A menu closing while customizing hands the selection back to the control it dropped from.
  void BeforeDestroyHook() override;
  // An empty menu has its opener's popup; outside customizing a link's popup is filled by the bars
  // the menu hangs from.
  void ShowSelectedCustomizePopup() override;
  void InitCustomizePopup(TqxBarItemLinks* AItemLinks) override;

  virtual void ShowMenuWindow();
  virtual void DrawContent();
  virtual void DrawBorder(HDC ADC, const TRect& ARect);
  virtual void DrawBackground(TkxCanvas* ACanvas, const TRect& ARect, HBRUSH ABrush, TColor AColor);
  virtual void DoPopup();
  virtual void DoCloseUp();

private:
  // The window procedure proper, inside the dispatch count of WndProc.
  void HandleMessage(TMessage& AMessage);
  friend class TqxBarSubMenuControlViewInfo;
  // It marks the menu while the painter draws its background as a non-recent item's.
  friend class TqxBarItemControl;
  // It paints the menu's image before it starts.
  friend class TqxBarAnimationThread;
  void StartAnimation(bool AXFlipped, bool AYFlipped);
  static void ExpandTimerProc(HWND AWnd, UINT AMessage, UINT_PTR AId, DWORD ATime);
  void ItemControlBoundsEx(TqxBarItemControl* AControl, bool AWithBeginGroup, TRect& ARect);
  bool IsBeginGroupShown(TqxBarItemLink* ALink);
  bool StartsRecentGroupWithOffset(TqxBarItemControl* AControl);
  int ScrollButtonHeight();
  bool ReservesScrollButtons();
  // The scroll button under the client point that applies now: 1 top, 2 bottom, 0 none.
  int ScrollButtonAt(const TPoint& APoint);
  void HandleScrollTimer();
  void StopScrolling();
  void KillScrollTimer();
  void UpdateRecentFlags();
  void PaintScrollButtonsAndMark();
  void DrawBand();
  void CreateLightBrush();
  void AssignFont();
  TqxBarItemControl* ShownItemControl(int AVisibleIndex);
  void FreeLightBrush();
  bool HandleExpandKeys(WORD AKey);
  void SetRecentItemCount();
  TPoint CursorInClient();

  TqxBarAnimationThread* FAnimationThread = nullptr;
  bool FDetachCaptionSelected = false;
  bool FExpandingMenu = false;
  UINT_PTR FExpandMenuTimer = 0;
  HBRUSH FLightBrush = nullptr;
  HPALETTE FLightPalette = nullptr;
  bool FLockChangeSizeByChildItemControl = false;
  TqxBarMenuAnimations FMenuAnimations = maNone;
  bool FNonRecent = false;
  UINT_PTR FScrollTimerID = 0;
  bool FShowAnimation = true;
  int FTopIndex = 0;
  TXDirection FXDirection = xdRight;
  TYDirection FYDirection = ydBottom;
  int FOnShowLeft = 0;
  int FOnShowTop = 0;
  int FOwnerWidth = 0;
  int FOwnerHeight = 0;
  int FMinWidth = 0;
  TqxBarItemControl* FDropDownButton = nullptr;
  TqxBarItemControl* FSubItem = nullptr;
  TqxBarCloseUpEvent FOnCloseUp;
  TNotifyEvent FOnPopup;
  TPoint FMousePosOnPopup{};
  HWND FParentWnd = nullptr;
  // Messages of the window being handled (nested ones count); a menu hidden meanwhile is freed
  // when the count drops to 0.
  int FDispatchDepth = 0;
  bool FFreeWhenDispatched = false;
  // Watches the control that opened the menu while a freeing waits for the message to end.
  TkxObjectLink* FParentItemControlLink = nullptr;
  // The key as it came, before the bar turned Left and Right into nothing.
  WORD FKeyDown = 0;
};
