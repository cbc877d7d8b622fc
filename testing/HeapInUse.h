#pragma once
// The bytes the process's heap has handed out and not had back: what a program holds, counted the
// same way in a plain build (the C library's allocator) and in the sanitizer build (its own).

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KX_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_HEAP_SANITIZED 1
#endif
#endif

#ifdef KX_HEAP_SANITIZED
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace kx::testing {

inline std::size_t HeapInUse() {
#ifdef KX_HEAP_SANITIZED
  return __sanitizer_get_current_allocated_bytes();
#else
  // Large blocks are mapped apart from the heap's arena: both count.
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

} // namespace kx::testing
