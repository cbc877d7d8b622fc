/*
 * Expands a format string against a list of arguments in one left-to-right pass. Run copies plain
 * characters and hands each specifier to Specifier, which reads index, alignment, width, precision
 * and type in that order, takes the argument and has Convert turn it into text. FPos, the read
 * position, and FNext, the next argument, are shared by these steps, so the order of reading
 * decides which argument goes where. A malformed specifier or an argument of the wrong kind ends
 * in Fail, so no partial text is returned; surplus arguments are ignored.
 */
#include "platform/rtl/Format.h"

#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/Variant.h"

namespace {

// Holds a view of the format and a reference to the settings, so both must outlive the object. The
// arguments are copied, but a variant argument still points at the caller's Variant.
class Formatter {
public:
  Formatter(StringView AFormat, TVarRecs AArgs, const TFormatSettings& AFS)
      : FFormat(AFormat), FArgs(AArgs.begin(), AArgs.end()), FFS(AFS) {}

  String Run() {
    String result;
    for (FPos = 0; FPos < FFormat.size();) {
      char16_t c = FFormat[FPos++];
      if (c != u'%') {
        result += c;
        continue;
      }
      if (FPos < FFormat.size() && FFormat[FPos] == u'%') {
        result += u'%';
        ++FPos;
        continue;
      }
      result += Specifier();
    }
    return result;
  }

private:
  [[noreturn]] void Fail() const { throw EConvertError(SInvalidFormat, {FFormat}); }

  char16_t Peek() const {
    // A specifier cut short by the end of the text, such as "%5", fails here, so the readers below
    // need no bounds check of their own.
    if (FPos >= FFormat.size()) Fail();
    return FFormat[FPos];
  }

  const TVarRec& NextArg() {
    if (FNext >= FArgs.size()) Fail();
    return FArgs[FNext++];
  }

  // A number written in the format or '*' for the next argument; -1 when there is none.
  int Number() {
    if (Peek() == u'*') {
      ++FPos;
      const TVarRec& arg = NextArg();
      // Only a vtInteger argument can stand in for '*'; a 64-bit integer or a variant is refused.
      if (arg.Kind() != TVarRec::vtInteger) Fail();
      return static_cast<int>(arg.AsInt64());
    }
    int value = -1;
    while (Peek() >= u'0' && Peek() <= u'9') {
      value = (value < 0 ? 0 : value) * 10 + (FFormat[FPos++] - u'0');
      // Tested after each digit, so the multiplication stays within int: it reaches at most
      // 100000000 * 10 + 9.
      if (value > 100000000) Fail();
    }
    return value;
  }

  String Specifier() {
    std::size_t start = FPos;
    // Digits here may be an index or a width, and only a following ':' tells which.
    if (Peek() >= u'0' && Peek() <= u'9') {
      int index = Number();
      if (Peek() == u':') {
        ++FPos;
        // An explicit index also moves the running one: after "%1:s" a plain "%s" takes argument
        // 2, counting from 0.
        FNext = static_cast<std::size_t>(index);
      } else {
        FPos = start; // it was the width
      }
    }
    bool left = false;
    if (Peek() == u'-') left = true, ++FPos;
    int width = Number();
    int precision = -1;
    if (Peek() == u'.') {
      ++FPos;
      precision = Number();
      // A '.' without digits means precision 0, as does a negative '*' value; -1 is left to mean
      // that no '.' was written.
      if (precision < 0) precision = 0;
    }
    // Setting this bit folds upper-case letters to lower case, so "%D" works like "%d".
    char16_t type = Peek() | 0x20;
    ++FPos;
    // The value is taken after any '*' arguments: "%*.*f" uses up width, precision and number in
    // that order.
    String text = Convert(type, NextArg(), precision);
    if (width > 0 && static_cast<int>(text.size()) < width) {
      String pad(width - text.size(), u' ');
      text = left ? text + pad : pad + text;
    }
    return text;
  }

  // An integer argument's value and whether it is 32 bits wide.
  std::int64_t Integer(const TVarRec& AArg, bool& ANarrow) const {
    ANarrow = false;
    switch (AArg.Kind()) {
    case TVarRec::vtInteger:
      ANarrow = true;
      return AArg.AsInt64();
    case TVarRec::vtInt64:
      return AArg.AsInt64();
    case TVarRec::vtVariant:
      try {
        return AArg.AsVariant().AsInt64();
      } catch (const EVariantError&) {
        Fail();
      }
    default:
      Fail();
    }
  }

  // Plain integer arguments are refused: "%f" accepts 1.0 but fails on 1.
  kx::detail::DecimalNumber Float(const TVarRec& AArg) const {
    switch (AArg.Kind()) {
    case TVarRec::vtExtended:
      return kx::detail::exact_decimal(AArg.AsFloat());
    case TVarRec::vtCurrency:
      return kx::detail::exact_decimal(AArg.AsCurrency());
    case TVarRec::vtVariant:
      try {
        const Variant& v = AArg.AsVariant();
        // A currency variant keeps its exact decimal digits instead of passing through double.
        if (v.VarType() == varCurrency) return kx::detail::exact_decimal(v.AsCurrency());
        return kx::detail::exact_decimal(v.AsDouble());
      } catch (const EVariantError&) {
        Fail();
      }
    default:
      Fail();
    }
  }

  String Convert(char16_t AType, const TVarRec& AArg, int APrecision) {
    using kx::detail::format_decimal;
    bool narrow;
    switch (AType) {
    case u'd': {
      std::int64_t value = Integer(AArg, narrow);
      // Negating in unsigned arithmetic also covers the lowest 64-bit value, whose magnitude does
      // not fit std::int64_t.
      String digits = value < 0 ? UIntToStr(std::uint64_t(0) - std::uint64_t(value)) : UIntToStr(std::uint64_t(value));
      // Zeros go in before the sign is added, so -42 with precision 5 becomes "-00042".
      if (APrecision > static_cast<int>(digits.size())) digits.insert(0, APrecision - digits.size(), u'0');
      return value < 0 ? u"-" + digits : digits;
    }
    case u'u': {
      std::int64_t value = Integer(AArg, narrow);
      // Cutting a 32-bit argument back to its own width undoes the sign extension: -1 gives
      // 4294967295, not 18446744073709551615.
      std::uint64_t bits = narrow ? std::uint64_t(std::uint32_t(value)) : std::uint64_t(value);
      String digits = UIntToStr(bits);
      if (APrecision > static_cast<int>(digits.size())) digits.insert(0, APrecision - digits.size(), u'0');
      return digits;
    }
    case u'x': {
      std::int64_t value = Integer(AArg, narrow);
      std::uint64_t bits = narrow ? std::uint64_t(std::uint32_t(value)) : std::uint64_t(value);
      return IntToHex(bits, APrecision);
    }
    case u'e':
      // For 'e' and 'g' the precision counts significant digits, limited to the 18 that
      // exact_decimal supplies; for 'f', 'n' and 'm' it counts decimals.
      return format_decimal(Float(AArg), ffExponent, APrecision < 0 ? 15 : std::min(APrecision, 18), 3, FFS);
    case u'f':
      return format_decimal(Float(AArg), ffFixed, 18, APrecision < 0 ? 2 : APrecision, FFS);
    case u'g':
      return format_decimal(Float(AArg), ffGeneral, APrecision < 0 ? 15 : std::min(APrecision, 18), 3, FFS);
    case u'n':
      return format_decimal(Float(AArg), ffNumber, 18, APrecision < 0 ? 2 : APrecision, FFS);
    case u'm':
      return format_decimal(Float(AArg), ffCurrency, 18, APrecision < 0 ? FFS.CurrencyDecimals : APrecision, FFS);
    case u's': {
      String text;
      switch (AArg.Kind()) {
      case TVarRec::vtString:
      case TVarRec::vtChar:
        text = AArg.AsString();
        break;
      case TVarRec::vtVariant:
        try {
          text = AArg.AsVariant().AsString();
        } catch (const EVariantError&) {
          Fail();
        }
        break;
      default:
        Fail();
      }
      // Precision shortens text and never pads it: "%.3s" turns "abcdef" into "abc".
      if (APrecision >= 0 && text.size() > static_cast<std::size_t>(APrecision)) text.resize(APrecision);
      return text;
    }
    case u'p':
      if (AArg.Kind() != TVarRec::vtPointer) Fail();
      return IntToHex(static_cast<std::uint64_t>(AArg.AsInt64()), 16);
    default:
      Fail();
    }
  }

  StringView FFormat;
  std::vector<TVarRec> FArgs;
  const TFormatSettings& FFS;
  std::size_t FPos = 0;
  std::size_t FNext = 0;
};

} // namespace

String Format(StringView AFormat, TVarRecs AArgs, const TFormatSettings& AFormatSettings) {
  return Formatter(AFormat, AArgs, AFormatSettings).Run();
}

String Format(StringView AFormat, TVarRecs AArgs) { return Format(AFormat, AArgs, FormatSettings); }
