/*
 * Checks how a TqxSkinInfo turns the named groups, elements, properties and colours of a skin into
 * its fields. The tests build a skin, give it to an information object that then owns it, and
 * compare the fields with what the skin holds under those names. The table from skin_info_fields
 * drives both new_full_skin, which fills a skin with the names, and the loops that check the
 * fields. Other tests change or exchange the skin, or plant a property of a wrong class, to see
 * the lookups repeated or fail. The library's units have to run before any skin is created.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "skins/tests/SkinInfoFields.h"
#include "skins/tests/SkinsDrawTestSupport.h"
#include "skins/tests/SkinsTestSupport.h"
#include "testing/ReferenceImage.h"

using namespace skins_test;

namespace skin_info_test {

// Lets a unique_ptr release library objects through TObject::Free instead of delete.
struct FreeObject {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
using InfoPtr = std::unique_ptr<TqxSkinInfo, FreeObject>;
using K = SkinInfoFieldKind;

class SkinInfoTest : public ::testing::Test {
protected:
  // The scope belongs to the fixture, so the units outlast the objects that a test body holds in
  // its local pointers.
  void SetUp() override { Units = std::make_unique<TqxUnitsScope>(skins_test::units()); }
  std::unique_ptr<TqxUnitsScope> Units;
};

// The caller owns the skin until an information object takes it.
TqxSkin* new_skin() { return NewObject<TqxSkin>(String(u"S"), HMODULE(nullptr), false); }

// A skin that tells when it is freed.
struct WatchedSkin : TqxSkin {
  using TqxSkin::TqxSkin;
  // Writes through the pointer without a check, so Freed must be set before the skin can die, and
  // the flag must outlive the skin.
  ~WatchedSkin() override { *Freed = true; }
  bool* Freed = nullptr;
};

WatchedSkin* new_watched_skin(bool& AFreed) {
  auto* skin = NewObject<WatchedSkin>(String(u"S"), HMODULE(nullptr), false);
  skin->Freed = &AFreed;
  return skin;
}

// Many fields share a group, so an existing one is reused and never added twice.
TqxSkinControlGroup* group_of(TqxSkin* ASkin, const char16_t* AName) {
  TqxSkinControlGroup* group = ASkin->GetGroupByName(AName);
  return group ? group : ASkin->AddGroup(AName);
}

TqxSkinElement* element_of(TqxSkinControlGroup* AGroup, const char16_t* AName) {
  TqxSkinElement* element = AGroup->GetElementByName(AName);
  return element ? element : AGroup->AddElement(AName);
}

// A skin holding every name the information object looks up; every value differs from the
// others, so that a value read under a wrong name shows.
TqxSkin* new_full_skin() {
  TqxSkin* skin = new_skin();
  // Raised for each field, also for those skipped below, so the first field gets 0x11 and no two
  // fields share a number.
  TColor distinct = 0x10;
  for (const SkinInfoField& field : skin_info_fields()) {
    ++distinct;
    // Nothing is stored for such a field: it has to stay nil even with a full skin.
    if (field.Kind == K::AlwaysNil) continue;
    if (field.Kind == K::SkinColor) {
      // Where two fields read the same colour name, the first value stays.
      if (!skin->GetColorByName(field.Name)) skin->AddColor(field.Name, distinct);
      continue;
    }
    TqxSkinControlGroup* group = group_of(skin, field.Group);
    const bool is_element =
        field.Kind == K::Element || field.Kind == K::ElementNoPlaceholder || field.Kind == K::Scroll;
    // The group was made just above, and that is all this kind needs.
    if (field.Kind == K::Group) continue;
    if (is_element) {
      element_of(group, field.Name);
      continue;
    }
    // A property hangs on the group itself unless the field names an element.
    TqxSkinPersistent* holder = group;
    if (field.Element) holder = element_of(group, field.Element);
    if (field.Kind == K::TextColorValue) {
      // The text colour is a member of the element and no named property, so it is set before the
      // search by name. The cast is only right for a field that names an element.
      static_cast<TqxSkinElement*>(holder)->SetTextColor(distinct);
      continue;
    }
    // Several fields may read one property; adding it again would make a second one of the same
    // name.
    if (holder->GetPropertyByName(field.Name)) continue;
    switch (field.Kind) {
    case K::Color:
    case K::ColorValue:
      holder->AddPropertyColor(field.Name, distinct);
      break;
    case K::IntegerProperty:
    case K::IntegerValue:
      holder->AddPropertyInteger(field.Name, distinct);
      break;
    case K::RectProperty:
      holder->AddProperty(field.Name, TqxSkinRectProperty::StaticClass());
      break;
    default:
      // The remaining kinds get true. A boolean can't carry the distinct number, so true only sets
      // it apart from a missing one.
      holder->AddPropertyBool(field.Name, true);
      break;
    }
  }
  return skin;
}

// Counts across all groups, so an element added to an existing group shows, which the number of
// groups would not reveal.
int element_count(TqxSkin* ASkin) {
  int count = 0;
  for (int i = 0; i < ASkin->GroupCount(); ++i) count += ASkin->GetGroups(i)->GetCount();
  return count;
}

TEST_F(SkinInfoTest, ReadsEveryFieldFromASkinHoldingEveryName) {
  TqxSkin* skin = new_full_skin();
  // Taken before the information object exists. Equal numbers afterwards prove that the lookups
  // found each name and added no placeholder.
  const int groups = skin->GroupCount(), elements = element_count(skin);
  InfoPtr info(NewObject<TqxSkinInfo>(skin));
  expect_every_field_found(*info);
  EXPECT_FALSE(skin->HasMissingElements());
  EXPECT_EQ(skin->GroupCount(), groups);
  EXPECT_EQ(element_count(skin), elements);
}

TEST_F(SkinInfoTest, HoldsItsSkinAndFreesItWhenDestroyed) {
  bool freed = false;
  WatchedSkin* skin = new_watched_skin(freed);
  // A plain pointer, because the test itself frees the object and then looks at the flag, which
  // outlives both.
  auto* info = NewObject<TqxSkinInfo>(static_cast<TqxSkin*>(skin));
  IqxSkinHolder* holder = nullptr;
  ASSERT_TRUE(Supports(static_cast<TObject*>(info), holder));
  EXPECT_EQ(holder->GetSkin(), skin);
  TObject::Free(info);
  EXPECT_TRUE(freed);
}

TEST_F(SkinInfoTest, WithoutASkinEveryFieldIsNilOrItsDefault) {
  InfoPtr info(NewObject<TqxSkinInfo>(static_cast<TqxSkin*>(nullptr)));
  EXPECT_EQ(info->GetSkin(), nullptr);
  for (const SkinInfoField& field : skin_info_fields()) {
    if (!is_value_field(field)) {
      EXPECT_EQ(field.Object(*info), nullptr) << field.Field;
      continue;
    }
    const bool color = field.Kind == K::ColorValue || field.Kind == K::TextColorValue;
    // Colours fall back to clDefault and numbers to 0. FormCaptionDelta alone is 1, since that
    // value is never allowed below 1.
    const int expected = color ? clDefault : std::string(field.Field) == "FormCaptionDelta" ? 1 : 0;
    EXPECT_EQ(field.Value(*info), expected) << field.Field;
  }
  EXPECT_EQ(info->FormBorderWidths[0], TRect(0, 0, 0, 0));
  EXPECT_EQ(info->FormBorderWidths[1], TRect(0, 0, 0, 0));
}

TEST_F(SkinInfoTest, AnEmptySkinGainsEveryGroupAndAPlaceholderForEveryElement) {
  TqxSkin* skin = new_skin();
  InfoPtr info(NewObject<TqxSkinInfo>(skin));
  EXPECT_TRUE(skin->HasMissingElements());
  const TqxSkinObjectStates unassigned = {sosUnassigned};
  for (const SkinInfoField& field : skin_info_fields()) {
    // Searched in the skin after the information object was made, so it finds what the lookups
    // added.
    TqxSkinCustomObject* source = field_source(skin, field);
    switch (field.Kind) {
    case K::Group:
    case K::Element:
      ASSERT_NE(source, nullptr) << field.Field;
      EXPECT_EQ(field.Object(*info), source) << field.Field;
      EXPECT_EQ(source->GetState(), unassigned) << field.Field;
      break;
    case K::Scroll:
      ASSERT_NE(source, nullptr) << field.Field;
      // The field holds a wrapper around the element, so the wrapper's element is compared and not
      // the field.
      EXPECT_EQ(static_cast<TqxSkinScrollInfo*>(field.Object(*info))->GetElement(), source) << field.Field;
      break;
    case K::ElementNoPlaceholder:
      // For this kind a missing element is left missing: neither the skin nor the field gets one.
      EXPECT_EQ(source, nullptr) << field.Field;
      EXPECT_EQ(field.Object(*info), nullptr) << field.Field;
      break;
    default:
      if (!is_value_field(field)) {
        // Properties get no placeholders, so fields that point to one stay nil.
        EXPECT_EQ(field.Object(*info), nullptr) << field.Field;
      }
      break;
    }
  }
  // One placeholder stands for all in the checks of its image and colours.
  TqxSkinElement* placeholder = info->AlertWindow;
  EXPECT_EQ(placeholder->GetImage()->GetStates(), TqxSkinElementStates({esNormal}));
  EXPECT_EQ(placeholder->GetImage()->GetStretch(), smStretch);
  EXPECT_EQ(placeholder->GetColor(), clDefault);

  // The red cross: white, with the two 2-pixel diagonals that stop short of their end points.
  TRGBColors bits = placeholder->GetImage()->GetTexture()->GetBitmapBits();
  // Fatal, because the surface below reads 32 x 32 pixels from this array and a shorter one would
  // be overrun.
  ASSERT_EQ(bits.size(), 32u * 32u);
  kx::gdi::Surface texture(32, 32, bits.data(), 32);
  kx::testing::ExpectMatchesReference(texture, "skin_placeholder_texture");
  // These pixels are alpha, red, green, blue from the top byte down, unlike a COLORREF, which has
  // red in its lowest byte.
  const std::uint32_t red = 0xFFFF0000, white = 0xFFFFFFFF;
  EXPECT_EQ(texture.Pixel(0, 0), red);
  EXPECT_EQ(texture.Pixel(16, 16), red);
  EXPECT_EQ(texture.Pixel(31, 31), red);
  EXPECT_EQ(texture.Pixel(31, 0), red);
  // This point and the next lie midway along the top and left sides, between the arms of the
  // cross.
  EXPECT_EQ(texture.Pixel(16, 2), white);
  EXPECT_EQ(texture.Pixel(2, 16), white);
}

TEST_F(SkinInfoTest, ASkinWithoutTileControlGainsTheGroupWithSixPlaceholders) {
  TqxSkin* skin = new_full_skin();
  TqxSkinControlGroup* tiles = skin->GetGroupByName(u"TileControl");
  // Deleting takes the group out of the skin but leaves the object to the caller, so it is freed
  // separately.
  skin->DeleteGroup(tiles);
  TObject::Free(tiles);
  // Makes sure that removing the group is not itself reported as missing; the flag must come from
  // the lookups.
  ASSERT_FALSE(skin->HasMissingElements());
  InfoPtr info(NewObject<TqxSkinInfo>(skin));
  EXPECT_TRUE(skin->HasMissingElements());
  TqxSkinControlGroup* group = info->GroupTileControl;
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group, skin->GetGroupByName(u"TileControl"));
  EXPECT_TRUE(group->GetState().Contains(sosUnassigned));
  EXPECT_EQ(group->GetCount(), 6);
  for (TqxSkinElement* element :
       {info->TileControlActionBar, info->TileControlBackground, info->TileControlItem,
        info->TileControlVirtualGroup, info->TileControlTitle, info->TileControlTabHeader}) {
    EXPECT_EQ(element->GetGroup(), group);
    EXPECT_TRUE(element->GetState().Contains(sosUnassigned)) << StringToUTF8(element->GetName());
  }
  EXPECT_EQ(info->TileControlSelectionHotColor, clDefault);
  EXPECT_EQ(info->TileControlTitleFontDelta, 0);
  // The other groups were complete and must not gain a placeholder on the way.
  for (int i = 0; i < skin->GroupCount(); ++i) {
    if (skin->GetGroups(i) != group) {
      EXPECT_FALSE(skin->GetGroups(i)->HasMissingElements());
    }
  }
}

TEST_F(SkinInfoTest, CaptionFontDeltaIsAtLeastOne) {
  // A missing property, 0 and -2 all give 1, while 3 passes unchanged: the value is the larger of
  // 1 and what is stored.
  const struct {
    bool Present;
    int FontDelta;
    int Expected;
  } cases[] = {{false, 0, 1}, {true, 0, 1}, {true, -2, 1}, {true, 1, 1}, {true, 3, 3}};
  for (const auto& c : cases) {
    TqxSkin* skin = new_skin();
    TqxSkinElement* caption = skin->AddGroup(u"Form")->AddElement(u"FormCaption");
    if (c.Present) caption->AddPropertyInteger(u"FontDelta", c.FontDelta);
    InfoPtr info(NewObject<TqxSkinInfo>(skin));
    EXPECT_EQ(info->FormCaptionDelta, c.Expected) << c.FontDelta;
  }
}

// An image as a skin stream stored it: the count is kept as read, also below 1.
void set_stored_image_count(TqxSkinImage* AImage, int ACount) {
  // Writes the image to memory, overwrites the four bytes of its count and reads it back, since a
  // stored count is taken as it is. The offset of 17 depends on what WriteData puts before the
  // count and has to follow any change there.
  TMemoryStream stream;
  AImage->WriteData(&stream);
  const std::int32_t count = ACount;
  std::memcpy(static_cast<std::uint8_t*>(stream.GetMemory()) + 17, &count, sizeof count);
  // Writing left the position at the end; reading has to start at the beginning.
  stream.SetPosition(0);
  AImage->ReadData(&stream, 1.1);
}

void set_texture(TqxSkinElement* AElement, int AWidth, int AHeight) {
  // An even grey, because only the texture's size matters to these tests.
  TqxPNGImage texture(AWidth, AHeight, TRGBColors(std::size_t(AWidth * AHeight), 0xFF808080), true);
  AElement->GetImage()->GetTexture()->Assign(&texture);
}

TEST_F(SkinInfoTest, BorderWidthsAreTheFrameCellSizes) {
  TqxSkin* skin = new_skin();
  TqxSkinControlGroup* form = skin->AddGroup(u"Form");
  TqxSkinElement* left = form->AddElement(u"FormFrameLeft");
  set_texture(left, 12, 10);
  left->GetImage()->SetStates({esNormal, esHot});
  TqxSkinElement* right = form->AddElement(u"FormFrameRight");
  set_texture(right, 20, 10);
  set_stored_image_count(right->GetImage(), 0);
  ASSERT_EQ(right->GetImage()->GetImageCount(), 0);
  TqxSkinElement* bottom = form->AddElement(u"FormFrameBottom");
  // With this layout the cells lie below each other, so the height is divided and not the width.
  set_texture(bottom, 4, 30);
  bottom->GetImage()->SetImageLayout(ilVertical);
  bottom->GetImage()->SetStates({esNormal, esHot, esPressed});
  InfoPtr info(NewObject<TqxSkinInfo>(skin));
  // Left: 12 / 2 states; right: a count below 1 counts as 1; bottom: 30 / 3 states down the texture.
  EXPECT_EQ(info->FormBorderWidths[0], TRect(6, 0, 20, 10));
  // The rectangle holds widths, not corners: 6 left, 0 on top, 20 right, 10 at the bottom. Both
  // entries get the same values.
  EXPECT_EQ(info->FormBorderWidths[1], TRect(6, 0, 20, 10));
}

TEST_F(SkinInfoTest, CaptionButtonSizeFollowsMinSize) {
  // The height is the caption's and the width keeps MinSize's proportion: 16 * 21 / 14 = 24.
  // Without stretching, a side that differs from the texture by an odd number loses one pixel, so
  // that the image can sit in the middle: 24 - 15 = 9 gives 23 and 21 - 18 = 3 gives 20, while 24
  // - 16 = 8 stays 24. A MinSize height of 0 can't be divided by and gives a square.
  const struct {
    TSize MinSize;
    TqxSkinStretchMode Stretch;
    TSize Texture; // one cell
    int CaptionHeight;
    TSize Expected;
  } cases[] = {
      {{16, 14}, smStretch, {15, 18}, 21, {24, 21}},
      {{16, 14}, smNoResize, {15, 18}, 21, {23, 20}},
      {{16, 14}, smNoResize, {16, 17}, 21, {24, 21}},
      {{10, 0}, smStretch, {0, 0}, 21, {21, 21}},
      // 2.5 and 7.5, 2.5 and 3.5: halves go to the even neighbour.
      {{5, 2}, smStretch, {0, 0}, 1, {2, 1}},
      {{5, 2}, smStretch, {0, 0}, 3, {8, 3}},
      {{1, 2}, smStretch, {0, 0}, 5, {2, 5}},
      {{1, 2}, smStretch, {0, 0}, 7, {4, 7}},
      // Far beyond an integer: clamped.
      {{INT_MAX, 1}, smStretch, {0, 0}, 21, {INT_MAX, 21}},
      {{INT_MAX, 1}, smNoResize, {0, 0}, 21, {INT_MAX - 1, 20}},
      {{INT_MAX, 1}, smStretch, {0, 0}, -21, {INT_MIN, -21}},
  };
  for (const auto& c : cases) {
    // The skin starts empty; making the information object adds the group "Form", which the next
    // line relies on.
    InfoPtr holder(NewObject<TqxSkinInfo>(new_skin()));
    TqxSkinElement* element = holder->GetSkin()->GetGroupByName(u"Form")->AddElement(u"Button");
    element->GetMinSize()->SetSize(c.MinSize);
    element->GetImage()->SetStretch(c.Stretch);
    // With a size of 0 the element keeps the image it was created with.
    if (c.Texture.cx > 0) set_texture(element, c.Texture.cx, c.Texture.cy);
    EXPECT_EQ(TqxSkinElementHelper::CalculateCaptionButtonSize(c.CaptionHeight, element), c.Expected)
        << c.MinSize.cx << "x" << c.MinSize.cy << " at " << c.CaptionHeight;
  }
  // No element at all gives a square of the caption's height.
  EXPECT_EQ(TqxSkinElementHelper::CalculateCaptionButtonSize(21, nullptr), TSize(21, 21));
}

TEST_F(SkinInfoTest, ChangesOfTheSkinRepeatTheLookups) {
  TqxSkin* skin = new_full_skin();
  InfoPtr info(NewObject<TqxSkinInfo>(skin));
  TqxSkinControlGroup* tiles = skin->GetGroupByName(u"TileControl");
  // Changed on the skin and not through the information object, which has to notice by itself and
  // be up to date by the next line.
  static_cast<TqxSkinColor*>(tiles->GetPropertyByName(u"SelectionHotColor"))->SetValue(clLime);
  EXPECT_EQ(info->TileControlSelectionHotColor, clLime);
  static_cast<TqxSkinColor*>(skin->GetGroupByName(u"Docking")
                                 ->GetElementByName(u"DockWindowCaption")
                                 ->GetPropertyByName(u"InactiveCaptionTextColor"))
      ->SetValue(clAqua);
  EXPECT_EQ(info->DockControlCaptionNonFocusedTextColor, clAqua);

  // A removed element is replaced by a placeholder, never left dangling.
  tiles->RemoveElementByName(u"Item");
  // Fatal, since the lines below look into the element.
  ASSERT_NE(info->TileControlItem, nullptr);
  EXPECT_EQ(info->TileControlItem, tiles->GetElementByName(u"Item"));
  EXPECT_TRUE(info->TileControlItem->GetState().Contains(sosUnassigned));

  // A new skin: the old one is no longer listened to and the scroll-bar objects are the new skin's.
  TqxSkin* other = new_full_skin();
  // The exchange hands the old skin back to the test instead of freeing it. That keeps the group
  // in tiles valid for the change further down, and the test frees the skin at the end.
  info->SetSkin(other);
  for (auto& parts : info->ScrollBar_Elements)
    for (TqxSkinScrollInfo* part : parts)
      if (part) {
        // Some combinations of direction and part have no object, hence the check for null.
        EXPECT_EQ(part->GetElement()->GetGroup()->GetSkin(), other);
      }
  // A change in the old skin, which must no longer reach the fields.
  static_cast<TqxSkinColor*>(tiles->GetPropertyByName(u"SelectionHotColor"))->SetValue(clRed);
  EXPECT_NE(info->TileControlSelectionHotColor, clRed);
  expect_every_field_found(*info);
  TObject::Free(skin);
}

TEST_F(SkinInfoTest, ScrollBarPartsAndPlaceholdersDraw) {
  using skins_draw_test::dc_of;
  TqxSkin* skin = new_skin();
  // ScrollButton: four images of one state, each its own colour.
  TqxSkinElement* button = skin->AddGroup(u"Common")->AddElement(u"ScrollButton");
  // One element serves all four arrows. Its images are, in order, vertical up and down, then
  // horizontal up and down, so the blue third image belongs to the horizontal sbpLineUp.
  button->GetImage()->SetImageCount(4);
  skins_draw_test::paint_cells(button->GetImage(), 4, 4, {clRed, clLime, clBlue, clYellow});
  InfoPtr info(NewObject<TqxSkinInfo>(skin));
  // The expected colours are COLORREFs with red in the lowest byte: clRed is 0x0000FF and yellow
  // 0x00FFFF.
  const struct {
    bool Horizontal;
    TkxScrollBarPart Part;
    COLORREF Color;
  } cases[] = {{false, sbpLineUp, 0x0000FF},
               {false, sbpLineDown, 0x00FF00},
               {true, sbpLineUp, 0xFF0000},
               {true, sbpLineDown, 0x00FFFF}};
  for (const auto& c : cases) {
    skins_draw_test::CanvasBitmap target(8, 8);
    EXPECT_TRUE(info->ScrollBar_Elements[c.Horizontal][c.Part]->Draw(dc_of(target), {0, 0, 8, 8}, esNormal));
    EXPECT_EQ(target.At(4, 4), c.Color) << c.Horizontal << c.Part;
  }
  skins_draw_test::CanvasBitmap target(8, 8);
  // This overload takes the image index from the caller: index 3 draws yellow although the object
  // is the one for the vertical up arrow.
  EXPECT_TRUE(info->ScrollBar_Elements[0][sbpLineUp]->Draw(dc_of(target), {0, 0, 8, 8}, 3, esHot));
  EXPECT_EQ(target.At(4, 4), COLORREF(0x00FFFF)) << "the index given";
  // Without an element there is nothing to draw, and Draw reports that with false instead of
  // failing.
  std::unique_ptr<TqxSkinScrollInfo, FreeObject> none(NewObject<TqxSkinScrollInfo>(nullptr, 0, sbpNone));
  EXPECT_FALSE(none->Draw(dc_of(target), {0, 0, 8, 8}, esNormal));

  // A placeholder stretched over any rectangle shows its red cross on white.
  for (int size : {32, 64}) {
    // The black ground shows that the white comes from the placeholder. It has a single image for
    // esNormal, yet drawing it as pressed must still show the cross.
    skins_draw_test::CanvasBitmap cross(size, size, clBlack);
    info->AlertWindow->Draw(dc_of(cross), {0, 0, size, size}, 0, esPressed);
    EXPECT_EQ(cross.At(size / 2, size / 2), COLORREF(0x0000FF)) << size;
    EXPECT_EQ(cross.At(size / 2, size / 8), COLORREF(0xFFFFFF)) << size;
    EXPECT_EQ(cross.At(size / 8, size / 2), COLORREF(0xFFFFFF)) << size;
  }
}

// Counts the lookups and how deep they nest.
class CountingInfo : public TqxSkinInfo {
  KX_CLASS(CountingInfo, TqxSkinInfo)
  using TqxSkinInfo::TqxSkinInfo;
  void InitializeInfo() override {
    ++Initializations;
    // Depth is raised before the inherited call and lowered after it, so a pass started from
    // within another would make MaxDepth 2.
    MaxDepth = std::max(MaxDepth, ++Depth);
    TqxSkinInfo::InitializeInfo();
    --Depth;
  }
  void FinalizeInfo() override {
    ++Finalizations;
    TqxSkinInfo::FinalizeInfo();
  }
  int Initializations = 0, Finalizations = 0, Depth = 0, MaxDepth = 0;
};

KX_CLASS_INFO(CountingInfo) {}

TEST_F(SkinInfoTest, PlaceholdersAddedByTheLookupsRepeatThemOnceAfterThePass) {
  TqxSkin* skin = new_skin();
  TqxSkinColor* color = skin->AddColor(u"Extra", clRed);
  // A virtual call inside the base constructor doesn't reach this class, and the counters are set
  // only after that constructor. The one pass counted below therefore ran after it.
  std::unique_ptr<CountingInfo, FreeObject> info(NewObject<CountingInfo>(skin));
  // One pass adds the missing names and is repeated once, from outside itself.
  EXPECT_EQ(info->Initializations, 1);
  EXPECT_EQ(info->MaxDepth, 1);
  EXPECT_EQ(info->Finalizations, 1);

  // A pass that adds nothing ends at once.
  info->Initializations = info->Finalizations = 0;
  // A new value for an existing colour adds no name, so a single round of finalizing and
  // initializing is enough.
  color->SetValue(clLime);
  EXPECT_EQ(info->Initializations, 1);
  EXPECT_EQ(info->Finalizations, 1);
}

TEST_F(SkinInfoTest, APropertyOfAnotherClassIsAnInvalidCast) {
  struct Case {
    const char16_t* Group;
    const char16_t* Element;
    const char16_t* Name;
  };
  // Colours where integers, booleans, rectangles and colours are expected.
  const Case cases[] = {{u"Common", u"AlertWindow", u"CornerRadius"},
                        {u"Ribbon", nullptr, u"TabAeroSupport"},
                        {u"Grid", nullptr, u"LayoutViewItemPadding"},
                        {u"Editors", nullptr, u"TextColor"}};
  for (const Case& c : cases) {
    bool freed = false;
    auto* skin = new_watched_skin(freed);
    TqxSkinPersistent* holder = skin->AddGroup(c.Group);
    if (c.Element) holder = static_cast<TqxSkinControlGroup*>(holder)->AddElement(c.Element);
    // TextColor is the one case where a colour is expected, so it gets an integer; the others get
    // a colour in place of their own class.
    if (std::u16string_view(c.Name) == u"TextColor")
      holder->AddPropertyInteger(c.Name, 1);
    else
      holder->AddPropertyColor(c.Name, clRed);
    try {
      // The result isn't kept, as none is expected: the constructor has to raise.
      NewObject<TqxSkinInfo>(static_cast<TqxSkin*>(skin));
      ADD_FAILURE() << "no error for " << StringToUTF8(c.Name);
    } catch (const EInvalidCast& e) {
      EXPECT_EQ(e.Message(), u"Invalid class typecast");
    }
    // The skin changes hands even when construction fails, so the caller must not free it again.
    EXPECT_TRUE(freed) << "the failed object frees its skin";
  }

  // A skin exchange that raises leaves no field on the skin held before.
  TqxSkin* good = new_full_skin();
  InfoPtr info(NewObject<TqxSkinInfo>(good));
  TqxSkin* bad = new_skin();
  bad->AddGroup(u"Common")->AddElement(u"AlertWindow")->AddPropertyColor(u"CornerRadius", clRed);
  // The new skin is in place before its lookups raise, so the object holds bad afterwards, with
  // its fields cleared instead of pointing into good.
  EXPECT_THROW(info->SetSkin(bad), EInvalidCast);
  EXPECT_EQ(info->GetSkin(), bad);
  EXPECT_EQ(info->TileControlItem, nullptr);
  EXPECT_EQ(info->TileControlSelectionHotColor, clDefault);
  // No longer owned by the information object since the exchange, so the test frees it.
  TObject::Free(good);
  // Has to go before the skin is changed again: the next change repeats the lookups, which would
  // raise on it once more.
  bad->GetGroupByName(u"Common")->GetElementByName(u"AlertWindow")->DeleteProperty(u"CornerRadius");
  TqxSkinElement* element = info->GetSkin()->GetGroupByName(u"Common")->AddElement(u"Any");
  element->AddPropertyColor(u"Color", clRed);
  TqxSkinProperty* size = element->AddPropertyInteger(u"Size", 7);
  // The default of 3 only covers a missing property or a null element. A property that exists with
  // another class raises instead.
  EXPECT_THROW(info->GetIntegerPropertyValue(element, u"Color", 3), EInvalidCast);
  EXPECT_EQ(info->GetIntegerPropertyValue(element, u"Missing", 3), 3);
  EXPECT_EQ(info->GetIntegerPropertyValue(nullptr, u"Size", 3), 3);
  // A property counts as unused until a lookup reads it; the successful read below takes the mark
  // away.
  EXPECT_TRUE(size->GetState().Contains(sosUnused));
  EXPECT_EQ(info->GetIntegerPropertyValue(element, u"Size", 3), 7);
  EXPECT_FALSE(size->GetState().Contains(sosUnused));
}

} // namespace skin_info_test
