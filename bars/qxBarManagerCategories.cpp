/*
 * Keeps a string list of category names in step with the bar items that refer to those names by
 * position. Delete, Insert, Exchange and Move first rewrite the category numbers held by the
 * owner's items and then change the list through the base class, so the range checks and loops
 * work on the old count. Per-category settings hang in the object slot beside the name and are
 * freed here. Streaming reads and writes those settings through the owning manager, as lists
 * matched to the names by position.
 */
#include "bars/qxBarManagerCategories.h"

#include "bars/qxBarItem.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarStrs.h"
#include "platform/framework/Filer.h"

KX_CLASS_INFO(TqxBarCategoryData) {}
KX_CLASS_INFO(TqxBarManagerCategories) {}

TqxBarManagerCategories::TqxBarManagerCategories(TqxBarManager* AOwner) : FOwner(AOwner) {
  if (!FOwner->GetComponentState().Contains(csLoading))
    Add(kxTranslatedResString(&qxSBAR_DEFAULTCATEGORYNAME));
}

TqxBarManagerCategories::~TqxBarManagerCategories() { FreeData(); }

// AIndex must be an existing entry, because nothing here checks it.
TqxBarCategoryData* TqxBarManagerCategories::NeedData(int AIndex) {
  if (GetData(AIndex) == nullptr) PutObject(AIndex, new TqxBarCategoryData);
  return GetData(AIndex);
}

void TqxBarManagerCategories::FreeData() {
  for (int i = 0; i < GetCount(); ++i) {
    delete GetData(i);
    // The emptied slot keeps a later FreeData or Delete from deleting the same data twice.
    PutObject(i, nullptr);
  }
}

void TqxBarManagerCategories::SetItemsCategory(int AFrom, int ATo) {
  // ATo has no upper check because Insert shifts the last category to GetCount(), which becomes an
  // index only once the base has inserted.
  if (!IndexInRange(AFrom) || ATo < 0) return;
  for (int i = 0; i < FOwner->GetItemCount(); ++i)
    if (FOwner->GetItem(i)->GetCategory() == AFrom) FOwner->GetItem(i)->SetCategoryDirectly(ATo);
}

void TqxBarManagerCategories::Clear() {
  FreeData();
  TStringList::Clear();
}

void TqxBarManagerCategories::AddStrings(TStrings* AStrings) {
  auto* categories = dynamic_cast<TqxBarManagerCategories*>(AStrings);
  // The count is taken before adding, so a list added to itself does not grow ahead of the loop.
  const int count = AStrings->GetCount();
  BeginUpdate();
  try {
    for (int i = 0; i < count; ++i) {
      // Add decides the position, so the copied data goes to the returned index and not to i.
      const int index = Add(AStrings->Get(i));
      if (TqxBarCategoryData* source = categories != nullptr ? categories->GetData(i) : nullptr) {
        TqxBarCategoryData* data = NeedData(index);
        data->ItemsVisible = source->ItemsVisible;
        data->LoadedItemsVisible = source->LoadedItemsVisible;
        data->Visible = source->Visible;
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqxBarManagerCategories::Delete(int AIndex) {
  // Move has already renumbered the items by then; the full path would free the moved category's
  // items and data.
  if (FMoving) {
    TStringList::Delete(AIndex);
    return;
  }
  if (!IndexInRange(AIndex)) return;
  std::vector<TqxBarItem*> items;
  FOwner->GetAllItemsByCategory(AIndex, items);
  for (auto it = items.rbegin(); it != items.rend(); ++it) (*it)->Free();
  // Runs upwards so that each target number is already vacated: deleting 1 of four gives 2 to 1,
  // then 3 to 2. Downwards, categories 3 and 2 would merge.
  for (int i = AIndex + 1; i < GetCount(); ++i) SetItemsCategory(i, i - 1);
  delete GetData(AIndex);
  PutObject(AIndex, nullptr);
  TStringList::Delete(AIndex);
  if (GetCount() == 0) Add(kxTranslatedResString(&qxSBAR_DEFAULTCATEGORYNAME));
}

void TqxBarManagerCategories::Insert(int AIndex, const String& AValue) {
  // Runs downwards for the same reason: inserting at 1 into three entries gives 2 to 3, then 1 to
  // 2. Appending shifts nothing.
  if (!FMoving && IndexInRange(AIndex))
    for (int i = GetCount() - 1; i >= AIndex; --i) SetItemsCategory(i, i + 1);
  TStringList::Insert(AIndex, AValue);
}

void TqxBarManagerCategories::Exchange(int AIndex1, int AIndex2) {
  if (!IndexInRange(AIndex1) || !IndexInRange(AIndex2)) return;
  // Both groups are collected before either changes; otherwise items just given AIndex2 would be
  // found again and sent back.
  std::vector<TqxBarItem*> first, second;
  FOwner->GetAllItemsByCategory(AIndex1, first);
  FOwner->GetAllItemsByCategory(AIndex2, second);
  for (TqxBarItem* item : first) item->SetCategoryDirectly(AIndex2);
  for (TqxBarItem* item : second) item->SetCategoryDirectly(AIndex1);
  TStringList::Exchange(AIndex1, AIndex2);
}

void TqxBarManagerCategories::Move(int ACurIndex, int ANewIndex) {
  if (!IndexInRange(ACurIndex) || !IndexInRange(ANewIndex) || ACurIndex == ANewIndex) return;
  // Negative, so it matches no category while the neighbours shift. Move(1, 3) parks 1, turns 2
  // into 1 and 3 into 2, then gives the parked items 3. SetItemsCategory rejects negative numbers,
  // hence the separate loops.
  constexpr int kParked = -1000;
  for (int i = 0; i < FOwner->GetItemCount(); ++i)
    if (FOwner->GetItem(i)->GetCategory() == ACurIndex) FOwner->GetItem(i)->SetCategoryDirectly(kParked);
  if (ACurIndex < ANewIndex)
    for (int i = ACurIndex + 1; i <= ANewIndex; ++i) SetItemsCategory(i, i - 1);
  else
    for (int i = ACurIndex - 1; i >= ANewIndex; --i) SetItemsCategory(i, i + 1);
  for (int i = 0; i < FOwner->GetItemCount(); ++i)
    if (FOwner->GetItem(i)->GetCategory() == kParked) FOwner->GetItem(i)->SetCategoryDirectly(ANewIndex);
  FMoving = true;
  try {
    TStringList::Move(ACurIndex, ANewIndex);
  } catch (...) {
    FMoving = false;
    throw;
  }
  FMoving = false;
}

void TqxBarManagerCategories::CustomSort(const TStringListSortCompare& ACompare) {
  if (GetSorted() || GetCount() < 2) return;
  BeginUpdate();
  try {
    QuickSort(0, GetCount() - 1, ACompare);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Swaps only through Exchange, so that the items follow their categories.
void TqxBarManagerCategories::QuickSort(int ALeft, int ARight, const TStringListSortCompare& ACompare) {
  while (ALeft < ARight) {
    int i = ALeft;
    int j = ARight;
    // The pivot is an index, since ACompare takes positions rather than values.
    int pivot = (ALeft + ARight) / 2;
    do {
      while (ACompare(this, i, pivot) < 0) ++i;
      while (ACompare(this, j, pivot) > 0) --j;
      if (i <= j) {
        if (i != j) Exchange(i, j);
        // The index follows its entry through a swap: with the pivot at 2, exchanging 0 and 2
        // makes it 0.
        if (pivot == i)
          pivot = j;
        else if (pivot == j)
          pivot = i;
        ++i;
        --j;
      }
    } while (i <= j);
    // The left part recurses and the outer loop continues with the right.
    if (ALeft < j) QuickSort(ALeft, j, ACompare);
    ALeft = i;
  }
}

void TqxBarManagerCategories::DefineProperties(TFiler* AFiler) {
  TStringList::DefineProperties(AFiler);
  auto* ancestor = dynamic_cast<TqxBarManagerCategories*>(AFiler->GetAncestor());
  // Against an ancestor list of the same length only differences are worth storing.
  auto differs = [&](auto AValueOf) {
    // Without an ancestor of equal length there is no position-by-position comparison, so the
    // values are stored.
    if (ancestor == nullptr || ancestor->GetCount() != GetCount()) return true;
    for (int i = 0; i < GetCount(); ++i)
      if (AValueOf(this, i) != AValueOf(ancestor, i)) return true;
    return false;
  };
  AFiler->DefineProperty(u"ItemsVisibles", TReaderProc(this, &TqxBarManagerCategories::ReadItemsVisibles),
                         TWriterProc(this, &TqxBarManagerCategories::WriteItemsVisibles),
                         differs([](TqxBarManagerCategories* AList, int AIndex) {
                           return AList->FOwner->GetCategoryItemsVisible(AIndex);
                         }));
  AFiler->DefineProperty(u"Visibles", TReaderProc(this, &TqxBarManagerCategories::ReadVisibles),
                         TWriterProc(this, &TqxBarManagerCategories::WriteVisibles),
                         differs([](TqxBarManagerCategories* AList, int AIndex) {
                           return AList->FOwner->GetCategoryVisible(AIndex);
                         }));
}

void TqxBarManagerCategories::ReadItemsVisibles(TReader* AReader) {
  AReader->ReadListBegin();
  for (int i = 0; !AReader->EndOfList(); ++i) {
    // Read before the checks, so that a rejected value is still consumed and the next one keeps
    // its position.
    int value = AReader->ReadInteger();
    if (IndexInRange(i) && value >= ivNever && value <= ivAlways)
      FOwner->SetCategoryItemsVisible(i, static_cast<TqxBarItemVisible>(value));
  }
  AReader->ReadListEnd();
}

void TqxBarManagerCategories::WriteItemsVisibles(TWriter* AWriter) {
  AWriter->WriteListBegin();
  for (int i = 0; i < GetCount(); ++i) AWriter->WriteInteger(FOwner->GetCategoryItemsVisible(i));
  AWriter->WriteListEnd();
}

void TqxBarManagerCategories::ReadVisibles(TReader* AReader) {
  AReader->ReadListBegin();
  for (int i = 0; !AReader->EndOfList(); ++i) {
    bool value = AReader->ReadBoolean();
    // Values beyond the last name are dropped, so the names have to be in the list before this
    // runs.
    if (IndexInRange(i)) FOwner->SetCategoryVisible(i, value);
  }
  AReader->ReadListEnd();
}

void TqxBarManagerCategories::WriteVisibles(TWriter* AWriter) {
  AWriter->WriteListBegin();
  // No count or index is written; the reader relies on the order and the end-of-list mark.
  for (int i = 0; i < GetCount(); ++i) AWriter->WriteBoolean(FOwner->GetCategoryVisible(i));
  AWriter->WriteListEnd();
}
