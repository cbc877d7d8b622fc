// The program's three page controls list their tabs in the bars' menu, drawn by the Standard
// painter under the program's skin, and an entry of it turns the page.

#include <algorithm>
#include <functional>
#include <memory>

#include "app/tests/StreamWindowsTest.h"
#include "app/tests/TabMenuProbe.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCGoDialog.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/display/headless.h"
#include "platform/framework/WndMethods.h"
#include "testing/ReferenceImage.h"

namespace {

using namespace kx::test;

constexpr UINT kWhileOpen = WM_APP + 7;

// What one opening of a tab menu showed, and the page it left.
struct Opening {
  bool BarMenu = false;
  String Painter;
  std::vector<String> Entries;
  std::unique_ptr<kx::gdi::Surface> Picture;
  int Page = -1;
};

class TabMenuTest : public StreamWindowsTest {
protected:
  void SetUp() override {
    StreamWindowsTest::SetUp();
    FDriver = AllocateHWnd(TWndMethod(this, &TabMenuTest::DriverProc));
  }
  void TearDown() override {
    DeallocateHWnd(FDriver);
    StreamWindowsTest::TearDown();
  }

  // Opens the control's go-to menu as its controller does under its go-to button: the go dialog's
  // Popup at the screen point under the tab row's first tab. With the menu up, the window and its
  // menu are pictured from the desktop, and the entry AChoose is clicked.
  Opening Open(TkxPageControl* AControl, TCustomForm* AWindow, int AChoose) {
    Opening result;
    FWhileOpen = [&] {
      result.BarMenu = tab_menu_probe::IsBarMenuShown();
      if (!result.BarMenu) return;
      result.Painter = tab_menu_probe::PainterClassName();
      result.Entries = tab_menu_probe::Entries();
      tab_menu_probe::UpdateMenu();
      result.Picture = Crop(AWindow->GetBoundsRect(), tab_menu_probe::MenuBounds());
      const TPoint p = tab_menu_probe::EntryCentre(AChoose);
      kx::win::InjectClick(POINT{p.X, p.Y});
    };
    PostMessageW(FDriver, kWhileOpen, 0, 0);
    const TRect tab = AControl->GetViewInfo()->Tab(0)->GetVisibleRect();
    const TPoint at = AControl->ClientToScreen(TPoint(tab.Left, tab.Bottom));
    AControl->GetController()->GetGoDialog()->Popup(at.X, at.Y);
    Pump();
    result.Page = AControl->GetActivePageIndex();
    return result;
  }

  // The desktop over the window and its menu.
  static std::unique_ptr<kx::gdi::Surface> Crop(const TRect& AWindow, const TRect& AMenu) {
    auto desktop = kx::display::CaptureDesktop();
    if (!desktop) return nullptr;
    const TRect r(std::max(0, std::min(AWindow.Left, AMenu.Left)),
                  std::max(0, std::min(AWindow.Top, AMenu.Top)),
                  std::min(desktop->Width(), std::max(AWindow.Right, AMenu.Right)),
                  std::min(desktop->Height(), std::max(AWindow.Bottom, AMenu.Bottom)));
    auto picture = std::make_unique<kx::gdi::Surface>(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
      std::copy_n(desktop->Row(r.Top + y) + r.Left, r.Width(), picture->Row(y));
    return picture;
  }

private:
  void DriverProc(TMessage& AMessage) {
    if (AMessage.Msg != kWhileOpen || !FWhileOpen) return;
    std::function<void()> script = std::move(FWhileOpen);
    FWhileOpen = nullptr;
    script();
  }

  HWND FDriver = nullptr;
  std::function<void()> FWhileOpen;
};

// The list window's page control (given a second page) and both of the settings window's: each
// opens the bar menu with one entry per tab, painted by the Standard painter, and the second entry
// turns to the second page.
TEST_F(TabMenuTest, EachPageControlOpensTheBarTabMenuAndAnEntryTurnsThePage) {
  StartProgram();
  auto* second = NewObject<TkxTabSheet>(frm_main);
  second->SetCaption(u"Second");
  second->SetPageControl(frm_main->kxPageControl1);
  frm_main->kxPageControl1->SetActivePageIndex(0);
  Pump();
  Opening list = Open(frm_main->kxPageControl1, frm_main, 1);

  Opening outer, inner;
  WhenShown([&] {
    Form1->kxTabSheet1->SetTabVisible(true);
    Form1->kxPageControl1->SetActivePageIndex(0);
    Pump();
    outer = Open(Form1->kxPageControl1, Form1, 1);
    Form1->kxPageControl2->SetActivePageIndex(0);
    Pump();
    inner = Open(Form1->kxPageControl2, Form1, 1);
    Form1->Close();
  });
  Click(frm_main->kxButton5);
  Pump();

  struct Expected {
    const char* Name;
    Opening& Got;
    std::vector<String> Entries;
  };
  const Expected expected[] = {
      {"list window", list, {u"Main page", u"Second"}},
      {"settings window", outer, {u"Streaming", u"Settings"}},
      {"settings window's encoder pages", inner, {u"Video/audio settings", u"Logo / watermark"}},
  };
  for (const Expected& e : expected) {
    EXPECT_TRUE(e.Got.BarMenu) << e.Name;
    EXPECT_EQ(e.Got.Painter, u"TqxBarStandardPainter") << e.Name;
    EXPECT_EQ(e.Got.Entries, e.Entries) << e.Name;
    EXPECT_EQ(e.Got.Page, 1) << e.Name;
  }
  expect_reference(list.Picture.get(), "vashtrel_main_tab_menu");
  expect_reference(inner.Picture.get(), "vashtrel_settings_tab_menu");
}

} // namespace
