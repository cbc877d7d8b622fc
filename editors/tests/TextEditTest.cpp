// The text editor on a form: its three texts and their events, the selection and insertion rules,
// its properties and registration, and the native edit inside it.

#include <functional>
#include <string>
#include <vector>

#include "controls/kxControlsSpellChecker.h"
#include "editors/kxTextEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Forms.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/Streams.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser_controls.h"

namespace {

// A form with the editor under test and a plain platform edit beside it, which gives the focus
// somewhere else to go. The handlers of OnChange and OnEditValueChanged append to Log, so a test
// can compare both which events came and in what order. Input goes through the simulated keyboard
// and mouse and takes effect when Pump runs.
class TextEditTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(100, 100, 500, 300);
    Edit = NewObject<TkxTextEdit>(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 200, 24);
    Other = NewObject<TEdit>(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 100, 100, 22);
    TkxTextEditProperties* properties = Edit->GetProperties();
    properties->SetOnChange([this](TObject* ASender) {
      EXPECT_EQ(ASender, Edit);
      Log.push_back("change");
      // Thrown after the log entry is written, so the event of a raising handler is still found in
      // Log.
      if (RaiseInChange) throw Exception(u"raised");
    });
    properties->SetOnEditValueChanged([this](TObject*) { Log.push_back("value"); });
    Form->Show();
    Pump();
  }
  TkxCustomInnerTextEdit* Inner() const {
    // The cast is unchecked; the first test below proves with a dynamic_cast that the inner
    // control is of this class.
    return static_cast<TkxCustomInnerTextEdit*>(Edit->GetInnerControl());
  }
  // A failed ASSERT in a helper leaves just the helper: the test is marked as failed but carries
  // on after the call.
  void Focus() {
    Edit->SetFocus();
    Pump();
    ASSERT_TRUE(Edit->Focused());
  }
  // The characters go to whatever control has the focus, not to Edit as such, so call Focus first.
  void Type(const String& AText) {
    kx::win::InjectText(AText);
    Pump();
  }
  void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }
  // Sets the text without logging its events.
  void Prepare(const String& AText) {
    Edit->SetText(AText);
    Log.clear();
  }

  TForm* Form = nullptr;
  TkxTextEdit* Edit = nullptr;
  TEdit* Other = nullptr;
  std::vector<std::string> Log;
  // While true, the OnChange handler throws. A test that sets it has to reset it before it expects
  // undisturbed events.
  bool RaiseInChange = false;
};

using Events = std::vector<std::string>;

TEST_F(TextEditTest, ANewEditorHoldsANativeEditWithoutFrameOrMargins) {
  // Given neither parent nor bounds, it shows the size it was constructed with. Its value starts
  // as Null rather than as an empty string, though the text is empty.
  auto* fresh = NewObject<TkxTextEdit>(Form);
  EXPECT_EQ(fresh->GetWidth(), 121);
  EXPECT_EQ(fresh->GetHeight(), 21);
  EXPECT_TRUE(fresh->GetEditValue().IsNull());
  EXPECT_EQ(fresh->GetText(), u"");

  ASSERT_NE(dynamic_cast<TkxCustomInnerTextEdit*>(Edit->GetInnerControl()), nullptr);
  ASSERT_NE(Edit->GetInnerTextEdit(), nullptr);
  EXPECT_EQ(Edit->GetInnerTextEdit()->GetControlContainer(), Edit);
  HWND inner = Inner()->GetHandle();
  // Read from the window itself, because these bits are what the native control acts on. A border
  // or client edge here would draw a second frame inside the editor's own.
  const auto style = static_cast<DWORD>(GetWindowLongW(inner, GWL_STYLE));
  EXPECT_TRUE(style & ES_AUTOHSCROLL);
  EXPECT_FALSE(style & (WS_BORDER | WS_THICKFRAME | ES_PASSWORD | ES_RIGHT | ES_CENTER));
  EXPECT_FALSE(GetWindowLongW(inner, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  // The message packs the left margin into the low word and the right one into the high word: none
  // at the left, one pixel at the right.
  const LRESULT margins = SendMessageW(inner, EM_GETMARGINS, 0, 0);
  EXPECT_EQ(LOWORD(margins), 0);
  EXPECT_EQ(HIWORD(margins), 1);
  EXPECT_TRUE(Edit->IsEditClass());
  EXPECT_TRUE(Edit->HasTextBaseLine());
  // The base line is given in the editor's coordinates, so it has to fall between the top and the
  // bottom edge of the inner edit.
  EXPECT_GT(Edit->GetTextBaseLine(), Inner()->GetTop());
  EXPECT_LT(Edit->GetTextBaseLine(), Inner()->GetTop() + Inner()->GetHeight());
}

TEST_F(TextEditTest, TheKindIsRegisteredWithItsDescriptionAndFilterHelper) {
  TkxRegisteredClasses* registry = GetEditPropertiesRegistry();
  // Description and hint are joined with a bar so that one comparison covers both.
  EXPECT_EQ(registry->GetDescriptionByClass(TkxTextEditProperties::StaticClass()) + u"|" +
                registry->GetHintByClass(TkxTextEditProperties::StaticClass()),
            u"TextEdit|Represents a single line text editor");
  EXPECT_EQ(GetFilterEditsController()->FindHelper(TkxTextEditProperties::StaticClass()),
            kxFilterEditHelperClass<TkxFilterTextEditHelper>());
}

// OnChange comes first and only for a new shown text; the value's event follows when the value
// changed. What code sets is no operator's change.
TEST_F(TextEditTest, SettingTextOrValueRaisesOnChangeThenOnEditValueChanged) {
  // Text set by code becomes the value at once, without waiting for validation as typed text does.
  // That is why both events come and the modified flag stays off.
  Edit->SetText(u"abc");
  EXPECT_EQ(Log, (Events{"change", "value"}));
  EXPECT_EQ(Edit->GetEditValue().VarType(), varUString);
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"abc");
  EXPECT_EQ(Inner()->GetText(), u"abc");
  EXPECT_EQ(Edit->GetEditingText(), u"abc");
  EXPECT_FALSE(Edit->GetModifiedAfterEnter());

  Log.clear();
  Edit->SetText(u"abc");
  EXPECT_EQ(Log, Events{});
  Edit->Perform(WM_SETTEXT, 0, u"abc");
  EXPECT_EQ(Log, Events{}) << "the same text, even past the framework's own check";

  Edit->SetEditValue(u"xyz");
  EXPECT_EQ(Log, (Events{"change", "value"}));
  EXPECT_EQ(Edit->GetText(), u"xyz");

  // The null string is shown without the focus, so the focus is moved away before the Null cases.
  Other->SetFocus();
  Pump();
  Log.clear();
  Edit->SetEditValue(Null());
  EXPECT_TRUE(Edit->GetEditValue().IsNull());
  EXPECT_EQ(Edit->GetText(), u"");
  EXPECT_EQ(Log, (Events{"change", "value"}));
  Edit->GetProperties()->SetNullstring(u"(none)");
  // The display changes here and not the value: the text reads (none) while the value is still
  // Null.
  Edit->GetProperties()->SetUseNullString(true);
  EXPECT_EQ(Edit->GetText(), u"(none)") << "unfocused, Null shows the null string";
  EXPECT_TRUE(Edit->GetEditValue().IsNull());
}

TEST_F(TextEditTest, TypingRaisesOnChangePerCharacterAndTheValueFollowsOnLeaving) {
  // The text is already empty, so this sets nothing and the value stays Null, which the check
  // after the typing relies on.
  Prepare(u"");
  Focus();
  Type(u"abc");
  EXPECT_EQ(Edit->GetText(), u"abc");
  EXPECT_EQ(Log, (Events{"change", "change", "change"}));
  EXPECT_TRUE(Edit->GetEditValue().IsNull()) << "typing leaves the value until validation";
  EXPECT_TRUE(Edit->GetModifiedAfterEnter());

  Log.clear();
  // Moving the focus away validates the typed text, and the value takes it over. The shown text
  // does not change by that, so no further change event is logged.
  Other->SetFocus();
  Pump();
  EXPECT_EQ(Log, Events{"value"});
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"abc");

  // The text typing already shows only catches the value up (past the framework's own check).
  Focus();
  // Puts the caret behind the c with nothing selected, so that the d is appended whatever entering
  // the editor had selected.
  Edit->SetSelection(3, 0);
  Type(u"d");
  Log.clear();
  // The text shown is already abcd while the value is still abc, so the value's event comes
  // without a change event.
  Edit->Perform(WM_SETTEXT, 0, u"abcd");
  EXPECT_EQ(Log, Events{"value"});
}

TEST_F(TextEditTest, TextComesBackInTheCharCaseAndWmGetTextCutsToTheBuffer) {
  Edit->GetProperties()->SetCharCase(ecUpperCase);
  Edit->SetText(u"abc");
  // The case is applied to what the editor holds and not just to the drawing: text, inner edit and
  // value agree on ABC.
  EXPECT_EQ(Edit->GetText(), u"ABC");
  EXPECT_EQ(Inner()->GetText(), u"ABC");
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"ABC");

  // Back to normal first, or the next text would come back in capitals.
  Edit->GetProperties()->SetCharCase(ecNormal);
  Edit->SetText(u"abcdef");
  // Filled with marks, so the terminating zero must come from the editor. A size of 4 holds three
  // characters and the zero, and the result counts the three.
  char16_t buffer[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
  EXPECT_EQ(Edit->Perform(WM_GETTEXT, 4, buffer), 3);
  EXPECT_EQ(String(buffer), u"abc");
  EXPECT_EQ(Edit->Perform(WM_GETTEXT, 0, buffer), 0);
  EXPECT_EQ(buffer[0], u'a') << "an empty buffer is not written";
  // The length is that of the whole text, whatever a caller's buffer held. It is asked both
  // directly and through the window procedure.
  EXPECT_EQ(Edit->Perform(WM_GETTEXTLENGTH), 6);
  EXPECT_EQ(SendMessageW(Edit->GetHandle(), WM_GETTEXTLENGTH, 0, 0), 6);
}

// The operator's insertion keeps what was typed and loses the overflow at the end; code's
// insertion is no operator's and ignores MaxLength.
TEST_F(TextEditTest, SelTextKeepsMaxLengthOnlyForAFocusedEditor) {
  struct Case {
    bool focused;
    const char16_t* inserted;
    const char16_t* text;
    int caret;
  };
  // With a limit of 5 and the caret at 2, xyz makes abxyzcd, which is cut to abxyz when focused
  // and kept whole when not. The caret lands at 2 + 3 = 5 either way. An empty insertion leaves
  // text and caret alone.
  const Case cases[] = {
      {true, u"xyz", u"abxyz", 5},
      {false, u"xyz", u"abxyzcd", 5},
      {true, u"", u"abcd", 2},
  };
  Edit->GetProperties()->SetMaxLength(5);
  for (const Case& c : cases) {
    if (c.focused)
      Focus();
    else
      Other->SetFocus();
    // Lets the change of focus finish first, so that its events are gone from Log when Prepare
    // clears it.
    Pump();
    Prepare(u"abcd");
    Edit->SetSelection(2, 0);
    Edit->SetSelText(c.inserted);
    EXPECT_EQ(Edit->GetText(), c.text) << utf8(c.inserted) << (c.focused ? " focused" : " unfocused");
    EXPECT_EQ(Edit->GetSelStart(), c.caret) << utf8(c.inserted);
    EXPECT_EQ(Edit->GetSelLength(), 0);
  }

  // Inserting where MaxLength would cut before the caret is refused as a whole.
  Edit->GetProperties()->SetMaxLength(0);
  Other->SetFocus();
  // Seven characters go in while the limit is off. With the limit then lowered to 3, the caret at
  // 5 lies behind the point where the text would be cut.
  Prepare(u"abcdefg");
  Edit->GetProperties()->SetMaxLength(3);
  Focus();
  Edit->SetSelection(5, 0);
  Edit->SetSelText(u"x");
  EXPECT_EQ(Edit->GetText(), u"abcdefg");
  EXPECT_EQ(Log, Events{});

  // A selection is replaced and cleared with the same rules.
  Edit->GetProperties()->SetMaxLength(0);
  // Start and length, not start and end: 1 and 3 select bcd of abcdefg. Clearing leaves aefg with
  // the caret where the gap was.
  Edit->SetSelection(1, 3);
  EXPECT_EQ(Edit->GetSelText(), u"bcd");
  Edit->ClearSelection();
  EXPECT_EQ(Edit->GetText(), u"aefg");
  EXPECT_EQ(Edit->GetSelStart(), 1);
  SendMessageW(Edit->GetHandle(), WM_CLEAR, 0, 0);
  EXPECT_EQ(Edit->GetText(), u"aefg") << "nothing selected, nothing cleared";
}

TEST_F(TextEditTest, AHiddenCursorShowsNoSelectionAndRefusesTheOperatorsText) {
  Prepare(u"fixed");
  Edit->GetProperties()->SetViewStyle(vsHideCursor);
  Focus();
  // Asked of the inner edit directly, past the editor, which must still report an empty selection
  // at 0.
  Inner()->SelectAll();
  EXPECT_EQ(Edit->GetSelStart(), 0);
  EXPECT_EQ(Edit->GetSelLength(), 0);
  EXPECT_EQ(Edit->GetSelText(), u"");
  EXPECT_FALSE(Edit->IsEditClass());
  // Two roads for the operator's text, an insertion while focused and a typed character; both are
  // refused.
  Edit->SetSelText(u"typed");
  Type(u"x");
  EXPECT_EQ(Edit->GetText(), u"fixed");
}

TEST_F(TextEditTest, PropertiesKeepTheirRulesAndCopyTheAssignedValuesOnly) {
  TkxTextEditProperties* properties = Edit->GetProperties();
  EXPECT_EQ(properties->GetMaxLength(), 0);
  EXPECT_FALSE(properties->GetTextAssignedValues()->GetMaxLength());
  // A negative limit becomes 0, which means no limit, yet it still counts as assigned: the flag
  // records that a value was set, not that it differs from the default.
  properties->SetMaxLength(-5);
  EXPECT_EQ(properties->GetMaxLength(), 0);
  EXPECT_TRUE(properties->GetTextAssignedValues()->GetMaxLength());
  properties->SetMaxLength(7);
  EXPECT_EQ(Inner()->GetMaxLength(), 7) << "the inner edit takes the active MaxLength";

  // ViewStyle and HideCursor show the same setting from two sides. Hiding the cursor turns the
  // editing style to esNoEdit, and going back to vsNormal restores esEdit.
  properties->SetViewStyle(vsHideCursor);
  EXPECT_EQ(properties->GetViewStyle(), vsHideCursor);
  EXPECT_TRUE(properties->GetHideCursor());
  EXPECT_EQ(properties->EditingStyle(), esNoEdit);
  EXPECT_EQ(properties->GetButtonsViewStyle(), bvsNormal);
  properties->SetViewStyle(vsNormal);
  EXPECT_EQ(properties->EditingStyle(), esEdit);

  String text = u"abc";
  properties->SetEchoMode(eemPassword);
  // The text is changed in place, one password character for each of its own, so it has to be
  // filled anew before the next call: abc gives three stars, abcd four of the # set later.
  properties->DisplayValueToDisplayText(text);
  EXPECT_EQ(text, u"***");
  properties->SetPasswordChar(u'#');
  text = u"abcd";
  properties->DisplayValueToDisplayText(text);
  EXPECT_EQ(text, u"####");
  // The password echo has to go first, or the lower-case text would be hidden behind the password
  // character.
  properties->SetEchoMode(eemNormal);
  properties->SetCharCase(ecLowerCase);
  text = u"AbC";
  properties->DisplayValueToDisplayText(text);
  EXPECT_EQ(text, u"abc");

  // Runs with the cursor hidden and shown, since an empty text has to be accepted in both editing
  // styles.
  for (TkxEditEditingStyle style : {esEdit, esNoEdit}) {
    properties->SetHideCursor(style == esNoEdit);
    Variant empty = String();
    EXPECT_TRUE(properties->IsDisplayValueValid(empty, false));
  }

  // Copying takes DisplayFormat only when the source assigned it.
  auto* source = NewObject<TkxTextEditProperties>(static_cast<TPersistent*>(nullptr));
  auto* target = NewObject<TkxTextEditProperties>(static_cast<TPersistent*>(nullptr));
  // This format does not survive the copy: the source has none assigned, so the target ends with
  // an empty format and the flag off, while the limit of 9 comes across.
  target->SetDisplayFormat(u"0.00");
  source->SetMaxLength(9);
  target->Assign(source);
  EXPECT_FALSE(target->GetTextAssignedValues()->GetDisplayFormat());
  EXPECT_EQ(target->GetDisplayFormat(), u"");
  EXPECT_EQ(target->GetMaxLength(), 9);
  source->Free();
  target->Free();
}

TEST_F(TextEditTest, BoundsAreCheckedAsTheAssignedFlagsSay) {
  struct Case {
    bool minAssigned, maxAssigned;
    double minValue, maxValue;
    bool checksMin, checksMax;
  };
  // A single assigned bound is checked by itself, so a minimum of 5 counts although the unassigned
  // maximum reads 0. With both assigned the minimum has to lie below the maximum: 10 and 1
  // contradict each other and switch both checks off.
  const Case cases[] = {
      {false, false, 0, 0, false, false}, {false, true, 0, 10, false, true},
      {true, false, 5, 0, true, false},   {true, true, 1, 10, true, true},
      {true, true, 10, 1, false, false},  {false, false, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    auto* properties = NewObject<TkxTextEditProperties>(static_cast<TPersistent*>(nullptr));
    // Set only where the case says so, because calling the setter is what marks a bound as
    // assigned.
    if (c.minAssigned) properties->SetMinValue(c.minValue);
    if (c.maxAssigned) properties->SetMaxValue(c.maxValue);
    // Index 0 asks for the minimum and 1 for the maximum.
    EXPECT_EQ(properties->NeedsBoundCheck(0), c.checksMin) << c.minAssigned << c.maxAssigned << c.minValue;
    EXPECT_EQ(properties->NeedsBoundCheck(1), c.checksMax) << c.minAssigned << c.maxAssigned << c.maxValue;
    EXPECT_EQ(properties->NeedsMinMaxCheck(), c.checksMin || c.checksMax);
    properties->Free();
  }
}

// The classic look: no visual styles, so the default password character is '*'.
TEST_F(TextEditTest, APasswordShowsStarsInTheInnerEdit) {
  Edit->SetText(u"secret");
  Edit->GetProperties()->SetEchoMode(eemPassword);
  Pump();
  // Taken after the echo mode has changed, and asked for again further down, because a change of
  // style may recreate the window and leave an earlier handle stale.
  HWND inner = Inner()->GetHandle();
  EXPECT_TRUE(GetWindowLongW(inner, GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(SendMessageW(inner, EM_GETPASSWORDCHAR, 0, 0), u'*');
  EXPECT_EQ(Edit->GetText(), u"secret") << "the text stays what was set";
  Edit->GetProperties()->SetPasswordChar(u'#');
  EXPECT_EQ(SendMessageW(Inner()->GetHandle(), EM_GETPASSWORDCHAR, 0, 0), u'#');
}

// The leftmost dark pixel of the inner edit's area: where the text starts.
int text_left(TkxCustomInnerTextEdit* AEdit) {
  auto picture = kx::win::CaptureWindow(AEdit->GetHandle(), true);
  // Columns in the outer loop and rows in the inner one, so that the first hit is the leftmost
  // dark pixel.
  for (int x = 0; x < AEdit->GetWidth(); ++x)
    for (int y = 0; y < AEdit->GetHeight(); ++y) {
      const std::uint32_t p = picture->Pixel(x, y);
      // Dark means that red, green and blue add up to less than 288. Black text gives 0 and a
      // white background 765, so the background is passed over.
      if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 96) return x;
    }
  // No dark pixel at all; callers have to tell this apart from a position near the left edge.
  return -1;
}

TEST_F(TextEditTest, RightAlignedTextShowsRightUnfocusedAndLeftWhileTyping) {
  // Three narrow letters stay far shorter than the edit is wide, so the left edge of the text
  // tells the two alignments apart.
  Edit->SetText(u"iii");
  Edit->GetProperties()->GetAlignment()->SetHorz(taRightJustify);
  Other->SetFocus();
  Pump();
  Edit->Repaint();
  const int unfocused = text_left(Inner());
  EXPECT_GT(unfocused, Inner()->GetWidth() / 2) << "drawn at the right";
  Focus();
  Edit->Repaint();
  const int focused = text_left(Inner());
  // Rules out the -1 for no text found, which would otherwise pass the next check as a small
  // position.
  EXPECT_GE(focused, 0);
  EXPECT_LT(focused, 5) << "the native edit shows it from the left";
}

TEST_F(TextEditTest, TabNeverEntersTheTextAndInertKeysReachOnAfterKeyDown) {
  std::vector<WORD> after;
  Edit->SetOnAfterKeyDown([&](TObject*, WORD& AKey, TShiftState) { after.push_back(AKey); });
  Prepare(u"ab");
  Focus();
  // Sent straight to the inner window, so that the form cannot take the Tab for moving the focus.
  // The editor itself has to drop the character.
  SendMessageW(Inner()->GetHandle(), WM_CHAR, u'\t', 0);
  EXPECT_EQ(Edit->GetText(), u"ab");

  struct Case {
    int caret;
    WORD key;
    bool inert;
  };
  // A key is inert where the edit has nothing to do for it: Left at the start, Right behind the
  // last letter of ab, F5 anywhere. Left from 2 moves the caret, so the event stays out.
  const Case cases[] = {{2, VK_LEFT, false}, {0, VK_LEFT, true}, {2, VK_RIGHT, true}, {1, VK_F5, true}};
  for (const Case& c : cases) {
    Edit->SetSelection(c.caret, 0);
    after.clear();
    Press(c.key);
    EXPECT_EQ(after.size(), c.inert ? 1u : 0u) << "key " << c.key << " at " << c.caret;
  }
}

TEST_F(TextEditTest, CursorPosIsTheCaretsExactIndex) {
  Focus();
  Prepare(u"");
  EXPECT_EQ(Edit->GetCursorPos(), 0);
  Prepare(u"hello");
  Edit->SetSelection(5, 0);
  EXPECT_EQ(Edit->GetCursorPos(), 5);

  // Far beyond what a 16-bit position holds.
  const String wide(4000, u'W');
  Prepare(wide);
  // Checks the ground this test stands on: the message returns the horizontal position in 16 bits,
  // so this far into the text it cannot tell where the caret is.
  ASSERT_GT(LOWORD(SendMessageW(Inner()->GetHandle(), EM_POSFROMCHAR, 3001, 0)), 0)
      << "a width the edit reports only modulo 16 bits";
  // The start, a place beyond the 16-bit range, the last letter, and the position behind it.
  for (int index : {0, 3001, 3999, 4000}) {
    Edit->SetSelection(index, 0);
    EXPECT_EQ(Edit->GetCursorPos(), index);
  }
  Press(VK_END);
  // Held down over both presses and released after them; left down, it would turn later keys into
  // selecting ones. The anchor stays at 4000 while the caret moves to 3998.
  kx::win::InjectKey(VK_SHIFT, true);
  Press(VK_LEFT);
  Press(VK_LEFT);
  kx::win::InjectKey(VK_SHIFT, false);
  EXPECT_EQ(Edit->GetSelLength(), 2);
  EXPECT_EQ(Edit->GetCursorPos(), 3998) << "the caret is the moving end of the selection";
}

TEST_F(TextEditTest, BadInputLeavesTheEditorWhole) {
  // More than 65535 characters, so a length kept in 16 bits would come back too short.
  const String huge(100000, u'x');
  Edit->SetText(huge);
  EXPECT_EQ(Edit->GetText().size(), 100000u);
  // Halves of surrogate pairs without their partners: a high one before a letter, a low one
  // between letters, a high one at the end. They have to come back as they were set, neither
  // replaced nor dropped.
  const String surrogates = {0xD800, u'a', 0xDC00, u'b', 0xDBFF};
  Edit->SetText(surrogates);
  EXPECT_EQ(Edit->GetText(), surrogates);
  // A message of the old spell-checker protocol is nothing to the editor, whoever sends it.
  Log.clear();
  SendMessageW(Edit->GetHandle(), 0x812C, 0, 0x1234);
  SendMessageW(Inner()->GetHandle(), 0x812C, 0, 0x1234);
  EXPECT_EQ(Edit->GetText(), surrogates);
  EXPECT_EQ(Log, Events{});

  // A raising handler leaves nothing locked or raised behind. Raised in the inner edit's window
  // procedure, the exception may end at the application's handler instead of here.
  RaiseInChange = true;
  // Both endings are accepted, with the exception arriving here or not; what counts is the state
  // checked afterwards.
  try {
    Edit->SetText(u"first");
  } catch (const Exception&) {
  }
  RaiseInChange = false;
  // Change events left locked would silence the next SetText, which is expected to raise both of
  // them.
  EXPECT_FALSE(Edit->AreChangeEventsLocked());
  Log.clear();
  Edit->SetText(u"second");
  EXPECT_EQ(Log, (Events{"change", "value"}));
  // The same again on the operator's road: with the focus, the insertion goes through the inner
  // edit as typed text does.
  Focus();
  RaiseInChange = true;
  try {
    Edit->SetSelText(u"z");
  } catch (const Exception&) {
  }
  RaiseInChange = false;
  EXPECT_FALSE(Edit->AreChangeEventsLocked());
  Log.clear();
  Type(u"q");
  // One change and no value event: the typed text still waits for validation, so the failed
  // insertion has not upset that order.
  EXPECT_EQ(Log, Events{"change"});
}

// There is no input method: the mode and layout name are kept, copied and handed to the editor
// and its inner edit.
TEST_F(TextEditTest, TheInputMethodSettingsReachTheEditorAndItsInnerEdit) {
  TkxTextEditProperties* properties = Edit->GetProperties();
  EXPECT_EQ(properties->GetImeMode(), imDontCare);
  // The default declared in the type information has to agree with the value a new object starts
  // with.
  EXPECT_EQ(GetPropInfo(properties, u"ImeMode")->Default, imDontCare);
  // Set on the properties alone; the editor and its inner edit are expected to have taken the
  // values by the time they are read.
  properties->SetImeMode(imHira);
  properties->SetImeName(u"Japanese");
  EXPECT_EQ(Edit->GetImeMode(), imHira);
  EXPECT_EQ(Edit->GetImeName(), u"Japanese");
  EXPECT_EQ(Inner()->GetImeMode(), imHira);
  EXPECT_EQ(Inner()->GetImeName(), u"Japanese");
  auto* copy = NewObject<TkxTextEditProperties>(static_cast<TPersistent*>(nullptr));
  copy->Assign(properties);
  EXPECT_EQ(copy->GetImeMode(), imHira);
  EXPECT_EQ(copy->GetImeName(), u"Japanese");
  copy->Free();
}

// The key types over the selected value; the focus message the editor's hook kept from the inner
// edit arrives once the hook is gone, without selecting the typed text again.
TEST_F(TextEditTest, AKeyActivatingAnInPlaceEditorIsItsFirstCharacter) {
  auto* inplace = static_cast<TkxTextEdit*>(kxCreateInplaceEdit(TkxTextEdit::StaticClass(), Form));
  inplace->SetParent(Form);
  inplace->SetBounds(10, 50, 150, 20);
  inplace->SetEditValue(u"old");
  Pump();
  IkxInnerTextEdit* inner = inplace->GetInnerTextEdit();
  // Switched on by hand, since an in-place editor starts without it. The activation has to hold it
  // back while the focus moves and restore it afterwards.
  inner->SetAutoSelect(true);
  TkxCustomEditData* data = nullptr;
  // Old is replaced by n, which leaves the caret at 1 and nothing selected.
  inplace->ActivateByKey(u'n', data);
  Pump();
  EXPECT_EQ(inplace->GetText(), u"n");
  EXPECT_EQ(Screen->GetActiveControl(), inplace->GetInnerControl());
  EXPECT_EQ(inner->GetSelStart(), 1);
  EXPECT_EQ(inner->GetSelLength(), 0);
  EXPECT_TRUE(inner->GetAutoSelect()) << "put back";
  // Shows that nothing was selected late: had the focus message selected the n, the o would
  // replace it and the text would read o instead of no.
  Type(u"o");
  EXPECT_EQ(inplace->GetText(), u"no");
}

// A new FindSelection lays the view out for where the cursor is, though no mouse message has told
// the editor yet.
TEST_F(TextEditTest, FindSelectionRefreshesTheViewForTheCursor) {
  Edit->GetProperties()->GetButtons()->Add();
  Pump();
  const TRect bounds = Edit->GetViewInfo()->ButtonsInfo.at(0)->Bounds;
  // Moves the cursor to the middle of the button. No Pump follows, so the mouse message is still
  // waiting and the button's state is still normal.
  kx::win::InjectMouseMove(At(Edit, (bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2));
  EXPECT_EQ(Edit->GetViewInfo()->ButtonsInfo.at(0)->Data.State, ebsNormal);
  // Lays the view out again from the cursor's real position, which finds the button under it and
  // marks it as selected.
  Edit->SetFindSelection(true);
  EXPECT_TRUE(Edit->GetFindSelection());
  EXPECT_EQ(Edit->GetViewInfo()->ButtonsInfo.at(0)->Data.State, ebsSelected);
}

// Read from a stream, the editor shows its text and hands the inner edit what its properties say.
TEST_F(TextEditTest, AStreamedEditorComesBackWithItsTextAndSettings) {
  TkxTextEditProperties* properties = Edit->GetProperties();
  properties->SetMaxLength(8);
  properties->SetCharCase(ecUpperCase);
  properties->SetImeMode(imClose);
  properties->SetImeName(u"Korean");
  Edit->SetText(u"abc");
  // Written as its form writes it: the inner edit is the editor's own and not streamed.
  TMemoryStream stream;
  {
    // The writer's block ends before the stream is rewound, because a writer buffers its output
    // and hands over the rest when it is destroyed.
    TWriter writer(&stream);
    writer.SetRoot(Form);
    writer.WriteSignature();
    writer.WriteComponent(Edit);
  }
  stream.SetPosition(0);
  // The copy starts with default settings, so what is found in it below has come through the
  // stream.
  auto* copy = NewObject<TkxTextEdit>(Form);
  copy->SetParent(Form);
  stream.ReadComponent(copy);
  Pump();
  EXPECT_EQ(copy->GetText(), u"ABC");
  EXPECT_EQ(copy->GetProperties()->GetImeMode(), imClose);
  EXPECT_EQ(copy->GetProperties()->GetImeName(), u"Korean");
  EXPECT_EQ(copy->GetImeMode(), imClose);
  // The inner edit is not in the stream, so these values must have been passed on by the copy from
  // the properties it read.
  auto* inner = static_cast<TkxCustomInnerTextEdit*>(copy->GetInnerControl());
  EXPECT_EQ(inner->GetMaxLength(), 8);
  EXPECT_EQ(inner->GetCharCase(), ecUpperCase);
  EXPECT_EQ(inner->GetImeName(), u"Korean");
}

// Counts the redraw requests. The inherited method is not called, so a test needs no spell checker
// installed.
class TRedrawCountingEdit : public TkxTextEdit {
  KX_CLASS(TRedrawCountingEdit, TkxTextEdit)
  using TkxTextEdit::TkxTextEdit;
  int Redraws = 0;

protected:
  void SpellCheckerRedraw() override { ++Redraws; }
};
KX_CLASS_INFO(TRedrawCountingEdit) {}

// A paint of the inner edit asks for the spell checker's redraw after it; requests queued
// meanwhile are one redraw.
TEST_F(TextEditTest, APaintOfTheInnerEditAsksForOneSpellCheckerRedraw) {
  auto* edit = NewObject<TRedrawCountingEdit>(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 50, 150, 20);
  Pump();
  // Showing the editor has painted it already, so the count starts afresh here.
  edit->Redraws = 0;
  HWND inner = edit->GetInnerControl()->GetHandle();
  // Posted rather than sent, so all three are waiting together when Pump begins; they end as a
  // single redraw.
  for (int i = 0; i < 3; ++i) PostMessageW(inner, 0x812D, 0, 0);
  Pump();
  EXPECT_EQ(edit->Redraws, 1);
  InvalidateRect(inner, nullptr, FALSE);
  // Paints at once, before it returns. The count is still 1 then, as the redraw is merely queued
  // by the paint and comes with the next Pump.
  UpdateWindow(inner);
  EXPECT_EQ(edit->Redraws, 1) << "not before the paint is done";
  Pump();
  EXPECT_EQ(edit->Redraws, 2);
}

// Hears what the editors tell an installed spell checker of focus and undo.
class TRecordingSpellChecker : public IkxSpellChecker {
public:
  void FocusEntered(TWinControl* AEdit) override {
    Calls.push_back("enter");
    // Kept so that a test can tell which control was reported, the editor or the edit inside it.
    Entered = AEdit;
  }
  void FocusLeft() override { Calls.push_back("leave"); }
  // This and the other empty methods record nothing, so that Calls holds just focus and undo in
  // their order.
  void LayoutChanged() override {}
  void SelectionChanged() override {}
  void TextChanged() override {}
  void Undo() override { Calls.push_back("undo"); }
  void Redraw(TWinControl*) override {}
  bool IsSpellCheckerWindow(HWND) override { return false; }
  std::vector<std::string> Calls;
  TWinControl* Entered = nullptr;
};

TEST_F(TextEditTest, AnInstalledSpellCheckerHearsOfFocusAndUndoInTheInnerEdit) {
  TRecordingSpellChecker checker;
  Other->SetFocus();
  Pump();
  // Installed once the focus rests on Other, so the first call recorded is the editor's own. It is
  // taken out again before checker goes out of scope, or the global pointer would dangle.
  kxSpellChecker = &checker;
  Focus();
  Other->SetFocus();
  Pump();
  // The edit control knows two undo messages, and each is reported, here even without the focus.
  SendMessageW(Inner()->GetHandle(), EM_UNDO, 0, 0);
  SendMessageW(Inner()->GetHandle(), WM_UNDO, 0, 0);
  kxSpellChecker = nullptr;
  EXPECT_EQ(checker.Calls, (Events{"enter", "leave", "undo", "undo"}));
  // The checker is given the inner edit, whose window holds the text, and not the editor around
  // it.
  EXPECT_EQ(checker.Entered, Inner());
}

// The spell checker's replacement is a direct call and counts as the operator's change.
TEST_F(TextEditTest, ASpellCheckerReplacementIsTheOperatorsChange) {
  Prepare(u"teh cat");
  Focus();
  // The first three letters are replaced by as many others, and the caret ends behind them at 3.
  // Unlike text set by code, this marks the editor as modified.
  Edit->ReplaceBySpellChecker(u"the", 0, 3, 3);
  EXPECT_EQ(Edit->GetText(), u"the cat");
  EXPECT_EQ(Edit->GetSelStart(), 3);
  EXPECT_TRUE(Edit->GetModifiedAfterEnter());
  EXPECT_TRUE(Edit->GetProperties()->GetHideSelection()) << "put back";
}

} // namespace

namespace {

TEST_F(TextEditTest, TheInnerEditAsksForTheKeysItsEditorNeeds) {
  // The message asks a control which keys it wants for itself; what it does not claim is left to
  // the form's own key handling.
  auto dialog_code = [](TWinControl* AInner) {
    return SendMessageW(AInner->GetHandle(), WM_GETDLGCODE, 0, 0);
  };
  const LRESULT standAlone = dialog_code(Inner());
  EXPECT_TRUE(standAlone & DLGC_WANTCHARS);
  EXPECT_FALSE(standAlone & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) << "Tab leaves a stand-alone editor";

  auto* inplace = static_cast<TkxTextEdit*>(kxCreateInplaceEdit(TkxTextEdit::StaticClass(), Form));
  inplace->SetParent(Form);
  inplace->SetBounds(10, 50, 150, 20);
  Pump();
  const LRESULT inPlace = dialog_code(inplace->GetInnerControl());
  // An in-place editor claims Tab and all other keys, so the form does not use them for moving the
  // focus before the editor has seen them.
  EXPECT_TRUE(inPlace & DLGC_WANTTAB);
  EXPECT_TRUE(inPlace & DLGC_WANTALLKEYS);
  EXPECT_FALSE(inplace->GetInnerTextEdit()->GetAutoSelect())
      << "an in-place editor never selects on entering";

  Edit->SetTextHint(u"rtmp://...");
  EXPECT_EQ(Inner()->GetTextHint(), u"rtmp://...");
}

// AutoSelect selects the whole text on every road the focus takes into the editor, as the
// platform's edit beside it does; a click on the text places the caret, in both.
TEST_F(TextEditTest, AutoSelectSelectsTheTextOnEveryRoadIn) {
  Prepare(u"stream");
  Other->SetText(u"other");
  struct Road {
    const char* Name;
    std::function<void()> Enter;
    bool Selects;
  };
  // There are just two tab stops on this form, so Tab and Shift+Tab both lead from Other to Edit.
  const Road roads[] = {
      {"Tab", [this] { Press(VK_TAB); }, true},
      {"Shift+Tab", [] { PressWith(VK_SHIFT, VK_TAB); }, true},
      {"code", [this] { Edit->SetFocus(); }, true},
      {"a click on the text", [this] { kx::win::InjectClick(At(Edit, 30, 12)); }, false},
  };
  for (bool autoSelect : {true, false}) {
    Edit->GetProperties()->SetAutoSelect(autoSelect);
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.Name) + (autoSelect ? "" : ", AutoSelect off"));
      Other->SetFocus();
      Other->SetSelStart(0);
      Pump();
      // A second's distance keeps a click from pairing with one of an earlier round into a double
      // click, which would select a word.
      kx::win::AdvanceClock(1000);
      road.Enter();
      Pump();
      ASSERT_TRUE(Edit->Focused());
      // Six is the length of stream, the whole text; otherwise nothing may be selected.
      EXPECT_EQ(Edit->GetSelLength(), road.Selects && autoSelect ? 6 : 0);
    }
  }
  // The platform's edit selects by Tab and by code the same way.
  Edit->SetFocus();
  // From here Tab goes on to Other, whose five letters are selected on entering.
  Pump();
  Press(VK_TAB);
  EXPECT_EQ(Other->GetSelLength(), 5);
}

// With a default and a Cancel button on the form, Enter and Esc are the editor's as long as its key
// handling takes them: Esc restores a changed value, Enter validates, and only then are they the
// buttons'.
TEST_F(TextEditTest, EscAndEnterAreTheEditorsBeforeTheFormsButtons) {
  auto* ok = NewObject<TButton>(Form);
  ok->SetParent(Form);
  ok->SetBounds(200, 200, 75, 25);
  // Enter clicks the default button and Esc the Cancel button as long as the focused control
  // leaves the key to the form.
  ok->SetDefault(true);
  auto* cancel = NewObject<TButton>(Form);
  cancel->SetParent(Form);
  cancel->SetBounds(300, 200, 75, 25);
  cancel->SetCancel(true);
  int oks = 0, cancels = 0, validations = 0;
  ok->SetOnClick([&](TObject*) { ++oks; });
  cancel->SetOnClick([&](TObject*) { ++cancels; });
  bool invalid = false;
  // Reads invalid at the moment of the call, so the test decides the outcome of each validation by
  // setting the variable beforehand.
  Edit->GetProperties()->SetOnValidate([&](TObject*, Variant&, String&, bool& AError) {
    ++validations;
    AError = invalid;
  });
  Edit->SetEditValue(u"before");
  // The editor is entered anew after its value was set, so the modified flag tells of the typing
  // alone.
  Other->SetFocus();
  Focus();
  Type(u"after");
  ASSERT_TRUE(Edit->GetModifiedAfterEnter());
  // The first Esc is used up by bringing back the old value. After that nothing is modified, so
  // the second one passes through to the Cancel button.
  Press(VK_ESCAPE);
  EXPECT_EQ(Edit->GetText(), u"before");
  EXPECT_EQ(cancels, 0) << "the changed value was the Esc's";
  Press(VK_ESCAPE);
  EXPECT_EQ(cancels, 1) << "nothing left to restore: the form's";

  // Enter without ValidateOnEnter is the default button's.
  Type(u"next");
  // A click by Enter does not move the focus, so the editor is not left and nothing is validated.
  Press(VK_RETURN);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(validations, 0);
  // With it the editor validates and keeps the focus: an invalid value is reported once.
  Edit->GetProperties()->SetValidateOnEnter(true);
  invalid = true;
  // Emptied just before the key, so the single entry expected below is the report of this
  // validation.
  detail::message_box_log().clear();
  Press(VK_RETURN);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(validations, 1);
  EXPECT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_TRUE(Edit->Focused());
  invalid = false;
  // Now the value is accepted: next becomes the edit value while the focus stays, and Enter still
  // does not reach the default button, whose count remains 1.
  Press(VK_RETURN);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(validations, 2);
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"next");
  // The handler refers to local variables and the editor outlives them, so it is removed before
  // the test returns.
  Edit->GetProperties()->SetOnValidate(nullptr);
}

// Leaving by Tab with an invalid value validates once and reports it once; the editor keeps the
// focus and the text.
TEST_F(TextEditTest, LeavingByTabWithAnInvalidValueReportsItOnce) {
  int validations = 0;
  Edit->GetProperties()->SetOnValidate([&](TObject*, Variant&, String&, bool& AError) {
    ++validations;
    AError = true;
  });
  Focus();
  Type(u"bad");
  detail::message_box_log().clear();
  // Both the key and the loss of focus it causes could lead to a validation; the count of one
  // shows that they do not add up.
  Press(VK_TAB);
  EXPECT_EQ(validations, 1);
  EXPECT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->GetText(), u"bad");
  // Taken off before validations goes out of scope, as the editor could still be asked to validate
  // when the form goes.
  Edit->GetProperties()->SetOnValidate(nullptr);
}

TEST_F(TextEditTest, AnArrayOfTextsAsItsValueShowsTheTextsInTurn) {
  // The pair gives the lower and upper bound, so there are two elements. Their texts are joined in
  // order with nothing between them.
  Variant texts = VarArrayCreate({0, 1}, varOleStr);
  texts.PutElement(0, Variant(u"rtmp://"));
  texts.PutElement(1, Variant(u"host"));
  Edit->SetEditValue(texts);
  EXPECT_EQ(Edit->GetText(), u"rtmp://host");
}

TEST_F(TextEditTest, ClearingIsRefusedToAReadOnlyEditor) {
  Prepare(u"keep");
  Focus();
  Edit->SetSelection(0, 2);
  Edit->GetProperties()->SetReadOnly(true);
  // Sent to the editor's window and to the inner one, as either road could reach the text.
  SendMessageW(Edit->GetHandle(), WM_CLEAR, 0, 0);
  SendMessageW(Inner()->GetHandle(), WM_CLEAR, 0, 0);
  EXPECT_EQ(Edit->GetText(), u"keep");
  Edit->GetProperties()->SetReadOnly(false);
  // Selected again, so that the clearing does not depend on the selection having outlived the
  // switches of ReadOnly.
  Edit->SetSelection(0, 2);
  SendMessageW(Inner()->GetHandle(), WM_CLEAR, 0, 0);
  EXPECT_EQ(Edit->GetText(), u"ep");
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"ep") << "the value follows at once";
}

} // namespace

namespace {

TEST_F(TextEditTest, TheInnerEditWritesInTheEditorsFont) {
  // Only the form's font is set: the editor takes it from the form, and the inner edit from the
  // editor.
  Form->GetFont()->SetSize(14);
  Pump();
  EXPECT_EQ(Edit->GetFont()->GetSize(), 14);
  EXPECT_EQ(Inner()->GetFont()->GetSize(), 14);
  // An editor created after the change has to start with the form's font, with no later change to
  // bring it in.
  auto* late = NewObject<TkxTextEdit>(Form);
  late->SetParent(Form);
  late->SetBounds(10, 50, 150, 28);
  Pump();
  EXPECT_EQ(late->GetInnerControl()->GetFont()->GetSize(), 14);
}

// A button's accelerator clicks it from anywhere on the form, but typing the letter types it.
TEST_F(TextEditTest, AButtonsAcceleratorClicksItFromTheForm) {
  TkxEditButtons* buttons = Edit->GetProperties()->GetButtons();
  buttons->Add()->SetKind(bkText);
  // The ampersand makes G the button's accelerator.
  buttons->GetItem(0)->SetCaption(u"&Go");
  std::vector<int> clicked;
  Edit->GetProperties()->SetOnButtonClick([&](TObject*, int AIndex) { clicked.push_back(AIndex); });
  Other->SetFocus();
  Pump();
  // The focus is in the other control, so the form has to find the button inside the editor.
  PressWith(VK_MENU, 'G');
  EXPECT_EQ(clicked, std::vector<int>{0});
  Focus();
  Prepare(u"ab");
  Press(VK_END);
  // Clicks the button a second time and must leave no letter in the text; the plain g after it is
  // typed, which makes abg.
  PressWith(VK_MENU, 'G');
  Type(u"g");
  EXPECT_EQ(clicked, (std::vector<int>{0, 0}));
  EXPECT_EQ(Inner()->GetText(), u"abg");
}

// The right button and the keyboard's context-menu keys in the inner edit are the editor's.
TEST_F(TextEditTest, TheRightButtonAndTheContextMenuKeysAskTheEditor) {
  std::vector<TPoint> asked;
  // The sender has to be the editor although the input arrives in the inner edit. Reporting the
  // request as handled keeps the native edit's own menu from opening.
  Edit->SetOnContextPopup([&](TObject* ASender, TPoint AMousePos, bool& AHandled) {
    EXPECT_EQ(ASender, Edit);
    asked.push_back(AMousePos);
    AHandled = true;
  });
  Focus();
  // A point in the editor's client area, turned into screen coordinates for the click. The handler
  // has to get it back as 30, 8 in the editor's coordinates, not the inner edit's.
  const TPoint inside = Edit->ClientToScreen(TPoint(30, 8));
  struct Case {
    const char* Input;
    std::function<void()> Do;
    // The position the handler should get; for the keyboard it is -1, -1, as there is no mouse
    // position to report.
    TPoint At;
  };
  const Case cases[] = {
      // From another control: the click focuses the editor first.
      {"right click",
       [&] {
         Other->SetFocus();
         Pump();
         kx::win::InjectClick(POINT{inside.X, inside.Y}, 0x02);
       },
       TPoint(30, 8)},
      {"application key", [this] { Press(VK_APPS); }, TPoint(-1, -1)},
      {"Shift+F10", [] { PressWith(VK_SHIFT, VK_F10); }, TPoint(-1, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Input);
    asked.clear();
    c.Do();
    Pump();
    EXPECT_EQ(asked, std::vector<TPoint>{c.At});
    EXPECT_EQ(Screen->GetActiveControl(), Inner());
  }
}

} // namespace

namespace {

// The clipboard, delete and undo keys and the platform edit's own menu, as the operator uses them
// in the editor's inner edit: what reaches the text, the clipboard and the events.
class TextEditClipboardTest : public TextEditTest {
protected:
  // Refused means that OnEditing is asked and says no. With ReadOnly the property forbids the
  // change, and OnEditing is not even asked.
  enum TMode { Allowed, Refused, ReadOnly };
  // A fresh editor, so that OnEditing is asked again; focused with "bcd" of "abcdef" selected.
  TkxTextEdit* NewEditor(TMode AMode) {
    auto* edit = NewObject<TkxTextEdit>(Form);
    edit->SetParent(Form);
    edit->SetBounds(10, 50, 200, 24);
    edit->SetText(u"abcdef");
    TkxTextEditProperties* properties = edit->GetProperties();
    properties->SetOnChange([this](TObject*) { Log.push_back("change"); });
    properties->SetOnEditValueChanged([this](TObject*) { Log.push_back("value"); });
    properties->SetReadOnly(AMode == ReadOnly);
    edit->SetOnEditing([this, AMode](TObject*, bool& ACanEdit) {
      Log.push_back("editing");
      ACanEdit = AMode != Refused;
    });
    edit->SetFocus();
    Pump();
    // One character in and three long, so that text remains on both sides and an edit at the wrong
    // place shows.
    edit->SetSelection(1, 3);
    Log.clear();
    return edit;
  }
  // The entry of the platform edit's context menu with this accelerator, chosen from the keyboard
  // once the menu opened for a right click on the text; a grayed entry leaves it open, and Esc
  // closes it then.
  static void ChooseFromMenu(TkxTextEdit* AEdit, char16_t AAccelerator) {
    // Static, because a hook procedure is a plain function and its lambda can capture nothing.
    // Both are set again on every call.
    static char16_t accelerator;
    static int idles;
    accelerator = AAccelerator;
    idles = 0;
    // An open menu runs its own message loop inside Pump, so its keys have to come from within.
    // The hook sees the messages sent in this thread, among them the idle message the menu's owner
    // gets while the menu waits for input.
    HHOOK hook = SetWindowsHookExW(
        WH_CALLWNDPROC,
        [](int ACode, WPARAM AWParam, LPARAM ALParam) -> LRESULT {
          if (reinterpret_cast<CWPSTRUCT*>(ALParam)->message == WM_ENTERIDLE && ++idles <= 2) {
            // The first wait gets the accelerator. A second one means that the menu is still open
            // because the entry was grayed, and Esc closes it; later idle messages are ignored.
            if (idles == 1) {
              kx::win::InjectText(String(1, accelerator));
            } else {
              kx::win::InjectKey(VK_ESCAPE, true);
              kx::win::InjectKey(VK_ESCAPE, false);
            }
          }
          return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
        },
        nullptr, GetCurrentThreadId());
    // A right click leaves the selection alone, so the chosen entry acts on bcd.
    kx::win::InjectClick(At(AEdit, 150, 8), 0x02);
    Pump();
    UnhookWindowsHookEx(hook);
    EXPECT_GE(idles, 1) << "the menu opened";
  }
  static void Ctrl(UINT AKey) { PressWith(VK_CONTROL, AKey); }
  static void Shift(UINT AKey) { PressWith(VK_SHIFT, AKey); }
};

TEST_F(TextEditClipboardTest, CutPasteAndDeleteChangeTheTextOnlyWhereTheEditorMayChange) {
  struct Case {
    const char* Name;
    std::function<void(TkxTextEdit*)> Do;
    TMode Mode;
    const char16_t* Text;
    // Each case starts with clip on the clipboard, so finding clip again means that nothing was
    // copied.
    const char16_t* Clipboard;
    Events Log;
  };
  // These makers wrap keys, menu entries and messages into actions of one signature, so a single
  // table can hold them all.
  const auto ctrl = [](UINT AKey) { return [AKey](TkxTextEdit*) { Ctrl(AKey); }; };
  const auto shift = [](UINT AKey) { return [AKey](TkxTextEdit*) { Shift(AKey); }; };
  const auto menu = [](char16_t AAccelerator) {
    return [AAccelerator](TkxTextEdit* AEdit) { ChooseFromMenu(AEdit, AAccelerator); };
  };
  const auto press = [this](UINT AKey) { return [this, AKey](TkxTextEdit*) { Press(AKey); }; };
  // Goes to the editor's own window, which has to pass the request on to its inner edit.
  const auto send = [](UINT AMessage) {
    return [AMessage](TkxTextEdit* AEdit) { SendMessageW(AEdit->GetHandle(), AMessage, 0, 0); };
  };
  // Copying asks nobody and works in all three modes. A refused Ctrl+X leaves the clipboard alone,
  // while the menu's Cut and WM_CUT have copied bcd before the removal is refused. Pasting puts
  // clip in place of bcd, giving aclipef. The value follows at once for the menu's Delete and
  // WM_CLEAR; the other changes log the change alone.
  const Case cases[] = {
      {"Ctrl+C", ctrl('C'), Allowed, u"abcdef", u"bcd", {}},
      {"Ctrl+C, refused", ctrl('C'), Refused, u"abcdef", u"bcd", {}},
      {"Ctrl+Insert", ctrl(VK_INSERT), Allowed, u"abcdef", u"bcd", {}},
      {"Ctrl+C, read-only", ctrl('C'), ReadOnly, u"abcdef", u"bcd", {}},
      {"menu Copy", menu(u'c'), Allowed, u"abcdef", u"bcd", {}},
      {"Ctrl+X", ctrl('X'), Allowed, u"aef", u"bcd", {"editing", "change"}},
      {"Ctrl+X, refused", ctrl('X'), Refused, u"abcdef", u"clip", {"editing"}},
      {"Ctrl+X, read-only", ctrl('X'), ReadOnly, u"abcdef", u"clip", {}},
      {"Shift+Delete", shift(VK_DELETE), Allowed, u"aef", u"bcd", {"editing", "change"}},
      {"Shift+Delete, refused", shift(VK_DELETE), Refused, u"abcdef", u"clip", {"editing"}},
      {"Shift+Delete, read-only", shift(VK_DELETE), ReadOnly, u"abcdef", u"clip", {}},
      {"menu Cut", menu(u't'), Allowed, u"aef", u"bcd", {"editing", "change"}},
      {"menu Cut, refused", menu(u't'), Refused, u"abcdef", u"bcd", {"editing"}},
      {"Ctrl+V", ctrl('V'), Allowed, u"aclipef", u"clip", {"editing", "change"}},
      {"Ctrl+V, refused", ctrl('V'), Refused, u"abcdef", u"clip", {"editing"}},
      {"Ctrl+V, read-only", ctrl('V'), ReadOnly, u"abcdef", u"clip", {}},
      {"Shift+Insert", shift(VK_INSERT), Allowed, u"aclipef", u"clip", {"editing", "change"}},
      {"Shift+Insert, refused", shift(VK_INSERT), Refused, u"abcdef", u"clip", {"editing"}},
      {"menu Paste", menu(u'p'), Allowed, u"aclipef", u"clip", {"editing", "change"}},
      {"menu Paste, refused", menu(u'p'), Refused, u"abcdef", u"clip", {"editing"}},
      {"Delete", press(VK_DELETE), Allowed, u"aef", u"clip", {"editing", "change"}},
      {"Delete, refused", press(VK_DELETE), Refused, u"abcdef", u"clip", {"editing"}},
      {"Delete, read-only", press(VK_DELETE), ReadOnly, u"abcdef", u"clip", {}},
      {"menu Delete", menu(u'd'), Allowed, u"aef", u"clip", {"editing", "change", "value"}},
      {"menu Delete, refused", menu(u'd'), Refused, u"abcdef", u"clip", {"editing"}},
      // Sent to the editor's own window by the application.
      {"WM_COPY", send(WM_COPY), Allowed, u"abcdef", u"bcd", {}},
      {"WM_CUT", send(WM_CUT), Allowed, u"aef", u"bcd", {"editing", "change"}},
      {"WM_CUT, read-only", send(WM_CUT), ReadOnly, u"abcdef", u"bcd", {}},
      {"WM_PASTE", send(WM_PASTE), Allowed, u"aclipef", u"clip", {"editing", "change"}},
      {"WM_PASTE, read-only", send(WM_PASTE), ReadOnly, u"abcdef", u"clip", {}},
      {"WM_CLEAR", send(WM_CLEAR), Allowed, u"aef", u"clip", {"editing", "change", "value"}},
      {"WM_CLEAR, refused", send(WM_CLEAR), Refused, u"abcdef", u"clip", {"editing"}},
      {"WM_CLEAR, read-only", send(WM_CLEAR), ReadOnly, u"abcdef", u"clip", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetClipboardText(u"clip");
    TkxTextEdit* edit = NewEditor(c.Mode);
    c.Do(edit);
    EXPECT_EQ(edit->GetText(), c.Text);
    EXPECT_EQ(ClipboardText(), c.Clipboard);
    EXPECT_EQ(Log, c.Log);
    // Each case puts its editor at the same place, so the old one is freed and its last messages
    // are handled before the next begins.
    edit->Free();
    Pump();
  }
}

// Undo brings back the text before the last typing and tells of it, in edit mode; a read-only
// editor keeps its text.
TEST_F(TextEditClipboardTest, UndoKeysAndTheMenusUndoRestoreTheTextUnlessReadOnly) {
  struct Case {
    const char* Name;
    std::function<void(TkxTextEdit*)> Do;
  };
  const Case cases[] = {
      {"Ctrl+Z", [](TkxTextEdit*) { Ctrl('Z'); }},
      {"Alt+Backspace", [](TkxTextEdit*) { PressWith(VK_MENU, VK_BACK); }},
      {"menu Undo", [](TkxTextEdit* AEdit) { ChooseFromMenu(AEdit, u'u'); }},
  };
  for (const Case& c : cases)
    for (bool readOnly : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (readOnly ? ", read-only" : ""));
      TkxTextEdit* edit = NewEditor(Allowed);
      // Replaces the selected bcd, so the step to be undone is both a removal and an insertion.
      Type(u"x");
      ASSERT_EQ(edit->GetText(), u"axef");
      // Entered anew, the editor asks OnEditing again before the undo changes it.
      Other->SetFocus();
      Pump();
      edit->SetFocus();
      Pump();
      // Set after the typing, because a read-only editor would not have taken the x and there
      // would be nothing to undo.
      edit->GetProperties()->SetReadOnly(readOnly);
      Log.clear();
      c.Do(edit);
      // The undo step has outlived leaving and entering the editor again: one undo removes the x
      // and brings back bcd.
      EXPECT_EQ(edit->GetText(), readOnly ? u"axef" : u"abcdef");
      EXPECT_EQ(Log, readOnly ? Events{} : (Events{"editing", "change"}));
      edit->Free();
      Pump();
    }
}

} // namespace
