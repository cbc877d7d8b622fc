#pragma once
// The bars' units in their start-up order.

#include "foundation/qxUnits.h"

const TqxUnitTable& qxBarUnits();
