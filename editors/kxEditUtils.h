#pragma once
// The editors' class-less drawing and measuring routines: the arrows of drop-down and spin
// buttons, one-pixel borders, glyphs in the enabled and disabled look, the width of an edit button
// and the vertical room its frame takes, button colours, and the library's text-output flags
// turned into the platform's, and the frame and background of a whole editor. Every fill takes its
// brush from the solid-brush cache (kxEditPaintUtils.h), so nothing here makes or frees a brush.

#include "controls/kxLookAndFeelPainters.h"
#include "editors/kxEditButtons.h"
#include "editors/kxEditViewInfo.h"

class TkxCanvas;
class TkxCustomEditProperties;
class TkxCustomEditViewData;

// One or two filled arrows of AArrowSize rows (columns for left and right) centred in
// AContentRect, one pixel right and down with AOffsetContent (a pressed button). A size below 1
// or an empty or inside-out rectangle draws nothing.
void kxPaintArrowsCentered(TkxCanvas* ACanvas, int AArrowSize, const TRect& AContentRect, TColor AColor,
                           bool AOffsetContent, bool AIsDoubleArrow, TkxArrowDirection ADirection);
// The arrow that fits a button of ASize: an odd width of about half the shorter side, half as
// high (swapped for left and right); 0 x 0 when the shorter side is below 1.
void kxFitArrowSize(const TSize& ASize, TkxArrowDirection ADirection, TSize& AResult);
// One-pixel lines along the edges named in ABorders; R moves inward by one for each.
void kxDrawBorderEdges(TkxCanvas* ACanvas, TRect& R, TkxBorders ABorders, TColor AColor);
// Horizontal and vertical segments through the ACount + 1 points, the last point included; with
// AUseBrush each segment is filled as a one-pixel-wide rectangle instead of drawn with the pen.
void kxDrawOrthoPolyline(TkxCanvas* ACanvas, const TPoint* APoints, int ACount, bool AUseBrush,
                         TColor AColor);
// The glyph at (X, Y) without its transparent colour, enabled or disabled; through ABuffer (drawn
// at (X, Y) afterwards) when given. A glyph without an image draws nothing.
void kxPaintGlyph(TCanvas* ACanvas, int X, int Y, TBitmap* ABuffer, TColor ABackgroundColor, bool AEnabled,
                  TBitmap* AGlyph);
void kxPaintGlyphOnCxCanvas(TkxCanvas* ACanvas, int X, int Y, TBitmap* ABuffer, TColor ABackgroundColor,
                            bool AEnabled, TBitmap* AGlyph);
bool kxBitmapHasImage(TBitmap* ABitmap);
// A themed button keeps its native look only while a theme of its kind opens; the width then
// follows its content (glyph, image or caption) plus the frame's margins, at least a horizontal
// scroll bar's height for a text button, unless the button has its own Width.
int kxCalculateEditButtonWidth(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo);
int kxEditButtonContentVerticalMargins(TkxCanvas* ACanvas, TkxEditButtonStyle AButtonStyle,
                                       bool ANativeStyle);
void kxFillRectWithColor(TkxCanvas* ACanvas, const TRect& R, TColor AColor);
void kxFillRectWithBrush(HDC ADC, const TRect& R, HBRUSH ABrush);
// R less AInnerRect in four bands (left and right full height); nothing when R is empty or equals
// AInnerRect, all of R when AInnerRect is empty.
void kxFillRectAroundWithBrush(TkxCanvas* ACanvas, const TRect& R, const TRect& AInnerRect, HBRUSH ABrush);
bool kxIsAsciiDigit(WideChar C);
// DrawText flags for the library's text-output flags; flags without a counterpart are dropped.
UINT kxConvertTextOutFlags(int AFlags);
// The ultra-flat painter's hot button colour, or the pressed one; the Office-2003 painter's with
// AOffice11.
TColor kxGetButtonColor(bool APressed, bool AOffice11);
// The frame colour of a pressed or selected flat edit button.
TColor kxGetHotBorderColor(bool AOffice11);
bool kxPropertiesHaveButtons(TkxCustomEditProperties* AProperties, bool AFlag);
// The error glyph, then the background and the border of an editor (stand-alone or in place, with
// its shadow), unless the view info's background event paints them; then the buttons.
// AFillWholeBackground also fills the inside of the border; ANativeFlag is how a themed editor
// paints its background.
void kxDrawEditFrameAndBackground(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo,
                                  bool AFillWholeBackground, TkxEditBackgroundPaintingStyle ANativeFlag);
// The style's shadow, unless the view data paints natively for the style's look-and-feel.
bool kxViewDataHasShadow(TkxCustomEditViewData* AViewData);
