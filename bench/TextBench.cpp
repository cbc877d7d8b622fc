// DrawTextW on a memory DC: a typical caption (the glyph and shaping caches make a repeated draw
// cheap) and a long paragraph broken into lines; beside it the library's own multi-line layout on
// the same DC, text and rectangles, and counting the paragraph's rows without painting.

#include <benchmark/benchmark.h>

#include <string>

#include "foundation/kxDrawTextUtils.h"
#include "foundation/kxGraphics.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_text.h"

namespace {

// Times the drawing and measuring of UTF-16 text on an off-screen bitmap, through the platform
// calls and through kxDrawTextBlock. Each benchmark builds its own target first, so creating the
// bitmap and the font is not timed, and its loop then repeats one call on that DC. Text that stays
// the same is also prepared before the loop; MeasureNewName builds its string inside, since it
// needs a different one on each pass.
class TextTarget {
public:
  TextTarget(int AWidth, int AHeight) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = AWidth;
    // A negative height makes the rows run from the top down.
    info.bmiHeader.biHeight = -AHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    FBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    FDC = CreateCompatibleDC(nullptr);
    // The previous objects are kept because a bitmap or font must not be deleted while a DC has it
    // selected; the destructor puts them back before it deletes anything.
    FOldBitmap = SelectObject(FDC, FBitmap);
    LOGFONTW log{};
    log.lfHeight = -11;
    log.lfCharSet = DEFAULT_CHARSET;
    std::u16string face = u"Tahoma";
    // copy writes no terminator; the zeroed LOGFONTW supplies it after the six characters.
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

const std::u16string kCaption = u"Stream settings - encoder: x2"; // 30 characters with the space

std::u16string paragraph() {
  std::u16string result;
  const std::u16string words[] = {u"relay ", u"streams ", u"to ",   u"servers ",   u"through ",
                                  u"the ",   u"encoder ", u"with ", u"skinnable ", u"components "};
  // Steps of 7 modulo 10 visit all ten words before repeating: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3. A
  // round is 71 characters, so the loop stops at 2007 and resize cuts the last word to its first
  // letter.
  for (int i = 0; result.size() < 2000; ++i) result += words[(i * 7) % 10];
  result.resize(2000);
  return result;
}

void DrawCaption(benchmark::State& AState) {
  TextTarget target(300, 40);
  const std::u16string caption = kCaption;
  // One rectangle serves every pass, because DrawTextW changes it only when asked to calculate or
  // modify.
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
  const std::u16string text = paragraph();
  RECT rect{0, 0, 400, 600};
  for (auto _ : AState) {
    int height = DrawTextW(target.DC(), text.c_str(), static_cast<int>(text.size()), &rect,
                           DT_WORDBREAK | DT_NOPREFIX);
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(DrawParagraph);

void MeasureCaption(benchmark::State& AState) {
  // Measuring paints nothing, so the DC matters only for its font and a tiny bitmap is enough.
  TextTarget target(10, 10);
  const std::u16string caption = u"Stream settings - encoder: x2";
  for (auto _ : AState) {
    SIZE size{};
    GetTextExtentPoint32W(target.DC(), caption.c_str(), static_cast<int>(caption.size()), &size);
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(MeasureCaption);

// Names measured for the first time, so that the shaping cache cannot answer: Latin only (0), or
// with Chinese characters that the face lacks and its fallback font draws (1).
void MeasureNewName(benchmark::State& AState) {
  TextTarget target(10, 10);
  const std::u16string prefix = AState.range(0) ? u"\u76F4\u64AD stream " : u"Live stream ";
  long number = 0;
  for (auto _ : AState) {
    std::u16string name = prefix;
    // Decimal digits are ASCII, so each one widens directly to its UTF-16 unit.
    for (char c : std::to_string(++number)) name.push_back(static_cast<char16_t>(c));
    SIZE size{};
    GetTextExtentPoint32W(target.DC(), name.c_str(), static_cast<int>(name.size()), &size);
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(MeasureNewName)->ArgName("chinese")->Arg(0)->Arg(1);

void TextBlockCaption(benchmark::State& AState) {
  TqxUnitsScope units{{&kxGraphicsUnit, &kxDrawTextUtilsUnit}};
  TextTarget target(300, 40);
  for (auto _ : AState) {
    // Built anew on each pass, so nothing a call might do to it carries over to the next.
    TRect rect{4, 4, 296, 36};
    benchmark::DoNotOptimize(kxDrawTextBlock(target.DC(), kCaption, rect, 1, clBlack, 0, 0, 0, clNone, clNone,
                                             nullptr, 0, 0, kxtoSingleLine | kxtoCenterY | kxtoEndEllipsis));
  }
}
BENCHMARK(TextBlockCaption);

// Painted (0), or only its rows counted (1).
void TextBlockParagraph(benchmark::State& AState) {
  TqxUnitsScope units{{&kxGraphicsUnit, &kxDrawTextUtilsUnit}};
  TextTarget target(400, 600);
  const String text = paragraph();
  // The argument changes only this flag; text, font and width are the same in both runs.
  const DWORD flags = kxtoWordBreak | (AState.range(0) ? kxtoCalcRowCount : 0);
  for (auto _ : AState) {
    TRect rect{0, 0, 400, 600};
    benchmark::DoNotOptimize(
        kxDrawTextBlock(target.DC(), text, rect, 1, clBlack, 0, 0, 0, clNone, clNone, nullptr, 0, 0, flags));
  }
}
BENCHMARK(TextBlockParagraph)->ArgName("count_only")->Arg(0)->Arg(1);

} // namespace
