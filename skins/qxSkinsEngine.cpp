/*
 * Attaches skin controllers to the windows of a thread and lets them go again, driven by the
 * messages those windows are sent. The hook passes creation, destruction and MDI activation to the
 * helper, which asks the current chooser for a controller class; qxSkinInitializeEngine and
 * qxSkinFinalizeEngine then keep the shared controllers list in step with the windows. A
 * controller outlives its window only while its control is making a new one. Scroll-bar calls are
 * redirected for as long as the engine is installed, and nothing is attached before
 * qxSkinInstallEngine or after qxSkinRemoveEngine.
 */
#include "skins/qxSkinsEngine.h"

#include "controls/kxControls.h"
#include "foundation/qxHooks.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/FlatSB.h"
#include "platform/framework/Frames.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "platform/framework/WndMethods.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winbase.h"
#include "skins/qxSkinsFormController.h"
#include "skins/qxSkinsStdControls.h"

KX_CLASS_INFO(TqxSkinWinControllerHelper) {}

namespace {

// Also the mark that the engine is installed: the hook, install and remove all test it.
TqxSkinWinControllerHelper* controller_helper = nullptr;
TqxSkinControllerClassChooser controller_class_chooser = nullptr;

constexpr UINT kWmMdiCreate = 0x0220;
constexpr UINT kWmMdiDestroy = 0x0221;
constexpr UINT kWmMdiActivate = 0x0222;
constexpr UINT kWmChildActivate = 0x0022;

bool window_of_this_process(HWND AHandle) {
  DWORD process = 0;
  // For a dead handle the id stays 0, which no running process of ours has, so the answer is
  // false.
  GetWindowThreadProcessId(AHandle, &process);
  return process == GetCurrentProcessId();
}

// The engine's view of the thread's messages, before each window's own procedure.
void call_wnd_proc_hook(int ACode, WPARAM, LPARAM lParam, LRESULT&) {
  if (ACode != HC_ACTION || !controller_helper) return;
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  switch (message->message) {
  case WM_CREATE:
  case kWmMdiCreate:
    // For WM_CREATE this is the new window, before its own procedure has seen the message. For the
    // MDI message it is the client, not the child to come; a client already attached is not
    // attached twice, because qxSkinInitializeEngine looks its handle up first.
    controller_helper->InitializeEngine(message->hwnd);
    return;
  case WM_DESTROY:
    controller_helper->FinalizeEngine(message->hwnd);
    return;
  case kWmMdiDestroy:
    // A non-zero WParam is not the client's own request: the window goes with its WM_DESTROY.
    if (message->wParam == 0) controller_helper->FinalizeEngine(message->hwnd);
    return;
  case kWmChildActivate:
  case kWmMdiActivate:
    // The MDI client also receives activation messages itself. ChildChanged then finds the frame
    // as its parent, which is no MDI client, and does nothing.
    controller_helper->ChildChanged(message->hwnd);
    return;
  default:
    // The id is tested for zero first, since zero is WM_NULL and an unset id would otherwise match
    // that message.
    if (kxMsgRefreshCustomSkin && message->message == kxMsgRefreshCustomSkin)
      if (TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers())
        list->Refresh(message->hwnd);
    return;
  }
}

// The framework's scroll-bar entry points before the engine's redirects.
TFlatSBSetScrollPos previous_set_scroll_pos = nullptr;
// Both pointers are filled by qxSkinInstallEngine before the redirects go in, so the redirects can
// call through them without a test.
TFlatSBSetScrollInfo previous_set_scroll_info = nullptr;

// The skin draws a skinned window's scroll bars: the system's must not repaint over them.
int skinned_set_scroll_pos(HWND AWnd, int ABar, int APos, BOOL ARedraw) {
  return previous_set_scroll_pos(AWnd, ABar, APos,
                                 TqxSkinWinController::IsSkinActive(AWnd) ? FALSE : ARedraw);
}

// Range, page and position still reach the previous function unchanged; only the redraw flag is
// forced off for a skinned window.
int skinned_set_scroll_info(HWND AWnd, int ABar, LPCSCROLLINFO AInfo, BOOL ARedraw) {
  return previous_set_scroll_info(AWnd, ABar, AInfo,
                                  TqxSkinWinController::IsSkinActive(AWnd) ? FALSE : ARedraw);
}

bool class_name_is(TObject* AObject, const char16_t* AName) {
  return SameText(AObject->ClassType()->ClassName(), AName);
}

// The control's window is made again, alone or with its parent's: children's windows go with it.
bool being_recreated(TWinControl* AControl) {
  // The flag may stand on an ancestor alone: when a form is recreated, a button on one of its
  // panels is found by walking button, panel, form.
  for (TWinControl* control = AControl; control; control = control->GetParent())
    if (control->GetControlState().Contains(csRecreating)) return true;
  return false;
}

// Hears a control leave whose controller waits for the control's next window.
class TqxSkinRecreationWatcher : public TComponent {
  KX_CLASS(TqxSkinRecreationWatcher, TComponent)
  TqxSkinRecreationWatcher() : TComponent(nullptr) {}

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers();
    if (AOperation != opRemove || !list) return;
    TqxSkinWinController* controller = list->GetControllerByControl(dynamic_cast<TWinControl*>(AComponent));
    // Only a controller without a window is freed here. One that still has a handle is left to
    // qxSkinFinalizeEngine, which runs when that window is destroyed.
    if (controller && !controller->GetHandle()) list->FreeAndRemove(controller);
  }
};

} // namespace

KX_CLASS_INFO(TqxSkinRecreationWatcher) {}

TqxSkinWinControllerHelper* qxSkinWinControllerHelper() { return controller_helper; }

TqxSkinControllerClassChooser qxSkinControllerClassChooser() { return controller_class_chooser; }

void qxSkinSetControllerClassChooser(TqxSkinControllerClassChooser AChooser) {
  controller_class_chooser = AChooser;
}

// --- the helper ----------------------------------------------------------------------------------------

TqxSkinWinControllerHelper::TqxSkinWinControllerHelper() {
  FHandle = AllocateHWnd(TWndMethod(this, &TqxSkinWinControllerHelper::WndProc));
  FRecreationWatcher = NewObject<TqxSkinRecreationWatcher>();
}

TqxSkinWinControllerHelper::~TqxSkinWinControllerHelper() {
  FreeAndNil(FRecreationWatcher);
  if (FHandle) DeallocateHWnd(FHandle);
}

void TqxSkinWinControllerHelper::WatchRecreation(TWinControl* AControl) {
  if (AControl) AControl->FreeNotification(FRecreationWatcher);
}

void TqxSkinWinControllerHelper::InitializeEngine(HWND AHandle) {
  // A TqxSkinForm answers 1 and makes its own controller in CreateWnd, so the engine must not
  // attach a second one. The query is a sent message too and passes through the hook again, where
  // it starts no further attachment.
  if (SendMessageW(AHandle, QXSM_ISSKINFORM, 0, 0) != 0) return;
  if (TqxSkinWinController::IsMDIClientWindow(AHandle))
    PostMessageW(FHandle, QXSM_ATTACHLATER, 0, reinterpret_cast<LPARAM>(AHandle));
  else
    AttachNow(AHandle);
}

void TqxSkinWinControllerHelper::AttachNow(HWND AHandle) {
  // The chooser is read at each attachment, so replacing it affects later windows only. A window
  // of another process is refused before the chooser sees it.
  if (!controller_class_chooser || !window_of_this_process(AHandle)) return;
  if (TqxSkinWinControllerClass controller_class = controller_class_chooser(AHandle)) {
    qxSkinInitializeEngine(controller_class, AHandle);
    // Posted, not sent, so that the window handles it after the creation now under way.
    PostMessageW(AHandle, QXSM_UPDATEREGION, 0, 0);
  }
}

void TqxSkinWinControllerHelper::FinalizeEngine(HWND AHandle) {
  // The handle is still valid here, as the hook runs before the window handles WM_DESTROY;
  // ChildChanged can therefore still ask for its parent.
  qxSkinFinalizeEngine(AHandle);
  ChildChanged(AHandle);
}

void TqxSkinWinControllerHelper::ChildChanged(HWND AHandle) {
  // Two steps up from an MDI child: its parent is the client and the client's parent is the frame,
  // which gets the message. A top-level window has no MDI client above it and ends at the test.
  HWND parent = GetParent(AHandle);
  if (!TqxSkinWinController::IsMDIClientWindow(parent)) return;
  if (HWND frame = GetParent(parent)) PostMessageW(frame, QXSM_UPDATECAPTION, 0, 0);
}

void TqxSkinWinControllerHelper::WndProc(TMessage& AMessage) {
  if (AMessage.Msg != QXSM_ATTACHLATER) {
    AMessage.Result = DefWindowProcW(FHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
    return;
  }
  // The client may have gone while the message waited, and its handle may serve another window
  // by now: only a live MDI client is attached.
  const auto handle = reinterpret_cast<HWND>(AMessage.LParam);
  if (IsWindow(handle) && TqxSkinWinController::IsMDIClientWindow(handle)) AttachNow(handle);
}

// --- choosing and attaching ------------------------------------------------------------------------------

TqxSkinWinControllerClass qxSkinChooseControllerClass(HWND AHandle) {
  // Tested before the control lookup, so that a client with no framework control behind it still
  // gets its class.
  if (TqxSkinWinController::IsMDIClientWindow(AHandle)) return TqxSkinMDIClientController::StaticClass();
  TWinControl* control = FindControl(AHandle);
  if (!control) return nullptr;
  // Only a control that answers the query itself may refuse; the rest are the engine's to judge.
  if (auto* query = dynamic_cast<IkxSkinnableQuery*>(control); query && !query->CanBeSkinned())
    return nullptr;
  TqxSkinWinControllerClass result;
  // Frames and forms match with all their descendants, whatever their class names.
  if (control->InheritsFrom(TCustomFrame::StaticClass()))
    result = TqxSkinFrameController::StaticClass();
  else if (control->InheritsFrom(TCustomForm::StaticClass()))
    result = TqxSkinFormController::StaticClass();
  // Buttons and panels must also bear the exact class name, compared without regard to case. A
  // class TMyButton derived from TButton passes the first test, fails the second and stays
  // unskinned.
  if (control->InheritsFrom(TButton::StaticClass()) && class_name_is(control, u"TButton"))
    result = TqxSkinButtonController::StaticClass();
  if (control->InheritsFrom(TPanel::StaticClass()) && class_name_is(control, u"TPanel"))
    result = TqxSkinPanelController::StaticClass();
  return result;
}

void qxSkinInitializeEngine(TqxSkinWinControllerClass AClass, HWND AHandle) {
  TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers();
  // A handle already listed is left as it is, which makes repeated calls for one window harmless.
  if (!list || list->GetControllerByHandle(AHandle)) return;
  // Finds the controller that qxSkinFinalizeEngine kept for a control whose window is being made
  // again.
  TqxSkinWinController* controller = list->GetControllerByControl(FindControl(AHandle));
  if (controller) {
    // The kept controller stays of the class it was created with; AClass counts only for a new
    // one.
    controller->SetHandle(AHandle);
  } else {
    controller = AClass.Create(AHandle);
    list->Add(controller);
  }
  // Refreshed only once it is listed and bound, so code that runs during the refresh can find it
  // by handle.
  controller->RefreshControllerAndUpdate();
}

void qxSkinFinalizeEngine(HWND AHandle) {
  TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers();
  if (!list) return;
  // Windows that were never attached, which the hook reports as well, end at the test below.
  TqxSkinWinController* controller = list->GetControllerByHandle(AHandle);
  if (!controller) return;
  // A skin form frees its own controller with its window.
  if (auto* form_controller = dynamic_cast<TqxSkinCustomFormController*>(controller);
      form_controller && form_controller->GetSkinForm())
    return;
  // A control whose window is made again keeps its controller for the new window.
  TWinControl* control = controller->GetWinControl();
  // The helper is needed because it holds the watcher; without it the controller is freed like any
  // other.
  if (control && being_recreated(control) && controller_helper) {
    // The controller stays in the list, where qxSkinInitializeEngine finds it by its control and
    // gives it the new handle. The watcher covers a control that is freed before that happens.
    controller->ReleaseWindowForRecreation();
    controller_helper->WatchRecreation(control);
    return;
  }
  list->FreeAndRemove(controller);
}

bool qxSkinRefreshControllers(TWinControl* AControl) {
  // While the application object is being destroyed, controllers are no longer refreshed.
  if (Application && Application->GetComponentState().Contains(csDestroying)) return false;
  TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers();
  if (!list) return false;
  if (AControl)
    list->Refresh(AControl);
  else
    list->Refresh();
  return true;
}

// --- installation -----------------------------------------------------------------------------------------

void qxSkinInstallEngine() {
  // A second installation would save the redirects as the previous functions, and each redirect
  // would then call itself without end.
  if (controller_helper) return;
  controller_class_chooser = &qxSkinChooseControllerClass;
  previous_set_scroll_pos = FlatSB_SetScrollPos;
  previous_set_scroll_info = FlatSB_SetScrollInfo;
  FlatSB_SetScrollPos = &skinned_set_scroll_pos;
  FlatSB_SetScrollInfo = &skinned_set_scroll_info;
  // Created before the hook is added, since the hook ignores every message while there is no
  // helper.
  controller_helper = NewObject<TqxSkinWinControllerHelper>();
  qxAddHookProc(htWndProc, &call_wnd_proc_hook);
  // Until the list is set, qxSkinInitializeEngine returns without attaching anything.
  detail::set_skinned_controls_controllers(NewObject<TqxSkinSkinnedControlsControllers>());
}

void qxSkinRemoveEngine() {
  if (!controller_helper) return;
  FlatSB_SetScrollPos = previous_set_scroll_pos;
  FlatSB_SetScrollInfo = previous_set_scroll_info;
  // The hook goes before the controllers do, so no window is attached while the list is being
  // emptied.
  qxRemoveHookProc(&call_wnd_proc_hook);
  TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers();
  detail::set_skinned_controls_controllers(nullptr);
  // Controllers unhook themselves as they go; none may see the list while it is emptied.
  if (list) {
    // The count is read anew on each pass and the last item taken, so the loop holds even if
    // freeing one controller shortens the list further.
    while (list->GetCount() > 0) {
      TqxSkinWinController* controller = list->GetItem(list->GetCount() - 1);
      // Extract only takes the controller out; it is still used below, where its owner is settled.
      list->Extract(controller);
      list->NotifyMasterDestroying(controller);
      // A skin form's controller is the form's to free.
      if (auto* form_controller = dynamic_cast<TqxSkinCustomFormController*>(controller);
          !form_controller || !form_controller->GetSkinForm())
        controller->Free();
    }
    list->Free();
  }
  // Clearing the helper also marks the engine as not installed, so that it can be installed again.
  FreeAndNil(controller_helper);
  controller_class_chooser = nullptr;
}
