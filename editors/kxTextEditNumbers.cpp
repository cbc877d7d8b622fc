// Numbers in the text editor: the numeric display text of the kinds that hold a number, and the
// thousand separators regrouped while the operator types one.

#include <algorithm>

#include "editors/kxEditConsts.h"
#include "editors/kxTextEdit.h"
#include "platform/rtl/Bcd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/StrRoutines.h"

namespace {

// Regroups the thousand separators of a typed number and builds the display text of numeric edit
// values. Regrouping works on text alone: it strips the old separators, walks the whole part from
// right to left and leaves outer blanks and the exponent as they were. The editor method adds a
// check that the result is a number and puts the caret back by counting characters. The properties
// method reuses the regrouping for a focused value that has no format.
bool is_blank(Char C) { return C <= u' '; }
bool is_ascii_digit(Char C) { return C >= u'0' && C <= u'9'; }

String without_separators(String AText) {
  std::erase(AText, FormatSettings.ThousandSeparator);
  return AText;
}

} // namespace

String kxRegroupThousandSeparators(const String& AText) {
  std::size_t first = 0;
  while (first < AText.size() && is_blank(AText[first])) ++first;
  std::size_t last = AText.size();
  while (last > first && is_blank(AText[last - 1])) --last;
  String body = AText.substr(first, last - first);
  String exponent;
  // The exponent is cut off first so that its digits are not grouped: 1234e1000 becomes
  // 1,234e1000.
  const std::size_t e = AnsiUpperCase(body).find(u'E');
  if (e != String::npos) {
    exponent = body.substr(e);
    body.erase(e);
  }
  body = without_separators(body);
  const std::size_t point = body.find(FormatSettings.DecimalSeparator);
  // Without a decimal separator, grouping starts at the end. For 1234567 the third step has i at 5
  // and inserts at 4, the sixth has i at 2 and inserts at 1, giving 1,234,567. In -123 the sign
  // stops the walk before a separator goes in.
  std::size_t i = point == String::npos ? body.size() : point;
  // i is one past the digit looked at; the body's first character never gets a separator.
  for (int digits = 1; i > 1 && is_ascii_digit(body[i - 1]) && is_ascii_digit(body[i - 2]); --i, ++digits)
    if (digits % 3 == 0) body.insert(i - 1, 1, FormatSettings.ThousandSeparator);
  return AText.substr(0, first) + body + exponent + AText.substr(last);
}

void TkxCustomTextEdit::RegroupThousandSeparators() {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (!inner) return;
  const String text = GetText();
  const String regrouped = kxRegroupThousandSeparators(text);
  const String number = without_separators(regrouped);
  double value;
  // Unchanged text and text that does not parse keep both their characters and the caret.
  if (regrouped == text || number.empty() || !TryStrToFloat(number, value)) return;
  const int caret = std::min(inner->GetSelStart(), static_cast<int>(text.size()));
  // Separators are left out of the count because regrouping moves them. With the caret at the end
  // of 1234, kept is 4 and the caret lands at 5 in 1,234.
  const auto kept = static_cast<std::size_t>(
      caret - std::count(text.begin(), text.begin() + caret, FormatSettings.ThousandSeparator));
  ShowDisplayValue(regrouped);
  std::size_t newCaret = 0;
  for (std::size_t counted = 0; newCaret < regrouped.size() && counted < kept; ++newCaret)
    if (regrouped[newCaret] != FormatSettings.ThousandSeparator) ++counted;
  inner->SetSelStart(static_cast<int>(newCaret));
}

// The numeric display text: while focused in the edit format or with the provider's precision,
// else in the display format.
void TkxCustomTextEditProperties::FormatNumericValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                     bool AEditFocused) {
  if (AEditValue.IsNull() || AEditValue.IsEmpty()) {
    ADisplayValue = String();
    return;
  }
  if (!VarIsNumeric(AEditValue) && !VarIsStr(AEditValue))
    throw EConvertError(kxTranslatedResString(&kxSEditNumericValueConvertError));
  const String text = VarToStr(AEditValue);
  if (!AEditFocused) {
    const String format = GetDisplayFormat();
    ADisplayValue = format.empty() ? text : FormatFloat(format, AEditValue.AsDouble());
    return;
  }
  bool isCurrency, isOnGetTextAssigned;
  String format;
  GetEditFormatEx(isCurrency, isOnGetTextAssigned, format, nullptr);
  IkxEditDefaultValuesProvider* provider = GetIDefaultValuesProvider();
  const int precision = provider ? provider->DefaultPrecision() : 15;
  ADisplayValue = text;
  TBcd bcd;
  double number;
  // Text that fails either conversion stays as it is in the currency and general branches below.
  const bool isNumber = TryStrToBcd(text, bcd) && TryStrToFloat(BcdToStr(bcd), number);
  if (isCurrency) {
    if (isNumber) ADisplayValue = FloatToStrF(number, ffFixed, precision, FormatSettings.CurrencyDecimals);
  } else if (!format.empty()) {
    ADisplayValue = FormatFloat(format, AEditValue.AsDouble());
  } else if (isNumber) {
    String general = FloatToStrF(number, ffGeneral, precision, 0);
    if (NeedsThousandSeparators(false)) general = kxRegroupThousandSeparators(general);
    ADisplayValue = general;
  }
}
