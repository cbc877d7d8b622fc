/*
 * Measures and draws a tab control with elements taken from a skin, and falls back to
 * TkxPCTabsPainter where there is no skin painter or a needed element is missing. The element and
 * indent getters go through GetSkinPainterData, which looks the data up again at each call, so the
 * paint methods hold an element only for one call. Indents and content offsets shape the tab
 * rectangles and row positions; the paint methods then draw the same elements over the resulting
 * bounds. Painting can run handlers that free the control and this painter with it, so PaintTabs
 * and PaintTabBitmapBackground check a watch before they touch members again.
 */
#include "skins/kxPCSkinPainter.h"

#include <algorithm>

#include "controls/kxLookAndFeels.h"
#include "foundation/kxGraphics.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "platform/gdi/wingdi_text.h"
#include "skins/qxSkinsCoreCache.h"
#include "skins/qxSkinsCoreDraw.h"

KX_CLASS_INFO(TkxPCSkinPainter) {}

namespace {

// The skin's page-control indents by index.
enum : int {
  // The names count up from 0 and index PageControlIndents directly, so kSelectedHeaderUpGrow
  // reads entry 4. A name inserted or moved here shifts the entry read by each name after it.
  kRowIndentFar,
  kRowIndentNear,
  // Down means towards the page and up means away from it, on whichever side the tabs stand. The
  // BottomRight names serve tabs below or right of the page.
  kSelectedHeaderDownGrow,
  kSelectedHeaderHGrow,
  kSelectedHeaderUpGrow,
  kHeaderDownGrow,
  kHeaderDownGrowBottomRight,
  kSelectedHeaderDownGrowBottomRight,
};

// A state without a case of its own draws as normal.
TqxSkinElementState pc_button_state(TkxPCNavigatorButtonState AState) {
  switch (AState) {
  case nbsPressed:
    return esPressed;
  case nbsHotTrack:
    return esHot;
  case nbsDisabled:
    return esDisabled;
  default:
    return esNormal;
  }
}

// The image of a navigator button within the row's button element: the arrows point the other
// way round in the vertical element.
int pc_navigator_image(TkxPCNavigatorButton AButton, bool AVertical) {
  switch (AButton) {
  case nbTopLeft:
    return AVertical ? 2 : 1;
  case nbBottomRight:
    return AVertical ? 1 : 2;
  case nbGoDialog:
    return 3;
  default:
    return 0;
  }
}

bool is_vertical_position(TkxTabPosition APosition) { return APosition == tpLeft || APosition == tpRight; }

TRect pc_content_offsets(TqxSkinElement* AElement) { return AElement->GetContentOffset()->GetRect(); }

} // namespace

// The painter creates the cache and owns it until the destructor frees it; PaintNativePageFrame is
// its user.
TkxPCSkinPainter::TkxPCSkinPainter(TkxCustomTabControlViewInfo* AViewInfo)
    : TkxPCTabsPainter(AViewInfo), FFrameContentCache(NewObject<TqxSkinElementCache>()) {
  // A pane of plain colours costs no more to fill than to copy, and keeps no bitmap of its size.
  FFrameContentCache->SetFillsInPlace(true);
}

TkxPCSkinPainter::~TkxPCSkinPainter() { FFrameContentCache->Free(); }

// This asks for a skin painter, not for its data. A caller can therefore pass this test and still
// get null elements and zero indents, which is why many methods test the element itself.
bool TkxPCSkinPainter::HasLookAndFeel(TkxLookAndFeel* ALookAndFeel) {
  return ALookAndFeel && ALookAndFeel->GetSkinPainter();
}

// --- skin data -----------------------------------------------------------------------------------------

bool TkxPCSkinPainter::HasSkinPainter() { return HasLookAndFeel(FViewInfo->GetLookAndFeel()); }

// AData is cleared first, so it is null on every false return. Data of a class other than
// TqxSkinInfo fails the cast and counts as no data at all.
bool TkxPCSkinPainter::GetSkinPainterData(TqxSkinInfo*& AData) {
  AData = nullptr;
  TkxLookAndFeel* lookAndFeel = FViewInfo->GetLookAndFeel();
  TkxCustomLookAndFeelPainter* painter = lookAndFeel ? lookAndFeel->GetSkinPainter() : nullptr;
  TObject* data = nullptr;
  if (!painter || !painter->GetPainterData(data)) return false;
  AData = dynamic_cast<TqxSkinInfo*>(data);
  return AData != nullptr;
}

// Null stands for no skin data as well as for an element the skin does not have; callers treat
// both alike and use the inherited behaviour.
TqxSkinElement* TkxPCSkinPainter::GetButtonHorzElement() {
  TqxSkinInfo* info;
  return GetSkinPainterData(info) ? info->PageControlButtonHorz : nullptr;
}

TqxSkinElement* TkxPCSkinPainter::GetButtonVertElement() {
  TqxSkinInfo* info;
  return GetSkinPainterData(info) ? info->PageControlButtonVert : nullptr;
}

TqxSkinElement* TkxPCSkinPainter::GetButtonElement() {
  TqxSkinInfo* info;
  return GetSkinPainterData(info) ? info->PageControlButton : nullptr;
}

// With the tabs hidden there is no page-control pane: a shown frame takes a group-box element and
// a hidden one the form's content. Sizes and painting both come here, so they agree on the
// element.
TqxSkinElement* TkxPCSkinPainter::GetFrameElement() {
  TqxSkinInfo* info;
  if (!GetSkinPainterData(info)) return nullptr;
  if (!FViewInfo->GetHideTabs()) return info->PageControlPane;
  return FViewInfo->GetShowFrame() ? info->GroupBoxElements[4] : info->FormContent;
}

TqxSkinElement* TkxPCSkinPainter::GetHeaderElement() {
  TqxSkinInfo* info;
  return GetSkinPainterData(info) ? info->PageControlHeader : nullptr;
}

// An index past the end gives 0 instead of an error, so a skin with a shorter list of indents
// simply adds no growth or spacing for the entries it lacks.
int TkxPCSkinPainter::GetSkinIndent(int AIndex) {
  TqxSkinInfo* info;
  if (!GetSkinPainterData(info) || AIndex < 0 || AIndex >= int(info->PageControlIndents.size())) return 0;
  return info->PageControlIndents[std::size_t(AIndex)];
}

bool TkxPCSkinPainter::IsHeaderAlphaUsed() {
  TqxSkinElement* header = GetHeaderElement();
  return header && header->IsAlphaUsed();
}

// The order of the tests decides: a disabled main tab draws disabled, and a main tab under the
// mouse stays pressed. Highlighted tabs share the hot look.
TqxSkinElementState TkxPCSkinPainter::GetTabSkinState(TkxTabViewInfo* ATabViewInfo) {
  if (!ATabViewInfo->GetEnabled()) return esDisabled;
  if (ATabViewInfo->IsMainTab()) return esPressed;
  if (ATabViewInfo->IsHotTrack() || ATabViewInfo->IsHighlighted()) return esHot;
  return esNormal;
}

// --- sizes and offsets ---------------------------------------------------------------------------------

bool TkxPCSkinPainter::CanPaintNatively() { return HasSkinPainter() || TkxPCTabsPainter::CanPaintNatively(); }

bool TkxPCSkinPainter::IsHotTrackAllowed() {
  return HasSkinPainter() || TkxPCTabsPainter::IsHotTrackAllowed();
}

// Under a skin this and the next two answers are false without asking the inherited painter.
bool TkxPCSkinPainter::HasThickTabBorder(int ATabVisibleIndex) {
  return !HasSkinPainter() && TkxPCTabsPainter::HasThickTabBorder(ATabVisibleIndex);
}

bool TkxPCSkinPainter::UseDisabledTextShadow() {
  return !HasSkinPainter() && TkxPCTabsPainter::UseDisabledTextShadow();
}

bool TkxPCSkinPainter::RequiresDoubleBuffer() {
  return !HasSkinPainter() && TkxPCTabsPainter::RequiresDoubleBuffer();
}

// Under a skin the width passes through untouched.
void TkxPCSkinPainter::CorrectTabNormalWidth(int& AWidth) {
  if (!HasSkinPainter()) TkxPCTabsPainter::CorrectTabNormalWidth(AWidth);
}

TRect TkxPCSkinPainter::GetTabButtonBackgroundOutsets() {
  return HasSkinPainter() ? TRect{} : TkxPCTabsPainter::GetTabButtonBackgroundOutsets();
}

TRect TkxPCSkinPainter::GetTabButtonContentOffsets() {
  return HasSkinPainter() ? TRect{4, 4, 4, 4} : TkxPCTabsPainter::GetTabButtonContentOffsets();
}

int TkxPCSkinPainter::GetNativeButtonHeight() {
  return HasSkinPainter() ? 17 : TkxPCTabsPainter::GetNativeButtonHeight();
}

int TkxPCSkinPainter::GetNativeHeaderButtonsDistance(TkxPCNavigatorButton AButton1,
                                                     TkxPCNavigatorButton AButton2) {
  return HasSkinPainter() ? 0 : TkxPCTabsPainter::GetNativeHeaderButtonsDistance(AButton1, AButton2);
}

TkxCustomLookAndFeelPainter* TkxPCSkinPainter::BaseLookAndFeelPainter() {
  TkxLookAndFeel* lookAndFeel = FViewInfo->GetLookAndFeel();
  TkxCustomLookAndFeelPainter* painter = lookAndFeel ? lookAndFeel->GetSkinPainter() : nullptr;
  return painter ? painter : TkxPCTabsPainter::BaseLookAndFeelPainter();
}

// An unassigned skin colour must not reach the caller, so it gives way to the inherited one.
// PaintParentBackground fills with this colour when the control has no parent.
TColor TkxPCSkinPainter::GetBackgroundColor() {
  TqxSkinInfo* info;
  if (GetSkinPainterData(info) && info->ContentColor && qxSkinIsColorAssigned(info->ContentColor->GetValue()))
    return info->ContentColor->GetValue();
  return TkxPCTabsPainter::GetBackgroundColor();
}

// The header's vertical margins go around the inherited height, less 2 pixels. Margins of 4 and 3
// with an inherited height of 18 give 4 + 3 + 18 - 2 = 23.
int TkxPCSkinPainter::CalculateTabNormalHeight() {
  const int height = TkxPCTabsPainter::CalculateTabNormalHeight();
  TqxSkinElement* header = GetHeaderElement();
  if (!header) return height;
  const TRect offsets = pc_content_offsets(header);
  return offsets.Top + offsets.Bottom + height - 2;
}

// A tab of a defined width keeps that width for its content: the header's margins come on top.
int TkxPCSkinPainter::CalculateTabNormalWidth(TkxTabViewInfo* ATabViewInfo) {
  // With an inherited width of 80 and side margins of 6 and 5, a tab of defined width becomes 91
  // wide. A defined width of 0 leaves the inherited result as it is.
  int result = TkxPCTabsPainter::CalculateTabNormalWidth(ATabViewInfo);
  if (HasSkinPainter() && ATabViewInfo->GetDefinedWidth() > 0)
    result += GetTabContentOffsetsSum(ATabViewInfo->GetVisibleIndex());
  return result;
}

// The point is a pair of margins, not a position: X holds the left one and Y the right one.
// GetTabContentOffsetsSum must stay the sum of the two.
TPoint TkxPCSkinPainter::GetTabContentOffsets(int ATabVisibleIndex) {
  TqxSkinElement* header = GetHeaderElement();
  if (!header) return TkxPCTabsPainter::GetTabContentOffsets(ATabVisibleIndex);
  const TRect offsets = pc_content_offsets(header);
  return {offsets.Left, offsets.Right};
}

int TkxPCSkinPainter::GetTabContentOffsetsSum(int ATabVisibleIndex) {
  TqxSkinElement* header = GetHeaderElement();
  if (!header) return TkxPCTabsPainter::GetTabContentOffsetsSum(ATabVisibleIndex);
  const TRect offsets = pc_content_offsets(header);
  return offsets.Left + offsets.Right;
}

int TkxPCSkinPainter::GetTabCaptionWidth(int ATabVisibleIndex) {
  return TkxPCTabsPainter::GetTabCaptionWidth(ATabVisibleIndex) + (HasSkinPainter() ? 2 : 0);
}

// Rows stand apart by as much as the selected tab grows away from the page.
TPoint TkxPCSkinPainter::GetTabSpacing() {
  if (!HasSkinPainter()) return TkxPCTabsPainter::GetTabSpacing();
  // The gap lies across the rows, so it moves from Y to X when the control is rotated.
  const int across = GetSkinIndent(kSelectedHeaderUpGrow);
  return FViewInfo->ActuallyRotate() ? TPoint{across, 0} : TPoint{0, across};
}

// The selected tab grows by the skin's indents on every side; the others only towards the page.
TRect TkxPCSkinPainter::GetTabFullRectOffsets(int ATabVisibleIndex) {
  // The values are signed shifts of the edges: negative at left and top, positive at right and
  // bottom, makes the tab larger. For a selected tab on top with indents of 2 along the row, 3 up
  // and 1 down the result is {-2, -3, 2, 1}, and a 60 by 20 tab grows to 64 by 24.
  if (!HasSkinPainter()) return TkxPCTabsPainter::GetTabFullRectOffsets(ATabVisibleIndex);
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TkxTabPosition position = tab->GetPaintingPosition();
  if (!tab->IsMainTab()) {
    // The extra pixel makes an unselected tab reach towards the page even where the skin's indent
    // is 0 or absent.
    const int down = GetSkinIndent(kHeaderDownGrow) + 1;
    const int downBottomRight = GetSkinIndent(kHeaderDownGrowBottomRight) + 1;
    switch (position) {
    case tpBottom:
      return {0, -downBottomRight, 0, 0};
    case tpLeft:
      return {0, 0, down, 0};
    case tpRight:
      return {-downBottomRight, 0, 0, 0};
    default:
      return {0, 0, 0, down};
    }
  }
  const int h = GetSkinIndent(kSelectedHeaderHGrow);
  const int up = GetSkinIndent(kSelectedHeaderUpGrow);
  const int down = GetSkinIndent(kSelectedHeaderDownGrow);
  const int downBottomRight = GetSkinIndent(kSelectedHeaderDownGrowBottomRight);
  switch (position) {
  case tpBottom:
    return {-h, -downBottomRight, h, up};
  case tpLeft:
    return {-up, -h, down, h};
  case tpRight:
    return {-downBottomRight, -h, up, h};
  default:
    return {-h, -up, h, down};
  }
}

// The tab's part of its strip, grown as its full rectangle grows; nothing for a tab out of sight.
// The selected tab's region replaces the clip, so it is kept within the control.
TkxRegion* TkxPCSkinPainter::GetTabClipRegion(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  // The caller owns the region returned and has to free it, the empty one included.
  if (!HasSkinPainter()) return TkxPCTabsPainter::GetTabClipRegion(ACanvas, ATabVisibleIndex);
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  TRect r;
  if (!IntersectRect(r, tab->GetNormalRect(), tab->GetVisibleRect())) return NewObject<TkxRegion>();
  // Growing comes after the cut to the visible part; the other way round, the cut would take the
  // growth away again. The cut to the control's bounds must then follow the growing.
  kxPCExtendRect(r, GetTabFullRectOffsets(ATabVisibleIndex));
  IntersectRect(r, r, FViewInfo->GetControlBounds());
  return NewObject<TkxRegion>(r);
}

void TkxPCSkinPainter::InvalidateTab(int ATabVisibleIndex) {
  if (!HasSkinPainter()) {
    TkxPCTabsPainter::InvalidateTab(ATabVisibleIndex);
    return;
  }
  // The null canvas is fine here because the skinned branch of GetTabClipRegion does not use it;
  // the inherited branch was left above.
  TkxRegion* region = GetTabClipRegion(nullptr, ATabVisibleIndex);
  // The bounds are copied out before the region is freed. A tab out of sight has an empty region
  // and invalidates nothing.
  const TRect r = region->GetBoundsRect();
  region->Free();
  if (!r.IsEmpty()) FViewInfo->InvalidateRect(r, false);
}

TRect TkxPCSkinPainter::CalculateTabFocusRect(const TRect& ABounds) {
  TqxSkinElement* header = GetHeaderElement();
  if (!header) return TkxPCTabsPainter::CalculateTabFocusRect(ABounds);
  const TRect o = pc_content_offsets(header);
  TRect result{ABounds.Left + o.Left, ABounds.Top + o.Top, ABounds.Right - o.Right,
               ABounds.Bottom - o.Bottom};
  // The part grown towards the page is left out, then the frame moves one pixel outwards from the
  // content. Bounds of {0, 0, 60, 24} with margins of 4 and a down indent of 1 give {4, 4, 56,
  // 19}, then {3, 3, 57, 20}.
  result.Bottom -= GetSkinIndent(kSelectedHeaderDownGrow);
  result.Inflate(1, 1);
  return result;
}

// Each side gets one pixel more than the element's margin. With a skin painter but no frame
// element the offsets are all zero, not the inherited ones.
TRect TkxPCSkinPainter::GetFrameContentOffsets() {
  if (!HasSkinPainter()) return TkxPCTabsPainter::GetFrameContentOffsets();
  TqxSkinElement* frame = GetFrameElement();
  if (!frame) return {};
  const TRect o = pc_content_offsets(frame);
  return {o.Left + 1, o.Top + 1, o.Right + 1, o.Bottom + 1};
}

int TkxPCSkinPainter::GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) {
  TqxSkinElement* button = GetButtonHorzElement();
  // An element without a width of its own would leave the button no room, so the inherited width
  // is used.
  if (button && button->GetSize().cx != 0) return button->GetSize().cx;
  return TkxPCTabsPainter::GetNavigatorButtonWidth(AButton);
}

// The rows leave the skin's indents at both ends and, inside them, room for the selected tab to
// grow along the row; the header strip takes the end the navigator position names.
void TkxPCSkinPainter::CalculateTabsPosition(TkxPCTabsPosition& ATabsPosition) {
  if (!HasSkinPainter()) {
    TkxPCTabsPainter::CalculateTabsPosition(ATabsPosition);
    return;
  }
  // The work is done along the rows with start and end, which become left and right for horizontal
  // tabs and top and bottom for vertical ones.
  const TRect bounds{0, 0, FViewInfo->GetWidth(), FViewInfo->GetHeight()};
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  const bool horizontal = !is_vertical_position(position);
  const int grow = GetSkinIndent(kSelectedHeaderHGrow);
  int area = GetHeaderButtonsAreaWidth();
  // One pixel keeps the tabs off the header buttons; without buttons nothing is reserved.
  if (area != 0) ++area;
  TRect margins = FViewInfo->IsTabsContainer() ? GetContainerTabsOffsets() : TRect{};
  margins.Top += GetHeaderButtonsExtraHeight();
  TRect extended = DeflateRectForPosition(bounds, {0, margins.Top, 0, 0}, position);
  const TRect across{0, margins.Top + GetSkinIndent(kSelectedHeaderUpGrow), 0, 0};

  const int extent = horizontal ? bounds.Width() : bounds.Height();
  const int nearStart = GetSkinIndent(kRowIndentNear) + margins.Left;
  const int farEnd = extent - margins.Left - GetSkinIndent(kRowIndentFar);
  int start = nearStart, end = farEnd;
  // The button area replaces the skin's indent at its end instead of adding to it. Several rows
  // leave the ends as they are, since the buttons then take no length from a row here.
  if (!FViewInfo->GetMultiLine() && area != 0) {
    const TkxPCNavigatorPosition navigator = FViewInfo->GetNavigatorPosition();
    // The far end is the right for horizontal tabs and the bottom for vertical ones, so
    // npRightBottom is at the far end in both.
    const bool atFarEnd = horizontal ? navigator == npRightTop || navigator == npRightBottom
                                     : navigator == npLeftBottom || navigator == npRightBottom;
    if (atFarEnd)
      end = extent - area;
    else
      start = area;
  }
  // An extent of 300, both row indents 2, no container margins, 40 of buttons at the far end and a
  // growth of 2 give start 2 and end 300 - 41 = 259. The extended rectangle then runs from 2 to
  // 259 and the normal one from 4 to 257.
  TRect normal = bounds;
  (horizontal ? extended.Left : extended.Top) = start;
  (horizontal ? extended.Right : extended.Bottom) = end;
  (horizontal ? normal.Left : normal.Top) = start + grow;
  (horizontal ? normal.Right : normal.Bottom) = end - grow;

  ATabsPosition.ExtendedTabsRect = extended;
  // The normal rectangle also gives up the selected tab's upward growth, which the extended one
  // keeps, so that tab can grow without leaving the extended area.
  ATabsPosition.NormalTabsRect = DeflateRectForPosition(normal, across, position);
  // This must equal the normal rectangle's length along the row: 259 - 2 - 4 = 253 with the
  // numbers above.
  ATabsPosition.NormalRowWidth = end - start - 2 * grow;
  ATabsPosition.ExtendedTopOrLeftTabsRectBottomOrRightBorderOffset =
      position == tpTop || position == tpLeft ? 1 : 0;
  ATabsPosition.ExtendedBottomOrRightTabsRectTopOrLeftBorderOffset =
      position == tpBottom || position == tpRight ? -1 : 0;
  ATabsPosition.MinDistanceBetweenTopOrLeftAndBottomOrRightExtendedTabsRects = 0;
  CalculateHeaderButtonsBounds();
}

TColor TkxPCSkinPainter::GetTabTextColor(int ATabVisibleIndex) {
  TqxSkinInfo* info;
  if (!GetSkinPainterData(info)) return TkxPCTabsPainter::GetTabTextColor(ATabVisibleIndex);
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  // The normal colour stands unless a later test replaces it, and disabled wins over active,
  // active over hot.
  TqxSkinColor* color = info->TabTextColor;
  if (!tab->GetEnabled())
    color = info->TabTextColorDisabled;
  else if (tab->IsMainTab())
    color = info->TabTextColorActive;
  else if (tab->IsHotTrack())
    color = info->TabTextColorHot;
  // A colour that is missing or unassigned falls back to the inherited choice for the same tab.
  if (color && qxSkinIsColorAssigned(color->GetValue())) return color->GetValue();
  return TkxPCTabsPainter::GetTabTextColor(ATabVisibleIndex);
}

// --- painting ------------------------------------------------------------------------------------------

void TkxPCSkinPainter::PaintFrame(TkxCanvas* ACanvas) {
  // Nothing is drawn here under a skin, because the frame element painted by PaintNativePageFrame
  // brings its own border.
  if (!HasSkinPainter()) TkxPCTabsPainter::PaintFrame(ACanvas);
}

// Once, in the tab's own colour: a skin has a colour for disabled captions.
void TkxPCSkinPainter::PaintTabText(TkxCanvas* ACanvas, const String& AText, int ATabVisibleIndex,
                                    const TRect& ARect) {
  if (!HasSkinPainter()) {
    TkxPCTabsPainter::PaintTabText(ACanvas, AText, ATabVisibleIndex, ARect);
    return;
  }
  TRect r = ARect;
  // A caption too long for the rectangle ends in an ellipsis, and the transparent mode keeps the
  // header drawn beneath it visible.
  kxDrawTextInDC(ACanvas->GetHandle(), AText, r, DT_SINGLELINE | DT_END_ELLIPSIS, -1,
                 GetTabTextColor(ATabVisibleIndex), TRANSPARENT);
}

void TkxPCSkinPainter::PaintPageBackground(TkxCanvas* ACanvas) {
  TqxSkinElement* frame = GetFrameElement();
  if (!frame) {
    TkxPCTabsPainter::PaintPageBackground(ACanvas);
    return;
  }
  frame->Draw(ACanvas->GetHandle(), GetFrameRect(), 0, esNormal);
}

// The sheet shows the part of the pane behind it.
void TkxPCSkinPainter::PaintNativeTabSheetBackground(HDC ADC, TkxTabSheet* ATabSheet) {
  TqxSkinElement* frame = GetFrameElement();
  if (!frame) {
    TkxPCTabsPainter::PaintNativeTabSheetBackground(ADC, ATabSheet);
    return;
  }
  TRect r = GetFrameRect();
  // This turns control coordinates into the sheet's own. For a sheet at 4, 26 a pane starting at
  // 0, 22 is drawn from -4, -4, so its image lines up with the pane around the sheet.
  r.Offset(-ATabSheet->GetLeft(), -ATabSheet->GetTop());
  frame->Draw(ADC, r, 0, esNormal);
}

// The pane is never smaller than its content margins. In a tabs container its sides along the
// rows lie outside the control. A pane of one image is drawn from the cache: it is the largest
// element of the control and the same from one paint to the next.
void TkxPCSkinPainter::PaintNativePageFrame(TkxCanvas* ACanvas) {
  TqxSkinElement* frame = GetFrameElement();
  if (!frame) {
    TkxPCTabsPainter::PaintNativePageFrame(ACanvas);
    return;
  }
  const TRect bounds = GetFrameRect();
  TRect r = GetFrameBorderRect();
  // The parent's background has to be down before the pane, whose transparent parts let it show.
  if (frame->IsAlphaUsed()) PaintParentBackground(ACanvas, FViewInfo->GetClientRect());
  TkxPaintCanvas* canvas = kxSharedPaintCanvas();
  // The canvas is shared, so each BeginPaint needs its EndPaint; the catch block ends the painting
  // before it passes an exception on.
  canvas->BeginPaint(ACanvas->GetCanvas());
  try {
    // The rectangle may grow past the frame below, and this clip keeps the extra part from being
    // drawn.
    canvas->IntersectClipRect(bounds);
    const TRect o = GetFrameContentOffsets();
    const TkxTabPosition position = FViewInfo->GetTabPosition();
    if (FViewInfo->IsTabsContainer()) {
      if (is_vertical_position(position))
        r.Inflate(0, std::max(o.Top, o.Bottom));
      else
        r.Inflate(std::max(o.Left, o.Right), 0);
    }
    // The edge next to the tabs stays put and the opposite one moves. With offsets of 5 and 5, a
    // pane 6 high grows to 10: upwards for tabs at the bottom, downwards otherwise.
    if (r.Height() < o.Top + o.Bottom) {
      if (position == tpBottom)
        r.Top = r.Bottom - (o.Top + o.Bottom);
      else
        r.Bottom = r.Top + o.Top + o.Bottom;
    }
    // The same rule for the width: tabs on the right hold the right edge, other positions the left
    // one.
    if (r.Width() < o.Left + o.Right) {
      if (position == tpRight)
        r.Left = r.Right - (o.Left + o.Right);
      else
        r.Right = r.Left + o.Left + o.Right;
    }
    // A begin colour other than clNone marks an element with a gradient, which is drawn directly
    // and bypasses the cache.
    if (frame->GetImage()->GetGradientBeginColor() == clNone)
      FFrameContentCache->DrawEx(canvas->GetHandle(), frame, r, esNormal, 0);
    else
      frame->Draw(canvas->GetHandle(), r, 0, esNormal);
  } catch (...) {
    canvas->EndPaint();
    throw;
  }
  canvas->EndPaint();
  // On the control's own canvas the pane's area leaves the clip, so what is drawn there afterwards
  // cannot cover it. Another canvas keeps its clip.
  if (ACanvas == FViewInfo->GetCanvas()) ACanvas->ExcludeClipRect(bounds);
}

void TkxPCSkinPainter::PaintNativeTabBackground(HDC ADC, int ATabVisibleIndex, const TRect& R) {
  TqxSkinElement* header = GetHeaderElement();
  if (!header) {
    TkxPCTabsPainter::PaintNativeTabBackground(ADC, ATabVisibleIndex, R);
    return;
  }
  header->Draw(ADC, R, 0, GetTabSkinState(GetTabViewInfo(ATabVisibleIndex)));
}

// Where the header lets it through, a tab shows the pane as the control shows it: the bitmap's
// corner is the full rectangle's, a pixel further towards the page for a selected tab drawn below
// or right of it.
void TkxPCSkinPainter::PaintTabBitmapBackground(TkxBitmap* ABitmap, const TRect& R,
                                                TkxTabViewInfo* ATabViewInfo) {
  // The parent's paint handler may free the control, with this painter.
  detail::tab_painting_watch control(FViewInfo);
  TkxPCTabsPainter::PaintTabBitmapBackground(ABitmap, R, ATabViewInfo);
  // Once the control is gone even FViewInfo may not be read, so this test must stay ahead of the
  // element lookup.
  if (!control.alive()) return;
  TqxSkinElement* frame = GetFrameElement();
  // An opaque header would hide the pane completely, so drawing it would be wasted.
  if (!frame || !IsHeaderAlphaUsed()) return;
  TRect r = GetFrameRect();
  const TRect full = ATabViewInfo->GetFullRect();
  // For a tab whose full rectangle starts at 50, 2, a pane at 0, 22 moves to -50, 20 in the
  // bitmap.
  r.Offset(-full.Left, -full.Top);
  if (ATabViewInfo->IsMainTab()) {
    if (ATabViewInfo->GetPaintingPosition() == tpBottom) r.Offset(0, 1);
    if (ATabViewInfo->GetPaintingPosition() == tpRight) r.Offset(1, 0);
  }
  frame->Draw(ABitmap->GetCanvas()->GetHandle(), r, 0, esNormal);
}

void TkxPCSkinPainter::PaintNavigatorButton(TkxCanvas* ACanvas, const TRect& ARect,
                                            TkxPCNavigatorButton AButton, TkxPCNavigatorButtonState AState) {
  TqxSkinElement* horz = GetButtonHorzElement();
  TqxSkinElement* vert = GetButtonVertElement();
  // Both elements are required although one is drawn, so a skin with just one of them gets
  // inherited buttons in every tab position.
  if (!horz || !vert) {
    TkxPCTabsPainter::PaintNavigatorButton(ACanvas, ARect, AButton, AState);
    return;
  }
  const bool vertical = is_vertical_position(FViewInfo->GetTabPosition());
  TqxSkinElement* element = vertical ? vert : horz;
  // A see-through element is laid over the parent's background, or the previous state of the
  // button would show through the new one.
  if (element->IsAlphaUsed()) PaintParentBackground(ACanvas, ARect);
  element->Draw(ACanvas->GetHandle(), ARect, pc_navigator_image(AButton, vertical), pc_button_state(AState));
}

void TkxPCSkinPainter::PaintHeaderButtonFrame(TkxCanvas* ACanvas,
                                              TkxPCCustomHeaderButtonViewInfo* AButtonInfo) {
  TqxSkinElement* button = GetButtonElement();
  if (!button) {
    TkxPCTabsPainter::PaintHeaderButtonFrame(ACanvas, AButtonInfo);
    return;
  }
  // Custom header buttons follow the same order, background before element, but use one image for
  // all and differ by state alone.
  if (button->IsAlphaUsed()) PaintParentBackground(ACanvas, AButtonInfo->FBounds);
  button->Draw(ACanvas->GetHandle(), AButtonInfo->FBounds, 0, pc_button_state(AButtonInfo->GetState()));
}

void TkxPCSkinPainter::PaintTabs(TkxCanvas* ACanvas) {
  if (!HasSkinPainter()) {
    TkxPCTabsPainter::PaintTabs(ACanvas);
    return;
  }
  // A tab's painting events may free the control, with this painter, or a page.
  detail::tab_painting_watch control(FViewInfo);
  int first, last;
  FViewInfo->InitializeVisibleTabRange(first, last);
  const int main = FViewInfo->GetMainTabVisibleIndex();
  // The index is -1 without a main tab; one scrolled out of the visible range is not painted
  // either.
  const bool mainShown = main != -1 && main >= first && main <= last;
  if (mainShown) PaintTab(ACanvas, main);
  // Painting the main tab may already have ended the control, and the next lines read FViewInfo.
  if (!control.alive()) return;
  TkxPCLineIndexBoundsArray rows;
  FViewInfo->InitializeLineBoundsArray(rows);
  // The interval includes both ends. The watch is asked before each tab, and the main tab is
  // passed over because it was painted first.
  const auto paintRow = [&](int ARow) {
    if (ARow < 0 || ARow >= int(rows.size())) return;
    const TkxPCIndexInterval& interval = rows[std::size_t(ARow)];
    // A row with no tab in sight (a control too small for any) is bounded by -1 at both ends.
    if (interval.Left < 0) return;
    for (int i = interval.Left; i <= interval.Right && control.alive(); ++i)
      if (!mainShown || i != main) PaintTab(ACanvas, i);
  };
  // Both counts are copied before the rows are painted, so the loop conditions do not read a view
  // info that may have been freed. With 2 of 5 rows in the top or left part, the order is 1, 0, 2,
  // 3, 4.
  const int topOrLeftRows = FViewInfo->FTopOrLeftPartRowCount;
  const int rowCount = FViewInfo->FRowCount;
  for (int row = topOrLeftRows - 1; row >= 0 && control.alive(); --row) paintRow(row);
  for (int row = topOrLeftRows; row < rowCount && control.alive(); ++row) paintRow(row);
}

// The parent draws the area when it can. Failing that, the plain colour fills it if there is no
// control or no parent; a control with a parent gets no painting here.
void TkxPCSkinPainter::PaintParentBackground(TkxCanvas* ACanvas, const TRect& ARect) {
  TWinControl* control = FViewInfo->GetIControl()->GetControl();
  if (FViewInfo->CanDrawParentBackground())
    kxPaintParentBackground(control, ACanvas, ARect, false);
  else if (!control || !control->GetParent())
    ACanvas->FillRect(ARect, GetBackgroundColor());
}

// --- start-up ------------------------------------------------------------------------------------------

const TqxUnit kxPCSkinPainterUnit = {
    u"kxPCSkinPainter", [] { kxPCRegisterPainterClass(TkxPCPainterClass::Of<TkxPCSkinPainter>()); },
    [] { kxPCUnregisterPainterClass(TkxPCPainterClass::Of<TkxPCSkinPainter>()); }};
