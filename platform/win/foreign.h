#pragma once
// Top-level windows of other processes (the console hosts of decision 9). Their handles lie from
// kForeignWindowBase up; the window functions that the system applies to them (EnumWindows,
// GetWindowTextW, IsWindow, IsWindowVisible, GetWindowThreadProcessId, SendMessageTimeoutW) ask the
// installed provider: the console hosts of this user unless something else is installed; with
// none (SetForeignWindows(nullptr)), such handles are simply invalid.

#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/windef.h"

namespace kx::win {

constexpr std::uintptr_t kForeignWindowBase = 0x40000000;
inline bool IsForeignWindowHandle(HWND AWnd) {
  return HandleToNumber(AWnd) >= kForeignWindowBase && HandleToNumber(AWnd) < 0x80000000u;
}

class ForeignWindows {
public:
  virtual ~ForeignWindows() = default;
  // Live foreign top-level windows, enumerated after this process's own.
  virtual std::vector<HWND> TopLevelWindows() = 0;
  virtual bool IsWindow(HWND AWnd) = 0;
  virtual bool IsWindowVisible(HWND AWnd) = 0;
  virtual bool GetWindowText(HWND AWnd, String& AText) = 0;
  // The thread id (0 when unknown) and, through AProcessId, the owning process.
  virtual DWORD GetWindowThreadProcessId(HWND AWnd, DWORD* AProcessId) = 0;
  // Answers whether the message was delivered within ATimeout; AResult gets the answer.
  virtual bool SendMessageTimeout(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT AFlags,
                                  UINT ATimeout, DWORD_PTR* AResult) = 0;
};

// Installs the provider (null removes it); the caller keeps it alive while installed.
void SetForeignWindows(ForeignWindows* AProvider);
ForeignWindows* GetForeignWindows();

} // namespace kx::win
