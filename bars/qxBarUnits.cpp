#include "bars/qxBarUnits.h"

#include "bars/qxBarStrs.h"

const TqxUnitTable& qxBarUnits() {
  static const TqxUnitTable table = {&qxBarStrsUnit};
  return table;
}
