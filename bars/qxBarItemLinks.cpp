/*
 * Keeps the ordered links of a toolbar or menu and derives from them the lists that drawing,
 * keyboard navigation and accelerator search work on. A change of the collection arrives in
 * Update, which rebuilds the derived lists for a list-wide change, then tells the designer or
 * manager, repaints the bar and raises OnChange. Adding, merging and deleting run the program's
 * handlers, which may free the link, the list or its owner, so these paths take watches beforehand
 * and pass a loss up as null or false where they have an answer. The recent count and the
 * most-recently-used order decide how much of a menu is shown, while options and the use of recent
 * items also depend on the list whose bar opened this one.
 */
#include "bars/qxBarItemLinks.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "bars/qxBarButton.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarSystemMenuItem.h"
#include "bars/qxBarWindowRoutines.h"
#include "foundation/kxClassesBases.h"
#include "platform/framework/ActnList.h"
#include "platform/rtl/RtlMath.h"

KX_CLASS_INFO(TqxBarItemLinks) {}
KX_CLASS_INFO(TqxBarControlItemLinks) {}
KX_CLASS_INFO(TqxBarSubMenuControlItemLinks) {}

TqxBarItemLinks::TqxBarItemLinks(TqxBarManager* ABarManager, IqxBarLinksOwner* ALinksOwner)
    : TCollection(TqxBarItemLink::StaticClass()), FBarManager(ABarManager),
      FItemOptions(std::make_unique<TqxBarItemOptions>(this)), FLinksOwner(ALinksOwner) {}

TqxBarItemLinks::~TqxBarItemLinks() {
  kxNilObjectLinks(this);
  // Links whose announcement is still held go without OnItemLinkAdd; the object links that tracked
  // them were made by AnnounceLink and belong to this list.
  for (TkxObjectLink* link : FHeldLinks) kxFreeObjectLink(link);
  FHeldLinks.clear();
  // Must be set before the links go: from here on Update returns at once and RebuildVisibleLists
  // leaves the derived lists empty, so the removals below neither notify nor repaint.
  FDestroying = true;
  FPrimaryForDistributionItems.clear();
  if (FBarControl != nullptr && !FBarControl->IsDestroying())
    DestroyBarControl();
  else if (FBarControl != nullptr)
    FBarControl->SetItemLinks(nullptr); // it is going by itself
  FBarControl = nullptr;
  // The links go while the list is still whole; each leaves the lists it is in. A link already on
  // its way (whose OnItemLinkDelete handler freed the list's owner) only leaves.
  BeginUpdate();
  // The count is read again on each pass, because a link that goes may take others with it.
  while (GetCount() > 0) {
    TqxBarItemLink* link = LinkAt(GetCount() - 1);
    if (link->FGoing)
      link->LeaveList();
    else
      link->Free();
  }
}

// Compares pointers and never reads through ALink, so a link already freed, or null, simply gives
// -1.
int TqxBarItemLinks::index_in(const std::vector<TqxBarItemLink*>& AList, const TqxBarItemLink* ALink) {
  auto it = std::find(AList.begin(), AList.end(), ALink);
  return it == AList.end() ? -1 : static_cast<int>(it - AList.begin());
}

TqxBarItemLink* TqxBarItemLinks::item_in(const std::vector<TqxBarItemLink*>& AList, int AIndex) {
  qxBarCheckListIndex(AIndex, static_cast<int>(AList.size()));
  return AList[AIndex];
}

void TqxBarItemLinks::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxBarItemLinks*>(ASource);
  if (source == nullptr) {
    inherited::Assign(ASource);
    return;
  }
  if (source == this) return;
  // A maximized MDI child's system-menu item leads a main menu whatever its links are copied from.
  TSystemMenuSubItem* system_menu_item =
      GetCount() > 0 ? dynamic_cast<TSystemMenuSubItem*>(LinkAt(0)->GetItem()) : nullptr;
  // Runs after a good copy and after a failed one, so FAssigning cannot stay set and the links
  // copied before an exception still get their parked Visible values.
  auto finish = [this, system_menu_item] {
    FAssigning = false;
    for (int i = 0; i < GetCount(); ++i) LinkAt(i)->SetVisible(LinkAt(i)->FLoadedVisible);
    if (system_menu_item != nullptr) Add(system_menu_item)->SetIndex(0);
  };
  FAssigning = true;
  try {
    inherited::Assign(source);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// Searches from the end, so the last of several matches wins. Both items must merge by caption,
// the captions must be equal and the own item must accept the source item. ASourceLink must have
// an item; Merge skips links without one.
int TqxBarItemLinks::CaptionMatchOf(TqxBarItemLink* ASourceLink) const {
  TqxBarItem* source_item = ASourceLink->GetItem();
  if (source_item->GetMergeKind() != mkMergeByCaption) return -1;
  const String caption = ASourceLink->GetCaption();
  for (int i = GetCount() - 1; i >= 0; --i) {
    TqxBarItem* item = LinkAt(i)->GetItem();
    if (item != nullptr && item->GetMergeKind() == mkMergeByCaption && LinkAt(i)->GetCaption() == caption &&
        item->IsMergeableWith(source_item))
      return i;
  }
  return -1;
}

// Gives the place after the own link with the greatest merge order that does not exceed the
// source's, the last one among equals. With own orders 10, 20, 20, 30 and a source order of 20,
// index ends at 2 and the answer is 3. When all own orders are greater, index stays -1 and the
// answer is 0, the front. Links without an item are passed over.
int TqxBarItemLinks::MergeIndexOf(TqxBarItem* ASourceItem) const {
  int index = -1;
  for (int i = 0; i < GetCount(); ++i) {
    TqxBarItem* item = LinkAt(i)->GetItem();
    if (item == nullptr || item->GetMergeOrder() > ASourceItem->GetMergeOrder()) continue;
    if (index < 0 || item->GetMergeOrder() >= LinkAt(index)->GetItem()->GetMergeOrder()) index = i;
  }
  return index + 1;
}

void TqxBarItemLinks::Merge(TqxBarItemLinks* ASourceLinks) {
  if (ASourceLinks == nullptr || ASourceLinks == this) return;
  // The program hears of every link merged, and of every link added: its handlers may free these
  // links, the source links or the link being merged (with their bars, managers or forms).
  const detail::object_watch self(this), sources(ASourceLinks);
  for (int i = 0; self.alive() && sources.alive() && i < ASourceLinks->GetCount(); ++i) {
    TqxBarItemLink* source = ASourceLinks->LinkAt(i);
    TqxBarItem* source_item = source->GetItem();
    if (source_item == nullptr) continue;
    // A proposal is worked out first: a caption match if there is one, otherwise an insertion by
    // merge order, even for an item that asked for merging by caption. An item of kind mkNone is
    // proposed with index -1 and is still shown to the manager.
    TqxBarItemMergeKind kind = source_item->GetMergeKind();
    int index = -1;
    if (kind != mkNone) {
      index = CaptionMatchOf(source);
      if (index >= 0) {
        kind = mkMergeByCaption;
      } else {
        index = MergeIndexOf(source_item);
        kind = mkAdd;
      }
    }
    if (FBarManager != nullptr) {
      const detail::object_watch merged(source);
      FBarManager->NotifyMergeItemLink(this, ASourceLinks, source, kind, index);
      if (!self.alive() || !sources.alive()) return;
      if (!merged.alive()) {
        // The links after it moved up by one.
        --i;
        continue;
      }
    }
    // The manager's handler may have changed the list or the proposal, so kind and index are
    // checked again from scratch. What no longer fits becomes mkNone and is skipped.
    if (index < 0) kind = mkNone;
    if (kind == mkMergeByCaption && (index >= GetCount() || LinkAt(index)->GetItem() == nullptr ||
                                     !LinkAt(index)->GetItem()->IsMergeableWith(source_item)))
      kind = mkNone;
    // An index equal to the count is allowed and means appending.
    if (kind == mkAdd && index > GetCount()) kind = mkNone;
    if (kind != mkNone && !CanContainItem(source_item)) kind = mkNone;
    switch (kind) {
    case mkMergeByCaption:
      // The source link itself is not added here; the links of its item go one level down into the
      // matching item, with the same rules. Either side may have no links of its own: a null
      // source returns at once.
      if (TqxBarItemLinks* own = LinkAt(index)->GetItem()->OwnedItemLinks())
        own->Merge(source_item->OwnedItemLinks());
      break;
    case mkAdd: {
      // A handler of the new link that freed it may have freed these links too, and one that let
      // it stand may have freed the link it copies.
      const detail::object_watch merged(source);
      TqxBarItemLink* added = Insert(index);
      // Null means that the new link was freed, perhaps together with this list, so the merge
      // stops without touching a member.
      if (added == nullptr) return;
      if (merged.alive()) added->Assign(source);
      break;
    }
    case mkNone:
      break;
    }
  }
}

// Links made by the merge are freed; any other link is kept and the search goes down into its
// item's own links. The answer of the nested call is not used, since the watch on this list covers
// what matters here.
bool TqxBarItemLinks::Unmerge(TqxBar* ABar) {
  // A link freed tells the manager: the handler may free these links with the form or the manager,
  // or take other links away.
  const detail::object_watch self(this);
  for (int i = GetCount() - 1; i >= 0; --i) {
    TqxBarItemLink* link = LinkAt(i);
    if (link->FCreatedFromMergingWith != nullptr &&
        (ABar == nullptr || link->FCreatedFromMergingWith == ABar))
      link->Free();
    else if (TqxBarItemLinks* own = link->GetItem() != nullptr ? link->GetItem()->OwnedItemLinks() : nullptr)
      own->Unmerge(ABar);
    if (!self.alive()) return false;
    // Fits the index to a list that shrank by more than one link. With six links and i at 5, a
    // handler that leaves three gives i = 3, and the loop's step then goes on at 2, the new last
    // link.
    i = std::min(i, GetCount());
  }
  return true;
}

void TqxBarItemLinks::Loaded() {
  // From the end: an item the owner refuses takes its link with it.
  for (int i = GetCount() - 1; i >= 0; --i) LinkAt(i)->ResolveLoadedItem();
  ApplyLoadedUsage(true);
}

void TqxBarItemLinks::ApplyLoadedUsage(bool ARestoreVisible) {
  for (int i = GetCount() - 1; i >= 0; --i)
    if (LinkAt(i)->GetItem() != nullptr) LinkAt(i)->ApplyMostRecentlyUsed();
  if (ARestoreVisible)
    for (int i = GetCount() - 1; i >= 0; --i) LinkAt(i)->ApplyLoadedVisible();
  // Positions are filled in ascending order, so a move to one position leaves the places before it
  // alone. Links A, B, C with stored positions 2, 0, 1 are placed as B, C, A. A stored position of
  // GetCount() or more is not reached by this loop.
  for (int position = 0; position < GetCount(); ++position)
    for (int i = 0; i < GetCount(); ++i) {
      TqxBarItemLink* link = LinkAt(i);
      if (link->FLoadedRecentIndex != position) continue;
      link->SetUseCount(link->FLoadedUseCount);
      // The move comes after the use count is set, so the stored position has the last word; the
      // -1 that follows marks the position as used up.
      link->MoveInRecentList(position);
      link->FLoadedRecentIndex = -1;
    }
  // The bar makes its controls after visibility and recent order are settled, as both decide which
  // links are shown.
  if (FBarControl != nullptr) FBarControl->CreateItemControls();
}

// Everything before position is can-visible and in its old relative order. With H1, A, H2, B,
// where the H links are hidden, A moves to 0 and B to 1, which gives A, B, H1, H2. A move only
// shifts entries between position and i, so the scan misses none.
void TqxBarItemLinks::CompactRecentList() {
  auto first_hidden = std::find_if(FRecentItems.begin(), FRecentItems.end(),
                                   [this](TqxBarItemLink* ALink) { return CanVisibleIndexOf(ALink) < 0; });
  if (first_hidden == FRecentItems.end()) return;
  int position = static_cast<int>(first_hidden - FRecentItems.begin());
  for (int i = position + 1; i < static_cast<int>(FRecentItems.size()); ++i) {
    TqxBarItemLink* link = FRecentItems[i];
    if (CanVisibleIndexOf(link) < 0) continue;
    link->MoveInRecentList(position);
    ++position;
  }
}

// True also when nothing was raised: without a manager, while the manager loads, or when the
// announcement is held for later.
bool TqxBarItemLinks::AnnounceLink(TqxBarItemLink* ALink) {
  TqxBarManager* manager = ALink->GetBarManager();
  if (manager == nullptr || manager->GetComponentState().Contains(csLoading)) return true;
  if (FHeldAnnouncements > 0) {
    // An object link is kept instead of the bare pointer, so that ReleaseAnnouncements can tell
    // whether the link still stands.
    FHeldLinks.push_back(kxNewObjectLink(ALink));
    return true;
  }
  const detail::object_watch link(ALink);
  manager->NotifyItemLinkAdd(ALink);
  return link.alive();
}

// Holds may be nested and only the outermost release raises the events: with two holds the first
// call lowers the counter to 1 and returns true.
bool TqxBarItemLinks::ReleaseAnnouncements(bool AAnnounce) {
  if (FHeldAnnouncements > 0 && --FHeldAnnouncements > 0) return true;
  std::vector<TkxObjectLink*> held;
  // The held links move to a local list first, since a handler may free this object or add further
  // links during the loop.
  held.swap(FHeldLinks);
  const detail::object_watch self(this);
  for (TkxObjectLink* link : held) {
    // Once this list is gone no more links are announced, but the loop runs on to free the
    // remaining object links.
    if (AAnnounce && self.alive())
      if (auto* standing = static_cast<TqxBarItemLink*>(qxBarObjectOfLink(link))) AnnounceLink(standing);
    kxFreeObjectLink(link);
  }
  return self.alive();
}

TqxBarItemLink* TqxBarItemLinks::Add() {
  // A counter, raised just while the collection makes the link and lowered on both ways out. It is
  // back down before the handler runs, so links that the handler adds are counted on their own.
  ++FAddingLinks;
  TqxBarItemLink* link = nullptr;
  try {
    link = static_cast<TqxBarItemLink*>(TCollection::Add());
  } catch (...) {
    --FAddingLinks;
    throw;
  }
  --FAddingLinks;
  // After a false answer this list may be gone too, so no member is touched from here on.
  return AnnounceLink(link) ? link : nullptr;
}

// The update bracket joins the adding and the setting of the item, so the derived lists are not
// rebuilt for a link that has no item yet. The link is watched twice because both SetItem and the
// update run by EndUpdate can reach the program's handlers.
TqxBarItemLink* TqxBarItemLinks::Add(TqxBarItem* AItem) {
  const detail::object_watch self(this);
  BeginUpdate();
  TqxBarItemLink* link = nullptr;
  try {
    link = Add();
    if (link != nullptr) {
      const detail::object_watch added(link);
      link->SetItem(AItem);
      if (!added.alive()) link = nullptr;
    }
  } catch (...) {
    // The update must be closed on failure as well, or the list would stay in update; a list that
    // was freed has nothing left to close.
    if (self.alive()) EndUpdate();
    throw;
  }
  if (!self.alive()) return nullptr;
  // The link may be null here after its handler freed it; whatever the watch then says, the answer
  // is null.
  const detail::object_watch added(link);
  EndUpdate();
  return added.alive() ? link : nullptr;
}

// This and the two methods below need a manager, as the manager makes the item.
TqxBarItemLink* TqxBarItemLinks::AddItem(TqxBarItemClass AItemClass) {
  return Add(FBarManager->AddItem(AItemClass));
}

TqxBarItemLink* TqxBarItemLinks::AddButton() { return Add(FBarManager->AddButton()); }

TqxBarItemLink* TqxBarItemLinks::AddSubItem() { return Add(FBarManager->AddSubItem()); }

// The item is freed only when linking raises an exception. A null answer, from a handler that
// freed the link, leaves the item with its owner.
TqxBarItemLink* TqxBarItemLinks::AddItemOfClass(TqxBarItemClass AItemClass, TComponent* AOwner) {
  TqxBarItem* item = AItemClass.Create(AOwner != nullptr ? AOwner : FBarManager);
  try {
    return Add(item);
  } catch (...) {
    item->Free();
    throw;
  }
}

// The link is watched as well as the list, because the handler may already have freed it and a
// second Free must not follow.
bool TqxBarItemLinks::DeleteLink(TqxBarItemLink* ALink) {
  const detail::object_watch self(this), link(ALink);
  ALink->AnnounceDeletion();
  if (link.alive()) ALink->Free();
  return self.alive();
}

bool TqxBarItemLinks::DeleteLinks() {
  while (GetCount() > 0)
    if (!DeleteLink(LinkAt(GetCount() - 1))) return false;
  return true;
}

bool TqxBarItemLinks::AnnounceDeletion() {
  const detail::object_watch self(this);
  for (int i = GetCount() - 1; i >= 0; --i) {
    LinkAt(i)->AnnounceDeletion();
    if (!self.alive()) return false;
    // The handler may have taken other links away.
    i = std::min(i, GetCount());
  }
  return true;
}

// The link is made at the end, announced and only then moved, so an OnItemLinkAdd handler that
// runs at once sees it in last place and not at AIndex.
TqxBarItemLink* TqxBarItemLinks::Insert(int AIndex) {
  TqxBarItemLink* link = Add();
  if (link != nullptr) link->SetIndex(AIndex);
  return link;
}

// The repaint follows EndUpdate, so the bar draws from lists already in the new order.
void TqxBarItemLinks::Move(int ACurIndex, int ANewIndex) {
  BeginUpdate();
  try {
    if (ACurIndex != ANewIndex && ACurIndex >= 0 && ACurIndex < GetCount() && ANewIndex >= 0 &&
        ANewIndex < GetCount())
      LinkAt(ACurIndex)->SetIndex(ANewIndex);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  if (FBarControl != nullptr) FBarControl->RepaintBar();
}

int TqxBarItemLinks::IndexOf(const TqxBarItemLink* ALink) const {
  // A link that went meanwhile (a program's handler freed it) is compared, not read.
  for (int i = 0; ALink != nullptr && i < GetCount(); ++i)
    if (LinkAt(i) == ALink) return i;
  return -1;
}

// Counts a leading run, not all links that fit: the first one with an empty rectangle, or one
// reaching outside the client area, ends the count. If the client area ends at 200 and the third
// link's right edge is 210, the answer is 2 whatever follows. A list that shows all its links
// needs no bar; otherwise no bar means 0.
int TqxBarItemLinks::GetRealVisibleItemCount() const {
  if (AllVisibleLinksShown()) return GetVisibleItemCount();
  if (FBarControl == nullptr) return 0;
  const TRect client = FBarControl->GetClientRect();
  int count = 0;
  for (TqxBarItemLink* link : FVisibleItems) {
    const TRect& r = link->GetItemRect();
    if (r.IsEmpty() || r.Left < client.Left || r.Top < client.Top || r.Right > client.Right ||
        r.Bottom > client.Bottom)
      break;
    ++count;
  }
  return count;
}

namespace {

// A link without a control cannot be selected, so First and Last find nothing before the controls
// exist.
bool selectable(const TqxBarItemLink* ALink) {
  return ALink->GetControl() != nullptr && ALink->GetControl()->CanSelect();
}

} // namespace

TqxBarItemLink* TqxBarItemLinks::First() const {
  const int count = GetRealVisibleItemCount();
  for (int i = 0; i < count; ++i)
    if (selectable(FVisibleItems[i])) return FVisibleItems[i];
  return nullptr;
}

TqxBarItemLink* TqxBarItemLinks::Last() const {
  for (int i = GetRealVisibleItemCount() - 1; i >= 0; --i)
    if (selectable(FVisibleItems[i])) return FVisibleItems[i];
  return nullptr;
}

// Walks the links with room in the bar as a ring and tries each place at most once. If ACurrent is
// alone and fits, it comes back itself.
TqxBarItemLink* TqxBarItemLinks::step(TqxBarItemLink* ACurrent, bool AAnyone, int ADirection) const {
  const int count = GetRealVisibleItemCount();
  if (count == 0) return nullptr;
  int index = VisibleIndexOf(ACurrent);
  // A link that is not shown starts just outside the ring. With four links, going forward from -1
  // gives 0, and going back from 4 gives (4 - 1 + 4) % 4 = 3.
  if (index < 0 || index >= count) index = ADirection > 0 ? -1 : count;
  // One full round; the start link is met last.
  for (int steps = 0; steps < count; ++steps) {
    // Adding count keeps the left side of the remainder from going negative: back from 0 of four
    // gives (0 - 1 + 4) % 4 = 3.
    index = (index + ADirection + count) % count;
    if (AAnyone || selectable(FVisibleItems[index])) return FVisibleItems[index];
  }
  return nullptr;
}

TqxBarItemLink* TqxBarItemLinks::Next(TqxBarItemLink* ACurrent, bool AAnyone) const {
  return ACurrent == nullptr ? First() : step(ACurrent, AAnyone, 1);
}

TqxBarItemLink* TqxBarItemLinks::Prev(TqxBarItemLink* ACurrent, bool AAnyone) const {
  return ACurrent == nullptr ? Last() : step(ACurrent, AAnyone, -1);
}

// Goes down through the items' own links, depth first. The search ends only if no item's links
// lead back to the item, which is what IsReferencedBy is there to test.
bool TqxBarItemLinks::HasItem(TqxBarItem* AItem) const {
  for (int i = 0; i < GetCount(); ++i) {
    TqxBarItem* item = LinkAt(i)->GetItem();
    if (item == nullptr) continue;
    if (item == AItem) return true;
    if (TqxBarItemLinks* links = item->OwnedItemLinks(); links != nullptr && links->HasItem(AItem))
      return true;
  }
  return false;
}

// A null argument matches the first link that has no control yet.
bool TqxBarItemLinks::IsControlExists(TqxBarItemControl* AItemControl) const {
  for (int i = 0; i < GetCount(); ++i)
    if (LinkAt(i)->GetControl() == AItemControl) return true;
  return false;
}

// True in three cases: the owner holds this very list, a link here places the owner itself, or one
// of the lists below answers true.
bool TqxBarItemLinks::IsReferencedBy(IqxBarLinksOwner* ALinksOwner) const {
  if (ALinksOwner == nullptr) return false;
  if (ALinksOwner->OwnerItemLinks() == this) return true;
  for (int i = 0; i < GetCount(); ++i) {
    TqxBarItem* item = LinkAt(i)->GetItem();
    if (item == nullptr) continue;
    if (item == ALinksOwner->GetInstance()) return true;
    if (auto* owner = dynamic_cast<IqxBarLinksOwner*>(item))
      if (TqxBarItemLinks* links = owner->OwnerItemLinks();
          links != nullptr && links->IsReferencedBy(ALinksOwner))
        return true;
  }
  return false;
}

bool TqxBarItemLinks::CanContainItem(TqxBarItem* AItem) {
  String error;
  return CanContainItem(AItem, error);
}

// A list without an owner accepts any item.
bool TqxBarItemLinks::CanContainItem(TqxBarItem* AItem, String& AErrorText) {
  return FLinksOwner == nullptr || FLinksOwner->CanContainItem(AItem, AErrorText);
}

void TqxBarItemLinks::CreateBarControl() {
  if (FLinksOwner == nullptr) return;
  FBarControl = FLinksOwner->CreateBarControl();
  if (FBarControl != nullptr) FBarControl->SetItemLinks(this);
}

void TqxBarItemLinks::DestroyBarControl() {
  TCustomqxBarControl* bar = FBarControl;
  // The field is cleared first, so whatever runs while the controls and the bar go finds no bar on
  // this list. The links' controls go before the bar that shows them.
  FBarControl = nullptr;
  if (bar != nullptr) {
    for (int i = 0; i < GetCount(); ++i) LinkAt(i)->DestroyControl();
    // A menu may be going from within a message of its own window (a click that frees its popup).
    if (auto* menu = dynamic_cast<TqxBarSubMenuControl*>(bar))
      menu->FreeWhenDispatched();
    else
      bar->Free();
  }
}

void TqxBarItemLinks::FreeForeignItems(TqxBarManager* AForeignBarManager) {
  // Freeing one item can remove several links. If five links shrink to two at i = 4, the passes
  // for 3 and 2 do nothing and the work goes on at 1.
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (i >= GetCount()) continue; // an item freed before took several links
    TqxBarItem* item = LinkAt(i)->GetItem();
    if (item == nullptr) continue;
    TqxBarManager* manager = item->GetBarManager();
    if (AForeignBarManager != nullptr ? manager == AForeignBarManager : manager != FBarManager) item->Free();
  }
}

// Sets the count directly and leaves the value kept for RestoreRecentItemCount alone. A count of
// -1 shows all links, 0 shows none outside design mode.
void TqxBarItemLinks::SetRecentItemCount(int AValue) {
  if (AValue == FRecentItemCount) return;
  FRecentItemCount = AValue;
  RebuildVisibleLists();
}

// Keeps the old count for RestoreRecentItemCount, also when the count does not change. There is
// room for one old value, so a second change before the restore replaces the first. Where recent
// items are not in use the count is forced to -1.
void TqxBarItemLinks::ChangeRecentItemCount(int ACount) {
  if (!UsesRecentItems()) ACount = -1;
  FPrevRecentItemCount = FRecentItemCount;
  if (ACount == FRecentItemCount) return;
  FRecentItemCount = ACount;
  RebuildVisibleLists();
}

void TqxBarItemLinks::RestoreRecentItemCount() {
  FRecentItemCount = FPrevRecentItemCount;
  RebuildVisibleLists();
}

// The threshold lies between the lowest and highest use count. With counts from 2 to 12 and a
// percentage of 80 it is 2 + 10 * 20 / 100 = 4. For recent links used 12, 9, 3, 5, 2 times, the
// scan from the end stops at the 5, so the answer is 4 and the link used 3 times is shown as well.
int TqxBarItemLinks::CalcRecentItemCount() const {
  if (!UsesRecentItems()) return -1;
  const int count = GetCanVisibleItemCount();
  int min = std::numeric_limits<int>::max();
  int max = 0;
  for (TqxBarItemLink* link : FCanVisibleItems) {
    min = std::min(min, link->GetUseCount());
    max = std::max(max, link->GetUseCount());
  }
  const int threshold = min + MulDiv(max - min, 100 - FBarManager->GetMostRecentItemsPercents(), 100);
  int result = 0;
  for (int i = std::min(count, static_cast<int>(FRecentItems.size())) - 1; i >= 0; --i) {
    TqxBarItemLink* link = FRecentItems[i];
    // Links this list does not show (hidden ones) are passed over.
    if (link->GetUseCount() >= threshold && CanVisibleIndexOf(link) >= 0) {
      result = i + 1;
      break;
    }
  }
  // If the run covers all links there is nothing to hide, so the answer is -1. An empty list also
  // ends here, with 0 equal to 0.
  return result == count ? -1 : result;
}

// Alt is taken out before the comparison, so a key finds the same link with Alt held or not.
TqxBarItemLink* TqxBarItemLinks::FindLinkByAccelerator(WORD AKey, TShiftState AShift,
                                                       TqxBarItemLink* ACurrent) {
  AShift.Exclude(ssAlt);
  return DoFindLinkByAccelerator(AKey, AShift, ACurrent);
}

bool TqxBarItemLinks::UpdateItemActions() {
  // An update handler may change the lists or free the other actions, the list's bar or the form:
  // the actions are collected first, and each is watched.
  std::vector<TBasicAction*> actions;
  // An action shared by several items is collected once and so updated once.
  for (int i = 0; i < GetCount(); ++i)
    if (TqxBarItem* item = LinkAt(i)->GetItem())
      if (TBasicAction* action = item->GetAction();
          action != nullptr && std::find(actions.begin(), actions.end(), action) == actions.end())
        actions.push_back(action);
  if (actions.empty()) return true;
  std::vector<std::unique_ptr<detail::component_watch>> watches;
  for (TBasicAction* action : actions) watches.push_back(std::make_unique<detail::component_watch>(action));
  const detail::component_watch holder(GetOwnerComponent());
  // Read before the loop, since afterwards the list itself may be gone. Without an owner component
  // there is nothing to watch and the answer is true.
  const bool held = GetOwnerComponent() != nullptr;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (watches[i]->alive()) actions[i]->Update();
    if (held && !holder.alive()) return false;
  }
  return true;
}

bool TqxBarItemLinks::DispatchShortCut(TShortCut AShortCut) {
  if (AShortCut == 0) return false;
  // A list whose bar an update handler freed takes the key: nothing else is tried with it.
  if (!UpdateItemActions()) return true;
  // A click may change the lists, and the updates of a sub-menu's actions may free the items after.
  std::vector<TqxBarItem*> items;
  std::vector<std::unique_ptr<detail::component_watch>> watches;
  // Taken after the actions were updated, so items that an update hid or showed are judged as they
  // now are. These links are known to have an item, because RebuildVisibleLists passes over those
  // without one.
  for (TqxBarItemLink* link : FAvailableItems) {
    items.push_back(link->GetItem());
    watches.push_back(std::make_unique<detail::component_watch>(items.back()));
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    if (watches[i]->alive() && items[i]->IsShortCut(AShortCut)) return true;
  return false;
}

// Climbs through the parents until a list sets the option; the topmost list answers from its own
// options even when they do not set it.
Variant TqxBarItemLinks::GetOptionValue(TqxBarItemOptionValue AOption) const {
  TqxBarItemLinks* parent = GetParentLinks();
  if (FItemOptions->GetAssignedValues().Contains(AOption) || parent == nullptr)
    return FItemOptions->GetValue(AOption);
  return parent->GetOptionValue(AOption);
}

Variant TqxBarItemLinks::GetDefaultOptionValue(TqxBarItemOptionValue AOption) const {
  switch (AOption) {
  case ioShowDescriptions:
    return false;
  case ioShowShortCuts:
    return true;
  // The size is handed out as an integer, which GetItemSize turns back into the enumeration.
  default:
    return static_cast<int>(misNormal);
  }
}

bool TqxBarItemLinks::ShowsDescriptions() const { return GetOptionValue(ioShowDescriptions).AsBoolean(); }

bool TqxBarItemLinks::ShowsShortCuts() const { return GetOptionValue(ioShowShortCuts).AsBoolean(); }

TqxBarMenuItemSize TqxBarItemLinks::GetItemSize() const {
  return static_cast<TqxBarMenuItemSize>(GetOptionValue(ioSize).AsInteger());
}

// The parent is found through the bar control, so a menu has a parent only while its bar exists;
// without one its options and recent use are its own.
TqxBarItemLinks* TqxBarItemLinks::GetParentLinks() const {
  return FBarControl != nullptr && FBarControl->GetParentBar() != nullptr
             ? FBarControl->GetParentBar()->GetItemLinks()
             : nullptr;
}

// Each list up the chain must allow recent items; one parent that does not turns them off for the
// menus opened from it.
bool TqxBarItemLinks::UsesRecentItems() const {
  if (FBarManager == nullptr || !FBarManager->CanShowRecentItems() || !FUseRecentItems) return false;
  TqxBarItemLinks* parent = GetParentLinks();
  return parent == nullptr || parent->UsesRecentItems();
}

// On a toolbar an empty rectangle ends the count in GetRealVisibleItemCount, so no link counts as
// having room until the rectangles are set again.
void TqxBarItemLinks::ClearItemRects() {
  for (int i = 0; i < GetCount(); ++i) LinkAt(i)->FItemRect = TRect();
}

// Each list is filtered from the one before it: the item shows, the link shows, the recent count
// lets it through. In design mode the filters are off and every link with an item enters all three
// lists.
void TqxBarItemLinks::RebuildVisibleLists() {
  FAvailableItems.clear();
  FCanVisibleItems.clear();
  FVisibleItems.clear();
  if (FDestroying) return;
  const bool designing = FBarManager != nullptr && FBarManager->GetDesigning();
  for (int i = 0; i < GetCount(); ++i) {
    TqxBarItemLink* link = LinkAt(i);
    TqxBarItem* item = link->GetItem();
    if (item == nullptr || !(designing || item->GetActuallyVisible())) continue;
    FAvailableItems.push_back(link);
    if (!(designing || link->GetVisible())) continue;
    FCanVisibleItems.push_back(link);
    if (designing || FRecentItemCount == -1) FVisibleItems.push_back(link);
  }
  // Fills the shown links by recent use, then sorts them back. With A, B, C, D can-visible, a
  // recent order of C, A, D, B and a count of 2, C and A are taken and shown as A, C. Hidden links
  // are passed over and do not use up the count.
  if (!designing && FRecentItemCount > 0) {
    for (TqxBarItemLink* link : FRecentItems) {
      if (static_cast<int>(FVisibleItems.size()) >= FRecentItemCount) break;
      if (CanVisibleIndexOf(link) >= 0) FVisibleItems.push_back(link);
    }
    // Shown links keep the stored order.
    std::sort(FVisibleItems.begin(), FVisibleItems.end(), [this](TqxBarItemLink* A, TqxBarItemLink* B) {
      return CanVisibleIndexOf(A) < CanVisibleIndexOf(B);
    });
  }
  // Separators stay while the user customizes, and during an update, when the list is still
  // changing.
  if ((FBarManager == nullptr || !FBarManager->GetIsCustomizing()) && GetUpdateCount() == 0)
    RemoveExtraSeparators();
}

// A run of separators keeps its last one, and trailing separators go. S A S S B S becomes S A S B:
// a leading separator stays, because only what follows is looked at. Removed links leave the
// can-visible list too but stay available. Going backwards, an erased entry does not shift those
// still to be visited.
void TqxBarItemLinks::RemoveExtraSeparators() {
  // From the end: a separator goes when the next shown link is a separator or there is none.
  bool next_is_separator = true;
  for (int i = GetVisibleItemCount() - 1; i >= 0; --i) {
    TqxBarItemLink* link = FVisibleItems[i];
    const bool separator = dynamic_cast<TqxBarSeparator*>(link->GetItem()) != nullptr;
    if (separator && next_is_separator) {
      FVisibleItems.erase(FVisibleItems.begin() + i);
      std::erase(FCanVisibleItems, link);
    }
    next_is_separator = separator;
  }
}

// A popup menu reports to the designer of its own form, and only in design mode outside loading,
// destroying and updating; it returns in either case without telling the manager. Other owners
// report through the manager.
void TqxBarItemLinks::NotifyOwnerModified() {
  TComponent* owner = GetOwnerComponent();
  if (auto* menu = dynamic_cast<TqxBarCustomPopupMenu*>(owner)) {
    const TComponentState state = menu->GetComponentState();
    if (state.Contains(csDesigning) && !state.Contains(csLoading) && !state.Contains(csDestroying) &&
        !state.Contains(csUpdating))
      if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
        controller->TkxDesignController::DesignerModified(qxBarFormOfComponent(menu));
    return;
  }
  if (FBarManager != nullptr) FBarManager->NotifyDesignerModified();
}

void TqxBarItemLinks::Update(TCollectionItem* AItem) {
  if (FDestroying) return;
  // A null item means that the list as a whole changed. The rebuild comes before the test for an
  // owner on its way out, so the derived lists keep no removed link even then. A change of a
  // single link does not rebuild them here.
  if (AItem == nullptr) RebuildVisibleLists();
  if (TComponent* owner = GetOwnerComponent();
      owner != nullptr && owner->GetComponentState().Contains(csDestroying))
    return;
  TCollection::Update(AItem);
  if (!FInternal) NotifyOwnerModified();
  if (AItem != nullptr) {
    // A link not announced yet is announced as it stands once the filling is done.
    if (FBarManager != nullptr && !FBarManager->GetComponentState().Contains(csLoading) && FHeldAnnouncements == 0)
      FBarManager->NotifyItemLinkChange(static_cast<TqxBarItemLink*>(AItem));
    return;
  }
  // Reached for list-wide changes alone; OnChange comes last, when lists and bar are up to date.
  if (FBarControl != nullptr && FBarControl->GetEnabled()) FBarControl->RepaintBar();
  InvokeEvent(FOnChange, this);
}

TqxBarItemLink* TqxBarControlItemLinks::DoFindLinkByAccelerator(WORD AKey, TShiftState AShift,
                                                                TqxBarItemLink* ACurrent) {
  // The manager shows a bar's window with ShowWindow: the window says whether the bar is seen.
  TCustomqxBarControl* bar = GetBarControl();
  if (bar == nullptr || !bar->HandleAllocated() || !IsWindowVisible(bar->GetHandle())) return nullptr;
  // The search starts behind this link, so without a current link First() is itself tried last.
  TqxBarItemLink* start = ACurrent != nullptr ? ACurrent : First();
  if (start == nullptr) return nullptr;
  // A start that cannot be selected is never met again: the round is counted instead.
  TqxBarItemLink* link = start;
  for (int steps = GetRealVisibleItemCount(); steps > 0; --steps) {
    link = Next(link, false);
    if (link == nullptr) return nullptr;
    if (link->GetItem()->CanSelectByAccelerator(link) && link->AcceleratorMatches(AKey, AShift)) return link;
    // Back at the start, which has now been tried as well, the round is complete.
    if (link == start) break;
  }
  return nullptr;
}

// Searches the can-visible links and not the shown ones, so an accelerator also finds a link that
// a collapsed menu leaves out. Unlike on a toolbar, no visible window is needed.
TqxBarItemLink* TqxBarSubMenuControlItemLinks::DoFindLinkByAccelerator(WORD AKey, TShiftState AShift,
                                                                       TqxBarItemLink* ACurrent) {
  const int count = GetCanVisibleItemCount();
  if (count == 0) return nullptr;
  int start = ACurrent != nullptr ? CanVisibleIndexOf(ACurrent) : 0;
  // A current link that is not can-visible counts as the first one.
  if (start < 0) start = 0;
  // Round the can-visible links from the one after the start; the start link comes last.
  for (int steps = 1; steps <= count; ++steps) {
    // With three links and start 0 the places tried are 1, 2, 0; a single link is tried once, as 1
    // % 1 is 0.
    TqxBarItemLink* link = CanVisibleItemAt((start + steps) % count);
    if (link->GetItem()->CanSelectByAccelerator(link) && link->AcceleratorMatches(AKey, AShift)) return link;
  }
  return nullptr;
}
