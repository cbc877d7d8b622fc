/*
 * Shows the page control's go-to menu as a bar pop-up by swapping in its own menu class at the
 * unit's start. An object of the class keeps no menu itself: building, images and freeing are
 * passed to one shared helper, and the calls do nothing when there is no helper. Clicks reach the
 * object whose CreatePopupMenu ran last.
 */
#include "bars/kxPCqxBarPopupMenu.h"

#include "bars/qxBarBuiltInMenu.h"
#include "bars/qxBarPopupMenu.h"
#include "pagecontrol/kxPC.h"

KX_CLASS_INFO(TkxPCqxBarInternalPopupMenu) {}

namespace {

TkxPCCustomInternalPopupMenuClass saved_internal_popup_menu_class;

void initialize_bar_popup_menu_unit() {
  saved_internal_popup_menu_class = kxPCInternalPopupMenuClass;
  kxPCInternalPopupMenuClass = TkxPCqxBarInternalPopupMenu::StaticClass();
}

// Needs the start to have run, since it puts back what was saved there.
void finalize_bar_popup_menu_unit() { kxPCInternalPopupMenuClass = saved_internal_popup_menu_class; }

} // namespace

const TqxUnit kxPCqxBarPopupMenuUnit = {u"kxPCqxBarPopupMenu", &initialize_bar_popup_menu_unit,
                                        &finalize_bar_popup_menu_unit};

// Takes the handler off only while it is still this object's own; another object may have set its
// own on the shared helper since, and that one must go on working.
TkxPCqxBarInternalPopupMenu::~TkxPCqxBarInternalPopupMenu() {
  TqxBarBuiltInMenuHelper* helper = qxBarBuiltInMenuHelperIfAny();
  if (helper != nullptr &&
      helper->GetOnClick() == TNotifyEvent(this, &TkxPCqxBarInternalPopupMenu::ItemClick))
    helper->SetOnClick(nullptr);
}

void TkxPCqxBarInternalPopupMenu::AddMenuItem(const String& ACaption, int ATag, int AImageIndex,
                                              bool AChecked) {
  if (TqxBarBuiltInMenuHelper* helper = qxBarBuiltInMenuHelperInstance())
    helper->CreateMenuItem(ACaption, ATag, AChecked, AImageIndex);
}

void TkxPCqxBarInternalPopupMenu::CreatePopupMenu() {
  TqxBarBuiltInMenuHelper* helper = qxBarBuiltInMenuHelperInstance();
  if (helper == nullptr) return;
  // The cast is unchecked, so the owner has to be a TkxPCCustomGoDialog.
  helper->SetLookAndFeel(static_cast<TkxPCCustomGoDialog*>(FOwner)->GetTabControl()->GetLookAndFeel());
  helper->SetOnClick(TNotifyEvent(this, &TkxPCqxBarInternalPopupMenu::ItemClick));
  helper->CreatePopupMenu();
}

void TkxPCqxBarInternalPopupMenu::FreePopupMenu() {
  if (TqxBarBuiltInMenuHelper* helper = qxBarBuiltInMenuHelperInstance()) helper->DestroyPopupMenu();
}

// Gives an empty class reference when there is no menu.
TComponentClass TkxPCqxBarInternalPopupMenu::GetPopupMenuClass() {
  TqxBarPopupMenu* menu = GetBarPopup();
  return menu != nullptr ? TComponentClass(menu->ClassType()) : TComponentClass();
}

TComponent* TkxPCqxBarInternalPopupMenu::PopupMenuObject() { return GetBarPopup(); }

void TkxPCqxBarInternalPopupMenu::AssignImages(TCustomImageList* AImages) {
  if (TqxBarBuiltInMenuHelper* helper = qxBarBuiltInMenuHelperInstance()) helper->SetImages(AImages);
}

TqxBarPopupMenu* TkxPCqxBarInternalPopupMenu::GetBarPopup() const {
  TqxBarBuiltInMenuHelper* helper = qxBarBuiltInMenuHelperInstance();
  return helper != nullptr ? helper->GetPopupMenu() : nullptr;
}
