/*
 * Keeps each item and the repository that lists it in step. An item's FRepository and the
 * repository's FItems are two sides of one link, and loading, reparenting, creation and
 * destruction change it through SetRepository. The link is separate from component ownership: an
 * item may be owned by another component, yet Clear frees whatever the repository lists. A change
 * in an item's properties object arrives through its change event and is passed to the item's
 * listeners. On destruction the listeners are told first, and only then does the item leave its
 * repository.
 */
#include <algorithm>

#include "editors/kxEditRepository.h"
#include "platform/framework/Consts.h"
#include "platform/framework/Filer.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/StrRoutines.h"

// --- TkxEditRepositoryItem ------------------------------------------------------------------

KX_CLASS_INFO(TkxEditRepositoryItem) {}

TkxEditRepositoryItem::TkxEditRepositoryItem(TComponent* AOwner) : TComponent(AOwner) {}

void TkxEditRepositoryItem::AfterConstruction() {
  inherited::AfterConstruction();
  // GetEditPropertiesClass is virtual, so it is called here and not in the constructor, where a
  // descendant's override would not be reached yet. Until this line FProperties is null.
  FProperties = GetEditPropertiesClass().Create(static_cast<TPersistent*>(this));
  FProperties->SetOnPropertiesChanged(TNotifyEvent(this, &TkxEditRepositoryItem::HandlePropertiesChanged));
}

void TkxEditRepositoryItem::BeforeDestruction() {
  // A listener may leave the list in its handler: the one just told is taken out by identity,
  // so no other listener is dropped untold.
  std::vector<IkxEditRepositoryItemListener*> told;
  // The list is read afresh on each pass, so a listener that joins during a handler is told too.
  // One that was told and adds itself again is erased without a second call, which also lets the
  // loop end.
  while (!FListenerList.empty()) {
    IkxEditRepositoryItemListener* listener = FListenerList.back();
    if (std::find(told.begin(), told.end(), listener) == told.end()) {
      told.push_back(listener);
      listener->NotifyItemRemoved(this);
    }
    std::erase(FListenerList, listener);
  }
  SetRepository(nullptr);
  inherited::BeforeDestruction();
}

TkxEditRepositoryItem::~TkxEditRepositoryItem() {
  // Does nothing when BeforeDestruction has already cleared the link, because SetRepository
  // returns on an equal value.
  SetRepository(nullptr);
  TObject::Free(FProperties);
}

void TkxEditRepositoryItem::ReadState(TReader* AReader) {
  inherited::ReadState(AReader);
  // This makes the link during loading, when SetParentComponent ignores its call. A parent of
  // another kind casts to null and leaves the item without a repository.
  SetRepository(dynamic_cast<TkxEditRepository*>(AReader->GetParent()));
}

TComponent* TkxEditRepositoryItem::GetParentComponent() { return FRepository; }

void TkxEditRepositoryItem::SetParentComponent(TComponent* AParent) {
  if (GetComponentState().Contains(csLoading)) return;
  auto* repository = dynamic_cast<TkxEditRepository*>(AParent);
  // A null parent passes this check and detaches the item.
  if (AParent && !repository) throw EInvalidCast(SInvalidCast);
  SetRepository(repository);
}

void TkxEditRepositoryItem::AddListener(IkxEditRepositoryItemListener* AListener) {
  if (std::find(FListenerList.begin(), FListenerList.end(), AListener) == FListenerList.end())
    FListenerList.push_back(AListener);
}

void TkxEditRepositoryItem::RemoveListener(IkxEditRepositoryItemListener* AListener) {
  std::erase(FListenerList, AListener);
}

void TkxEditRepositoryItem::HandlePropertiesChanged(TObject*) {
  // Listeners that leave during the walk are not told; the others are, each once.
  std::vector<IkxEditRepositoryItemListener*> listeners = FListenerList;
  // With A, B and C listed, C is told first. If C removes A in its handler, B is still told and A
  // is skipped. A listener added meanwhile is not in the copy and waits for the next change.
  for (std::size_t i = listeners.size(); i-- > 0;)
    if (std::find(FListenerList.begin(), FListenerList.end(), listeners[i]) != FListenerList.end())
      listeners[i]->NotifyPropertiesChanged(this);
}

TkxCustomEditPropertiesClass TkxEditRepositoryItem::GetEditPropertiesClass() const {
  return TkxCustomEditProperties::StaticClass();
}

String TkxEditRepositoryItem::GetBaseName() {
  const String prefix = u"TkxEditRepository";
  String className = ClassName();
  // For a class named TkxEditRepositoryTextItem the 17-character prefix is found at 0 and the
  // suffix is TextItem, giving R1TextItem in repository R1. Without the prefix the suffix is
  // empty, and without a repository the suffix stands alone.
  std::size_t at = className.find(prefix);
  String suffix = at == String::npos ? String() : className.substr(at + prefix.size());
  return FRepository ? FRepository->GetName() + suffix : suffix;
}

bool TkxEditRepositoryItem::ArePropertiesCompatible(TClass APropertiesClass) const {
  return FProperties && FProperties->InheritsFrom(APropertiesClass);
}

void TkxEditRepositoryItem::SetRepository(TkxEditRepository* AValue) {
  if (AValue == FRepository) return;
  // The item leaves the old list before it joins the new one, so it is never in two. It joins at
  // the end, which makes it the first that Clear frees.
  if (FRepository) std::erase(FRepository->FItems, this);
  FRepository = AValue;
  if (FRepository &&
      std::find(FRepository->FItems.begin(), FRepository->FItems.end(), this) == FRepository->FItems.end())
    FRepository->FItems.push_back(this);
}

// --- TkxEditRepository ----------------------------------------------------------------------

KX_CLASS_INFO(TkxEditRepository) {}

// Clear runs in the destructor body because the dying items still erase themselves from FItems,
// which must exist until they are gone.
TkxEditRepository::~TkxEditRepository() { Clear(); }

void TkxEditRepository::Clear() {
  while (!FItems.empty()) {
    TkxEditRepositoryItem* item = FItems.back();
    // Free normally removes the item from FItems through BeforeDestruction, so the loop asks for
    // the last item again instead of holding an iterator.
    item->Free();
    // An item whose destruction did not take it out leaves the list all the same.
    if (!FItems.empty() && FItems.back() == item) FItems.pop_back();
  }
}

TkxEditRepositoryItem* TkxEditRepository::CreateItem(TkxEditRepositoryItemClass AItemClass) {
  return CreateItemEx(AItemClass, this);
}

TkxEditRepositoryItem* TkxEditRepository::CreateItemEx(TkxEditRepositoryItemClass AItemClass,
                                                       TComponent* AOwner) {
  TkxEditRepositoryItem* item = AItemClass.Create(AOwner);
  // Ownership alone does not list the item, so the link is made explicitly whoever AOwner is.
  item->SetRepository(this);
  return item;
}

TkxEditRepositoryItem* TkxEditRepository::ItemByName(const String& AName) const {
  for (TkxEditRepositoryItem* item : FItems)
    if (AnsiSameText(item->GetName(), AName)) return item;
  return nullptr;
}

void TkxEditRepository::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  // Walks a copy, so AProc may change the list. Items made by CreateItem are owned by the
  // repository and are passed on only when the repository itself is ARoot.
  for (TkxEditRepositoryItem* item : std::vector<TkxEditRepositoryItem*>(FItems))
    if (item->GetOwner() == ARoot) AProc(item);
}

TkxEditRepositoryItem* TkxEditRepository::GetItem(int AIndex) const {
  // The vector's own indexing checks nothing. In an empty repository every index raises.
  if (AIndex < 0 || AIndex >= GetCount()) throw EListError(Consts::SListIndexError, {AIndex});
  return FItems[AIndex];
}
