#include "bars/qxBarBar.h"
#include "bars/qxBarComponentList.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarPopupMenuLinks.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBars.h"
#include "controls/kxControlsRoutines.h"
#include "platform/win/winuser.h"

namespace {

// The first answer ATry gives that is not empty: from the managers of the windows AManager's
// owner lies in, nearest first, then from the other managers that serve the same form.
template <typename TResult, typename TTry>
TResult first_answer_of_managers(TqxBarManager* AManager, TTry ATry) {
  if (auto* owner = dynamic_cast<TWinControl*>(AManager->GetOwner());
      owner != nullptr && owner->HandleAllocated())
    for (HWND wnd = owner->GetHandle(); wnd != nullptr; wnd = HasChildStyle(wnd) ? GetParent(wnd) : nullptr)
      if (TqxBarManager* manager = qxBarManagerOfWindow(wnd))
        if (TResult result = ATry(manager)) return result;
  TqxBarManager* manager = AManager;
  for (int i = 0; i < qxBarManagerList()->GetCount(); ++i) {
    TqxBarManager* next = qxBarManagerList()->NextActive(manager, true);
    if (next == AManager || next == manager) break;
    manager = next;
    if (TResult result = ATry(manager)) return result;
  }
  return TResult();
}

} // namespace

bool TqxBarManager::TryOwnShortCut(TShortCut AShortCut) {
  // The main menu, then the toolbars shown in a window, then the pop-up menus.
  if (FMainMenuBar != nullptr && FMainMenuBar->DispatchShortCut(AShortCut)) return true;
  for (int i = 0; i < FBars->GetCount(); ++i) {
    TqxBar* bar = FBars->BarAt(i);
    TCustomqxBarControl* control = bar->GetControl();
    // A bar waiting for its dock's window counts as shown.
    const bool shown =
        (bar->GetVisible() && control != nullptr && control->HandleAllocated()) || IsBarWaitingForRestore(bar);
    if (bar != FMainMenuBar && shown && bar->DispatchShortCut(AShortCut))
      return true;
  }
  for (int i = 0; i < FPopupMenus->GetCount(); ++i)
    if (auto* menu = dynamic_cast<TqxBarCustomPopupMenu*>(FPopupMenus->GetItem(i));
        menu != nullptr && menu->HandlesShortCut(AShortCut))
      return true;
  return false;
}

bool TqxBarManager::HandleShortCut(TShortCut AShortCut) {
  // The menus attached to the focused control, or to a control around it, come first.
  if (TWinControl* focused = qxBarFindFrameworkControl(GetFocus()))
    if (TqxBarManager* manager = qxBarManagerOfComponent(focused);
        manager != nullptr && manager->GetPopupMenuLinks()->IsShortCut(focused, AShortCut))
      return true;
  return first_answer_of_managers<bool>(
      this, [AShortCut](TqxBarManager* AManager) { return AManager->TryOwnShortCut(AShortCut); });
}

TqxBarItemLink* TqxBarManager::FindOwnAcceleratorLink(WORD AKey, TShiftState AShift) {
  // A shown main menu alone answers; without one the shown toolbars do, in their order.
  if (FMainMenuBar != nullptr && FMainMenuBar->GetControl() != nullptr)
    return FMainMenuBar->GetItemLinks()->FindLinkByAccelerator(AKey, AShift, nullptr);
  for (int i = 0; i < FBars->GetCount(); ++i) {
    TqxBar* bar = FBars->BarAt(i);
    if (bar == FMainMenuBar || !bar->GetVisible()) continue;
    if (TqxBarItemLink* link = bar->GetItemLinks()->FindLinkByAccelerator(AKey, AShift, nullptr)) return link;
  }
  return nullptr;
}

TqxBarItemLink* TqxBarManager::FindAcceleratorLink(WORD AKey, TShiftState AShift) {
  return first_answer_of_managers<TqxBarItemLink*>(this, [AKey, AShift](TqxBarManager* AManager) {
    return AManager->FindOwnAcceleratorLink(AKey, AShift);
  });
}
