/*
 * Gathers the editor units' descriptors into one table, so that code handling the units can reach
 * them all through a single function.
 */
#include "editors/kxEditorsUnits.h"

#include "editors/kxCheckBox.h"
#include "editors/kxComboBox.h"
#include "editors/kxContainer.h"
#include "editors/kxDataConsts.h"
#include "editors/kxDataStorage.h"
#include "editors/kxEdit.h"
#include "editors/kxEditConsts.h"
#include "editors/kxEditPaintUtils.h"
#include "editors/kxFilterControlStrs.h"
#include "editors/kxMaskEdit.h"
#include "editors/kxPopupEdit.h"
#include "editors/kxSpinEdit.h"
#include "editors/kxTextEdit.h"

const TqxUnitTable& kxEditorsUnits() {
  // Built on the first call and then shared by every caller. It stores only addresses, so the
  // descriptors must outlive it.
  static const TqxUnitTable table = {&kxDataConstsUnit,       &kxEditConstsUnit,     &kxContainerUnit,
                                     &kxDataStorageUnit,      &kxEditPaintUtilsUnit, &kxEditUnit,
                                     &kxFilterControlStrsUnit, &kxTextEditUnit, &kxMaskEditUnit, &kxComboBoxUnit,
                                     &kxCheckBoxUnit, &kxSpinEditUnit};
  return table;
}
