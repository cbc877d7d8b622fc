#pragma once
// The editors' units in their start-up order: the string products first, then the value types and
// the painting helpers.

#include "foundation/qxUnits.h"

const TqxUnitTable& kxEditorsUnits();
