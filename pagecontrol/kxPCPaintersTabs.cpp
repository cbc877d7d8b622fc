// The Tabs style: classic 3D notebook tabs. The selected (main) tab grows two pixels along both
// ends and away from the page and runs one pixel into the page frame, whose lines it interrupts;
// its neighbours are clipped so that they never draw over it. The themed path is in
// kxPCPaintersTabsNative.cpp.

#include <algorithm>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/qxCore.h"
#include "foundation/qxThemeManager.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCPainters.h"

// Supplies the geometry, colours, clipping and drawing for one page control style, mostly by
// adjusting what TkxPCStandardPainter returns. Many methods first ask CanPaintNatively() and take
// either themed measures or the classic ones, so a size changed on one path has to be checked on
// the other. Layout comes from CalculateTabsPosition and the offset methods, which work from the
// state held in FViewInfo. Painting then goes from PaintTabs through PaintTabShape to
// PaintTabBorder and PaintTabCorners, each drawing over the result of the one before. Rectangles
// exclude their Right and Bottom, so R - 1 and B - 1 are a tab's last pixels.
KX_CLASS_INFO(TkxPCTabsPainter) {}

namespace detail {

// Moves only the edge that faces the page, by one pixel. For tpTop a rectangle ending at Bottom 20
// ends at 21 and so takes in pixel row 20, the one PaintTabBorder uses to open the frame line.
// Clipping and invalidation both go through here, so they agree on that extra row or column.
TRect extend_towards_page(TRect R, TkxTabPosition APosition) {
  switch (APosition) {
  case tpTop:
    ++R.Bottom;
    break;
  case tpBottom:
    --R.Top;
    break;
  case tpLeft:
    ++R.Right;
    break;
  case tpRight:
    --R.Left;
    break;
  }
  return R;
}

} // namespace detail

// --- identity ------------------------------------------------------------------------------------------

bool TkxPCTabsPainter::HasLookAndFeel(TkxLookAndFeel* ALookAndFeel) {
  TkxCustomLookAndFeelPainter* painter = ALookAndFeel ? ALookAndFeel->GetAvailablePainter(totTab) : nullptr;
  if (!painter) return false;
  const TkxLookAndFeelStyle style = painter->LookAndFeelStyle();
  return style == lfsStandard || style == lfsNative;
}

bool TkxPCTabsPainter::IsDefault(TkxLookAndFeel* ALookAndFeel) {
  return ALookAndFeel && ALookAndFeel->GetNativeStyle();
}

// The result is null when there is no painters manager, so callers have to allow for that.
TkxCustomLookAndFeelPainter* TkxPCTabsPainter::BaseLookAndFeelPainter() {
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  return manager ? manager->GetPainter(CanPaintNatively() ? lfsNative : lfsStandard) : nullptr;
}

// --- sizes and offsets ---------------------------------------------------------------------------------

TRect TkxPCTabsPainter::GetTabFullRectOffsets(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  if (!tab->IsMainTab()) return TkxPCStandardPainter::GetTabFullRectOffsets(ATabVisibleIndex);
  switch (tab->GetPaintingPosition()) {
  case tpBottom:
    return {-2, -1, 2, 2};
  case tpLeft:
    return {-2, -2, 1, 2};
  case tpRight:
    return {-1, -2, 2, 2};
  default:
    return {-2, -2, 2, 1};
  }
}

int TkxPCTabsPainter::GetHeaderButtonHeight() {
  return CanPaintNatively() ? GetNativeButtonHeight() : TkxPCStandardPainter::GetHeaderButtonHeight();
}

// The && binds tighter than the ?:, so 21 needs both conditions and every other case gives 17.
int TkxPCTabsPainter::GetNativeButtonHeight() { return qxPlatformNT && IsWinVistaOrLater ? 21 : 17; }

int TkxPCTabsPainter::GetHeaderButtonsGap(TkxPCNavigatorButton AButton1, TkxPCNavigatorButton AButton2) {
  return CanPaintNatively() ? GetNativeHeaderButtonsDistance(AButton1, AButton2) : 0;
}

int TkxPCTabsPainter::GetNativeHeaderButtonsDistance(TkxPCNavigatorButton AButton1,
                                                     TkxPCNavigatorButton AButton2) {
  // The pair is tested in both orders because the two buttons can be passed either way round.
  const bool goAndClose = (AButton1 == nbGoDialog && AButton2 == nbClose) ||
                          (AButton1 == nbClose && AButton2 == nbGoDialog);
  return IsWinVistaOrLater && goAndClose ? 1 : 0;
}

int TkxPCTabsPainter::GetButtonsAreaHorzIndent() { return FViewInfo->IsTabsContainer() ? 2 : 0; }
int TkxPCTabsPainter::GetButtonsAreaVertIndent() { return FViewInfo->IsTabsContainer() ? 2 : 0; }

TRect TkxPCTabsPainter::GetTabButtonsOffsets(int ATabVisibleIndex) {
  TRect result = TkxPCStandardPainter::GetTabButtonsOffsets(ATabVisibleIndex);
  // An index of -1 means there is no tab to ask, so the test must come before GetTabViewInfo. The
  // classic path shifts the buttons one pixel, and the sign flips for upside-down text so that the
  // shift follows the tab's content.
  if (ATabVisibleIndex != -1 && !CanPaintNatively())
    result.Top += GetTabViewInfo(ATabVisibleIndex)->GetRelativeTextRotationAngle() == ra180 ? -1 : 1;
  return result;
}

TRect TkxPCTabsPainter::GetHeaderButtonContentOffsets() {
  return CanPaintNatively() ? TRect{4, 4, 4, 4} : TkxPCStandardPainter::GetHeaderButtonContentOffsets();
}

TRect TkxPCTabsPainter::GetPageClientOffsets() {
  TRect result = TkxPCStandardPainter::GetPageClientOffsets();
  // The adjustment shrinks as the border widens: a border of 1 adds 2 and a border of 2 adds 1, so
  // that border and adjustment together make 3.
  if (FViewInfo->IsTabsContainer() && !CanPaintNatively()) result.Top += 3 - GetFrameBorderWidth();
  return result;
}

TRect TkxPCTabsPainter::GetTabImageOffsets(int ATabVisibleIndex) {
  TRect result = TkxPCStandardPainter::GetTabImageOffsets(ATabVisibleIndex);
  // GetTabTextOffsets adds the same pixel for upside-down text. Change both together, or image and
  // text no longer line up with each other.
  if (GetTabViewInfo(ATabVisibleIndex)->GetRelativeTextRotationAngle() == ra180) ++result.Bottom;
  return result;
}

TRect TkxPCTabsPainter::GetTabTextOffsets(int ATabVisibleIndex) {
  TRect result = TkxPCStandardPainter::GetTabTextOffsets(ATabVisibleIndex);
  if (GetTabViewInfo(ATabVisibleIndex)->GetRelativeTextRotationAngle() == ra180) ++result.Bottom;
  return result;
}

TPoint TkxPCTabsPainter::GetTabImageOnlyOffsets(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TkxRotationAngle angle = tab->GetRelativeTextRotationAngle();
  TPoint result{0, 0};
  // Only a main tab on a rotated control is shifted; every other tab keeps {0, 0}, for which the
  // swap below has no effect. With raPlus90 the first choice is {1, 2}, and the native path then
  // turns it into {2, 1}, the same as for raMinus90.
  if (tab->IsMainTab() && FViewInfo->ActuallyRotate()) result = angle == raMinus90 ? TPoint{2, 1} : TPoint{1, 2};
  if (CanPaintNatively() && angle == raPlus90) std::swap(result.X, result.Y);
  return result;
}

// The offsets are built up as if the text were horizontal and turned at the very end. A native tab
// with a thick border, buttons, part 3 and raPlus90 on a rotated control goes from {4, 5} to {4,
// 6} and ends as {6, 4}.
TPoint TkxPCTabsPainter::GetTabContentOffsets(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  TPoint result{3, 3};
  if (HasThickTabBorder(ATabVisibleIndex)) result = FViewInfo->ActuallyRotate() ? TPoint{4, 5} : TPoint{5, 5};
  const bool native = CanPaintNatively();
  if (native && tab->HasButtons()) {
    // Both variables start without a value and are filled by GetTabThemePartAndState, so part may
    // be read only after that call.
    int part, state;
    GetTabThemePartAndState(ATabVisibleIndex, part, state);
    if (part == 3) ++result.Y;
  }
  const TkxRotationAngle angle = tab->GetRelativeTextRotationAngle();
  // The swap has to stay last. Done earlier, the extra pixel for part 3 would go to the wrong
  // axis. The classic path swaps for raMinus90 only, the native path for both quarter turns.
  if (angle == raMinus90 || (native && angle == raPlus90)) std::swap(result.X, result.Y);
  return result;
}

// Compact tabs get no tighter spacing in this style; whatever changes in GetTabContentOffsets
// applies to them too.
TPoint TkxPCTabsPainter::GetCompactTabContentOffsets(int ATabVisibleIndex) {
  return GetTabContentOffsets(ATabVisibleIndex);
}

TRect TkxPCTabsPainter::GetFrameBorderWidths() {
  return CanPaintNatively() ? GetFrameContentOffsets() : TkxPCStandardPainter::GetFrameBorderWidths();
}

int TkxPCTabsPainter::GetMinFrameSize() {
  return FViewInfo->IsTabsContainer() ? GetFrameBorderWidth() + 3 : TkxPCStandardPainter::GetMinFrameSize();
}

int TkxPCTabsPainter::CalculateTextTabHeight() {
  return TkxPCStandardPainter::CalculateTextTabHeight() - (FViewInfo->ActuallyRotate() ? 2 : 3);
}

TRect TkxPCTabsPainter::CalculateTabsAreaOffsets() {
  TRect result = TkxPCStandardPainter::CalculateTabsAreaOffsets();
  --result.Top;
  return result;
}

// Insets all four sides equally, whereas PaintFocusRect works from the full rectangle and leaves
// only one pixel on the page's side.
TRect TkxPCTabsPainter::CalculateTabFocusRect(const TRect& ABounds) {
  return {ABounds.Left + 2, ABounds.Top + 2, ABounds.Right - 2, ABounds.Bottom - 2};
}

// The strip takes its navigator buttons at the end the navigator position names; the tabs leave
// two pixels at both ends of the row for the main tab to grow into.
void TkxPCTabsPainter::CalculateTabsPosition(TkxPCTabsPosition& ATabsPosition) {
  const TRect bounds = FViewInfo->GetControlBounds();
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  const bool horizontal = IsHorizontalRow();
  const int area = GetHeaderButtonsAreaWidth();
  const TRect margins = FViewInfo->IsTabsContainer() ? GetContainerTabsOffsets() : TRect{};
  // This is the depth taken on the side away from the page, written as Top because the insets are
  // expressed for tpTop and turned to the real position afterwards. The normal tabs start two
  // pixels deeper, which is the room the main tab grows into.
  const int across = GetHeaderButtonsExtraHeight() + margins.Top;
  TRect normal = kxPCRotateRectSides({0, across + 2, 0, 0}, position);
  TRect extended = DeflateRectForPosition(bounds, {0, across, 0, 0}, position);
  const int extent = horizontal ? bounds.Width() : bounds.Height();
  // These four are references, so assigning to them edits extended and normal in place along the
  // direction of the row. Both rectangles must therefore be copied into ATabsPosition only after
  // the branches below. Note the different units: start and end are coordinates, while normalStart
  // and normalEnd are insets from the two ends.
  int& start = horizontal ? extended.Left : extended.Top;
  int& end = horizontal ? extended.Right : extended.Bottom;
  int& normalStart = horizontal ? normal.Left : normal.Top;
  int& normalEnd = horizontal ? normal.Right : normal.Bottom;
  // With several lines, or with no button area, the row keeps its whole length apart from the
  // container margins. The left margin serves for both ends, also when the row is vertical.
  if (FViewInfo->GetMultiLine() || area == 0) {
    start = margins.Left;
    end = extent - margins.Left;
    normalStart = normalEnd = margins.Left + 2;
  } else {
    const TkxPCNavigatorPosition navigator = FViewInfo->GetNavigatorPosition();
    // The far end is the right one for a horizontal row and the bottom one for a vertical row, so
    // npRightTop counts as far only in the first case and npLeftBottom only in the second.
    const bool atFarEnd = horizontal ? navigator == npRightTop || navigator == npRightBottom
                                     : navigator == npLeftBottom || navigator == npRightBottom;
    start = atFarEnd ? margins.Left : area;
    end = atFarEnd ? extent - area : extent - margins.Left;
    normalStart = start + 2;
    // Turns the coordinate back into an inset. With an extent of 300, buttons 40 wide at the far
    // end and no margins, start is 0 and end is 260; normalStart becomes 2, normalEnd 300 - 260 +
    // 2 = 42, and NormalRowWidth 300 - 2 - 42 = 256.
    normalEnd = extent - end + 2;
  }
  ATabsPosition.ExtendedTabsRect = extended;
  // The insets in normal were already turned by kxPCRotateRectSides, so tpTop is passed to keep
  // them from being turned a second time.
  ATabsPosition.NormalTabsRect = DeflateRectForPosition(bounds, normal, tpTop);
  ATabsPosition.NormalRowWidth = extent - normalStart - normalEnd;
  ATabsPosition.ExtendedTopOrLeftTabsRectBottomOrRightBorderOffset = position == tpTop || position == tpLeft ? 1 : 0;
  ATabsPosition.ExtendedBottomOrRightTabsRectTopOrLeftBorderOffset =
      position == tpBottom || position == tpRight ? -1 : 0;
  ATabsPosition.MinDistanceBetweenTopOrLeftAndBottomOrRightExtendedTabsRects = 0;
  CalculateHeaderButtonsBounds();
}

// --- colours and clipping ------------------------------------------------------------------------------

TColor TkxPCTabsPainter::GetTabBodyColor(int ATabVisibleIndex) {
  if (GetTabViewInfo(ATabVisibleIndex)->IsHighlighted()) return GetHighlightColor();
  const TColor color = GetTabAssignedColor(ATabVisibleIndex);
  return color == clDefault ? clBtnFace : color;
}

TkxRegion* TkxPCTabsPainter::GetTabClipRegion(TkxCanvas*, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  TRect r = tab->GetVisibleRect();
  if (tab->IsMainTab()) r = detail::extend_towards_page(r, tab->GetPaintingPosition());
  return NewObject<TkxRegion>(r);
}

// With roSet the main tab's region replaces the clip in force, so the extra row towards the page
// is not cut away. With roIntersect the other tabs can only narrow the clip, never reach beyond
// it.
TkxRegionOperation TkxPCTabsPainter::GetTabClipRegionOperation(int ATabVisibleIndex) {
  return GetTabViewInfo(ATabVisibleIndex)->IsMainTab() ? roSet : roIntersect;
}

// Extends the rectangle for every tab, not just the main one, so the opening in the frame line is
// repainted whichever way the tab's state has changed.
void TkxPCTabsPainter::InvalidateTab(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  FViewInfo->InvalidateRect(detail::extend_towards_page(tab->GetVisibleRect(), tab->GetPaintingPosition()), false);
}

// A tab that stops being the main tab shrinks: its whole part of the strip is repainted.
void TkxPCTabsPainter::RepaintTab(int ATabVisibleIndex, TkxPCTabChange AChange) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  // The tab already reports its new state here, so its visible rectangle no longer covers the
  // pixels it is giving up; the extended rectangle does.
  if (AChange == tcMainTab && !tab->IsMainTab())
    FViewInfo->InvalidateRect(FViewInfo->GetTabExtendedRect(tab), false);
  else
    InvalidateTab(ATabVisibleIndex);
}

// --- painting ------------------------------------------------------------------------------------------

void TkxPCTabsPainter::PaintFocusRect(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  if (!tab->IsFocused()) return;
  // The insets are written for tpTop, with 1 on the page's side, and then turned. A tpTop tab of
  // {0, 0, 100, 20} gets a focus rectangle of {2, 2, 98, 19}.
  const TRect offsets = kxPCRotateRectSides({2, 2, 2, 1}, tab->GetPaintingPosition());
  const TRect r = tab->GetFullRect();
  DrawTabFocusRect(ACanvas, ATabVisibleIndex,
                   {r.Left + offsets.Left, r.Top + offsets.Top, r.Right - offsets.Right, r.Bottom - offsets.Bottom});
}

void TkxPCTabsPainter::PaintFrame(TkxCanvas* ACanvas) {
  TkxPCStandardPainter::PaintFrame(ACanvas);
  if (!FViewInfo->IsTabsContainer()) return;
  TRect r = GetFrameRect();
  const int border = GetFrameBorderWidth();
  // A negative inflation shrinks the rectangle, so the fill stays inside the border lines that the
  // inherited method has just drawn.
  r.Inflate(-border, -border);
  ACanvas->FillRect(r, clBtnFace);
}

// The main tab goes first and is then skipped in the loop. The watch is asked after each PaintTab
// and before FViewInfo is used again, so painting stops as soon as it no longer reports alive;
// keep that order when adding calls here.
void TkxPCTabsPainter::PaintTabs(TkxCanvas* ACanvas) {
  detail::tab_painting_watch control(FViewInfo);
  const int main = FViewInfo->GetMainTabVisibleIndex();
  // The test for -1 must come first, as there is then no view info to look up.
  const bool mainShown = main != -1 && GetTabViewInfo(main)->ActuallyVisible();
  if (mainShown) PaintTab(ACanvas, main);
  if (!control.alive()) return;
  int first, last;
  FViewInfo->InitializeVisibleTabRange(first, last);
  for (int i = first; i <= last && control.alive(); ++i)
    if (!mainShown || i != main) PaintTab(ACanvas, i);
}

void TkxPCTabsPainter::PaintNavigatorButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButton AButton,
                                            TkxPCNavigatorButtonState AState) {
  if (CanPaintNatively())
    PaintNativeNavigatorButton(ACanvas, ARect, true, AButton, AState);
  else
    TkxPCStandardPainter::PaintNavigatorButton(ACanvas, ARect, AButton, AState);
}

void TkxPCTabsPainter::PaintPageClientArea(TkxCanvas* ACanvas) {
  if (CanPaintNatively())
    PaintNativePageFrame(ACanvas);
  else
    TkxPCStandardPainter::PaintPageClientArea(ACanvas);
}

// Glyphs sit at fixed spots of the style's own button height; taller header buttons centre them.
TPoint TkxPCTabsPainter::GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                                TkxPCNavigatorButtonState AState) {
  if (GetHeaderButtonsExtraHeight() != 0)
    return TkxPCStandardPainter::GetButtonGlyphPosition(ARect, AButton, AState);
  return GetFixedButtonGlyphPosition(AButton, AState);
}

// A GDI polyline leaves out its last point, so that pixel is set separately. This also lets
// callers pass a single point to draw one pixel. The list must not be empty, because back() is
// read without a test.
void TkxPCTabsPainter::DrawLine(TkxCanvas* ACanvas, TColor AColor, const std::vector<TPoint>& APoints) {
  ACanvas->GetPen()->SetColor(AColor);
  ACanvas->Polyline(APoints);
  ACanvas->SetPixel(APoints.back().X, APoints.back().Y, AColor);
}

// The body, two pixels inside the tab, and the outline; a tab other than the main one leaves the
// page's side of it in the control's colour.
void TkxPCTabsPainter::PaintTabShape(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TkxTabPosition position = tab->GetPaintingPosition();
  // A negative inset enlarges, so this pushes the page's side outwards by two pixels and leaves
  // the other sides alone.
  auto towards_page = [&](const TRect& R) { return DeflateRectForPosition(R, {0, 0, 0, -2}, position); };
  TRect r = tab->GetFullRect();
  r.Inflate(-2, -2);
  // Gives back the two pixels lost on the page's side, so the body runs right up to the page. For
  // a tpTop tab ending at 20, the body ends at 20 here and at 18 otherwise.
  if (tab->IsMainTab() || FViewInfo->IsTabsContainer()) r = towards_page(r);
  ACanvas->FillRect(r, GetTabBodyColor(ATabVisibleIndex));
  if (!tab->IsMainTab()) {
    // Subtracting the body from its enlarged copy leaves just the two-pixel band on the page's
    // side. In the example above that is rows 18 and 19.
    TkxRegion* strip = NewObject<TkxRegion>(towards_page(r));
    strip->Combine(NewObject<TkxRegion>(r), roSubtract);
    ACanvas->FillRegion(strip, FViewInfo->GetColor());
    strip->Free();
  }
  // The outline must follow the fills, because its side lines run through the band that was just
  // painted.
  PaintTabBorder(ACanvas, ATabVisibleIndex);
}

// Each position draws its edges lit from the top left: highlight and light on the left and top,
// shadow and dark shadow on the right and bottom. A main tab then draws one more row or column
// beyond its rectangle, over the frame line, to join tab and page.
void TkxPCTabsPainter::PaintTabBorder(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TRect full = tab->GetFullRect();
  const int L = full.Left, T = full.Top, R = full.Right, B = full.Bottom;
  // Used only for the opening into the page. Inside a tabs container PaintFrame fills the page
  // with clBtnFace, so the opening takes that colour whatever the tab's own is.
  const TColor body = FViewInfo->IsTabsContainer() ? clBtnFace : GetTabBodyColor(ATabVisibleIndex);
  const bool main = tab->IsMainTab();
  const int width = FViewInfo->GetWidth(), height = FViewInfo->GetHeight();
  auto line = [&](TColor AColor, const std::vector<TPoint>& APoints) { DrawLine(ACanvas, AColor, APoints); };
  switch (tab->GetPaintingPosition()) {
  case tpTop:
    line(clBtnHighlight, {{L, B - 1}, {L, T + 2}, {L + 2, T}, {R - 3, T}});
    line(cl3DLight, {{L + 1, B - 1}, {L + 1, T + 2}, {L + 2, T + 1}, {R - 3, T + 1}});
    line(cl3DDkShadow, {{R - 1, B - 1}, {R - 1, T + 2}, {R - 2, T + 1}});
    line(clBtnShadow, {{R - 2, B - 1}, {R - 2, T + 2}});
    if (main) {
      // A tab touching the control's left edge shares that edge with the frame, so the frame's
      // highlight and light pixels are carried on through row B. With L = 0, R = 100 and a width
      // of 300, the highlight is at 0, the light at 1 and the body from 2 to 99.
      if (L == 0) line(clBtnHighlight, {{L, B}});
      line(cl3DLight, {{L == 0 ? L + 1 : L, B}, {L + 1, B}});
      // At the control's right edge the body stops at R - 3, leaving the last two pixels for the
      // shadow lines, which continue down into the frame.
      if (R == width) {
        line(body, {{L + 2, B}, {R - 3, B}});
        line(clBtnShadow, {{R - 2, B}});
        line(cl3DDkShadow, {{R - 1, B}});
      } else {
        line(body, {{L + 2, B}, {R - 1, B}});
      }
    }
    break;
  case tpBottom:
    line(clBtnHighlight, {{L, T}, {L, B - 3}, {L + 1, B - 2}});
    line(cl3DLight, {{L + 1, T}, {L + 1, B - 3}});
    line(cl3DDkShadow, {{L + 2, B - 1}, {R - 3, B - 1}, {R - 1, B - 3}, {R - 1, T}});
    line(clBtnShadow, {{L + 2, B - 2}, {R - 3, B - 2}, {R - 2, B - 3}, {R - 2, T}});
    if (main) {
      // The joining row is T - 1, above the tab. The body starts at L unless the frame's two left
      // edge pixels have to be kept. With L = 10, R = 60 and a width of 300 it covers 10 to 57,
      // and the shadow takes 58 and 59.
      int bodyStart = L;
      if (L == 0) {
        line(clBtnHighlight, {{L, T - 1}});
        line(cl3DLight, {{L + 1, T - 1}});
        bodyStart = L + 2;
      }
      line(body, {{bodyStart, T - 1}, {R - 3, T - 1}});
      if (R == width) {
        line(clBtnShadow, {{R - 2, T - 1}});
        line(cl3DDkShadow, {{R - 1, T - 1}});
      } else {
        line(clBtnShadow, {{R - 2, T - 1}, {R - 1, T - 1}});
      }
    }
    break;
  case tpLeft:
    line(clBtnHighlight, {{L, B - 3}, {L, T + 2}, {L + 2, T}, {R - 1, T}});
    line(cl3DLight, {{L + 1, B - 3}, {L + 1, T + 2}, {L + 2, T + 1}, {R - 1, T + 1}});
    line(cl3DDkShadow, {{L + 2, B - 2}, {L + 3, B - 1}, {R - 1, B - 1}});
    line(clBtnShadow, {{L + 1, B - 2}, {L + 2, B - 1}, {L + 3, B - 2}, {R - 1, B - 2}});
    if (main) {
      // The same joining step turned on its side: column R lies on the frame, and the control's
      // top and bottom edges take the part that left and right play for tpTop.
      if (T == 0) line(clBtnHighlight, {{R, T}});
      line(cl3DLight, {{R, T == 0 ? T + 1 : T}, {R, T + 1}});
      if (B == height) {
        line(body, {{R, T + 2}, {R, B - 3}});
        line(clBtnShadow, {{R, B - 2}});
        line(cl3DDkShadow, {{R, B - 1}});
      } else {
        line(body, {{R, T + 2}, {R, B - 1}});
      }
    }
    break;
  case tpRight:
    line(clBtnHighlight, {{L, T}, {R - 3, T}, {R - 2, T + 1}});
    line(cl3DLight, {{L, T + 1}, {R - 3, T + 1}});
    line(cl3DDkShadow, {{L, B - 1}, {R - 3, B - 1}, {R - 1, B - 3}, {R - 1, T + 2}});
    line(clBtnShadow, {{L, B - 2}, {R - 3, B - 2}, {R - 2, B - 3}, {R - 2, T + 2}});
    if (main) {
      // Mirrors the tpBottom case in column L - 1, with T and B in place of L and R.
      int bodyStart = T;
      if (T == 0) {
        line(clBtnHighlight, {{L - 1, T}});
        line(cl3DLight, {{L - 1, T + 1}});
        bodyStart = T + 2;
      }
      line(body, {{L - 1, bodyStart}, {L - 1, B - 3}});
      if (B == height) {
        line(clBtnShadow, {{L - 1, B - 2}});
        line(cl3DDkShadow, {{L - 1, B - 1}});
      } else {
        line(clBtnShadow, {{L - 1, B - 2}, {L - 1, B - 1}});
      }
    }
    break;
  }
  PaintTabCorners(ACanvas, ATabVisibleIndex);
}

// The outer row of a part shows the control's colour at its corners; rows between others show
// the face of the tabs behind them, except at the ends of the main tab's row.
void TkxPCTabsPainter::GetTabCornerColors(int ATabVisibleIndex, TColor& AColor1, TColor& AColor2) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const int row = tab->FVisibleRow;
  const int topLeftRows = FViewInfo->FTopOrLeftPartRowCount;
  // Rows of the top or left part count outwards to row 0, the remaining ones to the last row. With
  // 5 rows, 3 of them in the first part, rows 0 and 4 are outermost and rows 1 to 3 lie between
  // others.
  const bool outermost = row < topLeftRows ? row == 0 : row == FViewInfo->FRowCount - 1;
  const TColor control = FViewInfo->GetColor();
  if (outermost) {
    AColor1 = AColor2 = control;
    return;
  }
  AColor1 = AColor2 = clBtnFace;
  if (!tab->IsMainTab() || FViewInfo->ActuallyRotate()) return;
  TkxPCLineIndexBoundsArray bounds;
  FViewInfo->InitializeLineBoundsArray(bounds);
  // The row is used as an index below, so a row without an entry keeps the face colour at both
  // corners.
  if (row < 0 || row >= static_cast<int>(bounds.size())) return;
  const TkxPCIndexInterval& interval = bounds[static_cast<std::size_t>(row)];
  // The first colour belongs to the row's first tab and the second to its last. A tab alone in its
  // row matches both tests and gets the control's colour twice.
  if (interval.Left == ATabVisibleIndex) AColor1 = control;
  if (interval.Right == ATabVisibleIndex) AColor2 = control;
}

void TkxPCTabsPainter::PaintTabCorners(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  TColor c1, c2;
  GetTabCornerColors(ATabVisibleIndex, c1, c2);
  const TkxTabPosition position = tab->GetPaintingPosition();
  // The colours come in row order, but the drawing below puts c1 at the top for tpLeft and
  // tpRight. Unless the text angle is raMinus90 they are exchanged, so c1 lands at the bottom.
  // This shows only when the two differ, which takes a main tab in an inner row.
  if ((position == tpLeft || position == tpRight) && FViewInfo->GetTextRotationAngle() != raMinus90)
    std::swap(c1, c2);
  const TRect full = tab->GetFullRect();
  const int L = full.Left, T = full.Top, R = full.Right, B = full.Bottom;
  // Each call colours the three pixels outside a bevelled corner, which the outline leaves
  // untouched. Only the two corners away from the page are treated, as the other two meet the
  // frame.
  switch (position) {
  case tpTop:
    DrawLine(ACanvas, c1, {{L, T + 1}, {L, T}, {L + 1, T}});
    DrawLine(ACanvas, c2, {{R - 2, T}, {R - 1, T}, {R - 1, T + 1}});
    break;
  case tpBottom:
    DrawLine(ACanvas, c1, {{L, B - 2}, {L, B - 1}, {L + 1, B - 1}});
    DrawLine(ACanvas, c2, {{R - 2, B - 1}, {R - 1, B - 1}, {R - 1, B - 2}});
    break;
  case tpLeft:
    DrawLine(ACanvas, c1, {{L, T + 1}, {L, T}, {L + 1, T}});
    DrawLine(ACanvas, c2, {{L, B - 2}, {L, B - 1}, {L + 1, B - 1}});
    break;
  case tpRight:
    DrawLine(ACanvas, c1, {{R - 2, T}, {R - 1, T}, {R - 1, T + 1}});
    DrawLine(ACanvas, c2, {{R - 2, B - 1}, {R - 1, B - 1}, {R - 1, B - 2}});
    break;
  }
}
