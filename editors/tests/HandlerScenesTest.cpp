// Handlers that free the form, the editor, hide it, run a modal loop or free a sibling from inside
// the events the editors, their pop-ups and the buttons raise on the user's path.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "editors/kxButtons.h"
#include "editors/kxCheckBox.h"
#include "editors/kxComboBox.h"
#include "editors/kxContainer.h"
#include "editors/kxContainerInnerListBox.h"
#include "editors/kxGroupBox.h"
#include "editors/kxMaskEdit.h"
#include "editors/kxPopupEdit.h"
#include "editors/kxSpinEdit.h"
#include "editors/kxTextEdit.h"
#include "editors/kxTextEditLookupData.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Menus.h"
#include "platform/win/display.h"
#include "testing/HandlerScenes.h"
#include "testing/ScheduledInput.h"

namespace {

using kx::testing::THandlerAct;
using kx::testing::THandlerCase;
using THook = std::function<void(TComponent*, std::function<void()>)>;
using TInput = std::function<void(TComponent*)>;

// The key a pop-up editor row presses from a timer.
UINT& pending_key() {
  // A timer callback is a plain function pointer, so the lambda given to SetTimer cannot capture
  // the key; pressLater leaves it here and the callback reads it when it fires. There is one slot
  // only: a second pressLater armed before the first timer has fired would make both of them press
  // the later key.
  static UINT key = 0;
  return key;
}

// The button in the pop-up editor's content, clicked from a timer while the pop-up's loop runs.
TButton*& content_button() {
  // Filled by the Build of the rows whose content has a button, then read by their Hook and by the
  // timer callbacks, which can capture nothing. The form owns the button and this pointer does not
  // keep it alive, so it may be used only between a Build and the moment a handler frees the form
  // or the content.
  static TButton* button = nullptr;
  return button;
}

// The edit in the pop-up editor's content, focused by a click from a timer while the pop-up's loop runs.
TEdit*& content_edit() {
  // Filled by withContentEdit on each build and read by onContentExit and by the timer of
  // clickContentEditThen. A hook or an input that uses it without that Build would meet null or
  // the edit of an earlier scene.
  static TEdit* edit = nullptr;
  return edit;
}

// The window the desktop activates from a timer while the pop-up's loop runs.
HWND& window_to_activate() {
  // Set by the Build of the one row that has the desktop activate the form, because the timer
  // callback that needs the handle cannot capture it.
  static HWND window = nullptr;
  return window;
}

// F4 goes down and up while Alt is held, so the pair arrives as a system key and not as a plain
// F4, which would only toggle a drop-down. Nothing is pumped here: the combo box row pumps after
// the call, while the pop-up editor row calls this from a timer and leaves the keys to the loop
// that is already running.
void press_alt_f4() {
  kx::win::InjectKey(VK_MENU, true);
  kx::win::InjectKey(VK_F4, true);
  kx::win::InjectKey(VK_F4, false);
  kx::win::InjectKey(VK_MENU, false);
}

// A form that Alt+F4 ends rather than hides.
TComponent* free_on_close(TForm* AForm) {
  // The action comes by reference and is overwritten on each close. The form is then destroyed by
  // the user's own keys and not only by a scene's handler, which is why the rows that use this
  // also set InputClosesForm.
  AForm->SetOnClose(TCloseEvent([](TObject*, TCloseAction& AAction) { AAction = caFree; }));
  return AForm;
}

// The shared vocabulary of the scenes. A row's Build makes a control on the form and returns the
// component that its Hook and Input work on, Hook puts the scene's handler into one event, and
// Input plays the user. The static helpers inject input in screen coordinates and then pump, so a
// handler may have destroyed the control by the time Click, Key or Type returns.
class EditorHandlerScenesTest : public EditorsOnScreenTest {
protected:
  // Takes a point and not a control, so that the position is worked out before the click, while
  // the control still exists. A scene that wants a double click follows this with a bare
  // InjectClick at the same point, which leaves the clock where it is.
  static void Click(POINT P) {
    kx::win::AdvanceClock(1000); // never a double click with the click before
    kx::win::InjectClick(P);
    Pump();
  }
  // The whole chord is queued before the pump, the modifier pressed first and released last:
  // Key(VK_RETURN, VK_CONTROL) gives Ctrl down, Enter down, Enter up, Ctrl up. A modifier of 0
  // means none. Because nothing is read from a control here, the releases still go out when the
  // handler has ended the control on the key's press.
  static void Key(UINT AKey, UINT AModifier = 0) {
    if (AModifier) kx::win::InjectKey(AModifier, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    if (AModifier) kx::win::InjectKey(AModifier, false);
    Pump();
  }
  // The text goes to whatever has the focus, so the editor has to be focused first.
  static void Type(const String& AText) {
    kx::win::InjectText(AText);
    Pump();
  }
  static POINT Middle(TControl* AControl) {
    // Halves are rounded down: a button of 100 by 25 is clicked at (50, 12) in its own
    // coordinates.
    return At(AControl, AControl->GetWidth() / 2, AControl->GetHeight() / 2);
  }
  // The editor focused by a click on its text.
  static void Focus(TControl* AControl) { Click(At(AControl, 8, AControl->GetHeight() / 2)); }

  // An editor at the top left of AParent.
  template <class T> static T* EditorOn(TWinControl* AParent, TComponent* AOwner) {
    // Owner and parent are separate arguments, though both callers pass the same window for the
    // two. The owner matters beyond lifetime: closedByOk finds the dialog again through the
    // editor's GetOwner.
    auto* edit = NewObject<T>(AOwner);
    edit->SetParent(AParent);
    edit->SetBounds(10, 10, 150, 24);
    return edit;
  }
  // The form is both owner and parent, and the last two numbers are a width and a height, not a
  // right and a bottom edge. Callers that need the control elsewhere reparent it afterwards; the
  // form stays its owner.
  template <class T> static T* Put(TForm* AForm, int ALeft, int ATop, int AWidth, int AHeight) {
    auto* control = NewObject<T>(AForm);
    control->SetParent(AForm);
    control->SetBounds(ALeft, ATop, AWidth, AHeight);
    return control;
  }
  // A notify event of the editor's properties calls the handler.
  template <class E, class P> static THook OnProperties(void (P::*ASetter)(const TNotifyEvent&)) {
    // E is the editor to cast to and is named by the caller; P is deduced from the setter, so it
    // may be a base of the editor's properties class, as TkxCustomEditProperties is for
    // SetOnChange. The cast is unchecked, so the row's Build has to return an E. The event keeps
    // its own copy of the handler, which therefore outlives this call.
    return [ASetter](TComponent* AEdit, std::function<void()> AHandler) {
      (static_cast<E*>(AEdit)->GetProperties()->*ASetter)([AHandler](TObject*) { AHandler(); });
    };
  }
  static THook OnClick() {
    // This one sits on the control itself and not on its properties, which is why it serves the
    // combo box, the check box and the button alike.
    return [](TComponent* AControl, std::function<void()> AHandler) {
      static_cast<TControl*>(AControl)->SetOnClick([AHandler](TObject*) { AHandler(); });
    };
  }
};

// --- the text editor -----------------------------------------------------------------------------

TEST_F(EditorHandlerScenesTest, TheTextEditorStopsWhenItsHandlerEndsIt) {
  const auto build = [](TForm* AForm) -> TComponent* {
    auto* edit = Put<TkxTextEdit>(AForm, 10, 10, 150, 24);
    TkxEditButton* button = edit->GetProperties()->GetButtons()->Add();
    // The default button is what Ctrl+Enter presses; the row that clicks with the mouse finds the
    // same button as ButtonsInfo[0].
    button->SetDefault(true);
    return edit;
  };
  const auto text = [](TComponent* AEdit) { return static_cast<TkxTextEdit*>(AEdit); };
  const auto onChange = OnProperties<TkxTextEdit>(&TkxCustomEditProperties::SetOnChange);
  const auto typeAndEnter = [text](TComponent* AEdit) {
    // Set before the keys, so that Enter validates the typed "a" on the spot instead of leaving
    // the validation to the loss of focus. The typing is needed too, since without it there would
    // be no new value to post.
    text(AEdit)->GetProperties()->SetValidateOnEnter(true);
    Focus(text(AEdit));
    Type(u"a");
    Key(VK_RETURN);
  };
  const auto maskEditOf = [](TkxEditMaskKind AKind, const String& AMask, const String& AText) {
    // The arguments are captured by value because the builder runs later, from RunHandlerScenes.
    // The kind is set before the mask, since it decides how the mask is read (999 is a standard
    // mask, \d+ a regular expression), and the text comes last so that it is entered under the
    // finished mask.
    return [AKind, AMask, AText](TForm* AForm) -> TComponent* {
      auto* edit = Put<TkxMaskEdit>(AForm, 10, 10, 150, 24);
      edit->GetProperties()->SetMaskKind(AKind);
      edit->GetProperties()->SetEditMask(AMask);
      edit->SetText(AText);
      return edit;
    };
  };
  const auto maskEdit = maskEditOf(emkStandard, u"999", u"");
  const auto onMaskChange = OnProperties<TkxMaskEdit>(&TkxCustomEditProperties::SetOnChange);
  // Focused, then the keys; a paste finds APasted on the clipboard.
  const auto keys = [](std::vector<std::pair<UINT, UINT>> AKeys, String APasted = {}) {
    return [AKeys, APasted](TComponent* AEdit) {
      // An empty APasted leaves the clipboard alone, so the rows that cut or delete need not care
      // what it holds.
      if (!APasted.empty()) SetClipboardText(APasted);
      Focus(static_cast<TControl*>(AEdit));
      // The editor is not touched after the focusing click, so the remaining keys go on without it
      // once a handler has freed it. For "1-2" under \d-\d, Home, Right, Shift+Right and Delete
      // select the dash and remove it; the remaining "12" does not match the expression. For "123"
      // under \d+, End, Shift+Left and Ctrl+X cut the 3.
      for (const auto& [key, modifier] : AKeys) Key(key, modifier);
    };
  };
  const THandlerCase cases[] = {
      {.Name = "text editor OnChange from typing",
       .Build = build,
       .Hook = onChange,
       .Input =
           [text](TComponent* AEdit) {
             Focus(text(AEdit));
             Type(u"a");
           }},
      {.Name = "text editor OnChange from Esc",
       .Build = build,
       .Hook = onChange,
       .Input =
           [text](TComponent* AEdit) {
             // The typed "a" raises OnChange once and Esc, taking it back, raises it again.
             // ActOnCall is 2 so that the handler acts inside the second, in the middle of the
             // restoring.
             Focus(text(AEdit));
             Type(u"a");
             Key(VK_ESCAPE);
           },
       .ActOnCall = 2},
      {.Name = "text editor OnEditValueChanged from Enter",
       .Build = build,
       .Hook = OnProperties<TkxTextEdit>(&TkxCustomEditProperties::SetOnEditValueChanged),
       .Input = typeAndEnter},
      {.Name = "text editor OnValidate from Enter",
       .Build = build,
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             // The handler leaves the value, the error text and the error flag as they came, so
             // the scene is about an accepted value; the refused ones have their own test below.
             static_cast<TkxTextEdit*>(AEdit)->GetProperties()->SetOnValidate(
                 [AHandler](TObject*, Variant&, String&, bool&) { AHandler(); });
           },
       .Input = typeAndEnter},
      {.Name = "text editor OnButtonClick from Ctrl+Enter",
       .Build = build,
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             static_cast<TkxTextEdit*>(AEdit)->GetProperties()->SetOnButtonClick(
                 [AHandler](TObject*, int) { AHandler(); });
           },
       .Input =
           [text](TComponent* AEdit) {
             Focus(text(AEdit));
             Key(VK_RETURN, VK_CONTROL);
           }},
      {.Name = "text editor OnButtonClick from a click on its button",
       .Build = build,
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             static_cast<TkxTextEdit*>(AEdit)->GetProperties()->SetOnButtonClick(
                 [AHandler](TObject*, int) { AHandler(); });
           },
       .Input =
           [text](TComponent* AEdit) {
             // The bounds are in the editor's own coordinates and are copied out, since the view
             // info goes when the handler frees the editor.
             const TRect button = text(AEdit)->GetViewInfo()->ButtonsInfo[0]->Bounds;
             Click(At(text(AEdit), button.CenterPoint().X, button.CenterPoint().Y));
           }},
      // Once editing, the editor asks no more.
      {.Name = "text editor OnEditing from typing",
       .Build = build,
       .Hook =
           [text](TComponent* AEdit, std::function<void()> AHandler) {
             text(AEdit)->SetOnEditing([AHandler](TObject*, bool&) { AHandler(); });
           },
       .Input =
           [text](TComponent* AEdit) {
             Focus(text(AEdit));
             Type(u"a");
           },
       .Repeatable = false},
      {.Name = "text editor OnAfterKeyDown from Down",
       .Build = build,
       .Hook =
           [text](TComponent* AEdit, std::function<void()> AHandler) {
             text(AEdit)->SetOnAfterKeyDown([AHandler](TObject*, WORD&, TShiftState) { AHandler(); });
           },
       .Input =
           [text](TComponent* AEdit) {
             Focus(text(AEdit));
             Key(VK_DOWN);
           }},
      {.Name = "text editor OnKeyDown from a key",
       .Build = build,
       .Hook =
           [text](TComponent* AEdit, std::function<void()> AHandler) {
             text(AEdit)->SetOnKeyDown([AHandler](TObject*, WORD&, TShiftState) { AHandler(); });
           },
       .Input =
           [text](TComponent* AEdit) {
             Focus(text(AEdit));
             Type(u"a");
           }},
      {.Name = "text editor OnKeyPress from typing",
       .Build = build,
       .Hook =
           [text](TComponent* AEdit, std::function<void()> AHandler) {
             text(AEdit)->SetOnKeyPress([AHandler](TObject*, WideChar&) { AHandler(); });
           },
       .Input =
           [text](TComponent* AEdit) {
             Focus(text(AEdit));
             Type(u"a");
           }},
      // The mask shows its blanks as the editor takes the focus: the first OnChange comes from the click.
      {.Name = "mask editor OnChange from the click that shows its mask",
       .Build = maskEdit,
       .Hook = onMaskChange,
       .Input = [](TComponent* AEdit) { Focus(static_cast<TControl*>(AEdit)); },
       .Repeatable = false},
      {.Name = "mask editor OnChange from typing into its mask",
       .Build = maskEdit,
       .Hook = OnProperties<TkxMaskEdit>(&TkxCustomEditProperties::SetOnChange),
       .Input =
           [](TComponent* AEdit) {
             // The focusing click raises the first OnChange, as the mask shows its blanks, and the
             // "1" raises the second. ActOnCall of 2 thus puts the handler inside the typing and
             // not inside the click.
             Focus(static_cast<TControl*>(AEdit));
             Type(u"1");
           },
       .ActOnCall = 2,
       .Repeatable = false},
      // The mask's steps below change the text more than once: OnChange comes once they are done.
      {.Name = "mask editor OnChange from Delete before a symbol with forced literals",
       .Build = maskEditOf(emkRegExprEx, u"A\\dB", u"A5B"),
       .Hook = onMaskChange,
       .Input = keys({{VK_END, 0}, {VK_LEFT, 0}, {VK_DELETE, 0}}),
       .Repeatable = false},
      {.Name = "mask editor OnChange from Delete of a selection the rest no longer fits",
       .Build = maskEditOf(emkRegExpr, u"\\d-\\d", u"1-2"),
       .Hook = onMaskChange,
       .Input = keys({{VK_HOME, 0}, {VK_RIGHT, 0}, {VK_RIGHT, VK_SHIFT}, {VK_DELETE, 0}}),
       .Repeatable = false},
      {.Name = "mask editor OnChange from Shift+Delete",
       .Build = maskEditOf(emkRegExprEx, u"A\\dB", u"A5B"),
       .Hook = onMaskChange,
       .Input = keys({{VK_END, 0}, {VK_DELETE, VK_SHIFT}}),
       .Repeatable = false},
      {.Name = "mask editor OnChange from Ctrl+V",
       .Build = maskEdit,
       .Hook = onMaskChange,
       .Input = keys({{VK_HOME, 0}, {'V', VK_CONTROL}}, u"12"),
       .ActOnCall = 2,
       .Repeatable = false},
      {.Name = "mask editor OnChange from Ctrl+X",
       .Build = maskEditOf(emkRegExpr, u"\\d+", u"123"),
       .Hook = onMaskChange,
       .Input = keys({{VK_END, 0}, {VK_LEFT, VK_SHIFT}, {'X', VK_CONTROL}}),
       .Repeatable = false},
      {.Name = "mask editor OnChange from a key typed into its regular expression",
       .Build = maskEditOf(emkRegExprEx, u"A\\dB", u""),
       .Hook = onMaskChange,
       .Input =
           [](TComponent* AEdit) {
             // In A\dB the digit can stand only after the A, so the 5 fits the second place of the
             // expression and not the first.
             Focus(static_cast<TControl*>(AEdit));
             Type(u"5");
           },
       .Repeatable = false},
      {.Name = "mask editor OnChange from Ctrl+V into its regular expression",
       .Build = maskEditOf(emkRegExpr, u"\\d+", u""),
       .Hook = onMaskChange,
       .Input = keys({{'V', VK_CONTROL}}, u"45x6"),
       .Repeatable = false},
      {.Name = "text editor OnEnter from a click",
       .Build = build,
       .Hook =
           [text](TComponent* AEdit, std::function<void()> AHandler) {
             text(AEdit)->SetOnEnter([AHandler](TObject*) { AHandler(); });
           },
       .Input = [text](TComponent* AEdit) { Focus(text(AEdit)); },
       .Repeatable = false},
      {.Name = "text editor OnExit from Tab",
       .Build =
           [build](TForm* AForm) {
             // Tab needs another control to go to: with the editor alone on the form the focus
             // would stay where it is and OnExit would not come.
             Put<TkxTextEdit>(AForm, 10, 100, 150, 24);
             return build(AForm);
           },
       .Hook =
           [text](TComponent* AEdit, std::function<void()> AHandler) {
             text(AEdit)->SetOnExit([AHandler](TObject*) { AHandler(); });
           },
       .Input =
           [text](TComponent* AEdit) {
             Focus(text(AEdit));
             Key(VK_TAB);
           }},
      {.Name = "text editor OnDblClick from a double click",
       .Build = build,
       .Hook =
           [text](TComponent* AEdit, std::function<void()> AHandler) {
             text(AEdit)->SetOnDblClick([AHandler](TObject*) { AHandler(); });
           },
       .Input =
           [text](TComponent* AEdit) {
             // The point is worked out once, before a handler can free the editor. Click moves the
             // clock and then clicks; the second click follows at the same point with no time
             // between, so the two count as a double click.
             const POINT p = At(text(AEdit), 8, 12);
             Click(p);
             kx::win::InjectClick(p);
             Pump();
           }},
      {.Name = "text editor OnNewLookupDisplayText from typing",
       .Build =
           [build](TForm* AForm) {
             auto* edit = static_cast<TkxTextEdit*>(build(AForm));
             // The list holds only "alpha", and the "b" typed by the input does not begin it, so
             // Enter validates a text that is new to the list. An item beginning with "b" would
             // complete the text and the event would not come.
             edit->GetProperties()->GetLookupItems()->Add(u"alpha");
             return edit;
           },
       .Hook =
           [text](TComponent* AEdit, std::function<void()> AHandler) {
             text(AEdit)->GetProperties()->SetOnNewLookupDisplayText(
                 [AHandler](TObject*, const String&) { AHandler(); });
           },
       .Input =
           [text](TComponent* AEdit) {
             text(AEdit)->GetProperties()->SetValidateOnEnter(true);
             Focus(text(AEdit));
             Type(u"b");
             Key(VK_RETURN);
           }},
  };
  kx::testing::RunHandlerScenes(cases);
}

// --- painting ------------------------------------------------------------------------------------

// The text editor's view info tells its drawing events while the editor paints (a null canvas asks
// only whether a handler draws); a move onto its button and back makes it paint twice.
TEST_F(EditorHandlerScenesTest, AnEditorStopsWhenAHandlerEndsItWhileItPaints) {
  // The button is there for the pointer to move onto and for the button drawing events to have
  // something to draw.
  const auto build = [](TForm* AForm) -> TComponent* {
    auto* edit = Put<TkxTextEdit>(AForm, 10, 10, 150, 24);
    edit->GetProperties()->GetButtons()->Add();
    return edit;
  };
  // Casts to the common base of the editors, so that the text editor, the spin editor and the
  // combo box can share the hooks and inputs below.
  const auto view = [](TComponent* AEdit) { return static_cast<TkxCustomEdit*>(AEdit)->GetViewInfo(); };
  const auto hover_button = [view](TComponent* AEdit) {
    const TRect button = view(AEdit)->ButtonsInfo[0]->Bounds;
    auto* edit = static_cast<TControl*>(AEdit);
    // Both points are taken before the first move, because the handler may free the editor while
    // it paints in the first pump. The second point, (8, 8), is still inside the editor: the
    // pointer leaves the button but not the control, and the button's change of state alone brings
    // the second painting.
    const POINT on = At(edit, button.CenterPoint().X, button.CenterPoint().Y), off = At(edit, 8, 8);
    kx::win::InjectMouseMove(on);
    Pump();
    kx::win::InjectMouseMove(off);
    Pump();
  };
  const auto spin_edit = [](TForm* AForm) -> TComponent* { return Put<TkxSpinEdit>(AForm, 10, 10, 150, 24); };
  const auto group_box = [](TForm* AForm) -> TComponent* {
    auto* box = Put<TkxGroupBox>(AForm, 10, 10, 200, 120);
    box->SetCaption(u"&Group");
    // Put makes the edit a child of the form; the call after it moves the edit into the box, at
    // the box's own (0, 0). The form remains its owner.
    Put<TkxTextEdit>(AForm, 0, 0, 100, 24)->SetParent(box);
    return box;
  };
  // Over the group box and out again, as the pointer crosses it.
  const auto cross_box = [](TComponent* ABox) {
    auto* box = static_cast<TControl*>(ABox);
    // With a box of 200 by 120 the first point is near its top edge, at the height of the caption,
    // and the second is at x = 240, 40 pixels beyond the right edge. Both are read before the
    // first move, since the handler may end the box while it repaints.
    const POINT in = At(box, 150, 8), out = At(box, box->GetWidth() + 40, 8);
    kx::win::InjectMouseMove(in);
    Pump();
    kx::win::InjectMouseMove(out);
    Pump();
  };
  // The setter is a parameter, so that another drawing event of the box with the same signature
  // can be hooked without a second lambda.
  const auto box_element = [](void (TkxCustomGroupBox::*ASetter)(const TkxGroupBoxCustomDrawElementEvent&)) {
    return [ASetter](TComponent* ABox, std::function<void()> AHandler) {
      (static_cast<TkxCustomGroupBox*>(ABox)->*ASetter)(
          TkxGroupBoxCustomDrawElementEvent([AHandler](TObject*, TkxCanvas*, const TRect&,
                                                       TkxCustomLookAndFeelPainter*, bool&) { AHandler(); }));
    };
  };
  // A fixed list whose OnDrawItem draws the item on its face too.
  const auto combo_box = [](TForm* AForm) -> TComponent* {
    auto* combo = Put<TkxComboBox>(AForm, 10, 10, 150, 24);
    for (const char16_t* item : {u"22050", u"44100", u"48000"}) combo->GetProperties()->GetItems()->Add(item);
    combo->GetProperties()->SetDropDownListStyle(lsFixedList);
    // Comes after the items, since the index refers to them. Without a current item the face would
    // be empty, and the row that waits for OnDrawItem on the face would have no item to wait for.
    combo->SetItemIndex(0);
    return combo;
  };
  const auto draw_item = [](bool AFace) {
    return [AFace](TComponent* ACombo, std::function<void()> AHandler) {
      static_cast<TkxComboBox*>(ACombo)->GetProperties()->SetOnDrawItem(TkxEditDrawItemEvent(
          [AFace, AHandler](TkxCustomComboBox*, TkxCanvas*, int, const TRect&, TOwnerDrawState AState) {
            // One event draws both the face and the rows of the list, and odComboBoxEdit in the
            // state marks the face. With AFace true the handler runs only for the face; with false
            // the face's paintings before the list opens are passed over and the first row drawn
            // in the list runs it.
            if (AState.Contains(odComboBoxEdit) == AFace) AHandler();
          }));
    };
  };
  const auto open_list = [view](TComponent* ACombo) {
    // Read before the click, as the handler may free the combo box while its list paints. Esc then
    // closes a list that is still open, so that a further round starts from a closed one.
    const TRect button = view(ACombo)->ButtonsInfo[0]->Bounds;
    Click(At(static_cast<TControl*>(ACombo), button.CenterPoint().X, button.CenterPoint().Y));
    Key(VK_ESCAPE);
  };
  const THandlerCase cases[] = {
      {.Name = "combo box OnDrawItem painting its face",
       .Build = combo_box,
       .Hook = draw_item(true),
       .Input = hover_button},
      {.Name = "combo box OnDrawItem painting its list",
       .Build = combo_box,
       .Hook = draw_item(false),
       .Input = open_list},
      {.Name = "combo pop-up OnCustomDrawBorder painting its border",
       .Build = combo_box,
       .Hook =
           [](TComponent* ACombo, std::function<void()> AHandler) {
             auto* combo = static_cast<TkxComboBox*>(ACombo);
             // The hook needs the pop-up window before the list has been opened for the first
             // time. A failed ASSERT returns from this lambda only, not from the test, and the
             // event then stays unhooked.
             ASSERT_NE(combo->GetPopupWindow(), nullptr);
             combo->GetPopupWindow()->GetViewInfo()->SetOnCustomDrawBorder(
                 TkxCustomDrawBorderEvent([AHandler](TkxCustomEditPopupWindowViewInfo*, TkxCanvas* ACanvas,
                                                     const TRect&, bool&, int&) {
                   // The same event also comes without a canvas, when nothing is being painted;
                   // acting then would end the pop-up outside the painting that this row is about.
                   if (ACanvas) AHandler();
                 }));
           },
       .Input = open_list},
      {.Name = "editor OnPaint",
       .Build = build,
       .Hook =
           [view](TComponent* AEdit, std::function<void()> AHandler) {
             view(AEdit)->SetOnPaint(
                 TkxEditPaintEvent([AHandler](TkxCustomEditViewInfo*, TkxCanvas*) { AHandler(); }));
           },
       .Input = hover_button},
      {.Name = "editor OnDrawButton",
       .Build = build,
       .Hook =
           [view](TComponent* AEdit, std::function<void()> AHandler) {
             view(AEdit)->SetOnDrawButton(
                 TkxEditDrawButtonEvent([AHandler](TkxCustomEditViewInfo*, TkxCanvas* ACanvas, int, bool&) {
                   if (ACanvas) AHandler();
                 }));
           },
       .Input = hover_button},
      {.Name = "editor OnDrawButtonBorder",
       .Build = build,
       .Hook =
           [view](TComponent* AEdit, std::function<void()> AHandler) {
             view(AEdit)->SetOnDrawButtonBorder(TkxEditDrawButtonBorderEvent(
                 [AHandler](TkxCustomEditViewInfo*, TkxCanvas* ACanvas, int, TRect&, TRect&, bool&) {
                   // The border event asks without a canvas as well, so the handler waits for the
                   // call that really draws.
                   if (ACanvas) AHandler();
                 }));
           },
       .Input = hover_button},
      {.Name = "editor OnDrawButtonBackground",
       .Build = build,
       .Hook =
           [view](TComponent* AEdit, std::function<void()> AHandler) {
             view(AEdit)->SetOnDrawButtonBackground(TkxEditDrawButtonBackgroundEvent(
                 [AHandler](TkxCustomEditViewInfo*, TkxCanvas* ACanvas, const TRect&, int, bool&) {
                   if (ACanvas) AHandler();
                 }));
           },
       .Input = hover_button},
      {.Name = "spin editor OnPaint",
       .Build = spin_edit,
       .Hook =
           [view](TComponent* AEdit, std::function<void()> AHandler) {
             view(AEdit)->SetOnPaint(
                 TkxEditPaintEvent([AHandler](TkxCustomEditViewInfo*, TkxCanvas*) { AHandler(); }));
           },
       .Input = hover_button},
      {.Name = "spin editor OnDrawButton",
       .Build = spin_edit,
       .Hook =
           [view](TComponent* AEdit, std::function<void()> AHandler) {
             view(AEdit)->SetOnDrawButton(
                 TkxEditDrawButtonEvent([AHandler](TkxCustomEditViewInfo*, TkxCanvas* ACanvas, int, bool&) {
                   if (ACanvas) AHandler();
                 }));
           },
       .Input = hover_button},
      {.Name = "group box OnCustomDraw",
       .Build = group_box,
       .Hook =
           [](TComponent* ABox, std::function<void()> AHandler) {
             static_cast<TkxCustomGroupBox*>(ABox)->SetOnCustomDraw(
                 TkxGroupBoxCustomDrawEvent([AHandler](TObject*, bool&) { AHandler(); }));
           },
       .Input = cross_box},
      {.Name = "group box OnCustomDrawCaption",
       .Build = group_box,
       .Hook = box_element(&TkxCustomGroupBox::SetOnCustomDrawCaption),
       .Input = cross_box},
  };
  kx::testing::RunHandlerScenes(cases);
}

// --- the combo box and its pop-up ----------------------------------------------------------------

TEST_F(EditorHandlerScenesTest, TheComboBoxAndItsPopupStopWhenTheirHandlerEndsThem) {
  const auto build = [](TForm* AForm) -> TComponent* {
    auto* combo = Put<TkxComboBox>(AForm, 10, 10, 150, 24);
    for (const char16_t* item : {u"22050", u"44100", u"48000", u"96000"})
      combo->GetProperties()->GetItems()->Add(item);
    return combo;
  };
  const auto combo = [](TComponent* AEdit) { return static_cast<TkxComboBox*>(AEdit); };
  const auto buildThen = [build](std::function<void(TkxComboBox*)> AChange) {
    // The change is applied to a combo box that already has its items, and on each build anew, so
    // a setting made for one row does not reach another.
    return [build, AChange](TForm* AForm) -> TComponent* {
      auto* box = static_cast<TkxComboBox*>(build(AForm));
      AChange(box);
      return box;
    };
  };
  const auto button = [combo](TComponent* AEdit) {
    // Works out the point afresh on each call. Callers that click more than once keep the result,
    // because the combo box may be gone after the first click.
    const TRect r = combo(AEdit)->GetViewInfo()->ButtonsInfo[0]->Bounds;
    return At(combo(AEdit), r.CenterPoint().X, r.CenterPoint().Y);
  };
  const auto dropDown = [combo, button](TComponent* AEdit) {
    Focus(combo(AEdit));
    Click(button(AEdit));
    // This reads the combo box after the click that opens it, so dropDown suits only rows whose
    // handler acts later, on a choice or on the closing. Rows about the opening itself, such as
    // OnInitPopup, OnPopup and OnShowing, use openAndEscape, which does not touch the combo box
    // after its click. A failed ASSERT leaves this lambda only and the caller goes on.
    ASSERT_TRUE(combo(AEdit)->GetDroppedDown());
  };
  const auto list = [combo](TComponent* AEdit) {
    // The lookup data is reached through its interface and cast to the class that has the list
    // box. The cast is unchecked and holds for the text-list pop-up of this combo box.
    return static_cast<TkxCustomTextEditLookupData*>(combo(AEdit)->GetILookupData())->GetList();
  };
  const auto clickRow = [dropDown, list](TComponent* AEdit) {
    dropDown(AEdit);
    TkxCustomEditListBox* rows = list(AEdit);
    // The row after the current one, wrapping round, so that a click on it changes the value: with
    // four items an index of -1 gives row 0, 0 gives 1 and 3 gives 0 again. An empty list would
    // divide by zero; the builder adds four items.
    const int row = (rows->GetItemIndex() + 1) % rows->GetCount();
    const TRect r = rows->ItemRect(row);
    Click(At(rows, r.CenterPoint().X, r.CenterPoint().Y));
  };
  const auto closeWith = [dropDown](UINT AKey) {
    return [dropDown, AKey](TComponent* AEdit) {
      dropDown(AEdit);
      Key(AKey);
    };
  };
  const auto closeByClickElsewhere = [dropDown](TComponent* AEdit) {
    dropDown(AEdit);
    // The combo box spans 10 to 160 across and 10 to 34 down, so (300, 150) on its parent lies to
    // the right of both the box and a list of its width.
    Click(At(static_cast<TControl*>(AEdit)->GetParent(), 300, 150));
  };
  const auto closeByAnotherApplication = [dropDown](TComponent* AEdit) {
    dropDown(AEdit);
    // A null window says that the activation went to none of this program's windows. No key or
    // click is involved, so the pop-up has to close on the activation alone.
    kx::win::DisplayActivated(nullptr);
    Pump();
  };
  // Closed again, so that the next click opens it anew.
  const auto openAndEscape = [button](TComponent* AEdit) {
    Click(button(AEdit));
    Key(VK_ESCAPE);
  };
  // A button beside the combo box sets its current item by code.
  const auto setter = std::make_shared<TButton*>(nullptr);
  const auto buildWithSetter = [build, setter](std::function<void(TkxComboBox*)> ASet) {
    return [build, setter, ASet](TForm* AForm) -> TComponent* {
      auto* box = static_cast<TkxComboBox*>(build(AForm));
      TStrings* items = box->GetProperties()->GetItems();
      // Each item gets an object of its own, so that SetItemObject can tell one item from another;
      // the same object on two items would make the choice ambiguous. The form owns the objects.
      for (int i = 0; i < items->GetCount(); ++i) items->PutObject(i, NewObject<TComponent>(AForm));
      *setter = Put<TButton>(AForm, 10, 100, 80, 24);
      (*setter)->SetOnClick([box, ASet](TObject*) { ASet(box); });
      return box;
    };
  };
  // Ignores the component it is given: the click goes to the button beside the combo box, which
  // Build has put in the slot.
  const auto clickSetter = [setter](TComponent*) { Click(Middle(*setter)); };
  // Each click sets the next item, so that every click changes the value.
  const auto next = [](TkxComboBox* ABox) {
    return (ABox->GetItemIndex() + 1) % ABox->GetProperties()->GetItems()->GetCount();
  };
  const auto setItemIndex = buildWithSetter([next](TkxComboBox* ABox) { ABox->SetItemIndex(next(ABox)); });
  const auto onCloseUp = OnProperties<TkxComboBox>(&TkxCustomDropDownEditProperties::SetOnCloseUp);
  const auto onPopupWindow = [](void (TkxCustomPopupWindow::*ASetter)(const TNotifyEvent&),
                                const TNotifyEvent& (TkxCustomPopupWindow::*AGetter)() const) {
    return [ASetter, AGetter](TComponent* AEdit, std::function<void()> AHandler) {
      TkxCustomPopupWindow* popup = static_cast<TkxComboBox*>(AEdit)->GetPopupWindow();
      // The handler already on the window is taken first and chained, because the editor itself
      // follows its pop-up through these events and replacing its handler would cut it off. It has
      // to be a copy: a reference would see the new handler once the setter had stored it, and the
      // event would then call itself without end.
      const TNotifyEvent editors = (popup->*AGetter)();
      (popup->*ASetter)([editors, AHandler](TObject* ASender) {
        // The editor's own handler runs first, while everything still exists. After the scene's
        // handler nothing more is done here, since the window, the editor and this very closure
        // may be gone.
        InvokeEvent(editors, ASender);
        AHandler();
      });
    };
  };
  // The pasted item opens the list; Esc closes it again.
  const auto paste = [combo](UINT AKey, UINT AModifier) {
    return [combo, AKey, AModifier](TComponent* AEdit) {
      // "48000" is the third item, so the pasted text matches an item of the list. The clipboard
      // is filled on each input, before the focus moves, and Esc comes last even when the handler
      // has already ended the combo box.
      SetClipboardText(u"48000");
      Focus(combo(AEdit));
      Key(AKey, AModifier);
      Key(VK_ESCAPE);
    };
  };
  const THandlerCase cases[] = {
      {.Name = "combo box OnChange from Ctrl+V",
       .Build = build,
       .Hook = OnProperties<TkxComboBox>(&TkxCustomEditProperties::SetOnChange),
       .Input = paste('V', VK_CONTROL)},
      {.Name = "combo box OnPopup from the list a paste opens",
       .Build = build,
       .Hook = OnProperties<TkxComboBox>(&TkxCustomDropDownEditProperties::SetOnPopup),
       .Input = paste('V', VK_CONTROL)},
      {.Name = "combo box OnClick from the paste by Shift+Insert",
       .Build = build,
       .Hook = OnClick(),
       .Input = paste(VK_INSERT, VK_SHIFT)},
      {.Name = "combo box OnClick after Down",
       .Build = build,
       .Hook = OnClick(),
       .Input =
           [combo](TComponent* AEdit) {
             // The click only gives the focus. Down then moves the current item with the list
             // closed, so the change comes from the key and not from a pop-up.
             Focus(combo(AEdit));
             Key(VK_DOWN);
           }},
      {.Name = "combo box OnChange after Down",
       .Build = build,
       .Hook = OnProperties<TkxComboBox>(&TkxCustomEditProperties::SetOnChange),
       .Input =
           [combo](TComponent* AEdit) {
             Focus(combo(AEdit));
             Key(VK_DOWN);
           }},
      {.Name = "combo box OnEditValueChanged after Down",
       .Build = build,
       .Hook = OnProperties<TkxComboBox>(&TkxCustomEditProperties::SetOnEditValueChanged),
       .Input =
           [combo](TComponent* AEdit) {
             Focus(combo(AEdit));
             Key(VK_DOWN);
           }},
      {.Name = "combo box OnChange when a button sets its ItemIndex",
       .Build = setItemIndex,
       .Hook = OnProperties<TkxComboBox>(&TkxCustomEditProperties::SetOnChange),
       .Input = clickSetter},
      {.Name = "combo box OnEditValueChanged when a button sets its ItemIndex",
       .Build = setItemIndex,
       .Hook = OnProperties<TkxComboBox>(&TkxCustomEditProperties::SetOnEditValueChanged),
       .Input = clickSetter},
      {.Name = "combo box OnChange when a button sets its ItemObject",
       .Build = buildWithSetter([next](TkxComboBox* ABox) {
         ABox->SetItemObject(ABox->GetProperties()->GetItems()->GetObject(next(ABox)));
       }),
       .Hook = OnProperties<TkxComboBox>(&TkxCustomEditProperties::SetOnChange),
       .Input = clickSetter},
      {.Name = "combo box OnClick after the wheel",
       .Build = build,
       .Hook = OnClick(),
       .Input =
           [combo](TComponent* AEdit) {
             Focus(combo(AEdit));
             // One notch of the wheel towards the user, 120 being the unit of a notch. The
             // focusing click has left the pointer over the combo box, where the wheel is meant to
             // act.
             kx::win::InjectMouseWheel(-120);
             Pump();
           }},
      {.Name = "combo box OnClick after a click on a row",
       .Build = build,
       .Hook = OnClick(),
       .Input = clickRow},
      {.Name = "combo box OnCloseUp after a click on a row",
       .Build = build,
       .Hook = onCloseUp,
       .Input = clickRow},
      {.Name = "combo box OnCloseUp after Esc",
       .Build = build,
       .Hook = onCloseUp,
       .Input = closeWith(VK_ESCAPE)},
      {.Name = "combo box OnCloseUp after Enter",
       .Build = build,
       .Hook = onCloseUp,
       .Input = closeWith(VK_RETURN)},
      {.Name = "combo box OnCloseUp after a click elsewhere",
       .Build = build,
       .Hook = onCloseUp,
       .Input = closeByClickElsewhere},
      {.Name = "combo box OnCloseUp when another application is activated",
       .Build = build,
       .Hook = onCloseUp,
       .Input = closeByAnotherApplication},
      {.Name = "combo box OnClosePopup after Esc",
       .Build = build,
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             static_cast<TkxComboBox*>(AEdit)->GetProperties()->SetOnClosePopup(
                 [AHandler](TObject*, TkxEditCloseUpReason) { AHandler(); });
           },
       .Input = closeWith(VK_ESCAPE)},
      {.Name = "combo box OnFinalizePopup after Esc",
       .Build = build,
       .Hook = OnProperties<TkxComboBox>(&TkxCustomDropDownEditProperties::SetOnFinalizePopup),
       .Input = closeWith(VK_ESCAPE)},
      {.Name = "combo box OnInitPopup from a click on its button",
       .Build = build,
       .Hook = OnProperties<TkxComboBox>(&TkxCustomDropDownEditProperties::SetOnInitPopup),
       .Input = openAndEscape},
      {.Name = "combo box OnPopup from a click on its button",
       .Build = build,
       .Hook = OnProperties<TkxComboBox>(&TkxCustomDropDownEditProperties::SetOnPopup),
       .Input = openAndEscape},
      {.Name = "combo box OnMeasureItem laying out its list",
       .Build = build,
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             // The height comes by reference and is left as it was, so the list keeps its ordinary
             // rows when the handler does not end it.
             static_cast<TkxComboBox*>(AEdit)->GetProperties()->SetOnMeasureItem(
                 [AHandler](TkxCustomComboBox*, int, TkxCanvas*, int&) { AHandler(); });
           },
       .Input = openAndEscape},
      {.Name = "combo pop-up OnShowing from a click on the button",
       .Build = build,
       .Hook = onPopupWindow(&TkxCustomPopupWindow::SetOnShowing, &TkxCustomPopupWindow::GetOnShowing),
       .Input = openAndEscape},
      {.Name = "combo pop-up OnShowed from a click on the button",
       .Build = build,
       .Hook = onPopupWindow(&TkxCustomPopupWindow::SetOnShowed, &TkxCustomPopupWindow::GetOnShowed),
       .Input = openAndEscape},
      {.Name = "combo pop-up OnClosing after Esc",
       .Build = build,
       .Hook = onPopupWindow(&TkxCustomPopupWindow::SetOnClosing, &TkxCustomPopupWindow::GetOnClosing),
       .Input = closeWith(VK_ESCAPE)},
      {.Name = "combo pop-up OnClosed after a click elsewhere",
       .Build = build,
       .Hook = onPopupWindow(&TkxCustomPopupWindow::SetOnClosed, &TkxCustomPopupWindow::GetOnClosed),
       .Input = closeByClickElsewhere},
      {.Name = "combo pop-up OnClosed when another application is activated",
       .Build = build,
       .Hook = onPopupWindow(&TkxCustomPopupWindow::SetOnClosed, &TkxCustomPopupWindow::GetOnClosed),
       .Input = closeByAnotherApplication},
      {.Name = "combo box OnChange from typing",
       .Build = build,
       .Hook = OnProperties<TkxComboBox>(&TkxCustomEditProperties::SetOnChange),
       .Input =
           [combo](TComponent* AEdit) {
             Focus(combo(AEdit));
             Type(u"4");
           }},
      {.Name = "combo box OnChange after a double click on its text",
       .Build = buildThen([](TkxComboBox* ABox) { ABox->GetProperties()->SetRevertable(true); }),
       .Hook = OnProperties<TkxComboBox>(&TkxCustomEditProperties::SetOnChange),
       .Input =
           [combo](TComponent* AEdit) {
             // With Revertable off by default the builder turns it on for this row. The pair of
             // clicks falls on the text, not on the button, so it is the double click that changes
             // the value and no list is opened.
             const POINT p = At(combo(AEdit), 8, 12);
             Click(p);
             kx::win::InjectClick(p);
             Pump();
           }},
      {.Name = "combo box OnCloseUp after Tab",
       .Build =
           [build](TForm* AForm) {
             // Gives Tab a place to move the focus to, so that the list closes because the focus
             // leaves and not only because a key was pressed.
             Put<TkxTextEdit>(AForm, 10, 100, 150, 24);
             return build(AForm);
           },
       .Hook = onCloseUp,
       .Input = closeWith(VK_TAB)},
      {.Name = "combo box OnCloseUp after F4", .Build = build, .Hook = onCloseUp, .Input = closeWith(VK_F4)},
      {.Name = "combo box OnCloseUp after a click on its button",
       .Build = build,
       .Hook = onCloseUp,
       .Input =
           [dropDown, button](TComponent* AEdit) {
             // The same point serves twice: dropDown clicks it to open the list and the last line
             // clicks it to close it. Click moves the clock in between, so the two are separate
             // single clicks.
             const POINT p = button(AEdit);
             dropDown(AEdit);
             Click(p);
           }},
      {.Name = "combo box OnCloseUp when Alt+F4 closes its form",
       .Build =
           [build](TForm* AForm) {
             free_on_close(AForm);
             return build(AForm);
           },
       .Hook = onCloseUp,
       .Input =
           [dropDown](TComponent* AEdit) {
             // dropDown reads the combo box for the last time here: after Alt+F4 the form frees
             // itself and the combo box with it, whatever the handler does.
             dropDown(AEdit);
             press_alt_f4();
             Pump();
           },
       .InputClosesForm = true},
      {.Name = "combo box OnPopup from typing",
       .Build = buildThen(
           [](TkxComboBox* ABox) { ABox->GetProperties()->SetImmediateDropDownWhenKeyPressed(true); }),
       .Hook = OnProperties<TkxComboBox>(&TkxCustomDropDownEditProperties::SetOnPopup),
       .Input =
           [combo](TComponent* AEdit) {
             Focus(combo(AEdit));
             // Two items, 44100 and 48000, begin with 4, so the key finds matches as it opens the
             // list. The later Esc closes the list when the handler has left it open.
             Type(u"4");
             Key(VK_ESCAPE);
           }},
  };
  kx::testing::RunHandlerScenes(cases);
}

// --- the pop-up editor: a pop-up that takes the focus and runs its own loop ----------------------

TEST_F(EditorHandlerScenesTest, ThePopupEditorAndItsPopupStopWhenTheirHandlerEndsThem) {
  const auto build = [](TForm* AForm) -> TComponent* {
    auto* edit = Put<TkxPopupEdit>(AForm, 10, 10, 150, 24);
    auto* content = Put<TEdit>(AForm, 10, 100, 120, 60);
    // Hidden until the pop-up shows it; otherwise the content would stand on the form from the
    // start as an ordinary control at (10, 100).
    content->SetVisible(false);
    edit->GetProperties()->SetPopupControl(content);
    return edit;
  };
  const auto popupEdit = [](TComponent* AEdit) { return static_cast<TkxPopupEdit*>(AEdit); };
  const auto button = [popupEdit](TComponent* AEdit) {
    const TRect r = popupEdit(AEdit)->GetViewInfo()->ButtonsInfo[0]->Bounds;
    return At(popupEdit(AEdit), r.CenterPoint().X, r.CenterPoint().Y);
  };
  // Everything the pop-up's own loop reads is posted before it starts.
  const auto dropDownThen = [button](std::function<void()> AClose) {
    return [button, AClose](TComponent* AEdit) {
      const POINT p = button(AEdit);
      // Does by hand what Click does, because Click pumps at once: the pop-up's loop would run
      // inside that pump, before AClose had arranged anything to end it, and the scene would hang.
      // Here the single Pump comes last and returns after the loop has ended.
      kx::win::AdvanceClock(1000);
      kx::win::InjectClick(p);
      AClose();
      Pump();
    };
  };
  const auto onCloseUp = OnProperties<TkxPopupEdit>(&TkxCustomDropDownEditProperties::SetOnCloseUp);
  // The key reaches the pop-up's loop once it waits, also after a modal loop run by OnPopup.
  const auto pressLater = [](UINT AKey) -> std::function<void()> {
    return [AKey] {
      // Stored when the input runs and not when the rows are built, since the table calls
      // pressLater for several keys and the last one built would otherwise win in all rows.
      pending_key() = AKey;
      // With no window and an id of 0 the system picks the id and passes it to the callback. A
      // timer repeats until it is killed, so the callback kills it first and the key is pressed
      // once. The callback only queues input; the loop that dispatched the timer reads it next.
      SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR AId, DWORD) {
        KillTimer(nullptr, AId);
        kx::win::InjectKey(pending_key(), true);
        kx::win::InjectKey(pending_key(), false);
      });
    };
  };
  const auto escape = pressLater(VK_ESCAPE);
  // The content holds an edit that the user focuses by a click before the pop-up closes.
  const auto withContentEdit = [](TForm* AForm) -> TComponent* {
    auto* edit = Put<TkxPopupEdit>(AForm, 10, 10, 150, 24);
    auto* content = Put<TPanel>(AForm, 10, 100, 120, 60);
    content->SetVisible(false);
    // The edit is a child of the panel but is owned by the form. It goes with the panel all the
    // same, because a windowed control destroys its children.
    auto* inner = NewObject<TEdit>(AForm);
    inner->SetParent(content);
    inner->SetBounds(10, 10, 80, 22);
    content_edit() = inner;
    edit->GetProperties()->SetPopupControl(content);
    return edit;
  };
  const auto onContentExit = [](TComponent*, std::function<void()> AHandler) {
    // The event belongs to the edit inside the content, not to the component the row returns, so
    // the argument is ignored and Build must have run first.
    content_edit()->SetOnExit([AHandler](TObject*) { AHandler(); });
  };
  // The click comes once the pop-up's loop waits; AClose arms its timer after it.
  const auto clickContentEditThen = [](std::function<void()> AClose) -> std::function<void()> {
    return [AClose] {
      // The delay is shorter than the 200 of the closing input: at 100 the click puts the focus
      // into the edit, at 200 the pop-up closes and the edit loses it. In the other order the edit
      // would not have had the focus and its OnExit would not come.
      SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR AId, DWORD) {
        KillTimer(nullptr, AId);
        // The centre is worked out when the timer fires and not when it is set, because the
        // content takes its place on the screen only with the pop-up.
        kx::win::InjectClick(kx::testing::detail::center_of(content_edit()));
      });
      // Must not wait or pump: it only arms the timer of the closing input, and the loop that
      // serves both timers starts after this returns.
      AClose();
    };
  };
  const THandlerCase cases[] = {
      {.Name = "pop-up editor OnPopup from a click on its button",
       .Build = build,
       .Hook = OnProperties<TkxPopupEdit>(&TkxCustomDropDownEditProperties::SetOnPopup),
       .Input = dropDownThen(escape)},
      {.Name = "pop-up editor OnInitPopup from a click on its button",
       .Build = build,
       .Hook = OnProperties<TkxPopupEdit>(&TkxCustomDropDownEditProperties::SetOnInitPopup),
       .Input = dropDownThen(escape)},
      {.Name = "pop-up editor OnCloseUp after Esc",
       .Build = build,
       .Hook = onCloseUp,
       .Input = dropDownThen(escape)},
      {.Name = "pop-up editor OnCloseUp after Enter",
       .Build = build,
       .Hook = onCloseUp,
       .Input = dropDownThen(pressLater(VK_RETURN))},
      {.Name = "pop-up editor OnCloseUp after F4",
       .Build = build,
       .Hook = onCloseUp,
       .Input = dropDownThen(pressLater(VK_F4))},
      {.Name = "pop-up editor OnCloseUp after a click on another window",
       .Build = build,
       .Hook = onCloseUp,
       .Input = dropDownThen([] {
         // Posted right behind the click on the button and without a timer, so it is already in
         // the queue when the pop-up's loop starts. The point, (400, 300), is in screen
         // coordinates.
         kx::win::InjectClick(POINT{100 + 300, 100 + 200});
       })},
      {.Name = "pop-up editor OnCloseUp when another application is activated",
       .Build = build,
       .Hook = onCloseUp,
       .Input =
           [button](TComponent* AEdit) {
             // Written out instead of using dropDownThen, because the clock has to be moved after
             // the pump.
             const POINT p = button(AEdit);
             kx::win::AdvanceClock(1000);
             kx::win::InjectClick(p);
             // The loop sees the other application when it first waits for input.
             SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR AId, DWORD) {
               KillTimer(nullptr, AId);
               kx::win::DisplayActivated(nullptr);
             });
             Pump();
             // Moves the clock past the timer's 10, so a timer that the first pump left pending
             // becomes due in the second and does not outlast the scene.
             kx::win::AdvanceClock(20);
             Pump();
           }},
      {.Name = "pop-up editor OnCloseUp when the desktop activates its form",
       .Build =
           [build](TForm* AForm) {
             // Taken while the form is built, since the timer callback cannot reach the form. Here
             // the activation goes to the form that the pop-up belongs to, and not to another
             // application as in the row before.
             window_to_activate() = AForm->GetHandle();
             return build(AForm);
           },
       .Hook = onCloseUp,
       .Input = dropDownThen([] {
         SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR AId, DWORD) {
           KillTimer(nullptr, AId);
           kx::win::DisplayActivated(window_to_activate());
         });
       })},
      {.Name = "pop-up editor OnCloseUp when Alt+F4 closes the pop-up and its form",
       .Build =
           [build](TForm* AForm) {
             free_on_close(AForm);
             return build(AForm);
           },
       .Hook = onCloseUp,
       .Input = dropDownThen([] {
         SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR AId, DWORD) {
           KillTimer(nullptr, AId);
           // The keys are queued inside the pop-up's loop, so the pop-up gets them first and the
           // closing of the form follows from the same press.
           press_alt_f4();
         });
       }),
       .InputClosesForm = true},
      {.Name = "pop-up editor's content OnClick while the pop-up shows",
       .Build = [](TForm* AForm) -> TComponent* {
         auto* edit = Put<TkxPopupEdit>(AForm, 10, 10, 150, 24);
         auto* content = Put<TPanel>(AForm, 10, 100, 120, 60);
         content->SetVisible(false);
         auto* apply = NewObject<TButton>(AForm);
         // The content is still hidden here. Its button appears with the pop-up, and is a child of
         // the panel so that it moves along with it.
         apply->SetParent(content);
         apply->SetBounds(10, 10, 80, 25);
         content_button() = apply;
         edit->GetProperties()->SetPopupControl(content);
         return edit;
       },
       .Hook =
           [](TComponent*, std::function<void()> AHandler) {
             content_button()->SetOnClick([AHandler](TObject*) { AHandler(); });
           },
       .Input = dropDownThen([] {
         SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR AId, DWORD) {
           KillTimer(nullptr, AId);
           // The handler runs inside the pop-up's own loop, as the answer to this click, so ending
           // the editor there ends it beneath a loop that is still running.
           kx::win::InjectClick(kx::testing::detail::center_of(content_button()));
         });
         // The button carries no modal result and does not close the pop-up, so Esc has to do
         // that, at 400, well after the click at 200. When the handler has already ended the
         // pop-up, the key finds no pop-up to close.
         SetTimer(nullptr, 0, 400, [](HWND, UINT, UINT_PTR AId, DWORD) {
           KillTimer(nullptr, AId);
           kx::win::InjectKey(VK_ESCAPE, true);
           kx::win::InjectKey(VK_ESCAPE, false);
         });
       })},
      {.Name = "pop-up editor's content OnExit when Esc closes the pop-up",
       .Build = withContentEdit,
       .Hook = onContentExit,
       .Input = dropDownThen(clickContentEditThen(pressLater(VK_ESCAPE)))},
      {.Name = "pop-up editor's content OnExit when Enter closes the pop-up",
       .Build = withContentEdit,
       .Hook = onContentExit,
       .Input = dropDownThen(clickContentEditThen(pressLater(VK_RETURN)))},
      {.Name = "pop-up editor's content OnExit when a click outside closes the pop-up",
       .Build = withContentEdit,
       .Hook = onContentExit,
       .Input = dropDownThen(clickContentEditThen([] {
         SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR AId, DWORD) {
           KillTimer(nullptr, AId);
           kx::win::InjectClick(POINT{100 + 300, 100 + 200});
         });
       }))},
      {.Name = "pop-up editor's content OnExit freeing the content as Esc closes the pop-up",
       .Build = [withContentEdit](TForm* AForm) -> TComponent* {
         auto* edit = static_cast<TkxPopupEdit*>(withContentEdit(AForm));
         // The content is returned in place of the editor, so the acts that free or hide the
         // control strike the content while its pop-up closes around it.
         return edit->GetProperties()->GetPopupControl();
       },
       .Hook = onContentExit,
       .Input =
           [dropDownThen, clickContentEditThen, pressLater](TComponent* AContent) {
             // The row returns the content, so the editor is looked for among the components of
             // the form that owns both. The form is read again after the scene, as the loop goes
             // on counting; that works because the row's Acts are limited to the content and leave
             // the form alive. A form with two pop-up editors would be played twice.
             TComponent* form = AContent->GetOwner();
             for (int i = 0; i < form->GetComponentCount(); ++i)
               if (auto* edit = dynamic_cast<TkxPopupEdit*>(form->GetComponent(i)))
                 dropDownThen(clickContentEditThen(pressLater(VK_ESCAPE)))(edit);
           },
       .Acts = {THandlerAct::FreeControl, THandlerAct::HideControl}},
      {.Name = "pop-up editor OnCloseQuery from a button of its content",
       .Build = [](TForm* AForm) -> TComponent* {
         auto* edit = Put<TkxPopupEdit>(AForm, 10, 10, 150, 24);
         auto* content = Put<TPanel>(AForm, 10, 100, 120, 60);
         content->SetVisible(false);
         auto* ok = NewObject<TButton>(AForm);
         ok->SetParent(content);
         ok->SetBounds(10, 10, 80, 25);
         // The modal result makes the button close the pop-up by itself, which is what raises
         // OnCloseQuery; the input therefore needs no Esc after the click. The hook leaves the
         // event's flag as it came, so the closing is not refused.
         ok->SetModalResult(mrOk);
         content_button() = ok;
         edit->GetProperties()->SetPopupControl(content);
         return edit;
       },
       .Hook =
           [](TComponent* AEdit, std::function<void()> AHandler) {
             static_cast<TkxPopupEdit*>(AEdit)->GetProperties()->SetOnCloseQuery(
                 [AHandler](TObject*, bool&) { AHandler(); });
           },
       .Input = dropDownThen([] {
         SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR AId, DWORD) {
           KillTimer(nullptr, AId);
           kx::win::InjectClick(kx::testing::detail::center_of(content_button()));
         });
       })},
  };
  kx::testing::RunHandlerScenes(cases);
}

// --- the check box and the spin editor -----------------------------------------------------------

TEST_F(EditorHandlerScenesTest, TheCheckBoxAndTheSpinEditorStopWhenTheirHandlerEndsThem) {
  const auto checkBox = [](TForm* AForm) -> TComponent* {
    auto* box = Put<TkxCheckBox>(AForm, 10, 10, 150, 24);
    box->SetCaption(u"Overlay");
    return box;
  };
  const auto spinEdit = [](TForm* AForm) -> TComponent* { return Put<TkxSpinEdit>(AForm, 10, 10, 150, 24); };
  const auto spin = [](TComponent* AEdit) { return static_cast<TkxSpinEdit*>(AEdit); };
  const auto pressSpinButton = [spin](TComponent* AEdit) {
    // Pumps first, so that the editor has been laid out before the bounds of its button are read.
    Pump();
    const TRect r = spin(AEdit)->GetViewInfo()->ButtonsInfo[sebForward]->Bounds;
    Click(At(spin(AEdit), r.CenterPoint().X, r.CenterPoint().Y));
  };
  const auto spinOnChange = OnProperties<TkxSpinEdit>(&TkxCustomEditProperties::SetOnChange);
  const THandlerCase cases[] = {
      {.Name = "check box OnClick after Space",
       .Build = checkBox,
       .Hook = OnClick(),
       .Input =
           [](TComponent* ABox) {
             // The focus is set by code, because a click would already change the box and raise
             // OnClick before Space is pressed.
             static_cast<TWinControl*>(ABox)->SetFocus();
             Key(VK_SPACE);
           }},
      {.Name = "check box OnClick after a click",
       .Build = checkBox,
       .Hook = OnClick(),
       .Input = [](TComponent* ABox) { Click(At(static_cast<TControl*>(ABox), 8, 12)); }},
      {.Name = "check box OnClick by its accelerator",
       .Build =
           [checkBox](TForm* AForm) {
             auto* box = static_cast<TkxCheckBox*>(checkBox(AForm));
             // The ampersand makes O the accelerator, so Alt+O reaches the box with no focus given
             // to it first.
             box->SetCaption(u"&Overlay");
             return box;
           },
       .Hook = OnClick(),
       .Input = [](TComponent*) { Key('O', VK_MENU); }},
      {.Name = "check box OnChange after a click",
       .Build = checkBox,
       .Hook = OnProperties<TkxCheckBox>(&TkxCustomEditProperties::SetOnChange),
       .Input = [](TComponent* ABox) { Click(At(static_cast<TControl*>(ABox), 8, 12)); }},
      {.Name = "check box OnEditValueChanged after Space",
       .Build = checkBox,
       .Hook = OnProperties<TkxCheckBox>(&TkxCustomEditProperties::SetOnEditValueChanged),
       .Input =
           [](TComponent* ABox) {
             static_cast<TWinControl*>(ABox)->SetFocus();
             Key(VK_SPACE);
           }},
      {.Name = "spin editor OnChange after Up",
       .Build = spinEdit,
       .Hook = spinOnChange,
       .Input =
           [spin](TComponent* AEdit) {
             Focus(spin(AEdit));
             Key(VK_UP);
           }},
      {.Name = "spin editor OnEditValueChanged after Up",
       .Build = spinEdit,
       .Hook = OnProperties<TkxSpinEdit>(&TkxCustomEditProperties::SetOnEditValueChanged),
       .Input =
           [spin](TComponent* AEdit) {
             Focus(spin(AEdit));
             Key(VK_UP);
           }},
      {.Name = "spin editor OnGetValue from a typed text and Enter",
       .Build = spinEdit,
       .Hook =
           [spin](TComponent* AEdit, std::function<void()> AHandler) {
             spin(AEdit)->GetProperties()->SetOnGetValue(
                 [AHandler](TObject*, const String&, Variant&, String&, bool&) { AHandler(); });
           },
       .Input =
           [spin](TComponent* AEdit) {
             // "x" is no number, so the editor cannot turn the text into a value by itself and
             // Enter sends it through OnGetValue. The hook changes none of the event's arguments.
             spin(AEdit)->GetProperties()->SetValidateOnEnter(true);
             Focus(spin(AEdit));
             Type(u"x");
             Key(VK_RETURN);
           }},
      {.Name = "spin editor OnChange after the wheel",
       .Build = spinEdit,
       .Hook = spinOnChange,
       .Input =
           [spin](TComponent* AEdit) {
             Focus(spin(AEdit));
             // One notch away from the user, opposite to the combo box scene. It acts on the
             // editor over which the focusing click has left the pointer.
             kx::win::InjectMouseWheel(120);
             Pump();
           }},
      {.Name = "spin editor OnChange after a press of its button",
       .Build = spinEdit,
       .Hook = spinOnChange,
       .Input = pressSpinButton},
      {.Name = "spin editor OnChange from the repeat of its held button",
       .Build = spinEdit,
       .Hook = spinOnChange,
       .Input =
           [spin](TComponent* AEdit) {
             Pump();
             const TRect r = spin(AEdit)->GetViewInfo()->ButtonsInfo[sebForward]->Bounds;
             kx::win::AdvanceClock(1000);
             kx::win::InjectMouseMove(At(spin(AEdit), r.CenterPoint().X, r.CenterPoint().Y));
             // Press and release are sent apart so that the button stays held. The press raises
             // the first OnChange and the repeat the second, and ActOnCall of 2 puts the handler
             // inside the repeat, when no new input is on its way.
             kx::win::InjectMouseButton(VK_LBUTTON, true);
             Pump();
             for (int i = 0; i < 4; ++i) {
               // Each step moves the clock by 300 and pumps, 1200 in all, so that a repeat that
               // has come due is dispatched before the next step. One large step would not show
               // the timer the time passing in between.
               kx::win::AdvanceClock(300);
               Pump();
             }
             // Released even when the handler has freed the editor, since a button left down would
             // carry over into the next scene.
             kx::win::InjectMouseButton(VK_LBUTTON, false);
             Pump();
           },
       .ActOnCall = 2},
  };
  kx::testing::RunHandlerScenes(cases);
}

// --- a value refused -----------------------------------------------------------------------------

// OnValidate raised with an error on the way (a mask not filled, or the handler's own verdict) as
// Tab, a click on another control or Enter leaves the editor, or as OK closes the dialog it stands
// on: the handler that ends the editor ends the validation too.
TEST_F(EditorHandlerScenesTest, AnEditorStopsWhenItsHandlerEndsItAsItRefusesItsValue) {
  using TMake = std::function<TkxCustomEdit*(TWinControl* AParent, TComponent* AOwner)>;
  // A function returning the exact editor type fits TMake, because the pointer converts to the
  // common base TkxCustomEdit.
  const TMake text = &EditorOn<TkxTextEdit>;
  const TMake spin = &EditorOn<TkxSpinEdit>;
  const TMake mask = [](TWinControl* AParent, TComponent* AOwner) {
    auto* edit = EditorOn<TkxMaskEdit>(AParent, AOwner);
    edit->GetProperties()->SetMaskKind(emkStandard);
    // Four places that all have to be filled. The rows type "12", which fills two, so the
    // validation starts with an error of the mask's own and OnValidate receives it already set.
    edit->GetProperties()->SetEditMask(u"0000");
    return edit;
  };
  // The editor on the form, and a plain edit below it that Tab and a click move to.
  const auto onForm = [](TMake AMake) {
    return [AMake](TForm* AForm) -> TComponent* {
      TkxCustomEdit* edit = AMake(AForm, AForm);
      // A plain edit has no validation of its own, so the editor's is the only one in the scene.
      // It is also what makes Tab move at all.
      Put<TEdit>(AForm, 10, 100, 150, 24);
      return edit;
    };
  };
  // The editor on a dialog of the form that the form's Settings button shows modally below it.
  const auto onDialog = [](TMake AMake) {
    return [AMake](TForm* AForm) -> TComponent* {
      TkxCustomEdit* edit = nullptr;
      // The callback sets edit through the reference, so NewDialog must have called it by the time
      // it returns; the pointer is read right after. The editor is owned by the dialog and the
      // dialog by the form, a chain that closedByOk climbs.
      TForm* dialog = NewDialog(AForm, {100, 480, 400, 640}, [&](TForm* ADialog) { edit = AMake(ADialog, ADialog); });
      NewDialogButton(AForm, dialog, u"Settings", {10, 200, 110, 226});
      return edit;
    };
  };
  // OnValidate calls the handler, refusing the value first when ARefuses.
  const auto onValidate = [](bool ARefuses) -> THook {
    return [ARefuses](TComponent* AEdit, std::function<void()> AHandler) {
      static_cast<TkxCustomEdit*>(AEdit)->GetProperties()->SetOnValidate(
          [ARefuses, AHandler](TObject*, Variant&, String&, bool& AError) {
            // Written before the handler is called, because the flag is a reference to a variable
            // of the code that raised the event and the handler may end what holds it. When
            // ARefuses is false the flag keeps what came in, so a mask that is not filled stays an
            // error.
            if (ARefuses) AError = true;
            AHandler();
          });
    };
  };
  // Typed into, then left by Tab, by a click on the edit below, or validated by Enter.
  enum class TLeave { Tab, Click, Enter };
  const auto typedThen = [](const char16_t* AText, TLeave ALeave) -> TInput {
    return [AText, ALeave](TComponent* AEdit) {
      auto* edit = static_cast<TkxCustomEdit*>(AEdit);
      // On only for the Enter rows. For Tab and the click it is switched off explicitly, so the
      // validation comes from leaving the editor alone.
      edit->GetProperties()->SetValidateOnEnter(ALeave == TLeave::Enter);
      // Counted from the editor at (10, 10): (8, 102) is (18, 112) on the form, inside the plain
      // edit that starts at (10, 100) and is 24 high. It is taken before the typing, while the
      // editor certainly exists.
      const POINT below = At(edit, 8, 102);
      Focus(edit);
      Type(AText);
      if (ALeave == TLeave::Tab) Key(VK_TAB);
      if (ALeave == TLeave::Click) Click(below);
      if (ALeave == TLeave::Enter) Key(VK_RETURN);
    };
  };
  // The dialog opened by its button, then, once it shows, the editor clicked, typed into and the
  // dialog closed by Enter or by a click on OK. Esc takes back what a refused value left open, and
  // again later what a modal loop of the handler took the first keys from.
  const auto closedByOk = [](const char16_t* AText, bool AByEnter) -> TInput {
    return [AText, AByEnter](TComponent* AEdit) {
      // Climbs from the editor to the dialog that owns it and from there to the form, where the
      // Settings button is found by name. All three points are read before the first click: once
      // the modal loop runs, the handler may have freed the dialog and the form.
      TComponent* dialog = AEdit->GetOwner();
      const POINT settings = Middle(static_cast<TControl*>(dialog->GetOwner()->FindComponent(u"Settings")));
      const POINT ok = Middle(static_cast<TControl*>(dialog->FindComponent(u"OK")));
      const POINT text = At(static_cast<TControl*>(AEdit), 8, 12);
      const auto escape = [] {
        for (int i = 0; i < 2; ++i) {
          kx::win::InjectKey(VK_ESCAPE, true);
          kx::win::InjectKey(VK_ESCAPE, false);
        }
      };
      kx::win::AdvanceClock(1000);
      // Scheduled before the click that opens the dialog, because that click does not return from
      // Pump until the modal loop is over. Schedule takes a closure, so the points and the text
      // travel with it and no static slot is needed as with SetTimer.
      kx::testing::Schedule(100, [AText, AByEnter, ok, text, escape] {
        // The click, the text and the closing key are queued in one go, with no pump between them;
        // the dialog's loop reads them in this order. Pumping here would run a second loop inside
        // the timer.
        kx::win::InjectClick(text);
        kx::win::InjectText(AText);
        if (AByEnter) {
          kx::win::InjectKey(VK_RETURN, true);
          kx::win::InjectKey(VK_RETURN, false);
        } else {
          kx::win::InjectClick(ok);
        }
        escape();
      });
      // Armed together with the first step but due 400 later. When the dialog is already closed
      // these keys find nothing to take back.
      kx::testing::Schedule(500, escape);
      kx::win::InjectClick(settings);
      Pump();
    };
  };
  const THandlerCase cases[] = {
      {.Name = "mask editor OnValidate with its mask not filled, from Tab",
       .Build = onForm(mask),
       .Hook = onValidate(false),
       .Input = typedThen(u"12", TLeave::Tab)},
      {.Name = "mask editor OnValidate with its mask not filled, from a click on another control",
       .Build = onForm(mask),
       .Hook = onValidate(false),
       .Input = typedThen(u"12", TLeave::Click)},
      {.Name = "mask editor OnValidate with its mask not filled, from Enter",
       .Build = onForm(mask),
       .Hook = onValidate(false),
       .Input = typedThen(u"12", TLeave::Enter)},
      {.Name = "text editor OnValidate refusing the value, from Tab",
       .Build = onForm(text),
       .Hook = onValidate(true),
       .Input = typedThen(u"ab", TLeave::Tab)},
      {.Name = "text editor OnValidate refusing the value, from Enter",
       .Build = onForm(text),
       .Hook = onValidate(true),
       .Input = typedThen(u"ab", TLeave::Enter)},
      {.Name = "spin editor OnValidate refusing the value, from a click on another control",
       .Build = onForm(spin),
       .Hook = onValidate(true),
       .Input = typedThen(u"7", TLeave::Click)},
      {.Name = "text editor on a modal dialog OnValidate, from Enter on the dialog",
       .Build = onDialog(text),
       .Hook = onValidate(false),
       .Input = closedByOk(u"ab", true)},
      {.Name = "text editor on a modal dialog OnValidate, from a click on OK",
       .Build = onDialog(text),
       .Hook = onValidate(false),
       .Input = closedByOk(u"ab", false)},
      {.Name = "text editor on a modal dialog OnValidate refusing the value, from Enter on the dialog",
       .Build = onDialog(text),
       .Hook = onValidate(true),
       .Input = closedByOk(u"ab", true)},
      {.Name = "mask editor on a modal dialog OnValidate with its mask not filled, from Enter on the dialog",
       .Build = onDialog(mask),
       .Hook = onValidate(false),
       .Input = closedByOk(u"12", true)},
  };
  kx::testing::RunHandlerScenes(cases);
}

// A press on a container's list box that drags the container: the release that a modal loop of
// OnMouseDown took ends the drag before it starts.
TEST_F(EditorHandlerScenesTest, TheContainersListBoxStopsWhenItsHandlerEndsItAsItIsDragged) {
  const THandlerCase cases[] = {
      {.Name = "container's list box OnMouseDown from a click, the container dragged by a press",
       .Build =
           [](TForm* AForm) -> TComponent* {
             auto* container = Put<TkxContainer>(AForm, 10, 10, 180, 120);
             auto* list = NewObject<TkxCustomInnerListBox>(container);
             list->SetParent(container);
             // The two are tied both ways: the list knows its container and, in the next line, the
             // container its inner control. The container also owns the list, so freeing the
             // container frees the control that is handling the press.
             list->SetContainer(container);
             container->SetInnerControl(list);
             // Automatic dragging makes the press itself start the drag of the container, so
             // OnMouseDown of the list is raised on the way into a drag.
             container->SetDragMode(dmAutomatic);
             for (const char16_t* item : {u"apple", u"banana", u"cherry"}) list->GetItems()->Add(item);
             container->ShortRefreshContainer(false);
             return list;
           },
       .Hook =
           [](TComponent* AList, std::function<void()> AHandler) {
             static_cast<TControl*>(AList)->SetOnMouseDown(
                 TMouseEvent([AHandler](TObject*, TMouseButton, TShiftState, int, int) { AHandler(); }));
           },
       .Input = [](TComponent* AList) { Click(At(static_cast<TControl*>(AList), 30, 8)); }},
  };
  kx::testing::RunHandlerScenes(cases);
}

// --- the button ----------------------------------------------------------------------------------

TEST_F(EditorHandlerScenesTest, TheButtonStopsWhenItsHandlerEndsIt) {
  const auto button = [](TForm* AForm) -> TComponent* {
    auto* b = Put<TkxButton>(AForm, 10, 10, 100, 25);
    b->SetCaption(u"Start");
    return b;
  };
  const auto speedButton = [button](TForm* AForm) {
    auto* b = static_cast<TkxButton*>(button(AForm));
    // A button that cannot be focused is clicked without a change of focus, a different path from
    // that of the ordinary button.
    b->SetCanBeFocused(false);
    return b;
  };
  // A menu item that the scene's handler answers; the menu is chosen from the keyboard once shown.
  const auto menuButton = [button](TForm* AForm) {
    auto* b = static_cast<TkxButton*>(button(AForm));
    auto* menu = NewObject<TPopupMenu>(AForm);
    // The menu owns the item and the form owns the menu, so neither goes with the button when only
    // the button is freed.
    auto* item = NewObject<TMenuItem>(menu);
    item->SetCaption(u"Stop");
    menu->GetItems()->Add(item);
    b->SetDropDownMenu(menu);
    b->SetKind(kxbkDropDown);
    return b;
  };
  const auto chooseFromMenu = [](TComponent* AButton) {
    // While a menu is shown the system runs its own loop inside the click, and Pump does not
    // return to press keys. The hook sees the messages sent to windows of this thread,
    // WM_ENTERIDLE among them, which the system sends when the menu has run out of input. The hook
    // is a plain function and captures nothing.
    HHOOK hook = SetWindowsHookExW(
        WH_CALLWNDPROC,
        [](int ACode, WPARAM AWParam, LPARAM ALParam) -> LRESULT {
          if (reinterpret_cast<CWPSTRUCT*>(ALParam)->message == WM_ENTERIDLE) {
            // Down selects the first item, the only one of this menu, and Enter chooses it. Queued
            // at the first idle moment, they arrive when the menu is certainly on the screen.
            kx::win::InjectKey(VK_DOWN, true);
            kx::win::InjectKey(VK_DOWN, false);
            kx::win::InjectKey(VK_RETURN, true);
            kx::win::InjectKey(VK_RETURN, false);
          }
          return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
        },
        nullptr, GetCurrentThreadId());
    Click(Middle(static_cast<TControl*>(AButton)));
    // Removed after the menu is done, since a hook left in place would press keys into the next
    // menu or modal dialog that becomes idle on this thread.
    UnhookWindowsHookEx(hook);
  };
  const auto click = [](TComponent* AButton) { Click(Middle(static_cast<TControl*>(AButton))); };
  const auto notify = [](void (TControl::*ASetter)(const TNotifyEvent&)) -> THook {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (static_cast<TControl*>(AControl)->*ASetter)([AHandler](TObject*) { AHandler(); });
    };
  };
  const auto move_into = [](TComponent* AButton) {
    const POINT inside = Middle(static_cast<TControl*>(AButton));
    // First 300 pixels to the right of the button, so that the second move truly enters it even if
    // an earlier scene or round left the pointer inside.
    kx::win::InjectMouseMove({inside.x + 300, inside.y});
    Pump();
    kx::win::InjectMouseMove(inside);
    Pump();
  };
  const THandlerCase cases[] = {
      {.Name = "button OnClick by mouse", .Build = button, .Hook = OnClick(), .Input = click},
      {.Name = "button OnClick by Space",
       .Build = button,
       .Hook = OnClick(),
       .Input =
           [](TComponent* AButton) {
             static_cast<TWinControl*>(AButton)->SetFocus();
             Key(VK_SPACE);
           }},
      {.Name = "speed button OnClick by mouse", .Build = speedButton, .Hook = OnClick(), .Input = click},
      {.Name = "button OnClick by its accelerator",
       .Build =
           [button](TForm* AForm) {
             auto* b = static_cast<TkxButton*>(button(AForm));
             b->SetCaption(u"&Start");
             return b;
           },
       .Hook = OnClick(),
       .Input = [](TComponent*) { Key('S', VK_MENU); }},
      {.Name = "button OnMouseEnter from a move",
       .Build = button,
       .Hook = notify(&TControl::SetOnMouseEnter),
       .Input = move_into},
      {.Name = "button OnMouseLeave from a move out",
       .Build = button,
       .Hook = notify(&TControl::SetOnMouseLeave),
       .Input =
           [](TComponent* AButton) {
             // Enters first, since only a pointer that is inside can leave. The point is kept for
             // the second move, where the button is no longer asked for it.
             const POINT inside = Middle(static_cast<TControl*>(AButton));
             kx::win::InjectMouseMove(inside);
             Pump();
             kx::win::InjectMouseMove({inside.x + 300, inside.y});
             Pump();
           }},
      {.Name = "grouped button OnDblClick from a double click",
       .Build =
           [speedButton](TForm* AForm) {
             auto* b = static_cast<TkxButton*>(speedButton(AForm));
             // The group index makes the button stay down after a click, and AllowAllUp lets the
             // only button of the group come up again.
             b->SetGroupIndex(1);
             b->SetAllowAllUp(true);
             return b;
           },
       .Hook = notify(&TControl::SetOnDblClick),
       .Input =
           [](TComponent* AButton) {
             const POINT p = Middle(static_cast<TControl*>(AButton));
             // The clock moves before the pair, to part it from earlier clicks, and not between
             // the two, so they make one double click. Both are queued before the pump, and the
             // second is on its way whatever the handler does at the first.
             kx::win::AdvanceClock(1000);
             kx::win::InjectClick(p);
             kx::win::InjectClick(p);
             Pump();
           }},
      {.Name = "button OnContextPopup from a right click",
       .Build = button,
       .Hook =
           [](TComponent* AButton, std::function<void()> AHandler) {
             static_cast<TControl*>(AButton)->SetOnContextPopup(
                 TContextPopupEvent([AHandler](TObject*, TPoint, bool&) { AHandler(); }));
           },
       .Input =
           [](TComponent* AButton) {
             const POINT p = Middle(static_cast<TControl*>(AButton));
             kx::win::AdvanceClock(1000);
             // The right button is pressed by hand at a pointer moved there first. The request for
             // a context menu follows its release, so both halves are needed.
             kx::win::InjectMouseMove(p);
             kx::win::InjectMouseButton(VK_RBUTTON, true);
             kx::win::InjectMouseButton(VK_RBUTTON, false);
             Pump();
           }},
      {.Name = "drop-down button's menu item OnClick",
       .Build = menuButton,
       .Hook =
           [](TComponent* AButton, std::function<void()> AHandler) {
             TMenuItem* item = static_cast<TkxButton*>(AButton)->GetDropDownMenu()->GetItems()->GetItem(0);
             item->SetOnClick([AHandler](TObject*) { AHandler(); });
           },
       .Input = chooseFromMenu},
      {.Name = "drop-down button OnDropDownMenuPopup from a click",
       .Build = menuButton,
       .Hook =
           [](TComponent* AButton, std::function<void()> AHandler) {
             static_cast<TkxButton*>(AButton)->SetOnDropDownMenuPopup(
                 [AHandler](TObject*, TPopupMenu*&, bool& AHandled) {
                   // Set before the handler runs, as the flag belongs to the code that raised the
                   // event and may be gone afterwards. True says that the drop-down has been dealt
                   // with and no menu is shown, so a plain click is enough as input.
                   AHandled = true;
                   AHandler();
                 });
           },
       .Input = click},
      {.Name = "drop-down button OnDropDownMenuPopup leaving its menu to show",
       .Build = menuButton,
       .Hook =
           [](TComponent* AButton, std::function<void()> AHandler) {
             static_cast<TkxButton*>(AButton)->SetOnDropDownMenuPopup(
                 [AHandler](TObject*, TPopupMenu*&, bool&) { AHandler(); });
           },
       .Input = chooseFromMenu},
  };
  kx::testing::RunHandlerScenes(cases);
}

// --- the group box -------------------------------------------------------------------------------

TEST_F(EditorHandlerScenesTest, TheGroupBoxStopsWhenTheFocusItsAcceleratorMovesEndsIt) {
  const THandlerCase cases[] = {
      {.Name = "group box accelerator: OnEnter of its first child",
       .Build =
           [](TForm* AForm) -> TComponent* {
             auto* box = Put<TkxGroupBox>(AForm, 10, 10, 200, 100);
             box->SetCaption(u"&Audio");
             auto* edit = NewObject<TEdit>(AForm);
             // The only child of the box, hence the first, and the one that GetControl(0) returns
             // to the hook. Alt+A is answered by the box, but the focus goes to this edit, so the
             // handler runs in the child's event while the box is still handling its accelerator.
             edit->SetParent(box);
             edit->SetBounds(10, 30, 100, 24);
             return box;
           },
       .Hook =
           [](TComponent* ABox, std::function<void()> AHandler) {
             static_cast<TWinControl*>(static_cast<TWinControl*>(ABox)->GetControl(0))
                 ->SetOnEnter([AHandler](TObject*) { AHandler(); });
           },
       .Input = [](TComponent*) { Key('A', VK_MENU); },
       // Once inside, the accelerator moves the focus no more.
       .Repeatable = false},
  };
  kx::testing::RunHandlerScenes(cases);
}

} // namespace
