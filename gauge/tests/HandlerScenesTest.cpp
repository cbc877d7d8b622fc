// Handlers that free the form, the gauge, hide it, run a modal loop or free a sibling from inside the
// events the gauge raises from the mouse and from its animation.

#include <gtest/gtest.h>

#include "gauge/OrbSmoothCircularProgress.h"
#include "gauge/tests/GaugePictures.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "testing/HandlerScenes.h"
#include "testing/ScratchFolder.h"

namespace {

using kx::testing::THandlerCase;

// Supplies the parts the cases are put together from: Build makes a gauge on a form, OnRing finds
// a point to press and Click presses it. They take the plain component the scene cases work with
// and cast it back, so they may be used only with gauges that Build made.
class GaugeHandlerScenesTest : public ControlTest {
protected:
  // 200 by 200 at (10, 10), from 0 to 100 at rest on 0; AAnimationFactor 0 shows a new value at once.
  static std::function<TComponent*(TForm*)> Build(float AAnimationFactor) {
    // The factor is captured by value because the function is called later, after Build has
    // returned. The form becomes both owner and parent of the gauge.
    return [AAnimationFactor](TForm* AForm) -> TComponent* {
      auto* gauge = NewObject<TOrbSmoothCircularProgress>(AForm);
      gauge->SetBounds(10, 10, 200, 200);
      gauge->SetAnimationFactor(AAnimationFactor);
      gauge->SetParent(AForm);
      return gauge;
    };
  }
  static TOrbSmoothCircularProgress* Gauge(TComponent* AGauge) {
    return static_cast<TOrbSmoothCircularProgress*>(AGauge);
  }
  // On the ring, at a quarter of the range.
  static POINT OnRing(TComponent* AGauge) {
    // The gauge's centre is (100, 100), so this point lies 80 pixels to its right. Injected input
    // takes screen coordinates, hence the conversion.
    const TPoint p = Gauge(AGauge)->ClientToScreen({180, 100});
    return POINT{p.X, p.Y};
  }
  static void Click(TComponent* AGauge) {
    // The point is worked out before the click goes in. Nothing touches the gauge after Pump, as
    // the handler may have freed it by then.
    kx::win::InjectClick(OnRing(AGauge));
    Pump();
  }
};

TEST_F(GaugeHandlerScenesTest, TheGaugeStopsWhenItsHandlerEndsIt) {
  // Hooks of this shape attach the scene's handler to one event. The handler is copied into the
  // event's lambda, since the hook has returned long before the event is raised.
  const auto positionChanged = [](TComponent* AGauge, std::function<void()> AHandler) {
    Gauge(AGauge)->SetOnPositionChanged(
        TOrbSmoothCircularProgressPositionChanged([AHandler](TObject*, float) { AHandler(); }));
  };
  // Takes the setter of a mouse event and returns a hook for it, so OnMouseDown and OnMouseUp
  // share one piece of code; the next helper does the same for plain notifications.
  const auto mouse = [](void (TControl::*ASetter)(const TMouseEvent&)) {
    return [ASetter](TComponent* AGauge, std::function<void()> AHandler) {
      (Gauge(AGauge)->*ASetter)(
          TMouseEvent([AHandler](TObject*, TMouseButton, TShiftState, int, int) { AHandler(); }));
    };
  };
  const auto notify = [](void (TControl::*ASetter)(const TNotifyEvent&)) {
    return [ASetter](TComponent* AGauge, std::function<void()> AHandler) {
      (Gauge(AGauge)->*ASetter)(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
    };
  };
  // The value's text is asked for when the gauge lays out and when it paints; the row acts in one.
  const auto position_text = [](bool APainting) {
    return [APainting](TComponent* AGauge, std::function<void()> AHandler) {
      Gauge(AGauge)->SetOnGetPositionValue(
          TOrbSmoothCircularProgressGetValue([AGauge, APainting, AHandler](TObject*, float, String&) {
            // The csCustomPaint state tells the two requests apart: it is set while the gauge
            // paints. The handler runs only when that agrees with the phase asked for, so each row
            // ends the gauge at one known place.
            if (Gauge(AGauge)->GetControlState().Contains(csCustomPaint) == APainting) AHandler();
          }));
    };
  };
  // A press on the ring and a drag along it, one move at a time.
  const auto drag = [](TComponent* AGauge) {
    // Taken once, before any input: a handler may free the gauge during the first Pump, and then
    // its position can no longer be asked for. Both moves are measured from this point, 20 and 40
    // pixels below it.
    const POINT from = OnRing(AGauge);
    kx::win::InjectMouseMove(from);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    for (int y : {20, 40}) {
      kx::win::InjectMouseMove({from.x, from.y + y});
      Pump();
    }
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  };
  // Factor 0 shows the clicked value at once, within the handling of the mouse input. Factor 5
  // lets it arrive by animation, so the same hook is entered from the timer instead.
  const THandlerCase cases[] = {
      {.Name = "OnPositionChanged from a click", .Build = Build(0), .Hook = positionChanged, .Input = Click},
      {.Name = "OnPositionChanged from a drag", .Build = Build(0), .Hook = positionChanged, .Input = drag},
      {.Name = "OnPositionChanged from the animation timer",
       .Build = Build(5),
       .Hook = positionChanged,
       .Input = Click},
      {.Name = "OnMouseDown", .Build = Build(0), .Hook = mouse(&TControl::SetOnMouseDown), .Input = Click},
      {.Name = "OnMouseMove while dragging",
       .Build = Build(0),
       .Hook =
           [](TComponent* AGauge, std::function<void()> AHandler) {
             Gauge(AGauge)->SetOnMouseMove(
                 TMouseMoveEvent([AHandler](TObject*, TShiftState AShift, int, int) {
                   // The drag starts with a move before the button goes down. Without this check
                   // the handler would already act on that one, and the case would not be about
                   // dragging.
                   if (AShift.Contains(ssLeft)) AHandler();
                 }));
           },
       .Input = drag},
      {.Name = "OnMouseUp", .Build = Build(0), .Hook = mouse(&TControl::SetOnMouseUp), .Input = Click},
      {.Name = "OnClick", .Build = Build(0), .Hook = notify(&TControl::SetOnClick), .Input = Click},
      {.Name = "OnDblClick",
       .Build = Build(0),
       .Hook = notify(&TControl::SetOnDblClick),
       .Input =
           [](TComponent* AGauge) {
             // One point for both clicks, which are injected together before Pump, so that they
             // count as a double click.
             const POINT p = OnRing(AGauge);
             kx::win::InjectClick(p);
             kx::win::InjectClick(p);
             Pump();
           }},
      {.Name = "OnGetPositionValue laying out the value of a click",
       .Build = Build(0),
       .Hook = position_text(false),
       .Input = Click},
      {.Name = "OnGetPositionValue laying out a value of the animation",
       .Build = Build(5),
       .Hook = position_text(false),
       .Input = Click},
      {.Name = "OnGetPositionValue painting the value of a click",
       .Build = Build(0),
       .Hook = position_text(true),
       .Input = Click},
      {.Name = "OnGetStepValue painting after a click",
       .Build = Build(0),
       .Hook =
           [](TComponent* AGauge, std::function<void()> AHandler) {
             Gauge(AGauge)->SetOnGetStepValue(
                 TOrbSmoothCircularProgressGetValue([AHandler](TObject*, float, String&) { AHandler(); }));
           },
       .Input = Click},
      {.Name = "its form's OnPaint under the gauge's paint after a click",
       .Build = Build(0),
       .Hook =
           [](TComponent* AGauge, std::function<void()> AHandler) {
             TCustomForm* form = GetParentForm(Gauge(AGauge));
             form->SetOnPaint(TNotifyEvent([form, AHandler](TObject*) {
               // The gauge shifts the form's drawing to its own place to paint what lies behind it.
               POINT origin{0, 0};
               // The form also paints for itself, with the origin at (0, 0); those calls are
               // passed over. The gauge stands at (10, 10), so its shift is never zero. The form
               // is read before the handler is called, because the handler may free it.
               GetWindowOrgEx(form->GetCanvas()->GetHandle(), &origin);
               if (origin.x != 0 || origin.y != 0) AHandler();
             }));
           },
       .Input = Click},
      {.Name = "OnResize from sizing its form by the corner",
       .Build =
           [](TForm* AForm) {
             TComponent* gauge = Build(0)(AForm);
             // Anchored on all four sides, the gauge grows with the form. Sizing the form would
             // otherwise leave the gauge's size alone and OnResize would not be raised.
             Gauge(gauge)->SetAnchors({akLeft, akTop, akRight, akBottom});
             return gauge;
           },
       .Hook = notify(&TControl::SetOnResize),
       .Input =
           [](TComponent* AGauge) { kx::testing::SizeFormByCorner(GetParentForm(Gauge(AGauge)), 20, 10); }},
  };
  kx::testing::RunHandlerScenes(cases);
}

// The program loads or clears a picture of the dial; the picture's OnClear comes between.
TEST_F(GaugeHandlerScenesTest, APictureStopsWhenItsOnClearEndsTheGauge) {
  // The folder stays in scope until the scenes have run, as the file in it is loaded during them.
  kx::testing::ScratchFolder folder("kx-gauge");
  gauge_test::Canvas canvas(7, 5, 0x336699);
  const std::string png = (folder / "knob.png").string();
  kx::gdi::SaveSurfacePNG(canvas.Picture(), png);
  const auto picture = [](TComponent* AGauge) {
    // Looked up from the gauge each time rather than kept, since each scene has its own gauge with
    // its own picture.
    return Gauge(AGauge)->GetOuterCircle()->GetFill()->GetPicture();
  };
  const auto clear = [picture](TComponent* AGauge, std::function<void()> AHandler) {
    picture(AGauge)->SetOnClear(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
  };
  const THandlerCase cases[] = {
      {.Name = "OnClear loading a file",
       .Build = Build(0),
       .Hook = clear,
       .Input =
           [picture, file = UTF8ToString(png)](TComponent* AGauge) {
             // OnClear is raised inside this call, so the gauge may end while its picture is still
             // loading. Afterwards only Pump runs, and neither the gauge nor the picture is used
             // again.
             picture(AGauge)->LoadFromFile(file);
             Pump();
           }},
      {.Name = "OnClear assigning nothing",
       .Build = Build(0),
       .Hook = clear,
       .Input =
           [picture](TComponent* AGauge) {
             // Assigning nullptr empties the picture, which raises OnClear with no new content to
             // follow.
             picture(AGauge)->Assign(nullptr);
             Pump();
           }},
  };
  kx::testing::RunHandlerScenes(cases);
}

} // namespace
