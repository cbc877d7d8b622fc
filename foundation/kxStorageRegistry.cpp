/*
 * Keeps an object tree in the registry by mapping object paths to key paths. Reader and writer
 * each own one TRegistry, whose current key is the state that steers the work: it is compared with
 * the wanted key, and another is opened when they differ. BeginWriteObject must come before
 * WriteProperty, which opens the object's key but does not create it; EndWriteObject then moves
 * back to the parent. Where a key cannot be opened, the reader gives nothing or Null, while the
 * writer raises ERegistryException.
 */
#include "foundation/kxStorageRegistry.h"

#include <climits>

#include "foundation/kxLibraryStrs.h"
#include "platform/rtl/Rtl.h"

namespace {

const char16_t* const kClassNameKey = u"[ClassName]";
const char16_t* const kClassNameValue = u"ClassName";

// The leading "\" makes the path count from the root key instead of the current key, so the result
// does not depend on what is open. "App" and "\App" both give "\App".
String storage_key(const String& AStorageName) {
  return !AStorageName.empty() && AStorageName[0] == u'\\' ? AStorageName : u"\\" + AStorageName;
}

String object_key(const String& AStorageName, StringView AObjectFullName) {
  String key = storage_key(AStorageName);
  if (AObjectFullName.empty()) return key;
  // A storage key that is just "\" already ends in the separator. With the storage name "App",
  // "Form1/Panel1" becomes "\App\Form1\Panel1".
  if (key.back() != u'\\') key += u'\\';
  for (char16_t c : AObjectFullName) key += c == u'/' ? u'\\' : c;
  return key;
}

String display_name(const String& AStorageName) {
  return !AStorageName.empty() && AStorageName[0] == u'\\' ? AStorageName.substr(1) : AStorageName;
}

bool is_current_key(TRegistry* ARegistry, const String& AKey) {
  // The current path has no leading "\", so one is put in front before comparing. Case is ignored,
  // as it is in registry key names.
  return ARegistry->GetCurrentKey() && AnsiSameText(u"\\" + ARegistry->GetCurrentPath(), AKey);
}

[[noreturn]] void raise_store_error(const String& AObjectFullName) {
  throw ERegistryException(kxTranslatedResString(&skxErrorStoreObject), {AObjectFullName});
}

} // namespace

// --- TkxRegistryReader --------------------------------------------------------------------------

KX_CLASS_INFO(TkxRegistryReader) {}

TkxRegistryReader::TkxRegistryReader(const String& AStorageName, TStream* AStorageStream)
    : TkxCustomReader(AStorageName, AStorageStream), FRegistry(NewObject<TRegistry>(KEY_READ)) {}

TkxRegistryReader::~TkxRegistryReader() { TObject::Free(FRegistry); }

bool TkxRegistryReader::OpenObjectKey(const String& AObjectFullName) {
  String key = object_key(FStorageName, AObjectFullName);
  return is_current_key(FRegistry, key) || FRegistry->OpenKeyReadOnly(key);
}

void TkxRegistryReader::ReadProperties(const String& AObjectFullName, const String&, TStrings* AProperties) {
  if (OpenObjectKey(AObjectFullName)) FRegistry->GetValueNames(AProperties);
}

Variant TkxRegistryReader::ReadProperty(const String& AObjectFullName, const String&, const String& AName) {
  if (!OpenObjectKey(AObjectFullName)) return Null();
  TRegDataInfo info;
  if (!FRegistry->GetDataInfo(AName, info)) return Null();
  switch (info.RegData) {
  case rdString:
  case rdExpandString: {
    String text = FRegistry->ReadString(AName);
    // The writer puts strings in quotes, so quoted text is a string even when it looks like a
    // number, and it is returned without further decoding.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
      return Variant(text.substr(1, text.size() - 2));
    // A 64-bit integer, which a 32-bit value cannot hold, is kept as its decimal text.
    std::int64_t int64_value;
    // Text within the 32-bit range goes on to the float reading: 3000000000 returns as a 64-bit
    // integer, an unquoted 5 as a float.
    if (TryStrToInt64(text, int64_value) && (int64_value < INT_MIN || int64_value > INT_MAX))
      return Variant(int64_value);
    TFormatSettings point = FormatSettings;
    point.DecimalSeparator = u'.';
    double float_value;
    if (TryStrToFloat(text, float_value, point)) return Variant(float_value);
    TDateTime date_value;
    if (TryStrToDateTime(text, date_value)) return Variant::FromDate(date_value);
    return Variant(text);
  }
  case rdInteger:
    return Variant(FRegistry->ReadInteger(AName));
  case rdBinary:
    // Floats and dates are both stored as 8 bytes, so both are returned as floats; other sizes
    // give Null.
    return info.DataSize == 8 ? Variant(FRegistry->ReadFloat(AName)) : Null();
  default:
    return Null();
  }
}

void TkxRegistryReader::ReadChildren(const String& AObjectFullName, const String&,
                                     TStrings* AChildrenClassNames, TStrings* AChildrenNames) {
  if (!OpenObjectKey(AObjectFullName)) return;
  // Opening the class name keys below moves the current key, so the subkey names are collected
  // before the loop and the paths in it are built in full from the root.
  const String key = object_key(FStorageName, AObjectFullName);
  TStringList subkeys;
  FRegistry->GetKeyNames(&subkeys);
  for (int i = 0; i < subkeys.GetCount(); ++i) {
    const String name = subkeys.Get(i);
    if (SameText(name, kClassNameKey)) continue;
    String class_name;
    if (FRegistry->OpenKeyReadOnly(key + u"\\" + name + u"\\" + kClassNameKey))
      class_name = FRegistry->ReadString(kClassNameValue);
    // A child without a class name key is still listed, with an empty class name, so that the two
    // lists stay in step.
    AChildrenNames->Add(name);
    AChildrenClassNames->Add(class_name);
  }
}

// --- TkxRegistryWriter --------------------------------------------------------------------------

KX_CLASS_INFO(TkxRegistryWriter) {}

TkxRegistryWriter::TkxRegistryWriter(const String& AStorageName, bool AReCreate, TStream* AStorageStream)
    : TkxCustomWriter(AStorageName, AReCreate, AStorageStream), FRegistry(NewObject<TRegistry>()) {
  // An empty name would stand for the root itself, so nothing is deleted then.
  if (AReCreate && !AStorageName.empty()) {
    try {
      FRegistry->DeleteKey(storage_key(AStorageName));
    } catch (...) {
      // The destructor does not run for a constructor that throws, so the registry object is freed
      // here.
      TObject::Free(FRegistry);
      throw;
    }
  }
}

TkxRegistryWriter::~TkxRegistryWriter() { TObject::Free(FRegistry); }

void TkxRegistryWriter::OpenRootKey() {
  const String key = storage_key(FStorageName);
  // The first call creates the storage key if it is missing; later calls open it without creating
  // it.
  if (!FRootKeyCreated) {
    if (!FRegistry->KeyExists(key) && !FRegistry->OpenKey(key, true))
      throw ERegistryException(kxTranslatedResString(&skxCantCreateRegistryKey),
                               {display_name(FStorageName)});
    FRootKeyCreated = true;
  }
  if (!is_current_key(FRegistry, key) && !FRegistry->OpenKey(key, false))
    throw ERegistryException(kxTranslatedResString(&skxCantOpenRegistryKey), {display_name(FStorageName)});
  FRootKeyOpened = true;
}

void TkxRegistryWriter::BeginWriteObject(const String& AObjectFullName, const String& AClassName) {
  OpenRootKey();
  const String key = object_key(FStorageName, AObjectFullName);
  // Without a leading "\" the class name key is opened relative to the object key that was opened
  // just before it.
  if (!FRegistry->OpenKey(key, true) || !FRegistry->OpenKey(kClassNameKey, true))
    raise_store_error(AObjectFullName);
  FRegistry->WriteString(kClassNameValue, AClassName);
  // Leaves the object's own key current, so that WriteProperty can write without reopening it.
  if (!FRegistry->OpenKey(key, false)) raise_store_error(AObjectFullName);
}

void TkxRegistryWriter::EndWriteObject(const String& AObjectFullName, const String&) {
  FRegistry->CloseKey();
  // For "Form1/Panel1" the parent key is that of "Form1"; a name without a slash returns to the
  // storage key.
  std::size_t slash = AObjectFullName.rfind(u'/');
  if (slash == String::npos)
    OpenRootKey();
  else if (!FRegistry->OpenKey(object_key(FStorageName, StringView(AObjectFullName).substr(0, slash)), false))
    raise_store_error(AObjectFullName.substr(0, slash));
}

void TkxRegistryWriter::WriteProperty(const String& AObjectFullName, const String&, const String& AName,
                                      const Variant& AValue) {
  const String key = object_key(FStorageName, AObjectFullName);
  if (!is_current_key(FRegistry, key) && !FRegistry->OpenKey(key, false)) raise_store_error(AObjectFullName);
  switch (AValue.VarType()) {
  case varSmallint:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord:
  case varInteger:
  case varInt64:
  case varUInt64: {
    // Tested before AsInt64 is used, whose range ends at 9223372036854775807.
    if (AValue.VarType() == varUInt64 && AValue.AsUInt64() > static_cast<std::uint64_t>(INT64_MAX)) {
      FRegistry->WriteString(AName, UIntToStr(AValue.AsUInt64()));
      break;
    }
    std::int64_t value = AValue.AsInt64();
    // What a 32-bit value cannot hold goes as decimal text, which the reader turns back into it.
    if (value < INT_MIN || value > INT_MAX)
      FRegistry->WriteString(AName, IntToStr(value));
    else
      FRegistry->WriteInteger(AName, static_cast<int>(value));
    break;
  }
  case varSingle:
  case varDouble:
  // A currency's own 8 bytes would read back as a float of another value: it goes as its float.
  case varCurrency:
    FRegistry->WriteFloat(AName, AValue.AsDouble());
    break;
  case varDate:
    FRegistry->WriteDateTime(AName, AValue.AsDateTime());
    break;
  case varBoolean:
    // The reader returns this as the integer 1 or 0.
    FRegistry->WriteInteger(AName, AValue.AsBoolean() ? 1 : 0);
    break;
  case varString:
  case varUString:
  case varOleStr:
    FRegistry->WriteString(AName, u"\"" + AValue.AsString() + u"\"");
    break;
  default:
    break;
  }
}
