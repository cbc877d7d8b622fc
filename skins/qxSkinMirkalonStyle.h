#pragma once
// The built-in skin "MirkalonStyle": its painter, registered with the painters manager at start-up; the
// skin itself is the program's QXSKINS resource of that name, read when a control first paints
// with it.

#include "skins/qxSkinsLookAndFeelPainter.h"

class TqxSkinMirkalonStylePainter : public TqxSkinLookAndFeelPainter {
  KX_CLASS(TqxSkinMirkalonStylePainter, TqxSkinLookAndFeelPainter)
  using TqxSkinLookAndFeelPainter::TqxSkinLookAndFeelPainter;
  String LookAndFeelName() override;
};

void qxSkinMirkalonStyleRegister();
void qxSkinMirkalonStyleUnregister();

extern const TqxUnit qxSkinMirkalonStyleUnit;
