// Any bytes as stored variants and as the stream forms of the value types: read, or raise a
// stream error; what is read is written again and read back.
#include <cstdint>

#include "editors/kxDataStorage.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Reads variants back to back until the position reaches the end of the stream; a stream error
// leaves the loop, so whatever follows a bad record stays unread.
void read_variants(const TBytes& ABytes) {
  TBytesStream stream(ABytes);
  try {
    while (stream.GetPosition() < stream.GetSize()) {
      Variant value;
      ReadVariantFromStream(&stream, value);
      TBytesStream copy;
      WriteVariantToStream(&copy, value);
      // Writing left the position at the end of the copy, so it is rewound before the value is
      // read back.
      copy.SetPosition(0);
      Variant back;
      ReadVariantFromStream(&copy, back);
      // The results of both comparisons are dropped: the two calls just have to finish for
      // whatever pair of values was read.
      kxCompareVariants(value, back);
      kxVariantsMatch(value, back);
    }
  } catch (const EStreamError&) {
  }
}

void load_value_types(const TBytes& ABytes) {
  const TkxValueTypeClass kinds[] = {
      kxValueTypeClass<TkxStringValueType>(),       kxValueTypeClass<TkxWideStringValueType>(),
      kxValueTypeClass<TkxSmallintValueType>(),     kxValueTypeClass<TkxIntegerValueType>(),
      kxValueTypeClass<TkxWordValueType>(),         kxValueTypeClass<TkxBooleanValueType>(),
      kxValueTypeClass<TkxSingleValueType>(),       kxValueTypeClass<TkxFloatValueType>(),
      kxValueTypeClass<TkxCurrencyValueType>(),     kxValueTypeClass<TkxDateTimeValueType>(),
      kxValueTypeClass<TkxLargeIntValueType>(),     kxValueTypeClass<TkxFMTBcdValueType>(),
      kxValueTypeClass<TkxSQLTimeStampValueType>(), kxValueTypeClass<TkxVariantValueType>(),
      kxValueTypeClass<TkxBLOBValueType>()};
  for (TkxValueTypeClass kind : kinds) {
    for (bool unicode : {false, true}) {
      // A fresh stream for every pass, so that each of the fifteen types, in both string modes,
      // starts at the first byte.
      TBytesStream memory(ABytes);
      TkxDataStream stream(&memory, unicode);
      // Zeroed because LoadData may raise before it has filled the buffer, and FreeData below
      // still runs on it after the exception is caught.
      alignas(8) unsigned char buffer[48] = {};
      try {
        kind->LoadData(buffer, &stream);
        kind->DisplayText(buffer);
        TBytesStream saved;
        kind->SaveData(buffer, &saved);
      } catch (const EStreamError&) {
      } catch (const EVariantError&) {
      } catch (const EConvertError&) {
      }
      kind->FreeData(buffer);
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TBytes bytes(AData, AData + ASize);
  read_variants(bytes);
  load_value_types(bytes);
  return 0;
}
