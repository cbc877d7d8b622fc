// Queues and messages: send (direct, across threads, with a time-out), post, the retrieval order
// (sent, posted, input, quit, paint, timers), dispatch and the waits of message loops.

#include <chrono>

#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/foreign.h"
#include "platform/win/internal.h"

namespace kx::win::detail {

bool block_thread(int ATimeoutMs, const std::vector<int>& AExtraFds, const std::function<bool()>& AReady);
int timeout_until(ULONGLONG ADeadline);
bool manual_clock_wait(ULONGLONG ADeadline, const std::vector<int>& AFds,
                       const std::function<bool()>& AReady);

namespace {

// Applies per thread to Posted alone; sent messages and the quit flag don't count. With 10000
// messages waiting, the next post is refused and the queue stays as it is.
constexpr std::size_t kPostedLimit = 10000;
// Not a message of any window: a call that must run on the thread owning the window (LParam
// points to it). No window procedure or hook sees it.
constexpr UINT kOwnerThreadCall = 0x03FE;
constexpr DWORD ERROR_NOT_ENOUGH_QUOTA_ = 1816;
constexpr DWORD ERROR_MESSAGE_SYNC_ONLY_ = 1159;

// Marks how the running window procedure was entered: 1 for a send from another thread, 0 for a
// call within the thread. InSendMessage reads the top entry, so nested calls must push and pop in
// strict pairs; the destructor keeps that true when the procedure throws.
struct CallKind {
  ThreadState& Thread;
  CallKind(ThreadState& AThread, bool AFromOther) : Thread(AThread) {
    Thread.CallKinds.push_back(AFromOther ? 1 : 0);
  }
  ~CallKind() { Thread.CallKinds.pop_back(); }
};

// Ends the sender's wait. An answer given earlier through ReplyMessage wins: after
// ReplyMessage(5), a procedure that returns 0 still gives the sender 5. Only wakes the sender and
// leaves its Generation alone, since send_across waits on Done.
void finish_sent(const std::shared_ptr<SentMessage>& AMessage, LRESULT AResult) {
  StateGuard guard(state_lock());
  if (!AMessage->Replied) AMessage->Result = AResult;
  AMessage->Done = true;
  if (AMessage->Sender) wake_thread(*AMessage->Sender);
}

// A send to a window of another thread; waits for the answer while serving messages sent to us.
bool send_across(const std::shared_ptr<Window>& AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam,
                 UINT AFlags, UINT ATimeout, LRESULT& AResult) {
  auto self = current_thread_ptr();
  // Shared between both threads, so the receiver can still finish the message after a sender that
  // timed out has returned.
  auto message = std::make_shared<SentMessage>();
  message->Hwnd = AWindow->Handle;
  message->Msg = AMsg;
  message->WParam = AWParam;
  message->LParam = ALParam;
  message->Sender = self;
  std::shared_ptr<ThreadState> target = AWindow->Thread;
  {
    // The liveness test and the push share one lock, so the target can't be marked dead between
    // them by code that holds the same lock.
    StateGuard guard(state_lock());
    if (!target || !target->Alive) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    target->Sent.push_back(message);
    touch_thread(*target);
  }
  using clock = std::chrono::steady_clock;
  auto deadline = clock::now() + std::chrono::milliseconds(ATimeout);
  for (;;) {
    // Without this, two threads sending to each other would wait forever: A waits for B while B's
    // procedure waits for an answer from A. SMTO_BLOCK gives that up, and the wait below then also
    // ignores incoming sends.
    if (!(AFlags & SMTO_BLOCK)) process_sent_messages();
    {
      StateGuard guard(state_lock());
      if (message->Done) {
        AResult = message->Result;
        return true;
      }
      if (!target->Alive) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
      }
    }
    int wait = -1;
    if (ATimeout != INFINITE) {
      // Rounds down to whole milliseconds, so a remainder of 0.4 ms gives 0 and counts as expired.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
      if (left <= 0) {
        // The answer may have arrived after the check at the top of the loop. Looking again under
        // the lock makes a finished message win over the time-out.
        StateGuard guard(state_lock());
        if (message->Done) {
          AResult = message->Result;
          return true;
        }
        message->Abandoned = true;
        // Takes the message back if the target hasn't started on it. If it has already been
        // popped, the procedure runs to its end and its result is dropped.
        std::erase(target->Sent, message);
        SetLastError(ERROR_TIMEOUT);
        return false;
      }
      wait = static_cast<int>(left);
    }
    // Wakes for the answer, for the end of the target, or for a message sent to this thread; the
    // loop then finds out which it was.
    block_thread(wait, {}, [&] {
      return message->Done || !target->Alive || (!(AFlags & SMTO_BLOCK) && !self->Sent.empty());
    });
  }
}

// Goes through the top-level windows one by one and ignores what each returns. A send therefore
// waits for every window in turn, and a post reports TRUE even if single posts were refused.
LRESULT broadcast(UINT AMsg, WPARAM AWParam, LPARAM ALParam, bool APost) {
  for (HWND hwnd : top_level_order()) {
    if (APost)
      PostMessageW(hwnd, AMsg, AWParam, ALParam);
    else
      send_message(hwnd, AMsg, AWParam, ALParam);
  }
  return APost ? TRUE : 0;
}

} // namespace

// Each change to a queue must pass through here: the waits compare Generation with a value read
// earlier, so a wake-up without a new count would look like no news. Callers in this code hold the
// state lock.
void touch_thread(ThreadState& AThread) {
  AThread.Generation++;
  wake_thread(AThread);
}

// A null filter takes everything, -1 takes only messages without a window, and a handle takes that
// window and its descendants. If either handle no longer resolves to a window, nothing but an
// identical handle matches.
bool filter_matches(HWND AFilter, HWND AWnd) {
  if (!AFilter) return true;
  if (AFilter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) return AWnd == nullptr;
  if (AWnd == AFilter) return true;
  Window* w = window_ptr(AWnd);
  Window* f = window_ptr(AFilter);
  return w && f && is_descendant(f, w);
}

// WM_QUIT passes any range. 0 and 0 mean no limit, and a zero maximum alone means no upper bound:
// 0x0100 and 0 accept 0x0100 and everything above it.
bool range_matches(UINT AMin, UINT AMax, UINT AMsg) {
  if (AMsg == WM_QUIT) return true;
  if (AMin == 0 && AMax == 0) return true;
  if (AMax == 0) AMax = ~0u;
  return AMsg >= AMin && AMsg <= AMax;
}

// Runs a window procedure on the calling thread, between the two hook chains. AFromOtherThread
// sets what InSendMessage reports inside the procedure and the hooks' wParam, which is 1 for a
// send from the same thread.
LRESULT call_window(const std::shared_ptr<Window>& AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam,
                    bool AFromOtherThread) {
  ThreadState& self = current_thread();
  HWND hwnd = AWindow->Handle;
  {
    // call_hooks looks for the chain itself: one lock per message instead of two.
    CWPSTRUCT cwp{ALParam, AWParam, AMsg, hwnd};
    call_hooks(WH_CALLWNDPROC, HC_ACTION, AFromOtherThread ? 0 : 1, reinterpret_cast<LPARAM>(&cwp));
  }
  WNDPROC proc;
  {
    // The lock covers only the read of the procedure. It must be released before the call, as the
    // procedure can run for long and other threads need the lock to post or to answer.
    StateGuard guard(state_lock());
    proc = AWindow->Proc;
  }
  LRESULT result = 0;
  {
    CallKind kind(self, AFromOtherThread);
    if (proc) result = CallWindowProcW(proc, hwnd, AMsg, AWParam, ALParam);
  }
  if (has_hooks(self, WH_CALLWNDPROCRET)) {
    CWPRETSTRUCT ret{result, ALParam, AWParam, AMsg, hwnd};
    call_hooks(WH_CALLWNDPROCRET, HC_ACTION, AFromOtherThread ? 0 : 1, reinterpret_cast<LPARAM>(&ret));
  }
  return result;
}

// Calls directly when this thread owns the window or when it is the desktop or message root, whose
// procedures run on whichever thread sends. Otherwise it queues and waits without limit. An
// unknown window or a target that ended gives 0, which can't be told from a real result of 0.
LRESULT send_message(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AWnd == HWND_BROADCAST) return broadcast(AMsg, AWParam, ALParam, false);
  auto window = get_window(AWnd);
  if (!window) return 0;
  if (window->IsDesktop || window->IsMessageRoot || is_current_thread(window.get()))
    return call_window(window, AMsg, AWParam, ALParam);
  LRESULT result = 0;
  send_across(window, AMsg, AWParam, ALParam, SMTO_NORMAL, INFINITE, result);
  return result;
}

// LParam points at the caller's function, which stays in place because this call waits without a
// time-out. It also works on the owning thread itself: the message lands in its own queue, and the
// wait loop in send_across runs it on the first pass.
bool call_on_owner_thread(HWND AWnd, const std::function<LRESULT()>& ACall, LRESULT& AResult) {
  auto window = get_window(AWnd);
  if (!window) return false;
  return send_across(window, kOwnerThreadCall, 0, reinterpret_cast<LPARAM>(&ACall), SMTO_NORMAL, INFINITE,
                     AResult);
}

// Doesn't check liveness or the queue limit; the posting functions do both first, under the state
// lock that they still hold here.
void post_to_thread(ThreadState& AThread, const MSG& AMsg) {
  AThread.Posted.push_back(AMsg);
  touch_thread(AThread);
}

// Empties the Sent queue in order of arrival. Each message is popped before it runs and the lock
// is released meanwhile, so a handler may send, wait and re-enter this function, which then goes
// on with the next message.
void process_sent_messages() {
  ThreadState& self = current_thread();
  for (;;) {
    std::shared_ptr<SentMessage> message;
    {
      StateGuard guard(state_lock());
      if (self.Sent.empty()) return;
      message = self.Sent.front();
      self.Sent.pop_front();
      if (message->Abandoned) continue;
    }
    auto window = get_window(message->Hwnd, false);
    LRESULT result = 0;
    // A stack, since handlers nest: InSendMessageEx and ReplyMessage act on its last entry, the
    // message being handled innermost.
    self.Receiving.push_back(message);
    try {
      if (message->Msg == kOwnerThreadCall)
        result = (*reinterpret_cast<const std::function<LRESULT()>*>(message->LParam))();
      else if (window)
        result = call_window(window, message->Msg, message->WParam, message->LParam, true);
    } catch (...) {
      self.Receiving.pop_back();
      // The sender must be released before the exception travels on, or it would wait for an
      // answer that no longer comes.
      finish_sent(message, 0);
      throw;
    }
    self.Receiving.pop_back();
    if (message->Notify) {
      StateGuard guard(state_lock());
      message->Done = true;
    } else {
      finish_sent(message, result);
    }
  }
}

// Tells whether work of the masked kinds is waiting, without removing it. A pending quit counts as
// a posted message and the wheel as a mouse button. Reads the queues directly, so the caller holds
// the state lock, as GetQueueStatus does.
bool message_available(ThreadState& AThread, UINT AWakeMask) {
  if ((AWakeMask & QS_SENDMESSAGE) && !AThread.Sent.empty()) return true;
  if ((AWakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) && (!AThread.Posted.empty() || AThread.QuitPending))
    return true;
  for (auto& event : AThread.Input) {
    if ((AWakeMask & QS_KEY) && event.Type == InputEvent::Key) return true;
    if ((AWakeMask & QS_MOUSEMOVE) && event.Type == InputEvent::MouseMove) return true;
    if ((AWakeMask & QS_MOUSEBUTTON) &&
        (event.Type == InputEvent::MouseButton || event.Type == InputEvent::MouseWheel))
      return true;
  }
  if ((AWakeMask & QS_PAINT) && find_paint_window(AThread, nullptr)) return true;
  if (AWakeMask & QS_TIMER) {
    ULONGLONG due = next_timer_due(AThread);
    if (due != 0 && due <= ClockMilliseconds()) return true;
  }
  return false;
}

// Sleeps until the queue changes after ASeen or a timer comes due. ASeen must be read before the
// queue was searched: if it was 7 and a post made it 8 during the search, the wait returns at once
// instead of sleeping past the message. True only means look again, not that a matching message
// exists.
bool wait_for_work(std::uint64_t ASeen, HWND AFilter, UINT AMin, UINT AMax) {
  ThreadState& self = current_thread();
  ULONGLONG due;
  {
    StateGuard guard(state_lock());
    if (self.Generation != ASeen || !self.Sent.empty()) return true;
    due = 0;
    bool timers_wanted = range_matches(AMin, AMax, WM_TIMER);
    for (auto& timer : self.Timers) {
      // Internal timers count whatever the filter, as peek_message runs them itself. Others that
      // the filter excludes must be skipped: once due, they would end each wait at once while
      // peek_message kept refusing them, and the loop would spin.
      if (!timer.Internal && (!timers_wanted || !filter_matches(AFilter, timer.Hwnd))) continue;
      if (due == 0 || timer.Due < due) due = timer.Due;
    }
  }
  auto ready = [&] { return self.Generation != ASeen || !self.Sent.empty(); };
  if (IsManualClock()) return manual_clock_wait(due, {}, ready);
  block_thread(timeout_until(due), {}, ready);
  return true;
}

// Works on the queues of the current thread, so it must run on the thread that owns the window.
// Posted messages vanish; pending sends are answered with 0.
void purge_window_messages(HWND AWnd) {
  std::vector<std::shared_ptr<SentMessage>> orphans;
  {
    StateGuard guard(state_lock());
    ThreadState& self = current_thread();
    std::erase_if(self.Posted, [&](const MSG& m) { return m.hwnd == AWnd; });
    // Collected before the erase, which would otherwise drop the queue's references and leave
    // nothing to finish.
    for (auto& m : self.Sent)
      if (m->Hwnd == AWnd) orphans.push_back(m);
    std::erase_if(self.Sent, [&](const std::shared_ptr<SentMessage>& m) { return m->Hwnd == AWnd; });
  }
  for (auto& m : orphans) finish_sent(m, 0);
}

// The retrieval order of the platform: sent messages are handled first, then posted messages,
// input, WM_QUIT, WM_PAINT and WM_TIMER.
bool peek_message(MSG& AMsg, HWND AFilter, UINT AMin, UINT AMax, UINT AFlags) {
  ThreadState& self = current_thread();
  bool remove = (AFlags & PM_REMOVE) != 0;
  // Loops that only peek (a long task keeping its window alive) still see the display's input;
  // right after a wait that found the display idle there is nothing to read.
  if (!display_quiet(self)) CurrentDisplay().ProcessEvents();
  process_sent_messages();
  run_internal_timers();
  {
    // WaitMessage starts from this count, so a message that this peek sees and leaves in the queue
    // is no longer news to it.
    StateGuard guard(state_lock());
    self.PeekGeneration = self.Generation;
  }
  MSG msg{};
  bool found = false;
  bool synthesized = false;
  {
    StateGuard guard(state_lock());
    // Takes the oldest match and leaves skipped messages in their places. A posted WM_QUIT ignores
    // both the window filter and the range.
    for (auto it = self.Posted.begin(); it != self.Posted.end(); ++it) {
      if (range_matches(AMin, AMax, it->message) &&
          (it->message == WM_QUIT || filter_matches(AFilter, it->hwnd))) {
        msg = *it;
        if (remove) self.Posted.erase(it);
        found = true;
        break;
      }
    }
  }
  if (!found) found = take_input_message(self, AFilter, AMin, AMax, remove, msg);
  if (!found) {
    StateGuard guard(state_lock());
    // Reached only when no posted message or input matched, so work queued before or after
    // PostQuitMessage still comes out first. The filters aren't consulted.
    if (self.QuitPending) {
      msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(self.QuitCode), 0, 0, {}};
      if (remove) self.QuitPending = false;
      found = synthesized = true;
    }
  }
  if (!found && range_matches(AMin, AMax, WM_PAINT)) {
    StateGuard guard(state_lock());
    if (HWND hwnd = find_paint_window(self, AFilter)) {
      msg = MSG{hwnd, WM_PAINT, 0, 0, 0, {}};
      Window* w = window_ptr(hwnd);
      // A window that only asked for an internal paint loses the message once it is removed.
      if (remove && w && w->Update.Empty() && !w->NeedNcPaint) w->InternalPaint = false;
      found = synthesized = true;
    }
  }
  if (!found && range_matches(AMin, AMax, WM_TIMER) && find_due_timer(self, AFilter, remove, msg))
    found = synthesized = true;
  if (!found) {
    // The queue ran dry: the paints of this round go to the screen together (a loop that only
    // peeks, never waiting, shows them too). A look for certain messages only, as a control
    // makes while it paints, is no end of a round.
    if (!AFilter && AMin == 0 && AMax == 0) PresentDisplayDamage();
    return false;
  }
  // Quit, paint and timer messages are made up on the spot and get the present time and cursor
  // position. Posted ones keep the values stamped when they were posted.
  if (synthesized) {
    msg.time = GetTickCount();
    msg.pt = cursor_pos();
  }
  // Source of GetMessageTime and GetMessagePos; set even when the message stays in the queue.
  self.LastTime = msg.time;
  self.LastPos = msg.pt;
  // The hook gets a pointer to the local copy and can change it. Copying to AMsg comes afterwards,
  // so the caller, and GetMessageW's test for WM_QUIT, see the changed message.
  if (has_hooks(self, WH_GETMESSAGE))
    call_hooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(&msg));
  AMsg = msg;
  return true;
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

static bool valid_filter(HWND AFilter) {
  if (!AFilter || AFilter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) return true;
  return get_window(AFilter) != nullptr;
}

LRESULT SendMessageW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  return send_message(AWnd, AMsg, AWParam, ALParam);
}

// Returns 1 when the message was handled and hands its result out through AResult, so a result of
// 0 differs from a failure. AResult is cleared first and stays 0 on each failing path.
LRESULT SendMessageTimeoutW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT AFlags, UINT ATimeout,
                            DWORD_PTR* AResult) {
  if (AResult) *AResult = 0;
  if (IsForeignWindowHandle(AWnd)) {
    ForeignWindows* provider = GetForeignWindows();
    if (!provider || !provider->IsWindow(AWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    DWORD_PTR result = 0;
    if (!provider->SendMessageTimeout(AWnd, AMsg, AWParam, ALParam, AFlags, ATimeout, &result)) {
      SetLastError(ERROR_TIMEOUT);
      return 0;
    }
    if (AResult) *AResult = result;
    return 1;
  }
  if (AWnd == HWND_BROADCAST) {
    broadcast(AMsg, AWParam, ALParam, false);
    return 1;
  }
  auto window = get_window(AWnd);
  if (!window) return 0;
  LRESULT result = 0;
  if (window->IsDesktop || is_current_thread(window.get())) {
    result = call_window(window, AMsg, AWParam, ALParam);
  } else if (!send_across(window, AMsg, AWParam, ALParam, AFlags, ATimeout, result)) {
    return 0;
  }
  if (AResult) *AResult = static_cast<DWORD_PTR>(result);
  return 1;
}

// Calls directly on the owning thread; for another thread it only queues. TRUE then means queued,
// not handled, and no Sender is set because nobody waits.
BOOL SendNotifyMessageW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AWnd == HWND_BROADCAST) {
    broadcast(AMsg, AWParam, ALParam, false);
    return TRUE;
  }
  auto window = get_window(AWnd);
  if (!window) return FALSE;
  if (window->IsDesktop || is_current_thread(window.get())) {
    call_window(window, AMsg, AWParam, ALParam);
    return TRUE;
  }
  auto message = std::make_shared<SentMessage>();
  message->Hwnd = AWnd;
  message->Msg = AMsg;
  message->WParam = AWParam;
  message->LParam = ALParam;
  message->Notify = true;
  StateGuard guard(state_lock());
  if (!window->Thread || !window->Thread->Alive) return FALSE;
  window->Thread->Sent.push_back(message);
  touch_thread(*window->Thread);
  return TRUE;
}

BOOL PostMessageW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // Without a window the message goes to the calling thread's own queue, with a null hwnd;
  // DispatchMessageW ignores such messages unless they carry a timer procedure.
  if (!AWnd) return PostThreadMessageW(GetCurrentThreadId(), AMsg, AWParam, ALParam);
  if (AWnd == HWND_BROADCAST) return static_cast<BOOL>(broadcast(AMsg, AWParam, ALParam, true));
  auto window = get_window(AWnd);
  if (!window) return FALSE;
  MSG msg{AWnd, AMsg, AWParam, ALParam, GetTickCount(), cursor_pos()};
  StateGuard guard(state_lock());
  std::shared_ptr<ThreadState> thread = window->Thread;
  if (!thread || !thread->Alive) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (thread->Posted.size() >= kPostedLimit) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA_);
    return FALSE;
  }
  post_to_thread(*thread, msg);
  return TRUE;
}

BOOL PostThreadMessageW(DWORD AThreadId, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  auto thread = AThreadId == GetCurrentThreadId() ? current_thread_ptr() : find_thread(AThreadId);
  if (!thread) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  MSG msg{nullptr, AMsg, AWParam, ALParam, GetTickCount(), cursor_pos()};
  StateGuard guard(state_lock());
  // The thread may have ended between the lookup and the lock, so being found isn't enough.
  if (!thread->Alive) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  if (thread->Posted.size() >= kPostedLimit) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA_);
    return FALSE;
  }
  post_to_thread(*thread, msg);
  return TRUE;
}

// Sets a flag instead of queueing a message, so the quit waits behind posted messages and input
// and can't be refused by a full queue. Two calls before retrieval, with 1 and then 2, give a
// single WM_QUIT with code 2.
void PostQuitMessage(int AExitCode) {
  ThreadState& self = current_thread();
  StateGuard guard(state_lock());
  self.QuitPending = true;
  self.QuitCode = AExitCode;
  touch_thread(self);
}

BOOL PeekMessageW(LPMSG AMsg, HWND AWnd, UINT AFilterMin, UINT AFilterMax, UINT ARemove) {
  if (!AMsg || !valid_filter(AWnd)) return FALSE;
  return peek_message(*AMsg, AWnd, AFilterMin, AFilterMax, ARemove);
}

// Has three outcomes: 1 for a message, 0 for WM_QUIT and -1 for an error. A loop that tests only
// for nonzero takes -1 for a message.
BOOL GetMessageW(LPMSG AMsg, HWND AWnd, UINT AFilterMin, UINT AFilterMax) {
  if (!AMsg || !valid_filter(AWnd)) {
    SetLastError(AMsg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  ThreadState& self = current_thread();
  for (;;) {
    std::uint64_t seen;
    {
      StateGuard guard(state_lock());
      // Must come before peek_message. Read afterwards, the count would already include a message
      // that arrived during the search, and the wait would sleep over it.
      seen = self.Generation;
    }
    if (peek_message(*AMsg, AWnd, AFilterMin, AFilterMax, PM_REMOVE)) return AMsg->message != WM_QUIT;
    if (!valid_filter(AWnd)) return -1; // the window it waited for is gone
    if (!wait_for_work(seen, AWnd, AFilterMin, AFilterMax)) {
      // Only reachable with the manual clock: no message, no timer, nobody else to send one.
      SetLastError(ERROR_TIMEOUT);
      return -1;
    }
  }
}

// Waits for something newer than the last peek, so messages which that peek left behind don't end
// the wait. A timer that is already due does.
BOOL WaitMessage() {
  ThreadState& self = current_thread();
  std::uint64_t seen;
  {
    StateGuard guard(state_lock());
    seen = self.PeekGeneration;
    ULONGLONG due = next_timer_due(self);
    if (due != 0 && due <= ClockMilliseconds()) return TRUE;
  }
  process_sent_messages();
  if (!wait_for_work(seen, nullptr, 0, 0)) {
    SetLastError(ERROR_TIMEOUT);
    return FALSE;
  }
  return TRUE;
}

// Calls the procedure for a retrieved message on the thread that owns the window. Timer messages
// with a procedure in lParam bypass the window, and that procedure gets the tick count as its last
// argument.
LRESULT DispatchMessageW(const MSG* AMsg) {
  if (!AMsg) return 0;
  ThreadState& self = current_thread();
  if ((AMsg->message == WM_TIMER || AMsg->message == WM_SYSTIMER) && AMsg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(AMsg->lParam);
    // Only a procedure of a live timer runs: a posted WM_TIMER must not call an arbitrary address.
    if (!timer_proc_valid(self, AMsg->hwnd, AMsg->wParam, proc)) return 0;
    proc(AMsg->hwnd, AMsg->message, AMsg->wParam, GetTickCount());
    return 0;
  }
  if (!AMsg->hwnd) return 0;
  auto window = get_window(AMsg->hwnd);
  if (!window) return 0;
  if (!is_current_thread(window.get())) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY_);
    return 0;
  }
  WNDPROC proc;
  {
    StateGuard guard(state_lock());
    proc = window->Proc;
  }
  // Needed when this loop runs inside the handler of a message sent by another thread: the 0 on
  // top makes InSendMessage false for the dispatched message, and the pop brings the outer state
  // back.
  self.CallKinds.push_back(0);
  LRESULT result = 0;
  try {
    result = proc ? CallWindowProcW(proc, AMsg->hwnd, AMsg->message, AMsg->wParam, AMsg->lParam) : 0;
  } catch (...) {
    self.CallKinds.pop_back();
    throw;
  }
  self.CallKinds.pop_back();
  return result;
}

// Tests one bit at a time to learn which kinds are waiting. Both halves of the result carry the
// same bits: a waiting paint alone, 0x0020, gives 0x00200020.
DWORD GetQueueStatus(UINT AFlags) {
  ThreadState& self = current_thread();
  StateGuard guard(state_lock());
  UINT status = 0;
  for (UINT bit : {QS_KEY, QS_MOUSEMOVE, QS_MOUSEBUTTON, QS_POSTMESSAGE, QS_TIMER, QS_PAINT, QS_SENDMESSAGE})
    if ((AFlags & bit) && message_available(self, bit)) status |= bit;
  return (status << 16) | status;
}

BOOL GetInputState() { return (GetQueueStatus(QS_INPUT) & 0xFFFF) != 0; }

LONG GetMessageTime() { return static_cast<LONG>(current_thread().LastTime); }

// Keeps the low 16 bits of each coordinate, x in the low word. An x of -5 becomes 0xFFFB, so
// callers must read the halves as signed to get it back.
DWORD GetMessagePos() {
  POINT pt = current_thread().LastPos;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

LPARAM GetMessageExtraInfo() { return 0; }

BOOL InSendMessage() {
  ThreadState& self = current_thread();
  return !self.CallKinds.empty() && self.CallKinds.back() == 1;
}

DWORD InSendMessageEx(void*) {
  ThreadState& self = current_thread();
  if (self.CallKinds.empty() || self.CallKinds.back() != 1 || self.Receiving.empty()) return ISMEX_NOSEND;
  auto& message = self.Receiving.back();
  DWORD flags = message->Notify ? ISMEX_NOTIFY : ISMEX_SEND;
  if (message->Replied) flags |= ISMEX_REPLIED;
  return flags;
}

// Lets the waiting sender go on while the procedure is still running. Works once per message, and
// only inside a send that expects an answer; whatever the procedure returns later is ignored by
// finish_sent.
BOOL ReplyMessage(LRESULT AResult) {
  ThreadState& self = current_thread();
  if (self.CallKinds.empty() || self.CallKinds.back() != 1 || self.Receiving.empty()) return FALSE;
  auto message = self.Receiving.back();
  if (message->Replied || message->Notify) return FALSE;
  StateGuard guard(state_lock());
  message->Result = AResult;
  message->Replied = true;
  message->Done = true;
  if (message->Sender) wake_thread(*message->Sender);
  return TRUE;
}

namespace kx::win::detail {

void release_thread_windows(DWORD AThreadId);

// A thread that ends answers nothing any more: whoever waits on it is released, its windows go.
void thread_ended(ThreadState& AThread) {
  std::vector<std::shared_ptr<SentMessage>> pending;
  {
    StateGuard guard(state_lock());
    // Copied out before the queue is cleared, so that each waiting sender can be answered with 0
    // once the lock is released.
    pending.assign(AThread.Sent.begin(), AThread.Sent.end());
    AThread.Sent.clear();
    AThread.Posted.clear();
    AThread.Input.clear();
    AThread.Timers.clear();
    for (auto& head : AThread.Hooks) head.reset();
  }
  for (auto& message : pending) finish_sent(message, 0);
  release_thread_windows(AThread.Id);
}

} // namespace kx::win::detail
