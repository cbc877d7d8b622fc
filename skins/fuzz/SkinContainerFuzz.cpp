// Any bytes as a skin container: the list, then loading by index and by name, read or raise the
// stream's errors.
#include <cstdint>

#include "skins/tests/SkinsTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TMemoryStream stream;
  skins_test::fuzz_input(AData, ASize, stream);
  TqxSkin* skin = NewObject<TqxSkin>(String(u"Fuzz"), HMODULE(nullptr), false);
  try {
    TqxSkinBinaryReader reader(&stream);
    for (int i = 0; i < reader.GetCount() && i < 4; ++i) {
      try {
        reader.LoadSkin(skin, i);
      } catch (const Exception&) {
      }
    }
    if (reader.GetCount() > 0) {
      try {
        reader.LoadSkin(skin, reader.SkinNameAt(reader.GetCount() - 1));
      } catch (const Exception&) {
      }
    }
    reader.LoadSkin(skin, u"no such skin");
  } catch (const Exception&) {
  }
  skin->Free();
  return 0;
}
