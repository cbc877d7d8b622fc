#pragma once
// The editor framework's exception class.

#include "foundation/qxExceptions.h"

KX_DECLARE_EXCEPTION(EkxEditError, EqxException);
