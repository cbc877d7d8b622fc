/*
 * Collects the tabs that can be chosen into a pop-up menu and reports the chosen one through the
 * dialog's click event. TkxPCGoDialog::Popup makes the internal menu object on first use, has it
 * recreate the menu component, then hands over the images and one item per tab. An item carries
 * its tab's visible index in its Tag, and ItemClick passes that number to the handler set on the
 * dialog. The menu must be recreated before images or items are set, since both go straight to
 * that component.
 */
#include "pagecontrol/kxPCGoDialog.h"

#include <memory>

#include "controls/kxControlsRoutines.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StringList.h"

KX_CLASS_INFO(TkxPCCustomGoDialog) {}
KX_CLASS_INFO(TkxPCCustomInternalPopupMenu) {}
KX_CLASS_INFO(TkxPCInternalPopupMenu) {}
KX_CLASS_INFO(TkxPCGoDialog) {}

// Read when a dialog first pops up; a class assigned later doesn't reach a dialog that already has
// its internal menu.
TkxPCCustomInternalPopupMenuClass kxPCInternalPopupMenuClass = TkxPCInternalPopupMenu::StaticClass();

// --- the internal menu ---------------------------------------------------------------------------------------

TkxPCCustomInternalPopupMenu::TkxPCCustomInternalPopupMenu(TObject* AOwner)
    : FOwner(AOwner), FPopupOwner(static_cast<TkxPCCustomGoDialog*>(AOwner)->GetViewInfo()->GetPopupOwner()) {}

void TkxPCCustomInternalPopupMenu::CreatePopupMenu() { FPopupMenu = GetPopupMenuClass().Create(FPopupOwner); }

void TkxPCCustomInternalPopupMenu::FreePopupMenu() { FreeAndNil(FPopupMenu); }

void TkxPCCustomInternalPopupMenu::RecreatePopupMenu() {
  FreePopupMenu();
  CreatePopupMenu();
}

void TkxPCCustomInternalPopupMenu::ItemClick(TObject* ASender) {
  auto* dialog = static_cast<TkxPCCustomGoDialog*>(FOwner);
  if (dialog->GetOnClick()) dialog->GetOnClick()(static_cast<int>(static_cast<TComponent*>(ASender)->GetTag()));
}

bool TkxPCCustomInternalPopupMenu::Popup(int X, int Y) {
  return kxShowPopupMenuAt(static_cast<TkxPCCustomGoDialog*>(FOwner)->GetTabControl()->GetControl(),
                           PopupMenuObject(), X, Y);
}

// The base class has no destructor that frees the menu, so a replacement class must do it in its
// own, as here.
TkxPCInternalPopupMenu::~TkxPCInternalPopupMenu() { FreePopupMenu(); }

TComponentClass TkxPCInternalPopupMenu::GetPopupMenuClass() { return TPopupMenu::StaticClass(); }

void TkxPCInternalPopupMenu::AssignImages(TCustomImageList* AImages) {
  static_cast<TPopupMenu*>(FPopupMenu)->SetImages(AImages);
}

void TkxPCInternalPopupMenu::AddMenuItem(const String& ACaption, int ATag, int AImageIndex, bool AChecked) {
  // The menu owns the item, so RecreatePopupMenu frees the old items along with the old menu.
  auto* item = NewObject<TMenuItem>(FPopupMenu);
  item->SetCaption(ACaption);
  item->SetTag(ATag);
  item->SetChecked(AChecked);
  item->SetDefault(AChecked);
  item->SetImageIndex(AImageIndex);
  item->SetOnClick(TNotifyEvent(this, &TkxPCInternalPopupMenu::ItemClick));
  static_cast<TPopupMenu*>(FPopupMenu)->GetItems()->Add(item);
}

// --- the dialog ----------------------------------------------------------------------------------------------

TkxPCGoDialog::~TkxPCGoDialog() { FreeAndNil(FInternalPopup); }

bool TkxPCGoDialog::Popup(int X, int Y) {
  if (!FInternalPopup) FInternalPopup = kxPCInternalPopupMenuClass.Create(this);
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  TkxCustomTabControlProperties* properties = GetTabControl()->GetProperties();
  // OnGetImageIndex may free the control, and this dialog with it: then nothing shows. One that
  // changes the tabs frees the view infos listed: the menu is made again from the tabs it left.
  // A handler that changes them every time leaves no menu.
  detail::tab_control_watch control(GetTabControl());
  constexpr int passes = 4;
  for (int pass = 0; pass < passes; ++pass) {
    FInternalPopup->RecreatePopupMenu();
    TkxTabsViewInfo* tabs = viewInfo->GetTabsViewInfo();
    // The list borrows the tab view infos; its deleter frees the list alone.
    auto list = std::unique_ptr<TStringList, void (*)(TStringList*)>(
        NewObject<TStringList>(), [](TStringList* AList) { AList->Free(); });
    for (int i = 0; i < tabs->ViewInfoCount(); ++i) {
      TkxTabViewInfo* tab = tabs->GetViewInfo(i);
      if (tab->IsVisibleForGoDialog() && tab->ActuallyEnabled())
        list->AddObject(StripHotkey(tab->GetCaption()), tab);
    }
    // Captions were added without their hotkey marks, so the marks don't affect the order; the
    // items still show the full captions.
    if (properties->GetOptions().Contains(pcoSort)) list->Sort();
    FInternalPopup->AssignImages(properties->GetImages());
    // A count that differs after GetImageIndex means the layout was requested anew and the listed
    // tab pointers may be stale, so the pass ends before the tab is read again.
    const unsigned requests = viewInfo->FLayoutRequests;
    bool made = true;
    for (int i = 0; i < list->GetCount() && made; ++i) {
      auto* tab = static_cast<TkxTabViewInfo*>(list->GetObject(i));
      const int imageIndex = tab->GetImageIndex();
      if (!control.alive()) return false;
      made = viewInfo->FLayoutRequests == requests;
      if (made)
        FInternalPopup->AddMenuItem(tab->GetCaption(), tab->GetVisibleIndex(), imageIndex,
                                    tab->GetIndex() == properties->GetTabIndex());
    }
    // With no tab to list, made stays true and the menu object is asked to show an empty menu.
    if (made) return FInternalPopup->Popup(X, Y);
  }
  return false;
}
