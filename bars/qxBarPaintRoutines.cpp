/*
 * Gives bars their GDI drawing primitives: polygon and arrow fills, clip region handling, tiled
 * backgrounds, themed colours, focus frames, glyphs, fonts and size grips. Nearly all of it paints
 * straight into the caller's DC and puts back what it selects there, so calls can be mixed freely.
 * Three things are kept between calls: the screen's colour depth, the checker brush and the flat
 * painter. Each is made on first request, and the brush and painter are not made once the unit is
 * finalizing. Item glyphs go through a chosen draw mode and, where possible, through a copy cached
 * by the item control.
 */
#include "bars/qxBarPaintRoutines.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "bars/qxBar.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarFlatPainter.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarRoutines.h"
#include "controls/kxControls.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxOffice11.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/winuser.h"

// SelectObject returns the object it replaces, so putting APrev back yields the one to delete,
// already deselected as DeleteObject requires. APrev itself survives. Use it only when the object
// now selected was created for this drawing.
void qxBarRestoreAndDeleteGDIObject(HDC DC, HGDIOBJ APrev) { DeleteObject(SelectObject(DC, APrev)); }

// AHighIndex is the last index, not the count: a triangle passes 2 and three points are copied.
void qxBarFillPolygon(HDC DC, const TPoint* APoints, int AHighIndex, TColor AFillColor,
                      TColor AOutlineColor) {
  HGDIOBJ previous_pen = SelectObject(DC, CreatePen(PS_SOLID, 1, ColorToRGB(AOutlineColor)));
  HGDIOBJ previous_brush = SelectObject(DC, CreateSolidBrush(ColorToRGB(AFillColor)));
  std::vector<POINT> points(APoints, APoints + AHighIndex + 1);
  Polygon(DC, points.data(), static_cast<int>(points.size()));
  qxBarRestoreAndDeleteGDIObject(DC, previous_brush);
  qxBarRestoreAndDeleteGDIObject(DC, previous_pen);
}

// Only the ring between the two rectangles leaves the clip region; clipping inside AContentRect
// and outside AFrameRect stays as it was.
void qxBarExcludeFrameFromClip(TkxCanvas* ACanvas, const TRect& AFrameRect, const TRect& AContentRect) {
  auto* ring = NewObject<TkxRegion>(AFrameRect);
  ring->Combine(NewObject<TkxRegion>(AContentRect), roSubtract);
  ACanvas->SetClipRegion(ring, roSubtract);
}

void qxBarUnionClipRect(HDC DC, const TRect& ARect) {
  HRGN region = CreateRectRgn(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  // The DC takes a copy of the region, so the handle is still ours to delete.
  ExtSelectClipRgn(DC, region, RGN_OR);
  DeleteObject(region);
}

void qxBarSaveClipRegion(HDC DC, HRGN& ARegion, bool& AHad) {
  // GetClipRgn fills an existing region rather than creating one. It returns 1 only when the DC
  // has a clip region, and AHad keeps that apart from a region that is merely empty. Each save
  // needs one qxBarRestoreClipRegion, which frees the handle.
  ARegion = CreateRectRgn(0, 0, 0, 0);
  AHad = GetClipRgn(DC, ARegion) == 1;
}

void qxBarRestoreClipRegion(HDC DC, HRGN& ARegion, bool AHad) {
  // Selecting null removes clipping altogether, which is the right state when there was none at
  // the save.
  SelectClipRgn(DC, AHad ? ARegion : nullptr);
  DeleteObject(ARegion);
  ARegion = nullptr;
}

// A non-empty bitmap wins over ABrush, and ABrush over AColor. ASource is a window onto an endless
// tiling of the bitmap that starts at 0, 0; passing a bar's offset there keeps the pattern
// continuous across neighbouring areas. ABrush stays the caller's.
void qxBarFillRectWithBackground(HDC DC, const TRect& ADest, const TRect& ASource, TBitmap* ABitmap,
                                 TColor AColor, HBRUSH ABrush) {
  if (ABitmap != nullptr && !ABitmap->GetEmpty()) {
    const int width = ABitmap->GetWidth();
    const int height = ABitmap->GetHeight();
    if (width <= 0 || height <= 0 || ASource.IsEmpty()) return;
    HRGN saved = nullptr;
    bool had = false;
    qxBarSaveClipRegion(DC, saved, had);
    // Whole tiles are copied below, so the clip cuts off what overhangs ADest. Intersecting keeps
    // the caller's own clipping in force.
    IntersectClipRect(DC, ADest.Left, ADest.Top, ADest.Right, ADest.Bottom);
    // The bitmap's own canvas holds it selected: a bitmap lives in one DC at a time.
    HDC source = ABitmap->GetCanvas()->GetHandle();
    // With a bitmap 32 wide and ASource running from 10 to 50, the columns are 10 / 32 = 0 to 49 /
    // 32 = 1, drawn at ADest.Left - 10 and ADest.Left + 22. The - 1 avoids an extra tile when the
    // edge falls exactly on a tile border.
    for (int row = ASource.Top / height; row <= (ASource.Bottom - 1) / height; ++row)
      for (int col = ASource.Left / width; col <= (ASource.Right - 1) / width; ++col)
        BitBlt(DC, ADest.Left + col * width - ASource.Left, ADest.Top + row * height - ASource.Top, width,
               height, source, 0, 0, SRCCOPY);
    qxBarRestoreClipRegion(DC, saved, had);
  } else if (ABrush != nullptr) {
    FillRect(DC, ADest.AsRECT(), ABrush);
  } else {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
    FillRect(DC, ADest.AsRECT(), brush);
    DeleteObject(brush);
  }
}

// 4 is the value that the two edit colour functions below treat as disabled.
int qxBarEditThemeState(TControl* AEditControl) { return AEditControl->GetEnabled() ? 1 : 4; }

namespace {

COLORREF theme_color_or(HTHEME ATheme, int APart, int AState, int AProperty, COLORREF AFallback) {
  COLORREF color = AFallback;
  // A null theme or a failed lookup gives the fallback, so callers need not check whether themes
  // are on.
  if (ATheme == nullptr || qxThemeGetColor(ATheme, APart, AState, AProperty, &color) < 0) return AFallback;
  return color;
}

} // namespace

COLORREF qxBarThemedEditBackgroundColor(HTHEME ATheme, int AState) {
  // The theme is asked only for the disabled state; other states take the system window colour
  // even when a theme is active.
  if (AState != 4) return GetSysColor(COLOR_WINDOW);
  return theme_color_or(ATheme, 1, AState, TMT_FILLCOLOR, GetSysColor(COLOR_WINDOW));
}

COLORREF qxBarThemedEditTextColor(HTHEME ATheme, int AState) {
  return theme_color_or(ATheme, 1, AState, TMT_TEXTCOLOR,
                        GetSysColor(AState == 4 ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
}

COLORREF qxBarThemedToolbarColor() {
  return theme_color_or(qxThemeHandleFor(totToolBar), 0, 0, TMT_FILLCOLOR, GetSysColor(COLOR_BTNFACE));
}

void qxBarDrawArrowInRect(HDC DC, const TRect& ARect, int AKind, bool AEnabled, bool ASelected, bool AFlat,
                          TColor AColor) {
  qxBarDrawSizedItemArrow(DC, ARect, AKind, qxBarItemArrowSize(ARect, AKind), AEnabled, ASelected, AFlat,
                          AColor);
}

void qxBarDrawSizedItemArrow(HDC DC, const TRect& ARect, int AKind, int ASize, bool AEnabled, bool ASelected,
                             bool AFlat, TColor AColor) {
  // Kind 1 points down; every other kind points right.
  qxBarDrawArrowTriangle(DC, ARect, AKind == 1, ASize, AEnabled, ASelected, AFlat, AColor);
}

namespace {

// ASize is the distance from base to tip in pixels, and the base is 2 * ASize - 1 long, an odd
// number, so the tip is centred on one pixel. Size 4 pointing down in a 20 by 20 rectangle at 0, 0
// gives x0 = 13 / 2 = 6 and y0 = 16 / 2 = 8, hence corners 6,8 and 12,8 and 9,11.
void fill_triangle(HDC DC, const TRect& ARect, bool ADown, int ASize, int AOffset, TColor AColor) {
  TPoint corners[3];
  if (ADown) {
    int x0 = (ARect.Left + ARect.Right - (2 * ASize - 1)) / 2 + AOffset;
    int y0 = (ARect.Top + ARect.Bottom - ASize) / 2 + AOffset;
    corners[0] = {x0, y0};
    corners[1] = {x0 + 2 * ASize - 2, y0};
    corners[2] = {x0 + ASize - 1, y0 + ASize - 1};
  } else {
    int x0 = (ARect.Left + ARect.Right - ASize) / 2 + AOffset;
    int y0 = (ARect.Top + ARect.Bottom - (2 * ASize - 1)) / 2 + AOffset;
    corners[0] = {x0, y0};
    corners[1] = {x0, y0 + 2 * ASize - 2};
    corners[2] = {x0 + ASize - 1, y0 + ASize - 1};
  }
  qxBarFillPolygon(DC, corners, 2, AColor, AColor);
}

} // namespace

void qxBarDrawArrowTriangle(HDC DC, const TRect& ARect, bool ADown, int ASize, bool AEnabled, bool ASelected,
                            bool AFlat, TColor AColor) {
  // Any colour but clDefault is used as given, whatever the state. Among the defaults, disabled
  // takes precedence over selected.
  if (AColor == clDefault) {
    if (!AEnabled)
      AColor = clBtnShadow;
    else if (!ASelected)
      AColor = clBtnText;
    else
      AColor = qxHighContrastWhiteActive() ? clBtnFace : clHighlightText;
  }
  // The highlight copy lies one pixel right and down and must come first: the arrow then covers
  // all but its edge, which gives the etched look.
  if (!AEnabled && !AFlat) fill_triangle(DC, ARect, ADown, ASize, 1, clBtnHighlight);
  fill_triangle(DC, ARect, ADown, ASize, 0, AColor);
}

void qxBarFrameHighlightRect(HDC DC, const TRect& ARect) {
  FrameRect(DC, ARect.AsRECT(), GetSysColorBrush(COLOR_HIGHLIGHT));
}

void qxBarDrawDoubleFrame(HDC DC, const TRect& ARect, int ASysColor) {
  // System colour brushes belong to the system and must not be deleted.
  HBRUSH brush = GetSysColorBrush(ASysColor);
  TRect R = ARect;
  FrameRect(DC, R.AsRECT(), brush);
  R.Inflate(-1, -1);
  FrameRect(DC, R.AsRECT(), brush);
}

// Dots are set where x + y is even, so both rings share one checker pattern. Pixels are written,
// not inverted: unlike DrawFocusRect, a second call does not erase the first.
void qxBarDrawDoubleFocusRect(HDC DC, const TRect& ARect) {
  const COLORREF color = GetSysColor(COLOR_BTNTEXT);
  auto dot = [&](int x, int y) {
    if ((x + y) % 2 == 0) SetPixel(DC, x, y, color);
  };
  for (int ring = 0; ring < 2; ++ring) {
    const int left = ARect.Left + ring, top = ARect.Top + ring;
    const int right = ARect.Right - 1 - ring, bottom = ARect.Bottom - 1 - ring;
    // A rectangle 2 pixels wide has room for the outer ring only: for the inner one left is
    // already past right.
    if (left > right || top > bottom) break;
    for (int x = left; x <= right; ++x) {
      dot(x, top);
      if (bottom != top) dot(x, bottom);
    }
    // The rows above have drawn the corners, so the sides leave out top and bottom.
    for (int y = top + 1; y < bottom; ++y) {
      dot(left, y);
      if (right != left) dot(right, y);
    }
  }
}

namespace {

// 0 means not read yet.
int screen_color_depth = 0;
HBRUSH checker_brush = nullptr;
std::unique_ptr<TqxBarFlatPainter> flat_painter;

} // namespace

int qxBarScreenColorDepth() {
  if (screen_color_depth == 0) qxBarReadScreenColorDepth();
  return screen_color_depth;
}

// Reads anew on each call and replaces the kept depth, while qxBarScreenColorDepth reads only
// once.
void qxBarReadScreenColorDepth() {
  HDC DC = GetDC(nullptr);
  screen_color_depth = GetDeviceCaps(DC, BITSPIXEL);
  ReleaseDC(nullptr, DC);
}

// The brush stays owned here, so callers must not delete it. The result can be null during
// finalization.
HBRUSH qxBarCheckerBrush() {
  if (checker_brush == nullptr && !qxBarUnitFinalizing()) qxBarRebuildCheckerBrush();
  return checker_brush;
}

// The brush keeps the system colours it was built with, so a change of those shows only after
// another call, which also invalidates handles handed out earlier.
void qxBarRebuildCheckerBrush() {
  HDC screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(screen);
  // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(DC, bitmap);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(DC, x, y, x % 2 == y % 2 ? face : highlight);
  // The bitmap has to leave the DC before a brush is made from it.
  SelectObject(DC, previous);
  DeleteDC(DC);
  qxBarFreeGDIObject(checker_brush);
  checker_brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);
}

// Can return null during finalization; the painter remains owned here.
TqxBarFlatPainter* qxBarFlatPainterInstance() {
  if (!flat_painter && !qxBarUnitFinalizing()) flat_painter = std::make_unique<TqxBarFlatPainter>(nullptr);
  return flat_painter.get();
}

void qxBarFreePaintResources() {
  qxBarFreeGDIObject(checker_brush);
  flat_painter.reset();
}

void qxBarDrawDisabledHatch(HDC DC, const TRect& ARect) {
  kxDrawHatchOverDC(DC, ARect, clBlack, clBtnFace, 2, 170, 20);
}

void qxBarDrawGlyphTransparent(HDC DC, const TRect& ARect, TBitmap* AGlyph, bool AEnabled) {
  kxDrawGlyphOrImage(DC, ARect, ARect, AGlyph, nullptr, -1, AEnabled ? idmNormal : idmDisabled);
}

bool qxBarDingyGlyphsAllowed = true;

// The order of the tests is the precedence: disabled, then grey scale, dingy, shadowed, normal. An
// enabled item with gsDingy, gsSelected and gsShadowedSelection is not plain, so it gets
// idmShadowed; add gsDown and it gets idmNormal.
TkxImageDrawMode qxBarGlyphDrawMode(TqxBarGlyphStates AState) {
  if (!AState.Contains(gsEnabled)) return AState.Contains(gsFadedDisabledImages) ? idmFaded : idmDisabled;
  if (AState.Contains(gsGrayScale)) return idmGrayScale;
  const bool plain = !AState.Contains(gsSelected) && !AState.Contains(gsDown);
  if (AState.Contains(gsDingy) && plain && qxBarDingyGlyphsAllowed && qxBarScreenColorDepth() > 8)
    return idmDingy;
  if (AState.Contains(gsShadowedSelection) && AState.Contains(gsSelected) && !AState.Contains(gsDown))
    return idmShadowed;
  return idmNormal;
}

void qxBarDrawItemGlyph(HDC DC, const TRect& AGlyphRect, const TRect& ABackgroundRect, TBitmap* AGlyph,
                        TCustomImageList* AImages, int AImageIndex, TqxBarGlyphStates AState,
                        TqxBarItemControl* AItemControl, const TqxBarGlyphTransparency& ATransparency) {
  const TkxImageDrawMode mode = qxBarGlyphDrawMode(AState);
  TqxBarManager* manager = AItemControl != nullptr ? AItemControl->GetBarManager() : nullptr;
  TqxCachedImageOptions* cache = AItemControl != nullptr ? AItemControl->GetCachedImageOptions() : nullptr;
  // Without an item control, its cache or the manager's CacheGlyphs the glyph is drawn directly.
  // So are shadowed glyphs, and empty rectangles, which give no size for a copy.
  if (cache == nullptr || manager == nullptr || !manager->GetImageOptions()->GetCacheGlyphs() ||
      mode == idmShadowed || AGlyphRect.IsEmpty()) {
    kxDrawGlyphOrImage(DC, AGlyphRect, ABackgroundRect, AGlyph, AImages, AImageIndex, mode, ATransparency.Smooth,
                       nullptr, ATransparency.TransparentColor, ATransparency.UseGlyphTransparentColor);
    return;
  }
  // A non-empty glyph takes precedence over the image list.
  const bool glyph = AGlyph != nullptr && !AGlyph->GetEmpty();
  TBitmap* source = glyph ? AGlyph : nullptr;
  // The size is compared apart from IsCached: a copy made at 16 by 16 is prepared again when the
  // rectangle becomes 32 by 32.
  if (!cache->IsCached(mode, source, AImages, ATransparency) ||
      cache->GetGlyph()->GetWidth() != AGlyphRect.Width() || cache->GetGlyph()->GetHeight() != AGlyphRect.Height())
    cache->Cache(AGlyphRect, source, glyph ? nullptr : AImages, AImageIndex, mode, ATransparency);
  // The custom image drawing had its say when the copy was prepared: the copy itself is drawn as it
  // is, not offered to it once more.
  struct TCustomDrawOff {
    // The initializer switches the global hook off as soon as the object exists; the destructor
    // puts it back on every way out, exceptions included.
    TkxDrawImageProc Saved = std::exchange(kxCustomDrawImageProc, nullptr);
    ~TCustomDrawOff() { kxCustomDrawImageProc = Saved; }
  } off;
  // The copy was prepared in the wanted mode, so it is drawn as idmNormal; passing the mode again
  // would apply the effect twice.
  kxDrawGlyphOrImage(DC, AGlyphRect, ABackgroundRect, cache->GetGlyph(), nullptr, -1, idmNormal);
}

namespace {

// At least 11 pixels: a character height (negative) of at least 11, a cell height of at least 11.
LONG bar_font_height_at_least_11(LONG AHeight) {
  return AHeight < 0 ? std::min<LONG>(AHeight, -11) : std::max<LONG>(AHeight, 11);
}

} // namespace

// The caller owns the returned font and must delete it. Without ASystemFont only the face name
// comes from AFont; weight and other attributes remain those of the system's small caption font.
HFONT qxBarCreateSmallCaptionFont(TFont* AFont, bool ASystemFont) {
  LOGFONTW caption{};
  if (TqxSystemInfo* info = SystemInfoInstance())
    caption = info->GetNonClientMetrics().lfSmCaptionFont;
  else {
    NONCLIENTMETRICSW metrics{};
    // The call relies on cbSize to know the structure's layout, so it is set first.
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    caption = metrics.lfSmCaptionFont;
  }
  if (!ASystemFont) {
    const String& face = AFont->GetName();
    // One place is kept for the terminating zero, so a longer face name is cut.
    const std::size_t length = std::min<std::size_t>(face.size(), std::size(caption.lfFaceName) - 1);
    std::copy_n(face.begin(), length, caption.lfFaceName);
    caption.lfFaceName[length] = 0;
    // A height of -9 becomes -11, while -15 stays.
    caption.lfHeight = bar_font_height_at_least_11(caption.lfHeight);
  }
  return CreateFontIndirectW(&caption);
}

void qxBarCopyFont(TFont* AFont, TFont*& ADest, bool AScaled) {
  // A font made here passes to the caller through ADest; an existing one is overwritten in place.
  if (ADest == nullptr) ADest = new TFont();
  ADest->Assign(AFont);
  if (!AScaled) return;
  LOGFONTW icon_title{};
  // If the query fails, the height copied from AFont stands.
  if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(icon_title), &icon_title, 0))
    ADest->SetHeight(bar_font_height_at_least_11(icon_title.lfHeight));
}

// System colours are resolved to RGB first; the answer then depends on what the screen can show.
TColor qxBarNearestColor(TColor AColor) {
  HDC DC = GetDC(nullptr);
  COLORREF result = GetNearestColor(DC, ColorToRGB(AColor));
  ReleaseDC(nullptr, DC);
  return static_cast<TColor>(result);
}

void qxBarDrawTransparentSizeGrip(HDC DC, const TRect& ARect) {
  const int width = ARect.Width(), height = ARect.Height();
  if (width <= 0 || height <= 0) return;
  // The system draws the grip on an opaque face-coloured ground, so it goes to a memory bitmap
  // first and is copied without the pixels of that colour.
  HDC memory = CreateCompatibleDC(DC);
  HBITMAP bitmap = CreateCompatibleBitmap(DC, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  RECT R = {0, 0, width, height};
  DrawFrameControl(memory, &R, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  TransparentBlt(DC, ARect.Left, ARect.Top, width, height, memory, 0, 0, width, height,
                 GetSysColor(COLOR_BTNFACE));
  // The bitmap must be deselected before it can be deleted.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

namespace {

TSize theme_true_size(TqxThemedObjectType AType, int APart, int AState) {
  // Starts at zero, so without a theme the size is 0 by 0.
  SIZE size{};
  HTHEME theme = qxThemeHandleFor(AType);
  if (theme != nullptr) qxThemeGetPartSize(theme, nullptr, APart, AState, TS_TRUE, &size);
  return {size.cx, size.cy};
}

} // namespace

TSize qxBarThemedSmallCloseButtonSize() { return theme_true_size(totWindow, 19, 1); }

TSize qxBarThemedSizeBoxSize() {
  TSize size = theme_true_size(totScrollBar, 10, 1);
  // The margin is added even when the theme gives nothing: without a theme the result is 2 by 2,
  // not empty.
  return {size.cx + 2, size.cy + 2};
}
