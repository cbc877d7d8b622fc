#include "bars/qxBarSubItem.h"

KX_CLASS_INFO(TCustomqxBarSubItem) {}
KX_CLASS_INFO(TqxBarSubItem) {}
