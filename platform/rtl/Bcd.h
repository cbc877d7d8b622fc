#pragma once
// Binary-coded decimals: up to 64 significant digits with up to 63 of them after the point, as
// the data layer stores exact numbers. Text goes through the format settings' decimal separator.

#include <cstdint>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Variant.h"

constexpr int MaxFMTBcdFractionSize = 64;

struct TBcd {
  std::uint8_t Precision = 0;         // number of digits held in Fraction
  std::uint8_t SignSpecialPlaces = 0; // bit 7: negative; bit 6: special; bits 0..5: digits after the point
  std::uint8_t Fraction[MaxFMTBcdFractionSize / 2] = {}; // two digits a byte, the first in the high nibble
};
static_assert(sizeof(TBcd) == 34, "a TBcd is stored byte for byte in record buffers");

// The variant type the platform gives decimals. A Variant cannot hold one here: the decimal
// travels as its text wherever a variant carries it.
TVarType VarFMTBcd();

// An optional sign, digits with an optional decimal separator, and an optional exponent
// ("-12.5", "1E20"); spaces around the number are allowed. Trailing zeros after the point are
// dropped. More than 64 significant digits do not fit.
bool TryStrToBcd(StringView AText, TBcd& ABcd, const TFormatSettings& AFormatSettings = FormatSettings);
// EConvertError "'%s' is not a valid BCD value".
TBcd StrToBcd(StringView AText, const TFormatSettings& AFormatSettings = FormatSettings);
String BcdToStr(const TBcd& ABcd, const TFormatSettings& AFormatSettings = FormatSettings);
// -1, 0 or 1 by value.
int BcdCompare(const TBcd& A, const TBcd& B);
