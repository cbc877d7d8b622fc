#pragma once
// The library's own exception class: every error the library raises itself descends from it.

#include "platform/rtl/Exceptions.h"

KX_DECLARE_EXCEPTION(EqxException, Exception);
