// Any bytes as a bitmap's stored "Data" (plain or packed), as a packed body behind a valid header,
// or as the "ImageInfo" value of an image list's stored form: read, or raise the stream's errors.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/kxGraphicsImageList.h"

namespace {

class TFuzzBitmap : public TkxBitmap {
public:
  using TkxBitmap::ReadData;
};

// A stored image list up to the value of its "ImageInfo" property.
const std::vector<std::uint8_t>& image_info_prefix() {
  static const std::vector<std::uint8_t> prefix = [] {
    auto* list = NewObject<TkxImageList>(nullptr);
    TBitmap image;
    image.SetPixelFormat(pf32bit);
    image.SetSize(16, 16);
    list->Add(&image, nullptr);
    TMemoryStream stream;
    stream.WriteComponent(list);
    list->Free();
    const auto* bytes = static_cast<const std::uint8_t*>(stream.GetMemory());
    const char name[] = "ImageInfo";
    const auto* at = std::search(bytes, bytes + stream.GetSize(), name, name + sizeof name - 1);
    return std::vector<std::uint8_t>(bytes, at + sizeof name - 1);
  }();
  return prefix;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize == 0) return 0;
  const std::uint8_t mode = AData[0] % 3;
  ++AData, --ASize;
  TMemoryStream stream;
  if (mode == 1) {
    // A well-formed header of version 1 or 2 over whatever body follows.
    std::uint8_t header[10] = {0, 0, 0, 0, 'X', 'Q', 'B', 'M', std::uint8_t(ASize % 2 + 1), 0};
    const auto length = static_cast<std::uint32_t>(ASize);
    std::memcpy(header, &length, 4);
    stream.WriteBuffer(header, 10);
  } else if (mode == 2) {
    const auto& prefix = image_info_prefix();
    stream.WriteBuffer(prefix.data(), std::int64_t(prefix.size()));
  }
  if (ASize) stream.WriteBuffer(AData, static_cast<std::int64_t>(ASize));
  stream.SetPosition(0);
  try {
    if (mode == 2) {
      auto* list = NewObject<TkxImageList>(nullptr);
      try {
        stream.ReadComponent(list);
      } catch (...) {
        list->Free();
        throw;
      }
      list->Free();
    } else {
      TFuzzBitmap bitmap;
      bitmap.ReadData(&stream);
    }
  } catch (const Exception&) {
  }
  return 0;
}
