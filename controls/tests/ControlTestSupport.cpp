#include "ControlTestSupport.h"

KX_CLASS_INFO(TContentControl) {}
