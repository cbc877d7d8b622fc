#pragma once
// The stream interface through which platform objects (image lists) write and read themselves.
// Only the byte transfer and positioning are declared; an adapter over a framework stream
// implements them.

#include "platform/rtl/windef.h"
#include "platform/win/winbase.h"

using ULARGE_INTEGER = ULONGLONG;

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

struct IStream {
  // S_OK with *ARead set; fewer bytes than asked mean the end was reached.
  virtual HRESULT Read(void* AData, ULONG ACount, ULONG* ARead) = 0;
  virtual HRESULT Write(const void* AData, ULONG ACount, ULONG* AWritten) = 0;
  virtual HRESULT Seek(LARGE_INTEGER AMove, DWORD AOrigin, ULARGE_INTEGER* ANewPosition) = 0;

protected:
  ~IStream() = default;
};
using LPSTREAM = IStream*;
