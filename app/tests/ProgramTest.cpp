#include "app/tests/StreamWindowsTest.h"
#include "bars/qxBarUnits.h"
#include "controls/kxControls.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxEditorsUnits.h"
#include "foundation/qxResourceStrings.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "platform/framework/Dialogs.h"
#include "platform/win/objbase.h"
#include "platform/win/sound.h"
#include "skins/kxPCSkinPainter.h"
#include "skins/qxSkinBlack.h"
#include "skins/qxSkinMirkalonStyle.h"
#include "skins/qxSkinsCore.h"
#include "skins/qxSkinsForm.h"

namespace {

using namespace kx::test;

// Told as each watched window goes, with whether "config.ini" was written by then.
class TExitWatcher : public TComponent {
  KX_CLASS(TExitWatcher, TComponent)
  using TComponent::TComponent;
  std::vector<String> Gone;
  std::vector<bool> ConfigWritten;
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    if (AOperation != opRemove) return;
    Gone.push_back(AComponent->GetName());
    ConfigWritten.push_back(std::filesystem::exists("config.ini"));
  }
};
KX_CLASS_INFO(TExitWatcher) {}

class ProgramTest : public StreamWindowsTest {
protected:
  // Every unit of every layer the program is built on.
  static std::vector<const TqxUnit*> LayerUnits() {
    std::vector<const TqxUnit*> units{&kxLookAndFeelsUnit, &qxSkinBlackUnit, &qxSkinsFormUnit,
                                      &kxPCSkinPainterUnit, &qxSkinMirkalonStyleUnit};
    for (const TqxUnitTable* table : {&qxFoundationUnits(), &kxControlsUnits(), &kxEditorsUnits(),
                                      &kxPageControlUnits(), &qxSkinsUnits(), &qxBarUnits()})
      units.insert(units.end(), table->begin(), table->end());
    return units;
  }
  static std::vector<String> StartedUnitNames() {
    std::vector<String> names;
    for (const TqxUnit* unit : qxStartedUnits()) names.push_back(unit->Name);
    return names;
  }
  // Whether COM was started on this thread, leaving it as it was.
  static bool ComStarted() {
    HRESULT result = CoInitialize(nullptr);
    CoUninitialize();
    return result == S_FALSE;
  }
  static std::vector<String> Products() {
    std::vector<String> names;
    TqxResourceStringsRepository* repository = qxResourceStringsRepositoryInstance();
    for (int i = 0; i < repository->GetProductsCount(); ++i)
      names.push_back(repository->GetProducts(i)->GetName());
    return names;
  }
};

// Start-up runs every layer's units before the windows exist, in the program's order, the string
// products in their fixed order, then the start-up procedures the units chained; exit frees both
// windows, the settings window first, and finalizes the units.
TEST_F(ProgramTest, StartsTheUnitsFirstAndEndsThemLast) {
  StartProgram();
  for (const TqxUnit* unit : LayerUnits()) EXPECT_TRUE(qxUnitStarted(unit)) << StringToUTF8(unit->Name);
  // The framework's units; the foundation's core, visual styles, colours, graphics and geometry;
  // the painters, the GDI+ layer, the skin data and the root look-and-feel; strings, composition,
  // dates and formats; the controls and the hooks; the containers, value types, painting helpers
  // and editor base; the skin "Black"; the text editor, the skinned window engine and the other
  // editors; hints, the page control with the skinned tab painter after the standard ones, styles,
  // fading, accessibility and screen tips; the bars' strings and routines, their built-in menu and
  // the page control's go-to menu on it; the spin editor; the gauge layer; the skin
  // "MirkalonStyle" last.
  // clang-format off
  EXPECT_EQ(StartedUnitNames(), (std::vector<String>{
      u"ComObj",                 u"qxCore",               u"kxClasses",
      u"qxUxTheme",              u"qxThemeManager",       u"qxOffice11",
      u"kxGraphics",             u"kxDrawTextUtils",      u"kxGeometry",
      u"kxLookAndFeelPainters",  u"qxGDIPlusAPI",         u"qxGDIPlusClasses",
      u"qxSkinsCore",            u"kxLookAndFeels",       u"kxLibraryStrs",
      u"kxDWMApi",               u"kxDateUtils",          u"kxFormats",
      u"kxControls",             u"qxHooks",              u"kxDataConsts",
      u"kxEditConsts",           u"kxContainer",          u"kxDataStorage",
      u"kxEditPaintUtils",       u"kxEdit",               u"qxSkinBlack",
      u"kxFilterConsts",         u"kxFilterControlStrs",  u"kxTextEdit",
      u"qxSkinsForm",            u"kxMaskEdit",           u"kxComboBox",
      u"kxCheckBox",             u"qxCustomHint",         u"kxPCConsts",
      u"kxPCPaintersFactory",    u"kxPCPainters",         u"kxPCSkinPainter",
      u"kxStyles",               u"qxFading",             u"kxAccessibility",
      u"qxScreenTip",            u"qxBarStrs",            u"qxBar",
      u"qxBarBuiltInMenu",       u"kxPCqxBarPopupMenu",   u"kxSpinEdit",
      u"OrbGDIP",                u"GDIPFill",             u"qxSkinMirkalonStyle",
  }));
  // clang-format on
  EXPECT_TRUE(ComStarted()) << "by the application object's Initialize";
  EXPECT_EQ(Products(), (std::vector<String>{u"StravoLibrary", u"StravoDataController",
                                             u"StravoEditors Library", u"StravoDataFilter",
                                             u"StravoFilterControl", u"StravoPageControl", u"StravoBars"}));
  EXPECT_EQ(Application->GetMainForm(), frm_main);
  ASSERT_NE(GetRootLookAndFeel(), nullptr);
  EXPECT_EQ(GetRootLookAndFeel()->GetSkinName(), u"MirkalonStyle");

  auto* watcher = NewObject<TExitWatcher>(nullptr);
  Form1->FreeNotification(watcher);
  frm_main->FreeNotification(watcher);
  EndProgram();
  EXPECT_EQ(watcher->Gone, (std::vector<String>{u"Form1", u"frm_main"}));
  EXPECT_EQ(watcher->ConfigWritten, (std::vector<bool>{true, true})) << "written as the settings window goes";
  watcher->Free();
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(frm_main, nullptr);
  EXPECT_EQ(Screen->GetFormCount(), 0);
  EXPECT_TRUE(std::filesystem::exists("config.ini"));
  for (const TqxUnit* unit : LayerUnits()) EXPECT_FALSE(qxUnitStarted(unit)) << StringToUTF8(unit->Name);
  EXPECT_EQ(GetRootLookAndFeel(), nullptr);
  EXPECT_FALSE(ComStarted());
  EXPECT_EQ(InitProc, nullptr) << "each unit took its procedure out of the chain";
}

// The units only chain their start-up procedures: COM starts when the application object is
// initialized, once however often the program is started in one process.
TEST_F(ProgramTest, TheApplicationObjectRunsTheStartUpProceduresTheUnitsChained) {
  for (int run = 0; run < 2; ++run) {
    {
      TqxUnitsScope units(ProgramUnits());
      EXPECT_NE(InitProc, nullptr);
      EXPECT_FALSE(ComStarted());
      kx::win::ClearPlaySoundCalls();
      StartProgram();
      EXPECT_TRUE(ComStarted());
      // The bars' start-up stops whatever sound plays, once.
      ASSERT_EQ(kx::win::PlaySoundCalls().size(), 1u) << "run " << run;
      EXPECT_FALSE(kx::win::PlaySoundCalls()[0].HasName);
      EndProgram();
    }
    EXPECT_EQ(InitProc, nullptr);
    EXPECT_FALSE(ComStarted()) << "run " << run;
  }
}

// The settings window gone, as at exit: the list window's commands and the watch leave it be.
TEST_F(ProgramTest, TheListWindowDoesWithoutTheSettingsWindowOnceItIsGone) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "cam1|in.ts|rtmp://h/live/|k1|From file|Offline|C\r\n");
  StartProgram();
  frm_main->autostart->SetChecked(true);
  Form1->Free();
  EXPECT_EQ(Form1, nullptr);

  const int lines = frm_main->Memo1->GetLines()->GetCount();
  frm_main->lv1->SetItemIndex(0);
  frm_main->kxButton1->Click();
  frm_main->kxButton4->Click();
  frm_main->kxButton5->Click();
  Tick();
  EXPECT_TRUE(Launches.empty());
  EXPECT_TRUE(detail::message_box_log().empty());
  EXPECT_EQ(frm_main->Memo1->GetLines()->GetCount(), lines);
  EXPECT_EQ(Row(0)[5], u"Offline");
}

// The operator quits (Alt+F4 on the list window) where the working folder cannot be written: the
// error box says that "config.ini" was not written and waits for the operator's OK.
TEST_F(ProgramTest, QuittingWhereTheSettingsCannotBeWrittenTellsTheOperator) {
  StartProgram();
  frm_main->Show();
  Pump();
  const fs::path folder = fs::current_path();
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // The superuser writes whatever the mode bits say: the folder goes instead, the program still in it.
  if (::access(folder.c_str(), W_OK) == 0) fs::remove_all(folder);
  kx::win::InjectKey(VK_MENU, true);
  Press(VK_F4);
  kx::win::InjectKey(VK_MENU, false);
  Pump();
  ASSERT_TRUE(Application->GetTerminated()) << "the list window closed";

  // The list window told on closing that the stream list was not written.
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_NE(detail::message_box_log()[0].Text.find(u"stream.ipt\". "), String::npos);
  detail::message_box_log().clear();

  // A box that does not wait for the operator is never seen by him.
  detail::message_boxes_shown() = true;
  String shown;
  WhenShown([&] {
    if (auto* box = dynamic_cast<TMessageForm*>(Screen->GetActiveForm())) shown = box->GetMessage();
    Press(VK_RETURN);
  });
  EndProgram();
  detail::message_boxes_shown().reset();
  Application->SetOnIdle(nullptr);
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  // A folder that is gone has no name to give: the file is named as the program knows it.
  EXPECT_EQ(shown.rfind(u"Cannot create file \"config.ini\". ", 0), 0u) << StringToUTF8(shown);
  EXPECT_EQ(detail::message_box_log()[0].Text, shown);
  EXPECT_FALSE(fs::exists(folder / "config.ini"));
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(frm_main, nullptr);
  if (fs::exists(folder)) fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  detail::forget_application_end();
}

} // namespace
