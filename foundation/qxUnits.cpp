/*
 * Keeps one process-wide list of started units in start order and treats it as a stack: starting
 * appends a unit and runs its initialization, stopping pops the last one and runs its
 * finalization. The list's length is therefore enough to mark a point to return to, and both
 * TqxUnitsScope and the rollback in qxStartUnits rely on that. The list has no lock of its own.
 */
#include "foundation/qxUnits.h"

#include "foundation/kxClassesTimer.h"
#include "foundation/kxDWMApi.h"
#include "foundation/kxDateUtils.h"
#include "foundation/kxDrawTextUtils.h"
#include "foundation/kxFormats.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxFading.h"
#include "foundation/qxGDIPlusClasses.h"
#include "foundation/qxHooks.h"
#include "foundation/qxOffice11.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"

#include <algorithm>
#include <exception>

namespace {

// Built on the first call, so it exists whichever caller comes first.
std::vector<const TqxUnit*>& started_units() {
  static std::vector<const TqxUnit*> units;
  return units;
}

} // namespace

bool qxUnitStarted(const TqxUnit* AUnit) {
  auto& units = started_units();
  return std::find(units.begin(), units.end(), AUnit) != units.end();
}

std::size_t qxStartedUnitCount() { return started_units().size(); }

const TqxUnitTable& qxStartedUnits() { return started_units(); }

void qxStartUnits(const TqxUnitTable& AUnits) {
  // With 3 units running and a failure in the third new unit, the list has grown to 6 and is cut
  // back to 3.
  std::size_t keep = started_units().size();
  try {
    for (const TqxUnit* unit : AUnits) {
      if (!unit || qxUnitStarted(unit)) continue;
      // Listed first, so that a unit whose initialization fails half-way is still finalized.
      started_units().push_back(unit);
      if (unit->Initialization) unit->Initialization();
    }
  } catch (...) {
    try {
      qxStopUnits(keep);
    } catch (...) {
      // The initialization's failure is the one to report.
    }
    throw;
  }
}

void qxStopUnits(std::size_t AKeep) {
  std::exception_ptr first;
  auto& units = started_units();
  while (units.size() > AKeep) {
    const TqxUnit* unit = units.back();
    // Taken off before its finalization runs, so one that raises is not run again and the loop
    // still ends.
    units.pop_back();
    try {
      if (unit->Finalization) unit->Finalization();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

TqxUnitsScope::TqxUnitsScope(const TqxUnitTable& AUnits) : FKeep(qxStartedUnitCount()) {
  qxStartUnits(AUnits);
}

TqxUnitsScope::~TqxUnitsScope() {
  try {
    qxStopUnits(FKeep);
  } catch (...) {
    // A destructor cannot report it; the units are stopped all the same.
  }
}

const TqxUnitTable& qxFoundationUnits() {
  static const TqxUnitTable table = {
      &qxCoreUnit,        &kxClassesUnit,       &qxUxThemeUnit,   &qxThemeManagerUnit, &qxOffice11Unit,
      &kxGraphicsUnit,    &kxDrawTextUtilsUnit, &kxGeometryUnit,  &qxGDIPlusAPIUnit,   &qxGDIPlusClassesUnit,
      &kxLibraryStrsUnit, &kxDWMApiUnit,        &kxDateUtilsUnit, &kxFormatsUnit,      &qxHooksUnit,
      &qxFadingUnit,      &kxFilterConstsUnit};
  return table;
}
