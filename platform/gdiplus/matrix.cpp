// Matrices.

#include <cmath>

#include "platform/gdiplus/internal.h"

using namespace kx::gdiplus;

namespace {

Status new_matrix(const Affine& AValue, GpMatrix** AOut) {
  if (!AOut) return InvalidParameter;
  return guarded([&] {
    auto m = std::make_unique<MatrixObject>();
    m->M = AValue;
    *AOut = m.release();
    return Ok;
  });
}

// The matrix that maps the rectangle onto the parallelogram of its upper-left, upper-right and
// lower-left corners.
Status matrix_of_parallelogram(const GpRectF& R, const GpPointF* P, GpMatrix** AOut) {
  if (!(R.Width != 0 && R.Height != 0)) return InvalidParameter;
  double m11 = (P[1].X - P[0].X) / R.Width, m12 = (P[1].Y - P[0].Y) / R.Width;
  double m21 = (P[2].X - P[0].X) / R.Height, m22 = (P[2].Y - P[0].Y) / R.Height;
  Affine a{m11, m12, m21, m22, P[0].X - R.X * m11 - R.Y * m21, P[0].Y - R.X * m12 - R.Y * m22};
  return new_matrix(a, AOut);
}

Status combine(GpMatrix* matrix, const Affine& AOp, GpMatrixOrder order) {
  auto* m = as<MatrixObject>(matrix);
  if (!m || (order != MatrixOrderPrepend && order != MatrixOrderAppend)) return InvalidParameter;
  m->M.Combine(AOp, order);
  return Ok;
}

} // namespace

Status GdipCreateMatrix(GpMatrix** matrix) { return new_matrix(Affine(), matrix); }

Status GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix) {
  return new_matrix({m11, m12, m21, m22, dx, dy}, matrix);
}

Status GdipCreateMatrix3(const GpRectF* rect, const GpPointF* dstplg, GpMatrix** matrix) {
  if (!rect || !dstplg || !matrix) return InvalidParameter;
  return matrix_of_parallelogram(*rect, dstplg, matrix);
}

Status GdipCreateMatrix3I(const GpRect* rect, const GpPoint* dstplg, GpMatrix** matrix) {
  if (!rect || !dstplg || !matrix) return InvalidParameter;
  GpRectF r{REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)};
  GpPointF p[3];
  for (int i = 0; i < 3; ++i) p[i] = {REAL(dstplg[i].X), REAL(dstplg[i].Y)};
  return matrix_of_parallelogram(r, p, matrix);
}

Status GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix) {
  auto* m = as<MatrixObject>(matrix);
  if (!m) return InvalidParameter;
  return new_matrix(m->M, cloneMatrix);
}

Status GdipDeleteMatrix(GpMatrix* matrix) {
  if (!matrix) return InvalidParameter;
  delete matrix;
  return Ok;
}

Status GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
  auto* m = as<MatrixObject>(matrix);
  if (!m) return InvalidParameter;
  m->M = {m11, m12, m21, m22, dx, dy};
  return Ok;
}

Status GdipGetMatrixElements(const GpMatrix* matrix, REAL* matrixOut) {
  auto* m = as<MatrixObject>(matrix);
  if (!m || !matrixOut) return InvalidParameter;
  const Affine& a = m->M;
  REAL v[6] = {REAL(a.M11), REAL(a.M12), REAL(a.M21), REAL(a.M22), REAL(a.Dx), REAL(a.Dy)};
  std::copy(v, v + 6, matrixOut);
  return Ok;
}

Status GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* matrix2, GpMatrixOrder order) {
  auto* other = as<MatrixObject>(matrix2);
  if (!other) return InvalidParameter;
  return combine(matrix, other->M, order);
}

Status GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, GpMatrixOrder order) {
  return combine(matrix, Affine::Translation(offsetX, offsetY), order);
}

Status GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, GpMatrixOrder order) {
  return combine(matrix, Affine::Scaling(scaleX, scaleY), order);
}

Status GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order) {
  return combine(matrix, Affine::Rotation(angle), order);
}

Status GdipShearMatrix(GpMatrix* matrix, REAL shearX, REAL shearY, GpMatrixOrder order) {
  return combine(matrix, Affine::Shearing(shearX, shearY), order);
}

Status GdipInvertMatrix(GpMatrix* matrix) {
  auto* m = as<MatrixObject>(matrix);
  if (!m) return InvalidParameter;
  return m->M.Invert() ? Ok : InvalidParameter;
}

Status GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, INT count) {
  auto* m = as<MatrixObject>(matrix);
  if (!m || !pts || count <= 0) return InvalidParameter;
  for (INT i = 0; i < count; ++i) pts[i] = m->M.Apply(pts[i]);
  return Ok;
}

Status GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* pts, INT count) {
  auto* m = as<MatrixObject>(matrix);
  if (!m || !pts || count <= 0) return InvalidParameter;
  for (INT i = 0; i < count; ++i) {
    GpPointF p = m->M.Apply({REAL(pts[i].X), REAL(pts[i].Y)});
    pts[i] = {INT(std::lround(p.X)), INT(std::lround(p.Y))};
  }
  return Ok;
}

Status GdipVectorTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, INT count) {
  auto* m = as<MatrixObject>(matrix);
  if (!m || !pts || count <= 0) return InvalidParameter;
  for (INT i = 0; i < count; ++i) pts[i] = m->M.ApplyVector(pts[i]);
  return Ok;
}

Status GdipVectorTransformMatrixPointsI(GpMatrix* matrix, GpPoint* pts, INT count) {
  auto* m = as<MatrixObject>(matrix);
  if (!m || !pts || count <= 0) return InvalidParameter;
  for (INT i = 0; i < count; ++i) {
    GpPointF p = m->M.ApplyVector({REAL(pts[i].X), REAL(pts[i].Y)});
    pts[i] = {INT(std::lround(p.X)), INT(std::lround(p.Y))};
  }
  return Ok;
}

Status GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result) {
  auto* m = as<MatrixObject>(matrix);
  if (!m || !result) return InvalidParameter;
  *result = m->M.Invertible();
  return Ok;
}

Status GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result) {
  auto* m = as<MatrixObject>(matrix);
  if (!m || !result) return InvalidParameter;
  *result = m->M.IsIdentity();
  return Ok;
}

Status GdipIsMatrixEqual(const GpMatrix* matrix, const GpMatrix* matrix2, BOOL* result) {
  auto* a = as<MatrixObject>(matrix);
  auto* b = as<MatrixObject>(matrix2);
  if (!a || !b || !result) return InvalidParameter;
  *result = a->M == b->M;
  return Ok;
}
