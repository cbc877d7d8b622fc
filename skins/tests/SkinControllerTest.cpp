/*
 * Tests how skin controllers settle what look-and-feels, forms and controls are drawn with. The
 * first fixture brings up the units alone and follows names and image sets through the root
 * look-and-feel; the second builds on the engine's own fixture and follows the decision down to
 * the window controllers, their painters and hooks. Controllers share the root, the image set and
 * one list, which is asked from the newest to the oldest. The last controller to leave resets the
 * root, so tests free their controllers before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/framework/ExtCtrls.h"
#include "platform/framework/TypInfo.h"
#include "skins/qxSkinsForm.h"
#include "skins/tests/SkinEngineTestSupport.h"

namespace {

class SkinControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The look-and-feel unit is put in front of the skin units, in the order the scope receives
    // them. The scope is held by pointer because this table is only put together here.
    TqxUnitTable units = {&kxLookAndFeelsUnit};
    units.insert(units.end(), qxSkinsUnits().begin(), qxSkinsUnits().end());
    Units = std::make_unique<TqxUnitsScope>(units);
  }
  std::unique_ptr<TqxUnitsScope> Units;
};

TEST_F(SkinControllerTest, TheSkinNameReachesEveryLookAndFeelThroughTheRoot) {
  auto* control = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  auto* own = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  // Named before the controller exists, so the later change at the root meets a look-and-feel that
  // has already made its own choice.
  own->SetSkinName(u"Black");
  TkxLookAndFeelValues heard;
  // Adds up the values of every report, so it doesn't matter in how many steps the change arrives.
  control->SetOnChanged([&](TkxLookAndFeel*, TkxLookAndFeelValues AValues) { heard += AValues; });
  auto* controller = NewObject<TqxSkinController>(nullptr);
  controller->SetSkinName(u"MirkalonStyle");
  EXPECT_EQ(GetRootLookAndFeel()->GetSkinName(), u"MirkalonStyle");
  EXPECT_EQ(controller->GetSkinName(), u"MirkalonStyle");
  EXPECT_EQ(control->GetSkinName(), u"MirkalonStyle");
  EXPECT_TRUE(heard.Contains(lfvSkinName));
  EXPECT_EQ(own->GetSkinName(), u"Black") << "a look-and-feel that names its own skin keeps it";
  EXPECT_EQ(controller->GetKind(), lfUltraFlat);
  EXPECT_FALSE(controller->GetNativeStyle());
  // This is the only controller, so its leaving is also that of the last one, and the name the
  // look-and-feel had from the root goes with it.
  controller->Free();
  EXPECT_EQ(control->GetSkinName(), u"") << "the last controller leaving resets the root";
  own->Free();
  control->Free();
}

TEST_F(SkinControllerTest, TheImageSetIsOneChoiceThatTheRootsResetPutsBack) {
  EXPECT_EQ(qxSkinImageSet, imsDefault);
  auto* first = NewObject<TqxSkinController>(nullptr);
  auto* second = NewObject<TqxSkinController>(nullptr);
  auto* control = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  int reports = 0;
  control->SetOnChanged([&](TkxLookAndFeel*, TkxLookAndFeelValues) { ++reports; });
  first->SetUseImageSet(imsAlternate);
  // Set through one controller and read through the other: the choice is kept once for all of
  // them.
  EXPECT_EQ(second->GetUseImageSet(), imsAlternate);
  EXPECT_EQ(GetPropInfo(first, u"UseImageSet")->PropType->NameList.size(), 3u);
  std::vector<String> names;
  for (PPropInfo info : GetPropList(first)) names.push_back(info->Name);
  // The comparison includes the order, so a new published property has to be entered here at its
  // own place.
  EXPECT_EQ(names, (std::vector<String>{u"Name", u"Tag", u"Kind", u"NativeStyle", u"SkinName", u"UseImageSet",
                                        u"UseSkins", u"OnPopupSysMenu", u"OnSkinControl", u"OnSkinForm"}));
  EXPECT_EQ(reports, 1) << "the look-and-feels repaint with the other images";
  // With skins switched off the choice waits for the next refresh.
  kxSkinsEnabled = false;
  first->SetUseImageSet(imsOriginal);
  EXPECT_EQ(reports, 1);
  GetRootLookAndFeel()->Reset();
  // The reset puts back both the image set and the switch that was turned off above. A later test
  // that expects the defaults depends on this.
  EXPECT_EQ(qxSkinImageSet, imsDefault);
  EXPECT_TRUE(kxSkinsEnabled);
  control->Free();
  second->Free();
  first->Free();
}

} // namespace

namespace skin_controller_engine_tests {

class SkinControllerEngineTest : public skin_engine_test::SkinEngineTest {};
using skin_painter_test::kTestSkin;

// Records the questions a controller's events hear and answers them as told.
struct EventLog {
  std::vector<String> Heard;
  // Sets the form event, replacing an earlier one. An empty skin name leaves the name as it was
  // heard; -1 leaves the use of the skin as it was, 0 refuses it and 1 switches it on. The handler
  // writes to this log, so the log has to live as long as the controller can still ask.
  void Listen(TqxSkinController* AController, const String& AName, const String& AAnswerSkin = {},
              int AAnswerUse = -1) {
    AController->SetOnSkinForm(
        [this, AName, AAnswerSkin, AAnswerUse](TObject*, TCustomForm*, String& ASkinName, bool& AUseSkin) {
          Heard.push_back(AName);
          if (!AAnswerSkin.empty()) ASkinName = AAnswerSkin;
          if (AAnswerUse >= 0) AUseSkin = AAnswerUse != 0;
        });
  }
};

TEST_F(SkinControllerEngineTest, WithoutAControllerNoFormIsSkinnedButControlsStillFindTheRootsSkin) {
  auto* form = NewObject<TForm>(nullptr);
  GetRootLookAndFeel()->SetSkinName(kTestSkin);
  auto* control = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  EXPECT_EQ(TqxSkinControllersList::CanSkinForm(form), nullptr);
  // The look-and-feel gets its painter from the name at the root, whereas a form needs a
  // controller to allow it.
  EXPECT_EQ(control->GetSkinPainter(), TestPainter());
  control->Free();
  form->Free();
}

TEST_F(SkinControllerEngineTest, SwitchingSkinsOffUnskinsFormsAndControlsAndOnAgainRestoresThem) {
  TqxSkinController* skin = NewController();
  auto* form = NewObject<TForm>(nullptr);
  // A window controller belongs to a window, so the form's handle has to exist before its
  // controller can be looked up.
  form->HandleNeeded();
  auto* control = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  TqxSkinWinController* controller = ControllerOf(form);
  ASSERT_TRUE(controller->GetIsHooked());
  ASSERT_EQ(control->GetSkinPainter(), TestPainter());

  skin->SetUseSkins(false);
  EXPECT_FALSE(kxUseSkins);
  EXPECT_EQ(controller->GetLookAndFeelPainter(), nullptr);
  // The window controller stays attached while skins are off and only lets go of the window
  // procedure, so the same pointer can be checked again after they come back.
  EXPECT_FALSE(controller->GetIsHooked());
  EXPECT_EQ(control->GetSkinPainter(), nullptr);

  skin->SetUseSkins(true);
  EXPECT_EQ(controller->GetLookAndFeelPainter(), TestPainter());
  EXPECT_TRUE(controller->GetIsHooked());
  EXPECT_EQ(control->GetSkinPainter(), TestPainter());
  control->Free();
  form->Free();
  skin->Free();
}

// The root's reset switches the skins on again: a look-and-feel that names its own skin hears it
// and takes its skin painter back at once.
TEST_F(SkinControllerEngineTest, TheLastControllerLeavingWithSkinsOffGivesTheSkinsBack) {
  TqxSkinController* skin = NewController();
  auto* control = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  control->SetSkinName(kTestSkin);
  skin->SetUseSkins(false);
  ASSERT_EQ(control->GetSkinPainter(), nullptr);
  TkxLookAndFeelValues heard;
  // Listens only after the skins were switched off, so what is heard comes from the controller's
  // leaving.
  control->SetOnChanged([&](TkxLookAndFeel*, TkxLookAndFeelValues AValues) { heard += AValues; });
  skin->Free();
  EXPECT_TRUE(kxUseSkins);
  EXPECT_EQ(control->GetSkinPainter(), TestPainter());
  EXPECT_TRUE(heard.Contains(lfvSkinName));
  control->Free();
}

TEST_F(SkinControllerEngineTest, AnUnregisteredSkinNameLeavesTheFormUnskinnedUnlessAnOlderControllerHelps) {
  auto* form = NewObject<TForm>(nullptr);
  TqxSkinController* older = NewController();
  TqxSkinController* newer = NewController();
  EventLog log;
  log.Listen(newer, u"newer", u"NoSuchSkin");
  log.Listen(older, u"older");
  // The older controller hears the name the newer one chose and has no better one.
  EXPECT_EQ(TqxSkinControllersList::CanSkinForm(form), nullptr);
  // The newer controller comes first, although both are asked within one call.
  EXPECT_EQ(log.Heard, (std::vector<String>{u"newer", u"older"}));
  log.Listen(older, u"older", kTestSkin);
  EXPECT_EQ(TqxSkinControllersList::CanSkinForm(form), TestPainter());
  // A refusal stops nothing either: the older controller may switch the skin on again.
  log.Listen(newer, u"newer", kTestSkin, 0);
  // The older one names no skin in its answer and only switches the use back on, so the test skin
  // is the one it heard from the newer controller.
  log.Listen(older, u"older", {}, 1);
  EXPECT_EQ(TqxSkinControllersList::CanSkinForm(form), TestPainter());
  // The system menu is offered for a form only.
  std::vector<HMENU> menus;
  older->SetOnPopupSysMenu([&](TObject*, TCustomForm*, HMENU AMenu) { menus.push_back(AMenu); });
  // The menu handles are mere numbers to tell the two calls apart and are not used as menus. Of 7
  // and 8 only the one that came with a form may arrive.
  older->NotifyPopupSysMenu(nullptr, HMENU(7));
  older->NotifyPopupSysMenu(form, HMENU(8));
  EXPECT_EQ(menus, std::vector<HMENU>{HMENU(8)});
  newer->Free();
  older->Free();
  form->Free();
}

TEST_F(SkinControllerEngineTest, TheNewestControllerIsAskedFirstAndOneBeingDestroyedNotAtAll) {
  auto* form = NewObject<TForm>(nullptr);
  form->HandleNeeded();
  TqxSkinController* first = NewController();
  TqxSkinController* second = NewController();
  EventLog log;
  // Both refuse, because a controller that allowed the form would end the walk and hide the order
  // in which they are asked.
  log.Listen(first, u"first", {}, 0);
  log.Listen(second, u"second", {}, 0);
  EXPECT_EQ(TqxSkinControllersList::CanSkinForm(form), nullptr);
  EXPECT_EQ(log.Heard, (std::vector<String>{u"second", u"first"}));
  log.Heard.clear();
  // Leaving, the second controller refreshes every window without taking part itself.
  second->Free();
  // The loop below would pass on an empty list, so it has to be certain first that the refresh
  // asked at all.
  ASSERT_FALSE(log.Heard.empty());
  for (const String& name : log.Heard) EXPECT_EQ(name, u"first");
  EXPECT_EQ(qxSkinControllersList()->GetCount(), 1);
  first->Free();
  form->Free();
}

// The answer starts as true and the walk goes from the newest controller to the oldest, ending
// once the answer is true. A controller without a handler leaves the answer as it finds it. So {0,
// -1} is allowed with nobody asked, since the newest has no handler, while {-1, 0} stays refused:
// the newest says no and the oldest has nothing to add.
struct ControlWalkCase {
  std::vector<int> Answers; // oldest first; -1: no handler
  bool Expected;
  std::vector<int> Asked; // indexes asked, in order
};

TEST_F(SkinControllerEngineTest, CanSkinControlWalksTheControllersUntilOneAllowsTheControl) {
  const ControlWalkCase cases[] = {
      {{}, true, {}},          {{-1}, true, {}},    {{0}, false, {0}},     {{1, 0}, true, {1, 0}},
      {{0, 0}, false, {1, 0}}, {{0, -1}, true, {}}, {{-1, 0}, false, {1}}, {{0, 1}, true, {1}},
  };
  auto* panel = NewObject<TPanel>(nullptr);
  for (const ControlWalkCase& c : cases) {
    std::vector<TqxSkinController*> controllers;
    std::vector<int> asked;
    for (std::size_t i = 0; i < c.Answers.size(); ++i) {
      TqxSkinController* controller = NewObject<TqxSkinController>(nullptr);
      if (c.Answers[i] >= 0)
        controller->SetOnSkinControl(
            [&asked, i, answer = c.Answers[i]](TObject*, TWinControl*, bool& AUseSkin) {
              asked.push_back(int(i));
              AUseSkin = answer != 0;
            });
      controllers.push_back(controller);
    }
    EXPECT_EQ(TqxSkinControllersList::CanSkinControl(panel), c.Expected) << c.Answers.size();
    EXPECT_EQ(asked, c.Asked);
    // No control is refused whatever the controllers say, even in the first case, which has none.
    EXPECT_FALSE(TqxSkinControllersList::CanSkinControl(nullptr));
    // The list has to be empty again before the next case, or these controllers would be asked
    // there too.
    for (TqxSkinController* controller : controllers) controller->Free();
  }
  panel->Free();
}

TEST_F(SkinControllerEngineTest, AnImageSetChosenWhileSkinsAreOffAppliesAtTheNextRefresh) {
  TqxSkinController* skin = NewController();
  auto* control = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  int reports = 0;
  control->SetOnChanged([&](TkxLookAndFeel*, TkxLookAndFeelValues) { ++reports; });
  skin->SetUseSkins(false);
  // Switching the skins off makes reports of its own; counting starts again so that only the image
  // set is measured.
  reports = 0;
  skin->SetUseImageSet(imsAlternate);
  EXPECT_EQ(qxSkinImageSet, imsAlternate);
  EXPECT_EQ(reports, 0);
  // Switching back on gives a single report, which covers the new image set as well.
  skin->SetUseSkins(true);
  EXPECT_EQ(reports, 1) << "the controls repaint, with the other images";
  control->Free();
  skin->Free();
}

// The newest controller's event lets the older controllers go while the engine asks them.
TEST_F(SkinControllerEngineTest, ControllersFreedByAnotherControllersEventAreNoLongerAsked) {
  std::vector<String> reported;
  // An exception that reaches the application's handler would not fail the test by itself, so its
  // message is collected and the list is checked to be empty.
  Application->SetOnException(
      TExceptionEvent([&](TObject*, Exception* E) { reported.push_back(E->Message()); }));
  for (bool control : {false, true}) {
    TqxSkinController* first = NewController();
    TqxSkinController* second = NewController();
    TqxSkinController* third = NewController();
    EventLog log;
    log.Listen(first, u"first", {}, 0);
    log.Listen(second, u"second", {}, 0);
    // The event may be raised more than once in a run. FreeAndNil leaves first null, so a second
    // call returns at once and nothing is freed twice.
    auto free_older = [&] {
      if (!first) return;
      FreeAndNil(first);
      FreeAndNil(second);
    };
    auto* form = NewObject<TForm>(nullptr);
    auto* panel = NewObject<TPanel>(form);
    panel->SetParent(form);
    if (control) {
      panel->HandleNeeded();
      third->SetOnSkinControl([&](TObject*, TWinControl*, bool& AUseSkin) {
        free_older();
        AUseSkin = false;
      });
      // The panel had its window before the event was set, so the question has to be raised by a
      // refresh; in the other branch making the form's window raises it.
      third->Refresh(panel);
    } else {
      third->SetOnSkinForm([&](TObject*, TCustomForm*, String&, bool& AUseSkin) {
        free_older();
        AUseSkin = false;
      });
      form->HandleNeeded();
    }
    EXPECT_EQ(reported, std::vector<String>{}) << control;
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(qxSkinControllersList()->GetCount(), 1);
    TqxSkinWinController* controller = ControllerOf(control ? static_cast<TWinControl*>(panel) : form);
    ASSERT_NE(controller, nullptr);
    if (control)
      EXPECT_FALSE(controller->UseSkin());
    else
      EXPECT_EQ(controller->GetLookAndFeelPainter(), nullptr);
    form->Free();
    third->Free();
    reported.clear();
  }
  // The handler refers to the local list of messages and must not outlive it.
  Application->SetOnException(nullptr);
}

// A window built in code that keeps the forms it lists out of the skin. It lists them only after
// choosing the skin, as a constructor setting up its state in any order may.
class TPlainListingForm : public TForm {
  KX_CLASS(TPlainListingForm, TForm)
  explicit TPlainListingForm(TComponent* AOwner) : TForm(AOwner) {
    // The form owns the controller, so freeing the form also takes the controller away.
    Skin = NewObject<TqxSkinController>(this);
    Skin->SetOnSkinForm([this](TObject*, TCustomForm* AForm, String&, bool& AUseSkin) {
      if (std::find(Plain.begin(), Plain.end(), AForm) != Plain.end()) AUseSkin = false;
    });
    // Choosing the name here, with Plain still empty, is the point of the class: the event asked
    // at this moment would not yet refuse any form.
    Skin->SetSkinName(kTestSkin);
    Plain = Listed;
  }
  // Static because the constructor reads it: the caller gets the object only when that has run and
  // could not fill Plain in time.
  static inline std::vector<TCustomForm*> Listed;
  std::vector<TCustomForm*> Plain;
  TqxSkinController* Skin = nullptr;
};
KX_CLASS_INFO(TPlainListingForm) {}

TEST_F(SkinControllerEngineTest, AFormBuiltInCodeDecidesEveryWindowsSkinOnceItIsLoaded) {
  auto* earlier = NewObject<TForm>(nullptr);
  earlier->SetBounds(100, 100, 300, 200);
  earlier->Show();
  Pump();
  TqxSkinWinController* controller = ControllerOf(earlier);
  // The window is known to the engine, but with no skin controller there is no painter. The new
  // form must leave it so.
  ASSERT_EQ(controller->GetLookAndFeelPainter(), nullptr);
  TPlainListingForm::Listed = {earlier};
  auto* form = NewObject<TPlainListingForm>(nullptr);
  // The form has its own copy in Plain, so clearing the shared list doesn't change its answers and
  // leaves nothing behind for another form of this class.
  TPlainListingForm::Listed.clear();
  // The result is read only after waiting messages were handled, when the finished list has had
  // its say.
  Pump();
  EXPECT_EQ(controller->GetLookAndFeelPainter(), nullptr);
  EXPECT_FALSE(controller->GetIsHooked());
  form->Free();
  earlier->Free();
}

TEST_F(SkinControllerEngineTest, LoadedAppliesTheEventsSetAfterTheSkinName) {
  auto* form = NewObject<TForm>(nullptr);
  form->HandleNeeded();
  TqxSkinController* skin = NewController();
  TqxSkinWinController* controller = ControllerOf(form);
  ASSERT_EQ(controller->GetLookAndFeelPainter(), TestPainter());
  // The skin name refreshed the form: loading changes nothing.
  EventLog log;
  skin->Loaded();
  EXPECT_EQ(controller->GetLookAndFeelPainter(), TestPainter());
  // An event set afterwards waits for loading to end, and then decides.
  log.Listen(skin, u"skin", {}, 0);
  // Setting the event asks nothing by itself, so the painter found earlier stays in place until
  // Loaded.
  EXPECT_EQ(controller->GetLookAndFeelPainter(), TestPainter());
  skin->Loaded();
  EXPECT_EQ(controller->GetLookAndFeelPainter(), nullptr);
  EXPECT_FALSE(controller->GetIsHooked());
  // A control's event likewise.
  log.Listen(skin, u"skin");
  auto* panel = NewObject<TPanel>(form);
  panel->SetParent(form);
  panel->HandleNeeded();
  // The form's event now answers nothing, so the refresh gives the form and its panel the skin
  // again, the starting point for the control's event.
  skin->Refresh();
  TqxSkinWinController* panel_controller = ControllerOf(panel);
  ASSERT_NE(panel_controller, nullptr);
  ASSERT_TRUE(panel_controller->UseSkin());
  skin->SetOnSkinControl([](TObject*, TWinControl*, bool& AUseSkin) { AUseSkin = false; });
  EXPECT_TRUE(panel_controller->UseSkin());
  skin->Loaded();
  EXPECT_FALSE(panel_controller->UseSkin());
  form->Free();
  skin->Free();
}

} // namespace skin_controller_engine_tests
