#pragma once
// The library's controls on a fresh headless display with a manual clock: the units a control
// needs are started, the built-in looks stand in as test painters, and input is injected in
// screen coordinates.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "TestPainters.h"
#include "controls/kxControls.h"
#include "controls/kxLookAndFeels.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/settings.h"
#include "testing/ScheduledInput.h"

struct ScrollCall {
  TScrollBarKind Kind;
  TScrollCode Code;
  int Position;
  friend bool operator==(const ScrollCall&, const ScrollCall&) = default;
};

// A control that shows a content of ContentWidth by ContentHeight pixels, scrolled by Offset: a
// line is 10 pixels, a page the client bounds. It draws the content as a grid of 20-pixel cells.
class TContentControl : public TkxControl {
  KX_CLASS(TContentControl, TkxControl)
  explicit TContentControl(TComponent* AOwner) : TkxControl(AOwner) {}
  int ContentWidth = 0;
  int ContentHeight = 0;
  TPoint Offset;
  std::vector<ScrollCall> Scrolls;
  int Recalculations = 0;

  void SetContent(int AWidth, int AHeight) {
    ContentWidth = AWidth;
    ContentHeight = AHeight;
    RequestScrollBarsUpdate();
  }
  using TkxControl::GetMouseWheelScrollingKind;
  using TkxControl::RequestScrollBarsUpdate;
  void SetExplicitBounds(const TRect& R) { FBounds = R; }

protected:
  void InitScrollBarsParameters() override {
    const TRect client = GetClientBounds();
    SetScrollBarInfo(sbHorizontal, 0, ContentWidth - 1, 10, client.Width(), Offset.X, true, true);
    SetScrollBarInfo(sbVertical, 0, ContentHeight - 1, 10, client.Height(), Offset.Y, true, true);
  }
  void RecalculateScrollBars() override {
    ++Recalculations;
    TkxControl::RecalculateScrollBars();
  }
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override {
    Scrolls.push_back({AKind, ACode, APosition});
    const TRect client = GetClientBounds();
    int& offset = AKind == sbHorizontal ? Offset.X : Offset.Y;
    const int page = AKind == sbHorizontal ? client.Width() : client.Height();
    const int limit = std::max(0, (AKind == sbHorizontal ? ContentWidth : ContentHeight) - page);
    switch (ACode) {
    case scLineUp: offset -= 10; break;
    case scLineDown: offset += 10; break;
    case scPageUp: offset -= page; break;
    case scPageDown: offset += page; break;
    case scTrack:
    case scPosition: offset = APosition; break;
    default: break;
    }
    offset = std::clamp(offset, 0, limit);
    APosition = offset;
    RequestScrollBarsUpdate();
    Invalidate();
  }
  void DrawControl() override {
    TkxControl::DrawControl();
    const TRect client = GetClientBounds();
    for (int y = 0; y < ContentHeight; y += 20)
      for (int x = 0; x < ContentWidth; x += 20) {
        TRect cell(x, y, std::min(x + 20, ContentWidth), std::min(y + 20, ContentHeight));
        cell.Offset(client.Left - Offset.X, client.Top - Offset.Y);
        GetCanvas()->FillRect(cell, (x / 20 + y / 20) % 2 ? TColor(0x00C08040) : TColor(0x00F0E0D0));
      }
  }
};

// A content control that starts its own drag-and-drop on every left press and logs the messages
// its window procedure sees.
class TDragControl : public TContentControl {
  KX_CLASS(TDragControl, TContentControl)
  explicit TDragControl(TComponent* AOwner) : TContentControl(AOwner) {}
  bool AllowDrag = true;
  std::vector<UINT> Messages;

protected:
  bool StartDragAndDrop(const TPoint&) override { return AllowDrag; }
  void HandleWindowMessage(TMessage& AMessage) override {
    Messages.push_back(AMessage.Msg);
    TContentControl::HandleWindowMessage(AMessage);
  }
};

using kx::testing::Schedule;

class LibraryControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    TqxUnitTable units = qxFoundationUnits();
    units.insert(units.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    units.insert(units.end(), kxControlsUnits().begin(), kxControlsUnits().end());
    const TqxUnitTable above = UnitsAboveControls();
    units.insert(units.end(), above.begin(), above.end());
    Units = std::make_unique<TqxUnitsScope>(units);
    MoveTo({1900, 1060});
  }
  void TearDown() override {
    for (int i = Screen->GetFormCount() - 1; i >= 0; --i) Screen->GetForm(i)->Free();
    Pump();
    Units.reset();
    kx::win::ResetSystemParameters();
    kx::win::UseRealClock();
  }
  // The units of further layers the controls are used with, started after the controls'.
  virtual TqxUnitTable UnitsAboveControls() const { return {}; }

  // Handles every queued message without waiting; answers how many.
  static int Pump() {
    int count = 0;
    MSG msg;
    while (Application->ProcessMessage(msg)) ++count;
    return count;
  }
  static void Advance(unsigned AMilliseconds) {
    kx::win::AdvanceClock(AMilliseconds);
    Pump();
  }

  // A shown form with the given client size at (100, 100).
  static TForm* NewForm(int AClientWidth = 400, int AClientHeight = 300) {
    auto* form = NewObject<TForm>(Application);
    form->SetBounds(100, 100, form->GetWidth(), form->GetHeight());
    form->SetClientWidth(AClientWidth);
    form->SetClientHeight(AClientHeight);
    form->Show();
    Pump();
    return form;
  }
  template <class T> static T* Add(TWinControl* AParent, int X, int Y, int W, int H) {
    T* control = NewObject<T>(AParent);
    control->SetBounds(X, Y, W, H);
    control->SetParent(AParent);
    Pump();
    return control;
  }

  // Input at a point of a control's client area.
  static POINT At(TControl* AControl, int X, int Y) {
    TPoint p = AControl->ClientToScreen({X, Y});
    return POINT{p.X, p.Y};
  }
  static void MoveTo(POINT P) {
    kx::win::InjectMouseMove(P);
    Pump();
  }
  static void Button(UINT AButton, bool ADown) {
    kx::win::InjectMouseButton(AButton, ADown);
    Pump();
  }
  static void Press(POINT P, UINT AButton = VK_LBUTTON) {
    MoveTo(P);
    Button(AButton, true);
  }
  static void Click(POINT P, UINT AButton = VK_LBUTTON) {
    Press(P, AButton);
    Button(AButton, false);
  }
  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }

  std::unique_ptr<TqxUnitsScope> Units;
};
