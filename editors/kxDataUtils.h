#pragma once
// Data helpers shared by the value types and the data controller: where an editor takes its
// value from, the default display formats of summaries, and the raw stream routines the value
// types store their values with (every number little-endian).

#include <cstdint>

#include "platform/framework/Streams.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

enum TkxDataEditValueSource { evsValue, evsText, evsKey };

// Indexed by summary kind: sum, minimum, maximum, count, average, then the five kinds again as
// the footer of a group shows them.
constexpr int kxDataSummaryFormatCount = 10;
extern const char16_t* const kxDataSummaryDefaultDisplayFormats[kxDataSummaryFormatCount];
extern const char16_t* const kxDataSummaryDefaultPrefixes[kxDataSummaryFormatCount];
extern const char16_t* const kxDataSummaryDefaultFloatDisplayFormats[kxDataSummaryFormatCount];

// A stream that tells the value types in which form to store texts: UTF-16 when Unicode, else
// the ANSI code page. It reads and writes through the stream it is given, which it does not own.
class TkxDataStream : public TStream {
  KX_CLASS(TkxDataStream, TStream)
  TkxDataStream(TStream* AStream, bool AUnicode) : FStream(AStream), FUnicode(AUnicode) {}
  std::int64_t Read(void* ABuffer, std::int64_t ACount) override { return FStream->Read(ABuffer, ACount); }
  std::int64_t Write(const void* ABuffer, std::int64_t ACount) override {
    return FStream->Write(ABuffer, ACount);
  }
  std::int64_t Seek(std::int64_t AOffset, TSeekOrigin AOrigin) override {
    return FStream->Seek(AOffset, AOrigin);
  }
  std::int64_t GetSize() override { return FStream->GetSize(); }
  void SetSize(std::int64_t ANewSize) override { FStream->SetSize(ANewSize); }
  TStream* GetStream() const { return FStream; }
  bool GetUnicode() const { return FUnicode; }
  void SetUnicode(bool AValue) { FUnicode = AValue; }

private:
  TStream* FStream;
  bool FUnicode;
};

// Whether texts go to AStream as UTF-16: only a TkxDataStream says so.
bool kxIsUnicodeStream(TStream* AStream);

// A 4-byte byte count, then the bytes.
AnsiString kxReadAnsiString(TStream* AStream);
void kxWriteAnsiString(TStream* AStream, const AnsiString& AValue);
// A 4-byte count of UTF-16 units, then the units.
String kxReadWideString(TStream* AStream);
void kxWriteWideString(TStream* AStream, StringView AValue);
// The text form: UTF-16 on a Unicode stream, else the ANSI text (each with its 4-byte count).
String kxReadText(TStream* AStream);
void kxWriteText(TStream* AStream, StringView AValue);
// One byte, 0 or 1; any other byte reads as True.
bool kxReadBoolean(TStream* AStream);
void kxWriteBoolean(TStream* AStream, bool AValue);
// The 10-byte extended format. Every double converts exactly; an extended beyond the range of a
// double reads as an infinity, one below it as zero.
double kxReadExtended(TStream* AStream);
void kxWriteExtended(TStream* AStream, double AValue);
float kxReadSingle(TStream* AStream);
void kxWriteSingle(TStream* AStream, float AValue);
Currency kxReadCurrency(TStream* AStream);
void kxWriteCurrency(TStream* AStream, Currency AValue);
TDateTime kxReadDateTime(TStream* AStream);
void kxWriteDateTime(TStream* AStream, TDateTime AValue);
std::int32_t kxReadInteger(TStream* AStream);
void kxWriteInteger(TStream* AStream, std::int32_t AValue);
std::int64_t kxReadLargeInt(TStream* AStream);
void kxWriteLargeInt(TStream* AStream, std::int64_t AValue);
std::int16_t kxReadSmallInt(TStream* AStream);
void kxWriteSmallInt(TStream* AStream, std::int16_t AValue);
std::uint16_t kxReadWord(TStream* AStream);
void kxWriteWord(TStream* AStream, std::uint16_t AValue);

namespace detail {
// Raises the platform's read error unless ACount more bytes are left in a stream whose size is
// known: a damaged length must not make us allocate what the stream cannot hold.
void check_stream_left(TStream* AStream, std::int64_t ACount);
} // namespace detail
