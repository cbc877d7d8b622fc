#pragma once
// The bars' three shared thread hooks. Menus and toolbars react through them to keys and clicks
// that are not addressed to them: Alt or F10 activates the main menu, keys go to the menu in use,
// the key-up of a key a menu consumed is swallowed, and a click outside an open menu closes it.
// A procedure discards the message by setting AHookResult to 1.

#include "platform/rtl/windef.h"

void BarKeyboardHookProc(int ACode, WPARAM wParam, LPARAM lParam, LRESULT& AHookResult);
void BarMouseHookProc(int ACode, WPARAM wParam, LPARAM lParam, LRESULT& AHookResult);
void BarCallWndProcHookProc(int ACode, WPARAM wParam, LPARAM lParam, LRESULT& AHookResult);

// Set while an MDI button of a bar holds the mouse: every key is discarded meanwhile.
extern bool MDIButtonPressed;
// Alt went down alone and may activate the main menu when it is released.
bool qxBarAltPressed();
void qxBarSetAltPressed(bool AValue);
// The hooks hear of the application's activation from their installation to their release; it
// starts from where the application stands then.
void qxBarStartActivationWatch();
void qxBarEndActivationWatch();
// Whether the application is active, as the last WM_ACTIVATEAPP the hooks heard said (as the
// window system says while they are not installed).
bool qxBarApplicationActive();
// Activation went to a window of another process, and this application has not yet heard that
// it is no longer active.
bool qxBarSwitchingToOtherApplication();
