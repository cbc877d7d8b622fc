// Tabs dragged with the mouse through the real input path: where they would drop, the cursor and
// the arrows that say so, the strip scrolled on the test clock, the image under the mouse and the
// drop itself.

#include <algorithm>
#include <string>

#include "controls/kxControlsDragImages.h"
#include "foundation/kxClassesTimer.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCDragAndDrop.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "platform/framework/StdCtrls.h"
#include "testing/ReferenceImage.h"

namespace pc_test {
namespace {

class TabDraggingTest : public PageControlUnitsTest {
protected:
  // A shown page control with one page per caption and tab dragging allowed.
  TkxPageControl* Shown(int ACount, int AWidth = 300, TkxTabPosition APosition = tpTop) {
    TForm* form = NewForm();
    auto* control = Add<TkxPageControl>(form, 10, 10, AWidth, APosition == tpTop ? 120 : 280);
    AddNumberedSheets(control, ACount, form);
    control->GetProperties()->SetTabPosition(APosition);
    control->GetProperties()->SetAllowTabDragDrop(true);
    form->Show();
    Pump();
    return control;
  }
  // A point in the half of the tab that lies after it in the row's order, or before it.
  static POINT HalfPoint(TkxPageControl* AControl, int AVisibleIndex, bool AAfter) {
    TkxCustomTabControlViewInfo* info = Info(AControl);
    const TRect r = info->Tab(AVisibleIndex)->GetNormalRect();
    const bool reversed = info->IsRightToLeftAlignment() || info->IsBottomToTopAlignment();
    const bool toFar = AAfter != reversed;
    const TPoint centre = r.CenterPoint();
    if (info->GetTabPosition() == tpTop || info->GetTabPosition() == tpBottom)
      return Screen(AControl, {toFar ? r.Right - r.Width() / 4 : r.Left + r.Width() / 4, centre.Y});
    return Screen(AControl, {centre.X, toFar ? r.Bottom - r.Height() / 4 : r.Top + r.Height() / 4});
  }
  // The middle of the part of the tab that scrolls the strip and shows.
  static POINT ScrollZonePoint(TkxPageControl* AControl, int AVisibleIndex) {
    TkxTabViewInfo* tab = Info(AControl)->Tab(AVisibleIndex);
    const TRect z = tab->GetScrollZone(), v = tab->GetVisibleRect();
    const TRect shown(std::max(z.Left, v.Left), std::max(z.Top, v.Top), std::min(z.Right, v.Right),
                      std::min(z.Bottom, v.Bottom));
    return Screen(AControl, shown.CenterPoint());
  }
  static void MoveTo(POINT P) {
    kx::win::InjectMouseMove(P);
    Pump();
  }
  // Presses on the tab and moves off the press point, so the drag runs.
  static void StartDrag(TkxPageControl* AControl, int AVisibleIndex) {
    POINT p = TabPoint(AControl, AVisibleIndex);
    MoveTo(p);
    kx::win::InjectMouseButton(1, true);
    Pump();
    p.y += 1;
    MoveTo(p);
    p.x += 8;
    MoveTo(p);
  }
  static void Release() {
    kx::win::InjectMouseButton(1, false);
    Pump();
  }
  static TkxTabControlDragAndDropObject* Drag(TkxPageControl* AControl) {
    if (AControl->GetDragAndDropState() != ddsInProcess) return nullptr;
    return dynamic_cast<TkxTabControlDragAndDropObject*>(AControl->GetDragAndDropObject());
  }
  static void Tick(ULONGLONG AMilliseconds) {
    kx::win::AdvanceClock(AMilliseconds);
    Pump();
  }
};

// Where the second of five tabs would go over a half of a tab, and what the row's order makes of it.
struct DestinationCase {
  const char* Name;
  int Over;
  bool AfterHalf;
  int Destination;
};
const DestinationCase kDestinationCases[] = {
    {"the fourth's after half", 3, true, 3},
    {"the fourth's before half", 3, false, 2},
    {"itself", 1, true, -1},
    {"itself, before", 1, false, -1},
    {"the third's near half", 2, false, -1},
    {"the third's far half", 2, true, 2},
    {"the first's near half", 0, true, -1},
    {"the first's far half", 0, false, 0},
};

TEST_F(TabDraggingTest, TheDestinationIsTheIndexTheTabWillHaveAndItsOwnPlaceIsRefused) {
  for (TkxTabPosition position : {tpTop, tpLeft}) {
    SCOPED_TRACE(position == tpTop ? "top" : "left, from the bottom up");
    TkxPageControl* control = Shown(5, 300, position);
    StartDrag(control, 1);
    ASSERT_NE(Drag(control), nullptr);
    for (const DestinationCase& c : kDestinationCases) {
      SCOPED_TRACE(c.Name);
      MoveTo(HalfPoint(control, c.Over, c.AfterHalf));
      TkxTabControlDragAndDropObject* drag = Drag(control);
      EXPECT_EQ(drag->GetHitTabVisibleIndex(), c.Over);
      EXPECT_EQ(drag->GetDestinationTabVisibleIndex(), c.Destination);
      EXPECT_EQ(::Screen->GetCursor(), c.Destination == -1 ? TCursor(-13) : crDefault);
      for (int i = 0; i < 2; ++i) {
        TkxDragAndDropArrow* arrow = drag->GetDestinationArrow(i);
        EXPECT_EQ(arrow != nullptr && arrow->GetVisible(), c.Destination != -1) << "arrow " << i;
      }
    }
    MoveTo(HalfPoint(control, 1, true));
    Release();
    EXPECT_EQ(control->GetPages(1)->GetCaption(), u"Page 1") << "a refused drop moves nothing";
  }
}

TEST_F(TabDraggingTest, ADropMovesTheTabWithItsPageAndSelectsItWithoutChangeEvents) {
  TkxPageControl* control = Shown(5);
  int changes = 0;
  control->SetOnChange([&changes](TObject*) { ++changes; });
  control->SetOnChanging([&changes](TObject*, bool&) { ++changes; });
  control->SetOnPageChanging([&changes](TObject*, TkxTabSheet*, bool&) { ++changes; });
  TkxTabSheet* dragged = control->GetPages(1);
  StartDrag(control, 1);
  ASSERT_EQ(control->GetActivePage(), dragged) << "the press selected it as usual";
  changes = 0;
  MoveTo(HalfPoint(control, 3, true));
  Release();
  EXPECT_EQ(control->GetDragAndDropState(), ddsNone);
  EXPECT_EQ(dragged->GetPageIndex(), 3);
  EXPECT_EQ(control->GetPages(1)->GetCaption(), u"Page 2");
  EXPECT_EQ(control->GetActivePage(), dragged);
  EXPECT_EQ(control->GetProperties()->GetTabIndex(), 3);
  EXPECT_EQ(Info(control)->GetMainTabVisibleIndex(), 3);
  EXPECT_EQ(changes, 0);

  // Released where it is refused, nothing moves.
  StartDrag(control, 3);
  MoveTo(HalfPoint(control, 2, true));
  Release();
  EXPECT_EQ(dragged->GetPageIndex(), 3);
}

// A loop that a focus handler runs (a validation box) takes the release of the press that focused
// the control: no drag is left waiting for the next plain move.
TEST_F(TabDraggingTest, APressWhoseReleaseAFocusHandlerTookStartsNoDrag) {
  TkxPageControl* control = Shown(3);
  auto* edit = Add<TEdit>(control->GetParent(), 10, 200, 100, 22);
  edit->SetFocus();
  Pump();
  int exits = 0;
  edit->SetOnExit([&exits](TObject*) {
    ++exits;
    Pump();
  });
  const POINT p = TabPoint(control, 0);
  MoveTo(p);
  kx::win::InjectMouseButton(1, true);
  kx::win::InjectMouseButton(1, false);
  Pump();
  ASSERT_EQ(exits, 1);
  ASSERT_TRUE(control->Focused());
  MoveTo({p.x + 30, p.y + 5});
  EXPECT_EQ(control->GetDragAndDropState(), ddsNone);
  EXPECT_NE(GetCapture(), control->GetHandle());
  // A press held as usual still drags.
  StartDrag(control, 1);
  EXPECT_EQ(control->GetDragAndDropState(), ddsInProcess);
  Release();
}

TEST_F(TabDraggingTest, TheNewTabButtonIsNeverADestinationNorDragged) {
  TkxPageControl* control = Shown(3);
  control->GetProperties()->SetNewButtonMode(nbmTab);
  Pump();
  ASSERT_TRUE(Info(control)->Tab(3)->FTab->IsNewTabButton());
  StartDrag(control, 0);
  for (bool after : {false, true}) {
    MoveTo(HalfPoint(control, 3, after));
    EXPECT_EQ(Drag(control)->GetHitTabVisibleIndex(), 3);
    EXPECT_EQ(Drag(control)->GetDestinationTabVisibleIndex(), -1);
  }
  Release();
  EXPECT_EQ(control->GetPages(0)->GetCaption(), u"Page 0");

  StartDrag(control, 3);
  EXPECT_EQ(control->GetDragAndDropState(), ddsNone);
  Release();
}

TEST_F(TabDraggingTest, RestingOnTheLastOrFirstVisibleTabScrollsTheStripOnTheClock) {
  TkxPageControl* control = Shown(12, 200);
  TkxCustomTabControlViewInfo* info = Info(control);
  StartDrag(control, 0);
  const int last = info->FLastTabVisibleIndex;
  ASSERT_LT(last, 11);
  MoveTo(ScrollZonePoint(control, last));
  EXPECT_EQ(Drag(control)->GetScrollingDirection(), 1);
  Tick(299);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 0);
  Tick(1);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 1) << "after 300 ms";
  Tick(149);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 1);
  Tick(1);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 2) << "then every 150 ms";

  // Off the zone the timer goes; on the first visible tab's zone the strip scrolls back.
  MoveTo(Screen(control, {100, 100}));
  EXPECT_EQ(Drag(control)->GetScrollingTimer(), nullptr);
  Tick(300);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 2);
  MoveTo(ScrollZonePoint(control, 2));
  EXPECT_EQ(Drag(control)->GetScrollingDirection(), -1);
  Tick(300);
  EXPECT_EQ(info->FFirstTabVisibleIndex, 1);
  Release();
  EXPECT_EQ(control->GetPages(1)->GetCaption(), u"Page 0") << "dropped before the tab it rested on";
}

// A mouse resting on the zone once the strip can scroll no further leaves no timer running and
// nothing repainted; moving again into a zone scrolls again.
TEST_F(TabDraggingTest, AStripScrolledToItsEndStopsItsTimerWhileTheMouseRests) {
  TkxPageControl* control = Shown(12, 200);
  TkxCustomTabControlViewInfo* info = Info(control);
  int paints = 0;
  control->SetOwnerDraw(true);
  control->SetOnDrawTab([&paints](TkxCustomTabControl*, TkxTab*, bool&) { ++paints; });
  StartDrag(control, 0);
  MoveTo(ScrollZonePoint(control, info->FLastTabVisibleIndex));
  Tick(300);
  for (int i = 0; i < 20; ++i) Tick(150);
  ASSERT_EQ(info->FLastTabVisibleIndex, 11) << "the strip reached its end";
  const int first = info->FFirstTabVisibleIndex;
  TkxTimer* timer = Drag(control)->GetScrollingTimer();
  EXPECT_TRUE(!timer || !timer->GetTimerOn());
  paints = 0;
  Tick(1000);
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(info->FFirstTabVisibleIndex, first);

  MoveTo(ScrollZonePoint(control, first));
  Tick(300);
  EXPECT_EQ(info->FFirstTabVisibleIndex, first - 1);
  Release();
}

// Where the image's top-left corner sits against the mouse.
struct ImageCase {
  const char* Name;
  bool Handler;
  bool DragImage;
};
const ImageCase kImageCases[] = {
    {"an OnPaintDragImage handler's bitmap", true, false},
    {"the DragImage property's bitmap", false, true},
    {"the painter's picture of the tab", false, false},
};

TEST_F(TabDraggingTest, AnApplicationImageHangsFromTheMouseAndTheTabsOwnStaysWhereItWasGrabbed) {
  for (const ImageCase& c : kImageCases) {
    SCOPED_TRACE(c.Name);
    TkxPageControl* control = Shown(3);
    auto bitmap = kx::graphics_test::SolidBitmap(30, 20, clGreen);
    if (c.Handler)
      control->SetOnPaintDragImage([&bitmap](TObject*, TBitmap* ABitmap, bool& ADone) {
        ABitmap->Assign(bitmap.get());
        ADone = true;
      });
    if (c.DragImage) control->GetProperties()->SetDragImage(bitmap.get());
    // The tab as it was grabbed, before the press selected it and made it larger.
    const TRect tab = Info(control)->Tab(1)->GetFullRect();
    const POINT press = TabPoint(control, 1);
    StartDrag(control, 1);
    const POINT mouse{press.x + 30, press.y + 5};
    MoveTo(mouse);
    TkxDragImage* image = Drag(control)->GetDragImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->GetVisible());
    const TPoint corner(image->GetLeft(), image->GetTop());
    if (c.Handler || c.DragImage) {
      EXPECT_EQ(corner, TPoint(mouse.x, mouse.y));
      EXPECT_EQ(TSize(image->GetWidth(), image->GetHeight()), TSize(30, 20));
    } else {
      const TPoint grabbed = control->ClientToScreen(tab.TopLeft());
      EXPECT_EQ(corner, TPoint(grabbed.X + mouse.x - press.x, grabbed.Y + mouse.y - press.y));
      EXPECT_EQ(TSize(image->GetWidth(), image->GetHeight()), Info(control)->Tab(1)->GetFullRect().Size());
    }
    Release();
  }
}

// The desktop around the control while the second tab is dragged onto the third's after half.
TEST_F(TabDraggingTest, TheImageAndTheArrowsOfTopAndLeftTabs) {
  for (TkxTabPosition position : {tpTop, tpLeft}) {
    TkxPageControl* control = Shown(4, 300, position);
    StartDrag(control, 1);
    MoveTo(HalfPoint(control, 2, true));
    ASSERT_EQ(Drag(control)->GetDestinationTabVisibleIndex(), 2);
    auto desktop = kx::display::CaptureDesktop();
    ASSERT_NE(desktop, nullptr);
    TRect r = control->GetClientRect();
    r = TRect(control->ClientToScreen(r.TopLeft()), control->ClientToScreen(r.BottomRight()));
    r.Inflate(12, 12);
    kx::gdi::Surface part(r.Width(), r.Height(), desktop->Row(r.Top) + r.Left, desktop->Stride() / 4);
    kx::testing::ExpectMatchesReference(part, position == tpTop ? "tab_drag_top" : "tab_drag_left",
                                        kx::testing::kAntiAliasedText);
    Release();
    for (int i = ::Screen->GetFormCount() - 1; i >= 0; --i) ::Screen->GetForm(i)->Free();
    Pump();
  }
}

} // namespace
} // namespace pc_test
