#pragma once
// The editors' units in their start-up order: the string products first, then the value types.

#include "foundation/qxUnits.h"

const TqxUnitTable& kxEditorsUnits();
