// A text editor kind that holds a number: its numeric display text and the thousand separators
// regrouped while the operator types.

#include "editors/kxTextEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/input.h"
#include "platform/win/winuser_controls.h"

namespace {

// Both answers are yes whatever the focus or the value, which switches on the numeric display text
// and the regrouping in the inherited code. Nothing else is overridden, so the tests see the base
// classes at work.
class TNumberEditProperties : public TkxTextEditProperties {
  KX_CLASS(TNumberEditProperties, TkxTextEditProperties)
  using TkxTextEditProperties::TkxTextEditProperties;
  bool HasNumericValue() override { return true; }
  bool NeedsThousandSeparators(bool) override { return true; }
};
KX_CLASS_INFO(TNumberEditProperties) {}

class TNumberEdit : public TkxTextEdit {
  KX_CLASS(TNumberEdit, TkxTextEdit)
  using TkxTextEdit::TkxTextEdit;
  // The editor takes its properties from the class named here, so this override is what brings the
  // two number answers into it.
  TkxCustomEditPropertiesClass GetPropertiesClass() const override { return TNumberEditProperties::StaticClass(); }
};
KX_CLASS_INFO(TNumberEdit) {}

class TextEditNumbersTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    // The expected texts are written with a comma and a point. Without these two lines the results
    // would depend on what the global settings happen to hold.
    FormatSettings.ThousandSeparator = u',';
    FormatSettings.DecimalSeparator = u'.';
  }
  void TearDown() override {
    // FormatSettings is global, so the saved copy goes back here; otherwise later tests in the
    // same process would run with the changed separators.
    FormatSettings = FSaved;
    EditorsOnScreenTest::TearDown();
  }
  // The key goes down and up, and the pump then lets the focused control handle both before the
  // next expectation reads it.
  void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }

  // Initialised when the fixture is constructed, which is before SetUp, so it holds the settings
  // from before the test changed them.
  TFormatSettings FSaved = FormatSettings;
};

TEST_F(TextEditNumbersTest, SeparatorsGoInFrontOfEveryThirdDigitOfTheIntegerPart) {
  // Old separators are dropped before grouping: 1,2,34,5 counts as 12345 and becomes 12,345.
  // Decimals, exponent and surrounding blanks stay as they are, and in 12x3456 the digits after
  // the x are grouped by themselves.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"1234567", u"1,234,567"},  {u"123", u"123"},           {u"-1234.5678", u"-1,234.5678"},
      {u"1,2,34,5", u"12,345"},    {u"  12345  ", u"  12,345  "}, {u"12345e10", u"12,345e10"},
      {u".5", u".5"},              {u"", u""},                {u"12x3456", u"12x3,456"},
  };
  for (const auto& [text, regrouped] : cases) EXPECT_EQ(kxRegroupThousandSeparators(text), regrouped) << utf8(text);
}

TEST_F(TextEditNumbersTest, TypingRegroupsTheNumberAndTheCaretKeepsItsPlace) {
  auto* form = NewObject<TForm>(nullptr);
  form->SetBounds(100, 100, 400, 200);
  auto* edit = NewObject<TNumberEdit>(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 200, 24);
  form->Show();
  edit->SetFocus();
  Pump();
  kx::win::InjectText(u"12345");
  Pump();
  EXPECT_EQ(edit->GetText(), u"12,345");
  // Five digits and one separator: the comma counts as a position, so the caret at the end is at
  // 6.
  EXPECT_EQ(edit->GetSelStart(), 6);

  Press(VK_BACK);
  EXPECT_EQ(edit->GetText(), u"1,234");
  EXPECT_EQ(edit->GetSelStart(), 5);
  // The caret stands between the 1 and the comma of 1,234; the 9 goes in there, giving 19,234 with
  // the caret at 2.
  edit->SetSelection(1, 0);
  kx::win::InjectText(u"9");
  Pump();
  EXPECT_EQ(edit->GetText(), u"19,234");
  EXPECT_EQ(edit->GetSelStart(), 2) << "after the typed digit, not after the moved separator";

  // What is no number stays as typed.
  edit->SetSelection(6, 0);
  kx::win::InjectText(u"x");
  Pump();
  EXPECT_EQ(edit->GetText(), u"19,234x");
  form->Free();
}

// Focused, a number is written with the provider's precision and grouped; unfocused, in the
// display format; what is neither number nor text cannot be shown as a number.
TEST_F(TextEditNumbersTest, ANumberIsShownByTheFormatsOfTheFocus) {
  // With no owner given, the object belongs to the test, which frees it at the end.
  auto* properties = NewObject<TNumberEditProperties>(static_cast<TPersistent*>(nullptr));
  struct Case {
    Variant value;
    bool focused;
    const char16_t* display;
  };
  properties->SetDisplayFormat(u"0.00");
  const Case cases[] = {
      {1234567.5, true, u"1,234,567.5"}, {1234567.5, false, u"1234567.50"}, {String(u"-98765"), true, u"-98,765"},
      {Null(), true, u""},               {String(u"abc"), true, u"abc"},
  };
  for (const Case& c : cases) {
    Variant display;
    properties->PrepareDisplayValue(c.value, display, c.focused);
    EXPECT_EQ(VarToStr(display), c.display) << utf8(VarToStr(c.value)) << c.focused;
  }
  properties->SetUseDisplayFormatWhenEditing(true);
  Variant display;
  properties->PrepareDisplayValue(2.5, display, true);
  EXPECT_EQ(VarToStr(display), u"2.50") << "the edit format follows the display format";
  // The date's number 1.0 would convert easily, so it is the variant's type that decides here and
  // not its value.
  EXPECT_THROW(properties->PrepareDisplayValue(VarFromDateTime(1.0), display, true), EConvertError);
  properties->Free();
}

} // namespace
