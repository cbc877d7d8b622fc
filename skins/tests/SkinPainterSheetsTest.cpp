// The skin painter's painter sheets: with the test skin, compared exactly with the references
// beside this file; without a skin, the Office 11 painter's sheets but for the answers the skin
// painter gives without looking at a skin; with the program's two skins, every operation in every
// state, compared within a few levels (their pictures are stretched with interpolation).

#include <algorithm>
#include <cctype>
#include <memory>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "controls/tests/PainterSheets.h"
#include "skins/qxSkinBlack.h"
#include "skins/qxSkinMirkalonStyle.h"
#include "skins/qxSkinsLookAndFeelPainter.h"
#include "skins/tests/SkinPainterTestSkin.h"
#include "testing/ReferenceImage.h"

namespace skin_painter_sheets_test {

using namespace painters_test;

struct FreeObject {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
using PainterPtr = std::unique_ptr<TqxSkinLookAndFeelPainter, FreeObject>;

std::vector<Sheet> all_sheets() {
  std::vector<Sheet> sheets = PainterSheets(false);
  sheets.push_back(PartsSheet());
  return sheets;
}

class SkinPainterSheet : public ::testing::Test {
protected:
  void SetUp() override {
    skin_painter_test::register_test_skin();
    kx::graphics_test::UseTestFont(&Font, -11);
  }
  PainterPtr NewPainter(const String& AName) {
    return PainterPtr(NewObject<TqxSkinLookAndFeelPainter>(AName, GetModuleHandleW(nullptr)));
  }
  TqxUnitsScope Units{skins_test::units()};
  TqxUnitsScope Painters{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  TFont Font;
};

class EverySkinSheet : public SkinPainterSheet, public ::testing::WithParamInterface<int> {};

TEST_P(EverySkinSheet, MatchesItsReference) {
  const Sheet sheet = all_sheets()[std::size_t(GetParam())];
  std::string reference = std::string("skin_painter_") + sheet.Name;
  std::transform(reference.begin(), reference.end(), reference.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  PainterPtr painter = NewPainter(skin_painter_test::kTestSkin);
  kx::testing::ExpectMatchesReference(*kx::graphics_test::Enlarged(*DrawSheet(*painter, sheet, &Font), 2),
                                      reference);
}

INSTANTIATE_TEST_SUITE_P(Sheets, EverySkinSheet, ::testing::Range(0, 9), [](const auto& AInfo) {
  return std::string(all_sheets()[std::size_t(AInfo.param)].Name);
});

class BuiltInSkinSheet : public SkinPainterSheet,
                         public ::testing::WithParamInterface<std::tuple<bool, int>> {
protected:
  static PainterPtr NewBuiltInPainter(bool ABlack) {
    if (ABlack)
      return PainterPtr(NewObject<TqxSkinBlackPainter>(String(u"Black"), GetModuleHandleW(nullptr)));
    return PainterPtr(
        NewObject<TqxSkinMirkalonStylePainter>(String(u"MirkalonStyle"), GetModuleHandleW(nullptr)));
  }
};

TEST_P(BuiltInSkinSheet, MatchesItsReference) {
  const auto [black, index] = GetParam();
  const Sheet sheet = all_sheets()[std::size_t(index)];
  std::string reference = std::string(black ? "skin_black_" : "skin_mirkalonstyle_") + sheet.Name;
  std::transform(reference.begin(), reference.end(), reference.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  PainterPtr painter = NewBuiltInPainter(black);
  kx::testing::ExpectMatchesReference(*kx::graphics_test::Enlarged(*DrawSheet(*painter, sheet, &Font), 2),
                                      reference, kx::testing::Tolerance{8, 0});
}

INSTANTIATE_TEST_SUITE_P(Sheets, BuiltInSkinSheet,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(0, 9)),
                         [](const auto& AInfo) {
                           return std::string(std::get<0>(AInfo.param) ? "Black_" : "MirkalonStyle_") +
                                  all_sheets()[std::size_t(std::get<1>(AInfo.param))].Name;
                         });

TEST_F(SkinPainterSheet, WithoutASkinTheSheetsAreOffice11s) {
  PainterPtr bare = NewPainter(u"");
  P_* office11 = PaintersManager()->GetPainter(u"Office11");
  ASSERT_TRUE(office11);
  std::vector<std::string> differing;
  for (const Sheet& sheet : all_sheets()) {
    const auto skinned = DrawSheet(*bare, sheet, &Font), expected = DrawSheet(*office11, sheet, &Font);
    for (int i = 0; i < int(sheet.Rows.size()); ++i)
      if (!SameBand(*skinned, *expected, SheetRowBand(sheet, i)))
        differing.push_back(sheet.Rows[std::size_t(i)].Name);
  }
  const std::vector<std::string> fixed = {
      // Every container border is a single frame.
      "DrawContainerBorder: none, single, thick, flat, 3D, ultra flat, Office11",
      "DrawContainerBorder left and top: flat, 3D",
      // The expand button of any rotation is the plain one.
      "DrawExpandButtonEx: 0, +90, -90, 180; expanded the same",
      // The footer's separators take the grid lines' colour.
      "DrawFooterCell: left, centre, right",
      "DrawFooterPanel, DrawFooterSeparator",
      // One frame in the container border's colour, whatever the style.
      "DrawEditPopupWindowBorder: default, single, frame 3D, flat",
      "... with a client edge",
      // A header with a top neighbour has no top border.
      "DrawIndicatorItem: the same kinds",
      "DrawIndicatorItemEx: the same kinds",
      // The radio images of the skin style.
      "DrawRadioButton: normal, hot, pressed, disabled, checked, checked disabled, focused, designing",
      "DrawRadioButton on a yellow brush: unchecked, checked",
      // The date navigator's header takes the headers' colour.
      "DrawDateNavigatorDateHeader",
      "DrawGroupBoxExpandButton: normal, hot, pressed, disabled; expanded at +90",
      // Plain fills in the content and layout colours.
      "DrawLayoutControlBackground, DrawScrollBoxBackground, DrawPrintPreviewBackground",
      // Glyphs drawn in the node's text colour.
      "DrawBreadcrumbEditNode with delimiter, with its glyph",
      "DrawBreadcrumbEditNodeMoreButtonGlyph",
      // Separators are label lines; the summary mark is as large as the sorting mark.
      "DrawBorder; DrawSeparator horizontal, vertical",
      "DrawSortingMark up, down; DrawSummarySortingMark up, down",
      "DrawFooterBorder, DrawFooterCellBorder, DrawFooterBorderEx right and bottom",
      "DrawNavigatorBorder: unselected, selected",
      // A group box frame has all four borders.
      "DrawGroupBoxFrame: enabled, disabled; left and top only",
  };
  EXPECT_EQ(differing, fixed);
}

TEST_F(SkinPainterSheet, NothingFailsOnEmptyOneOrInvertedRectangles) {
  TFont empty;
  empty.SetHeight(0);
  empty.SetName(String());
  EXPECT_EQ(DrawIntoDegenerateRectangles(*NewPainter(skin_painter_test::kTestSkin), &empty), "");
  EXPECT_EQ(DrawIntoDegenerateRectangles(*NewPainter(u""), &empty), "");
}

} // namespace skin_painter_sheets_test
