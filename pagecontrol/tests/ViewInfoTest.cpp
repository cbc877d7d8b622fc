#include <string>
#include <vector>

#include "pagecontrol/kxPCDragAndDrop.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/tests/TestTabControl.h"

namespace pc_test {
namespace {

// A shown tab control 250 along and 100 across, in the fixed rows style, with one row of tabs of
// the given widths and captions.
class ViewInfoTest : public FixedRowsTest {
protected:
  TFixedRowsPainter* Lay(TkxTabPosition APosition, std::vector<int> AWidths,
                         std::initializer_list<const char16_t*> ACaptions = {}) {
    const bool horizontal = APosition == tpTop || APosition == tpBottom;
    TForm* form = NewForm();
    Control = NewObject<TkxCustomTabControl>(form);
    Control->SetBounds(10, 10, horizontal ? 250 : 100, horizontal ? 100 : 250);
    Control->SetParent(form);
    kx::graphics_test::UseTestFont(Control->GetFont());
    Painter = UseFixedRows(Control);
    Painter->Widths = AWidths;
    TkxCustomTabControlProperties* properties = Control->GetProperties();
    properties->SetTabPosition(APosition);
    std::vector<const char16_t*> captions(ACaptions);
    for (std::size_t i = 0; i < AWidths.size(); ++i)
      properties->GetTabs()->Add(i < captions.size() ? captions[i] : u"");
    form->Show();
    Pump();
    return Painter;
  }
  TkxCustomTabControlViewInfo* ViewInfo() { return Control->GetViewInfo(); }
  TkxTabViewInfo* Tab(int i) { return ViewInfo()->Tab(i); }
  TkxCustomTabControl* Control = nullptr;
  TFixedRowsPainter* Painter = nullptr;
};

TEST_F(ViewInfoTest, ATabScrollsTheRowFromAQuarterOfItsStart) {
  Lay(tpTop, {19, 40, 40});
  EXPECT_EQ(Tab(0)->GetScrollZone(), TRect(0, 0, 4, 20));
  EXPECT_EQ(Tab(1)->GetScrollZone(), TRect(19, 0, 29, 20));
  // Upwards from the bottom for left tabs.
  Lay(tpLeft, {19, 40});
  EXPECT_EQ(Tab(0)->GetScrollZone(), TRect(0, 246, 20, 250));
  EXPECT_EQ(Tab(1)->GetScrollZone(), TRect(0, 221, 20, 231));
  // The last tab, cut off at the row's end, is all scroll zone.
  Lay(tpTop, {40, 40, 300});
  ASSERT_EQ(ViewInfo()->FLastTabVisibleIndex, 2);
  ASSERT_FALSE(ViewInfo()->FIsLastTabFullyVisible);
  EXPECT_EQ(Tab(2)->GetScrollZone(), Tab(2)->GetNormalRect());
}

TEST_F(ViewInfoTest, ACaptionTooLongForOneCharacterShowsNothing) {
  kx::graphics_test::CanvasBitmap bitmap(8, 8);
  TCanvas* canvas = bitmap.Canvas->GetCanvas();
  kx::graphics_test::UseTestFont(canvas->GetFont());
  const int ellipsis = canvas->TextWidth(u"...");
  const int oneCharacter = canvas->TextWidth(u"S...");
  ASSERT_LT(ellipsis, oneCharacter);
  // A caption too long for its tab gets the compact offsets, 2 and 2: the width less 4.
  Lay(tpTop, {ellipsis + 4, ellipsis + 4, 8}, {u"Settings", u"&Settings", u"Settings"});
  TkxTabViewInfo* plain = Tab(0);
  EXPECT_TRUE(plain->FIsTextTooLong);
  EXPECT_EQ(plain->FContentRect, TRect(2, 0, ellipsis + 2, 20));
  EXPECT_EQ(plain->FTextRect.Width(), ellipsis) << "the ellipsis alone shows";
  EXPECT_EQ(Tab(1)->FTextRect, TRect()) << "nothing of \"&Settings\" shows before the ellipsis";
  EXPECT_EQ(Tab(2)->FTextRect, TRect()) << "not even the ellipsis fits";
  EXPECT_EQ(Tab(2)->FImageRect, TRect());

  // With an image the caption keeps its place, without width.
  TCustomImageList images(8, 8);
  images.AddMasked(kx::graphics_test::SolidBitmap(8, 8, clGreen).get(), clNone);
  Control->GetProperties()->SetImages(&images);
  Control->GetProperties()->GetTabs()->GetTabs(2)->SetImageIndex(0);
  TkxTabViewInfo* withImage = Tab(2);
  EXPECT_EQ(withImage->FImageRect.Size(), TSize(8, 8));
  EXPECT_EQ(withImage->FTextRect.Width(), 0);
  EXPECT_EQ(withImage->FTextRect.Left, withImage->FImageRect.Right + 3) << "after the image and the gap";
  Control->GetProperties()->SetImages(nullptr);
}

// Index and relative rotation for each side and text direction.
struct PaintingCase {
  TkxTabPosition Position;
  bool Rotate, TopToBottom;
  int Index;
  TkxRotationAngle Relative;
};
const PaintingCase kPaintingCases[] = {
    {tpTop, false, false, 1, ra0},          {tpTop, true, false, 2, raPlus90},
    {tpTop, true, true, 3, raMinus90},      {tpLeft, false, false, 4, ra0},
    {tpLeft, false, true, 5, ra180},        {tpLeft, true, false, 6, raMinus90},
    {tpRight, false, false, 7, ra180},      {tpRight, false, true, 8, ra0},
    {tpRight, true, false, 9, raPlus90},    {tpBottom, false, false, 10, ra180},
    {tpBottom, true, false, 11, raMinus90}, {tpBottom, true, true, 12, raPlus90},
};

TEST_F(ViewInfoTest, PaintingPositionsNumberSidesAndRotations) {
  for (const PaintingCase& c : kPaintingCases) {
    SCOPED_TRACE(c.Index);
    Lay(c.Position, {40});
    TkxCustomTabControlProperties* properties = Control->GetProperties();
    properties->SetRotate(c.Rotate);
    properties->SetOptions(c.TopToBottom ? kxPCDefaultOptions + pcoTopToBottomText : kxPCDefaultOptions);
    EXPECT_EQ(Tab(0)->GetPaintingPositionIndex(), c.Index);
    EXPECT_EQ(Tab(0)->GetRelativeTextRotationAngle(), c.Relative);
  }
}

// A rectangle (2, 3, 12, 17) of a left tab's upright frame, 40 along and 20 across, turned onto the
// control; the selected tab reaches one pixel further onto the page.
struct ControlRectCase {
  bool TopToBottom;
  int Tab;
  TRect Expected;
};
const ControlRectCase kControlRectCases[] = {
    {false, 1, {3, 198, 17, 208}},
    {false, 0, {3, 238, 17, 248}},
    {true, 1, {3, 42, 17, 52}},
    {true, 0, {4, 2, 18, 12}},
};

TEST_F(ViewInfoTest, NativeRectanglesTurnOntoTheControl) {
  for (const ControlRectCase& c : kControlRectCases) {
    SCOPED_TRACE(std::to_string(c.TopToBottom) + " " + std::to_string(c.Tab));
    Lay(tpLeft, {40, 40});
    Control->GetProperties()->SetOptions(c.TopToBottom ? kxPCDefaultOptions + pcoTopToBottomText
                                                       : kxPCDefaultOptions);
    ASSERT_EQ(ViewInfo()->GetMainTabVisibleIndex(), 0);
    const TRect local{2, 3, 12, 17};
    EXPECT_EQ(Tab(c.Tab)->GetControlRect(local), local) << "as it is without native painting";
    Painter->Native = true;
    EXPECT_EQ(Tab(c.Tab)->GetControlRect(local), c.Expected);
    Painter->Native = false;
  }
}

TEST_F(ViewInfoTest, TabButtonsGrowWithTheirImages) {
  TCustomImageList images(24, 24);
  images.AddMasked(kx::graphics_test::SolidBitmap(24, 24, clGreen).get(), clNone);
  Lay(tpTop, {120});
  TkxCustomTabControlProperties* properties = Control->GetProperties();
  properties->SetCloseButtonMode(cbmEveryTab);
  properties->GetCustomButtons()->SetMode(cbmEveryTab);
  properties->GetCustomButtons()->SetTabImages(&images);
  properties->GetCustomButtons()->GetButtons()->Add()->SetPosition(pcbpTabs);
  Pump();
  EXPECT_EQ(ViewInfo()->FTabButtonHeight, 28) << "24 with margins of 2";
  TkxTabViewInfo* tab = Tab(0);
  ASSERT_EQ(tab->GetButtonsCount(), 2);
  TkxPCCustomTabButtonViewInfo* close = tab->GetCloseButtonInfo();
  TkxPCCustomTabButtonViewInfo* custom = tab->FButtonInfos->GetItem(1);
  EXPECT_EQ(close->GetWidth(), 32) << "16 by 14 grown to 28 high";
  EXPECT_EQ(custom->GetWidth(), 28);
  // From the content's end inwards, three apart.
  EXPECT_EQ(close->FBounds.Right, tab->FContentRect.Right);
  EXPECT_EQ(close->FBounds.Width(), 32);
  EXPECT_EQ(custom->FBounds.Right, close->FBounds.Left - 3);
  EXPECT_EQ(custom->FBounds.Width(), 28);
  EXPECT_EQ(close->FBounds.Height(), 28);
  properties->GetCustomButtons()->SetTabImages(nullptr);
}

// Four tabs, the second disabled: where the keys pressed on a tab take the selection; -1 starts
// with none selected.
struct NextTabCase {
  const char* Name;
  int From;
  std::vector<UINT> Keys;
  bool DisabledAccess;
  int Expected;
};
const NextTabCase kNextTabCases[] = {
    {"Ctrl+Tab on the last wraps to the first", 3, {VK_CONTROL, VK_TAB}, false, 0},
    {"Right on the last stays", 3, {VK_RIGHT}, false, 3},
    {"Right skips the disabled tab", 0, {VK_RIGHT}, false, 2},
    {"Right reaches it with disabled tab access", 0, {VK_RIGHT}, true, 1},
    {"Left skips it", 2, {VK_LEFT}, false, 0},
    {"Ctrl+Shift+Tab on the first wraps to the last", 0, {VK_CONTROL, VK_SHIFT, VK_TAB}, false, 3},
    {"Right with none selected goes to the first", -1, {VK_RIGHT}, false, 0},
    {"Left with none selected goes to the last", -1, {VK_LEFT}, false, 3},
};

TEST_F(ViewInfoTest, KeysSkipDisabledTabsAndWrapOnlyWithCtrlTab) {
  for (const NextTabCase& c : kNextTabCases) {
    SCOPED_TRACE(c.Name);
    Lay(tpTop, {40, 40, 40, 40});
    TkxCustomTabControlProperties* properties = Control->GetProperties();
    properties->GetTabs()->GetTabs(1)->SetEnabled(false);
    properties->SetAllowDisabledTabAccess(c.DisabledAccess);
    properties->SetTabIndex(c.From);
    Control->SetFocus();
    Pump();
    ASSERT_EQ(properties->GetTabIndex(), c.From);
    for (UINT key : c.Keys) kx::win::InjectKey(key, true);
    for (auto it = c.Keys.rbegin(); it != c.Keys.rend(); ++it) kx::win::InjectKey(*it, false);
    Pump();
    EXPECT_EQ(properties->GetTabIndex(), c.Expected);
    EXPECT_EQ(Tab(1)->GetCloseButtonInfo(), nullptr);
  }
}

// A tab dragged over a row of four tabs of 100 in 250 (with its arrows): a last tab cut off
// scrolls the row on from anywhere on it, the first tab of a row that starts at the first tab
// nowhere; once the row is scrolled, the first quarter of its first tab scrolls it back, and the
// tab's middle does not.
TEST_F(ViewInfoTest, TheFirstQuarterOfTheFirstTabOfAScrolledRowScrollsBack) {
  Lay(tpTop, {100, 100, 100, 100});
  Control->GetProperties()->SetAllowTabDragDrop(true);
  Pump();
  const auto screen = [this](TPoint P) { return POINT(Control->ClientToScreen(P)); };
  const auto moveTo = [](POINT P) {
    kx::win::InjectMouseMove(P);
    Pump();
  };
  // Presses on the tab and moves off the press point, so the drag runs.
  const auto startDrag = [&](int AVisibleIndex) {
    POINT p = screen(Tab(AVisibleIndex)->GetVisibleRect().CenterPoint());
    moveTo(p);
    kx::win::InjectMouseButton(1, true);
    Pump();
    p.y += 1;
    moveTo(p);
    p.x += 8;
    moveTo(p);
    ASSERT_EQ(Control->GetDragAndDropState(), ddsInProcess);
  };
  // The row's scrolling the drag asks for where it is: 0 for none.
  const auto scrolling = [this] {
    auto* drag = dynamic_cast<TkxTabControlDragAndDropObject*>(Control->GetDragAndDropObject());
    if (!drag) ADD_FAILURE() << "no drag";
    return drag && drag->GetScrollingTimer() ? drag->GetScrollingDirection() : 0;
  };
  // Released on the dragged tab's own place, which drops nothing.
  const auto endDragOn = [&](int AVisibleIndex) {
    moveTo(screen(Tab(AVisibleIndex)->GetVisibleRect().CenterPoint()));
    kx::win::InjectMouseButton(1, false);
    Pump();
    kx::win::AdvanceClock(1000); // no double click
    Pump();
  };

  const int last = ViewInfo()->FLastTabVisibleIndex;
  ASSERT_FALSE(ViewInfo()->FIsLastTabFullyVisible);
  startDrag(0);
  moveTo(screen({5, 5}));
  EXPECT_EQ(scrolling(), 0) << "nothing before the first tab";
  moveTo(screen(Tab(last)->GetVisibleRect().TopLeft() + TPoint(5, 5)));
  EXPECT_EQ(scrolling(), +1);
  endDragOn(0);
  ASSERT_EQ(ViewInfo()->FFirstTabVisibleIndex, 0) << "the clock did not move";

  TkxPCNavigatorButtonViewInfo* forward = ViewInfo()->GetNavigatorButtonInfo(nbBottomRight);
  ASSERT_NE(forward, nullptr);
  moveTo(screen(forward->FBounds.CenterPoint()));
  kx::win::InjectMouseButton(1, true);
  kx::win::InjectMouseButton(1, false);
  Pump();
  kx::win::AdvanceClock(1000);
  Pump();
  ASSERT_EQ(ViewInfo()->FFirstTabVisibleIndex, 1);
  const TRect first = Tab(1)->GetNormalRect();
  startDrag(1);
  moveTo(screen({first.Left + 5, first.Top + 5}));
  EXPECT_EQ(scrolling(), -1);
  moveTo(screen(first.CenterPoint()));
  EXPECT_EQ(scrolling(), 0);
  endDragOn(1);
}

} // namespace
} // namespace pc_test
