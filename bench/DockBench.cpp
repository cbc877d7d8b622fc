// Docks on the headless display: a 1000 x 700 form with a bar manager's four docks and three
// toolbars of twenty buttons (top, left, bottom). Measured: a full repaint of the form, and a
// resize of the form that makes every dock lay its rows out again; each against the same form
// with its toolbars hidden, in the same run. Reported: the times and the ratios.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/Program.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarManager.h"
#include "bars/qxBars.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/IntText.h"
#include "platform/win/winuser.h"

namespace {

using clock_type = std::chrono::steady_clock;

double elapsed_ms(clock_type::time_point AStart) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - AStart).count();
}

void pump() {
  MSG msg;
  while (Application->ProcessMessage(msg)) {
  }
}

void repaint(TForm* AForm) {
  RedrawWindow(AForm->GetHandle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void BM_DockedToolbars(benchmark::State& AState) {
  kx::display::UseHeadlessDisplay(1280, 1024);
  TqxUnitsScope units(ProgramUnits());
  auto* form = NewObject<TForm>(nullptr);
  form->SetBounds(50, 50, 1000, 700);
  auto* manager = NewObject<TqxBarManager>(form);
  std::vector<TqxBar*> bars;
  for (TqxBarDockingStyle style : {dsTop, dsLeft, dsBottom}) {
    TqxBar* bar = manager->GetBars()->Add();
    bar->SetCaption(u"Bar " + IntToStr(static_cast<int>(style)));
    for (int i = 0; i < 20; ++i) {
      auto* button = static_cast<TqxBarButton*>(manager->AddItem(TqxBarButton::StaticClass()));
      button->SetCaption(u"B" + IntToStr(i));
      bar->GetItemLinks()->Add(button);
    }
    bar->SetDockingStyle(style);
    bars.push_back(bar);
  }
  form->Show();
  pump();
  auto show = [&](bool AVisible) {
    for (TqxBar* bar : bars) bar->SetVisible(AVisible);
    pump();
  };
  double paint_bars = 0, paint_plain = 0, resize_bars = 0, resize_plain = 0;
  // Every resize changes both sides, so the top and bottom docks' rows and the left dock's column
  // are all laid out again.
  bool small = false;
  auto resize = [&] {
    small = !small;
    form->SetBounds(50, 50, small ? 980 : 1000, small ? 680 : 700);
  };
  for (auto _ : AState) {
    show(true);
    auto start = clock_type::now();
    repaint(form);
    double ms = elapsed_ms(start);
    paint_bars += ms;
    start = clock_type::now();
    resize();
    const double resize_ms = elapsed_ms(start);
    resize_bars += resize_ms;
    AState.SetIterationTime(ms / 1000);

    show(false);
    start = clock_type::now();
    repaint(form);
    paint_plain += elapsed_ms(start);
    start = clock_type::now();
    resize();
    resize_plain += elapsed_ms(start);
  }
  const auto n = static_cast<double>(AState.iterations());
  AState.counters["repaint_ms"] = paint_bars / n;
  AState.counters["repaint_without_bars_ms"] = paint_plain / n;
  AState.counters["repaint_ratio"] = paint_bars / paint_plain;
  AState.counters["resize_ms"] = resize_bars / n;
  AState.counters["resize_without_bars_ms"] = resize_plain / n;
  AState.counters["resize_ratio"] = resize_bars / resize_plain;
  form->Free();
  pump();
}
BENCHMARK(BM_DockedToolbars)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
