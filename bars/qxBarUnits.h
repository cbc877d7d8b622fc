#pragma once
// The bars' units in their start-up order: the strings, the bars, the built-in menu and the page
// control's go-to menu on it.

#include "foundation/qxUnits.h"

const TqxUnitTable& qxBarUnits();
