// The stream list on the program's paths: the watch changing one row's state and the list painted
// again with the state column coloured by the custom-draw event, and a row added.

#include <benchmark/benchmark.h>

#include "platform/display/headless.h"
#include "platform/framework/ComCtrls.h"
#include "platform/framework/Forms.h"

namespace {

// Times a list view in report style on a headless display, once when a row's state flips and once
// when a row is added. make_list builds and shows the form, and each benchmark pumps the queue
// before its loop, so that the first paint is not timed, and again inside it, so that the
// resulting paint is. The form owns the list, so freeing the form ends both.
struct StreamList {
  TForm* Form;
  TListView* List;
};

StreamList make_list(int ARows) {
  kx::display::UseHeadlessDisplay(1024, 768);
  auto* form = NewObject<TForm>(Application);
  form->SetBounds(0, 0, 820, 600);
  auto* list = NewObject<TListView>(form);
  list->SetBounds(0, 0, 800, 400);
  list->SetViewStyle(vsReport);
  list->SetParent(form);
  for (const char16_t* caption :
       {u"Stream name", u"Streaming source", u"Server", u"Server key", u"streamtype", u"Stat", u"more"})
    list->GetColumns()->Add()->SetCaption(caption);
  for (int i = 0; i < ARows; ++i) {
    TListItem* item = list->GetItems()->Add();
    item->SetCaption(u"stream " + String(1, static_cast<char16_t>(u'0' + i % 10)));
    for (const char16_t* sub : {u"http://source/live.ts", u"rtmp://server/app/", u"key", u"From file", u"Offline", u"C"})
      item->GetSubItems()->Add(sub);
  }
  list->SetOnCustomDrawSubItem([](TCustomListView* ASender, TListItem* AItem, int ASubItem, TCustomDrawState, bool&) {
    // Column 0 is the caption, so column 5, "Stat", shows the text that GetSubItems() holds at
    // index 4.
    if (ASubItem != 5) return;
    const String state = AItem->GetSubItems()->Get(4);
    ASender->GetCanvas()->GetFont()->SetColor(state == u"ON" ? clGreen : state == u"Offline" ? clRed : clBlack);
  });
  form->Show();
  return {form, list};
}

// Runs until ProcessMessage finds nothing more to handle, so it does not wait for new messages.
void pump() {
  MSG msg;
  while (Application->ProcessMessage(msg)) {
  }
}

void BM_ListViewRepaintsAStateChange(benchmark::State& AState) {
  StreamList s = make_list(static_cast<int>(AState.range(0)));
  pump();
  int n = 0;
  for (auto _ : AState) {
    // Rows take turns: with 10 rows and 200 iterations each flips 20 times, with 200 rows each
    // flips once, from "Offline" to "ON".
    TListItem* item = s.List->GetItems()->GetItem(n++ % s.List->GetItems()->GetCount());
    item->GetSubItems()->Put(4, item->GetSubItems()->Get(4) == u"ON" ? u"Offline" : u"ON");
    s.List->Invalidate();
    pump();
  }
  s.Form->Free();
}
BENCHMARK(BM_ListViewRepaintsAStateChange)->Arg(10)->Arg(200)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_ListViewAddsARow(benchmark::State& AState) {
  StreamList s = make_list(static_cast<int>(AState.range(0)));
  pump();
  for (auto _ : AState) {
    TListItem* item = s.List->GetItems()->Add();
    item->SetCaption(u"added");
    for (const char16_t* sub : {u"src", u"srv", u"key", u"From file", u"offline", u"C"}) item->GetSubItems()->Add(sub);
    pump();
  }
  s.Form->Free();
}
// The added rows stay, so the list grows while it is timed, from 10 to 210 rows or from 1000 to
// 1200; the fixed iteration count keeps that growth the same in each run.
BENCHMARK(BM_ListViewAddsARow)->Arg(10)->Arg(1000)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace
