// The least input of a tab control, until its controller comes: a left press on a tab, the
// arrows, Home and End while the control has the focus, and Ctrl+Tab from anywhere inside it all
// select a tab through the ordinary selection, with its questions and events.

#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/Forms.h"
#include "platform/win/winuser.h"

void TkxCustomTabControl::TabClick(int ATabVisibleIndex) {
  if (!FViewInfo->IsTabAccessible(ATabVisibleIndex)) return;
  TkxTabViewInfo* tab = FViewInfo->GetTabsViewInfo()->GetViewInfo(ATabVisibleIndex);
  if (tab->IsActivatable()) tab->SelectTab(false);
}

int TkxCustomTabControl::FindNextTab(int AStart, int ADirection, bool ACircular) {
  const int count = FViewInfo->GetTabsViewInfo()->ViewInfoCount();
  int index = AStart;
  for (int n = 0; n < count; ++n) {
    index += ADirection;
    if (index < 0 || index >= count) {
      if (!ACircular) return -1;
      index = (index + count) % count;
    }
    if (index == AStart) return -1;
    if (FViewInfo->IsTabAccessible(index) &&
        FViewInfo->GetTabsViewInfo()->GetViewInfo(index)->IsActivatable())
      return index;
  }
  return -1;
}

void TkxCustomTabControl::HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  inherited::HandleMouseDown(AButton, AShift, X, Y);
  if (AButton == mbLeft && FViewInfo->IsTabsVisible()) TabClick(FViewInfo->VisibleIndexOfTabAt(X, Y));
}

void TkxCustomTabControl::KeyDown(WORD& AKey, TShiftState AShift) {
  inherited::KeyDown(AKey, AShift);
  if (AKey == 0 || AShift.Contains(ssCtrl) || AShift.Contains(ssAlt) || !FViewInfo->IsTabsVisible()) return;
  const int count = FViewInfo->GetTabsViewInfo()->ViewInfoCount();
  const int current = FViewInfo->GetMainTabVisibleIndex();
  int target;
  switch (AKey) {
  case VK_LEFT:
  case VK_UP:
    target = FindNextTab(current < 0 ? count : current, -1, false);
    break;
  case VK_RIGHT:
  case VK_DOWN:
    target = FindNextTab(current, +1, false);
    break;
  case VK_HOME:
    target = FindNextTab(-1, +1, false);
    break;
  case VK_END:
    target = FindNextTab(count, -1, false);
    break;
  default:
    return;
  }
  AKey = 0;
  if (target >= 0) TabClick(target);
}

// A tab control nested in a page answers first.
void TkxCustomTabControl::CMDialogKey(TCMDialogKey& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  const bool focusInside = HandleAllocated() && (Focused() || IsChild(GetHandle(), ::GetFocus()));
  const TShiftState shift = KeyDataToShiftState(AMessage.KeyData);
  if (AMessage.Result != 0 || !focusInside || AMessage.CharCode != VK_TAB || !shift.Contains(ssCtrl) ||
      !FViewInfo->IsTabsVisible())
    return;
  const int direction = shift.Contains(ssShift) ? -1 : +1;
  int current = FViewInfo->GetMainTabVisibleIndex();
  if (current < 0) current = direction > 0 ? -1 : FViewInfo->GetTabsViewInfo()->ViewInfoCount();
  const int target = FindNextTab(current, direction, true);
  if (target >= 0) TabClick(target);
  AMessage.Result = 1;
}
