// A change of the root look-and-feel reaching every control's look-and-feel, each choosing its
// painter again among the five built-in styles, as a skin or kind switch does on a full form.

#include <benchmark/benchmark.h>

#include <vector>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"

namespace {

void BM_RootKindChangeReachesEveryLookAndFeel(benchmark::State& AState) {
  TqxUnitsScope units({&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
  std::vector<TkxLookAndFeel*> looks;
  for (int i = 0; i < AState.range(0); ++i)
    looks.push_back(NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr)));
  TkxLookAndFeel* root = GetRootLookAndFeel();
  bool flat = false;
  for (auto _ : AState) {
    flat = !flat;
    root->SetKind(flat ? lfFlat : lfOffice11);
  }
  benchmark::DoNotOptimize(looks.back()->GetPainter());
  for (TkxLookAndFeel* look : looks) look->Free();
  AState.SetItemsProcessed(AState.iterations() * AState.range(0));
}
BENCHMARK(BM_RootKindChangeReachesEveryLookAndFeel)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
