#pragma once
// The editors' units in their start-up order: the string products first, then the containers, the
// value types, the painting helpers, the editor base and the filter control's strings.

#include "foundation/qxUnits.h"

const TqxUnitTable& kxEditorsUnits();
