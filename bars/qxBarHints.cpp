#include "bars/qxBarHints.h"

#include "bars/qxBarControl.h"
#include "bars/qxBarHintWindow.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerList.h"
#include "controls/kxControlsRoutines.h"
#include "controls/qxCustomHint.h"
#include "platform/win/winuser.h"

namespace {

// The hint timer is a show timer until the hint shows, then a hide timer; the hidden-hint timer
// runs for 400 ms after a hint vanished, while the next one may show at once.
struct THintState {
  THintWindow* Window = nullptr;
  UINT_PTR HintTimer = 0;
  UINT_PTR HiddenHintTimer = 0;
  TqxBarManager* Manager = nullptr;
  bool Requested = false;
  bool Shown = false;
  bool RecentlyHidden = false;
  bool CustomHint = false;
  String Text;
};

THintState& state() {
  static THintState hint;
  return hint;
}

constexpr UINT kCustomHintShowPause = 1000;
constexpr UINT kCustomHintHidePause = 10000;
constexpr UINT kRecentlyHiddenTime = 400;

void stop_timer(UINT_PTR& ATimer) {
  if (ATimer != 0) KillTimer(nullptr, ATimer);
  ATimer = 0;
}

bool window_showing() {
  THintWindow* window = state().Window;
  return window != nullptr && window->HandleAllocated() && IsWindowVisible(window->GetHandle());
}

void hide_window() {
  if (window_showing()) ShowWindow(state().Window->GetHandle(), SW_HIDE);
  state().Shown = false;
}

bool manager_alive(TqxBarManager* AManager) {
  return AManager != nullptr && qxBarManagerList()->IndexOf(AManager) >= 0 &&
         !AManager->GetComponentState().Contains(csDestroying);
}

void hidden_hint_timer_proc(HWND, UINT, UINT_PTR, DWORD) {
  stop_timer(state().HiddenHintTimer);
  state().RecentlyHidden = false;
}

void show_hint();

void hint_timer_proc(HWND, UINT, UINT_PTR, DWORD) {
  THintState& hint = state();
  if (!manager_alive(hint.Manager)) return;
  stop_timer(hint.HintTimer);
  if (hint.Shown)
    hide_window();
  else
    show_hint();
}

UINT show_pause(TqxBarManager* AManager) {
  if (state().CustomHint) return kCustomHintShowPause;
  auto* window = dynamic_cast<TqxBarHintWindow*>(state().Window);
  return window != nullptr ? window->ComingHintShowPause(AManager, state().Text) : kCustomHintShowPause;
}

UINT hide_pause() {
  if (state().CustomHint) return kCustomHintHidePause;
  auto* window = dynamic_cast<TqxBarHintWindow*>(state().Window);
  return window != nullptr ? window->HideDelay() : kCustomHintHidePause;
}

void show_hint() {
  THintState& hint = state();
  TqxBarManager* manager = hint.Manager;
  String text = hint.Text;
  String shortcut;
  TObject* object = manager->GetHintObject();
  auto* source = dynamic_cast<IqxBarHintSource*>(object);
  if (text.empty() && source != nullptr) {
    if (!source->IsHintEnabled() && !manager->GetShowHintForDisabledItems()) {
      hide_window();
      return;
    }
    source->GetHintText(text, shortcut);
    if (!manager->GetShowShortCutInHint() && !(Application != nullptr && Application->GetHintShortCuts()))
      shortcut.clear();
  }
  // The application's hint window takes the shortcut as part of the text; the bar hint window
  // asks the manager for it.
  if (hint.CustomHint) {
    text += shortcut;
    shortcut.clear();
    // The application has its say on the hint of the source's control: its text and colour.
    auto* custom = dynamic_cast<IqxBarCustomHintSource*>(object);
    THintInfo info;
    TRect unused;
    // The application's handler may free the hinted control, its form, or the last manager and
    // with it the hint window: the hint then ends here.
    const detail::object_watch manager_alive(manager);
    const bool built =
        !text.empty() && qxBuildHintInfo(info, hint.Window, custom != nullptr ? custom->GetHintControl() : nullptr,
                                         static_cast<int>(hide_pause()), nullptr, unused, text);
    if (!manager_alive.alive() || hint.Manager != manager || manager->GetHintObject() != object) return;
    if (!built) {
      hide_window();
      return;
    }
    text = info.HintStr;
    hint.Window->SetColor(info.HintColor);
    // A window that places itself learns the cursor rectangle of the hinted control.
    if (auto* area = dynamic_cast<IkxHintWindowArea*>(hint.Window);
        area != nullptr && info.HintControl != nullptr)
      area->SetHintAreaBounds(TRect(info.HintControl->ClientToScreen(info.CursorRect.TopLeft()),
                                    info.HintControl->ClientToScreen(info.CursorRect.BottomRight())),
                              true);
  }
  manager->SetHintShortCut(shortcut);
  TRect rect = hint.Window->CalcHintRect(GetSystemMetrics(SM_CXSCREEN), text, manager);
  if (rect.IsEmpty() || (hint.CustomHint && text.empty())) {
    hide_window();
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  TPoint at(cursor);
  if (hint.CustomHint) {
    at.Y += GetSystemMetrics(SM_CYCURSOR);
  } else if (source != nullptr) {
    at = source->GetHintPosition(TPoint(cursor), rect.Height());
  }
  rect.Offset(at.X, at.Y);
  FitRectToWorkArea(rect, at);
  qxActivateHintWindow(hint.Window, rect, text + shortcut);
  hint.Shown = true;
  hint.HintTimer = SetTimer(nullptr, 0, hide_pause(), hint_timer_proc);
}

} // namespace

THintWindow* qxBarHintWindow() { return state().Window; }

void qxBarFreeHintWindow() {
  THintState& hint = state();
  stop_timer(hint.HintTimer);
  stop_timer(hint.HiddenHintTimer);
  THintWindow* window = hint.Window;
  hint = THintState();
  if (window != nullptr) window->Free();
}

void qxBarForgetHintManager(TqxBarManager* AManager) {
  THintState& hint = state();
  if (hint.Manager != AManager) return;
  AManager->SetHintObject(nullptr);
  if (hint.HintTimer != 0) {
    stop_timer(hint.HintTimer);
    hide_window();
  }
  stop_timer(hint.HiddenHintTimer);
  hint.Manager = nullptr;
  hint.Requested = false;
}

void TqxBarManager::EnsureHintWindow() {
  THintState& hint = state();
  THintWindowClass needed = FCustomHintSuppoted && !FUseBarHintWindow
                                ? ActiveHintWindowClass()
                                : THintWindowClass(TqxBarHintWindow::StaticClass());
  if (hint.Window != nullptr && hint.Window->ClassType() == needed.Class()) return;
  if (hint.Window != nullptr) hint.Window->Free();
  // Owned here, not by the application: it goes with the last manager.
  hint.Window = needed.Create(nullptr);
  hint.Shown = false;
}

UINT TqxBarManager::GetHintShowPause() {
  EnsureHintWindow();
  return show_pause(this);
}

void TqxBarManager::ActivateHint(bool AShow, const String& ACustomHint, TObject* AHintObject) {
  if (GetIsCustomizing() || !FShowHint) return;
  auto* custom = dynamic_cast<IqxBarCustomHintSource*>(AHintObject);
  FCustomHintSuppoted = custom != nullptr && custom->SupportsCustomHint();
  EnsureHintWindow();
  THintState& hint = state();
  hint.CustomHint = FCustomHintSuppoted && !FUseBarHintWindow;
  if (AShow && !hint.CustomHint)
    if (auto* window = dynamic_cast<TqxBarHintWindow*>(hint.Window); window && window->GetIsScreenTipWindow())
      hide_window();
  if (!AShow && !hint.Requested) return;
  hint.Requested = AShow;
  hint.Text = ACustomHint;
  FHintObject = AHintObject;
  hint.Manager = this;
  hint.Shown = false;
  stop_timer(hint.HintTimer);
  // A request with neither text nor object shows only the hint of a selected control of a bar
  // that is not in use; over an empty place it is a hint that went. A hint hidden while a bar goes
  // leaves its selected control, which may be going with it, alone.
  TCustomqxBarControl* selected_bar =
      AShow && FSelectedItem != nullptr ? FSelectedItem->GetParent() : nullptr;
  const bool wanted = AShow && ((selected_bar != nullptr && !selected_bar->GetIsActive()) ||
                                !ACustomHint.empty() || AHintObject != nullptr);
  if (wanted) {
    if (window_showing() || hint.RecentlyHidden)
      show_hint();
    else
      hint.HintTimer = SetTimer(nullptr, 0, show_pause(this), hint_timer_proc);
  } else if (window_showing()) {
    hide_window();
    if (AShow) {
      hint.RecentlyHidden = true;
      stop_timer(hint.HiddenHintTimer);
      hint.HiddenHintTimer = SetTimer(nullptr, 0, kRecentlyHiddenTime, hidden_hint_timer_proc);
    }
  }
}
