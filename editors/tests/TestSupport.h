#pragma once
// What the editors' tests share: the units started as the program starts them, US English
// format settings for the length of a test, and a screen to put editors on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "editors/kxEditorsUnits.h"
#include "foundation/qxUnits.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/uxtheme.h"

class EditorsTest : public ::testing::Test {
protected:
  EditorsTest() : FSaved(FormatSettings) { FormatSettings = TFormatSettings::Invariant(); }
  ~EditorsTest() override { FormatSettings = FSaved; }

private:
  TFormatSettings FSaved;
  TqxUnitsScope FFoundation{qxFoundationUnits()};
  TqxUnitsScope FEditors{kxEditorsUnits()};
};

inline std::string utf8(const String& AText) { return StringToUTF8(AText); }

// Editors on forms of a fresh headless display (1920 × 1080) with a manual clock, the mouse
// parked in the far corner, and every unit of the library started; forms left open are freed.
class EditorsOnScreenTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  static void Pump();
  // A point of AControl's client area in screen coordinates.
  static POINT At(TControl* AControl, int X, int Y);
  // The clipboard holds AText alone.
  static void SetClipboardText(const String& AText);
  static String ClipboardText();
  // AKey pressed and released with AModifier (a virtual key, 0 for none) held, then the queue pumped.
  static void PressWith(UINT AModifier, UINT AKey);
  // A program's dialog owned by AOwner at ABounds (screen): AContent puts its controls, then come OK
  // (the default button) and Cancel at its bottom left, named so. Its window stands, hidden.
  static TForm* NewDialog(TComponent* AOwner, const TRect& ABounds, const std::function<void(TForm*)>& AContent);
  // A button of AForm, named AName, whose click shows ADialog modally while it lives.
  static TButton* NewDialogButton(TForm* AForm, TForm* ADialog, const String& AName, const TRect& ABounds);

private:
  std::unique_ptr<TqxUnitsScope> FUnits;
};

// A visual-styles library that opens every class and draws each part as a colour of its own
// (spin parts bluer). Installed before the units start, taken away after they stop.
struct FakeSpinTheme {
  static inline std::vector<String> Opened;
  static inline std::vector<std::pair<int, int>> Drawn; // spin part and state
  static void Install();
  static void Uninstall();

  static HTHEME OpenThemeData(HWND, LPCWSTR AClassList);
  static bool IsSpin(HTHEME ATheme);
  static HRESULT CloseThemeData(HTHEME) { return S_OK; }
  static BOOL IsThemeActive() { return TRUE; }
  static BOOL IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) { return FALSE; }
  static HRESULT DrawThemeBackground(HTHEME ATheme, HDC ADC, int APart, int AState, const RECT* ARect, const RECT*);
  static HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* ABounds, RECT* AContent);
  static HRESULT GetThemeColor(HTHEME, int, int, int, COLORREF*) { return E_FAIL; }
  static HRESULT DrawThemeParentBackground(HWND, HDC, const RECT*) { return S_OK; }
  static HRESULT GetCurrentThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }
};
