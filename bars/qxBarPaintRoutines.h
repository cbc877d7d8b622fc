#pragma once
// Small drawing helpers of the bar windows and painters.

#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/Colors.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/ImgList.h"
#include "platform/framework/Types.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/uxtheme.h"

class TqxBarFlatPainter;

// Deletes the object when there is one; the handle becomes 0.
template <class THandle> void qxBarFreeGDIObject(THandle& AHandle) {
  if (AHandle != nullptr) DeleteObject(AHandle);
  AHandle = nullptr;
}
// Selects APrev back into the DC and deletes the object it replaces.
void qxBarRestoreAndDeleteGDIObject(HDC DC, HGDIOBJ APrev);
// The polygon of the points 0 .. AHighIndex, outlined with a 1-pixel pen of AOutlineColor and
// filled with AFillColor; pen and brush live for the call only.
void qxBarFillPolygon(HDC DC, const TPoint* APoints, int AHighIndex, TColor AFillColor, TColor AOutlineColor);
// Takes the ring between the two rectangles out of the canvas clip.
void qxBarExcludeFrameFromClip(TkxCanvas* ACanvas, const TRect& AFrameRect, const TRect& AContentRect);
// Adds the rectangle to the DC's clip region.
void qxBarUnionClipRect(HDC DC, const TRect& ARect);

// Saves the DC's clip region: AHad says whether it had one. The restore selects it back (or no
// clip) and deletes the saved region.
void qxBarSaveClipRegion(HDC DC, HRGN& ARegion, bool& AHad);
void qxBarRestoreClipRegion(HDC DC, HRGN& ARegion, bool AHad);

// Fills ADest with the bitmap tiled as over ASource: the tiles that cover ASource's grid, moved so
// that ASource's origin lands on ADest's, clipped to ADest. Without a bitmap, ABrush (or a solid
// brush of AColor) fills ADest. A bitmap of no size or an empty ASource draws nothing.
void qxBarFillRectWithBackground(HDC DC, const TRect& ADest, const TRect& ASource, TBitmap* ABitmap,
                                 TColor AColor, HBRUSH ABrush = nullptr);

// An item's small arrow in ARect, down when AKind is 1, else right, sized by qxBarItemArrowSize.
void qxBarDrawArrowInRect(HDC DC, const TRect& ARect, int AKind, bool AEnabled, bool ASelected, bool AFlat,
                          TColor AColor = clDefault);
// The same arrow with a given size.
void qxBarDrawSizedItemArrow(HDC DC, const TRect& ARect, int AKind, int ASize, bool AEnabled, bool ASelected,
                             bool AFlat, TColor AColor = clDefault);
// A triangle of ASize centred in ARect (a down one is 2 × ASize − 1 wide and ASize high). clDefault
// takes the button shadow when disabled, else the button text, or when selected the highlight text
// (the button face under a white high-contrast scheme). A disabled arrow that is not flat stands
// on an embossing of the button highlight one pixel right and down.
void qxBarDrawArrowTriangle(HDC DC, const TRect& ARect, bool ADown, int ASize, bool AEnabled, bool ASelected,
                            bool AFlat, TColor AColor = clDefault);
// A 1-pixel frame in the highlight colour.
void qxBarFrameHighlightRect(HDC DC, const TRect& ARect);
// A 2-pixel frame in a system colour (COLOR_...).
void qxBarDrawDoubleFrame(HDC DC, const TRect& ARect, int ASysColor);
// A 2-pixel dotted frame: the pixels with an even x + y on ARect's edge and one pixel inside take
// the button text colour.
void qxBarDrawDoubleFocusRect(HDC DC, const TRect& ARect);

// Bits per pixel of the screen, read by qxBarReadScreenColorDepth (at the unit's start).
int qxBarScreenColorDepth();
void qxBarReadScreenColorDepth();
// The 8 × 8 pattern brush of pressed and checked buttons: the button highlight with the pixels
// whose x and y have the same parity in the button face. Made on first use; the rebuild (when
// system colours change) deletes the old one.
HBRUSH qxBarCheckerBrush();
void qxBarRebuildCheckerBrush();
// The shared flat painter, made on first use and freed when the bar unit ends; null once the
// unit's end has begun.
TqxBarFlatPainter* qxBarFlatPainterInstance();
// The bar unit's end: the checker brush and the flat painter go.
void qxBarFreePaintResources();

// The grey hatch over a disabled area.
void qxBarDrawDisabledHatch(HDC DC, const TRect& ARect);
// The glyph drawn transparently, normal or disabled.
void qxBarDrawGlyphTransparent(HDC DC, const TRect& ARect, TBitmap* AGlyph, bool AEnabled);

// What a painter says about the glyph it draws.
KX_ENUM(TqxBarGlyphState, gsEnabled, gsFadedDisabledImages, gsGrayScale, gsDingy, gsSelected, gsDown,
        gsShadowedSelection);
using TqxBarGlyphStates = TSet<TqxBarGlyphState>;
// Whether glyphs may take the dingy look at all (nothing turns it off).
extern bool qxBarDingyGlyphsAllowed;
// A disabled glyph is idmDisabled (idmFaded with faded disabled images). An enabled one is
// idmGrayScale when asked; idmDingy when the painter asks for the dingy look of a glyph neither
// selected nor down, the dingy look is allowed and the screen has more than 8 bits per pixel;
// idmShadowed for a selected glyph that is not down when the painter shadows selections;
// otherwise idmNormal.
TkxImageDrawMode qxBarGlyphDrawMode(TqxBarGlyphStates AState);
class TqxBarItemControl;
// How a glyph's pixels meet its background: pixels of ATransparentColor (clNone: none) and, with
// UseGlyphTransparentColor, of the glyph's own transparent colour are left out; Smooth resamples a
// glyph drawn at another size.
struct TqxBarGlyphTransparency {
  TColor TransparentColor = clNone;
  bool UseGlyphTransparentColor = true;
  bool Smooth = false;
  bool operator==(const TqxBarGlyphTransparency&) const = default;
};
// The glyph, else image AImageIndex of AImages, in the draw mode of AState. When the manager of
// AItemControl caches glyphs and the mode is not the shadowed one, the control's prepared image is
// made (once per source, mode and transparency) and drawn as it is.
void qxBarDrawItemGlyph(HDC DC, const TRect& AGlyphRect, const TRect& ABackgroundRect, TBitmap* AGlyph,
                        TCustomImageList* AImages, int AImageIndex, TqxBarGlyphStates AState,
                        TqxBarItemControl* AItemControl = nullptr,
                        const TqxBarGlyphTransparency& ATransparency = {});

// The system's small-caption font; unless ASystemFont, with AFont's face name (at most 32
// characters) and at least 11 pixels high. The caller owns the handle.
HFONT qxBarCreateSmallCaptionFont(TFont* AFont, bool ASystemFont);
// ADest (made when null) becomes a copy of AFont; with AScaled it takes the height of the system's
// icon-title font, at least 11 pixels.
void qxBarCopyFont(TFont* AFont, TFont*& ADest, bool AScaled);
// The screen colour nearest to AColor.
TColor qxBarNearestColor(TColor AColor);
// The system's size grip drawn off-screen; only its lines (what is not the button face) land on
// the DC.
void qxBarDrawTransparentSizeGrip(HDC DC, const TRect& ARect);

// The theme state of an edit control: 1 enabled, 4 disabled.
int qxBarEditThemeState(TControl* AEditControl);
// Edit colours of a theme's part 1, with the system colours standing in when the theme has none.
COLORREF qxBarThemedEditBackgroundColor(HTHEME ATheme, int AState);
COLORREF qxBarThemedEditTextColor(HTHEME ATheme, int AState);
// The toolbar theme's fill colour, else the button face.
COLORREF qxBarThemedToolbarColor();
// The true size of the window theme's small close button, and of the scroll-bar theme's size box
// with 2 pixels more each way. Empty without visual styles (the size box: 2 × 2).
TSize qxBarThemedSmallCloseButtonSize();
TSize qxBarThemedSizeBoxSize();
