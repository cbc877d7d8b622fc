/*
 * Ties one bar item to one place in a bar or menu: it holds the user's overrides of the item's
 * caption, glyph, style and width, and owns the control that shows the item there. Setters store a
 * value and then tell the control, the bar or the collection, whichever is concerned. Showing,
 * hiding and use move the link in the owner's recent list, from which the visible lists are
 * rebuilt. Loading runs in two steps: the item name and the visible flag are only remembered while
 * reading, and ResolveLoadedItem and ApplyLoadedVisible put them into effect. Several setters can
 * end in the link being freed, so callers must not count on it afterwards.
 */
#include "bars/qxBarItemLink.h"

#include <algorithm>

#include "bars/qxBarControl.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarQuickCustomization.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/Consts.h"
#include "platform/framework/Filer.h"
#include "platform/win/winuser.h"

// The item itself is not among these properties; its name is stored as ItemName through
// DefineProperties.
KX_CLASS_INFO(TqxBarItemLink) {
  C.Property(u"BeginGroup", &TqxBarItemLink::GetBeginGroup, &TqxBarItemLink::SetBeginGroup).Default(false);
  C.Property(u"ButtonGroup", &TqxBarItemLink::GetButtonGroup, &TqxBarItemLink::SetButtonGroup)
      .Default(bgpNone);
  C.Property(u"Distributed", &TqxBarItemLink::GetDistributed, &TqxBarItemLink::SetDistributed).Default(true);
  C.Property(u"MostRecentlyUsed", &TqxBarItemLink::GetMostRecentlyUsed, &TqxBarItemLink::SetMostRecentlyUsed)
      .Default(true);
  C.Property(u"Position", &TqxBarItemLink::GetPosition, &TqxBarItemLink::SetPosition).Default(ipBeginsNewRow);
  C.Property(u"UserCaption", &TqxBarItemLink::GetUserCaption, &TqxBarItemLink::SetUserCaption);
  C.Property(u"UserDefine", &TqxBarItemLink::GetUserDefine, &TqxBarItemLink::SetUserDefine);
  C.Property(u"UserGlyph", &TqxBarItemLink::GetUserGlyph, &TqxBarItemLink::SetUserGlyph);
  C.Property(u"UserPaintStyle", &TqxBarItemLink::GetUserPaintStyle, &TqxBarItemLink::SetUserPaintStyle)
      .Default(psStandard);
  C.Property(u"UserWidth", &TqxBarItemLink::GetUserWidth, &TqxBarItemLink::SetUserWidth).Default(0);
  C.Property(u"ViewLayout", &TqxBarItemLink::GetViewLayout, &TqxBarItemLink::SetViewLayout)
      .Default(ivlGlyphCaptionControl);
  C.Property(u"ViewLevels", &TqxBarItemLink::GetViewLevels, &TqxBarItemLink::SetViewLevels);
  C.Property(u"Visible", &TqxBarItemLink::GetVisible, &TqxBarItemLink::SetVisible);
}

// While set, ItemForCopyOf looks items up by name in the manager's owner instead of sharing the
// source's item.
bool qxBarResettingBar = false;
// Assign records this bar in each link it completes, so links copied during a merge can be told
// from others; it is null outside a merge.
TqxBar* qxBarMergingBar = nullptr;

namespace {

bool is_separator(const TqxBarItemLink* ALink) {
  return ALink != nullptr && dynamic_cast<TqxBarSeparator*>(ALink->GetItem()) != nullptr;
}

// The character after the single "&" of a caption ("&&" is a plain ampersand); 0 when none.
char16_t accelerator_of(const String& ACaption) {
  for (std::size_t i = 0; i + 1 < ACaption.size(); ++i) {
    if (ACaption[i] != u'&') continue;
    if (ACaption[i + 1] != u'&') return ACaption[i + 1];
    // Steps over the second half of a pair: in "R&&D &Save" the pair is skipped and the result is
    // "S".
    ++i;
  }
  return 0;
}

bool in_state(TqxBarManager* AManager, TComponentStateItem AFlag) {
  return AManager != nullptr && AManager->GetComponentState().Contains(AFlag);
}

} // namespace

TqxBarItemLink::TqxBarItemLink(TCollection* ACollection)
    : TkxInterfacedCollectionItem(ACollection), FUserGlyph(std::make_unique<TBitmap>()) {
  if (TqxBarManager* manager = GetBarManager()) FUseCount = manager->GetMostRecentlyUsedUseCount();
  FUserGlyph->OnChange = TNotifyEvent(this, &TqxBarItemLink::HandleUserGlyphChanged);
  // A new link starts at the end of the recent list.
  if (TqxBarItemLinks* links = GetOwnerLinks()) links->FRecentItems.push_back(this);
}

void TqxBarItemLink::AfterConstruction() {
  TkxInterfacedCollectionItem::AfterConstruction();
  // Announced only here, when the object is fully constructed, and not while FAddingLinks is
  // raised.
  if (TqxBarItemLinks* links = GetOwnerLinks(); links != nullptr && links->FAddingLinks == 0) links->AnnounceLink(this);
}

TqxBarItemLink::~TqxBarItemLink() {
  kxNilObjectLinks(this);
  TqxBarItemLinks* links = GetOwnerLinks();
  // The manager hears of the deletion while the link still has its item and its place in the
  // lists.
  if (TqxBarManager* manager = GetBarManager(); manager != nullptr && !in_state(manager, csDestroying))
    manager->NotifyItemLinkDelete(this);
  TCustomqxBarControl* bar = GetBarControl();
  // Also a bar window on its way out reads its selection once more as it loses the focus.
  if (bar != nullptr) {
    if (bar->GetSelectedLink() == this) bar->SetSelectedLink(nullptr);
    if (bar->GetPrevTrackedLink() == this) bar->SetPrevTrackedLink(nullptr);
  }
  // The open popup of the link's toolbar keeps no entry that stands for it.
  if (auto* toolbar = dynamic_cast<TqxBarControl*>(bar); toolbar != nullptr && toolbar->GetQuickPopup() != nullptr)
    toolbar->GetQuickPopup()->MasterLinkDestroying(this);
  // The control goes before the item is let go below, since it works on both the link and its
  // item.
  DestroyControl();
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance()) {
    if (controller->GetCustomizingItemLink() == this) controller->SetCustomizingItemLink(nullptr);
    controller->DropSelection(this);
  }
  // Whoever watches the link (a deletion pass that holds it) sees it go.
  kxNilObjectLinks(this);
  if (FItem != nullptr) FItem->RemoveLink(this);
  // Keeps the bitmap from calling back into a link that is half gone.
  FUserGlyph->OnChange = nullptr;
  // These lists hold plain pointers, so each must forget the link before its memory goes.
  if (links != nullptr) {
    std::erase(links->FRecentItems, this);
    std::erase(links->FPrimaryForDistributionItems, this);
    std::erase(links->FAvailableItems, this);
    std::erase(links->FCanVisibleItems, this);
    std::erase(links->FVisibleItems, this);
  }
}

void TqxBarItemLink::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxBarItemLink*>(ASource);
  if (source == nullptr) {
    inherited::Assign(ASource);
    return;
  }
  // The user values are copied straight into the fields, since their setters would mark them as
  // user defined. SetUserDefine further down then brings the marks in line and clears the value of
  // each mark this link had and the source lacks.
  FData = source->FData;
  FUserCaption = source->FUserCaption;
  FUserGlyph->Assign(source->FUserGlyph.get());
  FUserPaintStyle = source->FUserPaintStyle;
  FUserWidth = source->FUserWidth;
  TqxBarItem* item = source->FItem != nullptr ? ItemForCopyOf(source->FItem) : nullptr;
  // Each change is announced to the program, whose handler may free this link (with its item, bar
  // or form) or the source: the copy stops there.
  detail::object_watch self(this), from(source);
  const auto gone = [&] { return !self.alive() || !from.alive(); };
  if (item != nullptr) {
    SetItem(item); // a refused item frees this link and raises
    if (gone()) return;
  } else if (FItem != nullptr) {
    // Detached by hand, because SetItem with null would free this link.
    DestroyControl();
    FItem->RemoveLink(this);
    FItem = nullptr;
    if (GetOwnerLinks() != nullptr) GetOwnerLinks()->RebuildVisibleLists();
  }
  SetUserDefine(source->FUserDefine);
  if (gone()) return;
  // The effective mark is copied, not the raw field: a group taken over from a hidden link before
  // the source becomes the copy's own.
  SetBeginGroup(source->GetBeginGroup());
  if (gone()) return;
  SetButtonGroup(source->FButtonGroup);
  if (gone()) return;
  SetDistributed(source->FDistributed);
  if (gone()) return;
  SetPosition(source->FPosition);
  if (gone()) return;
  SetViewLayout(source->FViewLayout);
  if (gone()) return;
  SetViewLevels(source->FViewLevels);
  if (gone()) return;
  SetVisible(source->FVisible);
  // The source is not read any more, so only this link has to be alive.
  if (!self.alive()) return;
  FCreatedFromMergingWith = qxBarMergingBar;
}

// Chooses the item a copy should point to. Normally both links share the source's item; during a
// reset, or while csUpdating carries over changes of an ancestor form, the item of the same name
// on this side is used instead, and null is returned if there is none.
TqxBarItem* TqxBarItemLink::ItemForCopyOf(TqxBarItem* ASourceItem) const {
  TqxBarManager* manager = GetBarManager();
  if (manager == nullptr) return ASourceItem;
  if (qxBarResettingBar) {
    TComponent* owner = manager->GetOwner();
    return owner != nullptr ? dynamic_cast<TqxBarItem*>(owner->FindComponent(ASourceItem->GetName()))
                            : nullptr;
  }
  // The list is certain to exist here, because the manager was reached through it.
  TComponent* list_owner = GetOwnerLinks()->GetOwnerComponent();
  if (in_state(manager, csUpdating) ||
      (list_owner != nullptr && list_owner->GetComponentState().Contains(csUpdating)))
    return manager->GetItemByName(ASourceItem->GetName());
  return ASourceItem;
}

void TqxBarItemLink::ResolveLoadedItem() {
  if (FLoadedItemName.empty()) return;
  const String name = FLoadedItemName;
  // Cleared before SetItem, which may free this link, and because GetItem prefers a pending name
  // over FItem while an ancestor loads. A name that is not found leaves the present item in place.
  FLoadedItemName.clear();
  TqxBarManager* manager = GetBarManager();
  if (TqxBarItem* item = manager != nullptr ? manager->GetItemByName(name) : nullptr) SetItem(item);
}

TqxBarItemLinks* TqxBarItemLink::GetOwnerLinks() const {
  return static_cast<TqxBarItemLinks*>(GetCollection());
}

TqxBarManager* TqxBarItemLink::GetBarManager() const {
  TqxBarItemLinks* links = GetOwnerLinks();
  return links != nullptr ? links->GetBarManager() : nullptr;
}

TCustomqxBarControl* TqxBarItemLink::GetBarControl() const {
  TqxBarItemLinks* links = GetOwnerLinks();
  return links != nullptr ? links->GetBarControl() : nullptr;
}

int TqxBarItemLink::GetAvailableIndex() const {
  return GetOwnerLinks() != nullptr ? GetOwnerLinks()->AvailableIndexOf(this) : -1;
}

int TqxBarItemLink::GetCanVisibleIndex() const {
  return GetOwnerLinks() != nullptr ? GetOwnerLinks()->CanVisibleIndexOf(this) : -1;
}

int TqxBarItemLink::GetVisibleIndex() const {
  return GetOwnerLinks() != nullptr ? GetOwnerLinks()->VisibleIndexOf(this) : -1;
}

// Puts the link on another item. Null, or an item the list refuses, frees the link; a refusal also
// raises the list's error text. The link must belong to a list.
void TqxBarItemLink::SetItem(TqxBarItem* AValue) {
  if (AValue == FItem) return;
  TqxBarItemLinks* links = GetOwnerLinks();
  links->BeginUpdate();
  try {
    // The control's class is chosen by the item, so the old control cannot serve the new one.
    DestroyControl();
    if (FItem != nullptr) FItem->RemoveLink(this);
    // Cleared before any Free below, so that the destructor does not remove the link from the old
    // item again.
    FItem = nullptr;
    if (AValue == nullptr) {
      Free();
      // The link is gone by now; only the local list pointer may still be used.
      links->EndUpdate();
      return;
    }
    String error;
    if (!links->CanContainItem(AValue, error)) {
      Free();
      throw EqxException(error);
    }
    FItem = AValue;
    FItem->AddLink(this);
    links->RebuildVisibleLists();
    TComponent* owner = links->GetOwnerComponent();
    // While the owner loads, the recent list keeps its order.
    if (owner == nullptr || !owner->GetComponentState().Contains(csLoading)) ApplyMostRecentlyUsed();
    // Only the outermost change reports the new item.
    if (TqxBarManager* manager = GetBarManager();
        manager != nullptr && links->GetUpdateCount() == 1 && !in_state(manager, csLoading)) {
      // The program's handler may free the links, with the item or the form that holds them.
      detail::object_watch alive(links);
      manager->NotifyItemLinkChange(this);
      // With the list gone there is nothing left to call EndUpdate on.
      if (!alive.alive()) return;
    }
  } catch (...) {
    links->EndUpdate();
    throw;
  }
  links->EndUpdate();
}

// Gives the effective group mark, which can differ from FBeginGroup: a mark may be suppressed by
// the place of the link or taken over from hidden links before it. Code that needs the stored mark
// reads the field.
bool TqxBarItemLink::GetBeginGroup() const {
  if (FControl != nullptr && !FControl->GetParent()->ShowsGroupSeparators()) return false;
  TqxBarItemLinks* links = GetOwnerLinks();
  const int visible_index = GetVisibleIndex();
  if (FBeginGroup) {
    // A link that is not shown reports its own mark, which is what the loop below relies on when
    // it asks hidden links.
    if (visible_index < 0) return true;
    // The first shown link starts no group, and a separator item before the link already divides.
    return visible_index > 0 && !is_separator(links->VisibleItemAt(visible_index - 1));
  }
  if (visible_index <= 0) return false;
  // An item pushed to the centre or the right of a bar that stretches items starts no group of
  // a hidden link before it.
  if (FControl != nullptr && FControl->GetParent()->BehaviorOptions().Contains(bboExtendItemWhenAlignedToClient))
    if (const TqxBarItemAlign align = FControl->GetActualAlign(); align == iaCenter || align == iaRight) return false;
  // A hidden link's group mark passes to the next shown link.
  for (int i = links->IndexOf(links->VisibleItemAt(visible_index - 1)) + 1; i < GetIndex(); ++i)
    if (links->LinkAt(i)->GetBeginGroup()) return true;
  return false;
}

void TqxBarItemLink::SetBeginGroup(bool AValue) {
  if (FBeginGroup == AValue) return;
  FBeginGroup = AValue;
  if (GetBarControl() != nullptr) GetBarControl()->RepaintBar();
  Changed(false);
}

void TqxBarItemLink::SetButtonGroup(TqxBarButtonGroupPosition AValue) {
  if (FButtonGroup == AValue) return;
  FButtonGroup = AValue;
  // True reports the whole collection as changed, not just this link.
  Changed(true);
}

void TqxBarItemLink::SetPosition(TqxBarItemPosition AValue) {
  if (FPosition == AValue) return;
  FPosition = AValue;
  Changed(true);
}

void TqxBarItemLink::SetViewLayout(TqxBarItemViewLayout AValue) {
  if (FViewLayout == AValue) return;
  FViewLayout = AValue;
  Changed(true);
}

void TqxBarItemLink::SetViewLevels(TqxBarItemViewLevels AValue) {
  if (FViewLevels == AValue) return;
  FViewLevels = AValue;
  Changed(true);
}

// There is no early return for an equal value: setting it at all makes the link primary for
// distribution. ChangeDistributed changes the value too, but takes the link off that list.
void TqxBarItemLink::SetDistributed(bool AValue) {
  FDistributed = AValue;
  if (TqxBarItemLinks* links = GetOwnerLinks(); links != nullptr && !IsPrimaryForDistribution())
    links->FPrimaryForDistributionItems.push_back(this);
  Changed(true);
}

bool TqxBarItemLink::IsPrimaryForDistribution() const {
  TqxBarItemLinks* links = GetOwnerLinks();
  return links != nullptr &&
         std::find(links->FPrimaryForDistributionItems.begin(), links->FPrimaryForDistributionItems.end(),
                   this) != links->FPrimaryForDistributionItems.end();
}

void TqxBarItemLink::ChangeDistributed(bool AValue) {
  TqxBarItemLinks* links = GetOwnerLinks();
  if (FDistributed != AValue) {
    FDistributed = AValue;
    if (links != nullptr) links->NotifyOwnerModified();
  }
  if (links != nullptr) std::erase(links->FPrimaryForDistributionItems, this);
}

void TqxBarItemLink::SetVisible(bool AValue) {
  TqxBarManager* manager = GetBarManager();
  TqxBarItemLinks* links = GetOwnerLinks();
  if ((manager != nullptr && manager->GetComponentState().Contains(csLoading)) ||
      (links != nullptr && links->GetAssigning())) {
    // Only remembered for now; ApplyLoadedVisible puts it into effect.
    FLoadedVisible = AValue;
    return;
  }
  // Kept in step with FVisible, so that a later ApplyLoadedVisible does not bring back an old
  // value.
  FLoadedVisible = AValue;
  if (FVisible == AValue) return;
  FVisible = AValue;
  // At design time the flag is stored but the link is not shown or hidden by it.
  if (manager == nullptr || !manager->GetDesigning()) ApplyVisibility();
  Changed(false);
}

void TqxBarItemLink::ApplyLoadedVisible() {
  if (FVisible == FLoadedVisible) return;
  FVisible = FLoadedVisible;
  if (GetBarManager() == nullptr || !GetBarManager()->GetDesigning()) ApplyVisibility();
  Changed(false);
}

bool TqxBarItemLink::IsActuallyVisible() const {
  return FItem != nullptr && FItem->GetActuallyVisible() && FVisible;
}

void TqxBarItemLink::ApplyVisibility() {
  TqxBarItemLinks* links = GetOwnerLinks();
  if (links == nullptr) return;
  // Rebuilt first, because the recent list methods below read the link's visible index.
  links->RebuildVisibleLists();
  if (IsActuallyVisible()) {
    BringToTopInRecentList(false);
    if (GetBarControl() != nullptr) {
      CreateControl();
      if (FControl != nullptr) FControl->VisibilityChanged();
    }
  } else {
    SendToBottomInRecentList();
    if (FControl != nullptr) {
      // The control is told while it still exists, then destroyed.
      FControl->VisibilityChanged();
      DestroyControl();
    }
  }
}

void TqxBarItemLink::SetMostRecentlyUsed(bool AValue) {
  if (FMostRecentlyUsed == AValue) return;
  FMostRecentlyUsed = AValue;
  ApplyMostRecentlyUsed();
  if (GetBarControl() != nullptr) GetBarControl()->RepaintBar();
  Changed(false);
}

void TqxBarItemLink::ApplyMostRecentlyUsed() {
  if (FMostRecentlyUsed) {
    if (TqxBarManager* manager = GetBarManager()) FUseCount = manager->GetMostRecentlyUsedUseCount();
    BringToTopInRecentList(false);
  } else {
    // A link that is not recently used loses its count and goes to the end; the other branch
    // restores the manager's starting count and moves it to the front.
    FUseCount = 0;
    SendToBottomInRecentList();
  }
}

void TqxBarItemLink::SetItemRect(const TRect& AValue) {
  FItemRect = AValue;
  // The control's parts are laid out from this rectangle, so they have to follow it.
  if (FControl != nullptr) FControl->UpdateParts();
}

String TqxBarItemLink::GetCaption() const {
  return FUserDefine.Contains(udCaption) || FItem == nullptr ? FUserCaption : FItem->GetCaption();
}

TBitmap* TqxBarItemLink::GetGlyph() const {
  return FUserDefine.Contains(udGlyph) || FItem == nullptr ? FUserGlyph.get() : FItem->GetGlyph();
}

TqxBarPaintStyle TqxBarItemLink::GetPaintStyle() const {
  return FUserDefine.Contains(udPaintStyle) || FItem == nullptr ? FUserPaintStyle : FItem->GetPaintStyle();
}

int TqxBarItemLink::GetWidth() const {
  if (FUserDefine.Contains(udWidth)) return FUserWidth;
  // Without a user width only edit items have a width of their own; others give 0.
  return dynamic_cast<TqxCustomBarEdit*>(FItem) != nullptr ? FItem->GetWidth() : 0;
}

void TqxBarItemLink::SetUserCaption(const String& AValue) {
  if (FUserCaption == AValue) return;
  FUserCaption = AValue;
  MarkUserDefined(udCaption);
}

void TqxBarItemLink::SetUserGlyph(TBitmap* AValue) {
  if (AValue == FUserGlyph.get()) return;
  FUserGlyph->Assign(AValue);
  MarkUserDefined(udGlyph);
}

void TqxBarItemLink::SetUserPaintStyle(TqxBarPaintStyle AValue) {
  // Compared with the effective style, so choosing the style the item already gives creates no
  // override.
  if (AValue == GetPaintStyle()) return;
  FUserPaintStyle = AValue;
  MarkUserDefined(udPaintStyle);
}

void TqxBarItemLink::SetUserWidth(int AValue) {
  // With an item width of 100, setting 100 changes nothing, while 120 is stored and marked.
  // Setting 100 after that is stored too, and the mark stays.
  if (AValue == GetWidth()) return;
  FUserWidth = AValue;
  MarkUserDefined(udWidth);
}

void TqxBarItemLink::MarkUserDefined(TqxBarUserDefine AValue) {
  // Taken out and put back through the writer, so the change is always reported.
  FUserDefine.Exclude(AValue);
  // The mark was taken out of the field directly, which keeps the new value; taking it out through
  // SetUserDefine would have cleared it.
  TqxBarUserDefines defines = FUserDefine;
  defines.Include(AValue);
  SetUserDefine(defines);
}

// Works out which marks differ, resets the value behind each mark taken away, and tells the
// control about just those that changed.
void TqxBarItemLink::SetUserDefine(TqxBarUserDefines AValue) {
  if (FUserDefine == AValue) return;
  for (TqxBarUserDefine define : {udCaption, udGlyph, udPaintStyle, udWidth}) {
    if (FUserDefine.Contains(define) == AValue.Contains(define)) continue;
    if (FUserDefine.Contains(define)) {
      FUserDefine.Exclude(define);
      // Unhooked so that emptying the glyph does not call the change handler in the middle of the
      // update.
      FUserGlyph->OnChange = nullptr;
      switch (define) {
      case udCaption:
        FUserCaption.clear();
        break;
      case udGlyph:
        FUserGlyph->Assign(nullptr);
        break;
      case udPaintStyle:
        FUserPaintStyle = psStandard;
        break;
      case udWidth:
        FUserWidth = 0;
        break;
      }
      FUserGlyph->OnChange = TNotifyEvent(this, &TqxBarItemLink::HandleUserGlyphChanged);
    } else {
      FUserDefine.Include(define);
    }
    if (FControl == nullptr) continue;
    switch (define) {
    case udCaption:
      FControl->CaptionChanged();
      break;
    case udGlyph:
      FControl->ImageChanged();
      break;
    case udPaintStyle:
      FControl->PaintStyleChanged();
      break;
    case udWidth:
      FControl->WidthChanged();
      break;
    }
  }
  Changed(false);
}

int TqxBarItemLink::GetRecentIndex() const {
  TqxBarItemLinks* links = GetOwnerLinks();
  // A link without a list answers with the index last given to MoveInRecentList.
  return links != nullptr ? links->IndexInRecentItems(this) : FPrevRecentIndex;
}

void TqxBarItemLink::MoveInRecentList(int AIndex) {
  TqxBarItemLinks* links = GetOwnerLinks();
  if (links == nullptr) {
    FPrevRecentIndex = AIndex;
    return;
  }
  std::vector<TqxBarItemLink*>& recent = links->FRecentItems;
  // Only a place beyond the end is taken as the last one; a place before the first is an error.
  AIndex = std::min(AIndex, static_cast<int>(recent.size()) - 1);
  const int current = links->IndexInRecentItems(this);
  // An absent link or one already in place is left alone before the index is checked, which also
  // covers an empty list, where the index has become -1.
  if (current < 0 || current == AIndex) return;
  if (AIndex < 0) throw EListError(Consts::SListIndexError, {AIndex});
  recent.erase(recent.begin() + current);
  // AIndex is the final place, after the removal: in A B C D, moving A to 2 leaves B C D and then
  // gives B C A D.
  recent.insert(recent.begin() + AIndex, this);
  links->RebuildVisibleLists();
}

void TqxBarItemLink::InternalBringToTop(bool AIncCount) {
  TqxBarItemLinks* links = GetOwnerLinks();
  if (links == nullptr || !links->UsesRecentItems()) return;
  MoveInRecentList(0);
  if (AIncCount) ++FUseCount;
}

void TqxBarItemLink::BringToTopInRecentList(bool AIncCount) {
  if (!IsActuallyVisible()) return;
  // Read before the move, which rebuilds the visible lists.
  const int was_visible = GetVisibleIndex();
  InternalBringToTop(AIncCount);
  if (GetCanVisibleIndex() < 0) return;
  // The bar has to react only if the link was not shown before.
  if (was_visible < 0 && GetBarControl() != nullptr) GetBarControl()->RecentItemsChanged();
  // Use in a sub-menu is use of the entry that opened it, up through every parent menu.
  if (auto* menu = dynamic_cast<TqxBarSubMenuControl*>(GetBarControl()))
    if (TqxBarItemControl* opener = menu->ParentItemControl(); opener != nullptr && opener->GetItem() != nullptr)
      if (TqxBarItemLink* current = opener->GetItem()->GetCurItemLink())
        current->GetRealItemLink()->BringToTopInRecentList(AIncCount);
}

void TqxBarItemLink::SendToBottomInRecentList() {
  TqxBarItemLinks* links = GetOwnerLinks();
  if (links == nullptr) return;
  const bool was_visible = GetVisibleIndex() >= 0;
  MoveInRecentList(static_cast<int>(links->FRecentItems.size()) - 1);
  // A link that was already out of sight changes nothing the bar shows.
  if (was_visible && GetBarControl() != nullptr) GetBarControl()->RecentItemsChanged();
}

void TqxBarItemLink::CopyUsageFrom(TqxBarItemLink* ASource) {
  // Set directly, because SetMostRecentlyUsed would replace the copied count.
  FUseCount = ASource->FUseCount;
  FMostRecentlyUsed = ASource->FMostRecentlyUsed;
  MoveInRecentList(ASource->GetRecentIndex());
}

void TqxBarItemLink::CreateControl() {
  TCustomqxBarControl* bar = GetBarControl();
  // An existing control is kept, so calling this again does no harm.
  if (FControl != nullptr || FItem == nullptr || bar == nullptr || bar->IsDestroying()) return;
  if (TqxBarItemControlClass control_class = FItem->GetControlClass(bar->IsVertical()))
    FControl = control_class.Create(this);
}

void TqxBarItemLink::DestroyControl() {
  TqxBarItemControl* control = FControl;
  // Cleared before the control is freed, so that code running during its destruction finds no
  // control here.
  FControl = nullptr;
  if (control != nullptr) control->Free();
}

void TqxBarItemLink::RecreateControl() {
  TqxBarManager* manager = GetBarManager();
  // While updates are locked the old control stays as it is.
  if (manager != nullptr && manager->IsUpdateLocked()) return;
  DestroyControl();
  CreateControl();
}

void TqxBarItemLink::RefreshControl() {
  if (FControl != nullptr) FControl->Repaint();
}

TPoint TqxBarItemLink::ScreenToItem(TPoint AScreenPoint) const {
  TPoint point = AScreenPoint;
  if (TCustomqxBarControl* bar = GetBarControl()) point = bar->ScreenToClient(AScreenPoint);
  // With the rectangle's corner at (30, 4), a client point (50, 10) becomes (20, 6). Without a bar
  // the screen point itself is taken.
  return TPoint(point.X - FItemRect.Left, point.Y - FItemRect.Top);
}

void TqxBarItemLink::PassBeginGroupToNext() {
  TqxBarItemLinks* links = GetOwnerLinks();
  if (FItem == nullptr || links == nullptr) return;
  const int index = GetCanVisibleIndex();
  if (index < 0 || index + 1 >= links->GetCanVisibleItemCount()) return;
  TqxBarItemLink* next = links->CanVisibleItemAt(index + 1);
  // The stored marks are compared here. Past the first place a mark is handed on and one the next
  // link has is kept. From the first place the next link loses its own mark, or takes this link's
  // if it has none.
  if (index > 0) {
    if (FBeginGroup && !next->FBeginGroup) next->SetBeginGroup(true);
  } else if (next->FBeginGroup) {
    next->SetBeginGroup(false);
  } else if (FBeginGroup) {
    next->SetBeginGroup(true);
  }
}

bool TqxBarItemLink::AcceleratorMatches(WORD AKey, TShiftState AShift) const {
  if (AShift.Contains(ssCtrl)) return false;
  const char16_t accelerator = accelerator_of(GetCaption());
  if (accelerator == 0) return false;
  // The virtual key codes of the digits equal their characters, so they compare directly; a digit
  // matches only with no shift key or mouse button held.
  if (accelerator >= u'0' && accelerator <= u'9') return AKey == accelerator && AShift.Empty();
  // The low byte of VkKeyScanW is the virtual key without its shift state, so "&s" and "&S" answer
  // to the same key.
  return AKey == LOBYTE(VkKeyScanW(accelerator));
}

TqxBarItemLink* TqxBarItemLink::NextLink() {
  TqxBarItemLinks* links = GetOwnerLinks();
  TqxBarItemLink* next = links != nullptr ? links->Next(this, true) : nullptr;
  // The search can come back to this link when there is no other; that counts as none.
  return next == this ? nullptr : next;
}

void TqxBarItemLink::DefineProperties(TFiler* AFiler) {
  TkxInterfacedCollectionItem::DefineProperties(AFiler);
  // Against an ancestor link the name is stored only where the two differ in their item.
  bool store = FItem != nullptr;
  if (auto* ancestor = dynamic_cast<TqxBarItemLink*>(AFiler->GetAncestor())) {
    TqxBarItem* other = ancestor->FItem;
    store = (FItem == nullptr) != (other == nullptr) ||
            (FItem != nullptr && other != nullptr && FItem->GetName() != other->GetName());
  }
  AFiler->DefineProperty(u"ItemName", TReaderProc(this, &TqxBarItemLink::ReadItemName),
                         TWriterProc(this, &TqxBarItemLink::WriteItemName), store);
}

// Only the name is kept while reading; ResolveLoadedItem looks the item up later.
void TqxBarItemLink::ReadItemName(TReader* AReader) { FLoadedItemName = AReader->ReadString(); }

void TqxBarItemLink::WriteItemName(TWriter* AWriter) {
  AWriter->WriteString(FItem != nullptr ? FItem->GetName() : String());
}

// May answer with the item of a pending name, while methods of this class that read FItem see the
// one attached so far.
TqxBarItem* TqxBarItemLink::GetItem() const {
  // While an inherited form loads, a link read again names its item before it is resolved.
  if (!FLoadedItemName.empty()) {
    TqxBarItemLinks* links = GetOwnerLinks();
    TqxBarManager* manager = GetBarManager();
    if (links != nullptr && manager != nullptr && qxBarIsAncestorLoading(links->GetOwnerComponent()))
      return manager->GetItemByName(FLoadedItemName);
  }
  return FItem;
}
