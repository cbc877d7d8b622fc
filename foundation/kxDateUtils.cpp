/*
 * Picks the first day of the week from a stored override or, while none is set, from the thread's
 * locale.
 */
#include "foundation/kxDateUtils.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/winnls.h"

namespace {

bool start_of_week_assigned = false;
TDay start_of_week = dSunday;

} // namespace

TDay kxLocaleStartOfWeek() {
  String text = GetLocaleStr(GetThreadLocale(), LOCALE_IFIRSTDAYOFWEEK, u"0");
  // Unreadable or out-of-range text counts as 0, giving (0 + 1) % 7 = 1, dMonday; a locale value
  // of 6 gives 7 % 7 = 0, dSunday.
  int value = StrToIntDef(text, 0);
  if (value < 0 || value > 6) value = 0;
  // The locale counts from Monday.
  return static_cast<TDay>((value + 1) % 7);
}

TDay kxStartOfWeek() { return start_of_week_assigned ? start_of_week : kxLocaleStartOfWeek(); }

bool kxStartOfWeekAssigned() { return start_of_week_assigned; }

void kxAssignStartOfWeek(TDay AValue) {
  start_of_week = AValue;
  start_of_week_assigned = true;
}

void kxUnassignStartOfWeek() { start_of_week_assigned = false; }

Char kxDecimalSeparator() { return FormatSettings.DecimalSeparator; }

const TqxUnit kxDateUtilsUnit = {u"kxDateUtils", [] { start_of_week = kxLocaleStartOfWeek(); }, nullptr};
