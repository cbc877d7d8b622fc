#pragma once
// The base of every bar window (toolbar, menu bar, drop-down and pop-up menu): it shows the item
// controls of one link list, lays them out through its view info, paints them through the bar
// painter, and turns the mouse and the keys into selection, clicks and the closing of the whole
// chain of open bars. Its owner is its bar manager.

#include <memory>
#include <vector>

#include "bars/qxBarControlTypes.h"
#include "bars/qxBarHints.h"
#include "bars/qxBarItemControl.h"
#include "controls/kxControlsMouse.h"
#include "controls/qxCustomHint.h"
#include "platform/framework/Controls.h"

class TkxTimer;
class TqxFader;
class TqxBarContainerLinkData;
class TqxBarItem;
class TqxBarItemLink;
class TqxBarItemLinks;
class TqxBarCustomHintViewInfo;
class TqxScreenTip;
class TqxBarManager;
class TqxBarPainter;
class TqxBarShadow;
class TqxDockControl;
class TkxCanvas;
class TCustomqxBarControl;
class IqxBarAccessibilityHelper;

KX_ENUM(TqxBarItemSeparatorKind, skHorizontal, skVertical);

struct TqxBarItemSeparatorData {
  TqxBarItemControl* AssociatedItemControl = nullptr;
  TRect Bounds{};
  TqxBarItemSeparatorKind Kind = skHorizontal;
};

// The layout result: the laid-out item controls in layout order and the separators between them.
class TCustomqxBarControlViewInfo : public TObject {
  KX_CLASS(TCustomqxBarControlViewInfo, TObject)
  using TCreateArgs = std::tuple<TCustomqxBarControl*>;
  explicit TCustomqxBarControlViewInfo(TCustomqxBarControl* ABarControl) : FBarControl(ABarControl) {}
  ~TCustomqxBarControlViewInfo() override;
  // The base only empties both lists; descendants fill them.
  virtual void Calculate();
  int GetItemControlIndex(TqxBarItemControl* AItemControl) const;
  bool IsItemControlVisible(TqxBarItemControl* AItemControl) const {
    return GetItemControlIndex(AItemControl) >= 0;
  }
  bool IsAssociatedWithSeparator(TqxBarItemControl* AItemControl, int& ASeparatorIndex) const;
  int ItemControlCount() const { return static_cast<int>(FItemControlViewInfos.size()); }
  TqxBarItemControlViewInfo* ItemControlViewInfoAt(int AIndex) const { return FItemControlViewInfos[AIndex]; }
  int SeparatorCount() const { return static_cast<int>(FSeparatorsData.size()); }
  const TqxBarItemSeparatorData& SeparatorInfoAt(int AIndex) const { return FSeparatorsData[AIndex]; }
  void AppendItemControlViewInfo(TqxBarItemControlViewInfo* AViewInfo) {
    FItemControlViewInfos.push_back(AViewInfo);
  }
  void AppendSeparatorInfo(const TRect& ABounds, TqxBarItemSeparatorKind AKind,
                           TqxBarItemControl* AAssociatedItemControl);
  // An item control's view info leaves the layout as it goes.
  void DropItemControlViewInfo(TqxBarItemControlViewInfo* AViewInfo);
  TCustomqxBarControl* GetBarControl() const { return FBarControl; }

private:
  std::vector<TqxBarItemControlViewInfo*> FItemControlViewInfos;
  std::vector<TqxBarItemSeparatorData> FSeparatorsData;
  TCustomqxBarControl* FBarControl;
};
using TCustomqxBarControlViewInfoClass = TClassOf<TCustomqxBarControlViewInfo>;

// The program's private message that makes a bar rebuild its controls and repaint.
constexpr UINT WM_QXBAR_REPAINTBAR = 0x80C8;

class TCustomqxBarControl : public TCustomControl,
                            public IqxManagedObject,
                            public IkxMouseTrackingCaller2,
                            public IqxBarHintSource,
                            public IqxBarCustomHintSource {
  KX_CLASS(TCustomqxBarControl, TCustomControl)
  using TCreateArgs = std::tuple<TComponent*>;
  explicit TCustomqxBarControl(TComponent* AOwner);
  ~TCustomqxBarControl() override;
  void BeforeDestruction() override;

  // IqxManagedObject
  IqxManager* GetManager() override;
  // IkxMouseTrackingCaller2
  void MouseLeave() override { BarMouseLeave(); }
  bool IsPointInCaller(const TPoint& P) override { return IsTrackingPointInside(P); }
  // IqxBarHintSource: the bar's own hint (the mark's, the menu's expand button's) shows next to
  // its mark.
  void GetHintText(String& AHint, String& AShortCut) override;
  bool IsHintEnabled() override { return true; }
  TPoint GetHintPosition(TPoint ACursorPos, int AHintHeight) override;
  // The painter's plain hint for the bar's manager; the caller owns it.
  TqxBarCustomHintViewInfo* CreateHintViewInfo(const String& AHintText, const String& AShortCut) override {
    return DoCreateHintViewInfo(AHintText, AShortCut, nullptr);
  }
  // What an item control of the bar (or the bar itself, without AScreenTip) shows as its hint: a
  // screen tip whose repository shows descriptions in its own window look, else the painter's
  // plain hint (with the tip's header instead of the hint where the tip has one of its own).
  TqxBarCustomHintViewInfo* DoCreateHintViewInfo(const String& AHintText, const String& AShortCut,
                                                 TqxScreenTip* AScreenTip);
  // IqxBarCustomHintSource: without the bar hint window the application shows the bar's hint.
  bool SupportsCustomHint() override { return IsCustomHintSupported(); }
  TControl* GetHintControl() override { return GetHintedControl(); }

  // The owner when it is a manager, else the manager of the links shown.
  TqxBarManager* GetBarManager() const;
  TqxBarItemLinks* GetItemLinks() const { return FItemLinks; }
  virtual void SetItemLinks(TqxBarItemLinks* AValue) { FItemLinks = AValue; }
  TCustomqxBarControl* GetParentBar() const { return FParentBar; }
  void SetParentBar(TCustomqxBarControl* AValue) { FParentBar = AValue; }
  TCustomqxBarControl* GetChildBar() const { return FChildBar; }
  void SetChildBar(TCustomqxBarControl* AValue) { FChildBar = AValue; }
  TqxBarItemLink* GetSelectedLink() const { return FSelectedLink; }
  void SetSelectedLink(TqxBarItemLink* AValue) { FSelectedLink = AValue; }
  TqxBarItemControl* GetSelectedControl() const;
  TqxBarItemLink* GetPrevTrackedLink() const { return FPrevTrackedLink; }
  void SetPrevTrackedLink(TqxBarItemLink* AValue) { FPrevTrackedLink = AValue; }
  TqxBarStates GetState() const { return FState; }
  bool IsDestroying() const {
    return FState.Contains(bsDestroying) || GetComponentState().Contains(csDestroying);
  }
  TCustomqxBarControlViewInfo* GetViewInfo() const { return FViewInfo; }
  // A temporary screen canvas until the window exists.
  TkxCanvas* GetCanvas();
  TqxBarPainter* Painter();
  // The bar's own painter (not owned); nil takes the parent bar's, else the manager's.
  void SetPainter(TqxBarPainter* AValue) { FPainter = AValue; }
  TqxDockControl* GetDockControl() const { return FDockControl; }
  TqxBarDockingStyle GetDockingStyle() const { return FDockingStyle; }
  virtual void SetDockingStyle(TqxBarDockingStyle AStyle);
  TqxBarCloseUpReason GetCloseUpReason() const { return FCloseUpReason; }
  TqxBarViewState GetViewState() const { return FViewState; }
  const TRect& GetOwnerBounds() const { return FOwnerBounds; }
  void SetOwnerBounds(const TRect& AValue) { FOwnerBounds = AValue; }
  TPoint GetLastMousePos() const { return FLastMousePos; }
  bool GetIsActive() const { return FIsActive; }
  void SetIsActive(bool AValue);
  virtual bool IsCustomizing();
  bool IsFocused();

  // Metrics (CalcMetrics).
  int FTextSize = 0;
  int FEditTextSize = 0;
  int FMarkSize = 0;
  int FMenuArrowHeight = 0;
  int FMenuArrowWidth = 0;
  int FComboBoxArrowWidth = 0;
  int FIconAreaSize = 0;
  double FRatio = 1;
  // The brush of the item being painted.
  HBRUSH FBkBrush = nullptr;

  // --- the chain, selection and clicks -------------------------------------------------------
  virtual void HideAll(TqxBarCloseUpReason AReason);
  void HideAllByEscape() { HideAll(bcrEscape); }
  // No bar is active, or this one is the active bar or lies on the chain of parents from it.
  bool IsInActiveChain();
  // Whether an item control of the bar may offer its hint: the bar is not in menu mode.
  virtual bool IsInactive() { return !FIsActive; }
  // AWnd belongs to this bar or to one of its parent bars.
  bool IsInActiveChain(HWND AWnd);
  // A mouse press on a window of the open chain, seen by the bars' mouse hook before it reaches
  // that window, while this bar is the active one. Answers whether the bar took the press (it
  // then goes no further); a bar takes none.
  virtual bool HookMessage(HWND AWnd, UINT AMessage, const TPoint& AScreenPoint);
  bool IsOwnWindow(HWND AWnd);
  bool IsParentOf(TCustomqxBarControl* ABarControl);
  bool HasItemControl(TqxBarItemControl* AControl);
  virtual void SetKeySelectedControl(TqxBarItemControl* AControl);
  void SetMouseSelectedControl(TqxBarItemControl* AControl);
  virtual void SelectAndClick(TqxBarItemControl* AControl, bool ANoClick);
  // A window item left by Esc stays selected without the focus where the bar allows it; else the
  // menus close by Esc.
  void SelectWithoutFocus(TqxBarItemControl* AControl);
  TqxBarItemControl* ItemAtPos(const TPoint& APos);
  TRect GetItemRect(TqxBarItemControl* AItem);
  // Where an item dropped at APoint (client coordinates) goes while the bar is customized: beside
  // ALink, before it with ABefore, on its group separator with AAtSeparator; AVertical tells
  // whether before means above. False when the point names no link.
  virtual bool GetDropTarget(const TPoint& APoint, TqxBarItemLink*& ALink, bool& AAtSeparator, bool& ABefore,
                             bool& AVertical);
  // The area a drop beside AControl takes.
  virtual void GetItemDropRect(TqxBarItemControl* AControl, TRect& ARect) { ARect = GetItemRect(AControl); }
  // The area that selects AControl at design time; the caller deletes the region.
  virtual HRGN GetItemRegion(TqxBarItemControl* AControl);
  // The separator record the view info keeps for AControl; nil when it has none.
  const TqxBarItemSeparatorData* SeparatorOf(TqxBarItemControl* AControl);
  bool IsTrackingPointInside(const TPoint& APoint);
  void BarMouseLeave();
  // The control base's mouse tracking over GetMouseTrackingBounds; the manager starts and stops
  // it so that one bar at a time is tracked.
  void StartBarMouseTracking();
  void StopBarMouseTracking();
  // The next mouse move counts as a move even where the mouse already was.
  void ForgetLastMousePos() { FLastMousePos = TPoint(-1, -1); }
  void BarGetFocus(TqxBarItemControl* ASelectedItem) { DoBarGetFocus(ASelectedItem); }
  void BarLostFocus();
  // The next (previous) visible toolbar with a selectable link, from this toolbar's place on through
  // the bars of the other managers of its form, wrapping; this bar itself after a full round. Nil
  // for a menu, or when no toolbar qualifies.
  TCustomqxBarControl* FindNextBarControl(bool AGoForward);
  bool CanBeHidden();
  bool CanDeactivateTo(TqxBarManager* AManager, HWND AWnd);
  // FOwnerBounds touches the bar: top or bottom edges meet over a shared horizontal span, or left
  // or right edges over a shared vertical one.
  bool IsOwnerAdjacent();
  // The one-pixel row (column, for an owner beside the bar) of the bar where it meets its owner
  // rectangle, without the owner's corners: in window coordinates, or with AToScreen one pixel
  // further out in the coordinates of the owner rectangle. Empty when the owner does not touch
  // the bar.
  void CalcOwnerLinkRect(bool AToScreen, TRect& ARect);
  // Double buffering while the background is the dock's or a picture, while another manager's
  // customizing covers the bar with a hatch, or when the painter asks for it.
  void UpdateDoubleBuffered();
  // Double clicks count unless the manager's style is the standard one and it is not customizing.
  void UpdateDoubleClicks();
  // The window that opened the bar; nil while no owner rectangle is set.
  TWinControl* GetOwnerControl() { return FOwnerBounds.IsEmpty() ? nullptr : FOwnerControl; }
  void SetOwnerControl(TWinControl* AValue) { FOwnerControl = AValue; }
  // APoint moved 20 pixels down, or above the bar's client area when AHeight would not fit above
  // the bottom of the work area there.
  void CalcPointBelowCursor(TPoint& APoint, int AHeight);
  // Where a hint of AHeight goes for the cursor at ACursorPos (screen) beside ABounds (client);
  // the painter decides.
  virtual void CalcHintPosition(const TRect& ABounds, TPoint ACursorPos, TPoint& APosition, int AHeight);
  // The mark's client rectangle; empty for bars without one.
  virtual void GetMarkRect(TRect& ARect) { ARect = TRect(); }
  // Shows the window without activating it and tells the selected control.
  void ShowInactive();
  // The drop shadow: cast when the system shows shadows and the painter gives this bar one.
  TqxBarShadow* GetShadow() const { return FShadow; }
  // The cache a painter keeps the bar's painted background in; emptied whenever the window moves
  // or is sized.
  TBitmap* GetBackgroundTempBitmap() const { return FBackgroundTempBitmap.get(); }
  void ResetBackgroundBitmap();
  // The shadow follows the window and its owner rectangle.
  void UpdateShadowBounds();
  bool HasShadow();
  virtual bool IsShadowVisible();
  // Whether the menus opened from this bar's items cast their shadow around the item too.
  virtual bool ChildrenHaveShadows();
  // The bar's own hint (a toolbar's "More Buttons"): true when it has one to offer.
  virtual bool DoHint(bool ANeedDeactivate, String& AHintText, String& AShortCut);
  // An item control going away: the bar stops pointing at it.
  void ForgetItemControl(TqxBarItemControl* AControl);
  // The customize popup of AControl (nil: of the selected control), as a right click opens it.
  void ShowCustomizePopupFor(TqxBarItemControl* AControl);
  // Fills the links of a customize popup this bar opens outside customizing; nothing here.
  virtual void InitCustomizePopup(TqxBarItemLinks*) {}

  // --- layout and painting -----------------------------------------------------------------
  void CreateItemControls();
  void DestroyItemControls();
  void RecreateItemControls();
  void UpdateBar(bool ARecreateControls);
  virtual void RepaintBar() { UpdateBar(true); }
  void CalcViewInfo();
  void CalcControls(int AMode, int AFirstIndex = 0);
  void LockUpdate() { ++FLockCount; }
  void UnlockUpdate() { --FLockCount; }
  // The manager's update block is open, or the bar's own lock.
  virtual bool IsLocked();
  void InvalidateAll();
  void RepaintAll();
  void PaintItem(TkxCanvas* ACanvas, TqxBarItemControl* AControl);
  virtual void PaintItems();
  // The item controls were laid out again with the cursor at client (X, Y); AContinue false
  // tells the caller to go no further.
  virtual void AfterItemControlsCalculated(int, int, bool&) {}
  virtual bool HasCustomBackground();
  virtual bool HasBackgroundImage();
  // The background of ARect; with AFlag ARect is in client coordinates.
  virtual void DrawNonClient(HDC ADC, const TRect& ARect, bool AFlag, TColor AColor, HBRUSH ABrush) = 0;
  // The background over ARegion (window coordinates) of ADC, clipped to it.
  void DrawNonClientClipped(HDC ADC, HRGN ARegion, bool AFlag, HBRUSH ABrush);
  virtual TqxBarKind Kind() = 0;
  virtual bool IsVertical() { return false; }
  virtual bool IsRealVertical() { return false; }
  // A selected edit item on this bar draws its selection frame.
  virtual bool ShowsEditSelectionFrame() { return false; }
  // Menus show a separator line where a link begins a group; some bars show none.
  virtual bool ShowsGroupSeparators() { return true; }
  // A link entered or left the shown recent items.
  virtual void RecentItemsChanged() {}
  // The mouse moved over one of the bar's child windows (AClientPoint in the bar's coordinates).
  void MouseMoveOverChild(const TPoint& AClientPoint) {
    MouseMove(KeyboardStateToShiftState(), AClientPoint.X, AClientPoint.Y);
  }
  virtual TqxBarBehaviorOptions BehaviorOptions();
  // The brush behind the bar's items and separators.
  virtual HBRUSH GetToolbarBrush();
  HBRUSH GetToolbarDownedBrush();
  HBRUSH GetToolbarDownedSelBrush();
  HBRUSH GetToolbarSelBrush();
  virtual TqxBarMarkState GetMarkState() const { return FMarkState; }
  // The bar's mark: a toolbar's quick-customization button, a menu's expand button.
  virtual bool HasMark() { return false; }
  virtual void SetMarkState(TqxBarMarkState) {}
  virtual int GetItemHeight(TqxBarItemControl* AControl);
  // The thickness of a separator between the bar's items.
  int SeparatorSize() { return GetBeginGroupSize(); }
  // Menu mode: a toolbar whose drop-downs open as the mouse moves over them.
  bool GetIsDowned() const { return FIsDowned; }
  void SetIsDowned(bool AValue) { FIsDowned = AValue; }
  // The press that goes on to this bar is swallowed together with its release.
  void IgnoreNextMouseClick() { FIgnoreMouseClick = true; }
  // A control that dropped something down counts as chosen by the keyboard.
  void ItemKeySelected(TqxBarItemControl* AControl) { AfterKeySelect(AControl); }
  virtual TqxBarPaintType GetPaintType() { return IsVertical() ? ptVert : ptHorz; }
  // The bar is the main menu's toolbar.
  virtual bool IsMainMenuBar() { return false; }
  // The bar may show a size grip (a status bar).
  virtual bool IsSizeGripAllowed() { return false; }
  // The frame around the bar's items.
  virtual int GetBorderSize();
  // The bar's items fade between their states (toolbars whose painter can fade).
  virtual bool FadingAllowed() { return false; }
  virtual TFont* GetEditFont();
  HFONT EditFontHandle() {
    TFont* font = GetEditFont();
    return font != nullptr ? font->GetHandle() : nullptr;
  }
  // The client rectangle in screen coordinates.
  TRect ClientBounds();
  // The fader that fades the bar's items and mark.
  virtual TqxFader* GetFader();
  // The control whose hint the bar shows: the bar itself.
  TControl* GetHintedControl() { return this; }
  // Whether the painter draws the bar's hints itself.
  bool IsCustomHintSupported();
  // Pop-up-like bars (the quick-customization popup) take the painter's window shape, count as
  // internal and close when their window is hidden.
  virtual bool IsPopupLike() { return false; }
  // The bar stretches AControl over the rest of its row: the control counts as client-aligned.
  virtual bool IsRestSpaceItem(TqxBarItemControl*) { return false; }
  const TRect& GetItemsRect() const { return FItemsRect; }

  // --- design time, container items, hints (qxBarControlDesign.cpp) ----------------------------
  virtual bool GetIsRealVertical() { return IsRealVertical(); }
  // What the bar offers for selection at design time (nothing here).
  virtual TPersistent* GetSelectableItem() { return nullptr; }
  // Internal menus of the design environment answer true.
  virtual bool IsInternal() { return false; }
  // The mark's popup and its quick-access menu: their entries draw no drop-down look.
  virtual bool IsQuickCustomizingBar() { return false; }
  // The window exists and is enabled together with its parents.
  bool IsBarEnabled();
  // A design-time press on AControl (nil: the bar's empty area) selects it for the designer.
  virtual void CustomizingMouseDown(TqxBarItemControl* AControl, TMouseButton AButton, TShiftState AShift);
  // A customizing drag of AItem over the bar: the bar may refuse the drop.
  virtual void CustomizingDragOver(TqxBarItem*, bool&) {}
  // A press on the selected link while customizing arms its drag: moving the mouse out of the
  // drag rectangle starts it.
  void BeginItemDrag(TqxBarItemControl* AControl, const TPoint& APoint);
  bool IsItemDragArmed() const { return FDragDown; }
  // Every can-visible link of a container item is expanded into the container's entries; the
  // collapse removes them again, in reverse order.
  void ExpandContainerItems();
  void CollapseContainerItems();
  int ExpandedContainerCount() const { return static_cast<int>(FExpandedItemLinks.size()); }
  bool GetHintKeeperEnabled() { return true; }
  // The quick-customization popup hides 200 ms after another bar selected an item while it was
  // open and inactive: the elapsed timer calls HidingTimerElapsed.
  void StartHidingTimer();
  bool IsHidingTimerRunning() const;

  // Fired while the control is destroyed.
  TNotifyEvent OnDestroy;

  // --- keyboard navigation -------------------------------------------------------------------
  // The bar's accessibility helper, made on first use.
  IqxBarAccessibilityHelper* IAccessibilityHelper();
  virtual TClass GetAccessibilityHelperClass();
  // An enabled selected control that wants the key gets it through its key-down handler.
  bool HandleKeyBySelected(WORD AKey);

protected:
  void WndProc(TMessage& AMessage) override;
  void CreateWindowHandle(const TCreateParams& AParams) override;
  void CreateWnd() override;
  void DestroyWindowHandle() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void Resize() override;

  virtual void CalcLayout() { CalcItemsRect(); }
  virtual void CalcMetrics();
  virtual void CalcItemsRect();
  virtual void CalcItemRect(TqxBarItemLink* ALink, const TRect& AArea, TRect& ARect);
  virtual void CalcItemRectsFrom(int AFirstIndex, int& ABottom);
  virtual void CalcItemRectsDefault() {}
  // A bar that shows the part of its last link that fits (the rest cut off by the bar's edge).
  virtual bool KeepsPartialLastItem() { return false; }
  virtual void BeforeCalcControls() {}
  virtual void AfterCalcControls() {}
  virtual void DoCreateItemControls();
  virtual void DoDestroyItemControls();
  virtual void KeyDownDefault(TMessage& AMessage);
  virtual void LButtonUpDefault(TMessage& AMessage);
  // A double click on the selected control that takes double clicks.
  void DoItemDblClick(TqxBarItemControl* AControl);
  virtual bool CanProcessMouse();
  virtual bool CanPaintItem(TqxBarItemControl* AControl);
  virtual bool IsDesigning();
  virtual bool CanSelectOnMouseMove(const TPoint&, TqxBarItemControl*) { return true; }
  virtual bool CanShowCustomizePopup(bool AOnMouseDown);
  // A right click on the bar: while customizing, the customizing popup of the selected link.
  virtual void ShowSelectedCustomizePopup();
  // The control a right click in customizing mode hit, while its popup opens.
  TqxBarItemControl* GetCustomizePopupControl() const { return FCustomizePopupControl; }
  virtual void DoBarGetFocus(TqxBarItemControl* ASelectedItem);
  virtual void DoBarLostFocus();
  virtual void MouseEnterBar(TShiftState AShift, const TPoint& APoint, TqxBarItemControl* AControl);
  virtual void MouseDownDispatch(TMouseButton AButton, TShiftState AShift, bool AInClient,
                                 TqxBarItemControl* AControl, const TPoint& APoint);
  virtual void MouseLeaveBar();
  virtual void MouseMoveDefault(TShiftState AShift, const TPoint& APoint, TqxBarItemControl* AControl);
  virtual void MouseUpDispatch(TMouseButton AButton, TShiftState AShift, bool AInClient,
                               TqxBarItemControl* AControl, const TPoint& APoint);
  virtual void LeftMouseDown(TShiftState AShift, const TPoint& APoint, bool AInClient,
                             TqxBarItemControl* APrevSelected, TqxBarItemControl* AControl);
  virtual void RightMouseDown(TShiftState AShift, const TPoint& APoint, bool AInClient,
                              TqxBarItemControl* APrevSelected, TqxBarItemControl* AControl);
  virtual void DoDestroy();
  virtual void ReturnFocus();
  virtual void DoHideAll(TqxBarCloseUpReason AReason);
  virtual void DrawItem(TqxBarItemControl* AControl, TkxCanvas* ACanvas, const TRect& ARect);
  virtual void DoUpdate(bool ARecreateControls);
  virtual void DoSetIsActive(bool AValue);
  virtual TqxBarItemLink* FindLinkByAccel(WORD AKey, TShiftState AShift, TqxBarItemLink* AStartLink);
  TqxBarItemLink* GetAcceleratedLink(WORD AKey, TShiftState AShift, bool& AIsUnique,
                                     TqxBarItemLink* AStartLink);
  virtual void PressItemControl(TqxBarItemControl* AControl);
  virtual TCustomqxBarControlViewInfoClass GetViewInfoClass() = 0;
  virtual int GetBeginGroupSize() = 0;
  virtual int GetBeginGroupOffset(TqxBarItemLink* ALink);
  virtual void ItemControlBounds(TqxBarItemControl* AControl, TRect& ARect) { ARect = GetItemRect(AControl); }
  virtual void GetItemsRectOffsets(TRect& ARect) { ARect = TRect(); }
  virtual int GetNormalItemHeight();
  virtual void BeforeWindowedItemPress(TqxBarItemControl*) {}
  virtual int GetIconAreaSize();
  virtual int GetDefaultTextSize();
  virtual void GetMouseTrackingBounds(TRect& ARect) { ARect = GetBoundsRect(); }
  virtual void AfterKeySelect(TqxBarItemControl*) {}
  virtual bool IsMouseIgnored(bool ACheckUnmoved);
  virtual void SetSelectedControl(TqxBarItemControl* AControl);
  virtual void InvalidateItemControl(TqxBarItemControl* AControl) = 0;
  virtual void CreateWndHook() {}
  virtual void AfterWindowHandleCreated() {}
  virtual void BeforeDestroyHook() {}
  virtual void ViewStateChanged(TqxBarViewState) {}
  virtual void NCPaint(HDC) {}
  // The device context the frame is painted on, and its release.
  virtual bool NeedsNCPaintDC() { return true; }
  virtual HDC GetNCDC() { return GetWindowDC(GetHandle()); }
  virtual void ReleaseNCDC(HDC ADC) { ReleaseDC(GetHandle(), ADC); }
  virtual void GetBarHintText(String& AText) { AText = String(); }
  // The quick-customization popup closes here when the item selected meanwhile lies elsewhere.
  virtual void HidingTimerElapsed() {}
  virtual void UpdateCanvasFont();
  // After the window moved, was sized, shown or hidden: the shadow follows.
  virtual void WindowPosChanged(const WINDOWPOS& AWindowPos);
  // After every WM_MOUSEMOVE: a move the bar must not take with the cursor outside its window is
  // the mouse leaving it; otherwise the cursor position is remembered.
  virtual void MouseMoveHook(TShiftState AShift, int X, int Y);
  void SetViewState(TqxBarViewState AState);
  void TrackMouseOverLink(TqxBarItemLink* ALink, const TPoint& APoint, TShiftState AShift);

  TqxBarItemLink* FSelectedLink = nullptr;
  TqxBarItemLink* FPrevTrackedLink = nullptr;
  TqxBarItemControl* FClickedControl = nullptr;
  TqxBarCloseUpReason FCloseUpReason = bcrUnknown;
  TMessage FCurrentMessage{};
  TqxDockControl* FDockControl = nullptr;
  TqxBarDockingStyle FDockingStyle = dsNone;
  bool FDragDown = false;
  TPoint FDragPoint{};
  bool FIgnoreMouseClick = false;
  bool FIsActive = false;
  bool FIsDowned = false;
  int FLockCount = 0;
  TRect FOwnerBounds{};
  TWinControl* FOwnerControl = nullptr;
  TCustomqxBarControl* FPrevActiveBarControl = nullptr;
  TRect FItemsRect{};
  TPoint FLastMousePos{-1, -1};
  TqxBarMarkState FMarkState = msNone;
  TqxBarPainter* FPainter = nullptr;
  TqxBarStates FState;
  TqxBarViewState FViewState = bvsNormal;
  TRect FVisibleItemsRect{};

private:
  void HandleWmKeyDown(TMessage& AMessage);
  void HandleWmSetFocus(TMessage& AMessage);
  void HandleWindowLost();
  void SelectNextBar(bool AGoForward);
  void CreateSubObjects();
  void DestroySubObjects();
  void HidingTimerProc(TObject* ASender);
  void HandleCtlColor(TMessage& AMessage);

  TkxCanvas* FActiveCanvas = nullptr;
  TkxCanvas* FCanvas = nullptr;
  TCustomqxBarControl* FChildBar = nullptr;
  TqxBarItemLinks* FItemLinks = nullptr;
  TqxBarItemControl* FCustomizePopupControl = nullptr;
  TCustomqxBarControl* FParentBar = nullptr;
  TCustomqxBarControlViewInfo* FViewInfo = nullptr;
  TqxBarShadow* FShadow = nullptr;
  std::unique_ptr<TBitmap> FBackgroundTempBitmap;
  TInterfaceRef<IqxBarAccessibilityHelper> FIAccessibilityHelper;
  std::vector<TqxBarContainerLinkData*> FExpandedItemLinks;
  TkxTimer* FHidingTimer = nullptr;
};

// A container item expanded into a bar: the container, its link, the link's index at the time, and
// the entry links the container added.
class TqxBarContainerLinkData : public TObject {
  KX_CLASS(TqxBarContainerLinkData, TObject)
  TqxBarItem* FItem = nullptr;
  TqxBarItemLink* FItemLink = nullptr;
  int FItemIndex = -1;
  std::vector<TqxBarItemLink*> FExpandedItems;
};
using TCustomqxBarControlClass = TClassOf<TCustomqxBarControl>;

// Whether the menus of the chain of open bars show all their links: a new chain starts it at its
// first bar's customizing state, an expansion sets it for the rest of the chain.
extern bool qxBarShowFullMenus;

// The bar window that has the keyboard and the mouse while a menu or toolbar is in use; nil when
// none.
TCustomqxBarControl* qxBarGetActiveBarControl();
void qxBarSetActiveBarControl(TCustomqxBarControl* AValue);
// The bar windows alive in the process. The list is made on first use and freed when the bar unit
// ends; from then on it takes no entries.
using TqxBarControlList = std::vector<TCustomqxBarControl*>;
TqxBarControlList* qxBarLiveBarControls();
void qxBarAddLiveBarControl(TCustomqxBarControl* ABarControl);
void qxBarRemoveLiveBarControl(TCustomqxBarControl* ABarControl);
bool qxBarIsLiveBarControl(TCustomqxBarControl* ABarControl);
void qxBarFreeLiveBarControls();
