/*
 * Drives a page control of four sheets, one without a tab, from code and with injected clicks and
 * keys. The fixture builds the form, keeps the sheets in creation order and counts change events,
 * so the tests can tell a page set from code, which counts nothing, from one chosen by the user.
 * Page indexes count all sheets while tab indexes skip the one without a tab. The last test
 * compares a captured image with a stored reference.
 */
#include "ControlTestSupport.h"
#include "platform/framework/PageControl.h"
#include "platform/framework/StdCtrls.h"
#include "testing/ReferenceImage.h"

namespace {

class PageControlTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    Form = NewForm(300, 200);
    Pages = Add<TPageControl>(Form, 10, 10, 280, 180);
    for (const char16_t* caption : {u" First ", u" Second ", u"Hidden", u" Third "}) {
      auto* sheet = NewObject<TTabSheet>(Form);
      sheet->SetCaption(caption);
      sheet->SetPageControl(Pages);
      Sheets.push_back(sheet);
    }
    // Page indexes 0, 1, 2, 3 now have the tab indexes 0, 1, -1, 2.
    Sheets[2]->SetTabVisible(false);
    Edit = Add<TEdit>(Sheets[0], 8, 8, 100, 21);
    // Attached after the sheets are added, so adding them cannot raise the counter.
    Pages->SetOnChange(TNotifyEvent(this, &PageControlTest::Changed));
    Form->Show();
    Pump();
  }
  void Changed(TObject*) { ++Changes; }
  void ClickAt(TControl* AControl, TPoint AAt) {
    kx::win::InjectClick(POINT(AControl->ClientToScreen(AAt)));
    Pump();
  }
  // The modifiers go down before Tab and come up after it, so they are held when the Tab press is
  // handled.
  void CtrlTab(bool AShift) {
    kx::win::InjectKey(VK_CONTROL, true);
    if (AShift) kx::win::InjectKey(VK_SHIFT, true);
    kx::win::InjectKey(VK_TAB, true);
    kx::win::InjectKey(VK_TAB, false);
    if (AShift) kx::win::InjectKey(VK_SHIFT, false);
    kx::win::InjectKey(VK_CONTROL, false);
    Pump();
  }

  TForm* Form = nullptr;
  TPageControl* Pages = nullptr;
  std::vector<TTabSheet*> Sheets;
  TEdit* Edit = nullptr;
  int Changes = 0;
};

TEST_F(PageControlTest, SheetsFillTheFramedAreaAndOnlyTheActiveOneShows) {
  EXPECT_EQ(Pages->GetPageCount(), 4);
  EXPECT_EQ(Pages->GetTabCount(), 3);
  EXPECT_EQ(Pages->GetActivePage(), Sheets[0]);
  EXPECT_EQ(Sheets[2]->GetTabIndex(), -1);
  EXPECT_EQ(Sheets[3]->GetTabIndex(), 2);
  EXPECT_EQ(Sheets[0]->GetBoundsRect(), Pages->GetDisplayRect());
  TRect tab = Pages->TabRect(0);
  // Top may be as small as Bottom - 1, so the page area may overlap the tab by one pixel but no
  // more.
  EXPECT_GT(Pages->GetDisplayRect().Top, tab.Bottom - 2);
  Pages->SetActivePageIndex(3);
  EXPECT_EQ(Changes, 0) << "a page set from code fires no change";
  EXPECT_TRUE(Sheets[3]->GetVisible());
  EXPECT_FALSE(Sheets[0]->GetVisible());
  EXPECT_EQ(Sheets[3]->GetBoundsRect(), Pages->GetDisplayRect());
  // A page without a tab can still be shown from code; taking the tab from the active page moves on.
  Pages->SetActivePage(Sheets[2]);
  EXPECT_TRUE(Sheets[2]->GetVisible());
  Pages->SetActivePage(Sheets[3]);
  Sheets[3]->SetTabVisible(false);
  // Sheets[3] was the last page and Sheets[2] has no tab, so the choice falls on the first sheet.
  EXPECT_EQ(Pages->GetActivePage(), Sheets[0]);
  // The page order becomes 1, 0, 2, 3, counted by position in Sheets, which itself keeps its
  // creation order.
  Sheets[1]->SetPageIndex(0);
  EXPECT_EQ(Pages->GetPage(0), Sheets[1]);
  EXPECT_EQ(Sheets[0]->GetPageIndex(), 1);
  // Sheets still holds the freed pointer, so nothing after this may use Sheets[0] or the edit
  // placed on it.
  Sheets[0]->Free();
  EXPECT_EQ(Pages->GetActivePage(), Sheets[1]) << "freeing the active page activates the next one";
  EXPECT_EQ(Pages->GetPageCount(), 3);
}

TEST_F(PageControlTest, ClicksAndCtrlTabChangeThePageAsTheUserDoes) {
  TRect second = Pages->TabRect(1);
  ClickAt(Pages, TPoint(second.Left + 5, second.Top + 5));
  EXPECT_EQ(Pages->GetActivePage(), Sheets[1]);
  EXPECT_EQ(Changes, 1);
  // Ctrl+Tab skips the page without a tab and wraps around.
  CtrlTab(false);
  EXPECT_EQ(Pages->GetActivePage(), Sheets[3]);
  CtrlTab(false);
  EXPECT_EQ(Pages->GetActivePage(), Sheets[0]);
  CtrlTab(true);
  EXPECT_EQ(Pages->GetActivePage(), Sheets[3]);
  // One change for the click and one for each of the three Ctrl+Tab presses.
  EXPECT_EQ(Changes, 4);
  // A refusal keeps the page and fires no change.
  Pages->SetOnChanging(TTabChangingEvent([](TObject*, bool& AAllow) { AAllow = false; }));
  CtrlTab(false);
  EXPECT_EQ(Pages->GetActivePage(), Sheets[3]);
  EXPECT_EQ(Changes, 4);
  // An empty event lifts the refusal, which would otherwise block the key presses below.
  Pages->SetOnChanging(TTabChangingEvent());
  // The focus inside a page works too; outside the page control Ctrl+Tab does nothing to it.
  Pages->SetActivePage(Sheets[0]);
  // The edit sits on Sheets[0], so that page has to be the active one before the edit can take the
  // focus.
  Edit->SetFocus();
  CtrlTab(false);
  EXPECT_EQ(Pages->GetActivePage(), Sheets[1]);
  EXPECT_FALSE(Edit->Focused()) << "the focus left the hidden page";
  auto* outside = NewObject<TEdit>(Form);
  outside->SetParent(Form);
  // The page control starts at 10, 10, so this 5 x 5 edit in the corner does not touch it.
  outside->SetBounds(0, 0, 5, 5);
  outside->SetFocus();
  CtrlTab(false);
  EXPECT_EQ(Pages->GetActivePage(), Sheets[1]);
}

TEST_F(PageControlTest, TabsLookRight) {
  Pages->SetActivePage(Sheets[1]);
  Pump();
  auto shot = kx::win::CaptureWindow(Pages->GetHandle(), true);
  ASSERT_TRUE(shot);
  kx::testing::ExpectMatchesReference(*shot, "framework_page_control");
}

} // namespace
