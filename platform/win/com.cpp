// COM's per-thread start-up: the stand-in has no objects living in apartments, so an apartment is
// its concurrency model and the count of the thread's start-ups.

#include "platform/win/objbase.h"

namespace {

struct apartment {
  int Count = 0;
  bool MultiThreaded = false;
};

thread_local apartment t_apartment;

} // namespace

HRESULT CoInitializeEx(void* AReserved, DWORD ACoInit) {
  if (AReserved) return E_INVALIDARG;
  const bool multi = (ACoInit & COINIT_APARTMENTTHREADED) == 0;
  if (t_apartment.Count > 0) {
    if (t_apartment.MultiThreaded != multi) return RPC_E_CHANGED_MODE;
    ++t_apartment.Count;
    return S_FALSE;
  }
  t_apartment.Count = 1;
  t_apartment.MultiThreaded = multi;
  return S_OK;
}

HRESULT CoInitialize(void* AReserved) { return CoInitializeEx(AReserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  if (t_apartment.Count > 0) --t_apartment.Count;
}
