// Handlers that free the form, the editor, hide it, run a modal loop or free a sibling from inside
// the events every library control raises on the user's path (the mouse, the keys, the focus, the
// context menu, the framework's drag and drop, sizing), shown on a text editor: its container
// handles them first, and its inner edit hands it the mouse and the keys.

#include <gtest/gtest.h>

#include <functional>

#include "controls/tests/ControlTestSupport.h"
#include "editors/kxEditorsUnits.h"
#include "editors/kxTextEdit.h"
#include "platform/framework/Menus.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "testing/HandlerScenes.h"
#include "testing/ScheduledInput.h"

namespace {

using kx::testing::Schedule;
using kx::testing::THandlerCase;

// The fixture gives each row an editor at a known place, and its helpers turn a point on that
// editor into mouse input. Build code uses NewEdit, Input code uses On with Click, MoveTo or
// Press. Since time here moves by AdvanceClock and by steps queued with Schedule, the order of
// advancing, scheduling and pressing decides which loop receives the input.
class ControlBaseScenesTest : public LibraryControlTest {
protected:
  TqxUnitTable UnitsAboveControls() const override { return kxEditorsUnits(); }
  void TearDown() override {
    // Steps still queued are dropped before the base tears down, so input meant for a scene that
    // ended early cannot fire during teardown or in a later test.
    kx::testing::CancelScheduled();
    LibraryControlTest::TearDown();
  }
  // 200 by 24 at (10, 10).
  static TkxTextEdit* NewEdit(TForm* AForm, int X = 10) {
    // The form is the owner as well as the parent. The set-up helpers rely on this when they cast
    // GetOwner() back to TForm.
    auto* edit = NewObject<TkxTextEdit>(AForm);
    // At the default X the editor spans 10 to 210. A second one at 260 leaves a gap of 50, and any
    // point on the first plus 250 is the same point on the second.
    edit->SetBounds(X, 10, 200, 24);
    edit->SetParent(AForm);
    edit->SetText(u"some text");
    Pump();
    return edit;
  }
  // The cast is unchecked, so it holds only while every row's Build returns a TkxTextEdit.
  static TkxTextEdit* Edit(TComponent* AEdit) { return static_cast<TkxTextEdit*>(AEdit); }
  // The point the rows aim at: on the editor's text.
  static POINT On(TComponent* AEdit) { return At(Edit(AEdit), 40, 12); }
  // This hides the base's Click, so clicks made by the rows are spaced in time. The double-click
  // row goes around it with InjectClick for its second click.
  static void Click(POINT P, UINT AButton = VK_LBUTTON) {
    kx::win::AdvanceClock(1000); // never a double click with the click before
    LibraryControlTest::Click(P, AButton);
  }
};

// Each row names one event and says how to build the editor, how to hook the event and what input
// raises it. The hook receives the scene's action as AHandler and runs it inside the event, so
// rows stay independent of what the action does to the form or the editor.
TEST_F(ControlBaseScenesTest, TheControlStopsWhenItsHandlerEndsIt) {
  const auto build = [](TForm* AForm) -> TComponent* { return NewEdit(AForm); };
  // ASetUp runs on an editor that already has its parent and text. It is captured by value because
  // the returned lambda outlives this call.
  const auto build_with = [](auto ASetUp) {
    return [ASetUp](TForm* AForm) -> TComponent* {
      TkxTextEdit* edit = NewEdit(AForm);
      ASetUp(edit);
      return edit;
    };
  };
  // Adapts a setter, passed as a member pointer, into a Hook. AHandler is copied into the event,
  // so it stays valid after the hook returns.
  const auto notify = [](void (TControl::*ASetter)(const TNotifyEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (static_cast<TControl*>(AControl)->*ASetter)(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
    };
  };
  const auto mouse = [](void (TControl::*ASetter)(const TMouseEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (static_cast<TControl*>(AControl)->*ASetter)(
          TMouseEvent([AHandler](TObject*, TMouseButton, TShiftState, int, int) { AHandler(); }));
    };
  };
  // The key parameter is left unchanged, so the handler does not swallow the key.
  const auto key = [](void (TWinControl::*ASetter)(const TKeyEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (static_cast<TWinControl*>(AControl)->*ASetter)(
          TKeyEvent([AHandler](TObject*, WORD&, TShiftState) { AHandler(); }));
    };
  };
  const auto click = [](TComponent* AEdit) { Click(On(AEdit)); };
  const auto type_key = [](UINT AKey) {
    return [AKey](TComponent* AEdit) {
      // The click gives the editor the focus, without which the key would go elsewhere.
      Click(On(AEdit));
      Key(AKey);
    };
  };
  // The press waits in the drag-detect loop: the moves and the release come from the clock.
  const auto auto_drag = [](TComponent* AEdit) {
    const POINT p = On(AEdit);
    // Moves of 10, 20 and 30 pixels down fall due at 10, 20 and 30, and the release at 40. They
    // are queued before Press, which returns only after its loop ends, and they hold the point by
    // value, so they never touch an editor that may be gone.
    for (int dy = 10; dy <= 30; dy += 10)
      Schedule(dy, [p, dy] { kx::win::InjectMouseMove({p.x, p.y + dy}); });
    Schedule(40, [] { kx::win::InjectMouseButton(VK_LBUTTON, false); });
    Press(p);
    // A release that a modal loop took leaves the drag to the next one.
    Button(VK_LBUTTON, false);
  };
  // A framework drag from another editor, 250 pixels to the right, onto this one.
  const auto drag_from_source = [](TComponent* AEdit) {
    const POINT target = On(AEdit);
    const POINT source{target.x + 250, target.y};
    // The first move is still over the source editor: with the press 40 pixels in from its left
    // edge, 20 to the left leaves it 20 inside. The next two are over the target, and the release
    // comes last.
    Schedule(10, [source] { kx::win::InjectMouseMove({source.x - 20, source.y}); });
    Schedule(20, [target] { kx::win::InjectMouseMove({target.x + 5, target.y}); });
    Schedule(30, [target] { kx::win::InjectMouseMove(target); });
    Schedule(40, [] { kx::win::InjectMouseButton(VK_LBUTTON, false); });
    Press(source);
    Pump();
    // The last step is due at 40, so advancing by 50 reaches any step that was left waiting.
    kx::win::AdvanceClock(50);
    Pump();
  };
  const auto with_source = [](TkxTextEdit* AEdit) {
    TkxTextEdit* source = NewEdit(static_cast<TForm*>(AEdit->GetOwner()), 260);
    // Automatic mode lets a plain press on this editor begin a drag, with no call from the test.
    source->SetDragMode(dmAutomatic);
  };
  const auto with_menu = [](TShortCut AShortCut) {
    return [AShortCut](TkxTextEdit* AEdit) {
      // The form owns the menu and the menu owns its item, so freeing the editor alone does not
      // free the menu whose item is running its handler.
      auto* menu = NewObject<TPopupMenu>(AEdit->GetOwner());
      auto* item = NewObject<TMenuItem>(menu);
      item->SetCaption(u"Go");
      item->SetShortCut(AShortCut);
      menu->GetItems()->Add(item);
      AEdit->SetPopupMenu(menu);
    };
  };
  const auto menu_item_click = [](TComponent* AEdit, std::function<void()> AHandler) {
    // Works only on an editor set up by with_menu, which adds exactly one item, hence index 0.
    auto* menu = static_cast<TPopupMenu*>(Edit(AEdit)->GetPopupMenu());
    menu->GetItems()->GetItem(0)->SetOnClick(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
  };
  // In, out to another window and over the desktop, the tracking tick let run.
  const auto out_to_desktop = [](TComponent* AEdit) {
    const POINT inside = On(AEdit);
    MoveTo({inside.x + 300, inside.y});
    // Starting from outside makes this a real entry, wherever an earlier run left the pointer.
    MoveTo(inside);
    kx::win::AdvanceClock(20);
    Pump();
    kx::win::InjectMouseMove({1700, 40});
    kx::win::InjectMouseLeave();
    Pump();
    kx::win::AdvanceClock(100);
    Pump();
  };
  // Designated initializers must follow the declaration order of THandlerCase, so keep Build,
  // Hook, Input, Repeatable in that order.
  const THandlerCase cases[] = {
      {.Name = "OnMouseDown from a left press", .Build = build, .Hook = mouse(&TControl::SetOnMouseDown), .Input = click},
      {.Name = "OnMouseUp from a left release", .Build = build, .Hook = mouse(&TControl::SetOnMouseUp), .Input = click},
      {.Name = "OnClick from a left click", .Build = build, .Hook = notify(&TControl::SetOnClick), .Input = click},
      {.Name = "OnDblClick from a double click",
       .Build = build,
       .Hook = notify(&TControl::SetOnDblClick),
       .Input =
           [](TComponent* AEdit) {
             const POINT p = On(AEdit);
             Click(p);
             // No clock advance separates this click from the one before, so the two make a double
             // click.
             kx::win::InjectClick(p);
             Pump();
           }},
      {.Name = "OnMouseMove from a move",
       .Build = build,
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             Edit(AEdit)->SetOnMouseMove(TMouseMoveEvent([AHandler](TObject*, TShiftState, int, int) { AHandler(); }));
           },
       .Input =
           [](TComponent* AEdit) {
             const POINT p = On(AEdit);
             MoveTo(p);
             // The second point differs from the first, so there is a real move even if the
             // pointer already stood at p.
             MoveTo({p.x + 5, p.y});
           }},
      {.Name = "OnMouseEnter from a move",
       .Build = build,
       .Hook = notify(&TControl::SetOnMouseEnter),
       .Input =
           [](TComponent* AEdit) {
             const POINT inside = On(AEdit);
             MoveTo({inside.x + 300, inside.y});
             MoveTo(inside);
           }},
      {.Name = "OnMouseLeave from a move out",
       .Build = build,
       .Hook = notify(&TControl::SetOnMouseLeave),
       .Input =
           [](TComponent* AEdit) {
             const POINT inside = On(AEdit);
             MoveTo(inside);
             MoveTo({inside.x + 300, inside.y});
           }},
      {.Name = "OnMouseLeave from the tracking tick as the pointer leaves for the desktop",
       .Build = build,
       .Hook = notify(&TControl::SetOnMouseLeave),
       .Input = out_to_desktop},
      {.Name = "OnMouseWheel from a wheel turn",
       .Build = build,
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             Edit(AEdit)->SetOnMouseWheel(
                 TMouseWheelEvent([AHandler](TObject*, TShiftState, int, TPoint, bool&) { AHandler(); }));
           },
       .Input =
           [](TComponent* AEdit) {
             // The wheel goes to the focused window, so the editor is clicked first.
             Click(On(AEdit));
             kx::win::InjectMouseWheel(-WHEEL_DELTA);
             Pump();
           }},
      {.Name = "OnMouseWheelDown from a wheel turn",
       .Build = build,
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             Edit(AEdit)->SetOnMouseWheelDown(
                 TMouseWheelUpDownEvent([AHandler](TObject*, TShiftState, TPoint, bool&) { AHandler(); }));
           },
       .Input =
           [](TComponent* AEdit) {
             Click(On(AEdit));
             // A negative delta is a turn towards the user, one notch here. A positive one would
             // raise the up event instead.
             kx::win::InjectMouseWheel(-WHEEL_DELTA);
             Pump();
           }},
      {.Name = "OnFocusChanged from a click",
       .Build = build,
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             // A second click on an editor that already has the focus changes nothing, so this row
             // is marked as not repeatable, as is the OnEnter row.
             Edit(AEdit)->SetOnFocusChanged(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input = click,
       .Repeatable = false},
      {.Name = "OnEnter from a click",
       .Build = build,
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             Edit(AEdit)->SetOnEnter(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input = click,
       .Repeatable = false},
      {.Name = "OnExit when another control takes the focus",
       .Build = build_with([](TkxTextEdit* AEdit) { NewEdit(static_cast<TForm*>(AEdit->GetOwner()), 260); }),
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             Edit(AEdit)->SetOnExit(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input =
           [](TComponent* AEdit) {
             const POINT p = On(AEdit);
             Click(p);
             // This lands on the second editor, built at 260, which takes the focus from the
             // first.
             Click({p.x + 250, p.y});
           }},
      {.Name = "OnKeyDown from a key", .Build = build, .Hook = key(&TWinControl::SetOnKeyDown), .Input = type_key('A')},
      {.Name = "OnKeyUp from a key", .Build = build, .Hook = key(&TWinControl::SetOnKeyUp), .Input = type_key('A')},
      {.Name = "OnKeyPress from a key",
       .Build = build,
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             Edit(AEdit)->SetOnKeyPress(TKeyPressEvent([AHandler](TObject*, WideChar&) { AHandler(); }));
           },
       .Input = type_key('A')},
      {.Name = "OnContextPopup from a right click",
       .Build = build_with(with_menu(0)),
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             Edit(AEdit)->SetOnContextPopup(TContextPopupEvent([AHandler](TObject*, TPoint, bool& AHandled) {
               // Marking the popup handled keeps the attached menu from opening its loop. It is
               // set before AHandler, which may free the editor.
               AHandled = true;
               AHandler();
             }));
           },
       .Input = [](TComponent* AEdit) { Click(On(AEdit), VK_RBUTTON); }},
      {.Name = "a context menu item's OnClick",
       .Build = build_with(with_menu(0)),
       .Hook = menu_item_click,
       .Input =
           [](TComponent* AEdit) {
             // The menu runs its own loop: the keys come from the clock, once it runs.
             kx::win::AdvanceClock(1000);
             Schedule(10, [] {
               // Down selects the only item and Return chooses it.
               for (UINT key : {UINT(VK_DOWN), UINT(VK_RETURN)}) {
                 kx::win::InjectKey(key, true);
                 kx::win::InjectKey(key, false);
               }
             });
             // Press and Button are used instead of Click, which would advance the clock by 1000
             // and make the keys due at 10 before the menu is open.
             Press(On(AEdit), VK_RBUTTON);
             Button(VK_RBUTTON, false);
             Pump();
           }},
      {.Name = "a context menu item's OnClick from its shortcut",
       .Build = build_with(with_menu(ShortCut('G', {ssCtrl}))),
       .Hook = menu_item_click,
       .Input =
           [](TComponent* AEdit) {
             Click(On(AEdit));
             kx::win::InjectKey(VK_CONTROL, true);
             Key('G');
             // Ctrl is released so that it does not stay down for later input.
             kx::win::InjectKey(VK_CONTROL, false);
             Pump();
           }},
      {.Name = "OnDragDrop of a framework drag from another control",
       .Build = build_with([with_source](TkxTextEdit* AEdit) {
         with_source(AEdit);
         // A drop is delivered only to a control that accepted the drag, so without this
         // OnDragDrop would not be raised.
         AEdit->SetOnDragOver(
             TDragOverEvent([](TObject*, TObject*, int, int, TDragState, bool& AAccept) { AAccept = true; }));
       }),
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             Edit(AEdit)->SetOnDragDrop(TDragDropEvent([AHandler](TObject*, TObject*, int, int) { AHandler(); }));
           },
       .Input = drag_from_source},
      {.Name = "OnDragOver of a framework drag from another control",
       .Build = build_with(with_source),
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             Edit(AEdit)->SetOnDragOver(
                 TDragOverEvent([AHandler](TObject*, TObject*, int, int, TDragState, bool& AAccept) {
                   // Acceptance is written before AHandler runs. The drag passes over the target
                   // at two points, so one drag can run the handler more than once.
                   AAccept = true;
                   AHandler();
                 }));
           },
       .Input = drag_from_source},
      {.Name = "OnResize from sizing its form",
       .Build = build_with([](TkxTextEdit* AEdit) { AEdit->SetAnchors({akLeft, akTop, akRight, akBottom}); }),
       .Hook = notify(&TControl::SetOnResize),
       .Input =
           [](TComponent* AEdit) {
             // With all four sides anchored the editor's size follows the form's. Anchored left
             // and top only, it would keep its bounds and raise no OnResize.
             kx::testing::SizeFormByCorner(GetParentForm(static_cast<TControl*>(AEdit)), 20, 10);
           }},
      {.Name = "OnStartDrag after the drag-detect loop",
       .Build = build_with([](TkxTextEdit* AEdit) { AEdit->SetDragMode(dmAutomatic); }),
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             // The drag object is left as passed in, so the framework supplies its own.
             Edit(AEdit)->SetOnStartDrag(TStartDragEvent([AHandler](TObject*, TDragObject*&) { AHandler(); }));
           },
       .Input = auto_drag},
      {.Name = "OnEndDrag at the release",
       .Build = build_with([](TkxTextEdit* AEdit) { AEdit->SetDragMode(dmAutomatic); }),
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             // The event is raised on the dragged editor itself, whether or not anything accepted
             // the drop.
             Edit(AEdit)->SetOnEndDrag(TEndDragEvent([AHandler](TObject*, TObject*, int, int) { AHandler(); }));
           },
       .Input = auto_drag},
  };
  kx::testing::RunHandlerScenes(cases);
}

} // namespace
