#include "bars/qxBarContainerItem.h"

KX_CLASS_INFO(TCustomqxBarContainerItem) {}
KX_CLASS_INFO(TqxBarListItem) {}
KX_CLASS_INFO(TqxBarContainerItem) {}
