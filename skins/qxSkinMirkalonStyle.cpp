/*
 * Puts one built-in skin's painter into the painters manager and takes it out again. The unit's
 * start fills the name and class tables and then hands the register and unregister pair to the
 * units loader; its end takes the pair back first and drops the tables last.
 */
#include "skins/qxSkinMirkalonStyle.h"

#include <optional>

#include "foundation/qxCore.h"
#include "skins/qxSkinsBuiltIn.h"

KX_CLASS_INFO(TqxSkinMirkalonStylePainter) {}

String TqxSkinMirkalonStylePainter::LookAndFeelName() { return u"MirkalonStyle"; }

namespace {

// The skins of this unit and their painter classes, side by side; held from the unit's start to
// its end.
struct MirkalonStyleTables {
  std::vector<String> Names = {u"MirkalonStyle"};
  std::vector<TqxSkinLookAndFeelPainterClass> Classes = {
      TqxSkinLookAndFeelPainterClass(TqxSkinMirkalonStylePainter::StaticClass())};
};
std::optional<MirkalonStyleTables> mirkalon_style_tables;

void initialize_mirkalon_style() {
  mirkalon_style_tables.emplace();
  qxUnitsLoaderInstance()->AddUnit(&qxSkinMirkalonStyleRegister, &qxSkinMirkalonStyleUnregister);
}

void finalize_mirkalon_style() {
  // The loader may be gone by now. RemoveUnit comes before the reset, because the unregister
  // routine reads its names from the tables.
  if (TqxUnitsLoader* loader = qxUnitsLoaderInstance()) loader->RemoveUnit(&qxSkinMirkalonStyleUnregister);
  mirkalon_style_tables.reset();
}

} // namespace

void qxSkinMirkalonStyleRegister() {
  if (mirkalon_style_tables)
    qxRegisterSkinPainters(mirkalon_style_tables->Names, mirkalon_style_tables->Classes);
}

void qxSkinMirkalonStyleUnregister() {
  if (mirkalon_style_tables) qxUnregisterSkinPainters(mirkalon_style_tables->Names);
}

const TqxUnit qxSkinMirkalonStyleUnit = {u"qxSkinMirkalonStyle", &initialize_mirkalon_style,
                                         &finalize_mirkalon_style};
