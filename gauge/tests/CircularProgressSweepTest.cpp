// Every event the circular progress raises on its users' path, with a handler that frees, hides or
// waits at the first call from each place.

#include <gtest/gtest.h>

#include <memory>

#include "gauge/OrbSmoothCircularProgress.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "testing/SweepScripts.h"

namespace {

using namespace kx::testing::sweep;
using kx::testing::SweepPump;
using kx::testing::TSweepScript;

class GaugeSweepTest : public ControlTest {};

// The pointer on the ring: every button, a drag along it, the animation let run; the keys while it
// has the focus (it has none of its own: a few stand for them all); the marquee style the program
// switches to as it waits on a task of unknown length.
TEST_F(GaugeSweepTest, CircularProgress) {
  kx::testing::RunSweep({
      .Folder = "gauge",
      .Name = "TOrbSmoothCircularProgress",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* gauge = NewObject<TOrbSmoothCircularProgress>(AForm);
        gauge->SetBounds(10, 10, 100, 100);
        // Sized with its form.
        gauge->SetAnchors({akLeft, akTop, akRight, akBottom});
        // The program's quicker approach to a new value.
        gauge->SetAnimationFactor(2);
        gauge->SetParent(AForm);
        return gauge;
      },
      .Script = [](TComponent* AObject) {
        auto* gauge = static_cast<TOrbSmoothCircularProgress*>(AObject);
        const TControlScript control(gauge, 90, 50);
        TSweepScript script;
        control.Mouse(script);
        script.push_back(KeyStep("focused by Tab", VK_TAB));
        // The wheel goes to the window that has the focus.
        script.push_back(Step("the wheel while it has the focus", [at = control.At] {
          MoveTo(at);
          kx::win::InjectMouseWheel(120);
          kx::win::InjectMouseWheel(-120);
          SweepPump();
        }));
        script.push_back(Step("letters and digits", [] {
          kx::win::InjectText(u"a1");
          SweepPump();
        }));
        for (UINT key : {VK_LEFT, VK_RETURN, VK_ESCAPE}) script.push_back(KeyStep("a key", key));
        script.push_back(Step("the application key, then Esc", [] {
          for (UINT key : {VK_APPS, VK_ESCAPE}) {
            kx::win::InjectKey(key, true);
            kx::win::InjectKey(key, false);
          }
          SweepPump();
        }));
        script.push_back(KeyStep("Shift+Tab out", VK_TAB, {VK_SHIFT}));
        const POINT ring = control.At;
        script.push_back(Step("a drag along the ring, the animation let run", [ring] {
          MoveTo(ring);
          kx::win::InjectMouseButton(VK_LBUTTON, true);
          SweepPump();
          for (int y : {20, 40, 60}) MoveTo({ring.x, ring.y + y});
          kx::win::InjectMouseButton(VK_LBUTTON, false);
          SweepPump();
          kx::testing::SweepWait(1000);
        }));
        // The program's switch to a slow marquee, made while the gauge lives.
        auto watch = std::make_shared<::detail::component_watch>(gauge);
        script.push_back(Step("the marquee runs", [gauge, watch] {
          // Each setting raises the gauge's events, whose handlers may free it.
          if (watch->alive()) gauge->SetMarqueeInterval(100);
          if (watch->alive()) gauge->SetStyle(pbstMarquee);
          kx::testing::SweepWait(1000);
        }));
        return script;
      },
  });
}

} // namespace
