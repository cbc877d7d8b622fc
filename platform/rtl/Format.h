#pragma once
// Format and its argument list: Format(u"%s has %d items", {Name, Count}).

#include <concepts>
#include <cstdint>
#include <initializer_list>

#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/String.h"

class Variant;

// One argument of an array-of-const parameter.
class TVarRec {
public:
  enum TKind { vtInteger, vtInt64, vtExtended, vtString, vtChar, vtBoolean, vtPointer, vtCurrency, vtVariant };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char>)
  TVarRec(T AValue) {
    if constexpr (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>)) {
      FKind = vtInteger;
      FInt = AValue;
    } else {
      FKind = vtInt64;
      FInt = static_cast<std::int64_t>(AValue);
    }
  }
  TVarRec(double AValue) : FKind(vtExtended), FFloat(AValue) {}
  TVarRec(float AValue) : FKind(vtExtended), FFloat(AValue) {}
  TVarRec(bool AValue) : FKind(vtBoolean), FInt(AValue) {}
  TVarRec(char16_t AValue) : FKind(vtChar), FString(1, AValue) {}
  TVarRec(const String& AValue) : FKind(vtString), FString(AValue) {}
  TVarRec(StringView AValue) : FKind(vtString), FString(AValue) {}
  TVarRec(const char16_t* AValue) : FKind(vtString), FString(AValue ? AValue : u"") {}
  // Narrow text is UTF-8 (the ANSI code page).
  TVarRec(const char* AValue) : FKind(vtString), FString(UTF8ToString(AValue ? AValue : "")) {}
  TVarRec(const std::string& AValue) : FKind(vtString), FString(UTF8ToString(AValue)) {}
  TVarRec(Currency AValue) : FKind(vtCurrency), FInt(AValue.Raw()) {}
  // The variant must outlive the call (a temporary in the call's own expression does).
  TVarRec(const Variant& AValue) : FKind(vtVariant), FVariant(&AValue) {}
  TVarRec(const void* AValue) : FKind(vtPointer), FInt(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(AValue))) {}

  TKind Kind() const { return FKind; }
  std::int64_t AsInt64() const { return FInt; }
  double AsFloat() const { return FFloat; }
  const String& AsString() const { return FString; }
  Currency AsCurrency() const { return Currency::FromRaw(FInt); }
  const Variant& AsVariant() const { return *FVariant; }

private:
  TKind FKind;
  std::int64_t FInt = 0;
  double FFloat = 0;
  String FString;
  const Variant* FVariant = nullptr;
};

using TVarRecs = std::initializer_list<TVarRec>;

// The platform's Format: %[index:][-][width][.precision]type with d u e f g n m p s x and '*'
// for a width or precision taken from the arguments. Floats use the settings' separators.
// A bad format or a mismatched argument raises EConvertError
// "Format '%s' invalid or incompatible with argument".
String Format(StringView AFormat, TVarRecs AArgs);
String Format(StringView AFormat, TVarRecs AArgs, const TFormatSettings& AFormatSettings);
