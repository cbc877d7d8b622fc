// Toolbar windows: how they lay out links of fixed sizes in rows, the sizes they answer, and what
// the window does with the mouse on its frame, caption, grip and close button.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include <string>
#include <utility>
#include <vector>

#include "BarTestClasses.h"
#include "BarTestDesigner.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarCustomizationDialog.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarHintWindow.h"
#include "bars/qxBarHints.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarPainterFading.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "controls/qxScreenTip.h"
#include "controls/qxScreenTipViewInfo.h"
#include "foundation/qxFading.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Streams.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/IntText.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

// A control of the size its item is given.
class TFixedSizeControl : public TTestBarItemControl {
  KX_CLASS(TFixedSizeControl, TTestBarItemControl)
  using TTestBarItemControl::TTestBarItemControl;
  int GetWidth() override;
  int GetHeight() override;
};

class TFixedSizeItem : public TTestBarItem {
  KX_CLASS(TFixedSizeItem, TTestBarItem)
  using TTestBarItem::TTestBarItem;
  TqxBarItemControlClass GetControlClass(bool) override { return TFixedSizeControl::StaticClass(); }
  int Width = 40;
  int Height = 20;
};

// A fixed-size control whose right edge sizes it at design time; it notes the sizing calls.
class TSizableControl : public TFixedSizeControl {
  KX_CLASS(TSizableControl, TFixedSizeControl)
  using TFixedSizeControl::TFixedSizeControl;
  bool CanStartSizing(const TPoint& APoint) override { return APoint.X >= GetItemBounds().Right - 3; }
  void StartSizing(const TPoint& APoint) override { Calls.push_back("start " + std::to_string(APoint.X)); }
  void ContinueSizing(const TPoint& APoint) override {
    Calls.push_back("continue " + std::to_string(APoint.X));
  }
  void EndSizing(bool AAccept) override { Calls.push_back(AAccept ? "end" : "cancel"); }
  static inline std::vector<std::string> Calls;
};

class TSizableItem : public TFixedSizeItem {
  KX_CLASS(TSizableItem, TFixedSizeItem)
  using TFixedSizeItem::TFixedSizeItem;
  TqxBarItemControlClass GetControlClass(bool) override { return TSizableControl::StaticClass(); }
};

int TFixedSizeControl::GetWidth() { return static_cast<TFixedSizeItem*>(GetItem())->Width; }
int TFixedSizeControl::GetHeight() { return static_cast<TFixedSizeItem*>(GetItem())->Height; }

// A toolbar window that stays where it is put.
class TUnmovedBarControl : public TqxBarControl {
  KX_CLASS(TUnmovedBarControl, TqxBarControl)
  using TqxBarControl::TqxBarControl;
  TqxBarBehaviorOptions BehaviorOptions() override {
    TqxBarBehaviorOptions options = TqxBarControl::BehaviorOptions();
    options.Include(bboUnmoved);
    return options;
  }
};

// A toolbar window that counts how often it is asked to lay itself out and draw.
class TRepaintCountingBarControl : public TqxBarControl {
  KX_CLASS(TRepaintCountingBarControl, TqxBarControl)
  using TqxBarControl::TqxBarControl;
  void RepaintBar() override {
    ++Repaints;
    TqxBarControl::RepaintBar();
  }
  int Repaints = 0;
};

// A painter that draws for the fader: the mark normal (0) or hot (1) in a colour of its own, and
// a note of each state it was asked for.
class TMarkFadingPainter : public TqxBarPainter, public IqxBarPainterFadingSupport {
  KX_CLASS(TMarkFadingPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
  bool NeedsOpaqueFadingImages() override { return true; }
  void DrawButtonLikeControlForFading(TqxBarItemControlDrawParams*, const TRect&) override {}
  void DrawBarMarkForFading(TCustomqxBarControl*, HDC DC, const TRect& ARect, int AState) override {
    States.push_back(AState);
    HBRUSH brush = CreateSolidBrush(AState == 0 ? RGB(0, 0, 255) : RGB(255, 0, 0));
    FillRect(DC, ARect.AsRECT(), brush);
    DeleteObject(brush);
  }
  std::vector<int> States;
};

// A painter whose items lie on a background laid before them: a red one.
class TRedNativeBackgroundPainter : public TqxBarPainter {
  KX_CLASS(TRedNativeBackgroundPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
  bool IsNativeBackground() override { return true; }
  void BarDrawBackground(TCustomqxBarControl*, HDC DC, TColor, HBRUSH, const TRect&, const TRect& ADestRect) override {
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(DC, ADestRect.AsRECT(), brush);
    DeleteObject(brush);
  }
};

// A painter that draws the whole frame of a toolbar itself and notes the windows it drew it for.
class TWholeFramePainter : public TqxBarPainter {
  KX_CLASS(TWholeFramePainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
  std::vector<HWND> Frames;

protected:
  bool BarPaintsNonClientArea() override { return true; }
  void BarDrawNonClientArea(TCustomqxBarControl* ABarControl, HDC) override {
    Frames.push_back(ABarControl->GetHandle());
  }
};

// A link: its width, whether it begins a group, its alignment.
struct LinkSpec {
  int Width = 40;
  bool BeginGroup = false;
  TqxBarItemAlign Align = iaLeft;
};

class BarToolbarControlTest : public BarsTest {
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
  // A hidden bar of fixed-size links without mark.
  TqxBar* NewBar(const std::vector<LinkSpec>& ALinks, const String& ACaption = u"Tools",
                 TqxBarManager* AManager = nullptr) {
    if (AManager == nullptr) AManager = Manager;
    TqxBar* bar = AManager->GetBars()->Add();
    bar->SetCaption(ACaption);
    bar->SetShowMark(false);
    for (const LinkSpec& spec : ALinks) {
      auto* item = static_cast<TFixedSizeItem*>(AManager->AddItem(TFixedSizeItem::StaticClass()));
      item->Width = spec.Width;
      item->SetAlign(spec.Align);
      TqxBarItemLink* link = bar->GetItemLinks()->Add(item);
      link->SetBeginGroup(spec.BeginGroup);
    }
    return bar;
  }
  // Shows ABar floating at (300, 300) with its mark; answers its window.
  TqxBarControl* ShowFloatingWithMark(TqxBar* ABar) {
    ABar->SetShowMark(true);
    ABar->SetFloatLeft(300);
    ABar->SetFloatTop(300);
    ABar->SetDockingStyle(dsNone);
    ABar->SetVisible(true);
    Pump();
    return ControlOf(ABar);
  }
  // A dock of the given length, along the top or down the left of a panel of the form.
  TqxDockControl* DockOfLength(bool AVertical, int ALength) {
    auto* panel = NewObject<TPanel>(Form);
    panel->SetParent(Form);
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(10, 10, AVertical ? 300 : ALength, AVertical ? ALength : 300);
    auto* dock = NewObject<TqxDockControl>(Form);
    dock->SetParent(panel);
    dock->SetAlign(AVertical ? alLeft : alTop);
    dock->SetBarManager(Manager);
    return dock;
  }
  static TqxBarControl* ControlOf(TqxBar* ABar) { return static_cast<TqxBarControl*>(ABar->GetControl()); }
  static TRect ItemRect(TqxBar* ABar, int AIndex) {
    return ABar->GetItemLinks()->VisibleItemAt(AIndex)->GetItemRect();
  }
  static POINT ScreenPoint(TWinControl* AControl, int X, int Y) {
    const TPoint p = AControl->ClientToScreen(TPoint(X, Y));
    return POINT{p.X, p.Y};
  }
  // The hint window once the mouse rested on AAt for the show pause; nil when it shows nothing.
  static TqxBarHintWindow* HintAfterRestingOn(POINT AAt) {
    kx::win::InjectMouseMove(AAt);
    Pump();
    kx::win::AdvanceClock(1000);
    Pump();
    auto* window = dynamic_cast<TqxBarHintWindow*>(qxBarHintWindow());
    return window != nullptr && window->HandleAllocated() && IsWindowVisible(window->GetHandle()) ? window
                                                                                                  : nullptr;
  }
  void DoubleClick(POINT APoint) {
    kx::win::InjectClick(APoint);
    kx::win::InjectClick(APoint);
    Pump();
  }
  TqxBarManager* Manager = nullptr;
};

// --- layout ----------------------------------------------------------------------------------------

TEST_F(BarToolbarControlTest, MultiRowBarsBreakAtGroupStarts) {
  struct Case {
    const char* Name;
    std::vector<LinkSpec> Links;
    int Width;
    std::vector<TRect> Rects;
  };
  const Case cases[] = {
      // C fits after A B, D does not: the whole group C D goes down, a separator's gap above it.
      {"group moves down", {{}, {}, {40, true}, {}}, 126, {{0, 0, 40, 20}, {40, 0, 80, 20}, {0, 26, 40, 46}, {40, 26, 80, 46}}},
      // A B C form one group wider than the bar: it breaks inside, and D starts a row although it
      // would fit after C.
      {"group wider than the bar", {{}, {}, {}, {40, true}}, 100, {{0, 0, 40, 20}, {40, 0, 80, 20}, {0, 20, 40, 40}, {0, 46, 40, 66}}},
      {"no groups", {{}, {}, {}}, 90, {{0, 0, 40, 20}, {40, 0, 80, 20}, {0, 20, 40, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TqxBar* bar = NewBar(c.Links);
    bar->SetFloatClientWidth(c.Width);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(true);
    TqxBarControl* control = ControlOf(bar);
    ASSERT_NE(control, nullptr);
    control->RepaintBar();
    for (int i = 0; i < static_cast<int>(c.Rects.size()); ++i) EXPECT_EQ(ItemRect(bar, i), c.Rects[i]) << i;
    bar->Free();
  }
}

TEST_F(BarToolbarControlTest, GroupStartsBetweenRowsGetALineAcrossTheBar) {
  TqxBar* bar = NewBar({{}, {}, {40, true}, {}});
  bar->SetFloatClientWidth(126);
  bar->SetVisible(true);
  TqxBarControl* control = ControlOf(bar);
  control->RepaintBar();
  TCustomqxBarControlViewInfo* info = control->GetViewInfo();
  ASSERT_EQ(info->SeparatorCount(), 1);
  EXPECT_EQ(info->SeparatorInfoAt(0).Kind, skHorizontal);
  EXPECT_EQ(info->SeparatorInfoAt(0).Bounds, TRect(0, 20, control->GetClientWidth(), 26));
}

TEST_F(BarToolbarControlTest, ASingleRowBarShortOfRoomTruncates) {
  struct Case {
    const char* Name;
    std::vector<LinkSpec> Links;
    TqxBarDockingStyle Style;
    int Length; // of the dock's rows
    bool RestSpace;
    std::vector<TRect> Rects;
    int LastInRow;
  };
  const Case cases[] = {
      {"stops at the first link that does not fit",
       {{}, {}, {}, {}},
       dsTop,
       100,
       false,
       {{0, 0, 40, 20}, {40, 0, 80, 20}, {}, {}},
       1},
      {"a column stops as a row does", {{}, {}, {}}, dsLeft, 50, false, {{0, 0, 40, 20}, {0, 20, 40, 40}, {}}, 1},
      {"a client-aligned link takes the rest of the row",
       {{}, {1, false, iaClient}, {}},
       dsTop,
       200,
       true,
       {{0, 0, 40, 20}, {40, 0, 200, 20}, {}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool vertical = c.Style == dsLeft;
    TqxDockControl* dock = DockOfLength(vertical, c.Length);
    TqxBar* bar = NewBar(c.Links);
    // Without recent items the links keep their own order and the row stops where room ends.
    bar->SetUseRecentItems(false);
    bar->SetBorderStyle(bbsNone);
    bar->SetSizeGrip(false);
    bar->SetUseRestSpace(c.RestSpace);
    bar->SetDockControl(dock);
    bar->SetVisible(true);
    TqxBarControl* control = ControlOf(bar);
    EXPECT_EQ(vertical ? control->GetClientHeight() : control->GetClientWidth(), c.Length);
    for (int i = 0; i < static_cast<int>(c.Rects.size()); ++i) EXPECT_EQ(ItemRect(bar, i), c.Rects[i]) << i;
    EXPECT_TRUE(control->GetTruncated());
    for (int i = 0; i < static_cast<int>(c.Rects.size()); ++i) {
      if (TqxBarItemControl* item = bar->GetItemLinks()->VisibleItemAt(i)->GetControl()) {
        EXPECT_EQ(item->GetLastInRow(), i == c.LastInRow) << i;
      }
    }
    bar->Free();
  }
}

// The last link of a bar that uses the rest of its row counts as client-aligned: an edit there is
// measured at its least width, so it still shows where its own width would not fit, and it
// stretches to the end of the row.
TEST_F(BarToolbarControlTest, ALinkThatUsesTheRestOfTheRowIsMeasuredAtItsLeastWidth) {
  TqxDockControl* dock = DockOfLength(false, 150);
  TqxBar* bar = Manager->GetBars()->Add();
  bar->SetShowMark(false);
  bar->SetUseRecentItems(false);
  bar->SetBorderStyle(bbsNone);
  bar->SetSizeGrip(false);
  TqxBarButton* open = Manager->AddButton();
  open->SetCaption(u"Open");
  open->SetPaintStyle(psCaption);
  bar->GetItemLinks()->Add(open);
  auto* edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
  edit->SetWidth(140);
  bar->GetItemLinks()->Add(edit);
  bar->SetUseRestSpace(true);
  bar->SetDockControl(dock);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  TqxBarItemControl* editControl = bar->GetItemLinks()->LinkAt(1)->GetControl();
  ASSERT_NE(editControl, nullptr);
  EXPECT_EQ(editControl->GetActualAlign(), iaClient);
  EXPECT_FALSE(control->GetTruncated());
  const TRect r = ItemRect(bar, 1);
  EXPECT_FALSE(r.IsEmpty()) << "the edit shows";
  EXPECT_EQ(r.Left, ItemRect(bar, 0).Right);
  EXPECT_EQ(r.Right, control->GetClientWidth()) << "to the end of the row";
  // Without the rest space it is an ordinary link again, too wide for the row.
  bar->SetUseRestSpace(false);
  Pump();
  EXPECT_EQ(bar->GetItemLinks()->LinkAt(1)->GetControl()->GetActualAlign(), iaLeft);
  EXPECT_TRUE(ItemRect(bar, 1).IsEmpty());
}

// Links made in code are used last in the order they are made: a bar short of room shows the
// ones made last, in their own order, and is never shorter than the one made last.
TEST_F(BarToolbarControlTest, ASingleRowBarShortOfRoomShowsTheLinksUsedLast) {
  struct Case {
    const char* Name;
    std::vector<LinkSpec> Links;
    TqxBarDockingStyle Style;
    int Length; // of the dock's rows
    std::vector<TRect> Rects; // of the links in their own order; empty for those left out
    int BarLength;
  };
  const Case cases[] = {
      {"the last two", {{}, {}, {}, {}}, dsTop, 100, {{}, {}, {0, 0, 40, 20}, {40, 0, 80, 20}}, 100},
      {"a column as a row", {{}, {}, {}}, dsLeft, 50, {{}, {0, 0, 40, 20}, {0, 20, 40, 40}}, 50},
      {"less room than one link", {{40}, {60}, {30}}, dsTop, 20, {{}, {}, {0, 0, 30, 20}}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool vertical = c.Style == dsLeft;
    TqxDockControl* dock = DockOfLength(vertical, c.Length);
    TqxBar* bar = NewBar(c.Links);
    bar->SetBorderStyle(bbsNone);
    bar->SetSizeGrip(false);
    bar->SetDockControl(dock);
    bar->SetVisible(true);
    Pump();
    TqxBarControl* control = ControlOf(bar);
    EXPECT_EQ(vertical ? control->GetClientHeight() : control->GetClientWidth(), c.BarLength);
    for (int i = 0; i < static_cast<int>(c.Rects.size()); ++i)
      EXPECT_EQ(bar->GetItemLinks()->LinkAt(i)->GetItemRect(), c.Rects[i]) << i;
    bar->Free();
    dock->GetParent()->Free();
  }
}

TEST_F(BarToolbarControlTest, EmptyBarsHaveTheirLeastLength) {
  TqxBar* bar = NewBar({});
  bar->SetVisible(true);
  TqxBarControl* control = ControlOf(bar);
  TqxBarPainter* painter = Manager->GetPainter();
  // Floating: 51, or the mark and the close button when wider.
  EXPECT_EQ(control->CalcMinWidth(dsNone), 51);
  bar->SetShowMark(true);
  const int markAndClose = painter->MarkSizeX(control) + painter->BarCloseButtonSize().cx;
  EXPECT_EQ(control->CalcMinWidth(dsNone), std::max(51, markAndClose));
  bar->SetShowMark(false);
  // Docked: one default button.
  EXPECT_EQ(control->CalcMinWidth(dsTop), painter->GetButtonWidth(16, control->FTextSize));
  EXPECT_EQ(control->CalcMinHeight(dsLeft), painter->GetButtonHeight(16, control->FTextSize));
}

// A floating bar's border dragged with the mouse: the dragged edge goes where the links wrap for
// the size the mouse asks, the other edges follow from the rows.
TEST_F(BarToolbarControlTest, DraggingAFloatingBarsBorderWrapsItsLinks) {
  struct Case {
    const char* Name;
    int FloatTop;
    char Edge;       // 'l', 'r', 't' or 'b'
    int Along;       // how far the edge is dragged, outward positive
    TSize Client;    // the client size the bar ends with
    bool FixedRight; // the right edge stays where it was (else the left one does)
    int Top;         // the window's top afterwards; INT_MIN: where the rows put it
    std::vector<TRect> Rects;
  };
  const std::vector<TRect> threeInARow{{0, 0, 40, 20}, {40, 0, 80, 20}, {80, 0, 120, 20}, {0, 20, 40, 40}};
  const std::vector<TRect> oneInARow{{0, 0, 40, 20}, {0, 20, 40, 40}, {0, 40, 40, 60}, {0, 60, 40, 80}};
  // Four links of 40 x 20 in one row of 160.
  const Case cases[] = {
      {"right edge in by 30: three in a row", 300, 'r', -30, {120, 40}, false, INT_MIN, threeInARow},
      {"left edge in by 30: three in a row", 300, 'l', -30, {120, 40}, true, INT_MIN, threeInARow},
      // A client height of 35 asked: the bar narrows one pixel at a time until it is that tall.
      {"bottom edge down by 15", 300, 'b', 15, {120, 40}, false, INT_MIN, threeInARow},
      // Far more asked than one link in a row gives: the width stops at the least one, the height
      // stays below the request, and the top edge stops with it.
      {"top edge far up", 500, 't', 300, {51, 80}, false, INT_MIN, oneInARow},
      // The rows would put the top above -15: the bar is held there.
      {"top edge up to the screen's top", 2, 't', 3, {120, 40}, false, -15, threeInARow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TqxBar* bar = NewBar({{}, {}, {}, {}});
    bar->SetFloatLeft(300);
    bar->SetFloatTop(c.FloatTop);
    bar->SetFloatClientWidth(160);
    bar->SetVisible(true);
    Pump();
    TqxBarControl* control = ControlOf(bar);
    ASSERT_EQ(control->GetClientHeight(), 20);
    RECT before{};
    GetWindowRect(control->GetHandle(), &before);
    const int midX = (before.left + before.right) / 2, midY = (before.top + before.bottom) / 2;
    POINT from{}, to{};
    switch (c.Edge) {
    case 'l':
      from = {before.left, midY}, to = {before.left - c.Along, midY};
      break;
    case 'r':
      from = {before.right - 1, midY}, to = {before.right - 1 + c.Along, midY};
      break;
    case 't':
      from = {midX, before.top}, to = {midX, before.top - c.Along};
      break;
    default:
      from = {midX, before.bottom - 1}, to = {midX, before.bottom - 1 + c.Along};
      break;
    }
    kx::win::InjectMouseMove(from);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    kx::win::InjectMouseMove(to);
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(control->GetClientWidth(), c.Client.cx);
    EXPECT_EQ(control->GetClientHeight(), c.Client.cy);
    RECT after{};
    GetWindowRect(control->GetHandle(), &after);
    if (c.FixedRight)
      EXPECT_EQ(after.right, before.right);
    else
      EXPECT_EQ(after.left, before.left);
    if (c.Top != INT_MIN)
      EXPECT_EQ(after.top, c.Top);
    else if (c.Edge == 't')
      EXPECT_EQ(after.bottom, before.bottom);
    else
      EXPECT_EQ(after.top, before.top);
    for (int i = 0; i < static_cast<int>(c.Rects.size()); ++i) EXPECT_EQ(ItemRect(bar, i), c.Rects[i]) << i;
    bar->Free();
    Pump();
  }
}

// --- the window ------------------------------------------------------------------------------------

TEST_F(BarToolbarControlTest, DoubleClicksSwitchBetweenDockAndFloating) {
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  TqxBar* docked = NewBar({{}, {}}, u"Docked");
  docked->SetDockingStyle(dsTop);
  docked->SetVisible(true);
  Pump();
  // The grip lies left of the client area.
  TqxBarControl* control = ControlOf(docked);
  ASSERT_EQ(GetParent(control->GetHandle()), top->GetHandle());
  DoubleClick(ScreenPoint(control, -3, 5));
  EXPECT_EQ(docked->GetDockingStyle(), dsNone);
  ASSERT_NE(ControlOf(docked), nullptr);
  EXPECT_NE(GetWindowLongW(ControlOf(docked)->GetHandle(), GWL_STYLE) & WS_POPUP, 0u);

  // A bar never docked goes to the top dock in a row of its own after the others.
  TqxBar* floating = NewBar({{}}, u"Floating");
  floating->SetFloatLeft(300);
  floating->SetFloatTop(300);
  floating->SetFloatClientWidth(60);
  docked->Move(dsTop, 0, 0);
  floating->SetVisible(true);
  Pump();
  const int rows = top->GetRowCount();
  TqxBarControl* popup = ControlOf(floating);
  const TRect caption = popup->GetCaptionRect();
  DoubleClick(ScreenPoint(popup, caption.Left + 4, caption.Top + caption.Height() / 2));
  EXPECT_EQ(floating->GetDockingStyle(), dsTop);
  EXPECT_EQ(floating->GetRow(), rows);
  EXPECT_TRUE(floating->GetOneOnRow());
  EXPECT_EQ(GetParent(ControlOf(floating)->GetHandle()), top->GetHandle());
}

// The docked place a layout stored is where a double click docks the floating bar read from it,
// though the new bar has never been shown docked.
TEST_F(BarToolbarControlTest, ADoubleClickDocksABarReadFromALayoutAtItsStoredPlace) {
  TqxBar* bar = NewBar({{}}, u"Stored");
  bar->SetDockingStyle(dsLeft);
  bar->SetVisible(true);
  Pump();
  bar->Move(300, 300);
  Pump();
  ASSERT_EQ(bar->GetDockedDockingStyle(), dsLeft);
  TMemoryStream stream;
  Manager->SaveToStream(&stream);
  Manager->Free();
  Manager = NewObject<TqxBarManager>(Form);
  Manager->SetName(u"Manager");
  // Made after the form was shown, the manager has not seen its form become active.
  Manager->SetHideFloatingBarsWhenInactive(false);
  stream.SetPosition(0);
  Manager->LoadFromStream(&stream);
  Pump();
  TqxBar* read = Manager->BarByCaption(u"Stored");
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetDockingStyle(), dsNone);
  TqxBarControl* popup = ControlOf(read);
  ASSERT_NE(popup, nullptr);
  read->SetShowMark(false);
  const TRect caption = popup->GetCaptionRect();
  DoubleClick(ScreenPoint(popup, caption.Left + 4, caption.Top + caption.Height() / 2));
  EXPECT_EQ(read->GetDockingStyle(), dsLeft);
}

TEST_F(BarToolbarControlTest, HitCodesOfTheFrameCaptionAndClientArea) {
  // One link of 40 leaves an empty place in the least client width of 51.
  TqxBar* bar = NewBar({{}});
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetVisible(true);
  TqxBar* hidden = NewBar({{}}, u"Unmoved");
  hidden->SetFloatLeft(600);
  hidden->SetFloatTop(300);
  auto* unmoved = NewObject<TUnmovedBarControl>(Manager);
  hidden->GetItemLinks()->SetBarControl(unmoved);
  unmoved->SetItemLinks(hidden->GetItemLinks());
  unmoved->SetBar(hidden);
  unmoved->ShowForBar();
  Pump();
  struct Answer {
    LRESULT Result;
    int HitTest;
  };
  struct Case {
    const char* Name;
    int X, Y; // window coordinates; negative from the right or bottom edge
    Answer Moved, Unmoved;
  };
  const Case cases[] = {
      {"top band", 20, 1, {HTTOP, HTTOP}, {HTNOWHERE, HTNOWHERE}},
      {"right band", -1, 20, {HTRIGHT, HTRIGHT}, {HTNOWHERE, HTNOWHERE}},
      {"caption", 20, -1000, {HTCLIENT, HTCAPTION}, {HTNOWHERE, HTNOWHERE}},
      {"empty client place", -1000, -1001, {HTCLIENT, HTCAPTION}, {HTCLIENT, HTCLIENT}},
  };
  for (TqxBarControl* control : {ControlOf(bar), static_cast<TqxBarControl*>(unmoved)}) {
    RECT window{};
    GetWindowRect(control->GetHandle(), &window);
    const TRect caption = control->GetCaptionRect();
    const TRect client = control->GetClientRect();
    const TPoint origin = control->ClientToScreen(TPoint());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      POINT p{c.X < 0 ? window.right + c.X : window.left + c.X, c.Y < 0 ? window.bottom + c.Y : window.top + c.Y};
      if (c.Y == -1000) p.y = origin.Y + caption.Top + caption.Height() / 2;
      if (c.X == -1000) p = POINT{origin.X + client.Right - 2, origin.Y + client.Bottom - 2};
      const LRESULT result = SendMessageW(control->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
      const Answer& expected = control == unmoved ? c.Unmoved : c.Moved;
      EXPECT_EQ(result, expected.Result);
      EXPECT_EQ(control->GetHitTest(), expected.HitTest);
    }
  }
  hidden->GetItemLinks()->SetBarControl(nullptr);
  unmoved->Free();
}

// What the close button showed each time the caption-button loop took a message.
std::vector<TqxBarMarkState> close_states;
TqxBarControl* watched_bar = nullptr;
int quit_after_moves = -1;
int moves_seen = 0;

// The mouse steps still to come: one is injected each time the loop takes a mouse message, so
// that the loop sees every step (moves waiting together in the queue would merge).
std::vector<std::pair<POINT, int>> next_steps; // a point, and 0 to move, 1 to release there

LRESULT record_close_state(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* msg = reinterpret_cast<const MSG*>(ALParam);
  if (ACode == HC_ACTION && watched_bar != nullptr && msg->message >= WM_MOUSEMOVE &&
      msg->message <= WM_LBUTTONUP && GetCapture() == watched_bar->GetHandle()) {
    close_states.push_back(watched_bar->GetCloseButtonState());
    if (msg->message == WM_MOUSEMOVE && ++moves_seen == quit_after_moves) PostQuitMessage(7);
    if (!next_steps.empty()) {
      const auto [point, release] = next_steps.front();
      next_steps.erase(next_steps.begin());
      if (release != 0)
        kx::win::InjectMouseButton(VK_LBUTTON, false);
      else
        kx::win::InjectMouseMove(point);
    }
  }
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

TEST_F(BarToolbarControlTest, TheCloseButtonClosesOnlyWhenReleasedOverIt) {
  TqxBar* bar = NewBar({{}}, u"Closing");
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetFloatClientWidth(80);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  const TRect close = control->GetCloseButtonRect();
  ASSERT_FALSE(close.IsEmpty());
  const POINT over = ScreenPoint(control, close.Left + close.Width() / 2, close.Top + close.Height() / 2);
  // Off the button but inside the window: outside the window the button keeps its state.
  const TRect caption = control->GetCaptionRect();
  const POINT away = ScreenPoint(control, caption.Left + 4, caption.Top + caption.Height() / 2);
  watched_bar = control;
  close_states.clear();
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, record_close_state, nullptr, GetCurrentThreadId());
  next_steps = {{over, 0}, {away, 0}, {away, 1}};
  kx::win::InjectMouseMove(over);
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseMove(away);
  Pump();
  UnhookWindowsHookEx(hook);
  watched_bar = nullptr;
  // Taken before each message: pressed over it, raised away, pressed again back over it.
  EXPECT_EQ(close_states, (std::vector<TqxBarMarkState>{msPressed, msSelected, msPressed, msSelected}));
  EXPECT_TRUE(bar->GetVisible());
  EXPECT_EQ(control->GetCloseButtonState(), msNone);

  kx::win::InjectClick(over);
  Pump();
  EXPECT_FALSE(bar->GetVisible());
}

// A program may free a toolbar the user closes, on hearing that it went out of sight or that it
// was closed: the close ends there, and nothing more is heard of the bar.
TEST_F(BarToolbarControlTest, AToolbarFreedAsItClosesEndsTheClose) {
  for (bool on_visible_change : {true, false}) {
    SCOPED_TRACE(on_visible_change ? "freed when hidden" : "freed when closed");
    TqxBar* bar = NewBar({{}}, u"Closing");
    bar->SetFloatLeft(300);
    bar->SetFloatTop(300);
    bar->SetFloatClientWidth(80);
    bar->SetVisible(true);
    Pump();
    std::vector<std::string> heard;
    auto event = [&](const char* AName, bool AFree) {
      return TqxBarEvent([&heard, AName, AFree](TqxBarManager*, TqxBar* ABar) {
        heard.push_back(std::string(AName) + (ABar->GetCaption() == u"Closing" ? "" : " (another bar)"));
        if (AFree) ABar->Free();
      });
    };
    Manager->SetOnBarVisibleChange(event("hidden", on_visible_change));
    Manager->SetOnBarClose(event("closed", !on_visible_change));
    TqxBarControl* control = ControlOf(bar);
    const TRect close = control->GetCloseButtonRect();
    kx::win::InjectClick(ScreenPoint(control, close.Left + close.Width() / 2, close.Top + close.Height() / 2));
    Pump();
    Manager->SetOnBarVisibleChange(nullptr);
    Manager->SetOnBarClose(nullptr);
    EXPECT_EQ(Manager->GetBars()->GetCount(), 0);
    const std::vector<std::string> expected =
        on_visible_change ? std::vector<std::string>{"hidden"} : std::vector<std::string>{"hidden", "closed"};
    EXPECT_EQ(heard, expected);
  }
}

// A floating bar's own caption buttons stand from the left of its caption: the mouse makes them
// hot (showing the hint) and drawn so, a press runs the caption-button loop instead of a drag,
// and only a release over the pressed button clicks it. A docked bar has none to hit.
TEST_F(BarToolbarControlTest, CaptionButtonsOfAFloatingBar) {
  TqxBar* bar = NewBar({{}}, u"Buttons");
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetFloatClientWidth(150);
  std::vector<int> clicks(2, 0);
  // A red glyph whose bottom-left pixel names the transparent colour.
  TBitmap glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(8, 8);
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  SetPixel(glyph.GetCanvas()->GetHandle(), 0, 7, RGB(255, 255, 255));
  for (int i = 0; i < 2; ++i) {
    TqxBarCaptionButton* button = bar->GetCaptionButtons()->Add();
    button->SetHint(i == 0 ? u"First" : u"Second");
    button->SetOnClick([&clicks, i](TObject*) { ++clicks[i]; });
  }
  bar->GetCaptionButtons()->ButtonAt(1)->SetGlyph(&glyph);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  const HWND wnd = control->GetHandle();
  RECT window{};
  GetWindowRect(wnd, &window);
  TRect caption = control->GetCaptionRect();
  const TPoint origin = control->ClientOrigin();
  caption.Offset(origin.X, origin.Y);
  const TRect first = bar->GetCaptionButtons()->ButtonAt(0)->GetRect();
  const TRect second = bar->GetCaptionButtons()->ButtonAt(1)->GetRect();
  EXPECT_EQ(first, Bounds(caption.Left, caption.Top, caption.Height(), caption.Height()));
  EXPECT_EQ(second, Bounds(first.Right, caption.Top, caption.Height(), caption.Height()));
  auto screen = [&](const TRect& R) {
    return POINT{window.left + (R.Left + R.Right) / 2, window.top + (R.Top + R.Bottom) / 2};
  };
  const POINT away{window.left + second.Right + 20, window.top + (caption.Top + caption.Bottom) / 2};

  EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(screen(first).x, screen(first).y)), HTCLIENT);
  EXPECT_EQ(control->GetHitTest(), HTCLIENT) << "no drag from a caption button";
  EXPECT_EQ(control->CaptionButtonAt(TPoint(second.Left + 1, second.Top + 1)), 1);

  EXPECT_EQ(kx::win::CaptureWindow(wnd)->Pixel((second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2) &
                0xFFFFFF,
            0xFF0000u)
      << "the glyph in the caption";
  kx::win::InjectMouseMove(screen(second));
  Pump();
  EXPECT_EQ(bar->GetCaptionButtons()->ButtonAt(1)->GetState(), 2);
  EXPECT_EQ(Manager->GetHintObject(), bar->GetCaptionButtons()->ButtonAt(1)) << "the hot button's hint";

  kx::win::InjectMouseMove(screen(first));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseMove(away);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(clicks, (std::vector<int>{0, 0})) << "released away from it";
  kx::win::InjectClick(screen(first));
  Pump();
  EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
  GetWindowRect(wnd, &window);
  EXPECT_EQ(window.left, 300) << "not dragged";

  bar->SetDockingStyle(dsTop);
  Pump();
  EXPECT_EQ(ControlOf(bar)->CaptionButtonAt(TPoint(first.Left + 1, first.Top + 1)), -1);
}

// A hot caption button's hint is its own: its screen tip shows in the bar hint window, placed by
// the bar below the button; without a repository that shows descriptions, the tip's header stands
// for the hint.
TEST_F(BarToolbarControlTest, ACaptionButtonsScreenTipShowsBelowTheButton) {
  TqxBar* bar = NewBar({{}}, u"Pins");
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetFloatClientWidth(150);
  TqxBarCaptionButton* button = bar->GetCaptionButtons()->Add();
  button->SetHint(u"Pin");
  auto* repository = NewObject<TqxScreenTipRepository>(Form);
  TqxScreenTip* tip = repository->GetItems()->Add();
  tip->GetHeader()->SetText(u"Pin the bar");
  tip->GetDescription()->SetText(u"Keeps the bar where it is.");
  button->SetScreenTip(tip);
  bar->SetVisible(true);
  Pump();
  const HWND wnd = ControlOf(bar)->GetHandle();
  for (bool descriptions : {true, false}) {
    SCOPED_TRACE(descriptions ? "descriptions shown" : "descriptions not shown");
    repository->SetShowDescription(descriptions);
    RECT window{};
    GetWindowRect(wnd, &window);
    const TRect r = button->GetRect();
    const POINT over{window.left + (r.Left + r.Right) / 2, window.top + (r.Top + r.Bottom) / 2};
    kx::win::InjectMouseMove(over);
    Pump();
    ASSERT_EQ(button->GetState(), 2);
    kx::win::AdvanceClock(1000);
    Pump();
    auto* hint = dynamic_cast<TqxBarHintWindow*>(qxBarHintWindow());
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->HandleAllocated() && IsWindowVisible(hint->GetHandle()));
    EXPECT_EQ(hint->GetIsScreenTipWindow(), descriptions);
    EXPECT_EQ(dynamic_cast<TqxBarScreenTipViewInfo*>(hint->GetViewInfo()) != nullptr, descriptions);
    if (!descriptions) {
      auto* plain = dynamic_cast<TqxHintViewInfoHelper*>(hint->GetViewInfo()->GetHelper());
      ASSERT_NE(plain, nullptr);
      EXPECT_EQ(plain->GetText(), u"Pin the bar") << "the text painted";
    }
    RECT shown{};
    GetWindowRect(hint->GetHandle(), &shown);
    EXPECT_GE(shown.top, window.top + r.Bottom) << "below the button";
    kx::win::InjectMouseMove(POINT{window.right + 50, window.bottom + 50});
    Pump();
    kx::win::AdvanceClock(100);
    Pump();
    EXPECT_FALSE(IsWindowVisible(hint->GetHandle())) << "the button is no longer hot";
  }
  // A button freed while its hint waits to show takes the hint with it.
  RECT window{};
  GetWindowRect(wnd, &window);
  const TRect r = button->GetRect();
  kx::win::InjectMouseMove(POINT{window.left + (r.Left + r.Right) / 2, window.top + (r.Top + r.Bottom) / 2});
  Pump();
  ASSERT_EQ(Manager->GetHintObject(), button);
  button->Free();
  EXPECT_EQ(Manager->GetHintObject(), nullptr);
  kx::win::AdvanceClock(1000);
  Pump();
  EXPECT_FALSE(IsWindowVisible(qxBarHintWindow()->GetHandle()));
  // So does a bar freed with its buttons.
  TqxBarCaptionButton* last = bar->GetCaptionButtons()->Add();
  last->SetHint(u"Close");
  kx::win::InjectMouseMove(POINT{window.right + 50, window.bottom + 50});
  Pump();
  GetWindowRect(wnd, &window);
  const TRect l = last->GetRect();
  kx::win::InjectMouseMove(POINT{window.left + (l.Left + l.Right) / 2, window.top + (l.Top + l.Bottom) / 2});
  Pump();
  ASSERT_EQ(Manager->GetHintObject(), last);
  bar->Free();
  EXPECT_EQ(Manager->GetHintObject(), nullptr);
  kx::win::AdvanceClock(1000);
  Pump();
  EXPECT_FALSE(IsWindowVisible(qxBarHintWindow()->GetHandle()));
}

TEST_F(BarToolbarControlTest, TheCaptionButtonLoopHandsOnAQuitRequestWithItsCode) {
  TqxBar* bar = NewBar({{}}, u"Quitting");
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetFloatClientWidth(80);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  const TRect close = control->GetCloseButtonRect();
  const POINT over = ScreenPoint(control, close.Left + close.Width() / 2, close.Top + close.Height() / 2);
  watched_bar = control;
  moves_seen = 0;
  quit_after_moves = 1;
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, record_close_state, nullptr, GetCurrentThreadId());
  kx::win::InjectMouseMove(over);
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseMove(POINT{over.x + 1, over.y});
  // A loop of our own that stops at the quit request the caption-button loop handed on.
  MSG msg{};
  bool quit = false;
  while (!quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    quit = msg.message == WM_QUIT;
    if (quit) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  UnhookWindowsHookEx(hook);
  watched_bar = nullptr;
  quit_after_moves = -1;
  ASSERT_TRUE(quit);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_NE(GetCapture(), control->GetHandle());
  EXPECT_TRUE(bar->GetVisible());
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
}

// A floating bar shows only with its form: a bar made visible on a hidden form keeps its window
// hidden until the form shows, and while the form is inactive only when floating bars stay.
TEST_F(BarToolbarControlTest, AFloatingBarWaitsForItsFormToShow) {
  auto* form = NewObject<TForm>(Application);
  form->SetBounds(150, 150, 400, 300);
  auto* manager = NewObject<TqxBarManager>(form);
  TqxBar* bar = NewBar({{}}, u"Waiting", manager);
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetVisible(true);
  Pump();
  ASSERT_NE(ControlOf(bar), nullptr);
  const HWND wnd = ControlOf(bar)->GetHandle();
  EXPECT_FALSE(IsWindowVisible(wnd)) << "the form is hidden";
  form->Show();
  Pump();
  EXPECT_TRUE(IsWindowVisible(wnd)) << "it shows with the form";

  // Shown again while the form counts as inactive: hidden while floating bars hide with it.
  manager->SetMainFormActive(false);
  bar->SetVisible(false);
  bar->SetVisible(true);
  Pump();
  EXPECT_FALSE(IsWindowVisible(ControlOf(bar)->GetHandle()));
  bar->SetVisible(false);
  manager->SetHideFloatingBarsWhenInactive(false);
  manager->SetMainFormActive(false);
  bar->SetVisible(true);
  Pump();
  EXPECT_TRUE(IsWindowVisible(ControlOf(bar)->GetHandle()));
}

// A shown floating bar draws the changes of its caption, close button and mark by itself.
TEST_F(BarToolbarControlTest, AShownFloatingBarDrawsItsOwnChanges) {
  struct Case {
    const char* Name;
    std::function<void(TqxBar*)> Change;
  };
  const std::vector<Case> cases = {
      {"caption", [](TqxBar* ABar) { ABar->SetCaption(u"Renamed"); }},
      {"close button", [](TqxBar* ABar) { ABar->SetAllowClose(false); }},
      {"mark", [](TqxBar* ABar) { ABar->SetShowMark(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TqxBar* bar = NewBar({}, u"Drawn");
    bar->SetFloatLeft(300);
    bar->SetFloatTop(300);
    bar->SetFloatClientWidth(120);
    bar->SetVisible(true);
    Pump();
    const HWND wnd = ControlOf(bar)->GetHandle();
    ASSERT_TRUE(IsWindowVisible(wnd));
    const auto before = kx::win::CaptureWindow(wnd);
    c.Change(bar);
    Pump();
    const auto after = kx::win::CaptureWindow(wnd);
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    Pump();
    const auto redrawn = kx::win::CaptureWindow(wnd);
    ASSERT_EQ(after->Width(), redrawn->Width());
    ASSERT_EQ(after->Height(), redrawn->Height());
    int stale = 0, changed = 0;
    for (int y = 0; y < redrawn->Height(); ++y)
      for (int x = 0; x < redrawn->Width(); ++x) {
        if (after->Pixel(x, y) != redrawn->Pixel(x, y)) ++stale;
        if (x < before->Width() && y < before->Height() && before->Pixel(x, y) != redrawn->Pixel(x, y)) ++changed;
      }
    EXPECT_GT(changed, 0) << "the change shows at all";
    EXPECT_EQ(stale, 0) << "the window drew it without being asked";
    bar->Free();
  }
  char16_t text[32] = {};
  TqxBar* bar = NewBar({}, u"Titled");
  bar->SetVisible(true);
  bar->SetCaption(u"Retitled");
  GetWindowTextW(ControlOf(bar)->GetHandle(), text, 32);
  EXPECT_EQ(String(text), u"Retitled");
}

// A floating bar's mark stands in its caption: a sign on the caption's background, in each painter
// that offers the mark.
TEST_F(BarToolbarControlTest, AFloatingBarShowsItsMarkInTheCaption) {
  for (TqxBarManagerStyle style : {bmsEnhanced, bmsFlat, bmsXP, bmsOffice11}) {
    SCOPED_TRACE(static_cast<int>(style));
    Manager->SetStyle(style);
    TqxBar* bar = NewBar({{}}, u"M");
    bar->SetFloatClientWidth(120);
    TqxBarControl* control = ShowFloatingWithMark(bar);
    ASSERT_TRUE(control->HasMark());
    const TRect mark = control->GetMarkWindowRect();
    ASSERT_FALSE(mark.IsEmpty());
    const auto picture = kx::win::CaptureWindow(control->GetHandle());
    std::vector<std::uint32_t> colours;
    for (int y = mark.Top; y < mark.Bottom; ++y)
      for (int x = mark.Left; x < mark.Right; ++x)
        if (std::find(colours.begin(), colours.end(), picture->Pixel(x, y)) == colours.end())
          colours.push_back(picture->Pixel(x, y));
    EXPECT_GT(colours.size(), 1u) << "a sign on the background";
    bar->Free();
  }
}

// A floating bar whose manager changes its style looks as a bar made in that style does: the same
// frame, place, links and shadow.
TEST_F(BarToolbarControlTest, AFloatingBarTakesANewStyleAsABarMadeInIt) {
  auto floatingBar = [&](const String& ACaption) {
    TqxBar* bar = NewBar({}, ACaption);
    for (const char16_t* caption : {u"Play", u"Stop", u"Record", u"Pause"}) {
      auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
      button->SetCaption(caption);
      bar->GetItemLinks()->Add(button)->SetBeginGroup(String(caption) == u"Record");
    }
    bar->SetFloatLeft(300);
    bar->SetFloatTop(300);
    bar->SetFloatClientWidth(126);
    bar->SetVisible(true);
    Pump();
    return bar;
  };
  Manager->SetStyle(bmsStandard);
  TqxBar* bar = floatingBar(u"Restyled");
  Manager->SetStyle(bmsFlat);
  Pump();
  TqxBar* fresh = floatingBar(u"Fresh");
  TqxBarControl* restyled = ControlOf(bar);
  TqxBarControl* made = ControlOf(fresh);
  EXPECT_EQ(restyled->GetBoundsRect().Width(), made->GetBoundsRect().Width());
  EXPECT_EQ(restyled->GetBoundsRect().Height(), made->GetBoundsRect().Height());
  EXPECT_EQ(restyled->GetClientRect(), made->GetClientRect());
  EXPECT_EQ(restyled->GetBoundsRect().TopLeft(), TPoint(300, 300));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ItemRect(bar, i), ItemRect(fresh, i)) << i;
  EXPECT_TRUE(IsWindowVisible(restyled->GetHandle()));
  EXPECT_EQ(restyled->GetShadow()->GetVisible(), made->GetShadow()->GetVisible());
  // Below the captions, which name the bars, the two windows show the same.
  const auto a = kx::win::CaptureWindow(restyled->GetHandle());
  const auto b = kx::win::CaptureWindow(made->GetHandle());
  ASSERT_EQ(a->Width(), b->Width());
  ASSERT_EQ(a->Height(), b->Height());
  const int below = restyled->GetCaptionRect().Bottom + restyled->ClientOrigin().Y;
  int differing = 0;
  for (int y = below; y < a->Height(); ++y)
    for (int x = 0; x < a->Width(); ++x)
      if (a->Pixel(x, y) != b->Pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}

// A shown bar takes a new opacity and a new font at once: the floating window turns translucent
// (a docked one never does), and the links are measured again in the larger font.
TEST_F(BarToolbarControlTest, AShownBarTakesItsOpacityAndFont) {
  TqxBar* bar = NewBar({}, u"Font");
  auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
  button->SetCaption(u"A caption of some length");
  button->SetPaintStyle(psCaption);
  bar->GetItemLinks()->Add(button);
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  const HWND wnd = control->GetHandle();
  bar->SetAlphaBlendValue(128);
  BYTE alpha = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(wnd, nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 128);

  const int width = control->GetClientWidth();
  bar->GetFont()->SetSize(bar->GetFont()->GetSize() * 3);
  Pump();
  EXPECT_EQ(control->GetCanvas()->GetFont()->GetSize(), bar->GetFont()->GetSize());
  EXPECT_GT(control->GetClientWidth(), width + width / 2) << "the caption is measured in the new font";

  bar->SetDockingStyle(dsTop);
  Pump();
  EXPECT_EQ(GetWindowLongW(ControlOf(bar)->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  bar->SetAlphaBlendValue(100);
  EXPECT_EQ(GetWindowLongW(ControlOf(bar)->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

// What lies behind a toolbar's links: the bar's own colour or picture, the manager's bar picture,
// or, docked, the dock's own picture.
TEST_F(BarToolbarControlTest, ToolbarsKnowWhenTheirBackgroundIsTheirOwn) {
  struct Case {
    const char* Name;
    std::function<void(TqxBar*)> Set;
    bool Custom, Image;
  };
  TBitmap picture(4, 4);
  auto* laidFirst = NewObject<TRedNativeBackgroundPainter>(nullptr);
  const std::vector<Case> cases = {
      {"plain", [](TqxBar*) {}, false, false},
      {"bar colour", [](TqxBar* ABar) { ABar->SetColor(clRed); }, true, false},
      {"bar picture", [&](TqxBar* ABar) { ABar->SetBackgroundBitmap(&picture); }, true, true},
      {"manager picture", [&](TqxBar*) { Manager->GetBackgrounds()->SetBar(&picture); }, true, true},
      {"dock picture", [&](TqxBar*) { Manager->GetBuiltInDockControl(dsTop)->SetBackgroundBitmap(&picture); },
       true, true},
      // Its background is one picture under the items, whatever lies behind the bar.
      {"painter laying the background first", [&](TqxBar* ABar) { ControlOf(ABar)->SetPainter(laidFirst); },
       true, false},
  };
  for (const Case& c : cases) {
    for (const TqxBarDockingStyle style : {dsNone, dsTop}) {
      SCOPED_TRACE(std::string(c.Name) + (style == dsNone ? " floating" : " docked"));
      TqxBar* bar = NewBar({{}}, u"Background");
      bar->SetDockingStyle(style);
      bar->SetVisible(true);
      c.Set(bar);
      // The dock's picture lies behind docked bars only.
      const bool dockOnly = std::string(c.Name) == "dock picture" && style == dsNone;
      EXPECT_EQ(ControlOf(bar)->HasCustomBackground(), c.Custom && !dockOnly);
      EXPECT_EQ(ControlOf(bar)->HasBackgroundImage(), c.Image && !dockOnly);
      bar->Free();
      Manager->GetBackgrounds()->SetBar(nullptr);
      Manager->GetBuiltInDockControl(dsTop)->SetBackgroundBitmap(nullptr);
    }
  }
  laidFirst->Free();
}

// A floating bar laid out again draws its frame again only when a background of its own runs
// under it.
TEST_F(BarToolbarControlTest, AnUpdatedBarDrawsItsFrameAgainOnlyOverABackgroundOfItsOwn) {
  auto* painter = NewObject<TWholeFramePainter>(nullptr);
  for (const bool own : {false, true}) {
    SCOPED_TRACE(own ? "own colour" : "plain");
    TqxBar* bar = NewBar({{}, {}}, u"Frame");
    bar->SetFloatLeft(300);
    bar->SetFloatTop(300);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(true);
    ControlOf(bar)->SetPainter(painter);
    if (own) bar->SetColor(clTeal);
    Pump();
    painter->Frames.clear();
    PostMessageW(ControlOf(bar)->GetHandle(), WM_QXBAR_REPAINTBAR, 0, 0);
    Pump();
    EXPECT_EQ(painter->Frames.size(), own ? 1u : 0u);
    ControlOf(bar)->SetPainter(nullptr);
    bar->Free();
  }
  painter->Free();
}

// With a painter that draws for the fader, the mark's hot look fades in and out; without one, or
// with the fader off, the mark changes at once.
TEST_F(BarToolbarControlTest, TheMarksHotLookFadesWithAPainterThatCanFade) {
  TqxFader* fader = qxFaderInstance();
  ASSERT_NE(fader, nullptr);
  fader->SetState(fasEnabled);
  TqxBar* bar = NewBar({{}}, u"Faded");
  bar->SetShowMark(true);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  TqxBarControlMarkFadingHelper* helper = control->GetMarkFadingHelper();
  ASSERT_TRUE(control->HasMark());
  control->SetMarkState(msSelected);
  EXPECT_TRUE(helper->IsEmpty()) << "the painter cannot fade";
  control->SetMarkState(msNone);

  auto* painter = NewObject<TMarkFadingPainter>(nullptr);
  control->SetPainter(painter);
  control->SetMarkState(msSelected);
  EXPECT_FALSE(helper->IsEmpty()) << "fading in";
  EXPECT_EQ(painter->States, (std::vector<int>{0, 1}));
  // The faded frame stands in the mark's place.
  RedrawWindow(control->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const TRect mark = control->GetMarkRect();
  const auto picture = kx::win::CaptureWindow(control->GetHandle(), true);
  const std::uint32_t during = picture->Pixel(mark.Left + 1, mark.Top + 1);
  EXPECT_NE(during & 0xFFFFFF, 0xFFFFFFu & picture->Pixel(mark.Left - 3, mark.Top + 1))
      << "the frame, not the background";
  for (int i = 0; i < 100 && !helper->IsEmpty(); ++i) {
    kx::win::AdvanceClock(10);
    Pump();
  }
  EXPECT_TRUE(helper->IsEmpty()) << "the fade ends";
  control->SetMarkState(msNone);
  EXPECT_FALSE(helper->IsEmpty()) << "fading out";

  fader->SetState(fasDisabled);
  for (int i = 0; i < 100 && !helper->IsEmpty(); ++i) {
    kx::win::AdvanceClock(10);
    Pump();
  }
  control->SetMarkState(msSelected);
  EXPECT_TRUE(helper->IsEmpty()) << "the fader is off";
  control->SetPainter(nullptr);
  bar->Free();
  painter->Free();
  fader->SetState(fasDefault);
}

namespace {

HWND g_logged_bar = nullptr;
std::vector<std::pair<UINT, RECT>> g_bar_paints; // WM_NCPAINT, or WM_PAINT with its update rectangle

void log_bar_paint(HWND AWnd, UINT AMessage) {
  if (AWnd != g_logged_bar || (AMessage != WM_NCPAINT && AMessage != WM_PAINT)) return;
  RECT update{};
  if (AMessage == WM_PAINT) GetUpdateRect(AWnd, &update, FALSE);
  g_bar_paints.emplace_back(AMessage, update);
}

// WM_NCPAINT is sent, WM_PAINT is taken from the queue.
LRESULT log_sent_paints(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(ALParam);
  if (ACode == HC_ACTION) log_bar_paint(message->hwnd, message->message);
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

LRESULT log_queued_paints(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* message = reinterpret_cast<const MSG*>(ALParam);
  if (ACode == HC_ACTION && AWParam == PM_REMOVE) log_bar_paint(message->hwnd, message->message);
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

} // namespace

// Under the Office 2003 painter the docked mark's frame is painted at once when the mark turns
// hot, and only the mark itself waits for the client's paint.
TEST_F(BarToolbarControlTest, TheOffice2003MarkPaintsItsFrameAtOnceAndOnlyItsOwnRectangle) {
  Manager->SetStyle(bmsOffice11);
  TqxBar* bar = NewBar({{}, {}});
  bar->SetShowMark(true);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  ASSERT_TRUE(control->HasMark());
  g_logged_bar = control->GetHandle();
  g_bar_paints.clear();
  HHOOK sent = SetWindowsHookExW(WH_CALLWNDPROC, log_sent_paints, nullptr, GetCurrentThreadId());
  HHOOK queued = SetWindowsHookExW(WH_GETMESSAGE, log_queued_paints, nullptr, GetCurrentThreadId());
  const TRect mark = Manager->GetPainter()->BarMarkItemRect(control);
  kx::win::InjectMouseMove(ScreenPoint(control, (mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2));
  Pump();
  UnhookWindowsHookEx(sent);
  UnhookWindowsHookEx(queued);
  g_logged_bar = nullptr;
  EXPECT_EQ(control->GetMarkState(), msSelected);
  ASSERT_GE(g_bar_paints.size(), 2u);
  EXPECT_EQ(g_bar_paints[0].first, UINT(WM_NCPAINT)) << "the frame first, before any paint of the client";
  for (const auto& [message, update] : g_bar_paints) {
    if (message == WM_PAINT) {
      EXPECT_EQ(update, *mark.AsRECT()) << "the client's paint covers the mark only";
    }
  }
  bar->Free();
}

// A floating bar's mark turns hot in its caption at once, and nothing else of the frame is painted
// again for it.
TEST_F(BarToolbarControlTest, AFloatingBarsHotMarkIsPaintedAloneInItsCaption) {
  Manager->SetStyle(bmsFlat);
  TqxBar* bar = NewBar({{}, {}});
  TqxBarControl* control = ShowFloatingWithMark(bar);
  ASSERT_TRUE(control->HasMark());
  const TRect mark = control->GetMarkWindowRect();
  ASSERT_FALSE(mark.IsEmpty());
  g_logged_bar = control->GetHandle();
  g_bar_paints.clear();
  HHOOK sent = SetWindowsHookExW(WH_CALLWNDPROC, log_sent_paints, nullptr, GetCurrentThreadId());
  HHOOK queued = SetWindowsHookExW(WH_GETMESSAGE, log_queued_paints, nullptr, GetCurrentThreadId());
  const TRect client_mark = control->GetMarkRect();
  kx::win::InjectMouseMove(ScreenPoint(control, (client_mark.Left + client_mark.Right) / 2,
                                       (client_mark.Top + client_mark.Bottom) / 2));
  Pump();
  UnhookWindowsHookEx(sent);
  UnhookWindowsHookEx(queued);
  g_logged_bar = nullptr;
  ASSERT_EQ(control->GetMarkState(), msSelected);
  for (const auto& paint : g_bar_paints) EXPECT_NE(paint.first, UINT(WM_NCPAINT));
  // Inside the hot mark's frame, beside its sign: the selection face.
  LOGBRUSH face{};
  GetObjectW(control->GetToolbarSelBrush(), sizeof(face), &face);
  HDC dc = GetWindowDC(control->GetHandle());
  EXPECT_EQ(GetPixel(dc, mark.Left + 2, mark.Top + 2), face.lbColor);
  ReleaseDC(control->GetHandle(), dc);
  bar->Free();
}

// A button's hint shows below the button in the cursor's column, or above the button where the
// work area ends first; the hot mark's "More Buttons" shows below the mark.
TEST_F(BarToolbarControlTest, HintsShowBelowTheCursorOrAboveTheBar) {
  TqxBar* bar = NewBar({{}, {}});
  bar->GetItemLinks()->LinkAt(0)->GetItem()->SetHint(u"Open");
  bar->SetShowMark(true);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  ASSERT_TRUE(control->HasMark());
  auto hintAfterPause = [&](POINT AAt) {
    kx::win::InjectMouseMove(AAt);
    Pump();
    kx::win::AdvanceClock(1000);
    Pump();
    RECT r{};
    THintWindow* window = qxBarHintWindow();
    if (window != nullptr && window->HandleAllocated() && IsWindowVisible(window->GetHandle()))
      GetWindowRect(window->GetHandle(), &r);
    return r;
  };
  // The bar sees the mouse go on its tracking timer.
  auto away = [&] {
    kx::win::InjectMouseMove(POINT{0, 0});
    Pump();
    kx::win::AdvanceClock(100);
    Pump();
    Manager->HideHint();
  };

  const TRect button = ItemRect(bar, 0);
  POINT over = ScreenPoint(control, button.Left + 5, button.Top + 5);
  RECT hint = hintAfterPause(over);
  EXPECT_EQ(qxBarHintWindow()->GetCaption(), u"Open");
  EXPECT_EQ(hint.left, over.x);
  EXPECT_EQ(hint.top, over.y + 20) << "below the cursor";
  away();

  const TRect mark = control->GetMarkRect();
  const POINT overMark = ScreenPoint(control, (mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2);
  hint = hintAfterPause(overMark);
  EXPECT_EQ(qxBarHintWindow()->GetCaption(), u"More Buttons");
  EXPECT_EQ(hint.top, overMark.y + 20) << "below the cursor";
  away();

  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  Form->SetBounds(100, work.bottom - 45, 800, 500);
  Pump();
  over = ScreenPoint(control, button.Left + 5, button.Top + 5);
  hint = hintAfterPause(over);
  ASSERT_GT(hint.bottom, hint.top);
  EXPECT_EQ(hint.bottom, ScreenPoint(control, 0, 0).y) << "right above the bar";
  away();
}

// The shortcut follows the hint when the manager or the application wants shortcuts in hints.
TEST_F(BarToolbarControlTest, AButtonsHintCarriesItsShortcutWhenTheManagerSaysSo) {
  TqxBarButton* open = Manager->AddButton();
  open->SetCaption(u"Open");
  open->SetShortCut(ShortCut('O', {ssCtrl}));
  TqxBar* bar = Manager->GetBars()->Add();
  bar->SetShowMark(false);
  bar->GetItemLinks()->Add(open);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  const TRect r = ItemRect(bar, 0);
  const POINT over = ScreenPoint(ControlOf(bar), r.Left + 5, r.Top + 5);
  Application->SetHintShortCuts(false);
  for (bool withShortCut : {true, false}) {
    Manager->SetShowShortCutInHint(withShortCut);
    TqxBarHintWindow* window = HintAfterRestingOn(over);
    ASSERT_NE(window, nullptr) << withShortCut;
    const String shown = withShortCut ? u"Open (Ctrl+O)" : u"Open";
    EXPECT_EQ(window->GetCaption(), shown);
    auto* helper = dynamic_cast<TqxHintViewInfoHelper*>(window->GetViewInfo()->GetHelper());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetText(), shown) << "what the window paints";
    kx::win::InjectMouseMove(POINT{0, 0});
    Pump();
    kx::win::AdvanceClock(100);
    Pump();
    Manager->HideHint();
  }
  Application->SetHintShortCuts(true);
}

// An item's screen tip shows in the hint window's screen-tip look, over a toolbar and in a menu:
// its header and description, the window the size the tip measures.
TEST_F(BarToolbarControlTest, AnItemsScreenTipShowsOverAToolbarAndInAMenu) {
  auto* repository = NewObject<TqxScreenTipRepository>(Form);
  TqxScreenTip* tip = repository->GetItems()->Add();
  tip->GetHeader()->SetText(u"Open a list");
  tip->GetDescription()->SetText(u"Reads the streams of a saved list.");
  TqxBarButton* open = Manager->AddButton();
  open->SetCaption(u"Open");
  open->SetScreenTip(tip);
  TqxBarButton* close = Manager->AddButton();
  close->SetCaption(u"Close");
  TqxBar* bar = Manager->GetBars()->Add();
  bar->SetShowMark(false);
  bar->GetItemLinks()->Add(open);
  bar->GetItemLinks()->Add(close);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  auto expectTip = [&](TqxBarHintWindow* AWindow, const char* AWhere) {
    ASSERT_NE(AWindow, nullptr) << AWhere;
    EXPECT_TRUE(AWindow->GetIsScreenTipWindow()) << AWhere;
    TqxBarCustomHintViewInfo* viewInfo = AWindow->GetViewInfo();
    ASSERT_NE(viewInfo, nullptr) << AWhere;
    auto* helper = dynamic_cast<TqxScreenTipViewInfoHelper*>(viewInfo->GetHelper());
    ASSERT_NE(helper, nullptr) << AWhere;
    ASSERT_EQ(helper->GetBandViewInfos().size(), 2u) << AWhere;
    EXPECT_EQ(helper->GetBandViewInfos()[0]->GetText(), u"Open a list") << AWhere;
    EXPECT_EQ(AWindow->GetWidth(), viewInfo->GetBoundsRect().Width() + 1) << AWhere;
    EXPECT_EQ(AWindow->GetHeight(), viewInfo->GetBoundsRect().Height() + 1) << AWhere;
  };
  auto away = [&] {
    kx::win::InjectMouseMove(POINT{0, 0});
    Pump();
    kx::win::AdvanceClock(100);
    Pump();
    Manager->HideHint();
  };
  TRect r = ItemRect(bar, 0);
  expectTip(HintAfterRestingOn(ScreenPoint(ControlOf(bar), r.Left + 5, r.Top + 5)), "toolbar");
  away();
  r = ItemRect(bar, 1);
  TqxBarHintWindow* plain = HintAfterRestingOn(ScreenPoint(ControlOf(bar), r.Left + 5, r.Top + 5));
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->GetIsScreenTipWindow()) << "an item without a tip has the plain hint";
  EXPECT_EQ(plain->GetCaption(), u"Close");
  away();

  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  menu->GetItemLinks()->Add(close);
  menu->GetItemLinks()->Add(open);
  menu->PopupEx(300, 300, 0, 0, false, nullptr, false);
  Pump();
  auto* menuControl = static_cast<TCustomqxBarControl*>(menu->GetSubMenuControl());
  ASSERT_NE(menuControl, nullptr);
  r = menu->GetItemLinks()->LinkAt(1)->GetItemRect();
  expectTip(HintAfterRestingOn(ScreenPoint(menuControl, r.Left + 5, (r.Top + r.Bottom) / 2)), "menu");
}

// A screen tip waits 900 ms and a plain hint 1000 ms, whichever of the two showed last.
TEST_F(BarToolbarControlTest, EachHintWaitsItsOwnPauseWhateverShowedBefore) {
  auto* repository = NewObject<TqxScreenTipRepository>(Form);
  TqxScreenTip* tip = repository->GetItems()->Add();
  tip->GetHeader()->SetText(u"Open a list");
  TqxBarButton* open = Manager->AddButton();
  open->SetCaption(u"Open");
  open->SetScreenTip(tip);
  TqxBarButton* close = Manager->AddButton();
  close->SetCaption(u"Close");
  TqxBar* bar = Manager->GetBars()->Add();
  bar->SetShowMark(false);
  bar->GetItemLinks()->Add(open);
  bar->GetItemLinks()->Add(close);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  auto shown = [] {
    THintWindow* window = qxBarHintWindow();
    return window != nullptr && window->HandleAllocated() && IsWindowVisible(window->GetHandle());
  };
  // How long the hint of link AIndex takes to show once the mouse rests on it.
  auto pause = [&](int AIndex) {
    const TRect r = ItemRect(bar, AIndex);
    kx::win::InjectMouseMove(ScreenPoint(ControlOf(bar), r.Left + 5, r.Top + 5));
    Pump();
    int waited = 0;
    while (!shown() && waited < 2000) {
      kx::win::AdvanceClock(50);
      waited += 50;
      Pump();
    }
    kx::win::InjectMouseMove(POINT{0, 0});
    Pump();
    Manager->HideHint();
    // Past the time in which the next hint would show at once.
    kx::win::AdvanceClock(1000);
    Pump();
    return waited;
  };
  EXPECT_EQ(pause(1), 1000) << "plain";
  EXPECT_EQ(pause(0), 900) << "a screen tip after a plain hint";
  EXPECT_EQ(pause(1), 1000) << "a plain hint after a screen tip";
  EXPECT_EQ(pause(0), 900) << "a screen tip again";
}

// The pressed look of an active bar's button and the press on its arrow ask whether the left
// button is down with the cursor on the enabled button, not which control took the press.
TEST_F(BarToolbarControlTest, AButtonIsPressedInsideOnlyWhileTheButtonIsDownOnIt) {
  TqxBar* bar = NewBar({});
  auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
  button->SetCaption(u"Press");
  bar->GetItemLinks()->Add(button);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  TqxBarItemControl* buttonControl = bar->GetItemLinks()->LinkAt(0)->GetControl();
  ASSERT_NE(buttonControl, nullptr);
  const TRect r = ItemRect(bar, 0);
  const POINT on = ScreenPoint(control, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  const POINT off = ScreenPoint(control, r.Right + 200, r.Bottom + 100);

  kx::win::InjectMouseMove(on);
  Pump();
  EXPECT_FALSE(buttonControl->IsMousePressedInside()) << "not pressed";
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  EXPECT_TRUE(buttonControl->IsMousePressedInside());
  kx::win::InjectMouseMove(off);
  Pump();
  EXPECT_FALSE(buttonControl->IsMousePressedInside()) << "dragged off while held";
  kx::win::InjectMouseMove(on);
  Pump();
  EXPECT_TRUE(buttonControl->IsMousePressedInside()) << "back on it";
  button->SetEnabled(false);
  EXPECT_FALSE(buttonControl->IsMousePressedInside()) << "disabled";
  button->SetEnabled(true);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_FALSE(buttonControl->IsMousePressedInside());
}

// A mouse move the bar receives with the cursor outside its window (it holds the capture) is the
// mouse leaving it: the hot button cools at once, without waiting for the tracking timer.
TEST_F(BarToolbarControlTest, AMoveOutsideTheCapturingBarIsTheMouseLeavingIt) {
  TqxBar* bar = NewBar({{}, {}});
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  const TRect r = ItemRect(bar, 0);
  kx::win::InjectMouseMove(ScreenPoint(control, r.Left + 5, r.Top + 5));
  Pump();
  ASSERT_EQ(control->GetSelectedControl(), bar->GetItemLinks()->LinkAt(0)->GetControl());

  SetCapture(control->GetHandle());
  kx::win::InjectMouseMove(ScreenPoint(control, r.Left + 5, r.Bottom + 150));
  Pump();
  EXPECT_EQ(control->GetSelectedControl(), nullptr);
  ReleaseCapture();
}

// Enabling or disabling the window lays the bar out and draws it again, unless the bar is making
// its own window.
TEST_F(BarToolbarControlTest, EnablingTheWindowRepaintsTheBar) {
  TqxBar* bar = NewBar({{}}, u"Enabled");
  auto* control = NewObject<TRepaintCountingBarControl>(Manager);
  bar->GetItemLinks()->SetBarControl(control);
  control->SetItemLinks(bar->GetItemLinks());
  control->SetBar(bar);
  control->ShowForBar();
  Pump();
  control->Repaints = 0;
  control->SetEnabled(false);
  EXPECT_EQ(control->Repaints, 1);
  control->InternalLock();
  control->SetEnabled(true);
  control->InternalUnlock();
  EXPECT_EQ(control->Repaints, 1);
  bar->GetItemLinks()->SetBarControl(nullptr);
  control->Free();
}

// While another manager of the process customizes, a hatch covers this manager's bars, frame and
// client alike; it goes once that manager stops.
TEST_F(BarToolbarControlTest, AHatchCoversTheBarsWhileAnotherManagerCustomizes) {
  // The other manager's form takes the activation: the bar stays to be looked at.
  Manager->SetHideFloatingBarsWhenInactive(false);
  TqxBar* bar = NewBar({{}}, u"Hatched");
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetFloatClientWidth(80);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  auto picture = [&] {
    RedrawWindow(control->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    Pump();
    return kx::win::CaptureWindow(control->GetHandle());
  };
  const TPoint origin = control->ClientOrigin();
  TRect client = control->GetClientRect();
  client.Offset(origin.X, origin.Y);
  // The test control paints nothing: its pixels keep whatever was there.
  TRect item = ItemRect(bar, 0);
  item.Offset(origin.X, origin.Y);
  // The pixels that differ between two pictures, on the client's background and in the frame.
  auto changes = [&](const kx::gdi::Surface& A, const kx::gdi::Surface& B) {
    std::pair<int, int> result{0, 0};
    for (int y = 0; y < A.Height(); ++y)
      for (int x = 0; x < A.Width(); ++x)
        if (A.Row(y)[x] != B.Row(y)[x] && !item.Contains(TPoint(x, y)))
          ++(client.Contains(TPoint(x, y)) ? result.first : result.second);
    return result;
  };
  const auto plain = picture();
  ASSERT_NE(plain, nullptr);
  auto* otherForm = NewObject<TForm>(Application);
  auto* other = NewObject<TqxBarManager>(otherForm);
  other->SetDesigning(true, false);
  EXPECT_FALSE(Manager->IsOtherManagerCustomizing()) << "designing is no customizing";
  other->SetDesigning(false, false);
  otherForm->Show();
  other->Customizing(true);
  Pump();
  EXPECT_TRUE(Manager->IsOtherManagerCustomizing());
  EXPECT_FALSE(other->IsOtherManagerCustomizing()) << "its own customizing is no other's";
  const auto hatched = picture();
  const auto [inside, frame] = changes(*plain, *hatched);
  ASSERT_GT(client.Width(), item.Width());
  EXPECT_GT(inside, (client.Width() - item.Width()) * client.Height() / 4);
  EXPECT_GT(frame, 0);
  other->Customizing(false);
  SetActiveWindow(Form->GetHandle());
  Pump();
  const auto again = picture();
  EXPECT_EQ(changes(*plain, *again), std::make_pair(0, 0));
}

// Only a bar with a frame has one drawn: a docked bar without border is all client area.
TEST_F(BarToolbarControlTest, OnlyABarWithAFrameHasItDrawn) {
  auto* painter = NewObject<TWholeFramePainter>(nullptr);
  TqxBar* frameless = NewBar({{}}, u"Frameless");
  frameless->SetBorderStyle(bbsNone);
  frameless->SetSizeGrip(false);
  frameless->SetDockingStyle(dsTop);
  TqxBar* framed = NewBar({{}}, u"Framed");
  framed->SetDockingStyle(dsBottom);
  TqxBar* floating = NewBar({{}}, u"Floating");
  floating->SetFloatLeft(300);
  floating->SetFloatTop(300);
  for (TqxBar* bar : {frameless, framed, floating}) bar->SetVisible(true);
  Pump();
  // A colour of its own: each bar is drawn again, its frame too.
  for (TqxBar* bar : {frameless, framed, floating}) {
    ControlOf(bar)->SetPainter(painter);
    bar->SetColor(clTeal);
  }
  Pump();
  const std::vector<HWND>& frames = painter->Frames;
  auto drawn = [&](TqxBar* ABar) {
    return std::find(frames.begin(), frames.end(), ControlOf(ABar)->GetHandle()) != frames.end();
  };
  EXPECT_FALSE(drawn(frameless));
  EXPECT_TRUE(drawn(framed));
  EXPECT_TRUE(drawn(floating));
  for (TqxBar* bar : {frameless, framed, floating}) ControlOf(bar)->SetPainter(nullptr);
  painter->Free();
}

// At design time a drop beside a control takes its row across: a point above a short control in
// a taller row names that control; the gap above a row that starts a group is the group's
// separator, dropped on from above; the empty end of a row drops after its last control.
TEST_F(BarToolbarControlTest, DesignTimeDropTargetsCoverWholeRows) {
  Manager->SetDesigning(true, false);
  TqxBar* bar = NewBar({{}, {}, {40, true}});
  static_cast<TFixedSizeItem*>(bar->GetItemLinks()->LinkAt(1)->GetItem())->Height = 30;
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetFloatClientWidth(100);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  control->CalcViewInfo();
  ASSERT_EQ(ItemRect(bar, 0), TRect(0, 5, 40, 25));
  ASSERT_EQ(ItemRect(bar, 2), TRect(0, 36, 40, 56));
  TqxBarItemLinks* links = bar->GetItemLinks();
  struct Case {
    TPoint Point;
    int Link; // -1: none
    bool AtSeparator, Before, Vertical;
  };
  const Case cases[] = {
      {{10, 1}, 0, false, true, false},   // above A, inside its row
      {{70, 15}, 1, false, false, false}, // the right half of B
      {{20, 32}, 2, true, true, true},    // the separator above C's row
      {{60, 45}, 2, false, false, false}, // the empty end of C's row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Point.X << ", " << c.Point.Y);
    TqxBarItemLink* link = nullptr;
    bool atSeparator = true, before = true, vertical = true;
    const bool found = control->GetDropTarget(c.Point, link, atSeparator, before, vertical);
    EXPECT_EQ(found, c.Link >= 0);
    EXPECT_EQ(link, c.Link >= 0 ? links->LinkAt(c.Link) : nullptr);
    EXPECT_EQ(atSeparator, c.AtSeparator);
    EXPECT_EQ(before, c.Before);
    EXPECT_EQ(vertical, c.Vertical);
  }
}

// At design time the right edge of a sizable control sizes it: the press starts, the moves go on
// and the release ends the sizing, with the mouse captured meanwhile; a cancelled mode cancels it.
// At run time the same press sizes nothing.
TEST_F(BarToolbarControlTest, DesignTimeSizingOfAControlsWidth) {
  TqxBar* bar = NewBar({});
  bar->GetItemLinks()->Add(Manager->AddItem(TSizableItem::StaticClass()));
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetFloatClientWidth(80);
  struct Case {
    const char* Name;
    bool Designing;
    bool Cancel;
    std::vector<std::string> Calls;
  };
  const Case cases[] = {{"sized", true, false, {"start 39", "continue 49", "end"}},
                        {"cancelled", true, true, {"start 39", "continue 49", "cancel"}},
                        {"run time", false, false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Manager->SetDesigning(c.Designing, false);
    bar->SetVisible(true);
    Pump();
    TqxBarControl* control = ControlOf(bar);
    control->CalcViewInfo();
    ASSERT_EQ(ItemRect(bar, 0), TRect(0, 0, 40, 20));
    TSizableControl::Calls.clear();
    kx::win::InjectMouseMove(ScreenPoint(control, 39, 10));
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    EXPECT_EQ(GetCapture() == control->GetHandle(), c.Designing);
    EXPECT_EQ(control->IsItemResizing(), c.Designing);
    kx::win::InjectMouseMove(ScreenPoint(control, 49, 10));
    Pump();
    if (c.Cancel) SendMessageW(control->GetHandle(), WM_CANCELMODE, 0, 0);
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
    EXPECT_EQ(TSizableControl::Calls, c.Calls);
    EXPECT_FALSE(control->IsItemResizing());
    EXPECT_NE(GetCapture(), control->GetHandle());
    bar->SetVisible(false);
    Pump();
  }
  Manager->SetDesigning(false, false);
}

TEST_F(BarToolbarControlTest, AFloatingBarMovedOffScreenComesBackToTheWorkArea) {
  TqxBar* bar = NewBar({{}, {}});
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetFloatClientWidth(80);
  bar->SetVisible(true);
  kx::win::InjectMouseMove(POINT{500, 400});
  Pump();
  TqxBarControl* control = ControlOf(bar);
  const int width = control->GetWidth();
  struct Case {
    TPoint To;
    TPoint Expected;
  };
  const Case cases[] = {{{-5000, 200}, {0, 200}}, {{300, 5000}, {300, 1080 - control->GetHeight()}},
                        {{5000, 200}, {1920 - width, 200}}};
  for (const Case& c : cases) {
    SetWindowPos(control->GetHandle(), nullptr, c.To.X, c.To.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{};
    GetWindowRect(control->GetHandle(), &r);
    EXPECT_EQ(TPoint(r.left, r.top), c.Expected);
    EXPECT_EQ(bar->GetFloatLeft(), c.Expected.X) << "the bar keeps where its window went";
  }
}

TEST_F(BarToolbarControlTest, EscapeInKeyboardModeClosesTheBarAndStopsTheKey) {
  TqxBar* bar = NewBar({{}, {}});
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  control->SetIsActive(true);
  ASSERT_TRUE(control->GetIsActive());
  TMessage key{WM_KEYDOWN, VK_ESCAPE, 0, 0};
  control->MainWndProc(key);
  EXPECT_FALSE(control->GetIsActive());
  EXPECT_EQ(control->GetCloseUpReason(), bcrEscape);
  EXPECT_EQ(key.WParam, 0u) << "the key goes no further";
}

// --- Ctrl+Tab ---------------------------------------------------------------------------------------

class BarToolbarCycleTest : public BarToolbarControlTest {
protected:
  static void CtrlTab(bool AShift) {
    kx::win::InjectKey(VK_CONTROL, true);
    if (AShift) kx::win::InjectKey(VK_SHIFT, true);
    kx::win::InjectKey(VK_TAB, true);
    kx::win::InjectKey(VK_TAB, false);
    if (AShift) kx::win::InjectKey(VK_SHIFT, false);
    kx::win::InjectKey(VK_CONTROL, false);
    Pump();
  }
  TqxBar* ShownBar(int AFloatLeft, TqxBarManager* AManager = nullptr,
                   const std::vector<LinkSpec>& ALinks = {{}, {}}) {
    TqxBar* bar = NewBar(ALinks, u"Bar " + IntToStr(AFloatLeft), AManager);
    bar->SetFloatLeft(AFloatLeft);
    bar->SetFloatTop(300);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(true);
    return bar;
  }
  static TqxBar* ActiveBar() {
    auto* control = dynamic_cast<TqxBarControl*>(qxBarGetActiveBarControl());
    return control != nullptr && control->GetIsActive() ? control->GetBar() : nullptr;
  }
};

// The walk goes on through the bars of the form's other managers, passing over hidden bars, bars
// without a selectable link and managers without bars, and wraps in both directions.
TEST_F(BarToolbarCycleTest, CtrlTabWalksTheShownToolbarsOfTheFormsManagers) {
  auto manager_on_panel = [this] {
    auto* panel = NewObject<TPanel>(Form);
    panel->SetParent(Form);
    return NewObject<TqxBarManager>(panel);
  };
  TqxBar* a0 = ShownBar(100);
  NewBar({{}}, u"Hidden");
  ShownBar(200, nullptr, {}); // shown, nothing to select
  TqxBar* a3 = ShownBar(300);
  manager_on_panel(); // no bars
  TqxBarManager* other = manager_on_panel();
  TqxBar* b0 = ShownBar(400, other);
  auto* elsewhere_form = NewObject<TForm>(Application);
  elsewhere_form->Show();
  ShownBar(500, NewObject<TqxBarManager>(elsewhere_form)); // another form's bar is never reached
  Pump();

  struct Case {
    bool Back;
    std::vector<TqxBar*> Visited;
  };
  const Case cases[] = {{false, {a3, b0, a0}}, {true, {b0, a3, a0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Back ? "Ctrl+Shift+Tab" : "Ctrl+Tab");
    ControlOf(a0)->BarGetFocus(nullptr);
    ASSERT_EQ(ActiveBar(), a0);
    std::vector<TqxBar*> visited;
    for (size_t i = 0; i < c.Visited.size(); ++i) {
      TqxBar* from = ActiveBar();
      CtrlTab(c.Back);
      visited.push_back(ActiveBar());
      if (ActiveBar() == nullptr) break;
      EXPECT_FALSE(ControlOf(from)->GetIsActive()) << "the old bar lets go of the keyboard";
      EXPECT_EQ(ControlOf(ActiveBar())->GetSelectedLink(), ActiveBar()->GetItemLinks()->First());
    }
    EXPECT_EQ(visited, c.Visited);
    ControlOf(a0)->HideAll(bcrCancel);
  }
}

TEST_F(BarToolbarCycleTest, ALoneToolbarKeepsTheKeyboardAndItsSelection) {
  TqxBar* bar = ShownBar(100);
  NewBar({{}}, u"Hidden");
  Pump();
  TqxBarControl* control = ControlOf(bar);
  TqxBarItemLink* second = bar->GetItemLinks()->VisibleItemAt(1);
  control->BarGetFocus(second->GetControl());
  for (bool back : {false, true}) {
    CtrlTab(back);
    EXPECT_EQ(ActiveBar(), bar);
    EXPECT_EQ(control->GetSelectedLink(), second);
  }
}

TEST_F(BarToolbarCycleTest, CtrlTabInAToolbarsMenuClosesTheMenuAndMovesOn) {
  TqxBar* first = ShownBar(100, nullptr, {});
  auto* sub = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
  sub->SetCaption(u"File");
  sub->GetItemLinks()->Add(Manager->AddItem(TqxBarButton::StaticClass()));
  first->GetItemLinks()->Add(sub);
  TqxBar* second = ShownBar(300);
  Pump();
  auto* title = static_cast<TqxBarSubItemControl*>(sub->GetLink(0)->GetControl());
  ControlOf(first)->BarGetFocus(title);
  kx::win::InjectKey(VK_RETURN, true); // opens the menu as the keyboard does
  kx::win::InjectKey(VK_RETURN, false);
  Pump();
  TCustomqxBarControl* menu = sub->GetItemLinks()->GetBarControl();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(qxBarGetActiveBarControl(), menu);
  CtrlTab(false);
  EXPECT_EQ(sub->GetItemLinks()->GetBarControl(), nullptr) << "the menu closed";
  EXPECT_FALSE(ControlOf(first)->GetIsActive());
  EXPECT_EQ(ActiveBar(), second);
}

TEST_F(BarToolbarCycleTest, CtrlTabInAPopupMenuDoesNothing) {
  ShownBar(100);
  ShownBar(200);
  auto* popup = NewObject<TqxBarPopupMenu>(Form);
  popup->SetBarManager(Manager);
  popup->GetItemLinks()->Add(Manager->AddItem(TqxBarButton::StaticClass()));
  popup->PopupEx(200, 150, 0, 0, true, nullptr, false);
  Pump();
  TCustomqxBarControl* menu = popup->GetSubMenuControl();
  ASSERT_NE(menu, nullptr);
  CtrlTab(false);
  EXPECT_EQ(qxBarGetActiveBarControl(), menu);
  EXPECT_TRUE(popup->GetPopupMenuVisible());
  EXPECT_EQ(ActiveBar(), nullptr);
}

// A painter whose background goes first lays it under the items too: an item that draws nothing
// shows it.
TEST_F(BarToolbarControlTest, ABackgroundLaidFirstShowsUnderTheItems) {
  TqxBar* bar = NewBar({{}, {}});
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  auto* painter = NewObject<TRedNativeBackgroundPainter>(nullptr);
  control->SetPainter(painter);
  RedrawWindow(control->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  const TPoint inside = ItemRect(bar, 1).CenterPoint();
  HDC dc = GetDC(control->GetHandle());
  EXPECT_EQ(GetPixel(dc, inside.X, inside.Y) & 0xFFFFFF, RGB(255, 0, 0));
  ReleaseDC(control->GetHandle(), dc);
  control->SetPainter(nullptr);
  painter->Free();
}

// At design time a bar selected in the designer shows a double frame in the window text colour
// around its client area; with more than the bar selected the frame is dotted.
TEST_F(BarToolbarControlTest, ABarSelectedInTheDesignerIsFramed) {
  Manager->SetDesigning(true, false);
  TTestDesigner designer;
  Manager->SetDesignHelper(&designer);
  TqxBar* bar = NewBar({{}, {}});
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  const TRect client = control->GetClientRect();
  const int middle = client.Height() / 2;
  qxBarDesignControllerInstance()->SelectItem(bar, soExclusive);
  ASSERT_EQ(designer.Selection, std::vector<TPersistent*>{bar});
  auto ring = [&] {
    RedrawWindow(control->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    HDC dc = GetDC(control->GetHandle());
    std::vector<COLORREF> pixels;
    for (const TPoint p : {TPoint(0, middle), TPoint(1, middle), TPoint(client.Right - 1, middle),
                           TPoint(client.Right - 2, middle), TPoint(client.Right - 3, middle)})
      pixels.push_back(GetPixel(dc, p.X, p.Y) & 0xFFFFFF);
    ReleaseDC(control->GetHandle(), dc);
    return pixels;
  };
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF;
  std::vector<COLORREF> framed = ring();
  EXPECT_EQ(framed[0], text);
  EXPECT_EQ(framed[1], text);
  EXPECT_EQ(framed[2], text);
  EXPECT_EQ(framed[3], text);
  EXPECT_NE(framed[4], text) << "two pixels wide";

  designer.Selection.push_back(bar->GetItemLinks()->LinkAt(0)->GetItem());
  framed = ring();
  EXPECT_FALSE(framed[0] == text && framed[1] == text) << "a dotted frame";
  qxBarDesignControllerInstance()->SetLastSelectedItem(nullptr);
  Manager->SetDesignHelper(nullptr);
  Manager->SetDesigning(false, false);
}

// While the customization dialog is open, the form it disabled still counts as active: a floating
// bar keeps its active caption.
TEST_F(BarToolbarControlTest, AFloatingCaptionStaysActiveWhileTheCustomizationDialogIsOpen) {
  qxBarCustomizationFormClass = TqxBarCustomizationForm::StaticClass();
  TqxBar* bar = NewBar({{}, {}});
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetDockingStyle(dsNone);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  ASSERT_NE(control, nullptr);
  auto captionColour = [&] {
    RedrawWindow(control->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    Pump();
    TRect caption = control->GetCaptionRect();
    const TPoint origin = control->ClientOrigin();
    caption.Offset(origin.X, origin.Y);
    HDC dc = GetWindowDC(control->GetHandle());
    const COLORREF colour = GetPixel(dc, caption.Left + 1, caption.Top + 1) & 0xFFFFFF;
    ReleaseDC(control->GetHandle(), dc);
    return colour;
  };
  const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION) & 0xFFFFFF;
  ASSERT_NE(active, GetSysColor(COLOR_INACTIVECAPTION) & 0xFFFFFF);
  EXPECT_EQ(captionColour(), active);
  Manager->Customizing(true);
  Pump();
  ASSERT_TRUE(qxBarIsCustomizationFormActive());
  ASSERT_EQ(GetActiveWindow(), qxBarActiveCustomizationForm()->GetHandle());
  EXPECT_EQ(captionColour(), active);
  Manager->Customizing(false);
  qxBarCustomizationFormClass = nullptr;
}

// --- pictures ----------------------------------------------------------------------------------------

TEST_F(BarToolbarControlTest, DockedAndFloatingToolbarsInBothPainters) {
  const struct {
    TqxBarManagerStyle Style;
    const char* Name;
  } styles[] = {{bmsStandard, "standard"}, {bmsEnhanced, "enhanced"}};
  for (const auto& style : styles) {
    SCOPED_TRACE(style.Name);
    Manager->SetStyle(style.Style);
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetCaption(u"Stream");
    for (const char16_t* caption : {u"Play", u"Stop", u"Record"}) {
      auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
      button->SetCaption(caption);
      TqxBarItemLink* link = bar->GetItemLinks()->Add(button);
      link->SetBeginGroup(String(caption) == u"Record");
    }
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    auto docked = kx::win::CaptureWindow(ControlOf(bar)->GetHandle());
    kx::testing::ExpectMatchesReference(*docked, std::string("bar_toolbar_docked_") + style.Name,
                                        kx::testing::kAntiAliasedText);
    bar->SetFloatLeft(200);
    bar->SetFloatTop(250);
    bar->SetFloatClientWidth(200);
    bar->SetDockingStyle(dsNone);
    Pump();
    auto floating = kx::win::CaptureWindow(ControlOf(bar)->GetHandle());
    kx::testing::ExpectMatchesReference(*floating, std::string("bar_toolbar_floating_") + style.Name,
                                        kx::testing::kAntiAliasedText);
    // Narrowed, it wraps at the group start, with a line across the bar between the rows.
    bar->SetFloatClientWidth(90);
    Pump();
    ASSERT_EQ(ControlOf(bar)->GetViewInfo()->SeparatorCount(), 1);
    ASSERT_EQ(ControlOf(bar)->GetViewInfo()->SeparatorInfoAt(0).Kind, skHorizontal);
    auto wrapped = kx::win::CaptureWindow(ControlOf(bar)->GetHandle());
    kx::testing::ExpectMatchesReference(*wrapped, std::string("bar_toolbar_multirow_") + style.Name,
                                        kx::testing::kAntiAliasedText);
    bar->Free();
  }
}

} // namespace

KX_CLASS_INFO(TRepaintCountingBarControl) {}
KX_CLASS_INFO(TMarkFadingPainter) {}
KX_CLASS_INFO(TRedNativeBackgroundPainter) {}
KX_CLASS_INFO(TWholeFramePainter) {}
KX_CLASS_INFO(TUnmovedBarControl) {}
KX_CLASS_INFO(TFixedSizeControl) {}
KX_CLASS_INFO(TFixedSizeItem) {}
KX_CLASS_INFO(TSizableControl) {}
KX_CLASS_INFO(TSizableItem) {}

// --- windows made again ----------------------------------------------------------------------------
// A status bar shows its size grip only while it ends at the bottom of its dock and the dock at
// the bottom of the form: a toolbar docked below it takes the grip away.
TEST_F(BarToolbarControlTest, TheSizeGripShowsOnlyAtTheFormsBottomEdge) {
  TqxBar* status = NewBar({{}}, u"Status");
  status->SetBorderStyle(bbsNone);
  status->SetWholeRow(true);
  status->Move(dsBottom, 0, 0);
  status->SetVisible(true);
  Pump();
  ASSERT_TRUE(status->SizeGripAllowed());
  EXPECT_TRUE(status->ShowsSizeGrip());
  TqxBar* below = NewBar({{}}, u"Below");
  below->Move(dsBottom, 1, 0);
  below->SetVisible(true);
  Pump();
  ASSERT_EQ(status->GetRow(), 0);
  ASSERT_EQ(below->GetRow(), 1);
  EXPECT_FALSE(status->ShowsSizeGrip());
  below->SetVisible(false);
  Pump();
  EXPECT_TRUE(status->ShowsSizeGrip());
}

// A status bar lies on the face in every classic painter, even where toolbars take a brush of
// their own; a floating toolbar keeps that brush.
TEST_F(BarToolbarControlTest, AStatusBarLiesOnTheFaceWhereToolbarsTakeTheirOwnBrush) {
  const struct {
    TqxBarManagerStyle Style;
    bool Status;
    std::function<COLORREF()> Expected;
  } cases[] = {
      {bmsStandard, true, [] { return GetSysColor(COLOR_BTNFACE); }},
      {bmsFlat, true, [] { return GetSysColor(COLOR_BTNFACE); }},
      {bmsOffice11, true, [] { return GetSysColor(COLOR_BTNFACE); }},
      {bmsFlat, false,
       [this] {
         LOGBRUSH brush{};
         GetObjectW(Manager->GetFlatToolbarsBrush(), sizeof(brush), &brush);
         return brush.lbColor;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << c.Style << (c.Status ? ", status bar" : ", floating"));
    Manager->SetStyle(c.Style);
    TqxBar* bar = NewBar({{}}, c.Status ? u"Status" : u"Floating");
    if (c.Status) {
      bar->SetBorderStyle(bbsNone);
      bar->SetWholeRow(true);
      bar->Move(dsBottom, 0, 0);
    } else {
      bar->SetFloatClientWidth(200);
      bar->SetDockingStyle(dsNone);
    }
    bar->SetVisible(true);
    Pump();
    ASSERT_EQ(bar->SizeGripAllowed(), c.Status);
    TqxBarControl* control = ControlOf(bar);
    RedrawWindow(control->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    // Right of the one link and left of any grip: the bare background.
    const TRect client = control->GetClientRect();
    HDC dc = GetDC(control->GetHandle());
    EXPECT_EQ(GetPixel(dc, (ItemRect(bar, 0).Right + client.Right) / 2, client.Height() / 2), c.Expected());
    ReleaseDC(control->GetHandle(), dc);
    bar->Free();
  }
}

// Whoever hears of a bar hiding while its window goes with its dock's: here it asks for a row of
// the bar's own, and notes what the bar answers.
struct TRowTakingListener : IqxBarListener {
  bool OneOnRowMeanwhile = false;
  void BarChanged(TqxBar* ABar) override {
    if (ABar->GetVisible()) return;
    ABar->SetOneOnRow(true);
    OneOnRowMeanwhile = ABar->GetOneOnRow();
  }
};

// The windows of a dock go one after the other, and the rows they leave say nothing of the bars:
// a bar that shared its row keeps sharing it, and its place, when the form's window is made
// again, whatever runs meanwhile.
TEST_F(BarToolbarControlTest, BarsSharingARowKeepItWhenTheFormsWindowIsMadeAgain) {
  TqxBar* first = NewBar({{}}, u"First");
  first->Move(dsTop, 0, 0);
  first->SetVisible(true);
  TqxBar* second = NewBar({{}}, u"Second");
  second->Move(dsTop, 0, 100);
  second->SetVisible(true);
  Pump();
  ASSERT_EQ(first->GetRow(), second->GetRow());
  const int left = second->GetDockedLeft();
  TRowTakingListener listener;
  second->AddListener(&listener);
  Form->RecreateWnd();
  Pump();
  second->RemoveListener(&listener);
  EXPECT_FALSE(listener.OneOnRowMeanwhile) << "asked while the windows went";
  EXPECT_FALSE(first->GetOneOnRow());
  EXPECT_FALSE(second->GetOneOnRow());
  EXPECT_EQ(first->GetRow(), second->GetRow());
  EXPECT_EQ(second->GetDockedLeft(), left);
}

// A docked bar of a form in the background does not light up under the mouse; floating bars and
// the bars of the active form do.
TEST_F(BarToolbarControlTest, DockedBarsOfABackgroundFormStayCold) {
  TqxBar* docked = NewBar({{}}, u"Docked");
  docked->SetDockingStyle(dsTop);
  docked->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(docked);
  auto* other = NewObject<TForm>(Application);
  other->SetBounds(1200, 600, 200, 150);
  other->Show();
  Pump();
  ASSERT_NE(GetActiveWindow(), Form->GetHandle());
  const TRect r = ItemRect(docked, 0);
  kx::win::InjectMouseMove(ScreenPoint(control, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  Pump();
  EXPECT_EQ(control->GetSelectedControl(), nullptr);
  kx::win::InjectMouseMove(POINT{5, 5});
  SetActiveWindow(Form->GetHandle());
  Pump();
  kx::win::InjectMouseMove(ScreenPoint(control, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  Pump();
  EXPECT_NE(control->GetSelectedControl(), nullptr);
}


TEST_F(BarToolbarControlTest, BarsComeBackWithTheirDocksWindowUnlessTheUserHidThem) {
  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  TqxBar* kept = NewBar({{}}, u"Kept");
  TqxBar* hidden = NewBar({{}}, u"Hidden");
  TqxBar* left = NewBar({{}}, u"Left");
  for (TqxBar* bar : {kept, hidden}) {
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
  }
  left->SetDockingStyle(dsLeft);
  left->SetVisible(true);
  int clicks = 0;
  for (auto [bar, key] : {std::pair{kept, 'K'}, std::pair{hidden, 'H'}}) {
    auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
    button->SetShortCut(ShortCut(key, {ssCtrl}));
    button->SetOnClick([&clicks](TObject*) { ++clicks; });
    bar->GetItemLinks()->Add(button);
  }
  Pump();

  // The dock's window goes: its bars hide in the model and wait; the other dock's bar stays.
  DestroyWindow(top->GetHandle());
  ASSERT_FALSE(top->HandleAllocated());
  for (TqxBar* bar : {kept, hidden}) {
    EXPECT_FALSE(bar->GetVisible());
    EXPECT_EQ(bar->GetControl(), nullptr);
    EXPECT_TRUE(Manager->IsBarWaitingForRestore(bar));
  }
  EXPECT_TRUE(left->GetVisible());
  EXPECT_FALSE(Manager->IsBarWaitingForRestore(left));
  // A waiting bar's shortcuts still run.
  EXPECT_TRUE(Manager->HandleShortCut(ShortCut('K', {ssCtrl})));
  // Hiding a waiting bar is the user's choice: it stays hidden, and its shortcuts are off.
  hidden->SetVisible(false);
  EXPECT_FALSE(Manager->IsBarWaitingForRestore(hidden));
  EXPECT_FALSE(Manager->HandleShortCut(ShortCut('H', {ssCtrl})));
  EXPECT_EQ(clicks, 1);

  top->HandleNeeded();
  Pump();
  EXPECT_TRUE(kept->GetVisible());
  ASSERT_NE(ControlOf(kept), nullptr);
  EXPECT_EQ(GetParent(ControlOf(kept)->GetHandle()), top->GetHandle());
  EXPECT_NE(GetWindowLongW(ControlOf(kept)->GetHandle(), GWL_STYLE) & WS_VISIBLE, 0);
  EXPECT_FALSE(Manager->IsBarWaitingForRestore(kept));
  EXPECT_FALSE(hidden->GetVisible());
  EXPECT_EQ(hidden->GetControl(), nullptr);

  // The same through the framework's recreation of the window.
  top->RecreateWnd();
  Pump();
  EXPECT_TRUE(kept->GetVisible());
  ASSERT_NE(ControlOf(kept), nullptr);
  EXPECT_EQ(GetParent(ControlOf(kept)->GetHandle()), top->GetHandle());
  EXPECT_TRUE(left->GetVisible());
}

TEST_F(BarToolbarControlTest, TheOwnersWindowMadeAgainBringsDockedAndFloatingBarsBack) {
  TqxBar* docked = NewBar({{}}, u"Docked");
  docked->SetDockingStyle(dsTop);
  docked->SetVisible(true);
  TqxBar* floating = NewBar({{}}, u"Floating");
  floating->SetFloatLeft(300);
  floating->SetFloatTop(300);
  floating->SetVisible(true);
  Pump();
  ASSERT_TRUE(floating->GetVisible());

  Form->RecreateWnd();
  Pump();
  for (TqxBar* bar : {docked, floating}) {
    SCOPED_TRACE(bar == docked ? "docked" : "floating");
    EXPECT_TRUE(bar->GetVisible());
    ASSERT_NE(ControlOf(bar), nullptr);
    EXPECT_TRUE(ControlOf(bar)->HandleAllocated());
    EXPECT_FALSE(Manager->IsBarWaitingForRestore(bar));
  }
  EXPECT_FALSE(Manager->IsBarRestoring());
  EXPECT_EQ(GetParent(ControlOf(docked)->GetHandle()), Manager->GetBuiltInDockControl(dsTop)->GetHandle());
}

TEST_F(BarToolbarControlTest, AWaitingBarPutOnADockWithAWindowShowsThere) {
  auto* dock = NewObject<TqxDockControl>(Form);
  dock->SetParent(Form);
  dock->SetAlign(alBottom);
  dock->SetHeight(40);
  dock->SetBarManager(Manager);
  TqxBar* bar = NewBar({{}});
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  DestroyWindow(Manager->GetBuiltInDockControl(dsTop)->GetHandle());
  ASSERT_TRUE(Manager->IsBarWaitingForRestore(bar));
  bar->SetDockControl(dock);
  EXPECT_TRUE(bar->GetVisible());
  ASSERT_NE(ControlOf(bar), nullptr);
  EXPECT_EQ(GetParent(ControlOf(bar)->GetHandle()), dock->GetHandle());
  EXPECT_FALSE(Manager->IsBarWaitingForRestore(bar));
}

// The flat looks show a button's glyph pale while the button rests and in its own colours while
// it is hot; the other looks always show its own colours.
TEST_F(BarToolbarControlTest, TheFlatLooksShowARestingButtonsGlyphPale) {
  const TColor colour = TColor(RGB(0x20, 0x40, 0xC0));
  // Each channel three tenths of the way to white.
  const COLORREF pale = RGB(0x20 + 67, 0x40 + 57, 0xC0 + 19);
  TBitmap glyph(16, 16);
  glyph.GetCanvas()->GetBrush()->SetColor(clWhite);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  glyph.GetCanvas()->GetBrush()->SetColor(colour);
  glyph.GetCanvas()->FillRect(TRect(1, 1, 15, 15));
  TqxBar* bar = Manager->GetBars()->Add();
  bar->SetCaption(u"Glyphs");
  bar->SetShowMark(false);
  auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
  button->SetGlyph(&glyph);
  bar->GetItemLinks()->Add(button);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  const POINT away = ScreenPoint(Form, 400, 400);
  struct Case {
    TqxBarManagerStyle Style;
    bool PaleAtRest;
  };
  for (const Case c : {Case{bmsStandard, false}, Case{bmsFlat, true}, Case{bmsOffice11, false}}) {
    SCOPED_TRACE(::testing::Message() << "style " << c.Style);
    Manager->SetStyle(c.Style);
    Pump();
    auto centre_of_glyph = [&] {
      RedrawWindow(control->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      Pump();
      const TRect image = button->GetLink(0)->GetControl()->GetViewInfo()->GetImageBounds();
      HDC dc = GetDC(control->GetHandle());
      const COLORREF pixel = GetPixel(dc, (image.Left + image.Right) / 2, (image.Top + image.Bottom) / 2);
      ReleaseDC(control->GetHandle(), dc);
      return pixel;
    };
    kx::win::InjectMouseMove(away);
    Pump();
    EXPECT_EQ(centre_of_glyph(), c.PaleAtRest ? pale : ColorToRGB(colour)) << "at rest";
    const TRect item = button->GetLink(0)->GetItemRect();
    kx::win::InjectMouseMove(ScreenPoint(control, (item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2));
    Pump();
    EXPECT_EQ(centre_of_glyph(), ColorToRGB(colour)) << "hot";
  }
  bar->Free();
}
