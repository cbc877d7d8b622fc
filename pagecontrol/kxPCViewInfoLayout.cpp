// The layout of a tab control: the steps of a calculation, the navigator and header buttons, a
// single row that scrolls or squeezes its tabs, the positions along and across the rows, and
// scrolling a tab into view. Several rows are distributed in kxPCViewInfoRows.cpp.

#include <algorithm>
#include <cstdint>

#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/CtlMessages.h"

namespace {

// A missing list and an empty one count alike, so in both cases the painter's own button size
// stands.
bool holds_images(TkxPCImageList* AImages) {
  TCustomImageList* images = AImages->GetBaseImages();
  return images && images->GetCount() > 0;
}

// The height a button needs for its image with the painter's margins.
int image_button_height(TkxPCImageList* AImages, const TRect& AContentOffsets) {
  return AContentOffsets.Top + AImages->GetBaseImageSize().cy + AContentOffsets.Bottom;
}

// The near and far sides of a rectangle across the rows, and its start and end along them.
int& near_side(TRect& R, bool AHorizontal) { return AHorizontal ? R.Top : R.Left; }
// The overloads for a plain reference return the side itself, so the layout can assign through
// them; those for a const rectangle return a copy of the value.
int& far_side(TRect& R, bool AHorizontal) { return AHorizontal ? R.Bottom : R.Right; }
int near_side(const TRect& R, bool AHorizontal) { return AHorizontal ? R.Top : R.Left; }
int far_side(const TRect& R, bool AHorizontal) { return AHorizontal ? R.Bottom : R.Right; }
int along_start(const TRect& R, bool AHorizontal) { return AHorizontal ? R.Left : R.Top; }

} // namespace

// --- a calculation -----------------------------------------------------------------------------------

void TkxCustomTabControlViewInfo::Calculate() {
  // A call made while a layout runs returns at once. The running one goes round again only when
  // FRelayoutNeeded has been set.
  if (FUpdating) return;
  // An exception may come from a handler that destroyed the control, and FUpdating may be gone
  // with it; the catch block asks the watch before it writes the flag.
  const detail::tab_control_watch control(FIControl);
  FUpdating = true;
  try {
    // A handler asked during the layout that changes the tabs again and again gets a layout whose
    // tabs show no buttons.
    for (FLayoutPass = 1;; ++FLayoutPass) {
      // Cleared before the pass, so that a request made at any point in it, the hot-track update
      // included, is still seen at the end.
      FRelayoutNeeded = false;
      DoCalculate();
      TkxCustomTabControlProperties* properties = GetProperties();
      properties->GetImageList()->SetImageRotationAngle(IsNativePainting() ? ra0 : GetTextRotationAngle());
      TkxRotationAngle header = ra0;
      // Header buttons on vertical rows turn by a quarter, in the direction the text option gives;
      // on horizontal rows their images stay upright.
      if (!IsHorizontal()) header = GetOptions().Contains(pcoTopToBottomText) ? raMinus90 : raPlus90;
      properties->GetCustomButtons()->GetHeaderImageList()->SetImageRotationAngle(header);
      // What lies under the cursor may have moved with the layout.
      SyncHotTrack(KeyboardStateToShiftState());
      // The pass limit ends the loop even if another layout is wanted, so a handler that asks for
      // one each time can't keep it running forever.
      if (!FRelayoutNeeded || FLayoutPass == kLastLayoutPass) break;
    }
  } catch (...) {
    if (control.alive()) FUpdating = false;
    throw;
  }
  FUpdating = false;
}

// One pass: the view infos and indexes are brought up to date, then the tabs are measured, placed
// in rows and, if needed, scrolled. Each step uses results of those before it, so their order
// matters.
void TkxCustomTabControlViewInfo::DoCalculate() {
  TkxPCCustomPainter* painter = GetPainter();
  if (!painter) return;
  TkxCustomTabControlProperties* properties = GetProperties();
  // The larger of the painter's button and the image with its margins decides: a 14 pixel button
  // and a 16 pixel image with margins of 2 above and below give 20.
  FTabButtonHeight = HasTabButtons() ? painter->GetTabButtonSize().cy : 0;
  TkxPCImageList* tabImages = properties->GetCustomButtons()->GetTabImageList();
  if (holds_images(tabImages))
    FTabButtonHeight =
        std::max(FTabButtonHeight, image_button_height(tabImages, painter->GetTabButtonContentOffsets()));
  FTabsViewInfo->RebuildViewInfosIfNeeded();

  // Compared again after the rows are placed, to tell a changed selection from a main tab that
  // only moved.
  const int tabIndex = properties->GetTabIndex();
  FExtendedTopOrLeftTabsRect = {};
  FExtendedBottomOrRightTabsRect = {};
  FRowCount = 0;
  FTopOrLeftPartRowCount = 0;
  ValidateIndexes();
  const int mainTab = FMainTabVisibleIndex;
  if (FTabsViewInfo->ViewInfoCount() == 0) {
    // Without tabs there is nothing to place, but the rebuild still makes the painter calculate
    // the tabs' position.
    FNavigatorButtons = properties->WantedNavigatorButtons(true);
    RebuildNavigatorButtonInfos(false);
    FTabsViewInfo->CheckTabIndex();
    return;
  }
  painter->PrepareLayout();
  UpdateMainTab();
  // A false result here or from the measuring ends the pass early. The last pass goes on
  // regardless, so that the tabs are placed in the end.
  if (!FTabsViewInfo->RebuildTabButtons() && FLayoutPass < kLastLayoutPass) return;
  if (!FTabsViewInfo->CalculateNormalSizes() && FLayoutPass < kLastLayoutPass) return;
  if (GetMultiLine())
    CalculateMultiLineLayout();
  else
    CalculateSingleLineLayout();
  // Scrolls only when the main tab got another visible index while the selected index stayed the
  // same, as when a tab before it was hidden.
  if (properties->GetTabIndex() == tabIndex && FMainTabVisibleIndex != mainTab && FMainTabVisibleIndex != -1)
    EnsureTabVisible(FMainTabVisibleIndex);
  FTabsViewInfo->CheckTabIndex();
  // Comes after the scrolling, which can place the tabs anew and would leave parts calculated
  // earlier in the old positions.
  FTabsViewInfo->CalculateTabParts();
}

// The interaction indexes survive a layout when their tabs are still shown.
void TkxCustomTabControlViewInfo::ValidateIndexes() {
  const int count = FTabsViewInfo->ViewInfoCount();
  for (int* index : {&FMainTabVisibleIndex, &FHotTrackTabVisibleIndex, &FPressedTabVisibleIndex})
    if (*index >= count) *index = -1;
  // When focusing a tab also activates it, no separate focused index is kept.
  if (GetProperties()->GetActivateFocusedTab() || FFocusedTabVisibleIndex >= count)
    FFocusedTabVisibleIndex = -1;
  if (count == 0)
    FFirstTabVisibleIndex = -1;
  else if (FFirstTabVisibleIndex == -1)
    FFirstTabVisibleIndex = 0;
  else
    FFirstTabVisibleIndex = std::min(FFirstTabVisibleIndex, count - 1);
  // The last index is raised to the first before the upper bound is checked. With three tabs left,
  // a stored first of 7 and last of 9 become 2 and -1; the placing of the row then sets the last
  // one anew.
  FLastTabVisibleIndex = std::max(FLastTabVisibleIndex, FFirstTabVisibleIndex);
  if (FLastTabVisibleIndex >= count) FLastTabVisibleIndex = -1;
  // A value stored while loading is taken as it is; one below -1 selects nothing.
  TkxCustomTabControlProperties* properties = GetProperties();
  const int tabCount = properties->GetTabs()->GetCount();
  // The upper bound is applied first: with no tabs left an index of 5 becomes -1, which means no
  // selection.
  if (properties->FTabIndex >= tabCount) properties->FTabIndex = tabCount - 1;
  if (properties->FTabIndex < -1) properties->FTabIndex = -1;
}

// Expects the view info to be out of the list already, as the count is used as the new one. After
// the removal of tab 2, index 4 becomes 3, index 1 stays and index 2 becomes -1, unless it is the
// main tab's and its place is to be kept.
void TkxCustomTabControlViewInfo::TabViewInfoRemoved(int AVisibleIndex, bool AKeepMainPlace) {
  const int count = FTabsViewInfo->ViewInfoCount();
  for (int* index : {&FMainTabVisibleIndex, &FTrackingTabVisibleIndex, &FFocusedTabVisibleIndex,
                     &FHotTrackTabVisibleIndex, &FPressedTabVisibleIndex}) {
    if (*index > AVisibleIndex)
      --*index;
    else if (*index == AVisibleIndex && !(AKeepMainPlace && index == &FMainTabVisibleIndex))
      *index = -1;
    // A kept main place can lie past the end when the last tab went: index 4 with four tabs left
    // becomes -1.
    if (*index >= count) *index = -1;
  }
  if (count == 0) {
    FFirstTabVisibleIndex = -1;
    FLastTabVisibleIndex = -1;
    return;
  }
  // The visible range is only held within the count and not shifted; the next layout works out its
  // end again.
  FFirstTabVisibleIndex = std::min(FFirstTabVisibleIndex, count - 1);
  FLastTabVisibleIndex = std::min(FLastTabVisibleIndex, count - 1);
}

// A hidden selected tab leaves the main place where it was, or on the last real tab when that
// lies before it.
void TkxCustomTabControlViewInfo::UpdateMainTab() {
  const int tabIndex = GetProperties()->GetTabIndex();
  if (tabIndex == -1) {
    SetMainTabVisibleIndex(-1);
    return;
  }
  // The selected index counts all tabs, hidden ones too, while the main index counts the view
  // infos, so the tab itself is the link between them.
  if (TkxTabViewInfo* viewInfo = FTabsViewInfo->FindViewInfo(GetProperties()->GetTabs()->GetTabs(tabIndex))) {
    SetMainTabVisibleIndex(viewInfo->GetVisibleIndex());
    return;
  }
  const int last = FTabsViewInfo->LastRealTabVisibleIndex();
  // With 2 as the last real tab, a main index of 4 moves to 2 and one of 1 stays.
  if (last < FMainTabVisibleIndex) SetMainTabVisibleIndex(last);
}

// Setting the same index again keeps the tracking and the focus; a new one ends both. The old tab
// is repainted while its index is still known, and the buttons are updated because the close
// button is enabled only with a main tab.
void TkxCustomTabControlViewInfo::SetMainTabVisibleIndex(int AValue) {
  if (AValue == FMainTabVisibleIndex) return;
  FTrackingTabVisibleIndex = -1;
  FFocusedTabVisibleIndex = -1;
  if (IsValidTabIndex(FMainTabVisibleIndex)) RepaintTab(FMainTabVisibleIndex, tcMainTab);
  FMainTabVisibleIndex = AValue;
  if (IsValidTabIndex(AValue)) RepaintTab(AValue, tcMainTab);
  UpdateNavigatorButtonStates();
}

void TkxCustomTabControlViewInfo::CalculateSingleLineLayout() {
  FRowCount = 1;
  // One row counts either as the only one on the top or left side or as none there;
  // CalculateTabPositionsAcross then measures it from the near or the far edge.
  FTopOrLeftPartRowCount = GetTabPosition() == tpTop || GetTabPosition() == tpLeft ? 1 : 0;
  CalculateTabNormalPositions();
  // The width can be tested only now, since placing the tabs also rebuilds the buttons that take
  // room from the row.
  if (FTabsPosition.NormalRowWidth < 1) return;
  int first, last;
  InitializeVisibleTabRange(first, last);
  for (int i = first; i <= last; ++i) {
    // Clears row numbers that a layout in several rows may have left in the tabs.
    Tab(i)->FRow = 0;
    Tab(i)->FVisibleRow = 0;
  }
  CalculateRowHeight();
  CalculateTabPositionsAcross();
}

// The buttons come first, because their rebuild makes the painter set the row width by which the
// tabs are distributed.
void TkxCustomTabControlViewInfo::CalculateMultiLineLayout() {
  FNavigatorButtons = GetProperties()->WantedNavigatorButtons(true);
  RebuildNavigatorButtonInfos(false);
  if (FTabsPosition.NormalRowWidth < 1) return;
  DistributeTabsToRows(FTabsPosition.NormalRowWidth, GetSpacingAlong());
  CalculateTabNormalPositions();
  CalculateRowHeight();
  CalculateVisibleRows();
}

// The painter gives its spacing for unrotated tabs. With X 4 and Y 2, tabs lie 4 apart along the
// row, or 2 when rotated.
int TkxCustomTabControlViewInfo::GetSpacingAlong() const {
  const TPoint spacing = GetPainter()->GetTabSpacing();
  return ActuallyRotate() ? spacing.Y : spacing.X;
}

// The counterpart of GetSpacingAlong, with the two coordinates exchanged.
int TkxCustomTabControlViewInfo::GetSpacingAcross() const {
  const TPoint spacing = GetPainter()->GetTabSpacing();
  return ActuallyRotate() ? spacing.X : spacing.Y;
}

// --- navigator and header buttons --------------------------------------------------------------------

// The application's header buttons come before the navigator unless the navigator sits at the
// rows' start, where the order turns round.
void TkxCustomTabControlViewInfo::RebuildNavigatorButtonInfos(bool AWithHeaderButtons) {
  // Callers set FNavigatorButtons beforehand, as only buttons in that set are created. With
  // several rows the list stays empty, whatever AWithHeaderButtons says.
  FNavigatorButtonInfos->Clear();
  TkxPCCustomPainter* painter = GetPainter();
  if (AWithHeaderButtons && !GetMultiLine()) {
    TkxPCCustomButtons* custom = GetProperties()->GetCustomButtons();
    FHeaderButtonHeight = painter->GetHeaderButtonHeight();
    const TkxPCNavigatorPosition position = GetNavigatorPosition();
    // The rows' start is the left side for horizontal rows and the top for vertical ones, so the
    // same corner can be inverted in one case and not in the other.
    const bool inverted = IsHorizontal() ? position == npLeftTop || position == npLeftBottom
                                         : position == npLeftTop || position == npRightTop;
    auto add_header_buttons = [&] {
      for (int i = 0; i < custom->GetButtons()->GetCount(); ++i) {
        TkxPCButton* button = custom->GetButtons()->GetItem(i);
        if (button->GetVisible() && button->GetPosition() != pcbpTabs)
          FNavigatorButtonInfos->Add(NewObject<TkxPCHeaderButtonViewInfo>(this, button));
      }
    };
    // Only the dialog and close buttons change places between the two orders; the arrows keep
    // theirs, so the back and forward sides don't swap.
    static const TkxPCNavigatorButton normal[] = {nbGoDialog, nbTopLeft, nbBottomRight, nbClose};
    static const TkxPCNavigatorButton reversed[] = {nbClose, nbTopLeft, nbBottomRight, nbGoDialog};
    if (!inverted) add_header_buttons();
    for (TkxPCNavigatorButton button : inverted ? reversed : normal)
      if (FNavigatorButtons.Contains(button))
        FNavigatorButtonInfos->Add(NewObject<TkxPCNavigatorButtonViewInfo>(this, button));
    if (inverted) add_header_buttons();
    if (holds_images(custom->GetHeaderImageList()))
      FHeaderButtonHeight =
          std::max(FHeaderButtonHeight, image_button_height(custom->GetHeaderImageList(),
                                                            painter->GetHeaderButtonContentOffsets()));
    UpdateNavigatorButtonStates();
  }
  // Done last and in every case: the position depends on the buttons just created and on their
  // height, and callers read NormalRowWidth right after the rebuild.
  painter->CalculateTabsPosition(FTabsPosition);
}

bool TkxCustomTabControlViewInfo::IsNavigatorButtonEnabled(TkxPCNavigatorButton AButton) {
  const int count = FTabsViewInfo->ViewInfoCount();
  switch (AButton) {
  case nbClose:
    return FMainTabVisibleIndex != -1;
  case nbGoDialog:
    return true;
  default:
    // With five tabs, a partly shown tab 4 keeps the forward arrow enabled while tab 2 is first,
    // as scrolling can reveal the rest. If tab 4 is also the first, the row is too narrow for it
    // and a further step would gain nothing.
    if (AButton == (IsReversedRow() ? nbTopLeft : nbBottomRight))
      return !(FLastTabVisibleIndex >= count - 1 &&
               (FIsLastTabFullyVisible || FLastTabVisibleIndex == FFirstTabVisibleIndex));
    return FFirstTabVisibleIndex > 0;
  }
}

// A button that becomes disabled is neither hot nor pressed any more.
void TkxCustomTabControlViewInfo::UpdateNavigatorButtonStates() {
  for (int i = 0; i < GetNavigatorButtonCount(); ++i) {
    auto* button = dynamic_cast<TkxPCNavigatorButtonViewInfo*>(GetNavigatorButtonInfos(i));
    // Header buttons of the application fail the cast and keep their state; the dialog button is
    // never disabled, so it needs no update.
    if (!button || button->FButtonType == nbGoDialog) continue;
    const TkxPCNavigatorButtonState state = button->FState;
    TkxPCNavigatorButtonState newState = state;
    if (!IsNavigatorButtonEnabled(button->FButtonType)) {
      newState = nbsDisabled;
      if (state != nbsDisabled) {
        FHotTrackNavigatorButton = nullptr;
        FPressedNavigatorButton = nullptr;
      }
    } else if (state == nbsDisabled) {
      // Only a disabled button returns to normal. An enabled one keeps the state it has, so a
      // layout doesn't wipe out a hot or pressed look.
      newState = nbsNormal;
    }
    button->SetState(newState);
  }
}

// The cast is unchecked, so whatever is added to this list must derive from the header button
// class, as both kinds from the rebuild do.
TkxPCCustomHeaderButtonViewInfo* TkxCustomTabControlViewInfo::GetNavigatorButtonInfos(int AIndex) const {
  return static_cast<TkxPCCustomHeaderButtonViewInfo*>(FNavigatorButtonInfos->GetItem(AIndex));
}

// Returns null for a button that the current layout doesn't show, so callers have to test the
// result, as NavigatorArrowClick does.
TkxPCNavigatorButtonViewInfo*
TkxCustomTabControlViewInfo::GetNavigatorButtonInfo(TkxPCNavigatorButton AButton) const {
  for (int i = 0; i < GetNavigatorButtonCount(); ++i)
    if (auto* button = dynamic_cast<TkxPCNavigatorButtonViewInfo*>(GetNavigatorButtonInfos(i)))
      if (button->FButtonType == AButton) return button;
  return nullptr;
}

int TkxCustomTabControlViewInfo::GetHeaderButtonsDistance(TkxPCCustomHeaderButtonViewInfo* AButtonInfo1,
                                                          TkxPCCustomHeaderButtonViewInfo* AButtonInfo2) {
  // An application's button has no navigator type and is spaced like the dialog button.
  auto kind = [](TkxPCCustomHeaderButtonViewInfo* AInfo) {
    auto* navigator = dynamic_cast<TkxPCNavigatorButtonViewInfo*>(AInfo);
    return navigator ? navigator->FButtonType : nbGoDialog;
  };
  return GetPainter()->GetHeaderButtonsGap(kind(AButtonInfo1), kind(AButtonInfo2));
}

// --- along the rows ----------------------------------------------------------------------------------

void TkxCustomTabControlViewInfo::CalculateTabNormalPositions() {
  if (FTabsViewInfo->ViewInfoCount() == 0) return;
  // FRowCount has to be set by now. A layout in several lines that needed just one row is placed
  // like a single row.
  if (FRowCount >= 2)
    CalculateMultiRowPositions();
  else if (GetTabsScroll())
    CalculateScrollingRow();
  else
    CalculateSqueezedRow();
  if (FTabsPosition.NormalRowWidth < 1) return;
  const TRect& extended = FTabsPosition.ExtendedTabsRect;
  // Both strips run the full length of the extended rectangle; their sides across the rows follow
  // in CalculateTabPositionsAcross.
  for (TRect* strip : {&FExtendedTopOrLeftTabsRect, &FExtendedBottomOrRightTabsRect}) {
    if (IsHorizontal()) {
      strip->Left = extended.Left;
      strip->Right = extended.Right;
    } else {
      strip->Top = extended.Top;
      strip->Bottom = extended.Bottom;
    }
  }
}

// A reversed row runs from the far end of the row back to its start.
bool TkxCustomTabControlViewInfo::PlaceTabsInRow(int AFirst, int ALast, bool APlaceAll) {
  return PlaceTabsInRow(AFirst, ALast, APlaceAll, GetSpacingAlong());
}

// Positions are inclusive pixels. In a row from 10 with width 100 the limit is 109; a tab of
// length 40 covers 10 to 49, and with a spacing of 2 the next starts at 52. The result tells
// whether all tabs up to ALast fit.
bool TkxCustomTabControlViewInfo::PlaceTabsInRow(int AFirst, int ALast, bool APlaceAll, int ASpacing) {
  const bool horizontal = IsHorizontal();
  const int start = along_start(FTabsPosition.NormalTabsRect, horizontal);
  const int width = FTabsPosition.NormalRowWidth;
  const int spacing = ASpacing;
  const bool reversed = IsReversedRow();
  const int dir = reversed ? -1 : 1;
  int pos = reversed ? start + width - 1 : start;
  // Negated for a reversed row so that one comparison serves both directions: with a start of 10
  // the limit is -10, and -pos > -10 holds once pos falls below 10.
  const int limit = reversed ? -start : start + width - 1;
  int end = pos;
  int last = AFirst - 1;
  for (int i = AFirst; i <= ALast; ++i) {
    FLastTabVisibleIndex = i;
    last = i;
    end = pos + dir * (TabLength(i) - 1);
    // The stored position is the lower coordinate of the tab in both directions, which in a
    // reversed row is where the tab ends.
    kxPCSetPointCoord(Tab(i)->FNormalPosition, !horizontal, dir == 1 ? pos : end);
    pos = end + dir * (spacing + 1);
    // Stops only when the next tab would start outside the row, so a tab cut off by the edge is
    // still placed and counts as the last visible one.
    if (dir * pos > limit && !APlaceAll) break;
  }
  // Both parts are needed: the loop can stop after a tab that fits exactly while others follow it.
  FIsLastTabFullyVisible = dir * end <= limit && last == ALast;
  return FIsLastTabFullyVisible;
}

// All tabs from the first when they fit; else from the scroll position, scrolled back while the
// row's end leaves room for another tab.
void TkxCustomTabControlViewInfo::CalculateScrollingRow() {
  TkxCustomTabControlProperties* properties = GetProperties();
  const int count = FTabsViewInfo->ViewInfoCount();
  // The scroll position is put aside while the row is tried from tab 0, and it is dropped if all
  // the tabs fit.
  const int first = FFirstTabVisibleIndex;
  FFirstTabVisibleIndex = 0;
  FNavigatorButtons = properties->WantedNavigatorButtons(true);
  RebuildNavigatorButtonInfos(true);
  if (FTabsPosition.NormalRowWidth < 1) return;
  if (!PlaceTabsInRow(0, count - 1, true)) {
    FFirstTabVisibleIndex = first;
    // Now the buttons for a row that doesn't fit are wanted. They can change the row width, so the
    // tabs are placed again from the saved position.
    FNavigatorButtons = properties->WantedNavigatorButtons(false);
    RebuildNavigatorButtonInfos(true);
    if (FTabsPosition.NormalRowWidth < 1) return;
    if (PlaceTabsInRow(FFirstTabVisibleIndex, count - 1, false)) {
      while (FFirstTabVisibleIndex > 0) {
        --FFirstTabVisibleIndex;
        if (!PlaceTabsInRow(FFirstTabVisibleIndex, count - 1, false)) {
          ++FFirstTabVisibleIndex;
          // The failed try has overwritten the positions and the last index, so the accepted start
          // is placed once more. Of six tabs shown from 4, if 3 fits and 2 doesn't, the row ends
          // up starting at 3.
          PlaceTabsInRow(FFirstTabVisibleIndex, count - 1, false);
          break;
        }
      }
    }
  }
  UpdateNavigatorButtonStates();
}

// Tabs that do not fit are narrowed in proportion to their widths, so the row is filled exactly.
// Every tab keeps a pixel at least: where the spacing leaves less than that, it narrows too.
void TkxCustomTabControlViewInfo::CalculateSqueezedRow() {
  FNavigatorButtons = GetProperties()->WantedNavigatorButtons(true);
  RebuildNavigatorButtonInfos(true);
  const int row = FTabsPosition.NormalRowWidth;
  if (row < 1) return;
  const int count = FTabsViewInfo->ViewInfoCount();
  std::int64_t widths = 0;
  for (int i = 0; i < count; ++i) widths += TabLength(i);
  int spacing = GetSpacingAlong();
  // Rotated tabs are not squeezed, and a row that fits needs no squeezing; both take the scrolling
  // layout. The sums use 64 bits, since many wide tabs could overflow an int.
  if (ActuallyRotate() || widths + std::int64_t(spacing) * (count - 1) <= row) {
    CalculateScrollingRow();
    return;
  }
  // With a row of 20, six tabs and a spacing of 4, the gaps take all 20 pixels. The spacing
  // becomes (20 - 6) / 5 = 2, which leaves 10 pixels for the tabs.
  if (count > 1 && spacing > 0 && row - std::int64_t(spacing) * (count - 1) < count)
    spacing = std::max(0, (row - count) / (count - 1));
  const std::int64_t total = widths + std::int64_t(spacing) * (count - 1);
  FFirstTabVisibleIndex = 0;
  DistributeRowSpace({0, count - 1}, static_cast<int>(row - total), static_cast<int>(widths));
  // Must come before the placing, which reads the widths, and the placing must use the narrowed
  // spacing for the row to end where it should.
  KeepTabsVisible(count);
  PlaceTabsInRow(0, count - 1, false, spacing);
}

// Truncated shares can leave a tab with nothing: it takes a pixel from the widest.
void TkxCustomTabControlViewInfo::KeepTabsVisible(int ACount) {
  // Moves single pixels, so the sum of the widths stays the same: 0, 5, 3 become 1, 4, 3. It gives
  // up when the widest has no more than one pixel, as then there is nothing left to hand out.
  for (int i = 0; i < ACount; ++i) {
    while (Tab(i)->FNormalWidth < 1) {
      TkxTabViewInfo* widest = Tab(0);
      for (int j = 1; j < ACount; ++j)
        if (Tab(j)->FNormalWidth > widest->FNormalWidth) widest = Tab(j);
      if (widest->FNormalWidth <= 1) return;
      --widest->FNormalWidth;
      ++Tab(i)->FNormalWidth;
    }
  }
}

// The products can pass 32 bits with wide tabs; tabs of no width leave all to the last one.
void TkxCustomTabControlViewInfo::DistributeRowSpace(const TkxPCIndexInterval& AInterval, int ADelta,
                                                     int ATotal) {
  // The last tab takes what truncation left over, so the shares add up to ADelta exactly. Widths
  // of 60, 90 and 150 with a delta of -100 change by -20, -30 and -50. The interval includes its
  // right end.
  int rest = ADelta;
  for (int i = AInterval.Left; i < AInterval.Right; ++i) {
    const int share =
        ATotal == 0 ? 0 : static_cast<int>(std::int64_t(Tab(i)->FNormalWidth) * ADelta / ATotal);
    Tab(i)->FNormalWidth += share;
    rest -= share;
  }
  Tab(AInterval.Right)->FNormalWidth += rest;
}

// --- across the rows ---------------------------------------------------------------------------------

// Rotated tabs lie as wide across as the widest of them, or as the rotated maximum allows.
void TkxCustomTabControlViewInfo::CalculateRowHeight() {
  if (!ActuallyRotate()) {
    FRowHeight = FTabsViewInfo->FTabNormalHeight;
    return;
  }
  int first = 0, last = FTabsViewInfo->ViewInfoCount() - 1;
  // Without the fixed width option only the visible tabs count, so the row height can change as
  // the row scrolls.
  if (!GetOptions().Contains(pcoFixedTabWidthWhenRotated)) InitializeVisibleTabRange(first, last);
  TkxTabViewInfo* widest = nullptr;
  for (int i = first; i <= last; ++i)
    if (Tab(i)->FNormalWidth > 0 && (!widest || Tab(i)->FNormalWidth > widest->FNormalWidth)) widest = Tab(i);
  if (!widest) {
    FMaxTabCaptionWidth = 0;
    FRowHeight = 0;
  } else {
    // This is the caption width of the widest tab, which need not be the widest caption, as a
    // tab's width can include more than its text.
    FMaxTabCaptionWidth = kxPCTextSize(widest, widest->GetCaption()).cx;
    FRowHeight = widest->FNormalWidth;
  }
  // A maximum of zero or less sets no limit.
  const int maxWidth = GetRotatedTabsMaxWidth();
  if (maxWidth > 0 && maxWidth < FRowHeight) FRowHeight = maxWidth;
}

// Rows on the top or left side count from the control's edge towards the page; those on the other
// side from the page towards the far edge.
void TkxCustomTabControlViewInfo::CalculateTabPositionsAcross() {
  const bool horizontal = IsHorizontal();
  const int spacing = GetSpacingAcross();
  const TkxPCTabsPosition& p = FTabsPosition;
  const int nearEdge = near_side(p.NormalTabsRect, horizontal),
            farEdge = far_side(p.NormalTabsRect, horizontal);
  const int extNear = near_side(p.ExtendedTabsRect, horizontal),
            extFar = far_side(p.ExtendedTabsRect, horizontal);
  const int rows = FRowCount, topRows = FTopOrLeftPartRowCount, height = FRowHeight;
  int first, last;
  InitializeVisibleTabRange(first, last);
  for (int i = first; i <= last; ++i) {
    // With three rows, one of them on top, a height of 20, a spacing of 2 and edges at 0 and 100,
    // the rows start at 0, 58 and 80. Rows on the far side are measured back from the far edge, so
    // any slack lies between the two groups.
    const int v = Tab(i)->FVisibleRow;
    const int across = v < topRows ? nearEdge + v * (height + spacing)
                                   : farEdge - (rows - v) * height - (rows - v - 1) * spacing;
    kxPCSetPointCoord(Tab(i)->FNormalPosition, horizontal, across);
  }
  TRect& top = FExtendedTopOrLeftTabsRect;
  TRect& bottom = FExtendedBottomOrRightTabsRect;
  // Each strip reaches from the outer edge to its innermost row plus the painter's offset, without
  // the spacing after that row, and is held within the extended rectangle. A side without rows
  // still gets its strip set.
  near_side(top, horizontal) = extNear;
  far_side(top, horizontal) = std::min(extFar, nearEdge + topRows * (height + spacing) - spacing +
                                                   p.ExtendedTopOrLeftTabsRectBottomOrRightBorderOffset);
  far_side(bottom, horizontal) = extFar;
  near_side(bottom, horizontal) =
      std::max(extNear, farEdge - (rows - topRows) * (height + spacing) + spacing +
                            p.ExtendedBottomOrRightTabsRectTopOrLeftBorderOffset);
  // The distance between the strips matters only when both sides hold rows. The strip on the side
  // of the tab position then keeps its size and the other one gives way, at most until it is
  // empty.
  if (topRows <= 0 || topRows >= rows) return;
  const int distance = p.MinDistanceBetweenTopOrLeftAndBottomOrRightExtendedTabsRects;
  if (GetTabPosition() == tpTop || GetTabPosition() == tpLeft) {
    const int least = far_side(top, horizontal) + distance;
    if (near_side(bottom, horizontal) < least) near_side(bottom, horizontal) = std::min(extFar, least);
  } else {
    const int most = near_side(bottom, horizontal) - distance;
    if (far_side(top, horizontal) > most) far_side(top, horizontal) = std::max(extNear, most);
  }
}

// --- scrolling a tab into view -----------------------------------------------------------------------

void TkxCustomTabControlViewInfo::EnsureTabVisible(int ATabVisibleIndex) {
  if (GetMultiLine() || !IsValidTabIndex(ATabVisibleIndex)) return;
  TkxTabViewInfo* tab = Tab(ATabVisibleIndex);
  if (tab->GetFullRect() == tab->GetVisibleRect()) return;
  const int first = FFirstTabVisibleIndex;
  ScrollToTab(ATabVisibleIndex);
  if (FFirstTabVisibleIndex == first) return;
  // The row is placed again at once, because DoCalculate goes on to calculate the tabs' parts from
  // these positions.
  CalculateSingleLineLayout();
  FIControl->RequestLayout();
}

// A tab before the row becomes its first; one after it its last, with as many before it as fit.
void TkxCustomTabControlViewInfo::ScrollToTab(int ATabVisibleIndex) {
  if (ATabVisibleIndex < FFirstTabVisibleIndex) {
    FFirstTabVisibleIndex = ATabVisibleIndex;
    return;
  }
  if (ATabVisibleIndex < FLastTabVisibleIndex ||
      (ATabVisibleIndex == FLastTabVisibleIndex && FIsLastTabFullyVisible))
    return;
  // Brings the row width up to date with the current buttons before the tabs are counted against
  // it.
  RebuildNavigatorButtonInfos(true);
  const int width = FTabsPosition.NormalRowWidth;
  // Set before the width is tested, so that even in a row without room the wanted tab comes first.
  FFirstTabVisibleIndex = ATabVisibleIndex;
  if (width < 1) return;
  const int spacing = GetSpacingAlong();
  int used = TabLength(ATabVisibleIndex);
  // With a width of 100, a spacing of 2 and a wanted tab of 40, a tab of 30 before it makes 72 and
  // still fits; one of 35 before that would make 109, so the step is taken back.
  while (spacing + used < width && FFirstTabVisibleIndex > 0) {
    --FFirstTabVisibleIndex;
    used += spacing + TabLength(FFirstTabVisibleIndex);
    if (used > width) {
      ++FFirstTabVisibleIndex;
      break;
    }
  }
}

// Gives the control's size along the rows at which the tabs just fill the row. It is no pure
// query: it rebuilds the buttons and changes FIsLastTabFullyVisible as it goes.
int TkxCustomTabControlViewInfo::GetOptimalSize() {
  if (FTabsViewInfo->ViewInfoCount() == 0) return 0;
  // A handler that hid a tab while it was measured leaves the rest to the layout it asked for.
  FTabsViewInfo->CalculateNormalSizes();
  const int count = FTabsViewInfo->ViewInfoCount();
  if (count == 0) return 0;
  FNavigatorButtons = GetProperties()->WantedNavigatorButtons(true);
  RebuildNavigatorButtonInfos(true);
  const bool horizontal = IsHorizontal();
  int a = along_start(FTabsPosition.NormalTabsRect, horizontal);
  const int limit = a + FTabsPosition.NormalRowWidth - 1;
  const int spacing = GetSpacingAlong();
  // The last tab adds no spacing but takes off one pixel, so that the sum is its last pixel,
  // comparable with the limit.
  for (int i = 0; i < count; ++i) a += TabLength(i) + (i == count - 1 ? -1 : spacing);
  FIsLastTabFullyVisible = limit >= a;
  // In a control 120 wide with a row of 100 from 0, tabs of 40 and 50 with a spacing of 2 end at
  // 91 against a limit of 99, so 112 is returned. Tabs that don't fit give a larger size in the
  // same way.
  return (horizontal ? GetWidth() : GetHeight()) + a - limit;
}
