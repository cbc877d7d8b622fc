/*
 * Hands the data filter's captions to the resource string repository and takes them out again. The
 * unit record carries both steps as functions: the first registers the product and passes
 * add_strings by address, so the repository can have a product filled through it, and the second
 * unregisters the product. The entries follow the order of the declarations in kxFilterConsts.h,
 * and both lists hold the same fifty names.
 */
#include "foundation/kxFilterConsts.h"

namespace {

// Adds one entry per caption to AProduct. A string that is declared in the header but not added
// here does not become part of the product, so a new caption needs a line in both places.
void add_strings(TqxProductResourceStrings* AProduct) {
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorEqual);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorNotEqual);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorLess);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorLessEqual);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorGreater);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorGreaterEqual);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorLike);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorNotLike);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorBetween);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorNotBetween);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorInList);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorNotInList);
  // The date operators that depend on the current day start here and run down to
  // kxSFilterOperatorFuture.
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorYesterday);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorToday);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorTomorrow);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorLast7Days);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorLastWeek);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorLast14Days);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorLastTwoWeeks);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorLast30Days);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorLastMonth);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorLastYear);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorPast);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorThisWeek);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorThisMonth);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorThisYear);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorNext7Days);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorNextWeek);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorNext14Days);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorNextTwoWeeks);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorNext30Days);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorNextMonth);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorNextYear);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorFuture);
  // From here captions and operators alternate: the connectives and the blank caption, then the
  // null tests and the text matching operators, and the filter box captions last.
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterAndCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOrCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterNotCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterBlankCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorIsNull);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorIsNotNull);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorBeginsWith);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorDoesNotBeginWith);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorEndsWith);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorDoesNotEndWith);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorContains);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterOperatorDoesNotContain);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterBoxAllCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterBoxCustomCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterBoxBlanksCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterBoxNonBlanksCaption);
}

} // namespace

// Both functions must spell the product name alike, because that text is all that ties
// UnRegisterProduct to what RegisterProduct added.
const TqxUnit kxFilterConstsUnit = {
    u"kxFilterConsts",
    [] { qxResourceStringsRepositoryInstance()->RegisterProduct(u"StravoDataFilter", &add_strings); },
    [] { qxResourceStringsRepositoryInstance()->UnRegisterProduct(u"StravoDataFilter"); }};
