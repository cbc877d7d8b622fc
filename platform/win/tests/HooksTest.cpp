/*
 * Tests of hooks on the current thread: small hook procedures note what they are called with and,
 * where a test asks for it, rewrite or refuse the event, while the tests drive them with injected
 * input, sent and posted messages and window calls. The procedures are plain functions without a
 * context argument, so they share their findings and their answers with the tests through globals.
 * A test installs its hooks, acts, pumps the queue so that injected input is read and the hooks
 * run, then compares the recorded globals. Globals that steer a hook's answer go back to their
 * neutral value and the hooks are removed before the test ends.
 */
#include <string>

#include "platform/win/tests/WinTestSupport.h"

using HooksTest = WinTest;

namespace {

std::vector<std::string> g_calls;
HHOOK g_first = nullptr;
// Zero means second_hook passes on whatever the rest of the chain answered; any other value
// replaces that answer.
LRESULT g_answer = 0;

LRESULT first_hook(int ACode, WPARAM AWParam, LPARAM ALParam) {
  g_calls.push_back("first");
  return CallNextHookEx(g_first, ACode, AWParam, ALParam);
}

// Calls the rest of the chain before looking at g_answer, so first_hook still runs when the key is
// discarded; only the result is overridden.
LRESULT second_hook(int ACode, WPARAM AWParam, LPARAM ALParam) {
  g_calls.push_back("second");
  LRESULT next = CallNextHookEx(nullptr, ACode, AWParam, ALParam);
  return g_answer ? g_answer : next;
}

// These hold copies of the structures, because the pointer a hook gets in ALParam is good only
// while the hook runs, and the checks come later.
std::vector<CWPSTRUCT> g_sent;
std::vector<CWPRETSTRUCT> g_returned;
std::vector<WPARAM> g_same_thread;

LRESULT call_wnd_proc(int ACode, WPARAM AWParam, LPARAM ALParam) {
  g_sent.push_back(*reinterpret_cast<CWPSTRUCT*>(ALParam));
  // For WH_CALLWNDPROC, AWParam is non-zero when the current thread sent the message.
  g_same_thread.push_back(AWParam);
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

LRESULT call_wnd_proc_ret(int ACode, WPARAM AWParam, LPARAM ALParam) {
  g_returned.push_back(*reinterpret_cast<CWPRETSTRUCT*>(ALParam));
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

} // namespace

TEST_F(HooksTest, LatestHookRunsFirstAndCanAnswerForTheChain) {
  g_calls.clear();
  g_first = SetWindowsHookExW(WH_KEYBOARD, first_hook, nullptr, GetCurrentThreadId());
  // Installed after first_hook and therefore ahead of it in the chain, which is why "second" is
  // recorded before "first".
  HHOOK second = SetWindowsHookExW(WH_KEYBOARD, second_hook, nullptr, GetCurrentThreadId());
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  Pump();
  kx::win::InjectKey('A', true);
  Pump();
  // One key press makes one pass through the chain, so there is one entry for each hook.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"second", "first"}));
  // A non-zero answer discards the key before the window sees it.
  g_answer = 1;
  Log().clear();
  kx::win::InjectKey('A', false);
  Pump();
  EXPECT_EQ(Messages(hwnd, {WM_KEYUP}), std::vector<UINT>{});
  // The answer is a global, so left at 1 it would make second_hook go on discarding keys.
  g_answer = 0;
  UnhookWindowsHookEx(second);
  UnhookWindowsHookEx(g_first);
  // The handle died with the first unhook, so a second attempt must fail and set the error code
  // instead of removing something else.
  EXPECT_FALSE(UnhookWindowsHookEx(second));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
}

TEST_F(HooksTest, CallWndProcHooksSeeSentMessagesOnly) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  // Cleared after Create, since creating a window sends messages of its own; the hooks are
  // likewise installed only afterwards, so that the single message sent below is the single entry.
  g_sent.clear();
  g_returned.clear();
  g_same_thread.clear();
  HHOOK before = SetWindowsHookExW(WH_CALLWNDPROC, call_wnd_proc, nullptr, GetCurrentThreadId());
  HHOOK after = SetWindowsHookExW(WH_CALLWNDPROCRET, call_wnd_proc_ret, nullptr, GetCurrentThreadId());
  // The result is written for any message, but true is returned for WM_USER + 1 alone, so 99
  // becomes the answer of just that message.
  Handler() = [](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
    AResult = 99;
    return AMsg == WM_USER + 1;
  };
  SendMessageW(hwnd, WM_USER + 1, 11, 22);
  // A posted message goes from the queue to the window procedure without being sent, so it must
  // add nothing to g_sent or g_returned, although Pump() delivers it while both hooks are in
  // place.
  PostMessageW(hwnd, WM_USER + 2, 0, 0);
  Pump();
  UnhookWindowsHookEx(before);
  UnhookWindowsHookEx(after);
  // Fatal, because the checks after it index the vector and would read past the end of an empty
  // one.
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].hwnd, hwnd);
  EXPECT_EQ(g_sent[0].message, WM_USER + 1u);
  EXPECT_EQ(g_sent[0].wParam, 11u);
  EXPECT_EQ(g_sent[0].lParam, 22);
  EXPECT_EQ(g_same_thread[0], 1u);
  ASSERT_EQ(g_returned.size(), 1u);
  // The hook that runs after the window procedure sees its result, here the 99 set by the handler.
  EXPECT_EQ(g_returned[0].lResult, 99);
}

namespace {
std::vector<std::pair<UINT, WPARAM>> g_retrieved;
// AWParam tells whether the message is being removed from the queue or only looked at. Changes
// made through the pointer are what the caller of PeekMessageW gets, so turning WM_SYSKEYDOWN into
// WM_NULL hides the key from translation and from the window. The message is recorded before it is
// rewritten.
LRESULT get_message(int ACode, WPARAM AWParam, LPARAM ALParam) {
  auto* msg = reinterpret_cast<MSG*>(ALParam);
  g_retrieved.emplace_back(msg->message, AWParam);
  if (msg->message == WM_SYSKEYDOWN) msg->message = WM_NULL;
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}
} // namespace

TEST_F(HooksTest, GetMessageHookSeesAndMayRewriteRetrievedMessages) {
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  Pump();
  g_retrieved.clear();
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, get_message, nullptr, GetCurrentThreadId());
  PostMessageW(hwnd, WM_USER, 0, 0);
  MSG msg;
  // Looking without removing leaves the message queued, so the hook sees the same WM_USER twice,
  // first with PM_NOREMOVE and then with PM_REMOVE.
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
  // Alt and then Space with Alt held are both system keys, so two WM_SYSKEYDOWN messages are
  // rewritten and the window logs two WM_NULL.
  kx::win::InjectKey(VK_MENU, true);
  kx::win::InjectKey(VK_SPACE, true);
  Log().clear();
  Pump();
  // Removed before the releases are injected, so the hook has no part in them.
  UnhookWindowsHookEx(hook);
  kx::win::InjectKey(VK_SPACE, false);
  kx::win::InjectKey(VK_MENU, false);
  EXPECT_EQ(g_retrieved[0], (std::pair<UINT, WPARAM>{WM_USER, PM_NOREMOVE}));
  EXPECT_EQ(g_retrieved[1], (std::pair<UINT, WPARAM>{WM_USER, PM_REMOVE}));
  EXPECT_EQ(Messages(hwnd, {WM_SYSKEYDOWN, WM_SYSCHAR}), std::vector<UINT>{}); // turned into WM_NULL
  EXPECT_EQ(Messages(hwnd, {WM_NULL}).size(), 2u);
}

namespace {
std::vector<MOUSEHOOKSTRUCT> g_mouse;
std::vector<WPARAM> g_mouse_messages;
// Records the structure and the message number side by side, so the same index in both vectors
// belongs to the same event. Codes other than HC_ACTION are passed on unrecorded.
LRESULT mouse_hook(int ACode, WPARAM AWParam, LPARAM ALParam) {
  if (ACode == HC_ACTION) {
    g_mouse.push_back(*reinterpret_cast<MOUSEHOOKSTRUCT*>(ALParam));
    g_mouse_messages.push_back(AWParam);
  }
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}
} // namespace

TEST_F(HooksTest, MouseHookSeesTheTargetAndItsHitTestCode) {
  HWND owner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
  // Owned by the first window and placed well away from it, so the clicks land on the owner while
  // the pop-up is there to be activated.
  HWND popup = Create(WS_POPUP | WS_VISIBLE, 400, 400, 50, 50, owner);
  Pump();
  g_mouse.clear();
  g_mouse_messages.clear();
  HHOOK hook = SetWindowsHookExW(WH_MOUSE, mouse_hook, nullptr, GetCurrentThreadId());
  kx::win::InjectClick(POINT{150, 150}); // client area
  kx::win::InjectClick(POINT{150, 110}); // caption
  Pump();
  EnableWindow(owner, FALSE); // as a modal pop-up does
  kx::win::InjectClick(POINT{150, 150});
  Pump();
  UnhookWindowsHookEx(hook);
  // Over a disabled window the hit code is HTERROR, so the messages are the non-client ones.
  std::vector<WPARAM> expected{WM_MOUSEMOVE,   WM_LBUTTONDOWN,   WM_LBUTTONUP,
                               WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP,
                               WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP};
  // A click gives three entries, a move, a press and a release, so the presses of the three clicks
  // are at 1, 4 and 7, the indexes checked below.
  EXPECT_EQ(g_mouse_messages, expected);
  EXPECT_EQ(g_mouse[1].hwnd, owner);
  EXPECT_EQ(g_mouse[1].wHitTestCode, static_cast<UINT>(HTCLIENT));
  // The hook gets the point in screen coordinates, just as it was injected.
  EXPECT_EQ(g_mouse[1].pt, (POINT{150, 150}));
  EXPECT_EQ(g_mouse[4].wHitTestCode, static_cast<UINT>(HTCAPTION));
  EXPECT_EQ(g_mouse[7].wHitTestCode, static_cast<UINT>(HTERROR)); // over the disabled owner
  EXPECT_EQ(GetActiveWindow(), popup); // the click on the disabled owner brought the pop-up forward
}

namespace {
// Set while run_inner_loop is reading messages. That loop calls the same hook again for the events
// it retrieves, and without the flag the hook would start a loop inside a loop.
bool g_nested = false;
LRESULT g_loop_answer = 0;
// Hooks that run a loop of their own on a press, as a closing pop-up's handler may, and answer
// g_loop_answer for every event.
void run_inner_loop() {
  g_nested = true;
  // Drains the queue from within the hook, so the release injected together with the press is read
  // here, before the hook has answered for the press. The messages are dispatched without being
  // translated, so no characters arise from them.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  g_nested = false;
}
// Starts the loop on a press, not on a release or a move, and lets the rest of the chain run
// before its own answer is applied.
LRESULT looping_mouse_hook(int ACode, WPARAM AWParam, LPARAM ALParam) {
  if (ACode == HC_ACTION && AWParam == WM_LBUTTONDOWN && !g_nested) run_inner_loop();
  LRESULT next = CallNextHookEx(nullptr, ACode, AWParam, ALParam);
  return g_loop_answer ? g_loop_answer : next;
}
LRESULT looping_keyboard_hook(int ACode, WPARAM AWParam, LPARAM ALParam) {
  // Bit 31 of the key data is the transition state: clear for a press, set for a release.
  const bool down = (ALParam & (LPARAM(1) << 31)) == 0;
  if (ACode == HC_ACTION && down && !g_nested) run_inner_loop();
  LRESULT next = CallNextHookEx(nullptr, ACode, AWParam, ALParam);
  return g_loop_answer ? g_loop_answer : next;
}
} // namespace

// The press and the release reach the window once, or not at all when the hook discards them, and
// the button is up afterwards.
TEST_F(HooksTest, AClickTakenByALoopInTheMouseHookIsDeliveredOnce) {
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
  Pump();
  HHOOK hook = SetWindowsHookExW(WH_MOUSE, looping_mouse_hook, nullptr, GetCurrentThreadId());
  // The first round passes the events on and the second discards them, with the same hook in place
  // for both.
  for (LRESULT answer : {0, 1}) {
    SCOPED_TRACE(answer ? "discarded" : "passed on");
    g_loop_answer = answer;
    Log().clear();
    kx::win::AdvanceClock(1000); // no double click
    kx::win::InjectClick(POINT{150, 150});
    Pump();
    EXPECT_EQ(Messages(hwnd, {WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (answer ? std::vector<UINT>{} : std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    // GetKeyState is negative while a button is down. Even in the discarded round, where the
    // window hears nothing, the state must have followed the release.
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
  }
  g_loop_answer = 0;
  UnhookWindowsHookEx(hook);
}

// The same for a key: it is up afterwards, and its next press is no repeat.
TEST_F(HooksTest, AKeyTakenByALoopInTheKeyboardHookIsDeliveredOnce) {
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD, looping_keyboard_hook, nullptr, GetCurrentThreadId());
  for (LRESULT answer : {0, 1}) {
    SCOPED_TRACE(answer ? "discarded" : "passed on");
    g_loop_answer = answer;
    Log().clear();
    // Both events are queued before the pump, so the loop inside the hook finds the release while
    // the press is still being handled.
    kx::win::InjectKey('A', true);
    kx::win::InjectKey('A', false);
    Pump();
    EXPECT_EQ(Messages(hwnd, {WM_KEYDOWN, WM_KEYUP}),
              (answer ? std::vector<UINT>{} : std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    EXPECT_GE(GetKeyState('A'), 0);
  }
  g_loop_answer = 0;
  UnhookWindowsHookEx(hook);
  // Pressed again with the hook gone. Had the discarded round left the key down, bit 30 of the key
  // data, the previous state, would be set and this would look like auto-repeat.
  kx::win::InjectKey('A', true);
  Pump();
  const Logged* press = Last(hwnd, WM_KEYDOWN);
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->LParam & (LPARAM(1) << 30), 0) << "no repeat";
  kx::win::InjectKey('A', false);
  Pump();
}

namespace {
std::vector<std::pair<int, WPARAM>> g_cbt;
// The hook code to forbid; -1 matches none of the codes used here, so nothing is refused.
int g_refuse = -1;
CBTACTIVATESTRUCT g_activate{};
// Notes the code with AWParam, which is the window for most of the codes tested. For HCBT_MINMAX
// the entry just added gets the show command from ALParam instead, so the test can tell what was
// asked for. The activation structure is copied because it does not outlive the call.
LRESULT cbt_hook(int ACode, WPARAM AWParam, LPARAM ALParam) {
  g_cbt.emplace_back(ACode, AWParam);
  if (ACode == HCBT_ACTIVATE) g_activate = *reinterpret_cast<CBTACTIVATESTRUCT*>(ALParam);
  if (ACode == HCBT_MINMAX) g_cbt.back().second = static_cast<WPARAM>(ALParam);
  LRESULT next = CallNextHookEx(nullptr, ACode, AWParam, ALParam);
  // A non-zero answer forbids the operation; the rest of the chain has already been called by
  // then.
  return ACode == g_refuse ? 1 : next;
}
} // namespace

TEST_F(HooksTest, CbtHookSeesAndMayForbidWindowOperations) {
  g_cbt.clear();
  HHOOK hook = SetWindowsHookExW(WH_CBT, cbt_hook, nullptr, GetCurrentThreadId());
  HWND a = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  // Created without WS_VISIBLE, so it gives a creation entry but no activation or focus until
  // SetActiveWindow is called.
  HWND b = Create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  SetActiveWindow(b);
  // This comes from the latest activation, that of the second window, and names the window that
  // was active until then.
  EXPECT_EQ(g_activate.hWndActive, a);
  EXPECT_FALSE(g_activate.fMouse);
  ShowWindow(b, SW_MINIMIZE);
  SendMessageW(a, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  std::vector<std::pair<int, WPARAM>> expected{{HCBT_CREATEWND, reinterpret_cast<WPARAM>(a)},
                                               {HCBT_ACTIVATE, reinterpret_cast<WPARAM>(a)},
                                               {HCBT_SETFOCUS, reinterpret_cast<WPARAM>(a)},
                                               {HCBT_CREATEWND, reinterpret_cast<WPARAM>(b)},
                                               {HCBT_ACTIVATE, reinterpret_cast<WPARAM>(b)},
                                               {HCBT_SETFOCUS, reinterpret_cast<WPARAM>(b)},
                                               {HCBT_MINMAX, SW_MINIMIZE}};
  // Only the start of the record is compared, since minimizing the active window and the system
  // command may add further events. The size is checked first, as the range below would otherwise
  // run past the end.
  ASSERT_GE(g_cbt.size(), expected.size());
  EXPECT_EQ(std::vector(g_cbt.begin(), g_cbt.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
  // SC_MAXIMIZE is looked for anywhere in the record, because its place depends on how many events
  // came before it.
  EXPECT_TRUE(std::count(g_cbt.begin(), g_cbt.end(), std::pair<int, WPARAM>{HCBT_SYSCOMMAND, SC_MAXIMIZE}));
  EXPECT_TRUE(IsZoomed(a));
  // Forbidden operations do not happen.
  g_refuse = HCBT_CREATEWND;
  EXPECT_EQ(Create(WS_POPUP, 0, 0, 1, 1), nullptr);
  HWND child = Create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
  g_refuse = HCBT_SETFOCUS;
  EXPECT_EQ(SetFocus(child), nullptr);
  EXPECT_EQ(GetFocus(), a);
  g_refuse = HCBT_DESTROYWND;
  // With HCBT_DESTROYWND refused the call fails and the handle stays valid.
  EXPECT_FALSE(DestroyWindow(a));
  EXPECT_TRUE(IsWindow(a));
  // Allows window operations again, so that the windows can be destroyed afterwards.
  g_refuse = -1;
  UnhookWindowsHookEx(hook);
}

namespace {
HHOOK g_self = nullptr;
int g_self_calls = 0, g_other_calls = 0;
// Removes its own handle first and then passes that same handle on, so CallNextHookEx has to find
// the next hook from one that is no longer installed.
LRESULT unhooks_itself(int ACode, WPARAM AWParam, LPARAM ALParam) {
  ++g_self_calls;
  UnhookWindowsHookEx(g_self);
  return CallNextHookEx(g_self, ACode, AWParam, ALParam);
}
LRESULT stays(int ACode, WPARAM AWParam, LPARAM ALParam) {
  ++g_other_calls;
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}
} // namespace

TEST_F(HooksTest, AHookMayUnhookItselfWhileItRuns) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  HHOOK other = SetWindowsHookExW(WH_CALLWNDPROC, stays, nullptr, GetCurrentThreadId());
  g_self = SetWindowsHookExW(WH_CALLWNDPROC, unhooks_itself, nullptr, GetCurrentThreadId());
  // The first message runs both hooks and the second only the one left: one call for the hook that
  // removed itself and two for the other.
  SendMessageW(hwnd, WM_USER, 0, 0);
  SendMessageW(hwnd, WM_USER, 0, 0);
  UnhookWindowsHookEx(other);
  EXPECT_EQ(g_self_calls, 1);
  EXPECT_EQ(g_other_calls, 2); // the chain went on from the unhooked hook
}

namespace {
HHOOK g_top = nullptr, g_next = nullptr;
std::vector<std::string> g_chain;
// Unhooks itself, then the hook after it, and goes on down the chain.
LRESULT unhooks_itself_and_the_next(int ACode, WPARAM AWParam, LPARAM ALParam) {
  // Recorded before the two unhooks; as the hook removes itself, "first" can appear just once.
  g_chain.push_back("first");
  UnhookWindowsHookEx(g_top);
  UnhookWindowsHookEx(g_next);
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}
// Leaves a trace if it is ever called. The test expects none, since this hook is removed before
// its turn comes.
LRESULT is_unhooked(int ACode, WPARAM AWParam, LPARAM ALParam) {
  g_chain.push_back("unhooked");
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}
LRESULT last(int ACode, WPARAM AWParam, LPARAM ALParam) {
  g_chain.push_back("last");
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}
} // namespace

TEST_F(HooksTest, HooksUnhookedDuringTheCallArePassedOver) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  // Hooks run in the reverse of the order they are installed in, so this one, installed first, is
  // at the end of the chain.
  HHOOK bottom = SetWindowsHookExW(WH_CALLWNDPROC, last, nullptr, GetCurrentThreadId());
  g_next = SetWindowsHookExW(WH_CALLWNDPROC, is_unhooked, nullptr, GetCurrentThreadId());
  g_top = SetWindowsHookExW(WH_CALLWNDPROC, unhooks_itself_and_the_next, nullptr, GetCurrentThreadId());
  g_chain.clear();
  SendMessageW(hwnd, WM_USER, 0, 0);
  SendMessageW(hwnd, WM_USER, 0, 0);
  // The first message gives "first" and "last", passing over the hook removed in between; the
  // second finds one hook left and gives "last" again.
  EXPECT_EQ(g_chain, (std::vector<std::string>{"first", "last", "last"}));
  UnhookWindowsHookEx(bottom);
}
