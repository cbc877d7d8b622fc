// Draws done straight on the pixels give what the general way through cairo gives, pixel for
// pixel, on every kind of target.

#include <functional>
#include <vector>

#include "platform/gdiplus/render.h"
#include "platform/gdiplus/tests/GdiplusTestSupport.h"

namespace kx::gdiplus::test {
namespace {

// Runs every draw twice, on fresh and equally filled targets, with the direct paths off and on,
// and requires the same pixels. Drawn does one such run: it builds the target, fills it from
// Pattern, calls the draw on a graphics and returns the pixels, while a Scope holds the switch.
// The two tests are tables of draws, one for images and one for solid rectangles, crossed with the
// targets and with source formats or colours. The small target lets several draws run over its
// edges.
constexpr int kWidth = 13, kHeight = 9;

// Where the draw lands: a DIB section with rows either way, or a bitmap of the library.
enum class Target { TopDownDIB, BottomUpDIB, ArgbImage, PargbImage };

// Colours that change from pixel to pixel, translucent ones and clear ones among them; valid
// premultiplied pixels when APremultiplied.
std::uint32_t Pattern(int x, int y, int ASeed, bool APremultiplied) {
  // The remainder 0 to 4 picks an alpha of 0, 64, 128, 192 or 256. The last does not fit a byte
  // and would be shifted out to 0 below, so it is capped at 255.
  std::uint32_t a = std::uint32_t((x * 53 + y * 97 + ASeed * 31) % 5) * 0x40;
  if (a > 255) a = 255;
  // Makes every fourth diagonal opaque, whatever the remainder gave.
  if ((x + y + ASeed) % 4 == 0) a = 255;
  std::uint32_t r = std::uint32_t(x * 41 + ASeed * 7) & 0xFF, g = std::uint32_t(y * 67 + ASeed) & 0xFF,
                b = std::uint32_t((x + y) * 29 + ASeed * 3) & 0xFF;
  // Division rounds down, so no channel exceeds alpha, as premultiplied pixels require. For x = 2,
  // y = 0, seed 1 the alpha is 128 and the straight pixel 0x8059013D becomes 0x802C001E.
  if (APremultiplied) r = r * a / 255, g = g * a / 255, b = b * a / 255;
  return a << 24 | r << 16 | g << 8 | b;
}

// Sets the switch for the length of a block. The destructor turns the direct paths on and does not
// restore an earlier setting, so Scopes must not be nested: the inner one's end would switch the
// outer one's draws.
class Scope {
public:
  explicit Scope(bool ADirect) { set_direct_paths(ADirect); }
  ~Scope() { set_direct_paths(true); }
};

// The target's pixels after ADraw drew on a graphics over it, the direct paths on or off.
std::vector<std::uint32_t> Drawn(Target ATarget, bool ADirect, const std::function<void(GpGraphics*)>& ADraw) {
  Scope scope(ADirect);
  std::vector<std::uint32_t> out;
  if (ATarget == Target::TopDownDIB || ATarget == Target::BottomUpDIB) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = kWidth;
    // A negative height gives a DIB whose first row in memory is the top one; a positive height
    // puts the bottom row first.
    bi.bmiHeader.biHeight = ATarget == Target::TopDownDIB ? -kHeight : kHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::uint32_t* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    // The previous bitmap is kept so that it can be selected back before the DC and the DIB are
    // deleted; a bitmap should not be deleted while a DC holds it.
    HGDIOBJ old = SelectObject(dc, dib);
    // Writes in memory order, so the bottom-up target shows the pattern upside down; both runs
    // start alike, which is all the comparison needs. At 32 bits a pixel the rows have no padding,
    // so one index can run over the whole image.
    for (int i = 0; i < kWidth * kHeight; ++i) bits[i] = Pattern(i % kWidth, i / kWidth, 1, true);
    GpGraphics* g = nullptr;
    EXPECT_EQ(GdipCreateFromHDC(dc, &g), Ok);
    ADraw(g);
    GdipDeleteGraphics(g);
    // GDI may batch its drawing, so it is flushed before the bits are read directly. The copy that
    // follows must come before DeleteObject, which frees that memory.
    GdiFlush();
    out.assign(bits, bits + kWidth * kHeight);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
  } else {
    GpBitmap* b = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(kWidth, kHeight, 0,
                                        ATarget == Target::ArgbImage ? PixelFormat32bppARGB
                                                                     : PixelFormat32bppPARGB,
                                        nullptr, &b),
              Ok);
    // Pixels are set as straight colours whatever the bitmap stores, so the pattern is not
    // premultiplied here even for the premultiplied format.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) GdipBitmapSetPixel(b, x, y, Pattern(x, y, 1, false));
    GpGraphics* g = nullptr;
    EXPECT_EQ(GdipGetImageGraphicsContext(b, &g), Ok);
    ADraw(g);
    GdipDeleteGraphics(g);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        ARGB c = 0;
        // Reads straight colours back, so for the premultiplied format the comparison is of
        // converted values and not of the stored ones.
        GdipBitmapGetPixel(b, x, y, &c);
        out.push_back(c);
      }
    GdipDisposeImage(b);
  }
  return out;
}

class DirectPathsTest : public Started {};

// Each source is drawn by each case onto each target. The cases mix plain copies with scaling,
// turning, clipping, wrap modes and colour changes, so they include draws that a one-step pixel
// copy cannot do as well as ones it can.
TEST_F(DirectPathsTest, ImagesDrawAsTheGeneralWayDraws) {
  // A 6x4 image in each storage the library keeps.
  std::vector<GpBitmap*> sources;
  for (PixelFormat format : {PixelFormat32bppARGB, PixelFormat32bppPARGB, PixelFormat32bppRGB}) {
    GpBitmap* b = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(6, 4, 0, format, nullptr, &b), Ok);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) GdipBitmapSetPixel(b, x, y, Pattern(x, y, 5, false));
    sources.push_back(b);
  }
  GpImageAttributes* mirror = nullptr;
  GdipCreateImageAttributes(&mirror);
  GdipSetImageAttributesWrapMode(mirror, WrapModeTileFlipXY, 0, FALSE);
  GpImageAttributes* tile = nullptr;
  GdipCreateImageAttributes(&tile);
  GdipSetImageAttributesWrapMode(tile, WrapModeTile, 0, FALSE);
  GpImageAttributes* half = nullptr;
  GdipCreateImageAttributes(&half);
  ColorMatrix m{};
  m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[4][4] = 1;
  // Halves alpha and leaves the colours alone, which amounts to a constant opacity.
  m.m[3][3] = 0.5f;
  GdipSetImageAttributesColorMatrix(half, ColorAdjustTypeBitmap, TRUE, &m, nullptr, ColorMatrixFlagsDefault);
  GpImageAttributes* swap = nullptr;
  GdipCreateImageAttributes(&swap);
  ColorMatrix s{};
  // Red and blue trade places while green and alpha pass through, so the pixels themselves have to
  // be adjusted and an opacity alone would not do.
  s.m[0][2] = s.m[1][1] = s.m[2][0] = s.m[3][3] = s.m[4][4] = 1;
  GdipSetImageAttributesColorMatrix(swap, ColorAdjustTypeBitmap, TRUE, &s, nullptr, ColorMatrixFlagsDefault);

  struct Case {
    const char* Name;
    std::function<void(GpGraphics*, GpImage*)> Draw;
  };
  auto rect = [](int x, int y, int w, int h, int sx, int sy, int sw, int sh, GpImageAttributes* a = nullptr) {
    // Captures by value, because the returned function runs after the parameters of rect are gone.
    return [=](GpGraphics* g, GpImage* image) {
      EXPECT_EQ(GdipDrawImageRectRectI(g, image, x, y, w, h, sx, sy, sw, sh, UnitPixel, a, nullptr, nullptr),
                Ok);
    };
  };
  const Case cases[] = {
      {"whole image", rect(2, 1, 6, 4, 0, 0, 6, 4)},
      {"part of it, partly off the target", rect(-2, 6, 4, 3, 1, 1, 4, 3)},
      {"past the right and bottom edges", rect(10, 7, 5, 3, 1, 0, 5, 3)},
      {"mirror wrap, as the skins draw", rect(3, 2, 3, 2, 2, 1, 3, 2, mirror)},
      {"colours adjusted", rect(1, 1, 6, 4, 0, 0, 6, 4, swap)},
      {"constant opacity", rect(1, 1, 6, 4, 0, 0, 6, 4, half)},
      {"stretched", rect(0, 0, 12, 8, 0, 0, 6, 4, mirror)},
      {"stretched one way", rect(1, 1, 3, 7, 2, 1, 3, 2, mirror)},
      {"stretched the other way, upside down",
       [&](GpGraphics* g, GpImage* image) {
         // Appending applies the flip first and the shift second, so y becomes 8 - y and the rows
         // from 2 to 4 land on 4 to 6. In the other order the image would land above the target.
         GdipScaleWorldTransform(g, 1, -1, MatrixOrderAppend);
         GdipTranslateWorldTransform(g, 0, 8, MatrixOrderAppend);
         rect(1, 2, 11, 2, 1, 1, 3, 2, mirror)(g, image);
       }},
      {"shrunk", rect(2, 1, 4, 3, 0, 0, 6, 4, mirror)},
      {"stretched by a fraction", rect(1, 1, 7, 5, 1, 1, 4, 2, mirror)},
      {"stretched, high quality",
       [&](GpGraphics* g, GpImage* image) {
         GdipSetInterpolationMode(g, InterpolationModeHighQualityBicubic);
         // One draw enlarges 4 by 3 to 12 by 8 and the next shrinks 6 by 4 to 3 by 2, so the
         // filter is compared in both directions.
         rect(0, 0, 12, 8, 1, 1, 4, 3, mirror)(g, image);
         rect(1, 1, 3, 2, 0, 0, 6, 4, mirror)(g, image);
       }},
      {"stretched, nearest",
       [&](GpGraphics* g, GpImage* image) {
         GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor);
         rect(0, 0, 12, 8, 1, 1, 4, 3, mirror)(g, image);
       }},
      {"stretched, tiled", rect(0, 0, 12, 8, 1, 1, 4, 3, tile)},
      {"turned",
       [&](GpGraphics* g, GpImage* image) {
         // The quarter turn and shift take (x, y) to (12 - y, x), so the box from (1, 1) to (8,
         // 10) covers x from 2 to 11 and y from 1 to 8, all on the target.
         GdipRotateWorldTransform(g, 90, MatrixOrderAppend);
         GdipTranslateWorldTransform(g, 12, 0, MatrixOrderAppend);
         rect(1, 1, 7, 9, 1, 1, 4, 2, mirror)(g, image);
       }},
      {"source beyond the image", rect(0, 0, 6, 4, 2, 2, 6, 4)},
      {"clipped to two rectangles",
       [&](GpGraphics* g, GpImage* image) {
         // The clip is two separate boxes, columns 1 to 4 by rows 1 to 3 and columns 6 to 10 by
         // rows 4 to 8. The first image below meets only the first box and the second image only
         // the other.
         GdipSetClipRectI(g, 1, 1, 4, 3, CombineModeReplace);
         GdipSetClipRectI(g, 6, 4, 5, 5, CombineModeUnion);
         rect(0, 0, 6, 4, 0, 0, 6, 4)(g, image);
         rect(5, 4, 6, 4, 0, 0, 6, 4, mirror)(g, image);
       }},
      {"copied, not blended",
       [&](GpGraphics* g, GpImage* image) {
         // Source copy replaces the target's pixels, alpha included, so translucent and clear
         // source pixels show up differently than under blending.
         GdipSetCompositingMode(g, CompositingModeSourceCopy);
         rect(3, 3, 6, 4, 0, 0, 6, 4)(g, image);
       }},
      {"upside down by the world transform",
       [&](GpGraphics* g, GpImage* image) {
         GdipScaleWorldTransform(g, 1, -1, MatrixOrderAppend);
         GdipTranslateWorldTransform(g, 0, 8, MatrixOrderAppend);
         rect(2, 1, 6, 4, 0, 0, 6, 4)(g, image);
       }},
      {"mirrored by the world transform",
       [&](GpGraphics* g, GpImage* image) {
         // x becomes 12 - x, so the columns from 2 to 8 land mirrored on 4 to 10.
         GdipScaleWorldTransform(g, -1, 1, MatrixOrderAppend);
         GdipTranslateWorldTransform(g, 12, 0, MatrixOrderAppend);
         rect(2, 1, 6, 4, 0, 0, 6, 4)(g, image);
       }},
  };
  for (Target target : {Target::TopDownDIB, Target::BottomUpDIB, Target::ArgbImage, Target::PargbImage})
    for (std::size_t i = 0; i < sources.size(); ++i)
      for (const Case& c : cases) {
        auto draw = [&](GpGraphics* g) { c.Draw(g, sources[i]); };
        // The general result is kept because it serves twice: as the reference for the direct run
        // and for the check that the case draws at all.
        auto general = Drawn(target, false, draw);
        EXPECT_EQ(Drawn(target, true, draw), general)
            << c.Name << ", target " << int(target) << ", source " << i;
        // Two untouched targets would also compare equal, so the general result must differ from a
        // target on which nothing was drawn.
        EXPECT_NE(general, Drawn(target, false, [](GpGraphics*) {})) << c.Name << " drew nothing";
      }
  // The cases hold plain pointers to these attributes, so they are released only after the last
  // draw.
  GdipDisposeImageAttributes(mirror);
  GdipDisposeImageAttributes(half);
  GdipDisposeImageAttributes(tile);
  GdipDisposeImageAttributes(swap);
  for (GpBitmap* b : sources) GdipDisposeImage(b);
}

// Compares solid fills on whole pixels, on fractions, under smoothing, clips and transforms. A
// fill that covers only part of a pixel, such as one from 1.25 to 6.75, has to match the general
// way just as one on pixel edges does.
TEST_F(DirectPathsTest, SolidRectanglesFillAsTheGeneralWayFills) {
  struct Case {
    const char* Name;
    std::function<void(GpGraphics*, GpBrush*)> Draw;
  };
  auto fill = [](REAL x, REAL y, REAL w, REAL h) {
    return [=](GpGraphics* g, GpBrush* brush) { EXPECT_EQ(GdipFillRectangle(g, brush, x, y, w, h), Ok); };
  };
  // Joins a set-up step and a draw into one function. Both are captured by value, since the result
  // outlives the arguments, and the set-up runs first so that its modes, clip or transform apply
  // to the fill.
  auto with = [](std::function<void(GpGraphics*)> ASetUp, std::function<void(GpGraphics*, GpBrush*)> ADraw) {
    return [=](GpGraphics* g, GpBrush* brush) {
      ASetUp(g);
      ADraw(g, brush);
    };
  };
  auto half = [](GpGraphics* g) { GdipSetPixelOffsetMode(g, PixelOffsetModeHalf); };
  auto smooth = [](GpGraphics* g) { GdipSetSmoothingMode(g, SmoothingModeAntiAlias); };
  const Case cases[] = {
      {"inside", fill(2, 1, 6, 4)},
      {"partly off the target", fill(-3, 6, 6, 5)},
      {"past the right and bottom edges", fill(9, 5, 8, 8)},
      {"one pixel", fill(4, 4, 1, 1)},
      {"empty", fill(4, 4, 0, 3)},
      {"drawn from the far corner", fill(8, 6, -5, -3)},
      {"on fractions", fill(1.25f, 0.5f, 5.5f, 3.75f)},
      {"on eighths", fill(1.125f, 2.625f, 5.5f, 3.375f)},
      {"pixels centred on half coordinates", with(half, fill(2, 1, 6, 4))},
      {"smoothed on pixel edges", with([&](GpGraphics* g) { half(g), smooth(g); }, fill(2, 1, 6, 4))},
      {"smoothed across pixels", with(smooth, fill(2, 1, 6, 4))},
      {"copied, not blended",
       with([](GpGraphics* g) { GdipSetCompositingMode(g, CompositingModeSourceCopy); }, fill(2, 1, 6, 4))},
      {"clipped to two rectangles",
       with(
           [](GpGraphics* g) {
             // Column 5 lies in neither clip box, so the 12 by 8 fill must be cut into separate
             // pieces in both runs.
             GdipSetClipRectI(g, 1, 1, 4, 3, CombineModeReplace);
             GdipSetClipRectI(g, 6, 4, 5, 5, CombineModeUnion);
           },
           fill(0, 0, 12, 8))},
      {"upside down by the world transform",
       with(
           [](GpGraphics* g) {
             GdipScaleWorldTransform(g, 1, -1, MatrixOrderAppend);
             GdipTranslateWorldTransform(g, 0, 8, MatrixOrderAppend);
           },
           fill(2, 1, 6, 4))},
      {"scaled", with([](GpGraphics* g) { GdipScaleWorldTransform(g, 2, 1.5f, MatrixOrderAppend); },
                      fill(1, 1, 4, 3))},
      {"turned",
       with(
           [](GpGraphics* g) {
             // (x, y) goes to (10 - y, x), so the 4 by 3 rectangle at (1, 1) becomes 3 wide and 4
             // high, from (6, 1) to (9, 5).
             GdipRotateWorldTransform(g, 90, MatrixOrderAppend);
             GdipTranslateWorldTransform(g, 10, 0, MatrixOrderAppend);
           },
           fill(1, 1, 4, 3))},
      {"two rectangles",
       [](GpGraphics* g, GpBrush* brush) {
         // The rectangles overlap in columns 3 to 4 and rows 2 to 3, where a translucent colour
         // shows whether it was blended once or twice; both ways have to agree.
         GpRectF r[2] = {{1, 1, 4, 3}, {3, 2, 6, 5}};
         EXPECT_EQ(GdipFillRectangles(g, brush, r, 2), Ok);
       }},
  };
  // The alphas are opaque, half, the smallest above zero, one below opaque, and clear, where
  // rounding and special cases would show. By premultiply in render.h, 0x01FFFFFF becomes
  // 0x01010101 and 0xFEFF0000 becomes 0xFEFE0000.
  for (ARGB color : {0xFF336699u, 0x80336699u, 0x01FFFFFFu, 0xFEFF0000u, 0x00000000u})
    for (Target target : {Target::TopDownDIB, Target::BottomUpDIB, Target::ArgbImage, Target::PargbImage})
      for (const Case& c : cases) {
        GpSolidFill* brush = nullptr;
        ASSERT_EQ(GdipCreateSolidFill(color, &brush), Ok);
        auto draw = [&](GpGraphics* g) { c.Draw(g, brush); };
        // There is no check here that something was drawn, because the empty rectangle and the
        // clear colour may rightly leave the target as it was.
        EXPECT_EQ(Drawn(target, true, draw), Drawn(target, false, draw))
            << c.Name << ", target " << int(target) << std::hex << ", colour " << color;
        GdipDeleteBrush(brush);
      }
}

} // namespace
} // namespace kx::gdiplus::test
