#include "bars/qxBarSeparator.h"

KX_CLASS_INFO(TqxBarSeparator) {}
