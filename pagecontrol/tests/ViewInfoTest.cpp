#include <string>
#include <vector>

#include "pagecontrol/tests/TestTabControl.h"

namespace pc_test {
namespace {

// Tabs of the given widths in one row of a control 250 along and 100 across.
class ViewInfoTest : public TabControlTest {
protected:
  TLayoutPainter* Lay(TkxTabPosition APosition, std::vector<int> AWidths,
                      std::initializer_list<const char16_t*> ACaptions = {}) {
    TkxCustomTabControlProperties* properties = Control->GetProperties();
    std::vector<const char16_t*> captions(ACaptions);
    for (std::size_t i = 0; i < AWidths.size(); ++i)
      properties->GetTabs()->Add(i < captions.size() ? captions[i] : u"");
    properties->SetTabPosition(APosition);
    const bool horizontal = APosition == tpTop || APosition == tpBottom;
    Control->Bounds = horizontal ? TRect(0, 0, 250, 100) : TRect(0, 0, 100, 250);
    Painter = Control->Layout<TLayoutPainter>();
    Painter->Widths = std::move(AWidths);
    Control->AutoLayout = true;
    Control->FViewInfo->Calculate();
    return Painter;
  }
  TkxCustomTabControlViewInfo* ViewInfo() { return Control->FViewInfo; }
  TLayoutPainter* Painter = nullptr;
};

TEST_F(ViewInfoTest, ATabScrollsTheRowFromAQuarterOfItsStart) {
  Lay(tpTop, {19, 40, 40});
  EXPECT_EQ(Control->Tab(0)->GetScrollZone(), TRect(0, 0, 4, 20));
  EXPECT_EQ(Control->Tab(1)->GetScrollZone(), TRect(19, 0, 29, 20));
  Control->GetProperties()->GetTabs()->Clear();
  // Upwards from the bottom for left tabs.
  Lay(tpLeft, {19, 40});
  EXPECT_EQ(Control->Tab(0)->GetScrollZone(), TRect(0, 246, 20, 250));
  EXPECT_EQ(Control->Tab(1)->GetScrollZone(), TRect(0, 221, 20, 231));
  Control->GetProperties()->GetTabs()->Clear();
  // The last tab, cut off at the row's end, is all scroll zone.
  Lay(tpTop, {40, 40, 300});
  ASSERT_EQ(ViewInfo()->FLastTabVisibleIndex, 2);
  ASSERT_FALSE(ViewInfo()->FIsLastTabFullyVisible);
  EXPECT_EQ(Control->Tab(2)->GetScrollZone(), Control->Tab(2)->GetNormalRect());
}

TEST_F(ViewInfoTest, ACaptionTooLongForOneCharacterShowsNothing) {
  TCanvas* canvas = Control->Canvas->GetCanvas();
  canvas->GetFont()->Assign(Control->FFont);
  const int ellipsis = canvas->TextWidth(u"...");
  const int oneCharacter = canvas->TextWidth(u"S...");
  ASSERT_LT(ellipsis, oneCharacter);
  // A caption too long for its tab gets the compact offsets, 2 and 2: the width less 4.
  Lay(tpTop, {ellipsis + 4, ellipsis + 4, 8}, {u"Settings", u"&Settings", u"Settings"});
  TkxTabViewInfo* plain = Control->Tab(0);
  EXPECT_TRUE(plain->FIsTextTooLong);
  EXPECT_EQ(plain->FContentRect, TRect(2, 0, ellipsis + 2, 20));
  EXPECT_EQ(plain->FTextRect.Width(), ellipsis) << "the ellipsis alone shows";
  EXPECT_EQ(Control->Tab(1)->FTextRect, TRect()) << "nothing of \"&Settings\" shows before the ellipsis";
  EXPECT_EQ(Control->Tab(2)->FTextRect, TRect()) << "not even the ellipsis fits";
  EXPECT_EQ(Control->Tab(2)->FImageRect, TRect());

  // With an image the caption keeps its place, without width.
  TCustomImageList images(8, 8);
  images.AddMasked(kx::graphics_test::SolidBitmap(8, 8, clGreen).get(), clNone);
  Control->GetProperties()->SetImages(&images);
  Control->GetProperties()->GetTabs()->GetTabs(2)->SetImageIndex(0);
  TkxTabViewInfo* withImage = Control->Tab(2);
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
    EXPECT_EQ(Control->Tab(0)->GetPaintingPositionIndex(), c.Index);
    EXPECT_EQ(Control->Tab(0)->GetRelativeTextRotationAngle(), c.Relative);
    properties->SetRotate(false);
    properties->SetOptions(kxPCDefaultOptions);
    properties->GetTabs()->Clear();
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
    EXPECT_EQ(Control->Tab(c.Tab)->GetControlRect(local), local) << "as it is without native painting";
    Painter->Native = true;
    EXPECT_EQ(Control->Tab(c.Tab)->GetControlRect(local), c.Expected);
    Painter->Native = false;
    Control->GetProperties()->GetTabs()->Clear();
  }
}

TEST_F(ViewInfoTest, TabButtonsGrowWithTheirImages) {
  TCustomImageList images(24, 24);
  images.AddMasked(kx::graphics_test::SolidBitmap(24, 24, clGreen).get(), clNone);
  TkxCustomTabControlProperties* properties = Control->GetProperties();
  properties->SetCloseButtonMode(cbmEveryTab);
  properties->GetCustomButtons()->SetMode(cbmEveryTab);
  properties->GetCustomButtons()->SetTabImages(&images);
  properties->GetCustomButtons()->GetButtons()->Add()->SetPosition(pcbpTabs);
  Lay(tpTop, {120});
  EXPECT_EQ(ViewInfo()->FTabButtonHeight, 28) << "24 with margins of 2";
  TkxTabViewInfo* tab = Control->Tab(0);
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

// Four tabs, the second disabled: where keyboard navigation goes from a tab.
struct NextTabCase {
  int From;
  int Direction;
  bool Cycle;
  bool DisabledAccess;
  int Expected;
};
const NextTabCase kNextTabCases[] = {
    {3, +1, true, false, 0},   {3, +1, false, false, -1}, {0, +1, false, false, 2},
    {0, +1, false, true, 1},   {2, -1, false, false, 0},  {0, -1, true, false, 3},
    {-1, +1, false, false, 0}, {4, -1, false, false, 3},
};

TEST_F(ViewInfoTest, FindNextTabSkipsDisabledTabsAndWrapsOnlyWhenCycling) {
  Lay(tpTop, {40, 40, 40, 40});
  Control->GetProperties()->GetTabs()->GetTabs(1)->SetEnabled(false);
  for (const NextTabCase& c : kNextTabCases) {
    Control->GetProperties()->SetAllowDisabledTabAccess(c.DisabledAccess);
    EXPECT_EQ(ViewInfo()->FindNextTab(c.From, c.Direction, c.Cycle, true), c.Expected)
        << c.From << " " << c.Direction << " " << c.Cycle << " " << c.DisabledAccess;
  }
  Control->GetProperties()->SetAllowDisabledTabAccess(false);
  EXPECT_EQ(Control->Tab(1)->GetCloseButtonInfo(), nullptr);
}

TEST_F(ViewInfoTest, TheFirstQuarterOfTheFirstTabOfAScrolledRowScrollsBack) {
  Lay(tpTop, {100, 100, 100, 100});
  int direction = 0;
  // A last tab cut off scrolls on from anywhere on it.
  const int last = ViewInfo()->FLastTabVisibleIndex;
  ASSERT_FALSE(ViewInfo()->FIsLastTabFullyVisible);
  EXPECT_TRUE(ViewInfo()->GetScrollDirectionAtPoint(Control->Tab(last)->GetVisibleRect().TopLeft() + TPoint(5, 5), direction));
  EXPECT_EQ(direction, +1);
  EXPECT_FALSE(ViewInfo()->GetScrollDirectionAtPoint({5, 5}, direction)) << "nothing before the first tab";
  ViewInfo()->FFirstTabVisibleIndex = 1;
  ViewInfo()->Calculate();
  ASSERT_EQ(ViewInfo()->FFirstTabVisibleIndex, 1);
  const TRect first = Control->Tab(1)->GetNormalRect();
  EXPECT_TRUE(ViewInfo()->GetScrollDirectionAtPoint({first.Left + 5, first.Top + 5}, direction));
  EXPECT_EQ(direction, -1);
  EXPECT_FALSE(ViewInfo()->GetScrollDirectionAtPoint(first.CenterPoint(), direction));
}

} // namespace
} // namespace pc_test
