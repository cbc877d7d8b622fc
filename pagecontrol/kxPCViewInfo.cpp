// The control's view info: what it asks of the control and its properties, the tab at a point,
// and the interaction state painting depends on. The layout itself is in kxPCViewInfoLayout.cpp
// and kxPCViewInfoRows.cpp.

#include "pagecontrol/kxPCViewInfo.h"

#include <algorithm>

#include "foundation/kxGraphicsCanvas.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "platform/framework/Consts.h"
#include "platform/framework/TypInfo.h"

// Answers questions about a tab control's surroundings, geometry and hits, for the most part by
// asking the control interface, its properties or its painter anew at each call, so a changed
// property shows at once. Tabs are addressed by visible index, the position in the tabs view info,
// and turned into an index in the tab list only where the properties need one. The interaction
// setters compare with the current value, store the new one and repaint or scroll what changed.
// Application handlers can run inside some of these calls and change the tabs or free the control,
// so those paths look again before they go on.
KX_CLASS_INFO(TkxCustomTabControlViewInfo) {}

// --- the control's view info -------------------------------------------------------------------------

TkxCustomTabControlViewInfo::TkxCustomTabControlViewInfo(TObject* AOwner)
    : FIControl(dynamic_cast<IkxTabControl*>(AOwner)), FOwner(AOwner),
      FNavigatorButtonInfos(NewObject<TkxObjectList>()) {
  // A null owner ends here too, as the cast of null gives null. The destructor does not run for an
  // object whose constructor throws, so the list made in the initializers is freed by hand.
  if (!FIControl) {
    FNavigatorButtonInfos->Free();
    throw EInvalidCast(Consts::SInvalidClassTypecast);
  }
  // FIControl must be set by now, because GetProperties goes through it.
  TkxTabs* tabs = GetProperties()->GetTabs();
  // The tab list chooses the class, so a derived list can bring its own view infos. They are built
  // while this constructor still runs: FTabsViewInfo is null until Create returns, and virtual
  // calls on this object do not reach a derived class yet.
  FTabsViewInfo = tabs->GetTabsViewInfoClass().Create(tabs, this);
}

TkxCustomTabControlViewInfo::~TkxCustomTabControlViewInfo() {
  // Buttons in either list report their end to this object, which clears its button fields; both
  // lists are therefore freed here, while those fields still exist.
  FreeAndNil(FTabsViewInfo);
  FreeAndNil(FNavigatorButtonInfos);
}

TkxPCPainterClass TkxCustomTabControlViewInfo::GetPainterClass() {
  TkxPCPaintersFactory* factory = PaintersFactory();
  if (!factory) return nullptr;
  TkxPCStyleID style = GetProperties()->GetStyle();
  // The two tests follow each other on purpose: style 0 is looked up by look-and-feel, and if that
  // lookup answers -1 the next line takes the default. A style of -1 in the properties goes
  // straight to the default.
  if (style == 0) style = factory->GetStyleID(GetLookAndFeel());
  if (style == -1) style = factory->GetDefaultStyleID(GetLookAndFeel());
  return factory->GetPainterClass(style);
}

bool TkxCustomTabControlViewInfo::IsActiveTabAt(int X, int Y) {
  const int index = VisibleIndexOfTabAt(X, Y);
  // The two kinds of index part as soon as a hidden tab comes earlier: with tabs A, B (hidden) and
  // C, C has visible index 1 but index 2 in the list, so the hit is converted before the
  // comparison.
  return index != -1 && Tab(index)->GetIndex() == CurrentTabIndex();
}

int TkxCustomTabControlViewInfo::CurrentTabIndex() { return GetProperties()->GetTabIndex(); }

void TkxCustomTabControlViewInfo::SelectTabIndex(int AValue) { GetProperties()->SetTabIndex(AValue); }

TColor TkxCustomTabControlViewInfo::GetTabColor(int ATabVisibleIndex) {
  return FTabsViewInfo->GetViewInfo(ATabVisibleIndex)->GetColor();
}

void TkxCustomTabControlViewInfo::NotifyAfterPaintTab(TkxCanvas* ACanvas, TkxTab* ATab,
                                                      const TkxPCOutTabImageAndTextData& AData) {
  if (FOnAfterPaintTab) FOnAfterPaintTab(FOwner, ACanvas, ATab, AData);
}

TWinControl* TkxCustomTabControlViewInfo::GetPopupOwner() { return dynamic_cast<TWinControl*>(FOwner); }

// The two handlers may free the control, or the tab's page. A layout measuring in that font then
// ends silently, as nothing up its stack may go on; a paint goes on to its own check.
void TkxCustomTabControlViewInfo::PrepareTabCanvasFont(TkxTabViewInfo* ATabViewInfo, TkxCanvas* ACanvas) {
  // Made before any handler runs, since it remembers how many view infos there are now and
  // compares that count later.
  const detail::tab_painting_watch control(this);
  // This and the next answer come from the control, which can no longer be asked once a handler
  // has freed it.
  const bool painting = FIControl->IsPainting();
  const bool controls_canvas = ACanvas == GetCanvas();
  TCanvas* canvas = ACanvas->GetCanvas();
  canvas->Lock();
  try {
    TFont* font = canvas->GetFont();
    font->Assign(GetFont());
    const int index = ATabViewInfo->GetVisibleIndex();
    font->SetColor(GetPainter()->GetTabTextColor(index));
    // Tab and properties are fetched before the first handler, because the view info may be gone
    // when it returns.
    TkxTab* tab = ATabViewInfo->FTab;
    TkxCustomTabControlProperties* properties = GetProperties();
    properties->DoDrawTabEx(index, font);
    // A changed number of view infos is enough to skip the second handler, even if the control
    // lives: the tab held here may have been freed with its page.
    if (control.alive()) properties->DoPrepareTabCanvasFont(tab, ACanvas);
  } catch (...) {
    // The control's own canvas is not touched once the control is gone; a canvas from elsewhere is
    // unlocked in either case, so that the lock taken above does not stay behind.
    if (control.control_alive() || !controls_canvas) canvas->Unlock();
    throw;
  }
  if (control.control_alive() || !controls_canvas) canvas->Unlock();
  // Abort raises the silent exception, which unwinds a measuring layout whose objects no longer
  // exist. While painting, the call returns normally instead.
  if (!control.control_alive() && !painting) Abort();
}

TkxCustomTabControlProperties* TkxCustomTabControlViewInfo::GetProperties() const {
  return FIControl->GetProperties();
}
TkxPCCustomPainter* TkxCustomTabControlViewInfo::GetPainter() const { return FIControl->GetPainter(); }
TkxLookAndFeel* TkxCustomTabControlViewInfo::GetLookAndFeel() const { return FIControl->GetLookAndFeel(); }

bool TkxCustomTabControlViewInfo::ActuallyRotate() const {
  TkxPCCustomPainter* painter = GetPainter();
  // Without a painter the tabs count as not rotated, so the text direction can be asked before
  // there is one.
  return GetProperties()->GetRotate() && painter && painter->CanRotate();
}

bool TkxCustomTabControlViewInfo::CanDrawParentBackground() const {
  return FIControl->CanDrawParentBackground();
}
bool TkxCustomTabControlViewInfo::IsDesigning() const { return FIControl->IsDesigning(); }
bool TkxCustomTabControlViewInfo::IsEnabled() const { return FIControl->IsEnabled(); }
bool TkxCustomTabControlViewInfo::IsFocused() const { return FIControl->IsFocused(); }
bool TkxCustomTabControlViewInfo::ParentBackground() const { return FIControl->IsParentBackground(); }

bool TkxCustomTabControlViewInfo::IsNativePainting() const {
  TkxPCCustomPainter* painter = GetPainter();
  return painter && painter->CanPaintNatively();
}

bool TkxCustomTabControlViewInfo::IsTabsContainer() const { return GetProperties()->GetIsTabsContainer(); }
bool TkxCustomTabControlViewInfo::HasTabCloseButtons() const {
  return GetProperties()->GetCloseButtonMode() != cbmNone;
}
bool TkxCustomTabControlViewInfo::HasTabButtons() const {
  return HasTabCloseButtons() || GetProperties()->GetCustomButtons()->GetMode() != cbmNone;
}

void TkxCustomTabControlViewInfo::InvalidateRect(const TRect& R, bool AEraseBackground) {
  FIControl->InvalidateRect(R, AEraseBackground);
}

TRect TkxCustomTabControlViewInfo::GetBoundsRect() const { return FIControl->BoundsInParent(); }
// Only the size of the bounds in the parent is used: bounds of 10, 20, 210, 120 give 0, 0, 200,
// 100.
TRect TkxCustomTabControlViewInfo::GetClientRect() const { return {0, 0, GetWidth(), GetHeight()}; }
TRect TkxCustomTabControlViewInfo::GetControlBounds() const { return {0, 0, GetWidth(), GetHeight()}; }
TkxCanvas* TkxCustomTabControlViewInfo::GetCanvas() const { return FIControl->DrawingCanvas(); }

TColor TkxCustomTabControlViewInfo::GetColor() const {
  TColor color = FIControl->GetColor();
  return color == clNone ? clBtnFace : color;
}

TFont* TkxCustomTabControlViewInfo::GetFont() const { return FIControl->ControlFont(); }
bool TkxCustomTabControlViewInfo::GetHideTabs() const { return GetProperties()->GetHideTabs(); }
int TkxCustomTabControlViewInfo::GetImageBorder() const { return GetProperties()->GetImageBorder(); }
bool TkxCustomTabControlViewInfo::GetMultiLine() const { return GetProperties()->GetMultiLine(); }
TkxPCNavigatorPosition TkxCustomTabControlViewInfo::GetNavigatorPosition() const {
  return GetProperties()->GetNavigatorPosition();
}
bool TkxCustomTabControlViewInfo::GetRaggedRight() const { return GetProperties()->GetRaggedRight(); }
bool TkxCustomTabControlViewInfo::GetTabsScroll() const { return GetProperties()->GetTabsScroll(); }
int TkxCustomTabControlViewInfo::GetTabHeight() const { return GetProperties()->GetTabHeight(); }
int TkxCustomTabControlViewInfo::GetTabWidth() const { return GetProperties()->GetTabWidth(); }

int TkxCustomTabControlViewInfo::GetRotatedTabsMaxWidth() const {
  const int result = GetProperties()->GetRotatedTabsMaxWidth();
  // A limit of 50 with a painter minimum of 60 gives 60, while 0 stays 0. The painter is needed
  // only for a positive limit.
  return result <= 0 ? result : std::max(result, GetPainter()->GetMinTabNormalWidth(-1));
}
TkxPCOptions TkxCustomTabControlViewInfo::GetOptions() const { return GetProperties()->GetOptions(); }
bool TkxCustomTabControlViewInfo::GetShowFrame() const { return GetProperties()->GetShowFrame(); }
TkxTabSlants* TkxCustomTabControlViewInfo::GetTabSlants() const { return GetProperties()->GetTabSlants(); }
TkxTabPosition TkxCustomTabControlViewInfo::GetTabPosition() const {
  return GetProperties()->GetTabPosition();
}
TSize TkxCustomTabControlViewInfo::GetTabImageSize() const {
  return GetProperties()->GetImageList()->GetBaseImageSize();
}

bool TkxCustomTabControlViewInfo::IsVerticalText() const {
  const bool vertical = GetTabPosition() == tpLeft || GetTabPosition() == tpRight;
  // The inequality works as an exclusive or: text is vertical for left or right tabs that are not
  // rotated and for top or bottom tabs that are. Rotated left tabs have horizontal text.
  return vertical != ActuallyRotate();
}

TkxRotationAngle TkxCustomTabControlViewInfo::GetTextRotationAngle() const {
  if (!IsVerticalText()) return ra0;
  return GetOptions().Contains(pcoTopToBottomText) ? raMinus90 : raPlus90;
}

bool TkxCustomTabControlViewInfo::IsRightToLeftAlignment() const {
  const bool horizontal = GetTabPosition() == tpTop || GetTabPosition() == tpBottom;
  // Together with IsBottomToTopAlignment this decides whether a row is reversed. The two need
  // different tab positions, so at most one of them holds.
  return horizontal && ActuallyRotate() && GetOptions().Contains(pcoTopToBottomText);
}

bool TkxCustomTabControlViewInfo::IsBottomToTopAlignment() const {
  const bool vertical = GetTabPosition() == tpLeft || GetTabPosition() == tpRight;
  return vertical && !ActuallyRotate() && !GetOptions().Contains(pcoTopToBottomText);
}

TRect TkxCustomTabControlViewInfo::GetTabExtendedRect(const TkxTabViewInfo* ATabViewInfo) const {
  // Visible rows count from the top or left strip: with a part count of 2, rows 0 and 1 lie there
  // and row 2 lies in the bottom or right strip.
  return ATabViewInfo->FVisibleRow < FTopOrLeftPartRowCount ? FExtendedTopOrLeftTabsRect
                                                            : FExtendedBottomOrRightTabsRect;
}

void TkxCustomTabControlViewInfo::InitializeVisibleTabRange(int& AFirstIndex, int& ALastIndex) const {
  if (GetMultiLine()) {
    AFirstIndex = 0;
    // Without tabs this gives 0 to -1, which a loop from first to last skips just like the -1 to
    // -2 below.
    ALastIndex = FTabsViewInfo->ViewInfoCount() - 1;
  } else if (FFirstTabVisibleIndex == -1) {
    AFirstIndex = -1;
    ALastIndex = -2;
  } else {
    AFirstIndex = FFirstTabVisibleIndex;
    ALastIndex = FLastTabVisibleIndex;
  }
}

void TkxCustomTabControlViewInfo::InitializeLineBoundsArray(
    TkxPCLineIndexBoundsArray& ALineIndexBounds) const {
  // The row count is held at 0 or more before the cast, as a negative one would become a huge
  // size. A row that gets no tab keeps -1 for both ends.
  ALineIndexBounds.assign(static_cast<std::size_t>(std::max(FRowCount, 0)), TkxPCIndexInterval{-1, -1});
  int first, last;
  InitializeVisibleTabRange(first, last);
  for (int i = first; i <= last; ++i) {
    const int row = Tab(i)->FVisibleRow;
    if (row < 0 || row >= FRowCount) continue;
    TkxPCIndexInterval& bounds = ALineIndexBounds[static_cast<std::size_t>(row)];
    // Indexes rise through the loop, so the first tab met sets the left end and each later one
    // moves the right end. Tabs in rows 0, 0, 1, 1, 1 give the intervals 0 to 1 and 2 to 4.
    if (bounds.Left == -1) bounds.Left = i;
    bounds.Right = i;
  }
}

TRect TkxCustomTabControlViewInfo::PageClientRect() const { return GetPainter()->GetPageClientBounds(); }

TRect TkxCustomTabControlViewInfo::PageClientRectOffset() const {
  return kxPCRotateRectSides(GetPainter()->GetPageClientOffsets(), GetTabPosition());
}

TRect TkxCustomTabControlViewInfo::TabsAreaRect() const {
  TRect result = GetClientRect();
  TRect frame = GetPainter()->GetFrameRect();
  // Only the side facing the page moves. For a client area of 200 by 100 and a frame starting at
  // 24, top tabs get 0, 0, 200, 24.
  switch (GetTabPosition()) {
  case tpTop:
    result.Bottom = frame.Top;
    break;
  case tpBottom:
    result.Top = frame.Bottom;
    break;
  case tpLeft:
    result.Right = frame.Left;
    break;
  case tpRight:
    result.Left = frame.Right;
    break;
  }
  return result;
}

// --- between two layouts ---------------------------------------------------------------------------

int TkxCustomTabControlViewInfo::VisibleIndexOfTabAt(int X, int Y) {
  int first, last;
  InitializeVisibleTabRange(first, last);
  // The painter refines the hit only for points inside the visible rectangle. Where two tabs both
  // claim a point, the lower visible index wins.
  for (int i = first; i <= last; ++i)
    if (Tab(i)->GetVisibleRect().Contains({X, Y}) && GetPainter()->IsPointInTab(i, X, Y)) return i;
  return -1;
}

int TkxCustomTabControlViewInfo::IndexOfTabAt(int X, int Y) {
  const int index = VisibleIndexOfTabAt(X, Y);
  return index == -1 ? -1 : Tab(index)->GetIndex();
}

bool TkxCustomTabControlViewInfo::IsTabAccessible(int ATabVisibleIndex) const {
  // Comes first because the lookup below needs an index within the list.
  if (ATabVisibleIndex < 0 || ATabVisibleIndex >= FTabsViewInfo->ViewInfoCount()) return false;
  return FTabsViewInfo->GetViewInfo(ATabVisibleIndex)->ActuallyEnabled() ||
         GetProperties()->GetAllowDisabledTabAccess() || IsDesigning();
}

void TkxCustomTabControlViewInfo::NotifyButtonDestroying(TkxPCCustomButtonViewInfo* AButton) {
  // The controller is told first, then the fields are cleared directly. The setters would call
  // SetState on the button that is going away.
  NotifyElementDestroying(AButton);
  if (FHotTrackTabButton == AButton) FHotTrackTabButton = nullptr;
  if (FPressedTabButton == AButton) FPressedTabButton = nullptr;
  if (FHotTrackNavigatorButton == AButton) FHotTrackNavigatorButton = nullptr;
  if (FPressedNavigatorButton == AButton) FPressedNavigatorButton = nullptr;
}

int TkxCustomTabControlViewInfo::GetFocusedTabVisibleIndex() const {
  if (FFocusedTabVisibleIndex == -1 || GetProperties()->GetActivateFocusedTab()) return FMainTabVisibleIndex;
  return FFocusedTabVisibleIndex;
}

void TkxCustomTabControlViewInfo::SetFocusedTabVisibleIndex(int AValue) {
  // The comparison uses the effective focus, not the stored field: while no tab is focused, asking
  // for the main tab changes nothing and stores nothing.
  const int old = GetFocusedTabVisibleIndex();
  if (AValue == old) return;
  if (IsValidTabIndex(old)) RepaintTab(old, tcFocus);
  FFocusedTabVisibleIndex = AValue;
  if (!IsValidTabIndex(AValue)) return;
  // Equal rectangles mean that the tab shows whole and a repaint is enough; a clipped or
  // scrolled-out tab is brought into view instead.
  if (Tab(AValue)->GetFullRect() == Tab(AValue)->GetVisibleRect())
    RepaintTab(AValue, tcFocus);
  else
    EnsureTabVisible(AValue);
}

bool TkxCustomTabControlViewInfo::SetHotTrackTabVisibleIndex(int AValue) {
  if (AValue == FHotTrackTabVisibleIndex) return true;
  const int old = FHotTrackTabVisibleIndex;
  // Stored before the loop, because which buttons a tab shows can depend on its being the hot one:
  // the old tab may lose some and the new one gain some.
  FHotTrackTabVisibleIndex = AValue;
  for (int index : {old, AValue}) {
    if (!IsValidTabIndex(index)) continue;
    // Buttons are rebuilt before the parts are placed, as the parts include their rectangles.
    // After a false answer the view infos may be gone, so the loop stops without touching another
    // tab; the new index stays stored.
    if (!Tab(index)->RebuildButtons() || !Tab(index)->CalculateParts()) return false;
    RepaintTab(index, tcHotTrack);
  }
  return true;
}

void TkxCustomTabControlViewInfo::SetPressedTabVisibleIndex(int AValue) {
  if (AValue == FPressedTabVisibleIndex) return;
  const int old = FPressedTabVisibleIndex;
  // Both repaints follow the change, so the old tab is already unpressed and the new one pressed
  // when they are asked for.
  FPressedTabVisibleIndex = AValue;
  if (IsValidTabIndex(old)) RepaintTab(old, tcPressed);
  if (IsValidTabIndex(AValue)) RepaintTab(AValue, tcPressed);
}

void TkxCustomTabControlViewInfo::SetTrackingTabVisibleIndex(int AValue) {
  if (AValue == FTrackingTabVisibleIndex) return;
  if (IsValidTabIndex(FTrackingTabVisibleIndex)) RepaintTab(FTrackingTabVisibleIndex, tcTracking);
  FTrackingTabVisibleIndex = AValue;
  // An index outside the list, such as -1, ends tracking: the old tab has been repainted and there
  // is nothing to scroll to.
  if (!IsValidTabIndex(AValue)) return;
  if (Tab(AValue)->GetFullRect() == Tab(AValue)->GetVisibleRect())
    RepaintTab(AValue, tcTracking);
  else
    EnsureTabVisible(AValue);
}

namespace {

bool hot_track_enabled(TkxCustomTabControlViewInfo* AViewInfo) {
  return AViewInfo->GetProperties()->GetHotTrack() || AViewInfo->GetPainter()->IsHotTrackAllowed();
}

// The new hot button shows pressed while it is the pressed one.
template <class T>
void set_hot_button(TkxCustomTabControlViewInfo* AViewInfo, T*& AField, T* AValue, T* APressed) {
  if (AField == AValue) return;
  // The button left behind turns normal even if it is still the pressed one, so a press dragged
  // off a button no longer shows; coming back shows it pressed again through the test below.
  if (AField) AField->SetState(nbsNormal);
  AField = AValue;
  if (!AValue) return;
  if (AValue == APressed)
    AValue->SetState(nbsPressed);
  else
    AValue->SetState(hot_track_enabled(AViewInfo) ? nbsHotTrack : nbsNormal);
}

// The old pressed button shows hot again while the mouse is over it.
template <class T>
void set_pressed_button(TkxCustomTabControlViewInfo* AViewInfo, T*& AField, T* AValue, T* AHot) {
  if (AField == AValue) return;
  // Needs the old value of the field, so it comes before the assignment. Releasing over the button
  // gives the hot look if hot tracking is on, and releasing elsewhere the normal one.
  if (AField) AField->SetState(AField == AHot && hot_track_enabled(AViewInfo) ? nbsHotTrack : nbsNormal);
  AField = AValue;
  if (AValue) AValue->SetState(nbsPressed);
}

} // namespace

void TkxCustomTabControlViewInfo::SetHotTrackTabButton(TkxPCCustomTabButtonViewInfo* AValue) {
  set_hot_button(this, FHotTrackTabButton, AValue, FPressedTabButton);
}

void TkxCustomTabControlViewInfo::SetHotTrackNavigatorButton(TkxPCCustomHeaderButtonViewInfo* AValue) {
  set_hot_button(this, FHotTrackNavigatorButton, AValue, FPressedNavigatorButton);
}

void TkxCustomTabControlViewInfo::SetPressedTabButton(TkxPCCustomTabButtonViewInfo* AValue) {
  set_pressed_button(this, FPressedTabButton, AValue, FHotTrackTabButton);
}

void TkxCustomTabControlViewInfo::SetPressedNavigatorButton(TkxPCCustomHeaderButtonViewInfo* AValue) {
  set_pressed_button(this, FPressedNavigatorButton, AValue, FHotTrackNavigatorButton);
}

void TkxCustomTabControlViewInfo::CancelHotTrack() {
  // The answer can be ignored: buttons destroyed by the rebuild have already cleared their fields,
  // and the two calls below then find null and return.
  SetHotTrackTabVisibleIndex(-1);
  SetHotTrackTabButton(nullptr);
  SetHotTrackNavigatorButton(nullptr);
}

void TkxCustomTabControlViewInfo::RepaintTab(int ATabVisibleIndex, TkxPCTabChange AChange) {
  // Without a painter the request is dropped, so the setters above need no check of their own
  // before repainting.
  if (TkxPCCustomPainter* painter = GetPainter()) painter->RepaintTab(ATabVisibleIndex, AChange);
}
