// The Flat style: the Tabs style's notebook tabs with a single highlight and shadow line and an
// inner line in a light tone of the tab's own colour, single-pixel frames, never themed.

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "pagecontrol/kxPCPainters.h"

KX_CLASS_INFO(TkxPCFlatPainter) {}

// A null look-and-feel, or one that yields no painter for tabs, counts as no match.
bool TkxPCFlatPainter::HasLookAndFeel(TkxLookAndFeel* ALookAndFeel) {
  TkxCustomLookAndFeelPainter* painter = ALookAndFeel ? ALookAndFeel->GetAvailablePainter(totTab) : nullptr;
  return painter && painter->LookAndFeelStyle() == lfsFlat;
}

// Tied to the Tabs style's height, so a change there carries over: 20 there gives 18 here.
int TkxPCFlatPainter::GetHeaderButtonHeight() { return TkxPCTabsPainter::GetHeaderButtonHeight() - 2; }

int TkxPCFlatPainter::GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) {
  return TkxPCTabsPainter::GetNavigatorButtonWidth(AButton) - 2;
}

// The result is null when there is no painters manager, so a caller has to allow for that.
TkxCustomLookAndFeelPainter* TkxPCFlatPainter::BaseLookAndFeelPainter() {
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  return manager ? manager->GetPainter(lfsFlat) : nullptr;
}

// The main tab needs no room of its own towards the page: its body reaches it.
TkxRegion* TkxPCFlatPainter::GetTabClipRegion(TkxCanvas*, int ATabVisibleIndex) {
  return NewObject<TkxRegion>(GetTabViewInfo(ATabVisibleIndex)->GetVisibleRect());
}

TPoint TkxPCFlatPainter::GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                                TkxPCNavigatorButtonState AState) {
  // The fixed glyph positions are used only for buttons without extra height. Once there is any,
  // the standard painter works out the position from ARect instead.
  if (GetHeaderButtonsExtraHeight() != 0)
    return TkxPCStandardPainter::GetButtonGlyphPosition(ARect, AButton, AState);
  TPoint result = GetFixedButtonGlyphPosition(AButton, AState);
  --result.X;
  --result.Y;
  return result;
}

void TkxPCFlatPainter::PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect, TkxPCNavigatorButtonState AState) {
  // Pressing swaps the two colours, so the lit edge moves from the top left to the bottom right
  // and the button looks sunken.
  if (AState == nbsPressed)
    ACanvas->DrawComplexFrame(ARect, clBtnShadow, clBtnHighlight);
  else
    ACanvas->DrawComplexFrame(ARect, clBtnHighlight, clBtnShadow);
  // ARect is handed back as the area inside the frame: 10 to 30 becomes 11 to 29.
  ARect.Inflate(-1, -1);
}

void TkxPCFlatPainter::PaintFrameBorder(TkxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->DrawComplexFrame(ARect, clBtnHighlight, clBtnShadow);
}

void TkxPCFlatPainter::PaintTabBorder(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  // Right and Bottom lie just past the tab, so its last pixels are at R - 1 and B - 1. The side
  // towards the page gets no line in any position, which leaves the tab open to its page.
  const TRect full = tab->GetFullRect();
  const int L = full.Left, T = full.Top, R = full.Right, B = full.Bottom;
  const TColor light = kxPCLightColor(GetTabBodyColor(ATabVisibleIndex), 85);
  auto line = [&](TColor AColor, const std::vector<TPoint>& APoints) { DrawLine(ACanvas, AColor, APoints); };
  switch (tab->GetPaintingPosition()) {
  // For a tab of 50 by 20 at 0,0 the highlight climbs from 0,19 to 0,2, cuts the corner to 2,0,
  // runs to 47,0 and steps down to 48,1; the shadow takes over at 49,2.
  case tpTop:
    line(clBtnHighlight, {{L, B - 1}, {L, T + 2}, {L + 2, T}, {R - 3, T}, {R - 2, T + 1}});
    line(clBtnShadow, {{R - 1, T + 2}, {R - 1, B - 1}});
    line(light, {{L + 1, B - 1}, {L + 1, T + 2}, {L + 2, T + 1}, {R - 3, T + 1}, {R - 2, T + 2}, {R - 2, B - 1}});
    break;
  // Here the outer edge faces down, away from the light, so it is drawn in shadow. Only the left
  // side has the light inner line; the bottom and right sides have one in the button face colour.
  case tpBottom:
    line(clBtnHighlight, {{L, T}, {L, B - 3}, {L + 1, B - 2}});
    line(clBtnShadow, {{L + 2, B - 1}, {R - 3, B - 1}, {R - 1, B - 3}, {R - 1, T}});
    line(light, {{L + 1, T}, {L + 1, B - 3}});
    line(clBtnFace, {{L + 2, B - 2}, {R - 3, B - 2}, {R - 2, B - 3}, {R - 2, T}});
    break;
  // As with tabs on top, the light inner line follows all three closed sides.
  case tpLeft:
    line(clBtnShadow, {{R - 1, B - 1}, {L + 2, B - 1}});
    line(clBtnHighlight, {{L + 1, B - 2}, {L, B - 3}, {L, T + 2}, {L + 2, T}, {R - 1, T}});
    line(light, {{R - 1, B - 2}, {L + 2, B - 2}, {L + 1, B - 3}, {L + 1, T + 2}, {L + 2, T + 1}, {R - 1, T + 1}});
    break;
  // The light inner line runs along the top only; the right and bottom sides take the face colour.
  case tpRight:
    line(clBtnHighlight, {{L, T}, {R - 3, T}, {R - 2, T + 1}});
    line(clBtnShadow, {{R - 1, T + 2}, {R - 1, B - 3}, {R - 3, B - 1}, {L, B - 1}});
    line(light, {{L, T + 1}, {R - 3, T + 1}});
    line(clBtnFace, {{R - 2, T + 2}, {R - 2, B - 3}, {R - 3, B - 2}, {L, B - 2}});
    break;
  }
  PaintTabCorners(ACanvas, ATabVisibleIndex);
}
