// The page control's go-to menu on the bars against the framework's pop-up menu, on the headless
// display: a page control of 30 tabs opens its menu, the menu paints and Escape closes it; in the
// same run a framework pop-up menu of 30 items opens, paints and closes the same way. Reported: the
// time of each (the bar menu's is the measured time) and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "app/Program.h"
#include "bars/qxBarBuiltInMenu.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarPopupMenu.h"
#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCGoDialog.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Menus.h"
#include "platform/framework/WndMethods.h"
#include "platform/rtl/IntText.h"
#include "platform/win/input.h"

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

void press_escape() {
  kx::win::InjectKey(VK_ESCAPE, true);
  kx::win::InjectKey(VK_ESCAPE, false);
}

// Runs a script when a menu's loop hands it the message posted before the menu opened.
class driver {
public:
  driver() : FWnd(AllocateHWnd(TWndMethod(this, &driver::Proc))) {}
  ~driver() { DeallocateHWnd(FWnd); }
  void Post(std::function<void()> AScript) {
    FScript = std::move(AScript);
    PostMessageW(FWnd, WM_APP + 7, 0, 0);
  }

private:
  void Proc(TMessage& AMessage) {
    if (AMessage.Msg != WM_APP + 7 || !FScript) return;
    std::function<void()> script = std::move(FScript);
    FScript = nullptr;
    script();
  }
  HWND FWnd;
  std::function<void()> FScript;
};

void BM_TabMenuAgainstTheFrameworksMenu(benchmark::State& AState) {
  kx::display::UseHeadlessDisplay(1280, 1024);
  TqxUnitsScope units(ProgramUnits());
  auto* form = NewObject<TForm>(nullptr);
  form->SetBounds(100, 100, 600, 400);
  auto* control = NewObject<TkxPageControl>(form);
  control->SetParent(form);
  control->SetBounds(0, 0, 580, 360);
  auto* menu = NewObject<TPopupMenu>(form);
  for (int i = 0; i < 30; ++i) {
    auto* sheet = NewObject<TkxTabSheet>(form);
    sheet->SetCaption(u"Stream " + IntToStr(i));
    sheet->SetPageControl(control);
    auto* item = NewObject<TMenuItem>(menu);
    item->SetCaption(u"Stream " + IntToStr(i));
    menu->GetItems()->Add(item);
  }
  form->Show();
  pump();
  const TPoint at = control->ClientToScreen(TPoint(10, 30));
  TkxPCCustomGoDialog* dialog = control->GetController()->GetGoDialog();
  driver paint_and_close;
  double bars = 0, framework = 0;
  for (auto _ : AState) {
    paint_and_close.Post([] {
      if (TqxBarBuiltInMenuHelper* helper = qxBarBuiltInMenuHelperIfAny())
        if (TqxBarPopupMenu* popup = helper->GetPopupMenu())
          if (TCustomqxBarControl* window = popup->GetSubMenuControl()) window->Update();
      press_escape();
    });
    auto start = clock_type::now();
    dialog->Popup(at.X, at.Y);
    const double ms = elapsed_ms(start);
    bars += ms;
    AState.SetIterationTime(ms / 1000);
    pump();

    // The framework's menu paints as it shows.
    paint_and_close.Post(press_escape);
    start = clock_type::now();
    menu->Popup(at.X, at.Y);
    framework += elapsed_ms(start);
    pump();
  }
  const auto n = static_cast<double>(AState.iterations());
  AState.counters["bars_ms"] = bars / n;
  AState.counters["framework_ms"] = framework / n;
  AState.counters["ratio"] = bars / framework;
  form->Free();
  pump();
}
BENCHMARK(BM_TabMenuAgainstTheFrameworksMenu)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
