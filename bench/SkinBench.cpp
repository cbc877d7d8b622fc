// The program in its skin, on a private X server as on a desktop:
//   repaint    the settings window's "Settings" page painted whole, in the skin and, in the same
//              run, with the skins switched off: the time of each and their ratio
//   start-up   the program's own start-up in this process until its main window is painted, with
//              the skin and with the skins switched off (the skin is read when first drawn, at
//              each start-up)

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/Main.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "controls/kxLookAndFeels.h"
#include "platform/display/x11.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/winuser.h"
#include "testing/ScratchFolder.h"
#include "testing/XvfbServer.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

// One X server for the whole run, with this process's windows on it.
class desktop {
public:
  static desktop& Get() {
    static desktop instance;
    return instance;
  }
  ~desktop() { kx::win::SetDisplay(nullptr); }
  bool Ready() const { return FReady; }

private:
  desktop() : FServer("1280x1024x24") {
    if (FServer.Name().empty()) return;
    kx::win::UseRealClock();
    auto display = kx::display::CreateX11Display(FServer.Name());
    if (!display) return;
    kx::win::SetDisplay(std::move(display));
    FReady = true;
  }
  kx::testing::XvfbServer FServer;
  bool FReady = false;
};

// A working folder of the bench's own, where the windows keep their files.
class working_folder : public kx::testing::ScratchFolder {
public:
  working_folder() : ScratchFolder("kx-bench"), FBefore(fs::current_path()) {
    if (path().empty()) return;
    fs::current_path(path());
    // A short list, as an operator's: without one the start-up stops at the loader's message.
    std::ofstream("stream.ipt", std::ios::binary)
        << "\xEF\xBB\xBF"
           "news|udp://239.0.0.1:1234|rtmp://h/live/|k1|From file|Offline|C\r\n";
  }
  ~working_folder() { fs::current_path(FBefore); }

private:
  fs::path FBefore;
};

void pump() {
  MSG msg;
  while (Application->ProcessMessage(msg)) {
  }
}

// Every paint done and on the server.
void settle() {
  for (int round = 0; round < 3; ++round) {
    pump();
    kx::display::X11Sync();
  }
}

double elapsed_ms(clock_type::time_point AStart) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - AStart).count();
}

// The whole window and its children painted now, and on the server.
double repaint_ms(TWinControl* AControl) {
  const auto start = clock_type::now();
  RedrawWindow(AControl->GetHandle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  kx::display::X11Sync();
  return elapsed_ms(start);
}

// The skinned repaint is the measured time; the same window without skins alternates with it.
void BM_SettingsWindowRepaint(benchmark::State& AState) {
  if (!desktop::Get().Ready()) return AState.SkipWithError("no X server (Xvfb)");
  working_folder folder;
  StartProgram();
  frm_main->Show();
  Form1->kxPageControl1->SetActivePageIndex(1);
  Form1->Show();
  settle();
  double skinned = 0, plain = 0;
  for (auto _ : AState) {
    Form1->qxSkinController1->SetUseSkins(false);
    settle();
    plain += repaint_ms(Form1);
    Form1->qxSkinController1->SetUseSkins(true);
    settle();
    const double ms = repaint_ms(Form1);
    skinned += ms;
    AState.SetIterationTime(ms / 1000);
  }
  const auto n = static_cast<double>(AState.iterations());
  AState.counters["skinned_ms"] = skinned / n;
  AState.counters["plain_ms"] = plain / n;
  AState.counters["ratio"] = skinned / plain;
  Form1->Hide();
  EndProgram();
  settle();
}
BENCHMARK(BM_SettingsWindowRepaint)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arg 1: in the skin; arg 0: the skins switched off before the windows are made.
void BM_StartUpToPaintedMainWindow(benchmark::State& AState) {
  if (!desktop::Get().Ready()) return AState.SkipWithError("no X server (Xvfb)");
  working_folder folder;
  // One start-up is the process's own (fonts found, the server's atoms learnt): it is not timed,
  // so that each argument measures the same start-ups whichever runs first.
  const auto start_up = [&] {
    const auto start = clock_type::now();
    // The units first, as the program's start-up runs them, so that the switch outlives them.
    TqxUnitsScope units(ProgramUnits());
    kxUseSkins = AState.range(0) != 0;
    StartProgram();
    frm_main->Show();
    settle();
    const double ms = elapsed_ms(start);
    EndProgram();
    settle();
    return ms;
  };
  start_up();
  for (auto _ : AState) AState.SetIterationTime(start_up() / 1000);
}
BENCHMARK(BM_StartUpToPaintedMainWindow)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
