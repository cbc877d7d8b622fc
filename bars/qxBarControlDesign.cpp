// The bar window's design-time selection and drop targets, the expansion of container items into
// its links, its hint view info, and the hiding timer of the quick-customization popup.

#include <algorithm>

#include "bars/qxBarContainerItem.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarHintWindow.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPainter.h"
#include "controls/kxControlsRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxClassesTimer.h"
#include "platform/framework/Lists.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarContainerLinkData) {}

namespace {

// Some object of the manager's designer selection that is a selectable item answers a complex
// selection.
bool bar_design_selection_is_complex(TqxBarManager* AManager) {
  if (AManager == nullptr) return false;
  TList selection;
  AManager->GetSelection(&selection);
  qxBarKeepSelectableItems(&selection);
  for (int i = 0; i < selection.GetCount(); ++i) {
    IqxBarSelectableItem* item = nullptr;
    if (qxBarAsSelectableItem(static_cast<TObject*>(selection.Get(i)), item) && item->IsComplexSelection())
      return true;
  }
  return false;
}

constexpr UINT kQuickPopupHidingInterval = 200;

} // namespace

bool TCustomqxBarControl::IsBarEnabled() { return HandleAllocated() && IsWindowEnabledWithParents(GetHandle()); }

void TCustomqxBarControl::CustomizingMouseDown(TqxBarItemControl* AControl, TMouseButton AButton,
                                               TShiftState AShift) {
  TkxObjectLink* alive = kxNewObjectLink(this);
  IqxBarSelectableItem* item = nullptr;
  if (AControl != nullptr) {
    BarGetFocus(AControl);
    if (alive->Ref == nullptr) {
      kxFreeObjectLink(alive);
      return;
    }
    item = AControl->GetItemLink();
    TqxBarItemControl* selected = GetSelectedControl();
    if (AButton == mbLeft) {
      if (FViewInfo != nullptr && FViewInfo->ItemControlCount() > 0 && AControl->IsCustomizable() &&
          AControl == selected) {
        if (AControl->IsActive())
          AControl->Deactivate(true);
        else
          AControl->Activate(true, true);
      }
      if (alive->Ref != nullptr) SetMouseSelectedControl(AControl);
    } else if (AButton == mbRight) {
      if (selected != nullptr) selected->Deactivate(true);
      if (alive->Ref != nullptr) SetKeySelectedControl(AControl);
    }
  } else {
    qxBarAsSelectableItem(GetSelectableItem(), item);
  }
  if (alive->Ref == nullptr) {
    kxFreeObjectLink(alive);
    return;
  }
  kxFreeObjectLink(alive);
  TqxBarSelectionOperation operation = soExclusive;
  if (item != nullptr) {
    const bool selected = item->IsActiveSelected();
    if (AButton == mbRight) {
      operation = selected && !bar_design_selection_is_complex(GetBarManager()) ? soAdd : soExclusive;
    } else if (AButton == mbLeft && AShift.Contains(ssShift) && !AShift.Contains(ssCtrl)) {
      operation = selected ? soExclude : soAdd;
    }
  }
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
    controller->SelectItem(item, operation);
  else if (item != nullptr)
    item->ChangeSelection(operation);
}

// --- container items ------------------------------------------------------------------------------

void TCustomqxBarControl::ExpandContainerItems() {
  TqxBarItemLinks* links = GetItemLinks();
  if (links == nullptr) return;
  // The program's OnGetData and its handlers of the entries' links may free the menu, the form,
  // the container or its link.
  detail::component_watch self(this);
  for (int i = 0; i < links->GetCanVisibleItemCount(); ++i) {
    TqxBarItemLink* link = links->CanVisibleItemAt(i);
    auto* container = dynamic_cast<TCustomqxBarContainerItem*>(link->GetItem());
    if (container == nullptr) continue;
    auto* data = new TqxBarContainerLinkData();
    data->FItem = container;
    data->FItemLink = link;
    data->FItemIndex = links->IndexOf(link);
    FExpandedItemLinks.push_back(data);
    const int before = links->GetCount();
    detail::object_watch expanded(link);
    const auto gone = [&] {
      return !self.alive() || GetItemLinks() != links || !expanded.alive() || IsDestroying();
    };
    container->PopulateEntries(links, link);
    if (gone()) return;
    const int at = links->IndexOf(link);
    for (int k = 1; k <= links->GetCount() - before; ++k) data->FExpandedItems.push_back(links->LinkAt(at + k));
    if (container->IsExpandedInMenus()) {
      // The entries stand in for the container's own link.
      link->SaveRecentIndex();
      link->SendToBottomInRecentList();
      link->SetVisible(false);
      if (gone()) return;
      --i;
    }
  }
}

void TCustomqxBarControl::CollapseContainerItems() {
  TqxBarItemLinks* links = GetItemLinks();
  // The program's handlers of the links changed here may free the bar or the links.
  detail::component_watch self(this);
  detail::object_watch linksAlive(links);
  while (!FExpandedItemLinks.empty()) {
    if (!self.alive()) return;
    if (!linksAlive.alive()) links = nullptr;
    TqxBarContainerLinkData* data = FExpandedItemLinks.back();
    FExpandedItemLinks.pop_back();
    if (links != nullptr) {
      // Entries or a container link that went meanwhile are no longer in the list.
      for (auto entry = data->FExpandedItems.rbegin(); entry != data->FExpandedItems.rend(); ++entry) {
        if (links->IndexOf(*entry) >= 0) (*entry)->Free();
        if (!self.alive() || !linksAlive.alive()) break;
      }
      if (!self.alive() || !linksAlive.alive()) {
        delete data;
        if (!self.alive()) return;
        continue;
      }
      TqxBarItemLink* link = data->FItemLink;
      // Only a link still in the list vouches for its container.
      auto* container =
          links->IndexOf(link) >= 0 ? dynamic_cast<TCustomqxBarContainerItem*>(link->GetItem()) : nullptr;
      // Its entries may have changed by the next expansion: they are made again then.
      if (container != nullptr) container->MarkEntriesForClearing();
      if (container != nullptr && container->IsExpandedInMenus()) {
        const int index = std::min(data->FItemIndex, links->GetCount() - 1);
        detail::object_watch shown(link);
        if (index >= 0) links->Move(links->IndexOf(link), index);
        if (shown.alive()) link->SetVisible(true);
        if (!self.alive() || !shown.alive() || !linksAlive.alive()) {
          delete data;
          if (!self.alive()) return;
          continue;
        }
        link->RestoreRecentIndex();
        // Shown again while the bar's controls go: it gets no control of its own now.
        if (FState.Contains(bsDestroyingControls)) link->DestroyControl();
      }
    }
    delete data;
  }
}

// --- hints ------------------------------------------------------------------------------------------

TqxBarCustomHintViewInfo* TCustomqxBarControl::DoCreateHintViewInfo(const String& AHintText,
                                                                    const String& AShortCut,
                                                                    TqxScreenTip* AScreenTip) {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr) return nullptr;
  String hint = AHintText;
  String shortcut = AShortCut;
  if (AScreenTip != nullptr) {
    TqxScreenTipRepository* repository = AScreenTip->GetRepository();
    if (repository != nullptr && repository->GetShowDescription()) {
      // A tip headed by the hint shows the hint alone.
      if (AScreenTip->GetUseHintAsHeader()) shortcut.clear();
      return NewObject<TqxBarScreenTipViewInfo>(
          AScreenTip, NewObject<TqxScreenTipPainter>(painter->LookAndFeelPainter()), hint, shortcut);
    }
    if (!AScreenTip->GetUseHintAsHeader() && !AScreenTip->GetHeader()->GetText().empty()) {
      hint = AScreenTip->GetHeader()->GetText();
      shortcut.clear();
    }
  }
  return painter->CreateBarHintViewInfo(GetBarManager(), hint, shortcut);
}

// --- the quick-customization popup's hiding ----------------------------------------------------------

void TCustomqxBarControl::StartHidingTimer() {
  if (FHidingTimer == nullptr) {
    FHidingTimer = new TkxTimer(nullptr);
    FHidingTimer->SetEnabled(false);
    FHidingTimer->SetInterval(kQuickPopupHidingInterval);
    FHidingTimer->SetOnTimer(TNotifyEvent(this, &TCustomqxBarControl::HidingTimerProc));
  }
  FHidingTimer->SetEnabled(true);
}

bool TCustomqxBarControl::IsHidingTimerRunning() const { return FHidingTimer != nullptr && FHidingTimer->GetEnabled(); }

void TCustomqxBarControl::HidingTimerProc(TObject*) {
  FHidingTimer->SetEnabled(false);
  HidingTimerElapsed();
}

// --- edit colours -----------------------------------------------------------------------------------

void TCustomqxBarControl::HandleCtlColor(TMessage& AMessage) {
  const auto wnd = reinterpret_cast<HWND>(AMessage.LParam);
  TqxBarPainter* painter = Painter();
  // An edit item's own window paints on the control's edit brush.
  if (auto* edit = dynamic_cast<TqxBarCustomEditControl*>(qxBarWinControlOfWindow(this, wnd));
      edit != nullptr && painter != nullptr) {
    TColor text = clWindowText, background = clWindow;
    painter->EditGetColors(edit, text, background);
    const auto dc = reinterpret_cast<HDC>(AMessage.WParam);
    SetTextColor(dc, ColorToRGB(text));
    SetBkColor(dc, ColorToRGB(background));
    HBRUSH brush = nullptr;
    edit->GetEditBrush(brush);
    if (brush != nullptr) {
      AMessage.Result = reinterpret_cast<LRESULT>(brush);
      return;
    }
  }
  if (wnd != nullptr && painter != nullptr && FViewInfo != nullptr)
    for (int i = 0; i < FViewInfo->ItemControlCount(); ++i) {
      TqxBarItemControl* control = FViewInfo->ItemControlViewInfoAt(i)->GetControl();
      if (control == nullptr || !control->HasWindow() || control->GetWindowHandle() != wnd) continue;
      TColor text = clWindowText;
      TColor background = clWindow;
      painter->EditGetColors(control, text, background);
      const auto dc = reinterpret_cast<HDC>(AMessage.WParam);
      SetTextColor(dc, ColorToRGB(text));
      SetBkColor(dc, ColorToRGB(background));
      // The DC's own brush in the edit's background colour: nothing to make or delete.
      SetDCBrushColor(dc, ColorToRGB(background));
      AMessage.Result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
      return;
    }
  TCustomControl::WndProc(AMessage);
}
