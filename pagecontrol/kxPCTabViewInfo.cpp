// The view info of one shown tab: its rectangles and rows, the content, image, caption and button
// rectangles inside it, its state as painters see it; and the list of them, which follows the tabs.

#include <algorithm>
#include <utility>
#include <vector>

#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/Consts.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/wingdi_text.h"

// Works out where each shown tab and its parts lie. A TkxTabsViewInfo keeps a view info for every
// visible tab, with the new-tab button last, and rebuilds that list after the tabs change.
// CalculateTabParts splits each tab into content, buttons, image and caption, from the sizes and
// buttons made before it. States such as hot, pressed or main are not stored: the tab's place in
// the list is compared with an index in the control's view info. Measuring raises user events, so
// each such step compares FLayoutRequests before and after and gives up when it has moved.
KX_CLASS_INFO(TkxTabViewInfo) {}
KX_CLASS_INFO(TkxPCNewButtonViewInfo) {}
KX_CLASS_INFO(TkxTabsViewInfo) {}

TkxTabViewInfo::TkxTabViewInfo(TkxTab* ATab, TkxTabsViewInfo* ATabsViewInfo)
    : FButtonInfos(NewObject<TkxPCButtonViewInfos>(this)), FTab(ATab), FTabsViewInfo(ATabsViewInfo) {
  // The tab is not owned and may go before its view info; TabDestroying then clears FTab, so
  // BeforeDestruction does not unsubscribe from a dead tab.
  FTab->GetDestroyHandlers()->Add(TkxEventHandler(this, &TkxTabViewInfo::TabDestroying));
}

TkxTabViewInfo::~TkxTabViewInfo() { TObject::Free(FButtonInfos); }

void TkxTabViewInfo::BeforeDestruction() {
  if (FTab) FTab->GetDestroyHandlers()->Remove(TkxEventHandler(this, &TkxTabViewInfo::TabDestroying));
  FreeAndNil(FButtonInfos);
  FTabsViewInfo->FControlViewInfo->NotifyTabDestroying(this);
  inherited::BeforeDestruction();
}

// The tab goes first: whatever pointed at this view info lets go, and the list frees it.
void TkxTabViewInfo::TabDestroying(TObject*, const void*) {
  FTab = nullptr;
  // FreeAndRemove destroys this object, so the control's view info and the index are copied to
  // locals first; no member may be read after that call.
  TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  const int index = GetVisibleIndex();
  FTabsViewInfo->FViewInfos->FreeAndRemove(this);
  control->TabViewInfoRemoved(index, false);
}

TkxCustomTabControlViewInfo* TkxTabViewInfo::ControlViewInfo() { return FTabsViewInfo->FControlViewInfo; }

// --- what it answers -------------------------------------------------------------------------------

bool TkxTabViewInfo::CanMultiSelect() {
  return GetProperties()->GetMultiSelect() && GetPainter()->IsMultiSelectionAccepted();
}

void TkxTabViewInfo::SelectTab(bool AMultiSelect) {
  TkxCustomTabControlViewInfo* control = ControlViewInfo();
  // A plain selection makes this the current tab. With multi-selection, picking the main tab sets
  // the tab index to -1, and picking another one toggles its selected flag without moving the main
  // tab.
  if (!AMultiSelect || !CanMultiSelect())
    control->SetTabIndex(GetIndex());
  else if (IsMainTab())
    control->SetTabIndex(-1);
  else if (FTab)
    FTab->SetSelected(!FTab->GetSelected());
}

void TkxTabViewInfo::ActivateByKey() {
  // Goes through the controller with an empty shift state, so a key counts as a plain click
  // without Ctrl or Shift.
  if (TkxCustomTabControlController* controller = ControlViewInfo()->GetIControl()->GetController())
    controller->TabClick(GetVisibleIndex(), {});
}

void TkxTabViewInfo::TakeFocus() { ControlViewInfo()->SetFocusedTabVisibleIndex(GetVisibleIndex()); }

void TkxTabViewInfo::NotifyClick(TShiftState AShift) { GetProperties()->DoTabClick(GetVisibleIndex(), AShift); }

// The new-tab button sits in the list like a tab, but a click on it asks the properties for a new
// tab instead of reporting a tab click.
void TkxPCNewButtonViewInfo::NotifyClick(TShiftState) { GetProperties()->NewTabButtonClick(); }

bool TkxTabViewInfo::IsPressable() { return GetPainter()->IsTabPressable(); }

bool TkxTabViewInfo::ModeShowsButtons(TkxPCButtonMode AMode) const {
  // In cbmActiveAndHoverTabs the answer changes as the mouse moves from tab to tab, so buttons
  // come and go without any change to the tabs.
  switch (AMode) {
  case cbmEveryTab:
    return true;
  case cbmActiveTab:
    return IsActive();
  case cbmActiveAndHoverTabs:
    return IsActive() || IsHotTrack();
  default:
    return false;
  }
}

// The mode is read first: the button's OnCanShow may free this view info.
bool TkxTabViewInfo::HasButton(TkxPCButton* AButton) {
  const bool mode = ModeShowsButtons(GetProperties()->GetCustomButtons()->GetMode());
  return AButton->CanShow(GetIndex()) && mode;
}

bool TkxTabViewInfo::HasCloseButton() {
  // The close button follows a mode of its own, apart from the custom buttons' mode that HasButton
  // reads.
  return FTab && GetProperties()->IsTabCloseAllowed(FTab) &&
         ModeShowsButtons(GetProperties()->GetCloseButtonMode());
}

bool TkxTabViewInfo::IsVisibleForGoDialog() { return ControlViewInfo()->IsTabAccessible(GetVisibleIndex()); }

int TkxTabViewInfo::GetDefinedWidth() { return GetProperties()->GetTabWidth(); }

void TkxTabViewInfo::CorrectTabNormalWidth(int& AWidth) { GetPainter()->CorrectTabNormalWidth(AWidth); }

String TkxTabViewInfo::Hint() { return GetProperties()->GetTabHint(this); }

bool TkxTabViewInfo::PtInElement(const TPoint& P) {
  // The visible rectangle is the first, coarse test; the painter then decides by the shape it
  // gives the tab.
  return GetVisibleRect().Contains(P) && GetPainter()->IsPointInTab(GetVisibleIndex(), P.X, P.Y);
}

void TkxTabViewInfo::AssignHitTest(TkxCustomTabControlHitTest* AHitTest) {
  inherited::AssignHitTest(AHitTest);
  // The tab is recorded first, then its buttons get the chance to refine the hit. In a form
  // designer they are left out, so a click there counts for the tab as a whole.
  AHitTest->FHitTab = this;
  if (!ControlViewInfo()->IsDesigning()) FButtonInfos->GetHitTest(AHitTest);
}

bool TkxTabViewInfo::HandleAccelerator(WORD AKey) {
  if (!IsAccel(AKey, GetCaption()) || !ControlViewInfo()->IsTabAccessible(GetVisibleIndex())) return false;
  ActivateByKey();
  return true;
}

// FTab is null from TabDestroying until this object is gone. The getters then give neutral
// answers: an empty caption, clDefault, disabled and -1.
String TkxTabViewInfo::GetCaption() const { return FTab ? FTab->GetCaption() : String(); }
TColor TkxTabViewInfo::GetColor() const { return FTab ? FTab->GetColor() : clDefault; }
bool TkxTabViewInfo::GetEnabled() const { return FTab && FTab->GetEnabled(); }
TImageIndex TkxTabViewInfo::GetImageIndex() const { return FTab ? FTab->GetImageIndex() : -1; }
int TkxTabViewInfo::GetIndex() const { return FTab ? FTab->GetIndex() : -1; }
// The place among the shown tabs, unlike GetIndex, which is the tab's own index. With A shown, B
// hidden and C shown, C has the visible index 1 while its GetIndex is 2.
int TkxTabViewInfo::GetVisibleIndex() const { return FTabsViewInfo->IndexOf(this); }

TkxPCCustomPainter* TkxTabViewInfo::GetPainter() const {
  return FTabsViewInfo->FControlViewInfo->GetPainter();
}

TkxCustomTabControlProperties* TkxTabViewInfo::GetProperties() const {
  return FTabsViewInfo->FControlViewInfo->GetProperties();
}

bool TkxPCNewButtonViewInfo::IsFocusable() {
  // The new-tab button can take the focus only while focusing a tab does not activate it at once.
  return !GetProperties()->GetActivateFocusedTab() && ActuallyEnabled();
}

// The button has a width setting of its own, so the common tab width does not apply to it.
int TkxPCNewButtonViewInfo::GetDefinedWidth() { return static_cast<TkxPCNewButton*>(FTab)->GetWidth(); }

// --- rectangles --------------------------------------------------------------------------------------

TRect TkxTabViewInfo::GetNormalRect() const {
  const TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  const int height = FTabsViewInfo->FTabNormalHeight;
  // Works out the extent along the text first, then swaps the sides for vertical text. A tab 80
  // long and 20 high becomes 80 by 20, or 20 by 80 with vertical text. Rotated tabs fill the row
  // instead: with a row height of 100 and horizontal text the result is 100 by 20.
  const int along = control->ActuallyRotate() ? control->FRowHeight : FNormalWidth;
  TSize size = control->IsVerticalText() ? TSize{height, along} : TSize{along, height};
  return Bounds(FNormalPosition.X, FNormalPosition.Y, size.cx, size.cy);
}

TRect TkxTabViewInfo::GetFullRect() const {
  TRect r = GetNormalRect();
  return kxPCExtendRect(r, GetPainter()->GetTabFullRectOffsets(GetVisibleIndex()));
}

TRect TkxTabViewInfo::GetVisibleRect() const {
  // A tab scrolled out of the strip gets an empty rectangle, which contains no point, so
  // PtInElement refuses it without asking the painter.
  if (!ActuallyVisible()) return {};
  TRect r;
  IntersectRect(r, GetFullRect(), FTabsViewInfo->FControlViewInfo->GetTabExtendedRect(this));
  return r;
}

TkxTabPosition TkxTabViewInfo::GetPaintingPosition() const {
  const TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  const bool vertical = control->GetTabPosition() == tpLeft || control->GetTabPosition() == tpRight;
  // Rows may be split between two opposite sides. With FTopOrLeftPartRowCount at 2, rows 0 and 1
  // are painted as top or left tabs and row 2 as a bottom or right one.
  if (FVisibleRow < control->FTopOrLeftPartRowCount) return vertical ? tpLeft : tpTop;
  return vertical ? tpRight : tpBottom;
}

int TkxTabViewInfo::GetPaintingPositionIndex() const {
  // Gives each pair of painting side and text angle a number from 1 to 12; ra180 shares the first
  // column. Row and column are the numeric values of the enums, so their order must match this
  // table.
  static const int indexes[4][3] = {{1, 2, 3}, {10, 11, 12}, {6, 4, 5}, {9, 7, 8}};
  TkxRotationAngle angle = FTabsViewInfo->FControlViewInfo->GetTextRotationAngle();
  return indexes[GetPaintingPosition()][angle == ra180 ? 0 : angle];
}

TkxRotationAngle TkxTabViewInfo::GetRelativeTextRotationAngle() const {
  // Folds the twelve pairs into the text's angle relative to the side the tab is painted on. The
  // number 10, from row 1 and column 0 of the table, gives ra180, for example: text that is
  // upright on screen can still be upside down as seen from the tab.
  switch (GetPaintingPositionIndex()) {
  case 2:
  case 9:
  case 12:
    return raPlus90;
  case 3:
  case 6:
  case 11:
    return raMinus90;
  case 5:
  case 7:
  case 10:
    return ra180;
  default:
    return ra0;
  }
}

int TkxTabViewInfo::GetNormalLength() const {
  // The extent along the row of tabs. Rotated tabs are stacked by their height, so a tab of 100 by
  // 20 takes up just 20 there.
  return FTabsViewInfo->FControlViewInfo->ActuallyRotate() ? FTabsViewInfo->FTabNormalHeight : FNormalWidth;
}

TRect TkxTabViewInfo::GetControlRect(const TRect& ARect) const {
  const TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  // Without native painting the parts already lie in control coordinates. With it they were laid
  // out in an upright tab starting at (0, 0), and are turned and moved into place below.
  if (!control->IsNativePainting()) return ARect;
  TRect full = GetFullRect();
  // The main tab of a native painter reaches one pixel further onto the page.
  if (IsMainTab()) {
    TRect offsets = kxPCRotateRectSides({0, 0, 0, -1}, GetPaintingPosition());
    full = {full.Left + offsets.Left, full.Top + offsets.Top, full.Right - offsets.Right,
            full.Bottom - offsets.Bottom};
  }
  const int w = full.Width(), h = full.Height();
  TRect r = ARect;
  switch (control->GetTextRotationAngle()) {
  case raPlus90:
    // For a tab 20 wide and 80 high, the upright part (5, 2, 15, 18) becomes (2, 65, 18, 75): the
    // reading start moves to the lower end. The offset to the tab's corner is added afterwards.
    r = {ARect.Top, h - ARect.Right, ARect.Bottom, h - ARect.Left};
    break;
  case raMinus90:
    r = {w - ARect.Bottom, ARect.Left, w - ARect.Top, ARect.Right};
    break;
  default:
    break;
  }
  r.Offset(full.Left, full.Top);
  return r;
}

// A band at the row's start side; the whole tab when it is the last one and runs out of the row.
TRect TkxTabViewInfo::GetScrollZone() const {
  const TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  TRect r = GetNormalRect();
  if (GetVisibleIndex() == control->FLastTabVisibleIndex && !control->FIsLastTabFullyVisible) return r;
  const bool horizontal = control->GetTabPosition() == tpTop || control->GetTabPosition() == tpBottom;
  const bool reversed = control->IsRightToLeftAlignment() || control->IsBottomToTopAlignment();
  const int length = horizontal ? r.Width() : r.Height();
  // A quarter of the tab's length, but at least 4 pixels: 10 gives 4, 19 gives 4 and 80 gives 20.
  const int zone = length <= 19 ? 4 : length / 4;
  if (horizontal) {
    // Where the row starts at its right or bottom end, the band moves to that end of the tab.
    if (reversed)
      r.Left = r.Right - zone;
    else
      r.Right = r.Left + zone;
  } else if (reversed) {
    r.Top = r.Bottom - zone;
  } else {
    r.Bottom = r.Top + zone;
  }
  return r;
}

// --- state -------------------------------------------------------------------------------------------

bool TkxTabViewInfo::IsMainTab() const {
  return GetVisibleIndex() == FTabsViewInfo->FControlViewInfo->FMainTabVisibleIndex;
}
bool TkxTabViewInfo::IsHotTrack() const {
  return GetVisibleIndex() == FTabsViewInfo->FControlViewInfo->FHotTrackTabVisibleIndex;
}
bool TkxTabViewInfo::IsPressed() const {
  return GetVisibleIndex() == FTabsViewInfo->FControlViewInfo->FPressedTabVisibleIndex;
}
bool TkxTabViewInfo::IsFocused() const {
  return GetVisibleIndex() == FTabsViewInfo->FControlViewInfo->GetFocusedTabVisibleIndex();
}
bool TkxTabViewInfo::IsTracking() const {
  return GetVisibleIndex() == FTabsViewInfo->FControlViewInfo->FTrackingTabVisibleIndex;
}
bool TkxTabViewInfo::IsActive() const {
  // Compares the tab's own index with the selection in the properties, whereas IsMainTab compares
  // visible indexes inside the control's view info.
  return FTab && FTab->GetIndex() == FTabsViewInfo->FControlViewInfo->GetProperties()->GetTabIndex();
}
bool TkxTabViewInfo::IsHighlighted() const { return FTab && FTab->GetHighlighted(); }
bool TkxTabViewInfo::IsSelected() const { return FTab && FTab->GetSelected(); }
bool TkxTabViewInfo::ActuallyEnabled() const {
  return FTabsViewInfo->FControlViewInfo->IsEnabled() && GetEnabled();
}

bool TkxTabViewInfo::ActuallyVisible() const {
  // Tests the range of tabs that the strip shows at present; a tab whose Visible is set can still
  // be scrolled out of it.
  int first, last;
  FTabsViewInfo->FControlViewInfo->InitializeVisibleTabRange(first, last);
  int index = GetVisibleIndex();
  return index >= first && index <= last;
}

bool TkxTabViewInfo::UsesCompactButtons() const {
  TkxCustomTabControlProperties* properties = GetProperties();
  // True when either kind of button appears just on the active and the hot tab.
  // PlaceImageAndCaption then keeps the caption at the start of the tab.
  return properties->GetCloseButtonMode() == cbmActiveAndHoverTabs ||
         properties->GetCustomButtons()->GetMode() == cbmActiveAndHoverTabs;
}

// --- parts -------------------------------------------------------------------------------------------

// Measuring raises OnDrawTabEx and OnGetImageIndex, which may change the tabs and so free this view
// info outside a layout, or ask for another one inside it.
bool TkxTabViewInfo::CalculateNormalWidth() {
  TkxCustomTabControlViewInfo* control = ControlViewInfo();
  const detail::tab_control_watch watch(control->GetIControl());
  // After the painter's call this object may be gone, so the checks below use nothing but locals.
  const unsigned requests = control->FLayoutRequests;
  const int width = GetPainter()->CalculateTabNormalWidth(this);
  if (!watch.alive()) Abort();
  if (control->FLayoutRequests != requests) {
    // A layout that is running must start over, hence FRelayoutNeeded. Outside one the handler's
    // own request has already been dealt with or put off, and the caller just stops.
    if (control->FUpdating) control->FRelayoutNeeded = true;
    return false;
  }
  // The first access to a member after the events, made only when the counter shows that no new
  // layout was requested meanwhile.
  FNormalWidth = width;
  return true;
}

bool TkxTabViewInfo::RebuildButtons() {
  FButtonInfos->Clear();
  // The close button goes in first, and PlaceButtons starts at the outer edge, so it ends up as
  // the outermost button of the tab.
  if (HasCloseButton()) FButtonInfos->Add(NewObject<TkxPCTabCloseButtonViewInfo>(this));
  TkxCustomTabControlViewInfo* owner = ControlViewInfo();
  TkxPCButtons* buttons = GetProperties()->GetCustomButtons()->GetButtons();
  for (int i = 0; i < buttons->GetCount(); ++i) {
    TkxPCButton* button = buttons->GetItem(i);
    // Header buttons are not part of any tab, so they are skipped before their events are raised.
    if (!button->GetVisible() || button->GetPosition() == pcbpHeader) continue;
    const detail::tab_control_watch control(owner->GetIControl());
    const unsigned requests = owner->FLayoutRequests;
    const bool shows = HasButton(button);
    if (!control.alive()) Abort();
    // The handler may have changed the buttons or the tabs, in which case neither the button nor
    // this view info can be used any more. The caller then drops what was built so far.
    if (owner->FLayoutRequests != requests) {
      if (owner->FUpdating) owner->FRelayoutNeeded = true;
      return false;
    }
    if (shows) FButtonInfos->Add(NewObject<TkxPCTabButtonViewInfo>(this, button));
  }
  return true;
}

namespace {

// The three text directions a tab's content runs in; native painting lays out upright.
struct along_axis {
  TkxRotationAngle Angle;
  // The extent of R along the text.
  int Length(const TRect& R) const { return Angle == ra0 ? R.Width() : R.Height(); }
  // R narrowed along the text by AStart at its reading start and AEnd at its reading end.
  TRect Narrow(TRect R, int AStart, int AEnd) const {
    // At raPlus90 the text reads upwards, so its start is the bottom edge. Narrowing (0, 0, 20,
    // 80) by 5 at the start and 3 at the end gives (0, 3, 20, 75).
    switch (Angle) {
    case raPlus90:
      R.Bottom -= AStart;
      R.Top += AEnd;
      break;
    case raMinus90:
      R.Top += AStart;
      R.Bottom -= AEnd;
      break;
    default:
      R.Left += AStart;
      R.Right -= AEnd;
    }
    return R;
  }
  // R's along extent replaced by ALength from APos, reading forwards.
  TRect Span(TRect R, int APos, int ALength) const {
    // APos is where reading starts, not the smaller coordinate: at raPlus90 a position of 75 and a
    // length of 30 cover 45 to 75 vertically.
    switch (Angle) {
    case raPlus90:
      R.Bottom = APos;
      R.Top = APos - ALength;
      break;
    case raMinus90:
      R.Top = APos;
      R.Bottom = APos + ALength;
      break;
    default:
      R.Left = APos;
      R.Right = APos + ALength;
    }
    return R;
  }
  // Where reading starts in R, and which way it goes.
  int Start(const TRect& R) const {
    return Angle == raPlus90 ? R.Bottom : Angle == raMinus90 ? R.Top : R.Left;
  }
  int End(const TRect& R) const {
    return Angle == raPlus90 ? R.Top : Angle == raMinus90 ? R.Bottom : R.Right;
  }
  // The sign of one step in the reading direction. Positions along the text are written as start +
  // Forward() * distance, so one formula serves all three directions.
  int Forward() const { return Angle == raPlus90 ? -1 : 1; }
};

} // namespace

// Content, then buttons, image and caption centred across it, then each placed along the text.
bool TkxTabViewInfo::CalculateParts() {
  TkxCustomTabControlViewInfo* control = ControlViewInfo();
  // With the tabs hidden there is nothing to place, yet the answer is true, since false would stop
  // the loop over the tabs.
  if (!control->IsTabsVisible()) return true;
  // Cleared first, so a part that is not placed below ends up empty and does not keep the
  // rectangle of the last layout.
  FImageRect = {};
  FTextRect = {};
  FIsTextTooLong = false;
  TkxCanvas* canvas = control->GetCanvas();
  // OnDrawTabEx may change the tabs: outside a layout the one that follows has already replaced
  // this view info, inside one it runs again.
  {
    const detail::tab_control_watch watch(control->GetIControl());
    const unsigned requests = control->FLayoutRequests;
    control->PrepareTabCanvasFont(this, canvas);
    if (!watch.alive()) Abort();
    if (control->FLayoutRequests != requests) {
      if (control->FUpdating) control->FRelayoutNeeded = true;
      return false;
    }
  }
  TkxPCCustomPainter* painter = GetPainter();
  const int index = GetVisibleIndex();
  const bool native = control->IsNativePainting();
  // Native painting always lays out left to right in a tab moved to (0, 0), with width and height
  // swapped for vertical text; GetControlRect turns the parts back.
  const along_axis axis{native ? ra0 : control->GetTextRotationAngle()};
  TRect base = GetFullRect();
  if (native)
    base = control->IsVerticalText() ? TRect(0, 0, base.Height(), base.Width())
                                     : TRect(0, 0, base.Width(), base.Height());

  // OnGetImageIndex may free the control: the layout then ends silently. A tab it hides or shows
  // leaves this one to the layout that follows.
  const detail::tab_control_watch watch(control->GetIControl());
  const unsigned requests = control->FLayoutRequests;
  const bool imageShown = HasImage();
  if (!watch.alive()) Abort();
  if (control->FLayoutRequests != requests) {
    if (control->FUpdating) control->FRelayoutNeeded = true;
    return false;
  }
  // Kept in a field, so that the steps below and PlaceImageAndCaption use the same answer without
  // raising the event again.
  FImageShown = imageShown;
  // Rotated tabs keep the image space even without an image of their own as soon as an image list
  // is assigned, so the captions of neighbouring tabs line up.
  const bool imageSpace =
      FImageShown || (GetProperties()->GetImageList()->IsImagesAssigned() && control->ActuallyRotate());
  const TSize image = control->GetTabImageSize();
  const TPoint offsets = painter->GetTabContentOffsets(index);
  // What is left for the caption. A length of 100 less offsets of 6 and 6 gives 88; an image of 16
  // with a border of 1 and a distance of 4 leaves 66, and a button area of 16 leaves 50. A caption
  // 60 wide is then too long.
  int rest = axis.Length(base) - offsets.X - offsets.Y;
  if (imageSpace) rest -= image.cx + 2 * control->GetImageBorder() + painter->GetImageTextDistance(index);
  if (HasButtons()) rest -= painter->CalculateTabButtonsAreaWidth(index);
  FIsTextTooLong = rest < canvas->TextWidth(GetCaption());

  // A caption that does not fit gets the painter's tighter offsets, which win back some room
  // before it is shortened.
  const TPoint content = FIsTextTooLong ? painter->GetCompactTabContentOffsets(index) : offsets;
  FContentRect = axis.Narrow(base, content.X, content.Y);
  TRect area = FContentRect;
  if (HasButtons()) {
    const TRect across =
        CenterAcross(FContentRect, control->FTabButtonHeight, painter->GetTabButtonsOffsets(index));
    // This sets the extent across the text; PlaceButtons afterwards changes just the two sides
    // along it.
    for (int i = 0; i < GetButtonsCount(); ++i) FButtonInfos->GetItem(i)->FBounds = across;
    PlaceButtons();
    const int buttons = painter->CalculateTabButtonsAreaWidth(index);
    // The button area is taken off the end where the buttons stand, so image and caption cannot
    // run under them.
    area = IsButtonsPlacedFirst() ? axis.Narrow(area, buttons, 0) : axis.Narrow(area, 0, buttons);
  }
  if (FImageShown) FImageRect = CenterAcross(FContentRect, image.cy, painter->GetTabImageOffsets(index));
  // The height is measured on a fixed text with a capital and a descender, so captions sit on the
  // same line whatever letters they contain.
  if (HasCaption())
    FTextRect = CenterAcross(FContentRect, canvas->TextHeight(u"Zg"), painter->GetTabTextOffsets(index));
  if (HasCaption())
    PlaceImageAndCaption(area);
  else if (FImageShown)
    PlaceImage(area);
  return true;
}

TRect TkxTabViewInfo::CenterAcross(const TRect& ARect, int ASize, TRect AOffsets) const {
  TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  // AOffsets is a copy, so the painter can correct it for this tab without touching the caller's
  // values.
  GetPainter()->CorrectTabContentVerticalOffsets(GetVisibleIndex(), AOffsets);
  const bool native = control->IsNativePainting();
  TRect r = ARect;
  switch (native ? ra0 : control->GetTextRotationAngle()) {
  case raPlus90:
    r.Left += AOffsets.Top;
    r.Right -= AOffsets.Bottom;
    // At raPlus90 the top of the text faces left, so the space is halved from the left edge: a
    // width of 20 and a size of 13 give 3 to 16.
    r.Left += (r.Right - r.Left - ASize) / 2;
    r.Right = r.Left + ASize;
    break;
  case raMinus90:
    r.Left += AOffsets.Bottom;
    r.Right -= AOffsets.Top;
    // At raMinus90 the top of the text faces right, so the halving starts there. With a width of
    // 20 and a size of 13 the part covers 4 to 17: 3 pixels stay free above the text and 4 below
    // it, as in the upright case.
    r.Right -= (r.Right - r.Left - ASize) / 2;
    r.Left = r.Right - ASize;
    break;
  default:
    r.Top += AOffsets.Top;
    r.Bottom -= AOffsets.Bottom;
    r.Top += (r.Bottom - r.Top - ASize) / 2;
    r.Bottom = r.Top + ASize;
    if (native && IsMainTab() && GetRelativeTextRotationAngle() == ra180) r.Offset(0, 1);
  }
  return r;
}

// From the content's end in reading order (its start when the buttons come first), inwards.
void TkxTabViewInfo::PlaceButtons() {
  TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  TkxPCCustomPainter* painter = GetPainter();
  const along_axis axis{control->IsNativePainting() ? ra0 : control->GetTextRotationAngle()};
  const bool first = IsButtonsPlacedFirst();
  const int inwards = first ? axis.Forward() : -axis.Forward();
  // Upright, with the content ending at 100, an offset of 2, a distance of 1 and buttons 14 wide,
  // the first button covers 84 to 98 and the second 69 to 83.
  int edge = (first ? axis.Start(FContentRect) : axis.End(FContentRect)) +
             inwards * painter->GetTabButtonsOffsets(GetVisibleIndex()).Right;
  for (int i = 0; i < GetButtonsCount(); ++i) {
    TkxPCCustomTabButtonViewInfo* button = FButtonInfos->GetItem(i);
    if (i > 0) edge += inwards * painter->GetTabButtonsDistance();
    const int inner = edge + inwards * button->GetWidth();
    TRect& r = button->FBounds;
    if (axis.Angle == ra0) {
      // Going inwards may mean falling coordinates, so the two edges are sorted to keep Left below
      // Right, and Top below Bottom in the other branch.
      r.Left = std::min(edge, inner);
      r.Right = std::max(edge, inner);
    } else {
      r.Top = std::min(edge, inner);
      r.Bottom = std::max(edge, inner);
    }
    edge = inner;
  }
}

void TkxTabViewInfo::PlaceImage(const TRect& AArea) {
  TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  TkxPCCustomPainter* painter = GetPainter();
  const along_axis axis{control->IsNativePainting() ? ra0 : control->GetTextRotationAngle()};
  const TPoint offsets = painter->GetTabImageOnlyOffsets(GetVisibleIndex());
  const TRect area = axis.Narrow(AArea, offsets.X, offsets.Y);
  const int width = control->GetTabImageSize().cx;
  const int free = (axis.Length(area) - width) / 2;
  // Here the free space is counted from the top and not from the reading start at the bottom. It
  // matters when the space is odd: with a length of 41 and an image of 16 the gaps are 12 above
  // and 13 below instead of the reverse.
  if (axis.Angle == raPlus90 && painter->IsTabPressable())
    FImageRect = along_axis{raMinus90}.Span(FImageRect, area.Top + free, width);
  else
    FImageRect = axis.Span(FImageRect, axis.Start(area) + axis.Forward() * free, width);
}

void TkxTabViewInfo::PlaceImageAndCaption(const TRect& AArea) {
  TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  TkxPCCustomPainter* painter = GetPainter();
  const along_axis axis{control->IsNativePainting() ? ra0 : control->GetTextRotationAngle()};
  const int index = GetVisibleIndex();
  const int length = axis.Length(AArea);
  const bool imagesRotated = control->ActuallyRotate();
  const bool imageSpace =
      FImageShown || (GetProperties()->GetImageList()->IsImagesAssigned() && imagesRotated);
  const int border = control->GetImageBorder();
  const int imageWidth = control->GetTabImageSize().cx;
  const int gap = imageSpace ? painter->GetImageTextDistance(index) : 0;
  const int image = imageSpace ? imageWidth + 2 * border : 0;
  const int lead = gap + image;
  const int textWidth = FitCaption(length - image - gap);
  // Neither image space nor a caption is left, so both rectangles are emptied and nothing is
  // drawn.
  if (lead + textWidth <= 0) {
    FImageRect = {};
    FTextRect = {};
    return;
  }
  int start = axis.Start(AArea);
  // Image and caption are shifted together. With a length of 100, an image of 16, a border of 1, a
  // gap of 4 and a caption of 40, centring starts at 19: the image covers 20 to 36 and the caption
  // 41 to 81.
  if (!FIsTextTooLong && !UsesCompactButtons() && !imagesRotated)
    start += axis.Forward() * CaptionAlignmentOffset(length, lead + textWidth);
  if (FImageShown) FImageRect = axis.Span(FImageRect, start + axis.Forward() * border, imageWidth);
  // On rotated tabs the image stays at the start and the caption alone is aligned in the remaining
  // length, so the images form a column.
  int text = start + axis.Forward() * lead;
  if (imagesRotated && !FIsTextTooLong)
    text += axis.Forward() * CaptionAlignmentOffset(length - lead, textWidth);
  FTextRect = axis.Span(FTextRect, text, textWidth);
}

// As drawn: one line, shortened with an ellipsis at its end; nothing when not even the ellipsis
// fits or nothing shows before it.
int TkxTabViewInfo::FitCaption(int AWidth) {
  const String caption = GetCaption();
  std::vector<char16_t> buffer(caption.begin(), caption.end());
  // DT_MODIFYSTRING writes the shortened text back into the buffer and may add up to four
  // characters; the fifth leaves room for the terminating zero.
  buffer.resize(caption.size() + 5, 0);
  RECT r{0, 0, AWidth, 0};
  // DT_CALCRECT makes this a measurement: nothing is drawn, and the width comes back in r.
  DrawTextW(ControlViewInfo()->GetCanvas()->GetHandle(), buffer.data(), static_cast<int>(caption.size()), &r,
            DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
  const int width = r.right - r.left;
  // The text "&..." is a caption cut down to its accelerator mark, which is not drawn, so nothing
  // would show before the dots.
  if (width > AWidth || String(buffer.data()) == u"&...") return 0;
  return width;
}

int TkxTabViewInfo::CaptionAlignmentOffset(int AAvailable, int AUsed) {
  TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  const TAlignment alignment = GetProperties()->GetTabCaptionAlignment();
  if (alignment == taCenter) return (AAvailable - AUsed) / 2;
  // Rotated tabs without a fixed width line their captions up in a column as wide as the widest.
  if (control->ActuallyRotate() && GetDefinedWidth() <= 0 && control->GetRotatedTabsMaxWidth() <= 0) {
    // With 100 available, a widest caption of 60 and this one at 40, the column runs from 20 to
    // 80. Left alignment gives 20, and right alignment gives 60 + 20 - 40 = 40, which ends at 80.
    const int column = control->FMaxTabCaptionWidth;
    return alignment == taLeftJustify ? (AAvailable - column) / 2
                                      : column + (AAvailable - column) / 2 - AUsed;
  }
  return alignment == taRightJustify ? AAvailable - AUsed : 0;
}

// --- the list ----------------------------------------------------------------------------------------

TkxTabsViewInfo::TkxTabsViewInfo(TkxTabs* ATabs, TkxCustomTabControlViewInfo* AControlViewInfo)
    : FControlViewInfo(AControlViewInfo), FTabs(ATabs), FViewInfos(NewObject<TkxObjectList>()) {
  // Built before the handlers are added; later changes to the tabs arrive through TabsChanged.
  BuildViewInfos();
  FTabs->GetChangedHandlers()->Add(TkxEventHandler(this, &TkxTabsViewInfo::TabsChanged));
  FTabs->GetDestroyHandlers()->Add(TkxEventHandler(this, &TkxTabsViewInfo::TabsDestroying));
}

TkxTabsViewInfo::~TkxTabsViewInfo() {
  // FTabs is null once TabsDestroying has run, and there is nothing to unsubscribe from then.
  if (FTabs) {
    FTabs->GetChangedHandlers()->Remove(TkxEventHandler(this, &TkxTabsViewInfo::TabsChanged));
    FTabs->GetDestroyHandlers()->Remove(TkxEventHandler(this, &TkxTabsViewInfo::TabsDestroying));
  }
  // View infos reach back through this object while they are destroyed, so they go before the list
  // that holds them.
  ClearViewInfos();
  FViewInfos->Free();
}

void TkxTabsViewInfo::TabsDestroying(TObject*, const void*) {
  // The tabs free their view infos' tabs next; the view infos must not outlive them.
  ClearViewInfos();
  FTabs = nullptr;
}

// A hidden tab loses its view info at once, unless the painter is walking them: then at the layout
// that follows the painting. The selected one hands the selection on after the next layout where
// the properties select shown tabs only.
void TkxTabsViewInfo::TabsChanged(TObject*, const void* AArgs) {
  const auto* args = static_cast<const TkxTabChangedEventArgs*>(AArgs);
  const bool layout = args->Change == tcLayout || args->Change == tcVisible;
  // Just a mark: RebuildViewInfosIfNeeded replaces the list later, so several changes in a row
  // cost one rebuild.
  if (layout) FNeedRecreateViewInfos = true;
  TkxCustomTabControlProperties* properties = FControlViewInfo->GetProperties();
  if (args->Change == tcVisible && args->Tab) {
    if (TkxTabViewInfo* viewInfo = FindViewInfo(args->Tab)) {
      if (properties->SelectsVisibleTabsOnly() && viewInfo->IsMainTab()) FNeedCheckTabIndex = true;
      if (!FControlViewInfo->GetIControl()->IsPainting()) {
        // The index has to be read before the view info is freed, because TabViewInfoRemoved needs
        // the place the tab had.
        const int index = viewInfo->GetVisibleIndex();
        // Raised by hand because a view info is freed right here. A measuring step that is under
        // way has to notice it even if locked updates make this method return before
        // RequestLayout.
        ++FControlViewInfo->FLayoutRequests;
        FViewInfos->FreeAndRemove(viewInfo);
        FControlViewInfo->TabViewInfoRemoved(index, true);
      }
    }
  }
  // While updates are locked no layout is requested; FNeedRecreateViewInfos stays set for the one
  // that comes later.
  if (properties->UpdatesLocked()) return;
  if (layout) {
    FControlViewInfo->GetIControl()->RequestLayout();
  } else if (args->Tab) {
    // Other changes leave the sizes alone, so one tab is repainted, and a hidden tab, which has no
    // view info, needs nothing.
    if (TkxTabViewInfo* viewInfo = FindViewInfo(args->Tab))
      RepaintTab(viewInfo->GetVisibleIndex(), args->Change);
  }
}

void TkxTabsViewInfo::BuildViewInfos() {
  if (!FTabs) return;
  for (int i = 0; i < FTabs->GetCount(); ++i) {
    TkxTab* tab = FTabs->GetTabs(i);
    if (tab->GetVisible()) FViewInfos->Add(tab->GetViewInfoClass().Create(tab, this));
  }
  TkxPCNewButton* newButton = FTabs->GetNewButton();
  // Added last, so the visible indexes of the real tabs do not depend on it. In a form designer
  // the button is left out.
  if (!FControlViewInfo->IsDesigning() && newButton->GetVisible())
    FViewInfos->Add(newButton->GetViewInfoClass().Create(newButton, this));
}

void TkxTabsViewInfo::ClearViewInfos() { FViewInfos->Clear(); }

int TkxTabsViewInfo::GetTabDefaultHeight() { return FControlViewInfo->GetProperties()->GetTabHeight(); }

TkxTabViewInfo* TkxTabsViewInfo::GetViewInfo(int AIndex) const {
  auto* result = dynamic_cast<TkxTabViewInfo*>(FViewInfos->GetItem(AIndex));
  // An entry of another class raises here instead of handing back a null that callers such as
  // FindViewInfo use unchecked.
  if (!result) throw EInvalidCast(Consts::SInvalidClassTypecast);
  return result;
}

TkxTabViewInfo* TkxTabsViewInfo::FindViewInfo(const TkxTab* ATab) const {
  for (int i = 0; i < ViewInfoCount(); ++i)
    if (GetViewInfo(i)->FTab == ATab) return GetViewInfo(i);
  // Null is an ordinary answer: a hidden tab has no view info.
  return nullptr;
}

int TkxTabsViewInfo::LastRealTabVisibleIndex() const {
  // Walks back over entries whose index is negative. The answer is also 0 for an empty list, so it
  // does not prove that a real tab exists.
  for (int i = ViewInfoCount() - 1; i >= 1; --i)
    if (GetViewInfo(i)->GetIndex() >= 0) return i;
  return 0;
}

bool TkxTabsViewInfo::CalculateNormalSizes() {
  FTabNormalHeight = FControlViewInfo->GetPainter()->CalculateTabNormalHeight();
  // Stops at the first tab that reports a new layout request, since the remaining view infos may
  // already have been replaced. The false tells the caller not to use the sizes.
  for (int i = 0; i < ViewInfoCount(); ++i)
    if (!GetViewInfo(i)->CalculateNormalWidth()) return false;
  return true;
}

void TkxTabsViewInfo::CalculateTabParts() {
  // Ends at the first tab whose events brought on another layout; that layout places the parts of
  // all the tabs again.
  for (int i = 0; i < ViewInfoCount(); ++i)
    if (!GetViewInfo(i)->CalculateParts()) return;
}

bool TkxTabsViewInfo::RebuildTabButtons() {
  for (int i = 0; i < ViewInfoCount(); ++i) {
    if (GetViewInfo(i)->RebuildButtons()) continue;
    // Buttons already made may name a button the handler deleted.
    for (int j = 0; j < ViewInfoCount(); ++j) GetViewInfo(j)->FButtonInfos->Clear();
    return false;
  }
  return true;
}

void TkxTabsViewInfo::RebuildViewInfosIfNeeded() {
  // While updates are locked the old list stays in use and just the mark is set, so the rebuild
  // happens at a later layout.
  if (FControlViewInfo->GetProperties()->UpdatesLocked()) {
    FNeedRecreateViewInfos = true;
    return;
  }
  if (!FNeedRecreateViewInfos) return;
  ClearViewInfos();
  BuildViewInfos();
  FNeedRecreateViewInfos = false;
}

// The change's handlers may free the control: the layout then ends silently.
void TkxTabsViewInfo::CheckTabIndex() {
  const int main = FControlViewInfo->FMainTabVisibleIndex;
  // The exchange comes first in the condition, so the request is used up even when there is no
  // main tab to select.
  if (!std::exchange(FNeedCheckTabIndex, false) || main == -1) return;
  const detail::tab_control_watch control(FControlViewInfo->GetIControl());
  // The tab that was hidden cannot stay selected, so the one that the layout has made the main tab
  // takes its place.
  FControlViewInfo->SetTabIndex(GetViewInfo(main)->GetIndex());
  if (!control.alive()) Abort();
}

bool TkxTabsViewInfo::DetectHit(TkxCustomTabControlHitTest* AHitTest) {
  for (int i = 0; i < ViewInfoCount(); ++i)
    if (GetViewInfo(i)->DetectHit(AHitTest)) return true;
  return false;
}

bool TkxTabsViewInfo::HandleAccelerator(WORD AKey) {
  // The first match in list order wins, so of two accessible tabs with the same accelerator the
  // later one is not reached.
  for (int i = 0; i < ViewInfoCount(); ++i)
    if (GetViewInfo(i)->HandleAccelerator(AKey)) return true;
  return false;
}

void TkxTabsViewInfo::RepaintTab(int ATabVisibleIndex, TkxPCTabChange AChange) {
  FControlViewInfo->RepaintTab(ATabVisibleIndex, AChange);
}
