// Presses on the skinned frames' captions and caption buttons whose pointer goes off the window
// before the button is up, as an operator's hand goes: on the headless desktop, and on a private X
// server through its own pointer, without and with a window manager. There too: the list window
// minimized where no window manager keeps it, and the caption buttons lit under a resting pointer.

#include <chrono>
#include <functional>
#include <memory>

#include "app/tests/StreamWindowsTest.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/display/headless.h"
#include "platform/display/x11.h"
#include "platform/framework/PageControl.h"
#include "platform/win/display.h"
#include "skins/qxSkinsFormController.h"
#include "testing/ChildProcess.h"
#include "testing/WindowManager.h"
#include "testing/XPointer.h"
#include "testing/XWindowPicture.h"
#include "testing/XvfbServer.h"

namespace {

using namespace kx::test;

enum class Desktop { Headless, X11, Managed };

class CaptionPressTest : public StreamWindowsTest, public ::testing::WithParamInterface<Desktop> {
protected:
  void SetUp() override {
    StreamWindowsTest::SetUp();
    if (!OnX11()) {
      kx::display::UseHeadlessDisplay(1280, 1024);
      return;
    }
    FServer = std::make_unique<kx::testing::XvfbServer>("1280x1024x24");
    ASSERT_FALSE(FServer->Name().empty()) << "Xvfb did not start (scripts/setup installs it)";
    if (GetParam() == Desktop::Managed) {
      FManager = std::make_unique<kx::testing::WindowManager>(FServer->Name());
      ASSERT_TRUE(FManager->Running()) << "openbox did not start (scripts/setup installs it)";
    }
    ::setenv("DISPLAY", FServer->Name().c_str(), 1);
    ::setenv("KX_DISPLAY", "x11", 1);
    auto display = kx::display::CreateX11Display(FServer->Name());
    ASSERT_TRUE(display);
    kx::win::SetDisplay(std::move(display));
    FPointer = std::make_unique<kx::testing::XPointer>(FServer->Name());
    ASSERT_TRUE(FPointer->Valid()) << "the X server has no test extension";
  }
  void TearDown() override {
    StreamWindowsTest::TearDown();
    kx::display::UseHeadlessDisplay();
    if (!OnX11()) return;
    ::setenv("KX_DISPLAY", "headless", 1);
    FPointer.reset();
    FManager.reset();
    FServer.reset();
  }
  static bool OnX11() { return GetParam() != Desktop::Headless; }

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
  // A window manager answers in its own time; without one the answer is there at once.
  bool Eventually(const std::function<bool()>& ACondition) {
    Settle();
    if (GetParam() != Desktop::Managed) return ACondition();
    return kx::testing::WaitUntil(ACondition, std::chrono::seconds(20), [this] { Settle(); });
  }
  void Move(TPoint P) {
    if (OnX11())
      FPointer->Move(P.X, P.Y);
    else
      kx::win::InjectMouseMove(POINT{P.X, P.Y});
  }
  void Button(bool ADown) {
    if (!OnX11())
      kx::win::InjectMouseButton(VK_LBUTTON, ADown);
    else if (ADown)
      FPointer->Press();
    else
      FPointer->Release();
  }
  void ClickAt(TPoint P) {
    Move(P);
    Settle();
    Button(true);
    Button(false);
    Settle();
  }
  // Shown, and where the server shows it.
  bool Placed(TCustomForm* AForm) {
    return Eventually([&] { return IsWindowVisible(AForm->GetHandle()) && OnTheServer(AForm); });
  }
  void StartShown() {
    write_file("stream.ipt", "\xEF\xBB\xBF"
                             "news|udp://239.0.0.1:1234|rtmp://127.0.0.1/live/|k1|From file|Offline|C\r\n");
    StartProgram();
    ASSERT_TRUE(Placed(frm_main));
  }

  static TqxSkinCustomFormController* FrameOf(TCustomForm* AForm) {
    return dynamic_cast<TqxSkinCustomFormController*>(
        qxSkinnedControlsControllers()->GetControllerByControl(AForm));
  }
  static TRect WindowRect(TCustomForm* AForm) {
    RECT r;
    GetWindowRect(AForm->GetHandle(), &r);
    return TRect(r);
  }
  static LRESULT HitAt(TCustomForm* AForm, TPoint P) {
    return SendMessageW(AForm->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(P.X, P.Y));
  }
  static TqxSkinFormIconInfo* Icon(TCustomForm* AForm, TqxSkinFormIcon AIcon) {
    return FrameOf(AForm)->GetIconsInfo()->Find(AIcon);
  }
  // On the screen, the middle of a caption button of the form.
  static TPoint ButtonAt(TCustomForm* AForm, TqxSkinFormIcon AIcon) {
    TPoint centre = Icon(AForm, AIcon)->FHitBounds.CenterPoint();
    return TPoint(WindowRect(AForm).Left + centre.X, WindowRect(AForm).Top + centre.Y);
  }
  // On the screen, a point of the caption left of the buttons.
  static TPoint CaptionAt(TCustomForm* AForm) {
    TqxSkinFormNonClientAreaInfo* info = FrameOf(AForm)->GetViewInfo();
    TRect r = WindowRect(AForm);
    return TPoint(r.Left + info->FCaptionTextBounds.Left + 60, r.Top + info->FBorderBounds[bTop].CenterPoint().Y);
  }

  // The server's rectangle of the form agrees with the window's.
  bool OnTheServer(TCustomForm* AForm) {
    if (!OnX11()) return true;
    int b[4]{};
    return kx::testing::XWindowBounds(FServer->Name(), kx::display::X11WindowOf(AForm->GetHandle()), b) &&
           TRect(b[0], b[1], b[2], b[3]) == WindowRect(AForm);
  }
  // Pressed at AFrom, moved three times by AStep and let go; then pressed and let go at AAgain, on
  // the caption where the window went (a point the window covered before as well): the window went
  // with the pointer, and the second press is a click.
  void DragOffAndClick(TCustomForm* AForm, TPoint AFrom, TPoint AStep, TPoint AAgain) {
    SCOPED_TRACE(StringToUTF8(AForm->GetName()) + " from " + std::to_string(AFrom.X) + "," +
                 std::to_string(AFrom.Y));
    const TRect before = WindowRect(AForm);
    ASSERT_EQ(HitAt(AForm, AFrom), HTCAPTION);
    ASSERT_FALSE(before.Contains(AFrom + AStep)) << "the first step leaves the window";
    ASSERT_TRUE(before.Contains(AAgain));
    TRect moved = before;
    moved.Offset(3 * AStep.X, 3 * AStep.Y);
    Move(AFrom);
    Settle();
    Button(true);
    // A window manager holds the pointer while the button is down: what goes on off the window is
    // its to see, once it has been asked to move the window, at a hand's pace: each step is seen before
    // the next and before the release (a busy manager that meets the release first stops short).
    for (int i = 1; i <= 3; ++i) {
      Move(TPoint(AFrom.X + i * AStep.X, AFrom.Y + i * AStep.Y));
      if (GetParam() == Desktop::Managed) Settle();
    }
    Button(false);
    if (GetParam() == Desktop::Managed) {
      EXPECT_TRUE(Eventually([&] { return WindowRect(AForm) == moved && !FManager->PointerHeld(); }));
    }
    Move(AAgain);
    Button(true);
    Button(false);
    EXPECT_TRUE(Eventually([&] { return WindowRect(AForm) == moved && OnTheServer(AForm); }))
        << "the window is at " << WindowRect(AForm).Left << "," << WindowRect(AForm).Top << ", not "
        << moved.Left << "," << moved.Top;
    EXPECT_EQ(HitAt(AForm, AAgain), HTCAPTION);
    EXPECT_EQ(GetCapture(), nullptr);
  }
  // Off the window through its top edge, and through its left edge where the caption reaches it:
  // each step goes one pixel past the edge from the caption's first row or column.
  void DragOffBothEdges(TCustomForm* AForm) {
    TRect r = WindowRect(AForm);
    TPoint from = CaptionAt(AForm);
    while (from.Y > r.Top && HitAt(AForm, TPoint(from.X, from.Y - 1)) == HTCAPTION) --from.Y;
    int step = from.Y - r.Top + 1;
    // Where the caption's lowest row goes, inside the window before the drag and after it.
    const int bottom = r.Top + FrameOf(AForm)->GetViewInfo()->FBorderBounds[bTop].Bottom - 1;
    DragOffAndClick(AForm, from, TPoint(0, -step), TPoint(from.X, bottom - 3 * step));
    r = WindowRect(AForm);
    from = CaptionAt(AForm);
    while (from.X > r.Left && HitAt(AForm, TPoint(from.X - 1, from.Y)) == HTCAPTION) --from.X;
    step = from.X - r.Left + 1;
    if (step <= 10) DragOffAndClick(AForm, from, TPoint(-step, 0), TPoint(CaptionAt(AForm).X - 3 * step, from.Y));
  }

  // What the server shows of the form (null when it shows nothing).
  std::unique_ptr<kx::gdi::Surface> Picture(TCustomForm* AForm) {
    return kx::testing::ReadXWindow(FServer->Name(), kx::display::X11WindowOf(AForm->GetHandle()));
  }
  // What the server shows of a caption button, row by row.
  std::vector<std::uint32_t> ButtonPixels(TCustomForm* AForm, TqxSkinFormIcon AIcon) {
    std::vector<std::uint32_t> pixels;
    auto picture = Picture(AForm);
    if (!picture) return pixels;
    const TRect r = Icon(AForm, AIcon)->FBounds;
    for (int y = std::max<int>(r.Top, 0); y < std::min<int>(r.Bottom, picture->Height()); ++y)
      for (int x = std::max<int>(r.Left, 0); x < std::min<int>(r.Right, picture->Width()); ++x)
        pixels.push_back(picture->Row(y)[x]);
    return pixels;
  }

  std::unique_ptr<kx::testing::XvfbServer> FServer;
  std::unique_ptr<kx::testing::WindowManager> FManager;
  std::unique_ptr<kx::testing::XPointer> FPointer;
};

std::string DesktopName(const ::testing::TestParamInfo<Desktop>& AInfo) {
  switch (AInfo.param) {
  case Desktop::Headless:
    return "Headless";
  case Desktop::X11:
    return "X11";
  default:
    return "X11WithAWindowManager";
  }
}

// A caption drag whose first step leaves the window moves it with the pointer, in both windows; the
// settings window, opened again afterwards, takes the mouse as before.
TEST_P(CaptionPressTest, ADragWhoseFirstStepLeavesTheWindowMovesItAndEnds) {
  StartShown();
  DragOffBothEdges(frm_main);

  WhenShown([&] {
    if (!Placed(Form1)) {
      ADD_FAILURE() << "the settings window is not where the server shows it";
      Form1->Close();
      return;
    }
    DragOffBothEdges(Form1);
    ClickAt(ButtonAt(Form1, sfiClose));
  });
  frm_main->kxButton5->Click();
  EXPECT_FALSE(Form1->GetVisible());

  // Opened again it stands in the middle of the screen, away from where the drags left it; under a
  // window manager it believes the manager's word on its place, given once its frame is built.
  int page = -1;
  WhenShown([&] {
    if (Placed(Form1)) {
      TkxPageControl* inner = Form1->kxPageControl2;
      ClickAt(inner->ClientToScreen(inner->GetViewInfo()->Tab(1)->GetVisibleRect().CenterPoint()));
      Eventually([&] { return inner->GetActivePageIndex() == 1; });
      page = inner->GetActivePageIndex();
    } else {
      ADD_FAILURE() << "the settings window opened again believes it stands at " << WindowRect(Form1).Left << ","
                    << WindowRect(Form1).Top;
    }
    Form1->Close();
  });
  frm_main->kxButton5->Click();
  EXPECT_EQ(page, 1) << "a click on the inner pages' second tab turns to it";
}

// The close button pressed and let go off the window clicks nothing and shows pressed no more; nor
// does a later press that starts on a child that takes no mouse capture and is let go over it.
TEST_P(CaptionPressTest, ACaptionButtonLetGoElsewhereIsOver) {
  StartShown();
  auto* pages = new TPageControl(frm_main);
  pages->SetParent(frm_main);
  pages->SetBounds(20, 20, 200, 120);
  auto* sheet = new TTabSheet(frm_main);
  sheet->SetCaption(u"Sheet");
  sheet->SetPageControl(pages);
  pages->BringToFront();
  Settle();
  TqxSkinFormIconInfo* close = Icon(frm_main, sfiClose);

  const TRect r = WindowRect(frm_main);
  Move(ButtonAt(frm_main, sfiClose));
  Settle();
  Button(true);
  ASSERT_TRUE(Eventually([&] { return close->FState == esPressed; }));
  Move(TPoint(r.Right + 40, r.Bottom + 40));
  Button(false);
  EXPECT_TRUE(Eventually([&] { return close->FState != esPressed; }));
  EXPECT_FALSE(Application->GetTerminated());

  Move(pages->ClientToScreen(pages->TabRect(0).CenterPoint()));
  Settle();
  Button(true);
  Settle();
  Move(ButtonAt(frm_main, sfiClose));
  Settle();
  Button(false);
  Settle();
  EXPECT_FALSE(Application->GetTerminated());
  EXPECT_TRUE(IsWindowVisible(frm_main->GetHandle()));
}

// The program starts with the pointer where the close button appears (where it appeared when the
// program ran before): the button is lit, on the screen too. The pointer rests there a while, and
// the button goes out at once when the pointer then leaves the window.
TEST_P(CaptionPressTest, TheCloseButtonLitAtTheStartGoesOutWhenThePointerLeaves) {
  StartShown();
  const TPoint at = ButtonAt(frm_main, sfiClose);
  EndProgram();
  Move(at);
  Settle();
  StartShown();
  ASSERT_EQ(ButtonAt(frm_main, sfiClose), at);
  TqxSkinFormIconInfo* close = Icon(frm_main, sfiClose);
  EXPECT_EQ(close->FState, esHot);
  const auto at_start = OnX11() ? ButtonPixels(frm_main, sfiClose) : std::vector<std::uint32_t>{};

  SettleKnobs(3);
  const TRect r = WindowRect(frm_main);
  Move(TPoint(r.Right + 40, r.Top + 40));
  Settle();
  SettleKnobs(1);
  EXPECT_EQ(close->FState, esNormal);
  if (!OnX11()) return;
  const auto unlit = ButtonPixels(frm_main, sfiClose);
  Move(at);
  Settle();
  ASSERT_EQ(close->FState, esHot);
  const auto lit = ButtonPixels(frm_main, sfiClose);
  ASSERT_NE(lit, unlit) << "a lit button looks lit";
  EXPECT_EQ(at_start, lit) << "the button was lit on the screen from the start";
}

INSTANTIATE_TEST_SUITE_P(Desktops, CaptionPressTest,
                         ::testing::Values(Desktop::Headless, Desktop::X11, Desktop::Managed), DesktopName);

// Where no window manager runs, nothing else would keep a minimized window: it stays on the screen as
// its caption strip, in the first place at the bottom left, and a double click on the strip's caption
// (its edges too) or a click on its restore button brings the window back where it was.
class MinimizedStripTest : public CaptionPressTest {};

TEST_P(MinimizedStripTest, AMinimizedWindowIsACaptionStripThatBringsItBack) {
  StartShown();
  const HWND main = frm_main->GetHandle();
  const TRect normal = WindowRect(frm_main);
  const TRect strip(0, 1024 - GetSystemMetrics(SM_CYMINIMIZED), GetSystemMetrics(SM_CXMINIMIZED), 1024);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ClickAt(ButtonAt(frm_main, sfiMinimize));
    ASSERT_TRUE(IsIconic(main));
    EXPECT_EQ(WindowRect(frm_main), strip);
    ASSERT_TRUE(OnTheServer(frm_main)) << "the strip is on the screen";
    ASSERT_TRUE(Icon(frm_main, sfiRestore)) << "the strip has a restore button";
    expect_reference(Picture(frm_main).get(), "vashtrel_main_minimized_x11");
    if (round == 0) {
      // On the strip's top row: a strip does not size, its edges are caption too.
      Move(TPoint(CaptionAt(frm_main).X, strip.Top));
      Settle();
      for (int click = 0; click < 2; ++click) {
        Button(true);
        Button(false);
      }
      Settle();
    } else {
      ClickAt(ButtonAt(frm_main, sfiRestore));
    }
    EXPECT_FALSE(IsIconic(main));
    EXPECT_EQ(WindowRect(frm_main), normal);
    EXPECT_TRUE(OnTheServer(frm_main));
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, MinimizedStripTest, ::testing::Values(Desktop::X11), DesktopName);

// Minimized and brought back by the window manager under the resting pointer, the window lights the
// button under it; the pointer rests there a while, and the button goes out at once when the pointer
// then leaves the window.
class RestoredUnderThePointerTest : public CaptionPressTest {};

TEST_P(RestoredUnderThePointerTest, TheButtonUnderThePointerGoesOutWhenThePointerLeaves) {
  StartShown();
  const HWND main = frm_main->GetHandle();
  const TRect r = WindowRect(frm_main);
  Move(TPoint(r.Right + 40, r.Top + 40));
  Settle();
  const auto unlit = ButtonPixels(frm_main, sfiMinimize);
  ASSERT_FALSE(unlit.empty());

  ClickAt(ButtonAt(frm_main, sfiMinimize));
  ASSERT_TRUE(Eventually([&] { return IsIconic(main); }));
  FManager->Activate(kx::display::X11WindowOf(main));
  ASSERT_TRUE(Placed(frm_main));
  ASSERT_FALSE(IsIconic(main));
  TqxSkinFormIconInfo* minimize = Icon(frm_main, sfiMinimize);
  EXPECT_EQ(minimize->FState, esHot);

  SettleKnobs(3);
  Move(TPoint(r.Right + 40, r.Top + 40));
  Settle();
  SettleKnobs(1);
  EXPECT_EQ(minimize->FState, esNormal);
  EXPECT_EQ(ButtonPixels(frm_main, sfiMinimize), unlit);
}

INSTANTIATE_TEST_SUITE_P(Desktops, RestoredUnderThePointerTest, ::testing::Values(Desktop::Managed), DesktopName);

} // namespace
