// What the painters measure and draw of toolbar windows: the content offsets of docked, floating
// and status bars, the mark's place, the mark sign and the truncation chevrons, and the order in
// which a toolbar's background is chosen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BarPainterScene.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEnhancedPainter.h"
#include "bars/qxBarOptions.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/gdi/syscolors.h"
#include "platform/rtl/IntText.h"

namespace {

// A toolbar window that may say it shows no caption.
class TCaptionChoiceToolbar : public TSheetToolbar {
  KX_CLASS(TCaptionChoiceToolbar, TSheetToolbar)
  using TSheetToolbar::TSheetToolbar;
  // Lets a test choose the answer through Caption, which can change at any time after the window
  // object is made.
  bool ShowsCaption() override { return Caption; }
  bool Caption = true;
};

class BarPainterToolbarsTest : public BarPainterScene {
protected:
  void SetUp() override {
    BarPainterScene::SetUp();
    Form->SetBounds(0, 0, 640, 400);
    // Gives the top and left docks a fixed depth of 40 for the bars that the tests put there.
    Manager->GetBuiltInDockControl(dsTop)->SetHeight(40);
    Manager->GetBuiltInDockControl(dsLeft)->SetWidth(40);
  }
  // The painters of this system's classic styles, with their names.
  struct NamedPainter {
    const char* Name;
    std::unique_ptr<TqxBarPainter> Painter;
  };
  // The order matters: the offsets test pairs these painters by index with its table of expected
  // sizes. A painter added here needs a row at the same place there.
  static std::vector<NamedPainter> ClassicPainters() {
    std::vector<NamedPainter> painters;
    painters.push_back({"base", std::make_unique<TqxBarPainter>(nullptr)});
    painters.push_back({"standard", std::make_unique<TqxBarStandardPainter>(nullptr)});
    painters.push_back({"enhanced", std::make_unique<TqxBarEnhancedPainter>(nullptr)});
    return painters;
  }
  // The counter is shared with FloatingBar, so each bar of a test gets a caption of its own, such
  // as Tools1 and then Float2.
  TqxBar* DockedBar(TqxBarDockingStyle AStyle, int ALeft = 0) {
    TqxBar* bar = NewSheetToolbarBar(Manager, u"Tools" + IntToStr(++FCount), {u"Play", u"Stop", u"Record"});
    bar->SetDockingStyle(AStyle);
    bar->SetDockedLeft(ALeft);
    return bar;
  }
  TqxBar* FloatingBar() {
    TqxBar* bar = NewSheetToolbarBar(Manager, u"Float" + IntToStr(++FCount), {u"Play", u"Stop"});
    bar->SetFloatLeft(300);
    bar->SetFloatTop(200);
    bar->SetFloatClientWidth(160);
    // Set after the position and the width, so these are already in place when the bar becomes a
    // floating one.
    bar->SetDockingStyle(dsNone);
    return bar;
  }

private:
  int FCount = 0;
};

TEST_F(BarPainterToolbarsTest, ContentOffsetsOfDockedFloatingAndStatusBars) {
  // The frame and scroll-bar sizes come from the system, so the expected offsets follow its
  // metrics instead of fixed numbers.
  const int bx = GetSystemMetrics(SM_CXFRAME), by = GetSystemMetrics(SM_CYFRAME);
  const int grip = GetSystemMetrics(SM_CXHSCROLL);
  TqxBar* docked = DockedBar(dsTop);
  TqxBar* fixed = DockedBar(dsTop);
  // With every docking style ruled out the bar cannot be moved, which is what takes its grip away.
  fixed->SetNotDocking({dsNone, dsLeft, dsTop, dsRight, dsBottom});
  TqxBar* status = DockedBar(dsBottom);
  status->SetBorderStyle(bbsNone);
  status->SetWholeRow(true);
  // Shares only the missing border with the status bar above. It docks at the top and does not ask
  // for a whole row, so it must get no offsets at all.
  TqxBar* borderless = DockedBar(dsTop);
  borderless->SetBorderStyle(bbsNone);
  TqxBar* floating = FloatingBar();
  struct Expected {
    int Fingers;
    int HorSize, TopSize, BottomSize;
  };
  // One row for each painter, in the order base, standard, enhanced. For the standard one a
  // top-docked bar starts at 2 + 9 = 11 on the left, and a floating one adds 4 to the frame at
  // each side, 2 below the caption and 1 at the bottom.
  const Expected expected[] = {{0, 0, 0, 0}, {9, 4, 2, 1}, {6, 4, 2, 1}};
  int index = 0;
  for (NamedPainter& named : ClassicPainters()) {
    SCOPED_TRACE(named.Name);
    TqxBarPainter& P = *named.Painter;
    const Expected& e = expected[index++];
    const int caption = P.BarCaptionSize() + 1;
    struct Case {
      const char* What;
      TqxBar* Bar;
      TqxBarDockingStyle Style;
      bool Grip;
      TRect Offsets;
    };
    const Case cases[] = {
        {"top: the grip on the left", docked, dsTop, false, TRect(2 + e.Fingers, 2, 2, 2)},
        {"left: the grip on top", docked, dsLeft, false, TRect(2, 2 + e.Fingers, 2, 2)},
        {"a bar that cannot move shows no grip", fixed, dsTop, false, TRect(2, 2, 2, 2)},
        {"status bar with its grip", status, dsBottom, true, TRect(0, 2, grip, 0)},
        {"status bar without grip", status, dsBottom, false, TRect(0, 2, 0, 0)},
        {"borderless, not a status bar", borderless, dsTop, false, TRect()},
        {"floating with its caption", floating, dsNone, false,
         TRect(bx + e.HorSize, by + caption + e.TopSize, bx + e.HorSize, by + e.BottomSize)},
    };
    // The style is passed in and not read from the bar: the first bar is docked at the top, yet is
    // measured as a left-docked one too.
    for (const Case& c : cases)
      EXPECT_EQ(P.GetToolbarContentOffsets(c.Bar, c.Style, c.Grip), c.Offsets) << c.What;
  }
  // A floating window that shows no caption keeps only its sizing frame, in every painter.
  auto* control = static_cast<TCaptionChoiceToolbar*>(NewObject<TCaptionChoiceToolbar>(Manager));
  // The links, the control and the bar are tied together by hand, as no window is shown for this
  // bar. The painter gets only the bar, and needs these ties to find the control whose
  // ShowsCaption it asks.
  floating->GetItemLinks()->SetBarControl(control);
  control->SetItemLinks(floating->GetItemLinks());
  control->SetBar(floating);
  control->Caption = false;
  // The caption height goes, and so do the extra sizes from the table: the standard painter's 4, 2
  // and 1 no longer appear.
  for (NamedPainter& named : ClassicPainters())
    EXPECT_EQ(named.Painter->GetToolbarContentOffsets(floating, dsNone, false), TRect(bx, by, bx, by))
        << named.Name;
}

TEST_F(BarPainterToolbarsTest, TheMarkLiesAtTheEndOfADockedBarAndInAFloatingBarsCaption) {
  TqxBarPainter base(nullptr);
  TqxBarStandardPainter standard(nullptr);
  TSheetToolbar* top = ShowSheetToolbar(Manager, DockedBar(dsTop), &base);
  TSheetToolbar* left = ShowSheetToolbar(Manager, DockedBar(dsLeft), &base);
  const TRect top_client = top->GetClientRect(), left_client = left->GetClientRect();
  // The expected rectangles below use the literal 11, so a different mark size should stop the
  // test here and not show up as wrong positions.
  ASSERT_EQ(top->FMarkSize, 11);
  // The mark is a strip across the far end of the bar: at the right over the full height when
  // docked at the top, at the bottom over the full width when docked at the left.
  EXPECT_EQ(base.BarMarkItemRect(top), TRect(top_client.Right - 11, 0, top_client.Right, top_client.Bottom));
  EXPECT_EQ(base.BarMarkItemRect(left),
            TRect(0, left_client.Bottom - 11, left_client.Right, left_client.Bottom));
  EXPECT_EQ(standard.BarMarkItemRect(top), base.BarMarkItemRect(top)) << "docked, the base rule";

  TSheetToolbar* floating = ShowSheetToolbar(Manager, FloatingBar(), &base);
  const TRect caption = floating->GetCaptionRect();
  ASSERT_FALSE(caption.IsEmpty());
  ASSERT_TRUE(floating->HasCloseButton());
  const TRect mark = base.BarMarkItemRect(floating);
  EXPECT_EQ(mark.Width(), caption.Height()) << "a square";
  EXPECT_EQ(mark.Right, caption.Right - base.BarCloseButtonSize().cx - 1) << "left of the close button";
  EXPECT_EQ(mark.Top, caption.Top);
  floating->SetPainter(&standard);
  // Read again after the painter is changed, because the caption's rectangle may differ between
  // painters. Here the mark is 13 pixels wide at the caption's left end, where the base painter
  // puts a square near the right.
  const TRect standard_caption = floating->GetCaptionRect();
  EXPECT_EQ(standard.BarMarkItemRect(floating), TRect(standard_caption.Left, standard_caption.Top,
                                                      standard_caption.Left + 13, standard_caption.Bottom));
  floating->SetPainter(&base);
}

// The customize arrow is drawn in the button-text colour while the painter offers quick
// customizing; a truncated bar adds two chevrons of two ten-pixel strokes: single-colour in the
// base and Enhanced painters, embossed (a highlight and a shadow stroke each) in the Standard one.
TEST_F(BarPainterToolbarsTest, TheMarkShowsItsArrowAndTheChevronsOfATruncatedBar) {
  TqxBarPainter base(nullptr);
  TqxBarStandardPainter standard(nullptr);
  TqxBarEnhancedPainter enhanced(nullptr);
  TSheetToolbar* top = ShowSheetToolbar(Manager, DockedBar(dsTop), &base);
  TSheetToolbar* left = ShowSheetToolbar(Manager, DockedBar(dsLeft), &base);
  const COLORREF text = GetSysColor(COLOR_BTNTEXT), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW);
  struct Count {
    int Text = 0, Light = 0, Shadow = 0;
  };
  // The painter and the truncated state are set before anything is measured, so the mark's
  // rectangle and the brush belong to them. Both are put back afterwards, so each call starts from
  // the same bar.
  auto draw = [&](TqxBarPainter& P, TSheetToolbar* ABar, bool ATruncated) {
    ABar->SetPainter(&P);
    ABar->SetTruncated(ATruncated);
    const TRect client = ABar->GetClientRect();
    // Teal is none of the three counted colours, so places left unpainted add nothing to the
    // counts.
    kx::graphics_test::CanvasBitmap b(client.Width(), client.Height(), clTeal);
    P.BarDrawMarks(ABar, b.Canvas->GetHandle(), P.BarMarkItemRect(ABar), ABar->GetToolbarBrush());
    std::vector<DWORD> pixels;
    b.Pixels(pixels);
    Count count;
    for (DWORD pixel : pixels) {
      const COLORREF c = qxSwapRedBlue(pixel) & 0xFFFFFF;
      // A comparison adds 1 when it holds and 0 otherwise. The three are counted separately, so if
      // the system gives two of these colours the same value, one pixel counts for both.
      count.Text += c == text;
      count.Light += c == light;
      count.Shadow += c == shadow;
    }
    ABar->SetTruncated(false);
    ABar->SetPainter(&base);
    return count;
  };
  for (TSheetToolbar* bar : {top, left}) {
    SCOPED_TRACE(bar == top ? "docked top" : "docked left");
    for (TqxBarPainter* P : {&base, static_cast<TqxBarPainter*>(&enhanced)}) {
      const Count plain = draw(*P, bar, false), truncated = draw(*P, bar, true);
      EXPECT_GT(plain.Text, 0) << "the customize arrow";
      // The same bar is drawn with and without truncation, so the arrow's own pixels cancel out
      // and the 20 that remain belong to the chevrons.
      EXPECT_EQ(truncated.Text - plain.Text, 20) << (P == &base ? "base" : "enhanced");
    }
    const Count plain = draw(standard, bar, false), truncated = draw(standard, bar, true);
    EXPECT_EQ(plain.Text, 0) << "no quick customizing, no arrow";
    EXPECT_EQ(truncated.Text, 0);
    // Taken as a difference too, since the mark may already contain these two colours before the
    // bar is truncated.
    EXPECT_EQ(truncated.Light - plain.Light, 10);
    EXPECT_EQ(truncated.Shadow - plain.Shadow, 10);
  }
}

// A toolbar's background is its own picture, else (a status bar) the status background, else its
// own colour, else the dock's background under a docked bar and the manager's bar picture under a
// floating one.
TEST_F(BarPainterToolbarsTest, AToolbarsBackgroundComesInItsOrder) {
  // The sources are added from the weakest to the strongest, and the dock's yellow and the bar's
  // red stay set while a stronger one is tried. Each step therefore shows that the new source wins
  // over those below it.
  TqxBarPainter base(nullptr);
  Manager->GetBuiltInDockControl(dsTop)->SetColor(clYellow);
  TqxBar* docked = DockedBar(dsTop);
  TSheetToolbar* control = ShowSheetToolbar(Manager, docked, &base);
  TSheetToolbar* floating = ShowSheetToolbar(Manager, FloatingBar(), &base);
  // Draws into a small teal bitmap and reads one pixel in the middle. Teal is not among the
  // expected colours, so a background that was not painted at all fails too.
  auto fill = [&](TqxBarControl* ABar) {
    kx::graphics_test::CanvasBitmap b(8, 8, clTeal);
    base.BarDrawBackground(ABar, b.Canvas->GetHandle(), clNone, GetSysColorBrush(COLOR_BTNFACE),
                           TRect(0, 0, 8, 8), TRect(0, 0, 8, 8));
    return b.At(4, 4);
  };
  EXPECT_EQ(fill(control), ColorToRGB(clYellow)) << "the dock's background";
  // The floating bar lies in no dock and has no picture or colour of its own, so it falls through
  // to the brush passed in.
  EXPECT_EQ(fill(floating), ColorToRGB(clBtnFace)) << "the brush";
  auto green = kx::graphics_test::SolidBitmap(4, 4, clLime);
  Manager->GetBackgrounds()->SetBar(green.get());
  EXPECT_EQ(fill(floating), ColorToRGB(clLime)) << "the manager's bar picture";
  // Taken away again, so the checks that follow look only at the docked bar's own colour and
  // picture.
  Manager->GetBackgrounds()->SetBar(nullptr);
  docked->SetColor(clRed);
  EXPECT_EQ(fill(control), ColorToRGB(clRed)) << "the bar's colour";
  auto blue = kx::graphics_test::SolidBitmap(4, 4, clBlue);
  docked->SetBackgroundBitmap(blue.get());
  EXPECT_EQ(fill(control), ColorToRGB(clBlue)) << "the bar's picture";
}

// A floating bar's caption shows the bars' own view of their form: a window that takes over while
// the form is disabled (a modal dialog) leaves the caption active.
TEST_F(BarPainterToolbarsTest, AFloatingCaptionStaysActiveWhileAModalWindowHasTakenOver) {
  TqxBarPainter base(nullptr);
  TSheetToolbar* floating = ShowSheetToolbar(Manager, FloatingBar(), &base);
  SetActiveWindow(Form->GetHandle());
  Pump();
  // The starting state has to be active, or the later check that it stays so would mean nothing.
  ASSERT_TRUE(Manager->GetMainFormActive());
  // Draws a caption element with no mouse state and reads its middle pixel, which gives the
  // caption colour the painter picked at that moment.
  auto fill = [&] {
    kx::graphics_test::CanvasBitmap b(8, 8, clTeal);
    base.BarDrawCaptionElement(floating, b.Canvas->GetHandle(), TRect(0, 0, 8, 8), msNone);
    return b.At(4, 4);
  };
  EXPECT_EQ(fill(), GetSysColor(COLOR_ACTIVECAPTION));
  // The form is disabled before the dialog appears, as it is for a modal window, so it is already
  // disabled when the activation moves away.
  EnableWindow(Form->GetHandle(), FALSE);
  auto* dialog = NewObject<TForm>(Application);
  dialog->SetBounds(50, 50, 200, 100);
  dialog->Show();
  Pump();
  // Confirms that the dialog really took the activation. If the form were still the active window,
  // an active caption would prove nothing.
  ASSERT_NE(GetActiveWindow(), Form->GetHandle());
  ASSERT_TRUE(Manager->GetMainFormActive());
  EXPECT_EQ(fill(), GetSysColor(COLOR_ACTIVECAPTION));
  dialog->Hide();
  // The form is enabled again so that the tear-down finds it in its usual state.
  EnableWindow(Form->GetHandle(), TRUE);
  dialog->Free();
}

} // namespace

KX_CLASS_INFO(TCaptionChoiceToolbar) {}
