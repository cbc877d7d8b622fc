#pragma once
// Thread hooks shared by the library. The window system gives one procedure per hook it installs;
// here any number of library procedures share one hook of each kind. A hook is installed with the
// first procedure of its kind and removed with the last, so it exists only while it is needed.
// Procedures run from the last registered to the first, and the next hook of the thread is
// always called.

#include <vector>

#include "foundation/qxUnits.h"
#include "platform/framework/Object.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/windef.h"
#include "platform/win/winuser.h"

KX_ENUM(TqxHookType, htKeyboard, htMouse, htWndProc, htGetMessage, htCBT);

// A procedure identified by its address; the same one may serve several kinds. A non-zero
// AHookResult replaces what the hook answers the window system.
using TqxHookProc = void (*)(int ACode, WPARAM wParam, LPARAM lParam, LRESULT& AHookResult);

// One shared hook of one kind.
class TqxSystemHook : public TObject {
  KX_CLASS(TqxSystemHook, TObject)
  explicit TqxSystemHook(TqxHookType AHookType);
  // Uninstalls a hook still installed; the unit's finalization reports that as a failed assertion.
  ~TqxSystemHook() override;

  bool HasProc(TqxHookProc AHookProc) const;
  // Installs the hook with the first procedure. A procedure already listed fails an assertion.
  void AddProc(TqxHookProc AHookProc);
  // Uninstalls the hook with the last procedure; an unlisted procedure is ignored.
  void RemoveProc(TqxHookProc AHookProc);
  LRESULT Dispatch(int ACode, WPARAM wParam, LPARAM lParam);

  HHOOK GetHandle() const { return FHandle; }
  TqxHookType GetHookType() const { return FHookType; }
  int GetProcCount() const { return static_cast<int>(FProcs.size()); }

private:
  void Install();
  void Uninstall();

  // 0 while not installed, and when installing failed: the procedures are then kept but never
  // called, and removing the last one has nothing to uninstall.
  HHOOK FHandle = nullptr;
  TqxHookType FHookType;
  std::vector<TqxHookProc> FProcs;
};

class TqxHookController : public TObject {
  KX_CLASS(TqxHookController, TObject)
  TqxHookController();
  ~TqxHookController() override;
  void SetHook(TqxHookType AHookType, TqxHookProc AHookProc);
  // From every kind, keyboard first.
  void ReleaseHook(TqxHookProc AHookProc);
  TqxSystemHook* GetHook(TqxHookType AHookType) const { return FHooks[AHookType]; }

private:
  void CreateHooks();
  void DestroyHooks();
  TqxSystemHook* FHooks[htCBT + 1] = {};
};

// The process-wide controller: from the unit's initialization to its finalization, else nil.
TqxHookController* qxHookController();
void qxAddHookProc(TqxHookType AHookType, TqxHookProc AHookProc);
void qxRemoveHookProc(TqxHookProc AHookProc);

// The hook controller's unit. Every procedure must be removed before it is finalized; one still
// registered then is unhooked and reported as a failed assertion.
extern const TqxUnit qxHooksUnit;

namespace detail {
// How hooks are installed: SetWindowsHookExW, unless a test needs installing to fail.
extern HHOOK (*qx_set_windows_hook)(int AIdHook, HOOKPROC AProc, HINSTANCE AModule, DWORD AThreadId);
} // namespace detail
