/*
 * Checks how a gauge's parts are recoloured, either by a named scheme through SetComponentStyle or
 * by a set of tones through SetColorTones. The fixture gives each test a new gauge in its default
 * style. The tests then apply a scheme or tones and read the colours, borders, shadows and overlay
 * back from the parts' getters; nothing is painted. Inside a test the same gauge goes through its
 * whole list of schemes, so properties are set to contrary values before a scheme is applied.
 */
#include <gtest/gtest.h>

#include "gauge/OrbSmoothCircularProgress.h"
#include "platform/framework/Forms.h"

namespace {

// The gauge gets no parent window here, which is enough because only its properties are read.
class ColourSchemesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Form = NewObject<TForm>(Application);
    Gauge = NewObject<TOrbSmoothCircularProgress>(Form);
    Gauge->ApplyDefaultStyle();
    // A marker colour. Schemes with N as their mirror colour must replace it with clNone, while
    // the custom scheme must leave it standing.
    Gauge->GetProgressCircle()->GetFill()->SetColorMirror(0x111111);
  }
  void TearDown() override { Form->Free(); }
  TGDIPFill* Outer() const { return Gauge->GetOuterCircle()->GetFill(); }
  TGDIPFill* Ring() const { return Gauge->GetProgressCircle()->GetFill(); }
  TForm* Form = nullptr;
  TOrbSmoothCircularProgress* Gauge = nullptr;
};

// Short for the table below, where it is an expected value and not a gap: the scheme must set that
// colour to clNone.
constexpr TColor N = clNone;

// Each scheme as the operator sees it: the dial's colours and border, the ring's four colours,
// and whether the shadows stay on.
TEST_F(ColourSchemesTest, EachSchemeColoursTheDialAndTheRing) {
  struct Scheme {
    TOrvelStyle style;
    TColor outer, outer_to, outer_border, ring, ring_to, mirror, mirror_to;
    bool shadows;
  };
  // Rows are filled in the order of the fields above. From tsOffice2010Blue on, the ring has a
  // single colour and the other three are clNone: 0xEDDBCD, N, N, N.
  const Scheme schemes[] = {
      {tsOffice2003Blue, 0xFFD2AF, 0xFFD2AF, 0xC0C0C0, 0xFCE1CB, 0xE0A57D, N, N, true},
      {tsOffice2003Silver, 0xE6D8D8, 0xE6D8D8, 0xC0C0C0, 0xECE2E1, 0xB39698, N, N, true},
      {tsOffice2003Olive, 0xCFF0EA, 0xCFF0EA, 0xC0C0C0, 0xCFF0EA, 0x8CC0B1, N, N, true},
      {tsOffice2003Classic, 0xF2F2F2, 0xF2F2F2, 0xC0C0C0, 0xFFFFFF, 0xC9D1D5, N, N, true},
      {tsOffice2007Luna, 0xFFD2AF, 0xFFD2AF, 0xC0C0C0, 0xFFEFE3, 0xFFDDC4, 0xFFD1AD, 0xFFDBC0, true},
      {tsOffice2007Obsidian, 0x5C534C, 0x5C534C, 0xC0C0C0, 0xF9F8F8, 0xE4E2DF, 0xD1CBC7, 0xE2DEDB, true},
      {tsWindowsXP, 0xB6B6B6, 0xB6B6B6, 0xC0C0C0, 0xFFFFFF, clBtnFace, N, N, true},
      {tsWhidbey, 0xF5F9FA, 0xF5F9FA, 0xC0C0C0, 0xF5F9FA, 0xA8C0C0, N, N, true},
      {tsOffice2007Silver, 0xCAC1BA, 0xCAC1BA, 0xC0C0C0, 0xFAEEEB, 0xE5DBD7, 0xE2D8D4, 0xD1C7C5, true},
      {tsWindowsVista, 0xFDF8F1, 0xFDF8F1, 0xFDDE99, 0xFDF8F1, 0xFCEFD5, N, N, true},
      {tsWindows7, 0xFDF8F1, 0xFDF8F1, 0xFDDE99, 0xFDFBFA, 0xFDF3EB, N, N, true},
      {tsTerminal, clBtnFace, clBtnFace, 0x808080, 0xC0C0C0, 0xC0C0C0, N, N, true},
      {tsOffice2010Blue, 0xFDF6EF, 0xF0DAC7, 0xC7B29F, 0xEDDBCD, N, N, N, true},
      {tsOffice2010Silver, 0xFFFFFF, 0xEDE5E0, 0xD2CDC8, 0xEDE9E5, N, N, N, true},
      {tsOffice2010Black, 0xBFBFBF, 0x919191, 0xD7D7D6, 0x828282, N, N, N, true},
      {tsWindows8, 0xF7F6F5, 0xF7F6F5, 0xE4E3E2, 0xF7E0C9, N, N, N, false},
      {tsOffice2013White, 0xFFFFFF, 0xFFFFFF, 0xD4D4D4, 0xFCE2C8, N, N, N, false},
      {tsOffice2013LightGray, 0xF6F6F6, 0xF6F6F6, 0xC6C6C6, 0xFCE2C8, N, N, N, false},
      {tsOffice2013Gray, 0xE5E5E5, 0xE5E5E5, 0xABABAB, 0xFCE2C8, N, N, N, false},
  };
  for (const Scheme& s : schemes) {
    // Without this reset the gtVertical left by the scheme before would satisfy the next check
    // even if the scheme set nothing. The red border and the overlay switched off serve the same
    // end.
    Ring()->SetGradientMirrorType(gtSolid);
    Ring()->SetBorderColor(clRed);
    Gauge->GetDigits()->SetOverlay(false);
    Gauge->SetComponentStyle(s.style);
    EXPECT_EQ(Outer()->GetColor(), s.outer) << s.style;
    EXPECT_EQ(Outer()->GetColorTo(), s.outer_to) << s.style;
    EXPECT_EQ(Outer()->GetBorderColor(), s.outer_border) << s.style;
    EXPECT_EQ(Ring()->GetColor(), s.ring) << s.style;
    EXPECT_EQ(Ring()->GetColorTo(), s.ring_to) << s.style;
    EXPECT_EQ(Ring()->GetColorMirror(), s.mirror) << s.style;
    EXPECT_EQ(Ring()->GetColorMirrorTo(), s.mirror_to) << s.style;
    EXPECT_EQ(Ring()->GetGradientMirrorType(), s.style == tsTerminal ? gtSolid : gtVertical) << s.style;
    EXPECT_EQ(Ring()->GetBorderColor(), clNone)
        << s.style << ": every scheme leaves the ring without a border";
    EXPECT_EQ(Gauge->GetOuterCircle()->GetShadow(), s.shadows) << s.style;
    EXPECT_EQ(Gauge->GetInnerCircle()->GetShadow(), s.shadows) << s.style;
    EXPECT_EQ(Gauge->GetDigits()->GetShadow(), s.shadows) << s.style;
    EXPECT_TRUE(Gauge->GetDigits()->GetOverlay()) << s.style;
  }
}

// The custom scheme and unknown ones change only the shadows, the overlay and the ring's border.
TEST_F(ColourSchemesTest, TheCustomSchemeKeepsTheColours) {
  for (auto style : {tsCustom, static_cast<TOrvelStyle>(20)}) {
    // Switched off in each round, so that the shadow found on afterwards comes from the scheme
    // call and not from the round before.
    Gauge->GetOuterCircle()->SetShadow(false);
    Gauge->GetDigits()->SetOverlay(false);
    Ring()->SetBorderColor(clRed);
    Gauge->SetComponentStyle(style);
    // The colours expected here are those the default style gave in SetUp; the second round also
    // relies on the first having left them alone.
    EXPECT_EQ(Outer()->GetColor(), 0xD5D2D1) << style;
    EXPECT_EQ(Outer()->GetBorderColor(), 0xCDCAC9) << style;
    EXPECT_EQ(Ring()->GetColor(), 0xD0751C) << style;
    EXPECT_EQ(Ring()->GetColorMirror(), 0x111111) << style;
    EXPECT_EQ(Ring()->GetGradientMirrorType(), gtSolid) << style;
    EXPECT_EQ(Ring()->GetBorderColor(), clNone) << style;
    EXPECT_TRUE(Gauge->GetOuterCircle()->GetShadow()) << style;
    EXPECT_TRUE(Gauge->GetDigits()->GetOverlay()) << style;
  }
}

// Each part takes its own tone and paints flat in it: both halves alike, no shadow or gloss. The
// slots differ, so a part that takes the wrong one shows.
TEST_F(ColourSchemesTest, ColourTonesPaintTheDialFlat) {
  // The first digit numbers the tone and the second the slot within it: 0x420000 is the second
  // colour of hover.
  const TColorTone background{0x110000, 0x120000, 0x130000}, foreground{0x210000, 0x220000, 0x230000},
      selected{0x310000, 0x320000, 0x330000}, hover{0x410000, 0x420000, 0x430000},
      disabled{0x510000, 0x520000, 0x530000};
  Gauge->SetColorTones(TColorTones{background, foreground, selected, hover, disabled});
  struct Case {
    const char* Part;
    TGDIPFill* Fill;
    TColorTone Tone;
  };
  const Case cases[] = {
      {"outer circle", Outer(), background},
      {"ring", Ring(), selected},
      {"ring background", Gauge->GetProgressCircle()->GetBackGroundFill(), hover},
      {"inner circle", Gauge->GetInnerCircle()->GetFill(), background},
  };
  for (const Case& c : cases) {
    // A gradient between equal colours is flat, so all four being the brush colour proves the flat
    // look whatever the gradient type.
    for (TColor colour :
         {c.Fill->GetColor(), c.Fill->GetColorTo(), c.Fill->GetColorMirror(), c.Fill->GetColorMirrorTo()})
      EXPECT_EQ(colour, c.Tone.BrushColor) << c.Part;
    EXPECT_EQ(c.Fill->GetBorderColor(), c.Tone.BorderColor) << c.Part;
  }
  EXPECT_FALSE(Gauge->GetOuterCircle()->GetShadow());
  EXPECT_FALSE(Gauge->GetInnerCircle()->GetShadow());
  EXPECT_FALSE(Gauge->GetDigits()->GetShadow());
  EXPECT_FALSE(Gauge->GetDigits()->GetOverlay());
  // The small parts borrow from other parts' tones: the step labels take the outer circle's
  // colour, the digits the ring's, and the digits' border that of the ring's background.
  EXPECT_EQ(Gauge->GetProgressCircle()->GetStepLineColor(), hover.TextColor);
  EXPECT_EQ(Gauge->GetProgressCircle()->GetStepFont()->GetColor(), background.BrushColor);
  EXPECT_EQ(Gauge->GetDigits()->GetBorderColor(), hover.BrushColor);
  EXPECT_EQ(Gauge->GetDigits()->GetFont()->GetColor(), selected.BrushColor);

  // Going through TObject makes this a lookup at run time, as for a caller that knows only the
  // base class; it gives null if the gauge lacks the interface.
  auto* styled = dynamic_cast<IOrvelComponentStyle*>(static_cast<TObject*>(Gauge));
  ASSERT_NE(styled, nullptr) << "found through its interface";
  // A scheme applied after tones replaces them: the outer circle goes from 0x11.... to the grey of
  // the scheme's row in the table above.
  styled->SetComponentStyle(tsOffice2013Gray);
  EXPECT_EQ(Outer()->GetColor(), 0xE5E5E5);
}

} // namespace
