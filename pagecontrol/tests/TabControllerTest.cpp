// The controller through the real input path: presses, releases, the arrows held on the test
// clock, the wheel, the middle button and the keys of a page control in a shown form.

#include <climits>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/kxGraphics.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCGoDialog.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "pagecontrol/tests/TestTabControl.h"
#include "platform/framework/Menus.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "platform/win/clock.h"


namespace {

// The Tabs style under an id of its own, noting which tabs it is asked to repaint.
class TRepaintCountingPainter : public TkxPCTabsPainter {
  KX_CLASS(TRepaintCountingPainter, TkxPCTabsPainter)
  using TkxPCTabsPainter::TkxPCTabsPainter;
  // The test selects this painter with SetStyle(99), so the number must not be that of another
  // registered style.
  static TkxPCStyleID GetStyleID() { return 99; }
  static String GetStyleName() { return u"RepaintCounting"; }
  // Answering false here and in IsDefault claims neither a look and feel nor the default role; the
  // test reaches the style by its number.
  static bool HasLookAndFeel(TkxLookAndFeel*) { return false; }
  static bool IsDefault(TkxLookAndFeel*) { return false; }
  void RepaintTab(int ATabVisibleIndex, TkxPCTabChange AChange) override {
    // The index is noted before the inherited call, which still does the real repainting. A set
    // drops repeats, so the checks tell which tabs were repainted and not how often.
    Repainted.insert(ATabVisibleIndex);
    TkxPCTabsPainter::RepaintTab(ATabVisibleIndex, AChange);
  }
  // Static, so the test reads it without holding the painter. It keeps its contents from one mouse
  // move to the next and has to be cleared before the move that is to be measured.
  static inline std::set<int> Repainted;
};
KX_CLASS_INFO(TRepaintCountingPainter) {}

// A go-to menu that counts how often it opens; a press waiting when it returns is the click on
// the control that closed it.
class TCountingGoMenu : public TkxPCCustomInternalPopupMenu {
  KX_CLASS(TCountingGoMenu, TkxPCCustomInternalPopupMenu)
  explicit TCountingGoMenu(TObject* AOwner) : TkxPCCustomInternalPopupMenu(AOwner) {}
  void AddMenuItem(const String&, int, int, bool) override {}
  // A plain TComponent does for the menu class, since the Popup below opens nothing.
  TComponentClass GetPopupMenuClass() override { return TComponent::StaticClass(); }
  void AssignImages(TCustomImageList*) override {}
  bool Popup(int, int) override {
    ++Shown;
    // Only the press comes from here; the test sends the release that belongs to it.
    if (ClosedByPress) kx::win::InjectMouseButton(1, true);
    return true;
  }
  static inline int Shown = 0;
  // Read at the moment Popup runs, so a test sets it before the click it is meant for.
  static inline bool ClosedByPress = true;
};
KX_CLASS_INFO(TCountingGoMenu) {}

// The helpers that inject input or move the clock handle the waiting messages before they return,
// so a test can read the control's state right after the call. Press moves the mouse before the
// button goes down, while Release leaves the mouse alone: a release lands wherever the last move
// put it.
class TabControllerTest : public pc_test::FixedRowsTest {
protected:
  // A shown page control of the given width with one page per caption, the first active.
  TkxPageControl* Shown(int ACount, int AWidth = 300) {
    TForm* form = NewForm();
    auto* control = Add<TkxPageControl>(form, 10, 10, AWidth, 200);
    pc_test::AddNumberedSheets(control, ACount, form);
    // The form is shown and its messages handled before the control takes the focus. Injected keys
    // go to the focused control, so the key tests rest on this order.
    form->Show();
    Pump();
    control->SetFocus();
    Pump();
    return control;
  }
  // Serves the go-to button as well as the arrows. The button must be in the present layout, which
  // the tests assert beforehand, because its info is used without a check. The point comes from
  // the bounds at the time of the call and holds until the next layout.
  static POINT ArrowPoint(TkxPageControl* AControl, TkxPCNavigatorButton AButton) {
    return Screen(AControl, Info(AControl)->GetNavigatorButtonInfo(AButton)->FBounds.CenterPoint());
  }
  // P is a screen point. The button number goes straight to InjectMouseButton: 1 by default, 4 in
  // the middle-button test.
  static void Press(POINT P, UINT AButton = 1) {
    kx::win::InjectMouseMove(P);
    kx::win::InjectMouseButton(AButton, true);
    Pump();
  }
  static void Release(UINT AButton = 1) {
    kx::win::InjectMouseButton(AButton, false);
    Pump();
  }
  // Keys go down in the order given and up in reverse, so a modifier named first is still held
  // when the next key arrives: {VK_MENU, 'X'} is Alt down, X down, X up, Alt up.
  static void Keys(std::initializer_list<UINT> AKeys) {
    for (UINT key : AKeys) kx::win::InjectKey(key, true);
    for (auto it = std::rbegin(AKeys); it != std::rend(AKeys); ++it) kx::win::InjectKey(*it, false);
    Pump();
  }
  // The test clock is moved in one step instead of waiting, which lets a test stand exactly on
  // either side of a deadline, such as 299 ms and then 1 more.
  static void Tick(ULONGLONG AMilliseconds) {
    kx::win::AdvanceClock(AMilliseconds);
    Pump();
  }
  // A tab control without pages, shown and focused, with one tab per caption, the first selected.
  static TkxCustomTabControl* ShownTabControl(TForm* AForm, std::initializer_list<const char16_t*> ACaptions) {
    auto* control = NewObject<TkxCustomTabControl>(AForm);
    control->SetBounds(10, 10, 300, 200);
    control->SetParent(AForm);
    for (const char16_t* caption : ACaptions) control->GetProperties()->GetTabs()->Add(caption);
    AForm->Show();
    Pump();
    control->SetFocus();
    Pump();
    return control;
  }

  // P is in the control's client coordinates, unlike the screen points Press takes. The press and
  // the release are both injected before the first pump.
  static void ClickAt(TkxCustomTabControl* AControl, TPoint P) {
    kx::win::InjectMouseMove(POINT(AControl->ClientToScreen(P)));
    kx::win::InjectMouseButton(1, true);
    kx::win::InjectMouseButton(1, false);
    Pump();
    kx::win::AdvanceClock(1000); // no double click
    Pump();
  }

};

TEST_F(TabControllerTest, TheHotTabFollowsTheMouseWithItsCloseButtonButNotWhileDisabledOrDragging) {
  TkxPageControl* control = Shown(3);
  control->GetProperties()->SetHotTrack(true);
  control->GetProperties()->SetCloseButtonMode(cbmActiveAndHoverTabs);
  control->GetPages(2)->SetEnabled(false);
  Pump();
  TkxCustomTabControlViewInfo* info = Info(control);
  std::vector<TRect> captions;
  // The caption places are taken before the mouse moves over any tab, as the measure for every
  // step below.
  for (int i = 0; i < 3; ++i) captions.push_back(info->Tab(i)->FTextRect);
  struct Step {
    int Over;
    int Hot;
  };
  // Tab 2 is disabled, so resting on it leaves no hot tab (-1). The last step goes back to tab 1
  // to show that hot tracking recovers from that.
  for (const Step& step : {Step{1, 1}, Step{0, 0}, Step{2, -1}, Step{1, 1}}) {
    kx::win::InjectMouseMove(TabPoint(control, step.Over));
    Pump();
    EXPECT_EQ(info->FHotTrackTabVisibleIndex, step.Hot) << "over " << step.Over;
    for (int i = 0; i < 3; ++i) {
      TkxPCCustomTabButtonViewInfo* close = info->Tab(i)->GetCloseButtonInfo();
      // Tab 0 is the active one and keeps its close button throughout; another tab has one just
      // while it is hot. Over the disabled tab step.Hot is -1, which matches no index, and tab 0's
      // button is the one left.
      EXPECT_EQ(close != nullptr, i == 0 || i == step.Hot) << i;
      if (close) {
        EXPECT_FALSE(close->FBounds.IsEmpty()) << i << ": its parts are computed again";
      }
      // The corner alone is compared, so a caption may get narrower when a button takes room
      // beside it, but may not shift.
      EXPECT_EQ(info->Tab(i)->FTextRect.TopLeft(), captions[i].TopLeft())
          << i << ": compact buttons leave the caption where it starts";
    }
  }
  control->GetProperties()->SetAllowTabDragDrop(true);
  Press(TabPoint(control, 1));
  // Tab 0 is enabled and was hot in the second step, so the -1 below comes from the drag and not
  // from the tab under the cursor.
  kx::win::InjectMouseMove(TabPoint(control, 0));
  Pump();
  ASSERT_EQ(control->GetDragAndDropState(), ddsInProcess);
  EXPECT_EQ(info->FHotTrackTabVisibleIndex, -1);
  Release();
}

TEST_F(TabControllerTest, TheHotTabIsTheOneUnderTheCursorAtOnceAfterALayoutOrADesignHitTest) {
  TkxPageControl* control = Shown(3, 400);
  control->GetProperties()->SetHotTrack(true);
  TkxCustomTabControlViewInfo* info = Info(control);
  const POINT cursor = TabPoint(control, 1);
  kx::win::InjectMouseMove(cursor);
  Pump();
  ASSERT_EQ(info->FHotTrackTabVisibleIndex, 1);
  // Wider tabs put the first one under the resting cursor: no mouse move tells it.
  control->GetProperties()->SetTabWidth(150);
  // The cursor still rests where the middle of tab 1 was, and with tabs 150 wide that point lies
  // in tab 0. No messages are pumped between the new width and the checks, so the hot tab has to
  // be right without waiting for input.
  const TPoint p = control->ScreenToClient(TPoint(cursor.x, cursor.y));
  ASSERT_EQ(info->VisibleIndexOfTabAt(p.X, p.Y), 0);
  EXPECT_EQ(info->FHotTrackTabVisibleIndex, 0);

  // Cleared by hand while the mouse stays still, which leaves the hit-test message as the one
  // thing that can make tab 0 hot again. Its coordinates are the client point p.
  info->SetHotTrackTabVisibleIndex(-1);
  control->Perform(CM_DESIGNHITTEST, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
  EXPECT_EQ(info->FHotTrackTabVisibleIndex, 0);
}

// Page 0 is active at the start. Staying at 0 means that the press was refused, and 2 that it
// selected the disabled page; the check is repeated after the release, which must change nothing.
TEST_F(TabControllerTest, APressOnADisabledTabSelectsOnlyWithDisabledTabAccess) {
  for (bool access : {false, true}) {
    SCOPED_TRACE(access);
    TkxPageControl* control = Shown(3);
    control->GetPages(2)->SetEnabled(false);
    control->GetProperties()->SetAllowDisabledTabAccess(access);
    Press(TabPoint(control, 2));
    EXPECT_EQ(control->GetActivePageIndex(), access ? 2 : 0);
    Release();
    EXPECT_EQ(control->GetActivePageIndex(), access ? 2 : 0);
  }
}

TEST_F(TabControllerTest, TheTabStyleSelectsOnThePress) {
  TkxPageControl* control = Shown(3);
  int clicks = 0;
  // The counter separates two events of one click: the selection, which comes with the press, and
  // OnTabClick, which has to wait for the release.
  control->GetProperties()->SetOnTabClick([&clicks](TObject*, int, TShiftState) { ++clicks; });
  Press(TabPoint(control, 1));
  EXPECT_EQ(control->GetActivePageIndex(), 1) << "before the release";
  EXPECT_EQ(clicks, 0);
  Release();
  EXPECT_EQ(clicks, 1) << "the release over the same tab is the click";
}

TEST_F(TabControllerTest, AHeldArrowScrollsAtOnceThenOnTheRepeatClockUntilItIsDisabled) {
  TkxPageControl* control = Shown(12, 200);
  TkxCustomTabControlViewInfo* info = Info(control);
  ASSERT_TRUE(info->HasNavigatorButton(nbBottomRight));
  // The press scrolls to 1, the first repeat comes after 300 ms and the next one 150 ms later. The
  // ticks of 299 + 1 and 149 + 1 put a check just before and just at each deadline, so a repeat
  // that comes early is caught as well as one that comes late.
  Press(ArrowPoint(control, nbBottomRight));
  EXPECT_EQ(info->FFirstTabVisibleIndex, 1) << "at once";
  Tick(299);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 1);
  Tick(1);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 2) << "after 300 ms";
  Tick(149);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 2);
  Tick(1);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 3) << "then every 150 ms";
  // Off the arrow: the next tick stops; back on it: once at once, then the repeat resumes.
  kx::win::InjectMouseMove(TabPoint(control, info->FFirstTabVisibleIndex));
  Pump();
  // The button is still held, yet two full repeat periods off the arrow leave the row at 3 and the
  // timer switched off. Coming back to the arrow therefore has to start the timer again.
  Tick(150);
  Tick(150);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 3);
  EXPECT_FALSE(control->GetController()->GetTimer()->GetEnabled());
  // Back on the arrow with no new press: the row goes to 4 at once, and to 5 after another 300 ms.
  kx::win::InjectMouseMove(ArrowPoint(control, nbBottomRight));
  Pump();
  EXPECT_EQ(info->FFirstTabVisibleIndex, 4);
  Tick(300);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 5);
  // Twenty periods are more than needed: from a first tab of 5 at most six further steps reach tab
  // 11. The rest show that the scrolling ends by itself, with the arrow disabled and the timer off
  // while the button is still held.
  for (int i = 0; i < 20; ++i) Tick(150);
  EXPECT_TRUE(info->FIsLastTabFullyVisible);
  EXPECT_EQ(info->FLastTabVisibleIndex, 11);
  EXPECT_EQ(info->GetNavigatorButtonInfo(nbBottomRight)->GetState(), nbsDisabled);
  EXPECT_FALSE(control->GetController()->GetTimer()->GetEnabled());
  Release();
}

TEST_F(TabControllerTest, ScrollTabsStopsAtTheEndsForTheLargestDeltas) {
  TkxPageControl* control = Shown(12, 200);
  TkxCustomTabControlViewInfo* info = Info(control);
  // The extreme values test how the count is handled: carried out one by one they would mean some
  // two thousand million clicks, and INT_MIN cannot be negated without overflowing an int.
  control->ScrollTabs(INT_MAX);
  EXPECT_EQ(info->FLastTabVisibleIndex, 11);
  EXPECT_EQ(info->GetNavigatorButtonInfo(nbBottomRight)->GetState(), nbsDisabled);
  control->ScrollTabs(INT_MIN);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 0);
  // Starts from the first tab, where INT_MIN left the row, so a delta of 2 must end at index 2.
  control->ScrollTabs(2);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 2) << "ordinary deltas click as often as they say";
}

// Forty flat buttons 10 pixels apart in a 300-pixel row: the spacing alone is more than the row,
// yet every tab shows and takes its click.
TEST_F(TabControllerTest, ARowSqueezedBelowItsSpacingKeepsEveryTab) {
  TkxPageControl* control = Shown(40, 300);
  control->GetProperties()->SetStyle(3);
  control->GetProperties()->SetTabsScroll(false);
  Pump();
  TkxCustomTabControlViewInfo* info = Info(control);
  // Forty tabs have 39 gaps between them, and 39 * 10 = 390 pixels is already more than the 300 of
  // the control. These assertions make sure that the row really is in that state, with no tab
  // scrolled out.
  ASSERT_EQ(info->GetPainter()->GetTabSpacing().X, 10);
  ASSERT_EQ(info->FFirstTabVisibleIndex, 0);
  ASSERT_EQ(info->FLastTabVisibleIndex, 39);
  int right = 0;
  for (int i = 0; i < 40; ++i) {
    const TRect r = info->Tab(i)->GetVisibleRect();
    EXPECT_FALSE(r.IsEmpty()) << "tab " << i;
    // A tab may begin exactly where the one before it ends but not sooner, so the gaps may shrink
    // to nothing while the tabs may not overlap.
    EXPECT_GE(r.Left, right) << "tab " << i << " after the one before";
    right = r.Right;
  }
  EXPECT_LE(right, control->GetWidth());
  // The last tab is the first to fall out if the widths do not add up, and tab 20 lies in the
  // squeezed middle.
  for (int tab : {39, 20}) {
    Press(TabPoint(control, tab));
    Release();
    EXPECT_EQ(control->GetActivePageIndex(), tab);
  }
}

// A tab's close button asks the properties' OnCanClose and keeps the selected page; the
// application's button on tabs and in the header raises its OnClick, and not while disabled, hot
// or not.
TEST_F(TabControllerTest, ButtonsOnTabsAndInTheHeaderAnswerTheMouse) {
  TkxPageControl* control = Shown(4, 300);
  TkxCustomTabControlProperties* properties = control->GetProperties();
  properties->SetCloseButtonMode(cbmEveryTab);
  properties->SetHotTrack(true);
  control->SetActivePageIndex(2);
  // Kept as a pointer, because the selected page's index drops from 2 to 1 when the tab before it
  // is closed.
  TkxTabSheet* active = control->GetActivePage();
  std::vector<int> asked;
  // Captured by reference, so the test changes the answer between clicks without setting a new
  // handler.
  bool canClose = false;
  properties->SetOnCanClose([&](TObject*, int AIndex, bool& ACanClose) {
    asked.push_back(AIndex);
    ACanClose = canClose;
  });
  Pump();
  TkxCustomTabControlViewInfo* info = Info(control);
  auto click = [](POINT P) {
    Press(P);
    Release();
    Tick(1000); // no double click
  };
  // Looked up for each click, as closing a tab lays the row out anew. A tab's buttons are placed
  // with AbsoluteBounds, while the header buttons' FBounds are used as they are.
  auto closeOf = [&](int ATab) {
    return Screen(control, info->Tab(ATab)->GetCloseButtonInfo()->AbsoluteBounds().CenterPoint());
  };
  // Counts the visible tabs and not the pages, so a closed page counts as gone whether it is
  // hidden or removed.
  auto shownTabs = [control] {
    int shown = 0;
    for (int i = 0; i < control->GetPageCount(); ++i) shown += control->GetPages(i)->GetTabVisible();
    return shown;
  };
  // The same tab is clicked twice, first refused and then allowed, so OnCanClose is asked about
  // index 1 both times and the visible tabs go from 4 to 3.
  click(closeOf(1));
  EXPECT_EQ(shownTabs(), 4) << "refused";
  canClose = true;
  click(closeOf(1));
  EXPECT_EQ(shownTabs(), 3);
  EXPECT_EQ(asked, (std::vector<int>{1, 1}));
  EXPECT_EQ(control->GetActivePage(), active) << "the selected page stays";

  properties->SetCloseButtonMode(cbmNone);
  properties->GetCustomButtons()->SetMode(cbmEveryTab);
  TkxPCButton* button = properties->GetCustomButtons()->GetButtons()->Add();
  button->SetPosition(pcbpTabsAndHeader);
  int clicks = 0;
  button->SetOnClick([&](TObject* ASender) {
    EXPECT_EQ(ASender, button);
    ++clicks;
  });
  Pump();
  // With no navigator options set beyond the defaults, the application's button is expected first
  // in the header. The point (-1, -1) says that it was not there, which the assertion below checks
  // before anything is clicked.
  auto inHeader = [&] {
    auto* header = dynamic_cast<TkxPCHeaderButtonViewInfo*>(info->GetNavigatorButtonInfos(0));
    return header ? Screen(control, header->FBounds.CenterPoint()) : POINT{-1, -1};
  };
  auto onTab = [&] {
    return Screen(control, info->Tab(0)->FButtonInfos->GetItem(0)->AbsoluteBounds().CenterPoint());
  };
  ASSERT_NE(inHeader().x, -1);
  click(inHeader());
  click(onTab());
  EXPECT_EQ(clicks, 2);
  button->SetEnabled(false);
  Pump();
  // Moving over the button first gives the hot state a chance to cover up the disabled one. The
  // count must stay at 2, the header click and the tab click made before.
  for (POINT p : {inHeader(), onTab()}) {
    kx::win::InjectMouseMove(p);
    Pump();
    click(p);
  }
  EXPECT_EQ(info->Tab(0)->FButtonInfos->GetItem(0)->GetState(), nbsDisabled);
  EXPECT_EQ(info->GetNavigatorButtonInfos(0)->GetState(), nbsDisabled) << "even while hot";
  EXPECT_EQ(clicks, 2) << "disabled";
  EXPECT_EQ(control->GetActivePage(), active);
  // A disabled tab disables all its buttons.
  button->SetEnabled(true);
  // Three tabs are left at this point, so the last page is tab 2. Tab 0 is looked at too, to show
  // that the other tabs' buttons stay enabled.
  control->GetPages(control->GetPageCount() - 1)->SetEnabled(false);
  Pump();
  EXPECT_EQ(info->Tab(2)->FButtonInfos->GetItem(0)->GetState(), nbsDisabled);
  EXPECT_NE(info->Tab(0)->FButtonInfos->GetItem(0)->GetState(), nbsDisabled);

  // The header's close button closes the selected tab.
  properties->SetOptions(properties->GetOptions() + pcoCloseButton);
  Pump();
  ASSERT_NE(info->GetNavigatorButtonInfo(nbClose), nullptr);
  // The caption is copied before the click, since the page it belongs to is about to be closed.
  const String selected = control->GetActivePage()->GetCaption();
  click(Screen(control, info->GetNavigatorButtonInfo(nbClose)->FBounds.CenterPoint()));
  EXPECT_EQ(shownTabs(), 2);
  // No page that is left carries the caption, so closing took the page away and did not just hide
  // its tab.
  for (int i = 0; i < control->GetPageCount(); ++i) EXPECT_NE(control->GetPages(i)->GetCaption(), selected);
  EXPECT_EQ(asked, (std::vector<int>{1, 1, 1})) << "the selected page's index, after the first went";
}

// A click on the new-tab button adds a page and selects it, unless OnNewTabButtonClick handled it.
TEST_F(TabControllerTest, TheNewTabButtonAddsASelectedPageUnlessHandled) {
  TkxPageControl* control = Shown(1);
  control->GetProperties()->SetNewButtonMode(nbmTab);
  Pump();
  // The first click is marked as handled and must change nothing; the second is not, and must do
  // the default work.
  bool handled = true;
  std::vector<int> created;
  control->SetOnNewTabButtonClick([&](TObject*, bool& AHandled) { AHandled = handled; });
  control->SetOnNewTabCreate([&](TObject*, int AIndex) { created.push_back(AIndex); });
  // An ASSERT inside a lambda leaves the lambda and not the test, so if the button were missing
  // the click would be skipped and the checks after it would report the rest.
  const auto clickNewButton = [control] {
    // The new-tab button is laid out as one more tab behind the pages, so its visible index equals
    // the page count and moves on when a page is added.
    ASSERT_TRUE(Info(control)->Tab(control->GetPageCount())->FTab->IsNewTabButton());
    Press(TabPoint(control, control->GetPageCount()));
    Release();
    Tick(1000); // no double click
  };
  clickNewButton();
  EXPECT_EQ(control->GetPageCount(), 1);
  EXPECT_EQ(control->GetActivePageIndex(), 0);
  handled = false;
  clickNewButton();
  EXPECT_EQ(control->GetPageCount(), 2);
  EXPECT_EQ(control->GetActivePageIndex(), 1);
  // One entry for two clicks: the handled one did not raise OnNewTabCreate, and the other reported
  // the new page's index, 1.
  EXPECT_EQ(created, std::vector<int>{1});
}

// The painter draws what the mouse does to a button-style tab: hot under it, pushed while held,
// and as before once the mouse has gone.
TEST_F(TabControllerTest, TheScreenShowsATabHotThenPushedUnderTheMouse) {
  TkxPageControl* control = Shown(3, 300);
  control->GetProperties()->SetStyle(2);
  control->GetProperties()->SetHotTrack(true);
  Pump();
  TkxCustomTabControlViewInfo* info = Info(control);
  // The rest depends on a style whose tabs can be pushed; a style that selects on the press would
  // fail further down for another reason.
  ASSERT_TRUE(info->Tab(1)->IsPressable());
  const TRect tab = info->Tab(1)->GetVisibleRect();
  // Messages are handled first so that the pending painting is on the screen before it is
  // captured. The mask keeps the 24 colour bits of a pixel. A capture that fails gives an empty
  // list, which the first picture is checked for.
  auto look = [&] {
    Pump();
    auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
    std::vector<std::uint32_t> pixels;
    if (!shot) return pixels;
    for (int y = tab.Top; y < tab.Bottom; ++y)
      for (int x = tab.Left; x < tab.Right; ++x) pixels.push_back(shot->Pixel(x, y) & 0xFFFFFF);
    return pixels;
  };
  const auto normal = look();
  ASSERT_FALSE(normal.empty());
  kx::win::InjectMouseMove(TabPoint(control, 1));
  const auto hot = look();
  EXPECT_NE(hot, normal) << "hot under the mouse";
  kx::win::InjectMouseButton(1, true);
  const auto pushed = look();
  EXPECT_NE(pushed, hot) << "pushed while held";
  EXPECT_NE(pushed, normal);
  EXPECT_EQ(info->FPressedTabVisibleIndex, 1);
  EXPECT_EQ(control->GetActivePageIndex(), 0) << "a button style only marks it on the press";
  // The button went down on tab 1 and comes up on tab 2, so it is a click on neither. The mouse
  // then rests on the page at (150, 150), where no tab is hot, before the last picture is taken.
  kx::win::InjectMouseMove(TabPoint(control, 2));
  Pump();
  kx::win::InjectMouseButton(1, false);
  kx::win::InjectMouseMove(Screen(control, TPoint(150, 150)));
  EXPECT_EQ(look(), normal) << "released elsewhere: neither hot nor pushed, nor selected";
  EXPECT_EQ(info->FPressedTabVisibleIndex, -1);
  EXPECT_EQ(control->GetActivePageIndex(), 0);
}

// The header buttons show what the mouse does to them: hot under it, pushed while held over it, and
// as before once it has gone. In a designer only the arrows turn hot, and no header button does
// while a tab is dragged.
TEST_F(TabControllerTest, HeaderButtonsShowTheMouseOverAndPressingThem) {
  enum class In { Running, Designing, Dragging };
  struct Case {
    In Mode;
    TkxPCNavigatorButton Button;
    // Over is the state expected with the mouse resting on the button, Held the one after a press
    // there. Held is not read for the Dragging rows or for nbGoDialog, since the press further
    // down is skipped for them.
    TkxPCNavigatorButtonState Over, Held;
  };
  // The close button in a designer is the case that separates the two columns: it stays normal
  // under the mouse but is still pushed by a press.
  const Case cases[] = {
      {In::Running, nbBottomRight, nbsHotTrack, nbsPressed},
      {In::Running, nbGoDialog, nbsHotTrack, nbsPressed},
      {In::Running, nbClose, nbsHotTrack, nbsPressed},
      {In::Designing, nbBottomRight, nbsHotTrack, nbsPressed},
      {In::Designing, nbGoDialog, nbsNormal, nbsNormal},
      {In::Designing, nbClose, nbsNormal, nbsPressed},
      {In::Dragging, nbBottomRight, nbsNormal, nbsNormal},
      {In::Dragging, nbClose, nbsNormal, nbsNormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.Mode) << ", button " << c.Button);
    TkxPageControl* control = Shown(8, 220);
    TkxCustomTabControlProperties* properties = control->GetProperties();
    properties->SetHotTrack(true);
    properties->SetOptions(kxPCDefaultOptions + TkxPCOptions{pcoGoDialog, pcoCloseButton});
    properties->SetAllowTabDragDrop(c.Mode == In::Dragging);
    if (c.Mode == In::Designing) control->SetDesigning(true, false);
    Pump();
    TkxCustomTabControlViewInfo* info = Info(control);
    // The layout makes the header buttons anew: each is looked up when asked.
    const auto state = [&] { return info->GetNavigatorButtonInfo(c.Button)->GetState(); };
    ASSERT_NE(info->GetNavigatorButtonInfo(c.Button), nullptr);
    // The rectangle is copied, so every picture in this case covers the same pixels even if the
    // button infos are made anew in between.
    const TRect bounds = info->GetNavigatorButtonInfo(c.Button)->FBounds;
    const POINT over = Screen(control, bounds.CenterPoint()), away = Screen(control, TPoint(110, 150));
    auto look = [&] {
      Pump();
      auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
      std::vector<std::uint32_t> pixels;
      if (!shot) return pixels;
      for (int y = bounds.Top; y < bounds.Bottom; ++y)
        for (int x = bounds.Left; x < bounds.Right; ++x) pixels.push_back(shot->Pixel(x, y) & 0xFFFFFF);
      return pixels;
    };
    kx::win::InjectMouseMove(away);
    const auto normal = look();
    ASSERT_FALSE(normal.empty());
    ASSERT_EQ(state(), nbsNormal);
    // The press on tab 1 followed by a move to tab 0 starts the drag, and the button stays down
    // until the release near the end of the case, so the mouse reaches the header button with the
    // drag still going on.
    if (c.Mode == In::Dragging) {
      Press(TabPoint(control, 1));
      kx::win::InjectMouseMove(TabPoint(control, 0));
      Pump();
      ASSERT_EQ(control->GetDragAndDropState(), ddsInProcess);
    }
    kx::win::InjectMouseMove(over);
    const auto hot = look();
    EXPECT_EQ(state(), c.Over) << "under the mouse";
    // The picture must change exactly when the state does. For nbClose in a designer this means no
    // change here, as Over is nbsNormal, and a change at the press below, where Held is
    // nbsPressed.
    EXPECT_EQ(hot != normal, c.Over != nbsNormal);
    // A press on the go-to button opens its menu, which has tests of its own.
    if (c.Mode != In::Dragging && c.Button != nbGoDialog) {
      kx::win::InjectMouseButton(1, true);
      const auto held = look();
      EXPECT_EQ(state(), c.Held) << "held";
      EXPECT_EQ(held != hot, c.Held != c.Over);
      // The mouse leaves the button before the release, so that a press on nbClose is not
      // completed as a click and closes nothing.
      kx::win::InjectMouseMove(away);
      Pump();
    }
    kx::win::InjectMouseMove(away);
    // Ends the press or the drag, whichever this case began; after a go-to case nothing is held.
    kx::win::InjectMouseButton(1, false);
    // Ten pixels from the point called away, so this is a real move after the release, and the
    // button is drawn from the mouse's new place.
    kx::win::InjectMouseMove(Screen(control, TPoint(100, 150)));
    EXPECT_EQ(look(), normal) << "as before once the mouse has gone";
    EXPECT_EQ(state(), nbsNormal);
    Tick(1000);
  }
}

TEST_F(TabControllerTest, AnArrowThatIsNotThereScrollsNothing) {
  TkxPageControl* control = Shown(12, 200);
  control->GetProperties()->SetOptions(kxPCDefaultOptions + pcoNoArrows);
  Pump();
  TkxCustomTabControlViewInfo* info = Info(control);
  ASSERT_FALSE(info->HasNavigatorButton(nbBottomRight));
  // The row still has tabs to show, so the two refusals below are due to the missing arrows and
  // not to having reached the end.
  ASSERT_FALSE(info->FIsLastTabFullyVisible);
  EXPECT_FALSE(info->NavigatorArrowClick(nbBottomRight));
  EXPECT_FALSE(info->NavigatorArrowClick(nbTopLeft));
  EXPECT_EQ(info->FFirstTabVisibleIndex, 0);
}

TEST_F(TabControllerTest, TheWheelScrollsOneTabPerNotchOverTheStripOnly) {
  TkxPageControl* control = Shown(12, 200);
  TkxCustomTabControlViewInfo* info = Info(control);
  // The point (100, 150) lies on the page below the tabs, where the wheel has to leave the row
  // alone.
  kx::win::InjectMouseMove(Screen(control, {100, 150}));
  kx::win::InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  EXPECT_EQ(info->FFirstTabVisibleIndex, 0) << "over the page";
  kx::win::InjectMouseMove(TabPoint(control, 1));
  // A negative delta scrolls forward. Two notches in one message count as two tabs, from 0 to 2,
  // and the single positive notch that follows goes back to 1.
  kx::win::InjectMouseWheel(-2 * WHEEL_DELTA);
  Pump();
  EXPECT_EQ(info->FFirstTabVisibleIndex, 2);
  kx::win::InjectMouseWheel(WHEEL_DELTA);
  Pump();
  EXPECT_EQ(info->FFirstTabVisibleIndex, 1);
}

TEST_F(TabControllerTest, TheMiddleButtonClosesOnlyWhenAllowedAndNotInADesigner) {
  struct Case {
    bool Allowed;
    bool Designing;
    int Pages;
  };
  // Three pages each time: closing is refused when it is not allowed, leaves two when it is, and
  // is refused again in a designer although it is allowed.
  for (const Case& c : {Case{false, false, 3}, Case{true, false, 2}, Case{true, true, 3}}) {
    TkxPageControl* control = Shown(3);
    control->GetProperties()->SetCloseTabWithMiddleClick(c.Allowed);
    if (c.Designing) control->SetDesigning(true, false);
    Press(TabPoint(control, 1), 4);
    Release(4);
    // Counts a close of either kind. If page 1 was removed, two pages are left and GetPages(1) is
    // the former third, still visible: 2 - 0. If it was merely hidden, the sum is 3 - 1.
    EXPECT_EQ(control->GetPageCount() - (control->GetPages(1)->GetTabVisible() ? 0 : 1), c.Pages)
        << c.Allowed << c.Designing;
  }
}

// In a designer a press on a tab's close button is a press on the tab: it selects the tab and
// closes nothing.
TEST_F(TabControllerTest, InADesignerATabsCloseButtonIsPartOfTheTab) {
  for (bool designing : {false, true}) {
    SCOPED_TRACE(designing);
    TkxPageControl* control = Shown(3);
    control->GetProperties()->SetCloseButtonMode(cbmEveryTab);
    if (designing) control->SetDesigning(true, false);
    Pump();
    TkxPCTabCloseButtonViewInfo* close = Info(control)->Tab(1)->GetCloseButtonInfo();
    ASSERT_NE(close, nullptr);
    const POINT p = Screen(control, close->AbsoluteBounds().CenterPoint());
    // The hit test is asked directly before any press. At the centre of the close button it
    // reports the tab in both modes, but the button at run time alone, and the different outcome
    // of the click rests on that.
    control->GetController()->GetHitTest()->Update({}, control->ScreenToClient(TPoint(p.x, p.y)));
    EXPECT_EQ(control->GetController()->GetHitTest()->HitAtTabButton(), !designing);
    EXPECT_TRUE(control->GetController()->GetHitTest()->HitAtTab());
    Press(p);
    Release();
    int open = 0;
    for (int i = 0; i < control->GetPageCount(); ++i) open += control->GetPages(i)->GetTabVisible();
    EXPECT_EQ(open, designing ? 3 : 2) << "closed at run time only";
    // At run time closing tab 1 leaves the first page active, while in a designer the same click
    // selects page 1.
    EXPECT_EQ(control->GetActivePageIndex(), designing ? 1 : 0);
  }
}

// Starting on the given tab, the keys leave the given tab selected and the focus mark where said.
struct KeyCase {
  const char* Name;
  // When true, moving with the keys selects the tab at once; when false it moves just the focus
  // mark, and Enter selects the marked tab.
  bool ActivateFocusedTab;
  int Start;
  // Each inner list is one chord, pressed in order and released in reverse before the next begins:
  // {{VK_CONTROL, VK_TAB}} is one stroke with a modifier, {{VK_RIGHT}, {VK_RETURN}} is two strokes
  // one after the other.
  std::vector<std::vector<UINT>> Keys;
  int Selected;
  int Focused;
  bool DisabledTabAccess = false;
};
// Page 0 of the four is disabled in every case. Ctrl+Tab from 3 therefore passes over 0 and ends
// on 1, and Ctrl+Shift+Tab from 1 passes over it the other way to 3. With disabled tab access 0 is
// a place like the others, and the same Ctrl+Tab ends there. The plain arrows do not wrap: Right
// on 3 stays.
const KeyCase kKeyCases[] = {
    {"Ctrl+Tab on the last wraps past the disabled first", true, 3, {{VK_CONTROL, VK_TAB}}, 1, 1},
    {"Ctrl+Shift+Tab on the second wraps to the last", true, 1, {{VK_CONTROL, VK_SHIFT, VK_TAB}}, 3, 3},
    {"Right selects at once", true, 1, {{VK_RIGHT}}, 2, 2},
    {"Right only moves the mark", false, 1, {{VK_RIGHT}}, 1, 2},
    {"and Enter selects the marked tab", false, 1, {{VK_RIGHT}, {VK_RETURN}}, 2, 2},
    {"Home skips the disabled first", true, 3, {{VK_HOME}}, 1, 1},
    {"End", true, 1, {{VK_END}}, 3, 3},
    {"Right on the last stays", true, 3, {{VK_RIGHT}}, 3, 3},
    {"Alt+Right is not the tabs'", true, 1, {{VK_MENU, VK_RIGHT}}, 1, 1},
    {"Home reaches the disabled first with disabled tab access", true, 3, {{VK_HOME}}, 0, 0, true},
    {"Ctrl+Tab wraps to it then", true, 3, {{VK_CONTROL, VK_TAB}}, 0, 0, true},
};

TEST_F(TabControllerTest, KeysMoveBetweenTheAccessibleTabs) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.Name);
    TkxPageControl* control = Shown(4);
    control->GetPages(0)->SetEnabled(false);
    control->GetProperties()->SetActivateFocusedTab(c.ActivateFocusedTab);
    control->GetProperties()->SetAllowDisabledTabAccess(c.DisabledTabAccess);
    // Shown leaves page 0 active, the one just disabled, so each case first moves to a start of
    // its own, 1 or 3.
    control->SetActivePageIndex(c.Start);
    Pump();
    for (const auto& keys : c.Keys) {
      // The same order as in Keys, which takes an initializer list and cannot be given these
      // vectors.
      for (UINT key : keys) kx::win::InjectKey(key, true);
      for (auto it = keys.rbegin(); it != keys.rend(); ++it) kx::win::InjectKey(*it, false);
      Pump();
    }
    EXPECT_EQ(control->GetActivePageIndex(), c.Selected);
    EXPECT_EQ(Info(control)->GetFocusedTabVisibleIndex(), c.Focused);
  }
}

TEST_F(TabControllerTest, ReversedRowsTurnTheArrowsAndHomeAndEnd) {
  TkxPageControl* control = Shown(3);
  control->GetProperties()->SetTabPosition(tpLeft);
  Pump();
  // Rows at the left read from the bottom up, with tab 0 lowest. Down therefore goes from 1 to 0,
  // and Home goes to the top end, which is tab 2.
  ASSERT_TRUE(Info(control)->IsBottomToTopAlignment());
  control->SetActivePageIndex(1);
  Keys({VK_DOWN});
  EXPECT_EQ(control->GetActivePageIndex(), 0);
  Keys({VK_HOME});
  EXPECT_EQ(control->GetActivePageIndex(), 2);
}

TEST_F(TabControllerTest, AnAcceleratorSelectsItsTab) {
  TkxPageControl* control = Shown(3);
  // The ampersand makes the letter after it the accelerator, so Alt+X has to find the third tab
  // from its caption.
  control->GetPages(2)->SetCaption(u"&Xtra");
  Pump();
  Keys({VK_MENU, 'X'});
  EXPECT_EQ(control->GetActivePageIndex(), 2);
}

TEST_F(TabControllerTest, MovingBetweenTwoTabsRepaintsThoseTwoAndMovesTheHoverCloseButton) {
  // The destructor takes the style out again on every way out of the test, including the early
  // return of a failed ASSERT, so that the other tests do not find it registered.
  struct registration {
    registration() { kxPCRegisterPainterClass(TkxPCPainterClass::Of<TRepaintCountingPainter>()); }
    ~registration() { kxPCUnregisterPainterClass(TkxPCPainterClass::Of<TRepaintCountingPainter>()); }
  } registered;
  TkxPageControl* control = Shown(4);
  control->GetProperties()->SetStyle(99);
  control->GetProperties()->SetHotTrack(true);
  control->GetProperties()->SetCloseButtonMode(cbmActiveAndHoverTabs);
  Pump();
  ASSERT_NE(dynamic_cast<TRepaintCountingPainter*>(control->GetPainter()), nullptr);
  TkxCustomTabControlViewInfo* info = Info(control);
  kx::win::InjectMouseMove(TabPoint(control, 1));
  Pump();
  // Drops the repaints of the layout and of the first move, which leaves those caused by going
  // from tab 1 to tab 2: the tab that stops being hot and the one that becomes it.
  TRepaintCountingPainter::Repainted.clear();
  kx::win::InjectMouseMove(TabPoint(control, 2));
  Pump();
  EXPECT_EQ(TRepaintCountingPainter::Repainted, (std::set<int>{1, 2}));
  EXPECT_EQ(info->Tab(1)->GetCloseButtonInfo(), nullptr);
  EXPECT_NE(info->Tab(2)->GetCloseButtonInfo(), nullptr);
  EXPECT_NE(info->Tab(0)->GetCloseButtonInfo(), nullptr) << "the active tab keeps its own";
  TRepaintCountingPainter::Repainted.clear();
  // Two pixels from the centre is a real mouse move that stays inside tab 2, so the hot tab does
  // not change and nothing may be repainted.
  kx::win::InjectMouseMove(Screen(control, info->Tab(2)->GetVisibleRect().CenterPoint() + TPoint(2, 0)));
  Pump();
  EXPECT_EQ(TRepaintCountingPainter::Repainted, std::set<int>{}) << "within the same tab";
  // The control gives up the counting painter here, before the end of the test unregisters its
  // class.
  control->GetProperties()->SetStyle(0);
}

TEST_F(TabControllerTest, TheGoToButtonPressedWhileItsMenuIsOpenClosesItWithoutOpeningItAgain) {
  // The menu class is a global that other tests share. Saved is initialised before the
  // constructor's body replaces the global, and the destructor puts it back even when an ASSERT
  // ends the test early.
  struct menu_class {
    TkxPCCustomInternalPopupMenuClass Saved = kxPCInternalPopupMenuClass;
    menu_class() { kxPCInternalPopupMenuClass = TCountingGoMenu::StaticClass(); }
    ~menu_class() { kxPCInternalPopupMenuClass = Saved; }
  } menuClass;
  TCountingGoMenu::Shown = 0;
  TkxPageControl* control = Shown(12, 200);
  control->GetProperties()->SetOptions(kxPCDefaultOptions + pcoGoDialog);
  Pump();
  TkxCustomTabControlViewInfo* info = Info(control);
  ASSERT_TRUE(info->HasNavigatorButton(nbGoDialog));
  // In the first pass a press on the button is already waiting when the menu returns, and it must
  // be taken as the one that closed the menu. In the second there is none, and nothing may be held
  // over against the next click.
  for (bool closedByPress : {true, false}) {
    SCOPED_TRACE(closedByPress ? "closed by the press on the button" : "closed elsewhere");
    TCountingGoMenu::ClosedByPress = closedByPress;
    TCountingGoMenu::Shown = 0;
    Press(ArrowPoint(control, nbGoDialog));
    Release();
    EXPECT_EQ(TCountingGoMenu::Shown, 1);
    EXPECT_FALSE(control->GetController()->IsGoDialogShowing());
    // The press that closed it, if any, is handled now and its release follows; then a fresh click.
    Release();
    EXPECT_EQ(TCountingGoMenu::Shown, 1) << "not opened again by the closing press";
    EXPECT_NE(info->GetNavigatorButtonInfo(nbGoDialog)->GetState(), nbsPressed);
    // Switched off so that the fresh click leaves no further press behind; the count then goes
    // from 1 to 2 in both passes.
    TCountingGoMenu::ClosedByPress = false;
    Press(ArrowPoint(control, nbGoDialog));
    Release();
    EXPECT_EQ(TCountingGoMenu::Shown, 2) << "the next click opens it";
  }
}

// The go-to menu is the framework's own pop-up menu, opened by a click on its button and chosen
// from by the mouse; a press on the button while it is open closes it without opening it again.
TEST_F(TabControllerTest, TheGoToButtonOpensItsMenuWhoseItemTheMouseChooses) {
  TkxPageControl* control = Shown(12, 200);
  control->GetProperties()->SetOptions(kxPCDefaultOptions + pcoGoDialog);
  Pump();
  TkxCustomTabControlViewInfo* info = Info(control);
  ASSERT_TRUE(info->HasNavigatorButton(nbGoDialog));
  const POINT button = ArrowPoint(control, nbGoDialog);
  auto clickAt = [](POINT P) {
    kx::win::InjectMouseMove(P);
    kx::win::InjectMouseButton(1, true);
    kx::win::InjectMouseButton(1, false);
  };
  std::vector<String> items;
  bool pressedWhileOpen = false;
  // The press further down does not return until the menu has closed, so what has to happen while
  // the menu is open is put on the clock beforehand. An ASSERT that fails in here leaves the
  // lambda alone; items would then be empty or short, which the size check after the click
  // catches.
  pc_test::OnTheClock(10, [&] {
    TPopupMenu* menu = pc_test::OpenGoMenu(control);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(control->GetController()->IsGoDialogShowing());
    // Noted while the menu is open, because by the time the press returns the button is up again.
    pressedWhileOpen = info->GetNavigatorButtonInfo(nbGoDialog)->GetState() == nbsPressed;
    for (int i = 0; i < menu->GetItems()->GetCount(); ++i)
      items.push_back(menu->GetItems()->GetItem(i)->GetCaption());
    RECT r{};
    // Items are counted from 0, so this is the eighth, "Page 7". The rectangle comes back in
    // screen coordinates, which is what the mouse injection takes.
    ASSERT_TRUE(GetMenuItemRect(nullptr, menu->GetHandle(), 7, &r));
    clickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  });
  Press(button);
  Release();
  // One item per tab is asserted before items[7] is read.
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[7], u"Page 7");
  EXPECT_TRUE(pressedWhileOpen) << "the button stays down while its menu is open";
  EXPECT_FALSE(control->GetController()->IsGoDialogShowing());
  EXPECT_EQ(control->GetActivePageIndex(), 7);
  EXPECT_LE(info->FFirstTabVisibleIndex, 7);
  EXPECT_GE(info->FLastTabVisibleIndex, 7) << "the chosen tab scrolled into view";
  EXPECT_NE(info->GetNavigatorButtonInfo(nbGoDialog)->GetState(), nbsPressed);

  int opened = 0;
  pc_test::OnTheClock(10, [&] {
    // Counts the first opening; the inner callback adds another if the menu is found open again,
    // so 1 at the end means that it stayed closed.
    ++opened;
    clickAt(button);
    // Should the click open it again, Esc closes that one.
    pc_test::OnTheClock(10, [&] {
      if (!control->GetController()->IsGoDialogShowing()) return;
      ++opened;
      kx::win::InjectKey(VK_ESCAPE, true);
      kx::win::InjectKey(VK_ESCAPE, false);
    });
  });
  Press(button);
  Release();
  // Gives the inner callback, due 10 ms after the click, time to look before the count is checked.
  Tick(50);
  EXPECT_EQ(opened, 1) << "closed by the press on its button, not opened again";
  EXPECT_FALSE(control->GetController()->IsGoDialogShowing());
  EXPECT_EQ(control->GetActivePageIndex(), 7) << "nothing chosen";
  EXPECT_NE(info->GetNavigatorButtonInfo(nbGoDialog)->GetState(), nbsPressed);
}

// A tab's hint stays while the mouse rests on the tab, moves with it over the tab, and goes after
// the application's hide pause.
TEST_F(TabControllerTest, ATabsHintStaysOnTheTabUntilTheHidePause) {
  TkxPageControl* control = Shown(4, 300);
  TkxCustomTabControlProperties* properties = control->GetProperties();
  control->GetPages(0)->SetCaption(u"A caption far too long for any tab");
  properties->SetTabWidth(70);
  properties->SetShowTabHints(true);
  Pump();
  TkxCustomTabControlViewInfo* info = Info(control);
  TkxCustomTabControlHintHelper* helper = control->GetController()->GetHintHelper();
  // Asks in turn whether there is a window, whether it has a handle and whether it can be seen, so
  // a hint that was never shown counts as not shown.
  auto shown = [helper] {
    THintWindow* window = helper->GetHintWindow();
    return window && window->HandleAllocated() && IsWindowVisible(window->GetHandle());
  };
  const TRect text = info->Tab(0)->FTextRect;
  kx::win::InjectMouseMove(Screen(control, text.CenterPoint()));
  Pump();
  ASSERT_TRUE(shown());
  const int pause = Application->GetHintHidePause();
  // The ticks below are reckoned from the pause, and this keeps pause - 300 well above zero.
  ASSERT_GT(pause, 500);
  Tick(200);
  kx::win::InjectMouseMove(Screen(control, TPoint(text.Left + 2, text.CenterPoint().Y)));
  Pump();
  // Up to here pause - 100 ms have gone by since the hint appeared, and the next tick makes it
  // pause + 100. Since the move at 200 ms that is only pause - 100, so the hint would still be
  // there if moving over the same tab started the pause again.
  Tick(pause - 300);
  EXPECT_TRUE(shown()) << "still on the tab before the pause ends";
  Tick(200);
  EXPECT_FALSE(shown()) << "gone after the hide pause";
  // A move within the same tab after the hint has gone: the tab was not left in between, so the
  // hint does not come back.
  kx::win::InjectMouseMove(Screen(control, text.CenterPoint()));
  Pump();
  EXPECT_FALSE(shown()) << "not again for the same tab";
}

// The tab index a click asks for is asked first, then refused or changed and told; the
// design-time designer is told once of a new index.
TEST_F(TabControllerTest, AClickOnATabAsksThenSelectsItAndTellsTheChange) {
  struct CountingDesigner : IDesignerNotify {
    void Modified() override { ++Count; }
    int Count = 0;
  } designer;
  TForm* form = NewForm();
  TkxCustomTabControl* control = ShownTabControl(form, {u"A", u"B", u"C"});
  TkxCustomTabControlProperties* properties = control->GetProperties();
  TkxCustomTabControlViewInfo* info = control->GetViewInfo();
  EXPECT_EQ(properties->GetTabIndex(), 0) << "the first tab is selected without asking";
  // One letter for each event as it comes, G for OnChanging and C for OnChange, so "GC" checks the
  // order as well as the number.
  std::string log;
  bool allow = false;
  control->SetOnChanging([&](TObject*, bool& AAllow) {
    log += 'G';
    AAllow = allow;
  });
  control->SetOnChange([&](TObject*) { log += 'C'; });
  // With three tabs the indices run from 0 to 2, and 3 is the first one past the end. The log
  // stays empty, so such an index is dropped before OnChanging is asked.
  properties->SetTabIndex(-2);
  properties->SetTabIndex(3);
  EXPECT_EQ(properties->GetTabIndex(), 0);
  EXPECT_EQ(log, "") << "indices outside the tabs are ignored";
  auto tabCentre = [info](int AVisibleIndex) { return info->Tab(AVisibleIndex)->GetVisibleRect().CenterPoint(); };
  ClickAt(control, tabCentre(1));
  EXPECT_EQ(properties->GetTabIndex(), 0);
  EXPECT_EQ(info->GetMainTabVisibleIndex(), 0);
  EXPECT_EQ(log, "G") << "refused";
  allow = true;
  log.clear();
  // Marks the first tab by hand, so that there is a mark for the click on another tab to clear.
  properties->GetTabs()->GetTabs(0)->SetSelected(true);
  ClickAt(control, tabCentre(2));
  EXPECT_EQ(properties->GetTabIndex(), 2);
  EXPECT_EQ(info->GetMainTabVisibleIndex(), 2);
  EXPECT_EQ(log, "GC");
  EXPECT_FALSE(properties->GetTabs()->GetTabs(0)->GetSelected()) << "every selection clears the marks";

  form->SetDesigner(&designer);
  form->SetDesigning(true, true);
  properties->SetTabIndex(1);
  EXPECT_EQ(designer.Count, 1) << "the designer is told of the new index";
  // Whatever is stored while loading, and the designer is not told.
  control->IncludeState(csLoading);
  // Before, -2 was turned down; while csLoading is set an even stranger index is kept as it is.
  // The designer's count stays at the 1 it had from the change before.
  properties->SetTabIndex(-7);
  EXPECT_EQ(properties->GetTabIndex(), -7);
  control->ExcludeState(csLoading);
  EXPECT_EQ(designer.Count, 1);
  // The designer is a local object, so the form has to let go of its address before the test ends.
  form->SetDesigning(false, true);
  form->SetDesigner(nullptr);
}

// A tab's close button asks for that tab and closes it, keeping the selected tab, which the layout
// shows before OnChange is told; the header's close button closes the selected tab and selects the
// next.
TEST_F(TabControllerTest, TheCloseButtonsAskThenCloseTheirTabKeepingOrPassingTheSelection) {
  TForm* form = NewForm();
  TkxCustomTabControl* control = ShownTabControl(form, {u"A", u"B", u"C", u"D"});
  TkxCustomTabControlProperties* properties = control->GetProperties();
  TkxCustomTabControlViewInfo* info = control->GetViewInfo();
  properties->SetCloseButtonMode(cbmEveryTab);
  properties->SetOptions(kxPCDefaultOptions + pcoCloseButton);
  // C is selected and B, before it, is the tab to be closed, so the selection must stay on C
  // although its index falls from 2 to 1.
  properties->SetTabIndex(2);
  std::vector<int> asked, closed;
  bool canClose = false;
  control->SetOnCanCloseEx([&](TObject*, int AIndex, bool& ACanClose) {
    asked.push_back(AIndex);
    ACanClose = canClose;
  });
  properties->SetOnClose([&](TObject*, int AIndex) { closed.push_back(AIndex); });
  std::vector<String> changes; // the captions laid out when OnChange is told
  // Writes down the captions that are laid out at the moment of the event. "ACD" shows that B had
  // already left the layout by then; an event sent too early would give "ABCD".
  control->SetOnChange([&](TObject*) {
    String shown;
    for (int i = 0; i < info->GetTabsViewInfo()->ViewInfoCount(); ++i)
      shown += info->Tab(i)->GetCaption();
    changes.push_back(shown);
  });
  Pump();
  auto closeOf = [info](int ATab) { return info->Tab(ATab)->GetCloseButtonInfo()->AbsoluteBounds().CenterPoint(); };
  ClickAt(control, closeOf(1));
  EXPECT_EQ(properties->GetTabs()->GetCommaText(), u"A,B,C,D") << "refused";
  canClose = true;
  ClickAt(control, closeOf(1));
  EXPECT_EQ(properties->GetTabs()->GetCommaText(), u"A,C,D");
  EXPECT_EQ(properties->GetTabIndex(), 1) << "C is still selected";
  EXPECT_EQ(info->GetMainTabVisibleIndex(), 1);
  EXPECT_EQ(changes, (std::vector<String>{u"ACD"})) << "one layout, then the change";
  ClickAt(control, info->GetNavigatorButtonInfo(nbClose)->FBounds.CenterPoint());
  EXPECT_EQ(properties->GetTabs()->GetCommaText(), u"A,D");
  EXPECT_EQ(properties->GetTabIndex(), 1) << "the selected tab's index passes to the next";
  // Refused for B, allowed for B, then allowed for C, which by that time has index 1 as well.
  // OnClose tells of the two that went through.
  EXPECT_EQ(asked, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(closed, (std::vector<int>{1, 1}));
}

// Where the mouse rests, and the hint it shows there (none when empty).
struct HintCase {
  const char* Name;
  // A function and not a point, so the place is worked out from the layout at the time of the
  // check; some cases are used again after the row has been scrolled or the settings changed.
  std::function<TPoint(TkxCustomTabControlViewInfo*)> Where;
  const char16_t* Hint;
};

TEST_F(TabControllerTest, HintsShowAtTheCursorAndBelowIt) {
  TkxPageControl* control = Shown(12, 300);
  TkxCustomTabControlProperties* properties = control->GetProperties();
  control->GetPages(0)->SetCaption(u"A caption far too long for any tab");
  properties->SetTabWidth(70);
  properties->SetOptions(kxPCDefaultOptions + pcoGoDialog + pcoCloseButton);
  properties->SetCloseButtonMode(cbmActiveTab);
  properties->SetNewButtonMode(nbmTab);
  properties->SetShowTabHints(true);
  properties->SetShowButtonHints(true);
  TkxPCButton* pin = properties->GetCustomButtons()->GetButtons()->Add();
  pin->SetHint(u"Pin");
  Pump();
  TkxCustomTabControlViewInfo* info = Info(control);
  // The first two cases need one caption that is cut off at a tab width of 70 and one that fits.
  ASSERT_TRUE(info->Tab(0)->FIsTextTooLong);
  ASSERT_FALSE(info->Tab(1)->FIsTextTooLong);
  auto centre = [](const TRect& R) { return R.CenterPoint(); };
  // Both lambdas capture by value, because the returned one is called after this call and its
  // parameter have gone.
  auto button = [centre](TkxPCNavigatorButton AButton) {
    return [centre, AButton](TkxCustomTabControlViewInfo* AInfo) {
      return centre(AInfo->GetNavigatorButtonInfo(AButton)->FBounds);
    };
  };
  // The later checks pick cases 0, 1 and 7 by position, so a new case belongs at the end.
  const HintCase cases[] = {
      {"a caption cut short", [&](auto* AInfo) { return centre(AInfo->Tab(0)->FTextRect); },
       u"A caption far too long for any tab"},
      {"a caption shown whole", [&](auto* AInfo) { return centre(AInfo->Tab(1)->FTextRect); }, u""},
      {"the tab's close button",
       [&](auto* AInfo) { return AInfo->Tab(0)->GetCloseButtonInfo()->AbsoluteBounds().CenterPoint(); },
       u"Close tab"},
      {"the left arrow", button(nbTopLeft), u"Previous tab"},
      {"the right arrow", button(nbBottomRight), u"Next tab"},
      {"the go-to button", button(nbGoDialog), u"Open go dialog"},
      {"the close button", button(nbClose), u"Close active tab"},
      {"the application's header button",
       [&](auto* AInfo) {
         // The place of the header button among the navigator buttons depends on the options, so
         // it is searched for by type.
         for (int i = 0; i < AInfo->GetNavigatorButtonCount(); ++i)
           if (auto* header = dynamic_cast<TkxPCHeaderButtonViewInfo*>(AInfo->GetNavigatorButtonInfos(i)))
             return centre(header->FBounds);
         ADD_FAILURE() << "no header button";
         return TPoint();
       },
       u"Pin"},
  };
  TkxCustomTabControlHintHelper* helper = control->GetController()->GetHintHelper();
  auto check = [&](const char* AName, TPoint P, const String& AHint) {
    SCOPED_TRACE(AName);
    // Takes down the hint of the check before, which would otherwise be counted as the answer to
    // this one.
    helper->CancelHint();
    const POINT cursor = Screen(control, P);
    kx::win::InjectMouseMove(cursor);
    Pump();
    THintWindow* window = helper->GetHintWindow();
    const bool shown = window && window->HandleAllocated() && IsWindowVisible(window->GetHandle());
    // An empty AHint means that no window may be visible. The ASSERT leaves this lambda alone, so
    // the remaining cases still run.
    ASSERT_EQ(shown, !AHint.empty());
    if (!shown) return;
    EXPECT_EQ(window->GetCaption(), AHint);
    TPoint cursorSize;
    kxCurrentCursorSize(cursorSize);
    // The hint's left edge is at the cursor and its top lies the cursor's height below it: at
    // (200, 100) with a cursor 20 high it belongs at (200, 120).
    EXPECT_EQ(TPoint(window->GetLeft(), window->GetTop()), TPoint(cursor.x, cursor.y + cursorSize.Y));
  };
  for (const HintCase& c : cases) check(c.Name, c.Where(info), c.Hint);
  // Answers for tab 1 alone and leaves the others as they were. Its caption is shown whole and had
  // no hint before, so ACanShow has to be set as well as the text.
  control->SetOnGetTabHint([](TObject*, int ATabIndex, String& AHint, bool& ACanShow) {
    if (ATabIndex != 1) return;
    AHint = u"Bee";
    ACanShow = true;
  });
  check("a caption shown whole named by OnGetTabHint", cases[1].Where(info), u"Bee");
  // The new-tab button is the last in the row and has to be scrolled into view before the mouse
  // can rest on it.
  control->ScrollTabs(INT_MAX);
  Pump();
  const int last = info->GetTabsViewInfo()->ViewInfoCount() - 1;
  ASSERT_TRUE(info->Tab(last)->FTab->IsNewTabButton());
  check("the new-tab button", info->Tab(last)->GetVisibleRect().CenterPoint(), u"New tab");
  properties->SetShowButtonHints(false);
  check("button hints off", button(nbBottomRight)(info), u"");
  check("button hints off for the header button", cases[7].Where(info), u"");
  properties->SetShowTabHints(false);
  // Back to the start, so that tab 0 is in view again; otherwise the missing hint would prove
  // nothing about the setting.
  control->ScrollTabs(INT_MIN);
  Pump();
  check("tab hints off", cases[0].Where(info), u"");
}

// Six tabs of 60 in a row of 250 with its arrows: the key to the last tab scrolls the row to it, and
// the row takes back the tabs that fit before it; selecting a tab before the row brings it back.
TEST_F(TabControllerTest, AScrolledRowScrollsBackAtItsEnd) {
  for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
    SCOPED_TRACE(position);
    // At the left and the right the rows run upwards, and the control is turned so that its long
    // side, 250, still lies along the tabs.
    const bool reversed = position == tpLeft || position == tpRight;
    TkxPageControl* control = Shown(6);
    control->SetBounds(10, 10, reversed ? 100 : 250, reversed ? 250 : 100);
    control->GetProperties()->SetStyle(98);
    control->GetProperties()->SetTabPosition(position);
    control->GetProperties()->SetTabWidth(60);
    Pump();
    // Style 98 must give the fixture's painter with its fixed measures, as all the numbers below
    // are reckoned from them.
    ASSERT_NE(dynamic_cast<pc_test::TFixedRowsPainter*>(control->GetPainter()), nullptr);
    TkxCustomTabControlViewInfo* info = Info(control);
    EXPECT_EQ(info->FFirstTabVisibleIndex, 0);
    EXPECT_EQ(info->FLastTabVisibleIndex, 3) << "the arrows take 30: 220 show three tabs and a part";
    EXPECT_FALSE(info->FIsLastTabFullyVisible);
    ASSERT_EQ(info->GetNavigatorButtonCount(), 2);
    for (int i = 0; i < 2; ++i) {
      auto* arrow = dynamic_cast<TkxPCNavigatorButtonViewInfo*>(info->GetNavigatorButtonInfos(i));
      ASSERT_NE(arrow, nullptr);
      EXPECT_EQ(arrow->FButtonType, i == 0 ? nbTopLeft : nbBottomRight);
    }
    // Rows read upwards turn Home and End round.
    Keys({reversed ? UINT(VK_HOME) : UINT(VK_END)});
    EXPECT_EQ(control->GetActivePageIndex(), 5);
    // The 220 pixels beside the arrows hold tabs 3, 4 and 5, 180 in all, while a fourth would need
    // 240. The row therefore goes back as far as 3 and does not begin with the selected tab 5.
    EXPECT_EQ(info->FFirstTabVisibleIndex, 3);
    EXPECT_EQ(info->FLastTabVisibleIndex, 5);
    EXPECT_TRUE(info->FIsLastTabFullyVisible);
    // Forward means towards the higher indices. In a row that reads upwards this is the arrow to
    // the top, so the two change places.
    const TkxPCNavigatorButton forward = reversed ? nbTopLeft : nbBottomRight;
    const TkxPCNavigatorButton back = reversed ? nbBottomRight : nbTopLeft;
    EXPECT_EQ(info->GetNavigatorButtonInfo(forward)->GetState(), nbsDisabled);
    EXPECT_EQ(info->GetNavigatorButtonInfo(back)->GetState(), nbsNormal);
    EXPECT_EQ(info->Tab(2)->GetVisibleRect(), TRect()) << "scrolled out";
    const TRect third = info->Tab(3)->GetNormalRect();
    // Tab 3 begins the shown row. Read upwards, it stands at the bottom and its top is at 250 - 60
    // = 190; read across, it starts at 0.
    EXPECT_EQ(reversed ? third.Top : third.Left, reversed ? 250 - 60 : 0) << "the arrows lie at the top or the right";
    // Selecting a tab before the row scrolls it into view.
    control->SetActivePageIndex(1);
    Pump();
    EXPECT_EQ(info->FFirstTabVisibleIndex, 1);
    EXPECT_EQ(info->GetMainTabVisibleIndex(), 1);
    control->GetProperties()->SetStyle(0);
    GetParentForm(control)->Free();
    Pump();
  }
}

// The header buttons at the rows' end, or turned round at their start, and the rows giving way to
// them.
TEST_F(TabControllerTest, TheNavigatorPositionOrdersTheHeaderButtons) {
  struct Case {
    TkxTabPosition Position;
    TkxPCNavigatorPosition NavigatorPosition;
    bool Inverted;
  };
  const Case cases[] = {
      {tpTop, npRightTop, false},     {tpTop, npRightBottom, false},   {tpTop, npLeftTop, true},
      {tpBottom, npLeftBottom, true}, {tpLeft, npLeftTop, true},       {tpLeft, npLeftBottom, false},
      {tpRight, npRightTop, true},    {tpRight, npRightBottom, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Position) + " " + std::to_string(c.NavigatorPosition));
    const bool horizontal = c.Position == tpTop || c.Position == tpBottom;
    TkxPageControl* control = Shown(6);
    control->SetBounds(10, 10, horizontal ? 250 : 100, horizontal ? 100 : 250);
    TkxCustomTabControlProperties* properties = control->GetProperties();
    properties->SetStyle(98);
    properties->SetTabPosition(c.Position);
    properties->SetTabWidth(60);
    properties->SetNavigatorPosition(c.NavigatorPosition);
    properties->SetOptions(kxPCDefaultOptions + pcoCloseButton + pcoGoDialog);
    TkxPCButton* custom = properties->GetCustomButtons()->GetButtons()->Add();
    // This second button goes on the tabs and not into the header, so it must not be counted among
    // the five below.
    properties->GetCustomButtons()->GetButtons()->Add()->SetPosition(pcbpTabs);
    Pump();
    TkxCustomTabControlViewInfo* info = Info(control);
    ASSERT_EQ(info->GetNavigatorButtonCount(), 5) << "four navigator buttons and the header one";
    std::vector<TkxPCNavigatorButton> navigator;
    for (int i = 0; i < 5; ++i)
      if (auto* button = dynamic_cast<TkxPCNavigatorButtonViewInfo*>(info->GetNavigatorButtonInfos(i)))
        navigator.push_back(button->FButtonType);
    // The inverted order is not a plain reversal: the go-to and close buttons change ends, but the
    // arrows between them keep theirs, nbTopLeft before nbBottomRight. The header button moves
    // from the first place to the last.
    const std::vector<TkxPCNavigatorButton> order =
        c.Inverted ? std::vector{nbClose, nbTopLeft, nbBottomRight, nbGoDialog}
                   : std::vector{nbGoDialog, nbTopLeft, nbBottomRight, nbClose};
    EXPECT_EQ(navigator, order);
    auto* header = dynamic_cast<TkxPCHeaderButtonViewInfo*>(info->GetNavigatorButtonInfos(c.Inverted ? 4 : 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->FButton, custom);
    // Five buttons, each 15 along the row, take 75 and leave 250 - 75 = 175 for the tabs.
    const int strip = 4 * 15 + 15;
    // Worked out from the two positions and not from Inverted: for rows across, the start is the
    // left, and for upright ones it is the top, whichever side the tabs are on.
    const bool atStart = horizontal ? c.NavigatorPosition == npLeftTop || c.NavigatorPosition == npLeftBottom
                                    : c.NavigatorPosition == npLeftTop || c.NavigatorPosition == npRightTop;
    const TRect rows = info->FTabsPosition.NormalTabsRect;
    EXPECT_EQ(horizontal ? rows.Left : rows.Top, atStart ? strip : 0);
    EXPECT_EQ(info->FTabsPosition.NormalRowWidth, 250 - strip);
    properties->SetStyle(0);
    GetParentForm(control)->Free();
    Pump();
  }
}

// At each side: no tabs lay out nothing and leave the page the whole control; three tabs of 100
// with spacing 2 want 304, and 15 more for the go-to button that always shows; a control too
// short for any tab lays out empty rows.
TEST_F(TabControllerTest, TheRowsOfNoTabsOfATooShortControlAndTheOptimalSize) {
  for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
    SCOPED_TRACE(position);
    const bool horizontal = position == tpTop || position == tpBottom;
    // AAlong is the control's length in the direction of the row; the other side stays 100.
    auto lay = [&](int APages, int AAlong) {
      TkxPageControl* control = Shown(APages);
      control->SetBounds(10, 10, horizontal ? AAlong : 100, horizontal ? 100 : AAlong);
      TkxCustomTabControlProperties* properties = control->GetProperties();
      properties->SetStyle(98);
      // The cast holds once SetStyle(98) above has given the control this painter. The spacing is
      // written before the remaining settings and the pump, so that the layout the checks see is
      // made with it.
      static_cast<pc_test::TFixedRowsPainter*>(control->GetPainter())->Spacing = {2, 0};
      properties->SetTabPosition(position);
      properties->SetTabWidth(100);
      Pump();
      return control;
    };
    auto done = [](TkxPageControl* AControl) {
      AControl->GetProperties()->SetStyle(0);
      GetParentForm(AControl)->Free();
      Pump();
    };

    TkxPageControl* control = lay(0, 250);
    TkxCustomTabControlViewInfo* info = Info(control);
    // Both buttons are asked for, to show that without tabs even these do not appear.
    control->GetProperties()->SetOptions(kxPCDefaultOptions + pcoCloseButton + pcoGoDialog);
    Pump();
    EXPECT_EQ(info->FRowCount, 0);
    EXPECT_FALSE(info->IsTabsVisible());
    EXPECT_EQ(info->GetNavigatorButtonCount(), 0) << "no header buttons without tabs";
    EXPECT_EQ(control->VisibleIndexOfTabAt(5, 5), -1);
    EXPECT_EQ(control->GetOptimalSize(), 0);
    EXPECT_EQ(control->GetPainter()->GetFrameRect(), info->GetControlBounds()) << "all of it is page";
    done(control);

    control = lay(3, 250);
    info = Info(control);
    // Three tabs of 100 and two gaps of 2 make 304. The control has 250, so the optimal size is
    // what the tabs want and not what they have been given.
    EXPECT_EQ(control->GetOptimalSize(), 304);
    EXPECT_FALSE(info->FIsLastTabFullyVisible);
    control->GetProperties()->SetOptions(kxPCDefaultOptions + pcoGoDialog);
    Pump();
    EXPECT_EQ(control->GetOptimalSize(), 304 + 15) << "with the go button that always shows";
    done(control);

    control = lay(3, 20);
    info = Info(control);
    control->GetProperties()->SetOptions(kxPCDefaultOptions + pcoCloseButton + pcoGoDialog);
    Pump();
    // The close and go-to buttons alone want 30 of the 20 pixels. Nothing is left for the tabs,
    // and the check accepts zero as well as a negative width.
    EXPECT_LT(info->FTabsPosition.NormalRowWidth, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(info->Tab(i)->GetVisibleRect(), TRect()) << i;
    EXPECT_EQ(control->VisibleIndexOfTabAt(1, 1), -1);
    done(control);
  }
}


// A row too short for its tabs, without scrolling, at each side: the tabs shrink to fill it exactly
// in proportion to their widths, huge ones without overflowing, and no arrows show; along X for top
// and bottom tabs, up from the bottom for left and right ones, at the edge on the tabs' side.
TEST_F(TabControllerTest, ASqueezedRowIsFilledExactlyWithoutArrows) {
  struct Case {
    const char* Name;
    std::vector<int> Widths;
    int Spacing;
    std::vector<int> Squeezed;
  };
  // The expected widths are the shares rounded up, with the last tab taking what is left. 250 *
  // 100 / 300 = 83.3 gives 84, 84 and 82. With two gaps of 5 there are 240 to share among 260:
  // 92.3 and 55.4 give 93 and 56, and 240 - 149 = 91 remain. The tabs of 30,000 stand in the same
  // proportion as those of 100 and must give the same result.
  const Case cases[] = {
      {"three tabs of 100 in 250", {100, 100, 100}, 0, {84, 84, 82}},
      {"three tabs of 30,000 in 250, without overflowing", {30000, 30000, 30000}, 0, {84, 84, 82}},
      {"with spacing, in proportion to the widths", {100, 60, 100}, 5, {93, 56, 91}},
  };
  for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(position));
      const bool reversed = position == tpLeft || position == tpRight;
      TkxPageControl* control = Shown(3);
      control->SetBounds(10, 10, reversed ? 100 : 250, reversed ? 250 : 100);
      TkxCustomTabControlProperties* properties = control->GetProperties();
      properties->SetStyle(98);
      auto* painter = static_cast<pc_test::TFixedRowsPainter*>(control->GetPainter());
      // Widths and Spacing are written before the properties below and the pump, so that the
      // layout being checked is one made with them.
      painter->Widths = c.Widths;
      painter->Spacing = {c.Spacing, 0};
      properties->SetTabsScroll(false);
      properties->SetTabPosition(position);
      Pump();
      TkxCustomTabControlViewInfo* info = Info(control);
      std::vector<int> widths;
      for (int i = 0; i < 3; ++i) widths.push_back(info->Tab(i)->FNormalWidth);
      EXPECT_EQ(widths, c.Squeezed);
      EXPECT_EQ(info->GetNavigatorButtonCount(), 0);
      EXPECT_EQ(info->FFirstTabVisibleIndex, 0);
      EXPECT_EQ(info->FLastTabVisibleIndex, 2);
      // Follows the edge that GetNormalRect should report. Across, a tab starts where the last one
      // and its gap end: 0, 98 and 159 for the case with spacing, the last tab ending at 250.
      // Upwards, the width is taken off before the comparison, since Top is the far edge of the
      // tab: 166, 82 and 0 for the first case.
      int start = reversed ? 250 : 0;
      for (int i = 0; i < 3; ++i) {
        if (reversed) start -= c.Squeezed[std::size_t(i)];
        const TRect r = info->Tab(i)->GetNormalRect();
        EXPECT_EQ(reversed ? r.Top : r.Left, start) << "tab " << i;
        if (!reversed) start += c.Squeezed[std::size_t(i)];
        start += reversed ? -c.Spacing : c.Spacing;
      }
      const TRect middle = info->Tab(1)->GetNormalRect();
      // The control is 100 across the row and the row is 20 high, so tabs at the bottom or the
      // right begin at 80.
      EXPECT_EQ(reversed ? middle.Left : middle.Top, position == tpBottom || position == tpRight ? 80 : 0);
      EXPECT_EQ(info->FRowHeight, 20);
      properties->SetStyle(0);
      GetParentForm(control)->Free();
      Pump();
    }
  // Spacing wider than the row narrows to leave every tab a pixel at least, tabs without width
  // included.
  TkxPageControl* control = Shown(3);
  control->SetBounds(10, 10, 250, 100);
  control->GetProperties()->SetStyle(98);
  auto* painter = static_cast<pc_test::TFixedRowsPainter*>(control->GetPainter());
  painter->Widths = {0, 0, 0};
  // Two gaps of 130 make 260, more than the 250 of the row even without tabs.
  painter->Spacing = {130, 0};
  control->GetProperties()->SetTabsScroll(false);
  Pump();
  TkxCustomTabControlViewInfo* info = Info(control);
  std::vector<int> widths;
  for (int i = 0; i < 3; ++i) widths.push_back(info->Tab(i)->FNormalWidth);
  // A pixel for each tab leaves 247 for two gaps, which become 123 each. The odd pixel goes to the
  // last tab, so it is 2 wide and starts at 1 + 123 + 1 + 123 = 248.
  EXPECT_EQ(widths, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(info->Tab(2)->GetNormalRect().Left, 248);
  control->GetProperties()->SetStyle(0);
}

} // namespace
