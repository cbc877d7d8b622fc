// The foundation's paths that controls take while they paint and while forms are built: every
// caption and message reads its resource string, editors and bars find their helper classes
// through the class map, and every new collection item gets a unique name.
#include <benchmark/benchmark.h>

#include "foundation/kxClasses.h"
#include "foundation/kxLibraryStrs.h"
#include "foundation/qxCore.h"
#include "platform/rtl/IntText.h"

namespace {

class TBenchItem : public TComponent {
  KX_CLASS(TBenchItem, TComponent)
  using TComponent::TComponent;
};
KX_CLASS_INFO(TBenchItem) {}

void TranslatedResString(benchmark::State& AState) {
  TqxUnitsScope units{qxFoundationUnits()};
  for (auto _ : AState) benchmark::DoNotOptimize(kxTranslatedResString(&skxLockedStateText));
}
BENCHMARK(TranslatedResString);

void RegisteredClassFind(benchmark::State& AState) {
  TkxRegisteredClassList list;
  // A deep chain of classes, each with a registration, as the editors' properties classes are.
  std::vector<TClass> chain;
  for (TClass c = TBenchItem::StaticClass(); c; c = c->ClassParent()) chain.push_back(c);
  for (int i = 0; i < 10; ++i)
    for (TClass c : chain) list.Register(c, TObject::StaticClass());
  for (auto _ : AState) benchmark::DoNotOptimize(list.FindClass(TBenchItem::StaticClass()));
}
BENCHMARK(RegisteredClassFind);

void UniqueComponentName(benchmark::State& AState) {
  auto* form = NewObject<TComponent>(nullptr);
  for (int i = 1; i <= AState.range(0); ++i) NewObject<TBenchItem>(form)->SetName(u"BenchItem" + IntToStr(i));
  auto* item = NewObject<TBenchItem>(form);
  for (auto _ : AState) benchmark::DoNotOptimize(kxMakeUniqueComponentName(form, nullptr, item));
  form->Free();
}
BENCHMARK(UniqueComponentName)->Arg(10)->Arg(100);

} // namespace
