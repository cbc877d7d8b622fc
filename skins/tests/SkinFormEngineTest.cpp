#include <gtest/gtest.h>

#include "platform/display/headless.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "skins/tests/SkinEngineTestSupport.h"
#include "skins/tests/SkinFormTestSkin.h"

using namespace skin_engine_test;

namespace {

// The engine's own forms in the frame test skin.
class SkinFormEngineTest : public SkinEngineTest {
protected:
  void SetUp() override {
    SetUpFrameSkin();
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

// A form with the system's vertical scroll bar whose scroll handler may destroy its window, as a
// handler that closes the form at the end of its list would.
class TScrollingForm : public TForm {
  KX_CLASS(TScrollingForm, TForm)
  using TForm::TForm;
  WORD DestroyOn = 0xFFFF;
  std::vector<WORD> Codes;

protected:
  void CreateParams(TCreateParams& AParams) override {
    inherited::CreateParams(AParams);
    AParams.Style |= WS_VSCROLL;
  }
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_VSCROLL) {
      Codes.push_back(LOWORD(AMessage.WParam));
      if (LOWORD(AMessage.WParam) == DestroyOn) {
        DestroyHandle();
        return;
      }
    }
    inherited::WndProc(AMessage);
  }
};

// A form whose window a handler may destroy.
class TDestroyableForm : public TForm {
  KX_CLASS(TDestroyableForm, TForm)
  using TForm::TForm;
  using TForm::DestroyHandle;
};

} // namespace

KX_CLASS_INFO(TMessageForm) {}
KX_CLASS_INFO(TScrollingForm) {}
KX_CLASS_INFO(TDestroyableForm) {}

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

// A scroll handler that destroys the window takes the engine's controller and its scroll bars with
// it, wherever the press or the release of a skinned bar part is: the engine goes no further.
TEST_F(SkinFormEngineTest, AScrollHandlerMayDestroyItsWindowDuringAPressOnTheSkinnedBar) {
  TqxSkinController* skin = NewController(skin_form_test::kFrameSkin);
  const struct {
    const char* Case;
    TkxScrollBarPart Part;
    WORD DestroyOn;
    int HeldFor;
    std::vector<WORD> Codes;
  } cases[] = {
      // The capture goes with the window, which ends the press as it goes.
      {"the first line", sbpLineDown, SB_LINEDOWN, 0, {SB_LINEDOWN, SB_ENDSCROLL}},
      {"a repeated line", sbpLineDown, SB_LINEDOWN, 400, {SB_LINEDOWN, SB_ENDSCROLL}},
      {"a page", sbpPageDown, SB_PAGEDOWN, 0, {SB_PAGEDOWN, SB_ENDSCROLL}},
      {"the end of a line press", sbpLineDown, SB_ENDSCROLL, 0, {SB_LINEDOWN, SB_ENDSCROLL}},
      {"the thumb's release", sbpThumbnail, SB_THUMBPOSITION, 0, {SB_THUMBPOSITION}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    auto* form = NewObject<TScrollingForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    HWND wnd = form->GetHandle();
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(wnd, SB_VERT, &info, TRUE);
    Pump();
    TqxSkinCustomFormController* controller = FormControllerOf(form);
    ASSERT_TRUE(controller && controller->UseSkin());
    controller->GetViewInfo()->Calculate();
    const TRect part = controller->GetScrollBarsController()
                           ->GetScrollBarViewInfo(saeVertScroll)
                           ->GetPart(c.Part)
                           ->GetBounds();
    ASSERT_FALSE(part.IsEmpty());
    RECT window{};
    GetWindowRect(wnd, &window);
    const POINT at{window.left + part.CenterPoint().X, window.top + part.CenterPoint().Y};
    kx::win::InjectMouseMove(at);
    Pump();
    // A repeated line comes from the second press of the line the first did not destroy at.
    form->DestroyOn = c.HeldFor ? 0xFFFF : c.DestroyOn;
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    if (c.HeldFor) {
      form->DestroyOn = c.DestroyOn;
      form->Codes.clear();
      kx::win::AdvanceClock(c.HeldFor);
      Pump();
    }
    if (c.Part == sbpThumbnail) {
      kx::win::InjectMouseMove(POINT{at.x, at.y + 20});
      Pump();
    }
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
    EXPECT_FALSE(form->HandleAllocated());
    EXPECT_EQ(FormControllerOf(form), nullptr) << "the controller went with the window";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(form->Codes, c.Codes);
    kx::win::AdvanceClock(1000);
    Pump();
    EXPECT_EQ(form->Codes, c.Codes) << "nothing repeats after the window went";
    form->Free();
  }
  skin->Free();
}

// The controllers hear of the system menu, oldest first, as a right click on the caption opens it;
// a handler may free another controller or destroy the form's window.
TEST_F(SkinFormEngineTest, ASystemMenuHandlerMayFreeAControllerOrDestroyTheWindow) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "the window destroyed" : "a controller freed");
    TqxSkinController* first = NewController(skin_form_test::kFrameSkin);
    TqxSkinController* second = NewController(skin_form_test::kFrameSkin);
    TqxSkinController* third = NewController(skin_form_test::kFrameSkin);
    auto* form = NewObject<TDestroyableForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    Pump();
    ASSERT_TRUE(FormControllerOf(form) && FormControllerOf(form)->UseSkin());
    int heard_first = 0, heard_third = 0;
    first->SetOnPopupSysMenu([&](TObject*, TCustomForm*, HMENU) { ++heard_first; });
    int heard_second = 0;
    second->SetOnPopupSysMenu([&](TObject*, TCustomForm*, HMENU) {
      ++heard_second;
      if (destroy)
        form->DestroyHandle();
      else
        FreeAndNil(first);
    });
    third->SetOnPopupSysMenu([&](TObject*, TCustomForm*, HMENU) { ++heard_third; });
    // A right click on the caption, and Esc for the menu if it opens.
    kx::win::InjectMouseMove(POINT{250, 110});
    kx::win::InjectMouseButton(VK_RBUTTON, true);
    kx::win::InjectMouseButton(VK_RBUTTON, false);
    kx::win::InjectKey(VK_ESCAPE, true);
    kx::win::InjectKey(VK_ESCAPE, false);
    Pump();
    if (destroy) {
      EXPECT_FALSE(form->HandleAllocated());
      EXPECT_EQ(FormControllerOf(form), nullptr);
      EXPECT_EQ(heard_first, 1);
      EXPECT_EQ(heard_third, 1);
      EXPECT_EQ(heard_second, 1);
      EXPECT_EQ(FindWindowW(u"#32768", nullptr), nullptr);
    } else {
      EXPECT_EQ(first, nullptr);
      EXPECT_EQ(heard_second, 1);
      EXPECT_EQ(heard_third, 1) << "the newest is told although an older one went";
    }
    form->Free();
    for (TqxSkinController* controller : {first, second, third})
      if (controller) controller->Free();
  }
}

// The engine asks the controllers about a form as it refreshes it; a handler may destroy the form's
// window, and the form's controller with it.
TEST_F(SkinFormEngineTest, AFormWhoseWindowASkinHandlerDestroysIsRefreshedNoFurther) {
  TqxSkinController* skin = NewController(skin_form_test::kFrameSkin);
  auto* form = NewObject<TDestroyableForm>(nullptr);
  form->SetBounds(100, 100, 300, 200);
  form->Show();
  Pump();
  ASSERT_TRUE(FormControllerOf(form) && FormControllerOf(form)->UseSkin());
  skin->SetOnSkinForm([&](TObject*, TCustomForm* AForm, String&, bool&) {
    if (AForm == form && form->HandleAllocated()) form->DestroyHandle();
  });
  skin->Refresh();
  Pump();
  EXPECT_FALSE(form->HandleAllocated());
  EXPECT_EQ(FormControllerOf(form), nullptr);
  form->Free();
  skin->Free();
}
