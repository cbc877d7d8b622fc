#include <string>
#include <vector>

#include "pagecontrol/kxPC.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "testing/ReferenceImage.h"

KX_CLASS_INFO(TTestPanel) {}
KX_CLASS_INFO(TTestGraphic) {}

namespace {

class PageControlTest : public ControlTest {
protected:
  // A page control filling a form, with one page per caption.
  TkxPageControl* NewPageControl(TForm* AForm, std::vector<String> ACaptions) {
    auto* control = Add<TkxPageControl>(AForm, 10, 10, 300, 200);
    for (const String& caption : ACaptions) {
      auto* sheet = NewObject<TkxTabSheet>(AForm);
      sheet->SetCaption(caption);
      sheet->SetPageControl(control);
    }
    return control;
  }
  static POINT TabPoint(TkxPageControl* AControl, int AVisibleIndex) {
    TRect r = AControl->GetTabRect(AVisibleIndex);
    return POINT(AControl->ClientToScreen(r.CenterPoint()));
  }
  static void PressKeys(std::initializer_list<UINT> AKeys) {
    for (UINT key : AKeys) kx::win::InjectKey(key, true);
    for (auto it = std::rbegin(AKeys); it != std::rend(AKeys); ++it) kx::win::InjectKey(*it, false);
    Pump();
  }
};

enum class Action { SetActiveIndex, HideTab, ShowTab };

struct PageCase {
  const char* Name;
  int Pages;
  std::vector<int> HiddenTabs; // hidden before the starting page is chosen
  int StartIndex;
  Action Act;
  int Arg;
  int ActivePageIndex; // expected
  int TabIndex;        // expected: the list index of the selected tab
};

const PageCase kPageCases[] = {
    {"an index inside the pages activates that page", 3, {}, 0, Action::SetActiveIndex, 2, 2, 2},
    {"-1 leaves no page active", 3, {}, 1, Action::SetActiveIndex, -1, -1, -1},
    {"PageCount leaves no page active", 3, {}, 1, Action::SetActiveIndex, 3, -1, -1},
    {"a page whose tab is hidden can be active", 3, {1}, 0, Action::SetActiveIndex, 1, 1, -1},
    {"hiding the active page's tab keeps it active", 3, {}, 1, Action::HideTab, 1, 1, -1},
    {"hiding the only visible tab keeps its page active", 1, {}, 0, Action::HideTab, 0, 0, -1},
    {"hiding another tab changes nothing", 3, {}, 2, Action::HideTab, 0, 2, 2},
    {"showing the active page's tab selects it again", 2, {1}, 1, Action::ShowTab, 1, 1, 1},
    {"showing the tab of the one page, none active, activates it", 1, {0}, -1, Action::ShowTab, 0, 0, 0},
    {"with two pages showing a tab activates nothing", 2, {0}, -1, Action::ShowTab, 0, -1, -1},
};

TEST_F(PageControlTest, ActivePageIndexAndTabVisibleFollowTheirRules) {
  for (const PageCase& c : kPageCases) {
    SCOPED_TRACE(c.Name);
    TForm* form = NewForm();
    TkxPageControl* control =
        NewPageControl(form, std::vector<String>(static_cast<std::size_t>(c.Pages), u"Page"));
    int changes = 0;
    for (int index : c.HiddenTabs) control->GetPage(index)->SetTabVisible(false);
    control->SetActivePageIndex(c.StartIndex);
    control->SetOnChanging([&](TObject*, bool&) { ++changes; });
    switch (c.Act) {
    case Action::SetActiveIndex:
      control->SetActivePageIndex(c.Arg);
      break;
    case Action::HideTab:
      control->GetPage(c.Arg)->SetTabVisible(false);
      break;
    case Action::ShowTab:
      control->GetPage(c.Arg)->SetTabVisible(true);
      break;
    }
    EXPECT_EQ(control->GetActivePageIndex(), c.ActivePageIndex);
    EXPECT_EQ(control->GetTabIndex(), c.TabIndex);
    EXPECT_EQ(changes, 0) << "code never asks OnChanging";
    for (int i = 0; i < control->GetPageCount(); ++i) {
      TkxTabSheet* page = control->GetPage(i);
      EXPECT_EQ(page->GetVisible(), i == c.ActivePageIndex) << "page " << i;
      EXPECT_FALSE(page->GetTab()->GetSelected())
          << "the multi-selection mark, cleared by every selection: tab " << i;
    }
    form->Free();
  }
}

TEST_F(PageControlTest, ClickingATabShowsItsPageAndTellsInOrder) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"Streaming", u"Settings"});
  TkxTabSheet* first = control->GetPage(0);
  TkxTabSheet* second = control->GetPage(1);
  std::vector<std::string> log;
  bool allow = false;
  control->SetOnChanging([&](TObject* ASender, bool& AAllow) {
    EXPECT_EQ(ASender, control);
    log.push_back("changing");
    AAllow = allow;
  });
  control->SetOnPageChanging([&](TObject*, TkxTabSheet* ANewPage, bool&) {
    log.push_back("page changing to " + std::to_string(ANewPage->GetPageIndex()));
  });
  first->SetOnHide([&](TObject*) { log.push_back("hide first"); });
  second->SetOnShow([&](TObject*) {
    EXPECT_TRUE(second->GetVisible());
    log.push_back("show second");
  });
  control->SetOnChange([&](TObject*) { log.push_back("change"); });
  form->Show();
  Pump();
  EXPECT_EQ(second->GetTabIndex(), 1);

  // A refusal leaves everything as it was.
  kx::win::InjectClick(TabPoint(control, 1));
  Pump();
  EXPECT_EQ(log, std::vector<std::string>{"changing"});
  EXPECT_EQ(control->GetActivePage(), first);
  EXPECT_TRUE(first->GetShowing());

  log.clear();
  allow = true;
  kx::win::InjectClick(TabPoint(control, 1));
  Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"changing", "page changing to 1", "hide first", "show second",
                                           "change"}));
  EXPECT_EQ(control->GetActivePage(), second);
  EXPECT_EQ(control->GetTabIndex(), 1);
  EXPECT_TRUE(second->GetShowing());
  EXPECT_FALSE(first->GetShowing());
  // The page fills the page area inside the frame, below the tabs.
  EXPECT_EQ(second->GetBoundsRect(), control->GetPageClientRect());
  EXPECT_GT(second->GetTop(), control->GetTabRect(1).Bottom);

  // Setting the page by code asks only OnPageChanging.
  log.clear();
  control->SetActivePage(first);
  EXPECT_EQ(log, (std::vector<std::string>{"page changing to 0", "change"}));
}

TEST_F(PageControlTest, AHandlerCannotChangeThePageItIsAskedAbout) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B", u"C"});
  int nested = 0;
  control->SetOnPageChanging([&](TObject*, TkxTabSheet*, bool&) {
    ++nested;
    control->SetActivePageIndex(2);
  });
  control->SetActivePageIndex(1);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(control->GetActivePageIndex(), 1);
}

TEST_F(PageControlTest, CtrlTabTurnsThePagesFromInsideThePage) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B", u"C"});
  control->GetPage(1)->SetEnabled(false);
  auto* inner = Add<TTestPanel>(control->GetPage(0), 10, 10, 50, 20);
  inner->SetTabStop(true);
  form->Show();
  Pump();
  inner->SetFocus();
  Pump();
  ASSERT_TRUE(inner->Focused());
  PressKeys({VK_CONTROL, VK_TAB});
  EXPECT_EQ(control->GetActivePageIndex(), 2) << "the disabled page is skipped";
  PressKeys({VK_CONTROL, VK_TAB});
  EXPECT_EQ(control->GetActivePageIndex(), 0) << "and the search wraps";
  PressKeys({VK_CONTROL, VK_SHIFT, VK_TAB});
  EXPECT_EQ(control->GetActivePageIndex(), 2);
  // Arrows move between tabs while the control itself has the focus.
  control->SetFocus();
  Pump();
  PressKeys({VK_LEFT});
  EXPECT_EQ(control->GetActivePageIndex(), 0);
  PressKeys({VK_END});
  EXPECT_EQ(control->GetActivePageIndex(), 2);
}

TEST_F(PageControlTest, SheetsJoinLeaveAndMoveBetweenControls) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B", u"C"});
  TkxPageControl* other = Add<TkxPageControl>(form, 10, 220, 100, 60);
  TkxTabSheet* a = control->GetPage(0);
  TkxTabSheet* b = control->GetPage(1);
  TkxTabSheet* c = control->GetPage(2);
  EXPECT_EQ(a->GetParent(), control);
  EXPECT_EQ(control->GetActivePage(), a) << "the first page joining becomes active";

  // Only a page control can hold a sheet.
  EXPECT_THROW(b->SetParent(form), EAbort);
  EXPECT_EQ(b->GetPageControl(), control);
  b->SetParent(other);
  EXPECT_EQ(b->GetPageControl(), other);
  EXPECT_EQ(other->GetActivePage(), b);
  EXPECT_EQ(control->GetPageCount(), 2);
  b->SetPageControl(control);

  // Moving keeps the active page and its selected tab; renumbers the tab order.
  control->SetActivePage(b);
  b->SetPageIndex(0);
  EXPECT_EQ(control->GetPage(0), b);
  EXPECT_EQ(control->GetTabIndex(), 0);
  EXPECT_EQ(control->GetTabs()->GetTabs(0)->GetCaption(), u"B");
  EXPECT_EQ(c->GetTabOrder(), 2);
  try {
    b->SetPageIndex(3);
    ADD_FAILURE() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(String(e.Message()), u"3 is an invalid PageIndex value.  PageIndex must be between 0 and 2");
  }

  // Removing the active page activates the next accessible one, else the previous one.
  c->SetTabVisible(false);
  b->Free();
  EXPECT_EQ(control->GetActivePage(), a) << "c's tab is hidden: a is next";
  a->SetPageControl(nullptr);
  EXPECT_EQ(control->GetActivePage(), nullptr);
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_FALSE(a->GetVisible());
  a->Free();
  EXPECT_EQ(control->GetPageCount(), 1);
}

TEST_F(PageControlTest, AHiddenFormTurnsPagesAwayFromItsActiveControl) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"Streaming", u"Settings"});
  auto* editor = Add<TTestPanel>(control->GetPage(0), 10, 10, 50, 20);
  editor->SetTabStop(true);
  form->Show();
  Pump();
  editor->SetFocus();
  Pump();
  form->Hide();
  Pump();
  ASSERT_EQ(form->GetActiveControl(), editor);
  // As the settings button does before showing the window again.
  control->SetActivePageIndex(1);
  control->GetPage(0)->SetTabVisible(false);
  EXPECT_EQ(control->GetActivePageIndex(), 1);
  EXPECT_NE(form->GetActiveControl(), editor);
  form->Show();
  Pump();
  EXPECT_TRUE(IsWindowVisible(control->GetPage(1)->GetHandle()));
  EXPECT_FALSE(IsWindowVisible(editor->GetHandle()));
}

TEST_F(PageControlTest, RemovingTheActivePageLeavesItHiddenEvenWhenItsSuccessorIsRefused) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B"});
  TkxTabSheet* a = control->GetPage(0);
  control->SetOnPageChanging([](TObject*, TkxTabSheet*, bool& AAllow) { AAllow = false; });
  a->SetPageControl(nullptr);
  EXPECT_EQ(control->GetActivePage(), nullptr);
  EXPECT_EQ(control->GetTabIndex(), -1);
  EXPECT_FALSE(a->GetVisible());
  a->Free();
}

TEST_F(PageControlTest, ItsLookAndFeelTakesWhatItDoesNotSetFromTheRoot) {
  TqxUnitsScope units({&kxLookAndFeelsUnit});
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"Video/audio settings", u"Logo / watermark"});
  TkxLookAndFeel* look = control->GetLookAndFeel();
  look->SetKind(lfStandard);
  look->SetNativeStyle(false);
  GetRootLookAndFeel()->SetKind(lfOffice11);
  GetRootLookAndFeel()->SetSkinName(u"MirkalonStyle");
  EXPECT_EQ(look->GetKind(), lfStandard);
  EXPECT_EQ(look->GetSkinName(), u"MirkalonStyle");
  form->Free();
}

TEST_F(PageControlTest, ThePictureShowsRaisedTabsJoinedToThePage) {
  TForm* form = NewForm(240, 120);
  TkxPageControl* control = NewPageControl(form, {u"Streaming", u"Settings"});
  control->SetBounds(8, 8, 220, 100);
  form->Show();
  Pump();
  auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
  ASSERT_TRUE(shot);
  TRect selected = control->GetTabRect(0);
  TRect page = control->GetPageClientRect();
  int frameTop = page.Top - 4;
  // The frame's top line runs beside the selected tab but not under it.
  EXPECT_EQ(shot->Pixel(selected.Right + 30, frameTop) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NE(shot->Pixel(selected.CenterPoint().X, frameTop) & 0xFFFFFF, 0xFFFFFFu);
  kx::testing::ExpectMatchesReference(*shot, "pagecontrol_two_pages", kx::testing::kAntiAliasedText);
}

} // namespace
