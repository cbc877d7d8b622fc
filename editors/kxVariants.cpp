/*
 * Stores variants in a stream as a tag byte followed by a payload, and compares and classifies
 * them. Writing and reading mirror each other: the public functions start at depth 0, and arrays
 * recurse one level deeper per nesting, up to a fixed limit. Values that cannot be stored raise
 * EWriteError, and unknown tags raise EReadError. The tag reflects the stored form rather than the
 * exact variant type, so a value may come back with a different type. Comparison works separately
 * from the stream code and also descends into arrays.
 */
#include "editors/kxVariants.h"

#include <cmath>
#include <limits>

#include "editors/kxDataConsts.h"
#include "editors/kxDataUtils.h"
#include "platform/rtl/Bcd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/SqlTimeStamp.h"

namespace {

[[noreturn]] void write_error() { throw EWriteError(kxTranslatedResString(&kxSDataWriteError)); }
[[noreturn]] void read_error() { throw EReadError(kxTranslatedResString(&kxSDataReadError)); }

// Copies the value's bytes as they lie in memory, so T must be a plain scalar and its size and
// byte order become part of the stream format.
template <class T> void write_raw(TStream* AStream, std::uint8_t ATag, T AValue) {
  AStream->WriteBuffer(&ATag, 1);
  AStream->WriteBuffer(&AValue, sizeof AValue);
}

void write_tag(TStream* AStream, std::uint8_t ATag) { AStream->WriteBuffer(&ATag, 1); }

// Picks the narrowest signed form that holds the value: 127 takes one byte, 200 takes two and
// 40000 takes four, each after its tag. Array counts are written this way too.
void write_integer(TStream* AStream, std::int64_t AValue) {
  if (AValue >= -128 && AValue <= 127)
    write_raw(AStream, vaInt8, static_cast<std::int8_t>(AValue));
  else if (AValue >= -32768 && AValue <= 32767)
    write_raw(AStream, vaInt16, static_cast<std::int16_t>(AValue));
  else if (AValue >= std::numeric_limits<std::int32_t>::min() &&
           AValue <= std::numeric_limits<std::int32_t>::max())
    write_raw(AStream, vaInt32, static_cast<std::int32_t>(AValue));
  else
    write_raw(AStream, vaInt64, AValue);
}

void write_ansi(TStream* AStream, const AnsiString& AValue) {
  // The short form has a one-byte length, so 255 characters still fit and 256 need the four-byte
  // form.
  if (AValue.size() < 256) {
    write_raw(AStream, vaString, static_cast<std::uint8_t>(AValue.size()));
  } else {
    if (AValue.size() > std::numeric_limits<std::uint32_t>::max()) write_error();
    write_raw(AStream, vaLString, static_cast<std::uint32_t>(AValue.size()));
  }
  if (!AValue.empty()) AStream->WriteBuffer(AValue.data(), static_cast<std::int64_t>(AValue.size()));
}

template <class T> T read_raw(TStream* AStream) {
  T value;
  AStream->ReadBuffer(&value, sizeof value);
  return value;
}

AnsiString read_ansi(TStream* AStream, std::uint32_t ALength) {
  // The length comes from the stream, so it is checked against what is left before a string of
  // that size is allocated.
  detail::check_stream_left(AStream, ALength);
  AnsiString text(ALength, '\0');
  if (ALength) AStream->ReadBuffer(text.data(), ALength);
  return text;
}

void write_variant(TStream* AStream, const Variant& AValue, int ADepth) {
  if (ADepth > kxMaxVariantStreamDepth) write_error();
  if (AValue.IsArray()) {
    if (VarArrayDimCount(AValue) != 1) write_error();
    int low = VarArrayLowBound(AValue, 1), high = VarArrayHighBound(AValue, 1);
    write_tag(AStream, vaList);
    // Only the count is stored, not the bounds: an array from 3 to 5 is written as 3 elements and
    // comes back as 0 to 2. Widening before the subtraction keeps extreme bounds from overflowing
    // an int.
    write_integer(AStream, std::int64_t(high) - low + 1);
    for (int i = low; i <= high; ++i) write_variant(AStream, AValue.GetElement(i), ADepth + 1);
    return;
  }
  TVarType type = AValue.VarType() & varTypeMask;
  switch (type) {
  case varEmpty:
    write_tag(AStream, vaNil);
    return;
  case varNull:
    write_tag(AStream, vaNull);
    return;
  case varSmallint:
  case varInteger:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord:
  case varInt64:
    // The source type is not kept; a varWord holding 5 is stored as an eight-bit integer.
    write_integer(AStream, AValue.AsInt64());
    return;
  case varSingle:
    write_raw(AStream, vaSingle, AValue.AsSingle());
    return;
  case varDouble:
    write_tag(AStream, vaExtended);
    kxWriteExtended(AStream, AValue.AsDouble());
    return;
  case varCurrency:
    write_raw(AStream, vaCurrency, AValue.AsCurrency().Raw());
    return;
  case varDate:
    write_raw(AStream, vaDate, AValue.AsDateTime());
    return;
  case varOleStr:
  case varUString:
    write_tag(AStream, vaWString);
    kxWriteWideString(AStream, AValue.AsString());
    return;
  case varBoolean:
    write_tag(AStream, AValue.AsBoolean() ? vaTrue : vaFalse);
    return;
  case varString:
    write_ansi(AStream, AValue.AsAnsiString());
    return;
  // A type without a case of its own is stored as its text and therefore reads back as a string.
  // If it has no text form, the conversion error becomes a write error.
  default: {
    AnsiString text;
    try {
      text = AValue.AsAnsiString();
    } catch (const EVariantError&) {
      write_error();
    }
    write_ansi(AStream, text);
  }
  }
}

void read_variant(TStream* AStream, Variant& AValue, int ADepth) {
  // Also serves as the result for vaNull, whose case just returns.
  AValue = Null();
  switch (read_raw<std::uint8_t>(AStream)) {
  case vaList: {
    std::int64_t count;
    // The count carries its own integer tag, as write_integer put it there.
    switch (read_raw<std::uint8_t>(AStream)) {
    case vaInt8:
      count = read_raw<std::int8_t>(AStream);
      break;
    case vaInt16:
      count = read_raw<std::int16_t>(AStream);
      break;
    case vaInt32:
      count = read_raw<std::int32_t>(AStream);
      break;
    default:
      count = read_raw<std::int64_t>(AStream);
      break;
    }
    // Every element takes at least its tag byte.
    if (count < 0 || count > std::numeric_limits<int>::max() || ADepth >= kxMaxVariantStreamDepth)
      read_error();
    detail::check_stream_left(AStream, count);
    // A count of 0 gives the bounds 0 to -1, an empty array.
    Variant list = VarArrayCreate({0, static_cast<int>(count - 1)}, varVariant);
    Variant item;
    for (int i = 0; i < count; ++i) {
      read_variant(AStream, item, ADepth + 1);
      list.PutElement(i, item);
    }
    // The array is handed over only after its last element has been read, so a failure halfway
    // never exposes a partly filled list.
    AValue = std::move(list);
    return;
  }
  case vaNull:
    return;
  case vaInt8:
    AValue = read_raw<std::int8_t>(AStream);
    return;
  case vaInt16:
    AValue = read_raw<std::int16_t>(AStream);
    return;
  case vaInt32:
    AValue = read_raw<std::int32_t>(AStream);
    return;
  case vaInt64:
    AValue = read_raw<std::int64_t>(AStream);
    return;
  case vaExtended:
    AValue = kxReadExtended(AStream);
    return;
  case vaSingle:
    AValue = read_raw<float>(AStream);
    return;
  case vaCurrency:
    AValue = Currency::FromRaw(read_raw<std::int64_t>(AStream));
    return;
  case vaDate:
    AValue = Variant::FromDate(read_raw<double>(AStream));
    return;
  case vaString:
    AValue = read_ansi(AStream, read_raw<std::uint8_t>(AStream));
    return;
  case vaLString:
    AValue = read_ansi(AStream, read_raw<std::uint32_t>(AStream));
    return;
  case vaWString:
    AValue = Variant::FromOleStr(kxReadWideString(AStream));
    return;
  case vaFalse:
    AValue = false;
    return;
  case vaTrue:
    AValue = true;
    return;
  case vaNil:
    AValue = Unassigned();
    return;
  default:
    read_error();
  }
}

// Orders unassigned before null and null before other values. The empty checks come first, so
// unassigned values never reach the variant operators. A pair that the operators refuse to compare
// gives -1.
int compare_scalars(const Variant& A, const Variant& B) {
  if (A.IsEmpty()) return B.IsEmpty() ? 0 : -1;
  if (B.IsEmpty()) return 1;
  try {
    if (A == B) return 0;
    if (A.IsNull()) return -1;
    if (B.IsNull()) return 1;
    return A < B ? -1 : 1;
  } catch (const EVariantError&) {
    return -1;
  }
}

} // namespace

// Puts scalars before arrays and arrays with a lower high bound first; equal bounds are settled by
// the first differing element, nested arrays included. Only the sign of the result matters, as
// high bounds 4 and 1 give 3. Elements are read from index 0, so both arrays must be zero-based
// and one-dimensional.
int kxCompareVariants(const Variant& A, const Variant& B) {
  bool a_array = A.IsArray(), b_array = B.IsArray();
  if (!a_array && !b_array) return compare_scalars(A, B);
  if (!b_array) return 1;
  if (!a_array) return -1;
  int a_high = VarArrayHighBound(A, 1), b_high = VarArrayHighBound(B, 1);
  if (a_high != b_high) return a_high - b_high;
  for (int i = 0; i <= a_high; ++i) {
    int result = kxCompareVariants(A.GetElement(i), B.GetElement(i));
    if (result != 0) return result;
  }
  return 0;
}

bool kxVariantsMatch(const Variant& A, const Variant& B) {
  // If either side is a boolean, both are compared as text instead of by variant conversion. Nulls
  // are left to kxVariantsEqual, so they are not mistaken for an empty text.
  if (!A.IsNull() && !B.IsNull() && (A.VarType() == varBoolean || B.VarType() == varBoolean)) {
    try {
      return detail::variant_text(A) == detail::variant_text(B);
    } catch (const EVariantError&) {
      return false;
    }
  }
  return kxVariantsEqual(A, B);
}

bool kxVarTypeIsDateTime(TVarType AVarType) { return AVarType == varDate || AVarType == VarSQLTimeStamp(); }

bool kxVariantIsDateTime(const Variant& AValue) {
  // Drops the by-reference flag, so a reference to a date counts as a date.
  return kxVarTypeIsDateTime(static_cast<TVarType>(AValue.VarType() & ~varByRef));
}

bool kxVariantIsNumber(const Variant& AValue) {
  // The BCD type is a custom variant type registered at run time, so VarIsNumeric does not cover
  // it and it is tested separately.
  return VarIsNumeric(AValue) || AValue.VarType() == VarFMTBcd();
}

// Null and the empty string are blank; an unassigned variant is not.
bool kxVariantIsBlank(const Variant& AValue) {
  return AValue.IsNull() || (VarIsStr(AValue) && AValue.AsString().empty());
}

void WriteVariantToStream(TStream* AStream, const Variant& AValue) { write_variant(AStream, AValue, 0); }

void ReadVariantFromStream(TStream* AStream, Variant& AValue) {
  AValue = Null();
  // Reads into a local value, so if reading throws, the caller is left with Null and not with a
  // partial result.
  Variant value;
  read_variant(AStream, value, 0);
  AValue = std::move(value);
}

String detail::variant_text(const Variant& AValue) {
  if (AValue.VarType() == varDate) {
    double value = AValue.AsDouble();
    // Date values outside this range, or not finite, are given as plain numbers instead of going
    // through date formatting: 2958465.5 is still formatted as a date, 2958466 is not.
    if (!std::isfinite(value) || value < -693593 || value >= 2958466) return FloatToStr(value);
  }
  return VarToStr(AValue);
}
