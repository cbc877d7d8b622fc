#pragma once
// The library's graphics routines besides the canvas: DPI scaling, its own text flags and their
// translation to DrawTextW flags, colour arithmetic, measuring and drawing text, GDI object data,
// window invalidation, painting a parent's image under a control, and the unit's start-up.
// The canvas and regions are in kxGraphicsCanvas.h.

#include <cstdint>
#include <vector>

#include "foundation/qxUnits.h"
#include "platform/framework/Colors.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/ImgList.h"
#include "platform/framework/StringList.h"
#include "platform/framework/Types.h"
#include "platform/gdi/wingdi.h"

class TkxCanvas;
class TkxScreenCanvas;
class TkxPaintCanvas;

// --- the library's text flags -------------------------------------------------------------------

constexpr WORD kxAlignLeft = 0x0001;
constexpr WORD kxAlignRight = 0x0002;
constexpr WORD kxAlignHCenter = 0x0004;
constexpr WORD kxAlignTop = 0x0008;
constexpr WORD kxAlignBottom = 0x0010;
constexpr WORD kxAlignVCenter = 0x0020;
constexpr WORD kxSingleLine = 0x0040;
constexpr WORD kxNoClip = 0x0080;
constexpr WORD kxExpandTabs = 0x0100;
constexpr WORD kxShowPrefix = 0x0200;
constexpr WORD kxWordBreak = 0x0400;
constexpr WORD kxEndEllipsis = 0x0800;
constexpr WORD kxCalcOnly = 0x1000;
constexpr WORD kxPathEllipsis = 0x2000;
constexpr WORD kxKeepWords = 0x4000;
constexpr WORD kxNoFullWidthBreak = 0x8000;

// --- shared types of the unit -------------------------------------------------------------------

KX_ENUM(TkxBorder, bLeft, bTop, bRight, bBottom);
using TkxBorders = TSet<TkxBorder>;
constexpr TkxBorders kxBordersAll = {bLeft, bTop, bRight, bBottom};
KX_ENUM(TkxRegionOperation, roSet, roAdd, roSubtract, roIntersect);
KX_ENUM(TkxRotationAngle, ra0, raPlus90, raMinus90, ra180);
KX_ENUM(TkxImageDrawMode, idmNormal, idmDisabled, idmFaded, idmGrayScale, idmDingy, idmShadowed);
KX_ENUM(TkxBitmapTransformationMode, btmDingy, btmDirty, btmGrayScale, btmSetOpaque, btmMakeMask, btmFade,
        btmDisable, btmCorrectBlend, btmHatch, btmClear, btmResetAlpha);
KX_ENUM(TkxAlignmentVert, vaTop, vaBottom, vaCenter);
using TRectArray = std::vector<TRect>;

struct TkxViewParams {
  TBitmap* Bitmap = nullptr;
  TColor Color = clNone;
  TFont* Font = nullptr;
  TColor TextColor = clNone;
};

#pragma pack(push, 1)
struct TkxHatchData {
  RGBQUAD Color1;
  BYTE Alpha1;
  RGBQUAD Color2;
  BYTE Alpha2;
  BYTE Step;
};
#pragma pack(pop)

constexpr TkxRotationAngle kxInverseRotation(TkxRotationAngle AAngle) {
  return AAngle == raPlus90 ? raMinus90 : AAngle == raMinus90 ? raPlus90 : AAngle;
}

// When off, rotated text is drawn with a non-antialiased copy of the font.
extern bool kxRotatedTextAntialiased;

// --- DPI and presence ---------------------------------------------------------------------------

// The screen's pixels per inch, read once at start-up.
void kxScreenPixelsPerInch(TSize& ASize);
int kxCurrentDPI();
int kxScaleToCurrentDPI(int AValue);
TRect kxScaleRectToCurrentDPI(const TRect& R);
bool kxGraphicPresent(TGraphic* AGraphic);
bool kxGlyphPresent(TBitmap* AGlyph);
bool kxImageIndexValid(TCustomImageList* AImages, int AIndex);
void kxGraphicOrImageSize(TGraphic* AGraphic, TCustomImageList* AImages, int AImageIndex, TSize& ASize);
// Moves the change link and ANotifyComponent's free notification from the old list to AValue.
void kxAssignImageList(TCustomImageList* AValue, TCustomImageList*& AField, TChangeLink* AChangeLink,
                       TComponent* ANotifyComponent);

// --- colours ------------------------------------------------------------------------------------

TColor kxNearestScreenColor(TColor AColor);
// Hue in degrees 0..360, saturation and value 0..1.
void kxColorToHSV(TColor AColor, double& H, double& S, double& V);
TColor kxHSVToColor(double H, double S, double V);
// Negative percentages darken (and saturate), positive ones lighten (and wash out).
TColor kxChangeColorLightness(TColor AColor, int APercent);
// Shares of the button face, highlight and window colours; the highlight colour itself when the
// face is black or white.
TColor kxMixSystemLightColor(std::int8_t AFacePercent, std::int8_t AHighlightPercent,
                             std::int8_t AWindowPercent);
TColor kxPressedLightColor();
TColor kxHotLightColor();
bool kxColorIsConcrete(TColor AColor);
bool kxColorsEqual(TColor AColor1, TColor AColor2);
void kxSwapColors(TColor& AColor1, TColor& AColor2);

// --- text ---------------------------------------------------------------------------------------

UINT kxTextFlagsToDT(WORD AFlags);
// ALength -1: the whole text.
bool kxMeasureTextInDC(HDC ADC, const String& AText, TSize& ASize, int ALength = -1);
// DrawTextW with the text colour (unless clDefault) and background mode set for the call.
int kxDrawTextInDC(HDC ADC, const String& AText, TRect& R, UINT AFormat, int ALength = -1,
                   TColor ATextColor = clDefault, int ABkMode = TRANSPARENT);
int kxDrawTextOnCanvas(TCanvas* ACanvas, const String& AText, const TRect& R, TColor ATextColor,
                       UINT AFormat);
// Quarter and half turns draw into a bitmap turned the other way and turn it back.
int kxDrawTextRotated(TkxCanvas* ACanvas, const String& AText, const TRect& ADestRect,
                      TkxRotationAngle AAngle, TColor ATextColor, UINT AFormat);
bool kxTextOutInDC(HDC ADC, const String& AText, const TPoint& APoint, const TRect* ARect, UINT AOptions,
                   int ALength = -1);
int kxTextMetricHeight(HDC ADC);
int kxFontTextHeight(TFont* AFont);
// AFontSize 0 keeps the font's size.
void kxFontTextExtent(TFont* AFont, const String& AText, int AFontSize, TSize& ASize);
int kxMeasureFontText(TFont* AFont, const String& AText, int AFontSize);
// The narrowest rectangle that holds the text in at most ARowCount rows (0 or less: up to 32000
// pixels high); with AReturnMaxRectHeight its bottom is that height limit.
TRect kxTextBoundsInDC(HDC ADC, const String& AText, int ARowCount, bool AReturnMaxRectHeight);
void kxSingleRowTextSize(HDC ADC, const String& AText, TSize& ASize);
// Appends the lines of the text that fit ARect's width, breaking at spaces, tabs and line breaks.
void kxSplitTextToWidth(const String& AText, TkxCanvas* ACanvas, const TRect& ARect, TStringList* AStrings);
// The caption without its accelerator markers: "&&" gives "&"; a last "&" gives "_" when
// AMarkLastAmpersand, else nothing.
String kxStripAmpersands(const String& S, bool AMarkLastAmpersand = false);
// Whether a highlighted range of a row is measured from the row's right end.
bool kxHighlightFromRight(BYTE ACharset, const String& AText);
// The visible size of the current cursor below its hot spot.
void kxCurrentCursorSize(TPoint& ASize);
void kxSetFontNonAntialiased(TFont* AFont);
void kxApplyDefaultFont(TFont* AFont);

// --- GDI object data and windows ----------------------------------------------------------------

bool kxReadBitmapInfo(HBITMAP ABitmap, BITMAP& AInfo);
bool kxReadLogBrush(HBRUSH ABrush, LOGBRUSH& ALogBrush);
// The same read for callers that do not ask whether it succeeded; a null ALogBrush reads nothing.
void kxReadLogBrush(HBRUSH ABrush, LOGBRUSH* ALogBrush);
bool kxReadLogFont(HFONT AFont, LOGFONTW& ALogFont);
bool kxReadLogPen(HPEN APen, LOGPEN& ALogPen);
void kxInvalidateWindowRect(HWND AHandle, const TRect& R, bool AEraseBackground);
void kxInvalidateWindow(HWND AHandle, bool AEraseBackground);
// Through the visual styles when they are there and the parent is not double-buffered.
void kxPaintParentBackgroundThemed(TWinControl* AControl, TkxCanvas* ACanvas, const TRect& R);
void kxPaintParentBackground(TWinControl* AControl, TkxCanvas* ACanvas, const TRect& R, bool APaintChildren);
// Paints the parent's image under R of the control at AOrigin of the canvas (the control itself
// left out); a parent already being painted this way is not painted again.
void kxPaintParentBackgroundAt(TWinControl* AControl, TkxCanvas* ACanvas, const TRect& R,
                               const TPoint& AOrigin, bool APaintChildren);

// Asked of a parent before its image is printed under a child: LParam points to a
// TkxClientFillQuery whose Rect, in the parent's client coordinates, holds every pixel of the print
// that can show. A window whose client print (its child windows left out) gives each pixel of Rect
// one opaque colour answers kxcfColor with that colour, as ARGB, in Color; one that shows only its
// own parent's image there answers kxcfParent. Any other answer has the window printed.
constexpr UINT KXM_QUERYCLIENTFILL = 0x8130;
constexpr LRESULT kxcfUnknown = 0, kxcfColor = 1, kxcfParent = 2;
struct TkxClientFillQuery {
  TRect Rect;
  DWORD Color = 0;
};
// Whether a windowless child of AParent reaches ABox (client coordinates): such children are
// painted over the parent's own image, so a parent with one there cannot answer with a fill.
bool kxWindowlessChildIn(TWinControl* AParent, const TRect& ABox);

// --- shared canvases and the image-blending library -------------------------------------------

// Created on first use; null once the unit's shut-down has begun.
TkxScreenCanvas* kxSharedScreenCanvas();
TkxPaintCanvas* kxSharedPaintCanvas();

using TkxAlphaBlendProc = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
// The image-blending library's AlphaBlend, bound at start-up; null when it is missing.
extern TkxAlphaBlendProc kxAlphaBlendProc;
bool kxAlphaBlendAvailable();

extern const TqxUnit kxGraphicsUnit;
