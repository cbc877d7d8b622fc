// The visual-style painter over the test theme: the metrics it measures and in what order, the
// lines between dock rows, the states of its buttons and MDI buttons, the selection band of its
// menu items; and, without visual styles, the fallbacks of the operations other painters call on
// its class.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BarFakeTheme.h"
#include "BarPainterScene.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEnhancedPainter.h"
#include "bars/qxBarXPPainter.h"
#include "foundation/qxCore.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/winuser.h"

namespace {

// Fills the whole bitmap with a known colour, so that a pixel read later shows whether a painter
// touched it. The fixed 32-bit format lets colours be compared without rounding.
std::unique_ptr<TBitmap> XPBitmap(int AWidth, int AHeight, TColor AFill = clWhite) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(AWidth, AHeight);
  bitmap->GetCanvas()->GetBrush()->SetColor(AFill);
  bitmap->GetCanvas()->FillRect({0, 0, AWidth, AHeight});
  return bitmap;
}

class BarXPPainterTest : public BarPainterScene {
protected:
  // The theme is installed before the scene is built, and TearDown removes it only after the scene
  // is gone, so the scene's objects live entirely under the theme.
  void SetUp() override {
    FakeBarTheme::Install();
    BarPainterScene::SetUp();
  }
  void TearDown() override {
    BarPainterScene::TearDown();
    FakeBarTheme::Uninstall();
  }
  // The toolbar theme's last drawing of a button part (1, or 3 for a split button).
  static std::pair<int, int> LastButton() {
    // The start value stays if no button part was drawn and matches no expected pair, so a missing
    // drawing fails the test. The loop doesn't stop at a match, which makes the last one count.
    std::pair<int, int> last{0, 0};
    for (const auto& [part, state] : FakeBarTheme::DrawnOf(u"ToolBar"))
      if (part == 1 || part == 3) last = {part, state};
    return last;
  }
};

TEST_F(BarXPPainterTest, MeasuresTheThemeOnceInItsOrderAndAnswersWithWhatTheLastPainterMeasured) {
  ASSERT_TRUE(qxPlatformWin7) << "the platform reports version 6.1";
  // Drops what was measured during the set-up, so that the log holds only the queries made by the
  // constructor of P.
  FakeBarTheme::Clear();
  TqxBarXPPainter P(nullptr);
  // Each entry holds the theme class, the part, the state and the kind of measurement. The whole
  // list is compared, so an extra, missing or moved query fails.
  const std::vector<std::string> order = {"ToolBar 5 1 min",      "Window 19 1 true", "ToolBar 3 1 content",
                                          "Edit 1 1 content",     "Rebar 1 1 true",   "Progress 3 0 true",
                                          "Progress 1 0 content", "ToolBar 6 1 true", "Status 3 0 true"};
  EXPECT_EQ(FakeBarTheme::Measured, order);
  // The log is emptied again because the index used further down counts from here. The getters in
  // between must answer from stored values; a new measurement would shift that index.
  FakeBarTheme::Clear();
  EXPECT_EQ(P.BarBeginGroupSize(), 7);
  EXPECT_EQ(P.BarBeginGroupSideSize(), 3);
  EXPECT_EQ(P.BarCloseButtonSize(), TSize(15, 14));
  EXPECT_EQ(P.GetButtonBorderHeight(), 7) << "the split button's top and bottom margins";
  EXPECT_EQ(P.GetButtonBorderWidth(), 7);
  EXPECT_EQ(P.EditControlBorderOffsets(ptHorz), TRect(2, 1, 2, 1));
  EXPECT_EQ(P.GripperSize(nullptr), 5);
  EXPECT_EQ(P.FingersSize(nullptr), 7);
  EXPECT_EQ(P.ProgressControlBarHeight(nullptr), 10 + 1 + 2) << "the chunk and the bar's side margins";
  EXPECT_EQ(P.SubMenuControlBeginGroupSize(), 8);
  EXPECT_EQ(P.SubMenuGetSeparatorSize(), 8);
  EXPECT_EQ(P.StatusBarGripSize(Manager), TSize(13, 12));
  TqxBarEnhancedPainter enhanced(nullptr);
  EXPECT_EQ(enhanced.StatusBarGripSize(Manager),
            TSize(GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYHSCROLL)))
      << "only a painter with the native background asks the visual styles";
  // The combo arrow is the scroll bar's height here, whatever the font, and the theme's drop-down
  // button on other versions; the last painter made answers for every one.
  EXPECT_EQ(P.ComboBoxArrowWidth(nullptr, 40), GetSystemMetrics(SM_CYHSCROLL));
  // Guards the comparison below: the theme's answer is 15, and a scroll bar of the same height
  // would make the two sources impossible to tell apart.
  ASSERT_NE(GetSystemMetrics(SM_CYHSCROLL), 15);
  // Reports version 6.0 while the next painter is constructed, which makes it measure the combo
  // box button.
  detail::set_platform_flags(VER_PLATFORM_WIN32_NT, 6, 0, false);
  TqxBarXPPainter other(nullptr);
  // The real platform values return at once, before any assertion can leave the test early and
  // pass the changed flags on to others.
  qxInitPlatformInfo();
  ASSERT_GE(FakeBarTheme::Measured.size(), 4u);
  // Index 3 is the fourth query, the place where the Edit query stood in the list above.
  EXPECT_EQ(FakeBarTheme::Measured[3], "ComboBox 1 1 true");
  // P was made under 6.1 and the flags are back to that, yet it now answers 15. The measurements
  // are shared by the painters, and the source was chosen when the last one was constructed.
  EXPECT_EQ(P.ComboBoxArrowWidth(nullptr, 8), 15);
  EXPECT_TRUE(qxPlatformWin7);
}

// The rows of a top dock over the rebar background: the first row has no highlight, the last no
// shadow, and a row of borderless bars neither.
TEST_F(BarXPPainterTest, DockRowsGetTheirLinesByTheirPlaceAndTheirBars) {
  Manager->SetStyle(bmsXP);
  TqxBarPainter* P = Manager->GetPainter();
  // The lines are read from this painter's output, so the test stops if the style gave the manager
  // another one.
  ASSERT_EQ(P->ClassType(), TqxBarXPPainter::StaticClass());
  Form->SetBounds(0, 0, 500, 300);
  TqxDockControl* dock = Manager->GetBuiltInDockControl(dsTop);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  // (top line, bottom line) of each row: 1 highlight or shadow, 0 neither.
  auto lines = [&]() {
    std::vector<std::pair<int, int>> result;
    const TRect whole(0, 0, dock->GetWidth(), dock->GetHeight());
    auto bitmap = XPBitmap(whole.Width(), whole.Height());
    HDC dc = bitmap->GetCanvas()->GetHandle();
    // Emptying the dock's background bitmap forces a new painting. The rows change between calls,
    // and a kept picture would still show the earlier ones.
    dock->GetBackgroundTempBitmap()->SetSize(0, 0);
    P->DockControlFillBackground(dock, dc, clBtnFace, nullptr, whole, whole, whole);
    for (int i = 0; i < dock->GetRowCount(); ++i) {
      const TRect r = dock->GetRowRect(i);
      // One column in the middle of the row stands for the whole line. Bottom is exclusive, so the
      // last line of the row is at Bottom - 1.
      const int x = (r.Left + r.Right) / 2;
      result.emplace_back(GetPixel(dc, x, r.Top) == highlight, GetPixel(dc, x, r.Bottom - 1) == shadow);
    }
    return result;
  };
  // Each bar is kept alone on its row, so the row number identifies the bar. Pump lets the dock
  // finish its layout before rows are counted or painted.
  auto add_bar = [&](const char16_t* ACaption, int ARow, TqxBarBorderStyle ABorder) {
    TqxBar* bar = NewSheetToolbarBar(Manager, ACaption, {u"Play", u"Stop"});
    bar->SetBorderStyle(ABorder);
    bar->SetOneOnRow(true);
    bar->SetVisible(true);
    bar->Move(dsTop, ARow, 0);
    Pump();
  };
  add_bar(u"First", 0, bbsSingle);
  ASSERT_EQ(dock->GetRowCount(), 1);
  EXPECT_EQ(lines(), (std::vector<std::pair<int, int>>{{0, 0}})) << "first and last";
  add_bar(u"Second", 1, bbsSingle);
  add_bar(u"Plain", 2, bbsNone);
  ASSERT_EQ(dock->GetRowCount(), 3);
  // The first row lacks the highlight but has a shadow, as another row follows. The middle row has
  // both. The last would keep its highlight by its place, but its bar has no border, so it gets
  // neither line.
  EXPECT_EQ(lines(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {0, 0}}));
}

TEST_F(BarXPPainterTest, TheGlyphFrameShowsTheToolbarButtonStateOfTheControl) {
  TqxBarXPPainter P(nullptr);
  TSheetBar* bar = NewSheetBar({{u"&Open", SheetKind::Button, true}}, false, &P);
  TqxBarItemControl* control = ControlAt(bar, 0);
  auto bitmap = XPBitmap(80, 30);
  TkxCanvas canvas(bitmap->GetCanvas());
  // The cases overlap to show which state wins: pressed beats checked, and disabled beats hot and
  // checked. A dropped-down button looks like a checked one, state 5, but with a split button the
  // main part stays normal and is drawn as part 3.
  struct Case {
    const char* Name;
    SheetState State;
    bool DroppedDown, Split;
    std::pair<int, int> Button;
  } const cases[] = {
      {"normal", {}, false, false, {1, 1}},
      {"hot", {true}, false, false, {1, 2}},
      {"checked", {false, false, true}, false, false, {1, 5}},
      {"pressed while checked", {true, true, true}, false, false, {1, 3}},
      {"disabled", {true, false, true, false}, false, false, {1, 4}},
      {"dropped down", {}, true, false, {1, 5}},
      {"split, dropped down", {}, true, true, {3, 1}},
  };
  for (const Case& c : cases) {
    auto* params =
        static_cast<TqxBarButtonLikeControlDrawParams*>(Prepare(control, &canvas, ptHorz, c.State));
    // The drop-down flags are written straight into the parameters after Prepare, so no menu has
    // to be opened for these cases.
    params->IsDropDown = c.DroppedDown;
    params->DroppedDown = c.DroppedDown;
    params->SplitDropDown = c.Split;
    const TRect R(2, 2, c.Split ? 60 : 48, 24);
    control->GetViewInfo()->SetBounds(R);
    // Emptied right before the drawing, so LastButton can't pick up a button from the previous
    // case.
    FakeBarTheme::Clear();
    P.DrawButtonLikeControl(params, R);
    EXPECT_EQ(LastButton(), c.Button) << c.Name;
    // The disabled case can leave the item itself disabled, and the next case expects an enabled
    // one.
    control->GetItem()->SetEnabled(true);
  }
}

// A selected menu item without glyph carries the selection across the band; one with a glyph
// keeps the menu's background there, as it has unselected.
TEST_F(BarXPPainterTest, ASelectedMenuItemFillsTheBandOnlyWithoutAGlyph) {
  TqxBarXPPainter P(nullptr);
  // Entry 0 has a glyph and entry 1 has none; the test asks for them by these indices.
  TSheetBar* menu = NewSheetBar({{u"&Open", SheetKind::Button, true}, {u"&Word wrap"}}, true, &P);
  const TRect R(0, 0, 140, 20);
  // Right is exclusive, so this is the first column beyond the icon's rectangle and belongs to the
  // band, not to the glyph.
  const int band_x = P.SubMenuControlGetItemIconRect(R, menu->FIconAreaSize).Right;
  auto band_pixel = [&](int AEntry, bool ASelected) {
    // Every drawing starts from the same fill on a fresh bitmap, so a selected and an unselected
    // result can be compared directly.
    auto bitmap = XPBitmap(R.Width(), R.Height(), clFuchsia);
    TkxCanvas canvas(bitmap->GetCanvas());
    TqxBarItemControl* control = ControlAt(menu, AEntry);
    TqxBarItemControlDrawParams* params = Prepare(control, &canvas, ptMenu, {ASelected});
    control->GetViewInfo()->SetBounds(R);
    P.DrawButtonLikeControl(params, R);
    return GetPixel(bitmap->GetCanvas()->GetHandle(), band_x, R.Height() / 2);
  };
  EXPECT_EQ(band_pixel(1, true), GetSysColor(COLOR_HIGHLIGHT)) << "no glyph";
  EXPECT_NE(band_pixel(0, true), GetSysColor(COLOR_HIGHLIGHT)) << "a glyph";
  // The check before this one would accept any colour but the highlight. This one ties the band to
  // its unselected look.
  EXPECT_EQ(band_pixel(0, true), band_pixel(0, false)) << "a glyph";
}

TEST_F(BarXPPainterTest, MDIButtonsTakeTheWindowThemesStates) {
  TqxBarXPPainter P(nullptr);
  auto* toolbar = NewObject<TSheetToolbar>(Manager);
  auto bitmap = XPBitmap(20, 20);
  HDC dc = bitmap->GetCanvas()->GetHandle();
  // The toolbar's states: normal, disabled, hot, held with the mouse outside, pressed.
  const int themed[5] = {1, 4, 2, 1, 3};
  // Indexed by the button number, as themed is by the state. Button 1 in state 4, for example,
  // must draw part 22 in state 3, and button 1 in state 3 falls back to the normal state 1.
  const int parts[3] = {16, 22, 20};
  for (int button = 0; button < 3; ++button)
    for (int state = 0; state < 5; ++state) {
      // The whole list of drawings is compared, so it has to start empty for each combination; a
      // second drawing in one call would fail too.
      FakeBarTheme::Clear();
      P.BarDrawMDIButton(toolbar, button, state, dc, TRect(2, 2, 18, 16));
      EXPECT_EQ(FakeBarTheme::DrawnOf(u"Window"),
                (std::vector<std::pair<int, int>>{{parts[button], themed[state]}}))
          << "button " << button << " state " << state;
    }
}

// Edit frames, combo buttons, spin buttons and progress bars in the states of their theme classes.
TEST_F(BarXPPainterTest, EditsCombosSpinsAndProgressBarsTakeTheirThemesParts) {
  TqxBarXPPainter P(nullptr);
  TSheetBar* bar = NewSheetBar({{u"Size:", SheetKind::Edit}}, false, &P);
  TSheetBar* menu = NewSheetBar({{u"Find:", SheetKind::Edit}}, true, &P);
  auto bitmap = XPBitmap(120, 30);
  TkxCanvas canvas(bitmap->GetCanvas());
  using Drawn = std::vector<std::pair<int, int>>;
  // Frame lists the expected drawings, and an empty list means that none may happen. A resting
  // edit on a toolbar has no frame, while one in a menu has the normal frame even when it is not
  // selected.
  struct EditCase {
    const char* Name;
    TSheetBar* Bar;
    TqxBarPaintType Type;
    SheetState State;
    Drawn Frame;
  } const edits[] = {
      {"on a toolbar", bar, ptHorz, {}, {}},
      {"selected", bar, ptHorz, {true}, {{1, 1}}},
      {"disabled", bar, ptHorz, {false, false, false, false}, {{1, 4}}},
      {"in a menu", menu, ptMenu, {}, {{1, 1}}},
  };
  for (const EditCase& c : edits) {
    TqxBarItemControl* control = ControlAt(c.Bar, 0);
    TqxBarItemControlDrawParams* params = Prepare(control, &canvas, c.Type, c.State);
    // The call shrinks this rectangle in place, so it is made anew for each case. Offsets of 2 at
    // the sides and 1 at top and bottom turn (10, 4, 100, 26) into (12, 5, 98, 25), even where no
    // frame is drawn.
    TRect R(10, 4, 100, 26);
    FakeBarTheme::Clear();
    P.EditControlDrawBorder(params, R);
    EXPECT_EQ(FakeBarTheme::DrawnOf(u"Edit"), c.Frame) << c.Name;
    EXPECT_EQ(R, TRect(12, 5, 98, 25)) << c.Name << ": the theme's content";
    control->GetItem()->SetEnabled(true);
  }
  // The order of precedence shows in the last two cases: a selected combo that is dropped down
  // gets state 3 instead of 2, and a selected but disabled one gets 4.
  struct ComboCase {
    SheetState State;
    bool DroppedDown;
    int Themed;
  } const combos[] = {
      {{}, false, 1}, {{true}, false, 2}, {{true}, true, 3}, {{true, false, false, false}, false, 4}};
  for (const ComboCase& c : combos) {
    TqxBarItemControlDrawParams* params = Prepare(ControlAt(bar, 0), &canvas, ptHorz, c.State);
    params->DroppedDown = c.DroppedDown;
    FakeBarTheme::Clear();
    P.ComboControlDrawArrowButton(params, TRect(80, 5, 97, 25), true);
    EXPECT_EQ(FakeBarTheme::DrawnOf(u"ComboBox"), (Drawn{{1, c.Themed}})) << c.Themed;
    ControlAt(bar, 0)->GetItem()->SetEnabled(true);
  }
  auto* spin = NewObject<TqxBarSpinEditDrawParams>(ControlAt(bar, 0));
  spin->Canvas = &canvas;
  // Button 3 is the pressed one and button 4 the hot one. They are drawn as parts 1 and 2, in
  // states 3 and 2. Button 4 stays hot for the third drawing, but the cleared Enabled flag wins
  // and gives state 4.
  spin->ActiveButtonIndex = 3;
  spin->HotPartIndex = 4;
  FakeBarTheme::Clear();
  P.SpinEditControlDrawButton(spin, TRect(90, 4, 104, 14), 3);
  P.SpinEditControlDrawButton(spin, TRect(90, 14, 104, 24), 4);
  spin->Enabled = false;
  P.SpinEditControlDrawButton(spin, TRect(90, 14, 104, 24), 4);
  EXPECT_EQ(FakeBarTheme::DrawnOf(u"Spin"), (Drawn{{1, 3}, {2, 2}, {2, 4}}))
      << "pressed up, hot down, disabled";
  spin->Free();
  auto* progress = NewObject<TqxBarProgressControlDrawParams>(ControlAt(bar, 0));
  progress->Canvas = &canvas;
  progress->Position = 50;
  FakeBarTheme::Clear();
  P.ProgressControlDrawBar(progress, TRect(0, 0, 103, 12), clHighlight);
  // An assertion, since the next check reads the last drawing and makes sense only if that is the
  // fill.
  ASSERT_EQ(FakeBarTheme::DrawnOf(u"Progress"), (Drawn{{1, 0}, {3, 0}}))
      << "the bar, then one fill of chunks";
  // The width of 103 loses 1 pixel on the left and 2 on the right, which leaves 100. Position 50
  // fills half of that, from 1 to 51.
  EXPECT_EQ(FakeBarTheme::Drawn.back().Rect, TRect(1, 1, 1 + 50, 11)) << "half of the bar's content";
  progress->Free();
}

// The themed status-bar background is painted once into the bar's cache and copied from there
// until the window is sized.
TEST_F(BarXPPainterTest, TheStatusBarBackgroundIsPaintedOnceIntoTheBarsCache) {
  TqxBar* bar = NewSheetToolbarBar(Manager, u"Status", {u"Ready"});
  bar->SetDockingStyle(dsBottom);
  TqxBarXPPainter P(nullptr);
  TSheetToolbar* status = ShowSheetToolbar(Manager, bar, &P);
  auto bitmap = XPBitmap(80, 30);
  HDC dc = bitmap->GetCanvas()->GetHandle();
  const TRect whole(0, 0, 80, 30);
  FakeBarTheme::Clear();
  // Both calls name the same whole rectangle but paint different halves. The first fills the cache
  // for the full width, so the second finds its half there and adds no theme drawing.
  P.StatusBarFillBackground(status, dc, clNone, nullptr, whole, TRect(0, 0, 40, 30), TRect(0, 0, 40, 30));
  P.StatusBarFillBackground(status, dc, clNone, nullptr, whole, TRect(40, 0, 80, 30), TRect(40, 0, 80, 30));
  EXPECT_EQ(FakeBarTheme::DrawnOf(u"Status"), (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(GetPixel(dc, 60, 15), FakeBarTheme::FillColor(u"Status", 0, 0)) << "the copy of the right half";
  // Column 79 is the last of the whole rectangle, so the frame has to appear there.
  EXPECT_EQ(GetPixel(dc, 79, 15), FakeBarTheme::FrameColor(u"Status")) << "the whole bar's frame";
  // Changes the size only; the flags keep position, stacking order and activation. The log is not
  // emptied, so the new painting brings the count from 1 to 2.
  SetWindowPos(status->GetHandle(), nullptr, 0, 0, 120, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  P.StatusBarFillBackground(status, dc, clNone, nullptr, whole, whole, whole);
  EXPECT_EQ(FakeBarTheme::DrawnOf(u"Status").size(), 2u) << "painted again after sizing";
}

// --- without visual styles ------------------------------------------------------------------------

class BarUnthemedXPPainterTest : public BarPainterScene {};

// What the base and Office 2003 painters call on the class draws as those painters would.
TEST_F(BarUnthemedXPPainterTest, TheClassOperationsFallBackToTheUnthemedLook) {
  // No theme is installed in this fixture, so the size comes from the system's scroll bar metrics.
  EXPECT_EQ(TqxBarXPPainter::StatusBarNativeGripSize(Manager),
            TSize(GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYHSCROLL)));
  auto bitmap = XPBitmap(60, 24);
  HDC dc = bitmap->GetCanvas()->GetHandle();
  // The result false reports that no grip was drawn, and the middle pixel still has the white of
  // the new bitmap.
  EXPECT_FALSE(TqxBarXPPainter::DrawNativeSizeGrip(dc, TRect(0, 0, 16, 16)));
  EXPECT_EQ(GetPixel(dc, 8, 8), RGB(255, 255, 255)) << "nothing drawn";
  const TRect all(0, 0, 60, 24);
  // Without a theme the given brush is used, and only within the last rectangle, which ends at 30:
  // column 10 is filled and column 40 stays white. This path works with a null bar.
  TqxBarXPPainter::StatusBarFillNativeBackground(nullptr, dc, clNone, GetSysColorBrush(COLOR_HIGHLIGHT), all,
                                                 all, TRect(0, 0, 30, 24));
  EXPECT_EQ(GetPixel(dc, 10, 10), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetPixel(dc, 40, 10), RGB(255, 255, 255));

  TqxBarEnhancedPainter enhanced(nullptr);
  TSheetBar* bar = NewSheetBar({{u"One"}}, false, &enhanced);
  TqxBarItemControl* control = ControlAt(bar, 0);
  TqxBarPainter base(nullptr);
  for (bool pressed : {false, true}) {
    // Both bitmaps are new for each state, so nothing of the unpressed button can remain under the
    // pressed one.
    auto classic = XPBitmap(60, 24), native = XPBitmap(60, 24);
    base.DateNavigatorDrawButton(control, classic->GetCanvas()->GetHandle(), pressed, u"Today", all);
    TqxBarXPPainter::DateNavigatorDrawNativeButton(control, native->GetCanvas()->GetHandle(), pressed,
                                                   u"Today", all);
    // All 60 by 24 pixels must agree. The assertion ends the test at the first difference instead
    // of reporting up to 1440 of them.
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(GetPixel(native->GetCanvas()->GetHandle(), x, y),
                  GetPixel(classic->GetCanvas()->GetHandle(), x, y))
            << x << ", " << y << (pressed ? " pressed" : "");
  }
}

} // namespace
