// The drop-down editor in place: the edit data that keeps a resized pop-up's size between
// activations, activation by key and mouse, and deactivation with a show still waiting.

#include "controls/kxControlsRoutines.h"
#include "editors/kxDropDownEdit.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TkxCustomDropDownEditData) {}

TkxCustomEditDataClass TkxCustomDropDownEdit::GetEditDataClass() const {
  return TkxCustomDropDownEditData::StaticClass();
}

// Yields null when the editor has no edit data or data of another class; each caller here tests
// for that.
TkxCustomDropDownEditData* TkxCustomDropDownEdit::DropDownEditData() const {
  return dynamic_cast<TkxCustomDropDownEditData*>(GetEditData());
}

// Starts the stored size from the properties. With Initialized false the next Activate doesn't
// take it for a size the user chose.
void TkxCustomDropDownEdit::ResetEditData() {
  TkxCustomDropDownEditData* data = DropDownEditData();
  if (!data) return;
  data->Initialized = false;
  data->Width = GetActiveProperties()->GetPopupWidth();
  data->Height = GetActiveProperties()->GetPopupHeight();
}

// The stored width counts only in place, with edit data and a sizeable pop-up; otherwise the
// property decides. PopupHeightSetting follows the same rule.
int TkxCustomDropDownEdit::PopupWidthSetting() {
  TkxCustomDropDownEditData* data = DropDownEditData();
  if (IsInplace() && data && GetActiveProperties()->GetPopupSizeable()) return data->Width;
  return GetActiveProperties()->GetPopupWidth();
}

int TkxCustomDropDownEdit::PopupHeightSetting() {
  TkxCustomDropDownEditData* data = DropDownEditData();
  if (IsInplace() && data && GetActiveProperties()->GetPopupSizeable()) return data->Height;
  return GetActiveProperties()->GetPopupHeight();
}

// The handlers raised on the way (OnEnter, OnPopup, OnCloseUp) may free the editor.
void TkxCustomDropDownEdit::Activate(TkxCustomEditData*& AEditData, bool ANeedSetFocus) {
  detail::component_watch self(this);
  inherited::Activate(AEditData, ANeedSetFocus);
  if (!self.alive()) return;
  TkxCustomDropDownEditData* data = DropDownEditData();
  // Carries the mark of a resized pop-up over from the last activation; Deactivate writes it back
  // into Initialized.
  FPopupSizeChanged = data && data->Initialized && GetActiveProperties()->GetPopupSizeable();
  // Stays the last step: dropping down runs handlers that may free the editor, and nothing touches
  // a member afterwards.
  if (GetActiveProperties()->GetImmediateDropDownWhenActivated()) SetDroppedDown(true);
}

// False only when typing opens the pop-up, the pop-up takes the focus and the key isn't Return.
// ActivateByKey then passes the key to the pop-up.
bool TkxCustomDropDownEdit::SendsActivationKey(WORD AKey) {
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  return !(properties->GetImmediateDropDownWhenKeyPressed() && properties->PopupTakesFocus() && AKey != VK_RETURN);
}

void TkxCustomDropDownEdit::ActivateByKey(WideChar AKey, TkxCustomEditData*& AEditData) {
  detail::component_watch self(this);
  inherited::ActivateByKey(AKey, AEditData);
  if (!self.alive()) return;
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  const bool keyForEditor = SendsActivationKey(AKey);
  // With ImmediateDropDownWhenActivated set, opening is left to Activate, so the key doesn't ask
  // for it a second time.
  if (kxIsNonControlChar(AKey) && properties->GetImmediateDropDownWhenKeyPressed() &&
      !properties->GetImmediateDropDownWhenActivated() && !keyForEditor)
    SetDroppedDown(true);
  if (!self.alive()) return;
  if (!keyForEditor && FPopupWindow && HasPopupContent() && PopupFocusTarget()) {
    // The message needs a window to go to, so the handle is made first. Posting queues the
    // character behind the current activation; HandleCharForFocus later delivers it to whatever
    // has the focus.
    FPopupWindow->HandleNeeded();
    PostMessageW(FPopupWindow->GetHandle(), kxPopupCharMessage, AKey, 0);
  }
}

void TkxCustomDropDownEdit::ActivateByMouse(TShiftState AShift, int X, int Y, TkxCustomEditData*& AEditData) {
  detail::owned_flag_scope activating(this, FIsActivatingByMouse, true);
  inherited::ActivateByMouse(AShift, X, Y, AEditData);
}

bool TkxCustomDropDownEdit::Deactivate() {
  detail::component_watch self(this);
  ClosePopupWindow(crUnknown);
  // An editor its OnCloseUp freed has nothing left to keep.
  if (!self.alive()) return true;
  // Read after the pop-up has closed, so a resize made up to that moment is kept for the next
  // activation.
  if (TkxCustomDropDownEditData* data = DropDownEditData()) data->Initialized = FPopupSizeChanged;
  const bool result = inherited::Deactivate();
  if (!self.alive()) return result;
  MSG msg;
  // Equal lower and upper bounds make PeekMessageW take only the repeat request, and PM_REMOVE
  // keeps it from showing the pop-up after the editor is deactivated. HandlePopupClosed then ends
  // the cycle that request stood for.
  if (FPopupWindow && FPopupWindow->HandleAllocated() &&
      PeekMessageW(&msg, FPopupWindow->GetHandle(), kxRepeatPopupMessage, kxRepeatPopupMessage, PM_REMOVE)) {
    // The cycle never showed: it ends without a reason of its own.
    FCloseUpReason = crUnknown;
    HandlePopupClosed(FPopupWindow);
  }
  return result;
}

bool TkxCustomDropDownEdit::KeyClicksButton(WORD AKey, TShiftState AShift) {
  if (inherited::KeyClicksButton(AKey, AShift)) return true;
  // In place, Alt, Ctrl or a non-character key may work the button; a plain letter is left alone.
  return IsInplace() && HasPopupWindow() &&
         (AShift.Contains(ssAlt) || AShift.Contains(ssCtrl) || kxIsNonCharacterKey(AKey));
}
