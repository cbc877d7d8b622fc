#include <map>
#include <memory>
#include <string>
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
#include "testing/ReferenceImage.h"

namespace {

using kx::graphics_test::CanvasBitmap;

class RowPaintersTest : public pc_test::PageControlUnitsTest {
protected:
  static TkxPageControl* NewRowControl(TWinControl* AParent, int X, int Y, int W, int H, TkxPCStyleID AStyle,
                                       TkxTabPosition APosition, std::initializer_list<String> ACaptions,
                                       TkxPCOptions AOptions = {}) {
    auto* control = Add<TkxPageControl>(AParent, X, Y, W, H);
    control->GetLookAndFeel()->SetNativeStyle(false);
    control->SetStyle(AStyle);
    control->SetTabPosition(APosition);
    control->SetOptions(AOptions);
    pc_test::AddSheets(control, ACaptions);
    return control;
  }
  static TkxTabViewInfo* Tab(TkxPageControl* AControl, int AVisibleIndex) {
    return AControl->GetViewInfo()->GetTabsViewInfo()->GetViewInfo(AVisibleIndex);
  }
  template <class T> static T* Painter(TkxPageControl* AControl) {
    return dynamic_cast<T*>(AControl->GetPainter());
  }
  static COLORREF Colour(TColor AColor) { return static_cast<COLORREF>(ColorToRGB(AColor)); }
};

// Each style at the four tab positions: a selected, a hot, a disabled and plain tabs, and the
// navigator buttons normal, hot (go) and pressed (close), the arrow towards the first tab disabled,
// each with its frame; below them multi-line controls without a frame whose second page has a
// colour of its own, the first with rows on both sides of the page.
TEST_F(RowPaintersTest, SheetsOfEachStyle) {
  const struct {
    TkxPCStyleID Style;
    const char* Reference;
    TkxPCOptions Options;
  } styles[] = {{5, "extra_flat_painter_sheet", {}},
                {6, "ultra_flat_painter_sheet", {}},
                {8, "office11_painter_sheet", {pcoGradient, pcoGradientClientArea}},
                {8, "office11_painter_sheet_flat", {}}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.Reference);
    TForm* form = NewForm(4 * 190 + 10, 150 + 10 + 120);
    form->SetColor(clWhite);
    const TkxTabPosition positions[] = {tpTop, tpBottom, tpLeft, tpRight};
    const TkxPCOptions options = s.Options + TkxPCOptions{pcoCloseButton, pcoGoDialog};
    std::vector<TkxPageControl*> controls;
    for (int column = 0; column < 4; ++column) {
      TkxPageControl* control =
          NewRowControl(form, 5 + column * 190, 5, 180, 150, s.Style, positions[column],
                        {u"Selected", u"Hot", u"Off", u"Plain", u"More", u"Last"}, options);
      control->SetHotTrack(true);
      control->SetShowFrame(true);
      control->GetPages(2)->SetEnabled(false);
      control->SetActivePageIndex(0);
      controls.push_back(control);
    }
    const TkxPCOptions multiOptions = s.Options + pcoUsePageColorForTab;
    const TkxTabPosition multiPositions[] = {tpTop, tpBottom, tpRight};
    for (int k = 0; k < 3; ++k) {
      TkxPageControl* control = NewRowControl(
          form, 5 + k * 253, 165, 245, 110, s.Style, multiPositions[k],
          {u"First", u"Coloured", u"Third", u"Fourth", u"Fifth", u"Sixth", u"Seventh"}, multiOptions);
      control->SetMultiLine(true);
      // The main tab's row in the middle: the rows after it go to the page's far side.
      control->SetScrollOpposite(k == 0);
      control->GetPages(1)->SetColor(TColor(0x80C0FF));
      control->GetPages(1)->SetParentColor(false);
      control->SetActivePageIndex(k == 0 ? 0 : k == 1 ? 3 : 1);
    }
    form->Show();
    Pump();
    for (TkxPageControl* control : controls) {
      control->GetViewInfo()->SetHotTrackTabVisibleIndex(1);
      pc_test::ShowNavigatorButtonStates(control);
    }
    Pump();
    pc_test::ExpectFormMatches(form, s.Reference);
    form->Free();
  }
}

// Controls too small for a tab, and tabs of no size, paint in every row style at every position.
TEST_F(RowPaintersTest, TinyControlsAndEmptyTabsPaint) {
  for (TkxPCStyleID style : {5, 6, 8})
    for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
      TForm* form = NewForm(200, 120);
      std::vector<TkxPageControl*> controls;
      for (TSize size : {TSize{0, 0}, TSize{3, 3}, TSize{12, 30}})
        controls.push_back(NewRowControl(form, 0, 0, size.cx, size.cy, style, position, {u"One", u"Two"},
                                         {pcoGradient, pcoGradientClientArea, pcoCloseButton}));
      TkxPageControl* control =
          NewRowControl(form, 10, 10, 150, 90, style, position, {u"One", u"Two", u"Three"});
      control->SetShowFrame(true);
      controls.push_back(control);
      form->Show();
      Pump();
      for (int i = 0; i < 3; ++i) Tab(control, i)->FNormalWidth = 0;
      for (TkxPageControl* c : controls)
        EXPECT_EQ(pc_test::PaintsInsideAndLeavesNothing(c), "")
            << "style " << style << ", position " << position << ", " << c->GetWidth() << " by "
            << c->GetHeight();
      form->Free();
    }
}

// The main tab is outlined on the three sides away from the page, white and black in ExtraFlat,
// black in UltraFlat; its page side is open, and on the far sides the dark colour takes the corner.
TEST_F(RowPaintersTest, TheMainTabIsOutlinedOnAllButItsPageSide) {
  struct OutlineCase {
    TkxTabPosition Position;
    // The colours of the left, top, right and bottom sides; clNone for the open side.
    TColor ExtraFlat[4];
    TColor UltraFlat[4];
  };
  const OutlineCase cases[] = {
      {tpTop, {clWhite, clWhite, clBlack, clNone}, {clBlack, clBlack, clBlack, clNone}},
      {tpBottom, {clWhite, clNone, clBlack, clBlack}, {clBlack, clNone, clBlack, clBlack}},
      {tpLeft, {clWhite, clWhite, clNone, clBlack}, {clBlack, clBlack, clNone, clBlack}},
      {tpRight, {clNone, clWhite, clBlack, clBlack}, {clNone, clBlack, clBlack, clBlack}},
  };
  TForm* form = NewForm(300, 300);
  for (const OutlineCase& c : cases)
    for (TkxPCStyleID style : {5, 6}) {
      TkxPageControl* control =
          NewRowControl(form, 0, 0, 280, 280, style, c.Position, {u"One", u"Two", u"Three"});
      control->SetActivePageIndex(1);
      form->Show();
      SetFocus(form->GetHandle());
      Pump();
      CanvasBitmap bitmap(280, 280, clRed);
      control->GetPainter()->Paint(bitmap.Canvas);
      const TRect f = Tab(control, 1)->GetFullRect();
      const TRect n = Tab(control, 1)->GetNormalRect();
      EXPECT_EQ(f, TRect(n.Left - 1, n.Top - 1, n.Right + 1, n.Bottom + 1)) << "a pixel larger on every side";
      const TPoint middle{(f.Left + f.Right) / 2, (f.Top + f.Bottom) / 2};
      const TPoint sides[4] = {
          {f.Left, middle.Y}, {middle.X, f.Top}, {f.Right - 1, middle.Y}, {middle.X, f.Bottom - 1}};
      const TColor* colours = style == 5 ? c.ExtraFlat : c.UltraFlat;
      for (int k = 0; k < 4; ++k) {
        const COLORREF expected = Colour(colours[k] == clNone ? clBtnFace : colours[k]);
        EXPECT_EQ(bitmap.At(sides[k].X, sides[k].Y), expected)
            << "style " << style << " position " << c.Position << " side " << k;
      }
      const bool farCorner = c.Position == tpBottom || c.Position == tpRight;
      EXPECT_EQ(bitmap.At(f.Left, f.Top), Colour(farCorner || style == 6 ? clBlack : clWhite))
          << "style " << style << " position " << c.Position;
      control->Free();
    }
}

// The page frame has its three sides away from the tabs: light left and top, dark right and
// bottom, in ExtraFlat highlight and shadow, in UltraFlat shadow only.
TEST_F(RowPaintersTest, TheFrameLeavesTheTabSideOpen) {
  TForm* form = NewForm(300, 300);
  for (TkxPCStyleID style : {5, 6})
    for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
      TkxPageControl* control = NewRowControl(form, 0, 0, 200, 200, style, position, {u"One", u"Two"});
      control->SetShowFrame(true);
      form->Show();
      Pump();
      CanvasBitmap bitmap(200, 200, clRed);
      control->GetPainter()->Paint(bitmap.Canvas);
      const TRect f = control->GetPainter()->GetFrameRect();
      const TPoint middle{(f.Left + f.Right) / 2, (f.Top + f.Bottom) / 2};
      const TColor light = style == 5 ? clBtnHighlight : clBtnShadow;
      const struct {
        TkxTabPosition Side;
        TPoint Pixel;
        TColor Colour;
      } sides[] = {{tpLeft, {f.Left, middle.Y}, light},
                   {tpTop, {middle.X, f.Top}, light},
                   {tpRight, {f.Right - 1, middle.Y}, clBtnShadow},
                   {tpBottom, {middle.X, f.Bottom - 1}, clBtnShadow}};
      for (const auto& side : sides) {
        const COLORREF pixel = bitmap.At(side.Pixel.X, side.Pixel.Y);
        if (side.Side == position)
          EXPECT_EQ(pixel, Colour(clBtnFace))
              << "style " << style << " position " << position << ": the join";
        else
          EXPECT_EQ(pixel, Colour(side.Colour))
              << "style " << style << " position " << position << " side " << side.Side;
      }
      control->Free();
    }
}

// Rows end on their page side in three lines, the page's side first. ExtraFlat's are face, face and
// white; UltraFlat's end in black on the row next to the page, and show black between two face
// lines on the others. The main tab interrupts its row's lines.
TEST_F(RowPaintersTest, RowSeparatorsLineThePageSideOfEachRow) {
  struct SeparatorCase {
    TkxPCStyleID Style;
    TColor Outer[3];
    TColor PageSide;
  };
  const SeparatorCase cases[] = {{5, {clBtnFace, clBtnFace, clWhite}, clWhite},
                                 {6, {clBtnFace, clBlack, clBtnFace}, clBlack}};
  TForm* form = NewForm(300, 300);
  for (const SeparatorCase& c : cases) {
    TkxPageControl* control = NewRowControl(form, 0, 0, 170, 200, c.Style, tpTop,
                                            {u"First", u"Second", u"Third", u"Fourth", u"Fifth", u"Sixth"});
    control->SetMultiLine(true);
    control->SetActivePageIndex(0);
    form->Show();
    SetFocus(form->GetHandle());
    Pump();
    ASSERT_EQ(control->GetViewInfo()->FRowCount, 2);
    CanvasBitmap bitmap(170, 200, clRed);
    control->GetPainter()->Paint(bitmap.Canvas);
    // Beyond the stretched rows' end, where only the bands lie.
    const int x = 167;
    const TRect outer = Tab(control, 5)->GetNormalRect();
    ASSERT_EQ(Tab(control, 5)->FVisibleRow, 0);
    EXPECT_EQ(bitmap.At(x, outer.Bottom - 1), Colour(kxPCLightBtnFaceColor)) << "the band";
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(bitmap.At(x, outer.Bottom + 2 - k), Colour(c.Outer[k]))
          << "style " << c.Style << " line " << k;
    const TRect main = Tab(control, 0)->GetNormalRect();
    ASSERT_EQ(Tab(control, 0)->FVisibleRow, 1);
    EXPECT_EQ(bitmap.At(x, main.Bottom), Colour(c.PageSide)) << "style " << c.Style;
    EXPECT_EQ(bitmap.At((main.Left + main.Right) / 2, main.Bottom), Colour(clBtnFace)) << "style " << c.Style;
    control->Free();
  }
}

// A one-pixel shadow line parts neighbours of a row, two pixels in from both edges; there is none
// beside the main tab, nor after a row's last tab.
TEST_F(RowPaintersTest, SeparatorsPartNeighboursButNotTheMainTab) {
  TForm* form = NewForm(400, 200);
  TkxPageControl* control = NewRowControl(form, 0, 0, 390, 190, 5, tpTop, {u"A", u"B", u"C", u"D"});
  control->SetActivePageIndex(2);
  form->Show();
  Pump();
  CanvasBitmap bitmap(390, 190, clRed);
  control->GetPainter()->Paint(bitmap.Canvas);
  const COLORREF shadow = Colour(clBtnShadow);
  for (int i = 0; i < 4; ++i) {
    const TRect r = Tab(control, i)->GetNormalRect();
    const int y = (r.Top + r.Bottom) / 2;
    const bool separated = i == 0;
    EXPECT_EQ(bitmap.At(r.Right, y) == shadow, separated) << "after tab " << i;
    if (!separated) continue;
    EXPECT_EQ(bitmap.At(r.Right, r.Top + 2), shadow);
    EXPECT_EQ(bitmap.At(r.Right, r.Bottom - 3), shadow);
    EXPECT_NE(bitmap.At(r.Right, r.Top + 1), shadow);
    EXPECT_NE(bitmap.At(r.Right, r.Bottom - 2), shadow);
  }
  form->Free();
}

// Rows on both sides of the page: the far side's tab area is 3 pixels thicker than its rows.
TEST_F(RowPaintersTest, RowsOnBothSidesWidenTheFarSide) {
  TForm* form = NewForm(300, 300);
  TkxPageControl* control = NewRowControl(form, 0, 0, 170, 200, 5, tpTop,
                                          {u"First", u"Second", u"Third", u"Fourth", u"Fifth", u"Sixth"});
  control->SetMultiLine(true);
  control->SetActivePageIndex(0);
  form->Show();
  Pump();
  auto* painter = Painter<TkxPCExtraFlatPainter>(control);
  TkxCustomTabControlViewInfo* info = control->GetViewInfo();
  EXPECT_FALSE(painter->IsTabsOnBothSides());
  EXPECT_EQ(painter->GetTabsAreaOffsets().Bottom, 0);
  control->SetScrollOpposite(true);
  Pump();
  ASSERT_TRUE(painter->IsTabsOnBothSides());
  EXPECT_EQ(painter->GetTabsAreaOffsets().Bottom, 200 - info->FExtendedBottomOrRightTabsRect.Top + 3);
  form->Free();
}

// ExtraFlat draws a disabled arrow hollow, UltraFlat filled in the shadow colour; an enabled arrow
// is filled in the text colour. The left arrow of a 13-pixel button sits at (5, 2), of a 15-pixel
// one in the middle.
TEST_F(RowPaintersTest, DisabledArrowsAreHollowInExtraFlat) {
  TForm* form = NewForm(300, 200);
  const std::map<COLORREF, char> legend = {
      {Colour(kxPCLightBtnFaceColor), '.'}, {Colour(clBtnShadow), '#'}, {Colour(clBtnText), 'x'}};
  struct ArrowCase {
    TkxPCStyleID Style;
    TkxPCNavigatorButtonState State;
    const char* Art;
  };
  const ArrowCase cases[] = {
      {5, nbsDisabled,
       ".............\n"
       ".............\n"
       ".........#...\n"
       "........##...\n"
       ".......#.#...\n"
       "......#..#...\n"
       ".....#...#...\n"
       "......#..#...\n"
       ".......#.#...\n"
       "........##...\n"
       ".........#...\n"
       ".............\n"
       ".............\n"},
      {5, nbsNormal,
       ".............\n"
       ".............\n"
       ".........x...\n"
       "........xx...\n"
       ".......xxx...\n"
       "......xxxx...\n"
       ".....xxxxx...\n"
       "......xxxx...\n"
       ".......xxx...\n"
       "........xx...\n"
       ".........x...\n"
       ".............\n"
       ".............\n"},
  };
  TkxPageControl* control = NewRowControl(form, 0, 0, 280, 190, 5, tpTop, {u"One"});
  form->Show();
  Pump();
  for (const ArrowCase& c : cases) {
    CanvasBitmap bitmap(13, 13, clRed);
    control->GetPainter()->PaintNavigatorButton(bitmap.Canvas, {0, 0, 13, 13}, nbTopLeft, c.State);
    EXPECT_EQ(bitmap.Art(legend), c.Art) << c.State;
  }
  control->SetStyle(6);
  Pump();
  CanvasBitmap bitmap(15, 15, clRed);
  control->GetPainter()->PaintNavigatorButton(bitmap.Canvas, {0, 0, 15, 15}, nbTopLeft, nbsDisabled);
  EXPECT_EQ(bitmap.At(7, 7), Colour(clBtnShadow)) << "filled\n" << bitmap.Art(legend);
  EXPECT_EQ(bitmap.At(0, 0), Colour(clBtnShadow)) << "its frame";
  form->Free();
}

// A new main tab repaints the band that joins it to the page, and not the whole page.
TEST_F(RowPaintersTest, AChangeOfTheMainTabRepaintsThePageJoin) {
  TForm* form = NewForm(300, 200);
  for (TkxPCStyleID style : {5, 8}) {
    TkxPageControl* control =
        NewRowControl(form, 0, 0, 280, 190, style, tpBottom, {u"One", u"Two", u"Three"});
    control->SetShowFrame(true);
    form->Show();
    Pump();
    auto* painter = Painter<TkxPCExtraFlatPainter>(control);
    const TRect join = painter->GetPageJoinRect();
    ASSERT_FALSE(join.IsEmpty());
    EXPECT_EQ(join.Height(), 2);
    ValidateRect(control->GetHandle(), nullptr);
    control->GetViewInfo()->SetMainTabVisibleIndex(2);
    TkxRegion update(TRect{});
    GetUpdateRgn(control->GetHandle(), update.GetHandle(), FALSE);
    EXPECT_TRUE(update.PtInRegion(join.Left + 1, join.Top)) << "style " << style;
    EXPECT_TRUE(update.PtInRegion(join.Right - 2, join.Bottom - 1)) << "style " << style;
    const TRect page = painter->GetPageClientBounds();
    EXPECT_FALSE(update.PtInRegion((page.Left + page.Right) / 2, (page.Top + page.Bottom) / 2))
        << "style " << style;
    control->Free();
  }
  form->Free();
}

// --- Office11 ------------------------------------------------------------------------------------------

class Office11PainterTest : public RowPaintersTest {
protected:
  // Distinct ends for every gradient, so that a mix and a gradient show.
  void SetUp() override {
    RowPaintersTest::SetUp();
    qxOffice11Color0 = TColor(RGB(250, 0, 0));
    qxOffice11Color1 = TColor(RGB(0, 0, 250));
    qxOffice11Color22 = TColor(RGB(0, 250, 0));
    qxOffice11Color23 = TColor(RGB(250, 250, 0));
    qxOffice11Color24 = TColor(RGB(0, 250, 250));
    qxOffice11Color25 = TColor(RGB(250, 0, 250));
  }
  void TearDown() override {
    qxReloadOffice11Colors();
    RowPaintersTest::TearDown();
  }
  static COLORREF Mix(TColor A, TColor B) { return Colour(qxMixColors(A, B, 50)); }
};

// Without the gradient option each pair shows as its even mix: the rows, the main tab, its join
// to the page, the page and the hot and pressed navigator buttons.
TEST_F(Office11PainterTest, WithoutGradientsEveryPairIsItsMix) {
  TForm* form = NewForm(300, 200);
  for (bool gradient : {false, true}) {
    const TkxPCOptions options = gradient ? TkxPCOptions{pcoGradient, pcoGradientClientArea} : TkxPCOptions{};
    TkxPageControl* control = NewRowControl(form, 0, 0, 280, 190, 8, tpTop, {u"One", u"Two"}, options);
    control->SetActivePageIndex(0);
    form->Show();
    Pump();
    auto* painter = Painter<TkxPCOffice11Painter>(control);
    CanvasBitmap bitmap(280, 190, clWhite);
    painter->Paint(bitmap.Canvas);
    const TRect band = Tab(control, 1)->GetNormalRect();
    const TRect main = Tab(control, 0)->GetFullRect();
    const TRect join = painter->GetPageJoinRect();
    const TRect page = painter->GetPageClientBounds();
    // The faces continue the first row's band, which starts at the control's edge.
    CanvasBitmap buttons(30, 15, clWhite);
    painter->PaintNavigatorButton(buttons.Canvas, {0, 0, 15, 15}, nbBottomRight, nbsHotTrack);
    painter->PaintNavigatorButton(buttons.Canvas, {15, 0, 30, 15}, nbBottomRight, nbsPressed);
    struct Pair {
      const char* Name;
      COLORREF First, Last;
      TColor Color1, Color2;
    };
    const Pair pairs[] = {
        {"row", bitmap.At(276, 0), bitmap.At(276, band.Bottom - 1), qxOffice11Color0, qxOffice11Color1},
        {"main tab", bitmap.At(main.Left + 3, main.Top + 1), bitmap.At(main.Left + 3, main.Bottom - 1),
         qxOffice11Color22, qxOffice11Color23},
        {"page", bitmap.At(page.Left + 1, page.Top), bitmap.At(page.Left + 1, page.Bottom - 1),
         qxOffice11Color0, qxOffice11Color1},
        {"hot button", buttons.At(1, 1), buttons.At(1, 13), qxOffice11Color22, qxOffice11Color23},
        {"pressed button", buttons.At(16, 1), buttons.At(16, 13), qxOffice11Color24, qxOffice11Color25},
    };
    for (const Pair& p : pairs) {
      if (gradient) {
        EXPECT_NE(p.First, p.Last) << p.Name;
      } else {
        EXPECT_EQ(p.First, Mix(p.Color1, p.Color2)) << p.Name;
        EXPECT_EQ(p.Last, Mix(p.Color1, p.Color2)) << p.Name;
      }
    }
    const COLORREF joinColour =
        gradient ? Colour(qxOffice11Color23) : Mix(qxOffice11Color22, qxOffice11Color23);
    EXPECT_EQ(bitmap.At(join.Left + 1, join.Top), joinColour);
    EXPECT_EQ(bitmap.At(join.Right - 2, join.Bottom - 1), joinColour);
    EXPECT_EQ(painter->GetDefaultPageColor(), qxMixColors(qxOffice11Color0, qxOffice11Color1, 50));
    control->Free();
  }
  form->Free();
}

// A tab of its own colour is a flat fill of it, with a line of the row's page-side colour along its
// page side unless it is the selected tab; the band to the page then takes the selected tab's colour.
TEST_F(Office11PainterTest, AColouredTabIsAFlatFill) {
  TForm* form = NewForm(300, 200);
  const TColor own = TColor(RGB(10, 200, 100));
  for (bool gradient : {false, true}) {
    const TkxPCOptions options =
        gradient ? TkxPCOptions{pcoGradient, pcoUsePageColorForTab} : TkxPCOptions{pcoUsePageColorForTab};
    TkxPageControl* control = NewRowControl(form, 0, 0, 280, 190, 8, tpTop, {u"One", u"Two"}, options);
    control->GetPages(1)->SetColor(own);
    control->GetPages(1)->SetParentColor(false);
    control->SetActivePageIndex(0);
    form->Show();
    Pump();
    auto* painter = Painter<TkxPCOffice11Painter>(control);
    CanvasBitmap bitmap(280, 190, clWhite);
    painter->Paint(bitmap.Canvas);
    const TRect r = Tab(control, 1)->GetFullRect();
    const COLORREF line = gradient ? Colour(qxOffice11Color1) : Mix(qxOffice11Color0, qxOffice11Color1);
    // Right of the caption.
    for (int y = r.Top; y < r.Bottom - 1; ++y) EXPECT_EQ(bitmap.At(r.Right - 2, y), Colour(own)) << y;
    EXPECT_EQ(bitmap.At(r.Left, r.Bottom - 1), line);
    EXPECT_EQ(bitmap.At(r.Right - 1, r.Bottom - 1), line);

    control->SetActivePageIndex(1);
    Pump();
    CanvasBitmap selected(280, 190, clWhite);
    painter->Paint(selected.Canvas);
    const TRect m = Tab(control, 1)->GetFullRect();
    EXPECT_EQ(selected.At(m.Right - 3, m.Bottom - 1), Colour(own)) << "open to the page";
    EXPECT_EQ(selected.At(m.Left, m.Top + 4), Colour(qxOffice11Color21)) << "the outline";
    const TRect join = painter->GetPageJoinRect();
    EXPECT_EQ(selected.At(join.Left + 1, join.Top), Colour(own));
    control->Free();
  }
  form->Free();
}

// Whatever the tabs and the page leave shows the border colour, which frames the tabs with the
// page; the page's frame is one line of it.
TEST_F(Office11PainterTest, TheBackgroundIsTheBorderColour) {
  TForm* form = NewForm(300, 200);
  TkxPageControl* control = NewRowControl(form, 0, 0, 280, 190, 8, tpTop, {u"One", u"Two"});
  control->SetColor(clLime);
  control->SetShowFrame(true);
  form->Show();
  Pump();
  auto* painter = Painter<TkxPCOffice11Painter>(control);
  EXPECT_EQ(painter->GetBackgroundColor(), qxOffice11Color21);
  CanvasBitmap bitmap(280, 190, clWhite);
  painter->Paint(bitmap.Canvas);
  const COLORREF border = Colour(qxOffice11Color21);
  const TRect page = painter->GetPageClientBounds();
  for (TPoint p : {TPoint{0, 0}, TPoint{140, 0}, TPoint{0, 10}, TPoint{279, 10}, TPoint{0, 189},
                   TPoint{279, 189}, TPoint{140, page.Top - 1}, TPoint{page.Left - 1, 100}})
    EXPECT_EQ(bitmap.At(p.X, p.Y), border) << p.X << "," << p.Y;
  form->Free();
}

// Resizing repaints the whole control only while the page has its gradient.
TEST_F(Office11PainterTest, OnlyThePageGradientNeedsARedrawOnResize) {
  TForm* form = NewForm(300, 200);
  TkxPageControl* control = NewRowControl(form, 0, 0, 280, 190, 8, tpTop, {u"One"});
  form->Show();
  Pump();
  const std::pair<TkxPCOptions, bool> cases[] = {{{}, false},
                                                 {{pcoGradient}, false},
                                                 {{pcoGradientClientArea}, false},
                                                 {{pcoGradient, pcoGradientClientArea}, true}};
  for (const auto& [options, redraw] : cases) {
    control->SetOptions(options);
    EXPECT_EQ(control->GetPainter()->NeedsRedrawOnResize(), redraw) << options.Bits();
  }
  form->Free();
}

// Without a frame, rows on both sides of the page leave a line of the border colour along the
// page's far side, on a pixel the page gives up; with a frame, or rows on one side, there is none.
TEST_F(Office11PainterTest, TheFarSideLineClosesAPageBetweenRows) {
  TForm* form = NewForm(300, 300);
  TkxPageControl* control = NewRowControl(form, 0, 0, 170, 200, 8, tpTop,
                                          {u"First", u"Second", u"Third", u"Fourth", u"Fifth", u"Sixth"});
  control->SetMultiLine(true);
  control->SetActivePageIndex(0);
  form->Show();
  Pump();
  auto* painter = Painter<TkxPCOffice11Painter>(control);
  EXPECT_FALSE(painter->NeedsFarSideLine());
  const TRect oneSide = painter->GetPageClientOffsets();
  control->SetScrollOpposite(true);
  Pump();
  ASSERT_TRUE(painter->NeedsFarSideLine());
  CanvasBitmap bitmap(170, 200, clWhite);
  painter->Paint(bitmap.Canvas);
  const TRect page = painter->GetPageClientBounds();
  for (int x = page.Left; x < page.Right; ++x)
    EXPECT_EQ(bitmap.At(x, page.Bottom), Colour(qxOffice11Color21)) << x;
  EXPECT_NE(bitmap.At(page.Left, page.Bottom - 1), Colour(qxOffice11Color21));
  control->SetShowFrame(true);
  Pump();
  EXPECT_FALSE(painter->NeedsFarSideLine());
  EXPECT_EQ(oneSide.Bottom, 0);
  form->Free();
}

} // namespace
