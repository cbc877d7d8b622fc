#pragma once
// The editor framework's exception classes.

#include "foundation/qxExceptions.h"

KX_DECLARE_EXCEPTION(EkxEditError, EqxException);
// A display value the editor refused; its message is what the operator is shown.
KX_DECLARE_EXCEPTION(EkxEditValidationError, EkxEditError);
