/*
 * Shows a button with a glyph and a caption in a form, captures its window as pixels and checks
 * where each part lands, then clicks it and captures it again disabled. The glyph's rectangle,
 * asked from the button itself, anchors the pixel checks.
 */
#include "ControlTestSupport.h"
#include "platform/framework/Buttons.h"

namespace {

class ButtonsTest : public ControlTest {
protected:
  // COLORREF keeps red in its low byte, but the capture has it in bits 16 to 23, so clRed,
  // 0x0000FF, becomes 0xFF0000.
  static std::uint32_t Rgb(TColor AColor) {
    COLORREF c = static_cast<COLORREF>(ColorToRGB(AColor));
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
};

TEST_F(ButtonsTest, BitBtnDrawsItsGlyphTransparentlyBeforeItsCaption) {
  TForm* form = NewForm(200, 100);
  auto* button = Add<TBitBtn>(form, 10, 10, 100, 30);
  button->SetStyle(bsNew);
  // A red square in a white frame; white (the bottom-left pixel) is transparent.
  auto* glyph = new TBitmap(12, 12);
  glyph->GetCanvas()->GetBrush()->SetColor(clWhite);
  glyph->GetCanvas()->FillRect(TRect(0, 0, 12, 12));
  glyph->GetCanvas()->GetBrush()->SetColor(clRed);
  glyph->GetCanvas()->FillRect(TRect(2, 2, 10, 10));
  button->SetGlyph(glyph);
  delete glyph;
  button->SetCaption(u"Help");
  int clicks = 0;
  button->SetOnClick(TNotifyEvent([&clicks](TObject*) { ++clicks; }));
  form->Show();
  Pump();
  auto shot = kx::win::CaptureWindow(button->GetHandle(), true);
  ASSERT_TRUE(shot);
  TRect g = button->GlyphRect(form->GetCanvas());
  EXPECT_EQ(g.Width(), 12);
  // Centred in the button's height: (30 - 12) / 2 = 9.
  EXPECT_EQ(g.Top, 9);
  EXPECT_EQ(shot->Pixel(g.Left + 5, g.Top + 5) & 0xFFFFFF, Rgb(clRed));
  EXPECT_EQ(shot->Pixel(g.Left, g.Top) & 0xFFFFFF, Rgb(clBtnFace)) << "the glyph's white is transparent";
  // Holds `shot` by reference, so after the second capture the same lambda searches the new
  // picture.
  auto inked = [&](int AFrom, int ATo, TColor AColor) {
    for (int x = AFrom; x < ATo; ++x)
      for (int y = 5; y < 25; ++y)
        if ((shot->Pixel(x, y) & 0xFFFFFF) == Rgb(AColor)) return true;
    return false;
  };
  EXPECT_TRUE(inked(g.Right + 4, 90, clBtnText));
  EXPECT_FALSE(inked(4, g.Left, clBtnText));
  kx::win::InjectClick(POINT(button->ClientToScreen(TPoint(50, 15))));
  Pump();
  EXPECT_EQ(clicks, 1);
  button->SetEnabled(false);
  Pump();
  shot = kx::win::CaptureWindow(button->GetHandle(), true);
  EXPECT_FALSE(inked(g.Right + 4, 90, clBtnText));
  EXPECT_TRUE(inked(g.Right + 4, 90, clBtnShadow)) << "a disabled caption is embossed";
}

} // namespace
