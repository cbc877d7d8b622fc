#pragma once
// Frame tests: raw top-level windows of any style on a headless display with a manual clock, each
// with a form controller that draws it in the frame test skin.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/qxUxTheme.h"
#include "platform/display/headless.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/modules.h"
#include "skins/qxSkinsFormController.h"
#include "skins/qxSkinsFormNonClient.h"
#include "skins/qxSkinsFormPainter.h"
#include "skins/tests/SkinFormTestSkin.h"
#include "skins/tests/SkinsTestSupport.h"

namespace skin_form_test {

inline constexpr DWORD kOverlapped = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

// A visual-style library that says a theme is active, while it lives.
class ActiveTheme {
public:
  ActiveTheme() {
    kx::win::RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &Active);
    Rebind();
  }
  ~ActiveTheme() {
    kx::win::UnregisterModule(u"UxTheme.dll");
    Rebind();
  }
  ActiveTheme(const ActiveTheme&) = delete;
  ActiveTheme& operator=(const ActiveTheme&) = delete;

private:
  static BOOL Active() { return TRUE; }
  // The library binds the visual-style functions when its unit starts.
  static void Rebind() {
    qxUxThemeUnit.Finalization();
    qxUxThemeUnit.Initialization();
  }
};

struct FreeObject {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};

// Draws its window in the painter the test gives it, whatever the skin controllers say.
class TestFormController : public TqxSkinFormController {
  KX_CLASS(TestFormController, TqxSkinFormController)
  using TqxSkinFormController::TqxSkinFormController;
  static inline TqxSkinLookAndFeelPainter* Painter = nullptr;
  TqxSkinLookAndFeelPainter* GetSkinPainter() override { return Painter; }
  bool GetCanUseSkin() override { return true; }
};

class SkinFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    register_frame_skin();
    static const bool registered = [] {
      WNDCLASSEXW cls{};
      cls.cbSize = sizeof cls;
      cls.style = CS_DBLCLKS;
      cls.lpfnWndProc = DefWindowProcW;
      cls.lpszClassName = u"SkinFrameTest";
      return RegisterClassExW(&cls) != 0;
    }();
    ASSERT_TRUE(registered);
    Painter.reset(NewObject<TqxSkinLookAndFeelPainter>(String(kFrameSkin), GetModuleHandleW(nullptr)));
    TestFormController::Painter = Painter.get();
    kx::win::InjectMouseMove(POINT{1900, 1070});
  }
  void TearDown() override {
    for (TObject* controller : Controllers) TObject::Free(controller);
    for (HWND wnd : Windows) DestroyWindow(wnd);
    TestFormController::Painter = nullptr;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    kx::win::UseRealClock();
  }

  // A window of the style at (100, 100), with a controller that has calculated its frame.
  TestFormController* Create(DWORD AStyle, DWORD AExStyle = 0, int AWidth = 300, int AHeight = 200,
                             const char16_t* ACaption = u"Frame") {
    HWND wnd = CreateWindowExW(AExStyle, u"SkinFrameTest", ACaption, AStyle, 100, 100, AWidth, AHeight,
                               nullptr, nullptr, nullptr, nullptr);
    Windows.push_back(wnd);
    auto* controller = NewObject<TestFormController>(wnd);
    Controllers.push_back(controller);
    controller->RefreshControllerAndUpdate();
    return controller;
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  TqxSkinLookAndFeelPainterInfo& Info() { return *Painter->SkinInfo(); }

  static TqxUnitTable form_units() {
    TqxUnitTable table = skins_test::units();
    table.insert(table.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    // The controllers subclass their windows through the controls' window procedure service:
    // its unit is started here so that a service an earlier test finalized comes back, and the
    // one made here goes with the test.
    table.insert(table.end(), kxControlsUnits().begin(), kxControlsUnits().end());
    return table;
  }

  TqxUnitsScope Units{form_units()};
  std::unique_ptr<TqxSkinLookAndFeelPainter, FreeObject> Painter;
  std::vector<HWND> Windows;
  std::vector<TObject*> Controllers;
};

} // namespace skin_form_test
