// The standard cursors and the message-box icons, drawn here as 32 by 32 images with masks, and the
// cursor functions that act on the display: clipping and replacing a standard cursor.

#include <array>
#include <cstring>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gdi/syscolors.h"
#include "platform/win/internal.h"

namespace kx::win::detail {

namespace {

// Shapes are kept as functions that say whether a point lies inside, and become pixels by
// sampling. A cursor takes one sample per pixel and works out its edge from the neighbours, while
// an icon takes sixteen and blends the covered share over what was drawn before. Both ways end in
// icon_from_pixels, which expects top-down 0xAARRGGBB pixels and derives the mask from their
// alpha. Coordinates are on a 32-unit grid with y growing downwards, and only the icons are
// rescaled from it.
constexpr int kSize = 32;

struct Poly {
  std::vector<std::pair<double, double>> Points;
  // Follows a ray from the point towards larger x and flips the answer at each edge it crosses, so
  // an odd number of crossings means inside. For kArrow and the point (0.5, 5.5) only the edge
  // from (12.5, 12.2) to (0, 0) counts, crossed at about x = 5.6.
  bool Contains(double X, double Y) const {
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = Points.size() - 1; i < Points.size(); j = i++) {
      auto [xi, yi] = Points[i];
      auto [xj, yj] = Points[j];
      // An edge counts only when its ends lie on different sides of Y, which skips horizontal
      // edges and so keeps the division from meeting a zero. The strict comparison on both ends
      // makes a vertex shared by two edges count consistently.
      if ((yi > Y) != (yj > Y) && X < (xj - xi) * (Y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  }
};

using Shape = std::function<bool(double, double)>;

Poly double_arrow(double AAngle) {
  // Along the x axis through the centre, then turned.
  const double base[][2] = {{-11, 0}, {-6, -5}, {-6, -2}, {6, -2}, {6, -5}, {11, 0}, {6, 5}, {6, 2}, {-6, 2}, {-6, 5}};
  Poly p;
  double c = std::cos(AAngle), s = std::sin(AAngle);
  // The centre 15.5 is the middle of pixel 15, the hot spot of these cursors. A positive angle
  // turns clockwise on screen: at a quarter turn the tip (11, 0) lands at (15.5, 26.5), pointing
  // down.
  for (auto& b : base) p.Points.emplace_back(15.5 + b[0] * c - b[1] * s, 15.5 + b[0] * s + b[1] * c);
  return p;
}

// The left and top edges belong to the box, the right and bottom ones do not, so boxes that touch
// never overlap. Sampled at pixel centres, the box 15, 8, 16, 24 fills just column 15, rows 8 to
// 23.
bool in_box(double X, double Y, double L, double T, double R, double B) { return X >= L && X < R && Y >= T && Y < B; }

const Poly kArrow{{{0, 0}, {0, 17}, {4.2, 13}, {7, 19.5}, {9.6, 18.5}, {7, 12.2}, {12.5, 12.2}}};

bool hourglass(double X, double Y, double CX, double CY, double AScale) {
  // The point is moved into the glass's own coordinates, where the figure is 13 units wide and 22
  // high. A scale of 0.55 therefore draws it about 12 pixels high.
  double x = (X - CX) / AScale, y = (Y - CY) / AScale;
  if (in_box(x, y, -6, -11, 7, -8.5) || in_box(x, y, -6, 8.5, 7, 11)) return true;
  Poly glass{{{-5, -8.5}, {6, -8.5}, {6, -6}, {1.5, 0}, {6, 6}, {6, 8.5}, {-5, 8.5}, {-5, 6}, {-0.5, 0}, {-5, -6}}};
  return glass.Contains(x, y);
}

// Sets the hot spot as well as choosing the shape. An id with no drawing gives an empty function,
// which must be tested before use because calling it throws.
Shape shape_of(WORD AId, POINT& AHot) {
  AHot = POINT{15, 15};
  switch (AId) {
  case 32512: // arrow
    AHot = POINT{0, 0};
    return [](double x, double y) { return kArrow.Contains(x, y); };
  case 32513: // I-beam
    return [](double x, double y) {
      return in_box(x, y, 15, 8, 16, 24) || in_box(x, y, 12, 7, 15, 8) || in_box(x, y, 16, 7, 19, 8) ||
             in_box(x, y, 12, 24, 15, 25) || in_box(x, y, 16, 24, 19, 25);
    };
  case 32514: // wait
    return [](double x, double y) { return hourglass(x, y, 15.5, 15.5, 1.0); };
  case 32515: // cross
    return [](double x, double y) { return in_box(x, y, 15, 5, 16, 26) || in_box(x, y, 5, 15, 26, 16); };
  case 32516: // up arrow
    AHot = POINT{15, 0};
    return [](double x, double y) {
      static const Poly p{{{15.5, 0}, {23, 8}, {19, 8}, {19, 21}, {12, 21}, {12, 8}, {8, 8}}};
      return p.Contains(x, y);
    };
  case 32642:
    return [](double x, double y) { return double_arrow(M_PI / 4).Contains(x, y); };
  case 32643:
    return [](double x, double y) { return double_arrow(-M_PI / 4).Contains(x, y); };
  case 32644:
    return [](double x, double y) { return double_arrow(0).Contains(x, y); };
  case 32645:
    return [](double x, double y) { return double_arrow(M_PI / 2).Contains(x, y); };
  case 32640: // size (the old name of size-all)
  case 32646:
    return [](double x, double y) { return double_arrow(0).Contains(x, y) || double_arrow(M_PI / 2).Contains(x, y); };
  case 32648: // no
    return [](double x, double y) {
      double dx = x - 15.5, dy = y - 15.5, r = std::sqrt(dx * dx + dy * dy);
      bool ring = r <= 10.5 && r >= 7;
      // A band along the diagonal from top left to bottom right, about 3 pixels wide, cut off at
      // the ring's outer radius.
      bool bar = r <= 10.5 && std::abs(dx - dy) <= 2.2;
      return ring || bar;
    };
  case 32649: // hand
    AHot = POINT{6, 0};
    return [](double x, double y) {
      static const Poly thumb{{{1, 12}, {5, 10}, {6, 17}, {5, 18}}};
      return in_box(x, y, 5, 0, 9, 12) || in_box(x, y, 5, 9, 17, 21) || in_box(x, y, 9, 7, 12, 12) ||
             in_box(x, y, 12, 8, 15, 12) || in_box(x, y, 15, 9, 17, 12) || thumb.Contains(x, y) ||
             in_box(x, y, 7, 21, 16, 24);
    };
  case 32650: // arrow and hourglass
    AHot = POINT{0, 0};
    // The small hourglass starts near x = 18 and the arrow ends at 12.5, so the two never touch.
    return [](double x, double y) { return kArrow.Contains(x, y) || hourglass(x, y, 21.5, 22.5, 0.55); };
  case 32651: // arrow and question mark
    AHot = POINT{0, 0};
    return [](double x, double y) {
      return kArrow.Contains(x, y) || in_box(x, y, 17, 1, 23, 3) || in_box(x, y, 22, 2, 24, 7) ||
             in_box(x, y, 19, 6, 23, 8) || in_box(x, y, 19, 8, 21, 11) || in_box(x, y, 19, 13, 21, 15) ||
             in_box(x, y, 15, 2, 17, 5);
    };
  case 32641: // icon: an empty square
    return [](double x, double y) { return in_box(x, y, 8, 8, 24, 24); };
  default:
    return nullptr;
  }
}

} // namespace

// APixels must hold exactly AWidth * AHeight values, since the copy below takes its length from
// the vector and not from the bitmap. The result may be null.
HICON icon_from_pixels(const std::vector<std::uint32_t>& APixels, int AWidth, int AHeight, bool AIcon, POINT AHot) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = AWidth;
  // A negative height makes the rows run from the top down, the order of APixels, so the copy
  // needs no flipping.
  info.bmiHeader.biHeight = -AHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!colour || !bits) return nullptr;
  std::memcpy(bits, APixels.data(), APixels.size() * 4);
  // The mask's rows are padded to 16 bits; a set bit leaves the screen as it is.
  int stride = ((AWidth + 15) / 16) * 2;
  // All bits start clear, meaning opaque, and pixels with alpha below 128 set theirs. The leftmost
  // pixel is the highest bit of its byte: x = 10 sets 0x20 in the row's byte 1.
  std::vector<BYTE> mask(static_cast<std::size_t>(stride) * AHeight, 0);
  for (int y = 0; y < AHeight; ++y)
    for (int x = 0; x < AWidth; ++x)
      if ((APixels[static_cast<std::size_t>(y) * AWidth + x] >> 24) < 128)
        mask[static_cast<std::size_t>(y) * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
  HBITMAP mono = CreateBitmap(AWidth, AHeight, 1, 1, mask.data());
  ICONINFO ii{AIcon, static_cast<DWORD>(AHot.x), static_cast<DWORD>(AHot.y), mono, colour};
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(mono);
  DeleteObject(colour);
  return icon;
}

// A standard cursor: white with a black edge, or all black where the shape is one pixel thin.
HCURSOR make_standard_cursor(WORD AId) {
  POINT hot;
  Shape shape = shape_of(AId, hot);
  if (!shape) return nullptr;
  // The grid has a rim one cell wide that stays false. Neighbours can then be read without bounds
  // checks, and a shape touching the image border gets its edge there too.
  std::array<std::array<bool, kSize + 2>, kSize + 2> in{};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) in[y + 1][x + 1] = shape(x + 0.5, y + 0.5);
  std::vector<std::uint32_t> pixels(kSize * kSize, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (!in[y + 1][x + 1]) continue;
      // Only the four direct neighbours count, not the diagonal ones. The I-beam's stem in column
      // 15 has nothing on its left and right, so all of it is edge.
      bool edge = !in[y][x + 1] || !in[y + 2][x + 1] || !in[y + 1][x] || !in[y + 1][x + 2];
      pixels[static_cast<std::size_t>(y) * kSize + x] = edge ? 0xFF000000u : 0xFFFFFFFFu;
    }
  return icon_from_pixels(pixels, kSize, kSize, false, hot);
}

namespace {

// A smooth shape: the share of a pixel's 4 x 4 samples inside.
int coverage(const Shape& AShape, int X, int Y) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) inside += AShape(X + (sx + 0.5) / 4, Y + (sy + 0.5) / 4) ? 1 : 0;
  // Sixteen hits give 255 and eight give 127, as the division rounds down.
  return inside * 255 / 16;
}

// Lays one colour over the pixels already there, so the order of calls decides what stays visible.
void paint(std::vector<std::uint32_t>& APixels, int ASize, const Shape& AShape, COLORREF AColour) {
  for (int y = 0; y < ASize; ++y)
    for (int x = 0; x < ASize; ++x) {
      int a = coverage(AShape, x, y);
      if (!a) continue;
      std::uint32_t& p = APixels[static_cast<std::size_t>(y) * ASize + x];
      int under = static_cast<int>(p >> 24);
      // Colours come out multiplied by their coverage: white at a = 127 on an empty pixel leaves
      // 127 in each channel, next to an alpha of 127.
      auto mix = [&](int shift, int value) {
        int old = static_cast<int>((p >> shift) & 0xFF);
        return (value * a + old * (255 - a)) / 255;
      };
      // The new coverage adds to what still shows from below: 127 over 127 gives 127 + 63 = 190.
      int out_a = a + under * (255 - a) / 255;
      p = (static_cast<std::uint32_t>(out_a) << 24) | (mix(16, GetRValue(AColour)) << 16) |
          (mix(8, GetGValue(AColour)) << 8) | mix(0, GetBValue(AColour));
    }
}

Shape circle(double CX, double CY, double R) {
  return [=](double x, double y) { return (x - CX) * (x - CX) + (y - CY) * (y - CY) <= R * R; };
}

Shape box(double L, double T, double R, double B) { return [=](double x, double y) { return in_box(x, y, L, T, R, B); }; }

Shape scaled(const Shape& AShape, double AScale) {
  // The point is divided instead of the shape enlarged: at scale 1.5 a sample at 24 asks about 16.
  // The shape is captured by copy, so the result does not depend on the argument's lifetime.
  return [=](double x, double y) { return AShape(x / AScale, y / AScale); };
}

} // namespace

// The message-box and application icons, drawn at 32 pixels and scaled for other sizes.
HICON make_system_icon(WORD AId, int ASize) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(ASize) * ASize, 0);
  double k = ASize / 32.0;
  auto draw = [&](const Shape& AShape, COLORREF AColour) { paint(px, ASize, scaled(AShape, k), AColour); };
  switch (AId) {
  case 32513: { // error: a red disc with a white cross
    // The darker disc is one unit larger in radius and stays visible as a rim around the next one.
    draw(circle(16, 16, 14.5), RGB(128, 0, 0));
    draw(circle(16, 16, 13.5), RGB(220, 30, 30));
    Poly cross1{{{9, 11}, {11, 9}, {23, 21}, {21, 23}}}, cross2{{{21, 9}, {23, 11}, {11, 23}, {9, 21}}};
    draw([=](double x, double y) { return cross1.Contains(x, y) || cross2.Contains(x, y); }, RGB(255, 255, 255));
    break;
  }
  case 32515: { // warning: a yellow triangle with an exclamation mark
    Poly outer{{{16, 1.5}, {31, 29.5}, {1, 29.5}}}, inner{{{16, 4}, {29, 28.3}, {3, 28.3}}};
    draw([=](double x, double y) { return outer.Contains(x, y); }, RGB(0, 0, 0));
    draw([=](double x, double y) { return inner.Contains(x, y); }, RGB(255, 220, 0));
    draw(box(14.5, 10, 17.5, 21), RGB(0, 0, 0));
    draw(box(14.5, 23, 17.5, 26), RGB(0, 0, 0));
    break;
  }
  case 32516: // information: a blue disc with a white i
  case 32514: { // question: a blue disc with a white question mark
    draw(circle(16, 16, 14.5), RGB(0, 40, 128));
    draw(circle(16, 16, 13.5), RGB(40, 100, 220));
    if (AId == 32516) {
      draw(circle(16, 9, 2.2), RGB(255, 255, 255));
      draw(box(14, 13, 18, 25), RGB(255, 255, 255));
    } else {
      // The hook of the question mark: a ring with radii 3 and 6 around (16, 12) without its lower
      // left quarter. The two boxes below add the stem and the dot.
      Shape ring = [](double x, double y) {
        double d = std::sqrt((x - 16) * (x - 16) + (y - 12) * (y - 12));
        return d <= 6 && d >= 3 && !(y > 12 && x < 16);
      };
      draw(ring, RGB(255, 255, 255));
      draw(box(14.5, 16, 17.5, 21), RGB(255, 255, 255));
      draw(box(14.5, 23, 17.5, 26), RGB(255, 255, 255));
    }
    break;
  }
  case 32518: { // shield
    Poly shield{{{16, 2}, {28, 6}, {27, 18}, {16, 30}, {5, 18}, {4, 6}}};
    draw([=](double x, double y) { return shield.Contains(x, y); }, RGB(30, 70, 160));
    // The two halves of the test differ only in the upper right and lower left quarters, which are
    // painted over the blue.
    draw([=](double x, double y) { return shield.Contains(x, y) && ((x < 16) != (y < 16)); }, RGB(240, 200, 40));
    break;
  }
  // Every other id gets this picture, whereas make_standard_cursor answers null for an id it does
  // not know.
  default: { // the application: a window with a caption
    draw(box(2, 4, 30, 28), RGB(0, 0, 0));
    draw(box(3, 5, 29, 27), RGB(255, 255, 255));
    // The caption colour is read while drawing, so an icon made earlier keeps the colour of its
    // time.
    draw(box(3, 5, 29, 10), GetSysColor(COLOR_ACTIVECAPTION));
    break;
  }
  }
  return icon_from_pixels(px, ASize, ASize, true, POINT{ASize / 2, ASize / 2});
}

} // namespace kx::win::detail
