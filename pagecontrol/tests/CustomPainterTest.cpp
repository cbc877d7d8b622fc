/*
 * Checks the base tab painter's drawing and measuring apart from a real window. A test lays out a
 * control with tabs of fixed size, then either asks the painter for rectangles, sizes and colours
 * or lets it draw into a bitmap in memory. There the tabs, frame, page and background have flat
 * colours of their own, so the box and the pixel count of a colour show which stage drew where.
 * Some tests set the view info's fields by hand after the layout, so that the expected numbers do
 * not hang on font metrics.
 */
#include <array>
#include <memory>

#include "controls/kxLookAndFeelPainters.h"
#include "pagecontrol/tests/TestTabControl.h"
#include "testing/ReferenceImage.h"

namespace pc_test {
namespace {

using kx::graphics_test::CanvasBitmap;

// A COLORREF keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 blue. The dark button
// faces tested below read the same way: 0x000080 is a dark red, 0x800000 a dark blue.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kSilver = 0xC0C0C0;

class CustomPainterTest : public TabControlTest {
protected:
  // A control of the size with the captions in one row at the position, 40 long with a gap of 2.
  TTestPainter* Lay(std::initializer_list<const char16_t*> ACaptions, TkxTabPosition APosition = tpTop,
                    TRect ABounds = {0, 0, 100, 60}) {
    // The captions are added to the tabs already there. A test that calls this again with captions
    // has to clear the tabs first, or the old ones stay in the row.
    for (const char16_t* caption : ACaptions) Control->GetProperties()->GetTabs()->Add(caption);
    Control->GetProperties()->SetTabPosition(APosition);
    Control->Bounds = ABounds;
    TTestPainter* painter = Control->Layout<TTestPainter>();
    // Done after the layout so that it overrides the measured widths: tab 0 spans 0 to 40, tab 1
    // spans 42 to 82 and tab 2 spans 84 to 124.
    Control->PlaceTabsInRow(40, 2);
    return painter;
  }
};

// The four counts add up to the whole bitmap: 1600 red, 544 blue, 3456 white and 400 silver make
// 6000, which is 100 by 60. No pixel keeps the green the bitmap began with.
TEST_F(CustomPainterTest, EachStageTakesWhatItPaintedOutOfTheClipAndTheBackgroundFillsTheRest) {
  TTestPainter* painter = Lay({u"A", u"B"});
  Control->GetProperties()->SetShowFrame(true);
  painter->FrameBorderWidth = 2;
  CanvasBitmap b(100, 60, clGreen);
  painter->Paint(b.Canvas);
  int red, blue, white, silver;
  EXPECT_EQ(b.InkOf(kRed, &red), TRect(0, 0, 82, 20));
  EXPECT_EQ(b.InkOf(kBlue, &blue), TRect(0, 20, 100, 60));
  EXPECT_EQ(b.InkOf(kWhite, &white), TRect(2, 22, 98, 58));
  // Only the count is of use here: the silver lies in the gap as well as to the right of the tabs,
  // so its box would take in the second tab.
  b.InkOf(kSilver, &silver);
  EXPECT_EQ(red, 2 * 40 * 20);
  EXPECT_EQ(blue, 100 * 40 - 96 * 36) << "the frame around the page";
  EXPECT_EQ(white, 96 * 36);
  EXPECT_EQ(silver, 100 * 20 - red) << "the background, only beside the tabs";
  // Column 41 is in the 2 pixel gap between the tabs (40 to 42), so the background has to reach
  // between them too.
  EXPECT_EQ(b.At(41, 5), kSilver);
}

struct PageCase {
  TkxTabPosition Position;
  TRect Frame;
  TRect Page;
  TRect TabsArea;
};
// The control is 100 by 60 and a row is 20 deep. The frame is what the row leaves over, the page
// is the frame less 2 pixels on each side, and the tabs area takes the full length of its edge
// even though there are no tabs.
const PageCase kPageCases[] = {
    {tpTop, {0, 20, 100, 60}, {2, 22, 98, 58}, {0, 0, 100, 20}},
    {tpBottom, {0, 0, 100, 40}, {2, 2, 98, 38}, {0, 40, 100, 60}},
    {tpLeft, {20, 0, 100, 60}, {22, 2, 98, 58}, {0, 0, 20, 60}},
    {tpRight, {0, 0, 80, 60}, {2, 2, 78, 58}, {80, 0, 100, 60}},
};

TEST_F(CustomPainterTest, ThePageLiesBesideTheRowsAndInsideTheFrame) {
  for (const PageCase& c : kPageCases) {
    SCOPED_TRACE(c.Position);
    TTestPainter* painter = Lay({}, c.Position);
    Control->GetProperties()->SetShowFrame(true);
    painter->FrameBorderWidth = 2;
    EXPECT_EQ(painter->GetFrameRect(), c.Frame);
    EXPECT_EQ(painter->GetPageClientBounds(), c.Page);
    EXPECT_EQ(Control->FViewInfo->PageClientRect(), c.Page);
    EXPECT_EQ(Control->FViewInfo->TabsAreaRect(), c.TabsArea);
    // These are four distances, not a rectangle: 22 is the row's 20 plus the border's 2. They stay
    // the same for every position, unlike the bounds above.
    EXPECT_EQ(painter->GetPageClientOffsets(), TRect(2, 22, 2, 2)) << "for a top row";
    // Without a frame the page client is the frame rectangle.
    Control->GetProperties()->SetShowFrame(false);
    // FrameBorderWidth is still 2 at this point, so it is the ShowFrame option alone that decides
    // whether the border is taken off.
    EXPECT_EQ(painter->GetPageClientBounds(), c.Frame);
  }
  // Rows that take the control's whole height leave no page.
  TTestPainter* painter = Lay({u"A"}, tpTop, {0, 0, 100, 20});
  // The row is 20 deep and so is the control, which leaves a page of no height. The rectangles
  // then come back empty rather than as a strip 100 wide and 0 high.
  EXPECT_FALSE(painter->IsPageClientVisible());
  EXPECT_EQ(painter->GetFrameRect(), TRect());
  EXPECT_EQ(painter->GetPageClientBounds(), TRect());
  CanvasBitmap b(100, 20, clGreen);
  painter->Paint(b.Canvas);
  EXPECT_EQ(b.InkOf(kRed), TRect(0, 0, 40, 20));
  EXPECT_EQ(b.InkBesides(kRed), TRect(40, 0, 100, 20)) << "the background beside the tab";
}

// Rect is where the tab lies after turning, so the left and right cases are 6 wide and 10 high
// instead of 10 by 6. Corner and Last are where the second and third points of the L must land.
struct PolylineCase {
  TkxTabPosition Position;
  TRect Rect;
  TRect Ink;
  TPoint Corner;
  TPoint Last;
};
// An L given for a top tab in the rectangle turned about its bottom-left corner: up the start
// side from the page, then along the outer edge.
const PolylineCase kPolylineCases[] = {
    {tpTop, {10, 14, 20, 20}, {10, 14, 20, 20}, {10, 14}, {19, 14}},
    {tpBottom, {10, 14, 20, 20}, {10, 14, 20, 20}, {10, 19}, {19, 19}},
    {tpLeft, {10, 10, 16, 20}, {10, 10, 16, 20}, {10, 19}, {10, 10}},
    {tpRight, {10, 10, 16, 20}, {10, 10, 16, 20}, {15, 19}, {15, 10}},
};

TEST_F(CustomPainterTest, PolylinesForATopTabTurnToEveryPositionWithTheirLastPoint) {
  TTestPainter* painter = Lay({});
  for (const PolylineCase& c : kPolylineCases) {
    SCOPED_TRACE(c.Position);
    CanvasBitmap b(24, 24);
    // The points are the same for every position. For a left tab the line starts at (15, 19), runs
    // left to the corner (10, 19) and then up to (10, 10).
    painter->DrawRotatedPolyline(b.Canvas, c.Rect, clBlue, c.Position, {{10, 19}, {10, 14}, {19, 14}});
    int count;
    EXPECT_EQ(b.InkOf(kBlue, &count), c.Ink);
    // Six pixels up the side and ten along the edge share the corner, which makes 15. A line that
    // left out its last point would give 14.
    EXPECT_EQ(count, 15);
    EXPECT_EQ(b.At(c.Corner.X, c.Corner.Y), kBlue);
    EXPECT_EQ(b.At(c.Last.X, c.Last.Y), kBlue);
  }
}

struct CaptionCase {
  const char* Name;
  TkxTabPosition Position;
  bool TopToBottom;
  bool Shadow;
  bool Enabled;
  // The order counts: the highlight is drawn first and the shadow colour over it.
  std::vector<std::pair<TPoint, TColor>> Drawn; // offset from the caption rectangle, font colour
};
// The highlight lies one pixel on in reading direction and one pixel below the text, as the text
// sees it. Reading upwards, "on" is up and "below" is to the right, so (1, 1) becomes (1, -1);
// reading downwards it becomes (-1, 1).
const CaptionCase kCaptionCases[] = {
    {"enabled", tpTop, false, true, true, {{{0, 0}, clBtnText}}},
    {"disabled", tpTop, false, true, false, {{{1, 1}, clBtnHighlight}, {{0, 0}, clBtnShadow}}},
    {"disabled, reading upwards",
     tpLeft,
     false,
     true,
     false,
     {{{1, -1}, clBtnHighlight}, {{0, 0}, clBtnShadow}}},
    {"disabled, reading downwards",
     tpLeft,
     true,
     true,
     false,
     {{{-1, 1}, clBtnHighlight}, {{0, 0}, clBtnShadow}}},
    {"disabled, without the shadow", tpTop, false, false, false, {{{0, 0}, clBtnHighlight}}},
};

TEST_F(CustomPainterTest, ADisabledCaptionIsEmbossedAlongTheRotation) {
  for (const CaptionCase& c : kCaptionCases) {
    SCOPED_TRACE(c.Name);
    TTestPainter* painter = Lay({u"Settings"}, c.Position);
    TkxPCOptions options = Control->GetProperties()->GetOptions();
    // The option is set or removed in every case because the control lives through the whole loop;
    // otherwise the last case would inherit it from the one before.
    Control->GetProperties()->SetOptions(c.TopToBottom ? options + pcoTopToBottomText
                                                       : options - pcoTopToBottomText);
    painter->Shadow = c.Shadow;
    CanvasBitmap b(100, 60);
    b.Canvas->GetFont()->SetColor(clBtnText);
    std::vector<std::pair<TPoint, TColor>> drawn;
    const TRect r{20, 20, 60, 36};
    // Notes each pass of the text with the font colour at that moment. The size must stay that of
    // the caption's rectangle, as embossing moves the text and never shrinks it.
    painter->OnText = [&](TkxCanvas* ACanvas, const TRect& ARect) {
      drawn.push_back({{ARect.Left - r.Left, ARect.Top - r.Top}, ACanvas->GetFont()->GetColor()});
      EXPECT_EQ(ARect.Size(), r.Size());
    };
    // The yellow passed in turns up as a font colour in no case; an enabled caption keeps the
    // clBtnText set on the canvas.
    painter->PaintTabCaption(b.Canvas, r, 0, clYellow, c.Enabled, u"Settings");
    EXPECT_EQ(drawn, c.Drawn);
    // Without this the next Lay would add a second caption behind this one.
    Control->GetProperties()->GetTabs()->Clear();
  }
}

TEST_F(CustomPainterTest, TabButtonsAreDrawnUprightInTheTurnedText) {
  TTestPainter* painter = Lay({u"Settings"}, tpLeft, {0, 0, 24, 64});
  // The expected pixels hold only for text that reads upwards, so the test stops here if the
  // control turns it another way.
  ASSERT_EQ(Control->FViewInfo->GetTextRotationAngle(), raPlus90);
  TkxTabViewInfo* tab = Control->Tab(0);
  auto* close = NewObject<TkxPCTabCloseButtonViewInfo>(tab);
  close->FBounds = {3, 4, 17, 20};
  tab->FButtonInfos->Add(close);
  auto* custom = NewObject<TTestTabButtonViewInfo>(tab);
  custom->FBounds = {3, 24, 17, 40};
  tab->FButtonInfos->Add(custom);
  CanvasBitmap b(24, 64);
  painter->PaintTabButtons(b.Canvas, 0);
  // Each arrow is drawn pointing up in a frame turned back with the text, so it points left: its
  // bar down the left side, its stem across.
  EXPECT_EQ(b.At(5, 6), kWhite);
  EXPECT_EQ(b.At(5, 17), kWhite);
  EXPECT_EQ(b.At(14, 11), kWhite);
  EXPECT_EQ(b.At(10, 6), 0x000080u) << "the close button's face";
  EXPECT_EQ(b.At(10, 26), 0x800000u) << "the custom button's face";
  // The box is exactly the two buttons' bounds joined, from the top of the first to the bottom of
  // the second, so the turned drawing spills over neither.
  EXPECT_EQ(b.InkBesides(kWhite), TRect(3, 4, 17, 40));
  kx::testing::ExpectMatchesReference(*b.Picture(), "pagecontrol_turned_tab_buttons");

  // A disabled tab's buttons are disabled; the close button grows with taller tab buttons.
  Control->GetProperties()->GetTabs()->GetTabs(0)->SetEnabled(false);
  EXPECT_EQ(close->GetState(), nbsDisabled);
  Control->FViewInfo->FTabButtonHeight = 28;
  EXPECT_EQ(close->GetWidth(), 32) << "16 wide at 14 high, so at 28";
  // Only the close button grows with the height; the custom button still counts 16.
  EXPECT_EQ(painter->CalculateTabButtonsAreaWidth(0), 32 + 3 + 16 + 4);
}

// A look-and-feel painter that notes the small buttons it is asked for.
class TButtonsLog : public TkxCustomLookAndFeelPainter {
  KX_CLASS(TButtonsLog, TkxCustomLookAndFeelPainter)
  struct Entry {
    bool Close;
    TRect Rect;
    TkxButtonState State;
    bool operator==(const Entry&) const = default;
  };
  // Notes the call and draws nothing, so any ink on the canvas must come from the style itself.
  void DrawSmallButton(TkxCanvas*, const TRect& R, TkxButtonState AState) override {
    Drawn.push_back({false, R, AState});
  }
  void DrawSmallCloseButton(TkxCanvas*, const TRect& R, TkxButtonState AState) override {
    Drawn.push_back({true, R, AState});
  }
  std::vector<Entry> Drawn;
};

// A style that shares its look-and-feel's buttons.
class TSharedButtonsPainter : public TTestPainter {
  KX_CLASS(TSharedButtonsPainter, TTestPainter)
  using TTestPainter::TTestPainter;
  bool UsesLookAndFeelButtons() override { return true; }
  // Null is a valid answer and makes the style fall back to its own buttons. The painter does not
  // own the object; the test does.
  TkxCustomLookAndFeelPainter* BaseLookAndFeelPainter() override { return Shared; }
  TRect GetTabButtonBackgroundOutsets() override { return {1, 2, 3, 4}; }
  TkxCustomLookAndFeelPainter* Shared = nullptr;
};

KX_CLASS_INFO(TButtonsLog) {}
KX_CLASS_INFO(TSharedButtonsPainter) {}

TEST_F(CustomPainterTest, AStyleSharingTheLookAndFeelsButtonsHasThemDrawnByItsPainter) {
  Control->GetProperties()->GetTabs()->Add(u"Settings");
  auto* painter = Control->Layout<TSharedButtonsPainter>();
  Control->PlaceTabsInRow(60);
  TkxTabViewInfo* tab = Control->Tab(0);
  auto* close = NewObject<TkxPCTabCloseButtonViewInfo>(tab);
  close->FBounds = {40, 3, 54, 17};
  tab->FButtonInfos->Add(close);
  auto* custom = NewObject<TTestTabButtonViewInfo>(tab);
  custom->FBounds = {20, 3, 36, 17};
  tab->FButtonInfos->Add(custom);
  std::unique_ptr<TButtonsLog> log(NewObject<TButtonsLog>());
  painter->Shared = log.get();
  CanvasBitmap b(100, 60);

  painter->PaintTabButtons(b.Canvas, 0);
  using E = TButtonsLog::Entry;
  // Left and top move outwards by 1 and 2, right and bottom by 3 and 4: {20, 3, 36, 17} becomes
  // {19, 1, 39, 21}.
  EXPECT_EQ(log->Drawn, (std::vector<E>{{true, {40, 3, 54, 17}, kxbsNormal}, {false, {19, 1, 39, 21}, kxbsNormal}}))
      << "the close button on its bounds; a custom button's background grown by the outsets";
  EXPECT_EQ(b.InkBesides(kWhite), TRect()) << "the style itself draws neither";

  log->Drawn.clear();
  Control->GetProperties()->GetTabs()->GetTabs(0)->SetEnabled(false);
  painter->PaintTabButtons(b.Canvas, 0);
  EXPECT_EQ(log->Drawn, (std::vector<E>{{true, {40, 3, 54, 17}, kxbsDisabled}, {false, {19, 1, 39, 21}, kxbsDisabled}}));

  // Without a look-and-feel painter the style draws its own buttons.
  log->Drawn.clear();
  painter->Shared = nullptr;
  painter->PaintTabButtons(b.Canvas, 0);
  EXPECT_TRUE(log->Drawn.empty());
  // UsesLookAndFeelButtons still answers true, so it is the missing painter that brings the
  // style's own drawing back.
  EXPECT_NE(b.InkBesides(kWhite), TRect());
}

TEST_F(CustomPainterTest, ATabShowsItsImageCaptionAndButtonsInItsOwnFont) {
  TTestPainter* painter = Lay({u"Settings"});
  TCustomImageList images(8, 8);
  images.AddMasked(kx::graphics_test::SolidBitmap(8, 8, clGreen).get(), clNone);
  Control->GetProperties()->SetImages(&images);
  Control->GetProperties()->GetTabs()->GetTabs(0)->SetImageIndex(0);
  TkxTabViewInfo* tab = Control->Tab(0);
  tab->FImageRect = {2, 6, 10, 14};
  tab->FTextRect = {12, 2, 80, 18};
  auto* close = NewObject<TkxPCTabCloseButtonViewInfo>(tab);
  close->FBounds = {84, 3, 98, 17};
  tab->FButtonInfos->Add(close);
  // Starts as a colour the check does not accept, so the test also fails if the handler is not
  // called.
  TColor prepared = clNone;
  Control->GetProperties()->SetOnPrepareTabCanvasFont([&](TkxTab* ATab, TkxCanvas* ACanvas) {
    EXPECT_EQ(ATab, tab->FTab);
    prepared = ACanvas->GetFont()->GetColor();
  });
  CanvasBitmap b(100, 20);
  painter->PaintTabContent(b.Canvas, 0);
  EXPECT_EQ(prepared, clBtnText) << "the painter's colour, not the control font's";
  EXPECT_EQ(b.InkOf(0x008000), TRect(2, 6, 10, 14));
  int inked = 0;
  const TRect text = b.InkOf(0, &inked);
  // The exact number of black pixels depends on how the font is drawn, so the test asks only for
  // some ink, kept within the text rectangle's 12 to 80.
  EXPECT_GT(inked, 20) << "the caption";
  EXPECT_GE(text.Left, 12);
  EXPECT_LE(text.Right, 80);
  EXPECT_EQ(b.InkOf(0x000080), TRect(84, 3, 98, 17)) << "the close button's face";
  // The image list is a local and the control outlives it, so the control has to let go of it
  // first.
  Control->GetProperties()->SetImages(nullptr);
}

// X is the middle of the arrows: each rectangle reaches one pixel to either side of it, around the
// row's top edge at 0 and its bottom edge at 20.
struct ArrowCase {
  const char* Name;
  int Dragged, Hit, Destination;
  int X;
};
// The first two cases share hit tab and destination; the dragged tab's side decides. Coming from
// tab 0 it goes behind tab 1, so the arrows stand at tab 2's start, 84; coming from tab 2 it goes
// before tab 1, at 42.
const ArrowCase kArrowCases[] = {
    {"after the hit tab, at the neighbour", 0, 1, 1, 84},
    {"before the hit tab, at its edge", 2, 1, 1, 42},
    {"after the last tab", 0, 2, 3, 124},
    {"before the first tab", 2, 0, 0, 0},
};

TEST_F(CustomPainterTest, DragArrowsMarkTheGapOnTheDestinationSide) {
  TTestPainter* painter = Lay({u"A", u"B", u"C"}, tpTop, {0, 0, 200, 60});
  std::array<TRect, 2> rects;
  for (const ArrowCase& c : kArrowCases) {
    painter->GetDragDestinationArrowRects(c.Dragged, c.Hit, rects, c.Destination);
    EXPECT_EQ(rects[0], TRect(c.X - 1, -1, c.X + 1, 1)) << c.Name;
    EXPECT_EQ(rects[1], TRect(c.X - 1, 19, c.X + 1, 21)) << c.Name;
  }
  // A neighbour in another row is no neighbour.
  Control->Tab(2)->FVisibleRow = 1;
  painter->GetDragDestinationArrowRects(0, 1, rects, 1);
  // With tab 2 in another row, the arrows fall back to the hit tab's own end at 82 instead of 84.
  EXPECT_EQ(rects[0], TRect(81, -1, 83, 1));

  // Left tabs read upwards: the row runs from the bottom, and the arrows lie across it.
  Control->GetProperties()->GetTabs()->Clear();
  painter = Lay({u"A", u"B"}, tpLeft, {0, 0, 60, 200});
  // Tab 0 now covers 80 to 120 and tab 1, the next in reading order, 38 to 78 above it. The arrows
  // mark the neighbour's near edge at 78.
  Control->Tab(0)->FNormalPosition = {0, 80};
  Control->Tab(1)->FNormalPosition = {0, 38};
  painter->GetDragDestinationArrowRects(0, 0, rects, 1);
  EXPECT_EQ(rects[0], TRect(-1, 77, 1, 79));
  EXPECT_EQ(rects[1], TRect(19, 77, 21, 79));
}

TEST_F(CustomPainterTest, TheBaseAnswersSizesColoursAndStates) {
  TTestPainter* painter = Lay({u"A", u"B", u"C"});
  EXPECT_EQ(painter->GetTabButtonsOffsets(-1), TRect(4, 2, 0, 2));
  EXPECT_EQ(painter->GetTabButtonsOffsets(0), TRect(4, 3, 0, 2)) << "across as the image";
  Control->FViewInfo->FTabButtonHeight = 14;
  EXPECT_EQ(painter->CalculateTabButtonsHeight(0), 3 + 14 + 2);
  EXPECT_EQ(painter->CalculateTabButtonWidth(0), 4 + 16);
  painter->InvalidateTab(1);
  // Just the tab's own rectangle is repainted, without the gap or its neighbours.
  EXPECT_EQ(Control->Invalidated, std::vector<TRect>{TRect(42, 0, 82, 20)});

  Control->GetProperties()->GetTabs()->GetTabs(1)->SetHighlighted(true);
  Control->FViewInfo->FHotTrackTabVisibleIndex = 2;
  EXPECT_EQ(painter->GetTabTextColor(0), clBtnText);
  EXPECT_EQ(painter->GetTabTextColor(1), clHighlightText);
  EXPECT_EQ(painter->GetTabTextColor(2), clHotLight);
  EXPECT_EQ(painter->GetPageColor(), clWhite);
  EXPECT_EQ(painter->GetBackgroundColor(), clSilver);
  Control->Color = clNone;
  // A control colour of clNone means no colour of its own, and the button face stands in for it.
  EXPECT_EQ(painter->GetBackgroundColor(), clBtnFace);

  // Rotated tabs centre their content without offsets across; the main tab of a row turned half
  // round swaps them.
  TRect offsets{0, 3, 0, 5};
  painter->CorrectTabContentVerticalOffsets(0, offsets);
  EXPECT_EQ(offsets, TRect(0, 3, 0, 5));
  Control->GetProperties()->SetRotate(true);
  // The same offsets go in again, still 3 and 5 after the first call, so the zeros come from the
  // rotation alone.
  painter->CorrectTabContentVerticalOffsets(0, offsets);
  EXPECT_EQ(offsets, TRect(0, 0, 0, 0));

  painter->PaintTabDragImage(nullptr, 0);
  EXPECT_TRUE(painter->DragImagePainted);
  EXPECT_FALSE(painter->GetIsDragImagePainted());
}

} // namespace
} // namespace pc_test
