/*
 * Exercises TkxRegExpr from source text to typed input: which sources compile, which messages the
 * others raise, and how a compiled expression follows text one character at a time. The fixture
 * holds one FExpr; tests compile into it through Errors or Compile, then walk it with Next and
 * Prev, or with Matches for a whole text. Stepping needs a successful compile first, and a failed
 * compile drops the expression that was there before. The switch for typing forced literals stays
 * on across compiles, so the order of calls within a test matters.
 */
#include <vector>

#include "editors/kxRegExpr.h"
#include "editors/tests/TestSupport.h"

namespace {

class RegExpr : public EditorsTest {
protected:
  // The full messages of the errors compiling ASource raises; empty when it compiles.
  std::vector<String> Errors(const String& ASource) {
    // The stream lives only until this method returns, yet a later test reads FExpr.Stream() after
    // that, so FExpr must not depend on this object staying alive.
    TStringStream source(ASource, TEncoding::UTF8());
    try {
      FExpr.Compile(&source);
    } catch (const EkxRegExprError& E) {
      EXPECT_EQ(E.GetErrors()->GetCount() > 0, true);
      std::vector<String> result;
      for (int i = 0; i < E.GetErrors()->GetCount(); ++i)
        result.push_back(E.GetErrors()->GetItem(i)->FullMessage());
      // A failed compile must leave nothing usable behind, even if an earlier source had compiled.
      EXPECT_FALSE(FExpr.IsCompiled());
      return result;
    }
    EXPECT_TRUE(FExpr.IsCompiled());
    return {};
  }

  // ASSERT_EQ leaves only this helper when it fails; the calling test carries on with an FExpr
  // that is not compiled. The assertion also needs a void function, which is why Errors, returning
  // a value, uses EXPECT checks.
  void Compile(const String& ASource) { ASSERT_EQ(Errors(ASource), std::vector<String>{}) << utf8(ASource); }

  // Whether the whole text is accepted character by character and ends in a match.
  bool Matches(const String& AText) {
    // Going back to the start lets one compiled expression be tried against many texts in a row.
    FExpr.Reset();
    // Next takes the character by reference and may overwrite it, so the loop works on a copy and
    // AText stays as it was.
    for (Char c : AText)
      if (!FExpr.Next(c)) return false;
    // Text that is accepted so far but incomplete fails here: for a{2,4}, "a" steps without
    // refusal but is not final.
    return FExpr.IsFinal();
  }

  TkxRegExpr FExpr;
};

// Errors lists the complete messages in the order they are raised, so an additional or missing
// message fails the case too.
struct ErrorCase {
  const char16_t* Source;
  std::vector<String> Errors;
};

} // namespace

// Positions count from 1, and a missing closing character is reported one past the end: "a{2" has
// three characters and gives Char4. After a line break the column starts again, so "[c" on the
// second line gives Line2, Char3. Scanning goes on after an illegal character, which is how
// "a{2x}b{3 y}" yields two errors.
TEST_F(RegExpr, ReportsScannerErrorsWithTheirPositions) {
  const ErrorCase cases[] = {
      {u"", {u"The source stream is empty"}},
      {u" \t\r\n ", {u"The source stream is empty"}},
      {u"(((a", {u"Missing ')'"}},
      {u"a)", {u"Unnecessary ')'"}},
      {u"[abc", {u"Line1, Char5: Missing ']'"}},
      {u"a{2", {u"Line1, Char4: Missing '}'"}},
      {u"'abc", {u"Line1, Char5: Missing '''"}},
      {u"a{2'}", {u"Line1, Char4: Illegal '''"}},
      {u"a{2x}b{3 y}", {u"Line1, Char4: Illegal 'x'", u"Line1, Char10: Illegal 'y'"}},
      {u"\\ a", {u"Line1, Char2: The space character is not allowed after '\\'"}},
      {u"\\x4", {u"Line1, Char4: Hexadecimal number expected"}},
      {u"\\x4g", {u"Line1, Char4: Hexadecimal number expected but 'g' found"}},
      {u"ab\r\n[c", {u"Line2, Char3: Missing ']'"}},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(Errors(c.Source), c.Errors) << utf8(c.Source);
  // The last case failed to compile, and a failed compile leaves no stream to read.
  EXPECT_EQ(FExpr.Stream(), nullptr);
}

// Errors point at the lexem that breaks the rule, counted from 1: in "(a?)+" that is the '+' at
// Char5. Errors found only at the end of the source have no lexem to point at and carry no
// position, as with "a|". A reference may only name a group already seen, so "\\1(ab)" is refused
// although the group follows.
TEST_F(RegExpr, ReportsParserErrorsAtTheirLexems) {
  const ErrorCase cases[] = {
      {u"?a", {u"Line1, Char1: Illegal quantifier '?'"}},
      {u"x**", {u"Line1, Char3: The '*' quantifier cannot be applied here"}},
      {u"(a?)+", {u"Line1, Char5: The '+' quantifier cannot be applied here"}},
      {u"a{,2}", {u"Line1, Char2: Incorrect parameter quantifier"}},
      {u"a{3,2}", {u"Line1, Char2: Incorrect parameter quantifier"}},
      {u"a{2}{1,2,3}", {u"Line1, Char5: Incorrect parameter quantifier"}},
      {u"{2}", {u"Line1, Char1: Incorrect parameter quantifier"}},
      {u"\\", {u"The alternative should not be empty"}},
      {u"a?{2}", {u"Line1, Char3: The parameter quantifier cannot be applied here"}},
      {u"a*{2,}", {u"Line1, Char3: The parameter quantifier cannot be applied here"}},
      // An unbounded repetition of a group that can match nothing would loop without reading.
      {u"(a?){2,}", {u"Line1, Char5: The parameter quantifier cannot be applied here"}},
      {u"((a|b?)){1,}", {u"Line1, Char9: The parameter quantifier cannot be applied here"}},
      {u"\\1(ab)", {u"Line1, Char2: Too big reference number"}},
      {u"(a)\\2", {u"Line1, Char5: Too big reference number"}},
      {u"[]", {u"Line1, Char2: Can't create empty enumeration"}},
      {u"[^]", {u"Line1, Char3: Can't create empty enumeration"}},
      {u"[c-a]",
       {u"Line1, Char4: The starting character of the subrange must be less than the finishing one"}},
      {u"[a-a]",
       {u"Line1, Char4: The starting character of the subrange must be less than the finishing one"}},
      {u"[a-c-e]", {u"Line1, Char5: Illegal '-'"}},
      {u"[a-c--e]", {u"Line1, Char5: Illegal '-'", u"Line1, Char6: Illegal '-'"}},
      {u"|a", {u"Line1, Char1: The alternative should not be empty"}},
      {u"a|", {u"The alternative should not be empty"}},
      {u"(a|)", {u"Line1, Char4: The block should not be empty"}},
      {u"()", {u"Line1, Char2: The block should not be empty"}},
      {u")(a", {u"Line1, Char1: Illegal ')'"}},
      {u"a|?", {u"Line1, Char3: Illegal quantifier '?'", u"The alternative should not be empty"}},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(Errors(c.Source), c.Errors) << utf8(c.Source);
}

// A line of 0 drops the whole position, even with a character of 5; a character of 0 drops only
// the column.
TEST_F(RegExpr, FullMessagesLeaveOutWhatTheErrorDoesNotKnow) {
  EXPECT_EQ(TkxRegExprError(0, u"m", 5).FullMessage(), u"m");
  EXPECT_EQ(TkxRegExprError(3, u"m", 0).FullMessage(), u"Line3: m");
  EXPECT_EQ(TkxRegExprError(3, u"m", 7).FullMessage(), u"Line3, Char7: m");
  TkxRegExprErrors errors;
  errors.Add(new TkxRegExprError(1, u"x", 2));
  TkxRegExprErrors* copy = errors.Clone();
  // Emptying the original before the copy is read shows that the copy has items of its own.
  errors.Clear();
  ASSERT_EQ(copy->GetCount(), 1);
  EXPECT_EQ(copy->GetItem(0)->FullMessage(), u"Line1, Char2: x");
  delete copy;
}

TEST_F(RegExpr, RefusesExpressionsBeyondItsLimitsInsteadOfCrashing) {
  // The expected Char201 is written out and fits a limit of 200, where the 201st bracket is the
  // first one too many. Changing kxRegExprMaxNesting means changing these messages as well.
  String deep = String(kxRegExprMaxNesting + 1, u'(') + u"a" + String(kxRegExprMaxNesting + 1, u')');
  EXPECT_EQ(Errors(deep),
            std::vector<String>{u"Line1, Char201: The groups of the expression are nested too deeply"});
  String fits = String(kxRegExprMaxNesting - 1, u'(') + u"a" + String(kxRegExprMaxNesting - 1, u')');
  Compile(fits);
  EXPECT_TRUE(Matches(u"a"));
  // A long run of optional copies is no deep nesting, nor a big expression.
  for (const char16_t* small : {u"a{0,300}", u"(ab){2,250}c", u"((x)+{0,150}){0,3}"})
    EXPECT_TRUE(Errors(small).empty());
  Compile(u"a{0,15000}b");
  EXPECT_TRUE(Matches(String(15000, u'a') + u"b"));
  EXPECT_TRUE(Matches(u"b"));
  EXPECT_FALSE(Matches(String(15001, u'a') + u"b"));
  // The same number of groups compiles around a plain "a" above, but the repetition needs further
  // nesting. With 199 brackets and the "a" at 200, the error falls on the brace at 201.
  EXPECT_EQ(Errors(String(kxRegExprMaxNesting - 1, u'(') + u"a{0,9}" + String(kxRegExprMaxNesting - 1, u')')),
            std::vector<String>{u"Line1, Char201: The groups of the expression are nested too deeply"});
  // The inner repetition alone is 100 copies; the outer one would make 100 * 1000 = 100000, so the
  // error sits on the outer brace, the ninth character.
  EXPECT_EQ(Errors(u"(a{100}){1000}"), std::vector<String>{u"Line1, Char9: The expression is too big"});
  // Each item of a long run of optional ones may be followed by any later one; typing through
  // the run visits every state and connection once per character, no more.
  String optional;
  for (int i = 0; i < 400; ++i) optional += u"a?";
  Compile(optional + u"b");
  EXPECT_TRUE(Matches(String(400, u'a') + u"b"));
  EXPECT_TRUE(Matches(u"aab"));
  EXPECT_FALSE(Matches(String(401, u'a')));
  // A reference stays good after its group went into a repetition.
  Compile(u"(ab){2}\\1");
  EXPECT_TRUE(Matches(u"ababab"));
  EXPECT_FALSE(Matches(u"abab"));
}

// A text counts as refused either when a character does not fit or when it ends too early: a{2,4}
// refuses "aaaaa" at the fifth character and "a" for being incomplete. Spaces outside quotes are
// ignored, and a doubled quote inside quotes stands for one. The cases with '/' and ':' expect
// FormatSettings to hold those same separators when the test starts.
TEST_F(RegExpr, MatchesTheLanguage) {
  struct MatchCase {
    const char16_t* Source;
    std::vector<const char16_t*> Accepted, Refused;
  };
  const MatchCase cases[] = {
      {u"a b", {u"ab"}, {u"a b", u"a"}},
      {u"'a b'", {u"a b"}, {u"ab"}},
      {u"'it''s'", {u"it's"}, {u"its"}},
      {u"a{2,4}", {u"aa", u"aaa", u"aaaa"}, {u"a", u"aaaaa", u""}},
      {u"a{0,1}b", {u"b", u"ab"}, {u"aab"}},
      {u"a{2,}", {u"aa", u"aaaaaa"}, {u"a"}},
      {u"(ab){0,}", {u"", u"abab"}, {u"aba"}},
      {u"a+{2}", {u"aa", u"aaaa"}, {u"a"}},
      {u"a+{0,2}", {u"", u"a", u"aaaa"}, {u"b"}},
      {u"(ab)\\1", {u"abab"}, {u"ab", u"ababab"}},
      {u"a+?", {u"", u"a", u"aa"}, {u"b"}},
      {u"(a|bc)*d", {u"d", u"abcad"}, {u"bd"}},
      {u"[a-]", {u"a", u"-"}, {u"b"}},
      {u"[-a]", {u"a", u"-"}, {u"b"}},
      {u"[^0-9x]", {u"a", u"-"}, {u"5", u"x"}},
      {u"[a-c\\d]", {u"b", u"7"}, {u"d"}},
      {u"\\d\\D\\w\\W\\s\\S", {u"1a_! x"}, {u"1a_!xx"}},
      {u".", {u"\u00E9", u" "}, {u"ab"}},
      {u"\\x41\\t\\\\", {u"A\t\\"}, {u"A"}},
      {u"\\d\\d/\\d\\d", {u"12/31"}, {u"12.31"}},
      {u"\\d:\\d\\p\\d", {u"1:2.5"}, {u"1:2,5"}},
      {u"a(b?)", {u"ab"}, {u"a"}},
      {u"a(b)?", {u"a", u"ab"}, {}},
      {u"a?", {u"", u"a"}, {u"aa"}},
  };
  for (const MatchCase& c : cases) {
    Compile(c.Source);
    for (const char16_t* text : c.Accepted)
      EXPECT_TRUE(Matches(text)) << utf8(c.Source) << " ~ " << utf8(text);
    for (const char16_t* text : c.Refused)
      EXPECT_FALSE(Matches(text)) << utf8(c.Source) << " ~ " << utf8(text);
  }
  // The separators are the locale's as each character is checked.
  Compile(u"\\d\\d/\\d\\d");
  // The expression is not compiled again after this change, so a separator fixed at compile time
  // would fail both checks.
  FormatSettings.DateSeparator = u'.';
  EXPECT_TRUE(Matches(u"12.31"));
  EXPECT_FALSE(Matches(u"12/31"));
}

TEST_F(RegExpr, StepsForwardAndBackOneCharacterAtATime) {
  Compile(u"\\d+x");
  EXPECT_TRUE(FExpr.IsStart());
  EXPECT_FALSE(FExpr.Prev());
  Char c = u'1';
  EXPECT_TRUE(FExpr.Next(c));
  EXPECT_FALSE(FExpr.IsStart());
  c = u'y';
  // A refused character must leave the position alone: the 'x' that follows is still accepted.
  EXPECT_FALSE(FExpr.Next(c));
  c = u'x';
  EXPECT_TRUE(FExpr.Next(c));
  EXPECT_TRUE(FExpr.IsFinal());
  c = u'x';
  EXPECT_FALSE(FExpr.Next(c));
  EXPECT_TRUE(FExpr.IsFinal());
  // Two characters were accepted, '1' and 'x', so two steps back reach the start; the refused ones
  // left nothing in the history.
  EXPECT_TRUE(FExpr.Prev());
  EXPECT_FALSE(FExpr.IsFinal());
  EXPECT_TRUE(FExpr.Prev());
  EXPECT_TRUE(FExpr.IsStart());
  EXPECT_FALSE(FExpr.Prev());

  String result;
  Compile(u"\\d+");
  // NextEx skips what does not fit instead of stopping: the 'x' is dropped and both digits are
  // kept.
  FExpr.NextEx(u"1x2", result);
  EXPECT_EQ(result, u"12");
  EXPECT_TRUE(FExpr.IsFinal());

  // A long input only grows the history.
  Compile(u"(ab|a)*c");
  for (int i = 0; i < 20000; ++i) {
    c = i % 2 ? u'b' : u'a';
    ASSERT_TRUE(FExpr.Next(c));
  }
  for (int i = 0; i < 20000; ++i) ASSERT_TRUE(FExpr.Prev());
  EXPECT_TRUE(FExpr.IsStart());
}

TEST_F(RegExpr, CaseInsensitiveMatchesReportTheExpressionsCharacters) {
  Compile(u"ab[x-z]");
  FExpr.SetCaseInsensitive(true);
  String typed;
  for (Char c : String(u"ABx")) {
    ASSERT_TRUE(FExpr.Next(c));
    // Next has replaced c by the character of the expression, so 'A' is collected as 'a'.
    typed += c;
  }
  EXPECT_EQ(typed, u"abx");
  Char upper = u'Y';
  // Takes back the 'x' so that the range is what comes next again; otherwise 'Y' would be refused
  // merely because the expression had ended.
  FExpr.Prev();
  EXPECT_FALSE(FExpr.Next(upper)) << "ranges are never folded";
  FExpr.SetCaseInsensitive(false);
  FExpr.Reset();
  Char a = u'A';
  EXPECT_FALSE(FExpr.Next(a));
}

TEST_F(RegExpr, StatesThatOnlyDifferInThePathStayFewAsTextIsTyped) {
  // Forty choices between equal alternatives: listing each way to a state again would double
  // the states with every character.
  String source;
  for (int i = 0; i < 40; ++i) source += u"(a|a)";
  Compile(source);
  // Each group can be passed in two ways, so 40 characters allow 2^40 paths, far too many to list
  // one by one.
  EXPECT_TRUE(Matches(String(40, u'a')));
  String diamonds;
  for (int i = 0; i < 40; ++i) diamonds += u"((a?)|(b?))";
  Compile(diamonds + u"c");
  // Here the doubling needs no typing at all: each group can be empty through either alternative,
  // and 'c' is reached past all 40 of them.
  EXPECT_TRUE(Matches(u"c"));
  EXPECT_TRUE(Matches(String(40, u'b') + u"c"));
}

TEST_F(RegExpr, TypesForcedLiteralsAndTakesThemBack) {
  std::vector<String> log;
  FExpr.SetOnSymbolUpdate([&](Char ASymbol) { log.push_back(u"+" + String(1, ASymbol)); });
  FExpr.SetOnSymbolDelete([&] { log.push_back(u"-"); });
  FExpr.SetUpdateOn(true);
  Compile(u"\\d\\d/\\d\\d");
  for (Char c : String(u"12")) ASSERT_TRUE(FExpr.Next(c));
  // After the second digit only the separator can follow, so it is typed without being asked for.
  // The digits themselves are not reported, since the caller supplied them.
  EXPECT_EQ(log, (std::vector<String>{u"+/"}));
  // One step back undoes the forced '/' together with the '2' that led to it. Only the '/' is
  // reported as deleted, and the next digit typed is again the second one, which forces the
  // separator anew.
  EXPECT_TRUE(FExpr.Prev());
  EXPECT_EQ(log, (std::vector<String>{u"+/", u"-"}));
  Char c = u'5';
  ASSERT_TRUE(FExpr.Next(c));
  EXPECT_EQ(log, (std::vector<String>{u"+/", u"-", u"+/"}));
  for (Char d : String(u"34")) ASSERT_TRUE(FExpr.Next(d));
  EXPECT_TRUE(FExpr.IsFinal());

  // Literals at the very start are typed as the expression compiles, and when switched on.
  log.clear();
  Compile(u"'ID-'\\d");
  EXPECT_EQ(log, (std::vector<String>{u"+I", u"+D", u"+-"}));
  FExpr.SetUpdateOn(false);
  log.clear();
  Compile(u"(/|/)\\d");
  EXPECT_TRUE(log.empty());
  // Switching on catches up at once with the literal that the compile above left untyped.
  FExpr.SetUpdateOn(true);
  EXPECT_EQ(log, (std::vector<String>{u"+/"})) << "both alternatives force the same separator";

  // An optional group forces nothing; a group that must come does.
  log.clear();
  Compile(u"\\d\\d(:\\d\\d)?");
  for (Char d : String(u"12")) ASSERT_TRUE(FExpr.Next(d));
  // The text may end after two digits, so ':' is only one possibility and must not be typed.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(FExpr.IsFinal());
  Compile(u"\\d(:\\d|:x)");
  c = u'1';
  ASSERT_TRUE(FExpr.Next(c));
  EXPECT_EQ(log, (std::vector<String>{u"+:"}));
  // The forced ':' and the '1' go together, which brings the expression back to its start.
  EXPECT_TRUE(FExpr.Prev());
  EXPECT_TRUE(FExpr.IsStart());
}

TEST_F(RegExpr, NeedsACompiledExpressionAndStartsAfreshOnEachCompile) {
  Char c = u'a';
  try {
    FExpr.Next(c);
    ADD_FAILURE() << "stepped without an automaton";
  } catch (const EkxEditError& E) {
    EXPECT_EQ(E.Message(), u"Regular expression is not compiled");
  }
  EXPECT_THROW(FExpr.Prev(), EkxEditError);
  EXPECT_THROW(FExpr.IsFinal(), EkxEditError);
  EXPECT_THROW(FExpr.Reset(), EkxEditError);
  EXPECT_EQ(FExpr.Print(), u"");
  try {
    FExpr.Compile(nullptr);
  } catch (const EkxRegExprError& E) {
    ASSERT_EQ(E.GetErrors()->GetCount(), 1);
    EXPECT_EQ(E.GetErrors()->GetItem(0)->FullMessage(), u"The source stream is not assigned");
  }

  Compile(u"a(b)?");
  EXPECT_EQ(FExpr.Print(),
            u"<Start_Alt>\r\nitem --> \r\n<Start_Block>\r\n<Start_Alt>\r\nitem --> \r\n<Finish_Alt>\r\n"
            u"<Finish_Block> --> ?\r\n<Finish_Alt>\r\n");
  // Optional copies print as the links they are, one inside the other.
  Compile(u"a{0,3}");
  // The output reads as ((a(aa?)?)?)?, where a '?' after the arrow marks an item or block that may
  // be left out. It holds three copies of the item, so zero to three of them match.
  EXPECT_EQ(FExpr.Print(), u"<Start_Alt>\r\n<Start_Block>\r\n<Start_Alt>\r\n"
                           u"<Start_Block>\r\n<Start_Alt>\r\nitem --> \r\n"
                           u"<Start_Block>\r\n<Start_Alt>\r\nitem --> \r\nitem --> ?\r\n"
                           u"<Finish_Alt>\r\n<Finish_Block> --> ?\r\n<Finish_Alt>\r\n<Finish_Block> --> ?\r\n"
                           u"<Finish_Alt>\r\n<Finish_Block> --> ?\r\n<Finish_Alt>\r\n");
  Compile(u"a(b)?");
  ASSERT_NE(FExpr.Stream(), nullptr);
  EXPECT_EQ(static_cast<TStringStream*>(FExpr.Stream())->GetDataString(), u"a(b)?");
  Compile(u"x");
  EXPECT_EQ(static_cast<TStringStream*>(FExpr.Stream())->GetDataString(), u"x");
  EXPECT_TRUE(Matches(u"x"));
  EXPECT_FALSE(Matches(u"a"));
  // A failing source after a good one discards the "x" expression, so the call below throws
  // instead of answering for the old automaton.
  EXPECT_FALSE(Errors(u"x)").empty());
  EXPECT_THROW(FExpr.IsStart(), EkxEditError);
  // The source is UTF-8.
  Compile(u"\u00E9+");
  EXPECT_TRUE(Matches(u"\u00E9\u00E9"));
}
