#pragma once
// The page control's units in their start-up order: its strings, the tab painter factory, then
// the shared tab painter routines, which register the built-in styles.

#include "foundation/qxUnits.h"

const TqxUnitTable& kxPageControlUnits();
