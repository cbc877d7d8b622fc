/*
 * Tests how hints are chosen, prepared, timed, placed and hidden. Time is the test clock's: a test
 * moves it with Advance, so pauses can be checked to the exact millisecond. The test style and
 * controller make every hint traceable, because the style logs the text it receives and then
 * changes it, and the window counts its activations. The first tests drive the application's hint
 * handling through controllers, later ones call hint windows and the hint info function directly,
 * and the HintHelperTest cases go through a helper bound to a host control. The log and the
 * application's window class outlive a test, so the fixture clears the one and checks the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"
#include "controls/qxCustomHintHelper.h"
#include "controls/qxCustomHintViewInfo.h"
#include "controls/qxScreenTipViewInfo.h"
#include "platform/gdi/wingdi_text.h"

namespace {

// Counts activations, so a test can tell a request that left the window alone from one that showed
// the same text again.
class TTestHintWindow : public TkxCustomHintWindow {
  KX_CLASS(TTestHintWindow, TkxCustomHintWindow)
  using TkxCustomHintWindow::TkxCustomHintWindow;
  void ActivateHint(const TRect& ARect, const String& AHint) override {
    ++Activations;
    TkxCustomHintWindow::ActivateHint(ARect, AHint);
  }
  int Activations = 0;
};
KX_CLASS_INFO(TTestHintWindow) {}

// One list shared by the style and the controller events. Entries stand in call order, so
// comparing the whole list also checks which handler ran first.
std::vector<std::string>& hint_log() {
  static std::vector<std::string> log;
  return log;
}

class TTestHintStyle : public TkxCustomHintStyle {
  KX_CLASS(TTestHintStyle, TkxCustomHintStyle)
  using TkxCustomHintStyle::TkxCustomHintStyle;
  TkxCustomHintWindowClass GetHintWindowClass() override { return TTestHintWindow::StaticClass(); }
  // Logs the text as it arrived and only then appends "!". Whatever runs after the style therefore
  // sees the changed text: "Save" in, "Save!" out.
  void PrepareHint(String& AHintStr, bool&, THintInfo&) override {
    hint_log().push_back("prepare " + StringToUTF8(AHintStr));
    AHintStr += u"!";
  }
};
KX_CLASS_INFO(TTestHintStyle) {}

class TTestHintStyleController : public TkxCustomHintStyleController {
  KX_CLASS(TTestHintStyleController, TkxCustomHintStyleController)
  explicit TTestHintStyleController(TComponent* AOwner) : TkxCustomHintStyleController(AOwner) {
    // Choosing the style class in the constructor gives a new controller its style and hint window
    // at once; the tests rely on both without further setup.
    SetHintStyleClass(TTestHintStyle::StaticClass());
  }
};
KX_CLASS_INFO(TTestHintStyleController) {}

class HintsTest : public LibraryControlTest {
protected:
  void SetUp() override {
    LibraryControlTest::SetUp();
    // The log is static and still holds the previous test's entries; the exact comparisons need it
    // empty.
    hint_log().clear();
    SavedHintWindowClass = TApplication::HintWindowClass;
  }
  void TearDown() override {
    // The handlers set by tests capture locals of the test body by reference, and those are gone
    // by now. The handler is removed first so that nothing in the base teardown can call it.
    Application->SetOnShowHint(nullptr);
    LibraryControlTest::TearDown();
    // A test that leaves another hint window class installed in the application fails here instead
    // of disturbing the next one.
    EXPECT_EQ(TApplication::HintWindowClass, SavedHintWindowClass);
  }
  // The test clock's milliseconds that a hint window's activation took.
  static ULONGLONG TimeToActivate(TkxBaseHintWindow* AWindow, const String& AText) {
    // The difference is zero unless the activation itself lets the clock run on, which is what the
    // animation does.
    const ULONGLONG before = kx::win::ClockMilliseconds();
    AWindow->ActivateHint({300, 300, 400, 320}, AText);
    return kx::win::ClockMilliseconds() - before;
  }
  THintWindowClass SavedHintWindowClass;
};

// --- the hint controller ---------------------------------------------------------------------

TEST_F(HintsTest, StyleControllersTakeTheApplicationsHintHandlingUntilTheLastGoes) {
  int ownHandlerCalls = 0;
  // Kept in a variable because the same event value is compared later, to see that it was replaced
  // and then given back.
  const TShowHintEvent own([&](String&, bool&, THintInfo&) { ++ownHandlerCalls; });
  Application->SetOnShowHint(own);
  auto* first = NewObject<TTestHintStyleController>(Application);
  EXPECT_FALSE(Application->GetOnShowHint() == own);
  EXPECT_EQ(TApplication::HintWindowClass, THintWindowClass(TTestHintWindow::StaticClass()));
  EXPECT_EQ(HintController()->GetControllerCount(), 1);
  ASSERT_NE(first->GetHintWindow(), nullptr);
  EXPECT_TRUE(first->GetHintWindow()->InheritsFrom(TTestHintWindow::StaticClass()));
  auto* second = NewObject<TTestHintStyleController>(Application);

  // The handler runs the style, the controller's events and then the application's own handler.
  first->SetGlobal(false);
  // Runs after the style has prepared the text, so it logs "Save!" and not "Save".
  second->SetOnShowHint(TkxShowHintEvent([](TObject*, String& AHint, bool&, THintInfo&) {
    hint_log().push_back("controller " + StringToUTF8(AHint));
  }));
  second->SetOnShowHintEx(TkxShowHintExEvent(
      [](TObject*, String& ACaption, String&, bool&, THintInfo&) { ACaption = u"Caption"; }));
  String hint = u"Save";
  bool canShow = true;
  THintInfo info;
  // Calls the installed handler directly, with no mouse movement or pause involved. The three
  // arguments are passed by reference and carry the results back.
  Application->GetOnShowHint()(hint, canShow, info);
  EXPECT_EQ(hint_log(), (std::vector<std::string>{"prepare Save", "controller Save!"}));
  EXPECT_EQ(second->GetHintWindow()->GetHintCaption(), u"Caption");
  EXPECT_EQ(info.HintWindowClass, TTestHintWindow::StaticClass());
  // Taking over the handling does not silence the application's own handler: it still runs, once
  // for the call.
  EXPECT_EQ(ownHandlerCalls, 1);

  // With second still alive the window class must stay installed. Only freeing the last controller
  // restores the handler and the class from before the first one.
  first->Free();
  EXPECT_EQ(TApplication::HintWindowClass, THintWindowClass(TTestHintWindow::StaticClass()));
  second->Free();
  EXPECT_TRUE(Application->GetOnShowHint() == own) << "the last controller gives the handler back";
  EXPECT_EQ(TApplication::HintWindowClass, SavedHintWindowClass);
  EXPECT_EQ(HintController()->GetControllerCount(), 0);
}

TEST_F(HintsTest, AHoveredControlsHintComesInTheControllersWindowAfterItsPause) {
  TForm* form = NewForm();
  auto* control = Add<TContentControl>(form, 10, 10, 100, 50);
  control->SetHint(u"Save");
  control->SetShowHint(true);
  auto* controller = NewObject<TTestHintStyleController>(form);
  // Sets the boundary tested below: at 299 ms nothing may be visible, and the one further
  // millisecond brings the hint.
  controller->SetHintPause(300);
  MoveTo(At(control, 20, 20));
  MoveTo(At(control, 22, 20));
  Advance(299);
  // Both a missing window and an existing but invisible one count as not shown yet.
  EXPECT_TRUE(!Application->GetHintWindow() || !IsWindowVisible(Application->GetHintWindow()->GetHandle()));
  Advance(1);
  THintWindow* window = Application->GetHintWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->InheritsFrom(TTestHintWindow::StaticClass()));
  EXPECT_TRUE(IsWindowVisible(window->GetHandle()));
  EXPECT_EQ(window->GetCaption(), u"Save!") << "the style prepared it";
  // A single entry shows that the style prepared the text once for this hint, although the mouse
  // moved twice.
  EXPECT_EQ(hint_log(), std::vector<std::string>{"prepare Save"});
  Button(VK_LBUTTON, true);
  Button(VK_LBUTTON, false);
  // HandleAllocated is asked first, so GetHandle is reached only when the window still has a
  // handle.
  EXPECT_FALSE(window->HandleAllocated() && IsWindowVisible(window->GetHandle())) << "a press hides it";
  controller->Free();
}

TEST_F(HintsTest, TheControllersPausesReachTheApplicationOutsideUpdates) {
  auto* controller = NewObject<TTestHintStyleController>(Application);
  controller->SetHintPause(700);
  EXPECT_EQ(Application->GetHintPause(), 700);
  // Until the matching EndUpdate, new pauses stay in the controller. The 700 set before went to
  // the application at once.
  controller->BeginUpdate();
  controller->SetHintShortPause(20);
  controller->SetHintHidePause(9000);
  // Still the application's earlier value; the 20 arrives only with EndUpdate.
  EXPECT_EQ(Application->GetHintShortPause(), 50);
  controller->EndUpdate();
  EXPECT_EQ(Application->GetHintShortPause(), 20);
  EXPECT_EQ(Application->GetHintHidePause(), 9000);
  // Assigning copies the pauses; the controllers' own global switch stays.
  auto* copy = NewObject<TTestHintStyleController>(Application);
  // A new controller is global, as the source is here. Switching the copy off first makes a
  // wrongly copied flag visible.
  copy->SetGlobal(false);
  copy->Assign(controller);
  EXPECT_EQ(copy->GetHintPause(), 700);
  EXPECT_EQ(copy->GetHintHidePause(), 9000);
  EXPECT_FALSE(copy->GetGlobal());
  copy->Free();
  controller->Free();
}

// A bar control: its manager's main form may hold the controller.
class TManagedControl : public TContentControl, public IqxManagedObject, public IqxManager {
  KX_CLASS(TManagedControl, TContentControl)
  using TContentControl::TContentControl;
  // Set by the tests. Null stands for a manager without a main form, which sends the search on to
  // the global controllers.
  TCustomForm* ManagerForm = nullptr;
  // The control is its own manager, so one object answers both steps of the way from a control to
  // the manager's main form.
  IqxManager* GetManager() override { return this; }
  TCustomForm* GetMainForm() override { return ManagerForm; }
};
KX_CLASS_INFO(TManagedControl) {}

// A bar control that is no look-and-feel container, and a manager's form that is one.
class TManagedPlainControl : public TCustomControl, public IqxManagedObject, public IqxManager {
  KX_CLASS(TManagedPlainControl, TCustomControl)
  using TCustomControl::TCustomControl;
  TCustomForm* ManagerForm = nullptr;
  IqxManager* GetManager() override { return this; }
  TCustomForm* GetMainForm() override { return ManagerForm; }
};
KX_CLASS_INFO(TManagedPlainControl) {}

// Offers its own look and feel through the container interface. The object is made in the
// constructor and freed in the destructor, so a painter taken from it must not be used after the
// form is gone.
class TLookAndFeelForm : public TForm, public IkxLookAndFeelContainer {
  KX_CLASS(TLookAndFeelForm, TForm)
  explicit TLookAndFeelForm(TComponent* AOwner)
      : TForm(AOwner), LookAndFeel(NewObject<TkxLookAndFeel>(this)) {}
  ~TLookAndFeelForm() override { LookAndFeel->Free(); }
  TkxLookAndFeel* GetLookAndFeel() override { return LookAndFeel; }
  TkxLookAndFeel* LookAndFeel;
};
KX_CLASS_INFO(TLookAndFeelForm) {}

TEST_F(HintsTest, TheActiveControllerIsTheHintedControlsFormsElseTheManagersElseTheLastGlobalOne) {
  TForm* form = NewForm();
  auto* control = Add<TContentControl>(form, 10, 10, 100, 50);
  auto* global = NewObject<TTestHintStyleController>(Application);
  auto* other = NewObject<TTestHintStyleController>(Application);
  // Newer than global but not global itself, so the search has to pass over it.
  other->SetGlobal(false);
  HintController()->SetHintedControl(control);
  EXPECT_EQ(ActiveHintStyleController(), global);
  auto* own = NewObject<TTestHintStyleController>(form);
  // Not global either: it is found only because it belongs to the hinted control's form.
  own->SetGlobal(false);
  EXPECT_EQ(ActiveHintStyleController(), own);
  EXPECT_EQ(ActiveHintStyle(), own->GetHintStyle());

  // This form holds no controller, so one can be reached only through the manager's main form or
  // the global ones.
  TForm* barForm = NewForm();
  auto* bar = Add<TManagedControl>(barForm, 10, 10, 100, 20);
  bar->ManagerForm = form;
  HintController()->SetHintedControl(bar);
  EXPECT_EQ(ActiveHintStyleController(), own) << "through the bar manager's main form";
  bar->ManagerForm = nullptr;
  EXPECT_EQ(ActiveHintStyleController(), global);

  // The hint painter is the controller's, or the hinted control's own when the controller says so.
  HintController()->SetHintedControl(control);
  // The control and the controller get different kinds, so their painters differ and the
  // comparisons below can tell them apart.
  control->GetLookAndFeel()->SetKind(lfOffice11);
  own->GetLookAndFeel()->SetKind(lfFlat);
  EXPECT_EQ(qxHintPainter(), own->GetLookAndFeelPainter());
  own->SetUseHintControlLookAndFeel(true);
  EXPECT_EQ(qxHintPainter(), control->GetLookAndFeel()->GetPainter());
  EXPECT_NE(qxHintPainter(), own->GetLookAndFeelPainter());

  // A bar control that is no look-and-feel container itself draws in its manager's main form's.
  auto* lookForm = NewObject<TLookAndFeelForm>(Application);
  // A third kind, different from the control's and the controller's, so that a match can come only
  // from this form.
  lookForm->LookAndFeel->SetKind(lfUltraFlat);
  auto* plainBar = NewObject<TManagedPlainControl>(barForm);
  plainBar->SetParent(barForm);
  plainBar->ManagerForm = lookForm;
  bar->ManagerForm = form;
  // Neither the bar's form nor lookForm holds a controller, so own must now be found as the last
  // global one. It is needed because it is the controller told to use the hinted control's look
  // and feel.
  own->SetGlobal(true);
  HintController()->SetHintedControl(plainBar);
  EXPECT_EQ(qxHintPainter(), lookForm->LookAndFeel->GetPainter()) << "through the manager's main form";
  plainBar->ManagerForm = nullptr;
  // With no container to be found on either way, the controller's own painter is the fallback.
  EXPECT_EQ(qxHintPainter(), own->GetLookAndFeelPainter());
  // The bar's pointer to this form was set to null above; it is a plain pointer and would
  // otherwise dangle.
  lookForm->Free();

  HintController()->SetHintedControl(control);
  // The control is still the hinted one when it is freed, so the controller side has to drop its
  // reference by itself.
  control->Free();
  EXPECT_EQ(kxGetHintedControl(), nullptr) << "a freed control is forgotten";
  for (auto* c : {global, other, own}) c->Free();
}

TEST_F(HintsTest, AStyleClassChosenByNameMakesTheStyleAndItsWindow) {
  auto* controller = NewObject<TkxCustomHintStyleController>(Application);
  EXPECT_EQ(controller->GetHintStyle(), nullptr) << "the base selects no style";
  EXPECT_EQ(controller->GetHintWindow(), nullptr);
  EXPECT_EQ(HintStyleClasses()->FindByDescription(u"ScreenTip"), TqxScreenTipStyle::StaticClass());
  TkxCustomHintStyle* changed = nullptr;
  // The handler stores the style it is given, so the test can check that the event reports the
  // very object the controller now holds.
  controller->SetOnHintStyleChanged(
      TkxHintStyleChangedEvent([&](TObject*, TkxCustomHintStyle* AStyle) { changed = AStyle; }));
  controller->SetHintStyleClassName(u"TqxScreenTipStyle");
  ASSERT_NE(controller->GetHintStyle(), nullptr);
  EXPECT_EQ(controller->GetHintStyleClassName(), u"TqxScreenTipStyle");
  EXPECT_EQ(changed, controller->GetHintStyle());
  ASSERT_NE(controller->GetHintWindow(), nullptr);
  EXPECT_TRUE(controller->GetHintWindow()->InheritsFrom(TqxScreenTipWindow::StaticClass()));
  // An unknown name is ignored: the style chosen before stays.
  controller->SetHintStyleClassName(u"TNoSuchStyle");
  EXPECT_EQ(controller->GetHintStyleClassName(), u"TqxScreenTipStyle");
  controller->Free();
}

// --- hint windows ------------------------------------------------------------------------------

TEST_F(HintsTest, AHintAnimatesUnlessShownAgainSoonLongOrWithTooltipAnimationOff) {
  auto* window = NewObject<TkxCustomHintWindow>(nullptr);
  window->SetAnimationStyle(kxhaFadeIn);
  const String longText(100, u'x');
  // One showing of the same window: Before is the time to let pass first, Animated whether the
  // window should then animate.
  struct Step {
    const char* What;
    ULONGLONG Before;
    const String Text;
    bool Animated;
  };
  // The order of the rows matters, since each one is timed from the row before it. A gap of 250 ms
  // still counts as soon and 251 does not; the last two rows wait 300 ms, so only the length
  // decides: 100 characters stop the animation, 99 do not.
  const Step steps[] = {
      {"the first", 0, u"Open", true},
      {"again at once", 0, u"Open", false},
      {"250 ms after the last", 250, u"Open", false},
      {"251 ms after the last", 251, u"Open", true},
      {"100 characters", 300, longText, false},
      {"99 characters", 300, String(99, u'x'), true},
  };
  for (const Step& step : steps) {
    Advance(step.Before);
    const ULONGLONG took = TimeToActivate(window, step.Text);
    EXPECT_EQ(window->GetHasAnimation(), step.Animated) << step.What;
    // An animated showing takes 100 ms of the test clock, any other none.
    EXPECT_EQ(took, step.Animated ? 100u : 0u) << step.What;
    EXPECT_TRUE(IsWindowVisible(window->GetHandle())) << step.What;
    // Showing a hint must not take the activation away from the window the user works in.
    EXPECT_NE(GetActiveWindow(), window->GetHandle()) << step.What;
    // Hidden directly through its handle, so the visibility check of the next row proves a new
    // showing.
    ShowWindow(window->GetHandle(), SW_HIDE);
  }
  BOOL off = FALSE;
  // This setting takes the flag itself in the pointer argument, not the address of one, hence the
  // casts. The last argument of 0 keeps the change out of the user profile.
  SystemParametersInfoW(SPI_SETTOOLTIPANIMATION, 0, reinterpret_cast<void*>(static_cast<UINT_PTR>(off)), 0);
  // Longer than the 250 ms limit, so only the system setting can be what prevents the animation.
  Advance(300);
  EXPECT_EQ(TimeToActivate(window, u"Open"), 0u);
  EXPECT_FALSE(window->GetHasAnimation());
  window->Free();
}

TEST_F(HintsTest, AHintWindowStaysInsideTheWorkArea) {
  auto* window = NewObject<TkxCustomHintWindow>(nullptr);
  window->SetAnimationStyle(kxhaNone);
  MoveTo({1910, 1070});
  window->ActivateHint({1900, 1070, 2000, 1100}, u"Edge");
  // The requested rectangle is 100 by 30 and ends at 2000, 1100. It is moved, not cut: 80 to the
  // left and 20 up, until it ends at 1920, 1080.
  EXPECT_EQ(window->GetBoundsRect(), TRect(1820, 1050, 1920, 1080));
  EXPECT_EQ(window->GetCaption(), u"Edge");
  EXPECT_EQ(GetWindowLongW(window->GetHandle(), GWL_STYLE) & WS_BORDER, 0) << "no border of its own";
  EXPECT_NE(GetWindowLongW(window->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  window->Free();
}

TEST_F(HintsTest, BuildingTheHintInfoRunsTheApplicationsHandler) {
  TForm* form = NewForm();
  auto* control = Add<TContentControl>(form, 10, 10, 120, 60);
  int data = 0;
  THintWindow* window = nullptr;
  THintInfo info;
  TRect r(200, 210, 300, 230);
  // The rectangle goes in and out: the handler's choice of text and window class can change it, as
  // the later calls show.
  ASSERT_TRUE(qxBuildHintInfo(info, window, control, 0, &data, r, u"Tip"));
  EXPECT_EQ(r, TRect(200, 210, 300, 230)) << "without a handler the rectangle stays";
  EXPECT_EQ(info.HintControl, control);
  EXPECT_EQ(info.HintPos, TPoint(200, 210));
  // A hide pause of 0 means the application's; the 1234 passed below is taken as it is.
  EXPECT_EQ(info.HideTimeout, Application->GetHintHidePause());
  EXPECT_EQ(info.CursorRect, TRect(0, 0, 120, 60));
  EXPECT_EQ(info.HintStr, u"Tip");
  EXPECT_EQ(info.HintData, &data);
  ASSERT_TRUE(qxBuildHintInfo(info, window, control, 1234, nullptr, r, u"Tip"));
  EXPECT_EQ(info.HideTimeout, 1234);

  String changeTo = u"Changed tip";
  bool allow = true;
  // Reads changeTo and allow by reference, so the calls below get different answers from the same
  // handler.
  Application->SetOnShowHint(TShowHintEvent([&](String& AHint, bool& ACanShow, THintInfo& AInfo) {
    AHint = changeTo;
    ACanShow = allow;
    AInfo.HintWindowClass = TTestHintWindow::StaticClass();
  }));
  ASSERT_TRUE(qxBuildHintInfo(info, window, control, 0, nullptr, r, u"Tip"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->InheritsFrom(TTestHintWindow::StaticClass()));
  // Measured again with the same window and text, which keeps the expected size independent of the
  // font.
  const TRect calculated = window->CalcHintRect(Screen->GetWidth(), u"Changed tip", nullptr);
  // The top left corner stays and the size becomes the one the window calculated.
  EXPECT_EQ(r, TRect(200, 210, 200 + calculated.Width(), 210 + calculated.Height()));
  changeTo = String();
  EXPECT_FALSE(qxBuildHintInfo(info, window, control, 0, nullptr, r, u"Tip")) << "emptied: nothing to show";
  changeTo = u"Tip";
  // The text is back, so the refusal alone must make the result false.
  allow = false;
  EXPECT_FALSE(qxBuildHintInfo(info, window, control, 0, nullptr, r, u"Tip"));
  // The window made for the handler's class came back through the window argument, and it is freed
  // here by the caller.
  window->Free();
}

// A window the framework knows only by its window, moved under another one (as a docked toolbar
// is): its cursor rectangle is still its own rectangle, in its client coordinates.
TEST_F(HintsTest, TheCursorRectangleOfAControlPlacedByItsWindowIsItsOwn) {
  TForm* form = NewForm();
  auto* panel = Add<TContentControl>(form, 50, 50, 300, 200);
  auto* control = NewObject<TContentControl>(form);
  control->SetBounds(30, 40, 120, 60);
  // Gives the parent as a bare window handle, so the form is not the control's parent object.
  control->SetParentWindow(form->GetHandle());
  // The window must exist before SetParent can move it under the panel.
  control->HandleNeeded();
  ::SetParent(control->GetHandle(), panel->GetHandle());
  Pump();
  THintWindow* window = nullptr;
  THintInfo info;
  TRect r;
  ASSERT_TRUE(qxBuildHintInfo(info, window, control, 0, nullptr, r, u"Tip"));
  // Neither the control's own offset of 30, 40 nor the panel's 50, 50 may show up; only the size
  // of 120 by 60 counts.
  EXPECT_EQ(info.CursorRect, TRect(0, 0, 120, 60));
  control->Free();
}

// --- the hint helper ---------------------------------------------------------------------------

class THintable : public TObject, public IkxHintableObject {
  KX_CLASS(THintable, TObject)
  TRect Area;
  // The tests leave these two values as they are: the hint stands over the text, not at the mouse,
  // and goes after the hide pause.
  bool AtMouse = false;
  bool HidePause = true;
  // Area and point are in the host's client coordinates.
  bool HasHintPoint(const TPoint& P) override { return Area.Contains(P); }
  bool IsHintAtMousePos() override { return AtMouse; }
  bool UseHintHidePause() override { return HidePause; }
};
KX_CLASS_INFO(THintable) {}

class TTestHintHelper : public TkxCustomHintHelper {
  KX_CLASS(TTestHintHelper, TkxCustomHintHelper)
  TWinControl* Host = nullptr;

protected:
  // Read from the field at each call, so a test can take the host away while a hint is showing.
  TWinControl* HostControl() override { return Host; }
  THintWindowClass GetHintWindowClass() override { return TTestHintWindow::StaticClass(); }
};
KX_CLASS_INFO(TTestHintHelper) {}

class HintHelperTest : public HintsTest {
protected:
  void SetUp() override {
    HintsTest::SetUp();
    Form = NewForm(500, 300);
    Host = Add<TContentControl>(Form, 20, 20, 300, 100);
    Helper = NewObject<TTestHintHelper>();
    Helper->Host = Host;
    First.Area = {10, 10, 110, 40};
    Second.Area = {120, 10, 220, 40};
    // Inside First.Area, which spans 10 to 110 across and 10 to 40 down. A hint for First can
    // therefore stay up while the clock runs.
    MoveTo(At(Host, 50, 20));
  }
  void TearDown() override {
    // The helper goes first because it still refers to the host and to the hintable objects, which
    // must outlive it.
    Helper->Free();
    HintsTest::TearDown();
  }
  // Asks for a hint as a control would, with a text rectangle 4 pixels inside the object's area.
  // For First that is 14, 14 to 106, 36.
  void Show(THintable& AObject, const String& AText, bool AMultiLine = false) {
    const TRect text(AObject.Area.Left + 4, AObject.Area.Top + 4, AObject.Area.Right - 4,
                     AObject.Area.Bottom - 4);
    Helper->ShowHint(AObject.Area, text, AText, AMultiLine, &AObject);
  }
  // The cast holds because the helper's GetHintWindowClass names this class.
  TTestHintWindow* Window() { return static_cast<TTestHintWindow*>(Helper->GetHintWindow()); }
  // There may be no window before the first hint, so each condition guards the next one.
  bool Shown() { return Window() && Window()->HandleAllocated() && IsWindowVisible(Window()->GetHandle()); }
  TForm* Form = nullptr;
  TContentControl* Host = nullptr;
  TTestHintHelper* Helper = nullptr;
  THintable First, Second;
};

TEST_F(HintHelperTest, TheHintStandsOverTheTextAndTheSameRequestChangesNothing) {
  Show(First, u"First tab");
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Window()->GetCaption(), u"First tab");
  EXPECT_EQ(Helper->GetHintableObject(), &First);
  // Over the text rectangle (14, 14 in the host), grown by the window's border and 2 pixels.
  const TPoint text = Host->ClientToScreen({14, 14});
  EXPECT_EQ(Window()->GetBoundsRect().TopLeft(), TPoint(text.X - 2, text.Y - 2));
  const TRect bounds = Window()->GetBoundsRect();
  Show(First, u"First tab");
  // The count shows that the repeated request did not activate the window a second time; equal
  // bounds alone would not prove it.
  EXPECT_EQ(Window()->Activations, 1);
  EXPECT_EQ(Window()->GetBoundsRect(), bounds);

  // A new text for the same object while the hide pause applies: that request ends, the next one
  // shows the text.
  Show(First, u"Renamed");
  EXPECT_EQ(Window()->GetCaption(), u"First tab");
  Show(First, u"Renamed");
  EXPECT_EQ(Window()->GetCaption(), u"Renamed");
  EXPECT_EQ(Window()->Activations, 2);

  // Another object replaces the hint.
  Show(Second, u"Second tab");
  EXPECT_EQ(Window()->GetCaption(), u"Second tab");
  EXPECT_EQ(Helper->GetHintableObject(), &Second);
}

TEST_F(HintHelperTest, APressHidesAndAHeldButtonShowsNothing) {
  Show(First, u"First tab");
  ASSERT_TRUE(Shown());
  Helper->MouseDown();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Helper->GetHintableObject(), nullptr);

  // This time the button state itself is down, without a call to the helper. The request is
  // refused while it is held and granted after the release.
  Button(VK_LBUTTON, true);
  Show(Second, u"Second tab");
  EXPECT_FALSE(Shown());
  Button(VK_LBUTTON, false);
  Show(Second, u"Second tab");
  EXPECT_TRUE(Shown());
}

TEST_F(HintHelperTest, TheHintGoesAfterTheHidePauseWhenTheCursorLeavesOrTheHostIsNoLongerUnderIt) {
  Application->SetHintHidePause(1000);
  Show(First, u"First tab");
  ASSERT_TRUE(Shown());
  // 900 and then 100 ms reach exactly the pause of 1000 set above.
  Advance(900);
  EXPECT_TRUE(Shown());
  Advance(100);
  EXPECT_FALSE(Shown()) << "the hide pause";
  Show(First, u"First tab");
  EXPECT_FALSE(Shown()) << "not again for the object whose hint just went";

  // Leaving the object's area (the mouse tracking checks every 10 ms).
  Show(Second, u"Second tab");
  ASSERT_TRUE(Shown());
  MoveTo(At(Host, 230, 20));
  Advance(10);
  EXPECT_FALSE(Shown());

  // The host no longer under the cursor: the 100 ms check.
  Second.Area = Host->GetClientRect();
  // The area now covers the whole host, with the cursor at 230, 20 inside it, so leaving the
  // object cannot be what ends this hint.
  Show(Second, u"Everywhere");
  ASSERT_TRUE(Shown());
  Helper->Host = nullptr; // as if the host were covered
  Advance(100);
  EXPECT_FALSE(Shown());
}

// The application's OnShowHint may run a loop in which the hint is cancelled (its object freed, say):
// nothing shows then and the helper keeps no object; the next request shows the hint.
TEST_F(HintHelperTest, AHintCancelledWhileTheApplicationsHandlerRunsIsNotShown) {
  // Calls back into the helper while its ShowHint is still running, so ShowHint has to notice the
  // cancellation when the handler returns.
  Application->SetOnShowHint(TShowHintEvent([this](String&, bool&, THintInfo&) { Helper->CancelHint(); }));
  Show(First, u"First tab");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Helper->GetHintableObject(), nullptr);
  Application->SetOnShowHint(nullptr);
  Show(First, u"First tab");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Helper->GetHintableObject(), &First);
}

// Returns a reference to the static pointer, so a test can assign to it and the procedure, a
// lambda without captures, reads the current value.
TWinControl*& shown_popup_owner() {
  static TWinControl* owner = nullptr;
  return owner;
}

TEST_F(HintHelperTest, AnInactiveFormHintsOnlyWhileItHoldsTheShownPopupsOwner) {
  TForm* other = NewForm(100, 100);
  other->SetLeft(1200);
  Pump();
  // The new form has to be the active one, or the refusal below would prove nothing about inactive
  // forms.
  ASSERT_TRUE(other->GetActive());
  MoveTo(At(Host, 50, 20));
  Show(First, u"First tab");
  EXPECT_FALSE(Shown()) << "the host's form is not the active one";

  detail::set_shown_popup_owner_procedure([] { return shown_popup_owner(); });
  shown_popup_owner() = other;
  Show(First, u"First tab");
  EXPECT_FALSE(Shown()) << "the pop-up belongs to the other form";
  // The host's form is still inactive; the pop-up's owner lying in it is now what permits the
  // hint.
  shown_popup_owner() = Host;
  Show(First, u"First tab");
  EXPECT_TRUE(Shown());

  // Another application takes the activation: the 100 ms check takes the hint away.
  kx::win::DisplayActivated(nullptr);
  Pump();
  Advance(100);
  EXPECT_FALSE(Shown());
  // The procedure and the pointer both outlive the test, so they are reset before the next test
  // can meet a freed control.
  detail::set_shown_popup_owner_procedure(nullptr);
  shown_popup_owner() = nullptr;
}

TEST_F(HintHelperTest, OneLineNeverWrapsAndSeveralWrapAtTheTextRectangle) {
  const String text = u"A hint far longer than the text rectangle it stands over";
  Show(First, text);
  const int oneLine = Window()->GetWidth();
  // Without the multi-line flag the text rectangle places the hint but does not limit its width.
  EXPECT_GT(oneLine, First.Area.Width());
  Show(Second, text, true);
  // Second.Area is 100 wide and the text rectangle 92. With 3 pixels added on each side the window
  // may be at most 98 wide.
  EXPECT_LE(Window()->GetWidth(), Second.Area.Width() - 8 + 2 * 3);
  EXPECT_GT(Window()->GetHeight(), 2 * Window()->GetCanvas()->TextHeight(u"A"));
}

TEST_F(HintsTest, ThePlainHintMeasuresItsTextWithMargins) {
  auto* bitmap = NewObject<TBitmap>();
  bitmap->SetSize(10, 10);
  // An empty text drops the shortcut too: there is no text and the bounds are empty.
  TqxHintViewInfoHelper empty(String(), u" (Ctrl+S)", {0, 0});
  empty.Calculate(bitmap->GetCanvas());
  EXPECT_EQ(empty.GetText(), String());
  EXPECT_EQ(empty.GetBoundsRect(), TRect());

  TqxHintViewInfoHelper helper(u"Save", u" (Ctrl+S)", {0, 0});
  helper.Calculate(bitmap->GetCanvas());
  EXPECT_EQ(helper.GetText(), u"Save (Ctrl+S)");
  TCanvas* canvas = bitmap->GetCanvas();
  // DrawTextW works on the raw handle, so the canvas must first have its handle and font ready.
  // The font is the one Calculate left in the canvas, which makes both measurements comparable.
  canvas->RequiredState({csHandleValid, csFontValid});
  RECT r{0, 0, Screen->GetWidth(), 0};
  DrawTextW(canvas->GetHandle(), u"Save (Ctrl+S)", -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  // The plain text size plus 3 pixels of margin on each side, 6 in each direction.
  EXPECT_EQ(helper.GetBoundsRect(), TRect(0, 0, r.right + 6, r.bottom + 6));
  EXPECT_EQ(canvas->GetFont()->GetColor(), Screen->GetHintFont()->GetColor());
  bitmap->Free();
}

} // namespace
