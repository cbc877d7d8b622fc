/*
 * Turns a mask string into a row of item objects, one per text position, and uses that row to lay
 * out, strip and check text. Compile has to run first: the formatting and checking methods read
 * the items, blank character and two flags it leaves behind, and before it they work on an empty
 * row. In a displayed or checked text, character i belongs to item i, whose virtual Check decides
 * whether it fits. The mask owns the items through raw pointers, so compiling again or destroying
 * the mask ends their life.
 */
#include "editors/kxStandardMask.h"

#include "platform/framework/TypInfo.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrRoutines.h"

KX_CLASS_INFO(TkxStandardMaskCustomItem) {}
KX_CLASS_INFO(TkxStandardMaskLiteralItem) {}
KX_CLASS_INFO(TkxStandardMaskManyItem) {}
KX_CLASS_INFO(TkxStandardMaskAlphaItem) {}
KX_CLASS_INFO(TkxStandardMaskAlphaNumericItem) {}
KX_CLASS_INFO(TkxStandardMaskASCIIItem) {}
KX_CLASS_INFO(TkxStandardMaskNumericItem) {}
KX_CLASS_INFO(TkxStandardMaskNumericSymbolItem) {}
KX_CLASS_INFO(TkxStandardMask) {}

namespace {

// Only the ten ASCII digits and, below, the unaccented Latin letters count; an "é" is refused by
// the letter positions.
bool is_digit(Char c) { return c >= u'0' && c <= u'9'; }
bool is_letter(Char c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

} // namespace

// The routines for case work on strings, so the character makes a round trip through a string of
// length one. With ccUpperCase "a" becomes "A"; with ccUserCase nothing is touched.
void TkxStandardMaskManyItem::ChangeCase(Char& AChar) const {
  if (FCaseControl == ccUserCase) return;
  String converted =
      FCaseControl == ccUpperCase ? AnsiUpperCase(String(1, AChar)) : AnsiLowerCase(String(1, AChar));
  // A position holds exactly one character, so a conversion that yields any other length is
  // ignored.
  if (converted.size() == 1) AChar = converted[0];
}

// The character is judged as typed and converted afterwards, even when it is refused, so callers
// that need the original must keep a copy.
bool TkxStandardMaskAlphaItem::Check(Char& AChar) const {
  bool accepted = is_letter(AChar);
  ChangeCase(AChar);
  return accepted;
}

bool TkxStandardMaskAlphaNumericItem::Check(Char& AChar) const {
  bool accepted = is_letter(AChar) || is_digit(AChar);
  ChangeCase(AChar);
  return accepted;
}

// Accepts the blank character and the space too, so the callers' separate handling of blanks is
// not reached for this item.
bool TkxStandardMaskASCIIItem::Check(Char& AChar) const {
  ChangeCase(AChar);
  return true;
}

bool TkxStandardMaskNumericItem::Check(Char& AChar) const {
  bool accepted = is_digit(AChar);
  ChangeCase(AChar);
  return accepted;
}

bool TkxStandardMaskNumericSymbolItem::Check(Char& AChar) const {
  bool accepted = is_digit(AChar) || AChar == u'+' || AChar == u'-';
  ChangeCase(AChar);
  return accepted;
}

TkxStandardMask::~TkxStandardMask() { Clear(); }

// Pointers handed out by GetItem dangle after this.
void TkxStandardMask::Clear() {
  for (TkxStandardMaskCustomItem* item : FItems) delete item;
  FItems.clear();
}

// Reads the mask once from left to right. A case sign adds no item but applies to each mask
// position after it until the next sign: ">LL<ll" gives two required upper-case letters, then two
// optional lower-case ones.
void TkxStandardMask::Compile(const String& AMask) {
  Clear();
  FMask = AMask;
  FLeading = false;
  FSaveLiteralCharacters = true;
  FBlank = u'_';
  String mask = AMask;
  // Only the first character can be the leading sign; a later "!" becomes a literal. FMask keeps
  // the sign.
  if (!mask.empty() && mask[0] == u'!') {
    FLeading = true;
    mask.erase(0, 1);
  }
  TkxCaseControl caseControl = ccUserCase;
  auto literal = [&](Char AChar) { FItems.push_back(new TkxStandardMaskLiteralItem(AChar)); };
  auto is_flag = [](Char AChar) { return AChar == u'0' || AChar == u'1'; };
  const std::size_t n = mask.size();
  for (std::size_t i = 0; i < n; ++i) {
    Char c = mask[i];
    switch (c) {
    case u'0':
      FItems.push_back(new TkxStandardMaskNumericItem(caseControl, false));
      break;
    case u'9':
      FItems.push_back(new TkxStandardMaskNumericItem(caseControl, true));
      break;
    case u'#':
      FItems.push_back(new TkxStandardMaskNumericSymbolItem(caseControl));
      break;
    case u'L':
      FItems.push_back(new TkxStandardMaskAlphaItem(caseControl, false));
      break;
    case u'l':
      FItems.push_back(new TkxStandardMaskAlphaItem(caseControl, true));
      break;
    case u'A':
      FItems.push_back(new TkxStandardMaskAlphaNumericItem(caseControl, false));
      break;
    case u'a':
      FItems.push_back(new TkxStandardMaskAlphaNumericItem(caseControl, true));
      break;
    case u'C':
      FItems.push_back(new TkxStandardMaskASCIIItem(caseControl, false));
      break;
    case u'c':
      FItems.push_back(new TkxStandardMaskASCIIItem(caseControl, true));
      break;
    case u'/':
      literal(FormatSettings.DateSeparator);
      break;
    case u':':
      literal(FormatSettings.TimeSeparator);
      break;
    case u'>':
      caseControl = ccUpperCase;
      break;
    case u'<':
      // Looks one character ahead so that "<>" returns to the user's own case, and steps over the
      // ">" which would otherwise switch to upper case.
      if (i + 1 < n && mask[i + 1] == u'>') {
        caseControl = ccUserCase;
        ++i;
      } else {
        caseControl = ccLowerCase;
      }
      break;
    case u'\\':
      // The next character becomes a literal whatever it means elsewhere, so an escaped ";" cannot
      // open the end sections. A backslash at the very end adds nothing.
      if (i + 1 < n) literal(mask[++i]);
      break;
    case u';':
      // The sections count only if they fill the mask exactly to its end. In "99/99/9999;1;_" the
      // length is 14 and the first ";" is at 10, so 10 + 4 matches: literals are saved and the
      // blank is "_". In "00;2" the "2" is no flag, so both characters become literals. Setting i
      // to n ends the loop.
      if (i + 2 == n && is_flag(mask[i + 1])) {
        FSaveLiteralCharacters = mask[i + 1] != u'0';
        i = n;
      } else if (i + 4 == n && is_flag(mask[i + 1]) && mask[i + 2] == u';') {
        FSaveLiteralCharacters = mask[i + 1] != u'0';
        FBlank = mask[i + 3];
        i = n;
      } else {
        literal(c);
      }
      break;
    default:
      literal(c);
      break;
    }
  }
}

// A negative or too large index throws, because at() checks the range; IsMaskItem does not check
// and relies on its callers.
TkxStandardMaskCustomItem* TkxStandardMask::GetItem(int AIndex) const {
  return FItems.at(static_cast<std::size_t>(AIndex));
}

bool TkxStandardMask::IsMaskItem(int AIndex) const {
  return dynamic_cast<TkxStandardMaskManyItem*>(FItems[AIndex]) != nullptr;
}

// For "99/99" this is five characters with literals saved and four spaces without.
String TkxStandardMask::EmptyString() const {
  String result;
  for (TkxStandardMaskCustomItem* item : FItems) {
    if (auto* literal = dynamic_cast<TkxStandardMaskLiteralItem*>(item)) {
      if (FSaveLiteralCharacters) result += literal->GetLiteral();
    } else {
      result += u' ';
    }
  }
  return result;
}

// The result has one character per item, which Format needs in order to write by item index.
String TkxStandardMask::FullEmptyString() const {
  String result;
  for (TkxStandardMaskCustomItem* item : FItems) {
    auto* literal = dynamic_cast<TkxStandardMaskLiteralItem*>(item);
    result += literal ? literal->GetLiteral() : FBlank;
  }
  return result;
}

// Starts from the empty picture and drops each character into the first position that takes it,
// searching on from the last one filled. With "99/99/9999" and literals saved, "1/2" gives
// "1_/2_/____": the "/" passes over position 1 and matches at 2. With "!999" the text is read
// backwards, so "12" gives "_12".
void TkxStandardMask::Format(String& AText, bool AChangeCharCase, bool AMatchForBlanksAndLiterals) const {
  String result = FullEmptyString();
  const int count = GetCount();
  const int step = FLeading ? -1 : 1;
  const bool skipLiterals = !FSaveLiteralCharacters && !AMatchForBlanksAndLiterals;
  int current = FLeading ? count - 1 : 0;
  const int length = static_cast<int>(AText.size());
  for (int k = 0; k < length; ++k) {
    Char c = AText[FLeading ? length - 1 - k : k];
    for (int j = current; j >= 0 && j < count; j += step) {
      bool mask = IsMaskItem(j);
      // The blank character is still compared with literals, and is taken by one only if the
      // literal is that same character.
      if (!mask && skipLiterals && c != FBlank) continue;
      // Check may change its argument even when it refuses, so each position gets a fresh copy;
      // otherwise one position's case would leak into the next.
      Char converted = c;
      if (FItems[j]->Check(converted)) {
        result[j] = AChangeCharCase ? converted : c;
        current = j + step;
        break;
      }
      // The position is used up but nothing is written, so the blank from FullEmptyString stays.
      if (mask && (c == FBlank || c == u' ')) {
        current = j + step;
        break;
      }
    }
  }
  AText = result;
}

// Expects displayed text, aligned with the items; anything beyond the last item is cut. With
// "99/99", "1_/2_" becomes "1 /2 " when literals are saved and "1 2 " when not.
void TkxStandardMask::Format2(String& AText) const {
  String result;
  const std::size_t n = std::min(AText.size(), FItems.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (IsMaskItem(static_cast<int>(i)))
      result += AText[i] == FBlank ? u' ' : AText[i];
    else if (FSaveLiteralCharacters)
      result += AText[i];
  }
  AText = result;
}

// A shorter text passes as long as its characters fit, so a partly typed or empty text is valid.
bool TkxStandardMask::IsValid(String& AText) const {
  if (AText.size() > FItems.size()) return false;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    // Kept because Check may convert the character before the blank test below looks at it.
    Char typed = AText[i];
    if (FItems[i]->Check(AText[i])) continue;
    if (IsMaskItem(static_cast<int>(i)) && (typed == FBlank || typed == u' ')) continue;
    return false;
  }
  return true;
}

bool TkxStandardMask::IsFullValid(String& AText) const {
  if (AText.size() != FItems.size()) return false;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    Char typed = AText[i];
    if (FItems[i]->Check(AText[i])) continue;
    auto* mask = dynamic_cast<TkxStandardMaskManyItem*>(FItems[i]);
    // With "00" the text "1_" fails here, while with "99" it passes.
    if (mask && mask->GetOptional() && (typed == FBlank || typed == u' ')) continue;
    return false;
  }
  return true;
}
