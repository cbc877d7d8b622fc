// Drawing images, with the colour adjustments of image attributes.

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/render.h"

namespace kx::gdiplus {

namespace {

// Draws bitmaps onto a graphics surface through cairo and pixman, and keeps the colour settings
// that can be applied on the way. The entry points for drawing reduce their arguments to three
// destination corners and a source rectangle in pixels, then meet in draw_image. That function
// asks adjusted_copy for recoloured pixels or a constant opacity, tries the direct pixel copy in
// blit_image, and otherwise fills a parallelogram with a cairo pattern. The attribute setters
// change one ColorAdjust record per adjust type, mostly through with_adjust. Those records take
// effect when an image is next drawn or a palette is adjusted, where adjust works out one colour
// at a time.
bool identity_but_alpha(const ColorMatrix& M) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      if (r == 3 && c == 3) continue;
      if (M.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
    }
  return true;
}

BYTE to_byte(double v) { return BYTE(std::clamp(std::lround(v * 255), 0L, 255L)); }

// Takes and returns a colour whose channels are not multiplied by alpha. The steps feed one
// another in a fixed order: remap, key, matrix, threshold, gamma. Moving one changes the result; a
// remapped colour, for example, can still be hit by the key.
ARGB adjust(ARGB p, const ColorAdjust& A) {
  if (A.RemapEnabled)
    for (const ColorMap& m : A.Remap)
      if (m.oldColor == p) {
        // The first entry that equals the whole colour, alpha included, wins. Stopping here keeps
        // a new colour from being looked up again, so entries A to B and B to C turn A into B.
        p = m.newColor;
        break;
      }
  BYTE a = BYTE(p >> 24), r = BYTE(p >> 16), g = BYTE(p >> 8), b = BYTE(p);
  if (A.KeyEnabled) {
    auto within = [&](int shift, BYTE v) {
      // Both bounds are inclusive and compared channel by channel. A channel whose low bound lies
      // above its high bound matches nothing, which turns the key off for the whole colour.
      return v >= BYTE(A.KeyLow >> shift) && v <= BYTE(A.KeyHigh >> shift);
    };
    // Alpha takes no part in the match. With bounds 0xFF000000 and 0xFF101010, a pixel of red 16,
    // green 0, blue 8 becomes transparent black and skips the remaining steps.
    if (within(16, r) && within(8, g) && within(0, b)) return 0;
  }
  if (A.MatrixEnabled) {
    // Gray is judged after remapping, on exactly equal channels; a pixel of 100, 100, 101 counts
    // as coloured and gets the main matrix.
    bool gray = r == g && g == b;
    if (!(gray && A.MatrixFlags == ColorMatrixFlagsSkipGrays)) {
      const ColorMatrix& M = gray && A.MatrixFlags == ColorMatrixFlagsAltGray ? A.GrayMatrix : A.Matrix;
      // The colour is a row vector with a constant 1 at the end, so row 4 of the matrix holds the
      // offsets. Red 51 is 0.2; with m[0][0] = 2, m[4][0] = 0.1 and zeros elsewhere in column 0,
      // the result is 0.5, stored as 128. Column 4 is not read here.
      double in[5] = {r / 255.0, g / 255.0, b / 255.0, a / 255.0, 1};
      double out[4];
      for (int c = 0; c < 4; ++c) {
        out[c] = 0;
        for (int k = 0; k < 5; ++k) out[c] += in[k] * M.m[k][c];
      }
      // The bytes are replaced after the sums are complete, since each output channel may depend
      // on all four inputs.
      r = to_byte(out[0]), g = to_byte(out[1]), b = to_byte(out[2]), a = to_byte(out[3]);
    }
  }
  if (A.ThresholdEnabled) {
    // The threshold is compared as a byte: 0.5 becomes 128, so 127 goes to 0 and 128 to 255. A
    // threshold of 0 or less turns all three channels to 255. Alpha is left alone.
    BYTE t = to_byte(A.Threshold);
    r = r >= t ? 255 : 0, g = g >= t ? 255 : 0, b = b >= t ? 255 : 0;
  }
  if (A.GammaEnabled) {
    // With gamma 2, a value of 128 becomes 0.502 squared, about 0.252, stored as 64. Since 0 and
    // 255 map to themselves for a positive gamma, this step has no effect after a threshold.
    auto gamma = [&](BYTE v) { return to_byte(std::pow(v / 255.0, A.Gamma)); };
    r = gamma(r), g = gamma(g), b = gamma(b);
  }
  return MakeARGB(a, r, g, b);
}

cairo_filter_t image_filter(InterpolationMode AMode) {
  switch (AMode) {
  case InterpolationModeNearestNeighbor:
    return CAIRO_FILTER_NEAREST;
  case InterpolationModeHighQuality:
  case InterpolationModeHighQualityBilinear:
  case InterpolationModeHighQualityBicubic:
  case InterpolationModeBicubic:
    return CAIRO_FILTER_GOOD;
  default:
    return CAIRO_FILTER_BILINEAR;
  }
}

// Absorbs the rounding noise of chained transforms and unit conversions. NaN and infinities fail
// the comparison and count as not whole.
bool whole_number(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

// Zero stands for a format the direct copy does not handle; blit_image tests for it and leaves the
// draw to cairo.
pixman_format_code_t pixman_format_of(cairo_format_t AFormat) {
  switch (AFormat) {
  case CAIRO_FORMAT_ARGB32:
    return PIXMAN_a8r8g8b8;
  case CAIRO_FORMAT_RGB24:
    return PIXMAN_x8r8g8b8;
  default:
    return pixman_format_code_t(0);
  }
}

// Owns one pixman reference and drops it at scope exit, so blit_image can return early even when
// just one of its two images was created.
struct PixmanImage {
  pixman_image_t* Image;
  ~PixmanImage() {
    if (Image) pixman_image_unref(Image);
  }
};

// The source rectangle unscaled, upright or upside down, on whole pixels of a premultiplied
// target: the composite cairo would end in, done on the visible boxes directly. False when the
// draw is not of that kind.
bool blit_image(Paint& APaint, cairo_surface_t* ASource, const Affine& M, double sx, double sy, double sw,
                double sh) {
  GraphicsObject& G = APaint.Graphics();
  // M takes image pixels to surface pixels. Scale and shear must match exactly, while offsets and
  // the source rectangle get the tolerance of whole_number. M22 may be -1 for an upside-down draw,
  // but a left-right mirror has M11 = -1 and goes the general way.
  if (M.M11 != 1 || M.M12 != 0 || M.M21 != 0 || std::fabs(M.M22) != 1 || !whole_number(M.Dx) ||
      !whole_number(M.Dy) || !whole_number(sx) || !whole_number(sy) || !whole_number(sw) ||
      !whole_number(sh) || !G.Surface || !G.CrClip)
    return false;
  if (cairo_image_surface_get_format(G.Surface) != CAIRO_FORMAT_ARGB32) return false;
  pixman_format_code_t sourceFormat = pixman_format_of(cairo_image_surface_get_format(ASource));
  if (!sourceFormat) return false;
  const int width = cairo_image_surface_get_width(G.Surface), height = cairo_image_surface_get_height(G.Surface);
  const int stride = cairo_image_surface_get_stride(G.Surface);
  const int sourceWidth = cairo_image_surface_get_width(ASource);
  const int sourceHeight = cairo_image_surface_get_height(ASource);
  const int sourceStride = cairo_image_surface_get_stride(ASource);
  auto* bits = cairo_image_surface_get_data(G.Surface);
  auto* sourceBits = cairo_image_surface_get_data(ASource);
  // A surface that is no image surface, or is already finished, gives no pixel pointer.
  if (!bits || !sourceBits) return false;
  // An image drawn onto its own pixels goes the general way.
  if (sourceBits < bits + std::ptrdiff_t(height) * stride &&
      bits < sourceBits + std::ptrdiff_t(sourceHeight) * sourceStride)
    return false;

  // Rounding matters because whole_number lets through values such as 4.9999999, which a plain
  // cast to int would cut to 4.
  const int dx = int(std::lround(M.Dx)), dy = int(std::lround(M.Dy));
  const int left = int(std::lround(sx)), top = int(std::lround(sy));
  const int w = int(std::lround(sw)), h = int(std::lround(sh));
  const bool upright = M.M22 > 0;
  // The target box in cairo's rows; its pixel row y samples source row y - dy upright and
  // dy - 1 - y upside down.
  const int x1 = left + dx, y1 = upright ? top + dy : dy - top - h;
  // Upside down, image row edge v lands at dy - v. With dy = 10, top = 2 and h = 3 the box covers
  // rows 5 to 7, and they show source rows 4, 3 and 2.
  PixRegion visible = APaint.Visible(x1, y1, x1 + w, y1 + h);
  // Nothing visible means the draw is finished. Returning false would send it through the general
  // path for no result.
  if (visible.Empty()) return true;

  // Cairo must complete its pending drawing before the pixels are touched from outside; the
  // matching cairo_surface_mark_dirty below tells it that they changed. Both calls have to stay
  // around the composite loop.
  cairo_surface_flush(G.Surface);
  PixmanImage target{pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height,
                                                       reinterpret_cast<std::uint32_t*>(bits), stride)};
  // Upside down, the source is read through its rows from the last up, which makes the
  // composite a plain one.
  PixmanImage source{pixman_image_create_bits_no_clear(
      sourceFormat, sourceWidth, sourceHeight,
      reinterpret_cast<std::uint32_t*>(upright ? sourceBits
                                               : sourceBits + std::ptrdiff_t(sourceHeight - 1) * sourceStride),
      upright ? sourceStride : -sourceStride)};
  // No pixel has been written yet, so the caller can still draw the whole image the general way.
  if (!target.Image || !source.Image) return false;
  // Source copy replaces the target pixels, alpha included; otherwise the premultiplied source is
  // blended over them.
  const pixman_op_t op =
      G.State.Compositing == CompositingModeSourceCopy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(visible.Data(), &n);
  for (int i = 0; i < n; ++i) {
    const pixman_box32_t& b = boxes[i];
    // Source coordinates count in the rows as pixman sees them, so upside down they start from the
    // last image row. With sourceHeight = 8, dy = 10 and b.y1 = 5 the start is row 3 of the
    // flipped view, which is image row 8 - 1 - 3 = 4.
    pixman_image_composite32(op, source.Image, nullptr, target.Image, b.x1 - dx,
                             upright ? b.y1 - dy : b.y1 + sourceHeight - dy, 0, 0, b.x1, b.y1, b.x2 - b.x1,
                             b.y2 - b.y1);
  }
  cairo_surface_mark_dirty(G.Surface);
  return true;
}

} // namespace

// A null result means that the original pixels serve as they are, drawn at the opacity left in
// AConstantAlpha. A caller that passes null for AConstantAlpha cannot receive an opacity, so a
// matrix that scales alpha alone then gives it a real copy.
std::unique_ptr<BitmapObject> adjusted_copy(BitmapObject& ABitmap, const ImageAttributesObject* AAttributes,
                                            ColorAdjustType AType, double* AConstantAlpha) {
  // Set before the early returns, so that each of them leaves a usable opacity behind.
  if (AConstantAlpha) *AConstantAlpha = 1;
  if (!AAttributes) return nullptr;
  const ColorAdjust& a = AAttributes->For(AType);
  // NoOp overrides the settings without erasing them.
  if (a.NoOp) return nullptr;
  bool anything = a.MatrixEnabled || a.KeyEnabled || a.GammaEnabled || a.ThresholdEnabled || a.RemapEnabled;
  if (!anything) return nullptr;
  // A matrix that only scales alpha is a constant opacity: no copy of the pixels needed.
  if (AConstantAlpha && a.MatrixEnabled && !a.KeyEnabled && !a.GammaEnabled && !a.ThresholdEnabled &&
      !a.RemapEnabled && a.MatrixFlags == ColorMatrixFlagsDefault && identity_but_alpha(a.Matrix)) {
    *AConstantAlpha = std::clamp<double>(a.Matrix.m[3][3], 0, 1);
    return nullptr;
  }
  // The whole bitmap is cloned, not just the part to be drawn, so the caller's source coordinates
  // stay valid for the copy. The format asked for has straight alpha, which is what adjust works
  // on.
  auto copy = clone_area(ABitmap, 0, 0, ABitmap.Width, ABitmap.Height, PixelFormat32bppARGB);
  if (!copy) throw std::bad_alloc();
  for (int y = 0; y < copy->Height; ++y) {
    std::uint32_t* row = copy->Row(y);
    for (int x = 0; x < copy->Width; ++x) row[x] = adjust(row[x], a);
  }
  copy->Touch();
  return copy;
}

// P holds the destinations of the source rectangle's top left, top right and bottom left corners,
// in world units. Bad arguments are refused before a Paint is made; a draw that turns out to have
// nothing to show returns Ok.
Status draw_image(GraphicsObject& G, GpImage* AImage, const GpPointF P[3], double sx, double sy, double sw,
                  double sh, const GpImageAttributes* AAttributes) {
  auto* bitmap = as<BitmapObject>(AImage);
  if (!bitmap) return InvalidParameter;
  if (bitmap->Locked) return WrongState;
  if (G.DCOut) return ObjectBusy;
  // Written as a negated test so that a NaN size is refused along with zero and negative ones.
  // Both sizes are divisors further down.
  if (!(sw > 0 && sh > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return InvalidParameter;
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(P[i].X) || !std::isfinite(P[i].Y)) return InvalidParameter;
  if (AAttributes && !as<ImageAttributesObject>(AAttributes)) return InvalidParameter;
  return guarded([&] {
    Paint paint(G, false);
    if (!paint) return Ok;
    double alpha = 1;
    auto adjusted =
        adjusted_copy(*bitmap, as<ImageAttributesObject>(AAttributes), ColorAdjustTypeBitmap, &alpha);
    // The reference may point into adjusted, so adjusted has to stay in scope until the drawing is
    // done.
    BitmapObject& source = adjusted ? *adjusted : *bitmap;
    if (alpha <= 0) return Ok;

    // Image pixel space to world: the source rectangle onto the parallelogram.
    double ux = (P[1].X - P[0].X) / sw, uy = (P[1].Y - P[0].Y) / sw;
    double vx = (P[2].X - P[0].X) / sh, vy = (P[2].Y - P[0].Y) / sh;
    // The offset makes source point (sx, sy) land on P[0]. If 100 source pixels starting at sx =
    // 5, sy = 0 span x = 10 to 210, ux is 2 and Dx is 10 - 5 * 2 = 0; source x 5 then maps to 10.
    Affine imageToWorld{ux, uy, vx, vy, P[0].X - sx * ux - sy * vx, P[0].Y - sx * uy - sy * vy};
    // Corners on one line enclose no area, and the matrix could not be inverted for the pattern
    // below.
    if (!imageToWorld.Invertible()) return Ok;
    Affine imageToSurface = imageToWorld.Then(paint.WorldToSurface());

    // The small allowance keeps a rectangle that ends on the image's edge inside after a unit
    // conversion has rounded it up slightly.
    bool inside = sx >= 0 && sy >= 0 && sx + sw <= source.Width + 1e-6 && sy + sh <= source.Height + 1e-6;
    // Unscaled on whole pixels is a copy: no filter blends anything.
    bool aligned = imageToSurface.M12 == 0 && imageToSurface.M21 == 0;
    // Mirrored draws count as copies too. Those that blit_image declines still profit below, by
    // getting the nearest filter.
    bool copy = aligned && std::fabs(imageToSurface.M11) == 1 && std::fabs(imageToSurface.M22) == 1 &&
                whole_number(imageToSurface.Dx) && whole_number(imageToSurface.Dy);
    // Such a copy from within the image samples no pixel beyond the source rectangle, whatever
    // the wrap mode.
    if (copy && inside && alpha >= 1 && direct_paths() &&
        blit_image(paint, source_surface(source), imageToSurface, sx, sy, sw, sh))
      return Ok;

    cairo_t* cr = paint.Cr();
    // Nearest keeps a one-to-one copy exact, whatever interpolation mode is set.
    const cairo_filter_t filter = copy ? CAIRO_FILTER_NEAREST : image_filter(G.State.Interpolation);
    // A wrap mode keeps the filter inside the source rectangle: beyond its edges it samples the
    // rectangle wrapped or mirrored instead of the image's pixels around it.
    const auto* attributes = as<ImageAttributesObject>(AAttributes);
    WrapMode wrap = attributes ? attributes->Wrap : WrapModeClamp;
    cairo_pattern_t* pattern;
    if (wrap != WrapModeClamp && inside) {
      // The flip modes share one reflecting extend, which mirrors along both axes.
      cairo_extend_t extend = wrap == WrapModeTile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_REFLECT;
      // Upright, a bilinear or nearest filter reaches at most one pixel past the rectangle, where
      // a mirror gives the edge pixel as padding does; padding has a much quicker sampler.
      if (extend == CAIRO_EXTEND_REFLECT && aligned && filter != CAIRO_FILTER_GOOD && direct_paths())
        extend = CAIRO_EXTEND_PAD;
      cairo_surface_t* whole = source_surface(source);
      cairo_surface_t* area = nullptr;
      if (extend == CAIRO_EXTEND_PAD && whole_number(sx) && whole_number(sy) && whole_number(sw) &&
          whole_number(sh) && cairo_image_surface_get_data(whole)) {
        // Padded, a view of the rectangle's pixels serves where a part of the surface would be
        // copied out first.
        const int stride = cairo_image_surface_get_stride(whole);
        // The view starts at the rectangle's first pixel, with four bytes a pixel and the stride
        // of the whole image. For sx = 3, sy = 2 and a stride of 400 the offset is 2 * 400 + 3 * 4
        // = 812 bytes.
        area = cairo_image_surface_create_for_data(
            cairo_image_surface_get_data(whole) + std::lround(sy) * std::ptrdiff_t(stride) + std::lround(sx) * 4,
            cairo_image_surface_get_format(whole), int(std::lround(sw)), int(std::lround(sh)), stride);
      } else {
        area = cairo_surface_create_for_rectangle(whole, sx, sy, sw, sh);
      }
      pattern = cairo_pattern_create_for_surface(area);
      // The pattern holds its own reference to the area, so this one can go.
      cairo_surface_destroy(area);
      cairo_pattern_set_extend(pattern, extend);
      // The pattern's origin is now the rectangle's corner instead of the image's. Continuing with
      // sx = 5, ux = 2 and Dx = 0, area x 0 is image x 5 and lands on world x 10 as before. This
      // has to happen before the matrix is inverted.
      imageToWorld = Affine::Translation(sx, sy).Then(imageToWorld);
    } else {
      pattern = cairo_pattern_create_for_surface(source_surface(source));
      // Padding keeps the filter from mixing transparency into the image's edges. A source
      // rectangle that reaches beyond the image shows transparent pixels there instead.
      cairo_pattern_set_extend(pattern, inside ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    }
    cairo_pattern_set_filter(pattern, filter);
    // Cairo pattern matrices lead from user space to the pattern, the opposite direction of
    // imageToWorld.
    Affine worldToImage = imageToWorld.Inverse();
    cairo_matrix_t pm{worldToImage.M11, worldToImage.M12, worldToImage.M21,
                      worldToImage.M22, worldToImage.Dx,  worldToImage.Dy};
    cairo_pattern_set_matrix(pattern, &pm);

    const Affine& w2s = paint.WorldToSurface();
    cairo_matrix_t m{w2s.M11, w2s.M12, w2s.M21, w2s.M22, w2s.Dx, w2s.Dy};
    // Cairo ties a pattern to the transform in force when it is set as source, so the world
    // transform must be in place before cairo_set_source. Resetting it afterwards does not move
    // the pattern, and lets the path be given in surface pixels.
    cairo_set_matrix(cr, &m);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    // The fourth corner is P[1] + P[2] - P[0]: (0,0), (4,0) and (1,3) give (5,3). It stands
    // between P[1] and P[2] so that the outline runs round the parallelogram; another order would
    // cross itself.
    GpPointF corners[4] = {P[0], P[1], {P[1].X + P[2].X - P[0].X, P[1].Y + P[2].Y - P[0].Y}, P[2]};
    for (int i = 0; i < 4; ++i) {
      GpPointF c = w2s.Apply(corners[i]);
      if (i == 0)
        cairo_move_to(cr, c.X, c.Y);
      else
        cairo_line_to(cr, c.X, c.Y);
    }
    cairo_close_path(cr);
    // Unrotated images get hard edges, so no row or column of half-covered pixels appears along
    // the border.
    cairo_set_antialias(cr, aligned ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    if (alpha >= 1) {
      cairo_fill(cr);
    } else {
      // A fill takes no opacity, so the outline becomes a clip and the pattern is painted through
      // it. Save and restore keep that clip from limiting later drawing.
      cairo_save(cr);
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, alpha);
      cairo_restore(cr);
    }
    return Ok;
  });
}

} // namespace kx::gdiplus

using namespace kx::gdiplus;

namespace {

GraphicsObject* graphics_of(GpGraphics* AGraphics) { return as<GraphicsObject>(AGraphics); }

Status draw_rect(GpGraphics* graphics, GpImage* image, double x, double y, double w, double h, double sx,
                 double sy, double sw, double sh, const GpImageAttributes* attributes) {
  auto* g = graphics_of(graphics);
  if (!g || !image) return InvalidParameter;
  // The sums are made in double before narrowing to REAL. A negative width or height is allowed
  // and mirrors the image, since the second or third corner then falls on the other side of the
  // first.
  GpPointF p[3] = {{REAL(x), REAL(y)}, {REAL(x + w), REAL(y)}, {REAL(x), REAL(y + h)}};
  return draw_image(*g, image, p, sx, sy, sw, sh, attributes);
}

// A source size in pixels from a source unit.
bool source_in_pixels(GpImage* image, GpUnit unit, double& sx, double& sy, double& sw, double& sh) {
  // Scales the four values in place by the image's own resolution, so the same inch can mean
  // different pixel counts across and down. On failure they are left unchanged.
  auto* b = as<BitmapObject>(image);
  if (!b) return false;
  double fx = 1, fy = 1;
  switch (unit) {
  case UnitPixel:
  case UnitWorld:
  case UnitDisplay:
    // These units already count as pixels here, whatever the image's resolution.
    return true;
  case UnitPoint:
    // There are 72 points to an inch: at 96 dpi, 36 points are 36 * 96 / 72 = 48 pixels.
    fx = b->DpiX / 72.0, fy = b->DpiY / 72.0;
    break;
  case UnitInch:
    fx = b->DpiX, fy = b->DpiY;
    break;
  case UnitDocument:
    fx = b->DpiX / 300.0, fy = b->DpiY / 300.0;
    break;
  case UnitMillimeter:
    fx = b->DpiX / 25.4, fy = b->DpiY / 25.4;
    break;
  default:
    return false;
  }
  sx *= fx, sw *= fx, sy *= fy, sh *= fy;
  return true;
}

ImageAttributesObject* attributes_of(GpImageAttributes* AAttributes) {
  return as<ImageAttributesObject>(AAttributes);
}

// Keeps the type usable as an index into Types; the setters and the palette function depend on
// this check.
bool valid_type(ColorAdjustType AType) {
  return AType >= ColorAdjustTypeDefault && AType < ColorAdjustTypeCount;
}

// Runs AChange on the record for one type and marks the record as set when that succeeds. AChange
// should test its arguments before it writes, because a failure does not undo changes already
// made.
template <typename F> Status with_adjust(GpImageAttributes* imageattr, ColorAdjustType type, F&& AChange) {
  auto* a = attributes_of(imageattr);
  if (!a || !valid_type(type)) return InvalidParameter;
  ColorAdjust& adjust = a->Types[type];
  Status s = AChange(adjust);
  // Switching an adjustment off also counts as setting the type.
  if (s == Ok) adjust.Set = true;
  return s;
}

} // namespace

// --- drawing images --------------------------------------------------------------------------

Status GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y) {
  // A bitmap 300 pixels wide at 150 dpi is drawn 300 * 96 / 150 = 192 units wide.
  auto* b = as<BitmapObject>(image);
  if (!b) return InvalidParameter;
  // Drawn at its physical size: pixels at the image's resolution on the 96-dpi device.
  return draw_rect(graphics, image, x, y, b->Width * 96.0 / b->DpiX, b->Height * 96.0 / b->DpiY, 0, 0,
                   b->Width, b->Height, nullptr);
}

Status GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
  return GdipDrawImage(graphics, image, REAL(x), REAL(y));
}

Status GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height) {
  auto* b = as<BitmapObject>(image);
  if (!b) return InvalidParameter;
  return draw_rect(graphics, image, x, y, width, height, 0, 0, b->Width, b->Height, nullptr);
}

Status GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
  return GdipDrawImageRect(graphics, image, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipDrawImagePoints(GpGraphics* graphics, GpImage* image, const GpPointF* dstpoints, INT count) {
  auto* b = as<BitmapObject>(image);
  auto* g = graphics_of(graphics);
  // Exactly three points are accepted, as draw_image derives the fourth corner itself.
  if (!b || !g || !dstpoints || count != 3) return InvalidParameter;
  return draw_image(*g, image, dstpoints, 0, 0, b->Width, b->Height, nullptr);
}

Status GdipDrawImagePointsI(GpGraphics* graphics, GpImage* image, const GpPoint* dstpoints, INT count) {
  // Checked ahead of the conversion because to_points is handed the array and its count before the
  // REAL version gets to test them.
  if (!dstpoints || count != 3) return InvalidParameter;
  auto pts = to_points(dstpoints, count);
  return GdipDrawImagePoints(graphics, image, pts.data(), count);
}

Status GdipDrawImagePointRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL srcx, REAL srcy,
                              REAL srcwidth, REAL srcheight, GpUnit srcUnit) {
  double sx = srcx, sy = srcy, sw = srcwidth, sh = srcheight;
  if (!source_in_pixels(image, srcUnit, sx, sy, sw, sh)) return InvalidParameter;
  // The source size in pixels doubles as the destination size, so one image pixel covers one world
  // unit. One inch of a 300 dpi image comes out 300 units wide, unlike in GdipDrawImage, which
  // allows for the resolution.
  return draw_rect(graphics, image, x, y, sw, sh, sx, sy, sw, sh, nullptr);
}

Status GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT srcx, INT srcy,
                               INT srcwidth, INT srcheight, GpUnit srcUnit) {
  return GdipDrawImagePointRect(graphics, image, REAL(x), REAL(y), REAL(srcx), REAL(srcy), REAL(srcwidth),
                                REAL(srcheight), srcUnit);
}

Status GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
                             REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                             GpUnit srcUnit, const GpImageAttributes* imageAttributes, DrawImageAbort,
                             void*) {
  // The abort callback and its data are unnamed and not called; a draw that has begun runs to its
  // end.
  double sx = srcx, sy = srcy, sw = srcwidth, sh = srcheight;
  if (!source_in_pixels(image, srcUnit, sx, sy, sw, sh)) return InvalidParameter;
  return draw_rect(graphics, image, dstx, dsty, dstwidth, dstheight, sx, sy, sw, sh, imageAttributes);
}

Status GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth,
                              INT dstheight, INT srcx, INT srcy, INT srcwidth, INT srcheight, GpUnit srcUnit,
                              const GpImageAttributes* imageAttributes, DrawImageAbort callback,
                              void* callbackData) {
  return GdipDrawImageRectRect(graphics, image, REAL(dstx), REAL(dsty), REAL(dstwidth), REAL(dstheight),
                               REAL(srcx), REAL(srcy), REAL(srcwidth), REAL(srcheight), srcUnit,
                               imageAttributes, callback, callbackData);
}

Status GdipDrawImagePointsRect(GpGraphics* graphics, GpImage* image, const GpPointF* points, INT count,
                               REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, GpUnit srcUnit,
                               const GpImageAttributes* imageAttributes, DrawImageAbort, void*) {
  auto* g = graphics_of(graphics);
  if (!g || !points || count != 3) return InvalidParameter;
  double sx = srcx, sy = srcy, sw = srcwidth, sh = srcheight;
  // The unit applies to the source rectangle alone; the destination points stay in world units.
  if (!source_in_pixels(image, srcUnit, sx, sy, sw, sh)) return InvalidParameter;
  return draw_image(*g, image, points, sx, sy, sw, sh, imageAttributes);
}

Status GdipDrawImagePointsRectI(GpGraphics* graphics, GpImage* image, const GpPoint* points, INT count,
                                INT srcx, INT srcy, INT srcwidth, INT srcheight, GpUnit srcUnit,
                                const GpImageAttributes* imageAttributes, DrawImageAbort callback,
                                void* callbackData) {
  if (!points || count != 3) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipDrawImagePointsRect(graphics, image, pts.data(), count, REAL(srcx), REAL(srcy), REAL(srcwidth),
                                 REAL(srcheight), srcUnit, imageAttributes, callback, callbackData);
}

Status GdipDrawCachedBitmap(GpGraphics* graphics, GpCachedBitmap* cachedBitmap, INT x, INT y) {
  auto* c = as<CachedBitmapObject>(cachedBitmap);
  if (!c || !c->Bitmap) return InvalidParameter;
  // Drawn at one world unit per pixel regardless of resolution, and subject to the graphics
  // object's transform like other images.
  return draw_rect(graphics, c->Bitmap.get(), x, y, c->Bitmap->Width, c->Bitmap->Height, 0, 0,
                   c->Bitmap->Width, c->Bitmap->Height, nullptr);
}

// --- image attributes ------------------------------------------------------------------------

Status GdipCreateImageAttributes(GpImageAttributes** imageattr) {
  if (!imageattr) return InvalidParameter;
  // The allocation may throw, in which case the caller's pointer keeps its old value.
  return guarded([&] {
    *imageattr = new ImageAttributesObject();
    return Ok;
  });
}

Status GdipCloneImageAttributes(const GpImageAttributes* imageattr, GpImageAttributes** cloneImageattr) {
  auto* a = as<ImageAttributesObject>(imageattr);
  if (!a || !cloneImageattr) return InvalidParameter;
  // The new object comes from the copy constructor and is the caller's to dispose of, separately
  // from the original.
  return guarded([&] {
    *cloneImageattr = new ImageAttributesObject(*a);
    return Ok;
  });
}

Status GdipDisposeImageAttributes(GpImageAttributes* imageattr) {
  if (!imageattr) return InvalidParameter;
  delete imageattr;
  return Ok;
}

Status GdipSetImageAttributesToIdentity(GpImageAttributes* imageattr, ColorAdjustType type) {
  // Just the matrix is switched off; keys, gamma, threshold and remap table stay in force.
  // GdipResetImageAttributes clears those as well.
  return with_adjust(imageattr, type, [](ColorAdjust& a) {
    a.MatrixEnabled = false;
    return Ok;
  });
}

Status GdipResetImageAttributes(GpImageAttributes* imageattr, ColorAdjustType type) {
  auto* a = attributes_of(imageattr);
  if (!a || !valid_type(type)) return InvalidParameter;
  // Bypasses with_adjust on purpose of effect: the whole record goes back to its defaults, and
  // with_adjust would mark it as set again.
  a->Types[type] = ColorAdjust();
  return Ok;
}

Status GdipSetImageAttributesColorMatrix(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                         const ColorMatrix* colorMatrix, const ColorMatrix* grayMatrix,
                                         ColorMatrixFlags flags) {
  return with_adjust(imageattr, type, [&](ColorAdjust& a) {
    // Switching off ignores the other arguments, so null matrices are fine here, and the stored
    // matrices remain.
    if (!enableFlag) {
      a.MatrixEnabled = false;
      return Ok;
    }
    if (!colorMatrix || flags < ColorMatrixFlagsDefault || flags > ColorMatrixFlagsAltGray)
      return InvalidParameter;
    // Both checks come before the first write, so a refused call leaves the previous matrix
    // working. The gray matrix is required just for the mode in which adjust reads it.
    if (flags == ColorMatrixFlagsAltGray && !grayMatrix) return InvalidParameter;
    a.MatrixEnabled = true;
    a.Matrix = *colorMatrix;
    if (grayMatrix) a.GrayMatrix = *grayMatrix;
    a.MatrixFlags = flags;
    return Ok;
  });
}

Status GdipSetImageAttributesThreshold(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                       REAL threshold) {
  return with_adjust(imageattr, type, [&](ColorAdjust& a) {
    // The value is stored without a range check; to_byte clamps it when a colour is adjusted.
    a.ThresholdEnabled = enableFlag;
    a.Threshold = threshold;
    return Ok;
  });
}

Status GdipSetImageAttributesGamma(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                   REAL gamma) {
  // Zero would turn each channel to 255, and a negative gamma would divide by zero at black. The
  // negated test refuses NaN too. Switching off accepts whatever value comes along.
  if (enableFlag && !(gamma > 0)) return InvalidParameter;
  return with_adjust(imageattr, type, [&](ColorAdjust& a) {
    a.GammaEnabled = enableFlag;
    a.Gamma = gamma;
    return Ok;
  });
}

Status GdipSetImageAttributesNoOp(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag) {
  return with_adjust(imageattr, type, [&](ColorAdjust& a) {
    // The other settings stay stored and apply again once this is cleared.
    a.NoOp = enableFlag;
    return Ok;
  });
}

Status GdipSetImageAttributesColorKeys(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                       ARGB colorLow, ARGB colorHigh) {
  return with_adjust(imageattr, type, [&](ColorAdjust& a) {
    a.KeyEnabled = enableFlag;
    a.KeyLow = colorLow, a.KeyHigh = colorHigh;
    return Ok;
  });
}

Status GdipSetImageAttributesOutputChannel(GpImageAttributes* imageattr, ColorAdjustType type, BOOL,
                                           ColorChannelFlags channelFlags) {
  // The channel is still validated and the type still marked as set, though no channel choice is
  // kept.
  if (channelFlags < ColorChannelFlagsC || channelFlags >= ColorChannelFlagsLast) return InvalidParameter;
  // Separations for printing presses: nothing to do on a screen.
  return with_adjust(imageattr, type, [](ColorAdjust&) { return Ok; });
}

Status GdipSetImageAttributesRemapTable(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                        UINT mapSize, const ColorMap* map) {
  if (enableFlag && (!map || mapSize == 0)) return InvalidParameter;
  // The table is copied, so the caller may free its own afterwards. If an old colour occurs twice,
  // the earlier entry wins in adjust.
  return with_adjust(imageattr, type, [&](ColorAdjust& a) {
    a.RemapEnabled = enableFlag;
    if (enableFlag)
      a.Remap.assign(map, map + mapSize);
    else
      a.Remap.clear();
    return Ok;
  });
}

Status GdipSetImageAttributesWrapMode(GpImageAttributes* imageAttr, WrapMode wrap, ARGB argb, BOOL) {
  auto* a = attributes_of(imageAttr);
  // The range test relies on tile being the first wrap mode and clamp the last. The mode belongs
  // to the whole object, not to one adjust type, so with_adjust is not involved.
  if (!a || wrap < WrapModeTile || wrap > WrapModeClamp) return InvalidParameter;
  a->Wrap = wrap;
  a->WrapColor = argb;
  return Ok;
}

Status GdipSetImageAttributesICMMode(GpImageAttributes* imageAttr, BOOL) {
  // The handle is checked and the flag is ignored.
  return attributes_of(imageAttr) ? Ok : InvalidParameter;
}

Status GdipSetImageAttributesCachedBackground(GpImageAttributes* imageattr, BOOL) {
  return attributes_of(imageattr) ? Ok : InvalidParameter;
}

Status GdipGetImageAttributesAdjustedPalette(GpImageAttributes* imageAttr, ColorPalette* colorPalette,
                                             ColorAdjustType colorAdjustType) {
  auto* a = attributes_of(imageAttr);
  if (!a || !colorPalette || colorPalette->Count == 0 || !valid_type(colorAdjustType) ||
      colorAdjustType == ColorAdjustTypeDefault)
    return InvalidParameter;
  // Entries are rewritten in place, so calling this twice on one palette applies the adjustment
  // twice. The local name hides the function adjust, which is why the call below is fully
  // qualified.
  const ColorAdjust& adjust = a->For(colorAdjustType);
  if (!adjust.NoOp)
    for (UINT i = 0; i < colorPalette->Count; ++i)
      colorPalette->Entries[i] = kx::gdiplus::adjust(colorPalette->Entries[i], adjust);
  return Ok;
}
