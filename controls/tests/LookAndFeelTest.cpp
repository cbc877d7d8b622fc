/*
 * Exercises look-and-feel objects from end to end: inherited values, change reports, painter
 * choice, listeners, controllers, streaming and system colour changes. A value not assigned on an
 * object comes from its master, which is the root unless another is set, so a change travels down
 * to the objects whose values it alters. The fixture opens the library units, which bring the root
 * with them, and collects the objects a test makes. Recorders and logs gather what is reported,
 * and the tests compare content, order and often the count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "TestPainters.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/qxExceptions.h"
#include "foundation/qxOffice11.h"
#include "foundation/qxUxTheme.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Streams.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/modules.h"
#include "platform/win/settings.h"

namespace {

// A listener that records what it hears and may act on the notification.
class TRecorder : public TObject, public IkxLookAndFeelObserver {
  KX_CLASS(TRecorder, TObject)
  TObject* GetListenerObject() override { return this; }
  void LookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues) override {
    // Recorded before the callback runs, so the count is right even if the callback removes this
    // listener or changes the list.
    Heard.push_back(AChangedValues);
    if (OnChanged) OnChanged(ASender);
  }
  void LookAndFeelDestroying(TkxLookAndFeel*) override {}
  std::vector<TkxLookAndFeelValues> Heard;
  std::function<void(TkxLookAndFeel*)> OnChanged;
};
KX_CLASS_INFO(TRecorder) {}

// A component that stores a look-and-feel, as every library control does.
class TLookHolder : public TComponent {
  KX_CLASS(TLookHolder, TComponent)
  explicit TLookHolder(TComponent* AOwner)
      : TComponent(AOwner), FLookAndFeel(NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(this))) {}
  // The holder owns its look-and-feel from construction up to here.
  ~TLookHolder() override { TObject::Free(FLookAndFeel); }
  TkxLookAndFeel* GetLookAndFeel() const { return FLookAndFeel; }
  // Copies into the holder's own object and does not take over AValue, so the caller still owns
  // what it passed.
  void SetLookAndFeel(TkxLookAndFeel* AValue) { FLookAndFeel->Assign(AValue); }

private:
  TkxLookAndFeel* FLookAndFeel;
};
KX_CLASS_INFO(TLookHolder) {
  // Publishing the property lets the component stream write and read the nested look-and-feel.
  // Without it the round trip would lose the assigned values.
  C.Property(u"LookAndFeel", &TLookHolder::GetLookAndFeel, &TLookHolder::SetLookAndFeel);
}

class LookAndFeelTest : public ::testing::Test {
protected:
  void SetUp() override {
    Units = std::make_unique<TqxUnitsScope>(TqxUnitTable{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
  }
  void TearDown() override {
    // Objects go before the units, so that they normally still find the root. A test may have
    // reset Units already; the second reset then does nothing.
    for (TObject* object : Objects) TObject::Free(object);
    Units.reset();
    // The switch is global, and a test that turned it off would otherwise leave skins disabled for
    // the next one.
    kxSkinsEnabled = true;
  }
  template <class T, class... A> T* Make(A... AArgs) {
    T* object = NewObject<T>(AArgs...);
    // Inserted at the front, so TearDown frees the newest object first. An object that a test
    // frees itself must be erased from Objects, or it would be freed twice.
    Objects.insert(Objects.begin(), object);
    return object;
  }
  // A look-and-feel whose reported changes are collected.
  TkxLookAndFeel* Watched(std::vector<TkxLookAndFeelValues>& AReports) {
    // The cast gives the template argument a pointer type; a bare nullptr would be deduced as
    // std::nullptr_t.
    auto* result = Make<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
    // Holds the caller's vector by reference. Several objects may share one vector, as in the
    // circle test, where the total counts.
    result->SetOnChanged(
        [&AReports](TkxLookAndFeel*, TkxLookAndFeelValues AValues) { AReports.push_back(AValues); });
    return result;
  }
  // Held by pointer so that a test can close the units halfway, as the one without a root does.
  std::unique_ptr<TqxUnitsScope> Units;
  std::vector<TObject*> Objects;
};

using Values = std::vector<TkxLookAndFeelValues>;
const TkxLookAndFeelValues kAll{lfvKind, lfvNativeStyle, lfvSkinName};

TEST_F(LookAndFeelTest, UnassignedValuesComeFromTheMasterAndOnlyRealChangesAreTold) {
  TkxLookAndFeel* root = GetRootLookAndFeel();
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->IsRootLookAndFeel());
  Values reports, masterReports;
  TkxLookAndFeel* control = Watched(reports);
  EXPECT_EQ(control->GetMasterLookAndFeel(), root);
  EXPECT_EQ(control->GetKind(), lfUltraFlat);

  // The root's first report also tells of the skins switch, which it has never reported.
  root->SetKind(lfOffice11);
  EXPECT_EQ(control->GetKind(), lfOffice11);
  EXPECT_EQ(reports, (Values{{lfvKind, lfvSkinName}}));

  // Assigning what it already inherits marks the value but tells nothing.
  control->SetKind(lfOffice11);
  EXPECT_TRUE(control->GetAssignedValues().Contains(lfvKind));
  EXPECT_EQ(reports.size(), 1u);
  // An assigned value no longer follows the root.
  control->SetKind(lfFlat);
  // What follows counts from zero. The root's kind change is filtered out, since control now has a
  // kind of its own, and only the skin name gets through.
  reports.clear();
  root->SetKind(lfStandard);
  root->SetSkinName(u"MirkalonStyle");
  EXPECT_EQ(control->GetKind(), lfFlat);
  EXPECT_EQ(control->GetSkinName(), u"MirkalonStyle");
  EXPECT_EQ(reports, Values{{lfvSkinName}});
  // Skin names compare with case.
  root->SetSkinName(u"mirkalonstyle");
  // The first report was for MirkalonStyle; the lower-case spelling counts as a real change and
  // makes the second.
  EXPECT_EQ(reports.size(), 2u);

  // Another master: values from it; when it goes, from the root again.
  TkxLookAndFeel* master = Watched(masterReports);
  master->SetSkinName(u"Black");
  reports.clear();
  // Seen from control, the two masters differ in the skin name alone: its kind is its own, and the
  // new master takes its native style from the root.
  control->SetMasterLookAndFeel(master);
  EXPECT_EQ(control->GetSkinName(), u"Black");
  EXPECT_EQ(reports, Values{{lfvSkinName}});
  // Both calls are refused without an error: an object cannot be its own master, and the root
  // takes none.
  control->SetMasterLookAndFeel(control);
  root->SetMasterLookAndFeel(master);
  EXPECT_EQ(control->GetMasterLookAndFeel(), master);
  EXPECT_EQ(root->GetMasterLookAndFeel(), nullptr);
  // Taken off the list before the free, or TearDown would free it a second time.
  Objects.erase(std::find(Objects.begin(), Objects.end(), master));
  master->Free();
  EXPECT_EQ(control->GetMasterLookAndFeel(), root);
  EXPECT_EQ(control->GetSkinName(), u"mirkalonstyle");

  // Updates gather the changes into one report.
  reports.clear();
  // Drops control's own lfFlat, so its kind becomes the root's lfStandard. That report goes out at
  // once, before the update begins.
  control->Reset();
  // The two root changes below, from lfStandard to lfUltraFlat and native style to true, are held
  // until EndUpdate sends them as one set.
  control->BeginUpdate();
  root->SetKind(lfUltraFlat);
  root->SetNativeStyle(true);
  EXPECT_TRUE(reports.size() == 1u && reports[0] == TkxLookAndFeelValues{lfvKind}) << "the reset itself";
  control->EndUpdate();
  EXPECT_EQ(reports.back(), (TkxLookAndFeelValues{lfvKind, lfvNativeStyle}));

  // An assigned copy keeps the source's master and values.
  TkxLookAndFeel* copy = Watched(masterReports);
  control->SetSkinName(u"Own");
  // Only the skin name is marked as assigned in the copy. Its kind, lfUltraFlat, is still an
  // inherited one.
  copy->Assign(control);
  EXPECT_EQ(copy->GetAssignedValues(), TkxLookAndFeelValues{lfvSkinName});
  EXPECT_EQ(copy->GetSkinName(), u"Own");
  EXPECT_EQ(copy->GetKind(), lfUltraFlat);
}

// The way up through the masters must end, or the lookup of an unassigned value would run for
// ever. A refused call leaves the former master in place.
TEST_F(LookAndFeelTest, AMasterThatWouldCloseACircleIsRefused) {
  Values reports;
  TkxLookAndFeel* a = Watched(reports);
  TkxLookAndFeel* b = Watched(reports);
  TkxLookAndFeel* c = Watched(reports);
  b->SetMasterLookAndFeel(a);
  a->SetMasterLookAndFeel(b);
  EXPECT_EQ(a->GetMasterLookAndFeel(), GetRootLookAndFeel()) << "a circle of two";
  // Now c follows b and b follows a. The check must look beyond the direct master, as c reaches a
  // only in two steps.
  c->SetMasterLookAndFeel(b);
  a->SetMasterLookAndFeel(c);
  EXPECT_EQ(a->GetMasterLookAndFeel(), GetRootLookAndFeel()) << "a circle of three";
  // Nor through a copy, which takes the source's master; the old master stays.
  TkxLookAndFeel* d = Watched(reports);
  // With d as master, a refusal can be told from a fall back to the root. The master that Assign
  // would bring is c, which leads through b back to a.
  a->SetMasterLookAndFeel(d);
  TkxLookAndFeel* e = Watched(reports);
  e->SetMasterLookAndFeel(c);
  a->Assign(e);
  EXPECT_EQ(a->GetMasterLookAndFeel(), d);
  // Changes still travel down the chain, once, and end.
  a->SetMasterLookAndFeel(nullptr);
  reports.clear();
  // All five objects share one vector. The change goes from a to b, c and e with one report
  // apiece, while d is no longer connected and stays silent.
  a->SetKind(lfOffice11);
  EXPECT_EQ(c->GetKind(), lfOffice11);
  EXPECT_EQ(reports.size(), 4u) << "a, b, c and e";
}

TEST_F(LookAndFeelTest, StylesChooseKindAndNativeStyle) {
  TkxLookAndFeel* look = Make<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  look->SetKind(lfOffice11);
  // Native style is a flag beside the kind, so the kind stays lfOffice11.
  look->SetStyle(lfsNative);
  EXPECT_TRUE(look->GetNativeStyle());
  EXPECT_EQ(look->GetKind(), lfOffice11);
  // Choosing the skin style clears the native flag and moves the kind from lfOffice11 to
  // lfUltraFlat.
  look->SetStyle(lfsSkin);
  EXPECT_FALSE(look->GetNativeStyle());
  EXPECT_EQ(look->GetKind(), lfUltraFlat);
  // These four styles map one to one to kinds. The active style agrees with them because native
  // style is off and no skin is named.
  for (auto [style, kind] : {std::pair{lfsFlat, lfFlat}, std::pair{lfsStandard, lfStandard},
                             std::pair{lfsUltraFlat, lfUltraFlat}, std::pair{lfsOffice11, lfOffice11}}) {
    look->SetStyle(style);
    EXPECT_EQ(look->GetKind(), kind);
    EXPECT_EQ(look->GetActiveStyle(), style);
  }
}

// With native style off, a skin name that matches a registered painter decides, and otherwise the
// kind does. Native style rules the skin out even where visual styles are not available, and the
// kind's painter then serves.
TEST_F(LookAndFeelTest, PaintersFollowKindSkinAndNativeStyle) {
  RegisterTestPainter(u"Black", lfsSkin);
  // Turns a missing painter into a dash, so a null shows up as a failed comparison and not as a
  // crash.
  auto name = [](TkxCustomLookAndFeelPainter* APainter) {
    return APainter ? APainter->LookAndFeelName() : u"-";
  };
  TkxLookAndFeel* look = Make<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  EXPECT_EQ(name(look->GetPainter()), u"UltraFlat");
  EXPECT_EQ(look->GetSkinPainter(), nullptr);

  // Native style without visual styles: the kind's style and painter.
  look->SetKind(lfFlat);
  look->SetNativeStyle(true);
  EXPECT_EQ(look->GetActiveStyle(), lfsFlat);
  EXPECT_EQ(name(look->GetAvailablePainter(totTab)), u"Flat");
  EXPECT_EQ(name(look->GetPainter()), u"Flat");
  look->SetNativeStyle(false);

  // A skin no painter has: the kind still decides.
  look->SetSkinName(u"Missing");
  EXPECT_EQ(look->GetSkinPainter(), nullptr);
  EXPECT_EQ(look->GetActiveStyle(), lfsFlat);
  // A registered skin, in any case, wins over the kind; its name is inherited too.
  look->SetSkinName(u"black");
  EXPECT_EQ(name(look->GetSkinPainter()), u"Black");
  EXPECT_EQ(look->GetActiveStyle(), lfsSkin);
  EXPECT_EQ(name(look->GetPainter()), u"Black");
  TkxLookAndFeel* dependant = Make<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  dependant->SetMasterLookAndFeel(look);
  EXPECT_EQ(name(dependant->GetPainter()), u"Black");
  // Native style puts the skin aside.
  look->SetNativeStyle(true);
  EXPECT_EQ(look->GetSkinPainter(), nullptr);
  EXPECT_EQ(name(look->GetPainter()), u"Flat");
  look->SetNativeStyle(false);

  // With the skins switched off no name finds a painter; the switch is seen at the next report.
  kxSkinsEnabled = false;
  std::vector<TkxLookAndFeelValues> reports;
  look->SetOnChanged([&](TkxLookAndFeel*, TkxLookAndFeelValues AValues) { reports.push_back(AValues); });
  // The kind changes from lfFlat to lfStandard, and the report carries the skin name along because
  // the switch differs from what was last reported.
  look->SetKind(lfStandard);
  EXPECT_EQ(reports, (Values{{lfvKind, lfvSkinName}}));
  EXPECT_EQ(look->GetSkinPainter(), nullptr);
  EXPECT_EQ(name(look->GetPainter()), u"Standard");
  // Resetting the root also turns the global skins switch on again.
  GetRootLookAndFeel()->Reset();
  EXPECT_TRUE(kxSkinsEnabled);
}

// --- a stand-in visual-styles library: every class but the tab's opens ---------------------------

HTHEME open_theme(HWND, LPCWSTR AClassList) {
  // Null is how OpenThemeData tells that a class has no theme data. The other classes get a
  // non-null number, which close_theme accepts without looking at it.
  return String(AClassList) == u"Tab" ? nullptr : HandleFromNumber<HTHEME>(0x40);
}
HRESULT close_theme(HTHEME) { return S_OK; }
BOOL theme_active() { return TRUE; }
// Failing leaves the buffers unwritten, so the caller gets no theme name and must manage without.
HRESULT theme_name(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }

TEST(LookAndFeelThemes, NativeStyleTakesTheNativePainterWhereVisualStylesServe) {
  // The exports go in before the units open and leave after the inner block has closed them, so
  // the units have these functions for as long as they are open.
  kx::win::RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &open_theme);
  kx::win::RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &close_theme);
  kx::win::RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &theme_active);
  kx::win::RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &theme_name);
  {
    TqxUnitsScope units(
        {&qxUxThemeUnit, &qxThemeManagerUnit, &kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    auto* look = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
    look->SetKind(lfOffice11);
    look->SetNativeStyle(true);
    EXPECT_EQ(look->GetActiveStyle(), lfsNative);
    EXPECT_EQ(look->GetPainter()->LookAndFeelName(), u"Native");
    EXPECT_EQ(look->GetAvailablePainter(totButton)->LookAndFeelName(), u"Native");
    // The tab's class does not open: that step passes, and the active style is still native.
    EXPECT_EQ(look->GetAvailablePainter(totTab)->LookAndFeelName(), u"Native");
    // Freed inside the block, while the units are still open.
    look->Free();
  }
  kx::win::UnregisterModule(u"UxTheme.dll");
}

// --- listeners ------------------------------------------------------------------------------------

TEST_F(LookAndFeelTest, EachListenerHearsABroadcastOnce) {
  TkxLookAndFeel* root = GetRootLookAndFeel();
  auto* leaving = Make<TRecorder>();
  auto* next = Make<TRecorder>();
  auto* spawner = Make<TRecorder>();
  root->AddChangeListener(leaving);
  root->AddChangeListener(next);
  root->AddChangeListener(spawner);
  // This recorder was added just before next, so a walk by plain index would step over next once
  // the entries move up.
  leaving->OnChanged = [&](TkxLookAndFeel* ASender) { ASender->RemoveChangeListener(leaving); };
  // A listener that adds another on every call would have the walk call it for ever.
  std::vector<TRecorder*> spawned;
  spawner->OnChanged = [&](TkxLookAndFeel* ASender) {
    spawned.push_back(Make<TRecorder>());
    ASender->AddChangeListener(spawned.back());
  };
  root->SetKind(lfFlat);
  EXPECT_EQ(leaving->Heard.size(), 1u);
  EXPECT_EQ(next->Heard.size(), 1u);
  EXPECT_EQ(spawner->Heard.size(), 1u);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_TRUE(spawned[0]->Heard.empty()) << "joined after the change";

  // On the second change leaving stays at 1, next reaches 2, and the recorder that joined during
  // the first change hears its first. spawner adds another recorder as well.
  root->SetKind(lfStandard);
  EXPECT_EQ(leaving->Heard.size(), 1u);
  EXPECT_EQ(next->Heard.size(), 2u);
  EXPECT_EQ(spawned[0]->Heard.size(), 1u);

  // One that removes a listener not yet called spares it the call.
  next->OnChanged = [&](TkxLookAndFeel* ASender) { ASender->RemoveChangeListener(spawner); };
  root->SetKind(lfFlat);
  // The 2 comes from the two earlier changes. next was added before spawner, so its removal takes
  // effect before spawner's turn.
  EXPECT_EQ(spawner->Heard.size(), 2u);
  root->SetKind(lfStandard);
  EXPECT_EQ(spawner->Heard.size(), 2u);
  // Objects that hear nothing of look-and-feels are not listed.
  auto* deaf = Make<TComponent>(nullptr);
  root->AddChangeListener(deaf);
  root->AddChangeListener(nullptr);
  root->RemoveChangeListener(deaf);
  // Takes the recorders off the root before TearDown frees them. spawner is already off the list,
  // and a second removal is accepted.
  for (TRecorder* recorder : {next, spawner}) root->RemoveChangeListener(recorder);
  for (TRecorder* recorder : spawned) root->RemoveChangeListener(recorder);
}

// Controllers pass values on to the root, so what one writes the other reads back. The root keeps
// them until the last controller is freed and then returns to its defaults.
TEST_F(LookAndFeelTest, ControllersWriteTheRootUntilTheLastOneGoes) {
  TkxLookAndFeel* root = GetRootLookAndFeel();
  // Made with NewObject and not Make, since the test frees both itself and the moment of each free
  // matters.
  auto* first = NewObject<TkxLookAndFeelController>(nullptr);
  auto* second = NewObject<TkxLookAndFeelController>(nullptr);
  EXPECT_EQ(RootControllerCount(), 2);
  // Only the root takes controllers.
  Values reports;
  Watched(reports)->AddChangeListener(first);
  EXPECT_EQ(RootControllerCount(), 2);

  first->SetSkinName(u"MirkalonStyle");
  second->SetKind(lfStandard);
  EXPECT_EQ(root->GetSkinName(), u"MirkalonStyle");
  EXPECT_EQ(second->GetSkinName(), u"MirkalonStyle");
  EXPECT_EQ(root->GetAssignedValues(), (TkxLookAndFeelValues{lfvKind, lfvSkinName}));
  EXPECT_TRUE(IsStoredProp(first, u"SkinName"));

  // A controller's reset assigns the defaults; the root's own reset unassigns them.
  second->Reset();
  EXPECT_EQ(root->GetAssignedValues(), kAll);
  EXPECT_EQ(root->GetKind(), lfUltraFlat);
  first->SetSkinName(u"MirkalonStyle");

  // One controller is left, so the root keeps its values.
  first->Free();
  EXPECT_EQ(root->GetSkinName(), u"MirkalonStyle");
  // Switched off so that the last free can be seen to turn it on again along with the root's
  // reset.
  kxSkinsEnabled = false;
  second->Free();
  EXPECT_EQ(RootControllerCount(), 0);
  EXPECT_TRUE(root->GetAssignedValues().Empty());
  EXPECT_EQ(root->GetSkinName(), u"");
  EXPECT_EQ(root->GetKind(), lfUltraFlat);
  EXPECT_TRUE(kxSkinsEnabled);
}

TEST_F(LookAndFeelTest, WithoutTheRootEverythingFallsBackToTheDefaults) {
  Values reports;
  TkxLookAndFeel* control = Watched(reports);
  GetRootLookAndFeel()->SetKind(lfOffice11);
  ASSERT_EQ(control->GetKind(), lfOffice11);
  auto* controller = NewObject<TkxLookAndFeelController>(nullptr);
  // Closes the units and the root with them, while control and controller live on. The inherited
  // lfOffice11 must give way to the default kind, and no painter is left to find.
  Units.reset();
  EXPECT_EQ(GetRootLookAndFeel(), nullptr);
  EXPECT_EQ(control->GetKind(), lfUltraFlat);
  // With no root to write to, the name is dropped, and reading gives an empty one.
  controller->SetSkinName(u"Black");
  EXPECT_EQ(controller->GetSkinName(), u"");
  EXPECT_EQ(control->GetPainter(), nullptr);
  controller->Free();
}

TEST_F(LookAndFeelTest, AnAssignedEmptySkinNameSurvivesTheStream) {
  RegisterClass(TLookHolder::StaticClass());
  // A root name that is not empty tells an assigned empty name from an unassigned one. If the
  // stream left the empty value out, the copy would read MirkalonStyle.
  GetRootLookAndFeel()->SetSkinName(u"MirkalonStyle");
  struct Case {
    const char* Name;
    std::function<void(TkxLookAndFeel*)> Set;
    TkxLookAndFeelValues Assigned;
    const char16_t* SkinName;
  };
  const Case cases[] = {
      {"assigned empty", [](TkxLookAndFeel* L) { L->SetSkinName(u""); }, {lfvSkinName}, u""},
      {"assigned", [](TkxLookAndFeel* L) { L->SetSkinName(u"Black"); }, {lfvSkinName}, u"Black"},
      {"inherited", [](TkxLookAndFeel* L) { L->SetKind(lfFlat); }, {lfvKind}, u"MirkalonStyle"},
  };
  for (const Case& c : cases) {
    auto* source = NewObject<TLookHolder>(nullptr);
    c.Set(source->GetLookAndFeel());
    TMemoryStream stream;
    stream.WriteComponent(source);
    // Writing leaves the position at the end, and reading starts from the current position.
    stream.SetPosition(0);
    auto* copy = NewObject<TLookHolder>(nullptr);
    stream.ReadComponent(copy);
    // The mark and the name are both checked, as a matching name alone would not show whether it
    // was assigned or inherited.
    EXPECT_EQ(copy->GetLookAndFeel()->GetAssignedValues(), c.Assigned) << c.Name;
    EXPECT_EQ(copy->GetLookAndFeel()->GetSkinName(), c.SkinName) << c.Name;
    copy->Free();
    source->Free();
  }
  UnRegisterClass(TLookHolder::StaticClass());
}

// --- system colour changes ------------------------------------------------------------------------

class CountingNotifier : public TkxSystemPaletteChangedNotifier {
  KX_CLASS(CountingNotifier, TkxSystemPaletteChangedNotifier)
  CountingNotifier(bool AIsPrimary, std::vector<int>* ALog, int AName)
      : TkxSystemPaletteChangedNotifier(AIsPrimary), FLog(ALog), FName(AName) {}
  void NotifyPaletteChanged() override {
    // The log is written first and the callback comes last, because the callback may free this
    // notifier or throw. No member may be touched after it.
    FLog->push_back(FName);
    if (OnCall) OnCall();
  }
  std::function<void()> OnCall;

private:
  std::vector<int>* FLog;
  int FName;
};
KX_CLASS_INFO(CountingNotifier) {}

TEST_F(LookAndFeelTest, AColourChangeReachesEveryLookAndFeelAsANativeStyleChange) {
  Values first, second;
  TkxLookAndFeel* a = Watched(first);
  TkxLookAndFeel* b = Watched(second);
  b->SetMasterLookAndFeel(a);
  // Marks native style as b's own, so b no longer hears of it through its master a.
  b->SetNativeStyle(false);
  // Lets the skins switch be reported now, so that it does not mix with the broadcast below.
  GetRootLookAndFeel()->Refresh();
  first.clear();
  second.clear();
  kx::win::BroadcastSysColorChange();
  // Its own notifier tells each, and so does its master for what it inherits: every report is
  // of the native style alone.
  auto only = [](const Values& AReports, TkxLookAndFeelValues AValues) {
    // The emptiness test is needed because all_of accepts an empty list, which would pass with no
    // report at all.
    return !AReports.empty() && std::all_of(AReports.begin(), AReports.end(),
                                            [&](TkxLookAndFeelValues V) { return V == AValues; });
  };
  // Here a can hear both from its own notifier and from its master, so the content is checked and
  // the count is only printed on failure.
  EXPECT_TRUE(only(first, {lfvNativeStyle})) << first.size();
  EXPECT_EQ(second, Values{{lfvNativeStyle}}) << "it assigns its native style: its own notifier only";

  // The skins switch changed since the last report: that is told too.
  kxSkinsEnabled = false;
  first.clear();
  kx::win::BroadcastSysColorChange();
  EXPECT_EQ(first.front(), (TkxLookAndFeelValues{lfvNativeStyle, lfvSkinName}));
}

// Primary notifiers come before ordinary ones, and within a group the newest is first. Created as
// 1 to 4, with 2 and 4 primary, they are called in the order 4, 2, 3, 1.
TEST_F(LookAndFeelTest, PrimaryNotifiersHearFirstAndLastRegisteredFirst) {
  std::vector<int> log;
  auto* ordinary1 = Make<CountingNotifier>(false, &log, 1);
  auto* primary2 = Make<CountingNotifier>(true, &log, 2);
  auto* ordinary3 = Make<CountingNotifier>(false, &log, 3);
  auto* primary4 = Make<CountingNotifier>(true, &log, 4);
  // A notifier may leave during its own call.
  primary4->OnCall = [&] {
    // Erased before the free, or TearDown would free it again. Its entry 4 is already in the log
    // by then.
    Objects.erase(std::find(Objects.begin(), Objects.end(), primary4));
    primary4->Free();
  };
  kx::win::BroadcastSysColorChange();
  EXPECT_EQ(log, (std::vector<int>{4, 2, 3, 1}));

  // A failing notifier ends the walk; the failure goes to the application like any of a window.
  log.clear();
  // With primary4 gone the walk would be 2, 3, 1. ordinary3 throws after logging itself, so 1 is
  // not reached and the log ends as 2, 3.
  ordinary3->OnCall = [] { throw EqxException(u"notifier"); };
  (void)ordinary1;
  (void)primary2;
  std::vector<String> reported;
  Application->SetOnException(
      TExceptionEvent([&](TObject*, Exception* E) { reported.push_back(E->Message()); }));
  kx::win::BroadcastSysColorChange();
  // The handler refers to the local vector, so it must be taken off before the vector goes out of
  // scope.
  Application->SetOnException(nullptr);
  EXPECT_EQ(reported, std::vector<String>{u"notifier"});
  EXPECT_EQ(log, (std::vector<int>{2, 3}));
}

TEST_F(LookAndFeelTest, TheOffice2003ColoursAreHeldWhileAnybodyListensAndReadBeforeTheNotifiers) {
  // The root's notifier made the listener, which holds one reference.
  EXPECT_EQ(qxOffice11ColorsRefCount(), 1);
  std::vector<int> log;
  std::vector<TColor> seen;
  // Adds no reference of its own: the count is still 1 after the units have closed, as the
  // reference belongs to the shared listener.
  auto* notifier = Make<CountingNotifier>(true, &log, 1);
  // Reads the global at the moment of the call, so seen shows whether the colour had been
  // refreshed by then.
  notifier->OnCall = [&] { seen.push_back(qxOffice11FaceColor); };
  // Changing a system colour tells every window.
  const INT face = COLOR_BTNFACE;
  const COLORREF saved = GetSysColor(COLOR_BTNFACE), changed = RGB(10, 120, 30);
  // Two changes give two calls: the first must find RGB(10, 120, 30) and the second the saved
  // colour. The second change also gives the system its own colour back.
  SetSysColors(1, &face, &changed);
  SetSysColors(1, &face, &saved);
  EXPECT_EQ(seen, (std::vector<TColor>{TColor(changed), TColor(saved)}));
  Units.reset();
  EXPECT_EQ(qxOffice11ColorsRefCount(), 1) << "the notifier still listens";
  // The last notifier goes here, and with it the listener's reference, so the count drops to 0.
  Objects.erase(std::find(Objects.begin(), Objects.end(), notifier));
  notifier->Free();
  EXPECT_EQ(qxOffice11ColorsRefCount(), 0);
}

TEST(SkinSupport, TheQueryDecidesElseTheMarker) {
  struct Plain : TObject {};
  struct Marked : TObject, IkxSkinnable {};
  // Has both the marker and the query, with an answer the test can flip, so a refusal shows that
  // the query outranks the marker.
  struct Asking : TObject, IkxSkinnable, IkxSkinnableQuery {
    bool CanBeSkinned() override { return Answer; }
    bool Answer = false;
  };
  Plain plain;
  Marked marked;
  Asking asking;
  EXPECT_FALSE(SupportsSkinning(&plain));
  EXPECT_FALSE(SupportsSkinning(nullptr));
  EXPECT_TRUE(SupportsSkinning(&marked));
  EXPECT_FALSE(SupportsSkinning(&asking));
  asking.Answer = true;
  EXPECT_TRUE(SupportsSkinning(&asking));
  {
    TqxUnitsScope units({&kxLookAndFeelsUnit});
    // Opening the unit installs the function in the global pointer, and closing it sets the
    // pointer back to null, so it can be called only while the unit is open.
    EXPECT_EQ(kxSupportsSkinningProc, &SupportsSkinning);
  }
  EXPECT_EQ(kxSupportsSkinningProc, nullptr);
}

} // namespace
