/*
 * Shared helpers that wrap system calls and fix their edge cases: text conversion between code
 * pages and UTF-16, byte images of variants, colours and bitmap pixels, raw memory, streams and
 * locale data. The variant helpers build on each other: the wide form of anything but a string is
 * made from its ANSI form, which collects array elements byte by byte. The bitmap helpers exchange
 * 32-bit pixels through one header description, and the alpha test reads the pixels that way too.
 * Failures are mostly reported as an empty, zero, false or default result. The text conversions
 * read the platform flags, so the core must be initialized before them.
 */
#include "foundation/qxCoreRoutines.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/qxCore.h"

void qxEmptyProc() {}

void qxInvokeNotifyEvent(TObject* Sender, const TNotifyEvent& AEvent) { InvokeEvent(AEvent, Sender); }

// The range check comes first, so the set is never asked about a character above 255.
bool qxCharInByteSet(WideChar AChar, const TqxByteSet& ASet) { return AChar < 256 && ASet.test(AChar); }

BOOL qxGetStringType(DWORD AInfoType, const WideChar* AText, int ALength, WORD* ACharTypes) {
  return GetStringTypeW(AInfoType, AText, ALength, ACharTypes);
}

WORD qxCharTypeFlags(WideChar AChar) {
  WORD flags = 0;
  // A failed query gives 0, which reads as a character of no type.
  return qxGetStringType(CT_CTYPE1, &AChar, 1, &flags) ? flags : 0;
}

String qxMultiByteToWide(const AnsiString& AText, UINT ACodePage, int ALength) {
  if (AText.empty()) return {};
  // A negative or too large length means the whole text: for five bytes, -1 and 9 both give 5,
  // while 3 converts the first three. The length counts bytes, not characters, so it should not
  // cut a multi-byte character in two.
  int length = ALength < 0 || static_cast<std::size_t>(ALength) > AText.size()
                   ? static_cast<int>(AText.size())
                   : ALength;
  if (length == 0) return {};
  // On the 9x platform UTF-8 is decoded by the framework instead of the system call.
  if (ACodePage == CP_UTF8 && qxPlatformWin9x) return UTF8ToString(std::string_view(AText.data(), length));
  // MultiByteToWideChar rejects MB_PRECOMPOSED for UTF-8, so that code page must pass no flags.
  DWORD flags = ACodePage == CP_UTF8 ? 0 : MB_PRECOMPOSED;
  // The first call only measures. As the length is explicit, no terminating null is counted or
  // written, and the size fits the string exactly.
  int size = MultiByteToWideChar(ACodePage, flags, AText.data(), length, nullptr, 0);
  if (size <= 0) return {};
  String result(static_cast<std::size_t>(size), u'\0');
  size = MultiByteToWideChar(ACodePage, flags, AText.data(), length, result.data(), size);
  result.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  return result;
}

AnsiString qxWideToMultiByte(const String& AText, UINT ACodePage, int ALength) {
  if (AText.empty()) return {};
  // The same length rule as in qxMultiByteToWide, here counted in UTF-16 units.
  int length = ALength < 0 || static_cast<std::size_t>(ALength) > AText.size()
                   ? static_cast<int>(AText.size())
                   : ALength;
  if (length == 0) return {};
  if (ACodePage == CP_UTF8 && qxPlatformWin9x) return StringToUTF8(StringView(AText.data(), length));
  int size = WideCharToMultiByte(ACodePage, 0, AText.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  AnsiString result(static_cast<std::size_t>(size), '\0');
  size = WideCharToMultiByte(ACodePage, 0, AText.data(), length, result.data(), size, nullptr, nullptr);
  // Should the second call fail, the result becomes empty rather than a run of null characters.
  result.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  return result;
}

namespace {

void append_element_bytes(AnsiString& AResult, const Variant& AElement) {
  if (VarIsNull(AElement) || VarIsEmpty(AElement)) return;
  if (VarIsStr(AElement)) {
    // A text element may add several bytes, or none when empty, so the result can differ in length
    // from the array.
    AResult += qxVariantAsAnsi(AElement);
  } else if (VarIsFloat(AElement) || AElement.VarType() == varDate) {
    // A number beyond the integers has no low byte: it gives 0.
    const double value = AElement.AsDouble();
    // llround has no defined result outside the 64-bit range, so the limit stays a little below
    // 2^63 and also shuts out infinities and NaN.
    const bool representable = std::isfinite(value) && std::fabs(value) < 9.0e18;
    // The value is rounded and cut to its low byte: 300.0 is 0x12C and gives 0x2C, and -1.0 gives
    // 0xFF.
    AResult += static_cast<char>(representable ? std::llround(value) & 0xFF : 0);
  } else if (AElement.VarType() == varUInt64) {
    // Handled apart from the other ordinals, as values above the signed 64-bit maximum have no
    // AsInt64 equivalent.
    AResult += static_cast<char>(AElement.AsUInt64() & 0xFF);
  } else if (VarIsOrdinal(AElement)) {
    AResult += static_cast<char>(AElement.AsInt64() & 0xFF);
  }
}

} // namespace

String qxVariantAsString(const Variant& AValue) { return qxVariantAsWide(AValue); }

// A one-dimensional array becomes its bytes, and everything else goes through its text. An array
// of more dimensions is not treated as binary and takes the text path.
AnsiString qxVariantAsAnsi(const Variant& AValue) {
  if (VarIsArray(AValue) && VarArrayDimCount(AValue) == 1) {
    int low = VarArrayLowBound(AValue, 1), high = VarArrayHighBound(AValue, 1);
    AnsiString result;
    // An array without elements has its high bound below the low one.
    if (high < low) return result;
    // The mask strips the array flag and leaves the element type.
    TVarType element = AValue.VarType() & varTypeMask;
    if (element == varByte) {
      Variant array = AValue;
      const auto* bytes = static_cast<const char*>(VarArrayLock(array));
      // Both bounds are inclusive, so 0 to 3 means four bytes. The data is copied while the array
      // is locked.
      result.assign(bytes, static_cast<std::size_t>(high - low) + 1);
      VarArrayUnlock(array);
    } else {
      // Other element types have no byte image of their own here: a text gives its bytes, a number
      // or truth value its low byte, an empty or Null element nothing.
      for (int i = low; i <= high; ++i) append_element_bytes(result, AValue.GetElement(i));
    }
    return result;
  }
  // An ANSI string is returned as it is, since a trip through UTF-16 could change its bytes.
  if (AValue.VarType() == varString) return AValue.AsAnsiString();
  return StringToAnsi(AValue.AsString());
}

String qxVariantAsWide(const Variant& AValue) {
  if (VarIsStr(AValue)) return AValue.AsString();
  return AnsiToString(qxVariantAsAnsi(AValue));
}

// True for the values that qxVariantAsAnsi can turn into bytes without formatting them as text
// first: strings and one-dimensional arrays.
bool qxVariantIsBinary(const Variant& AValue) {
  return VarIsStr(AValue) || (VarIsArray(AValue) && VarArrayDimCount(AValue) == 1);
}

DWORD qxColorToBGRA(TColor AColor, BYTE AAlpha) {
  DWORD rgb = ColorToRGB(AColor);
  // ColorToRGB first resolves system colours. A TColor holds red in its low byte and a 32-bit
  // pixel holds blue there, hence the swap: pure red 0x0000FF with alpha 0x80 becomes 0x80FF0000.
  return (qxSwapRedBlue(rgb) & 0x00FFFFFF) | (static_cast<DWORD>(AAlpha) << 24);
}

DWORD qxSwapRedBlue(DWORD AValue) {
  // The first and third bytes from the top stay and the other two change places: 0x11223344
  // becomes 0x11443322. Applying it twice restores the value.
  return (AValue & 0xFF00FF00) | ((AValue & 0xFF) << 16) | ((AValue >> 16) & 0xFF);
}

int qxBitmapBitsPerPixel(TBitmap* ABitmap) {
  switch (ABitmap->GetPixelFormat()) {
  case pf1bit:
    return 1;
  case pf4bit:
    return 4;
  case pf8bit:
    return 8;
  case pf15bit:
    return 15;
  case pf16bit:
    return 16;
  case pf24bit:
    return 24;
  case pf32bit:
    return 32;
  default: {
    // A device-dependent or custom format has no fixed depth, so the depth of the screen is used.
    HDC screen = CreateCompatibleDC(nullptr);
    int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    DeleteDC(screen);
    return bits;
  }
  }
}

namespace {

// False for a null bitmap and for one without area, so callers can stop before touching GDI.
bool bitmap_size(TBitmap* ABitmap, int& AWidth, int& AHeight) {
  if (!ABitmap) return false;
  AWidth = ABitmap->GetWidth();
  AHeight = ABitmap->GetHeight();
  return AWidth > 0 && AHeight > 0;
}

BITMAPINFO pixels_info(int AWidth, int AHeight, bool ATopDownDIB) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = AWidth;
  // In a DIB header a negative height means that the first row in memory is the top one.
  info.bmiHeader.biHeight = ATopDownDIB ? -AHeight : AHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

} // namespace

bool qxReadBitmapPixels(TBitmap* ABitmap, std::vector<DWORD>& AColors, bool ATopDownDIB) {
  int width = 0, height = 0;
  if (!bitmap_size(ABitmap, width, height)) return false;
  // One DWORD per pixel with no padding, because 32-bit rows are already aligned. The array is
  // sized even if the read then fails.
  AColors.assign(static_cast<std::size_t>(width) * height, 0);
  HBITMAP handle = ABitmap->GetHandle();
  BITMAPINFO info = pixels_info(width, height, ATopDownDIB);
  HDC dc = CreateCompatibleDC(nullptr);
  bool result = GetDIBits(dc, handle, 0, height, AColors.data(), &info, DIB_RGB_COLORS) == height;
  // When the whole bitmap cannot be read in one call, each row is read by itself, first straight
  // into the array and then through a separate row buffer.
  if (!result) {
    result = true;
    std::vector<DWORD> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
      // Scan lines count from the bottom; a top-down array holds the bottom line last.
      int line = ATopDownDIB ? height - 1 - y : y;
      DWORD* target = AColors.data() + static_cast<std::size_t>(y) * width;
      // Always described as bottom-up, since the line number above already accounts for the
      // direction.
      BITMAPINFO one = pixels_info(width, height, false);
      if (GetDIBits(dc, handle, line, 1, target, &one, DIB_RGB_COLORS) == 1) continue;
      std::fill(row.begin(), row.end(), 0);
      if (GetDIBits(dc, handle, line, 1, row.data(), &one, DIB_RGB_COLORS) == 1)
        std::copy(row.begin(), row.end(), target);
      else
        result = false;
    }
  }
  DeleteDC(dc);
  return result;
}

void qxWriteBitmapPixels(TBitmap* ABitmap, const std::vector<DWORD>& AColors, bool ATopDownDIB) {
  int width = 0, height = 0;
  if (!bitmap_size(ABitmap, width, height)) return;
  // Never read past what the caller gave.
  if (AColors.size() < static_cast<std::size_t>(width) * height) return;
  HBITMAP handle = ABitmap->GetHandle();
  BITMAPINFO info = pixels_info(width, height, ATopDownDIB);
  HDC dc = CreateCompatibleDC(nullptr);
  SetDIBits(dc, handle, 0, height, AColors.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
}

bool qxBitmapUsesAlpha(TBitmap* ABitmap) {
  // Shallower formats have no alpha byte. The bitmap must not be null here, as its format is read
  // before any check.
  if (qxBitmapBitsPerPixel(ABitmap) < 32) return false;
  std::vector<DWORD> colors;
  if (!qxReadBitmapPixels(ABitmap, colors, false)) return false;
  // One pixel with a non-zero top byte is enough. A 32-bit bitmap whose alpha is zero throughout
  // counts as having none.
  for (DWORD color : colors)
    if (color >> 24) return true;
  return false;
}

void qxZeroFill(void* ABuffer, std::size_t ACount) {
  // With a count of zero the pointer is not touched, so it may be null; the same holds in
  // qxMoveMemory.
  if (ACount) std::memset(ABuffer, 0, ACount);
}

// A size of zero still asks for one byte, so null means only that memory ran out. Release the
// block with qxFreeMem, which pairs with calloc.
void* qxAllocZeroed(std::size_t ASize) { return std::calloc(ASize ? ASize : 1, 1); }

void qxFreeMem(void* APointer) { std::free(APointer); }

void qxMoveMemory(const void* ASource, void* ADestination, std::size_t ACount) {
  // The source comes first in this function, the reverse of memmove. The two ranges may overlap.
  if (ACount) std::memmove(ADestination, ASource, ACount);
}

void qxFreeAndNilObject(TObject*& AObject) { FreeAndNil(AObject); }

void qxStreamWriteInteger(TStream* AStream, std::int32_t AValue) {
  // The bytes are written lowest first whatever the machine's own order: 0x01020304 goes out as 04
  // 03 02 01. Shifting the unsigned copy keeps negative values well defined, so -2 becomes FE FF
  // FF FF.
  auto value = static_cast<std::uint32_t>(AValue);
  std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                           static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  AStream->WriteBuffer(bytes, sizeof bytes);
}

void qxSwapIntegers(int& A, int& B) { std::swap(A, B); }

// X goes into the low word and Y into the high word: (-1, 5) packs to 0x0005FFFF. Only 16 bits of
// each survive, and a reader must sign-extend them to get negative coordinates back.
LPARAM qxPointToLParam(const TPoint& P) { return MAKELPARAM(static_cast<WORD>(P.X), static_cast<WORD>(P.Y)); }

String qxLocaleInfo(LCID ALocale, LCTYPE AType, const String& ADefault) {
  int size = GetLocaleInfoW(ALocale, AType, nullptr, 0);
  if (size <= 0) return ADefault;
  String result(static_cast<std::size_t>(size), u'\0');
  size = GetLocaleInfoW(ALocale, AType, result.data(), size);
  // The size includes the terminating null, so 1 means an empty entry, which gives the default
  // just as a failure does.
  if (size <= 1) return ADefault;
  // Drops the terminating null: a one-character separator reports size 2 and is returned with
  // length 1.
  result.resize(static_cast<std::size_t>(size) - 1);
  return result;
}
