/*
 * Turns a component and its children into a compact tagged byte stream and back. TWriter walks the
 * published properties, leaves out values equal to their default or to an ancestor's, and writes a
 * name, a type tag and the value for the rest. TReader follows the same grammar, so a change of
 * tag, order or end mark on one side needs its match on the other. References travel as names;
 * those not yet known are queued and resolved once the root is read, and then Loaded runs. Path,
 * ancestor, owner and parent are reader or writer state, saved and restored around nested levels.
 */
#include "platform/framework/Filer.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/framework/Consts.h"
#include "platform/rtl/Rtl.h"
#include "platform/rtl/Variant.h"

namespace {

// put_le stores the low byte first, so this goes out as 54 50 46 30, the letters in reading order.
constexpr std::uint32_t kSignature = 0x30465054; // "TPF0"
// Nested lists and collections deeper than this are taken for a corrupt stream.
constexpr int kMaxDepth = 256;

bool is_ascii(StringView AText) {
  for (char16_t c : AText)
    if (c >= 0x80) return false;
  return true;
}

// Shifts instead of copying memory, so the stream has the same byte order on any host: a 16-bit
// 0x1234 becomes 34 12. T may be at most eight bytes wide.
template <class T> void put_le(std::uint8_t* AOut, T AValue) {
  for (std::size_t i = 0; i < sizeof(T); ++i)
    AOut[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(AValue) >> (8 * i));
}
// One level of nesting, counted for as long as the guard lives: an exception leaving the level
// takes its count along, so a reader that goes on after it is not held to a smaller depth.
class depth_guard {
public:
  explicit depth_guard(int& ADepth) : FDepth(ADepth) {
    // Level 256 still passes and level 257 throws. A destructor does not run for an object whose
    // constructor threw, so the count has to be taken back by hand here.
    if (++FDepth > kMaxDepth) {
      --FDepth;
      throw EReadError(Consts::SInvalidImage);
    }
  }
  ~depth_guard() { --FDepth; }
  depth_guard(const depth_guard&) = delete;
  depth_guard& operator=(const depth_guard&) = delete;

private:
  int& FDepth;
};

// The inverse of put_le. The final cast restores the sign for a signed T: the bytes FE FF read as
// a 16-bit integer give -2.
template <class T> T get_le(const std::uint8_t* AIn) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<std::uint64_t>(AIn[i]) << (8 * i);
  return static_cast<T>(value);
}

} // namespace

// Builds the 80-bit format: eight mantissa bytes whose top bit is the explicit leading 1, then a
// word with the sign and a 15-bit exponent. For 1.0 the exponent field is 1023, so the mantissa is
// 0x8000000000000000 and the stored exponent 1023 - 1023 + 16383 = 16383. No precision is lost,
// since the target has more bits.
void DoubleToExtended(double AValue, std::uint8_t ABytes[10]) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(AValue);
  std::uint16_t sign = static_cast<std::uint16_t>((bits >> 63) << 15);
  int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
  std::uint64_t mantissa;
  int biased;
  if (exponent == 0 && fraction == 0) {
    mantissa = 0;
    biased = 0;
  } else if (exponent == 0x7FF) {
    // Infinity has only the leading bit set. A NaN also gets the next bit, which makes it a quiet
    // one, and keeps its payload.
    mantissa = fraction ? 0xC000000000000000ull | (fraction << 11) : 0x8000000000000000ull;
    biased = 0x7FFF;
  } else if (exponent == 0) {
    // A denormal double is a normal extended.
    mantissa = fraction << 11;
    // Starts from the exponent denormals share and shifts until the leading bit is set. The
    // smallest one has fraction 1, so the mantissa starts at bit 11 and takes 52 shifts, and the
    // exponent goes from 15361 to 15309.
    biased = 1 - 1023 + 16383;
    while (!(mantissa & 0x8000000000000000ull)) {
      mantissa <<= 1;
      --biased;
    }
  } else {
    // The 52 fraction bits move up by 11 to sit right under the leading bit, which a double leaves
    // implied.
    mantissa = 0x8000000000000000ull | (fraction << 11);
    biased = exponent - 1023 + 16383;
  }
  put_le(ABytes, mantissa);
  put_le(ABytes + 8, static_cast<std::uint16_t>(sign | biased));
}

// The mantissa is taken as a whole number, hence the extra 63 in the exponent: for 1.0 it is 2^63
// scaled by 2^-63. Converting it to double rounds 64 bits to 53. Values too large for a double
// become infinity in ldexp. The sign is applied last, so negative zero survives.
double ExtendedToDouble(const std::uint8_t ABytes[10]) {
  auto mantissa = get_le<std::uint64_t>(ABytes);
  auto top = get_le<std::uint16_t>(ABytes + 8);
  bool negative = top & 0x8000;
  int biased = top & 0x7FFF;
  double result;
  if (biased == 0 && mantissa == 0)
    result = 0;
  else if (biased == 0x7FFF)
    result = (mantissa << 1) == 0 ? HUGE_VAL : std::nan("");
  else
    result = std::ldexp(static_cast<double>(mantissa), biased - 16383 - 63);
  return negative ? -result : result;
}

KX_CLASS_INFO(TFiler) {}

// --- TComponent's streaming -----------------------------------------------------------------

void TComponent::ReadState(TReader* AReader) { AReader->ReadData(this); }

// WriteComponent calls this and it leads back into the same writer's WriteData; ReadState does the
// same for the reader.
void TComponent::WriteState(TWriter* AWriter) { AWriter->WriteData(this); }

// Writes with no ancestor, so properties are compared with their declared defaults alone.
void TStream::WriteComponent(TComponent* AInstance) {
  TWriter writer(this);
  writer.WriteDescendent(AInstance, nullptr);
}

// With a null AInstance the component is created from the class name in the stream. The reader
// gives back a byte it only peeked at when it goes out of scope, so the stream is left right
// behind the component.
TComponent* TStream::ReadComponent(TComponent* AInstance) {
  TReader reader(this);
  return reader.ReadRootComponent(AInstance);
}

// --- TWriter --------------------------------------------------------------------------------

KX_CLASS_INFO(TWriter) {}

TWriter::TWriter(TStream* AStream, int) : TFiler(AStream) {}

void TWriter::WriteValue(TValueType AValue) {
  auto byte = static_cast<std::uint8_t>(AValue);
  Write(&byte, 1);
}

// Picks the narrowest tag that holds the value: 127 takes one byte after the tag, while 200 is
// past the signed 8-bit range and is written as vaInt16 with C8 00. Readers therefore have to
// accept each width.
void TWriter::WriteInteger(std::int64_t AValue) {
  std::uint8_t bytes[9];
  std::int64_t size;
  if (AValue >= INT8_MIN && AValue <= INT8_MAX) {
    bytes[0] = vaInt8;
    size = 1;
  } else if (AValue >= INT16_MIN && AValue <= INT16_MAX) {
    bytes[0] = vaInt16;
    size = 2;
  } else if (AValue >= INT32_MIN && AValue <= INT32_MAX) {
    bytes[0] = vaInt32;
    size = 4;
  } else {
    bytes[0] = vaInt64;
    size = 8;
  }
  for (std::int64_t i = 0; i < size; ++i)
    bytes[1 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(AValue) >> (8 * i));
  Write(bytes, 1 + size);
}

void TWriter::WriteBoolean(bool AValue) { WriteValue(AValue ? vaTrue : vaFalse); }

void TWriter::WriteChar(char16_t AValue) { WriteString(String(1, AValue)); }

// Goes out in the 80-bit form, eleven bytes with the tag, although the source is a double;
// ReadFloat takes it back without loss.
void TWriter::WriteFloat(double AValue) {
  std::uint8_t bytes[11] = {vaExtended};
  DoubleToExtended(AValue, bytes + 1);
  Write(bytes, 11);
}

void TWriter::WriteSingle(float AValue) {
  std::uint8_t bytes[5] = {vaSingle};
  put_le(bytes + 1, std::bit_cast<std::uint32_t>(AValue));
  Write(bytes, 5);
}

void TWriter::WriteDouble(double AValue) {
  std::uint8_t bytes[9] = {vaDouble};
  put_le(bytes + 1, std::bit_cast<std::uint64_t>(AValue));
  Write(bytes, 9);
}

// Stores the scaled integer and not a floating value, so the amount stays exact: 1.5 is written as
// 15000.
void TWriter::WriteCurrency(Currency AValue) {
  std::uint8_t bytes[9] = {vaCurrency};
  put_le(bytes + 1, static_cast<std::uint64_t>(AValue.Raw()));
  Write(bytes, 9);
}

void TWriter::WriteDate(double AValue) {
  std::uint8_t bytes[9] = {vaDate};
  put_le(bytes + 1, std::bit_cast<std::uint64_t>(AValue));
  Write(bytes, 9);
}

// Chooses the shortest suitable form. ASCII text takes a one-byte length up to 255 characters and
// a four-byte one beyond; an empty string counts as ASCII. Other text goes as UTF-8 only if that
// is shorter than two bytes per unit: an "a" with an "é" needs 3 bytes against 4, but a lone "é"
// needs 2 against 2 and goes wide.
void TWriter::WriteString(const String& AValue) {
  if (is_ascii(AValue)) {
    std::string bytes = StringToUTF8(AValue);
    if (bytes.size() <= 255) {
      std::uint8_t head[2] = {vaString, static_cast<std::uint8_t>(bytes.size())};
      Write(head, 2);
    } else {
      std::uint8_t head[5] = {vaLString};
      put_le(head + 1, static_cast<std::uint32_t>(bytes.size()));
      Write(head, 5);
    }
    Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  } else if (StringToUTF8(AValue).size() < AValue.size() * 2) {
    WriteUTF8Str(AValue);
  } else {
    WriteWideString(AValue);
  }
}

void TWriter::WriteUTF8Str(const String& AValue) {
  std::string bytes = StringToUTF8(AValue);
  std::uint8_t head[5] = {vaUTF8String};
  put_le(head + 1, static_cast<std::uint32_t>(bytes.size()));
  Write(head, 5);
  Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// The stored length counts UTF-16 units, not bytes, so readers double it before they read or skip.
void TWriter::WriteWideString(const String& AValue) {
  std::uint8_t head[5] = {vaWString};
  put_le(head + 1, static_cast<std::uint32_t>(AValue.size()));
  Write(head, 5);
  std::vector<std::uint8_t> bytes(AValue.size() * 2);
  for (std::size_t i = 0; i < AValue.size(); ++i)
    put_le(bytes.data() + 2 * i, static_cast<std::uint16_t>(AValue[i]));
  Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// The tag is all that records the type, and integers go through WriteInteger, so a variant may
// come back narrower than it was: an Integer 5 is read as an 8-bit value.
void TWriter::WriteVariant(const Variant& AValue) {
  if (VarIsArray(AValue)) {
    WriteValue(vaList);
    // The low bound is not stored; ReadVariant rebuilds the array from index 0.
    for (int i = VarArrayLowBound(AValue, 1); i <= VarArrayHighBound(AValue, 1); ++i) {
      Variant item = AValue.GetElement(i);
      // vaNull would end the list here: a Null element is written as the identifier Null.
      if (VarIsNull(item)) {
        WriteValue(vaIdent);
        WriteStr(u"Null");
      } else {
        WriteVariant(item);
      }
    }
    WriteListEnd();
    return;
  }
  // The mask drops flag bits so that the base type alone selects the tag. A type without a case
  // raises EWriteError.
  switch (AValue.VarType() & varTypeMask) {
  case varEmpty:
    WriteValue(vaNil);
    break;
  case varNull:
    WriteValue(vaNull);
    break;
  case varOleStr:
    WriteWideString(AValue.AsString());
    break;
  case varString:
  case varUString:
    WriteString(AValue.AsString());
    break;
  case varShortInt:
  case varByte:
  case varSmallint:
  case varWord:
  case varInteger:
  case varLongWord:
  case varInt64:
    WriteInteger(AValue.AsInt64());
    break;
  case varSingle:
    WriteSingle(AValue.AsSingle());
    break;
  case varDouble:
    WriteFloat(AValue.AsDouble());
    break;
  case varDate:
    WriteDate(AValue.AsDateTime());
    break;
  case varCurrency:
    WriteCurrency(AValue.AsCurrency());
    break;
  case varBoolean:
    WriteBoolean(AValue.AsBoolean());
    break;
  default:
    throw EWriteError(Consts::SWriteError);
  }
}

// These four names have one-byte tags of their own, which ReadIdent turns back into the same text.
// A Boolean enumeration value thus takes the same form as WriteBoolean gives it.
void TWriter::WriteIdent(const String& AIdent) {
  if (SameText(AIdent, u"False"))
    WriteValue(vaFalse);
  else if (SameText(AIdent, u"True"))
    WriteValue(vaTrue);
  else if (SameText(AIdent, u"Null"))
    WriteValue(vaNull);
  else if (SameText(AIdent, u"nil"))
    WriteValue(vaNil);
  else {
    WriteValue(vaIdent);
    WriteStr(AIdent);
  }
}

// The length has one byte, so the text is limited to 255 bytes of UTF-8. The cut moves back over
// continuation bytes to keep characters whole: if byte 254 starts a two-byte character, byte 255
// is its tail and the cut falls to 254.
void TWriter::WriteStr(const String& AValue) {
  std::string bytes = StringToUTF8(AValue);
  if (bytes.size() > 255) {
    std::size_t cut = 255;
    while (cut > 0 && (static_cast<std::uint8_t>(bytes[cut]) & 0xC0) == 0x80) --cut;
    bytes.resize(cut);
  }
  auto length = static_cast<std::uint8_t>(bytes.size());
  Write(&length, 1);
  Write(bytes.data(), length);
}

// A set is a run of element names closed by an empty string, lowest bit first: bits 0 and 2 give
// two names and the terminator. Names come from the element type if ASetType has one, otherwise
// from ASetType itself; ReadSet must choose in the same way.
void TWriter::WriteSet(PTypeInfo ASetType, std::int64_t AValue) {
  WriteValue(vaSet);
  PTypeInfo element = ASetType && ASetType->CompType ? ASetType->CompType : ASetType;
  for (int i = 0; i < 64; ++i)
    if (static_cast<std::uint64_t>(AValue) & (std::uint64_t(1) << i)) WriteStr(GetEnumName(element, i));
  WriteStr(u"");
}

// The byte count stands before the data, so the data is collected in memory first to learn its
// size.
void TWriter::WriteBinary(const TStreamProc& AWriteData) {
  TMemoryStream data;
  AWriteData(&data);
  WriteValue(vaBinary);
  std::uint8_t count[4];
  put_le(count, static_cast<std::uint32_t>(data.GetSize()));
  Write(count, 4);
  Write(data.GetMemory(), data.GetSize());
}

void TWriter::WriteSignature() {
  std::uint8_t bytes[4];
  put_le(bytes, kSignature);
  Write(bytes, 4);
}

// FPropPath holds the enclosing sub-objects, each with a dot, so Size inside Font is stored as
// Font.Size. TReader::ReadProperty walks that path back.
void TWriter::WritePropName(const String& AName) { WriteStr(FPropPath + AName); }

// The same declaration serves both directions: a writer ignores the read procedure and a reader
// the write one. Without data not even the name is written, as a name with no value would upset
// the reader.
void TWriter::DefineProperty(const String& AName, TReaderProc, TWriterProc AWriteData, bool AHasData) {
  if (!AHasData || !AWriteData) return;
  WritePropName(AName);
  AWriteData(this);
}

void TWriter::DefineBinaryProperty(const String& AName, TStreamProc, TStreamProc AWriteData, bool AHasData) {
  if (!AHasData || !AWriteData) return;
  WritePropName(AName);
  WriteBinary(AWriteData);
}

// Each item is a list of properties named from the item itself, so the path is cleared for the
// loop. Both it and the ancestor are put back on the exception path too. A null collection is
// written as an empty one.
void TWriter::WriteCollection(TCollection* AValue) {
  WriteValue(vaCollection);
  String path = FPropPath;
  TPersistent* ancestor = FAncestor;
  // Items are compared with their defaults: the collection as a whole was compared already.
  FPropPath.clear();
  FAncestor = nullptr;
  try {
    if (AValue)
      for (int i = 0; i < AValue->GetCount(); ++i) {
        WriteListBegin();
        WriteProperties(AValue->GetItem(i));
        WriteListEnd();
      }
  } catch (...) {
    FPropPath = path;
    FAncestor = ancestor;
    throw;
  }
  FPropPath = path;
  FAncestor = ancestor;
  WriteListEnd();
}

// A property that cannot be read is passed over, and one that cannot be written is kept only in
// the sub-object case below. IsStoredProp can still veto either.
void TWriter::WriteProperties(TPersistent* AInstance) {
  for (PPropInfo info : GetPropList(AInstance)) {
    if (!info->Access->readable()) continue;
    bool writable = info->Access->writable();
    if (!writable && info->PropType->Kind == tkClass) {
      // A read-only object property streams when it holds a persistent sub-object of its own.
      auto* value = dynamic_cast<TPersistent*>(GetObjectProp(AInstance, info));
      auto* component = dynamic_cast<TComponent*>(value);
      // A component that is not a subcomponent is a mere reference, and the reader could not set
      // it through a read-only property.
      writable = value && (!component || component->GetComponentStyle().Contains(csSubComponent));
    }
    if (writable && IsStoredProp(AInstance, info)) WriteProperty(AInstance, info);
  }
  // Extra data that is not a published property comes after the published ones, through
  // DefineProperty and DefineBinaryProperty.
  define_properties(AInstance, this);
}

// Must stay the mirror of TReader::find_reference: "Owner" for the root, Owner.Name for a
// component inside another named owner, and the bare name otherwise.
String TWriter::component_reference(TComponent* AComponent) const {
  if (AComponent == FLookupRoot) return u"Owner";
  if (AComponent->GetOwner() && AComponent->GetOwner() != FLookupRoot &&
      !AComponent->GetOwner()->GetName().empty())
    return AComponent->GetOwner()->GetName() + u"." + AComponent->GetName();
  return AComponent->GetName();
}

// Demands the same name and the same kind, so WriteProperty can call the same getter on both
// objects. Null means there is nothing to compare with, and defaults apply.
PPropInfo TWriter::ancestor_property(PPropInfo APropInfo) const {
  if (!FAncestor) return nullptr;
  PPropInfo info = GetPropInfo(FAncestor, APropInfo->Name);
  if (!info || !info->Access->readable() || info->PropType->Kind != APropInfo->PropType->Kind) return nullptr;
  return info;
}

// Runs AWrite into a scratch stream so that two values can be compared by their stored form. The
// scratch writer has the same roots, so references get the same names, but no ancestor, so values
// are not dropped for matching one.
std::string TWriter::written_bytes(const std::function<void(TWriter&)>& AWrite) const {
  TMemoryStream stream;
  {
    TWriter writer(&stream);
    writer.FRoot = FRoot;
    writer.FLookupRoot = FLookupRoot;
    AWrite(writer);
  }
  return std::string(static_cast<const char*>(stream.GetMemory()),
                     static_cast<std::size_t>(stream.GetSize()));
}

// Identical pointers match at once, two nulls included. Otherwise both must be components, since
// names are what makes them comparable.
bool TWriter::same_reference(TObject* AValue, TObject* AAncestorValue) const {
  if (AValue == AAncestorValue) return true;
  auto* value = dynamic_cast<TComponent*>(AValue);
  auto* ancestor = dynamic_cast<TComponent*>(AAncestorValue);
  if (!value || !ancestor) return false;
  // The root and the components it owns stand for the ancestor's of the same name.
  if (value == FLookupRoot) return ancestor == FRootAncestor;
  return !value->GetName().empty() && SameText(value->GetName(), ancestor->GetName()) &&
         value->GetOwner() == FLookupRoot && ancestor->GetOwner() == FRootAncestor;
}

// Decides first whether the value needs storing and returns before writing anything if not; the
// name must not go out without a value after it.
void TWriter::WriteProperty(TPersistent* AInstance, PPropInfo APropInfo) {
  PTypeInfo type = APropInfo->PropType;
  // With an ancestor a value is written where it differs from the ancestor's, defaults or not.
  PPropInfo ancestorInfo = ancestor_property(APropInfo);
  TPersistent* ancestor = ancestorInfo ? FAncestor : nullptr;
  switch (type->Kind) {
  case tkInteger:
  case tkChar:
  case tkWChar:
  case tkEnumeration:
  case tkSet: {
    std::int64_t value = GetOrdProp(AInstance, APropInfo);
    // With NoDefault and no ancestor an ordinal is written whatever it is, zero included.
    if (ancestor ? value == GetOrdProp(ancestor, ancestorInfo)
                 : APropInfo->Default != NoDefault && value == APropInfo->Default)
      return;
    WritePropName(APropInfo->Name);
    if (type->Kind == tkInteger)
      WriteInteger(value);
    else if (type->Kind == tkEnumeration)
      WriteIdent(GetEnumName(type, static_cast<int>(value)));
    else if (type->Kind == tkSet)
      WriteSet(type, value);
    else
      WriteChar(static_cast<char16_t>(value));
    return;
  }
  case tkInt64: {
    std::int64_t value = GetInt64Prop(AInstance, APropInfo);
    // Unlike the smaller ordinals, a 64-bit property without a declared default is taken to
    // default to 0.
    if (ancestor ? value == GetInt64Prop(ancestor, ancestorInfo)
                 : value == (APropInfo->Default != NoDefault ? APropInfo->Default : 0))
      return;
    WritePropName(APropInfo->Name);
    WriteInteger(value);
    return;
  }
  case tkFloat: {
    double value = GetFloatProp(AInstance, APropInfo);
    // Without an ancestor only zero is left out; a declared default plays no part for floats.
    if (ancestor ? value == GetFloatProp(ancestor, ancestorInfo) : value == 0) return;
    WritePropName(APropInfo->Name);
    if (type->FloatType == ftSingle)
      WriteSingle(static_cast<float>(value));
    else if (type->FloatType == ftCurr)
      WriteCurrency(Currency(value));
    else if (type->Name == u"TDateTime" || type->Name == u"TDate" || type->Name == u"TTime")
      WriteDate(value);
    else
      WriteFloat(value);
    return;
  }
  case tkString:
  case tkLString:
  case tkWString:
  case tkUString: {
    String value = GetStrProp(AInstance, APropInfo);
    if (ancestor ? value == GetStrProp(ancestor, ancestorInfo) : value.empty()) return;
    WritePropName(APropInfo->Name);
    WriteString(value);
    return;
  }
  case tkClass: {
    TObject* value = GetObjectProp(AInstance, APropInfo);
    TObject* ancestorValue = ancestor ? GetObjectProp(ancestor, ancestorInfo) : nullptr;
    auto* component = dynamic_cast<TComponent*>(value);
    // Separates a component that lives elsewhere, which is stored by name, from one that is part
    // of this object, whose properties are stored in place.
    bool reference = component && !component->GetComponentStyle().Contains(csSubComponent);
    if (!value) {
      // A reference the ancestor has and the descendant cleared.
      auto* cleared = dynamic_cast<TComponent*>(ancestorValue);
      if (cleared && !cleared->GetComponentStyle().Contains(csSubComponent) &&
          APropInfo->Access->writable()) {
        WritePropName(APropInfo->Name);
        WriteValue(vaNil);
      }
      return;
    }
    if (reference) {
      // An unnamed component cannot be found again by a reader, so the reference is left out.
      if (component->GetName().empty() || (ancestor && same_reference(component, ancestorValue))) return;
      WritePropName(APropInfo->Name);
      WriteIdent(component_reference(component));
    } else if (auto* collection = dynamic_cast<TCollection*>(value)) {
      // A collection is written whole unless it would be written as the ancestor's is.
      auto* other = dynamic_cast<TCollection*>(ancestorValue);
      if (other && written_bytes([&](TWriter& AWriter) { AWriter.WriteCollection(collection); }) ==
                       written_bytes([&](TWriter& AWriter) { AWriter.WriteCollection(other); }))
        return;
      WritePropName(APropInfo->Name);
      WriteCollection(collection);
    } else if (auto* persistent = dynamic_cast<TPersistent*>(value)) {
      String path = FPropPath;
      TPersistent* saved = FAncestor;
      // A sub-object has no tag of its own: its properties are written under a longer path. Its
      // ancestor is the matching sub-object, or null, in which case the nested values are compared
      // with defaults.
      FPropPath += APropInfo->Name + u".";
      FAncestor = dynamic_cast<TPersistent*>(ancestorValue);
      try {
        WriteProperties(persistent);
      } catch (...) {
        FPropPath = path;
        FAncestor = saved;
        throw;
      }
      FPropPath = path;
      FAncestor = saved;
    }
    return;
  }
  case tkVariant: {
    Variant value = GetVariantProp(AInstance, APropInfo);
    // Empty is written as vaNil, so an emptied value that the ancestor has is written too.
    if (ancestor ? written_bytes([&](TWriter& AWriter) { AWriter.WriteVariant(value); }) ==
                       written_bytes([&](TWriter& AWriter) {
                         AWriter.WriteVariant(GetVariantProp(ancestor, ancestorInfo));
                       })
                 : VarIsEmpty(value))
      return;
    WritePropName(APropInfo->Name);
    WriteVariant(value);
    return;
  }
  default:
    // Methods are bound in code here, never by name from a stream.
    return;
  }
}

void TWriter::WriteData(TComponent* AInstance) {
  // A component its ancestor has too is marked inherited: the reader finds it instead of making it.
  if (FAncestor) {
    // The high four bits mark this byte as a prefix and the low four carry the flags. The reader
    // tests the high half to tell it from the length byte of the class name.
    std::uint8_t prefix = 0xF0 | static_cast<std::uint8_t>(TFilerFlags{ffInherited}.Bits());
    Write(&prefix, 1);
  }
  WriteStr(AInstance->ClassName());
  WriteStr(AInstance->GetName());
  WriteProperties(AInstance);
  // Ends the properties; the end mark below ends the children. Both are written even when children
  // are ignored, because ReadData expects the two lists.
  WriteListEnd();
  if (!FIgnoreChildren) {
    TComponent* root = FRoot;
    AInstance->GetChildren([this](TComponent* AChild) { WriteComponent(AChild); }, root);
  }
  WriteListEnd();
}

// The ancestor applies to this component and what is written within it, so it is saved here and
// restored on both ways out. A component with no counterpart gets null and is stored as a new one.
void TWriter::WriteComponent(TComponent* AComponent) {
  TPersistent* saved = FAncestor;
  // The root's ancestor is given; a component the root owns descends from the ancestor's
  // component of the same name.
  if (AComponent != FRoot)
    FAncestor = FRootAncestor && AComponent->GetOwner() == FRoot && !AComponent->GetName().empty()
                    ? FRootAncestor->FindComponent(AComponent->GetName())
                    : nullptr;
  AComponent->IncludeState(csWriting);
  try {
    AComponent->WriteState(this);
  } catch (...) {
    AComponent->ExcludeState(csWriting);
    FAncestor = saved;
    throw;
  }
  AComponent->ExcludeState(csWriting);
  FAncestor = saved;
}

// The roots and ancestors must be set before WriteComponent runs, which compares against FRoot and
// keeps FAncestor as given for the root.
void TWriter::WriteDescendent(TComponent* ARoot, TComponent* AAncestor) {
  FRootAncestor = AAncestor;
  FAncestor = AAncestor;
  FRoot = ARoot;
  FLookupRoot = ARoot;
  WriteSignature();
  WriteComponent(ARoot);
}

void TWriter::WriteRootComponent(TComponent* ARoot) { WriteDescendent(ARoot, nullptr); }

// --- TReader --------------------------------------------------------------------------------

KX_CLASS_INFO(TReader) {}

TReader::TReader(TStream* AStream, int) : TFiler(AStream) {}

TReader::~TReader() {
  // A value only looked at stays in the stream for whoever reads next.
  if (FPeek >= 0) FStream->Seek(-1, soCurrent);
}

void TReader::PropValueError() { throw EReadError(Consts::SInvalidPropertyValue); }

void TReader::PropertyError(const String& AName) { throw EReadError(Consts::SUnknownProperty, {AName}); }

// Lets a corrupt length fail before memory is reserved for it. A stream that reports a negative
// position or size is not checked. The count runs from the stream position, so a peeked byte has
// to be used up before the call.
void TReader::check_available(std::int64_t ACount) {
  if (ACount < 0) throw EReadError(Consts::SReadError);
  std::int64_t position = FStream->GetPosition();
  std::int64_t size = FStream->GetSize();
  if (position >= 0 && size >= 0 && ACount > size - position) throw EReadError(Consts::SReadError);
}

// A peeked byte has already left the stream, so it must be delivered first; the rest is read
// behind it. A count of zero touches neither.
void TReader::Read(void* ABuffer, std::int64_t ACount) {
  if (ACount <= 0) return;
  auto* out = static_cast<std::uint8_t*>(ABuffer);
  if (FPeek >= 0) {
    *out++ = static_cast<std::uint8_t>(FPeek);
    FPeek = -1;
    --ACount;
  }
  if (ACount) FStream->ReadBuffer(out, ACount);
}

std::uint8_t TReader::read_byte() {
  std::uint8_t byte;
  Read(&byte, 1);
  return byte;
}

// Reads the data away in blocks instead of seeking: 10000 bytes go as 4096, 4096 and 1808. A
// peeked byte counts as the first one skipped.
void TReader::skip_bytes(std::int64_t ACount) {
  if (ACount <= 0) return;
  if (FPeek >= 0) {
    FPeek = -1;
    --ACount;
  }
  check_available(ACount);
  std::uint8_t buffer[4096];
  while (ACount > 0) {
    std::int64_t n = std::min<std::int64_t>(ACount, sizeof buffer);
    FStream->ReadBuffer(buffer, n);
    ACount -= n;
  }
}

// Lengths are signed 32-bit values, so FF FF FF FF is -1 and is refused here; callers can rely on
// a result of zero or more.
std::int32_t TReader::read_length() {
  std::uint8_t bytes[4];
  Read(bytes, 4);
  auto length = get_le<std::int32_t>(bytes);
  if (length < 0) throw EReadError(Consts::SReadError);
  return length;
}

// Rejects a byte above the last known tag before it is cast, so later switches see only values
// within the range.
TValueType TReader::ReadValue() {
  std::uint8_t byte = read_byte();
  if (byte > vaDouble) throw EReadError(Consts::SInvalidImage);
  return static_cast<TValueType>(byte);
}

// Holds at most one byte in FPeek, where a negative value means none. Repeated calls return the
// same byte until Read or skip_bytes consumes it.
std::uint8_t TReader::peek_byte() {
  if (FPeek < 0) {
    std::uint8_t byte;
    FStream->ReadBuffer(&byte, 1);
    FPeek = byte;
  }
  return static_cast<std::uint8_t>(FPeek);
}

TValueType TReader::NextValue() {
  std::uint8_t byte = peek_byte();
  if (byte > vaDouble) throw EReadError(Consts::SInvalidImage);
  return static_cast<TValueType>(byte);
}

void TReader::CheckValue(TValueType AValue) {
  if (ReadValue() != AValue) PropValueError();
}

void TReader::ReadListBegin() { CheckValue(vaList); }

void TReader::ReadListEnd() { CheckValue(vaNull); }

void TReader::ReadSignature() {
  std::uint8_t bytes[4];
  Read(bytes, 4);
  if (get_le<std::uint32_t>(bytes) != kSignature) throw EReadError(Consts::SInvalidImage);
}

// Must know the layout of each tag, for one wrong length would put the rest of the stream out of
// step. The guard limits recursion through nested lists and collections.
void TReader::SkipValue() {
  depth_guard level(FDepth);
  TValueType type = ReadValue();
  switch (type) {
  case vaNull:
  case vaFalse:
  case vaTrue:
  case vaNil:
    break;
  case vaList:
    while (!EndOfList()) SkipValue();
    ReadListEnd();
    break;
  case vaInt8:
    skip_bytes(1);
    break;
  case vaInt16:
    skip_bytes(2);
    break;
  case vaInt32:
  case vaSingle:
    skip_bytes(4);
    break;
  case vaInt64:
  case vaDouble:
  case vaCurrency:
  case vaDate:
    skip_bytes(8);
    break;
  case vaExtended:
    skip_bytes(10);
    break;
  case vaString:
  case vaIdent:
    skip_bytes(read_byte());
    break;
  case vaLString:
  case vaUTF8String:
  case vaBinary:
    skip_bytes(read_length());
    break;
  case vaWString:
    skip_bytes(std::int64_t(read_length()) * 2);
    break;
  // The element names are read until the empty one that closes the set.
  case vaSet:
    while (!ReadStr().empty()) {
    }
    break;
  // An item may have an integer in front of its list, which is skipped, and then holds pairs of
  // name and value.
  case vaCollection:
    while (!EndOfList()) {
      TValueType next = NextValue();
      if (next == vaInt8 || next == vaInt16 || next == vaInt32) SkipValue();
      ReadListBegin();
      while (!EndOfList()) {
        ReadStr();
        SkipValue();
      }
      ReadListEnd();
    }
    ReadListEnd();
    break;
  }
}

// Accepts the three widths up to 32 bits and extends the sign, so a stored FF under vaInt8 gives
// -1. A 64-bit value is an error here; ReadInt64 takes both.
std::int32_t TReader::ReadInteger() {
  std::uint8_t bytes[4];
  switch (ReadValue()) {
  case vaInt8:
    Read(bytes, 1);
    return static_cast<std::int8_t>(bytes[0]);
  case vaInt16:
    Read(bytes, 2);
    return get_le<std::int16_t>(bytes);
  case vaInt32:
    Read(bytes, 4);
    return get_le<std::int32_t>(bytes);
  default:
    PropValueError();
  }
}

std::int64_t TReader::ReadInt64() {
  if (NextValue() == vaInt64) {
    ReadValue();
    std::uint8_t bytes[8];
    Read(bytes, 8);
    return get_le<std::int64_t>(bytes);
  }
  return ReadInteger();
}

bool TReader::ReadBoolean() {
  TValueType type = ReadValue();
  if (type != vaTrue && type != vaFalse) PropValueError();
  return type == vaTrue;
}

// A character is stored as a string of one UTF-16 unit, so an empty or longer string is refused.
char16_t TReader::ReadChar() {
  String text = ReadString();
  if (text.size() != 1) PropValueError();
  return text[0];
}

// Accepts integer tags as well as the floating ones, so a whole number stored as vaInt8 can fill a
// float property. The tag must have been read already.
double TReader::read_number(TValueType AType) {
  std::uint8_t bytes[10];
  switch (AType) {
  case vaExtended:
    Read(bytes, 10);
    return ExtendedToDouble(bytes);
  case vaDouble:
  case vaDate:
    Read(bytes, 8);
    return std::bit_cast<double>(get_le<std::uint64_t>(bytes));
  case vaSingle:
    Read(bytes, 4);
    return std::bit_cast<float>(get_le<std::uint32_t>(bytes));
  case vaCurrency:
    Read(bytes, 8);
    // Currency is scaled by 10000: a stored 12345 becomes 1.2345.
    return static_cast<double>(get_le<std::int64_t>(bytes)) / 10000;
  case vaInt8:
    Read(bytes, 1);
    return static_cast<std::int8_t>(bytes[0]);
  case vaInt16:
    Read(bytes, 2);
    return get_le<std::int16_t>(bytes);
  case vaInt32:
    Read(bytes, 4);
    return get_le<std::int32_t>(bytes);
  case vaInt64:
    Read(bytes, 8);
    // Integers beyond 2^53 may be rounded, as a double has no more mantissa bits.
    return static_cast<double>(get_le<std::int64_t>(bytes));
  default:
    PropValueError();
  }
}

double TReader::ReadFloat() { return read_number(ReadValue()); }
float TReader::ReadSingle() { return static_cast<float>(read_number(ReadValue())); }
double TReader::ReadDouble() { return read_number(ReadValue()); }
double TReader::ReadDate() { return read_number(ReadValue()); }

// A currency tag is read as its scaled integer and never passes through a double, which keeps it
// exact. Other numeric tags are converted from a double.
Currency TReader::ReadCurrency() {
  if (NextValue() == vaCurrency) {
    ReadValue();
    std::uint8_t bytes[8];
    Read(bytes, 8);
    return Currency::FromRaw(get_le<std::int64_t>(bytes));
  }
  return Currency(ReadFloat());
}

// Looks at the tag without taking it, because the reader called for each case checks the tag
// itself. Cases handled here have to consume it with ReadValue.
Variant TReader::ReadVariant() {
  switch (NextValue()) {
  case vaNil:
    ReadValue();
    return Variant();
  case vaNull:
    ReadValue();
    return Null();
  case vaInt8:
    return Variant(static_cast<std::int8_t>(ReadInteger()));
  case vaInt16:
    return Variant(static_cast<std::int16_t>(ReadInteger()));
  case vaInt32:
    return Variant(ReadInteger());
  case vaInt64:
    return Variant(ReadInt64());
  case vaExtended:
  case vaDouble:
    return Variant(ReadFloat());
  case vaSingle:
    return Variant(ReadSingle());
  case vaCurrency:
    return Variant(ReadCurrency());
  case vaDate:
    return Variant::FromDate(ReadDate());
  case vaWString:
    return Variant::FromOleStr(ReadString());
  case vaString:
  case vaLString:
  case vaUTF8String:
    return Variant(ReadString());
  case vaFalse:
  case vaTrue:
    return Variant(ReadBoolean());
  // WriteVariant stores a Null inside an array as this identifier. Another identifier becomes a
  // string.
  case vaIdent: {
    String name = ReadIdent();
    return SameText(name, u"Null") ? Null() : Variant(name);
  }
  case vaList: {
    depth_guard level(FDepth);
    ReadValue();
    std::vector<Variant> items;
    while (!EndOfList()) items.push_back(ReadVariant());
    ReadListEnd();
    // Bounds run from 0 to count - 1, so an empty list asks for 0 to -1.
    Variant result = VarArrayCreate({0, static_cast<int>(items.size()) - 1}, varVariant);
    for (std::size_t i = 0; i < items.size(); ++i) result.PutElement(static_cast<int>(i), items[i]);
    return result;
  }
  default:
    throw EReadError(Consts::SReadError);
  }
}

String TReader::ReadStr() {
  std::uint8_t length = read_byte();
  std::string bytes(length, '\0');
  Read(bytes.data(), length);
  return UTF8ToString(bytes);
}

// Takes each string form that WriteString can choose, so callers need not know which one was used.
String TReader::ReadString() {
  std::int64_t length;
  switch (ReadValue()) {
  case vaString:
    length = read_byte();
    break;
  case vaLString:
  case vaUTF8String:
    length = read_length();
    break;
  case vaWString: {
    length = read_length();
    // The length is held in 64 bits, so doubling it cannot overflow, and the check comes before
    // the buffer is reserved.
    check_available(length * 2);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length * 2));
    Read(bytes.data(), length * 2);
    String text(static_cast<std::size_t>(length), u'\0');
    for (std::int64_t i = 0; i < length; ++i) text[i] = get_le<std::uint16_t>(bytes.data() + 2 * i);
    return text;
  }
  default:
    PropValueError();
  }
  // Long strings of the ANSI code page are UTF-8 here, as are the UTF-8 ones.
  check_available(length);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  Read(bytes.data(), length);
  return UTF8ToString(bytes);
}

String TReader::ReadIdent() {
  switch (ReadValue()) {
  case vaIdent:
    return ReadStr();
  case vaFalse:
    return u"False";
  case vaTrue:
    return u"True";
  case vaNil:
    return u"nil";
  case vaNull:
    return u"Null";
  default:
    PropValueError();
  }
}

// Names are combined with OR, so order and repetition do not matter. The element type is chosen as
// in WriteSet.
std::int64_t TReader::ReadSet(PTypeInfo ASetType) {
  if (ReadValue() != vaSet) PropValueError();
  PTypeInfo element = ASetType && ASetType->CompType ? ASetType->CompType : ASetType;
  std::uint64_t result = 0;
  for (String name = ReadStr(); !name.empty(); name = ReadStr()) {
    int value = GetEnumValue(element, name);
    // An unknown name, or a value that has no bit in 64, is an error; the check also keeps the
    // shift below in range.
    if (value < 0 || value >= 64) PropValueError();
    result |= std::uint64_t(1) << value;
  }
  return static_cast<std::int64_t>(result);
}

// FPropName is the name ReadProperty is looking for. The declaration that matches reads the value
// and clears it, which marks it as found and makes later declarations do nothing.
void TReader::DefineProperty(const String& AName, TReaderProc AReadData, TWriterProc, bool) {
  if (FPropName.empty() || !AReadData || !SameText(AName, FPropName)) return;
  AReadData(this);
  FPropName.clear();
}

// Claims FPropName as DefineProperty does. The value is copied out whole first, so AReadData works
// on a stream that ends with its own data and cannot run into the next property.
void TReader::DefineBinaryProperty(const String& AName, TStreamProc AReadData, TStreamProc, bool) {
  if (FPropName.empty() || !AReadData || !SameText(AName, FPropName)) return;
  if (ReadValue() != vaBinary) PropValueError();
  std::int32_t count = read_length();
  check_available(count);
  TMemoryStream data;
  data.SetSize(count);
  Read(data.GetMemory(), count);
  // Puts the copy at its start for AReadData, whatever the calls before left.
  data.SetPosition(0);
  AReadData(&data);
  FPropName.clear();
}

// Expects the vaCollection tag to have been taken by the caller. EndUpdate runs on both ways out,
// so the collection is not left in its updating state.
void TReader::ReadCollection(TCollection* ACollection) {
  depth_guard level(FDepth);
  ACollection->BeginUpdate();
  try {
    // Existing items are dropped only if the stream has at least one; an empty stored collection
    // leaves them in place.
    if (!EndOfList()) ACollection->Clear();
    while (!EndOfList()) {
      TValueType next = NextValue();
      // An integer in front of an item is accepted and dropped; WriteCollection writes none. Items
      // are added in stream order.
      if (next == vaInt8 || next == vaInt16 || next == vaInt32) ReadInteger();
      TCollectionItem* item = ACollection->Add();
      ReadListBegin();
      while (!EndOfList()) ReadProperty(item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    ACollection->EndUpdate();
    throw;
  }
  ACollection->EndUpdate();
}

// Follows the dots through sub-objects: for Font.Size the loop finds the dot at 4, steps into Font
// and sets start to 5, leaving Size as the property to read. Each step needs a readable object
// property that holds a persistent object.
void TReader::ReadProperty(TPersistent* AInstance) {
  String path = ReadStr();
  TPersistent* instance = AInstance;
  std::size_t start = 0;
  for (std::size_t dot = path.find(u'.'); dot != String::npos; dot = path.find(u'.', start)) {
    String name = path.substr(start, dot - start);
    PPropInfo info = GetPropInfo(instance, name);
    if (!info || info->PropType->Kind != tkClass || !info->Access->readable()) PropertyError(name);
    auto* next = dynamic_cast<TPersistent*>(GetObjectProp(instance, info));
    if (!next) PropertyError(name);
    instance = next;
    start = dot + 1;
  }
  String name = path.substr(start);
  if (PPropInfo info = GetPropInfo(instance, name)) {
    ReadPropValue(instance, info);
    return;
  }
  // Not a published property, so the instance is asked through its declared extras. If none
  // cleared the name, the value cannot be interpreted and reading stops with an error.
  FPropName = name;
  define_properties(instance, this);
  if (!FPropName.empty()) PropertyError(FPropName);
}

// The property's kind, not the tag, decides how the value is read, so a tag that does not fit
// raises an error in the reader called.
void TReader::ReadPropValue(TPersistent* AInstance, PPropInfo APropInfo) {
  PTypeInfo type = APropInfo->PropType;
  // Object properties are exempt: a read-only collection is filled in place and needs no setter.
  if (!APropInfo->Access->writable() && type->Kind != tkClass) throw EReadError(Consts::SReadOnlyProperty);
  switch (type->Kind) {
  case tkInteger: {
    // Read as 64 bits and then checked against the type's own range. An unsigned 3000000000 is
    // stored as vaInt64 and would fail in ReadInteger.
    std::int64_t value = ReadInt64();
    if (value < type->MinValue || value > type->MaxValue) PropValueError();
    SetOrdProp(AInstance, APropInfo, value);
    break;
  }
  case tkChar:
  case tkWChar:
    SetOrdProp(AInstance, APropInfo, ReadChar());
    break;
  case tkEnumeration: {
    int value = GetEnumValue(type, ReadIdent());
    if (value < 0) PropValueError();
    SetOrdProp(AInstance, APropInfo, value);
    break;
  }
  case tkSet:
    SetOrdProp(AInstance, APropInfo, ReadSet(type));
    break;
  case tkInt64:
    SetInt64Prop(AInstance, APropInfo, ReadInt64());
    break;
  case tkFloat:
    SetFloatProp(AInstance, APropInfo, ReadFloat());
    break;
  case tkString:
  case tkLString:
  case tkWString:
  case tkUString:
    SetStrProp(AInstance, APropInfo, ReadString());
    break;
  case tkClass: {
    TValueType next = NextValue();
    if (next == vaCollection) {
      ReadValue();
      auto* collection = dynamic_cast<TCollection*>(GetObjectProp(AInstance, APropInfo));
      if (!collection) PropValueError();
      ReadCollection(collection);
    } else if (next == vaNil) {
      ReadValue();
      // For a read-only property the nil is consumed and has no effect.
      if (APropInfo->Access->writable()) SetObjectProp(AInstance, APropInfo, nullptr);
    } else {
      // A reference to a component of the same root: one stored later is resolved once the
      // whole root has been read.
      String name = ReadIdent();
      // A failed lookup is queued with instance and property, to be tried again when the later
      // components exist. Without a lookup root or a setter a second try could not succeed, so the
      // name is dropped.
      if (!resolve_reference(AInstance, APropInfo, name) && FLookupRoot && APropInfo->Access->writable())
        FFixups.push_back({AInstance, APropInfo, name});
    }
    break;
  }
  case tkVariant:
    SetVariantProp(AInstance, APropInfo, ReadVariant());
    break;
  case tkMethod:
    // Handlers are bound in code; a stored handler name is read and left.
    if (NextValue() == vaNil)
      ReadValue();
    else
      ReadIdent();
    break;
  default:
    SkipValue();
    break;
  }
}

// Reads the names made by TWriter::component_reference. Only the first dot splits: the part before
// it is looked up under the root, the rest under the component found.
TComponent* TReader::find_reference(const String& AName) const {
  if (!FLookupRoot) return nullptr;
  if (SameText(AName, u"Owner")) return FLookupRoot;
  if (std::size_t dot = AName.find(u'.'); dot != String::npos) {
    TComponent* owner = FLookupRoot->FindComponent(AName.substr(0, dot));
    return owner ? owner->FindComponent(AName.substr(dot + 1)) : nullptr;
  }
  return FLookupRoot->FindComponent(AName);
}

// The result says whether the name was found, not whether it was set. A component of the wrong
// class, or a property without a setter, also gives true, so no fixup is queued for it.
bool TReader::resolve_reference(TPersistent* AInstance, PPropInfo APropInfo, const String& AName) {
  TComponent* found = find_reference(AName);
  if (!found) return false;
  PTypeInfo type = APropInfo->PropType;
  if (APropInfo->Access->writable() && (!type->ClassType || found->InheritsFrom(type->ClassType)))
    SetObjectProp(AInstance, APropInfo, found);
  return true;
}

// Reads the two lists WriteData wrote, properties and then children. While children are read,
// FParent and FOwner are the ones this component names, with the root as owner if it names none;
// they are restored even when a child fails.
void TReader::ReadData(TComponent* AInstance) {
  while (!EndOfList()) ReadProperty(AInstance);
  ReadListEnd();
  TComponent* saved_parent = FParent;
  TComponent* saved_owner = FOwner;
  FParent = AInstance->GetChildParent();
  FOwner = AInstance->GetChildOwner();
  if (!FOwner) FOwner = FRoot;
  try {
    while (!EndOfList()) ReadComponent(nullptr);
    ReadListEnd();
  } catch (...) {
    FParent = saved_parent;
    FOwner = saved_owner;
    throw;
  }
  FParent = saved_parent;
  FOwner = saved_owner;
}

TComponent* TReader::ReadComponent(TComponent* AComponent) {
  depth_guard level(FDepth);
  TFilerFlags flags;
  // The high half tells a flags prefix from the length of a class name. The integer of ffChildPos
  // is read to stay in step and is not used.
  if ((peek_byte() & 0xF0) == 0xF0) {
    flags = TFilerFlags::FromBits(read_byte() & 0x0F);
    if (flags.Contains(ffChildPos)) ReadInteger();
  }
  String class_name = ReadStr();
  String name = ReadStr();
  TComponent* result = AComponent;
  bool created = false;
  if (!result && flags.Contains(ffInherited)) {
    // Made by the ancestor already: found by name, never made again.
    result = FOwner ? FOwner->FindComponent(name) : nullptr;
    if (!result) throw EReadError(Consts::SAncestorNotFound, {name});
  }
  if (!result) {
    // The class comes from the stream by name, so it is checked to be a component before it is
    // created as one.
    TClass found = FindClass(class_name);
    if (!found->InheritsFrom(TComponent::StaticClass())) throw EReadError(Consts::SInvalidImage);
    result = TComponentClass(found).Create(FOwner);
    created = true;
  }
  try {
    result->IncludeState(csLoading);
    result->IncludeState(csReading);
    // The name is set before the contents are read, so that a reference to this component from
    // inside them can be found.
    if (created && !name.empty()) result->SetName(name);
    FLoaded.push_back(result);
    // A component stored among another's children (a menu's item, a manager's group) joins it.
    if (FParent && result->GetParentComponent() != FParent) result->SetParentComponent(FParent);
    result->ReadState(this);
  } catch (...) {
    // Only a component made by this call is freed; one passed in or found by name belongs to
    // somebody else.
    if (created) {
      std::erase(FLoaded, result);
      result->Free();
    }
    throw;
  }
  return result;
}

// Reads the signature and one root, into ARoot or into a new component made from the stored class.
// FRoot, FLookupRoot and FOwner must be set before ReadState, since references and new children
// depend on them.
TComponent* TReader::ReadRootComponent(TComponent* ARoot) {
  ReadSignature();
  if ((peek_byte() & 0xF0) == 0xF0) {
    TFilerFlags flags = TFilerFlags::FromBits(read_byte() & 0x0F);
    if (flags.Contains(ffChildPos)) ReadInteger();
  }
  String class_name = ReadStr();
  String name = ReadStr();
  TComponent* root = ARoot;
  bool created = false;
  if (!root) {
    TClass found = FindClass(class_name);
    if (!found->InheritsFrom(TComponent::StaticClass())) throw EReadError(Consts::SInvalidImage);
    root = TComponentClass(found).Create(nullptr);
    created = true;
  }
  FRoot = root;
  FLookupRoot = root;
  FOwner = root;
  FLoaded.clear();
  FFixups.clear();
  try {
    // An instance that was passed in takes the stored name too, unless the stream has none.
    if (!name.empty() && root->GetName() != name) root->SetName(name);
    root->IncludeState(csLoading);
    root->IncludeState(csReading);
    FLoaded.push_back(root);
    root->ReadState(this);
  } catch (...) {
    for (TComponent* component : FLoaded) {
      component->ExcludeState(csReading);
      component->ExcludeState(csLoading);
    }
    FLoaded.clear();
    FFixups.clear();
    // A root supplied by the caller is left alive after a failure, partly filled.
    if (created) root->Free();
    throw;
  }
  // References to components stored after the one that names them; names still unknown are
  // left unset, as the framework's loader leaves them.
  std::vector<fixup> fixups;
  // Swapped into a local list, so the member is already empty while property setters run. FLoaded
  // is treated the same way below.
  fixups.swap(FFixups);
  for (const fixup& pending : fixups) resolve_reference(pending.Instance, pending.PropInfo, pending.Name);
  std::vector<TComponent*> loaded;
  loaded.swap(FLoaded);
  // Loaded comes after the fixups, so a component sees its resolved references there. The list has
  // the root first and each component ahead of its children, as each is added before its contents
  // are read.
  for (TComponent* component : loaded) {
    component->ExcludeState(csReading);
    component->Loaded();
  }
  return root;
}
