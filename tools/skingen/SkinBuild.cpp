// A skin from a palette: its details and icons, the fifteen skin colours and the fourteen groups
// of the tables.

#include "tools/skingen/SkinArt.h"

namespace skingen {

namespace {

// A name paired with a role, not with a colour, so that one table serves both the light and the
// dark palette; BuildSkin looks the role up when it adds the colour.
struct SkinColor {
  const char16_t* Name;
  Role Color;
};

constexpr SkinColor kSkinColors[] = {
    {u"ContainerBorderColor", rBorder},
    {u"ContainerHighlightBorderColor", rAccent},
    {u"ContentColor", rContent},
    {u"ContentEvenColor", rContent},
    {u"ContentOddColor", rContentAlt},
    {u"ContentTextColor", rText},
    {u"DockControlHiddenBarTextColor", rText},
    {u"DockControlHiddenBarTextHotColor", rText},
    {u"HeaderBackgroundColor", rFace},
    {u"HeaderBackgroundTextColor", rText},
    {u"LayoutControlColor", rPane},
    {u"SelectionColor", rSelection},
    {u"SelectionTextColor", rSelectionText},
    {u"TreeListGridLineColor", rBorderLight},
    {u"TreeListTreeLineColor", rGlyph},
};

// The groups in the stream's order.
constexpr const char16_t* kGroupOrder[] = {
    u"Bars",    u"Common",      u"Docking",        u"Editors", u"Form",      u"Grid",        u"NavBar",
    u"NavPane", u"PageControl", u"PrintingSystem", u"Ribbon",  u"Scheduler", u"TileControl", u"VerticalGrid"};

// Joins the four table functions' groups in the order of the calls, which is not the order of the
// skin; BuildSkin sorts them out by kGroupOrder.
std::vector<GroupDesign> all_groups() {
  std::vector<GroupDesign> groups;
  for (auto tables : {&CommonAndEditorsGroups, &FormPageControlAndBarsGroups, &DataGroups, &NavigationGroups})
    for (GroupDesign& group : tables()) groups.push_back(std::move(group));
  return groups;
}

} // namespace

TqxSkin* BuildSkin(const Palette& APalette) {
  TqxSkin* skin = NewObject<TqxSkin>(String(APalette.Name), HMODULE(nullptr), false);
  TqxSkinDetails* details = skin->GetDetails();
  details->SetDisplayName(APalette.DisplayName);
  details->SetGroupName(u"Standard Skins");
  DrawSkinIcon(16, &APalette).LoadInto(details->GetIcons(sis16));
  DrawSkinIcon(48, &APalette).LoadInto(details->GetIcons(sis48));
  for (const SkinColor& color : kSkinColors) skin->AddColor(color.Name, APalette[color.Color]);

  const std::vector<GroupDesign> groups = all_groups();
  // The outer loop sets the order of the groups, so a group of the tables also needs its name in
  // kGroupOrder to reach the skin; a name that no table has adds nothing.
  for (const char16_t* name : kGroupOrder)
    for (const GroupDesign& design : groups) {
      // Compared as a String, by content: both sides are literals from different places, and their
      // addresses would tell nothing.
      if (String(design.Name) != name) continue;
      TqxSkinControlGroup* group = skin->AddGroup(design.Name);
      for (const ElementDesign& element : design.Elements) {
        // Skipped before AddElement runs, so the dark skin has no element of this name at all,
        // rather than an empty one.
        if (APalette.Dark && String(element.Name) == kLeftOutElement) continue;
        element.Make(group->AddElement(element.Name), APalette);
      }
      for (const PropertyDesign& property : design.Properties) {
        if (APalette.Dark && String(property.Name) == kLeftOutColor) continue;
        property.Add(group, APalette);
      }
    }
  return skin;
}

} // namespace skingen
