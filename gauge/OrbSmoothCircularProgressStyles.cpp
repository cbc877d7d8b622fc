// The gauge's twenty colour schemes and the colour tones a style coordinator hands it.

#include <iterator>

#include "gauge/OrbSmoothCircularProgress.h"

namespace {

// One row of the scheme table. Its fields are the colours that differ between schemes: the outer
// circle's gradient ends and border, then the value ring's gradient and its mirrored half. The
// rows are filled by position, so the field order must match the columns.
struct scheme_colours {
  TColor OuterColor, OuterColorTo, OuterBorder;
  TColor RingColor, RingColorTo, RingMirror, RingMirrorTo;
};

constexpr TColor none = clNone;

// One row per scheme, in the order of TOrvelStyle; tsCustom's row is never applied.
constexpr scheme_colours kSchemes[] = {
    {0xFFD2AF, 0xFFD2AF, 0xC0C0C0, 0xFCE1CB, 0xE0A57D, none, none},         // tsOffice2003Blue
    {0xE6D8D8, 0xE6D8D8, 0xC0C0C0, 0xECE2E1, 0xB39698, none, none},         // tsOffice2003Silver
    {0xCFF0EA, 0xCFF0EA, 0xC0C0C0, 0xCFF0EA, 0x8CC0B1, none, none},         // tsOffice2003Olive
    {0xF2F2F2, 0xF2F2F2, 0xC0C0C0, 0xFFFFFF, 0xC9D1D5, none, none},         // tsOffice2003Classic
    {0xFFD2AF, 0xFFD2AF, 0xC0C0C0, 0xFFEFE3, 0xFFDDC4, 0xFFD1AD, 0xFFDBC0}, // tsOffice2007Luna
    {0x5C534C, 0x5C534C, 0xC0C0C0, 0xF9F8F8, 0xE4E2DF, 0xD1CBC7, 0xE2DEDB}, // tsOffice2007Obsidian
    {0xB6B6B6, 0xB6B6B6, 0xC0C0C0, 0xFFFFFF, clBtnFace, none, none},        // tsWindowsXP
    {0xF5F9FA, 0xF5F9FA, 0xC0C0C0, 0xF5F9FA, 0xA8C0C0, none, none},         // tsWhidbey
    {none, none, none, none, none, none, none},                             // tsCustom
    {0xCAC1BA, 0xCAC1BA, 0xC0C0C0, 0xFAEEEB, 0xE5DBD7, 0xE2D8D4, 0xD1C7C5}, // tsOffice2007Silver
    {0xFDF8F1, 0xFDF8F1, 0xFDDE99, 0xFDF8F1, 0xFCEFD5, none, none},         // tsWindowsVista
    {0xFDF8F1, 0xFDF8F1, 0xFDDE99, 0xFDFBFA, 0xFDF3EB, none, none},         // tsWindows7
    {clBtnFace, clBtnFace, 0x808080, 0xC0C0C0, 0xC0C0C0, none, none},       // tsTerminal
    {0xFDF6EF, 0xF0DAC7, 0xC7B29F, 0xEDDBCD, none, none, none},             // tsOffice2010Blue
    {0xFFFFFF, 0xEDE5E0, 0xD2CDC8, 0xEDE9E5, none, none, none},             // tsOffice2010Silver
    {0xBFBFBF, 0x919191, 0xD7D7D6, 0x828282, none, none, none},             // tsOffice2010Black
    {0xF7F6F5, 0xF7F6F5, 0xE4E3E2, 0xF7E0C9, none, none, none},             // tsWindows8
    {0xFFFFFF, 0xFFFFFF, 0xD4D4D4, 0xFCE2C8, none, none, none},             // tsOffice2013White
    {0xF6F6F6, 0xF6F6F6, 0xC6C6C6, 0xFCE2C8, none, none, none},             // tsOffice2013LightGray
    {0xE5E5E5, 0xE5E5E5, 0xABABAB, 0xFCE2C8, none, none, none},             // tsOffice2013Gray
};
// The row count comes from the table itself, so a dropped or extra row fails to compile:
// tsOffice2013Gray is 19, hence 20 rows. Swapped rows still pass, and a scheme added after the
// last one has to be named here too.
static_assert(std::size(kSchemes) == tsOffice2013Gray + 1);

// With the same colour at all four stops the fill comes out flat whatever its gradient type. The
// border is left to the caller.
void set_four_colours(TGDIPFill* AFill, TColor AColor) {
  AFill->SetColor(AColor);
  AFill->SetColorTo(AColor);
  AFill->SetColorMirror(AColor);
  AFill->SetColorMirrorTo(AColor);
}

} // namespace

// Sets the shadows and the digits' gloss first, then copies the scheme's row into the outer circle
// and the ring. The inner circle's fill, the ring's track and the colours of steps and digits stay
// as they were.
void TOrbSmoothCircularProgress::SetComponentStyle(TOrvelStyle AStyle) {
  FOuterCircle->SetShadow(true);
  FInnerCircle->SetShadow(true);
  FDigits->SetShadow(true);
  FDigits->SetOverlay(true);
  // The flat schemes take back the three shadows just set, while the digits' overlay stays on.
  if (AStyle == tsWindows8 || AStyle == tsOffice2013White || AStyle == tsOffice2013LightGray ||
      AStyle == tsOffice2013Gray) {
    FOuterCircle->SetShadow(false);
    FInnerCircle->SetShadow(false);
    FDigits->SetShadow(false);
  }
  TGDIPFill* ring = FProgressCircle->GetFill();
  // The value is used as an index, so one outside the table must stop here. tsCustom stops too,
  // which keeps the colours the program chose.
  if (AStyle >= 0 && AStyle < static_cast<int>(std::size(kSchemes)) && AStyle != tsCustom) {
    const scheme_colours& s = kSchemes[AStyle];
    TGDIPFill* outer = FOuterCircle->GetFill();
    outer->SetColor(s.OuterColor);
    outer->SetColorTo(s.OuterColorTo);
    outer->SetBorderColor(s.OuterBorder);
    ring->SetColor(s.RingColor);
    ring->SetColorTo(s.RingColorTo);
    ring->SetColorMirror(s.RingMirror);
    ring->SetColorMirrorTo(s.RingMirrorTo);
    // tsTerminal keeps whatever mirror gradient type the ring had before.
    if (AStyle != tsTerminal) ring->SetGradientMirrorType(gtVertical);
  }
  // Outside the range check, so the ring loses its border under tsCustom as well.
  ring->SetBorderColor(clNone);
}

// Gives the gauge a flat look from three of the five tones: Background, Hover and Selected.
// Foreground and Disabled are not read.
void TOrbSmoothCircularProgress::SetColorTones(TColorTones ATones) {
  FOuterCircle->SetShadow(false);
  FInnerCircle->SetShadow(false);
  FDigits->SetShadow(false);
  FDigits->SetOverlay(false);
  set_four_colours(FOuterCircle->GetFill(), ATones.Background.BrushColor);
  FOuterCircle->GetFill()->SetBorderColor(ATones.Background.BorderColor);
  // The track takes Hover and the ring Selected, so the filled part stands out only as far as
  // these two brushes differ.
  set_four_colours(FProgressCircle->GetBackGroundFill(), ATones.Hover.BrushColor);
  FProgressCircle->GetBackGroundFill()->SetBorderColor(ATones.Hover.BorderColor);
  set_four_colours(FProgressCircle->GetFill(), ATones.Selected.BrushColor);
  FProgressCircle->GetFill()->SetBorderColor(ATones.Selected.BorderColor);
  // Step labels lie over the track and the ring, so they take the Background brush, which neither
  // of those uses.
  FProgressCircle->GetStepFont()->SetColor(ATones.Background.BrushColor);
  set_four_colours(FInnerCircle->GetFill(), ATones.Background.BrushColor);
  FInnerCircle->GetFill()->SetBorderColor(ATones.Background.BorderColor);
  FProgressCircle->SetStepLineColor(ATones.Hover.TextColor);
  FDigits->SetBorderColor(ATones.Hover.BrushColor);
  // The digits are filled like the ring and outlined like its track.
  FDigits->GetFont()->SetColor(ATones.Selected.BrushColor);
}
