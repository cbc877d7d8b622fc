/*
 * Builds the menus the library makes for itself, on a form and bar manager created only when first
 * asked for. Asking for the helper pulls in the manager, which pulls in the form, so the chain is
 * built from the form upwards. Teardown runs the other way, because the helper's entries and menu
 * live on the manager and the manager is owned by the form. A caller takes the helper, calls
 * CreatePopupMenu, and only then adds entries with CreateMenuItem. A click on an entry comes back
 * through the helper's single OnClick.
 */
#include "bars/qxBarBuiltInMenu.h"

#include "bars/qxBarButton.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarLinksOwner.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/Forms.h"

KX_CLASS_INFO(TqxBarBuiltInMenuHelper) {}

namespace {

TForm* built_in_form = nullptr;
TqxBarManager* built_in_manager = nullptr;
TqxBarBuiltInMenuHelper* built_in_helper = nullptr;
// Hears the form go when someone else frees it.
TkxFreeNotificator* built_in_form_watcher = nullptr;
// Set before teardown starts, so that an accessor called during it returns what is left or nil and
// never builds a new object.
bool built_in_finalizing = false;

// The form is going while it and its manager are still whole: the helper frees its menu and
// entries on the manager first, and the manager goes with its form.
void built_in_form_freed(TComponent* AComponent) {
  if (AComponent != built_in_form) return;
  FreeAndNil(built_in_helper);
  // Only forgotten, not freed: the form owns the manager and frees it itself.
  built_in_manager = nullptr;
  built_in_form = nullptr;
}

// Dependents go before what they stand on: the helper needs the manager to free its entries, and
// the manager belongs to the form. The watcher goes last because it is registered with the form.
void finalize_built_in_menu_unit() {
  built_in_finalizing = true;
  FreeAndNil(built_in_helper);
  FreeAndNil(built_in_manager);
  FreeAndNil(built_in_form);
  FreeAndNil(built_in_form_watcher);
}

void initialize_built_in_menu_unit() { built_in_finalizing = false; }

} // namespace

const TqxUnit qxBarBuiltInMenuUnit = {u"qxBarBuiltInMenu", &initialize_built_in_menu_unit,
                                      &finalize_built_in_menu_unit};

// One watcher serves every form made here. If the form is freed from outside, the next call makes
// a new form and adds it to the same watcher.
TForm* qxBarBuiltInMenuForm() {
  if (built_in_form == nullptr && !built_in_finalizing) {
    built_in_form = NewObject<TForm>(nullptr);
    if (built_in_form_watcher == nullptr) {
      built_in_form_watcher = NewObject<TkxFreeNotificator>(nullptr);
      built_in_form_watcher->SetOnFreeNotification(TkxFreeNotificationEvent(&built_in_form_freed));
    }
    built_in_form_watcher->AddSender(built_in_form);
  }
  return built_in_form;
}

TqxBarManager* qxBarBuiltInMenuManager() {
  if (built_in_manager == nullptr && !built_in_finalizing)
    if (TForm* form = qxBarBuiltInMenuForm()) built_in_manager = NewObject<TqxBarManager>(form);
  return built_in_manager;
}

TqxBarBuiltInMenuHelper* qxBarBuiltInMenuHelperInstance() {
  // The manager has to exist before the helper is constructed, since the constructor dereferences
  // it at once.
  if (built_in_helper == nullptr && !built_in_finalizing && qxBarBuiltInMenuManager() != nullptr)
    built_in_helper = NewObject<TqxBarBuiltInMenuHelper>();
  return built_in_helper;
}

TqxBarBuiltInMenuHelper* qxBarBuiltInMenuHelperIfAny() { return built_in_helper; }

// --- the helper ---------------------------------------------------------------------------------

TqxBarBuiltInMenuHelper::TqxBarBuiltInMenuHelper() : FBarManager(qxBarBuiltInMenuManager()) {
  FBarManager->GetImageOptions()->SetStretchGlyphs(false);
  FBarManager->SetStyle(bmsUseLookAndFeel);
}

TqxBarBuiltInMenuHelper::~TqxBarBuiltInMenuHelper() { DestroyPopupMenu(); }

void TqxBarBuiltInMenuHelper::CreatePopupMenu() {
  DestroyPopupMenu();
  // The menu has no owner, so DestroyPopupMenu must free it. The list made below owns its entries
  // and frees them when it is reset.
  FPopupMenu = NewObject<TqxBarPopupMenu>(nullptr);
  FPopupMenu->SetBarManager(FBarManager);
  FItems = std::make_unique<TComponentList>(true);
}

void TqxBarBuiltInMenuHelper::DestroyPopupMenu() {
  // The entries first: each takes its links out of the menu as it goes.
  FItems.reset();
  FreeAndNil(FPopupMenu);
}

TComponent* TqxBarBuiltInMenuHelper::CreateMenuItem(TComponent* AOwner, const String& ACaption, int ACommand,
                                                    bool AEnabled, TqxBarBuiltInMenuItemType AItemType,
                                                    bool AChecked, int AImageIndex, bool AWithSeparator,
                                                    TBitmap* AGlyph) {
  auto* owner = dynamic_cast<IqxBarLinksOwner*>(AOwner);
  TqxBarItemLinks* links = owner != nullptr ? owner->OwnerItemLinks() : nullptr;
  // No entry list means CreatePopupMenu has not run yet. Links can also be missing on a valid
  // owner, such as a button without a drop-down menu.
  if (links == nullptr || FItems == nullptr) return nullptr;
  TqxBarItemLink* link = nullptr;
  {
    // Covers just this block, from the item's creation until it has been handed to the entry list.
    const TqxBarUnreportedItems unreported(links->GetBarManager());
    link = links->AddItem(AItemType == bmitSubItem ? TqxBarItemClass(TqxBarSubItem::StaticClass())
                                                   : TqxBarItemClass(TqxBarButton::StaticClass()));
    TqxBarItem* item = link->GetItem();
    // Either way the item ends up with FItems. Without a design controller it is also taken out of
    // the manager's item list here.
    if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
      controller->AddInternalItem(item, FItems.get());
    else {
      FItems->Add(item);
      if (TqxBarManager* manager = item->GetBarManager()) manager->RemoveFromItemList(item);
    }
  }
  link->SetBeginGroup(AWithSeparator);
  TqxBarItem* item = link->GetItem();
  item->SetEnabled(AEnabled);
  item->SetCaption(ACaption);
  // The command travels in Tag: an entry made with ACommand 12 reaches OnClick as the sender with
  // Tag 12.
  item->SetTag(ACommand);
  item->SetOnClick(TNotifyEvent(this, &TqxBarBuiltInMenuHelper::ItemClickHandler));
  item->SetImageIndex(AImageIndex);
  item->SetGlyph(AGlyph);
  if (AItemType != bmitSubItem) {
    auto* button = static_cast<TqxBarButton*>(item);
    // The style must come before the down state: SetButtonStyle releases the button, and
    // SetDown(true) is ignored on a button that is not checked-style.
    if (AItemType == bmitChecked) button->SetButtonStyle(bsChecked);
    button->SetDown(AChecked);
  }
  return item;
}

TComponent* TqxBarBuiltInMenuHelper::CreateMenuItem(const String& ACaption, int ACommand, bool AChecked,
                                                    int AImageIndex) {
  // With no current menu FPopupMenu is nil, and the call returns nil.
  return CreateMenuItem(FPopupMenu, ACaption, ACommand, true, bmitChecked, AChecked, AImageIndex, false,
                        nullptr);
}

TCustomImageList* TqxBarBuiltInMenuHelper::GetImages() const { return FBarManager->GetImages(); }

void TqxBarBuiltInMenuHelper::SetImages(TCustomImageList* AValue) { FBarManager->SetImages(AValue); }

TkxLookAndFeel* TqxBarBuiltInMenuHelper::GetLookAndFeel() const { return FBarManager->GetLookAndFeel(); }

void TqxBarBuiltInMenuHelper::SetLookAndFeel(TkxLookAndFeel* AValue) {
  // The manager keeps its own look-and-feel object; only the master it follows changes.
  FBarManager->GetLookAndFeel()->SetMasterLookAndFeel(AValue);
}

void TqxBarBuiltInMenuHelper::ItemClickHandler(TObject* ASender) {
  if (FOnClick) FOnClick(ASender);
}
