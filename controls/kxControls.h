#pragma once
// The controls unit's process-wide services: the hidden message window, the cached system
// parameters, the messages controller, the window-procedure chains, the designer-notification
// guard, two registered window messages and the library cursors. Each service is made on first
// use by its accessor; once the unit's finalization has begun the accessors answer nil and make
// nothing.

#include "controls/kxControlsBase.h"
#include "controls/kxControlsDragAndDrop.h"
#include "controls/kxControlsDragImages.h"
#include "controls/kxControlsMessages.h"
#include "controls/kxControlsMouse.h"
#include "controls/kxControlsPopupWindow.h"
#include "controls/kxControlsRoutines.h"
#include "controls/kxControlsScrollBars.h"
#include "controls/kxControlsSystemInfo.h"
#include "controls/kxControlsWindowProc.h"
#include "foundation/kxMessageWindow.h"
#include "foundation/qxUnits.h"
#include "platform/framework/Lists.h"
#include "platform/framework/Sets.h"
#include "platform/framework/TypInfo.h"

// Posted to the system controller's window when a worker thread asks the user-interface thread
// to run its synchronized calls.
constexpr UINT kxSynchronizeThreadsMessage = 0x8066;

// Forwards the framework's thread wake-up to the user-interface thread. Only a library loaded as
// a module replaces the wake-up; in a program the controller answers its message and nothing else.
class TkxSystemController : public TkxMessageWindow {
  KX_CLASS(TkxSystemController, TkxMessageWindow)
  TkxSystemController();
  ~TkxSystemController() override;

protected:
  void WndProc(TMessage& AMessage) override;
};

KX_ENUM(TkxDesignState, dsDesignerModifying);
using TkxDesignStates = TSet<TkxDesignState>;

class TkxDesignController : public TObject {
  KX_CLASS(TkxDesignController, TObject)
  TkxDesignController() = default;
  // Tells the form's designer, unless locked or already telling. At run time there is no
  // designer to tell.
  void DesignerModified(TComponent* AForm);
  bool IsDesignerModifiedLocked() const { return FLockDesignerModifiedCount > 0; }
  void LockDesignerModified() { ++FLockDesignerModifiedCount; }
  void UnLockDesignerModified() {
    if (FLockDesignerModifiedCount > 0) --FLockDesignerModifiedCount;
  }
  TkxDesignStates GetState() const { return FState; }

private:
  int FLockDesignerModifiedCount = 0;
  TkxDesignStates FState;
};

TkxMessageWindow* MessageWindowInstance();
TqxSystemInfo* SystemInfoInstance();
TqxMessagesController* MessagesControllerInstance();
TkxWindowProcController* WindowProcControllerInstance();
// The running mouse-tracking timers; every one must be gone when the unit is finalized.
TList* MouseTrackingTimerList();
TkxSystemController* kxSystemController();

// Registered at start-up: a form that answers the first with non-zero is not skinned; the second
// asks a window's skinned controls to refresh.
extern WORD kxMsgHasOwnSkinEngine;
extern WORD kxMsgRefreshCustomSkin;

// The library cursors in the screen's cursor list.
constexpr int crkxDragCopy = 2100;
constexpr int crkxFullScroll = 2101;
constexpr int crkxHorScroll = 2102;
constexpr int crkxVerScroll = 2103;
constexpr int crkxUpScroll = 2104;
constexpr int crkxRightScroll = 2105;
constexpr int crkxDownScroll = 2106;
constexpr int crkxLeftScroll = 2107;
constexpr int crkxRemove = 2108;
constexpr int crkxVertSize = 2109;
constexpr int crkxHorzSize = 2110;
constexpr int crkxMultiDrag = 2111;
constexpr int crkxNoDrop = 2112;
constexpr int crkxDrag = 2113;
constexpr int crkxColorPicker = 2114;
constexpr int crkxMultiDragCopy = 2115;
constexpr int crkxHand = 2116;
constexpr int crkxHandDrag = 2117;
constexpr int crkxSystemHand = -2099;

// Start-up makes the system controller and registers the messages; shut-down frees every
// service. Mouse tracking still running at shut-down is reported (EqxException) once
// everything else is freed.
extern const TqxUnit kxControlsUnit;
// The controls layer's units in start-up order.
const TqxUnitTable& kxControlsUnits();
