#include "bars/qxBarButtonControl.h"

KX_CLASS_INFO(TqxBarButtonLikeControl) {}
KX_CLASS_INFO(TqxBarButtonControl) {}
KX_CLASS_INFO(TqxBarLargeButtonControl) {}
