// A full repaint of a 1000 x 700 form with each built-in painter: 200 captioned buttons in every
// state, 20 bordered panels with a scroll bar each, and the form's own two scroll bars. The same
// scene drawn with bare GDI calls runs in the same program; each painter reports its time as a
// multiple of that ("gdi_ratio"), both in the thread's processor time, which other loads on the
// machine do not stretch.

#include <benchmark/benchmark.h>

#include <ctime>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"

namespace {

constexpr int kWidth = 1000, kHeight = 700;
const char16_t* const kPainters[] = {u"Flat", u"Native", u"Office11", u"Standard", u"UltraFlat"};
const TkxButtonState kStates[] = {kxbsNormal, kxbsHot, kxbsPressed, kxbsDisabled, kxbsDefault};

TRect button_rect(int I) {
  const int column = I % 20, row = I / 20;
  return {10 + column * 48, 10 + row * 30, 54 + column * 48, 34 + row * 30};
}
TRect panel_rect(int I) {
  const int column = I % 5, row = I / 5;
  return {10 + column * 192, 320 + row * 88, 190 + column * 192, 400 + row * 88};
}

// A scroll bar's five parts along R: arrows at the ends, the thumb a third of the way down.
struct ScrollBar {
  TRect Up, PageUp, Thumb, PageDown, Down;
};
ScrollBar scroll_bar(const TRect& R, bool AHorizontal) {
  const int across = AHorizontal ? R.Height() : R.Width();
  const int start = AHorizontal ? R.Left : R.Top, end = AHorizontal ? R.Right : R.Bottom;
  const int thumb = start + across + (end - start - 2 * across) / 3, thumbEnd = thumb + across * 2;
  auto span = [&](int AFrom, int ATo) {
    return AHorizontal ? TRect{AFrom, R.Top, ATo, R.Bottom} : TRect{R.Left, AFrom, R.Right, ATo};
  };
  return {span(start, start + across), span(start + across, thumb), span(thumb, thumbEnd),
          span(thumbEnd, end - across), span(end - across, end)};
}
std::vector<std::pair<ScrollBar, bool>> scroll_bars() {
  std::vector<std::pair<ScrollBar, bool>> bars = {
      {scroll_bar({kWidth - 17, 0, kWidth, kHeight - 17}, false), false},
      {scroll_bar({0, kHeight - 17, kWidth - 17, kHeight}, true), true}};
  for (int i = 0; i < 20; ++i) {
    const TRect panel = panel_rect(i);
    bars.push_back(
        {scroll_bar({panel.Right - 19, panel.Top + 2, panel.Right - 2, panel.Bottom - 2}, false), false});
  }
  return bars;
}

class Form {
public:
  Form() : Bitmap(kWidth, kHeight, pf32bit) {
    Canvas = Bitmap.GetkxCanvas();
    Canvas->GetFont()->SetName(u"Tahoma");
    Canvas->GetFont()->SetHeight(-11);
  }
  TkxBitmap Bitmap;
  TkxCanvas* Canvas;
};

void paint_with(TkxCustomLookAndFeelPainter& P, TkxCanvas* C) {
  C->FillRect({0, 0, kWidth, kHeight}, clBtnFace);
  for (int i = 0; i < 200; ++i) P.DrawButton(C, button_rect(i), u"OK", kStates[i % 5]);
  for (int i = 0; i < 20; ++i) P.DrawBorder(C, panel_rect(i));
  for (const auto& [bar, horizontal] : scroll_bars()) {
    P.DrawScrollBarPart(C, horizontal, bar.Up, sbpLineUp, kxbsNormal);
    P.DrawScrollBarPart(C, horizontal, bar.PageUp, sbpPageUp, kxbsNormal);
    P.DrawScrollBarPart(C, horizontal, bar.Thumb, sbpThumbnail, kxbsHot);
    P.DrawScrollBarPart(C, horizontal, bar.PageDown, sbpPageDown, kxbsPressed);
    P.DrawScrollBarPart(C, horizontal, bar.Down, sbpLineDown, kxbsNormal);
  }
}

// The same scene in plain calls: edges, fills, text, frame-control arrows and a pattern brush.
void paint_with_gdi(HDC DC, HBRUSH APattern) {
  RECT all{0, 0, kWidth, kHeight};
  FillRect(DC, &all, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(DC, TRANSPARENT);
  for (int i = 0; i < 200; ++i) {
    RECT r = button_rect(i);
    DrawEdge(DC, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FillRect(DC, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawTextW(DC, u"OK", 2, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  for (int i = 0; i < 20; ++i) {
    RECT r = panel_rect(i);
    DrawEdge(DC, &r, EDGE_SUNKEN, BF_RECT);
  }
  for (const auto& [bar, horizontal] : scroll_bars()) {
    RECT up = bar.Up, down = bar.Down, thumb = bar.Thumb, pageUp = bar.PageUp, pageDown = bar.PageDown;
    DrawFrameControl(DC, &up, DFC_SCROLL, horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP);
    DrawFrameControl(DC, &down, DFC_SCROLL, horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN);
    DrawEdge(DC, &thumb, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FillRect(DC, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    FillRect(DC, &pageUp, APattern);
    FillRect(DC, &pageDown, APattern);
  }
}

struct Gdi {
  Gdi() {
    Pattern = CreatePatternBrush(ScrollBarPatternBitmaps()[0]->GetHandle());
    DC = Target.Bitmap.GetCanvas()->GetHandle();
    SelectObject(DC, Target.Canvas->GetFont()->GetHandle());
  }
  ~Gdi() { DeleteObject(Pattern); }
  Form Target;
  HBRUSH Pattern;
  HDC DC;
};

double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The bare GDI scene's mean time, measured once in this run.
double gdi_seconds() {
  static const double seconds = [] {
    Gdi gdi;
    paint_with_gdi(gdi.DC, gdi.Pattern);
    const double start = thread_seconds();
    constexpr int kRounds = 100;
    for (int i = 0; i < kRounds; ++i) paint_with_gdi(gdi.DC, gdi.Pattern);
    return (thread_seconds() - start) / kRounds;
  }();
  return seconds;
}

void BM_RepaintWithBareGdi(benchmark::State& AState) {
  TqxUnitsScope foundation{qxFoundationUnits()};
  TqxUnitsScope painters{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  Gdi gdi;
  for (auto _ : AState) paint_with_gdi(gdi.DC, gdi.Pattern);
}
BENCHMARK(BM_RepaintWithBareGdi)->Unit(benchmark::kMillisecond);

void BM_RepaintWithPainter(benchmark::State& AState) {
  TqxUnitsScope foundation{qxFoundationUnits()};
  TqxUnitsScope painters{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  const double gdi = gdi_seconds();
  TkxCustomLookAndFeelPainter* painter = PaintersManager()->GetPainter(kPainters[AState.range(0)]);
  AState.SetLabel(StringToUTF8(painter->LookAndFeelName()));
  Form form;
  const double start = thread_seconds();
  for (auto _ : AState) paint_with(*painter, form.Canvas);
  AState.counters["gdi_ratio"] = (thread_seconds() - start) / double(AState.iterations()) / gdi;
}
BENCHMARK(BM_RepaintWithPainter)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
