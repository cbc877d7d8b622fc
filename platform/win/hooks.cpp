// Thread hooks: one chain per kind and thread, the latest hook first. A hook unhooked while its
// procedure runs keeps its link to the next one, so CallNextHookEx from inside it still works.

#include "platform/rtl/HandleTable.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

kx::HandleTable<Hook>& hook_table() {
  static auto* table = new kx::HandleTable<Hook>;
  return *table;
}

std::shared_ptr<Hook>& chain_head(ThreadState& AThread, int AKind) { return AThread.Hooks[AKind + 1]; }

// Every message sent passes here while a window-procedure hook is installed: links are followed
// by reference and the one found is moved into the calls, not copied.
std::shared_ptr<Hook> live_from(const std::shared_ptr<Hook>& AHook) {
  const std::shared_ptr<Hook>* hook = &AHook;
  while (*hook && (*hook)->Removed) hook = &(*hook)->Next;
  return *hook;
}

LRESULT call_hook(std::shared_ptr<Hook> AHook, int ACode, WPARAM AWParam, LPARAM ALParam) {
  ThreadState& self = current_thread();
  HOOKPROC proc = AHook->Proc;
  self.HookCalls.push_back(std::move(AHook));
  struct Pop {
    ThreadState& Thread;
    ~Pop() { Thread.HookCalls.pop_back(); }
  } pop{self};
  return proc(ACode, AWParam, ALParam);
}

} // namespace

bool has_hooks(ThreadState& AThread, int AKind) {
  StateGuard guard(state_lock());
  return chain_head(AThread, AKind) != nullptr;
}

LRESULT call_hooks(int AKind, int ACode, WPARAM AWParam, LPARAM ALParam) {
  std::shared_ptr<Hook> first;
  {
    StateGuard guard(state_lock());
    first = live_from(chain_head(current_thread(), AKind));
  }
  return first ? call_hook(std::move(first), ACode, AWParam, ALParam) : 0;
}

} // namespace kx::win::detail

using namespace kx::win::detail;

HHOOK SetWindowsHookExW(int AIdHook, HOOKPROC AProc, HINSTANCE, DWORD AThreadId) {
  if (AIdHook < WH_MSGFILTER || AIdHook > WH_MOUSE_LL) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (!AProc) {
    SetLastError(ERROR_INVALID_FILTER_PROC);
    return nullptr;
  }
  // Hooks of this system are thread hooks; a thread id of 0 means the calling thread.
  auto thread =
      AThreadId == 0 || AThreadId == GetCurrentThreadId() ? current_thread_ptr() : find_thread(AThreadId);
  if (!thread) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto hook = std::make_shared<Hook>();
  hook->Kind = AIdHook;
  hook->Proc = AProc;
  hook->ThreadId = thread->Id;
  std::uint32_t number = hook_table().Add(hook);
  if (!number) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  hook->Handle = HandleFromNumber<HHOOK>(number);
  StateGuard guard(state_lock());
  hook->Next = chain_head(*thread, AIdHook);
  chain_head(*thread, AIdHook) = hook;
  return hook->Handle;
}

BOOL UnhookWindowsHookEx(HHOOK AHook) {
  auto hook = hook_table().Remove(static_cast<std::uint32_t>(HandleToNumber(AHook)));
  if (!hook) {
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  auto thread = hook->ThreadId == GetCurrentThreadId() ? current_thread_ptr() : find_thread(hook->ThreadId);
  StateGuard guard(state_lock());
  hook->Removed = true;
  if (!thread) return TRUE;
  std::shared_ptr<Hook>* link = &chain_head(*thread, hook->Kind);
  while (*link && *link != hook) link = &(*link)->Next;
  if (*link) *link = hook->Next;
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK AHook, int ACode, WPARAM AWParam, LPARAM ALParam) {
  ThreadState& self = current_thread();
  std::shared_ptr<Hook> next;
  {
    StateGuard guard(state_lock());
    // The hook whose procedure is running decides where the chain goes on; the handle passed is
    // only a fallback (it may be 0 when installing the hook failed).
    if (!self.HookCalls.empty()) {
      next = live_from(self.HookCalls.back()->Next);
    } else {
      std::shared_ptr<Hook> current = hook_table().Find(static_cast<std::uint32_t>(HandleToNumber(AHook)));
      if (!current) return 0;
      next = live_from(current->Next);
    }
  }
  return next ? call_hook(std::move(next), ACode, AWParam, ALParam) : 0;
}
