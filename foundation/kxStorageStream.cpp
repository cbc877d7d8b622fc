/*
 * Saves an object tree to a stream as one nested binary record and reads it back. The writer first
 * builds the tree in memory, BeginWriteObject adding objects and WriteProperty filling the latest
 * one, and EndWriting sends it out. The reader goes the other way: BeginReading loads the whole
 * tree, the lookups that follow search it, and EndReading frees it. Values travel behind a numeric
 * type code, so the writing and reading helpers must stay in step.
 */
#include "foundation/kxStorageStream.h"

#include <climits>
#include <memory>
#include <vector>

#include "platform/framework/Consts.h"
#include "platform/rtl/Rtl.h"

namespace {

// These numbers are written to the stream in front of the values, so changing one would make
// existing streams read wrongly. 0 is kept free for a value without a form.
enum : int {
  kTypeBoolean = 1,
  kTypeByte = 2,
  kTypeCurrency = 3,
  kTypeDate = 4,
  kTypeDouble = 5,
  kTypeInteger = 6,
  kTypeSingle = 7,
  kTypeString = 8,
  kTypeWideString = 9
};

// Deeper trees than any form holds are taken for a corrupt stream rather than read until the
// stack runs out.
constexpr int kMaxDepth = 256;

// Both bounds are excluded. 2958465.5, noon of 31 December 9999, passes and 2958466 does not. At
// the other end -693593.75 is still 1 January of the year 1, since the fraction of a negative date
// counts forward within its day.
constexpr double kBeforeFirstDate = -693594; // 31 December of the year 0
constexpr double kAfterLastDate = 2958466;   // 1 January 10000

// Only days of the years 1 to 9999 are dates, for the writer and the reader alike.
bool is_calendar_date(double AValue) { return AValue > kBeforeFirstDate && AValue < kAfterLastDate; }

struct free_object {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};

// 0 for a value the stream has no form for.
int type_code(const Variant& AValue) {
  switch (AValue.VarType()) {
  case varBoolean:
    return kTypeBoolean;
  case varByte:
    return kTypeByte;
  case varCurrency:
    return kTypeCurrency;
  case varDate:
    return is_calendar_date(AValue.AsDateTime()) ? kTypeDate : 0;
  case varDouble:
    return kTypeDouble;
  case varSmallint:
  case varShortInt:
  case varInteger:
  case varWord:
  case varLongWord:
  case varInt64:
    return kTypeInteger;
  case varUInt64:
    // Integers are read back as signed 64-bit values, so an unsigned one above INT64_MAX gets no
    // code.
    return AValue.AsUInt64() <= static_cast<std::uint64_t>(INT64_MAX) ? kTypeInteger : 0;
  case varSingle:
    return kTypeSingle;
  case varString:
    return kTypeString;
  case varOleStr:
  case varUString:
    return kTypeWideString;
  default:
    return 0;
  }
}

// The code must come from type_code for the same value, since it decides which conversion is
// applied; 0 writes nothing.
void write_value(TWriter* AWriter, int ACode, const Variant& AValue) {
  switch (ACode) {
  case kTypeBoolean:
    AWriter->WriteBoolean(AValue.AsBoolean());
    break;
  case kTypeByte:
    AWriter->WriteChar(static_cast<char16_t>(AValue.AsInteger()));
    break;
  case kTypeCurrency:
    AWriter->WriteCurrency(AValue.AsCurrency());
    break;
  case kTypeDate:
    AWriter->WriteDate(AValue.AsDateTime());
    break;
  case kTypeDouble:
    AWriter->WriteFloat(AValue.AsDouble());
    break;
  case kTypeInteger:
    AWriter->WriteInteger(AValue.AsInt64());
    break;
  case kTypeSingle:
    AWriter->WriteSingle(AValue.AsSingle());
    break;
  case kTypeString:
    AWriter->WriteString(AValue.AsString());
    break;
  case kTypeWideString:
    AWriter->WriteWideString(AValue.AsString());
    break;
  }
}

Variant read_value(TReader* AReader, int ACode) {
  switch (ACode) {
  case kTypeBoolean:
    return Variant(AReader->ReadBoolean());
  case kTypeByte:
    return Variant(static_cast<std::uint8_t>(AReader->ReadChar()));
  case kTypeCurrency:
    return Variant(AReader->ReadCurrency());
  case kTypeDate: {
    // The writer leaves other dates out: one here is a damaged stream.
    double date = AReader->ReadDate();
    if (!is_calendar_date(date)) throw EReadError(Consts::SReadError);
    return Variant::FromDate(date);
  }
  case kTypeDouble:
  case kTypeSingle:
    return Variant(AReader->ReadFloat());
  case kTypeInteger: {
    // Written in its smallest form, a 64-bit value included: read it whole.
    std::int64_t value = AReader->ReadInt64();
    // Several integer types share this code, so the original width is not kept: 300 returns as an
    // int and 3000000000 as a 64-bit integer.
    if (value >= INT_MIN && value <= INT_MAX) return Variant(static_cast<int>(value));
    return Variant(value);
  }
  case kTypeString:
    return Variant(StringToAnsi(AReader->ReadString()));
  case kTypeWideString:
    return Variant::FromOleStr(AReader->ReadString());
  default:
    // The length of a value with an unknown code cannot be told, so there is no way to skip it and
    // read on.
    throw EReadError(Consts::SReadError);
  }
}

// A negative count would simply end the loops in ReadFrom and leave the rest misread, so it is
// treated as damage.
int read_count(TReader* AReader) {
  int count = AReader->ReadInteger();
  if (count < 0) throw EReadError(Consts::SReadError);
  return count;
}

// "A/B/C" gives three segments, a name without a slash gives one, and an empty name gives one
// empty segment, so callers can use the last segment without a test.
std::vector<String> split_path(const String& AFullName) {
  std::vector<String> segments;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = AFullName.find(u'/', start);
    segments.push_back(AFullName.substr(start, slash == String::npos ? String::npos : slash - start));
    if (slash == String::npos) return segments;
    start = slash + 1;
  }
}

// The object under which the last segment lives: the segments after the first one followed from
// the root, a segment that names no child leaving the search where it is.
TkxStreamObjectData* find_parent(TkxStreamObjectData* ARoot, const std::vector<String>& ASegments) {
  // For "Form1/Panel1/Button1" the loop looks up "Panel1" alone: the first segment stands for the
  // root and the last is left to the caller. Adding 1 to the index avoids subtracting from an
  // unsigned size.
  TkxStreamObjectData* node = ARoot;
  for (std::size_t i = 1; i + 1 < ASegments.size(); ++i)
    if (TkxStreamObjectData* child = node->FindChild(ASegments[i])) node = child;
  return node;
}

} // namespace

// --- TkxStreamPropertyData, TkxStreamObjectData -------------------------------------------------

KX_CLASS_INFO(TkxStreamPropertyData) {}

KX_CLASS_INFO(TkxStreamObjectData) {}

// Both lists own their items, so freeing an object frees its whole subtree.
TkxStreamObjectData::TkxStreamObjectData(const String& AName, const String& AClassName)
    : FClassName(AClassName), FChildren(new TObjectList(true)), FName(AName),
      FProperties(new TObjectList(true)) {}

TkxStreamObjectData::~TkxStreamObjectData() {
  TObject::Free(FProperties);
  TObject::Free(FChildren);
}

// The comparison respects case, and of several children with the same name the first is returned.
TkxStreamObjectData* TkxStreamObjectData::FindChild(const String& AName) const {
  for (int i = 0; i < GetChildCount(); ++i)
    if (GetChild(i)->GetName() == AName) return GetChild(i);
  return nullptr;
}

// The order here is the format, and ReadFrom must follow it step by step: name, class name,
// property count, then name, code and value of each property, child count, then the children in
// the same form.
void TkxStreamObjectData::WriteTo(TWriter* AWriter) const {
  AWriter->WriteString(FName);
  AWriter->WriteString(FClassName);
  AWriter->WriteInteger(GetPropertyCount());
  for (int i = 0; i < GetPropertyCount(); ++i) {
    TkxStreamPropertyData* property = GetProperty(i);
    int code = type_code(property->GetValue());
    AWriter->WriteString(property->GetName());
    AWriter->WriteInteger(code);
    write_value(AWriter, code, property->GetValue());
  }
  AWriter->WriteInteger(GetChildCount());
  for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->WriteTo(AWriter);
}

TkxStreamObjectData* TkxStreamObjectData::ReadFrom(TReader* AReader, int ADepth) {
  if (ADepth > kMaxDepth) throw EReadError(Consts::SReadError);
  String name = AReader->ReadString();
  String class_name = AReader->ReadString();
  // Holds the unfinished object, so that an exception from a damaged stream frees it along with
  // what was already added.
  std::unique_ptr<TkxStreamObjectData, free_object> result(NewObject<TkxStreamObjectData>(name, class_name));
  // Counts are not trusted for reserving: each entry must be read before the next is made.
  for (int i = 0, count = read_count(AReader); i < count; ++i) {
    String property_name = AReader->ReadString();
    int code = AReader->ReadInteger();
    Variant value = read_value(AReader, code);
    result->AddProperty(NewObject<TkxStreamPropertyData>(property_name, value));
  }
  for (int i = 0, count = read_count(AReader); i < count; ++i)
    result->AddChild(ReadFrom(AReader, ADepth + 1));
  return result.release();
}

// --- TkxStreamReader ----------------------------------------------------------------------------

KX_CLASS_INFO(TkxStreamReader) {}

TkxStreamReader::TkxStreamReader(const String& AStorageName, TStream* AStorageStream)
    : TkxCustomReader(AStorageName, AStorageStream) {}

TkxStreamReader::~TkxStreamReader() { FreeTree(); }

// FCurrentObject points into the tree without owning it, so it and its name are cleared together
// with the root; otherwise FindObject could return a freed object.
void TkxStreamReader::FreeTree() {
  FreeAndNil(FRootObject);
  FCurrentObject = nullptr;
  FCurrentObjectFullName.clear();
}

bool TkxStreamReader::CanReadStorage() { return FStorageStream && FStorageStream->GetSize() > 0; }

// The stream must exist, which CanReadStorage checks. At the end of the stream no tree is made and
// later lookups find nothing. If reading fails, the root stays null and FReader is freed before
// the exception goes on.
void TkxStreamReader::BeginReading() {
  FreeTree();
  if (FStorageStream->GetPosition() >= FStorageStream->GetSize()) return;
  FReader = NewObject<TReader>(FStorageStream);
  try {
    FRootObject = TkxStreamObjectData::ReadFrom(FReader);
  } catch (...) {
    FreeAndNil(FReader);
    throw;
  }
  FreeAndNil(FReader);
}

void TkxStreamReader::EndReading() { FreeTree(); }

TkxStreamObjectData* TkxStreamReader::FindObject(const String& AObjectFullName) {
  // The last object found is remembered, so reading its properties one by one does not search the
  // tree again. A failed search leaves the remembered object in place.
  if (FCurrentObject && FCurrentObjectFullName == AObjectFullName) return FCurrentObject;
  if (!FRootObject) return nullptr;
  std::vector<String> segments = split_path(AObjectFullName);
  TkxStreamObjectData* found = nullptr;
  if (segments.size() == 1)
    found = FRootObject->GetName() == segments[0] ? FRootObject : nullptr;
  else
    found = find_parent(FRootObject, segments)->FindChild(segments.back());
  if (found) {
    FCurrentObject = found;
    FCurrentObjectFullName = AObjectFullName;
  }
  return found;
}

void TkxStreamReader::ReadProperties(const String& AObjectFullName, const String&, TStrings* AProperties) {
  if (TkxStreamObjectData* object = FindObject(AObjectFullName))
    for (int i = 0; i < object->GetPropertyCount(); ++i) AProperties->Add(object->GetProperty(i)->GetName());
}

Variant TkxStreamReader::ReadProperty(const String& AObjectFullName, const String&, const String& AName) {
  if (TkxStreamObjectData* object = FindObject(AObjectFullName))
    for (int i = 0; i < object->GetPropertyCount(); ++i)
      if (object->GetProperty(i)->GetName() == AName) return object->GetProperty(i)->GetValue();
  return Null();
}

void TkxStreamReader::ReadChildren(const String& AObjectFullName, const String&,
                                   TStrings* AChildrenClassNames, TStrings* AChildrenNames) {
  if (TkxStreamObjectData* object = FindObject(AObjectFullName))
    for (int i = 0; i < object->GetChildCount(); ++i) {
      AChildrenNames->Add(object->GetChild(i)->GetName());
      AChildrenClassNames->Add(object->GetChild(i)->GetClassName());
    }
}

// --- TkxStreamWriter ----------------------------------------------------------------------------

KX_CLASS_INFO(TkxStreamWriter) {}

TkxStreamWriter::TkxStreamWriter(const String& AStorageName, bool AReCreate, TStream* AStorageStream)
    : TkxCustomWriter(AStorageName, AReCreate, AStorageStream) {}

TkxStreamWriter::~TkxStreamWriter() { FreeTree(); }

void TkxStreamWriter::FreeTree() {
  FreeAndNil(FRootObject);
  FCurrentObject = nullptr;
}

bool TkxStreamWriter::CanWriteStorage() { return FStorageStream != nullptr; }

// Drops a tree left over from a walk that did not reach EndWriting.
void TkxStreamWriter::BeginWriting() { FreeTree(); }

void TkxStreamWriter::EndWriting() {
  if (!FRootObject) return;
  FWriter = NewObject<TWriter>(FStorageStream);
  try {
    FRootObject->WriteTo(FWriter);
  } catch (...) {
    FreeAndNil(FWriter);
    FreeTree();
    throw;
  }
  FreeAndNil(FWriter);
  FreeTree();
}

void TkxStreamWriter::BeginWriteObject(const String& AObjectFullName, const String& AClassName) {
  std::vector<String> segments = split_path(AObjectFullName);
  // Cleared first, so that if no object is made below, the properties that follow are dropped
  // instead of landing in the previous object. That happens for a second root and for a child that
  // arrives before there is a root.
  FCurrentObject = nullptr;
  if (segments.size() == 1) {
    if (FRootObject) return;
    FRootObject = NewObject<TkxStreamObjectData>(segments[0], AClassName);
    FCurrentObject = FRootObject;
  } else if (FRootObject) {
    auto* object = NewObject<TkxStreamObjectData>(segments.back(), AClassName);
    find_parent(FRootObject, segments)->AddChild(object);
    FCurrentObject = object;
  }
}

// The object name is not looked at: the value goes to the object begun last, so an object's
// properties have to be written before its first child begins.
void TkxStreamWriter::WriteProperty(const String&, const String&, const String& AName,
                                    const Variant& AValue) {
  // A value the stream has no form for is left out: its name alone would spoil what follows.
  if (FCurrentObject && type_code(AValue) != 0)
    FCurrentObject->AddProperty(NewObject<TkxStreamPropertyData>(AName, AValue));
}
