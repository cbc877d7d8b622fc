/*
 * Builds the type descriptions behind published properties and reads or writes those properties at
 * run time. The detail functions create descriptions, and GetPropInfo finds a property in its
 * class's table by name. The accessors then follow one path: check the kind of the property, check
 * that it can be read or written, and call the accessor stored in its description. The overloads
 * taking a name look the property up first and hand over to the overload taking a PPropInfo, so an
 * unknown name or a null instance raises EPropertyError there.
 */
#include "platform/framework/TypInfo.h"

#include <deque>
#include <map>
#include <mutex>

#include "platform/framework/Consts.h"
#include "platform/rtl/Rtl.h"

namespace {

// Type infos live as long as the program.
TTypeInfo* new_type_info() {
  // Types may be described from several threads, so the lock guards the growing list.
  static std::mutex mutex;
  // A deque does not move its elements when it grows at the end, so the pointers handed out stay
  // valid. A vector would break them.
  static std::deque<TTypeInfo> infos;
  std::lock_guard lock(mutex);
  return &infos.emplace_back();
}

[[noreturn]] void raise_unknown_property(const String& AName) {
  throw EPropertyError(Consts::SUnknownProperty, {AName});
}

[[noreturn]] void raise_invalid_type(PPropInfo APropInfo) {
  throw EPropertyError(Consts::SInvalidPropertyType, {APropInfo->PropType->Name});
}

// Turns a failed lookup into an exception, so callers may use the result without a null test. A
// null instance ends the same way.
PPropInfo find_prop(const TObject* AInstance, const String& AName) {
  PPropInfo info = GetPropInfo(AInstance, AName);
  if (!info) raise_unknown_property(AName);
  return info;
}

void check_kind(PPropInfo APropInfo, TTypeKinds AKinds) {
  if (!AKinds.Contains(APropInfo->PropType->Kind)) raise_invalid_type(APropInfo);
}

// A property without a getter is reported as unknown, not as write-only.
const detail::prop_accessor& reader(PPropInfo APropInfo) {
  if (!APropInfo->Access->readable()) throw EPropertyError(Consts::SUnknownProperty, {APropInfo->Name});
  return *APropInfo->Access;
}

// Callers run check_kind first, so a wrong kind is reported before a read-only property is.
const detail::prop_accessor& writer(PPropInfo APropInfo) {
  if (!APropInfo->Access->writable()) throw EPropertyError(Consts::SReadOnlyProperty);
  return *APropInfo->Access;
}

} // namespace

PTypeInfo detail::make_type_info(TTypeKind AKind, const char16_t* AName) {
  TTypeInfo* info = new_type_info();
  info->Kind = AKind;
  info->Name = AName;
  return info;
}

// Splits the comma-separated identifiers and uses a name's position as its value, so the
// enumeration must count from 0 without gaps. "a, b, c" gives three names and a MaxValue of 2.
PTypeInfo detail::make_enum_type_info(const char16_t* AName, const char* AIdentifiers, std::vector<String>*) {
  TTypeInfo* info = new_type_info();
  info->Kind = tkEnumeration;
  info->Name = AName;
  String all = UTF8ToString(AIdentifiers);
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t comma = all.find(u',', start);
    if (comma == String::npos) comma = all.size();
    String name = Trim(StringView(all).substr(start, comma - start));
    // Skips the empty piece left by a trailing comma or an empty list, which would otherwise count
    // as a value.
    if (!name.empty()) info->NameList.push_back(name);
    start = comma + 1;
  }
  info->MinValue = 0;
  info->MaxValue = static_cast<std::int64_t>(info->NameList.size()) - 1;
  // 256 names use the values 0 to 255, the most one byte can hold.
  info->OrdType = info->NameList.size() <= 256 ? otUByte : otUWord;
  return info;
}

PTypeInfo detail::ordinal_type_info(TTypeKind AKind, const char16_t* AName, TOrdType AOrdType,
                                    std::int64_t AMin, std::int64_t AMax) {
  TTypeInfo* info = new_type_info();
  info->Kind = AKind;
  info->Name = AName;
  info->OrdType = AOrdType;
  info->MinValue = AMin;
  info->MaxValue = AMax;
  return info;
}

PTypeInfo detail::float_type_info(const char16_t* AName, TFloatType AFloatType) {
  static std::mutex mutex;
  static std::vector<PTypeInfo> known;
  std::lock_guard lock(mutex);
  // One description per name: a second request for a name gets the first one back, whatever
  // AFloatType it passes.
  for (PTypeInfo info : known)
    if (info->Name == AName) return info;
  // Takes the lock inside new_type_info while this function's own is held. That one calls nothing
  // that locks again, so the two cannot block each other.
  TTypeInfo* info = new_type_info();
  info->Kind = tkFloat;
  info->Name = AName;
  info->FloatType = AFloatType;
  known.push_back(info);
  return info;
}

PTypeInfo detail::boolean_type_info() {
  // A static local is initialised once even when threads race for it, so no lock is needed here.
  static PTypeInfo info = [] {
    TTypeInfo* result = new_type_info();
    result->Kind = tkEnumeration;
    result->Name = u"Boolean";
    result->OrdType = otUByte;
    result->MinValue = 0;
    result->MaxValue = 1;
    // The order matters: the position of a name is its ordinal, so False is 0 and True is 1.
    result->NameList = {u"False", u"True"};
    return result;
  }();
  return info;
}

// CompType leads to the element type, from which SetToString and StringToSet take the names of the
// bits.
PTypeInfo detail::set_type_info(PTypeInfo AElement) {
  TTypeInfo* info = new_type_info();
  info->Kind = tkSet;
  info->Name = u"set of " + AElement->Name;
  info->CompType = AElement;
  info->OrdType = otULong;
  return info;
}

PTypeInfo detail::class_type_info(TClass AClass) {
  static std::mutex mutex;
  static std::map<TClass, PTypeInfo> known;
  std::lock_guard lock(mutex);
  // A class seen for the first time gets a null slot from the map, which is filled below. Later
  // calls return the same pointer, so a class has a single description.
  PTypeInfo& slot = known[AClass];
  if (!slot) {
    TTypeInfo* info = new_type_info();
    info->Kind = tkClass;
    info->Name = AClass->ClassName();
    info->ClassType = AClass;
    slot = info;
  }
  return slot;
}

PTypeInfo detail::method_type_info(TMethod (*AMethodCalling)(std::function<void(TMethodCall&)>)) {
  TTypeInfo* info = new_type_info();
  info->Kind = tkMethod;
  info->Name = u"TMethod";
  // Kept so that MakeMethodCalling can later wrap a plain callable in a method of this event type.
  info->MethodCalling = AMethodCalling;
  return info;
}

void detail::raise_wrong_class(TObject*) { throw EInvalidCast(Consts::SInvalidClassTypecast); }

// --- lookup ---------------------------------------------------------------------------------

PPropInfo GetPropInfo(TClass AClass, const String& APropName, TTypeKinds AKinds) {
  if (!AClass) return nullptr;
  // The first property with a matching name decides, ignoring case. If its kind is not in AKinds
  // the answer is null and the search does not go on.
  for (PPropInfo info : AClass->Tables().Props)
    if (SameText(info->Name, APropName)) return AKinds.Contains(info->PropType->Kind) ? info : nullptr;
  return nullptr;
}

PPropInfo GetPropInfo(const TObject* AInstance, const String& APropName, TTypeKinds AKinds) {
  // Looks at the object's actual class, not the type of the pointer passed in.
  return AInstance ? GetPropInfo(AInstance->ClassType(), APropName, AKinds) : nullptr;
}

TPropList GetPropList(TClass AClass, TTypeKinds AKinds) {
  TPropList result;
  if (!AClass) return result;
  for (PPropInfo info : AClass->Tables().Props)
    if (AKinds.Contains(info->PropType->Kind)) result.push_back(info);
  return result;
}

TPropList GetPropList(const TObject* AInstance, TTypeKinds AKinds) {
  return AInstance ? GetPropList(AInstance->ClassType(), AKinds) : TPropList();
}

bool IsPublishedProp(TClass AClass, const String& APropName) {
  return GetPropInfo(AClass, APropName) != nullptr;
}
bool IsPublishedProp(const TObject* AInstance, const String& APropName) {
  return GetPropInfo(AInstance, APropName) != nullptr;
}

// Raises for an unknown name, unlike GetPropInfo, so PropIsType raises too instead of answering
// false.
TTypeKind PropType(TClass AClass, const String& APropName) {
  PPropInfo info = GetPropInfo(AClass, APropName);
  if (!info) raise_unknown_property(APropName);
  return info->PropType->Kind;
}
TTypeKind PropType(const TObject* AInstance, const String& APropName) {
  return PropType(AInstance ? AInstance->ClassType() : nullptr, APropName);
}
bool PropIsType(TClass AClass, const String& APropName, TTypeKind AKind) {
  return PropType(AClass, APropName) == AKind;
}
bool PropIsType(const TObject* AInstance, const String& APropName, TTypeKind AKind) {
  return PropType(AInstance, APropName) == AKind;
}

bool IsStoredProp(TObject* AInstance, PPropInfo APropInfo) {
  // A function that decides per instance takes precedence over the constant.
  if (APropInfo->StoredFunc) return APropInfo->StoredFunc(AInstance);
  return APropInfo->StoredConst;
}
bool IsStoredProp(TObject* AInstance, const String& APropName) {
  return IsStoredProp(AInstance, find_prop(AInstance, APropName));
}

// --- ordinal, enumeration and set --------------------------------------------------------------

std::int64_t GetOrdProp(TObject* AInstance, PPropInfo APropInfo) {
  // Sets and enumerations are read through here as well, by GetSetProp and GetEnumProp, with their
  // value as a plain number.
  check_kind(APropInfo, tkOrdinal + TTypeKinds{tkInt64});
  return reader(APropInfo).get_ord(AInstance);
}
std::int64_t GetOrdProp(TObject* AInstance, const String& APropName) {
  return GetOrdProp(AInstance, find_prop(AInstance, APropName));
}
void SetOrdProp(TObject* AInstance, PPropInfo APropInfo, std::int64_t AValue) {
  check_kind(APropInfo, tkOrdinal + TTypeKinds{tkInt64});
  writer(APropInfo).set_ord(AInstance, AValue);
}
void SetOrdProp(TObject* AInstance, const String& APropName, std::int64_t AValue) {
  SetOrdProp(AInstance, find_prop(AInstance, APropName), AValue);
}

// A value outside the list gives an empty string. A type that is not an enumeration gives the
// number in decimal, which lets SetToString handle sets of numbers.
String GetEnumName(PTypeInfo ATypeInfo, int AValue) {
  if (!ATypeInfo) return {};
  if (ATypeInfo->Kind == tkEnumeration) {
    if (AValue < 0 || static_cast<std::size_t>(AValue) >= ATypeInfo->NameList.size()) return {};
    return ATypeInfo->NameList[AValue];
  }
  return IntToStr(AValue);
}

// The reverse of GetEnumName, ignoring case. -1 means no match, and callers treat any negative
// answer that way.
int GetEnumValue(PTypeInfo ATypeInfo, const String& AName) {
  if (!ATypeInfo) return -1;
  if (ATypeInfo->Kind != tkEnumeration) {
    int value;
    return TryStrToInt(AName, value) ? value : -1;
  }
  for (std::size_t i = 0; i < ATypeInfo->NameList.size(); ++i)
    if (SameText(ATypeInfo->NameList[i], AName)) return static_cast<int>(i);
  return -1;
}

String GetEnumProp(TObject* AInstance, PPropInfo APropInfo) {
  return GetEnumName(APropInfo->PropType, static_cast<int>(GetOrdProp(AInstance, APropInfo)));
}
String GetEnumProp(TObject* AInstance, const String& APropName) {
  return GetEnumProp(AInstance, find_prop(AInstance, APropName));
}
void SetEnumProp(TObject* AInstance, PPropInfo APropInfo, const String& AValue) {
  int value = GetEnumValue(APropInfo->PropType, AValue);
  // Raised before SetOrdProp is reached, so the property keeps its value when the text does not
  // match.
  if (value < 0) throw EPropertyConvertError(Consts::SInvalidPropertyElement, {AValue});
  SetOrdProp(AInstance, APropInfo, value);
}
void SetEnumProp(TObject* AInstance, const String& APropName, const String& AValue) {
  SetEnumProp(AInstance, find_prop(AInstance, APropName), AValue);
}

String SetToString(PTypeInfo ASetType, std::int64_t AValue, bool ABrackets) {
  String result;
  // A type without CompType is taken as the element type itself, so callers may pass either.
  PTypeInfo element = ASetType && ASetType->CompType ? ASetType->CompType : ASetType;
  for (int i = 0; i < 64; ++i) {
    // Bit i stands for the element with value i. For a set of Boolean, 3 has bits 0 and 1 and
    // gives "[False,True]". The shift is unsigned so that bit 63 can be tested too.
    if (!(static_cast<std::uint64_t>(AValue) & (std::uint64_t(1) << i))) continue;
    if (!result.empty()) result += u',';
    result += GetEnumName(element, i);
  }
  return ABrackets ? u"[" + result + u"]" : result;
}

// The reverse of SetToString, with or without brackets: "[False,True]" sets bits 0 and 1 and gives
// 3. Spaces separate names just as commas do.
std::int64_t StringToSet(PTypeInfo ASetType, const String& AValue) {
  PTypeInfo element = ASetType && ASetType->CompType ? ASetType->CompType : ASetType;
  std::uint64_t result = 0;
  std::size_t i = 0;
  auto separator = [](char16_t c) { return c == u',' || c == u' ' || c == u']'; };
  while (i < AValue.size() && (AValue[i] == u'[' || AValue[i] == u' ')) ++i;
  while (i < AValue.size()) {
    std::size_t start = i;
    while (i < AValue.size() && !separator(AValue[i])) ++i;
    String name = AValue.substr(start, i - start);
    while (i < AValue.size() && separator(AValue[i])) ++i;
    // Reached with "[]", where only the closing bracket is left, so the result is the empty set.
    if (name.empty()) break;
    int value = GetEnumValue(element, name);
    // A set is held in 64 bits, so an element of 64 or more has no bit and is refused like an
    // unknown name.
    if (value < 0 || value >= 64) throw EPropertyConvertError(Consts::SInvalidPropertyElement, {name});
    result |= std::uint64_t(1) << value;
  }
  return static_cast<std::int64_t>(result);
}

String GetSetProp(TObject* AInstance, PPropInfo APropInfo, bool ABrackets) {
  // GetOrdProp accepts other ordinal kinds too, so the test for a set has to be made here.
  check_kind(APropInfo, {tkSet});
  return SetToString(APropInfo->PropType, GetOrdProp(AInstance, APropInfo), ABrackets);
}
String GetSetProp(TObject* AInstance, const String& APropName, bool ABrackets) {
  return GetSetProp(AInstance, find_prop(AInstance, APropName), ABrackets);
}
void SetSetProp(TObject* AInstance, PPropInfo APropInfo, const String& AValue) {
  check_kind(APropInfo, {tkSet});
  // The text is converted in full before anything is written, so a wrong name leaves the property
  // as it was.
  SetOrdProp(AInstance, APropInfo, StringToSet(APropInfo->PropType, AValue));
}
void SetSetProp(TObject* AInstance, const String& APropName, const String& AValue) {
  SetSetProp(AInstance, find_prop(AInstance, APropName), AValue);
}

// --- strings, floats, Int64 ---------------------------------------------------------------------

String GetStrProp(TObject* AInstance, PPropInfo APropInfo) {
  // Accepts the string kinds in tkStrings; a number is not converted to text here but raises.
  check_kind(APropInfo, tkStrings);
  return reader(APropInfo).get_str(AInstance);
}
String GetStrProp(TObject* AInstance, const String& APropName) {
  return GetStrProp(AInstance, find_prop(AInstance, APropName));
}
void SetStrProp(TObject* AInstance, PPropInfo APropInfo, const String& AValue) {
  check_kind(APropInfo, tkStrings);
  writer(APropInfo).set_str(AInstance, AValue);
}
void SetStrProp(TObject* AInstance, const String& APropName, const String& AValue) {
  SetStrProp(AInstance, find_prop(AInstance, APropName), AValue);
}

double GetFloatProp(TObject* AInstance, PPropInfo APropInfo) {
  // Ordinal properties are refused, even though their values would fit a double.
  check_kind(APropInfo, {tkFloat});
  return reader(APropInfo).get_float(AInstance);
}
double GetFloatProp(TObject* AInstance, const String& APropName) {
  return GetFloatProp(AInstance, find_prop(AInstance, APropName));
}
void SetFloatProp(TObject* AInstance, PPropInfo APropInfo, double AValue) {
  check_kind(APropInfo, {tkFloat});
  writer(APropInfo).set_float(AInstance, AValue);
}
void SetFloatProp(TObject* AInstance, const String& APropName, double AValue) {
  SetFloatProp(AInstance, find_prop(AInstance, APropName), AValue);
}

// Accepts the same kinds and uses the same accessor as GetOrdProp, so the two are interchangeable.
std::int64_t GetInt64Prop(TObject* AInstance, PPropInfo APropInfo) {
  check_kind(APropInfo, tkOrdinal + TTypeKinds{tkInt64});
  return reader(APropInfo).get_ord(AInstance);
}
std::int64_t GetInt64Prop(TObject* AInstance, const String& APropName) {
  return GetInt64Prop(AInstance, find_prop(AInstance, APropName));
}
void SetInt64Prop(TObject* AInstance, PPropInfo APropInfo, std::int64_t AValue) {
  check_kind(APropInfo, tkOrdinal + TTypeKinds{tkInt64});
  writer(APropInfo).set_ord(AInstance, AValue);
}
void SetInt64Prop(TObject* AInstance, const String& APropName, std::int64_t AValue) {
  SetInt64Prop(AInstance, find_prop(AInstance, APropName), AValue);
}

// --- objects and methods --------------------------------------------------------------------

TObject* GetObjectProp(TObject* AInstance, PPropInfo APropInfo, TClass AMinClass) {
  check_kind(APropInfo, {tkClass});
  TObject* result = reader(APropInfo).get_obj(AInstance);
  // An object of another class is answered with null instead of an exception, so with AMinClass
  // given, null can also mean that the property holds something else.
  if (result && AMinClass && !result->InheritsFrom(AMinClass)) return nullptr;
  return result;
}
TObject* GetObjectProp(TObject* AInstance, const String& APropName, TClass AMinClass) {
  return GetObjectProp(AInstance, find_prop(AInstance, APropName), AMinClass);
}
void SetObjectProp(TObject* AInstance, PPropInfo APropInfo, TObject* AValue) {
  check_kind(APropInfo, {tkClass});
  writer(APropInfo).set_obj(AInstance, AValue);
}
void SetObjectProp(TObject* AInstance, const String& APropName, TObject* AValue) {
  SetObjectProp(AInstance, find_prop(AInstance, APropName), AValue);
}
// Gives the class the property is declared with, not that of the object it holds now, so no
// instance is needed.
TClass GetObjectPropClass(PPropInfo APropInfo) {
  check_kind(APropInfo, {tkClass});
  return APropInfo->PropType->ClassType;
}
TClass GetObjectPropClass(TObject* AInstance, const String& APropName) {
  return GetObjectPropClass(find_prop(AInstance, APropName));
}

Variant GetVariantProp(TObject* AInstance, PPropInfo APropInfo) {
  // Takes properties of the Variant kind alone; values of other kinds are not wrapped in a
  // Variant.
  check_kind(APropInfo, {tkVariant});
  return reader(APropInfo).get_variant(AInstance);
}
Variant GetVariantProp(TObject* AInstance, const String& APropName) {
  return GetVariantProp(AInstance, find_prop(AInstance, APropName));
}
void SetVariantProp(TObject* AInstance, PPropInfo APropInfo, const Variant& AValue) {
  check_kind(APropInfo, {tkVariant});
  writer(APropInfo).set_variant(AInstance, AValue);
}
void SetVariantProp(TObject* AInstance, const String& APropName, const Variant& AValue) {
  SetVariantProp(AInstance, find_prop(AInstance, APropName), AValue);
}

TMethod GetMethodProp(TObject* AInstance, PPropInfo APropInfo) {
  check_kind(APropInfo, {tkMethod});
  return reader(APropInfo).get_method(AInstance);
}
TMethod GetMethodProp(TObject* AInstance, const String& APropName) {
  return GetMethodProp(AInstance, find_prop(AInstance, APropName));
}
// Makes a method for an event type out of any callable. The type must be a method type that
// carries a MethodCalling function; a null or other type raises EPropertyError.
TMethod MakeMethodCalling(PTypeInfo ATypeInfo, std::function<void(TMethodCall&)> ACallable) {
  if (!ATypeInfo || ATypeInfo->Kind != tkMethod || !ATypeInfo->MethodCalling)
    throw EPropertyError(Consts::SInvalidPropertyType, {ATypeInfo ? ATypeInfo->Name : String()});
  return ATypeInfo->MethodCalling(std::move(ACallable));
}
TMethod MakeMethodCalling(PTypeInfo ATypeInfo, std::function<void()> ACallable) {
  // For handlers that do not need the event's arguments: the wrapper ignores the TMethodCall it is
  // given.
  return MakeMethodCalling(ATypeInfo, [ACallable = std::move(ACallable)](TMethodCall&) { ACallable(); });
}
void SetMethodProp(TObject* AInstance, PPropInfo APropInfo, const TMethod& AValue) {
  check_kind(APropInfo, {tkMethod});
  // set_method answers false when it does not accept the method, and that becomes an exception so
  // the failure cannot go unnoticed.
  if (!writer(APropInfo).set_method(AInstance, AValue)) throw EInvalidCast(Consts::SInvalidClassTypecast);
}
void SetMethodProp(TObject* AInstance, const String& APropName, const TMethod& AValue) {
  SetMethodProp(AInstance, find_prop(AInstance, APropName), AValue);
}
