#pragma once
// What the tests of real page controls share: a fixture that starts the units the controls and
// their painters need, a window's pixel value of a colour, and the steps of the painters' pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Menus.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "platform/win/display.h"
#include "testing/GdiBalance.h"
#include "testing/ReferenceImage.h"

namespace pc_test {

// The colour as a captured window's pixel holds it (0xRRGGBB).
inline std::uint32_t rgb(TColor AColor) {
  const auto c = static_cast<std::uint32_t>(ColorToRGB(AColor));
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// One sheet per caption, in order, owned by AOwner (the control itself when nil).
inline void AddSheets(TkxPageControl* AControl, std::initializer_list<String> ACaptions,
                      TComponent* AOwner = nullptr) {
  for (const String& caption : ACaptions) {
    auto* sheet = NewObject<TkxTabSheet>(AOwner ? AOwner : static_cast<TComponent*>(AControl));
    sheet->SetCaption(caption);
    sheet->SetPageControl(AControl);
  }
}

// ACount sheets captioned "Page 0", "Page 1" and so on, owned by AOwner.
inline void AddNumberedSheets(TkxPageControl* AControl, int ACount, TComponent* AOwner) {
  for (int i = 0; i < ACount; ++i) {
    auto* sheet = NewObject<TkxTabSheet>(AOwner);
    sheet->SetCaption(u"Page " + IntToStr(i));
    sheet->SetPageControl(AControl);
  }
}

// The control's go-to button hot and its close button pressed.
inline void ShowNavigatorButtonStates(TkxPageControl* AControl) {
  TkxCustomTabControlViewInfo* info = AControl->GetViewInfo();
  ASSERT_NE(info->GetNavigatorButtonInfo(nbGoDialog), nullptr);
  info->SetHotTrackNavigatorButton(info->GetNavigatorButtonInfo(nbGoDialog));
  info->SetPressedNavigatorButton(info->GetNavigatorButtonInfo(nbClose));
}

// Paints the control's painter into a bitmap larger than the control, clipped to the control's
// bounds as its window's DC is and with the clip kept around it as the control keeps it, twice (the
// first time fills the caches): the second time touches nothing outside the control and leaves no
// GDI object, clip region or saved state behind. Empty when so; else what went wrong.
inline std::string PaintsInsideAndLeavesNothing(TkxPageControl* AControl) {
  const int w = AControl->GetWidth(), h = AControl->GetHeight();
  kx::graphics_test::CanvasBitmap bitmap(w + 20, h + 20, clFuchsia);
  const auto paint = [&] {
    bitmap.Canvas->SaveClipRegion();
    AControl->GetPainter()->Paint(bitmap.Canvas);
    bitmap.Canvas->RestoreClipRegion();
  };
  IntersectClipRect(bitmap.Canvas->GetHandle(), 0, 0, w, h);
  paint();
  SelectClipRgn(bitmap.Canvas->GetHandle(), nullptr);
  bitmap.Canvas->FillRect({0, 0, w + 20, h + 20}, clFuchsia);
  IntersectClipRect(bitmap.Canvas->GetHandle(), 0, 0, w, h);
  std::string wrong;
  {
    kx::testing::GdiBalance balance(bitmap.Canvas->GetHandle());
    paint();
    wrong = balance.Changes();
  }
  const TRect ink = bitmap.InkBesides(ColorToRGB(clFuchsia));
  if (!ink.IsEmpty() && (ink.Left < 0 || ink.Top < 0 || ink.Right > w || ink.Bottom > h))
    wrong += "painted (" + std::to_string(ink.Left) + ", " + std::to_string(ink.Top) + ", " +
             std::to_string(ink.Right) + ", " + std::to_string(ink.Bottom) + ") outside a control of " +
             std::to_string(w) + " by " + std::to_string(h) + "\n";
  return wrong;
}

// Runs an action once, after AMilliseconds of the test clock: how a test acts while a menu runs its
// own loop.
inline void OnTheClock(unsigned AMilliseconds, std::function<void()> AAction) {
  static std::map<UINT_PTR, std::function<void()>> actions;
  const UINT_PTR id = SetTimer(nullptr, 0, AMilliseconds, [](HWND, UINT, UINT_PTR AId, DWORD) {
    KillTimer(nullptr, AId);
    auto it = actions.find(AId);
    if (it == actions.end()) return;
    auto action = std::move(it->second);
    actions.erase(it);
    action();
  });
  actions[id] = std::move(AAction);
}

// The go-to menu the control shows, while it shows it.
inline TPopupMenu* OpenGoMenu(TkxCustomTabControl* AControl) {
  for (int i = 0; i < AControl->GetComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TPopupMenu*>(AControl->GetComponent(i))) return menu;
  return nullptr;
}

// The whole form, frame included, against its reference picture.
inline void ExpectFormMatches(TForm* AForm, const std::string& AReference) {
  auto shot = kx::win::CaptureWindow(AForm->GetHandle(), false);
  ASSERT_TRUE(shot);
  kx::testing::ExpectMatchesReference(*shot, AReference, kx::testing::kAntiAliasedText);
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
  static TkxCustomTabControlViewInfo* Info(TkxPageControl* AControl) { return AControl->GetViewInfo(); }
  static POINT Screen(TkxPageControl* AControl, TPoint P) { return POINT(AControl->ClientToScreen(P)); }
  // The middle of a tab's visible part, on the screen.
  static POINT TabPoint(TkxPageControl* AControl, int AVisibleIndex) {
    return Screen(AControl, Info(AControl)->Tab(AVisibleIndex)->GetVisibleRect().CenterPoint());
  }

private:
  std::unique_ptr<TqxUnitsScope> FUnits;
};

} // namespace pc_test
