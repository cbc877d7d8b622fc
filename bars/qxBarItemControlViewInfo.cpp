/*
 * Holds what a bar's layout needs to know of one control: the levels it may take, worked out once
 * at construction, and its width at each, measured on first request and kept until
 * ResetCachedValues. On destruction it takes itself out of the bar's view info.
 */
#include "bars/qxBarItemControlViewInfo.h"

#include "bars/qxBarControl.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarRoutines.h"
#include "foundation/qxExceptions.h"

KX_CLASS_INFO(TqxBarItemControlViewInfo) {}

namespace {

TqxBarItemViewLevel highest_level(TqxBarItemViewLevels ALevels, TqxBarItemViewLevel ANone) {
  // A result above ivlControlOnly is no real level and gives ANone.
  const int level = qxBarHighestViewLevel(ALevels);
  return level <= ivlControlOnly ? static_cast<TqxBarItemViewLevel>(level) : ANone;
}

} // namespace

TqxBarItemControlViewInfo::TqxBarItemControlViewInfo(TqxBarItemControl* AControl)
    : TkxInterfacedPersistent(nullptr), FControl(AControl) {
  // The allowed levels come first, because the button group level is picked from them.
  FAllowedViewLevels = FControl->GetAllowedViewLevels();
  FMinPossibleViewLevel = highest_level(FControl->GetCheckedViewLevels(), ivlDefault);
  FViewLevelForButtonGroup = highest_level(FAllowedViewLevels, FMinPossibleViewLevel);
  ResetCachedValues();
}

TqxBarItemControlViewInfo::~TqxBarItemControlViewInfo() {
  TCustomqxBarControl* bar = FControl != nullptr ? FControl->GetParent() : nullptr;
  // A bar being destroyed, or one without view info, has no layout left to leave.
  if (bar != nullptr && !bar->IsDestroying() && bar->GetViewInfo() != nullptr)
    bar->GetViewInfo()->DropItemControlViewInfo(this);
}

void TqxBarItemControlViewInfo::ResetCachedValues() {
  for (TViewLevelInfo& info : FViewLevelInfos) info.Calculated = false;
}

TqxBarItemAlign TqxBarItemControlViewInfo::GetItemAlign() const {
  TqxBarItem* item = FControl->GetItem();
  return item != nullptr ? item->GetAlign() : iaLeft;
}

TqxBarButtonGroupPosition TqxBarItemControlViewInfo::GetPositionInButtonGroup() const {
  TqxBarItemLink* link = FControl->GetItemLink();
  // A group set on the link counts only if its control supports groups.
  return link != nullptr && FControl->SupportsButtonGroup() ? link->GetButtonGroup() : bgpNone;
}

int TqxBarItemControlViewInfo::GetWidthForViewLevel(TqxBarItemViewLevel AViewLevel) {
  if (!FAllowedViewLevels.Contains(AViewLevel)) throw EqxException(u"Testing! The level is not allowed");
  TViewLevelInfo& info = FViewLevelInfos[AViewLevel];
  if (!info.Calculated) {
    // Measured once per level; later calls return the stored width.
    info.Width = FControl->GetWidthAtViewLevel(AViewLevel);
    info.Calculated = true;
  }
  return info.Width;
}
