#include <memory>
#include <string>
#include <tuple>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "testing/ReferenceImage.h"

namespace {

class ButtonAndFlatPaintersTest : public pc_test::PageControlUnitsTest {
protected:
  static TkxPageControl* NewControl(TWinControl* AParent, int X, int Y, int W, int H, TkxPCStyleID AStyle,
                                    TkxTabPosition APosition, std::initializer_list<String> ACaptions) {
    auto* control = Add<TkxPageControl>(AParent, X, Y, W, H);
    control->GetLookAndFeel()->SetKind(lfStandard);
    control->GetLookAndFeel()->SetNativeStyle(false);
    control->SetStyle(AStyle);
    control->SetTabPosition(APosition);
    control->SetOptions({});
    pc_test::AddSheets(control, ACaptions);
    return control;
  }
  static TkxTabViewInfo* Tab(TkxPageControl* AControl, int AVisibleIndex) {
    return AControl->GetViewInfo()->GetTabsViewInfo()->GetViewInfo(AVisibleIndex);
  }
  static TRect InForm(TkxPageControl* AControl, TRect R) {
    R.Offset(AControl->GetLeft(), AControl->GetTop());
    return R;
  }
};

// Each style at the four tab positions: a selected, a hot, a disabled and plain tabs, and the
// navigator buttons normal, hot (go) and pressed (close); the arrow towards the first tab is disabled.
TEST_F(ButtonAndFlatPaintersTest, SheetsOfEachStyle) {
  const struct {
    TkxPCStyleID Style;
    const char* Reference;
    bool (*IsOfStyle)(TkxPCCustomPainter*);
  } styles[] = {{2, "buttons_painter_sheet",
                 [](TkxPCCustomPainter* P) { return dynamic_cast<TkxPCButtonsPainter*>(P) != nullptr; }},
                {3, "flat_buttons_painter_sheet",
                 [](TkxPCCustomPainter* P) { return dynamic_cast<TkxPCFlatButtonsPainter*>(P) != nullptr; }},
                {7, "flat_painter_sheet",
                 [](TkxPCCustomPainter* P) { return dynamic_cast<TkxPCFlatPainter*>(P) != nullptr; }}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.Reference);
    TForm* form = NewForm(4 * 270 + 10, 280);
    form->SetColor(clWhite);
    const TkxTabPosition positions[] = {tpTop, tpBottom, tpLeft, tpRight};
    std::vector<TkxPageControl*> controls;
    for (int column = 0; column < 4; ++column) {
      TkxPageControl* control = NewControl(form, 5 + column * 270, 5, 260, 260, s.Style, positions[column],
                                           {u"Selected", u"Hot", u"Off", u"Plain", u"More", u"Last"});
      control->SetHotTrack(true);
      control->SetOptions({pcoCloseButton, pcoGoDialog});
      control->GetPages(2)->SetEnabled(false);
      control->SetActivePageIndex(0);
      controls.push_back(control);
    }
    form->Show();
    Pump();
    for (TkxPageControl* control : controls) {
      ASSERT_TRUE(s.IsOfStyle(control->GetPainter()));
      control->GetViewInfo()->SetHotTrackTabVisibleIndex(1);
      pc_test::ShowNavigatorButtonStates(control);
    }
    Pump();
    pc_test::ExpectFormMatches(form, s.Reference);
    form->Free();
  }
}

// Tabs of no size and a control too small for any tab paint without harm in every style: inside
// the control, leaving nothing behind.
TEST_F(ButtonAndFlatPaintersTest, TinyControlsAndEmptyTabsPaint) {
  for (TkxPCStyleID style : {2, 3, 7}) {
    TForm* form = NewForm(200, 100);
    TkxPageControl* tiny = NewControl(form, 0, 0, 3, 3, style, tpTop, {u"One", u"Two"});
    TkxPageControl* control = NewControl(form, 10, 10, 150, 80, style, tpLeft, {u"One", u"Two"});
    form->Show();
    Pump();
    for (int i = 0; i < 2; ++i) Tab(control, i)->FNormalWidth = 0;
    EXPECT_EQ(pc_test::PaintsInsideAndLeavesNothing(tiny), "") << "style " << style;
    EXPECT_EQ(pc_test::PaintsInsideAndLeavesNothing(control), "") << "style " << style;
    form->Free();
  }
}

// A pressed tab's content moves one pixel along the row; a dragged Buttons tab is down, a dragged
// FlatButtons tab is not.
TEST_F(ButtonAndFlatPaintersTest, PressedAndDraggedButtonTabs) {
  TForm* form = NewForm(300, 200);
  TkxPageControl* buttons = NewControl(form, 0, 0, 290, 90, 2, tpTop, {u"One", u"Two"});
  TkxPageControl* flat = NewControl(form, 0, 100, 290, 90, 3, tpTop, {u"One", u"Two"});
  form->Show();
  Pump();
  for (TkxPageControl* control : {buttons, flat}) {
    TkxPCCustomPainter* painter = control->GetPainter();
    EXPECT_FALSE(painter->IsMainTabBoundWithClient());
    EXPECT_EQ(painter->GetTabContentOffsets(1), TPoint(4, 4));
    control->GetViewInfo()->FPressedTabVisibleIndex = 1;
    EXPECT_EQ(painter->GetTabContentOffsets(1), TPoint(5, 3));
    control->GetViewInfo()->FPressedTabVisibleIndex = -1;
    control->GetViewInfo()->FTrackingTabVisibleIndex = 1;
  }
  EXPECT_TRUE(buttons->GetPainter()->HasThickTabBorder(1));
  EXPECT_FALSE(flat->GetPainter()->HasThickTabBorder(1));
  form->Free();
}

// The Flat style never paints natively, its buttons are 2 pixels smaller than the Tabs style's,
// and a dark tab's inner line is lighter while a white one stays white.
TEST_F(ButtonAndFlatPaintersTest, FlatSizesAndInnerLine) {
  TForm* form = NewForm(300, 200);
  TkxPageControl* control = NewControl(form, 0, 0, 290, 190, 7, tpTop, {u"One", u"Two"});
  control->GetLookAndFeel()->SetNativeStyle(true);
  form->Show();
  Pump();
  auto* painter = dynamic_cast<TkxPCFlatPainter*>(control->GetPainter());
  ASSERT_NE(painter, nullptr);
  EXPECT_FALSE(painter->CanPaintNatively());
  EXPECT_EQ(painter->GetHeaderButtonHeight(), 18);
  EXPECT_EQ(painter->GetNavigatorButtonWidth(nbTopLeft), 18);
  EXPECT_EQ(painter->GetNavigatorButtonWidth(nbGoDialog), 10);
  EXPECT_EQ(painter->GetButtonGlyphPosition({0, 0, 18, 18}, nbTopLeft, nbsNormal), TPoint(5, 4));
  EXPECT_EQ(kxPCLightColor(clWhite, 85), static_cast<TColor>(RGB(255, 255, 255)));
  EXPECT_NE(kxPCLightColor(clNavy, 85), clNavy);
  control->SetOptions({pcoUsePageColorForTab});
  control->GetPages(1)->SetColor(clNavy);
  control->GetPages(0)->SetColor(clWhite);
  kx::graphics_test::CanvasBitmap bitmap(290, 190, clWhite);
  painter->Paint(bitmap.Canvas);
  const TRect r = Tab(control, 1)->GetFullRect();
  // The main tab's right end covers tab 1's left end: tab 1 shows at its right end.
  auto colour = [](TColor C) { return static_cast<COLORREF>(ColorToRGB(C)); };
  EXPECT_EQ(bitmap.At(r.Right - 2, r.Top + 5), colour(kxPCLightColor(clNavy, 85)));
  EXPECT_EQ(bitmap.At(r.Right - 1, r.Top + 5), colour(clBtnShadow));
  const TRect main = Tab(control, 0)->GetFullRect();
  EXPECT_EQ(bitmap.At(main.Left, main.Top + 5), colour(clBtnHighlight));
  EXPECT_EQ(bitmap.At(main.Left + 1, main.Top + 5), colour(clWhite));
  form->Free();
}

// An etched line sits in the gap after each FlatButtons tab that has a neighbour in its row.
TEST_F(ButtonAndFlatPaintersTest, FlatButtonsSeparatorsOnlyBetweenNeighbours) {
  TForm* form = NewForm(300, 200);
  TkxPageControl* control = NewControl(form, 0, 0, 290, 190, 3, tpTop, {u"A", u"B", u"C"});
  control->SetColor(clTeal);
  form->Show();
  Pump();
  kx::graphics_test::CanvasBitmap bitmap(290, 190, clWhite);
  control->GetPainter()->Paint(bitmap.Canvas);
  auto colour = [](TColor C) { return static_cast<COLORREF>(ColorToRGB(C)); };
  for (int i = 0; i < 2; ++i) {
    const TRect r = Tab(control, i)->GetFullRect();
    const int y = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(bitmap.At(r.Right + 4, y), colour(clBtnShadow));
    EXPECT_EQ(bitmap.At(r.Right + 5, y), colour(clBtnHighlight));
    EXPECT_EQ(bitmap.At(r.Right + 4, r.Top), colour(clTeal));
    EXPECT_EQ(bitmap.At(r.Right, y), colour(clTeal));
  }
  const TRect last = Tab(control, 2)->GetFullRect();
  EXPECT_NE(bitmap.At(last.Right + 4, (last.Top + last.Bottom) / 2), colour(clBtnShadow));
  form->Free();
}

// Turned tabs stand side by side in a row and the rows lie one beyond the other: the etched line
// runs along the gap between a tab and the tab of the next row beside it, and nowhere else.
TEST_F(ButtonAndFlatPaintersTest, TurnedFlatButtonsSeparateTheirRows) {
  for (const TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
    SCOPED_TRACE(position);
    TForm* form = NewForm(240, 240);
    TkxPageControl* control = NewControl(form, 10, 10, 200, 200, 3, position, {});
    pc_test::AddNumberedSheets(control, 13, control);
    control->SetRotate(true);
    control->SetMultiLine(true);
    control->SetColor(clTeal);
    form->Show();
    Pump();
    TkxCustomTabControlViewInfo* info = control->GetViewInfo();
    ASSERT_TRUE(info->ActuallyRotate());
    ASSERT_EQ(info->FRowCount, 2);
    auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
    ASSERT_TRUE(shot);
    auto at = [&](TPoint P) { return shot->Pixel(P.X, P.Y) & 0xFFFFFF; };
    auto shadow_in = [&](const TRect& R) {
      for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
          if (at({x, y}) == pc_test::rgb(clBtnShadow)) return true;
      return false;
    };
    // Row 0 lies towards the top or the left in every position; rows are 10 pixels apart.
    const bool stacked = position == tpTop || position == tpBottom;
    const int count = info->GetTabsViewInfo()->ViewInfoCount();
    int lines = 0;
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      const TRect r = Tab(control, i)->GetFullRect();
      const bool first = Tab(control, i)->FVisibleRow == 0;
      bool beside = false;
      for (int k = 0; k < count && !beside; ++k)
        beside = Tab(control, k)->FVisibleRow != Tab(control, i)->FVisibleRow &&
                 (stacked ? Tab(control, k)->GetFullRect().Left == r.Left
                          : Tab(control, k)->GetFullRect().Top == r.Top);
      // Point P along the gap (from its start) and Q across it (from the row 0 side).
      auto gap = [&](int P, int Q) {
        const int across = first ? (stacked ? r.Bottom : r.Right) + Q : (stacked ? r.Top : r.Left) - 10 + Q;
        return stacked ? TPoint{r.Left + P, across} : TPoint{across, r.Top + P};
      };
      const int length = stacked ? r.Width() : r.Height();
      const TRect whole = stacked ? TRect{gap(0, 0), gap(length, 10)} : TRect{gap(0, 0), gap(10, length)};
      if (!beside) {
        EXPECT_FALSE(shadow_in(whole)) << "no tab of the other row beside it";
        continue;
      }
      ++lines;
      for (const auto& [p, q, colour] : {std::tuple{length / 2, 4, clBtnShadow},
                                         {length / 2, 5, clBtnHighlight},
                                         {1, 4, clBtnShadow},
                                         {length - 2, 5, clBtnHighlight},
                                         {0, 4, clTeal},
                                         {length - 1, 4, clTeal},
                                         {length / 2, 3, clTeal},
                                         {length / 2, 6, clTeal}})
        EXPECT_EQ(at(gap(p, q)), pc_test::rgb(colour)) << p << " along, " << q << " across";
      if (i + 1 < count && Tab(control, i + 1)->FVisibleRow == Tab(control, i)->FVisibleRow) {
        const TRect next = Tab(control, i + 1)->GetFullRect();
        EXPECT_FALSE(shadow_in(stacked ? TRect{r.Right, r.Top, next.Left, r.Bottom}
                                       : TRect{r.Left, r.Bottom, r.Right, next.Top}))
            << "no line between neighbours of a row";
      }
    }
    EXPECT_EQ(lines, 12) << "six tabs of one row with the six of the other beside them";
    form->Free();
  }
}

} // namespace
