/*
 * Moves values between Variants, packed record buffers and streams, with one class for each
 * storage kind. The base class supplies a general path: loading and saving pass through a Variant
 * and the kind's own WriteData and ReadData, and CompareData follows the stored pointers where
 * HoldsPointer says so. Kinds with a stream format of their own override that path. For the kinds
 * that own heap data, a buffer must hold nil or a valid pointer before its first write, because
 * WriteData looks at the old content. A process-wide registry, filled at start-up and freed at
 * shutdown, finds kinds by caption.
 */
#include "editors/kxDataStorage.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/framework/TypInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"

KX_CLASS_INFO(TkxValueType) {}
KX_CLASS_INFO(TkxStringValueType) {}
KX_CLASS_INFO(TkxWideStringValueType) {}
KX_CLASS_INFO(TkxSmallintValueType) {}
KX_CLASS_INFO(TkxIntegerValueType) {}
KX_CLASS_INFO(TkxWordValueType) {}
KX_CLASS_INFO(TkxBooleanValueType) {}
KX_CLASS_INFO(TkxSingleValueType) {}
KX_CLASS_INFO(TkxFloatValueType) {}
KX_CLASS_INFO(TkxCurrencyValueType) {}
KX_CLASS_INFO(TkxDateTimeValueType) {}
KX_CLASS_INFO(TkxLargeIntValueType) {}
KX_CLASS_INFO(TkxFMTBcdValueType) {}
KX_CLASS_INFO(TkxSQLTimeStampValueType) {}
KX_CLASS_INFO(TkxVariantValueType) {}
KX_CLASS_INFO(TkxObjectValueType) {}
KX_CLASS_INFO(TkxBLOBValueType) {}
KX_CLASS_INFO(TkxValueTypeClassList) {}

namespace {

// Record buffers are packed: every access goes through memcpy.
template <class T> T load(const void* ABuffer) {
  T value;
  std::memcpy(&value, ABuffer, sizeof value);
  return value;
}

// The size of T decides how many bytes are written, so callers cast to the width of the field
// first. A plain int stored in a 2-byte field would also overwrite the two bytes after it.
template <class T> void store(void* ABuffer, T AValue) { std::memcpy(ABuffer, &AValue, sizeof AValue); }

// Reads the pointer kept in the buffer, which may be nil; the buffer itself is not a T.
template <class T> T* held(const void* ABuffer) { return load<T*>(ABuffer); }

// Compares instead of subtracting, so operands far apart cannot overflow.
template <class T> int sign_of_compare(T A, T B) { return A < B ? -1 : B < A ? 1 : 0; }

// Nil sorts before any value; answers 2 when both are assigned and the values decide.
int compare_nil(const void* P1, const void* P2) {
  if (!P1) return P2 ? -1 : 0;
  return P2 ? 2 : 1;
}

// Dates the calendar routines can take: years 1 to 9999.
bool is_calendar_date(double AValue) {
  // The upper bound is exclusive so that the time of day on the last date still counts: 2958465.75
  // passes and 2958466 does not.
  return std::isfinite(AValue) && AValue >= -693593 && AValue < 2958466;
}

// The text a string kind stores; Null has none.
String text_of(const Variant& AValue) {
  // Null is refused instead of becoming empty text. The string and BLOB kinds therefore test for
  // Null before they call this; the decimal kind lets the exception through.
  if (AValue.IsNull())
    throw EVariantTypeCastError(u"Could not convert variant of type (Null) into type (UnicodeString)");
  return detail::variant_text(AValue);
}

// Wide-string blocks: a 4-byte count of units, then the units.
std::uint8_t* new_wide_block(StringView AText) {
  auto count = static_cast<std::uint32_t>(AText.size());
  // "ab" takes 2 * 2 + 4 = 8 bytes. Empty text still gets a 4-byte block, which keeps it distinct
  // from the nil that stands for Null. The count is widened before doubling so the size is not
  // computed in 32 bits.
  auto* block = new std::uint8_t[std::size_t(count) * 2 + 4];
  std::memcpy(block, &count, 4);
  if (count) std::memcpy(block + 4, AText.data(), std::size_t(count) * 2);
  return block;
}

// Returns a copy, so the text stays valid after the block is freed. A nil block gives empty text,
// and callers that must tell Null apart check the pointer first.
String wide_block_text(const std::uint8_t* ABlock) {
  if (!ABlock) return String();
  std::uint32_t count;
  std::memcpy(&count, ABlock, 4);
  String text(count, u'\0');
  if (count) std::memcpy(text.data(), ABlock + 4, std::size_t(count) * 2);
  return text;
}

// Takes the buffer, not the block. The array form of delete matches new_wide_block, and clearing
// the pointer makes a second call harmless.
void free_wide_block(void* ABuffer) {
  delete[] held<std::uint8_t>(ABuffer);
  store<std::uint8_t*>(ABuffer, nullptr);
}

} // namespace

// --- TkxValueType ------------------------------------------------------------------------------

int TkxValueType::CompareData(void* P1, void* P2) const {
  // CompareValues of the pointer-held kinds casts its arguments straight to what they point to, so
  // the stored pointers are taken out of the buffers here.
  if (HoldsPointer()) return CompareValues(held<void>(P1), held<void>(P2));
  return CompareValues(P1, P2);
}

// Kinds that keep the value in the record itself have nothing to release, and their bytes stay as
// they are.
void TkxValueType::FreeData(void*) const {}

void TkxValueType::FreeText(void* ABuffer) const {
  delete held<String>(ABuffer);
  store<String*>(ABuffer, nullptr);
}

void TkxValueType::ReadData(void*, Variant& AValue) const { AValue = Null(); }

// Works from the kind's own ReadData. Only variant errors turn into empty text; other exceptions
// reach the caller.
String TkxValueType::DisplayText(void* ABuffer) const {
  try {
    Variant value;
    ReadData(ABuffer, value);
    return detail::variant_text(value);
  } catch (const EVariantError&) {
    return String();
  }
}

String TkxValueType::ReadText(void* ATextBuffer) const {
  String* text = held<String>(ATextBuffer);
  return text ? *text : String();
}

// Serves the decimal, time stamp and variant kinds, which do not override it. It must read exactly
// what SaveData writes, so the two change together.
void TkxValueType::LoadData(void* ABuffer, TStream* AStream) const {
  Variant value;
  ReadVariantFromStream(AStream, value);
  WriteData(ABuffer, value);
}

void TkxValueType::LoadText(void* ATextBuffer, TStream* AStream) const {
  WriteText(ATextBuffer, kxReadText(AStream));
}

void TkxValueType::WriteData(void*, const Variant&) const {}

void TkxValueType::WriteText(void* ATextBuffer, const String& AText) const {
  // An existing String is reused. Otherwise a new one is stored, which the buffer then owns until
  // FreeText.
  if (String* text = held<String>(ATextBuffer))
    *text = AText;
  else
    store(ATextBuffer, new String(AText));
}

void TkxValueType::SaveData(void* ABuffer, TStream* AStream) const {
  Variant value;
  ReadData(ABuffer, value);
  WriteVariantToStream(AStream, value);
}

void TkxValueType::SaveText(void* ATextBuffer, TStream* AStream) const {
  // A nil text is written as empty text, and LoadText then stores an owned empty String, so nil
  // does not survive a round trip.
  kxWriteText(AStream, ReadText(ATextBuffer));
}

// Cuts the prefix and then the 9 characters of "ValueType": "TkxLargeIntValueType" becomes
// "LargeIntValueType" and then "LargeInt". ItemByCaption searches by this text, so renaming a
// class changes its key.
String TkxValueType::Caption() const {
  String name = ClassName();
  if (name.starts_with(u"Tkx")) name.erase(0, 3);
  if (std::size_t at = name.find(u"ValueType"); at != String::npos) name.erase(at, 9);
  return name;
}

int TkxValueType::CompareValues(void*, void*) const { return 0; }

Variant TkxValueType::GetValue(void* ABuffer) const {
  Variant value;
  // ReadData expects the address of a slot that holds the pointer. For the pointer-held kinds
  // ABuffer already is the pointer, so the parameter itself serves as that slot.
  ReadData(HoldsPointer() ? static_cast<void*>(&ABuffer) : ABuffer, value);
  return value;
}

bool TkxValueType::IsValueValid(Variant& AValue) const {
  // A kind that reports varVariant takes a value of any type, so there is nothing to convert.
  if (AValue.IsNull() || GetVarType() == varVariant) return true;
  try {
    // If the conversion raises, the assignment does not happen and AValue keeps its old value.
    AValue = VarAsType(AValue, GetVarType());
    return true;
  } catch (const EVariantError&) {
    return false;
  }
}

// Call this before GetValue or CompareValues when starting from a record buffer. For kinds that
// store the value in place it leaves the address alone.
void TkxValueType::PrepareValueBuffer(void*& ABuffer) const {
  if (HoldsPointer()) ABuffer = held<void>(ABuffer);
}

// --- strings -----------------------------------------------------------------------------------

void TkxStringValueType::FreeData(void* ABuffer) const {
  delete held<String>(ABuffer);
  // With the pointer cleared, a repeated call deletes nil and a later WriteData allocates anew
  // instead of writing to freed memory.
  store<String*>(ABuffer, nullptr);
}

void TkxStringValueType::ReadData(void* ABuffer, Variant& AValue) const {
  String* text = held<String>(ABuffer);
  // Converting to GetVarType lets a descendant that reports another string type read through this
  // method unchanged.
  AValue = text ? VarAsType(Variant(*text), GetVarType()) : Null();
}

void TkxStringValueType::LoadData(void* ABuffer, TStream* AStream) const {
  WriteData(ABuffer, kxReadText(AStream));
}

void TkxStringValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  if (AValue.IsNull()) {
    FreeData(ABuffer);
    return;
  }
  // Converted before the buffer is touched, so a value that cannot become text leaves the old
  // string in place.
  String value = text_of(AValue);
  if (String* text = held<String>(ABuffer))
    *text = std::move(value);
  else
    store(ABuffer, new String(std::move(value)));
}

void TkxStringValueType::SaveData(void* ABuffer, TStream* AStream) const {
  String* text = held<String>(ABuffer);
  // Null is written as empty text. LoadData passes that on as a string value, so a saved Null
  // comes back as an owned empty String.
  kxWriteText(AStream, text ? *text : String());
}

int TkxStringValueType::CompareValues(void* P1, void* P2) const {
  int nil = compare_nil(P1, P2);
  // 2 means that both pointers are set, so the dereferences below are reached only with two real
  // strings.
  if (nil != 2) return nil;
  return sign_of_compare(*static_cast<String*>(P1), *static_cast<String*>(P2));
}

void TkxWideStringValueType::FreeData(void* ABuffer) const { free_wide_block(ABuffer); }

void TkxWideStringValueType::ReadData(void* ABuffer, Variant& AValue) const {
  std::uint8_t* block = held<std::uint8_t>(ABuffer);
  AValue = block ? Variant::FromOleStr(wide_block_text(block)) : Null();
}

void TkxWideStringValueType::LoadData(void* ABuffer, TStream* AStream) const {
  WriteData(ABuffer, Variant::FromOleStr(kxReadWideString(AStream)));
}

void TkxWideStringValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  // The text is taken before the old block is freed, so a failed conversion keeps the old value. A
  // block has a fixed size, so each write allocates a new one; for Null the buffer is left at the
  // nil that free_wide_block stored.
  String value = AValue.IsNull() ? String() : text_of(AValue);
  free_wide_block(ABuffer);
  if (!AValue.IsNull()) store(ABuffer, new_wide_block(value));
}

void TkxWideStringValueType::SaveData(void* ABuffer, TStream* AStream) const {
  // As with the plain string kind, Null is saved as empty text and loads back as an empty block,
  // not as nil.
  kxWriteWideString(AStream, wide_block_text(held<std::uint8_t>(ABuffer)));
}

int TkxWideStringValueType::CompareValues(void* P1, void* P2) const {
  int nil = compare_nil(P1, P2);
  if (nil != 2) return nil;
  return sign_of_compare(wide_block_text(static_cast<std::uint8_t*>(P1)),
                         wide_block_text(static_cast<std::uint8_t*>(P2)));
}

// --- numbers -----------------------------------------------------------------------------------

void TkxSmallintValueType::ReadData(void* ABuffer, Variant& AValue) const {
  AValue = load<std::int16_t>(ABuffer);
}
void TkxSmallintValueType::LoadData(void* ABuffer, TStream* AStream) const {
  store(ABuffer, kxReadSmallInt(AStream));
}
void TkxSmallintValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  // The conversion to varSmallint comes first, so the cast only narrows a value that is already of
  // that type.
  store(ABuffer, static_cast<std::int16_t>(VarAsType(AValue, varSmallint).AsInteger()));
}
void TkxSmallintValueType::SaveData(void* ABuffer, TStream* AStream) const {
  kxWriteSmallInt(AStream, load<std::int16_t>(ABuffer));
}
int TkxSmallintValueType::CompareValues(void* P1, void* P2) const {
  // Two 16-bit values differ by at most 65535, so the subtraction cannot overflow an int.
  return load<std::int16_t>(P1) - load<std::int16_t>(P2);
}

void TkxIntegerValueType::ReadData(void* ABuffer, Variant& AValue) const {
  AValue = load<std::int32_t>(ABuffer);
}
void TkxIntegerValueType::LoadData(void* ABuffer, TStream* AStream) const {
  store(ABuffer, kxReadInteger(AStream));
}
void TkxIntegerValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  store(ABuffer, static_cast<std::int32_t>(AValue.AsInteger()));
}
void TkxIntegerValueType::SaveData(void* ABuffer, TStream* AStream) const {
  kxWriteInteger(AStream, load<std::int32_t>(ABuffer));
}
int TkxIntegerValueType::CompareValues(void* P1, void* P2) const {
  // Subtraction would not do for 32 bits: -2147483648 minus 1 overflows.
  return sign_of_compare(load<std::int32_t>(P1), load<std::int32_t>(P2));
}

void TkxWordValueType::ReadData(void* ABuffer, Variant& AValue) const {
  AValue = load<std::uint16_t>(ABuffer);
}
void TkxWordValueType::LoadData(void* ABuffer, TStream* AStream) const {
  store(ABuffer, kxReadWord(AStream));
}
void TkxWordValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  store(ABuffer, static_cast<std::uint16_t>(VarAsType(AValue, varWord).AsInteger()));
}
void TkxWordValueType::SaveData(void* ABuffer, TStream* AStream) const {
  kxWriteWord(AStream, load<std::uint16_t>(ABuffer));
}
int TkxWordValueType::CompareValues(void* P1, void* P2) const {
  return load<std::uint16_t>(P1) - load<std::uint16_t>(P2);
}

void TkxBooleanValueType::ReadData(void* ABuffer, Variant& AValue) const {
  AValue = load<std::uint8_t>(ABuffer) != 0;
}
void TkxBooleanValueType::LoadData(void* ABuffer, TStream* AStream) const {
  // The type is named because the conditional is an int, which would write four bytes into this
  // 1-byte field.
  store<std::uint8_t>(ABuffer, kxReadBoolean(AStream) ? 1 : 0);
}
void TkxBooleanValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  store<std::uint8_t>(ABuffer, AValue.AsBoolean() ? 1 : 0);
}
void TkxBooleanValueType::SaveData(void* ABuffer, TStream* AStream) const {
  kxWriteBoolean(AStream, load<std::uint8_t>(ABuffer) != 0);
}
int TkxBooleanValueType::CompareValues(void* P1, void* P2) const {
  // Loading and writing store 0 or 1, so the result is -1, 0 or 1 and False sorts before True.
  return load<std::uint8_t>(P1) - load<std::uint8_t>(P2);
}

void TkxSingleValueType::ReadData(void* ABuffer, Variant& AValue) const { AValue = load<float>(ABuffer); }
void TkxSingleValueType::LoadData(void* ABuffer, TStream* AStream) const {
  store(ABuffer, kxReadSingle(AStream));
}
void TkxSingleValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  store(ABuffer, AValue.AsSingle());
}
void TkxSingleValueType::SaveData(void* ABuffer, TStream* AStream) const {
  kxWriteSingle(AStream, load<float>(ABuffer));
}
int TkxSingleValueType::CompareValues(void* P1, void* P2) const {
  return sign_of_compare(load<float>(P1), load<float>(P2));
}

void TkxFloatValueType::ReadData(void* ABuffer, Variant& AValue) const { AValue = load<double>(ABuffer); }
void TkxFloatValueType::LoadData(void* ABuffer, TStream* AStream) const {
  store(ABuffer, kxReadExtended(AStream));
}
void TkxFloatValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  store(ABuffer, AValue.AsDouble());
}
void TkxFloatValueType::SaveData(void* ABuffer, TStream* AStream) const {
  kxWriteExtended(AStream, load<double>(ABuffer));
}
int TkxFloatValueType::CompareValues(void* P1, void* P2) const {
  return sign_of_compare(load<double>(P1), load<double>(P2));
}

void TkxCurrencyValueType::ReadData(void* ABuffer, Variant& AValue) const {
  // The buffer holds the currency's raw 64-bit integer. Reading, writing and both stream methods
  // go through Raw and FromRaw, so no rounding through a floating-point type occurs here.
  AValue = Currency::FromRaw(load<std::int64_t>(ABuffer));
}
void TkxCurrencyValueType::LoadData(void* ABuffer, TStream* AStream) const {
  store(ABuffer, kxReadCurrency(AStream).Raw());
}
void TkxCurrencyValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  store(ABuffer, AValue.AsCurrency().Raw());
}
void TkxCurrencyValueType::SaveData(void* ABuffer, TStream* AStream) const {
  kxWriteCurrency(AStream, Currency::FromRaw(load<std::int64_t>(ABuffer)));
}
int TkxCurrencyValueType::CompareValues(void* P1, void* P2) const {
  return sign_of_compare(load<std::int64_t>(P1), load<std::int64_t>(P2));
}

void TkxDateTimeValueType::ReadData(void* ABuffer, Variant& AValue) const {
  AValue = Variant::FromDate(load<double>(ABuffer));
}
// Formats the stored double directly instead of going through a Variant. With the bounds of
// is_calendar_date, 2958465.5 shows as a date and time but 2958466 as a plain number.
String TkxDateTimeValueType::DisplayText(void* ABuffer) const {
  double value = load<double>(ABuffer);
  return is_calendar_date(value) ? DateTimeToStr(value) : FloatToStr(value);
}
void TkxDateTimeValueType::LoadData(void* ABuffer, TStream* AStream) const {
  store(ABuffer, kxReadDateTime(AStream));
}
void TkxDateTimeValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  store(ABuffer, AValue.AsDateTime());
}
void TkxDateTimeValueType::SaveData(void* ABuffer, TStream* AStream) const {
  kxWriteDateTime(AStream, load<double>(ABuffer));
}
int TkxDateTimeValueType::CompareValues(void* P1, void* P2) const {
  return sign_of_compare(load<double>(P1), load<double>(P2));
}

void TkxLargeIntValueType::ReadData(void* ABuffer, Variant& AValue) const {
  AValue = load<std::int64_t>(ABuffer);
}
void TkxLargeIntValueType::LoadData(void* ABuffer, TStream* AStream) const {
  store(ABuffer, kxReadLargeInt(AStream));
}
void TkxLargeIntValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  store(ABuffer, AValue.AsInt64());
}
void TkxLargeIntValueType::SaveData(void* ABuffer, TStream* AStream) const {
  kxWriteLargeInt(AStream, load<std::int64_t>(ABuffer));
}
int TkxLargeIntValueType::CompareValues(void* P1, void* P2) const {
  return sign_of_compare(load<std::int64_t>(P1), load<std::int64_t>(P2));
}

// --- decimals and time stamps ------------------------------------------------------------------

namespace {

// Parses the decimal from the variant's text, whatever its type. Text that is no number raises a
// variant cast error naming the source type, which lets IsValueValid answer False.
TBcd bcd_of(const Variant& AValue) {
  TBcd bcd;
  String text = text_of(AValue);
  if (!TryStrToBcd(text, bcd))
    throw EVariantTypeCastError(u"Could not convert variant of type (%s) into type (FMTBcd)",
                                {VarTypeAsText(AValue.VarType())});
  return bcd;
}

} // namespace

void TkxFMTBcdValueType::ReadData(void* ABuffer, Variant& AValue) const {
  // The result is ANSI text, which bcd_of can parse again; the inherited LoadData relies on this.
  AValue = Variant(StringToAnsi(BcdToStr(load<TBcd>(ABuffer))));
}
void TkxFMTBcdValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  // Null raises here, as this kind has no stored form for it. The buffer is unchanged then,
  // because bcd_of finishes before the store.
  store(ABuffer, bcd_of(AValue));
}
int TkxFMTBcdValueType::CompareValues(void* P1, void* P2) const {
  return BcdCompare(load<TBcd>(P1), load<TBcd>(P2));
}
TVarType TkxFMTBcdValueType::GetVarType() const { return VarFMTBcd(); }
bool TkxFMTBcdValueType::IsValueValid(Variant& AValue) const {
  if (AValue.IsNull()) return true;
  try {
    // Parsing and formatting again leaves AValue in the same form that ReadData gives. The base
    // version would convert to GetVarType instead.
    AValue = Variant(StringToAnsi(BcdToStr(bcd_of(AValue))));
    return true;
  } catch (const EVariantError&) {
    return false;
  }
}

void TkxSQLTimeStampValueType::ReadData(void* ABuffer, Variant& AValue) const {
  try {
    AValue = Variant::FromDate(SQLTimeStampToDateTime(load<TSQLTimeStamp>(ABuffer)));
  } catch (const EConvertError& E) {
    // Raised again as a variant error so that the inherited DisplayText catches it and shows a
    // stamp that is no valid date as empty text.
    throw EVariantTypeCastError(E.Message());
  }
}
void TkxSQLTimeStampValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  try {
    // The conversion finishes before the store, so a failure leaves the old stamp in the buffer.
    store(ABuffer, DateTimeToSQLTimeStamp(AValue.AsDateTime()));
  } catch (const EConvertError& E) {
    throw EVariantTypeCastError(E.Message());
  }
}
int TkxSQLTimeStampValueType::CompareValues(void* P1, void* P2) const {
  auto a = load<TSQLTimeStamp>(P1), b = load<TSQLTimeStamp>(P2);
  // The fields are listed from the most significant down, so the first difference decides. For
  // 2024-03-01 against 2024-02-28 the years match, and month 3 against 2 gives 1. Fractions count
  // only when all six are equal.
  const std::uint16_t fa[] = {static_cast<std::uint16_t>(a.Year), a.Month, a.Day, a.Hour, a.Minute, a.Second};
  const std::uint16_t fb[] = {static_cast<std::uint16_t>(b.Year), b.Month, b.Day, b.Hour, b.Minute, b.Second};
  for (int i = 0; i < 6; ++i)
    if (fa[i] != fb[i]) return fa[i] < fb[i] ? -1 : 1;
  return sign_of_compare(static_cast<std::int32_t>(a.Fractions), static_cast<std::int32_t>(b.Fractions));
}
TVarType TkxSQLTimeStampValueType::GetVarType() const { return VarSQLTimeStamp(); }
bool TkxSQLTimeStampValueType::IsValueValid(Variant& AValue) const {
  if (AValue.IsNull()) return true;
  try {
    AValue = VarAsType(AValue, varDate);
    // The result is dropped; the call only tests that the date can become a time stamp. AValue
    // stays a date, as ReadData would return it.
    DateTimeToSQLTimeStamp(AValue.AsDateTime());
    return true;
  } catch (const EVariantError&) {
    return false;
  } catch (const EConvertError&) {
    return false;
  }
}

// --- variants, objects, BLOBs ------------------------------------------------------------------

void TkxVariantValueType::FreeData(void* ABuffer) const {
  delete held<Variant>(ABuffer);
  store<Variant*>(ABuffer, nullptr);
}
void TkxVariantValueType::ReadData(void* ABuffer, Variant& AValue) const {
  Variant* value = held<Variant>(ABuffer);
  AValue = value ? *value : Unassigned();
}
// Null is a value like any other here: it is stored in an owned Variant, so it reads back as Null,
// while a nil buffer reads as Empty.
void TkxVariantValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  if (Variant* value = held<Variant>(ABuffer))
    *value = AValue;
  else
    store(ABuffer, new Variant(AValue));
}
int TkxVariantValueType::CompareValues(void* P1, void* P2) const {
  int nil = compare_nil(P1, P2);
  if (nil != 2) return nil;
  return kxCompareVariants(*static_cast<Variant*>(P1), *static_cast<Variant*>(P2));
}

void TkxObjectValueType::FreeData(void* ABuffer) const {
  // The buffer holds the object reference itself, with no extra allocation in between.
  TObject::Free(held<TObject>(ABuffer));
  store<TObject*>(ABuffer, nullptr);
}
void TkxObjectValueType::ReadData(void* ABuffer, Variant& AValue) const {
  // Widened to 64 bits, so the variant has the same type whatever the pointer size of the
  // platform.
  AValue = static_cast<std::int64_t>(load<std::intptr_t>(ABuffer));
}
void TkxObjectValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  // Only the reference is replaced. An object already in the buffer is not freed here, so its
  // owner must deal with it first.
  store(ABuffer, static_cast<std::intptr_t>(AValue.AsInt64()));
}
int TkxObjectValueType::CompareValues(void* P1, void* P2) const {
  // HoldsPointer stays False for this kind, so P1 and P2 are buffer addresses and the references
  // are loaded here. The order is by address and says nothing about the objects' content.
  return sign_of_compare(load<std::intptr_t>(P1), load<std::intptr_t>(P2));
}

void TkxBLOBValueType::FreeData(void* ABuffer) const {
  delete held<AnsiString>(ABuffer);
  store<AnsiString*>(ABuffer, nullptr);
}
void TkxBLOBValueType::ReadData(void* ABuffer, Variant& AValue) const {
  AnsiString* bytes = held<AnsiString>(ABuffer);
  AValue = bytes ? Variant(*bytes) : Null();
}
void TkxBLOBValueType::LoadData(void* ABuffer, TStream* AStream) const {
  // Wrapped as an AnsiString variant, so WriteData takes the bytes as they are. An empty stream
  // value gives an owned empty string, not nil.
  WriteData(ABuffer, Variant(kxReadAnsiString(AStream)));
}
void TkxBLOBValueType::WriteData(void* ABuffer, const Variant& AValue) const {
  if (AValue.IsNull()) {
    FreeData(ABuffer);
    return;
  }
  // An AnsiString variant is copied byte for byte. Other types go through their text and are then
  // converted to ANSI. Either way the value is ready before the buffer changes.
  AnsiString value = AValue.VarType() == varString ? AValue.AsAnsiString() : StringToAnsi(text_of(AValue));
  if (AnsiString* bytes = held<AnsiString>(ABuffer))
    *bytes = std::move(value);
  else
    store(ABuffer, new AnsiString(std::move(value)));
}
void TkxBLOBValueType::SaveData(void* ABuffer, TStream* AStream) const {
  AnsiString* bytes = held<AnsiString>(ABuffer);
  kxWriteAnsiString(AStream, bytes ? *bytes : AnsiString());
}
int TkxBLOBValueType::CompareValues(void* P1, void* P2) const {
  int nil = compare_nil(P1, P2);
  if (nil != 2) return nil;
  const AnsiString& a = *static_cast<AnsiString*>(P1);
  const AnsiString& b = *static_cast<AnsiString*>(P2);
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return static_cast<std::uint8_t>(a[i]) - static_cast<std::uint8_t>(b[i]);
  // Reached when one value is a prefix of the other, so the shorter sorts first: "ab" against
  // "abcd" gives 2 - 4 = -2. The difference is taken in 64 bits and clamped so that a huge one
  // keeps its sign as an int.
  std::int64_t difference = static_cast<std::int64_t>(a.size()) - static_cast<std::int64_t>(b.size());
  return difference < INT32_MIN   ? INT32_MIN
         : difference > INT32_MAX ? INT32_MAX
                                  : static_cast<int>(difference);
}

// --- the registry --------------------------------------------------------------------------------

TkxValueTypeClassList::TkxValueTypeClassList() : FItems(NewObject<TList>()) {}

// Only the list is freed. The kinds are static objects from kxValueTypeClass and must not be
// deleted.
TkxValueTypeClassList::~TkxValueTypeClassList() { FItems->Free(); }

void TkxValueTypeClassList::RegisterItem(TkxValueTypeClass AValueTypeClass) {
  // The list stores untyped, non-const pointers. GetItem restores the const type, so the kinds are
  // not modified through it.
  void* item = const_cast<TkxValueType*>(AValueTypeClass);
  if (FItems->IndexOf(item) < 0) FItems->Add(item);
}

void TkxValueTypeClassList::UnregisterItem(TkxValueTypeClass AValueTypeClass) {
  FItems->Remove(const_cast<TkxValueType*>(AValueTypeClass));
}

TkxValueTypeClass TkxValueTypeClassList::ItemByCaption(const String& ACaption) const {
  // Searches in registration order, so the earlier kind wins if two share a caption.
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->Caption() == ACaption) return GetItem(i);
  return nullptr;
}

namespace {

// Returns a reference to the slot, so creation in kxValueTypeRegistry and FreeAndNil at shutdown
// act on the same pointer.
TkxValueTypeClassList*& registry() {
  static TkxValueTypeClassList* list = nullptr;
  return list;
}

// Start-up and shutdown both use this list, which keeps them in step. A new standard kind must be
// added here, or the registry will not find it by caption.
std::vector<TkxValueTypeClass> standard_value_types() {
  return {kxValueTypeClass<TkxStringValueType>(),       kxValueTypeClass<TkxWideStringValueType>(),
          kxValueTypeClass<TkxSmallintValueType>(),     kxValueTypeClass<TkxIntegerValueType>(),
          kxValueTypeClass<TkxWordValueType>(),         kxValueTypeClass<TkxBooleanValueType>(),
          kxValueTypeClass<TkxSingleValueType>(),       kxValueTypeClass<TkxFloatValueType>(),
          kxValueTypeClass<TkxCurrencyValueType>(),     kxValueTypeClass<TkxDateTimeValueType>(),
          kxValueTypeClass<TkxLargeIntValueType>(),     kxValueTypeClass<TkxFMTBcdValueType>(),
          kxValueTypeClass<TkxSQLTimeStampValueType>(), kxValueTypeClass<TkxVariantValueType>(),
          kxValueTypeClass<TkxObjectValueType>(),       kxValueTypeClass<TkxBLOBValueType>()};
}

void data_storage_initialization() {
  for (TkxValueTypeClass type : standard_value_types()) kxValueTypeRegistry()->RegisterItem(type);
}

void data_storage_finalization() {
  auto types = standard_value_types();
  for (auto it = types.rbegin(); it != types.rend(); ++it) kxValueTypeRegistry()->UnregisterItem(*it);
  // Must come after the loop: kxValueTypeRegistry creates the list when it is missing, so a call
  // made after this line would leave a new list behind.
  FreeAndNil(registry());
}

} // namespace

TkxValueTypeClassList* kxValueTypeRegistry() {
  // Shutdown resets the slot to nil, so a later start-up gets a fresh list and not a freed one.
  if (!registry()) registry() = NewObject<TkxValueTypeClassList>();
  return registry();
}

const TqxUnit kxDataStorageUnit = {u"kxDataStorage", &data_storage_initialization,
                                   &data_storage_finalization};
