#include "editors/tests/TestSupport.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/modules.h"
#include "platform/win/settings.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser.h"

void EditorsOnScreenTest::SetUp() {
  kx::win::UseManualClock();
  kx::display::UseHeadlessDisplay(1920, 1080);
  TqxUnitTable units = qxFoundationUnits();
  units.insert(units.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
  // begin() and end() come from two separate calls, so these functions must return a reference to
  // one lasting table; a table returned by value would give iterators of two different vectors.
  units.insert(units.end(), kxControlsUnits().begin(), kxControlsUnits().end());
  units.insert(units.end(), kxEditorsUnits().begin(), kxEditorsUnits().end());
  FUnits = std::make_unique<TqxUnitsScope>(units);
  // 20 pixels in from the right and bottom edges of the 1920 × 1080 screen, so the pointer hovers
  // over no control placed elsewhere.
  kx::win::InjectMouseMove({1900, 1060});
  Pump();
}

void EditorsOnScreenTest::TearDown() {
  // A form takes its editors and their pop-ups with it.
  while (Screen->GetFormCount() > 0) Screen->GetForm(Screen->GetFormCount() - 1)->Free();
  // Messages left over from the freed forms are handled while the units are still running.
  Pump();
  FUnits.reset();
  kx::win::ResetSystemParameters();
  kx::win::UseRealClock();
}

void EditorsOnScreenTest::Pump() {
  MSG msg;
  // The condition does the work: each call takes one message, and messages posted by a handler are
  // taken in the same run.
  while (Application->ProcessMessage(msg)) {
  }
}

POINT EditorsOnScreenTest::At(TControl* AControl, int X, int Y) {
  const TPoint p = AControl->ClientToScreen({X, Y});
  return POINT{p.X, p.Y};
}

void EditorsOnScreenTest::SetClipboardText(const String& AText) {
  // The extra element holds the terminating null: "ab" takes 3 units, 6 bytes.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (AText.size() + 1) * sizeof(char16_t));
  std::copy(AText.c_str(), AText.c_str() + AText.size() + 1, static_cast<char16_t*>(GlobalLock(block)));
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // On success the clipboard owns the block, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

String EditorsOnScreenTest::ClipboardText() {
  String text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    // The handle stays the clipboard's own, so the text is copied out before the clipboard is
    // closed.
    if (auto* chars = static_cast<const char16_t*>(GlobalLock(block))) text = chars;
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

void EditorsOnScreenTest::PressWith(UINT AModifier, UINT AKey) {
  if (AModifier) kx::win::InjectKey(AModifier, true);
  kx::win::InjectKey(AKey, true);
  kx::win::InjectKey(AKey, false);
  if (AModifier) kx::win::InjectKey(AModifier, false);
  Pump();
}

TForm* EditorsOnScreenTest::NewDialog(TComponent* AOwner, const TRect& ABounds,
                                      const std::function<void(TForm*)>& AContent) {
  auto* dialog = NewObject<TForm>(AOwner);
  dialog->SetBounds(ABounds.Left, ABounds.Top, ABounds.Width(), ABounds.Height());
  AContent(dialog);
  // Read after AContent has run, so a form it resized still gets its buttons at the bottom. A
  // client height of 200 gives top 164, and a 26-pixel button then ends at 190, 10 above the edge.
  const int top = dialog->GetClientHeight() - 36;
  for (const auto& [caption, result] : {std::pair{u"OK", mrOk}, std::pair{u"Cancel", mrCancel}}) {
    auto* button = NewObject<TButton>(dialog);
    button->SetName(caption);
    button->SetParent(dialog);
    button->SetBounds(result == mrOk ? 10 : 100, top, 80, 26);
    button->SetCaption(caption);
    button->SetModalResult(result);
    button->SetDefault(result == mrOk);
    button->SetCancel(result == mrCancel);
  }
  dialog->HandleNeeded();
  return dialog;
}

TButton* EditorsOnScreenTest::NewDialogButton(TForm* AForm, TForm* ADialog, const String& AName,
                                              const TRect& ABounds) {
  auto* button = NewObject<TButton>(AForm);
  button->SetName(AName);
  button->SetCaption(AName);
  button->SetParent(AForm);
  button->SetBounds(ABounds.Left, ABounds.Top, ABounds.Width(), ABounds.Height());
  // A handler may free the dialog, or the form with it.
  auto dialog = std::make_shared<detail::component_watch>(ADialog);
  // The shared pointer lets copies of the handler use one watch; the raw pointer is used only
  // after the watch reports the dialog alive.
  button->SetOnClick([ADialog, dialog](TObject*) {
    if (dialog->alive()) ADialog->ShowModal();
  });
  return button;
}

void FakeSpinTheme::Install() {
  using kx::win::RegisterModuleExport;
  Opened.clear();
  Drawn.clear();
  RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &OpenThemeData);
  RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &CloseThemeData);
  RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &IsThemeActive);
  RegisterModuleExport(u"UxTheme.dll", "IsThemeBackgroundPartiallyTransparent", &IsThemeBackgroundPartiallyTransparent);
  RegisterModuleExport(u"UxTheme.dll", "DrawThemeBackground", &DrawThemeBackground);
  RegisterModuleExport(u"UxTheme.dll", "GetThemeBackgroundContentRect", &GetThemeBackgroundContentRect);
  RegisterModuleExport(u"UxTheme.dll", "GetThemeColor", &GetThemeColor);
  RegisterModuleExport(u"UxTheme.dll", "DrawThemeParentBackground", &DrawThemeParentBackground);
  RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &GetCurrentThemeName);
}

// The lists are left as they are, so a test can still read them until the next Install.
void FakeSpinTheme::Uninstall() { kx::win::UnregisterModule(u"UxTheme.dll"); }

HTHEME FakeSpinTheme::OpenThemeData(HWND, LPCWSTR AClassList) {
  Opened.push_back(AClassList);
  // The size is taken after the push, so the first handle is 0x201, the second 0x202.
  return HandleFromNumber<HTHEME>(0x200 + Opened.size());
}

bool FakeSpinTheme::IsSpin(HTHEME ATheme) {
  // Turns a handle back into its index: 0x202 gives 1. A null handle wraps round to a huge number
  // and fails the bounds check.
  const std::size_t i = HandleToNumber(ATheme) - 0x201;
  return i < Opened.size() && Opened[i] == u"Spin";
}

HRESULT FakeSpinTheme::DrawThemeBackground(HTHEME ATheme, HDC ADC, int APart, int AState, const RECT* ARect,
                                           const RECT*) {
  if (IsSpin(ATheme)) Drawn.push_back({APart, AState});
  // Part 2 in state 1 of a spin gives RGB(80, 40, 200), so a test can tell part and state from a
  // pixel. Each channel is one byte, so products above 255 wrap.
  HBRUSH brush = CreateSolidBrush(RGB(APart * 40, AState * 40, IsSpin(ATheme) ? 200 : 100));
  FillRect(ADC, ARect, brush);
  DeleteObject(brush);
  return S_OK;
}

// The content is the bounds less one pixel on each side: (0, 0, 16, 10) gives (1, 1, 15, 9).
HRESULT FakeSpinTheme::GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* ABounds, RECT* AContent) {
  *AContent = RECT{ABounds->left + 1, ABounds->top + 1, ABounds->right - 1, ABounds->bottom - 1};
  return S_OK;
}
