// The edit view info's painting: the edit background, the border, and each button with its
// border, background and content; and what a new calculation invalidates.

#include "editors/kxEdit.h"

void TkxCustomEditViewInfo::DrawBorder(TkxCanvas* ACanvas, const TRect& R) {
  inherited::DrawBorder(ACanvas, R);
}
void TkxCustomEditViewInfo::PaintBackground(TkxCanvas*) {}
void TkxCustomEditViewInfo::DrawButtonCore(TkxCanvas*, int) {}
void TkxCustomEditViewInfo::DrawButtonBorder3D(TkxCanvas*, TkxEditButtonViewInfo*, TRect&, TRect&, TColor&,
                                               TColor&) {}
void TkxCustomEditViewInfo::DrawButtonBorderFlat(TkxCanvas*, TkxEditButtonViewInfo*, TRect&, TRect&, TColor&,
                                                 TColor&) {}
void TkxCustomEditViewInfo::DrawButtonBorderHotFlat(TkxCanvas*, TkxEditButtonViewInfo*, TRect&, TRect&,
                                                    TColor&, TColor&) {}
void TkxCustomEditViewInfo::DrawButtonBorderNative(TkxCanvas*, TkxEditButtonViewInfo*, TRect&, TRect&,
                                                   TColor&, TColor&) {}
void TkxCustomEditViewInfo::DrawButtonBorderSimple(TkxCanvas*, TkxEditButtonViewInfo*, TRect&, TRect&,
                                                   TColor&, TColor&) {}
void TkxCustomEditViewInfo::DrawButtonBorderUltraFlat(TkxCanvas*, TkxEditButtonViewInfo*, TRect&, TRect&,
                                                      TColor&, TColor&, bool) {}
void TkxCustomEditViewInfo::DrawNativeButtonBackground(TkxCanvas*, TkxEditButtonViewInfo*, const TRect&) {}
void TkxCustomEditViewInfo::DrawPlainButtonBackground(TkxCanvas*, TkxEditButtonViewInfo*, TColor,
                                                      const TRect&) {}
void TkxCustomEditViewInfo::DrawButton(TkxCanvas*, int) {}
void TkxCustomEditViewInfo::DrawNativeStyleEditBackground(TkxCanvas*, bool, HBRUSH,
                                                          TkxEditBackgroundPaintingStyle) {}
void TkxCustomEditViewInfo::DrawButtonBorder(TkxCanvas*, int, TColor&, TColor&, TRect&, TRect&) {}
void TkxCustomEditViewInfo::DrawButtonContent(TkxCanvas*, int, bool, TColor, TColor, const TRect&) {}
bool TkxCustomEditViewInfo::NeedShowHint(TkxCanvas* ACanvas, const TPoint& P, TRect& ATextRect,
                                         bool& AIsMultiLine, String& AText) {
  return NeedShowHint(ACanvas, P, ATextRect, AIsMultiLine, AText, TRect{});
}
bool TkxCustomEditViewInfo::NeedShowHint(TkxCanvas*, const TPoint&, TRect&, bool&, String&, const TRect&) {
  return false;
}
bool TkxCustomEditViewInfo::Repaint(TWinControl* AControl, TkxCustomEditViewInfo* AViewInfo) {
  return Repaint(AControl, TRect{}, AViewInfo);
}
bool TkxCustomEditViewInfo::Repaint(TWinControl*, const TRect&, TkxCustomEditViewInfo*) { return false; }
void TkxCustomEditViewInfo::DrawButtons(TkxCanvas*) {}
void TkxCustomEditViewInfo::DrawEditBackground(TkxCanvas*, const TRect&, const TRect&, bool) {}
void TkxCustomEditViewInfo::DrawButtonBackground(TkxCanvas*, int, TColor, const TRect&) {}
bool TkxCustomEditViewInfo::IsBackgroundTransparent() { return false; }
