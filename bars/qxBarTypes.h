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

KX_ENUM(TqxBarItemAlign, iaLeft, iaCenter, iaRight, iaClient);
// How merging treats an item: added, merged with the item of the same caption, or left out.
KX_ENUM(TqxBarItemMergeKind, mkAdd, mkMergeByCaption, mkNone);
// How an item shows its caption and glyph on a toolbar.
KX_ENUM(TqxBarPaintStyle, psStandard, psCaption, psCaptionInMenu, psCaptionGlyph);
// What a link defines for itself instead of taking it from its item.
KX_ENUM(TqxBarUserDefine, udCaption, udGlyph, udPaintStyle, udWidth);
using TqxBarUserDefines = TSet<TqxBarUserDefine>;
KX_ENUM(TqxBarButtonGroupPosition, bgpNone, bgpStart, bgpMember);
KX_ENUM(TqxBarItemPosition, ipBeginsNewRow, ipBeginsNewColumn, ipContinuesRow);
KX_ENUM(TqxBarItemViewLayout, ivlGlyphCaptionControl, ivlGlyphControlCaption);
// The options of the menu items shown from one link list.
KX_ENUM(TqxBarItemOptionValue, ioShowDescriptions, ioShowShortCuts, ioSize);
using TqxBarItemOptionValues = TSet<TqxBarItemOptionValue>;
KX_ENUM(TqxBarMenuItemSize, misNormal, misLarge);
