// Any bytes as a bitmap file, an icon file and a picture of either, loaded and drawn, and the same
// bytes as changes to a valid bitmap or icon file: an image or an exception, never a crash.
#include <cstdint>
#include <vector>

#include "platform/framework/Graphics.h"
#include "platform/framework/Streams.h"
#include "platform/win/fuzz/SampleImageFiles.h"
#include "testing/FuzzPatch.h"

namespace {

void load_and_draw(TGraphic* AGraphic, TStream* AStream, TBitmap* ATarget) {
  AStream->SetPosition(0);
  try {
    AGraphic->LoadFromStream(AStream);
    if (AGraphic->GetWidth() <= 4096 && AGraphic->GetHeight() <= 4096)
      ATarget->GetCanvas()->Draw(0, 0, AGraphic);
  } catch (const Exception&) {
  }
}

void load_all(const std::uint8_t* AData, std::size_t ASize) {
  TMemoryStream stream;
  if (ASize) stream.WriteBuffer(AData, std::int64_t(ASize));
  TBitmap target(16, 16);
  TBitmap bitmap;
  load_and_draw(&bitmap, &stream, &target);
  TIcon icon;
  load_and_draw(&icon, &stream, &target);
  TPicture picture;
  stream.SetPosition(0);
  try {
    picture.LoadFromStream(&stream);
    if (picture.GetGraphic()) target.GetCanvas()->Draw(0, 0, picture.GetGraphic());
  } catch (const Exception&) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  load_all(AData, ASize);
  if (ASize < 1) return 0;
  // The first byte picks the valid file the rest changes.
  namespace samples = kx::win::fuzz;
  const std::vector<std::uint8_t>* files[] = {&samples::sample_bitmaps()[0], &samples::sample_bitmaps()[1],
                                              &samples::sample_icon()};
  std::vector<std::uint8_t> file = kx::testing::patched(*files[AData[0] % 3], AData + 1, ASize - 1);
  load_all(file.data(), file.size());
  return 0;
}
