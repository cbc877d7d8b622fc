/*
 * Checks what DwmApiAvailable and DwmCompositionActive answer when dwmapi.dll is absent, lacks the
 * query entry, offers it, or is present on an older Windows. A test that needs the library
 * registers its exports before the units start in a TqxUnitsScope. The units end again before the
 * module is unregistered.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/kxDWMApi.h"
#include "foundation/qxCore.h"
#include "platform/win/modules.h"

namespace {

const TqxUnitTable kUnits = {&qxCoreUnit, &kxDWMApiUnit};

HRESULT DesktopCompositionEntryStub(UINT) { return S_OK; }

TEST(DesktopComposition, WithoutTheLibraryCompositionIsOff) {
  TqxUnitsScope units(kUnits);
  EXPECT_FALSE(DwmApiAvailable());
  EXPECT_FALSE(DwmCompositionActive());
  EXPECT_FALSE(BindDwmApi());
}

TEST(DesktopComposition, ALibraryWithoutTheEntryAnswersOff) {
  // Only DwmEnableComposition is exported, so the library counts as available while the query has
  // nothing to call.
  kx::win::RegisterModuleExport(u"dwmapi.dll", "DwmEnableComposition", &DesktopCompositionEntryStub);
  {
    TqxUnitsScope units(kUnits);
    EXPECT_TRUE(DwmApiAvailable());
    EXPECT_FALSE(DwmCompositionActive());
  }
  kx::win::UnregisterModule(u"dwmapi.dll");
}

// A stand-in library whose composition switch and answer the test sets.
struct FakeDwm {
  static inline BOOL Enabled = FALSE;
  static inline HRESULT Answer = S_OK;
  static inline int Calls = 0;
  static HRESULT DwmIsCompositionEnabled(BOOL* AEnabled) {
    ++Calls;
    if (Answer < 0) return Answer; // the flag is left as it was
    *AEnabled = Enabled;
    return Answer;
  }
};

class FakeDwmLibrary : public ::testing::Test {
protected:
  void SetUp() override {
    FakeDwm::Enabled = FALSE;
    FakeDwm::Answer = S_OK;
    FakeDwm::Calls = 0;
    kx::win::RegisterModuleExport(u"dwmapi.dll", "DwmIsCompositionEnabled",
                                  &FakeDwm::DwmIsCompositionEnabled);
  }
  void TearDown() override {
    // The optional would otherwise keep the units running until the fixture is destroyed, after
    // the module is gone.
    Units.reset();
    kx::win::UnregisterModule(u"dwmapi.dll");
  }
  std::optional<TqxUnitsScope> Units;
};

TEST_F(FakeDwmLibrary, TheAnswerIsAskedOnEveryCall) {
  Units.emplace(kUnits);
  EXPECT_TRUE(DwmApiAvailable());
  EXPECT_FALSE(DwmCompositionActive());
  FakeDwm::Enabled = TRUE;
  EXPECT_TRUE(DwmCompositionActive());
  // A failing query leaves the flag unset: composition counts as off.
  FakeDwm::Answer = E_FAIL;
  EXPECT_FALSE(DwmCompositionActive());
  // One query for each DwmCompositionActive, including the failed one; DwmApiAvailable adds none.
  EXPECT_EQ(FakeDwm::Calls, 3);
}

TEST_F(FakeDwmLibrary, IsNeverLoadedBeforeVersionSix) {
  Units.emplace(TqxUnitTable{&qxCoreUnit});
  // The core unit is already running here and the DWM unit is not, so the latter starts under
  // version 5.1 even though the library is registered.
  detail::set_platform_flags(VER_PLATFORM_WIN32_NT, 5, 1, false);
  FakeDwm::Enabled = TRUE;
  {
    TqxUnitsScope dwm({&kxDWMApiUnit});
    EXPECT_FALSE(DwmApiAvailable());
    EXPECT_FALSE(DwmCompositionActive());
    EXPECT_EQ(FakeDwm::Calls, 0);
  }
  qxInitPlatformInfo();
}

} // namespace
