// The expression language: errors, character classes, quantifiers, the parse tree, the scanner
// and the parser.
#include "editors/kxRegExpr.h"

#include <algorithm>

#include "editors/kxEditConsts.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"

// Turns the text of a regular expression into a tree of alternatives, items and groups. Scan reads
// the source one character at a time and appends lexems carrying a line and column; Parse then
// walks those lexems by a shared index and keeps the groups still open on a stack. Leaves hold a
// character class whose Check tests one character, and a quantifier is set on an item or on a
// group wrapped around it. Both stages report into the same bounded error list and carry on,
// except that passing a size or nesting limit ends parsing. Scan has to run before Parse, and the
// numbered groups, state count and retired items build up on the object meanwhile. Tree nodes own
// their children, so the code moves or clones nodes and does not share them.
KX_CLASS_INFO(TkxLexems) {}
KX_CLASS_INFO(TkxRegExprError) {}
KX_CLASS_INFO(TkxRegExprErrors) {}
KX_CLASS_INFO(TkxRegExprItem) {}
KX_CLASS_INFO(TkxRegExprSymbol) {}
KX_CLASS_INFO(TkxRegExprDateSeparator) {}
KX_CLASS_INFO(TkxRegExprTimeSeparator) {}
KX_CLASS_INFO(TkxRegExprSubrange) {}
KX_CLASS_INFO(TkxRegExprEnumeration) {}
KX_CLASS_INFO(TkxRegExprUserEnumeration) {}
KX_CLASS_INFO(TkxRegExprDigit) {}
KX_CLASS_INFO(TkxRegExprIdLetter) {}
KX_CLASS_INFO(TkxRegExprSpace) {}
KX_CLASS_INFO(TkxRegExprAll) {}
KX_CLASS_INFO(TkxRegExprQuantifier) {}
KX_CLASS_INFO(TkxRegExprSimpleQuantifier) {}
KX_CLASS_INFO(TkxRegExprQuestionQuantifier) {}
KX_CLASS_INFO(TkxRegExprStarQuantifier) {}
KX_CLASS_INFO(TkxRegExprPlusQuantifier) {}
KX_CLASS_INFO(TkxRegExprParserItem) {}
KX_CLASS_INFO(TkxRegExprParserSimpleItem) {}
KX_CLASS_INFO(TkxRegExprParserAlt) {}
KX_CLASS_INFO(TkxRegExprParserAlts) {}
KX_CLASS_INFO(TkxRegExprParserBlockItem) {}

namespace {

const char16_t kCRLF[] = u"\r\n";
// Upper bound on stored errors; AddError silently drops whatever comes after it.
constexpr int kMaxErrors = 100;

// White space of the scanner: NUL, tab, line feed, form feed, carriage return and space.
bool is_separator(Char c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool is_digit(Char c) { return c >= u'0' && c <= u'9'; }
bool is_hex(Char c) { return is_digit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }
// Valid for characters that pass is_hex. Setting bit 0x20 folds upper case to lower, so C (0x43)
// becomes c (0x63), and 0x63 - 0x61 + 10 gives 12.
int hex_value(Char c) { return is_digit(c) ? c - u'0' : (c | 0x20) - u'a' + 10; }

// Upper-casing works on strings and may change the length; unless exactly one code unit comes
// back, the character stands for itself.
Char upper(Char c) {
  String text = AnsiUpperCase(String(1, c));
  return text.size() == 1 ? text[0] : c;
}

// The code has to be tested along with the value, because a quoted or escaped bracket has the same
// text but arrives as a plain symbol.
bool is_special(const TkxLexem& ALexem, Char AValue) {
  return ALexem.Code == relcSpecial && ALexem.Value.size() == 1 && ALexem.Value[0] == AValue;
}

} // namespace

// --- errors --------------------------------------------------------------------------------------

String TkxRegExprError::FullMessage() const {
  if (FLine == 0) return FMessage;
  String text = kxTranslatedResString(&skxRegExprLine) + IntToStr(FLine);
  if (FChar > 0) text += u", " + kxTranslatedResString(&skxRegExprChar) + IntToStr(FChar);
  return text + u": " + FMessage;
}

// The list owns its errors, so they are deleted before the pointers are dropped.
void TkxRegExprErrors::Clear() {
  for (TkxRegExprError* error : FErrors) delete error;
  FErrors.clear();
}

// A deep copy: the result owns clones and can outlive this list.
TkxRegExprErrors* TkxRegExprErrors::Clone() const {
  auto* result = new TkxRegExprErrors;
  for (TkxRegExprError* error : FErrors) result->Add(error->Clone());
  return result;
}

// --- character classes -------------------------------------------------------------------------

bool TkxRegExprSymbol::Check(Char& AToken, bool ACaseInsensitive) const {
  // An exact match leaves the token alone. A match that needed case folding overwrites the
  // caller's token with the expression's own spelling, so pattern A tested against a returns true
  // and turns the token into A.
  if (AToken == FValue) return true;
  if (!ACaseInsensitive || upper(AToken) != upper(FValue)) return false;
  AToken = FValue;
  return true;
}

// The separator is read from the settings at each test, so a compiled expression follows a later
// change. The decimal separator differs: ScanEscape fixes it while scanning.
bool TkxRegExprDateSeparator::Check(Char& AToken, bool) const {
  return AToken == FormatSettings.DateSeparator;
}
bool TkxRegExprTimeSeparator::Check(Char& AToken, bool) const {
  return AToken == FormatSettings.TimeSeparator;
}

// Both ends are included and the case flag is ignored: a range from a to z rejects Q even in a
// case-insensitive test.
bool TkxRegExprSubrange::Check(Char& AToken, bool) const {
  return AToken >= FStartValue && AToken <= FFinishValue;
}

TkxRegExprUserEnumeration::TkxRegExprUserEnumeration(std::vector<TkxRegExprItem*> AItems, bool AInverse)
    : TkxRegExprEnumeration(AInverse), FItems(std::move(AItems)) {}

TkxRegExprUserEnumeration::~TkxRegExprUserEnumeration() {
  for (TkxRegExprItem* item : FItems) delete item;
}

// The search stops at the first member that accepts the token, so at most that one member can
// rewrite its case. Comparing with FInverse flips the result for a class that began with a caret.
bool TkxRegExprUserEnumeration::Check(Char& AToken, bool ACaseInsensitive) const {
  bool found = std::any_of(FItems.begin(), FItems.end(),
                           [&](TkxRegExprItem* AItem) { return AItem->Check(AToken, ACaseInsensitive); });
  return found != FInverse;
}

TkxRegExprItem* TkxRegExprUserEnumeration::Clone() const {
  std::vector<TkxRegExprItem*> items;
  for (TkxRegExprItem* item : FItems) items.push_back(item->Clone());
  return new TkxRegExprUserEnumeration(std::move(items), FInverse);
}

// The comparison with FInverse lets one class serve both the \d and \D escapes; the identifier and
// space classes work the same way.
bool TkxRegExprDigit::Check(Char& AToken, bool) const { return is_digit(AToken) != FInverse; }

bool TkxRegExprIdLetter::Check(Char& AToken, bool) const {
  bool id = is_digit(AToken) || (AToken >= u'a' && AToken <= u'z') || (AToken >= u'A' && AToken <= u'Z') ||
            AToken == u'_';
  return id != FInverse;
}

bool TkxRegExprSpace::Check(Char& AToken, bool) const {
  bool space = AToken == 32 || AToken == 0 || AToken == 9 || AToken == 10 || AToken == 12 || AToken == 13;
  return space != FInverse;
}

// --- the parse tree ----------------------------------------------------------------------------

void TkxRegExprParserItem::SetQuantifier(TkxRegExprQuantifier* AQuantifier) {
  // Null means no change, so the current quantifier survives. Otherwise the item takes ownership
  // and frees the one it had, which is why a quantifier must not be shared between items.
  if (!AQuantifier) return;
  delete FQuantifier;
  FQuantifier = AQuantifier;
}

// The copy gets its own state, class and quantifier, so repeated copies of one item stay
// independent.
TkxRegExprParserItem* TkxRegExprParserSimpleItem::Clone() const {
  auto* item = new TkxRegExprParserSimpleItem(FState->GetValue()->Clone());
  item->SetQuantifier(FQuantifier->Clone());
  return item;
}

String TkxRegExprParserSimpleItem::Print() const { return u"item --> " + FQuantifier->Print() + kCRLF; }

// Besides its items the alternative owns the states in FSkips, which no item deletes.
TkxRegExprParserAlt::~TkxRegExprParserAlt() {
  for (TkxRegExprParserItem* item : FItems) delete item;
  for (TkxRegExprBlockState* skip : FSkips) delete skip;
}

// True for an alternative without items, since there is nothing in it that has to read a
// character.
bool TkxRegExprParserAlt::CanEmpty() const {
  return std::all_of(FItems.begin(), FItems.end(),
                     [](TkxRegExprParserItem* AItem) { return AItem->CanEmpty(); });
}

bool TkxRegExprParserAlt::CanMissing() const {
  return std::all_of(FItems.begin(), FItems.end(),
                     [](TkxRegExprParserItem* AItem) { return AItem->CanMissing(); });
}

// Only the items are copied; the clone starts with no skip states.
TkxRegExprParserAlt* TkxRegExprParserAlt::Clone() const {
  auto* alt = new TkxRegExprParserAlt;
  for (TkxRegExprParserItem* item : FItems) alt->Add(item->Clone());
  return alt;
}

void TkxRegExprParserAlt::SetLastItem(TkxRegExprParserItem* AItem) { delete ReplaceLastItem(AItem); }

// Ownership of the old item passes to the caller, who may have put it inside the new one or may
// need to keep it alive. SetLastItem is the variant that deletes it. On an empty alternative the
// item is simply added and null comes back.
TkxRegExprParserItem* TkxRegExprParserAlt::ReplaceLastItem(TkxRegExprParserItem* AItem) {
  if (FItems.empty()) {
    FItems.push_back(AItem);
    return nullptr;
  }
  TkxRegExprParserItem* old = FItems.back();
  FItems.back() = AItem;
  return old;
}

String TkxRegExprParserAlt::Print() const {
  String text = u"<Start_Alt>" + String(kCRLF);
  for (TkxRegExprParserItem* item : FItems) text += item->Print();
  return text + u"<Finish_Alt>" + kCRLF;
}

TkxRegExprParserAlts::~TkxRegExprParserAlts() {
  for (TkxRegExprParserAlt* alt : FAlts) delete alt;
}

TkxRegExprParserAlt* TkxRegExprParserAlts::AddAlt() {
  FAlts.push_back(new TkxRegExprParserAlt);
  return FAlts.back();
}

// One alternative that can match nothing is enough, in contrast to the items of an alternative,
// which all have to.
bool TkxRegExprParserAlts::CanEmpty() const {
  return std::any_of(FAlts.begin(), FAlts.end(), [](TkxRegExprParserAlt* AAlt) { return AAlt->CanEmpty(); });
}

TkxRegExprParserAlts* TkxRegExprParserAlts::Clone() const {
  auto* alts = new TkxRegExprParserAlts;
  for (TkxRegExprParserAlt* alt : FAlts) alts->Add(alt->Clone());
  return alts;
}

bool TkxRegExprParserAlts::ThereIsEmptyAlt() const {
  return std::any_of(FAlts.begin(), FAlts.end(),
                     [](TkxRegExprParserAlt* AAlt) { return AAlt->CanMissing(); });
}

String TkxRegExprParserAlts::Print() const {
  String text;
  for (TkxRegExprParserAlt* alt : FAlts) text += alt->Print();
  return text;
}

// A new group already has one empty alternative, so LastAlt is usable at once. Height 1 and size 2
// are what Measure would give here: the group's own level plus its start and finish states.
TkxRegExprParserBlockItem::TkxRegExprParserBlockItem()
    : FAlts(new TkxRegExprParserAlts), FFinishState(new TkxRegExprBlockState),
      FStartState(new TkxRegExprBlockState) {
  FAlts->AddAlt();
  FHeight = 1;
  FSize = 2;
}

TkxRegExprParserBlockItem::~TkxRegExprParserBlockItem() {
  delete FAlts;
  delete FFinishState;
  delete FStartState;
}

// A group can match nothing either because it may be left out or because its contents can be
// empty: (a?) is the second case even without a quantifier.
bool TkxRegExprParserBlockItem::CanEmpty() const { return CanMissing() || FAlts->CanEmpty(); }

// Takes ownership of the copies and stores them side by side in one group instead of nesting them,
// so a long optional repetition does not deepen the tree. The FChain mark records that they stand
// for nested optional links.
TkxRegExprParserBlockItem* TkxRegExprParserBlockItem::Chain(std::vector<TkxRegExprParserItem*> ACopies) {
  auto* chain = new TkxRegExprParserBlockItem;
  chain->FChain = true;
  for (TkxRegExprParserItem* copy : ACopies) chain->GetAlts()->LastAlt()->Add(copy);
  chain->SetQuantifier(new TkxRegExprQuestionQuantifier);
  chain->Measure();
  return chain;
}

TkxRegExprParserItem* TkxRegExprParserBlockItem::Clone() const {
  auto* block = new TkxRegExprParserBlockItem;
  // The constructor made an alternatives list that is about to be replaced. The start and finish
  // states it made are kept, because a clone needs states of its own.
  delete block->FAlts;
  block->FAlts = FAlts->Clone();
  block->FChain = FChain;
  block->SetQuantifier(FQuantifier->Clone());
  block->FHeight = FHeight;
  block->FSize = FSize;
  return block;
}

String TkxRegExprParserBlockItem::Print() const {
  if (FChain) {
    // As the nested links print.
    const TkxRegExprParserAlt* copies = FAlts->GetAlt(0);
    String text;
    // Every copy but the last opens a block, and the second loop closes as many. Copies a, b, c
    // print as a block with a, holding a block with b, holding c.
    for (int i = 0; i + 1 < copies->GetCount(); ++i)
      text += u"<Start_Block>" + String(kCRLF) + u"<Start_Alt>" + kCRLF + copies->GetItem(i)->Print();
    text += copies->LastItem()->Print();
    for (int i = 0; i + 1 < copies->GetCount(); ++i)
      text += u"<Finish_Alt>" + String(kCRLF) + u"<Finish_Block> --> ?" + kCRLF;
    return text;
  }
  return u"<Start_Block>" + String(kCRLF) + FAlts->Print() + u"<Finish_Block> --> " + FQuantifier->Print() +
         kCRLF;
}

void TkxRegExprParserBlockItem::AddAlts(TkxRegExprParserAlts* AAlts) {
  for (TkxRegExprParserAlt* alt : AAlts->FAlts) FAlts->Add(alt);
  // The alternatives now belong to this group; without emptying the source list first, deleting it
  // would free them too.
  AAlts->FAlts.clear();
  delete AAlts;
}

// Works from the stored measures of the direct children, so inner groups must be measured before
// outer ones. Two children of height 1 and size 1 give height 2 and size 2 + 1 + 1 = 4. Call it
// again after the contents change.
void TkxRegExprParserBlockItem::Measure() {
  int height = 0, size = 2;
  for (TkxRegExprParserAlt* alt : FAlts->FAlts)
    for (int i = 0; i < alt->GetCount(); ++i) {
      height = std::max(height, alt->GetItem(i)->GetHeight());
      size += alt->GetItem(i)->GetSize();
    }
  FHeight = height + 1;
  FSize = size;
}

// --- scanning ----------------------------------------------------------------------------------

bool TkxRegExpr::ReadChar(Char& AChar) {
  // The single place where the scanner moves forward, which keeps index, line and column in step.
  // Carriage return advances the line and line feed resets the column, so a CRLF pair does both
  // once.
  if (FIndex >= FSource.size()) return false;
  AChar = FSource[FIndex++];
  if (AChar == 13)
    ++FLine;
  else if (AChar == 10)
    FChar = 0;
  else
    ++FChar;
  return true;
}

// Looks past white space without moving the index, so line and column stay as they are.
bool TkxRegExpr::PeekNonWhite(Char& AChar) const {
  for (std::size_t i = FIndex; i < FSource.size(); ++i)
    if (!is_separator(FSource[i])) {
      AChar = FSource[i];
      return true;
    }
  return false;
}

void TkxRegExpr::SkipWhite() {
  Char c;
  while (FIndex < FSource.size() && is_separator(FSource[FIndex])) ReadChar(c);
}

// Records the position of the character read last. An escape is therefore located at its final
// character, not at the backslash.
void TkxRegExpr::AddLexem(TkxRegExprLexemCode ACode, const String& AValue) {
  TkxLexem lexem;
  lexem.Char = FChar;
  lexem.Code = ACode;
  lexem.Line = FLine;
  lexem.Value = AValue;
  FLexems->Add(lexem);
}

void TkxRegExpr::AddError(PResStringRec AMessage, int ALine, int AChar, const String& AArgument) {
  // A long garbage source would otherwise give one error a character.
  if (FErrors->GetCount() >= kMaxErrors) return;
  String text = kxTranslatedResString(AMessage);
  // Formatting is applied only to messages that have a placeholder; for others the argument is
  // ignored.
  if (text.find(u"%s") != String::npos) text = Format(text, {AArgument});
  FErrors->Add(new TkxRegExprError(ALine, text, AChar));
}

void TkxRegExpr::AddError(PResStringRec AMessage, const TkxLexem& ALexem, const String& AArgument) {
  AddError(AMessage, ALexem.Line, ALexem.Char, AArgument);
}

void TkxRegExpr::Scan() {
  // Counts parentheses outside quotes and classes, as those are consumed by their own scanners.
  // ((a) ends at 1 and reports a missing one. The source )( ends at 0, so its wrong order is left
  // for Parse to report.
  int open = 0;
  Char c;
  while (ReadChar(c)) {
    if (is_separator(c)) continue;
    switch (c) {
    case u'\'':
      ScanQuote();
      break;
    case u'(':
      AddLexem(relcSpecial, u"(");
      ++open;
      break;
    case u')':
      AddLexem(relcSpecial, u")");
      --open;
      break;
    case u'*':
    case u'+':
    case u'?':
    case u'|':
      AddLexem(relcSpecial, String(1, c));
      break;
    case u'.':
      AddLexem(relcAll, u".");
      break;
    case u'/':
      AddLexem(relcDateSeparator, u"/");
      break;
    case u':':
      AddLexem(relcTimeSeparator, u":");
      break;
    case u'[':
      // The opening bracket is emitted first, then ScanClass consumes everything up to the closing
      // one, where characters such as * and ( are plain symbols.
      AddLexem(relcSpecial, u"[");
      ScanClass();
      break;
    case u'{':
      AddLexem(relcSpecial, u"{");
      ScanRepetition();
      break;
    case u'\\':
      ScanEscape();
      break;
    default:
      AddLexem(relcSymbol, String(1, c));
      break;
    }
  }
  if (open > 0) AddError(&skxRegExprMissing, 0, 0, u")");
  if (open < 0) AddError(&skxRegExprUnnecessary, 0, 0, u")");
}

// Called after the opening quote has been read. White space inside quotes is kept, and each
// character becomes a separate symbol, so a quantifier after the closing quote applies to the last
// character alone.
void TkxRegExpr::ScanQuote() {
  Char c;
  for (;;) {
    if (!ReadChar(c)) {
      AddError(&skxRegExprMissing, FLine, FChar + 1, u"'");
      return;
    }
    if (c == u'\'') {
      // A doubled quote stands for one literal quote: 'it''s' yields i, t, ' and s. A quote
      // followed by anything else closes the text.
      if (FIndex >= FSource.size() || FSource[FIndex] != u'\'') return;
      ReadChar(c);
    }
    AddLexem(relcSymbol, String(1, c));
  }
}

void TkxRegExpr::ScanEscape() {
  Char c;
  if (!ReadChar(c)) return; // a backslash at the very end is dropped
  // White space is ignored elsewhere, so an escaped blank is refused; a literal space is written
  // in quotes.
  if (is_separator(c)) {
    AddError(&skxRegExprIncorrectSpace, FLine, FChar);
    return;
  }
  switch (c) {
  case u'1':
  case u'2':
  case u'3':
  case u'4':
  case u'5':
  case u'6':
  case u'7':
  case u'8':
  case u'9':
    AddLexem(relcReference, String(1, c));
    break;
  case u'd':
    AddLexem(relcDigit, u"d");
    break;
  case u'D':
    AddLexem(relcNotDigit, u"D");
    break;
  case u'w':
    AddLexem(relcId, u"w");
    break;
  case u'W':
    AddLexem(relcNotId, u"W");
    break;
  case u's':
    AddLexem(relcSpace, u"s");
    break;
  case u'S':
    AddLexem(relcNotSpace, u"S");
    break;
  case u't':
    AddLexem(relcSymbol, String(1, Char(9)));
    break;
  case u'n':
    AddLexem(relcSymbol, String(1, Char(10)));
    break;
  case u'r':
    AddLexem(relcSymbol, String(1, Char(13)));
    break;
  case u'f':
    AddLexem(relcSymbol, String(1, Char(12)));
    break;
  case u'a':
    AddLexem(relcSymbol, String(1, Char(7)));
    break;
  case u'e':
    AddLexem(relcSymbol, String(1, Char(27)));
    break;
  case u'p':
    AddLexem(relcSymbol, String(1, FormatSettings.DecimalSeparator));
    break;
  case u'x': {
    int code = 0;
    // Exactly two hexadecimal digits are needed: \x41 gives 4, then 4 * 16 + 1 = 65, the letter A.
    // A wrong digit has already been consumed when the error is reported, so scanning resumes
    // after it.
    for (int digit = 0; digit < 2; ++digit) {
      if (!ReadChar(c)) {
        AddError(&skxRegExprHexNumberExpected0, FLine, FChar + 1);
        return;
      }
      if (!is_hex(c)) {
        AddError(&skxRegExprHexNumberExpected, FLine, FChar, String(1, c));
        return;
      }
      code = code * 16 + hex_value(c);
    }
    AddLexem(relcSymbol, String(1, static_cast<Char>(code)));
    break;
  }
  // Any other character stands for itself, which is how operators are written literally; \0 also
  // lands here and means the digit 0, not a reference.
  default:
    AddLexem(relcSymbol, String(1, c));
    break;
  }
}

void TkxRegExpr::ScanClass() {
  Char c;
  bool first = true;
  for (;;) {
    SkipWhite();
    if (!ReadChar(c)) {
      AddError(&skxRegExprMissing, FLine, FChar + 1, u"]");
      return;
    }
    // The caret negates only as the first non-blank character of the class; later it falls through
    // to the default case as an ordinary symbol.
    if (first) {
      first = false;
      if (c == u'^') {
        AddLexem(relcSpecial, u"^");
        continue;
      }
    }
    switch (c) {
    case u']':
      AddLexem(relcSpecial, u"]");
      return;
    case u'-': {
      Char next;
      // A hyphen right before the closing bracket, as in [a-], cannot form a range and becomes a
      // symbol. Elsewhere it is special, and ParseClass decides from its neighbours.
      AddLexem(PeekNonWhite(next) && next == u']' ? relcSymbol : relcSpecial, u"-");
      break;
    }
    case u'/':
      AddLexem(relcDateSeparator, u"/");
      break;
    case u':':
      AddLexem(relcTimeSeparator, u":");
      break;
    case u'\\':
      ScanEscape();
      break;
    case u'\'':
      ScanQuote();
      break;
    default:
      AddLexem(relcSymbol, String(1, c));
      break;
    }
  }
}

void TkxRegExpr::ScanRepetition() {
  Char c;
  for (;;) {
    SkipWhite();
    if (!ReadChar(c)) {
      AddError(&skxRegExprMissing, FLine, FChar + 1, u"}");
      return;
    }
    if (is_digit(c)) {
      // Built by hand because AddLexem would record the column of the last digit; this way the
      // lexem points to the first.
      TkxLexem lexem;
      lexem.Char = FChar;
      lexem.Line = FLine;
      lexem.Code = relcInteger;
      lexem.Value = String(1, c);
      while (FIndex < FSource.size() && is_digit(FSource[FIndex])) {
        ReadChar(c);
        lexem.Value += c;
      }
      FLexems->Add(lexem);
    } else if (c == u',') {
      AddLexem(relcSpecial, u",");
    } else if (c == u'}') {
      AddLexem(relcSpecial, u"}");
      return;
    } else {
      // The character is skipped and scanning goes on to the brace, so one repetition can report
      // several bad characters.
      AddError(&skxRegExprIllegalSymbol, FLine, FChar, String(1, c));
    }
  }
}

// --- parsing -----------------------------------------------------------------------------------

namespace {

// The value of an integer lexem; huge values are clamped, which no limit lets through anyway.
long long integer_of(const TkxLexem& ALexem) {
  long long value = 0;
  // Clamping at every digit keeps the product within about ten thousand million, so a number of
  // any length cannot overflow.
  for (Char c : ALexem.Value) value = std::min<long long>(value * 10 + (c - u'0'), 1000000000LL);
  return value;
}

// The caller owns the new class. Null means the lexem denotes no single character; ParseClass
// relies on that to skip such lexems.
TkxRegExprItem* class_of(const TkxLexem& ALexem) {
  switch (ALexem.Code) {
  case relcSymbol:
    return new TkxRegExprSymbol(ALexem.Value[0]);
  case relcAll:
    return new TkxRegExprAll;
  case relcId:
    return new TkxRegExprIdLetter(false);
  case relcNotId:
    return new TkxRegExprIdLetter(true);
  case relcDigit:
    return new TkxRegExprDigit(false);
  case relcNotDigit:
    return new TkxRegExprDigit(true);
  case relcSpace:
    return new TkxRegExprSpace(false);
  case relcNotSpace:
    return new TkxRegExprSpace(true);
  case relcDateSeparator:
    return new TkxRegExprDateSeparator;
  case relcTimeSeparator:
    return new TkxRegExprTimeSeparator;
  default:
    return nullptr;
  }
}

} // namespace

// Keeps an item that has left the tree but may still be pointed to by FBlocks. Null is accepted,
// as ReplaceLastItem can return it.
void TkxRegExpr::Retire(TkxRegExprParserItem* AItem) {
  if (AItem) FRetired.push_back(AItem);
}

// AHeight counts the levels of the new item; the groups open around it add theirs. Past a
// limit, parsing stops: what follows could only add to the same error.
bool TkxRegExpr::Reserve(const TkxLexem& ALexem, long long AStates, int AHeight) {
  // The depth comes from FDepth, which Parse refreshes before handling each lexem. Callers reserve
  // before they build copies, so an oversized expression is refused before the memory is spent.
  bool deep = AHeight + FDepth > kxRegExprMaxNesting;
  if (deep || FStateCount + AStates > kxRegExprMaxStates) {
    AddError(deep ? &skxRegExprTooDeepNesting : &skxRegExprTooBigExpression, ALexem);
    // Moving the index to the end finishes the parse loop, and the stop flag suppresses the
    // closing complaint about an empty alternative.
    FLexemIndex = FLexems->GetCount();
    FParseStopped = true;
    return false;
  }
  FStateCount += AStates;
  return true;
}

// Takes both arguments. An item that already has a quantifier keeps it and is wrapped in a group
// carrying the new one, so a+? becomes an optional group around a+. The caller must put the
// returned item in the old one's place.
TkxRegExprParserItem* TkxRegExpr::Quantified(TkxRegExprParserItem* AItem, TkxRegExprQuantifier* AQuantifier) {
  if (AItem->NotQuantifier()) {
    AItem->SetQuantifier(AQuantifier);
    return AItem;
  }
  auto* block = new TkxRegExprParserBlockItem;
  block->GetAlts()->LastAlt()->Add(AItem);
  block->SetQuantifier(AQuantifier);
  block->Measure();
  return block;
}

TkxRegExprParserAlts* TkxRegExpr::Parse() {
  auto* expr = new TkxRegExprParserAlts;
  expr->AddAlt();
  std::vector<TkxRegExprParserBlockItem*> open;
  // The innermost open group receives new items; with none open they go to the top level.
  auto alts = [&] { return open.empty() ? expr : open.back()->GetAlts(); };
  while (FLexemIndex < FLexems->GetCount()) {
    FDepth = static_cast<int>(open.size());
    const TkxLexem& lexem = FLexems->GetItem(FLexemIndex++);
    TkxRegExprParserAlt* alt = alts()->LastAlt();
    switch (lexem.Code) {
    case relcSymbol:
    case relcAll:
    case relcId:
    case relcNotId:
    case relcDigit:
    case relcNotDigit:
    case relcSpace:
    case relcNotSpace:
    case relcDateSeparator:
    case relcTimeSeparator:
      if (Reserve(lexem, 1, 1)) alt->Add(new TkxRegExprParserSimpleItem(class_of(lexem)));
      break;
    case relcReference: {
      std::size_t number = lexem.Value[0] - u'0';
      // References count groups by their opening parenthesis, starting at 1. A number beyond the
      // groups opened so far is an error, so a reference cannot point forward.
      if (number > FBlocks.size()) {
        AddError(&skxRegExprTooBigReferenceNumber, lexem);
        break;
      }
      TkxRegExprParserBlockItem* block = FBlocks[number - 1];
      block->Measure(); // it may still be open
      // A reference inserts a copy of the group's expression, including any quantifier it has by
      // now, rather than the text it matched. Inside an open group, as in (a\1), it copies what
      // has been parsed up to that point.
      if (Reserve(lexem, block->GetSize(), block->GetHeight())) alt->Add(block->Clone());
      break;
    }
    case relcInteger:
      AddError(&skxRegExprIllegalIntegerValue, lexem);
      break;
    case relcSpecial:
      switch (lexem.Value[0]) {
      case u'(':
        if (!Reserve(lexem, 2, 1)) break;
        open.push_back(new TkxRegExprParserBlockItem);
        // Registered at opening, which fixes the number, but added to the tree only at the closing
        // parenthesis. Until then the stack is what owns it.
        FBlocks.push_back(open.back());
        break;
      case u')': {
        if (open.empty()) {
          AddError(&skxRegExprIllegalSymbol, lexem, u")");
          break;
        }
        // The empty group is reported yet still closed and added, so the stack stays balanced for
        // the rest of the source.
        if (alt->GetCount() == 0) AddError(&skxRegExprCantCreateEmptyBlock, lexem);
        TkxRegExprParserBlockItem* block = open.back();
        open.pop_back();
        block->Measure();
        alts()->LastAlt()->Add(block);
        break;
      }
      case u'|':
        if (alt->GetCount() == 0) AddError(&skxRegExprCantCreateEmptyAlt, lexem);
        alts()->AddAlt();
        break;
      case u'[':
        ParseClass(alt);
        break;
      case u'?':
      case u'*':
      case u'+':
        ApplyQuantifier(lexem, alt);
        break;
      case u'{':
        ParseRepetition(lexem, alt);
        break;
      case u'-':
      case u']':
      case u'}':
        AddError(&skxRegExprIllegalSymbol, lexem, lexem.Value);
        break;
      default:
        break;
      }
      break;
    }
  }
  // Groups left open only follow errors; they belong to no tree.
  for (TkxRegExprParserBlockItem* block : open) Retire(block);
  // A source ending with a vertical bar, or one that leaves nothing to match without saying why.
  if (!FParseStopped && expr->LastAlt()->GetCount() == 0 &&
      (expr->GetCount() > 1 || FErrors->GetCount() == 0))
    AddError(&skxRegExprCantCreateEmptyAlt, 0, 0);
  return expr;
}

void TkxRegExpr::ApplyQuantifier(const TkxLexem& ALexem, TkxRegExprParserAlt* AAlt) {
  TkxRegExprParserItem* item = AAlt->LastItem();
  if (!item) {
    AddError(&skxRegExprIllegalQuantifier, ALexem, ALexem.Value);
    return;
  }
  Char kind = ALexem.Value[0];
  // Repeating something that can match nothing could loop without reading a character, so (a?)* is
  // refused. A question mark never repeats and is allowed on any item.
  if (kind != u'?' && item->CanEmpty()) {
    AddError(kind == u'*' ? &skxRegExprCantUseStarQuantifier : &skxRegExprCantUsePlusQuantifier, ALexem);
    return;
  }
  // Costs states only when a wrapping group is needed: two for its start and finish, and one more
  // level.
  if (!item->NotQuantifier() && !Reserve(ALexem, 2, item->GetHeight() + 1)) return;
  TkxRegExprQuantifier* quantifier =
      kind == u'?'   ? static_cast<TkxRegExprQuantifier*>(new TkxRegExprQuestionQuantifier)
      : kind == u'*' ? static_cast<TkxRegExprQuantifier*>(new TkxRegExprStarQuantifier)
                     : new TkxRegExprPlusQuantifier;
  TkxRegExprParserItem* result = Quantified(item, quantifier);
  // After wrapping, the old item belongs to the new group, so its slot is overwritten and the
  // returned pointer must not be deleted.
  if (result != item) AAlt->ReplaceLastItem(result);
}

void TkxRegExpr::ParseRepetition(const TkxLexem& ABrace, TkxRegExprParserAlt* AAlt) {
  std::vector<TkxLexem> inside;
  // Everything up to the brace is consumed before any check, so a malformed repetition leaves no
  // stray lexems for the main loop.
  while (FLexemIndex < FLexems->GetCount()) {
    const TkxLexem& lexem = FLexems->GetItem(FLexemIndex++);
    if (is_special(lexem, u'}')) break;
    inside.push_back(lexem);
  }
  long long n = 0, m = 0;
  bool unbounded = false, wellFormed = false;
  if (!inside.empty() && inside[0].Code == relcInteger) {
    // Accepted forms are one number, a number with a comma, and two numbers in ascending or equal
    // order. {3} sets both bounds to 3, {2,} is unbounded, and {3,1} or {,3} is refused.
    n = m = integer_of(inside[0]);
    if (inside.size() == 1) {
      wellFormed = true;
    } else if (is_special(inside[1], u',')) {
      if (inside.size() == 2) {
        wellFormed = unbounded = true;
      } else if (inside.size() == 3 && inside[2].Code == relcInteger) {
        m = integer_of(inside[2]);
        wellFormed = m >= n;
      }
    }
  }
  TkxRegExprParserItem* item = AAlt->LastItem();
  if (!wellFormed || !item) {
    AddError(&skxRegExprIncorrectParameterQuantifier, ABrace);
    return;
  }
  // Unbounded repetition adds a starred copy; of an item that can match nothing that copy would
  // loop without reading a character, so such items are refused like "?" and "*" ones.
  if (item->CanMissing() || (unbounded && item->CanEmpty())) {
    AddError(&skxRegExprCantUseParameterQuantifier, ABrace);
    return;
  }
  // For {2,4} there are two required and two optional copies; an item of size 1 then reserves 4 *
  // 1 + 6 = 10 states. For {2,} the single optional copy is the starred one.
  long long optional = unbounded ? 1 : m - n;
  long long copies = n + optional;
  // The copies, and the groups around them: the repetition, the chain of optional copies and the
  // group that may carry the last copy's quantifier. The chain adds one level, however long.
  long long states = copies * item->GetSize() + 6;
  if (!Reserve(ABrace, states, item->GetHeight() + 3)) return;

  auto* repetition = new TkxRegExprParserBlockItem;
  TkxRegExprParserAlt* body = repetition->GetAlts()->LastAlt();
  for (long long i = 0; i < n; ++i) body->Add(item->Clone());
  if (unbounded) {
    TkxRegExprParserItem* copy = item->Clone();
    // Replaces the copy's own quantifier. Items that can be missing were refused above, and
    // starring a repeated item such as a+ matches the same as a*.
    copy->SetQuantifier(new TkxRegExprStarQuantifier);
    body->Add(copy);
  } else if (optional > 0) {
    // Each link is an optional group of one copy and the next link, the last link an optional
    // copy, so that any number of copies from none to all can follow.
    TkxRegExprParserItem* last = Quantified(item->Clone(), new TkxRegExprQuestionQuantifier);
    if (optional == 1) {
      body->Add(last);
    } else {
      std::vector<TkxRegExprParserItem*> links;
      // The last link was made above, so the loop adds optional - 1 plain copies. With {2,4} the
      // body becomes two copies followed by a chain of one plain and one optional copy.
      for (long long i = 1; i < optional; ++i) links.push_back(item->Clone());
      links.push_back(last);
      body->Add(TkxRegExprParserBlockItem::Chain(std::move(links)));
    }
  }
  // With a lower bound of 0 no copy is required, so the whole group is made optional.
  if (n == 0) repetition->SetQuantifier(new TkxRegExprQuestionQuantifier);
  repetition->Measure();
  // The item may be a group a later reference copies: it stays alive until compiling ends.
  Retire(AAlt->ReplaceLastItem(repetition));
}

void TkxRegExpr::ParseClass(TkxRegExprParserAlt* AAlt) {
  std::vector<TkxRegExprItem*> items;
  bool inverse = false;
  bool closed = false;
  bool afterRange = false;
  // While this is set, the newest entry in items is the symbol made from it; the range branch
  // depends on that when it replaces the entry.
  const TkxLexem* last = nullptr; // the last plain symbol, which may start a range
  const TkxLexem* end = nullptr;
  auto next = [&]() -> const TkxLexem* {
    return FLexemIndex < FLexems->GetCount() ? &FLexems->GetItem(FLexemIndex++) : nullptr;
  };
  const TkxLexem* lexem = next();
  if (lexem && is_special(*lexem, u'^')) {
    inverse = true;
    lexem = next();
  }
  for (; lexem; lexem = next()) {
    if (is_special(*lexem, u']')) {
      closed = true;
      end = lexem;
      break;
    }
    if (is_special(*lexem, u'-')) {
      const TkxLexem* finish = nullptr;
      // A range needs a plain symbol on both sides. In [\d-9] the left side is a class, so no
      // range is formed and the hyphen is reported.
      if (last && FLexemIndex < FLexems->GetCount() && FLexems->GetItem(FLexemIndex).Code == relcSymbol)
        finish = next();
      if (finish) {
        // The ends must be strictly ascending, so a-a is refused as well as z-a. After such an
        // error the starting symbol stays in the class.
        if (last->Value[0] >= finish->Value[0]) {
          AddError(&skxRegExprSubrangeOrder, *finish);
        } else {
          // The starting symbol was already added as a single character and now gives way to the
          // range that includes it.
          delete items.back();
          items.back() = new TkxRegExprSubrange(last->Value[0], finish->Value[0]);
        }
        last = nullptr;
        afterRange = true;
      } else if (items.empty() && !afterRange) {
        // A hyphen before any other member, as in [-a], is literal.
        items.push_back(new TkxRegExprSymbol(u'-'));
      } else {
        AddError(&skxRegExprIllegalSymbol, *lexem, u"-");
      }
      continue;
    }
    afterRange = false;
    // Within a class \1 has no group to refer to and means the digit itself. It cannot begin or
    // end a range, since its code is not that of a plain symbol.
    TkxRegExprItem* item =
        lexem->Code == relcReference ? new TkxRegExprSymbol(lexem->Value[0]) : class_of(*lexem);
    if (!item) continue;
    items.push_back(item);
    last = lexem->Code == relcSymbol ? lexem : nullptr;
  }
  // ScanClass has already reported the missing bracket, so here the collected members are just
  // freed.
  if (!closed) {
    for (TkxRegExprItem* item : items) delete item;
    return;
  }
  if (items.empty()) {
    AddError(&skxRegExprCantCreateEmptyEnum, *end);
    return;
  }
  // The enumeration owns the members from here on, so deleting it when the reservation fails
  // releases them too. A class costs one state however many members it has.
  auto* enumeration = new TkxRegExprUserEnumeration(std::move(items), inverse);
  if (Reserve(*end, 1, 1))
    AAlt->Add(new TkxRegExprParserSimpleItem(enumeration));
  else
    delete enumeration;
}
