#pragma once
// The registry of the current user: keys of keys, each with named values of a type and bytes,
// kept in one file ($KX_REGISTRY_FILE, else $XDG_CONFIG_HOME or ~/.config, "vashtrel/registry")
// that every change rewrites atomically. Only HKEY_CURRENT_USER has keys; another process's
// writes are seen at the next call. A file that cannot be read as a registry makes every call
// answer ERROR_BADDB and is never overwritten.

#include "platform/rtl/windef.h"

using REGSAM = DWORD;
using LSTATUS = LONG;
using PHKEY = HKEY*;

inline const HKEY HKEY_CLASSES_ROOT = HandleFromNumber<HKEY>(0x80000000u);
inline const HKEY HKEY_CURRENT_USER = HandleFromNumber<HKEY>(0x80000001u);
inline const HKEY HKEY_LOCAL_MACHINE = HandleFromNumber<HKEY>(0x80000002u);
inline const HKEY HKEY_USERS = HandleFromNumber<HKEY>(0x80000003u);
inline const HKEY HKEY_CURRENT_CONFIG = HandleFromNumber<HKEY>(0x80000005u);

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// The functions answer the platform's error numbers: 0 for success, 2 (file not found), 5 (access
// denied), 6 (invalid handle), 87 (invalid parameter) as the kernel's header names them, and these:
constexpr LSTATUS ERROR_WRITE_FAULT = 29;
constexpr LSTATUS ERROR_MORE_DATA = 234;
constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
constexpr LSTATUS ERROR_BADDB = 1009;
constexpr LSTATUS ERROR_KEY_DELETED = 1018;

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, void* lpSecurityAttributes, PHKEY phkResult,
                        DWORD* lpdwDisposition);
LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LSTATUS RegCloseKey(HKEY hKey);
LSTATUS RegFlushKey(HKEY hKey);
// Deletes a key without subkeys.
LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                       DWORD cbData);
// With lpData null only the type and size are answered; a buffer too small answers ERROR_MORE_DATA
// and the size needed.
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                         DWORD* lpcbData);
// Subkeys enumerate in name order (without case), values in the order they were made.
LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD* lpcchName, DWORD* lpReserved,
                      LPWSTR lpClass, DWORD* lpcchClass, void* lpftLastWriteTime);
LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, DWORD* lpcchValueName, DWORD* lpReserved,
                      DWORD* lpType, BYTE* lpData, DWORD* lpcbData);
LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, DWORD* lpcchClass, DWORD* lpReserved, DWORD* lpcSubKeys,
                         DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen, DWORD* lpcValues,
                         DWORD* lpcbMaxValueNameLen, DWORD* lpcbMaxValueLen, DWORD* lpcbSecurityDescriptor,
                         void* lpftLastWriteTime);

namespace kx::detail {
// Forgets what was read from the registry file, so the next call reads it again.
void registry_forget_cache();
} // namespace kx::detail
