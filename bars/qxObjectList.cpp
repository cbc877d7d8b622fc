/*
 * Bulk operations go through Add, whose linear search for the object keeps a list unique; CopyFrom
 * and CopyTo are the two directions of CopyFromList.
 */
#include "bars/qxObjectList.h"

KX_CLASS_INFO(TqxObjectList) {}

int TqxObjectList::Add(TObject* AObject) {
  if (AObject == nullptr) return -1;
  int index = IndexOf(AObject);
  return index >= 0 ? index : TObjectList::Add(AObject);
}

void TqxObjectList::AddList(const TqxObjectList* AObjects) {
  for (int i = 0; i < AObjects->GetCount(); ++i) Add(AObjects->GetItem(i));
}

void TqxObjectList::CopyFrom(const TList* ASource) { CopyFromList(ASource, this); }

void TqxObjectList::CopyTo(TList* ADestination) const { CopyFromList(this, ADestination); }

void TqxObjectList::XorList(const TqxObjectList* ASourceA, const TqxObjectList* ASourceB) {
  // The result starts empty, so neither source may be this list. A = {1, 2} and B = {2, 3} give
  // {1, 3}.
  Clear();
  for (int i = 0; i < ASourceA->GetCount(); ++i)
    if (ASourceB->IndexOf(ASourceA->GetItem(i)) < 0) Add(ASourceA->GetItem(i));
  for (int i = 0; i < ASourceB->GetCount(); ++i)
    if (ASourceA->IndexOf(ASourceB->GetItem(i)) < 0) Add(ASourceB->GetItem(i));
}

void TqxObjectList::CopyFromList(const TList* ASource, TList* ADestination) {
  // Clearing a list that is its own source would lose the objects before they are copied.
  if (ASource == ADestination) return;
  ADestination->Clear();
  ADestination->SetCapacity(ASource->GetCapacity());
  // Add(TObject*) does not override the Add that takes a void*, so a call through TList would let
  // duplicates in.
  auto* unique = dynamic_cast<TqxObjectList*>(ADestination);
  for (void* object : ASource->List())
    if (unique != nullptr)
      unique->Add(static_cast<TObject*>(object));
    else
      ADestination->Add(object);
}
