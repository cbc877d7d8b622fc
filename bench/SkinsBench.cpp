// Repainting a 300 x 200 skin element cut in nine parts, drawn each time and drawn from its
// rendering cache, in the same run. The cached repaint reports how many times faster it is than
// drawing ("speedup"), both in the thread's processor time, which other loads on the machine do
// not stretch. Argument 0 is an opaque element (copied from a device bitmap), 1 one that uses
// alpha (blended from a library bitmap).

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxGDIPlusAPI.h"
#include "skins/qxSkinsCore.h"

namespace {

constexpr int kWidth = 300, kHeight = 200;

TqxUnitTable skin_units() {
  TqxUnitTable table = qxFoundationUnits();
  table.insert(table.end(), {&qxGDIPlusAPIUnit, &qxGDIPlusClassesUnit});
  table.insert(table.end(), qxSkinsUnits().begin(), qxSkinsUnits().end());
  return table;
}

// A button face: a 24 x 24 cell with margins of 8, corners and edges shaded, two states; with
// alpha, its corners are rounded off by transparent pixels and it has no background colour.
struct Scene {
  explicit Scene(bool AAlpha) {
    Skin = NewObject<TqxSkin>(String(u"Bench"), HMODULE(nullptr), false);
    Element = Skin->AddGroup(u"Common")->AddElement(u"Button");
    TqxSkinImage* image = Element->GetImage();
    image->SetStates({esNormal, esHot});
    image->GetMargins()->SetRect({8, 8, 8, 8});
    TRGBColors bits(48 * 24);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 48; ++x) {
        const int cx = x % 24, edge = std::min({cx, y, 23 - cx, 23 - y});
        const DWORD level = DWORD(120 + edge * 12);
        const bool corner = AAlpha && (cx < 2 || cx > 21) && (y < 2 || y > 21);
        bits[std::size_t(y) * 48 + x] = corner ? 0 : 0xFF000000 | level << 16 | level << 8 | (level + 20);
      }
    image->GetTexture()->LoadFromBits(48, 24, bits, true);
    Element->GetBorders()->GetBottom()->SetColor(clGray);
    Element->SetColor(AAlpha ? clNone : clBtnFace);
    Target.GetCanvas()->Lock();
  }
  ~Scene() {
    Target.GetCanvas()->Unlock();
    TObject::Free(Skin);
  }
  void Paint() {
    Element->Draw(Target.GetCanvas()->GetHandle(), {10, 10, 10 + kWidth, 10 + kHeight}, 0, esHot);
  }

  TqxSkin* Skin;
  TqxSkinElement* Element;
  TkxBitmap Target{kWidth + 20, kHeight + 20, pf32bit};
};

double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_NinePartRepaint(benchmark::State& AState) {
  TqxUnitsScope units{skin_units()};
  Scene scene(AState.range(0) != 0);
  for (auto _ : AState) scene.Paint();
}
BENCHMARK(BM_NinePartRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NinePartRepaintCached(benchmark::State& AState) {
  TqxUnitsScope units{skin_units()};
  Scene scene(AState.range(0) != 0);
  constexpr int kRounds = 50;
  double start = thread_seconds();
  for (int i = 0; i < kRounds; ++i) scene.Paint();
  const double drawn = (thread_seconds() - start) / kRounds;
  scene.Element->SetUseCache(true);
  start = thread_seconds();
  for (auto _ : AState) scene.Paint();
  const double cached = (thread_seconds() - start) / double(AState.iterations());
  AState.counters["speedup"] = drawn / cached;
}
BENCHMARK(BM_NinePartRepaintCached)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
