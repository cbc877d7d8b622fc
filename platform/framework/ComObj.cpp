#include "platform/framework/ComObj.h"

#include "platform/win/objbase.h"

int CoInitFlags = -1;

namespace {

TInitProcLink com_link;
// Each successful start-up is ended once: Initialize may run more than once.
int com_start_ups = 0;

void init_com_obj() {
  com_link.CallPrevious();
  // A thread already in another model keeps it: nothing of ours is then to end.
  HRESULT result =
      CoInitFlags != -1 ? CoInitializeEx(nullptr, static_cast<DWORD>(CoInitFlags)) : CoInitialize(nullptr);
  if (SUCCEEDED(result)) ++com_start_ups;
}

} // namespace

void InitializeComObjUnit() { com_link.Chain(&init_com_obj); }

void FinalizeComObjUnit() {
  com_link.Unchain();
  for (; com_start_ups > 0; --com_start_ups) CoUninitialize();
}
