/*
 * Looks into the thread's message queue, removes messages from it, keeps a list of locked message
 * numbers and can make a window swallow one message. Blocking replaces the window's procedure with
 * BlockingWndProc, which finds its controller through blocking_controller and puts the old
 * procedure back at the first message. FOldWndProc marks a pending block and is set and cleared
 * together with FBlockedWnd. Locking a number has no effect by itself: it counts only when a
 * caller asks IsMessageLocked or BlockLockedMessage.
 */
#include "controls/kxControlsMessages.h"

#include <algorithm>

#include "foundation/qxExceptions.h"
#include "platform/framework/TypInfo.h"

namespace {

// The controller whose block is pending: the blocking procedure is a plain window procedure.
TqxMessagesController* blocking_controller = nullptr;

} // namespace

KX_CLASS_INFO(TqxMessagesController) {}

TqxMessagesController::~TqxMessagesController() {
  if (FOldWndProc && IsWindow(FBlockedWnd))
    SetWindowLongPtrW(FBlockedWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldWndProc));
  if (blocking_controller == this) blocking_controller = nullptr;
}

bool TqxMessagesController::IsMessageInQueue(HWND AWnd, UINT AMessage) {
  MSG msg;
  // The window filter also lets through messages of child windows, and WM_QUIT passes any filter,
  // hence the comparison of the handle.
  return PeekMessageW(&msg, AWnd, AMessage, AMessage, PM_NOREMOVE) && msg.hwnd == AWnd;
}

bool TqxMessagesController::KillMessages(HWND AWnd, UINT AMsgFilterMin, UINT AMsgFilterMax,
                                         bool AKillAllMessages) {
  if (AMsgFilterMax == 0) AMsgFilterMax = AMsgFilterMin;
  bool result = false;
  MSG msg;
  while (PeekMessageW(&msg, AWnd, AMsgFilterMin, AMsgFilterMax, PM_REMOVE)) {
    // Swallowing WM_QUIT would keep the application's own loop from ending, and going on after
    // posting it again would fetch it over and over.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    result = true;
    if (!AKillAllMessages) break;
  }
  return result;
}

bool TqxMessagesController::IsMessageLocked(UINT AMessage) const {
  return std::find(FLockedMessages.begin(), FLockedMessages.end(), AMessage) != FLockedMessages.end();
}

void TqxMessagesController::LockMessages(std::initializer_list<UINT> AMessages) {
  FLockedMessages.insert(FLockedMessages.end(), AMessages.begin(), AMessages.end());
}

void TqxMessagesController::UnlockMessages(std::initializer_list<UINT> AMessages) {
  for (UINT message : AMessages) {
    auto it = std::find(FLockedMessages.begin(), FLockedMessages.end(), message);
    if (it != FLockedMessages.end()) FLockedMessages.erase(it);
  }
}

void TqxMessagesController::BlockMessage(HWND AHandle) {
  if (FOldWndProc) throw EqxException(u"qxLockMessage fails");
  auto old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(AHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BlockingWndProc)));
  // A failed replacement leaves the fields untouched, so no block is pending.
  if (!old) return;
  FOldWndProc = old;
  FBlockedWnd = AHandle;
  blocking_controller = this;
}

void TqxMessagesController::BlockLockedMessage(HWND AHandle, UINT& AMessage) {
  if (!IsMessageLocked(AMessage)) return;
  // BlockMessage may throw, in which case AMessage keeps its value.
  BlockMessage(AHandle);
  AMessage = 0;
}

LRESULT TqxMessagesController::BlockingWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TqxMessagesController* controller = blocking_controller;
  if (!controller || controller->FBlockedWnd != AWnd) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  // The swallowed message is whichever arrives first, sent or posted, not necessarily the number
  // that was locked.
  SetWindowLongPtrW(AWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controller->FOldWndProc));
  controller->FOldWndProc = nullptr;
  controller->FBlockedWnd = nullptr;
  blocking_controller = nullptr;
  return 1;
}
