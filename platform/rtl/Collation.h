#pragma once
// The collation behind CompareStringW.

#include <cstddef>

#include "platform/rtl/windef.h"

namespace kx::detail {

// CompareStringW's order taken the long way, by the keys of both texts level by level, without
// the walk that settles plain ASCII texts: what that walk answers must agree with it.
int compare_string_keys(DWORD AFlags, const char16_t* A, std::size_t ALengthA, const char16_t* B,
                        std::size_t ALengthB);

} // namespace kx::detail
