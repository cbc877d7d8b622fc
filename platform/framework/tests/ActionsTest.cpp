/*
 * Checks how an action passes its values to the controls linked to it, and how a click, a shortcut
 * or idle time gets back to the action. The fixture builds a form with one panel and one action,
 * whose handler records the component that set it off; most tests link the two and then change one
 * side. The link follows a value only while client and action agree on it, so many checks depend
 * on which side was changed first. Later tests put actions into lists, to cover the order of
 * handlers, ownership, images, shortcuts and groups. Handlers set on the global Application
 * outlast a test, so the tests that change it also put it back.
 */
#include "ControlTestSupport.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"

namespace {

// Serves panels only: what a target-based action does.
class TPanelAction : public TAction {
  // Both overrides only record the target, so a test can tell which components passed
  // HandlesTarget.
  KX_CLASS(TPanelAction, TAction)
  using TAction::TAction;
  bool HandlesTarget(TObject* ATarget) override { return dynamic_cast<TTestPanel*>(ATarget) != nullptr; }
  void ExecuteTarget(TObject* ATarget) override { Executed.push_back(ATarget); }
  void UpdateTarget(TObject* ATarget) override { Updated.push_back(ATarget); }
  std::vector<TObject*> Executed, Updated;
};
KX_CLASS_INFO(TPanelAction) {}

// A client link that keeps a help context of its client's own and follows the action's while the
// two agree.
class THelpLink : public TActionLink {
  KX_CLASS(THelpLink, TActionLink)
  using TActionLink::TActionLink;
  // The inherited test comes first because it is false without an action, and only then may
  // CustomAction() be dereferenced.
  bool IsHelpContextLinked() override {
    return TActionLink::IsHelpContextLinked() && HelpContext == CustomAction()->GetHelpContext();
  }
  // Compares with the value the action still holds, so it works only if the action calls its links
  // before storing the new one. Going from 0 to 40, the link has 0 and the action still 0, so 40
  // is taken; with 7 against 40 the link keeps its 7.
  void SetHelpContext(THelpContext AValue) override {
    if (IsHelpContextLinked()) HelpContext = AValue;
  }
  THelpContext HelpContext = 0;
};
KX_CLASS_INFO(THelpLink) {}

class ActionTest : public ControlTest {
protected:
  // The inherited set-up has to run before a form is made. The form owns the action, so no test
  // needs to free it.
  void SetUp() override {
    ControlTest::SetUp();
    Form = NewForm();
    Panel = Add<TTestPanel>(Form, 10, 10, 80, 30);
    Action = NewObject<TAction>(Form);
    Action->SetCaption(u"Start");
    Action->SetHint(u"Starts the stream");
    // GetActionComponent is read inside the handler because it is set only while the action runs;
    // afterwards it is null again.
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
  // Disabled before linking, so that the panel's disabled state can only have come from the
  // action.
  Action->SetEnabled(false);
  Panel->SetAction(Action);
  EXPECT_EQ(Panel->GetCaption(), u"Start");
  EXPECT_EQ(Panel->GetHint(), u"Starts the stream");
  EXPECT_FALSE(Panel->GetEnabled());
  // The action's OnExecute becomes the control's OnClick, which is how a later click can tell a
  // handler of the control's own from the action's.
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
  // A caption that differs from the action's breaks the link for the caption alone; the hint goes
  // on following.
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
  // The loading state stands for an action still being read from a stream. The caption was set
  // beforehand and stays, while the hint is still empty and is filled in.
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
  // Counts clicks, to show that a state change coming from the action does not fire the box's
  // handler.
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
  // During the click the action component is the panel, and the handler records it; the check
  // after it shows that it has been cleared.
  Panel->Click();
  EXPECT_EQ(Executions, std::vector<TComponent*>{Panel}) << "the control is the action component meanwhile";
  EXPECT_EQ(Action->GetActionComponent(), nullptr);

  Action->SetEnabled(false);
  // The count stays at one: a disabled action is not run by a click on its client.
  Panel->Click();
  EXPECT_EQ(Executions.size(), 1u);

  Action->SetEnabled(true);
  int own = 0;
  // This handler is no longer equal to the action's OnExecute, so the click calls it in place of
  // the action.
  Panel->SetOnClick([&](TObject*) { ++own; });
  Panel->Click();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(Executions.size(), 1u);
}

TEST_F(ActionTest, AFreedActionLeavesItsControls) {
  Panel->SetAction(Action);
  // Freeing the action clears the panel's action, its link and the csActionClient style, so
  // nothing is left pointing at the freed object.
  Action->Free();
  EXPECT_EQ(Panel->GetAction(), nullptr);
  EXPECT_EQ(Panel->GetActionLink(), nullptr);
  EXPECT_FALSE(Panel->GetControlStyle().Contains(csActionClient));
}

TEST_F(ActionTest, TheIdleFormsUpdateTheActionsOfTheirVisibleClients) {
  int updates = 0;
  Action->SetOnUpdate([&](TObject*) { ++updates; });
  Panel->SetAction(Action);
  // A second client of the same action on the same form. It is hidden, so one idle pass must count
  // one update and not two.
  auto* hidden = Add<TTestPanel>(Form, 10, 50, 80, 30);
  hidden->SetAction(Action);
  hidden->SetVisible(false);
  Form->Show();
  Pump();
  Application->DoActionIdle();
  EXPECT_EQ(updates, 1) << "the visible client only";
  // With the form hidden even the visible panel is passed over, so the count stays at one.
  Form->Hide();
  Application->DoActionIdle();
  EXPECT_EQ(updates, 1) << "a hidden form updates nothing";
}

TEST_F(ActionTest, TheHintCarriesTheShortcutWhenTheApplicationShowsThem) {
  Action->SetShortCut(ShortCut('S', {ssCtrl}));
  Panel->SetAction(Action);
  bool allowed = true;
  // The action's OnHint may refuse the hint; the test switches the answer through the captured
  // flag.
  Action->SetOnHint([&](String&, bool& ACanShow) { ACanShow = allowed; });
  auto hint = [&](const String& AText) {
    THintInfo info;
    info.HintStr = AText;
    // The record goes in by address and the handler rewrites HintStr in place. A result of 0 means
    // the hint may be shown.
    EXPECT_EQ(Panel->Perform(CM_HINTSHOW, 0, &info), 0);
    return info.HintStr;
  };
  // An application-wide setting, saved here and put back at the end so that other tests find it
  // unchanged.
  const bool saved = Application->GetHintShortCuts();
  Application->SetHintShortCuts(true);
  EXPECT_EQ(hint(u"Start"), u"Start (Ctrl+S)");
  // An empty hint stays empty and does not turn into the shortcut alone.
  EXPECT_EQ(hint(u""), u"");
  allowed = false;
  EXPECT_EQ(hint(u"Start"), u"Start") << "OnHint refused it";
  allowed = true;
  Application->SetHintShortCuts(false);
  EXPECT_EQ(hint(u"Start"), u"Start");
  // Without a shortcut there is nothing to append, even with the setting on.
  Action->SetShortCut(0);
  Application->SetHintShortCuts(true);
  EXPECT_EQ(hint(u"Start"), u"Start");
  Application->SetHintShortCuts(saved);
}

TEST_F(ActionTest, ATargetActionRunsOnTheComponentsItHandles) {
  auto* action = NewObject<TPanelAction>(Form);
  EXPECT_TRUE(Panel->ExecuteAction(action));
  EXPECT_TRUE(Panel->UpdateAction(action));
  // The form is not a TTestPanel, so HandlesTarget refuses it and neither list below gains an
  // entry.
  EXPECT_FALSE(Form->ExecuteAction(action));
  EXPECT_EQ(action->Executed, std::vector<TObject*>{Panel});
  EXPECT_EQ(action->Updated, std::vector<TObject*>{Panel});
}

TEST_F(ActionTest, AnActionIsOfferedToItsListThenTheApplicationThenItsOwnHandler) {
  auto* list = NewObject<TActionList>(Form);
  Action->SetActionList(list);
  EXPECT_EQ(list->GetActionCount(), 1);
  EXPECT_EQ(Action->GetIndex(), 0);
  std::vector<String> offered;
  // The two flags decide who claims the action, so one pair of handlers covers all three runs
  // below.
  bool list_handles = true, application_handles = true;
  list->SetOnExecute([&](TBasicAction* AAction, bool& AHandled) {
    EXPECT_EQ(AAction, Action);
    offered.push_back(u"list");
    AHandled = list_handles;
  });
  Application->SetOnActionExecute([&](TBasicAction*, bool& AHandled) {
    offered.push_back(u"application");
    AHandled = application_handles;
  });
  Action->SetOnUpdate([&](TObject*) { offered.push_back(u"update"); });
  // Every Execute updates the action first. Run one stops at the list, run two goes on to the
  // application, and in run three both decline, so the action's own handler runs. That makes 2 + 3
  // + 3 = 8 entries.
  EXPECT_TRUE(Action->Execute());
  list_handles = false;
  EXPECT_TRUE(Action->Execute());
  application_handles = false;
  EXPECT_TRUE(Action->Execute());
  // Application outlives this test and the handler captures local variables by reference, so it
  // has to be removed.
  Application->SetOnActionExecute(nullptr);
  EXPECT_EQ(offered, (std::vector<String>{u"update", u"list", u"update", u"list", u"application", u"update",
                                          u"list", u"application"}));
  EXPECT_EQ(Executions.size(), 1u) << "the action's own handler, last";

  // Update goes the same way; a handled update keeps the action's OnUpdate from running.
  offered.clear();
  list->SetOnUpdate([&](TBasicAction*, bool& AHandled) {
    offered.push_back(u"list update");
    AHandled = true;
  });
  EXPECT_TRUE(Action->Update());
  EXPECT_EQ(offered, std::vector<String>{u"list update"});
  Application->SetOnActionExecute(nullptr);
}

TEST_F(ActionTest, AListKeepsItsActionsInOrderAndFreesThemWithItself) {
  auto* list = NewObject<TActionList>(Form);
  int changes = 0;
  list->SetOnChange([&](TObject*) { ++changes; });
  auto* second = NewObject<TAction>(Form);
  Action->SetActionList(list);
  second->SetActionList(list);
  EXPECT_EQ(changes, 2);
  // Moving the second action to the front pushes the first one to index 1, and GetChildren reports
  // them in this new order.
  second->SetIndex(0);
  EXPECT_EQ(list->GetAction(0), second);
  EXPECT_EQ(Action->GetIndex(), 1);
  EXPECT_EQ(Action->GetParentComponent(), list) << "streamed as the list's child";
  std::vector<TComponent*> children;
  list->GetChildren([&](TComponent* AChild) { children.push_back(AChild); }, Form);
  EXPECT_EQ(children, (std::vector<TComponent*>{second, Action}));

  second->Free();
  EXPECT_EQ(list->GetActionCount(), 1);
  auto* other = NewObject<TActionList>(Form);
  // Joining another list takes the action out of its present one, so an action is never in both.
  Action->SetActionList(other);
  EXPECT_EQ(list->GetActionCount(), 0);
  EXPECT_EQ(other->GetAction(0), Action);
  // The form owns the list and the action alike. Freeing the list frees its action too, so the
  // form loses two components.
  const int before = Form->GetComponentCount();
  other->Free();
  EXPECT_EQ(Form->GetComponentCount(), before - 2) << "the list and its action";
}

TEST_F(ActionTest, AListsImagesAreItsChangesAndGoWithTheImageList) {
  auto* list = NewObject<TActionList>(Form);
  int changes = 0;
  list->SetOnChange([&](TObject*) { ++changes; });
  auto* images = NewObject<TImageList>(Form);
  // The change count goes up once for setting the images, once for adding a picture to them and
  // once for freeing them, which makes three.
  list->SetImages(images);
  EXPECT_EQ(list->GetImages(), images);
  EXPECT_EQ(changes, 1);
  auto* bitmap = NewObject<TBitmap>();
  bitmap->SetSize(16, 16);
  images->Add(bitmap, nullptr);
  bitmap->Free();
  EXPECT_EQ(changes, 2) << "a change of the images";
  // The property has to be found by name in the class's type information.
  ASSERT_NE(GetPropInfo(list, u"Images"), nullptr);
  images->Free();
  EXPECT_EQ(list->GetImages(), nullptr);
  EXPECT_EQ(changes, 3);
}

TEST_F(ActionTest, TheFormsShortcutsRunTheActionsOfItsLists) {
  auto* list = NewObject<TActionList>(Form);
  Action->SetActionList(list);
  Action->SetShortCut(ShortCut(VK_F5, {}));
  TWMKey key{};
  key.Msg = WM_KEYDOWN;
  key.CharCode = VK_F5;
  // IsShortCut does more than test the key: a match runs the action and returns true.
  EXPECT_TRUE(Form->IsShortCut(key));
  EXPECT_EQ(Executions.size(), 1u);
  Action->SetEnabled(false);
  EXPECT_FALSE(Form->IsShortCut(key)) << "a disabled action does not run";
  // The action is enabled again first, so that the refusal can only come from the key not
  // matching.
  key.CharCode = VK_F6;
  Action->SetEnabled(true);
  EXPECT_FALSE(Form->IsShortCut(key));
  EXPECT_EQ(Executions.size(), 1u);
}

TEST_F(ActionTest, CheckedActionsOfAGroupUncheckEachOther) {
  auto* list = NewObject<TActionList>(Form);
  auto* a = NewObject<TAction>(Form);
  auto* b = NewObject<TAction>(Form);
  auto* alone = NewObject<TAction>(Form);
  // With AutoCheck on, running an action toggles its Checked state before any handler is needed.
  for (TAction* action : {a, b, alone}) {
    action->SetActionList(list);
    action->SetAutoCheck(true);
  }
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  a->SetChecked(true);
  // Checking b unchecks a, since both are in group 1.
  b->Execute();
  EXPECT_TRUE(b->GetChecked());
  EXPECT_FALSE(a->GetChecked());
  b->Execute();
  EXPECT_TRUE(b->GetChecked()) << "the checked action of a group stays checked";
  // Still in group 0, which is no group, so it toggles freely: checked by the first run, unchecked
  // by the second.
  alone->Execute();
  EXPECT_TRUE(alone->GetChecked());
  alone->Execute();
  EXPECT_FALSE(alone->GetChecked());
  // Joining a group whose action is checked unchecks the newcomer.
  alone->SetChecked(true);
  alone->SetGroupIndex(1);
  EXPECT_FALSE(alone->GetChecked());
  EXPECT_TRUE(b->GetChecked());
}

TEST_F(ActionTest, AHelpContextReachesTheLinksThatShareItAndIsPublished) {
  // The link is built directly on the panel, apart from the one the panel would make for itself,
  // so the test can read its HelpContext.
  THelpLink link(Panel);
  link.SetAction(Action);
  Action->SetHelpContext(0);
  EXPECT_TRUE(link.IsHelpContextLinked());
  Action->SetHelpContext(40);
  EXPECT_EQ(link.HelpContext, 40);
  // From here the link has 7 and the action 40, so they no longer agree and the next change passes
  // it by.
  link.HelpContext = 7;
  Action->SetHelpContext(41);
  EXPECT_EQ(link.HelpContext, 7) << "a context of the client's own stays";
  EXPECT_FALSE(TActionLink(Panel).IsHelpContextLinked()) << "no action, nothing linked";

  PPropInfo info = GetPropInfo(Action, u"HelpContext");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(GetOrdProp(Action, info), 41);
}

} // namespace
