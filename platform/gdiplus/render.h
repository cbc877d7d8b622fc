#pragma once
// Drawing through cairo: one Paint per drawing operation binds a graphics object's target (a
// DC's pixels or a bitmap's) to its cached cairo context with the clip and the coordinate
// transform of the moment; brushes become cairo patterns, paths cairo paths.

#include <cairo.h>

#include <optional>

#include "platform/gdi/DCPixels.h"
#include "platform/gdiplus/internal.h"

namespace kx::gdiplus {

class Paint {
public:
  // AGeometry: shapes, which the pixel offset mode moves by half a pixel; images and clearing
  // are placed on pixel edges.
  explicit Paint(GraphicsObject& AGraphics, bool AGeometry = true);
  ~Paint();
  Paint(const Paint&) = delete;
  Paint& operator=(const Paint&) = delete;

  // False when there is nothing to draw on (an empty clip, a dead DC, a degenerate transform).
  explicit operator bool() const { return FCr != nullptr; }
  cairo_t* Cr() const { return FCr; }
  GraphicsObject& Graphics() const { return FGraphics; }
  // World coordinates to the cairo surface's, and to device pixel edges (surface without the
  // DC's place on it).
  const Affine& WorldToSurface() const { return FWorldToSurface; }
  const Affine& WorldToDevice() const { return FWorldToDevice; }
  // Half a pixel where the pixel offset mode centres pixels on whole coordinates.
  double Shift() const { return FShift; }
  bool Antialias() const;
  // Whether the surface's rows run from the bottom up, so that cairo sees them turned over.
  bool Flipped() const { return FFlipped; }
  // What the clip leaves of a box of the cairo surface, in the cairo surface's pixels.
  PixRegion Visible(int x1, int y1, int x2, int y2) const;

private:
  GraphicsObject& FGraphics;
  std::optional<gdi::DCPixels> FPixels;
  std::unique_ptr<std::uint32_t[]> FPremultiplied; // a straight-alpha bitmap's pixels while drawn on
  cairo_t* FCr = nullptr;
  Affine FWorldToSurface, FWorldToDevice;
  double FShift = 0;
  bool FFlipped = false;
};

// Draws that can be done as one pixman operation on boxes (an unscaled image on whole pixels, a
// solid rectangle on pixel edges) go straight to the pixels instead of through a cairo path; the
// pixels are the same. Tests turn the shortcuts off to compare them with the general way.
bool direct_paths();
void set_direct_paths(bool AEnabled);

// The path in cairo, its points mapped by AMatrix first; false when nothing finite was left.
bool emit_path(cairo_t* ACr, const PathData& APath, const Affine& AMatrix);

// Sets the brush as the source of the context (whose matrix must map world to surface).
bool set_brush_source(Paint& APaint, const GpBrush& ABrush);

Status fill_path(GraphicsObject& AGraphics, const GpBrush* ABrush, const PathData& APath);
Status stroke_path(GraphicsObject& AGraphics, const GpPen* APen, const PathData& APath);
// Draws the source rectangle of the image into the parallelogram APoints (upper-left,
// upper-right, lower-left).
Status draw_image(GraphicsObject& AGraphics, GpImage* AImage, const GpPointF APoints[3], double sx, double sy,
                  double sw, double sh, const GpImageAttributes* AAttributes);
// The colour-adjusted copy of a bitmap that drawing with image attributes uses (null: none
// needed, draw the bitmap itself).
std::unique_ptr<BitmapObject> adjusted_copy(BitmapObject& ABitmap, const ImageAttributesObject* AAttributes,
                                            ColorAdjustType AType, double* AConstantAlpha);

// 0xAARRGGBB straight <-> premultiplied.
inline std::uint32_t premultiply(std::uint32_t p) {
  std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto mul = [a](std::uint32_t c) {
    std::uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
  };
  return (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
}
inline std::uint32_t unpremultiply(std::uint32_t p) {
  std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
}

} // namespace kx::gdiplus
