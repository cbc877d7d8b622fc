#include "editors/tests/TestSupport.h"

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/settings.h"

void EditorsOnScreenTest::SetUp() {
  kx::win::UseManualClock();
  kx::display::UseHeadlessDisplay(1920, 1080);
  TqxUnitTable units = qxFoundationUnits();
  units.insert(units.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
  units.insert(units.end(), kxControlsUnits().begin(), kxControlsUnits().end());
  units.insert(units.end(), kxEditorsUnits().begin(), kxEditorsUnits().end());
  FUnits = std::make_unique<TqxUnitsScope>(units);
  kx::win::InjectMouseMove({1900, 1060});
  Pump();
}

void EditorsOnScreenTest::TearDown() {
  // A form takes its editors and their pop-ups with it.
  while (Screen->GetFormCount() > 0) Screen->GetForm(Screen->GetFormCount() - 1)->Free();
  Pump();
  FUnits.reset();
  kx::win::ResetSystemParameters();
  kx::win::UseRealClock();
}

void EditorsOnScreenTest::Pump() {
  MSG msg;
  while (Application->ProcessMessage(msg)) {
  }
}

POINT EditorsOnScreenTest::At(TControl* AControl, int X, int Y) {
  const TPoint p = AControl->ClientToScreen({X, Y});
  return POINT{p.X, p.Y};
}
