// Handlers of skinned framework buttons and panels that free the form, the control, hide it, run a
// modal loop or free a sibling: the engine frees the window's controller with the window and must
// not go on with it.

#include <gtest/gtest.h>

#include "platform/display/headless.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "skins/qxSkinsStdControls.h"
#include "skins/tests/SkinEngineTestSupport.h"
#include "testing/HandlerScenes.h"

namespace skin_handler_scenes_tests {

using kx::testing::THandlerAct;
using kx::testing::THandlerCase;

class SkinHandlerScenesTest : public skin_engine_test::SkinEngineTest {
protected:
  // Clock, display and cursor are set before the base class starts. The cursor waits in the far
  // corner, away from the control, so the first move onto it counts as entering. The skin
  // controller comes last.
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    kx::win::InjectMouseMove(POINT{1900, 1060});
    SkinEngineTest::SetUp();
    Skin = NewController();
  }
  // Undone in reverse: the skin controller goes first, and the messages this leaves are pumped
  // while the base fixture still stands. The real clock returns at the very end.
  void TearDown() override {
    Skin->Free();
    Pump();
    SkinEngineTest::TearDown();
    kx::win::UseRealClock();
  }
  // The control stands skinned on the scene's form, whose skin the controller gives it.
  template <class T> static TComponent* Build(TForm* AForm) {
    // The form owns the control. Only after it has a parent and the messages are pumped is a
    // controller looked up for it.
    auto* control = NewObject<T>(AForm);
    control->SetBounds(10, 10, 200, 60);
    control->SetParent(AForm);
    Pump();
    auto* controller = ControllerOf(control);
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(controller && controller->GetIsHooked()) << "the control is not skinned";
    return control;
  }
  static POINT Inside(TComponent* AControl) {
    // 50, 20 lies inside the control's 200 x 60 pixels, given in its own coordinates and returned
    // in the screen's.
    const TPoint p = static_cast<TControl*>(AControl)->ClientToScreen({50, 20});
    return POINT{p.X, p.Y};
  }
  TqxSkinController* Skin = nullptr;
};

TEST_F(SkinHandlerScenesTest, SkinnedButtonsAndPanelsStopWhenTheirHandlerEndsThem) {
  // Makes a hook out of a setter, so one lambda serves all events of type TNotifyEvent. The setter
  // is captured by value, since the hook runs after this call has returned. OnMouseMove has
  // another signature and needs its own hook.
  const auto notify = [](void (TControl::*ASetter)(const TNotifyEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (static_cast<TControl*>(AControl)->*ASetter)(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
    };
  };
  const auto mouse_move = [](TComponent* AControl, std::function<void()> AHandler) {
    static_cast<TControl*>(AControl)->SetOnMouseMove(
        TMouseMoveEvent([AHandler](TObject*, TShiftState, int, int) { AHandler(); }));
  };
  const auto click = [](TComponent* AControl) {
    kx::win::InjectClick(Inside(AControl));
    Pump();
  };
  const auto move_over = [](TComponent* AControl) {
    // The point is taken once, up front: the handler may free the control during the first move,
    // so the second must not ask it for anything.
    const POINT p = Inside(AControl);
    kx::win::InjectMouseMove(p);
    Pump();
    kx::win::InjectMouseMove({p.x + 1, p.y});
    Pump();
  };
  const auto move_over_and_out = [](TComponent* AControl) {
    const POINT p = Inside(AControl);
    kx::win::InjectMouseMove(p);
    Pump();
    // The point is 50 pixels inside a control 200 wide, so 250 further right is 100 pixels past
    // its edge.
    kx::win::InjectMouseMove({p.x + 250, p.y});
    Pump();
  };
  const auto space = [](TComponent* AControl) {
    // Focus has to arrive before the key does, or Space would go to another window. Press and
    // release are both queued before the pump, so nothing touches the control once its handler may
    // have run.
    static_cast<TWinControl*>(AControl)->SetFocus();
    Pump();
    kx::win::InjectKey(VK_SPACE, true);
    kx::win::InjectKey(VK_SPACE, false);
    Pump();
  };
  const THandlerCase cases[] = {
      {.Name = "a skinned button's OnMouseMove",
       .Build = Build<TButton>,
       .Hook = mouse_move,
       .Input = move_over},
      {.Name = "a skinned button's OnMouseLeave",
       .Build = Build<TButton>,
       .Hook = notify(&TControl::SetOnMouseLeave),
       .Input = move_over_and_out},
      {.Name = "a skinned button's OnClick by the mouse",
       .Build = Build<TButton>,
       .Hook = notify(&TControl::SetOnClick),
       .Input = click},
      {.Name = "a skinned button's OnClick by Space",
       .Build = Build<TButton>,
       .Hook = notify(&TControl::SetOnClick),
       .Input = space},
      {.Name = "a skinned panel's OnMouseMove",
       .Build = Build<TPanel>,
       .Hook = mouse_move,
       .Input = move_over},
      {.Name = "a skinned panel's OnClick",
       .Build = Build<TPanel>,
       .Hook = notify(&TControl::SetOnClick),
       .Input = click},
  };
  // The scenes call Build, Hook and Input of each case, so a new control or event only needs
  // another row.
  kx::testing::RunHandlerScenes(cases);
}

} // namespace skin_handler_scenes_tests
