// The in-place edit lists of grids and bars, and the program-wide list of them.

#include <algorithm>

#include "editors/kxEdit.h"

namespace {

// Null while no list exists: the first constructor makes the vector and the last destructor
// deletes it, so the functions that read it from outside a list test for null first.
std::vector<TkxInplaceEditList*>* inplace_edit_lists = nullptr;

// The editor class of a properties class, asked of a passing object of that class.
TkxCustomEditClass container_class_of(TkxCustomEditPropertiesClass APropertiesClass) {
  TkxCustomEditProperties* sample = APropertiesClass.Create(static_cast<TPersistent*>(nullptr));
  TkxCustomEditClass result;
  try {
    result = sample->GetContainerClass();
  } catch (...) {
    sample->Free();
    throw;
  }
  sample->Free();
  return result;
}

} // namespace

// Called from the destructor of the properties. Every list drops its pointer to them, while the
// edit itself stays as an unbound one that other properties with the same editor class may claim.
void kxNotifyInplaceEditListsOfPropertiesDestroy(TkxCustomEditProperties* AProperties) {
  if (!inplace_edit_lists) return;
  for (TkxInplaceEditList* list : *inplace_edit_lists) list->DisconnectProperties(AProperties);
}

int kxInplaceEditListCount() { return inplace_edit_lists ? static_cast<int>(inplace_edit_lists->size()) : 0; }

KX_CLASS_INFO(TkxInplaceEditList) {}

TkxInplaceEditList::TkxInplaceEditList(TComponent* AEditorOwner) : FEditorOwner(AEditorOwner) {
  if (!inplace_edit_lists) inplace_edit_lists = new std::vector<TkxInplaceEditList*>;
  inplace_edit_lists->push_back(this);
}

TkxInplaceEditList::~TkxInplaceEditList() {
  // The list leaves the registry before its edits are freed, so properties destroyed along the way
  // no longer reach a list that is being emptied.
  std::erase(*inplace_edit_lists, this);
  if (inplace_edit_lists->empty()) {
    delete inplace_edit_lists;
    inplace_edit_lists = nullptr;
  }
  while (!FItems.empty()) RemoveAt(0);
}

TkxCustomEdit* TkxInplaceEditList::CreateEdit(TkxCustomEditPropertiesClass APropertiesClass) {
  TkxCustomEdit* edit = kxCreateInplaceEdit(container_class_of(APropertiesClass), FEditorOwner);
  edit->SetVisible(false);
  return edit;
}

// Returns the edit bound to these properties, then an unbound edit of the right class, and only
// then a new one. The properties are copied into the edit on each call, so a reused edit shows
// their present state.
TkxCustomEdit* TkxInplaceEditList::GetEdit(TkxCustomEditProperties* AProperties) {
  TkxCustomEdit* edit = FindEdit(AProperties);
  if (!edit) {
    edit = kxCreateInplaceEdit(AProperties->GetContainerClass(), FEditorOwner);
    edit->SetVisible(false);
    FItems.push_back({edit, AProperties});
  }
  // The copy's own change events are not the owner's business.
  edit->LockChangeEvents(true);
  try {
    edit->GetProperties()->Assign(AProperties);
  } catch (...) {
    edit->LockChangeEvents(false, false);
    throw;
  }
  edit->LockChangeEvents(false, false);
  return edit;
}

TkxCustomEdit* TkxInplaceEditList::GetEdit(TkxCustomEditPropertiesClass APropertiesClass) {
  if (TkxCustomEdit* edit = FindEdit(APropertiesClass)) return edit;
  TkxCustomEdit* edit = CreateEdit(APropertiesClass);
  // A null Properties marks the edit as unbound, so a later GetEdit for properties of this editor
  // class can take it over.
  FItems.push_back({edit, nullptr});
  return edit;
}

int TkxInplaceEditList::FindItem(TkxCustomEditProperties* AProperties, bool AClassMatch) {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Properties == AProperties) return static_cast<int>(i);
  return AClassMatch ? FindItem(AProperties->GetContainerClass()) : -1;
}

// Only unbound edits of exactly this class match; an edit of a derived class does not.
int TkxInplaceEditList::FindItem(TkxCustomEditClass AEditClass) {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (!FItems[i].Properties && FItems[i].Edit->ClassType() == TClass(AEditClass)) return static_cast<int>(i);
  return -1;
}

TkxCustomEdit* TkxInplaceEditList::FindEdit(TkxCustomEditProperties* AProperties) {
  int index = FindItem(AProperties, true);
  if (index < 0) return nullptr;
  // Binds an edit found by class to the properties, so the next search finds it by pointer and no
  // other properties get it.
  FItems[index].Properties = AProperties;
  return FItems[index].Edit;
}

TkxCustomEdit* TkxInplaceEditList::FindEdit(TkxCustomEditPropertiesClass APropertiesClass) {
  int index = FindItem(container_class_of(APropertiesClass));
  return index < 0 ? nullptr : FItems[index].Edit;
}

// A negative index is ignored, so RemoveItem can pass on a failed search. The entry goes before
// the edit is freed, which keeps a dying edit out of later searches.
void TkxInplaceEditList::RemoveAt(int AIndex) {
  if (AIndex < 0) return;
  TkxCustomEdit* edit = FItems[AIndex].Edit;
  FItems.erase(FItems.begin() + AIndex);
  edit->SetParent(nullptr);
  edit->Free();
}

void TkxInplaceEditList::RemoveItem(TkxCustomEditProperties* AProperties) {
  RemoveAt(FindItem(AProperties, false));
}

void TkxInplaceEditList::RemoveItem(TkxCustomEditPropertiesClass APropertiesClass) {
  const TkxCustomEditClass editClass = container_class_of(APropertiesClass);
  // Removes each unbound edit of the class; edits bound to properties stay.
  for (int index = FindItem(editClass); index >= 0; index = FindItem(editClass)) RemoveAt(index);
}

void TkxInplaceEditList::DisconnectProperties(TkxCustomEditProperties* AProperties) {
  int index = FindItem(AProperties, false);
  if (index >= 0) FItems[index].Properties = nullptr;
}
