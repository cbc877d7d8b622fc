// Any text, flags, area and highlight through the multi-line text layout: the rows lie in the text
// in order without overlapping, and painting them (and measuring) never fails.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/kxDrawTextUtils.h"
#include "foundation/kxGraphics.h"
#include "platform/gdi/wingdi_text.h"

namespace {

struct Target {
  // Builds a memory DC over a 32-bit, 160 by 120 bitmap; the negative height makes its rows run
  // top-down.
  Target() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 160;
    info.bmiHeader.biHeight = -120;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    DC = CreateCompatibleDC(nullptr);
    SelectObject(DC, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    LOGFONTW log{};
    log.lfHeight = -11;
    std::memcpy(log.lfFaceName, u"Tahoma", sizeof(u"Tahoma"));
    SelectObject(DC, CreateFontIndirectW(&log));
  }
  // A default member initialiser runs before the constructor body, so the units' scope is entered
  // before the first GDI call.
  TqxUnitsScope Units{{&kxGraphicsUnit, &kxDrawTextUtilsUnit}};
  HDC DC;
};

// Consumes up to sizeof(T) bytes and leaves the missing ones zero, so short input still gives a
// value. With 1 byte left, a DWORD takes it as its first byte and ASize becomes 0.
template <typename T> T take(const std::uint8_t*& AData, std::size_t& ASize) {
  T value{};
  std::size_t n = ASize < sizeof(T) ? ASize : sizeof(T);
  std::memcpy(&value, AData, n);
  AData += n;
  ASize -= n;
  return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  static Target target;
  DWORD flags = take<DWORD>(AData, ASize) & 0x033FF737;
  // The declarators are evaluated left to right, so the width comes from the earlier byte.
  int width = take<std::uint8_t>(AData, ASize), height = take<std::uint8_t>(AData, ASize);
  int maxLines = take<std::uint8_t>(AData, ASize) % 8;
  // Signed bytes, so negative starts and lengths reach the painting too.
  int highlightStart = take<std::int8_t>(AData, ASize), highlightLength = take<std::int8_t>(AData, ASize);
  // Nine bytes are consumed above. A 14-byte input leaves 5, which make 2 code units, and the odd
  // last byte is unused.
  String text(ASize / 2, u' ');
  if (!text.empty()) std::memcpy(text.data(), AData, text.size() * 2);

  TkxTextParams params;
  // The two calculation flags are removed for this layout pass, while kxDrawTextBlock below gets
  // them unchanged.
  kxTextParamsForDC(target.DC, flags & ~(kxtoCalcRect | kxtoCalcRowCount), params, 1.0);
  TkxTextRows rows;
  int count = 0;
  const TRect area{4, 4, 4 + width, 4 + height};
  kxBuildTextRows(target.DC, text.c_str(), static_cast<int>(text.size()), nullptr, nullptr, maxLines, count,
                  rows, params, area);
  // End offset of the previous row. After a row covering 0 to 5, the next may start at 5 or skip
  // ahead to 6, but a start of 4 aborts.
  int end = 0;
  for (int i = 0; i < count; ++i) {
    const TkxTextRow& row = rows.Row(i);
    if (row.Text != text.c_str() + row.StartOffset || row.StartOffset < end || row.TextLength < 0 ||
        row.StartOffset + row.TextLength > static_cast<int>(text.size()))
      std::abort();
    end = row.StartOffset + row.TextLength;
  }
  kxPlaceTextRows(target.DC, area, params, count, rows);
  kxPaintTextRows(target.DC, area, params, true, clWhite, clNavy, highlightLength, highlightStart, count,
                  rows);

  TRect r = area;
  kxDrawTextBlock(target.DC, text, r, 1.5, clBlack, 1, 1, maxLines, clWhite, clNavy, nullptr, highlightLength,
                  highlightStart, flags);
  return 0;
}
