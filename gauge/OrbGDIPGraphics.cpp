// The drawing surface of the object layer and the gradient painter of the fill.

#include <cmath>
#include <memory>

#include "gauge/OrbGDIP.h"
#include "gauge/OrbGDIPPicture.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/rtl/RtlMath.h"

// Draws shapes, images and text on a device context or an image through the GDI+ flat functions,
// and paints a configured fill with its border. Drawing methods unwrap the native handles of their
// pen, brush, path or image arguments, make one library call and hand its status to Record
// together with lastResult. Transform, clip and quality settings live in the native graphics
// object, so they affect whatever is drawn after them. Text measured or drawn with a framework
// font first goes through MakeFont, then through the MeasureString and DrawString overloads.
// PaintGradient stands outside the class and uses its public drawing methods, laying the fill down
// before the border.
KX_CLASS_INFO(TGPGraphics) {}

TGPGraphics::TGPGraphics(HDC ADC) { Record(lastResult, GdipCreateFromHDC(ADC, &nativeGraphics)); }

// A null image becomes a null native handle, so the failure arrives as a library status instead of
// a crash here.
TGPGraphics::TGPGraphics(TGPImage* AImage) {
  Record(lastResult, GdipGetImageGraphicsContext(AImage ? AImage->Native() : nullptr, &nativeGraphics));
}

TGPGraphics::~TGPGraphics() {
  // The handle stays null when creation failed, and there is then nothing to delete.
  if (nativeGraphics) GdipDeleteGraphics(nativeGraphics);
}

// The status of GdipFlush is dropped, so lastResult still describes an earlier call.
void TGPGraphics::Flush(FlushIntention AIntention) { GdipFlush(nativeGraphics, AIntention); }

Status TGPGraphics::Clear(ARGB AColor) {
  return Record(lastResult, GdipGraphicsClear(nativeGraphics, AColor));
}

// Pair every successful call with ReleaseHDC: until then GDI+ treats the graphics object as busy
// and refuses other drawing calls on it. The result is null when the library hands out no context.
HDC TGPGraphics::GetHDC() {
  HDC dc = nullptr;
  Record(lastResult, GdipGetDC(nativeGraphics, &dc));
  return dc;
}

void TGPGraphics::ReleaseHDC(HDC ADC) { Record(lastResult, GdipReleaseDC(nativeGraphics, ADC)); }

Status TGPGraphics::SetTextRenderingHint(TextRenderingHint AHint) {
  return Record(lastResult, GdipSetTextRenderingHint(nativeGraphics, AHint));
}

TextRenderingHint TGPGraphics::GetTextRenderingHint() {
  // This is the answer the caller gets if the query fails, so a failure looks like the default
  // hint unless the status is checked.
  TextRenderingHint hint = TextRenderingHintSystemDefault;
  Record(lastResult, GdipGetTextRenderingHint(nativeGraphics, &hint));
  return hint;
}

Status TGPGraphics::SetSmoothingMode(SmoothingMode AMode) {
  return Record(lastResult, GdipSetSmoothingMode(nativeGraphics, AMode));
}

SmoothingMode TGPGraphics::GetSmoothingMode() {
  // Starting from the invalid value lets a caller tell a failed query from a real mode.
  SmoothingMode mode = SmoothingModeInvalid;
  Record(lastResult, GdipGetSmoothingMode(nativeGraphics, &mode));
  return mode;
}

Status TGPGraphics::SetCompositingQuality(CompositingQuality AQuality) {
  return Record(lastResult, GdipSetCompositingQuality(nativeGraphics, AQuality));
}

CompositingQuality TGPGraphics::GetCompositingQuality() {
  CompositingQuality quality = CompositingQualityInvalid;
  Record(lastResult, GdipGetCompositingQuality(nativeGraphics, &quality));
  return quality;
}

// Replaces the whole world transform, whereas the multiply, translate, rotate and scale methods
// combine with the one already set.
Status TGPGraphics::SetTransform(const TGPMatrix* AMatrix) {
  return Record(lastResult, GdipSetWorldTransform(nativeGraphics, AMatrix ? AMatrix->Native() : nullptr));
}

Status TGPGraphics::MultiplyTransform(const TGPMatrix* AMatrix, MatrixOrder AOrder) {
  return Record(lastResult,
                GdipMultiplyWorldTransform(nativeGraphics, AMatrix ? AMatrix->Native() : nullptr, AOrder));
}

// AOrder decides the result. With a scale of 2 in place, translating by 10 sends x = 0 to 20 when
// prepended, since the shift is scaled too, and to 10 when appended.
Status TGPGraphics::TranslateTransform(float ADx, float ADy, MatrixOrder AOrder) {
  return Record(lastResult, GdipTranslateWorldTransform(nativeGraphics, ADx, ADy, AOrder));
}

Status TGPGraphics::RotateTransform(float AAngle, MatrixOrder AOrder) {
  return Record(lastResult, GdipRotateWorldTransform(nativeGraphics, AAngle, AOrder));
}

Status TGPGraphics::ScaleTransform(float ASx, float ASy, MatrixOrder AOrder) {
  return Record(lastResult, GdipScaleWorldTransform(nativeGraphics, ASx, ASy, AOrder));
}

Status TGPGraphics::ResetTransform() { return Record(lastResult, GdipResetWorldTransform(nativeGraphics)); }

namespace {

// These four helpers turn a missing wrapper into a null handle, which leaves it to GDI+ to reject
// the call with a status.
GpPen* pen_of(const TGPPen* APen) { return APen ? APen->Native() : nullptr; }
GpBrush* brush_of(const TGPBrush* ABrush) { return ABrush ? ABrush->Native() : nullptr; }
GpPath* path_of(TGPGraphicsPath* APath) { return APath ? APath->Native() : nullptr; }
GpImage* image_of(TGPImage* AImage) { return AImage ? AImage->Native() : nullptr; }

} // namespace

Status TGPGraphics::DrawPath(const TGPPen* APen, TGPGraphicsPath* APath) {
  return Record(lastResult, GdipDrawPath(nativeGraphics, pen_of(APen), path_of(APath)));
}

Status TGPGraphics::FillPath(const TGPBrush* ABrush, TGPGraphicsPath* APath) {
  return Record(lastResult, GdipFillPath(nativeGraphics, brush_of(ABrush), path_of(APath)));
}

Status TGPGraphics::FillRectangle(const TGPBrush* ABrush, const TGPRectF& ARect) {
  return FillRectangle(ABrush, ARect.X, ARect.Y, ARect.Width, ARect.Height);
}

Status TGPGraphics::FillRectangle(const TGPBrush* ABrush, float X, float Y, float AWidth, float AHeight) {
  return Record(lastResult, GdipFillRectangle(nativeGraphics, brush_of(ABrush), X, Y, AWidth, AHeight));
}

// Integer rectangles go to the library's integer entry point, without a detour through the float
// overloads.
Status TGPGraphics::FillRectangle(const TGPBrush* ABrush, const TGPRect& ARect) {
  return Record(lastResult, GdipFillRectangleI(nativeGraphics, brush_of(ABrush), ARect.X, ARect.Y,
                                               ARect.Width, ARect.Height));
}

// The outline need not repeat its first point, as GDI+ closes it. AFillMode matters where the
// outline crosses itself.
Status TGPGraphics::FillPolygon(const TGPBrush* ABrush, const TGPPointF* APoints, int ACount,
                                FillMode AFillMode) {
  return Record(lastResult, GdipFillPolygon(nativeGraphics, brush_of(ABrush), APoints, ACount, AFillMode));
}

Status TGPGraphics::FillPolygon(const TGPBrush* ABrush, const TGPPoint* APoints, int ACount,
                                FillMode AFillMode) {
  return Record(lastResult, GdipFillPolygonI(nativeGraphics, brush_of(ABrush), APoints, ACount, AFillMode));
}

Status TGPGraphics::DrawEllipse(const TGPPen* APen, const TGPRectF& ARect) {
  return Record(lastResult,
                GdipDrawEllipse(nativeGraphics, pen_of(APen), ARect.X, ARect.Y, ARect.Width, ARect.Height));
}

Status TGPGraphics::DrawEllipse(const TGPPen* APen, const TGPRect& ARect) {
  return Record(lastResult,
                GdipDrawEllipseI(nativeGraphics, pen_of(APen), ARect.X, ARect.Y, ARect.Width, ARect.Height));
}

Status TGPGraphics::FillEllipse(const TGPBrush* ABrush, const TGPRectF& ARect) {
  return Record(lastResult, GdipFillEllipse(nativeGraphics, brush_of(ABrush), ARect.X, ARect.Y, ARect.Width,
                                            ARect.Height));
}

Status TGPGraphics::FillEllipse(const TGPBrush* ABrush, const TGPRect& ARect) {
  return Record(lastResult, GdipFillEllipseI(nativeGraphics, brush_of(ABrush), ARect.X, ARect.Y, ARect.Width,
                                             ARect.Height));
}

Status TGPGraphics::DrawBezier(const TGPPen* APen, const TGPPointF& P1, const TGPPointF& P2,
                               const TGPPointF& P3, const TGPPointF& P4) {
  return Record(lastResult,
                GdipDrawBezier(nativeGraphics, pen_of(APen), P1.X, P1.Y, P2.X, P2.Y, P3.X, P3.Y, P4.X, P4.Y));
}

// Consecutive curves share an end point, so ACount must be 4, 7, 10 and so on: one start point
// plus three for each curve.
Status TGPGraphics::DrawBeziers(const TGPPen* APen, const TGPPointF* APoints, int ACount) {
  return Record(lastResult, GdipDrawBeziers(nativeGraphics, pen_of(APen), APoints, ACount));
}

// Angles are in degrees, measured clockwise from the x axis; the arc belongs to the ellipse that
// fits ARect.
Status TGPGraphics::DrawArc(const TGPPen* APen, const TGPRectF& ARect, float AStartAngle, float ASweepAngle) {
  return Record(lastResult, GdipDrawArc(nativeGraphics, pen_of(APen), ARect.X, ARect.Y, ARect.Width,
                                        ARect.Height, AStartAngle, ASweepAngle));
}

Status TGPGraphics::DrawRectangle(const TGPPen* APen, const TGPRectF& ARect) {
  return Record(lastResult,
                GdipDrawRectangle(nativeGraphics, pen_of(APen), ARect.X, ARect.Y, ARect.Width, ARect.Height));
}

Status TGPGraphics::DrawLine(const TGPPen* APen, float X1, float Y1, float X2, float Y2) {
  return Record(lastResult, GdipDrawLine(nativeGraphics, pen_of(APen), X1, Y1, X2, Y2));
}

// With no target size given, GDI+ uses the image's physical size, so an image whose resolution
// differs from the surface's is scaled. Use a rectangle overload for an exact size.
Status TGPGraphics::DrawImage(TGPImage* AImage, int X, int Y) {
  return Record(lastResult, GdipDrawImageI(nativeGraphics, image_of(AImage), X, Y));
}

Status TGPGraphics::DrawImage(TGPImage* AImage, const TGPRectF& ARect) {
  return Record(lastResult, GdipDrawImageRect(nativeGraphics, image_of(AImage), ARect.X, ARect.Y, ARect.Width,
                                              ARect.Height));
}

// Draws the chosen source part, measured in ASrcUnit, scaled into ADest. The last two null
// arguments are the abort callback and its data, so the drawing can't be interrupted.
Status TGPGraphics::DrawImage(TGPImage* AImage, const TGPRectF& ADest, float ASrcX, float ASrcY,
                              float ASrcWidth, float ASrcHeight, Unit ASrcUnit,
                              const TGPImageAttributes* AAttributes) {
  return Record(lastResult,
                GdipDrawImageRectRect(nativeGraphics, image_of(AImage), ADest.X, ADest.Y, ADest.Width,
                                      ADest.Height, ASrcX, ASrcY, ASrcWidth, ASrcHeight, ASrcUnit,
                                      AAttributes ? AAttributes->Native() : nullptr, nullptr, nullptr));
}

Status TGPGraphics::DrawImageRect(TGPImage* AImage, const TGPRect& ARect) {
  return Record(lastResult, GdipDrawImageRectI(nativeGraphics, image_of(AImage), ARect.X, ARect.Y,
                                               ARect.Width, ARect.Height));
}

Status TGPGraphics::DrawImageRect(TGPImage* AImage, const TGPRectF& ARect) {
  // Position and size are rounded separately, not the right and bottom edges. With X = 0.4 and
  // Width = 10.4 the result spans 0 to 10, although the exact right edge is 10.8. DrawImage with a
  // float rectangle keeps the fractions.
  TGPRect rounded{static_cast<INT>(Round(ARect.X)), static_cast<INT>(Round(ARect.Y)),
                  static_cast<INT>(Round(ARect.Width)), static_cast<INT>(Round(ARect.Height))};
  return DrawImageRect(AImage, rounded);
}

Status TGPGraphics::MeasureString(const String& AText, const TGPFont* AFont, const TGPRectF& ALayoutRect,
                                  TGPRectF& ABoundingBox) {
  return MeasureString(AText, AFont, ALayoutRect, nullptr, ABoundingBox);
}

// The texts travel as zero-terminated copies, as the library expects.
Status TGPGraphics::MeasureString(const String& AText, const TGPFont* AFont, const TGPRectF& ALayoutRect,
                                  const TGPStringFormat* AFormat, TGPRectF& ABoundingBox) {
  String text = AText;
  // Cleared before the call, so a failed measurement can leave an empty box rather than old
  // values. ABoundingBox must not be the same object as ALayoutRect, which is read only
  // afterwards.
  ABoundingBox = {};
  return Record(lastResult,
                GdipMeasureString(nativeGraphics, text.c_str(), static_cast<INT>(text.size()),
                                  AFont ? AFont->Native() : nullptr, &ALayoutRect,
                                  AFormat ? AFormat->Native() : nullptr, &ABoundingBox, nullptr, nullptr));
}

Status TGPGraphics::MeasureString(const String& AText, const TGPFont* AFont, const TGPPointF& AOrigin,
                                  TGPRectF& ABoundingBox) {
  // A layout rectangle of zero width and height sets no limit, so the text is neither wrapped nor
  // cut; only its origin counts.
  return MeasureString(AText, AFont, TGPRectF{AOrigin.X, AOrigin.Y, 0, 0}, nullptr, ABoundingBox);
}

Status TGPGraphics::DrawString(const String& AText, const TGPFont* AFont, const TGPRectF& ALayoutRect,
                               const TGPStringFormat* AFormat, const TGPBrush* ABrush) {
  String text = AText;
  return Record(lastResult, GdipDrawString(nativeGraphics, text.c_str(), static_cast<INT>(text.size()),
                                           AFont ? AFont->Native() : nullptr, &ALayoutRect,
                                           AFormat ? AFormat->Native() : nullptr, brush_of(ABrush)));
}

Status TGPGraphics::DrawString(const String& AText, const TGPFont* AFont, const TGPPointF& AOrigin,
                               const TGPBrush* ABrush) {
  return DrawString(AText, AFont, TGPRectF{AOrigin.X, AOrigin.Y, 0, 0}, nullptr, ABrush);
}

Status TGPGraphics::DrawString(const String& AText, const TGPFont* AFont, const TGPPointF& AOrigin,
                               const TGPStringFormat* AFormat, const TGPBrush* ABrush) {
  return DrawString(AText, AFont, TGPRectF{AOrigin.X, AOrigin.Y, 0, 0}, AFormat, ABrush);
}

Status TGPGraphics::SetClip(TGPRegion* ARegion, CombineMode AMode) {
  return Record(lastResult, GdipSetClipRegion(nativeGraphics, ARegion ? ARegion->Native() : nullptr, AMode));
}

Status TGPGraphics::SetClip(TGPGraphicsPath* APath, CombineMode AMode) {
  return Record(lastResult, GdipSetClipPath(nativeGraphics, path_of(APath), AMode));
}

// Subtracts the rectangle from the current clip, so repeated calls add up until ResetClip.
Status TGPGraphics::ExcludeClip(const TGPRectF& ARect) {
  return Record(lastResult, GdipSetClipRect(nativeGraphics, ARect.X, ARect.Y, ARect.Width, ARect.Height,
                                            CombineModeExclude));
}

Status TGPGraphics::ExcludeClip(TGPRegion* ARegion) { return SetClip(ARegion, CombineModeExclude); }

Status TGPGraphics::ResetClip() { return Record(lastResult, GdipResetClip(nativeGraphics)); }

// --- text in the framework's terms -------------------------------------------------------------

namespace {

// The styles are separate bits and combine freely: bold (1) with underline (4) gives 5.
int gp_font_style(TFontStyles AStyle) {
  int style = FontStyleRegular;
  if (AStyle.Contains(fsBold)) style |= FontStyleBold;
  if (AStyle.Contains(fsItalic)) style |= FontStyleItalic;
  if (AStyle.Contains(fsUnderline)) style |= FontStyleUnderline;
  if (AStyle.Contains(fsStrikeOut)) style |= FontStyleStrikeout;
  return style;
}

} // namespace

// The caller owns the returned font; the callers below hold it in a unique_ptr. AFont must not be
// null.
TGPFont* TGPGraphics::MakeFont(TFont* AFont) {
  auto family = std::unique_ptr<TGPFontFamily>(new TGPFontFamily(AFont->GetName()));
  Status status = family->GetLastStatus();
  // Only a missing family or style leads to the substitute; after any other failure the family
  // object is kept as it is. The family is freed on return, which GDI+ allows once the font is
  // built.
  if (status == FontFamilyNotFound || status == FontStyleNotFound) family.reset(new TGPFontFamily(u"Arial"));
  return new TGPFont(family.get(), static_cast<float>(AFont->GetSize()), gp_font_style(AFont->GetStyle()),
                     UnitPoint);
}

int TGPGraphics::TextWidth(const String& AText, TFont* AFont) {
  std::unique_ptr<TGPFont> font(MakeFont(AFont));
  TGPRectF box{};
  // The layout is far larger than ordinary text needs, so wrapping doesn't distort the result. The
  // status is ignored, and a box left empty gives a width of 0.
  MeasureString(AText, font.get(), TGPRectF{0, 0, 10000, 10000}, box);
  return static_cast<int>(Round(box.Width));
}

int TGPGraphics::TextHeight(const String& AText, TFont* AFont) {
  std::unique_ptr<TGPFont> font(MakeFont(AFont));
  TGPRectF box{};
  MeasureString(AText, font.get(), TGPRectF{0, 0, 10000, 10000}, box);
  return static_cast<int>(Round(box.Height));
}

// With DT_CALCRECT the text is measured into AR but not drawn. AR also changes when a background
// colour is given; otherwise it stays as passed in, and the returned height is the caller's own.
// No other flag is looked at.
int TGPGraphics::DrawText(const String& AText, int ALength, TColor ABkColor, UINT AFlags, TFont* AFont,
                          TRect& AR) {
  std::unique_ptr<TGPFont> font(MakeFont(AFont));
  // A negative length means the whole text, and one beyond the end is cut to what exists.
  String text = AText.substr(0, ALength < 0 ? AText.size() : static_cast<std::size_t>(ALength));
  bool calculate = (AFlags & DT_CALCRECT) != 0;
  if (calculate || ABkColor != clNone) {
    // A trailing space is measured as a narrow letter, which the measurement would drop.
    String measured = text;
    // Only the copy is altered, so the letter never gets drawn. A lone space is left alone by the
    // size test.
    if (measured.size() > 1 && measured.back() == u' ') measured.back() = u'i';
    double correction = 2;
    // The correction takes off the padding GDI+ adds around measured text, and grows with the
    // font. Size 8 or less gives 2; size 14 gives 2 + Round(6 / 1.5) = 6.
    if (AFont->GetSize() > 8) correction += Round((AFont->GetSize() - 8) / 1.5);
    TGPRectF box{};
    // The extra 1000 in width keeps a narrow or empty AR from wrapping the text.
    MeasureString(
        measured, font.get(),
        TGPRectF{float(AR.Left), float(AR.Top), float(AR.Right - AR.Left + 1000), float(AR.Bottom - AR.Top)},
        box);
    // For a box 60 wide, a correction of 6 and Left = 10, Right becomes 64.
    AR.Right = static_cast<LONG>(Round(box.Width - correction)) + AR.Left;
    AR.Bottom = static_cast<LONG>(Round(box.Height)) + AR.Top;
    if (ABkColor != clNone) {
      // The background must be filled before the string is drawn, or it would cover the text. It
      // uses the corrected width, not that of the caller's original rectangle.
      TGPSolidBrush background(ColorToOpaqueArgb(ABkColor));
      FillRectangle(&background, float(AR.Left + 1), float(AR.Top), float(box.Width - correction + 1),
                    box.Height);
    }
  }
  if (!calculate) {
    TGPSolidBrush brush(ColorToOpaqueArgb(AFont->GetColor()));
    // Drawing from a point means that AR neither wraps nor clips the text.
    DrawString(text, font.get(), TGPPointF{float(AR.Left), float(AR.Top)}, &brush);
  }
  return AR.Bottom - AR.Top;
}

// --- the gradient painter ----------------------------------------------------------------------

void PaintGradient(const TGradientPaintParams& P) {
  if (!P.Graphics) return;
  TGPGraphics* g = P.Graphics;
  // The path is filled only if it is both requested and present; otherwise the fill falls back to
  // the rectangle.
  bool use_path = P.FillPath && P.Path;
  auto fill = [&](const TGPBrush* ABrush) {
    if (use_path)
      g->FillPath(ABrush, P.Path);
    else
      g->FillRectangle(ABrush, P.Rect);
  };
  const ARGB color1 = ColorToArgb(P.Opacity1, P.Color1);
  const ARGB color2 = ColorToArgb(P.Opacity2, P.Color2);
  // A linear gradient repeats outside its rectangle, so an edge lying exactly on the boundary
  // could pick up the opposite colour. One unit more on each side prevents this: X = 10 and Width
  // = 100 become 9 and 102, which puts both edges inside. It also keeps the brush rectangle from
  // being empty when P.Rect has no width or height.
  const TGPRectF grown{P.Rect.X - 1, P.Rect.Y - 1, P.Rect.Width + 2, P.Rect.Height + 2};
  switch (P.GradientType) {
  case gtSolid: {
    TGPSolidBrush brush(color1);
    fill(&brush);
    break;
  }
  case gtVertical:
  case gtHorizontal:
  case gtForwardDiagonal:
  case gtBackwardDiagonal: {
    LinearGradientMode mode = P.GradientType == gtVertical          ? LinearGradientModeVertical
                              : P.GradientType == gtHorizontal      ? LinearGradientModeHorizontal
                              : P.GradientType == gtForwardDiagonal ? LinearGradientModeForwardDiagonal
                                                                    : LinearGradientModeBackwardDiagonal;
    TGPLinearGradientBrush brush(grown, color1, color2, mode);
    brush.SetGammaCorrection(true);
    fill(&brush);
    // The strip goes over the finished fill, one unit high along the top of P.Rect, even when the
    // fill followed a path.
    if (P.Mirror) {
      TGPSolidBrush line(color1);
      g->FillRectangle(&line, P.Rect.X, P.Rect.Y, P.Rect.Width, 1);
    }
    break;
  }
  case gtAngle: {
    // The final argument makes the angle scale with the rectangle's proportions, so on a rectangle
    // that isn't square the visible slope differs from P.Angle.
    TGPLinearGradientBrush brush(grown, color1, color2, static_cast<float>(P.Angle), true);
    brush.SetGammaCorrection(true);
    fill(&brush);
    break;
  }
  case gtHatch: {
    TGPHatchBrush brush(P.Hatch, color1, color2);
    fill(&brush);
    break;
  }
  case gtTexture:
    // Without a picture nothing is filled, but the border below is still drawn.
    if (P.Picture) {
      if (use_path)
        P.Picture->FillPath(g, P.Path);
      else
        P.Picture->FillRect(g, P.Rect);
    }
    break;
  case gtRadial:
  case gtPath:
  case gtNone:
    break;
  }
  // Reached for every gradient type, gtNone included, so a border can be drawn without a fill. It
  // shares Opacity1 with the first colour.
  if (P.BorderColor != clNone) {
    TGPPen pen(ColorToArgb(P.Opacity1, P.BorderColor), static_cast<float>(P.BorderWidth));
    pen.SetDashStyle(P.Dash);
    // The border follows the path whenever there is one, even if FillPath is off and the fill took
    // the rectangle.
    if (P.Path)
      g->DrawPath(&pen, P.Path);
    else
      g->DrawRectangle(&pen, P.Rect);
  }
}
