/*
 * Checks how messages are sent, posted, filtered, waited for and retrieved, by comparing what the
 * retrieval calls return with what the window procedure logged. Most tests run on a manual clock,
 * moved by AdvanceClock or by a wait that jumps to the next timer; one switches to real time and
 * installs its own display. Where a worker thread sends to a window of the test's thread, the test
 * has to retrieve messages before it joins the worker, because the send is answered only during
 * retrieval.
 */
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/win/tests/WinTestSupport.h"

using MessagesTest = WinTest;

TEST_F(MessagesTest, SendIsDirectAndPostWaitsForTheLoop) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  Log().clear();
  PostMessageW(hwnd, WM_USER + 1, 1, 0);
  PostMessageW(hwnd, WM_USER + 2, 2, 0);
  EXPECT_EQ(SendMessageW(hwnd, WM_USER + 3, 0, 0), 0);
  EXPECT_EQ(Messages(hwnd), std::vector<UINT>{WM_USER + 3});
  Pump();
  EXPECT_EQ(Messages(hwnd), (std::vector<UINT>{WM_USER + 3, WM_USER + 1, WM_USER + 2}));
  // A handler may send again while it is being sent to.
  Handler() = [](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM, LRESULT& AResult) {
    if (AMsg != WM_USER + 4) return false;
    // Each level adds one to the answer of a nested send: 4 asks 3, and so on down to 0, which
    // answers 1, so the outermost send returns 5.
    AResult = AWParam == 0 ? 1 : 1 + SendMessageW(AWnd, WM_USER + 4, AWParam - 1, 0);
    return true;
  };
  EXPECT_EQ(SendMessageW(hwnd, WM_USER + 4, 4, 0), 5);
}

TEST_F(MessagesTest, RetrievalOrderIsPostedInputQuitPaintTimer) {
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // Uses up what creating and showing the window left behind, so that only the five messages made
  // below are retrieved.
  Pump();
  SetTimer(hwnd, 1, 10, nullptr);
  // Makes the timer due before anything else is queued. The five sources are then set up in
  // exactly the reverse of the order expected, so creation order cannot explain the result.
  kx::win::AdvanceClock(10);
  InvalidateRect(hwnd, nullptr, FALSE);
  PostQuitMessage(3);
  kx::win::InjectKey('A', true);
  PostMessageW(hwnd, WM_USER, 0, 0);
  std::vector<UINT> order;
  MSG msg;
  for (int i = 0; i < 5 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    order.push_back(msg.message);
    // WM_PAINT keeps coming while the window has an invalid area; without this the timer would
    // never get its turn.
    if (msg.message == WM_PAINT) ValidateRect(hwnd, nullptr);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, PeekFiltersByRangeAndWindow) {
  HWND parent = Create(WS_POPUP, 0, 0, 100, 100);
  HWND child = Create(WS_CHILD, 0, 0, 10, 10, parent);
  HWND other = Create(WS_POPUP, 0, 0, 100, 100);
  // Posted first, so the peeks filtered by parent must pass over it to reach the child's message.
  PostMessageW(other, WM_USER + 1, 0, 0);
  PostMessageW(child, WM_USER + 2, 0, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_USER + 3, 0, 0);
  MSG msg;
  // A window filter takes its children's messages too.
  ASSERT_TRUE(PeekMessageW(&msg, parent, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2u);
  ASSERT_TRUE(PeekMessageW(&msg, parent, 0, 0, PM_REMOVE)); // still there after PM_NOREMOVE
  EXPECT_EQ(msg.hwnd, child);
  ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)); // thread messages only
  EXPECT_EQ(msg.message, WM_USER + 3u);
  // The child's WM_USER + 2 is already removed, and the one message left, WM_USER + 1, lies
  // outside this range.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, other);
  // A maximum of 0 leaves the range open upwards.
  PostMessageW(other, WM_COMMAND, 0, 0);
  PostMessageW(other, WM_APP + 5, 0, 0);
  // WM_COMMAND was posted first but its number is below WM_USER, so it is passed over and stays
  // queued for the unfiltered peek.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_APP + 5u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_COMMAND));
  // WM_QUIT comes whatever the filter.
  PostQuitMessage(9);
  ASSERT_TRUE(PeekMessageW(&msg, other, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(MessagesTest, NestedModalLoopsServeTimersAndEndOnQuit) {
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  int depth = 0, deepest = 0, ticks = 0;
  // Each WM_USER opens one more modal loop; the innermost quits after three ticks, and every
  // loop that meets WM_QUIT posts it again and ends, as the library's loops do.
  Handler() = [&](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM, LRESULT&) {
    if (AMsg == WM_USER) {
      ++depth;
      deepest = std::max(deepest, depth);
      // The parameter counts down from 4 to 0, giving five nested loops; the one at 0 posts
      // nothing more and starts the timer instead.
      if (AWParam > 0)
        PostMessageW(AWnd, WM_USER, AWParam - 1, 0);
      else
        SetTimer(AWnd, 7, 50, nullptr);
      MSG msg;
      for (;;) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // Zero means WM_QUIT and is handed on to the enclosing loop; -1 is a failure and ends just
        // this loop.
        if (got <= 0) {
          if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
          break;
        }
        DispatchMessageW(&msg);
      }
      // Reached only when this level's loop has ended, so depth is back at 0 once the outermost
      // dispatch returns.
      --depth;
      return true;
    }
    // ticks grows only for WM_TIMER, as the left side is tested first. The third tick stops the
    // timer before asking to quit, so no fourth can follow.
    if (AMsg == WM_TIMER && ++ticks == 3) {
      KillTimer(AWnd, 7);
      PostQuitMessage(5);
    }
    return AMsg == WM_TIMER;
  };
  ULONGLONG start = GetTickCount64();
  PostMessageW(hwnd, WM_USER, 4, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  DispatchMessageW(&msg);
  EXPECT_EQ(deepest, 5);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(GetTickCount64() - start, 150u); // the clock jumped from timer to timer
  // The outermost modal loop posted the quit again as well, so one WM_QUIT with code 5 is still
  // there for this call.
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(MessagesTest, AnEmptyLoopOnTheManualClockFailsInsteadOfHanging) {
  MSG msg;
  // With no message queued and no timer to jump to, nothing could end the wait. The answer is -1,
  // which is not zero, so a loop has to test for a result above 0 to stop here.
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT_FALSE(WaitMessage());
}

TEST_F(MessagesTest, AnotherThreadSendsAndPostsToTheUserInterfaceThread) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  std::atomic<bool> in_send{false};
  Handler() = [&](HWND, UINT AMsg, WPARAM AWParam, LPARAM, LRESULT& AResult) {
    if (AMsg != WM_USER + 1) return false;
    in_send = InSendMessage();
    AResult = static_cast<LRESULT>(AWParam * 2);
    return true;
  };
  LRESULT answer = 0;
  std::thread worker([&] {
    // Blocks until the test's thread handles the message, so WM_USER + 2 is posted only after the
    // answer, 21 * 2 = 42, has come back.
    answer = SendMessageW(hwnd, WM_USER + 1, 21, 0);
    PostMessageW(hwnd, WM_USER + 2, 0, 0);
  });
  MSG msg;
  ASSERT_EQ(GetMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2), TRUE); // the send is served while waiting
  // The join also makes it right to read answer, a plain variable that the worker wrote.
  worker.join();
  EXPECT_EQ(answer, 42);
  EXPECT_TRUE(in_send);
  // True only while a message sent from another thread is being handled, so it is false again
  // here.
  EXPECT_FALSE(InSendMessage());
  EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), GetCurrentThreadId());
}

TEST_F(MessagesTest, SendTimeoutGivesUpOnAThreadThatDoesNotAnswer) {
  std::atomic<HWND> worker_window{nullptr};
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    // Created on the worker, so the window belongs to that thread and a send to it has to wait for
    // the worker.
    worker_window = Create(WS_POPUP, 0, 0, 10, 10);
    WaitForSingleObject(release, INFINITE); // never reads its queue meanwhile
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    // A window can be destroyed only by the thread that created it, so the worker does it and not
    // the test.
    DestroyWindow(worker_window);
  });
  while (!worker_window) std::this_thread::yield();
  // Starts at 7 so that the 0 checked below shows that the timed-out call wrote to it.
  DWORD_PTR result = 7;
  SetLastError(0);
  EXPECT_EQ(SendMessageTimeoutW(worker_window, WM_USER, 0, 0, SMTO_ABORTIFHUNG, 20, &result), 0);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT_EQ(result, 0u);
  // Has to come before the join, as the worker waits for this event without a time limit.
  SetEvent(release);
  worker.join();
  CloseHandle(release);
  EXPECT_FALSE(IsWindow(worker_window));
}

TEST_F(MessagesTest, RegisteredMessagesAreSharedByName) {
  UINT a = RegisterWindowMessageW(u"{D8BF6210-2D8F-4698-8695-33DAFCC222D0}");
  UINT b = RegisterWindowMessageW(u"{5543855C-C780-45B0-817D-5F92B03A532E}");
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(b, 0xFFFFu);
  EXPECT_NE(a, b);
  // Names are compared without regard to case, so the lower-case spelling gives the same number.
  EXPECT_EQ(RegisterWindowMessageW(u"{d8bf6210-2d8f-4698-8695-33dafcc222d0}"), a);
  EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
}

TEST_F(MessagesTest, MessageTimeAndPositionFollowTheRetrievedMessage) {
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  kx::win::InjectMouseMove(POINT{30, 40});
  // Sets the mouse move and the post 25 milliseconds apart, so the time checked below can only be
  // that of the post.
  kx::win::AdvanceClock(25);
  DWORD posted_at = GetTickCount();
  PostMessageW(hwnd, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), posted_at);
  // The x coordinate is in the low word and y in the high one: 40 * 65536 + 30 = 2621470.
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(30, 40)));
}

namespace {

// A display whose descriptor the test signals, counting how often it is asked for events.
class CountingDisplay : public kx::win::Display {
public:
  // Non-blocking, so that the read loop in ProcessEvents ends when nothing is signalled instead of
  // waiting there.
  CountingDisplay() : FFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~CountingDisplay() override { close(FFd); }
  std::string Name() const override { return "counting"; }
  std::vector<kx::win::DisplayMonitor> Monitors() override {
    RECT screen{0, 0, 1920, 1080};
    return {{screen, screen, true}};
  }
  void WindowCreated(HWND, const RECT&, std::shared_ptr<kx::gdi::Surface>) override {}
  void WindowDestroyed(HWND) override {}
  void WindowShown(HWND, bool) override {}
  void WindowMoved(HWND, const RECT&) override {}
  void WindowZOrder(const std::vector<HWND>&) override {}
  void WindowRegion(HWND, const pixman_region32_t*) override {}
  void WindowLayered(HWND, bool, COLORREF, BYTE, DWORD) override {}
  void WindowTitle(HWND, const String&) override {}
  void SurfacePresented(HWND, const pixman_region32_t&) override {}
  void SetCursor(HCURSOR) override {}
  void SetCursorPos(POINT) override {}
  int EventFd() override { return FFd; }
  // What was signalled arrives as one posted message.
  void ProcessEvents() override {
    // Counted before reading, so a look that finds nothing counts too.
    ++Asked;
    std::uint64_t value;
    bool events = false;
    while (read(FFd, &value, sizeof value) > 0) events = true;
    // Reading an eventfd resets its counter, so several signals before one look still give a
    // single message. It goes to the calling thread's queue.
    if (events) PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0);
  }
  void Signal() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(FFd, &one, sizeof one);
  }
  int Asked = 0;

private:
  int FFd;
};

} // namespace

// A wait that found the display's descriptor idle spares the loop's next looks at the display for
// one tick of real time, which the test holds still and moves; one that found it readable reads it.
TEST_F(MessagesTest, TheDisplayIsNotAskedForEventsRightAfterAWaitFoundItIdle) {
  // Static because the clock hook is a plain function pointer, and a lambda converts to one only
  // if it captures nothing.
  static ULONGLONG now = 1'000'000'000;
  struct HeldRealTime {
    // Initialized before the constructor body replaces the hook, so it holds the earlier function,
    // which the destructor puts back even if an ASSERT leaves the test early.
    ULONGLONG (*Saved)() = kx::win::detail::real_time_nanoseconds;
    HeldRealTime() {
      kx::win::detail::real_time_nanoseconds = [] { return now; };
    }
    ~HeldRealTime() { kx::win::detail::real_time_nanoseconds = Saved; }
  } held;
  // Only a wait in real time looks at the display's descriptor.
  kx::win::UseRealClock();
  auto owned = std::make_unique<CountingDisplay>();
  // Ownership goes to SetDisplay; this pointer serves to signal and to read the count, and is not
  // used after the headless display takes over.
  CountingDisplay* display = owned.get();
  kx::win::SetDisplay(std::move(owned));
  MSG msg;
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT), WAIT_TIMEOUT);
  int asked = display->Asked;
  PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
  // One nanosecond short of a tick of 15,625,000: the time is now 1,015,624,999, and the added 1
  // below completes the tick.
  now += 15'625'000 - 1;
  PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
  EXPECT_EQ(display->Asked, asked);
  now += 1; // a tick later a loop that only peeks hears the display again
  PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
  EXPECT_EQ(display->Asked, asked + 1);

  display->Signal();
  // With no handles given, WAIT_OBJECT_0 stands for input. The signal is what ends this wait,
  // which has no time limit.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
  // Taken after the wait, so that only the look made by the following peek is counted.
  asked = display->Asked;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(display->Asked, asked + 1);

  // A wait whose time is up before it starts still finds input already waiting.
  display->Signal();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  // Puts a headless display in place of the counting one, so that it does not stay installed after
  // this test.
  kx::display::UseHeadlessDisplay(1920, 1080);
}

TEST_F(MessagesTest, AnotherThreadPlacesAWindowThroughTheWindowsOwnThread) {
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  Pump();
  Log().clear();
  const DWORD self = GetCurrentThreadId();
  std::vector<DWORD> handled_on;
  Handler() = [&](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT&) {
    if (AMsg == WM_WINDOWPOSCHANGING || AMsg == WM_NCCALCSIZE || AMsg == WM_WINDOWPOSCHANGED)
      handled_on.push_back(GetCurrentThreadId());
    // The messages are only noted and still get their normal handling, which the move depends on.
    return false;
  };
  BOOL placed = FALSE;
  std::thread worker([&] {
    // Waits for the window's thread to handle the placement messages, so the WM_USER posted next
    // tells the test that the move is complete.
    placed = SetWindowPos(hwnd, nullptr, 50, 60, 30, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageW(hwnd, WM_USER, 0, 0);
  });
  MSG msg;
  ASSERT_EQ(GetMessageW(&msg, nullptr, WM_USER, WM_USER), TRUE);
  worker.join();
  EXPECT_TRUE(placed);
  RECT r;
  GetWindowRect(hwnd, &r);
  // Position and size become edges: 50 + 30 = 80 and 60 + 40 = 100.
  EXPECT_EQ(r, (RECT{50, 60, 80, 100}));
  EXPECT_EQ(Messages(hwnd, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}));
  // One entry for each of the three messages, all handled on the window's own thread although the
  // worker made the call.
  EXPECT_EQ(handled_on, std::vector<DWORD>(3, self));
}
