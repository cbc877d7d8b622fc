#pragma once
// The standard look with a slimmer gripper of one finger, a wider menu separator indent, quick
// customizing and a framed toolbar mark: the painter of the manager's default style.

#include "bars/qxBarStandardPainter.h"

class TqxBarEnhancedPainter : public TqxBarStandardPainter {
  KX_CLASS(TqxBarEnhancedPainter, TqxBarStandardPainter)
  using TqxBarStandardPainter::TqxBarStandardPainter;

  int BeforeFingersSize() override { return 1; }
  int FingersSize(TCustomqxBarControl* ABarControl) override {
    return GripperSize(ABarControl) + BeforeFingersSize() + 2;
  }
  int SubMenuBeginGroupIndent() override { return 12; }
  bool BarAllowQuickCustomizing() override { return true; }
  void BarDrawMarkBackground(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                             const TRect& R) override;

protected:
  // The single-colour chevrons of the base.
  void BarDrawTruncationChevrons(TqxBarControl* ABarControl, HDC DC, int AOffset) override {
    TqxBarPainter::BarDrawTruncationChevrons(ABarControl, DC, AOffset);
  }
  void DrawGripFingers(TCustomqxBarControl* ABarControl, HDC DC, const TRect& AFirst) override;
};
