/*
 * Checks the services that the controls units provide to a running program: hook chains on windows
 * and controls, removal and blocking of messages, cached system parameters, the custom cursors,
 * and the controller that tells a designer of changes. The fixture starts the foundation units,
 * then the controls units, and makes a window whose procedure writes to a shared log. Hooks write
 * to the same log, so its order shows the path a message took, while the result returned shows who
 * answered it. TearDown undoes the setup in reverse and empties the message queue, since the log,
 * the queue and the system settings outlive a single test. The design controller tests need none
 * of this and run without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/kxControls.h"
#include "controls/kxControlsRoutines.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/Forms.h"
#include "platform/win/clock.h"
#include "platform/win/settings.h"

namespace {

// Shared by window procedures, hooks and controls, which have no way to reach the fixture. It
// lives as long as the process, so SetUp clears it, and tests clear it again between sends.
std::vector<std::string>& log() {
  static std::vector<std::string> list;
  return list;
}

// Answers messages from WM_USER up with 100, a value that neither a hook keeping the message (0)
// nor a block (1) gives, so a test can tell that the message got this far. Lower messages go to
// the default procedure unlogged, which keeps creation and destruction traffic out of the log.
LRESULT window_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg >= WM_USER) {
    log().push_back("window");
    return 100;
  }
  return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
}

class ControlsServices : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    log().clear();
    // The controls units are started on top of the foundation units, so TearDown has to delete the
    // two scopes in the opposite order.
    Foundation = new TqxUnitsScope(qxFoundationUnits());
    Units = new TqxUnitsScope(kxControlsUnits());
    // A static initializer runs once per process. Registering the same class name again for the
    // next test would fail, because the class stays registered after its windows are gone.
    static bool registered = [] {
      WNDCLASSW cls{};
      cls.lpfnWndProc = &window_proc;
      cls.lpszClassName = u"ControlsServicesWindow";
      return RegisterClassW(&cls) != 0;
    }();
    ASSERT_TRUE(registered);
    Window = NewWindow();
  }
  void TearDown() override {
    // The window goes while the units still run, so any hooks left on it see its last messages
    // with their controller still there.
    DestroyWindow(Window);
    delete Units;
    delete Foundation;
    // Posted messages belong to the thread, not to the test, so whatever is left, a WM_QUIT
    // included, is taken out here before the next test can meet it.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    kx::win::ResetSystemParameters();
    kx::win::UseRealClock();
  }
  static HWND NewWindow() {
    return CreateWindowExW(0, u"ControlsServicesWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
  }
  // Each hook logs its name, then passes the message on unless told to answer itself.
  TkxWindowProcLinkedObject* AddHook(const char* AName, TkxWindowProcLinkedObject** ASelf = nullptr,
                                     bool APassOn = true) {
    // The hook needs its own linked object in order to pass messages on, but Add returns that
    // object only after the closure has been built. The closure therefore captures the address of
    // a heap cell that is filled in afterwards. Holders owns the cells, and growing the vector
    // moves only the owning pointers, so the captured addresses stay valid.
    auto* holder = new TkxWindowProcLinkedObject*(nullptr);
    Holders.emplace_back(holder);
    *holder = WindowProcControllerInstance()->Add(
        Window, TWndMethod([AName, holder, ASelf, APassOn](TMessage& AMessage) {
          if (AMessage.Msg < WM_USER) {
            (*holder)->DefaultProc(AMessage);
            return;
          }
          log().push_back(AName);
          if (APassOn) (*holder)->DefaultProc(AMessage);
          // Removal comes last, after the message has been passed on, because DefaultProc still
          // needs the linked object. Remove clears the caller's variable through ASelf; the cell
          // in Holders is a separate copy and keeps the old pointer.
          if (ASelf) WindowProcControllerInstance()->Remove(*ASelf);
        }));
    if (ASelf) *ASelf = *holder;
    return *holder;
  }

  TqxUnitsScope* Foundation = nullptr;
  TqxUnitsScope* Units = nullptr;
  HWND Window = nullptr;
  std::vector<std::unique_ptr<TkxWindowProcLinkedObject*>> Holders;
};

TEST_F(ControlsServices, HooksOfAWindowRunLatestFirstDownToItsOwnProcedure) {
  // Kept so that the end of the test can show the window getting back exactly the procedure it had
  // before the first hook.
  auto original = GetWindowLongPtrW(Window, GWLP_WNDPROC);
  TkxWindowProcLinkedObject* first = AddHook("first");
  TkxWindowProcLinkedObject* second = AddHook("second");
  TkxWindowProcLinkedObject* third = AddHook("third");
  // Chains are counted per window, not per hook: three hooks on one window make one chain.
  EXPECT_EQ(WindowProcControllerInstance()->GetChainCount(), 1);
  EXPECT_NE(GetWindowLongPtrW(Window, GWLP_WNDPROC), original);
  EXPECT_EQ(SendMessageW(Window, WM_USER, 0, 0), 100);
  EXPECT_EQ(log(), (std::vector<std::string>{"third", "second", "first", "window"}));

  // Taking one from the middle keeps the order of the others.
  WindowProcControllerInstance()->Remove(second);
  EXPECT_EQ(second, nullptr);
  log().clear();
  SendMessageW(Window, WM_USER, 0, 0);
  EXPECT_EQ(log(), (std::vector<std::string>{"third", "first", "window"}));

  WindowProcControllerInstance()->Remove(third);
  WindowProcControllerInstance()->Remove(first);
  EXPECT_EQ(WindowProcControllerInstance()->GetChainCount(), 0);
  EXPECT_EQ(GetWindowLongPtrW(Window, GWLP_WNDPROC), original);
  log().clear();
  SendMessageW(Window, WM_USER, 0, 0);
  EXPECT_EQ(log(), (std::vector<std::string>{"window"}));

  // Removing a null hook does nothing, and adding to a null window or control gives null without
  // starting a chain.
  TkxWindowProcLinkedObject* none = nullptr;
  WindowProcControllerInstance()->Remove(none);
  EXPECT_EQ(WindowProcControllerInstance()->Add(static_cast<HWND>(nullptr), TWndMethod([](TMessage&) {})),
            nullptr);
  EXPECT_EQ(
      WindowProcControllerInstance()->Add(static_cast<TControl*>(nullptr), TWndMethod([](TMessage&) {})),
      nullptr);
  EXPECT_EQ(WindowProcControllerInstance()->GetChainCount(), 0);
}

TEST_F(ControlsServices, AHookMayRemoveItselfWhileItRuns) {
  AddHook("first");
  TkxWindowProcLinkedObject* once = nullptr;
  AddHook("once", &once);
  SendMessageW(Window, WM_USER, 0, 0);
  EXPECT_EQ(once, nullptr);
  SendMessageW(Window, WM_USER, 0, 0);
  // The first send gives once, first, window, and the hook then removes itself. The second send
  // finds only the other hook and gives first, window.
  EXPECT_EQ(log(), (std::vector<std::string>{"once", "first", "window", "first", "window"}));

  // The last hook leaving takes the chain with it during its own call.
  auto original = reinterpret_cast<LONG_PTR>(&window_proc);
  // The first cell belongs to the hook named "first", the only one still in place. With it gone
  // the chain is empty, so the next hook is both first and last in a new chain.
  WindowProcControllerInstance()->Remove(*Holders[0]);
  TkxWindowProcLinkedObject* last = nullptr;
  AddHook("last", &last, false);
  log().clear();
  EXPECT_EQ(SendMessageW(Window, WM_USER, 0, 0), 0); // answered by the hook, not passed on
  EXPECT_EQ(log(), (std::vector<std::string>{"last"}));
  EXPECT_EQ(WindowProcControllerInstance()->GetChainCount(), 0);
  EXPECT_EQ(GetWindowLongPtrW(Window, GWLP_WNDPROC), original);
}

// A control without a window of its own, so hooks can reach it only through its WindowProc. It
// answers 200, which sets its reply apart from the 100 of the test window.
class TLoggingControl : public TGraphicControl {
  KX_CLASS(TLoggingControl, TGraphicControl)
  using TGraphicControl::TGraphicControl;

protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg >= WM_USER) {
      log().push_back("control");
      AMessage.Result = 200;
      return;
    }
    inherited::WndProc(AMessage);
  }
};
KX_CLASS_INFO(TLoggingControl) {}

TEST_F(ControlsServices, HooksOfAControlGoThroughItsWindowProc) {
  auto* control = NewObject<TLoggingControl>(nullptr);
  TWndMethod own = control->GetWindowProc();
  TkxWindowProcController* controller = WindowProcControllerInstance();
  TkxWindowProcLinkedObject* hooks[2] = {};
  for (int i = 0; i < 2; ++i) {
    // Taken inside the loop and captured by value, so each closure keeps the address of its own
    // array slot. The slot is read only when a message arrives, by which time Add has returned and
    // filled it.
    TkxWindowProcLinkedObject** self = &hooks[i];
    hooks[i] = controller->Add(control, TWndMethod([self, i](TMessage& AMessage) {
                                 if (AMessage.Msg >= WM_USER) log().push_back(i == 0 ? "first" : "second");
                                 (*self)->DefaultProc(AMessage);
                               }));
  }
  EXPECT_EQ(hooks[0]->GetControl(), control);
  EXPECT_EQ(control->Perform(WM_USER), 200);
  EXPECT_EQ(log(), (std::vector<std::string>{"second", "first", "control"}));
  controller->Remove(hooks[1]);
  log().clear();
  control->Perform(WM_USER);
  EXPECT_EQ(log(), (std::vector<std::string>{"first", "control"}));
  controller->Remove(hooks[0]);
  EXPECT_EQ(controller->GetChainCount(), 0);
  // Once the last hook has left, the control has its own method back, just as a window gets back
  // its procedure.
  EXPECT_TRUE(control->GetWindowProc() == own);
  control->Free();
}

TEST_F(ControlsServices, ExceptionsInHiddenWindowsAndHooksGoToTheApplication) {
  std::vector<String> reported;
  // The handler writes to a local vector by reference, so it has to be taken off the application
  // before the test returns.
  Application->SetOnException(
      TExceptionEvent([&](TObject*, Exception* E) { reported.push_back(E->Message()); }));
  TkxWindowProcLinkedObject* hook =
      WindowProcControllerInstance()->Add(Window, TWndMethod([](TMessage& AMessage) {
                                            if (AMessage.Msg == WM_USER + 20)
                                              throw EConvertError(u"from a window hook");
                                          }));
  // SendMessageW returns normally although the hook throws: the exception is handed to the
  // application's handler and does not reach the caller. The message window below behaves the same
  // way.
  SendMessageW(Window, WM_USER + 20, 0, 0);
  WindowProcControllerInstance()->Remove(hook);

  class TFailingWindow : public TkxMessageWindow {
  protected:
    void WndProc(TMessage& AMessage) override {
      if (AMessage.Msg == WM_USER) throw EConvertError(u"from a message window");
      TkxMessageWindow::WndProc(AMessage);
    }
  };
  auto* failing = NewObject<TFailingWindow>();
  SendMessageW(failing->GetHandle(), WM_USER, 0, 0);
  failing->Free();
  Application->SetOnException(nullptr);
  EXPECT_EQ(reported, (std::vector<String>{u"from a window hook", u"from a message window"}));
}

TEST_F(ControlsServices, KillMessagesRemovesExactlyWhatItIsAsked) {
  HWND other = NewWindow();
  // The queue starts as +1, +1, +2, +3. Killing a single +1 leaves +1, +2, +3, killing the
  // remaining +1 leaves +2, +3, and the range +2 to +3 empties it, so the last call on this window
  // finds nothing and returns false.
  for (UINT msg : {WM_USER + 1, WM_USER + 1, WM_USER + 2, WM_USER + 3}) PostMessageW(Window, msg, 0, 0);
  PostMessageW(other, WM_USER + 1, 0, 0);
  TqxMessagesController* messages = MessagesControllerInstance();
  EXPECT_TRUE(messages->IsMessageInQueue(Window, WM_USER + 2));
  EXPECT_FALSE(messages->IsMessageInQueue(Window, WM_USER + 4));

  EXPECT_TRUE(messages->KillMessages(Window, WM_USER + 1, 0, false)); // one only
  EXPECT_TRUE(messages->IsMessageInQueue(Window, WM_USER + 1));
  EXPECT_TRUE(messages->KillMessages(Window, WM_USER + 1)); // a maximum of 0: that message only
  EXPECT_FALSE(messages->IsMessageInQueue(Window, WM_USER + 1));
  EXPECT_TRUE(messages->IsMessageInQueue(Window, WM_USER + 2));
  EXPECT_TRUE(messages->KillMessages(Window, WM_USER + 2, WM_USER + 3));
  EXPECT_FALSE(messages->KillMessages(Window, WM_USER + 1, WM_USER + 3));
  EXPECT_TRUE(messages->IsMessageInQueue(other, WM_USER + 1)); // another window's stay

  // A WM_QUIT found on the way is put back and ends the search without counting.
  PostQuitMessage(7);
  EXPECT_FALSE(messages->KillMessages(nullptr, WM_QUIT));
  MSG msg;
  // The quit message is still in the queue with its exit code 7. Reading it here also removes it.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  DestroyWindow(other);
}

TEST_F(ControlsServices, LockedAndBlockedMessages) {
  TqxMessagesController* messages = MessagesControllerInstance();
  // Locks are counted per message: +5 stands at 2 and +6 at 1. Unlocking +5 and +9 brings +5 down
  // to 1 and passes over +9, which was never locked. +6 stays locked for the block further down.
  messages->LockMessages({WM_USER + 5, WM_USER + 6, WM_USER + 5});
  messages->UnlockMessages({WM_USER + 5, WM_USER + 9});
  EXPECT_TRUE(messages->IsMessageLocked(WM_USER + 5)); // locked twice, unlocked once
  messages->UnlockMessages({WM_USER + 5});
  EXPECT_FALSE(messages->IsMessageLocked(WM_USER + 5));

  UINT message = WM_USER + 7;
  messages->BlockLockedMessage(Window, message); // not locked: nothing
  EXPECT_EQ(message, WM_USER + 7u);
  EXPECT_FALSE(messages->IsBlockPending());

  message = WM_USER + 6;
  messages->BlockLockedMessage(Window, message);
  // The caller's variable is set to 0 when the message is locked, and a block is left waiting for
  // the window's next message.
  EXPECT_EQ(message, 0u);
  EXPECT_TRUE(messages->IsBlockPending());
  // Only one block can wait at a time. The refused request leaves the first in place, as the send
  // below shows.
  try {
    messages->BlockMessage(Window);
    ADD_FAILURE() << "a second block was accepted";
  } catch (const EqxException& e) {
    EXPECT_EQ(e.Message(), u"qxLockMessage fails");
  }
  // The next message is swallowed with 1; then the window's procedure answers again.
  EXPECT_EQ(SendMessageW(Window, WM_USER, 0, 0), 1);
  EXPECT_TRUE(log().empty());
  EXPECT_FALSE(messages->IsBlockPending());
  EXPECT_EQ(SendMessageW(Window, WM_USER, 0, 0), 100);
}

// Records the parameters it is told of, in order. The test keeps it on the stack, so it must be
// removed from the list before it goes out of scope.
class TSystemListener : public TObject, public IqxSystemInfoListener {
  KX_CLASS(TSystemListener, TObject)
  void SystemInfoChanged(int AParameter) override { Parameters.push_back(AParameter); }
  std::vector<int> Parameters;
};
KX_CLASS_INFO(TSystemListener) {}

TEST_F(ControlsServices, SystemParametersAreCachedAndRefreshedOnChange) {
  TqxSystemInfo* info = SystemInfoInstance();
  // This first read also fills the cache, which the check after the setting changes relies on.
  EXPECT_TRUE(info->GetIsDropShadow());
  EXPECT_EQ(info->GetNonClientMetrics().cbSize, sizeof(NONCLIENTMETRICSW));
  EXPECT_GT(info->GetNonClientMetrics().iScrollWidth, 0);
  EXPECT_FALSE(info->GetIsRemoteSession());
  ANIMATIONINFO animation{};
  EXPECT_TRUE(info->GetParameter(SPI_GETANIMATION, &animation));
  // The structure was passed in zeroed, so its size was filled in by GetParameter, not by the
  // caller.
  EXPECT_EQ(animation.cbSize, sizeof(ANIMATIONINFO));

  TSystemListener listener;
  info->AddListener(&listener);
  // With no flags in the last argument the system changes the setting without announcing it, so
  // the cached value stays until the broadcast below.
  SystemParametersInfoW(SPI_SETDROPSHADOW, 0, nullptr, 0);
  EXPECT_TRUE(info->GetIsDropShadow()); // cached until told
  kx::win::BroadcastSettingChange(SPI_SETDROPSHADOW);
  EXPECT_FALSE(info->GetIsDropShadow());
  kx::win::BroadcastSettingChange(0, u"intl"); // no parameter: nobody is told
  kx::win::BroadcastSettingChange(SPI_SETWORKAREA);
  EXPECT_EQ(listener.Parameters, (std::vector<int>{SPI_SETDROPSHADOW, SPI_SETWORKAREA}));
  info->RemoveListener(&listener);
  kx::win::BroadcastSettingChange(SPI_SETWORKAREA);
  EXPECT_EQ(listener.Parameters.size(), 2u);
}

TEST_F(ControlsServices, AccessorsAnswerNilOnceFinalizationHasBegun) {
  EXPECT_NE(kxSystemController(), nullptr);
  HWND message_window = MessageWindowInstance()->GetHandle();
  EXPECT_TRUE(IsWindow(message_window));
  EXPECT_EQ(MessageWindowInstance()->GetHandle(), message_window); // made once
  // Each service is asked for while the units run, so the null answers at the end cannot come from
  // services that were never used.
  SystemInfoInstance();
  MessagesControllerInstance();
  WindowProcControllerInstance();
  EXPECT_EQ(SendMessageW(kxSystemController()->GetHandle(), kxSynchronizeThreadsMessage, 0, 0), 0);

  EXPECT_EQ(Screen->GetCursors(crkxSystemHand), LoadCursorW(nullptr, IDC_HAND));
  // Relies on the cursor numbers running without gaps from crkxDragCopy up to crkxHandDrag. A
  // cursor that was not loaded would show up here as the default one.
  for (int number = crkxDragCopy; number <= crkxHandDrag; ++number) {
    HCURSOR cursor = Screen->GetCursors(number);
    EXPECT_NE(cursor, Screen->GetCursors(crDefault)) << number;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info)) << number;
    EXPECT_FALSE(info.fIcon);
    if (number == crkxHand) {
      EXPECT_EQ(info.xHotspot, 12u);
      EXPECT_EQ(info.yHotspot, 3u);
    }
    // GetIconInfo makes new bitmaps that the caller must delete. The color bitmap is null for a
    // black and white cursor.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  EXPECT_NE(kxMsgHasOwnSkinEngine, 0);
  EXPECT_NE(kxMsgHasOwnSkinEngine, kxMsgRefreshCustomSkin);
  // Registering the same string again gives the same number, so this shows which name the message
  // was registered under.
  EXPECT_EQ(kxMsgRefreshCustomSkin, RegisterWindowMessageW(u"{5543855C-C780-45B0-817D-5F92B03A532E}"));

  // Mouse tracking still running is reported, after everything else has been freed.
  int tracking_timer = 0;
  MouseTrackingTimerList()->Add(&tracking_timer);
  delete Units;
  // Cleared at once, so that TearDown does not delete the scope a second time if the test stops
  // early.
  Units = nullptr;
  // Counts the units still started below the controls units. Passing it to qxStopUnits stops what
  // was started above that mark and leaves the foundation running.
  std::size_t keep = qxStartedUnitCount();
  qxStartUnits(kxControlsUnits());
  MouseTrackingTimerList()->Add(&tracking_timer);
  HWND second_window = MessageWindowInstance()->GetHandle();
  try {
    // The units are stopped directly this time, not through a scope, so the exception comes out
    // where the test can catch it.
    qxStopUnits(keep);
    ADD_FAILURE() << "mouse tracking left running went unreported";
  } catch (const EqxException& e) {
    EXPECT_EQ(e.Message(), u"MouseTrackingTimerList.Count <> 0");
  }
  EXPECT_FALSE(IsWindow(message_window));
  EXPECT_FALSE(IsWindow(second_window));
  EXPECT_EQ(kxSystemController(), nullptr);
  EXPECT_EQ(MessageWindowInstance(), nullptr);
  EXPECT_EQ(SystemInfoInstance(), nullptr);
  EXPECT_EQ(MessagesControllerInstance(), nullptr);
  EXPECT_EQ(WindowProcControllerInstance(), nullptr);
  EXPECT_EQ(MouseTrackingTimerList(), nullptr);
  // Starting again shows that the null answers last only until the units are next started, and
  // gives TearDown a scope to delete.
  Units = new TqxUnitsScope(kxControlsUnits());
  EXPECT_NE(MessageWindowInstance(), nullptr);
}

// An unlock without a lock leaves the count at 0. Were it to fall to -1, the lock that follows
// would only bring it back to 0 and the controller would not count as locked.
TEST(DesignController, LocksNeverGoBelowZero) {
  TkxDesignController controller;
  controller.UnLockDesignerModified();
  EXPECT_FALSE(controller.IsDesignerModifiedLocked());
  controller.LockDesignerModified();
  EXPECT_TRUE(controller.IsDesignerModifiedLocked());
  controller.UnLockDesignerModified();
  controller.UnLockDesignerModified();
  controller.LockDesignerModified();
  controller.UnLockDesignerModified();
  EXPECT_FALSE(controller.IsDesignerModifiedLocked());
  TComponent form(nullptr);
  // A component without a designer is accepted, and the modifying flag does not stay set
  // afterwards.
  controller.DesignerModified(&form);
  EXPECT_FALSE(controller.GetState().Contains(dsDesignerModifying));
}

// The designer of a designed root hears of its changes once per notice; a root at run time, a
// component still loading or a locked controller tell nobody, and a designer that reports back
// while it is told is not told again.
TEST(DesignController, TellsTheDesignerOfASettledDesignedRoot) {
  // Counts its notices. Once Controller is set it reports a change from inside the notice, which
  // would recurse without end if the controller did not hold back.
  struct Designer : IDesignerNotify {
    void Modified() override {
      ++Count;
      if (Controller != nullptr) Controller->DesignerModified(Root);
    }
    int Count = 0;
    TkxDesignController* Controller = nullptr;
    TComponent* Root = nullptr;
  } designer;
  struct Root : TComponent {
    using TComponent::TComponent;
    IDesignerNotify* GetDesigner() override { return Designer; }
    IDesignerNotify* Designer = nullptr;
  } root(nullptr);
  root.Designer = &designer;
  auto* child = NewObject<TComponent>(&root);
  TkxDesignController controller;
  controller.DesignerModified(&root);
  EXPECT_EQ(designer.Count, 0) << "at run time";
  root.SetDesigning(true);
  controller.DesignerModified(&root);
  // The child has no designer of its own; its notice reaches the one of the root that owns it.
  // With the direct call before it, that makes 2.
  kxSetDesignerModified(child);
  EXPECT_EQ(designer.Count, 2);
  child->IncludeState(csLoading);
  kxSetDesignerModified(child);
  child->ExcludeState(csLoading);
  controller.LockDesignerModified();
  controller.DesignerModified(&root);
  controller.UnLockDesignerModified();
  EXPECT_EQ(designer.Count, 2);
  designer.Controller = &controller;
  designer.Root = &root;
  controller.DesignerModified(&root);
  // One more than before, not two: the report made from inside the notice was dropped. The flag
  // checked next is clear again, so later changes can still be told.
  EXPECT_EQ(designer.Count, 3);
  EXPECT_FALSE(controller.GetState().Contains(dsDesignerModifying));
}

} // namespace
