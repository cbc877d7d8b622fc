#include "bars/qxBarUnits.h"

#include "bars/qxBar.h"
#include "bars/qxBarStrs.h"

const TqxUnitTable& qxBarUnits() {
  static const TqxUnitTable table = {&qxBarStrsUnit, &qxBarUnit};
  return table;
}
