#pragma once
// The handlers an action list and the application offer every action before it runs or updates.

#include "platform/framework/ActnList.h"

// Whether AEvent, when assigned, says it handled AAction.
inline bool ActionEventHandles(const TActionEvent& AEvent, TBasicAction* AAction) {
  bool handled = false;
  if (AEvent) AEvent(AAction, handled);
  return handled;
}
