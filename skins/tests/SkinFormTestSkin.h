#pragma once
// The skin the frame tests draw with, the QXSKINS resource "FRAMETEST": the painter tests' skin
// with a frame of known measures. Borders are 4 pixels, the caption has content offsets 6, 4, 6, 4
// (3, 2, 3, 2 for tool windows), buttons are 16 x 14 (12 x 12). Each frame piece shows its flat
// colour while active and grey while inactive; a button is its flat colour when normal, yellow
// when hot, red when pressed and grey in an inactive window; the form content is a checker.

#include "skins/tests/SkinPainterTestSkin.h"

namespace skin_form_test {

using namespace skin_painter_test;

inline constexpr const char16_t* kFrameSkin = u"FrameTest";
inline const TColor kInactive = TColor(0x808080);
inline const TColor kHot = TColor(0x00FFFF);
inline const TColor kPressed = TColor(0x0000FF);
inline const TColor kChecker[2] = {TColor(0xE0E0E0), TColor(0xB0B0B0)};

// Cells side by side, one per state in the order of the states' values; clNone is clear.
inline void set_state_cells(TqxSkinElement* AElement, TqxSkinElementStates AStates, int ASize,
                            const std::vector<TColor>& AColors) {
  TqxSkinImage* image = AElement->GetImage();
  image->SetStates(AStates);
  image->SetStretch(smStretch);
  skins_draw_test::paint_texture(image, ASize * int(AColors.size()), ASize, [&](int x, int) -> DWORD {
    TColor color = AColors[std::size_t(x / ASize)];
    return color == clNone ? 0 : skins_draw_test::opaque(color);
  });
}

inline TqxSkin* new_frame_skin() {
  TqxSkin* skin = new_test_skin();
  skin->SetName(kFrameSkin);
  for (const char16_t* name : {u"FormFrameLeft", u"FormFrameRight", u"FormFrameBottom"})
    set_state_cells(element_of(skin, u"Form", name), {esActive, esActiveDisabled}, 4, {clNone, kInactive});
  for (const char16_t* name : {u"FormCaption", u"SmallFormCaption"})
    set_state_cells(element_of(skin, u"Form", name), {esActive, esActiveDisabled}, 8, {clNone, kInactive});
  set_offsets(element_of(skin, u"Form", u"FormCaption"), 6, 4, 6, 4);
  set_offsets(element_of(skin, u"Form", u"SmallFormCaption"), 3, 2, 3, 2);
  const TqxSkinElementStates button_states{esNormal, esHot, esPressed, esActiveDisabled};
  for (const char16_t* name : {u"FormButtonClose", u"FormButtonMinimize", u"FormButtonMaximize",
                               u"FormButtonRestore", u"FormButtonHelp", u"SmallFormButtonClose"}) {
    TqxSkinElement* button = element_of(skin, u"Form", name);
    set_state_cells(button, button_states, 4, {clNone, kHot, kPressed, kInactive});
    bool small = String(name).starts_with(u"Small");
    button->GetMinSize()->SetSize(small ? TSize(12, 12) : TSize(16, 14));
  }
  TqxSkinElement* content = element_of(skin, u"Form", u"FormContent");
  content->GetBorders()->ResetToDefaults();
  content->GetImage()->SetStretch(smTile);
  skins_draw_test::paint_texture(content->GetImage(), 8, 8, [](int x, int y) {
    return skins_draw_test::opaque(kChecker[std::size_t(((x / 4) + (y / 4)) % 2)]);
  });
  return skin;
}

inline void register_frame_skin() {
  static const bool registered = [] {
    register_skin_resource(u"FRAMETEST", new_frame_skin());
    return true;
  }();
  (void)registered;
}

} // namespace skin_form_test
