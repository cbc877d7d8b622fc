#include "editors/kxEditorsUnits.h"

#include "editors/kxDataConsts.h"
#include "editors/kxDataStorage.h"
#include "editors/kxEditConsts.h"
#include "editors/kxEditPaintUtils.h"

const TqxUnitTable& kxEditorsUnits() {
  static const TqxUnitTable table = {&kxDataConstsUnit, &kxEditConstsUnit, &kxDataStorageUnit,
                                     &kxEditPaintUtilsUnit};
  return table;
}
