/*
 * Converts colours between RGB and HSB, turns tab outlines into polygon regions, draws one-pixel
 * edges and holds the colours the tab styles share. The unit entry at the end drives the shared
 * state: start-up computes the light face, loads the divider colours, creates the palette notifier
 * and registers the painter classes, and shut-down undoes the last two. In between, the notifier
 * runs the same loader again, so a kept copy of a divider colour can go stale. The outline helpers
 * hold no state and rely on the caller to keep points and positions in step.
 */
#include "pagecontrol/kxPCPainters.h"

#include <algorithm>

#include "controls/kxLookAndFeels.h"
#include "foundation/qxOffice11.h"
#include "platform/framework/TypInfo.h"

// White is a placeholder until the unit's start-up derives the value from the button face.
TColor kxPCLightBtnFaceColor = clWhite;
std::array<TColor, 6> kxPCOneNoteColors{};

namespace {

// Reloads the divider colours whenever the system colours change.
class TkxPaletteChangedNotifier : public TkxSystemPaletteChangedNotifier {
  KX_CLASS(TkxPaletteChangedNotifier, TkxSystemPaletteChangedNotifier)
  TkxPaletteChangedNotifier() : TkxSystemPaletteChangedNotifier(true) {}
  void NotifyPaletteChanged() override { kxPCLoadOneNoteColors(); }
};

// Created by the unit's start-up and freed by its shut-down.
TkxPaletteChangedNotifier* palette_notifier = nullptr;

// By scheme: none, blue, olive, silver.
const TColor one_note_colors[4][6] = {
    {clBtnShadow, clBtnShadow, TColor(0xFFFFFF), TColor(0x6A240A), clBtnFace, clBtnFace},
    {TColor(0x9C613B), TColor(0x9A3500), TColor(0xFFFFFF), TColor(0x800000), TColor(0xFFFFFF),
     TColor(0xF1A675)},
    {TColor(0x588060), TColor(0x6B7760), TColor(0xFFFFFF), TColor(0x385D3F), TColor(0xFFFFFF),
     TColor(0x8CC2B0)},
    {TColor(0x947C7C), TColor(0x927476), TColor(0xFFFFFF), TColor(0x6F4B4B), TColor(0xFFFFFF),
     TColor(0xCEB9BA)},
};

} // namespace

KX_CLASS_INFO(TkxPaletteChangedNotifier) {}

// --- colours -----------------------------------------------------------------------------------------

void kxPCColorToHSB(TColor AColor, long double& AHue, long double& ASaturation, long double& ABrightness) {
  // A system colour such as clBtnFace is an index without channels, so it must be resolved before
  // the channels are read.
  const COLORREF rgb = static_cast<COLORREF>(ColorToRGB(AColor));
  const long double r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  const long double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const long double brightness = mx * 100 / 255;
  // Black would divide by zero here, so it counts as unsaturated.
  const long double saturation = mx == 0 ? 0 : 100 - mn * 100 / mx;
  long double hue = 0;
  // A grey has equal channels, so d would be 0; it skips the division and keeps hue 0.
  if (saturation != 0) {
    const long double d = mx - mn;
    if (mx == r)
      hue = (g - b) * 60 / d;
    else if (mx == g)
      hue = (b - r) * 60 / d + 120;
    else
      hue = (r - g) * 60 / d + 240;
    // Reds that lean to blue come out negative: red 255, green 0, blue 51 gives -12, stored as
    // 348.
    if (hue < 0) hue += 360;
  }
  AHue = hue;
  ASaturation = saturation;
  ABrightness = brightness;
}

// The hue must already lie between 0 and 360, since nothing wraps it. At 360 the last branch gives
// the same red as 0 does in the first.
TColor kxPCHSBToColor(long double AHue, long double ASaturation, long double ABrightness) {
  if (ABrightness == 0) return clBlack;
  const long double h = AHue;
  const long double mx = ABrightness * 255 / 100;
  const long double mn = mx * (100 - ASaturation) / 100;
  const long double d = mx - mn;
  long double r, g, b;
  // In each sixth of the circle one channel stays at mx, one at mn, and the third moves between
  // them. Hue 30 at full saturation and brightness gives red 255, green 127.5, cut to 127, and
  // blue 0. Neighbouring branches agree at their shared limit.
  if (h <= 60) {
    r = mx, g = mn + d * h / 60, b = mn;
  } else if (h <= 120) {
    r = mx - d * (h - 60) / 60, g = mx, b = mn;
  } else if (h <= 180) {
    r = mn, g = mx, b = mn + d * (h - 120) / 60;
  } else if (h <= 240) {
    r = mn, g = mx - d * (h - 180) / 60, b = mx;
  } else if (h <= 300) {
    r = mn + d * (h - 240) / 60, g = mn, b = mx;
  } else {
    r = mx, g = mn, b = mx - d * (h - 300) / 60;
  }
  // Truncated, but the arithmetic's rounding error must not take a whole level off a channel:
  // without the margin a third of all colours would not come back from HSB unchanged.
  const auto channel = [](long double AValue) { return static_cast<int>(AValue + 1e-9L); };
  // Red sits in the lowest byte and blue in the third, the order GetRValue and its companions
  // read.
  return static_cast<TColor>(channel(r) + channel(g) * 256 + channel(b) * 65536);
}

TColor kxPCLightColor(TColor AColor, BYTE APercent) {
  long double hue, saturation, brightness;
  kxPCColorToHSB(AColor, hue, saturation, brightness);
  // Brightness 50 with APercent 20 becomes 60, while 90 would reach 108 and is capped at 100.
  // Black stays black, because scaling zero changes nothing.
  brightness = std::min(brightness * (APercent + 100) / 100, 100.0L);
  return kxPCHSBToColor(hue, saturation, brightness);
}

void kxPCLoadOneNoteColors() {
  // The clamp keeps the row index inside the four-row table whatever scheme number comes back.
  const int scheme = std::clamp(qxOffice11Scheme(), 0, 3);
  std::copy(std::begin(one_note_colors[scheme]), std::end(one_note_colors[scheme]),
            kxPCOneNoteColors.begin());
}

// --- outlines ----------------------------------------------------------------------------------------

void kxPCGetOrientedSize(const TRect& R, bool AHorizontal, int& AWidth, int& AHeight) {
  AWidth = AHorizontal ? R.Width() : R.Height();
  AHeight = AHorizontal ? R.Height() : R.Width();
}

void kxPCAddOutlinePoints(TPoints& APoints, const TPoints& ANewPoints, TLinePositions& ALinePositions,
                          const TLinePositions& ANewPositions) {
  // Both lists grow in the same call because segment k is matched to its position by index alone.
  APoints.insert(APoints.end(), ANewPoints.begin(), ANewPoints.end());
  ALinePositions.insert(ALinePositions.end(), ANewPositions.begin(), ANewPositions.end());
}

bool kxPCHasLinePosition(TLinePosition APosition, const TLinePositions& ALinePositions) {
  return std::find(ALinePositions.begin(), ALinePositions.end(), APosition) != ALinePositions.end();
}

// Painting widens the left and top segments (and the left-bottom corner) inwards; clipping the
// right and bottom ones, so that a polygon filled by the rasterizer covers the outline pixels.
TkxRegion* kxPCCreateOutlineRegion(const TPoints& APoints, const TLinePositions& ALinePositions,
                                   bool AForPainting) {
  // The shifts go into a copy, so the caller can build both the painting and the clipping region
  // from one outline. Neighbouring segments share a point, which can therefore be moved twice, as
  // the end of one and the start of the next.
  TPoints p(APoints);
  auto has = [&](TLinePosition APosition) { return kxPCHasLinePosition(APosition, ALinePositions); };
  for (std::size_t k = 0; k < ALinePositions.size() && k + 1 < p.size(); ++k) {
    const TLinePosition position = ALinePositions[k];
    const bool painted = position == lpL || position == lpLT || position == lpT || position == lpLB;
    // Segments run clockwise on screen, and each call moves just one group. Take (0,10), (0,0),
    // (10,0), (10,10) with lpL, lpT, lpR: painting yields corners (1,1) and (10,10), so pixels 1
    // to 9 fill and the outline stays free. Clipping moves the right side to 11, so column 10 is
    // covered too.
    if (painted != AForPainting) continue;
    TPoint& s = p[k];
    TPoint& e = p[k + 1];
    switch (position) {
    case lpL:
      ++s.X, s.Y += has(lpLB) ? 1 : 0;
      ++e.X, e.Y -= has(lpLT) ? 1 : 0;
      break;
    // The shifts here combine with those of lpL and lpT. A cut corner from (0,4) to (4,0) between
    // both sides ends up from (1,4) to (4,1), one pixel further in at each end.
    case lpLT:
      (has(lpL) ? s.Y : s.X) += 1;
      (has(lpT) ? e.X : e.Y) += 1;
      break;
    case lpT:
      ++s.Y, s.X -= has(lpLT) ? 1 : 0;
      ++e.Y, e.X += has(lpRT) ? 1 : 0;
      break;
    // A missing neighbour changes the direction of the shift: with a top side the start moves
    // right, without one it moves up, as no top segment is there to meet.
    case lpRT:
      if (has(lpT))
        ++s.X;
      else
        --s.Y;
      if (has(lpR))
        --e.Y;
      else
        ++e.X;
      break;
    case lpR:
      ++s.X, s.Y += has(lpRT) ? 1 : 0;
      ++e.X, e.Y -= has(lpRB) ? 1 : 0;
      break;
    case lpRB:
      (has(lpR) ? s.Y : s.X) += 1;
      (has(lpB) ? e.X : e.Y) += 1;
      break;
    case lpB:
      ++s.Y, s.X -= has(lpRB) ? 1 : 0;
      ++e.Y, e.X += has(lpLB) ? 1 : 0;
      break;
    case lpLB:
      if (has(lpB))
        ++s.X;
      else
        --s.Y;
      if (has(lpL))
        --e.Y;
      else
        ++e.X;
      break;
    }
  }
  std::vector<POINT> points(p.begin(), p.end());
  return NewObject<TkxRegion>(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING));
}

// The order of APositions decides who owns the corners, because each line is drawn in what the
// earlier ones left. With R from (0,0) to (10,10), bLeft then bTop puts the left line at column 0
// and starts the top line at column 1. Naming a side twice draws a second line further in, and
// surplus entries in the longer list are ignored.
void kxPCDrawEdges(TkxCanvas* ACanvas, TRect& R, const std::vector<TkxBorder>& APositions,
                   const std::vector<TColor>& AColors, bool AExcludeFromClip) {
  // R shrinks below, so the full extent is kept for building the ring.
  const TRect outer = R;
  for (std::size_t k = 0; k < APositions.size() && k < AColors.size(); ++k) {
    ACanvas->GetPen()->SetColor(AColors[k]);
    switch (APositions[k]) {
    case bLeft:
      ACanvas->MoveTo(R.Left, R.Top);
      ACanvas->LineTo(R.Left, R.Bottom);
      ++R.Left;
      break;
    case bTop:
      ACanvas->MoveTo(R.Left, R.Top);
      ACanvas->LineTo(R.Right, R.Top);
      ++R.Top;
      break;
    case bRight:
      // Right and Bottom lie just outside the rectangle, so these two sides are drawn one pixel
      // before them.
      ACanvas->MoveTo(R.Right - 1, R.Top);
      ACanvas->LineTo(R.Right - 1, R.Bottom);
      --R.Right;
      break;
    case bBottom:
      ACanvas->MoveTo(R.Left, R.Bottom - 1);
      ACanvas->LineTo(R.Right, R.Bottom - 1);
      --R.Bottom;
      break;
    }
  }
  if (!AExcludeFromClip) return;
  // The ring is the original rectangle less what remains of R, so later painting spares the lines
  // while the inside stays open to it.
  auto* ring = NewObject<TkxRegion>(outer);
  ring->Combine(NewObject<TkxRegion>(R), roSubtract);
  ACanvas->SetClipRegion(ring, roSubtract);
}

// --- start-up ----------------------------------------------------------------------------------------

// Every built-in style has its class here, in the fixed order; the factory's look-and-feel search
// runs from the last, so this order decides ties.
const std::vector<TkxPCPainterClass>& kxPCBuiltInPainterClasses() {
  // Built on the first call and kept, so registration and unregistration walk the same list.
  static const std::vector<TkxPCPainterClass> classes = {
      TkxPCPainterClass::Of<TkxPCTabsPainter>(),
      TkxPCPainterClass::Of<TkxPCButtonsPainter>(),
      TkxPCPainterClass::Of<TkxPCFlatButtonsPainter>(),
      TkxPCPainterClass::Of<TkxPCExtraFlatPainter>(),
      TkxPCPainterClass::Of<TkxPCUltraFlatPainter>(),
      TkxPCPainterClass::Of<TkxPCFlatPainter>(),
      TkxPCPainterClass::Of<TkxPCOffice11Painter>(),
      TkxPCPainterClass::Of<TkxPCSlantedPainter>(),
      TkxPCPainterClass::Of<TkxPCOneNotePainter>(),
  };
  return classes;
}

const TqxUnit kxPCPaintersUnit = {
    u"kxPCPainters",
    [] {
      const COLORREF face = static_cast<COLORREF>(ColorToRGB(clBtnFace));
      // The sum is an int, so a channel of 240 gives 260 and is cut to 255 instead of wrapping
      // round to 4.
      auto lighter = [](BYTE AChannel) { return std::min(AChannel + 20, 255); };
      kxPCLightBtnFaceColor = static_cast<TColor>(
          RGB(lighter(GetRValue(face)), lighter(GetGValue(face)), lighter(GetBValue(face))));
      // The notifier reloads these when the palette changes, so the first load has to be done
      // here. The light face above has no such reload and keeps its start-up value.
      kxPCLoadOneNoteColors();
      palette_notifier = NewObject<TkxPaletteChangedNotifier>();
      for (const TkxPCPainterClass& c : kxPCBuiltInPainterClasses()) kxPCRegisterPainterClass(c);
    },
    [] {
      for (const TkxPCPainterClass& c : kxPCBuiltInPainterClasses()) kxPCUnregisterPainterClass(c);
      FreeAndNil(palette_notifier);
    }};
