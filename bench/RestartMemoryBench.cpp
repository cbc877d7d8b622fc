// The memory an automatic restart leaves behind. The program's own windows run in this process on
// the headless desktop with "Auto start on error" ticked and two streams whose source cannot be
// opened: their encoder ends at once, so the five-second watch restarts both on every tick, and
// the log gains two lines for each. The watch runs on the manual clock, a tick at a time.
// The time stamps show milliseconds, so that every log line is a text of its own, as the operator's
// lines are, five seconds apart.
//   first_heap_B_per_restart  what the heap holds more afterwards, per restart, over the first 600
//                             restarts: the text engine keeps the shapes of the texts it drew or
//                             measured last, 512 per font, and the log's lines fill that place
//   heap_B_per_restart        the same over the following restarts
//   log_B_per_restart         what the log's own text grew by (UTF-16), per restart, then
//   beyond_log_B_per_restart  the difference: what a restart costs besides its log lines

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/Main.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "platform/display/headless.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/clock.h"
#include "testing/HeapInUse.h"
#include "testing/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFirstTicks = 300;

class working_folder : public kx::testing::ScratchFolder {
public:
  working_folder() : ScratchFolder("kx-bench"), FBefore(fs::current_path()) {
    if (!path().empty()) fs::current_path(path());
  }
  ~working_folder() { fs::current_path(FBefore); }

private:
  fs::path FBefore;
};

// The encoder that cannot open its source: it ends before its console is ever seen.
HANDLE launch_failing(const String&, const String&, unsigned, bool, unsigned) { return nullptr; }

void pump() {
  MSG msg;
  while (Application->ProcessMessage(msg)) {
  }
}

std::size_t log_bytes() { return frm_main->Memo1->GetText().size() * sizeof(char16_t); }

void tick() {
  kx::win::AdvanceClock(5000);
  pump();
}

void BM_AutomaticRestartMemory(benchmark::State& state) {
  working_folder folder;
  {
    std::ofstream out("stream.ipt", std::ios::binary);
    out << "\xEF\xBB\xBF";
    for (const char* name : {"cam1", "cam2"})
      out << name << "|/nonexistent/" << name << ".ts|rtmp://127.0.0.1/live/|key|From live source (iptv, .ts "
          << "...etc)|Offline|C\r\n";
  }
  kx::display::UseHeadlessDisplay(1280, 1024);
  kx::win::UseManualClock();
  StartProgram();
  const String time_format = FormatSettings.LongTimeFormat;
  FormatSettings.LongTimeFormat = u"hh:nn:ss.zzz";
  ::detail::launch_encoder = &launch_failing;
  frm_main->Show();
  pump();
  frm_main->autostart->SetChecked(true);
  pump();

  const std::size_t heap_start = kx::testing::HeapInUse();
  for (int i = 0; i < kFirstTicks; ++i) tick();
  const std::size_t heap_first = kx::testing::HeapInUse();
  const std::size_t log_first = log_bytes();
  int ticks = 0;
  for (auto _ : state) {
    tick();
    ++ticks;
  }
  const double restarts = 2.0 * ticks;
  const double heap = (static_cast<double>(kx::testing::HeapInUse()) - static_cast<double>(heap_first)) / restarts;
  const double log = (static_cast<double>(log_bytes()) - static_cast<double>(log_first)) / restarts;
  state.counters["first_heap_B_per_restart"] =
      (static_cast<double>(heap_first) - static_cast<double>(heap_start)) / (2.0 * kFirstTicks);
  state.counters["heap_B_per_restart"] = heap;
  state.counters["log_B_per_restart"] = log;
  state.counters["beyond_log_B_per_restart"] = heap - log;

  ::detail::launch_encoder = &LaunchEncoder;
  FormatSettings.LongTimeFormat = time_format;
  EndProgram();
  pump();
  kx::win::UseRealClock();
}
BENCHMARK(BM_AutomaticRestartMemory)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
