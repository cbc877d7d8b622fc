/*
 * Fills the popup menu that customizes a bar item and carries out its entries.
 * InitCustomizingPopup works out which actions the selection supports and adds entries for them,
 * each action button carrying its action and a value packed into the item's tag.
 * CustomizingItemClick unpacks that tag, changes the customized link, and for most actions hands
 * the action on to the selected items through ApplyActionToSelection. Filling and clicking share
 * the controller's customized manager, bar control and link, so these must still describe the same
 * target when an entry is clicked. The caption box and the entries that add new items have
 * handlers of their own.
 */
#include "bars/qxBarCustomizingPopup.h"

#include <memory>
#include <vector>

#include "bars/qxBarButton.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDesignHelpers.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarWindowRoutines.h"
#include "foundation/qxResourceStrings.h"
#include "platform/framework/Menus.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarInternalSubMenuControl) {}
KX_CLASS_INFO(TqxBarCustomizingPopup) {}
KX_CLASS_INFO(TqxBarToolbarsPopup) {}

// --- the popup windows ----------------------------------------------------------------------------

TqxBarInternalSubMenuControl::TqxBarInternalSubMenuControl(TComponent* AOwner) : TqxBarSubMenuControl(AOwner) {
  auto* manager = dynamic_cast<TqxBarManager*>(AOwner);
  // The control owns this list. It is created here, handed to the base class as its item links,
  // and freed by the destructor.
  FOwnItemLinks = NewObject<TqxBarSubMenuControlItemLinks>(manager, static_cast<IqxBarLinksOwner*>(this));
  FOwnItemLinks->SetInternal(true);
  FOwnItemLinks->SetUseRecentItems(false);
  FOwnItemLinks->SetBarControl(this);
  SetItemLinks(FOwnItemLinks);
}

TqxBarInternalSubMenuControl::~TqxBarInternalSubMenuControl() {
  // The menu closes while its links are still there; they go before the base classes look for them.
  StopAnimation(false);
  // The destroying state is set before the menu is deactivated and its window torn down, so that
  // code reached from those steps can tell the object is going away.
  FState.Include(bsDestroying);
  if (GetIsActive()) SetIsActive(false);
  if (HandleAllocated()) DestroyWnd();
  DestroyItemControls();
  // List and control let go of each other before the list is freed, so neither keeps a pointer to
  // something dead while the base destructors run.
  FOwnItemLinks->SetBarControl(nullptr);
  SetItemLinks(nullptr);
  FOwnItemLinks->Free();
  FOwnItemLinks = nullptr;
}

// The announcement can run code that destroys this control. The watch sits on the stack, so the
// result is known without touching a member; after false the caller must not use the control
// again.
bool TqxBarInternalSubMenuControl::AnnounceRemoval() {
  const detail::component_watch self(this);
  FOwnItemLinks->AnnounceDeletion();
  return self.alive();
}

TqxBarCustomizingPopup::TqxBarCustomizingPopup(TComponent* AOwner) : TqxBarInternalSubMenuControl(AOwner) {
  SetShowAnimation(false);
}

void TqxBarCustomizingPopup::DoShowCustomizingPopup() {
  if (TqxBarManager* manager = GetBarManager()) manager->NotifyShowCustomizingPopup(GetItemLinks());
}

// --- filling the customizing popup ----------------------------------------------------------------

namespace {

// Shared by the four paint-style entries, which puts them in one button group.
constexpr int kPaintStyleGroupIndex = -1000;

String res(PResStringRec AString) { return kxTranslatedResString(AString); }

// The helper of the bar window's class; the base helper for a window no helper is registered for.
std::unique_ptr<TCustomqxBarControlDesignHelper> design_helper(TqxBarDesignController* AController,
                                                               TCustomqxBarControl* ABarControl) {
  // A null bar control also ends up with the base helper, so the result can be used without a
  // test. The caller owns the new helper.
  TClass helperClass = ABarControl != nullptr ? AController->GetDesignHelperClass(ABarControl->ClassType()) : nullptr;
  TCustomqxBarControlDesignHelperClass typed(helperClass != nullptr ? helperClass
                                                                    : TCustomqxBarControlDesignHelper::StaticClass());
  return std::unique_ptr<TCustomqxBarControlDesignHelper>(typed.Create());
}

// The tag holds the action above bit 16 and AValue in the low 16 bits: value 7 gives action *
// 65536 + 7, and CustomizingItemClick gets both back with a shift and a mask. AValue must
// therefore lie between 0 and 65535. ADown counts only for the bsChecked style and is applied
// after the style is set.
TqxBarButton* add_entry(TqxBarDesignController* AController, TqxBarItemLinks* ALinks, const String& ACaption,
                        TqxBarCustomizationAction AAction, int AValue, bool ABeginGroup,
                        TqxBarButtonStyle AStyle = bsDefault, bool ADown = false, bool AEnabled = true) {
  TqxBarItemLink* link = AController->AddInternalItem(
      ALinks, TqxBarButton::StaticClass(), ACaption,
      TNotifyEvent(AController, &TqxBarDesignController::CustomizingItemClick), qxBarCustomizingTag(AAction, AValue),
      ABeginGroup);
  auto* button = static_cast<TqxBarButton*>(link->GetItem());
  button->SetButtonStyle(AStyle);
  if (AStyle == bsChecked) button->SetDown(ADown);
  button->SetEnabled(AEnabled);
  return button;
}

// A sub-menu entry has no click handler and a zero tag. Callers put the real entries into the item
// links of the returned sub-item.
TCustomqxBarSubItem* add_sub_item(TqxBarDesignController* AController, TqxBarItemLinks* ALinks,
                                  const String& ACaption, bool ABeginGroup) {
  TqxBarItemLink* link = AController->AddInternalItem(ALinks, TqxBarSubItem::StaticClass(), ACaption,
                                                      TNotifyEvent(), 0, ABeginGroup);
  auto* subItem = static_cast<TCustomqxBarSubItem*>(link->GetItem());
  subItem->SetIsInternal(true);
  return subItem;
}

// The text is the enumerator's own name from the type information, so renaming an enumerator
// changes the menu caption, and the name is not translated.
template <class E> String enum_name(E AValue) { return GetEnumName(TypeInfo<E>(), static_cast<int>(AValue)); }

// The level of view-level entry AIndex: the entries 6 to 10 stand for a single level each.
TqxBarItemViewLevel view_level_of_entry(int AIndex) {
  // Entries 0 to 4 map to levels 0 to 4, and 6 to 10 map to the same levels again: entry 8 gives
  // level 2. Entry 5 stands for all levels and has no level of its own, so callers must deal with
  // it first.
  return static_cast<TqxBarItemViewLevel>(AIndex < 5 ? AIndex : AIndex - 6);
}

// Where levels cannot change dynamically, an entry is down only if its level is the link's whole
// set: with levels {1, 3} neither entry 7 nor entry 9 is down. Otherwise only the toggles 0 to 4
// show a state, so entries 1 and 3 are down and the single-level entries stay up.
bool view_level_entry_down(TqxBarItemLink* ALink, int AValue, bool ANotDynamic) {
  if (AValue == 5) return false;
  const TqxBarItemViewLevel level = view_level_of_entry(AValue);
  if (ANotDynamic) return ALink->GetViewLevels() == TqxBarItemViewLevels{level};
  return AValue < 5 && ALink->GetViewLevels().Contains(level);
}

} // namespace

// Needs the customized manager; without one it returns before either update is opened, leaving the
// list untouched. The link may be null, in which case only the deleting action can appear.
void TqxBarDesignController::InitCustomizingPopup(TqxBarItemLinks* AItemLinks) {
  TqxBarManager* manager = FCustomizingBarManager;
  TqxBarItemLink* link = FCustomizingItemLink;
  if (manager == nullptr) return;
  const bool designing = manager->GetDesigning();
  std::unique_ptr<TCustomqxBarControlDesignHelper> helper = design_helper(this, FCustomizingBarControl);
  AItemLinks->BeginUpdate();
  // The popup's own entries come and go through the manager's item list unreported.
  manager->BeginItemListUpdate();
  try {
    // Editor entries are added first and so stand above the actions. Each editor is destroyed at
    // the end of its turn, so an entry it adds must not keep a pointer to it.
    if (designing && IsSelectionSingle(manager)) {
      std::vector<TClass> editors;
      helper->GetEditors(editors);
      for (TClass editorClass : editors) {
        std::unique_ptr<TqxBarControlEditor> editor(TqxBarControlEditorClass(editorClass).Create());
        editor->InitCustomizationPopup(AItemLinks);
      }
    }

    // The last selected item supplies the starting set; without one the set is empty and no action
    // entry is added.
    TqxBarCustomizationActions actions =
        FLastSelectedItem != nullptr ? FLastSelectedItem->GetSupportedActions() : TqxBarCustomizationActions();
    TList selection;
    manager->GetSelection(&selection);
    // Filtering has to come first, because the loop over the supported actions uses the interface
    // pointer without testing it.
    qxBarKeepSelectableItems(&selection);
    if (designing)
      for (int i = 0; i < selection.GetCount(); ++i) {
        IqxBarSelectableItem* item = nullptr;
        qxBarAsSelectableItem(static_cast<TObject*>(selection.Get(i)), item);
        // At design time only the actions common to the whole selection remain: {caReset,
        // caDelete} and {caDelete, caChangeVisible} leave {caDelete}.
        actions *= item->GetSupportedActions();
      }
    // The helper narrows the set after the selection has. Once the null-link case is then applied,
    // only caDelete can remain without a link, which lets the other cases below use link untested.
    helper->FilterItemActions(actions);
    // Every entry but the deleting ones acts on the customized link.
    if (link == nullptr) actions *= TqxBarCustomizationActions{caDelete};

    // The entries appear in the order of the enumeration, so moving an action there moves it in
    // the menu. A new action needs a place within these bounds and a case in the switch.
    for (int a = caReset; a <= caChangeRecentList; ++a) {
      const auto action = static_cast<TqxBarCustomizationAction>(a);
      if (!actions.Contains(action)) continue;
      switch (action) {
      case caReset:
        add_entry(this, AItemLinks, res(&qxSBAR_CP_RESET), action, 0, true);
        break;
      case caDelete: {
        // One deletable item in the selection is enough to enable the entry; an empty selection
        // leaves it disabled.
        bool enabled = false;
        for (int i = 0; i < selection.GetCount() && !enabled; ++i) {
          IqxBarSelectableItem* item = nullptr;
          enabled = qxBarAsSelectableItem(static_cast<TObject*>(selection.Get(i)), item) && item->CanBeDeleted(false);
        }
        TqxBarButton* entry = add_entry(this, AItemLinks, res(&qxSBAR_CP_DELETE), action, 0, true, bsDefault,
                                        false, enabled);
        entry->SetShortCut(ShortCut(VK_DELETE, {}));
        break;
      }
      case caDeleteItem: {
        TqxBarItem* item = link->GetItem();
        TqxBarButton* entry = add_entry(this, AItemLinks, res(&qxSBAR_CP_DELETEITEM), action, 0, false, bsDefault,
                                        false, item != nullptr && item->CanBeDeleted(true));
        entry->SetShortCut(ShortCut(VK_DELETE, {ssCtrl}));
        break;
      }
      case caDeleteLink:
        add_entry(this, AItemLinks, designing ? res(&qxSBAR_CP_DELETELINK) : res(&qxSBAR_CP_DELETE), action, 0,
                  false);
        break;
      case caSelectLink:
        add_entry(this, AItemLinks, u"Select Link", action, 0, true);
        break;
      case caChangeCaption: {
        TqxBarItemLink* entry =
            AddInternalItem(AItemLinks, TqxBarEdit::StaticClass(),
                            designing ? res(&qxSBAR_CP_CAPTION) : res(&qxSBAR_CP_NAME), TNotifyEvent(),
                            qxBarCustomizingTag(action), true);
        auto* edit = static_cast<TqxBarEdit*>(entry->GetItem());
        // The text is set before the change handler is attached, so filling the box does not run
        // CaptionChange.
        edit->SetText(link->GetCaption());
        edit->SetOnChange(TNotifyEvent(this, &TqxBarDesignController::CaptionChange));
        break;
      }
      case caChangeButtonPaintStyle: {
        const bool paintStyleEnabled = link->GetItem() != nullptr && link->GetItem()->CanChangePaintStyle();
        // The index is both the value sent with the entry and the ordinal of the paint style, so
        // the captions must keep the order of TqxBarPaintStyle.
        static const PResStringRec captions[] = {&qxSBAR_CP_DEFAULTSTYLE, &qxSBAR_CP_TEXTONLYALWAYS,
                                                 &qxSBAR_CP_TEXTONLYINMENUS, &qxSBAR_CP_IMAGEANDTEXT};
        for (int v = 0; v < 4; ++v) {
          TqxBarButton* entry = add_entry(this, AItemLinks, res(captions[v]), action, v, v == 0, bsChecked,
                                          false, paintStyleEnabled);
          entry->SetGroupIndex(kPaintStyleGroupIndex);
          entry->SetAllowAllUp(true);
          // Down is set last, when the group and its all-up rule are already in place, so the
          // entry is pressed under its final group rules.
          entry->SetDown(link->GetPaintStyle() == static_cast<TqxBarPaintStyle>(v));
        }
        break;
      }
      case caChangePosition: {
        TCustomqxBarSubItem* sub = add_sub_item(this, AItemLinks, res(&qxSBAR_CP_POSITIONMENU), true);
        for (int v = 0; v < 3; ++v)
          add_entry(this, sub->GetItemLinks(), enum_name(static_cast<TqxBarItemPosition>(v)), action, v, false,
                    bsChecked, link->GetPosition() == static_cast<TqxBarItemPosition>(v));
        break;
      }
      case caChangeViewLevels: {
        // Without dynamic changes only the single-level entries 6 to 10 are offered, as checked
        // entries. With them come the toggles 0 to 4, the entry for all levels, and the
        // single-level entries as plain commands.
        const bool notDynamic = !helper->CanDynamicallyChangeViewLevels();
        TCustomqxBarSubItem* sub = add_sub_item(this, AItemLinks, res(&qxSBAR_CP_VIEWLEVELSMENU), notDynamic);
        // A link without a control has no possible levels, so no level entries are added for it;
        // the entry for all levels still appears in the dynamic case.
        const TqxBarItemViewLevels possible =
            link->GetControl() != nullptr ? link->GetControl()->GetPossibleViewLevels() : TqxBarItemViewLevels();
        // Stays true past skipped levels until the next entry is really added. With possible
        // levels 1 and 3 the dynamic menu holds entries 1, 3, 5, 7 and 9, and groups begin at 5
        // and at 7, although 6 was skipped.
        bool afterAll = false;
        for (int i = notDynamic ? 6 : 0; i <= 10; ++i) {
          if (i != 5 && !possible.Contains(view_level_of_entry(i))) continue;
          String caption = i == 5   ? res(&qxSBAR_CP_ALLVIEWLEVELS)
                           : i < 5 ? enum_name(view_level_of_entry(i))
                                   : enum_name(view_level_of_entry(i)) + res(&qxSBAR_CP_SINGLEVIEWLEVELITEMSUFFIX);
          TqxBarButton* entry =
              add_entry(this, sub->GetItemLinks(), caption, action, i, i == 5 || afterAll,
                        notDynamic || i < 5 ? bsChecked : bsDefault, view_level_entry_down(link, i, notDynamic));
          // The sub-menu stays open so that several levels can be switched in a row;
          // CustomizingItemClick refreshes the check marks after each click.
          entry->SetCloseSubMenuOnClick(false);
          afterAll = i == 5;
        }
        break;
      }
      // Values 0 to 2 are the ordinals of the group positions. Values 3 and 4 are commands that
      // group or ungroup the selected links, told apart in ChangeButtonGroup.
      case caChangeButtonGroup: {
        TCustomqxBarSubItem* sub = add_sub_item(this, AItemLinks, res(&qxSBAR_CP_BUTTONGROUPMENU), false);
        for (int v = 0; v < 3; ++v)
          add_entry(this, sub->GetItemLinks(), enum_name(static_cast<TqxBarButtonGroupPosition>(v)), action, v,
                    false, bsChecked, link->GetButtonGroup() == static_cast<TqxBarButtonGroupPosition>(v));
        add_entry(this, sub->GetItemLinks(), res(&qxSBAR_CP_BUTTONGROUP), action, 3, true);
        add_entry(this, sub->GetItemLinks(), res(&qxSBAR_CP_BUTTONUNGROUP), action, 4, false);
        break;
      }
      case caChangeDistributed:
        add_entry(this, AItemLinks, res(&qxSBAR_CP_DISTRIBUTED), action, 0, false, bsChecked,
                  link->GetDistributed());
        break;
      case caChangeBeginGroup: {
        // The first link in its list has nothing before it to be separated from, so the entry is
        // enabled only from index 1 on. A link without an owner list leaves it disabled too.
        TqxBarItemLinks* links = link->GetOwnerLinks();
        add_entry(this, AItemLinks, res(&qxSBAR_CP_BEGINAGROUP), action, 0, true, bsChecked, link->GetBeginGroup(),
                  links != nullptr && links->IndexOf(link) > 0);
        break;
      }
      case caChangeVisible:
        // Begins a group only when the begin-group entry is absent; otherwise it joins that
        // entry's group.
        add_entry(this, AItemLinks, res(&qxSBAR_CP_VISIBLE), action, 0, !actions.Contains(caChangeBeginGroup),
                  bsChecked, link->GetVisible());
        break;
      case caChangeRecentList:
        add_entry(this, AItemLinks, res(&qxSBAR_CP_MOSTRECENTLYUSED), action, 0, false, bsChecked,
                  link->GetMostRecentlyUsed());
        break;
      }
    }
  } catch (...) {
    // Both updates are closed before the exception goes on, in the reverse order of their opening,
    // as on the normal path. Otherwise the manager and the list would stay in their updating
    // state.
    manager->CancelItemListUpdate();
    AItemLinks->EndUpdate();
    throw;
  }
  manager->CancelItemListUpdate();
  AItemLinks->EndUpdate();
}

// --- the entries' clicks --------------------------------------------------------------------------

void TqxBarDesignController::CustomizingItemClick(TObject* ASender) {
  auto* entry = dynamic_cast<TqxBarItem*>(ASender);
  if (entry == nullptr) return;
  const auto action = static_cast<TqxBarCustomizationAction>(entry->GetTag() >> 16);
  const int value = static_cast<int>(entry->GetTag() & 0xFFFF);
  TqxBarItemLink* link = FCustomizingItemLink;
  switch (action) {
  // The deleting actions come before the null test because caDelete works without a link. They
  // return at once, since the link read above may no longer exist afterwards.
  case caDelete:
    DeleteSelectedObjects(false, false);
    return;
  case caDeleteItem:
    DeleteSelectedObjects(true, false);
    return;
  case caDeleteLink:
    DeleteCustomizingItemLink();
    return;
  default:
    break;
  }
  if (link == nullptr) return;
  switch (action) {
  case caReset:
    link->SetUserDefine({});
    break;
  case caSelectLink:
    if (TqxBarManager* manager = link->GetBarManager()) manager->SelectComponent(link, soExclusive);
    break;
  case caChangeButtonPaintStyle:
    link->SetUserPaintStyle(static_cast<TqxBarPaintStyle>(value));
    break;
  case caChangePosition:
    link->SetPosition(static_cast<TqxBarItemPosition>(value));
    break;
  case caChangeViewLevels: {
    // One click can change several marks: entry 5 turns all the toggles on, entry 8 leaves only
    // toggle 2 down. So every button in the sub-menu is recomputed from the link's new levels,
    // using the value in its own tag.
    ChangeViewLevels(link, value);
    // The entries of the open sub-menu follow.
    TqxBarItemLinks* entries = entry->GetLinkCount() > 0 ? entry->GetLink(0)->GetOwnerLinks() : nullptr;
    const bool notDynamic = !design_helper(this, FCustomizingBarControl)->CanDynamicallyChangeViewLevels();
    for (int i = 0; entries != nullptr && i < entries->GetCount(); ++i)
      if (auto* button = dynamic_cast<TqxBarButton*>(entries->LinkAt(i)->GetItem()))
        button->SetDown(view_level_entry_down(link, static_cast<int>(button->GetTag() & 0xFFFF), notDynamic));
    break;
  }
  // Returns without the common call below, because ChangeButtonGroup applies the action to the
  // selection itself where that is needed.
  case caChangeButtonGroup:
    ChangeButtonGroup(link, value);
    return;
  case caChangeDistributed:
    // The toggling actions invert the link's current value and do not read the clicked button's
    // state.
    link->SetDistributed(!link->GetDistributed());
    break;
  case caChangeBeginGroup:
    link->SetBeginGroup(!link->GetBeginGroup());
    break;
  case caChangeVisible:
    link->SetVisible(!link->GetVisible());
    break;
  case caChangeRecentList:
    link->SetMostRecentlyUsed(!link->GetMostRecentlyUsed());
    break;
  default:
    break;
  }
  // Runs after the customized link has changed. Only the action is passed on, not the value.
  ApplyActionToSelection(action);
}

// Works on a local list of the selection, so an item that alters the manager's selection while
// applying the action does not disturb the loop.
void TqxBarDesignController::ApplyActionToSelection(TqxBarCustomizationAction AAction) {
  TqxBarManager* manager = FCustomizingBarManager;
  if (manager == nullptr) return;
  TList selection;
  manager->GetSelection(&selection);
  qxBarKeepSelectableItems(&selection);
  for (int i = 0; i < selection.GetCount(); ++i) {
    IqxBarSelectableItem* item = nullptr;
    if (qxBarAsSelectableItem(static_cast<TObject*>(selection.Get(i)), item)) item->ApplyCustomizingAction(AAction);
  }
}

void TqxBarDesignController::ChangeViewLevels(TqxBarItemLink* ALink, int AValue) {
  static constexpr TqxBarItemViewLevels all{ivlLargeIconWithText, ivlLargeControlOnly, ivlSmallIconWithText,
                                            ivlSmallIcon, ivlControlOnly};
  // From levels {0, 2}, value 2 gives {0}, value 1 gives {0, 1, 2}, value 5 gives all five and
  // value 7 gives {1}. Switching off the last level passes an empty set on to the link.
  TqxBarItemViewLevels levels = ALink->GetViewLevels();
  if (AValue < 5) {
    const auto level = static_cast<TqxBarItemViewLevel>(AValue);
    if (levels.Contains(level))
      levels.Exclude(level);
    else
      levels.Include(level);
  } else if (AValue == 5) {
    levels = all;
  } else {
    levels = TqxBarItemViewLevels{view_level_of_entry(AValue)};
  }
  ALink->SetViewLevels(levels);
}

void TqxBarDesignController::ChangeButtonGroup(TqxBarItemLink* ALink, int AValue) {
  if (AValue <= 2) {
    ALink->SetButtonGroup(static_cast<TqxBarButtonGroupPosition>(AValue));
    ApplyActionToSelection(caChangeButtonGroup);
    return;
  }
  TqxBarItemLinks* links = FCustomizingItemLinks != nullptr ? FCustomizingItemLinks : ALink->GetOwnerLinks();
  if (links == nullptr) return;
  const bool group = AValue == 3;
  // If no link in the list is selected, this stays the customized link: grouping then makes it the
  // start of a group, and ungrouping changes nothing.
  TqxBarItemLink* first = ALink;
  links->BeginUpdate();
  try {
    // Going backwards leaves first at the selected link with the lowest index. With links 1, 2 and
    // 4 selected, all three become members and link 1 is then turned into the start.
    for (int i = links->GetCount() - 1; i >= 0; --i) {
      TqxBarItemLink* link = links->LinkAt(i);
      if (!link->IsActiveSelected()) continue;
      link->SetButtonGroup(group ? bgpMember : bgpNone);
      first = link;
    }
    if (group) first->SetButtonGroup(bgpStart);
  } catch (...) {
    links->EndUpdate();
    throw;
  }
  links->EndUpdate();
}

void TqxBarDesignController::CaptionChange(TObject* ASender) {
  auto* edit = dynamic_cast<TqxCustomBarEdit*>(ASender);
  TqxBarItemLink* link = FCustomizingItemLink;
  if (edit == nullptr || link == nullptr) return;
  const String text = edit->GetText();
  if (text.empty()) {
    // The popup is closed before the message box opens, so the modal box does not compete with an
    // open menu. The caption keeps its last value.
    if (FCustomizationPopup != nullptr) FCustomizationPopup->HideAll(bcrCancel);
    qxBarMessageBox(kxTranslatedResString(&qxSBAR_COMMANDNAMECANNOTBEBLANK), MB_ICONERROR);
    return;
  }
  TqxBarManager* manager = link->GetBarManager();
  // At design time the item's caption changes, which its links share, and the selection and the
  // designer are told. At run time only this link gets a caption of its own.
  if (manager != nullptr && manager->GetDesigning()) {
    if (link->GetItem() != nullptr) link->GetItem()->SetCaption(text);
    ApplyActionToSelection(caChangeCaption);
    DesignerModified();
  } else {
    link->SetUserCaption(text);
  }
}

void TqxBarDesignController::AddItemEditorClick(TObject* ASender) {
  auto* entry = dynamic_cast<TqxBarItem*>(ASender);
  TqxBarItemLinks* links = FCustomizingItemLinks;
  if (entry == nullptr || links == nullptr) return;
  // For these entries the tag is the editor's class pointer itself, not a packed action and value,
  // so they must not be wired to CustomizingItemClick. A zero tag does nothing.
  TqxBarControlEditorClass editorClass(reinterpret_cast<TClass>(entry->GetTag()));
  if (!editorClass) return;
  std::unique_ptr<TqxBarControlEditor> editor(editorClass.Create());
  // Copied before the list changes, because the same text both chooses the new item's class and
  // initializes the item.
  const String caption = entry->GetCaption();
  TqxBarItemLink* link = nullptr;
  links->BeginUpdate();
  try {
    TqxBarItemClass itemClass = editor->GetNewItemClass(caption);
    if (itemClass) {
      link = AddItem(itemClass);
      if (link != nullptr) editor->InitAddedItem(link, caption);
    }
  } catch (...) {
    links->EndUpdate();
    throw;
  }
  links->EndUpdate();
  // Selecting waits until the update is closed, when the bar can have built the new link's
  // control. Without a bar or a control the item is still added, just not selected.
  if (link != nullptr)
    if (TCustomqxBarControl* bar = link->GetBarControl(); bar != nullptr && link->GetControl() != nullptr)
      bar->SetKeySelectedControl(link->GetControl());
}
