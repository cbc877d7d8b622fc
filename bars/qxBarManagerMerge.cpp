// Merging the bars of one manager (a child form's) into the bars of another (the main form's):
// bars of the same caption take the child's links; the child's main menu joins the main menu when
// its MDI child is activated; other components may merge managers themselves.

#include <algorithm>
#include <vector>

#include "bars/qxBarBar.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBars.h"
#include "controls/kxControlsRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxCoreClasses.h"
#include "foundation/qxExceptions.h"
#include "foundation/qxResourceStrings.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Whether ABar is still a bar of some manager (a handler may have freed it).
bool bar_exists(TqxBar* ABar) {
  TqxBarManagerList* list = qxBarManagerList();
  for (int i = 0; i < list->GetCount(); ++i)
    if (list->ManagerAt(i)->GetBars()->IndexOf(ABar) >= 0) return true;
  return false;
}

// The framework's record of a control's bounds, written without touching its window.
class TBoundsRecord : public TControl {
public:
  static void WriteKeepingWindow(TControl* AControl, const TRect& ABounds) {
    (AControl->*(&TBoundsRecord::UpdateBoundsRect))(ABounds);
  }
};

} // namespace

KX_CLASS_INFO(TqxBarCustomMergeData) {}

TqxBarCustomMergeData::TqxBarCustomMergeData() : FFreeNotificator(NewObject<TkxFreeNotificator>(nullptr)) {
  FFreeNotificator->SetOnFreeNotification(
      TkxFreeNotificationEvent(this, &TqxBarCustomMergeData::HandleFreeNotification));
}

TqxBarCustomMergeData::~TqxBarCustomMergeData() { FreeAndNil(FFreeNotificator); }

void TqxBarCustomMergeData::FreeNotification(TComponent*) {}

KX_CLASS_INFO(TqxBarMergeData) {}

TqxBarMergeData::~TqxBarMergeData() { ClearSavedMergedBarList(); }

void TqxBarMergeData::SaveMergedBarList(std::vector<TqxBar*>* AList) {
  if (AList != nullptr) {
    AList->insert(AList->end(), MergedBars.begin(), MergedBars.end());
    return;
  }
  for (TqxBar* bar : MergedBars) {
    FSavedMergedBarList.push_back(bar);
    GetFreeNotificator()->AddSender(bar);
  }
}

void TqxBarMergeData::ClearSavedMergedBarList() {
  for (TqxBar* bar : FSavedMergedBarList) GetFreeNotificator()->RemoveSender(bar);
  FSavedMergedBarList.clear();
}

TqxBar* TqxBarMergeData::SavedMergedBar(int AIndex) const {
  qxBarCheckListIndex(AIndex, SavedMergedBarCount());
  return FSavedMergedBarList[AIndex];
}

void TqxBarMergeData::FreeNotification(TComponent* AComponent) {
  inherited::FreeNotification(AComponent);
  std::erase(FSavedMergedBarList, AComponent);
}

void TqxBar::SetVisibleKeepingOwnerBounds(bool AValue) {
  TqxBarManager* manager = GetBarManager();
  TWinControl* owner = manager != nullptr ? qxBarWindowedOwner(manager->GetOwner()) : nullptr;
  TCustomForm* child =
      owner != nullptr && owner->HandleAllocated() ? qxBarFormOfControl(owner, qxBarMDIChildForm) : nullptr;
  if (!kxIsMdiChildForm(child)) {
    SetVisible(AValue);
    return;
  }
  // The child keeps the bounds it had; its window stays where the change put it.
  const TRect bounds = child->GetBoundsRect();
  SetVisible(AValue);
  if (child->GetBoundsRect() != bounds) TBoundsRecord::WriteKeepingWindow(child, bounds);
}

void TqxBarManager::AddMergeOperationHandler(IqxBarMergeOperationHandler* AHandler) {
  if (AHandler != nullptr && std::find(FMergeOperationHandlers.begin(), FMergeOperationHandlers.end(),
                                       AHandler) == FMergeOperationHandlers.end())
    FMergeOperationHandlers.push_back(AHandler);
}

void TqxBarManager::RemoveMergeOperationHandler(IqxBarMergeOperationHandler* AHandler) {
  std::erase(FMergeOperationHandlers, AHandler);
}

bool TqxBarManager::AskMergeHandlers(TqxBarManager* AChildManager, int AOperation) {
  bool handled = false;
  // A handler may remove itself: the walk goes over the list as it was.
  const std::vector<IqxBarMergeOperationHandler*> handlers = FMergeOperationHandlers;
  for (IqxBarMergeOperationHandler* handler : handlers) {
    handler->DoMergeOperation(AChildManager, AOperation, handled);
    if (handled) break;
  }
  return handled;
}

void TqxBarManager::Merge(TqxBarManager* ABarManager, bool ACanCreateNewBar) {
  if (ABarManager == nullptr || ABarManager == this)
    throw EqxException(kxTranslatedResString(&qxSBAR_CANTMERGEBARMANAGER));
  TqxBars* source = ABarManager->GetBars();
  for (int i = 0; i < source->GetCount(); ++i) {
    TqxBarMergeData* data = source->BarAt(i)->GetMergeData();
    if (data->MergedWith != nullptr)
      throw EqxException(kxTranslatedResString(&qxSBAR_ONEOFTOOLBARSALREADYMERGED));
    if (!data->MergedBars.empty())
      throw EqxException(kxTranslatedResString(&qxSBAR_ONEOFTOOLBARSHASMERGEDTOOLBARS));
  }
  if (AskMergeHandlers(ABarManager, 0)) return;
  // Merging hides the merged bars: the visible ones are picked before the first merge.
  std::vector<TqxBar*> visible;
  for (int i = 0; i < source->GetCount(); ++i)
    if (source->BarAt(i)->GetVisible()) visible.push_back(source->BarAt(i));
  for (TqxBar* bar : visible)
    if (TqxBar* target = BarByCaption(bar->GetCaption())) target->Merge(bar);
  if (!ACanCreateNewBar) return;
  for (TqxBar* bar : visible) {
    if (bar->GetMergeData()->MergedWith != nullptr) continue;
    TqxBar* created = nullptr;
    BeginUpdate();
    FBars->BeginUpdate();
    try {
      created = FBars->Add();
      created->GetMergeData()->CreatedByMerging = true;
      TqxDockControl* dock = GetBuiltInDockControl(dsTop);
      created->SetDockingStyle(dsTop);
      created->SetRow(dock != nullptr ? dock->GetRowCount() : 0);
      created->SetOneOnRow(true);
      created->SetCaption(bar->GetCaption());
      created->Merge(bar);
      created->SetVisible(true);
      created->SetOneOnRow(false);
    } catch (...) {
      FBars->EndUpdate();
      EndUpdate();
      throw;
    }
    FBars->EndUpdate();
    EndUpdate();
  }
}

void TqxBarManager::Unmerge(TqxBarManager* ABarManager) {
  // No manager has no bars to take back (to the bars below, nil means every merged bar).
  if (ABarManager == nullptr || AskMergeHandlers(ABarManager, 1)) return;
  // A bar made by merging goes when its last merged bar leaves: the list is read backwards.
  for (int i = FBars->GetCount() - 1; i >= 0; --i)
    if (i < FBars->GetCount()) FBars->BarAt(i)->UnmergeBarsOfManager(ABarManager, true);
}

void TqxBarManager::MergeMainMenus(TqxBarManager* AChildManager, int AOperation) {
  TqxBar* menu = FMainMenuBar;
  TqxBar* child_menu = AChildManager != nullptr ? AChildManager->GetMainMenuBar() : nullptr;
  if (menu == nullptr || child_menu == nullptr) return;
  if (AOperation == 0) {
    if (FOnMenuMerge) {
      // The program's handler may free either menu, with its manager or form.
      const detail::object_watch menu_alive(menu), child_alive(child_menu);
      NotifyMerge(AChildManager, true, true);
      if (!menu_alive.alive() || !child_alive.alive()) return;
      TqxBarMergeData* data = child_menu->GetMergeData();
      if (data->MergedWith == nullptr) {
        // The application merged what it wanted; the child's menu only steps aside.
        data->MergedWith = menu;
        menu->GetMergeData()->MergedBars.push_back(child_menu);
        data->VisibleBeforeMerging = child_menu->GetVisible();
        child_menu->SetVisibleKeepingOwnerBounds(false);
      }
    } else if (child_menu->GetMergeData()->MergedWith != menu) {
      menu->Merge(child_menu);
    }
    return;
  }
  // A child form on its way out gets no bars shown again.
  TComponent* child_owner = AChildManager->GetOwner();
  const bool restore = !AChildManager->IsDestroying() &&
                       (child_owner == nullptr || !child_owner->GetComponentState().Contains(csDestroying));
  const std::vector<TqxBar*> merged = menu->GetMergeData()->MergedBars;
  // The bars shown again and the program's handler may free this manager or the child's.
  const detail::component_watch self(this), child(AChildManager);
  menu->UnmergeBarsOfManager(nullptr, restore);
  if (!self.alive() || !child.alive()) return;
  if (FOnMenuMerge) NotifyMerge(AChildManager, false, true);
  if (!restore || !self.alive()) return;
  for (TqxBar* bar : merged)
    if (bar_exists(bar)) bar->SetVisibleKeepingOwnerBounds(bar->GetMergeData()->VisibleBeforeMerging);
}

void TqxBarManager::UnmergeAll() {
  for (int i = 0; i < FBars->GetCount(); ++i) {
    TqxBar* bar = FBars->BarAt(i);
    bar->SaveMergedBars();
    const bool created = bar->GetMergeData()->CreatedByMerging;
    if (created) {
      bar->GetMergeData()->CreatedByMergingBarVisibleBeforeCustomization = bar->GetVisible();
      bar->SetShouldNotBeDestroyedIfEmptyAfterUnmerge(true);
    }
    // Bars merged within this manager get their own visibility back while customizing; another
    // manager's (a child form's) stay hidden on their form.
    bar->UnmergeBarsOfManager(this, true);
    bar->UnmergeBarsOfManager(nullptr, false);
    if (created) bar->SetShouldNotBeDestroyedIfEmptyAfterUnmerge(false);
  }
}

void TqxBarManager::RestoreMerges() {
  std::vector<TqxBar*> created;
  for (int i = 0; i < FBars->GetCount(); ++i) {
    TqxBar* bar = FBars->BarAt(i);
    if (bar->GetMergeData()->CreatedByMerging)
      created.push_back(bar);
    else
      bar->RestoreSavedMerges();
  }
  for (TqxBar* bar : created) {
    bar->RestoreSavedMerges();
    bar->SetHidden(false);
    bar->SetVisible(bar->GetMergeData()->CreatedByMergingBarVisibleBeforeCustomization);
  }
}

void TqxBarManager::ResetToolBar(TqxBar* ABar) {
  if (ABar != nullptr) ABar->ResetWithConfirmation();
}
