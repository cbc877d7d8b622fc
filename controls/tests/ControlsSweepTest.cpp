// Every event the controls' components raise on their users' path, with a handler that frees, hides
// or waits at the first and last call from each place: hints and screen tips shown by the pointer's
// rest, the looks and styles a program switches, a control the user drags.

#include <gtest/gtest.h>

#include <memory>

#include "ControlTestSupport.h"
#include "controls/kxControlsMouse.h"
#include "controls/kxControlsPopupWindow.h"
#include "controls/kxStyles.h"
#include "controls/qxCustomHint.h"
#include "controls/qxScreenTip.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/StdCtrls.h"
#include "testing/SweepScripts.h"

namespace {

namespace sw = kx::testing::sweep;
using kx::testing::SweepPump;
using kx::testing::SweepWait;
using kx::testing::TSweepScript;

TButton* NewButton(TWinControl* AParent, TComponent* AOwner, const String& ACaption, int X, int Y,
                   std::function<void()> AAction = nullptr) {
  auto* button = NewObject<TButton>(AOwner);
  button->SetCaption(ACaption);
  button->SetBounds(X, Y, 100, 28);
  button->SetParent(AParent);
  if (AAction) button->SetOnClick(TNotifyEvent([AAction](TObject*) { AAction(); }));
  return button;
}

TButton* FindButton(TComponent* AOwner, const String& ACaption) {
  for (int i = 0; i < AOwner->GetComponentCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(AOwner->GetComponent(i)); button && button->GetCaption() == ACaption)
      return button;
  return nullptr;
}

POINT Middle(TControl* AControl) { return sw::ScreenPoint(AControl, AControl->GetWidth() / 2, AControl->GetHeight() / 2); }

kx::testing::TSweepStep ClickOn(std::string AName, TControl* AControl) {
  const POINT at = Middle(AControl);
  return sw::Step(std::move(AName), [at] { sw::Click(at); });
}

kx::testing::TSweepStep ColoursChange() {
  return sw::Step("the desktop's colours change", [] {
    const INT element = COLOR_BTNFACE;
    const COLORREF colour = GetSysColor(COLOR_BTNFACE);
    SetSysColors(1, &element, &colour);
    SweepPump();
  });
}

// A program's component that lights a status while the pointer is over a library control and hears
// of the leave from the mouse tracking: a plain component, which keeps no weak links of its own.
class TSweepPointerWatcher : public TComponent, public IkxMouseTrackingCaller {
  KX_CLASS(TSweepPointerWatcher, TComponent)
  explicit TSweepPointerWatcher(TComponent* AOwner) : TComponent(AOwner) {}
  ~TSweepPointerWatcher() override {
    StopMouseTracking(this);
    if (FWatched) FWatched->SetOnMouseMove(nullptr);
  }
  void Watch(TkxControl* AControl) {
    FWatched = AControl;
    AControl->FreeNotification(this);
    AControl->SetOnMouseMove(TMouseMoveEvent([this](TObject*, TShiftState, int, int) {
      if (!FWatched) return;
      FOver = true;
      StartMouseTracking(FWatched, FWatched->GetClientRect(), this);
    }));
  }
  const TNotifyEvent& GetOnLeave() const { return FOnLeave; }
  void SetOnLeave(const TNotifyEvent& AValue) { FOnLeave = AValue; }
  void MouseLeave() override {
    FOver = false;
    InvokeEvent(FOnLeave, this);
  }

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == FWatched) FWatched = nullptr;
  }

private:
  TkxControl* FWatched = nullptr;
  bool FOver = false;
  TNotifyEvent FOnLeave;
};
KX_CLASS_INFO(TSweepPointerWatcher) {
  C.Property(u"OnLeave", &TSweepPointerWatcher::GetOnLeave, &TSweepPointerWatcher::SetOnLeave);
}

class ControlsSweepTest : public LibraryControlTest {
protected:
  void SetUp() override {
    LibraryControlTest::SetUp();
    ::detail::message_box_log().clear();
  }
  void TearDown() override {
    if (Application) Application->SetOnShowHint(nullptr);
    LibraryControlTest::TearDown();
  }

  // A button with a hint, and one whose click picks screen tips, as a program's options do.
  static TkxCustomHintStyleController* BuildHints(TForm* AForm, bool AScreenTips) {
    TButton* hinted = NewButton(AForm, AForm, u"Save", 20, 20);
    hinted->SetHint(u"Save|Writes the document to its file");
    hinted->SetShowHint(true);
    auto* controller = NewObject<TkxCustomHintStyleController>(AForm);
    controller->SetHintPause(300);
    if (AScreenTips) {
      controller->SetHintStyleClassName(u"TqxScreenTipStyle");
      auto* repository = NewObject<TqxScreenTipRepository>(AForm);
      TqxScreenTip* tip = repository->GetItems()->Add();
      tip->GetHeader()->SetText(u"Save");
      tip->GetDescription()->SetText(u"Writes the document to its file.");
      auto* style = static_cast<TqxScreenTipStyle*>(controller->GetHintStyle());
      style->GetScreenTipLinks()->Add()->SetControl(hinted);
      style->GetScreenTipLinks()->GetLink(0)->SetScreenTip(tip);
    }
    auto kept = std::make_shared<::detail::component_watch>(controller);
    NewButton(AForm, AForm, u"Screen tips", 20, 200, [controller, kept] {
      if (kept->alive()) controller->SetHintStyleClassName(u"TqxScreenTipStyle");
    });
    return controller;
  }

  // The pointer rests on the hinted button and the hint shows; then each way it goes.
  static TSweepScript HintScript(TComponent* AController) {
    auto* form = static_cast<TForm*>(AController->GetOwner());
    const sw::TControlScript hinted(FindButton(form, u"Save"), 30, 12);
    const POINT at = hinted.At, away = hinted.Away, other = hinted.Other, desktop = hinted.Desktop;
    const auto rest = [at, away] {
      sw::MoveTo(away);
      sw::MoveTo(at);
      sw::MoveTo({at.x + 2, at.y});
      SweepWait(400);
    };
    TSweepScript script{
        sw::Step("the pointer rests on a hinted control", rest),
        sw::Step("the pointer moves on it while the hint shows", [at] {
          sw::MoveTo({at.x + 6, at.y + 1});
          SweepWait(200);
        }),
        sw::Step("the hint hides by itself", [] { SweepWait(3000); }),
        sw::Step("the pointer leaves for another window while the hint shows", [=] {
          rest();
          sw::MoveTo(other);
          SweepWait(500);
        }),
        sw::Step("the pointer leaves for the desktop while the hint shows", [=] {
          rest();
          kx::win::InjectMouseMove(desktop);
          kx::win::InjectMouseLeave();
          SweepPump();
          SweepWait(500);
        }),
        sw::Step("a click while the hint shows", [=] {
          rest();
          sw::Click(at);
          SweepWait(500);
        }),
        sw::Step("Esc while the hint shows", [=] {
          rest();
          sw::Key(VK_ESCAPE);
          SweepWait(500);
        }),
        sw::Step("the desktop's colours change while the hint shows", [=] {
          rest();
          const INT element = COLOR_BTNFACE;
          const COLORREF colour = GetSysColor(COLOR_BTNFACE);
          SetSysColors(1, &element, &colour);
          SweepPump();
        }),
        ClickOn("screen tips chosen", FindButton(form, u"Screen tips")),
        sw::Step("the pointer rests on it again", rest),
    };
    return script;
  }
};

TEST_F(ControlsSweepTest, HintStyleController) {
  kx::testing::RunSweep({
      .Folder = "controls",
      .Name = "TkxCustomHintStyleController",
      .Build = [](TForm* AForm) -> TComponent* { return BuildHints(AForm, false); },
      .Script = &HintScript,
  });
}

TEST_F(ControlsSweepTest, ScreenTipRepository) {
  kx::testing::RunSweep({
      .Folder = "controls",
      .Name = "TqxScreenTipRepository",
      .Build = [](TForm* AForm) -> TComponent* {
        BuildHints(AForm, true);
        for (int i = 0; i < AForm->GetComponentCount(); ++i)
          if (auto* repository = dynamic_cast<TqxScreenTipRepository*>(AForm->GetComponent(i))) return repository;
        return nullptr;
      },
      .Script = [](TComponent* ARepository) {
        for (int i = 0; i < ARepository->GetOwner()->GetComponentCount(); ++i)
          if (auto* controller = dynamic_cast<TkxCustomHintStyleController*>(ARepository->GetOwner()->GetComponent(i)))
            return HintScript(controller);
        return TSweepScript{};
      },
  });
}

// A program's pop-up with a button inside, opened by a button of the form; closed by a click
// outside, by Esc and by its own button.
TEST_F(ControlsSweepTest, PopupWindow) {
  kx::testing::RunSweep({
      .Folder = "controls",
      .Name = "TkxPopupWindow",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* popup = NewObject<TkxPopupWindow>(AForm);
        popup->SetBorderStyle(pbsFlat);
        // The program's own buttons act on the pop-up while it lives.
        auto kept = std::make_shared<::detail::component_watch>(popup);
        NewButton(popup, AForm, u"Done", 4, 4, [popup, kept] {
          if (kept->alive()) popup->CloseUp();
        });
        TButton* open = NewButton(AForm, AForm, u"Open", 10, 10);
        open->SetOnClick(TNotifyEvent([popup, open, kept](TObject*) {
          if (!kept->alive()) return;
          popup->SetOwnerParent(open->GetParent());
          popup->SetOwnerBounds(open->GetBoundsRect());
          popup->Popup();
        }));
        return popup;
      },
      .Script = [](TComponent* APopup) {
        auto* form = static_cast<TForm*>(APopup->GetOwner());
        TButton* openButton = FindButton(form, u"Open");
        const POINT open = Middle(openButton);
        // The pop-up opens below the button, its own button at its top left.
        const TRect below = openButton->GetBoundsRect();
        const POINT done = sw::ScreenPoint(form, below.Left + 30, below.Bottom + 16);
        const POINT outside = sw::ScreenPoint(form, 300, 150);
        return TSweepScript{
            sw::Step("opened", [open] { sw::Click(open); }),
            sw::Step("the pointer moves over it", [done] {
              sw::MoveTo(done);
              sw::MoveTo({done.x + 20, done.y + 4});
            }),
            sw::Step("a click outside closes it", [outside] { sw::Click(outside); }),
            sw::Step("opened and closed by Esc", [open] {
              sw::Click(open);
              sw::Key(VK_ESCAPE);
            }),
            sw::Step("opened and closed by its own button", [open, done] {
              sw::Click(open);
              sw::Click(done);
            }),
            sw::Step("opened while the desktop's colours change", [open] {
              sw::Click(open);
              const INT element = COLOR_BTNFACE;
              const COLORREF colour = GetSysColor(COLOR_BTNFACE);
              SetSysColors(1, &element, &colour);
              SweepPump();
            }),
            sw::SizeForm("the form sized while it is open", form, 40, 30),
        };
      },
  });
}

// The mouse tracking of a program's component over the library's control base. The leave the tick
// finds is told to the control, then to the component: a handler of the control's may free the
// component, and one of the component's the control.
TEST_F(ControlsSweepTest, MouseTrackingOfAProgramsComponent) {
  kx::testing::RunSweep({
      .Folder = "controls",
      .Name = "TMouseTrackingTimer, for a program's component",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* control = NewObject<TkxControl>(AForm);
        control->SetBounds(10, 10, 200, 150);
        control->SetParent(AForm);
        auto* watcher = NewObject<TSweepPointerWatcher>(AForm);
        watcher->Watch(control);
        return watcher;
      },
      .Script = [](TComponent* AWatcher) {
        TControl* control = nullptr;
        for (int i = 0; i < AWatcher->GetOwner()->GetComponentCount() && !control; ++i)
          control = dynamic_cast<TkxControl*>(AWatcher->GetOwner()->GetComponent(i));
        const sw::TControlScript user(control, 50, 50);
        const POINT at = user.At, away = user.Away, other = user.Other, desktop = user.Desktop;
        const auto enter = [at, away] {
          sw::MoveTo(away);
          sw::MoveTo(at);
          sw::MoveTo({at.x + 2, at.y});
          SweepWait(300);
        };
        return TSweepScript{
            sw::Step("the pointer rests on the control", enter),
            // No window is there to tell of the leave: the tracking finds it.
            sw::Step("the pointer leaves for the desktop", [desktop] {
              sw::MoveTo(desktop);
              SweepWait(300);
            }),
            sw::Step("the pointer enters again and leaves for another window", [=] {
              enter();
              sw::MoveTo(other);
              SweepWait(300);
            }),
            sw::Step("the pointer enters again, time passes", [=] {
              enter();
              SweepWait(2000);
            }),
        };
      },
      // The control's handler may free the component that tracks it.
      .Owners = [](TObject* ARaiser) -> std::vector<std::pair<std::string, TObject*>> {
        auto* control = dynamic_cast<TkxControl*>(ARaiser);
        if (!control || !control->GetOwner()) return {};
        for (int i = 0; i < control->GetOwner()->GetComponentCount(); ++i)
          if (auto* watcher = dynamic_cast<TSweepPointerWatcher*>(control->GetOwner()->GetComponent(i)))
            return {{"the component that tracks it", watcher}};
        return {};
      },
  });
}

// A control on the library's base that the user drags (DragMode dmAutomatic) onto the form, and
// drops or gives up with Esc. The click comes first, and nothing presses the control in the two
// steps after it: a drag that a handler's modal loop left waiting for the release would hold the
// mouse through the checks.
TEST_F(ControlsSweepTest, DraggedControl) {
  kx::testing::RunSweep({
      .Folder = "controls",
      .Name = "TkxControl, dragged by the user",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* control = NewObject<TkxControl>(AForm);
        control->SetBounds(10, 10, 120, 80);
        control->SetDragMode(dmAutomatic);
        control->SetParent(AForm);
        return control;
      },
      .Script = [](TComponent* AObject) {
        auto* control = static_cast<TkxControl*>(AObject);
        const POINT at = sw::ScreenPoint(control, 30, 20);
        const POINT onForm = sw::ScreenPoint(GetParentForm(control), 300, 120);
        // The press runs the control's loop that tells a drag from a click: the moves come with it.
        const auto dragTo = [at](POINT ATo) {
          sw::MoveTo(at);
          kx::win::InjectMouseButton(VK_LBUTTON, true);
          for (int i = 1; i <= 4; ++i)
            kx::win::InjectMouseMove({at.x + (ATo.x - at.x) * i / 4, at.y + (ATo.y - at.y) * i / 4});
          SweepPump();
        };
        return TSweepScript{
            sw::Step("a click", [at] { sw::Click(at); }),
            sw::Step("time passes", [] { SweepWait(1000); }),
            ColoursChange(),
            sw::Step("dragged onto the form and dropped", [=] {
              dragTo(onForm);
              kx::win::InjectMouseButton(VK_LBUTTON, false);
              SweepPump();
            }),
            sw::Step("dragged onto the form, Esc", [=] {
              dragTo(onForm);
              sw::Key(VK_ESCAPE);
              kx::win::InjectMouseButton(VK_LBUTTON, false);
              SweepPump();
            }),
        };
      },
  });
}

// A program's options switch the look of its controls.
TEST_F(ControlsSweepTest, LookAndFeelController) {
  kx::testing::RunSweep({
      .Folder = "controls",
      .Name = "TkxLookAndFeelController",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* controller = NewObject<TkxLookAndFeelController>(AForm);
        NewButton(AForm, AForm, u"Flat", 10, 10, [controller] {
          controller->SetKind(controller->GetKind() == lfFlat ? lfUltraFlat : lfFlat);
        });
        NewButton(AForm, AForm, u"Native", 10, 50,
                  [controller] { controller->SetNativeStyle(!controller->GetNativeStyle()); });
        return controller;
      },
      .Script = [](TComponent* AController) {
        auto* form = AController->GetOwner();
        return TSweepScript{ClickOn("a click on Flat", FindButton(form, u"Flat")),
                            ClickOn("a click on Native", FindButton(form, u"Native")), ColoursChange(),
                            ClickOn("a click on Native again", FindButton(form, u"Native"))};
      },
  });
}

// A program's options change a style its repository holds.
TEST_F(ControlsSweepTest, StyleRepository) {
  kx::testing::RunSweep({
      .Folder = "controls",
      .Name = "TkxStyleRepository",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* repository = NewObject<TkxStyleRepository>(AForm);
        auto* style = static_cast<TkxStyle*>(repository->CreateItem(TkxStyle::StaticClass()));
        NewButton(AForm, AForm, u"Colour", 10, 10, [style] {
          style->SetColor(style->GetColor() == clYellow ? clAqua : clYellow);
          style->GetFont()->SetStyle({fsBold});
        });
        return repository;
      },
      .Script = [](TComponent* ARepository) {
        auto* form = ARepository->GetOwner();
        return TSweepScript{ClickOn("a click on Colour", FindButton(form, u"Colour")), ColoursChange()};
      },
  });
}

} // namespace
