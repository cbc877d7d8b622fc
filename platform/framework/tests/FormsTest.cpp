/*
 * Exercises forms and the application around them: creation, modal loops, focus, hints, closing,
 * storing, threads and start-up. Most tests cause an event through injected input, a timer or a
 * posted message, let Pump or HandleMessage deliver it, and then compare what handlers recorded
 * with the expected order. Message boxes go to a log that the tests read. Several handlers capture
 * locals of the test, and those set on the longer-lived Application are mostly removed before the
 * test returns.
 */
#include <algorithm>
#include <memory>

#include "ControlTestSupport.h"
#include "platform/framework/ComObj.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/Thread.h"
#include "platform/win/objbase.h"
#include "platform/win/settings.h"

namespace {

// --- creation ---------------------------------------------------------------------------------------------

// A form built in code, as a program's window is: controls first, then Loaded, then OnCreate.
class TCodeForm : public TForm {
  KX_CLASS(TCodeForm, TForm)
  explicit TCodeForm(TComponent* AOwner) : TForm(AOwner) {
    Log().push_back(u"constructor");
    // A form that the constructor makes on the side does not take the reference.
    NewObject<TForm>(this)->SetName(u"Helper");
    // Owner and parent are set separately: the form owns the panel, and SetParent is what places
    // it inside the form.
    Panel = NewObject<TTestPanel>(this);
    Panel->SetName(u"Panel1");
    // Filling the client area ties the panel's width to the form's, so the width logged in
    // FormCreate shows whether alignment was done by then.
    Panel->SetAlign(alClient);
    Panel->SetParent(this);
    SetOnCreate(TNotifyEvent(this, &TCodeForm::FormCreate));
    // Asks for visibility early. The create event must still find the form hidden, because showing
    // waits until creation is over.
    SetVisible(true);
  }
  // Static because the constructor already writes to it, before a test can hold a pointer to the
  // form.
  static std::vector<String>& Log() {
    static std::vector<String> log;
    return log;
  }
  static inline bool Fail = false;
  // Address of the variable given to CreateForm. It lets FormCreate see whether that variable was
  // filled in before the event ran.
  static inline TCodeForm** Global = nullptr;
  TTestPanel* Panel;

  // Logged before the inherited call, so the entry comes ahead of whatever that call sets off.
  void Loaded() override {
    Log().push_back(u"loaded");
    TForm::Loaded();
  }

private:
  // Records panel width, the global reference and visibility in a single entry. "after" is added
  // only when Fail is off, so its absence shows that the exception left the handler.
  void FormCreate(TObject*) {
    Log().push_back(u"create, panel " + IntToStr(Panel->GetWidth()) +
                    (Global && *Global == this ? u", global set" : u"") +
                    (GetVisible() ? u", visible" : u""));
    if (Fail) throw EConvertError(u"'abc' is not a valid integer value");
    Log().push_back(u"after");
  }
};
KX_CLASS_INFO(TCodeForm) {}

class FormTest : public ControlTest {};

// Code in a create event may use the form's global variable and its laid-out controls, so both
// must be ready when the event runs. The form appears afterwards.
TEST_F(FormTest, CreationRunsLoadedThenTheCreateEventThenShows) {
  TCodeForm::Log().clear();
  TCodeForm* form = nullptr;
  TCodeForm::Global = &form;
  Application->CreateForm(form);
  TCodeForm::Global = nullptr;
  ASSERT_NE(form, nullptr);
  // This is the first form created through the application, which makes it the main form.
  EXPECT_EQ(Application->GetMainForm(), form);
  EXPECT_EQ(TCodeForm::Log(),
            (std::vector<String>{u"constructor", u"loaded",
                                 u"create, panel " + IntToStr(form->GetClientWidth()) + u", global set",
                                 u"after"}));
  EXPECT_TRUE(form->GetVisible()) << "shown once created";
  EXPECT_TRUE(IsWindowVisible(form->GetHandle()));
  wchar_t name[64] = {};
  (void)name;
  char16_t className[64] = {};
  GetClassNameW(form->GetHandle(), className, 64);
  EXPECT_EQ(String(className), u"TCodeForm");
}

// The exception is reported and the form is still assigned and shown; a failing create event does
// not undo the creation.
TEST_F(FormTest, AnExceptionInTheCreateEventIsShownAndCreationGoesOn) {
  TCodeForm::Log().clear();
  TCodeForm::Fail = true;
  Application->SetTitle(u"Relay");
  TCodeForm* form = nullptr;
  Application->CreateForm(form);
  TCodeForm::Fail = false;
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->GetVisible());
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  const auto& box = detail::message_box_log()[0];
  // The thrown text has no closing period, and the box adds one.
  EXPECT_EQ(box.Text, u"'abc' is not a valid integer value.");
  EXPECT_EQ(box.Caption, u"Relay");
  EXPECT_EQ(box.Type, MB_OK | MB_ICONSTOP);
  // The create entry is the last one, so the handler stopped at the throw.
  EXPECT_EQ(TCodeForm::Log().back(), u"create, panel " + IntToStr(form->GetClientWidth()));
}

// A period is added unless the message already ends in a period or an exclamation mark. A question
// mark does not count, so "What?" is shown as "What?.". EAbort is silent.
TEST_F(FormTest, ExceptionBoxRules) {
  struct Case {
    std::function<void()> Raise;
    // Null means that no box is expected.
    const char16_t* Shown;
  };
  const Case cases[] = {
      {[] { throw Exception(u"Disk full"); }, u"Disk full."},
      {[] { throw Exception(u"Done."); }, u"Done."},
      {[] { throw Exception(u"Stop!"); }, u"Stop!"},
      {[] { throw Exception(u"What?"); }, u"What?."},
      {[] { throw EAbort(u"quiet"); }, nullptr},
  };
  for (const auto& c : cases) {
    detail::message_box_log().clear();
    try {
      c.Raise();
    } catch (...) {
      // HandleException is given just a sender, so it has to run inside the catch block, where the
      // exception is still the current one.
      Application->HandleException(nullptr);
    }
    if (!c.Shown) {
      EXPECT_TRUE(detail::message_box_log().empty());
      continue;
    }
    ASSERT_EQ(detail::message_box_log().size(), 1u);
    EXPECT_EQ(detail::message_box_log()[0].Text, c.Shown);
  }
  // An OnException handler replaces the box.
  String seen;
  // The handler receives the exception object itself, so its text has no added period.
  Application->SetOnException([&](TObject*, Exception* E) { seen = E->Message(); });
  detail::message_box_log().clear();
  try {
    throw EInvalidOperation(u"handled");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  // The handler refers to the local variable seen and must not stay on the application after this
  // test.
  Application->SetOnException(nullptr);
  EXPECT_EQ(seen, u"handled");
  EXPECT_TRUE(detail::message_box_log().empty());
}

// The click handler runs deep inside message dispatch. The exception must end there in a box and
// not travel out of Pump.
TEST_F(FormTest, ExceptionsInMessageHandlersGoToTheExceptionBox) {
  TForm* form = NewForm();
  auto* panel = Add<TTestPanel>(form, 0, 0, 50, 50);
  form->Show();
  Pump();
  panel->SetOnClick([](TObject*) { throw Exception(u"Click failed"); });
  // The input is injected in screen coordinates, so the panel's point is converted first.
  kx::win::InjectClick(POINT(panel->ClientToScreen(Point(2, 2))));
  Pump();
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_EQ(detail::message_box_log()[0].Text, u"Click failed.");
}

// --- modal forms
// --------------------------------------------------------------------------------------------

TEST_F(FormTest, ShowModalReturnsTheModalResultWhileTimersTickAndOtherFormsPaint) {
  TForm* main = NewForm(300, 200);
  auto* mainPanel = Add<TTestPanel>(main, 0, 0, 100, 100);
  main->Show();
  Pump();
  TForm* dialog = NewForm(200, 100);
  auto* timer = NewObject<TTimer>(dialog);
  // Three ticks at 100 milliseconds are what make the later check for at least 300 milliseconds
  // hold.
  timer->SetInterval(100);
  int ticks = 0;
  int paintsBefore = 0;
  bool mainDisabled = false;
  timer->SetOnTimer([&](TObject*) {
    ++ticks;
    // The first tick samples the main form from within the modal loop and asks for a repaint. The
    // remaining two ticks give that paint time to arrive before the dialog ends.
    if (ticks == 1) {
      mainDisabled = !IsWindowEnabled(main->GetHandle());
      paintsBefore = mainPanel->Paints;
      mainPanel->Invalidate();
    }
    // Setting the result is what ends the modal loop; no Close call is needed.
    if (ticks == 3) dialog->SetModalResult(mrOk);
  });
  ULONGLONG start = kx::win::ClockMilliseconds();
  int result = dialog->ShowModal();
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(ticks, 3);
  EXPECT_GE(kx::win::ClockMilliseconds() - start, 300u);
  EXPECT_GT(mainPanel->Paints, paintsBefore) << "the other form repainted during the modal loop";
  EXPECT_TRUE(mainDisabled);
  // The other windows must be usable again once the dialog is gone, or the program would stop
  // taking input.
  EXPECT_TRUE(IsWindowEnabled(main->GetHandle())) << "enabled again afterwards";
  EXPECT_FALSE(dialog->GetVisible());
  // A level left above zero would make later code believe that a dialog is still open.
  EXPECT_EQ(Application->GetModalLevel(), 0);
}

// A hide handler may ask how the dialog ended, so the modal state and the result must both last
// until it has run.
TEST_F(FormTest, AModalFormHidesWhileStillModalWithItsResult) {
  TForm* dialog = NewForm(200, 100);
  auto* timer = NewObject<TTimer>(dialog);
  timer->SetInterval(10);
  timer->SetOnTimer([&](TObject*) { dialog->SetModalResult(mrOk); });
  bool modalWhileHiding = false;
  dialog->SetOnHide([&](TObject*) {
    // Sampled inside the event, because the state is cleared by the time ShowModal returns.
    modalWhileHiding = dialog->GetFormState().Contains(fsModal) && dialog->GetModalResult() == mrOk;
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(modalWhileHiding);
  EXPECT_FALSE(dialog->GetFormState().Contains(fsModal));
}

// The first tick sets mrCancel and the query refuses, so the loop goes on. The next tick sets it
// again, the query is then at its second call and agrees.
TEST_F(FormTest, CloseQueryCanKeepAModalFormOpen) {
  TForm* dialog = NewForm(200, 100);
  auto* timer = NewObject<TTimer>(dialog);
  timer->SetInterval(10);
  int asked = 0;
  dialog->SetOnCloseQuery([&](TObject*, bool& ACanClose) { ACanClose = ++asked >= 2; });
  std::vector<TCloseAction> actions;
  // OnClose is reached only after the query agreed, which is why one action is recorded for two
  // attempts.
  dialog->SetOnClose([&](TObject*, TCloseAction& AAction) { actions.push_back(AAction); });
  timer->SetOnTimer([&](TObject*) { dialog->SetModalResult(mrCancel); });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(actions, (std::vector<TCloseAction>{caHide}));
  // A form that is already visible cannot be turned into a modal one, so ShowModal has to refuse.
  EXPECT_THROW(
      {
        dialog->Show();
        dialog->ShowModal();
      },
      EInvalidOperation);
}

TEST_F(FormTest, EscapeAndEnterReachTheFormAsDialogKeys) {
  TForm* form = NewForm();
  auto* panel = Add<TTestPanel>(form, 0, 0, 50, 50);
  // The panel has to be able to take the focus, otherwise the injected keys would not go to it.
  panel->SetTabStop(true);
  std::vector<WORD> dialogKeys;
  std::vector<WORD> mnemonics;
  // A control that takes Enter and Esc as dialog keys, as default and cancel buttons do, and the
  // mnemonic S, as a button captioned "&Save" does.
  panel->SetWindowProc([&, old = panel->GetWindowProc()](TMessage& AMessage) {
    // A result of 1 says that the key was taken. Returning here keeps the old procedure from
    // handling it a second time.
    if (AMessage.Msg == CM_DIALOGKEY && (AMessage.WParam == VK_RETURN || AMessage.WParam == VK_ESCAPE)) {
      dialogKeys.push_back(static_cast<WORD>(AMessage.WParam));
      AMessage.Result = 1;
      return;
    }
    // Both cases are accepted because the letter arrives as typed, depending on Shift.
    if (AMessage.Msg == CM_DIALOGCHAR && (AMessage.WParam == u's' || AMessage.WParam == u'S')) {
      mnemonics.push_back(static_cast<WORD>(AMessage.WParam));
      AMessage.Result = 1;
      return;
    }
    // Everything else must still go to the previous procedure, or the panel would lose its normal
    // behaviour.
    old(AMessage);
  });
  form->Show();
  Pump();
  std::vector<WORD> keyDowns;
  panel->SetOnKeyDown([&](TObject*, WORD& AKey, TShiftState) { keyDowns.push_back(AKey); });
  // A is not claimed as a dialog key and so shows that ordinary keys still reach OnKeyDown.
  for (WORD key : {WORD(VK_RETURN), WORD(VK_ESCAPE), WORD('A')}) {
    kx::win::InjectKey(key, true);
    kx::win::InjectKey(key, false);
  }
  Pump();
  EXPECT_EQ(dialogKeys, (std::vector<WORD>{VK_RETURN, VK_ESCAPE}));
  EXPECT_EQ(keyDowns, (std::vector<WORD>{'A'})) << "keys used as dialog keys go no further";
  // Alt is pressed before the letter and released after it, so that S arrives as a mnemonic
  // request. Shift is up, hence the lower-case s in the result.
  kx::win::InjectKey(VK_MENU, true);
  kx::win::InjectKey('S', true);
  kx::win::InjectKey('S', false);
  kx::win::InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(mnemonics, (std::vector<WORD>{u's'}))
      << "Alt and a letter ask the form's controls for the mnemonic";
}

// Run returns only when the application is told to end, so a main form that failed to do that
// would leave this test waiting.
TEST_F(FormTest, ClosingTheMainFormEndsTheApplication) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  TForm* other = nullptr;
  Application->CreateForm(other);
  other->Show();
  other->Close();
  EXPECT_FALSE(other->GetVisible()) << "another form only hides";
  // The close has to come from inside the message loop, and a timer delivers it once Run has
  // started.
  auto* timer = NewObject<TTimer>(main);
  timer->SetInterval(50);
  timer->SetOnTimer([&](TObject*) { main->Close(); });
  Application->Run();
  EXPECT_TRUE(Application->GetTerminated());
}

// A change of the system's colours reaches the top-level windows; every control of a form hears
// of it from the form, also inside another control.
TEST_F(FormTest, ASystemColourChangeReachesEveryControl) {
  TForm* form = NewForm();
  // Both panels are owned by the form but nested as windows, so the notice has to travel down
  // through the outer panel.
  auto* outer = NewObject<TTestPanel>(form);
  outer->SetParent(form);
  auto* inner = NewObject<TTestPanel>(form);
  inner->SetParent(outer);
  // The broadcast goes to windows, so the form needs a handle, though it does not have to be
  // shown.
  form->HandleNeeded();
  kx::win::BroadcastSysColorChange();
  Pump();
  // Exactly one notice per panel is expected. Two would mean that a control hears from both the
  // form and its parent.
  for (TTestPanel* panel : {outer, inner})
    EXPECT_EQ(std::count(panel->Log.begin(), panel->Log.end(), CM_SYSCOLORCHANGE), 1);
}

// A designed form's designer is the root designer of everything the form owns, however deep;
// the application owning the form has none.
TEST_F(FormTest, TheRootDesignerIsTheDesignerOfTheFormOwningAComponent) {
  struct Designer : IDesignerNotify {
    void Modified() override {}
  } designer;
  TForm* form = NewForm();
  auto* frame = NewObject<TComponent>(form);
  auto* inner = NewObject<TComponent>(frame);
  // Has no owner, so the search upwards ends without meeting a form.
  TComponent loose(nullptr);
  EXPECT_EQ(inner->FindRootDesigner(), nullptr);
  form->SetDesigner(&designer);
  for (TComponent* component : {static_cast<TComponent*>(form), frame, inner})
    EXPECT_EQ(component->FindRootDesigner(), &designer);
  EXPECT_EQ(loose.FindRootDesigner(), nullptr);
  // The designer is a local object and the form outlives it, so the pointer is taken back here.
  form->SetDesigner(nullptr);
}

// The expected position is half of what the form leaves free on the 1920 by 1080 screen of the
// tests.
TEST_F(FormTest, PositionCentresTheForm) {
  TForm* form = NewForm(200, 100);
  form->SetPosition(poScreenCenter);
  form->Show();
  EXPECT_EQ(form->GetLeft(), (1920 - form->GetWidth()) / 2);
  EXPECT_EQ(form->GetTop(), (1080 - form->GetHeight()) / 2);
  EXPECT_EQ(Screen->GetWidth(), 1920);
  EXPECT_EQ(Screen->GetMonitorCount(), 1);
  EXPECT_EQ(Screen->GetActiveForm(), form);
}

// --- threads
// -------------------------------------------------------------------------------------------------

class TWorker : public TThread {
  KX_CLASS(TWorker, TThread)
  TWorker() : TThread(true) {}
  // The thread is created suspended so that this can be set before Execute uses it.
  std::vector<String>* Log = nullptr;

protected:
  void Execute() override {
    Synchronize(TThreadMethod([this] { Log->push_back(u"synchronized"); }));
    Queue(TThreadMethod([this] { Log->push_back(u"queued"); }));
    // Becomes the result of WaitFor.
    SetReturnValue(7);
  }
};
KX_CLASS_INFO(TWorker) {}

TEST_F(FormTest, ThreadCallsRunOnTheUserInterfaceThread) {
  std::vector<String> log;
  auto* worker = NewObject<TWorker>();
  worker->Log = &log;
  worker->SetOnTerminate([&](TObject*) { log.push_back(u"terminated"); });
  worker->Start();
  // The waiting thread is also the one that must run the synchronized call. WaitFor therefore has
  // to serve such calls while it waits, or the two threads would block each other.
  EXPECT_EQ(worker->WaitFor(), 7);
  // Runs calls that are still queued after the worker has ended, so the log is complete when it is
  // compared.
  CheckSynchronize();
  EXPECT_EQ(log, (std::vector<String>{u"synchronized", u"queued", u"terminated"}));
  worker->Free();
}

} // namespace

namespace {

TEST_F(FormTest, HintShowsAfterThePauseAndHidesWhenTheMouseLeaves) {
  TForm* form = NewForm(300, 200);
  auto* panel = Add<TTestPanel>(form, 10, 10, 100, 50);
  // The part before the bar is the short hint shown beside the control; the part after it is the
  // long one.
  panel->SetHint(u"Starts the stream|Long help");
  panel->SetShowHint(true);
  form->Show();
  Pump();
  String shown;
  // Leaves the text as offered and only records it, so the check sees the framework's own choice.
  Application->SetOnShowHint([&](String& AHint, bool&, THintInfo& AInfo) {
    shown = AHint;
    EXPECT_EQ(AInfo.HintControl, panel);
  });
  ULONGLONG start = kx::win::ClockMilliseconds();
  kx::win::InjectMouseMove(POINT(panel->ClientToScreen(Point(5, 5))));
  Pump();
  // Handles messages until the hint arrives. The limit of ten rounds turns a missing hint into a
  // failed check instead of an endless loop.
  for (int i = 0; i < 10 && shown.empty(); ++i) Application->HandleMessage();
  EXPECT_EQ(shown, u"Starts the stream");
  EXPECT_EQ(Application->GetHint(), u"Long help") << "the long part goes to the application";
  EXPECT_GE(kx::win::ClockMilliseconds() - start, ULONGLONG(Application->GetHintPause()));
  ASSERT_NE(Application->GetHintWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(Application->GetHintWindow()->GetHandle()));
  // A point near the corner of the screen, far from the panel.
  kx::win::InjectMouseMove(POINT{1900, 1060});
  Pump();
  // Lets the application look at the mouse position now, so the hint goes without waiting for an
  // idle moment.
  Application->DoMouseIdle();
  EXPECT_FALSE(Application->GetHintWindow()->HandleAllocated() &&
               IsWindowVisible(Application->GetHintWindow()->GetHandle()));
}

// A control that shows hints without hint text of its own is still asked: the hint's handlers may
// give it a text, and without one nothing shows. A parent's text serves a child without one.
TEST_F(FormTest, AControlWithoutHintTextIsAskedForAHintAndShowsWhatItIsGiven) {
  TForm* form = NewForm(300, 200);
  auto* panel = Add<TTestPanel>(form, 10, 10, 100, 50);
  panel->SetShowHint(true);
  auto* holder = Add<TTestPanel>(form, 10, 80, 200, 100);
  // The holder has a text but does not ask to show hints itself; the text is there for inner to
  // inherit.
  holder->SetHint(u"The holder's");
  auto* inner = Add<TTestPanel>(holder, 10, 10, 100, 50);
  inner->SetShowHint(true);
  form->Show();
  Pump();
  String given;
  std::vector<TControl*> asked;
  Application->SetOnShowHint([&](String& AHint, bool&, THintInfo& AInfo) {
    asked.push_back(AInfo.HintControl);
    // Fills in only a missing text, so a text inherited from the parent stays visible as such.
    if (AHint.empty()) AHint = given;
  });
  // Moves the mouse twice within the control and then advances the clock by the hint pause, which
  // makes the hint due without real waiting.
  auto hover = [&](TControl* AControl) {
    kx::win::InjectMouseMove(POINT(AControl->ClientToScreen(Point(5, 5))));
    Pump();
    kx::win::InjectMouseMove(POINT(AControl->ClientToScreen(Point(6, 5))));
    Pump();
    kx::win::AdvanceClock(static_cast<ULONGLONG>(Application->GetHintPause()));
    Pump();
  };
  auto showing = [] {
    THintWindow* window = Application->GetHintWindow();
    return window && window->HandleAllocated() && IsWindowVisible(window->GetHandle());
  };
  hover(panel);
  EXPECT_EQ(asked, std::vector<TControl*>{panel});
  EXPECT_FALSE(showing()) << "no text, no hint";
  given = u"Given";
  // Passing over another control in between lets panel be asked a second time.
  hover(inner);
  hover(panel);
  EXPECT_EQ(asked, (std::vector<TControl*>{panel, inner, panel}));
  ASSERT_TRUE(showing());
  EXPECT_EQ(Application->GetHintWindow()->GetCaption(), u"Given");
  kx::win::InjectMouseMove(POINT{1900, 1060});
  Pump();
  Application->DoMouseIdle();
  given = String();
  // With nothing to give, the handler leaves the text alone, so what is shown must come from the
  // holder.
  hover(inner);
  ASSERT_TRUE(showing());
  EXPECT_EQ(Application->GetHintWindow()->GetCaption(), u"The holder's");
  // The handler captures locals of this test, so it is removed before they go.
  Application->SetOnShowHint(nullptr);
}

// Tab moves the focus once: a control whose exit handler takes the focus back (as an editor
// reporting an invalid value does) keeps it, and its exit runs once.
TEST_F(FormTest, AnExitHandlerThatTakesTheFocusBackIsLeftOnce) {
  TForm* form = NewForm(300, 200);
  auto* first = Add<TEdit>(form, 10, 10, 100, 22);
  auto* second = Add<TEdit>(form, 10, 50, 100, 22);
  form->Show();
  Pump();
  first->SetFocus();
  Pump();
  // Counting exits and enters separately shows a focus change that was started and taken back,
  // which the final focus alone would hide.
  int exits = 0, enters = 0;
  bool keep = true;
  first->SetOnExit([&](TObject*) {
    ++exits;
    // Takes the focus back while it is on its way out. A framework that treated this as a new
    // change could run the exit handler again.
    if (keep) first->SetFocus();
  });
  second->SetOnEnter([&](TObject*) { ++enters; });
  kx::win::InjectKey(VK_TAB, true);
  kx::win::InjectKey(VK_TAB, false);
  Pump();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(enters, 0);
  EXPECT_TRUE(first->Focused());
  EXPECT_EQ(form->GetActiveControl(), first);
  // Focused from code the same way; without the handler's veto the focus moves as asked.
  second->SetFocus();
  Pump();
  // One more attempt adds one more exit, and second has still not been entered.
  EXPECT_EQ(exits, 2);
  EXPECT_TRUE(first->Focused());
  // Lifting the refusal proves that the focus was held by the handler and not by some state left
  // behind.
  keep = false;
  second->SetFocus();
  Pump();
  EXPECT_EQ(exits, 3);
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(second->Focused());
  EXPECT_EQ(form->GetActiveControl(), second);
  // The handlers refer to local counters, and closing the form later may move the focus once more.
  first->SetOnExit({});
  second->SetOnEnter({});
}

// The tests rely on message boxes that return at once, so the button chosen has to follow the real
// rules for default buttons.
TEST(MessageBoxStandIn, AnswersWithTheDefaultButton) {
  struct Case {
    UINT Type;
    int Answer;
  };
  // The default button is counted from the left: MB_DEFBUTTON2 picks Cancel from OK and Cancel,
  // but Retry from Abort, Retry and Ignore.
  const Case cases[] = {{MB_OK, IDOK},
                        {MB_OKCANCEL, IDOK},
                        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                        {MB_YESNO | MB_ICONWARNING, IDYES},
                        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY}};
  // The log is shared between tests, and the count below depends on starting empty.
  detail::message_box_log().clear();
  for (const auto& c : cases)
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", c.Type), c.Answer) << c.Type;
  ASSERT_EQ(detail::message_box_log().size(), std::size(cases));
  EXPECT_EQ(detail::message_box_log()[0].Caption, u"caption");
  // A prepared answer is used up by one box. The first question gets No, the second falls back to
  // its default, Yes.
  detail::message_box_answers() = {IDNO};
  EXPECT_EQ(MessageBoxW(nullptr, u"Delete?", nullptr, MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Again?", nullptr, MB_YESNO), IDYES);
}

} // namespace

namespace {

TEST_F(FormTest, CloseWithCaFreeReleasesTheFormOnceItsMessagesAreHandled) {
  // Stays open throughout, so the final count of 1 means that exactly the other form has left the
  // screen's list.
  TForm* keep = NewForm();
  keep->Show();
  TForm* form = NewForm();
  form->Show();
  Pump();
  bool destroyed = false;
  form->SetOnDestroy([&](TObject*) { destroyed = true; });
  // The close action decides what happens to the form; caFree asks for its release instead of
  // hiding it.
  form->SetOnClose([](TObject*, TCloseAction& AAction) { AAction = caFree; });
  HWND handle = form->GetHandle();
  // Posted, so the close runs as a message of the form itself. The form must not be deleted while
  // its own window procedure is still on the stack.
  PostMessageW(handle, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(Screen->GetFormCount(), 1);
}

// A closed form whose OnDestroy frees it again and frees the form that owns it: each goes once,
// and the program goes on.
TEST_F(FormTest, AFormWhoseOnDestroyFreesItselfAndItsOwnerIsFreedOnce) {
  TForm* keep = NewForm();
  keep->Show();
  TForm* frame = NewForm();
  frame->Show();
  // Owned by the frame, so freeing the frame would normally delete the document as well.
  auto* document = NewObject<TForm>(frame);
  document->Show();
  Pump();
  // The watches can be asked after the forms are gone, when touching the form pointers would be
  // invalid.
  const detail::component_watch frameWatch(frame), documentWatch(document);
  int destroyed = 0;
  document->SetOnDestroy([&](TObject* ASender) {
    ++destroyed;
    // The sender is already being destroyed at this point, so this call must have no further
    // effect.
    ASender->Free();
    // The owner goes while its owned form is still in its destroy event. It must not delete that
    // form a second time.
    frame->Free();
  });
  document->SetOnClose([](TObject*, TCloseAction& AAction) { AAction = caFree; });
  PostMessageW(document->GetHandle(), WM_CLOSE, 0, 0);
  Pump();
  // A repeated destruction would have run the event again and raised this count.
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(documentWatch.alive());
  EXPECT_FALSE(frameWatch.alive());
  EXPECT_EQ(Screen->GetFormCount(), 1);
  EXPECT_EQ(Screen->GetForm(0), keep);
}

// A form owned by a closed one goes with it; its OnDestroy frees the closing form once more, which
// does nothing, and a watch it makes on that form reads dead once the form is gone.
TEST_F(FormTest, AnOwnedFormsOnDestroyThatFreesItsGoingOwnerLeavesItToGoOnce) {
  TForm* keep = NewForm();
  keep->Show();
  TForm* document = NewForm();
  document->Show();
  // Made as a component of the document, so it is destroyed as part of the document's own
  // destruction.
  auto* tool = NewObject<TForm>(document);
  Pump();
  // Held outside the handler so that it can still be asked after the document has gone.
  std::unique_ptr<detail::component_watch> watch;
  int destroyed = 0;
  document->SetOnDestroy([&](TObject*) { ++destroyed; });
  tool->SetOnDestroy([&](TObject*) {
    // Started while the document is already being destroyed. It must still be told of the end, or
    // it would report a dead form as alive.
    watch = std::make_unique<detail::component_watch>(document);
    document->Free();
  });
  document->SetOnClose([](TObject*, TCloseAction& AAction) { AAction = caFree; });
  PostMessageW(document->GetHandle(), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_EQ(destroyed, 1);
  ASSERT_NE(watch, nullptr);
  EXPECT_FALSE(watch->alive());
  EXPECT_EQ(Screen->GetFormCount(), 1);
  EXPECT_EQ(Screen->GetForm(0), keep);
}

TEST_F(FormTest, AStoredFormKeepsItsControlsThenItsOtherComponentsWithTheirStrings) {
  // The reader has to create both components from their class names.
  RegisterClasses({TMemo::StaticClass(), TPopupMenu::StaticClass()});
  TForm* form = NewForm();
  form->SetName(u"Stored");
  auto* menu = NewObject<TPopupMenu>(form); // made first, stored after the controls
  menu->SetName(u"Menu1");
  auto* memo = NewObject<TMemo>(form);
  memo->SetName(u"Memo1");
  memo->SetParent(form);
  memo->GetLines()->SetText(u"one\r\ntwo\r\n");
  memo->SetPopupMenu(menu); // read before the menu it names
  TMemoryStream stream;
  stream.WriteComponent(form);

  // Has no owner, so it is freed by hand at the end of the test.
  auto* copy = new TForm(nullptr);
  stream.SetPosition(0);
  stream.ReadComponent(copy);
  ASSERT_EQ(copy->GetComponentCount(), 2);
  // The memo comes first although the menu was made before it, because controls are stored ahead
  // of other components.
  auto* read = dynamic_cast<TMemo*>(copy->GetComponent(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetName(), u"Memo1");
  EXPECT_EQ(read->GetParent(), copy);
  EXPECT_EQ(read->GetLines()->GetText(), u"one\r\ntwo\r\n");
  EXPECT_EQ(copy->GetComponent(1)->GetName(), u"Menu1");
  // The memo is read while the menu does not exist yet, so the name must be kept and looked up
  // after the last component is in place.
  EXPECT_EQ(read->GetPopupMenu(), copy->GetComponent(1)) << "resolved once the form was read";

  // Against an ancestor with the same strings nothing is stored for them.
  TMemoryStream again;
  {
    TWriter writer(&again);
    writer.SetRoot(form);
    // The copy's lines serve as the ancestor, since they were just shown to hold the same text.
    writer.SetAncestor(read->GetLines());
    writer.WriteProperties(memo->GetLines());
    // Accounts for the one byte found below: the list end is there and the strings added nothing.
    writer.WriteListEnd();
  }
  EXPECT_EQ(again.GetSize(), 1);
  copy->Free();
  UnRegisterClasses({TMemo::StaticClass(), TPopupMenu::StaticClass()});
}

// A window has to be made again when properties fixed at its creation change. Text and child
// windows live in the old window and must be carried over to the new one.
TEST_F(FormTest, RecreatingTheWindowKeepsTheControlTextAndChildren) {
  TForm* form = NewForm();
  auto* panel = Add<TTestPanel>(form, 10, 10, 100, 50);
  auto* inner = Add<TTestPanel>(panel, 5, 5, 20, 20);
  form->Show();
  Pump();
  panel->SetText(u"Caption");
  // Kept to show afterwards that the old window is destroyed and no longer leads to the control.
  HWND old = panel->GetHandle();
  panel->RecreateWnd();
  EXPECT_NE(panel->GetHandle(), old);
  EXPECT_FALSE(IsWindow(old));
  EXPECT_EQ(panel->GetText(), u"Caption");
  EXPECT_TRUE(IsWindowVisible(inner->GetHandle()));
  // The inner panel's window must hang under the new one; under the old one it would have been
  // destroyed with it.
  EXPECT_EQ(GetParent(inner->GetHandle()), panel->GetHandle());
  EXPECT_EQ(FindControl(panel->GetHandle()), panel);
  EXPECT_EQ(FindControl(old), nullptr);
}

} // namespace

namespace {

// Later forms may use earlier ones, so taking them down in reverse order keeps what they depend on
// alive.
TEST_F(FormTest, FinalizationDestroysTheFormsLastCreatedFirst) {
  std::vector<String> order;
  TForm* list = nullptr;
  TForm* settings = nullptr;
  Application->CreateForm(list);
  Application->CreateForm(settings);
  list->SetOnDestroy([&](TObject*) { order.push_back(u"list"); });
  settings->SetOnDestroy([&](TObject*) { order.push_back(u"settings"); });
  DoneApplication();
  EXPECT_EQ(order, (std::vector<String>{u"settings", u"list"}));
  // The application object can still be asked after its forms have gone, and it no longer names a
  // main form.
  EXPECT_EQ(Application->GetMainForm(), nullptr);
  EXPECT_EQ(Screen->GetFormCount(), 0);
}

} // namespace

namespace {

// A window stays above the one that owns it. By default that is the application's window, and a
// popup parent takes its place.
TEST_F(FormTest, FormsAreOwnedByTheApplicationWindowOrTheirPopupParent) {
  TForm* first = NewForm();
  TForm* second = NewForm();
  EXPECT_EQ(GetParent(first->GetHandle()), Application->GetHandle());
  EXPECT_EQ(GetParent(second->GetHandle()), Application->GetHandle());
  // Setting the parent also switches the mode to pmExplicit; without that the parent would not be
  // used.
  second->SetPopupParent(first);
  EXPECT_EQ(second->GetPopupMode(), pmExplicit);
  EXPECT_EQ(GetParent(second->GetHandle()), first->GetHandle())
      << "the window was made again for its new owner";
  char16_t name[32] = {};
  GetClassNameW(Application->GetHandle(), name, 32);
  EXPECT_EQ(String(name), u"TApplication");
  EXPECT_FALSE(IsWindowVisible(Application->GetHandle()));
}

} // namespace

namespace {

TEST_F(FormTest, ScreenAndMouseTakeTheSystemSettings) {
  EXPECT_EQ(Mouse->GetWheelScrollLines(), 3);
  EXPECT_NE(Screen->GetCursors(crDefault), nullptr);
  EXPECT_EQ(Screen->GetCursors(crArrow), Screen->GetCursors(crDefault));
  EXPECT_NE(Screen->GetCursors(crSizeWE), Screen->GetCursors(crArrow));
  // An unregistered number falls back to the default cursor instead of giving null.
  EXPECT_EQ(Screen->GetCursors(2100), Screen->GetCursors(crDefault)) << "unknown numbers show the default";
  HCURSOR own = Screen->GetCursors(crHandPoint);
  // The same number now returns the registered cursor, so the fallback above was not stored for
  // it.
  Screen->SetCursors(2100, own);
  EXPECT_EQ(Screen->GetCursors(2100), own);
  NONCLIENTMETRICSW metrics{};
  // The system reads the structure size from this field, so it must be set before the call.
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
  EXPECT_EQ(Screen->GetMenuFont()->GetHeight(), metrics.lfMenuFont.lfHeight);
  EXPECT_EQ(Screen->GetHintFont()->GetName(), String(metrics.lfStatusFont.lfFaceName));
  EXPECT_GT(Screen->GetFonts()->GetCount(), 0);
}

} // namespace

namespace {

// Start-up procedures are plain functions without arguments, so they can reach neither test
// objects nor captured locals and report here.
std::vector<String> init_log;
TProcedure previous_init = nullptr;
void first_unit_init() { init_log.push_back(u"first"); }
// Calls the procedure it replaced before doing its own work, which keeps the units in the order in
// which they were chained.
void second_unit_init() {
  if (previous_init) previous_init();
  init_log.push_back(u"second");
}

// Whether COM was started on this thread when asked, leaving it as it was.
bool com_started() {
  // S_FALSE means that COM was already running on this thread, S_OK that this call started it.
  // Both add a reference, so the call to CoUninitialize balances either one.
  HRESULT result = CoInitialize(nullptr);
  CoUninitialize();
  return result == S_FALSE;
}

// Keeps the procedure found when chaining, so that it can be called later and put back by Unchain.
TInitProcLink later_link;
void later_unit_init() {
  // The earlier procedure runs first. That is why COM is already running when the next line asks.
  later_link.CallPrevious();
  init_log.push_back(com_started() ? u"later, COM started" : u"later, without COM");
}

// The COM unit chains its start-up, a later unit chains its own after it: Initialize starts COM
// first; the units' ends take their procedures out of the chain and end COM, so the program can
// be started again with each procedure chained once.
TEST_F(FormTest, TheComUnitStartsComFirstWhenTheApplicationIsInitialized) {
  ASSERT_EQ(InitProc, nullptr);
  // The second run would find a doubled or broken chain if the first had not been undone
  // completely.
  for (int run = 0; run < 2; ++run) {
    init_log.clear();
    InitializeComObjUnit();
    later_link.Chain(&later_unit_init);
    EXPECT_FALSE(com_started()) << "the units only chain";
    Application->Initialize();
    EXPECT_EQ(init_log, (std::vector<String>{u"later, COM started"}));
    // Taken out in the reverse order of chaining, so each link puts back the procedure that it
    // found.
    later_link.Unchain();
    FinalizeComObjUnit();
    EXPECT_EQ(InitProc, nullptr);
    EXPECT_FALSE(com_started());
  }
  init_log.clear();
}

TEST_F(FormTest, ApplicationServicesStartUpProceduresHooksIdleAndEvents) {
  // Units chain their start-up procedures: each calls the one it found first.
  InitProc = &first_unit_init;
  // Saved before the second procedure takes its place; otherwise the first would be lost from the
  // chain.
  previous_init = InitProc;
  InitProc = &second_unit_init;
  Application->Initialize();
  InitProc = nullptr;
  EXPECT_EQ(init_log, (std::vector<String>{u"first", u"second"}));

  // The window is made before the hook goes in, so messages from its creation do not appear in the
  // hooked list.
  Application->GetHandle();
  std::vector<UINT> hooked;
  TWindowHook hook([&](TMessage& AMessage) {
    hooked.push_back(AMessage.Msg);
    // Returning true ends the handling with the result set here, while false passes the message
    // on.
    if (AMessage.Msg == WM_APP) {
      AMessage.Result = 42;
      return true;
    }
    return false;
  });
  Application->HookMainWindow(hook);
  EXPECT_EQ(SendMessageW(Application->GetHandle(), WM_APP, 0, 0), 42);
  Application->UnhookMainWindow(hook);
  // Without the hook the message is unknown to the window and gives 0. The list checked next shows
  // that the hook did not see it either.
  EXPECT_EQ(SendMessageW(Application->GetHandle(), WM_APP, 0, 0), 0);
  EXPECT_EQ(hooked, (std::vector<UINT>{WM_APP}));

  int idle = 0;
  Application->SetOnIdle([&](TObject*, bool& ADone) {
    ++idle;
    ADone = false;
  });
  std::vector<UINT> seen;
  Application->SetOnMessage([&](MSG& AMsg, bool& AHandled) {
    seen.push_back(AMsg.message);
    // Marks the posted message as handled, so it is not dispatched to the window.
    AHandled = AMsg.message == WM_APP + 1;
  });
  PostMessageW(Application->GetHandle(), WM_APP + 1, 0, 0);
  // The first call takes the posted message. The second finds the queue empty and goes idle, which
  // accounts for the idle count of 1.
  Application->HandleMessage();
  Application->HandleMessage();
  EXPECT_EQ(seen, (std::vector<UINT>{WM_APP + 1}));
  EXPECT_EQ(idle, 1);
  Application->SetOnIdle(nullptr);
  Application->SetOnMessage(nullptr);

  std::vector<String> events;
  TForm* form = NewForm();
  form->SetOnShow([&](TObject*) { events.push_back(u"show"); });
  form->SetOnActivate([&](TObject*) { events.push_back(u"activate"); });
  form->SetOnHide([&](TObject*) { events.push_back(u"hide"); });
  form->SetOnDeactivate([&](TObject*) { events.push_back(u"deactivate"); });
  form->Show();
  Pump();
  // Set after the form is shown, so that sizing during creation adds no entry.
  form->SetOnResize([&](TObject*) { events.push_back(u"resize"); });
  form->SetWidth(form->GetWidth() + 10);
  TForm* other = NewForm();
  other->Show();
  Pump();
  form->Hide();
  // Showing the other form deactivates the first, so the later Hide adds its own event without a
  // second deactivation.
  EXPECT_EQ(events, (std::vector<String>{u"show", u"activate", u"resize", u"deactivate", u"hide"}));
}

} // namespace

namespace {

// The activation notices reach a form through its window procedure, where the thread's
// call-window hooks see them (and may hold them).
std::vector<std::pair<HWND, UINT>> activation_notices;
// For this kind of hook the last parameter points to the message about to be delivered. It runs
// before the window procedure does.
LRESULT watch_activation(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(ALParam);
  if (cwp->message == CM_ACTIVATE || cwp->message == CM_DEACTIVATE)
    activation_notices.emplace_back(cwp->hwnd, cwp->message);
  // Passing the call on keeps other hooks of the thread working.
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

TEST_F(FormTest, TheActivationNoticesPassTheWindowProcedure) {
  activation_notices.clear();
  // Bound to the current thread, so messages for windows of other threads are not recorded.
  const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &watch_activation, nullptr, GetCurrentThreadId());
  TForm* form = NewForm();
  form->Show();
  Pump();
  TForm* other = NewForm();
  other->Show();
  Pump();
  // Removed before the comparison, so the list no longer grows while it is checked.
  UnhookWindowsHookEx(hook);
  const std::vector<std::pair<HWND, UINT>> expected = {{form->GetHandle(), CM_ACTIVATE},
                                                       {form->GetHandle(), CM_DEACTIVATE},
                                                       {other->GetHandle(), CM_ACTIVATE}};
  EXPECT_EQ(activation_notices, expected);
}

} // namespace

namespace {

// Deletes itself when it ends, so nobody may use its pointer after that. It reports through
// variables of the test instead.
class TSelfFreeingWorker : public TThread {
  KX_CLASS(TSelfFreeingWorker, TThread)
  TSelfFreeingWorker(std::atomic<int>* AStage, bool* AFreed) : TThread(true), FStage(AStage), FFreed(AFreed) {
    SetFreeOnTerminate(true);
  }
  // The one sign that the object has gone, as a freed thread can no longer be asked.
  ~TSelfFreeingWorker() override { *FFreed = true; }

protected:
  void Execute() override {
    // Runs on the user-interface thread, so the stage becomes 1 only if the waiting loop serves
    // such calls.
    Synchronize(TThreadMethod([this] { *FStage = 1; }));
  }

private:
  std::atomic<int>* FStage;
  bool* FFreed;
};
KX_CLASS_INFO(TSelfFreeingWorker) {}

TEST_F(FormTest, AWaitingMessageLoopServesAThreadAndFreesItWhenItEnds) {
  std::atomic<int> stage{0};
  bool freed = false;
  auto* worker = NewObject<TSelfFreeingWorker>(&stage, &freed);
  worker->Start();
  while (!freed) Application->HandleMessage();
  // The loop above ends when the destructor has run, and by then the synchronized call must have
  // been served.
  EXPECT_EQ(stage.load(), 1);
}

} // namespace

namespace {

// Moves a window of the user-interface thread and asks it a question, as a worker drawing on a
// window of that thread does.
class TWindowWorker : public TThread {
  KX_CLASS(TWindowWorker, TThread)
  explicit TWindowWorker(HWND AWnd) : TThread(true), FWnd(AWnd) {}
  LRESULT Answer = 0;

protected:
  void Execute() override {
    // The window belongs to another thread, so the system sends its position messages there and
    // this call waits until they are handled.
    SetWindowPos(FWnd, nullptr, 40, 30, 120, 90, SWP_NOZORDER | SWP_NOACTIVATE);
    // A sent message also waits for its answer, which is the length of the caption.
    Answer = SendMessageW(FWnd, WM_GETTEXTLENGTH, 0, 0);
  }

private:
  HWND FWnd;
};
KX_CLASS_INFO(TWindowWorker) {}

TEST_F(FormTest, WaitForServesWhatTheWorkerSendsToTheWindowsOfTheWaitingThread) {
  TForm* form = NewForm(300, 200);
  form->SetCaption(u"Four");
  form->Show();
  Pump();
  auto* worker = NewObject<TWindowWorker>(form->GetHandle());
  worker->Start();
  // The waiting thread owns the window, so WaitFor must keep answering sent messages. If it merely
  // slept, the worker would wait for it and it for the worker.
  worker->WaitFor();
  EXPECT_EQ(worker->Answer, 4);
  // Left 40 and top 30 plus a size of 120 by 90 give right 160 and bottom 120.
  EXPECT_EQ(form->GetBoundsRect(), TRect(40, 30, 160, 120));
  worker->Free();
}

TEST_F(FormTest, TheTerminationNotificationMayKeepASelfFreeingThreadAlive) {
  std::atomic<int> stage{0};
  bool freed = false;
  auto* worker = NewObject<TSelfFreeingWorker>(&stage, &freed);
  // The flag is cleared in the terminate event, so it has to be read after that event and not when
  // the thread ends.
  worker->SetOnTerminate([worker](TObject*) { worker->SetFreeOnTerminate(false); });
  worker->Start();
  worker->WaitFor();
  // Gives a pending release its chance to run, so that the check for a living object means
  // something.
  CheckSynchronize();
  EXPECT_FALSE(freed);
  // With the flag cleared the object belongs to the test again.
  worker->Free();
  EXPECT_TRUE(freed);
}

} // namespace

TEST_F(FormTest, HelpRequestsGoToTheHelpEventAndShowNothingWithoutOne) {
  // With no handler the request is reported as not served.
  EXPECT_FALSE(Application->HelpContext(7));
  std::vector<std::pair<WORD, LONG_PTR>> requests;
  Application->SetOnHelp(THelpEvent([&requests](WORD ACommand, LONG_PTR AData, bool& ACallHelp) {
    requests.emplace_back(ACommand, AData);
    // Stops the request from going on to the system's help after the event.
    ACallHelp = false;
    // The handler's answer becomes the caller's result: false for the context request, true for
    // the popup one.
    return ACommand == HELP_CONTEXTPOPUP;
  }));
  EXPECT_FALSE(Application->HelpContext(7));
  EXPECT_TRUE(Application->HelpCommand(HELP_CONTEXTPOPUP, 9));
  Application->SetOnHelp(nullptr);
  // The handler is gone, so this request gets false and is missing from the recorded list.
  EXPECT_FALSE(Application->HelpCommand(HELP_CONTEXTPOPUP, 9));
  const std::vector<std::pair<WORD, LONG_PTR>> expected{{HELP_CONTEXT, 7}, {HELP_CONTEXTPOPUP, 9}};
  EXPECT_EQ(requests, expected);
}
