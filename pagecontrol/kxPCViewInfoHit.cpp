// What lies under a point, where keyboard navigation goes next, and the pressing and hot-tracking
// the painters show between two layouts.

#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCViewInfo.h"

// The navigator and header buttons are asked before the tabs, and the first one that reports a hit
// ends the search, so a button wins where it lies over a tab.
void TkxCustomTabControlViewInfo::DetectHit(TkxCustomTabControlHitTest* AHitTest) {
  for (int i = 0; i < GetNavigatorButtonCount(); ++i)
    if (GetNavigatorButtonInfos(i)->DetectHit(AHitTest)) return;
  FTabsViewInfo->DetectHit(AHitTest);
}

// A caller may use ADirection only when the result is true: over an edge tab but outside its
// scroll zone the direction is already set while the result is false.
bool TkxCustomTabControlViewInfo::GetScrollDirectionAtPoint(const TPoint& P, int& ADirection) {
  const int index = VisibleIndexOfTabAt(P.X, P.Y);
  ADirection = 0;
  if (index == -1) return false;
  // With five tabs and 3 as the last visible index, 3 < 4 gives direction 1; at index 4 only a
  // partly shown tab does. This test comes first, so a tab that is both first and last scrolls
  // forward while there is more to show.
  if (index == FLastTabVisibleIndex && (index < FTabsViewInfo->ViewInfoCount() - 1 || !FIsLastTabFullyVisible))
    ADirection = 1;
  else if (index == FFirstTabVisibleIndex && index > 0)
    ADirection = -1;
  return ADirection != 0 && Tab(index)->GetScrollZone().Contains(P);
}

// Only the extent across the row is compared, using the first visible tab, so a point beyond the
// last tab still counts as in the row.
bool TkxCustomTabControlViewInfo::IsPointInTabRow(const TPoint& P) {
  if (GetMultiLine() || FFirstTabVisibleIndex == -1) return false;
  const TRect r = Tab(FFirstTabVisibleIndex)->GetFullRect();
  return IsHorizontal() ? P.Y >= r.Top && P.Y < r.Bottom : P.X >= r.Left && P.X < r.Right;
}

// Steps by ADirection from AFromIndex and never returns the start itself; -1 means that no other
// tab qualifies. With four tabs, going forward from 3 gives 4, which wraps to 0 with ACycle and
// ends the search without it.
int TkxCustomTabControlViewInfo::FindNextTab(int AFromIndex, int ADirection, bool ACycle, bool AActivatableOnly) {
  const int count = FTabsViewInfo->ViewInfoCount();
  if (count <= 1) return -1;
  const bool anyEnabled = GetProperties()->GetAllowDisabledTabAccess();
  auto acceptable = [&](int AIndex) {
    TkxTabViewInfo* tab = Tab(AIndex);
    return (tab->ActuallyEnabled() || anyEnabled) && tab->IsFocusable() && (!AActivatableOnly || tab->IsActivatable());
  };
  int index = AFromIndex;
  // Every index is met once at most, so a start outside the range ends too.
  for (int steps = 0; steps <= count; ++steps) {
    index += ADirection;
    if (index < 0 || index >= count) {
      if (!ACycle) return -1;
      index = index < 0 ? index + count : index - count;
    }
    if (index == AFromIndex) return -1;
    if (IsValidTabIndex(index) && acceptable(index)) return index;
  }
  return -1;
}

// The disabled state is the only range check before the index moves, so the button states must be
// current. A button other than the forward one counts as a step back, so callers should pass just
// the two arrows.
bool TkxCustomTabControlViewInfo::NavigatorArrowClick(TkxPCNavigatorButton AButton) {
  TkxPCNavigatorButtonViewInfo* info = GetNavigatorButtonInfo(AButton);
  if (!info || info->GetState() == nbsDisabled) return false;
  const TkxPCNavigatorButton forward = IsReversedRow() ? nbTopLeft : nbBottomRight;
  FFirstTabVisibleIndex += AButton == forward ? 1 : -1;
  return true;
}

// A pressable tab is only marked as pressed here and not selected; the others, and tabs in design
// mode, are selected at once, with the Ctrl state passed on.
void TkxCustomTabControlViewInfo::TabMouseDown(int ATabVisibleIndex, TShiftState AShift) {
  if (!IsValidTabIndex(ATabVisibleIndex)) return;
  TkxTabViewInfo* tab = Tab(ATabVisibleIndex);
  if (tab->IsPressable() && !IsDesigning())
    SetPressedTabVisibleIndex(ATabVisibleIndex);
  else
    tab->SelectTab(AShift.Contains(ssCtrl));
}

void TkxCustomTabControlViewInfo::TabMouseUp(int ATabVisibleIndex) {
  if (IsValidTabIndex(ATabVisibleIndex) && Tab(ATabVisibleIndex)->IsPressable() &&
      ATabVisibleIndex == FPressedTabVisibleIndex)
    SetPressedTabVisibleIndex(-1);
}

// Works from the cursor's present position and not from a mouse message, so Calculate can call it
// after the tabs have moved under a resting cursor.
void TkxCustomTabControlViewInfo::SyncHotTrack(TShiftState AShift) {
  TkxCustomTabControlController* controller = FIControl->GetController();
  if (!controller || controller->IsGoDialogShowing()) return;
  TkxCustomTabControlHitTest* hitTest = controller->GetHitTest();
  const TPoint p = controller->CursorPosition();
  hitTest->Update(AShift, p);
  auto* hotObject = dynamic_cast<TkxPCCustomHeaderButtonViewInfo*>(hitTest->GetHitObject());
  int hotTab = -1;
  // A disabled control or a running drag leaves nothing hot: the button is dropped here and hotTab
  // keeps its -1.
  if (!IsEnabled() || FIControl->IsDragging()) {
    hotObject = nullptr;
  } else if (!hotObject || hotObject->GetState() == nbsDisabled || !hotObject->CanHotTrack()) {
    hotObject = nullptr;
    // Tabs are looked at only when no header button can be hot, so a tab and a header button are
    // not made hot together.
    if (GetProperties()->GetHotTrack() || GetPainter()->IsHotTrackAllowed()) {
      hotTab = VisibleIndexOfTabAt(p.X, p.Y);
      if (hotTab != -1 && !Tab(hotTab)->ActuallyEnabled()) hotTab = -1;
    }
  }
  // Kept before the setter changes the field, since the comparison below needs the old index.
  const int oldHotTab = FHotTrackTabVisibleIndex;
  // A layout that followed the change synchronized again; one running now runs again.
  if (!SetHotTrackTabVisibleIndex(hotTab)) return;
  SetHotTrackNavigatorButton(hotObject);
  // The hot tab rebuilt its buttons: the hit test's button went with them.
  if (oldHotTab != hotTab) hitTest->Recalculate();
  // The cast rests on HitAtTabButton, which has to be asked after the recalculation so that both
  // answers concern the same object.
  SetHotTrackTabButton(hitTest->HitAtTabButton()
                           ? static_cast<TkxPCCustomTabButtonViewInfo*>(hitTest->GetHitObject())
                           : nullptr);
}

// Has to run while the element still exists: the hit test may hold a pointer to it, which would
// dangle after the destruction.
void TkxCustomTabControlViewInfo::NotifyElementDestroying(TkxPCCustomElementViewInfo* AElement) {
  TkxCustomTabControlController* controller = FIControl->GetController();
  if (!controller) return;
  if (controller->GetHitTest()->GetHitObject() == AElement) controller->GetHitTest()->Clear();
  controller->NotifyElementDestroying(AElement);
}

// The hit test reports its tab apart from its hit object. With something else as the hit object,
// the tab can still be the one going away, so it is compared separately.
void TkxCustomTabControlViewInfo::NotifyTabDestroying(TkxTabViewInfo* ATab) {
  NotifyElementDestroying(ATab);
  TkxCustomTabControlController* controller = FIControl->GetController();
  if (controller && controller->GetHitTest()->GetHitTab() == ATab) controller->GetHitTest()->Clear();
}
