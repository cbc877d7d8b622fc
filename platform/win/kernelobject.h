#pragma once
// Kernel objects behind HANDLE values (events here; processes from the process layer): one handle
// table, CloseHandle, and the waits. An object says whether it is signalled; a wait re-checks its
// objects whenever SignalKernelObjects is called or an object's descriptor becomes readable.

#include <memory>

#include "platform/rtl/windef.h"

namespace kx::win {

class KernelObject {
public:
  virtual ~KernelObject() = default;
  // Asked under the kernel lock.
  virtual bool IsSignalled() = 0;
  // A satisfied wait consumes the signal (auto-reset events); asked under the kernel lock.
  virtual void Acquire() {}
  // A descriptor that becomes readable when the object may have become signalled (-1: none).
  virtual int WaitFd() { return -1; }
};

HANDLE AddKernelObject(std::shared_ptr<KernelObject> AObject);
std::shared_ptr<KernelObject> FindKernelObject(HANDLE AHandle);
// Wakes every waiting thread to re-check its objects (call after a state change).
void SignalKernelObjects();

} // namespace kx::win
