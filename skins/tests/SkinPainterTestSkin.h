#pragma once
// The skin the painter tests draw with, carried by the test program as the QXSKINS resource
// "PAINTERTEST": every element the information object looks up is a flat colour of its own with a
// one-pixel border of another, so a picture shows which element drew where. The check box, the
// radio button and the spin glyphs have textures of one colour per image; buttons, editor
// buttons and group boxes have content offsets; a hot button has alternate attributes; the
// editor buttons merge their borders; the
// clock's glass is clear; the scheduler group has a shape.

#include <deque>
#include <vector>

#include "platform/win/resources.h"
#include "skins/tests/SkinInfoFields.h"
#include "skins/tests/SkinsDrawTestSupport.h"

namespace skin_painter_test {

inline constexpr const char16_t* kTestSkin = u"PainterTest";

// The fill of the Ith element and of its border: neighbours differ in every channel.
inline TColor fill_color(int I) {
  return TColor(RGB((I * 67 + 40) % 256, (I * 139 + 90) % 256, (I * 199 + 10) % 256));
}
inline TColor border_color(int I) {
  return TColor(RGB((I * 67 + 168) % 256, (I * 139 + 218) % 256, (I * 199 + 138) % 256));
}

inline TqxSkinControlGroup* group_of(TqxSkin* ASkin, const char16_t* AName) {
  TqxSkinControlGroup* group = ASkin->GetGroupByName(AName);
  return group ? group : ASkin->AddGroup(AName);
}

inline TqxSkinElement* element_of(TqxSkin* ASkin, const char16_t* AGroup, const char16_t* AName) {
  TqxSkinControlGroup* group = group_of(ASkin, AGroup);
  TqxSkinElement* element = group->GetElementByName(AName);
  return element ? element : group->AddElement(AName);
}

inline void set_offsets(TqxSkinElement* AElement, int ALeft, int ATop, int ARight, int ABottom) {
  AElement->GetContentOffset()->SetRect({ALeft, ATop, ARight, ABottom});
}

// Image I of the texture is AColors[I], every cell ASize square.
inline void set_cells(TqxSkinElement* AElement, int ASize, const std::vector<TColor>& AColors) {
  AElement->GetImage()->SetImageCount(int(AColors.size()));
  skins_draw_test::paint_cells(AElement->GetImage(), ASize, ASize, AColors);
}

// The elements with a texture, and the colours of its images.
inline const std::vector<TColor> kCheckImages = {TColor(0x2050D0), TColor(0x20D050), TColor(0xD05020)};
inline const std::vector<TColor> kRadioImages = {TColor(0x8040A0), TColor(0x40A080)};
inline const TColor kSpinGlyph = TColor(0x3070F0);
inline const TColor kGroupImage = TColor(0x60A0C0);
inline const TColor kHotButtonTop = TColor(0xF0C040);
inline const TColor kHotButtonBottom = TColor(0x6020A0);

inline TqxSkin* new_test_skin() {
  using K = skins_test::SkinInfoFieldKind;
  TqxSkin* skin = NewObject<TqxSkin>(String(kTestSkin), HMODULE(nullptr), false);
  skin->GetDetails()->SetDisplayName(u"Painter test");
  int index = 0;
  for (const skins_test::SkinInfoField& field : skins_test::skin_info_fields()) {
    ++index;
    const TColor color = fill_color(index);
    switch (field.Kind) {
    case K::AlwaysNil:
    case K::Group:
      if (field.Group) group_of(skin, field.Group);
      continue;
    case K::SkinColor:
      if (!skin->GetColorByName(field.Name)) skin->AddColor(field.Name, color);
      continue;
    case K::Element:
    case K::ElementNoPlaceholder:
    case K::Scroll: {
      TqxSkinElement* element = element_of(skin, field.Group, field.Name);
      if (element->GetColor() != clDefault) continue;
      element->SetColor(color);
      element->SetTextColor(border_color(index + 1));
      for (TqxSkinBorder* border : {element->GetBorders()->GetLeft(), element->GetBorders()->GetTop(),
                                    element->GetBorders()->GetRight(), element->GetBorders()->GetBottom()}) {
        border->SetColor(border_color(index));
        border->SetThin(1);
      }
      continue;
    }
    default:
      break;
    }
    TqxSkinPersistent* holder = group_of(skin, field.Group);
    if (field.Element) holder = element_of(skin, field.Group, field.Element);
    if (field.Kind == K::TextColorValue || holder->GetPropertyByName(field.Name)) continue;
    switch (field.Kind) {
    case K::Color:
    case K::ColorValue:
      holder->AddPropertyColor(field.Name, color);
      break;
    case K::IntegerProperty:
    case K::IntegerValue:
      holder->AddPropertyInteger(field.Name, 2);
      break;
    case K::RectProperty:
      holder->AddProperty(field.Name, TqxSkinRectProperty::StaticClass());
      break;
    default:
      holder->AddPropertyBool(field.Name, true);
      break;
    }
  }
  set_cells(element_of(skin, u"Editors", u"Checkbox"), 13, kCheckImages);
  set_cells(element_of(skin, u"Editors", u"RadioButton"), 12, kRadioImages);
  // The radio button's corners are clear, so that its background shows there.
  for (TqxSkinElement* radio : {element_of(skin, u"Editors", u"RadioButton")}) {
    radio->SetColor(clNone);
    radio->GetBorders()->ResetToDefaults();
    TRGBColors bits(std::size_t(24 * 12));
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 24; ++x)
        bits[std::size_t(y * 24 + x)] =
            (x % 12 == 0 && y == 0) ? 0 : skins_draw_test::opaque(kRadioImages[x / 12]);
    radio->GetImage()->GetTexture()->LoadFromBits(24, 12, bits, true);
  }
  for (const char16_t* glyph : {u"SpinUpGlyph", u"SpinDownGlyph"})
    set_cells(element_of(skin, u"Editors", glyph), 5, {kSpinGlyph});
  // The clock's glass is clear, so that its hands show.
  TqxSkinElement* glass = element_of(skin, u"Editors", u"ClockGlass");
  glass->SetColor(clNone);
  glass->GetBorders()->ResetToDefaults();
  // The scheduler group's second image is its shape: clear on the left half.
  TqxSkinElement* group = element_of(skin, u"Scheduler", u"Group");
  group->SetColor(clNone);
  group->GetBorders()->ResetToDefaults();
  group->GetImage()->SetImageCount(2);
  skins_draw_test::paint_texture(group->GetImage(), 20, 10, [](int x, int) -> DWORD {
    return x < 10 ? skins_draw_test::opaque(kGroupImage) : x < 15 ? 0 : skins_draw_test::opaque(clBlack);
  });
  // The scheduler's navigation buttons take their height from their arrows.
  for (const char16_t* name : {u"NavButtonPrev", u"NavButtonNext"}) {
    element_of(skin, u"Scheduler", name)->GetMinSize()->SetSize({14, 0});
    set_offsets(element_of(skin, u"Scheduler", name), 2, 2, 2, 2);
  }
  for (const char16_t* name : {u"NavButtonPrevArrow", u"NavButtonNextArrow"})
    set_cells(element_of(skin, u"Scheduler", name), 5, {kSpinGlyph});
  set_offsets(element_of(skin, u"Common", u"Button"), 3, 3, 3, 3);
  // A hot button, whose element has no image, draws its alternate attributes: a vertical gradient.
  TqxSkinElement* button = element_of(skin, u"Common", u"Button");
  button->GetImage()->SetStates({esNormal, esHot, esPressed, esDisabled});
  TqxSkinAlternateImageAttributes* hot = button->AddAlternateImageAttributes(esHot, 0);
  hot->SetGradient(gmVertical);
  hot->SetGradientBeginColor(kHotButtonTop);
  hot->SetGradientEndColor(kHotButtonBottom);
  set_offsets(element_of(skin, u"Editors", u"EditorButton"), 2, 2, 2, 2);
  for (const char16_t* name : {u"GroupPanelTop", u"GroupPanel"})
    set_offsets(element_of(skin, u"Common", name), 2, 3, 4, 5);
  set_offsets(element_of(skin, u"Common", u"GroupPanelCaptionTop"), 4, 2, 4, 2);
  return skin;
}

// The skin's stream, carried as the QXSKINS resource AName of this program for the whole run.
inline void register_skin_resource(const char16_t* AName, TqxSkin* ASkin) {
  TMemoryStream stream;
  ASkin->SaveToStream(&stream);
  ASkin->Free();
  auto* bytes = static_cast<const std::uint8_t*>(stream.GetMemory());
  static std::deque<std::vector<std::uint8_t>> kept; // the registered bytes live as long as the run
  std::vector<std::uint8_t>& data = kept.emplace_back(bytes, bytes + stream.GetSize());
  auto* entry = new kx::win::ResourceEntry{0, u"QXSKINS", 0, AName, data.data(), data.size()};
  kx::win::RegisterResources(entry, 1);
}

inline constexpr const char16_t* kEmptySkin = u"PainterTestEmpty";

// Registers the test skin, and a skin without a single element, once.
inline void register_test_skin() {
  static const bool registered = [] {
    register_skin_resource(u"PAINTERTEST", new_test_skin());
    register_skin_resource(u"PAINTERTESTEMPTY",
                           NewObject<TqxSkin>(String(kEmptySkin), HMODULE(nullptr), false));
    return true;
  }();
  (void)registered;
}

} // namespace skin_painter_test
