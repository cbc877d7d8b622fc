// The knob's work per animation frame, headless: laying it out (the value's digits measured) and
// painting it whole into a bitmap, at the settings window's size and style.

#include <benchmark/benchmark.h>

#include "gauge/OrbSmoothCircularProgress.h"
#include "platform/framework/Forms.h"

namespace {

struct knob_on_a_form {
  knob_on_a_form() {
    Form = NewObject<TForm>(Application);
    Form->SetBounds(0, 0, 300, 300);
    Knob = NewObject<TOrbSmoothCircularProgress>(Form);
    Knob->SetParent(Form);
    Knob->ApplyDefaultStyle();
    Knob->SetBounds(10, 10, 130, 130);
    Knob->SetMaximum(2500);
    Knob->SetAnimationFactor(0);
    Knob->GetDigits()->SetFormat(u"0\"kbit/s\"");
    Knob->GetDigits()->GetFont()->SetSize(13);
    Knob->GetProgressCircle()->GetStepFont()->SetSize(5);
    Knob->HandleNeeded();
  }
  ~knob_on_a_form() { Form->Free(); }
  TForm* Form;
  TOrbSmoothCircularProgress* Knob;
};

void BM_KnobLayout(benchmark::State& state) {
  knob_on_a_form f;
  float value = 0;
  for (auto _ : state) {
    value = value >= 2500 ? 0 : value + 37.5f;
    f.Knob->SetPosition(value);
  }
}
BENCHMARK(BM_KnobLayout)->Unit(benchmark::kMicrosecond);

void BM_KnobPaint(benchmark::State& state) {
  knob_on_a_form f;
  f.Knob->SetPosition(1234);
  TBitmap bitmap(130, 130);
  HDC dc = bitmap.GetCanvas()->GetHandle();
  for (auto _ : state) f.Knob->PaintTo(dc, 0, 0);
}
BENCHMARK(BM_KnobPaint)->Unit(benchmark::kMicrosecond);

} // namespace
