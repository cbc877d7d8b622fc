#pragma once
// The built-in skin "Black": its painter, registered with the painters manager at start-up; the
// skin itself is the program's QXSKINS resource of that name, read when a control first paints
// with it.

#include "skins/qxSkinsLookAndFeelPainter.h"

class TqxSkinBlackPainter : public TqxSkinLookAndFeelPainter {
  KX_CLASS(TqxSkinBlackPainter, TqxSkinLookAndFeelPainter)
  using TqxSkinLookAndFeelPainter::TqxSkinLookAndFeelPainter;
  String LookAndFeelName() override;
};

void qxSkinBlackRegister();
void qxSkinBlackUnregister();

extern const TqxUnit qxSkinBlackUnit;
