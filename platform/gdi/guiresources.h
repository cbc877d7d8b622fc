#pragma once
// How many graphics objects a process holds: what leak checks count.

#include "platform/rtl/windef.h"

constexpr DWORD GR_GDIOBJECTS = 0;
constexpr DWORD GR_USEROBJECTS = 1;

// GR_GDIOBJECTS of the current process (its pseudo-handle): the live GDI objects it made, device
// contexts and regions among them, stock objects not counted. Other processes and flags: 0.
DWORD GetGuiResources(HANDLE hProcess, DWORD uiFlags);
