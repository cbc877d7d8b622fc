// Pens: a brush with a width, dashes, caps and joins.

#include <cmath>

#include "platform/gdiplus/internal.h"

using namespace kx::gdiplus;

namespace kx::gdiplus {

PenObject::PenObject(const PenObject& A)
    : GpPen(A), Width(A.Width), PenUnit(A.PenUnit), Brush(A.Brush ? clone_brush(*A.Brush) : nullptr),
      Dash(A.Dash), DashArray(A.DashArray), DashOffset(A.DashOffset), DashCapStyle(A.DashCapStyle),
      StartCap(A.StartCap), EndCap(A.EndCap), Join(A.Join), MiterLimit(A.MiterLimit), Alignment(A.Alignment),
      Transform(A.Transform), Compound(A.Compound) {}

} // namespace kx::gdiplus

namespace {

bool valid_unit(GpUnit AUnit) {
  return AUnit >= UnitWorld && AUnit <= UnitMillimeter && AUnit != UnitDisplay;
}

bool valid_cap(GpLineCap ACap) {
  return (ACap >= LineCapFlat && ACap <= LineCapTriangle) ||
         (ACap >= LineCapNoAnchor && ACap <= LineCapArrowAnchor);
}

Status new_pen(std::unique_ptr<GpBrush> ABrush, REAL AWidth, GpUnit AUnit, GpPen** AOut) {
  if (!AOut || !valid_unit(AUnit) || !std::isfinite(AWidth)) return InvalidParameter;
  auto p = std::make_unique<PenObject>();
  p->Width = AWidth;
  p->PenUnit = AUnit;
  p->Brush = std::move(ABrush);
  *AOut = p.release();
  return Ok;
}

Status pen_transform(GpPen* pen, const Affine& AOp, GpMatrixOrder AOrder) {
  auto* p = as<PenObject>(pen);
  if (!p || (AOrder != MatrixOrderPrepend && AOrder != MatrixOrderAppend)) return InvalidParameter;
  p->Transform.Combine(AOp, AOrder);
  return Ok;
}

} // namespace

Status GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
  return guarded([&] {
    auto brush = std::make_unique<SolidFillObject>();
    brush->Color = color;
    return new_pen(std::move(brush), width, unit, pen);
  });
}

Status GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen) {
  if (!brush) return InvalidParameter;
  return guarded([&] { return new_pen(clone_brush(*brush), width, unit, pen); });
}

Status GdipClonePen(GpPen* pen, GpPen** clonepen) {
  auto* p = as<PenObject>(pen);
  if (!p || !clonepen) return InvalidParameter;
  return guarded([&] {
    *clonepen = new PenObject(*p);
    return Ok;
  });
}

Status GdipDeletePen(GpPen* pen) {
  if (!pen) return InvalidParameter;
  delete pen;
  return Ok;
}

Status GdipSetPenWidth(GpPen* pen, REAL width) {
  auto* p = as<PenObject>(pen);
  if (!p || !std::isfinite(width)) return InvalidParameter;
  p->Width = width;
  return Ok;
}

Status GdipGetPenWidth(GpPen* pen, REAL* width) {
  auto* p = as<PenObject>(pen);
  if (!p || !width) return InvalidParameter;
  *width = p->Width;
  return Ok;
}

Status GdipSetPenUnit(GpPen* pen, GpUnit unit) {
  auto* p = as<PenObject>(pen);
  if (!p || !valid_unit(unit)) return InvalidParameter;
  p->PenUnit = unit;
  return Ok;
}

Status GdipGetPenUnit(GpPen* pen, GpUnit* unit) {
  auto* p = as<PenObject>(pen);
  if (!p || !unit) return InvalidParameter;
  *unit = p->PenUnit;
  return Ok;
}

Status GdipSetPenLineCap197819(GpPen* pen, GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap) {
  auto* p = as<PenObject>(pen);
  if (!p || !valid_cap(startCap) || !valid_cap(endCap)) return InvalidParameter;
  p->StartCap = startCap, p->EndCap = endCap;
  p->DashCapStyle = dashCap == DashCapRound || dashCap == DashCapTriangle ? dashCap : DashCapFlat;
  return Ok;
}

Status GdipSetPenStartCap(GpPen* pen, GpLineCap startCap) {
  auto* p = as<PenObject>(pen);
  if (!p || !valid_cap(startCap)) return InvalidParameter;
  p->StartCap = startCap;
  return Ok;
}

Status GdipSetPenEndCap(GpPen* pen, GpLineCap endCap) {
  auto* p = as<PenObject>(pen);
  if (!p || !valid_cap(endCap)) return InvalidParameter;
  p->EndCap = endCap;
  return Ok;
}

Status GdipSetPenDashCap197819(GpPen* pen, GpDashCap dashCap) {
  auto* p = as<PenObject>(pen);
  if (!p) return InvalidParameter;
  p->DashCapStyle = dashCap == DashCapRound || dashCap == DashCapTriangle ? dashCap : DashCapFlat;
  return Ok;
}

Status GdipGetPenStartCap(GpPen* pen, GpLineCap* startCap) {
  auto* p = as<PenObject>(pen);
  if (!p || !startCap) return InvalidParameter;
  *startCap = p->StartCap;
  return Ok;
}

Status GdipGetPenEndCap(GpPen* pen, GpLineCap* endCap) {
  auto* p = as<PenObject>(pen);
  if (!p || !endCap) return InvalidParameter;
  *endCap = p->EndCap;
  return Ok;
}

Status GdipGetPenDashCap197819(GpPen* pen, GpDashCap* dashCap) {
  auto* p = as<PenObject>(pen);
  if (!p || !dashCap) return InvalidParameter;
  *dashCap = p->DashCapStyle;
  return Ok;
}

Status GdipSetPenLineJoin(GpPen* pen, GpLineJoin lineJoin) {
  auto* p = as<PenObject>(pen);
  if (!p || lineJoin < LineJoinMiter || lineJoin > LineJoinMiterClipped) return InvalidParameter;
  p->Join = lineJoin;
  return Ok;
}

Status GdipGetPenLineJoin(GpPen* pen, GpLineJoin* lineJoin) {
  auto* p = as<PenObject>(pen);
  if (!p || !lineJoin) return InvalidParameter;
  *lineJoin = p->Join;
  return Ok;
}

Status GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit) {
  auto* p = as<PenObject>(pen);
  if (!p || !std::isfinite(miterLimit)) return InvalidParameter;
  p->MiterLimit = miterLimit < 1 ? 1 : miterLimit;
  return Ok;
}

Status GdipGetPenMiterLimit(GpPen* pen, REAL* miterLimit) {
  auto* p = as<PenObject>(pen);
  if (!p || !miterLimit) return InvalidParameter;
  *miterLimit = p->MiterLimit;
  return Ok;
}

Status GdipSetPenMode(GpPen* pen, GpPenAlignment penMode) {
  auto* p = as<PenObject>(pen);
  if (!p || (penMode != PenAlignmentCenter && penMode != PenAlignmentInset)) return InvalidParameter;
  p->Alignment = penMode;
  return Ok;
}

Status GdipGetPenMode(GpPen* pen, GpPenAlignment* penMode) {
  auto* p = as<PenObject>(pen);
  if (!p || !penMode) return InvalidParameter;
  *penMode = p->Alignment;
  return Ok;
}

Status GdipSetPenTransform(GpPen* pen, GpMatrix* matrix) {
  auto* p = as<PenObject>(pen);
  auto* m = as<MatrixObject>(matrix);
  if (!p || !m || !m->M.Invertible()) return InvalidParameter;
  p->Transform = m->M;
  return Ok;
}

Status GdipGetPenTransform(GpPen* pen, GpMatrix* matrix) {
  auto* p = as<PenObject>(pen);
  auto* m = as<MatrixObject>(matrix);
  if (!p || !m) return InvalidParameter;
  m->M = p->Transform;
  return Ok;
}

Status GdipResetPenTransform(GpPen* pen) {
  auto* p = as<PenObject>(pen);
  if (!p) return InvalidParameter;
  p->Transform = Affine();
  return Ok;
}

Status GdipMultiplyPenTransform(GpPen* pen, const GpMatrix* matrix, GpMatrixOrder order) {
  auto* m = as<MatrixObject>(matrix);
  if (!m) return InvalidParameter;
  return pen_transform(pen, m->M, order);
}

Status GdipTranslatePenTransform(GpPen* pen, REAL dx, REAL dy, GpMatrixOrder order) {
  return pen_transform(pen, Affine::Translation(dx, dy), order);
}

Status GdipScalePenTransform(GpPen* pen, REAL sx, REAL sy, GpMatrixOrder order) {
  return pen_transform(pen, Affine::Scaling(sx, sy), order);
}

Status GdipRotatePenTransform(GpPen* pen, REAL angle, GpMatrixOrder order) {
  return pen_transform(pen, Affine::Rotation(angle), order);
}

Status GdipSetPenColor(GpPen* pen, ARGB argb) {
  auto* p = as<PenObject>(pen);
  if (!p) return InvalidParameter;
  return guarded([&] {
    if (auto* solid = as<SolidFillObject>(p->Brush.get())) {
      solid->Color = argb;
    } else {
      auto brush = std::make_unique<SolidFillObject>();
      brush->Color = argb;
      p->Brush = std::move(brush);
    }
    return Ok;
  });
}

Status GdipGetPenColor(GpPen* pen, ARGB* argb) {
  auto* p = as<PenObject>(pen);
  if (!p || !argb) return InvalidParameter;
  auto* solid = as<SolidFillObject>(p->Brush.get());
  if (!solid) return InvalidParameter;
  *argb = solid->Color;
  return Ok;
}

Status GdipSetPenBrushFill(GpPen* pen, GpBrush* brush) {
  auto* p = as<PenObject>(pen);
  if (!p || !brush) return InvalidParameter;
  return guarded([&] {
    p->Brush = clone_brush(*brush);
    return p->Brush ? Ok : InvalidParameter;
  });
}

Status GdipGetPenBrushFill(GpPen* pen, GpBrush** brush) {
  auto* p = as<PenObject>(pen);
  if (!p || !brush || !p->Brush) return InvalidParameter;
  return guarded([&] {
    *brush = clone_brush(*p->Brush).release();
    return Ok;
  });
}

Status GdipGetPenFillType(GpPen* pen, GpPenType* type) {
  auto* p = as<PenObject>(pen);
  if (!p || !type) return InvalidParameter;
  *type = p->Brush ? GpPenType(brush_type(*p->Brush)) : PenTypeUnknown;
  return Ok;
}

Status GdipGetPenDashStyle(GpPen* pen, GpDashStyle* dashstyle) {
  auto* p = as<PenObject>(pen);
  if (!p || !dashstyle) return InvalidParameter;
  *dashstyle = p->Dash;
  return Ok;
}

Status GdipSetPenDashStyle(GpPen* pen, GpDashStyle dashstyle) {
  auto* p = as<PenObject>(pen);
  if (!p || dashstyle < DashStyleSolid || dashstyle > DashStyleCustom) return InvalidParameter;
  // A custom style without a pattern of its own draws solid.
  p->Dash = dashstyle;
  return Ok;
}

Status GdipGetPenDashOffset(GpPen* pen, REAL* offset) {
  auto* p = as<PenObject>(pen);
  if (!p || !offset) return InvalidParameter;
  *offset = p->DashOffset;
  return Ok;
}

Status GdipSetPenDashOffset(GpPen* pen, REAL offset) {
  auto* p = as<PenObject>(pen);
  if (!p || !std::isfinite(offset)) return InvalidParameter;
  p->DashOffset = offset;
  return Ok;
}

Status GdipGetPenDashCount(GpPen* pen, INT* count) {
  auto* p = as<PenObject>(pen);
  if (!p || !count) return InvalidParameter;
  *count = INT(p->DashArray.size());
  return Ok;
}

Status GdipSetPenDashArray(GpPen* pen, const REAL* dash, INT count) {
  auto* p = as<PenObject>(pen);
  if (!p || !dash || count <= 0) return InvalidParameter;
  for (INT i = 0; i < count; ++i)
    if (!(dash[i] > 0) || !std::isfinite(dash[i])) return InvalidParameter;
  return guarded([&] {
    p->DashArray.assign(dash, dash + count);
    p->Dash = DashStyleCustom;
    return Ok;
  });
}

Status GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count) {
  auto* p = as<PenObject>(pen);
  if (!p || !dash || count < INT(p->DashArray.size())) return InvalidParameter;
  std::copy(p->DashArray.begin(), p->DashArray.end(), dash);
  return Ok;
}

Status GdipGetPenCompoundCount(GpPen* pen, INT* count) {
  auto* p = as<PenObject>(pen);
  if (!p || !count) return InvalidParameter;
  *count = INT(p->Compound.size());
  return Ok;
}

Status GdipSetPenCompoundArray(GpPen* pen, const REAL* dash, INT count) {
  auto* p = as<PenObject>(pen);
  if (!p || !dash || count < 2 || count % 2) return InvalidParameter;
  return guarded([&] {
    p->Compound.assign(dash, dash + count);
    return Ok;
  });
}

Status GdipGetPenCompoundArray(GpPen* pen, REAL* dash, INT count) {
  auto* p = as<PenObject>(pen);
  if (!p || !dash || count < INT(p->Compound.size())) return InvalidParameter;
  std::copy(p->Compound.begin(), p->Compound.end(), dash);
  return Ok;
}
