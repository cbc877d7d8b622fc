#pragma once
// COM's per-thread start-up. A thread enters an apartment with CoInitializeEx and leaves it with as
// many CoUninitialize calls as it made successful CoInitializeEx calls; the first call answers S_OK,
// later ones S_FALSE, and a call asking for the other concurrency model RPC_E_CHANGED_MODE.

#include "platform/rtl/windef.h"

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106);

HRESULT CoInitializeEx(void* AReserved, DWORD ACoInit);
// The single-threaded apartment.
HRESULT CoInitialize(void* AReserved);
void CoUninitialize();
