#pragma once
// What the bars' tests share: every unit of the library started as the program starts them, on
// a fresh headless display with a manual clock, and a form to put managers and controls on.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "bars/qxBarControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarUnits.h"
#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxEditorsUnits.h"
#include "foundation/qxExceptions.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/settings.h"
#include "platform/win/winuser.h"

class BarsTest : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    // The pointer starts where a fresh program finds it, not over a button of the last test.
    kx::win::InjectMouseMove(POINT{0, 0});
    for (MSG msg; PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE);) {
    }
    TqxUnitTable units = qxFoundationUnits();
    units.insert(units.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    units.insert(units.end(), kxControlsUnits().begin(), kxControlsUnits().end());
    units.insert(units.end(), kxEditorsUnits().begin(), kxEditorsUnits().end());
    const TqxUnitTable below = UnitsBelowBars();
    units.insert(units.end(), below.begin(), below.end());
    units.insert(units.end(), qxBarUnits().begin(), qxBarUnits().end());
    FUnits = std::make_unique<TqxUnitsScope>(units);
    Form = NewObject<TForm>(Application);
  }
  void TearDown() override {
    while (Screen->GetFormCount() > 0) Screen->GetForm(Screen->GetFormCount() - 1)->Free();
    Pump();
    FUnits.reset();
    kx::win::ResetSystemParameters();
    kx::win::UseRealClock();
  }
  // The units of further layers the bars are used with, started after the editors'.
  virtual TqxUnitTable UnitsBelowBars() const { return {}; }
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  // Input as the user gives it, in screen coordinates, each step taken before the next.
  static void MoveTo(TPoint APoint) {
    kx::win::InjectMouseMove(POINT{APoint.X, APoint.Y});
    Pump();
  }
  static void ClickAt(TPoint APoint) {
    MoveTo(APoint);
    kx::win::InjectClick(POINT{APoint.X, APoint.Y});
    Pump();
  }
  static void ClickAt(TqxBarItemLink* ALink) { ClickAt(CenterOf(ALink)); }
  // Each key is taken down before it comes up, as from a hand.
  static void Keys(std::initializer_list<UINT> AKeys) {
    for (UINT key : AKeys) {
      kx::win::InjectKey(key, true);
      Pump();
      kx::win::InjectKey(key, false);
      Pump();
    }
  }
  // The middle of the link's item on the screen.
  static TPoint CenterOf(TqxBarItemLink* ALink) {
    return ALink->GetControl()->GetParent()->ClientToScreen(ALink->GetItemRect().CenterPoint());
  }
  // A key pressed with Shift or Ctrl (or both) held.
  static void KeyWith(TShiftState AShift, UINT AKey) {
    if (AShift.Contains(ssCtrl)) kx::win::InjectKey(VK_CONTROL, true);
    if (AShift.Contains(ssShift)) kx::win::InjectKey(VK_SHIFT, true);
    Keys({AKey});
    if (AShift.Contains(ssShift)) kx::win::InjectKey(VK_SHIFT, false);
    if (AShift.Contains(ssCtrl)) kx::win::InjectKey(VK_CONTROL, false);
    Pump();
  }
  // The message of the exception that making a manager for AOwner raises; empty when none.
  static String CreationError(TComponent* AOwner) {
    try {
      NewObject<TqxBarManager>(AOwner);
    } catch (const EqxException& e) {
      return e.Message();
    }
    return String();
  }

  TForm* Form = nullptr;

private:
  std::unique_ptr<TqxUnitsScope> FUnits;
};
