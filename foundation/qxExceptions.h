#pragma once
// The library's own exception class. Its descendants carry the library's particular failures
// (GDI+ status codes, edit validation, masks, regular expressions); the library raises the base
// class itself for broken internal rules ("qxLockMessage fails").

#include "platform/rtl/Exceptions.h"

KX_DECLARE_EXCEPTION(EqxException, Exception);
// A skin stream or skin container that cannot be read.
KX_DECLARE_EXCEPTION(EqxSkin, EqxException);
