#pragma once
// The process-wide Office-2003 colour set, its brushes and bitmaps, and the gradient fills, grip
// dots and small arrows of that look. Under a standard visual style with a known colour name the
// colours come from a fixed table per scheme (blue, olive, silver); otherwise they are mixed from
// the system colours, so the same drawing gives a coherent look on classic and high-contrast
// desktops. The set, brushes and bitmaps exist while somebody holds a reference.

#include "foundation/qxUnits.h"
#include "platform/framework/Colors.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/Types.h"
#include "platform/gdi/wingdi.h"

// --- colour routines ------------------------------------------------------------------------------

// Per channel APercent of AColor1 and the rest of AColor2, at most 255; the nearest screen colour.
TColor qxMixColors(TColor AColor1, TColor AColor2, int APercent);
TColor qxNearestScreenColor(TColor AColor);
// Shares (may be negative) of the button face, highlight and window colours; the highlight
// colour itself when the face is black or white.
TColor qxMixSystemLightColor(int AFacePercent, int AHighlightPercent, int AWindowPercent);
// Each channel times APercent / 100, truncated, kept to its low 8 bits.
TColor qxScaleColorChannels(TColor AColor, BYTE APercent);
bool qxHighContrastBlackActive();
bool qxHighContrastWhiteActive();
bool qxBlackFaceWithoutWhiteText();

// --- the colour set -------------------------------------------------------------------------------

// 0 none, 1 blue, 2 olive, 3 silver, as found when the set was last read.
int qxOffice11Scheme();
// Themes were available and a scheme was found.
bool qxOffice11SchemeThemed();
int qxOffice11ColorsRefCount();
// How far toward the second colour the middle of a split gradient lies, in half percent.
extern int qxOffice11SplitGradientPercent;

// The first reference reads the set and makes the brushes and bitmaps; the last drop frees them.
void qxAddOffice11ColorsRef();
void qxDropOffice11ColorsRef();
// Reads the set again (system colours or visual style changed); remakes the brushes and bitmaps
// while they exist.
void qxReloadOffice11Colors();

// 0xBBGGRR values, valid while a reference is held (0 before the first).
extern TColor qxOffice11FaceColor, qxOffice11FaceLightColor, qxOffice11BackgroundColor1,
    qxOffice11BackgroundColor2;
// Indexed by the bar kind the bar code supplies (0..2).
extern TColor qxOffice11BarColors1[3], qxOffice11BarColors2[3], qxOffice11BarColors3[3],
    qxOffice11BarColors4[3];
extern TColor qxOffice11BarShadeColor, qxOffice11DockBorderColor, qxOffice11GripColor1, qxOffice11GripColor2,
    qxOffice11SeparatorColor1, qxOffice11SeparatorColor2, qxOffice11MarkColor1, qxOffice11MarkColor2,
    qxOffice11FloatingBorderColor1, qxOffice11FloatingBorderColor2, qxOffice11CaptionTextColor,
    qxOffice11MarkArrowColor1, qxOffice11MarkArrowColor2, qxOffice11MenuColor, qxOffice11MenuBorderColor,
    qxOffice11SelectedColor, qxOffice11SelectedBorderColor, qxOffice11HotColor1, qxOffice11HotColor2,
    qxOffice11PressedColor1, qxOffice11PressedColor2, qxOffice11ControlFaceColor, qxOffice11DownedColor,
    qxOffice11DownedSelectedColor, qxOffice11DetachCaptionColor, qxOffice11TextColor,
    qxOffice11DisabledTextColor, qxOffice11GroupColor, qxOffice11DateSelectionColor,
    qxOffice11SchedulerBorderColor, qxOffice11SchedulerControlColor, qxOffice11GroupRowContentColor,
    qxOffice11GroupRowTextColor, qxOffice11GroupRowSeparatorColor;
// Derived from the others whatever the scheme.
extern TColor qxOffice11FloatingCaptionColor, qxOffice11OwnerLinkColor1, qxOffice11OwnerLinkColor2,
    qxOffice11MenuGutterColor1, qxOffice11MenuGutterColor2, qxOffice11MenuGutterDarkColor1,
    qxOffice11MenuGutterDarkColor2, qxOffice11CaptionBackgroundColor, qxOffice11MenuInnerBorderColor,
    qxOffice11DateHeaderColor, qxOffice11GroupByBoxColor, qxOffice11HighlightTextColor, qxOffice11BorderColor;
constexpr TColor qxOffice11ExpandButtonColor1 = static_cast<TColor>(0xBFAE9E);
constexpr TColor qxOffice11ExpandButtonColor2 = static_cast<TColor>(0x5F462E);

// Solid brushes of the colours of the same stem; 0 while no reference is held. The aliases are the
// same handles.
extern HBRUSH qxOffice11GripBrush1, qxOffice11GripBrush2, qxOffice11SeparatorBrush1,
    qxOffice11SeparatorBrush2, qxOffice11MenuBorderBrush, qxOffice11MenuBrush, qxOffice11SelectedBorderBrush,
    qxOffice11ControlFaceBrush, qxOffice11DownedBrush, qxOffice11DownedSelectedBrush,
    qxOffice11DetachCaptionBrush, qxOffice11SelectedBrush, qxOffice11GroupByBoxBrush;
inline HBRUSH& qxOffice11StaticBorderBrush = qxOffice11MenuBorderBrush;
inline HBRUSH& qxOffice11OwnerLinkBrush = qxOffice11MenuBrush;
inline HBRUSH& qxOffice11DetachCaptionSelectedBrush = qxOffice11SelectedBrush;

// From the module's bitmap resources; empty when a resource is missing, nil while no reference is
// held. The submenu sign is recoloured between the two background colours.
extern TBitmap *qxOffice11SubMenuExpandBitmap, *qxOffice11ExpandMinusBitmap, *qxOffice11ExpandPlusBitmap;

// Every pixel but the background (the top-left one) and black becomes a mix of the two background
// colours, by its red channel's place between the lowest and the highest red.
void qxOffice11RecolorBitmap(TBitmap* ABitmap);

// --- drawing ------------------------------------------------------------------------------------

void qxFillRectWithColor(HDC DC, const TRect& R, TColor AColor);
void qxFrameRectWithColor(HDC DC, const TRect& R, TColor AColor);
// Through the image-blending library's GradientFill when it is there, else in bands.
void qxPaintGradient(HDC DC, const TRect& R, TColor AColor1, TColor AColor2, bool AHorizontal);
// At most 256 bands of solid colour across R.
void qxPaintBandGradient(HDC DC, const TRect& R, TColor AColor1, TColor AColor2, bool AHorizontal);
// The two-tone bar gradient: AColor1 to a middle colour pulled toward AColor2 by the scheme's
// percentage, then on to AColor2, one band per pixel line.
void qxPaintSplitGradient(HDC DC, const TRect& R, TColor AColor1, TColor AColor2, bool AHorizontal);
// The colour the band gradient gives at APos (x when AHorizontal, else y).
TColor qxGradientColorAt(const TRect& R, int APos, TColor AColor1, TColor AColor2, bool AHorizontal);
void qxOffice11FrameHighlight(HDC DC, const TRect& R);
// Nil brushes: the grip brushes.
void qxOffice11DrawGripDots(HDC DC, const TRect& R, bool AVertical, HBRUSH ADarkBrush = nullptr,
                            HBRUSH ALightBrush = nullptr);
// clDefault takes the grip brushes.
void qxOffice11PaintSizeGrip(HDC DC, const TRect& R, TColor AColor1 = clDefault, TColor AColor2 = clDefault);
// A filled triangle of ASize centred in R, pointing down or right.
void qxOffice11DrawArrow(HDC DC, const TRect& R, bool ADown, int ASize, bool AHighlighted, bool AEnabled);
// Sized from R: half of its width less 8 (down) or height less 6 (right), rounded up, at least 3.
void qxOffice11DrawItemArrow(HDC DC, const TRect& R, bool ADown, bool AEnabled, bool AHighlighted);

// --- the names the page control and the bars read the set by ----------------------------------------

// By place in the set.
inline TColor& qxOffice11Color0 = qxOffice11BackgroundColor1;
inline TColor& qxOffice11Color1 = qxOffice11BackgroundColor2;
inline TColor& qxOffice11Color14 = qxOffice11SeparatorColor1;
inline TColor& qxOffice11Color15 = qxOffice11SeparatorColor2;
inline TColor& qxOffice11Color21 = qxOffice11SelectedBorderColor;
inline TColor& qxOffice11Color22 = qxOffice11HotColor1;
inline TColor& qxOffice11Color23 = qxOffice11HotColor2;
inline TColor& qxOffice11Color24 = qxOffice11PressedColor1;
inline TColor& qxOffice11Color25 = qxOffice11PressedColor2;
inline TColor& qxOffice11Color30 = qxOffice11TextColor;
inline TColor& qxOffice11Color31 = qxOffice11DisabledTextColor;
// The bars' names; their mark colours of a state s are qxOffice11BarColors1..4[s].
inline TColor& qxOffice11DockColor1 = qxOffice11FaceColor;
inline TColor& qxOffice11DockColor2 = qxOffice11FaceLightColor;
inline TColor& qxOffice11ToolbarColor1 = qxOffice11BackgroundColor1;
inline TColor& qxOffice11ToolbarColor2 = qxOffice11BackgroundColor2;
inline TColor& qxOffice11MenuBandColor1 = qxOffice11MenuGutterColor1;
inline TColor& qxOffice11MenuBandColor2 = qxOffice11MenuGutterColor2;
inline TColor& qxOffice11MenuBandDarkColor1 = qxOffice11MenuGutterDarkColor1;
inline TColor& qxOffice11MenuBandDarkColor2 = qxOffice11MenuGutterDarkColor2;
inline TColor& qxOffice11ToolbarShadowColor = qxOffice11DockBorderColor;
inline TColor& qxOffice11ToolbarCornerColor = qxOffice11BarShadeColor;
inline TColor& qxOffice11BeginGroupColor1 = qxOffice11SeparatorColor1;
inline TColor& qxOffice11BeginGroupColor2 = qxOffice11SeparatorColor2;
inline TColor& qxOffice11MarkArrowColor = qxOffice11MarkColor1;
inline TColor& qxOffice11MarkArrowShadowColor = qxOffice11MarkColor2;
inline TColor& qxOffice11FloatBorderColor1 = qxOffice11FloatingBorderColor1;
inline TColor& qxOffice11FloatBorderColor2 = qxOffice11FloatingBorderColor2;
inline TColor& qxOffice11CaptionSignSelColor = qxOffice11MarkArrowColor1;
inline TColor& qxOffice11CaptionSignPressedColor = qxOffice11MarkArrowColor2;
inline TColor& qxOffice11SelColor = qxOffice11SelectedColor;
inline TColor& qxOffice11SelColor1 = qxOffice11HotColor1;
inline TColor& qxOffice11SelColor2 = qxOffice11HotColor2;
inline TColor& qxOffice11HighlightFrameColor = qxOffice11SelectedBorderColor;
inline TColor& qxOffice11DownedSelColor = qxOffice11DownedSelectedColor;
inline TColor& qxOffice11DownedSelColor1 = qxOffice11PressedColor1;
inline TColor& qxOffice11DownedSelColor2 = qxOffice11PressedColor2;
inline TColor& qxOffice11MenuItemColor = qxOffice11ControlFaceColor;
inline TColor& qxOffice11SelTextColor = qxOffice11HighlightTextColor;
inline TColor& qxOffice11HeaderColor = qxOffice11DateHeaderColor;
inline TColor& qxOffice11InPlaceSubItemColor = qxOffice11GroupByBoxColor;
inline TBitmap*& qxOffice11ExpandBitmap = qxOffice11SubMenuExpandBitmap;

// Start-up binds the image-blending library's GradientFill; shut-down lets it go.
extern const TqxUnit qxOffice11Unit;
