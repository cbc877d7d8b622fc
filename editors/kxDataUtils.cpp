/*
 * Stores single values in a TStream and reads them back in a fixed little-endian binary form, and
 * holds the default format texts of summaries. The stream carries no type marks, so values must be
 * read with the matching routines in the order they were written. Numbers of fixed size pass
 * through read_value and write_value, while strings first pass their length through read_count or
 * write_count. Text additionally asks the stream whether it wants UTF-16 or ANSI. The extended
 * format is packed and unpacked by hand, because a double has a different layout.
 */
#include "editors/kxDataUtils.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/framework/Consts.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/Exceptions.h"

// The three tables share one index order, so an entry moved in one must move in the others. Index
// 5, the group sum, has no label: its prefix is empty and its format is "%s;-%s", the part after
// the semicolon serving negative values.
const char16_t* const kxDataSummaryDefaultDisplayFormats[kxDataSummaryFormatCount] = {
    u"SUM=%s;SUM=-%s", u"MIN=%s;MIN=-%s", u"MAX=%s;MAX=-%s", u"COUNT=0", u"AVG=%s;AVG=-%s",
    u"%s;-%s",         u"MIN=%s;MIN=-%s", u"MAX=%s;MAX=-%s", u"0",       u"AVG=%s;AVG=-%s"};
const char16_t* const kxDataSummaryDefaultPrefixes[kxDataSummaryFormatCount] = {
    u"SUM=", u"MIN=", u"MAX=", u"COUNT=0", u"AVG=", u"", u"MIN=", u"MAX=", u"0", u"AVG="};
const char16_t* const kxDataSummaryDefaultFloatDisplayFormats[kxDataSummaryFormatCount] = {
    u"SUM=0.00;SUM=-0.00", u"MIN=0.00;MIN=-0.00", u"MAX=0.00;MAX=-0.00", u"COUNT=0", u"AVG=0.00;AVG=-0.00",
    u"0.00;-0.00",         u"MIN=0.00;MIN=-0.00", u"MAX=0.00;MAX=-0.00", u"0",       u"AVG=0.00;AVG=-0.00"};

KX_CLASS_INFO(TkxDataStream) {}

namespace {

// Values are copied as raw memory with no byte swapping, so a big-endian build would read and
// write different data; it stops here instead.
static_assert(std::endian::native == std::endian::little, "the stream forms are little-endian, as memory is");

// T must be a type that may be filled byte by byte; its size alone decides how far the stream
// advances.
template <class T> T read_value(TStream* AStream) {
  T value;
  AStream->ReadBuffer(&value, sizeof value);
  return value;
}

template <class T> void write_value(TStream* AStream, T AValue) {
  AStream->WriteBuffer(&AValue, sizeof AValue);
}

// The count is in units and is checked before the caller allocates. Widening to 64 bits comes
// first: 4294967295 units of 2 bytes make 8589934590, which 32 bits would wrap to 4294967294.
std::uint32_t read_count(TStream* AStream, std::int64_t AUnitSize) {
  auto count = read_value<std::uint32_t>(AStream);
  detail::check_stream_left(AStream, std::int64_t(count) * AUnitSize);
  return count;
}

void write_count(TStream* AStream, std::size_t ACount) {
  // Thrown before anything is written, so an oversized length is never cut down to its low 32
  // bits.
  if (ACount > std::numeric_limits<std::uint32_t>::max()) throw EWriteError(Consts::SWriteError);
  write_value(AStream, static_cast<std::uint32_t>(ACount));
}

} // namespace

void detail::check_stream_left(TStream* AStream, std::int64_t ACount) {
  std::int64_t size = AStream->GetSize();
  std::int64_t position = AStream->GetPosition();
  // With size 10 and position 4, a request for 6 bytes passes and one for 7 raises. A negative
  // size or position means unknown, and the check is skipped.
  if (size >= 0 && position >= 0 && ACount > size - position) throw EReadError(Consts::SReadError);
}

bool kxIsUnicodeStream(TStream* AStream) {
  // A null stream or one of another class fails the cast and so counts as ANSI.
  auto* stream = dynamic_cast<TkxDataStream*>(AStream);
  return stream && stream->GetUnicode();
}

AnsiString kxReadAnsiString(TStream* AStream) {
  AnsiString result(read_count(AStream, 1), '\0');
  if (!result.empty()) AStream->ReadBuffer(result.data(), static_cast<std::int64_t>(result.size()));
  return result;
}

void kxWriteAnsiString(TStream* AStream, const AnsiString& AValue) {
  write_count(AStream, AValue.size());
  if (!AValue.empty()) AStream->WriteBuffer(AValue.data(), static_cast<std::int64_t>(AValue.size()));
}

String kxReadWideString(TStream* AStream) {
  String result(read_count(AStream, 2), u'\0');
  // The string counts UTF-16 units but the stream counts bytes, hence the factor of 2.
  if (!result.empty()) AStream->ReadBuffer(result.data(), static_cast<std::int64_t>(result.size() * 2));
  return result;
}

void kxWriteWideString(TStream* AStream, StringView AValue) {
  write_count(AStream, AValue.size());
  if (!AValue.empty()) AStream->WriteBuffer(AValue.data(), static_cast<std::int64_t>(AValue.size() * 2));
}

// The stored text does not say which form it has, so the stream's Unicode flag must be the same as
// when it was written.
String kxReadText(TStream* AStream) {
  return kxIsUnicodeStream(AStream) ? kxReadWideString(AStream) : AnsiToString(kxReadAnsiString(AStream));
}

void kxWriteText(TStream* AStream, StringView AValue) {
  if (kxIsUnicodeStream(AStream))
    kxWriteWideString(AStream, AValue);
  else
    kxWriteAnsiString(AStream, StringToAnsi(AValue));
}

bool kxReadBoolean(TStream* AStream) { return read_value<std::uint8_t>(AStream) != 0; }
void kxWriteBoolean(TStream* AStream, bool AValue) { write_value<std::uint8_t>(AStream, AValue ? 1 : 0); }

double kxReadExtended(TStream* AStream) {
  std::uint8_t bytes[10];
  AStream->ReadBuffer(bytes, sizeof bytes);
  std::uint64_t mantissa;
  std::memcpy(&mantissa, bytes, 8);
  int sign_exponent = bytes[8] | (bytes[9] << 8);
  bool negative = (sign_exponent & 0x8000) != 0;
  // The low 15 bits are the exponent, the top bit the sign. For 1.0 the exponent is 16383 and the
  // mantissa 2^63, so the scaling below is 2^63 * 2^-63 = 1.
  int exponent = sign_exponent & 0x7FFF;
  double value;
  // The shift drops the explicit integer bit: nothing left means infinity, anything else NaN.
  // Otherwise, a stored exponent of 0 scales like 1, as the format defines for its smallest
  // numbers.
  if (exponent == 0x7FFF)
    value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::quiet_NaN();
  else
    // The mantissa carries its integer bit: value = mantissa * 2^(exponent - bias - 63). The
    // conversion to double rounds to nearest; ldexp saturates to infinity or zero.
    value = std::ldexp(static_cast<double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
  return negative ? -value : value;
}

// Rebuilds the number from the bits of the double, so nothing is rounded. -2.5 is 1.25 * 2^1: the
// exponent becomes 1 + 16383 = 16384, the mantissa 0xA000000000000000, and the last two bytes are
// 00 C0 with the sign bit set.
void kxWriteExtended(TStream* AStream, double AValue) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(AValue);
  bool negative = (bits >> 63) != 0;
  int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
  // Zero enters none of the branches below and keeps these values; its sign is still added, so
  // -0.0 survives.
  std::uint64_t mantissa = 0;
  int extended_exponent = 0;
  if (exponent == 0x7FF) {
    extended_exponent = 0x7FFF;
    mantissa = (std::uint64_t(1) << 63) | (fraction << 11);
    if (fraction) mantissa |= std::uint64_t(1) << 62; // a quiet NaN stays quiet
  } else if (exponent != 0) {
    extended_exponent = exponent - 1023 + 16383;
    mantissa = (std::uint64_t(1) << 63) | (fraction << 11);
  } else if (fraction != 0) {
    // A subnormal double is a normal extended.
    int top = 63 - std::countl_zero(fraction);
    // The fraction counts steps of 2^-1074, and its highest set bit moves up to bit 63. The
    // smallest double has fraction 1 and top 0, giving exponent 15309 and mantissa 2^63.
    extended_exponent = top - 1074 + 16383;
    mantissa = fraction << (63 - top);
  }
  std::uint8_t bytes[10];
  std::memcpy(bytes, &mantissa, 8);
  int sign_exponent = extended_exponent | (negative ? 0x8000 : 0);
  bytes[8] = static_cast<std::uint8_t>(sign_exponent & 0xFF);
  bytes[9] = static_cast<std::uint8_t>(sign_exponent >> 8);
  AStream->WriteBuffer(bytes, sizeof bytes);
}

float kxReadSingle(TStream* AStream) { return read_value<float>(AStream); }
void kxWriteSingle(TStream* AStream, float AValue) { write_value(AStream, AValue); }
// Currency travels as its raw 64-bit integer, avoiding a floating-point conversion that could
// round it.
Currency kxReadCurrency(TStream* AStream) { return Currency::FromRaw(read_value<std::int64_t>(AStream)); }
void kxWriteCurrency(TStream* AStream, Currency AValue) { write_value(AStream, AValue.Raw()); }
TDateTime kxReadDateTime(TStream* AStream) { return read_value<double>(AStream); }
void kxWriteDateTime(TStream* AStream, TDateTime AValue) { write_value(AStream, AValue); }
std::int32_t kxReadInteger(TStream* AStream) { return read_value<std::int32_t>(AStream); }
void kxWriteInteger(TStream* AStream, std::int32_t AValue) { write_value(AStream, AValue); }
std::int64_t kxReadLargeInt(TStream* AStream) { return read_value<std::int64_t>(AStream); }
void kxWriteLargeInt(TStream* AStream, std::int64_t AValue) { write_value(AStream, AValue); }
std::int16_t kxReadSmallInt(TStream* AStream) { return read_value<std::int16_t>(AStream); }
void kxWriteSmallInt(TStream* AStream, std::int16_t AValue) { write_value(AStream, AValue); }
std::uint16_t kxReadWord(TStream* AStream) { return read_value<std::uint16_t>(AStream); }
void kxWriteWord(TStream* AStream, std::uint16_t AValue) { write_value(AStream, AValue); }
