// The drop-down editor's picture and pointer: its view data, the refresh that closes or follows
// the open pop-up, the click on the text that drops down, and the inner edit that shows no hint
// while the pop-up is open.

#include "editors/kxDropDownEdit.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/TypInfo.h"

KX_CLASS_INFO(TkxCustomDropDownEditViewData) {}
KX_CLASS_INFO(TkxCustomDropDownInnerEdit) {
  C.Message(CM_HINTSHOW, &TkxCustomDropDownInnerEdit::HandleCmHintShow);
}
KX_CLASS_INFO(TkxFilterDropDownEditHelper) {}

TkxCustomEditViewDataClass TkxCustomDropDownEditProperties::GetViewDataClass() const {
  return TkxCustomDropDownEditViewData::StaticClass();
}

// --- the view data -------------------------------------------------------------------------------

void TkxCustomDropDownEditViewData::Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                              TkxMouseButton Button, TShiftState Shift,
                                              TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  auto* viewInfo = static_cast<TkxCustomTextEditViewInfo*>(AViewInfo);
  TkxCustomDropDownEditProperties* properties = GetProperties();
  const bool nativeThemed = NativeStyle && qxThemeHandleFor(totComboBox) != nullptr;
  const bool foundFixedSelection = FEdit && properties->GetFixedListSelection() &&
                                   static_cast<TkxCustomTextEdit*>(FEdit)->GetFindSelection();
  // The bar marks a focused, standalone fixed list while its pop-up is closed. It is left out
  // where the combo box theme is in use, where the editor is transparent and where the fixed list
  // shows a find selection. This overwrites what the inherited calculation chose.
  viewInfo->DrawSelectionBar = properties->EditingStyle() == esFixedList && Focused && !FIsInplace &&
                               !viewInfo->Transparent && !HasPopupWindow && !nativeThemed &&
                               !foundFixedSelection;
}

bool TkxCustomDropDownEditViewData::ButtonIsDown(TkxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex) {
  // The inherited answer wins when it is yes. Otherwise only the drop-down button can look
  // pressed, while the pop-up is open or IsHotAndPopup still holds, and only if the setting or the
  // native theme keeps it down.
  if (inherited::ButtonIsDown(AViewInfo, AButtonVisibleIndex)) return true;
  if (AButtonVisibleIndex != GetProperties()->DropDownButtonIndex()) return false;
  const bool keepsDown =
      KeepArrowButtonPressedWhenDroppedDown || (NativeStyle && qxThemeHandleFor(totComboBox));
  return (HasPopupWindow || IsHotAndPopup) && keepsDown;
}

bool TkxCustomDropDownEditViewData::ButtonCanBePressed(TkxCustomEditViewInfo* AViewInfo,
                                                       int AButtonVisibleIndex) {
  // IsHotAndPopup outlives the pop-up during a left press, so the press that closes it does not
  // push the button again.
  if (AButtonVisibleIndex == GetProperties()->DropDownButtonIndex() && IsHotAndPopup) return false;
  return inherited::ButtonCanBePressed(AViewInfo, AButtonVisibleIndex);
}

int TkxCustomDropDownEditViewData::GetEditNativeState() {
  if (!qxThemeHandleFor(totComboBox) || GetProperties()->EditingStyle() != esFixedList)
    return inherited::GetEditNativeState();
  // The order decides when several hold: a disabled editor under the pointer gives 4, and an open
  // one under the pointer gives 3.
  if (!Enabled) return 4;
  if (HasPopupWindow) return 3;
  if (ContainerState.Contains(csHotTrack)) return 2;
  return 1;
}

// --- the inner edit ------------------------------------------------------------------------------

void TkxCustomDropDownInnerEdit::HandleCmHintShow(TMessage& AMessage) {
  if (auto* edit = dynamic_cast<TkxCustomDropDownEdit*>(Container()); edit && edit->HasPopupWindow()) {
    // A non-zero result tells the sender not to show the hint, so the inherited handler is not
    // called.
    AMessage.Result = 1;
    return;
  }
  DispatchInherited(TkxCustomDropDownInnerEdit::StaticClass(), AMessage);
}

TClassOf<TWinControl> TkxCustomDropDownEdit::GetInnerEditClass() const {
  return TkxCustomDropDownInnerEdit::StaticClass();
}

// --- the editor ----------------------------------------------------------------------------------

void TkxCustomDropDownEdit::InitializeViewData(TkxCustomEditViewData* AViewData) {
  inherited::InitializeViewData(AViewData);
  // View data of another class gets only the inherited set-up.
  if (auto* viewData = dynamic_cast<TkxCustomDropDownEditViewData*>(AViewData)) {
    viewData->HasPopupWindow = HasPopupWindow();
    viewData->IsHotAndPopup = FIsHotAndPopup;
    viewData->KeepArrowButtonPressedWhenDroppedDown =
        GetActiveProperties()->GetKeepArrowButtonPressedWhenDroppedDown();
  }
}

bool TkxCustomDropDownEdit::RefreshViewInfo(const TPoint& P, TkxMouseButton AButton, TShiftState AShift,
                                            bool AIsMouseEvent) {
  // Runs first, because the tests below read the view info it has just brought up to date.
  const bool result = inherited::RefreshViewInfo(P, AButton, AShift, AIsMouseEvent);
  TkxCustomEditViewInfo* viewInfo = GetViewInfo();
  // A button held while the pop-up opened and let go elsewhere.
  if (HasPopupWindow() && viewInfo->IsButtonReallyPressed && viewInfo->PressedButton == -1) {
    // The closing handlers may free the editor.
    detail::object_watch self(this);
    ClosePopupWindow(crUnknown);
    // The result is a local, so it can be returned without touching the freed editor.
    if (!self.alive()) return result;
  }
  // A left press leaves the flag as it was before the press. If the pop-up was open under the
  // pointer and the press closed it, the flag is still true in HandleMouseDown, which then does
  // not open the pop-up again. The next mouse event without the left button held clears it.
  if (AIsMouseEvent && !(AButton == kxmbLeft && AShift.Contains(ssLeft)))
    FIsHotAndPopup = HasPopupWindow() && viewInfo->ContainerState.Contains(csHotTrack);
  if (FPopupControlsLookAndFeel) FPopupControlsLookAndFeel->RefreshFromEditor();
  return result;
}

void TkxCustomDropDownEdit::HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  // A press on the button opens the pop-up, whose handlers may free the editor.
  detail::object_watch self(this);
  inherited::HandleMouseDown(AButton, AShift, X, Y);
  // The liveness test stands first, so nothing is read from a freed editor. A click that only
  // activates the editor, one outside ClientRect, or one while the pop-up is open drops nothing
  // down.
  if (self.alive() && AButton == mbLeft && !FIsActivatingByMouse &&
      GetViewInfo()->ClientRect.Contains({X, Y}) && GetActiveProperties()->DropDownOnTextClick() &&
      !HasPopupWindow() && !FIsHotAndPopup && Focused())
    SetDroppedDown(true);
}
