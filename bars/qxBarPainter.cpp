#include "bars/qxBarPainter.h"

KX_CLASS_INFO(TqxBarPainter) {}
KX_CLASS_INFO(TqxBarStandardPainter) {}
KX_CLASS_INFO(TqxBarEnhancedPainter) {}
KX_CLASS_INFO(TqxBarFlatPainter) {}
KX_CLASS_INFO(TqxBarOffice11Painter) {}
KX_CLASS_INFO(TqxBarXPPainter) {}
