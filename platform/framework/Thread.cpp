#include "platform/framework/Thread.h"

#include <chrono>
#include <deque>
#include <memory>

#include "platform/framework/Forms.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TThread) {}

TNotifyEvent WakeMainThread;

namespace {

DWORD main_thread_id = GetCurrentThreadId();

// Set whenever a call is queued for the user-interface thread or a thread ends: what WaitFor waits
// for beside the messages sent to that thread.
HANDLE sync_event() {
  static HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

struct sync_request {
  TThread* Thread = nullptr;
  TThreadMethod Method;
  bool Waited = false;
  bool Done = false;
  std::exception_ptr Error;
};

struct sync_queue {
  std::mutex Lock;
  std::condition_variable Arrived;   // a request was queued (the UI thread waits on it)
  std::condition_variable Completed; // a waited request ran (the worker waits on it)
  std::deque<std::shared_ptr<sync_request>> Requests;
};

sync_queue& queue() {
  static sync_queue q;
  return q;
}

void wake_main_thread() {
  if (WakeMainThread) {
    WakeMainThread(nullptr);
    return;
  }
  // The loop of the user-interface thread wakes for any message of its queue.
  PostThreadMessageW(main_thread_id, WM_NULL, 0, 0);
}

void enqueue(const std::shared_ptr<sync_request>& ARequest) {
  auto& q = queue();
  {
    std::lock_guard<std::mutex> guard(q.Lock);
    q.Requests.push_back(ARequest);
  }
  q.Arrived.notify_all();
  SetEvent(sync_event());
}

} // namespace

DWORD MainThreadID() { return main_thread_id; }

bool CheckSynchronize(int ATimeout) {
  if (GetCurrentThreadId() != main_thread_id) return false;
  auto& q = queue();
  std::deque<std::shared_ptr<sync_request>> pending;
  {
    std::unique_lock<std::mutex> guard(q.Lock);
    if (q.Requests.empty() && ATimeout > 0)
      q.Arrived.wait_for(guard, std::chrono::milliseconds(ATimeout), [&] { return !q.Requests.empty(); });
    pending.swap(q.Requests);
  }
  if (pending.empty()) return false;
  for (auto& request : pending) {
    try {
      request->Method();
    } catch (...) {
      if (request->Waited)
        request->Error = std::current_exception();
      else if (Application)
        Application->HandleException(request->Thread);
    }
    if (request->Waited) {
      std::lock_guard<std::mutex> guard(q.Lock);
      request->Done = true;
    }
  }
  q.Completed.notify_all();
  return true;
}

TThread::TThread(bool ACreateSuspended) : FCreateSuspended(ACreateSuspended) {}

void TThread::AfterConstruction() {
  TObject::AfterConstruction();
  if (!FCreateSuspended) Start();
}

TThread::~TThread() {
  if (FStarted && !FFinished) {
    Terminate();
    WaitFor();
  }
  if (FThread.joinable()) {
    if (FThread.get_id() == std::this_thread::get_id())
      FThread.detach();
    else
      FThread.join();
  }
  RemoveQueuedEvents(this);
}

void TThread::Start() {
  if (FStarted) return;
  FStarted = true;
  FThread = std::thread([this] { Run(); });
}

void TThread::Run() {
  FThreadID = GetCurrentThreadId();
  try {
    if (!FTerminated) Execute();
  } catch (...) {
    FFatalException = std::current_exception();
  }
  try {
    DoTerminate();
  } catch (...) {
  }
  bool freeOnTerminate = FFreeOnTerminate;
  {
    std::lock_guard<std::mutex> guard(queue().Lock);
    FFinished = true;
  }
  queue().Arrived.notify_all();
  SetEvent(sync_event());
  if (freeOnTerminate) {
    // Freed on the user-interface thread, where nobody waits for it any more.
    TThread* self = this;
    auto request = std::make_shared<sync_request>();
    request->Method = TThreadMethod([self] {
      if (self->FThread.joinable()) self->FThread.join();
      delete self;
    });
    enqueue(request);
    wake_main_thread();
  }
}

void TThread::DoTerminate() {
  if (FOnTerminate) Synchronize(TThreadMethod([this] { FOnTerminate(this); }));
}

int TThread::WaitFor() {
  if (!FStarted) return FReturnValue;
  if (GetCurrentThreadId() == main_thread_id) {
    // Serve the thread's synchronized calls and what it sends to our windows while waiting, or it
    // would never finish.
    auto& q = queue();
    HANDLE event = sync_event();
    while (true) {
      ResetEvent(event);
      CheckSynchronize();
      {
        std::lock_guard<std::mutex> guard(q.Lock);
        if (FFinished && q.Requests.empty()) break;
        // A wait nested in one of the calls may have taken the signal of what is queued now.
        if (!q.Requests.empty()) continue;
      }
      // Messages sent to this thread are handled inside the wait itself.
      MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_SENDMESSAGE);
    }
  }
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
  return FReturnValue;
}

void TThread::Synchronize(const TThreadMethod& AMethod) { Synchronize(this, AMethod); }

void TThread::Queue(const TThreadMethod& AMethod) { Queue(this, AMethod); }

void TThread::Synchronize(TThread* AThread, const TThreadMethod& AMethod) {
  if (GetCurrentThreadId() == main_thread_id) {
    AMethod();
    return;
  }
  auto request = std::make_shared<sync_request>();
  request->Thread = AThread;
  request->Method = AMethod;
  request->Waited = true;
  enqueue(request);
  wake_main_thread();
  auto& q = queue();
  std::unique_lock<std::mutex> guard(q.Lock);
  q.Completed.wait(guard, [&] { return request->Done; });
  if (request->Error) std::rethrow_exception(request->Error);
}

void TThread::Queue(TThread* AThread, const TThreadMethod& AMethod) {
  if (GetCurrentThreadId() == main_thread_id) {
    AMethod();
    return;
  }
  auto request = std::make_shared<sync_request>();
  request->Thread = AThread;
  request->Method = AMethod;
  enqueue(request);
  wake_main_thread();
}

void TThread::RemoveQueuedEvents(TThread* AThread) {
  auto& q = queue();
  std::lock_guard<std::mutex> guard(q.Lock);
  std::erase_if(q.Requests, [&](const auto& r) { return r->Thread == AThread && !r->Waited; });
}
