#pragma once
// The desktop window manager's library, bound by name at start-up so that the program starts where
// it is missing (as it always is on this platform), and the one question the controls ask of it:
// is desktop composition on?

#include "foundation/qxUnits.h"
#include "platform/rtl/windef.h"

// Loads and binds the library; false on platforms before version 6 (nothing is loaded there) and
// when it cannot be loaded.
bool BindDwmApi();
// The answer BindDwmApi gave at start-up.
bool DwmApiAvailable();
// Asked anew on every call: the user may switch composition at any time. A failing query counts
// as composition off.
bool DwmCompositionActive();

// Runs after qxCoreUnit, whose platform flags it reads.
extern const TqxUnit kxDWMApiUnit;
