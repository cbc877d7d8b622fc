#pragma once
// The fixture of the program's window tests: the program's units (unless the test starts the
// program itself), a manual clock, a scratch folder as the working folder (where the windows keep
// their files), and the windows freed after each test.

#include <gtest/gtest.h>

#include <optional>

#include "app/Main.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "app/tests/AppTestSupport.h"
#include "platform/framework/MsgBox.h"
#include "platform/win/clock.h"

class AppFormTest : public ::testing::Test {
protected:
  explicit AppFormTest(bool AStartUnits = true) : FStartUnits(AStartUnits) {}
  void SetUp() override {
    kx::test::tests_folder();
    std::filesystem::current_path(FScratch.path());
    kx::win::UseManualClock();
    detail::message_box_log().clear();
    // The test program's one application outlives each run of the program: the end a run was told
    // of (its list window closed) is forgotten before the next run.
    detail::forget_application_end();
    if (FStartUnits) FUnits.emplace(ProgramUnits());
  }
  void TearDown() override {
    for (int i = Screen->GetFormCount() - 1; i >= 0; --i) Screen->GetForm(i)->Free();
    Pump();
    FUnits.reset();
    kx::win::UseRealClock();
    std::filesystem::current_path(kx::test::tests_folder());
  }
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  const kx::test::scratch_folder& Scratch() const { return FScratch; }
  // Runs the 10 ms timers until every knob is at rest.
  static void SettleKnobs(int ATicks = 500) {
    for (int i = 0; i < ATicks; ++i) {
      kx::win::AdvanceClock(10);
      Pump();
    }
  }

private:
  kx::test::scratch_folder FScratch;
  bool FStartUnits;
  std::optional<TqxUnitsScope> FUnits;
};
