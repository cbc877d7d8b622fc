#pragma once
// Small types that the bar manager, its items and the bar windows all speak.

#include "platform/framework/Sets.h"
#include "platform/framework/TypInfo.h"

// Whether an item (or all items of a category) shows: never, only while customizing, always.
KX_ENUM(TqxBarItemVisible, ivNever, ivInCustomizing, ivAlways);

// The view levels an item control passes through as a toolbar shrinks, from the largest.
KX_ENUM(TqxBarItemViewLevel, ivlLargeIconWithText, ivlLargeControlOnly, ivlSmallIconWithText, ivlSmallIcon,
        ivlControlOnly, ivlDefault);
using TqxBarItemViewLevels = TSet<TqxBarItemViewLevel>;
