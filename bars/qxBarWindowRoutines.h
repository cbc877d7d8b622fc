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

class TqxBarManager;
class TkxObjectLink;

// The manager of the framework control that owns the window.
TqxBarManager* qxBarManagerOfWindow(HWND AWnd);
// From the nearest windowed owner of AComponent (whose window must exist): the manager of that
// control or, walking up through child windows, of the nearest control above it that has one.
TqxBarManager* qxBarManagerOfComponent(TComponent* AComponent);
// The manager's owner has a window, and it is AWnd or lies below AWnd through child windows.
bool qxBarIsManagerOwnerWindow(TqxBarManager* AManager, HWND AWnd);
// Climbing from the control's window through the parents of child windows (and, with
// AThroughParentBars, from a bar window to the window of its parent bar), the top window reached
// when it is a library pop-up window other than the control itself; null for a control being
// destroyed or without a window.
TWinControl* qxBarHostPopupWindow(TControl* AControl, bool AThroughParentBars = false);
// AControl (or its windowed parent) lies inside AParent: by windows when both have one, else by
// the chain of parents.
bool qxBarContainsControl(TWinControl* AParent, TControl* AControl);
// An inherited form is being loaded: loading and ancestor, but not reading.
bool qxBarIsAncestorLoading(TComponent* AComponent);
// The framework form of the active window when that window is enabled with its parents; an MDI
// frame's active child instead of the frame.
TCustomForm* qxBarActiveForm();
// The form of the active window leaves any mode the mouse put it in.
void qxBarCancelActiveFormMode();
// Activates the first window without WS_CHILD in AWnd's chain.
void qxBarActivateTopLevelWindow(HWND AWnd);
TRect qxBarWorkAreaAt(const TPoint& APoint);
// Whether the primary (secondary) mouse button is down now, swapped buttons considered.
bool qxBarPrimaryButtonDown();
bool qxBarSecondaryButtonDown();
// The application is active, no switch to another application is under way, and it has an
// active window.
bool qxBarApplicationIsForeground();
// The application's message box with the application title as caption.
int qxBarMessageBox(const String& AText, UINT AFlags);
// Removes every pending WM_CHAR of the window.
void qxBarDiscardCharMessages(HWND AWnd);
// The object of a weak link (null for no link or a gone object); the release frees the link and
// clears the variable.
TObject* qxBarObjectOfLink(TkxObjectLink* ALink);
void qxBarReleaseObjectLink(TkxObjectLink*& ALink);
// An empty bitmap that reports its changes to AOnChange; the caller owns it.
TBitmap* qxBarNewNotifyingBitmap(const TNotifyEvent& AOnChange);

class TCustomqxBarControl;
class TqxBarItem;
class TqxBarItemControl;
class TqxBarItemLink;
class TqxBarItemLinks;

// The item control of a link, the link of an item control, and the items of both; null for null.
TqxBarItemControl* qxBarControlOfLink(TqxBarItemLink* ALink);
TqxBarItemLink* qxBarLinkOfControl(TqxBarItemControl* AControl);
TqxBarItem* qxBarItemOfControl(TqxBarItemControl* AControl);
TqxBarItem* qxBarItemOfLink(TqxBarItemLink* ALink);
// The manager of the bar window in keyboard or menu mode; null when no bar window is.
TqxBarManager* qxBarActiveBarManager();
// A bar window is in keyboard or menu mode, has a window, and is enabled with its parents.
bool qxBarActiveBarControlUsable();
// The bar window at the top of the chain of parent bars that ABarControl hangs from (itself
// when it has no parent bar), and that one only when it is a toolbar.
TCustomqxBarControl* qxBarTopBarControl(TCustomqxBarControl* ABarControl);
TCustomqxBarControl* qxBarTopToolbarControl(TCustomqxBarControl* ABarControl);
// The bar window that shows an item control.
TCustomqxBarControl* qxBarGetParentBarOfControl(TqxBarItemControl* AControl);
// The item links of an object that owns links (a bar, a pop-up menu, a sub-item); null otherwise.
TqxBarItemLinks* qxBarOwnedItemLinks(TObject* AObject);
// Some pop-up menu of a manager that is not being destroyed is open.
bool qxBarAnyPopupMenuShowing();
// The bar that ABarControl was opened from; a menu opened from no bar stands for itself; null for
// a toolbar without a parent bar.
TCustomqxBarControl* qxBarParentBarOrSubMenu(TCustomqxBarControl* ABarControl);
