/*
 * Looks up the bars' built-in popup menu afresh on each call and keeps no state, so answers follow
 * the menu as it opens and closes. Without a menu the queries return false, empty or null values.
 */
#include "app/tests/TabMenuProbe.h"

#include "bars/qxBarBuiltInMenu.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubMenuControl.h"
#include "platform/win/winuser.h"

namespace tab_menu_probe {

namespace {

TqxBarPopupMenu* popup() {
  TqxBarBuiltInMenuHelper* helper = qxBarBuiltInMenuHelperIfAny();
  return helper != nullptr ? helper->GetPopupMenu() : nullptr;
}

TCustomqxBarControl* window() { return popup() != nullptr ? popup()->GetSubMenuControl() : nullptr; }

} // namespace

bool IsBarMenuShown() {
  // The cast of a null window gives null, so the handle is read only when a control exists.
  return dynamic_cast<TqxBarSubMenuControl*>(window()) != nullptr && IsWindowVisible(window()->GetHandle());
}

String PainterClassName() { return window() != nullptr ? window()->Painter()->ClassName() : String(); }

std::vector<String> Entries() {
  std::vector<String> entries;
  // Needs just the popup, not its window.
  if (popup() == nullptr) return entries;
  TqxBarItemLinks* links = popup()->GetItemLinks();
  for (int i = 0; i < links->GetCount(); ++i) entries.push_back(links->LinkAt(i)->GetItem()->GetCaption());
  return entries;
}

TRect MenuBounds() { return window() != nullptr ? window()->GetBoundsRect() : TRect(); }

HWND MenuWindow() { return window() != nullptr ? window()->GetHandle() : nullptr; }

TPoint EntryCentre(int AIndex) {
  // AIndex is zero-based in the order of Entries() and must be below its size.
  if (window() == nullptr) return TPoint();
  const TRect bounds = popup()->GetItemLinks()->LinkAt(AIndex)->GetControl()->GetItemBounds();
  return window()->ClientToScreen(bounds.CenterPoint());
}

void UpdateMenu() {
  // Called before the desktop is captured, so pending painting reaches the picture.
  if (window() != nullptr) window()->Update();
}

} // namespace tab_menu_probe
