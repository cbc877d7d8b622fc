#pragma once
// Removing, peeking, locking and blocking window messages.

#include <initializer_list>
#include <vector>

#include "platform/framework/Object.h"
#include "platform/win/winuser.h"

class TqxMessagesController : public TObject {
  KX_CLASS(TqxMessagesController, TObject)
  TqxMessagesController() = default;
  // A block still pending is taken off its window.
  ~TqxMessagesController() override;

  // Whether a message of exactly that number waits for AWnd.
  bool IsMessageInQueue(HWND AWnd, UINT AMessage);
  // Removes queued messages of AWnd in [AMsgFilterMin, AMsgFilterMax] (a maximum of 0: AMsgFilterMin
  // only); the first only unless AKillAllMessages. A WM_QUIT met on the way is posted again and
  // ends the search. True when a message was removed.
  bool KillMessages(HWND AWnd, UINT AMsgFilterMin, UINT AMsgFilterMax = 0, bool AKillAllMessages = true);

  bool IsMessageLocked(UINT AMessage) const;
  void LockMessages(std::initializer_list<UINT> AMessages);
  // Each number once: a message locked twice needs two unlocks.
  void UnlockMessages(std::initializer_list<UINT> AMessages);
  // The next message the window receives is swallowed (answered 1), then the window's procedure
  // is back. Only one block may be pending: a second raises EqxException.
  void BlockMessage(HWND AHandle);
  // Blocks the window's next message when AMessage is locked, and then clears AMessage.
  void BlockLockedMessage(HWND AHandle, UINT& AMessage);
  bool IsBlockPending() const { return FOldWndProc != nullptr; }

private:
  static LRESULT BlockingWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  std::vector<UINT> FLockedMessages;
  WNDPROC FOldWndProc = nullptr;
  HWND FBlockedWnd = nullptr;
};
