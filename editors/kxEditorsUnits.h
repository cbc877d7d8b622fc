#pragma once
// The editors' units in their start-up order: the string products first, then the containers, the
// value types, the painting helpers, the editor base, the filter control's strings, the text
// editor and the mask editor.

#include "foundation/qxUnits.h"

const TqxUnitTable& kxEditorsUnits();
