/*
 * Gives each caption its own resource number, counted from kxFilterConstsBase. The offsets run
 * from 0 to 49 without a gap or a repeat, so the block takes up fifty consecutive numbers. The
 * names are added to the product by add_strings in kxFilterConsts.cpp, in the same order as here.
 */
#pragma once
// The data filter's strings: operator names, connectives and the filter box captions. Registered as the
// product "StravoDataFilter".

#include "foundation/qxResourceStrings.h"
#include "foundation/qxUnits.h"

// The number is the base plus the offset: this string takes the base itself and
// kxSFilterBoxNonBlanksCaption, the last, takes the base plus 49. Inserting a string in the middle
// would shift the number of each one after it, so a new string belongs at the end with offset 50,
// provided no other block starts there.
KX_RESOURCESTRING(kxSFilterOperatorEqual, kxFilterConstsBase + 0);
KX_RESOURCESTRING(kxSFilterOperatorNotEqual, kxFilterConstsBase + 1);
KX_RESOURCESTRING(kxSFilterOperatorLess, kxFilterConstsBase + 2);
KX_RESOURCESTRING(kxSFilterOperatorLessEqual, kxFilterConstsBase + 3);
KX_RESOURCESTRING(kxSFilterOperatorGreater, kxFilterConstsBase + 4);
KX_RESOURCESTRING(kxSFilterOperatorGreaterEqual, kxFilterConstsBase + 5);
KX_RESOURCESTRING(kxSFilterOperatorLike, kxFilterConstsBase + 6);
KX_RESOURCESTRING(kxSFilterOperatorNotLike, kxFilterConstsBase + 7);
KX_RESOURCESTRING(kxSFilterOperatorBetween, kxFilterConstsBase + 8);
KX_RESOURCESTRING(kxSFilterOperatorNotBetween, kxFilterConstsBase + 9);
KX_RESOURCESTRING(kxSFilterOperatorInList, kxFilterConstsBase + 10);
KX_RESOURCESTRING(kxSFilterOperatorNotInList, kxFilterConstsBase + 11);
// Offsets 12 to 33 hold the operators relative to the current day. Similar periods are separate
// strings with separate numbers, such as Last7Days at 15 and LastWeek at 16, so one cannot stand
// in for the other.
KX_RESOURCESTRING(kxSFilterOperatorYesterday, kxFilterConstsBase + 12);
KX_RESOURCESTRING(kxSFilterOperatorToday, kxFilterConstsBase + 13);
KX_RESOURCESTRING(kxSFilterOperatorTomorrow, kxFilterConstsBase + 14);
KX_RESOURCESTRING(kxSFilterOperatorLast7Days, kxFilterConstsBase + 15);
KX_RESOURCESTRING(kxSFilterOperatorLastWeek, kxFilterConstsBase + 16);
KX_RESOURCESTRING(kxSFilterOperatorLast14Days, kxFilterConstsBase + 17);
KX_RESOURCESTRING(kxSFilterOperatorLastTwoWeeks, kxFilterConstsBase + 18);
KX_RESOURCESTRING(kxSFilterOperatorLast30Days, kxFilterConstsBase + 19);
KX_RESOURCESTRING(kxSFilterOperatorLastMonth, kxFilterConstsBase + 20);
KX_RESOURCESTRING(kxSFilterOperatorLastYear, kxFilterConstsBase + 21);
KX_RESOURCESTRING(kxSFilterOperatorPast, kxFilterConstsBase + 22);
KX_RESOURCESTRING(kxSFilterOperatorThisWeek, kxFilterConstsBase + 23);
KX_RESOURCESTRING(kxSFilterOperatorThisMonth, kxFilterConstsBase + 24);
KX_RESOURCESTRING(kxSFilterOperatorThisYear, kxFilterConstsBase + 25);
KX_RESOURCESTRING(kxSFilterOperatorNext7Days, kxFilterConstsBase + 26);
KX_RESOURCESTRING(kxSFilterOperatorNextWeek, kxFilterConstsBase + 27);
KX_RESOURCESTRING(kxSFilterOperatorNext14Days, kxFilterConstsBase + 28);
KX_RESOURCESTRING(kxSFilterOperatorNextTwoWeeks, kxFilterConstsBase + 29);
KX_RESOURCESTRING(kxSFilterOperatorNext30Days, kxFilterConstsBase + 30);
KX_RESOURCESTRING(kxSFilterOperatorNextMonth, kxFilterConstsBase + 31);
KX_RESOURCESTRING(kxSFilterOperatorNextYear, kxFilterConstsBase + 32);
KX_RESOURCESTRING(kxSFilterOperatorFuture, kxFilterConstsBase + 33);
// Offsets 34 to 37 are captions, not operators, although operators follow again at 38; a range
// test over the offsets would therefore not pick out the operators.
KX_RESOURCESTRING(kxSFilterAndCaption, kxFilterConstsBase + 34);
KX_RESOURCESTRING(kxSFilterOrCaption, kxFilterConstsBase + 35);
KX_RESOURCESTRING(kxSFilterNotCaption, kxFilterConstsBase + 36);
KX_RESOURCESTRING(kxSFilterBlankCaption, kxFilterConstsBase + 37);
KX_RESOURCESTRING(kxSFilterOperatorIsNull, kxFilterConstsBase + 38);
KX_RESOURCESTRING(kxSFilterOperatorIsNotNull, kxFilterConstsBase + 39);
KX_RESOURCESTRING(kxSFilterOperatorBeginsWith, kxFilterConstsBase + 40);
KX_RESOURCESTRING(kxSFilterOperatorDoesNotBeginWith, kxFilterConstsBase + 41);
KX_RESOURCESTRING(kxSFilterOperatorEndsWith, kxFilterConstsBase + 42);
KX_RESOURCESTRING(kxSFilterOperatorDoesNotEndWith, kxFilterConstsBase + 43);
KX_RESOURCESTRING(kxSFilterOperatorContains, kxFilterConstsBase + 44);
KX_RESOURCESTRING(kxSFilterOperatorDoesNotContain, kxFilterConstsBase + 45);
// The last four offsets, 46 to 49, belong to the filter box entries.
KX_RESOURCESTRING(kxSFilterBoxAllCaption, kxFilterConstsBase + 46);
KX_RESOURCESTRING(kxSFilterBoxCustomCaption, kxFilterConstsBase + 47);
KX_RESOURCESTRING(kxSFilterBoxBlanksCaption, kxFilterConstsBase + 48);
KX_RESOURCESTRING(kxSFilterBoxNonBlanksCaption, kxFilterConstsBase + 49);
