// Device contexts: creation, the state and its save stack, object selection, attributes,
// coordinate spaces and the surface DCs of the window system.

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/internal.h"
#include "platform/gdi/wingdi.h"

namespace kx::gdi::detail {

namespace {

// Keeps device contexts and the state that drawing reads from them. new_dc builds each one with
// stock objects, add_object turns it into a handle, and the public calls go back from handle to DC
// through find_dc, so an unknown handle ends in an error value. SaveDC and RestoreDC copy the
// whole DCState onto a stack and back. Drawing code makes a Target from a DC to get pixels, offset
// and clip, and uses logical_to_device to turn the map mode, origins, extents and world transform
// into one matrix. The screen figures below are process-wide and are read when a caller asks for
// them.
std::atomic<int> g_screen_width{1920};
std::atomic<int> g_screen_bits_per_pixel{32};
std::atomic<int> g_screen_height{1080};

// The bitmap stays unset here because only memory DCs start with one; new_dc adds it.
void init_state(DCState& AState) {
  AState.Pen = ObjRef(stock_object(BLACK_PEN));
  AState.Brush = ObjRef(stock_object(WHITE_BRUSH));
  AState.Font = ObjRef(stock_object(SYSTEM_FONT));
  AState.Palette = ObjRef(stock_object(DEFAULT_PALETTE));
}

// Whether any state of the DC still holds the bitmap.
bool dc_holds(const DCObject& ADC, const GdiObject* AObject) {
  if (ADC.State.Bitmap.Get() == AObject) return true;
  // Saved states count too, because RestoreDC can bring their bitmap back.
  for (const auto& s : ADC.Saved)
    if (s.Bitmap.Get() == AObject) return true;
  return false;
}

// Call this after the DC's state has been changed, since it looks at what the DC holds now. Select
// A, save, then select B: A stays owned because the saved state still holds it. After RestoreDC
// brings A back, B is in no state and its SelectedDC becomes 0.
void release_bitmap_owner(const DCObject& ADC, GdiObject* AObject) {
  if (AObject && !dc_holds(ADC, AObject)) static_cast<BitmapObject*>(AObject)->SelectedDC = 0;
}

std::shared_ptr<DCObject> new_dc(DCObject::Kind AKind) {
  auto dc = std::make_shared<DCObject>(AKind);
  init_state(dc->State);
  // A memory DC has a bitmap from the start, so the first SelectObject has an old one to return
  // and the caller can select that back later.
  if (AKind == DCObject::Kind::Memory) dc->State.Bitmap = ObjRef(default_bitmap());
  return dc;
}

} // namespace

int screen_width() { return g_screen_width; }
int screen_height() { return g_screen_height; }

// Resolves a DC to the surface it draws on. The early returns leave FSurface without a surface: a
// memory DC whose bitmap has no pixels, a surface DC without a surface, and a display DC.
Target::Target(DCObject& ADC) {
  if (ADC.DCKind == DCObject::Kind::Memory) {
    FBitmap = ADC.State.Bitmap.As<BitmapObject>();
    if (!FBitmap || !FBitmap->Pixels) return;
    // Sharing the pixels keeps them alive as long as this Target.
    FKeep = FBitmap->Pixels;
    // These bitmaps have their bits in a separate DIB, so the pixels are refreshed before drawing
    // and the destructor stores them back.
    if (FBitmap->NeedsSync()) FBitmap->LoadFromDIB();
  } else if (ADC.DCKind == DCObject::Kind::Surface) {
    FKeep = ADC.WindowSurface;
    if (!FKeep) return;
    FKeep->EnsurePixels();
    FOffsetX = ADC.Origin.x;
    FOffsetY = ADC.Origin.y;
  } else {
    return;
  }
  FSurface = FKeep.get();
  FClip = Region(0, 0, FSurface->Width(), FSurface->Height());
  // Visible is already in surface coordinates and is intersected as it is, while State.Clip is
  // relative to the DC and has to be moved by the offset first.
  if (ADC.Visible) FClip.Intersect(*ADC.Visible);
  if (ADC.State.Clip) {
    // Translate a copy, so that the clip stored in the DC keeps its own coordinates.
    Region clip = *ADC.State.Clip;
    clip.Translate(FOffsetX, FOffsetY);
    FClip.Intersect(clip);
  }
  // One row more on each side, so that outlines find their neighbours at the edges.
  RECT e = FClip.Extents();
  // Rows are counted relative to the DC, so the surface offset is taken off again. Clip rows 10 to
  // 20 with an offset of 5 give 4 to 16.
  FRows.emplace(e.top - FOffsetY - 1, e.bottom - FOffsetY + 1);
}

Target::~Target() {
  // Stores back only when something was written, so a Target used just for reading leaves the DIB
  // bits alone.
  if (FWritten && FBitmap && FBitmap->NeedsSync()) FBitmap->StoreToDIB();
}

// Folds the world transform, window origin, scale and viewport origin into one matrix. In
// MM_LOMETRIC with zero origins the scale is 96/254 and -96/254, so logical (254, 254) becomes
// device (96, -96).
Transform logical_to_device(const DCState& AState) {
  Transform t;
  double sx = 1, sy = 1;
  // A zero window extent would divide by zero, so the scale stays 1 in that case.
  if (AState.MapMode != MM_TEXT && AState.WindowExt.cx && AState.WindowExt.cy) {
    sx = double(AState.ViewportExt.cx) / AState.WindowExt.cx;
    sy = double(AState.ViewportExt.cy) / AState.WindowExt.cy;
  }
  const XFORM& w = AState.World;
  // Outside GM_ADVANCED the stored world transform is ignored, whatever it holds.
  bool identity = AState.GraphicsMode != GM_ADVANCED ||
                  (w.eM11 == 1 && w.eM12 == 0 && w.eM21 == 0 && w.eM22 == 1 && w.eDx == 0 && w.eDy == 0);
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  if (!identity) {
    m11 = w.eM11, m12 = w.eM12, m21 = w.eM21, m22 = w.eM22, dx = w.eDx, dy = w.eDy;
  }
  // device = (world(p) - window origin) * scale + viewport origin
  t.M11 = m11 * sx;
  t.M21 = m21 * sx;
  t.Dx = (dx - AState.WindowOrg.x) * sx + AState.ViewportOrg.x;
  t.M12 = m12 * sy;
  t.M22 = m22 * sy;
  t.Dy = (dy - AState.WindowOrg.y) * sy + AState.ViewportOrg.y;
  // Translation marks the case where integer addition is enough. It depends on the scale and not
  // on the map mode, so MM_ANISOTROPIC with equal extents takes the short path as well.
  t.Translation = identity && sx == 1 && sy == 1;
  if (t.Translation) {
    t.Tx = AState.ViewportOrg.x - AState.WindowOrg.x;
    t.Ty = AState.ViewportOrg.y - AState.WindowOrg.y;
  }
  return t;
}

POINT lp_to_dp(const DCState& AState, POINT APoint) {
  Transform t = logical_to_device(AState);
  // The sum is made in long long, so two large 32-bit values can't overflow before clamp_coord
  // sees them.
  if (t.Translation) return {clamp_coord((long long)APoint.x + t.Tx), clamp_coord((long long)APoint.y + t.Ty)};
  double x, y;
  t.Apply(APoint.x, APoint.y, x, y);
  // Limiting to 1e12 first keeps the value in the range llround can return; clamp_coord then
  // brings it down to a coordinate.
  return {clamp_coord(std::llround(std::clamp(x, -1e12, 1e12))), clamp_coord(std::llround(std::clamp(y, -1e12, 1e12)))};
}

// Inverts the matrix of logical_to_device. With a scale of 2 and an offset of 10 on both axes,
// device 30 gives x = 20 and det = 4, so the logical value is 20 * 2 / 4 = 10.
POINT dp_to_lp(const DCState& AState, POINT APoint) {
  Transform t = logical_to_device(AState);
  if (t.Translation) return {clamp_coord((long long)APoint.x - t.Tx), clamp_coord((long long)APoint.y - t.Ty)};
  double det = t.M11 * t.M22 - t.M12 * t.M21;
  // A matrix without an inverse leaves the point unchanged.
  if (det == 0) return APoint;
  double x = APoint.x - t.Dx, y = APoint.y - t.Dy;
  double lx = (x * t.M22 - y * t.M21) / det;
  double ly = (y * t.M11 - x * t.M12) / det;
  return {LONG(std::lround(lx)), LONG(std::lround(ly))};
}

RECT lp_to_dp_rect(const DCState& AState, const RECT& ARect) {
  POINT a = lp_to_dp(AState, {ARect.left, ARect.top});
  POINT b = lp_to_dp(AState, {ARect.right, ARect.bottom});
  // Negative scales swap the corners, so they are sorted again. In MM_LOMETRIC with zero origins,
  // top 0 and bottom 254 map to 0 and -96, and the result has top -96 and bottom 0.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace kx::gdi::detail

using namespace kx::gdi::detail;

// ---------------------------------------------------------------------------------------------
// Creation

HDC CreateCompatibleDC(HDC hdc) {
  // The given DC is only checked for existence. Nothing is taken from it, so the new DC is the
  // same for any valid handle and for null.
  if (hdc && !find_dc(hdc)) return nullptr;
  return to_handle<HDC>(add_object(new_dc(DCObject::Kind::Memory)));
}

HDC CreateDCW(LPCWSTR, LPCWSTR, LPCWSTR, const void*) {
  // Only the display exists; a DC on it answers its capabilities and draws nowhere.
  return to_handle<HDC>(add_object(new_dc(DCObject::Kind::Display)));
}

BOOL DeleteDC(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  GdiObject* bitmap = dc->State.Bitmap.Get();
  dc->Saved.clear();
  dc->State = DCState();
  if (bitmap) static_cast<BitmapObject*>(bitmap)->SelectedDC = 0;
  remove_object(dc->Handle);
  return TRUE;
}

// Returns the depth of the stack after the push, which is the number RestoreDC accepts to get back
// to this state; 0 means failure.
int SaveDC(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc) return 0;
  dc->Saved.push_back(dc->State);
  return int(dc->Saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  int count = int(dc->Saved.size());
  // Negative numbers count back from the top. With three saved states, -1 gives level 3, the
  // latest, and -3 gives level 1. Zero and numbers beyond the stack fail without changing
  // anything.
  int level = nSavedDC < 0 ? count + 1 + nSavedDC : nSavedDC;
  if (level < 1 || level > count) return FALSE;
  GdiObject* oldBitmap = dc->State.Bitmap.Get();
  dc->State = std::move(dc->Saved[std::size_t(level - 1)]);
  // The restored level goes as well as those above it, so it has to be moved out first. Restoring
  // level 2 of 3 leaves one saved state, and the next SaveDC returns 2 again.
  dc->Saved.resize(std::size_t(level - 1));
  if (auto* bmp = dc->State.Bitmap.As<BitmapObject>()) bmp->SelectedDC = dc->Handle;
  if (oldBitmap != dc->State.Bitmap.Get()) release_bitmap_owner(*dc, oldBitmap);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  if (!find_dc(hdc)) return 0;
  int w = g_screen_width, h = g_screen_height;
  switch (index) {
  case DRIVERVERSION: return 0x4000;
  case TECHNOLOGY: return DT_RASDISPLAY;
  // Millimetres at 96 pixels per inch: 1920 pixels are 508 mm and 1080 pixels round to 286 mm.
  case HORZSIZE: return int(std::lround(w * 25.4 / 96));
  case VERTSIZE: return int(std::lround(h * 25.4 / 96));
  case HORZRES: case DESKTOPHORZRES: return w;
  case VERTRES: case DESKTOPVERTRES: return h;
  case BITSPIXEL: return g_screen_bits_per_pixel;
  case PLANES: return 1;
  case NUMBRUSHES: case NUMPENS: case NUMCOLORS: return -1;
  case NUMMARKERS: case NUMFONTS: return 0;
  case PDEVICESIZE: return 0;
  case CURVECAPS: return 511;
  case LINECAPS: return 254;
  case POLYGONALCAPS: return 255;
  case TEXTCAPS: return 0x7E07;
  case CLIPCAPS: return 1;
  case RASTERCAPS:
    return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_FLOODFILL |
           RC_STRETCHDIB;
  case ASPECTX: case ASPECTY: return 36;
  case ASPECTXY: return 51;
  // The same 96 is built into HORZSIZE, VERTSIZE and the fixed modes of SetMapMode, so these have
  // to change together.
  case LOGPIXELSX: case LOGPIXELSY: return 96;
  case SIZEPALETTE: case NUMRESERVED: return 0;
  case COLORRES: return 24;
  case VREFRESH: return 60;
  case BLTALIGNMENT: return 0;
  case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_PREMULT_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
  case COLORMGMTCAPS: return 0;
  default: return 0;
  }
}

BOOL GdiFlush() { return TRUE; }

// ---------------------------------------------------------------------------------------------
// Selection

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  auto dc = find_dc(hdc);
  auto obj = find_object(h);
  if (!dc || !obj) return nullptr;
  DCState& s = dc->State;
  switch (obj->Type) {
  case OBJ_PEN:
  case OBJ_EXTPEN: {
    HGDIOBJ old = to_handle<HGDIOBJ>(s.Pen.Handle());
    s.Pen = ObjRef(obj);
    return old;
  }
  case OBJ_BRUSH: {
    HGDIOBJ old = to_handle<HGDIOBJ>(s.Brush.Handle());
    s.Brush = ObjRef(obj);
    return old;
  }
  case OBJ_FONT: {
    HGDIOBJ old = to_handle<HGDIOBJ>(s.Font.Handle());
    s.Font = ObjRef(obj);
    return old;
  }
  case OBJ_BITMAP: {
    // Other kinds draw on a window surface or nowhere, so they take no bitmap.
    if (dc->DCKind != DCObject::Kind::Memory) return nullptr;
    auto* bmp = static_cast<BitmapObject*>(obj.get());
    // A bitmap belongs to one DC at a time. Selecting it again into its own DC is allowed.
    if (bmp->SelectedDC && bmp->SelectedDC != dc->Handle) return nullptr;
    GdiObject* oldObject = s.Bitmap.Get();
    HGDIOBJ old = to_handle<HGDIOBJ>(s.Bitmap.Handle());
    s.Bitmap = ObjRef(obj);
    // Stock bitmaps get no owner here, because many memory DCs hold the default bitmap at once.
    if (!bmp->Stock) bmp->SelectedDC = dc->Handle;
    if (oldObject != obj.get() && oldObject && !oldObject->Stock) release_bitmap_owner(*dc, oldObject);
    return old;
  }
  case OBJ_REGION:
    // For a region the result is the number from SelectClipRgn cast to a handle type, so it must
    // not be selected back.
    return reinterpret_cast<HGDIOBJ>(std::intptr_t(SelectClipRgn(hdc, static_cast<HRGN>(h))));
  case OBJ_PAL:
    return SelectPalette(hdc, static_cast<HPALETTE>(h), FALSE);
  default:
    return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  auto dc = find_dc(hdc);
  if (!dc) return nullptr;
  const DCState& s = dc->State;
  switch (type) {
  case OBJ_PEN: case OBJ_EXTPEN: return to_handle<HGDIOBJ>(s.Pen.Handle());
  case OBJ_BRUSH: return to_handle<HGDIOBJ>(s.Brush.Handle());
  case OBJ_FONT: return to_handle<HGDIOBJ>(s.Font.Handle());
  case OBJ_BITMAP: return to_handle<HGDIOBJ>(s.Bitmap.Handle());
  case OBJ_PAL: return to_handle<HGDIOBJ>(s.Palette.Handle());
  // Regions end up here too: the clip can't be asked for through this call.
  default: return nullptr;
  }
}

// The third argument is ignored, and the palette is simply stored in the state.
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  auto dc = find_dc(hdc);
  auto pal = find_as<PaletteObject>(hPal, OBJ_PAL);
  if (!dc || !pal) return nullptr;
  HPALETTE old = to_handle<HPALETTE>(dc->State.Palette.Handle());
  dc->State.Palette = ObjRef(pal);
  return old;
}

// No palette entries are ever remapped, so a valid DC reports 0 changed entries.
UINT RealizePalette(HDC hdc) { return find_dc(hdc) ? 0 : GDI_ERROR; }

BOOL UpdateColors(HDC hdc) { return find_dc(hdc) ? TRUE : FALSE; }

// ---------------------------------------------------------------------------------------------
// Attributes

namespace {

// T is the type of the field and V that of the API, with casts both ways. The value is stored as
// it comes, so callers with a limited range check it first; a bad handle returns AError and stores
// nothing.
template <typename T, typename V> V exchange_attr(HDC hdc, T DCState::*AField, V AValue, V AError) {
  auto dc = find_dc(hdc);
  if (!dc) return AError;
  V old = V(dc->State.*AField);
  dc->State.*AField = T(AValue);
  return old;
}

template <typename T, typename V> V read_attr(HDC hdc, T DCState::*AField, V AError) {
  auto dc = find_dc(hdc);
  return dc ? V(dc->State.*AField) : AError;
}

} // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color) { return exchange_attr(hdc, &DCState::TextColor, color, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return read_attr(hdc, &DCState::TextColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF color) { return exchange_attr(hdc, &DCState::BkColor, color, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return read_attr(hdc, &DCState::BkColor, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return exchange_attr(hdc, &DCState::BkMode, mode, 0);
}
int GetBkMode(HDC hdc) { return read_attr(hdc, &DCState::BkMode, 0); }

int SetROP2(HDC hdc, int rop2) {
  // The raster operation codes are consecutive, so a range check covers them all.
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return exchange_attr(hdc, &DCState::ROP2, rop2, 0);
}
int GetROP2(HDC hdc) { return read_attr(hdc, &DCState::ROP2, 0); }

int SetPolyFillMode(HDC hdc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return exchange_attr(hdc, &DCState::PolyFillMode, mode, 0);
}
int GetPolyFillMode(HDC hdc) { return read_attr(hdc, &DCState::PolyFillMode, 0); }

int SetStretchBltMode(HDC hdc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return exchange_attr(hdc, &DCState::StretchMode, mode, 0);
}
int GetStretchBltMode(HDC hdc) { return read_attr(hdc, &DCState::StretchMode, 0); }

UINT SetTextAlign(HDC hdc, UINT align) { return exchange_attr(hdc, &DCState::TextAlign, align, GDI_ERROR); }
UINT GetTextAlign(HDC hdc) { return read_attr(hdc, &DCState::TextAlign, GDI_ERROR); }
int SetTextCharacterExtra(HDC hdc, int extra) {
  // Zero is a valid spacing, so failure needs a value of its own.
  return exchange_attr(hdc, &DCState::TextCharExtra, extra, int(0x80000000));
}
int GetTextCharacterExtra(HDC hdc) { return read_attr(hdc, &DCState::TextCharExtra, int(0x80000000)); }

int SetArcDirection(HDC hdc, int dir) {
  if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE) return 0;
  return exchange_attr(hdc, &DCState::ArcDirection, dir, 0);
}
int GetArcDirection(HDC hdc) { return read_attr(hdc, &DCState::ArcDirection, 0); }

COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
  return exchange_attr(hdc, &DCState::DCBrushColor, color, CLR_INVALID);
}
COLORREF GetDCBrushColor(HDC hdc) { return read_attr(hdc, &DCState::DCBrushColor, CLR_INVALID); }
COLORREF SetDCPenColor(HDC hdc, COLORREF color) { return exchange_attr(hdc, &DCState::DCPenColor, color, CLR_INVALID); }
COLORREF GetDCPenColor(HDC hdc) { return read_attr(hdc, &DCState::DCPenColor, CLR_INVALID); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  // The old origin is handed out before it is overwritten. The pointer is optional here, while
  // GetBrushOrgEx fails without one.
  if (lppt) *lppt = dc->State.BrushOrg;
  dc->State.BrushOrg = {x, y};
  return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt) {
  auto dc = find_dc(hdc);
  if (!dc || !lppt) return FALSE;
  *lppt = dc->State.BrushOrg;
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
  auto dc = find_dc(hdc);
  if (!dc || !lppt) return FALSE;
  *lppt = dc->State.CurPos;
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Coordinate spaces

namespace {

// Backs both the Set and the Offset calls. Offsetting (10, 20) by (5, -5) stores (15, 15) and puts
// (10, 20) into lppt.
BOOL set_point(HDC hdc, POINT DCState::*AField, int x, int y, LPPOINT lppt, bool AOffset) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  POINT& p = dc->State.*AField;
  if (lppt) *lppt = p;
  if (AOffset) {
    p.x += x;
    p.y += y;
  } else {
    p = {x, y};
  }
  return TRUE;
}

BOOL get_point(HDC hdc, POINT DCState::*AField, LPPOINT lppt) {
  auto dc = find_dc(hdc);
  if (!dc || !lppt) return FALSE;
  *lppt = dc->State.*AField;
  return TRUE;
}

// Isotropic mapping keeps one unit the same size on both axes: the larger extent shrinks.
void fix_isotropic(DCState& s) {
  // Window extents are divisors below, so zero ones are left alone. Only the viewport is ever
  // adjusted; the window extent stays as the caller set it.
  if (s.MapMode != MM_ISOTROPIC || !s.WindowExt.cx || !s.WindowExt.cy) return;
  double xr = double(s.ViewportExt.cx) / s.WindowExt.cx, yr = double(s.ViewportExt.cy) / s.WindowExt.cy;
  if (std::fabs(xr) > std::fabs(yr)) {
    // With window {100, 100} and viewport {200, 100} the ratios are 2 and 1, so the viewport width
    // drops to 100 and both axes have ratio 1.
    s.ViewportExt.cx = LONG(std::lround(std::copysign(std::fabs(yr) * s.WindowExt.cx, xr)));
  } else if (std::fabs(yr) > std::fabs(xr)) {
    s.ViewportExt.cy = LONG(std::lround(std::copysign(std::fabs(xr) * s.WindowExt.cy, yr)));
  }
}

} // namespace

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return set_point(hdc, &DCState::ViewportOrg, x, y, lppt, false); }
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return set_point(hdc, &DCState::ViewportOrg, x, y, lppt, true); }
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt) { return get_point(hdc, &DCState::ViewportOrg, lppt); }
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return set_point(hdc, &DCState::WindowOrg, x, y, lppt, false); }
BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return set_point(hdc, &DCState::WindowOrg, x, y, lppt, true); }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppt) { return get_point(hdc, &DCState::WindowOrg, lppt); }

BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* lpsz) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  if (lpsz) *lpsz = dc->State.ViewportExt;
  // Only the scalable modes take new extents.
  if (dc->State.MapMode != MM_ISOTROPIC && dc->State.MapMode != MM_ANISOTROPIC) return TRUE;
  // A zero extent would leave no usable scale. The old extents are already in lpsz by now, even
  // though the call fails.
  if (x == 0 || y == 0) return FALSE;
  dc->State.ViewportExt = {x, y};
  fix_isotropic(dc->State);
  return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, SIZE* lpsz) {
  auto dc = find_dc(hdc);
  if (!dc || !lpsz) return FALSE;
  *lpsz = dc->State.ViewportExt;
  return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* lpsz) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  if (lpsz) *lpsz = dc->State.WindowExt;
  if (dc->State.MapMode != MM_ISOTROPIC && dc->State.MapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->State.WindowExt = {x, y};
  // A new window extent changes the ratios, so the viewport is fitted again. Starting from the
  // MM_ISOTROPIC viewport {96, -96}, a window of {1000, 500} gives 0.096 and -0.192, and the
  // viewport height shrinks to -48. As fitting only shrinks, set the window extent before the
  // viewport extent.
  fix_isotropic(dc->State);
  return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, SIZE* lpsz) {
  auto dc = find_dc(hdc);
  if (!dc || !lpsz) return FALSE;
  *lpsz = dc->State.WindowExt;
  return TRUE;
}

int SetMapMode(HDC hdc, int mode) {
  auto dc = find_dc(hdc);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  DCState& s = dc->State;
  int old = s.MapMode;
  // Selecting a scalable mode again must not reset the extents the caller has set.
  if (mode == old && mode >= MM_ISOTROPIC) return old;
  s.MapMode = mode;
  // Fixed modes at 96 pixels per inch, y growing upwards.
  switch (mode) {
  case MM_TEXT: s.WindowExt = {1, 1}; s.ViewportExt = {1, 1}; break;
  // Each window extent is the number of units in one inch, against 96 pixels: 254 tenths of a
  // millimetre here, 1440 for twips.
  case MM_LOMETRIC: s.WindowExt = {254, 254}; s.ViewportExt = {96, -96}; break;
  case MM_HIMETRIC: s.WindowExt = {2540, 2540}; s.ViewportExt = {96, -96}; break;
  case MM_LOENGLISH: s.WindowExt = {100, 100}; s.ViewportExt = {96, -96}; break;
  case MM_HIENGLISH: s.WindowExt = {1000, 1000}; s.ViewportExt = {96, -96}; break;
  case MM_TWIPS: s.WindowExt = {1440, 1440}; s.ViewportExt = {96, -96}; break;
  // These are just starting extents, which SetWindowExtEx and SetViewportExtEx may replace.
  case MM_ISOTROPIC: s.WindowExt = {254, 254}; s.ViewportExt = {96, -96}; break;
  default: break; // MM_ANISOTROPIC keeps the current extents
  }
  return old;
}

int GetMapMode(HDC hdc) { return read_attr(hdc, &DCState::MapMode, 0); }

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c) {
  auto dc = find_dc(hdc);
  if (!dc || (!lppt && c > 0)) return FALSE;
  // Points are converted in place. A count of zero or less touches nothing and still succeeds,
  // even with a null pointer.
  for (int i = 0; i < c; ++i) lppt[i] = dp_to_lp(dc->State, lppt[i]);
  return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c) {
  auto dc = find_dc(hdc);
  if (!dc || (!lppt && c > 0)) return FALSE;
  for (int i = 0; i < c; ++i) lppt[i] = lp_to_dp(dc->State, lppt[i]);
  return TRUE;
}

int SetGraphicsMode(HDC hdc, int mode) {
  auto dc = find_dc(hdc);
  if (!dc || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
  int old = dc->State.GraphicsMode;
  if (mode == GM_COMPATIBLE && old == GM_ADVANCED) {
    // Leaving the advanced mode needs an identity world transform.
    const XFORM& w = dc->State.World;
    // Refused because logical_to_device ignores the world transform outside the advanced mode, so
    // a remaining one would silently stop working.
    if (!(w.eM11 == 1 && w.eM12 == 0 && w.eM21 == 0 && w.eM22 == 1 && w.eDx == 0 && w.eDy == 0)) return 0;
  }
  dc->State.GraphicsMode = mode;
  return old;
}

int GetGraphicsMode(HDC hdc) { return read_attr(hdc, &DCState::GraphicsMode, 0); }

BOOL SetWorldTransform(HDC hdc, const XFORM* lpxf) {
  auto dc = find_dc(hdc);
  if (!dc || !lpxf || dc->State.GraphicsMode != GM_ADVANCED) return FALSE;
  // A zero determinant has no inverse, and dp_to_lp needs one to get back to logical coordinates.
  if (lpxf->eM11 * lpxf->eM22 - lpxf->eM12 * lpxf->eM21 == 0) return FALSE;
  dc->State.World = *lpxf;
  return TRUE;
}

BOOL GetWorldTransform(HDC hdc, XFORM* lpxf) {
  auto dc = find_dc(hdc);
  if (!dc || !lpxf) return FALSE;
  *lpxf = dc->State.World;
  return TRUE;
}

BOOL CombineTransform(XFORM* lpxfOut, const XFORM* a, const XFORM* b) {
  if (!lpxfOut || !a || !b) return FALSE;
  // The result is built apart, so lpxfOut may be the same as a or b; ModifyWorldTransform relies
  // on this.
  XFORM r;
  r.eM11 = a->eM11 * b->eM11 + a->eM12 * b->eM21;
  r.eM12 = a->eM11 * b->eM12 + a->eM12 * b->eM22;
  r.eM21 = a->eM21 * b->eM11 + a->eM22 * b->eM21;
  r.eM22 = a->eM21 * b->eM12 + a->eM22 * b->eM22;
  // The combined transform applies a first and then b. If a shifts by 10 and b doubles, eDx is 20,
  // and x = 1 goes to 22, the same as (1 + 10) * 2.
  r.eDx = a->eDx * b->eM11 + a->eDy * b->eM21 + b->eDx;
  r.eDy = a->eDx * b->eM12 + a->eDy * b->eM22 + b->eDy;
  *lpxfOut = r;
  return TRUE;
}

BOOL ModifyWorldTransform(HDC hdc, const XFORM* lpxf, DWORD mode) {
  auto dc = find_dc(hdc);
  if (!dc || dc->State.GraphicsMode != GM_ADVANCED) return FALSE;
  XFORM& w = dc->State.World;
  switch (mode) {
  case MWT_IDENTITY:
    // lpxf isn't looked at in this case and may be null.
    w = {1, 0, 0, 1, 0, 0};
    return TRUE;
  case MWT_LEFTMULTIPLY:
    // The new transform acts before the current one; MWT_RIGHTMULTIPLY makes it act after.
    return lpxf ? CombineTransform(&w, lpxf, &w) : FALSE;
  case MWT_RIGHTMULTIPLY:
    return lpxf ? CombineTransform(&w, &w, lpxf) : FALSE;
  default:
    return FALSE;
  }
}

// ---------------------------------------------------------------------------------------------
// Surface DCs of the window system

namespace kx::gdi {

// AOrigin is where the DC's (0, 0) lies on the surface, and AVisible is in surface coordinates. A
// null AVisible sets no limit beyond the surface itself.
HDC CreateSurfaceDC(std::shared_ptr<Surface> ASurface, POINT AOrigin, const pixman_region32_t* AVisible,
                    HWND AWindow) {
  auto dc = new_dc(DCObject::Kind::Surface);
  dc->WindowSurface = std::move(ASurface);
  dc->Origin = AOrigin;
  if (AVisible) dc->Visible.emplace(AVisible);
  dc->Window = AWindow;
  return to_handle<HDC>(add_object(dc));
}

// Moves a living DC without touching its selected objects or attributes. A Target copies origin
// and clip when it is made, so only those made afterwards see the change.
void SetSurfaceDCVisible(HDC ADC, POINT AOrigin, const pixman_region32_t* AVisible) {
  auto dc = find_dc(ADC);
  if (!dc || dc->DCKind != DCObject::Kind::Surface) return;
  dc->Origin = AOrigin;
  if (AVisible)
    dc->Visible.emplace(AVisible);
  else
    dc->Visible.reset();
}

HWND SurfaceDCWindow(HDC ADC) {
  auto dc = find_dc(ADC);
  return dc && dc->DCKind == DCObject::Kind::Surface ? dc->Window : nullptr;
}

bool DeleteSurfaceDC(HDC ADC) {
  auto dc = find_dc(ADC);
  // Handles of other kinds are refused, so a memory DC passed here by mistake stays alive.
  if (!dc || dc->DCKind != DCObject::Kind::Surface) return false;
  return DeleteDC(ADC) != FALSE;
}

void SetSurfaceDCScreenOrigin(HDC ADC, POINT AScreenOrigin) {
  if (auto dc = find_dc(ADC)) dc->ScreenOrigin = AScreenOrigin;
}

void SetScreenSize(int AWidth, int AHeight) {
  // Each dimension is taken by itself, so (2560, 0) changes the width and keeps the height.
  if (AWidth > 0) g_screen_width = AWidth;
  if (AHeight > 0) g_screen_height = AHeight;
}

void SetScreenBitsPerPixel(int ABits) {
  if (ABits > 0) g_screen_bits_per_pixel = ABits;
}

} // namespace kx::gdi
