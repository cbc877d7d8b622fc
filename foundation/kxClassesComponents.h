#pragma once
// Components kept in lists: a collection whose items are components that stream with their form
// (bars and screen tips keep their items in it), and a list that watches components it does not
// own.

#include "platform/framework/Filer.h"
#include "platform/framework/Lists.h"

KX_ENUM(TkxComponentCollectionNotification, ccnAdded, ccnChanged, ccnExtracting, ccnExtracted, ccnDeleting);

class TkxComponentCollection;

class TkxComponentCollectionItem : public TComponent {
  KX_CLASS(TkxComponentCollectionItem, TComponent)
  using TComponent::TComponent;
  ~TkxComponentCollectionItem() override;

  TkxComponentCollection* GetCollection() const { return FCollection; }
  // Leaves the current collection and joins AValue; an item not of AValue's item class is refused.
  virtual void SetCollection(TkxComponentCollection* AValue);
  // -1 without a collection.
  int GetIndex() const;
  virtual void SetIndex(int AValue);
  int GetID() const { return FID; }
  virtual String GetDisplayName();
  // Reports ccnChanged for this item, or for the whole collection, unless it is being destroyed.
  void NotifyChanged(bool AAllItems = false);

  TComponent* GetParentComponent() override;
  bool HasParent() override { return true; }
  void SetParentComponent(TComponent* AParent) override;

protected:
  // The collection of the parent component in which items of this class live.
  virtual TkxComponentCollection* GetCollectionFromParent(TComponent* AParent) = 0;

private:
  friend class TkxComponentCollection;
  TkxComponentCollection* FCollection = nullptr;
  int FID = 0;
};
using TkxComponentCollectionItemClass = TClassOf<TkxComponentCollectionItem>;

using TkxComponentCollectionChangeEvent =
    TMethodEvent<TObject*, TkxComponentCollectionItem*, TkxComponentCollectionNotification>;

class TkxComponentCollection : public TPersistent {
  KX_CLASS(TkxComponentCollection, TPersistent)
  using TCreateArgs = std::tuple<TComponent*, TkxComponentCollectionItemClass>;
  TkxComponentCollection(TComponent* AParentComponent, TkxComponentCollectionItemClass AItemClass);
  ~TkxComponentCollection() override;

  // A new item owned by the parent component's owner, so that it streams with the form; null when
  // OnChange freed it as it joined.
  TkxComponentCollectionItem* Add();
  TkxComponentCollectionItem* Insert(int AIndex);
  void Delete(int AIndex);
  void Remove(TkxComponentCollectionItem* AItem);
  // Frees the items from the last to the first.
  void Clear();
  int IndexOf(TkxComponentCollectionItem* AItem) const;
  TkxComponentCollectionItem* FindItemByID(int AID) const;
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TkxComponentCollectionItem* GetItem(int AIndex) const;
  TkxComponentCollectionItem* operator[](int AIndex) const { return GetItem(AIndex); }
  TkxComponentCollectionItemClass GetItemClass() const { return FItemClass; }
  TComponent* GetParentComponent() const { return FParentComponent; }
  void Assign(TPersistent* ASource) override;
  void BeginUpdate() { ++FUpdateCount; }
  // A forced end reports ccnChanged for the whole collection once no update is pending.
  void EndUpdate(bool AForceUpdate = true);
  // Reads items stored in a form under a property of the owner: the items at the same positions
  // are reused, the others added.
  void ReadItems(TReader* AReader);
  const TkxComponentCollectionChangeEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TkxComponentCollectionChangeEvent& AValue) { FOnChange = AValue; }
  TPersistent* GetOwner() override { return FParentComponent; }

protected:
  // The control on whose form the items are named (none in the base).
  virtual TComponent* GetParentControl() { return nullptr; }
  virtual String GetItemNamePrefix() { return {}; }
  virtual String GetItemNameSuffix() { return {}; }
  virtual void Notify(TkxComponentCollectionItem*, TkxComponentCollectionNotification) {}
  virtual void SetItemName(TkxComponentCollectionItem* AItem);
  // Fires OnChange; reached only while no update is pending.
  virtual void Update(TkxComponentCollectionItem* AItem, TkxComponentCollectionNotification AAction);

private:
  friend class TkxComponentCollectionItem;
  void Changed(TkxComponentCollectionItem* AItem, TkxComponentCollectionNotification AAction);
  void InsertItem(TkxComponentCollectionItem* AItem);
  void RemoveItem(TkxComponentCollectionItem* AItem);
  void MoveItem(TkxComponentCollectionItem* AItem, int AIndex);

  TkxComponentCollectionItemClass FItemClass;
  std::vector<TkxComponentCollectionItem*> FItems;
  int FNextID = 0;
  TComponent* FParentComponent;
  int FUpdateCount = 0;
  TkxComponentCollectionChangeEvent FOnChange;
};
using TkxComponentCollectionClass = TClassOf<TkxComponentCollection>;

using TkxComponentListChangeEvent = TMethodEvent<TObject*, TComponent*, TkxComponentCollectionNotification>;
using TkxComponentListNotifyEvent = TMethodEvent<TObject*, TComponent*, TListNotification>;

// Holds components without owning them; a component freed elsewhere leaves the list.
class TkxComponentList : public TComponentList {
  KX_CLASS(TkxComponentList, TComponentList)
  TkxComponentList() : TComponentList(false) {}
  ~TkxComponentList() override;
  void Clear() override;
  void BeginUpdate() { ++FUpdateCount; }
  // Reports ccnChanged for the whole list when the last update ends.
  void EndUpdate();
  // Ends an update without reporting.
  void CancelUpdate();
  const TkxComponentListNotifyEvent& GetOnNotify() const { return FOnNotify; }
  void SetOnNotify(const TkxComponentListNotifyEvent& AValue) { FOnNotify = AValue; }
  const TkxComponentListChangeEvent& GetOnComponentListChanged() const { return FOnComponentListChanged; }
  void SetOnComponentListChanged(const TkxComponentListChangeEvent& AValue) {
    FOnComponentListChanged = AValue;
  }

protected:
  void Notify(void* APtr, TListNotification AAction) override;
  virtual void ItemNotification(TComponent* AItem, TListNotification AAction);
  // Items of other classes are taken out again as soon as they are added.
  virtual TClass AcceptedItemClass() { return TComponent::StaticClass(); }
  // Fires OnComponentListChanged unless an update is pending.
  void DoComponentListChanged(TComponent* AComponent, TkxComponentCollectionNotification AAction);

private:
  int FUpdateCount = 0;
  void* FRejected = nullptr;
  TkxComponentListChangeEvent FOnComponentListChanged;
  TkxComponentListNotifyEvent FOnNotify;
};
