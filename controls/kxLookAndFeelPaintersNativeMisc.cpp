// The Native painter's pop-up borders, hints, tabs, indicators, scroll bars, scheduler and
// navigator elements, group boxes, panels, track bars, breadcrumb edits, drop-down lists and bevels.

#include "controls/kxLookAndFeelPaintersNative.h"

#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"

using namespace detail;

namespace {

// Shrinks R in place by one pixel on each side, so a 10 by 10 rectangle becomes 8 by 8. Callers
// use it to step inside a one-pixel frame they have just drawn.
void deflate(TRect& R) { R.Inflate(-1, -1); }

// The result is null when there is no painters manager, and it may also be null when the manager
// has no lfsFlat painter, so the caller tests it before use.
TkxCustomLookAndFeelPainter* flat_painter() {
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  return manager ? manager->GetPainter(lfsFlat) : nullptr;
}

// The alignment value is used directly as the index into three-entry tables, so the tables depend
// on the order of the TkxTrackBarTicksAlign enumerators. Index 0 gives part 5 for a horizontal bar
// and 7 for a vertical one. CorrectThumbRect and DrawTrackBarThumb both choose the part here,
// which keeps the measured thumb and the drawn thumb the same part.
int track_bar_thumb_part(bool AHorizontal, TkxTrackBarTicksAlign ATicks) {
  static constexpr int vertical[] = {7, 8, 6}, horizontal[] = {5, 4, 3};
  return AHorizontal ? horizontal[ATicks] : vertical[ATicks];
}

// Pixels under R into a 32-bit bitmap, and back.
void copy_from_canvas(TkxBitmap& ABitmap, TkxCanvas* ACanvas, const TRect& R) {
  // The destination is the bitmap's whole client rectangle and R gives only the source corner, so
  // the bitmap must already have R's size.
  kxBlitRect(ABitmap.GetCanvas()->GetHandle(), ACanvas->GetHandle(), ABitmap.GetClientRect(), R.TopLeft());
}
void copy_to_canvas(TkxCanvas* ACanvas, const TRect& R, TkxBitmap& ABitmap) {
  // Reads from the bitmap's origin and fills all of R. A bitmap that was turned must be turned
  // back first, or its width and height no longer match R.
  kxBlitRect(ACanvas->GetHandle(), ABitmap.GetCanvas()->GetHandle(), R, {0, 0});
}

} // namespace

// --- pop-up borders, hints, screen tips, tabs and indicators ---------------------------------------

void TkxWinXPLookAndFeelPainter::DrawEditPopupWindowBorder(TkxCanvas* ACanvas, TRect& R,
                                                           TkxEditPopupBorderStyle, bool) {
  // Before Vista the handle is left null on purpose, which selects the plain clBtnText frame even
  // when themes are on.
  HTHEME handle = qxPlatformVistaOrLater ? qxThemeHandleFor(totListBox) : nullptr;
  if (handle)
    draw_theme_part(ACanvas, handle, 3, 3, R);
  else
    ACanvas->FrameRect(R, clBtnText);
  // R is handed back one pixel smaller on each side whichever branch drew the border. This agrees
  // with the width of 1 that GetEditPopupWindowBorderWidth reports, so change the two together.
  deflate(R);
}

int TkxWinXPLookAndFeelPainter::GetEditPopupWindowBorderWidth(TkxEditPopupBorderStyle) { return 1; }
int TkxWinXPLookAndFeelPainter::GetEditPopupWindowClientEdgeWidth(TkxEditPopupBorderStyle) { return 2; }

TColor TkxWinXPLookAndFeelPainter::GetHintBorderColor() {
  // The tooltip handle is used only as a test for an active theme; the colour itself is the
  // system's clWindowFrame, not one read from the theme.
  return qxThemeHandleFor(totToolTip) ? clWindowFrame : TkxStandardLookAndFeelPainter::GetHintBorderColor();
}

void TkxWinXPLookAndFeelPainter::DrawHintBackground(TkxCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  HTHEME handle = qxThemeHandleFor(totToolTip);
  if (!handle) return TkxStandardLookAndFeelPainter::DrawHintBackground(ACanvas, ARect, AColor);
  TRect r = ARect;
  // The part is drawn 4 pixels larger on each side, so its outer edge falls outside ARect: a 100
  // by 20 hint gets a 108 by 28 part. ARect is const, hence the copy.
  r.Inflate(4, 4);
  draw_theme_part(ACanvas, handle, 1, 1, r);
}

// The local colour starts uninitialised and is read only when theme_color reports success;
// otherwise the Standard colour is returned. GroupBoxTextColor and DropDownListBoxItemTextColor
// follow the same pattern.
TColor TkxWinXPLookAndFeelPainter::ScreenTipGetDescriptionTextColor() {
  TColor color;
  return theme_color(totToolTip, 1, 1, kThemeTextColor, color)
             ? color
             : TkxStandardLookAndFeelPainter::ScreenTipGetDescriptionTextColor();
}

TColor TkxWinXPLookAndFeelPainter::ScreenTipGetTitleTextColor() { return ScreenTipGetDescriptionTextColor(); }

// A vertical tab is the horizontal one drawn in turned coordinates and turned into place.
void TkxWinXPLookAndFeelPainter::DrawTab(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders,
                                         const String& AText, TkxButtonState AState, bool AVertical,
                                         TFont* AFont, TColor ATextColor, TColor ABkColor, bool AShowPrefix) {
  HTHEME handle = qxThemeHandleFor(totTab);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawTab(ACanvas, R, ABorders, AText, AState, AVertical, AFont,
                                                  ATextColor, ABkColor, AShowPrefix);
  // Stops before a bitmap is built from an empty rectangle in the vertical case. The test comes
  // after the fallback, so the Standard painter still receives empty rectangles.
  if (R.IsEmpty()) return;
  const int state = common_theme_state(AState);
  // Draws one upright tab for both orientations. ANear and AFar say whether the left and right
  // edges are wanted, in the coordinates of the canvas passed in, which for a vertical tab is the
  // turned bitmap.
  auto draw = [&](TkxCanvas* ACanvasTo, const TRect& ATab, bool ANear, bool AFar) {
    TRect part = ATab;
    // An unwanted edge is pushed 2 pixels out of the tab while the clip stays at the tab's own
    // bounds, so the edge is cut off. For a tab from 10 to 60 without a near border, the part
    // starts at 8 and the clip at 10.
    if (!ANear) part.Left -= 2;
    if (!AFar) part.Right += 2;
    TRect clip = ATab;
    // A pressed tab is made one pixel taller but clipped at its own bottom, so the part's last row
    // is cut off. Other tabs keep their height and leave the tab's last row unpainted. With a
    // bottom of 20, the pressed part ends at 21 and is clipped at 20, while the others are clipped
    // at 19.
    if (AState == kxbsPressed)
      ++part.Bottom;
    else
      --clip.Bottom;
    draw_theme_part(ACanvasTo, handle, 1, state, part, &clip);
    // The text is centred in the widened part, not in the tab, so a single missing edge moves its
    // centre by one pixel towards that side. For a pressed tab, taking 2 off the bottom outweighs
    // the extra row: with a tab bottom of 20, the part ends at 21 and the text area at 19.
    TRect text = part;
    if (AState == kxbsPressed) text.Bottom -= 2;
    DrawThemedText(ACanvasTo, handle, 1, state, part, text, taCenter, vaCenter, false, false, AShowPrefix,
                   AText, AFont, ATextColor, ABkColor);
  };
  if (!AVertical) return draw(ACanvas, R, ABorders.Contains(bLeft), ABorders.Contains(bRight));
  // The bitmap is copied back whole at the end, so it must first hold what is already on the
  // canvas; otherwise pixels the tab leaves alone, such as the unpainted last row, would overwrite
  // the background with bitmap contents.
  TkxBitmap bitmap(R, pf32bit);
  copy_from_canvas(bitmap, ACanvas, R);
  ACanvas->RotateBitmap(&bitmap, raMinus90);
  // GetClientRect is read after the turn, so a tab 20 wide and 80 high is drawn here as 80 by 20.
  // In these coordinates the bottom border takes the near side's place and the top border the far
  // side's.
  draw(bitmap.GetkxCanvas(), bitmap.GetClientRect(), ABorders.Contains(bBottom), ABorders.Contains(bTop));
  ACanvas->RotateBitmap(&bitmap, raPlus90);
  copy_to_canvas(ACanvas, R, bitmap);
}

// With a theme nothing is drawn here, because DrawTab already settles which edges show by moving
// the unwanted ones outside its clip.
void TkxWinXPLookAndFeelPainter::DrawTabBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorder ABorder,
                                               TkxBorders ABorders, bool AVertical) {
  if (!qxThemeHandleFor(totTab))
    TkxStandardLookAndFeelPainter::DrawTabBorder(ACanvas, R, ABorder, ABorders, AVertical);
}

// Only the pane's edge on the tabs' side shows: the pane reaches past R on the far side.
void TkxWinXPLookAndFeelPainter::DrawTabsRoot(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders,
                                              bool AVertical) {
  HTHEME handle = qxThemeHandleFor(totTab);
  if (!handle) return TkxStandardLookAndFeelPainter::DrawTabsRoot(ACanvas, R, ABorders, AVertical);
  // The margin plus 10 pixels is added so that the far edge lies well outside the clip at R. For a
  // horizontal root 2 pixels high and a bottom margin of 3, the pane is 15 high and only its top 2
  // rows show.
  const TRect margins = theme_content_offsets(handle, 9, 0);
  TRect pane = R;
  if (AVertical)
    pane.Right += margins.Right + 10;
  else
    pane.Bottom += margins.Bottom + 10;
  draw_theme_part(ACanvas, handle, 9, 0, pane, &R);
}

// Tests the same totTab handle as DrawTab, so the answer changes together with the choice between
// the theme and the Standard painter made there.
bool TkxWinXPLookAndFeelPainter::IsDrawTabImplemented(bool AVertical) {
  return qxThemeHandleFor(totTab) ? true : TkxStandardLookAndFeelPainter::IsDrawTabImplemented(AVertical);
}

bool TkxWinXPLookAndFeelPainter::IsTabHotTrack(bool AVertical) {
  return qxThemeHandleFor(totTab) ? true : TkxStandardLookAndFeelPainter::IsTabHotTrack(AVertical);
}

void TkxWinXPLookAndFeelPainter::DrawIndicatorItem(TkxCanvas* ACanvas, const TRect& R, TkxIndicatorKind AKind,
                                                   TColor AColor,
                                                   const TkxDrawBackgroundEvent& AOnDrawBackground) {
  // Indicators go to the flat painter whether or not a theme is active. If that painter can't be
  // had, the call names TkxCustomLookAndFeelPainter directly and so does not go through the
  // Standard painter.
  if (TkxCustomLookAndFeelPainter* flat = flat_painter())
    flat->DrawIndicatorItem(ACanvas, R, AKind, AColor, AOnDrawBackground);
  else
    TkxCustomLookAndFeelPainter::DrawIndicatorItem(ACanvas, R, AKind, AColor, AOnDrawBackground);
}

// --- scroll bars and size grip ---------------------------------------------------------------------

int TkxWinXPLookAndFeelPainter::ScrollBarMinimalThumbSize(bool AVertical) {
  HTHEME handle = qxThemeHandleFor(totScrollBar);
  SIZE size{};
  // size is filled only if the handle exists and the part can be measured; either failure hands
  // the question to the Standard painter.
  if (!handle || !theme_part_size(handle, AVertical ? 3 : 2, 1, size, TS_MIN))
    return TkxStandardLookAndFeelPainter::ScrollBarMinimalThumbSize(AVertical);
  // The minimum is measured along the bar: height for a vertical bar, width for a horizontal one.
  // From Vista on, the content margins in that direction are added, so a vertical minimum of 8
  // with margins of 3 and 3 gives 14. If the margins can't be read, the bare size stands.
  int result = AVertical ? size.cy : size.cx;
  MARGINS margins;
  if (qxPlatformVistaOrLater && theme_margins(handle, AVertical ? 3 : 2, 1, kThemeContentMargins, margins))
    result +=
        AVertical ? margins.cyTopHeight + margins.cyBottomHeight : margins.cxLeftWidth + margins.cxRightWidth;
  return result;
}

void TkxWinXPLookAndFeelPainter::DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                   TkxScrollBarPart APart, TkxButtonState AState) {
  if (R.IsEmpty()) return;
  HTHEME handle = qxThemeHandleFor(totScrollBar);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
  const int state = common_theme_state(AState);
  switch (APart) {
  case sbpLineUp:
  case sbpLineDown:
    // The arrow buttons take the original AState, not the converted theme state, because DrawArrow
    // is given a TkxButtonState. The direction comes from both the bar's orientation and the part.
    DrawArrow(ACanvas, R, AState, ScrollBarArrowDirection(AHorizontal, APart));
    break;
  case sbpThumbnail: {
    draw_theme_part(ACanvas, handle, AHorizontal ? 2 : 3, state, R);
    // The gripper shows only on a thumb longer than it.
    const int gripper = AHorizontal ? 8 : 9;
    SIZE size{};
    if (!theme_part_size(handle, gripper, state, size) ||
        (AHorizontal ? R.Width() > size.cy : R.Height() > size.cx))
      draw_theme_part(ACanvas, handle, gripper, state, R);
    break;
  }
  case sbpPageUp:
  case sbpPageDown:
    // The part number is built from a base for the orientation plus one for page down: 4 and 5 for
    // a horizontal bar, 6 and 7 for a vertical one.
    draw_theme_part(ACanvas, handle, (AHorizontal ? 4 : 6) + (APart == sbpPageDown ? 1 : 0), state, R);
    break;
  default:
    break;
  }
}

// Without a theme, the base painter's grip and close button.
TSize TkxWinXPLookAndFeelPainter::SizeGripSize() {
  SIZE size{};
  // The base size answers in two cases: when there is no theme handle, and when the theme can't
  // give the part's size. DoDrawSizeGrip draws the same part 10 in state 1, so the two should
  // change together.
  if (HTHEME handle = qxThemeHandleFor(totScrollBar))
    if (theme_part_size(handle, 10, 1, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::SizeGripSize();
}

void TkxWinXPLookAndFeelPainter::DoDrawSizeGrip(TkxCanvas* ACanvas, const TRect& ARect) {
  if (HTHEME handle = qxThemeHandleFor(totScrollBar))
    draw_theme_part(ACanvas, handle, 10, 1, ARect);
  else
    TkxStandardLookAndFeelPainter::DoDrawSizeGrip(ACanvas, ARect);
}

TSize TkxWinXPLookAndFeelPainter::SmallCloseButtonSize() {
  SIZE size{};
  if (HTHEME handle = qxThemeHandleFor(totWindow))
    if (theme_part_size(handle, 19, 1, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::SmallCloseButtonSize();
}

// --- scheduler, date navigator and navigator -------------------------------------------------------

void TkxWinXPLookAndFeelPainter::DrawMonthHeader(TkxCanvas* ACanvas, const TRect& ABounds,
                                                 const String& AText, TkxNeighbors ANeighbors,
                                                 const TkxViewParams& AViewParams, TkxArrowDirections AArrows,
                                                 int ASideWidth,
                                                 const TkxDrawBackgroundEvent& AOnDrawBackground) {
  // The call names TkxCustomLookAndFeelPainter, so the month header is drawn the same way with and
  // without a theme and bypasses the Standard painter.
  TkxCustomLookAndFeelPainter::DrawMonthHeader(ACanvas, ABounds, AText, ANeighbors, AViewParams, AArrows,
                                               ASideWidth, AOnDrawBackground);
}

void TkxWinXPLookAndFeelPainter::DrawSchedulerEventProgress(TkxCanvas* ACanvas, const TRect& ABounds,
                                                            const TRect& AProgress,
                                                            const TkxViewParams& AViewParams,
                                                            bool ATransparent) {
  HTHEME handle = qxThemeHandleFor(totProgress);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawSchedulerEventProgress(ACanvas, ABounds, AProgress, AViewParams,
                                                                     ATransparent);
  // The bar over ABounds must come first, since the progress part is laid on top of it.
  // AViewParams and ATransparent matter only to the Standard painter.
  draw_theme_part(ACanvas, handle, 1, 0, ABounds);
  draw_theme_part(ACanvas, handle, 3, 0, AProgress);
}

void TkxWinXPLookAndFeelPainter::DrawSchedulerNavigatorButton(TkxCanvas* ACanvas, const TRect& R,
                                                              TkxButtonState AState) {
  // Indexed by TkxButtonState, so its five entries must follow the order of that enumeration. The
  // first two states share theme state 2 and therefore look alike.
  static constexpr int states[] = {2, 2, 5, 3, 4};
  if (HTHEME handle = qxThemeHandleFor(totToolBar))
    draw_theme_part(ACanvas, handle, 1, states[AState], R);
  else
    TkxStandardLookAndFeelPainter::DrawSchedulerNavigatorButton(ACanvas, R, AState);
}

// The tab's item, turned to stand on the side the button points away from.
void TkxWinXPLookAndFeelPainter::DrawSchedulerNavigationButtonBody(TkxCanvas* ACanvas, const TRect& ARect,
                                                                   const TRect& AArrowRect,
                                                                   bool AIsNextButton,
                                                                   TkxButtonState AState) {
  HTHEME handle = qxThemeHandleFor(totTab);
  // An empty rectangle also goes to the Standard painter, so no bitmap is ever made without an
  // area.
  if (!handle || ARect.IsEmpty())
    return TkxStandardLookAndFeelPainter::DrawSchedulerNavigationButtonBody(ACanvas, ARect, AArrowRect,
                                                                            AIsNextButton, AState);
  TkxBitmap bitmap(ARect, pf32bit);
  // The canvas pixels are copied in before the turn, so the background turns with the bitmap and
  // comes back the right way up beneath the tab part. The second rotation must be the opposite of
  // the first; it also restores ARect's width and height for the copy back.
  copy_from_canvas(bitmap, ACanvas, ARect);
  bitmap.Rotate(AIsNextButton ? raMinus90 : raPlus90);
  draw_theme_part(bitmap.GetkxCanvas(), handle, 1, common_theme_state(AState), bitmap.GetClientRect());
  bitmap.Rotate(AIsNextButton ? raPlus90 : raMinus90);
  copy_to_canvas(ACanvas, ARect, bitmap);
  // The arrow is drawn after the copy, straight on the canvas: AArrowRect is in canvas
  // coordinates, and a glyph drawn earlier would be overwritten.
  DrawSchedulerNavigationButtonArrow(ACanvas, AArrowRect, AIsNextButton,
                                     ButtonSymbolColor(AState, clDefault));
}

// The Standard lines, all in the combo box's border colour.
void TkxWinXPLookAndFeelPainter::DrawSchedulerSplitterBorder(TkxCanvas* ACanvas, const TRect& R,
                                                             const TkxViewParams& AViewParams,
                                                             bool AIsHorizontal) {
  TColor color;
  // Both tests must pass: a list view theme must be present and the combo box theme must supply
  // the border colour. Otherwise color would be unset, so the Standard painter draws the border.
  if (!qxThemeHandleFor(totListView) || !theme_color(totComboBox, 1, 1, kThemeBorderColor, color))
    return TkxStandardLookAndFeelPainter::DrawSchedulerSplitterBorder(ACanvas, R, AViewParams, AIsHorizontal);
  TRect r = R;
  // Each pass draws one line on each of two opposite sides and then moves those sides in by one
  // pixel. A horizontal splitter from top 10 to bottom 20 gets lines at 10 and 19, then at 11 and
  // 18, which leaves rows 12 to 17 for the fill after the loop.
  for (int i = 0; i < 2; ++i) {
    if (AIsHorizontal) {
      ACanvas->FillRect({r.Left, r.Top, r.Right, r.Top + 1}, color);
      ACanvas->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
      r.Inflate(1, -1);
    } else {
      ACanvas->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, color);
      ACanvas->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, color);
      r.Inflate(-1, 1);
    }
  }
  ACanvas->FillRect(r, AViewParams);
}

TRect TkxWinXPLookAndFeelPainter::SchedulerEventProgressOffsets() { return {3, 3, 3, 3}; }

// Without a theme, the base painter's raised header; R then comes back inside it.
void TkxWinXPLookAndFeelPainter::DrawDateNavigatorDateHeader(TkxCanvas* ACanvas, TRect& R) {
  if (HTHEME handle = qxThemeHandleFor(totHeader))
    draw_theme_part(ACanvas, handle, 2, 1, R);
  else
    TkxStandardLookAndFeelPainter::DrawDateNavigatorDateHeader(ACanvas, R);
}

// A zero offset keeps the glyph in place when the button is pressed.
TPoint TkxWinXPLookAndFeelPainter::NavigatorButtonPressedGlyphOffset() { return {0, 0}; }
TSize TkxWinXPLookAndFeelPainter::NavigatorButtonMinSize() { return {18, 19}; }

// --- group box, panel, track bar and splitter ------------------------------------------------------

void TkxWinXPLookAndFeelPainter::DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool AEnabled,
                                                   TkxGroupBoxCaptionPosition ACaptionPosition,
                                                   TkxBorders ABorders) {
  // The theme draws the same full frame for every caption position and border set; only AEnabled
  // changes it. ACaptionPosition and ABorders count only without a theme.
  if (HTHEME handle = qxThemeHandleFor(totButton))
    draw_theme_part(ACanvas, handle, 4, AEnabled ? 1 : 2, R);
  else
    TkxStandardLookAndFeelPainter::DrawGroupBoxFrame(ACanvas, R, AEnabled, ACaptionPosition, ABorders);
}

TColor TkxWinXPLookAndFeelPainter::GroupBoxTextColor(bool AEnabled,
                                                     TkxGroupBoxCaptionPosition ACaptionPosition) {
  TColor color;
  return theme_color(totButton, 4, AEnabled ? 1 : 2, kThemeTextColor, color)
             ? color
             : TkxStandardLookAndFeelPainter::GroupBoxTextColor(AEnabled, ACaptionPosition);
}

void TkxWinXPLookAndFeelPainter::DrawPanelBackground(TkxCanvas* ACanvas, TWinControl* AControl,
                                                     const TRect& ABounds, TColor AColorFrom, TColor) {
  // clDefault means the panel has no colour of its own, so the parent's background is painted
  // instead. This is the only case that uses AControl. The second colour is ignored, so there is
  // no gradient.
  if (AColorFrom == clDefault)
    kxPaintParentBackground(AControl, ACanvas, ABounds, true);
  else
    ACanvas->FillRect(ABounds, AColorFrom);
}

void TkxWinXPLookAndFeelPainter::CorrectThumbRect(TkxCanvas* ACanvas, TRect& ARect, bool AHorizontal,
                                                  TkxTrackBarTicksAlign ATicks) {
  HTHEME handle = qxThemeHandleFor(totTrackBar);
  SIZE size{};
  // The thumb is always measured in state 1, so its rectangle does not change with the button
  // state it is later drawn in.
  if (!handle ||
      FAILED(qxThemeGetPartSizeInRect(handle, ACanvas->GetHandle(), track_bar_thumb_part(AHorizontal, ATicks),
                                      1, ARect.AsRECT(), TS_TRUE, &size)))
    return TkxStandardLookAndFeelPainter::CorrectThumbRect(ACanvas, ARect, AHorizontal, ATicks);
  // Centres the theme's thumb in ARect and replaces ARect with the result, which may be larger
  // than what came in. For 0,0 to 30,20 and a thumb of 11 by 21, left is 19 / 2 = 9 and top is -1
  // / 2 = 0, as integer division drops the fraction, giving 9,0 to 20,21.
  const int left = (ARect.Left + ARect.Right - size.cx) / 2, top = (ARect.Top + ARect.Bottom - size.cy) / 2;
  ARect = {left, top, left + size.cx, top + size.cy};
}

void TkxWinXPLookAndFeelPainter::DrawTrackBarTrack(TkxCanvas* ACanvas, const TRect& ARect,
                                                   const TRect& ASelection, bool AShowSelection,
                                                   bool AEnabled, bool AHorizontal, TColor ATrackColor) {
  // The themed track ignores the selection, the enabled flag and the track colour; these reach
  // only the Standard painter.
  if (HTHEME handle = qxThemeHandleFor(totTrackBar))
    draw_theme_part(ACanvas, handle, AHorizontal ? 1 : 2, 1, ARect);
  else
    TkxStandardLookAndFeelPainter::DrawTrackBarTrack(ACanvas, ARect, ASelection, AShowSelection, AEnabled,
                                                     AHorizontal, ATrackColor);
}

void TkxWinXPLookAndFeelPainter::DrawTrackBarThumb(TkxCanvas* ACanvas, const TRect& ARect,
                                                   TkxButtonState AState, bool AHorizontal,
                                                   TkxTrackBarTicksAlign ATicks, TColor AThumbColor) {
  // Indexed by TkxButtonState, so the entries must keep that enumeration's order. The first and
  // third states share theme state 2.
  static constexpr int states[] = {2, 1, 2, 3, 5};
  if (HTHEME handle = qxThemeHandleFor(totTrackBar))
    draw_theme_part(ACanvas, handle, track_bar_thumb_part(AHorizontal, ATicks), states[AState], ARect);
  else
    TkxStandardLookAndFeelPainter::DrawTrackBarThumb(ACanvas, ARect, AState, AHorizontal, ATicks,
                                                     AThumbColor);
}

// Draws nothing, with or without a theme, and does not call the Standard painter.
void TkxWinXPLookAndFeelPainter::DrawSplitter(TkxCanvas*, const TRect&, bool, bool, bool) {}

// --- breadcrumb edit -------------------------------------------------------------------------------

TColor TkxWinXPLookAndFeelPainter::BreadcrumbEditBackgroundColor(TqxBreadcrumbEditState) {
  return DefaultContentColor();
}

TRect TkxWinXPLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) {
  MARGINS margins;
  if (HTHEME handle = qxThemeHandleFor(totButton))
    if (theme_margins(handle, 1, 0, kThemeContentMargins, margins))
      return {margins.cxLeftWidth, margins.cyTopHeight, margins.cxRightWidth, margins.cyBottomHeight};
  return TkxStandardLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(AIsFirst, AIsLast);
}

bool TkxWinXPLookAndFeelPainter::BreadcrumbEditIsFadingSupports() { return true; }

TSize TkxWinXPLookAndFeelPainter::BreadcrumbEditProgressChunkOverlaySize() {
  SIZE size{};
  // Part 8 is asked for only from Vista on. DrawBreadcrumbEditProgressChunkOverlay makes the same
  // test, so keep the two conditions alike, or the size and the drawing could come from different
  // painters.
  if (HTHEME handle = qxPlatformVistaOrLater ? qxThemeHandleFor(totProgress) : nullptr)
    if (theme_part_size(handle, 8, 0, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::BreadcrumbEditProgressChunkOverlaySize();
}

TRect TkxWinXPLookAndFeelPainter::BreadcrumbEditProgressChunkPadding() { return {0, 0, 0, 0}; }

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditBorders(TkxCanvas* ACanvas, const TRect& ARect,
                                                           TkxBorders ABorders,
                                                           TqxBreadcrumbEditState AState) {
  // Indexed by TqxBreadcrumbEditState, so the four entries depend on that enumeration's order.
  static constexpr int states[] = {1, 5, 2, 4};
  HTHEME handle = qxThemeHandleFor(totEdit);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawBreadcrumbEditBorders(ACanvas, ARect, ABorders, AState);
  const int part = qxPlatformVistaOrLater ? 6 : 1;
  // With all borders wanted the part fits ARect exactly, so neither margins nor a clip are needed.
  if (ABorders == kxBordersAll) return draw_theme_part(ACanvas, handle, part, states[AState], ARect);
  // The sides without a border lie beyond R.
  MARGINS margins;
  theme_margins(handle, part, states[AState], kThemeSizingMargins, margins);
  TRect r = ARect;
  // Each unwanted side is moved out by the width of its sizing margin and then cut off by the clip
  // at ARect. With a left edge at 10 and a left margin of 2, the part starts at 8 and its first 2
  // columns stay hidden.
  if (!ABorders.Contains(bLeft)) r.Left -= margins.cxLeftWidth;
  if (!ABorders.Contains(bTop)) r.Top -= margins.cyTopHeight;
  if (!ABorders.Contains(bRight)) r.Right += margins.cxRightWidth;
  if (!ABorders.Contains(bBottom)) r.Bottom += margins.cyBottomHeight;
  draw_theme_part(ACanvas, handle, part, states[AState], r, &ARect);
}

// Draws nothing, with or without a theme.
void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditButtonAreaSeparator(TkxCanvas*, const TRect&,
                                                                       TqxBreadcrumbEditState) {}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                          TqxBreadcrumbEditButtonState AState, bool AIsFirst,
                                                          bool AIsLast) {
  HTHEME handle = qxThemeHandleFor(totButton);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawBreadcrumbEditButton(ACanvas, ARect, AState, AIsFirst, AIsLast);
  const int state = breadcrumb_button_state(AState);
  // Zero from breadcrumb_button_state means that this button state has no face, so whatever is
  // already on the canvas stays visible.
  if (!state) return;
  const TRect offsets = BreadcrumbEditButtonContentOffsets(AIsFirst, AIsLast);
  // The button is drawn larger than ARect and clipped to it, so its outer edge is cut away: one
  // pixel at left and right, the content margins at top and bottom. For an area from 0 to 20 high
  // with margins of 3, the part runs from -3 to 23.
  const TRect r{ARect.Left - 1, ARect.Top - offsets.Top, ARect.Right + 1, ARect.Bottom + offsets.Bottom};
  draw_theme_part(ACanvas, handle, 1, state, r, &ARect);
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditDropDownButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                                  TqxBreadcrumbEditButtonState AState, bool) {
  // A drop-down button is drawn as a button that is both first and last.
  DrawBreadcrumbEditButton(ACanvas, ARect, AState, true, true);
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditNode(TkxCanvas* ACanvas, const TRect& R,
                                                        TqxBreadcrumbEditButtonState AState,
                                                        bool AHasDelimiter) {
  if (qxThemeHandleFor(totButton))
    DrawThemedButtonPart(ACanvas, R, AState, AHasDelimiter ? TkxBorders{bLeft} : TkxBorders{bLeft, bRight});
  else
    TkxStandardLookAndFeelPainter::DrawBreadcrumbEditNode(ACanvas, R, AState, AHasDelimiter);
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiter(TkxCanvas* ACanvas, const TRect& R,
                                                                 TqxBreadcrumbEditButtonState AState) {
  if (qxThemeHandleFor(totButton))
    DrawThemedButtonPart(ACanvas, R, AState, {bLeft, bRight});
  else
    TkxStandardLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiter(ACanvas, R, AState);
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiterGlyph(TkxCanvas* ACanvas, const TRect& R,
                                                                      TqxBreadcrumbEditButtonState AState) {
  TRect r = R;
  deflate(r);
  // The arrow points down while the button is pressed and right in other states. It takes the
  // node's text colour for the same state, so glyph and caption match. No theme test is needed
  // here.
  DrawArrow(ACanvas, r, AState == qxbcbsPressed ? adDown : adRight, BreadcrumbEditNodeTextColor(AState));
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditNodeMoreButtonGlyph(TkxCanvas* ACanvas, const TRect& R,
                                                                       TqxBreadcrumbEditButtonState AState) {
  DrawCollapseArrow(ACanvas, R, BreadcrumbEditNodeTextColor(AState), kxScaleToCurrentDPI(2));
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditProgressChunk(TkxCanvas* ACanvas, const TRect& R) {
  // Unlike the overlay, the chunk has no Vista condition: any progress theme is enough.
  if (HTHEME handle = qxThemeHandleFor(totProgress))
    draw_theme_part(ACanvas, handle, 3, 1, R);
  else
    TkxStandardLookAndFeelPainter::DrawBreadcrumbEditProgressChunk(ACanvas, R);
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditProgressChunkOverlay(TkxCanvas* ACanvas, const TRect& R) {
  if (HTHEME handle = qxPlatformVistaOrLater ? qxThemeHandleFor(totProgress) : nullptr)
    draw_theme_part(ACanvas, handle, 8, 0, R);
  else
    TkxStandardLookAndFeelPainter::DrawBreadcrumbEditProgressChunkOverlay(ACanvas, R);
}

// --- drop-down list box, alert window and bevel ----------------------------------------------------

void TkxWinXPLookAndFeelPainter::DrawDropDownListBoxBackground(TkxCanvas* ACanvas, const TRect& ARect,
                                                               bool AHasBorders) {
  // Tests whether themes are available at all, not whether the menu theme opens. With themes on
  // but no menu handle, the borders are still drawn here and the inside is filled with clWindow.
  if (!qxAreThemesAvailable())
    return TkxStandardLookAndFeelPainter::DrawDropDownListBoxBackground(ACanvas, ARect, AHasBorders);
  HTHEME handle = qxThemeHandleFor(totMenu);
  TRect r = ARect;
  if (AHasBorders) {
    // Both colours are preset because the results of theme_color below are not checked; the button
    // colours are the defaults for a theme that lacks the edge colours.
    TColor light = clBtnShadow, highlight = clBtnHighlight;
    theme_color(totMenu, 9, 0, kThemeEdgeLightColor, light);
    theme_color(totMenu, 9, 0, kThemeEdgeHighlightColor, highlight);
    // Two one-pixel frames, the second inside the first, leave the background two pixels in on
    // each side: a 100 by 50 list gets a 96 by 46 interior. Without borders the background covers
    // all of ARect.
    ACanvas->FrameRect(r, light);
    deflate(r);
    ACanvas->FrameRect(r, highlight);
    deflate(r);
  }
  if (handle)
    draw_theme_part(ACanvas, handle, 9, 0, r);
  else
    ACanvas->FillRect(r, clWindow);
}

void TkxWinXPLookAndFeelPainter::DrawDropDownListBoxGutterBackground(TkxCanvas* ACanvas, const TRect& ARect) {
  if (HTHEME handle = qxThemeHandleFor(totMenu))
    draw_theme_part(ACanvas, handle, 13, 0, ARect);
  else
    TkxStandardLookAndFeelPainter::DrawDropDownListBoxGutterBackground(ACanvas, ARect);
}

void TkxWinXPLookAndFeelPainter::DrawDropDownListBoxSelection(TkxCanvas* ACanvas, const TRect& ARect,
                                                              const TRect& AGutterRect) {
  // The highlight covers the whole ARect, gutter included; AGutterRect is used only by the
  // Standard painter.
  if (HTHEME handle = qxThemeHandleFor(totMenu))
    draw_theme_part(ACanvas, handle, 14, 2, ARect);
  else
    TkxStandardLookAndFeelPainter::DrawDropDownListBoxSelection(ACanvas, ARect, AGutterRect);
}

void TkxWinXPLookAndFeelPainter::DrawDropDownListBoxSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                                              const TRect& AGutterRect) {
  HTHEME handle = qxThemeHandleFor(totMenu);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawDropDownListBoxSeparator(ACanvas, ARect, AGutterRect);
  // The line keeps its natural height, centred in the item, and starts 2 pixels right of the
  // gutter. For an item from 0 to 20 and a height of 6, top is 7 and the line ends at 13.
  const int height = DropDownListBoxSeparatorSize();
  const int top = (ARect.Top + ARect.Bottom - height) / 2;
  draw_theme_part(ACanvas, handle, 15, 0, {AGutterRect.Right + 2, top, ARect.Right, top + height});
}

TColor TkxWinXPLookAndFeelPainter::DropDownListBoxItemTextColor(bool ASelected) {
  TColor color;
  // The theme colour is always read for state 1, so it is the same for selected and unselected
  // items; ASelected matters only in the fallback.
  return theme_color(totMenu, 14, 1, kThemeTextColor, color)
             ? color
             : TkxStandardLookAndFeelPainter::DropDownListBoxItemTextColor(ASelected);
}

// Measures part 15 in state 0, the one DrawDropDownListBoxSeparator draws, so the line is not
// stretched vertically. The Standard size is used when the handle or the measurement is missing.
int TkxWinXPLookAndFeelPainter::DropDownListBoxSeparatorSize() {
  SIZE size{};
  if (HTHEME handle = qxThemeHandleFor(totMenu))
    if (theme_part_size(handle, 15, 0, size)) return size.cy;
  return TkxStandardLookAndFeelPainter::DropDownListBoxSeparatorSize();
}

int TkxWinXPLookAndFeelPainter::AlertWindowCornerRadius() { return 5; }
TSize TkxWinXPLookAndFeelPainter::GetBevelMinimalShapeSize(TqxBevelShape) { return {6, 6}; }

void TkxWinXPLookAndFeelPainter::DrawBevelFrame(TkxCanvas* ACanvas, const TRect& R, TColor AColor1,
                                                TColor AColor2, bool ABoxStyle) {
  // Uses the same part and state as an enabled group box frame, so the two look alike under a
  // theme. The two colours and ABoxStyle are then ignored.
  if (HTHEME handle = qxThemeHandleFor(totButton))
    draw_theme_part(ACanvas, handle, 4, 1, R);
  else
    TkxStandardLookAndFeelPainter::DrawBevelFrame(ACanvas, R, AColor1, AColor2, ABoxStyle);
}

void TkxWinXPLookAndFeelPainter::DrawBevelLine(TkxCanvas* ACanvas, const TRect& R, TColor AColor1,
                                               TColor AColor2, bool AIsVertical) {
  // The line comes from the toolbar theme, not from the button theme that DrawBevelFrame uses, so
  // one may fall back to the Standard painter while the other does not. The colours count only in
  // that fallback.
  if (HTHEME handle = qxThemeHandleFor(totToolBar))
    draw_theme_part(ACanvas, handle, AIsVertical ? 5 : 6, 1, R);
  else
    TkxStandardLookAndFeelPainter::DrawBevelLine(ACanvas, R, AColor1, AColor2, AIsVertical);
}
