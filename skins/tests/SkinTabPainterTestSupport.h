#pragma once
// What the skinned tab painter's tests share: the units a page control in a skin needs, a page
// control set up to follow its own look-and-feel's skin, and the questions the tests ask of such a
// control and of its picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "skins/kxPCSkinPainter.h"
#include "skins/qxSkinsLookAndFeelPainter.h"

namespace skin_tab_painter_test_support {

class SkinTabControlTest : public ControlTest {
protected:
  // The units of the page control and the skins, the skinned tab painter's last, then AMore.
  void StartUnits(std::initializer_list<const TqxUnit*> AMore = {}) {
    TqxUnitTable units = qxFoundationUnits();
    units.insert(units.end(), {&kxLookAndFeelPaintersUnit, &qxSkinsCoreUnit, &kxLookAndFeelsUnit});
    for (const TqxUnitTable* table : {&kxControlsUnits(), &kxPageControlUnits()})
      units.insert(units.end(), table->begin(), table->end());
    units.push_back(&kxPCSkinPainterUnit);
    units.insert(units.end(), AMore);
    FUnits = std::make_unique<TqxUnitsScope>(units);
  }
  void TearDown() override {
    ControlTest::TearDown();
    FUnits.reset();
  }

  // A page control with one page per caption, in the skin of that name (none when empty).
  static TkxPageControl* NewSkinnedControl(TWinControl* AParent, int X, int Y, int W, int H,
                                           TkxTabPosition APosition, std::initializer_list<String> ACaptions,
                                           const char16_t* ASkin) {
    auto* control = Add<TkxPageControl>(AParent, X, Y, W, H);
    control->GetLookAndFeel()->SetKind(lfStandard);
    control->GetLookAndFeel()->SetNativeStyle(false);
    control->GetLookAndFeel()->SetSkinName(ASkin);
    control->SetTabPosition(APosition);
    control->SetOptions({});
    pc_test::AddSheets(control, ACaptions);
    return control;
  }
  static TkxPCSkinPainter* Painter(TkxPageControl* AControl) {
    return dynamic_cast<TkxPCSkinPainter*>(AControl->GetPainter());
  }
  static TkxTabViewInfo* Tab(TkxPageControl* AControl, int AVisibleIndex) {
    return AControl->GetViewInfo()->Tab(AVisibleIndex);
  }
  static TqxSkinInfo& Info(TkxPageControl* AControl) {
    return *dynamic_cast<TqxSkinLookAndFeelPainter*>(AControl->GetLookAndFeel()->GetSkinPainter())
                ->SkinInfo();
  }
  // The control's window as the screen shows it.
  static std::unique_ptr<kx::gdi::Surface> Shot(TkxPageControl* AControl) {
    auto shot = kx::win::CaptureWindow(AControl->GetHandle(), true);
    EXPECT_TRUE(shot);
    return shot;
  }
  static std::uint32_t At(const std::unique_ptr<kx::gdi::Surface>& AShot, int X, int Y) {
    return AShot->Pixel(X, Y) & 0xFFFFFF;
  }

private:
  std::unique_ptr<TqxUnitsScope> FUnits;
};

} // namespace skin_tab_painter_test_support
