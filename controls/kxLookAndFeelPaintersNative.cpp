#include "controls/kxLookAndFeelPaintersNative.h"

#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxOffice11.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"

namespace {

// Theme properties.
constexpr int kPushButtonColor = 204;
constexpr int kSizingMargins = 3601;
constexpr int kContentMargins = 3602;
constexpr int kBorderColor = 3801;
constexpr int kTextColor = 3803;
constexpr int kEdgeLightColor = 3804;
constexpr int kEdgeHighlightColor = 3805;

HTHEME theme(TqxThemedObjectType AType) { return qxThemeHandleFor(AType); }

// The push button's states: the default button is the "defaulted" one.
int push_button_state(TkxButtonState AState) {
  static constexpr int states[] = {5, 1, 2, 3, 4};
  return states[AState];
}

// The state most parts share: normal, hot, pressed, disabled.
int common_state(TkxButtonState AState) {
  static constexpr int states[] = {1, 1, 2, 3, 4};
  return states[AState];
}

// Focused, hot and pressed breadcrumb buttons; 0 for those that draw nothing.
int breadcrumb_button_state(TqxBreadcrumbEditButtonState AState) {
  static constexpr int states[] = {0, 1, 2, 3, 0};
  return states[AState];
}

void draw_part(TkxCanvas* ACanvas, HTHEME ATheme, int APart, int AState, const TRect& R,
               const TRect* AClip = nullptr) {
  qxThemeDrawBackground(ATheme, ACanvas->GetHandle(), APart, AState, R.AsRECT(),
                        AClip ? AClip->AsRECT() : nullptr);
}

bool part_size(TkxCanvas* ACanvas, HTHEME ATheme, int APart, int AState, THEMESIZE AKind, SIZE& ASize) {
  HDC dc = ACanvas ? ACanvas->GetHandle() : nullptr;
  return SUCCEEDED(qxThemeGetPartSize(ATheme, dc, APart, AState, AKind, &ASize));
}

bool part_size(HTHEME ATheme, int APart, int AState, SIZE& ASize) {
  return part_size(nullptr, ATheme, APart, AState, TS_TRUE, ASize);
}

bool content_rect(HTHEME ATheme, HDC DC, int APart, int AState, const TRect& R, TRect& AContent) {
  return SUCCEEDED(qxThemeGetContentRect(ATheme, DC, APart, AState, R.AsRECT(), AContent.AsRECT()));
}

// The content rectangle's offsets in a part of 100 x 100.
TRect content_offsets(HTHEME ATheme, int APart, int AState) {
  const TRect bounds{0, 0, 100, 100};
  TRect content = bounds;
  if (!content_rect(ATheme, nullptr, APart, AState, bounds, content)) return {};
  return {content.Left, content.Top, 100 - content.Right, 100 - content.Bottom};
}

bool theme_color(TqxThemedObjectType AType, int APart, int AState, int AProperty, TColor& AColor) {
  HTHEME handle = theme(AType);
  COLORREF color = 0;
  if (!handle || FAILED(qxThemeGetColor(handle, APart, AState, AProperty, &color))) return false;
  AColor = TColor(color);
  return true;
}

bool theme_margins(HTHEME ATheme, int APart, int AState, int AProperty, MARGINS& AMargins) {
  AMargins = {};
  return SUCCEEDED(qxThemeGetMargins(ATheme, nullptr, APart, AState, AProperty, nullptr, &AMargins));
}

TkxCustomLookAndFeelPainter* flat_painter() {
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  return manager ? manager->GetPainter(lfsFlat) : nullptr;
}

int track_bar_thumb_part(bool AHorizontal, TkxTrackBarTicksAlign ATicks) {
  static constexpr int vertical[] = {7, 8, 6}, horizontal[] = {5, 4, 3};
  return AHorizontal ? horizontal[ATicks] : vertical[ATicks];
}

void deflate(TRect& R) { R.Inflate(-1, -1); }

// Pixels under R into a 32-bit bitmap, and back.
void copy_from_canvas(TkxBitmap& ABitmap, TkxCanvas* ACanvas, const TRect& R) {
  kxBlitRect(ABitmap.GetCanvas()->GetHandle(), ACanvas->GetHandle(), ABitmap.GetClientRect(), R.TopLeft());
}
void copy_to_canvas(TkxCanvas* ACanvas, const TRect& R, TkxBitmap& ABitmap) {
  kxBlitRect(ACanvas->GetHandle(), ABitmap.GetCanvas()->GetHandle(), R, {0, 0});
}

} // namespace

KX_CLASS_INFO(TkxWinXPLookAndFeelPainter) {}

String TkxWinXPLookAndFeelPainter::LookAndFeelName() { return u"Native"; }
TkxLookAndFeelStyle TkxWinXPLookAndFeelPainter::LookAndFeelStyle() { return lfsNative; }
bool TkxWinXPLookAndFeelPainter::NeedRedrawOnResize() { return qxAreThemesAvailable(); }

TColor TkxWinXPLookAndFeelPainter::DefaultSchedulerBorderColor() {
  TColor color;
  return theme_color(totComboBox, 1, 1, kBorderColor, color)
             ? color
             : TkxCustomLookAndFeelPainter::DefaultSchedulerBorderColor();
}

TColor TkxWinXPLookAndFeelPainter::DefaultSchedulerViewContentColor() { return 0xD5FFFF; }

// --- arrows, borders and buttons -------------------------------------------------------------------

void TkxWinXPLookAndFeelPainter::DrawArrow(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                           TkxArrowDirection AArrowDirection, bool ADrawBorder) {
  if (HTHEME handle = theme(totScrollBar))
    draw_part(ACanvas, handle, 1, AArrowDirection * 4 + common_state(AState), R);
  else
    TkxCustomLookAndFeelPainter::DrawArrow(ACanvas, R, AState, AArrowDirection, ADrawBorder);
}

void TkxWinXPLookAndFeelPainter::DrawArrowBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {
  if (HTHEME handle = theme(totButton))
    draw_part(ACanvas, handle, 1, push_button_state(AState), R);
  else
    TkxCustomLookAndFeelPainter::DrawArrowBorder(ACanvas, R, AState);
}

int TkxWinXPLookAndFeelPainter::BorderSize() {
  return theme(totListView) ? 1 : TkxStandardLookAndFeelPainter::BorderSize();
}

int TkxWinXPLookAndFeelPainter::SeparatorSize() { return 6; }

void TkxWinXPLookAndFeelPainter::DrawBorder(TkxCanvas* ACanvas, const TRect& R) {
  HTHEME handle = theme(totListView);
  if (!handle) return TkxStandardLookAndFeelPainter::DrawBorder(ACanvas, R);
  ACanvas->SaveDC();
  TRect inner = R;
  deflate(inner);
  ACanvas->ExcludeClipRect(inner);
  draw_part(ACanvas, handle, 5, 0, R);
  ACanvas->RestoreDC();
}

void TkxWinXPLookAndFeelPainter::DoDrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool AIsVertical) {
  if (HTHEME handle = theme(totToolBar))
    draw_part(ACanvas, handle, AIsVertical ? 5 : 6, 1, R);
  else
    TkxCustomLookAndFeelPainter::DoDrawSeparator(ACanvas, R, AIsVertical);
}

int TkxWinXPLookAndFeelPainter::ButtonBorderSize(TkxButtonState AState) {
  HTHEME handle = theme(totButton);
  if (!handle) return TkxStandardLookAndFeelPainter::ButtonBorderSize(AState);
  return content_offsets(handle, 1, push_button_state(AState)).Left;
}

TColor TkxWinXPLookAndFeelPainter::ButtonColor(TkxButtonState AState) {
  TColor color;
  return theme_color(totButton, 1, push_button_state(AState), kPushButtonColor, color)
             ? color
             : TkxStandardLookAndFeelPainter::ButtonColor(AState);
}

TRect TkxWinXPLookAndFeelPainter::ButtonFocusRect(TkxCanvas* ACanvas, const TRect& R) {
  TRect content;
  if (HTHEME handle = theme(totButton))
    if (content_rect(handle, ACanvas->GetHandle(), 1, 1, R, content)) return content;
  return TkxStandardLookAndFeelPainter::ButtonFocusRect(ACanvas, R);
}

int TkxWinXPLookAndFeelPainter::ButtonTextOffset() { return 2; }
int TkxWinXPLookAndFeelPainter::ButtonTextShift() { return 0; }

TColor TkxWinXPLookAndFeelPainter::ButtonSymbolColor(TkxButtonState AState, TColor ADefaultColor) {
  TColor color;
  return theme_color(totButton, 1, push_button_state(AState), kTextColor, color)
             ? color
             : TkxStandardLookAndFeelPainter::ButtonSymbolColor(AState, ADefaultColor);
}

void TkxWinXPLookAndFeelPainter::DrawButton(TkxCanvas* ACanvas, const TRect& R, const String& ACaption,
                                            TkxButtonState AState, bool ADrawBorder, TColor AColor,
                                            TColor ATextColor, bool AWordWrap, bool AIsToolButton) {
  HTHEME handle = theme(AIsToolButton ? totToolBar : totButton);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawButton(ACanvas, R, ACaption, AState, ADrawBorder, AColor,
                                                     ATextColor, AWordWrap, AIsToolButton);
  const int state = push_button_state(AState);
  draw_part(ACanvas, handle, 1, state, R);
  if (!ACaption.empty())
    qxThemeDrawText(handle, ACanvas->GetHandle(), 1, state, ACaption, -1,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, R.AsRECT());
}

void TkxWinXPLookAndFeelPainter::DrawSmallButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {
  DrawButton(ACanvas, R, String(), AState);
}

void TkxWinXPLookAndFeelPainter::DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                  TColor AColor) {
  HTHEME handle = theme(totTreeview);
  if (!handle) return TkxStandardLookAndFeelPainter::DrawExpandButton(ACanvas, R, AExpanded, AColor);
  draw_part(ACanvas, handle, 2, AExpanded ? 2 : 1, R);
  ACanvas->ExcludeClipRect(R);
}

bool TkxWinXPLookAndFeelPainter::DrawExpandButtonFirst() { return false; }

// The map of the explorer bar's buttons knows no default state: a default button looks normal.
void TkxWinXPLookAndFeelPainter::DrawGroupExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                       TkxButtonState AState) {
  static constexpr int states[] = {1, 1, 2, 3, 1};
  if (HTHEME handle = theme(totExplorerBar))
    draw_part(ACanvas, handle, AExpanded ? 6 : 7, states[AState], R);
  else
    TkxStandardLookAndFeelPainter::DrawGroupExpandButton(ACanvas, R, AExpanded, AState);
}

void TkxWinXPLookAndFeelPainter::DrawSmallExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                       TColor ABorderColor, TColor AColor) {
  if (theme(totTreeview))
    DrawExpandButton(ACanvas, R, AExpanded, clDefault);
  else
    TkxStandardLookAndFeelPainter::DrawSmallExpandButton(ACanvas, R, AExpanded, ABorderColor, AColor);
}

int TkxWinXPLookAndFeelPainter::ExpandButtonSize() {
  SIZE size{};
  if (HTHEME handle = theme(totTreeview))
    if (part_size(handle, 2, 2, size)) return size.cx;
  return TkxStandardLookAndFeelPainter::ExpandButtonSize();
}

int TkxWinXPLookAndFeelPainter::GroupExpandButtonSize() {
  SIZE size{};
  if (HTHEME handle = theme(totExplorerBar))
    if (part_size(handle, 7, 1, size)) return size.cx;
  return TkxStandardLookAndFeelPainter::GroupExpandButtonSize();
}

bool TkxWinXPLookAndFeelPainter::IsButtonHotTrack() { return true; }

bool TkxWinXPLookAndFeelPainter::IsPointOverGroupExpandButton(const TRect& R, const TPoint& P) {
  HRGN region = nullptr;
  if (HTHEME handle = theme(totExplorerBar))
    if (SUCCEEDED(qxThemeGetBackgroundRegion(handle, nullptr, 7, 2, R.AsRECT(), &region)) && region) {
      const bool result = PtInRegion(region, P.X, P.Y) != FALSE;
      DeleteObject(region);
      return result;
    }
  return TkxStandardLookAndFeelPainter::IsPointOverGroupExpandButton(R, P);
}

int TkxWinXPLookAndFeelPainter::SmallExpandButtonSize() {
  return theme(totTreeview) ? ExpandButtonSize() : TkxStandardLookAndFeelPainter::SmallExpandButtonSize();
}

// --- headers, footers and filter -------------------------------------------------------------------

// The last header takes the header's own last part under the blue and olive schemes.
void TkxWinXPLookAndFeelPainter::DrawHeader(
    TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TkxNeighbors ANeighbors,
    TkxBorders ABorders, TkxButtonState AState, TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
    bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
    TColor ABkColor, const TkxDrawBackgroundEvent& AOnDrawBackground, bool AIsLast, bool AIsGroup) {
  HTHEME handle = theme(totHeader);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders,
                                                     AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
                                                     AShowEndEllipsis, AText, AFont, ATextColor, ABkColor,
                                                     AOnDrawBackground, AIsLast, AIsGroup);
  const int state = common_state(AState == kxbsDisabled ? kxbsNormal : AState);
  const int scheme = qxOffice11Scheme();
  const int part = AIsLast && state == 1 && (scheme == 1 || scheme == 2) ? 3 : 1;
  draw_part(ACanvas, handle, part, state, ABounds);
  TRect text = ATextAreaBounds;
  if (AState == kxbsPressed) text.Offset(1, 1);
  DrawThemedText(ACanvas, handle, part, state, ABounds, text, AAlignmentHorz, AAlignmentVert, AMultiLine,
                 AShowEndEllipsis, false, AText, AFont, ATextColor, ABkColor);
}

void TkxWinXPLookAndFeelPainter::DrawHeaderPressed(TkxCanvas*, const TRect&) {}

void TkxWinXPLookAndFeelPainter::DrawHeaderControlSection(TkxCanvas* ACanvas, const TRect& ABounds,
                                                          const TRect& ATextAreaBounds,
                                                          TkxNeighbors ANeighbors, TkxBorders ABorders,
                                                          TkxButtonState AState, TAlignment AAlignmentHorz,
                                                          TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                                                          bool AShowEndEllipsis, const String& AText,
                                                          TFont* AFont, TColor ATextColor, TColor ABkColor) {
  ACanvas->FillRect(ABounds, clBtnFace);
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor);
}

void TkxWinXPLookAndFeelPainter::DrawSortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  DrawSortingArrowMark(ACanvas, R, clBtnShadow, clBtnShadow, AAscendingSorting);
}

void TkxWinXPLookAndFeelPainter::DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R,
                                                        bool AAscendingSorting) {
  DrawSummarySortingArrowMark(ACanvas, R, clBtnShadow, clBtnShadow, AAscendingSorting);
}

int TkxWinXPLookAndFeelPainter::HeaderBorderSize() {
  HTHEME handle = theme(totHeader);
  if (!handle) return TkxStandardLookAndFeelPainter::HeaderBorderSize();
  const TRect offsets = content_offsets(handle, 1, 1);
  return std::max<int>(1, (offsets.Left + offsets.Top) / 2);
}

int TkxWinXPLookAndFeelPainter::HeaderControlSectionBorderSize(TkxButtonState) { return HeaderBorderSize(); }

TRect TkxWinXPLookAndFeelPainter::HeaderControlSectionContentBounds(const TRect& ABounds,
                                                                    TkxButtonState AState) {
  if (!theme(totHeader))
    return TkxStandardLookAndFeelPainter::HeaderControlSectionContentBounds(ABounds, AState);
  TRect result = ABounds;
  result.Inflate(-HeaderBorderSize(), -HeaderBorderSize());
  return result;
}

bool TkxWinXPLookAndFeelPainter::IsHeaderHotTrack() { return true; }
TPoint TkxWinXPLookAndFeelPainter::SortingMarkSize() { return {7, 8}; }

int TkxWinXPLookAndFeelPainter::FooterCellBorderSize() {
  HTHEME handle = theme(totTrackBar);
  return handle ? content_offsets(handle, 1, 1).Left : TkxStandardLookAndFeelPainter::FooterCellBorderSize();
}

bool TkxWinXPLookAndFeelPainter::FooterDrawCellsFirst() { return false; }

void TkxWinXPLookAndFeelPainter::DrawFooterCell(TkxCanvas* ACanvas, const TRect& ABounds,
                                                TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                                bool AMultiLine, const String& AText, TFont* AFont,
                                                TColor ATextColor, TColor ABkColor,
                                                const TkxDrawBackgroundEvent& AOnDrawBackground) {
  HTHEME handle = theme(totTrackBar);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawFooterCell(ACanvas, ABounds, AAlignmentHorz, AAlignmentVert,
                                                         AMultiLine, AText, AFont, ATextColor, ABkColor,
                                                         AOnDrawBackground);
  draw_part(ACanvas, handle, 1, 1, ABounds);
  DrawThemedText(ACanvas, handle, 1, 1, ABounds, FooterCellTextAreaBounds(ABounds), AAlignmentHorz,
                 AAlignmentVert, AMultiLine, false, false, AText, AFont, ATextColor, ABkColor);
}

void TkxWinXPLookAndFeelPainter::DrawFooterBorder(TkxCanvas* ACanvas, const TRect& R) {
  HTHEME handle = theme(totEdit);
  if (!handle) return TkxStandardLookAndFeelPainter::DrawFooterBorder(ACanvas, R);
  qxThemeDrawEdge(handle, ACanvas->GetHandle(), 0, 0, R.AsRECT(), BDR_RAISEDINNER, BF_RECT, nullptr);
}

void TkxWinXPLookAndFeelPainter::DrawFilterCloseButton(TkxCanvas* ACanvas, const TRect& R,
                                                       TkxButtonState AState) {
  if (HTHEME handle = theme(totWindow))
    draw_part(ACanvas, handle, 19, common_state(AState), R);
  else
    TkxStandardLookAndFeelPainter::DrawFilterCloseButton(ACanvas, R, AState);
}

void TkxWinXPLookAndFeelPainter::DrawFilterDropDownButton(TkxCanvas* ACanvas, const TRect& R,
                                                          TkxButtonState AState, bool AIsFilterActive) {
  if (HTHEME handle = theme(totComboBox))
    draw_part(ACanvas, handle, 1, common_state(AState), R);
  else
    TkxStandardLookAndFeelPainter::DrawFilterDropDownButton(ACanvas, R, AState, AIsFilterActive);
}

TPoint TkxWinXPLookAndFeelPainter::FilterActivateButtonSize() {
  SIZE size{};
  if (HTHEME handle = theme(totButton))
    if (part_size(handle, 3, 5, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::FilterActivateButtonSize();
}

TPoint TkxWinXPLookAndFeelPainter::FilterCloseButtonSize() {
  SIZE size{};
  if (HTHEME handle = theme(totWindow))
    if (part_size(handle, 19, 1, size)) return {size.cx + 4, size.cy + 4};
  return TkxStandardLookAndFeelPainter::FilterCloseButtonSize();
}

// --- pop-up borders, hints, screen tips, tabs and indicators ---------------------------------------

void TkxWinXPLookAndFeelPainter::DrawEditPopupWindowBorder(TkxCanvas* ACanvas, TRect& R,
                                                           TkxEditPopupBorderStyle, bool) {
  HTHEME handle = qxPlatformVistaOrLater ? theme(totListBox) : nullptr;
  if (handle)
    draw_part(ACanvas, handle, 3, 3, R);
  else
    ACanvas->FrameRect(R, clBtnText);
  deflate(R);
}

int TkxWinXPLookAndFeelPainter::GetEditPopupWindowBorderWidth(TkxEditPopupBorderStyle) { return 1; }
int TkxWinXPLookAndFeelPainter::GetEditPopupWindowClientEdgeWidth(TkxEditPopupBorderStyle) { return 2; }

TColor TkxWinXPLookAndFeelPainter::GetHintBorderColor() {
  return theme(totToolTip) ? clWindowFrame : TkxStandardLookAndFeelPainter::GetHintBorderColor();
}

void TkxWinXPLookAndFeelPainter::DrawHintBackground(TkxCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  HTHEME handle = theme(totToolTip);
  if (!handle) return TkxStandardLookAndFeelPainter::DrawHintBackground(ACanvas, ARect, AColor);
  TRect r = ARect;
  r.Inflate(4, 4);
  draw_part(ACanvas, handle, 1, 1, r);
}

TColor TkxWinXPLookAndFeelPainter::ScreenTipGetDescriptionTextColor() {
  TColor color;
  return theme_color(totToolTip, 1, 1, kTextColor, color)
             ? color
             : TkxStandardLookAndFeelPainter::ScreenTipGetDescriptionTextColor();
}

TColor TkxWinXPLookAndFeelPainter::ScreenTipGetTitleTextColor() { return ScreenTipGetDescriptionTextColor(); }

// A vertical tab is the horizontal one drawn in turned coordinates and turned into place.
void TkxWinXPLookAndFeelPainter::DrawTab(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders,
                                         const String& AText, TkxButtonState AState, bool AVertical,
                                         TFont* AFont, TColor ATextColor, TColor ABkColor, bool AShowPrefix) {
  HTHEME handle = theme(totTab);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawTab(ACanvas, R, ABorders, AText, AState, AVertical, AFont,
                                                  ATextColor, ABkColor, AShowPrefix);
  if (R.IsEmpty()) return;
  const int state = common_state(AState);
  auto draw = [&](TkxCanvas* ACanvasTo, const TRect& ATab, bool ANear, bool AFar) {
    TRect part = ATab;
    if (!ANear) part.Left -= 2;
    if (!AFar) part.Right += 2;
    TRect clip = ATab;
    if (AState == kxbsPressed)
      ++part.Bottom;
    else
      --clip.Bottom;
    draw_part(ACanvasTo, handle, 1, state, part, &clip);
    TRect text = part;
    if (AState == kxbsPressed) text.Bottom -= 2;
    DrawThemedText(ACanvasTo, handle, 1, state, part, text, taCenter, vaCenter, false, false, AShowPrefix,
                   AText, AFont, ATextColor, ABkColor);
  };
  if (!AVertical) return draw(ACanvas, R, ABorders.Contains(bLeft), ABorders.Contains(bRight));
  TkxBitmap bitmap(R, pf32bit);
  copy_from_canvas(bitmap, ACanvas, R);
  ACanvas->RotateBitmap(&bitmap, raMinus90);
  draw(bitmap.GetkxCanvas(), bitmap.GetClientRect(), ABorders.Contains(bBottom), ABorders.Contains(bTop));
  ACanvas->RotateBitmap(&bitmap, raPlus90);
  copy_to_canvas(ACanvas, R, bitmap);
}

void TkxWinXPLookAndFeelPainter::DrawTabBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorder ABorder,
                                               TkxBorders ABorders, bool AVertical) {
  if (!theme(totTab)) TkxStandardLookAndFeelPainter::DrawTabBorder(ACanvas, R, ABorder, ABorders, AVertical);
}

// Only the pane's edge on the tabs' side shows: the pane reaches past R on the far side.
void TkxWinXPLookAndFeelPainter::DrawTabsRoot(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders,
                                              bool AVertical) {
  HTHEME handle = theme(totTab);
  if (!handle) return TkxStandardLookAndFeelPainter::DrawTabsRoot(ACanvas, R, ABorders, AVertical);
  const TRect margins = content_offsets(handle, 9, 0);
  TRect pane = R;
  if (AVertical)
    pane.Right += margins.Right + 10;
  else
    pane.Bottom += margins.Bottom + 10;
  draw_part(ACanvas, handle, 9, 0, pane, &R);
}

bool TkxWinXPLookAndFeelPainter::IsDrawTabImplemented(bool AVertical) {
  return theme(totTab) ? true : TkxStandardLookAndFeelPainter::IsDrawTabImplemented(AVertical);
}

bool TkxWinXPLookAndFeelPainter::IsTabHotTrack(bool AVertical) {
  return theme(totTab) ? true : TkxStandardLookAndFeelPainter::IsTabHotTrack(AVertical);
}

void TkxWinXPLookAndFeelPainter::DrawIndicatorItem(TkxCanvas* ACanvas, const TRect& R, TkxIndicatorKind AKind,
                                                   TColor AColor,
                                                   const TkxDrawBackgroundEvent& AOnDrawBackground) {
  if (TkxCustomLookAndFeelPainter* flat = flat_painter())
    flat->DrawIndicatorItem(ACanvas, R, AKind, AColor, AOnDrawBackground);
  else
    TkxCustomLookAndFeelPainter::DrawIndicatorItem(ACanvas, R, AKind, AColor, AOnDrawBackground);
}

// --- scroll bars and size grip ---------------------------------------------------------------------

int TkxWinXPLookAndFeelPainter::ScrollBarMinimalThumbSize(bool AVertical) {
  HTHEME handle = theme(totScrollBar);
  SIZE size{};
  if (!handle || !part_size(nullptr, handle, AVertical ? 3 : 2, 1, TS_MIN, size))
    return TkxStandardLookAndFeelPainter::ScrollBarMinimalThumbSize(AVertical);
  int result = AVertical ? size.cy : size.cx;
  MARGINS margins;
  if (qxPlatformVistaOrLater && theme_margins(handle, AVertical ? 3 : 2, 1, kContentMargins, margins))
    result +=
        AVertical ? margins.cyTopHeight + margins.cyBottomHeight : margins.cxLeftWidth + margins.cxRightWidth;
  return result;
}

void TkxWinXPLookAndFeelPainter::DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                   TkxScrollBarPart APart, TkxButtonState AState) {
  if (R.IsEmpty()) return;
  HTHEME handle = theme(totScrollBar);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
  const int state = common_state(AState);
  switch (APart) {
  case sbpLineUp:
  case sbpLineDown:
    DrawArrow(ACanvas, R, AState, ScrollBarArrowDirection(AHorizontal, APart));
    break;
  case sbpThumbnail: {
    draw_part(ACanvas, handle, AHorizontal ? 2 : 3, state, R);
    // The gripper shows only on a thumb longer than it.
    const int gripper = AHorizontal ? 8 : 9;
    SIZE size{};
    if (!part_size(handle, gripper, state, size) ||
        (AHorizontal ? R.Width() > size.cy : R.Height() > size.cx))
      draw_part(ACanvas, handle, gripper, state, R);
    break;
  }
  case sbpPageUp:
  case sbpPageDown:
    draw_part(ACanvas, handle, (AHorizontal ? 4 : 6) + (APart == sbpPageDown ? 1 : 0), state, R);
    break;
  default:
    break;
  }
}

// Without a theme, the base painter's grip and close button.
TSize TkxWinXPLookAndFeelPainter::SizeGripSize() {
  SIZE size{};
  if (HTHEME handle = theme(totScrollBar))
    if (part_size(handle, 10, 1, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::SizeGripSize();
}

void TkxWinXPLookAndFeelPainter::DoDrawSizeGrip(TkxCanvas* ACanvas, const TRect& ARect) {
  if (HTHEME handle = theme(totScrollBar))
    draw_part(ACanvas, handle, 10, 1, ARect);
  else
    TkxStandardLookAndFeelPainter::DoDrawSizeGrip(ACanvas, ARect);
}

TSize TkxWinXPLookAndFeelPainter::SmallCloseButtonSize() {
  SIZE size{};
  if (HTHEME handle = theme(totWindow))
    if (part_size(handle, 19, 1, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::SmallCloseButtonSize();
}

// --- scheduler, date navigator and navigator -------------------------------------------------------

void TkxWinXPLookAndFeelPainter::DrawMonthHeader(TkxCanvas* ACanvas, const TRect& ABounds,
                                                 const String& AText, TkxNeighbors ANeighbors,
                                                 const TkxViewParams& AViewParams, TkxArrowDirections AArrows,
                                                 int ASideWidth,
                                                 const TkxDrawBackgroundEvent& AOnDrawBackground) {
  TkxCustomLookAndFeelPainter::DrawMonthHeader(ACanvas, ABounds, AText, ANeighbors, AViewParams, AArrows,
                                               ASideWidth, AOnDrawBackground);
}

void TkxWinXPLookAndFeelPainter::DrawSchedulerEventProgress(TkxCanvas* ACanvas, const TRect& ABounds,
                                                            const TRect& AProgress,
                                                            const TkxViewParams& AViewParams,
                                                            bool ATransparent) {
  HTHEME handle = theme(totProgress);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawSchedulerEventProgress(ACanvas, ABounds, AProgress, AViewParams,
                                                                     ATransparent);
  draw_part(ACanvas, handle, 1, 0, ABounds);
  draw_part(ACanvas, handle, 3, 0, AProgress);
}

void TkxWinXPLookAndFeelPainter::DrawSchedulerNavigatorButton(TkxCanvas* ACanvas, const TRect& R,
                                                              TkxButtonState AState) {
  static constexpr int states[] = {2, 2, 5, 3, 4};
  if (HTHEME handle = theme(totToolBar))
    draw_part(ACanvas, handle, 1, states[AState], R);
  else
    TkxStandardLookAndFeelPainter::DrawSchedulerNavigatorButton(ACanvas, R, AState);
}

// The tab's item, turned to stand on the side the button points away from.
void TkxWinXPLookAndFeelPainter::DrawSchedulerNavigationButtonBody(TkxCanvas* ACanvas, const TRect& ARect,
                                                                   const TRect& AArrowRect,
                                                                   bool AIsNextButton,
                                                                   TkxButtonState AState) {
  HTHEME handle = theme(totTab);
  if (!handle || ARect.IsEmpty())
    return TkxStandardLookAndFeelPainter::DrawSchedulerNavigationButtonBody(ACanvas, ARect, AArrowRect,
                                                                            AIsNextButton, AState);
  TkxBitmap bitmap(ARect, pf32bit);
  copy_from_canvas(bitmap, ACanvas, ARect);
  bitmap.Rotate(AIsNextButton ? raMinus90 : raPlus90);
  draw_part(bitmap.GetkxCanvas(), handle, 1, common_state(AState), bitmap.GetClientRect());
  bitmap.Rotate(AIsNextButton ? raPlus90 : raMinus90);
  copy_to_canvas(ACanvas, ARect, bitmap);
  DrawSchedulerNavigationButtonArrow(ACanvas, AArrowRect, AIsNextButton,
                                     ButtonSymbolColor(AState, clDefault));
}

// The Standard lines, all in the combo box's border colour.
void TkxWinXPLookAndFeelPainter::DrawSchedulerSplitterBorder(TkxCanvas* ACanvas, const TRect& R,
                                                             const TkxViewParams& AViewParams,
                                                             bool AIsHorizontal) {
  TColor color;
  if (!theme(totListView) || !theme_color(totComboBox, 1, 1, kBorderColor, color))
    return TkxStandardLookAndFeelPainter::DrawSchedulerSplitterBorder(ACanvas, R, AViewParams, AIsHorizontal);
  TRect r = R;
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
  if (HTHEME handle = theme(totHeader))
    draw_part(ACanvas, handle, 2, 1, R);
  else
    TkxStandardLookAndFeelPainter::DrawDateNavigatorDateHeader(ACanvas, R);
}

TPoint TkxWinXPLookAndFeelPainter::NavigatorButtonPressedGlyphOffset() { return {0, 0}; }
TSize TkxWinXPLookAndFeelPainter::NavigatorButtonMinSize() { return {18, 19}; }

// --- group box, panel, track bar and splitter ------------------------------------------------------

void TkxWinXPLookAndFeelPainter::DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool AEnabled,
                                                   TkxGroupBoxCaptionPosition ACaptionPosition,
                                                   TkxBorders ABorders) {
  if (HTHEME handle = theme(totButton))
    draw_part(ACanvas, handle, 4, AEnabled ? 1 : 2, R);
  else
    TkxStandardLookAndFeelPainter::DrawGroupBoxFrame(ACanvas, R, AEnabled, ACaptionPosition, ABorders);
}

TColor TkxWinXPLookAndFeelPainter::GroupBoxTextColor(bool AEnabled,
                                                     TkxGroupBoxCaptionPosition ACaptionPosition) {
  TColor color;
  return theme_color(totButton, 4, AEnabled ? 1 : 2, kTextColor, color)
             ? color
             : TkxStandardLookAndFeelPainter::GroupBoxTextColor(AEnabled, ACaptionPosition);
}

void TkxWinXPLookAndFeelPainter::DrawPanelBackground(TkxCanvas* ACanvas, TWinControl* AControl,
                                                     const TRect& ABounds, TColor AColorFrom, TColor) {
  if (AColorFrom == clDefault)
    kxPaintParentBackground(AControl, ACanvas, ABounds, true);
  else
    ACanvas->FillRect(ABounds, AColorFrom);
}

void TkxWinXPLookAndFeelPainter::CorrectThumbRect(TkxCanvas* ACanvas, TRect& ARect, bool AHorizontal,
                                                  TkxTrackBarTicksAlign ATicks) {
  HTHEME handle = theme(totTrackBar);
  SIZE size{};
  if (!handle ||
      FAILED(qxThemeGetPartSizeInRect(handle, ACanvas->GetHandle(), track_bar_thumb_part(AHorizontal, ATicks),
                                      1, ARect.AsRECT(), TS_TRUE, &size)))
    return TkxStandardLookAndFeelPainter::CorrectThumbRect(ACanvas, ARect, AHorizontal, ATicks);
  const int left = (ARect.Left + ARect.Right - size.cx) / 2, top = (ARect.Top + ARect.Bottom - size.cy) / 2;
  ARect = {left, top, left + size.cx, top + size.cy};
}

void TkxWinXPLookAndFeelPainter::DrawTrackBarTrack(TkxCanvas* ACanvas, const TRect& ARect,
                                                   const TRect& ASelection, bool AShowSelection,
                                                   bool AEnabled, bool AHorizontal, TColor ATrackColor) {
  if (HTHEME handle = theme(totTrackBar))
    draw_part(ACanvas, handle, AHorizontal ? 1 : 2, 1, ARect);
  else
    TkxStandardLookAndFeelPainter::DrawTrackBarTrack(ACanvas, ARect, ASelection, AShowSelection, AEnabled,
                                                     AHorizontal, ATrackColor);
}

void TkxWinXPLookAndFeelPainter::DrawTrackBarThumb(TkxCanvas* ACanvas, const TRect& ARect,
                                                   TkxButtonState AState, bool AHorizontal,
                                                   TkxTrackBarTicksAlign ATicks, TColor AThumbColor) {
  static constexpr int states[] = {2, 1, 2, 3, 5};
  if (HTHEME handle = theme(totTrackBar))
    draw_part(ACanvas, handle, track_bar_thumb_part(AHorizontal, ATicks), states[AState], ARect);
  else
    TkxStandardLookAndFeelPainter::DrawTrackBarThumb(ACanvas, ARect, AState, AHorizontal, ATicks,
                                                     AThumbColor);
}

void TkxWinXPLookAndFeelPainter::DrawSplitter(TkxCanvas*, const TRect&, bool, bool, bool) {}

// --- check boxes and radio buttons -----------------------------------------------------------------

int TkxWinXPLookAndFeelPainter::CheckBorderSize() {
  return theme(totButton) ? 0 : TkxStandardLookAndFeelPainter::CheckBorderSize();
}

TSize TkxWinXPLookAndFeelPainter::CheckButtonSize() {
  SIZE size{};
  if (HTHEME handle = theme(totButton))
    if (part_size(handle, 3, 5, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::CheckButtonSize();
}

void TkxWinXPLookAndFeelPainter::DrawCheck(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                           bool AChecked, TColor AColor) {
  if (HTHEME handle = theme(totButton))
    draw_part(ACanvas, handle, 3, common_state(AState) + (AChecked ? 4 : 0), R);
  else
    TkxStandardLookAndFeelPainter::DrawCheck(ACanvas, R, AState, AChecked, AColor);
}

void TkxWinXPLookAndFeelPainter::DrawCheckBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {
  if (!theme(totButton)) TkxStandardLookAndFeelPainter::DrawCheckBorder(ACanvas, R, AState);
}

// Without a theme, the base painter's radio images.
void TkxWinXPLookAndFeelPainter::DrawRadioButton(TkxCanvas* ACanvas, int X, int Y,
                                                 TkxButtonState AButtonState, bool AChecked, bool AFocused,
                                                 TColor ABrushColor, bool AIsDesigning) {
  HTHEME handle = theme(totButton);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawRadioButton(ACanvas, X, Y, AButtonState, AChecked, AFocused,
                                                          ABrushColor, AIsDesigning);
  const TSize size = RadioButtonSize();
  draw_part(ACanvas, handle, 2, common_state(AButtonState) + (AChecked ? 4 : 0),
            {X, Y, X + int(size.cx), Y + int(size.cy)});
}

TSize TkxWinXPLookAndFeelPainter::RadioButtonSize() {
  SIZE size{};
  if (HTHEME handle = theme(totButton))
    if (part_size(handle, 2, 1, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::RadioButtonSize();
}

// --- breadcrumb edit -------------------------------------------------------------------------------

TColor TkxWinXPLookAndFeelPainter::BreadcrumbEditBackgroundColor(TqxBreadcrumbEditState) {
  return DefaultContentColor();
}

TRect TkxWinXPLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) {
  MARGINS margins;
  if (HTHEME handle = theme(totButton))
    if (theme_margins(handle, 1, 0, kContentMargins, margins))
      return {margins.cxLeftWidth, margins.cyTopHeight, margins.cxRightWidth, margins.cyBottomHeight};
  return TkxStandardLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(AIsFirst, AIsLast);
}

bool TkxWinXPLookAndFeelPainter::BreadcrumbEditIsFadingSupports() { return true; }

TSize TkxWinXPLookAndFeelPainter::BreadcrumbEditProgressChunkOverlaySize() {
  SIZE size{};
  if (HTHEME handle = qxPlatformVistaOrLater ? theme(totProgress) : nullptr)
    if (part_size(handle, 8, 0, size)) return {size.cx, size.cy};
  return TkxStandardLookAndFeelPainter::BreadcrumbEditProgressChunkOverlaySize();
}

TRect TkxWinXPLookAndFeelPainter::BreadcrumbEditProgressChunkPadding() { return {0, 0, 0, 0}; }

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditBorders(TkxCanvas* ACanvas, const TRect& ARect,
                                                           TkxBorders ABorders,
                                                           TqxBreadcrumbEditState AState) {
  static constexpr int states[] = {1, 5, 2, 4};
  HTHEME handle = theme(totEdit);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawBreadcrumbEditBorders(ACanvas, ARect, ABorders, AState);
  const int part = qxPlatformVistaOrLater ? 6 : 1;
  if (ABorders == kxBordersAll) return draw_part(ACanvas, handle, part, states[AState], ARect);
  // The sides without a border lie beyond R.
  MARGINS margins;
  theme_margins(handle, part, states[AState], kSizingMargins, margins);
  TRect r = ARect;
  if (!ABorders.Contains(bLeft)) r.Left -= margins.cxLeftWidth;
  if (!ABorders.Contains(bTop)) r.Top -= margins.cyTopHeight;
  if (!ABorders.Contains(bRight)) r.Right += margins.cxRightWidth;
  if (!ABorders.Contains(bBottom)) r.Bottom += margins.cyBottomHeight;
  draw_part(ACanvas, handle, part, states[AState], r, &ARect);
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditButtonAreaSeparator(TkxCanvas*, const TRect&,
                                                                       TqxBreadcrumbEditState) {}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                          TqxBreadcrumbEditButtonState AState, bool AIsFirst,
                                                          bool AIsLast) {
  HTHEME handle = theme(totButton);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawBreadcrumbEditButton(ACanvas, ARect, AState, AIsFirst, AIsLast);
  const int state = breadcrumb_button_state(AState);
  if (!state) return;
  const TRect offsets = BreadcrumbEditButtonContentOffsets(AIsFirst, AIsLast);
  const TRect r{ARect.Left - 1, ARect.Top - offsets.Top, ARect.Right + 1, ARect.Bottom + offsets.Bottom};
  draw_part(ACanvas, handle, 1, state, r, &ARect);
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditDropDownButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                                  TqxBreadcrumbEditButtonState AState, bool) {
  DrawBreadcrumbEditButton(ACanvas, ARect, AState, true, true);
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditNode(TkxCanvas* ACanvas, const TRect& R,
                                                        TqxBreadcrumbEditButtonState AState,
                                                        bool AHasDelimiter) {
  if (theme(totButton))
    DrawThemedButtonPart(ACanvas, R, AState, AHasDelimiter ? TkxBorders{bLeft} : TkxBorders{bLeft, bRight});
  else
    TkxStandardLookAndFeelPainter::DrawBreadcrumbEditNode(ACanvas, R, AState, AHasDelimiter);
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiter(TkxCanvas* ACanvas, const TRect& R,
                                                                 TqxBreadcrumbEditButtonState AState) {
  if (theme(totButton))
    DrawThemedButtonPart(ACanvas, R, AState, {bLeft, bRight});
  else
    TkxStandardLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiter(ACanvas, R, AState);
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiterGlyph(TkxCanvas* ACanvas, const TRect& R,
                                                                      TqxBreadcrumbEditButtonState AState) {
  TRect r = R;
  deflate(r);
  DrawArrow(ACanvas, r, AState == qxbcbsPressed ? adDown : adRight, BreadcrumbEditNodeTextColor(AState));
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditNodeMoreButtonGlyph(TkxCanvas* ACanvas, const TRect& R,
                                                                       TqxBreadcrumbEditButtonState AState) {
  DrawCollapseArrow(ACanvas, R, BreadcrumbEditNodeTextColor(AState), kxScaleToCurrentDPI(2));
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditProgressChunk(TkxCanvas* ACanvas, const TRect& R) {
  if (HTHEME handle = theme(totProgress))
    draw_part(ACanvas, handle, 3, 1, R);
  else
    TkxStandardLookAndFeelPainter::DrawBreadcrumbEditProgressChunk(ACanvas, R);
}

void TkxWinXPLookAndFeelPainter::DrawBreadcrumbEditProgressChunkOverlay(TkxCanvas* ACanvas, const TRect& R) {
  if (HTHEME handle = qxPlatformVistaOrLater ? theme(totProgress) : nullptr)
    draw_part(ACanvas, handle, 8, 0, R);
  else
    TkxStandardLookAndFeelPainter::DrawBreadcrumbEditProgressChunkOverlay(ACanvas, R);
}

// --- drop-down list box, alert window and bevel ----------------------------------------------------

void TkxWinXPLookAndFeelPainter::DrawDropDownListBoxBackground(TkxCanvas* ACanvas, const TRect& ARect,
                                                               bool AHasBorders) {
  if (!qxAreThemesAvailable())
    return TkxStandardLookAndFeelPainter::DrawDropDownListBoxBackground(ACanvas, ARect, AHasBorders);
  HTHEME handle = theme(totMenu);
  TRect r = ARect;
  if (AHasBorders) {
    TColor light = clBtnShadow, highlight = clBtnHighlight;
    theme_color(totMenu, 9, 0, kEdgeLightColor, light);
    theme_color(totMenu, 9, 0, kEdgeHighlightColor, highlight);
    ACanvas->FrameRect(r, light);
    deflate(r);
    ACanvas->FrameRect(r, highlight);
    deflate(r);
  }
  if (handle)
    draw_part(ACanvas, handle, 9, 0, r);
  else
    ACanvas->FillRect(r, clWindow);
}

void TkxWinXPLookAndFeelPainter::DrawDropDownListBoxGutterBackground(TkxCanvas* ACanvas, const TRect& ARect) {
  if (HTHEME handle = theme(totMenu))
    draw_part(ACanvas, handle, 13, 0, ARect);
  else
    TkxStandardLookAndFeelPainter::DrawDropDownListBoxGutterBackground(ACanvas, ARect);
}

void TkxWinXPLookAndFeelPainter::DrawDropDownListBoxSelection(TkxCanvas* ACanvas, const TRect& ARect,
                                                              const TRect& AGutterRect) {
  if (HTHEME handle = theme(totMenu))
    draw_part(ACanvas, handle, 14, 2, ARect);
  else
    TkxStandardLookAndFeelPainter::DrawDropDownListBoxSelection(ACanvas, ARect, AGutterRect);
}

void TkxWinXPLookAndFeelPainter::DrawDropDownListBoxSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                                              const TRect& AGutterRect) {
  HTHEME handle = theme(totMenu);
  if (!handle)
    return TkxStandardLookAndFeelPainter::DrawDropDownListBoxSeparator(ACanvas, ARect, AGutterRect);
  const int height = DropDownListBoxSeparatorSize();
  const int top = (ARect.Top + ARect.Bottom - height) / 2;
  draw_part(ACanvas, handle, 15, 0, {AGutterRect.Right + 2, top, ARect.Right, top + height});
}

TColor TkxWinXPLookAndFeelPainter::DropDownListBoxItemTextColor(bool ASelected) {
  TColor color;
  return theme_color(totMenu, 14, 1, kTextColor, color)
             ? color
             : TkxStandardLookAndFeelPainter::DropDownListBoxItemTextColor(ASelected);
}

int TkxWinXPLookAndFeelPainter::DropDownListBoxSeparatorSize() {
  SIZE size{};
  if (HTHEME handle = theme(totMenu))
    if (part_size(handle, 15, 0, size)) return size.cy;
  return TkxStandardLookAndFeelPainter::DropDownListBoxSeparatorSize();
}

int TkxWinXPLookAndFeelPainter::AlertWindowCornerRadius() { return 5; }
TSize TkxWinXPLookAndFeelPainter::GetBevelMinimalShapeSize(TqxBevelShape) { return {6, 6}; }

void TkxWinXPLookAndFeelPainter::DrawBevelFrame(TkxCanvas* ACanvas, const TRect& R, TColor AColor1,
                                                TColor AColor2, bool ABoxStyle) {
  if (HTHEME handle = theme(totButton))
    draw_part(ACanvas, handle, 4, 1, R);
  else
    TkxStandardLookAndFeelPainter::DrawBevelFrame(ACanvas, R, AColor1, AColor2, ABoxStyle);
}

void TkxWinXPLookAndFeelPainter::DrawBevelLine(TkxCanvas* ACanvas, const TRect& R, TColor AColor1,
                                               TColor AColor2, bool AIsVertical) {
  if (HTHEME handle = theme(totToolBar))
    draw_part(ACanvas, handle, AIsVertical ? 5 : 6, 1, R);
  else
    TkxStandardLookAndFeelPainter::DrawBevelLine(ACanvas, R, AColor1, AColor2, AIsVertical);
}

// --- themed helpers --------------------------------------------------------------------------------

void TkxWinXPLookAndFeelPainter::DrawThemedButtonPart(TkxCanvas* ACanvas, const TRect& R,
                                                      TqxBreadcrumbEditButtonState AState,
                                                      TkxBorders ABorders) {
  const int state = breadcrumb_button_state(AState);
  HTHEME handle = theme(totButton);
  if (!state || R.IsEmpty() || !handle) return;
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(R);
  TRect offsets = BreadcrumbEditButtonContentOffsets(true, true);
  if (ABorders.Contains(bLeft)) offsets.Left = 1;
  if (ABorders.Contains(bTop)) offsets.Top = 1;
  if (ABorders.Contains(bRight)) offsets.Right = 1;
  if (ABorders.Contains(bBottom)) offsets.Bottom = 1;
  draw_part(ACanvas, handle, 1, state,
            {R.Left - offsets.Left, R.Top - offsets.Top, R.Right + offsets.Right, R.Bottom + offsets.Bottom});
  ACanvas->RestoreClipRegion();
}

void TkxWinXPLookAndFeelPainter::DrawThemedText(TkxCanvas* ACanvas, HTHEME ATheme, int APartId, int AStateId,
                                                const TRect&, const TRect& ATextRect,
                                                TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                                bool AMultiLine, bool AShowEndEllipsis, bool AShowPrefix,
                                                const String& AText, TFont* AFont, TColor ATextColor,
                                                TColor) {
  if (AText.empty()) return;
  static constexpr UINT horizontal[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  static constexpr UINT vertical[] = {DT_TOP, DT_BOTTOM, DT_VCENTER};
  if (AFont) ACanvas->SetFont(AFont);
  ACanvas->GetFont()->SetColor(ATextColor);
  TRect r = ATextRect;
  if (AMultiLine) ACanvas->AlignMultiLineTextRectVertically(r, AText, AAlignmentVert, true, AShowPrefix);
  const UINT flags = horizontal[AAlignmentHorz] | vertical[AAlignmentVert] |
                     (AMultiLine ? DT_WORDBREAK : DT_SINGLELINE) | (AShowEndEllipsis ? DT_END_ELLIPSIS : 0) |
                     (AShowPrefix ? 0 : DT_NOPREFIX) | DT_EDITCONTROL;
  qxThemeDrawText(ATheme, ACanvas->GetHandle(), APartId, AStateId, AText, -1, flags, 0, r.AsRECT());
}
