#include <gtest/gtest.h>

#include "platform/display/headless.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "skins/tests/SkinEngineTestSupport.h"
#include "skins/tests/SkinFormTestSkin.h"

using namespace skin_engine_test;

namespace {

// The engine's own forms in the frame test skin.
class SkinFormEngineTest : public SkinEngineTest {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    SkinEngineTest::SetUp();
    skin_form_test::register_frame_skin();
    PaintersManager()->Register(
        NewPainter<TqxSkinLookAndFeelPainter>(String(skin_form_test::kFrameSkin), GetModuleHandleW(nullptr)));
  }
  void TearDown() override {
    SkinEngineTest::TearDown();
    kx::win::UseRealClock();
  }
  static TqxSkinCustomFormController* FormControllerOf(TWinControl* AControl) {
    return dynamic_cast<TqxSkinCustomFormController*>(ControllerOf(AControl));
  }
  static TRect RegionBox(HWND AWnd) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    RECT box{-1, -1, -1, -1};
    if (GetWindowRgn(AWnd, region) != ERROR) GetRgnBox(region, &box);
    DeleteObject(region);
    return TRect(box);
  }
};

// A message dialog as the framework makes it: labels on a form of that class.
class TMessageForm : public TForm {
  KX_CLASS(TMessageForm, TForm)
  using TForm::TForm;
};

} // namespace

KX_CLASS_INFO(TMessageForm) {}

TEST_F(SkinFormEngineTest, AFormIsFramedByTheSkinUntilSkinsAreTurnedOff) {
  TqxSkinController* skin = NewController(skin_form_test::kFrameSkin);
  auto* form = NewObject<TForm>(nullptr);
  form->SetBounds(100, 100, 300, 200);
  form->HandleNeeded();
  Pump();
  HWND wnd = form->GetHandle();
  TqxSkinCustomFormController* controller = FormControllerOf(form);
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->UseSkin());
  EXPECT_EQ(RegionBox(wnd), TRect(0, 0, 300, 200));
  POINT close = {100 + controller->GetIconsInfo()->Find(sfiClose)->FHitBounds.CenterPoint().X, 110};
  EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), HTCLOSE);

  skin->SetUseSkins(false);
  EXPECT_FALSE(controller->UseSkin());
  EXPECT_FALSE(controller->GetIsHooked());
  EXPECT_EQ(RegionBox(wnd), TRect(-1, -1, -1, -1));
  EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)),
            DefWindowProcW(wnd, WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)));

  skin->SetUseSkins(true);
  EXPECT_TRUE(controller->GetIsHooked());
  EXPECT_EQ(RegionBox(wnd), TRect(0, 0, 300, 200));
  form->Free();
  skin->Free();
}

TEST_F(SkinFormEngineTest, AFormSkinnedWhileHiddenShowsItsWholeSkinnedFrameWhenShown) {
  TqxSkinController* skin = NewController(skin_form_test::kFrameSkin);
  auto* form = NewObject<TForm>(nullptr);
  form->SetBounds(100, 100, 300, 200);
  form->HandleNeeded();
  Pump();
  HWND wnd = form->GetHandle();
  // Refreshed while hidden: nothing is drawn now.
  skin->SetUseSkins(false);
  skin->SetUseSkins(true);
  ASSERT_TRUE(FormControllerOf(form)->UseSkin());
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  Pump();
  UpdateWindow(wnd);
  auto shown = kx::win::CaptureWindow(wnd);
  ASSERT_TRUE(shown);
  // Drawing everything again changes no pixel: the showing drew the frame and the content.
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  auto redrawn = kx::win::CaptureWindow(wnd);
  ASSERT_TRUE(redrawn);
  ASSERT_EQ(shown->Width(), redrawn->Width());
  ASSERT_EQ(shown->Height(), redrawn->Height());
  int differing = 0;
  for (int y = 0; y < shown->Height(); ++y)
    for (int x = 0; x < shown->Width(); ++x)
      if (shown->Pixel(x, y) != redrawn->Pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
  form->Free();
  skin->Free();
}

TEST_F(SkinFormEngineTest, AMessageDialogsLabelsTakeTheContentTextColour) {
  TqxSkinController* skin = NewController(skin_form_test::kFrameSkin);
  auto* dialog = NewObject<TMessageForm>(nullptr);
  auto* label = NewObject<TLabel>(dialog);
  label->SetParent(dialog);
  label->GetFont()->SetColor(clRed);
  label->SetTransparent(false);
  dialog->HandleNeeded();
  Pump();
  TqxSkinCustomFormController* controller = FormControllerOf(dialog);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(label->GetFont()->GetColor(), controller->GetPainter()->GetFormContentTextColor());
  EXPECT_TRUE(label->GetTransparent());
  dialog->Free();
  skin->Free();
}
