#pragma once
// What the library's handles stand for. Only the files of this folder include it.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdiplus/gdiplusflat.h"
#include "platform/gdiplus/geometry.h"
#include "platform/rtl/String.h"

namespace kx::gdiplus {

// The object behind a handle when it is of that kind, else null (so a wrong kind of handle
// answers InvalidParameter as a null one does). A caller may hand in a handle of another kind
// under this type, so the pointer is taken as the common root (every handle's first and only
// base chain starts there) before its real type is asked.
template <typename T, typename H> T* as(H* AHandle) {
  static_assert(std::is_base_of_v<GpObject, std::remove_const_t<H>>);
  if (!AHandle) return nullptr;
  auto* root = reinterpret_cast<GpObject*>(const_cast<std::remove_const_t<H>*>(AHandle));
  return dynamic_cast<T*>(root);
}

// Guards every entry point: exceptions (out of memory above all) become statuses.
template <typename F> Status guarded(F&& AFunction) noexcept {
  try {
    return AFunction();
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  } catch (...) {
    return GenericError;
  }
}

// ---------------------------------------------------------------------------------------------
// Matrices and paths

struct MatrixObject final : GpMatrix {
  Affine M;
};

struct PathObject final : GpPath {
  PathData Data;
};

// ---------------------------------------------------------------------------------------------
// Images

// How a bitmap keeps its pixels: 32 bits each, 0xAARRGGBB, premultiplied (PARGB), straight
// (ARGB) or with the alpha byte meaningless (RGB, read as opaque).
enum class Storage { PARGB, ARGB, RGB };

struct BitmapObject final : GpBitmap {
  BitmapObject() = default;
  BitmapObject(const BitmapObject& AOther);
  ~BitmapObject() override;

  // Own pixels of that size and storage, zeroed unless the caller fills every one; false when the
  // size is absurd.
  bool Allocate(int AWidth, int AHeight, Storage AStorage, bool AZeroed = true);
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(Scan0 + std::ptrdiff_t(y) * Stride);
  }
  // A pixel as straight ARGB.
  ARGB Get(int x, int y) const;
  void Set(int x, int y, ARGB AColor);
  // Something changed the pixels: cached views are stale.
  void Touch() { ++Generation; }

  int Width = 0;
  int Height = 0;
  PixelFormat Format = PixelFormat32bppARGB; // what callers are told
  Storage Kind = Storage::ARGB;
  GUID RawFormat = ImageFormatMemoryBMP;
  REAL DpiX = 96, DpiY = 96;
  UINT Flags = 0;
  std::vector<ARGB> Palette;
  std::unique_ptr<std::uint8_t[]> Own;
  std::uint8_t* Scan0 = nullptr; // the top row; caller memory or Own
  int Stride = 0;                // bytes, positive
  bool External = false;         // Scan0 is the caller's memory, which the caller may change
  // Multi-frame images (GIF animations, TIFF pages) keep their other frames decoded.
  std::vector<std::shared_ptr<BitmapObject>> Frames;
  GUID FrameDimension = FrameDimensionPage;
  UINT ActiveFrame = 0;

  // LockBits state.
  bool Locked = false;
  std::unique_ptr<std::uint8_t[]> LockBuffer;
  GpRect LockRect{};
  UINT LockFlags = 0;
  PixelFormat LockFormat = 0;

  // A premultiplied copy for drawing from straight pixels, and cairo surfaces over the pixels.
  std::uint64_t Generation = 1;
  std::uint64_t ViewGeneration = 0;
  std::unique_ptr<std::uint32_t[]> View;
  cairo_surface_t* ViewSurface = nullptr;
};

// A cairo surface of the bitmap's pixels as they are now, premultiplied (owned by the bitmap;
// valid until the bitmap changes).
cairo_surface_t* source_surface(BitmapObject& ABitmap);
// A new bitmap in own memory with the same pixels in straight or premultiplied form.
std::unique_ptr<BitmapObject> clone_area(const BitmapObject& ASource, int x, int y, int w, int h,
                                         PixelFormat AFormat);

// Largest side and pixel count the library accepts: images beyond them are refused, not
// attempted.
constexpr int kMaxImageSide = 1 << 15;
constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 28;
inline bool sane_size(std::int64_t w, std::int64_t h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

struct CachedBitmapObject final : GpCachedBitmap {
  std::unique_ptr<BitmapObject> Bitmap; // premultiplied
};

// Colour adjustments of image attributes, per adjust type.
struct ColorAdjust {
  bool Set = false; // anything given for this type (else the default type's settings apply)
  bool NoOp = false;
  bool MatrixEnabled = false;
  ColorMatrix Matrix{};
  ColorMatrix GrayMatrix{};
  ColorMatrixFlags MatrixFlags = ColorMatrixFlagsDefault;
  bool KeyEnabled = false;
  ARGB KeyLow = 0, KeyHigh = 0;
  bool GammaEnabled = false;
  REAL Gamma = 1;
  bool ThresholdEnabled = false;
  REAL Threshold = 0;
  bool RemapEnabled = false;
  std::vector<ColorMap> Remap;
};

struct ImageAttributesObject final : GpImageAttributes {
  ColorAdjust Types[ColorAdjustTypeCount];
  WrapMode Wrap = WrapModeClamp;
  ARGB WrapColor = 0;
  // The settings that apply to a kind of drawing (bitmaps, brushes ...).
  const ColorAdjust& For(ColorAdjustType AType) const {
    return Types[AType].Set ? Types[AType] : Types[ColorAdjustTypeDefault];
  }
};

// ---------------------------------------------------------------------------------------------
// Brushes and pens

struct SolidFillObject final : GpSolidFill {
  ARGB Color = 0;
};

struct HatchObject final : GpHatch {
  HatchStyle Style = HatchStyleHorizontal;
  ARGB Fore = 0, Back = 0;
};

struct TextureObject final : GpTexture {
  TextureObject() = default;
  TextureObject(const TextureObject& AOther);
  std::unique_ptr<BitmapObject> Image;
  WrapMode Wrap = WrapModeTile;
  Affine Transform;
};

// How colour runs along a gradient: blend factors between the two colours, or preset colours.
struct Blend {
  std::vector<REAL> Factors, Positions;
  std::vector<ARGB> PresetColors;
  std::vector<REAL> PresetPositions;
  bool Gamma = false;
};

struct LineGradientObject final : GpLineGradient {
  GpRectF Rect{};
  ARGB Colors[2] = {0, 0};
  // Maps the gradient's own space (colour runs along x from 0 to 1) to the brush's space.
  Affine Base;
  Affine Transform;
  WrapMode Wrap = WrapModeTile;
  Blend Blending;
};

struct PathGradientObject final : GpPathGradient {
  PathData Path;
  ARGB Center = 0xFFFFFFFF;
  std::vector<ARGB> Surround{0xFFFFFFFF};
  GpPointF CenterPoint{};
  WrapMode Wrap = WrapModeClamp;
  Affine Transform;
  Blend Blending;
  REAL FocusX = 0, FocusY = 0;
};

std::unique_ptr<GpBrush> clone_brush(const GpBrush& ABrush);
BrushType brush_type(const GpBrush& ABrush);

struct PenObject final : GpPen {
  PenObject() = default;
  PenObject(const PenObject& AOther);
  REAL Width = 1;
  Unit PenUnit = UnitWorld;
  std::unique_ptr<GpBrush> Brush;
  DashStyle Dash = DashStyleSolid;
  std::vector<REAL> DashArray; // in widths, for DashStyleCustom
  REAL DashOffset = 0;
  DashCap DashCapStyle = DashCapFlat;
  LineCap StartCap = LineCapFlat, EndCap = LineCapFlat;
  LineJoin Join = LineJoinMiter;
  REAL MiterLimit = 10;
  PenAlignment Alignment = PenAlignmentCenter;
  Affine Transform;
  std::vector<REAL> Compound;
};

// ---------------------------------------------------------------------------------------------
// Regions: a tree of shapes combined, resolved to pixels only when used.

struct RegionNode {
  enum class Kind { Empty, Infinite, Rect, Path, Combine };
  Kind Type = Kind::Infinite;
  GpRectF Rect{};
  PathData Path;
  CombineMode Mode = CombineModeReplace;
  std::shared_ptr<const RegionNode> Left, Right;
};

struct RegionObject final : GpRegion {
  std::shared_ptr<const RegionNode> Root = std::make_shared<RegionNode>();
};

// The pixels of the region under the transform (pixel centres inside).
PixRegion rasterize(const RegionNode& ANode, const Affine& AMatrix);
std::shared_ptr<const RegionNode> transformed(const std::shared_ptr<const RegionNode>& ANode,
                                              const Affine& AMatrix);
std::shared_ptr<const RegionNode> combined(std::shared_ptr<const RegionNode> ALeft,
                                           std::shared_ptr<const RegionNode> ARight, CombineMode AMode);
// A region of pixel rectangles (device space) as a node.
std::shared_ptr<const RegionNode> region_of_pixels(const PixRegion& APixels);

// ---------------------------------------------------------------------------------------------
// Text

struct FontFamilyObject final : GpFontFamily {
  String Name;
};

struct FontCollectionObject final : GpFontCollection {
  bool Installed = true;
  std::vector<String> Families;
};

struct FontObject final : GpFont {
  String Family;
  REAL EmSize = 0;
  INT Style = FontStyleRegular;
  Unit SizeUnit = UnitPoint;
};

struct StringFormatObject final : GpStringFormat {
  INT Flags = 0;
  StringAlignment Align = StringAlignmentNear;
  StringAlignment LineAlign = StringAlignmentNear;
  StringTrimming Trimming = StringTrimmingCharacter;
  INT HotkeyPrefix = HotkeyPrefixNone;
  REAL FirstTabOffset = 0;
  std::vector<REAL> TabStops;
  LANGID DigitLanguage = 0;
  StringDigitSubstitute DigitSubstitute = StringDigitSubstituteUser;
  std::vector<CharacterRange> Ranges;
  bool Typographic = false; // no padding around the text
};

// ---------------------------------------------------------------------------------------------
// Graphics

struct DrawingState {
  Affine World;
  Unit PageUnit = UnitDisplay;
  REAL PageScale = 1;
  std::optional<PixRegion> Clip; // device pixels; none: everywhere
  SmoothingMode Smoothing = SmoothingModeNone;
  InterpolationMode Interpolation = InterpolationModeBilinear;
  CompositingMode Compositing = CompositingModeSourceOver;
  CompositingQuality Quality = CompositingQualityDefault;
  PixelOffsetMode PixelOffset = PixelOffsetModeDefault;
  TextRenderingHint TextHint = TextRenderingHintSystemDefault;
  UINT TextContrast = 4;
  INT OriginX = 0, OriginY = 0;
};

struct GraphicsObject final : GpGraphics {
  ~GraphicsObject() override;
  HDC DC = nullptr;
  HWND Window = nullptr; // the window whose DC the graphics took and gives back
  BitmapObject* Image = nullptr;
  bool DCOut = false;    // GetDC handed out a DC that was not released yet
  HDC ImageDC = nullptr; // GetDC of an image graphics: a DC over a copy of the pixels
  HBITMAP ImageDCBitmap = nullptr;
  DrawingState State;
  std::vector<std::pair<UINT, DrawingState>> Saved;
  UINT NextState = 1;
  // The cairo context of the last drawing, kept while it draws on the same pixels.
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  const void* SurfaceData = nullptr;
  int SurfaceWidth = 0, SurfaceHeight = 0, SurfaceStride = 0;
  cairo_format_t SurfaceFormat = CAIRO_FORMAT_ARGB32;
  std::optional<PixRegion> CrClip; // what the context is clipped to now (surface pixels)
};

// World to page to device: the page unit and scale.
Affine page_transform(const DrawingState& AState);
// World to device pixels (the DC's origins included); AShape: shapes' half-pixel offset too.
Affine world_to_device(GraphicsObject& AGraphics, bool AShape);
// Device pixels that can be drawn on at all: the image's bounds, or the DC's visible area
// (device coordinates); an invalid DC gives nothing.
PixRegion device_bounds(GraphicsObject& AGraphics);
// What drawing may touch in device pixels: the bounds and the clip.
PixRegion visible_clip(GraphicsObject& AGraphics);

} // namespace kx::gdiplus
