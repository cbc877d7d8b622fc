// The controller through the real input path: presses, releases, the arrows held on the test
// clock, the wheel, the middle button and the keys of a page control in a shown form.

#include <climits>
#include <string>
#include <vector>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeels.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "platform/win/clock.h"


namespace {

class TabControllerTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    TqxUnitTable units{&kxLookAndFeelsUnit};
    for (const TqxUnitTable* table : {&qxFoundationUnits(), &kxControlsUnits(), &kxPageControlUnits()})
      units.insert(units.end(), table->begin(), table->end());
    FUnits = std::make_unique<TqxUnitsScope>(units);
  }
  void TearDown() override {
    ControlTest::TearDown();
    FUnits.reset();
  }

  // A shown page control of the given width with one page per caption, the first active.
  TkxPageControl* Shown(int ACount, int AWidth = 300) {
    TForm* form = NewForm();
    auto* control = Add<TkxPageControl>(form, 10, 10, AWidth, 200);
    for (int i = 0; i < ACount; ++i) {
      auto* sheet = NewObject<TkxTabSheet>(form);
      sheet->SetCaption(u"Page " + IntToStr(i));
      sheet->SetPageControl(control);
    }
    form->Show();
    Pump();
    control->SetFocus();
    Pump();
    return control;
  }
  static TkxCustomTabControlViewInfo* Info(TkxPageControl* AControl) { return AControl->GetViewInfo(); }
  static POINT Screen(TkxPageControl* AControl, TPoint P) { return POINT(AControl->ClientToScreen(P)); }
  static POINT TabPoint(TkxPageControl* AControl, int AVisibleIndex) {
    return Screen(AControl, Info(AControl)->Tab(AVisibleIndex)->GetVisibleRect().CenterPoint());
  }
  static POINT ArrowPoint(TkxPageControl* AControl, TkxPCNavigatorButton AButton) {
    return Screen(AControl, Info(AControl)->GetNavigatorButtonInfo(AButton)->FBounds.CenterPoint());
  }
  static void Press(POINT P, UINT AButton = 1) {
    kx::win::InjectMouseMove(P);
    kx::win::InjectMouseButton(AButton, true);
    Pump();
  }
  static void Release(UINT AButton = 1) {
    kx::win::InjectMouseButton(AButton, false);
    Pump();
  }
  static void Keys(std::initializer_list<UINT> AKeys) {
    for (UINT key : AKeys) kx::win::InjectKey(key, true);
    for (auto it = std::rbegin(AKeys); it != std::rend(AKeys); ++it) kx::win::InjectKey(*it, false);
    Pump();
  }
  static void Tick(ULONGLONG AMilliseconds) {
    kx::win::AdvanceClock(AMilliseconds);
    Pump();
  }

  std::unique_ptr<TqxUnitsScope> FUnits;
};

TEST_F(TabControllerTest, TheHotTabFollowsTheMouseWithItsCloseButtonButNotWhileDisabledOrDragging) {
  TkxPageControl* control = Shown(3);
  control->GetProperties()->SetHotTrack(true);
  control->GetProperties()->SetCloseButtonMode(cbmActiveAndHoverTabs);
  control->GetPages(2)->SetEnabled(false);
  Pump();
  TkxCustomTabControlViewInfo* info = Info(control);
  struct Step {
    int Over;
    int Hot;
  };
  for (const Step& step : {Step{1, 1}, Step{0, 0}, Step{2, -1}, Step{1, 1}}) {
    kx::win::InjectMouseMove(TabPoint(control, step.Over));
    Pump();
    EXPECT_EQ(info->FHotTrackTabVisibleIndex, step.Hot) << "over " << step.Over;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(info->Tab(i)->GetCloseButtonInfo() != nullptr, i == 0 || i == step.Hot) << i;
  }
  control->SetDragAndDropState(ddsInProcess);
  kx::win::InjectMouseMove(TabPoint(control, 0));
  Pump();
  EXPECT_EQ(info->FHotTrackTabVisibleIndex, -1);
  control->SetDragAndDropState(ddsNone);
}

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
  Tick(150);
  Tick(150);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 3);
  EXPECT_FALSE(control->GetController()->GetTimer()->GetEnabled());
  kx::win::InjectMouseMove(ArrowPoint(control, nbBottomRight));
  Pump();
  EXPECT_EQ(info->FFirstTabVisibleIndex, 4);
  Tick(300);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 5);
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
  control->ScrollTabs(INT_MAX);
  EXPECT_EQ(info->FLastTabVisibleIndex, 11);
  EXPECT_EQ(info->GetNavigatorButtonInfo(nbBottomRight)->GetState(), nbsDisabled);
  control->ScrollTabs(INT_MIN);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 0);
  control->ScrollTabs(2);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 2) << "ordinary deltas click as often as they say";
}

TEST_F(TabControllerTest, TheWheelScrollsOneTabPerNotchOverTheStripOnly) {
  TkxPageControl* control = Shown(12, 200);
  TkxCustomTabControlViewInfo* info = Info(control);
  kx::win::InjectMouseMove(Screen(control, {100, 150}));
  kx::win::InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  EXPECT_EQ(info->FFirstTabVisibleIndex, 0) << "over the page";
  kx::win::InjectMouseMove(TabPoint(control, 1));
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
  for (const Case& c : {Case{false, false, 3}, Case{true, false, 2}, Case{true, true, 3}}) {
    TkxPageControl* control = Shown(3);
    control->GetProperties()->SetCloseTabWithMiddleClick(c.Allowed);
    if (c.Designing) control->SetDesigning(true, false);
    Press(TabPoint(control, 1), 4);
    Release(4);
    EXPECT_EQ(control->GetPageCount() - (control->GetPages(1)->GetTabVisible() ? 0 : 1), c.Pages)
        << c.Allowed << c.Designing;
  }
}

// Starting on the given tab, the keys leave the given tab selected and the focus mark where said.
struct KeyCase {
  const char* Name;
  bool ActivateFocusedTab;
  int Start;
  std::vector<std::vector<UINT>> Keys;
  int Selected;
  int Focused;
};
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
};

TEST_F(TabControllerTest, KeysMoveBetweenTheAccessibleTabs) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.Name);
    TkxPageControl* control = Shown(4);
    control->GetPages(0)->SetEnabled(false);
    control->GetProperties()->SetActivateFocusedTab(c.ActivateFocusedTab);
    control->SetActivePageIndex(c.Start);
    Pump();
    for (const auto& keys : c.Keys) {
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
  ASSERT_TRUE(Info(control)->IsBottomToTopAlignment());
  control->SetActivePageIndex(1);
  Keys({VK_DOWN});
  EXPECT_EQ(control->GetActivePageIndex(), 0);
  Keys({VK_HOME});
  EXPECT_EQ(control->GetActivePageIndex(), 2);
}

TEST_F(TabControllerTest, AnAcceleratorSelectsItsTab) {
  TkxPageControl* control = Shown(3);
  control->GetPages(2)->SetCaption(u"&Xtra");
  Pump();
  Keys({VK_MENU, 'X'});
  EXPECT_EQ(control->GetActivePageIndex(), 2);
}

} // namespace
