#pragma once
// A visual-styles library for the bars' tests. Every class opens; each part is drawn as a fill of
// its own colour (the part number in red, the state in green, the class in blue) inside a
// one-pixel frame of the class's colour (toolbar separators as a line of that colour), so that a
// picture shows which part in which state went where. Sizes and content margins differ from class to class,
// and every draw and measurement is recorded. Install it before the units start (BarsTest::SetUp) and take it
// away after they stop.

#include <string>
#include <vector>

#include "platform/framework/Types.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/String.h"
#include "platform/win/modules.h"
#include "platform/win/uxtheme.h"

struct FakeBarTheme {
  struct Drawing {
    String Class;
    int Part;
    int State;
    TRect Rect;
  };
  static inline std::vector<String> Opened;
  static inline std::vector<Drawing> Drawn;
  // "Class part state what", in the order asked: what is "min", "true" or "content".
  static inline std::vector<std::string> Measured;
  // Every part answers partially transparent.
  static inline bool Transparent = false;
  // What IsThemeActive answers: the user switched visual styles off when false.
  static inline bool Active = true;

  static void Install() {
    Opened.clear();
    Clear();
    Transparent = false;
    Active = true;
    using kx::win::RegisterModuleExport;
    RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &OpenThemeData);
    RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &CloseThemeData);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &IsThemeActive);
    RegisterModuleExport(u"UxTheme.dll", "DrawThemeBackground", &DrawThemeBackground);
    RegisterModuleExport(u"UxTheme.dll", "GetThemePartSize", &GetThemePartSize);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeBackgroundContentRect", &GetThemeBackgroundContentRect);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeBackgroundPartiallyTransparent",
                         &IsThemeBackgroundPartiallyTransparent);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeColor", &GetThemeColor);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeMargins", &GetThemeMargins);
    RegisterModuleExport(u"UxTheme.dll", "DrawThemeParentBackground", &DrawThemeParentBackground);
    RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &GetCurrentThemeName);
  }
  static void Uninstall() { kx::win::UnregisterModule(u"UxTheme.dll"); }
  static void Clear() {
    Drawn.clear();
    Measured.clear();
  }
  // What was drawn of the class, as (part, state) pairs.
  static std::vector<std::pair<int, int>> DrawnOf(const String& AClass) {
    std::vector<std::pair<int, int>> result;
    for (const Drawing& d : Drawn)
      if (d.Class == AClass) result.emplace_back(d.Part, d.State);
    return result;
  }
  static COLORREF FillColor(const String& AClass, int APart, int AState) {
    return RGB(40 + 25 * (APart % 8), 30 + 40 * (AState % 6), ClassBlue(AClass));
  }
  static COLORREF FrameColor(const String& AClass) { return RGB(0, 0, ClassBlue(AClass)); }

  static String ClassOf(HTHEME ATheme) {
    const std::size_t i = HandleToNumber(ATheme) - 0x301;
    return i < Opened.size() ? Opened[i] : String();
  }
  static int ClassBlue(const String& AClass) {
    static const char16_t* const classes[] = {u"ToolBar",  u"Rebar", u"Window",   u"Status",   u"Spin",
                                              u"Progress", u"Edit",  u"ComboBox", u"ScrollBar"};
    for (int i = 0; i < 9; ++i)
      if (AClass == classes[i]) return 60 + 20 * i;
    return 250;
  }

  static HTHEME OpenThemeData(HWND, LPCWSTR AClassList) {
    Opened.push_back(AClassList);
    return HandleFromNumber<HTHEME>(0x300 + Opened.size());
  }
  static HRESULT CloseThemeData(HTHEME) { return S_OK; }
  static BOOL IsThemeActive() { return Active ? TRUE : FALSE; }
  static HRESULT DrawThemeBackground(HTHEME ATheme, HDC DC, int APart, int AState, const RECT* ARect,
                                     const RECT*) {
    const String cls = ClassOf(ATheme);
    Drawn.push_back({cls, APart, AState, TRect(*ARect)});
    HBRUSH fill = CreateSolidBrush(FillColor(cls, APart, AState));
    // Toolbar separators are two-pixel lines across the middle, as the themes draw them.
    if (cls == u"ToolBar" && (APart == 5 || APart == 6)) {
      const TRect r(*ARect);
      const TPoint c = r.CenterPoint();
      const TRect line =
          APart == 5 ? TRect(c.X - 1, r.Top, c.X + 1, r.Bottom) : TRect(r.Left, c.Y - 1, r.Right, c.Y + 1);
      FillRect(DC, line.AsRECT(), fill);
      DeleteObject(fill);
      return S_OK;
    }
    FillRect(DC, ARect, fill);
    DeleteObject(fill);
    HBRUSH frame = CreateSolidBrush(FrameColor(cls));
    FrameRect(DC, ARect, frame);
    DeleteObject(frame);
    return S_OK;
  }
  static TSize PartSize(const String& AClass, int APart) {
    if (AClass == u"ToolBar") return APart == 5 ? TSize(7, 7) : APart == 6 ? TSize(8, 8) : TSize(22, 22);
    if (AClass == u"Window") return TSize(15, 14);
    if (AClass == u"Rebar") return TSize(5, 5);
    if (AClass == u"ComboBox") return TSize(15, 20);
    if (AClass == u"Progress") return TSize(9, 10);
    if (AClass == u"Status") return TSize(13, 12);
    if (AClass == u"ScrollBar") return TSize(14, 14);
    return TSize(10, 10);
  }
  static HRESULT GetThemePartSize(HTHEME ATheme, HDC, int APart, int AState, const RECT*, THEMESIZE AKind,
                                  SIZE* ASize) {
    const String cls = ClassOf(ATheme);
    Measured.push_back(StringToUTF8(cls) + " " + std::to_string(APart) + " " + std::to_string(AState) +
                       (AKind == TS_MIN    ? " min"
                        : AKind == TS_TRUE ? " true"
                                           : " draw"));
    const TSize size = PartSize(cls, APart);
    *ASize = SIZE{size.cx, size.cy};
    return S_OK;
  }
  // Content margins (left, top, right, bottom) of the class.
  static TRect Margins(const String& AClass) {
    if (AClass == u"ToolBar") return TRect(3, 3, 3, 4);
    if (AClass == u"Edit") return TRect(2, 1, 2, 1);
    if (AClass == u"Progress") return TRect(1, 1, 2, 1);
    return TRect(1, 1, 1, 1);
  }
  static HRESULT GetThemeBackgroundContentRect(HTHEME ATheme, HDC, int APart, int AState, const RECT* ABounds,
                                               RECT* AContent) {
    const String cls = ClassOf(ATheme);
    Measured.push_back(StringToUTF8(cls) + " " + std::to_string(APart) + " " + std::to_string(AState) +
                       " content");
    const TRect m = Margins(cls);
    *AContent = RECT{ABounds->left + m.Left, ABounds->top + m.Top, ABounds->right - m.Right,
                     ABounds->bottom - m.Bottom};
    return S_OK;
  }
  static BOOL IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) { return Transparent ? TRUE : FALSE; }
  // The progress chunks have a fill colour of their own; nothing else has colours.
  static HRESULT GetThemeColor(HTHEME ATheme, int APart, int, int AProperty, COLORREF* AColor) {
    if (ClassOf(ATheme) == u"Progress" && APart == 3 && AProperty == TMT_FILLCOLOR) {
      *AColor = RGB(0x20, 0xA0, 0x40);
      return S_OK;
    }
    return E_FAIL;
  }
  static HRESULT GetThemeMargins(HTHEME, HDC, int, int, int, const RECT*, MARGINS*) { return E_FAIL; }
  static HRESULT DrawThemeParentBackground(HWND, HDC, const RECT*) { return S_OK; }
  static HRESULT GetCurrentThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }
};
