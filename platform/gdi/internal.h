#pragma once
// The drawing layer's own objects: what every GDI handle stands for, the state of a device
// context, and the drawing target a DC resolves to. Only the files of this folder include it.

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/gdi/wingdi.h"

namespace kx::text {
class Font;
} // namespace kx::text

namespace kx::gdi::detail {

// Icons and cursors share the object table but are no GDI objects for GetObjectType.
constexpr DWORD kIconType = 0x100;

// ---------------------------------------------------------------------------------------------
// A region value (pixman) with value semantics.

// Coordinates beyond this are clamped: far outside any surface, far from overflowing.
constexpr int kCoordLimit = 1 << 27;
constexpr int clamp_coord(long long v) {
  return v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : int(v);
}

class Region {
public:
  Region() { pixman_region32_init(&FData); }
  Region(int ALeft, int ATop, int ARight, int ABottom) {
    ALeft = clamp_coord(ALeft), ATop = clamp_coord(ATop), ARight = clamp_coord(ARight), ABottom = clamp_coord(ABottom);
    if (ARight > ALeft && ABottom > ATop)
      pixman_region32_init_rect(&FData, ALeft, ATop, unsigned(ARight - ALeft), unsigned(ABottom - ATop));
    else
      pixman_region32_init(&FData);
  }
  explicit Region(const RECT& R) : Region(R.left, R.top, R.right, R.bottom) {}
  explicit Region(const pixman_region32_t* AData) {
    pixman_region32_init(&FData);
    if (AData) pixman_region32_copy(&FData, const_cast<pixman_region32_t*>(AData));
  }
  Region(const Region& AOther) : Region(&AOther.FData) {}
  Region(Region&& AOther) noexcept {
    FData = AOther.FData;
    pixman_region32_init(&AOther.FData);
  }
  Region& operator=(const Region& AOther) {
    if (this != &AOther) pixman_region32_copy(&FData, const_cast<pixman_region32_t*>(&AOther.FData));
    return *this;
  }
  Region& operator=(Region&& AOther) noexcept {
    if (this != &AOther) {
      pixman_region32_fini(&FData);
      FData = AOther.FData;
      pixman_region32_init(&AOther.FData);
    }
    return *this;
  }
  ~Region() { pixman_region32_fini(&FData); }

  pixman_region32_t* Data() { return &FData; }
  const pixman_region32_t* Data() const { return &FData; }
  pixman_region32_t* Mutable() const { return const_cast<pixman_region32_t*>(&FData); }

  bool Empty() const { return !pixman_region32_not_empty(Mutable()); }
  int Count() const { return pixman_region32_n_rects(Mutable()); }
  const pixman_box32_t* Boxes(int& ACount) const { return pixman_region32_rectangles(Mutable(), &ACount); }
  RECT Extents() const {
    if (Empty()) return {0, 0, 0, 0};
    const pixman_box32_t* e = pixman_region32_extents(Mutable());
    return {e->x1, e->y1, e->x2, e->y2};
  }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const {
    int n = Count();
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
  }
  // Moved regions keep to the coordinate limits (what moves past them is cut off).
  void Translate(int dx, int dy) {
    if (!dx && !dy) return;
    dx = std::clamp(dx, -2 * kCoordLimit, 2 * kCoordLimit);
    dy = std::clamp(dy, -2 * kCoordLimit, 2 * kCoordLimit);
    pixman_region32_translate(&FData, dx, dy);
    pixman_region32_intersect_rect(&FData, &FData, -kCoordLimit, -kCoordLimit, 2u * kCoordLimit, 2u * kCoordLimit);
  }
  void Intersect(const Region& AOther) { pixman_region32_intersect(&FData, &FData, AOther.Mutable()); }
  void IntersectRect(int l, int t, int r, int b) {
    l = clamp_coord(l), t = clamp_coord(t), r = clamp_coord(r), b = clamp_coord(b);
    if (r <= l || b <= t) {
      pixman_region32_clear(&FData);
      return;
    }
    pixman_region32_intersect_rect(&FData, &FData, l, t, unsigned(r - l), unsigned(b - t));
  }
  void Unite(const Region& AOther) { pixman_region32_union(&FData, &FData, AOther.Mutable()); }
  void UniteRect(int l, int t, int r, int b) {
    l = clamp_coord(l), t = clamp_coord(t), r = clamp_coord(r), b = clamp_coord(b);
    if (r > l && b > t) pixman_region32_union_rect(&FData, &FData, l, t, unsigned(r - l), unsigned(b - t));
  }
  void Subtract(const Region& AOther) { pixman_region32_subtract(&FData, &FData, AOther.Mutable()); }
  void Xor(const Region& AOther) {
    Region a(*this), b(AOther);
    a.Subtract(AOther);
    b.Subtract(*this);
    a.Unite(b);
    *this = std::move(a);
  }
  void Clear() { pixman_region32_clear(&FData); }
  bool Contains(int x, int y) const { return pixman_region32_contains_point(Mutable(), x, y, nullptr); }
  bool Equals(const Region& AOther) const {
    return pixman_region32_equal(Mutable(), AOther.Mutable());
  }
  // Rows given as half-open spans: each entry is y, x1, x2.
  static Region FromSpans(const std::vector<std::array<int, 3>>& ASpans);

private:
  pixman_region32_t FData;
};

// Rows outside the window are not scan converted: while a drawing call runs, its target limits
// them to what it can show (device rows), so a huge shape costs no more than a visible one.
class RowWindow {
public:
  RowWindow(int AFirst, int ALast);
  ~RowWindow();
  RowWindow(const RowWindow&) = delete;
  RowWindow& operator=(const RowWindow&) = delete;
  static int First();
  static int Last();

private:
  int FOldFirst, FOldLast;
};

// ---------------------------------------------------------------------------------------------
// Objects

struct GdiObject {
  explicit GdiObject(DWORD AType) : Type(AType) {}
  virtual ~GdiObject() = default;
  const DWORD Type;
  bool Stock = false;
  std::uint32_t Handle = 0;
  // DC states (current or saved) holding the object, and a deletion waiting for them to let go.
  int Holders = 0;
  bool DeletePending = false;
};

struct PenObject : GdiObject {
  PenObject(bool AExt) : GdiObject(AExt ? OBJ_EXTPEN : OBJ_PEN) {}
  UINT Style = PS_SOLID; // style, end cap, join and type bits
  int Width = 0;
  COLORREF Color = 0;
  UINT BrushStyle = BS_SOLID;
  ULONG_PTR Hatch = 0;
  std::vector<DWORD> UserStyle;
  bool DCPen = false;
  UINT Kind() const { return Style & PS_STYLE_MASK; }
  bool Geometric() const { return (Style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(OBJ_BRUSH) {}
  LOGBRUSH Log{};
  // Pattern brushes: the tile, and whether its pixels are 0/1 bits drawn in the text and
  // background colours of the DC (monochrome patterns).
  int TileWidth = 0;
  int TileHeight = 0;
  std::vector<std::uint32_t> Tile;
  bool MonoTile = false;
  bool DCBrush = false;
  int SysColorIndex = -1;
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(OBJ_FONT) {}
  LOGFONTW Log{};
  mutable std::shared_ptr<kx::text::Font> Realized;  // the text engine's font, made on first use
};

struct PaletteObject : GdiObject {
  PaletteObject() : GdiObject(OBJ_PAL) {}
  std::vector<PALETTEENTRY> Entries;
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  int Width = 0;
  int Height = 0;
  int BitsPixel = 32; // the format callers see; drawing always works on Pixels
  std::shared_ptr<Surface> Pixels;
  // DIB sections: the caller-visible bits, in their own format and row order.
  bool IsDIB = false;
  // The bits: DIBOwned's when the section made them, else the caller's memory.
  std::unique_ptr<std::uint8_t[]> DIBOwned;
  std::uint8_t* DIBBits = nullptr;
  std::size_t DIBSize = 0;
  int DIBStride = 0;
  bool TopDown = false;
  DWORD Compression = BI_RGB;
  DWORD Masks[3] = {0, 0, 0};
  std::vector<RGBQUAD> ColorTable;
  std::uint32_t SelectedDC = 0;
  SIZE Dimension{0, 0};

  bool Monochrome() const { return BitsPixel == 1; }
  // Non-32-bit DIB sections keep their own bits; Pixels is a working copy synced around drawing.
  bool NeedsSync() const { return IsDIB && !(BitsPixel == 32 && Compression == BI_RGB); }
  void LoadFromDIB();
  void StoreToDIB();
  int WidthBytes() const { return ((Width * BitsPixel + 15) / 16) * 2; }
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(OBJ_REGION) {}
  Region Rgn;
};

struct IconObject : GdiObject {
  IconObject() : GdiObject(kIconType) {}
  ~IconObject() override;
  BOOL IsIcon = TRUE;
  DWORD HotX = 0;
  DWORD HotY = 0;
  HBITMAP Mask = nullptr;  // owned
  HBITMAP Color = nullptr; // owned; null for monochrome icons (mask is then twice as high)
};

// A DC state's hold on an object: keeps it alive and tells DeleteObject to wait.
class ObjRef {
public:
  ObjRef() = default;
  explicit ObjRef(std::shared_ptr<GdiObject> AObject);
  ObjRef(const ObjRef& AOther) : ObjRef(AOther.FObject) {}
  ObjRef(ObjRef&& AOther) noexcept : FObject(std::move(AOther.FObject)) {}
  ObjRef& operator=(ObjRef AOther) {
    std::swap(FObject, AOther.FObject);
    return *this;
  }
  ~ObjRef();
  GdiObject* Get() const { return FObject.get(); }
  template <typename T> T* As() const { return static_cast<T*>(FObject.get()); }
  std::uint32_t Handle() const { return FObject ? FObject->Handle : 0; }
  const std::shared_ptr<GdiObject>& Shared() const { return FObject; }
  explicit operator bool() const { return bool(FObject); }

private:
  std::shared_ptr<GdiObject> FObject;
};

// ---------------------------------------------------------------------------------------------
// Device contexts

struct PathData {
  enum class State { None, Open, Closed };
  State Status = State::None;
  std::vector<POINT> Points; // device coordinates
  std::vector<BYTE> Types;
  bool NewFigure = true;
};

struct DCState {
  ObjRef Pen, Brush, Font, Bitmap, Palette;
  COLORREF TextColor = 0;
  COLORREF BkColor = 0xFFFFFF;
  COLORREF DCBrushColor = 0xFFFFFF;
  COLORREF DCPenColor = 0;
  int BkMode = OPAQUE;
  int ROP2 = R2_COPYPEN;
  int PolyFillMode = ALTERNATE;
  int StretchMode = BLACKONWHITE;
  int MapMode = MM_TEXT;
  int GraphicsMode = GM_COMPATIBLE;
  int ArcDirection = AD_COUNTERCLOCKWISE;
  UINT TextAlign = 0;
  int TextCharExtra = 0;
  int BreakExtra = 0;
  int BreakCount = 0;
  POINT WindowOrg{0, 0};
  POINT ViewportOrg{0, 0};
  SIZE WindowExt{1, 1};
  SIZE ViewportExt{1, 1};
  XFORM World{1, 0, 0, 1, 0, 0};
  POINT BrushOrg{0, 0};
  POINT CurPos{0, 0};
  std::optional<Region> Clip; // device coordinates
  PathData Path;
};

struct DCObject : GdiObject {
  enum class Kind { Memory, Surface, Display };
  DCObject(Kind AKind) : GdiObject(AKind == Kind::Memory ? OBJ_MEMDC : OBJ_DC), DCKind(AKind) {}
  Kind DCKind;
  // Window DCs: the surface, where device (0, 0) lies on it, and what of it the window may touch.
  std::shared_ptr<Surface> WindowSurface;
  POINT Origin{0, 0};
  std::optional<Region> Visible;
  HWND Window = nullptr;
  POINT ScreenOrigin{0, 0};
  DCState State;
  std::vector<DCState> Saved;
};

// The pixels a DC draws on, the offset from device to surface coordinates and everything that
// limits drawing (bounds, visible region, clip region) as one region in surface coordinates.
// Non-32-bit DIB sections are brought in on creation and written back when the target ends.
class Target {
public:
  explicit Target(DCObject& ADC);
  ~Target();
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  bool Valid() const { return FSurface != nullptr; }
  Surface& Pixels() const { return *FSurface; }
  int OffsetX() const { return FOffsetX; }
  int OffsetY() const { return FOffsetY; }
  const Region& Clip() const { return FClip; }
  bool Mono() const { return FBitmap && FBitmap->Monochrome(); }
  BitmapObject* Bitmap() const { return FBitmap; }
  void MarkWritten() { FWritten = true; }

private:
  Surface* FSurface = nullptr;
  std::shared_ptr<Surface> FKeep;
  BitmapObject* FBitmap = nullptr;
  int FOffsetX = 0;
  int FOffsetY = 0;
  Region FClip;
  bool FWritten = false;
  std::optional<RowWindow> FRows;
};

// ---------------------------------------------------------------------------------------------
// Object table

std::uint32_t handle_number(const void* AHandle);
template <typename H> H to_handle(std::uint32_t ANumber) { return reinterpret_cast<H>(std::uintptr_t(ANumber)); }

std::uint32_t add_object(std::shared_ptr<GdiObject> AObject);
std::shared_ptr<GdiObject> find_object(const void* AHandle);
void remove_object(std::uint32_t AHandle);

template <typename T> std::shared_ptr<T> find_as(const void* AHandle, DWORD AType) {
  auto obj = find_object(AHandle);
  if (!obj || obj->Type != AType) return nullptr;
  return std::static_pointer_cast<T>(obj);
}
std::shared_ptr<DCObject> find_dc(HDC ADC);
std::shared_ptr<PenObject> find_pen(const void* AHandle);
inline std::shared_ptr<BrushObject> find_brush(const void* AHandle) {
  return find_as<BrushObject>(AHandle, OBJ_BRUSH);
}
inline std::shared_ptr<BitmapObject> find_bitmap(const void* AHandle) {
  return find_as<BitmapObject>(AHandle, OBJ_BITMAP);
}
inline std::shared_ptr<RegionObject> find_region(const void* AHandle) {
  return find_as<RegionObject>(AHandle, OBJ_REGION);
}
inline std::shared_ptr<FontObject> find_font(const void* AHandle) { return find_as<FontObject>(AHandle, OBJ_FONT); }

// The stock object of an index (never null for a valid index).
std::shared_ptr<GdiObject> stock_object(int AIndex);
// The 1 x 1 monochrome bitmap of a fresh memory DC.
std::shared_ptr<GdiObject> default_bitmap();

// A new bitmap object of the given caller-visible depth and size (pixels zeroed).
std::shared_ptr<BitmapObject> new_bitmap(int AWidth, int AHeight, int ABitsPixel);
HBITMAP add_bitmap(std::shared_ptr<BitmapObject> ABitmap);

int screen_width();
int screen_height();
// What a DC can draw on at all, and that limited by its clip region (device coordinates).
Region visible_device(const DCObject& ADC);
Region effective_clip(const DCObject& ADC);
// A logical region in device coordinates.
Region region_to_device(const DCState& AState, const Region& ARegion);
HRGN add_region(Region ARegion);

// ---------------------------------------------------------------------------------------------
// Coordinates

struct Transform {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
  bool Translation = true; // only an integer offset: the exact pixel rules apply
  int Tx = 0, Ty = 0;
  void Apply(double x, double y, double& ox, double& oy) const {
    ox = x * M11 + y * M21 + Dx;
    oy = x * M12 + y * M22 + Dy;
  }
};
Transform logical_to_device(const DCState& AState);
POINT lp_to_dp(const DCState& AState, POINT APoint);
POINT dp_to_lp(const DCState& AState, POINT APoint);
// A logical rectangle in device coordinates, normalized.
RECT lp_to_dp_rect(const DCState& AState, const RECT& ARect);

// ---------------------------------------------------------------------------------------------
// Colours

constexpr std::uint32_t colorref_to_pixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF pixel_to_colorref(std::uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// Palette-relative and palette-index colours resolve to their RGB on a true-colour device.
COLORREF resolve_color(COLORREF c);
// The nearest of black and white, as drawing on a monochrome bitmap sees a colour.
constexpr std::uint32_t mono_pixel(std::uint32_t p) {
  return (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) > 382 ? 0x00FFFFFFu : 0u;
}
// A pen's or brush's colour on a monochrome bitmap: black and white stay; the background colour
// takes the nearer of the two, and any other colour the other one, so that whatever differs from
// the background shows against it.
constexpr std::uint32_t mono_ink(std::uint32_t AInk, std::uint32_t ABackground) {
  const std::uint32_t ink = AInk & 0x00FFFFFFu;
  if (ink == 0 || ink == 0x00FFFFFFu) return ink;
  const std::uint32_t back = mono_pixel(ABackground);
  return ink == (ABackground & 0x00FFFFFFu) ? back : back ^ 0x00FFFFFFu;
}

} // namespace kx::gdi::detail
