#include "bars/qxBarStaticControl.h"

KX_CLASS_INFO(TqxBarCustomStaticControl) {}
KX_CLASS_INFO(TqxBarSeparatorControl) {}
