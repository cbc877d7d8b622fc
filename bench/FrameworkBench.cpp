// The framework's hot paths: every window message goes through Dispatch, streaming looks
// properties up by name, sorted string lists insert with a binary search.
#include <benchmark/benchmark.h>

#include "platform/framework/Component.h"
#include "platform/framework/StringList.h"
#include "platform/framework/TypInfo.h"

namespace {

// Times message dispatch, a property write by name and inserts into a sorted list. The handlers
// and the Width property are registered in the two KX_CLASS_INFO bodies, and the benchmarks then
// work on a TBenchControl: message 0x0110 passes through both classes, while 0x0400 matches no
// handler of either.
class TBenchBase : public TComponent {
  KX_CLASS(TBenchBase, TComponent)
  using TComponent::TComponent;
  int Handled = 0;
  int Width = 0;
  void Handle(TMessage& AMessage) { Handled += static_cast<int>(AMessage.WParam); }
};

class TBenchControl : public TBenchBase {
  KX_CLASS(TBenchControl, TBenchBase)
  using TBenchBase::TBenchBase;
  // StaticClass() names TBenchControl whatever the object's own class is, so the search goes on
  // above it and cannot find this method again.
  void HandleAgain(TMessage& AMessage) { DispatchInherited(StaticClass(), AMessage); }
};

KX_CLASS_INFO(TBenchBase) {
  // About as many handlers as a visual control has.
  for (unsigned msg = 0x0100; msg < 0x0140; ++msg) C.Message(msg, &TBenchBase::Handle);
  C.Property(u"Width", &TBenchBase::Width, &TBenchBase::Width);
}
KX_CLASS_INFO(TBenchControl) {
  for (unsigned msg = 0x0200; msg < 0x0220; ++msg) C.Message(msg, &TBenchControl::HandleAgain);
  // 0x0110 also lies in the base's range, 0x0100 to 0x013F, so HandleAgain runs first and then
  // Handle, which adds the WParam of 1 to Handled.
  C.Message(0x0110, &TBenchControl::HandleAgain);
}

void BM_DispatchToInheritedHandler(benchmark::State& AState) {
  TBenchControl control(nullptr);
  TMessage message{0x0110, 1, 0, 0};
  for (auto _ : AState) {
    control.Dispatch(message);
    benchmark::DoNotOptimize(control.Handled);
  }
}
BENCHMARK(BM_DispatchToInheritedHandler);

void BM_DispatchUnhandled(benchmark::State& AState) {
  TBenchControl control(nullptr);
  TMessage message{0x0400, 1, 0, 0};
  for (auto _ : AState) control.Dispatch(message);
}
BENCHMARK(BM_DispatchUnhandled);

void BM_SetOrdPropByName(benchmark::State& AState) {
  TBenchControl control(nullptr);
  // The property was registered as "Width", so this write relies on a lookup that ignores case.
  for (auto _ : AState) SetOrdProp(&control, u"width", 5);
  benchmark::DoNotOptimize(control.Width);
}
BENCHMARK(BM_SetOrdPropByName);

void BM_SortedStringListAdd(benchmark::State& AState) {
  for (auto _ : AState) {
    TStringList list;
    list.SetSorted(true);
    // Both letters depend on i modulo 26, so 1000 adds bring only 26 distinct strings; i = 1 gives
    // "itempb", since 7919 % 26 is 15.
    for (int i = 0; i < AState.range(0); ++i)
      list.Add(u"item" + String(1, char16_t(u'a' + (i * 7919) % 26)) + String(1, char16_t(u'a' + i % 26)));
  }
}
BENCHMARK(BM_SortedStringListAdd)->Arg(1000);

} // namespace
