/*
 * Checks how page controls in style 10 draw their tabs: against a reference picture, pixel by
 * pixel, through the outline's regions and through hit testing. Each test builds its controls with
 * one helper, shows the form and pumps messages, and then asks the view info for tab rectangles
 * and the painter for output, so the layout has to be settled before a rectangle is read. Expected
 * points are written once, for a tab standing on top, and turned to the tab position under test.
 * Painting mostly goes to a white bitmap of the control's own size, where untouched pixels stay
 * white.
 */
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/qxOffice11.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "platform/win/display.h"
#include "testing/ReferenceImage.h"

namespace {

class OneNotePainterTest : public pc_test::PageControlUnitsTest {
protected:
  // Look, kind and style are fixed here so that the tests differ just in position, size and
  // captions. Style 10 has to select TkxPCOneNotePainter, because DividerPainter casts to that
  // class.
  static TkxPageControl* NewDivider(TWinControl* AParent, int X, int Y, int W, int H,
                                    TkxTabPosition APosition, std::initializer_list<String> ACaptions) {
    auto* control = Add<TkxPageControl>(AParent, X, Y, W, H);
    control->GetLookAndFeel()->SetKind(lfStandard);
    control->GetLookAndFeel()->SetNativeStyle(false);
    control->SetStyle(10);
    control->SetTabPosition(APosition);
    pc_test::AddSheets(control, ACaptions);
    return control;
  }
  // The cast yields null when the control has another painter; TheDividerSheet asserts against
  // that.
  static TkxPCOneNotePainter* DividerPainter(TkxPageControl* AControl) {
    return dynamic_cast<TkxPCOneNotePainter*>(AControl->GetPainter());
  }
  // Takes a visible index, not a page index. No test here hides a tab, so the two agree and follow
  // the order of the captions.
  static TkxTabViewInfo* DividerTab(TkxPageControl* AControl, int AVisibleIndex) {
    return AControl->GetViewInfo()->GetTabsViewInfo()->GetViewInfo(AVisibleIndex);
  }
  // A tab's extent along and across its row.
  static TSize DividerSize(TkxPageControl* AControl, int AVisibleIndex) {
    const TRect r = DividerTab(AControl, AVisibleIndex)->GetFullRect();
    const TkxTabPosition position = AControl->GetTabPosition();
    // On the left and right the row runs vertically, so width and height swap: a tab 70 wide and
    // 20 high on top and one 20 wide and 70 high on the left both give {70, 20}.
    const bool horizontal = position == tpTop || position == tpBottom;
    return horizontal ? TSize{r.Width(), r.Height()} : TSize{r.Height(), r.Width()};
  }
  // A point of a tab standing on top, turned into the tab's full rectangle at its position.
  static TPoint DividerPoint(TkxPageControl* AControl, int AVisibleIndex, TPoint ALocal) {
    const TRect r = DividerTab(AControl, AVisibleIndex)->GetFullRect();
    // Local X runs along the row from the slanted end, local Y from the outer edge towards the
    // page. Right and Bottom lie one past the last pixel, hence the -1 wherever an axis is
    // mirrored.
    switch (AControl->GetTabPosition()) {
    case tpBottom:
      return {r.Left + ALocal.X, r.Bottom - 1 - ALocal.Y};
    case tpLeft:
      // The row is read from the bottom up here: in a rectangle from (0, 0) to (20, 70), local (5,
      // 3) becomes (3, 64). On the right the same point becomes (16, 64).
      return {r.Left + ALocal.Y, r.Bottom - 1 - ALocal.X};
    case tpRight:
      return {r.Right - 1 - ALocal.Y, r.Bottom - 1 - ALocal.X};
    default:
      return {r.Left + ALocal.X, r.Top + ALocal.Y};
    }
  }
};

// A TColor may name a system colour instead of holding its value; ColorToRGB resolves it, so that
// it can be compared with a pixel read from a bitmap.
COLORREF divider_rgb(TColor AColor) { return static_cast<COLORREF>(ColorToRGB(AColor)); }

// One picture: the four positions with a selected, a hot, a disabled and a plain tab, and a narrow
// control whose navigator buttons show their four states: the arrow towards the first tab disabled,
// the other arrow normal, the go button hot and the close button pressed.
TEST_F(OneNotePainterTest, TheDividerSheet) {
  // Four columns of 230 hold controls 220 wide, the last ending at 915 of 930. The narrow strip
  // goes below them, from 255 to 295 of 300.
  TForm* form = NewForm(4 * 230 + 10, 250 + 50);
  form->SetColor(clWhite);
  const TkxTabPosition positions[] = {tpTop, tpBottom, tpLeft, tpRight};
  std::vector<TkxPageControl*> controls;
  for (int column = 0; column < 4; ++column) {
    TkxPageControl* control = NewDivider(form, 5 + column * 230, 5, 220, 240, positions[column],
                                         {u"Selected", u"Hot", u"Off", u"Plain"});
    // The captions name the state each tab ends up in: page 0 is made active, page 2 disabled, tab
    // 1 becomes hot once the form is shown, and page 3 is left alone.
    control->SetHotTrack(true);
    control->GetPages(2)->SetEnabled(false);
    control->SetActivePageIndex(0);
    controls.push_back(control);
  }
  TkxPageControl* strip =
      NewDivider(form, 5, 250 + 5, 220, 40, tpTop, {u"One", u"Two", u"Three", u"Four", u"Five"});
  strip->SetOptions(strip->GetOptions() + TkxPCOptions{pcoCloseButton, pcoGoDialog});
  strip->SetHotTrack(true);
  strip->SetActivePageIndex(1);
  form->Show();
  Pump();
  for (TkxPageControl* control : controls) {
    ASSERT_NE(DividerPainter(control), nullptr);
    // The hot tab is set directly in the view info, so the picture does not depend on where the
    // mouse is.
    control->GetViewInfo()->SetHotTrackTabVisibleIndex(1);
  }
  pc_test::ShowNavigatorButtonStates(strip);
  // Lets the repaints caused by the hot tabs and button states happen before the form is compared.
  Pump();
  pc_test::ExpectFormMatches(form, "one_note_painter_sheet");
}

// Tab is the tab whose outline is examined, Main the active page and Hot the hot tab, with -1 for
// none.
struct DividerOutlineCase {
  const char* Name;
  int Tab, Main, Hot;
};

// A main, a hot and a plain tab's outline at every position, pixel by pixel: the outer line, the
// inner line and the far side in their colours, both ends of the outer line blended with what
// lies beyond them (the control, or the left neighbour), and nothing around. A hot tab is outlined
// in one colour. The main tab's page-side row opens onto the page, blended at the slant.
TEST_F(OneNotePainterTest, OutlinesTakeTheDividerColoursPixelByPixel) {
  // The hot case makes page 2 the main one, so that tab 0 is hot without being main as well.
  const DividerOutlineCase cases[] = {{"main", 0, 0, -1}, {"hot", 0, 2, 0}, {"plain", 1, 0, -1}};
  const TColor pages[] = {clAqua, clLime, clFuchsia};
  // Entry 0 outlines the main tab, 1 a plain one and 3 a hot one; entry 5 is mixed into the inner
  // line and far side of a plain tab.
  const std::array<TColor, 6>& divider = kxPCOneNoteColors;
  TForm* form = NewForm(300, 300);
  for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
    for (const DividerOutlineCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + " at position " + std::to_string(position));
      TkxPageControl* control = NewDivider(form, 0, 0, 260, 260, position, {u"First", u"Second", u"Third"});
      control->SetColor(clYellow);
      // Every page has its own colour, different from the yellow control and the white canvas, so
      // a line blended with the wrong neighbour shows up as a wrong pixel.
      for (int i = 0; i < 3; ++i) control->GetPages(i)->SetColor(pages[i]);
      control->SetHotTrack(true);
      control->SetActivePageIndex(c.Main);
      form->Show();
      Pump();
      if (c.Hot != -1) control->GetViewInfo()->SetHotTrackTabVisibleIndex(c.Hot);
      TkxPCOneNotePainter* painter = DividerPainter(control);
      const TColor body = pages[c.Tab];
      TColor outer, inner, far;
      if (c.Hot == c.Tab) {
        outer = inner = far = divider[3];
      } else if (c.Main == c.Tab) {
        outer = divider[0];
        // The inner line is tinted with the page's own colour, and the far side is mixed from that
        // result, so the order of these two lines matters.
        inner = qxMixColors(clWhite, body, 60);
        far = qxMixColors(inner, body, 70);
      } else {
        outer = divider[1];
        inner = qxMixColors(qxMixColors(clWhite, divider[5], 50), body, 50);
        far = qxMixColors(divider[5], body, 50);
      }
      // The colour beyond the slant's foot: the first tab has the control there, a later one the
      // page colour of the tab before it.
      const TColor before = c.Tab == 0 ? clYellow : pages[c.Tab - 1];
      const TSize size = DividerSize(control, c.Tab);
      const int W = size.cx, H = size.cy;
      // The slant climbs at 45 degrees, so X + Y stays H along its outer line and H + 1 along the
      // inner one: with H = 20, (1, 19) and (17, 3) are both on the outer line. The top edge
      // begins at H + 2 and ends at W - 3, where the bevel steps down through (W - 2, 1) to (W -
      // 1, 2). The white entries lie just outside the line or within the tab, and show that the
      // outline is not filled.
      const std::vector<std::pair<TPoint, TColor>> expected = {{{0, H - 1}, qxMixColors(outer, before, 25)},
                                                               {{1, H - 1}, outer},
                                                               {{H - 3, 3}, outer},
                                                               {{H + 3, 0}, outer},
                                                               {{W - 3, 0}, outer},
                                                               {{W - 2, 1}, outer},
                                                               {{W - 1, 2}, outer},
                                                               {{W - 1, H - 1}, outer},
                                                               {{H + 2, 0}, qxMixColors(outer, clYellow, 60)},
                                                               {{2, H - 1}, inner},
                                                               {{H - 3, 4}, inner},
                                                               {{H + 2, 1}, inner},
                                                               {{W - 4, 1}, inner},
                                                               {{W - 3, 1}, far},
                                                               {{W - 2, 2}, far},
                                                               {{W - 2, H - 1}, far},
                                                               {{0, H - 2}, clWhite},
                                                               {{H + 1, 0}, clWhite},
                                                               {{W - 2, 0}, clWhite},
                                                               {{W - 1, 1}, clWhite},
                                                               {{W / 2, H / 2}, clWhite},
                                                               {{3, H - 1}, clWhite},
                                                               {{W - 3, H - 1}, clWhite}};
      // The control stands at (0, 0) and the bitmap has its size, so the tab's rectangle can be
      // used on the canvas without any offset.
      kx::graphics_test::CanvasBitmap bitmap(260, 260, clWhite);
      painter->PaintTabOutline(bitmap.Canvas, c.Tab, DividerTab(control, c.Tab)->GetFullRect());
      for (const auto& [local, colour] : expected) {
        const TPoint p = DividerPoint(control, c.Tab, local);
        EXPECT_EQ(bitmap.At(p.X, p.Y), divider_rgb(colour)) << "local " << local.X << "," << local.Y;
      }
      if (c.Main == c.Tab) {
        // A fresh bitmap shows the join by itself, without the outline already painted.
        kx::graphics_test::CanvasBitmap join(260, 260, clWhite);
        painter->PaintMainTabJoin(join.Canvas, c.Tab);
        // Y = H is the first row beyond the tab's rectangle, on the page side: r.Bottom for a tab
        // on top, r.Top - 1 for one at the bottom. The row covers X from 0 to W - 1, and the white
        // entries check that it spills neither past its ends nor back into the tab.
        const std::vector<std::pair<TPoint, TColor>> row = {
            {{-1, H}, clWhite},       {{0, H}, qxMixColors(divider[0], body, 50)},
            {{1, H}, body},           {{W / 2, H}, body},
            {{W - 1, H}, body},       {{W, H}, clWhite},
            {{W / 2, H - 1}, clWhite}};
        for (const auto& [local, colour] : row) {
          const TPoint p = DividerPoint(control, c.Tab, local);
          EXPECT_EQ(join.At(p.X, p.Y), divider_rgb(colour)) << "join at local " << local.X << "," << local.Y;
        }
      }
      // The next case puts its own control in the same place on the same form, so this one goes
      // first.
      control->Free();
    }
  }
}

// Inside the tab's rectangle the clip region is the outline with what it encloses and the
// painting region only what it encloses, at every position; the long slant cuts the start corner
// and a small bevel the end.
TEST_F(OneNotePainterTest, RegionsFollowTheOutlineAtEveryPosition) {
  TForm* form = NewForm(300, 300);
  for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
    SCOPED_TRACE("position " + std::to_string(position));
    TkxPageControl* control = NewDivider(form, 0, 0, 260, 260, position, {u"First", u"Second", u"Third"});
    form->Show();
    Pump();
    TkxPCOneNotePainter* painter = DividerPainter(control);
    kx::graphics_test::CanvasBitmap bitmap(260, 260, clWhite);
    const TRect r = DividerTab(control, 1)->GetFullRect();
    // The painted outline serves as the measure for both regions: a pixel that is no longer white
    // belongs to it.
    painter->PaintTabOutline(bitmap.Canvas, 1, r);
    std::vector<DWORD> pixels;
    bitmap.Pixels(pixels);
    // The last argument chooses the region: false includes the outline, true leaves it out. The
    // caller owns both objects and frees them below.
    TkxRegion* clip = painter->CreateTabOutlineRegion(nullptr, 1, false);
    TkxRegion* inside = painter->CreateTabOutlineRegion(nullptr, 1, true);
    int wrong = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        // The mask drops the top byte, which is not part of the colour.
        const bool outline = (pixels[std::size_t(y) * 260 + x] & 0xFFFFFF) != 0xFFFFFF;
        const bool inClip = PtInRegion(clip->GetHandle(), x, y),
                   inInside = PtInRegion(inside->GetHandle(), x, y);
        // An outline pixel must be in the clip region and not in the inner one. Any other pixel
        // must be in both, being enclosed, or in neither, being outside.
        if (outline ? !inClip || inInside : inClip != inInside) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
    const TSize size = DividerSize(control, 1);
    const int W = size.cx, H = size.cy;
    // Corner points of the outline, which the clip region has to contain. The points in the next
    // list are their neighbours one pixel further out, so a region shifted or grown by one pixel
    // fails.
    const TPoint in[] = {{0, H - 1}, {H - 3, 3}, {H + 2, 0}, {W - 3, 0}, {W - 1, 2}, {W - 1, H - 1}};
    const TPoint out[] = {{0, H - 2}, {H - 4, 3}, {H + 1, 0}, {W - 2, 0}, {W - 1, 1}};
    for (const TPoint& local : in) {
      const TPoint p = DividerPoint(control, 1, local);
      EXPECT_TRUE(PtInRegion(clip->GetHandle(), p.X, p.Y)) << "local " << local.X << "," << local.Y;
    }
    for (const TPoint& local : out) {
      const TPoint p = DividerPoint(control, 1, local);
      EXPECT_FALSE(PtInRegion(clip->GetHandle(), p.X, p.Y)) << "local " << local.X << "," << local.Y;
    }
    clip->Free();
    inside->Free();
    control->Free();
  }
}

// Neighbours overlap by the cut less 5 pixels: a tab's slant lies under its left neighbour,
// unless the tab is the main one.
TEST_F(OneNotePainterTest, ASlantLiesUnderTheLeftNeighbourUnlessItsTabIsTheMainOne) {
  TForm* form = NewForm(400, 200);
  TkxPageControl* control = NewDivider(form, 0, 0, 380, 150, tpTop, {u"One", u"Two", u"Three"});
  form->Show();
  Pump();
  TkxPCOneNotePainter* painter = DividerPainter(control);
  const int cut = painter->GetCutValue();
  // The cut follows from the tab height: a normal height of 18 gives a cut of 20, and neighbours
  // that overlap by 15.
  EXPECT_EQ(cut, painter->CalculateTabNormalHeight() + 2);
  const TRect left = DividerTab(control, 0)->GetFullRect(), right = DividerTab(control, 1)->GetFullRect();
  ASSERT_EQ(left.Right - right.Left, cut - 5);
  // The middle of the overlap, one row above the tab's last. With a cut of 20 it is 7 pixels into
  // the right tab, already past its slant, and still within the left tab, so both could claim it.
  const TPoint p{right.Left + (cut - 5) / 2, right.Bottom - 2};
  // With page 2 active neither of the two tabs is the main one, and the left one still wins the
  // point.
  for (int main : {0, 1, 2}) {
    control->SetActivePageIndex(main);
    Pump();
    EXPECT_EQ(control->GetViewInfo()->VisibleIndexOfTabAt(p.X, p.Y), main == 1 ? 1 : 0) << "main " << main;
  }
}

// Rotate changes nothing; a hot main tab, unlike a plain main tab, gets a gradient body.
TEST_F(OneNotePainterTest, NeverRotatedAndAHotMainTabIsShaded) {
  TForm* form = NewForm(300, 300);
  TkxPageControl* control = NewDivider(form, 0, 0, 260, 260, tpLeft, {u"One", u"Two"});
  control->SetHotTrack(true);
  form->Show();
  Pump();
  const TRect upright = DividerTab(control, 0)->GetFullRect();
  // The tabs are on the left, where rotating could be expected to matter; the rectangle measured
  // before must come back unchanged.
  control->SetRotate(true);
  Pump();
  EXPECT_FALSE(control->GetViewInfo()->ActuallyRotate());
  EXPECT_EQ(DividerTab(control, 0)->GetFullRect(), upright);
  const TSize size = DividerSize(control, 0);
  // Both points lie at the same place along the row and differ just in depth. Y = 3 is past the
  // outer and inner lines, which take rows 0 and 1, so the body is compared and not the outline.
  const TPoint outerSide = DividerPoint(control, 0, {size.cx / 2, 3}),
               pageSide = DividerPoint(control, 0, {size.cx / 2, size.cy - 2});
  for (bool hot : {false, true}) {
    control->GetViewInfo()->SetHotTrackTabVisibleIndex(hot ? 0 : -1);
    kx::graphics_test::CanvasBitmap bitmap(260, 260, clWhite);
    control->GetPainter()->Paint(bitmap.Canvas);
    // The two pixels must be equal for the plain main tab and differ for the hot one, so one
    // comparison covers both rounds of the loop.
    EXPECT_EQ(bitmap.At(outerSide.X, outerSide.Y) != bitmap.At(pageSide.X, pageSide.Y), hot) << "hot " << hot;
  }
}

// Controls too small for a tab, controls without tabs and tabs of no size paint at every position.
TEST_F(OneNotePainterTest, TinyControlsAndEmptyTabsPaint) {
  TForm* form = NewForm(200, 200);
  for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
    std::vector<TkxPageControl*> controls;
    // Each size is built twice, with two tabs and with none, from no area at all up to a control
    // too small for its tabs.
    for (TSize size : {TSize{0, 0}, TSize{1, 1}, TSize{6, 6}, TSize{30, 12}}) {
      controls.push_back(NewDivider(form, 0, 0, size.cx, size.cy, position, {u"One", u""}));
      controls.push_back(NewDivider(form, 40, 40, size.cx, size.cy, position, {}));
    }
    TkxPageControl* control = NewDivider(form, 50, 50, 150, 80, position, {u"One", u"Two"});
    controls.push_back(control);
    form->Show();
    Pump();
    // Set after the layout has run, so that painting and the region code meet tabs without a width
    // in a control of ordinary size.
    for (int i = 0; i < 2; ++i) DividerTab(control, i)->FNormalWidth = 0;
    for (TkxPageControl* c : controls)
      EXPECT_EQ(pc_test::PaintsInsideAndLeavesNothing(c), "")
          << "position " << position << ", " << c->GetWidth() << " by " << c->GetHeight();
    DividerPainter(control)->CreateTabOutlineRegion(nullptr, 0, true)->Free(); // fills the caches
    // Counting starts after the first region has been made and freed, so objects that stay cached
    // are not taken for leaks; from here on, what is created has to be freed again.
    const kx::testing::GdiBalance balance;
    for (int i = 0; i < 2; ++i) DividerPainter(control)->CreateTabOutlineRegion(nullptr, i, true)->Free();
    EXPECT_EQ(balance.Changes(), "") << "the outline regions are freed with their objects";
  }
}

} // namespace
