#pragma once
// The edit repository: a component that holds named, shareable edit properties, one per
// repository item, and tells the editors that use an item when its properties change or the item
// goes.

#include <vector>

#include "editors/kxEditProperties.h"

class TkxEditRepository;
class TkxEditRepositoryItem;

class IkxEditRepositoryItemListener {
public:
  virtual void NotifyItemRemoved(TkxEditRepositoryItem* AItem) = 0;
  virtual void NotifyPropertiesChanged(TkxEditRepositoryItem* AItem) = 0;

protected:
  virtual ~IkxEditRepositoryItemListener() = default;
};

class TkxEditRepositoryItem : public TComponent {
  KX_CLASS(TkxEditRepositoryItem, TComponent)
  explicit TkxEditRepositoryItem(TComponent* AOwner);
  ~TkxEditRepositoryItem() override;
  // Makes the properties of the item kind's own class.
  void AfterConstruction() override;
  // Tells every listener, the last first and each once, that the item goes.
  void BeforeDestruction() override;
  void ReadState(TReader* AReader) override;

  TComponent* GetParentComponent() override;
  bool HasParent() override { return FRepository != nullptr; }
  // Ignored while loading; a parent that is no repository raises EInvalidCast.
  void SetParentComponent(TComponent* AParent) override;

  // Each listener is held once, without counting.
  virtual void AddListener(IkxEditRepositoryItemListener* AListener);
  virtual void RemoveListener(IkxEditRepositoryItemListener* AListener);
  virtual TkxCustomEditPropertiesClass GetEditPropertiesClass() const;
  // The repository's name and the item kind's part of the class name: R1TextItem.
  virtual String GetBaseName();
  // Whether the properties are of APropertiesClass or a descendant of it.
  bool ArePropertiesCompatible(TClass APropertiesClass) const;

  int GetListenerCount() const { return static_cast<int>(FListenerList.size()); }
  TkxCustomEditProperties* GetProperties() const { return FProperties; }
  void SetProperties(TkxCustomEditProperties* AValue) { FProperties->Assign(AValue); }
  TkxEditRepository* GetRepository() const { return FRepository; }
  void SetRepository(TkxEditRepository* AValue);

protected:
  // Every listener, the last first.
  virtual void HandlePropertiesChanged(TObject* ASender);

private:
  std::vector<IkxEditRepositoryItemListener*> FListenerList;
  TkxCustomEditProperties* FProperties = nullptr;
  TkxEditRepository* FRepository = nullptr;
};
using TkxEditRepositoryItemClass = TClassOf<TkxEditRepositoryItem>;

class TkxEditRepository : public TComponent {
  KX_CLASS(TkxEditRepository, TComponent)
  explicit TkxEditRepository(TComponent* AOwner) : TComponent(AOwner) {}
  ~TkxEditRepository() override;
  // Frees the items, the last first.
  void Clear();
  // A new item of AItemClass in this repository, owned by the repository itself or by AOwner.
  virtual TkxEditRepositoryItem* CreateItem(TkxEditRepositoryItemClass AItemClass);
  virtual TkxEditRepositoryItem* CreateItemEx(TkxEditRepositoryItemClass AItemClass, TComponent* AOwner);
  // The first item of that name ignoring case; nil when none.
  TkxEditRepositoryItem* ItemByName(const String& AName) const;
  // Streams the items the root owns under the repository.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;

  int GetCount() const { return static_cast<int>(FItems.size()); }
  TkxEditRepositoryItem* GetItem(int AIndex) const;

private:
  friend class TkxEditRepositoryItem;
  std::vector<TkxEditRepositoryItem*> FItems;
};
