/*
 * Draws the pictures of a skin's elements in memory and stores them, with their colours and
 * properties, in the skin objects. Shapes are functions that tell whether a point lies inside;
 * Pixels::Paint samples them and blends the result into a strip that holds one cell for each image
 * and state. MakeFace, MakeGlyphs and MakeLine build such strips and load them as textures, while
 * MakeFrame sets colours and borders only. The Maker functions wrap these steps as closures over
 * roles rather than colours, so the same design can be run with either palette. The cell order
 * used while drawing and the states declared on the image must agree, so both are taken from the
 * same list of cells.
 */
#include "tools/skingen/SkinArt.h"

#include <algorithm>
#include <cmath>

namespace skingen {

namespace {

// Takes 0xRRGGBB, the reverse of the byte order RGB produces: 0x2F74C0 is split into red 0x2F,
// green 0x74 and blue 0xC0, which RGB packs with red in the lowest byte.
constexpr TColor hex(unsigned AValue) {
  return TColor(RGB(AValue >> 16, (AValue >> 8) & 0xFF, AValue & 0xFF));
}

} // namespace

const Palette& MirkalonStylePalette() {
  // The 25 colours are told apart by position alone, and the rest of the code reads them as
  // palette[role]. A colour inserted or moved here shifts the roles after it, and BlackPalette
  // must keep the same order. The static is built on the first call, so the returned reference
  // stays valid for later callers.
  static const Palette palette = {
      u"MirkalonStyle", u"Mirkalon Style", false, {hex(0xF3F5F8), hex(0xF3F5F8), hex(0xFFFFFF), hex(0xF7F9FB),
                                                   hex(0xE8ECF1), hex(0xDCE8F6), hex(0xC5D9F0), hex(0xEEF0F3),
                                                   hex(0xB9C1CC), hex(0xDDE2E8), hex(0x1C232D), hex(0x8F98A5),
                                                   hex(0x2F74C0), hex(0x2F74C0), hex(0xFFFFFF), hex(0x2F74C0),
                                                   hex(0xFFFFFF), hex(0x1E4E85), hex(0xDCE1E8), hex(0x596371),
                                                   hex(0xD64541), hex(0x2A68AD), hex(0x5B6573), hex(0x1E4E85),
                                                   hex(0x173D68)}};
  return palette;
}

const Palette& BlackPalette() {
  static const Palette palette = {
      u"Black", u"Black", true, {hex(0x1D1F23), hex(0x24272C), hex(0x2C3036), hex(0x30343A), hex(0x33373E),
                                 hex(0x3D4553), hex(0x2E4F78), hex(0x2A2D32), hex(0x4B515B), hex(0x383C43),
                                 hex(0xE5E7EA), hex(0x7B828D), hex(0x3B82D6), hex(0x2D64A8), hex(0xFFFFFF),
                                 hex(0x16181B), hex(0xE5E7EA), hex(0x000000), hex(0x24272C), hex(0xA3A9B2),
                                 hex(0xD64541), hex(0x8DBBF0), hex(0xA3A9B2), hex(0x3D4553), hex(0x2E4F78)}};
  return palette;
}

// Moves each channel in a straight line from A to B: 0 gives A, 1 gives B, and 100 towards 200 by
// 0.25 gives 125. The amount is not clamped, so keep it within 0 to 1; a result outside 0 to 255
// would wrap in the BYTE cast.
TColor Mix(TColor A, TColor B, double AAmount) {
  auto channel = [&](BYTE AFrom, BYTE ATo) { return BYTE(std::lround(AFrom + (ATo - AFrom) * AAmount)); };
  return TColor(RGB(channel(GetRValue(A), GetRValue(B)), channel(GetGValue(A), GetGValue(B)),
                    channel(GetBValue(A), GetBValue(B))));
}

// --- the picture -------------------------------------------------------------------------------

Pixels::Pixels(int AWidth, int AHeight)
    : FWidth(AWidth), FHeight(AHeight), FBits(std::size_t(AWidth) * std::size_t(AHeight), 0) {}

// Lays a colour over the pixel in proportion to the coverage. The stored colour is not multiplied
// by its alpha: half coverage on an empty pixel keeps the full colour with alpha 128. LoadInto
// relies on this form when it converts the bits.
void Pixels::Blend(int X, int Y, TColor AColor, double ACoverage) {
  // Points outside the picture are ignored, so callers may draw past its edge. Dropping zero
  // coverage also keeps the combined alpha above zero, which the division below needs.
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight || ACoverage <= 0) return;
  DWORD& pixel = FBits[std::size_t(Y) * std::size_t(FWidth) + std::size_t(X)];
  const double da = (pixel >> 24) / 255.0, sa = std::min(ACoverage, 1.0);
  // The old pixel contributes only through what the new colour leaves open: 0.5 over 0.5 gives
  // 0.75, and full coverage replaces the pixel outright.
  const double a = sa + da * (1 - sa);
  auto channel = [&](int AShift, BYTE ASource) {
    const double d = ((pixel >> AShift) & 0xFF) / 255.0, s = ASource / 255.0;
    return DWORD(std::lround((s * sa + d * da * (1 - sa)) / a * 255));
  };
  // The picture keeps red in bits 16 to 23 and blue in the lowest byte, the opposite of TColor, so
  // channels are moved one by one instead of copying the colour value.
  pixel = DWORD(std::lround(a * 255)) << 24 | channel(16, GetRValue(AColor)) << 16 |
          channel(8, GetGValue(AColor)) << 8 | channel(0, GetBValue(AColor));
}

// Smooths edges by testing 16 points in each pixel, at offsets 0.125, 0.375, 0.625 and 0.875 both
// ways. Pixel x spans x to x + 1 in the coordinates AInside receives. AArea also clips: a shape
// reaching beyond it is cut off, which keeps a glyph out of the neighbouring cell.
void Pixels::Paint(const TRect& AArea, TColor AColor, const std::function<bool(double, double)>& AInside,
                   double AOpacity) {
  constexpr int samples = 4;
  // Right and Bottom are exclusive, and the limits are cut to the picture before sampling, so an
  // area wholly outside costs no calls to AInside.
  for (int y = std::max(0, int(AArea.Top)); y < std::min(FHeight, int(AArea.Bottom)); ++y)
    for (int x = std::max(0, int(AArea.Left)); x < std::min(FWidth, int(AArea.Right)); ++x) {
      int hits = 0;
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx)
          if (AInside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)) ++hits;
      // AOpacity is a double and comes first, so the division is not an integer one: 8 hits of 16
      // at opacity 1 give 0.5.
      Blend(x, y, AColor, AOpacity * hits / (samples * samples));
    }
}

void Pixels::Fill(const TRect& AArea, TColor AColor, double AOpacity) {
  // Every sample counts as inside, so the coverage equals the opacity and the edges stay hard.
  Paint(
      AArea, AColor, [](double, double) { return true; }, AOpacity);
}

void Pixels::LoadInto(TqxPNGImage* AImage) const {
  // A texture's bits are premultiplied; ours keep their colour apart from the coverage, which
  // would leave every partly covered edge pixel lighter than its colour once drawn.
  TRGBColors bits(FBits);
  // Works on a copy, so the picture itself keeps its unmultiplied colours and can still be painted
  // on or loaded again.
  for (DWORD& pixel : bits) {
    const DWORD alpha = pixel >> 24;
    if (alpha == 255) continue;
    auto scaled = [&](int AShift) {
      // Adding 127 rounds to the nearest value instead of down: channel 200 at alpha 128 becomes
      // 25727 / 255 = 100. A pixel with alpha 0 becomes all zero.
      return DWORD((((pixel >> AShift) & 0xFF) * alpha + 127) / 255) << AShift;
    };
    pixel = alpha << 24 | scaled(16) | scaled(8) | scaled(0);
  }
  AImage->LoadFromBits(FWidth, FHeight, bits, true);
}

// --- shapes ------------------------------------------------------------------------------------

std::function<bool(double, double)> RoundRect(const TRect& R, double ARadius) {
  const double l = R.Left, t = R.Top, r = R.Right, b = R.Bottom;
  // The radius is held to half the shorter side, so a very large one gives fully rounded ends, and
  // the clamp ranges below cannot cross over.
  const double radius = std::min({ARadius, (r - l) / 2, (b - t) / 2});
  return [=](double X, double Y) {
    if (X < l || X > r || Y < t || Y > b) return false;
    // Finds the nearest point of the rectangle that holds the corner centres and measures the
    // distance to it. With sides 0 to 10 and radius 3, the point (0.5, 0.5) is nearest to (3, 3);
    // the squared distance 12.5 exceeds 9, so it is outside, while (1, 1) gives 8 and is inside.
    // Radius 0 leaves a plain rectangle.
    const double cx = std::clamp(X, l + radius, r - radius), cy = std::clamp(Y, t + radius, b - radius);
    return (X - cx) * (X - cx) + (Y - cy) * (Y - cy) <= radius * radius;
  };
}

std::function<bool(double, double)> Ellipse(const TRect& R) {
  // Halves are kept, so a rectangle from 0 to 9 is centred on 4.5 and the ellipse stays
  // symmetrical at odd sizes.
  const double cx = (R.Left + R.Right) / 2.0, cy = (R.Top + R.Bottom) / 2.0;
  const double rx = R.Width() / 2.0, ry = R.Height() / 2.0;
  return [=](double X, double Y) {
    const double dx = (X - cx) / rx, dy = (Y - cy) / ry;
    return dx * dx + dy * dy <= 1;
  };
}

// A stroke with round ends: a point is inside when it lies within half of AWidth of the nearest
// point on the line. The ends therefore reach half a width beyond the given points.
std::function<bool(double, double)> Segment(double X1, double Y1, double X2, double Y2, double AWidth) {
  return [=](double X, double Y) {
    const double vx = X2 - X1, vy = Y2 - Y1, length = vx * vx + vy * vy;
    // Here length is the squared length, and t is the position along the line, held between its
    // ends. When both ends coincide, t stays 0 and the stroke becomes a dot instead of dividing by
    // zero.
    const double t = length > 0 ? std::clamp(((X - X1) * vx + (Y - Y1) * vy) / length, 0.0, 1.0) : 0;
    const double dx = X - (X1 + t * vx), dy = Y - (Y1 + t * vy);
    // Compares squares to avoid a root: a width of 1.6 allows a squared distance of 0.64.
    return dx * dx + dy * dy <= AWidth * AWidth / 4;
  };
}

std::function<bool(double, double)> Triangle(double X1, double Y1, double X2, double Y2, double X3,
                                             double Y3) {
  return [=](double X, double Y) {
    // The sign tells on which side of the line from A to B the point lies, and zero means on it.
    auto side = [&](double AX, double AY, double BX, double BY) {
      return (BX - AX) * (Y - AY) - (BY - AY) * (X - AX);
    };
    const double a = side(X1, Y1, X2, Y2), b = side(X2, Y2, X3, Y3), c = side(X3, Y3, X1, Y1);
    // Accepting all signs alike, positive or negative, lets callers give the corners in either
    // turning direction. PaintArrow does give both.
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
  };
}

// --- glyphs ------------------------------------------------------------------------------------

namespace {

struct Centre {
  double X, Y;
};
// The centre may fall on half a pixel. Painters that sample shapes use it as it is; those that
// need crisp pixels round or truncate it.
Centre centre_of(const TRect& R) { return {(R.Left + R.Right) / 2.0, (R.Top + R.Bottom) / 2.0}; }

} // namespace

void PaintArrow(Pixels& APixels, const TRect& ACell, TColor AInk, Arrow ADirection, int ASize) {
  const Centre centre = centre_of(ACell);
  const double x = centre.X, y = centre.Y;
  // The base is ASize long and the tip stands half of that away: size 8 gives a base of 8 and a
  // height of 4. Y grows downwards, so the Up arrow has its tip at y - d.
  const double h = ASize / 2.0, d = ASize / 4.0;
  switch (ADirection) {
  case Arrow::Up:
    APixels.Paint(ACell, AInk, Triangle(x - h, y + d, x + h, y + d, x, y - d));
    break;
  case Arrow::Down:
    APixels.Paint(ACell, AInk, Triangle(x - h, y - d, x + h, y - d, x, y + d));
    break;
  case Arrow::Left:
    APixels.Paint(ACell, AInk, Triangle(x + d, y - h, x + d, y + h, x - d, y));
    break;
  case Arrow::Right:
    APixels.Paint(ACell, AInk, Triangle(x - d, y - h, x - d, y + h, x + d, y));
    break;
  }
}

void PaintChevron(Pixels& APixels, const TRect& ACell, TColor AInk, Arrow ADirection, int ASize) {
  const Centre centre = centre_of(ACell);
  const double x = centre.X, y = centre.Y;
  const double h = ASize / 2.0, d = ASize / 4.0, w = 1.6;
  auto stroke = [&](double X1, double Y1, double X2, double Y2, double X3, double Y3) {
    // Both strokes are tested in one pass. Painted separately, pixels at the joint would be
    // blended twice, and two half coverages would add up to 0.75, leaving a darker spot. Capturing
    // by reference works because Paint calls the function before it returns.
    APixels.Paint(ACell, AInk, [&](double X, double Y) {
      return Segment(X1, Y1, X2, Y2, w)(X, Y) || Segment(X2, Y2, X3, Y3, w)(X, Y);
    });
  };
  switch (ADirection) {
  case Arrow::Up:
    stroke(x - h, y + d, x, y - d, x + h, y + d);
    break;
  case Arrow::Down:
    stroke(x - h, y - d, x, y + d, x + h, y - d);
    break;
  case Arrow::Left:
    stroke(x + d, y - h, x - d, y, x + d, y + h);
    break;
  case Arrow::Right:
    stroke(x - d, y - h, x + d, y, x - d, y + h);
    break;
  }
}

// ASize is the side of the square between the stroke ends; the round ends add 0.8 on each side. As
// in PaintChevron, one pass covers both strokes so the crossing is not blended twice.
void PaintCross(Pixels& APixels, const TRect& ACell, TColor AInk, int ASize) {
  const Centre centre = centre_of(ACell);
  const double x = centre.X, y = centre.Y;
  const double h = ASize / 2.0;
  APixels.Paint(ACell, AInk, [&](double X, double Y) {
    return Segment(x - h, y - h, x + h, y + h, 1.6)(X, Y) || Segment(x - h, y + h, x + h, y - h, 1.6)(X, Y);
  });
}

void PaintCheck(Pixels& APixels, const TRect& ACell, TColor AInk) {
  const Centre centre = centre_of(ACell);
  const double x = centre.X, y = centre.Y;
  // The mark is laid out for a cell of 13 pixels and scaled by the shorter side, stroke width
  // included: a cell of 26 gives s = 2. The two strokes share their lowest point.
  const double s = std::min(ACell.Width(), ACell.Height()) / 13.0;
  APixels.Paint(ACell, AInk, [&](double X, double Y) {
    return Segment(x - 3.3 * s, y + 0.1 * s, x - 1.0 * s, y + 2.4 * s, 1.9 * s)(X, Y) ||
           Segment(x - 1.0 * s, y + 2.4 * s, x + 3.5 * s, y - 2.6 * s, 1.9 * s)(X, Y);
  });
}

void PaintDash(Pixels& APixels, const TRect& ACell, TColor AInk, int AWidth) {
  const Centre centre = centre_of(ACell);
  const double x = centre.X, y = centre.Y;
  // Edges are cut to whole pixels so the two rows stay sharp. In a 13 by 13 cell with width 7, the
  // centre 6.5 gives columns 3 to 9 and rows 5 and 6.
  APixels.Paint(ACell, AInk,
                RoundRect(TRect(int(x - AWidth / 2.0), int(y) - 1, int(x + AWidth / 2.0), int(y) + 1), 0));
}

void PaintPlus(Pixels& APixels, const TRect& ACell, TColor AInk, int ASize, bool AVertical) {
  const Centre centre = centre_of(ACell);
  const double x = centre.X, y = centre.Y;
  // Whole pixels keep the one-pixel arms sharp. The arms extend h pixels to each side of a middle
  // pixel, so their length is odd: sizes 8 and 9 both give 9 pixels.
  const int cx = int(x), cy = int(y), h = ASize / 2;
  APixels.Fill(TRect(cx - h, cy, cx + h + 1, cy + 1), AInk);
  // Without the vertical arm the sign is a minus. The middle pixel is filled twice, which changes
  // nothing at full opacity.
  if (AVertical) APixels.Fill(TRect(cx, cy - h, cx + 1, cy + h + 1), AInk);
}

void PaintDot(Pixels& APixels, const TRect& ACell, TColor AInk, int ADiameter) {
  const Centre centre = centre_of(ACell);
  const double x = centre.X, y = centre.Y;
  const double r = ADiameter / 2.0;
  // Both edges are rounded alike, so the diameter survives: centre 6.5 and diameter 6 give 3.5 and
  // 9.5, rounded to 4 and 10.
  APixels.Paint(ACell, AInk,
                Ellipse(TRect(int(std::lround(x - r)), int(std::lround(y - r)), int(std::lround(x + r)),
                              int(std::lround(y + r)))));
}

void PaintGripDots(Pixels& APixels, const TRect& ACell, TColor AInk, bool AVertical) {
  const Centre centre = centre_of(ACell);
  const double x = centre.X, y = centre.Y;
  for (int i = -1; i <= 1; ++i) {
    // Three squares of 2 pixels at steps of 3, leaving a gap of 1. A horizontal grip in a cell 10
    // wide starts its squares at 1, 4 and 7.
    const int px = int(x) + (AVertical ? 0 : i * 3) - 1, py = int(y) + (AVertical ? i * 3 : 0) - 1;
    APixels.Fill(TRect(px, py, px + 2, py + 2), AInk);
  }
}

// --- cells -------------------------------------------------------------------------------------

std::vector<CellLook> ButtonCells(bool AWithDefault) {
  // Each entry holds state, fill, border and ink, in that order. The order of the entries is free,
  // since for_each_cell sorts them by state before drawing.
  std::vector<CellLook> cells = {{esNormal, rFace, rBorder, rText},
                                 {esHot, rFaceHot, rAccent, rText},
                                 {esPressed, rFacePressed, rAccent, rText},
                                 {esDisabled, rFaceDisabled, rBorderLight, rTextDisabled}};
  if (AWithDefault) cells.push_back({esActive, rFace, rAccent, rText});
  return cells;
}

std::vector<CellLook> TabCells() {
  return {{esNormal, rFace, rBorder, rText},
          {esHot, rFaceHot, rBorder, rText},
          {esPressed, rContent, rBorder, rText},
          {esDisabled, rFaceDisabled, rBorderLight, rTextDisabled}};
}

// Fill and border are the same role, so MakeFace sees equal colours and draws no border.
std::vector<CellLook> WindowCells(Role AActiveFill, Role AInactiveFill) {
  return {{esActive, AActiveFill, AActiveFill, rCaptionText},
          {esActiveDisabled, AInactiveFill, AInactiveFill, rCaptionInactiveText}};
}

// A button whose hot role is rCloseHot keeps that fill while pressed; others change to
// rCaptionPressed. Only the pressed cell names a border role different from its fill.
std::vector<CellLook> CaptionButtonCells(Role AFill, Role AInk, Role AHot) {
  return {{esNormal, AFill, AFill, AInk},
          {esHot, AHot, AHot, rSelectionText},
          {esPressed, AHot == rCloseHot ? rCloseHot : rCaptionPressed, rCaptionShadow, rSelectionText},
          {esActiveDisabled, rCaptionInactive, rCaptionInactive, rCaptionInactiveText}};
}

// --- archetypes --------------------------------------------------------------------------------

namespace {

TqxSkinElementStates states_of(const std::vector<CellLook>& ACells) {
  TqxSkinElementStates states;
  for (const CellLook& cell : ACells) states += cell.State;
  return states;
}

// The cells in the stream's order: for each image, the states in their ordinal order.
template <class F> void for_each_cell(int AImages, std::vector<CellLook> ACells, int ACellWidth, F AVisit) {
  // The list is passed by value, so sorting leaves the caller's order alone; GlyphMaker depends on
  // that when it reads the first cell.
  std::sort(ACells.begin(), ACells.end(),
            [](const CellLook& A, const CellLook& B) { return int(A.State) < int(B.State); });
  // The index runs on across images: with 4 states and a width of 20, the first cell of the second
  // image starts at 4 * 20 = 80.
  int index = 0;
  for (int image = 0; image < AImages; ++image)
    for (const CellLook& cell : ACells) AVisit(image, cell, index++ * ACellWidth);
}

} // namespace

// Draws one cell per image and state, loads the strip into the element's image, then declares how
// it is divided. Each cell is built from the back forward: border, fill, then glyph.
void MakeFace(TqxSkinElement* AElement, const Palette& APalette, const Face& AFace) {
  const int count = int(AFace.Cells.size()) * AFace.Images;
  Pixels pixels(AFace.Width * count, AFace.Height);
  for_each_cell(AFace.Images, AFace.Cells, AFace.Width, [&](int AImage, const CellLook& ACell, int ALeft) {
    const TRect cell(ALeft, 0, ALeft + AFace.Width, AFace.Height);
    TRect box = cell;
    box.Inflate(-AFace.Inset, -AFace.Inset);
    // Pushes the bottom edge below the cell, where Paint clips it, so without an inset the lower
    // corners come out square and no border runs along the bottom.
    if (AFace.SquareBottom) box.Bottom += int(AFace.Radius) + 1;
    // Compares colours rather than roles, so two roles may give a border in one palette and none
    // in another where they share a colour.
    const bool bordered = APalette[ACell.Border] != APalette[ACell.Fill];
    const bool all_sides = AFace.Sides == std::array<bool, 4>{true, true, true, true};
    if (bordered && !all_sides) {
      // With only some sides bordered, the cell is filled edge to edge; inset, radius and custom
      // shape have no effect here.
      pixels.Fill(cell, APalette[ACell.Fill]);
      const TRect strips[] = {{cell.Left, cell.Top, cell.Left + 1, cell.Bottom},
                              {cell.Left, cell.Top, cell.Right, cell.Top + 1},
                              {cell.Right - 1, cell.Top, cell.Right, cell.Bottom},
                              {cell.Left, cell.Bottom - 1, cell.Right, cell.Bottom}};
      // Sides is indexed as left, top, right, bottom, matching the order of the strips.
      for (std::size_t side = 0; side < 4; ++side)
        if (AFace.Sides[side]) pixels.Fill(strips[side], APalette[ACell.Border]);
    } else {
      auto shape = [&](const TRect& R, double ARadius) {
        // A custom shape receives only the rectangle, so the radius does not influence it.
        return AFace.Shape ? AFace.Shape(R) : RoundRect(R, ARadius);
      };
      TRect inner = box;
      if (bordered) {
        // The border is painted as a full shape and the fill then covers all but a one-pixel rim.
        // The fill's radius is one less, such as 2 inside 3, so the rim keeps its width around the
        // corners.
        pixels.Paint(cell, APalette[ACell.Border], shape(box, AFace.Radius));
        inner.Inflate(-1, -1);
      }
      pixels.Paint(cell, APalette[ACell.Fill],
                   shape(inner, std::max(0.0, AFace.Radius - (bordered ? 1 : 0))));
    }
    // The glyph comes last, over the fill, and gets the whole cell rather than the inset box. The
    // image number lets it differ between images.
    if (AFace.Glyph) AFace.Glyph(pixels, cell, APalette[ACell.Ink], AImage);
  });
  TqxSkinImage* image = AElement->GetImage();
  pixels.LoadInto(image->GetTexture());
  image->SetImageCount(AFace.Images);
  image->SetStates(states_of(AFace.Cells));
  // A negative Margin asks for a derived one, large enough for the inset, the rounded corner and
  // one more pixel: radius 2.5 with inset 1 gives 3 + 1 + 1 = 5.
  const int margin = AFace.Margin >= 0 ? AFace.Margin : int(std::ceil(AFace.Radius)) + 1 + AFace.Inset;
  image->GetMargins()->SetRect(TRect(margin, margin, margin, margin));
  if (AFace.TileCentre) image->SetStretch(smTile);
  AElement->SetColor(clNone);
  AElement->SetTextColor(APalette[AFace.Text]);
  AElement->GetContentOffset()->SetRect(AFace.ContentOffset);
}

void MakeGlyphs(TqxSkinImage* AImage, const Palette& APalette, int ASize, int AImages,
                const std::vector<CellLook>& ACells, const GlyphPainter& AGlyph) {
  Pixels pixels(ASize * int(ACells.size()) * AImages, ASize);
  // Only the ink of each cell is used; fill and border are ignored and the background stays
  // transparent. Cells are square, with side ASize.
  for_each_cell(AImages, ACells, ASize, [&](int AImage, const CellLook& ACell, int ALeft) {
    AGlyph(pixels, TRect(ALeft, 0, ALeft + ASize, ASize), APalette[ACell.Ink], AImage);
  });
  pixels.LoadInto(AImage->GetTexture());
  AImage->SetImageCount(AImages);
  AImage->SetStates(states_of(ACells));
  AImage->SetStretch(smNoResize);
}

void MakeFrame(TqxSkinElement* AElement, const Palette& APalette, Role AFill, Role ABorder, int AThin,
               Role AText) {
  AElement->SetColor(APalette[AFill]);
  AElement->SetTextColor(APalette[AText]);
  // Zero thickness leaves the borders untouched, which is how FlatMaker gets a plain coloured
  // area.
  if (AThin <= 0) return;
  TqxSkinBorders* borders = AElement->GetBorders();
  for (TqxSkinBorder* border :
       {borders->GetLeft(), borders->GetTop(), borders->GetRight(), borders->GetBottom()}) {
    border->SetColor(APalette[ABorder]);
    border->SetThin(AThin);
  }
}

void MakeLine(TqxSkinElement* AElement, const Palette& APalette, Role AColor, bool AVertical, int AThick) {
  // The picture is 4 pixels along the line and AThick across it. It has a single colour, so its
  // length carries no detail.
  Pixels pixels(AVertical ? AThick : 4, AVertical ? 4 : AThick);
  pixels.Fill(TRect(0, 0, pixels.Width(), pixels.Height()), APalette[AColor]);
  pixels.LoadInto(AElement->GetImage()->GetTexture());
  AElement->SetColor(clNone);
  AElement->SetTextColor(APalette[rText]);
  // Only the thickness gets a minimum; the length is left at 0.
  AElement->GetMinSize()->SetSize(TSize(AVertical ? AThick : 0, AVertical ? 0 : AThick));
}

void AddStateTextColors(TqxSkinElement* AElement, const Palette& APalette, Role ANormal, Role AHot,
                        Role APressed, Role ADisabled) {
  // The normal colour is the element's own text colour; the other three states are stored as named
  // properties beside it.
  AElement->SetTextColor(APalette[ANormal]);
  AElement->AddPropertyColor(u"TextColorHot", APalette[AHot]);
  AElement->AddPropertyColor(u"TextColorPressed", APalette[APressed]);
  AElement->AddPropertyColor(u"TextColorDisabled", APalette[ADisabled]);
}

Maker FaceMaker(const Face& AFace) {
  // The face is copied into the closure, so the Maker may outlive the Face it was built from.
  // Colours are looked up when it runs, not here.
  return [=](TqxSkinElement* AElement, const Palette& APalette) { MakeFace(AElement, APalette, AFace); };
}

Maker FrameMaker(Role AFill, Role ABorder, int AThin, Role AText) {
  return [=](TqxSkinElement* AElement, const Palette& APalette) {
    MakeFrame(AElement, APalette, AFill, ABorder, AThin, AText);
  };
}

Maker FlatMaker(Role AFill, Role AText) { return FrameMaker(AFill, AFill, 0, AText); }

Maker LineMaker(Role AColor, bool AVertical, int AThick) {
  return [=](TqxSkinElement* AElement, const Palette& APalette) {
    MakeLine(AElement, APalette, AColor, AVertical, AThick);
  };
}

Maker GlyphMaker(int ASize, int AImages, const std::vector<CellLook>& ACells, const GlyphPainter& AGlyph) {
  return [=](TqxSkinElement* AElement, const Palette& APalette) {
    MakeGlyphs(AElement->GetImage(), APalette, ASize, AImages, ACells, AGlyph);
    AElement->SetColor(clNone);
    // Needs at least one cell. The text colour comes from the first cell as the caller listed
    // them, not from the lowest state.
    AElement->SetTextColor(APalette[ACells.front().Ink]);
  };
}

Maker FaceWithGlyphs(const Face& AFace, int AGlyphSize, const GlyphPainter& AGlyph) {
  return [=](TqxSkinElement* AElement, const Palette& APalette) {
    MakeFace(AElement, APalette, AFace);
    // The glyphs go into the element's separate glyph image, which MakeGlyphs marks as not
    // resized. Sharing the face's images and cells gives both strips the same division.
    MakeGlyphs(AElement->GetGlyph(), APalette, AGlyphSize, AFace.Images, AFace.Cells, AGlyph);
  };
}

Maker IntegerOn(const char16_t* AName, int AValue) {
  // The closure copies the pointer and not the characters, so AName must outlive the Maker, as a
  // string literal does. BooleanOn and ColorOn have the same rule.
  return [=](TqxSkinElement* AElement, const Palette&) { AElement->AddPropertyInteger(AName, AValue); };
}

Maker BooleanOn(const char16_t* AName, bool AValue) {
  return [=](TqxSkinElement* AElement, const Palette&) { AElement->AddPropertyBool(AName, AValue); };
}

Maker ColorOn(const char16_t* AName, Role ARole) {
  return [=](TqxSkinElement* AElement, const Palette& APalette) {
    AElement->AddPropertyColor(AName, APalette[ARole]);
  };
}

// Runs both on the same element in the given order, so the second can build on or replace what the
// first set. The result is a Maker too, so calls can be nested for longer chains.
Maker Then(Maker AFirst, Maker ASecond) {
  return [=](TqxSkinElement* AElement, const Palette& APalette) {
    AFirst(AElement, APalette);
    ASecond(AElement, APalette);
  };
}

std::vector<CellLook> InkCells(Role ANormal, Role AHot) {
  // The rPane entries merely fill the places of fill and border, which MakeGlyphs ignores. Pressed
  // shares the hot ink.
  return {{esNormal, rPane, rPane, ANormal},
          {esHot, rPane, rPane, AHot},
          {esPressed, rPane, rPane, AHot},
          {esDisabled, rPane, rPane, rTextDisabled}};
}

std::vector<CellLook> OneCell(Role AFill, Role ABorder, Role AInk) {
  return {{esNormal, AFill, ABorder, AInk}};
}

// --- properties --------------------------------------------------------------------------------

PropertyDesign ColorProperty(const char16_t* AName, Role ARole) {
  // The name is kept both beside the function and inside it, as a pointer each time, so it must
  // outlive the design.
  return {AName, [=](TqxSkinPersistent* AHolder, const Palette& APalette) {
            AHolder->AddPropertyColor(AName, APalette[ARole]);
          }};
}

PropertyDesign FixedColorProperty(const char16_t* AName, TColor ALight, TColor ADark) {
  // Takes finished colours instead of a role, for values that have no place in the palette, and
  // chooses by the palette's Dark flag when run.
  return {AName, [=](TqxSkinPersistent* AHolder, const Palette& APalette) {
            AHolder->AddPropertyColor(AName, APalette.Dark ? ADark : ALight);
          }};
}

PropertyDesign IntegerProperty(const char16_t* AName, int AValue) {
  return {AName,
          [=](TqxSkinPersistent* AHolder, const Palette&) { AHolder->AddPropertyInteger(AName, AValue); }};
}

PropertyDesign BooleanProperty(const char16_t* AName, bool AValue) {
  return {AName,
          [=](TqxSkinPersistent* AHolder, const Palette&) { AHolder->AddPropertyBool(AName, AValue); }};
}

PropertyDesign RectProperty(const char16_t* AName, const TRect& AValue) {
  return {AName, [=](TqxSkinPersistent* AHolder, const Palette&) {
            // The cast relies on the class passed to AddProperty; the two must be changed
            // together.
            auto* property = static_cast<TqxSkinRectProperty*>(
                AHolder->AddProperty(AName, TqxSkinRectProperty::StaticClass()));
            property->GetValue()->SetRect(AValue);
          }};
}

} // namespace skingen
