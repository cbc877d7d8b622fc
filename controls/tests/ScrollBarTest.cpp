/*
 * Checks the scroll bar's values, geometry, mouse handling and painting. Bars without a parent
 * serve for values and part rectangles, while bars on a shown form take real mouse input, with
 * Advance moving the clock for the repeat timing. ScrollLog records scroll requests apart from
 * changes, because a request may leave the position where it is and a setter changes it without
 * any request. Most numbers rest on one vertical bar of 17 by 117, whose track runs from 17 to
 * 100. The last part puts in a painter that gives the parts and states distinct colours, so that
 * single pixels tell what was drawn.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "ControlTestSupport.h"
#include "controls/kxLookAndFeelPaintersUltraFlat.h"
#include "controls/kxScrollBar.h"
#include "foundation/kxGraphics.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/display.h"

namespace {

// What the bar reports: every scroll request and every change.
struct ScrollLog {
  std::vector<TScrollCode> Codes;
  std::vector<int> Positions;
  int Changes = 0;
  // The handlers hold a pointer to this log, so it must outlive the bar's use of them. Assigning
  // an empty log clears it in place and leaves the handlers working.
  void Attach(TkxScrollBar* ABar) {
    ABar->SetOnScroll(TScrollEvent([this](TObject*, TScrollCode ACode, int& APos) {
      Codes.push_back(ACode);
      // Records the position asked for, which the bar has not taken yet; the reference is left
      // unchanged, so the request goes ahead.
      Positions.push_back(APos);
    }));
    ABar->SetOnChange(TNotifyEvent([this](TObject*) { ++Changes; }));
  }
};

class ScrollBarTest : public LibraryControlTest {
protected:
  TkxScrollBar* NewBar() {
    // These bars have no owner, so the fixture keeps them and frees them in TearDown.
    Bars.push_back(NewObject<TkxScrollBar>(nullptr));
    return Bars.back();
  }
  // A vertical bar 17 by 117 on a shown form: two 17-pixel arrows and an 83-pixel track.
  TkxScrollBar* ShownVerticalBar(int AMax = 99, int APage = 10) {
    TForm* form = NewForm();
    // Added lying flat, 117 wide and 17 high: SetKind then exchanges width and height.
    auto* bar = Add<TkxScrollBar>(form, 50, 20, 117, 17);
    bar->SetKind(sbVertical);
    bar->SetScrollParams(0, AMax, 0, APage);
    Log.Attach(bar);
    return bar;
  }
  void TearDown() override {
    for (TkxScrollBar* bar : Bars) TObject::Free(bar);
    LibraryControlTest::TearDown();
  }
  std::vector<TkxScrollBar*> Bars;
  ScrollLog Log;
};

TEST_F(ScrollBarTest, ANewBarIsHorizontalWithTheDefaultRangeAndSteps) {
  TkxScrollBar* bar = NewBar();
  EXPECT_EQ(bar->GetWidth(), 121);
  EXPECT_EQ(bar->GetHeight(), GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(bar->GetKind(), sbHorizontal);
  EXPECT_EQ(bar->GetMin(), 0);
  EXPECT_EQ(bar->GetMax(), 100);
  EXPECT_EQ(bar->GetPosition(), 0);
  EXPECT_EQ(bar->GetPageSize(), 0);
  EXPECT_EQ(bar->GetSmallChange(), 1);
  EXPECT_EQ(bar->GetLargeChange(), 1);
  EXPECT_EQ(bar->GetControlStyle(), (TControlStyle{csCaptureMouse, csFramed, csOpaque}));
  // Page 0: the thumb has the system's length right after the left arrow.
  EXPECT_EQ(bar->GetViewInfo()->GetThumbnailRect(), TRect(17, 0, 34, 17));

  bar->SetKind(sbVertical);
  EXPECT_EQ(bar->GetWidth(), GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(bar->GetHeight(), 121);
}

TEST_F(ScrollBarTest, RangesThatCannotHoldThePageAreRefusedAndPositionsAreClamped) {
  TkxScrollBar* bar = NewBar();
  Log.Attach(bar);
  bar->SetPageSize(20);
  try {
    // The range 0 to 10 holds 11 values, too few for a page of 20.
    bar->SetMax(10);
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), u"Scrollbar property out of range");
  }
  EXPECT_THROW(bar->SetScrollParams(5, 4, 0, 0), EInvalidOperation);
  // A refused call leaves the old values in place and reports no change.
  EXPECT_EQ(bar->GetMax(), 100);
  EXPECT_EQ(bar->GetPageSize(), 20);
  EXPECT_EQ(Log.Changes, 0);

  bar->SetPosition(150);
  // A position set from code may go up to Max itself, and is not held at 81, where the last page
  // starts.
  EXPECT_EQ(bar->GetPosition(), 100);
  EXPECT_EQ(Log.Changes, 1);
  bar->SetScrollParams(0, 100, 100, 20);
  bar->SetParams(100, 0, 100);
  EXPECT_EQ(Log.Changes, 1) << "the same values change nothing";
  // Widening the range does not move the position, so it reports no change; only the next call
  // does.
  bar->SetMin(-10);
  bar->SetPosition(-50);
  EXPECT_EQ(bar->GetPosition(), -10);
  EXPECT_EQ(Log.Changes, 2);
  EXPECT_TRUE(Log.Codes.empty()) << "setting values is no scroll request";
}

// The whole Integer range is a range like any other: no difference or sum of its ends overflows,
// neither in the bar's checks nor in its thumb nor in a step past an end.
TEST_F(ScrollBarTest, TheWholeIntegerRangeScrollsWithoutOverflow) {
  TkxScrollBar* bar = ShownVerticalBar();
  bar->SetScrollParams(INT_MIN, INT_MAX, INT_MIN, 0);
  EXPECT_EQ(bar->GetMin(), INT_MIN);
  EXPECT_EQ(bar->GetMax(), INT_MAX);
  const int thumb = GetSystemMetrics(SM_CYVTHUMB);
  EXPECT_EQ(bar->GetViewInfo()->GetThumbnailRect(), TRect(0, 17, 17, 17 + thumb));
  // An arrow clicked at an end stays there.
  Press(At(bar, 8, 8));
  // One step below INT_MIN would overflow, so the bar has to stop at the end without computing
  // past it.
  Button(VK_LBUTTON, false);
  EXPECT_EQ(bar->GetPosition(), INT_MIN);
  bar->SetPosition(INT_MAX);
  EXPECT_EQ(bar->GetViewInfo()->GetThumbnailRect(), TRect(0, 100 - thumb, 17, 100));
  Press(At(bar, 8, 110));
  Button(VK_LBUTTON, false);
  EXPECT_EQ(bar->GetPosition(), INT_MAX);

  // A page of half the range: a thumb of half the track, dragged from one end to the other.
  bar->SetScrollParams(INT_MIN, INT_MAX, INT_MIN, INT_MAX);
  // A page of INT_MAX among 2^32 values is just under half, so its share of the 83 pixels is just
  // under 41.5 and rounds to 41.
  EXPECT_EQ(bar->GetViewInfo()->GetThumbnailRect(), TRect(0, 17, 17, 17 + 41));
  Press(At(bar, 8, 20));
  // Dragged past the end of the bar, the thumb stops at the down arrow.
  MoveTo(At(bar, 8, 140));
  Button(VK_LBUTTON, false);
  // Here that is INT_MAX - INT_MAX + 1.
  EXPECT_EQ(bar->GetPosition(), 1) << "the last page starts at Max - PageSize + 1";
  EXPECT_EQ(bar->GetViewInfo()->GetThumbnailRect(), TRect(0, 100 - 41, 17, 100));
  Press(At(bar, 8, 80));
  MoveTo(At(bar, 8, -20));
  Button(VK_LBUTTON, false);
  EXPECT_EQ(bar->GetPosition(), INT_MIN);
  // Frees the form and the bar on it.
  bar->GetParent()->Free();
}

TEST_F(ScrollBarTest, TheStepsStayWithinOneTo32767) {
  TkxScrollBar* bar = NewBar();
  for (TScrollBarInc value : {TScrollBarInc(0), TScrollBarInc(-5), TScrollBarInc(INT16_MIN)}) {
    bar->SetSmallChange(value);
    bar->SetLargeChange(value);
    EXPECT_EQ(bar->GetSmallChange(), 1) << value;
    EXPECT_EQ(bar->GetLargeChange(), 1) << value;
  }
  bar->SetLargeChange(INT16_MAX);
  EXPECT_EQ(bar->GetLargeChange(), 32767);
}

TEST_F(ScrollBarTest, TheSameValuesDoNotRepaintAShownBar) {
  TkxScrollBar* bar = ShownVerticalBar();
  bar->SetPosition(30);
  // Lets the bar paint, so that nothing is waiting to be repainted and an update region found
  // later comes from the calls below.
  Pump();
  RECT update;
  EXPECT_FALSE(GetUpdateRect(bar->GetHandle(), &update, FALSE));
  bar->SetScrollParams(0, 99, 30, 10);
  EXPECT_FALSE(GetUpdateRect(bar->GetHandle(), &update, FALSE));
  bar->SetPageSize(20);
  EXPECT_TRUE(GetUpdateRect(bar->GetHandle(), &update, FALSE));
}

TEST_F(ScrollBarTest, ThePartsLieAlongTheTrack) {
  struct Case {
    // In the first row the thumb gets 83 * 10 / 100, rounded to 8 pixels. That leaves 75 free, of
    // which position 45 of the 90 that scroll takes 37.5, rounded to 38, so the thumb starts at 17
    // + 38 = 55. In the third row, position 99 lies past the last page start of 50, and the thumb
    // simply stays against the down arrow.
    int Length, Max, Page, Position;
    TRect UpArrow, DownArrow, Thumb;
  };
  const Case cases[] = {
      // The thumb is the page's share of the 83-pixel track, at least the painter's 8 pixels,
      // placed by the position's share of the range that scrolls.
      {117, 99, 10, 45, {0, 0, 17, 17}, {0, 100, 17, 117}, {0, 55, 17, 63}},
      {117, 99, 50, 0, {0, 0, 17, 17}, {0, 100, 17, 117}, {0, 17, 17, 59}},
      {117, 99, 50, 99, {0, 0, 17, 17}, {0, 100, 17, 117}, {0, 58, 17, 100}},
      // Page 0: the system's thumb length, whatever the range.
      {117, 100, 0, 50, {0, 0, 17, 17}, {0, 100, 17, 117}, {0, 50, 17, 67}},
      {117, 1000, 0, 500, {0, 0, 17, 17}, {0, 100, 17, 117}, {0, 50, 17, 67}},
      // Too short for two arrows: each takes half, and no thumb fits.
      {30, 99, 10, 0, {0, 0, 17, 15}, {0, 15, 17, 30}, {}},
      {30, 99, 0, 0, {0, 0, 17, 15}, {0, 15, 17, 30}, {}},
  };
  for (const Case& c : cases) {
    TkxScrollBar* bar = NewBar();
    bar->SetKind(sbVertical);
    bar->SetHeight(c.Length);
    bar->SetScrollParams(0, c.Max, c.Position, c.Page);
    const TkxScrollBarViewInfo* info = bar->GetViewInfo();
    SCOPED_TRACE(testing::Message() << c.Length << " " << c.Max << " " << c.Page << " " << c.Position);
    EXPECT_EQ(info->GetTopLeftArrowRect(), c.UpArrow);
    EXPECT_EQ(info->GetBottomRightArrowRect(), c.DownArrow);
    EXPECT_EQ(info->GetThumbnailRect(), c.Thumb);
    if (!c.Thumb.IsEmpty()) {
      EXPECT_EQ(info->GetPageUpRect(), TRect(0, 17, 17, c.Thumb.Top));
      EXPECT_EQ(info->GetPageDownRect(), TRect(0, c.Thumb.Bottom, 17, 100));
    } else {
      // Without a thumb there is nothing to divide the track, so it has no page area either.
      EXPECT_TRUE(info->GetPageUpRect().IsEmpty());
    }
  }
}

TEST_F(ScrollBarTest, HitTestingFindsThePartUnderAPoint) {
  TkxScrollBar* bar = NewBar();
  bar->SetKind(sbVertical);
  bar->SetHeight(117);
  bar->SetScrollParams(0, 99, 45, 10); // thumb 55..63
  // The right and bottom edges are exclusive: y 63 is already below the thumb, and x 17 and y 117
  // are outside the bar.
  const std::pair<TPoint, TkxScrollBarPart> cases[] = {
      {{5, 5}, sbpLineUp},       {{5, 110}, sbpLineDown}, {{5, 58}, sbpThumbnail}, {{5, 30}, sbpPageUp},
      {{5, 80}, sbpPageDown},    {{16, 63}, sbpPageDown}, {{17, 5}, sbpNone},      {{-1, 58}, sbpNone},
      {{5, 117}, sbpNone},
  };
  for (auto [point, part] : cases) EXPECT_EQ(bar->HitTestPart(point), part) << point.X << "," << point.Y;
  bar->SetEnabled(false);
  EXPECT_EQ(bar->HitTestPart({5, 58}), sbpNone) << "a disabled bar has no thumb";
  EXPECT_EQ(bar->HitTestPart({5, 5}), sbpLineUp);
  EXPECT_EQ(bar->GetPartState(sbpLineUp), kxbsDisabled);
}

TEST_F(ScrollBarTest, ScrollCodesMoveByTheirStepsWithinTheRange) {
  TkxScrollBar* bar = ShownVerticalBar();
  bar->SetSmallChange(3);
  bar->SetLargeChange(10);
  // The steps run in order, each from where the last one ended: 0 + 3 = 3, 3 + 10 = 13, 13 - 3 =
  // 10. SB_BOTTOM goes to Max, 99, and not to the start of the last page.
  const std::pair<WORD, int> steps[] = {{SB_LINEDOWN, 3}, {SB_PAGEDOWN, 13}, {SB_LINEUP, 10}, {SB_BOTTOM, 99},
                                        {SB_PAGEDOWN, 99}, {SB_PAGEUP, 89}, {SB_TOP, 0},      {SB_LINEUP, 0}};
  for (auto [code, position] : steps) {
    bar->Perform(CN_VSCROLL, code, 0);
    EXPECT_EQ(bar->GetPosition(), position) << code;
  }
  // Eight requests were made, but the page down at 99 and the line up at 0 went nowhere.
  EXPECT_EQ(Log.Changes, 6) << "requests that leave the position where it is change nothing";
  // The handler has the last word, within the range.
  bar->SetOnScroll(TScrollEvent([](TObject*, TScrollCode, int& APos) { APos = 500; }));
  bar->Perform(CN_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(bar->GetPosition(), 99);
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsAfter400MsThenEvery60WhileThePointerStaysOnIt) {
  // With page 0 the thumb covers 17 to 34, so the pointer at 108 is on the down arrow and at 60 in
  // the page area.
  TkxScrollBar* bar = ShownVerticalBar(100, 0);
  Press(At(bar, 8, 108));
  EXPECT_EQ(bar->GetPosition(), 1) << "one step at once";
  EXPECT_EQ(bar->GetState().PressedPart, sbpLineDown);
  // The clock stops one millisecond short of each deadline and then reaches it, which pins the
  // delay from both sides.
  Advance(399);
  EXPECT_EQ(bar->GetPosition(), 1);
  Advance(1);
  EXPECT_EQ(bar->GetPosition(), 2);
  Advance(59);
  EXPECT_EQ(bar->GetPosition(), 2);
  Advance(1);
  EXPECT_EQ(bar->GetPosition(), 3);
  Advance(60);
  EXPECT_EQ(bar->GetPosition(), 4);

  MoveTo(At(bar, 8, 60)); // off the arrow, button still down
  Advance(300);
  // The press is not over: the arrow stays pressed while the pointer is away, and only its steps
  // pause.
  EXPECT_EQ(bar->GetPosition(), 4) << "paused off the arrow";
  MoveTo(At(bar, 8, 110));
  Advance(60);
  EXPECT_EQ(bar->GetPosition(), 5) << "resumed back on it";

  Button(VK_LBUTTON, false);
  Advance(1000);
  EXPECT_EQ(bar->GetPosition(), 5);
  EXPECT_EQ(bar->GetState().PressedPart, sbpNone);
  EXPECT_EQ(Log.Codes.back(), scEndScroll);
  // One request for each step from 0 to 5, so the pause sent none.
  EXPECT_EQ(std::count(Log.Codes.begin(), Log.Codes.end(), scLineDown), 5);
}

TEST_F(ScrollBarTest, PageClicksRepeatUntilTheThumbReachesThePointer) {
  TkxScrollBar* bar = ShownVerticalBar(99, 10);
  bar->SetLargeChange(10);
  Press(At(bar, 8, 90)); // page-down area, below the thumb at the top
  EXPECT_EQ(bar->GetPosition(), 10);
  Advance(400);
  // More ticks than needed: the press gives 10, the first repeat 20, and six more ticks reach 80.
  // At 70 the thumb covers 75 to 83, still above the pointer at 90, so one more page follows.
  for (int tick = 0; tick < 20; ++tick) Advance(60);
  // At 80 the 8-pixel thumb lies at 84..92, under the pointer: the repeat stops there.
  EXPECT_EQ(bar->GetPosition(), 80);
  Button(VK_LBUTTON, false);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksWithinTheToleranceAndSnapsBackBeyondIt) {
  for (bool unlimited : {false, true}) {
    SCOPED_TRACE(unlimited ? "unlimited" : "limited");
    // Clears what the first round recorded; the new bar is attached to the same log.
    Log = {};
    TkxScrollBar* bar = ShownVerticalBar(99, 10); // thumb 17..25 at position 0
    bar->SetUnlimitedTracking(unlimited);
    // Four pixels into the thumb, a distance that the drag keeps: the pointer at 61 puts the
    // thumb's top at 57.
    Press(At(bar, 8, 21));
    EXPECT_EQ(bar->GetState().PressedPart, sbpThumbnail);
    // 40 pixels down and 40 beside the bar: thumb top 57, position 90 * 40 / 75.
    MoveTo(At(bar, 48, 61));
    EXPECT_EQ(bar->GetPosition(), 48);
    EXPECT_EQ(bar->GetViewInfo()->GetThumbnailRect().Top, 57);
    EXPECT_EQ(Log.Changes, 1);
    EXPECT_EQ(Log.Codes.back(), scTrack);
    EXPECT_EQ(Log.Positions.back(), 48);

    MoveTo(At(bar, 157, 61)); // 140 beside
    // Too far beside the bar, the limited drag goes back to 0, the position it began at.
    EXPECT_EQ(bar->GetPosition(), unlimited ? 48 : 0);
    MoveTo(At(bar, 157, 71));
    // The pointer is now 50 pixels below the press: 90 * 50 / 75 = 60.
    EXPECT_EQ(bar->GetPosition(), unlimited ? 60 : 0);
    MoveTo(At(bar, 8, 600)); // far below: the thumb stops at the down arrow
    EXPECT_EQ(bar->GetPosition(), unlimited ? 90 : 0);
    MoveTo(At(bar, 8, 61));
    // Snapping back does not end the drag: once the pointer is near again, the position follows it
    // as before.
    EXPECT_EQ(bar->GetPosition(), 48);

    Log.Codes.clear();
    Button(VK_LBUTTON, false);
    EXPECT_EQ(bar->GetPosition(), 48);
    // Letting go reports the final position first and the end of the scroll after it.
    EXPECT_EQ(Log.Codes, (std::vector<TScrollCode>{scPosition, scEndScroll}));
    EXPECT_EQ(bar->GetViewInfo()->GetThumbnailRect().Top, 17 + 75 * 48 / 90);
    // The next round opens a form and a bar of its own.
    bar->GetParent()->Free();
  }
}

TEST_F(ScrollBarTest, AClickOnTheThumbLeavesThePositionWhereItWas) {
  TkxScrollBar* bar = ShownVerticalBar(99, 10);
  // 45 puts the thumb at 38 of 75 pixels, which reads back as 46.
  bar->SetPosition(45);
  Log = {};
  Press(At(bar, 8, 58));
  Button(VK_LBUTTON, false);
  EXPECT_EQ(bar->GetPosition(), 45);
  EXPECT_EQ(Log.Codes, (std::vector<TScrollCode>{scTrack, scPosition, scEndScroll}));
  // The second entry belongs to scPosition: a click without a move must report 45 and not the 46
  // read back from the pixels, or the bar would creep with each click.
  EXPECT_EQ(Log.Positions[1], 45);
  EXPECT_EQ(Log.Changes, 0);
}

TEST_F(ScrollBarTest, CancellingOrDisablingEndsAPress) {
  TkxScrollBar* bar = ShownVerticalBar(100, 0);
  Press(At(bar, 8, 5));
  // The system sends this message when a press is to be broken off, for instance as a dialog
  // opens.
  bar->Perform(WM_CANCELMODE);
  EXPECT_EQ(bar->GetState().PressedPart, sbpNone);
  Advance(1000);
  EXPECT_EQ(bar->GetPosition(), 0);
  Button(VK_LBUTTON, false);

  bar->SetPosition(50);
  Press(At(bar, 8, 108));
  bar->SetEnabled(false);
  // Disabling ends the press although the button is still down; the release further on must then
  // find nothing to finish.
  EXPECT_EQ(bar->GetState().PressedPart, sbpNone);
  EXPECT_TRUE(bar->GetViewInfo()->GetThumbnailRect().IsEmpty());
  Button(VK_LBUTTON, false);
}

// The UltraFlat look lights an arrow up while the mouse is over it: a highlight frame round the
// hot light face; the other arrow, and this one once the mouse has gone on, stay plain.
TEST_F(ScrollBarTest, AnUltraFlatArrowLightsUpUnderTheMouse) {
  TkxScrollBar* bar = ShownVerticalBar(99, 10);
  // The native style is switched off first, so that the kind set next decides the painter; the
  // assertion below makes sure that it did.
  bar->GetLookAndFeel()->SetNativeStyle(false);
  bar->GetLookAndFeel()->SetKind(lfUltraFlat);
  ASSERT_NE(dynamic_cast<TkxUltraFlatLookAndFeelPainter*>(bar->GetLookAndFeel()->GetPainter()), nullptr);
  // Puts red in the third byte, the order in which the captured pixels hold it.
  const auto rgb = [](TColor AColor) {
    const COLORREF c = ColorToRGB(AColor);
    return std::uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
  };
  const std::vector<std::uint32_t> plainArrow{rgb(clBtnText), rgb(clBtnFace)},
      hotArrow{rgb(clHighlight), rgb(kxHotLightColor())};
  // The frame's corner and the face beside it, of the arrow whose rectangle starts at ATop.
  const auto arrow = [&](int ATop) {
    Pump();
    auto shot = kx::win::CaptureWindow(bar->GetHandle(), true);
    return std::vector<std::uint32_t>{shot->Pixel(0, ATop) & 0xFFFFFF, shot->Pixel(2, ATop + 2) & 0xFFFFFF};
  };
  // If the two looks had the same colours, the checks below would prove nothing.
  ASSERT_NE(plainArrow, hotArrow);
  EXPECT_EQ(arrow(100), plainArrow);
  MoveTo(At(bar, 8, 108));
  EXPECT_EQ(bar->GetState().HotPart, sbpLineDown);
  EXPECT_EQ(arrow(100), hotArrow) << "the down arrow under the mouse";
  EXPECT_EQ(arrow(0), plainArrow) << "the up arrow";
  MoveTo(At(bar, 8, 80));
  EXPECT_EQ(arrow(100), plainArrow) << "the mouse on the page area";
  MoveTo(At(bar, 8, 8));
  EXPECT_EQ(arrow(0), hotArrow) << "the up arrow under the mouse";
  // The bar is 17 pixels wide, so x 40 is on the form beside it.
  MoveTo(At(bar, 40, 8));
  EXPECT_EQ(arrow(0), plainArrow) << "the mouse gone from the bar onto its form";
}

} // namespace

namespace {

// Paints every part in a colour of its own for each state, so that a picture tells which part
// was drawn where and how.
class TPartPainter : public TestPainter {
  KX_CLASS(TPartPainter, TestPainter)
  TPartPainter() : TestPainter(u"UltraFlat", lfsUltraFlat) {}
  static TColor PartColor(TkxScrollBarPart APart, TkxButtonState AState) {
    // Blue is fixed at 0xC8, green counts the state in steps of 50 and red the part in steps of
    // 40: part 3 in state 2 gives red 120 and green 100, a pair that no other part or state
    // shares.
    return TColor(0xC80000 | (int(AState) * 50) << 8 | int(APart) * 40);
  }
  // Its blue is 0x80, so it cannot be mistaken for a part.
  static constexpr TColor kBackground = TColor(0x00808080);
  // Hot tracking is on, so that the bar passes the hot state to the painter when the mouse is over
  // a part.
  bool IsButtonHotTrack() override { return true; }
  void DrawScrollBarBackground(TkxCanvas* ACanvas, const TRect& R, bool) override {
    ACanvas->FillRect(R, kBackground);
  }
  void DrawScrollBarPart(TkxCanvas* ACanvas, bool, const TRect& R, TkxScrollBarPart APart,
                         TkxButtonState AState) override {
    ACanvas->FillRect(R, PartColor(APart, AState));
  }
};
KX_CLASS_INFO(TPartPainter) {}

class ScrollBarPaintTest : public ScrollBarTest {
protected:
  void SetUp() override {
    ScrollBarTest::SetUp();
    // The test's painter uses the same name, so the registered one has to go first.
    PaintersManager()->Unregister(u"UltraFlat");
    PaintersManager()->Register(NewPainter<TPartPainter>());
  }
  // Repaints before the capture, so that the pixel shows the current state. The name hides the
  // fixture's At, which turns a point into a screen position, so the mouse calls below name that
  // one in full.
  static std::uint32_t At(TkxScrollBar* ABar, int X, int Y) {
    ABar->Repaint();
    return kx::win::CaptureWindow(ABar->GetHandle(), true)->Pixel(X, Y) & 0xFFFFFF;
  }
  static std::uint32_t Expected(TColor AColor) {
    const COLORREF rgb = ColorToRGB(AColor);
    return (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
  }
  static std::uint32_t Part(TkxScrollBarPart APart, TkxButtonState AState) {
    return Expected(TPartPainter::PartColor(APart, AState));
  }
};

TEST_F(ScrollBarPaintTest, ThePainterDrawsEachPartWhereItLiesInItsState) {
  TkxScrollBar* bar = ShownVerticalBar(99, 10);
  bar->SetPosition(45); // thumb 55..63
  const std::pair<TPoint, std::uint32_t> parts[] = {
      {{8, 8}, Part(sbpLineUp, kxbsNormal)},      {{8, 108}, Part(sbpLineDown, kxbsNormal)},
      {{8, 58}, Part(sbpThumbnail, kxbsNormal)},  {{8, 30}, Part(sbpPageUp, kxbsNormal)},
      {{8, 80}, Part(sbpPageDown, kxbsNormal)},
  };
  for (auto [point, colour] : parts) EXPECT_EQ(At(bar, point.X, point.Y), colour) << point.X << "," << point.Y;

  MoveTo(LibraryControlTest::At(bar, 8, 108));
  EXPECT_EQ(At(bar, 8, 108), Part(sbpLineDown, kxbsHot));
  EXPECT_EQ(At(bar, 8, 8), Part(sbpLineUp, kxbsNormal));
  Press(LibraryControlTest::At(bar, 8, 58));
  EXPECT_EQ(At(bar, 8, 58), Part(sbpThumbnail, kxbsPressed));
  // The down arrow was hot until the pointer left it for the thumb, and has to be drawn plain
  // again.
  EXPECT_EQ(At(bar, 8, 108), Part(sbpLineDown, kxbsNormal));
  Button(VK_LBUTTON, false);

  bar->SetEnabled(false);
  EXPECT_EQ(At(bar, 8, 8), Part(sbpLineUp, kxbsDisabled));
  // The point lies where the thumb was; a disabled bar shows only the background there.
  EXPECT_EQ(At(bar, 8, 58), Expected(TPartPainter::kBackground)) << "no thumb and no page areas";
}

} // namespace
