#pragma once
// Lookups between windows, controls and forms that the manager and the bar windows share, and
// small window helpers.

#include "platform/framework/Controls.h"
#include "platform/framework/Forms.h"

// The nearest owner of AComponent (itself included) that is windowed.
TWinControl* qxBarWindowedOwner(TComponent* AComponent);
// Walking up from the control's window through child windows: kind 0 the top-level form, kind 1
// the first MDI child form met (else as kind 0), kind 2 the first form met.
constexpr int qxBarTopLevelForm = 0;
constexpr int qxBarMDIChildForm = 1;
constexpr int qxBarNearestForm = 2;
TCustomForm* qxBarFormOfControl(TControl* AControl, int AFormKind);
// The nearest form of the nearest windowed owner.
TCustomForm* qxBarFormOfComponent(TComponent* AComponent);
// True for no window and for windows of other processes.
bool qxBarIsAnotherProcessWindow(HWND AWnd);
// Kills the timer when there is one; the id becomes 0 once it is gone. Whether one was stopped.
bool qxBarStopTimer(HWND AWnd, UINT_PTR& ATimerID);
// Destroys the window when asked; the variable is cleared either way.
void qxBarDropWindowHandle(HWND& AWnd, bool ADestroy);
// AWnd has the focus, or it is a child window and the focus lies on its chain of parents.
bool qxBarIsParentFocused(HWND AWnd);
// The framework control of AWnd or of its nearest ancestor window that has one.
TWinControl* qxBarFindFrameworkControl(HWND AWnd);
// Walking up from AWnd's parent through child windows, the first window of a framework control.
HWND qxBarFirstFrameworkParent(HWND AWnd);
