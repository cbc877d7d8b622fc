// Both windows on a real X server (a private Xvfb), read back from the server as the desktop shows
// them and compared with the reference pictures beside this test.

#include <memory>

#include "app/Program.h"
#include "app/tests/AppFormTest.h"
#include "app/tests/TabMenuProbe.h"
#include "platform/display/headless.h"
#include "platform/display/x11.h"
#include "platform/framework/WndMethods.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCGoDialog.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "testing/ReferenceImage.h"
#include "testing/XWindowPicture.h"
#include "testing/XvfbServer.h"

namespace {

using namespace kx::test;

class ScreenshotTest : public AppFormTest {
protected:
  void SetUp() override {
    AppFormTest::SetUp();
    FServer = std::make_unique<kx::testing::XvfbServer>("1280x1024x24");
    ASSERT_FALSE(FServer->Name().empty()) << "Xvfb did not start (scripts/setup installs it)";
    ::setenv("DISPLAY", FServer->Name().c_str(), 1);
    ::setenv("KX_DISPLAY", "x11", 1);
    auto display = kx::display::CreateX11Display(FServer->Name());
    ASSERT_TRUE(display);
    kx::win::SetDisplay(std::move(display));
  }
  void TearDown() override {
    Application->SetOnIdle(nullptr);
    EndProgram();
    AppFormTest::TearDown();
    kx::display::UseHeadlessDisplay();
    ::setenv("KX_DISPLAY", "headless", 1);
    FServer.reset();
  }

  // Every paint done and on the server, and what the server sent back handled.
  static void Settle() {
    for (int round = 0; round < 3; ++round) {
      Pump();
      kx::display::X11Sync();
    }
  }

  // The window as the X server shows it.
  std::unique_ptr<kx::gdi::Surface> Picture(TCustomForm* AForm) {
    AForm->Repaint();
    Settle();
    return kx::testing::ReadXWindow(FServer->Name(), kx::display::X11WindowOf(AForm->GetHandle()));
  }

  // Runs AScript once the next modal window waits for the operator.
  static void WhenShown(std::function<void()> AScript) {
    Application->SetOnIdle([AScript](TObject*, bool&) {
      std::function<void()> script = AScript;
      Application->SetOnIdle(nullptr);
      script();
    });
  }

  std::unique_ptr<kx::testing::XvfbServer> FServer;
};

// The list with a stream in every state (the stopped one selected), then the settings window on
// its streaming page as Add shows it and on its encoder page as the gear button shows it, with its
// logo page too for the fourth knob.
TEST_F(ScreenshotTest, BothWindowsOnTheDesktop) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "news|udp://239.0.0.1:1234|rtmp://127.0.0.1/live/|k1|From live source (iptv, .ts ...etc)|ON|C\r\n"
                           "sport|/srv/sport.ts|rtmp://127.0.0.1/live/|k2|From file|Offline|C\r\n"
                           "movies|/srv/movies.ts|rtmp://127.0.0.1/live/|k3|From file|Stopped|C\r\n"
                           "music|/srv/music.ts|rtmp://127.0.0.1/live/|k4|From file|offline|C\r\n"
                           "radio|/srv/radio.ts|rtmp://127.0.0.1/live/|k5|From file|Restart|C\r\n");
  StartProgram();
  frm_main->Show();
  frm_main->lv1->SetItemIndex(2);
  // Before any tick: the watch would find none of these streams' consoles.
  expect_reference(Picture(frm_main).get(), "vashtrel_main");

  std::unique_ptr<kx::gdi::Surface> streaming, encoder, logo, list;
  // The knobs come to rest on the test clock.
  WhenShown([&] {
    SettleKnobs();
    streaming = Picture(Form1);
    Form1->Close();
  });
  frm_main->kxButton4->Click();
  WhenShown([&] {
    SettleKnobs();
    encoder = Picture(Form1);
    // The fourth knob is on the logo page.
    Form1->kxPageControl2->SetActivePageIndex(1);
    SettleKnobs(50);
    logo = Picture(Form1);
    // The resolutions' list, opened by F4: eight rows and a scroll bar for the eleven items.
    Form1->kxPageControl2->SetActivePageIndex(0);
    Settle();
    Form1->videoresolution->SetFocus();
    kx::win::InjectKey(VK_F4, true);
    kx::win::InjectKey(VK_F4, false);
    Settle();
    if (Form1->videoresolution->GetDroppedDown())
      list = kx::testing::ReadXWindow(
          FServer->Name(), kx::display::X11WindowOf(Form1->videoresolution->GetPopupWindow()->GetHandle()));
    kx::win::InjectKey(VK_ESCAPE, true);
    kx::win::InjectKey(VK_ESCAPE, false);
    Settle();
    Form1->Close();
  });
  frm_main->kxButton5->Click();
  expect_reference(streaming.get(), "vashtrel_settings_streaming");
  expect_reference(encoder.get(), "vashtrel_settings_encoder");
  expect_reference(logo.get(), "vashtrel_settings_logo");
  expect_reference(list.get(), "vashtrel_settings_list");
}

// Each window with its page control's tab menu open under the tab row, as its controller opens it:
// the window and the menu read from the server, the menu laid over the window where the desktop
// shows it. The second entry turns the page.
class TabMenuScreenshotTest : public ScreenshotTest {
protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    FDriver = AllocateHWnd(TWndMethod(this, &TabMenuScreenshotTest::DriverProc));
  }
  void TearDown() override {
    DeallocateHWnd(FDriver);
    ScreenshotTest::TearDown();
  }

  std::unique_ptr<kx::gdi::Surface> OpenAndPicture(TkxPageControl* AControl, TCustomForm* AWindow) {
    std::unique_ptr<kx::gdi::Surface> picture;
    FWhileOpen = [&] {
      if (!tab_menu_probe::IsBarMenuShown()) return;
      tab_menu_probe::UpdateMenu();
      Settle();
      picture = Picture(AWindow);
      auto menu = kx::testing::ReadXWindow(FServer->Name(), kx::display::X11WindowOf(tab_menu_probe::MenuWindow()));
      if (picture && menu) {
        const TRect window = AWindow->GetBoundsRect();
        const TRect at = tab_menu_probe::MenuBounds();
        for (int y = 0; y < menu->Height(); ++y)
          for (int x = 0; x < menu->Width(); ++x) {
            const int px = at.Left - window.Left + x, py = at.Top - window.Top + y;
            if (px >= 0 && py >= 0 && px < picture->Width() && py < picture->Height())
              picture->Row(py)[px] = menu->Row(y)[x];
          }
      } else {
        picture.reset();
      }
      const TPoint p = tab_menu_probe::EntryCentre(1);
      kx::win::InjectClick(POINT{p.X, p.Y});
    };
    PostMessageW(FDriver, kWhileOpen, 0, 0);
    const TRect tab = AControl->GetViewInfo()->Tab(0)->GetVisibleRect();
    const TPoint at = AControl->ClientToScreen(TPoint(tab.Left, tab.Bottom));
    AControl->GetController()->GetGoDialog()->Popup(at.X, at.Y);
    Settle();
    EXPECT_EQ(AControl->GetActivePageIndex(), 1) << "the second entry turns the page";
    return picture;
  }

private:
  static constexpr UINT kWhileOpen = WM_APP + 7;
  void DriverProc(TMessage& AMessage) {
    if (AMessage.Msg != kWhileOpen || !FWhileOpen) return;
    std::function<void()> script = std::move(FWhileOpen);
    FWhileOpen = nullptr;
    script();
  }
  HWND FDriver = nullptr;
  std::function<void()> FWhileOpen;
};

TEST_F(TabMenuScreenshotTest, EachWindowWithItsTabMenuOpen) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "news|udp://239.0.0.1:1234|rtmp://127.0.0.1/live/|k1|From live source (iptv, .ts ...etc)|Stopped|C\r\n");
  StartProgram();
  frm_main->Show();
  auto* second = new TkxTabSheet(frm_main);
  second->SetCaption(u"Second");
  second->SetPageControl(frm_main->kxPageControl1);
  frm_main->kxPageControl1->SetActivePageIndex(0);
  Settle();
  const auto list = OpenAndPicture(frm_main->kxPageControl1, frm_main);

  std::unique_ptr<kx::gdi::Surface> settings;
  WhenShown([&] {
    SettleKnobs();
    Form1->kxTabSheet1->SetTabVisible(true);
    Form1->kxPageControl1->SetActivePageIndex(0);
    Settle();
    settings = OpenAndPicture(Form1->kxPageControl1, Form1);
    Form1->Close();
  });
  frm_main->kxButton5->Click();
  expect_reference(list.get(), "vashtrel_main_tab_menu_x11");
  expect_reference(settings.get(), "vashtrel_settings_tab_menu_x11");
}

} // namespace
