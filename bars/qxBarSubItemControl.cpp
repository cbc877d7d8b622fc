#include "bars/qxBarSubItemControl.h"

KX_CLASS_INFO(TqxBarSubItemControl) {}
KX_CLASS_INFO(TqxBarContainerItemControl) {}
