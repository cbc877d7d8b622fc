// The framework's replaceable scroll-bar entry points, set to the window system's functions.

#include "platform/framework/FlatSB.h"

TFlatSBSetScrollPos FlatSB_SetScrollPos = &SetScrollPos;
TFlatSBSetScrollInfo FlatSB_SetScrollInfo = &SetScrollInfo;
