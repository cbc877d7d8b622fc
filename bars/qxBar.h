#pragma once
// The bar unit's start and end. Its start registers the bar classes for streaming, looks up the
// layered-window and window-animation procedures, makes the manager list and the navigation
// controller, fills the item-class registry, installs the four drag and sizing cursors and chains
// its start-up procedure (which stops any sound once the program initializes). Its end frees those
// services again and keeps them from being made anew.

#include "foundation/qxUnits.h"
#include "platform/framework/Controls.h"
#include "platform/win/winuser.h"

// The bars' screen cursors: dragging a link, dragging a copy, no drop here, sizing an edit item.
constexpr TCursor crqxBarDrag = 1041;
constexpr TCursor crqxBarDragCopy = 1042;
constexpr TCursor crqxBarDragNoDrop = 1043;
constexpr TCursor crqxBarEditSizing = 1044;

// Whether the unit's finalization has begun: the unit's singletons are then not made again.
bool qxBarUnitFinalizing();

// The user32 procedures looked up by name at start-up; nil when missing.
using TqxUpdateLayeredWindow = decltype(&UpdateLayeredWindow);
using TqxAnimateWindow = decltype(&AnimateWindow);
using TqxSetLayeredWindowAttributes = decltype(&SetLayeredWindowAttributes);
extern TqxUpdateLayeredWindow qxUpdateLayeredWindow;
extern TqxAnimateWindow qxAnimateWindow;
extern TqxSetLayeredWindowAttributes qxSetLayeredWindowAttributes;

// Hears the name of each step of the unit's start and end as it begins (for watching the order).
using TqxBarUnitStepObserver = void (*)(const char16_t* AStep);
extern TqxBarUnitStepObserver qxBarUnitStepObserver;

// Runs after qxBarStrsUnit.
extern const TqxUnit qxBarUnit;
