/*
 * Implements a value that carries its type at run time, with its conversions, comparisons and
 * one-dimensional arrays. FType says which field holds the payload: integers, booleans and scaled
 * currency share FInt, floating-point numbers and dates share FFloat, and text sits in FString or
 * FAnsi. The As methods read the payload for a wanted type, and VarAsType builds a new variant
 * from their results. Comparisons first settle Null and Empty, then pick a common type and convert
 * both sides through the same methods. Array elements are reached through a bounds check, and
 * typed arrays convert what is stored in them.
 */
#include "platform/rtl/Variant.h"

#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/StrRoutines.h"

// The storage behind an array variant. Byte arrays use Bytes and leave Items empty; arrays of
// other element types do the reverse, so Count must look at the element type. A non-zero LockCount
// means that a caller may hold a pointer into the storage.
struct Variant::ArrayData {
  TVarType ElementType = varVariant;
  int LowBound = 0;
  int LockCount = 0;
  std::vector<std::uint8_t> Bytes;
  std::vector<Variant> Items;

  int Count() const { return static_cast<int>(ElementType == varByte ? Bytes.size() : Items.size()); }
};

void Variant::ArrayDeleter::operator()(ArrayData* AData) const { delete AData; }

namespace {

template <typename... A> std::unique_ptr<Variant::ArrayData, Variant::ArrayDeleter> new_array(A&&... AArgs) {
  return std::unique_ptr<Variant::ArrayData, Variant::ArrayDeleter>(new Variant::ArrayData(std::forward<A>(AArgs)...));
}

bool is_integer_type(TVarType AType) {
  switch (AType) {
  case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
  case varUInt64:
    return true;
  default:
    return false;
  }
}

bool is_string_type(TVarType AType) { return AType == varOleStr || AType == varUString || AType == varString; }

bool is_value_type(TVarType AType) {
  return AType == varEmpty || AType == varNull || is_integer_type(AType) || is_string_type(AType) ||
         AType == varSingle || AType == varDouble || AType == varCurrency || AType == varDate || AType == varBoolean;
}

// Being noreturn, the two error helpers may end a branch of a value-returning function without a
// return statement.
[[noreturn]] void cast_error(TVarType AFrom, TVarType ATo) {
  throw EVariantTypeCastError(SVarTypeCouldNotConvert, {VarTypeAsText(AFrom), VarTypeAsText(ATo)});
}

[[noreturn]] void overflow_error(TVarType AFrom, TVarType ATo) {
  throw EVariantOverflowError(SVarTypeConvertOverflow, {VarTypeAsText(AFrom), VarTypeAsText(ATo)});
}

// A double rounded (halves to even) to an integer in [AMin, AMax], or the overflow error.
std::int64_t rounded(double AValue, double AMin, double AMax, TVarType AFrom, TVarType ATo) {
  // Written as a negated range test so that NaN, which fails both comparisons, also ends in the
  // overflow error.
  if (!(AValue >= AMin - 0.5 && AValue <= AMax + 0.5)) overflow_error(AFrom, ATo);
  double r = static_cast<double>(Round(AValue));
  // The half-unit margin above can let a value through that rounds out of range: against a maximum
  // of 2147483647, 2147483647.5 passes, rounds to 2147483648 and is caught here.
  if (r < AMin || r > AMax) overflow_error(AFrom, ATo);
  return static_cast<std::int64_t>(r);
}

} // namespace

Variant::Variant(const Variant& AOther)
    : FType(AOther.FType), FInt(AOther.FInt), FFloat(AOther.FFloat), FString(AOther.FString), FAnsi(AOther.FAnsi),
      FArray(AOther.FArray ? new_array(*AOther.FArray) : nullptr) {
  // The copy owns new storage to which nobody holds a pointer yet, so the source's locks do not
  // carry over.
  if (FArray) FArray->LockCount = 0;
}

Variant& Variant::operator=(const Variant& AOther) {
  // The copy is complete before the old contents go. A copy that throws leaves this variant
  // unchanged, and assigning an element of the variant's own array works.
  if (this != &AOther) *this = Variant(AOther);
  return *this;
}

Variant::Variant(Variant&& AOther) noexcept = default;
Variant& Variant::operator=(Variant&& AOther) noexcept = default;
Variant::~Variant() = default;

Variant Variant::FromDate(TDateTime AValue) {
  Variant v(AValue);
  // Only the tag tells a date from a plain double; both keep their value in FFloat.
  v.FType = varDate;
  return v;
}

Variant Variant::FromOleStr(const String& AValue) {
  Variant v(AValue);
  v.FType = varOleStr;
  return v;
}

Variant Variant::NullValue() {
  Variant v;
  v.FType = varNull;
  return v;
}

Variant Null() { return Variant::NullValue(); }
Variant Unassigned() { return Variant(); }

// Raises an error for a variant without an array, so callers also use it as a guard before they
// touch FArray.
const Variant::ArrayData& Variant::Array() const {
  if (!FArray) throw EVariantNotAnArrayError(SVarNotArray);
  return *FArray;
}

// ---- conversions

std::int64_t Variant::AsInt64(const TFormatSettings& AFS) const { return IntegerOf(varInt64, AFS); }

// The value as a 64-bit integer; errors name ATarget, the type the caller converts to.
std::int64_t Variant::IntegerOf(TVarType ATarget, const TFormatSettings& AFS) const {
  constexpr double kMin = -9223372036854775808.0, kMax = 9223372036854775807.0;
  switch (FType) {
  case varEmpty: return 0;
  case varBoolean: return FInt ? -1 : 0;
  case varUInt64:
    // FInt holds the bits of the unsigned value, so it must be read as unsigned to see that it is
    // too large.
    if (static_cast<std::uint64_t>(FInt) > static_cast<std::uint64_t>(INT64_MAX)) overflow_error(FType, ATarget);
    return FInt;
  case varSingle: case varDouble: case varDate: return rounded(FFloat, kMin, kMax, FType, ATarget);
  case varCurrency: {
    // Halves to even, on the exact scaled value.
    std::int64_t q = FInt / Currency::kScale, r = FInt % Currency::kScale;
    std::int64_t twice = 2 * (r < 0 ? -r : r);
    // 2.5 stays at 2 because 2 is even, while 3.5 goes to 4 and -3.5 to -4. The sign comes from
    // FInt, not from q, because q is 0 for a value such as -0.7, which must round to -1.
    if (twice > Currency::kScale || (twice == Currency::kScale && (q & 1))) q += FInt < 0 ? -1 : 1;
    return q;
  }
  case varOleStr: case varUString: case varString: {
    String text = AsString(AFS);
    std::int64_t value;
    // Integer text is tried first because a detour through double would lose digits in large
    // numbers. Other numeric text is rounded, so "2.5" gives 2.
    if (TryStrToInt64(text, value)) return value;
    double number;
    if (TryStrToFloat(text, number, AFS)) return rounded(number, kMin, kMax, FType, ATarget);
    bool flag;
    if (SameText(text, STrueBoolStr) || SameText(text, SFalseBoolStr)) {
      // This cannot fail after the test above, so flag is always set.
      TryStrToBool(text, flag);
      return flag ? -1 : 0;
    }
    cast_error(FType, ATarget);
  }
  default:
    // Null and arrays also arrive here and end in the cast error.
    if (is_integer_type(FType)) return FInt;
    cast_error(FType, ATarget);
  }
}

int Variant::AsInteger(const TFormatSettings& AFS) const {
  // Floating-point values are checked against the 32-bit range directly; the other types go
  // through the 64-bit path and are narrowed afterwards.
  if (FType == varSingle || FType == varDouble || FType == varDate)
    return static_cast<int>(rounded(FFloat, -2147483648.0, 2147483647.0, FType, varInteger));
  std::int64_t value = IntegerOf(varInteger, AFS);
  if (value < INT32_MIN || value > INT32_MAX) overflow_error(FType, varInteger);
  return static_cast<int>(value);
}

std::uint64_t Variant::AsUInt64(const TFormatSettings& AFS) const {
  if (FType == varUInt64) return static_cast<std::uint64_t>(FInt);
  if (FType == varSingle || FType == varDouble || FType == varDate) {
    // Small negatives that round to zero, such as -0.4, are accepted. The negated test also turns
    // NaN away.
    if (!(FFloat > -0.5 && FFloat < 18446744073709551616.0)) overflow_error(FType, varUInt64);
    // Round stops at the signed 64-bit range, so it cannot serve here. nearbyint follows the
    // current rounding mode, by default halves to even.
    double r = std::nearbyint(FFloat);
    if (r >= 18446744073709551616.0) overflow_error(FType, varUInt64);
    return static_cast<std::uint64_t>(r < 0 ? 0 : r);
  }
  std::int64_t value = IntegerOf(varUInt64, AFS);
  if (value < 0) overflow_error(FType, varUInt64);
  return static_cast<std::uint64_t>(value);
}

double Variant::AsDouble(const TFormatSettings& AFS) const {
  switch (FType) {
  case varEmpty: return 0;
  case varBoolean: return FInt ? -1 : 0;
  case varSingle: case varDouble: case varDate: return FFloat;
  case varCurrency: return Currency::FromRaw(FInt).ToDouble();
  // Without the inner cast, values from 2^63 up would come out negative.
  case varUInt64: return static_cast<double>(static_cast<std::uint64_t>(FInt));
  case varOleStr: case varUString: case varString: {
    String text = AsString(AFS);
    double value;
    // Numbers are tried before the boolean words; "True" counts as -1, just as a boolean variant
    // does.
    if (TryStrToFloat(text, value, AFS)) return value;
    if (SameText(text, STrueBoolStr)) return -1;
    if (SameText(text, SFalseBoolStr)) return 0;
    cast_error(FType, varDouble);
  }
  default:
    if (is_integer_type(FType)) return static_cast<double>(FInt);
    cast_error(FType, varDouble);
  }
}

float Variant::AsSingle(const TFormatSettings& AFS) const {
  // AsDouble would reject these too, but its error would name varDouble as the target.
  if (FType == varNull || IsArray()) cast_error(FType, varSingle);
  double value = AsDouble(AFS);
  // Infinities and NaN exist in single precision and pass through; only a finite value too large
  // for it is an overflow.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) overflow_error(FType, varSingle);
  return static_cast<float>(value);
}

Currency Variant::AsCurrency(const TFormatSettings& AFS) const {
  if (FType == varNull || IsArray()) cast_error(FType, varCurrency);
  switch (FType) {
  case varCurrency: return Currency::FromRaw(FInt);
  case varOleStr: case varUString: case varString: {
    Currency value;
    if (TryStrToCurr(AsString(AFS), value, AFS)) return value;
    // Text that is not read as currency continues to AsDouble below, which still takes "True" and
    // "False" as -1 and 0 and raises the cast error for other words.
    break;
  }
  default:
    if (is_integer_type(FType) || FType == varEmpty || FType == varBoolean) {
      if (FType == varUInt64 && AsUInt64(AFS) > static_cast<std::uint64_t>(INT64_MAX)) overflow_error(FType, varCurrency);
      std::int64_t value = IntegerOf(varCurrency, AFS);
      // Checking against the divided limits keeps the multiplication below from overflowing.
      if (value > INT64_MAX / Currency::kScale || value < INT64_MIN / Currency::kScale)
        overflow_error(FType, varCurrency);
      return Currency::FromRaw(value * Currency::kScale);
    }
  }
  double value = AsDouble(AFS);
  // Callers of a variant conversion get the variant's own overflow error, naming both types,
  // instead of the EOverflow of Currency.
  try {
    return Currency(value);
  } catch (const EOverflow&) {
    overflow_error(FType, varCurrency);
  }
}

TDateTime Variant::AsDateTime(const TFormatSettings& AFS) const {
  if (FType == varNull || IsArray()) cast_error(FType, varDate);
  switch (FType) {
  case varOleStr: case varUString: case varString: {
    String text = AsString(AFS);
    TDateTime value;
    // Text is read as a date first and only then as a plain number, which is taken as a day count.
    if (TryStrToDateTime(text, value, AFS)) return value;
    if (TryStrToFloat(text, value, AFS)) return value;
    cast_error(FType, varDate);
  }
  default:
    return AsDouble(AFS);
  }
}

// Fractions are tested as they are, without rounding: 0.4 is true here although AsInteger makes it
// 0. The same holds for text, where "0.4" fails as a boolean but passes as a number.
bool Variant::AsBoolean(const TFormatSettings& AFS) const {
  switch (FType) {
  case varEmpty: return false;
  case varBoolean: return FInt != 0;
  case varSingle: case varDouble: case varDate: return FFloat != 0;
  case varCurrency: return FInt != 0;
  case varOleStr: case varUString: case varString: {
    String text = AsString(AFS);
    bool value;
    if (TryStrToBool(text, value)) return value;
    double number;
    if (TryStrToFloat(text, number, AFS)) return number != 0;
    cast_error(FType, varBoolean);
  }
  default:
    if (is_integer_type(FType)) return FInt != 0;
    cast_error(FType, varBoolean);
  }
}

String Variant::AsString(const TFormatSettings& AFS) const {
  switch (FType) {
  case varEmpty: return String();
  case varOleStr: case varUString: return FString;
  case varString: return UTF8ToString(FAnsi);
  case varBoolean: return BoolToStr(FInt != 0, true);
  case varSingle: return FloatToStrF(FFloat, ffGeneral, 7, 0, AFS);
  case varDouble: return FloatToStr(FFloat, AFS);
  case varDate: return DateTimeToStr(FFloat, AFS);
  case varCurrency: return CurrToStr(Currency::FromRaw(FInt), AFS);
  case varUInt64: return UIntToStr(static_cast<std::uint64_t>(FInt));
  default:
    if (is_integer_type(FType)) return IntToStr(FInt);
    // Null has no text and ends here; VarToStr and VarToStrDef test for it beforehand.
    cast_error(FType, varUString);
  }
}

AnsiString Variant::AsAnsiString(const TFormatSettings& AFS) const {
  // Returning the bytes directly keeps invalid UTF-8 intact. Through AsString, a lone byte E9
  // would become U+00E9 and come back as the two bytes C3 A9.
  if (FType == varString) return FAnsi;
  return StringToUTF8(AsString(AFS));
}

Variant VarAsType(const Variant& AValue, TVarType AVarType) {
  // Coming first, this also lets Null and arrays through when the wanted type is the one they
  // already have.
  if (AValue.VarType() == AVarType) return AValue;
  if (AVarType == varNull) return Null();
  if (AVarType == varEmpty) return Unassigned();
  // From here on Null converts to nothing; it can only become Null or Empty, as handled above.
  if (AValue.IsNull()) cast_error(varNull, AVarType);
  if (AValue.IsArray()) cast_error(AValue.VarType(), AVarType);
  switch (AVarType) {
  case varSmallint: {
    int v = AValue.AsInteger();
    if (v < INT16_MIN || v > INT16_MAX) overflow_error(AValue.VarType(), AVarType);
    return Variant(static_cast<std::int16_t>(v));
  }
  case varShortInt: {
    int v = AValue.AsInteger();
    if (v < INT8_MIN || v > INT8_MAX) overflow_error(AValue.VarType(), AVarType);
    return Variant(static_cast<std::int8_t>(v));
  }
  case varByte: case varWord: case varLongWord: {
    // The 64-bit read is needed for varLongWord, whose upper half does not fit an int.
    std::int64_t v = AValue.AsInt64();
    std::int64_t max = AVarType == varByte ? 0xFF : AVarType == varWord ? 0xFFFF : 0xFFFFFFFFll;
    if (v < 0 || v > max) overflow_error(AValue.VarType(), AVarType);
    if (AVarType == varByte) return Variant(static_cast<std::uint8_t>(v));
    if (AVarType == varWord) return Variant(static_cast<std::uint16_t>(v));
    return Variant(static_cast<std::uint32_t>(v));
  }
  case varInteger: return Variant(AValue.AsInteger());
  case varInt64: return Variant(AValue.AsInt64());
  case varUInt64: return Variant(AValue.AsUInt64());
  case varSingle: return Variant(AValue.AsSingle());
  case varDouble: return Variant(AValue.AsDouble());
  case varCurrency: return Variant(AValue.AsCurrency());
  case varDate: return Variant::FromDate(AValue.AsDateTime());
  case varBoolean: return Variant(AValue.AsBoolean());
  case varOleStr: return Variant::FromOleStr(AValue.AsString());
  case varUString: return Variant(AValue.AsString());
  case varString: return Variant(AValue.AsAnsiString());
  default:
    throw EVariantBadVarTypeError(SInvalidVarCast);
  }
}

String VarToStr(const Variant& AValue) { return VarToStrDef(AValue, String()); }

String VarToStrDef(const Variant& AValue, const String& ADefault) {
  // Empty is not Null: it gives the empty string, not ADefault.
  return AValue.IsNull() ? ADefault : AValue.AsString();
}

TDateTime VarToDateTime(const Variant& AValue) {
  if (AValue.IsNull() || AValue.IsArray()) cast_error(AValue.VarType(), varDate);
  return AValue.AsDateTime();
}

Variant VarFromDateTime(TDateTime AValue) { return Variant::FromDate(AValue); }

bool VarIsType(const Variant& AValue, TVarType AVarType) { return AValue.VarType() == AVarType; }
bool VarIsStr(const Variant& AValue) { return is_string_type(AValue.VarType()); }
bool VarIsOrdinal(const Variant& AValue) {
  return is_integer_type(AValue.VarType()) || AValue.VarType() == varBoolean;
}
// Currency counts as a float here, while a date does not, so VarIsNumeric is false for dates.
bool VarIsFloat(const Variant& AValue) {
  TVarType t = AValue.VarType();
  return t == varSingle || t == varDouble || t == varCurrency;
}
bool VarIsNumeric(const Variant& AValue) { return VarIsOrdinal(AValue) || VarIsFloat(AValue); }

String VarTypeAsText(TVarType AVarType) {
  // The position in this table is the type's number, so entries must not be moved or left out;
  // position 15 has no name and shows its number instead.
  static const char16_t* const names[] = {u"Empty",   u"Null",     u"Smallint", u"Integer", u"Single",  u"Double",
                                          u"Currency", u"Date",    u"OleStr",   u"Dispatch", u"Error",  u"Boolean",
                                          u"Variant", u"Unknown",  u"Decimal",  u"$000F",    u"ShortInt", u"Byte",
                                          u"Word",    u"LongWord", u"Int64",    u"UInt64"};
  TVarType base = AVarType & varTypeMask;
  String text;
  if (base < sizeof names / sizeof names[0]) text = names[base];
  else if (base == varString) text = u"String";
  else if (base == varAny) text = u"Any";
  else if (base == varUString) text = u"UnicodeString";
  else text = u"$" + IntToHex(base, 4);
  // The flags are put in front in this order, so a reference to a byte array reads "Ref Array
  // Byte".
  if (AVarType & varArray) text = u"Array " + text;
  if (AVarType & varByRef) text = u"Ref " + text;
  return text;
}

// ---- comparison

namespace {

enum class Order { Less, Equal, Greater };

// Needs nothing but the less-than operator, so it serves numbers, booleans, currency and pairs
// alike.
template <typename T> Order order_of(T A, T B) { return A < B ? Order::Less : B < A ? Order::Greater : Order::Equal; }

bool is_float_type(TVarType AType) { return AType == varSingle || AType == varDouble || AType == varDate; }

// Null and Empty are handled by the caller.
Order compare_values(const Variant& A, const Variant& B) {
  // The tests below run from the most specific pairing to the most general, and their order
  // matters: each one relies on the earlier ones having taken their cases out.
  TVarType a = A.VarType(), b = B.VarType();
  if (A.IsArray() || B.IsArray()) throw EVariantInvalidOpError(SInvalidVarOp);
  if (is_string_type(a) && is_string_type(b)) {
    int r = AnsiCompareStr(A.AsString(), B.AsString());
    return r < 0 ? Order::Less : r > 0 ? Order::Greater : Order::Equal;
  }
  if (a == varBoolean && b == varBoolean) return order_of(A.AsBoolean(), B.AsBoolean());
  // The text is read as a boolean, so words that are neither boolean nor numeric raise the cast
  // error instead of comparing unequal.
  if ((a == varBoolean && is_string_type(b)) || (b == varBoolean && is_string_type(a)))
    return order_of(A.AsBoolean(), B.AsBoolean());
  if (a == varCurrency && b == varCurrency) return order_of(A.AsCurrency(), B.AsCurrency());
  // A boolean counts as 0 or -1 against an integer, so True equals -1 and is less than 0.
  if ((is_integer_type(a) || a == varBoolean) && (is_integer_type(b) || b == varBoolean)) {
    if (a == varUInt64 || b == varUInt64) {
      // Compare across the signed and unsigned ranges without overflow.
      auto key = [](const Variant& V) -> std::pair<int, std::uint64_t> {
        // The first part of the key is 0 for negatives and 1 otherwise, which puts -1 below an
        // unsigned 5 although its bits read as the largest unsigned number. Among negatives the
        // cast keeps the order.
        if (V.VarType() == varUInt64) return {1, V.AsUInt64()};
        std::int64_t s = V.AsInt64();
        return s < 0 ? std::pair<int, std::uint64_t>{0, static_cast<std::uint64_t>(s)}
                     : std::pair<int, std::uint64_t>{1, static_cast<std::uint64_t>(s)};
      };
      return order_of(key(A), key(B));
    }
    return order_of(A.AsInt64(), B.AsInt64());
  }
  if ((a == varCurrency || is_integer_type(a)) && (b == varCurrency || is_integer_type(b)) &&
      !is_float_type(a) && !is_float_type(b)) {
    // Pairs of integers are gone by now, so at least one side is currency. Comparing scaled values
    // avoids rounding through double, but an integer too large for currency raises the overflow
    // error.
    return order_of(A.AsCurrency(), B.AsCurrency());
  }
  // What is left involves a float or a date, text against a number, or a boolean against currency.
  // Text that is not numeric raises the cast error here.
  return order_of(A.AsDouble(), B.AsDouble());
}

// Empty takes part as the zero of the other side's kind.
Variant empty_as(const Variant& AOther) {
  // This makes Empty equal to the empty string, to False and to 0.
  if (is_string_type(AOther.VarType())) return Variant(String());
  if (AOther.VarType() == varBoolean) return Variant(false);
  return Variant(0);
}

} // namespace

bool operator==(const Variant& A, const Variant& B) {
  // Null equals only Null. It must be settled before compare_values, whose conversions would raise
  // an error for it.
  if (A.IsNull() || B.IsNull()) return A.IsNull() && B.IsNull();
  if (A.IsEmpty() && B.IsEmpty()) return true;
  if (A.IsEmpty()) return compare_values(empty_as(B), B) == Order::Equal;
  if (B.IsEmpty()) return compare_values(A, empty_as(A)) == Order::Equal;
  return compare_values(A, B) == Order::Equal;
}

bool operator<(const Variant& A, const Variant& B) {
  // Null sorts below everything else, Empty included, and not below itself.
  if (A.IsNull() || B.IsNull()) return A.IsNull() && !B.IsNull();
  if (A.IsEmpty() && B.IsEmpty()) return false;
  if (A.IsEmpty()) return compare_values(empty_as(B), B) == Order::Less;
  if (B.IsEmpty()) return compare_values(A, empty_as(A)) == Order::Less;
  return compare_values(A, B) == Order::Less;
}

TVariantRelationship VarCompareValue(const Variant& A, const Variant& B) {
  // Null against another value has no order, so the answer is vrNotEqual even though operator<
  // would rank them. Two Nulls go on and compare equal.
  if (A.IsNull() != B.IsNull()) return vrNotEqual;
  if (A == B) return vrEqual;
  return A < B ? vrLessThan : vrGreaterThan;
}

bool VarSameValue(const Variant& A, const Variant& B) {
  // Stricter than operator== for Null and Empty: Empty and 0 are equal there but not the same
  // here. Other differing types still compare by value, so an integer 1 and a double 1 are the
  // same.
  if (A.VarType() != B.VarType() && (A.IsNull() || B.IsNull() || A.IsEmpty() || B.IsEmpty())) return false;
  return A == B;
}

// ---- arrays

Variant VarArrayCreate(std::initializer_list<int> ABounds, TVarType AVarType) {
  // Exactly one dimension is allowed, given as low and high bound. A high bound one below the low
  // bound is accepted and makes an empty array.
  if (ABounds.size() != 2 || ABounds.begin()[1] < ABounds.begin()[0] - 1) throw EVariantArrayCreateError(SVarArrayCreate);
  if (!is_value_type(AVarType) && AVarType != varVariant) throw EVariantArrayCreateError(SVarArrayCreate);
  if (AVarType == varEmpty || AVarType == varNull) throw EVariantArrayCreateError(SVarArrayCreate);
  Variant v;
  v.FType = varArray | AVarType;
  v.FArray = new_array();
  v.FArray->ElementType = AVarType;
  v.FArray->LowBound = ABounds.begin()[0];
  // Widening first keeps a span larger than int from overflowing: bounds -5 and 4 give 4 + 5 + 1 =
  // 10 elements.
  std::size_t count = static_cast<std::size_t>(std::int64_t(ABounds.begin()[1]) - ABounds.begin()[0] + 1);
  if (AVarType == varByte) {
    v.FArray->Bytes.resize(count);
  } else {
    v.FArray->Items.resize(count);
    // Elements of a fixed type must carry that type from the start, so each becomes a converted 0;
    // those of a varVariant array stay Empty.
    if (AVarType != varVariant)
      for (Variant& item : v.FArray->Items) item = VarAsType(Variant(0), AVarType);
  }
  return v;
}

Variant VarArrayOf(std::initializer_list<Variant> AValues) {
  // An empty list gives the bounds 0 and -1, which VarArrayCreate accepts as an empty array.
  Variant v = VarArrayCreate({0, static_cast<int>(AValues.size()) - 1}, varVariant);
  int i = 0;
  for (const Variant& value : AValues) v.PutElement(i++, value);
  return v;
}

int VarArrayDimCount(const Variant& AValue) { return AValue.IsArray() ? 1 : 0; }

int VarArrayLowBound(const Variant& AValue, int ADim) {
  const Variant::ArrayData& a = AValue.Array();
  if (ADim != 1) throw EVariantBadIndexError(SVarArrayBounds);
  return a.LowBound;
}

int VarArrayHighBound(const Variant& AValue, int ADim) {
  const Variant::ArrayData& a = AValue.Array();
  if (ADim != 1) throw EVariantBadIndexError(SVarArrayBounds);
  // For an empty array this is one below the low bound, so a loop from low to high does not run.
  return a.LowBound + a.Count() - 1;
}

Variant Variant::GetElement(int AIndex) const {
  const ArrayData& a = Array();
  // The 64-bit difference cannot overflow, whatever the bounds. With a low bound of 5, index 7 is
  // the element at 2.
  std::int64_t at = std::int64_t(AIndex) - a.LowBound;
  if (at < 0 || at >= a.Count()) throw EVariantBadIndexError(SVarArrayBounds);
  // The caller gets a copy in either case; changing an element takes PutElement.
  if (a.ElementType == varByte) return Variant(a.Bytes[at]);
  return a.Items[at];
}

void Variant::PutElement(int AIndex, const Variant& AValue) {
  Array();
  ArrayData& a = *FArray;
  std::int64_t at = std::int64_t(AIndex) - a.LowBound;
  if (at < 0 || at >= a.Count()) throw EVariantBadIndexError(SVarArrayBounds);
  // The conversion comes before the store, so a value that does not fit, such as 256 for a byte,
  // raises its error and leaves the old element in place.
  if (a.ElementType == varByte) a.Bytes[at] = VarAsType(AValue, varByte).FInt & 0xFF;
  else a.Items[at] = a.ElementType == varVariant ? AValue : VarAsType(AValue, a.ElementType);
}

void* VarArrayLock(Variant& AValue) {
  AValue.Array();
  Variant::ArrayData& a = *AValue.FArray;
  // Locks nest, and each needs its own VarArrayUnlock. While the count is above 0, VarArrayRedim
  // refuses to resize, since that could move the storage under the returned pointer.
  ++a.LockCount;
  // The pointer leads to raw bytes for a byte array but to Variant objects for other element
  // types, so the caller must know which it has.
  return a.ElementType == varByte ? static_cast<void*>(a.Bytes.data()) : static_cast<void*>(a.Items.data());
}

void VarArrayUnlock(Variant& AValue) {
  AValue.Array();
  // An unlock without a matching lock raises an error instead of taking the count below 0.
  if (AValue.FArray->LockCount == 0) throw EVariantArrayLockedError(SVarArrayLocked);
  --AValue.FArray->LockCount;
}

void VarArrayRedim(Variant& AValue, int AHighBound) {
  AValue.Array();
  Variant::ArrayData& a = *AValue.FArray;
  if (a.LockCount) throw EVariantArrayLockedError(SVarArrayLocked);
  // The low bound stays, so only the upper end moves: low bound 1 and high bound 4 make 4
  // elements, and a high bound one below the low bound empties the array.
  std::int64_t count = std::int64_t(AHighBound) - a.LowBound + 1;
  if (count < 0) throw EVariantBadIndexError(SVarArrayBounds);
  if (a.ElementType == varByte) {
    // Bytes added at the end are zero.
    a.Bytes.resize(static_cast<std::size_t>(count));
  } else {
    // The old size marks where the new elements begin; only those need the 0 of the element type,
    // and earlier ones keep their values.
    std::size_t old = a.Items.size();
    a.Items.resize(static_cast<std::size_t>(count));
    if (a.ElementType != varVariant)
      for (std::size_t k = old; k < a.Items.size(); ++k) a.Items[k] = VarAsType(Variant(0), a.ElementType);
  }
}
