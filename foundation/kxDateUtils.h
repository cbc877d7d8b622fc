#pragma once
// The program-wide first day of the week: the locale's unless the program assigns one.

#include "foundation/qxUnits.h"
#include "platform/framework/TypInfo.h"

KX_ENUM(TDay, dSunday, dMonday, dTuesday, dWednesday, dThursday, dFriday, dSaturday);

// The assigned first day when there is one, else the locale's (read again on every call).
TDay kxStartOfWeek();
TDay kxLocaleStartOfWeek();
bool kxStartOfWeekAssigned();
void kxAssignStartOfWeek(TDay AValue);
// Back to the locale's first day.
void kxUnassignStartOfWeek();
// The run-time library's decimal separator.
Char kxDecimalSeparator();

extern const TqxUnit kxDateUtilsUnit;
