/*
 * Gives the Win32 type names, result codes and packing macros as plain C++ aliases, constants and
 * constexpr functions, so they obey scope and type checking. The packing functions come in pairs:
 * MAKELONG and its relatives join two words into a message parameter, and LOWORD, HIWORD and the
 * GET_ functions take it apart again. Signedness matters throughout, because message parameters
 * are pointer-sized while the packed value has 32 bits.
 */
#pragma once
// The platform's basic types, shared by every platform layer: integers of fixed width, the
// message parameter types, points and rectangles, colours and the distinct handle types.
// Handles are small integers held in pointer-sized types (see HandleTable.h).

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using BOOL = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using HRESULT = LONG;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// The failure codes have the top bit set, so the cast to the signed HRESULT makes them negative;
// SUCCEEDED and FAILED test nothing but that sign.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
// Success codes are not negative: S_FALSE succeeds too.
constexpr bool SUCCEEDED(HRESULT AResult) { return AResult >= 0; }
constexpr bool FAILED(HRESULT AResult) { return AResult < 0; }

// Each handle type points to a struct of its own, so the compiler rejects an HPEN where an HBRUSH
// is expected. The pointer carries a number and must not be dereferenced.
#define KX_DECLARE_HANDLE(name) \
  struct name##__ {             \
    int unused;                 \
  };                            \
  using name = name##__*

using HANDLE = void*;
using HGDIOBJ = void*;
KX_DECLARE_HANDLE(HWND);
KX_DECLARE_HANDLE(HDC);
KX_DECLARE_HANDLE(HPEN);
KX_DECLARE_HANDLE(HBRUSH);
KX_DECLARE_HANDLE(HFONT);
KX_DECLARE_HANDLE(HBITMAP);
KX_DECLARE_HANDLE(HRGN);
KX_DECLARE_HANDLE(HPALETTE);
KX_DECLARE_HANDLE(HICON);
KX_DECLARE_HANDLE(HMENU);
KX_DECLARE_HANDLE(HINSTANCE);
KX_DECLARE_HANDLE(HHOOK);
KX_DECLARE_HANDLE(HRSRC);
KX_DECLARE_HANDLE(HMONITOR);
KX_DECLARE_HANDLE(HKEY);
KX_DECLARE_HANDLE(HDWP);
KX_DECLARE_HANDLE(HIMAGELIST);
using HCURSOR = HICON;
using HMODULE = HINSTANCE;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;

// A handle's number as a handle of the given type, and back.
template <typename H> inline H HandleFromNumber(std::uintptr_t ANumber) { return reinterpret_cast<H>(ANumber); }
template <typename H> inline std::uintptr_t HandleToNumber(H AHandle) {
  return reinterpret_cast<std::uintptr_t>(AHandle);
}

struct POINT {
  LONG x;
  LONG y;
  friend bool operator==(const POINT&, const POINT&) = default;
};
struct SIZE {
  LONG cx;
  LONG cy;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
  friend bool operator==(const RECT&, const RECT&) = default;
};
// Class, interface and format identifiers, laid out as the platform stores them.
struct GUID {
  // The fields take 4 + 2 + 2 + 8 = 16 bytes with no padding between them.
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
  friend bool operator==(const GUID&, const GUID&) = default;
};
using CLSID = GUID;

struct POINTS {
  SHORT x;
  SHORT y;
};
using LPRECT = RECT*;
using LPPOINT = POINT*;

// Red sits in the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412. Each byte is widened before
// its shift.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }

constexpr WORD LOWORD(DWORD_PTR v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return WORD((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return BYTE(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return BYTE((v >> 8) & 0xFF); }
// The words are joined as unsigned and only then made signed, so a high word from 0x8000 up gives
// a negative LONG.
constexpr LONG MAKELONG(WORD lo, WORD hi) { return LONG(DWORD(lo) | (DWORD(hi) << 16)); }
// The step through DWORD keeps the upper half of a 64-bit WPARAM zero. MAKELPARAM extends the sign
// instead: words 0 and 0xFFFF give 0xFFFF0000 here but 0xFFFFFFFFFFFF0000 there.
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return WPARAM(DWORD(MAKELONG(lo, hi))); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(MAKELONG(lo, hi)); }
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) { return LRESULT(MAKELONG(lo, hi)); }
// Signed coordinates packed into an lParam (mouse messages).
constexpr int GET_X_LPARAM(LPARAM lp) { return int(SHORT(LOWORD(DWORD_PTR(lp)))); }
// The cast to SHORT restores the sign: a high word of 0xFFFE reads as -2, not 65534.
constexpr int GET_Y_LPARAM(LPARAM lp) { return int(SHORT(HIWORD(DWORD_PTR(lp)))); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return WORD(lo | (WORD(hi) << 8)); }
