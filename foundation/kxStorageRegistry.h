#pragma once
// The registry pair of the storage engine, under the current user's root key. The storage key
// is the storage name (from the root); an object's key is the storage key followed by its full
// name with "/" as "\", so children are subkeys of their parent. Every object key has a subkey
// "[ClassName]" with the string value ClassName. Strings are string values in double quotes,
// integers 32-bit values, floats and dates 8-byte binary values.

#include "foundation/kxStorage.h"
#include "platform/framework/Registry.h"

class TkxRegistryReader : public TkxCustomReader {
  KX_CLASS(TkxRegistryReader, TkxCustomReader)
  explicit TkxRegistryReader(const String& AStorageName, TStream* AStorageStream = nullptr);
  ~TkxRegistryReader() override;

  // A key that cannot be opened yields nothing.
  void ReadProperties(const String& AObjectFullName, const String& AClassName,
                      TStrings* AProperties) override;
  Variant ReadProperty(const String& AObjectFullName, const String& AClassName, const String& AName) override;
  void ReadChildren(const String& AObjectFullName, const String& AClassName, TStrings* AChildrenClassNames,
                    TStrings* AChildrenNames) override;

private:
  bool OpenObjectKey(const String& AObjectFullName);
  TRegistry* FRegistry;
};

class TkxRegistryWriter : public TkxCustomWriter {
  KX_CLASS(TkxRegistryWriter, TkxCustomWriter)
  // With AReCreate the storage key is deleted first.
  TkxRegistryWriter(const String& AStorageName, bool AReCreate, TStream* AStorageStream = nullptr);
  ~TkxRegistryWriter() override;

  void BeginWriteObject(const String& AObjectFullName, const String& AClassName) override;
  void EndWriteObject(const String& AObjectFullName, const String& AClassName) override;
  void WriteProperty(const String& AObjectFullName, const String& AClassName, const String& AName,
                     const Variant& AValue) override;

private:
  void OpenRootKey();
  TRegistry* FRegistry;
  bool FRootKeyCreated = false;
  bool FRootKeyOpened = false;
};
