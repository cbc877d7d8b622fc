/*
 * Reads and writes registry keys and values through one current key, and lays INI-style sections
 * over it. An opened key serves value calls and later relative names until it is closed, replaced
 * or the root key changes; TRegistry owns its handle. Opening, reading and writing pass their
 * status through one check that raises on a corrupt store and leaves other failures to the caller,
 * which returns false, a default or raises. The INI layer holds no key between calls: it builds an
 * absolute path and uses a short-lived TRegistry, whose destructor closes the key.
 */
#include "platform/framework/Registry.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/framework/Consts.h"
#include "platform/framework/Streams.h"
#include "platform/rtl/IntText.h"

namespace {

constexpr LSTATUS status_ok = 0;

// A corrupt registry file is an error, not a missing key.
LSTATUS checked(LSTATUS AStatus) {
  if (AStatus == ERROR_BADDB) throw ERegistryException(Consts::SRegistryCorrupt);
  return AStatus;
}

// Types outside these four become rdUnknown, which GetDataType also returns for a missing value;
// ValueExists tells the two apart.
TRegDataType data_type(DWORD AType) {
  switch (AType) {
  case REG_SZ:
    return rdString;
  case REG_EXPAND_SZ:
    return rdExpandString;
  case REG_DWORD:
    return rdInteger;
  case REG_BINARY:
    return rdBinary;
  default:
    return rdUnknown;
  }
}

DWORD reg_type(TRegDataType AType) {
  switch (AType) {
  case rdString:
    return REG_SZ;
  case rdExpandString:
    return REG_EXPAND_SZ;
  case rdInteger:
    return REG_DWORD;
  case rdBinary:
    return REG_BINARY;
  default:
    return REG_NONE;
  }
}

// Splits off a leading "\": such a key is taken from the root key.
bool relative(String& AKey) {
  if (!AKey.empty() && AKey[0] == u'\\') {
    AKey.erase(0, 1);
    return false;
  }
  return true;
}

} // namespace

KX_CLASS_INFO(TRegistry) {}

TRegistry::~TRegistry() { CloseKey(); }

// A current key belongs to the old root, so it is closed first. Setting the same root again leaves
// it open.
void TRegistry::SetRootKey(HKEY AValue) {
  if (FRootKey == AValue) return;
  CloseKey();
  FRootKey = AValue;
}

// Takes over the handle AValue, which CloseKey later closes.
void TRegistry::ChangeKey(HKEY AValue, const String& APath) {
  CloseKey();
  FCurrentKey = AValue;
  FCurrentPath = APath;
}

void TRegistry::CloseKey() {
  if (!FCurrentKey) return;
  // Without lazy writing, changes are flushed to the store before the handle goes.
  if (!FLazyWrite) RegFlushKey(FCurrentKey);
  RegCloseKey(FCurrentKey);
  FCurrentKey = nullptr;
  FCurrentPath.clear();
}

// On success the opened key becomes the current one; on failure the previous key and path stay in
// use. An empty name is opened, not created, even with ACanCreate.
bool TRegistry::OpenKey(const String& AKey, bool ACanCreate) {
  String key = AKey;
  bool is_relative = relative(key);
  HKEY opened = nullptr;
  LSTATUS status;
  if (!ACanCreate || key.empty())
    status = RegOpenKeyExW(GetBaseKey(is_relative), key.c_str(), 0, FAccess, &opened);
  else {
    DWORD disposition;
    status = RegCreateKeyExW(GetBaseKey(is_relative), key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             FAccess, nullptr, &opened, &disposition);
  }
  if (checked(status) != status_ok) return false;
  // A relative name extends the path: "App" opened under "Software" gives "Software\App". This
  // must come before ChangeKey, which clears the old path and closes the key it was opened from.
  if (FCurrentKey && is_relative) key = FCurrentPath + u"\\" + key;
  ChangeKey(opened, key);
  return true;
}

bool TRegistry::OpenKeyReadOnly(const String& AKey) {
  REGSAM saved = FAccess;
  FAccess = KEY_READ;
  bool result = OpenKey(AKey, false);
  FAccess = saved;
  return result;
}

// Succeeds for a key that exists already, and leaves the current key as it was: the new handle is
// closed at once. Failure raises, so the result is true whenever it returns.
bool TRegistry::CreateKey(const String& AKey) {
  String key = AKey;
  bool is_relative = relative(key);
  HKEY created = nullptr;
  DWORD disposition;
  LSTATUS status =
      checked(RegCreateKeyExW(GetBaseKey(is_relative), key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &created, &disposition));
  if (status != status_ok) throw ERegistryException(Consts::SRegCreateFailed, {AKey});
  RegCloseKey(created);
  return true;
}

// Opens a key without making it current; the caller must close the handle. Null means it could not
// be opened.
HKEY TRegistry::GetKey(const String& AKey) {
  String key = AKey;
  bool is_relative = relative(key);
  HKEY result = nullptr;
  if (checked(RegOpenKeyExW(GetBaseKey(is_relative), key.c_str(), 0, FAccess, &result)) != status_ok)
    return nullptr;
  return result;
}

bool TRegistry::DeleteKey(const String& AKey) {
  String key = AKey;
  bool is_relative = relative(key);
  HKEY base = GetBaseKey(is_relative);
  HKEY opened = nullptr;
  if (checked(RegOpenKeyExW(base, key.c_str(), 0, KEY_ALL_ACCESS, &opened)) == status_ok) {
    // Subkeys first: the store deletes only keys without subkeys.
    std::vector<String> names;
    DWORD count = 0;
    RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    // All names are collected before anything is deleted, because each deletion would shift the
    // indexes of the remaining subkeys.
    for (DWORD i = 0; i < count; ++i) {
      char16_t name[1024];
      DWORD length = 1024;
      if (RegEnumKeyExW(opened, i, name, &length, nullptr, nullptr, nullptr, nullptr) == status_ok)
        names.emplace_back(name, length);
    }
    HKEY saved_key = FCurrentKey;
    String saved_path = FCurrentPath;
    // The recursive calls pass plain subkey names, which are resolved against the current key, so
    // the opened key stands in for it until they are done.
    FCurrentKey = opened;
    for (const String& name : names) DeleteKey(name);
    FCurrentKey = saved_key;
    FCurrentPath = saved_path;
    RegCloseKey(opened);
  }
  // The key is deleted by name from its base after its own handle is closed. A key that does not
  // exist gives false.
  return checked(RegDeleteKeyW(base, key.c_str())) == status_ok;
}

bool TRegistry::KeyExists(const String& AKey) {
  REGSAM saved = FAccess;
  // Asks only for reading, so a key that may be read but not written still counts as existing. The
  // access is restored on both ways out, as GetKey raises on a corrupt store.
  FAccess = KEY_READ;
  HKEY key = nullptr;
  try {
    key = GetKey(AKey);
  } catch (...) {
    FAccess = saved;
    throw;
  }
  FAccess = saved;
  if (key) RegCloseKey(key);
  return key != nullptr;
}

bool TRegistry::GetKeyInfo(TRegKeyInfo& AValue) {
  // Zeroed first, so a failed query leaves no old figures in the caller's record.
  AValue = {};
  DWORD sub = 0, max_sub = 0, values = 0, max_name = 0, max_data = 0;
  bool ok = checked(RegQueryInfoKeyW(FCurrentKey, nullptr, nullptr, nullptr, &sub, &max_sub, nullptr, &values,
                                     &max_name, &max_data, nullptr, nullptr)) == status_ok;
  if (ok) AValue = {int(sub), int(max_sub), int(values), int(max_name), int(max_data)};
  return ok;
}

bool TRegistry::HasSubKeys() {
  TRegKeyInfo info;
  return GetKeyInfo(info) && info.NumSubKeys > 0;
}

void TRegistry::GetKeyNames(TStrings* AStrings) {
  AStrings->Clear();
  TRegKeyInfo info;
  if (!GetKeyInfo(info)) return;
  // The reported maximum leaves out the terminating null, hence one more character.
  std::vector<char16_t> name(info.MaxSubKeyLen + 1);
  for (int i = 0; i < info.NumSubKeys; ++i) {
    // Set again on each pass, because the call replaces the buffer's capacity with the length of
    // the name it found.
    DWORD length = static_cast<DWORD>(name.size());
    if (checked(RegEnumKeyExW(FCurrentKey, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr)) ==
        status_ok)
      AStrings->Add(String(name.data(), length));
  }
}

void TRegistry::GetValueNames(TStrings* AStrings) {
  AStrings->Clear();
  TRegKeyInfo info;
  if (!GetKeyInfo(info)) return;
  std::vector<char16_t> name(info.MaxValueLen + 1);
  for (int i = 0; i < info.NumValues; ++i) {
    DWORD length = static_cast<DWORD>(name.size());
    if (checked(RegEnumValueW(FCurrentKey, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr)) ==
        status_ok)
      AStrings->Add(String(name.data(), length));
  }
}

bool TRegistry::GetDataInfo(const String& AValueName, TRegDataInfo& AValue) {
  AValue = {};
  DWORD type = 0, size = 0;
  // With a null data pointer the call reports only type and size, so no buffer is needed.
  bool ok =
      checked(RegQueryValueExW(FCurrentKey, AValueName.c_str(), nullptr, &type, nullptr, &size)) == status_ok;
  if (ok) AValue = {data_type(type), static_cast<int>(size)};
  return ok;
}

// The size is in bytes. A missing value gives -1, which keeps it apart from an empty one of size
// 0.
int TRegistry::GetDataSize(const String& AValueName) {
  TRegDataInfo info;
  return GetDataInfo(AValueName, info) ? info.DataSize : -1;
}

TRegDataType TRegistry::GetDataType(const String& AValueName) {
  TRegDataInfo info;
  return GetDataInfo(AValueName, info) ? info.RegData : rdUnknown;
}

bool TRegistry::ValueExists(const String& AName) {
  TRegDataInfo info;
  return GetDataInfo(AName, info);
}

bool TRegistry::DeleteValue(const String& AName) {
  return checked(RegDeleteValueW(FCurrentKey, AName.c_str())) == status_ok;
}

int TRegistry::GetData(const String& AName, void* ABuffer, int ABufSize, TRegDataType& ARegData) {
  DWORD type = 0, size = static_cast<DWORD>(ABufSize);
  // size goes in as the buffer's capacity and comes back as the number of bytes stored. A buffer
  // that is too small fails and raises.
  if (checked(RegQueryValueExW(FCurrentKey, AName.c_str(), nullptr, &type, static_cast<BYTE*>(ABuffer),
                               &size)) != status_ok)
    throw ERegistryException(Consts::SRegGetDataFailed, {AName});
  ARegData = data_type(type);
  return static_cast<int>(size);
}

void TRegistry::PutData(const String& AName, const void* ABuffer, int ABufSize, TRegDataType ARegData) {
  if (checked(RegSetValueExW(FCurrentKey, AName.c_str(), 0, reg_type(ARegData),
                             static_cast<const BYTE*>(ABuffer), static_cast<DWORD>(ABufSize))) != status_ok)
    throw ERegistryException(Consts::SRegSetDataFailed, {AName});
}

String TRegistry::ReadString(const String& AName) {
  int size = GetDataSize(AName);
  if (size <= 0) return {};
  // Room for the data, rounded up to whole characters, plus a zero: 5 bytes give 4 characters. The
  // text therefore ends even if the value was stored without a terminator.
  std::vector<char16_t> text((size + 1) / 2 + 1, u'\0');
  TRegDataType type;
  GetData(AName, text.data(), size, type);
  if (type != rdString && type != rdExpandString) throw ERegistryException(Consts::SInvalidRegType, {AName});
  return String(text.data());
}

void TRegistry::WriteString(const String& AName, const String& AValue) {
  // The size is in bytes and includes the terminator: "abc" is written as 8 bytes.
  PutData(AName, AValue.c_str(), static_cast<int>((AValue.size() + 1) * 2), rdString);
}

void TRegistry::WriteExpandString(const String& AName, const String& AValue) {
  PutData(AName, AValue.c_str(), static_cast<int>((AValue.size() + 1) * 2), rdExpandString);
}

int TRegistry::ReadInteger(const String& AName) {
  std::int32_t value = 0;
  TRegDataType type;
  // A missing value has size -1 and fails here too, so ValueExists picks the message: not found,
  // or wrong type.
  if (GetDataSize(AName) != 4) {
    if (!ValueExists(AName)) throw ERegistryException(Consts::SRegGetDataFailed, {AName});
    throw ERegistryException(Consts::SInvalidRegType, {AName});
  }
  GetData(AName, &value, 4, type);
  // Needed besides the size test, since a string or binary value can also be 4 bytes long.
  if (type != rdInteger) throw ERegistryException(Consts::SInvalidRegType, {AName});
  return value;
}

void TRegistry::WriteInteger(const String& AName, int AValue) {
  std::int32_t value = AValue;
  PutData(AName, &value, 4, rdInteger);
}

bool TRegistry::ReadBool(const String& AName) { return ReadInteger(AName) != 0; }

void TRegistry::WriteBool(const String& AName, bool AValue) { WriteInteger(AName, AValue ? 1 : 0); }

double TRegistry::ReadFloat(const String& AName) {
  double value = 0;
  // A missing value reads as 0 bytes and so raises the same type error as one of the wrong size.
  if (ReadBinaryData(AName, &value, 8) != 8) throw ERegistryException(Consts::SInvalidRegType, {AName});
  return value;
}

void TRegistry::WriteFloat(const String& AName, double AValue) { WriteBinaryData(AName, &AValue, 8); }

Currency TRegistry::ReadCurrency(const String& AName) {
  std::int64_t value = 0;
  if (ReadBinaryData(AName, &value, 8) != 8) throw ERegistryException(Consts::SInvalidRegType, {AName});
  // The raw 64-bit integer is stored and restored unchanged, so no rounding through a
  // floating-point type takes place.
  return Currency::FromRaw(value);
}

void TRegistry::WriteCurrency(const String& AName, Currency AValue) {
  std::int64_t value = AValue.Raw();
  WriteBinaryData(AName, &value, 8);
}

// Returns the number of bytes read, or 0 with the buffer untouched if the value is missing. Data
// larger than the buffer raises rather than being cut off. Types that map to rdUnknown are
// accepted as raw bytes.
int TRegistry::ReadBinaryData(const String& AName, void* ABuffer, int ABufSize) {
  TRegDataInfo info;
  if (!GetDataInfo(AName, info)) return 0;
  if ((info.RegData != rdBinary && info.RegData != rdUnknown) || info.DataSize > ABufSize)
    throw ERegistryException(Consts::SInvalidRegType, {AName});
  TRegDataType type;
  return GetData(AName, ABuffer, info.DataSize, type);
}

void TRegistry::WriteBinaryData(const String& AName, const void* ABuffer, int ABufSize) {
  PutData(AName, ABuffer, ABufSize, rdBinary);
}

// --- TRegistryIniFile -------------------------------------------------------------------------

KX_CLASS_INFO(TRegistryIniFile) {}

TRegistryIniFile::TRegistryIniFile(const String& AFileName, REGSAM AAccess)
    : TCustomIniFile(AFileName), FAccess(AAccess) {}

// The leading backslash makes the path absolute. File name "Software\App" with section "Main"
// gives "\Software\App\Main", and an empty section gives the file's own key. A section that starts
// with a backslash ignores the file name.
String TRegistryIniFile::KeyOf(const String& ASection) const {
  if (!ASection.empty() && ASection[0] == u'\\') return ASection;
  String key = GetFileName();
  if (key.empty() || key[0] != u'\\') key.insert(key.begin(), u'\\');
  if (ASection.empty()) return key;
  if (key.back() != u'\\') key += u'\\';
  return key + ASection;
}

bool TRegistryIniFile::OpenSection(TRegistry& ARegistry, const String& ASection, bool ACanCreate) const {
  // Reading asks for read access only, so it also works on keys the user may not change; writing
  // uses the access given at construction and creates the key.
  ARegistry.SetAccess(ACanCreate ? FAccess : KEY_READ);
  return ARegistry.OpenKey(KeyOf(ASection), ACanCreate);
}

String TRegistryIniFile::ReadString(const String& ASection, const String& AIdent, const String& ADefault) {
  TRegistry reg;
  if (!OpenSection(reg, ASection, false)) return ADefault;
  // A missing value reports rdUnknown and so falls to the default along with binary ones; an
  // integer is returned as decimal text.
  switch (reg.GetDataType(AIdent)) {
  case rdString:
  case rdExpandString:
    return reg.ReadString(AIdent);
  case rdInteger:
    return IntToStr(reg.ReadInteger(AIdent));
  default:
    return ADefault;
  }
}

void TRegistryIniFile::WriteString(const String& ASection, const String& AIdent, const String& AValue) {
  TRegistry reg;
  // If the key can't be opened or created, nothing is written and no error is raised.
  if (OpenSection(reg, ASection, true)) reg.WriteString(AIdent, AValue);
}

int TRegistryIniFile::ReadInteger(const String& ASection, const String& AIdent, int ADefault) {
  TRegistry reg;
  if (!OpenSection(reg, ASection, false)) return ADefault;
  switch (reg.GetDataType(AIdent)) {
  case rdString:
  case rdExpandString:
    // Text is converted, so a stored "42" reads as 42; text that is no number gives the default.
    return StrToIntDef(reg.ReadString(AIdent), ADefault);
  case rdInteger:
    // TRegistry's ReadInteger raises on any other size, so the size is tested first to return the
    // default instead.
    return reg.GetDataSize(AIdent) == 4 ? reg.ReadInteger(AIdent) : ADefault;
  default:
    return ADefault;
  }
}

void TRegistryIniFile::WriteInteger(const String& ASection, const String& AIdent, int AValue) {
  TRegistry reg;
  if (OpenSection(reg, ASection, true)) reg.WriteInteger(AIdent, AValue);
}

int TRegistryIniFile::ReadBinaryStream(const String& ASection, const String& AName, TStream* AValue) {
  TRegistry reg;
  if (!OpenSection(reg, ASection, false)) return 0;
  TRegDataInfo info;
  if (!reg.GetDataInfo(AName, info) || info.RegData != rdBinary || info.DataSize <= 0) return 0;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.DataSize));
  int size = reg.ReadBinaryData(AName, bytes.data(), info.DataSize);
  if (size <= 0) return 0;
  // The stream is put back to where the data begins, so the caller can read it straight away.
  std::int64_t position = AValue->GetPosition();
  AValue->WriteBuffer(bytes.data(), size);
  AValue->SetPosition(position);
  return size;
}

void TRegistryIniFile::WriteBinaryStream(const String& ASection, const String& AName, TStream* AValue) {
  // Takes the bytes from the current position to the end: size 10 at position 4 writes 6. A
  // position past the end counts as 0 and stores an empty value.
  std::int64_t count = std::max<std::int64_t>(AValue->GetSize() - AValue->GetPosition(), 0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  if (count > 0) AValue->ReadBuffer(bytes.data(), count);
  TRegistry reg;
  if (OpenSection(reg, ASection, true)) reg.WriteBinaryData(AName, bytes.data(), static_cast<int>(count));
}

void TRegistryIniFile::ReadSection(const String& ASection, TStrings* AStrings) {
  AStrings->Clear();
  TRegistry reg;
  if (OpenSection(reg, ASection, false)) reg.GetValueNames(AStrings);
}

void TRegistryIniFile::ReadSections(TStrings* AStrings) {
  AStrings->Clear();
  TRegistry reg;
  if (OpenSection(reg, String(), false)) reg.GetKeyNames(AStrings);
}

void TRegistryIniFile::ReadSectionValues(const String& ASection, TStrings* AStrings) {
  TStringList names;
  // Names go into a list of their own; each value is then read through ReadString, so integers
  // appear as text in the "name=value" lines.
  ReadSection(ASection, &names);
  AStrings->BeginUpdate();
  try {
    AStrings->Clear();
    for (int i = 0; i < names.GetCount(); ++i)
      AStrings->Add(names.Get(i) + u"=" + ReadString(ASection, names.Get(i), String()));
  } catch (...) {
    // EndUpdate must match BeginUpdate on the failing path too, since reading a value can raise.
    AStrings->EndUpdate();
    throw;
  }
  AStrings->EndUpdate();
}

void TRegistryIniFile::EraseSection(const String& ASection) {
  TRegistry reg(FAccess);
  reg.DeleteKey(KeyOf(ASection));
}

void TRegistryIniFile::DeleteKey(const String& ASection, const String& AIdent) {
  TRegistry reg(FAccess);
  // Opened directly rather than through OpenSection, which without creation would ask for read
  // access only, too little to delete a value. A missing section is not created.
  if (reg.OpenKey(KeyOf(ASection), false)) reg.DeleteValue(AIdent);
}

bool TRegistryIniFile::SectionExists(const String& ASection) {
  TRegistry reg(KEY_READ);
  return reg.KeyExists(KeyOf(ASection));
}

bool TRegistryIniFile::ValueExists(const String& ASection, const String& AIdent) {
  TRegistry reg;
  return OpenSection(reg, ASection, false) && reg.ValueExists(AIdent);
}
