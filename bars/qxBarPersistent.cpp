/*
 * Names the bar manager as the owner of its option objects.
 */
#include "bars/qxBarPersistent.h"

#include "bars/qxBarManager.h"

KX_CLASS_INFO(TqxBarPersistent) {}

TPersistent* TqxBarPersistent::GetOwner() { return FBarManager; }
