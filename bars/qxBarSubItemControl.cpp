#include "bars/qxBarSubItemControl.h"

#include "bars/qxBarAccessibility.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarSubItem.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxOffice11.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarSubItemControl) {}
KX_CLASS_INFO(TqxBarContainerItemControl) {}
KX_CLASS_INFO(TContainerItemSubMenuControl) {}

namespace {

// Holds a weak link to an object for a scope: Alive() turns false once the object is freed.
class SubItemLife {
public:
  explicit SubItemLife(TObject* AObject) : FLink(kxNewObjectLink(AObject)) {}
  ~SubItemLife() { kxFreeObjectLink(FLink); }
  SubItemLife(const SubItemLife&) = delete;
  SubItemLife& operator=(const SubItemLife&) = delete;
  bool Alive() const { return FLink->Ref != nullptr; }

private:
  TkxObjectLink* FLink;
};

} // namespace

// --- sub-items ------------------------------------------------------------------------------------

TqxBarSubItemControl::~TqxBarSubItemControl() {
  FIsActive = false;
  KillDelayedActions();
  HideSubMenu(SubMenuControl());
  if (FPreparedMenu != nullptr) {
    if (auto* menu = static_cast<TqxBarSubMenuControl*>(FPreparedMenu->Ref); menu != nullptr && menu->GetSubItem() == this)
      menu->SetSubItem(nullptr);
    kxFreeObjectLink(FPreparedMenu);
  }
}

TCustomqxBarSubItem* TqxBarSubItemControl::SubItem() const {
  return dynamic_cast<TCustomqxBarSubItem*>(GetItem());
}

TCustomqxBarControl* TqxBarSubItemControl::SubMenuControl() {
  TCustomqxBarSubItem* item = SubItem();
  return item != nullptr ? item->GetItemLinks()->GetBarControl() : nullptr;
}

TClass TqxBarSubItemControl::GetAccessibilityHelperClass() {
  return TqxBarSubItemControlAccessibilityHelper::StaticClass();
}

bool TqxBarSubItemControl::IsDroppedDown() {
  TqxBarSubMenuControl* menu = SubMenu();
  return menu != nullptr && FIsActive && menu->ParentItemControl() == this;
}

bool TqxBarSubItemControl::WantsDblClick() {
  TqxBarManager* manager = GetBarManager();
  // Only an open menu has anything to expand: on a closed one the second click of a double click
  // is a press that opens it, or the click would be lost.
  return !(manager != nullptr && manager->GetDesigning()) && IsDroppedDown() &&
         TqxBarButtonLikeControl::WantsDblClick();
}

bool TqxBarSubItemControl::HandlesKey(WORD AKey) {
  return TqxBarButtonLikeControl::HandlesKey(AKey) || AKey == VK_RETURN;
}

bool TqxBarSubItemControl::AllowsActivation() {
  TCustomqxBarSubItem* item = SubItem();
  if (item != nullptr && item->GetIsInternal() && !GetEnabled()) return false;
  return TqxBarButtonLikeControl::AllowsActivation();
}

void TqxBarSubItemControl::Activate(bool AImmediately, bool AByMouse) {
  if (!UsesSubMenu()) return;
  // The menu's OnPopup may change the bar (a caption, an item shown or hidden), which makes this
  // control anew.
  SubItemLife self(this);
  TqxBarButtonLikeControl::Activate(AImmediately, AByMouse);
  if (!self.Alive()) return;
  // One that may not open stays inactive, or a designer's next click would close what never showed.
  if (!IsDroppedDown() && !AllowsActivation()) FIsActive = false;
}

void TqxBarSubItemControl::Deactivate(bool AImmediately) {
  if (UsesSubMenu()) TqxBarButtonLikeControl::Deactivate(AImmediately);
}

void TqxBarSubItemControl::Press(bool AByMouse, WORD) {
  if (FParent == nullptr) return;
  if (IsDroppedDown()) {
    TqxBarManager* manager = GetBarManager();
    if (FParent->IsCustomizing() || (manager != nullptr && manager->GetPaintStyle() == bmsStandard))
      Deactivate(true);
    return;
  }
  SubItemLife self(this);
  Activate(true, AByMouse);
  if (AByMouse || !self.Alive()) return;
  TqxBarSubMenuControl* menu = SubMenu();
  TqxBarItemLinks* links = menu != nullptr ? menu->GetItemLinks() : nullptr;
  if (links == nullptr || links->GetCount() == 0 || !menu->CanSelectFirstItem()) return;
  if (TqxBarItemLink* first = links->First()) menu->SetKeySelectedControl(first->GetControl());
}

void TqxBarSubItemControl::DoDropDown(bool AByMouse) {
  TqxBarButtonLikeControl::DoDropDown(AByMouse);
  Trigger(AByMouse, 0);
}

void TqxBarSubItemControl::FillDrawParams(bool AFull) {
  TqxBarButtonLikeControl::FillDrawParams(AFull);
  if (!AFull) return;
  TqxBarButtonLikeControlDrawParams* params = ButtonLikeDrawParams();
  const bool dropped = IsDroppedDown();
  params->IsPressed = dropped && FHotPartIndex != -1 && IsMousePressedInside();
  params->DrawDowned = dropped;
  params->DroppedDown = dropped;
  params->IsMenuItem = DrawsAsMenuItem();
}

bool TqxBarSubItemControl::DrawsAsMenuItem() { return FParent != nullptr && FParent->IsMainMenuBar(); }

TqxBarItemViewLevels TqxBarSubItemControl::GetPossibleViewLevels() {
  return TqxBarButtonLikeControl::GetPossibleViewLevels() + ivlLargeIconWithText;
}

TqxBarItemControlViewStructure TqxBarSubItemControl::GetDefaultViewStructure() {
  TqxBarItemControlViewStructure result;
  TqxBarItem* item = GetItem();
  if ((item != nullptr && item->GetShowCaption()) || GetPaintType() == ptMenu) result += cpText;
  // The entry never ends up empty.
  if (HasImage(GetViewSize()) || !result.Contains(cpText)) result += cpIcon;
  return result;
}

int TqxBarSubItemControl::GetCaptionAreaWidth() {
  TSize size(TqxBarButtonLikeControl::GetCaptionAreaWidth(), 0);
  PainterAddDropDownArrowSize(size);
  return size.cx;
}

int TqxBarSubItemControl::GetTextOffset() {
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr ? painter->GetControlCaptionOffset(this) : TqxBarButtonLikeControl::GetTextOffset();
}

bool TqxBarSubItemControl::GetIsFlatText() {
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr && painter->IsFlatItemText() &&
         !(qxHighContrastWhiteActive() && !TqxBarButtonLikeControl::GetIsFlatText());
}

bool TqxBarSubItemControl::GetIsTextSelected() {
  if (IsSelected()) return false;
  TqxBarPainter* painter = GetPainter();
  const bool white = qxHighContrastWhiteActive();
  if (!white && painter != nullptr && painter->IsFlatItemText() && PainterIsMenuLikeItem()) return true;
  if (white && IsDroppedDown()) return true;
  return TqxBarButtonLikeControl::GetIsTextSelected();
}

void TqxBarSubItemControl::CloseUp(bool AHadSubMenu) {
  SubItemLife self(this);
  TqxBarButtonLikeControl::CloseUp(AHadSubMenu);
  if (!self.Alive() || !AHadSubMenu) return;
  if (TCustomqxBarSubItem* item = SubItem()) item->DoCloseUp();
}

void TqxBarSubItemControl::CreateSubMenu() {
  TCustomqxBarSubItem* item = SubItem();
  // An open menu of the item's links stays the one.
  if (item != nullptr && item->GetItemLinks()->GetBarControl() == nullptr) item->GetItemLinks()->CreateBarControl();
}

void TqxBarSubItemControl::PrepareSubMenu() {
  // The entries a container fills its menu with raise the program's handlers.
  SubItemLife self(this);
  CreateSubMenu();
  if (!self.Alive()) return;
  TqxBarSubMenuControl* menu = SubMenu();
  if (menu == nullptr || FParent == nullptr) return;
  menu->SetSubItem(this);
  if (FPreparedMenu == nullptr || FPreparedMenu->Ref != menu) {
    if (FPreparedMenu != nullptr) kxFreeObjectLink(FPreparedMenu);
    FPreparedMenu = kxNewObjectLink(menu);
  }
  if (ChildrenHaveShadows() && IsDroppedDown()) {
    const TRect bounds = GetItemBounds();
    menu->SetOwnerBounds(
        TRect(FParent->ClientToScreen(bounds.TopLeft()),
              FParent->ClientToScreen(TPoint(bounds.Right, bounds.Bottom))));
    menu->SetOwnerControl(FParent);
  }
}

void TqxBarSubItemControl::CalcSubMenuPosition(TPoint& APoint, int& AOwnerWidth, int& AOwnerHeight) {
  const TRect bounds = GetItemBounds();
  if (FParent == nullptr) {
    APoint = bounds.TopLeft();
    AOwnerWidth = 0;
    AOwnerHeight = 0;
    return;
  }
  if (FParent->Kind() == bkSubMenu) {
    // The first entry of the child menu levels with this one.
    APoint = TPoint(bounds.Right, bounds.Top - FParent->GetBorderSize());
    AOwnerWidth = bounds.Width();
    AOwnerHeight = 0;
  } else if (FParent->IsRealVertical()) {
    APoint = TPoint(bounds.Right, bounds.Top);
    AOwnerWidth = bounds.Width();
    AOwnerHeight = 0;
  } else {
    APoint = TPoint(bounds.Left, bounds.Bottom);
    AOwnerWidth = 0;
    AOwnerHeight = bounds.Height();
  }
  APoint = FParent->ClientToScreen(APoint);
}

void TqxBarSubItemControl::DropDown(bool) {
  TCustomqxBarSubItem* item = SubItem();
  if (item == nullptr) return;
  SubItemLife self(this), link(FItemLink), parent(FParent);
  TqxBarItemLink* itemLink = FItemLink;
  TCustomqxBarControl* bar = FParent;
  item->DoPopup();
  if (self.Alive()) {
    // A handler that took the focus (a modal dialog) ended the menu mode and closed this entry.
    if (FIsActive) OpenSubMenu();
    return;
  }
  // A program updating its menu there (a caption, an item shown or hidden) has the bar make its
  // controls anew: the link's new control opens the menu.
  if (!link.Alive() || !parent.Alive() || !qxBarIsLiveBarControl(bar)) return;
  auto* anew = dynamic_cast<TqxBarSubItemControl*>(itemLink->GetControl());
  if (anew == nullptr || anew->GetParent() != bar || anew->SubItem() != item) return;
  anew->FIsActive = true;
  anew->OpenSubMenu();
}

void TqxBarSubItemControl::OpenSubMenu() {
  SubItemLife self(this);
  if (TCustomqxBarSubItem* item = SubItem()) item->DirectClick();
  // A menu opened after the menu mode ended would stand alone: no key or click of the bar closes
  // it, and it outlives the entry that opened it.
  if (!self.Alive() || !FIsActive) return;
  PrepareSubMenu();
  if (self.Alive() && SubMenuControl() != nullptr) ShowSubMenu();
}

void TqxBarSubItemControl::ShowSubMenu() {
  TqxBarSubMenuControl* menu = SubMenu();
  if (menu == nullptr || FParent == nullptr) return;
  TPoint point;
  int ownerWidth = 0, ownerHeight = 0;
  CalcSubMenuPosition(point, ownerWidth, ownerHeight);
  menu->SetOwnerExtents(ownerWidth, ownerHeight);
  menu->SetLeft(point.X);
  menu->SetTop(point.Y);
  menu->SetParentBar(FParent);
  FParent->SetChildBar(menu);
  SubItemLife self(this), shown(menu);
  // A toolbar entry shows its open state before the menu covers the screen.
  if (FParent->Kind() != bkSubMenu) Repaint();
  if (!self.Alive() || !shown.Alive()) return;
  // Only an opening by the mouse animates.
  menu->SetShowAnimation(FShowAnimation);
  FShowAnimation = false;
  menu->Show();
  if (!self.Alive()) return;
  if (TqxBarPainter* painter = GetPainter(); painter != nullptr && painter->IsDropDownRepaintNeeded()) Repaint();
}

// --- container items ------------------------------------------------------------------------------

TCustomqxBarContainerItem* TqxBarContainerItemControl::ContainerItem() const {
  return dynamic_cast<TCustomqxBarContainerItem*>(GetItem());
}

void TqxBarContainerItemControl::CreateSubMenu() {
  TqxBarManager* manager = GetBarManager();
  TCustomqxBarContainerItem* item = ContainerItem();
  if (item == nullptr || (manager != nullptr && manager->GetIsCustomizing())) return;
  if (item->GetItemLinks()->GetBarControl() != nullptr) return;
  auto* menu = NewObject<TContainerItemSubMenuControl>(manager);
  menu->Fill(item, FItemLink);
}

String TqxBarContainerItemControl::GetCaption() {
  const String caption = TqxBarSubItemControl::GetCaption();
  TCustomqxBarContainerItem* item = ContainerItem();
  // Where the container stands only for its entries, its own entry is a placeholder.
  if (FParent != nullptr && FParent->Kind() != bkBarControl && item != nullptr && item->IsExpandedInMenus())
    return u"(" + caption + u")";
  return caption;
}

void TqxBarContainerItemControl::DrawContent(const TRect& ARect, TqxBarPaintType APaintType) {
  if (APaintType != ptMenu) {
    TqxBarSubItemControl::DrawContent(ARect, APaintType);
    return;
  }
  if (TqxBarPainter* painter = GetPainter()) painter->DrawGlyphAndTextInSubMenu(FDrawParams, ARect);
}

bool TqxBarContainerItemControl::IsSelected() const {
  return TqxBarSubItemControl::IsSelected() && !(FParent != nullptr && FParent->IsCustomizing());
}

bool TqxBarContainerItemControl::HandlesDblClick() {
  TqxBarManager* manager = GetBarManager();
  return manager == nullptr || !manager->GetIsCustomizing();
}

// --- the container's menu -------------------------------------------------------------------------

TContainerItemSubMenuControl::TContainerItemSubMenuControl(TComponent* AOwner)
    : TqxBarSubMenuControl(AOwner), FContainerLinkData(std::make_unique<TqxBarContainerLinkData>()) {}

TContainerItemSubMenuControl::~TContainerItemSubMenuControl() {
  // The entry links go before the menu's base gives up its window and controls: close it now.
  FState.Include(bsDestroying);
  if (GetIsActive()) SetIsActive(false);
  if (HandleAllocated()) DestroyWnd();
  DestroyItemControls();
  ReleaseEntries();
  FEntryLinks.reset();
  if (FContainerItem != nullptr) {
    FContainerItem->RemoveFreeNotification(this);
    FContainerItem->MarkEntriesForClearing();
  }
  // The container's links forget this menu, even when a handler freed the container meanwhile and
  // only its links are left (this menu going with its control).
  if (FContainerLinks != nullptr) {
    if (auto* links = static_cast<TqxBarItemLinks*>(FContainerLinks->Ref); links != nullptr && links->GetBarControl() == this)
      links->SetBarControl(nullptr);
    kxFreeObjectLink(FContainerLinks);
  }
}

void TContainerItemSubMenuControl::Fill(TCustomqxBarContainerItem* AItem, TqxBarItemLink* ALink) {
  FContainerItem = AItem;
  AItem->FreeNotification(this);
  FContainerLinkData->FItem = AItem;
  FContainerLinkData->FItemLink = ALink;
  FContainerLinkData->FItemIndex =
      ALink != nullptr && ALink->GetOwnerLinks() != nullptr ? ALink->GetOwnerLinks()->IndexOf(ALink) : -1;
  FEntryLinks = std::make_unique<TqxBarSubMenuControlItemLinks>(AItem->GetBarManager(),
                                                                static_cast<IqxBarLinksOwner*>(AItem));
  FEntryLinks->SetBarControl(this);
  SetItemLinks(FEntryLinks.get());
  AItem->GetItemLinks()->SetBarControl(this);
  if (FContainerLinks == nullptr) FContainerLinks = kxNewObjectLink(AItem->GetItemLinks());
  if (ALink == nullptr) return;
  if (AItem->ExpandEntries(FEntryLinks.get(), FContainerLinkData.get(), this)) FEntriesExpanded = true;
}

void TContainerItemSubMenuControl::ReleaseEntries() {
  if (!FEntriesExpanded) return;
  FEntriesExpanded = false;
  // The entries' controls, and whatever the menu expanded among the entries, go first.
  DestroyItemControls();
  if (FContainerItem != nullptr && FEntryLinks != nullptr) {
    // The links going raise the manager's OnItemLinkDelete, whose handler may free this menu.
    SubItemLife self(this);
    FContainerItem->ReleaseEntries(FEntryLinks.get(), FContainerLinkData.get());
    if (!self.Alive()) return;
  }
  FContainerLinkData->FExpandedItems.clear();
}

void TContainerItemSubMenuControl::DoCloseUp() {
  SubItemLife self(this);
  ReleaseEntries();
  if (self.Alive()) TqxBarSubMenuControl::DoCloseUp();
}

void TContainerItemSubMenuControl::Notification(TComponent* AComponent, TOperation AOperation) {
  TqxBarSubMenuControl::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FContainerItem) {
    // Its entries went with it.
    FContainerItem = nullptr;
    FContainerLinkData->FItem = nullptr;
    FContainerLinkData->FExpandedItems.clear();
    FEntriesExpanded = false;
  }
}
