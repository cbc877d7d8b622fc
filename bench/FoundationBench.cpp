// The foundation's paths that controls take while they paint and while forms are built: every
// caption and message reads its resource string, editors and bars find their helper classes
// through the class map, and every new collection item gets a unique name; the Office-2003
// gradients in bands beside GradientFill, and starting the fade of a bar item's picture.
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/kxClasses.h"
#include "foundation/kxLibraryStrs.h"
#include "foundation/qxCore.h"
#include "foundation/qxFading.h"
#include "foundation/qxOffice11.h"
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

// A 32-bit picture of a bar item's size in one colour; the caller owns it.
TBitmap* bar_item_picture(TColor AColor, int AWidth = 100) {
  auto* bitmap = new TBitmap();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(AWidth, 22);
  bitmap->GetCanvas()->GetBrush()->SetColor(AColor);
  bitmap->GetCanvas()->FillRect({0, 0, AWidth, 22});
  return bitmap;
}

// 600 pixels across: 256 bands of solid colour, GradientFill, and one band per line of a split
// gradient down a bar's height.
void Gradient(benchmark::State& AState) {
  TqxUnitsScope units{qxFoundationUnits()};
  std::unique_ptr<TBitmap> target(bar_item_picture(clWhite, 600));
  HDC dc = target->GetCanvas()->GetHandle();
  for (auto _ : AState) {
    switch (AState.range(0)) {
    case 0:
      qxPaintBandGradient(dc, {0, 0, 600, 22}, clWhite, clNavy, true);
      break;
    case 1:
      qxPaintGradient(dc, {0, 0, 600, 22}, clWhite, clNavy, true);
      break;
    default:
      qxPaintSplitGradient(dc, {0, 0, 600, 22}, clWhite, clNavy, false);
    }
  }
}
BENCHMARK(Gradient)->ArgName("bands_fill_split")->Arg(0)->Arg(1)->Arg(2);

class TBenchFadingObject : public TqxFadingObjectHelper {
public:
  bool IsFadingAllowed() override { return true; }
};

// A new fade reads both pictures and blends its first frame.
void FadeStart(benchmark::State& AState) {
  TqxUnitsScope units{qxFoundationUnits()};
  qxFaderInstance()->SetState(fasEnabled);
  TBenchFadingObject object;
  for (auto _ : AState) {
    qxFaderInstance()->FadeEx(&object, bar_item_picture(clWhite), bar_item_picture(clNavy), 4, 15);
    qxFaderInstance()->Remove(&object, true);
  }
}
BENCHMARK(FadeStart);

} // namespace
