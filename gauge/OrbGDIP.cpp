/*
 * Wraps the flat C functions of GDI+ in C++ objects for matrices, text formats, brushes, pens,
 * fonts, regions, paths, images and colour adjustment. A constructor asks GDI+ for a native
 * handle, methods hand that handle to Gdip functions, and the destructor of the class or its base
 * releases it. Failures of GDI+ calls are recorded through SetStatus or Record instead of thrown,
 * so callers check the status after a constructor or a plain getter too. GDI+ must be running
 * first: the unit record starts and stops it, and heap allocation through TGdiplusBase starts it
 * on demand.
 */
#include "gauge/OrbGDIP.h"

#include <new>

#include "platform/framework/TypInfo.h"
#include "platform/win/winbase.h"

KX_CLASS_INFO(TGdiplusBase) {}
KX_CLASS_INFO(TGPMatrix) {}
KX_CLASS_INFO(TGPStringFormat) {}
KX_CLASS_INFO(TGPBrush) {}
KX_CLASS_INFO(TGPSolidBrush) {}
KX_CLASS_INFO(TGPHatchBrush) {}
KX_CLASS_INFO(TGPTextureBrush) {}
KX_CLASS_INFO(TGPLinearGradientBrush) {}
KX_CLASS_INFO(TGPPathGradientBrush) {}
KX_CLASS_INFO(TGPPen) {}
KX_CLASS_INFO(TGPFontCollection) {}
KX_CLASS_INFO(TGPFontFamily) {}
KX_CLASS_INFO(TGPFont) {}
KX_CLASS_INFO(TGPRegion) {}
KX_CLASS_INFO(TGPGraphicsPath) {}
KX_CLASS_INFO(TGPImage) {}
KX_CLASS_INFO(TGPBitmap) {}
KX_CLASS_INFO(TGPImageAttributes) {}

// --- start-up ----------------------------------------------------------------------------------

namespace {

// Holds everything one GDI+ session needs between start and stop. A Token of 0 means that no
// session is running, and both functions below test it for that.
struct startup_state {
  // The fields are the GDI+ interface version, no debug callback, the background thread
  // suppressed, and external codecs left enabled. With the thread suppressed, GdiplusStartup fills
  // Output with a hook and an unhook function.
  GdiplusStartupInput Input{1, nullptr, TRUE, FALSE};
  GdiplusStartupOutput Output{nullptr, nullptr};
  ULONG_PTR Token = 0;
  ULONG_PTR HookToken = 0;
};

// A function-local static is built on first use, so the state is ready even if another unit
// allocates a wrapper during its own static initialisation, before this file's globals exist.
startup_state& startup() {
  static startup_state state;
  return state;
}

// Does nothing when a session is already running, so the unit start and the on-demand start in
// operator new can both call it in either order and still leave one token to shut down.
void start_library() {
  startup_state& s = startup();
  if (s.Token) return;
  // Clears pointers left from an earlier session, so a stale hook function cannot be called after
  // a restart.
  s.Output = {nullptr, nullptr};
  if (GdiplusStartup(&s.Token, &s.Input, &s.Output) != Ok) {
    // Keeps the "not running" mark after a failure, which lets a later call try again.
    s.Token = 0;
    return;
  }
  // The hook is installed only where the major version is 5 or lower, for example 5.1, and only if
  // GDI+ supplied the function. The token it writes is needed again for the unhook.
  if (!OSMajorVersionAbove5() && s.Output.NotificationHook) s.Output.NotificationHook(&s.HookToken);
}

// Ends the session and may be called when none is running. Wrappers must be destroyed before this
// point, because their destructors and operator delete still call GDI+.
void stop_library() {
  startup_state& s = startup();
  if (!s.Token) return;
  // Mirrors the version test made at the start. The unhook has to come before GdiplusShutdown, as
  // the function and its token belong to the session about to end.
  if (!OSMajorVersionAbove5() && s.Output.NotificationUnhook) s.Output.NotificationUnhook(s.HookToken);
  GdiplusShutdown(s.Token);
  // Marks the session as ended, so a second stop returns early and a later start opens a new
  // session.
  s.Token = 0;
  s.HookToken = 0;
}

} // namespace

// Publishes the start and stop functions, which are otherwise private to this file because they
// sit in an unnamed namespace.
const TqxUnit OrbGDIPUnit = {u"OrbGDIP", &start_library, &stop_library};

// Version 5.1 gives false and 6.0 gives true. If the query itself fails the result is also false,
// so the caller then takes the path for older systems.
bool OSMajorVersionAbove5() {
  OSVERSIONINFOW info{};
  // GetVersionExW reads this size to learn which structure it was given and fails if it is not
  // set.
  info.dwOSVersionInfoSize = sizeof(info);
  return GetVersionExW(&info) && info.dwMajorVersion > 5;
}

// Takes the memory of heap-allocated wrappers from the GDI+ allocator. Objects on the stack or
// inside other objects do not pass through here, so for them the library must already be running.
void* TGdiplusBase::operator new(std::size_t ASize) {
  void* memory = GdipAlloc(ASize);
  if (!memory) {
    // Not started yet: start it once (a second start-up would leave a token nobody shuts down).
    start_library();
    // The second attempt succeeds if the missing start was the cause. If the session was already
    // running, start_library changed nothing, and another null means that memory really is short
    // or the start failed, which ends in bad_alloc.
    memory = GdipAlloc(ASize);
  }
  if (!memory) throw std::bad_alloc();
  return memory;
}

// Must stay paired with GdipAlloc above; memory from one allocator cannot be returned to another.
void TGdiplusBase::operator delete(void* APtr) { GdipFree(APtr); }

// Windows keeps red in the lowest byte of a COLORREF, so the channels are picked out one at a
// time. For example 0x00FF8040 yields red 0x40, green 0x80 and blue 0xFF, which go to ComposeArgb
// after the alpha value.
ARGB ColorToArgb(BYTE AAlpha, TColor AColor) {
  COLORREF rgb = ColorToRGB(AColor);
  return ComposeArgb(AAlpha, BYTE(rgb & 0xFF), BYTE((rgb >> 8) & 0xFF), BYTE((rgb >> 16) & 0xFF));
}

// --- matrix ------------------------------------------------------------------------------------

TGPMatrix::TGPMatrix() { SetStatus(GdipCreateMatrix(&nativeMatrix)); }

// The six values are the first two columns of a 3x3 matrix, row by row; the last row, dx and dy,
// is the translation.
TGPMatrix::TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy) {
  SetStatus(GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix));
}

// Builds the transform that maps ARect onto a parallelogram. ADestPoints must point to three
// points, the images of the upper-left, upper-right and lower-left corners; the fourth corner
// follows from them.
TGPMatrix::TGPMatrix(const TGPRectF& ARect, const TGPPointF* ADestPoints) {
  SetStatus(GdipCreateMatrix3(&ARect, ADestPoints, &nativeMatrix));
}

TGPMatrix::TGPMatrix(const TGPRect& ARect, const TGPPoint* ADestPoints) {
  SetStatus(GdipCreateMatrix3I(&ARect, ADestPoints, &nativeMatrix));
}

// The handle is null if creation failed, and then there is nothing to delete.
TGPMatrix::~TGPMatrix() {
  if (nativeMatrix) GdipDeleteMatrix(nativeMatrix);
}

// Returns a new wrapper around a native copy, which the caller must delete, or null if the copy
// fails. In that case the reason is in the status of this object, not of the clone.
TGPMatrix* TGPMatrix::Clone() {
  GpMatrix* clone = nullptr;
  if (SetStatus(GdipCloneMatrix(nativeMatrix, &clone)) != Ok) return nullptr;
  return new TGPMatrix(clone, lastResult);
}

// AElements must have room for six floats, written in the order m11, m12, m21, m22, dx, dy.
Status TGPMatrix::GetElements(float* AElements) {
  return SetStatus(GdipGetMatrixElements(nativeMatrix, AElements));
}

Status TGPMatrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy) {
  return SetStatus(GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
}

// Reads the whole matrix and picks element 4, the dx value. A failed read also returns 0, so only
// the status tells it from a true offset of 0.
float TGPMatrix::OffsetX() {
  float elements[6];
  return GetElements(elements) == Ok ? elements[4] : 0;
}

float TGPMatrix::OffsetY() {
  float elements[6];
  return GetElements(elements) == Ok ? elements[5] : 0;
}

// A null AMatrix is passed on as a null handle, which leaves the verdict to GDI+ and its status.
// The order matters because matrix multiplication is not commutative: prepend applies AMatrix
// before the existing transform, append after it.
Status TGPMatrix::Multiply(TGPMatrix* AMatrix, MatrixOrder AOrder) {
  return SetStatus(GdipMultiplyMatrix(nativeMatrix, AMatrix ? AMatrix->nativeMatrix : nullptr, AOrder));
}

Status TGPMatrix::Translate(float AOffsetX, float AOffsetY, MatrixOrder AOrder) {
  return SetStatus(GdipTranslateMatrix(nativeMatrix, AOffsetX, AOffsetY, AOrder));
}

Status TGPMatrix::Scale(float AScaleX, float AScaleY, MatrixOrder AOrder) {
  return SetStatus(GdipScaleMatrix(nativeMatrix, AScaleX, AScaleY, AOrder));
}

// The angle is in degrees, and the turn is about the origin; use RotateAt for another centre.
Status TGPMatrix::Rotate(float AAngle, MatrixOrder AOrder) {
  return SetStatus(GdipRotateMatrix(nativeMatrix, AAngle, AOrder));
}

// Prepended operations apply in reverse order of the calls, appended ones in call order.
Status TGPMatrix::RotateAt(float AAngle, const TGPPointF& ACenter, MatrixOrder AOrder) {
  // The net effect must be: move the centre to the origin, rotate, move back. With centre (10, 0),
  // 90 degrees and prepend on an identity matrix, the calls are translate +10, rotate, translate
  // -10. The last one acts first, so point (11, 0) goes to (1, 0), then (0, 1), then (10, 1). With
  // append the signs flip and the same point ends at the same place.
  float sign = AOrder == MatrixOrderPrepend ? 1.0f : -1.0f;
  Status status = GdipTranslateMatrix(nativeMatrix, sign * ACenter.X, sign * ACenter.Y, AOrder);
  // An error ends the sequence at once, so the matrix keeps whatever steps were already applied.
  if (status != Ok) return SetStatus(status);
  status = GdipRotateMatrix(nativeMatrix, AAngle, AOrder);
  if (status != Ok) return SetStatus(status);
  return SetStatus(GdipTranslateMatrix(nativeMatrix, -sign * ACenter.X, -sign * ACenter.Y, AOrder));
}

Status TGPMatrix::Shear(float AShearX, float AShearY, MatrixOrder AOrder) {
  return SetStatus(GdipShearMatrix(nativeMatrix, AShearX, AShearY, AOrder));
}

Status TGPMatrix::Invert() { return SetStatus(GdipInvertMatrix(nativeMatrix)); }

// Overwrites the caller's array in place; ACount is the number of points, not of floats.
Status TGPMatrix::TransformPoints(TGPPointF* APoints, int ACount) {
  return SetStatus(GdipTransformMatrixPoints(nativeMatrix, APoints, ACount));
}

// The integer form has to round each result to whole coordinates, so repeated use gathers error
// that the float form avoids.
Status TGPMatrix::TransformPoints(TGPPoint* APoints, int ACount) {
  return SetStatus(GdipTransformMatrixPointsI(nativeMatrix, APoints, ACount));
}

// Treats the values as directions and ignores the translation part. Under a pure translation by
// (5, 0), the vector (1, 0) stays as it is, while TransformPoints would turn it into (6, 0).
Status TGPMatrix::TransformVectors(TGPPointF* APoints, int ACount) {
  return SetStatus(GdipVectorTransformMatrixPoints(nativeMatrix, APoints, ACount));
}

Status TGPMatrix::TransformVectors(TGPPoint* APoints, int ACount) {
  return SetStatus(GdipVectorTransformMatrixPointsI(nativeMatrix, APoints, ACount));
}

// Result starts as FALSE, so a failed call also reads as "not invertible". Check this before
// Invert, since a matrix with determinant 0 has no inverse.
bool TGPMatrix::IsInvertible() {
  BOOL result = FALSE;
  SetStatus(GdipIsMatrixInvertible(nativeMatrix, &result));
  return result != FALSE;
}

// False can mean either a different matrix or a failed call; the status separates the two.
bool TGPMatrix::IsIdentity() {
  BOOL result = FALSE;
  SetStatus(GdipIsMatrixIdentity(nativeMatrix, &result));
  return result != FALSE;
}

// --- string format -----------------------------------------------------------------------------

TGPStringFormat::TGPStringFormat(int AFormatFlags, LANGID ALanguage) {
  SetStatus(GdipCreateStringFormat(AFormatFlags, ALanguage, &nativeFormat));
}

// Makes an independent native copy, so later changes to either format do not affect the other. A
// null AFormat reaches GDI+ as a null handle.
TGPStringFormat::TGPStringFormat(const TGPStringFormat* AFormat) {
  SetStatus(GdipCloneStringFormat(AFormat ? AFormat->nativeFormat : nullptr, &nativeFormat));
}

TGPStringFormat::~TGPStringFormat() {
  if (nativeFormat) GdipDeleteStringFormat(nativeFormat);
}

Status TGPStringFormat::SetAlignment(StringAlignment AAlign) {
  return SetStatus(GdipSetStringFormatAlign(nativeFormat, AAlign));
}

// The local is preset because GDI+ may leave it untouched on failure; the caller then sees Near, a
// valid looking value. The other getters of this class use the same pattern with their own
// defaults.
StringAlignment TGPStringFormat::GetAlignment() {
  StringAlignment align = StringAlignmentNear;
  SetStatus(GdipGetStringFormatAlign(nativeFormat, &align));
  return align;
}

// Places the text across the line direction, which for horizontal text means vertically, whereas
// SetAlignment works along the line.
Status TGPStringFormat::SetLineAlignment(StringAlignment AAlign) {
  return SetStatus(GdipSetStringFormatLineAlign(nativeFormat, AAlign));
}

StringAlignment TGPStringFormat::GetLineAlignment() {
  StringAlignment align = StringAlignmentNear;
  SetStatus(GdipGetStringFormatLineAlign(nativeFormat, &align));
  return align;
}

// Replaces the whole set of flags. To add one, combine it with the value from GetFormatFlags
// first.
Status TGPStringFormat::SetFormatFlags(int AFlags) {
  return SetStatus(GdipSetStringFormatFlags(nativeFormat, AFlags));
}

int TGPStringFormat::GetFormatFlags() {
  int flags = 0;
  SetStatus(GdipGetStringFormatFlags(nativeFormat, &flags));
  return flags;
}

Status TGPStringFormat::SetTrimming(StringTrimming ATrimming) {
  return SetStatus(GdipSetStringFormatTrimming(nativeFormat, ATrimming));
}

StringTrimming TGPStringFormat::GetTrimming() {
  StringTrimming trimming = StringTrimmingNone;
  SetStatus(GdipGetStringFormatTrimming(nativeFormat, &trimming));
  return trimming;
}

Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix APrefix) {
  return SetStatus(GdipSetStringFormatHotkeyPrefix(nativeFormat, APrefix));
}

HotkeyPrefix TGPStringFormat::GetHotkeyPrefix() {
  // The flat function writes through a pointer to int, not to the enum, so the value is read into
  // an int and cast afterwards.
  int prefix = HotkeyPrefixNone;
  SetStatus(GdipGetStringFormatHotkeyPrefix(nativeFormat, &prefix));
  return static_cast<HotkeyPrefix>(prefix);
}

// --- brushes -----------------------------------------------------------------------------------

TGPBrush::TGPBrush() { SetStatus(NotImplemented); }

// GdipDeleteBrush accepts a native brush of whatever kind, so the handle set by a derived
// constructor is released here.
TGPBrush::~TGPBrush() {
  if (nativeBrush) GdipDeleteBrush(nativeBrush);
}

// The base is entered with a null handle and Ok, which bypasses the default constructor and its
// NotImplemented status. The typed local receives the handle and starts as null, so a failed
// creation stores null and the destructor skips it. The other brush constructors follow the same
// steps.
TGPSolidBrush::TGPSolidBrush(ARGB AColor) : TGPBrush(nullptr, Ok) {
  GpSolidFill* brush = nullptr;
  SetStatus(GdipCreateSolidFill(AColor, &brush));
  SetNativeBrush(brush);
}

TGPHatchBrush::TGPHatchBrush(HatchStyle AStyle, ARGB AForeColor, ARGB ABackColor) : TGPBrush(nullptr, Ok) {
  GpHatch* brush = nullptr;
  SetStatus(GdipCreateHatchBrush(AStyle, AForeColor, ABackColor, &brush));
  SetNativeBrush(brush);
}

// The cast is unchecked. It is valid because the constructor stored a GpHatch handle, and the same
// holds for the two colour getters below.
HatchStyle TGPHatchBrush::GetHatchStyle() {
  HatchStyle style = HatchStyleHorizontal;
  SetStatus(GdipGetHatchStyle(static_cast<GpHatch*>(Native()), &style));
  return style;
}

// Returns 0, a fully transparent colour, if the call fails.
ARGB TGPHatchBrush::GetForegroundColor() {
  ARGB color = 0;
  SetStatus(GdipGetHatchForegroundColor(static_cast<GpHatch*>(Native()), &color));
  return color;
}

ARGB TGPHatchBrush::GetBackgroundColor() {
  ARGB color = 0;
  SetStatus(GdipGetHatchBackgroundColor(static_cast<GpHatch*>(Native()), &color));
  return color;
}

namespace {

// Turns a missing image into a null handle, so the constructors below need no test of their own.
// In contrast, texture_of dereferences its argument and must be given a real brush that holds a
// texture handle.
GpImage* native_of(TGPImage* AImage) { return AImage ? AImage->Native() : nullptr; }
GpTexture* texture_of(const TGPBrush* ABrush) { return static_cast<GpTexture*>(ABrush->Native()); }

} // namespace

// Uses the full image as the tile; AWrapMode decides how the tile repeats or is mirrored beyond
// its edges.
TGPTextureBrush::TGPTextureBrush(TGPImage* AImage, WrapMode AWrapMode) : TGPBrush(nullptr, Ok) {
  GpTexture* brush = nullptr;
  SetStatus(GdipCreateTexture(native_of(AImage), AWrapMode, &brush));
  SetNativeBrush(brush);
}

// ARect selects the part of the image that becomes the tile, so it must lie within the image.
TGPTextureBrush::TGPTextureBrush(TGPImage* AImage, WrapMode AWrapMode, const TGPRectF& ARect)
    : TGPBrush(nullptr, Ok) {
  GpTexture* brush = nullptr;
  SetStatus(
      GdipCreateTexture2(native_of(AImage), AWrapMode, ARect.X, ARect.Y, ARect.Width, ARect.Height, &brush));
  SetNativeBrush(brush);
}

TGPTextureBrush::TGPTextureBrush(TGPImage* AImage, WrapMode AWrapMode, const TGPRect& ARect)
    : TGPBrush(nullptr, Ok) {
  GpTexture* brush = nullptr;
  SetStatus(
      GdipCreateTexture2I(native_of(AImage), AWrapMode, ARect.X, ARect.Y, ARect.Width, ARect.Height, &brush));
  SetNativeBrush(brush);
}

// Applies the colour adjustments of AAttributes to the tile as the brush is created. The
// attributes are optional, and null means no adjustment.
TGPTextureBrush::TGPTextureBrush(TGPImage* AImage, const TGPRectF& ARect, TGPImageAttributes* AAttributes)
    : TGPBrush(nullptr, Ok) {
  GpTexture* brush = nullptr;
  SetStatus(GdipCreateTextureIA(native_of(AImage), AAttributes ? AAttributes->Native() : nullptr, ARect.X,
                                ARect.Y, ARect.Width, ARect.Height, &brush));
  SetNativeBrush(brush);
}

TGPTextureBrush::TGPTextureBrush(TGPImage* AImage, const TGPRect& ARect, TGPImageAttributes* AAttributes)
    : TGPBrush(nullptr, Ok) {
  GpTexture* brush = nullptr;
  SetStatus(GdipCreateTextureIAI(native_of(AImage), AAttributes ? AAttributes->Native() : nullptr, ARect.X,
                                 ARect.Y, ARect.Width, ARect.Height, &brush));
  SetNativeBrush(brush);
}

// Changes how the texture is laid out in the fill, not the shape that is filled.
Status TGPTextureBrush::SetTransform(const TGPMatrix* AMatrix) {
  return SetStatus(GdipSetTextureTransform(texture_of(this), AMatrix ? AMatrix->Native() : nullptr));
}

// Writes into a matrix the caller has already created; it does not make one.
Status TGPTextureBrush::GetTransform(TGPMatrix* AMatrix) {
  return SetStatus(GdipGetTextureTransform(texture_of(this), AMatrix ? AMatrix->Native() : nullptr));
}

Status TGPTextureBrush::ResetTransform() { return SetStatus(GdipResetTextureTransform(texture_of(this))); }

// Combines AMatrix with the brush's present transform instead of replacing it as SetTransform
// does.
Status TGPTextureBrush::MultiplyTransform(const TGPMatrix* AMatrix, MatrixOrder AOrder) {
  return SetStatus(
      GdipMultiplyTextureTransform(texture_of(this), AMatrix ? AMatrix->Native() : nullptr, AOrder));
}

Status TGPTextureBrush::TranslateTransform(float ADx, float ADy, MatrixOrder AOrder) {
  return SetStatus(GdipTranslateTextureTransform(texture_of(this), ADx, ADy, AOrder));
}

Status TGPTextureBrush::ScaleTransform(float ASx, float ASy, MatrixOrder AOrder) {
  return SetStatus(GdipScaleTextureTransform(texture_of(this), ASx, ASy, AOrder));
}

Status TGPTextureBrush::RotateTransform(float AAngle, MatrixOrder AOrder) {
  return SetStatus(GdipRotateTextureTransform(texture_of(this), AAngle, AOrder));
}

Status TGPTextureBrush::SetWrapMode(WrapMode AWrapMode) {
  return SetStatus(GdipSetTextureWrapMode(texture_of(this), AWrapMode));
}

// Tile is returned when the mode cannot be read.
WrapMode TGPTextureBrush::GetWrapMode() {
  WrapMode mode = WrapModeTile;
  SetStatus(GdipGetTextureWrapMode(texture_of(this), &mode));
  return mode;
}

// Returns a new wrapper that the caller must delete, and whose destructor disposes the native
// image.
TGPImage* TGPTextureBrush::GetImage() {
  GpImage* image = nullptr;
  Status status = SetStatus(GdipGetTextureImage(texture_of(this), &image));
  // Both tests are needed so that no wrapper is ever built around a null image, even if the call
  // itself reports Ok.
  if (status != Ok || !image) return nullptr;
  return new TGPImage(image, status);
}

namespace {

// These casts are unchecked like texture_of above: each one is valid only for a brush whose
// constructor stored that kind of handle.
GpLineGradient* line_of(const TGPBrush* ABrush) { return static_cast<GpLineGradient*>(ABrush->Native()); }
GpPathGradient* path_gradient_of(const TGPBrush* ABrush) {
  return static_cast<GpPathGradient*>(ABrush->Native());
}

} // namespace

// The line between the two points sets both the direction and the length of the blend. As the wrap
// mode is fixed to tile, the pattern repeats beyond the end points.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& APoint1, const TGPPointF& APoint2,
                                               ARGB AColor1, ARGB AColor2)
    : TGPBrush(nullptr, Ok) {
  GpLineGradient* brush = nullptr;
  SetStatus(GdipCreateLineBrush(&APoint1, &APoint2, AColor1, AColor2, WrapModeTile, &brush));
  SetNativeBrush(brush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPoint& APoint1, const TGPPoint& APoint2, ARGB AColor1,
                                               ARGB AColor2)
    : TGPBrush(nullptr, Ok) {
  GpLineGradient* brush = nullptr;
  SetStatus(GdipCreateLineBrushI(&APoint1, &APoint2, AColor1, AColor2, WrapModeTile, &brush));
  SetNativeBrush(brush);
}

// The rectangle sets the extent of the blend, and AMode chooses one of the preset directions,
// horizontal, vertical or one of the two diagonals.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& ARect, ARGB AColor1, ARGB AColor2,
                                               LinearGradientMode AMode)
    : TGPBrush(nullptr, Ok) {
  GpLineGradient* brush = nullptr;
  SetStatus(GdipCreateLineBrushFromRect(&ARect, AColor1, AColor2, AMode, WrapModeTile, &brush));
  SetNativeBrush(brush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& ARect, ARGB AColor1, ARGB AColor2,
                                               LinearGradientMode AMode)
    : TGPBrush(nullptr, Ok) {
  GpLineGradient* brush = nullptr;
  SetStatus(GdipCreateLineBrushFromRectI(&ARect, AColor1, AColor2, AMode, WrapModeTile, &brush));
  SetNativeBrush(brush);
}

// Takes the direction as an angle in degrees, clockwise from the x axis. With AIsAngleScalable
// set, the angle is adjusted to the proportions of the rectangle, which makes a difference when it
// is not square.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& ARect, ARGB AColor1, ARGB AColor2,
                                               float AAngle, bool AIsAngleScalable)
    : TGPBrush(nullptr, Ok) {
  GpLineGradient* brush = nullptr;
  SetStatus(GdipCreateLineBrushFromRectWithAngle(&ARect, AColor1, AColor2, AAngle, AIsAngleScalable,
                                                 WrapModeTile, &brush));
  SetNativeBrush(brush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& ARect, ARGB AColor1, ARGB AColor2, float AAngle,
                                               bool AIsAngleScalable)
    : TGPBrush(nullptr, Ok) {
  GpLineGradient* brush = nullptr;
  SetStatus(GdipCreateLineBrushFromRectWithAngleI(&ARect, AColor1, AColor2, AAngle, AIsAngleScalable,
                                                  WrapModeTile, &brush));
  SetNativeBrush(brush);
}

Status TGPLinearGradientBrush::SetGammaCorrection(bool AUseGammaCorrection) {
  return SetStatus(GdipSetLineGammaCorrection(line_of(this), AUseGammaCorrection));
}

Status TGPLinearGradientBrush::SetInterpolationColors(const ARGB* AColors, const float* APositions,
                                                      int ACount) {
  // Rejects an empty or missing colour list before GDI+ is called, and records the error like any
  // other. APositions is not tested here.
  if (ACount < 1 || !AColors) return SetStatus(InvalidParameter);
  // Both arrays need ACount entries. Positions are fractions of the blend that rise from 0 to 1,
  // for example 0, 0.5 and 1 for three colours.
  return SetStatus(GdipSetLinePresetBlend(line_of(this), AColors, APositions, ACount));
}

// The path supplies the outline of the gradient, and colours run from that boundary to a centre
// point.
TGPPathGradientBrush::TGPPathGradientBrush(TGPGraphicsPath* APath) : TGPBrush(nullptr, Ok) {
  GpPathGradient* brush = nullptr;
  SetStatus(GdipCreatePathGradientFromPath(APath ? APath->Native() : nullptr, &brush));
  SetNativeBrush(brush);
}

Status TGPPathGradientBrush::SetInterpolationColors(const ARGB* AColors, const float* APositions,
                                                    int ACount) {
  if (ACount < 1 || !AColors) return SetStatus(InvalidParameter);
  // Here position 0 lies on the boundary of the path and position 1 at the centre point.
  return SetStatus(GdipSetPathGradientPresetBlend(path_gradient_of(this), AColors, APositions, ACount));
}

Status TGPPathGradientBrush::SetGammaCorrection(bool AUseGammaCorrection) {
  return SetStatus(GdipSetPathGradientGammaCorrection(path_gradient_of(this), AUseGammaCorrection));
}

Status TGPPathGradientBrush::SetWrapMode(WrapMode AWrapMode) {
  return SetStatus(GdipSetPathGradientWrapMode(path_gradient_of(this), AWrapMode));
}

Status TGPPathGradientBrush::GetCenterColor(ARGB& AColor) {
  return SetStatus(GdipGetPathGradientCenterColor(path_gradient_of(this), &AColor));
}

Status TGPPathGradientBrush::SetCenterColor(ARGB AColor) {
  return SetStatus(GdipSetPathGradientCenterColor(path_gradient_of(this), AColor));
}

// A failed call gives 0, which SetSurroundColors below relies on to reject the request.
int TGPPathGradientBrush::GetPointCount() {
  int count = 0;
  SetStatus(GdipGetPathGradientPointCount(path_gradient_of(this), &count));
  return count;
}

// ACount is the capacity of AColors on entry and the number of colours read on success; on failure
// it keeps the caller's value.
Status TGPPathGradientBrush::GetSurroundColors(ARGB* AColors, int& ACount) {
  int count = 0;
  Status status = SetStatus(GdipGetPathGradientSurroundColorCount(path_gradient_of(this), &count));
  if (status != Ok) return status;
  // With 4 colours in the brush and ACount 3, the test 3 < 4 ends in InsufficientBuffer and
  // nothing is written. An empty set or a null array takes the same exit.
  if (ACount < count || count <= 0 || !AColors) return SetStatus(InsufficientBuffer);
  // GDI+ reads count as the size of the array and writes back how many colours it used, so it goes
  // through the local and reaches ACount only after success.
  status = SetStatus(GdipGetPathGradientSurroundColorsWithCount(path_gradient_of(this), AColors, &count));
  if (status == Ok) ACount = count;
  return status;
}

// A boundary point can have at most one colour, so a path of 4 points accepts 1 to 4 colours and
// refuses 5. ACount is passed by address, so GDI+ may change the caller's variable.
Status TGPPathGradientBrush::SetSurroundColors(const ARGB* AColors, int& ACount) {
  int points = GetPointCount();
  // This InvalidParameter replaces the status that GetPointCount recorded, so a failure to read
  // the count shows up as a parameter error.
  if (ACount > points || points <= 0 || ACount <= 0 || !AColors) return SetStatus(InvalidParameter);
  return SetStatus(GdipSetPathGradientSurroundColorsWithCount(path_gradient_of(this), AColors, &ACount));
}

Status TGPPathGradientBrush::GetCenterPoint(TGPPointF& APoint) {
  return SetStatus(GdipGetPathGradientCenterPoint(path_gradient_of(this), &APoint));
}

Status TGPPathGradientBrush::GetCenterPoint(TGPPoint& APoint) {
  return SetStatus(GdipGetPathGradientCenterPointI(path_gradient_of(this), &APoint));
}

Status TGPPathGradientBrush::SetCenterPoint(const TGPPointF& APoint) {
  return SetStatus(GdipSetPathGradientCenterPoint(path_gradient_of(this), &APoint));
}

Status TGPPathGradientBrush::SetCenterPoint(const TGPPoint& APoint) {
  return SetStatus(GdipSetPathGradientCenterPointI(path_gradient_of(this), &APoint));
}

// --- pen ---------------------------------------------------------------------------------------

TGPPen::TGPPen(ARGB AColor, float AWidth) {
  SetStatus(GdipCreatePen1(AColor, AWidth, UnitWorld, &nativePen));
}

// The line is filled with the pattern of the brush instead of one colour. A null brush is passed
// on as a null handle.
TGPPen::TGPPen(const TGPBrush* ABrush, float AWidth) {
  SetStatus(GdipCreatePen2(ABrush ? ABrush->Native() : nullptr, AWidth, UnitWorld, &nativePen));
}

TGPPen::~TGPPen() {
  if (nativePen) GdipDeletePen(nativePen);
}

// Wraps the pen's native brush in the class that fits its fill type. The caller must delete the
// result, and null means that the type or the brush could not be obtained.
TGPBrush* TGPPen::GetBrush() {
  // The type has to be read first, because the native handle alone does not say which wrapper
  // class fits.
  PenType type = GetPenType();
  GpBrush* brush = nullptr;
  if (type == PenTypeUnknown || SetStatus(GdipGetPenBrushFill(nativePen, &brush)) != Ok || !brush)
    return nullptr;
  switch (type) {
  case PenTypeSolidColor:
    return new TGPSolidBrush(brush, lastResult);
  case PenTypeHatchFill:
    return new TGPHatchBrush(brush, lastResult);
  case PenTypeTextureFill:
    return new TGPTextureBrush(brush, lastResult);
  case PenTypePathGradient:
    // A path gradient comes back as a plain TGPBrush, so the result must not be cast to
    // TGPPathGradientBrush.
    return new TGPBrush(brush, lastResult);
  case PenTypeLinearGradient:
    return new TGPLinearGradientBrush(brush, lastResult);
  default:
    // No wrapper takes over the handle on this branch, so it is released here to avoid a leak.
    GdipDeleteBrush(brush);
    return nullptr;
  }
}

DashStyle TGPPen::GetDashStyle() {
  DashStyle style = DashStyleSolid;
  SetStatus(GdipGetPenDashStyle(nativePen, &style));
  return style;
}

// Unknown doubles as the failure value, which is what GetBrush tests for.
PenType TGPPen::GetPenType() {
  PenType type = PenTypeUnknown;
  SetStatus(GdipGetPenFillType(nativePen, &type));
  return type;
}

Status TGPPen::SetBrush(const TGPBrush* ABrush) {
  return SetStatus(GdipSetPenBrushFill(nativePen, ABrush ? ABrush->Native() : nullptr));
}

Status TGPPen::SetDashStyle(DashStyle AStyle) { return SetStatus(GdipSetPenDashStyle(nativePen, AStyle)); }

Status TGPPen::SetEndCap(LineCap ACap) { return SetStatus(GdipSetPenEndCap(nativePen, ACap)); }

// --- fonts -------------------------------------------------------------------------------------

TGPFontFamily::TGPFontFamily(const String& AName, TGPFontCollection* ACollection) {
  // Without a collection the name is looked up among the fonts installed on the system.
  Record(lastResult, GdipCreateFontFamilyFromName(
                         AName.c_str(), ACollection ? ACollection->Native() : nullptr, &nativeFamily));
}

TGPFontFamily::~TGPFontFamily() {
  if (nativeFamily) GdipDeleteFontFamily(nativeFamily);
}

// Wraps the family even when AGet fails; the wrapper then carries the failure status and a null
// handle.
TGPFontFamily* TGPFontFamily::MakeGeneric(Status (*AGet)(GpFontFamily**)) {
  GpFontFamily* family = nullptr;
  Status status = AGet(&family);
  return new TGPFontFamily(family, status);
}

// The wrapper is created on the first call and shared by later ones, so callers must not delete
// it. The first result is kept whatever its status, so GDI+ must be running before that call. The
// serif and monospace versions work alike.
TGPFontFamily* TGPFontFamily::GenericSansSerif() {
  static TGPFontFamily* family = MakeGeneric(&GdipGetGenericFontFamilySansSerif);
  return family;
}

TGPFontFamily* TGPFontFamily::GenericSerif() {
  static TGPFontFamily* family = MakeGeneric(&GdipGetGenericFontFamilySerif);
  return family;
}

TGPFontFamily* TGPFontFamily::GenericMonospace() {
  static TGPFontFamily* family = MakeGeneric(&GdipGetGenericFontFamilyMonospace);
  return family;
}

// AEmSize is measured in AUnit, so the same number gives different sizes under pixels and points.
TGPFont::TGPFont(const TGPFontFamily* AFamily, float AEmSize, int AStyle, Unit AUnit) {
  Record(lastResult,
         GdipCreateFont(AFamily ? AFamily->Native() : nullptr, AEmSize, AStyle, AUnit, &nativeFont));
}

// Creates a font by family name and falls back to the generic sans serif family. Success therefore
// does not prove that the requested family was used.
TGPFont::TGPFont(const String& AFamilyName, float AEmSize, int AStyle, Unit AUnit,
                 TGPFontCollection* ACollection) {
  GpFontFamily* family = nullptr;
  // The status is ignored on purpose of the next step: an unknown name leaves family null,
  // GdipCreateFont then fails, and the fallback takes over. The fallback also covers a family that
  // exists but lacks the requested style.
  GdipCreateFontFamilyFromName(AFamilyName.c_str(), ACollection ? ACollection->Native() : nullptr, &family);
  Status status = GdipCreateFont(family, AEmSize, AStyle, AUnit, &nativeFont);
  if (status != Ok)
    status = GdipCreateFont(TGPFontFamily::GenericSansSerif()->Native(), AEmSize, AStyle, AUnit, &nativeFont);
  // Only the final outcome is recorded, so a successful fallback hides the first error.
  Record(lastResult, status);
  // The family was needed just to create the font and is released here whether or not the creation
  // worked.
  if (family) GdipDeleteFontFamily(family);
}

TGPFont::~TGPFont() {
  if (nativeFont) GdipDeleteFont(nativeFont);
}

// --- region ------------------------------------------------------------------------------------

TGPRegion::TGPRegion(const TGPRectF& ARect) {
  Record(lastResult, GdipCreateRegionRect(&ARect, &nativeRegion));
}

// The region covers the interior of the path.
TGPRegion::TGPRegion(TGPGraphicsPath* APath) {
  Record(lastResult, GdipCreateRegionPath(APath ? APath->Native() : nullptr, &nativeRegion));
}

TGPRegion::~TGPRegion() {
  if (nativeRegion) GdipDeleteRegion(nativeRegion);
}

// Removes the interior of the path from this region in place; the path itself is not changed.
Status TGPRegion::Exclude(TGPGraphicsPath* APath) {
  return Record(lastResult,
                GdipCombineRegionPath(nativeRegion, APath ? APath->Native() : nullptr, CombineModeExclude));
}

// Extends this region by the area of ARegion, which keeps its own shape and stays with the caller.
Status TGPRegion::Union(TGPRegion* ARegion) {
  return Record(lastResult, GdipCombineRegionRegion(nativeRegion, ARegion ? ARegion->nativeRegion : nullptr,
                                                    CombineModeUnion));
}

// --- path --------------------------------------------------------------------------------------

TGPGraphicsPath::TGPGraphicsPath(FillMode AFillMode) {
  Record(lastResult, GdipCreatePath(AFillMode, &nativePath));
}

// The two arrays run in parallel: entry i of ATypes tells whether point i starts a figure, ends a
// line or belongs to a curve. Both need ACount entries.
TGPGraphicsPath::TGPGraphicsPath(const TGPPointF* APoints, const BYTE* ATypes, int ACount,
                                 FillMode AFillMode) {
  Record(lastResult, GdipCreatePath2(APoints, ATypes, ACount, AFillMode, &nativePath));
}

TGPGraphicsPath::~TGPGraphicsPath() {
  if (nativePath) GdipDeletePath(nativePath);
}

// Call this to size the buffers for GetPathPoints and GetPathTypes, and again after any change to
// the path. It returns 0 for an empty path and also on failure.
int TGPGraphicsPath::GetPointCount() {
  int count = 0;
  Record(lastResult, GdipGetPointCount(nativePath, &count));
  return count;
}

Status TGPGraphicsPath::GetPathPoints(TGPPointF* APoints, int ACount) {
  return Record(lastResult, GdipGetPathPoints(nativePath, APoints, ACount));
}

Status TGPGraphicsPath::GetPathTypes(BYTE* ATypes, int ACount) {
  return Record(lastResult, GdipGetPathTypes(nativePath, ATypes, ACount));
}

// Both options may be null. A matrix gives the bounds of the transformed path, and a pen enlarges
// them to allow for the width of the outline.
Status TGPGraphicsPath::GetBounds(TGPRectF& ABounds, const TGPMatrix* AMatrix, const TGPPen* APen) {
  return Record(lastResult,
                GdipGetPathWorldBounds(nativePath, &ABounds, AMatrix ? AMatrix->Native() : nullptr,
                                       APen ? APen->Native() : nullptr));
}

Status TGPGraphicsPath::Reset() { return Record(lastResult, GdipResetPath(nativePath)); }

// Joins the last point of the current figure to its first; what is added next begins a new figure.
Status TGPGraphicsPath::CloseFigure() { return Record(lastResult, GdipClosePathFigure(nativePath)); }

// If a figure is open, GDI+ also connects its last point to the start of this line. Close the
// figure first to keep the two apart.
Status TGPGraphicsPath::AddLine(float X1, float Y1, float X2, float Y2) {
  return Record(lastResult, GdipAddPathLine(nativePath, X1, Y1, X2, Y2));
}

Status TGPGraphicsPath::AddLines(const TGPPointF* APoints, int ACount) {
  return Record(lastResult, GdipAddPathLine2(nativePath, APoints, ACount));
}

Status TGPGraphicsPath::AddRectangle(const TGPRectF& ARect) {
  return Record(lastResult, GdipAddPathRectangle(nativePath, ARect.X, ARect.Y, ARect.Width, ARect.Height));
}

Status TGPGraphicsPath::AddRectangle(const TGPRect& ARect) {
  return Record(lastResult, GdipAddPathRectangleI(nativePath, ARect.X, ARect.Y, ARect.Width, ARect.Height));
}

// The rectangle bounds the full ellipse from which the arc is cut. Angles are in degrees,
// clockwise from the x axis, and the second is a sweep, not an end angle: start 90 with sweep 45
// ends at 135.
Status TGPGraphicsPath::AddArc(float X, float Y, float AWidth, float AHeight, float AStartAngle,
                               float ASweepAngle) {
  return Record(lastResult, GdipAddPathArc(nativePath, X, Y, AWidth, AHeight, AStartAngle, ASweepAngle));
}

Status TGPGraphicsPath::AddEllipse(float X, float Y, float AWidth, float AHeight) {
  return Record(lastResult, GdipAddPathEllipse(nativePath, X, Y, AWidth, AHeight));
}

// Takes the same values as AddArc, but adds the two radii and so forms a closed figure.
Status TGPGraphicsPath::AddPie(float X, float Y, float AWidth, float AHeight, float AStartAngle,
                               float ASweepAngle) {
  return Record(lastResult, GdipAddPathPie(nativePath, X, Y, AWidth, AHeight, AStartAngle, ASweepAngle));
}

// The closing edge is added by GDI+, so the first point need not be repeated at the end.
Status TGPGraphicsPath::AddPolygon(const TGPPointF* APoints, int ACount) {
  return Record(lastResult, GdipAddPathPolygon(nativePath, APoints, ACount));
}

// Adds a cardinal spline that passes through the given points, with the default tension of GDI+.
Status TGPGraphicsPath::AddCurve(const TGPPointF* APoints, int ACount) {
  return Record(lastResult, GdipAddPathCurve(nativePath, APoints, ACount));
}

// A tension of 0 gives straight segments, and larger values bend the curve more.
Status TGPGraphicsPath::AddCurve(const TGPPointF* APoints, int ACount, float ATension) {
  return Record(lastResult, GdipAddPathCurve2(nativePath, APoints, ACount, ATension));
}

// Adds only part of the spline, while the points outside that part still influence its shape. With
// 5 points, AOffset 1 and ASegments 2, the curve runs from point 1 to point 3, counted from 0.
// AOffset plus ASegments may be at most ACount - 1.
Status TGPGraphicsPath::AddCurve(const TGPPointF* APoints, int ACount, int AOffset, int ASegments,
                                 float ATension) {
  return Record(lastResult, GdipAddPathCurve3(nativePath, APoints, ACount, AOffset, ASegments, ATension));
}

// P1 and P4 are the ends of the curve, while P2 and P3 pull it without lying on it in general. The
// work is left to the overload with single coordinates.
Status TGPGraphicsPath::AddBezier(const TGPPointF& P1, const TGPPointF& P2, const TGPPointF& P3,
                                  const TGPPointF& P4) {
  return AddBezier(P1.X, P1.Y, P2.X, P2.Y, P3.X, P3.Y, P4.X, P4.Y);
}

Status TGPGraphicsPath::AddBezier(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4,
                                  float Y4) {
  return Record(lastResult, GdipAddPathBezier(nativePath, X1, Y1, X2, Y2, X3, Y3, X4, Y4));
}

// Adds the outlines of the glyphs, not drawn text, so the result can be filled, stroked or
// measured like other figures.
Status TGPGraphicsPath::AddString(const String& AText, const TGPFontFamily* AFamily, int AStyle,
                                  float AEmSize, const TGPRectF& ALayoutRect,
                                  const TGPStringFormat* AFormat) {
  // The length is passed explicitly in UTF-16 units, so it must fit in an INT.
  return Record(lastResult, GdipAddPathString(nativePath, AText.c_str(), static_cast<INT>(AText.size()),
                                              AFamily ? AFamily->Native() : nullptr, AStyle, AEmSize,
                                              &ALayoutRect, AFormat ? AFormat->Native() : nullptr));
}

Status TGPGraphicsPath::AddString(const String& AText, const TGPFontFamily* AFamily, int AStyle,
                                  float AEmSize, const TGPPointF& AOrigin, const TGPStringFormat* AFormat) {
  // A layout rectangle of zero width and height gives GDI+ only an origin, with no box to wrap or
  // clip the text against.
  TGPRectF layout{AOrigin.X, AOrigin.Y, 0, 0};
  return AddString(AText, AFamily, AStyle, AEmSize, layout, AFormat);
}

// --- images ------------------------------------------------------------------------------------

TGPImage::TGPImage(const String& AFileName, bool AUseEmbeddedColorManagement) {
  // The outcome is kept in loadStatus as well, because later calls on this object pass their own
  // results to SetStatus. GDI+ keeps the file locked until the image is disposed.
  loadStatus = AUseEmbeddedColorManagement ? GdipLoadImageFromFileICM(AFileName.c_str(), &nativeImage)
                                           : GdipLoadImageFromFile(AFileName.c_str(), &nativeImage);
  SetStatus(loadStatus);
}

// GDI+ may read from the stream again after loading, so the stream must stay usable for the life
// of the image.
TGPImage::TGPImage(IStream* AStream, bool AUseEmbeddedColorManagement) {
  loadStatus = AUseEmbeddedColorManagement ? GdipLoadImageFromStreamICM(AStream, &nativeImage)
                                           : GdipLoadImageFromStream(AStream, &nativeImage);
  SetStatus(loadStatus);
}

TGPImage::~TGPImage() {
  if (nativeImage) GdipDisposeImage(nativeImage);
}

// Compares the format GUID reported by GDI+ with a fixed table. ifUndefined stands for a failed
// call as well as for a GUID that is not listed, so check the status to tell them apart.
TGPImageFormat TGPImage::GetFormat() {
  GUID format{};
  if (SetStatus(GdipGetImageRawFormat(nativeImage, &format)) != Ok) return ifUndefined;
  static const std::pair<const GUID*, TGPImageFormat> formats[] = {{&ImageFormatMemoryBMP, ifMemoryBMP},
                                                                   {&ImageFormatBMP, ifBMP},
                                                                   {&ImageFormatEMF, ifEMF},
                                                                   {&ImageFormatWMF, ifWMF},
                                                                   {&ImageFormatJPEG, ifJPEG},
                                                                   {&ImageFormatPNG, ifPNG},
                                                                   {&ImageFormatGIF, ifGIF},
                                                                   {&ImageFormatTIFF, ifTIFF},
                                                                   {&ImageFormatEXIF, ifEXIF},
                                                                   {&ImageFormatIcon, ifIcon}};
  for (auto [id, value] : formats)
    if (*id == format) return value;
  return ifUndefined;
}

// A width of 0 means that the call failed, for instance because the image was never loaded.
UINT TGPImage::GetWidth() {
  UINT width = 0;
  SetStatus(GdipGetImageWidth(nativeImage, &width));
  return width;
}

UINT TGPImage::GetHeight() {
  UINT height = 0;
  SetStatus(GdipGetImageHeight(nativeImage, &height));
  return height;
}

PixelFormat TGPImage::GetPixelFormat() {
  PixelFormat format = PixelFormatUndefined;
  SetStatus(GdipGetImagePixelFormat(nativeImage, &format));
  return format;
}

// The caller must delete the returned wrapper. No abort callback is passed, so the call runs to
// its end.
TGPImage* TGPImage::GetThumbnailImage(UINT AWidth, UINT AHeight) {
  GpImage* thumbnail = nullptr;
  Status status =
      SetStatus(GdipGetImageThumbnail(nativeImage, AWidth, AHeight, &thumbnail, nullptr, nullptr));
  if (status != Ok) return nullptr;
  return new TGPImage(thumbnail, status);
}

// AEncoder selects the file format; the extension in AFileName has no influence on it. AParams may
// be null for the encoder's defaults.
Status TGPImage::Save(const String& AFileName, const CLSID& AEncoder, const EncoderParameters* AParams) {
  return SetStatus(GdipSaveImageToFile(nativeImage, AFileName.c_str(), &AEncoder, AParams));
}

Status TGPImage::Save(IStream* AStream, const CLSID& AEncoder, const EncoderParameters* AParams) {
  return SetStatus(GdipSaveImageToStream(nativeImage, AStream, &AEncoder, AParams));
}

// Adds a further frame to the file or stream of an earlier Save on the same image, and that Save
// must have asked for a multi-frame result through its parameters.
Status TGPImage::SaveAdd(const EncoderParameters* AParams) {
  return SetStatus(GdipSaveAdd(nativeImage, AParams));
}

// Changes the image itself. Turns by 90 or 270 degrees swap width and height, so values read
// earlier are then out of date.
Status TGPImage::RotateFlip(RotateFlipType AType) {
  return SetStatus(GdipImageRotateFlip(nativeImage, AType));
}

// The handle is stored through the base class, so the TGPImage destructor disposes it; it stays
// null if loading fails.
TGPBitmap::TGPBitmap(IStream* AStream, bool AUseEmbeddedColorManagement) : TGPImage(nullptr, Ok) {
  GpBitmap* bitmap = nullptr;
  Status status = AUseEmbeddedColorManagement ? GdipCreateBitmapFromStreamICM(AStream, &bitmap)
                                              : GdipCreateBitmapFromStream(AStream, &bitmap);
  SetStatus(status);
  SetNativeImage(bitmap);
}

TGPBitmap::TGPBitmap(int AWidth, int AHeight, PixelFormat AFormat) : TGPImage(nullptr, Ok) {
  GpBitmap* bitmap = nullptr;
  // Stride 0 and a null pixel pointer make GDI+ allocate and own the pixel memory.
  SetStatus(GdipCreateBitmapFromScan0(AWidth, AHeight, 0, AFormat, nullptr, &bitmap));
  SetNativeImage(bitmap);
}

// Returns an object even when the stream cannot be decoded, so test its status and not the
// pointer. The caller must delete it.
TGPBitmap* TGPBitmap::FromStream(IStream* AStream, bool AUseEmbeddedColorManagement) {
  return new TGPBitmap(AStream, AUseEmbeddedColorManagement);
}

// Creates a separate GDI bitmap that the caller must release with DeleteObject. ABackground is the
// colour that shows behind transparent pixels.
Status TGPBitmap::GetHBITMAP(ARGB ABackground, HBITMAP& ABitmap) {
  return SetStatus(GdipCreateHBITMAPFromBitmap(NativeBitmap(), &ABitmap, ABackground));
}

// Coordinates count from 0 and must lie inside the bitmap. Use AColor only if the status is Ok.
Status TGPBitmap::GetPixel(int X, int Y, ARGB& AColor) {
  return SetStatus(GdipBitmapGetPixel(NativeBitmap(), X, Y, &AColor));
}

Status TGPBitmap::SetPixel(int X, int Y, ARGB AColor) {
  return SetStatus(GdipBitmapSetPixel(NativeBitmap(), X, Y, AColor));
}

// --- image attributes --------------------------------------------------------------------------

TGPImageAttributes::TGPImageAttributes() { SetStatus(GdipCreateImageAttributes(&nativeImageAttr)); }

TGPImageAttributes::~TGPImageAttributes() {
  if (nativeImageAttr) GdipDisposeImageAttributes(nativeImageAttr);
}

// Copies the adjustments into a new object that the caller must delete; null means the copy failed
// and this object holds the reason.
TGPImageAttributes* TGPImageAttributes::Clone() {
  GpImageAttributes* clone = nullptr;
  Status status = SetStatus(GdipCloneImageAttributes(nativeImageAttr, &clone));
  if (status != Ok) return nullptr;
  return new TGPImageAttributes(clone, status);
}

Status TGPImageAttributes::SetToIdentity(ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesToIdentity(nativeImageAttr, AType));
}

Status TGPImageAttributes::Reset(ColorAdjustType AType) {
  return SetStatus(GdipResetImageAttributes(nativeImageAttr, AType));
}

// Settings are kept per AType, so bitmaps, brushes, pens and text can be adjusted differently. The
// TRUE passed here switches the setting on; the matching Clear method passes FALSE, and the
// remaining arguments are then just fillers. The pairs below work the same way.
Status TGPImageAttributes::SetColorMatrix(const ColorMatrix& AMatrix, ColorMatrixFlags AFlags,
                                          ColorAdjustType AType) {
  return SetStatus(
      GdipSetImageAttributesColorMatrix(nativeImageAttr, AType, TRUE, &AMatrix, nullptr, AFlags));
}

Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, AType, FALSE, nullptr, nullptr,
                                                     ColorMatrixFlagsDefault));
}

// The second matrix is meant for shades of gray, and AFlags decides whether it is used in place of
// the first.
Status TGPImageAttributes::SetColorMatrices(const ColorMatrix& AColorMatrix, const ColorMatrix& AGrayMatrix,
                                            ColorMatrixFlags AFlags, ColorAdjustType AType) {
  return SetStatus(
      GdipSetImageAttributesColorMatrix(nativeImageAttr, AType, TRUE, &AColorMatrix, &AGrayMatrix, AFlags));
}

// Switching the matrix setting off drops both matrices at once, so the single-matrix version is
// enough.
Status TGPImageAttributes::ClearColorMatrices(ColorAdjustType AType) { return ClearColorMatrix(AType); }

// The threshold is a fraction from 0 to 1 at which colour components are split into lowest and
// highest value. With 0.7 the limit is about 178, so 230 becomes 255 and 50 becomes 0.
Status TGPImageAttributes::SetThreshold(float AThreshold, ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, AType, TRUE, AThreshold));
}

Status TGPImageAttributes::ClearThreshold(ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, AType, FALSE, 0));
}

Status TGPImageAttributes::SetGamma(float AGamma, ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, AType, TRUE, AGamma));
}

Status TGPImageAttributes::ClearGamma(ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, AType, FALSE, 0));
}

// Suspends colour adjustment for this category without discarding its settings, which take effect
// again after ClearNoOp.
Status TGPImageAttributes::SetNoOp(ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, AType, TRUE));
}

Status TGPImageAttributes::ClearNoOp(ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, AType, FALSE));
}

// A pixel becomes transparent when each of its red, green and blue components lies between the
// matching components of the two colours, so each low component must not exceed its high one.
Status TGPImageAttributes::SetColorKey(ARGB AColorLow, ARGB AColorHigh, ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, AType, TRUE, AColorLow, AColorHigh));
}

Status TGPImageAttributes::ClearColorKey(ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, AType, FALSE, 0, 0));
}

Status TGPImageAttributes::SetOutputChannel(ColorChannelFlags AFlags, ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesOutputChannel(nativeImageAttr, AType, TRUE, AFlags));
}

Status TGPImageAttributes::ClearOutputChannel(ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesOutputChannel(nativeImageAttr, AType, FALSE, ColorChannelFlagsLast));
}

// Names the colour profile file used for output channel conversion, so it works together with
// SetOutputChannel.
Status TGPImageAttributes::SetOutputChannelColorProfile(const String& AFileName, ColorAdjustType AType) {
  return SetStatus(
      GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, AType, TRUE, AFileName.c_str()));
}

Status TGPImageAttributes::ClearOutputChannelColorProfile(ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, AType, FALSE, nullptr));
}

// AMapSize counts ColorMap entries, not bytes. Each entry replaces one exact old colour by a new
// one.
Status TGPImageAttributes::SetRemapTable(UINT AMapSize, const ColorMap* AMap, ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, AType, TRUE, AMapSize, AMap));
}

Status TGPImageAttributes::ClearRemapTable(ColorAdjustType AType) {
  return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, AType, FALSE, 0, nullptr));
}

// Applies to the object as a whole, which is why there is no AType. AColor is used for the area
// outside the image when the mode is clamp.
Status TGPImageAttributes::SetWrapMode(WrapMode AWrap, ARGB AColor, bool AClamp) {
  return SetStatus(GdipSetImageAttributesWrapMode(nativeImageAttr, AWrap, AColor, AClamp));
}

// APalette is both input and output: the caller fills it, and its entries are overwritten with the
// adjusted colours.
Status TGPImageAttributes::GetAdjustedPalette(ColorPalette* APalette, ColorAdjustType AType) {
  return SetStatus(GdipGetImageAttributesAdjustedPalette(nativeImageAttr, APalette, AType));
}
