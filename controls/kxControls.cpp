/*
 * Keeps the library's process-wide services in file-local pointers and governs their lifetime.
 * Start-up clears the finalizing flag, loads the cursors, registers the messages and makes the
 * system controller at once; the other services wait for their accessors. Shut-down raises the
 * flag before it frees anything, so that a destructor calling an accessor cannot bring a freed
 * service back. The guarded notification of the form designer and the table of the layer's units
 * live here too.
 */
#include "controls/kxControls.h"

#include <exception>

#include "controls/kxAccessibility.h"
#include "controls/kxControlsRoutines.h"
#include "controls/kxControlsSpellChecker.h"
#include "controls/kxResourceCursors.h"
#include "controls/kxStyles.h"
#include "controls/qxCustomHint.h"
#include "controls/qxScreenTip.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Thread.h"
#include "platform/win/winuser.h"

WORD kxMsgHasOwnSkinEngine = 0;
WORD kxMsgRefreshCustomSkin = 0;

namespace {

bool finalizing = false;
TkxMessageWindow* message_window = nullptr;
TkxSystemController* system_controller = nullptr;
TqxSystemInfo* system_info = nullptr;
TqxMessagesController* messages_controller = nullptr;
TkxWindowProcController* window_proc_controller = nullptr;
TList* mouse_tracking_timers = nullptr;

template <class T> T* instance(T*& AReference) {
  // During finalization only the making stops: a service whose turn to be freed has not come is
  // still handed out, so callers must test for null then.
  if (!AReference && !finalizing) AReference = NewObject<T>();
  return AReference;
}

// Frees what it can; the first failure is kept for the end of the shut-down.
template <class T> void free_service(T*& AReference, std::exception_ptr& AFailure) {
  try {
    FreeAndNil(AReference);
  } catch (...) {
    // The pointer is cleared even when the destructor throws, so no accessor hands out a
    // half-destroyed object and the next services still get their turn.
    AReference = nullptr;
    if (!AFailure) AFailure = std::current_exception();
  }
}

// The library cursors by number, in the order they are loaded; the system hand comes after DRAG.
const TkxResourceCursor kCursors[] = {
    {crkxDragCopy, u"KX_DRAGCOPYCURSOR"},
    {crkxFullScroll, u"KX_FULLSCROLLCURSOR"},
    {crkxHorScroll, u"KX_HORSCROLLCURSOR"},
    {crkxVerScroll, u"KX_VERSCROLLCURSOR"},
    {crkxUpScroll, u"KX_UPSCROLLCURSOR"},
    {crkxRightScroll, u"KX_RIGHTSCROLLCURSOR"},
    {crkxDownScroll, u"KX_DOWNSCROLLCURSOR"},
    {crkxLeftScroll, u"KX_LEFTSCROLLCURSOR"},
    {crkxRemove, u"KX_REMOVECURSOR"},
    {crkxVertSize, u"KX_VERTSIZECURSOR"},
    {crkxHorzSize, u"KX_HORZSIZECURSOR"},
    {crkxMultiDrag, u"KX_MULTIDRAGCURSOR"},
    {crkxNoDrop, u"KX_NODROPCURSOR"},
    {crkxDrag, u"KX_DRAGCURSOR"},
    {crkxSystemHand, nullptr},
    {crkxColorPicker, u"KX_COLORPICKERCURSOR"},
    {crkxMultiDragCopy, u"KX_MULTIDRAGCOPYCURSOR"},
    {crkxHand, u"KX_HANDCURSOR"},
    {crkxHandDrag, u"KX_HANDDRAGCURSOR"},
};

void initialize() {
  finalizing = false;
  kxLoadResourceCursors(kCursors);
  // Windows answers a number from 0xC000 to 0xFFFF, or 0 on failure, so the cast to WORD loses
  // nothing.
  kxMsgHasOwnSkinEngine =
      static_cast<WORD>(RegisterWindowMessageW(u"{D8BF6210-2D8F-4698-8695-33DAFCC222D0}"));
  kxMsgRefreshCustomSkin =
      static_cast<WORD>(RegisterWindowMessageW(u"{5543855C-C780-45B0-817D-5F92B03A532E}"));
  GroupDescendentsWith(TkxControlChildComponent::StaticClass(), TControl::StaticClass());
  if (!system_controller) system_controller = NewObject<TkxSystemController>();
}

void finalize() {
  finalizing = true;
  kxSpellChecker = nullptr;
  std::exception_ptr failure;
  free_service(system_controller, failure);
  // The count must be read before the list is freed. The error is stored, not thrown, so the
  // remaining services are still freed; it gives way to a failure of the system controller and
  // hides later ones.
  if (mouse_tracking_timers && mouse_tracking_timers->GetCount() != 0 && !failure)
    failure = std::make_exception_ptr(EqxException(u"MouseTrackingTimerList.Count <> 0"));
  free_service(mouse_tracking_timers, failure);
  free_service(message_window, failure);
  free_service(window_proc_controller, failure);
  free_service(messages_controller, failure);
  free_service(system_info, failure);
  if (failure) std::rethrow_exception(failure);
}

} // namespace

TkxMessageWindow* MessageWindowInstance() { return instance(message_window); }
TqxSystemInfo* SystemInfoInstance() { return instance(system_info); }
TqxMessagesController* MessagesControllerInstance() { return instance(messages_controller); }
TkxWindowProcController* WindowProcControllerInstance() { return instance(window_proc_controller); }
TList* MouseTrackingTimerList() { return instance(mouse_tracking_timers); }
// Unlike the accessors above, this makes nothing: it answers null before start-up and after
// shut-down.
TkxSystemController* kxSystemController() { return system_controller; }

// --- TkxSystemController --------------------------------------------------------------------

KX_CLASS_INFO(TkxSystemController) {}

TkxSystemController::TkxSystemController() = default;

TkxSystemController::~TkxSystemController() = default;

void TkxSystemController::WndProc(TMessage& AMessage) {
  // A timeout of 0 runs the calls already queued and does not wait for more.
  if (AMessage.Msg == kxSynchronizeThreadsMessage)
    CheckSynchronize(0);
  else
    inherited::WndProc(AMessage);
}

// --- TkxDesignController --------------------------------------------------------------------

KX_CLASS_INFO(TkxDesignController) {}

void TkxDesignController::DesignerModified(TComponent* AForm) {
  if (IsDesignerModifiedLocked() || FState.Contains(dsDesignerModifying) || !AForm) return;
  FState.Include(dsDesignerModifying);
  // The guard clears the state on return and on an exception alike; otherwise one failed
  // notification would silence all later ones.
  struct clear_state {
    TkxDesignStates& State;
    ~clear_state() { State.Exclude(dsDesignerModifying); }
  } guard{FState};
  // The designer is told through the form; a form without one (always, at run time) hears nothing.
  kxSetDesignerModified(AForm);
}

// --- the unit -------------------------------------------------------------------------------

const TqxUnit kxControlsUnit = {u"kxControls", &initialize, &finalize};

const TqxUnitTable& kxControlsUnits() {
  static const TqxUnitTable table = {&kxControlsUnit, &kxStylesUnit, &kxAccessibilityUnit, &qxCustomHintUnit,
                                     &qxScreenTipUnit};
  return table;
}

void kxLoadResourceCursors(std::span<const TkxResourceCursor> ACursors) {
  // Without a screen object there is no cursor list to fill.
  if (!Screen) return;
  // This is the module of the running program, so the named cursors must be among its own
  // resources. A cursor that fails to load is skipped and its number keeps what the screen had.
  HINSTANCE module = GetModuleHandleW(nullptr);
  for (const TkxResourceCursor& cursor : ACursors)
    if (HCURSOR handle = cursor.Name ? LoadCursorW(module, cursor.Name) : LoadCursorW(nullptr, IDC_HAND))
      Screen->SetCursors(cursor.Number, handle);
}
