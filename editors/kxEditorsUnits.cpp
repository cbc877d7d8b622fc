#include "editors/kxEditorsUnits.h"

#include "editors/kxDataConsts.h"
#include "editors/kxDataStorage.h"
#include "editors/kxEditConsts.h"

const TqxUnitTable& kxEditorsUnits() {
  static const TqxUnitTable table = {&kxDataConstsUnit, &kxEditConstsUnit, &kxDataStorageUnit};
  return table;
}
