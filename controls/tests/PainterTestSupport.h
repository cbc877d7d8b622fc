#pragma once
// The units painters draw with, started for a test's lifetime, and the base painter to draw with.

#include <gtest/gtest.h>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/tests/GraphicsTestSupport.h"

namespace painters_test {

using kx::graphics_test::CanvasBitmap;
using P_ = TkxCustomLookAndFeelPainter;

class PainterTest : public ::testing::Test {
protected:
  TqxUnitsScope Foundation{qxFoundationUnits()};
  TqxUnitsScope Painters{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  P_ Painter;
};

// The base painter under another style: the radio images of that style's kind.
class StyledPainter : public P_ {
  KX_CLASS(StyledPainter, P_)
  explicit StyledPainter(TkxLookAndFeelStyle AStyle) : FStyle(AStyle) {}
  TkxLookAndFeelStyle LookAndFeelStyle() override { return FStyle; }

private:
  TkxLookAndFeelStyle FStyle;
};

} // namespace painters_test
