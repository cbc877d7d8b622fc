#pragma once
// The library's geometry: affine matrices as the API composes them, paths as point and type
// arrays, the figures they add (arcs, ellipses, pies, cardinal curves), flattening, and the
// aliased scan conversion that turns shapes into pixel regions.

#include <pixman.h>

#include <cmath>
#include <vector>

#include "platform/gdiplus/gdiplustypes.h"

namespace kx::gdiplus {

// Row-vector affine transform: (x, y) -> (x * M11 + y * M21 + Dx, x * M12 + y * M22 + Dy).
struct Affine {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;

  static Affine Translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
  static Affine Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine Rotation(double ADegrees);
  static Affine Shearing(double shx, double shy) { return {1, shy, shx, 1, 0, 0}; }

  // This transform followed by B.
  Affine Then(const Affine& B) const;
  // Prepend: AOp acts first; append: AOp acts last.
  void Combine(const Affine& AOp, MatrixOrder AOrder) {
    *this = AOrder == MatrixOrderAppend ? Then(AOp) : AOp.Then(*this);
  }
  bool Invertible() const;
  bool Invert();
  Affine Inverse() const {
    Affine a = *this;
    a.Invert();
    return a;
  }
  bool IsIdentity() const { return M11 == 1 && M12 == 0 && M21 == 0 && M22 == 1 && Dx == 0 && Dy == 0; }
  bool IsTranslation() const { return M11 == 1 && M12 == 0 && M21 == 0 && M22 == 1; }
  GpPointF Apply(GpPointF p) const {
    return {REAL(p.X * M11 + p.Y * M21 + Dx), REAL(p.X * M12 + p.Y * M22 + Dy)};
  }
  void Apply(double x, double y, double& ox, double& oy) const {
    ox = x * M11 + y * M21 + Dx;
    oy = x * M12 + y * M22 + Dy;
  }
  GpPointF ApplyVector(GpPointF p) const {
    return {REAL(p.X * M11 + p.Y * M21), REAL(p.X * M12 + p.Y * M22)};
  }
  // The factor by which lengths grow on average (for line widths and flattening tolerances).
  double Scale() const { return std::sqrt(std::fabs(M11 * M22 - M12 * M21)); }
  friend bool operator==(const Affine&, const Affine&) = default;
};

// The bounding box of points.
GpRectF bounds_of(const GpPointF* APoints, std::size_t ACount);

// A path as the API stores it: points with their types (start, line, bezier; close and marker
// flags).
struct PathData {
  std::vector<GpPointF> Points;
  std::vector<BYTE> Types;
  FillMode Fill = FillModeAlternate;
  bool NewFigure = true;

  std::size_t Count() const { return Points.size(); }
  void Reset() {
    Points.clear();
    Types.clear();
    NewFigure = true;
  }
  void StartFigure() { NewFigure = true; }
  void CloseFigure();
  void CloseAllFigures();
  // FlatFigure points joined to the current figure (the first one starts a figure when none is
  // open; a first point equal to the figure's last point is not repeated).
  void AddLines(const GpPointF* APoints, std::size_t ACount);
  // A start point (joined as above) followed by bezier triples.
  void AddBeziers(const GpPointF* APoints, std::size_t ACount);
  // The arc of the ellipse in the box from AStart sweeping ASweep degrees (clockwise, as seen
  // with y down), as beziers of at most 90 degrees each.
  void AddArc(double x, double y, double w, double h, double AStart, double ASweep);
  void AddEllipse(double x, double y, double w, double h);
  void AddRectangle(double x, double y, double w, double h);
  void AddPie(double x, double y, double w, double h, double AStart, double ASweep);
  void AddPolygon(const GpPointF* APoints, std::size_t ACount);
  // Cardinal splines through the points (AOffset and ASegments pick part of an open curve).
  void AddCurve(const GpPointF* APoints, std::size_t ACount, double ATension, std::size_t AOffset,
                std::size_t ASegments);
  void AddClosedCurve(const GpPointF* APoints, std::size_t ACount, double ATension);
  void AddPath(const PathData& AOther, bool AConnect);
  void Transform(const Affine& AMatrix);
  void Reverse();

private:
  void append(GpPointF APoint, BYTE AType);
};

// The figures of a path as polylines, in the coordinates AMatrix gives them. Beziers are split
// until they stray less than ATolerance from their chords.
struct FlatFigure {
  std::vector<GpPointF> Points;
  std::vector<int> Sources; // per point: the index of the path point it came from
  bool Closed = false;
};
std::vector<FlatFigure> flatten(const PathData& APath, const Affine& AMatrix, double ATolerance = 0.25);

// A path of the arcs and beziers of the points, for functions taking lists of points.
std::vector<GpPointF> to_points(const GpPoint* APoints, INT ACount);

// An owned pixman region.
class PixRegion {
public:
  PixRegion() { pixman_region32_init(&FData); }
  PixRegion(int x1, int y1, int x2, int y2) {
    if (x2 > x1 && y2 > y1)
      pixman_region32_init_rect(&FData, x1, y1, unsigned(x2 - x1), unsigned(y2 - y1));
    else
      pixman_region32_init(&FData);
  }
  explicit PixRegion(const pixman_region32_t* AData) {
    pixman_region32_init(&FData);
    if (AData) pixman_region32_copy(&FData, const_cast<pixman_region32_t*>(AData));
  }
  PixRegion(const PixRegion& A) : PixRegion(&A.FData) {}
  PixRegion(PixRegion&& A) noexcept {
    FData = A.FData;
    pixman_region32_init(&A.FData);
  }
  PixRegion& operator=(PixRegion A) noexcept {
    std::swap(FData, A.FData);
    return *this;
  }
  ~PixRegion() { pixman_region32_fini(&FData); }

  pixman_region32_t* Data() const { return const_cast<pixman_region32_t*>(&FData); }
  bool Empty() const { return !pixman_region32_not_empty(Data()); }
  pixman_box32_t Extents() const { return *pixman_region32_extents(Data()); }
  void Intersect(const PixRegion& A) { pixman_region32_intersect(&FData, &FData, A.Data()); }
  void Unite(const PixRegion& A) { pixman_region32_union(&FData, &FData, A.Data()); }
  void Subtract(const PixRegion& A) { pixman_region32_subtract(&FData, &FData, A.Data()); }
  void Xor(const PixRegion& A) {
    PixRegion a(*this), b(A);
    a.Subtract(A);
    b.Subtract(*this);
    a.Unite(b);
    *this = std::move(a);
  }
  void Translate(int dx, int dy) { pixman_region32_translate(&FData, dx, dy); }
  bool Contains(int x, int y) const { return pixman_region32_contains_point(Data(), x, y, nullptr); }
  bool Equals(const PixRegion& A) const { return pixman_region32_equal(Data(), A.Data()); }

private:
  pixman_region32_t FData;
};

// Coordinates far outside any surface stand for "everywhere".
constexpr int kInfiniteExtent = 1 << 22;

// The pixels whose centres lie inside the polygons (AWinding: non-zero rule, else even-odd).
PixRegion scan_region(const std::vector<FlatFigure>& APolygons, bool AWinding);

} // namespace kx::gdiplus
