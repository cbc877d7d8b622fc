#include "bars/qxBarWindowRoutines.h"

#include "controls/kxControlsRoutines.h"
#include "platform/win/winuser.h"

TWinControl* qxBarWindowedOwner(TComponent* AComponent) {
  for (TComponent* component = AComponent; component != nullptr; component = component->GetOwner())
    if (auto* control = dynamic_cast<TWinControl*>(component)) return control;
  return nullptr;
}

TCustomForm* qxBarFormOfControl(TControl* AControl, int AFormKind) {
  if (AControl == nullptr) return nullptr;
  TWinControl* windowed = dynamic_cast<TWinControl*>(AControl);
  if (windowed == nullptr) windowed = AControl->GetParent();
  if (windowed == nullptr) return nullptr;
  if (!windowed->HandleAllocated()) {
    if (!kxControlCanHaveHandle(windowed)) return nullptr;
    windowed->HandleNeeded();
  }
  TCustomForm* last = nullptr;
  for (HWND wnd = windowed->GetHandle(); wnd != nullptr; wnd = GetParent(wnd)) {
    if (auto* form = dynamic_cast<TCustomForm*>(FindControl(wnd))) {
      if (AFormKind == qxBarNearestForm) return form;
      if (AFormKind == qxBarMDIChildForm && kxIsMdiChildForm(form)) return form;
      last = form;
    }
    if ((GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return last;
}

TCustomForm* qxBarFormOfComponent(TComponent* AComponent) {
  return qxBarFormOfControl(qxBarWindowedOwner(AComponent), qxBarNearestForm);
}

bool qxBarIsAnotherProcessWindow(HWND AWnd) {
  if (AWnd == nullptr) return true;
  DWORD process = 0;
  GetWindowThreadProcessId(AWnd, &process);
  return process != GetCurrentProcessId();
}

bool qxBarStopTimer(HWND AWnd, UINT_PTR& ATimerID) {
  if (ATimerID == 0 || !KillTimer(AWnd, ATimerID)) return false;
  ATimerID = 0;
  return true;
}

void qxBarDropWindowHandle(HWND& AWnd, bool ADestroy) {
  if (ADestroy && AWnd != nullptr) DestroyWindow(AWnd);
  AWnd = nullptr;
}

bool qxBarIsParentFocused(HWND AWnd) {
  HWND focus = GetFocus();
  if (focus == nullptr || AWnd == nullptr) return false;
  if (AWnd == focus) return true;
  for (HWND wnd = AWnd; (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) != 0;) {
    wnd = GetParent(wnd);
    if (wnd == nullptr) break;
    if (wnd == focus) return true;
  }
  return false;
}

TWinControl* qxBarFindFrameworkControl(HWND AWnd) {
  for (HWND wnd = AWnd; wnd != nullptr; wnd = GetParent(wnd))
    if (TWinControl* control = FindControl(wnd)) return control;
  return nullptr;
}

HWND qxBarFirstFrameworkParent(HWND AWnd) {
  for (HWND wnd = AWnd; wnd != nullptr && (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) != 0;) {
    wnd = GetParent(wnd);
    if (wnd != nullptr && FindControl(wnd) != nullptr) return wnd;
  }
  return nullptr;
}
