/*
 * Keeps a process-wide set of colours, brushes and small bitmaps that follows the current visual
 * theme, and draws gradients, frames, grips and arrows. Colours come first, from a fixed table for
 * three known schemes or else from mixed system colours; derived colours, brushes and bitmaps are
 * then built from them in that order. A reference count decides how long brushes and bitmaps
 * exist, while colours stay as last read. Drawing that falls back on the shared brushes therefore
 * needs a holder of the set. The unit's start only looks up the system gradient function; without
 * it gradients are painted in bands.
 */
#include "foundation/qxOffice11.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "foundation/kxGraphics.h"
#include "foundation/qxCore.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winbase.h"

// Sets where the middle colour of qxPaintSplitGradient lies. read_colors overwrites it with the
// value for the detected scheme.
int qxOffice11SplitGradientPercent = 75;

// All colours here are zero until read_colors first runs, which happens with the first reference
// or an explicit reload.
TColor qxOffice11FaceColor, qxOffice11FaceLightColor, qxOffice11BackgroundColor1, qxOffice11BackgroundColor2;
TColor qxOffice11BarColors1[3], qxOffice11BarColors2[3], qxOffice11BarColors3[3], qxOffice11BarColors4[3];
TColor qxOffice11BarShadeColor, qxOffice11DockBorderColor, qxOffice11GripColor1, qxOffice11GripColor2,
    qxOffice11SeparatorColor1, qxOffice11SeparatorColor2, qxOffice11MarkColor1, qxOffice11MarkColor2,
    qxOffice11FloatingBorderColor1, qxOffice11FloatingBorderColor2, qxOffice11CaptionTextColor,
    qxOffice11MarkArrowColor1, qxOffice11MarkArrowColor2, qxOffice11MenuColor, qxOffice11MenuBorderColor,
    qxOffice11SelectedColor, qxOffice11SelectedBorderColor, qxOffice11HotColor1, qxOffice11HotColor2,
    qxOffice11PressedColor1, qxOffice11PressedColor2, qxOffice11ControlFaceColor, qxOffice11DownedColor,
    qxOffice11DownedSelectedColor, qxOffice11DetachCaptionColor, qxOffice11TextColor,
    qxOffice11DisabledTextColor, qxOffice11GroupColor, qxOffice11DateSelectionColor,
    qxOffice11SchedulerBorderColor, qxOffice11SchedulerControlColor, qxOffice11GroupRowContentColor,
    qxOffice11GroupRowTextColor, qxOffice11GroupRowSeparatorColor;
TColor qxOffice11FloatingCaptionColor, qxOffice11OwnerLinkColor1, qxOffice11OwnerLinkColor2,
    qxOffice11MenuGutterColor1, qxOffice11MenuGutterColor2, qxOffice11MenuGutterDarkColor1,
    qxOffice11MenuGutterDarkColor2, qxOffice11CaptionBackgroundColor, qxOffice11MenuInnerBorderColor,
    qxOffice11DateHeaderColor, qxOffice11GroupByBoxColor, qxOffice11HighlightTextColor, qxOffice11BorderColor;

// Owned here and null while nobody holds the set. A reload replaces the handles, so callers should
// read these variables at each use and not keep copies.
HBRUSH qxOffice11GripBrush1, qxOffice11GripBrush2, qxOffice11SeparatorBrush1, qxOffice11SeparatorBrush2,
    qxOffice11MenuBorderBrush, qxOffice11MenuBrush, qxOffice11SelectedBorderBrush, qxOffice11ControlFaceBrush,
    qxOffice11DownedBrush, qxOffice11DownedSelectedBrush, qxOffice11DetachCaptionBrush,
    qxOffice11SelectedBrush, qxOffice11GroupByBoxBrush;

TBitmap *qxOffice11SubMenuExpandBitmap, *qxOffice11ExpandMinusBitmap, *qxOffice11ExpandPlusBitmap;

namespace {

using TGradientFillProc = BOOL (*)(HDC, TRIVERTEX*, ULONG, void*, ULONG, ULONG);

HMODULE msimg32_library = nullptr;
// Stays null when the library or its function cannot be found; qxPaintGradient tests it to choose
// between the system call and bands.
TGradientFillProc gradient_fill = nullptr;
// 0 for no known scheme, otherwise 1 blue, 2 olive, 3 silver: one more than the column in
// scheme_table.
int scheme = 0;
bool scheme_themed = false;
int refcount = 0;

// Values carry blue in the high byte and red in the low one: 0xF5BE9E is red 0x9E, green 0xBE,
// blue 0xF5.
constexpr TColor rgb(COLORREF AValue) { return static_cast<TColor>(AValue); }
TColor resolved(TColor AColor) { return rgb(ColorToRGB(AColor)); }
TColor mix(TColor A, TColor B, int APercent) { return qxMixColors(A, B, APercent); }
TColor nearest_light(int F, int H, int W) { return qxNearestScreenColor(qxMixSystemLightColor(F, H, W)); }

// The entries that are plain values in each scheme's column: blue, olive, silver.
struct scheme_entry {
  TColor* Target;
  COLORREF Values[3];
};
// Bar colours 3 and 4 and the group row separator have no row here, since read_scheme_column
// computes them from these entries.
const scheme_entry scheme_table[] = {
    {&qxOffice11FaceColor, {0xF5BE9E, 0xA7D9D9, 0xE5D7D7}},
    {&qxOffice11FaceLightColor, {0xF9DAC3, 0xE4F0F2, 0xF7F3F3}},
    {&qxOffice11BackgroundColor1, {0xFEECDD, 0xDEF7F4, 0xFAF4F3}},
    {&qxOffice11BackgroundColor2, {0xE2A981, 0x91C6B7, 0xB59799}},
    {&qxOffice11BarColors1[0], {0xF1A675, 0x8CC2B0, 0xC8B2B3}},
    {&qxOffice11BarColors1[1], {0xD3F8FF, 0xD3F8FF, 0xD3F8FF}},
    {&qxOffice11BarColors1[2], {0x5295FE, 0x5295FE, 0x5295FE}},
    {&qxOffice11BarColors2[0], {0x913500, 0x6B7760, 0x927476}},
    {&qxOffice11BarColors2[1], {0x76C1FF, 0x76C1FF, 0x76C1FF}},
    {&qxOffice11BarColors2[2], {0x98DDFF, 0x98DDFF, 0x98DDFF}},
    {&qxOffice11BarShadeColor, {0xE0A47B, 0x8FC4B5, 0xB09193}},
    {&qxOffice11DockBorderColor, {0x9C613B, 0x588060, 0x947C7C}},
    {&qxOffice11GripColor1, {0x764127, 0x335E51, 0x755454}},
    {&qxOffice11GripColor2, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {&qxOffice11SeparatorColor1, {0xCB8C6A, 0x588060, 0x8F6D6E}},
    {&qxOffice11SeparatorColor2, {0xFFF9F1, 0xDEF7F4, 0xFFFFFF}},
    {&qxOffice11MarkColor1, {0x000000, 0x000000, 0x000000}},
    {&qxOffice11MarkColor2, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {&qxOffice11FloatingBorderColor1, {0xC9662A, 0x5E8674, 0x99797A}},
    {&qxOffice11FloatingBorderColor2, {0xF9DBC4, 0xADDEE1, 0xE4DADB}},
    {&qxOffice11CaptionTextColor, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {&qxOffice11MarkArrowColor1, {0x000000, 0x000000, 0x000000}},
    {&qxOffice11MarkArrowColor2, {0x000000, 0x000000, 0x000000}},
    {&qxOffice11MenuColor, {0xF6F6F6, 0xEEF4F4, 0xFFFAFD}},
    {&qxOffice11MenuBorderColor, {0x962D00, 0x5E8D75, 0x947C7C}},
    {&qxOffice11SelectedColor, {0xC2EEFF, 0xC2EEFF, 0xC2EEFF}},
    {&qxOffice11SelectedBorderColor, {0x800000, 0x385D3F, 0x6F4B4B}},
    {&qxOffice11HotColor1, {0xCCF4FF, 0xCCF4FF, 0xCCF4FF}},
    {&qxOffice11HotColor2, {0x91D0FF, 0x91D0FF, 0x91D0FF}},
    {&qxOffice11PressedColor1, {0x8ED3FF, 0x8ED3FF, 0x8ED3FF}},
    {&qxOffice11PressedColor2, {0x4E91FE, 0x4E91FE, 0x4E91FE}},
    {&qxOffice11ControlFaceColor, {0xFCE1CB, 0xB6E3D8, 0xE7D3D6}},
    {&qxOffice11DownedColor, {0x6FC0FF, 0x6FC0FF, 0x6FC0FF}},
    {&qxOffice11DownedSelectedColor, {0x3E80FE, 0x3E80FE, 0x3E80FE}},
    {&qxOffice11DetachCaptionColor, {0xF0C7A9, 0x9FD4C5, 0xD3C0C0}},
    {&qxOffice11TextColor, {0x000000, 0x000000, 0x000000}},
    {&qxOffice11DisabledTextColor, {0x8D8D8D, 0x8D8D8D, 0x8D8D8D}},
    {&qxOffice11GroupColor, {0xFBDABE, 0x91BAAF, 0xEBE5E5}},
    {&qxOffice11DateSelectionColor, {0x94E6FB, 0x94E6FB, 0x94E6FB}},
    {&qxOffice11SchedulerBorderColor, {0x962D00, 0x588060, 0x947C7C}},
    {&qxOffice11SchedulerControlColor, {0xFADAC4, 0xE4F1F2, 0xF7F3F3}},
    {&qxOffice11GroupRowContentColor, {0xC9EEFD, 0xC9EEFD, 0xC9EEFD}},
    {&qxOffice11GroupRowTextColor, {0xB96837, 0x548973, 0x916F70}},
};

// Indexed by scheme number, with the unthemed value first. 100 would put the middle colour halfway
// between the two ends; 125 moves it closer to the second colour, 41 closer to the first.
constexpr int split_gradient_percents[] = {75, 41, 125, 40};

// AScheme must be 1 to 3, as 0 would read before the column; read_colors calls this only for a
// detected scheme.
void read_scheme_column(int AScheme) {
  for (const scheme_entry& e : scheme_table) *e.Target = rgb(e.Values[AScheme - 1]);
  for (int i = 0; i < 3; ++i) {
    // Has to follow the table loop, because the mixes read colours that loop has just stored. The
    // result is nine parts bar colour to one part background.
    qxOffice11BarColors3[i] = mix(qxOffice11BarColors1[i], qxOffice11BackgroundColor1, 90);
    qxOffice11BarColors4[i] = mix(qxOffice11BarColors2[i], qxOffice11BarShadeColor, 50);
  }
  qxOffice11GroupRowSeparatorColor = qxOffice11BarShadeColor;
}

// In the order the entries depend on each other.
void read_fallback_column() {
  const TColor face = resolved(clBtnFace), window = resolved(clWindow), shadow = resolved(clBtnShadow);
  const TColor text = resolved(clBtnText);
  qxOffice11FaceColor = face;
  // The percentage is the share of the first colour, so this is 20% button face and 80% window.
  qxOffice11FaceLightColor = mix(clBtnFace, clWindow, 20);
  qxOffice11BackgroundColor1 = mix(clBtnFace, clWindow, 22);
  qxOffice11BackgroundColor2 = mix(clBtnFace, clWindow, 96);
  qxOffice11BarColors1[0] = mix(clBtnShadow, clWindow, 74);
  // The three numbers are the shares of face, highlight and window. A share may be negative: here
  // 29 and 86 add up to 115 and the face takes 15 away again.
  qxOffice11BarColors1[1] = nearest_light(-15, 29, 86);
  qxOffice11BarColors1[2] = nearest_light(42, 11, 47);
  qxOffice11BarColors2[0] = shadow;
  qxOffice11BarColors2[1] = qxOffice11BarColors1[1];
  qxOffice11BarColors2[2] = qxOffice11BarColors1[2];
  qxOffice11BarShadeColor = face;
  for (int i = 0; i < 3; ++i) {
    // Mixed from the second bar colours and the window, unlike the themed column, which starts
    // from the first bar colours. The second bar colours and the shade must be set before this
    // loop.
    qxOffice11BarColors3[i] = mix(qxOffice11BarColors2[i], clWindow, 50);
    qxOffice11BarColors4[i] = mix(qxOffice11BarColors2[i], qxOffice11BarShadeColor, 50);
  }
  qxOffice11DockBorderColor = mix(clBtnFace, clWindow, 85);
  qxOffice11GripColor1 = mix(clBtnShadow, clWindow, 76);
  qxOffice11GripColor2 = window;
  qxOffice11SeparatorColor1 = mix(clBtnShadow, clWindow, 70);
  qxOffice11SeparatorColor2 = rgb(0xFFFFFF);
  qxOffice11MarkColor1 = text;
  qxOffice11MarkColor2 = window;
  qxOffice11FloatingBorderColor1 = shadow;
  qxOffice11FloatingBorderColor2 = qxOffice11BackgroundColor2;
  qxOffice11CaptionTextColor = resolved(clBtnHighlight);
  qxOffice11MarkArrowColor1 = qxOffice11MarkArrowColor2 = text;
  qxOffice11MenuColor = window;
  qxOffice11MenuBorderColor = shadow;
  qxOffice11SelectedColor = nearest_light(-2, 30, 72);
  qxOffice11SelectedBorderColor = resolved(clHighlight);
  qxOffice11HotColor1 = qxOffice11HotColor2 = qxOffice11SelectedColor;
  qxOffice11ControlFaceColor = qxOffice11BackgroundColor2;
  qxOffice11DownedColor = qxMixSystemLightColor(41, 11, 48);
  qxOffice11DownedSelectedColor = nearest_light(14, 44, 40);
  qxOffice11PressedColor1 = qxOffice11PressedColor2 = qxOffice11DownedSelectedColor;
  qxOffice11DetachCaptionColor = qxOffice11ControlFaceColor;
  qxOffice11TextColor = text;
  qxOffice11DisabledTextColor = resolved(clGrayText);
  qxOffice11GroupColor = face;
  qxOffice11DateSelectionColor = qxOffice11DownedColor;
  qxOffice11SchedulerBorderColor = qxOffice11MenuBorderColor;
  qxOffice11SchedulerControlColor = qxOffice11FaceColor;
  qxOffice11GroupRowContentColor = face;
  qxOffice11GroupRowTextColor = shadow;
  qxOffice11GroupRowSeparatorColor = shadow;
}

// Runs after either column has been read, since it only copies or darkens colours found there. It
// must run before the brushes are made, because the group-by box brush takes its colour from here.
void fill_derived() {
  qxOffice11FloatingCaptionColor = qxOffice11OwnerLinkColor1 = qxOffice11MenuGutterColor1 =
      qxOffice11BackgroundColor1;
  qxOffice11OwnerLinkColor2 = qxOffice11MenuGutterColor2 = qxOffice11BackgroundColor2;
  // Darkens by keeping 92% and adding 8% black: a channel of 200 becomes 184 before the nearest
  // screen colour is taken.
  qxOffice11MenuGutterDarkColor1 = mix(qxOffice11MenuGutterColor1, clBlack, 92);
  qxOffice11MenuGutterDarkColor2 = mix(qxOffice11MenuGutterColor2, clBlack, 92);
  qxOffice11CaptionBackgroundColor = qxOffice11FloatingBorderColor1;
  qxOffice11MenuInnerBorderColor = qxOffice11MenuColor;
  qxOffice11DateHeaderColor = qxOffice11FaceColor;
  qxOffice11GroupByBoxColor = qxOffice11BarColors4[0];
  qxOffice11HighlightTextColor = qxOffice11CaptionTextColor;
  qxOffice11BorderColor = qxOffice11MenuBorderColor;
}

// Cuts after the last backslash, slash or colon; a name without any of them is returned whole.
String file_name_part(const String& APath) {
  std::size_t slash = APath.find_last_of(u"\\/:");
  return slash == String::npos ? APath : APath.substr(slash + 1);
}

// Returns 0 whenever the scheme cannot be told: themes are unavailable, the name query fails, or
// the colour name is none of the three. Names are compared in upper case, so their spelling in the
// theme does not matter.
int detect_scheme() {
  if (!qxAreThemesAvailable()) return 0;
  WCHAR file[1024] = {}, color[1024] = {}, size[1024] = {};
  if (qxThemeGetCurrentName(file, 1024, color, 1024, size, 1024) != S_OK) return 0;
  // Before Vista only the Luna theme file is accepted, as another theme could reuse its colour
  // names. From Vista on any file passes and the colour name alone decides.
  if (AnsiUpperCase(file_name_part(file)) != u"LUNA.MSSTYLES" && !qxPlatformVistaOrLater) return 0;
  String name = AnsiUpperCase(String(color));
  if (name == u"NORMALCOLOR") return 1;
  if (name == u"HOMESTEAD") return 2;
  if (name == u"METALLIC") return 3;
  return 0;
}

void read_colors() {
  scheme = detect_scheme();
  scheme_themed = qxAreThemesAvailable() && scheme != 0;
  if (scheme_themed)
    read_scheme_column(scheme);
  else
    read_fallback_column();
  fill_derived();
  // Set together with the colours, so that the split gradient matches the scheme just read.
  qxOffice11SplitGradientPercent = split_gradient_percents[scheme_themed ? scheme : 0];
}

struct brush_entry {
  HBRUSH* Brush;
  const TColor* Color;
};
// Creating and destroying both walk this table, so a new brush needs just a row here. The colour
// is held by address and read when the brush is made, not when the table is built.
const brush_entry brush_table[] = {
    {&qxOffice11GripBrush1, &qxOffice11GripColor1},
    {&qxOffice11GripBrush2, &qxOffice11GripColor2},
    {&qxOffice11SeparatorBrush1, &qxOffice11SeparatorColor1},
    {&qxOffice11SeparatorBrush2, &qxOffice11SeparatorColor2},
    {&qxOffice11MenuBorderBrush, &qxOffice11MenuBorderColor},
    {&qxOffice11MenuBrush, &qxOffice11MenuColor},
    {&qxOffice11SelectedBorderBrush, &qxOffice11SelectedBorderColor},
    {&qxOffice11ControlFaceBrush, &qxOffice11ControlFaceColor},
    {&qxOffice11DownedBrush, &qxOffice11DownedColor},
    {&qxOffice11DownedSelectedBrush, &qxOffice11DownedSelectedColor},
    {&qxOffice11DetachCaptionBrush, &qxOffice11DetachCaptionColor},
    {&qxOffice11SelectedBrush, &qxOffice11SelectedColor},
    {&qxOffice11GroupByBoxBrush, &qxOffice11GroupByBoxColor},
};

// Does not return null: if loading raises an Exception the caller still gets an empty bitmap,
// which it owns and must delete.
TBitmap* load_bitmap(const char16_t* AName) {
  auto* bitmap = new TBitmap();
  try {
    bitmap->LoadFromResourceName(GetModuleHandleW(nullptr), AName);
  } catch (const Exception&) {
    // A program built without the resource keeps an empty bitmap.
  }
  return bitmap;
}

void create_brushes() {
  for (const brush_entry& e : brush_table) *e.Brush = CreateSolidBrush(ColorToRGB(*e.Color));
  qxOffice11SubMenuExpandBitmap = load_bitmap(u"QXSUBMENUEXPAND");
  // Uses the two background colours, so they must have been read already. An empty bitmap is left
  // alone.
  qxOffice11RecolorBitmap(qxOffice11SubMenuExpandBitmap);
  qxOffice11ExpandMinusBitmap = load_bitmap(u"QXEXPANDBUTTON_MINUS");
  qxOffice11ExpandPlusBitmap = load_bitmap(u"QXEXPANDBUTTON_PLUS");
  // Their corners take blends of whatever lies under the button: true colours, not the file's
  // palette.
  for (TBitmap* bitmap : {qxOffice11ExpandMinusBitmap, qxOffice11ExpandPlusBitmap})
    if (!bitmap->GetEmpty()) bitmap->SetPixelFormat(pf24bit);
}

// Handles and pointers are set to null as they are released, so a second call finds nothing to
// free.
void destroy_brushes() {
  for (TBitmap** bitmap :
       {&qxOffice11SubMenuExpandBitmap, &qxOffice11ExpandMinusBitmap, &qxOffice11ExpandPlusBitmap}) {
    delete *bitmap;
    *bitmap = nullptr;
  }
  for (const brush_entry& e : brush_table) {
    if (*e.Brush) DeleteObject(*e.Brush);
    *e.Brush = nullptr;
  }
}

// The step of band k of AStepCount between two channel values; a single band has no step (its
// divisor would be zero).
int channel_step(int AK, int ADelta, int AStepCount) {
  // The first band gets 0 and the last the full difference, so both end colours are met exactly.
  // With a difference of 100 over five bands the steps are 0, 25, 50, 75 and 100.
  return AStepCount <= 1 ? 0 : MulDiv(AK, ADelta, AStepCount - 1);
}

struct rgb_channels {
  int C[3];
};
// Resolves system colours to their present RGB value first, so that callers can do arithmetic on
// either sort of colour.
rgb_channels channels_of(TColor AColor) {
  COLORREF c = ColorToRGB(AColor);
  return {{GetRValue(c), GetGValue(c), GetBValue(c)}};
}
TColor color_of(int R, int G, int B) {
  // The mask wraps and does not clamp: 256 would turn into 0. Callers have to keep each channel
  // within 0 to 255.
  return rgb(RGB(static_cast<BYTE>(R & 0xFF), static_cast<BYTE>(G & 0xFF), static_cast<BYTE>(B & 0xFF)));
}
// Calls AChannel with 0 for red, 1 for green and 2 for blue, the order used in rgb_channels.
template <typename F> TColor per_channel(F AChannel) {
  return color_of(AChannel(0), AChannel(1), AChannel(2));
}

void fill_with_color(HDC DC, const TRect& R, TColor AColor) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  FillRect(DC, R.AsRECT(), brush);
  DeleteObject(brush);
}

// The band between AFrom and ATo along the gradient's axis.
TRect band_rect(const TRect& R, int AFrom, int ATo, bool AHorizontal) {
  return AHorizontal ? TRect{AFrom, R.Top, ATo, R.Bottom} : TRect{R.Left, AFrom, R.Right, ATo};
}

void initialize() {
  // Only the gradient function is fetched here. Colours and brushes wait for the first reference.
  msimg32_library = LoadLibraryW(u"msimg32.dll");
  if (msimg32_library)
    gradient_fill = reinterpret_cast<TGradientFillProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(msimg32_library, "GradientFill")));
}

void finalize() {
  // A holder that outlives the unit finds nothing left to free.
  if (refcount > 0) destroy_brushes();
  // With the count at zero, a late qxDropOffice11ColorsRef returns at once and does not free
  // anything twice.
  refcount = 0;
  // Cleared before the library is unloaded, so a later gradient falls back to bands and does not
  // call into code that is gone.
  gradient_fill = nullptr;
  if (msimg32_library) FreeLibrary(msimg32_library);
  msimg32_library = nullptr;
}

} // namespace

// --- colour routines ------------------------------------------------------------------------------

TColor qxMixColors(TColor AColor1, TColor AColor2, int APercent) {
  // APercent is the share of AColor1: 100 gives the first colour and 0 the second, each as its
  // nearest screen colour.
  rgb_channels c1 = channels_of(AColor1), c2 = channels_of(AColor2);
  return qxNearestScreenColor(per_channel([&](int I) {
    // Both products are rounded, so their sum can pass the top: two channels of 255 mixed at 50
    // give 128 + 128 = 256, which would wrap to 0 without the cap.
    return std::min(255, MulDiv(c2.C[I], 100 - APercent, 100) + MulDiv(c1.C[I], APercent, 100));
  }));
}

TColor qxNearestScreenColor(TColor AColor) { return kxNearestScreenColor(AColor); }

// The shares are narrowed to eight signed bits and so must fit in -128 to 127. On a pure black or
// white button face they are ignored and the highlight colour is returned.
TColor qxMixSystemLightColor(int AFacePercent, int AHighlightPercent, int AWindowPercent) {
  // Unlike the graphics unit's mix, a black highlight on a black or white face is kept too.
  if (qxHighContrastBlackActive() || qxHighContrastWhiteActive()) return resolved(clHighlight);
  return kxMixSystemLightColor(static_cast<std::int8_t>(AFacePercent),
                               static_cast<std::int8_t>(AHighlightPercent),
                               static_cast<std::int8_t>(AWindowPercent));
}

// Fractions are dropped, so 50% of 255 is 127. Percentages up to 100 keep every channel in range.
TColor qxScaleColorChannels(TColor AColor, BYTE APercent) {
  rgb_channels c = channels_of(AColor);
  return per_channel([&](int I) { return c.C[I] * APercent / 100; });
}

// Judged by the button face colour alone, so any setup with a pure black face counts, whatever the
// system's high contrast setting says.
bool qxHighContrastBlackActive() { return ColorToRGB(clBtnFace) == 0x000000; }

bool qxHighContrastWhiteActive() { return ColorToRGB(clBtnFace) == 0xFFFFFF; }

bool qxBlackFaceWithoutWhiteText() {
  return qxHighContrastBlackActive() && ColorToRGB(clBtnText) != 0xFFFFFF;
}

// --- the colour set -------------------------------------------------------------------------------

int qxOffice11Scheme() { return scheme; }

bool qxOffice11SchemeThemed() { return scheme_themed; }

int qxOffice11ColorsRefCount() { return refcount; }

// Each call needs a matching qxDropOffice11ColorsRef. Only the first one reads the colours, and it
// does so before the brushes that depend on them are made.
void qxAddOffice11ColorsRef() {
  if (refcount == 0) {
    read_colors();
    create_brushes();
  }
  ++refcount;
}

void qxDropOffice11ColorsRef() {
  if (refcount == 0) return;
  // The last holder takes the brushes and bitmaps away; the colour variables keep their values.
  if (--refcount == 0) destroy_brushes();
}

// Colours are refreshed even when nobody holds the set, but brushes and bitmaps are rebuilt only
// for existing holders. The count itself is unchanged.
void qxReloadOffice11Colors() {
  read_colors();
  if (refcount > 0) {
    destroy_brushes();
    create_brushes();
  }
}

// Replaces the shades of a bitmap with blends of the two background colours. The level of red
// decides the blend, while black pixels and those matching the first pixel stay as they are.
void qxOffice11RecolorBitmap(TBitmap* ABitmap) {
  if (!kxGraphicPresent(ABitmap)) return;
  // Mixed colours must survive: a palette bitmap would round them to its entries.
  ABitmap->SetPixelFormat(pf32bit);
  std::vector<DWORD> pixels;
  if (!qxReadBitmapPixels(ABitmap, pixels, true)) return;
  TColor a = qxOffice11BackgroundColor1, b = qxOffice11BackgroundColor2;
  // Equal colours would flatten the picture to one shade, so the second becomes black, or white if
  // the first is black.
  if (a == b) b = rgb(a == 0x000000 ? 0xFFFFFF : 0x000000);
  // The first pixel is taken as the background. The top byte is left out here and in the
  // comparisons, so pixels differing only there count as equal.
  const DWORD background = pixels[0] & 0xFFFFFF;
  auto recoloured = [&](DWORD APixel) {
    return (APixel & 0xFFFFFF) != background && (APixel & 0xFFFFFF) != 0;
  };
  // Starting values are reversed so that the first recoloured pixel sets both. If there is none,
  // the second loop changes nothing either.
  int lowest = 255, highest = 0;
  for (DWORD p : pixels)
    if (recoloured(p)) {
      int red = (p >> 16) & 0xFF;
      lowest = std::min(lowest, red);
      highest = std::max(highest, red);
    }
  for (DWORD& p : pixels) {
    if (!recoloured(p)) continue;
    // One shade only would divide by zero: it takes the second colour, as the lowest red does.
    int percent =
        highest == lowest ? 0 : MulDiv(static_cast<int>((p >> 16) & 0xFF) - lowest, 100, highest - lowest);
    // The blend weights the first colour by the pixel's place in the red range: with reds from 100
    // to 200, a red of 150 gives 50%. Pixels hold red and blue the other way round from a colour
    // value, hence the swap; the top byte is kept.
    p = qxSwapRedBlue(ColorToRGB(qxMixColors(a, b, percent))) | (p & 0xFF000000);
  }
  qxWriteBitmapPixels(ABitmap, pixels, true);
}

// --- drawing ------------------------------------------------------------------------------------

void qxFillRectWithColor(HDC DC, const TRect& R, TColor AColor) { fill_with_color(DC, R, AColor); }

void qxFrameRectWithColor(HDC DC, const TRect& R, TColor AColor) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  FrameRect(DC, R.AsRECT(), brush);
  DeleteObject(brush);
}

void qxPaintGradient(HDC DC, const TRect& R, TColor AColor1, TColor AColor2, bool AHorizontal) {
  // Resolved before comparing, so that a system colour and a plain value of the same shade count
  // as equal and take the simple fill.
  TColor c1 = resolved(AColor1), c2 = resolved(AColor2);
  if (c1 == c2) {
    fill_with_color(DC, R, c1);
    return;
  }
  if (!gradient_fill) {
    qxPaintBandGradient(DC, R, c1, c2, AHorizontal);
    return;
  }
  rgb_channels a = channels_of(c1), b = channels_of(c2);
  // The system function expects 16 bits per channel, so each byte moves to the high half: 255
  // becomes 65280.
  auto vertex = [](LONG X, LONG Y, const rgb_channels& C) {
    return TRIVERTEX{X,
                     Y,
                     static_cast<COLOR16>(C.C[0] << 8),
                     static_cast<COLOR16>(C.C[1] << 8),
                     static_cast<COLOR16>(C.C[2] << 8),
                     0};
  };
  // The vertices are opposite corners, top left with the first colour and bottom right with the
  // second; the mesh refers to them by index.
  TRIVERTEX vertices[2] = {vertex(R.Left, R.Top, a), vertex(R.Right, R.Bottom, b)};
  GRADIENT_RECT mesh{0, 1};
  gradient_fill(DC, vertices, 2, &mesh, 1, AHorizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void qxPaintBandGradient(HDC DC, const TRect& R, TColor AColor1, TColor AColor2, bool AHorizontal) {
  const int start = AHorizontal ? R.Left : R.Top, extent = AHorizontal ? R.Width() : R.Height();
  // A channel has only 256 levels, so more bands would add no shades. Short areas get one band per
  // pixel.
  const int steps = std::min(extent, 256);
  if (steps < 1) return;
  rgb_channels c1 = channels_of(AColor1), c2 = channels_of(AColor2);
  int from = start;
  for (int k = 0; k < steps; ++k) {
    // Each end is computed from the start and not from the previous band, so rounding does not add
    // up and the last band meets the edge. For 1000 pixels in 256 bands the first ends are 4, 8
    // and 12.
    int to = start + MulDiv(k + 1, extent, steps);
    if (to > from)
      fill_with_color(DC, band_rect(R, from, to, AHorizontal), per_channel([&](int I) {
                        return c1.C[I] + channel_step(k, c2.C[I] - c1.C[I], steps);
                      }));
    from = to;
    if (from >= start + extent) break;
  }
}

// Paints two ramps that meet in a middle colour, one line at a time. The shared percentage decides
// how far that colour has moved from the first to the second.
void qxPaintSplitGradient(HDC DC, const TRect& R, TColor AColor1, TColor AColor2, bool AHorizontal) {
  TColor color1 = resolved(AColor1), color2 = resolved(AColor2);
  if (color1 == color2) {
    fill_with_color(DC, R, color1);
    return;
  }
  const int start = AHorizontal ? R.Left : R.Top, n = AHorizontal ? R.Width() : R.Height();
  const int h = n / 2, p = qxOffice11SplitGradientPercent;
  rgb_channels c1 = channels_of(color1), c2 = channels_of(color2), m{}, t{}, s{};
  for (int i = 0; i < 3; ++i) {
    // Dividing by 200 makes 100 percent the midpoint. From 200 to 100 at 75 percent the move is
    // 37.5, rounded to 38, so the middle channel is 162.
    m.C[i] = c1.C[i] - MulDiv(c1.C[i] - c2.C[i], p, 200);
    // A single line is the middle line; no half exists to stretch over it.
    t.C[i] = h == 0 ? m.C[i] : c1.C[i] - MulDiv(c1.C[i] - m.C[i], n, h);
    s.C[i] = h == 0 ? m.C[i] : MulDiv(m.C[i] - c2.C[i], n, h) + c2.C[i];
  }
  for (int i = 0; i < n; ++i) {
    // Dividing by n - 1 is possible because a line before or after the middle exists only when n
    // is at least 2.
    TColor color = i < h    ? per_channel([&](int C) { return c1.C[C] + MulDiv(i, t.C[C] - c1.C[C], n - 1); })
                   : i == h ? per_channel([&](int C) { return m.C[C]; })
                            : per_channel([&](int C) { return s.C[C] + MulDiv(i, c2.C[C] - s.C[C], n - 1); });
    fill_with_color(DC, band_rect(R, start + i, start + i + 1, AHorizontal), color);
  }
}

// Gives the gradient's colour at one position without painting, using the same step formula as
// qxPaintBandGradient. APos must lie before the far edge, since only the near side is clamped.
TColor qxGradientColorAt(const TRect& R, int APos, TColor AColor1, TColor AColor2, bool AHorizontal) {
  const int start = AHorizontal ? R.Left : R.Top, extent = AHorizontal ? R.Width() : R.Height();
  if (extent < 1) return resolved(AColor1);
  const int steps = std::min(extent, 256);
  // Up to 256 pixels the band is simply the offset from the start. Over 1000 pixels the last
  // offset, 999, gives 256 - 1 = 255, the last band.
  const int k = std::max(0, MulDiv(APos - start + 1, steps, extent) - 1);
  rgb_channels c1 = channels_of(AColor1), c2 = channels_of(AColor2);
  return per_channel([&](int I) { return c1.C[I] + channel_step(k, c2.C[I] - c1.C[I], steps); });
}

void qxOffice11FrameHighlight(HDC DC, const TRect& R) {
  // On a black face the frame takes the highlight text colour with a brush made for the call;
  // otherwise the shared brush is used, which needs a holder.
  if (qxHighContrastBlackActive())
    qxFrameRectWithColor(DC, R, clHighlightText);
  else
    FrameRect(DC, R.AsRECT(), qxOffice11SelectedBorderBrush);
}

void qxOffice11DrawGripDots(HDC DC, const TRect& R, bool AVertical, HBRUSH ADarkBrush, HBRUSH ALightBrush) {
  // Dots repeat every four pixels and the remainder shifts the first one: none for 0, one pixel
  // for 1, 2 or 3.
  int r = (AVertical ? R.Height() : R.Width()) % 4;
  if (r == 2 || r == 3) r /= 2;
  TRect cell{R.Left, R.Top, R.Left + 4, R.Top + 4};
  if (AVertical)
    cell.Offset(0, r);
  else
    cell.Offset(r, 0);
  if (!ADarkBrush) ADarkBrush = qxOffice11GripBrush1;
  if (!ALightBrush) ALightBrush = qxOffice11GripBrush2;
  // The test comes after drawing, so even an area shorter than four pixels gets one dot.
  do {
    RECT light{cell.Left + 1, cell.Top + 1, cell.Left + 3, cell.Top + 3};
    RECT dark{cell.Left, cell.Top, cell.Left + 2, cell.Top + 2};
    FillRect(DC, &light, ALightBrush);
    // Drawn after the light square, which lies one pixel further right and down; where they
    // overlap the dark one must win to look raised.
    FillRect(DC, &dark, ADarkBrush);
    if (AVertical)
      cell.Offset(0, 4);
    else
      cell.Offset(4, 0);
  } while (AVertical ? cell.Bottom <= R.Bottom : cell.Right <= R.Right);
}

void qxOffice11PaintSizeGrip(HDC DC, const TRect& R, TColor AColor1, TColor AColor2) {
  HBRUSH dark = AColor1 == clDefault ? qxOffice11GripBrush1 : CreateSolidBrush(ColorToRGB(AColor1));
  HBRUSH light = AColor2 == clDefault ? qxOffice11GripBrush2 : CreateSolidBrush(ColorToRGB(AColor2));
  // Rows start at the bottom right corner. Each next one is four pixels higher and loses four on
  // the left, so widths of 12, 8 and 4 give three, two and one dots.
  TRect row{R.Right - 12, R.Bottom - 3, R.Right, R.Bottom};
  for (int i = 0; i < 3; ++i) {
    qxOffice11DrawGripDots(DC, row, false, dark, light);
    row.Left += 4;
    row.Offset(0, -4);
  }
  // Only brushes created for this call are deleted; with clDefault the handle belongs to the
  // shared set.
  if (AColor1 != clDefault) DeleteObject(dark);
  if (AColor2 != clDefault) DeleteObject(light);
}

void qxOffice11DrawArrow(HDC DC, const TRect& R, bool ADown, int ASize, bool AHighlighted, bool AEnabled) {
  // Being disabled takes precedence over being highlighted. White is used only for a highlighted
  // arrow on a white face.
  TColor color = !AEnabled                                     ? qxOffice11DisabledTextColor
                 : AHighlighted && qxHighContrastWhiteActive() ? rgb(0xFFFFFF)
                                                               : qxOffice11TextColor;
  POINT corners[3];
  if (ADown) {
    // A down arrow is 2 * ASize - 1 wide and ASize high, centred in R. In a 15 by 15 area at the
    // origin, size 4 gives x from 4 to 10 and the tip at 7, 8.
    int x0 = (R.Left + R.Right - (2 * ASize - 1)) / 2, y0 = (R.Top + R.Bottom - ASize) / 2;
    corners[0] = {x0, y0};
    corners[1] = {x0 + 2 * ASize - 2, y0};
    corners[2] = {x0 + ASize - 1, y0 + ASize - 1};
  } else {
    // The same triangle turned to point right, with width and height exchanged.
    int x0 = (R.Left + R.Right - ASize) / 2, y0 = (R.Top + R.Bottom - (2 * ASize - 1)) / 2;
    corners[0] = {x0, y0};
    corners[1] = {x0, y0 + 2 * ASize - 2};
    corners[2] = {x0 + ASize - 1, y0 + ASize - 1};
  }
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(color));
  HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
  HGDIOBJ oldPen = SelectObject(DC, pen), oldBrush = SelectObject(DC, brush);
  Polygon(DC, corners, 3);
  // The previous objects must go back first, because a pen or brush still selected into a device
  // context cannot be deleted properly.
  SelectObject(DC, oldBrush);
  SelectObject(DC, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void qxOffice11DrawItemArrow(HDC DC, const TRect& R, bool ADown, bool AEnabled, bool AHighlighted) {
  int e = ADown ? R.Width() - 8 : R.Height() - 6;
  // For an odd space the arrow's long side fills it: a width of 19 leaves 11, giving size 6 and 11
  // pixels. An even 10 gives size 4 and 7 pixels. Small or negative space still gets size 3.
  int size = std::max(3, (e - 1) / 2 + (e % 2 != 0 ? 1 : 0));
  qxOffice11DrawArrow(DC, R, ADown, size, AHighlighted, AEnabled);
}

const TqxUnit qxOffice11Unit = {u"qxOffice11", &initialize, &finalize};
