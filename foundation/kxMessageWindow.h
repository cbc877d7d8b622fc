#pragma once
// The hidden message window of the controls unit (kxControls.h). It lives with the foundation
// because the foundation's timers and format controller are message windows themselves.
//
// Every message of the hidden window reaches WndProc; an exception raised there goes to the
// application's exception handler, so none ever leaves the window.

#include "foundation/qxCoreClasses.h"
#include "platform/framework/Messages.h"
#include "platform/rtl/windef.h"

class TkxMessageWindow : public TkxIUnknownObject {
  KX_CLASS(TkxMessageWindow, TkxIUnknownObject)
  TkxMessageWindow();
  ~TkxMessageWindow() override;

  HWND GetHandle() const { return FHandle; }

protected:
  // The base answers with the default window procedure.
  virtual void WndProc(TMessage& AMessage);

private:
  void MainWndProc(TMessage& AMessage);
  HWND FHandle = nullptr;
};

namespace detail {
// Hands the exception being handled to the application's handler; call it only inside a catch
// block. The library's callbacks (hidden windows, hook procedures) use it so that no exception
// crosses the window system.
void report_exception();
} // namespace detail
