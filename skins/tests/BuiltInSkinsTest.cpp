// The program's two skins as the generator writes them: registered painters, the details read
// alone, the streams read to their last byte with the groups and counts the painters expect,
// every name the information object looks up, and text readable on the faces it is drawn on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "controls/kxLookAndFeels.h"
#include "platform/framework/ResourceStream.h"
#include "skins/qxSkinBlack.h"
#include "skins/qxSkinMirkalonStyle.h"
#include "skins/qxSkinsCoreDraw.h"
#include "skins/tests/SkinInfoFields.h"
#include "skins/tests/SkinsTestSupport.h"

namespace built_in_skins_test {

using namespace skins_test;

struct FreeObject {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
// Holds a framework object for one scope and releases it through TObject::Free, also when a failed
// ASSERT returns early or a lookup throws.
template <class T> using Owned = std::unique_ptr<T, FreeObject>;

// Name serves both as the name the painter is registered under and as the name of the skin's
// resource. Dark marks the skin whose Ribbon group is one element and one property short, and the
// tests choose their exceptions by it.
struct BuiltInSkin {
  const char16_t* Name;
  const char16_t* DisplayName;
  bool Dark;
};
const BuiltInSkin kSkins[] = {{u"MirkalonStyle", u"Mirkalon Style", false}, {u"Black", u"Black", true}};

// (elements, group properties) of each group; the dark skin's ribbon lacks one of each.
const std::map<String, std::pair<int, int>> kGroupCounts = {
    {u"Bars", {33, 1}},       {u"Common", {29, 0}},        {u"Docking", {15, 5}}, {u"Editors", {46, 36}},
    {u"Form", {12, 2}},       {u"Grid", {24, 12}},         {u"NavBar", {6, 0}},   {u"NavPane", {17, 1}},
    {u"PageControl", {7, 8}}, {u"PrintingSystem", {2, 0}}, {u"Ribbon", {71, 7}},  {u"Scheduler", {20, 13}},
    {u"TileControl", {6, 2}}, {u"VerticalGrid", {4, 0}}};

// Copies the resource out, since the stream's memory is gone when the function returns. The skins
// and the default icons are both kept under the resource type QXSKINS.
std::vector<std::uint8_t> resource_bytes(const String& AName) {
  TResourceStream stream(GetModuleHandleW(nullptr), AName, u"QXSKINS");
  auto* data = static_cast<const std::uint8_t*>(stream.GetMemory());
  return std::vector<std::uint8_t>(data, data + stream.GetSize());
}

// Writes the skin to memory and copies the bytes before the stream goes, so that two skins can be
// compared byte for byte.
std::vector<std::uint8_t> saved_bytes(TqxSkin* ASkin) {
  TMemoryStream stream;
  ASkin->SaveToStream(&stream);
  auto* data = static_cast<const std::uint8_t*>(stream.GetMemory());
  return std::vector<std::uint8_t>(data, data + stream.GetSize());
}

// Every group, element and property of the skin by name, in name order.
std::vector<std::string> contents(TqxSkin* ASkin) {
  std::vector<std::string> names;
  // Appends one line for each property of a group or an element, as its holder's path, a dot and
  // the property's name. A property of a group reads "Editors.TextColor", one of an element
  // "Common\Button.TextColorHot".
  auto add_properties = [&](TqxSkinPersistent* AHolder, const std::string& APath) {
    for (int i = 0; i < AHolder->PropertyCount(); ++i)
      names.push_back(APath + "." + StringToUTF8(AHolder->GetProperties(i)->GetName()));
  };
  for (int g = 0; g < ASkin->GroupCount(); ++g) {
    TqxSkinControlGroup* group = ASkin->GetGroups(g);
    const std::string path = StringToUTF8(group->GetName());
    names.push_back(path);
    add_properties(group, path);
    for (int e = 0; e < group->GetCount(); ++e) {
      names.push_back(path + "\\" + StringToUTF8(group->GetElements(e)->GetName()));
      add_properties(group->GetElements(e), names.back());
    }
  }
  // Sorted, two lists differ when a name was added or lost, but not when only the order changed.
  // Duplicates are kept, so a second entry of the same name would show as well.
  std::sort(names.begin(), names.end());
  return names;
}

// Makes an empty skin and fills it from the program's resource, so the caller gets a copy of its
// own, apart from the one the registered painter uses. The position check is an EXPECT because an
// ASSERT can't be used in a function that returns a value; a stream with bytes left over is
// reported and the skin is still returned.
Owned<TqxSkin> load_skin(const String& AName) {
  Owned<TqxSkin> skin(NewObject<TqxSkin>(AName, HMODULE(nullptr), false));
  TResourceStream stream(GetModuleHandleW(nullptr), AName, u"QXSKINS");
  skin->LoadFromStream(&stream);
  EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "read to the last byte";
  return skin;
}

// Width, height, bit depth and colour type from a PNG's header.
struct PngHeader {
  int Width, Height, Depth, ColorType;
};
// Reads fixed offsets of a PNG: 8 bytes of signature, then 4 of length and 4 of type of the header
// chunk, so the width starts at 16, the height at 20, and depth and colour type are bytes 24 and
// 25.
PngHeader png_header(const std::vector<std::uint8_t>& ABytes) {
  // PNG numbers have their high byte first: 00 00 00 30 in hexadecimal gives 48.
  auto be32 = [&](std::size_t AAt) {
    return int(ABytes[AAt] << 24 | ABytes[AAt + 1] << 16 | ABytes[AAt + 2] << 8 | ABytes[AAt + 3]);
  };
  // Byte 25 is the last one read, so 26 bytes are needed. Shorter data gives a header of zeros,
  // which then fails the size checks of the callers instead of reading past the end.
  if (ABytes.size() < 26) return {};
  return {be32(16), be32(20), ABytes[24], ABytes[25]};
}

// Writes the image out as a PNG again, so that an icon held by the details can be measured with
// the same header reader as a raw resource.
std::vector<std::uint8_t> png_bytes_of(TqxPNGImage* AImage) {
  TMemoryStream stream;
  AImage->SaveToStream(&stream);
  auto* data = static_cast<const std::uint8_t*>(stream.GetMemory());
  return std::vector<std::uint8_t>(data, data + stream.GetSize());
}

class BuiltInSkinsTest : public ::testing::Test {
protected:
  // Members are built from top to bottom and destroyed in reverse, so the two skins' units come up
  // after the painters manager's units and go down before them. Keep this order: the skins
  // register their painters with that manager.
  TqxUnitsScope Units{skins_test::units()};
  TqxUnitsScope Painters{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  TqxUnitsScope Skins{{&qxSkinBlackUnit, &qxSkinMirkalonStyleUnit}};
};

TEST_F(BuiltInSkinsTest, BothPaintersAreRegisteredAndNameTheirSkins) {
  // The cast checks the class as well as the name: a painter of another class registered as
  // "Black" would give null and stop the test at the ASSERT.
  auto* black = dynamic_cast<TqxSkinBlackPainter*>(PaintersManager()->GetPainter(u"Black"));
  auto* mirkalon =
      dynamic_cast<TqxSkinMirkalonStylePainter*>(PaintersManager()->GetPainter(u"MirkalonStyle"));
  ASSERT_NE(black, nullptr);
  ASSERT_NE(mirkalon, nullptr);
  EXPECT_EQ(black->LookAndFeelName(), u"Black");
  EXPECT_EQ(mirkalon->LookAndFeelName(), u"MirkalonStyle");
  EXPECT_EQ(black->LookAndFeelStyle(), lfsSkin);
  EXPECT_EQ(mirkalon->GetSkinResName(), u"MirkalonStyle");
  EXPECT_EQ(mirkalon->GetSkinResInstance(), GetModuleHandleW(nullptr));

  // Registering again keeps the painters there; unregistering removes both, and again is harmless.
  const int count = PaintersManager()->GetCount();
  qxSkinBlackRegister();
  EXPECT_EQ(PaintersManager()->GetCount(), count);
  EXPECT_EQ(PaintersManager()->GetPainter(u"Black"), black);
  qxSkinBlackUnregister();
  qxSkinMirkalonStyleUnregister();
  qxSkinMirkalonStyleUnregister();
  EXPECT_EQ(PaintersManager()->GetPainter(u"Black"), nullptr);
  EXPECT_EQ(PaintersManager()->GetPainter(u"MirkalonStyle"), nullptr);
  // Exactly two fewer: the second call for MirkalonStyle took nothing further away, and the other
  // painters in the manager stayed.
  EXPECT_EQ(PaintersManager()->GetCount(), count - 2);
}

TEST_F(BuiltInSkinsTest, DetailsReadAloneGiveTheNamesGroupAndIcons) {
  for (const BuiltInSkin& expected : kSkins) {
    SCOPED_TRACE(StringToUTF8(expected.Name));
    auto* painter = static_cast<TqxSkinLookAndFeelPainter*>(PaintersManager()->GetPainter(expected.Name));
    ASSERT_NE(painter, nullptr);
    TqxSkinDetails* details = painter->SkinDetails();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->GetName(), expected.Name);
    EXPECT_EQ(details->GetDisplayName(), expected.DisplayName);
    EXPECT_EQ(details->GetGroupName(), u"Standard Skins");
    EXPECT_EQ(details->GetNotes(), u"");
    // Each icon is written out as a PNG and measured, so the picture itself has to be 16 or 48
    // pixels square, whatever size it was asked for by.
    for (auto [size, pixels] : {std::pair{sis16, 16}, std::pair{sis48, 48}}) {
      const PngHeader header = png_header(png_bytes_of(details->GetIcons(size)));
      EXPECT_EQ(header.Width, pixels);
      EXPECT_EQ(header.Height, pixels);
      EXPECT_TRUE(details->GetIcons(size)->GetIsAlphaUsed());
    }

    // The details end where the groups begin: no element image is read for them.
    TResourceStream stream(GetModuleHandleW(nullptr), expected.Name, u"QXSKINS");
    // A details object with no skin around it, reading from the start of the same resource that
    // holds the whole skin.
    Owned<TqxSkinDetails> alone(NewObject<TqxSkinDetails>());
    ASSERT_TRUE(alone->LoadFromStream(&stream));
    // The details have to take less than a fiftieth of the stream: in a resource of 500000 bytes
    // the position must still be below 10000. Reading on into the element pictures would pass that
    // limit.
    EXPECT_LT(stream.GetPosition(), stream.GetSize() / 50);
  }
}

TEST_F(BuiltInSkinsTest, TheDefaultIconsAreRgbaPngsOfTheirSizes) {
  for (auto [name, pixels] :
       {std::pair{u"DEFAULTSKINICONSMALL", 16}, std::pair{u"DEFAULTSKINICONLARGE", 48}}) {
    // Reads the resource as it is stored, with no image object between, so depth and colour type
    // are those of the file. Colour type 6 is true colour with an alpha channel.
    const PngHeader header = png_header(resource_bytes(name));
    EXPECT_EQ(header.Width, pixels);
    EXPECT_EQ(header.Height, pixels);
    EXPECT_EQ(header.Depth, 8);
    EXPECT_EQ(header.ColorType, 6) << "RGBA";
  }
}

TEST_F(BuiltInSkinsTest, EachStreamHoldsTheGroupsAndCountsThePaintersExpect) {
  for (const BuiltInSkin& expected : kSkins) {
    SCOPED_TRACE(StringToUTF8(expected.Name));
    Owned<TqxSkin> skin = load_skin(expected.Name);
    EXPECT_EQ(skin->GetName(), expected.Name);
    EXPECT_EQ(skin->ColorCount(), 15);
    EXPECT_EQ(skin->PropertyCount(), 0);
    // Fourteen is also the number of entries in kGroupCounts. This is an ASSERT, so a wrong count
    // ends the test before the groups are compared one by one.
    ASSERT_EQ(skin->GroupCount(), 14);
    int elements = 0;
    for (int i = 0; i < skin->GroupCount(); ++i) {
      TqxSkinControlGroup* group = skin->GetGroups(i);
      SCOPED_TRACE(StringToUTF8(group->GetName()));
      // Tested first because at() below throws for a name that isn't in the table; this way the
      // failure carries the group's name from the trace.
      ASSERT_TRUE(kGroupCounts.count(group->GetName()));
      // The pair is copied out of the table, so the decrements for the dark skin leave the table
      // whole for every other use.
      auto [element_count, property_count] = kGroupCounts.at(group->GetName());
      // For the dark skin Ribbon is expected with 70 elements and 6 properties instead of 71 and
      // 7.
      if (expected.Dark && group->GetName() == u"Ribbon") {
        --element_count;
        --property_count;
      }
      EXPECT_EQ(group->GetCount(), element_count);
      EXPECT_EQ(group->PropertyCount(), property_count);
      elements += group->GetCount();
      // No element is left without a picture or a colour of its own.
      for (int e = 0; e < group->GetCount(); ++e) {
        TqxSkinElement* element = group->GetElements(e);
        // Either is enough: an element may have a picture, or no picture and a colour that was
        // set.
        const bool drawn = !element->GetImage()->Empty() || qxSkinIsColorAssigned(element->GetColor());
        EXPECT_TRUE(drawn) << StringToUTF8(element->GetName());
      }
    }
    // The sum of the element counts in kGroupCounts is 292, and the dark skin's missing Ribbon
    // element makes it 291. A change to an element count in the table has to be carried over to
    // these two numbers.
    EXPECT_EQ(elements, expected.Dark ? 291 : 292);
  }
}

TEST_F(BuiltInSkinsTest, TheInformationObjectFindsEveryNameAndAddsNothing) {
  for (const BuiltInSkin& expected : kSkins) {
    SCOPED_TRACE(StringToUTF8(expected.Name));
    Owned<TqxSkin> loaded = load_skin(expected.Name);
    // Taken before the information object exists, because its lookups are what could add entries
    // to the skin.
    const std::vector<std::string> before = contents(loaded.get());
    // The skin is handed on to the information object. If loaded kept it as well, it would have
    // two owners; the plain pointer is kept for the checks that follow.
    TqxSkin* skin = loaded.release();
    Owned<TqxSkinInfo> info(NewObject<TqxSkinInfo>(skin));
    EXPECT_FALSE(skin->HasMissingElements());
    // The two fields named for the dark skin are its exceptions, in line with the one element and
    // one property that its Ribbon group lacks. The other skin has none.
    if (expected.Dark)
      expect_every_field_found(*info, {"RibbonFormCaptionRibbonHidden", "RibbonExtraPaneHeaderSeparator"});
    else
      expect_every_field_found(*info);
    EXPECT_EQ(contents(skin), before) << "the lookups added nothing";
  }
}

TEST_F(BuiltInSkinsTest, ASavedSkinReloadsEqual) {
  for (const BuiltInSkin& expected : kSkins) {
    SCOPED_TRACE(StringToUTF8(expected.Name));
    const std::vector<std::uint8_t> resource = resource_bytes(expected.Name);
    Owned<TqxSkin> skin = load_skin(expected.Name);
    const std::vector<std::uint8_t> saved = saved_bytes(skin.get());
    // Saving has to give back the resource byte for byte, so a value that is read but not written,
    // or written in another order, shows here.
    EXPECT_EQ(saved, resource);
    Owned<TqxSkin> reloaded(NewObject<TqxSkin>(String(expected.Name), HMODULE(nullptr), false));
    TMemoryStream stream;
    stream.WriteBuffer(saved.data(), std::int64_t(saved.size()));
    // Writing leaves the position at the end; without going back to 0 the new skin would have
    // nothing to read.
    stream.SetPosition(0);
    reloaded->LoadFromStream(&stream);
    // Saves the second skin as well, which shows that it took everything from the saved bytes and
    // not only that they could be read.
    EXPECT_EQ(saved_bytes(reloaded.get()), saved);
  }
}

// --- readable text ------------------------------------------------------------------------------

double luminance(TColor AColor) {
  // Turns an sRGB channel into linear light, as the relative luminance of the web accessibility
  // guidelines needs. Dark channels take the straight part: 10 / 255 is about 0.0392 and is
  // divided by 12.92, while 11 / 255 is about 0.0431 and goes through the power.
  auto linear = [](BYTE AChannel) {
    const double c = AChannel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so black gives 0 and white 1.
  return 0.2126 * linear(GetRValue(AColor)) + 0.7152 * linear(GetGValue(AColor)) +
         0.0722 * linear(GetBValue(AColor));
}

// The contrast ratio of the same guidelines, from 1 for equal colours to 21 for black and white:
// 1.05 / 0.05. The lighter colour is always put on top, so the order of the arguments doesn't
// matter.
double contrast(TColor A, TColor B) {
  const double a = luminance(A), b = luminance(B);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Colours of a skin by where they are kept: a skin colour ("Name"), a group's colour
// ("Group.Name"), an element's property ("Group\\Element.Name"), an element's text colour
// ("Group\\Element.") or the face an element shows in a state ("Group\\Element@state").
class SkinColors {
public:
  explicit SkinColors(TqxSkin* ASkin) : FSkin(ASkin) {}

  // Finds the kind of path by its marks. "SelectionColor" has no dot and is a skin colour;
  // "Editors.TextColor" has a dot but no backslash before it and is a group's property; with both,
  // the part before the dot is an element.
  TColor Text(const std::string& APath) {
    const std::size_t dot = APath.find('.');
    if (dot == std::string::npos) return Value(FSkin->GetColorByName(UTF8ToString(APath)));
    const std::string owner = APath.substr(0, dot), name = APath.substr(dot + 1);
    const std::size_t slash = owner.find('\\');
    if (slash == std::string::npos)
      return Value(FSkin->GetGroupByName(UTF8ToString(owner))->GetPropertyByName(UTF8ToString(name)));
    TqxSkinElement* element = Element(owner);
    // A path that ends in its dot, such as "Common\Button.", leaves an empty name and asks for the
    // element's own text colour, which is not among its properties.
    if (name.empty()) return element->GetTextColor();
    return Value(element->GetPropertyByName(UTF8ToString(name)));
  }

  // Where a background names an element, the centre of its picture in that state.
  TColor Background(const std::string& APath) {
    const std::size_t at = APath.find('@');
    // Without a state the face is a plain colour, such as "Editors.BackgroundColor", and is looked
    // up like a text colour.
    if (at == std::string::npos) return Text(APath);
    TqxSkinElement* element = Element(APath.substr(0, at));
    // The digits after the @ are the number of the state: "Common\Button@4" asks for the active
    // button.
    const TqxSkinElementState state = TqxSkinElementState(std::stoi(APath.substr(at + 1)));
    // An element without a picture shows one colour in whatever state it is. This comes before the
    // lookup of states and cells, which needs a picture.
    if (element->GetImage()->Empty()) return element->GetColor();
    EXPECT_TRUE(element->GetStates().Contains(state)) << APath;
    TRect cell;
    element->GetImage()->GetStateBounds(0, state, cell);
    const TRGBColors bits = element->GetImage()->GetTexture()->GetBitmapBits();
    const int width = element->GetImage()->GetTexture()->GetWidth();
    // The pixels lie row after row, so the index is y times the picture's width plus x. For a cell
    // from (0, 18) to (20, 36) in a picture 20 wide the centre is (10, 27), index 550.
    const DWORD pixel =
        bits[std::size_t((cell.Top + cell.Bottom) / 2 * width + (cell.Left + cell.Right) / 2)];
    // The top byte is alpha. With a translucent pixel the colour seen would depend on what lies
    // behind it, and the contrast worked out here would mean nothing.
    EXPECT_EQ(pixel >> 24, 0xFFu) << APath << ": text needs an opaque face";
    // The pixel has red above green above blue, while a TColor has red in its lowest byte, so the
    // channels are taken apart and put together again: 0xFF102030 becomes 0x302010.
    return TColor(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
  }

private:
  // Expects "Group\Element" with any state or property name already cut off. A missing group and a
  // missing element end in the same exception, whose text names the path; the test framework
  // reports it as a failure, so a misspelt path can't pass unnoticed.
  TqxSkinElement* Element(const std::string& APath) {
    const std::size_t slash = APath.find('\\');
    TqxSkinControlGroup* group = FSkin->GetGroupByName(UTF8ToString(APath.substr(0, slash)));
    TqxSkinElement* element =
        group ? group->GetElementByName(UTF8ToString(APath.substr(slash + 1))) : nullptr;
    if (!element) throw std::runtime_error("no element " + APath);
    return element;
  }
  // The cast gives null both for a property that wasn't found and for one that isn't a colour, so
  // either case throws.
  static TColor Value(TqxSkinProperty* AProperty) {
    auto* color = dynamic_cast<TqxSkinColor*>(AProperty);
    if (!color) throw std::runtime_error("no colour");
    return color->GetValue();
  }
  TqxSkin* FSkin;
};

// Each enabled text colour and the faces the painters draw it on (states: 0 normal, 1 hot,
// 2 pressed, 4 active, 9 inactive).
const std::vector<std::pair<std::string, std::vector<std::string>>> kTextOnFaces = {
    {"ContentTextColor", {"ContentColor", "ContentEvenColor", "ContentOddColor"}},
    {"SelectionTextColor", {"SelectionColor"}},
    {"HeaderBackgroundTextColor", {"HeaderBackgroundColor"}},
    {"DockControlHiddenBarTextColor", {"Docking\\AutoHideBar@0"}},
    {"DockControlHiddenBarTextHotColor", {"Docking\\AutoHideBar@0"}},
    {"Common\\Button.", {"Common\\Button@0", "Common\\Button@1", "Common\\Button@2", "Common\\Button@4"}},
    {"Common\\Button.TextColorHot", {"Common\\Button@1"}},
    {"Common\\Button.TextColorPressed", {"Common\\Button@2"}},
    {"Common\\Header.", {"Common\\Header@0", "Common\\Header@1", "Common\\Header@2"}},
    {"Common\\HeaderSpecial.", {"Common\\HeaderSpecial@0", "Common\\HeaderSpecial@1"}},
    {"Common\\GroupPanelCaptionTop.", {"Common\\GroupPanelCaptionTop@0", "Common\\GroupPanel@0"}},
    {"Editors.TextColor",
     {"Editors.BackgroundColor", "Editors.BackgroundInactiveColor", "Editors.BackgroundReadOnlyColor"}},
    {"Editors.TextInactiveColor", {"Editors.BackgroundInactiveColor"}},
    {"Editors.TextReadOnlyColor", {"Editors.BackgroundReadOnlyColor"}},
    {"Editors.HyperLinkTextColor", {"Editors.BackgroundColor"}},
    {"Editors.CalendarDayTextColor", {"Editors.BackgroundColor"}},
    {"Editors.CalendarHolidayTextColor", {"Editors.BackgroundColor"}},
    {"Editors.CalendarTodayTextColor", {"Editors.BackgroundColor"}},
    {"Editors.CalendarSelectedDayTextColor", {"Editors.CalendarSelectedDayColor"}},
    {"Editors.CalcEditDigitTextColor", {"Common\\Button@0", "Common\\Button@1"}},
    {"Editors.CalcEditArithmeticOperationTextColor", {"Common\\Button@0", "Common\\Button@1"}},
    {"Editors.ProgressBarEmptyTextColor", {"Editors\\ProgressBorder@0"}},
    {"Editors.ProgressBarFilledTextColor", {"Editors\\ProgressChunk@0"}},
    {"Editors\\EditorButton.",
     {"Editors\\EditorButton@0", "Editors\\EditorButton@1", "Editors\\EditorButton@2"}},
    {"Form\\FormCaption.", {"Form\\FormCaption@4"}},
    {"Form.TextColorInactive", {"Form\\FormCaption@9"}},
    {"PageControl\\TabHeader.TextColor", {"PageControl\\TabHeader@0"}},
    {"PageControl\\TabHeader.TextColorHot", {"PageControl\\TabHeader@1"}},
    {"PageControl\\TabHeader.TextColorSelected", {"PageControl\\TabHeader@2", "PageControl\\TabPane@0"}},
    {"Bars\\PopupMenu.", {"Bars\\PopupMenu@0"}},
    {"Bars\\PopupMenuLinkSelected.TextColorHot", {"Bars\\PopupMenuLinkSelected@1"}},
    {"Bars\\LinkSelected.TextColorHot", {"Bars\\LinkSelected@1"}},
    {"Bars\\Bar.", {"Bars\\Bar@0", "Bars\\MainMenu@0", "Bars\\StatusBar@0"}},
    {"Bars\\ScreenTipWindow.ScreenTipItem", {"Bars\\ScreenTipWindow@0"}},
    {"Bars\\ScreenTipWindow.ScreenTipTitleItem", {"Bars\\ScreenTipWindow@0"}},
    {"Docking.TabHeaderTextColor", {"Docking\\TabHeader@0"}},
    {"Docking.TabHeaderTextColorActive", {"Docking\\TabHeader@2"}},
    {"Grid\\GroupRow.Office11TextColor", {"Grid\\GroupRow.Office11ContentColor"}},
    {"Ribbon\\Tab.", {"Ribbon\\Tab@0"}},
    {"Ribbon\\Tab.TextColorSelected", {"Ribbon\\Tab@2"}},
};

TEST_F(BuiltInSkinsTest, EveryEnabledTextIsReadableOnItsFaces) {
  for (const BuiltInSkin& expected : kSkins) {
    SCOPED_TRACE(StringToUTF8(expected.Name));
    Owned<TqxSkin> skin = load_skin(expected.Name);
    SkinColors colors(skin.get());
    // 4.5 is the least contrast the web accessibility guidelines ask of normal text at level AA:
    // on white, the grey 118, 118, 118 just reaches it with about 4.54, and 119, 119, 119 misses
    // it with about 4.48. Pairs that fall short are all listed, because EXPECT goes on; a path
    // that can't be found throws and ends the test.
    for (const auto& [text, faces] : kTextOnFaces)
      for (const std::string& face : faces)
        EXPECT_GE(contrast(colors.Text(text), colors.Background(face)), 4.5) << text << " on " << face;
  }
}

// A caption button at rest is the caption's own colour: drawn on the caption, its rounded corners
// vanish into it, with no lighter pixel where the corner is partly covered.
TEST_F(BuiltInSkinsTest, ACaptionButtonAtRestVanishesIntoTheCaption) {
  for (const BuiltInSkin& expected : kSkins) {
    Owned<TqxSkin> skin = load_skin(expected.Name);
    TqxSkinControlGroup* form = skin->GetGroupByName(u"Form");
    ASSERT_NE(form, nullptr);
    for (const char16_t* name : {u"FormButtonClose", u"FormButtonMinimize", u"FormButtonMaximize",
                                 u"FormButtonRestore", u"FormButtonHelp", u"SmallFormButtonClose"}) {
      SCOPED_TRACE(StringToUTF8(expected.Name) + " " + StringToUTF8(name));
      TqxSkinElement* button = form->GetElementByName(name);
      ASSERT_NE(button, nullptr);
      // The size the button is stretched to. Its middle column, 11, is where the fill is taken.
      const TRect r(0, 0, 22, 18);
      // The button's fill, from the middle of its top edge, where nothing of the glyph lies.
      kx::graphics_test::CanvasBitmap probe(r.Width(), r.Height());
      button->Draw(probe.Canvas->GetHandle(), r, 0, esNormal);
      const COLORREF fill = probe.At(r.Width() / 2, 0);
      // The second canvas starts out filled with the button's own colour, standing in for the
      // caption. A partly covered corner pixel that blends the fill with the fill gives the fill
      // again, so any other colour comes from the picture itself.
      kx::graphics_test::CanvasBitmap caption(r.Width(), r.Height(), TColor(fill));
      button->Draw(caption.Canvas->GetHandle(), r, 0, esNormal);
      // Looks at the two by two pixels in each corner: columns 0, 1, 20 and 21 of rows 0, 1, 16
      // and 17, sixteen pixels in all.
      for (int y : {0, 1, r.Height() - 2, r.Height() - 1})
        for (int x : {0, 1, r.Width() - 2, r.Width() - 1})
          EXPECT_EQ(caption.At(x, y), fill) << x << "," << y;
    }
  }
}

} // namespace built_in_skins_test
