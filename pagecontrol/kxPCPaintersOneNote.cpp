// Style 10: notebook-divider tabs. Their outlines and regions are fixed point lists for a tab
// standing on top, turned for the tab's painting position as the slanted style turns its own; the
// lists differ slightly by position so that the rasterizer's edge rules give every position the
// same pixels.

#include <utility>

#include "foundation/qxOffice11.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCViewInfo.h"

// Draws tabs as notebook dividers, with a long slant at the start, a small cut at the end and
// shaded lines along the edge. The region, the outline and the page-side row share one local
// frame, with x along the strip from the slanted end and y from the outer edge towards the page,
// before their points go to the screen. The painting region has to stay inside the lines that
// PaintTabOutline draws, so the point lists of both belong together and change together. End
// pixels are blended with the colour that GetColorBehind finds next to them.
KX_CLASS_INFO(TkxPCOneNotePainter) {}

namespace {

bool is_divider_vertical(TkxTabPosition APosition) { return APosition == tpLeft || APosition == tpRight; }

} // namespace

int TkxPCOneNotePainter::GetButtonsAreaHorzIndent() { return FViewInfo->IsTabsContainer() ? 2 : 0; }

TPoint TkxPCOneNotePainter::GetTabContentOffsets(int) {
  // The slanted end needs the whole cut width before content may start, the other end 4 pixels.
  // With text turned by raMinus90 the two ends change places.
  TPoint result{FCutValue, 4};
  if (FViewInfo->GetTextRotationAngle() == raMinus90) std::swap(result.X, result.Y);
  return result;
}

TRect TkxPCOneNotePainter::GetContainerTabsOffsets() {
  return FViewInfo->IsTabsContainer() ? TRect{0, 2, 0, 0} : TRect{};
}

TRect TkxPCOneNotePainter::GetTabsRectMargins() {
  // CalculateTabsPosition applies these margins as screen sides without turning them, so the 4
  // pixels at either end of the strip are turned for the tab position here.
  return kxPCRotateRectSides({4, 0, 4, 0}, FViewInfo->GetTabPosition());
}

TColor TkxPCOneNotePainter::GetColorBehind(const TPoint& P) {
  const int index = FViewInfo->VisibleIndexOfTabAt(P.X, P.Y);
  return index == -1 ? FViewInfo->GetColor() : GetTabBodyColor(index);
}

// Clipping takes the outline with a pixel around it; painting takes what lies inside the outline.
TkxRegion* TkxPCOneNotePainter::CreateTabOutlineRegion(TkxCanvas* ACanvas, int ATabVisibleIndex, bool AForPainting) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TkxTabPosition position = tab->GetPaintingPosition();
  TRect r = tab->GetFullRect();
  if (!AForPainting) {
    // Growing by one on each side makes w and h 2 larger, so a 60 by 20 top tab gives w = 62 and h
    // = 22, and its clip slant runs from (1, 20) to (19, 3).
    r.Inflate(1, 1);
  } else {
    switch (position) {
    case tpTop: ++r.Top, ++r.Bottom; break;
    case tpBottom: ++r.Left; break;
    case tpLeft: ++r.Top, ++r.Left, ++r.Right; break;
    case tpRight: ++r.Top; break;
    }
  }
  int w, h;
  kxPCGetOrientedSize(r, !is_divider_vertical(position), w, h);
  TPoints points;
  if (!AForPainting) {
    if (position == tpRight)
      points = {{-1, h - 1}, {-1, h - 3}, {2, h - 3}, {h - 2, 2}, {h + 2, 0}, {w - 4, 0}, {w - 1, 3}, {w - 1, h - 1}};
    else if (position == tpLeft)
      points = {{0, h - 2}, {1, h - 2}, {h - 3, 3}, {h + 2, 0}, {w - 5, 0}, {w - 1, 4}, {w - 1, h - 1}};
    else
      points = {{0, h - 2}, {1, h - 2}, {h - 3, 3}, {h + 2, 0}, {w - 4, 0}, {w - 1, 3}, {w - 1, h - 1}};
  } else {
    TPoint slantEnd{h - 2, 3}, topStart{h + 2, 1};
    if (position == tpBottom) slantEnd = {h - 3, 4};
    if (position == tpRight) slantEnd = {h - 1, 3}, topStart = {h + 3, 1};
    points = {{2, h - 1}, slantEnd, topStart, {w - 2, 1}, {w - 2, h - 1}};
  }
  for (TPoint& p : points) p = TurnPoint(r, position, p);
  // Hit testing passes no canvas, so the path is then recorded on the view info's own.
  TkxCanvas* canvas = ACanvas ? ACanvas : FViewInfo->GetCanvas();
  canvas->BeginPath();
  canvas->Polyline(points);
  canvas->EndPath();
  return canvas->PathToRegion();
}

// The two ends of the outer line are blended with what lies beyond them.
void TkxPCOneNotePainter::PaintTabOutline(TkxCanvas* ACanvas, int ATabVisibleIndex, const TRect& R) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TkxTabPosition position = tab->GetPaintingPosition();
  int w, h;
  kxPCGetOrientedSize(R, !is_divider_vertical(position), w, h);
  const TColor body = GetTabBodyColor(ATabVisibleIndex);
  TColor c1, c2, c3;
  // Hot tracking is tested first, so a hot main tab also takes the single hot colour.
  if (tab->IsHotTrack()) {
    c1 = c2 = c3 = kxPCOneNoteColors[3];
  } else if (tab->IsMainTab()) {
    c1 = kxPCOneNoteColors[0];
    c2 = qxMixColors(clWhite, body, 60);
    c3 = qxMixColors(c2, body, 70);
  } else {
    c1 = kxPCOneNoteColors[1];
    c2 = qxMixColors(qxMixColors(clWhite, kxPCOneNoteColors[5], 50), body, 50);
    c3 = qxMixColors(kxPCOneNoteColors[5], body, 50);
  }
  auto at = [&](int X, int Y) { return TurnPoint(R, position, {X, Y}); };
  auto pixel = [&](int X, int Y, TColor AColor) {
    const TPoint p = at(X, Y);
    ACanvas->SetPixel(p.X, p.Y, AColor);
  };
  auto line = [&](TColor AColor, std::initializer_list<TPoint> ALocal) {
    TPoints points;
    for (const TPoint& p : ALocal) points.push_back(PlacePoint(R, position, p));
    DrawRotatedPolyline(ACanvas, R, AColor, position, points);
  };
  pixel(0, h - 1, qxMixColors(c1, GetColorBehind(at(-1, h - 1)), 25));
  line(c1, {{1, h - 1}, {1, h - 1}, {h - 3, 3}, {h + 2, 0}, {w - 3, 0}, {w - 1, 2}, {w - 1, h - 1}});
  // This follows the outer line, which runs through the same point and would otherwise cover the
  // blended pixel.
  pixel(h + 2, 0, qxMixColors(c1, GetColorBehind(at(h + 1, 0)), 60));
  line(c2, {{2, h - 1}, {h - 3, 4}, {h + 2, 1}, {w - 4, 1}});
  line(c3, {{w - 3, 1}, {w - 2, 2}, {w - 2, h - 1}});
}

// The main tab opens onto the page: its page-side row in its body colour, blended at the slant.
void TkxPCOneNotePainter::PaintMainTabJoin(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  if (tab->GetVisibleRect().IsEmpty()) return;
  const TColor color = tab->IsMainTab() ? GetTabBodyColor(ATabVisibleIndex) : GetOutlineColor();
  const TkxTabPosition position = tab->GetPaintingPosition();
  const TRect full = tab->GetFullRect();
  int w, h;
  kxPCGetOrientedSize(full, !is_divider_vertical(position), w, h);
  // Local rows of the tab are 0 to h - 1, so y = h is the first row beyond it, on the page side.
  const TPoint corner = TurnPoint(full, position, {0, h});
  ACanvas->SetPixel(corner.X, corner.Y, qxMixColors(GetOutlineColor(), color, 50));
  if (w < 2) return;
  const TPoint a = TurnPoint(full, position, {1, h}), b = TurnPoint(full, position, {w - 1, h});
  ACanvas->GetPen()->SetColor(color);
  ACanvas->MoveTo(a.X, a.Y);
  ACanvas->LineTo(b.X, b.Y);
  // LineTo leaves out its end point, so the last pixel is set by itself.
  ACanvas->SetPixel(b.X, b.Y, color);
}
