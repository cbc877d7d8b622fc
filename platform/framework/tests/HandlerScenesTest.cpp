// Handlers that free the form, the control, hide it, run a modal loop or free a sibling from inside
// the events the framework raises from the mouse and the keyboard.

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "testing/HandlerScenes.h"

namespace {

using kx::testing::THandlerCase;

// The helpers are static so that the captureless lambdas and function pointers in the case table
// below can use them without a fixture object at hand.
class FrameworkHandlerScenesTest : public ControlTest {
protected:
  // The result is typed as TComponent so that each instantiation fits the same Build field of a
  // row. The form is passed to NewObject and is also the parent. The control spans x 10 to 210 and
  // y 10 to 110 in the form, and the points used by the inputs depend on these numbers.
  template <class T> static TComponent* Build(TForm* AForm) {
    auto* control = NewObject<T>(AForm);
    control->SetBounds(10, 10, 200, 100);
    control->SetParent(AForm);
    return control;
  }
  // The cast is unchecked, so AControl must really be a TControl. For a control made by Build,
  // client point (50, 10) lies near form point (60, 20), well within its bounds.
  static POINT Inside(TComponent* AControl) {
    const TPoint p = static_cast<TControl*>(AControl)->ClientToScreen({50, 10});
    return POINT{p.X, p.Y};
  }
  // The pump makes the events, and the handler they raise, run before Click returns, so the caller
  // must expect the control to be gone afterwards.
  static void Click(POINT P, UINT AButton = VK_LBUTTON) {
    kx::win::InjectClick(P, AButton);
    Pump();
  }
  // The click comes first to give the control the keyboard focus. AControl is not touched after
  // that, since a handler may have freed it by then.
  static void Type(TComponent* AControl, UINT AKey) {
    Click(Inside(AControl));
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }
};

// Each row says how to build a control, how to hook one of its events to an opaque callback, and
// which input raises that event. The rows know nothing of what the callback does, so the runner
// can put different handlers behind the same row.
TEST_F(FrameworkHandlerScenesTest, MouseAndKeyEventsStopWhenTheirHandlerEndsTheControl) {
  // Turns a setter of TControl into a Hook. The callback is captured by value, as the stored event
  // outlives the Hook call. The OnExit and OnEnter rows cast to TWinControl and have their own
  // lambdas, because a pointer to a member of a derived class does not convert to one of its base.
  const auto notify = [](void (TControl::*ASetter)(const TNotifyEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (static_cast<TControl*>(AControl)->*ASetter)(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
    };
  };
  // The same for the key events of TWinControl. The key is passed by reference, and the wrapper
  // leaves it unchanged, so the callback cannot swallow it.
  const auto key = [](void (TWinControl::*ASetter)(const TKeyEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (static_cast<TWinControl*>(AControl)->*ASetter)(
          TKeyEvent([AHandler](TObject*, WORD&, TShiftState) { AHandler(); }));
    };
  };
  const auto click = [](TComponent* AControl) { Click(Inside(AControl)); };
  const THandlerCase cases[] = {
      {.Name = "a panel's OnClick",
       .Build = Build<TPanel>,
       .Hook = notify(&TControl::SetOnClick),
       .Input = click},
      {.Name = "a panel's OnDblClick",
       .Build = Build<TPanel>,
       .Hook = notify(&TControl::SetOnDblClick),
       .Input =
           [](TComponent* AControl) {
             // The point is worked out once, before the first click: both clicks must fall on the
             // same spot to count as a double click, and the control is not needed again.
             const POINT p = Inside(AControl);
             Click(p);
             Click(p);
           }},
      {.Name = "a panel's OnContextPopup",
       .Build = Build<TPanel>,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             static_cast<TControl*>(AControl)->SetOnContextPopup(
                 TContextPopupEvent([AHandler](TObject*, TPoint, bool&) { AHandler(); }));
           },
       .Input = [](TComponent* AControl) { Click(Inside(AControl), VK_RBUTTON); }},
      {.Name = "an aligned panel's OnResize as its form is sized",
       .Build =
           [](TForm* AForm) {
             TComponent* panel = Build<TPanel>(AForm);
             // With alClient the panel follows the size of its form, so sizing the form is enough
             // to raise the panel's OnResize.
             static_cast<TPanel*>(panel)->SetAlign(alClient);
             return panel;
           },
       .Hook = notify(&TControl::SetOnResize),
       .Input =
           [](TComponent* AControl) {
             kx::testing::SizeFormByCorner(GetParentForm(static_cast<TControl*>(AControl)), 20, 10);
           }},
      {.Name = "a panel's OnMouseLeave",
       .Build = Build<TPanel>,
       .Hook = notify(&TControl::SetOnMouseLeave),
       .Input =
           [](TComponent* AControl) {
             // The point is kept because the second move must not ask the control for its position
             // again.
             const POINT p = Inside(AControl);
             kx::win::InjectMouseMove(p);
             // The panel has to see the mouse arrive before it can see it leave. Without this pump
             // the two moves could merge into one that never touches the panel.
             Pump();
             // The pointer goes from form x 60 to 310, past the panel's right edge at 210.
             kx::win::InjectMouseMove({p.x + 250, p.y});
             Pump();
           }},
      {.Name = "an edit's OnMouseWheel",
       .Build = Build<TEdit>,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             static_cast<TControl*>(AControl)->SetOnMouseWheel(
                 TMouseWheelEvent([AHandler](TObject*, TShiftState, int, TPoint, bool&) { AHandler(); }));
           },
       .Input =
           [](TComponent* AControl) {
             // The click leaves the edit with the focus and the pointer over it, so the wheel
             // reaches it whether the system sends it to the focused or to the hovered window.
             Click(Inside(AControl));
             kx::win::InjectMouseWheel(-WHEEL_DELTA);
             Pump();
           }},
      {.Name = "an edit's OnKeyDown",
       .Build = Build<TEdit>,
       .Hook = key(&TWinControl::SetOnKeyDown),
       .Input = [](TComponent* AControl) { Type(AControl, 'A'); }},
      {.Name = "an edit's OnKeyUp",
       .Build = Build<TEdit>,
       .Hook = key(&TWinControl::SetOnKeyUp),
       .Input = [](TComponent* AControl) { Type(AControl, 'A'); }},
      {.Name = "an edit's OnKeyPress",
       .Build = Build<TEdit>,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             static_cast<TWinControl*>(AControl)->SetOnKeyPress(
                 TKeyPressEvent([AHandler](TObject*, WideChar&) { AHandler(); }));
           },
       .Input = [](TComponent* AControl) { Type(AControl, 'A'); }},
      {.Name = "an edit's OnExit when another edit takes the focus",
       .Build = [](TForm* AForm) -> TComponent* {
         TComponent* edit = Build<TEdit>(AForm);
         auto* other = NewObject<TEdit>(AForm);
         // The second edit starts at x 220, clear of the first, which ends at 210. The first one
         // is returned because its OnExit is the event to hook.
         other->SetBounds(220, 10, 100, 24);
         other->SetParent(AForm);
         return edit;
       },
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             static_cast<TWinControl*>(AControl)->SetOnExit(
                 TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input =
           [](TComponent* AControl) {
             const POINT p = Inside(AControl);
             Click(p);
             // Form x 60 + 200 = 260 lies in the other edit, which spans 220 to 320. Its click
             // takes the focus away from the first.
             Click({p.x + 200, p.y});
           }},
      {.Name = "a panel's OnDragDrop",
       .Build = [](TForm* AForm) -> TComponent* {
         auto* target = static_cast<TPanel*>(Build<TPanel>(AForm));
         // A drop needs a target that accepts the drag, so the panel agrees to whatever is dragged
         // over it.
         target->SetOnDragOver(
             TDragOverEvent([](TObject*, TObject*, int, int, TDragState, bool& AAccept) { AAccept = true; }));
         auto* source = NewObject<TPanel>(AForm);
         source->SetBounds(220, 10, 100, 100);
         source->SetParent(AForm);
         // In automatic mode a press of the left button on the source is enough to begin the drag,
         // and no handler has to start it.
         source->SetDragMode(dmAutomatic);
         return target;
       },
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             static_cast<TControl*>(AControl)->SetOnDragDrop(
                 TDragDropEvent([AHandler](TObject*, TObject*, int, int) { AHandler(); }));
           },
       .Input =
           [](TComponent* AControl) {
             // Both points are taken before the drag starts. The source point is at form x 60 +
             // 250 = 310, inside the source panel, which spans 220 to 320.
             const POINT target = Inside(AControl);
             const POINT source{target.x + 250, target.y};
             kx::win::InjectMouseMove(source);
             kx::win::InjectMouseButton(VK_LBUTTON, true);
             Pump();
             // The pointer passes 240, 200, 160, 120, 80 and 40 pixels right of the target point.
             // Each step is pumped so that the moves are not merged into a single jump.
             for (int x = source.x - 10; x > target.x; x -= 40) {
               kx::win::InjectMouseMove({x, target.y});
               Pump();
             }
             kx::win::InjectMouseMove(target);
             Pump();
             // The drop happens on the release, so the move onto the target has to be handled
             // first.
             kx::win::InjectMouseButton(VK_LBUTTON, false);
             Pump();
           }},
      {.Name = "an edit's OnEnter",
       .Build = Build<TEdit>,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             // An edit that already has the focus raises no OnEnter on a further click, hence the
             // row is marked as not repeatable.
             static_cast<TWinControl*>(AControl)->SetOnEnter(
                 TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input = click,
       .Repeatable = false},
  };
  kx::testing::RunHandlerScenes(cases);
}

// The application's own handler is one for the whole program: a table row would leave it behind.
TEST_F(FrameworkHandlerScenesTest, AnOnShowHintThatFreesTheHintedFormShowsNoHint) {
  TForm* form = NewForm();
  form->Show();
  auto* panel = Add<TPanel>(form, 10, 10, 100, 50);
  panel->SetHint(u"Save");
  panel->SetShowHint(true);
  Pump();
  int calls = 0;
  // The handler captures the locals by reference and frees the form while the framework is still
  // preparing the hint. Neither form nor panel may be used after the Pump that raises it.
  Application->SetOnShowHint(TShowHintEvent([&](String&, bool&, THintInfo&) {
    ++calls;
    form->Free();
  }));
  const POINT p = Inside(panel);
  kx::win::InjectMouseMove(p);
  kx::win::InjectMouseMove({p.x + 2, p.y});
  Pump();
  // Moving the clock on by the application's own hint pause lets the hint fall due in the next
  // Pump, whatever that pause is set to.
  kx::win::AdvanceClock(Application->GetHintPause());
  Pump();
  // Application outlives this test, and the handler refers to its locals, so it must be removed
  // before they go out of scope.
  Application->SetOnShowHint(nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Screen->GetFormCount(), 0);
  // The hint window may not exist, or may exist without a handle. Both count as no hint, and the
  // handle is fetched after HandleAllocated has confirmed there is one.
  THintWindow* window = Application->GetHintWindow();
  EXPECT_FALSE(window && window->HandleAllocated() && IsWindowVisible(window->GetHandle()));
}

} // namespace
