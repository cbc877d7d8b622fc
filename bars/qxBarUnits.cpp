/*
 * Builds the bars' table of start-up units on the first call and returns that same table
 * afterwards.
 */
#include "bars/qxBarUnits.h"

#include "bars/kxPCqxBarPopupMenu.h"
#include "bars/qxBar.h"
#include "bars/qxBarBuiltInMenu.h"
#include "bars/qxBarStrs.h"

const TqxUnitTable& qxBarUnits() {
  static const TqxUnitTable table = {&qxBarStrsUnit, &qxBarUnit, &qxBarBuiltInMenuUnit,
                                     &kxPCqxBarPopupMenuUnit};
  return table;
}
