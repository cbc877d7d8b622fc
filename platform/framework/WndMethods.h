#pragma once
// Hidden windows whose procedure is a method: timers, message windows and the drag capture are
// served through them. An exception inside the method goes to the application's handler.

#include "platform/framework/Events.h"
#include "platform/framework/Messages.h"
#include "platform/rtl/windef.h"

using TWndMethod = TMethodEvent<TMessage&>;

HWND AllocateHWnd(const TWndMethod& AMethod);
void DeallocateHWnd(HWND AWnd);
