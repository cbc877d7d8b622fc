/*
 * Checks the painters manager through its whole life: its built-in contents, registering and
 * unregistering, the notices it sends, and the images and patterns shared by painters. The fixture
 * starts the units before each test and stops them afterwards, then uses the count of living test
 * painters to see that none was left behind. Changes are followed along two paths, the
 * look-and-feels that hold a painter and the listeners that log each call. The last test runs
 * without the fixture because it has to look at the globals after the units have stopped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "TestPainters.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "platform/win/winuser.h"

namespace {

// Records the calls; the painter must still be alive during either.
class Listener : public IkxLookAndFeelPainterListener {
public:
  // The log is held by reference, so several listeners can write to one vector and their relative
  // order shows; it must outlive them.
  Listener(std::vector<String>& ALog, const char16_t* AName) : FLog(ALog), FName(AName) {}
  void PainterRegistered(TkxCustomLookAndFeelPainter* APainter) override {
    // Asking the painter for its name makes the call depend on a live object; "first" hearing of
    // Black logs "first+Black".
    FLog.push_back(FName + u"+" + APainter->LookAndFeelName());
  }
  void PainterUnregistered(TkxCustomLookAndFeelPainter* APainter) override {
    FLog.push_back(FName + u"-" + APainter->LookAndFeelName());
  }

private:
  std::vector<String>& FLog;
  String FName;
};

class PaintersManager_ : public ::testing::Test {
protected:
  void SetUp() override {
    // The counter is static and shared by the tests, so it starts from zero whatever an earlier
    // test left.
    TestPainter::Living = 0;
    Units.emplace(TqxUnitTable{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    Manager = PaintersManager();
    ASSERT_TRUE(Manager);
  }
  void TearDown() override {
    // Stopping the units destroys the manager, so this must come before the count is read; Manager
    // dangles from here on.
    Units.reset();
    EXPECT_EQ(TestPainter::Living, 0) << "the manager frees what it holds";
  }
  bool Register(const String& AName, TkxLookAndFeelStyle AStyle) {
    return RegisterTestPainter(AName, AStyle);
  }
  std::vector<String> Names() const {
    std::vector<String> names;
    for (int i = 0; i < Manager->GetCount(); ++i) names.push_back(Manager->GetItem(i)->LookAndFeelName());
    return names;
  }
  // Optional, so that TearDown can end the scope itself instead of leaving it to the fixture's
  // destructor, which runs too late for the check.
  std::optional<TqxUnitsScope> Units;
  TkxLookAndFeelPaintersManager* Manager = nullptr;
};

TEST_F(PaintersManager_, TheBuiltInPaintersAreKeptInNameOrderAndFoundByStyleOrName) {
  EXPECT_EQ(Names(), (std::vector<String>{u"Flat", u"Native", u"Office11", u"Standard", u"UltraFlat"}));
  // In the same order as the names above, since the loop pairs entry i with the manager's item i.
  const std::pair<TkxLookAndFeelStyle, const char16_t*> classes[] = {
      {lfsFlat, u"TkxFlatLookAndFeelPainter"},
      {lfsNative, u"TkxWinXPLookAndFeelPainter"},
      {lfsOffice11, u"TkxOffice11LookAndFeelPainter"},
      {lfsStandard, u"TkxStandardLookAndFeelPainter"},
      {lfsUltraFlat, u"TkxUltraFlatLookAndFeelPainter"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Manager->GetItem(i)->LookAndFeelStyle(), classes[i].first) << i;
    EXPECT_EQ(Manager->GetItem(i)->ClassName(), classes[i].second) << i;
  }
  // A second painter of a registered name, in any case, is refused and freed.
  EXPECT_FALSE(Register(u"flat", lfsFlat));
  // Zero although five painters are registered: the built-in ones are not test painters and don't
  // count.
  EXPECT_EQ(TestPainter::Living, 0);
  EXPECT_EQ(Manager->GetCount(), 5);

  EXPECT_EQ(Manager->GetPainter(u"native")->LookAndFeelName(), u"Native");
  EXPECT_EQ(Manager->GetPainter(lfsOffice11)->LookAndFeelName(), u"Office11");
  EXPECT_EQ(Manager->GetPainter(lfsSkin), nullptr);
  TkxCustomLookAndFeelPainter* painter = nullptr;
  EXPECT_FALSE(Manager->GetPainter(u"Black", painter));
  EXPECT_EQ(painter, nullptr);

  // Of several skins, the one whose name sorts first answers for the style.
  ASSERT_TRUE(Register(u"MirkalonStyle", lfsSkin));
  // Registered second but sorted first, so the lookup below can't pass by taking the earliest
  // registration.
  ASSERT_TRUE(Register(u"Black", lfsSkin));
  EXPECT_EQ(Manager->GetPainter(lfsSkin)->LookAndFeelName(), u"Black");
  EXPECT_EQ(Names()[0], u"Black");
  EXPECT_FALSE(Manager->Register(nullptr));
}

TEST_F(PaintersManager_, ChangesRefreshTheLookAndFeelsThenTellTheListenersLastFirst) {
  std::vector<String> log;
  Listener first(log, u"first"), second(log, u"second");
  Manager->AddListener(&first);
  Manager->AddListener(&second);
  // Adding a listener again neither doubles its calls nor moves it: the logs below show "first"
  // once, after "second".
  Manager->AddListener(&first);

  // One look-and-feel follows the root; the other assigns every value itself, so the root's
  // refresh does not reach it, and it still must not keep a freed painter.
  TkxLookAndFeel* root = GetRootLookAndFeel();
  root->SetKind(lfOffice11);
  auto* following = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  auto* own = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  own->SetKind(lfOffice11);
  own->SetNativeStyle(false);
  // No skin of this name is registered yet, so the painter comes from the kind, Office11, until
  // Black arrives further down.
  own->SetSkinName(u"Black");
  // Collects the values of every notice as a union, so the test doesn't depend on how many notices
  // bring them.
  TkxLookAndFeelValues heard;
  following->SetOnChanged([&](TkxLookAndFeel*, TkxLookAndFeelValues AValues) { heard += AValues; });
  ASSERT_EQ(following->GetPainter()->LookAndFeelName(), u"Office11");
  ASSERT_EQ(own->GetPainter()->LookAndFeelName(), u"Office11");

  // The lower-case name shows that unregistering ignores case, as the lookup does.
  EXPECT_TRUE(Manager->Unregister(u"office11"));
  EXPECT_EQ(log, (std::vector<String>{u"second-Office11", u"first-Office11"}));
  EXPECT_EQ(Manager->GetPainter(lfsOffice11), nullptr);
  EXPECT_EQ(following->GetPainter(), nullptr);
  EXPECT_EQ(own->GetPainter(), nullptr);
  EXPECT_EQ(heard, (TkxLookAndFeelValues{lfvKind, lfvNativeStyle, lfvSkinName}));
  EXPECT_FALSE(Manager->Unregister(u"Office11"));

  // A skin registered later is found by the look-and-feel that names it.
  log.clear();
  ASSERT_TRUE(Register(u"Black", lfsSkin));
  EXPECT_EQ(log, (std::vector<String>{u"second+Black", u"first+Black"}));
  EXPECT_EQ(own->GetSkinPainter(), Manager->GetPainter(u"Black"));
  EXPECT_EQ(own->GetPainter(), own->GetSkinPainter());
  EXPECT_EQ(own->GetActiveStyle(), lfsSkin);

  Manager->RemoveListener(&second);
  log.clear();
  Manager->Unregister(u"Black");
  EXPECT_EQ(log, std::vector<String>{u"first-Black"});
  EXPECT_EQ(own->GetPainter(), nullptr);
  // The listeners are locals, while the manager lives until TearDown; it must not keep pointers to
  // them.
  Manager->RemoveListener(&first);
  own->Free();
  following->Free();
}

TEST_F(PaintersManager_, SharedResourcesArePixelExact) {
  // Rows top to bottom, "#" black and "." transparent, in indicator-kind order.
  const char* kGlyphs[6][9] = {
      {"..#.....", "..##....", "..###...", "..####..", "..#####.", "..####..", "..###...", "..##....",
       "..#....."},
      {".##.##..", "...#....", "...#....", "...#....", "...#....", "...#....", "...#....", "...#....",
       ".##.##.."},
      {"........", "...#....", ".#.#.#..", "..###...", "...#....", "..###...", ".#.#.#..", "...#....",
       "........"},
      {"........", "........", "...#....", "..###...", "..###...", "..###...", "...#....", "........",
       "........"},
      {"..#.....", "..##....", "....#...", "..#..#..", "..##.##.", "..#..#..", "....#...", "..##....",
       "..#....."},
      {"........", "########", "#......#", "#......#", ".#....#.", "..####..", "..#..#..", "..#..#..",
       "..####.."},
  };
  TImageList* images = IndicatorImages();
  ASSERT_TRUE(images);
  ASSERT_EQ(images->GetCount(), 6);
  EXPECT_EQ(images->GetWidth(), 8);
  EXPECT_EQ(images->GetHeight(), 9);
  TBitmap target(8, 9);
  for (int glyph = 0; glyph < 6; ++glyph) {
    // Lime occurs in no glyph, so a pixel the image leaves transparent can be told from one it
    // paints. For glyph 0, row 0 is "..#.....": only x = 2 may be black.
    target.GetCanvas()->GetBrush()->SetColor(clLime);
    target.GetCanvas()->FillRect(TRect(0, 0, 8, 9));
    images->Draw(target.GetCanvas(), 0, 0, glyph);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(target.GetCanvas()->GetPixel(x, y), kGlyphs[glyph][y][x] == '#' ? clBlack : clLime)
            << "glyph " << glyph << " at " << x << "," << y;
  }

  const std::array<TBitmap*, 2>& patterns = ScrollBarPatternBitmaps();
  ASSERT_TRUE(patterns[0] && patterns[1]);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Equal parity picks the first colour, giving a one-pixel checkerboard: (0, 0) and (1, 1)
      // are button face, (1, 0) is highlight. System colours go through ColorToRGB because
      // GetPixel returns actual RGB values.
      bool same = x % 2 == y % 2;
      EXPECT_EQ(patterns[0]->GetCanvas()->GetPixel(x, y),
                TColor(ColorToRGB(same ? clBtnFace : clBtnHighlight)));
      EXPECT_EQ(patterns[1]->GetCanvas()->GetPixel(x, y), TColor(ColorToRGB(same ? clBlack : cl3DDkShadow)));
    }

  // The platform's check-box bitmap is 52 x 39: four by three glyphs of 13 x 13.
  HBITMAP checks = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECKBOXES));
  BITMAP info{};
  GetObjectW(checks, sizeof info, &info);
  // GetObjectW has copied the dimensions into info, so the handle can go before the assertions,
  // which may leave the test early.
  DeleteObject(checks);
  ASSERT_EQ(info.bmWidth, 52);
  ASSERT_EQ(info.bmHeight, 39);
  EXPECT_EQ(CheckButtonGlyphSize(), TSize(13, 13));
}

TEST(PaintersUnit, EverythingItMadeIsGoneAfterItStops) {
  {
    // The inner block ends the scope, and with it the unit, before the accessors are asked again;
    // they must then return null instead of stale pointers.
    TqxUnitsScope units({&kxLookAndFeelPaintersUnit});
    EXPECT_TRUE(PaintersManager());
    EXPECT_TRUE(IndicatorImages());
    EXPECT_TRUE(ScrollBarPatternBitmaps()[0]);
  }
  EXPECT_EQ(PaintersManager(), nullptr);
  EXPECT_EQ(IndicatorImages(), nullptr);
  EXPECT_EQ(ScrollBarPatternBitmaps()[0], nullptr);
  EXPECT_EQ(ScrollBarPatternBitmaps()[1], nullptr);
}

} // namespace
