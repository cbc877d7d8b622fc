/*
 * Checks how a mask text is compiled into positions, and how texts are then laid into it, taken
 * out again and validated. One mask object lives through each test, and Compile replaces what the
 * one before left in it, so the other calls depend on the latest Compile. The calls change the
 * string they are given, and the tests compare that string afterwards. A helper writes the
 * compiled positions as a short text, so a whole mask is checked in one comparison.
 */
#include "editors/kxStandardMask.h"
#include "editors/tests/TestSupport.h"

namespace {

class StandardMask : public EditorsTest {
protected:
  // The text is taken by value because Format changes it in place. FMask stays compiled with AMask
  // afterwards, and the tests rely on that when they go on with Format2 or EmptyString.
  String Formatted(const String& AMask, String AText, bool AChangeCharCase = true, bool AMatch = false) {
    FMask.Compile(AMask);
    FMask.Format(AText, AChangeCharCase, AMatch);
    return AText;
  }
  TkxStandardMask FMask;
};

// What each position of a compiled mask is: a literal character, or the class letter of a mask
// position (upper case when required) with its case control.
String Layout(const TkxStandardMask& AMask) {
  String text;
  for (int i = 0; i < AMask.GetCount(); ++i) {
    TkxStandardMaskCustomItem* item = AMask.GetItem(i);
    if (auto* literal = dynamic_cast<TkxStandardMaskLiteralItem*>(item)) {
      text += u'\'';
      text += literal->GetLiteral();
      continue;
    }
    // What is not a literal is taken to be a mask position without a check, so a new kind of item
    // would need its own branch before this line.
    auto* many = static_cast<TkxStandardMaskManyItem*>(item);
    // The first cast that fits wins, so a class derived from another must be asked for before its
    // base.
    Char kind = dynamic_cast<TkxStandardMaskNumericSymbolItem*>(item)  ? u'#'
                : dynamic_cast<TkxStandardMaskNumericItem*>(item)      ? u'n'
                : dynamic_cast<TkxStandardMaskAlphaItem*>(item)        ? u'l'
                : dynamic_cast<TkxStandardMaskAlphaNumericItem*>(item) ? u'a'
                                                                       : u'c';
    // The symbol # has no upper case: the same subtraction would turn it into character 3.
    if (!many->GetOptional() && kind != u'#') kind = kind - u'a' + u'A';
    text += kind;
    if (many->GetCaseControl() == ccUpperCase) text += u'>';
    if (many->GetCaseControl() == ccLowerCase) text += u'<';
  }
  return text;
}

} // namespace

TEST_F(StandardMask, CompilesPositionsLiteralsAndTheTrailingSections) {
  struct CompileCase {
    const char16_t* Mask;
    const char16_t* Layout;
    bool Leading, Save;
    Char Blank;
  };
  const CompileCase cases[] = {
      {u"!99/99/9999;1; ", u"nn'/nn'/nnnn", true, true, u' '},
      {u"(999) 000-0000;0;_", u"'(nnn')' NNN'-NNNN", false, false, u'_'},
      {u"0;0", u"N", false, false, u'_'},
      {u"\\;0", u"';N", false, true, u'_'},
      {u"#LlAaCcX", u"#LlAaCc'X", false, true, u'_'},
      {u">L<l<>L", u"L>l<L", false, true, u'_'},
      {u"0;1;*", u"N", false, true, u'*'},
      {u"0;2", u"N';'2", false, true, u'_'},
      {u"9:9;", u"n':n';", false, true, u'_'},
      {u"0\\", u"N", false, true, u'_'},
  };
  for (const CompileCase& c : cases) {
    // Compiles a mask that sets the leading flag, drops the literals and changes the blank, so a
    // case passes only if the next Compile resets what its own mask does not name.
    FMask.Compile(u"!0;0;#");
    FMask.Compile(c.Mask);
    EXPECT_EQ(Layout(FMask), c.Layout) << utf8(c.Mask);
    EXPECT_EQ(FMask.GetLeading(), c.Leading) << utf8(c.Mask);
    EXPECT_EQ(FMask.GetSaveLiteralCharacters(), c.Save) << utf8(c.Mask);
    EXPECT_EQ(FMask.GetBlank(), c.Blank) << utf8(c.Mask);
    EXPECT_EQ(FMask.GetMask(), c.Mask);
  }
  // The separators are the locale's at compile time.
  FormatSettings.DateSeparator = u'.';
  FormatSettings.TimeSeparator = u'-';
  FMask.Compile(u"99/99 99:99");
  EXPECT_EQ(FMask.FullEmptyString(), u"__.__ __-__");
  // An escaped separator is the character itself.
  FMask.Compile(u"99\\/99\\:99");
  EXPECT_EQ(FMask.FullEmptyString(), u"__/__:__");
  String text = u"1/2:3";
  FMask.Format(text, true, false);
  EXPECT_EQ(text, u"1_/2_:3_");
}

TEST_F(StandardMask, LaysTextIntoTheMaskAndBackIntoTheEditorsText) {
  EXPECT_EQ(Formatted(u"(999) 000-0000;0;_", u"5551234567"), u"(555) 123-4567");
  EXPECT_EQ(Formatted(u"(999) 000-0000;0;_", u"(555) 123-4567", true, true), u"(555) 123-4567");
  String text = u"(555) 123-4567";
  FMask.Format2(text);
  EXPECT_EQ(text, u"5551234567");
  // The literals are not saved under this mask, so the empty text is one space for each of the ten
  // digits, while the full one shows literals and blanks.
  EXPECT_EQ(FMask.EmptyString(), String(10, u' '));
  EXPECT_EQ(FMask.FullEmptyString(), u"(___) ___-____");

  FMask.Compile(u"!99/99/9999;1; ");
  EXPECT_EQ(FMask.EmptyString(), u"  /  /    ");
  text = u"1_/02/2024";
  FMask.Format2(text);
  EXPECT_EQ(text, u"1_/02/2024");
  FMask.Compile(u"99/99/9999;1;_");
  text = u"1_/02/20";
  FMask.Format2(text);
  // The mask's blank becomes a space in the editor's text. Under the mask before, whose blank is a
  // space, the same underscore was kept.
  EXPECT_EQ(text, u"1 /02/20");
}

// A typed literal moves on to its place, so 1/2/2024 gives 1_/2_/2024. A leading ! fills from the
// right: 123 in 00-00 gives _1-23. A letter among digits is dropped, but a space uses up its
// position.
TEST_F(StandardMask, FormatsForwardAndFromTheRight) {
  struct FormatCase {
    const char16_t* Mask;
    const char16_t* Text;
    bool ChangeCase;
    const char16_t* Result;
  };
  const FormatCase cases[] = {
      {u">LL<ll", u"abCD", true, u"ABcd"},
      {u">LL<ll", u"abCD", false, u"abCD"},
      {u"000", u"12", true, u"12_"},
      {u"!000", u"12", true, u"_12"},
      {u"!00-00", u"123", true, u"_1-23"},
      {u"000", u"1a2", true, u"12_"},
      {u"000", u"1 2", true, u"1_2"},
      {u"000", u"1234", true, u"123"},
      {u"99/99/9999", u"1/2/2024", true, u"1_/2_/2024"},
      {u"ll", u"\u00E9a", true, u"a_"},
      {u"cc", u"\u00E9a", true, u"\u00E9a"},
      {u"##", u"-5", true, u"-5"},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(Formatted(c.Mask, c.Text, c.ChangeCase), c.Result) << utf8(c.Mask) << " " << utf8(c.Text);
}

TEST_F(StandardMask, ValidatesTextsPositionByPosition) {
  struct ValidCase {
    const char16_t* Mask;
    const char16_t* Text;
    bool Valid, FullValid;
  };
  const ValidCase cases[] = {
      {u"09", u"1_", true, true},        {u"09", u"_1", true, false},      {u"09", u" 1", true, false},
      {u"09", u"1", true, false},        {u"09", u"123", false, false},    {u"09", u"a1", false, false},
      {u"(000)", u"(12)", false, false}, {u"(000)", u"(123)", true, true}, {u"##", u"__", true, true},
  };
  for (const ValidCase& c : cases) {
    FMask.Compile(c.Mask);
    String text = c.Text;
    EXPECT_EQ(FMask.IsValid(text), c.Valid) << utf8(c.Mask) << " " << utf8(c.Text);
    // The text is set again because the check before may have changed it, as IsFullValid does
    // below when it turns ab into AB.
    text = c.Text;
    EXPECT_EQ(FMask.IsFullValid(text), c.FullValid) << utf8(c.Mask) << " " << utf8(c.Text);
  }
  FMask.Compile(u">LL");
  String text = u"ab";
  EXPECT_TRUE(FMask.IsFullValid(text));
  EXPECT_EQ(text, u"AB");
}
