// Handlers that free the form, the control, hide it, run a modal loop or free a sibling from inside
// the events the control base raises on the user's path.

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "controls/kxControlsDragAndDrop.h"
#include "controls/kxControlsMouse.h"
#include "controls/kxScrollBar.h"
#include "controls/qxCustomHint.h"
#include "platform/gdi/syscolors.h"
#include "testing/HandlerScenes.h"

namespace {

using kx::testing::THandlerAct;
using kx::testing::THandlerCase;

// The control base scrolls a descendant's content, runs a descendant's own drag-and-drop and hands
// it the moves of the drag-detect loop; no library control in reach shows these, so a content
// control with events for them stands for one.
// Everything else the base raises is shown on library controls (the editors' scenes).
class TSceneControl : public TContentControl {
  KX_CLASS(TSceneControl, TContentControl)
  explicit TSceneControl(TComponent* AOwner) : TContentControl(AOwner) {}

  // Raised at the very end of a scroll and of the control's own drag-and-drop. A scene's hook puts
  // its handler here.
  TNotifyEvent OnScrolled, OnDropped;
  // Decides whether a press may begin the control's own drag-and-drop. It is off by default, so
  // the scroll scenes are not disturbed by one.
  bool OwnDrag = false;

protected:
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override {
    TContentControl::Scroll(AKind, ACode, APosition);
    // This must stay the last statement: the handler may free the control, and nothing after it
    // may touch a member. The base has scrolled by then, so the handler sees the finished state.
    InvokeEvent(OnScrolled, this);
  }
  bool StartDragAndDrop(const TPoint&) override { return OwnDrag; }
  // Defined further down, because it needs the complete type of the drag object.
  TkxDragAndDropObject* CreateDragAndDropObject() override;
};
KX_CLASS_INFO(TSceneControl) {}

class TSceneDragObject : public TkxDragAndDropObject {
  KX_CLASS(TSceneDragObject, TkxDragAndDropObject)
  using TkxDragAndDropObject::TkxDragAndDropObject;

protected:
  // The flag is ignored, so a release and Escape raise the same event and one hook serves both
  // scenes.
  void DragAndDropFinished(bool) override {
    // The cast holds because this class is created only by TSceneControl. The event is the last
    // thing done here, since its handler may free the control.
    InvokeEvent(static_cast<TSceneControl*>(GetControl())->OnDropped, GetControl());
  }
};
KX_CLASS_INFO(TSceneDragObject) {}

TkxDragAndDropObject* TSceneControl::CreateDragAndDropObject() { return NewObject<TSceneDragObject>(this); }

// A look-and-feel that follows another, held by a component of the form: what a user's own control
// keeps to follow the look of another one.
class TLookAndFeelHolder : public TComponent {
  KX_CLASS(TLookAndFeelHolder, TComponent)
  explicit TLookAndFeelHolder(TComponent* AOwner)
      : TComponent(AOwner), LookAndFeel(NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr))) {}
  // The look-and-feel was made with a null owner, so nobody else frees it. It goes together with
  // the holder, also when a handler frees the form in the middle of a broadcast.
  ~TLookAndFeelHolder() override { LookAndFeel->Free(); }
  TkxLookAndFeel* LookAndFeel;
};
KX_CLASS_INFO(TLookAndFeelHolder) {}

// A user's component that hears of the desktop's colour changes.
class TPaletteHolder : public TComponent {
  KX_CLASS(TPaletteHolder, TComponent)
  explicit TPaletteHolder(TComponent* AOwner)
      : TComponent(AOwner), Notifier(NewObject<TkxSystemPaletteChangedNotifier>(false)) {}
  // The notifier belongs to this holder alone. Freeing the holder from the notifier's own event
  // therefore frees the notifier while it is still telling of the change.
  ~TPaletteHolder() override { Notifier->Free(); }
  TkxSystemPaletteChangedNotifier* Notifier;
};
KX_CLASS_INFO(TPaletteHolder) {}

// A user's component that lights a status while the pointer is over a library control, told of the
// leave by the mouse tracking: a plain component, which keeps no weak links of its own.
class TPointerWatcher : public TComponent, public IkxMouseTrackingCaller {
  KX_CLASS(TPointerWatcher, TComponent)
  explicit TPointerWatcher(TComponent* AOwner) : TComponent(AOwner) {}
  // The tracking holds this object as its caller. Without this call a later tick would call
  // MouseLeave on a freed component.
  ~TPointerWatcher() override { StopMouseTracking(this); }
  // A plain pointer, set by Watch. The scenes read it to hook the control's event and to aim the
  // mouse, so Watch has to run in the build step.
  TkxControl* Watched = nullptr;
  bool Over = false;
  void Watch(TkxControl* AControl) {
    Watched = AControl;
    // Each move over the control asks for tracking of its client rectangle with this component as
    // the caller. That is how the leave comes to be told to both of them.
    AControl->SetOnMouseMove(TMouseMoveEvent([this](TObject*, TShiftState, int, int) {
      Over = true;
      StartMouseTracking(Watched, Watched->GetClientRect(), this);
    }));
  }
  void MouseLeave() override { Over = false; }
};
KX_CLASS_INFO(TPointerWatcher) {}

class ControlHandlerScenesTest : public LibraryControlTest {
protected:
  // 200 by 150 at (10, 10) with both scroll bars: its content is larger.
  static TSceneControl* NewSceneControl(TForm* AForm) {
    auto* control = NewObject<TSceneControl>(AForm);
    control->SetBounds(10, 10, 200, 150);
    control->SetParent(AForm);
    // Content of 1000 by 1000 in a control of 200 by 150 exceeds it both ways, which brings both
    // scroll bars. The scenes' fixed click points on the bars depend on that.
    control->SetContent(1000, 1000);
    Pump();
    return control;
  }
  // The control base itself, as a program may place it: 200 by 150 at (10, 10).
  static TkxControl* NewLibraryControl(TForm* AForm) {
    auto* control = NewObject<TkxControl>(AForm);
    control->SetBounds(10, 10, 200, 150);
    control->SetParent(AForm);
    Pump();
    return control;
  }
  // The cast is unchecked: use it only in scenes whose build step returns a TSceneControl.
  static TSceneControl* Scene(TComponent* AControl) { return static_cast<TSceneControl*>(AControl); }
  // The desktop's colours change (to the same values).
  static void ChangeSysColors() {
    // Writing the colour it already has still makes Windows announce a change, and leaves the
    // desktop as it was for the next scene. The pump delivers the announcement.
    const INT element = COLOR_BTNFACE;
    const COLORREF colour = GetSysColor(COLOR_BTNFACE);
    SetSysColors(1, &element, &colour);
    Pump();
  }
};

TEST_F(ControlHandlerScenesTest, TheControlBaseStopsWhenItsHandlerEndsIt) {
  // A case is made of a build step that returns the component to end, a hook that puts the given
  // handler into one of its events, and an input step that plays the user until the event comes.
  const auto build = [](TForm* AForm) -> TComponent* { return NewSceneControl(AForm); };
  const auto build_own_drag = [](TForm* AForm) -> TComponent* {
    TSceneControl* control = NewSceneControl(AForm);
    control->OwnDrag = true;
    return control;
  };
  // Turns a pointer to one of the control's event members into a hook:
  // own(&TSceneControl::OnScrolled) gives a function that assigns OnScrolled. The handler is
  // copied into the event, since it is called long after the hook returns.
  const auto own = [](TNotifyEvent TSceneControl::*AEvent) {
    return [AEvent](TComponent* AControl, std::function<void()> AHandler) {
      Scene(AControl)->*AEvent = TNotifyEvent([AHandler](TObject*) { AHandler(); });
    };
  };
  // Pressed at (50, 50), dragged 30 pixels down in steps, released.
  const auto drag = [](TComponent* AControl) {
    // The screen point is worked out before the first press. The handler may free the control at
    // any later step, so from here on only p is used.
    const POINT p = At(static_cast<TControl*>(AControl), 50, 50);
    Press(p);
    for (int dy = 10; dy <= 30; dy += 10) MoveTo({p.x, p.y + dy});
    Button(VK_LBUTTON, false);
  };
  // The same while the press waits in the drag-detect loop: the moves come from the clock.
  const auto auto_drag = [](TComponent* AControl) {
    const POINT p = At(static_cast<TControl*>(AControl), 50, 50);
    // The moves are scheduled before the press because Press does not return while the detect loop
    // runs. They come at 10, 20 and 30 milliseconds, each 10 pixels further down, and the release
    // at 40.
    for (int dy = 10; dy <= 30; dy += 10)
      Schedule(dy, [p, dy] { kx::win::InjectMouseMove({p.x, p.y + dy}); });
    Schedule(40, [] { kx::win::InjectMouseButton(VK_LBUTTON, false); });
    Press(p);
    // A release that a modal loop took leaves the drag to the next one.
    Button(VK_LBUTTON, false);
  };
  const THandlerCase cases[] = {
      {.Name = "OnMouseMove in the drag-detect loop",
       .Build =
           [](TForm* AForm) -> TComponent* {
             TSceneControl* control = NewSceneControl(AForm);
             // Automatic drag mode is what makes a press enter the drag-detect loop.
             control->SetDragMode(dmAutomatic);
             return control;
           },
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Scene(AControl)->SetOnMouseMove(
                 TMouseMoveEvent([AHandler](TObject*, TShiftState AShift, int, int) {
                   // Moves without the left button come from outside the loop, such as the
                   // pointer's way to the control, and must not set off the handler.
                   if (AShift.Contains(ssLeft)) AHandler();
                 }));
           },
       .Input = auto_drag},
      {.Name = "a scroll by one line of a wheel turn",
       .Build = build,
       .Hook = own(&TSceneControl::OnScrolled),
       .Input =
           [](TComponent* AControl) {
             // The click puts the pointer and the input on the control before the wheel turns.
             Click(At(static_cast<TControl*>(AControl), 50, 50));
             // One notch towards the user. It can stand for several line scrolls, and OnScrolled
             // comes after each, so the handler may end the control with lines still to go.
             kx::win::InjectMouseWheel(-WHEEL_DELTA);
             Pump();
           }},
      {.Name = "a scroll by a click on a scroll bar arrow",
       .Build = build,
       .Hook = own(&TSceneControl::OnScrolled),
       .Input = [](TComponent* AControl) { Click(At(static_cast<TControl*>(AControl), 192, 120)); }},
      {.Name = "a scroll by a thumb drag on its scroll bar",
       .Build = build,
       .Hook = own(&TSceneControl::OnScrolled),
       .Input =
           [](TComponent* AControl) {
             TkxScrollBar* bar = Scene(AControl)->GetVScrollBar();
             const TRect thumb = bar->GetViewInfo()->GetThumbnailRect();
             // The thumb's place follows from the content's size, so it is asked from the view
             // info instead of being written as a number. The rectangle is in the bar's
             // coordinates, hence At with the bar and not the control.
             const POINT p = At(bar, thumb.Left + thumb.Width() / 2, thumb.Top + thumb.Height() / 2);
             Press(p);
             MoveTo({p.x, p.y + 10});
             MoveTo({p.x, p.y + 20});
             Button(VK_LBUTTON, false);
           }},
      {.Name = "a scroll by the repeat timer of its scroll bar",
       .Build = build,
       .Hook = own(&TSceneControl::OnScrolled),
       .Input =
           [](TComponent* AControl) {
             // The point is on the lower arrow of the vertical bar, just above the horizontal one.
             // The press scrolls once by itself; holding it through the two waits lets the timer
             // scroll again. The handler therefore acts on the second call.
             Press(At(static_cast<TControl*>(AControl), 192, 120));
             Advance(400);
             Advance(60);
             Button(VK_LBUTTON, false);
           },
       .ActOnCall = 2},
      {.Name = "a scroll by the middle-button scroll run",
       .Build = build,
       .Hook = own(&TSceneControl::OnScrolled),
       .Input =
           [](TComponent* AControl) {
             const POINT p = At(static_cast<TControl*>(AControl), 50, 50);
             // Both inputs are scheduled before the press, as the middle button starts a loop that
             // takes its input from the clock. Moving 100 pixels away from the start makes it
             // scroll.
             Schedule(10, [p] { kx::win::InjectMouseMove({p.x, p.y + 100}); });
             // Ends the run, or clicks wherever the pointer is once the run has ended.
             Schedule(300, [] {
               kx::win::InjectMouseButton(VK_LBUTTON, true);
               kx::win::InjectMouseButton(VK_LBUTTON, false);
             });
             Press(p, VK_MBUTTON);
             Button(VK_MBUTTON, false);
             // If the handler ended the run early, the click scheduled for 300 is still waiting.
             // It is played out here and not left to the next scene.
             Advance(300);
           }},
      {.Name = "the end of its own drag-and-drop at the release",
       .Build = build_own_drag,
       .Hook = own(&TSceneControl::OnDropped),
       .Input = drag},
      {.Name = "the end of its own drag-and-drop by Escape",
       .Build = build_own_drag,
       .Hook = own(&TSceneControl::OnDropped),
       .Input =
           [](TComponent* AControl) {
             const POINT p = At(static_cast<TControl*>(AControl), 50, 50);
             Press(p);
             // A single move of 20 pixels is enough to begin the drag. Escape then ends it, and
             // the release only lets go of the button.
             MoveTo({p.x, p.y + 20});
             Key(VK_ESCAPE);
             Button(VK_LBUTTON, false);
           }},
  };
  kx::testing::RunHandlerScenes(cases);
}

// The tracking's tick tells the control of the leave, then the caller: the control's handler may
// free the caller, a component of the program.
TEST_F(ControlHandlerScenesTest, TheMouseTrackingStopsWhenTheLeavesHandlerFreesItsCaller) {
  const THandlerCase cases[] = {
      {.Name = "a library control's OnMouseLeave told by the tracking of a program's component",
       .Build = [](TForm* AForm) -> TComponent* {
         // The component returned, and so the one a handler frees, is the watcher; the hooked
         // event is that of the control it watches. The watcher is no control, so hiding is not
         // among the acts listed.
         auto* watcher = NewObject<TPointerWatcher>(AForm);
         watcher->Watch(NewLibraryControl(AForm));
         return watcher;
       },
       .Hook =
           [](TComponent* AWatcher, std::function<void()> AHandler) {
             static_cast<TPointerWatcher*>(AWatcher)->Watched->SetOnMouseLeave(
                 TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input =
           [](TComponent* AWatcher) {
             const POINT p = At(static_cast<TPointerWatcher*>(AWatcher)->Watched, 50, 50);
             MoveTo(p);
             // The moves inside the control raise OnMouseMove, which starts the tracking. Without
             // them there would be no caller to tell of the leave.
             MoveTo({p.x + 2, p.y});
             // Onto the desktop, where no window tells of the leave: the tracking does.
             MoveTo({1700, 40});
             // Time for the tracking's timer to tick and find the pointer outside the rectangle.
             Advance(100);
           },
       .Acts = {THandlerAct::FreeForm, THandlerAct::FreeControl, THandlerAct::ModalLoop,
                THandlerAct::FreeSibling}},
  };
  kx::testing::RunHandlerScenes(cases);
}

TEST_F(ControlHandlerScenesTest, TheLookAndFeelStopsWhenADependantFreesItsMaster) {
  // The control's look-and-feel is the master of the holder's; the desktop's colours change.
  TLookAndFeelHolder* holder = nullptr;
  // The cases capture the holder by reference: the build step sets it anew for each form and the
  // hook reads it afterwards. It must outlive the run below.
  const THandlerCase cases[] = {
      {.Name = "a dependant's OnChanged while its master tells of a colour change",
       .Build = [&](TForm* AForm) -> TComponent* {
         TkxControl* master = NewLibraryControl(AForm);
         holder = NewObject<TLookAndFeelHolder>(AForm);
         holder->LookAndFeel->SetMasterLookAndFeel(master->GetLookAndFeel());
         // The master's control is returned, not the holder. Freeing it from the dependant's event
         // ends the master in the middle of its own broadcast.
         return master;
       },
       .Hook =
           [&](TComponent*, std::function<void()> AHandler) {
             holder->LookAndFeel->SetOnChanged(TkxLookAndFeelChangedEvent(
                 [AHandler](TkxLookAndFeel*, TkxLookAndFeelValues) { AHandler(); }));
           },
       .Input = [](TComponent*) { ChangeSysColors(); },
       // Its own palette notice comes first, then its master's broadcast.
       .ActOnCall = 2},
      {.Name = "a palette notifier's event",
       .Build = [](TForm* AForm) -> TComponent* { return NewObject<TPaletteHolder>(AForm); },
       .Hook =
           [](TComponent* AHolder, std::function<void()> AHandler) {
             // Here the event and the component to end belong together: the handler frees the
             // holder, and with it the notifier that is calling.
             static_cast<TPaletteHolder*>(AHolder)->Notifier->SetOnSystemPaletteChanged(
                 TkxSystemPaletteChangedEvent([AHandler] { AHandler(); }));
           },
       .Input = [](TComponent*) { ChangeSysColors(); },
       .Acts = {THandlerAct::FreeForm, THandlerAct::FreeControl, THandlerAct::ModalLoop,
                THandlerAct::FreeSibling}},
  };
  kx::testing::RunHandlerScenes(cases);
}

TEST_F(ControlHandlerScenesTest, TheHintControllerStopsWhenOnShowHintEndsIt) {
  TkxControl* hinted = nullptr;
  // The build step stores the hinted control in the variable above and the input step aims at it.
  // The controller returned for freeing knows nothing of that control in these scenes.
  const THandlerCase cases[] = {
      {.Name = "a hint style controller's OnShowHint",
       .Build = [&](TForm* AForm) -> TComponent* {
         hinted = NewLibraryControl(AForm);
         hinted->SetHint(u"Save");
         hinted->SetShowHint(true);
         auto* controller = NewObject<TkxCustomHintStyleController>(AForm);
         // The same 300 milliseconds are waited at the end of the input step. A longer pause here
         // would need a longer wait there, or the hint would not come.
         controller->SetHintPause(300);
         return controller;
       },
       .Hook =
           [](TComponent* AController, std::function<void()> AHandler) {
             static_cast<TkxCustomHintStyleController*>(AController)
                 ->SetOnShowHint(
                     TkxShowHintEvent([AHandler](TObject*, String&, bool&, THintInfo&) { AHandler(); }));
           },
       .Input =
           [&](TComponent*) {
             const POINT p = At(hinted, 50, 50);
             // Starts from outside: 300 pixels to the right of x = 50 is 350, while the control is
             // 200 wide. The next move is then a real entry, wherever the pointer was left before.
             MoveTo({p.x + 300, p.y});
             MoveTo(p);
             MoveTo({p.x + 2, p.y});
             Advance(300);
           },
       .Acts = {THandlerAct::FreeForm, THandlerAct::FreeControl, THandlerAct::ModalLoop,
                THandlerAct::FreeSibling}},
      {.Name = "a hint style controller's OnShowHintEx",
       .Build = [&](TForm* AForm) -> TComponent* {
         hinted = NewLibraryControl(AForm);
         hinted->SetHint(u"Save");
         hinted->SetShowHint(true);
         auto* controller = NewObject<TkxCustomHintStyleController>(AForm);
         // Kept equal to the wait that ends this case's input, as in the case before it.
         controller->SetHintPause(300);
         return controller;
       },
       .Hook =
           [](TComponent* AController, std::function<void()> AHandler) {
             // This event passes one more string than OnShowHint. The handler ignores the
             // arguments and only ends or delays things, so the rest of the scene is the same.
             static_cast<TkxCustomHintStyleController*>(AController)
                 ->SetOnShowHintEx(TkxShowHintExEvent(
                     [AHandler](TObject*, String&, String&, bool&, THintInfo&) { AHandler(); }));
           },
       .Input =
           [&](TComponent*) {
             const POINT p = At(hinted, 50, 50);
             MoveTo({p.x + 300, p.y});
             MoveTo(p);
             MoveTo({p.x + 2, p.y});
             Advance(300);
           },
       .Acts = {THandlerAct::FreeForm, THandlerAct::FreeControl, THandlerAct::ModalLoop,
                THandlerAct::FreeSibling}},
  };
  kx::testing::RunHandlerScenes(cases);
}

TEST_F(ControlHandlerScenesTest, TheHintControllerStopsWhenOnHintStyleChangedEndsIt) {
  const THandlerCase cases[] = {
      {.Name = "a hint style controller's OnHintStyleChanged as the program picks its style",
       .Build = [](TForm* AForm) -> TComponent* { return NewObject<TkxCustomHintStyleController>(AForm); },
       .Hook =
           [](TComponent* AController, std::function<void()> AHandler) {
             static_cast<TkxCustomHintStyleController*>(AController)
                 ->SetOnHintStyleChanged(
                     TkxHintStyleChangedEvent([AHandler](TObject*, TkxCustomHintStyle*) { AHandler(); }));
           },
       .Input =
           [](TComponent* AController) {
             // The event comes from inside this call, so a handler that frees the controller does
             // so while its setter is still running. Nothing may use the controller after it.
             static_cast<TkxCustomHintStyleController*>(AController)
                 ->SetHintStyleClassName(u"TqxScreenTipStyle");
           },
       .Acts = {THandlerAct::FreeForm, THandlerAct::FreeControl, THandlerAct::ModalLoop,
                THandlerAct::FreeSibling},
       .Repeatable = false},
  };
  kx::testing::RunHandlerScenes(cases);
}

TEST_F(ControlHandlerScenesTest, TheScrollBarStopsWhenItsHandlerEndsIt) {
  // 200 wide at (10, 200): arrows of 17 pixels at both ends, the thumb at the left of the track.
  const auto build = [](TForm* AForm) -> TComponent* {
    auto* bar = NewObject<TkxScrollBar>(AForm);
    bar->SetBounds(10, 200, 200, 17);
    bar->SetParent(AForm);
    Pump();
    return bar;
  };
  const auto on_change = [](TComponent* ABar, std::function<void()> AHandler) {
    static_cast<TkxScrollBar*>(ABar)->SetOnChange(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
  };
  // One gesture raises OnScroll with several codes, such as the line and then the end of the
  // scroll. The filter lets only the wanted one through, so the handler runs at exactly that
  // stage.
  const auto on_scroll = [](TScrollCode ACode) {
    return [ACode](TComponent* ABar, std::function<void()> AHandler) {
      static_cast<TkxScrollBar*>(ABar)->SetOnScroll(
          TScrollEvent([ACode, AHandler](TObject*, TScrollCode ACalled, int&) {
            if (ACalled == ACode) AHandler();
          }));
    };
  };
  // The height of 8 is the middle of the 17-pixel bar. Across, 192 falls on the right arrow, which
  // takes 183 to 200, and 150 on the track between thumb and arrow, which scrolls by a page.
  const auto click_at = [](int X) {
    return [X](TComponent* ABar) { Click(At(static_cast<TControl*>(ABar), X, 8)); };
  };
  const auto hold_arrow = [](TComponent* ABar) {
    // The press itself makes the first change and the waits let the timer make the next, so the
    // cases that use this act on the second call.
    Press(At(static_cast<TControl*>(ABar), 192, 8));
    Advance(400);
    Advance(60);
    Button(VK_LBUTTON, false);
  };
  const auto drag_thumb = [](TComponent* ABar) {
    const TRect rect = static_cast<TkxScrollBar*>(ABar)->GetViewInfo()->GetThumbnailRect();
    // Worked out before the press, because the thumb moves with the drag and the handler may free
    // the bar. The later moves count from this fixed point.
    const POINT thumb = At(static_cast<TControl*>(ABar), rect.Left + rect.Width() / 2, 8);
    Press(thumb);
    MoveTo({thumb.x + 20, thumb.y});
    MoveTo({thumb.x + 40, thumb.y});
    Button(VK_LBUTTON, false);
  };
  // The cases go through the stages of a press: mouse down, the scroll code, the change, the
  // repeats and the release. At each of them the bar has to notice that it is gone before it goes
  // on.
  const THandlerCase cases[] = {
      {.Name = "OnChange from an arrow click", .Build = build, .Hook = on_change, .Input = click_at(192)},
      {.Name = "OnScroll from an arrow click",
       .Build = build,
       .Hook = on_scroll(scLineDown),
       .Input = click_at(192)},
      {.Name = "OnChange from a page click", .Build = build, .Hook = on_change, .Input = click_at(150)},
      {.Name = "OnChange from the repeat timer",
       .Build = build,
       .Hook = on_change,
       .Input = hold_arrow,
       .ActOnCall = 2},
      {.Name = "OnScroll from the repeat timer",
       .Build = build,
       .Hook = on_scroll(scLineDown),
       .Input = hold_arrow,
       .ActOnCall = 2},
      {.Name = "OnScroll at the end of an arrow press",
       .Build = build,
       .Hook = on_scroll(scEndScroll),
       .Input = click_at(192)},
      {.Name = "OnScroll when the thumb is pressed",
       .Build = build,
       .Hook = on_scroll(scTrack),
       .Input = drag_thumb},
      {.Name = "OnChange from a thumb drag", .Build = build, .Hook = on_change, .Input = drag_thumb},
      {.Name = "OnScroll when the thumb is released",
       .Build = build,
       .Hook = on_scroll(scPosition),
       .Input = drag_thumb},
      {.Name = "OnMouseDown on the bar",
       .Build = build,
       .Hook =
           [](TComponent* ABar, std::function<void()> AHandler) {
             static_cast<TControl*>(ABar)->SetOnMouseDown(
                 TMouseEvent([AHandler](TObject*, TMouseButton, TShiftState, int, int) { AHandler(); }));
           },
       .Input = click_at(192)},
  };
  kx::testing::RunHandlerScenes(cases);
}

} // namespace
