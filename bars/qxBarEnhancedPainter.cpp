/*
 * Paints a bar's grip as a single trimmed finger, and its mark as a thin border chosen by mark
 * state around an interior that the bar draws itself.
 */
#include "bars/qxBarEnhancedPainter.h"

#include "bars/qxBarPainterSupport.h"

using namespace qxbar_paint;

KX_CLASS_INFO(TqxBarEnhancedPainter) {}

// One finger, one pixel shorter at each end.
void TqxBarEnhancedPainter::DrawGripFingers(TCustomqxBarControl* ABarControl, HDC DC, const TRect& AFirst) {
  const TqxBarDockingStyle style = ABarControl->GetDockingStyle();
  TRect finger = AFirst;
  // The trim follows the finger's length: top and bottom docking cut the height, say 20 to 18, and
  // every other style cuts the width.
  if (style == dsTop || style == dsBottom)
    finger.Inflate(0, -1);
  else
    finger.Inflate(-1, 0);
  DrawGripFinger(ABarControl, DC, finger);
}

void TqxBarEnhancedPainter::BarDrawMarkBackground(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                                                  const TRect& R) {
  switch (ABarControl->GetMarkState()) {
  case msSelected:
    edge(DC, R, BDR_RAISEDINNER, BF_RECT);
    break;
  case msPressed:
    edge(DC, R, BDR_SUNKENOUTER, BF_RECT);
    break;
  default:
    FrameRect(DC, R.AsRECT(), ABrush);
    break;
  }
  // Passing the rectangle shrunk by one pixel keeps the border just drawn from being painted over.
  ABarControl->DrawNonClient(DC, deflated(R, 1), true, clNone, ABrush);
}
