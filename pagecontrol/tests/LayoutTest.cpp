#include <string>
#include <vector>

#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/tests/TestTabControl.h"

namespace pc_test {
namespace {

const TkxTabPosition kPositions[] = {tpTop, tpBottom, tpLeft, tpRight};

bool horizontal(TkxTabPosition APosition) { return APosition == tpTop || APosition == tpBottom; }

// A shown tab control 250 along its rows and 100 across them, in the fixed rows style, with tabs as
// long as the widths.
class LayoutTest : public FixedRowsTest {
protected:
  TFixedRowsPainter* Lay(TkxTabPosition APosition, std::vector<int> AWidths, int AAlong = 250,
                         int AAcross = 100) {
    TForm* form = NewForm();
    Control = NewObject<TkxCustomTabControl>(form);
    Control->SetBounds(10, 10, horizontal(APosition) ? AAlong : AAcross, horizontal(APosition) ? AAcross : AAlong);
    Control->SetParent(form);
    Painter = UseFixedRows(Control);
    Painter->Widths = AWidths;
    TkxCustomTabControlProperties* properties = Control->GetProperties();
    properties->SetTabPosition(APosition);
    for (std::size_t i = 0; i < AWidths.size(); ++i)
      properties->GetTabs()->Add(String(1, char16_t(u'A' + i)));
    form->Show();
    Pump();
    return Painter;
  }
  TkxCustomTabControlViewInfo* ViewInfo() { return Control->GetViewInfo(); }
  TkxTabViewInfo* Tab(int i) { return ViewInfo()->Tab(i); }
  // The painter's sizes changed: the control lays out again.
  void Relayout() {
    Control->RequestLayout();
    Pump();
  }
  // Where tab i starts along its row and how long it is there.
  int Along(int i) {
    const TRect r = Tab(i)->GetNormalRect();
    return horizontal(Control->GetProperties()->GetTabPosition()) ? r.Left : r.Top;
  }
  int Across(int i) {
    const TRect r = Tab(i)->GetNormalRect();
    return horizontal(Control->GetProperties()->GetTabPosition()) ? r.Top : r.Left;
  }
  std::vector<int> Widths() {
    std::vector<int> result;
    for (int i = 0; i < ViewInfo()->GetTabsViewInfo()->ViewInfoCount(); ++i) result.push_back(Tab(i)->FNormalWidth);
    return result;
  }
  std::vector<int> Rows(bool AVisible = false) {
    std::vector<int> result;
    for (int i = 0; i < ViewInfo()->GetTabsViewInfo()->ViewInfoCount(); ++i)
      result.push_back(AVisible ? Tab(i)->FVisibleRow : Tab(i)->FRow);
    return result;
  }
  std::vector<TkxPCNavigatorButton> Navigator() {
    std::vector<TkxPCNavigatorButton> result;
    for (int i = 0; i < ViewInfo()->GetNavigatorButtonCount(); ++i)
      if (auto* button = dynamic_cast<TkxPCNavigatorButtonViewInfo*>(ViewInfo()->GetNavigatorButtonInfos(i)))
        result.push_back(button->FButtonType);
    return result;
  }
  TkxCustomTabControl* Control = nullptr;
  TFixedRowsPainter* Painter = nullptr;
};

TEST_F(LayoutTest, AHiddenSelectedTabLeavesTheMainPlaceOrMovesItToTheLastRealTab) {
  Lay(tpTop, {40, 40, 40});
  TkxCustomTabControlProperties* properties = Control->GetProperties();
  properties->SetTabIndex(1);
  EXPECT_EQ(ViewInfo()->GetMainTabVisibleIndex(), 1);
  // The tab that now holds its place is the main tab; the selection stays on the hidden tab.
  properties->GetTabs()->GetTabs(1)->SetVisible(false);
  EXPECT_EQ(ViewInfo()->GetTabsViewInfo()->ViewInfoCount(), 2) << "its view info goes at once";
  EXPECT_EQ(ViewInfo()->GetMainTabVisibleIndex(), 1);
  EXPECT_EQ(properties->GetTabIndex(), 1);

  // With the new-tab button after the hidden last tab, the main place falls back to the last
  // real tab.
  properties->GetTabs()->GetTabs(1)->SetVisible(true);
  properties->SetNewButtonMode(nbmTab);
  properties->SetTabIndex(2);
  EXPECT_EQ(ViewInfo()->GetMainTabVisibleIndex(), 2);
  properties->GetTabs()->GetTabs(2)->SetVisible(false);
  EXPECT_EQ(ViewInfo()->GetMainTabVisibleIndex(), 1);
  EXPECT_TRUE(Tab(2)->FTab->IsNewTabButton());
}

// --- several rows ------------------------------------------------------------------------------------

class RowsTest : public LayoutTest {
protected:
  TFixedRowsPainter* LayRows(TkxTabPosition APosition, std::vector<int> AWidths, int AAlong = 120) {
    Lay(APosition, std::move(AWidths), AAlong);
    Control->GetProperties()->SetMultiLine(true);
    return Painter;
  }
};

// Row 0 of three without a main tab: counted from the control's edge on top and left, next to the
// page at the bottom and on the right.
struct FiveTabsCase {
  TkxTabPosition Position;
  std::vector<int> Across; // of the tabs 0, 2 and 4
  std::vector<int> Along;  // of the tabs 0, 1 and 4
};
const FiveTabsCase kFiveTabsCases[] = {
    {tpTop, {0, 20, 40}, {0, 60, 0}},
    {tpBottom, {40, 60, 80}, {0, 60, 0}},
    {tpLeft, {0, 20, 40}, {60, 0, 0}},
    {tpRight, {40, 60, 80}, {60, 0, 0}},
};

TEST_F(RowsTest, FiveTabsOfFiftyInOneHundredTwentyTakeRowsOfTwoTwoAndOneStretched) {
  for (const FiveTabsCase& c : kFiveTabsCases) {
    SCOPED_TRACE(c.Position);
    LayRows(c.Position, std::vector<int>(5, 50));
    Control->GetProperties()->SetTabIndex(-1);
    EXPECT_EQ(ViewInfo()->FRowCount, 3);
    EXPECT_EQ(Rows(), (std::vector<int>{0, 0, 1, 1, 2}));
    EXPECT_EQ(Widths(), (std::vector<int>{60, 60, 60, 60, 120}));
    EXPECT_EQ((std::vector<int>{Across(0), Across(2), Across(4)}), c.Across);
    EXPECT_EQ((std::vector<int>{Along(0), Along(1), Along(4)}), c.Along);
    EXPECT_TRUE(Navigator().empty());
    Control->GetProperties()->SetRaggedRight(true);
    EXPECT_EQ(Widths(), (std::vector<int>(5, 50)));
    Control->GetProperties()->SetRaggedRight(false);
  }
  // Tabs that fit in one row stay as they are.
  LayRows(tpTop, {40, 40});
  EXPECT_EQ(ViewInfo()->FRowCount, 1);
  EXPECT_EQ(Widths(), (std::vector<int>{40, 40}));
}

TEST_F(RowsTest, AnOversizedTabTakesARowOfItsOwnExactlyAsWide) {
  LayRows(tpTop, {50, 50, 50, 130, 50});
  Control->GetProperties()->SetRaggedRight(true);
  EXPECT_EQ(Rows(), (std::vector<int>{0, 0, 1, 2, 3}));
  EXPECT_EQ(Widths(), (std::vector<int>{50, 50, 50, 120, 50}));
  Control->GetProperties()->SetRaggedRight(false);
  EXPECT_EQ(Widths(), (std::vector<int>{60, 60, 120, 120, 120}));
  // A tab that may not be as narrow as the row keeps its width.
  Painter->MinWidth = 200;
  Relayout();
  EXPECT_EQ(Rows(), (std::vector<int>{0, 0, 1, 2, 3}));
  EXPECT_EQ(Tab(3)->FNormalWidth, 130);
  // Tabs of 30,000 each take their own rows.
  LayRows(tpLeft, {30000, 30000, 30000});
  EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Widths(), (std::vector<int>{120, 120, 120}));
}

TEST_F(RowsTest, BalancingEvensOutTheRowsUnlessRotatedTabsRunRagged) {
  // Greedy: 100, 100 and 20; balanced: 100, 50 and 70, whose squared gaps sum less.
  LayRows(tpTop, {50, 50, 50, 50, 10, 10}, 100);
  EXPECT_EQ(Rows(), (std::vector<int>{0, 0, 1, 2, 2, 2}));
  // Rotated, every tab is as long as the tab height: seven of 20 in 60 run 3, 3 and 1 greedily.
  LayRows(tpTop, std::vector<int>(7, 40), 60);
  Control->GetProperties()->SetRotate(true);
  EXPECT_EQ(Rows(), (std::vector<int>{0, 0, 0, 1, 1, 2, 2}));
  EXPECT_EQ(ViewInfo()->FRowHeight, 40) << "as wide across as the widest";
  Control->GetProperties()->SetRaggedRight(true);
  EXPECT_EQ(Rows(), (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
  EXPECT_EQ(Widths(), (std::vector<int>(7, 40)));
  Control->GetProperties()->SetRotate(false);
  Control->GetProperties()->SetRaggedRight(false);
}

TEST_F(RowsTest, TheMainTabsRowGoesNextToThePage) {
  LayRows(tpTop, std::vector<int>(6, 50));
  TkxCustomTabControlProperties* properties = Control->GetProperties();
  // The first row goes next to the page; the others keep their cyclic order above it.
  properties->SetTabIndex(0);
  EXPECT_EQ(Rows(true), (std::vector<int>{2, 2, 0, 0, 1, 1}));
  EXPECT_EQ((std::vector<int>{Across(0), Across(2), Across(4)}), (std::vector<int>{40, 0, 20}));
  properties->SetTabIndex(4);
  EXPECT_EQ(Rows(true), (std::vector<int>{0, 0, 1, 1, 2, 2}));
  // Button styles leave the rows where they are.
  Painter->BoundWithClient = false;
  properties->SetTabIndex(0);
  EXPECT_EQ(Rows(true), (std::vector<int>{0, 0, 1, 1, 2, 2}));
  Painter->BoundWithClient = true;

  // With ScrollOpposite the rows past the main tab's go below the page.
  properties->SetScrollOpposite(true);
  properties->SetTabIndex(2);
  EXPECT_EQ(ViewInfo()->FTopOrLeftPartRowCount, 2);
  EXPECT_EQ(Rows(true), (std::vector<int>{0, 0, 1, 1, 2, 2}));
  EXPECT_EQ((std::vector<int>{Across(0), Across(2), Across(4)}), (std::vector<int>{0, 20, 80}));
  EXPECT_EQ(ViewInfo()->FExtendedTopOrLeftTabsRect, TRect(0, 0, 120, 40));
  EXPECT_EQ(ViewInfo()->FExtendedBottomOrRightTabsRect, TRect(0, 80, 120, 100));
  EXPECT_EQ(Tab(4)->GetPaintingPosition(), tpBottom);
  EXPECT_EQ(Painter->GetFrameRect(), TRect(0, 40, 120, 80));
}

} // namespace
} // namespace pc_test
