// Any bytes as a skin stream: the whole skin and the details alone read, or raise the stream's
// errors, and leave the skin whole; every element read draws.
#include <cstdint>
#include <memory>

#include "skins/tests/SkinsTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TMemoryStream stream;
  skins_test::fuzz_input(AData, ASize, stream);
  TqxSkin* skin = NewObject<TqxSkin>(String(u"Fuzz"), HMODULE(nullptr), false);
  try {
    skin->LoadFromStream(&stream);
    // A skin read whole writes itself again.
    TMemoryStream copy;
    skin->SaveToStream(&copy);
  } catch (const Exception&) {
  }
  skins_test::draw_every_element(skin);
  TqxSkinDetails* details = NewObject<TqxSkinDetails>();
  try {
    stream.SetPosition(0);
    details->LoadFromStream(&stream);
  } catch (const Exception&) {
  }
  details->Free();
  skin->Free();
  return 0;
}
