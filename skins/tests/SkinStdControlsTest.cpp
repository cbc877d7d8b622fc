#include "foundation/kxGraphicsCanvas.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/display/headless.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "skins/qxSkinsStdControls.h"
#include "skins/tests/SkinEngineTestSupport.h"
#include "testing/ReferenceImage.h"

using kx::graphics_test::CanvasBitmap;

namespace skin_std_controls_tests {

class SkinStdControlsTest : public skin_engine_test::SkinEngineTest {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(640, 480);
    kx::win::InjectMouseMove(POINT{630, 470});
    SkinEngineTest::SetUp();
    Skin = NewController();
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(20, 20, 320, 200);
    Form->SetColor(TColor(0x507090));
  }
  void TearDown() override {
    Form->Free();
    Skin->Free();
    Pump();
    SkinEngineTest::TearDown();
    kx::win::UseRealClock();
  }
  template <class T> T* Add(TWinControl* AParent, int X, int Y, int W, int H) {
    auto* control = NewObject<T>(Form);
    control->SetParent(AParent);
    control->SetBounds(X, Y, W, H);
    return control;
  }
  void Show() {
    Form->Show();
    Pump();
  }
  static std::unique_ptr<kx::gdi::Surface> Shot(TWinControl* AControl) {
    return kx::win::CaptureWindow(AControl->GetHandle(), true);
  }
  // Pixels of the shot that differ from the bitmap inside R. A gradient blended on the window's
  // surface may round a channel one level apart from the same gradient on a bitmap.
  static int Differences(const kx::gdi::Surface& AShot, CanvasBitmap& AExpected, const TRect& R) {
    std::vector<DWORD> pixels;
    AExpected.Pixels(pixels);
    auto apart = [](DWORD A, DWORD B) {
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF)) > 1) return true;
      return false;
    };
    int count = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (apart(AShot.Pixel(x, y), pixels[std::size_t(y * AExpected.Width() + x)])) ++count;
    return count;
  }
  static std::uint32_t Rgb(TColor AColor) {
    const COLORREF c = static_cast<COLORREF>(ColorToRGB(AColor));
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  TqxSkinController* Skin = nullptr;
  TForm* Form = nullptr;
};

TEST_F(SkinStdControlsTest, PanelsShowTheSkinsPanelTheirColourOrTheirParentsImage) {
  auto* face = Add<TPanel>(Form, 10, 10, 140, 40);
  face->SetCaption(u"Face");
  face->SetAlignment(taLeftJustify);
  auto* plain = Add<TPanel>(Form, 10, 60, 140, 40);
  plain->SetBevelOuter(bvNone);
  plain->SetCaption(u"");
  auto* coloured = Add<TPanel>(Form, 160, 10, 140, 40);
  coloured->SetColor(TColor(0x20C040));
  coloured->SetCaption(u"Coloured");
  coloured->SetAlignment(taRightJustify);
  auto* see_through = Add<TPanel>(Form, 160, 60, 140, 40);
  see_through->SetParentBackground(true);
  see_through->SetCaption(u"Through");
  auto* label = Add<TLabel>(plain, 10, 10, 60, 16);
  label->SetCaption(u"Label");
  label->GetFont()->SetColor(TColor(0x0000FF));
  label->SetTransparent(true);
  face->SetParentBackground(false);
  plain->SetParentBackground(false);
  coloured->SetParentBackground(false);
  Show();
  ASSERT_TRUE(ControllerOf(face)->GetIsHooked());
  TqxSkinLookAndFeelPainter* painter = TestPainter();

  // Without bevels: exactly the skin's panel element, the label on top.
  auto plain_shot = Shot(plain);
  const TRect panel_rect(0, 0, 140, 40);
  CanvasBitmap content(140, 40);
  painter->DrawPanelContent(content.Canvas, panel_rect, false);
  const TRect label_area(10, 10, 70, 26);
  int label_ink = 0;
  for (int y = label_area.Top; y < label_area.Bottom; ++y)
    for (int x = label_area.Left; x < label_area.Right; ++x)
      if ((plain_shot->Pixel(x, y) & 0xFFFFFF) == Rgb(TColor(0x0000FF))) ++label_ink;
  EXPECT_GT(label_ink, 10) << "the label is painted over the panel";
  EXPECT_EQ(Differences(*plain_shot, content, TRect(0, 0, 140, 40)),
            Differences(*plain_shot, content, label_area));

  // With a bevel: the skin's borders over the element; the caption left.
  auto face_shot = Shot(face);
  CanvasBitmap bordered(140, 40);
  painter->DrawPanelContent(bordered.Canvas, panel_rect, false);
  painter->DrawPanelBorders(bordered.Canvas, panel_rect);
  EXPECT_EQ(Differences(*face_shot, bordered, TRect(0, 0, 140, 8)), 0);
  EXPECT_GT(Differences(*face_shot, bordered, TRect(0, 0, 50, 40)), 0) << "caption on the left";
  EXPECT_EQ(Differences(*face_shot, bordered, TRect(70, 0, 140, 40)), 0);

  auto coloured_shot = Shot(coloured);
  EXPECT_EQ(coloured_shot->Pixel(70, 4) & 0xFFFFFF, Rgb(TColor(0x20C040)));
  // The caption keeps to its side; a centred one sits across the middle.
  auto inked = [](const kx::gdi::Surface& AShot, int AFrom, int ATo, std::uint32_t ABackground) {
    for (int x = AFrom; x < ATo; ++x)
      for (int y = 12; y < 28; ++y)
        if ((AShot.Pixel(x, y) & 0xFFFFFF) != ABackground) return true;
    return false;
  };
  const std::uint32_t green = Rgb(TColor(0x20C040));
  EXPECT_TRUE(inked(*coloured_shot, 90, 136, green));
  EXPECT_FALSE(inked(*coloured_shot, 4, 60, green));
  auto through_shot = Shot(see_through);
  // The skinned form's background is the skin's form content.
  const std::uint32_t parent = Rgb(painter->SkinInfo()->FormContent->GetColor());
  EXPECT_EQ(through_shot->Pixel(70, 4) & 0xFFFFFF, parent);
  EXPECT_TRUE(inked(*through_shot, 50, 90, parent));
  EXPECT_FALSE(inked(*through_shot, 4, 30, parent));
  EXPECT_FALSE(inked(*through_shot, 110, 136, parent));

  // Printing the client area gives the picture the screen shows.
  CanvasBitmap printed(140, 40);
  SendMessageW(face->GetHandle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.Canvas->GetHandle()),
               PRF_CLIENT);
  EXPECT_EQ(Differences(*face_shot, printed, TRect(0, 0, 140, 40)), 0);

  kx::testing::ExpectMatchesReference(*Shot(Form), "skin_panels", kx::testing::kAntiAliasedText);
}

TEST_F(SkinStdControlsTest, AButtonShowsTheSkinsFaceInEachState) {
  auto* button = Add<TButton>(Form, 20, 20, 90, 30);
  button->SetCaption(u"");
  auto* other = Add<TButton>(Form, 20, 70, 90, 30);
  other->SetCaption(u"Other");
  auto* edit = Add<TEdit>(Form, 20, 120, 90, 24);
  Show();
  edit->SetFocus();
  auto* controller = static_cast<TqxSkinButtonController*>(ControllerOf(button));
  ASSERT_TRUE(controller->GetIsHooked());
  TqxSkinLookAndFeelPainter* painter = TestPainter();
  auto looks = [&](TkxButtonState AState, bool AFocused = false) {
    Pump();
    auto shot = Shot(button);
    CanvasBitmap expected(90, 30);
    painter->DrawButton(expected.Canvas, TRect(0, 0, 90, 30), String(), AState);
    if (AFocused) {
      TRect r(4, 4, 86, 26);
      expected.Canvas->GetBrush()->SetStyle(bsSolid);
      expected.Canvas->DrawFocusRect(r);
    }
    return Differences(*shot, expected, TRect(0, 0, 90, 30));
  };
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsNormal);
  EXPECT_EQ(looks(kxbsNormal), 0);
  kx::win::InjectMouseMove(POINT(button->ClientToScreen(TPoint(40, 15))));
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsHot);
  EXPECT_EQ(looks(kxbsHot), 0);
  SendMessageW(button->GetHandle(), BM_SETSTATE, 1, 0);
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsPressed);
  EXPECT_EQ(looks(kxbsPressed), 0);
  SendMessageW(button->GetHandle(), BM_SETSTATE, 0, 0);
  kx::win::InjectMouseMove(POINT{630, 470});
  Pump();
  kx::win::AdvanceClock(100);
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsNormal) << "the cursor's leaving is noticed";
  button->SetDefault(true);
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsDefault);
  EXPECT_EQ(looks(kxbsDefault), 0);
  button->SetDefault(false);
  button->SetFocus();
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsDefault) << "the focused button looks default";
  EXPECT_EQ(looks(kxbsDefault, true), 0);
  edit->SetFocus();
  button->SetEnabled(false);
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsDisabled);
  EXPECT_EQ(looks(kxbsDisabled), 0);
  kx::win::InjectMouseMove(POINT(button->ClientToScreen(TPoint(40, 15))));
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsDisabled) << "no hot tracking while disabled";
  button->SetCaption(u"Disabled");
  Pump();
  kx::testing::ExpectMatchesReference(*Shot(Form), "skin_buttons", kx::testing::kAntiAliasedText);
}

TEST_F(SkinStdControlsTest, TheDefaultLookFollowsTheFocusAmongButtons) {
  auto* first = Add<TButton>(Form, 20, 20, 90, 30);
  first->SetDefault(true);
  auto* second = Add<TButton>(Form, 20, 60, 90, 30);
  auto* edit = Add<TEdit>(Form, 20, 100, 90, 24);
  Show();
  auto state = [&](TButton* AButton) {
    return static_cast<TqxSkinButtonController*>(ControllerOf(AButton))->GetButtonViewInfo()->GetState();
  };
  edit->SetFocus();
  Pump();
  EXPECT_EQ(state(first), kxbsDefault);
  EXPECT_EQ(state(second), kxbsNormal);
  second->SetFocus();
  Pump();
  EXPECT_EQ(state(first), kxbsNormal);
  EXPECT_EQ(state(second), kxbsDefault);
  edit->SetFocus();
  Pump();
  EXPECT_EQ(state(first), kxbsDefault) << "back to the default button";
  EXPECT_EQ(state(second), kxbsNormal);
}

} // namespace skin_std_controls_tests
