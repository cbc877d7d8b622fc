/*
 * Starts the whole program, then checks that the list window's panels each have a panel controller
 * whose master is the window's own controller. The same checks run with skins on, off and on
 * again, so hooking and unhooking are both covered.
 */
#include "app/tests/StreamWindowsTest.h"
#include "platform/framework/ExtCtrls.h"
#include "skins/qxSkinsEngine.h"
#include "skins/qxSkinsLookAndFeelPainter.h"
#include "skins/qxSkinsStdControls.h"

namespace {

using namespace kx::test;

class SkinnedPanelsTest : public StreamWindowsTest {};

// The list window's three panels are drawn by their own controllers in the list window's skin,
// and go bare with the skins and back.
TEST_F(SkinnedPanelsTest, TheListWindowsPanelsAreDrawnInItsSkin) {
  StartProgram();
  TqxSkinSkinnedControlsControllers* attached = qxSkinnedControlsControllers();
  ASSERT_NE(attached, nullptr);
  TqxSkinWinController* form = attached->GetControllerByControl(frm_main);
  ASSERT_NE(form, nullptr);
  // Controllers are looked up afresh on each call, but their master is compared with the form
  // controller fetched at the start, so that object has to survive both switches.
  const auto expect_panels = [&](bool ASkinned) {
    for (TPanel* panel : {frm_main->Panel1, frm_main->Panel2, frm_main->Panel3}) {
      const std::string name = StringToUTF8(panel->GetName());
      TqxSkinWinController* controller = attached->GetControllerByControl(panel);
      ASSERT_NE(controller, nullptr) << name;
      EXPECT_EQ(controller->ClassType(), TqxSkinPanelController::StaticClass()) << name;
      EXPECT_EQ(controller->GetMasterController(), form) << name;
      EXPECT_EQ(controller->UseSkin(), ASkinned) << name;
      EXPECT_EQ(controller->GetIsHooked(), ASkinned) << name;
      if (ASkinned) {
        EXPECT_EQ(controller->GetLookAndFeelPainter()->LookAndFeelName(), u"MirkalonStyle") << name;
      }
    }
  };
  expect_panels(true);
  // The switch sits on the settings form, yet the panels of the list window must follow it.
  Form1->qxSkinController1->SetUseSkins(false);
  expect_panels(false);
  Form1->qxSkinController1->SetUseSkins(true);
  expect_panels(true);
}

} // namespace
