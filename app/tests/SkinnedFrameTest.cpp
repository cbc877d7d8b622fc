// Both windows in their skinned frames, handled with the mouse as the operator handles them: moved
// by the caption, sized by a corner, maximized, restored and closed with the caption buttons. On
// the headless desktop the pointer is injected; on a private X server it is the server's own,
// moved and pressed through the server, so the input comes back through the X11 display.

#include <functional>
#include <memory>

#include "app/tests/StreamWindowsTest.h"
#include "platform/display/headless.h"
#include "platform/display/x11.h"
#include "platform/win/display.h"
#include "skins/qxSkinsFormController.h"
#include "testing/XPointer.h"
#include "testing/XvfbServer.h"

namespace {

using namespace kx::test;

class SkinnedFrameTest : public StreamWindowsTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    StreamWindowsTest::SetUp();
    if (OnX11()) {
      FServer = std::make_unique<kx::testing::XvfbServer>("1280x1024x24");
      ASSERT_FALSE(FServer->Name().empty()) << "Xvfb did not start (scripts/setup installs it)";
      ::setenv("DISPLAY", FServer->Name().c_str(), 1);
      ::setenv("KX_DISPLAY", "x11", 1);
      auto display = kx::display::CreateX11Display(FServer->Name());
      ASSERT_TRUE(display);
      kx::win::SetDisplay(std::move(display));
      FPointer = std::make_unique<kx::testing::XPointer>(FServer->Name());
      ASSERT_TRUE(FPointer->Valid()) << "the X server has no test extension";
    } else {
      kx::display::UseHeadlessDisplay(1280, 1024);
    }
  }
  void TearDown() override {
    StreamWindowsTest::TearDown();
    kx::display::UseHeadlessDisplay();
    if (OnX11()) {
      ::setenv("KX_DISPLAY", "headless", 1);
      FPointer.reset();
      FServer.reset();
    }
  }
  static bool OnX11() { return GetParam(); }
  // The program with a list to load, so that it starts without a message.
  static void Start() {
    write_file("stream.ipt", "\xEF\xBB\xBF"
                             "news|udp://239.0.0.1:1234|rtmp://127.0.0.1/live/|k1|From live source (iptv, "
                             ".ts ...etc)|Offline|C\r\n");
    StartProgram();
  }

  // Everything the pointer did handled, and what came of it.
  void Settle() {
    if (!OnX11()) {
      Pump();
      return;
    }
    FPointer->Sync();
    for (int round = 0; round < 3; ++round) {
      kx::display::X11Sync();
      Pump();
    }
  }
  void Move(TPoint P) {
    if (OnX11())
      FPointer->Move(P.X, P.Y);
    else
      kx::win::InjectMouseMove(POINT{P.X, P.Y});
  }
  void Press() {
    if (OnX11())
      FPointer->Press();
    else
      kx::win::InjectMouseButton(VK_LBUTTON, true);
  }
  void Release() {
    if (OnX11())
      FPointer->Release();
    else
      kx::win::InjectMouseButton(VK_LBUTTON, false);
  }
  void ClickAt(TPoint P) {
    Move(P);
    Settle();
    Press();
    Settle();
    Release();
    Settle();
  }
  // Pressed at AFrom, let go at ATo, past the drag distance on the way. The rest of the way is gone
  // once the move or size loop has begun and holds the mouse, as a hand would go on.
  void Drag(TPoint AFrom, TPoint ATo) {
    Move(AFrom);
    Settle();
    Press();
    Move(TPoint((AFrom.X + ATo.X) / 2, (AFrom.Y + ATo.Y) / 2));
    s_rest = [this, ATo] {
      Move(ATo);
      Release();
      if (OnX11()) FPointer->Sync();
    };
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &GoOn, nullptr, GetCurrentThreadId());
    Settle();
    UnhookWindowsHookEx(hook);
    s_rest = nullptr;
  }
  static LRESULT GoOn(int ACode, WPARAM AWParam, LPARAM ALParam) {
    if (reinterpret_cast<CWPSTRUCT*>(ALParam)->message == WM_ENTERSIZEMOVE && s_rest) {
      std::function<void()> rest = std::move(s_rest);
      s_rest = nullptr;
      rest();
    }
    return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
  }
  static inline std::function<void()> s_rest;

  static TqxSkinCustomFormController* FrameOf(TCustomForm* AForm) {
    return dynamic_cast<TqxSkinCustomFormController*>(
        qxSkinnedControlsControllers()->GetControllerByControl(AForm));
  }
  static TRect WindowRect(TCustomForm* AForm) {
    RECT r;
    GetWindowRect(AForm->GetHandle(), &r);
    return TRect(r);
  }
  // On the screen, the middle of a caption button of the form.
  static TPoint ButtonAt(TCustomForm* AForm, TqxSkinFormIcon AIcon) {
    TqxSkinFormIconInfo* button = FrameOf(AForm)->GetIconsInfo()->Find(AIcon);
    if (!button) return TPoint(-1, -1);
    TPoint centre = button->FHitBounds.CenterPoint();
    return TPoint(WindowRect(AForm).Left + centre.X, WindowRect(AForm).Top + centre.Y);
  }
  // On the screen, a point of the caption left of the buttons.
  static TPoint CaptionAt(TCustomForm* AForm) {
    TqxSkinFormNonClientAreaInfo* info = FrameOf(AForm)->GetViewInfo();
    TRect r = WindowRect(AForm);
    return TPoint(r.Left + info->FCaptionTextBounds.Left + 60,
                  r.Top + info->FBorderBounds[bTop].CenterPoint().Y);
  }
  static TRect RegionBox(TCustomForm* AForm) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    RECT box{-1, -1, -1, -1};
    if (GetWindowRgn(AForm->GetHandle(), region) != ERROR) GetRgnBox(region, &box);
    DeleteObject(region);
    return TRect(box);
  }
  // What the X server shows agrees with the window's rectangle.
  void ExpectOnTheServer(TCustomForm* AForm, const char* AWhen) {
    if (!OnX11()) return;
    int bounds[4]{};
    ASSERT_TRUE(
        kx::testing::XWindowBounds(FServer->Name(), kx::display::X11WindowOf(AForm->GetHandle()), bounds))
        << AWhen;
    TRect r = WindowRect(AForm);
    EXPECT_EQ(TRect(bounds[0], bounds[1], bounds[2], bounds[3]),
              TRect(r.Left, r.Top, r.Left + std::max(1, r.Width()), r.Top + std::max(1, r.Height())))
        << AWhen;
  }
  void ExpectSkinned(TCustomForm* AForm) {
    TqxSkinCustomFormController* frame = FrameOf(AForm);
    ASSERT_NE(frame, nullptr) << StringToUTF8(AForm->GetName());
    EXPECT_TRUE(frame->UseSkin()) << StringToUTF8(AForm->GetName());
    ASSERT_NE(frame->GetLookAndFeelPainter(), nullptr);
    EXPECT_EQ(frame->GetLookAndFeelPainter()->LookAndFeelName(), u"MirkalonStyle");
    EXPECT_EQ(SendMessageW(AForm->GetHandle(), WM_NCHITTEST, 0,
                           MAKELPARAM(ButtonAt(AForm, sfiClose).X, ButtonAt(AForm, sfiClose).Y)),
              HTCLOSE);
  }

  std::unique_ptr<kx::testing::XvfbServer> FServer;
  std::unique_ptr<kx::testing::XPointer> FPointer;
};

TEST_P(SkinnedFrameTest, TheListWindowMovesSizesMaximizesRestoresAndClosesByItsFrame) {
  Start();
  Settle();
  ExpectSkinned(frm_main);
  ExpectOnTheServer(frm_main, "shown");

  const TRect shown = WindowRect(frm_main);
  Drag(CaptionAt(frm_main), CaptionAt(frm_main) + TPoint(-50, 30));
  TRect moved = shown;
  moved.Offset(-50, 30);
  EXPECT_EQ(WindowRect(frm_main), moved);
  ExpectOnTheServer(frm_main, "moved");

  TPoint corner(moved.Right - 2, moved.Bottom - 2);
  ASSERT_EQ(SendMessageW(frm_main->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(corner.X, corner.Y)),
            HTBOTTOMRIGHT);
  Drag(corner, corner + TPoint(40, -60));
  const TRect sized(moved.Left, moved.Top, moved.Right + 40, moved.Bottom - 60);
  EXPECT_EQ(WindowRect(frm_main), sized);
  EXPECT_EQ(frm_main->GetWidth(), sized.Width());
  ExpectOnTheServer(frm_main, "sized");

  ClickAt(ButtonAt(frm_main, sfiMaximize));
  ASSERT_TRUE(IsZoomed(frm_main->GetHandle()));
  EXPECT_EQ(frm_main->GetWindowState(), wsMaximized);
  TRect maximized = WindowRect(frm_main);
  EXPECT_TRUE(maximized.Left <= 0 && maximized.Top <= 0 && maximized.Right >= 1280 &&
              maximized.Bottom >= 1024);
  // Nothing of the frame beyond the screen shows.
  TRect screen(0, 0, 1280, 1024);
  screen.Offset(-maximized.Left, -maximized.Top);
  EXPECT_EQ(RegionBox(frm_main), screen);
  ExpectOnTheServer(frm_main, "maximized");

  // The restore button reacts at the screen's very top.
  ASSERT_EQ(FrameOf(frm_main)->GetIconsInfo()->Find(sfiMaximize), nullptr);
  ClickAt(TPoint(ButtonAt(frm_main, sfiRestore).X, 0));
  ASSERT_FALSE(IsZoomed(frm_main->GetHandle()));
  EXPECT_EQ(WindowRect(frm_main), sized);
  EXPECT_EQ(RegionBox(frm_main), TRect(0, 0, sized.Width(), sized.Height()));
  ExpectOnTheServer(frm_main, "restored");

  ClickAt(ButtonAt(frm_main, sfiClose));
  EXPECT_TRUE(Application->GetTerminated()) << "closing the list window ends the program";
}

// The settings window, shown by the gear button, is moved by its caption and closed by its button,
// which ends its modal loop.
TEST_P(SkinnedFrameTest, TheSettingsWindowMovesAndClosesByItsFrame) {
  Start();
  Settle();
  TRect shown, moved;
  bool closed_in_loop = false;
  WhenShown([&] {
    Settle();
    ExpectSkinned(Form1);
    shown = WindowRect(Form1);
    Drag(CaptionAt(Form1), CaptionAt(Form1) + TPoint(70, 45));
    moved = WindowRect(Form1);
    ExpectOnTheServer(Form1, "moved");
    ClickAt(ButtonAt(Form1, sfiClose));
    closed_in_loop = Form1->GetModalResult() == mrCancel;
  });
  frm_main->kxButton5->Click();
  TRect expected = shown;
  expected.Offset(70, 45);
  EXPECT_EQ(moved, expected);
  EXPECT_TRUE(closed_in_loop);
  EXPECT_FALSE(Form1->GetVisible());
  EXPECT_FALSE(Application->GetTerminated());
}

// A caption of ten thousand characters, a window smaller than its frame and one of no size draw
// without a fault and without touching anything beside the window. (A sizable window cannot get
// smaller than the tracking minimum, so the window is made a fixed one first.)
TEST_P(SkinnedFrameTest, AHugeCaptionAndTinyWindowsDrawOnlyInTheWindow) {
  Start();
  frm_main->SetBorderStyle(bsSingle);
  Settle();
  ExpectSkinned(frm_main);
  const TRect home = WindowRect(frm_main);
  auto desktop = kx::display::CaptureDesktop();
  frm_main->SetCaption(String(10000, u'W'));
  struct Step {
    int Width, Height;
  };
  for (Step step : {Step{home.Width(), home.Height()}, Step{60, 20}, Step{0, 0}}) {
    frm_main->SetBounds(home.Left, home.Top, step.Width, step.Height);
    RedrawWindow(frm_main->GetHandle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    EXPECT_EQ(WindowRect(frm_main),
              TRect(home.Left, home.Top, home.Left + step.Width, home.Top + step.Height));
    ExpectOnTheServer(frm_main, "resized");
    if (!desktop) continue;
    auto now = kx::display::CaptureDesktop();
    ASSERT_TRUE(now);
    int changed = 0;
    for (int y = 0; y < now->Height(); ++y)
      for (int x = 0; x < now->Width(); ++x)
        if (!home.Contains(TPoint(x, y)) && now->Pixel(x, y) != desktop->Pixel(x, y)) ++changed;
    EXPECT_EQ(changed, 0) << step.Width << " x " << step.Height;
  }
  EXPECT_TRUE(IsWindowVisible(frm_main->GetHandle()));
}

INSTANTIATE_TEST_SUITE_P(Displays, SkinnedFrameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           return AInfo.param ? "X11" : "Headless";
                         });

} // namespace
