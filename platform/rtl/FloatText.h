#pragma once
// Floating-point and currency values as text and back, through the format settings: the
// locale's decimal separator, thousands separator and currency patterns.

#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/String.h"

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// General format with 15 significant digits: "1.5", "1E20", "1.5E-5".
String FloatToStr(double AValue, const TFormatSettings& AFormatSettings = FormatSettings);
// ffGeneral: APrecision significant digits, ADigits the least digits of an exponent;
// ffExponent: "d.dddE+dd" with APrecision digits; ffFixed/ffNumber/ffCurrency: ADigits decimals
// (ffNumber and ffCurrency with thousands separators). A value with more than APrecision integer
// digits is written in general format.
String FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits,
                   const TFormatSettings& AFormatSettings = FormatSettings);
// Format strings of up to three sections (positive;negative;zero) with 0 # . , E+ E- and quoted
// literals; an empty format is FloatToStr.
String FormatFloat(StringView AFormat, double AValue, const TFormatSettings& AFormatSettings = FormatSettings);

String CurrToStr(Currency AValue, const TFormatSettings& AFormatSettings = FormatSettings);
String CurrToStrF(Currency AValue, TFloatFormat AFormat, int ADigits,
                  const TFormatSettings& AFormatSettings = FormatSettings);
String FormatCurr(StringView AFormat, Currency AValue, const TFormatSettings& AFormatSettings = FormatSettings);

// The locale's decimal separator, no thousands separators, an optional exponent; spaces around
// the number are allowed. StrToFloat raises EConvertError "'%s' is not a valid floating point value".
bool TryStrToFloat(StringView AText, double& AValue, const TFormatSettings& AFormatSettings = FormatSettings);
double StrToFloat(StringView AText, const TFormatSettings& AFormatSettings = FormatSettings);
double StrToFloatDef(StringView AText, double ADefault, const TFormatSettings& AFormatSettings = FormatSettings);
inline bool TextToFloat(StringView AText, double& AValue, const TFormatSettings& AFormatSettings = FormatSettings) {
  return TryStrToFloat(AText, AValue, AFormatSettings);
}
bool TryStrToCurr(StringView AText, Currency& AValue, const TFormatSettings& AFormatSettings = FormatSettings);
Currency StrToCurr(StringView AText, const TFormatSettings& AFormatSettings = FormatSettings);

namespace kx::detail {

// A number as decimal digits: value = 0.Digits x 10^Exponent. No digits means zero.
struct DecimalNumber {
  bool Negative = false;
  bool NaN = false;
  bool Infinite = false;
  int Exponent = 0;
  std::string Digits;
};
// The value's 18 significant digits (a currency's exact digits).
DecimalNumber exact_decimal(double AValue);
DecimalNumber exact_decimal(Currency AValue);
// Rounded, halves away from zero, to at most APrecision significant digits and ADecimals digits
// after the point. A result of zero loses its sign.
DecimalNumber round_decimal(DecimalNumber ANumber, int APrecision, int ADecimals);
// FloatToStrF and FormatFloat on exact digits.
String format_decimal(const DecimalNumber& AExact, TFloatFormat AFormat, int APrecision, int ADigits,
                      const TFormatSettings& AFormatSettings);
String format_pattern(StringView AFormat, const DecimalNumber& AExact, const TFormatSettings& AFormatSettings);

} // namespace kx::detail
