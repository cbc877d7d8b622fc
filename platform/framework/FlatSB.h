#pragma once
// The two entry points through which the framework's scrolling controls set a scroll position and
// scroll information. They start as the window system's own functions; a library that draws the
// scroll bars itself may put its routines here (keeping the previous ones to call on) and puts the
// previous ones back when it is done.

#include "platform/win/winuser.h"
#include "platform/win/winuser_controls.h"

using TFlatSBSetScrollPos = int (*)(HWND AWnd, int ABar, int APos, BOOL ARedraw);
using TFlatSBSetScrollInfo = int (*)(HWND AWnd, int ABar, LPCSCROLLINFO AInfo, BOOL ARedraw);

extern TFlatSBSetScrollPos FlatSB_SetScrollPos;
extern TFlatSBSetScrollInfo FlatSB_SetScrollInfo;
