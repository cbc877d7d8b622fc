// The standard controls on the program's paths: a log memo that grows by one line per event, and
// a character typed into a memo that already holds many lines.

#include <benchmark/benchmark.h>

#include "platform/display/headless.h"
#include "platform/win/winuser.h"

namespace {

HWND make_memo(int ALines) {
  kx::display::UseHeadlessDisplay(1024, 768);
  HWND memo = CreateWindowExW(0, u"EDIT", u"", WS_POPUP | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL,
                              0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
  SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // Zero lifts the default text limit. A line here is 56 characters, so 1000 lines make 56,000,
  // and later insertions need room beyond that.
  SendMessageW(memo, EM_LIMITTEXT, 0, 0);
  String text;
  for (int i = 0; i < ALines; ++i) text += u"12/12/2026 04:00:00===> Start stream : stream number " + String(1, u'0' + i % 10) + u"\r\n";
  SetWindowTextW(memo, text.c_str());
  return memo;
}

// Draining the queue inside the timed loops makes any pending repaint part of the measured cost.
void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

void BM_MemoAppendsALogLine(benchmark::State& AState) {
  HWND memo = make_memo(static_cast<int>(AState.range(0)));
  for (auto _ : AState) {
    int end = GetWindowTextLengthW(memo);
    // An empty selection at the end makes the replacement below a pure append.
    SendMessageW(memo, EM_SETSEL, end, end);
    SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"12/12/2026 04:00:05===> Stop stream : one\r\n"));
    pump();
  }
  DestroyWindow(memo);
}
// The memo grows as it is measured, so the iteration count is fixed: 10 lines end as 210, and 1000
// as 1200.
BENCHMARK(BM_MemoAppendsALogLine)->Arg(10)->Arg(1000)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_MemoTypesACharacter(benchmark::State& AState) {
  HWND memo = make_memo(static_cast<int>(AState.range(0)));
  SetFocus(memo);
  // With the caret at the start, each character goes in ahead of all existing lines.
  SendMessageW(memo, EM_SETSEL, 0, 0);
  for (auto _ : AState) {
    SendMessageW(memo, WM_CHAR, u'x', 1);
    pump();
  }
  DestroyWindow(memo);
}
BENCHMARK(BM_MemoTypesACharacter)->Arg(10)->Arg(1000)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace
