// The editor's focus cycle, its in-place activation with the owner's edit data, and its hook in
// the inner edit's window procedure.

#include <algorithm>

#include "controls/kxControls.h"
#include "controls/kxControlsWindowProc.h"
#include "editors/kxEdit.h"
#include "foundation/kxClassesTimer.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/Forms.h"

// --- the owner's edit data -----------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomEditData) {}

TkxCustomEditData::TkxCustomEditData(TkxCustomEdit* AEdit) : FEdit(AEdit) {
  FFreeNotificator = NewObject<TkxFreeNotificator>(static_cast<TComponent*>(nullptr));
  FFreeNotificator->SetOnFreeNotification(TkxFreeNotificationEvent(this, &TkxCustomEditData::EditFreed));
  if (FEdit) FFreeNotificator->AddSender(FEdit);
  Clear();
}

TkxCustomEditData::~TkxCustomEditData() {
  // The editor must not keep a data its owner freed.
  if (FEdit && FEdit->FEditData == this) FEdit->FEditData = nullptr;
  FreeAndNil(FFreeNotificator);
}

void TkxCustomEditData::EditFreed(TComponent* AComponent) {
  if (AComponent == FEdit) FEdit = nullptr;
}

void TkxCustomEditData::Clear() {
  FCleared = true;
  if (FEdit) FEdit->ApplyEditData(this);
}

// --- in-place activation -------------------------------------------------------------------------

void TkxCustomEdit::ApplyEditData(TkxCustomEditData* AEditData) {
  if (!AEditData || AEditData != FEditData || !AEditData->FCleared) return;
  ResetEditData();
  AEditData->FCleared = false;
}

void TkxCustomEdit::Activate(TkxCustomEditData*& AEditData, bool ANeedSetFocus) {
  if (!AEditData && GetEditDataClass()) AEditData = GetEditDataClass().Create(this);
  FEditData = AEditData;
  ApplyEditData(FEditData);
  // Showing it and its value raise the editor's handlers, which may free it.
  detail::component_watch self(this);
  SetVisible(true);
  if (self.alive()) SynchronizeDisplayValue();
  if (self.alive()) SetEditModified(false);
  if (!self.alive()) return;
  InplaceParams.MultiRowParent = true;
  if (HandleAllocated() && CanFocus() && ANeedSetFocus) FocusAndSelect();
}

void TkxCustomEdit::ActivateByKey(WideChar AKey, TkxCustomEditData*& AEditData) {
  detail::component_watch self(this);
  HookInnerEditWindowProc();
  try {
    Activate(AEditData, true);
    if (self.alive() && SendsActivationKey(AKey)) {
      FIsKeyPressHandled = false;
      kxSimulateKeyPress(this, AKey);
    }
  } catch (...) {
    if (self.alive()) UnhookInnerEditWindowProc();
    throw;
  }
  if (self.alive()) UnhookInnerEditWindowProc();
}

void TkxCustomEdit::ActivateByMouse(TShiftState AShift, int X, int Y, TkxCustomEditData*& AEditData) {
  detail::component_watch self(this);
  Activate(AEditData, FNeedFocusOnClick);
  if (!self.alive()) return;
  TPoint p(X, Y);
  if (GetParent()) p = ScreenToClient(GetParent()->ClientToScreen(p));
  if (AShift.Contains(ssLeft)) {
    kxSendMouseMessage(this, WM_MOUSEMOVE, {}, p);
    if (self.alive()) kxSendMouseMessage(this, WM_LBUTTONDOWN, AShift, p);
    if (!self.alive()) return;
    if (HandleAllocated() && GetCapture() == GetHandle() && GetAsyncKeyState(VK_LBUTTON) >= 0) ReleaseCapture();
  } else {
    kxSendMouseMessage(this, WM_LBUTTONUP, AShift, p);
    if (!self.alive()) return;
  }
  // A second click within the double-click time counts as a double click.
  FDblClickTimer->SetEnabled(true);
}

bool TkxCustomEdit::Deactivate() {
  FDblClickTimer->SetEnabled(false);
  FKeyboardAction = false;
  const bool valid = ValidateEdit(true);
  if (valid) {
    SynchronizeDisplayValue();
    FIsEditValidated = true;
  }
  return valid;
}

void TkxCustomEdit::FocusAndSelect() {
  detail::object_watch self(this);
  SetFocus();
  if (self.alive() && GetActiveProperties()->GetAutoSelect()) SelectAll();
}

// --- the focus cycle -----------------------------------------------------------------------------

// OnEnter, OnExit and the handlers of the value validated on the way may free the editor.
void TkxCustomEdit::HandleFocusEnter() {
  if (IsDestroying()) return;
  detail::object_watch self(this);
  if (!FValidateErrorProcessing) ProcessEnter();
  if (self.alive()) ShortRefreshContainer(false);
}

void TkxCustomEdit::HandleFocusExit() {
  detail::owned_flag_scope keyboard(this, FKeyboardAction, false);
  ProcessExit(true);
}

void TkxCustomEdit::NotifyFocusChanged() {
  if (IsDestroying() || FValidateErrorProcessing) return;
  const bool focused = Focused() && Application->GetActive();
  if (focused == FFocused) return;
  FFocused = focused;
  detail::object_watch self(this);
  inherited::NotifyFocusChanged();
  if (self.alive()) FocusChanged();
}

void TkxCustomEdit::FocusChanged() {
  // Showing the value lays the editor out, which may raise a handler that frees it.
  detail::object_watch self(this);
  UpdateDrawValue();
  if (!self.alive()) return;
  // A dialog closed with OK while the editor was being edited stores the value without a word.
  TCustomForm* form = GetParentForm(this);
  if (form && form->GetFormState().Contains(fsModal) && !form->GetVisible() && form->GetModalResult() != mrNone &&
      form->GetModalResult() != mrCancel)
    ValidateEdit(false);
}

void TkxCustomEdit::AllocateWindow() {
  detail::component_watch self(this);
  inherited::CreateWnd();
  if (self.alive() && FInnerEdit && Focused()) FInnerEdit->SafelySetFocus();
}

void TkxCustomEdit::HandleCmEnter(TMessage& AMessage) {
  detail::object_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  if (self.alive() && FInnerEdit && FDataBinding->CanModify() && !GetActiveProperties()->GetReadOnly())
    FInnerEdit->SetReadOnly(false);
}

void TkxCustomEdit::GetTabOrderList(std::vector<TWinControl*>& AList) {
  inherited::GetTabOrderList(AList);
  if (IsInplace() && GetVisible()) std::erase(AList, GetParent());
}

bool TkxCustomEdit::InnerControlMenuHandler(TMessage& AMessage) {
  if (inherited::InnerControlMenuHandler(AMessage)) return true;
  if (AMessage.Msg != WM_CONTEXTMENU) return false;
  // A handler of the key or click that asked for the menu hid or disabled the editor: no menu.
  if (!CanFocus()) return true;
  detail::object_watch self(this);
  SetFocus();
  // Taking the focus ran handlers that freed the editor: the menu is not shown.
  if (!self.alive()) return true;
  return Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetHandle()), AMessage.LParam) != 0;
}

// --- the hook in the inner edit's window procedure ----------------------------------------------

void TkxCustomEdit::HookInnerEditWindowProc() {
  if (!FInnerEdit || FWindowProcObject) return;
  FWindowProcObject = WindowProcControllerInstance()->Add(FInnerEdit->GetControl(),
                                                         TWndMethod(this, &TkxCustomEdit::InnerEditWindowHook));
}

void TkxCustomEdit::UnhookInnerEditWindowProc() {
  if (FWindowProcObject) WindowProcControllerInstance()->Remove(FWindowProcObject);
}

void TkxCustomEdit::InnerEditWindowHook(TMessage& AMessage) { FWindowProcObject->DefaultProc(AMessage); }
