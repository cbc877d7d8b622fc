// The anti-aliased drawing library against the libraries it stands on, in the same run: a gauge-
// like scene drawn through the flat API and the same scene drawn with cairo directly on the same
// DC pixels; PNG and JPEG files decoded through the library and by libpng and libjpeg directly.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/objidl.h"

namespace {

// Measures the flat GDI+ API against cairo, libpng and libjpeg doing the same work. For drawing,
// one scene is written twice with the same geometry and colours, and both versions paint into the
// pixels of a Target, so a change to one needs the same change in the other. For decoding, Picture
// makes an image, Encoded turns it into a file in memory through the library, and both decoders of
// a format read files made that way. Code that calls the flat API needs a live Started object
// around it.
constexpr int kSize = 200;

// Keeps the library running for as long as the object lives. Declare it before anything that uses
// the library: locals are destroyed in reverse order, so the shutdown then comes last.
struct Started {
  Started() {
    GdiplusStartupInput input;
    GdiplusStartup(&Token, &input, nullptr);
  }
  ~Started() { GdiplusShutdown(Token); }
  ULONG_PTR Token = 0;
};

// A memory DC over a top-down 32-bit DIB section.
struct Target {
  Target() {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = kSize;
    bi.bmiHeader.biHeight = -kSize;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    // Bits points into memory that the bitmap owns, so what cairo writes there and what the DC
    // draws are the same pixels. The pointer is valid until the bitmap is deleted.
    Bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&Bits), nullptr, 0);
    DC = CreateCompatibleDC(nullptr);
    Old = SelectObject(DC, Bitmap);
  }
  ~Target() {
    // The bitmap must be out of the DC before it can be deleted.
    SelectObject(DC, Old);
    DeleteDC(DC);
    DeleteObject(Bitmap);
  }
  HBITMAP Bitmap;
  std::uint32_t* Bits = nullptr;
  HDC DC;
  HGDIOBJ Old;
};

constexpr double kPi = 3.14159265358979323846;

// The scene: a dial with a vertical gradient, a shadow ring, the value ring clipped to the part
// not covered by a pie, eleven step marks rotated about the centre, the inner disc with a border,
// and a dashed outline.
void DrawScene_Flat(HDC ADC) {
  GpGraphics* g = nullptr;
  GdipCreateFromHDC(ADC, &g);
  // GDI+ does not smooth edges by default while cairo does, so without this the two scenes would
  // not be the same work.
  GdipSetSmoothingMode(g, SmoothingModeAntiAlias);

  GpPath* dial = nullptr;
  GdipCreatePath(FillModeAlternate, &dial);
  GdipAddPathEllipse(dial, 10, 10, 180, 180);
  // One pixel larger on each side than the dial, 9 to 191 against 10 to 190. The brush tiles, so
  // at the exact size the smoothed edge could pick up the colour from the opposite end.
  GpRect dialRect{9, 9, 182, 182};
  GpLineGradient* dialBrush = nullptr;
  GdipCreateLineBrushFromRectI(&dialRect, 0xFFE0E0E0, 0xFF606060, LinearGradientModeVertical, WrapModeTile,
                               &dialBrush);
  GdipFillPath(g, dialBrush, dial);

  GpPath* ring = nullptr;
  GdipCreatePath(FillModeAlternate, &ring);
  GdipAddPathEllipse(ring, 25, 25, 150, 150);
  GpPathGradient* shadow = nullptr;
  GdipCreatePathGradientFromPath(ring, &shadow);
  // Position 0 is the boundary of the path and 1 its centre. Half-transparent black at the rim
  // fades out at 0.08 of the radius, 0.08 * 75 = 6 pixels inwards.
  ARGB shadowColors[3] = {0x80000000, 0x00000000, 0x00000000};
  REAL shadowPositions[3] = {0, 0.08f, 1};
  GdipSetPathGradientPresetBlend(shadow, shadowColors, shadowPositions, 3);
  GdipSetPathGradientWrapMode(shadow, WrapModeClamp);
  GdipFillPath(g, shadow, ring);

  GpRegion* region = nullptr;
  GdipCreateRegionPath(ring, &region);
  GpPath* pie = nullptr;
  GdipCreatePath(FillModeAlternate, &pie);
  // Angles run clockwise from the x axis, so -90 is the top and the sweep of -130 goes
  // counterclockwise to -220. The pie's radius of 90 exceeds the ring's 75, so the exclusion cuts
  // right through and leaves 230 degrees.
  GdipAddPathPie(pie, 10, 10, 180, 180, -90, -130);
  GdipCombineRegionPath(region, pie, CombineModeExclude);
  GdipSetClipRegion(g, region, CombineModeReplace);
  GpRect ringRect{24, 24, 152, 152};
  GpLineGradient* value = nullptr;
  GdipCreateLineBrushFromRectI(&ringRect, 0xFF40C0FF, 0xFF0040A0, LinearGradientModeForwardDiagonal,
                               WrapModeTile, &value);
  GdipFillPath(g, value, ring);
  // Without this the marks, disc and outline would be clipped to the value ring too.
  GdipResetClip(g);

  GpPen* marks = nullptr;
  GdipCreatePen1(0xC8303030, 2, UnitPixel, &marks);
  for (int i = 0; i <= 10; ++i) {
    // With prepending, the transform added last acts first: a point is rotated about the origin
    // and then moved to the centre. For i = 0 the angle is -90, so (52, 0) becomes (0, -52) and
    // then (100, 48), straight above the centre.
    GdipTranslateWorldTransform(g, 100, 100, MatrixOrderPrepend);
    GdipRotateWorldTransform(g, REAL(i * 36 - 90), MatrixOrderPrepend);
    GdipDrawLine(g, marks, 52, 0, 74, 0);
    // Back to identity, or the next mark would add its rotation and shift to this one.
    GdipResetWorldTransform(g);
  }

  GpSolidFill* inner = nullptr;
  GdipCreateSolidFill(0xFFF8F8F8, &inner);
  // The disc has a radius of 45 and the marks begin at 52, so it does not cover them.
  GdipFillEllipseI(g, inner, 55, 55, 90, 90);
  GpPen* border = nullptr;
  GdipCreatePen1(0xFF404040, 1.5f, UnitPixel, &border);
  GdipDrawEllipseI(g, border, 55, 55, 90, 90);
  GpPen* dotted = nullptr;
  GdipCreatePen1(0xFF000000, 1, UnitPixel, &dotted);
  GdipSetPenDashStyle(dotted, DashStyleDot);
  GdipDrawRectangleI(g, dotted, 2, 2, 195, 195);

  // All objects are created and deleted within one call, so their cost is part of each measured
  // frame.
  GdipDeletePen(dotted);
  GdipDeletePen(border);
  GdipDeleteBrush(inner);
  GdipDeletePen(marks);
  GdipDeleteBrush(value);
  GdipDeletePath(pie);
  GdipDeleteRegion(region);
  GdipDeleteBrush(shadow);
  GdipDeletePath(ring);
  GdipDeleteBrush(dialBrush);
  GdipDeletePath(dial);
  GdipDeleteGraphics(g);
}

// Adds an ellipse to the current path as a scaled unit circle; width and height must not be zero,
// or the matrix cannot be inverted. The path survives cairo_restore while the scaling does not, so
// a later stroke keeps an even line width. The new sub-path prevents a line from an earlier
// current point to the start of the arc.
void Ellipse(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

// Splits a colour packed as 0xAARRGGBB into cairo's range of 0 to 1, without premultiplying. For
// 0x80000000 the alpha is 128 / 255, about 0.5.
void Stop(cairo_pattern_t* p, double offset, std::uint32_t argb) {
  cairo_pattern_add_color_stop_rgba(p, offset, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0,
                                    (argb & 255) / 255.0, (argb >> 24) / 255.0);
}

void DrawScene_Cairo(std::uint32_t* ABits) {
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(ABits),
                                                           CAIRO_FORMAT_ARGB32, kSize, kSize, kSize * 4);
  cairo_t* cr = cairo_create(s);
  // GDI+ by default puts whole coordinates at pixel centres, cairo at pixel corners; half a pixel
  // brings the two scenes into line.
  cairo_translate(cr, 0.5, 0.5);

  Ellipse(cr, 10, 10, 180, 180);
  cairo_pattern_t* dial = cairo_pattern_create_linear(0, 9, 0, 191);
  Stop(dial, 0, 0xFFE0E0E0);
  Stop(dial, 1, 0xFF606060);
  cairo_set_source(cr, dial);
  cairo_fill(cr);

  Ellipse(cr, 25, 25, 150, 150);
  // Offsets run from the centre outwards here, the reverse of the path gradient, so its 0.08
  // becomes 1 - 0.08 = 0.92.
  cairo_pattern_t* shadow = cairo_pattern_create_radial(100, 100, 0, 100, 100, 75);
  Stop(shadow, 0, 0x00000000);
  Stop(shadow, 0.92, 0x00000000);
  Stop(shadow, 1, 0x80000000);
  cairo_set_source(cr, shadow);
  cairo_fill(cr);

  cairo_save(cr);
  // Circle and pie go into one path, and the even-odd rule drops the area both cover. The part of
  // the pie outside the circle stays in the clip, but the fill below only covers the circle, so
  // nothing shows there.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  Ellipse(cr, 25, 25, 150, 150);
  cairo_move_to(cr, 100, 100);
  cairo_arc_negative(cr, 100, 100, 90, -kPi / 2, -kPi / 2 - 130 * kPi / 180);
  cairo_close_path(cr);
  cairo_clip(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // cairo_clip has consumed the path, so the circle must be added again for the fill.
  Ellipse(cr, 25, 25, 150, 150);
  cairo_pattern_t* value = cairo_pattern_create_linear(24, 24, 176, 176);
  Stop(value, 0, 0xFF40C0FF);
  Stop(value, 1, 0xFF0040A0);
  cairo_set_source(cr, value);
  cairo_fill(cr);
  // Removes the clip, which cairo can otherwise only make smaller.
  cairo_restore(cr);

  cairo_set_source_rgba(cr, 0x30 / 255.0, 0x30 / 255.0, 0x30 / 255.0, 0xC8 / 255.0);
  cairo_set_line_width(cr, 2);
  for (int i = 0; i <= 10; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 100, 100);
    cairo_rotate(cr, (i * 36 - 90) * kPi / 180);
    cairo_move_to(cr, 52, 0);
    cairo_line_to(cr, 74, 0);
    cairo_stroke(cr);
    cairo_restore(cr);
  }

  Ellipse(cr, 55, 55, 90, 90);
  cairo_set_source_rgb(cr, 0xF8 / 255.0, 0xF8 / 255.0, 0xF8 / 255.0);
  // Keeps the path, so the border is stroked on the same ellipse.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0x40 / 255.0, 0x40 / 255.0, 0x40 / 255.0);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // One unit on and one off at line width 1 matches the dot style of the GDI+ pen. It is set after
  // the border's stroke, which must stay solid.
  double dots[2] = {1, 1};
  cairo_set_dash(cr, dots, 2, 0);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, 2, 2, 195, 195);
  cairo_stroke(cr);

  // The context holds its own references to its sources; these calls release the ones from
  // creation. Destroying the surface leaves the pixels alone, since they belong to the caller.
  cairo_pattern_destroy(value);
  cairo_pattern_destroy(shadow);
  cairo_pattern_destroy(dial);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

void BM_Scene_FlatApi(benchmark::State& state) {
  Started library;
  Target target;
  for (auto _ : state) {
    DrawScene_Flat(target.DC);
    // Index 200 * 100 + 100 is the pixel at the centre of the image.
    benchmark::DoNotOptimize(target.Bits[kSize * 100 + 100]);
  }
}
BENCHMARK(BM_Scene_FlatApi);

void BM_Scene_CairoDirect(benchmark::State& state) {
  Target target;
  for (auto _ : state) {
    DrawScene_Cairo(target.Bits);
    benchmark::DoNotOptimize(target.Bits[kSize * 100 + 100]);
  }
}
BENCHMARK(BM_Scene_CairoDirect);

// --- decoding --------------------------------------------------------------------------------

constexpr int kImage = 512;

// A photograph-like picture: smooth gradients with some grain.
std::vector<std::uint32_t> Picture(bool AAlpha) {
  std::vector<std::uint32_t> p(std::size_t(kImage) * kImage);
  // A fixed seed gives the same picture each time, so both decoders of a format get equal input.
  // The multiplication below wraps modulo 2^32, which is well defined for unsigned values.
  std::uint32_t seed = 12345;
  for (int y = 0; y < kImage; ++y)
    for (int x = 0; x < kImage; ++x) {
      seed = seed * 1103515245 + 12345;
      // Four bits give 0 to 15, shifted to -8 to 7. The channels of a pixel share this grain, and
      // clamping keeps them in a byte: 255 + 7 stays 255.
      int grain = int((seed >> 16) & 15) - 8;
      auto c = [&](double v) { return std::uint32_t(std::clamp(int(v) + grain, 0, 255)); };
      std::uint32_t r = c(128 + 100 * std::sin(x / 40.0)), g = c(128 + 100 * std::cos(y / 50.0)),
                    b = c((x + y) / 4.0);
      // Alpha falls from about 255 on the left to about 127 on the right, before the grain.
      std::uint32_t a = AAlpha ? c(255 - x / 4.0) : 255;
      p[std::size_t(y) * kImage + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  return p;
}

// A stream over memory with separate sides: reads come from Data, which is borrowed and must
// outlive the stream, and writes are appended to Out. Without Data it can only be written to.
class Memory final : public IStream {
public:
  explicit Memory(const std::vector<std::uint8_t>* AData = nullptr) : Data(AData) {}
  HRESULT Read(void* AOut, ULONG ACount, ULONG* ARead) override {
    // Position never passes the size, so the subtraction cannot wrap. With 100 bytes and Position
    // 90, a request for 32 yields 10; at the end it yields 0, still with S_OK.
    ULONG n = ULONG(std::min<std::size_t>(ACount, Data->size() - Position));
    std::memcpy(AOut, Data->data() + Position, n);
    Position += n;
    if (ARead) *ARead = n;
    return S_OK;
  }
  HRESULT Write(const void* AIn, ULONG ACount, ULONG* AWritten) override {
    auto* p = static_cast<const std::uint8_t*>(AIn);
    Out.insert(Out.end(), p, p + ACount);
    if (AWritten) *AWritten = ACount;
    return S_OK;
  }
  HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER* ANew) override {
    Position = 0;
    if (ANew) *ANew = 0;
    return S_OK;
  }
  const std::vector<std::uint8_t>* Data;
  std::vector<std::uint8_t> Out;
  std::size_t Position = 0;
};

std::vector<std::uint8_t> Encoded(const CLSID& AEncoder, bool AAlpha) {
  std::vector<std::uint32_t> pixels = Picture(AAlpha);
  GpBitmap* bitmap = nullptr;
  // The bitmap uses this buffer without copying it, so pixels must stay alive until the image is
  // disposed.
  GdipCreateBitmapFromScan0(kImage, kImage, kImage * 4, PixelFormat32bppARGB,
                            reinterpret_cast<BYTE*>(pixels.data()), &bitmap);
  Memory out;
  GdipSaveImageToStream(bitmap, &out, &AEncoder, nullptr);
  GdipDisposeImage(bitmap);
  return out.Out;
}

void DecodeThroughLibrary(benchmark::State& state, const std::vector<std::uint8_t>& AFile) {
  for (auto _ : state) {
    // A new stream for each pass starts at the first byte. It is declared before the image is
    // loaded and outlives it, as GDI+ requires of a stream behind an image.
    Memory in(&AFile);
    GpImage* image = nullptr;
    GdipLoadImageFromStream(&in, &image);
    benchmark::DoNotOptimize(image);
    GdipDisposeImage(image);
  }
  state.SetItemsProcessed(state.iterations() * kImage * kImage);
}

void BM_DecodePng_Library(benchmark::State& state) {
  Started library;
  // The file is encoded while the argument is evaluated, before the timed loop begins.
  DecodeThroughLibrary(state, Encoded(CodecClsidPNG, true));
}
BENCHMARK(BM_DecodePng_Library);

struct PngSource {
  const std::vector<std::uint8_t>* Data;
  std::size_t Position;
};

void BM_DecodePng_Libpng(benchmark::State& state) {
  std::vector<std::uint8_t> file;
  {
    // The library is needed only to make the file; it is shut down before timing starts.
    Started library;
    file = Encoded(CodecClsidPNG, true);
  }
  std::vector<std::uint32_t> pixels(std::size_t(kImage) * kImage);
  for (auto _ : state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngSource source{&file, 0};
    // libpng asks for the file in pieces, so Position in source carries the place from one call to
    // the next.
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
      auto* s = static_cast<PngSource*>(png_get_io_ptr(p));
      std::memcpy(out, s->Data->data() + s->Position, n);
      s->Position += n;
    });
    png_read_info(png, info);
    png_set_expand(png);
    // Gives the byte order B, G, R, A, which read as a little-endian word is 0xAARRGGBB.
    png_set_bgr(png);
    // Must follow the transformations above and precede the first row, as it fixes the row layout
    // they produce. The file has alpha, so a row is 512 * 4 bytes.
    png_read_update_info(png, info);
    for (int y = 0; y < kImage; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(pixels.data() + std::size_t(y) * kImage), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kImage * kImage);
}
BENCHMARK(BM_DecodePng_Libpng);

void BM_DecodeJpeg_Library(benchmark::State& state) {
  Started library;
  // JPEG stores no alpha, so the picture is made opaque.
  DecodeThroughLibrary(state, Encoded(CodecClsidJPEG, false));
}
BENCHMARK(BM_DecodeJpeg_Library);

void BM_DecodeJpeg_Libjpeg(benchmark::State& state) {
  std::vector<std::uint8_t> file;
  {
    Started library;
    file = Encoded(CodecClsidJPEG, false);
  }
  std::vector<std::uint32_t> pixels(std::size_t(kImage) * kImage);
  for (auto _ : state) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors;
    // Must be in place before the decompressor is created, since that call can already report
    // errors.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header sets default output parameters, so this choice has to come after it and
    // before the start. Four bytes per pixel match the size of a row in pixels.
    cinfo.out_color_space = JCS_EXT_BGRA;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&cinfo);
    // jpeg_read_scanlines advances output_scanline, which ends the loop and selects the next row.
    // All rows must be read before jpeg_finish_decompress.
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + std::size_t(cinfo.output_scanline) * kImage);
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kImage * kImage);
}
BENCHMARK(BM_DecodeJpeg_Libjpeg);

} // namespace
