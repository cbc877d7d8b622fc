// Any bytes as a bitmap file, an icon file and a picture of either, loaded and drawn: an image or
// an exception, never a crash.
#include <cstdint>

#include "platform/framework/Graphics.h"
#include "platform/framework/Streams.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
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
  return 0;
}
