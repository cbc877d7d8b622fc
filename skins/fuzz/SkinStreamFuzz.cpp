// Any bytes as a skin stream: the whole skin and the details alone read, or raise the stream's
// errors, and leave the skin whole.
#include <cstdint>
#include <memory>

#include "skins/tests/SkinsTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  // Started once and never stopped: the platform's own statics may be gone at exit.
  static TqxUnitsScope* units = new TqxUnitsScope(skins_test::units());
  (void)units;
  TMemoryStream stream;
  if (ASize) stream.WriteBuffer(AData, static_cast<std::int64_t>(ASize));
  stream.SetPosition(0);
  TqxSkin* skin = NewObject<TqxSkin>(String(u"Fuzz"), HMODULE(nullptr), false);
  try {
    skin->LoadFromStream(&stream);
    // A skin read whole writes itself again.
    TMemoryStream copy;
    skin->SaveToStream(&copy);
  } catch (const Exception&) {
  }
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
