/*
 * Shows item links as a popup menu at a given point and can hold the caller in a message loop
 * until the menu closes. Popup clears away other menus, creates the window through the item links,
 * hands it the parameters and shows it. The window reports back through MenuShown and MenuClosed,
 * which keep the visible flag that the loop waits on. PopupEx sets the parameters for a single
 * call. Event handlers may free the menu, so after each step that can run them the code checks
 * that the object still exists before it touches a member.
 */
#include "bars/qxBarPopupMenu.h"

#include "bars/qxBarDesignController.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/Forms.h"

KX_CLASS_INFO(TqxBarCustomPopupComponent) {}
KX_CLASS_INFO(TqxBarCustomPopupMenu) {}
KX_CLASS_INFO(TqxBarPopupMenu) {
  using M = TqxBarPopupMenu;
  C.Property(u"BackgroundBitmap", &M::GetBackgroundBitmap, &M::SetBackgroundBitmap);
  C.Property(u"BarManager", &M::GetBarManager, &M::SetBarManager);
  C.Property(u"BarSize", &M::GetBarSize, &M::SetBarSize).Default(0);
  // The font is saved only while the menu has its own; otherwise it is taken from the manager
  // again.
  C.Property(u"Font", &M::GetFont, &M::SetFont).Stored(&M::GetUseOwnFont);
  C.Property(u"ItemLinks", &M::GetItemLinks, &M::SetItemLinks);
  C.Property(u"ItemOptions", &M::GetItemOptions, &M::SetItemOptions);
  C.Property(u"UseOwnFont", &M::GetUseOwnFont, &M::SetUseOwnFont).Default(false);
  C.Property(u"UseRecentItems", &M::GetUseRecentItems, &M::SetUseRecentItems).Default(false);
  C.Property(u"OnCloseUp", &M::GetOnCloseUp, &M::SetOnCloseUp);
  C.Property(u"OnPaintBar", &M::GetOnPaintBar, &M::SetOnPaintBar);
  C.Property(u"OnPopup", &M::GetOnPopup, &M::SetOnPopup);
}

namespace {

// The framework's cancel-mode message, which a window holding the mouse capture gets first.
constexpr UINT kCancelMode = 0xB004;

// Falls back to the first manager in the list, so the list must not be empty. The constructor
// checks that before it calls here.
TqxBarManager* manager_for(TComponent* AOwner) {
  if (TqxBarManager* manager = qxBarManagerOfOwner(AOwner)) return manager;
  return TqxBarManagerList::Items(0);
}

} // namespace

// --- the component ------------------------------------------------------------------------------

TqxBarCustomPopupComponent::TqxBarCustomPopupComponent(TComponent* AOwner) : TqxBarComponent(AOwner) {
  if (TqxBarManagerList::Count() == 0) throw EqxException(kxTranslatedResString(&qxSBAR_NOBARMANAGERS));
  FBarManager = manager_for(AOwner);
  // During construction this call reaches the GetItemLinksClass of this class, not an override in
  // a derived one.
  FItemLinks.reset(GetItemLinksClass().Create(FBarManager, static_cast<IqxBarLinksOwner*>(this)));
}

// The links go while the component they know as their owner still has its other members.
TqxBarCustomPopupComponent::~TqxBarCustomPopupComponent() { FItemLinks.reset(); }

TqxBarItemLinksClass TqxBarCustomPopupComponent::GetItemLinksClass() {
  return TqxBarSubMenuControlItemLinks::StaticClass();
}

void TqxBarCustomPopupComponent::Loaded() {
  TqxBarComponent::Loaded();
  FItemLinks->RebuildVisibleLists();
  // The links settle what was read; the designer hears nothing of it.
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  // The lock must be paired with an unlock, so the failure path releases it too before passing the
  // exception on.
  if (controller != nullptr) controller->LockDesignerModified();
  try {
    FItemLinks->Loaded();
  } catch (...) {
    if (controller != nullptr) controller->UnLockDesignerModified();
    throw;
  }
  if (controller != nullptr) controller->UnLockDesignerModified();
}

bool TqxBarCustomPopupComponent::CanContainItem(TqxBarItem* AItem, String& AErrorText) {
  return qxBarMenuCanContainItem(this, AItem, AErrorText);
}

TCustomqxBarControl* TqxBarCustomPopupComponent::CreateBarControl() {
  TCustomqxBarControlClass windowClass = GetSubMenuControlClass();
  // Without a window class there is no control; Popup copes with that by finding no popup window.
  if (!windowClass) return nullptr;
  TCustomqxBarControl* result = windowClass.Create(FBarManager);
  return result;
}

// --- the menu -----------------------------------------------------------------------------------

TqxBarCustomPopupMenu::TqxBarCustomPopupMenu(TComponent* AOwner)
    : TqxBarCustomPopupComponent(AOwner), FBackgroundBitmap(std::make_unique<TBitmap>()),
      FEditFont(std::make_unique<TFont>()), FFont(std::make_unique<TFont>()) {
  if (FBarManager != nullptr) {
    FFont->Assign(FBarManager->GetFont());
    FBarManager->GetPopupMenus()->Add(this);
  }
  FEditFont->Assign(FFont.get());
  // The handler is attached only after the manager's font was copied. Attached earlier, that copy
  // would count as a font change and turn on FUseOwnFont.
  FFont->OnChange = TNotifyEvent(this, &TqxBarCustomPopupMenu::FontChanged);
  FItemLinks->SetUseRecentItems(false);
}

TqxBarCustomPopupMenu::~TqxBarCustomPopupMenu() {
  // Links to this menu lose their reference first, which is how a Popup, MenuClosed or message
  // loop still running on the stack learns that the menu is gone.
  kxNilObjectLinks(this);
  FFont->OnChange = nullptr;
  // The window is destroyed while the links and fonts still exist.
  FItemLinks->DestroyBarControl();
}

TCustomqxBarControlClass TqxBarCustomPopupMenu::GetSubMenuControlClass() {
  return TqxBarSubMenuControl::StaticClass();
}

void TqxBarCustomPopupMenu::SetBarManager(TqxBarManager* AValue) {
  // Null is ignored, so a menu cannot be detached from its manager this way.
  if (AValue == nullptr || AValue == FBarManager) return;
  // The menu leaves the old manager's list while FBarManager still points to it.
  if (FBarManager != nullptr) FBarManager->GetPopupMenus()->Remove(this);
  TqxBarComponent::SetBarManager(AValue);
  FItemLinks->SetBarManager(AValue);
  AValue->GetPopupMenus()->Add(this);
}

void TqxBarCustomPopupMenu::SetUseOwnFont(bool AValue) {
  if (FUseOwnFont == AValue) return;
  FUseOwnFont = AValue;
  // Assigning the font fires FontChanged. The flag keeps it from taking the manager's font for the
  // user's own, which would turn FUseOwnFont straight back on.
  FInternalFontChange = true;
  try {
    if (FUseOwnFont)
      FontChanged(nullptr);
    else if (FBarManager != nullptr)
      FFont->Assign(FBarManager->GetFont());
  } catch (...) {
    FInternalFontChange = false;
    throw;
  }
  FInternalFontChange = false;
}

// A menu with its own font keeps it and only refreshes the edit font; any other menu copies the
// manager's.
void TqxBarCustomPopupMenu::TakeManagerFont() {
  if (FBarManager == nullptr) return;
  if (FUseOwnFont) {
    FontChanged(nullptr);
    return;
  }
  FInternalFontChange = true;
  try {
    FFont->Assign(FBarManager->GetFont());
  } catch (...) {
    FInternalFontChange = false;
    throw;
  }
  FInternalFontChange = false;
}

void TqxBarCustomPopupMenu::FontChanged(TObject*) {
  // A change made outside the guarded assignments means that somebody set this menu's font, so it
  // becomes the menu's own.
  if (!FInternalFontChange) FUseOwnFont = true;
  if (FUseOwnFont) FEditFont->Assign(FFont.get());
}

void TqxBarCustomPopupMenu::DoPaintBar(TCanvas* ACanvas, const TRect& ARect) {
  if (FOnPaintBar) FOnPaintBar(this, ACanvas, ARect);
}

void TqxBarCustomPopupMenu::DoCloseUp() {
  if (FOnCloseUp) FOnCloseUp(this);
}

void TqxBarCustomPopupMenu::DoPopup() {
  if (FOnPopup) FOnPopup(this);
}

void TqxBarCustomPopupMenu::MenuShown(TObject*) {
  // The flag is set before the event, because the OnPopup handler may close or free the menu and
  // nothing may be written afterwards.
  FPopupMenuVisible = true;
  DoPopup();
}

void TqxBarCustomPopupMenu::MenuClosed(TObject*, TqxBarCloseUpReason AReason) {
  FPopupMenuVisible = false;
  // The menu may close inside the wait of its own loop (a click outside, taken by the bars' mouse
  // hook and dropped as its window went with the menu): the loop is woken to see it closed.
  if (FUseOwnMessageLoop) PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  // OnCloseUp may free the menu.
  TkxObjectLink* self = kxNewObjectLink(this);
  try {
    DoCloseUp();
    // The second event goes out only if the first handler left the menu alive. The link itself
    // outlives the menu and is freed on both paths.
    if (self->Ref != nullptr && FOnCloseUpEx) FOnCloseUpEx(this, AReason);
  } catch (...) {
    kxFreeObjectLink(self);
    throw;
  }
  kxFreeObjectLink(self);
}

bool TqxBarCustomPopupMenu::IsShortCutKey(TWMKey& AMessage) {
  return FItemLinks->DispatchShortCut(ShortCut(AMessage.CharCode, KeyboardStateToShiftState()));
}

void TqxBarCustomPopupMenu::PopupFromCursorPos() {
  POINT cursor{};
  GetCursorPos(&cursor);
  Popup(cursor.x, cursor.y);
}

void TqxBarCustomPopupMenu::PopupEx(int X, int Y, int AOwnerWidth, int AOwnerHeight, bool AShowAnimation,
                                    const TRect* AOwnerBounds, bool AUseOwnMessageLoop,
                                    TWinControl* AOwnerControl) {
  // Popup reads these members, so they must be set before it is called.
  FOwnerWidth = AOwnerWidth;
  FOwnerHeight = AOwnerHeight;
  FShowAnimation = AShowAnimation;
  FOwnerBounds = AOwnerBounds != nullptr ? std::optional<TRect>(*AOwnerBounds) : std::nullopt;
  FUseOwnMessageLoop = AUseOwnMessageLoop;
  FOwnerControl = AOwnerControl;
  // Puts back fixed defaults, not the values from before the call. Without the menu's own loop
  // Popup returns while the menu is still open, so the defaults are then back while it shows.
  auto restore = [this] {
    FUseOwnMessageLoop = true;
    FOwnerControl = nullptr;
    FOwnerWidth = 0;
    FOwnerHeight = 0;
    FShowAnimation = true;
    FOwnerBounds.reset();
  };
  // The menu's handlers may free it.
  detail::object_watch self(this);
  try {
    Popup(X, Y);
  } catch (...) {
    if (self.alive()) restore();
    throw;
  }
  if (self.alive()) restore();
}

void TqxBarCustomPopupMenu::CloseActiveBarMenus() {
  TCustomqxBarControl* active = qxBarGetActiveBarControl();
  // An owner control keeps the open menus as they are.
  if (FOwnerControl != nullptr || active == nullptr) return;
  const bool customizing = FBarManager != nullptr && FBarManager->GetIsCustomizing();
  // A disabled bar is left alone, except while customizing.
  if (!active->GetEnabled() && !customizing) return;
  // Menus whose chain contains the focused window stay open, so a popup started from inside one
  // does not close it.
  if (HWND focus = GetFocus(); focus != nullptr && active->IsInActiveChain(focus)) return;
  active->HideAll(bcrCancel);
}

void TqxBarCustomPopupMenu::Popup(int X, int Y) {
  // A menu that already has a window ignores a second call, for example one from its own handlers.
  if (FItemLinks->GetBarControl() != nullptr) return;
  // The menus closed first raise their close-up handlers, which may free this menu with its form.
  const detail::object_watch alive(this);
  qxBarCancelActiveFormMode();
  if (!alive.alive()) return;
  if (FBarManager == nullptr || !FBarManager->GetIsCustomizing())
    if (HWND capture = GetCapture()) {
      // SendMessage returns only after the window has handled the cancel, so that window can end
      // its drag before the capture is taken away. Its handlers may free this menu, hence the
      // check that follows.
      SendMessageW(capture, kCancelMode, 0, 0);
      ReleaseCapture();
    }
  if (!alive.alive()) return;
  CloseActiveBarMenus();
  if (!alive.alive()) return;

  FItemLinks->CreateBarControl();
  TCustomqxBarControl* menu = FItemLinks->GetBarControl();
  auto* window = dynamic_cast<IqxBarPopupWindow*>(menu);
  if (window == nullptr) {
    // Without a menu window there is nothing to show.
    FItemLinks->DestroyBarControl();
    return;
  }
  menu->SetLeft(X);
  menu->SetTop(Y);
  // With an owner item the menu joins that item's bar as a child.
  if (FOwnerItemControl != nullptr) menu->SetParentBar(FOwnerItemControl->GetParent());

  TqxBarPopupWindowParams params;
  params.OwnerBounds = FOwnerBounds;
  params.OwnerControl = FOwnerControl;
  params.OwnerWidth = FOwnerWidth;
  params.OwnerHeight = FOwnerHeight;
  params.MinWidth = FMinWidth;
  if (auto* owner = dynamic_cast<TWinControl*>(GetOwner())) params.ParentWnd = owner->GetHandle();
  params.OnCloseUp = TqxBarCloseUpEvent(this, &TqxBarCustomPopupMenu::MenuClosed);
  params.OnPopup = TNotifyEvent(this, &TqxBarCustomPopupMenu::MenuShown);
  params.ShowAnimation = FShowAnimation;
  window->SetPopupParams(params);
  // The menu's handlers (OnPopup, OnCloseUp, its entries') may free it.
  TkxObjectLink* self = kxNewObjectLink(this);
  try {
    try {
      window->Show();
    } catch (...) {
      // HideAll may run handlers, so the link is tested again before MenuClosed is called for a
      // menu still marked visible.
      if (self->Ref != nullptr)
        if (TCustomqxBarControl* shown = FItemLinks->GetBarControl()) shown->HideAll(bcrCancel);
      // A window that failed before it had a handle closes without telling its close-up.
      if (self->Ref != nullptr && FPopupMenuVisible) MenuClosed(this, bcrCancel);
      throw;
    }
    // Show may already have closed or freed the menu; a closed one ends the loop at its first
    // test.
    if (self->Ref != nullptr && FUseOwnMessageLoop) RunMessageLoop(self);
  } catch (...) {
    kxFreeObjectLink(self);
    throw;
  }
  kxFreeObjectLink(self);
}

void TqxBarCustomPopupMenu::RunMessageLoop(TkxObjectLink* ASelf) {
  // Tests the link before the menu, so a freed menu simply counts as closed.
  auto visible = [ASelf] {
    return ASelf->Ref != nullptr && static_cast<TqxBarCustomPopupMenu*>(ASelf->Ref)->FPopupMenuVisible;
  };
  while (visible()) {
    MSG msg{};
    BOOL fetched = GetMessageW(&msg, nullptr, 0, 0);
    // An error from GetMessageW ends the wait, since msg holds nothing to dispatch.
    if (fetched == -1) break;
    if (fetched == 0) {
      // The application still has to end: the quit goes back for the caller's loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Tested again because GetMessageW also delivers sent messages while it waits, and these can
    // close the menu.
    if (!visible()) {
      // The menu closed while this message waited: it is the caller's loop's to handle (the wake
      // of its close-up excepted).
      if (msg.message != WM_NULL) PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      break;
    }
    // Queued commands are dropped while the menu is open.
    if (msg.message == WM_COMMAND) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}
