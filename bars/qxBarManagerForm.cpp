// The manager and its form: activation of the form and of the application shows and hides the
// floating bars, system colours, help, the form's window made and destroyed, and the MDI children
// of the main form (the maximized child's system menu on the main menu, and its menu merged).

#include <algorithm>
#include <vector>

#include "bars/qxBarBar.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarShadow.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarSubMenuEditor.h"
#include "bars/qxBarSystemMenuItem.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBars.h"
#include "controls/kxControlsMouse.h"
#include "controls/kxControlsRoutines.h"
#include "editors/kxContainerRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxOffice11.h"
#include "platform/framework/Forms.h"
#include "platform/win/winuser.h"

namespace {

// Floating bars that have a window.
std::vector<TqxBarControl*> floating_bar_controls(TqxBars* ABars) {
  std::vector<TqxBarControl*> result;
  for (int i = 0; ABars != nullptr && i < ABars->GetCount(); ++i) {
    TqxBar* bar = ABars->BarAt(i);
    auto* control = dynamic_cast<TqxBarControl*>(bar->GetControl());
    if (control != nullptr && bar->GetDockingStyle() == dsNone && control->HandleAllocated())
      result.push_back(control);
  }
  return result;
}

HWND window_of(TWinControl* AControl) {
  return AControl != nullptr && AControl->HandleAllocated() ? AControl->GetHandle() : nullptr;
}

// The form of AControl's window (AKind as qxBarFormOfControl's); none while the control has no
// window, which is not made for the asking.
TCustomForm* form_of(TWinControl* AControl, int AKind) {
  return window_of(AControl) != nullptr ? qxBarFormOfControl(AControl, AKind) : nullptr;
}

bool window_or_parent_minimized(HWND AWnd) {
  for (HWND wnd = AWnd; wnd != nullptr; wnd = GetParent(wnd)) {
    if (IsIconic(wnd)) return true;
    if ((GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return false;
}

// Every open menu and the bar in use close.
void close_active_bars() {
  if (TCustomqxBarControl* bar = qxBarGetActiveBarControl()) bar->HideAll(bcrCancel);
}

void clear_navigation_mode() {
  if (TqxBarNavigationController* controller = qxBarNavigationControllerInstance())
    controller->ClearNavigationMode();
}

bool is_form_window(HWND AWnd) { return dynamic_cast<TCustomForm*>(FindControl(AWnd)) != nullptr; }

// AWnd is the window of a bar of some manager whose form has ATopLevelForm as its top-level form.
bool is_bar_window_of_form(HWND AWnd, TCustomForm* ATopLevelForm) {
  auto* bar = dynamic_cast<TCustomqxBarControl*>(FindControl(AWnd));
  if (bar == nullptr || bar->GetBarManager() == nullptr) return false;
  TWinControl* owner = qxBarWindowedOwner(bar->GetBarManager()->GetOwner());
  return form_of(owner, qxBarTopLevelForm) == ATopLevelForm;
}

} // namespace

// --- the owner's messages ---------------------------------------------------------------------------

void TqxBarManager::HandleOwnerMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TComponent* owner = GetOwner();
  // The customization dialog's own bars follow the dialog, not a form of the application.
  TqxBarCustomCustomizationForm* dialog = qxBarActiveCustomizationForm();
  if ((owner != nullptr && owner->GetComponentState().Contains(csDestroying)) ||
      (dialog != nullptr && owner == dialog)) {
    if (AMsg == WM_DESTROY) SaveLayoutOnOwnerDestroy();
    return;
  }
  if (!FBars || FDestroying) return;
  switch (AMsg) {
  case WM_ACTIVATE:
    FormActivated(LOWORD(AWParam), HIWORD(AWParam) != 0, reinterpret_cast<HWND>(ALParam), AWnd);
    break;
  case WM_SYSCOLORCHANGE:
    HandleSysColorChange();
    break;
  case WM_ACTIVATEAPP:
    AppActivated(AWParam != 0);
    break;
  case WM_CHILDACTIVATE:
    SetMainFormActive(true);
    break;
  case WM_WINDOWPOSCHANGING:
    if (const auto* pos = reinterpret_cast<const WINDOWPOS*>(ALParam);
        pos != nullptr && (pos->flags & SWP_HIDEWINDOW))
      SetMainFormActive(false, true);
    break;
  case WM_WINDOWPOSCHANGED: {
    auto* pos = reinterpret_cast<WINDOWPOS*>(ALParam);
    // The customization dialog and the sub-menu editor show and hide with the form; the dialog's
    // showing may run the program's handlers.
    TkxObjectLink* alive = kxNewObjectLink(this);
    if (pos != nullptr)
      if (TqxBarCustomCustomizationForm* form = OwnCustomizationForm()) {
        form->UpdateVisibility(*pos);
        if (alive->Ref != nullptr) ShowSubMenuEditorWithOwner(pos->flags);
      }
    const bool gone = alive->Ref == nullptr;
    kxFreeObjectLink(alive);
    if (!gone) HandleWindowPosChanged(pos);
    break;
  }
  case WM_SYSCOMMAND:
    if ((AWParam & 0xFFF0) == SC_CLOSE && GetDesigning())
      if (TCustomqxBarControl* bar = qxBarGetActiveBarControl();
          bar != nullptr && bar->GetBarManager() == this)
        bar->HideAll(bcrCancel);
    break;
  case WM_MDIACTIVATE:
    SetMainFormActive(reinterpret_cast<HWND>(ALParam) == AWnd);
    break;
  case WM_CREATE:
    RestoreBarsOnOwnerCreate();
    break;
  case WM_CANCELMODE:
    HandleCancelMode();
    break;
  case WM_HELP:
    if (!GetDesigning()) HandleHelp(reinterpret_cast<const HELPINFO*>(ALParam));
    break;
  case WM_DISPLAYCHANGE:
    FitFloatingBarsToWorkArea();
    break;
  default:
    break;
  }
}

void TqxBarManager::HandleSysColorChange() {
  qxBarReadScreenColorDepth();
  qxBarRebuildCheckerBrush();
  FreeColorResources();
  CreateColorResources();
  qxReloadOffice11Colors();
  for (TqxBarControl* control : floating_bar_controls(FBars.get()))
    if (TqxBarShadow* shadow = control->GetShadow()) shadow->Refresh();
}

void TqxBarManager::ShowSubMenuEditorWithOwner(UINT AFlags) {
  TqxBarSubMenuEditor* editor = qxBarActiveSubMenuEditor();
  if (editor == nullptr || !editor->HandleAllocated() || editor->GetItemLinks() == nullptr ||
      editor->GetItemLinks()->GetBarManager() != this)
    return;
  if (AFlags & SWP_SHOWWINDOW)
    ShowWindow(editor->GetHandle(), SW_SHOWNA);
  else if (AFlags & SWP_HIDEWINDOW)
    ShowWindow(editor->GetHandle(), SW_HIDE);
}

void TqxBarManager::HandleWindowPosChanged(const WINDOWPOS* APos) {
  if (APos == nullptr || (APos->flags & SWP_SHOWWINDOW) == 0) return;
  TWinControl* owner = qxBarWindowedOwner(GetOwner());
  if (kxIsMdiChildForm(form_of(owner, qxBarMDIChildForm))) return;
  SetMainFormActive(true, true);
}

void TqxBarManager::HandleCancelMode() {
  // Alt held while a modal box took over no longer selects the main menu on its release.
  if (TqxBarNavigationController* controller = qxBarNavigationControllerInstance())
    controller->EndKeyTipsWaiting(false);
  clear_navigation_mode();
  FInternalState.Include(bisModalActivating);
  // A close-up handler of the menus may free the form and the manager with it.
  const detail::object_watch alive(this);
  struct Leave {
    TqxBarManager* Manager;
    const detail::object_watch& Alive;
    ~Leave() {
      if (Alive.alive()) Manager->FInternalState.Exclude(bisModalActivating);
    }
  } leave{this, alive};
  // An editor that locked cancel mode keeps the menus it opened.
  if (kxIsCancelModeLocked()) return;
  TCustomqxBarControl* bar = qxBarGetActiveBarControl();
  if (bar != nullptr && bar->GetBarManager() == this && bar->Kind() == bkSubMenu) bar->HideAll(bcrCancel);
}

// --- activation ---------------------------------------------------------------------------------------

void TqxBarManager::FormActivated(int AState, bool AMinimized, HWND AOtherWnd, HWND AWnd) {
  TWinControl* owner = qxBarWindowedOwner(GetOwner());
  TCustomForm* form = form_of(owner, qxBarMDIChildForm);
  TCustomForm* top = form_of(owner, qxBarTopLevelForm);
  if (form == nullptr) return;
  // An MDI child counts only while it is the active one.
  if (kxIsMdiChildForm(form) && window_of(form) != ActiveMDIChild()) return;
  const bool activating = AState != WA_INACTIVE;
  if (!activating && AOtherWnd != nullptr && is_bar_window_of_form(AOtherWnd, top)) return;
  if (TCustomqxBarControl* active = qxBarGetActiveBarControl(); active != nullptr && AOtherWnd != nullptr)
    if (TqxBarItemControl* selected = active->GetSelectedControl();
        selected != nullptr && selected->HasWindow() && selected->GetWindowHandle() == AOtherWnd)
      return;
  // An activation handled inside another (the customization dialog's, handed on) leaves the
  // outer one marked.
  const bool nested = FInternalState.Contains(bisFormActivating);
  FInternalState.Include(bisFormActivating);
  // Menus closed with the form's activation may free the form and the manager with it.
  const detail::object_watch alive(this);
  struct Leave {
    TqxBarManager* Manager;
    bool Nested;
    const detail::object_watch& Alive;
    ~Leave() {
      if (!Nested && Alive.alive()) Manager->FInternalState.Exclude(bisFormActivating);
    }
  } leave{this, nested, alive};
  const HWND form_wnd = window_of(form);
  // A modal window that took over from the form leaves the form active for the bars.
  const bool modal_took_over =
      FMainFormActive && form_wnd != nullptr && !IsWindowEnabled(form_wnd) && !GetDesigning();
  SetMainFormActive(modal_took_over || activating || AOtherWnd == form_wnd, false, AOtherWnd);
  if (!alive.alive()) return;
  // The form the customization dialog disabled hands its activation on to the dialog; the windows
  // the form owns (the dialog, an editor the dialog opened) keep their own.
  if (activating && FIsCustomizing && form_wnd != nullptr && !IsWindowEnabled(form_wnd) &&
      (AWnd == form_wnd || IsChild(form_wnd, AWnd)))
    if (TqxBarCustomCustomizationForm* dialog = OwnCustomizationForm(); dialog != nullptr && dialog->HandleAllocated()) {
      const HWND dialog_wnd = dialog->GetHandle();
      if (AWnd != dialog_wnd && !IsChild(dialog_wnd, AWnd))
        SendMessageW(dialog_wnd, WM_ACTIVATE, MAKEWPARAM(AState, AMinimized ? 1 : 0), reinterpret_cast<LPARAM>(form_wnd));
    }
  // The window that takes over may never tell the bar under the mouse that the mouse left it.
  if (!activating && AOtherWnd != form_wnd)
    for (int i = 0; FBars && i < FBars->GetCount(); ++i)
      if (TCustomqxBarControl* control = FBars->BarAt(i)->GetControl();
          control != nullptr && IsMouseTrackingActive(static_cast<IkxMouseTrackingCaller2*>(control))) {
        control->MouseLeave();
        break;
      }
}

void TqxBarManager::AppActivated(bool AActive) {
  if (FInternalState.Contains(bisModalActivating)) return;
  if (!AActive) {
    TCustomForm* form = form_of(qxBarWindowedOwner(GetOwner()), qxBarMDIChildForm);
    const HWND form_wnd = window_of(form);
    if (FMainFormActive && form_wnd != nullptr && !IsWindowEnabled(form_wnd))
      FInternalState.Include(bisWasActive);
    // The menus closed here may free the form and the manager with it.
    const detail::object_watch alive(this);
    SetMainFormActive(false);
    if (!alive.alive()) return;
    if (TCustomqxBarControl* bar = qxBarGetActiveBarControl(); bar != nullptr && bar->GetBarManager() == this)
      bar->HideAll(bcrCancel);
    if (!alive.alive()) return;
    if (FSelectedItem != nullptr)
      if (TCustomqxBarControl* parent = FSelectedItem->GetParent(); parent != nullptr && parent->HandleAllocated())
        SendMessageW(parent->GetHandle(), WM_MOUSELEAVE, 0, 0);
  } else if (FInternalState.Contains(bisWasActive)) {
    SetMainFormActive(true);
    FInternalState.Exclude(bisWasActive);
  }
}

void TqxBarManager::SetMainFormActive(bool AActive, bool AForce, HWND AWnd) {
  if (!AForce && AActive == FMainFormActive) return;
  FMainFormActive = AActive;
  ApplyMainFormActive(AActive, AForce, AWnd);
}

void TqxBarManager::SetHideFloatingBarsWhenInactive(bool AValue) {
  if (FHideFloatingBarsWhenInactive == AValue) return;
  FHideFloatingBarsWhenInactive = AValue;
  if (!FBars || GetComponentState().Contains(csLoading)) return;
  SetMainFormActive(FMainFormActive || !AValue, true);
}

void TqxBarManager::ApplyMainFormActive(bool AActive, bool AForce, HWND AWnd) {
  if (FInternalState.Contains(bisToolbarsVisibleChanging)) return;
  FInternalState.Include(bisToolbarsVisibleChanging);
  // The menus closed here may free the form and the manager with it.
  const detail::object_watch alive(this);
  struct Leave {
    TqxBarManager* Manager;
    const detail::object_watch& Alive;
    ~Leave() {
      if (Alive.alive()) Manager->FInternalState.Exclude(bisToolbarsVisibleChanging);
    }
  } leave{this, alive};
  const bool hide = FHideFloatingBarsWhenInactive || AForce;
  // Bars that stay show an active or an inactive caption.
  if (!hide)
    for (TqxBarControl* control : floating_bar_controls(FBars.get())) control->RecalcNonClientArea();
  TWinControl* owner = qxBarWindowedOwner(GetOwner());
  const HWND owner_wnd = window_of(owner);
  const bool in_mdi_child = kxIsMdiChildForm(form_of(owner, qxBarMDIChildForm));
  if (AActive) {
    if ((owner_wnd != nullptr && IsWindowVisible(owner_wnd) && !window_or_parent_minimized(owner_wnd)) ||
        in_mdi_child)
      // A selected control hears of its bar shown again and may change the bars meanwhile.
      for (TqxBarControl* control : floating_bar_controls(FBars.get()))
        if (qxBarIsLiveBarControl(control) && control->GetBar() != nullptr && control->GetBar()->GetVisible())
          control->ShowInactive();
    return;
  }
  TCustomForm* top = form_of(owner, qxBarTopLevelForm);
  const HWND top_wnd = window_of(top);
  if (AWnd != nullptr && top_wnd != nullptr && GetParent(AWnd) == top_wnd) return;
  if (TCustomqxBarControl* bar = qxBarGetActiveBarControl();
      bar != nullptr && bar->GetBarManager() == this && !bar->IsInActiveChain(AWnd))
    bar->HideAll(bcrCancel);
  clear_navigation_mode();
  if (!alive.alive()) return;
  if (!hide) {
    // The bars stay; the quick-customization popup of one of them does not.
    if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
      if (TCustomqxBarControl* quick = controller->GetQuickControl(); quick != nullptr && qxBarIsLiveBarControl(quick))
        quick->HideAll(bcrCancel);
    return;
  }
  // Focus that went to one of the program's own tool windows, or to the dialog that customizes
  // the bars, keeps the bars.
  if (AWnd != nullptr && IsWindow(AWnd) && !qxBarIsAnotherProcessWindow(AWnd) &&
      (Application == nullptr || AWnd != Application->GetHandle()) && !is_form_window(AWnd))
    return;
  if (TqxBarCustomCustomizationForm* dialog = qxBarActiveCustomizationForm();
      AWnd != nullptr && GetIsCustomizing() && dialog != nullptr && window_of(dialog) == AWnd)
    return;
  // A bar whose selected control cannot go now stays.
  for (TqxBarControl* control : floating_bar_controls(FBars.get()))
    if (IsWindowVisible(control->GetHandle()) && control->CanBeHidden()) control->Hide();
  if (!AForce && top_wnd != nullptr) SendMessageW(top_wnd, WM_NCACTIVATE, FALSE, 0);
}

// --- help ---------------------------------------------------------------------------------------------

void TqxBarManager::HandleHelp(const HELPINFO* AInfo) {
  if (AInfo == nullptr || AInfo->iContextType != HELPINFO_WINDOW) return;
  if (TCustomqxBarControl* active = qxBarGetActiveBarControl(); active != nullptr) {
    TqxBarItemControl* control = active->GetSelectedControl();
    TCustomqxBarControl* bar = active;
    // An entry without a context of its own takes the context of the entry that opened its menu.
    while (control == nullptr || control->GetItem() == nullptr || control->GetItem()->GetHelpContext() == 0) {
      auto* menu = dynamic_cast<TqxBarSubMenuControl*>(bar);
      TqxBarItemControl* parent_item = menu != nullptr ? menu->ParentItemControl() : nullptr;
      if (parent_item == nullptr || parent_item->GetParent() == nullptr) break;
      control = parent_item;
      bar = parent_item->GetParent();
    }
    ShowItemHelp(control != nullptr ? control : active->GetSelectedControl(), active);
    return;
  }
  auto* bar = dynamic_cast<TCustomqxBarControl*>(FindControl(static_cast<HWND>(AInfo->hItemHandle)));
  if (bar == nullptr || !bar->HandleAllocated()) return;
  const TPoint point = bar->ScreenToClient(TPoint(AInfo->MousePos.x, AInfo->MousePos.y));
  if (TqxBarItemControl* control = bar->ItemAtPos(point)) ShowItemHelp(control, bar);
}

void TqxBarManager::ShowItemHelp(TqxBarItemControl* AItemControl, TCustomqxBarControl* ABarControl) {
  const int own = AItemControl != nullptr && AItemControl->GetItem() != nullptr
                      ? AItemControl->GetItem()->GetHelpContext()
                      : 0;
  const int context = own != 0 ? own : (ABarControl != nullptr ? ABarControl->GetHelpContext() : 0);
  TRect bounds = AItemControl != nullptr ? AItemControl->GetItemBounds() : TRect();
  TCustomqxBarControl* parent = AItemControl != nullptr ? AItemControl->GetParent() : nullptr;
  if (parent != nullptr && parent->HandleAllocated())
    bounds = TRect(parent->ClientToScreen(bounds.TopLeft()),
                   parent->ClientToScreen(TPoint(bounds.Right, bounds.Bottom)));
  // A close-up handler of the menus may free the form and the manager with it.
  const detail::object_watch alive(this);
  close_active_bars();
  if (context == 0 || Application == nullptr || !alive.alive()) return;
  TCustomForm* form = form_of(qxBarWindowedOwner(GetOwner()), qxBarTopLevelForm);
  if (form == nullptr || !form->GetBorderIcons().Contains(biHelp)) {
    Application->HelpContext(context);
    return;
  }
  if (own != 0) {
    const int x = (bounds.Left + bounds.Right) / 2;
    Application->HelpCommand(HELP_SETPOPUP_POS, static_cast<LONG_PTR>(MAKELONG(x, bounds.Bottom)));
  }
  Application->HelpCommand(HELP_CONTEXTPOPUP, context);
}

// --- the work area --------------------------------------------------------------------------------------

void TqxBarManager::FitFloatingBarsToWorkArea() {
  TWinControl* owner = qxBarWindowedOwner(GetOwner());
  if (owner == nullptr || !FBars) return;
  TPoint centre(owner->GetWidth() / 2, owner->GetHeight() / 2);
  if (owner->HandleAllocated()) centre = owner->ClientToScreen(centre);
  const TRect work = qxBarWorkAreaAt(centre);
  for (int i = 0; i < FBars->GetCount(); ++i) {
    TqxBar* bar = FBars->BarAt(i);
    if (bar->GetDockingStyle() != dsNone) continue;
    auto* control = dynamic_cast<TqxBarControl*>(bar->GetControl());
    TRect r;
    if (control != nullptr && control->HandleAllocated()) {
      RECT window{};
      GetWindowRect(control->GetHandle(), &window);
      r = TRect(window.left, window.top, window.right, window.bottom);
    } else {
      r = Bounds(bar->GetFloatLeft(), bar->GetFloatTop(),
                 bar->GetFloatClientWidth() + bar->GetHorzContentOffsets(dsNone),
                 bar->GetFloatClientHeight() + bar->GetVertContentOffsets(dsNone));
    }
    TRect moved = r;
    if (moved.Bottom > work.Bottom) moved.Offset(0, work.Bottom - moved.Bottom);
    if (moved.Top < work.Top) moved.Offset(0, work.Top - moved.Top);
    if (moved.Right > work.Right) moved.Offset(work.Right - moved.Right, 0);
    if (moved.Left < work.Left) moved.Offset(work.Left - moved.Left, 0);
    if (moved.Left == r.Left && moved.Top == r.Top) continue;
    if (control != nullptr && control->HandleAllocated())
      SetWindowPos(control->GetHandle(), nullptr, moved.Left, moved.Top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else {
      // The developer did not move the bar: the form is not modified by it.
      LockDesignerModified(true);
      struct Unlock {
        TqxBarManager* Manager;
        ~Unlock() { Manager->LockDesignerModified(false, false); }
      } unlock{this};
      bar->SetFloatLeft(moved.Left);
      bar->SetFloatTop(moved.Top);
    }
  }
}

// --- MDI ----------------------------------------------------------------------------------------------

HWND TqxBarManager::ActiveMDIChild() {
  TCustomForm* main = Application != nullptr ? Application->GetMainForm() : nullptr;
  if (main == nullptr || main->GetClientHandle() == nullptr) return nullptr;
  return reinterpret_cast<HWND>(SendMessageW(main->GetClientHandle(), WM_MDIGETACTIVE, 0, 0));
}

void TqxBarManager::DoMDIButtonCommand(TqxBarMDIButton AButton) {
  static constexpr WPARAM kCommands[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
  if (HWND child = ActiveMDIChild())
    SendMessageW(child, WM_SYSCOMMAND, kCommands[static_cast<int>(AButton)], 0);
}

void TqxBarManager::AddInternalItem(TqxBarItem* AItem) {
  FInternalItems->Add(AItem);
  RemoveFromItemList(AItem);
}

void TqxBarManager::FreeInternalItems() { FInternalItems->Clear(); }

void TqxBarManager::CheckMDIChildState() {
  TComponent* owner = GetOwner();
  if (FDestroying || GetComponentState().Contains(csDestroying) ||
      (owner != nullptr && owner->GetComponentState().Contains(csDestroying)))
    return;
  const HWND child = ActiveMDIChild();
  const bool was_maximized = FIsMDIMaximized;
  FIsMDIMaximized = child != nullptr && IsZoomed(child);
  // The docks keep drawing: most changes of the active child change no bar at all.
  BeginUpdateKeepingRedraw();
  // The merges run the program's handlers, which may free this manager.
  const detail::component_watch self(this);
  try {
    if (child != FPrevActiveMDIChild) {
      const HWND previous = FPrevActiveMDIChild;
      // Set first: a handler that asks again sees the new state.
      FPrevActiveMDIChild = child;
      if (previous != nullptr) MDIStateChanged(1, previous);
      if (!self.alive()) return;
      if (child != nullptr) MDIStateChanged(0, child);
    } else if (was_maximized != FIsMDIMaximized) {
      MDIStateChanged(2, child);
    }
  } catch (...) {
    if (self.alive()) EndUpdate();
    throw;
  }
  if (!self.alive()) return;
  bool changed = false;
  for (int i = 0; i < FBars->GetCount(); ++i) changed = changed || FBars->BarAt(i)->GetChanged();
  if (changed)
    EndUpdate();
  else
    EndUpdateRedrawOnly();
  FPrevActiveMDIChild = child;
  if (FIsMDIMaximized)
    if (TCustomqxBarControl* menu = FMainMenuBar != nullptr ? FMainMenuBar->GetControl() : nullptr;
        menu != nullptr && menu->HandleAllocated())
      PostMessageW(menu->GetHandle(), 0x80C8, 0, 0);
}

void TqxBarManager::MDIStateChanged(int AKind, HWND AChild) {
  if (FMainMenuBar != nullptr) {
    if ((AKind == 0 || AKind == 2) && FIsMDIMaximized) {
      // One system-menu item at a time: the one of the child now maximized.
      FreeInternalItems();
      if (AChild != nullptr && GetSystemMenu(AChild, FALSE) != nullptr) {
        TSystemMenuSubItem* item = nullptr;
        {
          const TqxBarUnreportedItems unreported(this);
          item = NewObject<TSystemMenuSubItem>(GetOwner());
          AddInternalItem(item);
        }
        item->SetMDIChildHandle(AChild);
        if (TqxBarItemLink* link = FMainMenuBar->GetItemLinks()->Add(item)) link->SetIndex(0);
      }
    } else if (AKind == 1 || (AKind == 2 && !FIsMDIMaximized)) {
      FreeInternalItems();
    }
  }
  TqxBarManager* child_manager = AChild != nullptr ? qxBarManagerOfOwner(FindControl(AChild)) : nullptr;
  if (child_manager != nullptr && child_manager != this && !child_manager->IsDestroying()) {
    int operation = -1;
    if (AKind == 2 && FAlwaysMerge)
      operation = -1;
    else if ((AKind == 0 || AKind == 2) && (FAlwaysMerge || FIsMDIMaximized))
      operation = 0;
    else if (AKind == 1 || (AKind == 2 && !FIsMDIMaximized))
      operation = 1;
    if (operation >= 0 && (FOnMerge || !AskMergeHandlers(child_manager, operation))) {
      // The merge runs the program's handlers: they may free either manager.
      const detail::component_watch self(this), child(child_manager);
      if (FMainMenuBar != nullptr && child_manager->GetMainMenuBar() != nullptr)
        MergeMainMenus(child_manager, operation);
      if (!self.alive() || !child.alive()) return;
      NotifyMerge(child_manager, operation == 0, false);
      if (!self.alive()) return;
    }
  }
  TqxBarMDIStateChangeEventData data{AKind, AChild};
  FMDIStateChangedHandlers->CallEvents(this, &data);
}
