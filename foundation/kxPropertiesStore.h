#pragma once
// The property store: a component on a form that keeps chosen properties of chosen components
// of that form in an INI file, the registry or a stream. Each item names one component and
// property paths of it ("Caption", "Font.Size", "Columns.0.Caption"). On a form the store
// restores its items when the form is created, before the form's own create handler runs, and
// stores them when the form is destroyed, after the form's own destroy handler.

#include <exception>
#include <vector>

#include "foundation/kxClassesLists.h"
#include "foundation/kxStorage.h"

class TkxCustomPropertiesStore;

class TkxPropertiesStoreComponent : public TkxInterfacedCollectionItem,
                                    public IkxStorableParent,
                                    public IkxStorableObject {
  KX_CLASS(TkxPropertiesStoreComponent, TkxInterfacedCollectionItem)
  explicit TkxPropertiesStoreComponent(TCollection* ACollection);
  ~TkxPropertiesStoreComponent() override;
  // The component and the paths of another item.
  void Assign(TPersistent* ASource) override;

  TComponent* GetComponent() const { return FComponent; }
  void SetComponent(TComponent* AValue);
  TStrings* GetProperties() const { return FProperties; }
  void SetProperties(TStrings* AValue) { FProperties->Assign(AValue); }

  void RestoreFrom(TkxStorage* AStorage, TkxCustomReader* AReader);
  void RestoreFromIniFile(const String& AStorageName);
  void RestoreFromRegistry(const String& AStorageName);
  void RestoreFromStream(TStream* AStream);
  void StoreTo(TkxStorage* AStorage, TkxCustomWriter* AWriter);
  void StoreToIniFile(const String& AStorageName, bool AReCreate);
  void StoreToRegistry(const String& AStorageName, bool AReCreate);
  void StoreToStream(TStream* AStream, bool AReCreate);

  // IkxStorableParent
  TObject* CreateChild(const String& AObjectName, const String& AClassName) override;
  void DeleteChild(const String& AObjectName, TObject* AObject) override;
  void GetChildren(TStringList* AChildren) override;
  // IkxStorableObject
  void GetObjectName(String& AName) override;
  bool GetProperties(TStrings* AProperties) override;
  void GetPropertyValue(const String& AName, Variant& AValue) override;
  void SetPropertyValue(const String& AName, const Variant& AValue) override;

private:
  friend class TkxCustomPropertiesStore;
  TkxCustomPropertiesStore* GetStore();
  // Resolves every path to its last segment and the object that owns it.
  void BuildPropertiesEx();
  void ConfigureStorage(TkxStorage* AStorage);
  // The path's owning object and published property, when the path resolves.
  bool FindProperty(const String& APath, TObject*& AObject, PPropInfo& AProp);
  TComponent* FindComponentByName(const String& AName);
  // The section of the stored object, as the error of a value that cannot be restored names it.
  String SectionName();

  TComponent* FComponent = nullptr;
  TStringList* FProperties;
  TStringList* FPropertiesEx;
};

class TkxPropertiesStoreComponents : public TOwnedCollection {
  KX_CLASS(TkxPropertiesStoreComponents, TOwnedCollection)
  using TOwnedCollection::TOwnedCollection;
  TkxPropertiesStoreComponent* Add() {
    return static_cast<TkxPropertiesStoreComponent*>(TOwnedCollection::Add());
  }
  TkxPropertiesStoreComponent* GetItem(int AIndex) const {
    return static_cast<TkxPropertiesStoreComponent*>(TOwnedCollection::GetItem(AIndex));
  }
  TkxPropertiesStoreComponent* operator[](int AIndex) const { return GetItem(AIndex); }
  // The first item for AComponent.
  bool FindComponentItemByComponent(TComponent* AComponent, TkxPropertiesStoreComponent*& AItem) const;
};

class TkxCustomPropertiesStore : public TComponent {
  KX_CLASS(TkxCustomPropertiesStore, TComponent)
  explicit TkxCustomPropertiesStore(TComponent* AOwner);
  ~TkxCustomPropertiesStore() override;
  void BeforeDestruction() override;

  // Restores every item; a store without items still reads its storage. A value that cannot be
  // restored keeps the value it has and the others are restored; then one error names the
  // storage, the section and the property of each such value.
  virtual void RestoreFrom();
  // Stores every item, the first one with AReCreate; a store without items writes nothing.
  virtual void StoreTo(bool AReCreate = true);

  bool GetActive() const { return FActive; }
  void SetActive(bool AValue) { FActive = AValue; }
  TkxPropertiesStoreComponents* GetComponents() const { return FComponents; }
  void SetComponents(TkxPropertiesStoreComponents* AValue) { FComponents->Assign(AValue); }
  // The component's own name while none is set.
  String GetStorageName() const { return FStorageName.empty() ? GetName() : FStorageName; }
  void SetStorageName(const String& AValue) { FStorageName = AValue; }
  TStream* GetStorageStream() const { return FStorageStream; }
  void SetStorageStream(TStream* AValue) { FStorageStream = AValue; }
  TkxStorageType GetStorageType() const { return FStorageType; }
  void SetStorageType(TkxStorageType AValue) { FStorageType = AValue; }

  // Hooks the owner form's create and destroy events.
  void Loaded() override;
  // A listed component that is freed takes its items with it.
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  friend class TkxPropertiesStoreComponent;
  TComponent* FindComponentByName(const String& AName);
  // Called while the exception of a value that could not be restored is handled: names it, and
  // keeps it for the end of the restore when one runs (else raises it at once).
  void RestoreFailed(const String& ASection, const String& AProperty);
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void Hook();
  void Unhook();

  bool FActive = true;
  TkxPropertiesStoreComponents* FComponents;
  String FStorageName;
  TStream* FStorageStream = nullptr;
  TkxStorageType FStorageType = stIniFile;
  TNotifyEvent FOnCreateHandler;
  TNotifyEvent FOnDestroyHandler;
  bool FHooked = false;
  bool FRestoring = false;
  std::vector<std::exception_ptr> FRestoreErrors;
};

class TkxPropertiesStore : public TkxCustomPropertiesStore {
  KX_CLASS(TkxPropertiesStore, TkxCustomPropertiesStore)
  using TkxCustomPropertiesStore::TkxCustomPropertiesStore;
};
