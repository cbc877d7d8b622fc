// The base painter's sheets, compared exactly with the references beside this file; whoever
// changes the painter looks at both. The same rows are drawn into empty, one-pixel and inverted
// rectangles with a font of no size, which must not fail.

#include "PainterSheets.h"
#include "testing/ReferenceImage.h"

namespace painters_test {
namespace {

// What the base painter leaves to the concrete painters: nothing is drawn.
const std::vector<std::pair<const char*, std::function<void(P_&, TkxCanvas*, const TRect&)>>>
    kLeftToPainters = {
        {"DrawBorder", [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawBorder(C, R); }},
        {"DrawSeparator", [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawSeparator(C, R, true); }},
        {"DrawButtonBorder",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawButtonBorder(C, R, kxbsPressed); }},
        {"DrawExpandButton",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawExpandButton(C, R, true, clRed); }},
        {"DrawHeaderBorder",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawHeaderBorder(C, R, {nLeft}, kxBordersAll); }},
        {"DrawHeaderControlSectionBorder",
         [](P_& P, TkxCanvas* C, const TRect& R) {
           P.DrawHeaderControlSectionBorder(C, R, kxBordersAll, kxbsHot);
         }},
        {"DrawSortingMark", [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawSortingMark(C, R, true); }},
        {"DrawSummarySortingMark",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawSummarySortingMark(C, R, false); }},
        {"DrawFooterBorder", [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawFooterBorder(C, R); }},
        {"DrawFooterCellBorder", [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawFooterCellBorder(C, R); }},
        {"DrawFilterDropDownButton",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawFilterDropDownButton(C, R, kxbsHot, true); }},
        {"DrawTab",
         [](P_& P, TkxCanvas* C, const TRect& R) {
           P.DrawTab(C, R, kxBordersAll, u"Tab", kxbsHot, false, nullptr, clRed, clYellow);
         }},
        {"DrawTabBorder",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawTabBorder(C, R, bTop, kxBordersAll, false); }},
        {"DrawTabsRoot",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawTabsRoot(C, R, kxBordersAll, true); }},
        {"DrawScrollBarBackground",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawScrollBarBackground(C, R, true); }},
        {"DrawScrollBarPart",
         [](P_& P, TkxCanvas* C, const TRect& R) {
           // The false selects the vertical orientation; parts_sheet() passes its horizontal flag
           // in this place.
           P.DrawScrollBarPart(C, false, R, sbpThumbnail, kxbsHot);
         }},
        {"DrawSliderButton",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawSliderButton(C, R, adLeft, kxbsNormal); }},
        {"DrawCheckBorder", [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawCheckBorder(C, R, kxbsNormal); }},
        {"DrawSchedulerBorder", [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawSchedulerBorder(C, R); }},
        {"DrawSchedulerSplitterBorder",
         [](P_& P, TkxCanvas* C, const TRect& R) {
           // The members follow the order that params() in PainterSheets.cpp fills them in: the
           // second is the colour, the third the font, here null, and the fourth the text colour.
           P.DrawSchedulerSplitterBorder(C, R, TkxViewParams{nullptr, clRed, nullptr, clBtnText}, true);
         }},
        {"DrawEditorButton",
         [](P_& P, TkxCanvas* C, const TRect& R) {
           P.DrawEditorButton(C, R, kxbkComboBtn, kxbsHot, kxbpRight);
         }},
        {"DrawZoomInButton", [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawZoomInButton(C, R, kxbsHot); }},
        {"DrawZoomOutButton",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawZoomOutButton(C, R, kxbsHot); }},
        {"DrawNavigatorBorder",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawNavigatorBorder(C, R, true); }},
        {"DrawProgressBarBorder",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawProgressBarBorder(C, R, false); }},
        {"DrawProgressBarChunk",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawProgressBarChunk(C, R, false); }},
        {"DrawGroupBoxBackground",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawGroupBoxBackground(C, R, R); }},
        {"DrawGroupBoxCaption",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawGroupBoxCaption(C, R, R, kxgpTop); }},
        {"DrawGroupBoxContent",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawGroupBoxContent(C, R, kxgpLeft); }},
        {"DrawGroupBoxFrame",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawGroupBoxFrame(C, R, true, kxgpTop); }},
        {"DrawPanelBackground",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawPanelBackground(C, nullptr, R, clRed, clBlue); }},
        {"DrawPanelBorders", [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawPanelBorders(C, R); }},
        {"DrawPanelCaption", [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawPanelCaption(C, R, kxgpTop); }},
        {"DrawTrackBarTrackBounds",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawTrackBarTrackBounds(C, R); }},
        {"DrawTrackBarThumbBorderBoth",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawTrackBarThumbBorderBoth(C, R); }},
        {"DrawBreadcrumbEditButtonAreaSeparator",
         [](P_& P, TkxCanvas* C, const TRect& R) {
           P.DrawBreadcrumbEditButtonAreaSeparator(C, R, qxbcsHot);
         }},
        {"DrawBreadcrumbEditProgressChunkOverlay",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawBreadcrumbEditProgressChunkOverlay(C, R); }},
        {"DrawDropDownListBoxGutterBackground",
         [](P_& P, TkxCanvas* C, const TRect& R) { P.DrawDropDownListBoxGutterBackground(C, R); }},
};

// Colour the bitmaps below start with. Ink is whatever differs from it, so an operation shows up
// only if it paints some other colour.
constexpr TColor kPaper = static_cast<TColor>(0xF4ECE4);

// Fixture that draws one sheet of the base painter per test and compares it with that sheet's own
// reference image. Painter comes from PainterTest; the font is set up here, because the captions
// and texts are part of the compared picture.
class PainterSheet : public PainterTest {
protected:
  void SetUp() override { kx::graphics_test::UseTestFont(&Font, -11); }
  // AGroup is a position in the vector PainterSheets() returns, so the numbers in the tests below
  // depend on the order there. The sheet's name picks the reference: Draw(0) takes the sheet
  // "buttons" and compares it with "painter_base_buttons".
  void Draw(int AGroup) {
    // Copied, not bound to a reference: the vector is a temporary that is destroyed at the end of
    // this statement, and a reference to its element would dangle.
    const Sheet sheet = PainterSheets(true)[std::size_t(AGroup)];
    // The drawn surface is a temporary that lives until the end of the whole expression, long
    // enough for both the enlargement by 2 and the comparison.
    kx::testing::ExpectMatchesReference(*kx::graphics_test::Enlarged(*DrawSheet(Painter, sheet, &Font), 2),
                                        std::string("painter_base_") + sheet.Name);
  }
  // Handed to DrawSheet() by address, so it has to outlive the drawing; as a member it lasts for
  // the whole test.
  TFont Font;
};

TEST_F(PainterSheet, ArrowsBordersAndButtons) { Draw(0); }
TEST_F(PainterSheet, HeadersFootersAndFilter) { Draw(1); }
TEST_F(PainterSheet, PopupBordersHintsAndIndicators) { Draw(2); }
TEST_F(PainterSheet, SizeGripSmallButtonsAndPopupPanel) { Draw(3); }
// The radio images take the body colours of the registered painters of every style.
TEST_F(PainterSheet, CheckBoxesAndRadioButtons) { Draw(4); }
TEST_F(PainterSheet, SchedulerClockNavigatorsAndProgressBar) { Draw(5); }
TEST_F(PainterSheet, GroupBoxTrackBarSplitterAndPrintPreview) { Draw(6); }
TEST_F(PainterSheet, MessageBoxBreadcrumbAlertWindowGalleryAndBevel) { Draw(7); }

// Guards the list at the top: an operation that starts to draw in the base painter fails here
// under its own name.
TEST_F(PainterSheet, TheBaseLeavesBordersAndPartsToTheConcretePainters) {
  for (const auto& [name, draw] : kLeftToPainters) {
    // A new bitmap for each operation, so that ink is charged to the operation that left it.
    CanvasBitmap b(20, 20, kPaper);
    // The rectangle leaves a margin of 2 pixels on every side of the 20 by 20 bitmap, so that
    // drawing outside the rectangle is noticed as well as drawing inside it.
    draw(Painter, b.Canvas, {2, 2, 18, 18});
    // With no pixel off the paper colour, the result has to equal a default rectangle.
    EXPECT_EQ(b.InkBesides(ColorToRGB(kPaper)), TRect()) << name;
  }
}

// Every operation of the sheets and of the list above, into rectangles with no area, and with a
// font of no size.
TEST_F(PainterSheet, NothingFailsOnEmptyOneOrInvertedRectangles) {
  // Height 0 makes texts meet a font without a size while the rectangles have no usable area
  // either.
  TFont empty;
  empty.SetHeight(0);
  empty.SetName(String());
  // Runs the rows of the sheets and of the parts sheet; the list at the top has no rows, so the
  // loop below repeats the work for it.
  std::string faults = DrawIntoDegenerateRectangles(Painter, &empty);
  // The same four cases as in DrawIntoDegenerateRectangles(): no area, one pixel, inverted (12 to
  // 3 gives a width of -9) and all zero. Change both together.
  const TRect rectangles[] = {{5, 5, 5, 5}, {5, 5, 6, 6}, {12, 12, 3, 3}, {0, 0, 0, 0}};
  // No font is passed for these operations, so they run with the one the new canvas has.
  for (const auto& entry : kLeftToPainters)
    for (const TRect& r : rectangles)
      faults += DrawLeavesNothing(entry.first, r, [&](TkxCanvas* ACanvas) { entry.second(Painter, ACanvas, r); });
  // The messages are gathered before the check, so one failing run names every operation and
  // rectangle at fault instead of the first one.
  EXPECT_EQ(faults, "");
}

} // namespace
} // namespace painters_test
