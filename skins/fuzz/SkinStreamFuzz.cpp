// Any bytes as a skin stream: the whole skin and the details alone read, or raise the stream's
// errors, and leave the skin whole; every element read draws.
#include <cstdint>
#include <memory>

#include "skins/tests/SkinsTestSupport.h"

// Whatever was read draws in every state at three image indexes, or raises the drawing
// library's error for a texture it cannot decode.
static void draw_every_element(TqxSkin* ASkin) {
  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(24, 24);
  HDC dc = target.GetCanvas()->GetHandle();
  for (int g = 0; g < ASkin->GroupCount(); ++g) {
    TqxSkinControlGroup* group = ASkin->GetGroups(g);
    for (int e = 0; e < group->GetCount(); ++e)
      for (int state = 0; state < qxSkinElementStateCount; ++state)
        for (int index : {-1, 0, 5}) try {
            group->GetElements(e)->Draw(dc, {2, 2, 22, 22}, index, TqxSkinElementState(state));
          } catch (const Exception&) {
          }
  }
}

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
  draw_every_element(skin);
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
