// The built-in painters' own rules: border sizes, the looks of states, the painters they borrow
// from and the borders their headers report. The system colours a test reads are made distinct
// for its lifetime, so every pixel tells which colour it is.

#include <map>

#include "PainterTestSupport.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxOffice11.h"
#include "platform/gdi/syscolors.h"

namespace painters_test {
namespace {

constexpr COLORREF kPaper = RGB(64, 128, 64);

class BuiltInPainters : public PainterTest {
protected:
  void SetUp() override {
    const std::pair<int, COLORREF> colors[] = {
        {COLOR_WINDOW, RGB(250, 250, 250)},  {COLOR_WINDOWFRAME, RGB(30, 30, 30)},
        {COLOR_BTNFACE, RGB(212, 208, 200)}, {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_BTNTEXT, RGB(20, 20, 20)},    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_3DDKSHADOW, RGB(64, 64, 64)}, {COLOR_3DLIGHT, RGB(230, 226, 220)},
        {COLOR_HIGHLIGHT, RGB(10, 36, 106)}, {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 254)}};
    for (auto [index, color] : colors) {
      Saved.emplace_back(index, GetSysColor(index));
      SetSysColors(1, &index, &color);
    }
  }
  void TearDown() override {
    for (auto [index, color] : Saved) SetSysColors(1, &index, &color);
  }
  static P_& Get(const char16_t* AName) { return *PaintersManager()->GetPainter(AName); }
  // The picture in one character per pixel.
  static std::string Art(CanvasBitmap& ABitmap, std::map<COLORREF, char> AMore = {}) {
    std::map<COLORREF, char> legend = {{kPaper, '.'},
                                       {ColorToRGB(clBlack), 'K'},
                                       {ColorToRGB(clBtnText), 'T'},
                                       {ColorToRGB(clWindowFrame), 'W'},
                                       {ColorToRGB(clBtnFace), 'F'},
                                       {ColorToRGB(clBtnShadow), 'S'},
                                       {ColorToRGB(clBtnHighlight), 'H'},
                                       {ColorToRGB(cl3DDkShadow), 'D'},
                                       {ColorToRGB(cl3DLight), 'L'},
                                       {ColorToRGB(clHighlight), 'h'}};
    legend.insert(AMore.begin(), AMore.end());
    return "\n" + ABitmap.Art(legend);
  }
  std::vector<std::pair<int, COLORREF>> Saved;
};

bool same_drawing(const std::function<void(TkxCanvas*)>& A, const std::function<void(TkxCanvas*)>& B,
                  int AWidth = 24, int AHeight = 24) {
  CanvasBitmap a(AWidth, AHeight, kPaper), b(AWidth, AHeight, kPaper);
  A(a.Canvas);
  B(b.Canvas);
  std::vector<DWORD> pa, pb;
  a.Pixels(pa);
  b.Pixels(pb);
  return pa == pb;
}

// A default Standard button is framed black and raised twice; a pressed one is black around a
// flat shadow ring.
TEST_F(BuiltInPainters, StandardButtonBorders) {
  P_& standard = Get(u"Standard");
  EXPECT_EQ(standard.ButtonBorderSize(kxbsDefault), 3);
  for (TkxButtonState state : {kxbsNormal, kxbsHot, kxbsPressed, kxbsDisabled})
    EXPECT_EQ(standard.ButtonBorderSize(state), 2) << state;
  CanvasBitmap def(10, 7, kPaper), pressed(10, 7, kPaper);
  standard.DrawButtonBorder(def.Canvas, {0, 0, 10, 7}, kxbsDefault);
  standard.DrawButtonBorder(pressed.Canvas, {0, 0, 10, 7}, kxbsPressed);
  EXPECT_EQ(Art(def), R"(
KKKKKKKKKK
KHHHHHHHDK
KHLLLLLSDK
KHL....SDK
KHSSSSSSDK
KDDDDDDDDK
KKKKKKKKKK
)");
  EXPECT_EQ(Art(pressed), R"(
KKKKKKKKKK
KSSSSSSSSK
KS......SK
KS......SK
KS......SK
KSSSSSSSSK
KKKKKKKKKK
)");
}

// A default UltraFlat button has a two-pixel window-frame border; a hot one a one-pixel
// highlight frame around the hot light face.
TEST_F(BuiltInPainters, UltraFlatButtons) {
  P_& ultraFlat = Get(u"UltraFlat");
  EXPECT_EQ(ultraFlat.ButtonBorderSize(kxbsDefault), 2);
  EXPECT_EQ(ultraFlat.ButtonBorderSize(kxbsHot), 1);
  CanvasBitmap def(8, 6, kPaper), hot(8, 6, kPaper);
  ultraFlat.DrawButton(def.Canvas, {0, 0, 8, 6}, String(), kxbsDefault);
  ultraFlat.DrawButton(hot.Canvas, {0, 0, 8, 6}, String(), kxbsHot);
  EXPECT_EQ(Art(def), R"(
WWWWWWWW
WWWWWWWW
WWFFFFWW
WWFFFFWW
WWWWWWWW
WWWWWWWW
)");
  EXPECT_EQ(Art(hot, {{ColorToRGB(kxHotLightColor()), 'o'}}), R"(
hhhhhhhh
hooooooh
hooooooh
hooooooh
hooooooh
hhhhhhhh
)");
}

TEST_F(BuiltInPainters, ExpandButtonSizes) {
  const std::pair<const char16_t*, int> sizes[] = {
      {u"Flat", 11}, {u"Native", 12}, {u"Office11", 11}, {u"Standard", 12}, {u"UltraFlat", 11}};
  for (auto [name, size] : sizes) EXPECT_EQ(Get(name).ExpandButtonSize(), size) << StringToUTF8(name);
}

// The Office11 expand button's corners blend with what lies under them, colour for colour.
TEST_F(BuiltInPainters, Office11ExpandButtonCornersBlendWithWhatLiesUnder) {
  P_& painter = Get(u"Office11");
  for (TColor under : {TColor(0x579A12), TColor(0x13E7C4)}) {
    for (bool expanded : {false, true}) {
      CanvasBitmap b(15, 15, under);
      painter.DrawExpandButton(b.Canvas, {2, 2, 13, 13}, expanded, clDefault);
      const COLORREF first = ColorToRGB(qxMixColors(qxOffice11ExpandButtonColor1, under, 25));
      const COLORREF second = ColorToRGB(qxMixColors(qxOffice11ExpandButtonColor2, under, 25));
      EXPECT_EQ(b.At(2, 2), first) << expanded;
      for (TPoint p : {TPoint(12, 12), TPoint(2, 12), TPoint(12, 2)})
        EXPECT_EQ(b.At(p.X, p.Y), second) << expanded;
      EXPECT_NE(b.At(7, 7), ColorToRGB(under)) << "the sign shows";
    }
  }
}

// The Standard and Flat painters show a hot scroll-bar part as a normal one and no disabled
// thumb; the UltraFlat painter keeps the hot look.
TEST_F(BuiltInPainters, ScrollBarHotAndDisabledParts) {
  for (const char16_t* name : {u"Standard", u"Flat", u"UltraFlat", u"Office11"}) {
    P_& painter = Get(name);
    CanvasBitmap thumb(24, 24, kPaper);
    painter.DrawScrollBarPart(thumb.Canvas, false, {2, 2, 19, 22}, sbpThumbnail, kxbsDisabled);
    EXPECT_EQ(thumb.InkBesides(kPaper), TRect()) << StringToUTF8(name);
    for (TkxScrollBarPart part : {sbpLineUp, sbpLineDown, sbpThumbnail}) {
      const bool sameAsNormal = same_drawing(
          [&](TkxCanvas* C) {
            painter.DrawScrollBarPart(C, true, {2, 2, 19, 19}, part, kxbsHot);
          },
          [&](TkxCanvas* C) {
            painter.DrawScrollBarPart(C, true, {2, 2, 19, 19}, part, kxbsNormal);
          });
      EXPECT_EQ(sameAsNormal, String(name) != u"UltraFlat") << part;
    }
  }
  CanvasBitmap hot(19, 19, kPaper);
  Get(u"UltraFlat").DrawScrollBarPart(hot.Canvas, true, {0, 0, 19, 19}, sbpLineUp, kxbsHot);
  EXPECT_EQ(hot.At(0, 0), ColorToRGB(clHighlight));
  EXPECT_EQ(hot.At(2, 2), ColorToRGB(kxHotLightColor()));
}

// The Standard painter's group expand button is the Flat painter's while one is registered.
TEST_F(BuiltInPainters, StandardGroupExpandButtonIsFlatWhileFlatIsRegistered) {
  P_& standard = Get(u"Standard");
  auto drawStandard = [&](TkxCanvas* C) { standard.DrawGroupExpandButton(C, {2, 2, 17, 17}, true, kxbsHot); };
  P_& flat = Get(u"Flat");
  EXPECT_TRUE(same_drawing(drawStandard, [&](TkxCanvas* C) {
    flat.DrawGroupExpandButton(C, {2, 2, 17, 17}, true, kxbsHot);
  }));
  EXPECT_FALSE(same_drawing(drawStandard, [&](TkxCanvas* C) {
    standard.TkxCustomLookAndFeelPainter::DrawGroupExpandButton(C, {2, 2, 17, 17}, true, kxbsHot);
  }));
  ASSERT_TRUE(PaintersManager()->Unregister(u"Flat"));
  // Then the base painter's, in the Standard painter's borders.
  EXPECT_TRUE(same_drawing(drawStandard, [&](TkxCanvas* C) {
    standard.TkxCustomLookAndFeelPainter::DrawGroupExpandButton(C, {2, 2, 17, 17}, true, kxbsHot);
  }));
}

// Without a "Native" painter the Office11 scroll bar is the UltraFlat one; with it (and no visual
// styles) it takes the Native painter's fallback, the Standard look.
TEST_F(BuiltInPainters, Office11ScrollBarsAreTheNativePaintersWhileOneIsRegistered) {
  auto sameParts = [&](const char16_t* AOther) {
    for (bool horizontal : {false, true})
      for (int part = sbpLineUp; part <= sbpPageDown; ++part)
        for (TkxButtonState state : {kxbsNormal, kxbsHot, kxbsPressed, kxbsDisabled}) {
          const TRect r = horizontal ? TRect{2, 2, 22, 19} : TRect{2, 2, 19, 22};
          if (!same_drawing(
                  [&](TkxCanvas* C) {
                    Get(u"Office11").DrawScrollBarPart(C, horizontal, r, TkxScrollBarPart(part), state);
                  },
                  [&](TkxCanvas* C) {
                    Get(AOther).DrawScrollBarPart(C, horizontal, r, TkxScrollBarPart(part), state);
                  }))
            return false;
        }
    return true;
  };
  EXPECT_TRUE(sameParts(u"Standard"));
  EXPECT_FALSE(sameParts(u"UltraFlat"));
  ASSERT_TRUE(PaintersManager()->Unregister(u"Native"));
  EXPECT_TRUE(sameParts(u"UltraFlat"));
  EXPECT_FALSE(sameParts(u"Standard"));
}

// Office11 headers report all four borders whatever their neighbours, so adjacent headers show
// the dark right edge of one beside the light left edge of the next.
TEST_F(BuiltInPainters, Office11HeadersReportAllFourBorders) {
  P_& office11 = Get(u"Office11");
  for (TkxNeighbors neighbours :
       {TkxNeighbors{}, TkxNeighbors{nLeft, nTop}, TkxNeighbors{nLeft, nTop, nRight, nBottom}})
    EXPECT_EQ(office11.HeaderBorders(neighbours), kxBordersAll);
  EXPECT_EQ(Get(u"UltraFlat").HeaderBorders({nLeft, nTop}), (TkxBorders{bRight, bBottom}));

  CanvasBitmap b(40, 20, kPaper);
  auto header = [&](const TRect& R, TkxNeighbors ANeighbours) {
    office11.DrawHeader(b.Canvas, R, R, ANeighbours, office11.HeaderBorders(ANeighbours), kxbsNormal,
                        taLeftJustify, vaCenter, false, false, String(), nullptr, clBtnText, clBtnFace);
  };
  header({0, 0, 20, 20}, {nRight});
  header({20, 0, 40, 20}, {nLeft});
  EXPECT_EQ(b.At(19, 10), ColorToRGB(qxOffice11SeparatorColor1));
  EXPECT_EQ(b.At(20, 10), ColorToRGB(qxOffice11SeparatorColor2));
}

} // namespace
} // namespace painters_test
