/*
 * Checks that library procedures of one kind share a single window hook, installed with the first
 * procedure and removed with the last. The test procedures append their names to one shared log,
 * and the tests compare that log with the expected order after sending a message or creating a
 * window. Another hook, installed before the library's, shows whether the chain is carried on. The
 * fixture starts the hooks unit for each test and must clear the registered procedures before
 * stopping it, because a leftover one is an assertion failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/qxHooks.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/Exceptions.h"

namespace {

// The shared log of who ran, in order. SetUp empties it, and tests clear it again before each
// further step they want to compare by itself.
std::vector<std::string>& calls() {
  static std::vector<std::string> list;
  return list;
}

// What the procedures answer, set per test.
LRESULT result_a = 0, result_b = 0;

// Logs and answers only for HC_ACTION. With result_a at zero it leaves AResult alone, so an answer
// from a procedure that ran earlier in the same dispatch survives.
void proc_a(int ACode, WPARAM, LPARAM, LRESULT& AResult) {
  if (ACode != HC_ACTION) return;
  calls().push_back("A");
  if (result_a) AResult = result_a;
}
void proc_b(int ACode, WPARAM, LPARAM, LRESULT& AResult) {
  if (ACode != HC_ACTION) return;
  calls().push_back("B");
  if (result_b) AResult = result_b;
}
// Logs before throwing, so the log proves that it ran even though it never returns normally.
void throwing_proc(int, WPARAM, LPARAM, LRESULT&) {
  calls().push_back("throw");
  throw EConvertError(u"from a hook");
}
void self_removing_proc(int, WPARAM, LPARAM, LRESULT&) {
  calls().push_back("self");
  qxRemoveHookProc(&self_removing_proc);
}

// The hook installed before the library's: the "next hook" of every chain here.
HHOOK outer_hook = nullptr;
LRESULT outer_result = 0;
// Passes the call on to the rest of the chain, then lets a non-zero outer_result replace the
// answer. HCBT_CREATEWND is logged besides HC_ACTION so that the CBT test sees it too; other CBT
// codes pass without a log entry.
LRESULT outer_proc(int ACode, WPARAM AWParam, LPARAM ALParam) {
  if (ACode == HC_ACTION || ACode == HCBT_CREATEWND) calls().push_back("next");
  LRESULT chained = CallNextHookEx(outer_hook, ACode, AWParam, ALParam);
  return outer_result ? outer_result : chained;
}

class HooksTest : public ::testing::Test {
protected:
  void SetUp() override {
    calls().clear();
    result_a = result_b = outer_result = 0;
    Units = new TqxUnitsScope({&qxHooksUnit});
  }
  void TearDown() override {
    // Removing a procedure that is not registered does nothing, so the whole list can go through
    // here whatever the test added. It has to come before the unit stops, which would otherwise
    // find procedures still registered.
    for (TqxHookProc proc : {&proc_a, &proc_b, &throwing_proc, &self_removing_proc}) qxRemoveHookProc(proc);
    delete Units;
    if (outer_hook) UnhookWindowsHookEx(outer_hook);
    outer_hook = nullptr;
    // Puts back the real installer for the tests that follow, also when a test that replaced it
    // ended early.
    detail::qx_set_windows_hook = &SetWindowsHookExW;
  }
  static void InstallOuter(int AIdHook) {
    outer_hook = SetWindowsHookExW(AIdHook, &outer_proc, nullptr, GetCurrentThreadId());
  }
  static HWND NewWindow() {
    // The static makes the registration happen once per process; registering the same class name a
    // second time would fail.
    static bool registered = [] {
      WNDCLASSW cls{};
      cls.lpfnWndProc = &DefWindowProcW;
      cls.lpszClassName = u"HooksTestWindow";
      return RegisterClassW(&cls) != 0;
    }();
    EXPECT_TRUE(registered);
    // Returns null when a CBT hook forbids the creation, which one test relies on, so the handle
    // is not checked here.
    return CreateWindowExW(0, u"HooksTestWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
  }
  static HHOOK Handle(TqxHookType AType) { return qxHookController()->GetHook(AType)->GetHandle(); }

  // A plain pointer, so that a test can stop the unit in the middle and start it again.
  TqxUnitsScope* Units = nullptr;
};

TEST_F(HooksTest, AHookIsInstalledWithItsFirstProcedureAndRemovedWithItsLast) {
  EXPECT_EQ(Handle(htWndProc), nullptr);
  qxAddHookProc(htWndProc, &proc_a);
  HHOOK installed = Handle(htWndProc);
  EXPECT_NE(installed, nullptr);
  qxAddHookProc(htWndProc, &proc_b);
  EXPECT_EQ(Handle(htWndProc), installed); // one hook for both
  qxRemoveHookProc(&proc_a);
  EXPECT_EQ(Handle(htWndProc), installed);
  qxRemoveHookProc(&proc_b);
  EXPECT_EQ(Handle(htWndProc), nullptr);
  // Unhooking a handle that is no longer installed fails, so FALSE here shows that the hook itself
  // went and not just the controller's record of it.
  EXPECT_FALSE(UnhookWindowsHookEx(installed)); // really gone from the window system
  qxRemoveHookProc(&proc_a);                    // never registered now: nothing happens
  for (int i = htKeyboard; i <= htCBT; ++i) EXPECT_EQ(Handle(static_cast<TqxHookType>(i)), nullptr);
}

TEST_F(HooksTest, ProceduresRunLatestFirstAndTheNextHookAlways) {
  HWND window = NewWindow();
  // Windows calls the newest hook of a chain first. Installed before the library's, this one
  // therefore runs after it and logs "next" last.
  InstallOuter(WH_CALLWNDPROC);
  qxAddHookProc(htWndProc, &proc_a);
  qxAddHookProc(htWndProc, &proc_b);
  SendMessageW(window, WM_USER, 0, 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"B", "A", "next"}));

  // An exception goes to the application's handler: the others and the next hook still run.
  calls().clear();
  std::vector<String> reported;
  Application->SetOnException(
      TExceptionEvent([&](TObject*, Exception* E) { reported.push_back(E->Message()); }));
  // Added last and so run first: B and A after it in the log show that the dispatch goes on past
  // the exception.
  qxAddHookProc(htWndProc, &throwing_proc);
  EXPECT_NO_THROW(SendMessageW(window, WM_USER, 0, 0));
  // The handler refers to the local list of messages, so it must be detached before the test
  // returns.
  Application->SetOnException(nullptr);
  EXPECT_EQ(calls(), (std::vector<std::string>{"throw", "B", "A", "next"}));
  EXPECT_EQ(reported, std::vector<String>{u"from a hook"});
  qxRemoveHookProc(&throwing_proc); // else destroying the window would throw to a real message box
  DestroyWindow(window);
}

TEST_F(HooksTest, TheLastNonZeroResultWinsElseTheNextHooksValue) {
  InstallOuter(WH_CBT);
  // A non-zero CBT answer to HCBT_CREATEWND forbids creating the window.
  struct Case {
    LRESULT A, B, Outer;
    bool Created;
    std::vector<std::string> Calls;
  };
  const Case cases[] = {
      {0, 0, 0, true, {"B", "A", "next"}},
      {1, 0, 0, false, {"B", "A", "next"}}, // the next hook answers 0, the procedure's 1 wins
      {0, 0, 1, false, {"B", "A", "next"}}, // the procedures left 0: the next hook's value
  };
  // Window creation arrives as HCBT_CREATEWND and not as HC_ACTION, so proc_a and proc_b would
  // stay silent here and the test needs a pair of its own.
  auto cbt = [](int ACode, WPARAM, LPARAM, LRESULT& AResult) {
    if (ACode != HCBT_CREATEWND) return;
    calls().push_back("A");
    if (result_a) AResult = result_a;
  };
  // A procedure is removed by its address, so one stored pointer serves both the adding and the
  // removing.
  static TqxHookProc cbt_a = cbt;
  auto cbt_b_fn = [](int ACode, WPARAM, LPARAM, LRESULT& AResult) {
    if (ACode != HCBT_CREATEWND) return;
    calls().push_back("B");
    if (result_b) AResult = result_b;
  };
  static TqxHookProc cbt_b = cbt_b_fn;
  qxAddHookProc(htCBT, cbt_a);
  qxAddHookProc(htCBT, cbt_b);
  for (const Case& c : cases) {
    calls().clear();
    result_a = c.A;
    result_b = c.B;
    outer_result = c.Outer;
    HWND window = NewWindow();
    EXPECT_EQ(window != nullptr, c.Created) << c.A << c.B << c.Outer;
    EXPECT_EQ(calls(), c.Calls);
    if (window) DestroyWindow(window);
  }
  // Both write: the one that runs last (registered first) decides.
  result_a = 0;
  result_b = 5;
  outer_result = 0;
  // B runs first and writes 5; A has a zero result and leaves it. With result_a at 7 below, A
  // overwrites the 5.
  EXPECT_EQ(qxHookController()->GetHook(htCBT)->Dispatch(HCBT_CREATEWND, 0, 0), 5);
  result_a = 7;
  EXPECT_EQ(qxHookController()->GetHook(htCBT)->Dispatch(HCBT_CREATEWND, 0, 0), 7);
  // TearDown does not know these two procedures, so they must be removed here or the unit would
  // stop with them still registered.
  qxRemoveHookProc(cbt_a);
  qxRemoveHookProc(cbt_b);
}

TEST_F(HooksTest, OneRemovalTakesAProcedureFromEveryKind) {
  qxAddHookProc(htMouse, &proc_a);
  qxAddHookProc(htCBT, &proc_a);
  qxAddHookProc(htCBT, &proc_b);
  EXPECT_NE(Handle(htMouse), nullptr);
  qxRemoveHookProc(&proc_a);
  EXPECT_EQ(Handle(htMouse), nullptr);
  EXPECT_NE(Handle(htCBT), nullptr); // proc_b still needs it
  EXPECT_FALSE(qxHookController()->GetHook(htCBT)->HasProc(&proc_a));
}

// The self-removing procedure sits between the two others, so the log shows that its removal
// during the run makes the dispatch neither skip A nor repeat B.
TEST_F(HooksTest, AProcedureMayRemoveItselfWhileItRuns) {
  HWND window = NewWindow();
  qxAddHookProc(htWndProc, &proc_a);
  qxAddHookProc(htWndProc, &self_removing_proc);
  qxAddHookProc(htWndProc, &proc_b);
  SendMessageW(window, WM_USER, 0, 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"B", "self", "A"}));
  calls().clear();
  SendMessageW(window, WM_USER, 0, 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"B", "A"}));
  // The only procedure removing itself takes the hook away during its own call.
  qxRemoveHookProc(&proc_a);
  qxRemoveHookProc(&proc_b);
  qxAddHookProc(htWndProc, &self_removing_proc);
  SendMessageW(window, WM_USER, 0, 0);
  EXPECT_EQ(Handle(htWndProc), nullptr);
  DestroyWindow(window);
}

TEST_F(HooksTest, BrokenRulesFailAnAssertion) {
  qxAddHookProc(htKeyboard, &proc_a);
  try {
    qxAddHookProc(htKeyboard, &proc_a);
    ADD_FAILURE() << "a second registration of one procedure was accepted";
  } catch (const EAssertionFailed& e) {
    // A search anchored at position 0 tests the beginning only and leaves the line number in the
    // message free to change.
    EXPECT_EQ(e.Message().rfind(u"Assertion failure (qxHooks, line ", 0), 0u);
  }
  EXPECT_EQ(qxHookController()->GetHook(htKeyboard)->GetProcCount(), 1);

  // Shutting down with a procedure registered unhooks it all the same, then reports it.
  HHOOK installed = Handle(htKeyboard);
  delete Units;
  Units = nullptr;
  EXPECT_EQ(qxHookController(), nullptr);
  EXPECT_FALSE(UnhookWindowsHookEx(installed));
  // The count taken before starting is what qxStopUnits goes back to, so just the unit started
  // here is stopped.
  std::size_t keep = qxStartedUnitCount();
  qxStartUnits({&qxHooksUnit});
  qxAddHookProc(htKeyboard, &proc_a);
  EXPECT_THROW(qxStopUnits(keep), EAssertionFailed);
  // Gives TearDown a running unit again, as SetUp left it.
  Units = new TqxUnitsScope({&qxHooksUnit});
}

TEST_F(HooksTest, AHookThatFailedToInstallIsRemovedQuietly) {
  // Makes every installation fail, as if the window system had refused it. The procedures are
  // still recorded, which is why the count below is 2 with a null handle.
  detail::qx_set_windows_hook = [](int, HOOKPROC, HINSTANCE, DWORD) -> HHOOK { return nullptr; };
  qxAddHookProc(htMouse, &proc_a);
  qxAddHookProc(htMouse, &proc_b);
  EXPECT_EQ(Handle(htMouse), nullptr);
  EXPECT_EQ(qxHookController()->GetHook(htMouse)->GetProcCount(), 2);
  qxRemoveHookProc(&proc_a);
  EXPECT_NO_THROW(qxRemoveHookProc(&proc_b));
  EXPECT_EQ(qxHookController()->GetHook(htMouse)->GetProcCount(), 0);
  // Installing works again once the window system does.
  detail::qx_set_windows_hook = &SetWindowsHookExW;
  // The list was empty again, so this counts as a first procedure and a new installation is tried.
  qxAddHookProc(htMouse, &proc_a);
  EXPECT_NE(Handle(htMouse), nullptr);
}

} // namespace
