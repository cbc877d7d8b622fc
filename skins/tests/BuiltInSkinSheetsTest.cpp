// The painter sheets of the program's two skins: every painter operation in every state, drawn
// from the skin resources and compared with the references beside this file. The skins' pictures
// are stretched with interpolation, so the comparison allows a few levels of difference.

#include <algorithm>
#include <cctype>
#include <memory>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "controls/tests/PainterSheets.h"
#include "skins/qxSkinBlack.h"
#include "skins/qxSkinMirkalonStyle.h"
#include "skins/tests/SkinsTestSupport.h"
#include "testing/ReferenceImage.h"

namespace built_in_skin_sheets_test {

using namespace painters_test;

// Painters are framework objects, so they are let go through TObject::Free and not with delete.
struct FreeObject {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
using PainterPtr = std::unique_ptr<TqxSkinLookAndFeelPainter, FreeObject>;

std::vector<Sheet> all_sheets() {
  std::vector<Sheet> sheets = PainterSheets(false);
  sheets.push_back(PartsSheet());
  return sheets;
}

constexpr const char* kSkinNames[] = {"mirkalonstyle", "black"};

// Index 0 gives the MirkalonStyle painter and anything else the Black one, in the order of
// kSkinNames. The painter is made here and not taken from the manager, so the caller owns it.
PainterPtr new_painter(int ASkin) {
  if (ASkin == 0)
    return PainterPtr(
        NewObject<TqxSkinMirkalonStylePainter>(String(u"MirkalonStyle"), GetModuleHandleW(nullptr)));
  return PainterPtr(NewObject<TqxSkinBlackPainter>(String(u"Black"), GetModuleHandleW(nullptr)));
}

class BuiltInSkinSheet : public ::testing::Test, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
  void SetUp() override { kx::graphics_test::UseTestFont(&Font, -11); }
  TqxUnitsScope Units{skins_test::units()};
  TqxUnitsScope Painters{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  TFont Font;
};

TEST_P(BuiltInSkinSheet, MatchesItsReference) {
  const auto [skin, index] = GetParam();
  const Sheet sheet = all_sheets()[std::size_t(index)];
  // The name joins skin and sheet and is then lower-cased whole: skin 1 with a sheet named "Tabs"
  // would look for skin_black_tabs.
  std::string reference = std::string("skin_") + kSkinNames[skin] + "_" + sheet.Name;
  std::transform(reference.begin(), reference.end(), reference.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  PainterPtr painter = new_painter(skin);
  kx::testing::ExpectMatchesReference(*kx::graphics_test::Enlarged(*DrawSheet(*painter, sheet, &Font), 2),
                                      reference, kx::testing::Tolerance{8, 0});
}

// Range leaves out its end, so skins 0 and 1 meet sheets 0 to 8: eighteen tests. The 9 has to
// equal the length of all_sheets(): a further sheet would go undrawn, and a shorter list would be
// indexed past its end. The names are made while the tests are registered, before a fixture
// exists, so all_sheets() must work without the units.
INSTANTIATE_TEST_SUITE_P(Sheets, BuiltInSkinSheet,
                         ::testing::Combine(::testing::Range(0, 2), ::testing::Range(0, 9)),
                         [](const auto& AInfo) {
                           return std::string(std::get<0>(AInfo.param) == 0 ? "MirkalonStyle" : "Black") +
                                  "_" + all_sheets()[std::size_t(std::get<1>(AInfo.param))].Name;
                         });

} // namespace built_in_skin_sheets_test
