/*
 * Each test gets a fresh set of engine units: SetUp builds the scope and then registers a skin
 * with a painter under the same name, and TearDown drops the scope. Fixtures that need the window
 * frame call SetUpFrameSkin instead, which runs the same SetUp and adds a second skin. Tests then
 * make a controller for one of those skin names, pump messages and look at the attached window
 * controllers. Forms and controllers are freed before TearDown ends the units.
 */
#pragma once
// The skinned window engine running over the test skin: the units a skinned window needs, the
// test skin's painter registered, and counts of what the engine leaves behind.

#include <gtest/gtest.h>

#include <memory>

#include "controls/kxControls.h"
#include "controls/kxControlsWindowProc.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/qxHooks.h"
#include "skins/qxSkinsEngine.h"
#include "skins/qxSkinsForm.h"
#include "skins/qxSkinsFormController.h"
#include "skins/qxSkinsLookAndFeelPainter.h"
#include "platform/display/headless.h"
#include "platform/win/clock.h"
#include "skins/tests/SkinFormTestSkin.h"
#include "skins/tests/SkinPainterTestSkin.h"
#include "skins/tests/SkinsTestSupport.h"

namespace skin_engine_test {

inline TqxUnitTable engine_units() {
  TqxUnitTable table = skins_test::units();
  table.insert(table.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
  table.insert(table.end(), kxControlsUnits().begin(), kxControlsUnits().end());
  table.push_back(&qxSkinsFormUnit);
  return table;
}

class SkinEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    Units = std::make_unique<TqxUnitsScope>(engine_units());
    skin_painter_test::register_test_skin();
    PaintersManager()->Register(NewPainter<TqxSkinLookAndFeelPainter>(String(skin_painter_test::kTestSkin),
                                                                      GetModuleHandleW(nullptr)));
  }
  void TearDown() override { Units.reset(); }
  // The engine over the frame tests' skin and its painter, on a headless screen under the manual clock.
  void SetUpFrameSkin() {
    // TearDown leaves the manual clock in place, so a fixture that calls this goes back to the
    // real clock itself.
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    // Qualified because derived fixtures call this from their own SetUp: a virtual call would come
    // back here without end.
    SkinEngineTest::SetUp();
    skin_form_test::register_frame_skin();
    PaintersManager()->Register(
        NewPainter<TqxSkinLookAndFeelPainter>(String(skin_form_test::kFrameSkin), GetModuleHandleW(nullptr)));
  }
  static TqxSkinSkinnedControlsControllers* Attached() { return qxSkinnedControlsControllers(); }
  static TqxSkinWinController* ControllerOf(TWinControl* AControl) {
    return Attached()->GetControllerByControl(AControl);
  }
  static TqxSkinLookAndFeelPainter* TestPainter() {
    return dynamic_cast<TqxSkinLookAndFeelPainter*>(
        PaintersManager()->GetPainter(String(skin_painter_test::kTestSkin)));
  }
  static int SubclassedWindows() { return WindowProcControllerInstance()->GetChainCount(); }
  // Runs until the queue is empty, including messages posted by the handlers it dispatches to, and
  // never waits for one.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // The controller has no owner, so the caller frees it.
  TqxSkinController* NewController(const String& ASkinName = skin_painter_test::kTestSkin) {
    auto* controller = NewObject<TqxSkinController>(nullptr);
    controller->SetSkinName(ASkinName);
    return controller;
  }
  std::unique_ptr<TqxUnitsScope> Units;
};

} // namespace skin_engine_test
