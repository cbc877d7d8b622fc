/*
 * Tests how the Tabs style of the page control is laid out and painted, mostly by comparing single
 * pixels with the colours each state should give. The usual path builds a form, sets the look and
 * pages, shows it, pumps messages so that layout and painting happen, then captures the window or
 * asks the control's painter directly. Two fixtures add to the plain one: one registers a painter
 * class with a theme of its own, the other puts replacement theme functions behind UxTheme.dll.
 * View infos and painters are read after the pump and fetched again once a size or look has
 * changed. Whole-form pictures cover what single pixels can't.
 */
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/qxThemeManager.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/modules.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

using pc_test::rgb;

// Base fixture of all the tests here. The derived fixtures put their painter class or theme
// functions in place around its SetUp and TearDown.
class TabsPainterTest : public pc_test::PageControlUnitsTest {
protected:
  // A page control of the Tabs style with one page per caption, in the standard look.
  static TkxPageControl* NewTabs(TWinControl* AParent, int X, int Y, int W, int H, TkxTabPosition APosition,
                                 std::initializer_list<String> ACaptions) {
    // The look is set on the control itself, standard and not native, because the tests expect
    // exact system colours at exact pixels. A test that wants another style sets it after this
    // returns.
    auto* control = Add<TkxPageControl>(AParent, X, Y, W, H);
    control->GetLookAndFeel()->SetKind(lfStandard);
    control->GetLookAndFeel()->SetNativeStyle(false);
    control->SetTabPosition(APosition);
    pc_test::AddSheets(control, ACaptions);
    return control;
  }
  // The index counts visible tabs, not pages. Callers ask again after a resize instead of keeping
  // the pointer.
  static TkxTabViewInfo* Tab(TkxPageControl* AControl, int AVisibleIndex) {
    return AControl->GetViewInfo()->GetTabsViewInfo()->GetViewInfo(AVisibleIndex);
  }
};

// A pixel of a tab's outline, from one of the full rectangle's sides: 'L' or 'R' across, 'T' or 'B'
// down.
struct OutlinePixel {
  // Sides come from a TRect, whose Right and Bottom lie one past the last pixel. So 'R', -1 is the
  // tab's last column and 'R', 0 the first column beyond it, where a left-hand tab meets the page.
  // For a tab from 0 to 50, 'R', -3 is x = 47.
  char XFrom;
  int DX;
  char YFrom;
  int DY;
  TColor Color;
};

// Each position has two cases: the first tab selected with the full outline checked, and the
// second tab selected with only the three pixels where its far side meets the page frame.
struct TabOutlineCase {
  TkxTabPosition Position;
  bool AtFarEdge; // the main tab ends where the control ends
  std::vector<OutlinePixel> Pixels;
};

// clTeal stands for the control's colour: the outer row's corners take it.
const TabOutlineCase kTabOutlineCases[] = {
    {tpTop,
     false,
     {{'L', 0, 'T', 2, clBtnHighlight}, {'L', 2, 'T', 0, clBtnHighlight}, {'R', -3, 'T', 0, clBtnHighlight},
      {'L', 1, 'T', 2, cl3DLight},      {'L', 2, 'T', 1, cl3DLight},      {'R', -1, 'T', 2, cl3DDkShadow},
      {'R', -2, 'T', 1, cl3DDkShadow},  {'R', -2, 'T', 2, clBtnShadow},   {'R', -2, 'B', -1, clBtnShadow},
      {'L', 0, 'B', 0, clBtnHighlight}, {'L', 1, 'B', 0, cl3DLight},      {'L', 2, 'B', 0, clBtnFace},
      {'R', -1, 'B', 0, clBtnFace},     {'L', 0, 'T', 0, clTeal},         {'L', 1, 'T', 0, clTeal},
      {'L', 0, 'T', 1, clTeal},         {'R', -1, 'T', 0, clTeal},        {'R', -1, 'T', 1, clTeal}}},
    {tpTop, true, {{'R', -3, 'B', 0, clBtnFace}, {'R', -2, 'B', 0, clBtnShadow}, {'R', -1, 'B', 0, cl3DDkShadow}}},
    {tpBottom,
     false,
     {{'L', 0, 'T', 0, clBtnHighlight}, {'L', 0, 'B', -3, clBtnHighlight}, {'L', 1, 'B', -2, clBtnHighlight},
      {'L', 1, 'T', 0, cl3DLight},      {'L', 2, 'B', -1, cl3DDkShadow},   {'R', -3, 'B', -1, cl3DDkShadow},
      {'R', -1, 'B', -3, cl3DDkShadow}, {'R', -1, 'T', 0, cl3DDkShadow},   {'L', 2, 'B', -2, clBtnShadow},
      {'R', -2, 'T', 0, clBtnShadow},   {'L', 0, 'T', -1, clBtnHighlight}, {'L', 1, 'T', -1, cl3DLight},
      {'L', 2, 'T', -1, clBtnFace},     {'R', -3, 'T', -1, clBtnFace},     {'R', -2, 'T', -1, clBtnShadow},
      {'R', -1, 'T', -1, clBtnShadow},  {'L', 0, 'B', -1, clTeal},         {'R', -1, 'B', -1, clTeal}}},
    {tpBottom, true, {{'R', -3, 'T', -1, clBtnFace}, {'R', -2, 'T', -1, clBtnShadow}, {'R', -1, 'T', -1, cl3DDkShadow}}},
    {tpLeft,
     false,
     {{'L', 0, 'B', -3, clBtnHighlight}, {'L', 0, 'T', 2, clBtnHighlight}, {'L', 2, 'T', 0, clBtnHighlight},
      {'R', -1, 'T', 0, clBtnHighlight}, {'L', 1, 'T', 2, cl3DLight},      {'R', -1, 'T', 1, cl3DLight},
      {'L', 2, 'B', -2, cl3DDkShadow},   {'L', 3, 'B', -1, cl3DDkShadow},  {'R', -1, 'B', -1, cl3DDkShadow},
      {'L', 1, 'B', -2, clBtnShadow},    {'R', -1, 'B', -2, clBtnShadow},  {'R', 0, 'T', 0, clBtnHighlight},
      {'R', 0, 'T', 1, cl3DLight},       {'R', 0, 'T', 2, clBtnFace},      {'R', 0, 'B', -1, clBtnFace},
      {'L', 0, 'T', 0, clTeal},          {'L', 0, 'B', -1, clTeal}}},
    {tpLeft, true, {{'R', 0, 'B', -3, clBtnFace}, {'R', 0, 'B', -2, clBtnShadow}, {'R', 0, 'B', -1, cl3DDkShadow}}},
    {tpRight,
     false,
     {{'L', 0, 'T', 0, clBtnHighlight}, {'R', -3, 'T', 0, clBtnHighlight}, {'R', -2, 'T', 1, clBtnHighlight},
      {'L', 0, 'T', 1, cl3DLight},      {'L', 0, 'B', -1, cl3DDkShadow},   {'R', -1, 'B', -3, cl3DDkShadow},
      {'R', -1, 'T', 2, cl3DDkShadow},  {'L', 0, 'B', -2, clBtnShadow},    {'R', -2, 'T', 2, clBtnShadow},
      {'L', -1, 'T', 0, clBtnHighlight}, {'L', -1, 'T', 1, cl3DLight},     {'L', -1, 'T', 2, clBtnFace},
      {'L', -1, 'B', -3, clBtnFace},    {'L', -1, 'B', -2, clBtnShadow},   {'L', -1, 'B', -1, clBtnShadow},
      {'R', -1, 'T', 0, clTeal},        {'R', -1, 'B', -1, clTeal}}},
    {tpRight, true, {{'L', -1, 'B', -3, clBtnFace}, {'L', -1, 'B', -2, clBtnShadow}, {'L', -1, 'B', -1, cl3DDkShadow}}},
};

// The selected tab is checked because its outline has to open into the page: the join pixels
// continue the light edges and show the button face between them.
TEST_F(TabsPainterTest, TheMainTabsOutlineJoinAndCornersAreExact) {
  for (const TabOutlineCase& c : kTabOutlineCases) {
    // Each case gets its own form, since the far-edge cases resize the control to fit one tab.
    TForm* form = NewForm(400, 300);
    TkxPageControl* control = NewTabs(form, 10, 10, 300, 200, c.Position, {u"First", u"Second"});
    control->SetColor(clTeal);
    // Decides which axis the row of tabs runs along, and so whether width or height is cut and
    // compared below.
    const bool horizontal = c.Position == tpTop || c.Position == tpBottom;
    // No navigator buttons, so the row may reach the control's end; vertical text runs downwards,
    // so the first tab is at the top.
    control->SetOptions(horizontal ? TkxPCOptions{} : TkxPCOptions{pcoTopToBottomText});
    // The second of two tabs is the last one, so only its end can be made to meet the control's
    // end.
    control->SetActivePageIndex(c.AtFarEdge ? 1 : 0);
    form->Show();
    Pump();
    // The tab's size depends on its text, so it is known only after a first layout. The control is
    // then cut to the tab's end: a tab ending at x = 90 gives a control 90 wide. The second pump
    // lays out and paints at the new size.
    if (c.AtFarEdge) {
      const TRect full = Tab(control, 1)->GetFullRect();
      if (horizontal)
        control->SetWidth(full.Right);
      else
        control->SetHeight(full.Bottom);
      Pump();
    }
    // Fetched after the resize, so that the rectangle used for the pixels is the one the final
    // picture was painted with.
    TkxTabViewInfo* tab = Tab(control, c.AtFarEdge ? 1 : 0);
    ASSERT_TRUE(tab->IsMainTab());
    const TRect full = tab->GetFullRect();
    // The expected join colours hold only in this geometry: flush with the far end in one case,
    // starting at 0 in the other. A mismatch stops the test here rather than giving a list of
    // misleading pixel failures.
    if (c.AtFarEdge) {
      ASSERT_EQ(horizontal ? full.Right : full.Bottom, horizontal ? control->GetWidth() : control->GetHeight());
    } else {
      ASSERT_EQ(horizontal ? full.Left : full.Top, 0);
    }
    auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
    ASSERT_TRUE(shot);
    for (const OutlinePixel& p : c.Pixels) {
      // Turns the side and offset into window coordinates. With a full rectangle from 0 to 50
      // across, {'R', -2} reads x = 48 and {'L', 2} reads x = 2.
      const int x = (p.XFrom == 'L' ? full.Left : full.Right) + p.DX;
      const int y = (p.YFrom == 'T' ? full.Top : full.Bottom) + p.DY;
      // The top byte is masked off on both sides, so only red, green and blue are compared. The
      // message names the pixel in the table's own notation, which makes a failing entry easy to
      // find.
      EXPECT_EQ(shot->Pixel(x, y) & 0xFFFFFF, rgb(p.Color) & 0xFFFFFF)
          << "position " << static_cast<int>(c.Position) << (c.AtFarEdge ? " at the far edge" : "") << ": "
          << p.XFrom << p.DX << ", " << p.YFrom << p.DY;
    }
    form->Free();
  }
}

// Tabs of the row farthest from the page have the control's colour in their corners; rows between
// other rows of tabs have the button face there.
TEST_F(TabsPainterTest, CornersOfInnerRowsAreButtonFace) {
  // A width of 130 is too narrow for seven captions in one row, so multi-line mode has to wrap
  // them.
  TForm* form = NewForm(400, 300);
  TkxPageControl* control =
      NewTabs(form, 10, 10, 130, 200, tpTop, {u"One", u"Two", u"Three", u"Four", u"Five", u"Six", u"Seven"});
  control->SetColor(clTeal);
  control->SetMultiLine(true);
  control->SetActivePageIndex(0);
  form->Show();
  Pump();
  // One row holds the selected tab and is skipped below, so at least three are needed to leave
  // both an outer and an inner row to look at.
  ASSERT_GE(control->GetViewInfo()->FRowCount, 3);
  auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
  ASSERT_TRUE(shot);
  // Stay at -1 until a tab of that kind has been checked. The expectations after the loop
  // therefore also fail if no outer or no inner tab was met.
  int outerTop = -1, innerTop = -1;
  const int mainRow = Tab(control, 0)->FVisibleRow;
  for (int i = 0; i < control->GetTabCount(); ++i) {
    TkxTabViewInfo* tab = Tab(control, i);
    // The main tab grows over its neighbours' corners.
    if (tab->FVisibleRow == mainRow) continue;
    const TRect full = tab->GetFullRect();
    // Visible row 0 is the one farthest from the page, which for tabs at the top is the uppermost.
    const bool outer = tab->FVisibleRow == 0;
    (outer ? outerTop : innerTop) = full.Top;
    const std::uint32_t expected = rgb(outer ? clTeal : clBtnFace);
    // Only the two upper corners are read. Right is exclusive, so the end corner is at Right - 1.
    EXPECT_EQ(shot->Pixel(full.Left, full.Top) & 0xFFFFFF, expected) << "tab " << i << ", start corner";
    EXPECT_EQ(shot->Pixel(full.Right - 1, full.Top) & 0xFFFFFF, expected) << "tab " << i << ", end corner";
  }
  EXPECT_GE(outerTop, 0);
  EXPECT_LT(outerTop, innerTop) << "the outer row is the top one";
}

// One expected glyph placement: the glyph's top-left corner for a button of the given bounds, kind
// and state.
struct GlyphCase {
  TkxPCNavigatorButton Button;
  TkxPCNavigatorButtonState State;
  TRect Bounds;
  TPoint Position;
};

// The style's own 20-pixel buttons keep their glyphs at fixed spots; the centred position is what
// taller header buttons take.
TEST_F(TabsPainterTest, NavigatorGlyphsSitAtFixedSpotsOrCentredAndDisabledOnesAreEmbossed) {
  TForm* form = NewForm(300, 200);
  TkxPageControl* control = NewTabs(form, 10, 10, 200, 150, tpTop, {u"One", u"Two"});
  form->Show();
  Pump();
  auto* painter = dynamic_cast<TkxPCTabsPainter*>(control->GetPainter());
  ASSERT_NE(painter, nullptr);
  // The fixed spots are for buttons of the style's own height, so the table below makes sense only
  // while no extra height is added.
  ASSERT_EQ(painter->GetHeaderButtonsExtraHeight(), 0);
  // A pressed button moves its glyph by one pixel both ways: the top-left arrow goes from (6, 5)
  // to (7, 6), the dialog glyph from (2, 8) to (3, 9).
  const GlyphCase fixed[] = {
      {nbTopLeft, nbsNormal, {0, 0, 17, 20}, {6, 5}},   {nbBottomRight, nbsNormal, {0, 0, 17, 20}, {8, 5}},
      {nbClose, nbsHotTrack, {0, 0, 17, 20}, {5, 5}},   {nbGoDialog, nbsNormal, {0, 0, 17, 20}, {2, 8}},
      {nbTopLeft, nbsPressed, {0, 0, 17, 20}, {7, 6}},  {nbGoDialog, nbsPressed, {0, 0, 17, 20}, {3, 9}},
  };
  for (const GlyphCase& c : fixed)
    EXPECT_EQ(painter->GetButtonGlyphPosition(c.Bounds, c.Button, c.State), c.Position)
        << "fixed " << static_cast<int>(c.Button) << " " << static_cast<int>(c.State);
  // In the centred placement the pressed arrow still moves both ways, (8, 8) to (9, 9), but the
  // dialog glyph only moves down, (7, 11) to (7, 12).
  const GlyphCase centred[] = {
      {nbTopLeft, nbsNormal, {0, 0, 21, 25}, {8, 8}},   {nbTopLeft, nbsPressed, {0, 0, 21, 25}, {9, 9}},
      {nbClose, nbsNormal, {0, 0, 21, 25}, {6, 9}},     {nbGoDialog, nbsNormal, {0, 0, 21, 25}, {7, 11}},
      {nbGoDialog, nbsPressed, {0, 0, 21, 25}, {7, 12}},
  };
  // The qualified call goes to the base class's version without virtual dispatch, so the centring
  // is tested even though this painter's buttons are 20 pixels high.
  for (const GlyphCase& c : centred)
    EXPECT_EQ(painter->TkxPCStandardPainter::GetButtonGlyphPosition(c.Bounds, c.Button, c.State), c.Position)
        << "centred " << static_cast<int>(c.Button) << " " << static_cast<int>(c.State);

  // The left arrow's tip is at its corner's left, four pixels down; a disabled one is drawn in
  // the highlight one pixel down-right with the shadow on top.
  const auto tip = [&](TkxPCNavigatorButtonState AState, int X, int Y) {
    // A fresh white bitmap for every probe, so nothing from an earlier state can be left under the
    // pixel being read.
    kx::graphics_test::CanvasBitmap bitmap(17, 20, clWhite);
    painter->PaintNavigatorButton(bitmap.Canvas, {0, 0, 17, 20}, nbTopLeft, AState);
    return bitmap.At(X, Y);
  };
  // Resolves system colour constants to real RGB values, the form in which the bitmap returns its
  // pixels.
  const auto colour = [](TColor AColor) { return static_cast<COLORREF>(ColorToRGB(AColor)); };
  // The glyph's corner is at (6, 5) by the fixed table, so the tip four rows down is at (6, 9).
  EXPECT_EQ(tip(nbsNormal, 6, 9), colour(clBtnText));
  EXPECT_EQ(tip(nbsNormal, 10, 5), colour(clBtnText));
  EXPECT_EQ(tip(nbsDisabled, 6, 9), colour(clBtnShadow));
  // This is (10, 13) moved by one pixel both ways. The shadow copy doesn't reach it, so the
  // highlight copy beneath shows; at (10, 13) itself the shadow has to win.
  EXPECT_EQ(tip(nbsDisabled, 11, 14), colour(clBtnHighlight));
  EXPECT_EQ(tip(nbsDisabled, 10, 13), colour(clBtnShadow));
}

// Each position in each state: the selected tab, a hot one, a disabled one and a plain one; then
// the same with rotated text and in several rows, and a strip with its navigator buttons.
TEST_F(TabsPainterTest, TheTabsSheet) {
  // Room for four columns of 190 by three rows of 150, plus 60 at the bottom for the strip: 770 by
  // 510.
  TForm* form = NewForm(4 * 190 + 10, 3 * 150 + 60);
  form->SetColor(clWhite);
  const TkxTabPosition positions[] = {tpTop, tpBottom, tpLeft, tpRight};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      TkxPageControl* control = NewTabs(form, 5 + column * 190, 5 + row * 150, 180, 140, positions[column],
                                        {u"Selected", u"Hot", u"Off", u"Plain"});
      control->SetHotTrack(true);
      // Page 2 is the one captioned "Off"; it supplies the disabled tab.
      control->GetPages(2)->SetEnabled(false);
      // Clears all options, so these controls have no navigator buttons. The strip below keeps its
      // default options.
      control->SetOptions({});
      if (row == 1) control->SetRotate(true);
      if (row == 2) {
        control->SetMultiLine(true);
        control->GetPages(3)->SetCaption(u"A plain tab with a long caption");
      }
      control->SetActivePageIndex(0);
    }
  }
  // Five captions in 180 pixels on a single row, so the strip has more tabs than it can show.
  TkxPageControl* strip = NewTabs(form, 5, 3 * 150 + 10, 180, 40, tpTop, {u"One", u"Two", u"Three", u"Four", u"Five"});
  form->Show();
  Pump();
  // The hot tab is set directly in each view info once the form is shown, as one mouse couldn't
  // hover over twelve controls at once. The strip is left out.
  for (int i = 0; i < form->GetControlCount(); ++i)
    if (auto* control = dynamic_cast<TkxPageControl*>(form->GetControl(i)); control && control != strip)
      control->GetViewInfo()->SetHotTrackTabVisibleIndex(1);
  // Lets the hot state be painted before the picture is compared.
  Pump();
  pc_test::ExpectFormMatches(form, "tabs_painter_sheet");
}


// The themed path with a theme of its own: each tab item upright, its top edge navy and a red mark
// in its top-left corner, so a picture shows how each tab was turned; the pane's content margins
// are fixed.
class TThemedTabsPainter : public TkxPCTabsPainter {
  KX_CLASS(TThemedTabsPainter, TkxPCTabsPainter)
  using TkxPCTabsPainter::GetNativeNavigatorButtonPartRect;
  using TkxPCTabsPainter::TkxPCTabsPainter;
  // The tests choose this painter by passing this ID to SetStyle.
  static TkxPCStyleID GetStyleID() { return 91; }
  static String GetStyleName() { return u"Themed test"; }
  // Claims no look and feel, here and in IsDefault, so the painter is reached through its style ID
  // rather than through a look.
  static bool HasLookAndFeel(TkxLookAndFeel*) { return false; }
  static bool IsDefault(TkxLookAndFeel*) { return false; }
  // Sends painting down the native path whatever theme the machine has, which keeps the pictures
  // the same everywhere.
  bool CanPaintNatively() override { return true; }
  // R is the upright tab. The base painter does the turning afterwards, so this code takes no
  // account of the tab's position.
  void PaintNativeTabBackground(HDC ADC, int ATabVisibleIndex, const TRect& R) override {
    TCanvas* dc = NewObject<TCanvas>();
    dc->SetHandle(ADC);
    TkxCanvas* canvas = NewObject<TkxCanvas>(dc);
    // The fill tells the selected tab, white, from the others.
    canvas->FillRect(R, GetTabViewInfo(ATabVisibleIndex)->IsMainTab() ? clWhite : clInfoBk);
    canvas->FillRect(TRect(R.Left, R.Top, R.Right, R.Top + 2), clNavy);
    // Drawn after the navy edge and one pixel deeper, 3 against 2, so the mark stays visible on
    // top of it.
    canvas->FillRect(TRect(R.Left, R.Top, R.Left + 3, R.Top + 3), clRed);
    // The wrapper goes before the canvas it was built on. Clearing the handle before freeing dc
    // leaves the device context with the caller, who owns it.
    canvas->Free();
    dc->SetHandle(nullptr);
    dc->Free();
  }
  // The sheet's background: the pane in its own colour.
  void PaintNativeTabSheetBackground(HDC ADC, TkxTabSheet* ATabSheet) override {
    const RECT r{0, 0, ATabSheet->GetWidth(), ATabSheet->GetHeight()};
    // The brush is a GDI object made for each call and has to be deleted here, or every paint
    // would leak one.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(clMoneyGreen));
    FillRect(ADC, &r, brush);
    DeleteObject(brush);
  }
  // Four margin widths carried in a TRect, not a rectangle: 3 at the left and top, 5 at the right
  // and bottom. The smallest pane is therefore 8 by 8.
  TRect GetFrameContentOffsets() override { return {3, 3, 5, 5}; }
  // Lets a test force a frame of any size; an empty rectangle means the inherited one.
  TRect GetFrameBorderRect() override {
    return FrameBorderRect.IsEmpty() ? TkxPCTabsPainter::GetFrameBorderRect() : FrameBorderRect;
  }
  TRect FrameBorderRect;
};
KX_CLASS_INFO(TThemedTabsPainter) {}

// Makes the themed painter class available to each test and withdraws it afterwards.
class ThemedTabsPainterTest : public TabsPainterTest {
protected:
  void SetUp() override {
    TabsPainterTest::SetUp();
    kxPCRegisterPainterClass(TkxPCPainterClass::Of<TThemedTabsPainter>());
  }
  // The class stays registered until the base teardown is done, so it is still known while that
  // runs.
  void TearDown() override {
    TabsPainterTest::TearDown();
    kxPCUnregisterPainterClass(TkxPCPainterClass::Of<TThemedTabsPainter>());
  }
  // Gives null when the control has another painter, so callers assert on the result first.
  static TThemedTabsPainter* Painter(TkxPageControl* AControl) {
    return dynamic_cast<TThemedTabsPainter*>(AControl->GetPainter());
  }
};

// Twelve painting positions: each tab position with horizontal text, with text turned upwards and
// with text turned downwards.
TEST_F(ThemedTabsPainterTest, EachPaintingPositionTurnsTheUprightTab) {
  // Columns are the four tab positions; rows are horizontal, upward and downward text.
  TForm* form = NewForm(4 * 150 + 10, 3 * 130 + 10);
  form->SetColor(clWhite);
  const TkxTabPosition positions[] = {tpTop, tpBottom, tpLeft, tpRight};
  std::vector<int> indexes;
  std::vector<TkxPageControl*> controls;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      TkxPageControl* control = NewTabs(form, 5 + column * 150, 5 + row * 130, 140, 120, positions[column],
                                        {u"Ab", u"Cd"});
      control->SetStyle(TThemedTabsPainter::GetStyleID());
      control->SetOptions(row == 2 ? TkxPCOptions{pcoTopToBottomText} : TkxPCOptions{});
      // Rotation means the opposite on the two kinds of strip. Horizontal text needs it off at the
      // top and bottom but on at the left and right; upward and downward text need the reverse.
      const bool horizontal = column < 2;
      // Text across the tab: turned on a horizontal strip, plain on a vertical one.
      control->SetRotate(horizontal ? row > 0 : row == 0);
      control->SetActivePageIndex(0);
      controls.push_back(control);
    }
  }
  form->Show();
  Pump();
  for (TkxPageControl* control : controls) {
    ASSERT_NE(Painter(control), nullptr);
    // Read from the unselected second tab, after the pump has laid it out.
    indexes.push_back(Tab(control, 1)->GetPaintingPositionIndex());
  }
  // In the order the controls were made, four to a row: horizontal text gives 1, 10, 6, 9 for top,
  // bottom, left and right, upward text 2, 11, 4, 7 and downward text 3, 12, 5, 8. Each number
  // from 1 to 12 comes up once, so no two combinations share a painting position.
  EXPECT_EQ(indexes, (std::vector<int>{1, 10, 6, 9, 2, 11, 4, 7, 3, 12, 5, 8}));
  pc_test::ExpectFormMatches(form, "tabs_painter_themed_positions");
}

// Checks the sizes the native path reports, then the lower limit on the pane's size.
TEST_F(ThemedTabsPainterTest, ThemedSizesAndThePaneAtLeastItsMargins) {
  TForm* form = NewForm(300, 200);
  TkxPageControl* control = NewTabs(form, 10, 10, 200, 150, tpTop, {u"One", u"Two"});
  control->SetStyle(TThemedTabsPainter::GetStyleID());
  form->Show();
  Pump();
  TThemedTabsPainter* painter = Painter(control);
  ASSERT_NE(painter, nullptr);
  EXPECT_EQ(painter->GetNativeButtonHeight(), 21);
  EXPECT_EQ(painter->GetHeaderButtonHeight(), 21);
  EXPECT_EQ(painter->GetNavigatorButtonWidth(nbTopLeft), 17);
  EXPECT_EQ(painter->GetNavigatorButtonWidth(nbClose), 17);
  // The dialog button takes its width from a system metric, so it is compared with that rather
  // than with a number.
  EXPECT_EQ(painter->GetNavigatorButtonWidth(nbGoDialog), GetSystemMetrics(SM_CYHSCROLL));
  // The one-pixel gap lies between the dialog and close buttons in either order; next to an arrow
  // there is none.
  EXPECT_EQ(painter->GetHeaderButtonsGap(nbGoDialog, nbClose), 1);
  EXPECT_EQ(painter->GetHeaderButtonsGap(nbClose, nbGoDialog), 1);
  EXPECT_EQ(painter->GetHeaderButtonsGap(nbTopLeft, nbBottomRight), 0);
  EXPECT_EQ(painter->GetHeaderButtonsGap(nbBottomRight, nbGoDialog), 0);
  // Dialog and close buttons lose a pixel at the top and bottom, 21 high becoming 19, while an
  // arrow fills its whole bounds.
  EXPECT_EQ(painter->GetNativeNavigatorButtonPartRect({0, 0, 17, 21}, nbGoDialog), TRect(0, 1, 17, 20));
  EXPECT_EQ(painter->GetNativeNavigatorButtonPartRect({0, 0, 17, 21}, nbClose), TRect(0, 1, 17, 20));
  EXPECT_EQ(painter->GetNativeNavigatorButtonPartRect({0, 0, 17, 21}, nbTopLeft), TRect(0, 0, 17, 21));
  // The same four widths that GetFrameContentOffsets returns.
  EXPECT_EQ(painter->GetFrameBorderWidths(), TRect(3, 3, 5, 5));

  // A frame smaller than the pane's margins is drawn as large as they are.
  kx::graphics_test::CanvasBitmap bitmap(40, 40, clWhite);
  control->SetColor(clTeal);
  // Only 2 by 2, well below the 8 by 8 that the margins need.
  painter->FrameBorderRect = TRect(10, 10, 12, 12);
  painter->PaintNativePageFrame(bitmap.Canvas);
  // Empties the override, so any later painting of this control uses its real frame again.
  painter->FrameBorderRect = TRect();
  // The frame starts at 10 and grows to 3 + 5 = 8 pixels each way, so 17 is the last teal column
  // and row and 18 is still the bitmap's white.
  EXPECT_EQ(bitmap.At(10, 10), static_cast<COLORREF>(ColorToRGB(clTeal)));
  EXPECT_EQ(bitmap.At(17, 17), static_cast<COLORREF>(ColorToRGB(clTeal)));
  EXPECT_EQ(bitmap.At(18, 17), static_cast<COLORREF>(ColorToRGB(clWhite)));
  EXPECT_EQ(bitmap.At(17, 18), static_cast<COLORREF>(ColorToRGB(clWhite)));
}

// A theme library that is active and opens every class: the tab painter's own conditions hold.
// Every part it draws is a lime fill, one pixel in from its bounds' content.
struct OpenThemes {
  // Every class opens with the same non-null handle, which the other functions ignore.
  static HTHEME OpenThemeData(HWND, LPCWSTR) { return HandleFromNumber<HTHEME>(0x300); }
  static HRESULT CloseThemeData(HTHEME) { return S_OK; }
  static BOOL IsThemeActive() { return TRUE; }
  // Reports no theme name; the colour and margin queries below fail in the same way, so the
  // painter must manage without those values.
  static HRESULT GetCurrentThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }
  // Part, state and rectangle of every part drawn.
  static inline std::vector<std::tuple<int, int, TRect>> Drawn;
  // Records the part before filling it. The header button test reads the record, while the veto
  // test looks for the lime on the screen. The clip rectangle is ignored.
  static HRESULT DrawThemeBackground(HTHEME, HDC DC, int APart, int AState, const RECT* ARect, const RECT*) {
    Drawn.emplace_back(APart, AState, TRect(*ARect));
    HBRUSH fill = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(DC, ARect, fill);
    DeleteObject(fill);
    return S_OK;
  }
  // Every part has the same size, 16 by 16, whatever is asked.
  static HRESULT GetThemePartSize(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE* ASize) {
    *ASize = SIZE{16, 16};
    return S_OK;
  }
  // Takes one pixel off each side: bounds of 0, 0, 17, 21 give a content of 1, 1, 16, 20.
  static HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* ABounds, RECT* AContent) {
    *AContent = RECT{ABounds->left + 1, ABounds->top + 1, ABounds->right - 1, ABounds->bottom - 1};
    return S_OK;
  }
  static BOOL IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) { return FALSE; }
  static HRESULT GetThemeColor(HTHEME, int, int, int, COLORREF*) { return E_FAIL; }
  static HRESULT GetThemeMargins(HTHEME, HDC, int, int, int, const RECT*, MARGINS*) { return E_FAIL; }
  static HRESULT DrawThemeParentBackground(HWND, HDC, const RECT*) { return S_OK; }
  static HRESULT DrawThemeText(HTHEME, HDC DC, int, int, LPCWSTR AText, int ACount, DWORD AFlags, DWORD,
                               const RECT* ARect) {
    // DrawTextW takes a rectangle it may change, while the caller's is const, so it works on a
    // copy.
    RECT r = *ARect;
    DrawTextW(DC, AText, ACount, &r, AFlags);
    return S_OK;
  }
};

// Runs the style's ordinary native path against the functions of OpenThemes instead of a real
// theme.
class ThemeLibraryTabsPainterTest : public TabsPainterTest {
protected:
  // The functions are registered before the base SetUp, so whatever looks them up during it
  // already finds these.
  void SetUp() override {
    using kx::win::RegisterModuleExport;
    RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &OpenThemes::OpenThemeData);
    RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &OpenThemes::CloseThemeData);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &OpenThemes::IsThemeActive);
    RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &OpenThemes::GetCurrentThemeName);
    RegisterModuleExport(u"UxTheme.dll", "DrawThemeBackground", &OpenThemes::DrawThemeBackground);
    RegisterModuleExport(u"UxTheme.dll", "GetThemePartSize", &OpenThemes::GetThemePartSize);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeBackgroundContentRect",
                         &OpenThemes::GetThemeBackgroundContentRect);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeBackgroundPartiallyTransparent",
                         &OpenThemes::IsThemeBackgroundPartiallyTransparent);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeColor", &OpenThemes::GetThemeColor);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeMargins", &OpenThemes::GetThemeMargins);
    RegisterModuleExport(u"UxTheme.dll", "DrawThemeParentBackground", &OpenThemes::DrawThemeParentBackground);
    RegisterModuleExport(u"UxTheme.dll", "DrawThemeText", &OpenThemes::DrawThemeText);
    TabsPainterTest::SetUp();
  }
  void TearDown() override {
    // The base teardown runs while the module is still registered, so windows going away can still
    // call into it.
    TabsPainterTest::TearDown();
    kx::win::UnregisterModule(u"UxTheme.dll");
    // The record is static and would otherwise carry over into the next test.
    OpenThemes::Drawn.clear();
  }
};

// A program's page control that keeps the platform theme off its tabs when it says so.
class TVetoingPageControl : public TkxPageControl {
  KX_CLASS(TVetoingPageControl, TkxPageControl)
  using TkxPageControl::TkxPageControl;
  // Reads the field on every call, so a test can switch the veto on a live control.
  bool VetoesNativePainting() override { return Veto; }
  bool Veto = false;
};
KX_CLASS_INFO(TVetoingPageControl) {}

// The tabs are painted through the theme, unless the control vetoes it or its look is not native.
TEST_F(ThemeLibraryTabsPainterTest, TheTabControlsVetoKeepsTheThemeOffItsTabs) {
  // Without this the unthemed cases would pass for the wrong reason.
  ASSERT_TRUE(qxAreThemesAvailable());
  // The look-and-feels' painters, which the program starts before them: a native look finds the
  // Tabs style among them.
  TqxUnitsScope painters({&kxLookAndFeelPaintersUnit});
  TForm* form = NewForm();
  auto* control = Add<TVetoingPageControl>(form, 10, 10, 200, 100);
  pc_test::AddSheets(control, {u"Alpha", u"Beta"});
  control->GetLookAndFeel()->SetKind(lfStandard);
  control->GetLookAndFeel()->SetNativeStyle(true);
  form->Show();
  Pump();
  ASSERT_NE(dynamic_cast<TkxPCTabsPainter*>(control->GetPainter()), nullptr);
  // Whether the unselected tab shows the theme's fill on the screen.
  const auto themed = [&] {
    // Changing the Veto field doesn't repaint anything by itself, so a repaint is forced before
    // the capture.
    control->Invalidate();
    Pump();
    auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
    // Samples the unselected tab four pixels in from its left at mid-height, inside the area that
    // the theme functions fill with lime.
    const TRect tab = Tab(control, 1)->GetVisibleRect();
    return shot && (shot->Pixel(tab.Left + 4, tab.CenterPoint().Y) & 0xFFFFFF) == rgb(clLime);
  };
  struct Case {
    bool Native, Veto, Themed;
  };
  // Themed only when the look is native and nothing vetoes. The other two cases each take away one
  // of those conditions.
  for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    control->GetLookAndFeel()->SetNativeStyle(c.Native);
    control->Veto = c.Veto;
    // Looked up after the look has been changed, not kept from the previous round.
    auto* painter = dynamic_cast<TkxPCTabsPainter*>(control->GetPainter());
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->CanPaintNatively(), c.Themed) << c.Native << c.Veto;
    EXPECT_EQ(themed(), c.Themed) << c.Native << c.Veto;
  }
  form->Free();
}

// A program's header button is the theme's push button, in the state the mouse gives it.
TEST_F(ThemeLibraryTabsPainterTest, AThemedHeaderButtonIsAPushButtonInTheMousesState) {
  // As in the veto test, the look-and-feel painters must be started before the native look is
  // chosen.
  TqxUnitsScope painters({&kxLookAndFeelPaintersUnit});
  TForm* form = NewForm();
  auto* control = Add<TkxPageControl>(form, 10, 10, 200, 100);
  pc_test::AddSheets(control, {u"Alpha", u"Beta"});
  control->GetLookAndFeel()->SetKind(lfStandard);
  control->GetLookAndFeel()->SetNativeStyle(true);
  control->GetProperties()->SetHotTrack(true);
  TkxPCButton* button = control->GetProperties()->GetCustomButtons()->GetButtons()->Add();
  // Placed in the header, the button shows up among the navigator button infos, where the lookup
  // below finds it at index 0.
  button->SetPosition(pcbpHeader);
  form->Show();
  Pump();
  // If the native path weren't taken, no theme part would be drawn and every state below would
  // read as 0.
  ASSERT_TRUE(control->GetPainter()->CanPaintNatively());
  // The layout makes the header buttons anew: the button's bounds are looked up each time.
  const auto bounds = [&] {
    auto* header =
        dynamic_cast<TkxPCHeaderButtonViewInfo*>(control->GetViewInfo()->GetNavigatorButtonInfos(0));
    return header ? header->FBounds : TRect();
  };
  ASSERT_FALSE(bounds().IsEmpty());
  // The push button's state as the screen last drew the button, or 0.
  const auto drawn = [&] {
    // Emptied first, so that only parts drawn by this repaint count.
    OpenThemes::Drawn.clear();
    control->Invalidate();
    Pump();
    int state = 0;
    // Matches on part and exact bounds, as other parts go into the same record. If the button was
    // drawn more than once, the last state wins.
    for (const auto& [part, partState, rect] : OpenThemes::Drawn)
      if (part == 1 && rect == bounds()) state = partState;
    return state;
  };
  // Both points are in screen coordinates, which the injected mouse moves take.
  const POINT over = Screen(control, bounds().CenterPoint()), away = Screen(control, TPoint(100, 80));
  // Puts the mouse in a known place first, so the normal state doesn't depend on where it was
  // before.
  kx::win::InjectMouseMove(away);
  EXPECT_EQ(drawn(), 1) << "normal";
  kx::win::InjectMouseMove(over);
  EXPECT_EQ(drawn(), 2) << "hot";
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  EXPECT_EQ(drawn(), 3) << "pressed";
  // The mouse leaves before the button is released, so the button is neither hot nor pressed when
  // it is disabled, and state 4 can come only from SetEnabled.
  kx::win::InjectMouseMove(away);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  button->SetEnabled(false);
  EXPECT_EQ(drawn(), 4) << "disabled";
  form->Free();
}

} // namespace
