#pragma once
// Helpers of the control and form tests: a fresh headless display and manual clock per test, a
// panel-like container, a control that logs the framework notifications it receives, and a pump.

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/framework/MsgBox.h"
#include "platform/gdi/syscolors.h"
#include "platform/rtl/IntText.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"

class TTestPanel : public TCustomPanelBase {
  KX_CLASS(TTestPanel, TCustomPanelBase)
  explicit TTestPanel(TComponent* AOwner) : TCustomPanelBase(AOwner) {}
  std::vector<UINT> Log;
  int Paints = 0;

protected:
  // Notifications, less the repaint requests every change makes.
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg >= CM_BASE && AMessage.Msg < CN_BASE && AMessage.Msg != CM_INVALIDATE)
      Log.push_back(AMessage.Msg);
    TCustomPanelBase::WndProc(AMessage);
  }
  void Paint() override { ++Paints; }
};

class TTestGraphic : public TGraphicControl {
  KX_CLASS(TTestGraphic, TGraphicControl)
  explicit TTestGraphic(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 40, 20); }
  std::vector<UINT> Log;

protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg >= CM_BASE && AMessage.Msg < CN_BASE) Log.push_back(AMessage.Msg);
    TGraphicControl::WndProc(AMessage);
  }
};

class ControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    detail::message_box_log().clear();
    detail::message_box_answers().clear();
    detail::forget_application_end();
    kx::win::InjectMouseMove(POINT{1900, 1060});
    Pump();
  }
  void TearDown() override {
    for (int i = Screen->GetFormCount() - 1; i >= 0; --i) Screen->GetForm(i)->Free();
    Pump();
    kx::win::UseRealClock();
  }

  // Handles every queued message without waiting; answers how many.
  static int Pump() {
    int count = 0;
    MSG msg;
    while (Application->ProcessMessage(msg)) ++count;
    return count;
  }

  // A shown form with the given client size at (100, 100).
  static TForm* NewForm(int AClientWidth = 400, int AClientHeight = 300) {
    auto* form = NewObject<TForm>(Application);
    form->SetBounds(100, 100, form->GetWidth(), form->GetHeight());
    form->SetClientWidth(AClientWidth);
    form->SetClientHeight(AClientHeight);
    return form;
  }

  template <class T> static T* Add(TWinControl* AParent, int X, int Y, int W, int H) {
    T* control = NewObject<T>(AParent->GetOwner() ? AParent->GetOwner() : AParent);
    control->SetBounds(X, Y, W, H);
    control->SetParent(AParent);
    return control;
  }
};
