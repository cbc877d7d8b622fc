#pragma once
// Scenes in which an event handler does what a user's handler may do from inside an event raised by
// real input: free the form that owns the control, free the control itself, hide it, run a modal
// loop, or free a sibling. After each scene the program must still answer (the message loop goes
// on, another window takes a click and keys) and nothing else may have changed. Under the sanitizer
// build a control that goes on with freed memory fails the scene.
//
// One table per folder, one row per event a user's input raises:
//
//   const kx::testing::THandlerCase cases[] = {
//       {.Name = "scroll bar OnChange from an arrow click",
//        .Build = [](TForm* AForm) -> TComponent* {
//          auto* bar = NewObject<TkxScrollBar>(AForm);
//          bar->SetParent(AForm);
//          return bar;
//        },
//        .Hook = [](TComponent* ABar, std::function<void()> AHandler) {
//          static_cast<TkxScrollBar*>(ABar)->SetOnChange([AHandler](TObject*) { AHandler(); });
//        },
//        .Input = [](TComponent* ABar) { kx::win::InjectClick(At(ABar, 5, 5)); Pump(); }},
//   };
//   kx::testing::RunHandlerScenes(cases);
//
// - Build puts the control on the form it is given (shown at (100, 100), 400 by 300 inside); the
//   control must be owned by that form, directly or through components it owns. A plain panel, the
//   sibling, already stands at the form's bottom right. Build answers the object the handler frees
//   or hides (normally the control that raises the event).
// - Hook makes the event call AHandler (any number of times; the scene acts at call ActOnCall).
// - Input posts the input through the display's path (kx::win::Inject..., then pumping, advancing
//   the clock for timers). Take every point it needs before the first injection: from the call
//   that acts on, the control may be gone. Leave no button held at the end.
// - Acts lists the scenes the row runs; every row runs all five unless it says otherwise (a
//   non-visual component cannot be hidden). InputClosesForm marks a row whose input itself ends
//   the form (closing it). Repeatable: after a modal loop or a freed sibling the same input must
//   raise the event again. MakeForm makes a form of the row's own class instead of a plain one.
// - Another form (at (1400, 700)) takes the witness click and keys after each scene, and a modal
//   dialog shows at (800, 100): keep the control and its pop-ups clear of both.
// - The helper only uses the framework: every library folder's test program can include it, in a
//   fixture that has started the units its controls need and runs on a manual clock.
// - KX_HANDLER_SCENE=<text> runs only the rows whose name holds the text: the sanitizer stops the
//   program at its first report, and this shows the next one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace kx::testing {

enum class THandlerAct { FreeForm, FreeControl, HideControl, ModalLoop, FreeSibling };

inline constexpr std::initializer_list<THandlerAct> kAllHandlerActs = {
    THandlerAct::FreeForm, THandlerAct::FreeControl, THandlerAct::HideControl, THandlerAct::ModalLoop,
    THandlerAct::FreeSibling};

struct THandlerCase {
  std::string Name;
  std::function<TComponent*(TForm* AForm)> Build;
  std::function<void(TComponent* AControl, std::function<void()> AHandler)> Hook;
  std::function<void(TComponent* AControl)> Input;
  int ActOnCall = 1;
  std::vector<THandlerAct> Acts = kAllHandlerActs;
  bool InputClosesForm = false;
  bool Repeatable = true;
  // Makes the scene's form instead of a plain one: a form class whose constructor builds what the
  // framework then loads (a property store hooks its form there).
  std::function<TForm*()> MakeForm = nullptr;
};

namespace detail {

inline const char* act_name(THandlerAct AAct) {
  switch (AAct) {
  case THandlerAct::FreeForm:
    return "frees the form";
  case THandlerAct::FreeControl:
    return "frees the control";
  case THandlerAct::HideControl:
    return "hides the control";
  case THandlerAct::ModalLoop:
    return "runs a modal loop";
  case THandlerAct::FreeSibling:
    return "frees a sibling";
  }
  return "";
}

inline void pump() {
  MSG msg;
  while (Application->ProcessMessage(msg)) {
  }
}

// Timers left running by a control, due or not, fire here; so do the pauses of hints.
inline void let_time_pass() {
  for (int i = 0; i < 4; ++i) {
    kx::win::AdvanceClock(500);
    pump();
  }
}

inline bool is_form(TComponent* AForm) {
  for (int i = 0; i < Screen->GetFormCount(); ++i)
    if (Screen->GetForm(i) == AForm) return true;
  return false;
}

// Compares addresses only: a freed component is never touched.
inline bool owns(TComponent* AOwner, TComponent* AComponent) {
  for (int i = 0; i < AOwner->GetComponentCount(); ++i) {
    TComponent* owned = AOwner->GetComponent(i);
    if (owned == AComponent || owns(owned, AComponent)) return true;
  }
  return false;
}

// The forms of the program, less those AForm owns (a control's own pop-up windows go with it).
inline int forms_outside(TComponent* AForm) {
  int count = 0;
  for (int i = 0; i < Screen->GetFormCount(); ++i)
    if (!AForm || !owns(AForm, Screen->GetForm(i))) ++count;
  return count;
}

inline TForm*& modal_dialog() {
  static TForm* dialog = nullptr;
  return dialog;
}

// A dialog that closes itself after 100 ms of the test clock, which jumps there while the loop waits.
inline void run_modal_loop() {
  auto* dialog = NewObject<TForm>(Application);
  dialog->SetBounds(800, 100, 240, 160);
  modal_dialog() = dialog;
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR AId, DWORD) {
    KillTimer(nullptr, AId);
    if (modal_dialog()) modal_dialog()->SetModalResult(mrOk);
  });
  dialog->ShowModal();
  modal_dialog() = nullptr;
  dialog->Free();
}

inline POINT center_of(TControl* AControl) {
  const TPoint p = AControl->ClientToScreen({AControl->GetWidth() / 2, AControl->GetHeight() / 2});
  return POINT{p.X, p.Y};
}

// Another window of the program: it must take a click and keys after the scene.
inline void expect_program_answers(TEdit* AWitness) {
  kx::win::InjectClick(center_of(AWitness));
  pump();
  kx::win::InjectText(u"ok");
  pump();
  EXPECT_EQ(AWitness->GetText(), u"ok") << "another window no longer takes input";
}

inline void run_scene(const THandlerCase& ACase, THandlerAct AAct) {
  SCOPED_TRACE(ACase.Name + ": a handler that " + act_name(AAct));
  const int formsBefore = Screen->GetFormCount();

  auto* witnessForm = NewObject<TForm>(Application);
  witnessForm->SetBounds(1400, 700, 300, 200);
  auto* witness = NewObject<TEdit>(witnessForm);
  witness->SetBounds(20, 20, 200, 24);
  witness->SetParent(witnessForm);
  witnessForm->Show();

  TForm* form = ACase.MakeForm ? ACase.MakeForm() : NewObject<TForm>(Application);
  form->SetBounds(100, 100, form->GetWidth(), form->GetHeight());
  form->SetClientWidth(400);
  form->SetClientHeight(300);
  auto* sibling = NewObject<TPanel>(form);
  sibling->SetBounds(330, 260, 60, 30);
  sibling->SetParent(form);
  form->Show();
  pump();
  TComponent* target = ACase.Build(form);
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(owns(form, target)) << "the form must own what the handler frees";
  pump();

  // A freed component's address may be taken by a new one the form owns: gone is told by watches.
  const ::detail::component_watch formWatch(form), targetWatch(target), siblingWatch(sibling);
  const auto formLives = [&] { return formWatch.alive() && is_form(form); };
  int calls = 0;
  ACase.Hook(target, [&, form, target, sibling, AAct] {
    if (++calls != ACase.ActOnCall) return;
    switch (AAct) {
    case THandlerAct::FreeForm:
      form->Free();
      break;
    case THandlerAct::FreeControl:
      target->Free();
      break;
    case THandlerAct::HideControl:
      if (auto* control = dynamic_cast<TControl*>(target))
        control->SetVisible(false);
      else
        ADD_FAILURE() << "only a control can be hidden";
      break;
    case THandlerAct::ModalLoop:
      run_modal_loop();
      break;
    case THandlerAct::FreeSibling:
      sibling->Free();
      break;
    }
  });
  ACase.Input(target);
  let_time_pass();
  if (calls < ACase.ActOnCall) {
    ADD_FAILURE() << "the input raised the event " << calls << " times, the scene acts at call "
                  << ACase.ActOnCall;
    if (formLives()) form->Free();
    witnessForm->Free();
    pump();
    return;
  }

  const bool formAlive = AAct != THandlerAct::FreeForm && !ACase.InputClosesForm;
  ASSERT_EQ(formLives(), formAlive);
  EXPECT_EQ(forms_outside(formAlive ? form : nullptr), formsBefore + 1 + (formAlive ? 1 : 0))
      << "a window was left behind";
  EXPECT_EQ(GetCapture(), nullptr) << "the mouse is still captured";
  EXPECT_TRUE(IsWindowEnabled(witnessForm->GetHandle()));
  if (formAlive) {
    EXPECT_TRUE(IsWindowEnabled(form->GetHandle()));
    EXPECT_TRUE(form->GetVisible());
    EXPECT_EQ(targetWatch.alive() && owns(form, target), AAct != THandlerAct::FreeControl);
    EXPECT_EQ(siblingWatch.alive() && owns(form, sibling), AAct != THandlerAct::FreeSibling);
    if (AAct == THandlerAct::HideControl) {
      EXPECT_FALSE(static_cast<TControl*>(target)->GetVisible());
    }
    if (ACase.Repeatable && (AAct == THandlerAct::ModalLoop || AAct == THandlerAct::FreeSibling)) {
      const int before = calls;
      ACase.Input(target);
      let_time_pass();
      EXPECT_GT(calls, before) << "the control no longer raises the event";
    }
  }
  expect_program_answers(witness);

  if (formLives()) form->Free();
  witnessForm->Free();
  pump();
}

} // namespace detail

// The user sizes the form by dragging its bottom-right corner.
inline void SizeFormByCorner(TCustomForm* AForm, int ADX, int ADY) {
  const TRect bounds = AForm->GetBoundsRect();
  const POINT corner{bounds.Right - 2, bounds.Bottom - 2};
  kx::win::InjectMouseMove(corner);
  detail::pump();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseMove({corner.x + ADX, corner.y + ADY});
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  detail::pump();
}

// Runs every row in every scene it lists.
inline void RunHandlerScenes(std::span<const THandlerCase> ACases) {
  const char* only = std::getenv("KX_HANDLER_SCENE");
  for (const THandlerCase& row : ACases)
    if (!only || row.Name.find(only) != std::string::npos)
      for (THandlerAct act : row.Acts) detail::run_scene(row, act);
}

} // namespace kx::testing
