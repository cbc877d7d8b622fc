/*
 * Callers build brushes, pens, paths, fonts and images as objects and pass them to a TGPGraphics,
 * which does the drawing; each object lends its native handle through Native(). All wrapper
 * classes share the allocation and status rules of TGdiplusBase. A constructor has no return
 * value, so its failure shows only in GetLastStatus, and reading that clears it. PaintGradient
 * sits on top: it takes one parameter block naming the target, the shape, the colours and the
 * border.
 */
#pragma once
// The gauge's object layer over the anti-aliased drawing library: small classes that own one
// native handle each and keep the last failure, the colour and geometry helpers, and the gradient
// painter the fill uses. Wrappers never raise; a failed call leaves its status in the object.
// The gauge's unit starts the library at program start and shuts it down at exit.

#include <cstddef>
#include <memory>

#include "foundation/qxUnits.h"
#include "platform/framework/Colors.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/Object.h"
#include "platform/gdiplus/gdiplus.h"

// A forward declaration is enough because streams appear here only as pointers.
struct IStream;

using TGPRectF = GpRectF;
using TGPPointF = GpPointF;
using TGPRect = GpRect;
using TGPPoint = GpPoint;

// gtSolid comes first and is also the default in TGradientPaintParams, so a zeroed value and a
// default one mean the same.
KX_ENUM(TOrbGradientType, gtSolid, gtRadial, gtVertical, gtHorizontal, gtForwardDiagonal, gtBackwardDiagonal,
        gtAngle, gtHatch, gtPath, gtTexture, gtNone);
KX_ENUM(TGPImageFormat, ifUndefined, ifMemoryBMP, ifBMP, ifEMF, ifWMF, ifJPEG, ifPNG, ifGIF, ifTIFF, ifEXIF,
        ifIcon);

// --- colours and geometry --------------------------------------------------------------------

constexpr ARGB ComposeArgb(BYTE A, BYTE R, BYTE G, BYTE B) { return MakeARGB(A, R, G, B); }
// System colours resolve first; clNone resolves to white, so callers test for it before.
ARGB ColorToArgb(BYTE AAlpha, TColor AColor);
// An alpha of 255 is full opacity. An unset clNone therefore comes out as opaque white, not as
// nothing drawn.
inline ARGB ColorToOpaqueArgb(TColor AColor) { return ColorToArgb(255, AColor); }
constexpr TGPPointF MakeGPPointF(float X, float Y) { return {X, Y}; }
// The last two arguments are a size, not the far corner: the area from (10, 20) to (110, 70) is
// MakeGPRectF(10, 20, 100, 50).
constexpr TGPRectF MakeGPRectF(float X, float Y, float AWidth, float AHeight) {
  return {X, Y, AWidth, AHeight};
}

// The unit that starts the library for the gauge (a second start-up beside the library's own).
extern const TqxUnit OrbGDIPUnit;
// Whether the platform reports a major version above 5 (the library then runs its own
// housekeeping and the notification hook is not needed).
bool OSMajorVersionAbove5();

// --- the wrapper classes -----------------------------------------------------------------------

// Instances live in the library's own memory; when the library has not been started yet, the
// gauge starts it (once) and allocates again.
class TGdiplusBase : public TObject {
  KX_CLASS(TGdiplusBase, TObject)
  TGdiplusBase() = default;
  // The wrappers inherit this operator, so a plain new on any of them uses the library's memory. A
  // wrapper declared as a local variable bypasses it, and with it the start-up on demand, so the
  // library must already be running by then.
  static void* operator new(std::size_t ASize);
  // Memory taken by the operator above has to go back to the same allocator. Free the wrappers
  // before the library is shut down.
  static void operator delete(void* APtr);

protected:
  // Stores a failure (the field keeps the last one) and answers the status.
  static Status Record(Status& AField, Status AStatus) {
    // Success leaves the field alone, so an earlier failure is not hidden by later calls that
    // work: InvalidParameter followed by Ok still reads InvalidParameter, while InvalidParameter
    // followed by OutOfMemory reads OutOfMemory.
    if (AStatus != Ok) AField = AStatus;
    // The caller gets the result of its own call, even when the field still holds an older
    // failure.
    return AStatus;
  }
  // Answers the last failure once, then Ok.
  static Status TakeStatus(Status& AField) {
    // The copy must be taken before the reset, or a stored failure would be answered as Ok.
    Status status = AField;
    AField = Ok;
    return status;
  }
};

// An affine transform of six numbers, applied as x' = m11*x + m21*y + dx and y' = m12*x + m22*y +
// dy. With the elements (2, 0, 0, 3, 1, 4) the point (10, 5) becomes (21, 19).
class TGPMatrix : public TGdiplusBase {
  KX_CLASS(TGPMatrix, TGdiplusBase)
  TGPMatrix();
  TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy);
  // ADestPoints must hold three points: where the rectangle's top-left, top-right and bottom-left
  // corners land. The fourth corner follows from them.
  TGPMatrix(const TGPRectF& ARect, const TGPPointF* ADestPoints);
  TGPMatrix(const TGPRect& ARect, const TGPPoint* ADestPoints);
  ~TGPMatrix() override;

  TGPMatrix* Clone();
  // The order is m11, m12, m21, m22, dx, dy, so the offsets are at indexes 4 and 5.
  Status GetElements(float* AElements); // six values
  Status SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
  float OffsetX();
  float OffsetY();
  // Writes the identity matrix through SetElements, so a failure is reported the same way as for
  // any other set of elements.
  Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
  // The order decides the result. With the default, the new step acts on a point before the
  // existing ones: from identity, Translate(10, 0) then Scale(2, 2) takes x = 1 to 2 and then 12.
  // With MatrixOrderAppend for the scale, x = 1 goes to 11 and then 22.
  Status Multiply(TGPMatrix* AMatrix, MatrixOrder AOrder = MatrixOrderPrepend);
  Status Translate(float AOffsetX, float AOffsetY, MatrixOrder AOrder = MatrixOrderPrepend);
  Status Scale(float AScaleX, float AScaleY, MatrixOrder AOrder = MatrixOrderPrepend);
  // Angles are in degrees and turn clockwise while the y axis points down, as it does on screen.
  Status Rotate(float AAngle, MatrixOrder AOrder = MatrixOrderPrepend);
  Status RotateAt(float AAngle, const TGPPointF& ACenter, MatrixOrder AOrder = MatrixOrderPrepend);
  Status Shear(float AShearX, float AShearY, MatrixOrder AOrder = MatrixOrderPrepend);
  // A matrix that flattens the plane, such as one scaled by (0, 1), has no inverse; ask
  // IsInvertible first.
  Status Invert();
  // The results overwrite the caller's points, so keep a copy if the originals are still needed.
  // ACount must not exceed the array; the default of 1 suits the address of a single point.
  Status TransformPoints(TGPPointF* APoints, int ACount = 1);
  Status TransformPoints(TGPPoint* APoints, int ACount = 1);
  // Vectors are directions, so the offsets dx and dy do not apply: the elements (2, 0, 0, 3, 1, 4)
  // take (10, 5) to (20, 15) here, not to (21, 19).
  Status TransformVectors(TGPPointF* APoints, int ACount = 1);
  Status TransformVectors(TGPPoint* APoints, int ACount = 1);
  bool IsInvertible();
  bool IsIdentity();
  // Not const because reading clears the stored failure. Keep the answer in a variable if it is
  // needed twice; the same holds for GetLastStatus in the other wrappers.
  Status GetLastStatus() { return TakeStatus(lastResult); }
  // The handle is only lent: the wrapper still owns it, so don't free it or keep it beyond the
  // wrapper's life.
  GpMatrix* Native() const { return nativeMatrix; }

protected:
  // Takes over a handle that already exists, together with the status of the call that produced
  // it.
  TGPMatrix(GpMatrix* ANative, Status AStatus) : nativeMatrix(ANative), lastResult(AStatus) {}
  // Only stores the pointer. A handle already held is not released here and would leak if it were
  // overwritten.
  void SetNativeMatrix(GpMatrix* ANative) { nativeMatrix = ANative; }
  Status SetStatus(Status AStatus) { return Record(lastResult, AStatus); }

private:
  GpMatrix* nativeMatrix = nullptr;
  Status lastResult = Ok;
};

class TGPStringFormat : public TGdiplusBase {
  KX_CLASS(TGPStringFormat, TGdiplusBase)
  explicit TGPStringFormat(int AFormatFlags = 0, LANGID ALanguage = 0);
  explicit TGPStringFormat(const TGPStringFormat* AFormat);
  ~TGPStringFormat() override;

  // Places text along the reading direction: near is the left edge for left-to-right text and the
  // right edge for right-to-left text.
  Status SetAlignment(StringAlignment AAlign);
  StringAlignment GetAlignment();
  // Places the lines across the reading direction, which for horizontal text means top, middle or
  // bottom of the layout rectangle. Centring text both ways needs this and SetAlignment.
  Status SetLineAlignment(StringAlignment AAlign);
  StringAlignment GetLineAlignment();
  Status SetFormatFlags(int AFlags);
  int GetFormatFlags();
  Status SetTrimming(StringTrimming ATrimming);
  StringTrimming GetTrimming();
  // Decides what an ampersand in the text does: it can be drawn as it is, underline the next
  // character, or be dropped without an underline.
  Status SetHotkeyPrefix(HotkeyPrefix APrefix);
  HotkeyPrefix GetHotkeyPrefix();
  Status GetLastStatus() { return TakeStatus(lastError); }
  GpStringFormat* Native() const { return nativeFormat; }

protected:
  TGPStringFormat(GpStringFormat* ANative, Status AStatus) : nativeFormat(ANative), lastError(AStatus) {}
  Status SetStatus(Status AStatus) { return Record(lastError, AStatus); }

private:
  GpStringFormat* nativeFormat = nullptr;
  Status lastError = Ok;
};

// The brushes below take pointers to these classes before their definitions appear.
class TGPImage;
class TGPImageAttributes;
class TGPGraphicsPath;

// The common type of the brushes: fill calls and pens accept a TGPBrush pointer, so any kind can
// be passed. The handle is private, and derived classes set it through the protected constructor
// or SetNativeBrush.
class TGPBrush : public TGdiplusBase {
  KX_CLASS(TGPBrush, TGdiplusBase)
  // A bare brush has no native brush: its status is NotImplemented.
  TGPBrush();
  ~TGPBrush() override;
  Status GetLastStatus() { return TakeStatus(lastResult); }
  GpBrush* Native() const { return nativeBrush; }

protected:
  // Lets TGPPen reach the protected constructor that wraps an existing native brush.
  friend class TGPPen;
  TGPBrush(GpBrush* ANative, Status AStatus) : nativeBrush(ANative), lastResult(AStatus) {}
  // Stores without releasing, so it is meant for a brush that holds no handle yet.
  void SetNativeBrush(GpBrush* ANative) { nativeBrush = ANative; }
  Status SetStatus(Status AStatus) { return Record(lastResult, AStatus); }

private:
  GpBrush* nativeBrush = nullptr;
  Status lastResult = Ok;
};

class TGPSolidBrush : public TGPBrush {
  KX_CLASS(TGPSolidBrush, TGPBrush)
  explicit TGPSolidBrush(ARGB AColor);

protected:
  // Friendship is not inherited, so a brush kind has to name TGPPen again before the pen can use
  // its handle constructor.
  friend class TGPPen;
  TGPSolidBrush(GpBrush* ANative, Status AStatus) : TGPBrush(ANative, AStatus) {}
};

// Both colours are painted: the background fills the gaps between the lines. Its default is opaque
// black, so pass a colour with alpha 0 to let what lies beneath show through.
class TGPHatchBrush : public TGPBrush {
  KX_CLASS(TGPHatchBrush, TGPBrush)
  TGPHatchBrush(HatchStyle AStyle, ARGB AForeColor, ARGB ABackColor = MakeARGB(255, 0, 0, 0));
  HatchStyle GetHatchStyle();
  ARGB GetForegroundColor();
  ARGB GetBackgroundColor();

protected:
  friend class TGPPen;
  TGPHatchBrush(GpBrush* ANative, Status AStatus) : TGPBrush(ANative, AStatus) {}
};

class TGPTextureBrush : public TGPBrush {
  KX_CLASS(TGPTextureBrush, TGPBrush)
  explicit TGPTextureBrush(TGPImage* AImage, WrapMode AWrapMode = WrapModeTile);
  // ARect selects the part of the image that serves as the repeated tile, not the area to be
  // filled.
  TGPTextureBrush(TGPImage* AImage, WrapMode AWrapMode, const TGPRectF& ARect);
  TGPTextureBrush(TGPImage* AImage, WrapMode AWrapMode, const TGPRect& ARect);
  TGPTextureBrush(TGPImage* AImage, const TGPRectF& ARect, TGPImageAttributes* AAttributes);
  TGPTextureBrush(TGPImage* AImage, const TGPRect& ARect, TGPImageAttributes* AAttributes);

  // This moves, scales or turns the pattern inside the brush; the shape being filled stays where
  // it is.
  Status SetTransform(const TGPMatrix* AMatrix);
  Status GetTransform(TGPMatrix* AMatrix);
  Status ResetTransform();
  Status MultiplyTransform(const TGPMatrix* AMatrix, MatrixOrder AOrder = MatrixOrderPrepend);
  Status TranslateTransform(float ADx, float ADy, MatrixOrder AOrder = MatrixOrderPrepend);
  Status ScaleTransform(float ASx, float ASy, MatrixOrder AOrder = MatrixOrderPrepend);
  Status RotateTransform(float AAngle, MatrixOrder AOrder = MatrixOrderPrepend);
  Status SetWrapMode(WrapMode AWrapMode);
  WrapMode GetWrapMode();
  // A new wrapper of the brush's own image (the caller frees it), or null.
  TGPImage* GetImage();

protected:
  friend class TGPPen;
  TGPTextureBrush(GpBrush* ANative, Status AStatus) : TGPBrush(ANative, AStatus) {}
};

class TGPLinearGradientBrush : public TGPBrush {
  KX_CLASS(TGPLinearGradientBrush, TGPBrush)
  TGPLinearGradientBrush(const TGPPointF& APoint1, const TGPPointF& APoint2, ARGB AColor1, ARGB AColor2);
  TGPLinearGradientBrush(const TGPPoint& APoint1, const TGPPoint& APoint2, ARGB AColor1, ARGB AColor2);
  // The mode picks one of four fixed directions across the rectangle; the overloads that take a
  // float accept any angle.
  TGPLinearGradientBrush(const TGPRectF& ARect, ARGB AColor1, ARGB AColor2, LinearGradientMode AMode);
  TGPLinearGradientBrush(const TGPRect& ARect, ARGB AColor1, ARGB AColor2, LinearGradientMode AMode);
  // AAngle is in degrees. A LinearGradientMode argument selects the overloads above and a plain
  // number selects these, so the type passed decides the meaning.
  TGPLinearGradientBrush(const TGPRectF& ARect, ARGB AColor1, ARGB AColor2, float AAngle,
                         bool AIsAngleScalable = false);
  TGPLinearGradientBrush(const TGPRect& ARect, ARGB AColor1, ARGB AColor2, float AAngle,
                         bool AIsAngleScalable = false);
  Status SetGammaCorrection(bool AUseGammaCorrection);
  // Both arrays hold ACount entries. Positions rise from exactly 0 to exactly 1, so three evenly
  // spaced colours need 0, 0.5 and 1.
  Status SetInterpolationColors(const ARGB* AColors, const float* APositions, int ACount);

protected:
  friend class TGPPen;
  TGPLinearGradientBrush(GpBrush* ANative, Status AStatus) : TGPBrush(ANative, AStatus) {}
};

// Shades from the outline of a path towards a centre point. It has no constructor taking a native
// handle, unlike the other brush kinds, so an existing handle cannot be wrapped as this type.
class TGPPathGradientBrush : public TGPBrush {
  KX_CLASS(TGPPathGradientBrush, TGPBrush)
  explicit TGPPathGradientBrush(TGPGraphicsPath* APath);
  // Position 0 is the outline and 1 the centre point, so colours listed from the middle outwards
  // have to be reversed first.
  Status SetInterpolationColors(const ARGB* AColors, const float* APositions, int ACount);
  Status SetGammaCorrection(bool AUseGammaCorrection);
  Status SetWrapMode(WrapMode AWrapMode);
  Status GetCenterColor(ARGB& AColor);
  Status SetCenterColor(ARGB AColor);
  int GetPointCount();
  // ACount: how many the caller's array holds; answers how many were filled.
  Status GetSurroundColors(ARGB* AColors, int& ACount);
  // Accepted only when the brush has at least one point and at least as many points as colours.
  Status SetSurroundColors(const ARGB* AColors, int& ACount);
  Status GetCenterPoint(TGPPointF& APoint);
  Status GetCenterPoint(TGPPoint& APoint);
  Status SetCenterPoint(const TGPPointF& APoint);
  Status SetCenterPoint(const TGPPoint& APoint);
};

class TGPPen : public TGdiplusBase {
  KX_CLASS(TGPPen, TGdiplusBase)
  explicit TGPPen(ARGB AColor, float AWidth = 1);
  explicit TGPPen(const TGPBrush* ABrush, float AWidth = 1);
  ~TGPPen() override;

  // A new wrapper of the pen's brush by the pen's kind (the caller frees it), or null.
  TGPBrush* GetBrush();
  DashStyle GetDashStyle();
  PenType GetPenType();
  Status SetBrush(const TGPBrush* ABrush);
  Status SetDashStyle(DashStyle AStyle);
  // Affects the end of a line only; the start keeps its own cap.
  Status SetEndCap(LineCap ACap);
  Status GetLastStatus() { return TakeStatus(lastResult); }
  GpPen* Native() const { return nativePen; }

protected:
  Status SetStatus(Status AStatus) { return Record(lastResult, AStatus); }

private:
  GpPen* nativePen = nullptr;
  Status lastResult = Ok;
};

class TGPFontCollection : public TGdiplusBase {
  KX_CLASS(TGPFontCollection, TGdiplusBase)
  TGPFontCollection() = default;
  GpFontCollection* Native() const { return nativeFontCollection; }
  Status GetLastStatus() { return TakeStatus(lastResult); }

private:
  GpFontCollection* nativeFontCollection = nullptr;
  Status lastResult = Ok;
};

class TGPFontFamily : public TGdiplusBase {
  KX_CLASS(TGPFontFamily, TGdiplusBase)
  TGPFontFamily() = default;
  explicit TGPFontFamily(const String& AName, TGPFontCollection* ACollection = nullptr);
  ~TGPFontFamily() override;
  // Made on first request and kept for the life of the process (never free them).
  static TGPFontFamily* GenericSansSerif();
  static TGPFontFamily* GenericSerif();
  static TGPFontFamily* GenericMonospace();
  // Tests the handle and not the status, so the answer stays right after GetLastStatus has cleared
  // the failure.
  bool IsAvailable() const { return nativeFamily != nullptr; }
  Status GetLastStatus() { return TakeStatus(lastResult); }
  GpFontFamily* Native() const { return nativeFamily; }

protected:
  TGPFontFamily(GpFontFamily* ANative, Status AStatus) : nativeFamily(ANative), lastResult(AStatus) {}

private:
  // Shared by the three generic families, which differ only in the native getter passed in. The
  // getter hands back a handle and a status, the pair the protected constructor takes.
  static TGPFontFamily* MakeGeneric(Status (*AGet)(GpFontFamily**));
  GpFontFamily* nativeFamily = nullptr;
  Status lastResult = Ok;
};

// The size is in points unless AUnit says otherwise: 12 points are 12 * 96 / 72 = 16 pixels at 96
// dots per inch.
class TGPFont : public TGdiplusBase {
  KX_CLASS(TGPFont, TGdiplusBase)
  TGPFont(const TGPFontFamily* AFamily, float AEmSize, int AStyle = FontStyleRegular, Unit AUnit = UnitPoint);
  // A family the library does not know gives the generic sans-serif family.
  TGPFont(const String& AFamilyName, float AEmSize, int AStyle = FontStyleRegular, Unit AUnit = UnitPoint,
          TGPFontCollection* ACollection = nullptr);
  ~TGPFont() override;
  Status GetLastStatus() { return TakeStatus(lastResult); }
  GpFont* Native() const { return nativeFont; }

private:
  GpFont* nativeFont = nullptr;
  Status lastResult = Ok;
};

// An area that can be built up from rectangles and paths and then used as a clip by TGPGraphics.
// Exclude and Union change this region, not their argument.
class TGPRegion : public TGdiplusBase {
  KX_CLASS(TGPRegion, TGdiplusBase)
  explicit TGPRegion(const TGPRectF& ARect);
  explicit TGPRegion(TGPGraphicsPath* APath);
  ~TGPRegion() override;
  Status Exclude(TGPGraphicsPath* APath);
  Status Union(TGPRegion* ARegion);
  Status GetLastStatus() { return TakeStatus(lastResult); }
  GpRegion* Native() const { return nativeRegion; }

private:
  GpRegion* nativeRegion = nullptr;
  Status lastResult = Ok;
};

// Collects figures to be drawn, filled or used as a clip. In the default fill mode an area
// enclosed twice counts as outside, so a small rectangle inside a large one becomes a hole;
// FillModeWinding can fill it.
class TGPGraphicsPath : public TGdiplusBase {
  KX_CLASS(TGPGraphicsPath, TGdiplusBase)
  explicit TGPGraphicsPath(FillMode AFillMode = FillModeAlternate);
  // The two arrays run in parallel: ATypes[i] tells whether APoints[i] starts a figure, ends a
  // line or belongs to a curve. Both need ACount entries.
  TGPGraphicsPath(const TGPPointF* APoints, const BYTE* ATypes, int ACount,
                  FillMode AFillMode = FillModeAlternate);
  ~TGPGraphicsPath() override;

  // Call this first to size the arrays for GetPathPoints and GetPathTypes.
  int GetPointCount();
  Status GetPathPoints(TGPPointF* APoints, int ACount);
  Status GetPathTypes(BYTE* ATypes, int ACount);
  // A matrix gives the bounds of the path as transformed by it, and a pen widens them to leave
  // room for the stroke. With both left null the bounds are those of the bare path.
  Status GetBounds(TGPRectF& ABounds, const TGPMatrix* AMatrix = nullptr, const TGPPen* APen = nullptr);
  Status Reset();
  // Joins the last point to the first of the current figure; the next segment then starts a new
  // figure.
  Status CloseFigure();
  // While a figure is open, a new segment is linked to its last point by a straight line. Separate
  // strokes need the figure ended in between.
  Status AddLine(float X1, float Y1, float X2, float Y2);
  Status AddLine(const TGPPointF& APoint1, const TGPPointF& APoint2) {
    return AddLine(APoint1.X, APoint1.Y, APoint2.X, APoint2.Y);
  }
  Status AddLines(const TGPPointF* APoints, int ACount);
  Status AddRectangle(const TGPRectF& ARect);
  Status AddRectangle(const TGPRect& ARect);
  // The rectangle bounds the whole ellipse, not the arc. Angles are degrees, clockwise from the
  // positive x axis: (0, 0, 100, 100) with start 0 and sweep 90 runs from (100, 50) to (50, 100).
  Status AddArc(float X, float Y, float AWidth, float AHeight, float AStartAngle, float ASweepAngle);
  Status AddArc(const TGPRectF& ARect, float AStartAngle, float ASweepAngle) {
    return AddArc(ARect.X, ARect.Y, ARect.Width, ARect.Height, AStartAngle, ASweepAngle);
  }
  Status AddEllipse(float X, float Y, float AWidth, float AHeight);
  Status AddEllipse(const TGPRectF& ARect) { return AddEllipse(ARect.X, ARect.Y, ARect.Width, ARect.Height); }
  // Takes the same angles as AddArc, but adds the two radii as well and so forms a closed wedge.
  Status AddPie(float X, float Y, float AWidth, float AHeight, float AStartAngle, float ASweepAngle);
  Status AddPie(const TGPRectF& ARect, float AStartAngle, float ASweepAngle) {
    return AddPie(ARect.X, ARect.Y, ARect.Width, ARect.Height, AStartAngle, ASweepAngle);
  }
  Status AddPolygon(const TGPPointF* APoints, int ACount);
  Status AddCurve(const TGPPointF* APoints, int ACount);
  // A tension of 0 gives straight lines between the points; larger values bend the curve more.
  Status AddCurve(const TGPPointF* APoints, int ACount, float ATension);
  // Draws ASegments pieces starting at APoints[AOffset], while the other points still shape the
  // bend. AOffset + ASegments must stay below ACount: with 5 points, offset 1 and 2 segments, the
  // curve runs from point 1 to point 3.
  Status AddCurve(const TGPPointF* APoints, int ACount, int AOffset, int ASegments, float ATension);
  // The curve starts at P1 and ends at P4; P2 and P3 only pull it and are generally not touched.
  Status AddBezier(const TGPPointF& P1, const TGPPointF& P2, const TGPPointF& P3, const TGPPointF& P4);
  Status AddBezier(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4);
  // AEmSize is in the path's own units, not points. To match a 12-point font at 96 dots per inch,
  // pass 16.
  Status AddString(const String& AText, const TGPFontFamily* AFamily, int AStyle, float AEmSize,
                   const TGPRectF& ALayoutRect, const TGPStringFormat* AFormat);
  Status AddString(const String& AText, const TGPFontFamily* AFamily, int AStyle, float AEmSize,
                   const TGPPointF& AOrigin, const TGPStringFormat* AFormat);
  Status GetLastStatus() { return TakeStatus(lastResult); }
  GpPath* Native() const { return nativePath; }

private:
  GpPath* nativePath = nullptr;
  Status lastResult = Ok;
};

class TGPImage : public TGdiplusBase {
  KX_CLASS(TGPImage, TGdiplusBase)
  explicit TGPImage(const String& AFileName, bool AUseEmbeddedColorManagement = false);
  explicit TGPImage(IStream* AStream, bool AUseEmbeddedColorManagement = false);
  ~TGPImage() override;

  TGPImageFormat GetFormat();
  UINT GetWidth();
  UINT GetHeight();
  PixelFormat GetPixelFormat();
  // The second-lowest byte of a pixel format holds its bits per pixel: PixelFormat32bppARGB is
  // 0x26200A, shifting gives 0x2620 and the mask leaves 0x20, which is 32.
  int GetPixelDepth() { return (GetPixelFormat() >> 8) & 0xFF; }
  // Tells what the format can store, not what the pixels contain: a fully opaque 32-bit ARGB image
  // also answers true.
  bool HasAlphaChannel() { return (GetPixelFormat() & PixelFormatAlpha) != 0; }
  bool HasPalette() { return (GetPixelFormat() & PixelFormatIndexed) != 0; }
  // A new image (the caller frees it).
  TGPImage* GetThumbnailImage(UINT AWidth, UINT AHeight);
  // AEncoder decides the file format; the extension in the name does not.
  Status Save(const String& AFileName, const CLSID& AEncoder, const EncoderParameters* AParams = nullptr);
  Status Save(IStream* AStream, const CLSID& AEncoder, const EncoderParameters* AParams = nullptr);
  // Adds a frame to a multi-frame file, so a Save with the matching encoder parameters has to come
  // first.
  Status SaveAdd(const EncoderParameters* AParams);
  // Changes this image itself; a quarter turn swaps its width and height.
  Status RotateFlip(RotateFlipType AType);
  Status GetLastStatus() { return TakeStatus(lastResult); }
  // The status of the load that made the image.
  Status GetLoadStatus() const { return loadStatus; }
  GpImage* Native() const { return nativeImage; }

protected:
  // TGPTextureBrush needs the protected constructor to wrap the image handle that its GetImage
  // answers.
  friend class TGPTextureBrush;
  TGPImage(GpImage* ANative, Status AStatus)
      : nativeImage(ANative), lastResult(AStatus), loadStatus(AStatus) {}
  void SetNativeImage(GpImage* ANative) { nativeImage = ANative; }
  Status SetStatus(Status AStatus) { return Record(lastResult, AStatus); }

private:
  GpImage* nativeImage = nullptr;
  Status lastResult = Ok;
  // Kept apart from lastResult, which is cleared by reading and overwritten by later failures, so
  // a failed load can still be recognised afterwards.
  Status loadStatus = Ok;
};

class TGPBitmap : public TGPImage {
  KX_CLASS(TGPBitmap, TGPImage)
  explicit TGPBitmap(IStream* AStream, bool AUseEmbeddedColorManagement = false);
  TGPBitmap(int AWidth, int AHeight, PixelFormat AFormat = PixelFormat32bppARGB);
  static TGPBitmap* FromStream(IStream* AStream, bool AUseEmbeddedColorManagement = false);
  // ABackground is blended in where the image is transparent. The caller owns the resulting bitmap
  // handle and releases it with DeleteObject.
  Status GetHBITMAP(ARGB ABackground, HBITMAP& ABitmap);
  Status GetPixel(int X, int Y, ARGB& AColor);
  Status SetPixel(int X, int Y, ARGB AColor);
  // The cast is not checked at run time: it relies on the handle of a TGPBitmap having been
  // created as a bitmap. A null handle stays null.
  GpBitmap* NativeBitmap() const { return static_cast<GpBitmap*>(Native()); }
};

// Colour adjustments applied while an image is drawn, leaving its pixels unchanged. Settings are
// kept per ColorAdjustType, so a Clear call must name the same type as the Set call it undoes.
class TGPImageAttributes : public TGdiplusBase {
  KX_CLASS(TGPImageAttributes, TGdiplusBase)
  TGPImageAttributes();
  ~TGPImageAttributes() override;
  TGPImageAttributes* Clone();

  Status SetToIdentity(ColorAdjustType AType = ColorAdjustTypeDefault);
  Status Reset(ColorAdjustType AType = ColorAdjustTypeDefault);
  // The matrix is 5 by 5 and works on red, green, blue, alpha and a constant 1. An identity matrix
  // with 0.5 at row 3, column 3, counted from 0, halves the opacity.
  Status SetColorMatrix(const ColorMatrix& AMatrix, ColorMatrixFlags AFlags = ColorMatrixFlagsDefault,
                        ColorAdjustType AType = ColorAdjustTypeDefault);
  Status ClearColorMatrix(ColorAdjustType AType = ColorAdjustTypeDefault);
  // The grey matrix counts only when AFlags asks for separate treatment of greys; with the default
  // flags AColorMatrix handles greys too.
  Status SetColorMatrices(const ColorMatrix& AColorMatrix, const ColorMatrix& AGrayMatrix,
                          ColorMatrixFlags AFlags = ColorMatrixFlagsDefault,
                          ColorAdjustType AType = ColorAdjustTypeDefault);
  Status ClearColorMatrices(ColorAdjustType AType = ColorAdjustTypeDefault);
  Status SetThreshold(float AThreshold, ColorAdjustType AType = ColorAdjustTypeDefault);
  Status ClearThreshold(ColorAdjustType AType = ColorAdjustTypeDefault);
  Status SetGamma(float AGamma, ColorAdjustType AType = ColorAdjustTypeDefault);
  Status ClearGamma(ColorAdjustType AType = ColorAdjustTypeDefault);
  // Suspends the adjustments for the type without discarding them; ClearNoOp brings them back.
  Status SetNoOp(ColorAdjustType AType = ColorAdjustTypeDefault);
  Status ClearNoOp(ColorAdjustType AType = ColorAdjustTypeDefault);
  // A pixel turns transparent when its red, green and blue each lie between the low and high
  // values, so each low component must not exceed its high one.
  Status SetColorKey(ARGB AColorLow, ARGB AColorHigh, ColorAdjustType AType = ColorAdjustTypeDefault);
  Status ClearColorKey(ColorAdjustType AType = ColorAdjustTypeDefault);
  Status SetOutputChannel(ColorChannelFlags AFlags, ColorAdjustType AType = ColorAdjustTypeDefault);
  Status ClearOutputChannel(ColorAdjustType AType = ColorAdjustTypeDefault);
  Status SetOutputChannelColorProfile(const String& AFileName,
                                      ColorAdjustType AType = ColorAdjustTypeDefault);
  Status ClearOutputChannelColorProfile(ColorAdjustType AType = ColorAdjustTypeDefault);
  // AMapSize counts map entries, not bytes.
  Status SetRemapTable(UINT AMapSize, const ColorMap* AMap, ColorAdjustType AType = ColorAdjustTypeDefault);
  Status ClearRemapTable(ColorAdjustType AType = ColorAdjustTypeDefault);
  Status SetBrushRemapTable(UINT AMapSize, const ColorMap* AMap) {
    return SetRemapTable(AMapSize, AMap, ColorAdjustTypeBrush);
  }
  Status ClearBrushRemapTable() { return ClearRemapTable(ColorAdjustTypeBrush); }
  // AColor shows outside the image only when the wrap mode is WrapModeClamp.
  Status SetWrapMode(WrapMode AWrap, ARGB AColor = MakeARGB(255, 0, 0, 0), bool AClamp = false);
  Status GetAdjustedPalette(ColorPalette* APalette, ColorAdjustType AType);
  Status GetLastStatus() { return TakeStatus(lastResult); }
  GpImageAttributes* Native() const { return nativeImageAttr; }

protected:
  TGPImageAttributes(GpImageAttributes* ANative, Status AStatus)
      : nativeImageAttr(ANative), lastResult(AStatus) {}
  Status SetStatus(Status AStatus) { return Record(lastResult, AStatus); }

private:
  GpImageAttributes* nativeImageAttr = nullptr;
  Status lastResult = Ok;
};

class TGPGraphics : public TGdiplusBase {
  KX_CLASS(TGPGraphics, TGdiplusBase)
  explicit TGPGraphics(HDC ADC);
  explicit TGPGraphics(TGPImage* AImage);
  // The caller frees the result. The image must outlive it, as drawing goes into that image.
  static TGPGraphics* FromImage(TGPImage* AImage) { return new TGPGraphics(AImage); }
  ~TGPGraphics() override;

  // Returns nothing, so a failure can be seen only through GetLastStatus. The default intention
  // starts pending work without waiting for it to finish.
  void Flush(FlushIntention AIntention = FlushIntentionFlush);
  Status Clear(ARGB AColor);
  // Until ReleaseHDC gives the context back, the library refuses other calls on this graphics
  // object as busy. Keep the pair close together.
  HDC GetHDC();
  void ReleaseHDC(HDC ADC);
  Status SetTextRenderingHint(TextRenderingHint AHint);
  TextRenderingHint GetTextRenderingHint();
  Status SetSmoothingMode(SmoothingMode AMode);
  SmoothingMode GetSmoothingMode();
  Status SetCompositingQuality(CompositingQuality AQuality);
  CompositingQuality GetCompositingQuality();
  // Replaces the current transform, whereas MultiplyTransform and the calls after it combine with
  // it, in the order explained at TGPMatrix::Multiply.
  Status SetTransform(const TGPMatrix* AMatrix);
  Status MultiplyTransform(const TGPMatrix* AMatrix, MatrixOrder AOrder = MatrixOrderPrepend);
  Status TranslateTransform(float ADx, float ADy, MatrixOrder AOrder = MatrixOrderPrepend);
  Status RotateTransform(float AAngle, MatrixOrder AOrder = MatrixOrderPrepend);
  Status ScaleTransform(float ASx, float ASy, MatrixOrder AOrder = MatrixOrderPrepend);
  Status ResetTransform();

  Status DrawPath(const TGPPen* APen, TGPGraphicsPath* APath);
  Status FillPath(const TGPBrush* ABrush, TGPGraphicsPath* APath);
  Status FillRectangle(const TGPBrush* ABrush, const TGPRectF& ARect);
  Status FillRectangle(const TGPBrush* ABrush, float X, float Y, float AWidth, float AHeight);
  Status FillRectangle(const TGPBrush* ABrush, const TGPRect& ARect);
  Status FillPolygon(const TGPBrush* ABrush, const TGPPointF* APoints, int ACount,
                     FillMode AFillMode = FillModeAlternate);
  Status FillPolygon(const TGPBrush* ABrush, const TGPPoint* APoints, int ACount,
                     FillMode AFillMode = FillModeAlternate);
  Status DrawEllipse(const TGPPen* APen, const TGPRectF& ARect);
  Status DrawEllipse(const TGPPen* APen, const TGPRect& ARect);
  Status FillEllipse(const TGPBrush* ABrush, const TGPRectF& ARect);
  Status FillEllipse(const TGPBrush* ABrush, const TGPRect& ARect);
  Status DrawBezier(const TGPPen* APen, const TGPPointF& P1, const TGPPointF& P2, const TGPPointF& P3,
                    const TGPPointF& P4);
  // The first curve takes four points and each further one three, since it starts where the last
  // ended. Valid counts are therefore 4, 7, 10 and so on.
  Status DrawBeziers(const TGPPen* APen, const TGPPointF* APoints, int ACount);
  Status DrawArc(const TGPPen* APen, const TGPRectF& ARect, float AStartAngle, float ASweepAngle);
  Status DrawRectangle(const TGPPen* APen, const TGPRectF& ARect);
  Status DrawLine(const TGPPen* APen, float X1, float Y1, float X2, float Y2);
  Status DrawLine(const TGPPen* APen, const TGPPointF& P1, const TGPPointF& P2) {
    return DrawLine(APen, P1.X, P1.Y, P2.X, P2.Y);
  }
  Status DrawImage(TGPImage* AImage, int X, int Y);
  Status DrawImage(TGPImage* AImage, const TGPRectF& ARect);
  // The source rectangle, measured in ASrcUnit, is stretched to fill ADest, so differing
  // proportions distort the picture.
  Status DrawImage(TGPImage* AImage, const TGPRectF& ADest, float ASrcX, float ASrcY, float ASrcWidth,
                   float ASrcHeight, Unit ASrcUnit, const TGPImageAttributes* AAttributes = nullptr);
  Status DrawImageRect(TGPImage* AImage, const TGPRect& ARect);
  Status DrawImageRect(TGPImage* AImage, const TGPRectF& ARect);

  Status MeasureString(const String& AText, const TGPFont* AFont, const TGPRectF& ALayoutRect,
                       TGPRectF& ABoundingBox);
  Status MeasureString(const String& AText, const TGPFont* AFont, const TGPRectF& ALayoutRect,
                       const TGPStringFormat* AFormat, TGPRectF& ABoundingBox);
  // Only an origin is given, so there is no width at which the text could wrap.
  Status MeasureString(const String& AText, const TGPFont* AFont, const TGPPointF& AOrigin,
                       TGPRectF& ABoundingBox);
  Status DrawString(const String& AText, const TGPFont* AFont, const TGPRectF& ALayoutRect,
                    const TGPStringFormat* AFormat, const TGPBrush* ABrush);
  Status DrawString(const String& AText, const TGPFont* AFont, const TGPPointF& AOrigin,
                    const TGPBrush* ABrush);
  Status DrawString(const String& AText, const TGPFont* AFont, const TGPPointF& AOrigin,
                    const TGPStringFormat* AFormat, const TGPBrush* ABrush);

  // The default mode drops the earlier clip; pass CombineModeIntersect to narrow it instead.
  Status SetClip(TGPRegion* ARegion, CombineMode AMode = CombineModeReplace);
  Status SetClip(TGPGraphicsPath* APath, CombineMode AMode = CombineModeReplace);
  // Cuts the area out of the current clip, so repeated calls add up until ResetClip or a replacing
  // SetClip.
  Status ExcludeClip(const TGPRectF& ARect);
  Status ExcludeClip(TGPRegion* ARegion);
  Status ResetClip();
  Status GetLastStatus() { return TakeStatus(lastResult); }
  GpGraphics* Native() const { return nativeGraphics; }

  // A font of the framework's font (its name, point size and style; unknown names give "Arial").
  // The caller frees it.
  TGPFont* MakeFont(TFont* AFont);
  int TextWidth(const String& AText, TFont* AFont);
  int TextHeight(const String& AText, TFont* AFont);
  // The platform's DrawText flags: DT_CALCRECT only measures into AR. Answers the text's height.
  int DrawText(const String& AText, int ALength, TColor ABkColor, UINT AFlags, TFont* AFont, TRect& AR);

private:
  GpGraphics* nativeGraphics = nullptr;
  Status lastResult = Ok;
};

// --- the gradient painter -----------------------------------------------------------------------

class TOrbGDIPPicture;

// The defaults describe a solid fill with no colours chosen, full opacity and no border colour, so
// a caller sets only what differs. The pointers are borrowed: the structure frees nothing, and the
// objects must live until PaintGradient returns.
struct TGradientPaintParams {
  TGPGraphics* Graphics = nullptr;
  TGPGraphicsPath* Path = nullptr;
  bool FillPath = false;
  TGPRectF Rect{};
  TOrbGradientType GradientType = gtSolid;
  // clNone means not chosen. It has to be tested before conversion, because ColorToArgb would turn
  // it into white.
  TColor Color1 = clNone;
  TColor Color2 = clNone;
  BYTE Opacity1 = 255;
  BYTE Opacity2 = 255;
  HatchStyle Hatch = HatchStyleHorizontal;
  int Angle = 0;
  TOrbGDIPPicture* Picture = nullptr;
  TColor BorderColor = clNone;
  int BorderWidth = 1;
  DashStyle Dash = DashStyleSolid;
  bool Mirror = false;
};

// The const covers the parameter block only; the graphics object it points to is still drawn on.
void PaintGradient(const TGradientPaintParams& AParams);
