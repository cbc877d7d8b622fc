/*
 * Works out the margins, sizes and colours of a tab control from its view info and paints its
 * tabs, page, frame and background, with defaults that styles build on. Margins are held as if the
 * tabs lay on top and are turned to the real side only when a rectangle is cut from the control
 * bounds. The page and the frame leave the clip once painted, so the background, which comes last,
 * fills only what remains. Event handlers that run during painting may free the control and this
 * painter, so the painting steps ask a watch object on the stack before they go on.
 */
#include "pagecontrol/kxPCCustomPainter.h"

#include <algorithm>

#include "controls/kxLookAndFeelPainters.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/kxGeometry.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "pagecontrol/kxPCImageList.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/wingdi_text.h"

KX_CLASS_INFO(TkxPCCustomPainter) {}

// The painter's class is picked at run time: FClass holds the style's class, and the view info
// passed here becomes the source of what the painter measures and draws.
TkxPCCustomPainter* TkxPCPainterClass::Create(TkxCustomTabControlViewInfo* AViewInfo) const {
  return TClassOf<TkxPCCustomPainter>(FClass).Create(AViewInfo);
}

namespace {

// Rows of tabs on the left or right run down the control, so their thickness is a width and not a
// height.
bool is_vertical(TkxTabPosition APosition) { return APosition == tpLeft || APosition == tpRight; }

// How thick a row strip is across the rows; an empty strip is no strip.
int strip_thickness(const TRect& AStrip, bool AVertical) {
  // A rectangle with no width can still have a height: {0, 0, 0, 200} would count as 200 in a
  // horizontal layout without this test.
  if (AStrip.IsEmpty()) return 0;
  return AVertical ? AStrip.Width() : AStrip.Height();
}

} // namespace

// --- sizes and offsets ---------------------------------------------------------------------------

bool TkxPCCustomPainter::AllowsParentBackground() { return FViewInfo->CanDrawParentBackground(); }

// Changes the caller's offsets in place. The 180 degree swap has to come last, because it
// exchanges whatever the earlier branches left in Top and Bottom.
void TkxPCCustomPainter::CorrectTabContentVerticalOffsets(int ATabVisibleIndex, TRect& AOffsets) {
  if (IsTabPressable()) {
    // A pressed button tab shows its content one pixel further in.
    if (HasThickTabBorder(ATabVisibleIndex) != (kxPCGetTextRotationAngle(FViewInfo) == raMinus90)) {
      // One side gains what the other loses, so the content moves without changing its height:
      // offsets of 3 and 3 become 4 and 2.
      ++AOffsets.Top;
      --AOffsets.Bottom;
    }
  } else if (FViewInfo->ActuallyRotate()) {
    AOffsets.Top = 0;
    AOffsets.Bottom = 0;
  }
  if (IsMainTabBoundWithClient() && GetTabViewInfo(ATabVisibleIndex)->GetRelativeTextRotationAngle() == ra180)
    std::swap(AOffsets.Top, AOffsets.Bottom);
}

// DrawTabButton grows the shared painter's button background by these amounts. The button's own
// bounds and its centred image are not affected.
TRect TkxPCCustomPainter::GetTabButtonBackgroundOutsets() {
  return CanPaintNatively() ? TRect{1, 1, 1, 1} : TRect{};
}

TColor TkxPCCustomPainter::GetPageColor() {
  return IsActivePageColored() ? FViewInfo->GetActivePageColor() : GetDefaultPageColor();
}

// Height of the strip that holds the buttons. A negative index means no particular tab and gives
// the default margins, so a button height of 14 yields 2 + 14 + 2 = 18.
int TkxPCCustomPainter::CalculateTabButtonsHeight(int ATabVisibleIndex) {
  TRect offsets = GetTabButtonsOffsets(ATabVisibleIndex);
  return offsets.Top + FViewInfo->FTabButtonHeight + offsets.Bottom;
}

int TkxPCCustomPainter::CalculateTabButtonWidth(int ATabVisibleIndex) {
  TRect offsets = GetTabButtonsOffsets(ATabVisibleIndex);
  return offsets.Left + GetTabButtonSize().cx + offsets.Right;
}

// Left, Top, Right, Bottom. For a real tab the vertical margins follow those of its image, with
// one pixel less below: image offsets of 3 and 3 give {4, 3, 0, 2}.
TRect TkxPCCustomPainter::GetTabButtonsOffsets(int ATabVisibleIndex) {
  TRect result{4, 2, 0, 2};
  if (ATabVisibleIndex >= 0) {
    TRect image = GetTabImageOffsets(ATabVisibleIndex);
    result.Top = image.Top;
    result.Bottom = image.Bottom - 1;
  }
  return result;
}

TColor TkxPCCustomPainter::GetBackgroundColor() { return FViewInfo->GetColor(); }

// The result is relative to the tab side, while the border widths belong to the control's real
// sides. They are turned back before they are added, because DeflateRectForPosition turns the
// whole sum forward again.
TRect TkxPCCustomPainter::GetPageClientOffsets() {
  TRect result = GetTabsAreaOffsets();
  if (IsFrameVisible()) {
    TRect border = kxPCRotateRectSidesBack(GetFrameBorderWidths(), FViewInfo->GetTabPosition());
    kxPCExtendRect(result, border);
  }
  return result;
}

TColor TkxPCCustomPainter::GetDefaultPageColor() { return FViewInfo->GetColor(); }

// Leaves out the border widths that GetPageClientOffsets adds, so this rectangle holds the page
// and the frame around it. It is empty when the rows fill the control.
TRect TkxPCCustomPainter::GetFrameRect() {
  if (!IsPageClientVisible()) return {};
  TRect result = DeflateRectForPosition(FViewInfo->GetControlBounds(), GetTabsAreaOffsets(),
                                        FViewInfo->GetTabPosition());
  return kxPCNormalizeRect(result);
}

TRect TkxPCCustomPainter::GetTabsAreaOffsets() {
  return FViewInfo->IsTabsVisible() ? CalculateTabsAreaOffsets() : TRect{};
}

// Top is the thickness of the rows on the tab side, Bottom of those on the other side.
TRect TkxPCCustomPainter::CalculateTabsAreaOffsets() {
  const TRect& topLeft = FViewInfo->FExtendedTopOrLeftTabsRect;
  const TRect& bottomRight = FViewInfo->FExtendedBottomOrRightTabsRect;
  const int topLeftRows = FViewInfo->FTopOrLeftPartRowCount;
  // Rows are split between two sides only if the first part has some but not all of them: 1 of 3
  // rows is a split, 0 of 3 or 3 of 3 is not.
  const bool bothSides = topLeftRows > 0 && topLeftRows < FViewInfo->FRowCount;
  const bool noRow = FViewInfo->FTabsPosition.NormalRowWidth < 1;
  TRect result{};
  switch (FViewInfo->GetTabPosition()) {
  case tpTop:
    result.Top = topLeft.Bottom;
    // Strip positions are measured from the control's origin, so a far side needs the distance to
    // the opposite edge: height 300 with a strip that starts at 270 gives 30.
    if (bothSides) result.Bottom = FViewInfo->GetHeight() - bottomRight.Top;
    break;
  case tpBottom:
    // For bottom and right tabs the tab side is the far edge, so Top comes from the second strip
    // and Bottom from the first, the reverse of top and left tabs. Without a usable row width the
    // first strip's near edge is taken instead.
    result.Top = noRow ? topLeft.Top : FViewInfo->GetHeight() - bottomRight.Top;
    if (topLeftRows > 0) result.Bottom = topLeft.Bottom;
    break;
  case tpLeft:
    result.Top = topLeft.Right;
    if (bothSides) result.Bottom = FViewInfo->GetWidth() - bottomRight.Left;
    break;
  case tpRight:
    result.Top = noRow ? topLeft.Left : FViewInfo->GetWidth() - bottomRight.Left;
    if (topLeftRows > 0) result.Bottom = topLeft.Right;
    break;
  }
  return result;
}

// Null while the view info has no look-and-feel. Callers have to test for it, as DrawTabButton
// does before it uses the shared buttons.
TkxCustomLookAndFeelPainter* TkxPCCustomPainter::BaseLookAndFeelPainter() {
  TkxLookAndFeel* lookAndFeel = FViewInfo->GetLookAndFeel();
  return lookAndFeel ? lookAndFeel->GetPainter() : nullptr;
}

TRect TkxPCCustomPainter::GetFrameBorderWidths() {
  const int width = GetFrameBorderWidth();
  return {width, width, width, width};
}

// Sums the widths of the tab's buttons, the gaps between them and the side margins. Two buttons of
// 14 with a distance of 2 and margins of 4 and 0 give 28 + 2 + 4 = 34. A tab without buttons has
// no gaps but still gets the margins.
int TkxPCCustomPainter::CalculateTabButtonsAreaWidth(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const int count = tab->GetButtonsCount();
  int result = 0;
  for (int i = 0; i < count; ++i) result += tab->FButtonInfos->GetItem(i)->GetWidth();
  if (count > 0) result += GetTabButtonsDistance() * (count - 1);
  TRect offsets = GetTabButtonsOffsets(ATabVisibleIndex);
  return result + offsets.Left + offsets.Right;
}

// The handler may free the control: callers look before they go on.
void TkxPCCustomPainter::DoAfterPaintTab(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  // The tab's image and text rectangles are converted with GetControlRect before they reach the
  // handler. Everything is read from the tab before the notification, and nothing is touched after
  // it.
  TkxPCOutTabImageAndTextData data{tab->GetControlRect(tab->FImageRect), tab->GetControlRect(tab->FTextRect),
                                   ATabVisibleIndex};
  FViewInfo->NotifyAfterPaintTab(ACanvas, tab->FTab, data);
}

// The themed pane's content margins; the stock theme's own margins are replaced.
TRect TkxPCCustomPainter::GetFrameContentOffsets() {
  // Asks the theme where the content of a 100 by 100 pane lies and turns the answer into margins:
  // content {3, 3, 97, 97} gives 3 on each side. Without a theme, or if the query fails, they stay
  // zero.
  TRect result{};
  const RECT bounds{0, 0, 100, 100};
  RECT content{};
  if (HTHEME theme = qxThemeHandleFor(totTab);
      theme && qxThemeGetContentRect(theme, nullptr, TABP_PANE, 0, &bounds, &content) == S_OK)
    result = {content.left, content.top, 100 - content.right, 100 - content.bottom};
  if (qxIsStockWindowsTheme()) {
    // Right and bottom get twice the margin of left and top: a container ends up with {3, 3, 6,
    // 6}, and other controls start from the larger of the theme's left and top margins.
    const int m = FViewInfo->IsTabsContainer() ? 3 : std::max(result.Left, result.Top);
    result = {m, m, 2 * m, 2 * m};
  }
  return result;
}

TColor TkxPCCustomPainter::GetTabAssignedColor(int ATabVisibleIndex) {
  return FViewInfo->GetTabColor(ATabVisibleIndex);
}

// Makes a new region on each call, which the caller may change: ExcludeTabClipRegion cuts it down
// before it hands it to the canvas.
TkxRegion* TkxPCCustomPainter::GetTabClipRegion(TkxCanvas*, int ATabVisibleIndex) {
  return NewObject<TkxRegion>(GetTabViewInfo(ATabVisibleIndex)->GetVisibleRect());
}

// The out parameters must be set on every call, because PaintTabText passes uninitialised
// variables and gives them straight to the theme's text drawing.
void TkxPCCustomPainter::GetTabThemePartAndState(int, int& APart, int& AState) {
  APart = 0;
  AState = 0;
}

// Highlighting wins over hot tracking. The control's font colour is only the fallback for a
// highlighted tab whose theme has no text colour to offer.
TColor TkxPCCustomPainter::GetTabTextColor(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  if (tab->IsHighlighted())
    return GetHighlightedTextColor(ATabVisibleIndex, FViewInfo->GetFont()->GetColor());
  if (tab->IsHotTrack()) return GetHotTrackColor();
  return clBtnText;
}

void TkxPCCustomPainter::InvalidateTab(int ATabVisibleIndex) {
  FViewInfo->InvalidateRect(GetTabViewInfo(ATabVisibleIndex)->GetVisibleRect(), false);
}

// Tests the four strips between the control's edges and the page. They overlap at the corners,
// which does no harm, since one visible strip is enough. With page bounds of {0, 0, 0, 0} in a
// control that starts at 0, the last two strips cover the whole control, so tabs without a page
// are still painted.
bool TkxPCCustomPainter::IsTabsAreaPaintNeeded(TkxCanvas* ACanvas) {
  const TRect b = FViewInfo->GetControlBounds();
  const TRect page = GetPageClientBounds();
  const TRect strips[] = {{b.Left, b.Top, page.Left, b.Bottom},
                          {b.Left, b.Top, b.Right, page.Top},
                          {page.Right, b.Top, b.Right, b.Bottom},
                          {b.Left, page.Bottom, b.Right, b.Bottom}};
  return std::any_of(std::begin(strips), std::end(strips),
                     [&](const TRect& AStrip) { return !AStrip.IsEmpty() && ACanvas->RectVisible(AStrip); });
}

bool TkxPCCustomPainter::IsFrameVisible() { return FViewInfo->GetShowFrame(); }

// --- painting --------------------------------------------------------------------------------------

// The tabs' owner drawing may free the control, and this painter with it: painting then stops.
void TkxPCCustomPainter::Paint(TkxCanvas* ACanvas) {
  // The watch has to be set up before anything is painted: FViewInfo belongs to this painter and
  // can't be read once a handler has freed them.
  detail::tab_control_watch control(FViewInfo->GetIControl());
  PaintContent(ACanvas);
  // By now the page and the frame are cut out of the clip, so a fill over the full control bounds
  // doesn't cover them.
  if (control.alive()) PaintBackground(ACanvas);
}

void TkxPCCustomPainter::PaintContent(TkxCanvas* ACanvas) {
  detail::tab_control_watch control(FViewInfo->GetIControl());
  // Styles choose the order through PaintsTabsFirst. Tabs that come last meet a clip without page
  // and frame, so they can't draw over them as long as they keep that clip.
  if (PaintsTabsFirst() && FViewInfo->IsTabsVisible()) PaintTabsArea(ACanvas);
  // Needed only after the early tab pass. Nothing follows the late one in this method, and Paint
  // makes its own check.
  if (!control.alive()) return;
  PaintPageClientArea(ACanvas);
  PaintFrameArea(ACanvas);
  if (!PaintsTabsFirst() && FViewInfo->IsTabsVisible()) PaintTabsArea(ACanvas);
}

void TkxPCCustomPainter::PaintTabsArea(TkxCanvas* ACanvas) {
  // Horizontal tabs get their header buttons in any case, vertical ones only if a row is at least
  // one pixel wide. The buttons don't depend on the visibility test, which guards the tabs alone.
  if (!is_vertical(FViewInfo->GetTabPosition()) || FViewInfo->FTabsPosition.NormalRowWidth >= 1)
    PaintHeaderButtons(ACanvas);
  if (IsTabsAreaPaintNeeded(ACanvas)) PaintTabs(ACanvas);
}

void TkxPCCustomPainter::PaintPageClientArea(TkxCanvas* ACanvas) {
  PaintPageClientBackground(ACanvas);
  // Must follow the fill, or the page itself would be clipped away. From here on the frame, late
  // tabs and the background stay off the page.
  ACanvas->ExcludeClipRect(GetPageClientBounds());
}

void TkxPCCustomPainter::PaintFrameArea(TkxCanvas* ACanvas) {
  if (IsFrameVisible()) PaintFrame(ACanvas);
  // Runs even without a visible frame. The offsets then have no border part, so the rectangle
  // matches the calculated page and cuts away nothing more.
  ACanvas->ExcludeClipRect(GetFrameRect());
}

// Anything but native painting over a parent background gets a plain fill. In the native case the
// parent is drawn through only if AllowsParentBackground agrees, and otherwise this step paints
// nothing.
void TkxPCCustomPainter::PaintBackground(TkxCanvas* ACanvas) {
  const TRect bounds = FViewInfo->GetControlBounds();
  if (!CanPaintNatively() || !FViewInfo->ParentBackground())
    FillWithBackgroundColor(ACanvas, bounds);
  else if (AllowsParentBackground())
    kxPaintParentBackground(FViewInfo->GetIControl()->GetControl(), ACanvas, bounds, false);
}

void TkxPCCustomPainter::FillWithBackgroundColor(TkxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FillRect(ARect, GetBackgroundColor());
}

void TkxPCCustomPainter::PaintPageClientBackground(TkxCanvas* ACanvas) {
  ACanvas->FillRect(GetPageClientBounds(), GetPageColor());
}

void TkxPCCustomPainter::FillTabBody(TkxCanvas* ACanvas, const TRect& ARect, int, TColor AColor) {
  ACanvas->FillRect(ARect, AColor);
}

void TkxPCCustomPainter::PaintTabImage(TkxCanvas* ACanvas, const TRect& ARect, int ATabVisibleIndex,
                                       TColor ABackgroundColor, bool AEnabled, int AImageIndex) {
  ImagePainter()->Draw(ACanvas, ARect.Left, ARect.Top, AImageIndex, ABackgroundColor, CanPaintNatively(),
                       AEnabled, GetTabViewInfo(ATabVisibleIndex)->IsHotTrack());
}

// OnDrawTabEx, OnPrepareTabCanvasFont and OnGetImageIndex may free the control or a page.
void TkxPCCustomPainter::PaintTabContent(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  detail::tab_painting_watch control(FViewInfo);
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  FViewInfo->PrepareTabCanvasFont(tab, ACanvas);
  if (!control.alive()) return;
  const TColor background = GetTabBodyColor(ATabVisibleIndex);
  const bool enabled = tab->ActuallyEnabled();
  const int imageIndex = tab->GetImageIndex();
  // A second look is needed because asking for the image index can run a handler too. The index is
  // kept in a local, so that drawing doesn't ask for it again.
  if (!control.alive()) return;
  // The index is checked against the list that is drawn in the tab's present hot state, which may
  // differ from the normal one.
  if (kxImageIndexValid(ImagePainter()->DrawingImages(tab->IsHotTrack()), imageIndex))
    PaintTabImage(ACanvas, tab->FImageRect, ATabVisibleIndex, background, enabled, imageIndex);
  if (tab->HasCaption())
    PaintTabCaption(ACanvas, tab->FTextRect, ATabVisibleIndex, background, enabled, tab->GetCaption());
  if (tab->HasButtons()) PaintTabButtons(ACanvas, ATabVisibleIndex);
}

// With a shadow, disabled text is drawn twice: first a shifted copy in the disabled caption
// colour, then the text in its proper place in the shadow colour. The order matters, because the
// second pass has to lie on top.
void TkxPCCustomPainter::PaintTabCaption(TkxCanvas* ACanvas, const TRect& ARect, int ATabVisibleIndex, TColor,
                                         bool AEnabled, const String& AText) {
  if (!AEnabled) {
    TFont* font = ACanvas->GetFont();
    font->SetColor(GetDisabledCaptionColor());
    if (UseDisabledTextShadow()) {
      TRect shadow = ARect;
      // The shift turns with the text, so the copy lies to the right of and below the letters as
      // they are read. For text that runs upwards, "right" is up and "below" is right, hence (1,
      // -1).
      switch (kxPCGetTextRotationAngle(FViewInfo)) {
      case raPlus90:
        shadow.Offset(1, -1);
        break;
      case raMinus90:
        shadow.Offset(-1, 1);
        break;
      default:
        shadow.Offset(1, 1);
      }
      PaintTabText(ACanvas, AText, ATabVisibleIndex, shadow);
      font->SetColor(GetDisabledCaptionShadowColor());
    }
  }
  PaintTabText(ACanvas, AText, ATabVisibleIndex, ARect);
}

void TkxPCCustomPainter::PaintTabText(TkxCanvas* ACanvas, const String& AText, int ATabVisibleIndex,
                                      const TRect& ARect) {
  constexpr UINT flags = DT_SINGLELINE | DT_END_ELLIPSIS;
  // The theme call takes no colour, so a disabled caption, whose colour PaintTabCaption has put
  // into the font, goes through the rotated drawing below even when painting is native.
  if (CanPaintNatively() && GetTabViewInfo(ATabVisibleIndex)->ActuallyEnabled() && qxAreThemesAvailable()) {
    int part, state;
    GetTabThemePartAndState(ATabVisibleIndex, part, state);
    qxThemeDrawText(qxThemeHandleFor(totTab), ACanvas->GetHandle(), part, state, AText, -1, flags, 0,
                    ARect.AsRECT());
    return;
  }
  kxDrawTextRotated(ACanvas, AText, ARect, kxPCGetTextRotationAngle(FViewInfo),
                    ACanvas->GetFont()->GetColor(), flags);
}

// Owner drawing may free the control, and this painter with it.
void TkxPCCustomPainter::PaintTabDragImage(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  detail::tab_control_watch control(FViewInfo->GetIControl());
  // The flag is up only while PaintDragImage runs. It is lowered on the normal way out and on an
  // exception alike, but only while the control lives, since the flag is a member of the painter
  // that goes with it.
  FIsDragImagePainted = true;
  try {
    PaintDragImage(ACanvas, ATabVisibleIndex);
  } catch (...) {
    if (control.alive()) FIsDragImagePainted = false;
    throw;
  }
  if (control.alive()) FIsDragImagePainted = false;
}

// In row coordinates (X along the row, mirrored in a reversed row), the gap lies at the hit tab's
// edge on the side of the destination, or between it and its neighbour in the same row.
void TkxPCCustomPainter::GetDragDestinationArrowRects(int ADraggedIndex, int AHitIndex,
                                                      std::array<TRect, 2>& ARects, int ADestinationIndex) {
  TkxTabsViewInfo* tabs = FViewInfo->GetTabsViewInfo();
  TkxTabViewInfo* hit = tabs->GetViewInfo(AHitIndex);
  // When the destination is the hit tab itself, the side depends on where the dragged tab comes
  // from. Tab 1 dragged to place 3 lets tab 3 slide back and lands after it; tab 5 dragged to
  // place 3 lands before it.
  const bool after =
      ADestinationIndex > AHitIndex || (ADestinationIndex == AHitIndex && ADraggedIndex < AHitIndex);
  const int neighbourIndex = after ? AHitIndex + 1 : AHitIndex - 1;
  TkxTabViewInfo* neighbour = nullptr;
  // A neighbour in another row is ignored, as its edge says nothing about the gap. The mark then
  // sits at the hit tab's own edge.
  if (neighbourIndex >= 0 && neighbourIndex < tabs->ViewInfoCount() &&
      tabs->GetViewInfo(neighbourIndex)->FVisibleRow == hit->FVisibleRow)
    neighbour = tabs->GetViewInfo(neighbourIndex);
  const bool vertical = is_vertical(FViewInfo->GetTabPosition());
  const bool reversed = FViewInfo->IsRightToLeftAlignment() || FViewInfo->IsBottomToTopAlignment();
  // Negating and swapping the X sides is its own inverse: {10, 0, 30, 20} becomes {-30, 0, -10,
  // 20} and back again. This lets to_control reuse it, provided it undoes the two steps in reverse
  // order.
  auto mirror = [&](TRect R) { return reversed ? TRect{-R.Right, R.Top, -R.Left, R.Bottom} : R; };
  auto to_row = [&](const TRect& R) { return mirror(vertical ? kxRectTranspose(R) : R); };
  auto to_control = [&](const TRect& R) { return vertical ? kxRectTranspose(mirror(R)) : mirror(R); };

  const TRect h = to_row(hit->GetVisibleRect());
  int x = after ? h.Right : h.Left;
  if (neighbour) {
    const TRect n = to_row(neighbour->GetVisibleRect());
    // The larger coordinate wins. After a hit tab that ends at 100, a neighbour that starts at 104
    // puts the mark at 104, while an overlapping one that starts at 98 leaves it at 100.
    x = after ? std::max<int>(n.Left, h.Right) : std::max<int>(n.Right, h.Left);
  }
  const int ys[2] = {h.Top, h.Bottom};
  // One 2 by 2 rectangle is centred on each end of the gap: x = 104 with a row top of 0 gives
  // {103, -1, 105, 1}.
  for (int k = 0; k < 2; ++k) ARects[std::size_t(k)] = to_control({x - 1, ys[k] - 1, x + 1, ys[k] + 1});
}

// Adds up both strips across the rows. The page needs at least one pixel: two strips of 30 in a
// control 60 high leave none, and both page and frame rectangles are then empty.
bool TkxPCCustomPainter::IsPageClientVisible() {
  const bool vertical = is_vertical(FViewInfo->GetTabPosition());
  const int rows = strip_thickness(FViewInfo->FExtendedTopOrLeftTabsRect, vertical) +
                   strip_thickness(FViewInfo->FExtendedBottomOrRightTabsRect, vertical);
  return rows < (vertical ? FViewInfo->GetWidth() : FViewInfo->GetHeight());
}

TRect TkxPCCustomPainter::CalculatePageClientRect() {
  if (!IsPageClientVisible()) return {};
  TRect result = DeflateRectForPosition(FViewInfo->GetControlBounds(), GetPageClientOffsets(),
                                        FViewInfo->GetTabPosition());
  return kxPCNormalizeRect(result);
}

// --- what styles build on --------------------------------------------------------------------------

TkxTabViewInfo* TkxPCCustomPainter::GetTabViewInfo(int ATabVisibleIndex) const {
  return FViewInfo->GetTabsViewInfo()->GetViewInfo(ATabVisibleIndex);
}

TkxPCImageList* TkxPCCustomPainter::ImagePainter() const {
  return FViewInfo->GetProperties()->GetImageList();
}

TkxPCImageList* TkxPCCustomPainter::HeaderButtonImagePainter() const {
  return FViewInfo->GetProperties()->GetCustomButtons()->GetHeaderImageList();
}

TkxPCImageList* TkxPCCustomPainter::TabButtonImagePainter() const {
  return FViewInfo->GetProperties()->GetCustomButtons()->GetTabImageList();
}

// Takes offsets whose Top means the tab side and turns them to the real sides first. A Top of 24
// in bounds {0, 0, 200, 100} gives {0, 24, 200, 100} for top tabs and {0, 0, 200, 76} for bottom
// tabs.
TRect TkxPCCustomPainter::DeflateRectForPosition(const TRect& ARect, const TRect& AOffsets,
                                                 TkxTabPosition ATabPosition) const {
  const TRect o = kxPCRotateRectSides(AOffsets, ATabPosition);
  return {ARect.Left + o.Left, ARect.Top + o.Top, ARect.Right - o.Right, ARect.Bottom - o.Bottom};
}

// A handler that freed the control drew the tab: nothing is left to draw it.
bool TkxPCCustomPainter::DoCustomDrawTab(int ATabVisibleIndex) {
  detail::tab_control_watch control(FViewInfo->GetIControl());
  return FViewInfo->GetProperties()->DoDrawTab(ATabVisibleIndex) || !control.alive();
}

void TkxPCCustomPainter::ExcludeTabClipRegion(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  if (CanPaintNatively()) return;
  TkxRegion* region = GetTabClipRegion(ACanvas, ATabVisibleIndex);
  // Limits the style's region to the tab's full rectangle before it is subtracted, so no more than
  // the tab's own area is lost to later painting. With native painting the clip stays as it is.
  region->Combine(NewObject<TkxRegion>(GetTabViewInfo(ATabVisibleIndex)->GetFullRect()), roIntersect);
  ACanvas->SetClipRegion(region, roSubtract);
}

void TkxPCCustomPainter::PaintTabButtons(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TkxRotationAngle angle = kxPCGetTextRotationAngle(FViewInfo);
  for (int i = 0; i < tab->GetButtonsCount(); ++i) {
    TkxPCCustomTabButtonViewInfo* button = tab->FButtonInfos->GetItem(i);
    const TRect r = button->FBounds;
    if (angle == ra0) {
      DrawTabButton(ACanvas, button, r);
      continue;
    }
    // DrawTabButton knows only upright buttons, so a turned one takes a detour over a bitmap. For
    // a quarter turn, a 16 by 20 button is drawn in a 20 by 16 bitmap, which is then turned back
    // to 16 by 20 and copied into place.
    TkxBitmap32 bitmap(r.Width(), r.Height());
    bitmap.Rotate(kxInverseRotation(angle));
    DrawTabButton(bitmap.GetkxCanvas(), button, bitmap.GetClientRect());
    bitmap.Rotate(angle);
    kxBlitRect(ACanvas->GetHandle(), bitmap.GetCanvas()->GetHandle(), r, {0, 0});
  }
}

// Translates the state for the shared painter. States without a counterpart here fall back to
// normal.
TkxButtonState detail::look_and_feel_state(TkxPCNavigatorButtonState AState) {
  switch (AState) {
  case nbsPressed:
    return kxbsPressed;
  case nbsHotTrack:
    return kxbsHot;
  case nbsDisabled:
    return kxbsDisabled;
  default:
    return kxbsNormal;
  }
}

// Close buttons carry no image. A style that shares the look-and-feel's buttons has them drawn by
// its painter; without one (no look-and-feel yet) the style draws its own.
void TkxPCCustomPainter::DrawTabButton(TkxCanvas* ACanvas, TkxPCCustomTabButtonViewInfo* AButton,
                                       const TRect& ARect) {
  const TkxPCNavigatorButtonState state = AButton->GetState();
  TkxCustomLookAndFeelPainter* shared = UsesLookAndFeelButtons() ? BaseLookAndFeelPainter() : nullptr;
  // The same number is the bit that HitAtTabCloseButton tests, so drawing and hit testing tell
  // close buttons apart in the same way.
  if (AButton->HitTestFlag() == 3) {
    if (shared)
      shared->DrawSmallCloseButton(ACanvas, ARect, detail::look_and_feel_state(state));
    else
      PaintTabCloseButton(ACanvas, ARect, state);
    return;
  }
  if (shared) {
    const TRect outsets = GetTabButtonBackgroundOutsets();
    const TRect background{ARect.Left - outsets.Left, ARect.Top - outsets.Top, ARect.Right + outsets.Right,
                           ARect.Bottom + outsets.Bottom};
    shared->DrawSmallButton(ACanvas, background, detail::look_and_feel_state(state));
  } else {
    PaintTabButton(ACanvas, ARect, state);
  }
  const int index = AButton->GetImageIndex();
  TkxPCImageList* images = TabButtonImagePainter();
  if (!kxImageIndexValid(images->GetBaseImages(), index)) return;
  const TSize size = images->GetRotatedImageSize();
  // Centres the image in the button's own rectangle and not in the grown background: a 16 pixel
  // image in a 20 pixel button starts 2 pixels in. A larger image sticks out on both sides.
  images->Draw(ACanvas, ARect.Left + (ARect.Width() - size.cx) / 2,
               ARect.Top + (ARect.Height() - size.cy) / 2, index, clNone, CanPaintNatively(),
               state != nbsDisabled, false);
}

// Draws the image alone, centred in the header button. An index outside the list means no image,
// and a disabled button passes its state on to the image.
void TkxPCCustomPainter::PaintHeaderButtonImage(TkxCanvas* ACanvas,
                                                TkxPCCustomHeaderButtonViewInfo* AButtonInfo) {
  const int index = AButtonInfo->GetImageIndex();
  TkxPCImageList* images = HeaderButtonImagePainter();
  if (!kxImageIndexValid(images->GetBaseImages(), index)) return;
  const TSize size = images->GetRotatedImageSize();
  const TRect& r = AButtonInfo->FBounds;
  images->Draw(ACanvas, r.Left + (r.Width() - size.cx) / 2, r.Top + (r.Height() - size.cy) / 2, index, clNone,
               CanPaintNatively(), AButtonInfo->GetState() != nbsDisabled, false);
}

// Only native painting asks the theme, using the state of this very tab. If the theme has no
// answer, the caller's default is returned.
TColor TkxPCCustomPainter::GetHighlightedTextColor(int ATabVisibleIndex, TColor ADefault) {
  if (!CanPaintNatively()) return clHighlightText;
  COLORREF color = 0;
  if (qxThemeGetColor(qxThemeHandleFor(totTab), TABP_TABITEM, GetTabThemeState(ATabVisibleIndex),
                      TMT_TEXTCOLOR, &color) == S_OK)
    return static_cast<TColor>(color);
  return ADefault;
}

int TkxPCCustomPainter::GetTabThemeState(int ATabVisibleIndex) const {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  // The main tab is tested first, so one that is also under the mouse yields 3 and not 2.
  if (tab->IsMainTab()) return 3;
  return tab->IsHotTrack() ? 2 : 1;
}

TkxBorders TkxPCCustomPainter::GetFrameBorders() const {
  return FViewInfo->HasPageBorders() ? kxBordersAll : TkxBorders{};
}

// The font is prepared afresh for each tab because it can differ between them. The sample text has
// a capital and a descender, so it measures the full line whatever the captions are. Without tabs
// the result is 0.
int TkxPCCustomPainter::GetMaxTextHeight() {
  TkxCanvas* canvas = FViewInfo->GetCanvas();
  TkxTabsViewInfo* tabs = FViewInfo->GetTabsViewInfo();
  int result = 0;
  for (int i = 0; i < tabs->ViewInfoCount(); ++i) {
    FViewInfo->PrepareTabCanvasFont(tabs->GetViewInfo(i), canvas);
    result = std::max(result, canvas->TextHeight(u"Zg"));
  }
  return result;
}

TSize TkxPCCustomPainter::GetImageSize() const { return ImagePainter()->GetBaseImageSize(); }
TSize TkxPCCustomPainter::TurnedImageSize() const { return ImagePainter()->GetRotatedImageSize(); }
// Uses the size before rotation and adds the border on both sides: a 16 pixel image with a border
// of 2 takes 20.
int TkxPCCustomPainter::ImageAreaWidth() const { return GetImageSize().cx + 2 * FViewInfo->GetImageBorder(); }
int TkxPCCustomPainter::ImageAreaHeight() const {
  return GetImageSize().cy + 2 * FViewInfo->GetImageBorder();
}
bool TkxPCCustomPainter::IsActivePageAssigned() const { return FViewInfo->IsActivePageAssigned(); }
bool TkxPCCustomPainter::IsActivePageColored() const { return FViewInfo->IsActivePageColored(); }
bool TkxPCCustomPainter::HasTabImages() const { return ImagePainter()->IsImagesAssigned(); }
// Raises OnGetImageIndex, which may free the control and this painter with it: the layout that
// measures then ends silently.
bool TkxPCCustomPainter::TabHasImage(int ATabVisibleIndex) const {
  const detail::tab_control_watch control(FViewInfo->GetIControl());
  const bool result = GetTabViewInfo(ATabVisibleIndex)->HasImage();
  // Abort throws, so the callers never get to use the freed tab or painter. The answer has to be
  // fetched first, since asking is what runs the handler.
  if (!control.alive()) Abort();
  return result;
}

void TkxPCCustomPainter::InvalidateTabRow(int ATabVisibleIndex) {
  FViewInfo->InvalidateRect(FViewInfo->GetTabExtendedRect(GetTabViewInfo(ATabVisibleIndex)), false);
}

// True means that the old clip was saved and that the caller owes one RestoreClip; after false
// there is nothing to restore. Without AIntersect the current clip is replaced, so whether it
// shows the rectangle doesn't matter and isn't tested.
bool TkxPCCustomPainter::SetClipToRect(TkxCanvas* ACanvas, const TRect& ARect, bool AIntersect) {
  if (ARect.IsEmpty() || (AIntersect && !ACanvas->RectVisible(ARect))) return false;
  ACanvas->SaveClipRegion();
  if (AIntersect)
    ACanvas->IntersectClipRect(ARect);
  else
    ACanvas->SetClipRegion(NewObject<TkxRegion>(ARect), roSet);
  return true;
}

void TkxPCCustomPainter::RestoreClip(TkxCanvas* ACanvas) { ACanvas->RestoreClipRegion(); }

// Maps a point of a shape drawn as for a top tab to the real side. For left and right tabs the
// shape is expected to start at ARect.Left and to end at ARect.Bottom, with its length along the
// rectangle's height. The -1 is there because the last pixel lies one before the right or bottom
// edge.
TPoint TkxPCCustomPainter::RotatePoint(const TRect& ARect, TkxTabPosition ATabPosition,
                                       const TPoint& APoint) {
  const TRect& r = ARect;
  const TPoint& q = APoint;
  switch (ATabPosition) {
  case tpBottom:
    // Flips top and bottom: in a rectangle from 0 to 20, y = 0 becomes 19 and y = 19 becomes 0.
    return {q.X, r.Top + r.Bottom - q.Y - 1};
  case tpLeft:
    // In {0, 0, 24, 80} the corner (0, 79) on the page side goes to (23, 79), the edge that faces
    // a page on the right. For right tabs the same corner goes to (0, 79).
    return {q.Y + r.Right - r.Bottom, r.Left + r.Bottom - q.X - 1};
  case tpRight:
    return {r.Left + r.Bottom - q.Y - 1, r.Left + r.Bottom - q.X - 1};
  default:
    return q;
  }
}

void TkxPCCustomPainter::DrawRotatedPolyline(TkxCanvas* ACanvas, const TRect& ARect, TColor AColor,
                                             TkxTabPosition ATabPosition,
                                             const std::vector<TPoint>& APoints) {
  // The closing pixel below reads the last point, so an empty list has to leave here.
  if (APoints.empty()) return;
  std::vector<TPoint> points(APoints);
  for (TPoint& p : points) p = RotatePoint(ARect, ATabPosition, p);
  ACanvas->GetPen()->SetColor(AColor);
  ACanvas->Polyline(points);
  // Lines leave out their last pixel.
  ACanvas->MoveTo(points.back().X, points.back().Y);
  // LineTo stops short of its end point, so this paints exactly the last point and not the pixel
  // to its right.
  ACanvas->LineTo(points.back().X + 1, points.back().Y);
}
