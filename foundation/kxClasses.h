#pragma once
// The library's class unit: containers, class registries, component collections and lists, and
// their routines.

#include "foundation/kxClassesComponents.h"
#include "foundation/kxClassesLists.h"
#include "foundation/kxClassesRegistered.h"
#include "foundation/kxClassesRoutines.h"
