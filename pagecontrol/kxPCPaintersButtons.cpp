// The push-button styles: Buttons draws raised 3D buttons, FlatButtons plain faces with an etched
// separator between neighbours of a row. Neither joins the main tab to the page.

#include "controls/kxLookAndFeelPaintersManager.h"
#include "pagecontrol/kxPCPainters.h"

// Draws tabs as push buttons. The common base settles each tab's colour, its content offsets and
// whether it looks pushed in; the two styles supply the shape. HasThickTabBorder is the shared
// decision: ApplyPressedShift uses it to move the content and PaintTabShape to choose the frame,
// so content and frame have to agree on it. FlatButtons also extends PaintTab, adding a separator
// in the gap after a tab once the tab itself is done.
KX_CLASS_INFO(TkxPCButtonedPainter) {}
KX_CLASS_INFO(TkxPCButtonsPainter) {}
KX_CLASS_INFO(TkxPCFlatButtonsPainter) {}

// --- the common base -----------------------------------------------------------------------------------

bool TkxPCButtonedPainter::HasThickTabBorder(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  // Tracking overrules the other states here, so a tracked main tab gives false. FlatButtons then
  // draws it with the one-pixel frame instead of the two-pixel one.
  return !tab->IsTracking() && (tab->IsPressed() || tab->IsSelected() || tab->IsMainTab());
}

void TkxPCButtonedPainter::ApplyPressedShift(int ATabVisibleIndex, TPoint& AOffsets) {
  if (!IsTabPressable() || !HasThickTabBorder(ATabVisibleIndex)) return;
  // The shift follows the text direction: offsets of {4, 4} become {5, 3} normally and {3, 5} for
  // raPlus90.
  const int step = FViewInfo->GetTextRotationAngle() == raPlus90 ? -1 : 1;
  AOffsets.X += step;
  AOffsets.Y -= step;
}

void TkxPCButtonedPainter::PaintFocusRect(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TRect r = GetTabViewInfo(ATabVisibleIndex)->GetFullRect();
  r.Inflate(-1, -1);
  DrawTabFocusRect(ACanvas, ATabVisibleIndex, r);
}

int TkxPCButtonedPainter::GetButtonsAreaHorzIndent() { return FViewInfo->IsTabsContainer() ? 2 : 0; }
int TkxPCButtonedPainter::GetButtonsAreaVertIndent() { return FViewInfo->IsTabsContainer() ? 2 : 0; }

TPoint TkxPCButtonedPainter::GetTabImageOnlyOffsets(int ATabVisibleIndex) {
  TPoint result{0, 0};
  ApplyPressedShift(ATabVisibleIndex, result);
  return result;
}

TkxCustomLookAndFeelPainter* TkxPCButtonedPainter::BaseLookAndFeelPainter() {
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  // The result is null when there is no painters manager, so callers have to allow for that.
  return manager ? manager->GetPainter(lfsStandard) : nullptr;
}

TColor TkxPCButtonedPainter::GetTabBodyColor(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  // The first match wins: highlighting, then a colour assigned to the tab, then the default for
  // main or other tabs. clDefault stands for no assigned colour.
  if (tab->IsHighlighted()) return GetHighlightColor();
  const TColor color = GetTabAssignedColor(ATabVisibleIndex);
  if (color != clDefault) return color;
  return tab->IsMainTab() ? clBtnHighlight : clBtnFace;
}

TPoint TkxPCButtonedPainter::GetTabContentOffsets(int ATabVisibleIndex) {
  TPoint result = HasTabImages() ? TPoint{3, 4} : TPoint{4, 4};
  ApplyPressedShift(ATabVisibleIndex, result);
  // This correction runs opposite to the pressed shift for raPlus90. A raised tab with an image
  // goes from {3, 4} to {4, 3}; a pressed one goes to {2, 5} and then back to {3, 4}.
  if (IsTabPressable() && HasTabImages() && FViewInfo->GetTextRotationAngle() == raPlus90) {
    ++result.X;
    --result.Y;
  }
  return result;
}

TPoint TkxPCButtonedPainter::GetCompactTabContentOffsets(int ATabVisibleIndex) {
  return GetTabContentOffsets(ATabVisibleIndex);
}

TRect TkxPCButtonedPainter::CalculateTabsAreaOffsets() {
  TRect result = TkxPCStandardPainter::CalculateTabsAreaOffsets();
  result.Top += 2;
  return result;
}

TPoint TkxPCButtonedPainter::GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                                    TkxPCNavigatorButtonState AState) {
  if (GetHeaderButtonsExtraHeight() != 0)
    return TkxPCStandardPainter::GetButtonGlyphPosition(ARect, AButton, AState);
  // Without extra header height the glyph position is a fixed one, and ARect plays no part in it.
  return GetFixedButtonGlyphPosition(AButton, AState);
}

// --- Buttons -------------------------------------------------------------------------------------------

// A tab being dragged shows as pushed in, so the user sees what is held.
bool TkxPCButtonsPainter::HasThickTabBorder(int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  return tab->IsTracking() || tab->IsPressed() || tab->IsSelected() || tab->IsMainTab();
}

void TkxPCButtonsPainter::PaintTabShape(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TRect r = GetTabViewInfo(ATabVisibleIndex)->GetFullRect();
  // The branches use the same four colours with light and dark swapped, which turns a raised edge
  // into a sunken one.
  if (HasThickTabBorder(ATabVisibleIndex)) {
    ACanvas->DrawComplexFrame(r, cl3DDkShadow, clBtnHighlight);
    r.Inflate(-1, -1);
    ACanvas->DrawComplexFrame(r, clBtnShadow, cl3DLight);
  } else {
    ACanvas->DrawComplexFrame(r, clBtnHighlight, cl3DDkShadow);
    r.Inflate(-1, -1);
    ACanvas->DrawComplexFrame(r, cl3DLight, clBtnShadow);
  }
  // One shrink has already happened in either branch, so this second one clears the whole
  // two-pixel frame: a 100 by 20 tab gets a 96 by 16 body.
  r.Inflate(-1, -1);
  ACanvas->FillRect(r, GetTabBodyColor(ATabVisibleIndex));
}

// --- FlatButtons ---------------------------------------------------------------------------------------

void TkxPCFlatButtonsPainter::PaintTabShape(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  TRect r = tab->GetFullRect();
  // The inset equals the thickness of the frame drawn below, so the fill neither covers the frame
  // nor leaves a gap. It stays 0 for a tab without a frame.
  int inset = 0;
  if (HasThickTabBorder(ATabVisibleIndex)) {
    DrawButton3DFrame(ACanvas, r, false, true);
    inset = 2;
  } else if (tab->IsHotTrack() || tab->IsTracking()) {
    ACanvas->DrawComplexFrame(r, clBtnHighlight, clBtnShadow);
    inset = 1;
  }
  r.Inflate(-inset, -inset);
  ACanvas->FillRect(r, GetTabBodyColor(ATabVisibleIndex));
}

void TkxPCFlatButtonsPainter::PaintTab(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  detail::tab_painting_watch control(FViewInfo);
  TkxPCButtonedPainter::PaintTab(ACanvas, ATabVisibleIndex);
  // alive() has to be asked first, because HasSeparator and PaintSeparator both read the view info
  // again after the tab has been painted.
  if (control.alive() && HasSeparator(ATabVisibleIndex)) PaintSeparator(ACanvas, ATabVisibleIndex);
}

bool TkxPCFlatButtonsPainter::HasSeparator(int ATabVisibleIndex) {
  int first, last;
  FViewInfo->InitializeVisibleTabRange(first, last);
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  // Without rotation the neighbour is the next index in the same row. With tabs 0 to 2 in one row
  // and 3 to 4 in the next, tabs 0, 1 and 3 get a separator. The test against last also keeps the
  // index + 1 lookup in range.
  if (!FViewInfo->ActuallyRotate())
    return ATabVisibleIndex < last && GetTabViewInfo(ATabVisibleIndex + 1)->FVisibleRow == tab->FVisibleRow;
  // With rotation the neighbour lies in the next visible row, so the last row has none. The loop
  // then looks for a tab there that starts at the same coordinate.
  if (FViewInfo->FRowCount <= 1 || tab->FVisibleRow >= FViewInfo->FRowCount - 1) return false;
  const bool horizontal = IsHorizontalRow();
  const TRect r = tab->GetFullRect();
  for (int i = first; i <= last; ++i) {
    TkxTabViewInfo* other = GetTabViewInfo(i);
    if (other->FVisibleRow != tab->FVisibleRow + 1) continue;
    const TRect o = other->GetFullRect();
    if (horizontal ? o.Left == r.Left : o.Top == r.Top) return true;
  }
  return false;
}

// The gap after the tab gets a shadow and a highlight line across it and the control's colour
// elsewhere, and then leaves the clip.
void TkxPCFlatButtonsPainter::PaintSeparator(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  const int a = GetTabSpacing().X;
  // Centres the two lines in the gap: a gap of 6 gives c = 2, so they lie at 2 and 3 with two
  // pixels free on each side.
  const int c = (a - 2) / 2;
  const TRect r = GetTabViewInfo(ATabVisibleIndex)->GetFullRect();
  const bool vertical = FViewInfo->IsVerticalText();
  TRect g;
  if (vertical)
    g = FViewInfo->IsBottomToTopAlignment() ? TRect{r.Left, r.Top - a, r.Right, r.Top}
                                            : TRect{r.Left, r.Bottom, r.Right, r.Bottom + a};
  else
    g = FViewInfo->IsRightToLeftAlignment() ? TRect{r.Left - a, r.Top, r.Left, r.Bottom}
                                            : TRect{r.Right, r.Top, r.Right + a, r.Bottom};
  if (g.IsEmpty() || !ACanvas->RectVisible(g)) return;
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(g);
  auto line = [&](TColor AColor, TPoint A, TPoint B) {
    ACanvas->GetPen()->SetColor(AColor);
    ACanvas->MoveTo(A.X, A.Y);
    ACanvas->LineTo(B.X, B.Y);
    // The end point is set separately because a line drawn with LineTo leaves out its last pixel.
    ACanvas->SetPixel(B.X, B.Y, AColor);
  };
  TRect lines;
  if (vertical) {
    const int y = g.Top + c;
    line(clBtnShadow, {g.Left + 1, y}, {g.Right - 2, y});
    line(clBtnHighlight, {g.Left + 1, y + 1}, {g.Right - 2, y + 1});
    lines = {g.Left + 1, y, g.Right - 1, y + 2};
  } else {
    const int x = g.Left + c;
    line(clBtnShadow, {x, g.Top + 1}, {x, g.Bottom - 2});
    line(clBtnHighlight, {x + 1, g.Top + 1}, {x + 1, g.Bottom - 2});
    lines = {x, g.Top + 1, x + 2, g.Bottom - 1};
  }
  // The finished lines leave the clip so that the fill of the whole gap does not paint over them.
  ACanvas->ExcludeClipRect(lines);
  ACanvas->FillRect(g, FViewInfo->GetColor());
  ACanvas->RestoreClipRegion();
  // This has to come after the restore, which would otherwise bring the gap back into the clip.
  ACanvas->ExcludeClipRect(g);
}
