// The standard tab painter: what the built-in styles share. Sizes come from small tables indexed
// by the style's standard style; tabs are drawn one by one through an off-screen bitmap; the
// navigator buttons are 3D buttons with arrow and cross glyphs; the page has a raised 3D frame.

#include <algorithm>

#include "controls/kxLookAndFeelPainters.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCPainters.h"

// Supplies tab sizes, header button layout, the page frame and the basic painting sequence, much
// of it through small methods that a derived painter can replace. Layout starts in
// CalculateTabsPosition, which reserves room for the header buttons, gives the rest to the tab
// rows and then places the buttons in FButtonsRect. Painting takes each tab through PaintTab,
// which clips to the tab's region, offers the tab for custom drawing, otherwise draws it
// off-screen, and then takes the region out of the clip. Events raised on the way may end the
// control, so the steps after them first ask a tab_painting_watch.
KX_CLASS_INFO(TkxPCStandardPainter) {}

namespace {

// Left, Top, Right, Bottom by standard style; [0] a normal tab, [1] a thick one.
constexpr TRect kImageOffsets[3][2] = {
    {{6, 1, 0, 0}, {8, 1, 0, 3}}, {{6, -1, 0, 1}, {7, -1, 0, 1}}, {{6, -1, 0, 1}, {7, -1, 0, 1}}};
constexpr TRect kTextOffsets[3][2] = {
    {{5, 1, 5, -1}, {5, 1, 5, 2}}, {{6, 0, 4, 1}, {6, 0, 4, 1}}, {{6, 0, 4, 1}, {6, 0, 4, 1}}};
// Left and Right.
constexpr TPoint kContentOffsets[3][2] = {{{2, 2}, {4, 4}}, {{3, 3}, {3, 3}}, {{2, 2}, {4, 2}}};
constexpr TPoint kCompactContentOffsets[3][2] = {{{2, 2}, {4, 4}}, {{3, 3}, {3, 3}}, {{2, 2}, {3, 2}}};
// Along the row, between rows.
constexpr TPoint kTabSpacing[3] = {{0, 0}, {3, 3}, {10, 3}};
constexpr int kMinTabNormalHeight[3] = {18, 20, 20};
constexpr bool kMainTabBoundWithClient[3] = {true, false, false};
// One table answers both IsTabPressable and IsMultiSelectionAccepted, so changing an entry changes
// both.
constexpr bool kTabPressable[3] = {false, true, true};
// By button: horizontal rows, vertical rows.
constexpr int kNavigatorButtonWidth[4][2] = {{20, 20}, {20, 20}, {12, 13}, {20, 20}};

// The result indexes the triangle table in DrawButtonGlyph. The default serves the go button. The
// close button has a cross and is not asked for here.
TkxArrowDirection arrow_direction(TkxPCNavigatorButton AButton, bool AHorizontal) {
  switch (AButton) {
  case nbTopLeft:
    return AHorizontal ? adLeft : adUp;
  case nbBottomRight:
    return AHorizontal ? adRight : adDown;
  default:
    return adDown;
  }
}

} // namespace

bool TkxPCStandardPainter::IsHorizontalRow() const {
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  return position == tpTop || position == tpBottom;
}

// --- sizes ---------------------------------------------------------------------------------------------

int TkxPCStandardPainter::CalculateTabNormalWidth(TkxTabViewInfo* ATabViewInfo) {
  // A defined width above zero replaces the measured one. Zero or less means the width follows
  // from the content.
  const int defined = ATabViewInfo->GetDefinedWidth();
  return defined > 0 ? defined : CalculateTabContentWidth(ATabViewInfo->GetVisibleIndex());
}

void TkxPCStandardPainter::CorrectTabNormalWidth(int& AWidth) {
  AWidth = std::max(AWidth, GetAbsoluteMinTabWidth());
}

int TkxPCStandardPainter::CalculateTabContentWidth(int ATabVisibleIndex) {
  int result = CalculateTabWidthWithoutCaption(ATabVisibleIndex);
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  if (tab->HasCaption()) result += GetTabCaptionWidth(ATabVisibleIndex);
  // The correction comes last, so that it sees the width with caption, image and buttons included.
  tab->CorrectTabNormalWidth(result);
  return result;
}

int TkxPCStandardPainter::CalculateTabWidthWithoutCaption(int ATabVisibleIndex) {
  int result = GetTabContentOffsetsSum(ATabVisibleIndex);
  // Index -1 stands for no particular tab: it counts an image area whenever there are images but
  // no buttons. Turned tabs reserve the area even without an image of their own.
  if (HasTabImages() &&
      (ATabVisibleIndex == -1 || TabHasImage(ATabVisibleIndex) || FViewInfo->ActuallyRotate()))
    result += GetTabImageAreaWidth(ATabVisibleIndex);
  if (ATabVisibleIndex != -1 && GetTabViewInfo(ATabVisibleIndex)->HasButtons())
    result += CalculateTabButtonsAreaWidth(ATabVisibleIndex);
  return result;
}

int TkxPCStandardPainter::GetTabImageAreaWidth(int ATabVisibleIndex) {
  return GetImageTextDistance(ATabVisibleIndex) + ImageAreaWidth();
}

int TkxPCStandardPainter::GetTabCaptionWidth(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  TkxCanvas* canvas = FViewInfo->GetCanvas();
  // The width depends on the font, so the tab's font has to be on the canvas before the caption is
  // measured.
  FViewInfo->PrepareTabCanvasFont(tab, canvas);
  return canvas->TextWidth(tab->GetCaption());
}

int TkxPCStandardPainter::GetMinTabNormalWidth(int ATabVisibleIndex) {
  return std::max(CalculateTabWidthWithoutCaption(ATabVisibleIndex), GetAbsoluteMinTabWidth());
}

int TkxPCStandardPainter::GetMinTabNormalHeight() { return kMinTabNormalHeight[StandardStyle()]; }

int TkxPCStandardPainter::CalculateTextTabHeight() {
  // Text of height 13 needs 21 pixels and an image area of 16 needs 22, so together they give 22.
  // Without images only the text counts.
  const int image = HasTabImages() ? ImageAreaHeight() + 6 : 0;
  return std::max(GetMaxTextHeight() + 8, image);
}

// An image turned with the text centres on a whole pixel only when the rest is even.
int TkxPCStandardPainter::CalculateTabNormalHeight() {
  int result = std::max(CalculateTextTabHeight(), GetMinTabNormalHeight());
  const int image = GetImageSize().cy;
  // With a height of 21 and an image of 16 the rest is 5, so the height becomes 22 and leaves 3
  // pixels on either side.
  if (FViewInfo->ActuallyRotate() && image > 0 && (result - image) % 2 != 0) ++result;
  // The default height and the tab buttons can only raise the result, never lower it.
  result = std::max(result, FViewInfo->GetTabsViewInfo()->GetTabDefaultHeight());
  if (FViewInfo->HasTabButtons()) result = std::max(result, CalculateTabButtonsHeight(-1));
  return result;
}

bool TkxPCStandardPainter::HasThickTabBorder(int ATabVisibleIndex) {
  return GetTabViewInfo(ATabVisibleIndex)->IsMainTab();
}

TRect TkxPCStandardPainter::GetTabImageOffsets(int ATabVisibleIndex) {
  return kImageOffsets[StandardStyle()][HasThickTabBorder(ATabVisibleIndex) ? 1 : 0];
}

TRect TkxPCStandardPainter::GetTabTextOffsets(int ATabVisibleIndex) {
  return kTextOffsets[StandardStyle()][HasThickTabBorder(ATabVisibleIndex) ? 1 : 0];
}

TPoint TkxPCStandardPainter::GetTabContentOffsets(int ATabVisibleIndex) {
  return kContentOffsets[StandardStyle()][HasThickTabBorder(ATabVisibleIndex) ? 1 : 0];
}

TPoint TkxPCStandardPainter::GetCompactTabContentOffsets(int ATabVisibleIndex) {
  // Compact offsets are listed as start and end of the tab. They change places only when tabs are
  // painted natively and the text is turned by raPlus90.
  TPoint result = kCompactContentOffsets[StandardStyle()][HasThickTabBorder(ATabVisibleIndex) ? 1 : 0];
  if (CanPaintNatively() && GetTabViewInfo(ATabVisibleIndex)->GetRelativeTextRotationAngle() == raPlus90)
    std::swap(result.X, result.Y);
  return result;
}

TPoint TkxPCStandardPainter::GetTabSpacing() { return kTabSpacing[StandardStyle()]; }
bool TkxPCStandardPainter::IsMainTabBoundWithClient() { return kMainTabBoundWithClient[StandardStyle()]; }
bool TkxPCStandardPainter::IsMultiSelectionAccepted() { return kTabPressable[StandardStyle()]; }
bool TkxPCStandardPainter::IsTabPressable() { return kTabPressable[StandardStyle()]; }

int TkxPCStandardPainter::GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) {
  return kNavigatorButtonWidth[AButton][IsHorizontalRow() ? 0 : 1];
}

TSize TkxPCStandardPainter::GetTabButtonSize() {
  // Without a look and feel painter the size falls through to the navigator's close button, so the
  // result does not depend on a painter being there.
  if (UsesLookAndFeelButtons())
    if (TkxCustomLookAndFeelPainter* painter = BaseLookAndFeelPainter()) return painter->SmallCloseButtonSize();
  return {GetNavigatorButtonWidth(nbClose), GetHeaderButtonHeight()};
}

// The go button's left-bottom corner, where the go-to menu opens.
TPoint TkxPCStandardPainter::GetGoDialogPosition(const TSize&) {
  TkxPCNavigatorButtonViewInfo* button = FViewInfo->GetNavigatorButtonInfo(nbGoDialog);
  // If no go button is shown there is no corner to report, and the origin is returned.
  return button ? TPoint{button->FBounds.Left, button->FBounds.Bottom} : TPoint{};
}

// --- the page frame ------------------------------------------------------------------------------------

TRect TkxPCStandardPainter::GetFrameRect() {
  TRect result = TkxPCCustomPainter::GetFrameRect();
  // An empty frame stays empty; growing it to the least size would make a border appear where
  // there is no frame.
  if (result.IsEmpty()) return result;
  const int least = GetMinFrameSize();
  // The frame is never narrower than its two borders: with a border of 2 it is at least 4 pixels
  // each way, so opposite edges do not cross. Left and top stay fixed.
  result.Right = std::max(result.Right, result.Left + least);
  result.Bottom = std::max(result.Bottom, result.Top + least);
  return result;
}

// Every side of the frame is bordered here, so the border lies wholly inside the frame.
TRect TkxPCStandardPainter::GetFrameBorderRect() { return GetFrameRect(); }

int TkxPCStandardPainter::GetMinFrameSize() { return 2 * GetFrameBorderWidth(); }

void TkxPCStandardPainter::PaintFrame(TkxCanvas* ACanvas) { PaintFrameBorder(ACanvas, GetFrameBorderRect()); }

void TkxPCStandardPainter::PaintFrameBorder(TkxCanvas* ACanvas, const TRect& ARect) {
  // Two nested frames of one pixel each make the raised edge, so the border takes 2 pixels on
  // every side.
  ACanvas->DrawComplexFrame(ARect, clBtnHighlight, cl3DDkShadow);
  ACanvas->DrawComplexFrame({ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1}, cl3DLight,
                            clBtnShadow);
}

// --- the header strip ----------------------------------------------------------------------------------

int TkxPCStandardPainter::GetHeaderButtonsExtraHeight() {
  // This is how far the actual header buttons rise above the usual height, or zero.
  // CalculateTabsPosition moves the rows away from the outer edge by this amount.
  return std::max(FViewInfo->FHeaderButtonHeight - GetHeaderButtonHeight(), 0);
}

int TkxPCStandardPainter::GetHeaderButtonsAreaWidth() {
  const int count = FViewInfo->GetNavigatorButtonCount();
  int length = 0;
  // Distances count only between buttons: three buttons of 20 with a distance of 1 make 62.
  // CalculateHeaderButtonsRect adds up the same way, and the two must agree, or the buttons would
  // not fit the space kept free for them.
  for (int i = 0; i < count; ++i) {
    TkxPCCustomHeaderButtonViewInfo* button = FViewInfo->GetNavigatorButtonInfos(i);
    length += button->GetWidth();
    if (i + 1 < count) length += FViewInfo->GetHeaderButtonsDistance(button, FViewInfo->GetNavigatorButtonInfos(i + 1));
  }
  // Zero tells CalculateTabsPosition that there is no button strip, so indents are added only when
  // there is some length.
  return length > 0 ? length + GetButtonsAreaVertIndent() + GetButtonsAreaExtraWidth() : 0;
}

void TkxPCStandardPainter::CalculateHeaderButtonsRect() {
  int length = 0;
  const int count = FViewInfo->GetNavigatorButtonCount();
  for (int i = 0; i < count; ++i) {
    TkxPCCustomHeaderButtonViewInfo* button = FViewInfo->GetNavigatorButtonInfos(i);
    length += button->GetWidth();
    if (i + 1 < count) length += FViewInfo->GetHeaderButtonsDistance(button, FViewInfo->GetNavigatorButtonInfos(i + 1));
  }
  const int thickness = FViewInfo->FHeaderButtonHeight;
  const int width = FViewInfo->GetWidth(), height = FViewInfo->GetHeight();
  const TkxPCNavigatorPosition navigator = FViewInfo->GetNavigatorPosition();
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  TPoint corner;
  // Despite their names, the vertical indent is used along the strip and the horizontal indent
  // across it, for both directions. The navigator position picks the end of the strip and the tab
  // position the side of the control.
  if (IsHorizontalRow()) {
    corner.X = navigator == npLeftTop || navigator == npLeftBottom ? GetButtonsAreaVertIndent()
                                                                   : width - length - GetButtonsAreaVertIndent();
    corner.Y = position == tpTop ? GetButtonsAreaHorzIndent() : height - thickness - GetButtonsAreaHorzIndent();
    FButtonsRect = Bounds(corner.X, corner.Y, length, thickness);
  } else {
    corner.X = position == tpLeft ? GetButtonsAreaHorzIndent() : width - thickness - GetButtonsAreaHorzIndent();
    corner.Y = navigator == npLeftBottom || navigator == npRightBottom ? height - length - GetButtonsAreaVertIndent()
                                                                       : GetButtonsAreaVertIndent();
    FButtonsRect = Bounds(corner.X, corner.Y, thickness, length);
  }
}

void TkxPCStandardPainter::CalculateHeaderButtonsBounds() {
  // The rectangle has to be up to date first, since the buttons are laid out from its left top
  // corner.
  CalculateHeaderButtonsRect();
  const bool horizontal = IsHorizontalRow();
  const int thickness = FViewInfo->FHeaderButtonHeight;
  TPoint p{FButtonsRect.Left, FButtonsRect.Top};
  const int count = FViewInfo->GetNavigatorButtonCount();
  for (int i = 0; i < count; ++i) {
    TkxPCCustomHeaderButtonViewInfo* button = FViewInfo->GetNavigatorButtonInfos(i);
    const int width = button->GetWidth();
    // A button's width is its length along the strip, so on a vertical strip it becomes the height
    // of the bounds.
    button->FBounds = horizontal ? Bounds(p.X, p.Y, width, thickness) : Bounds(p.X, p.Y, thickness, width);
    const int step =
        width + (i + 1 < count ? FViewInfo->GetHeaderButtonsDistance(button, FViewInfo->GetNavigatorButtonInfos(i + 1)) : 0);
    (horizontal ? p.X : p.Y) += step;
  }
}

// The rows take what the header strip and the margins leave of the control.
void TkxPCStandardPainter::CalculateTabsPosition(TkxPCTabsPosition& ATabsPosition) {
  const int area = GetHeaderButtonsAreaWidth();
  // These margins are relative to a tab standing on top and are turned below, unlike those from
  // GetTabsRectMargins, which are applied with tpTop and so must already be screen sides.
  TRect margins = FViewInfo->IsTabsContainer() ? GetContainerTabsOffsets() : TRect{};
  margins.Top += GetHeaderButtonsExtraHeight();
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  TRect extended = DeflateRectForPosition(FViewInfo->GetControlBounds(), GetTabsRectMargins(), tpTop);
  if (area == 0) {
    extended = DeflateRectForPosition(extended, margins, position);
  } else {
    // With buttons, only the margin across the strip is applied at once. Along the strip the
    // button area takes the place of the margin at its own end, and the other end keeps its
    // margin.
    extended = DeflateRectForPosition(extended, {0, margins.Top, 0, 0}, position);
    const TRect m = kxPCRotateRectSides(margins, position);
    const TkxPCNavigatorPosition navigator = FViewInfo->GetNavigatorPosition();
    if (!IsHorizontalRow()) {
      if (navigator == npLeftBottom || navigator == npRightBottom) {
        extended.Bottom -= area;
        extended.Top += m.Top;
      } else {
        extended.Top += area;
        extended.Bottom -= m.Bottom;
      }
    } else if (navigator == npRightTop || navigator == npRightBottom) {
      // In a control 300 wide with a button area of 64, the rows end at 236 when the navigator is
      // on the right, and the left side gives up only its margin.
      extended.Right -= area;
      extended.Left += m.Left;
    } else {
      extended.Left += area;
      extended.Right -= m.Right;
    }
  }
  ATabsPosition.ExtendedTabsRect = extended;
  // Both rectangles are the same in this style, which is why the two border offsets below are
  // zero.
  ATabsPosition.NormalTabsRect = extended;
  ATabsPosition.NormalRowWidth = IsHorizontalRow() ? extended.Width() : extended.Height();
  ATabsPosition.ExtendedTopOrLeftTabsRectBottomOrRightBorderOffset = 0;
  ATabsPosition.ExtendedBottomOrRightTabsRectTopOrLeftBorderOffset = 0;
  ATabsPosition.MinDistanceBetweenTopOrLeftAndBottomOrRightExtendedTabsRects = GetTabSpacing().Y;
  CalculateHeaderButtonsBounds();
}

void TkxPCStandardPainter::InvalidateNavigatorButtons() {
  // With no buttons on show there is nothing to repaint, whatever FButtonsRect holds.
  if (FViewInfo->GetNavigatorButtonCount() > 0) FViewInfo->InvalidateRect(FButtonsRect, false);
}

// --- buttons -------------------------------------------------------------------------------------------

void TkxPCStandardPainter::DrawButton3DFrame(TkxCanvas* ACanvas, const TRect& ARect, bool AThin, bool ASunken) {
  // A thin frame is one pixel wide and a normal one two. A sunken frame swaps the light and dark
  // sides.
  if (AThin) {
    ACanvas->DrawComplexFrame(ARect, ASunken ? cl3DDkShadow : cl3DLight, ASunken ? cl3DLight : cl3DDkShadow);
    return;
  }
  const TRect inner{ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1};
  if (ASunken) {
    ACanvas->DrawComplexFrame(ARect, clBtnShadow, clBtnHighlight);
    ACanvas->DrawComplexFrame(inner, cl3DDkShadow, cl3DLight);
  } else {
    ACanvas->DrawComplexFrame(ARect, cl3DLight, cl3DDkShadow);
    ACanvas->DrawComplexFrame(inner, clBtnHighlight, clBtnShadow);
  }
}

void TkxPCStandardPainter::PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect, TkxPCNavigatorButtonState AState) {
  DrawButton3DFrame(ACanvas, ARect, false, AState == nbsPressed);
  // The border hands back the rectangle left inside it, here 2 pixels smaller on each side to
  // match the frame. PaintButtonBackground fills just that, so a replacement must shrink by what
  // it draws.
  ARect.Inflate(-2, -2);
}

void TkxPCStandardPainter::FillButtonFace(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButtonState AState) {
  ACanvas->FillRect(ARect, GetButtonFaceColor(AState));
}

void TkxPCStandardPainter::PaintButtonBackground(TkxCanvas* ACanvas, const TRect& ARect,
                                                 TkxPCNavigatorButtonState AState) {
  // The border shrinks its argument, so it works on a copy and the caller keeps the full bounds.
  TRect r = ARect;
  PaintButtonBorder(ACanvas, r, AState);
  FillButtonFace(ACanvas, r, AState);
}

TColor TkxPCStandardPainter::GetButtonFaceColor(TkxPCNavigatorButtonState) { return clBtnFace; }

TColor TkxPCStandardPainter::GetButtonGlyphColor(TkxPCNavigatorButtonState AState) {
  return AState == nbsHotTrack ? GetHotTrackColor() : clBtnText;
}

TkxPCButtonGlyphParams TkxPCStandardPainter::GetButtonGlyphParams(TkxPCNavigatorButton,
                                                                  TkxPCNavigatorButtonState AState) {
  const TColor color = GetButtonGlyphColor(AState);
  // A disabled control shows its buttons as disabled too, even if the button's own state says
  // otherwise.
  return {color, color, FViewInfo->IsEnabled() && AState != nbsDisabled, false};
}

TSize TkxPCStandardPainter::GetButtonGlyphSize(TkxPCNavigatorButton AButton) {
  const bool horizontal = IsHorizontalRow();
  switch (AButton) {
  case nbGoDialog:
    return {7, 4};
  case nbClose:
    return horizontal ? TSize{8, 7} : TSize{7, 8};
  default:
    // Arrows change width and height with the direction of the strip. These sizes only centre the
    // glyph, so they have to match what DrawButtonGlyph really draws.
    return horizontal ? TSize{5, 9} : TSize{9, 5};
  }
}

TPoint TkxPCStandardPainter::GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                                    TkxPCNavigatorButtonState AState) {
  const TSize size = GetButtonGlyphSize(AButton);
  // A 5 by 9 arrow in a 20 by 20 button starts at (7, 5), and at (8, 6) while pressed. The go
  // button's arrow sits one pixel lower and moves only down when pressed.
  TPoint result{(ARect.Width() - size.cx) / 2, (ARect.Height() - size.cy) / 2};
  if (AButton == nbGoDialog) ++result.Y;
  if (AState == nbsPressed) {
    if (AButton != nbGoDialog) ++result.X;
    ++result.Y;
  }
  return result;
}

TPoint TkxPCStandardPainter::GetFixedButtonGlyphPosition(TkxPCNavigatorButton AButton,
                                                         TkxPCNavigatorButtonState AState) {
  TPoint result;
  switch (AButton) {
  case nbClose:
    result = {5, 5};
    break;
  case nbGoDialog:
    result = IsHorizontalRow() ? TPoint{2, 8} : TPoint{6, 4};
    break;
  default:
    // Up and down arrows share the default position; left and right have their own because of
    // their shape.
    switch (AButton == nbTopLeft ? (IsHorizontalRow() ? adLeft : adUp) : (IsHorizontalRow() ? adRight : adDown)) {
    case adLeft:
      result = {6, 5};
      break;
    case adRight:
      result = {8, 5};
      break;
    default:
      result = {5, 7};
    }
  }
  if (AState == nbsPressed) {
    ++result.X;
    ++result.Y;
  }
  return result;
}

void TkxPCStandardPainter::DrawButtonGlyph(TkxCanvas* ACanvas, const TPoint& ACorner, TkxPCNavigatorButton AButton,
                                           bool AThin) {
  const TPoint c = ACorner;
  if (AButton != nbClose) {
    static const TPoint triangles[4][3] = {{{0, 1}, {1, 0}, {2, 1}},   // adUp
                                           {{0, 0}, {2, 0}, {1, 1}},   // adDown
                                           {{0, 1}, {1, 0}, {1, 2}},   // adLeft
                                           {{0, 0}, {1, 1}, {0, 2}}};  // adRight
    // The triangles are in units of k pixels, and both end points are drawn. With 4 an arrow is 9
    // by 5, with 3 the go arrow is 7 by 4, which are the sizes GetButtonGlyphSize gives.
    const int k = AButton == nbGoDialog ? 3 : 4;
    std::vector<TPoint> points;
    for (const TPoint& p : triangles[arrow_direction(AButton, IsHorizontalRow())])
      points.push_back({c.X + k * p.X, c.Y + k * p.Y});
    // The polygon is filled with the brush and edged with the pen, so the caller has to set both
    // colours before.
    ACanvas->Polygon(points);
    return;
  }
  struct line {
    TPoint A, B;
  };
  // Each arm of the cross is made of parallel lines next to each other, three for the normal cross
  // and two for the thin one.
  static const std::vector<line> normal = {{{1, 0}, {8, 7}}, {{0, 0}, {8, 8}}, {{0, 1}, {7, 8}},
                                           {{0, 7}, {7, 0}}, {{0, 8}, {8, 0}}, {{1, 8}, {8, 1}}};
  static const std::vector<line> thinVertical = {{{0, 0}, {6, 6}}, {{0, 1}, {6, 7}}, {{0, 6}, {6, 0}}, {{0, 7}, {6, 1}}};
  static const std::vector<line> thinHorizontal = {{{1, 0}, {7, 6}}, {{0, 0}, {6, 6}}, {{0, 6}, {6, 0}}, {{1, 6}, {7, 0}}};
  const std::vector<line>& lines = !AThin ? normal : IsHorizontalRow() ? thinHorizontal : thinVertical;
  for (const line& l : lines) {
    const TPoint a{c.X + l.A.X, c.Y + l.A.Y}, b{c.X + l.B.X, c.Y + l.B.Y};
    ACanvas->MoveTo(a.X, a.Y);
    ACanvas->LineTo(b.X, b.Y);
    // LineTo stops short of its end point, so the pixel there is set in the pen's colour.
    ACanvas->SetPixel(b.X, b.Y, ACanvas->GetPen()->GetColor());
  }
}

// A disabled glyph is embossed: highlight one pixel down and right, shadow on top.
void TkxPCStandardPainter::PaintNavigatorButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButton AButton,
                                                TkxPCNavigatorButtonState AState) {
  PaintButtonBackground(ACanvas, ARect, AState);
  const TkxPCButtonGlyphParams params = GetButtonGlyphParams(AButton, AState);
  const TPoint offset = GetButtonGlyphPosition(ARect, AButton, AState);
  // The glyph position is relative to the whole button, border included, so it is added to the
  // corner of ARect.
  const TPoint corner{ARect.Left + offset.X, ARect.Top + offset.Y};
  TBrush* brush = ACanvas->GetBrush();
  TPen* pen = ACanvas->GetPen();
  if (params.Enabled) {
    brush->SetColor(params.FillColor);
    pen->SetColor(params.PenColor);
    DrawButtonGlyph(ACanvas, corner, AButton, params.Thin);
  } else {
    brush->SetColor(clBtnHighlight);
    pen->SetColor(clBtnHighlight);
    DrawButtonGlyph(ACanvas, {corner.X + 1, corner.Y + 1}, AButton, params.Thin);
    brush->SetColor(clBtnShadow);
    pen->SetColor(clBtnShadow);
    DrawButtonGlyph(ACanvas, corner, AButton, params.Thin);
  }
  brush->SetStyle(bsSolid);
}

void TkxPCStandardPainter::PaintHeaderButtons(TkxCanvas* ACanvas) {
  for (int i = 0; i < FViewInfo->GetNavigatorButtonCount(); ++i) {
    TkxPCCustomHeaderButtonViewInfo* button = FViewInfo->GetNavigatorButtonInfos(i);
    ACanvas->SaveClipRegion();
    // Each button is confined to its own bounds, so a custom painted one cannot spill over its
    // neighbours.
    ACanvas->IntersectClipRect(button->FBounds);
    try {
      PaintHeaderButton(ACanvas, button);
    } catch (...) {
      ACanvas->RestoreClipRegion();
      throw;
    }
    ACanvas->RestoreClipRegion();
    // The bounds leave the clip only after it has been restored, since restoring would undo the
    // exclusion. Whatever is painted later then stays off the finished button.
    ACanvas->ExcludeClipRect(button->FBounds);
  }
}

void TkxPCStandardPainter::PaintHeaderButton(TkxCanvas* ACanvas, TkxPCCustomHeaderButtonViewInfo* AButtonInfo) {
  // Navigator buttons get a glyph chosen by their type. Other header buttons get the common frame
  // and their own image.
  if (auto* navigator = dynamic_cast<TkxPCNavigatorButtonViewInfo*>(AButtonInfo)) {
    PaintNavigatorButton(ACanvas, navigator->FBounds, navigator->FButtonType, navigator->GetState());
    return;
  }
  PaintHeaderButtonFrame(ACanvas, AButtonInfo);
  PaintHeaderButtonImage(ACanvas, AButtonInfo);
}

void TkxPCStandardPainter::PaintHeaderButtonFrame(TkxCanvas* ACanvas, TkxPCCustomHeaderButtonViewInfo* AButtonInfo) {
  PaintButtonBackground(ACanvas, AButtonInfo->FBounds, AButtonInfo->GetState());
}

void TkxPCStandardPainter::PaintTabButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButtonState AState) {
  PaintButtonBackground(ACanvas, ARect, AState);
}

void TkxPCStandardPainter::PaintTabCloseButton(TkxCanvas* ACanvas, const TRect& ARect,
                                               TkxPCNavigatorButtonState AState) {
  PaintButtonBackground(ACanvas, ARect, AState);
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  TkxCustomLookAndFeelPainter* painter = manager ? manager->GetPainter(lfsStandard) : nullptr;
  // Without a standard look and feel painter the button keeps its background but has no cross.
  if (!painter) return;
  const TkxButtonState state = detail::look_and_feel_state(AState);
  painter->DrawButtonCross(ACanvas, ARect, painter->ButtonSymbolColor(state, clDefault), state);
}

// --- tabs ----------------------------------------------------------------------------------------------

void TkxPCStandardPainter::PaintTabs(TkxCanvas* ACanvas) {
  detail::tab_painting_watch control(FViewInfo);
  int first, last;
  FViewInfo->InitializeVisibleTabRange(first, last);
  // An event in one tab's painting may end the control, so the watch is asked before each further
  // tab.
  for (int i = first; i <= last && control.alive(); ++i) PaintTab(ACanvas, i);
}

// The events around a tab's painting may free the control, and the canvas with it, or a page.
void TkxPCStandardPainter::PaintTab(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  detail::tab_painting_watch control(FViewInfo);
  TkxRegion* region = GetTabClipRegion(ACanvas, ATabVisibleIndex);
  bool drawn = false;
  try {
    ACanvas->SaveClipRegion();
    try {
      // Passing false keeps the region with this method, which needs it again after the tab is
      // drawn and frees it on every way out.
      ACanvas->SetClipRegion(region, GetTabClipRegionOperation(ATabVisibleIndex), false);
      drawn = DoCustomDrawTab(ATabVisibleIndex);
      // Default drawing happens only if the custom drawing did not take the tab over.
      if (!drawn) DrawTabOffscreen(ACanvas, ATabVisibleIndex);
    } catch (...) {
      // The canvas goes with the control, so the clip is restored only while the control exists.
      // The exception travels on either way.
      if (control.control_alive()) ACanvas->RestoreClipRegion();
      throw;
    }
    if (control.control_alive()) ACanvas->RestoreClipRegion();
    // This check is about more than the canvas: even if the clip could still be restored, the tab
    // may no longer be there to finish.
    if (!control.alive()) {
      region->Free();
      return;
    }
    if (drawn || !IsTabClipDeferred(ATabVisibleIndex)) {
      DoAfterPaintTab(ACanvas, ATabVisibleIndex);
      // Taking the finished tab out of the clip keeps tabs painted later from covering it.
      // Painters with overlapping tabs rely on this to put the main tab in front.
      if (control.control_alive()) ACanvas->SetClipRegion(region, roSubtract, false);
    } else {
      // When the clip is deferred and the tab was not custom drawn, ExcludeTabClipRegion takes
      // over both the closing event and the exclusion.
      ExcludeTabClipRegion(ACanvas, ATabVisibleIndex);
    }
  } catch (...) {
    region->Free();
    throw;
  }
  region->Free();
}

void TkxPCStandardPainter::DrawTabOffscreen(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  TRect r = tab->GetFullRect();
  // The main tab's rectangle grows by one pixel towards the page. Without it the row that joins
  // the tab to the page would fall outside the bitmap.
  if (tab->IsMainTab()) r = DeflateRectForPosition(r, {0, 0, 0, -1}, tab->GetPaintingPosition());
  if (r.IsEmpty()) return;
  TkxBitmap32 bitmap(r.Width(), r.Height());
  TCanvas* canvas = bitmap.GetCanvas();
  canvas->Lock();
  try {
    TkxCanvas* kxCanvas = bitmap.GetkxCanvas();
    // With the origin moved, painting code goes on using control coordinates: for a tab at (100,
    // 5) that point lands on the bitmap's first pixel.
    kxCanvas->SetWindowOrg({r.Left, r.Top});
    FillTabBody(kxCanvas, r, ATabVisibleIndex, GetTabBodyColor(ATabVisibleIndex));
    PaintTabShape(kxCanvas, ATabVisibleIndex);
    detail::tab_painting_watch control(FViewInfo);
    PaintTabContent(kxCanvas, ATabVisibleIndex);
    // Painting the content may end the control and the target canvas with it, so the focus
    // rectangle and the copy are skipped. The bitmap is local and still has to be unlocked.
    if (!control.alive()) {
      canvas->Unlock();
      return;
    }
    PaintFocusRect(kxCanvas, ATabVisibleIndex);
    // The origin goes back to zero before the copy, which reads the bitmap from its own corner.
    kxCanvas->SetWindowOrg({0, 0});
    kxBlitRect(ACanvas->GetHandle(), canvas->GetHandle(), r, {0, 0});
  } catch (...) {
    canvas->Unlock();
    throw;
  }
  canvas->Unlock();
}

void TkxPCStandardPainter::DrawTabFocusRect(TkxCanvas* ACanvas, int ATabVisibleIndex, const TRect& ARect) {
  // The rectangle needs both the tab and the control to have the focus, so a control without it
  // shows none.
  if (!GetTabViewInfo(ATabVisibleIndex)->IsFocused() || !FViewInfo->IsFocused()) return;
  ACanvas->GetPen()->SetColor(FViewInfo->GetFont()->GetColor());
  // The rectangle is drawn one pixel inside ARect. A 40 by 13 text that the slanted style grows by
  // 3 and 2 to 46 by 17 thus gets a focus rectangle of 44 by 15.
  ACanvas->DrawFocusRect({ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1});
}

void TkxPCStandardPainter::PaintDragImage(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  // The drag image uses the same drawing as PaintTab but neither clips to the tab's region nor
  // raises the event after painting.
  if (!DoCustomDrawTab(ATabVisibleIndex)) DrawTabOffscreen(ACanvas, ATabVisibleIndex);
}

// The kind of change is not looked at; the whole tab is invalidated and painted again later.
void TkxPCStandardPainter::RepaintTab(int ATabVisibleIndex, TkxPCTabChange) { InvalidateTab(ATabVisibleIndex); }
