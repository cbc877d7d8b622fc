#include "editors/kxEditorsUnits.h"

#include "editors/kxContainer.h"
#include "editors/kxDataConsts.h"
#include "editors/kxDataStorage.h"
#include "editors/kxEditConsts.h"
#include "editors/kxEditPaintUtils.h"

const TqxUnitTable& kxEditorsUnits() {
  static const TqxUnitTable table = {&kxDataConstsUnit, &kxEditConstsUnit, &kxContainerUnit, &kxDataStorageUnit,
                                     &kxEditPaintUtilsUnit};
  return table;
}
