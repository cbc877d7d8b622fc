// Threads, the clock, errors, version, synchronisation and movable memory.

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/rtl/HandleTable.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/internal.h"
#include "platform/win/kernelobject.h"
#include "platform/win/process.h"
#include "platform/win/winbase.h"

namespace kx::win::detail {
// Backs the Win32 calls for last errors, clocks, version, critical sections, events, waits and
// movable memory with Linux facilities. A HANDLE or HGLOBAL made here is a 32-bit table number
// widened to pointer size: events live in one table, memory blocks in another. Setting an event
// changes it under state_lock and wakes the sleeping threads. Each wait goes through wait_objects,
// which turns handles into shared pointers, tests them under that same lock, sleeps, and tests
// again. With the manual clock on, sleeps and waits run on simulated time instead of blocking for
// real.
LONGLONG performance_counter();
bool block_thread(int ATimeoutMs, const std::vector<int>& AExtraFds, const std::function<bool()>& AReady);
int timeout_until(ULONGLONG ADeadline);
bool manual_clock_wait(ULONGLONG ADeadline, const std::vector<int>& AFds,
                       const std::function<bool()>& AReady);
} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

namespace {

thread_local DWORD t_last_error = 0;

kx::HandleTable<KernelObject>& kernel_objects() {
  // Allocated once and not deleted, so handles still resolve while static objects are being
  // destroyed at exit.
  static auto* table = new kx::HandleTable<KernelObject>;
  return *table;
}

// An event is just a flag; what separates the two kinds is Acquire. A manual-reset event stays
// signalled until ResetEvent and so releases every waiter, while an auto-reset one is cleared by
// the first wait it satisfies. The flag has no lock of its own, so callers hold state_lock.
class EventObject : public KernelObject {
public:
  EventObject(bool AManual, bool AState) : FManual(AManual), FSignalled(AState) {}
  bool IsSignalled() override { return FSignalled; }
  void Acquire() override {
    if (!FManual) FSignalled = false;
  }
  void Set(bool AValue) { FSignalled = AValue; }

private:
  bool FManual;
  bool FSignalled;
};

// The handle names this record, not its bytes, which is what lets GlobalReAlloc move the storage
// while the HGLOBAL stays the same.
struct GlobalBlock {
  std::vector<BYTE> Bytes;
  UINT Flags = 0;
  int Locks = 0;
};

kx::HandleTable<GlobalBlock>& global_blocks() {
  static auto* table = new kx::HandleTable<GlobalBlock>;
  return *table;
}

std::uint32_t number_of(HANDLE AHandle) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(AHandle));
}

} // namespace

namespace kx::win {

HANDLE AddKernelObject(std::shared_ptr<KernelObject> AObject) {
  // If the table gives back 0, the caller sees a null HANDLE.
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(kernel_objects().Add(std::move(AObject))));
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE AHandle) {
  // Table numbers have 32 bits. Without this test number_of would cut 0x100000005 down to 5 and
  // find an unrelated object; it also turns away the pseudo handles -1 and -2.
  if (reinterpret_cast<std::uintptr_t>(AHandle) > 0xFFFFFFFFu) return nullptr;
  return kernel_objects().Find(number_of(AHandle));
}

void SignalKernelObjects() {
  // Every sleeping thread re-checks what it waits for.
  StateGuard guard(state_lock());
  wake_all_threads();
}

} // namespace kx::win

DWORD GetLastError() { return t_last_error; }
void SetLastError(DWORD AError) { t_last_error = AError; }

DWORD GetCurrentThreadId() {
  // The system call runs once per thread; later calls read the cached id.
  thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}
DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
// A pseudo handle with no table entry. CloseHandle recognises it by value, as it does the -2 of
// GetCurrentThread.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }
HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2)); }

// The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; GetTickCount64
// reads the same clock without the cut.
DWORD GetTickCount() { return static_cast<DWORD>(ClockMilliseconds()); }
ULONGLONG GetTickCount64() { return ClockMilliseconds(); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* ACount) {
  if (!ACount) return FALSE;
  *ACount = performance_counter();
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* AFrequency) {
  // The frequency fixes the unit of performance_counter at 100 ns: a difference of 25000 counts is
  // 2.5 ms. The two must change together.
  if (!AFrequency) return FALSE;
  *AFrequency = 10000000;
  return TRUE;
}

void Sleep(DWORD AMilliseconds) {
  // Simulated time moves forward by the full amount at once and the thread does not block.
  if (IsManualClock()) {
    AdvanceClock(AMilliseconds);
    return;
  }
  // Pending drawing goes out before the thread stops, otherwise it would stay unseen for the whole
  // pause.
  PresentDisplayDamage();
  // Split because tv_nsec must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
  timespec ts{static_cast<time_t>(AMilliseconds / 1000), static_cast<long>(AMilliseconds % 1000) * 1000000L};
  // A signal can cut nanosleep short. It then writes the time left into ts, so the next turn
  // sleeps only the remainder.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

BOOL GetVersionExW(OSVERSIONINFOW* AInfo) {
  // The caller states which structure it passed through the size field, and that decides whether
  // the extended fields may be written below. Any other size is refused before anything is stored.
  if (!AInfo || (AInfo->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                 AInfo->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  AInfo->dwMajorVersion = 6;
  AInfo->dwMinorVersion = 1;
  AInfo->dwBuildNumber = 7601;
  AInfo->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(AInfo->szCSDVersion, 0, sizeof AInfo->szCSDVersion);
  const char16_t sp[] = u"Service Pack 1";
  // Copies 30 bytes, 14 characters and the terminator; the memset before it leaves the rest of the
  // array zero.
  std::memcpy(AInfo->szCSDVersion, sp, sizeof sp);
  if (AInfo->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
    auto* ex = static_cast<OSVERSIONINFOEXW*>(AInfo);
    ex->wServicePackMajor = 1;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = 0x100; // single user
    ex->wProductType = 1;   // workstation
    ex->wReserved = 0;
  }
  return TRUE;
}

// Packs the same version as GetVersionExW: build in the high word, minor in the second byte, major
// in the lowest, giving 0x1DB10106. Change both together.
DWORD GetVersion() { return (7601u << 16) | (1u << 8) | 6u; }

BOOL IsWow64Process(HANDLE, BOOL* AWow64) {
  if (!AWow64) return FALSE;
  *AWow64 = FALSE;
  return TRUE;
}

// --- critical sections ----------------------------------------------------------------------------

void InitializeCriticalSection(LPCRITICAL_SECTION ASection) { ASection->Lock = new std::recursive_mutex; }
void DeleteCriticalSection(LPCRITICAL_SECTION ASection) {
  delete ASection->Lock;
  ASection->Lock = nullptr;
}
// The mutex is recursive, so the owning thread may enter again, and it must leave once for every
// successful enter before another thread gets in.
void EnterCriticalSection(LPCRITICAL_SECTION ASection) { ASection->Lock->lock(); }
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION ASection) { return ASection->Lock->try_lock(); }
void LeaveCriticalSection(LPCRITICAL_SECTION ASection) { ASection->Lock->unlock(); }

// --- events and waits -----------------------------------------------------------------------------

HANDLE CreateEventW(SECURITY_ATTRIBUTES*, BOOL AManualReset, BOOL AInitialState, LPCWSTR AName) {
  if (AName && *AName) {
    // Named events would be shared between processes: not something this system needs.
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // Comparing with FALSE turns any non-zero BOOL into true.
  return AddKernelObject(std::make_shared<EventObject>(AManualReset != FALSE, AInitialState != FALSE));
}

static BOOL set_event_state(HANDLE AEvent, bool AValue) {
  // The cast also rejects a valid handle to another kind of kernel object, which has no state to
  // set.
  auto object = std::dynamic_pointer_cast<EventObject>(FindKernelObject(AEvent));
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Waiters test the flag under this lock too, so it cannot change in the middle of a test.
  // SignalKernelObjects takes the lock again while it is held here, so it has to be re-entrant.
  StateGuard guard(state_lock());
  object->Set(AValue);
  // Only setting can satisfy a wait, so a reset wakes nobody.
  if (AValue) SignalKernelObjects();
  return TRUE;
}

BOOL SetEvent(HANDLE AEvent) { return set_event_state(AEvent, true); }
BOOL ResetEvent(HANDLE AEvent) { return set_event_state(AEvent, false); }

BOOL CloseHandle(HANDLE AHandle) {
  // Must come first: as numbers the pseudo handles exceed 32 bits and would fail the range test
  // below. Closing them does nothing and succeeds.
  if (AHandle == GetCurrentProcess() || AHandle == GetCurrentThread()) return TRUE;
  if (kx::process::is_process_handle(AHandle)) return kx::process::close_handle(AHandle);
  if (reinterpret_cast<std::uintptr_t>(AHandle) > 0xFFFFFFFFu ||
      !kernel_objects().Remove(number_of(AHandle))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

namespace kx::win::detail {

// Waits for kernel objects and, with AWakeMask, for messages. Answers the platform's wait codes.
DWORD wait_objects(DWORD ACount, const HANDLE* AHandles, bool AWaitAll, DWORD AMilliseconds, DWORD AWakeMask,
                   bool AMessages) {
  std::vector<std::shared_ptr<KernelObject>> objects;
  std::vector<int> fds;
  for (DWORD i = 0; i < ACount; ++i) {
    // The shared pointer keeps the object alive for the whole wait, even if another thread closes
    // its handle meanwhile. A bad handle fails the call before any signal has been consumed.
    auto object = FindKernelObject(AHandles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    fds.push_back(object->WaitFd());
    objects.push_back(std::move(object));
  }
  // 0 stands for no deadline in the rest of the function.
  ULONGLONG deadline = AMilliseconds == INFINITE ? 0 : ClockMilliseconds() + AMilliseconds;
  DWORD answer = WAIT_TIMEOUT;
  auto ready = [&]() -> bool {
    // An empty list takes the other branch, since "all of nothing" would count as signalled and
    // end the wait at once.
    if (AWaitAll && !objects.empty()) {
      bool all = true;
      // Every object is tested before the first Acquire, so an auto-reset event is not used up
      // while another object is still unsignalled.
      for (auto& object : objects) all = all && object->IsSignalled();
      if (all) {
        for (auto& object : objects) object->Acquire();
        answer = WAIT_OBJECT_0;
        return true;
      }
    } else {
      // The lowest signalled index wins and only that object is acquired; the others keep their
      // signal for a later wait.
      for (DWORD i = 0; i < objects.size(); ++i)
        if (objects[i]->IsSignalled()) {
          objects[i]->Acquire();
          answer = WAIT_OBJECT_0 + i;
          return true;
        }
    }
    if (AMessages && message_available(current_thread(), AWakeMask)) {
      // Messages answer with the index after the last handle: with two handles, WAIT_OBJECT_0 + 2.
      answer = WAIT_OBJECT_0 + ACount;
      return true;
    }
    return false;
  };
  bool looked = false;
  for (;;) {
    // Handled on every pass and before the lock is taken, so a thread waiting here still answers
    // messages sent to it.
    if (AMessages) process_sent_messages();
    {
      StateGuard guard(state_lock());
      if (ready()) return answer;
    }
    ULONGLONG now = ClockMilliseconds();
    if (deadline != 0 && now >= deadline) {
      // A wait whose time ran out before it ever slept still looks at its descriptors once, so
      // that input already waiting is not reported as a timeout.
      if (looked || IsManualClock()) return WAIT_TIMEOUT;
      looked = true;
      block_thread(0, fds, [&] { return ready(); });
      StateGuard guard(state_lock());
      // Tests answer instead of calling ready() again: a successful ready() has already consumed
      // the signal, and a second call could miss it or take another one.
      if (answer != WAIT_TIMEOUT) return answer;
      continue;
    }
    ULONGLONG wake = deadline;
    if (AMessages && (AWakeMask & QS_TIMER)) {
      ULONGLONG due = next_timer_due(current_thread());
      // Sleeps no longer than the next timer: with the deadline at 5000 and a timer due at 3000,
      // wake is 3000. The next pass then finds the timer through message_available or goes back to
      // sleep.
      if (due != 0 && (wake == 0 || due < wake)) wake = due;
    }
    if (IsManualClock()) {
      if (!manual_clock_wait(wake, fds, [&] { return ready(); })) {
        SetLastError(ERROR_TIMEOUT);
        return WAIT_FAILED;
      }
      StateGuard guard(state_lock());
      if (answer != WAIT_TIMEOUT) return answer;
    } else {
      block_thread(timeout_until(wake), fds, [&] { return ready(); });
      looked = true;
      StateGuard guard(state_lock());
      if (answer != WAIT_TIMEOUT) return answer;
    }
  }
}

} // namespace kx::win::detail

DWORD WaitForSingleObject(HANDLE AHandle, DWORD AMilliseconds) {
  // Process handles belong to the process layer, which does its own waiting.
  if (kx::process::is_process_handle(AHandle)) return kx::process::wait_handle(AHandle, AMilliseconds);
  return wait_objects(1, &AHandle, false, AMilliseconds, 0, false);
}

DWORD WaitForMultipleObjects(DWORD ACount, const HANDLE* AHandles, BOOL AWaitAll, DWORD AMilliseconds) {
  return wait_objects(ACount, AHandles, AWaitAll, AMilliseconds, 0, false);
}

DWORD MsgWaitForMultipleObjects(DWORD ACount, const HANDLE* AHandles, BOOL AWaitAll, DWORD AMilliseconds,
                                DWORD AWakeMask) {
  return wait_objects(ACount, AHandles, AWaitAll, AMilliseconds, AWakeMask, true);
}

DWORD MsgWaitForMultipleObjectsEx(DWORD ACount, const HANDLE* AHandles, DWORD AMilliseconds, DWORD AWakeMask,
                                  DWORD AFlags) {
  return wait_objects(ACount, AHandles, (AFlags & MWMO_WAITALL) != 0, AMilliseconds, AWakeMask, true);
}

// --- movable memory -------------------------------------------------------------------------------

HGLOBAL GlobalAlloc(UINT AFlags, SIZE_T ABytes) {
  auto block = std::make_shared<GlobalBlock>();
  try {
    // The bytes are zeroed whatever AFlags says.
    block->Bytes.assign(ABytes, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block->Flags = AFlags;
  std::uint32_t handle = global_blocks().Add(std::move(block));
  // Table numbers start above 0, so 0 means the block could not be entered.
  if (!handle) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(handle));
}

static std::shared_ptr<GlobalBlock> find_block(HGLOBAL AMem) {
  if (reinterpret_cast<std::uintptr_t>(AMem) > 0xFFFFFFFFu) return nullptr;
  auto block = global_blocks().Find(number_of(AMem));
  if (!block) SetLastError(ERROR_INVALID_HANDLE);
  return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL AMem, SIZE_T ABytes, UINT) {
  auto block = find_block(AMem);
  if (!block) return nullptr;
  try {
    // Keeps the bytes common to both sizes and zeroes any growth. The storage may move, so a
    // pointer from an earlier GlobalLock must be fetched again.
    block->Bytes.resize(ABytes, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return AMem;
}

void* GlobalLock(HGLOBAL AMem) {
  auto block = find_block(AMem);
  if (!block) return nullptr;
  ++block->Locks;
  // A zero-sized block still answers a valid address.
  return block->Bytes.empty() ? static_cast<void*>(block.get()) : block->Bytes.data();
}

BOOL GlobalUnlock(HGLOBAL AMem) {
  auto block = find_block(AMem);
  if (!block) return FALSE;
  if (block->Locks > 0) --block->Locks;
  // Tells a final unlock from a failure, as both return FALSE. After two locks the first unlock
  // returns TRUE, the second FALSE with ERROR_SUCCESS.
  SetLastError(ERROR_SUCCESS);
  return block->Locks > 0;
}

SIZE_T GlobalSize(HGLOBAL AMem) {
  auto block = find_block(AMem);
  return block ? block->Bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL AMem) {
  // Null comes back as success. Otherwise the result is null when the block was removed, even if
  // still locked, and the handle itself when it was not found.
  if (!AMem) return nullptr;
  if (reinterpret_cast<std::uintptr_t>(AMem) > 0xFFFFFFFFu || !global_blocks().Remove(number_of(AMem))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return AMem;
  }
  return nullptr;
}

UINT GlobalFlags(HGLOBAL AMem) {
  auto block = find_block(AMem);
  return block ? static_cast<UINT>(block->Locks & 0xFF) : 0x8000; // GMEM_INVALID_HANDLE
}
