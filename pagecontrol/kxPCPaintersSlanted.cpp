// Style 9: slanted and cut-corner tabs. Each outline is built for a tab standing on top and turned
// for the tab's painting position; its region decides both what the tab paints and where it is hit.

#include <algorithm>

#include "foundation/qxOffice11.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCViewInfo.h"

// Sizes, shapes and paints tabs whose ends are slanted or have cut corners. BuildTabOutline is the
// one source of the shape: PaintTabOutline draws it, and CreateTabOutlineRegion makes from it the
// regions that clip a tab, bound its fill and answer IsPointInTab. Widths, indents and spacing
// depend on FCutValue, so it has to be set before they are asked for. PaintTabs works from front
// to back, starting with the main tab, and relies on PaintTab taking each finished tab out of the
// clip region. Slanted neighbours overlap through a negative spacing, which makes that order
// matter.
KX_CLASS_INFO(TkxPCSlantedPainter) {}

namespace {

bool is_vertical(TkxTabPosition APosition) { return APosition == tpLeft || APosition == tpRight; }

int count_of(TkxTabSlantPositions ASides) {
  return (ASides.Contains(spLeft) ? 1 : 0) + (ASides.Contains(spRight) ? 1 : 0);
}

// Line positions of a top tab as they lie once the tab is turned.
TLinePosition turned_line_position(TLinePosition APosition, TkxTabPosition ATabPosition) {
  // The corner values follow from the sides next to them. For tpRight, top becomes right and right
  // becomes top, so the corner between them, lpRT, stays itself and falls to the default.
  switch (ATabPosition) {
  case tpBottom:
    switch (APosition) {
    case lpLT: return lpLB;
    case lpT: return lpB;
    case lpRT: return lpRB;
    default: return APosition;
    }
  case tpLeft:
    switch (APosition) {
    case lpL: return lpB;
    case lpLT: return lpLB;
    case lpT: return lpL;
    case lpRT: return lpLT;
    case lpR: return lpT;
    default: return APosition;
    }
  case tpRight:
    switch (APosition) {
    case lpL: return lpB;
    case lpLT: return lpRB;
    case lpT: return lpR;
    case lpR: return lpT;
    default: return APosition;
    }
  default:
    return APosition;
  }
}

// Where the last point of an outline moves, by the side its segment lies on.
TPoint last_point_shift(TLinePosition APosition) {
  // The position's own value is the index, so the eight entries must stay in the order of the
  // enumeration.
  static const TPoint shifts[] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  return shifts[APosition];
}

} // namespace

TkxTabSlants* TkxPCSlantedPainter::Slants() const { return FViewInfo->GetTabSlants(); }

int TkxPCSlantedPainter::CalculateCutValue() {
  // A slant rises one pixel per pixel, so a tab 20 high needs 19 pixels along the strip, from (0,
  // 19) to (19, 0). The 6 of a cut corner is written out again in GetCutIndent and BuildTabOutline
  // and has to match there.
  return Slants()->GetKind() == skSlant ? CalculateTabNormalHeight() - 1 : 6;
}

int TkxPCSlantedPainter::GetCutIndent() { return Slants()->GetKind() == skSlant ? FCutValue : 6; }

TkxTabSlantPositions TkxPCSlantedPainter::GetCutSides() {
  // Only real slants count here. Cut corners and turned tabs give an empty set, so spacing,
  // margins and row lines treat them as tabs with upright ends.
  if (Slants()->GetKind() == skSlant && !FViewInfo->ActuallyRotate()) return Slants()->GetPositions();
  return {};
}

// --- sizes ---------------------------------------------------------------------------------------

int TkxPCSlantedPainter::CalculateTabNormalWidth(TkxTabViewInfo* ATabViewInfo) {
  // The base method returns a defined width as it is, so the maximum keeps even a tab with a width
  // of its own from getting too narrow for its slants.
  return std::max(TkxPCStandardPainter::CalculateTabNormalWidth(ATabViewInfo),
                  GetMinTabNormalWidth(ATabViewInfo->GetVisibleIndex()));
}

int TkxPCSlantedPainter::GetMinTabNormalWidth(int ATabVisibleIndex) {
  return CalculateTabWidthWithoutCaption(ATabVisibleIndex);
}

int TkxPCSlantedPainter::CalculateTabWidthWithoutCaption(int ATabVisibleIndex) {
  return std::max(TkxPCStandardPainter::CalculateTabWidthWithoutCaption(ATabVisibleIndex), GetMinSlantedTabWidth());
}

int TkxPCSlantedPainter::GetMinSlantedTabWidth() {
  // Turned tabs set no minimum of their own here, which leaves the base width to decide.
  if (FViewInfo->ActuallyRotate()) return 0;
  const int n = count_of(Slants()->GetPositions());
  if (n == 0) return 8;
  // With FCutValue 19, two slants need 38 - 4 + 8 = 42 pixels and one slant 19 - 2 + 8 = 25.
  if (Slants()->GetKind() == skSlant) return FCutValue * n - 2 * n + 8;
  // Each uncut end counts a border width in place of the cut: with a border of 1, one cut corner
  // needs 6 + 1 + 4 = 11 pixels.
  return FCutValue * n + GetFrameBorderWidth() * (2 - n) + 4;
}

int TkxPCSlantedPainter::GetHeaderButtonsGap(TkxPCNavigatorButton AButton1, TkxPCNavigatorButton AButton2) {
  return AButton1 == nbClose || AButton2 == nbClose ? 3 : 1;
}

int TkxPCSlantedPainter::GetButtonsAreaHorzIndent() { return FViewInfo->IsTabsContainer() ? 2 : 1; }

int TkxPCSlantedPainter::GetButtonsAreaVertIndent() { return FViewInfo->IsTabsContainer() ? 2 : 0; }

int TkxPCSlantedPainter::GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) {
  switch (AButton) {
  case nbGoDialog: return 13;
  case nbClose: return 16;
  default: return 17;
  }
}

TRect TkxPCSlantedPainter::GetPageClientBounds() {
  const TRect r = TkxPCStandardPainter::GetPageClientBounds();
  if (!FViewInfo->IsTabsContainer()) return r;
  // A negative inset grows the rectangle, here by 2 pixels on the tab side. PaintFrame uses the
  // same -2, so the frame and the client area move together.
  return DeflateRectForPosition(r, {0, -2, 0, 0}, FViewInfo->GetTabPosition());
}

TRect TkxPCSlantedPainter::GetPageClientOffsets() {
  TRect r = TkxPCStandardPainter::GetPageClientOffsets();
  const bool tabs = FViewInfo->IsTabsVisible();
  if (tabs && FViewInfo->IsTabsContainer()) {
    r.Top += 2;
  } else if (tabs && !IsFrameVisible()) {
    r.Top += 1;
    const int part = FViewInfo->FTopOrLeftPartRowCount;
    // Rows lie on both sides of the page only when the first part holds some rows but not all.
    // With 3 rows and 1 in the first part, the far side needs its pixel for the line as well.
    if (part != 0 && part != FViewInfo->FRowCount) r.Bottom += 1;
  }
  return r;
}

TRect TkxPCSlantedPainter::GetTabImageOffsets(int) {
  const int b = GetFrameBorderWidth();
  if (!FViewInfo->ActuallyRotate()) return {0, b + 3, 0, 1};
  // Turned tabs get equal offsets on both sides. Cut corners take one pixel more than other
  // shapes.
  const int across = Slants()->GetKind() == skCutCorner && !Slants()->GetPositions().Empty() ? b + 2 : b + 1;
  return {0, across, 0, across};
}

TRect TkxPCSlantedPainter::GetTabTextOffsets(int) {
  const int b = GetFrameBorderWidth();
  return FViewInfo->ActuallyRotate() ? TRect{0, b + 3, 0, b + 1} : TRect{0, b + 4, 0, 1};
}

TPoint TkxPCSlantedPainter::GetTabContentOffsets(int ATabVisibleIndex) {
  const int b = GetFrameBorderWidth();
  TPoint result;
  if (FViewInfo->ActuallyRotate()) {
    const int extra = Slants()->GetKind() == skCutCorner && !Slants()->GetPositions().Empty() ? 1 : 0;
    result = {2, b + 5 + extra};
    // A negative index stands for no particular tab, which has no text angle to ask for, so the
    // order is left as it is. GetTabContentOffsetsSum is the same either way.
    if (ATabVisibleIndex >= 0 && GetTabViewInfo(ATabVisibleIndex)->GetRelativeTextRotationAngle() == raMinus90)
      std::swap(result.X, result.Y);
  } else {
    const TkxTabSlantPositions positions = Slants()->GetPositions();
    // Each end is decided separately. With a left slant only, FCutValue 19 and a border of 1, the
    // result is 19 at the start and 3 at the end.
    result = {positions.Contains(spLeft) ? GetCutIndent() : b + 2, positions.Contains(spRight) ? GetCutIndent() : b + 2};
    if (FViewInfo->GetTextRotationAngle() == raMinus90) std::swap(result.X, result.Y);
  }
  return result;
}

TPoint TkxPCSlantedPainter::GetCompactTabContentOffsets(int ATabVisibleIndex) {
  return GetTabContentOffsets(ATabVisibleIndex);
}

int TkxPCSlantedPainter::GetTabContentOffsetsSum(int ATabVisibleIndex) {
  const TPoint offsets = GetTabContentOffsets(ATabVisibleIndex);
  return offsets.X + offsets.Y;
}

TRect TkxPCSlantedPainter::GetContainerTabsOffsets() {
  if (!FViewInfo->IsTabsContainer()) return {};
  const TkxTabSlantPositions sides = GetCutSides();
  // CalculateTabsPosition turns these margins for the tab position afterwards, so for bottom and
  // right tabs the start and end sides are looked up the other way round.
  const bool farFirst = FViewInfo->GetTabPosition() == tpBottom || FViewInfo->GetTabPosition() == tpRight;
  const bool leftCut = sides.Contains(farFirst ? spRight : spLeft);
  const bool rightCut = sides.Contains(farFirst ? spLeft : spRight);
  return {leftCut ? 1 : 2, 2, rightCut ? 1 : 2, 0};
}

TPoint TkxPCSlantedPainter::GetTabSpacing() {
  const int cuts = count_of(GetCutSides());
  // A negative value makes neighbours overlap by half a cut for each slanted side. FCutValue 19
  // gives 9 by integer division, so two slants overlap by 18 pixels. Rows overlap by 3.
  TPoint result{cuts == 0 ? 1 : -(FCutValue / 2) * cuts, -3};
  if (FViewInfo->ActuallyRotate()) kxPCSwapSpacing(result);
  return result;
}

TRect TkxPCSlantedPainter::GetTabsRectMargins() {
  const TkxTabSlantPositions sides = GetCutSides();
  const int start = sides.Contains(spLeft) ? 1 : 0, end = sides.Contains(spRight) ? 1 : 0;
  if (!is_vertical(FViewInfo->GetTabPosition())) return {start, 0, end, 0};
  // CalculateTabsPosition uses these as screen sides, unturned. On a vertical strip the start of a
  // tab is at the bottom, so the start margin goes there and the end margin to the top.
  return {0, end, 0, start};
}

TSize TkxPCSlantedPainter::GetTabImageExtent() {
  if (!HasTabImages()) return {0, 0};
  const TSize image = TurnedImageSize();
  const int border = FViewInfo->GetImageBorder();
  return {image.cx + 2 * border, image.cy + 2 * border};
}

int TkxPCSlantedPainter::GetTabCaptionWidth(int ATabVisibleIndex) {
  int result = TkxPCStandardPainter::GetTabCaptionWidth(ATabVisibleIndex);
  // The base width calculation reserves an image area for every turned tab once there are images,
  // so a turned tab without an image gets the distance too.
  if (TabHasImage(ATabVisibleIndex) || (HasTabImages() && FViewInfo->ActuallyRotate()))
    result += GetImageTextDistance(ATabVisibleIndex);
  return result;
}

int TkxPCSlantedPainter::CalculateTextTabHeight() {
  const TRect text = GetTabTextOffsets(-1), image = GetTabImageOffsets(-1);
  // Text and image each bring their own offsets, and the taller of the two sums decides. An image
  // of 16 with a border of 1 counts as 18 before its offsets.
  return std::max(GetMaxTextHeight() + text.Top + text.Bottom, GetTabImageExtent().cy + image.Top + image.Bottom);
}

// --- colours -------------------------------------------------------------------------------------------

TColor TkxPCSlantedPainter::GetPageColor() {
  // In a container the page takes the main tab's assigned colour, so that the two read as one
  // surface. The fallback clBtnFace is the same one GetTabBodyColor uses for containers. Without a
  // main tab the base colour stands.
  const int main = FViewInfo->GetMainTabVisibleIndex();
  if (!FViewInfo->IsTabsContainer() || main == -1) return TkxPCStandardPainter::GetPageColor();
  const TColor color = GetTabAssignedColor(main);
  return color == clDefault ? clBtnFace : color;
}

TColor TkxPCSlantedPainter::GetTabBodyColor(int ATabVisibleIndex) {
  // Highlighting wins over an assigned colour, and an assigned colour over the default.
  if (GetTabViewInfo(ATabVisibleIndex)->IsHighlighted()) return GetHighlightColor();
  const TColor color = GetTabAssignedColor(ATabVisibleIndex);
  if (color != clDefault) return color;
  return FViewInfo->IsTabsContainer() ? clBtnFace : FViewInfo->GetColor();
}

void TkxPCSlantedPainter::GetSlantedTabGradientColors(int ATabVisibleIndex, TColor& AColor1, TColor& AColor2) {
  const TColor body = GetTabBodyColor(ATabVisibleIndex);
  if (GetTabViewInfo(ATabVisibleIndex)->IsHotTrack()) {
    AColor1 = kxPCLightColor(body, 20);
    AColor2 = body;
  } else {
    AColor1 = kxPCLightColor(body, 13);
    AColor2 = qxScaleColorChannels(body, 90);
  }
}

TkxPCButtonGlyphParams TkxPCSlantedPainter::GetButtonGlyphParams(TkxPCNavigatorButton AButton,
                                                                 TkxPCNavigatorButtonState AState) {
  TkxPCButtonGlyphParams result = TkxPCStandardPainter::GetButtonGlyphParams(AButton, AState);
  // Forcing Enabled keeps PaintNavigatorButton out of its embossed branch. A disabled button shows
  // instead by the clBtnShadow that GetButtonGlyphColor returns. Thin selects the narrower cross
  // for the close button.
  result.Enabled = true;
  result.Thin = AButton == nbClose;
  return result;
}

TColor TkxPCSlantedPainter::GetButtonFaceColor(TkxPCNavigatorButtonState AState) {
  switch (AState) {
  case nbsHotTrack: return qxMixColors(clBtnFace, clWhite, 35);
  case nbsPressed: return qxMixColors(clBtnFace, clBlack, 90);
  default: return clBtnFace;
  }
}

TColor TkxPCSlantedPainter::GetButtonGlyphColor(TkxPCNavigatorButtonState AState) {
  if (AState == nbsDisabled || !FViewInfo->IsEnabled()) return clBtnShadow;
  if (AState == nbsPressed) return qxMixColors(FViewInfo->GetColor(), clWhite, 10);
  return clBtnText;
}

// --- the outline ---------------------------------------------------------------------------------------

void TkxPCSlantedPainter::BuildTabOutline(int W, int H, TPoints& APoints, TLinePositions& APositions) {
  // The points run from the page end of the left side, over the outer edge, to the page end of the
  // right side. The left part adds one line fewer than points and the right part as many lines as
  // points, the first of them being the top edge. There is thus always one line fewer than points,
  // which CreateTabOutlineRegion needs when it reverses both lists.
  const TkxTabSlantKind kind = Slants()->GetKind();
  const TkxTabSlantPositions positions = Slants()->GetPositions();
  // Turned tabs lose their slants and get the small rounded corners of an unslanted side.
  const bool unslanted = FViewInfo->ActuallyRotate() && kind == skSlant;
  // When one corner is cut, the uncut one is drawn square. With no cut side at all, both corners
  // are rounded by 2 pixels.
  const bool square = kind == skCutCorner && !positions.Empty();
  if (!positions.Contains(spLeft) || unslanted) {
    if (square)
      kxPCAddOutlinePoints(APoints, {{0, H - 1}, {0, 0}}, APositions, {lpL});
    else
      kxPCAddOutlinePoints(APoints, {{0, H - 1}, {0, 2}, {2, 0}}, APositions, {lpL, lpLT});
  } else if (kind == skSlant) {
    kxPCAddOutlinePoints(APoints, {{0, H - 1}, {H - 1, 0}}, APositions, {lpLT});
  } else {
    kxPCAddOutlinePoints(APoints, {{0, H - 1}, {0, 6}, {6, 0}}, APositions, {lpL, lpLT});
  }
  if (!positions.Contains(spRight) || unslanted) {
    if (square)
      kxPCAddOutlinePoints(APoints, {{W - 1, 0}, {W - 1, H - 1}}, APositions, {lpT, lpR});
    else
      kxPCAddOutlinePoints(APoints, {{W - 3, 0}, {W - 1, 2}, {W - 1, H - 1}}, APositions, {lpT, lpRT, lpR});
  } else if (kind == skSlant) {
    // For W = 60 and H = 20 the right slant runs from (40, 0) to (59, 19), mirroring the left one.
    kxPCAddOutlinePoints(APoints, {{W - H, 0}, {W - 1, H - 1}}, APositions, {lpT, lpRT});
  } else {
    kxPCAddOutlinePoints(APoints, {{W - 7, 0}, {W - 1, 6}, {W - 1, H - 1}}, APositions, {lpT, lpRT, lpR});
  }
}

// The frame across the strip ends at ARect's bottom edge whatever the position.
TPoint TkxPCSlantedPainter::PlacePoint(const TRect& ARect, TkxTabPosition APosition, const TPoint& APoint) {
  // For a left tab 20 wide and 60 high at the origin, across is 20, so local y = 0 lies at 40 and
  // the frame fills the bottom 20 rows. For horizontal tabs across is the full height, and y
  // starts at the top edge.
  const int across = is_vertical(APosition) ? ARect.Width() : ARect.Height();
  return {ARect.Left + APoint.X, ARect.Bottom - across + APoint.Y};
}

TkxRegion* TkxPCSlantedPainter::CreateTabOutlineRegion(TkxCanvas*, int ATabVisibleIndex, bool AForPainting) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TRect r = tab->GetFullRect();
  const TkxTabPosition position = tab->GetPaintingPosition();
  int w, h;
  kxPCGetOrientedSize(r, !is_vertical(position), w, h);
  TPoints points;
  TLinePositions lines;
  BuildTabOutline(w, h, points, lines);
  for (TPoint& p : points) p = TurnPoint(r, position, p);
  // Bottom and right tabs are mirrored by the turn, which makes the points run the other way
  // round. Reversing points and lines together gives every position the same direction and keeps
  // each line with its two points.
  if (position == tpBottom || position == tpRight) {
    std::reverse(points.begin(), points.end());
    std::reverse(lines.begin(), lines.end());
  }
  for (TLinePosition& line : lines) line = turned_line_position(line, position);
  // A left tab whose first edge is a slant starts at the page end of that slant, so the first
  // point moves one pixel further along the diagonal, to the right and down.
  if (position == tpLeft && lines.front() == lpLB) points.front() = {points.front().X + 1, points.front().Y + 1};
  // The shifts are screen directions, so the line must already be reversed and turned when it is
  // looked up.
  const TPoint shift = last_point_shift(lines.back());
  points.back() = {points.back().X + shift.X, points.back().Y + shift.Y};
  return kxPCCreateOutlineRegion(points, lines, AForPainting);
}

TkxRegion* TkxPCSlantedPainter::GetTabClipRegion(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  TkxRegion* result = CreateTabOutlineRegion(ACanvas, ATabVisibleIndex, false);
  const TRect visible = tab->GetVisibleRect();
  // Cutting to the visible part comes before the join is added. The join lies outside the visible
  // rectangle, and a later intersection would remove it again.
  result->Combine(NewObject<TkxRegion>(visible), roIntersect);
  if (tab->IsMainTab()) {
    // The main tab also owns the strip between itself and the page. Subtracting the visible
    // rectangle leaves just that strip, so the tab's own outline is not filled out to a rectangle.
    const TRect extended = detail::extend_towards_page(visible, tab->GetPaintingPosition());
    auto* join = NewObject<TkxRegion>(extended);
    join->Combine(NewObject<TkxRegion>(visible), roSubtract);
    result->Combine(join, roAdd);
  }
  return result;
}

// Where slanted neighbours overlap, the main tab lies on top of its left neighbour.
bool TkxPCSlantedPainter::IsPointInTab(int ATabVisibleIndex, int X, int Y) {
  auto contains = [&](int AIndex) {
    TkxRegion* region = GetTabClipRegion(nullptr, AIndex);
    const bool result = PtInRegion(region->GetHandle(), X, Y);
    region->Free();
    return result;
  };
  if (!contains(ATabVisibleIndex)) return false;
  int first, last;
  FViewInfo->InitializeVisibleTabRange(first, last);
  // Only the following tab is asked, and only inside the visible range. If tab 3 is the main tab,
  // a point in the overlap with tab 2 belongs to 3 and is refused for 2.
  const int next = ATabVisibleIndex + 1;
  return !(next >= first && next <= last && GetTabViewInfo(next)->IsMainTab() && contains(next));
}

// --- painting ------------------------------------------------------------------------------------------

void TkxPCSlantedPainter::PaintFocusRect(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  TRect r = tab->FTextRect;
  if (r.IsEmpty()) return;
  // Turned text grows by 2 along and 3 across it: on the screen, the same as upright text.
  r.Inflate(3, 2);
  ACanvas->GetBrush()->SetColor(GetTabBodyColor(ATabVisibleIndex));
  DrawTabFocusRect(ACanvas, ATabVisibleIndex, r);
}

void TkxPCSlantedPainter::PaintTabs(TkxCanvas* ACanvas) {
  detail::tab_painting_watch control(FViewInfo);
  int first, last;
  FViewInfo->InitializeVisibleTabRange(first, last);
  const int main = FViewInfo->GetMainTabVisibleIndex();
  // PaintTab removes a painted tab from the clip region, so the main tab, painted first, cannot be
  // covered by the neighbours that overlap it.
  if (main >= first && main <= last && main != -1) PaintTab(ACanvas, main);
  // Painting a tab may end the control's life, so this check has to come before the row counts are
  // read from the view info.
  if (!control.alive()) return;
  const int rows = FViewInfo->FRowCount, topRows = FViewInfo->FTopOrLeftPartRowCount;
  auto paint_row = [&](int ARow, bool ANoSides, bool AFullWidth) {
    int rowFirst = -1, rowLast = -1;
    for (int i = first; i <= last; ++i) {
      if (GetTabViewInfo(i)->FVisibleRow != ARow) continue;
      if (rowFirst == -1) rowFirst = i;
      rowLast = i;
      if (i != main) PaintTab(ACanvas, i);
      if (!control.alive()) return;
    }
    // The lines follow the row's tabs and so stay out of the areas those tabs have taken from the
    // clip region. A row without visible tabs gets no lines.
    if (rowFirst != -1) PaintRowLines(ACanvas, rowFirst, rowLast, ANoSides, AFullWidth);
  };
  // Rows are painted outwards from the split between the two parts. With 3 rows and 2 in the first
  // part the order is 1, 0, 2. Rows 1 and 2 get lines over the full width, while rows 0 and 2, the
  // outermost, get no side lines.
  for (int row = topRows - 1; row >= 0 && control.alive(); --row)
    paint_row(row, row == 0, row == topRows - 1);
  for (int row = topRows; row < rows && control.alive(); ++row)
    paint_row(row, row == rows - 1, row == topRows);
}

void TkxPCSlantedPainter::PaintRowLines(TkxCanvas* ACanvas, int AFirst, int ALast, bool ANoSides, bool AFullWidth) {
  const TkxTabPosition position = GetTabViewInfo(AFirst)->GetPaintingPosition();
  const TRect a = GetTabViewInfo(AFirst)->GetVisibleRect(), b = GetTabViewInfo(ALast)->GetVisibleRect();
  // The first tab is not assumed to lie left of or above the last one, so the bounds are taken by
  // minimum and maximum.
  TRect r{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
  const TkxTabSlantPositions sides = GetCutSides();
  const bool toStart = AFullWidth || sides.Contains(spLeft), toEnd = AFullWidth || sides.Contains(spRight);
  const TkxBorder start = is_vertical(position) ? bBottom : bLeft, end = is_vertical(position) ? bTop : bRight;
  if (is_vertical(position)) {
    if (toStart) r.Bottom = FViewInfo->GetHeight();
    if (toEnd) r.Top = 0;
  } else {
    if (toStart) r.Left = 0;
    if (toEnd) r.Right = FViewInfo->GetWidth();
  }
  // The outer side moves in by 3 pixels, the amount by which rows overlap. The page side moves out
  // by 1, so the line falls just beyond the tabs.
  r = DeflateRectForPosition(r, {0, 3, 0, -1}, position);
  std::vector<TkxBorder> edges;
  if (!ANoSides && sides.Contains(spLeft)) edges.push_back(start);
  if (!ANoSides && sides.Contains(spRight)) edges.push_back(end);
  // Indexed by tab position: the page lies below top tabs, above bottom tabs, right of left tabs
  // and left of right tabs.
  static const TkxBorder pageSide[] = {bBottom, bTop, bRight, bLeft};
  edges.push_back(pageSide[position]);
  kxPCDrawEdges(ACanvas, r, edges, std::vector<TColor>(edges.size(), GetOutlineColor()), true);
}

void TkxPCSlantedPainter::PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect, TkxPCNavigatorButtonState AState) {
  ACanvas->FrameRect(ARect, AState == nbsPressed || AState == nbsHotTrack ? clBlack : clBtnShadow);
  ARect.Inflate(-1, -1);
}

void TkxPCSlantedPainter::PaintFrame(TkxCanvas* ACanvas) {
  // The base version is named on purpose: this class's own already grows the tab side by 2 in a
  // container, and the step below would add that a second time.
  TRect r = TkxPCStandardPainter::GetPageClientBounds();
  r.Inflate(1, 1);
  if (FViewInfo->IsTabsContainer()) r = DeflateRectForPosition(r, {0, -2, 0, 0}, FViewInfo->GetTabPosition());
  ACanvas->FrameRect(r, GetOutlineColor());
}

void TkxPCSlantedPainter::FillTabBody(TkxCanvas* ACanvas, const TRect& ARect, int ATabVisibleIndex, TColor) {
  if (!SetClipToRect(ACanvas, ARect, true)) return;
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  // The body is laid out over the full tab rectangle, not over ARect, so a partly filled gradient
  // matches the one PaintTabShape draws.
  PaintSlantedTabBody(ACanvas, tab->GetFullRect(), false, is_vertical(tab->GetPaintingPosition()), ATabVisibleIndex);
  RestoreClip(ACanvas);
}

void TkxPCSlantedPainter::PaintSlantedTabBody(TkxCanvas* ACanvas, const TRect& R, bool AFlip, bool AVertical,
                                              int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const bool hotMain = tab->IsMainTab() && tab->IsHotTrack() && HotTracksMainTab();
  // The main tab is filled with one flat colour, the same one its join to the page uses, unless it
  // shows hot tracking.
  if (tab->IsMainTab() && !hotMain) {
    ACanvas->FillRect(R, GetTabBodyColor(ATabVisibleIndex));
    return;
  }
  TColor c1, c2;
  if (FViewInfo->GetOptions().Contains(pcoGradient)) {
    GetSlantedTabGradientColors(ATabVisibleIndex, c1, c2);
  } else {
    // Equal colours make the swaps below harmless.
    c1 = c2 = GetTabBodyColor(ATabVisibleIndex);
  }
  const TkxTabPosition position = tab->GetPaintingPosition();
  if (hotMain && (position == tpBottom || position == tpRight)) std::swap(c1, c2);
  if (AFlip) std::swap(c1, c2);
  qxPaintGradient(ACanvas->GetHandle(), R, c1, c2, AVertical);
}

void TkxPCSlantedPainter::PaintTabOutline(TkxCanvas* ACanvas, int ATabVisibleIndex, const TRect& R) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TkxTabPosition position = tab->GetPaintingPosition();
  int w, h;
  kxPCGetOrientedSize(R, !is_vertical(position), w, h);
  TPoints points;
  TLinePositions lines;
  BuildTabOutline(w, h, points, lines);
  // DrawRotatedPolyline receives the position itself, so the points are only placed in the
  // unturned frame here, not turned as they are for the region.
  for (TPoint& p : points) p = PlacePoint(R, position, p);
  DrawRotatedPolyline(ACanvas, R, GetOutlineColor(), position, points);
}

void TkxPCSlantedPainter::PaintHotBand(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  if (!tab->IsHotTrack() && !tab->IsMainTab()) return;
  const TRect full = tab->GetFullRect();
  // The band is what the inner rectangle leaves at the outer edge: with a border of 1 it is 4
  // pixels deep.
  const TRect inner = DeflateRectForPosition(full, {0, GetFrameBorderWidth() + 3, 0, 0}, tab->GetPaintingPosition());
  auto* band = NewObject<TkxRegion>(full);
  band->Combine(NewObject<TkxRegion>(inner), roSubtract);
  ACanvas->FillRegion(band, clHighlight);
  // Taking the band out of the clip keeps the body, painted next, from covering it. PaintTabShape
  // restores the clip afterwards.
  ACanvas->SetClipRegion(band, roSubtract);
}

void TkxPCSlantedPainter::PaintTabShape(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  ACanvas->SaveClipRegion();
  // The outline is drawn before the clip is narrowed, because the painting region is meant for the
  // body and not for the line around it.
  PaintTabOutline(ACanvas, ATabVisibleIndex, tab->GetFullRect());
  ACanvas->SetClipRegion(CreateTabOutlineRegion(ACanvas, ATabVisibleIndex, true), roIntersect);
  PaintHotBand(ACanvas, ATabVisibleIndex);
  PaintSlantedTabBody(ACanvas, tab->GetFullRect(), false, is_vertical(tab->GetPaintingPosition()), ATabVisibleIndex);
  ACanvas->RestoreClipRegion();
  // The join lies outside the tab's outline, so it has to wait until the narrowed clip is gone.
  if (tab->IsMainTab()) PaintMainTabJoin(ACanvas, ATabVisibleIndex);
}

void TkxPCSlantedPainter::PaintMainTabJoin(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TkxTabPosition position = tab->GetPaintingPosition();
  const TRect visible = tab->GetVisibleRect();
  const TRect extended = detail::extend_towards_page(visible, position);
  auto* join = NewObject<TkxRegion>(extended);
  join->Combine(NewObject<TkxRegion>(visible), roSubtract);
  ACanvas->FillRegion(join, GetTabBodyColor(ATabVisibleIndex));
  join->Free();
  const TRect full = tab->GetFullRect();
  int w, h;
  kxPCGetOrientedSize(full, !is_vertical(position), w, h);
  const TkxTabSlantPositions sides = GetCutSides();
  auto corner = [&](int X) {
    if (visible.IsEmpty()) return;
    const TPoint p = TurnPoint(full, position, {X, h});
    ACanvas->SetPixel(p.X, p.Y, GetOutlineColor());
  };
  // An upright end leaves one outline pixel in the first row beyond the tab, so that the side line
  // meets the line along the page. A slanted end gets none.
  if (!sides.Contains(spLeft)) corner(0);
  if (!sides.Contains(spRight)) corner(w - 1);
}
