/*
 * Decides which changes a bar window's customizing popup may offer and builds the entries that add
 * new items. A derived helper takes the base set of forbidden actions and removes what its kind of
 * window allows; FilterItemActions then subtracts the rest from what an item supports. An editor
 * makes its entry as an internal item of the controller, stamps its own class into the tag and
 * lets InitPopupItem finish it, either as a button with the controller's click handler or as a
 * sub-menu of such buttons. The base helper offers just the editors registered with the
 * controller, so the registration function has to run first.
 */
#include "bars/qxBarDesignHelpers.h"

#include <memory>

#include "bars/qxBarButton.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarItemList.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "foundation/qxResourceStrings.h"

KX_CLASS_INFO(TCustomqxBarControlDesignHelper) {}
KX_CLASS_INFO(TqxBarControlDesignHelper) {}
KX_CLASS_INFO(TqxBarSubMenuControlDesignHelper) {}
KX_CLASS_INFO(TqxBarControlEditor) {}
KX_CLASS_INFO(TqxAddSubItemEditor) {}
KX_CLASS_INFO(TqxAddButtonEditor) {}
KX_CLASS_INFO(TqxAddLargeButtonEditor) {}
KX_CLASS_INFO(TqxAddSeparatorEditor) {}
KX_CLASS_INFO(TqxItemsEditorEx) {}

// --- design helpers -------------------------------------------------------------------------------

void TCustomqxBarControlDesignHelper::GetEditors(std::vector<TClass>& AEditors) {
  // The classes are appended, so what the caller already holds stays in front; without a
  // controller the list is left as it came.
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
    for (TClass editor : controller->GetRegisteredEditors()) AEditors.push_back(editor);
}

TqxBarCustomizationActions TCustomqxBarControlDesignHelper::GetForbiddenActions() {
  // This is the strictest set: a window kind whose helper adds nothing gets none of these six
  // actions.
  return {caChangeButtonPaintStyle, caChangePosition, caChangeViewLevels,
          caChangeButtonGroup,      caChangeDistributed, caChangeRecentList};
}

TqxBarCustomizationActions TqxBarControlDesignHelper::GetForbiddenActions() {
  // Subtracting from the forbidden set allows an action, so the other five stay forbidden for
  // toolbars.
  return TCustomqxBarControlDesignHelper::GetForbiddenActions() - caChangeButtonPaintStyle;
}

void TqxBarSubMenuControlDesignHelper::GetEditors(std::vector<TClass>& AEditors) {
  // The base call comes first, which puts the separator entry after the registered ones. The
  // separator editor is not registered with the controller, since the base method would then offer
  // it for toolbars too.
  TCustomqxBarControlDesignHelper::GetEditors(AEditors);
  AEditors.push_back(TqxAddSeparatorEditor::StaticClass());
}

TqxBarCustomizationActions TqxBarSubMenuControlDesignHelper::GetForbiddenActions() {
  return TCustomqxBarControlDesignHelper::GetForbiddenActions() - caChangeRecentList;
}

// --- add-item editors -----------------------------------------------------------------------------

namespace {

// A frame inlined into a form being designed is edited in its own designer, not through the form.
bool add_item_entry_enabled(TqxBarItemLink* AEntryLink) {
  TqxBarManager* manager = AEntryLink->GetBarManager();
  // A link without a manager has no owner to ask and counts as editable.
  return manager == nullptr || manager->IsOwnerEditable();
}

} // namespace

void TqxBarControlEditor::InitCustomizationPopup(TqxBarItemLinks* AItemLinks) {
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  TqxBarItemClass entryClass = GetPopupItemClass();
  // The base GetPopupItemClass gives a nil class, so an editor that does not override it adds no
  // entry.
  if (controller == nullptr || !entryClass) return;
  // The click handler is left empty here because InitPopupItem sets it where the entry itself can
  // be clicked.
  TqxBarItemLink* link = controller->AddInternalItem(AItemLinks, entryClass, GetCaption(), TNotifyEvent());
  // The entry knows its editor: the click asks it for the class to add.
  link->GetItem()->SetTag(reinterpret_cast<std::intptr_t>(ClassType()));
  InitPopupItem(link);
}

TqxBarItemClass TqxAddSubItemEditor::GetNewItemClass(const String&) { return TqxBarSubItem::StaticClass(); }

String TqxAddSubItemEditor::GetCaption() { return kxTranslatedResString(&qxSBAR_CP_ADDSUBITEM); }

// The button, large button and separator editors inherit this and differ only in caption and in
// the class they add.
void TqxAddSubItemEditor::InitPopupItem(TqxBarItemLink* ALink) {
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
    ALink->GetItem()->SetOnClick(TNotifyEvent(controller, &TqxBarDesignController::AddItemEditorClick));
  ALink->GetItem()->SetEnabled(add_item_entry_enabled(ALink));
}

TqxBarItemClass TqxAddSubItemEditor::GetPopupItemClass() { return TqxBarButton::StaticClass(); }

TqxBarItemClass TqxAddButtonEditor::GetNewItemClass(const String&) { return TqxBarButton::StaticClass(); }

String TqxAddButtonEditor::GetCaption() { return kxTranslatedResString(&qxSBAR_CP_ADDBUTTON); }

TqxBarItemClass TqxAddLargeButtonEditor::GetNewItemClass(const String&) {
  return TqxBarLargeButton::StaticClass();
}

String TqxAddLargeButtonEditor::GetCaption() { return kxTranslatedResString(&qxSBAR_CP_ADDLARGEBUTTON); }

TqxBarItemClass TqxAddSeparatorEditor::GetNewItemClass(const String&) { return TqxBarSeparator::StaticClass(); }

String TqxAddSeparatorEditor::GetCaption() { return kxTranslatedResString(&qxSBAR_CP_ADDSEPARATOR); }

TqxBarItemClass TqxItemsEditorEx::GetNewItemClass(const String& AItemName) {
  // The name is the caption of the clicked entry. FillItemClassEntries uses the bare class name as
  // caption for this reason, so translating or decorating it would break the lookup.
  return TqxBarItemClass(FindClass(AItemName));
}

String TqxItemsEditorEx::GetCaption() { return kxTranslatedResString(&qxSBAR_CP_ADDQXITEM); }

void TqxItemsEditorEx::InitPopupItem(TqxBarItemLink* ALink) {
  auto* subItem = dynamic_cast<TCustomqxBarSubItem*>(ALink->GetItem());
  if (subItem == nullptr) return;
  subItem->SetIsInternal(true);
  subItem->SetEnabled(add_item_entry_enabled(ALink));
  // A disabled entry cannot be opened, so its sub-menu is not filled.
  if (!subItem->GetEnabled()) return;
  TqxBarItemLinks* links = subItem->GetItemLinks();
  links->BeginUpdate();
  try {
    FillItemClassEntries(links);
  } catch (...) {
    // The update is closed on the failing path as well, or the links would stay locked.
    links->EndUpdate();
    throw;
  }
  links->EndUpdate();
}

TqxBarItemClass TqxItemsEditorEx::GetPopupItemClass() { return TqxBarSubItem::StaticClass(); }

void TqxItemsEditorEx::FillItemClassEntries(TqxBarItemLinks* AItemLinks) {
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  TqxBarItemList* registry = qxBarItemClassRegistry();
  if (controller == nullptr || registry == nullptr) return;
  for (int i = 0; i < registry->VisibleItemCount(); ++i) {
    TqxBarItemClass itemClass = registry->VisibleItemClassAt(i);
    TqxBarItemLink* link =
        controller->AddInternalItem(AItemLinks, TqxBarButton::StaticClass(), itemClass->ClassName(),
                                    TNotifyEvent(controller, &TqxBarDesignController::AddItemEditorClick));
    // The tag holds the editor's class, not the item class: all entries of this sub-menu share it
    // and only their captions tell them apart.
    link->GetItem()->SetTag(reinterpret_cast<std::intptr_t>(ClassType()));
  }
}

void qxBarRegisterDesignHelpersAndEditors(TqxBarDesignController* AController) {
  // Registration order is the order in which GetEditors lists the entries.
  AController->RegisterBarControlEditor(TqxAddSubItemEditor::StaticClass());
  AController->RegisterBarControlEditor(TqxAddButtonEditor::StaticClass());
  AController->RegisterBarControlEditor(TqxAddLargeButtonEditor::StaticClass());
  AController->RegisterBarControlEditor(TqxItemsEditorEx::StaticClass());
  AController->RegisterBarControlDesignHelper(TqxBarControl::StaticClass(), TqxBarControlDesignHelper::StaticClass());
  AController->RegisterBarControlDesignHelper(TqxBarSubMenuControl::StaticClass(),
                                              TqxBarSubMenuControlDesignHelper::StaticClass());
}
