/*
 * Drives page controls the way a user and calling code do, through injected mouse and keyboard
 * input, property calls, docking and streaming, and checks which page is active, which tab is
 * selected and which events were raised. A fixture builds a form with captioned pages, and tests
 * usually put expectations in a table and run one fresh form per row. Injected input takes effect
 * when the message queue is pumped, so a pump separates an action from its checks. Two numberings
 * run through the expectations: a tab's list index, which counts hidden tabs, and its visible
 * index, which skips them. Many tests compare a log of questions and events with an expected
 * sequence, so order matters as much as content. A second fixture opens the go-to menu, whose own
 * message loop needs its actions scheduled before the click that opens it.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "pagecontrol/kxPCConsts.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "platform/framework/Menus.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "testing/ReferenceImage.h"

KX_CLASS_INFO(TTestPanel) {}
KX_CLASS_INFO(TTestGraphic) {}

namespace {

using Log = std::vector<std::string>;

class PageControlTest : public pc_test::PageControlUnitsTest {
protected:

  // A page control in a form, with one page per caption.
  TkxPageControl* NewPageControl(TForm* AForm, std::vector<String> ACaptions) {
    auto* control = Add<TkxPageControl>(AForm, 10, 10, 300, 200);
    for (const String& caption : ACaptions) {
      // The form owns the sheet while the page control becomes its parent. Sheets join in caption
      // order, so page index equals position in ACaptions, and the first to join becomes active:
      // tests that set no active page start on page 0.
      auto* sheet = NewObject<TkxTabSheet>(AForm);
      sheet->SetCaption(caption);
      sheet->SetPageControl(control);
    }
    return control;
  }
  // Takes a visible index, so once a tab is hidden the same number can name a different tab. With
  // tabs 0, 1, 2 and tab 1 hidden, visible index 1 is the tab whose list index is 2.
  static TkxTabViewInfo* TabInfo(TkxPageControl* AControl, int AVisibleIndex) {
    return AControl->GetViewInfo()->GetTabsViewInfo()->GetViewInfo(AVisibleIndex);
  }
  // Injected mouse input works in screen coordinates, hence the conversion from the control's
  // client area. The point is only good for the layout at the time of the call; tests that click
  // an old place on purpose take it before the layout changes.
  static POINT TabPoint(TkxPageControl* AControl, int AVisibleIndex) {
    return POINT(AControl->ClientToScreen(TabInfo(AControl, AVisibleIndex)->GetVisibleRect().CenterPoint()));
  }
  // The selected tab's list index, hidden tabs counted, or -1 when no tab is selected. It is
  // therefore comparable with the active page index but not with the indexes TabInfo takes.
  static int TabIndex(TkxPageControl* AControl) { return AControl->GetProperties()->GetTabIndex(); }
  // Presses the keys in the order given and releases them in reverse, so modifiers listed first
  // are held around the last key: {VK_CONTROL, VK_TAB} gives Ctrl down, Tab down, Tab up, Ctrl up.
  static void PressKeys(std::initializer_list<UINT> AKeys) {
    for (UINT key : AKeys) kx::win::InjectKey(key, true);
    for (auto it = std::rbegin(AKeys); it != std::rend(AKeys); ++it) kx::win::InjectKey(*it, false);
    Pump();
  }
  // Every question and event of a page change, in order.
  static void Record(TkxPageControl* AControl, Log& ALog) {
    // Both question handlers leave their bool argument alone, so recording by itself does not
    // refuse a change. Tests that need a refusal replace these two handlers afterwards and keep
    // the others.
    AControl->SetOnChanging([&ALog](TObject*, bool&) { ALog.push_back("changing"); });
    AControl->SetOnPageChanging([&ALog](TObject*, TkxTabSheet* ANewPage, bool&) {
      ALog.push_back("page changing to " + std::to_string(ANewPage ? ANewPage->GetPageIndex() : -1));
    });
    AControl->SetOnChange([&ALog](TObject*) { ALog.push_back("change"); });
    // Show and hide are logged just for the pages present at this call; a page added later shows
    // without an entry. The page index is read when the event fires, so it reflects moves made
    // since.
    for (int i = 0; i < AControl->GetPageCount(); ++i) {
      TkxTabSheet* page = AControl->GetPages(i);
      page->SetOnShow([&ALog, page](TObject*) { ALog.push_back("show " + std::to_string(page->GetPageIndex())); });
      page->SetOnHide([&ALog, page](TObject*) { ALog.push_back("hide " + std::to_string(page->GetPageIndex())); });
    }
  }
};

enum class Action { SetActiveIndex, HideTab, ShowTab };

// One row of the rules for active page and selected tab. The steps run in field order: pages are
// made, HiddenTabs hidden, StartIndex chosen, then Act is applied with Arg, which is a page index
// for all three actions.
struct PageCase {
  const char* Name;
  int Pages;
  std::vector<int> HiddenTabs; // hidden before the starting page is chosen
  bool NewButton;
  int StartIndex;
  Action Act;
  int Arg;
  // -1 stands for no active page. The next field can be -1 while this one is not, because a page
  // can be active although its hidden tab cannot be selected.
  int ActivePageIndex; // expected
  int TabIndex;        // expected: the list index of the selected tab
};

// Hidden tabs keep their place in the list, which is why the expected numbers do not shift. Hiding
// tab 1 of three makes page 2 active and the selected list index is 2, although that tab is now
// the second one visible. With three pages the valid indexes are 0 to 2, so 3 acts like -1 and
// clears the selection.
const PageCase kPageCases[] = {
    {"an index inside the pages activates that page", 3, {}, false, 0, Action::SetActiveIndex, 2, 2, 2},
    {"-1 leaves no page active", 3, {}, false, 1, Action::SetActiveIndex, -1, -1, -1},
    {"PageCount leaves no page active", 3, {}, false, 1, Action::SetActiveIndex, 3, -1, -1},
    {"a page whose tab is hidden can be active", 3, {1}, false, 0, Action::SetActiveIndex, 1, 1, -1},
    {"hiding the active middle tab selects the next", 3, {}, false, 1, Action::HideTab, 1, 2, 2},
    {"hiding the active last tab leaves no page", 3, {}, false, 2, Action::HideTab, 2, -1, -1},
    {"with the new-tab button the previous is selected", 3, {}, true, 2, Action::HideTab, 2, 1, 1},
    {"hiding the only visible tab leaves no page", 1, {}, false, 0, Action::HideTab, 0, -1, -1},
    {"hiding another tab changes nothing", 3, {}, false, 2, Action::HideTab, 0, 2, 2},
    {"showing the tab of the one page, none active, activates it", 1, {0}, false, -1, Action::ShowTab, 0, 0, 0},
    {"with two pages showing a tab activates nothing", 2, {0}, false, -1, Action::ShowTab, 0, -1, -1},
};

TEST_F(PageControlTest, ActivePageIndexAndTabVisibleFollowTheirRules) {
  for (const PageCase& c : kPageCases) {
    SCOPED_TRACE(c.Name);
    TForm* form = NewForm();
    TkxPageControl* control =
        NewPageControl(form, std::vector<String>(static_cast<std::size_t>(c.Pages), u"Page"));
    control->GetProperties()->SetNewButtonMode(c.NewButton ? nbmTab : nbmNone);
    // Hiding comes before the starting page is set because hiding a tab can itself change the
    // active page; StartIndex then overrides whatever that left behind.
    for (int index : c.HiddenTabs) control->GetPages(index)->SetTabVisible(false);
    control->SetActivePageIndex(c.StartIndex);
    switch (c.Act) {
    case Action::SetActiveIndex:
      control->SetActivePageIndex(c.Arg);
      break;
    case Action::HideTab:
      control->GetPages(c.Arg)->SetTabVisible(false);
      break;
    case Action::ShowTab:
      control->GetPages(c.Arg)->SetTabVisible(true);
      break;
    }
    EXPECT_EQ(control->GetActivePageIndex(), c.ActivePageIndex);
    EXPECT_EQ(TabIndex(control), c.TabIndex);
    // The view info counts visible tabs, so its main tab is translated to a list index before the
    // comparison. After the middle tab of three is hidden, the main tab has visible index 1 and
    // list index 2. -1 is handled apart, as there is no tab to look up.
    const int main = control->GetViewInfo()->GetMainTabVisibleIndex();
    EXPECT_EQ(main == -1 ? -1 : TabInfo(control, main)->GetIndex(), c.TabIndex) << "the tab drawn selected";
    // Exactly the active page may be visible. With an expected index of -1 the comparison is false
    // for each i, so the loop then demands that no page shows.
    for (int i = 0; i < control->GetPageCount(); ++i)
      EXPECT_EQ(control->GetPages(i)->GetVisible(), i == c.ActivePageIndex) << "page " << i;
    form->Free();
  }
}

// Events is the full sequence of an allowed change. The expected log of a refused one is cut from
// it, so the order given here also decides what a refusal must leave out.
struct EventCase {
  const char* Name;
  std::function<void(TkxPageControl*)> Act;
  Log Events;
};

// The second page of three is active; each trigger runs once as it is and once refused by each
// question.
TEST_F(PageControlTest, ChangesRaiseTheirEventsInOrderAndARefusalChangesNothing) {
  // A click and Ctrl+Tab ask the control's general question first and then the one naming the new
  // page. Setting the index from code skips the first, so its sequence starts at "page changing to
  // 2".
  const EventCase cases[] = {
      {"a click", [](TkxPageControl* C) { kx::win::InjectClick(TabPoint(C, 2)); },
       {"changing", "page changing to 2", "hide 1", "show 2", "change"}},
      {"Ctrl+Tab", [](TkxPageControl*) { PressKeys({VK_CONTROL, VK_TAB}); },
       {"changing", "page changing to 2", "hide 1", "show 2", "change"}},
      {"code", [](TkxPageControl* C) { C->SetActivePageIndex(2); },
       {"page changing to 2", "hide 1", "show 2", "change"}},
  };
  for (const EventCase& c : cases) {
    // The empty string means nobody refuses; the other two name the handler that answers no.
    for (const char* refuser : {"", "changing", "page changing"}) {
      SCOPED_TRACE(std::string(c.Name) + ", refused by: " + refuser);
      const std::string no = refuser;
      // Finds the question the refuser answers. For the empty refuser the result is not used in
      // the checks below.
      const auto asked =
          std::find(c.Events.begin(), c.Events.end(), no == "changing" ? "changing" : "page changing to 2");
      // Code never asks "changing", so there is nothing to refuse for that pair and it is skipped.
      // Three triggers by three refusers less this one leaves eight runs.
      if (!no.empty() && asked == c.Events.end()) continue;
      TForm* form = NewForm();
      TkxPageControl* control = NewPageControl(form, {u"A", u"B", u"C"});
      control->SetActivePageIndex(1);
      form->Show();
      Pump();
      // Ctrl+Tab goes to the focused control, so the page control needs the focus before the keys
      // are injected.
      control->SetFocus();
      Pump();
      Log log;
      // Recording starts after the set-up, so choosing page 1 and showing the form leave no
      // entries. The two handlers assigned next replace the recorded questions with versions that
      // can refuse; hide, show and change stay as recorded.
      Record(control, log);
      control->SetOnChanging([&](TObject*, bool& AAllow) {
        log.push_back("changing");
        AAllow = no != "changing";
      });
      control->SetOnPageChanging([&](TObject*, TkxTabSheet* ANewPage, bool& AAllow) {
        log.push_back("page changing to " + std::to_string(ANewPage->GetPageIndex()));
        AAllow = no != "page changing";
      });
      c.Act(control);
      Pump();
      if (no.empty()) {
        EXPECT_EQ(log, c.Events);
        EXPECT_EQ(control->GetActivePageIndex(), 2);
      } else {
        // A refusal ends the sequence at the question refused, that question included. For a click
        // refused at the page change the log is "changing", "page changing to 2", with no hide,
        // show or change after it.
        EXPECT_EQ(log, Log(c.Events.begin(), asked + 1));
        EXPECT_EQ(control->GetActivePageIndex(), 1);
        EXPECT_TRUE(control->GetPages(1)->GetVisible());
        EXPECT_EQ(control->GetActivePage()->GetTabVisible() ? TabIndex(control) : 1, 1);
      }
      form->Free();
    }
  }
}

// Hiding the active page's tab re-selects the tab now in its place as a click would; when there is
// none, or that is refused, the tab is unselected through the same questions and the page goes.
TEST_F(PageControlTest, HidingTheActiveTabSelectsTheNextOrLeavesNoPage) {
  struct HideCase {
    const char* Name;
    int Active;
    // Receives the bare question name, "changing" or "page changing", without the page index, so
    // one answer holds for every time that question is asked in the case.
    std::function<bool(const std::string&)> Allow; // by question
    Log Events;
    int ActivePageIndex;
  };
  auto all = [](const std::string&) { return true; };
  // When the page change is refused, "changing" appears twice: once for selecting tab 2 and once
  // for the fallback that unselects. The fallback has no new page to name, so no second "page
  // changing" follows, and page 1 hides. When "changing" is refused both times, page 1 stays
  // active with its tab hidden.
  const HideCase cases[] = {
      {"the middle tab", 1, all, {"changing", "page changing to 2", "hide 1", "show 2", "change"}, 2},
      {"the last tab", 2, all, {"changing", "hide 2", "change"}, -1},
      {"the page change refused", 1, [](const std::string& Q) { return Q != "page changing"; },
       {"changing", "page changing to 2", "changing", "hide 1", "change"}, -1},
      {"every change refused", 1, [](const std::string& Q) { return Q != "changing"; }, {"changing", "changing"}, 1},
  };
  for (const HideCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* form = NewForm();
    TkxPageControl* control = NewPageControl(form, {u"A", u"B", u"C"});
    control->SetActivePageIndex(c.Active);
    form->Show();
    Pump();
    Log log;
    Record(control, log);
    control->SetOnChanging([&](TObject*, bool& AAllow) {
      log.push_back("changing");
      AAllow = c.Allow("changing");
    });
    control->SetOnPageChanging([&](TObject*, TkxTabSheet* ANewPage, bool& AAllow) {
      log.push_back("page changing to " + std::to_string(ANewPage->GetPageIndex()));
      AAllow = c.Allow("page changing");
    });
    // The log is compared directly after this call with no pump between, so the questions and
    // events must all be raised before SetTabVisible returns.
    control->GetPages(c.Active)->SetTabVisible(false);
    EXPECT_EQ(log, c.Events);
    EXPECT_EQ(control->GetActivePageIndex(), c.ActivePageIndex);
    if (c.ActivePageIndex == -1) {
      EXPECT_EQ(TabIndex(control), -1);
    }
    form->Free();
  }
}

TEST_F(PageControlTest, TheNewPageIsVisibleAndFocusedBeforeItsOnShow) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B"});
  auto* first = Add<TTestPanel>(control->GetPages(0), 10, 10, 50, 20);
  auto* second = Add<TTestPanel>(control->GetPages(1), 10, 10, 50, 20);
  // Each page gets a control that can take the focus. Without a tab stop on the second page there
  // would be no candidate there to become the form's active control when the page turns.
  first->SetTabStop(true);
  second->SetTabStop(true);
  form->Show();
  Pump();
  // Focus starts inside the page that is about to hide, so the page change has to move it rather
  // than merely set it.
  first->SetFocus();
  Pump();
  // The expectations below sit inside a handler and would pass unnoticed if it never ran; this
  // flag proves that it did.
  bool shown = false;
  control->GetPages(1)->SetOnShow([&](TObject*) {
    shown = true;
    EXPECT_TRUE(control->GetPages(1)->GetVisible());
    EXPECT_FALSE(control->GetPages(0)->GetVisible());
    EXPECT_EQ(form->GetActiveControl(), second);
  });
  control->SetActivePageIndex(1);
  EXPECT_TRUE(shown);
}

TEST_F(PageControlTest, AHandlerCannotChangeThePageItIsAskedAbout) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B", u"C"});
  int nested = 0;
  // The handler tries to turn to page 2 while being asked about page 1. The count of 1 shows the
  // inner call raises no question of its own, and the final index of 1 shows it neither takes
  // effect nor cancels the outer change.
  control->SetOnPageChanging([&](TObject*, TkxTabSheet*, bool&) {
    ++nested;
    control->SetActivePageIndex(2);
  });
  control->SetActivePageIndex(1);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(control->GetActivePageIndex(), 1);
}

// The handlers asked about a click may free the page clicked, or another: the change is refused
// when its page went, goes to the page where it now stands otherwise, and the click is reported at
// the tab's place after the change.
TEST_F(PageControlTest, ClickedPagesFreedOrMovedByTheHandlersAskedAreFoundAgainOrRefused) {
  struct Case {
    const char* Name;
    bool OnPageChanging; // else OnChanging
    int Freed;           // the page freed by the handler
    int Active;          // the page then active, by caption
  };
  // Page 1 is active and the tab of page 2 is clicked in each row. If page 2 itself is freed, page
  // 1 stays. If page 0 is freed, the clicked page moves to index 1 but is still the one that must
  // become active, which its caption "2" proves.
  const Case cases[] = {
      {"OnChanging frees the clicked page", false, 2, 1},
      {"OnPageChanging frees the clicked page", true, 2, 1},
      {"OnChanging frees a page before it", false, 0, 2},
      {"OnPageChanging frees a page before it", true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* form = NewForm();
    // Captions repeat the original indexes, so a page can be recognised after others were freed
    // and its index moved.
    TkxPageControl* control = NewPageControl(form, {u"0", u"1", u"2", u"3"});
    control->SetActivePageIndex(1);
    form->Show();
    Pump();
    std::vector<int> changes;
    bool freed = false;
    // Frees at most once. The handler can run again for a later question, and c.Freed would by
    // then be the index of a different page.
    const auto freeOnce = [&] {
      if (!std::exchange(freed, true)) control->GetPages(c.Freed)->Free();
    };
    if (c.OnPageChanging)
      control->SetOnPageChanging([&](TObject*, TkxTabSheet*, bool&) { freeOnce(); });
    else
      control->SetOnChanging([&](TObject*, bool&) { freeOnce(); });
    // Collects the selected tab at the time of each report; the loop further down requires them to
    // lie inside the list, which is one page shorter after the free. No fixed number of reports is
    // demanded.
    control->SetOnChange([&](TObject*) { changes.push_back(TabIndex(control)); });
    kx::win::InjectClick(TabPoint(control, 2));
    Pump();
    ASSERT_NE(control->GetActivePage(), nullptr);
    EXPECT_EQ(control->GetActivePage()->GetCaption(), IntToStr(c.Active));
    EXPECT_TRUE(control->GetActivePage()->GetVisible());
    EXPECT_EQ(TabIndex(control), control->GetActivePageIndex());
    for (int index : changes) {
      EXPECT_GE(index, 0);
      EXPECT_LT(index, control->GetPageCount());
    }
    form->Free();
  }
}

// A change that hides a tab before the one chosen moves it one place to the left: the choice is
// reported at its new place, and a release over the tab that came under the mouse clicks nothing.
TEST_F(PageControlTest, AClickIsReportedAtTheTabsPlaceAfterTheChangeItMade) {
  // The same change is made by keyboard and by mouse, because the two differ in whether a click is
  // reported when the tabs move during the change.
  for (bool byMouse : {false, true}) {
    SCOPED_TRACE(byMouse);
    TForm* form = NewForm();
    TkxPageControl* control = NewPageControl(form, {u"0", u"1", u"2", u"3"});
    control->SetActivePageIndex(1);
    form->Show();
    Pump();
    control->SetFocus();
    Pump();
    // Runs once page 2 is already selected and removes tab 0, so the remaining tabs slide left
    // between the choice and its report.
    control->SetOnChange([&](TObject*) { control->GetPages(0)->SetTabVisible(false); });
    std::vector<std::pair<int, String>> clicks;
    // The caption is looked up through the reported index at the moment of the report. A stale
    // index of 2 would yield "3" here, so number and caption together show that the index belongs
    // to the tab chosen.
    control->GetProperties()->SetOnTabClick([&](TObject*, int AVisibleIndex, TShiftState) {
      clicks.emplace_back(AVisibleIndex, TabInfo(control, AVisibleIndex)->GetCaption());
    });
    if (byMouse)
      kx::win::InjectClick(TabPoint(control, 2));
    else
      PressKeys({VK_CONTROL, VK_TAB});
    Pump();
    EXPECT_EQ(control->GetActivePage()->GetCaption(), u"2");
    using Clicks = std::vector<std::pair<int, String>>;
    // By keyboard, tab "2" is reported at visible index 1, since tabs 1, 2 and 3 remain after tab
    // 0 is hidden. By mouse the button goes up over a tab other than the one pressed, so no click
    // is expected.
    const Clicks expected = byMouse ? Clicks() : Clicks{{1, u"2"}};
    EXPECT_EQ(clicks, expected);
    // Removes the handler before the form goes, so that a page change during the teardown cannot
    // call back into it.
    control->SetOnChange({});
    form->Free();
  }
}

// Clicked by the mouse, a tab of an outer row brings its row next to the page and the other rows
// keep their cyclic order above it; buttons leave the rows where they stand. The tab that slid under
// the old place takes a second click there.
TEST_F(PageControlTest, AClickedTabOfAnOuterRowBringsItsRowNextToThePage) {
  struct Case {
    TkxPCStyleID Style;
    std::vector<int> RowsAfter; // visible row of each tab after the click on tab 0
    int SecondClicked;          // the tab at tab 0's old place
  };
  // Row 2 lies next to the page. For the first style the rows turn by one place: old row 0 becomes
  // 2, row 1 becomes 0 and row 2 becomes 1, giving {2, 2, 0, 0, 1, 1}, so tab 2 now lies where tab
  // 0 was. For the second nothing moves and the second click meets tab 0 again.
  const Case cases[] = {{1, {2, 2, 0, 0, 1, 1}, 2}, {2, {0, 0, 1, 1, 2, 2}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Style);
    TForm* form = NewForm();
    TkxPageControl* control = NewPageControl(
        form, {u"Alpha page", u"Beta page", u"Gamma page", u"Delta page", u"Epsilon page", u"Zeta page"});
    control->GetProperties()->SetStyle(c.Style);
    control->GetProperties()->SetMultiLine(true);
    control->SetWidth(200);
    control->SetActivePageIndex(5);
    form->Show();
    Pump();
    // Reads the rows afresh at each call, since a click may lay the tabs out again.
    const auto rows = [control] {
      std::vector<int> result;
      for (int i = 0; i < 6; ++i) result.push_back(TabInfo(control, i)->FVisibleRow);
      return result;
    };
    // The expected rows below hold only for two tabs a row, which depends on the width of 200 and
    // the captions. This stops the test at once if the layout differs.
    ASSERT_EQ(rows(), (std::vector<int>{0, 0, 1, 1, 2, 2}))
        << "two tabs a row, the selected one's next to the page";
    // Taken before the first click and used for both, so the second click tests the old place and
    // not the tab that used to be there.
    const POINT first = TabPoint(control, 0);
    // The two clicks fall on the same point; moving the clock on before each sets them apart in
    // time, as close ones could count as a double click.
    kx::win::AdvanceClock(1000);
    kx::win::InjectClick(first);
    Pump();
    EXPECT_EQ(control->GetActivePageIndex(), 0);
    EXPECT_EQ(rows(), c.RowsAfter);
    kx::win::AdvanceClock(1000);
    kx::win::InjectClick(first);
    Pump();
    EXPECT_EQ(control->GetActivePageIndex(), c.SecondClicked)
        << "the tab now at the old place takes the click";
    form->Free();
  }
}

// While the tabs are locked a hidden tab's view info goes at once: the mouse passing over the tabs
// and a paint in between find the tab indexes inside the list.
TEST_F(PageControlTest, HidingATabWhileTheTabsAreLockedKeepsTheIndexesInsideTheList) {
  // Hiding the last tab leaves an old last index one past the end; hiding the first shifts the
  // tabs after it. Both ways of making stored indexes stale are run.
  for (int hidden : {2, 0}) {
    SCOPED_TRACE(hidden);
    TForm* form = NewForm();
    TkxPageControl* control = NewPageControl(form, {u"0", u"1", u"2"});
    // With hot tracking on, passing the mouse over a tab updates the hot index, one of the four
    // indexes checked below.
    control->GetProperties()->SetHotTrack(true);
    form->Show();
    Pump();
    // The points are taken while three tabs exist. After the hiding there are two, so a point may
    // lie over a different tab or over none.
    const POINT points[] = {TabPoint(control, 0), TabPoint(control, 1), TabPoint(control, 2)};
    // Emptied first, so that a size of 0 later means that no message box was raised by the mouse
    // moves, the paint or the unlocking.
    detail::message_box_log().clear();
    control->GetProperties()->BeginUpdate();
    control->GetPages(hidden)->SetTabVisible(false);
    for (const POINT& p : points) {
      kx::win::InjectMouseMove(p);
      Pump();
    }
    control->Repaint();
    Pump();
    EXPECT_EQ(detail::message_box_log().size(), 0u);
    TkxCustomTabControlViewInfo* info = control->GetViewInfo();
    const int count = info->GetTabsViewInfo()->ViewInfoCount();
    // The count is already 2 although the update is still locked; the view info of the hidden tab
    // does not wait for EndUpdate.
    EXPECT_EQ(count, 2);
    // Only the upper bound is checked, so an index of -1 for no such tab passes. With two tabs
    // left, 2 would be the first value to fail.
    for (int index : {info->FFirstTabVisibleIndex, info->FLastTabVisibleIndex, info->GetMainTabVisibleIndex(),
                      info->FHotTrackTabVisibleIndex})
      EXPECT_LT(index, count);
    control->GetProperties()->EndUpdate();
    Pump();
    EXPECT_EQ(TabIndex(control), control->GetActivePageIndex());
    EXPECT_EQ(control->GetViewInfo()->GetTabsViewInfo()->ViewInfoCount(), 2);
    EXPECT_EQ(detail::message_box_log().size(), 0u);
    form->Free();
  }
}

TEST_F(PageControlTest, CtrlTabTurnsThePagesFromInsideThePage) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B", u"C"});
  control->GetPages(1)->SetEnabled(false);
  auto* inner = Add<TTestPanel>(control->GetPages(0), 10, 10, 50, 20);
  inner->SetTabStop(true);
  form->Show();
  Pump();
  inner->SetFocus();
  Pump();
  ASSERT_TRUE(inner->Focused());
  // The focus is in a control on the page, not in the page control, so the key has to travel from
  // there. From page 0 the search passes disabled page 1 and stops at 2; the next press wraps to
  // 0, and with Shift it runs backwards from 0 to 2.
  PressKeys({VK_CONTROL, VK_TAB});
  EXPECT_EQ(control->GetActivePageIndex(), 2) << "the disabled page is skipped";
  PressKeys({VK_CONTROL, VK_TAB});
  EXPECT_EQ(control->GetActivePageIndex(), 0) << "and the search wraps";
  PressKeys({VK_CONTROL, VK_SHIFT, VK_TAB});
  EXPECT_EQ(control->GetActivePageIndex(), 2);
  // Arrows move between tabs while the control itself has the focus.
  control->SetFocus();
  Pump();
  // From page 2 the arrow skips disabled page 1 as well and lands on 0. End then goes to the last
  // tab.
  PressKeys({VK_LEFT});
  EXPECT_EQ(control->GetActivePageIndex(), 0);
  PressKeys({VK_END});
  EXPECT_EQ(control->GetActivePageIndex(), 2);
}

TEST_F(PageControlTest, SheetsJoinLeaveAndMoveBetweenControls) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B", u"C"});
  TkxPageControl* other = Add<TkxPageControl>(form, 10, 220, 100, 60);
  TkxTabSheet* a = control->GetPages(0);
  TkxTabSheet* b = control->GetPages(1);
  TkxTabSheet* c = control->GetPages(2);
  EXPECT_EQ(a->GetParent(), control);
  EXPECT_EQ(control->GetActivePage(), a) << "the first page joining becomes active";

  // Only a page control can hold a sheet.
  EXPECT_THROW(b->SetParent(form), EAbort);
  EXPECT_EQ(b->GetPageControl(), control);
  // Setting the parent to another page control amounts to a full move: the sheet leaves the old
  // list, joins the new one and, as the first page there, becomes active.
  b->SetParent(other);
  EXPECT_EQ(b->GetPageControl(), other);
  EXPECT_EQ(other->GetActivePage(), b);
  EXPECT_EQ(control->GetPageCount(), 2);
  // The sheet comes back at the end, so the order is now A, C, B. That matters for the removal
  // below, where B has no page after it.
  b->SetPageControl(control);

  // Removing the active page activates the next accessible one, else the previous one.
  control->SetActivePage(b);
  c->SetTabVisible(false);
  b->Free();
  EXPECT_EQ(control->GetActivePage(), a) << "c's tab is hidden: a is next";
  // Only C is left and its tab is hidden, so there is no accessible successor and no page becomes
  // active, although the control still holds one page. The sheet itself survives, without parent
  // and hidden.
  a->SetPageControl(nullptr);
  EXPECT_EQ(control->GetActivePage(), nullptr);
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_FALSE(a->GetVisible());
  a->Free();
  EXPECT_EQ(control->GetPageCount(), 1);
}

// Even while a handler of OnChanging is assigned: a move does not change the selection, so it
// asks and tells nothing.
TEST_F(PageControlTest, MovingAPageKeepsTheActivePagesTabSelected) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B", u"C"});
  TkxTabSheet* b = control->GetPages(1);
  TkxTabSheet* c = control->GetPages(2);
  control->SetActivePage(b);
  Log log;
  Record(control, log);
  try {
    // An index equal to the page count is out of range: with three pages the valid ones are 0 to
    // 2. The failure line after the call is reached only if nothing is thrown.
    b->SetPageIndex(3);
    ADD_FAILURE() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(String(e.Message()), u"3 is an invalid PageIndex value.  PageIndex must be between 0 and 2");
  }
  EXPECT_EQ(b->GetPageIndex(), 1) << "nothing moved";
  // The translation takes the same two arguments in the same order, the index asked for and the
  // highest valid one.
  kxSetResStringTranslation(&skxPCPageIndexError, u"Seite %d gibt es nicht (0 bis %d)");
  try {
    b->SetPageIndex(3);
    ADD_FAILURE() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(String(e.Message()), u"Seite 3 gibt es nicht (0 bis 2)") << "the translation is used";
  }
  // Translations outlive this test's objects, so they are cleared here to keep later tests on the
  // original text.
  kxClearResStringTranslations();

  // The order becomes B, A, C. The tab list, the tab drawn as selected and the tab order of the
  // sheets must all follow the move, while B stays active.
  b->SetPageIndex(0);
  EXPECT_EQ(control->GetPages(0), b);
  EXPECT_EQ(TabIndex(control), 0);
  EXPECT_EQ(control->GetProperties()->GetTabs()->GetTabs(0)->GetCaption(), u"B");
  EXPECT_EQ(TabInfo(control, control->GetViewInfo()->GetMainTabVisibleIndex())->GetCaption(), u"B");
  EXPECT_EQ(c->GetTabOrder(), 2);
  EXPECT_EQ(b->GetTabOrder(), 0);
  EXPECT_EQ(log, Log{});

  // Now a different page jumps in front of the active one: C, B, A. The selected index has to go
  // from 0 to 1 so that it still names B.
  c->SetPageIndex(0);
  EXPECT_EQ(TabIndex(control), 1) << "the active page moved up by one";
  EXPECT_EQ(control->GetActivePage(), b);
}

// The new page is selected by its own list index, which is also its image index; a hidden tab
// before it makes that differ from its tab's visible index.
TEST_F(PageControlTest, ANewTabSelectsTheNewPageWithItsOwnImage) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B", u"C"});
  control->GetPages(1)->SetTabVisible(false);
  // Starts at a value that is neither an index nor the usual -1, so an event that never fired
  // cannot be mistaken for a report.
  int created = -2;
  control->SetOnNewTabCreate([&](TObject*, int AIndex) { created = AIndex; });
  control->GetProperties()->NewTabButtonClick();
  ASSERT_EQ(control->GetPageCount(), 4);
  TkxTabSheet* page = control->GetPages(3);
  EXPECT_EQ(control->GetActivePage(), page);
  EXPECT_EQ(TabIndex(control), 3);
  EXPECT_EQ(page->GetImageIndex(), 3);
  // Here the visible index is meant. The list holds A, B, C and the new page at 3, but with B
  // hidden the new tab is third among the visible ones, so its index there is 2.
  EXPECT_EQ(page->GetTabIndex(), 2);
  EXPECT_EQ(created, 3);
  // A page made by the button has no owner, unlike the sheets from the fixture, which the form
  // owns.
  EXPECT_EQ(page->GetOwner(), nullptr);
}

TEST_F(PageControlTest, TabsMirrorTheirPagesAndTakeTheirColours) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B"});
  TkxTabSheet* b = control->GetPages(1);
  // The tab is fetched once, before the changes, so the checks below also show that later changes
  // to the sheet reach this same object.
  TkxTab* tab = b->GetTab();
  b->SetCaption(u"Bee");
  b->SetEnabled(false);
  b->SetImageIndex(4);
  b->SetHighlighted(true);
  b->SetAllowCloseButton(false);
  EXPECT_EQ(tab->GetCaption(), u"Bee");
  EXPECT_FALSE(tab->GetEnabled());
  EXPECT_EQ(tab->GetStoredImageIndex(), 4);
  EXPECT_TRUE(tab->GetHighlighted());
  EXPECT_FALSE(control->GetProperties()->IsTabCloseAllowed(tab));

  // The page's own hint wins over the caption.
  control->GetProperties()->SetShowTabHints(true);
  b->SetTabHint(u"The second page");
  EXPECT_EQ(control->GetProperties()->GetTabHint(TabInfo(control, 1)), u"The second page");

  auto* viewInfo = static_cast<TkxPageControlViewInfo*>(control->GetViewInfo());
  TkxTabSheet* a = control->GetPages(0);
  // Checked before any colour is set, so the change to true can be put down to SetColor alone.
  // clDefault further down is the answer for a tab without a colour of its own.
  EXPECT_FALSE(viewInfo->IsActivePageColored());
  a->SetColor(clYellow);
  EXPECT_TRUE(viewInfo->IsActivePageColored());
  EXPECT_EQ(viewInfo->GetActivePageColor(), clYellow);
  EXPECT_EQ(viewInfo->GetTabColor(0), clDefault) << "only with the option";
  control->SetOptions(control->GetOptions() + pcoUsePageColorForTab);
  EXPECT_EQ(viewInfo->GetTabColor(0), clYellow);
  EXPECT_EQ(viewInfo->GetTabColor(1), clDefault) << "a page taking its parent's colour";
}

TEST_F(PageControlTest, AHiddenFormTurnsPagesAwayFromItsActiveControl) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"Streaming", u"Settings"});
  auto* editor = Add<TTestPanel>(control->GetPages(0), 10, 10, 50, 20);
  editor->SetTabStop(true);
  form->Show();
  Pump();
  editor->SetFocus();
  Pump();
  // Hiding the form leaves its active control on the editor, which the assertion confirms;
  // otherwise the test would not cover turning away from it.
  form->Hide();
  Pump();
  ASSERT_EQ(form->GetActiveControl(), editor);
  // As the settings button does before showing the window again.
  control->SetActivePageIndex(1);
  // Page 0 is no longer active by now, so hiding its tab must not change the page again.
  control->GetPages(0)->SetTabVisible(false);
  EXPECT_EQ(control->GetActivePageIndex(), 1);
  EXPECT_NE(form->GetActiveControl(), editor);
  form->Show();
  Pump();
  // IsWindowVisible takes the ancestors into account, so the editor counts as hidden when its page
  // is, and the new page counts as visible only with the form shown as well.
  EXPECT_TRUE(IsWindowVisible(control->GetPages(1)->GetHandle()));
  EXPECT_FALSE(IsWindowVisible(editor->GetHandle()));
}

TEST_F(PageControlTest, RemovingTheActivePageLeavesItHiddenEvenWhenItsSuccessorIsRefused) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A", u"B"});
  TkxTabSheet* a = control->GetPages(0);
  control->SetOnPageChanging([](TObject*, TkxTabSheet*, bool& AAllow) { AAllow = false; });
  // Leaving is not itself put to the question; only the turn to the successor is. With that
  // refused, the removed sheet still goes, and the control ends with no page and no selected tab.
  a->SetPageControl(nullptr);
  EXPECT_EQ(control->GetActivePage(), nullptr);
  EXPECT_EQ(TabIndex(control), -1);
  EXPECT_FALSE(a->GetVisible());
  a->Free();
}

// The page shown as the active tab closes hides its own tab as it shows (its OnShow or OnResize):
// the page goes with its tab, and the one after it shows, or none is left.
TEST_F(PageControlTest, APageThatHidesItsTabAsItShowsGoesWithIt) {
  const struct {
    const char* Name;
    std::vector<String> Captions;
    bool OnResize;
    int ActivePageIndex;
  } cases[] = {
      {"OnShow, a page after it", {u"A", u"B", u"C"}, false, 1},
      {"OnResize, a page after it", {u"A", u"B", u"C"}, true, 1},
      {"OnShow, the last page", {u"A", u"B"}, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* form = NewForm();
    TkxPageControl* control = NewPageControl(form, c.Captions);
    control->GetProperties()->SetCloseButtonMode(cbmEveryTab);
    form->Show();
    Pump();
    TkxTabSheet* b = control->GetPages(1);
    // One handler serves both events, so the rows differ solely in the moment at which the tab is
    // hidden.
    const TNotifyEvent hide([b](TObject*) { b->SetTabVisible(false); });
    if (c.OnResize)
      b->SetOnResize(hide);
    else
      b->SetOnShow(hide);
    TkxTabViewInfo* tab = TabInfo(control, 0);
    // Needs the close buttons switched on above. The assertion stops the test before the click
    // dereferences the button's info.
    ASSERT_NE(tab->GetCloseButtonInfo(), nullptr);
    kx::win::InjectClick(POINT(control->ClientToScreen(tab->GetCloseButtonInfo()->AbsoluteBounds().CenterPoint())));
    Pump();
    // Only the closed page is gone. B has merely lost its tab and still counts as a page.
    ASSERT_EQ(control->GetPageCount(), static_cast<int>(c.Captions.size()) - 1);
    EXPECT_FALSE(b->GetTabVisible());
    EXPECT_FALSE(b->GetVisible());
    EXPECT_EQ(control->GetActivePageIndex(), c.ActivePageIndex);
    EXPECT_EQ(TabIndex(control), c.ActivePageIndex);
    if (c.ActivePageIndex >= 0) {
      EXPECT_TRUE(control->GetPages(c.ActivePageIndex)->GetVisible());
    }
    form->Free();
    Pump();
  }
}

TEST_F(PageControlTest, AFormDockedInGetsAPageOfItsOwnAndTakesItAwayWhenItLeaves) {
  TForm* form = NewForm(400, 300);
  TkxPageControl* control = NewPageControl(form, {u"First"});
  control->SetDockSite(true);
  form->Show();
  auto* docked = NewObject<TForm>(Application);
  docked->SetCaption(u"Docked");
  docked->SetBounds(500, 400, 120, 90);
  docked->Show();
  Pump();
  Log log;
  // Recorded before docking, when one page exists. The page created for the docked form has no
  // logging OnShow, which is why the expected log has "hide 0" but no show entry.
  Record(control, log);
  ASSERT_TRUE(docked->ManualDock(control));
  ASSERT_EQ(control->GetPageCount(), 2);
  TkxTabSheet* page = control->GetPages(1);
  EXPECT_EQ(page->GetCaption(), u"Docked");
  EXPECT_EQ(page->GetOwner(), control);
  EXPECT_EQ(docked->GetParent(), page);
  EXPECT_EQ(docked->GetHostDockSite(), control);
  EXPECT_EQ(docked->GetAlign(), alClient);
  EXPECT_EQ(control->GetActivePage(), page);
  EXPECT_EQ(log, (Log{"page changing to 1", "hide 0", "change"}));

  // Its text names the page up to the first line break; hiding it hides the tab.
  docked->SetCaption(u"Renamed\r\nsecond line");
  EXPECT_EQ(page->GetCaption(), u"Renamed");
  docked->SetVisible(false);
  EXPECT_FALSE(page->GetTabVisible());
  docked->SetVisible(true);
  EXPECT_TRUE(page->GetTabVisible());

  // The page control may keep it; letting it go frees the page and shows the next one.
  bool keep = true;
  // Reads keep at each request, so the same handler first refuses to let the form go and later
  // allows it.
  control->SetOnUnDock([&](TObject*, TControl*, TWinControl*, bool& AAllow) { AAllow = !keep; });
  EXPECT_FALSE(docked->ManualFloat(TRect(300, 200, 420, 290)));
  EXPECT_EQ(control->GetPageCount(), 2);
  keep = false;
  // Hiding the docked form took the selection off its page, and with two pages showing the tab
  // again activates nothing. The page is made active again so that its removal has to pass the
  // selection on to page 0.
  control->SetActivePageIndex(1);
  EXPECT_TRUE(docked->ManualFloat(TRect(300, 200, 420, 290)));
  EXPECT_EQ(docked->GetParent(), nullptr);
  EXPECT_EQ(docked->GetAlign(), alNone);
  EXPECT_EQ(docked->GetBoundsRect(), TRect(300, 200, 420, 290));
  ASSERT_EQ(control->GetPageCount(), 1);
  EXPECT_EQ(control->GetActivePageIndex(), 0);

  // Docked again, and once more into the same control: it moves to the last page and still fills
  // it, and its page is not taken for one that leaves when another client goes.
  ASSERT_TRUE(docked->ManualDock(control));
  // Adds a page after the docked form's, at index 2. Without it the form would already be on the
  // last page and docking again could not show a move.
  NewObject<TkxTabSheet>(form)->SetPageControl(control);
  ASSERT_EQ(control->GetPageCount(), 3);
  EXPECT_EQ(docked->GetParent(), control->GetPages(1));
  ASSERT_TRUE(docked->ManualDock(control));
  // The count stays at 3: the form gets a new page at the end and its former page is removed, so
  // it sits at index 2 and not 3.
  EXPECT_EQ(control->GetPageCount(), 3);
  EXPECT_EQ(docked->GetParent(), control->GetPages(2));
  EXPECT_EQ(docked->GetAlign(), alClient);
  auto* other = NewObject<TForm>(Application);
  other->Show();
  ASSERT_TRUE(other->ManualDock(control));
  ASSERT_EQ(control->GetPageCount(), 4);
  // Docking to nothing takes the second form out again. The first form must keep its page, though
  // it too has been docked and moved within this control.
  other->Dock(nullptr, TRect(10, 10, 110, 90));
  EXPECT_EQ(docked->GetParent(), control->GetPages(2));
  other->Free();
}

TEST_F(PageControlTest, InADesignerAControlDroppedOnItGoesToItsParent) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"A"});
  control->SetDesigning(true);
  auto* panel = NewObject<TTestPanel>(form);
  panel->SetBounds(5, 40, 30, 20);
  panel->SetParent(control);
  EXPECT_EQ(panel->GetParent(), form);
  // The panel keeps its place on the screen when it changes parent. Its position (5, 40) is
  // shifted by the control's own (10, 10) to (15, 50), and the size of 30 by 20 gives the right
  // and bottom edges 45 and 70.
  EXPECT_EQ(panel->GetBoundsRect(), TRect(15, 50, 45, 70));
  auto* sheet = NewObject<TkxTabSheet>(form);
  sheet->SetParent(control);
  EXPECT_EQ(sheet->GetParent(), control) << "a sheet stays";
  auto* inner = Add<TTestPanel>(sheet, 1, 1, 10, 10);
  EXPECT_EQ(inner->GetParent(), sheet) << "and so does what is dropped on it";
}

TEST_F(PageControlTest, ItsLookAndFeelTakesWhatItDoesNotSetFromTheRoot) {
  TForm* form = NewForm();
  TkxPageControl* control = NewPageControl(form, {u"Video/audio settings", u"Logo / watermark"});
  TkxLookAndFeel* look = control->GetLookAndFeel();
  // Kind and native style are set on the control itself, the skin name is not. The root then
  // changes both kind and skin name, so one value must stay local and the other must come from the
  // root.
  look->SetKind(lfStandard);
  look->SetNativeStyle(false);
  GetRootLookAndFeel()->SetKind(lfOffice11);
  GetRootLookAndFeel()->SetSkinName(u"MirkalonStyle");
  EXPECT_EQ(look->GetKind(), lfStandard);
  EXPECT_EQ(look->GetSkinName(), u"MirkalonStyle");
  EXPECT_EQ(control->GetPainter()->ClassType(), TkxPCTabsPainter::StaticClass()) << "its own kind's style";
  form->Free();
}

// The sheet shows the page control's page background through its own window.
TEST_F(PageControlTest, ThePictureShowsRaisedTabsJoinedToThePage) {
  TForm* form = NewForm(240, 120);
  TkxPageControl* control = NewPageControl(form, {u"Streaming", u"Settings"});
  control->SetBounds(8, 8, 220, 100);
  control->GetPages(0)->SetColor(clWhite);
  control->GetPages(0)->SetParentColor(false);
  form->Show();
  Pump();
  auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
  ASSERT_TRUE(shot);
  const TRect page = control->GetPages(0)->GetBoundsRect();
  EXPECT_EQ(page, control->GetViewInfo()->PageClientRect());
  // The sample lies 5 pixels inside the page's corner, clear of its edge. The mask drops the top
  // byte, so only the colour is compared.
  EXPECT_EQ(shot->Pixel(page.Left + 5, page.Top + 5) & 0xFFFFFF, 0xFFFFFFu) << "the page colour";
  kx::testing::ExpectMatchesReference(*shot, "pagecontrol_two_pages", kx::testing::kAntiAliasedText);
}

// What a handler draws after a tab is painted shows on the screen over the tab, where the view
// info says its caption lies.
TEST_F(PageControlTest, AfterATabIsPaintedItsHandlerDrawsOverIt) {
  TForm* form = NewForm(240, 120);
  TkxPageControl* control = NewPageControl(form, {u"Streaming", u"Settings", u"Log"});
  control->SetBounds(8, 8, 220, 100);
  std::vector<int> painted;
  TkxCustomTabControlViewInfo* info = control->GetViewInfo();
  // The rectangles kept in a tab's view info are turned into control coordinates by
  // GetControlRect. The data handed to the handler must already be in those, as it draws on the
  // control's canvas.
  info->SetOnAfterPaintTab([&](TObject* ASender, TkxCanvas* ACanvas, TkxTab* ATab,
                               const TkxPCOutTabImageAndTextData& AData) {
    EXPECT_EQ(ASender, control);
    EXPECT_EQ(ATab, info->Tab(AData.TabVisibleIndex)->FTab);
    EXPECT_EQ(AData.TabTextRect,
              info->Tab(AData.TabVisibleIndex)->GetControlRect(info->Tab(AData.TabVisibleIndex)->FTextRect));
    painted.push_back(AData.TabVisibleIndex);
    if (AData.TabVisibleIndex == 1) ACanvas->FillRect(AData.TabTextRect, clLime);
  });
  form->Show();
  Pump();
  // Tabs may be painted more than once and in any order before the queue is empty. Sorting and
  // dropping duplicates leaves the question of which tabs were painted at all.
  std::sort(painted.begin(), painted.end());
  painted.erase(std::unique(painted.begin(), painted.end()), painted.end());
  EXPECT_EQ(painted, (std::vector<int>{0, 1, 2}));
  auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
  ASSERT_TRUE(shot);
  const TPoint over = info->Tab(1)->GetControlRect(info->Tab(1)->FTextRect).CenterPoint();
  EXPECT_EQ(shot->Pixel(over.X, over.Y) & 0xFFFFFF, pc_test::rgb(clLime));
  // Tab 2 is the counter-check: the handler ran for it too but drew nothing, so the fill must not
  // have spread beyond the rectangle given for tab 1.
  const TPoint other = info->Tab(2)->GetControlRect(info->Tab(2)->FTextRect).CenterPoint();
  EXPECT_NE(shot->Pixel(other.X, other.Y) & 0xFFFFFF, pc_test::rgb(clLime));
}

// One list as both the images and the hot images: freed as it is, or after the control let go of
// it as the hot images, the control forgets it everywhere, so no tab draws from a freed list.
TEST_F(PageControlTest, AListThatIsBothImagesAndHotImagesIsForgottenWhenFreed) {
  for (const bool hotLetGoFirst : {false, true}) {
    SCOPED_TRACE(hotLetGoFirst ? "hot images let go first" : "freed while both");
    TForm* form = NewForm(240, 120);
    TkxPageControl* control = NewPageControl(form, {u"Streaming", u"Settings"});
    auto* images = NewObject<TCustomImageList>(form);
    auto image = kx::graphics_test::SolidBitmap(16, 16, clRed);
    for (int i = 0; i < 2; ++i) images->AddMasked(image.get(), clNone);
    control->SetImages(images);
    // The control now refers to one list in two roles. Letting go of one role must not end its
    // interest in the list's destruction, as the other role still points to it.
    control->GetProperties()->SetHotImages(images);
    for (int i = 0; i < 2; ++i) control->GetPages(i)->SetImageIndex(i);
    form->Show();
    Pump();
    if (hotLetGoFirst) control->GetProperties()->SetHotImages(nullptr);
    images->Free();
    EXPECT_EQ(control->GetImages(), nullptr);
    EXPECT_EQ(control->GetProperties()->GetHotImages(), nullptr);
    // Painted, and hot under the mouse, with what is left.
    control->Repaint();
    // Hot painting is where the hot images would be used, so the mouse is put over a tab after the
    // list is gone. Moving alone selects nothing, so tab 0 stays selected.
    kx::win::InjectMouseMove(TabPoint(control, 1));
    Pump();
    EXPECT_EQ(TabIndex(control), 0);
    form->Free();
    Pump();
  }
}

// --- the go-to menu ------------------------------------------------------------------------------------

// An item of the go-to menu; the selected tab's is checked and bold.
struct MenuItemRecord {
  std::string Caption;
  // The tab's visible index, not the page index and not the position in the menu. In the tests
  // below "delta" is page 4 but carries 3, because the page before it is hidden; the disabled page
  // still counts.
  int Tag;
  int ImageIndex;
  bool Selected;
  bool operator==(const MenuItemRecord&) const = default;
};

class GoMenuTest : public PageControlTest {
protected:
  // Clicks the go-to button of a shown control; once its menu shows, AInMenu acts in the menu's
  // loop. Esc closes a menu that AInMenu left open.
  static void ClickGoButton(TkxPageControl* AControl, std::function<void(TPopupMenu*)> AInMenu) {
    const TRect button = AControl->GetViewInfo()->GetNavigatorButtonInfo(nbGoDialog)->FBounds;
    // Scheduled before the click because an open menu runs its own message loop: the code after
    // the click does not go on until the menu closes, so whatever is done in the menu has to come
    // from the clock.
    pc_test::OnTheClock(10, [AControl, AInMenu] {
      TPopupMenu* menu = pc_test::OpenGoMenu(AControl);
      ASSERT_NE(menu, nullptr);
      AInMenu(menu);
      // AInMenu may already have closed the menu by choosing an item. Without this check, a menu
      // left open would keep the test waiting in the menu's loop.
      if (AControl->GetController()->IsGoDialogShowing()) {
        kx::win::InjectKey(VK_ESCAPE, true);
        kx::win::InjectKey(VK_ESCAPE, false);
      }
    });
    kx::win::InjectMouseMove(POINT(AControl->ClientToScreen(button.CenterPoint())));
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
    // Holds for both outcomes, an item chosen or Esc pressed: the controller must know that the
    // menu is gone.
    EXPECT_FALSE(AControl->GetController()->IsGoDialogShowing());
  }
  static std::vector<MenuItemRecord> Items(TPopupMenu* AMenu) {
    std::vector<MenuItemRecord> items;
    for (int i = 0; i < AMenu->GetItems()->GetCount(); ++i) {
      TMenuItem* item = AMenu->GetItems()->GetItem(i);
      // Checked and default, which shows as bold, have to agree on each item; the record then
      // needs to store just one of them.
      EXPECT_EQ(item->GetChecked(), item->GetDefault()) << StringToUTF8(item->GetCaption());
      items.push_back({StringToUTF8(item->GetCaption()), static_cast<int>(item->GetTag()),
                       item->GetImageIndex(), item->GetChecked()});
    }
    return items;
  }
  static void ClickItem(TPopupMenu* AMenu, int AIndex) {
    RECT r{};
    // Without a window handle the rectangle is looked up through the popup menu itself and comes
    // in screen coordinates, as the injected mouse needs. AIndex is the position in the menu, not
    // the tag.
    ASSERT_TRUE(GetMenuItemRect(nullptr, AMenu->GetHandle(), static_cast<UINT>(AIndex), &r));
    kx::win::InjectMouseMove({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    kx::win::InjectMouseButton(VK_LBUTTON, false);
  }
};

// The menu opens under the button's left end with the control's images, one item per tab that
// can be chosen, scrolled out or not; a hidden or disabled tab has none.
TEST_F(GoMenuTest, ListsTheTabsThatCanBeChosenAndChecksTheSelectedOne) {
  TForm* form = NewForm(400, 200);
  TkxPageControl* control = NewPageControl(
      form, {u"&Zeta", u"alpha", u"Beta", u"Gamma", u"delta", u"A long caption", u"Another long caption"});
  control->SetWidth(160);
  control->GetPages(2)->SetEnabled(false);
  // Lets disabled tabs be accessed elsewhere, yet the expected lists lack "Beta" all the same: the
  // menu goes by the tab being enabled.
  control->GetProperties()->SetAllowDisabledTabAccess(true);
  control->GetPages(3)->SetTabVisible(false);
  auto* images = NewObject<TCustomImageList>(form);
  auto image = kx::graphics_test::SolidBitmap(16, 16, clRed);
  for (int i = 0; i < 20; ++i) images->AddMasked(image.get(), clNone);
  control->SetImages(images);
  // Image numbers 10 to 16 give the page index plus 10, so the expected items reveal the page even
  // where the tag differs: "delta" has tag 3 and image 14.
  for (int i = 0; i < control->GetPageCount(); ++i) control->GetPages(i)->SetImageIndex(10 + i);
  control->SetActivePageIndex(1);
  form->Show();
  Pump();
  ASSERT_TRUE(TabInfo(control, 5)->GetVisibleRect().IsEmpty()) << "the last tab is scrolled out";

  struct Case {
    const char* Name;
    bool Sort;
    int ActivePageIndex;
    std::vector<MenuItemRecord> Items;
  };
  // The sort ignores the ampersand and letter case, so "&Zeta" comes last and "alpha" falls
  // between the two long captions. Tags and images travel with their items, so sorting changes the
  // order and nothing else.
  const Case cases[] = {
      {"in tab order",
       false,
       1,
       {{"&Zeta", 0, 10, false},
        {"alpha", 1, 11, true},
        {"delta", 3, 14, false},
        {"A long caption", 4, 15, false},
        {"Another long caption", 5, 16, false}}},
      {"sorted without markers and case",
       true,
       1,
       {{"A long caption", 4, 15, false},
        {"alpha", 1, 11, true},
        {"Another long caption", 5, 16, false},
        {"delta", 3, 14, false},
        {"&Zeta", 0, 10, false}}},
      {"none checked without a selected tab",
       false,
       -1,
       {{"&Zeta", 0, 10, false},
        {"alpha", 1, 11, false},
        {"delta", 3, 14, false},
        {"A long caption", 4, 15, false},
        {"Another long caption", 5, 16, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The control is reused across the rows, so the sort option is set or cleared explicitly each
    // time and does not carry over.
    TkxPCOptions options = control->GetOptions() + pcoGoDialog;
    if (c.Sort)
      options.Include(pcoSort);
    else
      options.Exclude(pcoSort);
    control->SetOptions(options);
    control->SetActivePageIndex(c.ActivePageIndex);
    Pump();
    const TRect button = control->GetViewInfo()->GetNavigatorButtonInfo(nbGoDialog)->FBounds;
    // Filled while the menu is open and checked after it has closed. The handler makes no choice,
    // so ClickGoButton ends the menu with Esc and the active page must be unchanged.
    std::vector<MenuItemRecord> items;
    TCustomImageList* menuImages = nullptr;
    TComponent* owner = nullptr;
    RECT shown{};
    ClickGoButton(control, [&](TPopupMenu* AMenu) {
      items = Items(AMenu);
      menuImages = AMenu->GetImages();
      owner = AMenu->GetOwner();
      // "#32768" is the window class Windows gives to menus, so this finds the open popup and
      // records where it stands on the screen.
      GetWindowRect(FindWindowW(u"#32768", nullptr), &shown);
    });
    EXPECT_EQ(items, c.Items);
    EXPECT_EQ(menuImages, images);
    EXPECT_EQ(owner, control);
    EXPECT_EQ(TPoint(shown.left, shown.top), control->ClientToScreen(TPoint(button.Left, button.Bottom)));
    EXPECT_EQ(control->GetActivePageIndex(), c.ActivePageIndex) << "closed without a choice";
  }
}

// An item chosen by the mouse or by its key selects its tab through the ordinary questions and
// events, as a click on the tab does.
TEST_F(GoMenuTest, AnItemSelectsItsTabThroughTheOrdinaryEvents) {
  enum class By { Mouse, Key };
  for (By by : {By::Mouse, By::Key}) {
    SCOPED_TRACE(by == By::Mouse ? "by the mouse" : "by its key");
    TForm* form = NewForm(400, 200);
    TkxPageControl* control = NewPageControl(form, {u"One", u"Two", u"&Three"});
    control->SetOptions(control->GetOptions() + pcoGoDialog);
    control->GetPages(1)->SetTabVisible(false);
    control->SetActivePageIndex(0);
    form->Show();
    Pump();
    Log log;
    Record(control, log);
    std::vector<MenuItemRecord> items;
    ClickGoButton(control, [&](TPopupMenu* AMenu) {
      items = Items(AMenu);
      if (by == By::Mouse) {
        ClickItem(AMenu, 1);
      } else {
        // T is the letter marked in "&Three". Page "Two" is hidden and has no item, so no second
        // caption starts with that letter.
        kx::win::InjectKey('T', true);
        kx::win::InjectKey('T', false);
      }
    });
    // Page 2 appears as the second item with tag 1, its visible index, while the log below names
    // page 2. The test thus catches a tag taken for a page index. An image index of -1 means no
    // image was set.
    EXPECT_EQ(items, (std::vector<MenuItemRecord>{{"One", 0, -1, true}, {"&Three", 1, -1, false}}));
    EXPECT_EQ(log, (Log{"changing", "page changing to 2", "hide 0", "show 2", "change"}));
    EXPECT_EQ(control->GetActivePageIndex(), 2);
    EXPECT_EQ(TabIndex(control), 2);
    form->Free();
    Pump();
  }
}

} // namespace

// A form definition keeps the pages in page order and names the active one; a disabled active
// page is not shown after reading.
TEST_F(PageControlTest, AStoredFormReadsBackItsPagesInOrderWithTheActiveOne) {
  // Reading a form creates its components from the class names in the stream, so both classes have
  // to be registered beforehand.
  RegisterClasses({TkxPageControl::StaticClass(), TkxTabSheet::StaticClass()});
  TForm* form = NewForm();
  form->SetName(u"Stored");
  auto* control = NewObject<TkxPageControl>(form);
  control->SetName(u"Pages");
  control->SetBounds(10, 10, 300, 200);
  control->SetParent(form);
  pc_test::AddSheets(control, {u"A", u"B", u"C"}, form);
  // The control is found by name in the copy, and the active page is stored by name, so the
  // components need names of their own.
  for (int i = 0; i < 3; ++i) control->GetPages(i)->SetName(u"Sheet" + IntToStr(i));
  control->GetPages(2)->SetPageIndex(0); // C A B, made last, stored first
  // Index 1 is now A, because the move gave the order C, A, B. B, at index 2, is disabled but not
  // active, so it must not affect what is shown.
  control->SetActivePageIndex(1);
  control->GetPages(2)->SetEnabled(false);
  // Writes the form and reads it into a new one without an owner. The caller receives that form
  // through ACopy and has to free it; the returned control belongs to it and is gone afterwards.
  // The result is null if the control was not found.
  const auto read_back = [&](TForm*& ACopy) {
    TMemoryStream stream;
    stream.WriteComponent(form);
    ACopy = new TForm(nullptr);
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    stream.SetPosition(0);
    stream.ReadComponent(ACopy);
    return dynamic_cast<TkxPageControl*>(ACopy->FindComponent(u"Pages"));
  };
  TForm* copy = nullptr;
  TkxPageControl* read = read_back(copy);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetPageCount(), 3);
  std::string order;
  for (int i = 0; i < 3; ++i) order += StringToUTF8(read->GetPages(i)->GetCaption());
  EXPECT_EQ(order, "CAB");
  EXPECT_EQ(read->GetActivePageIndex(), 1);
  EXPECT_EQ(TabIndex(read), 1);
  EXPECT_TRUE(read->GetPages(1)->GetVisible());
  EXPECT_FALSE(read->GetPages(0)->GetVisible());
  EXPECT_FALSE(read->GetProperties()->GetTabs()->GetTabs(2)->GetEnabled());
  copy->Free();

  // Now the active page A is disabled in the original and the round trip is repeated. The copy
  // comes back with no active page and no selected tab instead of turning to another page.
  control->GetPages(1)->SetEnabled(false);
  read = read_back(copy);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetActivePage(), nullptr);
  EXPECT_EQ(TabIndex(read), -1);
  EXPECT_FALSE(read->GetPages(1)->GetVisible());
  copy->Free();
}
