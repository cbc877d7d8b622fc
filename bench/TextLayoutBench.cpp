// The foundation's own drawing beside the platform's: multi-line text layout against DrawTextW on
// the same DC and font (a caption with an ellipsis, a paragraph, counting its rows), Office-2003
// gradients in bands against GradientFill, and starting a fade of a bar-item-sized picture.

#include <benchmark/benchmark.h>

#include <string>

#include "foundation/kxDrawTextUtils.h"
#include "foundation/qxFading.h"
#include "foundation/qxOffice11.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"

namespace {

// Compares kxDrawTextBlock with DrawTextW, three ways of painting a gradient with each other, and
// times the start of a fade. The text benchmarks share the two strings below, and each benchmark
// draws on a Target of its own that is built before the loop, so the setup is not timed. Where a
// units scope is used it is declared first, so it outlives the target and the other locals.
// FadeStart needs no target: it makes its pictures inside the loop and hands them to the shared
// fader.
const std::u16string kCaption = u"Restart the stream when its console goes away";
const std::u16string kParagraph =
    u"Starting a stream builds one encoder command line and launches the encoder in a console window of "
    u"its own whose title is the program's prefix followed by the stream's name. A live source is "
    u"re-streamed to the server address followed directly by the key, with the encoder settings; a file "
    u"source is encoded with fixed settings into one output file.";

class Target {
public:
  Target(int AWidth, int AHeight) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = AWidth;
    info.bmiHeader.biHeight = -AHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    FBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    FDC = CreateCompatibleDC(nullptr);
    // A new memory DC holds a one-pixel monochrome bitmap; until the real one is selected, drawing
    // has no surface of the wanted size.
    FOldBitmap = SelectObject(FDC, FBitmap);
    LOGFONTW log{};
    // Negative means a character height of 11 pixels; a positive value would be the cell height,
    // which includes the internal leading.
    log.lfHeight = -11;
    std::u16string face = u"Tahoma";
    face.copy(log.lfFaceName, face.size());
    FFont = CreateFontIndirectW(&log);
    FOldFont = SelectObject(FDC, FFont);
    SetBkMode(FDC, TRANSPARENT);
  }
  ~Target() {
    // Font and bitmap must leave the DC before they can be deleted, so the original objects go
    // back in first.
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

void TextBlockCaption(benchmark::State& AState) {
  TqxUnitsScope units{qxFoundationUnits()};
  Target target(200, 20);
  for (auto _ : AState) {
    // Narrower than the 200-pixel bitmap on purpose of the ellipsis: 45 characters in 160 pixels
    // would leave about 3.5 pixels for each.
    TRect r{0, 0, 160, 20};
    benchmark::DoNotOptimize(kxDrawTextBlock(target.DC(), kCaption, r, 1, clBlack, 0, 0, 0, clNone, clNone,
                                             nullptr, 0, 0, kxtoSingleLine | kxtoEndEllipsis | kxtoCenterY));
  }
}
BENCHMARK(TextBlockCaption);

void DrawTextCaption(benchmark::State& AState) {
  Target target(200, 20);
  for (auto _ : AState) {
    RECT r{0, 0, 160, 20};
    // Same rectangle and matching flags as TextBlockCaption, so the two times can be compared;
    // DT_NOPREFIX keeps an ampersand from being treated as an underline mark.
    benchmark::DoNotOptimize(DrawTextW(target.DC(), kCaption.c_str(), int(kCaption.size()), &r,
                                       DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER | DT_NOPREFIX));
  }
}
BENCHMARK(DrawTextCaption);

void TextBlockParagraph(benchmark::State& AState) {
  TqxUnitsScope units{qxFoundationUnits()};
  Target target(300, 200);
  for (auto _ : AState) {
    TRect r{0, 0, 300, 200};
    benchmark::DoNotOptimize(kxDrawTextBlock(target.DC(), kParagraph, r, 1, clBlack, 0, 0, 0, clNone, clNone,
                                             nullptr, 0, 0, kxtoWordBreak));
  }
}
BENCHMARK(TextBlockParagraph);

void DrawTextParagraph(benchmark::State& AState) {
  Target target(300, 200);
  for (auto _ : AState) {
    RECT r{0, 0, 300, 200};
    benchmark::DoNotOptimize(
        DrawTextW(target.DC(), kParagraph.c_str(), int(kParagraph.size()), &r, DT_WORDBREAK | DT_NOPREFIX));
  }
}
BENCHMARK(DrawTextParagraph);

void TextBlockRowCount(benchmark::State& AState) {
  TqxUnitsScope units{qxFoundationUnits()};
  Target target(300, 200);
  for (auto _ : AState) {
    TRect r{0, 0, 300, 200};
    // Differs from TextBlockParagraph only by kxtoCalcRowCount.
    benchmark::DoNotOptimize(kxDrawTextBlock(target.DC(), kParagraph, r, 1, clBlack, 0, 0, 0, clNone, clNone,
                                             nullptr, 0, 0, kxtoWordBreak | kxtoCalcRowCount));
  }
}
BENCHMARK(TextBlockRowCount);

void BandGradient(benchmark::State& AState) {
  Target target(600, 24);
  // Rectangle, colours and last argument must stay equal to those in GradientFillGradient, or the
  // two results stop being comparable.
  for (auto _ : AState) qxPaintBandGradient(target.DC(), {0, 0, 600, 24}, clWhite, clNavy, true);
}
BENCHMARK(BandGradient);

void GradientFillGradient(benchmark::State& AState) {
  TqxUnitsScope units{qxFoundationUnits()};
  Target target(600, 24);
  for (auto _ : AState) qxPaintGradient(target.DC(), {0, 0, 600, 24}, clWhite, clNavy, true);
}
BENCHMARK(GradientFillGradient);

void SplitGradient(benchmark::State& AState) {
  Target target(600, 24);
  for (auto _ : AState) qxPaintSplitGradient(target.DC(), {0, 0, 600, 24}, clWhite, clNavy, false);
}
BENCHMARK(SplitGradient);

// Answers yes to every question whether fading is allowed, so this object itself never refuses the
// fade that FadeStart asks for.
class BenchFadingObject : public TqxFadingObjectHelper {
public:
  bool IsFadingAllowed() override { return true; }
};

// The caller receives a bitmap made with new. FadeStart passes its two straight to FadeEx and
// keeps no pointer to them.
TBitmap* bar_item_picture(TColor AColor) {
  auto* bitmap = new TBitmap();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(100, 22);
  bitmap->GetCanvas()->GetBrush()->SetColor(AColor);
  bitmap->GetCanvas()->FillRect({0, 0, 100, 22});
  return bitmap;
}

// A new fade reads both pictures and blends its first frame.
void FadeStart(benchmark::State& AState) {
  TqxUnitsScope units{qxFoundationUnits()};
  // Set once on the shared instance before the loop, so it is not part of the measured time.
  qxFaderInstance()->SetState(fasEnabled);
  BenchFadingObject object;
  for (auto _ : AState) {
    // Creating and filling the two 100 x 22 pictures happens inside the loop and counts in the
    // result.
    qxFaderInstance()->FadeEx(&object, bar_item_picture(clWhite), bar_item_picture(clNavy), 4, 15);
    // Takes the object out again, so that the next pass starts a fade instead of meeting the
    // previous one, and none is left when the object is destroyed.
    qxFaderInstance()->Remove(&object, true);
  }
}
BENCHMARK(FadeStart);

} // namespace
