/*
 * Declares a Win32-shaped kernel interface as plain constants, structures and prototypes; only the
 * two small resource-name helpers carry code. Many calls answer with a handle, a BOOL or a count,
 * and the reason for a failure travels separately through SetLastError and GetLastError. Several
 * groups are meant to be called in sequence: an event is created, waited on and closed; a memory
 * block is allocated, locked, unlocked and freed; a resource is found, loaded and then locked to
 * reach its bytes. Resource names and types share one pointer type that holds either a string or a
 * small number.
 */
#pragma once
// The kernel services of the platform the system uses: threads and processes, the clock, errors,
// synchronisation for the one worker thread, movable memory, modules and resources.

#include <cstddef>
#include <mutex>

#include "platform/rtl/windef.h"

using FARPROC = INT_PTR (*)();
using SIZE_T = std::size_t;
using LARGE_INTEGER = LONGLONG;
using ENUMRESNAMEPROCW = BOOL (*)(HMODULE, LPCWSTR, LPWSTR, LONG_PTR);
using ENUMRESTYPEPROCW = BOOL (*)(HMODULE, LPWSTR, LONG_PTR);

// The result is a number dressed as a pointer and must never be dereferenced; test it with
// IS_INTRESOURCE before reading it as a string.
inline LPCWSTR MAKEINTRESOURCEW(WORD AId) { return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(AId)); }
// A 16-bit id leaves nothing above bit 15: 5 >> 16 is 0, while a real string address leaves a
// remainder. A null pointer also passes as a number.
inline bool IS_INTRESOURCE(LPCWSTR AName) { return (reinterpret_cast<ULONG_PTR>(AName) >> 16) == 0; }

// All bits set, so it differs from null: a check for null alone does not catch it. A cast from
// integer to pointer is not a constant expression, hence inline const instead of constexpr.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
// Has the same bits as WAIT_FAILED, but this one is a timeout passed in and the other a result
// handed back.
constexpr DWORD INFINITE = 0xFFFFFFFF;

// Error codes
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_NOT_OWNER = 288;
constexpr DWORD ERROR_TIMEOUT = 1460;
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;
constexpr DWORD ERROR_INVALID_CURSOR_HANDLE = 1402;
constexpr DWORD ERROR_INVALID_HOOK_HANDLE = 1404;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;
constexpr DWORD ERROR_HOTKEY_NOT_REGISTERED = 1419;
constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
constexpr DWORD ERROR_NOT_CHILD_WINDOW = 1442;
constexpr DWORD ERROR_INVALID_HOOK_FILTER = 1426;
constexpr DWORD ERROR_INVALID_FILTER_PROC = 1427;
constexpr DWORD ERROR_GLOBAL_ONLY_HOOK = 1429;
constexpr DWORD ERROR_NO_TIMER_RESOURCES = 1263;

DWORD GetLastError();
void SetLastError(DWORD AError);

// Threads, processes and the clock
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// Thirty-two bits of milliseconds wrap to 0 after about 49.7 days, so compare two readings by
// unsigned subtraction; GetTickCount64 has no such limit in practice.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// LARGE_INTEGER is a plain 64-bit integer here, with no QuadPart member to go through.
BOOL QueryPerformanceCounter(LARGE_INTEGER* ACount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* AFrequency);
void Sleep(DWORD AMilliseconds);

// Version
struct OSVERSIONINFOW {
  // By the Windows convention the caller sets this to the size of the structure it passes, which
  // tells the short form from the extended one.
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
// Extends the short form at its end, so a pointer to it can be passed to GetVersionExW; its eight
// added bytes make 284.
struct OSVERSIONINFOEXW : OSVERSIONINFOW {
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
// Five DWORDs and 128 two-byte characters give 20 + 256 = 276. A four-byte WCHAR would make it 532
// and stop the build.
static_assert(sizeof(OSVERSIONINFOW) == 276);
constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
BOOL GetVersionExW(OSVERSIONINFOW* AInfo);
DWORD GetVersion();
BOOL IsWow64Process(HANDLE AProcess, BOOL* AWow64);
HANDLE GetCurrentProcess();
HANDLE GetCurrentThread();

// Synchronisation
struct CRITICAL_SECTION {
  // Held by pointer, so a copied structure shares the same mutex. The mutex is recursive: a thread
  // may enter again, and must leave as often as it entered.
  std::recursive_mutex* Lock = nullptr;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION ASection);
void DeleteCriticalSection(LPCRITICAL_SECTION ASection);
void EnterCriticalSection(LPCRITICAL_SECTION ASection);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION ASection);
void LeaveCriticalSection(LPCRITICAL_SECTION ASection);

// Left incomplete, so code that sees only this declaration can pass a pointer but not build one.
struct SECURITY_ATTRIBUTES;
HANDLE CreateEventW(SECURITY_ATTRIBUTES* AAttributes, BOOL AManualReset, BOOL AInitialState, LPCWSTR AName);
BOOL SetEvent(HANDLE AEvent);
BOOL ResetEvent(HANDLE AEvent);
BOOL CloseHandle(HANDLE AHandle);
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED = 0x00000080;
// A result of a wait, 258 in decimal, not to be confused with the error code ERROR_TIMEOUT, 1460.
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
DWORD WaitForSingleObject(HANDLE AHandle, DWORD AMilliseconds);
DWORD WaitForMultipleObjects(DWORD ACount, const HANDLE* AHandles, BOOL AWaitAll, DWORD AMilliseconds);
DWORD MsgWaitForMultipleObjects(DWORD ACount, const HANDLE* AHandles, BOOL AWaitAll, DWORD AMilliseconds,
                                DWORD AWakeMask);
constexpr DWORD MWMO_WAITALL = 0x0001;
constexpr DWORD MWMO_ALERTABLE = 0x0002;
constexpr DWORD MWMO_INPUTAVAILABLE = 0x0004;
// Takes wait-for-all as the MWMO_WAITALL bit of AFlags, where the plain form has a separate BOOL;
// the last two arguments are both DWORD, so swapping them compiles.
DWORD MsgWaitForMultipleObjectsEx(DWORD ACount, const HANDLE* AHandles, DWORD AMilliseconds, DWORD AWakeMask,
                                  DWORD AFlags);

// Movable memory (clipboard data, picture streams)
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_SHARE = GMEM_DDESHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
// GMEM_FIXED is 0, so this equals 0x0040 and fixed memory shows only by the absence of
// GMEM_MOVEABLE; testing for the GMEM_FIXED bit never succeeds.
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT AFlags, SIZE_T ABytes);
HGLOBAL GlobalReAlloc(HGLOBAL AMem, SIZE_T ABytes, UINT AFlags);
void* GlobalLock(HGLOBAL AMem);
BOOL GlobalUnlock(HGLOBAL AMem);
SIZE_T GlobalSize(HGLOBAL AMem);
HGLOBAL GlobalFree(HGLOBAL AMem);
UINT GlobalFlags(HGLOBAL AMem);

// Modules
constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOGPFAULTERRORBOX = 0x0002;
constexpr UINT SEM_NOALIGNMENTFAULTEXCEPT = 0x0004;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;
UINT SetErrorMode(UINT AMode);
UINT GetErrorMode();
HMODULE LoadLibraryW(LPCWSTR AName);
HMODULE GetModuleHandleW(LPCWSTR AName);
FARPROC GetProcAddress(HMODULE AModule, const char* AName);
BOOL FreeLibrary(HMODULE AModule);
DWORD GetModuleFileNameW(HMODULE AModule, LPWSTR AFileName, DWORD ASize);

// Resources
inline const LPCWSTR RT_CURSOR = MAKEINTRESOURCEW(1);
inline const LPCWSTR RT_BITMAP = MAKEINTRESOURCEW(2);
inline const LPCWSTR RT_ICON = MAKEINTRESOURCEW(3);
inline const LPCWSTR RT_MENU = MAKEINTRESOURCEW(4);
inline const LPCWSTR RT_DIALOG = MAKEINTRESOURCEW(5);
inline const LPCWSTR RT_STRING = MAKEINTRESOURCEW(6);
inline const LPCWSTR RT_FONTDIR = MAKEINTRESOURCEW(7);
inline const LPCWSTR RT_FONT = MAKEINTRESOURCEW(8);
inline const LPCWSTR RT_ACCELERATOR = MAKEINTRESOURCEW(9);
inline const LPCWSTR RT_RCDATA = MAKEINTRESOURCEW(10);
inline const LPCWSTR RT_MESSAGETABLE = MAKEINTRESOURCEW(11);
// The group types are the single types plus 11: 1 + 11 = 12 for cursors, 3 + 11 = 14 for icons.
inline const LPCWSTR RT_GROUP_CURSOR = MAKEINTRESOURCEW(12);
inline const LPCWSTR RT_GROUP_ICON = MAKEINTRESOURCEW(14);
inline const LPCWSTR RT_VERSION = MAKEINTRESOURCEW(16);
inline const LPCWSTR RT_MANIFEST = MAKEINTRESOURCEW(24);
HRSRC FindResourceW(HMODULE AModule, LPCWSTR AName, LPCWSTR AType);
// Type comes before name here, the reverse of FindResourceW; both are LPCWSTR, so a swap compiles
// without complaint.
HRSRC FindResourceExW(HMODULE AModule, LPCWSTR AType, LPCWSTR AName, WORD ALanguage);
HGLOBAL LoadResource(HMODULE AModule, HRSRC AResource);
void* LockResource(HGLOBAL AData);
DWORD SizeofResource(HMODULE AModule, HRSRC AResource);
BOOL FreeResource(HGLOBAL AData);
int LoadStringW(HINSTANCE AInstance, UINT AId, LPWSTR ABuffer, int ABufferMax);
BOOL EnumResourceNamesW(HMODULE AModule, LPCWSTR AType, ENUMRESNAMEPROCW AProc, LONG_PTR AParam);
BOOL EnumResourceTypesW(HMODULE AModule, ENUMRESTYPEPROCW AProc, LONG_PTR AParam);
