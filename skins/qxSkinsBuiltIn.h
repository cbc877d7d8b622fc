#pragma once
// What the built-in skins' units share: registering one skin painter per entry of a unit's name
// table with the painters manager, its skin read from the program's own QXSKINS resource of that
// name on first use, and removing them again.

#include <vector>

#include "skins/qxSkinsLookAndFeelPainter.h"

using TqxSkinLookAndFeelPainterClass = TClassOf<TqxSkinLookAndFeelPainter>;

// Nothing without the image library: controls keep their look. A painter whose name is taken
// already is freed by the manager.
void qxRegisterSkinPainters(const std::vector<String>& ANames,
                            const std::vector<TqxSkinLookAndFeelPainterClass>& AClasses);
void qxUnregisterSkinPainters(const std::vector<String>& ANames);
