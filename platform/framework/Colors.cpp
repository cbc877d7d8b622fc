// Colours: system colours resolved through the current scheme, and colour names.

#include "platform/framework/Colors.h"

#include <iterator>

#include "platform/gdi/syscolors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"

namespace {

struct color_name {
  TColor Color;
  const char16_t* Name;
};

// Searched from the top by exact value or by name. clLtGray and clDkGray have the same values as
// clSilver and clGray and are not listed, so those values come back as "clSilver" and "clGray" and
// the two names are not recognised.
const color_name kColorNames[] = {
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {clMoneyGreen, u"clMoneyGreen"},
    {clSkyBlue, u"clSkyBlue"},
    {clCream, u"clCream"},
    {clMedGray, u"clMedGray"},
    {clActiveBorder, u"clActiveBorder"},
    {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"},
    {clBackground, u"clBackground"},
    {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"},
    {clBtnShadow, u"clBtnShadow"},
    {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"},
    {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"},
    {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"},
    {clHighlightText, u"clHighlightText"},
    {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"},
    {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"},
    {clInfoBk, u"clInfoBk"},
    {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"},
    {clMenuBar, u"clMenuBar"},
    {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"},
    {clNone, u"clNone"},
    {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"},
    {cl3DLight, u"cl3DLight"},
    {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"},
    {clWindowText, u"clWindowText"},
};

} // namespace

// clBtnFace, for example, is 0xFF00000F, negative as a TColor; its low byte 15 is the index passed
// to GetSysColor.
COLORREF ColorToRGB(TColor AColor) {
  // Any value with the top bit set names a system colour by its low byte.
  if (AColor < 0) return GetSysColor(int(AColor & 0xFF));
  return static_cast<COLORREF>(AColor);
}

// Compares the value itself without resolving it, so a system colour is not matched to a plain
// colour that looks the same. AIdent is unchanged on false.
bool ColorToIdent(TColor AColor, String& AIdent) {
  for (const auto& entry : kColorNames)
    if (entry.Color == AColor) {
      AIdent = entry.Name;
      return true;
    }
  return false;
}

// Ignores case. AColor is unchanged on false, so it may be read only after true.
bool IdentToColor(const String& AIdent, TColor& AColor) {
  for (const auto& entry : kColorNames)
    if (SameText(AIdent, entry.Name)) {
      AColor = entry.Color;
      return true;
    }
  return false;
}

String ColorToString(TColor AColor) {
  String result;
  if (ColorToIdent(AColor, result)) return result;
  // The unsigned cast gives a negative value its plain 8 digits: 0xFF000019, which has no name,
  // becomes "$FF000019".
  return u"$" + IntToHex(static_cast<std::uint32_t>(AColor), 8);
}

TColor StringToColor(const String& AText) {
  TColor color;
  if (IdentToColor(AText, color)) return color;
  // Parsed as 64 bits because "$FF00000F" is 4278190095, too large for a signed 32-bit number. The
  // casts keep the low 32 bits and turn it back into the negative TColor, so the text from
  // ColorToString reads back as the same colour.
  std::int64_t value = StrToInt64(AText);
  return static_cast<TColor>(static_cast<std::uint32_t>(value));
}
