#pragma once
// The anti-aliased drawing library: its types (gdiplustypes.h) and its flat API (gdiplusflat.h).
// Programs may call the functions directly or find them by name in the module "gdiplus.dll".

#include "platform/gdiplus/gdiplusflat.h"
#include "platform/gdiplus/gdiplustypes.h"
