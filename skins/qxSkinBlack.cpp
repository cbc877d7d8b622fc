/*
 * Makes TqxSkinBlackPainter available under the name Black. At the unit's start two parallel
 * tables are filled and a register and an unregister routine are handed to the units loader; at
 * its end they are withdrawn.
 */
#include "skins/qxSkinBlack.h"

#include <optional>

#include "foundation/qxCore.h"
#include "skins/qxSkinsBuiltIn.h"

KX_CLASS_INFO(TqxSkinBlackPainter) {}

String TqxSkinBlackPainter::LookAndFeelName() { return u"Black"; }

namespace {

// The skins of this unit and their painter classes, side by side; held from the unit's start to
// its end.
struct BlackTables {
  std::vector<String> Names = {u"Black"};
  std::vector<TqxSkinLookAndFeelPainterClass> Classes = {
      TqxSkinLookAndFeelPainterClass(TqxSkinBlackPainter::StaticClass())};
};
std::optional<BlackTables> black_tables;

void initialize_black() {
  black_tables.emplace();
  qxUnitsLoaderInstance()->AddUnit(&qxSkinBlackRegister, &qxSkinBlackUnregister);
}

void finalize_black() {
  // The tables go last, so qxSkinBlackUnregister still finds its names if it runs during the
  // removal.
  if (TqxUnitsLoader* loader = qxUnitsLoaderInstance()) loader->RemoveUnit(&qxSkinBlackUnregister);
  black_tables.reset();
}

} // namespace

void qxSkinBlackRegister() {
  if (black_tables) qxRegisterSkinPainters(black_tables->Names, black_tables->Classes);
}

void qxSkinBlackUnregister() {
  if (black_tables) qxUnregisterSkinPainters(black_tables->Names);
}

const TqxUnit qxSkinBlackUnit = {u"qxSkinBlack", &initialize_black, &finalize_black};
