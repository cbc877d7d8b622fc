/*
 * Gives the message strings consecutive numbers above kxDataConstsBase and exposes the unit record
 * that registers them.
 */
#pragma once
// The data controller's strings: stream, index and mode errors. Registered as the product
// "StravoDataController".

#include "foundation/qxResourceStrings.h"
#include "foundation/qxUnits.h"

// The offsets run from 0 to 11 without a gap or a repeat. A new string needs an unused offset here
// and its own line in add_strings, or the product will not list it.
KX_RESOURCESTRING(kxSDataReadError, kxDataConstsBase + 0);
KX_RESOURCESTRING(kxSDataWriteError, kxDataConstsBase + 1);
KX_RESOURCESTRING(kxSDataItemExistError, kxDataConstsBase + 2);
KX_RESOURCESTRING(kxSDataRecordIndexError, kxDataConstsBase + 3);
KX_RESOURCESTRING(kxSDataItemIndexError, kxDataConstsBase + 4);
KX_RESOURCESTRING(kxSDataProviderModeError, kxDataConstsBase + 5);
KX_RESOURCESTRING(kxSDataInvalidStreamFormat, kxDataConstsBase + 6);
KX_RESOURCESTRING(kxSDataRowIndexError, kxDataConstsBase + 7);
KX_RESOURCESTRING(kxSDataCustomDataSourceInvalidCompare, kxDataConstsBase + 8);
KX_RESOURCESTRING(kxSDBDetailFilterControllerNotFound, kxDataConstsBase + 9);
KX_RESOURCESTRING(kxSDBNotInGridMode, kxDataConstsBase + 10);
KX_RESOURCESTRING(kxSDBKeyFieldNotFound, kxDataConstsBase + 11);

extern const TqxUnit kxDataConstsUnit;
