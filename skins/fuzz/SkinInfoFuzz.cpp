// Any bytes as a skin stream, then the skin's information object: the lookups fill their fields
// (or raise the cast error for a property of another class), the placeholders they add and
// every element read draw, and so do the scroll-bar parts in every state at three image indexes.
#include <cstdint>

#include "skins/qxSkinInfo.h"
#include "skins/tests/SkinsTestSupport.h"

static void draw_scroll_bar_parts(TqxSkinInfo* AInfo) {
  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(24, 24);
  HDC dc = target.GetCanvas()->GetHandle();
  for (auto& parts : AInfo->ScrollBar_Elements)
    for (TqxSkinScrollInfo* part : parts) {
      if (!part) continue;
      for (int state = 0; state < qxSkinElementStateCount; ++state) try {
          part->Draw(dc, {2, 2, 22, 22}, TqxSkinElementState(state));
          for (int index : {-1, 0, 5}) part->Draw(dc, {2, 2, 22, 22}, index, TqxSkinElementState(state));
        } catch (const Exception&) {
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TMemoryStream stream;
  skins_test::fuzz_input(AData, ASize, stream);
  TqxSkin* skin = NewObject<TqxSkin>(String(u"Fuzz"), HMODULE(nullptr), false);
  try {
    skin->LoadFromStream(&stream);
  } catch (const Exception&) {
  }
  TqxSkinInfo* info = nullptr;
  try {
    info = NewObject<TqxSkinInfo>(skin);
  } catch (const Exception&) {
    // The failed information object has freed the skin.
    return 0;
  }
  skins_test::draw_every_element(skin);
  draw_scroll_bar_parts(info);
  for (auto& icons : info->FormIcons)
    for (TqxSkinElement* icon : icons) try {
        TqxSkinElementHelper::CalculateCaptionButtonSize(21, icon);
      } catch (const Exception&) {
      }
  info->Free();
  return 0;
}
