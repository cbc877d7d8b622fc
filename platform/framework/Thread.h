#pragma once
// TThread: a worker thread with the framework's hand-over to the user-interface thread.
// Synchronize runs a method on the user-interface thread and waits for it; Queue leaves it there
// and goes on. The user-interface thread runs what is waiting whenever its message loop is idle,
// in WaitFor, and through CheckSynchronize.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/framework/Events.h"
#include "platform/framework/Object.h"
#include "platform/rtl/windef.h"

using TThreadMethod = TMethodEvent<>;

class TThread : public TObject {
  KX_CLASS(TThread, TObject)
  explicit TThread(bool ACreateSuspended = false);
  ~TThread() override;
  void AfterConstruction() override;

  void Start();
  void Resume() { Start(); }
  void Terminate() { FTerminated = true; }
  bool GetTerminated() const { return FTerminated; }
  bool GetFinished() const { return FFinished; }
  bool GetSuspended() const { return !FStarted; }
  // Waits until Execute has returned; on the user-interface thread the synchronized calls of the
  // thread and the messages sent to the thread's windows (a worker that moves or asks one of them
  // waits for the answer) are served meanwhile. Answers ReturnValue.
  int WaitFor();
  DWORD GetThreadID() const { return FThreadID; }
  // Read once the termination notification has run, so that the notification (or the user-interface
  // thread while the worker waits for it there) may still change it.
  bool GetFreeOnTerminate() const { return FFreeOnTerminate; }
  void SetFreeOnTerminate(bool AValue) { FFreeOnTerminate = AValue; }
  int GetReturnValue() const { return FReturnValue; }
  const TNotifyEvent& GetOnTerminate() const { return FOnTerminate; }
  void SetOnTerminate(const TNotifyEvent& AValue) { FOnTerminate = AValue; }
  // The exception Execute ended with, if any.
  std::exception_ptr GetFatalException() const { return FFatalException; }

  void Synchronize(const TThreadMethod& AMethod);
  void Queue(const TThreadMethod& AMethod);
  static void Synchronize(TThread* AThread, const TThreadMethod& AMethod);
  static void Queue(TThread* AThread, const TThreadMethod& AMethod);
  // Drops the queued calls of a thread that is going away.
  static void RemoveQueuedEvents(TThread* AThread);

protected:
  virtual void Execute() = 0;
  virtual void DoTerminate();
  void SetReturnValue(int AValue) { FReturnValue = AValue; }

private:
  void Run();

  std::thread FThread;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  bool FStarted = false;
  bool FCreateSuspended;
  std::atomic<bool> FFreeOnTerminate{false};
  DWORD FThreadID = 0;
  int FReturnValue = 0;
  std::exception_ptr FFatalException;
  TNotifyEvent FOnTerminate;
};

// Runs the calls waiting for the user-interface thread; true when any ran. With a timeout, waits
// that long (milliseconds) for one to arrive.
bool CheckSynchronize(int ATimeout = 0);
DWORD MainThreadID();
// Told when a call starts waiting for the user-interface thread (the application wakes its loop).
extern TNotifyEvent WakeMainThread;
