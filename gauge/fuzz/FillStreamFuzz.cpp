// Any bytes as clipboard data of a fill: read into the fill whole, or left alone; no component of
// another class is ever made.
#include <cstdint>

#include "gauge/GDIPFill.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TMemoryStream stream;
  if (ASize) stream.WriteBuffer(AData, static_cast<std::int64_t>(ASize));
  stream.SetPosition(0);
  TGDIPFill fill;
  int changes = 0;
  fill.SetOnChange([&](TObject*) { ++changes; });
  if (!LoadObjectFromStream(&stream, &fill) && changes != 0) __builtin_trap();
  return 0;
}
