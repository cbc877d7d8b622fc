// The graphics unit's DPI, presence, colour and GDI object routines, its shared canvases and its
// start-up. Text routines are in kxGraphicsText.cpp, window routines in kxGraphicsWindows.cpp, the
// bitmap classes and their routines in kxGraphicsBitmaps.h, the image list in kxGraphicsImageList.h.

#include "foundation/kxGraphics.h"

#include <algorithm>
#include <cmath>

#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/gdi/syscolors.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser.h"

// Serves DPI scaling, colour arithmetic and GDI reads from a few values that start-up fills in.
// initialize must run first: it binds AlphaBlend and reads the screen resolution, which the
// scaling functions reach through kxCurrentDPI. TColor values are resolved with ColorToRGB before
// arithmetic, and a lightness change goes to HSV and back. The shared canvases are made on first
// request; finalize raises unit_finalized before freeing them, so a late request gets null and not
// a new canvas.
bool kxRotatedTextAntialiased = true;
TkxAlphaBlendProc kxAlphaBlendProc = nullptr;

namespace {

bool unit_finalized = false;
TSize screen_pixels_per_inch{96, 96};
TkxScreenCanvas* shared_screen_canvas = nullptr;
TkxPaintCanvas* shared_paint_canvas = nullptr;
HMODULE msimg32_library = nullptr;

void read_screen_resolution() {
  HDC dc = GetDC(nullptr);
  screen_pixels_per_inch = {GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
  ReleaseDC(nullptr, dc);
}

void initialize() {
  unit_finalized = false;
  msimg32_library = LoadLibraryW(u"msimg32.dll");
  // When the library or its AlphaBlend export is missing, kxAlphaBlendProc is null and start-up
  // goes on; kxAlphaBlendAvailable tells callers which case they have.
  if (msimg32_library)
    kxAlphaBlendProc = reinterpret_cast<TkxAlphaBlendProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(msimg32_library, "AlphaBlend")));
  RegisterClasses({TkxBitmap::StaticClass(), TkxBitmap32::StaticClass()});
  read_screen_resolution();
}

void finalize() {
  unit_finalized = true;
  FreeAndNil(shared_screen_canvas);
  FreeAndNil(shared_paint_canvas);
  kx::graphics::detail::free_shared_bitmaps();
  // Cleared before the library is unloaded, so that no pointer into unloaded code is left behind.
  kxAlphaBlendProc = nullptr;
  if (HandleToNumber(msimg32_library) > 32) FreeLibrary(msimg32_library);
  msimg32_library = nullptr;
}

BYTE clamp_channel(int AValue) { return static_cast<BYTE>(std::clamp(AValue, 0, 255)); }

template <typename T> bool read_object(HGDIOBJ AObject, T& AData) {
  // GetObjectW returns the number of bytes it stored, so 0 means failure; T must be the structure
  // that belongs to the object's kind.
  return GetObjectW(AObject, sizeof(T), &AData) != 0;
}

} // namespace

// --- DPI and presence ---------------------------------------------------------------------------

void kxScreenPixelsPerInch(TSize& ASize) { ASize = screen_pixels_per_inch; }

int kxCurrentDPI() { return screen_pixels_per_inch.cy; }

// MulDiv rounds to the nearest integer: at 144 DPI, 5 becomes 7.5 and then 8.
int kxScaleToCurrentDPI(int AValue) { return MulDiv(AValue, kxCurrentDPI(), 96); }

// Edges are scaled one by one, so rectangles that share an edge still meet, but a width can differ
// from its own scaled value: at 120 DPI, edges 2 and 4 become 3 and 5, while a width of 2 scales
// to 3.
TRect kxScaleRectToCurrentDPI(const TRect& R) {
  return {kxScaleToCurrentDPI(R.Left), kxScaleToCurrentDPI(R.Top), kxScaleToCurrentDPI(R.Right),
          kxScaleToCurrentDPI(R.Bottom)};
}

bool kxGraphicPresent(TGraphic* AGraphic) { return AGraphic && !AGraphic->GetEmpty(); }

bool kxGlyphPresent(TBitmap* AGlyph) { return kxGraphicPresent(AGlyph); }

bool kxImageIndexValid(TCustomImageList* AImages, int AIndex) {
  return AImages && AIndex >= 0 && AIndex < AImages->GetCount();
}

void kxGraphicOrImageSize(TGraphic* AGraphic, TCustomImageList* AImages, int AImageIndex, TSize& ASize) {
  if (kxGraphicPresent(AGraphic))
    ASize = {AGraphic->GetWidth(), AGraphic->GetHeight()};
  else if (kxImageIndexValid(AImages, AImageIndex))
    ASize = {AImages->GetWidth(), AImages->GetHeight()};
  else
    ASize = {0, 0};
}

void kxAssignImageList(TCustomImageList* AValue, TCustomImageList*& AField, TChangeLink* AChangeLink,
                       TComponent* ANotifyComponent) {
  if (RelinkImageList(AField, AValue, AChangeLink, ANotifyComponent) && AChangeLink) AChangeLink->Change();
}

// --- colours ------------------------------------------------------------------------------------

TColor kxNearestScreenColor(TColor AColor) {
  HDC dc = GetDC(nullptr);
  auto result = static_cast<TColor>(GetNearestColor(dc, ColorToRGB(AColor)));
  ReleaseDC(nullptr, dc);
  return result;
}

void kxColorToHSV(TColor AColor, double& H, double& S, double& V) {
  COLORREF rgb = ColorToRGB(AColor);
  int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  int max = std::max({r, g, b}), min = std::min({r, g, b});
  V = max / 255.0;
  S = max == 0 ? 0 : 1 - double(min) / max;
  // Equal channels have no hue and take 0, which also avoids a division by zero. With red largest,
  // the hue can come out negative: (255, 0, 128) gives -30.1, which the last step turns into
  // 329.9.
  if (max == min)
    H = 0;
  else if (r == max)
    H = 60.0 * (g - b) / (max - min);
  else if (g == max)
    H = 120 + 60.0 * (b - r) / (max - min);
  else
    H = 240 + 60.0 * (r - g) / (max - min);
  if (H < 0) H += 360;
}

TColor kxHSVToColor(double H, double S, double V) {
  double sector = H / 60;
  // The fraction within the sector, so a hue of exactly 360 is red again and not out of range.
  double f = sector - std::trunc(sector);
  int i = static_cast<int>(Trunc(sector) % 6);
  // p, q and t are taken from the rounded v, so a saturation of 0 makes all three equal to it and
  // grey stays grey. For H 210, S 0.5, V 0.8: sector 3, f 0.5, v 204, p 102, q 153, giving (102,
  // 153, 204).
  int v = static_cast<int>(Round(V * 255));
  int p = static_cast<int>(Round((1 - S) * v));
  int q = static_cast<int>(Round((1 - S * f) * v));
  int t = static_cast<int>(Round((1 - S * (1 - f)) * v));
  int r, g, b;
  switch (i) {
  case 0:
    r = v, g = t, b = p;
    break;
  case 1:
    r = q, g = v, b = p;
    break;
  case 2:
    r = p, g = v, b = t;
    break;
  case 3:
    r = p, g = q, b = v;
    break;
  case 4:
    r = t, g = p, b = v;
    break;
  default:
    r = v, g = p, b = q;
  }
  // Percentages beyond 100 in kxChangeColorLightness can push S or V outside 0..1, hence the
  // clamping.
  return static_cast<TColor>(RGB(clamp_channel(r), clamp_channel(g), clamp_channel(b)));
}

TColor kxChangeColorLightness(TColor AColor, int APercent) {
  double h, s, v;
  kxColorToHSV(AColor, h, s, v);
  if (APercent < 0) {
    double m = -APercent;
    // A grey keeps its saturation of 0: its hue of 0 means red, so raising s would tint it.
    // Otherwise -50 takes s from 0.4 to 0.7 and v from 0.8 to 0.4.
    if (s != 0) s += (1 - s) * m / 100;
    v -= v * m / 100;
  } else {
    if (s != 0) s -= s * APercent / 100;
    v += APercent * (1 - v) / 100;
  }
  return kxHSVToColor(h, s, v);
}

TColor kxMixSystemLightColor(std::int8_t AFacePercent, std::int8_t AHighlightPercent,
                             std::int8_t AWindowPercent) {
  COLORREF face = ColorToRGB(clBtnFace), highlight = ColorToRGB(clHighlight), window = ColorToRGB(clWindow);
  if ((face == 0 || face == 0xFFFFFF) && highlight != 0) return static_cast<TColor>(highlight);
  // Shares may be negative and their sum can leave a byte's range, so only the total is clamped.
  // Shares -2, 30 and 72 of channels 240, 0 and 255 give -5 + 0 + 184 = 179.
  auto mix = [&](BYTE (*AChannel)(COLORREF)) {
    return clamp_channel(MulDiv(AChannel(face), AFacePercent, 100) +
                         MulDiv(AChannel(highlight), AHighlightPercent, 100) +
                         MulDiv(AChannel(window), AWindowPercent, 100));
  };
  return static_cast<TColor>(RGB(mix(GetRValue), mix(GetGValue), mix(GetBValue)));
}

TColor kxPressedLightColor() { return kxNearestScreenColor(kxMixSystemLightColor(14, 44, 40)); }

TColor kxHotLightColor() { return kxNearestScreenColor(kxMixSystemLightColor(-2, 30, 72)); }

bool kxColorIsConcrete(TColor AColor) { return AColor != clNone && AColor != clDefault; }

// Compares the stored values: a system colour and the RGB value it currently resolves to count as
// different.
bool kxColorsEqual(TColor AColor1, TColor AColor2) { return AColor1 == AColor2; }

void kxSwapColors(TColor& AColor1, TColor& AColor2) { std::swap(AColor1, AColor2); }

// --- GDI object data ----------------------------------------------------------------------------

bool kxReadBitmapInfo(HBITMAP ABitmap, BITMAP& AInfo) { return read_object(ABitmap, AInfo); }

bool kxReadLogBrush(HBRUSH ABrush, LOGBRUSH& ALogBrush) { return read_object(ABrush, ALogBrush); }

void kxReadLogBrush(HBRUSH ABrush, LOGBRUSH* ALogBrush) {
  if (ALogBrush) kxReadLogBrush(ABrush, *ALogBrush);
}

bool kxReadLogFont(HFONT AFont, LOGFONTW& ALogFont) { return read_object(AFont, ALogFont); }

bool kxReadLogPen(HPEN APen, LOGPEN& ALogPen) { return read_object(APen, ALogPen); }

// --- shared canvases and the blending library ---------------------------------------------------

TkxScreenCanvas* kxSharedScreenCanvas() {
  if (!shared_screen_canvas && !unit_finalized) shared_screen_canvas = NewObject<TkxScreenCanvas>();
  return shared_screen_canvas;
}

TkxPaintCanvas* kxSharedPaintCanvas() {
  if (!shared_paint_canvas && !unit_finalized) shared_paint_canvas = NewObject<TkxPaintCanvas>();
  return shared_paint_canvas;
}

bool kxAlphaBlendAvailable() { return kxAlphaBlendProc != nullptr; }

const TqxUnit kxGraphicsUnit = {u"kxGraphics", &initialize, &finalize};
