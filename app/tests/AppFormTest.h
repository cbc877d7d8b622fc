#pragma once
// The fixture of the program's window tests: a manual clock, and the windows freed after each
// test.

#include <gtest/gtest.h>

#include "app/Main.h"
#include "app/Unit1.h"
#include "platform/framework/MsgBox.h"
#include "platform/win/clock.h"

class AppFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    detail::message_box_log().clear();
  }
  void TearDown() override {
    for (int i = Screen->GetFormCount() - 1; i >= 0; --i) Screen->GetForm(i)->Free();
    frm_main = nullptr;
    Form1 = nullptr;
    Pump();
    kx::win::UseRealClock();
  }
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  // Runs the 10 ms timers until every knob is at rest.
  static void SettleKnobs(int ATicks = 500) {
    for (int i = 0; i < ATicks; ++i) {
      kx::win::AdvanceClock(10);
      Pump();
    }
  }
};
