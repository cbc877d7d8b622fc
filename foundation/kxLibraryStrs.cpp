/*
 * Hands the library's strings to the resource string repository as one product. The unit record at
 * the end carries two functions, one that registers the product with add_strings as its callback
 * and one that removes it again; both must use the same product name.
 */
#include "foundation/kxLibraryStrs.h"

namespace {

// Receives the product and adds each of the 25 strings declared in the header. A string declared
// there needs a line here too, or the product is not given it.
void add_strings(TqxProductResourceStrings* AProduct) {
  KX_ADD_RESOURCESTRING(AProduct, skxCantCreateRegistryKey);
  KX_ADD_RESOURCESTRING(AProduct, skxCantOpenRegistryKey);
  KX_ADD_RESOURCESTRING(AProduct, skxErrorStoreObject);
  KX_ADD_RESOURCESTRING(AProduct, skxConverterCantCreateStyleRepository);
  KX_ADD_RESOURCESTRING(AProduct, skxLockedStateText);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateToday);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateYesterday);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateTomorrow);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateSunday);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateMonday);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateTuesday);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateWednesday);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateThursday);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateFriday);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateSaturday);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateFirst);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateSecond);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateThird);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateFourth);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateFifth);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateSixth);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateSeventh);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateBOM);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateEOM);
  KX_ADD_RESOURCESTRING(AProduct, kxSDateNow);
}

} // namespace

const TqxUnit kxLibraryStrsUnit = {
    u"kxLibraryStrs",
    [] { qxResourceStringsRepositoryInstance()->RegisterProduct(u"StravoLibrary", &add_strings); },
    [] { qxResourceStringsRepositoryInstance()->UnRegisterProduct(u"StravoLibrary"); }};
