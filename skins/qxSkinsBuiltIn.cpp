/*
 * Turns a unit's name and class tables into painters held by the painters manager, and takes them
 * out by name.
 */
#include "skins/qxSkinsBuiltIn.h"

#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/qxGDIPlusAPI.h"

void qxRegisterSkinPainters(const std::vector<String>& ANames,
                            const std::vector<TqxSkinLookAndFeelPainterClass>& AClasses) {
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  if (!manager || !qxGdiPlusAvailable()) return;
  // Both tables run in step: AClasses needs an entry for each name.
  for (std::size_t i = 0; i < ANames.size(); ++i)
    manager->Register(TkxPainterOwner(AClasses[i].Create(ANames[i], GetModuleHandleW(nullptr))));
}

void qxUnregisterSkinPainters(const std::vector<String>& ANames) {
  if (TkxLookAndFeelPaintersManager* manager = PaintersManager())
    for (const String& name : ANames) manager->Unregister(name);
}
