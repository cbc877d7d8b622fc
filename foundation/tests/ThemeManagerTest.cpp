/*
 * Tests how theme handles are opened, shared, replaced and released, and how listeners hear of a
 * theme change. The first test runs with no visual-styles library registered; the others use a
 * fixture that registers FakeTheme's static functions as the exports of UxTheme.dll before
 * starting the units. FakeTheme records each open and close, so a test compares those logs with
 * the handles it was given. Changes are set off by broadcasting window messages, and Listener
 * notes both the order of the calls and the state the manager was in when each came.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/win/modules.h"
#include "platform/win/winuser.h"

namespace {

const TqxUnitTable kThemeUnits = {&qxUxThemeUnit, &qxThemeManagerUnit};

// SendMessageW returns only after the message is handled, so a test can check the results on its
// next line.
void broadcast(UINT AMessage) { SendMessageW(HWND_BROADCAST, AMessage, 0, 0); }

// Records when it is told, in a log shared by several.
class Listener : public TObject {
public:
  // The log is held by reference and has to outlive the listener, which is why the tests declare
  // it first.
  Listener(std::vector<int>& ALog, int AId) : FLog(ALog), FId(AId) {
    Notificator = NewObject<TqxThemeChangedNotificator>();
    Notificator->SetOnThemeChanged(TqxThemeChangedEvent(this, &Listener::Changed));
  }
  // Freeing the notificator with its listener keeps the manager from calling Changed on an object
  // that is gone.
  ~Listener() override { Notificator->Free(); }
  void Changed() {
    FLog.push_back(FId);
    // What the manager did before telling anyone.
    HandleAtCall = qxThemeData(totButton).Theme;
    ActiveAtCall = qxThemeIsActiveFlag;
  }
  TqxThemeChangedNotificator* Notificator;
  HTHEME HandleAtCall = nullptr;
  bool ActiveAtCall = false;

private:
  std::vector<int>& FLog;
  int FId;
};

TEST(ThemeManager, WithoutTheLibraryEveryAnswerIsUnavailableAndNobodyIsTold) {
  TqxUnitsScope units(kThemeUnits);
  EXPECT_FALSE(qxUxThemeBound());
  EXPECT_FALSE(qxThemeIsActive());
  EXPECT_FALSE(qxAreThemesAvailable());
  EXPECT_FALSE(qxAreThemesAvailable({totHeader, totTab}));
  EXPECT_FALSE(qxThemeAvailableFor(totButton));
  EXPECT_EQ(qxThemeHandleFor(totButton), nullptr);
  EXPECT_EQ(qxThemeHandleFor(totEdit, u"Edit"), nullptr);
  EXPECT_FALSE(qxIsStockWindowsTheme());
  // With no handle open, both releases have nothing to close; the test only needs them to return
  // quietly.
  qxReleaseThemeHandle(totButton);
  qxReleaseAllThemeHandles();

  std::vector<int> log;
  auto* listener = new Listener(log, 1);
  // The listener is registered by now, so an empty log shows that the messages were not passed on,
  // not that nobody was there to hear them.
  broadcast(WM_THEMECHANGED);
  broadcast(WM_SYSCOLORCHANGE);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(qxThemeIsActiveFlag);
  delete listener;
}

// --- a stand-in visual-styles library ---------------------------------------------------------------

struct FakeTheme {
  static inline BOOL Active = TRUE;
  static inline std::vector<String> Opened; // class list of every open, failed ones too
  static inline std::vector<HTHEME> Closed;
  static inline std::vector<String> Refused; // lists OpenThemeData fails for
  static inline String ThemeFile;
  // SetUp does not reset this counter, so a handle value is not used again in a later test and a
  // stale handle cannot equal a new one. The first handle is 0x100, the next 0x101.
  static inline std::uintptr_t NextHandle = 0x100;

  static HTHEME OpenThemeData(HWND, LPCWSTR AClassList) {
    // Logged before the refusal check, so the number of entries is the number of attempts, which
    // shows whether a failed list is tried again.
    Opened.emplace_back(AClassList);
    for (const String& refused : Refused)
      if (refused == AClassList) return nullptr;
    return HandleFromNumber<HTHEME>(NextHandle++);
  }
  static HRESULT CloseThemeData(HTHEME ATheme) {
    Closed.push_back(ATheme);
    return S_OK;
  }
  static BOOL IsThemeActive() { return Active; }
  // Paints with a font of its own and leaves it selected.
  static HRESULT DrawThemeParentBackground(HWND, HDC ADC, const RECT*) {
    // This disturbs the DC on purpose: the caller's font survives only if the wrapper around this
    // call puts it back.
    SelectObject(ADC, GetStockObject(SYSTEM_FIXED_FONT));
    return S_OK;
  }
  static HRESULT GetCurrentThemeName(LPWSTR AFileName, int AMaxChars, LPWSTR, int, LPWSTR, int) {
    // The terminating zero needs a place too: with room for 260 characters a name of 259 fits and
    // one of 260 fails. An empty ThemeFile stands for a name that cannot be had.
    if (ThemeFile.empty() || int(ThemeFile.size()) >= AMaxChars) return E_FAIL;
    std::copy(ThemeFile.begin(), ThemeFile.end(), AFileName);
    AFileName[ThemeFile.size()] = 0;
    return S_OK;
  }
};

// FakeTheme's state is static and shared by the tests, so SetUp brings the logs, the refusals and
// the active flag back to a known start. The units run strictly inside the time the exports are
// registered: they start after the last registration and end before the module goes.
class FakeThemeLibrary : public ::testing::Test {
protected:
  void SetUp() override {
    FakeTheme::Active = TRUE;
    FakeTheme::Opened.clear();
    FakeTheme::Closed.clear();
    FakeTheme::Refused.clear();
    FakeTheme::ThemeFile.clear();
    kx::win::RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &FakeTheme::OpenThemeData);
    kx::win::RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &FakeTheme::CloseThemeData);
    kx::win::RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &FakeTheme::IsThemeActive);
    kx::win::RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &FakeTheme::GetCurrentThemeName);
    kx::win::RegisterModuleExport(u"UxTheme.dll", "DrawThemeParentBackground",
                                  &FakeTheme::DrawThemeParentBackground);
    Units.emplace(kThemeUnits);
  }
  void TearDown() override {
    // The units end first, while the fake functions can still be found and called for any handle
    // left open.
    Units.reset();
    kx::win::UnregisterModule(u"UxTheme.dll");
  }
  std::optional<TqxUnitsScope> Units;
};

TEST_F(FakeThemeLibrary, OneHandlePerTypeIsOpenedOnFirstUseAndShared) {
  ASSERT_TRUE(qxUxThemeBound());
  EXPECT_TRUE(qxAreThemesAvailable());
  HTHEME button = qxThemeHandleFor(totButton);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(qxThemeHandleFor(totButton), button);
  EXPECT_TRUE(qxThemeAvailableFor(totButton));
  HTHEME header = qxThemeHandleFor(totHeader);
  EXPECT_NE(header, button);
  // Four requests for a handle or its availability made two opens, one for each type.
  EXPECT_EQ(FakeTheme::Opened, (std::vector<String>{u"Button", u"Header"}));
  EXPECT_EQ(qxThemeData(totButton).ClassNameList, u"Button");
}

TEST_F(FakeThemeLibrary, AnotherClassListReplacesTheHandleAndIsRemembered) {
  HTHEME first = qxThemeHandleFor(totButton, u"Button");
  EXPECT_EQ(qxThemeHandleFor(totButton, u"BUTTON"), first); // letter case does not matter
  HTHEME second = qxThemeHandleFor(totButton, u"Explorer::Button");
  EXPECT_NE(second, first);
  EXPECT_EQ(FakeTheme::Closed, std::vector<HTHEME>{first});
  EXPECT_EQ(qxThemeHandleFor(totButton), second); // no list: the one in use
  EXPECT_EQ(FakeTheme::Opened, (std::vector<String>{u"Button", u"Explorer::Button"}));

  // A list that does not open caches nothing and is tried again.
  FakeTheme::Refused = {u"Nothing"};
  EXPECT_EQ(qxThemeHandleFor(totEdit, u"Nothing"), nullptr);
  EXPECT_EQ(qxThemeData(totEdit).ClassNameList, u"");
  EXPECT_EQ(qxThemeHandleFor(totEdit, u"Nothing"), nullptr);
  // Two opens from above plus two failed tries for "Nothing" make four; a remembered failure would
  // have left three.
  EXPECT_EQ(FakeTheme::Opened.size(), 4u);
}

TEST_F(FakeThemeLibrary, ATypeThatDoesNotOpenMakesTheSetUnavailable) {
  FakeTheme::Refused = {u"Tab"};
  EXPECT_TRUE(qxAreThemesAvailable());
  EXPECT_TRUE(qxAreThemesAvailable({totHeader}));
  EXPECT_FALSE(qxAreThemesAvailable({totHeader, totTab}));
  EXPECT_FALSE(qxThemeAvailableFor(totTab));
}

// Both messages close every handle, re-read whether themes are on, then tell the listeners in the
// order they came; the next request reopens with the list last used.
TEST_F(FakeThemeLibrary, AThemeChangeClosesRereadsAndTellsInOrder) {
  HTHEME button = qxThemeHandleFor(totButton, u"Explorer::Button");
  HTHEME tab = qxThemeHandleFor(totTab);
  std::vector<int> log;
  Listener first(log, 1), second(log, 2), third(log, 3);

  // Changing the flag alone tells nobody. The manager takes up the new value when the broadcast
  // reaches it.
  FakeTheme::Active = FALSE;
  broadcast(WM_THEMECHANGED);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  // The handle is already gone when the first listener is called, so a listener that asks for one
  // cannot be given a handle of the old theme.
  EXPECT_EQ(first.HandleAtCall, nullptr);
  EXPECT_FALSE(third.ActiveAtCall);
  EXPECT_EQ(FakeTheme::Closed, (std::vector<HTHEME>{button, tab}));
  EXPECT_EQ(qxThemeData(totButton).Theme, nullptr);
  EXPECT_EQ(qxThemeData(totButton).ClassNameList, u"Explorer::Button");
  // Switched off: no handle, and nothing opened.
  EXPECT_EQ(qxThemeHandleFor(totButton), nullptr);
  EXPECT_EQ(FakeTheme::Opened.size(), 2u);

  FakeTheme::Active = TRUE;
  log.clear();
  broadcast(WM_SYSCOLORCHANGE);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(first.ActiveAtCall);
  EXPECT_NE(qxThemeHandleFor(totButton), nullptr);
  EXPECT_EQ(FakeTheme::Opened.back(), u"Explorer::Button");

  // Released by hand, the stored list goes too.
  qxReleaseThemeHandle(totButton);
  // The type's own list "Button" is opened again here, not "Explorer::Button", which the
  // broadcasts above had left stored.
  qxThemeHandleFor(totButton);
  EXPECT_EQ(FakeTheme::Opened.back(), u"Button");
}

// A listener that frees a later one during the walk ends the walk there instead of calling the
// freed one.
TEST_F(FakeThemeLibrary, AListenerMayFreeALaterOne) {
  // Its notificator is made before the victim's, so it is called first and the victim is still
  // waiting its turn when it is freed.
  struct Freer : TObject {
    Listener* Victim = nullptr;
    TqxThemeChangedNotificator* Notificator = NewObject<TqxThemeChangedNotificator>();
    Freer() { Notificator->SetOnThemeChanged(TqxThemeChangedEvent(this, &Freer::Changed)); }
    ~Freer() override { Notificator->Free(); }
    void Changed() { FreeAndNil(Victim); }
  };
  std::vector<int> log;
  Freer freer;
  freer.Victim = new Listener(log, 2);
  broadcast(WM_THEMECHANGED);
  EXPECT_EQ(freer.Victim, nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(FakeThemeLibrary, StockThemesAreKnownByTheirFileName) {
  struct Case {
    const char16_t* File;
    bool Stock;
  };
  // The Royale entry mixes letter case to show that the file name is compared without regard to
  // it, and the Aero entry shows that a well-formed path is not enough.
  const Case cases[] = {{u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", true},
                        {u"C:\\WINDOWS\\Resources\\Themes\\Royale\\royale.MSSTYLES", true},
                        {u"C:\\Themes\\Aero\\aero.msstyles", false},
                        {u"", false}}; // the name cannot be had
  for (const Case& c : cases) {
    FakeTheme::ThemeFile = c.File;
    EXPECT_EQ(qxIsStockWindowsTheme(), c.Stock) << StringToUTF8(c.File);
  }
}

TEST_F(FakeThemeLibrary, ParentBackgroundsKeepTheCallersFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, 10, 10};
  // The fake leaves SYSTEM_FIXED_FONT selected, so the check below fails unless the wrapper
  // restores the font it found.
  EXPECT_EQ(qxThemeDrawParentBackground(nullptr, dc, &r), S_OK);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  // The DC gets its first font back before it is deleted, so that no object of the test is still
  // selected in it.
  SelectObject(dc, old);
  DeleteDC(dc);
}

} // namespace
