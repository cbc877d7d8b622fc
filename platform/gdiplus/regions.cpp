// Regions: shapes combined into trees, resolved to pixels when asked about or clipped to.

#include <algorithm>
#include <cmath>

#include "platform/gdi/SurfaceDC.h"
#include "platform/gdiplus/internal.h"

namespace kx::gdiplus {

namespace {

// Pixel i has its centre at i + 0.5, so an edge at 2.5 gives pixel 2 and one at 2.6 gives pixel 3.
// Left and right edges go through the same rounding, so two rectangles that share an edge neither
// overlap nor leave a gap. The clamp comes before the cast because a double outside the range of
// int has no defined conversion.
int pixel_edge(double v) {
  // The first pixel whose centre lies at or beyond the edge.
  return int(std::clamp(std::ceil(v - 0.5), double(-kInfiniteExtent), double(kInfiniteExtent)));
}

// Hands back a node that can still be written, for the caller to fill in before it is shared as
// const.
std::shared_ptr<RegionNode> node(RegionNode::Kind AKind) {
  auto n = std::make_shared<RegionNode>();
  n->Type = AKind;
  return n;
}

} // namespace

// Walks the tree from the leaves up. The matrix is applied to the leaf shapes, and the set
// operations then work on whole pixels, so a region gives different pixels under different
// matrices while its tree stays the same.
PixRegion rasterize(const RegionNode& N, const Affine& M) {
  switch (N.Type) {
  case RegionNode::Kind::Empty:
    return {};
  case RegionNode::Kind::Infinite:
    // The whole plane is a very large finite box, and the matrix leaves it alone. That lets
    // infinite() recognise it by its extents afterwards.
    return PixRegion(-kInfiniteExtent, -kInfiniteExtent, kInfiniteExtent, kInfiniteExtent);
  case RegionNode::Kind::Rect: {
    const GpRectF& r = N.Rect;
    // Without shear or rotation the rectangle stays upright and two opposite corners are enough.
    if (M.M12 == 0 && M.M21 == 0) {
      double x1, y1, x2, y2;
      M.Apply(r.X, r.Y, x1, y1);
      // Widened to double before the sum. As floats, 16777216 + 1 rounds back to 16777216 and the
      // rectangle would lose its width.
      M.Apply(double(r.X) + r.Width, double(r.Y) + r.Height, x2, y2);
      // Not-a-number passes through std::clamp unchanged and could not be cast to int, so such a
      // rectangle covers nothing.
      if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2)) return {};
      // A negative width or a mirroring matrix swaps the corners. With X 10 and Width -5 the
      // corners are 10 and 5, and the pixels run from 5 up to 10.
      return PixRegion(pixel_edge(std::min(x1, x2)), pixel_edge(std::min(y1, y2)),
                       pixel_edge(std::max(x1, x2)), pixel_edge(std::max(y1, y2)));
    }
    // A turned or sheared rectangle is no longer upright and is scanned as an outline of four
    // points.
    PathData p;
    p.AddRectangle(r.X, r.Y, r.Width, r.Height);
    return scan_region(flatten(p, M), false);
  }
  case RegionNode::Kind::Path:
    return scan_region(flatten(N.Path, M), N.Path.Fill == FillModeWinding);
  case RegionNode::Kind::Combine: {
    // Both children must be set, as combined() leaves them. Both are resolved before the mode is
    // looked at.
    PixRegion a = rasterize(*N.Left, M), b = rasterize(*N.Right, M);
    switch (N.Mode) {
    case CombineModeReplace:
      return b;
    case CombineModeIntersect:
      a.Intersect(b);
      return a;
    case CombineModeUnion:
      a.Unite(b);
      return a;
    case CombineModeXor:
      a.Xor(b);
      return a;
    case CombineModeExclude:
      a.Subtract(b);
      return a;
    // The right side without the left, the reverse of Exclude. With left 0 to 10 and right 5 to
    // 15, Complement leaves 10 to 15 and Exclude leaves 0 to 5.
    case CombineModeComplement:
      b.Subtract(a);
      return b;
    }
    return a;
  }
  }
  return {};
}

// Builds a moved copy of the tree and leaves the given nodes untouched, since clones and combined
// regions may hold the same ones. Empty and infinite nodes look the same under the matrix and are
// shared as they are.
std::shared_ptr<const RegionNode> transformed(const std::shared_ptr<const RegionNode>& ANode,
                                              const Affine& M) {
  switch (ANode->Type) {
  case RegionNode::Kind::Empty:
  case RegionNode::Kind::Infinite:
    return ANode;
  case RegionNode::Kind::Rect: {
    // A Rect node can hold only an upright rectangle, so the result becomes a path, even for a
    // plain move.
    auto n = node(RegionNode::Kind::Path);
    n->Path.AddRectangle(ANode->Rect.X, ANode->Rect.Y, ANode->Rect.Width, ANode->Rect.Height);
    n->Path.Transform(M);
    return n;
  }
  case RegionNode::Kind::Path: {
    auto n = std::make_shared<RegionNode>(*ANode);
    n->Path.Transform(M);
    return n;
  }
  case RegionNode::Kind::Combine: {
    // The copy brings the mode along and at first points at the old children, which the next two
    // lines replace.
    auto n = std::make_shared<RegionNode>(*ANode);
    n->Left = transformed(ANode->Left, M);
    n->Right = transformed(ANode->Right, M);
    return n;
  }
  }
  return ANode;
}

// Joins two trees without resolving either. The cost comes later in rasterize(), whose recursion
// goes one level deeper for each combination added here. Replace needs no node, as nothing of the
// left side remains.
std::shared_ptr<const RegionNode> combined(std::shared_ptr<const RegionNode> ALeft,
                                           std::shared_ptr<const RegionNode> ARight, CombineMode AMode) {
  if (AMode == CombineModeReplace) return ARight;
  auto n = node(RegionNode::Kind::Combine);
  n->Mode = AMode;
  n->Left = std::move(ALeft);
  n->Right = std::move(ARight);
  return n;
}

// Turns a set of pixels back into a shape, one rectangle figure per box in a single path. From
// then on the pixel coordinates count as region units and follow later transforms like other
// shapes.
std::shared_ptr<const RegionNode> region_of_pixels(const PixRegion& APixels) {
  auto n = node(RegionNode::Kind::Path);
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(APixels.Data(), &count);
  if (!count) return node(RegionNode::Kind::Empty);
  n->Path.Fill = FillModeWinding;
  for (int i = 0; i < count; ++i)
    n->Path.AddRectangle(boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1);
  return n;
}

} // namespace kx::gdiplus

using namespace kx::gdiplus;

namespace {

// The new object holds the tree that is passed in, without copying it. The output pointer is
// written after the object is complete, and the caller then owns it until GdipDeleteRegion.
Status new_region(std::shared_ptr<const RegionNode> ARoot, GpRegion** AOut) {
  if (!AOut) return InvalidParameter;
  return guarded([&] {
    auto r = std::make_unique<RegionObject>();
    r->Root = std::move(ARoot);
    *AOut = r.release();
    return Ok;
  });
}

// Relies on the modes being numbered without gaps from Replace to Complement. It turns away
// numbers a caller has cast to the enum.
bool valid_mode(CombineMode AMode) { return AMode >= CombineModeReplace && AMode <= CombineModeComplement; }

// The rectangle is kept as given, even with a negative size; rasterize() puts the corners in
// order.
std::shared_ptr<const RegionNode> rect_node(const GpRectF& ARect) {
  auto n = std::make_shared<RegionNode>();
  n->Type = RegionNode::Kind::Rect;
  n->Rect = ARect;
  return n;
}

// The common end of the combine calls: the region's present tree goes left and the new shape
// right, which matters for Exclude and Complement.
Status combine_with(GpRegion* region, std::shared_ptr<const RegionNode> AOther, CombineMode AMode) {
  auto* r = as<RegionObject>(region);
  if (!r || !valid_mode(AMode)) return InvalidParameter;
  return guarded([&] {
    // The old root is replaced after the new node exists, so a failed allocation leaves the region
    // as it was.
    r->Root = combined(r->Root, std::move(AOther), AMode);
    return Ok;
  });
}

// Takes region units to device pixels, the world transform first and the page unit and scale after
// it. Without a graphics object one unit is one pixel.
Affine world_of(GpGraphics* graphics) {
  auto* g = as<GraphicsObject>(graphics);
  return g ? g->State.World.Then(page_transform(g->State)) : Affine();
}

// Judges the pixels and not the tree, so an infinite region united with something else still
// counts. The box count matters: with a small hole cut out, the extents stay the same but the
// region falls into several boxes.
bool infinite(const PixRegion& ARegion) {
  pixman_box32_t e = ARegion.Extents();
  return pixman_region32_n_rects(ARegion.Data()) == 1 && e.x1 <= -kInfiniteExtent &&
         e.y1 <= -kInfiniteExtent && e.x2 >= kInfiniteExtent && e.y2 >= kInfiniteExtent;
}

} // namespace

// A node as constructed stands for the whole plane, the same one that GdipSetInfinite puts in
// place.
Status GdipCreateRegion(GpRegion** region) { return new_region(std::make_shared<RegionNode>(), region); }

Status GdipCreateRegionRect(const GpRectF* rect, GpRegion** region) {
  if (!rect) return InvalidParameter;
  return new_region(rect_node(*rect), region);
}

// REAL is a float, so whole numbers beyond 16777216 may be rounded.
Status GdipCreateRegionRectI(const GpRect* rect, GpRegion** region) {
  if (!rect) return InvalidParameter;
  return new_region(rect_node({REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)}), region);
}

Status GdipCreateRegionPath(GpPath* path, GpRegion** region) {
  auto* p = as<PathObject>(path);
  if (!p) return InvalidParameter;
  auto n = std::make_shared<RegionNode>();
  n->Type = RegionNode::Kind::Path;
  // The region takes its own copy of the points, so later edits to the path do not reach it.
  n->Path = p->Data;
  return new_region(std::move(n), region);
}

Status GdipCreateRegionHrgn(HRGN hRgn, GpRegion** region) {
  const pixman_region32_t* data = kx::gdi::RegionData(hRgn);
  if (!data || !region) return InvalidParameter;
  return new_region(region_of_pixels(PixRegion(data)), region);
}

Status GdipCloneRegion(GpRegion* region, GpRegion** cloneRegion) {
  auto* r = as<RegionObject>(region);
  if (!r) return InvalidParameter;
  // The clone shares the tree. This works because changes to a region replace its Root and leave
  // the nodes alone.
  return new_region(r->Root, cloneRegion);
}

Status GdipDeleteRegion(GpRegion* region) {
  if (!region) return InvalidParameter;
  delete region;
  return Ok;
}

Status GdipSetInfinite(GpRegion* region) {
  auto* r = as<RegionObject>(region);
  if (!r) return InvalidParameter;
  // A fresh node takes the old one's place, since the old one may belong to a clone too.
  r->Root = std::make_shared<RegionNode>();
  return Ok;
}

Status GdipSetEmpty(GpRegion* region) {
  auto* r = as<RegionObject>(region);
  if (!r) return InvalidParameter;
  auto n = std::make_shared<RegionNode>();
  n->Type = RegionNode::Kind::Empty;
  r->Root = n;
  return Ok;
}

Status GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode combineMode) {
  if (!rect) return InvalidParameter;
  return combine_with(region, rect_node(*rect), combineMode);
}

Status GdipCombineRegionRectI(GpRegion* region, const GpRect* rect, CombineMode combineMode) {
  if (!rect) return InvalidParameter;
  return combine_with(
      region, rect_node({REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)}), combineMode);
}

Status GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode combineMode) {
  auto* p = as<PathObject>(path);
  if (!p) return InvalidParameter;
  auto n = std::make_shared<RegionNode>();
  n->Type = RegionNode::Kind::Path;
  n->Path = p->Data;
  return combine_with(region, std::move(n), combineMode);
}

// Takes the second region's tree as it is now; later changes to that region give it a new root and
// are not seen here. Both arguments may be the same region, as the tree is then simply used on
// both sides.
Status GdipCombineRegionRegion(GpRegion* region, GpRegion* region2, CombineMode combineMode) {
  auto* other = as<RegionObject>(region2);
  if (!other) return InvalidParameter;
  return combine_with(region, other->Root, combineMode);
}

Status GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy) {
  auto* r = as<RegionObject>(region);
  if (!r) return InvalidParameter;
  return guarded([&] {
    r->Root = transformed(r->Root, Affine::Translation(dx, dy));
    return Ok;
  });
}

Status GdipTranslateRegionI(GpRegion* region, INT dx, INT dy) {
  return GdipTranslateRegion(region, REAL(dx), REAL(dy));
}

// The matrix is applied to the stored points at once, on top of earlier transforms, so changing
// the matrix object afterwards has no effect.
Status GdipTransformRegion(GpRegion* region, GpMatrix* matrix) {
  auto* r = as<RegionObject>(region);
  auto* m = as<MatrixObject>(matrix);
  if (!r || !m) return InvalidParameter;
  return guarded([&] {
    r->Root = transformed(r->Root, m->M);
    return Ok;
  });
}

Status GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* rect) {
  auto* r = as<RegionObject>(region);
  if (!r || !graphics || !rect) return InvalidParameter;
  return guarded([&] {
    // Resolved without the graphics transform, so the bounds come in the region's own units,
    // rounded to pixels. A rectangle at X 0.5 with Width 2 reports X 0 and Width 2.
    PixRegion pixels = rasterize(*r->Root, Affine());
    if (pixels.Empty()) {
      *rect = {0, 0, 0, 0};
    } else {
      pixman_box32_t e = pixels.Extents();
      *rect = {REAL(e.x1), REAL(e.y1), REAL(e.x2 - e.x1), REAL(e.y2 - e.y1)};
    }
    return Ok;
  });
}

Status GdipGetRegionBoundsI(GpRegion* region, GpGraphics* graphics, GpRect* rect) {
  if (!rect) return InvalidParameter;
  GpRectF r;
  Status s = GdipGetRegionBounds(region, graphics, &r);
  // The bounds are whole numbers already, so the casts drop no fraction.
  if (s == Ok) *rect = {INT(r.X), INT(r.Y), INT(r.Width), INT(r.Height)};
  return s;
}

Status GdipGetRegionHRgn(GpRegion* region, GpGraphics* graphics, HRGN* hRgn) {
  auto* r = as<RegionObject>(region);
  if (!r || !hRgn) return InvalidParameter;
  return guarded([&] {
    // The graphics object may be null here, unlike in the tests for empty, infinite and equal
    // below.
    PixRegion pixels = rasterize(*r->Root, world_of(graphics));
    // An infinite region has no handle.
    *hRgn = infinite(pixels) ? nullptr : kx::gdi::CreateRegionFromData(pixels.Data());
    return Ok;
  });
}

// Empty means that no pixel centre is covered. A rectangle from 0.6 to 1.4 is empty at scale 1,
// but at scale 2 it runs from 1.2 to 2.8 and covers pixels 1 and 2.
Status GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) {
  auto* r = as<RegionObject>(region);
  if (!r || !graphics || !result) return InvalidParameter;
  return guarded([&] {
    *result = rasterize(*r->Root, world_of(graphics)).Empty();
    return Ok;
  });
}

Status GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) {
  auto* r = as<RegionObject>(region);
  if (!r || !graphics || !result) return InvalidParameter;
  return guarded([&] {
    *result = infinite(rasterize(*r->Root, world_of(graphics)));
    return Ok;
  });
}

Status GdipIsEqualRegion(GpRegion* region, GpRegion* region2, GpGraphics* graphics, BOOL* result) {
  auto* a = as<RegionObject>(region);
  auto* b = as<RegionObject>(region2);
  if (!a || !b || !graphics || !result) return InvalidParameter;
  return guarded([&] {
    // One matrix serves both sides. Trees built in different ways are equal when they cover the
    // same pixels, and regions that differ by less than a pixel can be equal too.
    Affine m = world_of(graphics);
    *result = rasterize(*a->Root, m).Equals(rasterize(*b->Root, m));
    return Ok;
  });
}

Status GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* result) {
  auto* r = as<RegionObject>(region);
  if (!r || !result) return InvalidParameter;
  return guarded([&] {
    // The point takes the same way to the device as the region. It is then floored and not cut
    // off, so -0.5 falls in pixel -1 and not in pixel 0.
    GpPointF p = world_of(graphics).Apply({x, y});
    *result = rasterize(*r->Root, world_of(graphics)).Contains(int(std::floor(p.X)), int(std::floor(p.Y)));
    return Ok;
  });
}

Status GdipIsVisibleRegionPointI(GpRegion* region, INT x, INT y, GpGraphics* graphics, BOOL* result) {
  return GdipIsVisibleRegionPoint(region, REAL(x), REAL(y), graphics, result);
}

Status GdipIsVisibleRegionRect(GpRegion* region, REAL x, REAL y, REAL width, REAL height,
                               GpGraphics* graphics, BOOL* result) {
  auto* r = as<RegionObject>(region);
  if (!r || !result) return InvalidParameter;
  return guarded([&] {
    Affine m = world_of(graphics);
    // The rectangle is resolved like a region of its own, so one too thin to cover a pixel centre
    // is not visible, even inside the region.
    RegionNode box;
    box.Type = RegionNode::Kind::Rect;
    box.Rect = {x, y, width, height};
    PixRegion a = rasterize(*r->Root, m);
    a.Intersect(rasterize(box, m));
    *result = !a.Empty();
    return Ok;
  });
}

Status GdipIsVisibleRegionRectI(GpRegion* region, INT x, INT y, INT width, INT height, GpGraphics* graphics,
                                BOOL* result) {
  return GdipIsVisibleRegionRect(region, REAL(x), REAL(y), REAL(width), REAL(height), graphics, result);
}

// The boxes depend on the matrix, so a caller sizing a buffer must pass the same one to
// GdipGetRegionScans.
Status GdipGetRegionScansCount(GpRegion* region, UINT* count, GpMatrix* matrix) {
  auto* r = as<RegionObject>(region);
  auto* m = as<MatrixObject>(matrix);
  if (!r || !count || !m) return InvalidParameter;
  return guarded([&] {
    *count = UINT(pixman_region32_n_rects(rasterize(*r->Root, m->M).Data()));
    return Ok;
  });
}

namespace {

// The region's pixel rectangles under the matrix, handed to AOut one by one (when rects are asked for).
template <typename R> Status region_scans(GpRegion* region, R* rects, INT* count, GpMatrix* matrix) {
  auto* r = as<RegionObject>(region);
  auto* m = as<MatrixObject>(matrix);
  if (!r || !count || !m) return InvalidParameter;
  return guarded([&] {
    PixRegion pixels = rasterize(*r->Root, m->M);
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(pixels.Data(), &n);
    // The count is written and not read, so rects needs room for as many boxes as
    // GdipGetRegionScansCount reports. With null rects just the count comes back. The element type
    // follows the rectangle's X, which serves both REAL and INT callers.
    if (rects)
      for (int i = 0; i < n; ++i)
        rects[i] = {decltype(R::X)(boxes[i].x1), decltype(R::X)(boxes[i].y1),
                    decltype(R::X)(boxes[i].x2 - boxes[i].x1), decltype(R::X)(boxes[i].y2 - boxes[i].y1)};
    *count = n;
    return Ok;
  });
}

} // namespace

Status GdipGetRegionScans(GpRegion* region, GpRectF* rects, INT* count, GpMatrix* matrix) {
  return region_scans(region, rects, count, matrix);
}

Status GdipGetRegionScansI(GpRegion* region, GpRect* rects, INT* count, GpMatrix* matrix) {
  return region_scans(region, rects, count, matrix);
}
