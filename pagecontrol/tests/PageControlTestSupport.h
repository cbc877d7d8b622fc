#pragma once
// What the tests of real page controls share: a fixture that starts the units the controls and
// their painters need, and a window's pixel value of a colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeels.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "platform/framework/tests/ControlTestSupport.h"

namespace pc_test {

// The colour as a captured window's pixel holds it (0xRRGGBB).
inline std::uint32_t rgb(TColor AColor) {
  const auto c = static_cast<std::uint32_t>(ColorToRGB(AColor));
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

class PageControlUnitsTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    TqxUnitTable units{&kxLookAndFeelsUnit};
    for (const TqxUnitTable* table : {&qxFoundationUnits(), &kxControlsUnits(), &kxPageControlUnits()})
      units.insert(units.end(), table->begin(), table->end());
    FUnits = std::make_unique<TqxUnitsScope>(units);
  }
  void TearDown() override {
    ControlTest::TearDown();
    FUnits.reset();
  }

private:
  std::unique_ptr<TqxUnitsScope> FUnits;
};

} // namespace pc_test
