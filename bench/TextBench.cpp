// DrawTextW on a memory DC: a typical caption (the glyph and shaping caches make a repeated draw
// cheap) and a long paragraph broken into lines.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_text.h"

namespace {

class TextTarget {
public:
  TextTarget(int AWidth, int AHeight) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = AWidth;
    info.bmiHeader.biHeight = -AHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    FBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    FDC = CreateCompatibleDC(nullptr);
    FOldBitmap = SelectObject(FDC, FBitmap);
    LOGFONTW log{};
    log.lfHeight = -11;
    log.lfCharSet = DEFAULT_CHARSET;
    std::u16string face = u"Tahoma";
    face.copy(log.lfFaceName, face.size());
    FFont = CreateFontIndirectW(&log);
    FOldFont = SelectObject(FDC, FFont);
    SetBkMode(FDC, TRANSPARENT);
  }
  ~TextTarget() {
    SelectObject(FDC, FOldFont);
    SelectObject(FDC, FOldBitmap);
    DeleteObject(FFont);
    DeleteObject(FBitmap);
    DeleteDC(FDC);
  }
  HDC DC() const { return FDC; }

private:
  HBITMAP FBitmap;
  HDC FDC;
  HFONT FFont;
  HGDIOBJ FOldBitmap, FOldFont;
};

void DrawCaption(benchmark::State& AState) {
  TextTarget target(300, 40);
  const std::u16string caption = u"Stream settings - encoder: x2";  // 30 characters with the space
  RECT rect{4, 4, 296, 36};
  for (auto _ : AState) {
    int height = DrawTextW(target.DC(), caption.c_str(), static_cast<int>(caption.size()), &rect,
                           DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(DrawCaption);

void DrawParagraph(benchmark::State& AState) {
  TextTarget target(400, 600);
  std::u16string paragraph;
  const std::u16string words[] = {u"relay ", u"streams ", u"to ", u"servers ", u"through ", u"the ",
                                  u"encoder ", u"with ", u"skinnable ", u"components "};
  for (int i = 0; paragraph.size() < 2000; ++i) paragraph += words[(i * 7) % 10];
  paragraph.resize(2000);
  RECT rect{0, 0, 400, 600};
  for (auto _ : AState) {
    int height = DrawTextW(target.DC(), paragraph.c_str(), static_cast<int>(paragraph.size()), &rect,
                           DT_WORDBREAK | DT_NOPREFIX);
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(DrawParagraph);

void MeasureCaption(benchmark::State& AState) {
  TextTarget target(10, 10);
  const std::u16string caption = u"Stream settings - encoder: x2";
  for (auto _ : AState) {
    SIZE size{};
    GetTextExtentPoint32W(target.DC(), caption.c_str(), static_cast<int>(caption.size()), &size);
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(MeasureCaption);

} // namespace
