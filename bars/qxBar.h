#pragma once
// The bar unit's start and end: its start-up procedure joins the application's chain and stops any
// sound once the program initializes; its end lets the process-wide drawing resources go and
// keeps them from being made again.

#include "foundation/qxUnits.h"

// Whether the unit's finalization has begun: the unit's singletons are then not made again.
bool qxBarUnitFinalizing();

// Runs after qxBarStrsUnit.
extern const TqxUnit qxBarUnit;
