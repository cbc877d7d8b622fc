#include "bars/qxBarComponentList.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarPopupMenuLinks.h"
#include "bars/qxBarWindowRoutines.h"
#include "controls/kxControlsRoutines.h"
#include "platform/win/winuser.h"

bool TqxBarManager::TryOwnShortCut(TShortCut AShortCut) {
  // The main menu and the shown toolbars come first once the manager has bars; then its menus.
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
  // Then the managers of the windows this manager's owner lies in, nearest first.
  if (auto* owner = dynamic_cast<TWinControl*>(GetOwner()); owner != nullptr && owner->HandleAllocated())
    for (HWND wnd = owner->GetHandle(); wnd != nullptr; wnd = HasChildStyle(wnd) ? GetParent(wnd) : nullptr)
      if (TqxBarManager* manager = qxBarManagerOfWindow(wnd);
          manager != nullptr && manager->TryOwnShortCut(AShortCut))
        return true;
  // Then the other managers that serve the same form.
  TqxBarManager* manager = this;
  for (int i = 0; i < qxBarManagerList()->GetCount(); ++i) {
    TqxBarManager* next = qxBarManagerList()->NextActive(manager, true);
    if (next == this || next == manager) break;
    manager = next;
    if (manager->TryOwnShortCut(AShortCut)) return true;
  }
  return false;
}
