/*
 * Connects the data controller's message strings to the resource string repository. The unit's
 * start-up hands the repository a callback that adds the strings to the product it is given, and
 * the unit's shutdown withdraws the product.
 */
#include "editors/kxDataConsts.h"

namespace {

void add_strings(TqxProductResourceStrings* AProduct) {
  KX_ADD_RESOURCESTRING(AProduct, kxSDataReadError);
  KX_ADD_RESOURCESTRING(AProduct, kxSDataWriteError);
  KX_ADD_RESOURCESTRING(AProduct, kxSDataItemExistError);
  KX_ADD_RESOURCESTRING(AProduct, kxSDataRecordIndexError);
  KX_ADD_RESOURCESTRING(AProduct, kxSDataItemIndexError);
  KX_ADD_RESOURCESTRING(AProduct, kxSDataProviderModeError);
  KX_ADD_RESOURCESTRING(AProduct, kxSDataInvalidStreamFormat);
  KX_ADD_RESOURCESTRING(AProduct, kxSDataRowIndexError);
  KX_ADD_RESOURCESTRING(AProduct, kxSDataCustomDataSourceInvalidCompare);
  KX_ADD_RESOURCESTRING(AProduct, kxSDBDetailFilterControllerNotFound);
  KX_ADD_RESOURCESTRING(AProduct, kxSDBNotInGridMode);
  KX_ADD_RESOURCESTRING(AProduct, kxSDBKeyFieldNotFound);
}

} // namespace

// Both calls must use the same product name, as it is all that UnRegisterProduct gets to find the
// entry.
const TqxUnit kxDataConstsUnit = {
    u"kxDataConsts",
    [] { qxResourceStringsRepositoryInstance()->RegisterProduct(u"StravoDataController", &add_strings); },
    [] { qxResourceStringsRepositoryInstance()->UnRegisterProduct(u"StravoDataController"); }};
