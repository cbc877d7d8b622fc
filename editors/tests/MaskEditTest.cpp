// The mask editor on a form: its mask settings, typing and the keys in the standard mode and in
// both regular-expression modes, validation, and masks that are hostile or huge.

#include <functional>
#include <string>
#include <vector>

#include "editors/kxMaskEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/sound.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser_controls.h"

namespace {

// Three fields split by semicolons: the mask, 0 for leaving the literals out of the text, and the
// blank character. The shown text has 14 characters: "(" at 0, cells 1 to 3, ")" and a space at 4
// and 5, cells 6 to 8, "-" at 9, cells 10 to 13. The caret positions in the tests follow from
// this.
constexpr const char16_t* kPhoneMask = u"(999) 000-0000;0;_";

// A masked editor beside a plain edit that exists to take the focus away, because the editor shows
// its text differently with and without focus.
class MaskEditTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(100, 100, 500, 300);
    Edit = NewObject<TkxMaskEdit>(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 200, 24);
    Other = NewObject<TEdit>(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 100, 100, 22);
    Form->Show();
    Pump();
  }
  TkxMaskEditProperties* Properties() const { return Edit->GetProperties(); }
  HWND Inner() const { return Edit->GetInnerControl()->GetHandle(); }
  // What the inner edit displays, blanks and literals included, as against Edit->GetText(), the
  // text the mask gives out: "(555) 123-4567" here is "5551234567" there.
  String Shown() const { return Edit->GetInnerControl()->GetText(); }
  // Sets kind and mask as one change. Outside an update, switching between the standard and an
  // expression kind clears the mask, and a new mask would be read under the kind in force at that
  // moment.
  void Mask(const String& AMask, TkxEditMaskKind AKind = emkStandard) {
    Properties()->BeginUpdate();
    Properties()->SetMaskKind(AKind);
    Properties()->SetEditMask(AMask);
    Properties()->EndUpdate();
  }
  void Focus() {
    Edit->SetFocus();
    Pump();
    ASSERT_TRUE(Edit->Focused());
  }
  void Type(const String& AText) {
    kx::win::InjectText(AText);
    Pump();
  }
  void Press(UINT AKey, bool AShift = false) {
    if (AShift) kx::win::InjectKey(VK_SHIFT, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    if (AShift) kx::win::InjectKey(VK_SHIFT, false);
    Pump();
  }
  int SelStart() { return Edit->GetSelStart(); }
  int SelLength() { return Edit->GetSelLength(); }

  TForm* Form = nullptr;
  TkxMaskEdit* Edit = nullptr;
  TEdit* Other = nullptr;
};

TEST_F(MaskEditTest, TheKindIsRegisteredWithItsDescriptionAndFilterHelper) {
  TkxRegisteredClasses* registry = GetEditPropertiesRegistry();
  EXPECT_EQ(registry->GetDescriptionByClass(TkxMaskEditProperties::StaticClass()) + u"|" +
                registry->GetHintByClass(TkxMaskEditProperties::StaticClass()),
            u"MaskEdit|Represents a generic masked edit control.");
  EXPECT_EQ(GetFilterEditsController()->FindHelper(TkxMaskEditProperties::StaticClass()),
            kxFilterEditHelperClass<TkxFilterMaskEditHelper>());
  EXPECT_TRUE(Properties()->GetValidateOnEnter());
  // The published default is an ordinal, so 1 stands for true.
  EXPECT_EQ(GetPropInfo(Properties(), u"ValidateOnEnter")->Default, 1);
  EXPECT_TRUE(Properties()->GetCaseInsensitive());
  // The text editor's settings are published again, the input method's among them.
  ASSERT_NE(GetPropInfo(Properties(), u"ImeName"), nullptr);
  EXPECT_EQ(GetPropInfo(Properties(), u"ImeMode")->Default, imDontCare);
}

// --- the mask settings -----------------------------------------------------------------------------

struct SettingCase {
  const char* name;
  TkxEditMaskKind kind;
  const char16_t* mask;
  std::function<void(TkxMaskEditProperties*)> change;
  TkxEditMaskKind expectedKind;
  const char16_t* expectedMask;
};

TEST_F(MaskEditTest, KindAndMaskChangesKeepOrClearTheMask) {
  const SettingCase cases[] = {
      {"standard to expression clears", emkStandard, kPhoneMask, [](auto* P) { P->SetMaskKind(emkRegExpr); },
       emkRegExpr, u""},
      {"expression to standard clears", emkRegExpr, u"\\d+", [](auto* P) { P->SetMaskKind(emkStandard); },
       emkStandard, u""},
      {"extended to standard clears", emkRegExprEx, u"\\d+", [](auto* P) { P->SetMaskKind(emkStandard); },
       emkStandard, u""},
      {"expression to extended keeps", emkRegExpr, u"\\d+", [](auto* P) { P->SetMaskKind(emkRegExprEx); },
       emkRegExprEx, u"\\d+"},
      {"extended to expression keeps", emkRegExprEx, u"\\d+", [](auto* P) { P->SetMaskKind(emkRegExpr); },
       emkRegExpr, u"\\d+"},
      {"kind and mask together keep", emkStandard, kPhoneMask,
       [](auto* P) {
         P->BeginUpdate();
         P->SetMaskKind(emkRegExpr);
         P->SetEditMask(u"[a-c]+");
         P->EndUpdate();
       },
       emkRegExpr, u"[a-c]+"},
      {"an invalid expression keeps the old mask", emkRegExpr, u"\\d+",
       [](auto* P) { EXPECT_THROW(P->SetEditMask(u"[a-"), EkxMaskEditError); }, emkRegExpr, u"\\d+"},
  };
  for (const SettingCase& c : cases) {
    // The rows share one editor, so each starts by setting its own kind and mask; the ASSERT keeps
    // a failed start from being mistaken for a failed change.
    Mask(c.mask, c.kind);
    ASSERT_EQ(Properties()->GetEditMask(), c.mask) << c.name;
    c.change(Properties());
    EXPECT_EQ(Properties()->GetMaskKind(), c.expectedKind) << c.name;
    EXPECT_EQ(Properties()->GetEditMask(), c.expectedMask) << c.name;
    // The mode object has to follow the kind, and the editor counts as masked exactly when a mask
    // is left: after the first row the kind is emkRegExpr, the mask empty and IsMasked() false.
    EXPECT_EQ(Edit->GetMode()->ImplementedKind(), c.expectedKind) << c.name;
    EXPECT_EQ(Edit->IsMasked(), *c.expectedMask != 0) << c.name;
  }
}

TEST_F(MaskEditTest, MaskSettingsAndTheirSideEffects) {
  // Only spaces: no mask, and the length limit holds.
  Properties()->SetEditMask(u"   ");
  Properties()->SetMaxLength(3);
  EXPECT_FALSE(Edit->IsMasked());
  Focus();
  Type(u"abcdef");
  EXPECT_EQ(Edit->GetText(), u"abc");

  // The same mask again is neither compiled nor reported.
  auto* detached = NewObject<TkxMaskEditProperties>(nullptr);
  int changes = 0;
  detached->SetOnPropertiesChanged([&](TObject*) { ++changes; });
  detached->SetMaskKind(emkRegExpr);
  detached->SetEditMask(u"\\d+");
  // One report for the kind and one for the mask; setting the same mask again leaves the count at
  // 2.
  EXPECT_EQ(changes, 2);
  detached->SetEditMask(u"\\d+");
  EXPECT_EQ(changes, 2);

  // Every error of the expression, each on its own line.
  try {
    // Parsing goes on after an error. Counting from 1, x is the 4th character of a{2x}b{3 y} and y
    // the 10th, the space being the 9th, which gives Char4 and Char10 in the message.
    detached->SetEditMask(u"a{2x}b{3 y}");
    ADD_FAILURE() << "no error";
  } catch (const EkxMaskEditError& E) {
    EXPECT_EQ(E.Message(), u"Regular expression errors:\r\nLine1, Char4: Illegal 'x'\r\n"
                           u"Line1, Char10: Illegal 'y'");
  }
  EXPECT_EQ(detached->GetEditMask(), u"\\d+");
  detached->Free();

  // A mask in force lifts the length limit and the automatic height while editing.
  Mask(kPhoneMask);
  EXPECT_EQ(Properties()->GetMaxLength(), 0);
  EXPECT_FALSE(Properties()->GetSupportedOperations().Contains(esoEditingAutoHeight));

  // Upper or lower case makes letters compare without case, for good.
  Properties()->SetCaseInsensitive(false);
  EXPECT_FALSE(Properties()->GetCaseInsensitive());
  Properties()->SetCharCase(ecUpperCase);
  EXPECT_TRUE(Properties()->GetCaseInsensitive());
  Properties()->SetCaseInsensitive(false);
  EXPECT_TRUE(Properties()->GetCaseInsensitive());
}

// --- the standard mode -----------------------------------------------------------------------------

TEST_F(MaskEditTest, TheUnfocusedEditorShowsNoBlanksTheFocusedOneShowsTheMask) {
  Other->SetFocus();
  Pump();
  Mask(kPhoneMask);
  // Three digits for ten cells: without focus neither underscores nor the opening parenthesis may
  // show, with focus the seven missing digits appear as underscores.
  Edit->SetEditValue(u"555");
  EXPECT_EQ(Shown().find(u'_'), String::npos) << utf8(Shown());
  EXPECT_EQ(Shown().find(u'('), String::npos) << utf8(Shown());
  Focus();
  EXPECT_EQ(Shown(), u"(555) ___-____");
  Properties()->SetAlwaysShowBlanksAndLiterals(true);
  Other->SetFocus();
  Pump();
  EXPECT_EQ(Shown(), u"(555) ___-____");
}

TEST_F(MaskEditTest, DigitsFillTheCellsAndSkipTheLiterals) {
  Mask(kPhoneMask);
  Properties()->SetBeepOnError(true);
  Focus();
  const unsigned beeps = kx::win::MessageBeepCount();
  // The a is dropped and the other ten characters are digits, one for each cell. The caret ends at
  // 14, behind the last cell, where there is no cell left to select.
  Type(u"55a51234567");
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps) << "a letter is dropped without a beep";
  EXPECT_EQ(Shown(), u"(555) 123-4567");
  EXPECT_EQ(Edit->GetText(), u"5551234567");
  EXPECT_EQ(SelStart(), 14);
  EXPECT_EQ(SelLength(), 0);

  // Shift+Delete without a selection is Backspace; Backspace blanks the cell before the caret.
  Press(VK_DELETE, true);
  EXPECT_EQ(Shown(), u"(555) 123-456_");
  Press(VK_BACK);
  EXPECT_EQ(Shown(), u"(555) 123-45__");
  EXPECT_EQ(SelStart(), 12);

  // Left and Right walk over the literals; Up and Down do nothing.
  Press(VK_LEFT);
  // From 12 the caret goes to 11 and 10, and then to 8, since 9 is the hyphen; Right jumps back
  // from 8 to 10.
  Press(VK_LEFT);
  Press(VK_LEFT);
  EXPECT_EQ(SelStart(), 8) << "over the hyphen";
  Press(VK_UP);
  Press(VK_DOWN);
  EXPECT_EQ(SelStart(), 8);
  // On a cell the caret is a selection one character long, so the next key overwrites that cell.
  EXPECT_EQ(SelLength(), 1);
  Press(VK_RIGHT);
  EXPECT_EQ(SelStart(), 10);

  // Tab and Escape characters never reach the text.
  SendMessageW(Inner(), WM_CHAR, u'\t', 0);
  SendMessageW(Inner(), WM_CHAR, 0x1B, 0);
  EXPECT_EQ(Shown(), u"(555) 123-45__");
}

TEST_F(MaskEditTest, BackspaceOnTheFirstCellBlanksItAndStays) {
  Mask(kPhoneMask);
  Focus();
  Type(u"5");
  Press(VK_HOME);
  EXPECT_EQ(SelStart(), 1) << "Home passes the opening literal";
  // No cell lies before position 1, so Backspace blanks the cell the caret is on and the caret
  // stays there.
  Press(VK_BACK);
  EXPECT_EQ(Shown(), u"(___) ___-____");
  EXPECT_EQ(SelStart(), 1);
  EXPECT_EQ(SelLength(), 1);
}

TEST_F(MaskEditTest, AnUnfilledValueIsInvalidUnlessBlanksAreIgnoredAndAllAreBlank) {
  Mask(kPhoneMask);
  Focus();
  Type(u"555");
  try {
    // With true a refusal is raised as an exception; with false, as further down, it comes back as
    // the result.
    Edit->ValidateEdit(true);
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"The edit value is invalid");
  }
  // The refused text comes back selected: typing replaces it.
  EXPECT_EQ(SelLength(), 14);
  Type(u"5551234567");
  EXPECT_EQ(Shown(), u"(555) 123-4567");
  EXPECT_TRUE(Edit->ValidateEdit(false));

  Properties()->SetIgnoreMaskBlank(true);
  Edit->SetText(u"");
  Focus();
  Type(u"5");
  EXPECT_FALSE(Edit->ValidateEdit(false)) << "partly filled";
  // Typing 5 moved the caret to the second cell, so Left returns to the filled one and Delete
  // blanks it. IgnoreMaskBlank excuses only a mask with no cell filled.
  Press(VK_LEFT);
  Press(VK_DELETE);
  EXPECT_EQ(Shown(), u"(___) ___-____");
  EXPECT_TRUE(Edit->ValidateEdit(false)) << "all blank";
}

TEST_F(MaskEditTest, AMaskedSetTextAlwaysSucceedsAndKeepsWhatFits) {
  Mask(kPhoneMask);
  EXPECT_EQ(Edit->Perform(WM_SETTEXT, 0, u"abc"), 1);
  // None of the letters fits a digit cell, yet the message still reports success; the text holds
  // at most spaces for the blank cells.
  EXPECT_EQ(Edit->GetText().find_first_not_of(u' '), String::npos) << utf8(Edit->GetText());
  EXPECT_EQ(Edit->Perform(WM_SETTEXT, 0, u"5551234567"), 1);
  EXPECT_EQ(Edit->GetText(), u"5551234567");
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"5551234567");
}

// While a key activates a masked editor the inner edit draws nothing; the key goes into the mask.
TEST_F(MaskEditTest, AnActivatingKeyIsTypedIntoTheMaskWithoutDrawingBetween) {
  Other->SetFocus();
  Pump();
  Mask(kPhoneMask);
  std::vector<bool> visibleWhileTyping;
  // Samples the inner window's visibility at each change, which is while the key is being typed;
  // it must be hidden then and visible again at the end.
  Properties()->SetOnChange([&](TObject*) { visibleWhileTyping.push_back(IsWindowVisible(Inner()) != 0); });
  TkxCustomEditData* data = nullptr;
  Edit->ActivateByKey(u'5', data);
  Pump();
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Shown(), u"(5__) ___-____");
  ASSERT_FALSE(visibleWhileTyping.empty());
  EXPECT_FALSE(visibleWhileTyping.back());
  EXPECT_TRUE(IsWindowVisible(Inner()));
  delete data;
}

// --- the regular-expression modes ------------------------------------------------------------------

TEST_F(MaskEditTest, AnExpressionRefusesWhatItCannotContinueWith) {
  Mask(u"\\d+", emkRegExpr);
  Properties()->SetBeepOnError(true);
  Focus();
  const unsigned beeps = kx::win::MessageBeepCount();
  // 1 and 2 are taken, a is refused with one beep, and 3 goes on from 12. In the standard mode a
  // refused letter makes no beep.
  Type(u"12a3");
  EXPECT_EQ(Shown(), u"123");
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 1);
  Press(VK_HOME);
  Press(VK_RIGHT);
  Press(VK_DELETE);
  EXPECT_EQ(Shown(), u"13") << "the rest still matches";
  EXPECT_EQ(Edit->GetText(), u"13");
  Type(u"x");
  EXPECT_EQ(Shown(), u"13");
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 2);
  // A caret put from outside is where the next key goes.
  Edit->SetSelStart(1);
  // An expression inserts where the standard mask overwrites: 9 goes between 1 and 3.
  Type(u"9");
  EXPECT_EQ(Shown(), u"193");
}

TEST_F(MaskEditTest, AClickPutsTheOverwriteCellUnderTheMouse) {
  Mask(kPhoneMask);
  Focus();
  Type(u"5551234567");
  const POINT p = At(Edit->GetInnerControl(), Edit->GetInnerControl()->GetWidth() / 4, 5);
  kx::win::InjectClick(p);
  Pump();
  EXPECT_GT(SelStart(), 0);
  EXPECT_EQ(SelLength(), 1);
  // Which cell a quarter of the width hits depends on the font, so the position is read back
  // rather than worked out.
  const int cell = SelStart();
  Type(u"0");
  EXPECT_EQ(Shown()[static_cast<std::size_t>(cell)], u'0') << utf8(Shown());
}

// Backspace whose rest no longer fits drops the rest; the automaton follows the text that stays.
TEST_F(MaskEditTest, ABackspaceThatBreaksTheRestDropsIt) {
  Mask(u"abc", emkRegExpr);
  Focus();
  Type(u"abc");
  Press(VK_LEFT);
  // Left puts the caret before c, and Backspace takes the b. The ac that would remain does not fit
  // the expression, so c goes too. Typing bc afterwards works only if the matcher stands behind
  // the a again.
  Press(VK_BACK);
  EXPECT_EQ(Shown(), u"a");
  Type(u"bc");
  EXPECT_EQ(Shown(), u"abc");
}

TEST_F(MaskEditTest, TheExtendedModeTypesTheForcedLetters) {
  Mask(u"A\\dB", emkRegExprEx);
  Properties()->SetBeepOnError(true);
  // An empty text here is already A, because the expression allows nothing else in first place.
  EXPECT_EQ(Edit->GetMode()->GetEmptyString(), u"A");
  EXPECT_EQ(Properties()->GetEmptyString(), u"A");
  Focus();
  EXPECT_EQ(Shown(), u"A");
  Press(VK_END);
  // After A5 only B can follow, so the mode adds it by itself and the caret ends behind it at 3.
  Type(u"5");
  EXPECT_EQ(Shown(), u"A5B");
  EXPECT_EQ(SelStart(), 3);

  const unsigned beeps = kx::win::MessageBeepCount();
  Press(VK_BACK);
  EXPECT_EQ(Shown(), u"A") << "the digit goes with the letter it brought";
  // The A is forced and cannot be removed, so Backspace behind it, Delete before it and a digit
  // typed in front of it each change nothing and beep once.
  Press(VK_BACK);
  EXPECT_EQ(Shown(), u"A");
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 1);
  Press(VK_HOME);
  Press(VK_DELETE);
  EXPECT_EQ(Shown(), u"A");
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 2);
  Type(u"7");
  EXPECT_EQ(Shown(), u"A") << "nothing goes before the forced letter";
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 3);

  // A selection from the start keeps the forced letter and types behind it.
  Edit->SelectAll();
  Type(u"7");
  EXPECT_EQ(Shown(), u"A7B");
  EXPECT_TRUE(Edit->ValidateEdit(false));
}

TEST_F(MaskEditTest, AnEmptyTextIsFullValidInBothExpressionModes) {
  for (TkxEditMaskKind kind : {emkRegExpr, emkRegExprEx}) {
    Mask(u"\\d{3}", kind);
    EXPECT_TRUE(Edit->GetMode()->IsFullValidText(u"")) << kind;
    EXPECT_FALSE(Edit->GetMode()->IsFullValidText(u"12")) << kind;
    EXPECT_TRUE(Edit->GetMode()->IsFullValidText(u"123")) << kind;
  }
}

// --- faults and hostile input ----------------------------------------------------------------------

// A kind changed together with a mask that kind cannot compile: the caller hears of it, and the
// editor is left unmasked with every lock free.
TEST_F(MaskEditTest, AFailedKindChangeLeavesAnUnmaskedEditorAndNoLocks) {
  Mask(kPhoneMask);
  Properties()->BeginUpdate();
  // Under the lock nothing is compiled yet. As an expression, [a- is an unclosed set, so the
  // failure comes out of EndUpdate, once the kind is emkRegExpr, and the locks have to be released
  // although it throws.
  Properties()->SetEditMask(u"[a-");
  Properties()->SetMaskKind(emkRegExpr);
  EXPECT_THROW(Properties()->EndUpdate(), EkxMaskEditError);
  EXPECT_FALSE(Properties()->ChangedLocked());
  EXPECT_FALSE(Edit->AreChangeEventsLocked());
  EXPECT_FALSE(Edit->IsMasked());
  EXPECT_FALSE(Edit->GetMode()->IsCompiled());

  Focus();
  Type(u"x(1");
  EXPECT_EQ(Edit->GetText(), u"x(1");
  Properties()->SetMaxLength(2);
  EXPECT_EQ(Properties()->GetMaxLength(), 2);
  Mask(u"\\d+", emkRegExpr);
  EXPECT_TRUE(Edit->IsMasked());
}

TEST_F(MaskEditTest, HostileMasksFailCleanlyOrGiveAWorkingEditor) {
  const String deep = String(5000, u'(') + u"a" + String(5000, u')');
  const String wide = [] {
    String s;
    for (int i = 0; i < 20000; ++i) s += u"a|";
    return s + u"a";
  }();
  const std::vector<std::pair<TkxEditMaskKind, String>> masks = {
      {emkRegExpr, deep},          {emkRegExprEx, deep},         {emkRegExpr, u"(a*)*b{0,60000}"},
      {emkRegExprEx, u"((a?){200})*"}, {emkRegExpr, wide},        {emkRegExpr, u"\\"},
      {emkRegExprEx, u"'"},        {emkRegExpr, u"[\\x"},        {emkRegExprEx, u"(x)\\9"},
      {emkStandard, String(100000, u'0')}, {emkStandard, u"!;1;"}, {emkStandard, u"\\"},
  };
  for (const auto& [kind, mask] : masks) {
    Other->SetFocus();
    Pump();
    Edit->SetText(u"");
    // Clears the old mask before the kind changes, so each row starts unmasked and a refused mask
    // leaves an empty one, as checked below. The kind is set outside an update so that a bad mask
    // throws from SetEditMask.
    Mask(u"", emkStandard);
    Properties()->SetMaskKind(kind);
    bool compiled = true;
    try {
      Properties()->SetEditMask(mask);
    } catch (const EkxMaskEditError&) {
      compiled = false;
    }
    EXPECT_EQ(Properties()->GetEditMask(), compiled ? mask : String()) << utf8(mask.substr(0, 20));
    Focus();
    Type(u"a0a");
    Press(VK_LEFT);
    Press(VK_BACK);
    Press(VK_END);
    // Three characters are typed, and a standard mask can hold no more than it has cells, so the
    // larger of the mask's length and 3 bounds the text. For a mask of a single backslash the
    // bound is 3.
    EXPECT_LE(Edit->GetText().size(), std::max<std::size_t>(mask.size(), 3)) << utf8(mask.substr(0, 20));
  }
}

// The clipboard keys reach the editor's paste and cut, which the mask governs.
TEST_F(MaskEditTest, PasteAndCutByKeyGoThroughTheMask) {
  Mask(kPhoneMask);
  Focus();
  SetClipboardText(u"5551234567");
  Press(VK_HOME);
  PressWith(VK_CONTROL, 'V');
  EXPECT_EQ(Shown(), u"(555) 123-4567");
  // A cut copies the cells and leaves them blank; Shift+Insert pastes them back.
  Edit->SetSelection(6, 3);
  PressWith(VK_CONTROL, 'X');
  EXPECT_EQ(ClipboardText(), u"123");
  EXPECT_EQ(Shown(), u"(555) ___-4567");
  Edit->SetSelection(6, 1);
  PressWith(VK_SHIFT, VK_INSERT);
  EXPECT_EQ(Shown(), u"(555) 123-4567");
  Edit->SetSelection(1, 3);
  // With a selection Shift+Delete is a cut; without one it acts as Backspace, as the digits test
  // shows.
  PressWith(VK_SHIFT, VK_DELETE);
  EXPECT_EQ(ClipboardText(), u"555");
  EXPECT_EQ(Shown(), u"(___) 123-4567");

  // A regular expression takes what it accepts of the pasted text.
  Mask(u"\\d+", emkRegExpr);
  Edit->SetText(u"");
  Focus();
  SetClipboardText(u"45x6");
  PressWith(VK_CONTROL, 'V');
  EXPECT_EQ(Edit->GetText(), u"456");
}

// A paste keeps only what the mask takes: the standard mask's cells refuse what they do not take,
// the expressions keep the accepted characters and complete the forced ones.
TEST_F(MaskEditTest, APasteKeepsOnlyWhatTheMaskTakes) {
  struct TRow {
    TkxEditMaskKind Kind;
    const char16_t* Mask;
    UINT Caret;
    const char16_t* Pasted;
    const char16_t* Shown;
  };
  // In the first row a is dropped, so nine digits remain for ten cells and the last stays blank.
  // In the fourth, 1 and 2 do not fit the two letter cells and go on to the digit cells, after
  // which a and b find no cell. With A\dB and x7, x is dropped, 7 is taken and the forced B
  // follows.
  const TRow rows[] = {
      {emkStandard, kPhoneMask, VK_HOME, u"55a1234567", u"(551) 234-567_"},
      {emkStandard, u"999", VK_HOME, u"1a2", u"12_"},
      {emkStandard, u"999", VK_HOME, u"abc", u"___"},
      {emkStandard, u"LL00", VK_HOME, u"12ab", u"__12"},
      {emkRegExpr, u"[a-c]+", VK_END, u"abxc", u"abc"},
      {emkRegExprEx, u"A\\dB", VK_END, u"x7", u"A7B"},
      {emkRegExprEx, u"A\\dB", VK_END, u"x", u"A"},
  };
  for (const TRow& row : rows) {
    const String pasted = row.Pasted;
    SCOPED_TRACE(std::string(pasted.begin(), pasted.end()));
    Edit->SetText(u"");
    Mask(row.Mask, row.Kind);
    Focus();
    Press(row.Caret);
    SetClipboardText(row.Pasted);
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(Shown(), row.Shown);
    Other->SetFocus();
    Pump();
  }
}

TEST_F(MaskEditTest, AHugePasteIsLaidIntoTheMask) {
  const String digits = [] {
    String s;
    for (int i = 0; i < 100000; ++i) s += static_cast<Char>(u'0' + i % 10);
    return s;
  }();
  Mask(u"\\d+", emkRegExpr);
  Focus();
  Edit->SetSelText(digits);
  EXPECT_EQ(Edit->GetText(), digits);
  // The caret is behind the inserted text and the expression still accepts more, so exactly one
  // character is added.
  Type(u"7");
  EXPECT_EQ(Edit->GetText().size(), digits.size() + 1);

  Edit->SetText(u"");
  Mask(kPhoneMask);
  Focus();
  Press(VK_HOME);
  Edit->SetSelText(digits);
  // The first ten digits, 0 to 9, fill the ten cells; the rest have nowhere to go.
  EXPECT_EQ(Shown(), u"(012) 345-6789");
}

// The inner edit's undo by the keyboard is heard by the mask, which goes on from the text it left.
TEST_F(MaskEditTest, AnUndoByTheKeyboardLeavesTheMaskInStepWithTheText) {
  Mask(u"'a'\\d'b'", emkRegExprEx);
  Focus();
  Edit->SelectAll();
  Type(u"5");
  ASSERT_EQ(Shown(), u"a5b");
  // Alt+Backspace is the standard edit control's undo key, so Alt is held around the key press.
  kx::win::InjectKey(VK_MENU, true);
  Press(VK_BACK);
  kx::win::InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Shown(), u"a");
  // The digit is accepted only if the mask has gone back to just behind the a; from behind the b
  // it would have nothing left to take.
  Type(u"7");
  EXPECT_EQ(Shown(), u"a7b");
}

} // namespace
