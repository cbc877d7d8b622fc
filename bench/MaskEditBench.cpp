// What a paste costs a masked editor as the pasted text grows: into a regular expression that takes
// all of it, into a standard mask that keeps ten digits of it, and, for comparison, into the same
// editor without a mask, where the native edit's work on the long line is all there is.

#include <benchmark/benchmark.h>

#include <memory>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxEditorsUnits.h"
#include "editors/kxMaskEdit.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"

namespace {

struct TMaskProgram {
  TMaskProgram() {
    kx::display::UseHeadlessDisplay(1024, 768);
    TqxUnitTable units = qxFoundationUnits();
    units.insert(units.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    units.insert(units.end(), kxControlsUnits().begin(), kxControlsUnits().end());
    units.insert(units.end(), kxEditorsUnits().begin(), kxEditorsUnits().end());
    Units = std::make_unique<TqxUnitsScope>(units);
    Form = NewObject<TForm>(Application);
    Edit = NewObject<TkxMaskEdit>(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 200, 24);
    Form->Show();
    Edit->SetFocus();
    Pump();
  }
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  std::unique_ptr<TqxUnitsScope> Units;
  TForm* Form;
  TkxMaskEdit* Edit;
};

TMaskProgram& program() {
  static TMaskProgram instance;
  return instance;
}

String digits(std::int64_t ACount) {
  String text;
  for (std::int64_t i = 0; i < ACount; ++i) text += static_cast<Char>(u'0' + i % 10);
  return text;
}

void paste(benchmark::State& AState, TkxEditMaskKind AKind, const String& AMask) {
  TkxMaskEdit* edit = program().Edit;
  edit->GetProperties()->BeginUpdate();
  edit->GetProperties()->SetMaskKind(AKind);
  edit->GetProperties()->SetEditMask(AMask);
  edit->GetProperties()->EndUpdate();
  const String text = digits(AState.range(0));
  for (auto _ : AState) {
    AState.PauseTiming();
    edit->SetText(String());
    edit->SetSelStart(0);
    AState.ResumeTiming();
    edit->SetSelText(text);
  }
  AState.SetComplexityN(AState.range(0));
}

void BM_PasteIntoARegularExpression(benchmark::State& AState) { paste(AState, emkRegExpr, u"\\d+"); }
BENCHMARK(BM_PasteIntoARegularExpression)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)->Arg(30000)->Arg(60000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_PasteIntoAStandardMask(benchmark::State& AState) { paste(AState, emkStandard, u"(999) 000-0000;0;_"); }
BENCHMARK(BM_PasteIntoAStandardMask)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)->Arg(30000)->Arg(60000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_PasteWithoutAMask(benchmark::State& AState) { paste(AState, emkStandard, String()); }
BENCHMARK(BM_PasteWithoutAMask)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)->Arg(30000)->Arg(60000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
