// The Native painter's identity, arrows, borders, buttons, headers, footers, filter buttons, check
// boxes and radio buttons, and the themed text and button parts its other elements share.

#include "controls/kxLookAndFeelPaintersNative.h"

#include "foundation/qxOffice11.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"

using namespace detail;

namespace {

// Moves each side of R inward by one pixel, in place. DrawBorder uses it to get the interior that
// must stay unpainted.
void deflate(TRect& R) { R.Inflate(-1, -1); }

} // namespace

int kxPushButtonThemeState(TkxButtonState AState) {
  // Indexed by the ordinal of the state, in the order default, normal, hot, pressed, disabled, so
  // the table must follow the enum. A default button gives 5 and a pressed one 3. Nothing checks
  // the index.
  static constexpr int states[] = {5, 1, 2, 3, 4};
  return states[AState];
}

namespace detail {

int common_theme_state(TkxButtonState AState) {
  // Same order as the push button table, but default folds into normal. The result stays within 1
  // to 4, which DrawArrow, DrawCheck and DrawRadioButton rely on when they add a multiple of four
  // to it.
  static constexpr int states[] = {1, 1, 2, 3, 4};
  return states[AState];
}

int breadcrumb_button_state(TqxBreadcrumbEditButtonState AState) {
  // The first and last entries are 0, which is not a state to draw but a signal:
  // DrawThemedButtonPart returns at once on it. A focused button takes state 1, the ordinary look
  // of a raised push button.
  static constexpr int states[] = {0, 1, 2, 3, 0};
  return states[AState];
}

void draw_theme_part(TkxCanvas* ACanvas, HTHEME ATheme, int APart, int AState, const TRect& R,
                     const TRect* AClip) {
  // A null clip leaves the drawing limited by R and the canvas's own clip region alone.
  qxThemeDrawBackground(ATheme, ACanvas->GetHandle(), APart, AState, R.AsRECT(),
                        AClip ? AClip->AsRECT() : nullptr);
}

bool theme_part_size(HTHEME ATheme, int APart, int AState, SIZE& ASize, THEMESIZE AKind, TkxCanvas* ACanvas) {
  // The size can be asked for without a canvas, because the theme service accepts a null device
  // context. The size getters of this painter depend on that, as they have no canvas at hand.
  HDC dc = ACanvas ? ACanvas->GetHandle() : nullptr;
  return SUCCEEDED(qxThemeGetPartSize(ATheme, dc, APart, AState, AKind, &ASize));
}

bool theme_content_rect(HTHEME ATheme, HDC DC, int APart, int AState, const TRect& R, TRect& AContent) {
  return SUCCEEDED(qxThemeGetContentRect(ATheme, DC, APart, AState, R.AsRECT(), AContent.AsRECT()));
}

// Turns the theme's content rectangle into four border widths by measuring a sample square. A
// content of {3, 4, 97, 95} gives {3, 4, 3, 5}: left and top are read directly, right and bottom
// are the distances to 100. When the theme can't answer, the result is a default TRect.
TRect theme_content_offsets(HTHEME ATheme, int APart, int AState) {
  const TRect bounds{0, 0, 100, 100};
  TRect content = bounds;
  if (!theme_content_rect(ATheme, nullptr, APart, AState, bounds, content)) return {};
  return {content.Left, content.Top, 100 - content.Right, 100 - content.Bottom};
}

bool theme_color(TqxThemedObjectType AType, int APart, int AState, int AProperty, TColor& AColor) {
  HTHEME handle = qxThemeHandleFor(AType);
  COLORREF color = 0;
  // A missing handle and a missing colour give the same false, so callers need just one fallback.
  // AColor is written on success alone, which is why callers may pass an uninitialised variable
  // but must not read it after false.
  if (!handle || FAILED(qxThemeGetColor(handle, APart, AState, AProperty, &color))) return false;
  AColor = TColor(color);
  return true;
}

bool theme_margins(HTHEME ATheme, int APart, int AState, int AProperty, MARGINS& AMargins) {
  // Cleared first, so a caller never sees leftovers of its own variable if the theme has no such
  // margins.
  AMargins = {};
  return SUCCEEDED(qxThemeGetMargins(ATheme, nullptr, APart, AState, AProperty, nullptr, &AMargins));
}

} // namespace detail

KX_CLASS_INFO(TkxWinXPLookAndFeelPainter) {}

String TkxWinXPLookAndFeelPainter::LookAndFeelName() { return u"Native"; }
TkxLookAndFeelStyle TkxWinXPLookAndFeelPainter::LookAndFeelStyle() { return lfsNative; }
bool TkxWinXPLookAndFeelPainter::NeedRedrawOnResize() { return qxAreThemesAvailable(); }

TColor TkxWinXPLookAndFeelPainter::DefaultSchedulerBorderColor() {
  TColor color;
  // The condition is evaluated before either branch, so color is read only once theme_color has
  // filled it. ButtonColor and ButtonSymbolColor use the same pattern.
  return theme_color(totComboBox, 1, 1, kThemeBorderColor, color)
             ? color
             : TkxCustomLookAndFeelPainter::DefaultSchedulerBorderColor();
}

// The bytes run blue, green, red: D5 blue with full green and red is a pale yellow. It is the same
// with and without a theme.
TColor TkxWinXPLookAndFeelPainter::DefaultSchedulerViewContentColor() { return 0xD5FFFF; }

// --- arrows, borders and buttons -------------------------------------------------------------------

void TkxWinXPLookAndFeelPainter::DrawArrow(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                           TkxArrowDirection AArrowDirection, bool ADrawBorder) {
  // The arrow part keeps its states in blocks of four, one block per direction, so the direction's
  // ordinal picks the block and the button state the place in it. A pressed arrow of direction 1
  // is 1 * 4 + 3 = 7. The push button map would not do here, since its 5 for a default button
  // would land in the next direction's block.
  if (HTHEME handle = qxThemeHandleFor(totScrollBar))
    draw_theme_part(ACanvas, handle, 1, AArrowDirection * 4 + common_theme_state(AState), R);
  else
    TkxCustomLookAndFeelPainter::DrawArrow(ACanvas, R, AState, AArrowDirection, ADrawBorder);
}

void TkxWinXPLookAndFeelPainter::DrawArrowBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {
  if (HTHEME handle = qxThemeHandleFor(totButton))
    draw_theme_part(ACanvas, handle, 1, kxPushButtonThemeState(AState), R);
  else
    TkxCustomLookAndFeelPainter::DrawArrowBorder(ACanvas, R, AState);
}

int TkxWinXPLookAndFeelPainter::BorderSize() {
  // Must agree with DrawBorder, which under the same theme handle paints a ring one pixel wide.
  return qxThemeHandleFor(totListView) ? 1 : TkxStandardLookAndFeelPainter::BorderSize();
}

int TkxWinXPLookAndFeelPainter::SeparatorSize() { return 6; }

void TkxWinXPLookAndFeelPainter::DrawBorder(TkxCanvas* ACanvas, const TRect& R) {
  HTHEME handle = qxThemeHandleFor(totListView);
  if (!handle) return TkxStandardLookAndFeelPainter::DrawBorder(ACanvas, R);
  // The interior is cut out of the clip before the part is drawn over the whole of R, so the
  // part's filling can't cover what is already inside. Saving and restoring the device context
  // keeps that cut from affecting later drawing.
  ACanvas->SaveDC();
  TRect inner = R;
  deflate(inner);
  ACanvas->ExcludeClipRect(inner);
  draw_theme_part(ACanvas, handle, 5, 0, R);
  ACanvas->RestoreDC();
}

void TkxWinXPLookAndFeelPainter::DoDrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool AIsVertical) {
  // Part 5 is the upright line that stands between the buttons of a horizontal tool bar, and part
  // 6 the lying one.
  if (HTHEME handle = qxThemeHandleFor(totToolBar))
    draw_theme_part(ACanvas, handle, AIsVertical ? 5 : 6, 1, R);
  else
    TkxCustomLookAndFeelPainter::DoDrawSeparator(ACanvas, R, AIsVertical);
}

int TkxWinXPLookAndFeelPainter::ButtonBorderSize(TkxButtonState AState) {
  HTHEME handle = qxThemeHandleFor(totButton);
  if (!handle) return TkxStandardLookAndFeelPainter::ButtonBorderSize(AState);
  // The left offset stands for all four sides, so a theme with uneven button borders is reduced to
  // one number.
  return theme_content_offsets(handle, 1, kxPushButtonThemeState(AState)).Left;
}

TColor TkxWinXPLookAndFeelPainter::ButtonColor(TkxButtonState AState) {
  TColor color;
  return theme_color(totButton, 1, kxPushButtonThemeState(AState), kThemePushButtonColor, color)
             ? color
             : TkxStandardLookAndFeelPainter::ButtonColor(AState);
}

TRect TkxWinXPLookAndFeelPainter::ButtonFocusRect(TkxCanvas* ACanvas, const TRect& R) {
  TRect content;
  // Two things can fail, the handle and the query, and both fall through to the Standard
  // rectangle. The content is measured for a normal button whatever state is being drawn.
  if (HTHEME handle = qxThemeHandleFor(totButton))
    if (theme_content_rect(handle, ACanvas->GetHandle(), 1, 1, R, content)) return content;
  return TkxStandardLookAndFeelPainter::ButtonFocusRect(ACanvas, R);
}

int TkxWinXPLookAndFeelPainter::ButtonTextOffset() { return 2; }
int TkxWinXPLookAndFeelPainter::ButtonTextShift() { return 0; }

TColor TkxWinXPLookAndFeelPainter::ButtonSymbolColor(TkxButtonState AState, TColor ADefaultColor) {
  TColor color;
  // ADefaultColor matters in the fallback alone; a colour found in the theme wins over it.
  return theme_color(totButton, 1, kxPushButtonThemeState(AState), kThemeTextColor, color)
             ? color
             : TkxStandardLookAndFeelPainter::ButtonSymbolColor(AState, ADefaultColor);
}

void TkxWinXPLookAndFeelPainter::DrawButton(TkxCanvas* ACanvas, const TRect& R, const String& ACaption,
                                            TkxButtonState AState, bool ADrawBorder, TColor AColor,
                                            TColor ATextColor, bool AWordWrap, bool AIsToolButton) {
  HTHEME handle = qxThemeHandleFor(AIsToolButton ? totToolBar : totButton);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawButton(ACanvas, R, ACaption, AState, ADrawBorder, AColor,
                                                     ATextColor, AWordWrap, AIsToolButton);
  const int state = kxPushButtonThemeState(AState);
  draw_theme_part(ACanvas, handle, 1, state, R);
  // The text is drawn with the same part and state as the face, so the theme can match the caption
  // to it. An empty caption leaves the bare face, which DrawSmallButton makes use of. The length
  // of -1 means the string is read up to its terminating null.
  if (!ACaption.empty())
    qxThemeDrawText(handle, ACanvas->GetHandle(), 1, state, ACaption, -1,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, R.AsRECT());
}

void TkxWinXPLookAndFeelPainter::DrawSmallButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {
  // The omitted arguments take their defaults, so this is a push button and not a tool button, and
  // the empty caption skips the text step.
  DrawButton(ACanvas, R, String(), AState);
}

void TkxWinXPLookAndFeelPainter::DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                  TColor AColor) {
  HTHEME handle = qxThemeHandleFor(totTreeview);
  if (!handle) return TkxStandardLookAndFeelPainter::DrawExpandButton(ACanvas, R, AExpanded, AColor);
  // In the tree view's glyph part, state 1 is the closed glyph and state 2 the opened one.
  draw_theme_part(ACanvas, handle, 2, AExpanded ? 2 : 1, R);
  // Keeps whatever is painted next from covering the glyph. The exclusion is not undone here, so a
  // caller that needs to paint inside R again has to save the clip beforehand and restore it.
  ACanvas->ExcludeClipRect(R);
}

bool TkxWinXPLookAndFeelPainter::DrawExpandButtonFirst() { return false; }

// The map of the explorer bar's buttons knows no default state: a default button looks normal.
void TkxWinXPLookAndFeelPainter::DrawGroupExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                       TkxButtonState AState) {
  // Disabled also maps to 1, unlike in common_theme_state, because these parts have just normal,
  // hot and pressed states. The part follows the action offered: 6 collapses an expanded group and
  // 7 expands a collapsed one.
  static constexpr int states[] = {1, 1, 2, 3, 1};
  if (HTHEME handle = qxThemeHandleFor(totExplorerBar))
    draw_theme_part(ACanvas, handle, AExpanded ? 6 : 7, states[AState], R);
  else
    TkxStandardLookAndFeelPainter::DrawGroupExpandButton(ACanvas, R, AExpanded, AState);
}

void TkxWinXPLookAndFeelPainter::DrawSmallExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                       TColor ABorderColor, TColor AColor) {
  if (qxThemeHandleFor(totTreeview))
    DrawExpandButton(ACanvas, R, AExpanded, clDefault);
  else
    TkxStandardLookAndFeelPainter::DrawSmallExpandButton(ACanvas, R, AExpanded, ABorderColor, AColor);
}

int TkxWinXPLookAndFeelPainter::ExpandButtonSize() {
  SIZE size{};
  if (HTHEME handle = qxThemeHandleFor(totTreeview))
    if (theme_part_size(handle, 2, 2, size)) return size.cx;
  return TkxStandardLookAndFeelPainter::ExpandButtonSize();
}

int TkxWinXPLookAndFeelPainter::GroupExpandButtonSize() {
  SIZE size{};
  if (HTHEME handle = qxThemeHandleFor(totExplorerBar))
    if (theme_part_size(handle, 7, 1, size)) return size.cx;
  return TkxStandardLookAndFeelPainter::GroupExpandButtonSize();
}

bool TkxWinXPLookAndFeelPainter::IsButtonHotTrack() { return true; }

bool TkxWinXPLookAndFeelPainter::IsPointOverGroupExpandButton(const TRect& R, const TPoint& P) {
  HRGN region = nullptr;
  if (HTHEME handle = qxThemeHandleFor(totExplorerBar))
    if (SUCCEEDED(qxThemeGetBackgroundRegion(handle, nullptr, 7, 2, R.AsRECT(), &region)) && region) {
      const bool result = PtInRegion(region, P.X, P.Y) != FALSE;
      // The region belongs to the caller and must be deleted on each call, or GDI handles leak.
      // The answer is therefore taken into result first.
      DeleteObject(region);
      return result;
    }
  return TkxStandardLookAndFeelPainter::IsPointOverGroupExpandButton(R, P);
}

int TkxWinXPLookAndFeelPainter::SmallExpandButtonSize() {
  // Tests the same handle as DrawSmallExpandButton, so the size reported fits the glyph that is
  // drawn.
  return qxThemeHandleFor(totTreeview) ? ExpandButtonSize()
                                       : TkxStandardLookAndFeelPainter::SmallExpandButtonSize();
}

// --- headers, footers and filter -------------------------------------------------------------------

// The last header takes the header's own last part under the blue and olive schemes.
void TkxWinXPLookAndFeelPainter::DrawHeader(
    TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TkxNeighbors ANeighbors,
    TkxBorders ABorders, TkxButtonState AState, TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
    bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
    TColor ABkColor, const TkxDrawBackgroundEvent& AOnDrawBackground, bool AIsLast, bool AIsGroup) {
  HTHEME handle = qxThemeHandleFor(totHeader);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders,
                                                     AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
                                                     AShowEndEllipsis, AText, AFont, ATextColor, ABkColor,
                                                     AOnDrawBackground, AIsLast, AIsGroup);
  // A disabled header is drawn as normal, since state 4 of a header item is not a disabled look.
  // That leaves 1, 2 and 3.
  const int state = common_theme_state(AState == kxbsDisabled ? kxbsNormal : AState);
  const int scheme = qxOffice11Scheme();
  // Part 3 needs all three conditions: last header, state 1, and scheme 1 or 2. A last header that
  // is hot or pressed goes back to part 1. Because of the mapping above, default and disabled
  // headers count as state 1 here.
  const int part = AIsLast && state == 1 && (scheme == 1 || scheme == 2) ? 3 : 1;
  draw_theme_part(ACanvas, handle, part, state, ABounds);
  TRect text = ATextAreaBounds;
  // Pressed text moves one pixel right and down to follow the sunken face. The shift is made on a
  // copy, as the caller's rectangle is const.
  if (AState == kxbsPressed) text.Offset(1, 1);
  // The false before AText is the prefix flag, so an ampersand in a header caption shows as
  // itself. The background event, neighbours and borders have no effect on the themed path.
  DrawThemedText(ACanvas, handle, part, state, ABounds, text, AAlignmentHorz, AAlignmentVert, AMultiLine,
                 AShowEndEllipsis, false, AText, AFont, ATextColor, ABkColor);
}

// Empty because the pressed look already comes from the state that DrawHeader passes to the theme.
void TkxWinXPLookAndFeelPainter::DrawHeaderPressed(TkxCanvas*, const TRect&) {}

void TkxWinXPLookAndFeelPainter::DrawHeaderControlSection(TkxCanvas* ACanvas, const TRect& ABounds,
                                                          const TRect& ATextAreaBounds,
                                                          TkxNeighbors ANeighbors, TkxBorders ABorders,
                                                          TkxButtonState AState, TAlignment AAlignmentHorz,
                                                          TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                                                          bool AShowEndEllipsis, const String& AText,
                                                          TFont* AFont, TColor ATextColor, TColor ABkColor) {
  // Laid down first so that any transparent pixels of the header part show the button face and not
  // earlier content.
  ACanvas->FillRect(ABounds, clBtnFace);
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor);
}

void TkxWinXPLookAndFeelPainter::DrawSortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  // Both colour arguments are the same, so the arrow comes out flat, without a light and a dark
  // side.
  DrawSortingArrowMark(ACanvas, R, clBtnShadow, clBtnShadow, AAscendingSorting);
}

void TkxWinXPLookAndFeelPainter::DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R,
                                                        bool AAscendingSorting) {
  DrawSummarySortingArrowMark(ACanvas, R, clBtnShadow, clBtnShadow, AAscendingSorting);
}

int TkxWinXPLookAndFeelPainter::HeaderBorderSize() {
  HTHEME handle = qxThemeHandleFor(totHeader);
  if (!handle) return TkxStandardLookAndFeelPainter::HeaderBorderSize();
  const TRect offsets = theme_content_offsets(handle, 1, 1);
  // The average of the left and top offsets in whole numbers, never below 1: offsets 3 and 2 give
  // 2, while 1 and 0 give 0 and are raised to 1. The explicit int lets max take the field type of
  // TRect whatever it is.
  return std::max<int>(1, (offsets.Left + offsets.Top) / 2);
}

int TkxWinXPLookAndFeelPainter::HeaderControlSectionBorderSize(TkxButtonState) { return HeaderBorderSize(); }

TRect TkxWinXPLookAndFeelPainter::HeaderControlSectionContentBounds(const TRect& ABounds,
                                                                    TkxButtonState AState) {
  if (!qxThemeHandleFor(totHeader))
    return TkxStandardLookAndFeelPainter::HeaderControlSectionContentBounds(ABounds, AState);
  TRect result = ABounds;
  // Negative values shrink the rectangle. With a border of 2, {0, 0, 50, 20} becomes {2, 2, 48,
  // 18}; bounds narrower than two borders come out inverted.
  result.Inflate(-HeaderBorderSize(), -HeaderBorderSize());
  return result;
}

bool TkxWinXPLookAndFeelPainter::IsHeaderHotTrack() { return true; }
TPoint TkxWinXPLookAndFeelPainter::SortingMarkSize() { return {7, 8}; }

int TkxWinXPLookAndFeelPainter::FooterCellBorderSize() {
  HTHEME handle = qxThemeHandleFor(totTrackBar);
  // Measures the very part and state that DrawFooterCell paints, so the two must be changed
  // together.
  return handle ? theme_content_offsets(handle, 1, 1).Left
                : TkxStandardLookAndFeelPainter::FooterCellBorderSize();
}

bool TkxWinXPLookAndFeelPainter::FooterDrawCellsFirst() { return false; }

void TkxWinXPLookAndFeelPainter::DrawFooterCell(TkxCanvas* ACanvas, const TRect& ABounds,
                                                TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                                bool AMultiLine, const String& AText, TFont* AFont,
                                                TColor ATextColor, TColor ABkColor,
                                                const TkxDrawBackgroundEvent& AOnDrawBackground) {
  HTHEME handle = qxThemeHandleFor(totTrackBar);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawFooterCell(ACanvas, ABounds, AAlignmentHorz, AAlignmentVert,
                                                         AMultiLine, AText, AFont, ATextColor, ABkColor,
                                                         AOnDrawBackground);
  draw_theme_part(ACanvas, handle, 1, 1, ABounds);
  // The text goes into the inherited text area and not the full bounds. No end ellipsis is used
  // and ampersands are literal; AOnDrawBackground is not called on this path.
  DrawThemedText(ACanvas, handle, 1, 1, ABounds, FooterCellTextAreaBounds(ABounds), AAlignmentHorz,
                 AAlignmentVert, AMultiLine, false, false, AText, AFont, ATextColor, ABkColor);
}

void TkxWinXPLookAndFeelPainter::DrawFooterBorder(TkxCanvas* ACanvas, const TRect& R) {
  HTHEME handle = qxThemeHandleFor(totEdit);
  if (!handle) return TkxStandardLookAndFeelPainter::DrawFooterBorder(ACanvas, R);
  // Draws all four sides of a thin raised edge in the theme's colours. The null at the end says
  // that the rectangle left inside the edge is not wanted.
  qxThemeDrawEdge(handle, ACanvas->GetHandle(), 0, 0, R.AsRECT(), BDR_RAISEDINNER, BF_RECT, nullptr);
}

void TkxWinXPLookAndFeelPainter::DrawFilterCloseButton(TkxCanvas* ACanvas, const TRect& R,
                                                       TkxButtonState AState) {
  if (HTHEME handle = qxThemeHandleFor(totWindow))
    draw_theme_part(ACanvas, handle, 19, common_theme_state(AState), R);
  else
    TkxStandardLookAndFeelPainter::DrawFilterCloseButton(ACanvas, R, AState);
}

void TkxWinXPLookAndFeelPainter::DrawFilterDropDownButton(TkxCanvas* ACanvas, const TRect& R,
                                                          TkxButtonState AState, bool AIsFilterActive) {
  if (HTHEME handle = qxThemeHandleFor(totComboBox))
    draw_theme_part(ACanvas, handle, 1, common_theme_state(AState), R);
  else
    TkxStandardLookAndFeelPainter::DrawFilterDropDownButton(ACanvas, R, AState, AIsFilterActive);
}

TPoint TkxWinXPLookAndFeelPainter::FilterActivateButtonSize() {
  SIZE size{};
  if (HTHEME handle = qxThemeHandleFor(totButton))
    if (theme_part_size(handle, 3, 5, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::FilterActivateButtonSize();
}

TPoint TkxWinXPLookAndFeelPainter::FilterCloseButtonSize() {
  SIZE size{};
  if (HTHEME handle = qxThemeHandleFor(totWindow))
    if (theme_part_size(handle, 19, 1, size)) return {size.cx + 4, size.cy + 4};
  return TkxStandardLookAndFeelPainter::FilterCloseButtonSize();
}

// --- check boxes and radio buttons -----------------------------------------------------------------

int TkxWinXPLookAndFeelPainter::CheckBorderSize() {
  // The themed check box part contains its own frame, so no extra room is needed around it.
  // DrawCheckBorder accordingly draws nothing while the handle exists.
  return qxThemeHandleFor(totButton) ? 0 : TkxStandardLookAndFeelPainter::CheckBorderSize();
}

TSize TkxWinXPLookAndFeelPainter::CheckButtonSize() {
  SIZE size{};
  if (HTHEME handle = qxThemeHandleFor(totButton))
    if (theme_part_size(handle, 3, 5, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::CheckButtonSize();
}

void TkxWinXPLookAndFeelPainter::DrawCheck(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                           bool AChecked, TColor AColor) {
  if (HTHEME handle = qxThemeHandleFor(totButton))
    draw_theme_part(ACanvas, handle, 3, common_theme_state(AState) + (AChecked ? 4 : 0), R);
  else
    TkxStandardLookAndFeelPainter::DrawCheck(ACanvas, R, AState, AChecked, AColor);
}

void TkxWinXPLookAndFeelPainter::DrawCheckBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {
  if (!qxThemeHandleFor(totButton)) TkxStandardLookAndFeelPainter::DrawCheckBorder(ACanvas, R, AState);
}

// Without a theme, the base painter's radio images.
void TkxWinXPLookAndFeelPainter::DrawRadioButton(TkxCanvas* ACanvas, int X, int Y,
                                                 TkxButtonState AButtonState, bool AChecked, bool AFocused,
                                                 TColor ABrushColor, bool AIsDesigning) {
  HTHEME handle = qxThemeHandleFor(totButton);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawRadioButton(ACanvas, X, Y, AButtonState, AChecked, AFocused,
                                                          ABrushColor, AIsDesigning);
  // X and Y are the top left corner, and the image gets its own size instead of a caller's
  // rectangle: 13 x 13 at (10, 20) fills {10, 20, 23, 33}. The state arithmetic is that of
  // DrawCheck, on part 2. Focus, brush colour and design flag play no role here.
  const TSize size = RadioButtonSize();
  draw_theme_part(ACanvas, handle, 2, common_theme_state(AButtonState) + (AChecked ? 4 : 0),
                  {X, Y, X + int(size.cx), Y + int(size.cy)});
}

TSize TkxWinXPLookAndFeelPainter::RadioButtonSize() {
  SIZE size{};
  if (HTHEME handle = qxThemeHandleFor(totButton))
    if (theme_part_size(handle, 2, 1, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::RadioButtonSize();
}

// --- themed helpers --------------------------------------------------------------------------------

void TkxWinXPLookAndFeelPainter::DrawThemedButtonPart(TkxCanvas* ACanvas, const TRect& R,
                                                      TqxBreadcrumbEditButtonState AState,
                                                      TkxBorders ABorders) {
  const int state = breadcrumb_button_state(AState);
  HTHEME handle = qxThemeHandleFor(totButton);
  // All reasons to draw nothing are settled before the clip region is saved, so each save below
  // meets its restore.
  if (!state || R.IsEmpty() || !handle) return;
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(R);
  // Growing the part by its content offsets pushes its frame outside R, where the clip hides it. A
  // side in ABorders grows by one pixel, so the rest of its frame stays visible. With offsets of 3
  // and the left border asked for, R {10, 10, 40, 30} is drawn as {9, 7, 43, 33}.
  TRect offsets = BreadcrumbEditButtonContentOffsets(true, true);
  if (ABorders.Contains(bLeft)) offsets.Left = 1;
  if (ABorders.Contains(bTop)) offsets.Top = 1;
  if (ABorders.Contains(bRight)) offsets.Right = 1;
  if (ABorders.Contains(bBottom)) offsets.Bottom = 1;
  draw_theme_part(
      ACanvas, handle, 1, state,
      {R.Left - offsets.Left, R.Top - offsets.Top, R.Right + offsets.Right, R.Bottom + offsets.Bottom});
  ACanvas->RestoreClipRegion();
}

void TkxWinXPLookAndFeelPainter::DrawThemedText(TkxCanvas* ACanvas, HTHEME ATheme, int APartId, int AStateId,
                                                const TRect&, const TRect& ATextRect,
                                                TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                                bool AMultiLine, bool AShowEndEllipsis, bool AShowPrefix,
                                                const String& AText, TFont* AFont, TColor ATextColor,
                                                TColor) {
  // Leaves before the canvas's font is touched, so an empty text changes nothing.
  if (AText.empty()) return;
  // Indexed by the alignment enums, whose order must be left, right, centre and top, bottom,
  // centre.
  static constexpr UINT horizontal[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  static constexpr UINT vertical[] = {DT_TOP, DT_BOTTOM, DT_VCENTER};
  // A null font keeps the canvas's current one. The colour is set afterwards so that it applies to
  // the font just chosen. Neither is put back here, so later text on this canvas inherits both.
  if (AFont) ACanvas->SetFont(AFont);
  ACanvas->GetFont()->SetColor(ATextColor);
  TRect r = ATextRect;
  // The bottom and centre flags work for single lines only, so wrapped text is aligned by moving
  // the rectangle instead. That is why r is a copy.
  if (AMultiLine) ACanvas->AlignMultiLineTextRectVertically(r, AText, AAlignmentVert, true, AShowPrefix);
  // Without AShowPrefix an ampersand is drawn literally instead of underlining the next letter.
  // The edit control flag leaves out a last line that would be only partly visible.
  const UINT flags = horizontal[AAlignmentHorz] | vertical[AAlignmentVert] |
                     (AMultiLine ? DT_WORDBREAK : DT_SINGLELINE) | (AShowEndEllipsis ? DT_END_ELLIPSIS : 0) |
                     (AShowPrefix ? 0 : DT_NOPREFIX) | DT_EDITCONTROL;
  qxThemeDrawText(ATheme, ACanvas->GetHandle(), APartId, AStateId, AText, -1, flags, 0, r.AsRECT());
}
