#pragma once
// Collections: items of one class, owned by their collection, with stable IDs and change
// notifications batched by BeginUpdate/EndUpdate.

#include <vector>

#include "platform/framework/Persistent.h"

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  KX_CLASS(TCollectionItem, TPersistent)
  using TCreateArgs = std::tuple<TCollection*>;
  explicit TCollectionItem(TCollection* ACollection);
  ~TCollectionItem() override;

  TCollection* GetCollection() const { return FCollection; }
  virtual void SetCollection(TCollection* AValue);
  int GetID() const { return FID; }
  int GetIndex() const;
  virtual void SetIndex(int AValue);
  virtual String GetDisplayName();
  virtual void SetDisplayName(const String& AValue);
  TPersistent* GetOwner() override;
  String GetNamePath() override;
  // Refuses an item of a class its collection does not hold; otherwise announces it to its
  // collection, whose listeners may look at the whole item only now.
  void AfterConstruction() override;

protected:
  // Reports a change of this item (or, with AAllItems, of the whole collection).
  void Changed(bool AAllItems);

private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
  // Set once the object is of its final class: until then its collection holds it unannounced.
  bool FConstructed = false;
};
using TCollectionItemClass = TClassOf<TCollectionItem>;

class TCollection : public TPersistent {
  KX_CLASS(TCollection, TPersistent)
  using TCreateArgs = std::tuple<TCollectionItemClass>;
  explicit TCollection(TCollectionItemClass AItemClass);
  ~TCollection() override;

  TCollectionItem* Add();
  TCollectionItem* Insert(int AIndex);
  void Delete(int AIndex);
  void Clear();
  void ClearAndResetID();
  void Exchange(int AIndex1, int AIndex2);
  TCollectionItem* FindItemID(int AID) const;
  void Assign(TPersistent* ASource) override;
  virtual void BeginUpdate();
  virtual void EndUpdate();

  int GetCount() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* GetItem(int AIndex) const;
  // Assigns AValue to the item at AIndex.
  void SetItem(int AIndex, TCollectionItem* AValue);
  TCollectionItem* operator[](int AIndex) const { return GetItem(AIndex); }
  TCollectionItemClass GetItemClass() const { return FItemClass; }
  int GetNextID() const { return FNextID; }
  int GetUpdateCount() const { return FUpdateCount; }
  String GetNamePath() override;
  // The name of the owner's published property that holds this collection.
  String GetPropName();

protected:
  void Changed();
  // Called with the item that changed, or null when the whole collection did.
  virtual void Update(TCollectionItem*) {}
  virtual void Notify(TCollectionItem*, TCollectionNotification) {}
  virtual void SetItemName(TCollectionItem*) {}

private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* AItem);
  void RemoveItem(TCollectionItem* AItem);
  [[noreturn]] static void index_error(int AIndex);

  TCollectionItemClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
  String FPropName;
};
using TCollectionClass = TClassOf<TCollection>;

// A collection that answers its owner for naming and streaming.
class TOwnedCollection : public TCollection {
  KX_CLASS(TOwnedCollection, TCollection)
  using TCreateArgs = std::tuple<TPersistent*, TCollectionItemClass>;
  TOwnedCollection(TPersistent* AOwner, TCollectionItemClass AItemClass)
      : TCollection(AItemClass), FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }

private:
  TPersistent* FOwner;
};
