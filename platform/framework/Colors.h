#pragma once
// TColor: 0x00BBGGRR for a colour of its own, 0xFF000000 plus an index for a system colour, and
// the two sentinels clNone (draw nothing) and clDefault (take the colour from elsewhere).

#include <cstdint>

#include "platform/rtl/String.h"
#include "platform/rtl/windef.h"

using TColor = std::int32_t;

constexpr TColor kx_system_color(int AIndex) { return static_cast<TColor>(0xFF000000u | unsigned(AIndex)); }

constexpr TColor clScrollBar = kx_system_color(0);
constexpr TColor clBackground = kx_system_color(1);
constexpr TColor clActiveCaption = kx_system_color(2);
constexpr TColor clInactiveCaption = kx_system_color(3);
constexpr TColor clMenu = kx_system_color(4);
constexpr TColor clWindow = kx_system_color(5);
constexpr TColor clWindowFrame = kx_system_color(6);
constexpr TColor clMenuText = kx_system_color(7);
constexpr TColor clWindowText = kx_system_color(8);
constexpr TColor clCaptionText = kx_system_color(9);
constexpr TColor clActiveBorder = kx_system_color(10);
constexpr TColor clInactiveBorder = kx_system_color(11);
constexpr TColor clAppWorkSpace = kx_system_color(12);
constexpr TColor clHighlight = kx_system_color(13);
constexpr TColor clHighlightText = kx_system_color(14);
constexpr TColor clBtnFace = kx_system_color(15);
constexpr TColor clBtnShadow = kx_system_color(16);
constexpr TColor clGrayText = kx_system_color(17);
constexpr TColor clBtnText = kx_system_color(18);
constexpr TColor clInactiveCaptionText = kx_system_color(19);
constexpr TColor clBtnHighlight = kx_system_color(20);
constexpr TColor cl3DDkShadow = kx_system_color(21);
constexpr TColor cl3DLight = kx_system_color(22);
constexpr TColor clInfoText = kx_system_color(23);
constexpr TColor clInfoBk = kx_system_color(24);
constexpr TColor clHotLight = kx_system_color(26);
constexpr TColor clGradientActiveCaption = kx_system_color(27);
constexpr TColor clGradientInactiveCaption = kx_system_color(28);
constexpr TColor clMenuHighlight = kx_system_color(29);
constexpr TColor clMenuBar = kx_system_color(30);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// A system colour (any value with the top bit set) resolves to the current colour of its low
// byte's index; any other value stays as it is (clNone and clDefault included).
COLORREF ColorToRGB(TColor AColor);

// "clBtnFace" and back; the named colours above only.
bool ColorToIdent(TColor AColor, String& AIdent);
bool IdentToColor(const String& AIdent, TColor& AColor);
// The identifier when the colour has one, else "$00BBGGRR" (8 hex digits).
String ColorToString(TColor AColor);
// An identifier, or a number in the framework's integer syntax ("$FF0000", "255"); raises
// EConvertError for anything else.
TColor StringToColor(const String& AText);
