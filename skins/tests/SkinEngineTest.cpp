/*
 * Checks which windows the skin engine pairs with a controller, when that controller subclasses
 * its window, and how the pairing survives or ends as windows and the engine come and go. Tests
 * build real forms and children, which the engine notices as their windows are created, then look
 * the controller up with ControllerOf and compare Attached()->GetCount() with SubclassedWindows().
 * The two counts differ on purpose, since a window can be attached without being subclassed.
 * Objects are freed by hand, a form taking its children along, and the order of freeing is often
 * what is being tested. Tests that swap the chooser, the foreign windows or the scroll entry
 * points change global state.
 */
#include "skins/tests/SkinEngineTestSupport.h"

#include <algorithm>

#include "controls/kxControlsPopupWindow.h"
#include "controls/kxScrollBar.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/FlatSB.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Frames.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/foreign.h"
#include "platform/win/winbase.h"
#include "skins/qxSkinsStdControls.h"

using namespace skin_engine_test;

namespace skin_engine_tests {

// A button class of another name, as a descendant such as a bitmap button.
class TOtherButton : public TButton {
  KX_CLASS(TOtherButton, TButton)
  using TButton::TButton;
};
KX_CLASS_INFO(TOtherButton) {}

// "TButton" in capitals: the engine compares class names without case.
class TBUTTON : public TButton {
  // The name differs from the base's in case only, and the chooser test expects a button
  // controller for it, while TOtherButton gets none.
  KX_CLASS(TBUTTON, TButton)
  using TButton::TButton;
};
KX_CLASS_INFO(TBUTTON) {}

// Descends from the plain panel under another name, so the chooser test expects no controller:
// ancestry alone is not enough.
class TOtherPanel : public TPanel {
  KX_CLASS(TOtherPanel, TPanel)
  using TPanel::TPanel;
};
KX_CLASS_INFO(TOtherPanel) {}

namespace asking {
// A panel that answers the skin-support query itself.
class TPanel : public ::TPanel, public IkxSkinnableQuery {
  // The class carries the same name as the plain panel, so the name cannot tell them apart and the
  // query's answer decides.
  KX_CLASS(TPanel, ::TPanel)
  using ::TPanel::TPanel;
  // Starts as a refusal. The answer matters when the window is created, so changing it later needs
  // a new window to take effect.
  bool Answer = false;
  bool CanBeSkinned() override { return Answer; }
};
KX_CLASS_INFO(TPanel) {}
} // namespace asking

// A form that keeps the skins off through the registered refusal message.
class TRefusingForm : public TForm {
  KX_CLASS(TRefusingForm, TForm)
  using TForm::TForm;
  // Returns without calling the inherited handler, so the 1 stands as the answer. Such a form
  // still gets a controller, but its UseSkin stays false and it is not subclassed.
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == kxMsgHasOwnSkinEngine) {
      AMessage.Result = 1;
      return;
    }
    inherited::WndProc(AMessage);
  }
};
KX_CLASS_INFO(TRefusingForm) {}

// A form that says it carries its own controller.
class TOwnControllerForm : public TForm {
  KX_CLASS(TOwnControllerForm, TForm)
  using TForm::TForm;
  // Claims to be a skin form without having a controller. Unlike a refusing form, it is left out
  // of the list altogether.
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == QXSM_ISSKINFORM) {
      AMessage.Result = 1;
      return;
    }
    inherited::WndProc(AMessage);
  }
};
KX_CLASS_INFO(TOwnControllerForm) {}

// Sets the parent before asking for the handle, because a child window must be created inside its
// parent's window. That also creates the parent's window if there is none yet, which tests rely on
// when they call this on a new form. The parent is the owner too and frees the control.
template <class T> T* child_of(TWinControl* AParent) {
  auto* control = NewObject<T>(AParent);
  control->SetParent(AParent);
  control->HandleNeeded();
  return control;
}

// For controls that live in a window of their own: there is an owner to free them but no parent.
template <class T> T* owned_by(TComponent* AOwner) {
  auto* control = NewObject<T>(AOwner);
  control->HandleNeeded();
  return control;
}

TEST_F(SkinEngineTest, AFormMadeBeforeAnyControllerIsSkinnedWhenOneAppears) {
  auto* form = NewObject<TForm>(nullptr);
  form->HandleNeeded();
  TqxSkinWinController* controller = ControllerOf(form);
  // Attachment does not wait for a skin: the controller is there already, but without a painter it
  // leaves the window alone.
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->InheritsFrom(TqxSkinFormController::StaticClass()));
  EXPECT_EQ(controller->GetLookAndFeelPainter(), nullptr);
  EXPECT_FALSE(controller->GetIsHooked());

  // No refresh is called here. Creating the skin controller must by itself reach the windows
  // attached earlier.
  TqxSkinController* skin = NewController();
  EXPECT_EQ(controller->GetLookAndFeelPainter(), TestPainter());
  EXPECT_TRUE(controller->UseSkin());
  EXPECT_TRUE(controller->GetIsHooked());
  EXPECT_TRUE(TqxSkinWinController::IsSkinActive(form->GetHandle()));
  String name;
  EXPECT_TRUE(skin->GetFormSkin(form, name));
  EXPECT_EQ(name, skin_painter_test::kTestSkin);

  // Freed before the form on purpose, so that the form's controller has to give up its painter and
  // its subclass while the window lives on.
  skin->Free();
  EXPECT_EQ(controller->GetLookAndFeelPainter(), nullptr) << "the last controller takes the skin along";
  EXPECT_FALSE(controller->GetIsHooked());
  form->Free();
  EXPECT_EQ(Attached()->GetCount(), 0);
  EXPECT_EQ(SubclassedWindows(), 0);
}

TEST_F(SkinEngineTest, TheChooserSkinsFormsFramesAndThePlainButtonAndPanelOnly) {
  TqxSkinController* skin = NewController();
  auto* form = NewObject<TForm>(nullptr);
  form->HandleNeeded();
  auto* asking_yes = child_of<asking::TPanel>(form);
  asking_yes->Answer = true;
  // child_of has already created the window while Answer was false, so it was refused. Only a new
  // window makes the engine ask again.
  asking_yes->RecreateWnd();
  asking_yes->HandleNeeded();
  struct Case {
    TWinControl* Control;
    TClass Expected;
  };
  // Twelve controls, six of them expected to get a controller. The count of attached windows
  // further down depends on this table and changes with it.
  const Case cases[] = {
      {form, TqxSkinFormController::StaticClass()},
      {child_of<TFrame>(form), TqxSkinFrameController::StaticClass()},
      {child_of<TButton>(form), TqxSkinButtonController::StaticClass()},
      {child_of<TBUTTON>(form), TqxSkinButtonController::StaticClass()},
      {child_of<TPanel>(form), TqxSkinPanelController::StaticClass()},
      {asking_yes, TqxSkinPanelController::StaticClass()},
      {child_of<asking::TPanel>(form), nullptr},
      {child_of<TOtherButton>(form), nullptr},
      {child_of<TOtherPanel>(form), nullptr},
      {child_of<TkxScrollBar>(form), nullptr},
      {child_of<TEdit>(form), nullptr},
      // The library's pop-ups refuse through the skin-support query: they draw their own frame.
      {owned_by<TkxPopupWindow>(form), nullptr},
  };
  for (const Case& c : cases) {
    TqxSkinWinController* controller = ControllerOf(c.Control);
    // Compares the exact class, so a controller of a derived class would fail here, and a null
    // class stands for no controller.
    EXPECT_EQ(controller ? controller->ClassType() : nullptr, c.Expected)
        << UTF8Encode(c.Control->ClassName());
    if (controller) {
      EXPECT_EQ(controller->GetHandle(), c.Control->GetHandle());
    }
  }
  // A window the framework did not make is never attached.
  HWND foreign = CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 10, 10, form->GetHandle(), nullptr,
                                 nullptr, nullptr);
  EXPECT_EQ(Attached()->GetControllerByHandle(foreign), nullptr);
  // Six for the six entries with an expected class. Neither the refused controls nor the foreign
  // window may add to it.
  EXPECT_EQ(Attached()->GetCount(), 6);
  DestroyWindow(foreign);
  form->Free();
  skin->Free();
  EXPECT_EQ(Attached()->GetCount(), 0);
  EXPECT_EQ(SubclassedWindows(), 0);
}

TEST_F(SkinEngineTest, ARecreatedWindowKeepsItsControllerSubclassedAgain) {
  TqxSkinController* skin = NewController();
  auto* form = NewObject<TForm>(nullptr);
  form->HandleNeeded();
  // A second form is needed to see the order: if recreation dropped the first controller and made
  // another, the new one would land behind this form's.
  auto* later = NewObject<TForm>(nullptr);
  later->HandleNeeded();
  TqxSkinWinController* form_controller = ControllerOf(form);
  ASSERT_TRUE(form_controller->GetIsHooked());
  const HWND old_handle = form->GetHandle();
  form->RecreateWnd();
  form->HandleNeeded();
  ASSERT_NE(form->GetHandle(), old_handle);
  // Still first in the list: the same controller, not a new one made after the other form's.
  EXPECT_EQ(Attached()->GetItem(0), form_controller);
  EXPECT_EQ(ControllerOf(form), form_controller);
  EXPECT_EQ(form_controller->GetHandle(), form->GetHandle());
  EXPECT_TRUE(form_controller->GetIsHooked());
  EXPECT_EQ(Attached()->GetCount(), 2);
  // One subclass for each form: the old window's is gone and the new window has its own.
  EXPECT_EQ(SubclassedWindows(), 2);
  // A control that goes while waiting for its next window takes its controller along.
  auto* panel = child_of<TPanel>(form);
  ASSERT_TRUE(ControllerOf(panel)->GetIsHooked());
  // RecreateWnd drops the window and clearing the parent leaves the panel nowhere to create the
  // next one. Its controller stays in the list with a null handle until the panel is freed, when
  // the count falls from 3 back to 2.
  panel->RecreateWnd();
  panel->SetParent(nullptr);
  EXPECT_EQ(ControllerOf(panel)->GetHandle(), nullptr);
  panel->Free();
  EXPECT_EQ(Attached()->GetCount(), 2);
  later->Free();
  form->Free();
  skin->Free();
  EXPECT_EQ(Attached()->GetCount(), 0);
  EXPECT_EQ(SubclassedWindows(), 0);
}

TEST_F(SkinEngineTest, AFormRefusingTheSkinIsAttachedButNeverSkinned) {
  TqxSkinController* skin = NewController();
  auto* form = NewObject<TRefusingForm>(nullptr);
  form->HandleNeeded();
  TqxSkinWinController* controller = ControllerOf(form);
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE(controller->UseSkin());
  EXPECT_FALSE(controller->GetIsHooked());
  // A refresh asks again, and the refusal must hold then too.
  skin->Refresh();
  EXPECT_FALSE(controller->GetIsHooked());
  form->Free();
  skin->Free();
}

TEST_F(SkinEngineTest, AWindowCarryingItsOwnControllerIsNotAttachedByTheHook) {
  TqxSkinController* skin = NewController();
  auto* own = NewObject<TOwnControllerForm>(nullptr);
  own->HandleNeeded();
  EXPECT_EQ(ControllerOf(own), nullptr);

  // The skin form's controller is listed and skinned, without a subclass: the form hands it its
  // messages.
  auto* form = NewObject<TqxSkinForm>(nullptr);
  form->HandleNeeded();
  TqxSkinFormController* controller = form->GetController();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(ControllerOf(form), controller);
  // Only the skin form counts: the other window answered the query and was left out.
  EXPECT_EQ(Attached()->GetCount(), 1);
  EXPECT_TRUE(controller->UseSkin());
  EXPECT_FALSE(controller->GetIsHooked());
  EXPECT_EQ(SubclassedWindows(), 0);
  EXPECT_EQ(SendMessageW(form->GetHandle(), QXSM_ISSKINFORM, 0, 0), 1);
  // With no subclass in between, the text must still arrive at the form through its own message
  // handling.
  SetWindowTextW(form->GetHandle(), u"Reaches the form");
  EXPECT_EQ(form->GetText(), u"Reaches the form");
  form->RecreateWnd();
  form->HandleNeeded();
  EXPECT_EQ(Attached()->GetCount(), 1);
  EXPECT_EQ(form->GetController()->GetHandle(), form->GetHandle());
  form->Free();
  own->Free();
  skin->Free();
  EXPECT_EQ(Attached()->GetCount(), 0);
}

TEST_F(SkinEngineTest, ARefreshChoosesEveryPainterBeforeUpdatingAnyWindow) {
  bool skin_forms = false;
  TqxSkinController* skin = NewController();
  // The handler captures the flag by reference, so flipping it changes the answer without setting
  // a new handler. Nothing is told of the change, which is why a refresh has to follow.
  skin->SetOnSkinForm([&](TObject*, TCustomForm*, String&, bool& AUseSkin) { AUseSkin = skin_forms; });
  auto* form = NewObject<TForm>(nullptr);
  auto* panel = child_of<TPanel>(form);
  TqxSkinWinController* panel_controller = ControllerOf(panel);
  // The panel is bare although only forms are asked about: it depends on its form, which is not
  // skinned yet.
  ASSERT_FALSE(panel_controller->GetIsHooked());
  // The dependant comes first: updated before its master had its painter, it would stay bare.
  TqxSkinWinControllersList list(false);
  list.Add(panel_controller);
  list.Add(ControllerOf(form));
  skin_forms = true;
  list.Refresh();
  EXPECT_TRUE(panel_controller->GetIsHooked());
  form->Free();
  skin->Free();
}

TEST_F(SkinEngineTest, TheRegisteredRefreshMessageRefreshesAWindowAndItsDependants) {
  bool skin_forms = false;
  TqxSkinController* skin = NewController();
  skin->SetOnSkinForm([&](TObject*, TCustomForm*, String&, bool& AUseSkin) { AUseSkin = skin_forms; });
  auto* form = NewObject<TForm>(nullptr);
  auto* panel = child_of<TPanel>(form);
  skin_forms = true;
  EXPECT_FALSE(ControllerOf(panel)->GetIsHooked());
  // Sent to the form only, so the panel can get its subclass only by way of the form. Sending
  // rather than posting means the work is done when the call returns.
  SendMessageW(form->GetHandle(), kxMsgRefreshCustomSkin, 0, 0);
  EXPECT_TRUE(ControllerOf(form)->GetIsHooked());
  EXPECT_TRUE(ControllerOf(panel)->GetIsHooked());
  form->Free();
  skin->Free();
}

TEST_F(SkinEngineTest, AnMdiDestroyOnBehalfOfAnotherWindowReleasesNothing) {
  TqxSkinController* skin = NewController();
  auto* form = NewObject<TForm>(nullptr);
  form->HandleNeeded();
  // The value of WM_MDIDESTROY, whose wParam names the MDI child to destroy.
  constexpr UINT kWmMdiDestroy = 0x0221;
  // The wParam names a window, so the message concerns that one and not its receiver, and the
  // controller must stay.
  SendMessageW(form->GetHandle(), kWmMdiDestroy, reinterpret_cast<WPARAM>(form->GetHandle()), 0);
  EXPECT_NE(ControllerOf(form), nullptr);
  // With no window named, the message counts as the form's own and its controller is released,
  // although the window itself still exists.
  SendMessageW(form->GetHandle(), kWmMdiDestroy, 0, 0);
  EXPECT_EQ(ControllerOf(form), nullptr);
  form->Free();
  skin->Free();
  EXPECT_EQ(SubclassedWindows(), 0);
}

// A live window of another process.
class TOneForeignWindow : public kx::win::ForeignWindows {
public:
  // Made from a number, with no window created for it. The overrides below are what make it look
  // alive.
  const HWND Handle = HandleFromNumber<HWND>(kx::win::kForeignWindowBase + 1);
  std::vector<HWND> TopLevelWindows() override { return {Handle}; }
  bool IsWindow(HWND AWnd) override { return AWnd == Handle; }
  bool IsWindowVisible(HWND AWnd) override { return AWnd == Handle; }
  bool GetWindowText(HWND, String&) override { return false; }
  // Reports a process id one above the current one, so it can never match this process. The thread
  // id is 1 because zero would mean failure. The caller may pass null for the process id.
  DWORD GetWindowThreadProcessId(HWND, DWORD* AProcessId) override {
    if (AProcessId) *AProcessId = GetCurrentProcessId() + 1;
    return 1;
  }
  // Succeeds with an answer of zero, as a window does that does not know the message.
  bool SendMessageTimeout(HWND, UINT, WPARAM, LPARAM, UINT, UINT, DWORD_PTR* AResult) override {
    if (AResult) *AResult = 0;
    return true;
  }
};

TEST_F(SkinEngineTest, ALateAttachmentTakesOnlyALiveMdiClientOfThisProcess) {
  auto* form = NewObject<TForm>(nullptr);
  // Created and destroyed at once to get a handle that was real but no longer names a window.
  HWND gone = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  HWND helper = qxSkinWinControllerHelper()->GetHandle();
  kx::win::ForeignWindows* saved = kx::win::GetForeignWindows();
  TOneForeignWindow foreign;
  kx::win::SetForeignWindows(&foreign);
  // A window that went meanwhile, a live window that is no MDI client, another process's window.
  for (HWND window : {gone, form->GetHandle(), foreign.Handle}) {
    // The form was attached when its window was made. Emptying the list first means that a count
    // of zero shows the posted request added nothing.
    Attached()->Clear();
    // The candidate window travels in lParam. The message is posted, so nothing happens until Pump
    // runs the queue.
    PostMessageW(helper, QXSM_ATTACHLATER, 0, reinterpret_cast<LPARAM>(window));
    Pump();
    EXPECT_EQ(Attached()->GetCount(), 0);
  }
  // Must come before the end of the test: the fake is a local object, and the global pointer would
  // outlive it.
  kx::win::SetForeignWindows(saved);
  EXPECT_EQ(SubclassedWindows(), 0);
  form->Free();
}

// A global because the chooser is a plain function pointer and has no place for a context. The
// test clears it before use.
std::vector<HWND> asked_windows;
// Notes the window and returns null, which means no controller for it.
TqxSkinWinControllerClass recording_refusing_chooser(HWND AHandle) {
  asked_windows.push_back(AHandle);
  return nullptr;
}

TEST_F(SkinEngineTest, TheEngineAttachesWhatItsChooserPicks) {
  EXPECT_EQ(qxSkinControllerClassChooser(), &qxSkinChooseControllerClass);
  TqxSkinController* skin = NewController();
  asked_windows.clear();
  qxSkinSetControllerClassChooser(&recording_refusing_chooser);
  auto* form = NewObject<TForm>(nullptr);
  auto* panel = child_of<TPanel>(form);
  // Looks for each window among those asked about instead of comparing the whole list, so
  // questions about other windows do no harm.
  for (HWND window : {form->GetHandle(), panel->GetHandle()})
    EXPECT_NE(std::find(asked_windows.begin(), asked_windows.end(), window), asked_windows.end());
  EXPECT_EQ(Attached()->GetCount(), 0);
  qxSkinSetControllerClassChooser(&qxSkinChooseControllerClass);
  // Only windows created after the switch are affected: the button gets a controller, while the
  // form and the panel stay without one.
  EXPECT_NE(ControllerOf(child_of<TButton>(form)), nullptr);
  form->Free();
  skin->Free();
  qxStopUnits(qxStartedUnitCount() - 1);
  EXPECT_EQ(qxSkinControllerClassChooser(), nullptr) << "the engine is gone";
}

TEST_F(SkinEngineTest, SkinnedWindowsComingAndGoingLeaveNothingBehind) {
  for (int round = 0; round < 2; ++round) {
    TqxSkinController* skin = NewController();
    auto* form = NewObject<TForm>(nullptr);
    std::vector<TWinControl*> children;
    for (int i = 0; i < 3; ++i) {
      children.push_back(child_of<TPanel>(form));
      children.push_back(child_of<TButton>(form));
    }
    auto* frame = child_of<TFrame>(form);
    children.push_back(frame);
    children.push_back(child_of<TButton>(frame));
    auto* skin_form = NewObject<TqxSkinForm>(nullptr);
    skin_form->HandleNeeded();
    // Ten windows: the form, three panels, three buttons, the frame, the button in the frame and
    // the skin form.
    EXPECT_EQ(Attached()->GetCount(), 10);
    skin->SetUseSkins(false);
    EXPECT_EQ(SubclassedWindows(), 0);
    skin->SetUseSkins(true);
    // One fewer than attached, because the skin form hands its messages to its controller itself
    // and is never subclassed.
    EXPECT_EQ(SubclassedWindows(), 9);
    form->RecreateWnd();
    form->HandleNeeded();
    // Recreating the form takes the windows of its children along, so each is asked for again, or
    // the counts below could fall short.
    for (TWinControl* child : children) child->HandleNeeded();
    EXPECT_EQ(Attached()->GetCount(), 10);
    EXPECT_EQ(SubclassedWindows(), 9);
    if (round == 0) {
      // Windows go first, then the controller.
      form->Free();
      skin_form->Free();
      skin->Free();
    } else {
      // The controller goes first; the windows stay for the end of the program.
      skin->Free();
      EXPECT_EQ(SubclassedWindows(), 0);
      form->Free();
      skin_form->Free();
    }
    EXPECT_EQ(Attached()->GetCount(), 0);
    EXPECT_EQ(SubclassedWindows(), 0);
  }
  // The end of the program: a window still there when the engine goes is let go of.
  TqxSkinController* skin = NewController();
  auto* form = NewObject<TForm>(nullptr);
  child_of<TPanel>(form);
  auto* skin_form = NewObject<TqxSkinForm>(nullptr);
  skin_form->HandleNeeded();
  // The form and its panel; the skin form is attached but not subclassed.
  EXPECT_EQ(SubclassedWindows(), 2);
  // Takes the engine down while three windows still exist. The list is gone afterwards, so the
  // checks ask for the global pointer and the hook's procedure count instead of Attached().
  qxStopUnits(qxStartedUnitCount() - 1);
  EXPECT_EQ(qxSkinnedControlsControllers(), nullptr);
  EXPECT_EQ(qxHookController()->GetHook(htWndProc)->GetProcCount(), 0);
  EXPECT_EQ(SubclassedWindows(), 0);
  // The windows and the skin controller outlive the engine here, and freeing them must work
  // without it.
  skin_form->Free();
  form->Free();
  skin->Free();
}

} // namespace skin_engine_tests

namespace skin_engine_tests {

TEST_F(SkinEngineTest, TheFormHelperReadsTheWindowsStyleAndForm) {
  auto* form = NewObject<TForm>(nullptr);
  form->SetBorderWidth(3);
  auto* panel = child_of<TPanel>(form);
  HWND handle = form->GetHandle();
  EXPECT_EQ(TqxSkinFormHelper::GetForm(handle), form);
  EXPECT_EQ(TqxSkinFormHelper::GetForm(panel->GetHandle()), nullptr);
  EXPECT_EQ(TqxSkinFormHelper::GetClientOffset(handle), 3);
  EXPECT_EQ(TqxSkinFormHelper::GetClientOffset(panel->GetHandle()), 0);
  EXPECT_FALSE(TqxSkinFormHelper::CanUseSkin(nullptr));
  EXPECT_TRUE(TqxSkinFormHelper::CanUseSkin(form));
  EXPECT_FALSE(TqxSkinFormHelper::IsAlphaBlendUsed(handle));
  form->SetAlphaBlend(true);
  // Asks for the handle again instead of using the saved one, so the check holds even if the
  // change brought a new window.
  EXPECT_TRUE(TqxSkinFormHelper::IsAlphaBlendUsed(form->GetHandle()));
  // Writes the style straight to the window, replacing all its extended bits, so the helper has to
  // read it from the window and not from the control.
  SetWindowLongW(panel->GetHandle(), GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  EXPECT_TRUE(TqxSkinFormHelper::HasClientEdge(panel->GetHandle()));
  EXPECT_FALSE(TqxSkinFormHelper::HasClientEdge(form->GetHandle()));
  // Message dialogs are told by their window class.
  EXPECT_TRUE(TqxSkinWinController::IsMessageDlgWindow(form->GetHandle()));
  EXPECT_FALSE(TqxSkinWinController::IsMessageDlgWindow(panel->GetHandle()));
  EXPECT_FALSE(TqxSkinWinController::IsMDIClientWindow(nullptr));
  EXPECT_FALSE(TqxSkinWinController::IsMDIChildWindow(form->GetHandle()));
  form->SetCaption(u"Stream list");
  EXPECT_EQ(qxSkinGetWindowText(form->GetHandle()), u"Stream list");
  HWND foreign =
      CreateWindowExW(0, u"STATIC", u"Foreign", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // This window has no control behind it, so its text can come only from the window itself.
  EXPECT_EQ(qxSkinGetWindowText(foreign), u"Foreign");
  DestroyWindow(foreign);
  form->Free();
}

} // namespace skin_engine_tests

namespace skin_engine_mdi_tests {

using namespace skin_engine_tests;

class TMdiFrame : public TForm {
  KX_CLASS(TMdiFrame, TForm)
  explicit TMdiFrame(TComponent* AOwner) : TForm(AOwner) {
    // Set in the constructor, before anything asks for the handle, so the window is created as an
    // MDI frame from the start.
    SetFormStyle(fsMDIForm);
    SetBounds(50, 50, 500, 400);
  }
};
KX_CLASS_INFO(TMdiFrame) {}

class TMdiDocument : public TForm {
  KX_CLASS(TMdiDocument, TForm)
  explicit TMdiDocument(TComponent* AOwner) : TForm(AOwner) {
    // Likewise chosen before the window exists, so it is created as a document inside the frame's
    // client.
    SetFormStyle(fsMDIChild);
    SetBounds(10, 10, 200, 150);
  }
};
KX_CLASS_INFO(TMdiDocument) {}

// Takes the caption updates posted to the frame.
int caption_updates(HWND AFrame) {
  // Takes only this one message from the queue and leaves the others. What is counted is also
  // removed, so the next call sees only updates posted since.
  int count = 0;
  MSG msg;
  while (PeekMessageW(&msg, AFrame, QXSM_UPDATECAPTION, QXSM_UPDATECAPTION, PM_REMOVE)) ++count;
  return count;
}

TEST_F(SkinEngineTest, AnMdiClientIsAttachedOnceTheClientIsCompleteAndChildrenTellTheFrame) {
  TqxSkinController* skin = NewController();
  TMdiFrame* frame = nullptr;
  Application->CreateForm(frame);
  HWND client = frame->GetClientHandle();
  ASSERT_TRUE(TqxSkinWinController::IsMDIClientWindow(client));
  EXPECT_EQ(Attached()->GetControllerByHandle(client), nullptr) << "not at creation";
  // The client's attachment is put off through a posted message, so it takes effect once the queue
  // is run.
  Pump();
  TqxSkinWinController* controller = Attached()->GetControllerByHandle(client);
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->InheritsFrom(TqxSkinMDIClientController::StaticClass()));
  EXPECT_EQ(controller->GetMasterController(), ControllerOf(frame));
  EXPECT_EQ(controller->GetLookAndFeelPainter(), TestPainter());
  EXPECT_TRUE(controller->UseSkin());
  // The client is skinned only while its frame is.
  skin->SetOnSkinForm([](TObject*, TCustomForm*, String&, bool& AUseSkin) { AUseSkin = false; });
  skin->Refresh();
  EXPECT_FALSE(controller->UseSkin());
  // An empty event removes the refusing handler, and the refresh lets the frame be skinned again.
  skin->SetOnSkinForm(TqxSkinFormEvent());
  skin->Refresh();

  auto* document = NewObject<TMdiDocument>(Application);
  EXPECT_GT(caption_updates(frame->GetHandle()), 0) << "activation";
  EXPECT_TRUE(TqxSkinWinController::IsMDIChildWindow(document->GetHandle()));
  EXPECT_EQ(TqxSkinFormHelper::GetActiveMDIChild(frame->GetHandle()), document);
  document->Free();
  // The activation updates were taken from the queue by the earlier call, so these come from what
  // happened since.
  EXPECT_GT(caption_updates(frame->GetHandle()), 0) << "destruction";
  frame->Free();
  skin->Free();
  Pump();
  EXPECT_EQ(Attached()->GetCount(), 0);
  EXPECT_EQ(SubclassedWindows(), 0);
}

// A document shows through its frame's layering, and the frame knows its maximized document.
TEST_F(SkinEngineTest, TheFormHelperAnswersForAnMdiDocumentThroughItsFrame) {
  TMdiFrame* frame = nullptr;
  Application->CreateForm(frame);
  auto* document = NewObject<TMdiDocument>(Application);
  const HWND child = document->GetHandle();
  EXPECT_FALSE(TqxSkinFormHelper::IsAlphaBlendUsed(child));
  frame->SetAlphaBlend(true);
  EXPECT_TRUE(TqxSkinFormHelper::IsAlphaBlendUsed(child));
  // The document has no layered style of its own, which shows that the answer above came from the
  // frame.
  EXPECT_EQ(GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(TqxSkinFormHelper::GetZoomedMDIChild(frame->GetHandle()), nullptr);
  document->SetWindowState(wsMaximized);
  EXPECT_EQ(TqxSkinFormHelper::GetZoomedMDIChild(frame->GetHandle()), document);
  // The document is itself maximized, but the question is about the children of the window passed
  // in.
  EXPECT_EQ(TqxSkinFormHelper::GetZoomedMDIChild(child), nullptr) << "not a frame";
  document->Free();
  frame->Free();
  Pump();
}

// Starts at -1, which is neither TRUE nor FALSE, so a call that never reaches the recorder fails
// the comparison.
int recorded_pos_redraw = -1;
int recorded_info_redraw = -1;
int recording_set_scroll_pos(HWND, int, int, BOOL ARedraw) { return recorded_pos_redraw = ARedraw; }
int recording_set_scroll_info(HWND, int, LPCSCROLLINFO, BOOL ARedraw) {
  return recorded_info_redraw = ARedraw;
}

TEST_F(SkinEngineTest, ScrollPositionsOfSkinnedWindowsAreSetWithoutRedrawingTheSystemBars) {
  // The engine replaces these entry points while it runs. It has to be down for the recorders to
  // go in underneath, so that on starting it picks them up as the functions to pass calls on to.
  qxStopUnits(qxStartedUnitCount() - 1);
  EXPECT_EQ(FlatSB_SetScrollPos, &SetScrollPos);
  EXPECT_EQ(FlatSB_SetScrollInfo, &SetScrollInfo);
  FlatSB_SetScrollPos = &recording_set_scroll_pos;
  FlatSB_SetScrollInfo = &recording_set_scroll_info;
  qxStartUnits({&qxSkinsFormUnit});
  TqxSkinController* skin = NewController();
  auto* skinned = NewObject<TForm>(nullptr);
  skinned->HandleNeeded();
  auto* bare = NewObject<TRefusingForm>(nullptr);
  bare->HandleNeeded();
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  for (TForm* form : {static_cast<TForm*>(skinned), static_cast<TForm*>(bare)}) {
    // Both forms are called with TRUE. For the skinned one the engine must pass FALSE on, while
    // for the refusing one the TRUE must arrive unchanged.
    const int expected = form == skinned ? FALSE : TRUE;
    FlatSB_SetScrollPos(form->GetHandle(), SB_VERT, 3, TRUE);
    FlatSB_SetScrollInfo(form->GetHandle(), SB_VERT, &info, TRUE);
    EXPECT_EQ(recorded_pos_redraw, expected);
    EXPECT_EQ(recorded_info_redraw, expected);
  }
  bare->Free();
  skinned->Free();
  skin->Free();
  // Stopping the engine must restore what it found at its start, here the recorders and not the
  // system functions. The test then puts the system functions back itself.
  qxStopUnits(qxStartedUnitCount() - 1);
  EXPECT_EQ(FlatSB_SetScrollPos, &recording_set_scroll_pos) << "the replaced entry points come back";
  FlatSB_SetScrollPos = &SetScrollPos;
  FlatSB_SetScrollInfo = &SetScrollInfo;
}

} // namespace skin_engine_mdi_tests
