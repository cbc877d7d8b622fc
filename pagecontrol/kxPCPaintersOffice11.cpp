// The Office-2003 style: the ultra-flat rows in the Office-2003 colour set. Rows, tabs without a
// colour of their own and the navigator buttons show gradients across the rows; a tab with its own
// colour is a flat fill. The frame lies around the tabs as well, drawn by the background, which is
// the border colour.

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/qxOffice11.h"
#include "pagecontrol/kxPCPainters.h"

KX_CLASS_INFO(TkxPCOffice11Painter) {}

bool TkxPCOffice11Painter::HasLookAndFeel(TkxLookAndFeel* ALookAndFeel) {
  // A skinned look-and-feel is refused before its painter is asked for, so it cannot match here
  // even if that painter reports the Office 11 style.
  if (!ALookAndFeel || ALookAndFeel->GetSkinPainter()) return false;
  TkxCustomLookAndFeelPainter* painter = ALookAndFeel->GetAvailablePainter(totTab);
  return painter && painter->LookAndFeelStyle() == lfsOffice11;
}

TkxCustomLookAndFeelPainter* TkxPCOffice11Painter::BaseLookAndFeelPainter() {
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  return manager ? manager->GetPainter(lfsOffice11) : nullptr;
}

// --- colours -------------------------------------------------------------------------------------------

bool TkxPCOffice11Painter::IsGradient() const { return FViewInfo->GetOptions().Contains(pcoGradient); }

// Rows at the left or right stand upright, so a gradient across them runs horizontally.
bool TkxPCOffice11Painter::IsGradientHorizontal() const {
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  return position == tpLeft || position == tpRight;
}

// Without the gradient option both results are the same mix, so callers can go on painting a
// gradient and get a flat fill.
void TkxPCOffice11Painter::GetGradientPair(TColor AColor1, TColor AColor2, TColor& AResult1,
                                           TColor& AResult2) const {
  if (IsGradient()) {
    AResult1 = AColor1;
    AResult2 = AColor2;
  } else {
    AResult1 = AResult2 = qxMixColors(AColor1, AColor2, 50);
  }
}

TColor TkxPCOffice11Painter::GetBorderColor() { return qxOffice11Color21; }

TColor TkxPCOffice11Painter::GetDefaultPageColor() {
  return qxMixColors(qxOffice11Color0, qxOffice11Color1, 50);
}

// The highlight colour wins over the tab's own. A result of clDefault means that the tab has no
// flat colour, and PaintTabGradient then paints the gradient.
TColor TkxPCOffice11Painter::GetTabBodyColor(int ATabVisibleIndex) {
  if (GetTabViewInfo(ATabVisibleIndex)->IsHighlighted()) return GetHighlightColor();
  return GetTabAssignedColor(ATabVisibleIndex);
}

// Such a tab's body is its row's gradient, which the row paints after its tabs.
bool TkxPCOffice11Painter::IsTabClipDeferred(int ATabVisibleIndex) {
  // The main tab is left out because its gradient uses a different colour pair from the row's.
  return !GetTabViewInfo(ATabVisibleIndex)->IsMainTab() && GetTabBodyColor(ATabVisibleIndex) == clDefault;
}

// Gives the main tab's colour where it meets the page. The gradient runs from colour 22 at the top
// or left to 23 at the bottom or right: tabs on top meet the page at their lower end and give 23,
// tabs at the bottom give 22. Without gradients it is the same mix that GetGradientPair makes, and
// the two must stay alike. A main index of -1 means there is no main tab to ask for a colour.
TColor TkxPCOffice11Painter::GetMainTabColor() {
  const int main = FViewInfo->GetMainTabVisibleIndex();
  const TColor color = main == -1 ? clDefault : GetTabAssignedColor(main);
  if (color != clDefault) return color;
  if (!IsGradient()) return qxMixColors(qxOffice11Color22, qxOffice11Color23, 50);
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  return position == tpBottom || position == tpRight ? qxOffice11Color22 : qxOffice11Color23;
}

TColor TkxPCOffice11Painter::GetButtonGlyphColor(TkxPCNavigatorButtonState AState) {
  return AState == nbsDisabled ? qxOffice11Color31 : qxOffice11Color30;
}

void TkxPCOffice11Painter::GetTabGradientColors(int ATabVisibleIndex, bool AFlip, TColor& AColor1,
                                                TColor& AColor2) {
  // An index of -1 stands for no tab, as when a button face is painted, and takes the ordinary
  // pair. It has to be tested before the tab's view info is fetched.
  const bool main = ATabVisibleIndex != -1 && GetTabViewInfo(ATabVisibleIndex)->IsMainTab();
  GetGradientPair(main ? qxOffice11Color22 : qxOffice11Color0, main ? qxOffice11Color23 : qxOffice11Color1,
                  AColor1, AColor2);
  // Swapping has no effect with gradients off, since both colours are then equal.
  if (AFlip) std::swap(AColor1, AColor2);
}

// --- sizes ---------------------------------------------------------------------------------------------

TRect TkxPCOffice11Painter::GetPageClientOffsets() {
  TRect result = TkxPCUltraFlatPainter::GetPageClientOffsets();
  // Makes room for the one-pixel line that PaintFarSideLine draws just outside the client bounds.
  // Both depend on NeedsFarSideLine, so the room and the line come and go together.
  if (NeedsFarSideLine()) ++result.Bottom;
  return result;
}

TPoint TkxPCOffice11Painter::GetTabSeparatorIndents() {
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  return position == tpTop || position == tpLeft ? TPoint{0, 2} : TPoint{3, -1};
}

// The frame's band on the tab side, inside the frame.
TRect TkxPCOffice11Painter::GetPageJoinRect() {
  // With the tabs hidden there is nothing to join, and the result is empty. Otherwise the band is
  // two pixels thick: a frame of 0, 0, 200, 100 with tabs at the bottom gives 0, 98, 200, 100.
  if (!FViewInfo->IsTabsVisible()) return {};
  const TRect f = GetFrameRect();
  switch (FViewInfo->GetTabPosition()) {
  case tpBottom:
    return {f.Left, f.Bottom - 2, f.Right, f.Bottom};
  case tpLeft:
    return {f.Left, f.Top, f.Left + 2, f.Bottom};
  case tpRight:
    return {f.Right - 2, f.Top, f.Right, f.Bottom};
  default:
    return {f.Left, f.Top, f.Right, f.Top + 2};
  }
}

// The page gradient is stretched over the whole client area, so a new size changes colours in the
// part that was already visible too.
bool TkxPCOffice11Painter::NeedsRedrawOnResize() {
  const TkxPCOptions options = FViewInfo->GetOptions();
  return options.Contains(pcoGradient) && options.Contains(pcoGradientClientArea);
}

bool TkxPCOffice11Painter::NeedsFarSideLine() {
  if (IsFrameVisible()) return false;
  const TkxTabPosition position = FViewInfo->GetTabPosition();
  const int topLeftRows = FViewInfo->FTopOrLeftPartRowCount;
  // Some rows may lie on the side opposite the tab position, and the page then needs a border
  // there. With tabs on top, 3 rows of which 2 are in the top part leave 1 at the bottom, so the
  // answer is true. For tabs at the bottom or right, a single row in the top or left part is
  // enough.
  return position == tpTop || position == tpLeft ? topLeftRows != FViewInfo->FRowCount : topLeftRows != 0;
}

// --- painting ------------------------------------------------------------------------------------------

void TkxPCOffice11Painter::PaintPageClientBackground(TkxCanvas* ACanvas) {
  const bool gradient = IsGradient() && FViewInfo->GetOptions().Contains(pcoGradientClientArea);
  // An active page with its own colour takes precedence over the client area gradient.
  if (IsActivePageColored() || !gradient) {
    TkxPCUltraFlatPainter::PaintPageClientBackground(ACanvas);
    return;
  }
  qxPaintGradient(ACanvas->GetHandle(), GetPageClientBounds(), qxOffice11Color0, qxOffice11Color1,
                  IsGradientHorizontal());
}

void TkxPCOffice11Painter::PaintPageClientArea(TkxCanvas* ACanvas) {
  PaintFarSideLine(ACanvas);
  TkxPCUltraFlatPainter::PaintPageClientArea(ACanvas);
}

void TkxPCOffice11Painter::PaintFarSideLine(TkxCanvas* ACanvas) {
  if (!NeedsFarSideLine()) return;
  // The line goes on the side away from the tabs, one pixel outside the client bounds. With tabs
  // on top and bounds of 0, 20, 200, 100 it fills 0, 100, 200, 101.
  const TRect r = GetPageClientBounds();
  TRect line;
  switch (FViewInfo->GetTabPosition()) {
  case tpBottom:
    line = {r.Left, r.Top - 1, r.Right, r.Top};
    break;
  case tpLeft:
    line = {r.Right, r.Top, r.Right + 1, r.Bottom};
    break;
  case tpRight:
    line = {r.Left - 1, r.Top, r.Left, r.Bottom};
    break;
  default:
    line = {r.Left, r.Bottom, r.Right, r.Bottom + 1};
  }
  ACanvas->FillRect(line, GetBorderColor());
}

void TkxPCOffice11Painter::PaintFrame(TkxCanvas* ACanvas) {
  if (!IsPageClientVisible()) return;
  TRect r = GetPageClientBounds();
  // The frame is drawn around the client area, so it takes no pixels from it.
  r.Inflate(1, 1);
  ACanvas->FrameRect(r, GetBorderColor());
}

// A tab's body is the part of its row's gradient that lies under it.
void TkxPCOffice11Painter::FillTabBody(TkxCanvas* ACanvas, const TRect& ARect, int ATabVisibleIndex, TColor) {
  // On false the method leaves without RestoreClip; only a successful call is paired with one. The
  // catch block keeps that pairing when painting throws, so the narrowed clip does not outlive the
  // method.
  if (!SetClipToRect(ACanvas, ARect, true)) return;
  try {
    // The gradient is measured over the whole row less its separator, not over the tab, so that
    // tabs side by side show one unbroken gradient. The clip confines it to this tab. The colour
    // parameter is ignored, as PaintTabGradient finds the colour from the index.
    const TRect g =
        DeflateRectForPosition(GetTabRowRect(ATabVisibleIndex, false), {0, 0, 0, GetRowSeparatorWidth()},
                               GetTabViewInfo(ATabVisibleIndex)->GetPaintingPosition());
    PaintTabGradient(ACanvas, g, false, IsGradientHorizontal(), ATabVisibleIndex);
  } catch (...) {
    RestoreClip(ACanvas);
    throw;
  }
  RestoreClip(ACanvas);
}

void TkxPCOffice11Painter::PaintTabBody(TkxCanvas* ACanvas, const TRect& R, int ATabVisibleIndex) {
  PaintTabGradient(ACanvas, R, false, IsGradientHorizontal(), ATabVisibleIndex);
}

void TkxPCOffice11Painter::PaintTabGradient(TkxCanvas* ACanvas, const TRect& R, bool AFlip, bool AVertical,
                                            int ATabVisibleIndex) {
  TColor c1, c2;
  GetTabGradientColors(ATabVisibleIndex, AFlip, c1, c2);
  // The test for -1 must stay first, because GetTabBodyColor looks up the tab by its index. A
  // coloured tab still receives the gradient pair, for the line along its page side.
  if (ATabVisibleIndex == -1 || GetTabBodyColor(ATabVisibleIndex) == clDefault)
    qxPaintGradient(ACanvas->GetHandle(), R, c1, c2, AVertical);
  else
    PaintColoredTab(ACanvas, R, ATabVisibleIndex, c1, c2);
}

// A tab that is not the main one keeps the band's colour along its page side.
void TkxPCOffice11Painter::PaintColoredTab(TkxCanvas* ACanvas, TRect R, int ATabVisibleIndex, TColor AColor1,
                                           TColor AColor2) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  if (!tab->IsMainTab()) {
    // The colour for the edge is the end of the gradient nearest the page: the second for tabs at
    // the top or left, the first for those at the bottom or right.
    switch (tab->GetPaintingPosition()) {
    case tpBottom:
      kxPCDrawEdges(ACanvas, R, {bTop}, {AColor1}, false);
      break;
    case tpLeft:
      kxPCDrawEdges(ACanvas, R, {bRight}, {AColor2}, false);
      break;
    case tpRight:
      kxPCDrawEdges(ACanvas, R, {bLeft}, {AColor1}, false);
      break;
    default:
      kxPCDrawEdges(ACanvas, R, {bBottom}, {AColor2}, false);
    }
  }
  ACanvas->FillRect(R, GetTabBodyColor(ATabVisibleIndex));
}

void TkxPCOffice11Painter::PaintMainTabOutline(TkxCanvas* ACanvas, const TRect& R) {
  PaintMainTabSides(ACanvas, R, GetBorderColor(), GetBorderColor());
}

// A shadow line with a light one a pixel down and along.
void TkxPCOffice11Painter::PaintTabSeparator(TkxCanvas* ACanvas, const TRect& R) {
  TRect r{R.Left, R.Top, R.Right - 1, R.Bottom - 1};
  ACanvas->FillRect(r, qxOffice11Color14);
  ACanvas->ExcludeClipRect(r);
  r.Offset(1, 1);
  ACanvas->FillRect(r, qxOffice11Color15);
  ACanvas->ExcludeClipRect(r);
}

void TkxPCOffice11Painter::PaintRowSeparator(TkxCanvas* ACanvas, TRect& R, int ARow) {
  PaintRowSeparatorLines(ACanvas, R, {GetBackgroundColor()}, GetRowPaintingPosition(ARow));
}

// --- navigator buttons ---------------------------------------------------------------------------------

void TkxPCOffice11Painter::FillButtonFace(TkxCanvas* ACanvas, const TRect& ARect,
                                          TkxPCNavigatorButtonState AState) {
  if (!SetClipToRect(ACanvas, ARect, true)) return;
  try {
    // The face is cut from a gradient over the first row's full band, so a button blends with the
    // row beside it. Without a row the button's own rectangle serves as the band.
    TRect band = GetRowRect(0);
    if (band.IsEmpty()) band = ARect;
    TColor c1, c2;
    switch (AState) {
    case nbsHotTrack:
      GetGradientPair(qxOffice11Color22, qxOffice11Color23, c1, c2);
      qxPaintGradient(ACanvas->GetHandle(), band, c1, c2, IsGradientHorizontal());
      break;
    case nbsPressed:
      GetGradientPair(qxOffice11Color24, qxOffice11Color25, c1, c2);
      qxPaintGradient(ACanvas->GetHandle(), band, c1, c2, IsGradientHorizontal());
      break;
    // The remaining states, disabled included, pass -1 and so look like the row behind a tab that
    // is not the main one.
    default:
      PaintTabBody(ACanvas, band, -1);
    }
  } catch (...) {
    RestoreClip(ACanvas);
    throw;
  }
  RestoreClip(ACanvas);
}

void TkxPCOffice11Painter::PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect,
                                             TkxPCNavigatorButtonState AState) {
  // A disabled control greys the border whatever state the button itself is in.
  const bool disabled = !FViewInfo->IsEnabled() || AState == nbsDisabled;
  ACanvas->FrameRect(ARect, disabled ? qxOffice11Color31 : GetBorderColor());
  // ARect comes back without the border, one pixel smaller on each side.
  ARect.Inflate(-1, -1);
}
