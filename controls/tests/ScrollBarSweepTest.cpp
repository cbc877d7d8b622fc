// The sweep of the library's scroll bar, put on a form as a program puts it, under the mouse.

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "controls/kxScrollBar.h"
#include "testing/EventSweep.h"
#include "testing/SweepScripts.h"

namespace {

using kx::testing::SweepPump;
using kx::testing::SweepWait;
using kx::testing::TSweepScript;
using kx::testing::sweep::Click;
using kx::testing::sweep::MoveTo;
using kx::testing::sweep::Step;

class ScrollBarSweepTest : public LibraryControlTest {};

// Gives the middle of a part on the screen, from a rectangle in the bar's own coordinates.
POINT center_of(TkxScrollBar* ABar, const TRect& APart) {
  return kx::testing::sweep::ScreenPoint(ABar, (APart.Left + APart.Right) / 2, (APart.Top + APart.Bottom) / 2);
}

TEST_F(ScrollBarSweepTest, ScrollBar) {
  // The sweep is handed two functions: Build makes the bar on the form it is given, and Script
  // turns that bar into a list of named steps.
  kx::testing::RunSweep({
      .Folder = "controls",
      .Name = "TkxScrollBar",
      .Build =
          [](TForm* AForm) -> TComponent* {
            auto* bar = NewObject<TkxScrollBar>(AForm);
            bar->SetBounds(10, 10, 200, 17);
            bar->SetAnchors({akLeft, akTop, akRight});
            // Position 50 in a range of 0 to 99 leaves a page area on both sides of the thumb, so
            // that each has a centre to click.
            bar->SetScrollParams(0, 99, 50, 10);
            bar->SetParent(AForm);
            return bar;
          },
      .Script =
          [](TComponent* AObject) {
            auto* bar = static_cast<TkxScrollBar*>(AObject);
            TSweepScript script;
            // Aimed at the thumb.
            TkxScrollBarViewInfo* parts = bar->GetViewInfo();
            const kx::testing::sweep::TControlScript user(bar, 100, 8);
            user.Mouse(script);
            // The centres are worked out once, while the script is built. The steps run later and
            // keep aiming at these points, wherever the thumb has gone by then.
            const POINT left = center_of(bar, parts->GetTopLeftArrowRect());
            const POINT right = center_of(bar, parts->GetBottomRightArrowRect());
            const POINT pageUp = center_of(bar, parts->GetPageUpRect());
            const POINT pageDown = center_of(bar, parts->GetPageDownRect());
            const POINT thumb = center_of(bar, parts->GetThumbnailRect());
            for (const auto& entry : {std::pair{"a click on the left arrow", left},
                                           std::pair{"a click on the right arrow", right},
                                           std::pair{"a click left of the thumb", pageUp},
                                           std::pair{"a click right of the thumb", pageDown}})
              script.push_back(Step(entry.first, [at = entry.second] { Click(at); }));
            // The button stays down across a wait, so that the arrow's repeat is covered as well
            // as its first step.
            script.push_back(Step("the right arrow held", [right] {
              MoveTo(right);
              kx::win::InjectMouseButton(VK_LBUTTON, true);
              SweepPump();
              SweepWait(1000);
              kx::win::InjectMouseButton(VK_LBUTTON, false);
              SweepPump();
            }));
            script.push_back(Step("the thumb dragged and let go", [thumb] {
              MoveTo(thumb);
              kx::win::InjectMouseButton(VK_LBUTTON, true);
              SweepPump();
              // Four moves of 10 pixels each, so that the bar tracks the drag in stages and does
              // not jump to its end.
              for (int d = 10; d <= 40; d += 10) MoveTo({thumb.x + d, thumb.y});
              kx::win::InjectMouseButton(VK_LBUTTON, false);
              SweepPump();
            }));
            return script;
          },
  });
}

} // namespace
