#pragma once
// A read-only stream over a module's compiled-in resource, read where it lies.

#include "platform/framework/Streams.h"
#include "platform/rtl/windef.h"

class TResourceStream : public TCustomMemoryStream {
  KX_CLASS(TResourceStream, TCustomMemoryStream)
  // The resource is found by type and name ignoring case; raises EResNotFound ("Resource %s not
  // found") when the module has none.
  TResourceStream(HINSTANCE AInstance, const String& AResName, LPCWSTR AResType);
  // Raises EStreamError: a resource cannot be written.
  std::int64_t Write(const void* ABuffer, std::int64_t ACount) override;
};
