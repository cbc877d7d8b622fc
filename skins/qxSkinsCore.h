#pragma once
// The skins' process-wide choices. Which image set skin elements draw from is one choice for the
// whole program: every skin controller reads and writes it, and resetting the root look-and-feel
// puts it back.

#include "foundation/qxUnits.h"
#include "platform/framework/TypInfo.h"

KX_ENUM(TqxSkinImageSet, imsDefault, imsOriginal, imsAlternate);

extern TqxSkinImageSet qxSkinsImageSet;

// Gives the look-and-feel layer, which lies below the skins, the reset of the image set.
extern const TqxUnit qxSkinsCoreUnit;
// The skins' units in start-up order.
const TqxUnitTable& qxSkinsUnits();
