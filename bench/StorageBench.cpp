// The property store's start-up and exit paths: 25 kept values read from and written to an INI
// file (the settings window's "config.ini"), and an object tree through a memory stream.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "foundation/kxPropertiesStore.h"
#include "foundation/kxStorageStream.h"
#include "platform/rtl/Rtl.h"

namespace {

class TBenchEdit : public TComponent {
  KX_CLASS(TBenchEdit, TComponent)
  using TComponent::TComponent;
  String Text = u"libmp3lame \\ with \"escapes\"\r\n";
  int Value = 6000;
};

KX_CLASS_INFO(TBenchEdit) {
  C.Property(u"Text", &TBenchEdit::Text, &TBenchEdit::Text);
  C.Property(u"Value", &TBenchEdit::Value, &TBenchEdit::Value);
}

struct TBenchForm {
  TBenchForm() {
    FStore = NewObject<TkxPropertiesStore>(&FOwner);
    FStore->SetStorageName(UTF8ToString(FFile.string()));
    for (int i = 0; i < 25; ++i) {
      auto* edit = NewObject<TBenchEdit>(&FOwner);
      edit->SetName(u"edit" + IntToStr(i));
      TkxPropertiesStoreComponent* item = FStore->GetComponents()->Add();
      item->SetComponent(edit);
      item->GetProperties()->Add(i % 2 ? u"Text" : u"Value");
    }
  }
  ~TBenchForm() { std::filesystem::remove(FFile); }
  std::filesystem::path FFile = std::filesystem::temp_directory_path() / "kx_bench_config.ini";
  TComponent FOwner{nullptr};
  TkxPropertiesStore* FStore;
};

void BM_PropertiesStoreRestoreIni(benchmark::State& AState) {
  TBenchForm form;
  form.FStore->StoreTo(true);
  for (auto _ : AState) form.FStore->RestoreFrom();
}
BENCHMARK(BM_PropertiesStoreRestoreIni);

// Each item's walk replaces the file atomically (flushed to the disk), as the store writes it.
void BM_PropertiesStoreStoreIni(benchmark::State& AState) {
  TBenchForm form;
  for (auto _ : AState) form.FStore->StoreTo(true);
}
BENCHMARK(BM_PropertiesStoreStoreIni)->Unit(benchmark::kMillisecond);

void BM_PropertiesStoreStreamRoundTrip(benchmark::State& AState) {
  TBenchForm form;
  TMemoryStream stream;
  form.FStore->SetStorageType(stStream);
  form.FStore->SetStorageStream(&stream);
  for (auto _ : AState) {
    stream.Clear();
    form.FStore->StoreTo(true);
    stream.SetPosition(0);
    form.FStore->RestoreFrom();
  }
}
BENCHMARK(BM_PropertiesStoreStreamRoundTrip);

} // namespace
