#pragma once
// A bar manager's category names, in order. Items refer to categories by index, so every
// insertion, deletion, exchange or move renumbers the items of the categories it shifts, and
// deleting a category deletes its items.

#include "bars/qxBarTypes.h"
#include "platform/framework/StringList.h"

class TqxBarManager;

// What a category carries besides its name; made on first need.
class TqxBarCategoryData : public TObject {
  KX_CLASS(TqxBarCategoryData, TObject)
  TqxBarItemVisible ItemsVisible = ivAlways;
  // Read from a stream; applied when the manager has loaded.
  TqxBarItemVisible LoadedItemsVisible = ivNever;
  bool Visible = true;
};

class TqxBarManagerCategories : public TStringList {
  KX_CLASS(TqxBarManagerCategories, TStringList)
  // A manager that is not being loaded from a stream starts with the translated "Default".
  explicit TqxBarManagerCategories(TqxBarManager* AOwner);
  ~TqxBarManagerCategories() override;

  bool IndexInRange(int AIndex) const { return AIndex >= 0 && AIndex < GetCount(); }
  TqxBarCategoryData* GetData(int AIndex) const {
    return static_cast<TqxBarCategoryData*>(GetObject(AIndex));
  }
  TqxBarCategoryData* NeedData(int AIndex);

  void Clear() override;
  // Category data belongs to one list: another categories list's values are copied, and the
  // objects of a plain string list are no category data. Assign adds through it too.
  void AddStrings(TStrings* AStrings) override;
  void Delete(int AIndex) override;
  void Insert(int AIndex, const String& AValue) override;
  void Exchange(int AIndex1, int AIndex2) override;
  void Move(int ACurIndex, int ANewIndex) override;
  void CustomSort(const TStringListSortCompare& ACompare) override;

protected:
  // Besides the names: "ItemsVisibles" and "Visibles", each category's values in order.
  void DefineProperties(TFiler* AFiler) override;

private:
  void ReadItemsVisibles(TReader* AReader);
  void WriteItemsVisibles(TWriter* AWriter);
  void ReadVisibles(TReader* AReader);
  void WriteVisibles(TWriter* AWriter);
  // Every item of category AFrom is put in category ATo, without the item's own consequences.
  void SetItemsCategory(int AFrom, int ATo);
  void FreeData();
  void QuickSort(int ALeft, int ARight, const TStringListSortCompare& ACompare);

  TqxBarManager* FOwner;
  bool FMoving = false;
};
