// Both windows' outer page controls, drawn in the skin, turn their pages under the operator's clicks
// and Ctrl+Tab, and each turn repaints all that changed in their tab strips.

#include "app/tests/StreamWindowsTest.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "skins/kxPCSkinPainter.h"

namespace {

using namespace kx::test;

class OuterPagesTest : public StreamWindowsTest {
protected:
  static void ClickTab(TkxPageControl* AControl, int AVisibleIndex) {
    const TPoint tab =
        AControl->ClientToScreen(AControl->GetViewInfo()->Tab(AVisibleIndex)->GetVisibleRect().CenterPoint());
    kx::win::InjectClick(POINT{tab.X, tab.Y});
    Pump();
  }
  static void CtrlTab() {
    kx::win::InjectKey(VK_CONTROL, true);
    Press(VK_TAB);
    kx::win::InjectKey(VK_CONTROL, false);
    Pump();
  }
  // The control as the turn left it against the control painted afresh, outside its page: a turn
  // that leaves a piece of a tab unpainted shows as a difference. Empty when they agree.
  static std::string StalePixels(TkxPageControl* AControl) {
    auto turned = kx::win::CaptureWindow(AControl->GetHandle(), true);
    AControl->Invalidate();
    Pump();
    auto repainted = kx::win::CaptureWindow(AControl->GetHandle(), true);
    if (!turned || !repainted) return "no picture";
    const TRect page = AControl->GetActivePage()->GetBoundsRect();
    int stale = 0;
    std::string first;
    for (int y = 0; y < turned->Height(); ++y)
      for (int x = 0; x < turned->Width(); ++x)
        if (!page.Contains(TPoint{x, y}) &&
            (turned->Pixel(x, y) & 0xFFFFFF) != (repainted->Pixel(x, y) & 0xFFFFFF) && stale++ == 0)
          first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return stale == 0 ? "" : std::to_string(stale) + " stale pixels," + first;
  }
  // The page after a turn, with the tab strip checked against a fresh paint.
  static int Turned(TkxPageControl* AControl) {
    EXPECT_EQ(StalePixels(AControl), "") << "on page " << AControl->GetActivePageIndex();
    return AControl->GetActivePageIndex();
  }
};

// The list window has one page of its own; a second one shows its skinned tabs turning as the
// settings window's do. Ctrl+Tab turns from inside a page: a click on another tab leaves the focus
// where it was.
TEST_F(OuterPagesTest, AClickOnATabAndCtrlTabTurnTheListWindowsPages) {
  StartProgram();
  TkxPageControl* outer = frm_main->kxPageControl1;
  ASSERT_EQ(outer->GetPainter()->ClassType(), TkxPCSkinPainter::StaticClass());
  auto* second = NewObject<TkxTabSheet>(frm_main);
  second->SetCaption(u"Second");
  second->SetPageControl(outer);
  Pump();
  std::vector<int> pages;
  Click(frm_main->lv1);
  Pump();
  CtrlTab();
  pages.push_back(Turned(outer));
  CtrlTab();
  pages.push_back(Turned(outer));
  ClickTab(outer, 1);
  pages.push_back(Turned(outer));
  ClickTab(outer, 0);
  pages.push_back(Turned(outer));
  EXPECT_EQ(pages, (std::vector<int>{1, 0, 1, 0}));
}

// The settings button leaves only the "Settings" tab; with the "Streaming" tab shown again, a click
// turns to it and Ctrl+Tab from inside its page turns back.
TEST_F(OuterPagesTest, AClickOnATabAndCtrlTabTurnTheSettingsWindowsPages) {
  StartProgram();
  std::vector<int> pages;
  WhenShown([&pages] {
    TkxPageControl* outer = Form1->kxPageControl1;
    EXPECT_EQ(outer->GetPainter()->ClassType(), TkxPCSkinPainter::StaticClass());
    Form1->kxTabSheet1->SetTabVisible(true);
    Pump();
    ClickTab(outer, 0);
    pages.push_back(Turned(outer));
    Click(Form1->streamname->GetInnerControl());
    Pump();
    CtrlTab();
    pages.push_back(Turned(outer));
    ClickTab(outer, 0);
    pages.push_back(Turned(outer));
    Form1->Close();
  });
  Click(frm_main->kxButton5);
  Pump();
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 0}));
}

} // namespace
