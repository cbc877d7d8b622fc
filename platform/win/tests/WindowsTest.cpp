/*
 * Checks window behaviour against the platform's rules: message order at creation and destruction,
 * the window tree and z-order, subclassing, properties, classes and windows of other processes.
 * Windows made with the fixture's Create log their messages through LogProc, and a test compares
 * that log, filtered to the messages it cares about, with an expected sequence. Where earlier
 * steps would add noise, the log is cleared just before the step under test. Windows left open are
 * destroyed by the fixture's TearDown, but hooks and the foreign window provider must be taken
 * back by the test that set them.
 */
#include <cstring>
#include <string>

#include "platform/win/foreign.h"
#include "platform/win/tests/WinTestSupport.h"

using WindowsTest = WinTest;

namespace {

// Shared by the tests that install the hook, so each clears it first.
std::vector<std::string> g_cbt;

// The result of the next hook is passed on because a nonzero answer to these codes would forbid
// the creation or destruction.
LRESULT record_cbt(int ACode, WPARAM AWParam, LPARAM ALParam) {
  if (ACode == HCBT_CREATEWND) g_cbt.push_back("create");
  if (ACode == HCBT_DESTROYWND) g_cbt.push_back("destroy");
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

} // namespace

TEST_F(WindowsTest, CreationSendsThePlatformSequence) {
  g_cbt.clear();
  HHOOK hook = SetWindowsHookExW(WH_CBT, record_cbt, nullptr, GetCurrentThreadId());
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200);
  // Unhooked before the first assertion, since a failed ASSERT returns at once and would leave the
  // hook installed for later tests.
  UnhookWindowsHookEx(hook);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(g_cbt, std::vector<std::string>{"create"});
  std::vector<UINT> expected{
      WM_GETMINMAXINFO, WM_NCCREATE,   WM_NCCALCSIZE,        WM_CREATE,      WM_SIZE,
      WM_MOVE,          WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE,
      WM_ACTIVATE,      WM_SETFOCUS,   WM_WINDOWPOSCHANGED};
  // The list serves as both filter and expected order: other messages are ignored, but a repeat of
  // one of these fails the test.
  EXPECT_EQ(Messages(hwnd, expected), expected);
  // The default frame: a thick border and a caption around the client area.
  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(window, (RECT{10, 20, 310, 220}));
  EXPECT_EQ(client, (RECT{0, 0, 300 - 8, 200 - 8 - 19})); // the caption counts its line below
  const Logged* size = Last(hwnd, WM_SIZE);
  // 300 - 8 = 292 wide and 200 - 8 - 19 = 173 high: WM_SIZE carries the client size, not the
  // window size.
  EXPECT_EQ(size->LParam, MAKELPARAM(292, 173));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetActiveWindow(), hwnd);
  EXPECT_EQ(GetFocus(), hwnd);
}

TEST_F(WindowsTest, ChildWindowsAreCreatedHiddenFromTheirParentUntilShown) {
  HWND parent = Create(WS_POPUP, 0, 0, 200, 200);
  Log().clear();
  HWND child = Create(WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, parent, 0, u"LogWindow", 42);
  ASSERT_TRUE(child);
  // No activation or focus for a child; the parent hears of it.
  EXPECT_EQ(Messages(child, {WM_ACTIVATE, WM_SETFOCUS}), std::vector<UINT>{});
  const Logged* notify = Last(parent, WM_PARENTNOTIFY);
  ASSERT_TRUE(notify);
  // The low word is the event and the high word the child's id, which Create passes in the menu
  // argument.
  EXPECT_EQ(notify->WParam, MAKEWPARAM(WM_CREATE, 42));
  EXPECT_EQ(reinterpret_cast<HWND>(notify->LParam), child);
  EXPECT_EQ(GetDlgCtrlID(child), 42);
  EXPECT_EQ(GetDlgItem(parent, 42), child);
  EXPECT_FALSE(IsWindowVisible(child)); // the parent is hidden
  ShowWindow(parent, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
  POINT p{0, 0};
  ClientToScreen(child, &p);
  // The parent is a frameless pop-up at the screen's origin, so the child's own position is also
  // its screen position.
  EXPECT_EQ(p, (POINT{5, 6}));
}

TEST_F(WindowsTest, DestructionGoesDownForWmDestroyAndUpForWmNcDestroy) {
  HWND parent = Create(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 300);
  HWND child = Create(WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent);
  HWND grandchild = Create(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, child);
  HWND owned = Create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, parent);
  g_cbt.clear();
  HHOOK hook = SetWindowsHookExW(WH_CBT, record_cbt, nullptr, 0);
  Log().clear();
  EXPECT_TRUE(DestroyWindow(parent));
  UnhookWindowsHookEx(hook);
  auto events = Events({WM_DESTROY, WM_NCDESTROY});
  // The owned window goes first and completely. Then WM_DESTROY travels from the parent to the
  // grandchild, and WM_NCDESTROY comes back from the innermost window outwards.
  std::vector<std::pair<HWND, UINT>> expected{
      {owned, WM_DESTROY},      {owned, WM_NCDESTROY},      {parent, WM_DESTROY},  {child, WM_DESTROY},
      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(events, expected);
  // The hook hears of the destroyed parent and its owned window, not of the two descendants that
  // go with the parent.
  EXPECT_EQ(g_cbt, (std::vector<std::string>{"destroy", "destroy"}));
  for (HWND h : {parent, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
  // Messages to a destroyed window go nowhere.
  EXPECT_EQ(SendMessageW(parent, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageW(parent, WM_USER, 0, 0));
}

TEST_F(WindowsTest, FailedCreationCleansUp) {
  for (UINT refuse : {WM_NCCREATE, WM_CREATE}) {
    Log().clear();
    Handler() = [refuse](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
      if (AMsg != refuse) return false;
      // The two messages refuse differently: WM_NCCREATE with FALSE, WM_CREATE with -1.
      AResult = AMsg == WM_NCCREATE ? FALSE : -1;
      return true;
    };
    EXPECT_EQ(Create(WS_POPUP, 0, 0, 10, 10), nullptr);
    // Creation returned no handle to filter by, so messages of all windows are taken.
    auto sent = Messages(nullptr, {WM_DESTROY, WM_NCDESTROY});
    // A window refused at WM_NCCREATE never got as far as WM_CREATE, so it gets no WM_DESTROY,
    // only the final WM_NCDESTROY.
    if (refuse == WM_NCCREATE)
      EXPECT_EQ(sent, std::vector<UINT>{WM_NCDESTROY});
    else
      EXPECT_EQ(sent, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  }
  // Otherwise the handler would go on refusing WM_CREATE for windows made after the loop.
  Handler() = nullptr;
  SetLastError(0);
  EXPECT_EQ(Create(WS_POPUP, 0, 0, 10, 10, nullptr, 0, u"NoSuchClass"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_EQ(Create(WS_CHILD, 0, 0, 10, 10, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
  EXPECT_FALSE(DestroyWindow(reinterpret_cast<HWND>(0x1234)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowsTest, TreeAndZOrder) {
  HWND parent = Create(WS_OVERLAPPED, 0, 0, 300, 300);
  HWND a = Create(WS_CHILD, 0, 0, 10, 10, parent);
  HWND b = Create(WS_CHILD, 0, 0, 10, 10, parent);
  HWND c = Create(WS_CHILD, 0, 0, 10, 10, b);
  // The owner given here is a child window; the checks below show that its top-level ancestor is
  // taken instead.
  HWND popup = Create(WS_POPUP, 0, 0, 10, 10, b);
  // Children in creation order, the first on top.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
  EXPECT_EQ(GetTopWindow(parent), a);
  // The order among the siblings becomes b, a, which the enumeration further down relies on.
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), b);
  // Parents, owners, ancestors.
  EXPECT_EQ(GetParent(c), b);
  EXPECT_EQ(GetParent(popup), parent); // a pop-up's owner is the top-level window
  EXPECT_EQ(GetWindow(popup, GW_OWNER), parent);
  EXPECT_EQ(GetParent(parent), nullptr);
  EXPECT_EQ(GetAncestor(c, GA_PARENT), b);
  EXPECT_EQ(GetAncestor(c, GA_ROOT), parent);
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), parent);
  EXPECT_EQ(GetAncestor(parent, GA_PARENT), GetDesktopWindow());
  EXPECT_TRUE(IsChild(parent, c));
  EXPECT_FALSE(IsChild(parent, popup));
  std::vector<HWND> order;
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&order));
  // The walk goes depth first in z-order: b, then its child c, then a. The pop-up is missing
  // because it is owned, not a child.
  EXPECT_EQ(order, (std::vector<HWND>{b, c, a}));
  // Re-parenting keeps the position relative to the new parent.
  EXPECT_EQ(SetParent(c, a), b);
  EXPECT_EQ(GetParent(c), a);
  // After the move c is a child of a, so putting a under c would close a loop; the call fails with
  // null.
  EXPECT_EQ(SetParent(a, c), nullptr); // no cycles
}

TEST_F(WindowsTest, APopupBecomesAChildOfAParentAndAPopupAgain) {
  HWND owner = Create(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300);
  HWND dock = Create(WS_CHILD | WS_VISIBLE, 10, 10, 300, 50, owner);
  HWND bar = Create(WS_POPUP | WS_VISIBLE, 500, 400, 80, 20, owner);
  ASSERT_EQ(GetParent(bar), owner);
  // Into the dock: the style says child, the parent takes it, its place is in the dock.
  const DWORD style = static_cast<DWORD>(GetWindowLongW(bar, GWL_STYLE)) & ~static_cast<DWORD>(WS_POPUP | WS_CHILD);
  SetWindowLongW(bar, GWL_STYLE, static_cast<LONG>(style | WS_CHILD));
  SetParent(bar, dock);
  // The bar is a child by now, so 4, 5 is measured from the dock's client area, not from the
  // screen.
  SetWindowPos(bar, nullptr, 4, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(GetParent(bar), dock);
  EXPECT_TRUE(IsChild(owner, bar));
  EXPECT_TRUE(IsWindowVisible(bar));
  RECT r{};
  GetWindowRect(bar, &r);
  // Converting the same point through the dock takes in the owner's frame as well, so the check
  // doesn't depend on the frame's size.
  POINT in_dock{4, 5};
  ClientToScreen(dock, &in_dock);
  EXPECT_EQ(r.left, in_dock.x);
  EXPECT_EQ(r.top, in_dock.y);
  // Out again: a top-level pop-up owned by the form, at screen coordinates.
  SetParent(bar, nullptr);
  SetWindowLongW(bar, GWL_STYLE, static_cast<LONG>(style | WS_POPUP));
  // For a top-level window this slot sets the owner, not the parent. That is why GetParent answers
  // the form below while IsChild denies it.
  SetWindowLongPtrW(bar, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  SetWindowPos(bar, nullptr, 600, 450, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(GetParent(bar), owner);
  EXPECT_FALSE(IsChild(owner, bar));
  EXPECT_TRUE(IsWindowVisible(bar));
  GetWindowRect(bar, &r);
  EXPECT_EQ(r.left, 600);
  EXPECT_EQ(r.top, 450);
}

TEST_F(WindowsTest, OwnedAndTopmostWindowsKeepTheirPlaceAmongTopLevelWindows) {
  HWND owner = Create(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
  HWND owned = Create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, owner);
  HWND other = Create(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
  HWND topmost = Create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, WS_EX_TOPMOST);
  // Lists this process's top-level windows from front to back.
  auto top_level = [] {
    std::vector<HWND> list;
    EnumWindows(
        [](HWND h, LPARAM p) {
          // consoles that other tests run at the same time are top-level windows too
          DWORD pid = 0;
          GetWindowThreadProcessId(h, &pid);
          if (pid == GetCurrentProcessId()) reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&list));
    return list;
  };
  // The newest ordinary window is in front, an owned window stays above its owner, and the topmost
  // one stays above them all though it was only placed once.
  EXPECT_EQ(top_level(), (std::vector<HWND>{topmost, other, owned, owner}));
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Raising the owner takes its owned window along and keeps it in front, so both pass the other
  // window.
  EXPECT_EQ(top_level(), (std::vector<HWND>{topmost, owned, owner, other}));
  // Topmost is given and taken through the insert-after argument. SWP_NOZORDER must not be set
  // here, or that argument would be ignored.
  SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(top_level().front(), other);
  EXPECT_TRUE(GetWindowLongW(other, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

namespace {
WNDPROC g_previous = nullptr;
// Answers one message itself and hands the rest to the procedure it replaced, which must already
// be stored in g_previous.
LRESULT subclass_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_USER + 1) return 77;
  return CallWindowProcW(g_previous, AWnd, AMsg, AWParam, ALParam);
}
} // namespace

TEST_F(WindowsTest, WindowLongsAndSubclassing) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  g_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass_proc)));
  EXPECT_EQ(g_previous, WinTest::LogProc);
  EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 0, 0), 77);
  Log().clear();
  SendMessageW(hwnd, WM_USER + 2, 0, 0);
  EXPECT_EQ(Messages(hwnd), std::vector<UINT>{WM_USER + 2}); // passed down the chain
  // The 32-bit long stands for the procedure and can be put back.
  LONG narrow = GetWindowLongW(hwnd, GWLP_WNDPROC);
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
  // The original procedure is put back first, so the 77 below can only come from the narrow value
  // being turned into subclass_proc again.
  SetWindowLongW(hwnd, GWLP_WNDPROC, narrow);
  EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 0, 0), 77);
  // CallWindowProcW must accept the widened 32-bit value too, since code may keep a procedure in a
  // long and call through it.
  EXPECT_EQ(
      CallWindowProcW(reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(narrow)), hwnd, WM_USER + 1, 0, 0), 77);

  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 1234);
  // The fixture's class reserves 16 extra bytes. A pointer-sized value at 8 fills bytes 8 to 15,
  // while one at 12 would run to 19.
  SetWindowLongPtrW(hwnd, 8, -5);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, 8), -5);
  // Zero is also a legitimate stored value, so the last error is cleared first to tell a failure
  // from it.
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, 12), 0); // past the extra bytes
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);

  Log().clear();
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
  EXPECT_EQ(Messages(hwnd, {WM_STYLECHANGING, WM_STYLECHANGED}),
            (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)), WS_POPUP | WS_BORDER);
}

TEST_F(WindowsTest, TextAndProperties) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  EXPECT_TRUE(SetWindowTextW(hwnd, u"Hello world"));
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 11);
  WCHAR buffer[6];
  // Six characters leave room for five and the terminating null, and the returned count leaves the
  // null out.
  EXPECT_EQ(GetWindowTextW(hwnd, buffer, 6), 5);
  EXPECT_EQ(String(buffer), u"Hello");
  // Reading the text of an own window goes through WM_GETTEXT, with the buffer's capacity as its
  // first parameter.
  EXPECT_EQ(Last(hwnd, WM_GETTEXT)->WParam, 6u);

  EXPECT_TRUE(SetPropW(hwnd, u"Owner", reinterpret_cast<HANDLE>(5)));
  EXPECT_EQ(GetPropW(hwnd, u"OWNER"), reinterpret_cast<HANDLE>(5));
  // An atom is a number in the pointer argument and names a property of its own, apart from the
  // text names.
  EXPECT_TRUE(SetPropW(hwnd, MAKEINTATOM(0xC123), reinterpret_cast<HANDLE>(6)));
  EXPECT_EQ(GetPropW(hwnd, MAKEINTATOM(0xC123)), reinterpret_cast<HANDLE>(6));
  // Removal hands the stored value back; freeing whatever it refers to would be the caller's task.
  EXPECT_EQ(RemovePropW(hwnd, u"owner"), reinterpret_cast<HANDLE>(5));
  EXPECT_EQ(GetPropW(hwnd, u"Owner"), nullptr);
}

TEST_F(WindowsTest, ClassesAreFoundWithoutCase) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = DefWindowProcW;
  cls.lpszClassName = u"TMyForm";
  cls.style = CS_DROPSHADOW | CS_SAVEBITS;
  ATOM atom = RegisterClassExW(&cls);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClassExW(&cls), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetClassInfoExW(nullptr, u"tmyform", &info));
  EXPECT_EQ(info.style, CS_DROPSHADOW | CS_SAVEBITS);
  // The atom from registration serves in place of the class name.
  HWND hwnd =
      CreateWindowExW(0, MAKEINTATOM(atom), u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  WCHAR name[32];
  EXPECT_EQ(GetClassNameW(hwnd, name, 32), 7);
  EXPECT_EQ(String(name), u"TMyForm");
  // A class can't be removed while one of its windows exists, so the same call succeeds only after
  // DestroyWindow.
  EXPECT_FALSE(UnregisterClassW(u"TMYFORM", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClassW(u"TMYFORM", nullptr));
  // The system's own classes exist.
  HWND anchor = CreateWindowExW(WS_EX_TOPMOST, u"static", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                nullptr, nullptr);
  EXPECT_TRUE(anchor);
}

namespace {
// Plays a provider with a single hidden console window, so foreign windows can be tested without
// starting another process.
class FakeConsoles : public kx::win::ForeignWindows {
public:
  // Handles counted from kForeignWindowBase belong to foreign windows; the offset matches the
  // process id reported below.
  HWND Console = HandleFromNumber<HWND>(kx::win::kForeignWindowBase + 4242);
  std::vector<HWND> TopLevelWindows() override { return {Console}; }
  bool IsWindow(HWND AWnd) override { return AWnd == Console; }
  bool IsWindowVisible(HWND) override { return false; }
  bool GetWindowText(HWND AWnd, String& AText) override {
    AText = u"vashtrel-stream";
    return AWnd == Console;
  }
  DWORD GetWindowThreadProcessId(HWND, DWORD* AProcessId) override {
    if (AProcessId) *AProcessId = 4242;
    return 1;
  }
  // Closed reflects the latest message only, so anything after WM_CLOSE would reset it. AResult
  // must point to a variable.
  bool SendMessageTimeout(HWND, UINT AMsg, WPARAM, LPARAM, UINT, UINT, DWORD_PTR* AResult) override {
    Closed = AMsg == WM_CLOSE;
    *AResult = 0;
    return true;
  }
  bool Closed = false;
};
} // namespace

TEST_F(WindowsTest, ForeignWindowsAnswerThroughTheirProvider) {
  HWND own = Create(WS_OVERLAPPED, 0, 0, 10, 10);
  FakeConsoles consoles;
  EXPECT_FALSE(IsWindow(consoles.Console));
  kx::win::SetForeignWindows(&consoles);
  std::vector<HWND> list;
  EnumWindows(
      [](HWND h, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&list));
  // The process's own windows are listed first, followed by those of the provider.
  EXPECT_EQ(list, (std::vector<HWND>{own, consoles.Console}));
  EXPECT_TRUE(IsWindow(consoles.Console));
  EXPECT_FALSE(IsWindowVisible(consoles.Console));
  WCHAR title[255];
  // The title's 15 characters come from the provider; the window has no procedure here that could
  // answer WM_GETTEXT.
  EXPECT_EQ(GetWindowTextW(consoles.Console, title, 255), 15);
  DWORD pid = 0;
  GetWindowThreadProcessId(consoles.Console, &pid);
  EXPECT_EQ(pid, 4242u);
  DWORD_PTR result = 1;
  EXPECT_TRUE(SendMessageTimeoutW(consoles.Console, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_TRUE(consoles.Closed);
  // A callback answering false stops the enumeration, which then fails.
  EXPECT_FALSE(EnumWindows([](HWND, LPARAM) { return FALSE; }, 0));
  // The provider is a local object, so it must be detached before the test returns, or later calls
  // would reach a destroyed one.
  kx::win::SetForeignWindows(nullptr);
  EXPECT_FALSE(IsWindow(consoles.Console));
  GetWindowThreadProcessId(own, &pid);
  EXPECT_EQ(pid, GetCurrentProcessId());
}

TEST_F(WindowsTest, FindWindowMatchesClassAndTitleWithoutCase) {
  HWND a = CreateWindowExW(0, u"LogWindow", u"First", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                           nullptr);
  HWND b = CreateWindowExW(0, u"PlainLogWindow", u"Second", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                           nullptr, nullptr);
  // A null title or class matches anything.
  EXPECT_EQ(FindWindowW(u"logwindow", nullptr), a);
  EXPECT_EQ(FindWindowW(nullptr, u"SECOND"), b);
  // Both names exist, but on different windows, and one window has to match both.
  EXPECT_EQ(FindWindowW(u"LogWindow", u"Second"), nullptr);
}
