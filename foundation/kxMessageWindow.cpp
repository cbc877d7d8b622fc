/*
 * Creates a hidden window whose messages arrive at MainWndProc, which passes each one to the
 * virtual WndProc and turns an exception into a report to the application.
 */
#include "foundation/kxMessageWindow.h"

#include "platform/framework/Forms.h"
#include "platform/framework/WndMethods.h"
#include "platform/win/winuser.h"

namespace detail {

void report_exception() {
  // Without an application object the exception is dropped and the caller's catch block ends
  // normally.
  if (Application) Application->HandleException(nullptr);
}

} // namespace detail

KX_CLASS_INFO(TkxMessageWindow) {}

TkxMessageWindow::TkxMessageWindow()
    : FHandle(AllocateHWnd(TWndMethod(this, &TkxMessageWindow::MainWndProc))) {}

TkxMessageWindow::~TkxMessageWindow() { DeallocateHWnd(FHandle); }

void TkxMessageWindow::WndProc(TMessage& AMessage) {
  AMessage.Result = DefWindowProcW(FHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
}

void TkxMessageWindow::MainWndProc(TMessage& AMessage) {
  try {
    WndProc(AMessage);
  } catch (...) {
    detail::report_exception();
  }
}
