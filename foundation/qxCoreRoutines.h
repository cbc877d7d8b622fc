#pragma once
// Small routines shared by the library: characters, code pages, variants, colours, 32-bit bitmap
// pixels, memory, streams and locale texts.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framework/Graphics.h"
#include "platform/framework/Streams.h"
#include "platform/framework/Types.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/Variant.h"
#include "platform/rtl/winnls.h"

using TqxByteSet = std::bitset<256>;

void qxEmptyProc();
void qxInvokeNotifyEvent(TObject* Sender, const TNotifyEvent& AEvent);
bool qxCharInByteSet(WideChar AChar, const TqxByteSet& ASet);
BOOL qxGetStringType(DWORD AInfoType, const WideChar* AText, int ALength, WORD* ACharTypes);
// The CT_CTYPE1 flags of the character; 0 when they cannot be had.
WORD qxCharTypeFlags(WideChar AChar);
// ALength below 0 means the whole text; a length past the text is cut to it.
String qxMultiByteToWide(const AnsiString& AText, UINT ACodePage, int ALength = -1);
AnsiString qxWideToMultiByte(const String& AText, UINT ACodePage, int ALength = -1);
String qxVariantAsString(const Variant& AValue);
// A one-dimensional array gives its elements as bytes; an ANSI string itself; anything else its
// text in the ANSI code page.
AnsiString qxVariantAsAnsi(const Variant& AValue);
String qxVariantAsWide(const Variant& AValue);
// A string or a one-dimensional array.
bool qxVariantIsBinary(const Variant& AValue);
// The colour's RGB value (system colours resolved) as blue, green, red, with AAlpha on top.
DWORD qxColorToBGRA(TColor AColor, BYTE AAlpha);
DWORD qxSwapRedBlue(DWORD AValue);
// By the pixel format; the device's for the device and custom formats.
int qxBitmapBitsPerPixel(TBitmap* ABitmap);
// Width x height 32-bit pixels, top row first when ATopDownDIB; False (and nothing read) for a
// bitmap without width or height, and when a row could not be read.
bool qxReadBitmapPixels(TBitmap* ABitmap, std::vector<DWORD>& AColors, bool ATopDownDIB);
// Nothing for a bitmap without width or height, or with fewer colours than it has pixels.
void qxWriteBitmapPixels(TBitmap* ABitmap, const std::vector<DWORD>& AColors, bool ATopDownDIB);
// 32 bits per pixel with some non-zero alpha.
bool qxBitmapUsesAlpha(TBitmap* ABitmap);
void qxZeroFill(void* ABuffer, std::size_t ACount);
void* qxAllocZeroed(std::size_t ASize);
void qxFreeMem(void* APointer);
void qxMoveMemory(const void* ASource, void* ADestination, std::size_t ACount);
void qxFreeAndNilObject(TObject*& AObject);
// Four bytes, little-endian.
void qxStreamWriteInteger(TStream* AStream, std::int32_t AValue);
void qxSwapIntegers(int& A, int& B);
// X in the low 16 bits, Y in the high 16 bits.
LPARAM qxPointToLParam(const TPoint& P);
// ADefault when the locale has no text for the item.
String qxLocaleInfo(LCID ALocale, LCTYPE AType, const String& ADefault);
