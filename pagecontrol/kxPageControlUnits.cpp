/*
 * Builds the page control's table of units on the first call and returns that same table
 * afterwards.
 */
#include "pagecontrol/kxPageControlUnits.h"

#include "pagecontrol/kxPCConsts.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCPaintersFactory.h"

const TqxUnitTable& kxPageControlUnits() {
  static const TqxUnitTable table = {&kxPCConstsUnit, &kxPCPaintersFactoryUnit, &kxPCPaintersUnit};
  return table;
}
