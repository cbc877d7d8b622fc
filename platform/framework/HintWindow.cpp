// THintWindow: a borderless top-most pop-up that shows a hint text.

#include "platform/framework/Forms.h"

#include "platform/gdi/wingdi_text.h"

// Shows a hint text in a small pop-up that takes neither focus nor mouse hits. CalcHintRect
// measures the text, and ActivateHint takes a rectangle, moves it into the desktop, and shows the
// window there. Paint then draws the caption with the same wrapping flags used for measuring.
KX_CLASS_INFO(THintWindow) {
  C.Message(WM_NCHITTEST, &THintWindow::WMNCHitTest);
  C.Message(CM_TEXTCHANGED, &THintWindow::CMTextChanged);
}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  SetColor(clInfoBk);
  if (Screen) GetFont()->Assign(Screen->GetHintFont());
  // Must follow Assign, which copies the colour of the hint font as well.
  GetFont()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  // Style and ExStyle replace what the base class chose, while the class style below is only added
  // to. For a pop-up, WndParent names the owner window, not a parent that clips it.
  AParams.Style = WS_POPUP | WS_BORDER;
  AParams.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  AParams.WndParent = Application ? Application->GetHandle() : nullptr;
  AParams.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
}

// HTTRANSPARENT passes the mouse on to the window of the same thread below the hint.
void THintWindow::WMNCHitTest(TWMNCHitTest& AMessage) { AMessage.Result = HTTRANSPARENT; }

void THintWindow::CMTextChanged(TMessage&) {
  // The size follows the text only through ActivateHint.
}

TRect THintWindow::CalcHintRect(int AMaxWidth, const String& AHint, void*) {
  TCanvas* canvas = GetCanvas();
  canvas->GetFont()->Assign(GetFont());
  // The screen DC allows measuring before the hint has a window. It is taken off the canvas again
  // before its release, so the canvas never keeps a released DC.
  HDC dc = GetDC(nullptr);
  canvas->SetHandle(dc);
  RECT rect{0, 0, AMaxWidth, 0};
  canvas->RequiredState({csHandleValid, csFontValid});
  DrawTextW(dc, AHint.c_str(), static_cast<int>(AHint.size()), &rect,
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  canvas->SetHandle(nullptr);
  ReleaseDC(nullptr, dc);
  // Room for the border and the text margins.
  return TRect(0, 0, rect.right + 6, rect.bottom + 2);
}

void THintWindow::ActivateHint(const TRect& ARect, const String& AHint) {
  SetCaption(AHint);
  TRect rect = ARect;
  if (Screen) {
    // Kept inside the desktop.
    TRect desktop = Screen->GetDesktopRect();
    // The right edge is corrected before the left, so a hint wider than the desktop ends up
    // aligned left with its start visible. On a desktop ending at 1920, a hint from 1900 to 2000
    // moves by -80. The vertical pair works the same way.
    if (rect.Right > desktop.Right) rect.Offset(desktop.Right - rect.Right, 0);
    if (rect.Left < desktop.Left) rect.Offset(desktop.Left - rect.Left, 0);
    if (rect.Bottom > desktop.Bottom) rect.Offset(0, desktop.Bottom - rect.Bottom);
    if (rect.Top < desktop.Top) rect.Offset(0, desktop.Top - rect.Top);
  }
  SetBoundsRect(rect);
  HandleNeeded();
  SetWindowPos(GetHandle(), HWND_TOPMOST, rect.Left, rect.Top, rect.Width(), rect.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Needed when the new hint has the same place and size as the last, as moving alone would not
  // repaint the text.
  Invalidate();
}

void THintWindow::ActivateHintData(const TRect& ARect, const String& AHint, void*) {
  ActivateHint(ARect, AHint);
}

// Accepts keyboard input, button presses and activation changes; mouse movement is not among them.
bool THintWindow::IsHintMsg(MSG& AMsg) {
  UINT msg = AMsg.message;
  return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
         (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
          msg == WM_NCLBUTTONDOWN || msg == WM_NCRBUTTONDOWN || msg == WM_ACTIVATE || msg == WM_ACTIVATEAPP);
}

void THintWindow::ReleaseHandle() { DestroyHandle(); }

void THintWindow::Paint() {
  TCanvas* canvas = GetCanvas();
  RECT rect = GetClientRect();
  // The previous Paint left this brush at bsClear. SetColor turns it solid again even for the same
  // colour, so FillRect has something to fill with.
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(TRect(rect));
  canvas->GetFont()->Assign(GetFont());
  canvas->GetBrush()->SetStyle(bsClear);
  rect.left += 2;
  rect.top += 1;
  String text = GetCaption();
  canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
  DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &rect,
            DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}
