// The row styles ExtraFlat and UltraFlat: each row of tabs is a band, its tabs parted by thin lines
// and the rows by separators along their page side. Only the main tab is outlined, on every side
// but the page's, and a band of its colour between the rows and the page joins it to the page.
// The tabs paint after the page, so the band and the frame are already out of their way.

#include <algorithm>

#include "controls/kxLookAndFeels.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCPainters.h"

// Lays out and paints tabs as flat bands. The size and offset methods leave a pixel around the
// main tab for its outline, and CalculateTabsPosition turns them into the strip the rows occupy.
// PaintTabs then works row by row: tabs, the lines between them, the row separator and last the
// background. Finished pieces are taken out of the clip, so each later fill reaches only what is
// still unpainted, and the order of the steps matters. UltraFlat keeps this flow and changes
// mainly colours, button metrics and the order of the separator lines.
KX_CLASS_INFO(TkxPCExtraFlatPainter) {}
KX_CLASS_INFO(TkxPCUltraFlatPainter) {}

namespace {

bool row_is_horizontal(TkxTabPosition APosition) { return APosition == tpTop || APosition == tpBottom; }
// True when the page lies towards the smaller coordinates: above tabs at the bottom, or to the
// left of tabs at the right.
bool page_is_near(TkxTabPosition APosition) { return APosition == tpBottom || APosition == tpRight; }

// The side of a row that faces the page.
TkxBorder page_side_of(TkxTabPosition APosition) {
  switch (APosition) {
  case tpBottom:
    return bTop;
  case tpLeft:
    return bRight;
  case tpRight:
    return bLeft;
  default:
    return bBottom;
  }
}

} // namespace

// --- sizes and offsets ---------------------------------------------------------------------------------

int TkxPCExtraFlatPainter::CalculateTabNormalWidth(TkxTabViewInfo* ATabViewInfo) {
  return std::max(TkxPCStandardPainter::CalculateTabNormalWidth(ATabViewInfo),
                  GetMinTabNormalWidth(ATabViewInfo->GetVisibleIndex()));
}

TRect TkxPCExtraFlatPainter::GetTabFullRectOffsets(int ATabVisibleIndex) {
  // Only the main tab gets offsets, one pixel outward on each side, which is the room its outline
  // needs.
  return GetTabViewInfo(ATabVisibleIndex)->IsMainTab() ? TRect{-1, -1, 1, 1} : TRect{};
}

// The go button sits against its neighbour arrow; the close button stands apart.
int TkxPCExtraFlatPainter::GetHeaderButtonsGap(TkxPCNavigatorButton AButton1, TkxPCNavigatorButton AButton2) {
  const bool go = AButton1 == nbGoDialog || AButton2 == nbGoDialog;
  const bool close = AButton1 == nbClose || AButton2 == nbClose;
  // Close overrules go: go beside an arrow gives 0, go beside close gives 3, and two arrows also
  // give 3.
  return go && !close ? 0 : 3;
}

int TkxPCExtraFlatPainter::GetButtonsAreaVertIndent() {
  return IsFrameAroundTabs() ? GetFrameBorderWidth() + 1 : 1;
}

TRect TkxPCExtraFlatPainter::GetTabButtonsOffsets(int ATabVisibleIndex) {
  TRect result = TkxPCStandardPainter::GetTabButtonsOffsets(ATabVisibleIndex);
  ++result.Left;
  return result;
}

TRect TkxPCExtraFlatPainter::GetPageClientOffsets() {
  TRect result = TkxPCStandardPainter::GetPageClientOffsets();
  // These two pixels match the depth of the band GetPageJoinRect returns, so the two numbers
  // belong together.
  if (FViewInfo->IsTabsVisible()) result.Top += 2;
  AdjustPageClientOffsets(result);
  return result;
}

void TkxPCExtraFlatPainter::AdjustPageClientOffsets(TRect& R) {
  // With both frame and tabs visible one pixel is taken back, leaving a net 1 of the 2 added by
  // GetPageClientOffsets.
  if (IsFrameVisible() && FViewInfo->IsTabsVisible()) --R.Top;
}

TColor TkxPCExtraFlatPainter::GetDefaultPageColor() {
  return IsActivePageColored() ? TkxPCStandardPainter::GetDefaultPageColor() : GetBackgroundColor();
}

TRect TkxPCExtraFlatPainter::GetTabImageOffsets(int ATabVisibleIndex) {
  // The main tab's extra pixel makes up for its full rectangle starting a pixel earlier. Counted
  // from that rectangle, 99 + 3 and 100 + 2 both give 102, so the image stays put when the main
  // tab changes.
  return GetTabViewInfo(ATabVisibleIndex)->IsMainTab() ? TRect{3, 0, 0, 0} : TRect{2, 0, 0, 0};
}

TRect TkxPCExtraFlatPainter::GetTabTextOffsets(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const bool main = tab->IsMainTab();
  TRect result = main ? TRect{6, 2, 3, 0} : TRect{5, 2, 3, 0};
  if (tab->GetRelativeTextRotationAngle() == ra180) result.Top = result.Bottom = 0;
  // With an image the difference between the two cases disappears: 6 + 1 and 5 + 2 both give 7.
  if (HasTabImages() && TurnedImageSize().cx > 0) result.Left += main ? 1 : 2;
  return result;
}

TPoint TkxPCExtraFlatPainter::GetTabContentOffsets(int ATabVisibleIndex) {
  // The extra pixel on each axis again balances the outward pixel from GetTabFullRectOffsets.
  return GetTabViewInfo(ATabVisibleIndex)->IsMainTab() ? TPoint{3, 3} : TPoint{2, 2};
}

TPoint TkxPCExtraFlatPainter::GetTabSpacing() {
  // X is the gap between tabs of a row and Y the gap between rows. Y equals what GetTabRowRect
  // adds around a row when there is no extra header height, so neighbouring bands meet without a
  // gap. Rotation swaps the two.
  TPoint result{GetTabSeparatorWidth(), GetRowSeparatorWidth() + 3};
  if (FViewInfo->ActuallyRotate()) kxPCSwapSpacing(result);
  return result;
}

bool TkxPCExtraFlatPainter::IsTabsOnBothSides() const {
  const int topLeftRows = FViewInfo->FTopOrLeftPartRowCount;
  // Both ends are excluded, since no rows or all rows on the near side means a single strip. With
  // 3 rows, a count of 1 or 2 means both sides.
  return topLeftRows > 0 && topLeftRows < FViewInfo->FRowCount;
}

// The rows of the far side keep the width of a row separator from the page as well.
TRect TkxPCExtraFlatPainter::CalculateTabsAreaOffsets() {
  TRect result = TkxPCStandardPainter::CalculateTabsAreaOffsets();
  if (IsTabsOnBothSides()) result.Bottom += 3;
  return result;
}

int TkxPCExtraFlatPainter::GetTabCaptionWidth(int ATabVisibleIndex) {
  return TkxPCStandardPainter::GetTabCaptionWidth(ATabVisibleIndex) - 3;
}

int TkxPCExtraFlatPainter::CalculateTextTabHeight() {
  return TkxPCStandardPainter::CalculateTextTabHeight() - 3;
}

// A tab height the application sets counts without the outline the main tab adds.
int TkxPCExtraFlatPainter::CalculateTabNormalHeight() {
  int result = std::max(CalculateTextTabHeight(), GetMinTabNormalHeight());
  const int image = GetImageSize().cy;
  // Makes the difference between tab and image even, so that the image can be centred exactly: 19
  // against an image of 16 becomes 20, with 2 pixels on each side.
  if (FViewInfo->ActuallyRotate() && image > 0 && (result - image) % 2 != 0) ++result;
  const int defined = FViewInfo->GetTabsViewInfo()->GetTabDefaultHeight() - 4;
  // The set height can only enlarge the tab. A setting of 24 counts as 20 and is used only if 20
  // is no less than the minimum and more than the height found so far.
  if (defined >= GetMinTabNormalHeight() && result < defined) result = defined;
  // The buttons come last so that their height is met whatever the earlier steps gave.
  if (FViewInfo->HasTabButtons()) result = std::max(result, CalculateTabButtonsHeight(-1));
  return result;
}

// The rows keep 6 pixels to the control's ends and 3 to its edge; the extended strip is a pixel
// larger on the three sides away from the page, for the main tab's outline.
void TkxPCExtraFlatPainter::CalculateTabsPosition(TkxPCTabsPosition& ATabsPosition) {
  const int area = GetHeaderButtonsAreaWidth();
  // The margins are written as if the tabs were at the top, with Bottom as the page side.
  // DeflateRectForPosition turns them to the actual position.
  TRect margins{6, 3, 6, 0};
  if (IsFrameAroundTabs()) {
    margins.Top += GetFrameBorderWidth();
    margins.Bottom += GetFrameBorderWidth();
  }
  margins.Top += GetHeaderButtonsExtraHeight();
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  const TkxPCNavigatorPosition navigator = FViewInfo->GetNavigatorPosition();
  TRect normal = DeflateRectForPosition(FViewInfo->GetControlBounds(), margins, position);
  if (row_is_horizontal(position)) {
    // The 12 is the two end margins of 6, so the width agrees with the rectangle: a control 400
    // wide with a button area of 50 gives 338, the same as 6 to 394 less 50.
    ATabsPosition.NormalRowWidth = FViewInfo->GetWidth() - area - 12;
    // The button area is cut off at the end where the navigator stands, and every other navigator
    // position falls to the opposite end.
    if (navigator == npRightTop || navigator == npRightBottom)
      normal.Right -= area;
    else
      normal.Left += area;
  } else {
    ATabsPosition.NormalRowWidth = FViewInfo->GetHeight() - area - 12;
    if (navigator == npLeftBottom || navigator == npRightBottom)
      normal.Bottom -= area;
    else
      normal.Top += area;
  }
  ATabsPosition.NormalTabsRect = normal;
  // Negative margins enlarge the rectangle. The page side keeps 0, because the outline is open
  // there.
  ATabsPosition.ExtendedTabsRect = DeflateRectForPosition(normal, {-1, -1, -1, 0}, position);
  const bool topOrLeft = position == tpTop || position == tpLeft;
  ATabsPosition.ExtendedTopOrLeftTabsRectBottomOrRightBorderOffset = topOrLeft ? 1 : 0;
  ATabsPosition.ExtendedBottomOrRightTabsRectTopOrLeftBorderOffset = topOrLeft ? 0 : -1;
  // This is one less than the distance between rows that GetTabSpacing starts from.
  ATabsPosition.MinDistanceBetweenTopOrLeftAndBottomOrRightExtendedTabsRects = GetRowSeparatorWidth() + 3 - 1;
  CalculateHeaderButtonsBounds();
}

// --- colours -------------------------------------------------------------------------------------------

TColor TkxPCExtraFlatPainter::GetTabBodyColor(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  if (tab->IsHighlighted()) return GetHighlightColor();
  const TColor color = GetTabAssignedColor(ATabVisibleIndex);
  if (color != clDefault) return color;
  if (tab->IsMainTab()) return clBtnFace;
  // This matches GetRowBackgroundColor, so a tab without a colour of its own blends into its band.
  return FViewInfo->IsTabsContainer() ? FViewInfo->GetColor() : kxPCLightBtnFaceColor;
}

TColor TkxPCExtraFlatPainter::GetRowBackgroundColor() {
  return FViewInfo->IsTabsContainer() ? FViewInfo->GetColor() : kxPCLightBtnFaceColor;
}

TColor TkxPCExtraFlatPainter::GetMainTabColor() {
  const int main = FViewInfo->GetMainTabVisibleIndex();
  // An index of -1 means there is no main tab; the band then takes clBtnFace, the same default
  // GetTabBodyColor gives a main tab.
  const TColor color = main == -1 ? clDefault : GetTabAssignedColor(main);
  return color == clDefault ? clBtnFace : color;
}

// --- rows ----------------------------------------------------------------------------------------------

TRect TkxPCExtraFlatPainter::GetTabRowRect(int ATabVisibleIndex, bool AWholeRow) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TkxTabPosition position = tab->GetPaintingPosition();
  // For the main tab alone this is the inside of its outline: one pixel off three sides and
  // nothing off the page side, where no line is drawn.
  if (!AWholeRow && tab->IsMainTab())
    return DeflateRectForPosition(tab->GetFullRect(), {1, 1, 1, 0}, position);
  // Negative margins widen the row to its full band. For top tabs at 10 to 30, with no extra
  // header height and a separator of 3, the band runs from 7 to 33.
  return DeflateRectForPosition(
      tab->GetNormalRect(), {0, -(GetHeaderButtonsExtraHeight() + 3), 0, -GetRowSeparatorWidth()}, position);
}

TRect TkxPCExtraFlatPainter::GetRowRect(int ARow) {
  TkxPCLineIndexBoundsArray rows;
  FViewInfo->InitializeLineBoundsArray(rows);
  // A row without tabs is marked by Left == -1 and gives an empty rectangle, as does an index out
  // of range.
  if (ARow < 0 || ARow >= static_cast<int>(rows.size()) || rows[std::size_t(ARow)].Left == -1) return {};
  // Passing true matters if the first tab is the main one, as its inner rectangle would come back
  // instead of the band.
  TRect result = GetTabRowRect(rows[std::size_t(ARow)].Left, true);
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  // The band runs along the whole control and not just its tabs, so the space beside the last tab
  // is filled too.
  if (row_is_horizontal(position)) {
    result.Left = 0;
    result.Right = FViewInfo->GetWidth();
  } else {
    result.Top = 0;
    result.Bottom = FViewInfo->GetHeight();
  }
  // Leaves a pixel at each end of the band when the frame goes around the tabs.
  if (IsFrameAroundTabs()) result = DeflateRectForPosition(result, {1, 0, 1, 0}, position);
  return result;
}

TkxTabPosition TkxPCExtraFlatPainter::GetRowPaintingPosition(int ARow) {
  TkxPCLineIndexBoundsArray rows;
  FViewInfo->InitializeLineBoundsArray(rows);
  if (ARow < 0 || ARow >= static_cast<int>(rows.size()) || rows[std::size_t(ARow)].Left == -1)
    return FViewInfo->GetTabPosition();
  // The position is taken from a tab of the row because rows on the two sides of the page face
  // opposite ways. An empty row falls back to the control's position.
  return GetTabViewInfo(rows[std::size_t(ARow)].Left)->GetPaintingPosition();
}

bool TkxPCExtraFlatPainter::IsPageSideRow(int ARow) {
  const int main = FViewInfo->GetMainTabVisibleIndex();
  // The main tab's row counts as the one at the page. Without a main tab it is the last row for
  // top and left tabs and row 0 otherwise: with 3 rows, row 2 at the top and row 0 at the bottom.
  if (main != -1) return GetTabViewInfo(main)->FVisibleRow == ARow;
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  return ARow == (position == tpTop || position == tpLeft ? FViewInfo->FRowCount - 1 : 0);
}

TRect TkxPCExtraFlatPainter::GetTabSeparatorRect(int ATabVisibleIndex) {
  const TRect f = GetTabViewInfo(ATabVisibleIndex)->GetFullRect();
  const TPoint indents = GetTabSeparatorIndents();
  const int width = GetTabSeparatorWidth();
  // The line fills the gap behind the tab in reading order, so it moves to the other side when the
  // order is reversed. A tab ending at 80 with a width of 1 gives 80 to 81. The indents shorten
  // the line at its two ends.
  if (row_is_horizontal(FViewInfo->GetTabPosition())) {
    const int start = FViewInfo->IsRightToLeftAlignment() ? f.Left - width : f.Right;
    return {start, f.Top + indents.X, start + width, f.Bottom - indents.Y};
  }
  const int start = FViewInfo->IsBottomToTopAlignment() ? f.Top - width : f.Bottom;
  return {f.Left + indents.X, start, f.Right - indents.Y, start + width};
}

TRect TkxPCExtraFlatPainter::GetPageJoinRect() {
  if (!FViewInfo->IsTabsVisible()) return {};
  // The band lies directly outside the client bounds, on the side of the tabs, and is 2 pixels
  // deep. PaintPageJoin fills it and RepaintTab invalidates it, so both have to use this one
  // rectangle.
  const TRect r = GetPageClientBounds();
  switch (FViewInfo->GetTabPosition()) {
  case tpBottom:
    return {r.Left, r.Bottom, r.Right, r.Bottom + 2};
  case tpLeft:
    return {r.Left - 2, r.Top, r.Left, r.Bottom};
  case tpRight:
    return {r.Right, r.Top, r.Right + 2, r.Bottom};
  default:
    return {r.Left, r.Top - 2, r.Right, r.Top};
  }
}

// --- painting ------------------------------------------------------------------------------------------

void TkxPCExtraFlatPainter::PaintTabs(TkxCanvas* ACanvas) {
  // Two questions are asked of this watch: alive() before tabs are read or painted further, and
  // control_alive() before the canvas clip is restored.
  detail::tab_painting_watch control(FViewInfo);
  TkxPCLineIndexBoundsArray rows;
  FViewInfo->InitializeLineBoundsArray(rows);
  int first, last;
  FViewInfo->InitializeVisibleTabRange(first, last);
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const TkxPCIndexInterval bounds = rows[std::size_t(row)];
    if (bounds.Left == -1) continue;
    const TRect whole = GetRowRect(row);
    ACanvas->SaveClipRegion();
    try {
      for (int i = bounds.Left; i <= bounds.Right; ++i) {
        PaintTab(ACanvas, i);
        if (!control.alive()) break;
        // The last tab has no successor, so the i + 1 lookup below must not be reached for it. The
        // main tab has its outline instead, and therefore gets no line on either side.
        if (i == last || GetTabViewInfo(i)->IsMainTab()) continue;
        TkxTabViewInfo* next = GetTabViewInfo(i + 1);
        if (!next->IsMainTab() && next->FVisibleRow == GetTabViewInfo(i)->FVisibleRow)
          PaintTabSeparator(ACanvas, GetTabSeparatorRect(i));
      }
      if (control.alive()) {
        // The separator shrinks this copy, and the background then fills the remainder. It comes
        // after the tabs because what they and their separators took out of the clip is spared.
        TRect band = whole;
        PaintRowSeparator(ACanvas, band, row);
        PaintTabBody(ACanvas, band, -1);
      }
    } catch (...) {
      // An exception must not leave the row's clip on the canvas, but the canvas is touched only
      // while the control still exists.
      if (control.control_alive()) ACanvas->RestoreClipRegion();
      throw;
    }
    if (!control.control_alive()) return;
    // Drops the exclusions made inside the row, so that tabs with a deferred clip can still be
    // worked on below.
    ACanvas->RestoreClipRegion();
    if (!control.alive()) return;
    for (int i = bounds.Left; i <= bounds.Right; ++i) {
      if (IsTabClipDeferred(i)) DoAfterPaintTab(ACanvas, i);
      if (!control.alive()) return;
    }
    // Now the band leaves the clip as a whole, which protects it from whatever is painted later.
    // Done before the deferred tabs, it would cut them off.
    ACanvas->ExcludeClipRect(whole);
  }
}

void TkxPCExtraFlatPainter::PaintTabShape(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  const TRect full = GetTabViewInfo(ATabVisibleIndex)->GetFullRect();
  // The outline goes first because it removes its own pixels from the clip; the body can then be
  // filled over the full rectangle without erasing it.
  if (GetTabViewInfo(ATabVisibleIndex)->IsMainTab()) PaintMainTabOutline(ACanvas, full);
  if (!IsTabClipDeferred(ATabVisibleIndex)) PaintTabBody(ACanvas, full, ATabVisibleIndex);
}

// Other tabs lie in a frame of the row's colour, so that they read as parts of the band.
void TkxPCExtraFlatPainter::PaintTabBody(TkxCanvas* ACanvas, const TRect& R, int ATabVisibleIndex) {
  TRect r = R;
  // -1 stands for the background of the band and has to be ruled out before the tab is looked up.
  if (ATabVisibleIndex != -1 && !GetTabViewInfo(ATabVisibleIndex)->IsMainTab()) {
    ACanvas->FrameRect(r, GetRowBackgroundColor());
    r.Inflate(-1, -1);
  }
  ACanvas->FillRect(r, ATabVisibleIndex == -1 ? GetRowBackgroundColor() : GetTabBodyColor(ATabVisibleIndex));
}

void TkxPCExtraFlatPainter::PaintMainTabOutline(TkxCanvas* ACanvas, const TRect& R) {
  PaintMainTabSides(ACanvas, R, clWhite, clBlack);
}

// The page side stays open for the join band.
void TkxPCExtraFlatPainter::PaintMainTabSides(TkxCanvas* ACanvas, const TRect& R, TColor ALight,
                                              TColor ADark) {
  // The main tab's own painting position decides which side stays open, since with rows on both
  // sides it can differ from the control's position.
  const int main = FViewInfo->GetMainTabVisibleIndex();
  const TkxTabPosition position =
      main == -1 ? FViewInfo->GetTabPosition() : GetTabViewInfo(main)->GetPaintingPosition();
  TRect inner = R;
  switch (position) {
  case tpBottom:
    kxPCDrawEdges(ACanvas, inner, {bLeft, bBottom, bRight}, {ALight, ADark, ADark}, false);
    break;
  case tpLeft:
    kxPCDrawEdges(ACanvas, inner, {bTop, bLeft, bBottom}, {ALight, ALight, ADark}, false);
    break;
  case tpRight:
    kxPCDrawEdges(ACanvas, inner, {bTop, bRight, bBottom}, {ALight, ADark, ADark}, false);
    break;
  default:
    kxPCDrawEdges(ACanvas, inner, {bLeft, bTop, bRight}, {ALight, ALight, ADark}, false);
  }
  // The corner pixel has to be set before the ring below leaves the clip, or it would not appear.
  if (page_is_near(position)) ACanvas->SetPixel(R.Left, R.Top, ADark);
  // Drawing the edges has shrunk inner, so R less inner is exactly the painted outline. For a top
  // tab of 0, 0, 60, 20 inner is 1, 1, 59, 20, and the ring has no pixels on the page side.
  auto* ring = NewObject<TkxRegion>(R);
  ring->Combine(NewObject<TkxRegion>(inner), roSubtract);
  ACanvas->SetClipRegion(ring, roSubtract);
}

void TkxPCExtraFlatPainter::PaintTabSeparator(TkxCanvas* ACanvas, const TRect& R) {
  ACanvas->FillRect(R, clBtnShadow);
  // Taken out of the clip so that the background fill at the end of the row leaves the line
  // standing.
  ACanvas->ExcludeClipRect(R);
}

void TkxPCExtraFlatPainter::PaintRowSeparator(TkxCanvas* ACanvas, TRect& R, int ARow) {
  const TkxTabPosition position = GetRowPaintingPosition(ARow);
  PaintRowSeparatorLines(ACanvas, R, {clBtnFace, clBtnFace, page_is_near(position) ? clBlack : clWhite},
                         position);
}

void TkxPCExtraFlatPainter::PaintRowSeparatorLines(TkxCanvas* ACanvas, TRect& R,
                                                   const std::vector<TColor>& AColors,
                                                   TkxTabPosition APosition) {
  const TkxBorder side = page_side_of(APosition);
  // Each pass draws one line on the page side and shrinks R, so the colours run from the page edge
  // towards the tabs. If there are more lines than colours the last one repeats: a fourth line
  // reuses the third colour. An empty list draws nothing.
  for (int k = 0; k < GetRowSeparatorWidth() && !AColors.empty(); ++k)
    kxPCDrawEdges(ACanvas, R, {side}, {AColors[std::min<std::size_t>(std::size_t(k), AColors.size() - 1)]},
                  false);
}

void TkxPCExtraFlatPainter::PaintFrame(TkxCanvas* ACanvas) {
  PaintFrameSides(ACanvas, clBtnHighlight, clBtnShadow);
}

void TkxPCExtraFlatPainter::PaintFrameSides(TkxCanvas* ACanvas, TColor ALight, TColor ADark) {
  TRect r = GetFrameRect();
  // Without tabs the frame is closed on all four sides; with tabs each case below leaves out the
  // side facing them.
  if (!FViewInfo->IsTabsVisible()) {
    ACanvas->DrawComplexFrame(r, ALight, ADark);
    return;
  }
  switch (FViewInfo->GetTabPosition()) {
  case tpBottom:
    kxPCDrawEdges(ACanvas, r, {bRight, bTop, bLeft}, {ADark, ALight, ALight}, false);
    break;
  case tpLeft:
    kxPCDrawEdges(ACanvas, r, {bBottom, bRight, bTop}, {ADark, ADark, ALight}, false);
    break;
  case tpRight:
    kxPCDrawEdges(ACanvas, r, {bBottom, bLeft, bTop}, {ADark, ALight, ALight}, false);
    break;
  default:
    kxPCDrawEdges(ACanvas, r, {bRight, bBottom, bLeft}, {ADark, ADark, ALight}, false);
  }
}

void TkxPCExtraFlatPainter::PaintPageJoin(TkxCanvas* ACanvas) {
  if (FViewInfo->IsTabsVisible()) ACanvas->FillRect(GetPageJoinRect(), GetMainTabColor());
}

void TkxPCExtraFlatPainter::PaintPageClientArea(TkxCanvas* ACanvas) {
  PaintPageJoin(ACanvas);
  TkxPCStandardPainter::PaintPageClientArea(ACanvas);
}

TRect TkxPCExtraFlatPainter::GetFocusedTabFocusRect() {
  const int focused = FViewInfo->GetFocusedTabVisibleIndex();
  if (!FViewInfo->IsValidTabIndex(focused)) return {};
  TkxTabViewInfo* tab = GetTabViewInfo(focused);
  TRect result = tab->GetFullRect();
  // The adjustment goes by the tab's painting position, as the side without an outline differs
  // between rows on opposite sides of the page.
  switch (tab->GetPaintingPosition()) {
  case tpBottom:
    return kxPCExtendRect(result, {1, -1, -1, -1});
  case tpLeft:
    return kxPCExtendRect(result, {0, 0, 1, -1});
  case tpRight:
    return kxPCExtendRect(result, {-1, 1, -1, -1});
  default:
    return kxPCExtendRect(result, {0, 0, -1, 1});
  }
}

void TkxPCExtraFlatPainter::PaintFocusRect(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  if (GetTabViewInfo(ATabVisibleIndex)->IsFocused())
    DrawTabFocusRect(ACanvas, ATabVisibleIndex, GetFocusedTabFocusRect());
}

// The main tab's change also changes the colour of the band that joins it to the page.
void TkxPCExtraFlatPainter::RepaintTab(int ATabVisibleIndex, TkxPCTabChange AChange) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  // A tab that has just stopped being the main one no longer has the outward pixel in its full
  // rectangle, so the extended rectangle is invalidated to clear the old outline.
  if (AChange == tcMainTab && !tab->IsMainTab())
    FViewInfo->InvalidateRect(FViewInfo->GetTabExtendedRect(tab), false);
  else
    InvalidateTab(ATabVisibleIndex);
  if (tab->IsMainTab()) FViewInfo->InvalidateRect(GetPageJoinRect(), false);
}

// --- navigator buttons ---------------------------------------------------------------------------------

// Disabled arrows are hollow: their outline in the glyph colour around the light face.
TkxPCButtonGlyphParams TkxPCExtraFlatPainter::GetButtonGlyphParams(TkxPCNavigatorButton AButton,
                                                                   TkxPCNavigatorButtonState AState) {
  TkxPCButtonGlyphParams result = TkxPCStandardPainter::GetButtonGlyphParams(AButton, AState);
  // Enabled is forced on, so the disabled look comes only from Thin with its light fill and from
  // the colour GetButtonGlyphColor returns.
  result.Enabled = true;
  result.Thin = AButton == nbClose || !FViewInfo->IsEnabled() || AState == nbsDisabled;
  if (result.Thin) result.FillColor = kxPCLightBtnFaceColor;
  return result;
}

TColor TkxPCExtraFlatPainter::GetButtonFaceColor(TkxPCNavigatorButtonState AState) {
  return AState == nbsPressed || AState == nbsHotTrack ? clBtnFace : GetRowBackgroundColor();
}

TColor TkxPCExtraFlatPainter::GetButtonGlyphColor(TkxPCNavigatorButtonState AState) {
  // Tested first, so that a disabled control shows the shadow colour even for a pressed button.
  if (!FViewInfo->IsEnabled() || AState == nbsDisabled) return clBtnShadow;
  return AState == nbsPressed ? clBtnHighlight : clBtnText;
}

// Arrows sit a pixel off the middle, against the way they point.
TPoint TkxPCExtraFlatPainter::GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                                     TkxPCNavigatorButtonState AState) {
  if (GetHeaderButtonsExtraHeight() != 0)
    return TkxPCStandardPainter::GetButtonGlyphPosition(ARect, AButton, AState);
  const bool horizontal = IsHorizontalRow();
  switch (AButton) {
  case nbClose:
    return horizontal ? TPoint{2, 3} : TPoint{3, 2};
  case nbGoDialog:
    // The go glyph drops by one pixel while pressed.
    return {3, AState == nbsPressed ? 5 : 4};
  case nbTopLeft:
    // In a horizontal row the two arrows start at 5 and 3, one pixel to either side of 4.
    return horizontal ? TPoint{5, 2} : TPoint{2, 5};
  default:
    return horizontal ? TPoint{3, 2} : TPoint{2, 3};
  }
}

void TkxPCExtraFlatPainter::PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect,
                                              TkxPCNavigatorButtonState AState) {
  // In the other states nothing is drawn and ARect keeps its size, so the caller has the whole
  // button to fill.
  if (AState != nbsPressed && AState != nbsHotTrack) return;
  DrawButton3DFrame(ACanvas, ARect, true, AState == nbsPressed);
  ARect.Inflate(-1, -1);
}

// --- UltraFlat -----------------------------------------------------------------------------------------

bool TkxPCUltraFlatPainter::HasLookAndFeel(TkxLookAndFeel* ALookAndFeel) {
  // A null look and feel gives a null painter and so the answer false, without any lookup.
  TkxCustomLookAndFeelPainter* painter = ALookAndFeel ? ALookAndFeel->GetAvailablePainter(totTab) : nullptr;
  return painter && painter->LookAndFeelStyle() == lfsUltraFlat;
}

int TkxPCUltraFlatPainter::GetHeaderButtonsGap(TkxPCNavigatorButton AButton1, TkxPCNavigatorButton AButton2) {
  // Here go has no special case: it keeps 1 pixel from an arrow, where ExtraFlat leaves none.
  return AButton1 == nbClose || AButton2 == nbClose ? 3 : 1;
}

int TkxPCUltraFlatPainter::GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) {
  switch (AButton) {
  case nbGoDialog:
    return 11;
  case nbClose:
    return 14;
  default:
    return 15;
  }
}

void TkxPCUltraFlatPainter::PaintFrame(TkxCanvas* ACanvas) {
  PaintFrameSides(ACanvas, clBtnShadow, clBtnShadow);
}

TkxPCButtonGlyphParams TkxPCUltraFlatPainter::GetButtonGlyphParams(TkxPCNavigatorButton AButton,
                                                                   TkxPCNavigatorButtonState AState) {
  TkxPCButtonGlyphParams result = TkxPCExtraFlatPainter::GetButtonGlyphParams(AButton, AState);
  // Replaces the hollow look of the ExtraFlat result: the fill takes the pen's colour, only close
  // stays thin, and Enabled follows the control, not the state of the single button.
  result.Enabled = FViewInfo->IsEnabled();
  result.Thin = AButton == nbClose;
  result.FillColor = result.PenColor;
  return result;
}

TColor TkxPCUltraFlatPainter::GetButtonFaceColor(TkxPCNavigatorButtonState AState) {
  switch (AState) {
  case nbsHotTrack:
    return clBtnFace;
  case nbsPressed:
    return clBtnShadow;
  default:
    return kxPCLightBtnFaceColor;
  }
}

TPoint TkxPCUltraFlatPainter::GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                                     TkxPCNavigatorButtonState AState) {
  // Skips the fixed points of ExtraFlat and goes straight to the standard placement, which takes
  // ARect into account.
  return TkxPCStandardPainter::GetButtonGlyphPosition(ARect, AButton, AState);
}

void TkxPCUltraFlatPainter::PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect,
                                              TkxPCNavigatorButtonState AState) {
  // Unlike in ExtraFlat the border is there in every state, so ARect always comes back a pixel
  // smaller on each side.
  ACanvas->FrameRect(ARect, AState == nbsPressed || AState == nbsHotTrack ? clBlack : clBtnShadow);
  ARect.Inflate(-1, -1);
}

TRect TkxPCUltraFlatPainter::GetFocusedTabFocusRect() {
  const int focused = FViewInfo->GetFocusedTabVisibleIndex();
  if (!FViewInfo->IsValidTabIndex(focused)) return {};
  TkxTabViewInfo* tab = GetTabViewInfo(focused);
  // Stays inside the outline and reaches to the open page side: a top tab of 10, 10, 70, 30 gives
  // 11, 11, 69, 30.
  return DeflateRectForPosition(tab->GetFullRect(), {1, 1, 1, 0}, tab->GetPaintingPosition());
}

void TkxPCUltraFlatPainter::PaintMainTabOutline(TkxCanvas* ACanvas, const TRect& R) {
  PaintMainTabSides(ACanvas, R, clBlack, clBlack);
}

// The row next to the page ends in a black line; the others show one between two face lines.
void TkxPCUltraFlatPainter::PaintRowSeparator(TkxCanvas* ACanvas, TRect& R, int ARow) {
  const TkxTabPosition position = GetRowPaintingPosition(ARow);
  // The choice depends on the main tab's row, so the separators of two rows change when the main
  // tab moves from one to the other.
  if (IsPageSideRow(ARow))
    PaintRowSeparatorLines(ACanvas, R, {clBtnFace, clBtnFace, clBlack}, position);
  else
    PaintRowSeparatorLines(ACanvas, R, {clBtnFace, clBlack, clBtnFace}, position);
}
