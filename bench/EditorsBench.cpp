// What the editors' pop-up hooks cost every other window: a message sent to a framework control
// with the hooks installed and no pop-up shown, against the same message with the hooks removed.
// And what the mouse costs an editor with three buttons: a move that changes nothing, against one
// full paint of the editor.

#include <benchmark/benchmark.h>

#include <memory>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxContainerPopupWindows.h"
#include "editors/kxEdit.h"
#include "editors/kxEditorsUnits.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"

namespace {

struct TProgram {
  TProgram() {
    kx::display::UseHeadlessDisplay(1024, 768);
    TqxUnitTable units = qxFoundationUnits();
    units.insert(units.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    units.insert(units.end(), kxControlsUnits().begin(), kxControlsUnits().end());
    units.insert(units.end(), kxEditorsUnits().begin(), kxEditorsUnits().end());
    Units = std::make_unique<TqxUnitsScope>(units);
    Form = NewObject<TForm>(Application);
    Edit = NewObject<TEdit>(Form);
    Edit->SetParent(Form);
    Edit->SetText(u"stream");
    ButtonsEdit = NewObject<TkxCustomEdit>(Form);
    ButtonsEdit->SetAutoSize(false);
    ButtonsEdit->SetParent(Form);
    ButtonsEdit->SetBounds(10, 40, 200, 24);
    for (TkxEditButtonKind kind : {bkEllipsis, bkDown, bkEllipsis})
      ButtonsEdit->GetProperties()->GetButtons()->Add()->SetKind(kind);
    Form->Show();
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  std::unique_ptr<TqxUnitsScope> Units;
  TForm* Form;
  TEdit* Edit;
  TkxCustomEdit* ButtonsEdit;
};

TProgram& program() {
  static TProgram instance;
  return instance;
}

void send_messages(benchmark::State& AState) {
  HWND edit = program().Edit->GetHandle();
  for (auto _ : AState) benchmark::DoNotOptimize(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
}

void BM_MessageToAControlWithThePopupHooks(benchmark::State& AState) { send_messages(AState); }
BENCHMARK(BM_MessageToAControlWithThePopupHooks);

void BM_MessageToAControlWithoutThePopupHooks(benchmark::State& AState) {
  program();
  detail::remove_popup_hooks();
  send_messages(AState);
  detail::install_popup_hooks();
}
BENCHMARK(BM_MessageToAControlWithoutThePopupHooks);

void BM_MouseMoveOverAThreeButtonEditorThatChangesNothing(benchmark::State& AState) {
  HWND edit = program().ButtonsEdit->GetHandle();
  // Over the middle button, where the first move has made it hot already.
  const TRect button = program().ButtonsEdit->GetViewInfo()->ButtonsInfo[1]->Bounds;
  const LPARAM at = MAKELPARAM(button.CenterPoint().X, button.CenterPoint().Y);
  SendMessageW(edit, WM_MOUSEMOVE, 0, at);
  for (auto _ : AState) benchmark::DoNotOptimize(SendMessageW(edit, WM_MOUSEMOVE, 0, at));
}
BENCHMARK(BM_MouseMoveOverAThreeButtonEditorThatChangesNothing);

void BM_FullPaintOfAThreeButtonEditor(benchmark::State& AState) {
  HWND edit = program().ButtonsEdit->GetHandle();
  for (auto _ : AState) {
    InvalidateRect(edit, nullptr, FALSE);
    UpdateWindow(edit);
  }
}
BENCHMARK(BM_FullPaintOfAThreeButtonEditor);

} // namespace
