// Handlers that free the form, the component, hide it, run a modal loop or free a sibling from inside
// the events the foundation raises: timer ticks, fading frames and the form's end that a property
// store stores at.

#include <gtest/gtest.h>

#include <optional>

#include "FadingTestControl.h"
#include "StorageTestClasses.h"
#include "foundation/kxClassesTimer.h"
#include "foundation/kxPropertiesStore.h"
#include "foundation/qxUnits.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "testing/HandlerScenes.h"

namespace {

using kx::testing::THandlerAct;
using kx::testing::THandlerCase;

// A component with one named property for the store to keep. It is created as the form's own, so
// it lives and dies with the form whose end the store has to survive.
class TSceneKeptValue : public TComponent {
  KX_CLASS(TSceneKeptValue, TComponent)
  using TComponent::TComponent;
  String Text = u"form value";
};
// The data member serves as both reader and writer of the property. The registered name must match
// the one passed to NewKeepingStore, since that is how the store is told what to keep.
KX_CLASS_INFO(TSceneKeptValue) { C.Property(u"Text", &TSceneKeptValue::Text, &TSceneKeptValue::Text); }

// A form that keeps a value in a store and frees itself when closed, as the settings window does;
// its own OnDestroy handler tells OnDestroyed.
class TSceneStoreForm : public TForm {
  KX_CLASS(TSceneStoreForm, TForm)
  TSceneStoreForm(TComponent* AOwner, const String& AFile) : TForm(AOwner) {
    auto* value = NewObject<TSceneKeptValue>(this);
    value->SetName(u"value");
    Store = NewKeepingStore(this, AFile, value, {u"Text"});
    SetOnDestroy(TNotifyEvent(this, &TSceneStoreForm::FormDestroy));
    // Closing must free the form and not just hide it: only then does Alt+F4 lead to OnDestroy,
    // the event this scene is about.
    SetOnClose(TCloseEvent([](TObject*, TCloseAction& AAction) { AAction = caFree; }));
  }
  // Passes the form's own event on through a second one, so a scene can attach its handler after
  // construction without replacing what the constructor put in OnDestroy.
  void FormDestroy(TObject*) { InvokeEvent(OnDestroyed, this); }
  TkxPropertiesStore* Store;
  TNotifyEvent OnDestroyed;
};
KX_CLASS_INFO(TSceneStoreForm) {}

class FoundationHandlerScenesTest : public ::testing::Test {
protected:
  // The manual clock and the headless display are in place before the units start, so whatever the
  // units do at start-up already runs against them. The mouse is parked near the bottom right
  // corner, away from the controls under test.
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    Units.emplace(qxFoundationUnits());
    qxFaderInstance()->SetState(fasEnabled);
    kx::win::InjectMouseMove({1900, 1060});
    Pump();
  }
  // Undoes SetUp in reverse: the forms go while the units still run, then the units stop, then the
  // real clock returns. The index counts down because freeing a form shortens the screen's list.
  void TearDown() override {
    for (int i = Screen->GetFormCount() - 1; i >= 0; --i) Screen->GetForm(i)->Free();
    Pump();
    Units.reset();
    kx::win::UseRealClock();
  }
  // Handles messages until ProcessMessage reports that none was left, so the effects of an input
  // are complete when this returns.
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  // Time moves only through this call. Pumping afterwards delivers the ticks that have come due,
  // without any real waiting.
  static void Advance(unsigned AMilliseconds) {
    kx::win::AdvanceClock(AMilliseconds);
    Pump();
  }
  static void MoveTo(TControl* AControl, int X, int Y) {
    const TPoint p = AControl->ClientToScreen({X, Y});
    kx::win::InjectMouseMove(POINT{p.X, p.Y});
    Pump();
  }

  // Optional, so that SetUp can start the units after the clock and display are chosen and
  // TearDown can stop them before the real clock is back.
  std::optional<TqxUnitsScope> Units;
};

// Each case says how to build the component, where to attach the handler and which input raises
// the event; RunHandlerScenes then supplies handlers that perform the acts. The fade case names no
// Acts and so keeps the default of THandlerCase.
TEST_F(FoundationHandlerScenesTest, TheFoundationStopsWhenAHandlerEndsWhatCalledIt) {
  TTestFolder folder;
  const String file = folder.Name("config.ini");
  const THandlerCase cases[] = {
      {.Name = "a timer's OnTimer",
       .Build = [](TForm* AForm) -> TComponent* {
         auto* timer = NewObject<TkxTimer>(AForm);
         // The same 100 ms that Input advances the clock by, so the tick is due when the messages
         // are pumped.
         timer->SetInterval(100);
         return timer;
       },
       .Hook =
           [](TComponent* ATimer, std::function<void()> AHandler) {
             static_cast<TkxTimer*>(ATimer)->SetOnTimer(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input = [](TComponent*) { Advance(100); },
       .Acts = {THandlerAct::FreeForm, THandlerAct::FreeControl, THandlerAct::ModalLoop,
                THandlerAct::FreeSibling}},
      {.Name = "the repaint that ends a fade",
       .Build = [](TForm* AForm) -> TComponent* {
         auto* control = NewObject<TFadingTestControl>(AForm);
         control->SetBounds(10, 10, 40, 20);
         control->SetParent(AForm);
         return control;
       },
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             auto* control = static_cast<TFadingTestControl*>(AControl);
             // The handler may free the control, so FadeEnded is asked first and nothing touches
             // the control after AHandler returns. Earlier frames of the fade pass without acting.
             control->OnFadingFrame = TNotifyEvent([control, AHandler](TObject*) {
               if (control->FadeEnded()) AHandler();
             });
           },
       .Input =
           [](TComponent* AControl) {
             auto* control = static_cast<TFadingTestControl*>(AControl);
             // The control is 40 by 20, so (100, 100) lies outside it and (20, 10) is its centre.
             // Going out first makes the second move a real entry, which the fade needs.
             MoveTo(control, 100, 100);
             MoveTo(control, 20, 10);
             Advance(100);
           }},
      {.Name = "the form's own OnDestroy, its store storing after it",
       .Build = [](TForm* AForm) -> TComponent* { return static_cast<TSceneStoreForm*>(AForm)->Store; },
       .Hook =
           [](TComponent* AStore, std::function<void()> AHandler) {
             // Reaches the form through the store's owner, which the constructor made the form
             // itself; a store with another owner would break this cast.
             static_cast<TSceneStoreForm*>(AStore->GetOwner())->OnDestroyed =
                 TNotifyEvent([AHandler](TObject*) { AHandler(); });
           },
       .Input =
           [](TComponent*) {
             // Alt is held while F4 goes down, which makes the system's close command. The keys
             // are queued together and handled by one Pump.
             kx::win::InjectKey(VK_MENU, true);
             kx::win::InjectKey(VK_F4, true);
             kx::win::InjectKey(VK_F4, false);
             kx::win::InjectKey(VK_MENU, false);
             Pump();
           },
       .Acts = {THandlerAct::FreeControl, THandlerAct::ModalLoop, THandlerAct::FreeSibling},
       .InputClosesForm = true,
       .MakeForm = [&file] { return NewObject<TSceneStoreForm>(Application, file); }},
  };
  kx::testing::RunHandlerScenes(cases);
}

} // namespace
