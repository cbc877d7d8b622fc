// The built-in painters' sheets: the base painter's sheets and the parts it leaves to them, drawn
// by each built-in painter and compared exactly with the references beside this file. Whoever
// changes a painter opens both pictures and looks.

#include <algorithm>
#include <cctype>

#include "PainterSheets.h"
#include "testing/ReferenceImage.h"

namespace painters_test {
namespace {

const char16_t* const kPainters[] = {u"Flat", u"Native", u"Office11", u"Standard", u"UltraFlat"};

// A concrete painter's sheets: the base painter's groups and the parts.
std::vector<Sheet> all_sheets() {
  std::vector<Sheet> sheets = PainterSheets(false);
  sheets.push_back(PartsSheet());
  return sheets;
}

class BuiltInPainterSheet : public PainterTest {
protected:
  void SetUp() override { kx::graphics_test::UseTestFont(&Font, -11); }
  P_& BuiltIn(const char16_t* AName) {
    P_* painter = PaintersManager()->GetPainter(AName);
    EXPECT_TRUE(painter) << StringToUTF8(AName);
    return painter ? *painter : Painter;
  }
  TFont Font;
};

class EveryGroup : public BuiltInPainterSheet, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EveryGroup, MatchesItsReference) {
  const auto [painter, group] = GetParam();
  const Sheet sheet = all_sheets()[std::size_t(group)];
  std::string reference = "painter_" + StringToUTF8(kPainters[painter]) + "_" + sheet.Name;
  std::transform(reference.begin(), reference.end(), reference.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  kx::testing::ExpectMatchesReference(
      *kx::graphics_test::Enlarged(*DrawSheet(BuiltIn(kPainters[painter]), sheet, &Font), 2), reference);
}

INSTANTIATE_TEST_SUITE_P(Painters, EveryGroup,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Range(0, 9)),
                         [](const auto& AInfo) {
                           return StringToUTF8(kPainters[std::get<0>(AInfo.param)]) + "_" +
                                  all_sheets()[std::size_t(std::get<1>(AInfo.param))].Name;
                         });

// Without visual styles the Native painter draws as the Standard painter, except where its own
// fixed values decide: the rows listed.
TEST_F(BuiltInPainterSheet, NativeWithoutThemesDrawsAsStandard) {
  std::vector<std::string> differing;
  for (const Sheet& sheet : all_sheets()) {
    const auto native = DrawSheet(BuiltIn(u"Native"), sheet, &Font),
               standard = DrawSheet(BuiltIn(u"Standard"), sheet, &Font);
    for (int i = 0; i < int(sheet.Rows.size()); ++i)
      if (!SameBand(*native, *standard, SheetRowBand(sheet, i)))
        differing.push_back(sheet.Rows[std::size_t(i)].Name);
  }
  const std::vector<std::string> fixed = {
      // A pressed caption or arrow does not move.
      "DrawButton: normal, hot, pressed, disabled, default, focused",
      "DrawScrollBarArrow up: normal, hot, pressed, disabled",
      "DrawScrollBarArrow down: normal, hot, pressed, disabled",
      "DrawScrollBarArrow left: normal, hot, pressed, disabled",
      "DrawScrollBarArrow right: normal, hot, pressed, disabled",
      // A pressed header is not inverted; a section is a header on the face.
      "DrawHeader: normal, hot, pressed, disabled, centred, right with ellipsis",
      "DrawHeaderControlSection: normal, hot, pressed, disabled",
      // One frame in the text colour, whatever the style.
      "DrawEditPopupWindowBorder: default, single, frame 3D, flat",
      "... with a client edge",
      // The base painter's month header, without the black frame.
      "DrawMonthHeader: no arrows, left, right, both",
      "DrawSplitter: horizontal, vertical, highlighted and clicked",
      // Breadcrumb buttons and glyphs of their own.
      "DrawBreadcrumbEditDropDownButton in the editor",
      "DrawBreadcrumbEditNode with delimiter, with its glyph",
      "DrawBreadcrumbEditNodeMoreButtonGlyph",
      // Rounded corners, six-pixel bevels and separators, one-colour sorting marks.
      "DrawAlertWindowBackground, DrawAlertWindowNavigationPanel",
      "DrawBevelShape lowered: none, box, frame, top, bottom, left, right, centred",
      "DrawBevelShape raised",
      "DrawBorder; DrawSeparator horizontal, vertical",
      "DrawSortingMark up, down; DrawSummarySortingMark up, down",
      // A plain fill, where the Standard painter leaves panels alone.
      "DrawPanelBackground: yellow; yellow to navy",
  };
  EXPECT_EQ(differing, fixed);
}

TEST_F(BuiltInPainterSheet, NothingFailsOnEmptyOneOrInvertedRectangles) {
  TFont empty;
  empty.SetHeight(0);
  empty.SetName(String());
  for (const char16_t* name : kPainters)
    EXPECT_EQ(DrawIntoDegenerateRectangles(BuiltIn(name), &empty), "") << StringToUTF8(name);
}

} // namespace
} // namespace painters_test
