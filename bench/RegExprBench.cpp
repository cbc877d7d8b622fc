// The masked editors feed the regular-expression automaton one character per key press; this is
// what each key costs on a date-time mask of 40 characters.
#include <benchmark/benchmark.h>

#include "editors/kxRegExpr.h"
#include "platform/rtl/FormatSettings.h"

namespace {

const String kDateTimeMask = u"\\d\\d?/\\d\\d?/\\d\\d\\d\\d\\s\\d\\d?:\\d\\d(:\\d\\d)?";
const String kTyped = u"12/31/2024 23:59:59";

void compile(TkxRegExpr& AExpr) {
  FormatSettings = TFormatSettings::Invariant();
  TStringStream source(kDateTimeMask, TEncoding::UTF8());
  AExpr.Compile(&source);
}

void BM_RegExprTypesDateTime(benchmark::State& AState) {
  TkxRegExpr expr;
  compile(expr);
  for (auto _ : AState) {
    expr.Reset();
    for (Char c : kTyped) {
      Char token = c;
      benchmark::DoNotOptimize(expr.Next(token));
    }
    benchmark::DoNotOptimize(expr.IsFinal());
  }
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(kTyped.size()));
}
BENCHMARK(BM_RegExprTypesDateTime);

// With completion on, each key also looks for the literals that must follow.
void BM_RegExprTypesAndDeletesWithCompletion(benchmark::State& AState) {
  TkxRegExpr expr;
  expr.SetUpdateOn(true);
  compile(expr);
  for (auto _ : AState) {
    expr.Reset();
    for (Char c : kTyped) {
      Char token = c;
      benchmark::DoNotOptimize(expr.Next(token));
    }
    while (expr.Prev()) {
    }
  }
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(kTyped.size()));
}
BENCHMARK(BM_RegExprTypesAndDeletesWithCompletion);

void BM_RegExprCompilesDateTime(benchmark::State& AState) {
  for (auto _ : AState) {
    TkxRegExpr expr;
    compile(expr);
    benchmark::DoNotOptimize(expr.IsCompiled());
  }
}
BENCHMARK(BM_RegExprCompilesDateTime);

} // namespace
