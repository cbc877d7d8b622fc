/*
 * Implements the interface query, owner-aware assignment, free-notification relay and linked list
 * declared in the header. The list holds only its tail, and everything else is reached through the
 * links inside the nodes. Each operation that can change the last node must therefore keep FLast
 * right, and a node may sit in one list at a time.
 */
#include "foundation/qxCoreClasses.h"

KX_CLASS_INFO(TkxIUnknownObject) {}

HRESULT TkxIUnknownObject::QueryInterface(const TGUID& AIID, void** AObj) {
  // The result is not reference counted, so the pointer handed out is valid only as long as the
  // object itself.
  return GetInterface(AIID, AObj) ? S_OK : E_NOINTERFACE;
}

KX_CLASS_INFO(TkxInterfacedPersistent) {}

KX_CLASS_INFO(TkxOwnedPersistent) {}

void TkxOwnedPersistent::Assign(TPersistent* ASource) {
  // The test uses the run-time class of this object, so a source of a mere base class goes to the
  // inherited Assign, as does null.
  if (ASource && ASource->InheritsFrom(ClassType()))
    CopyFrom(ASource);
  else
    inherited::Assign(ASource);
}

KX_CLASS_INFO(TkxFreeNotificator) {}

void TkxFreeNotificator::AddSender(TComponent* ASender) {
  if (ASender) ASender->FreeNotification(this);
}

void TkxFreeNotificator::RemoveSender(TComponent* ASender) {
  if (ASender) ASender->RemoveFreeNotification(this);
}

void TkxFreeNotificator::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  // Insertions are ignored; only a removal is passed on to the handler.
  if (AOperation == opRemove) InvokeEvent(FOnFreeNotification, AComponent);
}

KX_CLASS_INFO(TkxDoublyLinkedObject) {}

KX_CLASS_INFO(TkxDoublyLinkedObjectList) {}

TkxDoublyLinkedObjectList::~TkxDoublyLinkedObjectList() { Clear(); }

TkxDoublyLinkedObjectClass TkxDoublyLinkedObjectList::LinkedObjectClass() {
  return TkxDoublyLinkedObject::StaticClass();
}

// Nodes are created through the class reference, so a descendant list changes its node type by
// overriding LinkedObjectClass alone.
TkxDoublyLinkedObject* TkxDoublyLinkedObjectList::NewLinkedObject() { return LinkedObjectClass().Create(); }

TkxDoublyLinkedObject* TkxDoublyLinkedObjectList::Add() {
  TkxDoublyLinkedObject* node = NewLinkedObject();
  node->SetPrev(FLast);
  if (FLast) FLast->SetNext(node);
  FLast = node;
  return node;
}

// The node must belong to this list: one without a next node is taken for the tail, and FLast
// moves to its predecessor. In A, B, C, deleting C makes B the tail, while deleting B joins A and
// C and leaves FLast alone.
void TkxDoublyLinkedObjectList::Delete(TkxDoublyLinkedObject* ALinkedObject) {
  if (ALinkedObject->GetNext())
    ALinkedObject->GetNext()->SetPrev(ALinkedObject->GetPrev());
  else
    FLast = ALinkedObject->GetPrev();
  if (ALinkedObject->GetPrev()) ALinkedObject->GetPrev()->SetNext(ALinkedObject->GetNext());
}

void TkxDoublyLinkedObjectList::Remove(TkxDoublyLinkedObject*& ALinkedObject) {
  Delete(ALinkedObject);
  FreeAndNil(ALinkedObject);
}

// The source must not be linked elsewhere, since its old neighbours are not updated. FLast needs
// no change, because the source always has the destination after it.
void TkxDoublyLinkedObjectList::InsertBefore(TkxDoublyLinkedObject* ADestination,
                                             TkxDoublyLinkedObject* ASource) {
  TkxDoublyLinkedObject* prev = ADestination->GetPrev();
  ASource->SetPrev(prev);
  if (prev) prev->SetNext(ASource);
  ADestination->SetPrev(ASource);
  ASource->SetNext(ADestination);
}

// Like InsertBefore, this expects an unlinked source, but here the source becomes the tail when
// the destination was last.
void TkxDoublyLinkedObjectList::InsertAfter(TkxDoublyLinkedObject* ADestination,
                                            TkxDoublyLinkedObject* ASource) {
  TkxDoublyLinkedObject* next = ADestination->GetNext();
  ASource->SetNext(next);
  if (next)
    next->SetPrev(ASource);
  else
    FLast = ASource;
  ADestination->SetNext(ASource);
  ASource->SetPrev(ADestination);
}

void TkxDoublyLinkedObjectList::Clear() {
  while (FLast) {
    TkxDoublyLinkedObject* node = FLast;
    // The tail moves back before the node is freed, because the link to the previous node is lost
    // with it.
    FLast = node->GetPrev();
    node->Free();
  }
}

// Costs one step per node and gives null for an empty list.
TkxDoublyLinkedObject* TkxDoublyLinkedObjectList::GetFirst() const {
  TkxDoublyLinkedObject* node = FLast;
  while (node && node->GetPrev()) node = node->GetPrev();
  return node;
}

int TkxDoublyLinkedObjectList::GetCount() const {
  int count = 0;
  for (TkxDoublyLinkedObject* node = FLast; node; node = node->GetPrev()) ++count;
  return count;
}
