#include "skins/qxSkinsStdControls.h"

#include "platform/framework/TypInfo.h"

KX_CLASS_INFO(TqxSkinCustomControlViewInfo) {}
KX_CLASS_INFO(TqxSkinCustomControlPainter) {}
KX_CLASS_INFO(TqxSkinButtonController) {}
KX_CLASS_INFO(TqxSkinPanelController) {}
