#include "ControlTestSupport.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdCtrls.h"

namespace {

// Serves panels only: what a target-based action does.
class TPanelAction : public TAction {
  KX_CLASS(TPanelAction, TAction)
  using TAction::TAction;
  bool HandlesTarget(TObject* ATarget) override { return dynamic_cast<TTestPanel*>(ATarget) != nullptr; }
  void ExecuteTarget(TObject* ATarget) override { Executed.push_back(ATarget); }
  void UpdateTarget(TObject* ATarget) override { Updated.push_back(ATarget); }
  std::vector<TObject*> Executed, Updated;
};
KX_CLASS_INFO(TPanelAction) {}

class ActionTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    Form = NewForm();
    Panel = Add<TTestPanel>(Form, 10, 10, 80, 30);
    Action = NewObject<TAction>(Form);
    Action->SetCaption(u"Start");
    Action->SetHint(u"Starts the stream");
    Action->SetOnExecute([this](TObject* ASender) {
      EXPECT_EQ(ASender, Action);
      Executions.push_back(Action->GetActionComponent());
    });
  }
  TForm* Form = nullptr;
  TTestPanel* Panel = nullptr;
  TAction* Action = nullptr;
  std::vector<TComponent*> Executions;
};

TEST_F(ActionTest, AControlShowsTheActionsValuesWhileTheyAreLinked) {
  Action->SetEnabled(false);
  Panel->SetAction(Action);
  EXPECT_EQ(Panel->GetCaption(), u"Start");
  EXPECT_EQ(Panel->GetHint(), u"Starts the stream");
  EXPECT_FALSE(Panel->GetEnabled());
  EXPECT_TRUE(Panel->GetOnClick() == Action->GetOnExecute());
  EXPECT_TRUE(Panel->GetControlStyle().Contains(csActionClient));

  Action->SetCaption(u"Go");
  Action->SetEnabled(true);
  Action->SetVisible(false);
  EXPECT_EQ(Panel->GetCaption(), u"Go");
  EXPECT_TRUE(Panel->GetEnabled());
  EXPECT_FALSE(Panel->GetVisible());
  // Linked values are the action's to store; a value of the control's own is stored again.
  EXPECT_FALSE(IsStoredProp(Panel, u"Caption"));
  EXPECT_FALSE(IsStoredProp(Panel, u"Hint"));
  Panel->SetCaption(u"Mine");
  EXPECT_TRUE(IsStoredProp(Panel, u"Caption"));
  Action->SetCaption(u"Run");
  EXPECT_EQ(Panel->GetCaption(), u"Mine") << "no longer linked";
  EXPECT_EQ(Panel->GetHint(), u"Starts the stream");
  // A change of the whole action gives the control every value again.
  Panel->GetActionLink()->Change();
  EXPECT_EQ(Panel->GetCaption(), u"Run");
}

TEST_F(ActionTest, AnActionBeingLoadedFillsOnlyTheValuesTheControlLeftAtTheirDefaults) {
  Panel->SetCaption(u"Own caption");
  Action->IncludeState(csLoading);
  Panel->SetAction(Action);
  Action->ExcludeState(csLoading);
  EXPECT_EQ(Panel->GetCaption(), u"Own caption");
  EXPECT_EQ(Panel->GetHint(), u"Starts the stream");
}

// A check box follows its action's Checked without a click of its own; a box that is checked
// already keeps its state while the action is being loaded.
TEST_F(ActionTest, AButtonControlsCheckedStateFollowsItsAction) {
  auto* box = Add<TCheckBox>(Form, 10, 50, 80, 20);
  int clicks = 0;
  box->SetOnClick([&](TObject*) { ++clicks; });
  Action->SetChecked(true);
  box->SetAction(Action);
  EXPECT_TRUE(box->GetChecked());
  EXPECT_TRUE(box->GetActionLink()->IsCheckedLinked());
  Action->SetChecked(false);
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(clicks, 0);
  // Unlinked while the box is checked by other means, linked again once both agree.
  box->SetOnClick(nullptr);
  box->SetChecked(true);
  EXPECT_FALSE(box->GetActionLink()->IsCheckedLinked());
  Action->SetChecked(true);
  EXPECT_TRUE(box->GetActionLink()->IsCheckedLinked());

  auto* loaded = Add<TCheckBox>(Form, 10, 80, 80, 20);
  loaded->SetChecked(true);
  Action->IncludeState(csLoading);
  loaded->SetAction(Action);
  Action->ExcludeState(csLoading);
  EXPECT_TRUE(loaded->GetChecked());
  // A push button has no checked state to follow.
  auto* button = Add<TButton>(Form, 10, 110, 80, 25);
  Action->SetChecked(true);
  button->SetAction(Action);
  EXPECT_FALSE(button->GetChecked());
}

TEST_F(ActionTest, AClickRunsTheEnabledActionUnlessTheControlHasAnOnClickOfItsOwn) {
  Panel->SetAction(Action);
  Panel->Click();
  EXPECT_EQ(Executions, std::vector<TComponent*>{Panel}) << "the control is the action component meanwhile";
  EXPECT_EQ(Action->GetActionComponent(), nullptr);

  Action->SetEnabled(false);
  Panel->Click();
  EXPECT_EQ(Executions.size(), 1u);

  Action->SetEnabled(true);
  int own = 0;
  Panel->SetOnClick([&](TObject*) { ++own; });
  Panel->Click();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(Executions.size(), 1u);
}

TEST_F(ActionTest, AFreedActionLeavesItsControls) {
  Panel->SetAction(Action);
  Action->Free();
  EXPECT_EQ(Panel->GetAction(), nullptr);
  EXPECT_EQ(Panel->GetActionLink(), nullptr);
  EXPECT_FALSE(Panel->GetControlStyle().Contains(csActionClient));
}

TEST_F(ActionTest, TheIdleFormsUpdateTheActionsOfTheirVisibleClients) {
  int updates = 0;
  Action->SetOnUpdate([&](TObject*) { ++updates; });
  Panel->SetAction(Action);
  auto* hidden = Add<TTestPanel>(Form, 10, 50, 80, 30);
  hidden->SetAction(Action);
  hidden->SetVisible(false);
  Form->Show();
  Pump();
  Application->DoActionIdle();
  EXPECT_EQ(updates, 1) << "the visible client only";
  Form->Hide();
  Application->DoActionIdle();
  EXPECT_EQ(updates, 1) << "a hidden form updates nothing";
}

TEST_F(ActionTest, TheHintCarriesTheShortcutWhenTheApplicationShowsThem) {
  Action->SetShortCut(ShortCut('S', {ssCtrl}));
  Panel->SetAction(Action);
  bool allowed = true;
  Action->SetOnHint([&](String&, bool& ACanShow) { ACanShow = allowed; });
  auto hint = [&](const String& AText) {
    THintInfo info;
    info.HintStr = AText;
    EXPECT_EQ(Panel->Perform(CM_HINTSHOW, 0, &info), 0);
    return info.HintStr;
  };
  const bool saved = Application->GetHintShortCuts();
  Application->SetHintShortCuts(true);
  EXPECT_EQ(hint(u"Start"), u"Start (Ctrl+S)");
  EXPECT_EQ(hint(u""), u"");
  allowed = false;
  EXPECT_EQ(hint(u"Start"), u"Start") << "OnHint refused it";
  allowed = true;
  Application->SetHintShortCuts(false);
  EXPECT_EQ(hint(u"Start"), u"Start");
  Action->SetShortCut(0);
  Application->SetHintShortCuts(true);
  EXPECT_EQ(hint(u"Start"), u"Start");
  Application->SetHintShortCuts(saved);
}

TEST_F(ActionTest, ATargetActionRunsOnTheComponentsItHandles) {
  auto* action = NewObject<TPanelAction>(Form);
  EXPECT_TRUE(Panel->ExecuteAction(action));
  EXPECT_TRUE(Panel->UpdateAction(action));
  EXPECT_FALSE(Form->ExecuteAction(action));
  EXPECT_EQ(action->Executed, std::vector<TObject*>{Panel});
  EXPECT_EQ(action->Updated, std::vector<TObject*>{Panel});
}

} // namespace
