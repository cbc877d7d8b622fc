/*
 * Lets one item stand for a run of links, inserted right behind the item's own link.
 * PopulateEntries and ExpandEntries both go through Populate, which drops outdated entries when
 * asked to, fires OnGetData and has the descendant insert the links in AddEntryLinks. A list item
 * links buttons made from its strings; a container item copies its own links that can be visible.
 * An ExpandEntries that returned true needs a later ReleaseEntries with the same link data,
 * because the population count stays raised in between. Event handlers may free the objects
 * involved, so these are watched and checked again after calls that can run handlers.
 */
#include "bars/qxBarContainerItem.h"

#include "bars/qxBarControl.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "foundation/kxClassesBases.h"

KX_CLASS_INFO(TCustomqxBarContainerItem) {
  C.Property(u"OnGetData", &TCustomqxBarContainerItem::GetOnGetData,
             &TCustomqxBarContainerItem::SetOnGetData);
}
KX_CLASS_INFO(TqxBarListItem) {
  using L = TqxBarListItem;
  // Not stored, since it is worked out from ItemIndex and Items.
  C.Property(u"DataIndex", &L::GetDataIndex, &L::SetDataIndex).Stored(false);
  C.Property(u"ItemIndex", &L::GetItemIndex, &L::SetItemIndex).Default(-1);
  C.Property(u"Items", &L::GetItems, &L::SetItems);
  C.Property(u"LargeGlyph", &L::GetLargeGlyph, &L::SetLargeGlyph);
  C.Property(u"LargeImageIndex", &L::GetLargeImageIndex, &L::SetLargeImageIndex).Default(-1);
  C.Property(u"ShowCheck", &L::GetShowCheck, &L::SetShowCheck).Default(false);
  C.Property(u"ShowNumbers", &L::GetShowNumbers, &L::SetShowNumbers).Default(true);
}
KX_CLASS_INFO(TqxBarContainerItem) {
  C.Property(u"ItemLinks", &TqxBarContainerItem::GetItemLinks, &TqxBarContainerItem::SetItemLinks);
}

namespace {

const String kGroupBreak = u"-";

} // namespace

// Inserts the entries without recording them for a later release, so the population count drops
// again at once instead of waiting for ReleaseEntries.
void TCustomqxBarContainerItem::PopulateEntries(TqxBarItemLinks* ALinks, TqxBarItemLink* AContainerLink) {
  detail::component_watch self(this);
  Populate(ALinks, ALinks->IndexOf(AContainerLink) + 1, AContainerLink);
  if (self.alive()) --FItemsPopulationCount;
}

bool TCustomqxBarContainerItem::ExpandEntries(TqxBarItemLinks* ALinks, TqxBarContainerLinkData* AData,
                                              const TComponent* AHolder) {
  const int index = ALinks->IndexOf(AData->FItemLink) + 1;
  const int before = ALinks->GetCount();
  detail::component_watch self(this), holder(AHolder);
  Populate(ALinks, index, AData->FItemLink);
  if (!self.alive()) return false;
  if (!holder.alive()) {
    // No menu gives these entries back.
    if (FItemsPopulationCount > 0) --FItemsPopulationCount;
    return false;
  }
  // The growth of the list tells how many links were made. With the container's link at 2, index
  // is 3; if the count went from 5 to 8, links 3, 4 and 5 are recorded for ReleaseEntries.
  for (int i = index; i < index + ALinks->GetCount() - before; ++i)
    AData->FExpandedItems.push_back(ALinks->LinkAt(i));
  return true;
}

void TCustomqxBarContainerItem::ReleaseEntries(TqxBarItemLinks* ALinks, TqxBarContainerLinkData* AData) {
  if (FItemsPopulationCount > 0) --FItemsPopulationCount;
  std::vector<TqxBarItemLink*> entries;
  // Emptied before the first link goes, so the loop walks its own vector and no longer needs
  // AData, whatever the handlers do.
  entries.swap(AData->FExpandedItems);
  // An entry whose item went meanwhile took its link along. A link going raises the manager's
  // OnItemLinkDelete, whose handler may free the links (their menu) with the rest.
  detail::object_watch links(ALinks);
  // Runs backwards, so the first entry's link, the one ClearEntries looks at, goes last.
  for (auto entry = entries.rbegin(); entry != entries.rend() && links.alive(); ++entry)
    if (ALinks->IndexOf(*entry) >= 0) (*entry)->Free();
}

void TCustomqxBarContainerItem::Populate(TqxBarItemLinks* ALinks, int AIndex,
                                         TqxBarItemLink* AContainerLink) {
  // The old value is put back at the end, so a nested population does not end the outer one's.
  // While the flag is set, MayRecheckVisibility answers false, and strings or links changed by
  // OnGetData do not trigger VisibleChanged.
  const bool wasPopulating = FIsListPopulation;
  FIsListPopulation = true;
  ++FItemsPopulationCount;
  // The program's OnGetData, and its handlers of the links made here, may free the container, its
  // link (and the links with it) or the form.
  detail::component_watch self(this);
  detail::object_watch link(AContainerLink), links(ALinks);
  try {
    if (FNeedClearItemList) {
      FNeedClearItemList = false;
      ClearEntries();
    }
    // The count was raised above, so 1 means that no other expansion is open. While one menu still
    // holds its entries, a second one arrives here with 2 and shows the present entries without
    // asking the program again.
    if (FItemsPopulationCount == 1 && FOnGetData) {
      FOnGetData(this);
      if (!self.alive()) return;
      // The links before the container's may have changed meanwhile.
      if (link.alive() && links.alive()) AIndex = ALinks->IndexOf(AContainerLink) + 1;
    }
    if (link.alive() && links.alive()) AddEntryLinks(ALinks, AIndex, AContainerLink);
  } catch (...) {
    // The callers do not reach their own count handling when an exception passes through, so the
    // count is given back here.
    if (self.alive()) {
      --FItemsPopulationCount;
      FIsListPopulation = wasPopulating;
    }
    throw;
  }
  if (self.alive()) FIsListPopulation = wasPopulating;
}

TqxBarListItem::TqxBarListItem(TComponent* AOwner)
    : TCustomqxBarContainerItem(AOwner), FItemList(std::make_unique<TComponentList>(true)),
      FItems(std::make_unique<TStringList>()) {
  FItems->SetOnChange(TNotifyEvent(this, &TqxBarListItem::ItemsChanged));
}

void TCustomqxBarContainerItem::SetOnGetData(const TNotifyEvent& AValue) {
  // CanBeVisible may depend on whether a handler is assigned, so it is compared before and after;
  // swapping one handler for another usually changes nothing.
  const bool could = CanBeVisible();
  FOnGetData = AValue;
  if (could != CanBeVisible() && MayRecheckVisibility()) VisibleChanged();
}

bool TCustomqxBarContainerItem::MayRecheckVisibility() const {
  TqxBarManager* manager = GetBarManager();
  return !FIsListPopulation && !GetComponentState().Contains(csLoading) &&
         !GetComponentState().Contains(csDesigning) &&
         (manager == nullptr || !manager->GetInternalState().Contains(bisBarsLoading));
}

void TqxBarListItem::ItemsChanged(TObject*) {
  // An item without strings shows no link; the first string brings them back.
  if (MayRecheckVisibility()) VisibleChanged();
}

// Detached first, so that no change of the strings reaches an item whose destruction has begun.
TqxBarListItem::~TqxBarListItem() { FItems->SetOnChange(nullptr); }

// Does nothing while one of the item's links is the selected link of its control's parent;
// otherwise the inherited click runs. EntryClick also ends here, after it has set ItemIndex.
void TqxBarListItem::DirectClick() {
  for (int i = 0; i < GetLinkCount(); ++i)
    if (GetLink(i)->GetControl() != nullptr && GetLink(i)->GetControl()->GetParent() != nullptr &&
        GetLink(i)->GetControl()->GetParent()->GetSelectedLink() == GetLink(i))
      return;
  TCustomqxBarContainerItem::DirectClick();
}

void TqxBarListItem::ClearEntries() {
  if (FItemList->GetCount() == 0) return;
  // The list owns the buttons, so Clear frees them. While the first one still has a link they are
  // in use and stay, and AddEntryLinks goes on using them, as it makes buttons only when the list
  // is empty.
  if (static_cast<TqxBarItem*>(FItemList->GetItem(0))->GetLinkCount() == 0) FItemList->Clear();
}

void TqxBarListItem::CreateEntryButtons() {
  TComponent* form = GetBarManager() != nullptr ? GetBarManager()->GetOwner() : GetOwner();
  for (int i = 0, entry = 0; i < FItems->GetCount(); ++i) {
    if (FItems->Get(i) == kGroupBreak) continue;
    TqxBarButton* button = nullptr;
    {
      const TqxBarUnreportedItems unreported(GetBarManager());
      button = NewObject<TqxBarButton>(form);
      qxBarDesignControllerInstance()->AddInternalItem(button, FItemList.get());
    }
    button->SetAction(GetAction());
    button->SetCaption(EntryNumberPrefix(entry++) + FItems->Get(i));
    button->SetHint(String());
    // The tag is the position in Items with separators counted, while the number in the caption
    // skips them. For "Open", "-", "Close" the tags are 0 and 2 and the captions start with "&1 "
    // and "&2 ". EntryClick passes the tag to SetItemIndex unchanged.
    button->SetTag(i);
    button->SetOnClick(TNotifyEvent(this, &TqxBarListItem::EntryClick));
    button->SetEnabled(GetEnabled());
    if (FShowCheck && i == FItemIndex) {
      button->SetButtonStyle(bsChecked);
      button->SetDown(true);
    }
  }
}

void TqxBarListItem::AddEntryLinks(TqxBarItemLinks* ALinks, int AIndex, TqxBarItemLink* AContainerLink) {
  if (FItemList->GetCount() == 0) CreateEntryButtons();
  // The program's handlers of the links made here may free the list item, its link or the form.
  detail::component_watch self(this);
  detail::object_watch container(AContainerLink);
  // Starts as true to set the entries apart from the links before them. A separator only raises
  // the flag for the next entry, so several in a row give one group break and a trailing one gives
  // none.
  bool beginGroup = true;
  for (int i = 0, entry = 0; i < FItems->GetCount(); ++i) {
    if (FItems->Get(i) == kGroupBreak) {
      beginGroup = true;
      continue;
    }
    // Buttons kept from an earlier filling may be fewer than the strings are now.
    if (entry >= FItemList->GetCount()) break;
    TqxBarItemLink* link = ALinks->Insert(AIndex + entry);
    if (link == nullptr || !self.alive() || !container.alive()) return;
    detail::object_watch made(link);
    link->SetItem(static_cast<TqxBarItem*>(FItemList->GetItem(entry++)));
    if (!self.alive() || !container.alive() || !made.alive()) return;
    link->SetOriginalItemLink(AContainerLink);
    link->SetData(AContainerLink->GetData());
    link->SetBeginGroup(beginGroup);
    beginGroup = false;
    if (!self.alive() || !container.alive()) return;
  }
}

void TqxBarListItem::EntryClick(TObject* ASender) {
  SetItemIndex(static_cast<TComponent*>(ASender)->GetTag());
  DirectClick();
}

TqxBarContainerItem::TqxBarContainerItem(TComponent* AOwner) : TCustomqxBarContainerItem(AOwner) {
  // Changes of the item's own links can turn CanBeVisible around, so they are listened to until
  // the destructor detaches the handler.
  GetItemLinks()->SetOnChange(TNotifyEvent(this, &TqxBarContainerItem::ItemLinksChanged));
}

TqxBarContainerItem::~TqxBarContainerItem() { GetItemLinks()->SetOnChange(nullptr); }

bool TqxBarContainerItem::CanBeVisible() const {
  // With a handler the item counts as visible even without links, since OnGetData may add them
  // when the entries are populated.
  if (GetOnGetData()) return true;
  TqxBarItemLinks* own = GetItemLinks();
  for (int i = 0; i < own->GetCount(); ++i)
    if (TqxBarItem* item = own->LinkAt(i)->GetItem(); item != nullptr && item->GetActuallyVisible())
      return true;
  return false;
}

void TqxBarContainerItem::ItemLinksChanged(TObject*) {
  // The links' own menu makes or drops its controls: the links did not change.
  TCustomqxBarControl* bar = GetItemLinks()->GetBarControl();
  if (bar != nullptr &&
      (bar->GetState().Contains(bsCreatingControls) || bar->GetState().Contains(bsDestroyingControls)))
    return;
  if (MayRecheckVisibility()) VisibleChanged();
}

void TqxBarContainerItem::AddEntryLinks(TqxBarItemLinks* ALinks, int AIndex, TqxBarItemLink* AContainerLink) {
  TqxBarItemLinks* own = GetItemLinks();
  // The program's handlers of the links made here may free the container, its link or the form.
  detail::component_watch self(this);
  detail::object_watch container(AContainerLink);
  for (int i = 0; i < own->GetCanVisibleItemCount(); ++i) {
    TqxBarItemLink* link = ALinks->Insert(AIndex + i);
    if (link == nullptr || !self.alive() || !container.alive()) return;
    detail::object_watch made(link);
    link->Assign(own->CanVisibleItemAt(i));
    if (!self.alive() || !container.alive() || !made.alive()) return;
    link->SetOriginalItemLink(AContainerLink);
    link->SetData(AContainerLink->GetData());
    // Only the first copy begins a group, so all the copies stand together as one.
    link->SetBeginGroup(i == 0);
    if (!self.alive() || !container.alive() || !made.alive()) return;
  }
}

// Counts the entries before ItemIndex, leaving out separators. With "Open", "-", "Close" an
// ItemIndex of 2 gives 1, as only "Open" is counted. An ItemIndex outside the strings gives -1.
int TqxBarListItem::GetDataIndex() const {
  if (FItemIndex < 0 || FItemIndex >= FItems->GetCount()) return -1;
  int result = 0;
  for (int i = 0; i < FItemIndex; ++i)
    if (FItems->Get(i) != kGroupBreak) ++result;
  return result;
}

// The reverse of GetDataIndex: with the same three strings, 1 passes over the separator and sets
// ItemIndex to 2. A negative value or one past the last entry matches nothing and sets -1.
void TqxBarListItem::SetDataIndex(int AValue) {
  for (int i = 0, entry = 0; i < FItems->GetCount(); ++i) {
    if (FItems->Get(i) == kGroupBreak) continue;
    if (entry++ == AValue) {
      SetItemIndex(i);
      return;
    }
  }
  SetItemIndex(-1);
}

// AEntry counts from 0 without separators: 0 gives "&1 ", 8 gives "&9 ", 9 gives "&A " and 10
// gives "&B ". The ampersand makes the character the entry's access key.
String TqxBarListItem::EntryNumberPrefix(int AEntry) const {
  if (!FShowNumbers) return String();
  const char16_t number =
      AEntry < 9 ? static_cast<char16_t>(u'1' + AEntry) : static_cast<char16_t>(u'A' + AEntry - 9);
  return String(u"&") + number + u" ";
}
