// Handlers that free the form, the control, hide it, run a modal loop or free a sibling from inside
// the events the control base raises on the user's path.

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "controls/kxControlsDragAndDrop.h"
#include "controls/kxControlsMouse.h"
#include "testing/HandlerScenes.h"

namespace {

using kx::testing::THandlerAct;
using kx::testing::THandlerCase;

// A content control with events for what the control base calls on a descendant: scrolling, the
// end of its own drag-and-drop and the tracking tick's news that the cursor left.
class TSceneControl : public TContentControl, public IkxMouseTrackingCaller {
  KX_CLASS(TSceneControl, TContentControl)
  explicit TSceneControl(TComponent* AOwner) : TContentControl(AOwner) {}
  ~TSceneControl() override { StopMouseTracking(this); }
  void MouseLeave() override { InvokeEvent(OnTrackingLeave, this); }

  TNotifyEvent OnScrolled, OnDropped, OnTrackingLeave;
  bool OwnDrag = false;
  bool Tracking = false;

protected:
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override {
    TContentControl::Scroll(AKind, ACode, APosition);
    InvokeEvent(OnScrolled, this);
  }
  bool StartDragAndDrop(const TPoint&) override { return OwnDrag; }
  TkxDragAndDropObject* CreateDragAndDropObject() override;
  void NotifyMouseEnter(TControl* AControl) override {
    TContentControl::NotifyMouseEnter(AControl);
    if (Tracking) StartMouseTracking(this, GetClientRect(), this);
  }
};
KX_CLASS_INFO(TSceneControl) {}

class TSceneDragObject : public TkxDragAndDropObject {
  KX_CLASS(TSceneDragObject, TkxDragAndDropObject)
  using TkxDragAndDropObject::TkxDragAndDropObject;

protected:
  void DragAndDropFinished(bool) override {
    InvokeEvent(static_cast<TSceneControl*>(GetControl())->OnDropped, GetControl());
  }
};
KX_CLASS_INFO(TSceneDragObject) {}

TkxDragAndDropObject* TSceneControl::CreateDragAndDropObject() { return NewObject<TSceneDragObject>(this); }

class ControlHandlerScenesTest : public LibraryControlTest {
protected:
  // 200 by 150 at (10, 10) with both scroll bars: its content is larger.
  static TSceneControl* NewSceneControl(TForm* AForm) {
    auto* control = NewObject<TSceneControl>(AForm);
    control->SetBounds(10, 10, 200, 150);
    control->SetParent(AForm);
    control->SetContent(1000, 1000);
    Pump();
    return control;
  }
  static TSceneControl* Scene(TComponent* AControl) { return static_cast<TSceneControl*>(AControl); }
  static void Click(POINT P, UINT AButton = VK_LBUTTON) {
    Press(P, AButton);
    Button(AButton, false);
  }
  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }
};

TEST_F(ControlHandlerScenesTest, TheControlBaseStopsWhenItsHandlerEndsIt) {
  const auto build = [](TForm* AForm) -> TComponent* { return NewSceneControl(AForm); };
  const auto mouse = [](void (TControl::*ASetter)(const TMouseEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (static_cast<TControl*>(AControl)->*ASetter)(
          TMouseEvent([AHandler](TObject*, TMouseButton, TShiftState, int, int) { AHandler(); }));
    };
  };
  const auto click = [](TComponent* AControl) { Click(At(static_cast<TControl*>(AControl), 50, 50)); };
  const THandlerCase cases[] = {
      {.Name = "OnMouseDown from a left press",
       .Build = build,
       .Hook = mouse(&TControl::SetOnMouseDown),
       .Input = click},
      {.Name = "OnMouseUp from a left release",
       .Build = build,
       .Hook = mouse(&TControl::SetOnMouseUp),
       .Input = click},
  };
  kx::testing::RunHandlerScenes(cases);
}

} // namespace
