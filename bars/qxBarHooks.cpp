#include "bars/qxBarHooks.h"

#include <vector>

#include "bars/qxBarAccessibility.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "bars/qxBarWindowRoutines.h"
#include "controls/kxControlsRoutines.h"
#include "foundation/kxClassesBases.h"
#include "platform/framework/Forms.h"
#include "platform/win/winuser.h"

namespace {

struct TInputState {
  WORD HandledKey = 0;
  bool KeyHandled = false;
  bool AltPressed = false;
  bool ApplicationActive = true;
  bool SwitchingToOtherApplication = false;
  bool Watching = false; // the hooks hear the application's activation
  bool InMouseHook = false;
};

TInputState& input() {
  static TInputState state;
  return state;
}

bool key_down(LPARAM AKeyData) { return (AKeyData & (LPARAM(1) << 31)) == 0; }
bool key_repeat(LPARAM AKeyData) { return (AKeyData & (LPARAM(1) << 30)) != 0; }
bool held(int AKey) { return GetKeyState(AKey) < 0; }

void remember_key(WORD AKey) {
  input().HandledKey = AKey;
  input().KeyHandled = true;
}

void forget_key() { input().KeyHandled = false; }

bool is_handled_key(WORD AKey) { return input().KeyHandled && input().HandledKey == AKey; }

TShiftState held_shift_state() {
  TShiftState shift;
  if (held(VK_SHIFT)) shift.Include(ssShift);
  if (held(VK_MENU)) shift.Include(ssAlt);
  if (held(VK_CONTROL)) shift.Include(ssCtrl);
  return shift;
}

// The open quick-customization popup of a toolbar's mark; null when none is open.
TCustomqxBarControl* quick_customization_popup() {
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  TCustomqxBarControl* quick = controller != nullptr ? controller->GetQuickControl() : nullptr;
  return quick != nullptr && qxBarIsLiveBarControl(quick) ? quick : nullptr;
}

// The keys of the keyboard navigation and of the bar in use. Answers whether the key was consumed.
bool handle_bar_key(WORD AKey, LPARAM AKeyData) {
  const bool down = key_down(AKeyData);
  if (is_handled_key(AKey) && !down) {
    forget_key();
    return true;
  }
  // A drag loop reads the keys itself.
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance();
      controller != nullptr && controller->GetDesignStates().Contains(dsKeyAlreadyProcessed))
    return false;
  TqxBarNavigationController* navigation = qxBarNavigationControllerInstance();
  const TShiftState shift = held_shift_state();
  if (navigation->NeedsKey(AKey, shift)) {
    remember_key(AKey);
    if (down) navigation->HandleKey(AKey, shift);
    return true;
  }
  if ((AKey == VK_SPACE && shift == TShiftState{ssAlt}) ||
      ((navigation->IsKeyTipsWaiting() || navigation->GetKeyTipsHandlingMode()) &&
       qxBarKeyProducesPrintableChar(AKey)))
    navigation->StopKeyboardHandling();
  TCustomqxBarControl* bar = qxBarGetActiveBarControl();
  // An internal bar (the customizing popup) is never in customizing mode itself.
  if (bar != nullptr && bar->HandleAllocated() && IsWindowEnabledWithParents(bar->GetHandle()) &&
      !bar->IsCustomizing()) {
    // An edit or combo that holds the focus takes its keys itself.
    if (auto* edit = dynamic_cast<TqxBarWinControl*>(bar->GetSelectedControl()); edit != nullptr && edit->GetFocused())
      return false;
    remember_key(AKey);
    SendMessageW(bar->GetHandle(), down ? WM_KEYDOWN : WM_KEYUP, AKey, AKeyData);
    // A key that closed the menu stays remembered while it is down: its key-up must not reach
    // the control that has the focus now.
    if (qxBarGetActiveBarControl() != nullptr || GetAsyncKeyState(AKey) >= 0) forget_key();
    return true;
  }
  if (navigation->GetSelectedObject() != nullptr) {
    remember_key(AKey);
    return true;
  }
  if (AKey == VK_MENU && bar == nullptr)
    if (TCustomqxBarControl* quick = quick_customization_popup()) {
      remember_key(AKey);
      quick->HideAll(bcrCancel);
      if (GetAsyncKeyState(VK_MENU) >= 0) forget_key();
      return true;
    }
  if (AKey == VK_ESCAPE && bar != nullptr && bar->HandleAllocated() && GetCapture() == bar->GetHandle()) {
    ReleaseCapture();
    return true;
  }
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  if (!down || controller == nullptr) return false;
  if (AKey == VK_ESCAPE) return controller->SelectParentComponent();
  if (AKey == VK_DELETE) return controller->DeleteSelectedObjects(held(VK_CONTROL), true);
  return false;
}

// The manager whose owner's window is AWnd or contains it through child windows; nil when none.
// For the menu keys a window counts only through the manager its navigation root answers: its
// main menu's.
TqxBarManager* manager_of_window(HWND AWnd, bool AMenuKey) {
  for (HWND wnd = AWnd; wnd != nullptr; wnd = HasChildStyle(wnd) ? GetParent(wnd) : nullptr) {
    if (AMenuKey) {
      IqxBarAccessibilityHelper* root = nullptr;
      if (qxBarRootAccessibleObject(wnd, root))
        if (TqxBarManager* manager = root->GetBarManager()) return manager;
      continue;
    }
    if (TWinControl* control = FindControl(wnd))
      if (TqxBarManager* manager = qxBarManagerOfOwner(control)) return manager;
  }
  return nullptr;
}

HWND form_window(TCustomForm* AForm) {
  return AForm != nullptr && AForm->HandleAllocated() ? AForm->GetHandle() : nullptr;
}

bool is_menu_key(WORD AKey) { return AKey == VK_MENU || AKey == VK_F10; }

// A toolbar that has the keyboard (its edit, or the navigation in it) takes the keys itself: no
// manager of its form handles them meanwhile.
bool has_focused_bar_control(TqxBarManager* AManager) {
  TqxBarManager* manager = AManager;
  do {
    if (manager->GetFocusedBarControl() != nullptr) return true;
    manager = qxBarManagerList()->NextActive(manager, true);
  } while (manager != nullptr && manager != AManager);
  return false;
}

TqxBarManager* keyboard_manager(WORD AKey) {
  const bool menu_key = is_menu_key(AKey);
  TqxBarManager* manager = manager_of_window(GetFocus(), menu_key);
  if (manager == nullptr && Screen != nullptr) {
    TCustomForm* form = Screen->GetActiveCustomForm();
    if (form != nullptr && form->GetFormStyle() == fsMDIForm && form->GetActiveMDIChild() != nullptr)
      form = form->GetActiveMDIChild();
    manager = manager_of_window(form_window(form), menu_key);
  }
  if (manager == nullptr && Application != nullptr) {
    HWND main = form_window(Application->GetMainForm());
    if (main != nullptr && IsWindowEnabled(main)) {
      manager = manager_of_window(main, menu_key);
      if (manager != nullptr && !manager->GetAllowCallFromAnotherForm()) manager = nullptr;
    }
  }
  if (manager == nullptr && !menu_key) {
    HWND active = GetActiveWindow();
    for (int i = 0; manager == nullptr && i < qxBarManagerList()->GetCount(); ++i) {
      TqxBarManager* candidate = qxBarManagerList()->ManagerAt(i);
      TCustomForm* form = qxBarFormOfControl(qxBarWindowedOwner(candidate->GetOwner()), qxBarTopLevelForm);
      if (active != nullptr && form_window(form) == active && IsWindowEnabled(active)) manager = candidate;
    }
  }
  if (manager != nullptr && (manager->GetIsCustomizing() || has_focused_bar_control(manager))) return nullptr;
  return manager;
}

TShiftState held_shift_without_alt() {
  TShiftState shift;
  if (held(VK_SHIFT)) shift.Include(ssShift);
  if (held(VK_CONTROL)) shift.Include(ssCtrl);
  return shift;
}

// Runs the item whose shortcut the key makes; failing that, with Alt down, goes to the link whose
// caption accelerator the key is. Answers whether the key was consumed.
bool handle_shortcut(TqxBarManager* AManager, WORD AKey, LPARAM AKeyData) {
  if (AManager->HandleShortCut(qxBarShortCutOfKeyMessage(AKey, AKeyData))) return true;
  if (!held(VK_MENU)) return false;
  const TShiftState shift = held_shift_without_alt();
  TqxBarItemLink* link = AManager->FindAcceleratorLink(AKey, shift);
  if (link == nullptr || !link->GetItem()->GetEnabled()) return false;
  TqxBarItemLinks* links = link->GetOwnerLinks();
  TCustomqxBarControl* bar = links->GetBarControl();
  TqxBarItemControl* control = link->GetControl();
  // The key goes on when there is nothing on screen to take it.
  if (bar == nullptr || control == nullptr) return false;
  TqxBarItemLink* next = links->FindLinkByAccelerator(AKey, shift, link);
  const bool unique = next == nullptr || next == link;
  // Links sharing the accelerator, and controls that keep the menus open, are only selected: the
  // user picks among them or works in them; a unique one is clicked at once.
  if (!control->ClosesMenuOnClick() || !unique)
    bar->BarGetFocus(control);
  else
    control->Trigger(false, 0);
  return true;
}

// The navigation root of the manager's form: its main menu's bar, when it has a window. It offers
// key tips only with a key-tip window manager.
IqxBarAccessibilityHelper* key_tips_root(TqxBarManager* AManager) {
  auto* owner = dynamic_cast<TWinControl*>(AManager->GetOwner());
  IqxBarAccessibilityHelper* root = nullptr;
  if (owner == nullptr || !owner->HandleAllocated() || !qxBarRootAccessibleObject(owner->GetHandle(), root))
    return nullptr;
  IqxBarKeyTipWindowsManager* windows = nullptr;
  return root->QueryKeyTipWindowsManager(windows) ? root : nullptr;
}

// Alt and F10 alone activate the main menu on their release; other keys run the item whose
// shortcut they make. Answers whether the key was consumed.
bool handle_menu_activation(WORD AKey, LPARAM AKeyData) {
  TqxBarManager* manager = keyboard_manager(AKey);
  if (manager == nullptr) return false;
  const bool down = key_down(AKeyData);
  const bool no_shift_keys = !held(VK_SHIFT) && !held(VK_MENU) && !held(VK_CONTROL);
  const bool f10 = manager->GetUseF10ForMenu() && AKey == VK_F10;
  const bool activation = (AKey == VK_MENU && !held(VK_CONTROL)) || (f10 && no_shift_keys);
  if (down && (!activation || is_handled_key(AKey))) {
    // The key is used with Alt, or alone: Alt no longer activates the menu on its release.
    input().AltPressed = false;
    qxBarNavigationControllerInstance()->EndKeyTipsWaiting(false);
    return handle_shortcut(manager, AKey, AKeyData);
  }
  IqxBarAccessibilityHelper* root = key_tips_root(manager);
  if (down) {
    if (!key_repeat(AKeyData)) {
      manager->HideHint();
      input().AltPressed = true;
      if (root != nullptr) qxBarNavigationControllerInstance()->BeginKeyTipsWaiting(root);
    }
    return false;
  }
  if ((AKey == VK_MENU && input().AltPressed) || (f10 && no_shift_keys)) {
    input().AltPressed = false;
    qxBarNavigationControllerInstance()->SelectDefaultObject(manager);
    if (root != nullptr) qxBarNavigationControllerInstance()->EndKeyTipsWaiting(true);
    return true;
  }
  qxBarNavigationControllerInstance()->EndKeyTipsWaiting(false);
  return false;
}

bool is_part_of_active_chain(TCustomqxBarControl* ABar, HWND AWnd) {
  if (ABar->HandleAllocated() && !IsWindowEnabled(ABar->GetHandle())) return true;
  return ABar->IsInActiveChain(AWnd);
}

// Closes the open menus on a click outside them; answers whether the message is discarded.
bool handle_outside_click(TCustomqxBarControl* ABar, UINT AMessage, HWND AWnd, POINT APoint) {
  if (input().InMouseHook) return false;
  input().InMouseHook = true;
  struct Leave {
    ~Leave() { input().InMouseHook = false; }
  } leave;
  const bool up_of_other_buttons = AMessage == WM_RBUTTONUP || AMessage == WM_NCRBUTTONUP ||
                                   AMessage == WM_MBUTTONUP || AMessage == WM_NCMBUTTONUP;
  if (up_of_other_buttons && !is_part_of_active_chain(ABar, AWnd)) return true;
  if (!qxBarIsMouseDownMessage(AMessage)) return false;
  // A drag opens and closes the menus under it itself.
  if (TqxBarManager* manager = ABar->GetBarManager(); manager != nullptr && manager->GetIsDragging()) return false;
  for (TCustomqxBarControl* bar = ABar; bar != nullptr;) {
    if (is_part_of_active_chain(bar, AWnd)) return bar->HookMessage(AWnd, AMessage, TPoint(APoint));
    bar->HideAll(bcrCancel);
    // A click whose window went with the menus reaches nothing.
    if (!IsWindow(AWnd) || !IsWindowVisible(AWnd)) return true;
    // A bar already closing its menus (whose close-up handler runs a loop of its own) stays
    // active: the click goes on as it is.
    TCustomqxBarControl* next = qxBarGetActiveBarControl();
    if (next == bar) break;
    bar = next;
  }
  return false;
}

// A quick-customization popup the mouse left closes on a click elsewhere; a left click on its
// toolbar's mark is left to the mark, which closes it itself.
void close_quick_popup_on_outside_click(UINT AMessage, HWND AWnd, POINT APoint) {
  TCustomqxBarControl* quick = quick_customization_popup();
  if (quick == nullptr || quick->GetIsActive()) return;
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  if (quick == controller->GetCustomizingBarControl() || quick->IsOwnWindow(AWnd)) return;
  if (auto* owner = dynamic_cast<TqxBarControl*>(quick->GetParentBar());
      owner != nullptr && owner->HandleAllocated() && owner->GetMarkScreenRect().Contains(TPoint(APoint)) &&
      AMessage != WM_RBUTTONDOWN && AMessage != WM_NCRBUTTONDOWN)
    return;
  quick->HideAll(bcrCancel);
}

// A manager whose owner is a child window has that window disabled while the dialog customizes
// it, and a disabled child lets the mouse through to its parent. A message over the owner is
// taken as the system reports one over a disabled form: addressed to the owner, with HTERROR, a
// button message in its non-client form. Answers whether the message was taken so.
bool redirect_to_customized_owner(HWND& AWnd, int& AHitTest, UINT& AMessage, POINT APoint) {
  TqxBarManager* manager = qxBarManagerList()->GetCustomizingBarManager();
  if (manager == nullptr || qxBarActiveCustomizationForm() == nullptr || AWnd == nullptr) return false;
  TWinControl* owner = qxBarWindowedOwner(manager->GetOwner());
  if (owner == nullptr || !owner->HandleAllocated() || !HasChildStyle(owner->GetHandle())) return false;
  const HWND owner_wnd = owner->GetHandle();
  HWND wnd = AWnd;
  while (wnd != owner_wnd) {
    POINT client = APoint;
    ScreenToClient(wnd, &client);
    const HWND child = ChildWindowFromPointEx(wnd, client, CWP_SKIPINVISIBLE);
    if (child == nullptr || child == wnd) return false;
    wnd = child;
  }
  AWnd = owner_wnd;
  AHitTest = HTERROR;
  if (AMessage >= WM_LBUTTONDOWN && AMessage <= WM_MBUTTONDBLCLK)
    AMessage = AMessage - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
  return true;
}

// While the customization dialog is open the customized form is disabled, and the system reports
// its windows with HTERROR: the bar window of the customizing manager under the cursor takes the
// mouse instead. Null when no such bar is there.
TCustomqxBarControl* customizing_bar_window_at(HWND AWnd, int AHitTest, POINT APoint) {
  if (AHitTest != HTERROR || qxBarFindFrameworkControl(AWnd) == nullptr) return nullptr;
  TqxBarManager* manager = qxBarManagerList()->GetCustomizingBarManager();
  if (manager == nullptr) return nullptr;
  TqxBarCustomCustomizationForm* form = qxBarActiveCustomizationForm();
  const HWND active = GetActiveWindow();
  TWinControl* owner = qxBarWindowedOwner(manager->GetOwner());
  const HWND owner_wnd = owner != nullptr && owner->HandleAllocated() ? owner->GetHandle() : nullptr;
  const bool dialog_active = form != nullptr && form->HandleAllocated() && active == form->GetHandle();
  if (!dialog_active && (active == nullptr || owner_wnd == nullptr || (active != owner_wnd && !IsChild(active, owner_wnd))))
    return nullptr;
  TqxBars* bars = manager->GetBars();
  for (int i = 0; i < bars->GetCount(); ++i) {
    TCustomqxBarControl* bar = bars->BarAt(i)->GetControl();
    if (bar == nullptr || !bar->HandleAllocated() || !IsWindowVisible(bar->GetHandle())) continue;
    RECT r{};
    GetWindowRect(bar->GetHandle(), &r);
    if (APoint.x >= r.left && APoint.x < r.right && APoint.y >= r.top && APoint.y < r.bottom) return bar;
  }
  return nullptr;
}

// The bar window taking a message of the disabled form hit-tests the point and sets the cursor as
// a window under the mouse does; answers the hit-test code.
int hit_test_customizing_bar(HWND AWnd, UINT AMessage, POINT APoint) {
  const LRESULT hit = SendMessageW(AWnd, WM_NCHITTEST, 0, MAKELPARAM(APoint.x, APoint.y));
  SendMessageW(AWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(AWnd),
               MAKELPARAM(static_cast<WORD>(hit), AMessage));
  return static_cast<int>(hit);
}

// The mouse message goes to the bar window as if it were enabled: in its client form, with the
// buttons and keys held now.
void forward_to_customizing_bar(TCustomqxBarControl* ABar, UINT AMessage, POINT APoint) {
  const HWND wnd = ABar->GetHandle();
  UINT message = AMessage;
  if (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) message = message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
  if (message != WM_MOUSEMOVE)
    if (TqxBarCustomCustomizationForm* form = qxBarActiveCustomizationForm(); form != nullptr && form->HandleAllocated())
      SetForegroundWindow(form->GetHandle());
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  auto down = [](int AKey) { return GetAsyncKeyState(AKey) < 0; };
  WPARAM keys = 0;
  if (down(swapped ? VK_RBUTTON : VK_LBUTTON)) keys |= MK_LBUTTON;
  if (down(swapped ? VK_LBUTTON : VK_RBUTTON)) keys |= MK_RBUTTON;
  if (down(VK_SHIFT)) keys |= MK_SHIFT;
  if (down(VK_CONTROL)) keys |= MK_CONTROL;
  if (down(VK_MBUTTON)) keys |= MK_MBUTTON;
  POINT client = APoint;
  ScreenToClient(wnd, &client);
  SendMessageW(wnd, message, keys, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
}

// A bar tracks the mouse over its child windows (an edit in a toolbar) too.
void track_mouse_over_bar_child(HWND AWnd, POINT APoint) {
  for (HWND parent = AWnd != nullptr && HasChildStyle(AWnd) ? GetParent(AWnd) : nullptr; parent != nullptr;
       parent = HasChildStyle(parent) ? GetParent(parent) : nullptr)
    if (auto* bar = dynamic_cast<TCustomqxBarControl*>(FindControl(parent))) {
      bar->MouseMoveOverChild(bar->ScreenToClient(TPoint(APoint)));
      return;
    }
}

// The messages a manager follows its owner's window by.
bool is_owner_message(UINT AMsg) {
  switch (AMsg) {
  case WM_ACTIVATE:
  case WM_SYSCOLORCHANGE:
  case WM_ACTIVATEAPP:
  case WM_CHILDACTIVATE:
  case WM_WINDOWPOSCHANGING:
  case WM_WINDOWPOSCHANGED:
  case WM_SYSCOMMAND:
  case WM_MDIACTIVATE:
  case WM_CREATE:
  case WM_DESTROY:
  case WM_CANCELMODE:
  case WM_HELP:
  case WM_DISPLAYCHANGE:
    return true;
  default:
    return false;
  }
}

// Messages of a form that the managers of the controls inside it follow too.
bool is_form_message(UINT AMsg) {
  switch (AMsg) {
  case WM_ACTIVATE:
  case WM_SYSCOLORCHANGE:
  case WM_ACTIVATEAPP:
  case WM_CANCELMODE:
  case WM_WINDOWPOSCHANGING:
  case WM_WINDOWPOSCHANGED:
  case WM_SYSCOMMAND:
  case WM_MDIACTIVATE:
    return true;
  default:
    return false;
  }
}

TqxBarManager* manager_owning_window(HWND AWnd) {
  TWinControl* control = qxBarFindFrameworkControl(AWnd);
  if (control == nullptr || !control->HandleAllocated() || control->GetHandle() != AWnd) return nullptr;
  return qxBarManagerOfOwner(control);
}

void dispatch_owner_message(const CWPSTRUCT& AMessage) {
  const HWND wnd = AMessage.hwnd;
  if (AMessage.message == WM_ACTIVATE) {
    // Activation moving between a window and its own parent or child is no change of the form's.
    const auto other = reinterpret_cast<HWND>(AMessage.lParam);
    if (other != nullptr && !qxBarIsAnotherProcessWindow(other) &&
        (IsChild(wnd, other) || IsChild(other, wnd)))
      return;
  }
  if (AMessage.message == WM_HELP)
    if (TqxBarManager* active = qxBarActiveBarManager()) {
      // Help asked while a menu is open is the open menu's.
      if (manager_owning_window(wnd) != active) {
        active->HandleOwnerMessage(wnd, AMessage.message, AMessage.wParam, AMessage.lParam);
        return;
      }
    }
  TqxBarManager* own = manager_owning_window(wnd);
  if (own != nullptr) own->HandleOwnerMessage(wnd, AMessage.message, AMessage.wParam, AMessage.lParam);
  // A window's activation is its visible parent's too (a form's tool window, owned by it).
  if (AMessage.message == WM_ACTIVATE)
    if (const HWND parent = GetParent(wnd); parent != nullptr && IsWindowVisible(parent))
      if (TqxBarManager* manager = manager_owning_window(parent); manager != nullptr && manager != own)
        manager->HandleOwnerMessage(wnd, AMessage.message, AMessage.wParam, AMessage.lParam);
  if (!is_form_message(AMessage.message)) return;
  TqxBarManagerList* list = qxBarManagerList();
  std::vector<TqxBarManager*> others;
  for (int i = 0; i < list->GetCount(); ++i) {
    TqxBarManager* manager = list->ManagerAt(i);
    if (manager == own || manager->IsDestroying()) continue;
    TWinControl* owner = qxBarWindowedOwner(manager->GetOwner());
    if (owner == nullptr || !owner->HandleAllocated() || owner->GetHandle() == wnd) continue;
    if (qxBarIsManagerOwnerWindow(manager, wnd) && qxBarFormOfControl(owner, qxBarTopLevelForm) != nullptr)
      others.push_back(manager);
  }
  // A handler may free managers: each is looked up again before it is called.
  for (TqxBarManager* manager : others)
    for (int i = 0; i < list->GetCount(); ++i)
      if (list->ManagerAt(i) == manager) {
        manager->HandleOwnerMessage(wnd, AMessage.message, AMessage.wParam, AMessage.lParam);
        break;
      }
}

// A child of the main form's MDI client window went, or was activated: the main form's manager
// follows.
void check_mdi_child(HWND AWnd) {
  TCustomForm* main = Application != nullptr ? Application->GetMainForm() : nullptr;
  if (main == nullptr || main->GetClientHandle() == nullptr || GetParent(AWnd) != main->GetClientHandle())
    return;
  if (TqxBarManager* manager = qxBarManagerOfOwner(main); manager != nullptr && !manager->IsDestroying())
    manager->CheckMDIChildState();
}

// The customization dialog hides and shows with the program's main MDI form, whichever form's
// bars it customizes; an open pop-up menu leaves it as it is.
void customization_dialog_follows_main_frame(const CWPSTRUCT& AMessage) {
  TCustomForm* main = Application != nullptr ? Application->GetMainForm() : nullptr;
  if (!kxIsMdiFrameForm(main) || !main->HandleAllocated() || main->GetHandle() != AMessage.hwnd) return;
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(AMessage.lParam);
  TqxBarCustomCustomizationForm* dialog = qxBarActiveCustomizationForm();
  if (pos == nullptr || dialog == nullptr || qxBarAnyPopupMenuShowing()) return;
  WINDOWPOS copy = *pos;
  dialog->UpdateVisibility(copy);
}

} // namespace

bool MDIButtonPressed = false;

bool qxBarAltPressed() { return input().AltPressed; }

void qxBarSetAltPressed(bool AValue) { input().AltPressed = AValue; }

void qxBarStartActivationWatch() {
  input().Watching = true;
  input().ApplicationActive = GetForegroundWindow() != nullptr;
  input().SwitchingToOtherApplication = false;
}

void qxBarEndActivationWatch() { input().Watching = false; }

bool qxBarApplicationActive() {
  return input().Watching ? input().ApplicationActive : GetForegroundWindow() != nullptr;
}

bool qxBarSwitchingToOtherApplication() { return input().Watching && input().SwitchingToOtherApplication; }

void BarKeyboardHookProc(int ACode, WPARAM wParam, LPARAM lParam, LRESULT& AHookResult) {
  if (ACode == HC_NOREMOVE) return;
  if (MDIButtonPressed) {
    AHookResult = 1;
    return;
  }
  if (ACode < 0 || wParam == VK_PROCESSKEY) return;
  const WORD key = static_cast<WORD>(wParam);
  if (handle_bar_key(key, lParam)) {
    AHookResult = 1;
    return;
  }
  if (GetCapture() == nullptr && handle_menu_activation(key, lParam)) AHookResult = 1;
}

void BarMouseHookProc(int ACode, WPARAM wParam, LPARAM lParam, LRESULT& AHookResult) {
  const UINT message = static_cast<UINT>(wParam);
  const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
  if (ACode == HC_ACTION && qxBarIsMouseDownMessage(message)) {
    qxBarNavigationControllerInstance()->ClearNavigationMode();
    input().AltPressed = false;
  }
  TCustomqxBarControl* bar = qxBarGetActiveBarControl();
  if (message == WM_MOUSEWHEEL && bar != nullptr) {
    // A window item that has the focus (an edit's) scrolls with the wheel; the menus do not.
    auto* item = dynamic_cast<TqxBarWinControl*>(bar->GetSelectedControl());
    if (item == nullptr || !item->GetFocused()) {
      AHookResult = 1;
      return;
    }
  }
  if (ACode != HC_ACTION || info == nullptr) return;
  if (GetCapture() == info->hwnd && message != WM_RBUTTONUP) return;
  HWND wnd = info->hwnd;
  int hit_test = static_cast<int>(info->wHitTestCode);
  UINT taken = message;
  redirect_to_customized_owner(wnd, hit_test, taken, info->pt);
  TCustomqxBarControl* customizing = customizing_bar_window_at(wnd, hit_test, info->pt);
  const HWND target = customizing != nullptr ? customizing->GetHandle() : wnd;
  if (customizing != nullptr) {
    TkxObjectLink* alive = kxNewObjectLink(customizing);
    hit_test = hit_test_customizing_bar(target, taken, info->pt);
    // The bar may have gone meanwhile: the message then reaches nothing.
    const bool gone = alive->Ref == nullptr || !IsWindow(target);
    kxFreeObjectLink(alive);
    if (gone) {
      AHookResult = 1;
      return;
    }
  }
  if (bar != nullptr && handle_outside_click(bar, taken, target, info->pt)) {
    AHookResult = 1;
    return;
  }
  if (qxBarIsMouseDownMessage(taken)) close_quick_popup_on_outside_click(taken, target, info->pt);
  if (qxBarIsMouseDownMessage(taken)) {
    TqxBarNavigationController* navigation = qxBarNavigationControllerInstance();
    // The mouse ends the key tips; a bar the keyboard selected closes on its own (outside clicks)
    // and takes the selection with it.
    if (navigation->IsKeyTipsWaiting() || navigation->GetKeyTipsHandlingMode())
      navigation->StopKeyboardHandling();
  }
  if (customizing != nullptr) {
    forward_to_customizing_bar(customizing, taken, info->pt);
    AHookResult = 1;
    return;
  }
  if (message == WM_MOUSEMOVE) track_mouse_over_bar_child(info->hwnd, info->pt);
}

void BarCallWndProcHookProc(int ACode, WPARAM, LPARAM lParam, LRESULT&) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (ACode != HC_ACTION || message == nullptr) return;
  if (message->message == WM_ACTIVATE && LOWORD(message->wParam) == WA_INACTIVE &&
      qxBarIsAnotherProcessWindow(reinterpret_cast<HWND>(message->lParam)) && message->lParam != 0)
    input().SwitchingToOtherApplication = true;
  // What the managers do about the application's activation sees it already changed.
  if (message->message == WM_ACTIVATEAPP) {
    input().SwitchingToOtherApplication = false;
    input().ApplicationActive = message->wParam != 0;
    if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
      controller->SynchronizeLastSelectedItem();
  }
  if (is_owner_message(message->message)) dispatch_owner_message(*message);
  if (message->message == WM_WINDOWPOSCHANGED) customization_dialog_follows_main_frame(*message);
  // A child restored without being activated again tells of it only by its new size.
  if (message->message == WM_DESTROY || message->message == WM_CHILDACTIVATE ||
      message->message == WM_MDIACTIVATE || message->message == WM_SIZE)
    check_mdi_child(message->hwnd);
}
