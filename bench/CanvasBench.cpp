// What painting through the library's canvas costs over the GDI calls it comes down to: filling
// and framing in changing colours and drawing a centred caption, as a painter does per element.
// Each *_Canvas benchmark has a *_Gdi twin issuing the same GDI calls directly, and a *_GdiFewest
// one drawing the same pixels with as few calls as GDI allows.
#include <benchmark/benchmark.h>

#include "foundation/kxGraphicsCanvas.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"

namespace {

constexpr int kWidth = 120, kHeight = 24;
const TRect kBounds{0, 0, kWidth, kHeight};
const TColor kFaces[] = {TColor(RGB(212, 208, 200)), TColor(RGB(236, 233, 216))};
const TColor kFrames[] = {TColor(RGB(128, 128, 128)), TColor(RGB(0, 60, 116))};
const String kCaption = u"Caption";

void use_test_font(TFont* AFont) {
  AFont->SetName(u"Tahoma");
  AFont->SetHeight(-11);
}

// A memory DC over a 32-bit DIB section, rows bottom-up as the framework's bitmaps keep them.
struct DibSurface {
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap;
  HGDIOBJ OldBitmap;
  DibSurface() {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    Bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    OldBitmap = SelectObject(DC, Bitmap);
  }
  ~DibSurface() {
    SelectObject(DC, OldBitmap);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
};

// The canvas's side: a framework canvas on the DC, wrapped by a TkxCanvas, as a painter gets it.
struct CanvasTarget {
  DibSurface Surface;
  TCanvas* Wrapped = NewObject<TCanvas>();
  TkxCanvas* Canvas = NewObject<TkxCanvas>(Wrapped);
  CanvasTarget() {
    Wrapped->SetHandle(Surface.DC);
    use_test_font(Canvas->GetFont());
    Canvas->GetBrush()->SetStyle(bsClear);
  }
  ~CanvasTarget() {
    Canvas->Free();
    Wrapped->Free();
  }
  void Fill(int I) { Canvas->FillRect(kBounds, kFaces[I & 1]); }
  void Frame(int I) { Canvas->FrameRect(kBounds, kFrames[I & 1]); }
  void Text() {
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->DrawTexT(kCaption, kBounds, kxSingleLine | kxAlignHCenter | kxAlignVCenter, true);
  }
};

// The bare side, on the same kind of surface with the same font. With ASameCalls it issues the
// GDI calls the canvas comes down to (a new brush colour is selected in place of the old brush,
// with its background colour and mode); without, the fewest calls that draw the same pixels.
template <bool ASameCalls> struct GdiTarget {
  DibSurface Surface;
  HDC DC = Surface.DC;
  HGDIOBJ OldFont, OldBrush;
  HFONT Font;
  HBRUSH Brush = nullptr;
  GdiTarget() {
    TFont font;
    use_test_font(&font);
    LOGFONTW lf = font.GetLogFont();
    Font = CreateFontIndirectW(&lf);
    OldFont = SelectObject(DC, Font);
    OldBrush = GetCurrentObject(DC, OBJ_BRUSH);
    SetBkMode(DC, TRANSPARENT);
  }
  ~GdiTarget() {
    SelectObject(DC, OldBrush);
    SelectObject(DC, OldFont);
    if (Brush) DeleteObject(Brush);
    DeleteObject(Font);
  }
  // The brush of that colour (null: hollow) in the DC, the old one let go of first.
  void UseBrush(const TColor* AColor) {
    SelectObject(DC, GetStockObject(HOLLOW_BRUSH));
    if (Brush) DeleteObject(Brush);
    LOGBRUSH lb{AColor ? BS_SOLID : BS_HOLLOW, AColor ? ColorToRGB(*AColor) : 0, 0};
    Brush = CreateBrushIndirect(&lb);
    UnrealizeObject(Brush);
    SelectObject(DC, Brush);
    SetBkColor(DC, AColor ? lb.lbColor : 0xFFFFFF);
    SetBkMode(DC, AColor ? OPAQUE : TRANSPARENT);
  }
  void Fill(int I) {
    if constexpr (ASameCalls) {
      UseBrush(&kFaces[I & 1]);
      FillRect(DC, kBounds.AsRECT(), Brush);
    } else {
      HBRUSH brush = CreateSolidBrush(ColorToRGB(kFaces[I & 1]));
      FillRect(DC, kBounds.AsRECT(), brush);
      DeleteObject(brush);
    }
  }
  void Frame(int I) {
    const RECT sides[] = {{0, 0, 1, kHeight},
                          {kWidth - 1, 0, kWidth, kHeight},
                          {0, 0, kWidth, 1},
                          {0, kHeight - 1, kWidth, kHeight}};
    if constexpr (ASameCalls) {
      UseBrush(&kFrames[I & 1]);
      for (const RECT& side : sides) FillRect(DC, &side, Brush);
    } else {
      HBRUSH brush = CreateSolidBrush(ColorToRGB(kFrames[I & 1]));
      for (const RECT& side : sides) FillRect(DC, &side, brush);
      DeleteObject(brush);
    }
  }
  void Text() {
    if constexpr (ASameCalls) {
      if (GetBkMode(DC) != TRANSPARENT) UseBrush(nullptr);
    }
    SIZE size{};
    GetTextExtentPoint32W(DC, kCaption.c_str(), int(kCaption.size()), &size);
    RECT clip = *kBounds.AsRECT();
    ExtTextOutW(DC, (kWidth - size.cx) / 2, (kHeight - size.cy) / 2, 0, &clip, kCaption.c_str(),
                UINT(kCaption.size()), nullptr);
  }
};
using SameCalls = GdiTarget<true>;
using FewestCalls = GdiTarget<false>;

template <class Target> void Fill(benchmark::State& AState) {
  Target target;
  int i = 0;
  for (auto _ : AState) target.Fill(i++);
}
BENCHMARK(Fill<CanvasTarget>)->Name("Fill_Canvas");
BENCHMARK(Fill<SameCalls>)->Name("Fill_Gdi");
BENCHMARK(Fill<FewestCalls>)->Name("Fill_GdiFewest");

template <class Target> void Frame(benchmark::State& AState) {
  Target target;
  int i = 0;
  for (auto _ : AState) target.Frame(i++);
}
BENCHMARK(Frame<CanvasTarget>)->Name("Frame_Canvas");
BENCHMARK(Frame<SameCalls>)->Name("Frame_Gdi");
BENCHMARK(Frame<FewestCalls>)->Name("Frame_GdiFewest");

template <class Target> void Text(benchmark::State& AState) {
  Target target;
  for (auto _ : AState) target.Text();
}
BENCHMARK(Text<CanvasTarget>)->Name("Text_Canvas");
BENCHMARK(Text<SameCalls>)->Name("Text_Gdi");
BENCHMARK(Text<FewestCalls>)->Name("Text_GdiFewest");

// One element as a painter draws it: background, frame, caption.
template <class Target> void Element(benchmark::State& AState) {
  Target target;
  int i = 0;
  for (auto _ : AState) {
    target.Fill(i);
    target.Frame(i++);
    target.Text();
  }
}
BENCHMARK(Element<CanvasTarget>)->Name("Element_Canvas");
BENCHMARK(Element<SameCalls>)->Name("Element_Gdi");
BENCHMARK(Element<FewestCalls>)->Name("Element_GdiFewest");

} // namespace
