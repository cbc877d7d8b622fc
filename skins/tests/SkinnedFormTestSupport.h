#pragma once
// Frame tests on real forms: the skin controller frames every form in the frame test skin, on a
// headless display with a manual clock, and the queue is pumped by the application's own message
// processing, so that dialog keys, Tab and the form's shortcuts are handled as in a program.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/settings.h"
#include "skins/qxSkinsFormNonClient.h"
#include "skins/qxSkinsFormScrollBars.h"
#include "skins/tests/SkinEngineTestSupport.h"
#include "skins/tests/SkinFormTestSkin.h"

namespace skinned_form_test {

// A form that tells its test what reaches its window: system commands (answered by the test unless
// they close or the form is told to carry them out), the scroll messages (it scrolls by what they say, as a scrolling form does, with a
// hook that runs inside their handling) and paints; while a menu waits, the test's next scripted
// input arrives.
class TLoggedForm : public TForm {
  KX_CLASS(TLoggedForm, TForm)
  using TForm::TForm;

  struct TScroll {
    UINT Msg;
    WORD Code;
    WORD Pos;
    int Depth; // of scroll messages being handled when it came
  };
  // The window styles of the forms made next.
  static inline DWORD ExtraStyle = 0;
  std::vector<WPARAM> Commands;
  std::vector<TScroll> Scrolls;
  std::vector<std::function<void()>> Idle;
  std::function<void(WORD)> OnScroll;
  int Paints = 0;
  bool AnswersCommands = true;
  // The close command destroys the window then and there, as a form that ends with it.
  bool DestroysOnClose = false;

protected:
  void CreateParams(TCreateParams& AParams) override {
    inherited::CreateParams(AParams);
    AParams.Style |= ExtraStyle;
  }
  void WndProc(TMessage& AMessage) override {
    switch (AMessage.Msg) {
    case WM_SYSCOMMAND:
      Commands.push_back(AMessage.WParam & 0xFFF0);
      if ((AMessage.WParam & 0xFFF0) == SC_CLOSE && DestroysOnClose) {
        DestroyHandle();
        return;
      }
      if ((AMessage.WParam & 0xFFF0) != SC_CLOSE && AnswersCommands) {
        AMessage.Result = 0;
        return;
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
      Scroll(AMessage);
      return;
    case WM_PAINT:
      ++Paints;
      break;
    case WM_ENTERIDLE:
      if (!Idle.empty()) {
        auto step = Idle.front();
        Idle.erase(Idle.begin());
        step();
      }
      break;
    default:
      break;
    }
    inherited::WndProc(AMessage);
  }

private:
  void Scroll(TMessage& AMessage) {
    const WORD code = LOWORD(AMessage.WParam);
    Scrolls.push_back({AMessage.Msg, code, HIWORD(AMessage.WParam), FDepth});
    const int bar = AMessage.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(GetHandle(), bar, &info);
    int pos = info.nPos;
    switch (code) {
    case SB_LINEUP:
      --pos;
      break;
    case SB_LINEDOWN:
      ++pos;
      break;
    case SB_PAGEUP:
      pos -= static_cast<int>(info.nPage);
      break;
    case SB_PAGEDOWN:
      pos += static_cast<int>(info.nPage);
      break;
    case SB_THUMBPOSITION:
      pos = HIWORD(AMessage.WParam);
      break;
    default:
      break;
    }
    SetScrollPos(GetHandle(), bar, pos, FALSE);
    ++FDepth;
    if (OnScroll) OnScroll(code);
    --FDepth;
    AMessage.Result = 0;
  }
  int FDepth = 0;
};

class SkinnedFormTest : public skin_engine_test::SkinEngineTest {
protected:
  void SetUp() override {
    SetUpFrameSkin();
    Skin = NewController(skin_form_test::kFrameSkin);
    TLoggedForm::ExtraStyle = 0;
    kx::win::InjectMouseMove(POINT{1900, 1070});
    Pump();
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    while (Screen->GetFormCount() > 0) Screen->GetForm(Screen->GetFormCount() - 1)->Free();
    TObject::Free(Skin);
    Pump();
    SkinEngineTest::TearDown();
    kx::win::ResetSystemParameters();
    kx::win::UseRealClock();
  }
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  // A form of AWidth × AHeight at (100, 100) with the extra window styles, shown unless told.
  static TLoggedForm* NewForm(DWORD AExtraStyle = 0, bool AShow = true, int AWidth = 300, int AHeight = 200) {
    TLoggedForm::ExtraStyle = AExtraStyle;
    auto* form = NewObject<TLoggedForm>(Application);
    form->SetBounds(100, 100, AWidth, AHeight);
    form->HandleNeeded();
    TLoggedForm::ExtraStyle = 0;
    if (AShow) form->Show();
    Pump();
    return form;
  }
  static TqxSkinCustomFormController* FormControllerOf(TWinControl* AControl) {
    return dynamic_cast<TqxSkinCustomFormController*>(ControllerOf(AControl));
  }
  // A point of the form's window, frame included, on the screen.
  static POINT ScreenPoint(TWinControl* AForm, const TPoint& AWindowPoint) {
    RECT r;
    GetWindowRect(AForm->GetHandle(), &r);
    return POINT{r.left + AWindowPoint.X, r.top + AWindowPoint.Y};
  }
  static void Click(POINT P, UINT AButton = VK_LBUTTON) {
    kx::win::InjectMouseMove(P);
    Pump();
    kx::win::InjectMouseButton(AButton, true);
    Pump();
    kx::win::InjectMouseButton(AButton, false);
    Pump();
  }
  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }

  TqxSkinController* Skin = nullptr;
};

} // namespace skinned_form_test
