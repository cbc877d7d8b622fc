// Graphics objects: over a DC, a window or an image; their modes, transforms, clipping, saved
// states, and clearing.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/SurfaceDC.h"
#include "platform/gdiplus/render.h"
#include "platform/win/winuser.h"

namespace kx::gdiplus {

// Points pass through the world transform, then the page transform, then the DC's origins. AShape
// asks for the shift used when sampling shapes; pass false for mapping plain positions or mapping
// back.
Affine world_to_device(GraphicsObject& G, bool AShape) {
  POINT viewport{0, 0}, window{0, 0};
  if (G.DC) {
    GetViewportOrgEx(G.DC, &viewport);
    GetWindowOrgEx(G.DC, &window);
  }
  // Shapes are drawn half a pixel further on where pixel centres sit on whole coordinates; clip
  // shapes are sampled the same way, so a clip and a fill of one path cover the same pixels.
  double shift = AShape && G.State.PixelOffset != PixelOffsetModeHalf &&
                         G.State.PixelOffset != PixelOffsetModeHighQuality
                     ? 0.5
                     : 0;
  // An image's graphics has no DC and keeps both origins at zero. With a viewport origin of 10, a
  // window origin of 3 and the shift, 7.5 is added.
  return G.State.World.Then(page_transform(G.State))
      .Then(Affine::Translation(viewport.x - window.x + shift, viewport.y - window.y + shift));
}

} // namespace kx::gdiplus

using namespace kx::gdiplus;

namespace {

// Ownership passes to the caller, who gives it back through GdipDeleteGraphics.
Status new_graphics(std::unique_ptr<GraphicsObject> AGraphics, GpGraphics** AOut) {
  *AOut = AGraphics.release();
  return Ok;
}

GraphicsObject* graphics_of(GpGraphics* AGraphics) { return as<GraphicsObject>(AGraphics); }

// A setting that answers ObjectBusy while the graphics' DC is out.
template <typename F> Status with_graphics(GpGraphics* AGraphics, F&& AAction) {
  // Getters do not come through here, so they still answer while the DC is out. A bad handle is
  // reported before a busy one.
  auto* g = graphics_of(AGraphics);
  if (!g) return InvalidParameter;
  if (g->DCOut) return ObjectBusy;
  return guarded([&] { return AAction(*g); });
}

// ARegion is in device pixels and taken by value, because two of the modes use it up. An absent
// clip counts as everywhere.
Status combine_clip(GraphicsObject& G, PixRegion ARegion, CombineMode AMode) {
  if (AMode < CombineModeReplace || AMode > CombineModeComplement) return InvalidParameter;
  // Works on a copy, so the stored clip changes in one step at the end.
  PixRegion old = G.State.Clip
                      ? *G.State.Clip
                      : PixRegion(-kInfiniteExtent, -kInfiniteExtent, kInfiniteExtent, kInfiniteExtent);
  switch (AMode) {
  case CombineModeReplace:
    old = std::move(ARegion);
    break;
  case CombineModeIntersect:
    old.Intersect(ARegion);
    break;
  case CombineModeUnion:
    old.Unite(ARegion);
    break;
  case CombineModeXor:
    old.Xor(ARegion);
    break;
  case CombineModeExclude:
    // Exclude keeps the old clip outside the new shape, complement the new shape outside the old
    // clip. For a clip of 0 to 10 and a shape of 5 to 15 they leave 0 to 5 and 10 to 15.
    old.Subtract(ARegion);
    break;
  case CombineModeComplement:
    ARegion.Subtract(old), old = std::move(ARegion);
    break;
  }
  // From here on a clip is set, even if the result covers everywhere or nothing.
  G.State.Clip = std::move(old);
  return Ok;
}

// The shape becomes pixels under the transform of this moment; later transform changes do not move
// the clip.
Status clip_to(GraphicsObject& G, const RegionNode& ANode, CombineMode AMode) {
  return combine_clip(G, rasterize(ANode, world_to_device(G, true)), AMode);
}

// Under a rotation any corner can end up outermost, so all four are mapped and boxed again. The
// result may be larger than the region itself.
GpRectF world_bounds(GraphicsObject& G, const PixRegion& APixels) {
  if (APixels.Empty()) return {0, 0, 0, 0};
  pixman_box32_t e = APixels.Extents();
  Affine inverse = world_to_device(G, false).Inverse();
  GpPointF corners[4] = {inverse.Apply({REAL(e.x1), REAL(e.y1)}), inverse.Apply({REAL(e.x2), REAL(e.y1)}),
                         inverse.Apply({REAL(e.x1), REAL(e.y2)}), inverse.Apply({REAL(e.x2), REAL(e.y2)})};
  return bounds_of(corners, 4);
}

// Rounds outwards so that the whole rectangle is covered: X 0.5 with width 2 becomes 0 with width
// 3.
GpRect whole(const GpRectF& R) {
  int l = int(std::floor(R.X)), t = int(std::floor(R.Y));
  return {l, t, int(std::ceil(R.X + R.Width)) - l, int(std::ceil(R.Y + R.Height)) - t};
}

// Combine treats whatever is not append as prepend, so other values have to be stopped before it.
bool valid_order(GpMatrixOrder AOrder) { return AOrder == MatrixOrderPrepend || AOrder == MatrixOrderAppend; }

} // namespace

// --- creation --------------------------------------------------------------------------------

Status GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
  if (!graphics) return InvalidParameter;
  *graphics = nullptr;
  DWORD type = hdc ? GetObjectType(hdc) : 0;
  // A null handle has type 0 and fails here with the other non-DC handles, as OutOfMemory rather
  // than InvalidParameter.
  if (type != OBJ_DC && type != OBJ_MEMDC) return OutOfMemory;
  return guarded([&] {
    auto g = std::make_unique<GraphicsObject>();
    // The DC stays the caller's: Window is not set, so GdipDeleteGraphics does not release it.
    g->DC = hdc;
    return new_graphics(std::move(g), graphics);
  });
}

// The device handle is ignored.
Status GdipCreateFromHDC2(HDC hdc, HANDLE, GpGraphics** graphics) { return GdipCreateFromHDC(hdc, graphics); }

Status GdipCreateFromHWND(HWND hwnd, GpGraphics** graphics) {
  if (!graphics) return InvalidParameter;
  *graphics = nullptr;
  HDC dc = GetDC(hwnd);
  if (!dc) return OutOfMemory;
  return guarded([&] {
    auto g = std::make_unique<GraphicsObject>();
    g->DC = dc;
    // Marks the DC as obtained here, which makes GdipDeleteGraphics hand it back to the window.
    g->Window = hwnd;
    return new_graphics(std::move(g), graphics);
  });
}

Status GdipCreateFromHWNDICM(HWND hwnd, GpGraphics** graphics) { return GdipCreateFromHWND(hwnd, graphics); }

Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
  auto* b = as<BitmapObject>(image);
  if (!b || !graphics) return InvalidParameter;
  // A locked bitmap refuses a graphics.
  if (b->Locked) return WrongState;
  return guarded([&] {
    auto g = std::make_unique<GraphicsObject>();
    // DC stays unset, which is how the other functions tell an image's graphics from one over a
    // DC.
    g->Image = b;
    return new_graphics(std::move(g), graphics);
  });
}

Status GdipDeleteGraphics(GpGraphics* graphics) {
  auto* g = graphics_of(graphics);
  if (!g) return InvalidParameter;
  // A DC still out is released first, while g and its image can be reached: that call copies the
  // pixels back and frees the temporary DC and bitmap.
  if (g->ImageDC) GdipReleaseDC(g, g->ImageDC);
  if (g->Window) ReleaseDC(g->Window, g->DC);
  delete g;
  return Ok;
}

// One DC can be out at a time, and until GdipReleaseDC the setters answer ObjectBusy.
Status GdipGetDC(GpGraphics* graphics, HDC* hdc) {
  auto* g = graphics_of(graphics);
  if (!g || !hdc) return InvalidParameter;
  if (g->DCOut) return ObjectBusy;
  // A graphics over a DC lends that same handle; nothing is copied.
  if (g->DC) {
    *hdc = g->DC;
    g->DCOut = true;
    return Ok;
  }
  return guarded([&] {
    // An image's graphics hands out a DC over a copy of its pixels, copied back on release.
    BitmapObject& b = *g->Image;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = b.Width;
    // A negative height makes the rows run from the top. At 32 bits a row has no padding, so pixel
    // (x, y) is at y * Width + x.
    bi.bmiHeader.biHeight = -b.Height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Nothing has been recorded yet, so a failure leaves the graphics usable and not busy.
    if (!bitmap) return OutOfMemory;
    // The copy is premultiplied, and GdipReleaseDC premultiplies the image again to find what was
    // drawn.
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x)
        static_cast<std::uint32_t*>(bits)[std::size_t(y) * b.Width + x] = premultiply(b.Get(x, y));
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    // Kept so that release can recognise the handle, find the pixels and free both objects.
    g->ImageDC = dc;
    g->ImageDCBitmap = bitmap;
    g->DCOut = true;
    *hdc = dc;
    return Ok;
  });
}

Status GdipReleaseDC(GpGraphics* graphics, HDC hdc) {
  auto* g = graphics_of(graphics);
  if (!g) return InvalidParameter;
  // Accepts just the handle that was lent, and just while it is out, so a second release fails.
  if (!g->DCOut || (g->DC ? hdc != g->DC : hdc != g->ImageDC)) return InvalidParameter;
  g->DCOut = false;
  if (g->ImageDC) {
    BitmapObject& b = *g->Image;
    DIBSECTION section{};
    // The pixel pointer was not stored, so it is read back from the bitmap. The full DIBSECTION
    // size comes back for a DIB section, not for an ordinary bitmap.
    if (GetObjectW(g->ImageDCBitmap, sizeof section, &section) == sizeof section && section.dsBm.bmBits) {
      auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
      // What GDI drew carries no alpha: changed pixels become opaque.
      for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < b.Width; ++x) {
          std::uint32_t p = bits[std::size_t(y) * b.Width + x];
          // Unchanged pixels are skipped and keep their exact colour and alpha. A pixel GDI set to
          // 0x000000FF is stored as 0xFF0000FF.
          if (p != premultiply(b.Get(x, y))) b.Set(x, y, p | 0xFF000000u);
        }
      b.Touch();
    }
    // The DC goes first, since a bitmap cannot be deleted while it is selected into one.
    DeleteDC(g->ImageDC);
    DeleteObject(g->ImageDCBitmap);
    // Cleared so that GdipDeleteGraphics does not release again and the next GdipGetDC makes a new
    // copy.
    g->ImageDC = nullptr;
    g->ImageDCBitmap = nullptr;
  }
  return Ok;
}

// Checks the handle and does nothing else; the intention is not looked at.
Status GdipFlush(GpGraphics* graphics, GpFlushIntention) {
  return graphics_of(graphics) ? Ok : InvalidParameter;
}

// --- modes -----------------------------------------------------------------------------------

Status GdipSetCompositingMode(GpGraphics* graphics, CompositingMode compositingMode) {
  // Values are checked before the graphics, so a bad mode is InvalidParameter even while the DC is
  // out.
  if (compositingMode != CompositingModeSourceOver && compositingMode != CompositingModeSourceCopy)
    return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.Compositing = compositingMode;
    return Ok;
  });
}

Status GdipGetCompositingMode(GpGraphics* graphics, CompositingMode* compositingMode) {
  auto* g = graphics_of(graphics);
  if (!g || !compositingMode) return InvalidParameter;
  *compositingMode = g->State.Compositing;
  return Ok;
}

Status GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality compositingQuality) {
  // The range test relies on the enumerators being consecutive; the Invalid value, -1, falls below
  // it.
  if (compositingQuality < CompositingQualityDefault || compositingQuality > CompositingQualityAssumeLinear)
    return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.Quality = compositingQuality;
    return Ok;
  });
}

Status GdipGetCompositingQuality(GpGraphics* graphics, CompositingQuality* compositingQuality) {
  auto* g = graphics_of(graphics);
  if (!g || !compositingQuality) return InvalidParameter;
  *compositingQuality = g->State.Quality;
  return Ok;
}

// Any pair is accepted, negative ones too.
Status GdipSetRenderingOrigin(GpGraphics* graphics, INT x, INT y) {
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.OriginX = x, g.State.OriginY = y;
    return Ok;
  });
}

Status GdipGetRenderingOrigin(GpGraphics* graphics, INT* x, INT* y) {
  auto* g = graphics_of(graphics);
  if (!g || !x || !y) return InvalidParameter;
  *x = g->State.OriginX, *y = g->State.OriginY;
  return Ok;
}

Status GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode smoothingMode) {
  if (smoothingMode < SmoothingModeDefault || smoothingMode > SmoothingModeAntiAlias8x8)
    return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.Smoothing = smoothingMode;
    return Ok;
  });
}

Status GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* smoothingMode) {
  auto* g = graphics_of(graphics);
  if (!g || !smoothingMode) return InvalidParameter;
  *smoothingMode = g->State.Smoothing;
  return Ok;
}

// Beyond being stored, the mode decides the half-pixel shift in world_to_device, so it affects
// clips set afterwards but not the one already in place.
Status GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode pixelOffsetMode) {
  if (pixelOffsetMode < PixelOffsetModeDefault || pixelOffsetMode > PixelOffsetModeHalf)
    return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.PixelOffset = pixelOffsetMode;
    return Ok;
  });
}

Status GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* pixelOffsetMode) {
  auto* g = graphics_of(graphics);
  if (!g || !pixelOffsetMode) return InvalidParameter;
  *pixelOffsetMode = g->State.PixelOffset;
  return Ok;
}

Status GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint mode) {
  if (mode < TextRenderingHintSystemDefault || mode > TextRenderingHintClearTypeGridFit)
    return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.TextHint = mode;
    return Ok;
  });
}

Status GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* mode) {
  auto* g = graphics_of(graphics);
  if (!g || !mode) return InvalidParameter;
  *mode = g->State.TextHint;
  return Ok;
}

Status GdipSetTextContrast(GpGraphics* graphics, UINT contrast) {
  // The contrast is unsigned, so 0 to 12 needs an upper test alone.
  if (contrast > 12) return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.TextContrast = contrast;
    return Ok;
  });
}

Status GdipGetTextContrast(GpGraphics* graphics, UINT* contrast) {
  auto* g = graphics_of(graphics);
  if (!g || !contrast) return InvalidParameter;
  *contrast = g->State.TextContrast;
  return Ok;
}

// The mode is stored as given: setting Default reads back as Default.
Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode interpolationMode) {
  if (interpolationMode < InterpolationModeDefault || interpolationMode > InterpolationModeHighQualityBicubic)
    return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.Interpolation = interpolationMode;
    return Ok;
  });
}

Status GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* interpolationMode) {
  auto* g = graphics_of(graphics);
  if (!g || !interpolationMode) return InvalidParameter;
  *interpolationMode = g->State.Interpolation;
  return Ok;
}

// --- transforms ------------------------------------------------------------------------------

Status GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  auto* m = as<MatrixObject>(matrix);
  // A matrix without an inverse is refused because clip bounds and point conversions map back from
  // device space.
  if (!m || !m->M.Invertible()) return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.World = m->M;
    return Ok;
  });
}

Status GdipResetWorldTransform(GpGraphics* graphics) {
  return with_graphics(graphics, [&](GraphicsObject& g) {
    // The clip is held in device pixels and stays where it is.
    g.State.World = Affine();
    return Ok;
  });
}

// Prepending makes the given matrix act on points before the present transform, appending after
// it.
Status GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, GpMatrixOrder order) {
  auto* m = as<MatrixObject>(matrix);
  if (!m || !valid_order(order)) return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.World.Combine(m->M, order);
    return Ok;
  });
}

// A prepended offset is itself transformed: with a world scale of 2, moving by 10 shifts the
// result by 20, while an appended one shifts it by 10.
Status GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order) {
  if (!valid_order(order)) return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.World.Combine(Affine::Translation(dx, dy), order);
    return Ok;
  });
}

// Appending also scales the offset already there: Dx 10 becomes 20 at factor 2, while prepending
// leaves it at 10.
Status GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order) {
  if (!valid_order(order)) return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.World.Combine(Affine::Scaling(sx, sy), order);
    return Ok;
  });
}

// The angle is in degrees. Prepending turns about the world's own origin, appending about the
// origin of page space.
Status GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order) {
  if (!valid_order(order)) return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.World.Combine(Affine::Rotation(angle), order);
    return Ok;
  });
}

Status GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  auto* g = graphics_of(graphics);
  auto* m = as<MatrixObject>(matrix);
  if (!g || !m) return InvalidParameter;
  m->M = g->State.World;
  return Ok;
}

// Unit and scale go back together; the world transform is not touched.
Status GdipResetPageTransform(GpGraphics* graphics) {
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.PageUnit = UnitDisplay;
    g.State.PageScale = 1;
    return Ok;
  });
}

Status GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit) {
  auto* g = graphics_of(graphics);
  if (!g || !unit) return InvalidParameter;
  *unit = g->State.PageUnit;
  return Ok;
}

Status GdipGetPageScale(GpGraphics* graphics, REAL* scale) {
  auto* g = graphics_of(graphics);
  if (!g || !scale) return InvalidParameter;
  *scale = g->State.PageScale;
  return Ok;
}

Status GdipSetPageUnit(GpGraphics* graphics, GpUnit unit) {
  // World is no page unit, so the range begins just after it, at display.
  if (unit <= UnitWorld || unit > UnitMillimeter) return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.PageUnit = unit;
    return Ok;
  });
}

Status GdipSetPageScale(GpGraphics* graphics, REAL scale) {
  // Written as a negation so that NaN fails too; scale <= 0 would let it through. Infinity is
  // caught by the second test.
  if (!(scale > 0) || !std::isfinite(scale)) return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    g.State.PageScale = scale;
    return Ok;
  });
}

// An image brings its own resolution; over a DC the answer is a fixed 96.
Status GdipGetDpiX(GpGraphics* graphics, REAL* dpi) {
  auto* g = graphics_of(graphics);
  if (!g || !dpi) return InvalidParameter;
  *dpi = g->Image ? g->Image->DpiX : 96;
  return Ok;
}

Status GdipGetDpiY(GpGraphics* graphics, REAL* dpi) {
  auto* g = graphics_of(graphics);
  if (!g || !dpi) return InvalidParameter;
  *dpi = g->Image ? g->Image->DpiY : 96;
  return Ok;
}

// Converts in place between world, page and device. Device space here leaves out the DC's origins
// and the half-pixel shift that world_to_device adds.
Status GdipTransformPoints(GpGraphics* graphics, GpCoordinateSpace destSpace, GpCoordinateSpace srcSpace,
                           GpPointF* points, INT count) {
  auto* g = graphics_of(graphics);
  if (!g || !points || count <= 0) return InvalidParameter;
  if (destSpace < CoordinateSpaceWorld || destSpace > CoordinateSpaceDevice ||
      srcSpace < CoordinateSpaceWorld || srcSpace > CoordinateSpaceDevice)
    return InvalidParameter;
  // Each space to device space, then back down to the destination space.
  auto to_device = [&](GpCoordinateSpace ASpace) {
    // Starts as the identity, which is the answer for device space; page space gets the page
    // transform alone, world space both.
    Affine m;
    if (ASpace == CoordinateSpaceWorld) m = g->State.World;
    if (ASpace != CoordinateSpaceDevice) m = m.Then(page_transform(g->State));
    return m;
  };
  // With a world scale of 2 and a page scale of 3, world to page is 6 up to device and a third
  // back down, which leaves 2.
  Affine m = to_device(srcSpace).Then(to_device(destSpace).Inverse());
  for (INT i = 0; i < count; ++i) points[i] = m.Apply(points[i]);
  return Ok;
}

Status GdipTransformPointsI(GpGraphics* graphics, GpCoordinateSpace destSpace, GpCoordinateSpace srcSpace,
                            GpPoint* points, INT count) {
  // Checked here because to_points reads the array before the other function can test it.
  if (!points || count <= 0) return InvalidParameter;
  auto pts = to_points(points, count);
  Status s = GdipTransformPoints(graphics, destSpace, srcSpace, pts.data(), count);
  // The caller's points are written on success alone, rounded to the nearest whole number with
  // halves away from zero: -2.5 gives -3.
  if (s == Ok)
    for (INT i = 0; i < count; ++i) points[i] = {INT(std::lround(pts[i].X)), INT(std::lround(pts[i].Y))};
  return s;
}

// The colour is left as passed in, so each one counts as its own nearest.
Status GdipGetNearestColor(GpGraphics* graphics, ARGB* argb) {
  if (!graphics_of(graphics) || !argb) return InvalidParameter;
  return Ok;
}

Status GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state) {
  if (!state) return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    *state = g.NextState++;
    // The whole state is copied, clip included. Handles come from a running counter, so nested
    // saves get different ones.
    g.Saved.emplace_back(*state, g.State);
    return Ok;
  });
}

Status GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state) {
  return with_graphics(graphics, [&](GraphicsObject& g) {
    auto it = std::find_if(g.Saved.begin(), g.Saved.end(), [&](const auto& s) { return s.first == state; });
    // An unknown state is no error; nothing changes.
    if (it == g.Saved.end()) return Ok;
    g.State = std::move(it->second);
    // Drops the restored state and those saved after it. With 1, 2 and 3 saved, restoring 2 leaves
    // 1, and restoring 2 or 3 again changes nothing.
    g.Saved.erase(it, g.Saved.end());
    return Ok;
  });
}

// A container is a plain save: both use the same list and counter, and the present settings stay
// in force inside it.
Status GdipBeginContainer2(GpGraphics* graphics, GraphicsContainer* state) {
  return GdipSaveGraphics(graphics, state);
}

Status GdipEndContainer(GpGraphics* graphics, GraphicsContainer state) {
  return GdipRestoreGraphics(graphics, state);
}

// --- clipping --------------------------------------------------------------------------------

Status GdipSetClipGraphics(GpGraphics* graphics, GpGraphics* srcgraphics, CombineMode combineMode) {
  auto* src = graphics_of(srcgraphics);
  if (!src) return InvalidParameter;
  // The source's clip is taken over as device pixels, so neither graphics' transform plays a part.
  // The busy test covers the target, not the source.
  return with_graphics(graphics, [&](GraphicsObject& g) {
    if (!src->State.Clip) {
      return combine_clip(g, PixRegion(-kInfiniteExtent, -kInfiniteExtent, kInfiniteExtent, kInfiniteExtent),
                          combineMode);
    }
    return combine_clip(g, *src->State.Clip, combineMode);
  });
}

Status GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height,
                       CombineMode combineMode) {
  return with_graphics(graphics, [&](GraphicsObject& g) {
    // The rectangle goes through a region node so that a rotating or shearing transform can turn
    // it into another shape.
    RegionNode n;
    n.Type = RegionNode::Kind::Rect;
    n.Rect = {x, y, width, height};
    return clip_to(g, n, combineMode);
  });
}

Status GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode combineMode) {
  return GdipSetClipRect(graphics, REAL(x), REAL(y), REAL(width), REAL(height), combineMode);
}

// The clip holds the pixels the path covers now; changing the path afterwards does not alter it.
Status GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode combineMode) {
  auto* p = as<PathObject>(path);
  if (!p) return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) {
    RegionNode n;
    n.Type = RegionNode::Kind::Path;
    n.Path = p->Data;
    return clip_to(g, n, combineMode);
  });
}

// The region is read in world coordinates, so the same one can give different pixels under another
// transform.
Status GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode combineMode) {
  auto* r = as<RegionObject>(region);
  if (!r) return InvalidParameter;
  return with_graphics(graphics, [&](GraphicsObject& g) { return clip_to(g, *r->Root, combineMode); });
}

// A GDI region is already in device pixels and skips the transform. PixRegion copies it, so the
// handle stays the caller's.
Status GdipSetClipHrgn(GpGraphics* graphics, HRGN hRgn, CombineMode combineMode) {
  const pixman_region32_t* data = kx::gdi::RegionData(hRgn);
  if (!data) return InvalidParameter;
  return with_graphics(graphics,
                       [&](GraphicsObject& g) { return combine_clip(g, PixRegion(data), combineMode); });
}

Status GdipResetClip(GpGraphics* graphics) {
  return with_graphics(graphics, [&](GraphicsObject& g) {
    // No clip means everywhere, unlike an empty one, which lets nothing through.
    g.State.Clip.reset();
    return Ok;
  });
}

Status GdipTranslateClip(GpGraphics* graphics, REAL dx, REAL dy) {
  return with_graphics(graphics, [&](GraphicsObject& g) {
    if (!g.State.Clip) return Ok;
    // A distance takes the scale and rotation but no offset, so the DC's origins stay out of it.
    // At a total scale of 2, 1.2 becomes 2.4 and the clip moves 2 whole pixels.
    GpPointF d = world_to_device(g, false).ApplyVector({dx, dy});
    g.State.Clip->Translate(int(std::lround(d.X)), int(std::lround(d.Y)));
    return Ok;
  });
}

Status GdipTranslateClipI(GpGraphics* graphics, INT dx, INT dy) {
  return GdipTranslateClip(graphics, REAL(dx), REAL(dy));
}

Status GdipGetClip(GpGraphics* graphics, GpRegion* region) {
  auto* g = graphics_of(graphics);
  auto* r = as<RegionObject>(region);
  if (!g || !r) return InvalidParameter;
  return guarded([&] {
    if (!g->State.Clip) {
      // Without a clip the region gets a fresh default node; otherwise the pixels are mapped back
      // to world coordinates.
      r->Root = std::make_shared<RegionNode>();
    } else {
      r->Root = transformed(region_of_pixels(*g->State.Clip), world_to_device(*g, false).Inverse());
    }
    return Ok;
  });
}

// Without a clip this is the square of 4194304 pixels each way from the origin, mapped to world
// units; at a scale of 2 it begins at -2097152.
Status GdipGetClipBounds(GpGraphics* graphics, GpRectF* rect) {
  auto* g = graphics_of(graphics);
  if (!g || !rect) return InvalidParameter;
  return guarded([&] {
    PixRegion clip = g->State.Clip
                         ? *g->State.Clip
                         : PixRegion(-kInfiniteExtent, -kInfiniteExtent, kInfiniteExtent, kInfiniteExtent);
    *rect = world_bounds(*g, clip);
    return Ok;
  });
}

Status GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect) {
  GpRectF r;
  if (!rect) return InvalidParameter;
  Status s = GdipGetClipBounds(graphics, &r);
  // Rounded outwards, and written on success alone.
  if (s == Ok) *rect = whole(r);
  return s;
}

// Looks at the set clip alone, so no clip is not empty; GdipIsVisibleClipEmpty asks visible_clip
// instead.
Status GdipIsClipEmpty(GpGraphics* graphics, BOOL* result) {
  auto* g = graphics_of(graphics);
  if (!g || !result) return InvalidParameter;
  *result = g->State.Clip && g->State.Clip->Empty();
  return Ok;
}

Status GdipGetVisibleClipBounds(GpGraphics* graphics, GpRectF* rect) {
  auto* g = graphics_of(graphics);
  if (!g || !rect) return InvalidParameter;
  // Works like GdipGetClipBounds but on the region from visible_clip.
  return guarded([&] {
    *rect = world_bounds(*g, visible_clip(*g));
    return Ok;
  });
}

Status GdipGetVisibleClipBoundsI(GpGraphics* graphics, GpRect* rect) {
  GpRectF r;
  if (!rect) return InvalidParameter;
  Status s = GdipGetVisibleClipBounds(graphics, &r);
  if (s == Ok) *rect = whole(r);
  return s;
}

Status GdipIsVisibleClipEmpty(GpGraphics* graphics, BOOL* result) {
  auto* g = graphics_of(graphics);
  if (!g || !result) return InvalidParameter;
  return guarded([&] {
    *result = visible_clip(*g).Empty();
    return Ok;
  });
}

Status GdipIsVisiblePoint(GpGraphics* graphics, REAL x, REAL y, BOOL* result) {
  auto* g = graphics_of(graphics);
  if (!g || !result) return InvalidParameter;
  return guarded([&] {
    // The point is rounded down to the pixel holding it, so -0.5 falls in pixel -1, not 0.
    // Finiteness is tested first, as converting infinity or NaN to int is undefined.
    GpPointF p = world_to_device(*g, false).Apply({x, y});
    *result = std::isfinite(p.X) && std::isfinite(p.Y) &&
              visible_clip(*g).Contains(int(std::floor(p.X)), int(std::floor(p.Y)));
    return Ok;
  });
}

Status GdipIsVisiblePointI(GpGraphics* graphics, INT x, INT y, BOOL* result) {
  return GdipIsVisiblePoint(graphics, REAL(x), REAL(y), result);
}

Status GdipIsVisibleRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, BOOL* result) {
  auto* g = graphics_of(graphics);
  if (!g || !result) return InvalidParameter;
  return guarded([&] {
    RegionNode n;
    n.Type = RegionNode::Kind::Rect;
    n.Rect = {x, y, width, height};
    // Rasterised without the half-pixel shift the clip setters use. One pixel left after the
    // intersection is enough to count as visible.
    PixRegion r = rasterize(n, world_to_device(*g, false));
    r.Intersect(visible_clip(*g));
    *result = !r.Empty();
    return Ok;
  });
}

Status GdipIsVisibleRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, BOOL* result) {
  return GdipIsVisibleRect(graphics, REAL(x), REAL(y), REAL(width), REAL(height), result);
}

// --- clearing --------------------------------------------------------------------------------

Status GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
  return with_graphics(graphics, [&](GraphicsObject& g) {
    Paint paint(g, false);
    // With nothing to paint on, clearing still counts as done.
    if (!paint) return Ok;
    cairo_t* cr = paint.Cr();
    // Source replaces the pixels, alpha included; with the default operator a transparent colour
    // would leave them as they were.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Cairo takes plain components from 0 to 1 and premultiplies them itself: 0x80FF0000 becomes
    // red 1, green 0, blue 0, alpha about 0.502.
    cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                          (color & 0xFF) / 255.0, (color >> 24) / 255.0);
    cairo_paint(cr);
    return Ok;
  });
}
