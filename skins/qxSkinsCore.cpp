#include "skins/qxSkinsCore.h"

#include "controls/kxLookAndFeels.h"

TqxSkinImageSet qxSkinsImageSet = imsDefault;

namespace {

void reset_image_set() { qxSkinsImageSet = imsDefault; }

void initialize() { detail::set_skins_reset_procedure(&reset_image_set); }

void finalize() {
  detail::set_skins_reset_procedure(nullptr);
  qxSkinsImageSet = imsDefault;
}

} // namespace

const TqxUnit qxSkinsCoreUnit = {u"qxSkinsCore", &initialize, &finalize};

const TqxUnitTable& qxSkinsUnits() {
  static const TqxUnitTable table = {&qxSkinsCoreUnit};
  return table;
}
