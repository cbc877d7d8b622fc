#pragma once
// TRegistry: keys and values of the current user's registry (see platform/win/registry.h).
// Reads and writes that fail raise ERegistryException; so does a registry file that is corrupt.
// TRegistryIniFile: the INI-file abstraction over registry keys.

#include <cstdint>

#include "platform/framework/IniFiles.h"
#include "platform/framework/StringList.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/registry.h"

KX_DECLARE_EXCEPTION(ERegistryException, Exception);

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegKeyInfo {
  int NumSubKeys = 0;
  int MaxSubKeyLen = 0;
  int NumValues = 0;
  int MaxValueLen = 0;
  int MaxDataLen = 0;
};

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  int DataSize = 0;
};

class TRegistry : public TObject {
  KX_CLASS(TRegistry, TObject)
  explicit TRegistry(REGSAM AAccess = KEY_ALL_ACCESS) : FAccess(AAccess) {}
  ~TRegistry() override;

  // A key name starting with "\" is taken from the root key, any other from the current key.
  bool OpenKey(const String& AKey, bool ACanCreate);
  bool OpenKeyReadOnly(const String& AKey);
  void CloseKey();
  bool CreateKey(const String& AKey);
  // Deletes the key with all its subkeys.
  bool DeleteKey(const String& AKey);
  bool KeyExists(const String& AKey);
  bool HasSubKeys();
  bool GetKeyInfo(TRegKeyInfo& AValue);
  void GetKeyNames(TStrings* AStrings);
  void GetValueNames(TStrings* AStrings);
  bool ValueExists(const String& AName);
  bool DeleteValue(const String& AName);
  bool GetDataInfo(const String& AValueName, TRegDataInfo& AValue);
  int GetDataSize(const String& AValueName);
  TRegDataType GetDataType(const String& AValueName);

  // A missing string value reads as ""; other missing values raise.
  String ReadString(const String& AName);
  void WriteString(const String& AName, const String& AValue);
  void WriteExpandString(const String& AName, const String& AValue);
  int ReadInteger(const String& AName);
  void WriteInteger(const String& AName, int AValue);
  bool ReadBool(const String& AName);
  void WriteBool(const String& AName, bool AValue);
  // Floats, currency and dates are 8-byte binary values.
  double ReadFloat(const String& AName);
  void WriteFloat(const String& AName, double AValue);
  Currency ReadCurrency(const String& AName);
  void WriteCurrency(const String& AName, Currency AValue);
  double ReadDateTime(const String& AName) { return ReadFloat(AName); }
  void WriteDateTime(const String& AName, double AValue) { WriteFloat(AName, AValue); }
  int ReadBinaryData(const String& AName, void* ABuffer, int ABufSize);
  void WriteBinaryData(const String& AName, const void* ABuffer, int ABufSize);

  HKEY GetCurrentKey() const { return FCurrentKey; }
  const String& GetCurrentPath() const { return FCurrentPath; }
  HKEY GetRootKey() const { return FRootKey; }
  void SetRootKey(HKEY AValue);
  REGSAM GetAccess() const { return FAccess; }
  void SetAccess(REGSAM AValue) { FAccess = AValue; }
  bool GetLazyWrite() const { return FLazyWrite; }
  void SetLazyWrite(bool AValue) { FLazyWrite = AValue; }

private:
  HKEY GetBaseKey(bool ARelative) const { return !FCurrentKey || !ARelative ? FRootKey : FCurrentKey; }
  void ChangeKey(HKEY AValue, const String& APath);
  HKEY GetKey(const String& AKey);
  int GetData(const String& AName, void* ABuffer, int ABufSize, TRegDataType& ARegData);
  void PutData(const String& AName, const void* ABuffer, int ABufSize, TRegDataType ARegData);

  HKEY FRootKey = HKEY_CURRENT_USER;
  HKEY FCurrentKey = nullptr;
  String FCurrentPath;
  REGSAM FAccess;
  bool FLazyWrite = true;
};

// Sections are keys under the key AFileName names (from the root of the current user's registry);
// a section beginning with "\" is a key path from that root itself. Integers are REG_DWORD values,
// strings and Booleans ("0"/"1") REG_SZ values, binary streams REG_BINARY values. Reading never
// creates a key; a value of another type than the one asked for reads as the default.
class TRegistryIniFile : public TCustomIniFile {
  KX_CLASS(TRegistryIniFile, TCustomIniFile)
  explicit TRegistryIniFile(const String& AFileName, REGSAM AAccess = KEY_ALL_ACCESS);

  String ReadString(const String& ASection, const String& AIdent, const String& ADefault) override;
  void WriteString(const String& ASection, const String& AIdent, const String& AValue) override;
  int ReadInteger(const String& ASection, const String& AIdent, int ADefault) override;
  void WriteInteger(const String& ASection, const String& AIdent, int AValue) override;
  int ReadBinaryStream(const String& ASection, const String& AName, TStream* AValue) override;
  void WriteBinaryStream(const String& ASection, const String& AName, TStream* AValue) override;
  // The value names of the section's key.
  void ReadSection(const String& ASection, TStrings* AStrings) override;
  // The names of the sub-keys of the file's key.
  void ReadSections(TStrings* AStrings) override;
  void ReadSectionValues(const String& ASection, TStrings* AStrings) override;
  // Deletes the section's key with all its sub-keys.
  void EraseSection(const String& ASection) override;
  void DeleteKey(const String& ASection, const String& AIdent) override;
  // Every change is in the registry already.
  void UpdateFile() override {}
  bool SectionExists(const String& ASection) override;
  bool ValueExists(const String& ASection, const String& AIdent) override;
  REGSAM GetAccess() const { return FAccess; }

private:
  // The absolute key path of a section.
  String KeyOf(const String& ASection) const;
  bool OpenSection(TRegistry& ARegistry, const String& ASection, bool ACanCreate) const;
  REGSAM FAccess;
};
