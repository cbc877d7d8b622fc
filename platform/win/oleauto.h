#pragma once
// The automation variant's type codes, as the accessibility interface passes its child ids and
// objects. Only the types that travel through that interface are named here.

#include "platform/rtl/windef.h"

using VARTYPE = std::uint16_t;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_DISPATCH = 9;
