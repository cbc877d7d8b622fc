/*
 * Supplies the shared vocabulary of a flat, handle-based drawing API, declared in the global
 * namespace with fixed numeric values and field orders. Options are named by enumerations and bit
 * flags, while geometry, palettes, pixel buffers and codec descriptions travel in plain
 * structures. Those structures hold raw pointers and have no destructors, so nothing here frees
 * what they point at. Two of them, ColorPalette and EncoderParameters, end in a one-element array
 * and need a larger allocation than sizeof once they carry more entries. Stateful objects are
 * reached through pointers to classes under GpObject. Renumbering an enumerator or reordering a
 * field breaks callers already compiled against the old layout.
 */
#pragma once
// The anti-aliased drawing library's types under the platform's names: status codes, the
// enumerations with their published values, value structures, pixel formats, image format and
// codec identifiers, and the object handle types of the flat API (gdiplusflat.h).

#include <cstddef>
#include <cstdint>

#include "platform/gdi/wingdi.h"
#include "platform/rtl/windef.h"

// The forward declaration is enough for passing IStream pointers around; code that calls through
// one needs the full definition.
struct IStream;

using REAL = float;
using ARGB = DWORD;
using LANGID = WORD;
using UINT16 = std::uint16_t;
using PROPID = ULONG;
using GraphicsState = UINT;
using GraphicsContainer = UINT;

// ---------------------------------------------------------------------------------------------
// Status. Every enumeration here has int underneath, so that any value a caller passes is one the
// library can look at and refuse.

enum Status : int {
  // Zero is the success value, so a Status used directly as a condition is true on failure. These
  // enumerators are unscoped and carry no prefix, so another global declaration of a name such as
  // Ok or Aborted would clash with them.
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
  ProfileNotFound = 21,
};
using GpStatus = Status;

// ---------------------------------------------------------------------------------------------
// Enumerations

enum Unit : int {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6,
};
using GpUnit = Unit;

// The two rules differ where a path overlaps itself. In a five-pointed star drawn in one stroke
// the centre has winding number 2: Alternate counts an even number of crossings and leaves it
// empty, Winding sees a non-zero number and fills it.
enum FillMode : int { FillModeAlternate = 0, FillModeWinding = 1 };
using GpFillMode = FillMode;

enum QualityMode : int {
  // Invalid is -1, below the usable range, so a range check has to reject negative values as well
  // as large ones. The quality, smoothing, interpolation and pixel offset enumerations follow the
  // same pattern, with 0 as the default.
  QualityModeInvalid = -1,
  QualityModeDefault = 0,
  QualityModeLow = 1,
  QualityModeHigh = 2
};

enum CompositingMode : int { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };

enum CompositingQuality : int {
  CompositingQualityInvalid = -1,
  CompositingQualityDefault = 0,
  CompositingQualityHighSpeed = 1,
  CompositingQualityHighQuality = 2,
  CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4,
};

enum SmoothingMode : int {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  // Shares the value 4 with SmoothingModeAntiAlias, so the two can't be told apart at run time and
  // a switch that lists both as cases doesn't compile.
  SmoothingModeAntiAlias8x4 = 4,
  SmoothingModeAntiAlias8x8 = 5,
};

enum InterpolationMode : int {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};

enum PixelOffsetMode : int {
  PixelOffsetModeInvalid = -1,
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4,
};

enum TextRenderingHint : int {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5,
};

// Matrix multiplication isn't commutative, so the order changes the result. Under the library's
// row-vector convention a prepended transform acts on points before the existing one, an appended
// transform after it.
enum MatrixOrder : int { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
using GpMatrixOrder = MatrixOrder;

// Exclude and Complement are the two directions of subtraction: Exclude keeps the existing region
// minus the new one, Complement keeps the new region minus the existing one. Swapping the operands
// matters for these two but not for Intersect, Union or Xor.
enum CombineMode : int {
  CombineModeReplace = 0,
  CombineModeIntersect = 1,
  CombineModeUnion = 2,
  CombineModeXor = 3,
  CombineModeExclude = 4,
  CombineModeComplement = 5,
};

enum WrapMode : int {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  // Equals TileFlipX | TileFlipY (1 | 2), so for the values 0 to 3 bit 0 means a flip in X and bit
  // 1 a flip in Y. Clamp is 4 and has neither bit set.
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4,
};
using GpWrapMode = WrapMode;

enum LinearGradientMode : int {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};

enum HatchStyle : int {
  HatchStyleHorizontal = 0,
  HatchStyleVertical = 1,
  HatchStyleForwardDiagonal = 2,
  HatchStyleBackwardDiagonal = 3,
  HatchStyleCross = 4,
  HatchStyleDiagonalCross = 5,
  HatchStyle05Percent = 6,
  HatchStyle10Percent = 7,
  HatchStyle20Percent = 8,
  HatchStyle25Percent = 9,
  HatchStyle30Percent = 10,
  HatchStyle40Percent = 11,
  HatchStyle50Percent = 12,
  HatchStyle60Percent = 13,
  HatchStyle70Percent = 14,
  HatchStyle75Percent = 15,
  HatchStyle80Percent = 16,
  HatchStyle90Percent = 17,
  HatchStyleLightDownwardDiagonal = 18,
  HatchStyleLightUpwardDiagonal = 19,
  HatchStyleDarkDownwardDiagonal = 20,
  HatchStyleDarkUpwardDiagonal = 21,
  HatchStyleWideDownwardDiagonal = 22,
  HatchStyleWideUpwardDiagonal = 23,
  HatchStyleLightVertical = 24,
  HatchStyleLightHorizontal = 25,
  HatchStyleNarrowVertical = 26,
  HatchStyleNarrowHorizontal = 27,
  HatchStyleDarkVertical = 28,
  HatchStyleDarkHorizontal = 29,
  HatchStyleDashedDownwardDiagonal = 30,
  HatchStyleDashedUpwardDiagonal = 31,
  HatchStyleDashedHorizontal = 32,
  HatchStyleDashedVertical = 33,
  HatchStyleSmallConfetti = 34,
  HatchStyleLargeConfetti = 35,
  HatchStyleZigZag = 36,
  HatchStyleWave = 37,
  HatchStyleDiagonalBrick = 38,
  HatchStyleHorizontalBrick = 39,
  HatchStyleWeave = 40,
  HatchStylePlaid = 41,
  HatchStyleDivot = 42,
  HatchStyleDottedGrid = 43,
  HatchStyleDottedDiamond = 44,
  HatchStyleShingle = 45,
  HatchStyleTrellis = 46,
  HatchStyleSphere = 47,
  HatchStyleSmallGrid = 48,
  HatchStyleSmallCheckerBoard = 49,
  HatchStyleLargeCheckerBoard = 50,
  HatchStyleOutlinedDiamond = 51,
  HatchStyleSolidDiamond = 52,
  // One more than the last distinct style, so it is a count and not a style. The names after it
  // are aliases and add no new values: LargeGrid is 4, the same as Cross, and a valid style lies
  // between Min (0) and Max (53 - 1 = 52).
  HatchStyleTotal = 53,
  HatchStyleLargeGrid = HatchStyleCross,
  HatchStyleMin = HatchStyleHorizontal,
  HatchStyleMax = HatchStyleTotal - 1,
};
using GpHatchStyle = HatchStyle;

enum DashStyle : int {
  DashStyleSolid = 0,
  DashStyleDash = 1,
  DashStyleDot = 2,
  DashStyleDashDot = 3,
  DashStyleDashDotDot = 4,
  DashStyleCustom = 5,
};
using GpDashStyle = DashStyle;

// The value 1 is skipped so that Round and Triangle keep the numbers they have in LineCap, where 1
// is the square cap. A check for 0 <= value <= 3 alone would therefore let an undefined cap
// through.
enum DashCap : int { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
using GpDashCap = DashCap;

enum LineCap : int {
  LineCapFlat = 0,
  LineCapSquare = 1,
  LineCapRound = 2,
  LineCapTriangle = 3,
  LineCapNoAnchor = 0x10,
  LineCapSquareAnchor = 0x11,
  LineCapRoundAnchor = 0x12,
  LineCapDiamondAnchor = 0x13,
  LineCapArrowAnchor = 0x14,
  LineCapCustom = 0xFF,
  // A mask, not a cap. The plain caps 0 to 3 give 0 under it, while the anchors 0x10 to 0x14 give
  // 0x10, for example 0x13 & 0xF0 = 0x10. LineCapCustom gives 0xF0, so compare with 0xFF first
  // when custom caps need separate handling.
  LineCapAnchorMask = 0xF0,
};
using GpLineCap = LineCap;

enum LineJoin : int { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
using GpLineJoin = LineJoin;

enum PenAlignment : int { PenAlignmentCenter = 0, PenAlignmentInset = 1 };
using GpPenAlignment = PenAlignment;

enum BrushType : int {
  BrushTypeSolidColor = 0,
  BrushTypeHatchFill = 1,
  BrushTypeTextureFill = 2,
  BrushTypePathGradient = 3,
  BrushTypeLinearGradient = 4,
};
using GpBrushType = BrushType;

// Values are taken from BrushType, so a brush's type can be cast straight to the matching pen
// type. Unknown is -1 because 0 already means a solid colour; a zeroed variable therefore reads as
// a solid pen.
enum PenType : int {
  PenTypeSolidColor = BrushTypeSolidColor,
  PenTypeHatchFill = BrushTypeHatchFill,
  PenTypeTextureFill = BrushTypeTextureFill,
  PenTypePathGradient = BrushTypePathGradient,
  PenTypeLinearGradient = BrushTypeLinearGradient,
  PenTypeUnknown = -1,
};
using GpPenType = PenType;

enum CoordinateSpace : int { CoordinateSpaceWorld = 0, CoordinateSpacePage = 1, CoordinateSpaceDevice = 2 };
using GpCoordinateSpace = CoordinateSpace;

enum FlushIntention : int { FlushIntentionFlush = 0, FlushIntentionSync = 1 };
using GpFlushIntention = FlushIntention;

enum PathPointType : int {
  PathPointTypeStart = 0,
  PathPointTypeLine = 1,
  PathPointTypeBezier = 3,
  // The low three bits hold the kind of point and the higher bits are flags that may be added to
  // it, so mask before comparing. A type byte of 0xA1 is 0x80 | 0x20 | 1: a line point that
  // carries a marker and closes its subpath. 0xA1 & 0x07 gives 1, PathPointTypeLine.
  PathPointTypePathTypeMask = 0x07,
  PathPointTypeDashMode = 0x10,
  PathPointTypePathMarker = 0x20,
  PathPointTypeCloseSubpath = 0x80,
  PathPointTypeBezier3 = 3,
};

enum ColorAdjustType : int {
  ColorAdjustTypeDefault = 0,
  ColorAdjustTypeBitmap = 1,
  ColorAdjustTypeBrush = 2,
  ColorAdjustTypePen = 3,
  ColorAdjustTypeText = 4,
  // Counts the five categories 0 to 4. Any is 6, beyond that count, so it must not index an array
  // with ColorAdjustTypeCount elements.
  ColorAdjustTypeCount = 5,
  ColorAdjustTypeAny = 6,
};

enum ColorMatrixFlags : int {
  ColorMatrixFlagsDefault = 0,
  ColorMatrixFlagsSkipGrays = 1,
  ColorMatrixFlagsAltGray = 2
};

// Consecutive numbers in spite of the name, so they can't be combined as bits: M | Y is 1 | 2 = 3,
// which is K. Last is one past K and names no channel.
enum ColorChannelFlags : int {
  ColorChannelFlagsC = 0,
  ColorChannelFlagsM = 1,
  ColorChannelFlagsY = 2,
  ColorChannelFlagsK = 3,
  ColorChannelFlagsLast = 4,
};

enum StringAlignment : int { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

enum StringTrimming : int {
  StringTrimmingNone = 0,
  StringTrimmingCharacter = 1,
  StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3,
  StringTrimmingEllipsisWord = 4,
  StringTrimmingEllipsisPath = 5,
};

// Independent bits, combined with |. The result of | on these unscoped enumerators is an int, so
// C++ needs a cast to store it back in a StringFormatFlags variable.
enum StringFormatFlags : int {
  StringFormatFlagsDirectionRightToLeft = 0x0001,
  StringFormatFlagsDirectionVertical = 0x0002,
  StringFormatFlagsNoFitBlackBox = 0x0004,
  StringFormatFlagsDisplayFormatControl = 0x0020,
  StringFormatFlagsNoFontFallback = 0x0400,
  StringFormatFlagsMeasureTrailingSpaces = 0x0800,
  StringFormatFlagsNoWrap = 0x1000,
  StringFormatFlagsLineLimit = 0x2000,
  StringFormatFlagsNoClip = 0x4000,
};

enum StringDigitSubstitute : int {
  StringDigitSubstituteUser = 0,
  StringDigitSubstituteNone = 1,
  StringDigitSubstituteNational = 2,
  StringDigitSubstituteTraditional = 3,
};

enum HotkeyPrefix : int { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };

enum FontStyle : int {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  // Bold | Italic, not a style of its own, so test the single bits instead of comparing for
  // equality. Bold underlined text is 1 | 4 = 5, a valid combination with no enumerator.
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};

enum GenericFontFamily : int {
  GenericFontFamilySerif = 0,
  GenericFontFamilySansSerif = 1,
  GenericFontFamilyMonospace = 2
};

enum RotateFlipType : int {
  RotateNoneFlipNone = 0,
  Rotate90FlipNone = 1,
  Rotate180FlipNone = 2,
  Rotate270FlipNone = 3,
  RotateNoneFlipX = 4,
  Rotate90FlipX = 5,
  Rotate180FlipX = 6,
  Rotate270FlipX = 7,
  // Only eight results are distinct: the low two bits count quarter turns and bit 2 adds a flip in
  // X. A flip in Y equals a half turn plus a flip in X, so these names are aliases. Rotate90FlipY
  // is 90 + 180 = 270 degrees with a flip in X, value 7; Rotate270FlipXY is 270 + 180 = 450, that
  // is 90 degrees with no flip, value 1.
  RotateNoneFlipY = Rotate180FlipX,
  Rotate90FlipY = Rotate270FlipX,
  Rotate180FlipY = RotateNoneFlipX,
  Rotate270FlipY = Rotate90FlipX,
  RotateNoneFlipXY = Rotate180FlipNone,
  Rotate90FlipXY = Rotate270FlipNone,
  Rotate180FlipXY = RotateNoneFlipNone,
  Rotate270FlipXY = Rotate90FlipNone,
};

enum ImageType : int { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };

enum ImageFlags : int {
  ImageFlagsNone = 0,
  ImageFlagsScalable = 0x0001,
  ImageFlagsHasAlpha = 0x0002,
  ImageFlagsHasTranslucent = 0x0004,
  ImageFlagsPartiallyScalable = 0x0008,
  ImageFlagsColorSpaceRGB = 0x0010,
  ImageFlagsColorSpaceCMYK = 0x0020,
  ImageFlagsColorSpaceGRAY = 0x0040,
  ImageFlagsColorSpaceYCBCR = 0x0080,
  ImageFlagsColorSpaceYCCK = 0x0100,
  ImageFlagsHasRealDPI = 0x1000,
  ImageFlagsHasRealPixelSize = 0x2000,
  ImageFlagsReadOnly = 0x00010000,
  ImageFlagsCaching = 0x00020000,
};

// Bits, so locking for both reading and writing is Read | Write = 3. With UserInputBuf added, the
// caller supplies the pixel memory through BitmapData and has to set Scan0 and Stride before
// locking.
enum ImageLockMode : int {
  ImageLockModeRead = 0x0001,
  ImageLockModeWrite = 0x0002,
  ImageLockModeUserInputBuf = 0x0004
};

enum ImageCodecFlags : int {
  ImageCodecFlagsEncoder = 0x00000001,
  ImageCodecFlagsDecoder = 0x00000002,
  ImageCodecFlagsSupportBitmap = 0x00000004,
  ImageCodecFlagsSupportVector = 0x00000008,
  ImageCodecFlagsSeekableEncode = 0x00000010,
  ImageCodecFlagsBlockingDecode = 0x00000020,
  ImageCodecFlagsBuiltin = 0x00010000,
  ImageCodecFlagsSystem = 0x00020000,
  ImageCodecFlagsUser = 0x00040000,
};

// Starts at 1, so the Type of a zeroed EncoderParameter names no value type. That field is a plain
// ULONG, and nothing in the type system keeps it within this list.
enum EncoderParameterValueType : int {
  EncoderParameterValueTypeByte = 1,
  EncoderParameterValueTypeASCII = 2,
  EncoderParameterValueTypeShort = 3,
  EncoderParameterValueTypeLong = 4,
  EncoderParameterValueTypeRational = 5,
  EncoderParameterValueTypeLongRange = 6,
  EncoderParameterValueTypeUndefined = 7,
  EncoderParameterValueTypeRationalRange = 8,
  EncoderParameterValueTypePointer = 9,
};

enum PaletteFlags : int {
  PaletteFlagsHasAlpha = 0x0001,
  PaletteFlagsGrayScale = 0x0002,
  PaletteFlagsHalftone = 0x0004
};

// ---------------------------------------------------------------------------------------------
// Pixel formats: index in bits 0-7, depth in bits 8-15, the kind flags above.

using PixelFormat = INT;
// The kind flags take one bit each from 16 to 21, clear of the index and depth bytes, so a single
// & tests any of them.
constexpr PixelFormat PixelFormatIndexed = 0x00010000;
constexpr PixelFormat PixelFormatGDI = 0x00020000;
constexpr PixelFormat PixelFormatAlpha = 0x00040000;
constexpr PixelFormat PixelFormatPAlpha = 0x00080000;
constexpr PixelFormat PixelFormatExtended = 0x00100000;
constexpr PixelFormat PixelFormatCanonical = 0x00200000;
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormatDontCare = 0;
// The index, depth and flags are or-ed together: 1 | 0x100 | 0x10000 | 0x20000 = 0x00030101.
constexpr PixelFormat PixelFormat1bppIndexed = 1 | (1 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr PixelFormat PixelFormat4bppIndexed = 2 | (4 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr PixelFormat PixelFormat8bppIndexed = 3 | (8 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr PixelFormat PixelFormat16bppGrayScale = 4 | (16 << 8) | PixelFormatExtended;
constexpr PixelFormat PixelFormat16bppRGB555 = 5 | (16 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat16bppRGB565 = 6 | (16 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat16bppARGB1555 = 7 | (16 << 8) | PixelFormatAlpha | PixelFormatGDI;
constexpr PixelFormat PixelFormat24bppRGB = 8 | (24 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat32bppRGB = 9 | (32 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat32bppARGB =
    10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical;
constexpr PixelFormat PixelFormat32bppPARGB =
    11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI;
constexpr PixelFormat PixelFormat48bppRGB = 12 | (48 << 8) | PixelFormatExtended;
constexpr PixelFormat PixelFormat64bppARGB =
    13 | (64 << 8) | PixelFormatAlpha | PixelFormatCanonical | PixelFormatExtended;
constexpr PixelFormat PixelFormat64bppPARGB =
    14 | (64 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatExtended;
// Carries no kind flags at all (0x200F), so the indexed, alpha and canonical tests below are all
// false for it.
constexpr PixelFormat PixelFormat32bppCMYK = 15 | (32 << 8);
// One past the highest index, 15. Compare it with the low byte of a format and not with the whole
// value, which is far larger once depth and flags are in.
constexpr PixelFormat PixelFormatMax = 16;

// Bits per pixel, not bytes. The mask drops the flags that the shift brings down:
// PixelFormat32bppARGB is 0x0026200A, shifted right by 8 it is 0x2620, and & 0xFF leaves 0x20 =
// 32. PixelFormatUndefined gives 0, so check before dividing by the result.
constexpr UINT GetPixelFormatSize(PixelFormat AFormat) { return UINT(AFormat >> 8) & 0xFF; }
constexpr bool IsIndexedPixelFormat(PixelFormat AFormat) { return (AFormat & PixelFormatIndexed) != 0; }
// True for premultiplied formats too, because the PARGB formats set both PixelFormatAlpha and
// PixelFormatPAlpha. Test PixelFormatPAlpha to learn whether the colour channels are already
// multiplied by alpha.
constexpr bool IsAlphaPixelFormat(PixelFormat AFormat) { return (AFormat & PixelFormatAlpha) != 0; }
constexpr bool IsCanonicalPixelFormat(PixelFormat AFormat) { return (AFormat & PixelFormatCanonical) != 0; }

// ---------------------------------------------------------------------------------------------
// Colours: alpha, red, green, blue from the top byte down.

constexpr ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
  // Each byte is widened to the unsigned ARGB before the shift. Without that it would be promoted
  // to int, and an alpha of 0x80 or more shifted by 24 would reach the sign bit. MakeARGB(0xFF,
  // 0x12, 0x34, 0x56) gives 0xFF123456.
  return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
}
// The shifts must stay in step with MakeARGB; a channel is read back as (colour >> shift) & 0xFF.
constexpr int AlphaShift = 24;
constexpr int RedShift = 16;
constexpr int GreenShift = 8;
constexpr int BlueShift = 0;
constexpr ARGB AlphaMask = 0xFF000000;

// ---------------------------------------------------------------------------------------------
// Value structures

struct GpPointF {
  REAL X;
  REAL Y;
};
struct GpPoint {
  INT X;
  INT Y;
};
struct GpSizeF {
  REAL Width;
  REAL Height;
};
// Stores a corner and a size, not two corners: the right edge is X + Width and the bottom edge Y +
// Height. GpRect works the same way in integers.
struct GpRectF {
  REAL X;
  REAL Y;
  REAL Width;
  REAL Height;
};
struct GpRect {
  INT X;
  INT Y;
  INT Width;
  INT Height;
};
// Points and Types are parallel arrays of Count entries, where Types[i] holds the PathPointType
// bits for Points[i]. Copying the structure copies only the pointers, so both copies then refer to
// the same arrays.
struct GpPathData {
  INT Count;
  GpPointF* Points;
  BYTE* Types;
};

// A start and a length, not a start and an end: First 3 with Length 2 covers characters 3 and 4.
struct CharacterRange {
  INT First;
  INT Length;
};

struct ColorMatrix {
  // A colour is treated as the row vector (r, g, b, a, 1) and multiplied by this matrix, so the
  // fifth row adds constants to the channels. There is no default value: a zeroed matrix wipes the
  // channels out, and leaving colours unchanged takes ones on the diagonal.
  REAL m[5][5];
};

struct ColorMap {
  ARGB oldColor;
  ARGB newColor;
};

struct ColorPalette {
  UINT Flags;
  UINT Count;
  // The first of Count entries stored in place after the header. A palette of 256 colours needs 8
  // + 256 * 4 = 1032 bytes, while sizeof covers one entry. Plain assignment copies just that one,
  // so copy larger palettes by their computed size.
  ARGB Entries[1];
};

// The member called PixelFormat hides the global type of that name inside this structure, which is
// why its declaration spells the type with a leading ::.
struct BitmapData {
  UINT Width;
  UINT Height;
  // Bytes from one row to the next, including padding, and signed because a bottom-up image has a
  // negative stride. At 24 bits a row of 5 pixels uses 15 bytes and occupies 16 when rows are
  // aligned to four bytes, so never derive it from Width alone.
  INT Stride;
  ::PixelFormat PixelFormat;
  // Address of the first row; row y starts at Scan0 + y * Stride in bytes. With a negative stride
  // the later rows lie at lower addresses, so Scan0 isn't the start of the memory block.
  void* Scan0;
  UINT_PTR Reserved;
};

struct ImageCodecInfo {
  // Clsid identifies the codec and FormatID the image format it handles. They are different
  // identifiers, the first from the CodecClsid family and the second from the ImageFormat family
  // below, and one can't stand in for the other.
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  // SigCount signatures of SigSize bytes are laid end to end in both SigPattern and SigMask, so
  // two signatures of 8 bytes make each array 16 bytes long. File bytes are masked with SigMask
  // before being compared with SigPattern.
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

struct EncoderParameter {
  GUID Guid;
  // Counts values of the given Type, not bytes. For the range and rational types one value is made
  // of several integers, so the size of the memory behind Value depends on both fields.
  ULONG NumberOfValues;
  ULONG Type;
  void* Value;
};

struct EncoderParameters {
  UINT Count;
  // The first of Count parameters stored in place. Allocate offsetof(EncoderParameters, Parameter)
  // + Count * sizeof(EncoderParameter); unlike a formula built on Count - 1, this also holds for a
  // Count of 0, where the unsigned subtraction would wrap.
  EncoderParameter Parameter[1];
};

struct PropertyItem {
  PROPID id;
  // Size of the data behind value in bytes, not in elements: three 16-bit numbers give 6.
  ULONG length;
  WORD type;
  void* value;
};

// ---------------------------------------------------------------------------------------------
// Start-up

enum DebugEventLevel : int { DebugEventLevelFatal = 0, DebugEventLevelWarning = 1 };
using DebugEventProc = void (*)(DebugEventLevel ALevel, char* AMessage);
using NotificationHookProc = Status (*)(ULONG_PTR* AToken);
using NotificationUnhookProc = void (*)(ULONG_PTR AToken);

// The member initialisers make a default-constructed input usable as it stands: version 1, no
// debug callback and neither suppression set. Clearing the structure with memset would undo this
// and leave the version at 0.
struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  DebugEventProc DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};

// Has no initialisers, so a local variable holds indeterminate pointers until start-up fills it
// in. The hook writes a token through its pointer argument and the unhook takes that token back,
// so the hook has to run first and its token has to be kept.
struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook;
  NotificationUnhookProc NotificationUnhook;
};

// Callbacks of long image operations: answering TRUE stops them.
using DrawImageAbort = BOOL (*)(void* AData);
using GetThumbnailImageAbort = DrawImageAbort;

// ---------------------------------------------------------------------------------------------
// Identifiers

// Raw formats of decoded images.
constexpr GUID ImageFormatUndefined = {
    0xb96b3ca9, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
// The members of this family differ only in the first field, so comparisons must include it. As
// namespace-scope constants they have internal linkage and may have a separate address in each
// source file; compare them by value, not by address.
constexpr GUID ImageFormatMemoryBMP = {
    0xb96b3caa, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID ImageFormatBMP = {
    0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID ImageFormatEMF = {
    0xb96b3cac, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID ImageFormatWMF = {
    0xb96b3cad, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID ImageFormatJPEG = {
    0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID ImageFormatPNG = {
    0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID ImageFormatGIF = {
    0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID ImageFormatTIFF = {
    0xb96b3cb1, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID ImageFormatEXIF = {
    0xb96b3cb2, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID ImageFormatIcon = {
    0xb96b3cb5, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

// Frame dimensions of multi-frame images.
constexpr GUID FrameDimensionTime = {
    0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
constexpr GUID FrameDimensionResolution = {
    0x84236f7b, 0x3bd3, 0x428f, {0x8d, 0xab, 0x4e, 0xa1, 0x43, 0x9c, 0xa3, 0x15}};
constexpr GUID FrameDimensionPage = {
    0x7462dc86, 0x6180, 0x4c7e, {0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83}};

// Encoder parameter categories.
constexpr GUID EncoderCompression = {
    0xe09d739d, 0xccd4, 0x44ee, {0x8e, 0xba, 0x3f, 0xbf, 0x8b, 0xe4, 0xfc, 0x58}};
constexpr GUID EncoderColorDepth = {
    0x66087055, 0xad66, 0x4c7c, {0x9a, 0x18, 0x38, 0xa2, 0x31, 0x0b, 0x83, 0x37}};
constexpr GUID EncoderScanMethod = {
    0x3a4e2661, 0x3109, 0x4e56, {0x85, 0x36, 0x42, 0xc1, 0x56, 0xe7, 0xdc, 0xfa}};
constexpr GUID EncoderVersion = {
    0x24d18c76, 0x814a, 0x41a4, {0xbf, 0x53, 0x1c, 0x21, 0x9c, 0xcc, 0xf7, 0x97}};
constexpr GUID EncoderRenderMethod = {
    0x6d42c53a, 0x229a, 0x4825, {0x8b, 0xb7, 0x5c, 0x99, 0xe2, 0xb9, 0xa8, 0xb8}};
constexpr GUID EncoderQuality = {
    0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};
constexpr GUID EncoderTransformation = {
    0x8d0eb2d1, 0xa58e, 0x4ea8, {0xaa, 0x14, 0x10, 0x80, 0x74, 0xb7, 0xb6, 0xf9}};
constexpr GUID EncoderLuminanceTable = {
    0xedb33bce, 0x0266, 0x4a77, {0xb9, 0x04, 0x27, 0x21, 0x60, 0x99, 0xe7, 0x17}};
constexpr GUID EncoderChrominanceTable = {
    0xf2e455dc, 0x09b3, 0x4316, {0x82, 0x60, 0x67, 0x6a, 0xda, 0x32, 0x48, 0x1c}};
constexpr GUID EncoderSaveFlag = {
    0x292266fc, 0xac40, 0x47bf, {0x8c, 0xfc, 0xa8, 0x5b, 0x89, 0xa6, 0x55, 0xde}};

// The class ids of the built-in encoders and decoders (one per format).
constexpr CLSID CodecClsidBMP = {
    0x557cf400, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr CLSID CodecClsidJPEG = {
    0x557cf401, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr CLSID CodecClsidGIF = {
    0x557cf402, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr CLSID CodecClsidTIFF = {
    0x557cf405, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr CLSID CodecClsidPNG = {
    0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

// ---------------------------------------------------------------------------------------------
// Object handles. The flat API hands out pointers to these; a brush of any kind converts to a
// GpBrush*, a bitmap to a GpImage*, as the API's callers expect. Their contents are the
// library's own.

class GpObject {
public:
  // Virtual so that deleting through a GpObject*, GpBrush* or GpImage* runs the destructor of the
  // actual object.
  virtual ~GpObject() = default;
  // Deleting assignment here also deletes the implicit assignment of the classes below, so one
  // object's state can't be overwritten with another's through these types.
  GpObject& operator=(const GpObject&) = delete;

protected:
  // Protected, so a bare GpObject can't be created; only a derived class can construct this part.
  GpObject() = default;
  GpObject(const GpObject&) = default; // the library clones its objects
};

// These handle classes add no data members, so state has to live in classes derived from them.
// Getting from a handle back to such a class takes a static_cast, which is valid only if the
// object really is of that type.
class GpGraphics : public GpObject {};
// The five brush classes below correspond to the five BrushType values, though not in the same
// order. Conversion to GpBrush* is implicit; the way back needs a cast and knowledge of the kind.
class GpBrush : public GpObject {};
class GpSolidFill : public GpBrush {};
class GpHatch : public GpBrush {};
class GpTexture : public GpBrush {};
class GpLineGradient : public GpBrush {};
class GpPathGradient : public GpBrush {};
class GpPen : public GpObject {};
class GpPath : public GpObject {};
class GpRegion : public GpObject {};
class GpMatrix : public GpObject {};
class GpImage : public GpObject {};
class GpBitmap : public GpImage {};
class GpMetafile : public GpImage {};
// Derives from GpObject and not from GpImage, so a cached bitmap isn't accepted where a GpImage*
// is expected.
class GpCachedBitmap : public GpObject {};
class GpImageAttributes : public GpObject {};
class GpFontFamily : public GpObject {};
class GpFont : public GpObject {};
class GpFontCollection : public GpObject {};
class GpStringFormat : public GpObject {};
