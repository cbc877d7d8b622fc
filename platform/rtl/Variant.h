#pragma once
// Variant: a value of one of the platform's variant types, with the platform's type codes (they
// are written to streams), its conversions through the locale and its errors.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/String.h"

using TVarType = std::uint16_t;

constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varUInt64 = 0x0015;
constexpr TVarType varString = 0x0100; // ANSI (UTF-8) text
constexpr TVarType varAny = 0x0101;
constexpr TVarType varUString = 0x0102;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;

class Variant {
public:
  Variant() = default;
  Variant(const Variant& AOther);
  Variant(Variant&& AOther) noexcept;
  Variant& operator=(const Variant& AOther);
  Variant& operator=(Variant&& AOther) noexcept;
  ~Variant();

  // Each C++ integer type gives the variant type of its width and sign.
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char>)
  Variant(T AValue) {
    if constexpr (std::is_signed_v<T>) {
      FType = sizeof(T) == 1 ? varShortInt : sizeof(T) == 2 ? varSmallint : sizeof(T) == 4 ? varInteger : varInt64;
      FInt = AValue;
    } else {
      FType = sizeof(T) == 1 ? varByte : sizeof(T) == 2 ? varWord : sizeof(T) == 4 ? varLongWord : varUInt64;
      FInt = static_cast<std::int64_t>(static_cast<std::uint64_t>(AValue));
    }
  }
  Variant(bool AValue) : FType(varBoolean), FInt(AValue ? 1 : 0) {}
  Variant(float AValue) : FType(varSingle), FFloat(AValue) {}
  Variant(double AValue) : FType(varDouble), FFloat(AValue) {}
  Variant(Currency AValue) : FType(varCurrency), FInt(AValue.Raw()) {}
  Variant(const String& AValue) : FType(varUString), FString(AValue) {}
  Variant(StringView AValue) : FType(varUString), FString(AValue) {}
  Variant(const char16_t* AValue) : FType(varUString), FString(AValue ? AValue : u"") {}
  // Narrow text is an ANSI string (varString).
  Variant(const AnsiString& AValue) : FType(varString), FAnsi(AValue) {}
  Variant(const char* AValue) : FType(varString), FAnsi(AValue ? AValue : "") {}

  static Variant FromDate(TDateTime AValue);
  static Variant FromOleStr(const String& AValue);
  static Variant NullValue();

  TVarType VarType() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsArray() const { return (FType & varArray) != 0; }

  // Conversions as the platform casts: numbers round halves to even, Boolean true is -1, text
  // is read and written with the format settings. Null and arrays raise EVariantTypeCastError,
  // a value outside the target's range EVariantOverflowError.
  int AsInteger(const TFormatSettings& AFormatSettings = FormatSettings) const;
  std::int64_t AsInt64(const TFormatSettings& AFormatSettings = FormatSettings) const;
  std::uint64_t AsUInt64(const TFormatSettings& AFormatSettings = FormatSettings) const;
  double AsDouble(const TFormatSettings& AFormatSettings = FormatSettings) const;
  float AsSingle(const TFormatSettings& AFormatSettings = FormatSettings) const;
  Currency AsCurrency(const TFormatSettings& AFormatSettings = FormatSettings) const;
  TDateTime AsDateTime(const TFormatSettings& AFormatSettings = FormatSettings) const;
  bool AsBoolean(const TFormatSettings& AFormatSettings = FormatSettings) const;
  String AsString(const TFormatSettings& AFormatSettings = FormatSettings) const;
  AnsiString AsAnsiString(const TFormatSettings& AFormatSettings = FormatSettings) const;

  // Elements of a one-dimensional array; EVariantBadIndexError outside its bounds.
  Variant GetElement(int AIndex) const;
  void PutElement(int AIndex, const Variant& AValue);

  // The platform's = and <: Null equals only Null and orders first; strings compare in the
  // locale's order; a string against a number is read as a number. Arrays raise
  // EVariantInvalidOpError.
  friend bool operator==(const Variant& A, const Variant& B);
  friend bool operator<(const Variant& A, const Variant& B);
  friend bool operator!=(const Variant& A, const Variant& B) { return !(A == B); }
  friend bool operator>(const Variant& A, const Variant& B) { return B < A; }
  friend bool operator<=(const Variant& A, const Variant& B) { return !(B < A); }
  friend bool operator>=(const Variant& A, const Variant& B) { return !(A < B); }

  struct ArrayData;
  struct ArrayDeleter {
    void operator()(ArrayData* AData) const;
  };

private:
  friend Variant VarArrayCreate(std::initializer_list<int>, TVarType);
  friend int VarArrayLowBound(const Variant&, int);
  friend int VarArrayHighBound(const Variant&, int);
  friend void* VarArrayLock(Variant&);
  friend void VarArrayUnlock(Variant&);
  friend void VarArrayRedim(Variant&, int);

  const ArrayData& Array() const;
  std::int64_t IntegerOf(TVarType ATarget, const TFormatSettings& AFormatSettings) const;

  TVarType FType = varEmpty;
  std::int64_t FInt = 0;
  double FFloat = 0;
  String FString;
  AnsiString FAnsi;
  std::unique_ptr<ArrayData, ArrayDeleter> FArray;
};

Variant Null();
Variant Unassigned();

inline bool VarIsNull(const Variant& AValue) { return AValue.IsNull(); }
inline bool VarIsEmpty(const Variant& AValue) { return AValue.IsEmpty(); }
inline bool VarIsClear(const Variant& AValue) { return AValue.IsEmpty(); }
inline bool VarIsArray(const Variant& AValue) { return AValue.IsArray(); }
inline TVarType VarType(const Variant& AValue) { return AValue.VarType(); }
bool VarIsType(const Variant& AValue, TVarType AVarType);
bool VarIsStr(const Variant& AValue);
bool VarIsNumeric(const Variant& AValue);
bool VarIsOrdinal(const Variant& AValue);
bool VarIsFloat(const Variant& AValue);
// The platform's name of a variant type ("Integer", "UnicodeString", "Array Byte").
String VarTypeAsText(TVarType AVarType);

// Text of a variant; Null gives "" (VarToStrDef: ADefault).
String VarToStr(const Variant& AValue);
String VarToStrDef(const Variant& AValue, const String& ADefault);
TDateTime VarToDateTime(const Variant& AValue);
Variant VarFromDateTime(TDateTime AValue);
// The value converted to AVarType; EVariantBadVarTypeError for a type that is no value type.
Variant VarAsType(const Variant& AValue, TVarType AVarType);

enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };
TVariantRelationship VarCompareValue(const Variant& A, const Variant& B);
bool VarSameValue(const Variant& A, const Variant& B);

// One-dimensional arrays: bounds {low, high} and an element type (varByte arrays hold their bytes
// contiguously, as VarArrayLock shows them; varVariant arrays hold variants).
Variant VarArrayCreate(std::initializer_list<int> ABounds, TVarType AVarType);
Variant VarArrayOf(std::initializer_list<Variant> AValues);
int VarArrayDimCount(const Variant& AValue);
int VarArrayLowBound(const Variant& AValue, int ADim);
int VarArrayHighBound(const Variant& AValue, int ADim);
// The elements' storage (bytes, or Variant objects for other element types); the array cannot be
// resized until it is unlocked.
void* VarArrayLock(Variant& AValue);
void VarArrayUnlock(Variant& AValue);
void VarArrayRedim(Variant& AValue, int AHighBound);
inline Variant VarArrayGet(const Variant& AValue, int AIndex) { return AValue.GetElement(AIndex); }
inline void VarArrayPut(Variant& AArray, const Variant& AValue, int AIndex) { AArray.PutElement(AIndex, AValue); }
