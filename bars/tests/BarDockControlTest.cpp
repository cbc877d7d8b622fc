// Docks: how rows of toolbars are laid out for the room a dock has, where a dropped bar goes, how
// the dock follows its rows, and the mouse moving bars between docks and floating.

#include <gtest/gtest.h>

#include <functional>

#include <vector>

#include "BarTestBars.h"
#include "BarTestClasses.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCustomizationDialog.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "foundation/qxCore.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

bool dock_test_vertical(TqxBarDockingStyle AStyle) { return AStyle == dsLeft || AStyle == dsRight; }

// A toolbar window of given lengths along its row and a thickness across it, whatever it holds.
class TFixedExtentBarControl : public TqxBarControl {
  KX_CLASS(TFixedExtentBarControl, TqxBarControl)
  using TqxBarControl::TqxBarControl;
  int CalcMinWidth(TqxBarDockingStyle AStyle) override { return dock_test_vertical(AStyle) ? Thickness : MinLength; }
  int CalcMinHeight(TqxBarDockingStyle AStyle) override { return dock_test_vertical(AStyle) ? MinLength : Thickness; }
  int CalcMaxWidth(TqxBarDockingStyle AStyle) override { return dock_test_vertical(AStyle) ? Thickness : MaxLength; }
  int CalcMaxHeight(TqxBarDockingStyle AStyle) override { return dock_test_vertical(AStyle) ? MaxLength : Thickness; }
  void CalcSizeForWidth(TqxBarDockingStyle, int AWidth, TSize& ASize) override { ASize = TSize(AWidth, Thickness); }
  int MinLength = 50;
  int MaxLength = 100;
  int Thickness = 22;
};

// A placed dock whose bars show in windows of their own kind.
class TOwnWindowsDockControl : public TqxBarDockControl {
  KX_CLASS(TOwnWindowsDockControl, TqxBarDockControl)
  using TqxBarDockControl::TqxBarDockControl;
  TCustomqxBarControlClass GetBarControlClass() override { return TFixedExtentBarControl::StaticClass(); }
};

// A control of the size its item is given; it counts how often it is measured.
class TDockTestItemControl : public TTestBarItemControl {
  KX_CLASS(TDockTestItemControl, TTestBarItemControl)
  using TTestBarItemControl::TTestBarItemControl;
  int GetWidth() override {
    ++Measured;
    return 40;
  }
  int GetHeight() override { return 20; }
  static inline int Measured = 0;
};

class TDockTestItem : public TTestBarItem {
  KX_CLASS(TDockTestItem, TTestBarItem)
  using TTestBarItem::TTestBarItem;
  TqxBarItemControlClass GetControlClass(bool) override { return TDockTestItemControl::StaticClass(); }
};

// A bar laid out by a dock: its lengths, the place the user gave it, whether it takes the rest of
// its row.
struct DockExtentSpec {
  int Min = 50;
  int Max = 100;
  int Pos = 0;
  bool RestSpace = false;
  bool WholeRow = false;
};

// Where the layout put it along the row.
struct DockPlaced {
  int Pos;
  int Length;
  bool Truncated;
  friend bool operator==(const DockPlaced&, const DockPlaced&) = default;
};

void PrintTo(const DockPlaced& APlaced, std::ostream* AOut) {
  *AOut << "{" << APlaced.Pos << ", " << APlaced.Length << (APlaced.Truncated ? ", truncated}" : "}");
}

class BarDockControlTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 800, 500);
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetName(u"Manager");
    // Shown after its manager is made, as a program's form is: showing makes the form active
    // for the manager, so its floating bars may show.
    Form->Show();
  }
  void TearDown() override {
    for (auto [bar, control] : FExtentBars) {
      bar->GetItemLinks()->SetBarControl(nullptr);
      control->Free();
    }
    FExtentBars.clear();
    BarsTest::TearDown();
  }
  // A dock of AStyle whose rows are ALength long, on a panel of the form.
  TqxDockControl* NewDock(TqxBarDockingStyle AStyle, int ALength) {
    auto* panel = NewObject<TPanel>(Form);
    panel->SetParent(Form);
    panel->SetBevelOuter(bvNone);
    const bool vertical = dock_test_vertical(AStyle);
    panel->SetBounds(10, 10, vertical ? 300 : ALength, vertical ? ALength : 300);
    auto* dock = NewObject<TqxDockControl>(Form);
    dock->SetParent(panel);
    static constexpr TAlign aligns[] = {alNone, alLeft, alTop, alRight, alBottom};
    dock->SetAlign(aligns[AStyle]);
    dock->SetBarManager(Manager);
    return dock;
  }
  // A hidden bar whose window of fixed lengths is shown in ADock at its place.
  TqxBar* ShowExtentBar(TqxDockControl* ADock, const DockExtentSpec& ASpec, int ARow = 0) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetBorderStyle(bbsNone);
    bar->SetShowMark(false);
    bar->SetUseRestSpace(ASpec.RestSpace);
    bar->SetWholeRow(ASpec.WholeRow);
    bar->SetDockControl(ADock);
    if (ADock->IsVerticalDock())
      bar->SetDockedTop(ASpec.Pos);
    else
      bar->SetDockedLeft(ASpec.Pos);
    bar->SetRow(ARow);
    auto* control = NewObject<TFixedExtentBarControl>(Manager);
    control->MinLength = ASpec.Min;
    control->MaxLength = ASpec.Max;
    bar->GetItemLinks()->SetBarControl(control);
    control->SetItemLinks(bar->GetItemLinks());
    control->SetBar(bar);
    control->ShowForBar();
    FExtentBars.push_back({bar, control});
    return bar;
  }
  static TqxBarControl* ControlOf(TqxBar* ABar) { return static_cast<TqxBarControl*>(ABar->GetControl()); }
  static DockPlaced PlacedOf(TqxBar* ABar) {
    TqxBarControl* control = ControlOf(ABar);
    const bool vertical = ABar->GetDockControl() != nullptr ? ABar->GetDockControl()->IsVerticalDock()
                                                            : dock_test_vertical(ABar->GetDockingStyle());
    return vertical ? DockPlaced{control->GetTop(), control->GetHeight(), control->GetTruncated()}
                    : DockPlaced{control->GetLeft(), control->GetWidth(), control->GetTruncated()};
  }
  // A shown toolbar of ACount links of 40 x 20 on a built-in dock (floating at the point for
  // dsNone); with ARow, alone in that row.
  TqxBar* ShowToolbar(TqxBarDockingStyle AStyle, int ACount, const String& ACaption, TPoint AFloat = TPoint(400, 300),
                      int ARow = -1) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetCaption(ACaption);
    bar->SetShowMark(false);
    for (int i = 0; i < ACount; ++i) bar->GetItemLinks()->Add(Manager->AddItem(TDockTestItem::StaticClass()));
    bar->SetFloatLeft(AFloat.X);
    bar->SetFloatTop(AFloat.Y);
    bar->SetFloatClientWidth(ACount * 40);
    bar->SetDockingStyle(AStyle);
    if (ARow >= 0) {
      bar->SetOneOnRow(true);
      bar->SetRow(ARow);
    }
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  static POINT ScreenPoint(TWinControl* AControl, int X, int Y) {
    const TPoint p = AControl->ClientToScreen(TPoint(X, Y));
    return POINT{p.X, p.Y};
  }
  TqxBarManager* Manager = nullptr;

private:
  std::vector<std::pair<TqxBar*, TqxBarControl*>> FExtentBars;
};

// --- row layout -----------------------------------------------------------------------------------

TEST_F(BarDockControlTest, RowsPlaceBarsForTheRoomTheyHave) {
  struct Case {
    const char* Name;
    TqxBarDockingStyle Style;
    int Length;
    bool AutoAlign;
    std::vector<DockExtentSpec> Bars;
    std::vector<DockPlaced> Expected;
  };
  const Case cases[] = {
      {"room for all: the bar past the end is pulled back", dsTop, 500, false,
       {{50, 200, 0}, {60, 250, 400}}, {{0, 200, false}, {250, 250, false}}},
      {"short row: the last bar keeps its room and is truncated", dsTop, 300, false,
       {{50, 200, 0}, {60, 250, 400}}, {{0, 200, false}, {200, 100, true}}},
      {"too short for both: each keeps its least length", dsTop, 100, false,
       {{50, 200, 0}, {60, 250, 400}}, {{0, 50, true}, {50, 60, true}}},
      {"bars that fit keep their places", dsTop, 500, false,
       {{50, 100, 0}, {50, 100, 150}}, {{0, 100, false}, {150, 100, false}}},
      {"a bar inside another goes behind it", dsTop, 500, false,
       {{50, 100, 0}, {50, 100, 60}}, {{0, 100, false}, {100, 100, false}}},
      {"a left dock lays its rows out downward", dsLeft, 300, false,
       {{50, 200, 0}, {60, 250, 400}}, {{0, 200, false}, {200, 100, true}}},
      {"a bottom dock as a top one", dsBottom, 300, false,
       {{50, 200, 0}, {60, 250, 400}}, {{0, 200, false}, {200, 100, true}}},
      {"auto-aligned bars are packed from the start", dsTop, 500, true,
       {{50, 100, 30}, {50, 100, 300}}, {{0, 100, false}, {100, 100, false}}},
      {"a rest-space bar takes the rest of its row", dsTop, 500, false,
       {{50, 100, 0}, {50, 100, 300, true}}, {{0, 100, false}, {100, 400, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Manager->SetAutoAlignBars(c.AutoAlign);
    TqxDockControl* dock = NewDock(c.Style, c.Length);
    std::vector<TqxBar*> bars;
    for (const DockExtentSpec& spec : c.Bars) bars.push_back(ShowExtentBar(dock, spec));
    ASSERT_EQ(dock->GetRowCount(), 1);
    for (size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(PlacedOf(bars[i]), c.Expected[i]) << i;
      TqxBarControl* control = ControlOf(bars[i]);
      EXPECT_EQ(dock->IsVerticalDock() ? control->GetWidth() : control->GetHeight(), 22) << i;
    }
    EXPECT_EQ(dock->IsVerticalDock() ? dock->GetWidth() : dock->GetHeight(), 22) << "the dock is one row thick";
  }
}

TEST_F(BarDockControlTest, AWholeRowBarHasARowOfItsOwnAsLongAsTheRow) {
  TqxDockControl* dock = NewDock(dsTop, 500);
  TqxBar* first = ShowExtentBar(dock, {50, 100, 0});
  // Asked for the first row too, it takes a row of its own there, and the first bar moves down.
  TqxBar* whole = ShowExtentBar(dock, {50, 100, 300, false, true});
  // A plain bar asking for the whole bar's row does not join it.
  TqxBar* plain = ShowExtentBar(dock, {50, 100, 200});
  EXPECT_EQ(dock->GetRowCount(), 3);
  EXPECT_EQ(whole->GetDockRow()->GetColCount(), 1);
  EXPECT_EQ(PlacedOf(whole), (DockPlaced{0, 500, false}));
  EXPECT_NE(plain->GetDockRow(), whole->GetDockRow());
  EXPECT_NE(first->GetDockRow(), whole->GetDockRow());
  EXPECT_EQ(dock->GetHeight(), 3 * 22);
}

TEST_F(BarDockControlTest, DroppedBarsJoinARowOrStartOneOnItsLine) {
  struct Case {
    const char* Name;
    int Y; // client Y of the drop point in a dock with one row of 22 pixels
    int Rows;
    int Row;
  };
  // The line lies 9 pixels into a band: 9..14 in the row, -14..-9 before it.
  const Case cases[] = {
      {"before the line: the row", 5, 1, 0},
      {"on the line: a new row after it", 11, 2, 1},
      {"after the line: the next row, a new one here", 17, 2, 1},
      {"on the line before the first row: a new first row", -12, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TqxDockControl* dock = NewDock(dsTop, 500);
    TqxBar* resident = ShowExtentBar(dock, {50, 100, 0});
    TqxBar* dropped = ShowExtentBar(dock, {50, 100, 300});
    TqxBarControl* control = ControlOf(dropped);
    dock->RemoveBarControl(control, nullptr, true);
    ASSERT_EQ(dock->GetHeight(), 22);
    dock->InsertBarControl(control, dock->ClientToScreen(TPoint(300, c.Y)), true);
    EXPECT_EQ(dock->GetRowCount(), c.Rows);
    EXPECT_EQ(dropped->GetRow(), c.Row);
    EXPECT_EQ(dock->GetHeight(), 22 * c.Rows);
    EXPECT_EQ(resident->GetRow(), c.Rows == 2 && c.Row == 0 ? 1 : 0);
  }
}

TEST_F(BarDockControlTest, FarEdgeDocksKeepTheirOuterEdgeAsTheyGrow) {
  for (TqxBarDockingStyle style : {dsRight, dsBottom}) {
    SCOPED_TRACE(style == dsRight ? "right" : "bottom");
    TqxDockControl* dock = Manager->GetBuiltInDockControl(style);
    const int edge = style == dsRight ? Form->GetClientWidth() : Form->GetClientHeight();
    auto outer = [&] { return style == dsRight ? dock->GetLeft() + dock->GetWidth() : dock->GetTop() + dock->GetHeight(); };
    ShowToolbar(style, 3, style == dsRight ? u"Right 1" : u"Bottom 1");
    const int one = style == dsRight ? dock->GetWidth() : dock->GetHeight();
    EXPECT_GT(one, 0);
    EXPECT_EQ(outer(), edge);
    ShowToolbar(style, 3, style == dsRight ? u"Right 2" : u"Bottom 2", TPoint(), 1);
    EXPECT_EQ(dock->GetRowCount(), 2);
    EXPECT_GT(style == dsRight ? dock->GetWidth() : dock->GetHeight(), one);
    EXPECT_EQ(outer(), edge);
  }
}

// --- the dock placed by the developer ----------------------------------------------------------------

TEST_F(BarDockControlTest, APlacedDockKeepsALeastSizeAtDesignTimeOnly) {
  struct Case {
    bool Designing;
    bool AllowZero;
    int Height;
  };
  const Case cases[] = {{false, false, 0}, {true, false, 3}, {true, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "designing " << c.Designing << ", zero allowed " << c.AllowZero);
    auto* dock = NewObject<TqxBarDockControl>(Form);
    if (c.Designing) dock->SetDesigning(true);
    dock->SetParent(Form);
    dock->SetBarManager(Manager);
    dock->SetAllowZeroSizeInDesignTime(!c.AllowZero);
    dock->SetAllowZeroSizeInDesignTime(c.AllowZero);
    EXPECT_EQ(dock->GetHeight(), c.Height);
    // Its least height is not stored; its width, along the rows, is.
    EXPECT_FALSE(IsStoredProp(dock, u"Height"));
    EXPECT_TRUE(IsStoredProp(dock, u"Width"));
    dock->Free();
  }
}

// A colour the developer gives a placed dock is its own: the manager's dock colour no longer
// reaches it, and it is stored. A colour read from a form is not taken as the developer's.
TEST_F(BarDockControlTest, APlacedDockKeepsAColourGivenToIt) {
  auto* dock = NewObject<TqxBarDockControl>(Form);
  dock->SetParent(Form);
  dock->SetBarManager(Manager);
  Manager->SetDockColor(clBlue);
  EXPECT_EQ(dock->GetColor(), clBlue);
  EXPECT_FALSE(IsStoredProp(dock, u"Color"));
  dock->SetColor(clRed);
  EXPECT_TRUE(dock->GetUseOwnColor());
  Manager->SetDockColor(clGreen);
  EXPECT_EQ(dock->GetColor(), clRed);
  EXPECT_TRUE(IsStoredProp(dock, u"Color"));
  dock->SetUseOwnColor(false);
  EXPECT_EQ(dock->GetColor(), clGreen);
  dock->IncludeState(csLoading);
  dock->SetColor(clYellow);
  dock->ExcludeState(csLoading);
  EXPECT_FALSE(dock->GetUseOwnColor());
  dock->SetParentColor(true);
  EXPECT_TRUE(dock->GetUseOwnColor());
  EXPECT_FALSE(IsStoredProp(dock, u"ParentColor")) << "following the parent is the default";
}

// A bar docked on a dock takes the dock's kind of window; floating or on a built-in dock it has
// the plain toolbar window.
TEST_F(BarDockControlTest, ADockChoosesTheWindowOfTheBarsDockedOnIt) {
  auto* dock = NewObject<TOwnWindowsDockControl>(Form);
  dock->SetParent(Form);
  dock->SetBarManager(Manager);
  TqxBar* bar = ShowToolbar(dsTop, 1, u"Tools");
  EXPECT_EQ(bar->GetControl()->ClassType(), TqxBarControl::StaticClass());
  bar->Move(dock, 0, 0);
  Pump();
  ASSERT_NE(bar->GetControl(), nullptr);
  EXPECT_EQ(bar->GetControl()->ClassType(), TFixedExtentBarControl::StaticClass());
  bar->Move(300, 300);
  bar->SetVisible(false);
  bar->SetVisible(true);
  Pump();
  EXPECT_EQ(bar->GetControl()->ClassType(), TqxBarControl::StaticClass()) << "floating";
}

// Made again, the form's window takes the docks' windows with it. A dock whose window goes asks
// the form for no layout meanwhile, so the form's other controls keep their place throughout.
TEST_F(BarDockControlTest, TheFormsOtherControlsStayPutWhileItsWindowIsMadeAgain) {
  ShowToolbar(dsTop, 2, u"Tools");
  auto* content = NewObject<TPanel>(Form);
  content->SetParent(Form);
  content->SetAlign(alClient);
  Pump();
  const TRect before = content->GetBoundsRect();
  ASSERT_GT(before.Top, 0) << "below the toolbar";
  std::vector<TRect> moves;
  content->SetOnResize(TNotifyEvent([&moves, content, before](TObject*) {
    if (content->GetBoundsRect() != before) moves.push_back(content->GetBoundsRect());
  }));
  Form->RecreateWnd();
  Pump();
  EXPECT_EQ(content->GetBoundsRect(), before);
  EXPECT_TRUE(moves.empty());
}

// The framework's alignment of a dock is its row layout: a control put on the dock asks for it,
// and a toolbar window moved off its place by code goes back there.
TEST_F(BarDockControlTest, AControlPutOnADockLaysItsRowsOutAgain) {
  TqxBar* bar = ShowToolbar(dsTop, 2, u"Tools", TPoint(400, 300), 0);
  TqxBarControl* control = ControlOf(bar);
  const TRect place = control->GetBoundsRect();
  control->SetLeft(place.Left + 120);
  Pump();
  ASSERT_EQ(control->GetLeft(), place.Left + 120) << "moving a toolbar window lays out nothing";
  auto* child = NewObject<TPanel>(Form);
  child->SetBounds(300, 0, 20, 10);
  child->SetParent(Manager->GetBuiltInDockControl(dsTop));
  Pump();
  EXPECT_EQ(control->GetBoundsRect(), place);
}

// A bar moved into a row pushes the bars after it aside; where they are then is where they stay.
TEST_F(BarDockControlTest, BarsAMovePushesAsideKeepTheirNewPlaces) {
  TqxBar* narrow = ShowToolbar(dsTop, 2, u"Narrow", TPoint(400, 300), 0);
  narrow->SetDockedLeft(100);
  TqxBar* wide = ShowToolbar(dsTop, 8, u"Wide", TPoint(400, 300), 1);
  narrow->SetOneOnRow(false);
  wide->SetOneOnRow(false);
  Pump();
  wide->Move(dsTop, 0, 0);
  Pump();
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  ASSERT_EQ(narrow->GetRow(), 0);
  ASSERT_EQ(wide->GetRow(), 0);
  const int left = ControlOf(narrow)->GetLeft();
  ASSERT_GT(left, 100) << "pushed aside";
  TqxDockRow* row = top->RowAt(0);
  for (int i = 0; i < row->GetColCount(); ++i)
    EXPECT_EQ(row->ColAt(i)->GetPos().X, row->ColAt(i)->GetBarControl()->GetLeft()) << i;
}

// Whether a docked bar may be customized quickly shows on its mark: the window is drawn again.
TEST_F(BarDockControlTest, ADockedBarRepaintsWhenItsQuickCustomizingChanges) {
  TqxBar* bar = ShowToolbar(dsTop, 2, u"Tools");
  bar->SetShowMark(true);
  Pump();
  const HWND wnd = bar->GetControl()->GetHandle();
  ASSERT_FALSE(GetUpdateRect(wnd, nullptr, FALSE));
  bar->SetAllowQuickCustomizing(false);
  EXPECT_TRUE(GetUpdateRect(wnd, nullptr, FALSE));
  Pump();
  Manager->SetStyle(bmsStandard);
  Pump();
  bar->SetAllowQuickCustomizing(true);
  EXPECT_FALSE(GetUpdateRect(bar->GetControl()->GetHandle(), nullptr, FALSE)) << "no recent items, no mark";
}

// A placed dock shows its background again only when the old or the new picture has something
// to show; the built-in docks always do.
TEST_F(BarDockControlTest, APlacedDockRepaintsForABackgroundOnlyWhenOneIsShownOrGoes) {
  auto* placed = NewObject<TqxBarDockControl>(Form);
  placed->SetParent(Form);
  placed->SetBarManager(Manager);
  placed->SetDockAlign(dalBottom);
  ShowToolbar(dsTop, 1, u"Top");
  ShowToolbar(dsTop, 1, u"Placed")->SetDockControl(placed);
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  ASSERT_GT(placed->GetHeight(), 0);
  ASSERT_GT(top->GetHeight(), 0);
  TBitmap empty;
  TBitmap picture(4, 4);
  const struct {
    TqxDockControl* Dock;
    TBitmap* Before;
    TBitmap* After;
    bool Repaints;
  } cases[] = {{placed, &empty, &empty, false},  {placed, &empty, nullptr, false},
               {placed, &empty, &picture, true}, {placed, &picture, &picture, true},
               {placed, &picture, &empty, true}, {top, &empty, &empty, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Dock == top ? "built-in " : "placed ") +
                 (c.Before == &empty ? "empty" : "picture") + " to " +
                 (c.After == &picture ? "picture" : "empty"));
    c.Dock->SetBackgroundBitmap(c.Before);
    Pump();
    ASSERT_FALSE(GetUpdateRect(c.Dock->GetHandle(), nullptr, FALSE));
    c.Dock->SetBackgroundBitmap(c.After);
    EXPECT_EQ(GetUpdateRect(c.Dock->GetHandle(), nullptr, FALSE) != FALSE, c.Repaints);
  }
}

// However often the sizes ask, a row layout measures each item once while it places the bars.
TEST_F(BarDockControlTest, ARowLayoutMeasuresEachItemOnce) {
  for (TqxBarDockingStyle style : {dsTop, dsLeft}) {
    TqxBar* first = ShowToolbar(style, 6, u"First");
    TqxBar* second = ShowToolbar(style, 4, u"Second");
    TqxDockControl* dock = Manager->GetBuiltInDockControl(style);
    ASSERT_NE(dock, nullptr);
    ASSERT_EQ(first->GetRealDockControl(), dock);
    ASSERT_EQ(second->GetRealDockControl(), dock);
    const DockPlaced before[] = {PlacedOf(first), PlacedOf(second)};
    TDockTestItemControl::Measured = 0;
    dock->UpdateDock();
    EXPECT_EQ(TDockTestItemControl::Measured, 10) << style;
    EXPECT_EQ(PlacedOf(first), before[0]) << style;
    EXPECT_EQ(PlacedOf(second), before[1]) << style;
    first->SetVisible(false);
    second->SetVisible(false);
    Pump();
  }
}

TEST_F(BarDockControlTest, APlacedDockTurnedToAnotherEdgeTurnsItsBars) {
  auto* dock = NewObject<TqxBarDockControl>(Form);
  dock->SetParent(Form);
  dock->SetBarManager(Manager);
  TqxBar* bar = ShowToolbar(dsNone, 3, u"Placed");
  bar->SetDockControl(dock);
  Pump();
  ASSERT_EQ(bar->GetDockingStyle(), dsTop);
  const int thickness = dock->GetHeight();
  EXPECT_GT(thickness, 0);
  dock->SetDockAlign(dalLeft);
  Pump();
  EXPECT_EQ(bar->GetDockingStyle(), dsLeft);
  ASSERT_NE(ControlOf(bar), nullptr);
  EXPECT_TRUE(ControlOf(bar)->IsRealVertical());
  EXPECT_EQ(dock->GetWidth(), ControlOf(bar)->GetWidth());
  EXPECT_GT(ControlOf(bar)->GetHeight(), ControlOf(bar)->GetWidth());
  // The dock does not take the bar whose floating window it lies in.
  auto* inner = NewObject<TqxBarDockControl>(Form);
  inner->SetBarManager(Manager);
  bar->SetDockingStyle(dsNone);
  Pump();
  inner->SetParentWindow(ControlOf(bar)->GetHandle());
  inner->HandleNeeded();
  EXPECT_FALSE(inner->CanDocking(bar));
  EXPECT_TRUE(dock->CanDocking(bar));
  inner->Free();
}

// --- moving bars with the mouse ---------------------------------------------------------------------

// One step of a drag, taken when the move loop reads a mouse, key or timer message: the clock is
// moved on first, then the step's input is injected.
struct DragStep {
  enum TKind { kMove, kKey, kRelease, kWait, kQuit } Kind;
  POINT Point{};
  UINT Key = 0;
  bool Down = false;
  int Advance = 0;
};

DragStep drag_move(POINT APoint, int AAdvance = 1) { return {DragStep::kMove, APoint, 0, false, AAdvance}; }
DragStep drag_key(UINT AKey, bool ADown) { return {DragStep::kKey, {}, AKey, ADown, 1}; }
DragStep drag_release() { return {DragStep::kRelease, {}, 0, false, 1}; }
// Nothing: the loop waits and the clock runs to the docking delay.
DragStep drag_wait() { return {DragStep::kWait, {}, 0, false, 0}; }
DragStep drag_quit() { return {DragStep::kQuit, {}, 0, false, 0}; }

std::vector<DragStep> drag_steps;
// Run at each step, before the step's input, when a test wants to look at more than the style.
std::function<void()> drag_each_step;
TqxBars* drag_bars = nullptr;
TqxBarControl* drag_control = nullptr;
// What the window was, docking style, before each step.
std::vector<TqxBarDockingStyle> drag_styles;
ULONGLONG drag_last_move = 0;
ULONGLONG drag_docked_after = 0;
// Whether the bars' keyboard hook left the keys to the loop at the last step.
bool drag_keys_taken = false;
// A timer that hands the first step to the move loop once it waits: injected earlier, the step
// would move the cursor before the loop took its start point.
UINT_PTR drag_starter = 0;

void drag_starter_proc(HWND, UINT, UINT_PTR AId, DWORD) { KillTimer(nullptr, AId); }

// The private message the hook posts to itself: the step runs when the loop has handled the
// message that asked for it (a key's state changes as it is injected, not as it is read).
constexpr UINT kDragNextStep = WM_APP + 0x31;

LRESULT drive_drag(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* msg = reinterpret_cast<const MSG*>(ALParam);
  if (ACode != HC_ACTION || AWParam != PM_REMOVE || drag_bars == nullptr || !drag_bars->IsMoving())
    return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
  // Timers of windows (mouse tracking, hints) are none of the drag's.
  const bool timer = msg->message == WM_TIMER && msg->hwnd == nullptr;
  const bool starter = timer && msg->wParam == drag_starter;
  if (msg->message == WM_MOUSEMOVE || msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || timer) {
    if (timer && !starter) drag_docked_after = kx::win::ClockMilliseconds() - drag_last_move;
    if (!starter) {
      drag_styles.push_back(drag_control->GetDockingStyle());
      if (drag_each_step) drag_each_step();
    }
    PostThreadMessageW(GetCurrentThreadId(), kDragNextStep, 0, 0);
  } else if (msg->message == kDragNextStep && msg->hwnd == nullptr && !drag_steps.empty()) {
    const DragStep step = drag_steps.front();
    drag_steps.erase(drag_steps.begin());
    drag_keys_taken = qxBarDesignControllerInstance()->GetDesignStates().Contains(dsKeyAlreadyProcessed);
    kx::win::AdvanceClock(static_cast<ULONGLONG>(step.Advance));
    switch (step.Kind) {
    case DragStep::kMove:
      drag_last_move = kx::win::ClockMilliseconds();
      kx::win::InjectMouseMove(step.Point);
      break;
    case DragStep::kKey:
      kx::win::InjectKey(step.Key, step.Down);
      break;
    case DragStep::kRelease:
      kx::win::InjectMouseButton(VK_LBUTTON, false);
      break;
    case DragStep::kWait:
      break;
    case DragStep::kQuit:
      PostQuitMessage(9);
      break;
    }
  }
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

class BarMovingTest : public BarDockControlTest {
protected:
  // Presses at AFrom on ABar's grip or caption and runs the steps; answers the styles seen.
  std::vector<TqxBarDockingStyle> Drag(TqxBar* ABar, POINT AFrom, std::vector<DragStep> ASteps) {
    drag_bars = Manager->GetBars();
    drag_control = ControlOf(ABar);
    drag_styles.clear();
    drag_docked_after = 0;
    drag_steps = ASteps;
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, drive_drag, nullptr, GetCurrentThreadId());
    kx::win::InjectMouseMove(AFrom);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    drag_starter = SetTimer(nullptr, 0, 1, drag_starter_proc);
    Pump();
    KillTimer(nullptr, drag_starter);
    drag_starter = 0;
    UnhookWindowsHookEx(hook);
    drag_bars = nullptr;
    drag_control = nullptr;
    EXPECT_TRUE(drag_steps.empty()) << "every step was taken";
    EXPECT_FALSE(Manager->GetBars()->IsMoving());
    return drag_styles;
  }
  // The grip of a docked bar, or the caption of a floating one, in screen coordinates.
  static POINT GripOf(TqxBar* ABar) {
    TqxBarControl* control = ControlOf(ABar);
    if (ABar->GetDockingStyle() != dsNone) return ScreenPoint(control, -1, 5);
    // The middle of the caption: its ends hold the mark and the close button.
    const TRect caption = control->GetCaptionRect();
    return ScreenPoint(control, caption.Left + caption.Width() / 2, caption.Top + caption.Height() / 2);
  }
  static POINT DragOffset(POINT APoint, int DX, int DY) { return POINT{APoint.x + DX, APoint.y + DY}; }
};

TEST_F(BarMovingTest, ADockedBarMovesAlongItsRowAndIntoANewRow) {
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  TqxBar* first = ShowToolbar(dsTop, 2, u"First");
  TqxBar* second = ShowToolbar(dsTop, 2, u"Second");
  second->Move(dsTop, 0, 300);
  Pump();
  ASSERT_EQ(top->GetRowCount(), 1);
  ASSERT_EQ(second->GetDockedLeft(), 300);
  // Along the row, and a few pixels across it, which keeps the row.
  POINT grip = GripOf(second);
  Drag(second, grip, {drag_move(DragOffset(grip, -50, 0)), drag_move(DragOffset(grip, -100, 4)), drag_release()});
  EXPECT_EQ(second->GetDockedLeft(), 200);
  EXPECT_EQ(second->GetRow(), 0);
  EXPECT_EQ(top->GetRowCount(), 1);
  // Down by a row: a row of its own after the first.
  const int thickness = top->GetHeight();
  grip = GripOf(second);
  Drag(second, grip, {drag_move(DragOffset(grip, 0, thickness / 2)), drag_move(DragOffset(grip, 0, thickness)), drag_release()});
  EXPECT_EQ(top->GetRowCount(), 2);
  EXPECT_EQ(second->GetRow(), 1);
  EXPECT_EQ(first->GetRow(), 0);
  EXPECT_EQ(top->GetHeight(), 2 * thickness);
}

// A move that fails part way leaves the bars of the dock where they stand, as a move that ends
// does: a bar the row's length pulled back keeps that place when the row grows later.
TEST_F(BarMovingTest, AMoveThatFailsKeepsTheBarsWhereTheyStand) {
  Form->SetWidth(500);
  Pump();
  TqxBar* moved = ShowToolbar(dsTop, 2, u"Moved");
  TqxBar* other = ShowToolbar(dsTop, 2, u"Other");
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  const int place = top->GetClientWidth() - ControlOf(other)->GetWidth() - 10;
  other->Move(dsTop, 0, place);
  Form->SetWidth(460);
  Pump();
  const int pulled = ControlOf(other)->GetLeft();
  ASSERT_LT(pulled, place) << "the narrower row pulls the bar back";
  detail::message_box_log().clear();
  int asked = 0;
  Manager->SetOnDocking(TqxBarCanDockingEvent([&](TqxBar*, TqxBarDockingStyle, TqxDockControl*, bool&) {
    if (++asked > 1 && drag_steps.empty()) throw Exception(u"No docking now");
  }));
  const POINT grip = GripOf(moved);
  Drag(moved, grip, {drag_move(DragOffset(grip, 5, 0)), drag_move(DragOffset(grip, 10, 0))});
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  Manager->SetOnDocking(nullptr);
  ASSERT_EQ(detail::message_box_log().size(), 1u) << "the failure reached the application";
  EXPECT_FALSE(Manager->GetBars()->IsMoving());
  EXPECT_EQ(moved->GetDockingStyle(), dsTop);
  EXPECT_EQ(ControlOf(other)->GetLeft(), pulled);
  Form->SetWidth(1400);
  Pump();
  EXPECT_EQ(ControlOf(other)->GetLeft(), pulled);
}

TEST_F(BarMovingTest, ABarGoesFromTheTopDockToFloatingToTheLeftDockAndBack) {
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  TqxDockControl* left = Manager->GetBuiltInDockControl(dsLeft);
  ShowToolbar(dsTop, 3, u"Stays");
  TqxBar* bar = ShowToolbar(dsTop, 3, u"Travels");
  bar->Move(dsTop, 0, 200);
  Pump();
  const POINT middle = ScreenPoint(Form, 400, 250);
  // Out of the top dock into the middle of the form: floating at once.
  POINT grip = GripOf(bar);
  auto styles = Drag(bar, grip, {drag_move(DragOffset(grip, 0, 60)), drag_move(middle), drag_release()});
  EXPECT_EQ(bar->GetDockingStyle(), dsNone);
  EXPECT_EQ(styles.front(), dsTop);
  EXPECT_NE(GetWindowLongW(ControlOf(bar)->GetHandle(), GWL_STYLE) & WS_POPUP, 0u);
  EXPECT_EQ(bar->GetDockRow(), nullptr);
  EXPECT_EQ(top->GetRowCount(), 1) << "the emptied row went";
  // Over the left dock: docked once the mouse rests.
  grip = GripOf(bar);
  const POINT over_left = ScreenPoint(Form, 5, 250);
  Drag(bar, grip, {drag_move(DragOffset(over_left, 30, 0)), drag_move(over_left), drag_wait(), drag_release()});
  EXPECT_EQ(bar->GetDockingStyle(), dsLeft);
  EXPECT_EQ(GetParent(ControlOf(bar)->GetHandle()), left->GetHandle());
  EXPECT_EQ(left->GetRowCount(), 1);
  EXPECT_GT(left->GetWidth(), 0);
  // Back to the top dock's row: a docked bar docks without waiting.
  grip = GripOf(bar);
  const POINT over_top = ScreenPoint(top, 300, 5);
  Drag(bar, grip, {drag_move(DragOffset(grip, 20, 0)), drag_move(over_top), drag_release()});
  EXPECT_EQ(bar->GetDockingStyle(), dsTop);
  EXPECT_EQ(bar->GetRow(), 0);
  EXPECT_EQ(left->GetRowCount(), 0);
  EXPECT_EQ(left->GetWidth(), 0);
  EXPECT_EQ(top->GetRowCount(), 1);
}

// A top dock catches a bar also a little beyond its ends.
TEST_F(BarMovingTest, ATopDocksZoneReachesBeyondItsEnds) {
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  ShowToolbar(dsTop, 2, u"Stays");
  TqxBar* bar = ShowToolbar(dsNone, 2, u"Travels", TPoint(400, 400));
  const POINT beside = ScreenPoint(top, -20, top->GetHeight() / 2);
  const POINT grip = GripOf(bar);
  Drag(bar, grip, {drag_move(DragOffset(beside, 40, 0)), drag_move(beside), drag_wait(), drag_release()});
  EXPECT_EQ(bar->GetDockingStyle(), dsTop);
}

// The toolbar windows there are, top-level or inside others.
BOOL count_bar_window(HWND AWnd, LPARAM ACount) {
  char16_t name[64]{};
  GetClassNameW(AWnd, name, 64);
  if (String(name) == u"TqxBarControl") ++*reinterpret_cast<int*>(ACount);
  return TRUE;
}

int bar_window_count() {
  int count = 0;
  EnumWindows(
      [](HWND AWnd, LPARAM ACount) {
        count_bar_window(AWnd, ACount);
        EnumChildWindows(AWnd, count_bar_window, ACount);
        return BOOL(TRUE);
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

// Out of its dock, back in and out again without a release: the bar shows through its docked
// window or a floating one made at the press, moving only the docked one between parents, and
// after the release only the window it ends in is left.
TEST_F(BarMovingTest, DraggingOutOfTheDockAndBackSwitchesBetweenTwoWindowsAndKeepsOne) {
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  ShowToolbar(dsTop, 3, u"Stays");
  TqxBar* bar = ShowToolbar(dsTop, 3, u"Travels");
  bar->Move(dsTop, 0, 200);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  const HWND docked = control->GetHandle();
  ASSERT_EQ(bar_window_count(), 2);
  struct Seen {
    TqxBarDockingStyle Style;
    HWND Current, Docked, Floating, DockedParent;
    bool FloatingAlive;
    int Windows;
  };
  std::vector<Seen> seen;
  drag_each_step = [&] {
    const HWND floating = control->GetFloatingHandle();
    seen.push_back({control->GetDockingStyle(), control->GetHandle(), control->GetDockedHandle(), floating,
                    GetAncestor(docked, GA_PARENT), IsWindow(floating) != FALSE, bar_window_count()});
  };
  const POINT middle = ScreenPoint(Form, 400, 250);
  const POINT over_top = ScreenPoint(top, 300, 5);
  const POINT grip = GripOf(bar);
  Drag(bar, grip,
       {drag_move(DragOffset(grip, 0, 60)), drag_move(middle), drag_move(over_top), drag_wait(),
        drag_move(middle), drag_release()});
  drag_each_step = nullptr;
  std::vector<TqxBarDockingStyle> styles;
  for (const Seen& s : seen) styles.push_back(s.Style);
  // Seen before: the move out, the move to the middle, the move over the top dock, the delay's
  // end (docking it) and the move back out.
  EXPECT_EQ(styles, (std::vector<TqxBarDockingStyle>{dsTop, dsNone, dsNone, dsNone, dsTop}));
  ASSERT_FALSE(seen.empty());
  const HWND floating = seen.front().Floating;
  ASSERT_NE(floating, nullptr);
  EXPECT_NE(GetWindowLongW(floating, GWL_STYLE) & WS_POPUP, 0u);
  for (const Seen& s : seen) {
    SCOPED_TRACE(testing::Message() << "step " << (&s - seen.data()));
    EXPECT_EQ(s.Windows, 3) << "the other bar's, and this one's docked and floating windows";
    EXPECT_EQ(s.Docked, docked);
    EXPECT_EQ(s.Floating, floating) << "never a third window";
    EXPECT_TRUE(s.FloatingAlive);
    EXPECT_EQ(s.Current, s.Style == dsNone ? floating : docked);
    EXPECT_EQ(s.DockedParent == top->GetHandle(), s.Style != dsNone);
  }
  EXPECT_EQ(bar->GetDockingStyle(), dsNone);
  EXPECT_EQ(control->GetHandle(), floating);
  EXPECT_FALSE(IsWindow(docked));
  EXPECT_EQ(bar_window_count(), 2);
  EXPECT_TRUE(IsWindowVisible(floating));
  RECT r{};
  GetWindowRect(floating, &r);
  EXPECT_EQ(bar->GetFloatLeft(), r.left);
}

TEST_F(BarMovingTest, AFloatingBarDocksOnlyOnceTheMouseRests) {
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  TqxBar* bar = ShowToolbar(dsNone, 3, u"Floating", TPoint(400, 400));
  const POINT grip = GripOf(bar);
  const POINT over_top = ScreenPoint(top, 300, 5);
  // Every move in the zone restarts the wait: 15 ms apart, the bar keeps floating.
  auto styles = Drag(bar, grip,
                     {drag_move(over_top), drag_move(DragOffset(over_top, 5, 0), 15), drag_move(DragOffset(over_top, 10, 0), 15),
                      drag_wait(), drag_release()});
  // Seen before each move and before the delay's end; the delay ran 21 ms from the last move.
  EXPECT_EQ(styles, (std::vector<TqxBarDockingStyle>{dsNone, dsNone, dsNone, dsNone}));
  EXPECT_EQ(drag_docked_after, 21u);
  EXPECT_EQ(bar->GetDockingStyle(), dsTop);
  EXPECT_EQ(top->GetRowCount(), 1);
}

TEST_F(BarMovingTest, CtrlKeepsABarFloatingAndEachPressOrReleaseCountsAtOnce) {
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  TqxBar* bar = ShowToolbar(dsNone, 3, u"Floating", TPoint(400, 400));
  const POINT grip = GripOf(bar);
  const POINT over_top = ScreenPoint(top, 300, 5);
  // Docked after the wait; Ctrl floats it without a move, releasing Ctrl docks it after the wait.
  auto styles = Drag(bar, grip,
                     {drag_move(over_top), drag_wait(), drag_key(VK_CONTROL, true), drag_key(VK_CONTROL, false), drag_wait(), drag_release()});
  // Seen before: the first move, the delay's end, Ctrl down, Ctrl up, the second delay's end.
  EXPECT_EQ(styles, (std::vector<TqxBarDockingStyle>{dsNone, dsNone, dsTop, dsNone, dsNone}));
  EXPECT_EQ(bar->GetDockingStyle(), dsTop);
  // Held from the start, Ctrl never lets it dock.
  const POINT grip2 = GripOf(bar);
  const POINT middle = ScreenPoint(Form, 400, 250);
  Drag(bar, grip2, {drag_move(middle), drag_key(VK_CONTROL, true), drag_move(over_top), drag_move(DragOffset(over_top, 4, 0), 50),
                    drag_key(VK_CONTROL, false), drag_key(VK_ESCAPE, true)});
  kx::win::InjectKey(VK_ESCAPE, false);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(bar->GetDockingStyle(), dsNone) << "Escape ended the move where it was";
}

TEST_F(BarMovingTest, EscapeOrTheButtonEndTheMoveWhereTheLastStepPutTheBar) {
  TqxBar* bar = ShowToolbar(dsNone, 3, u"Floating", TPoint(400, 400));
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "escape" : "button");
    const POINT grip = GripOf(bar);
    RECT before{};
    GetWindowRect(ControlOf(bar)->GetHandle(), &before);
    Drag(bar, grip, {drag_move(DragOffset(grip, 30, 20)), escape ? drag_key(VK_ESCAPE, true) : drag_release()});
    if (escape) {
      kx::win::InjectKey(VK_ESCAPE, false);
      kx::win::InjectMouseButton(VK_LBUTTON, false);
      Pump();
    }
    EXPECT_EQ(bar->GetFloatLeft(), before.left + 30);
    EXPECT_EQ(bar->GetFloatTop(), before.top + 20);
    EXPECT_TRUE(drag_keys_taken) << "the keys were the loop's";
    EXPECT_FALSE(qxBarDesignControllerInstance()->GetDesignStates().Contains(dsKeyAlreadyProcessed));
  }
}

TEST_F(BarMovingTest, NotDockingKeepsABarOutOfADockInsideItsZone) {
  for (bool forbidden : {false, true}) {
    SCOPED_TRACE(forbidden ? "top forbidden" : "top allowed");
    TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
    TqxBar* bar = ShowToolbar(dsLeft, 2, forbidden ? u"Forbidden" : u"Allowed");
    if (forbidden) bar->SetNotDocking(TqxBarDockingStyles{dsTop});
    const POINT grip = GripOf(bar);
    const POINT over_top = ScreenPoint(top, 300, 5);
    // Straight from the left dock into the top dock's zone: a docked bar docks at once.
    Drag(bar, grip, {drag_move(over_top), drag_release()});
    EXPECT_EQ(bar->GetDockingStyle(), forbidden ? dsNone : dsTop);
    bar->Free();
  }
}

// A double click on a floating bar's caption docks it where it was docked last; a placed dock
// decides itself whether it takes the bar.
TEST_F(BarMovingTest, ADoubleClickDocksOnAPlacedDockOnlyWhenTheDockAllowsIt) {
  auto* dock = NewObject<TqxBarDockControl>(Form);
  dock->SetAlign(alBottom);
  dock->SetParent(Form);
  dock->SetBarManager(Manager);
  TqxBar* bar = ShowToolbar(dsTop, 2, u"Tools");
  bar->Move(dock, 0, 0);
  Pump();
  ASSERT_EQ(bar->GetDockControl(), dock);
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "the dock takes bars" : "the dock takes none");
    bar->Move(400, 300);
    Pump();
    ASSERT_EQ(bar->GetDockingStyle(), dsNone);
    ASSERT_EQ(bar->GetDockedDockControl(), dock);
    dock->SetAllowDocking(allowed);
    kx::win::InjectMouseMove(GripOf(bar));
    for (bool down : {true, false, true, false}) kx::win::InjectMouseButton(VK_LBUTTON, down);
    Pump();
    EXPECT_EQ(bar->GetDockControl(), allowed ? dock : nullptr);
    EXPECT_EQ(bar->GetDockingStyle(), allowed ? dsBottom : dsNone);
  }
}

TEST_F(BarMovingTest, TheDockingZoneReaches23PixelsBeyondADock) {
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  ShowToolbar(dsTop, 2, u"Docked");
  TqxBar* bar = ShowToolbar(dsNone, 2, u"Floating", TPoint(400, 400));
  struct Case {
    int Y; // client Y of the top dock
    TqxBarDockingStyle Style;
  };
  const int edge = top->GetHeight();
  const Case cases[] = {{edge + 20, dsTop}, {edge + 30, dsNone}, {-20, dsTop}, {-30, dsNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Y);
    TqxBarDockingStyle style = dsNone;
    TqxDockControl* dock = nullptr;
    Manager->GetBars()->FindDockingPlace(bar, top->ClientToScreen(TPoint(300, c.Y)), style, dock);
    EXPECT_EQ(style, c.Style);
    EXPECT_EQ(dock, c.Style == dsNone ? nullptr : top);
  }
}

TEST_F(BarMovingTest, TheMoveLoopHandsOnAQuitRequestWithItsCode) {
  TqxBar* bar = ShowToolbar(dsNone, 2, u"Floating", TPoint(400, 400));
  const POINT grip = GripOf(bar);
  drag_bars = Manager->GetBars();
  drag_control = ControlOf(bar);
  drag_steps = {drag_quit()};
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, drive_drag, nullptr, GetCurrentThreadId());
  kx::win::InjectMouseMove(grip);
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseMove(DragOffset(grip, 5, 5));
  MSG msg{};
  bool quit = false;
  while (!quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    quit = msg.message == WM_QUIT;
    if (quit) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  UnhookWindowsHookEx(hook);
  drag_bars = nullptr;
  ASSERT_TRUE(quit);
  EXPECT_EQ(msg.wParam, 9u);
  EXPECT_FALSE(Manager->GetBars()->IsMoving());
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
}

TEST_F(BarMovingTest, NewBarsAreNamedAfterTheManager) {
  EXPECT_EQ(Manager->GetBars()->Add()->GetName(), u"ManagerBar1");
  EXPECT_EQ(Manager->GetBars()->Add()->GetName(), u"ManagerBar2");
}

// The form's action updates reach the items of the shown toolbars through the top dock, not
// those of hidden ones.
TEST_F(BarDockControlTest, TheFormsActionUpdatesReachTheItemsOfShownBars) {
  auto* action = NewObject<TAction>(Form);
  int updates = 0;
  action->SetOnUpdate([&](TObject*) {
    ++updates;
    action->SetEnabled(false);
  });
  TqxBar* bar = ShowToolbar(dsLeft, 0, u"Acting");
  auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
  button->SetAction(action);
  bar->GetItemLinks()->Add(button);
  ASSERT_TRUE(button->GetEnabled());
  bar->SetVisible(false);
  Form->UpdateActions();
  EXPECT_EQ(updates, 0);
  bar->SetVisible(true);
  Form->UpdateActions();
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(button->GetEnabled());
}

// --- design time and system colours --------------------------------------------------------------

// The form designer: it counts what it is told.
struct CountingDesigner : IDesignerNotify {
  void Modified() override { ++Count; }
  int Count = 0;
};

// The dialog customizing opens: a bare window.
TEST_F(BarMovingTest, ChangedBarsTellTheFormDesignerAtDesignTime) {
  CountingDesigner designer;
  Form->SetDesigner(&designer);
  TqxBar* bar = ShowToolbar(dsTop, 2, u"Designed");
  bar->SetCaption(u"At run time");
  EXPECT_EQ(designer.Count, 0);
  EXPECT_TRUE(Manager->GetModified());
  Form->SetDesigning(true, false);
  Manager->SetDesigning(true, false);
  bar->SetCaption(u"Renamed");
  EXPECT_EQ(designer.Count, 1);
  // Held back while locked and told once when the last lock ends, or not at all when asked so.
  Manager->LockDesignerModified(true);
  Manager->LockDesignerModified(true);
  bar->SetCaption(u"Locked");
  bar->SetDockedLeft(10);
  Manager->LockDesignerModified(false);
  EXPECT_EQ(designer.Count, 1);
  Manager->LockDesignerModified(false);
  EXPECT_EQ(designer.Count, 2);
  Manager->LockDesignerModified(true);
  bar->SetCaption(u"Quiet");
  Manager->LockDesignerModified(false, false);
  EXPECT_EQ(designer.Count, 2);
  // A form being read is not modified by what it reads.
  Form->IncludeState(csLoading);
  bar->SetCaption(u"Read");
  Form->ExcludeState(csLoading);
  EXPECT_EQ(designer.Count, 2);
  // A bar moved with the mouse, along its dock or floating: the designer hears of its new place
  // once.
  const int left = bar->GetDockedLeft();
  POINT grip = GripOf(bar);
  Drag(bar, grip, {drag_move(DragOffset(grip, 20, 0)), drag_move(DragOffset(grip, 40, 0)), drag_release()});
  EXPECT_EQ(bar->GetDockedLeft(), left + 40);
  EXPECT_EQ(designer.Count, 3);
  TqxBar* floating = ShowToolbar(dsNone, 2, u"Floating");
  const int before = designer.Count;
  const TPoint from(floating->GetFloatLeft(), floating->GetFloatTop());
  grip = GripOf(floating);
  Drag(floating, grip,
       {drag_move(DragOffset(grip, 20, 10)), drag_move(DragOffset(grip, 40, 30)), drag_release()});
  EXPECT_EQ(TPoint(floating->GetFloatLeft(), floating->GetFloatTop()), TPoint(from.X + 40, from.Y + 30));
  EXPECT_EQ(designer.Count, before + 1);
  Manager->SetDesigning(false, false);
  Form->SetDesigning(false, false);
  Form->SetDesigner(nullptr);
}

TEST_F(BarDockControlTest, ADoubleClickOnADockStartsCustomizingWhenTheManagerAllowsIt) {
  const TqxBarCustomizationFormClass saved = qxBarCustomizationFormClass;
  qxBarCustomizationFormClass = TqxBarCustomizationForm::StaticClass();
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "may customize" : "may not");
    Manager->SetCanCustomize(allowed);
    Manager->SetDesigning(true, false);
    auto* dock = NewObject<TqxBarDockControl>(Form);
    dock->SetDesigning(true);
    dock->SetParent(Form);
    dock->SetBarManager(Manager);
    Pump();
    // Empty, a designed dock keeps three pixels to be clicked on.
    ASSERT_EQ(dock->GetHeight(), 3);
    const POINT p = ScreenPoint(dock, 20, 1);
    kx::win::InjectMouseMove(p);
    for (bool down : {true, false, true, false}) kx::win::InjectMouseButton(VK_LBUTTON, down);
    Pump();
    EXPECT_EQ(qxBarIsCustomizationFormActive(), allowed);
    if (qxBarIsCustomizationFormActive()) Manager->Customizing(false);
    Manager->SetDesigning(false, false);
    dock->Free();
  }
  qxBarCustomizationFormClass = saved;
}

// The 9x family tells a form's children of a new colour scheme but not the form the manager
// listens to: the built-in left dock, and only it, hands the change on. The manager's form here
// has no window yet, so the colour change itself does not reach the manager.
TEST_F(BarDockControlTest, OnThe9xFamilyTheLeftDockHandsAColourChangeToItsManager) {
  auto* form = NewObject<TForm>(Application);
  auto* manager = NewObject<TqxBarManager>(form);
  auto* placed = NewObject<TqxBarDockControl>(form);
  placed->SetParent(form);
  placed->SetDockAlign(dalLeft);
  placed->SetBarManager(manager);
  struct Case {
    const char* Name;
    DWORD Platform;
    TqxDockControl* Dock;
    bool Follows;
  };
  const Case cases[] = {
      {"9x, the built-in left dock", VER_PLATFORM_WIN32_WINDOWS, manager->GetBuiltInDockControl(dsLeft), true},
      {"9x, the built-in top dock", VER_PLATFORM_WIN32_WINDOWS, manager->GetBuiltInDockControl(dsTop), false},
      {"9x, a placed left dock", VER_PLATFORM_WIN32_WINDOWS, placed, false},
      {"NT, the built-in left dock", VER_PLATFORM_WIN32_NT, manager->GetBuiltInDockControl(dsLeft), false},
  };
  const INT element = COLOR_BTNFACE;
  const COLORREF saved = GetSysColor(COLOR_BTNFACE);
  auto brush_color = [&] {
    LOGBRUSH log{};
    GetObjectW(manager->GetFlatToolbarsBrush(), sizeof(log), &log);
    return log.lbColor;
  };
  int shade = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_FALSE(form->HandleAllocated());
    detail::set_platform_flags(c.Platform, 4, 10, false);
    const COLORREF before = brush_color();
    const COLORREF face = RGB(120 + 20 * shade++, 90, 60);
    SetSysColors(1, &element, &face);
    ASSERT_EQ(brush_color(), before);
    c.Dock->Perform(CM_SYSCOLORCHANGE);
    EXPECT_EQ(brush_color() != before, c.Follows);
  }
  SetSysColors(1, &element, &saved);
  qxInitPlatformInfo();
  form->Free();
}

// --- pictures ---------------------------------------------------------------------------------------

class BarDockPicturesTest : public BarMovingTest {
protected:
  TqxBar* ButtonBar(const String& ACaption, std::initializer_list<const char16_t*> AButtons) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetCaption(ACaption);
    for (const char16_t* caption : AButtons) {
      auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
      button->SetCaption(caption);
      bar->GetItemLinks()->Add(button);
    }
    return bar;
  }
  // The form's client area with the floating toolbars over it, as the screen shows them.
  void ExpectForm(const std::string& AName) {
    Pump();
    auto picture = kx::win::CaptureWindow(Form->GetHandle(), true);
    const TPoint origin = Form->ClientToScreen(TPoint());
    for (int i = 0; i < Manager->GetBars()->GetCount(); ++i) {
      TqxBar* bar = Manager->GetBars()->BarAt(i);
      if (!bar->IsFloatingWithControl()) continue;
      const HWND wnd = ControlOf(bar)->GetHandle();
      auto floating = kx::win::CaptureWindow(wnd);
      RECT r{};
      GetWindowRect(wnd, &r);
      for (int y = 0; y < floating->Height(); ++y)
        for (int x = 0; x < floating->Width(); ++x) {
          const int px = r.left - origin.X + x, py = r.top - origin.Y + y;
          if (px >= 0 && py >= 0 && px < picture->Width() && py < picture->Height())
            picture->Row(py)[px] = floating->Pixel(x, y);
        }
    }
    kx::testing::ExpectMatchesReference(*picture, AName, kx::testing::kAntiAliasedText);
  }
};

TEST_F(BarDockPicturesTest, AFormWithToolbarsInTwoRowsOnTopAndOneOnTheLeft) {
  Form->SetBounds(100, 100, 520, 300);
  TqxBar* file = ButtonBar(u"File", {u"New", u"Open", u"Save"});
  TqxBar* edit = ButtonBar(u"Edit", {u"Cut", u"Copy", u"Paste"});
  TqxBar* view = ButtonBar(u"View", {u"Zoom", u"Grid"});
  TqxBar* tools = ButtonBar(u"Tools", {u"Pen", u"Fill"});
  file->Move(dsTop, 0, 0);
  edit->Move(dsTop, 0, 220);
  view->Move(dsTop, 1, 0);
  tools->Move(dsLeft, 0, 0);
  edit->SetFloatClientWidth(150);
  for (TqxBar* bar : {file, edit, view, tools}) bar->SetVisible(true);
  ExpectForm("bar_dock_form_rows");
  EXPECT_EQ(Manager->GetBuiltInDockControl(dsTop)->GetRowCount(), 2);

  // The toolbar moved by the mouse: floating, onto the left dock, and back to its place.
  const POINT middle = ScreenPoint(Form, 300, 180);
  POINT grip = GripOf(edit);
  Drag(edit, grip, {drag_move(DragOffset(grip, 0, 80)), drag_move(middle), drag_release()});
  ExpectForm("bar_dock_form_floating");
  grip = GripOf(edit);
  const POINT over_left = ScreenPoint(Manager->GetBuiltInDockControl(dsLeft), 3, 150);
  Drag(edit, grip, {drag_move(DragOffset(over_left, 40, 0)), drag_move(over_left), drag_wait(), drag_release()});
  EXPECT_EQ(edit->GetDockingStyle(), dsLeft);
  ExpectForm("bar_dock_form_left");
  grip = GripOf(edit);
  const POINT back = ScreenPoint(Manager->GetBuiltInDockControl(dsTop), 240, 5);
  Drag(edit, grip, {drag_move(DragOffset(back, 0, 60)), drag_move(back), drag_release()});
  EXPECT_EQ(edit->GetDockingStyle(), dsTop);
  ExpectForm("bar_dock_form_back");
}

// A palette of the program's that never takes the activation: a click in it leaves the active
// form active.
class TPalette : public TForm {
  KX_CLASS(TPalette, TForm)
  explicit TPalette(TComponent* AOwner) : TForm(AOwner) {}

protected:
  void CreateParams(TCreateParams& AParams) override {
    TForm::CreateParams(AParams);
    AParams.Style |= WS_POPUP;
  }
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_MOUSEACTIVATE) {
      AMessage.Result = MA_NOACTIVATE;
      return;
    }
    TForm::WndProc(AMessage);
  }
};

// A dock in a popup window leaves the activation to that window; elsewhere it activates its form.
TEST_F(BarDockControlTest, ADockInAPopupWindowLeavesTheActivationToIt) {
  auto* palette = NewObject<TPalette>(Application);
  palette->SetBounds(950, 100, 300, 200);
  auto* dock = NewObject<TqxBarDockControl>(palette);
  dock->SetParent(palette);
  dock->SetBarManager(Manager);
  dock->SetDockAlign(dalTop);
  palette->Show();
  TqxBar* bar = Manager->GetBars()->Add();
  bar->GetItemLinks()->Add(Manager->AddItem(TDockTestItem::StaticClass()));
  bar->SetDockControl(dock);
  bar->SetVisible(true);
  SetActiveWindow(Form->GetHandle());
  Pump();
  ASSERT_EQ(GetActiveWindow(), Form->GetHandle());
  ASSERT_GT(dock->GetHeight(), 0);
  ASSERT_LT(ControlOf(bar)->GetWidth(), dock->GetWidth() - 20);
  kx::win::InjectClick(ScreenPoint(dock, dock->GetWidth() - 10, dock->GetHeight() / 2));
  Pump();
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
  // The built-in dock of an inactive form activates it.
  auto* other = NewObject<TForm>(Application);
  other->SetBounds(950, 400, 200, 100);
  other->Show();
  Pump();
  ASSERT_EQ(GetActiveWindow(), other->GetHandle());
  ShowToolbar(dsTop, 1, u"Top");
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  kx::win::InjectClick(ScreenPoint(top, top->GetWidth() - 5, 5));
  Pump();
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
}

// A menu open from a toolbar of a built-in dock stays open while a placed dock changes its size;
// a built-in dock that changes its size closes it.
TEST_F(BarDockControlTest, APlacedDockChangingItsSizeLeavesMenusOfOtherDocksOpen) {
  auto* placed = NewObject<TqxBarDockControl>(Form);
  placed->SetParent(Form);
  placed->SetBarManager(Manager);
  placed->SetDockAlign(dalBottom);
  TqxBarSubItem* file = nullptr;
  TqxBar* menu = NewFileMenuBar(Manager, file);
  Pump();
  auto open_file = [&] {
    kx::win::InjectClick(ScreenPoint(ControlOf(menu), file->GetLink(0)->GetItemRect().CenterPoint().X,
                                     file->GetLink(0)->GetItemRect().CenterPoint().Y));
    Pump();
    return file->GetItemLinks()->GetBarControl() != nullptr;
  };
  ASSERT_TRUE(open_file());
  const int height = placed->GetHeight();
  TqxBar* below = Manager->GetBars()->Add();
  below->GetItemLinks()->Add(Manager->AddItem(TDockTestItem::StaticClass()));
  below->SetDockControl(placed);
  below->SetVisible(true);
  Pump();
  ASSERT_NE(placed->GetHeight(), height);
  EXPECT_NE(file->GetItemLinks()->GetBarControl(), nullptr);
  const int left_width = Manager->GetBuiltInDockControl(dsLeft)->GetWidth();
  ShowToolbar(dsLeft, 2, u"Left");
  ASSERT_NE(Manager->GetBuiltInDockControl(dsLeft)->GetWidth(), left_width);
  EXPECT_EQ(file->GetItemLinks()->GetBarControl(), nullptr);
}

// The form's window made again takes its bars down with it and brings them back, the last one
// hidden first, whichever dock they lie in.
TEST_F(BarDockControlTest, BarsComeBackWithTheFormsWindowLastHiddenFirst) {
  std::vector<std::pair<String, bool>> changes;
  Manager->SetOnBarVisibleChange(TqxBarVisibleChangeEvent(
      [&](TqxBarManager*, TqxBar* ABar) { changes.emplace_back(ABar->GetCaption(), ABar->GetVisible()); }));
  TqxBar* top = ShowToolbar(dsTop, 2, u"Top");
  TqxBar* left = ShowToolbar(dsLeft, 2, u"Left");
  TqxBar* bottom = ShowToolbar(dsBottom, 2, u"Bottom");
  changes.clear();
  Form->SetBorderIcons({biSystemMenu, biHelp});
  Pump();
  std::vector<String> hidden, shown;
  for (const auto& [caption, visible] : changes) (visible ? shown : hidden).push_back(caption);
  ASSERT_EQ(hidden.size(), 3u);
  EXPECT_EQ(shown, std::vector<String>(hidden.rbegin(), hidden.rend()));
  for (TqxBar* bar : {top, left, bottom}) EXPECT_NE(bar->GetControl(), nullptr);
  Manager->SetOnBarVisibleChange(nullptr);
}

} // namespace

KX_CLASS_INFO(TFixedExtentBarControl) {}
KX_CLASS_INFO(TPalette) {}
KX_CLASS_INFO(TOwnWindowsDockControl) {}
KX_CLASS_INFO(TDockTestItemControl) {}
KX_CLASS_INFO(TDockTestItem) {}
