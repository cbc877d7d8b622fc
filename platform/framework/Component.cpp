/*
 * Keeps the tree of owned components and takes it down in a fixed order. An owner's FComponents
 * and a component's FOwner are two ends of one link, which Insert and Remove change together. When
 * a component goes, it first marks itself and what it owns as destroying, then tells its listeners
 * and its owner, then frees what it owns and unlinks itself. Notification carries insertions and
 * removals down the owned tree, while FFreeNotifies covers components that do not share an owner.
 */
#include "platform/framework/Component.h"

#include <algorithm>

#include "platform/framework/ActnList.h"
#include "platform/framework/Consts.h"
#include "platform/rtl/Rtl.h"

// Letters are ASCII only. With dots allowed, "A.B" passes, while "A." and "A..B" fail because a
// dot may be neither last nor doubled.
bool IsValidIdent(StringView AIdent, bool AAllowDots) {
  auto alpha = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
  auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (AIdent.empty() || !alpha(AIdent[0])) return false;
  for (std::size_t i = 1; i < AIdent.size(); ++i) {
    char16_t c = AIdent[i];
    if (alpha(c) || digit(c)) continue;
    if (AAllowDots && c == u'.' && i + 1 < AIdent.size() && AIdent[i - 1] != u'.') continue;
    return false;
  }
  return true;
}

KX_CLASS_INFO(TComponent) {
  C.Property(u"Name", &TComponent::GetName, &TComponent::SetName).Stored(false);
  C.Property(u"Tag", &TComponent::GetTag, &TComponent::SetTag).Default(0);
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

void TComponent::BeforeDestruction() {
  inherited::BeforeDestruction();
  // Comes first because FreeNotification refuses a component marked as destroying, so no new
  // listener can join while the list below is emptied.
  Destroying();
  // Told while the whole object is alive, so that listeners can still ask what it is.
  RemoveFreeNotifications();
  if (FOwner && !FOwnerNotified) {
    // Set before the call, so that neither a nested call nor the destructor tells the owner a
    // second time.
    FOwnerNotified = true;
    FOwner->Notification(this, opRemove);
  }
}

namespace {
// Newest watch of this thread; the others are reached through FPrevious. A watch on another thread
// is not in this chain and would not be ended.
thread_local detail::component_watch* last_component_watch = nullptr;
}

detail::component_watch::component_watch(const TComponent* AComponent)
    : FComponent(AComponent), FPrevious(last_component_watch) {
  if (FPrevious) FPrevious->FNext = this;
  last_component_watch = this;
}

// Joins the two neighbours, so a watch can leave from the middle of the chain as well as from its
// end.
detail::component_watch::~component_watch() {
  if (FPrevious) FPrevious->FNext = FNext;
  if (FNext)
    FNext->FPrevious = FPrevious;
  else
    last_component_watch = FPrevious;
}

TComponent::~TComponent() {
  const auto end_watches = [this] {
    for (detail::component_watch* watch = last_component_watch; watch; watch = watch->FPrevious)
      if (watch->FComponent == this) watch->FComponent = nullptr;
  };
  // Done before anything else, so that handlers called during the steps below already find the
  // component dead.
  end_watches();
  // These two calls find nothing left to do if BeforeDestruction ran; they cover an object
  // destroyed without it.
  Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  if (FOwner) {
    if (!FOwnerNotified) FOwner->Notification(this, opRemove);
    FOwner->Remove(this);
  }
  // A watch made meanwhile (by a handler that what it owned raised as it went) reads dead too.
  end_watches();
}

TComponent* TComponent::GetComponent(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetComponentCount()) throw EListError(Consts::SListIndexError, {AIndex});
  return FComponents[AIndex];
}

int TComponent::GetComponentIndex() const {
  if (!FOwner) return -1;
  auto at = std::find(FOwner->FComponents.begin(), FOwner->FComponents.end(), this);
  return at == FOwner->FComponents.end() ? -1 : static_cast<int>(at - FOwner->FComponents.begin());
}

// The index is that of the list after the move: in A B C D, moving A to 2 first leaves B C D and
// then gives B C A D. Values out of range go to the nearest end, so -5 means 0.
void TComponent::SetComponentIndex(int AValue) {
  if (!FOwner) return;
  int current = GetComponentIndex();
  if (current < 0) return;
  int last = FOwner->GetComponentCount() - 1;
  AValue = std::clamp(AValue, 0, last);
  if (AValue == current) return;
  auto& list = FOwner->FComponents;
  list.erase(list.begin() + current);
  list.insert(list.begin() + AValue, this);
}

TComponent* TComponent::FindComponent(const String& AName) const {
  // Unnamed components must not match one another, or InsertComponent would refuse the second one.
  if (AName.empty()) return nullptr;
  for (TComponent* component : FComponents)
    if (SameText(component->FName, AName)) return component;
  return nullptr;
}

void TComponent::SetName(const String& ANewName) {
  // Compares with case, so a change from "ok" to "OK" goes on; ValidateRename ignores case and
  // does not take it for a duplicate.
  if (FName == ANewName) return;
  if (!ANewName.empty() && !IsValidIdent(ANewName)) throw EComponentError(Consts::SInvalidName, {ANewName});
  if (FOwner)
    FOwner->ValidateRename(this, FName, ANewName);
  else
    ValidateRename(nullptr, FName, ANewName);
  ChangeName(ANewName);
}

void TComponent::ValidateRename(TComponent* AComponent, const String& ACurName, const String& ANewName) {
  // Only a component owned by this one is checked. An empty new name passes, since FindComponent
  // finds nothing for it, and RemoveComponent counts on that.
  if (AComponent && !SameText(ACurName, ANewName) && AComponent->FOwner == this && FindComponent(ANewName))
    throw EComponentError(Consts::SDuplicateName, {ANewName});
}

// Hands the question to the component, whose ValidateInsert can refuse an owner by throwing before
// any link has changed.
void TComponent::ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }

bool TComponent::ExecuteAction(TBasicAction* AAction) {
  if (!AAction->HandlesTarget(this)) return false;
  AAction->ExecuteTarget(this);
  return true;
}

bool TComponent::UpdateAction(TBasicAction* AAction) {
  if (!AAction->HandlesTarget(this)) return false;
  AAction->UpdateTarget(this);
  return true;
}

IDesignerNotify* TComponent::FindRootDesigner() {
  // A designed form is owned by the application, which has no designer: the first owner on the
  // way up that holds one is the root of the design.
  for (TComponent* component = this; component != nullptr; component = component->FOwner)
    if (IDesignerNotify* designer = component->GetDesigner()) return designer;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  AComponent->ValidateContainer(this);
  // Names stay unique among siblings also when a named component changes owner; a refused
  // component stays with the owner it had.
  if (FindComponent(AComponent->FName)) throw EComponentError(Consts::SDuplicateName, {AComponent->FName});
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  // The new component is already in the list, so it receives the notice of its own insertion too.
  Notification(AComponent, opInsert);
}

// Unlinks without freeing: the component is then without an owner and the caller must see to it.
// The notice goes out while it is still linked.
void TComponent::RemoveComponent(TComponent* AComponent) {
  ValidateRename(AComponent, AComponent->FName, u"");
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  // A component that changes owner must be able to tell the new one when it goes.
  AComponent->FOwnerNotified = false;
}

void TComponent::Remove(TComponent* AComponent) {
  auto at = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (at != FComponents.end()) FComponents.erase(at);
  AComponent->FOwner = nullptr;
}

// Works from the last inserted to the first and reads the list afresh on each round, because
// freeing one component may remove others.
void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* instance = FComponents.back();
    // Only a component that others watch needs its removal told through this owner.
    if (!instance->FComponentState.Contains(csFreeNotification)) Remove(instance);
    try {
      instance->Free();
    } catch (...) {
      // Dropped before the error goes on, so that a later pass does not free the same component
      // again.
      if (!FComponents.empty() && FComponents.back() == instance) Remove(instance);
      throw;
    }
    // One already being freed (whose handler freed this owner) is let go: it goes on alone.
    if (!FComponents.empty() && FComponents.back() == instance) Remove(instance);
  }
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (std::size_t i = 0; i < FComponents.size(); ++i) FComponents[i]->Destroying();
}

// Links both ways. The first call adds AComponent here and calls back; that call adds this one
// there and calls again; the third finds the entry and only sets the flag. Components with the
// same owner are not listed, since the owner's Notification reaches both, but the flag still makes
// DestroyComponents keep them linked while they are freed.
void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (FComponentState.Contains(csDestroying) || AComponent->FComponentState.Contains(csDestroying)) return;
  if (!FOwner || AComponent->FOwner != FOwner) {
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
      FFreeNotifies.push_back(AComponent);
      AComponent->FreeNotification(this);
    }
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  auto at = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
  if (at != FFreeNotifies.end()) FFreeNotifies.erase(at);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveFreeNotifications() {
  while (!FFreeNotifies.empty()) {
    TComponent* listener = FFreeNotifies.back();
    // Taken off both lists before the listener is told, so the loop ends even if the listener
    // changes these links itself.
    FFreeNotifies.pop_back();
    listener->RemoveNotification(this);
    listener->Notification(this, opRemove);
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation AOperation) {
  if (AOperation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // A notified component may free others: walk down and stay inside the shrinking list.
  for (int i = GetComponentCount() - 1; i >= 0; --i) {
    // With five components, if the call for index 4 leaves only two, index 3 is past the end: i
    // becomes 2 and the loop goes on at 1.
    if (i >= GetComponentCount()) {
      i = GetComponentCount();
      continue;
    }
    FComponents[i]->Notification(AComponent, AOperation);
  }
}

// An override has to call this one, or the component stays marked as loading.
void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::Updating() { FComponentState.Include(csUpdating); }

void TComponent::Updated() { FComponentState.Exclude(csUpdating); }

// Reports nothing, even when components are owned; a class with children to report must override
// it.
void TComponent::GetChildren(TGetChildProc, TComponent*) {}

// ASetChildren counts for this level only: the calls below use its default of true, so the flag
// reaches the whole tree or just this component.
void TComponent::SetDesigning(bool AValue, bool ASetChildren) {
  if (AValue)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  if (ASetChildren)
    for (TComponent* component : FComponents) component->SetDesigning(AValue);
}

void TComponent::SetAncestor(bool AValue) {
  if (AValue)
    FComponentState.Include(csAncestor);
  else
    FComponentState.Exclude(csAncestor);
  for (TComponent* component : FComponents) component->SetAncestor(AValue);
}

void TComponent::SetInline(bool AValue) {
  if (AValue)
    FComponentState.Include(csInline);
  else
    FComponentState.Exclude(csInline);
}

void TComponent::SetSubComponent(bool AIsSubComponent) {
  if (AIsSubComponent)
    FComponentStyle.Include(csSubComponent);
  else
    FComponentStyle.Exclude(csSubComponent);
}

HRESULT TComponent::QueryInterface(const TGUID& AIID, void** AObj) {
  return GetInterface(AIID, AObj) ? S_OK : E_NOINTERFACE;
}
