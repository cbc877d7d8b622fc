#pragma once
// The storage engine: saves the state of an object tree through a writer and restores it through
// a reader. An object is walked by its published properties, or decides itself what is stored
// by implementing IkxStorableObject and IkxStorableParent. The INI, registry and stream readers
// and writers are in kxStorageIni.h, kxStorageRegistry.h and kxStorageStream.h.
//
// Every reader and writer call names the object by its full name (the path of object names
// joined by "/") and its class name.

#include "platform/framework/Streams.h"
#include "platform/framework/StringList.h"

KX_ENUM(TkxStorageMode, smChildrenCreating, smChildrenDeleting, smSavePublishedClassProperties);
using TkxStorageModes = TSet<TkxStorageMode>;
KX_ENUM(TkxStorageType, stIniFile, stRegistry, stStream);

class IkxStorableObject {
  KX_INTERFACE(IkxStorableObject, "{23C7C37C-62F6-4934-B38A-08010A49F11F}")
  virtual void GetObjectName(String& AName) = 0;
  // True: AProperties is the list of stored properties as it is.
  virtual bool GetProperties(TStrings* AProperties) = 0;
  virtual void GetPropertyValue(const String& AName, Variant& AValue) = 0;
  virtual void SetPropertyValue(const String& AName, const Variant& AValue) = 0;

protected:
  virtual ~IkxStorableObject() = default;
};

class IkxStorableParent {
  KX_INTERFACE(IkxStorableParent, "{761B8336-08AF-4128-8A00-965153A5B3BB}")
  virtual TObject* CreateChild(const String& AObjectName, const String& AClassName) = 0;
  virtual void DeleteChild(const String& AObjectName, TObject* AObject) = 0;
  // The children's names with the child objects as their objects.
  virtual void GetChildren(TStringList* AChildren) = 0;

protected:
  virtual ~IkxStorableParent() = default;
};

class TkxCustomReader : public TObject {
  KX_CLASS(TkxCustomReader, TObject)
  using TCreateArgs = std::tuple<String, TStream*>;
  explicit TkxCustomReader(const String& AStorageName, TStream* AStorageStream = nullptr);

  virtual bool CanReadStorage() { return true; }
  virtual void BeginReading() {}
  virtual void EndReading() {}
  // The stored property names of the object (an empty name is skipped by the engine).
  virtual void ReadProperties(const String& AObjectFullName, const String& AClassName, TStrings* AProperties);
  // Null when nothing is stored.
  virtual Variant ReadProperty(const String& AObjectFullName, const String& AClassName, const String& AName);
  virtual void ReadChildren(const String& AObjectFullName, const String& AClassName,
                            TStrings* AChildrenClassNames, TStrings* AChildrenNames);

  void SetStream(TStream* AStream);
  TStream* GetStorageStream() const { return FStorageStream; }
  const String& GetStorageName() const { return FStorageName; }
  int GetStorageVersion() const { return FStorageVersion; }

protected:
  virtual void StreamChanged(TStream* AStream) { FStorageStream = AStream; }

  int FStorageVersion = 0;
  String FStorageName;
  TStream* FStorageStream = nullptr;
};
using TkxCustomReaderClass = TClassOf<TkxCustomReader>;

class TkxCustomWriter : public TObject {
  KX_CLASS(TkxCustomWriter, TObject)
  using TCreateArgs = std::tuple<String, bool, TStream*>;
  // AReCreate: the storage is rewritten from scratch.
  TkxCustomWriter(const String& AStorageName, bool AReCreate, TStream* AStorageStream = nullptr);

  virtual bool CanWriteStorage() { return true; }
  virtual void BeginWriting() {}
  virtual void EndWriting() {}
  virtual void BeginWriteObject(const String& AObjectFullName, const String& AClassName);
  virtual void EndWriteObject(const String& AObjectFullName, const String& AClassName);
  virtual void WriteProperty(const String& AObjectFullName, const String& AClassName, const String& AName,
                             const Variant& AValue);

  void SetStream(TStream* AStream);
  TStream* GetStorageStream() const { return FStorageStream; }
  const String& GetStorageName() const { return FStorageName; }
  bool GetReCreate() const { return FReCreate; }
  void SetReCreate(bool AValue) { FReCreate = AValue; }

protected:
  virtual void StreamChanged(TStream* AStream) { FStorageStream = AStream; }

  bool FReCreate;
  String FStorageName;
  TStream* FStorageStream = nullptr;
};
using TkxCustomWriterClass = TClassOf<TkxCustomWriter>;

using TkxGetStorageModesEvent = TDelegate<TkxStorageModes()>;
using TkxGetComponentByNameEvent = TDelegate<TComponent*(const String& AName)>;
using TkxTestClassPropertyEvent = TDelegate<bool(const String& AName, TObject* AObject)>;
using TkxGetUseInterfaceOnlyEvent = TDelegate<bool()>;

class TkxStorage : public TObject {
  KX_CLASS(TkxStorage, TObject)
  explicit TkxStorage(const String& AStorageName, TStream* AStorageStream = nullptr);
  explicit TkxStorage(TStream* AStream);

  // AObjectName empty: the name comes from the object (see GetObjectName).
  virtual void RestoreObject(TkxCustomReader* AReader, const String& AObjectName);
  virtual void StoreObject(TkxCustomWriter* AWriter, const String& AObjectName);
  virtual void RestoreFrom(TObject* AObject, TkxCustomReaderClass AReaderClass);
  virtual void RestoreWithExistingReader(TObject* AObject, TkxCustomReader* AReader);
  virtual void StoreTo(TObject* AObject, TkxCustomWriterClass AWriterClass);
  virtual void StoreWithExistingWriter(TObject* AObject, TkxCustomWriter* AWriter);

  void RestoreFromIni(TObject* AObject);
  void RestoreFromRegistry(TObject* AObject);
  void RestoreFromStream(TObject* AObject);
  void StoreToIni(TObject* AObject);
  void StoreToRegistry(TObject* AObject);
  void StoreToStream(TObject* AObject);

  const String& GetNamePrefix() const { return FNamePrefix; }
  void SetNamePrefix(const String& AValue) { FNamePrefix = AValue; }
  TkxStorageModes GetModes() const { return FModes; }
  void SetModes(TkxStorageModes AValue) { FModes = AValue; }
  bool GetReCreate() const { return FReCreate; }
  void SetReCreate(bool AValue) { FReCreate = AValue; }
  const String& GetStorageName() const { return FStorageName; }
  void SetStorageName(const String& AValue) { FStorageName = AValue; }
  TStream* GetStorageStream() const { return FStream; }
  void SetStorageStream(TStream* AValue) { FStream = AValue; }
  TObject* GetStoredObject() const { return FStoredObject; }
  bool GetSaveComponentPropertiesByName() const { return FSaveComponentPropertiesByName; }
  void SetSaveComponentPropertiesByName(bool AValue) { FSaveComponentPropertiesByName = AValue; }
  bool GetUseInterfaceOnly() const { return FUseInterfaceOnly; }
  void SetUseInterfaceOnly(bool AValue) { FUseInterfaceOnly = AValue; }
  // When assigned, it replaces Modes.
  void SetOnGetStorageModes(const TkxGetStorageModesEvent& AValue) { FOnGetStorageModes = AValue; }
  void SetOnGetComponentByName(const TkxGetComponentByNameEvent& AValue) { FOnGetComponentByName = AValue; }
  // When unassigned, every object property passes.
  void SetOnTestClassProperty(const TkxTestClassPropertyEvent& AValue) { FOnTestClassProperty = AValue; }
  // When assigned, it replaces UseInterfaceOnly.
  void SetOnGetUseInterfaceOnly(const TkxGetUseInterfaceOnlyEvent& AValue) {
    FOnGetUseInterfaceOnly = AValue;
  }

protected:
  String GetObjectName(TObject* AObject, const String& AGivenName);
  TkxStorageModes EffectiveModes() const;
  bool EffectiveUseInterfaceOnly() const;
  void GetProperties(TStrings* AProperties);
  Variant GetPropertyValue(const String& AName);
  void SetPropertyValue(const String& AName, const Variant& AValue);
  // The stored object's children as names with objects.
  void GetChildren(TStringList* AChildren);
  // A storage for one child: the walk's settings, the child under this object's path.
  TkxStorage* CreateChildStorage(const String& AFullName, TObject* AChild);

private:
  String FNamePrefix;
  TkxStorageModes FModes;
  String FObjectNamePrefix;
  bool FReCreate = true;
  String FStorageName;
  TStream* FStream = nullptr;
  TObject* FStoredObject = nullptr;
  bool FSaveComponentPropertiesByName = false;
  bool FUseInterfaceOnly = false;
  TkxGetStorageModesEvent FOnGetStorageModes;
  TkxGetComponentByNameEvent FOnGetComponentByName;
  TkxTestClassPropertyEvent FOnTestClassProperty;
  TkxGetUseInterfaceOnlyEvent FOnGetUseInterfaceOnly;
};

namespace kx::detail {
// A published property's value as the engine stores it; Unassigned when its kind is stored
// through the interface instead (AViaInterface then says so).
Variant storage_get_property(TObject* AObject, PPropInfo AProp, bool ASaveComponentPropertiesByName,
                             bool& AViaInterface);
// Sets a published property from a stored value by its kind; false when its kind goes through the
// interface (class properties are left to the caller).
bool storage_set_property(TObject* AObject, PPropInfo AProp, const Variant& AValue);
} // namespace kx::detail
