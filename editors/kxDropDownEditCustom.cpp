#include "editors/kxDropDownEdit.h"
#include "controls/kxControlsRoutines.h"
#include "editors/kxTextEditLookupData.h"
#include "platform/win/winuser.h"

namespace {

// Own properties, then the repository item's when the editor uses one.
template <class E, class... A>
void fire_for_properties(TkxCustomDropDownEdit* AEdit, E (TkxCustomDropDownEditProperties::*AGetter)() const,
                         A&&... AArgs) {
  TkxCustomDropDownEditProperties* own = AEdit->GetProperties();
  InvokeEvent((own->*AGetter)(), AEdit, AArgs...);
  TkxCustomDropDownEditProperties* active = AEdit->GetActiveProperties();
  if (active != own) InvokeEvent((active->*AGetter)(), AEdit, AArgs...);
}

} // namespace

KX_CLASS_INFO(TkxCustomDropDownEdit) {}

TkxCustomDropDownEdit::TkxCustomDropDownEdit(TComponent* AOwner) : TkxCustomMaskEdit(AOwner) {}

TkxCustomDropDownEdit::TkxCustomDropDownEdit(TComponent* AOwner, bool AIsInplace)
    : TkxCustomMaskEdit(AOwner, AIsInplace) {}

TkxCustomDropDownEdit::~TkxCustomDropDownEdit() { FreeAndNil(FPopupWindow); }

TkxCustomEditPropertiesClass TkxCustomDropDownEdit::GetPropertiesClass() const {
  return TkxCustomDropDownEditProperties::StaticClass();
}

void TkxCustomDropDownEdit::InitializeEdit() {
  inherited::InitializeEdit();
  MakePopupWindow();
}

void TkxCustomDropDownEdit::MakePopupWindow() {
  FPopupWindow = GetActiveProperties()->PopupWindowClass().Create(static_cast<TWinControl*>(this));
  FPopupWindow->SetCaptureFocus(GetActiveProperties()->PopupTakesFocus());
  FPopupWindow->SetIsTopMost(!IsInplace());
  FPopupWindow->FreeNotification(this);
  FPopupWindow->SetOnShowed(TNotifyEvent(this, &TkxCustomDropDownEdit::HandlePopupShowed));
  FPopupWindow->SetOnClosed(TNotifyEvent(this, &TkxCustomDropDownEdit::HandlePopupClosed));
  FPopupWindow->SetOnCloseQuery(TCloseQueryEvent(this, &TkxCustomDropDownEdit::HandlePopupCloseQuery));
}

bool TkxCustomDropDownEdit::HasPopupWindow() { return FPopupWindow && FPopupWindow->IsVisible(); }

bool TkxCustomDropDownEdit::Focused() { return inherited::Focused() || HasPopupWindow(); }

void TkxCustomDropDownEdit::SetDroppedDown(bool AValue) {
  if (!AValue) {
    ClosePopupWindow(crUnknown);
    return;
  }
  if (HasPopupWindow() || !FPopupWindow) return;
  MSG msg;
  if (FPopupWindow->HandleAllocated() &&
      PeekMessageW(&msg, FPopupWindow->GetHandle(), kxRepeatPopupMessage, kxRepeatPopupMessage, PM_NOREMOVE))
    return;
  OpenPopup();
}

void TkxCustomDropDownEdit::OpenPopup() {
  if (!FPopupWindow || !HandleAllocated() || !IsWindowVisible(GetHandle())) return;
  NotifyInitPopup();
  if (!HasPopupContent()) {
    NotifyFinalizePopup();
    return;
  }
  PreparePopupWindow();
  FPopupWindow->HandleNeeded();
  PostMessageW(FPopupWindow->GetHandle(), kxRepeatPopupMessage, 0, 0);
}

void TkxCustomDropDownEdit::NotifyInitPopup() {
  if (FPopupInitialized) return;
  FPopupInitialized = true;
  try {
    fire_for_properties(this, &TkxCustomDropDownEditProperties::GetOnInitPopup);
  } catch (...) {
    FPopupInitialized = false;
    throw;
  }
  if (GetActiveProperties()->UseLookupData() && GetILookupData()) GetILookupData()->DropDown();
}

void TkxCustomDropDownEdit::NotifyFinalizePopup() {
  if (!FPopupInitialized) return;
  FPopupInitialized = false;
  if (GetActiveProperties()->UseLookupData() && GetILookupData()) GetILookupData()->CloseUp();
  fire_for_properties(this, &TkxCustomDropDownEditProperties::GetOnFinalizePopup);
}

void TkxCustomDropDownEdit::NotifyPopup() {
  FCloseUpReason = crUnknown;
  FCloseUpReasonSet = false;
  fire_for_properties(this, &TkxCustomDropDownEditProperties::GetOnPopup);
}

void TkxCustomDropDownEdit::NotifyCloseUp() {
  NotifyClosePopup(FCloseUpReason);
  fire_for_properties(this, &TkxCustomDropDownEditProperties::GetOnCloseUp);
}

TWinControl* TkxCustomDropDownEdit::PopupFocusTarget() { return GetInnerControl(); }

void TkxCustomDropDownEdit::PreparePopupWindow() {
  FPopupWindow->SetCaptureFocus(GetActiveProperties()->PopupTakesFocus());
  AttachLookupToPopup();
  ApplyPopupSettings();
  FPopupWindow->LockCheckSize();
  FPopupWindow->CalculateSize();
  TPoint p;
  FPopupWindow->ComputePopupPosition(p);
  FPopupWindow->CorrectBoundsWithDesktopWorkArea(p);
  FPopupWindow->SetBounds(p.X, p.Y, FPopupWindow->GetWidth(), FPopupWindow->GetHeight());
  FPopupWindow->UnlockCheckSize();
  FPopupWindow->RecalculateAndRepaint();
  FPopupWindow->UpdateShadowRegion();
}

void TkxCustomDropDownEdit::AttachLookupToPopup() {
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  if (GetILookupData() && properties->UseLookupData() && properties->LookupListIsPopupControl())
    GetILookupData()->Initialize(FPopupWindow);
}

void TkxCustomDropDownEdit::ApplyPopupSettings() {
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  FPopupWindow->SetOwnerParent(GetParent());
  FPopupWindow->SetDirection(properties->GetPopupDirection());
  FPopupWindow->SetAlignHorz(properties->GetPopupHorzAlignment());
  FPopupWindow->SetAlignVert(properties->GetPopupVertAlignment());
  FPopupWindow->SetClientEdge(properties->GetPopupClientEdge());
  FPopupWindow->SetMinHeight(properties->GetPopupMinHeight());
  FPopupWindow->SetMinWidth(properties->GetPopupMinWidth());
  FPopupWindow->SetPopupAutoSize(properties->GetPopupAutoSize());
  FPopupWindow->SetSizeable(properties->GetPopupSizeable());
  FPopupWindow->SetPopupWidth(PopupWidthSetting());
  FPopupWindow->SetPopupHeight(PopupHeightSetting());
  FPopupWindow->SetPopupBorderStyle(GetViewInfo()->PopupBorderStyle);
  // Without visual styles the pop-up always draws its own shadow.
  FPopupWindow->SetShadow(true);
}

TRect TkxCustomDropDownEdit::PopupOwnerBounds() {
  TRect r(0, 0, GetWidth(), GetHeight());
  if (GetViewInfo()->Shadow) r.Right += 3;
  r.Offset(GetLeft(), GetTop());
  return r;
}

void TkxCustomDropDownEdit::ClosePopupWindow(TkxEditCloseUpReason AReason) {
  if (!HasPopupWindow()) return;
  if (!FCloseUpReasonSet) {
    FCloseUpReason = AReason;
    FCloseUpReasonSet = true;
  }
  LockChangeEvents(true);
  try {
    if (AReason == crTab || AReason == crClose || AReason == crEnter) {
      IkxTextEditLookupData* lookupData = GetILookupData();
      if (GetActiveProperties()->UseLookupData() && lookupData) {
        const Variant key = lookupData->GetCurrentKey();
        LockClick(true);
        lookupData->SelectItem();
        LockClick(false);
        if (!(key == lookupData->GetCurrentKey()) && GetModifiedAfterEnter()) MarkModifiedAndClick();
      }
      if (!GetActiveProperties()->PostOnPopupClosed() && GetActiveProperties()->GetImmediatePost() &&
          CanPostEditValue())
        InternalPostEditValue(true);
    }
  } catch (...) {
    LockChangeEvents(false);
    throw;
  }
  LockChangeEvents(false);
  FPopupWindow->CloseUp();
}

void TkxCustomDropDownEdit::HandlePopupShowed(TObject*) {
  ShortRefreshContainer(false);
  FPopupWindow->RecalculateAndRepaint();
  NotifyPopup();
}

void TkxCustomDropDownEdit::HandlePopupCloseQuery(TObject*, bool& ACanClose) {
  fire_for_properties(this, &TkxCustomDropDownEditProperties::GetOnCloseQuery, ACanClose);
}

void TkxCustomDropDownEdit::HandlePopupClosed(TObject*) {
  NotifyFinalizePopup();
  if (GetActiveProperties()->EditingStyle() == esFixedList) ShortRefreshContainer(false);
  NotifyCloseUp();
  FCloseUpReasonSet = false;
  if (GetActiveProperties()->PostOnPopupClosed() && GetActiveProperties()->GetImmediatePost() && CanPostEditValue()) {
    LockChangeEvents(true);
    try {
      InternalPostEditValue(true);
    } catch (...) {
      LockChangeEvents(false);
      throw;
    }
    LockChangeEvents(false);
  }
  ShortRefreshContainer(false);
}

void TkxCustomDropDownEdit::StorePopupSize() {
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  if (!properties->GetPopupSizeable()) return;
  properties->SetPopupWidth(FPopupWindow->GetWidth());
  properties->SetPopupHeight(FPopupWindow->GetHeight());
}

void TkxCustomDropDownEdit::ProcessKeyDown(WORD& AKey, TShiftState AShift) {
  const bool alt = AShift.Contains(ssAlt);
  if (((AKey == VK_UP || AKey == VK_DOWN) && alt) || (AKey == VK_F4 && !alt)) {
    if (HasPopupWindow())
      ClosePopupWindow(crClose);
    else
      SetDroppedDown(true);
    AKey = 0;
    return;
  }
  if ((AKey == VK_RETURN || AKey == VK_ESCAPE) && !alt && HasPopupWindow()) {
    SetPopupWindowJustClosed(true);
    FKeyboardAction = true;
    const bool escape = AKey == VK_ESCAPE;
    ClosePopupWindow(!escape && DoEditing() ? crEnter : crCancel);
    if (!HasPopupWindow()) {
      if (escape) ReleaseCapture();
      AKey = 0;
      return;
    }
  }
  inherited::ProcessKeyDown(AKey, AShift);
}

void TkxCustomDropDownEdit::ProcessKeyPress(WideChar& AKey) {
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  if (kxIsNonControlChar(AKey) && properties->GetImmediateDropDownWhenKeyPressed() && !HasPopupWindow()) {
    SetDroppedDown(true);
    if (properties->PopupTakesFocus() && AKey != VK_RETURN && HasPopupContent() && PopupFocusTarget()) {
      PostMessageW(FPopupWindow->GetHandle(), kxPopupCharMessage, AKey, 0);
      AKey = 0;
      return;
    }
  }
  inherited::ProcessKeyPress(AKey);
}

void TkxCustomDropDownEdit::BeforeTabNavigation(TShiftState AShift) {
  if (HasPopupWindow() && GetActiveProperties()->GetPostPopupValueOnTab()) ClosePopupWindow(crTab);
  inherited::BeforeTabNavigation(AShift);
}

bool TkxCustomDropDownEdit::WantsTabKey() {
  return inherited::WantsTabKey() || (HasPopupWindow() && GetActiveProperties()->GetPostPopupValueOnTab());
}

void TkxCustomDropDownEdit::ButtonDown(int AButtonVisibleIndex) {
  inherited::ButtonDown(AButtonVisibleIndex);
  if (AButtonVisibleIndex == GetActiveProperties()->DropDownButtonIndex()) SetDroppedDown(true);
}

void TkxCustomDropDownEdit::HandleFocusExit() {
  ClosePopupWindow(crUnknown);
  inherited::HandleFocusExit();
}

void TkxCustomDropDownEdit::ApplyPropertiesChange(TObject* ASender) {
  if (!GetActiveProperties()->GetPopupSizeable()) FPopupSizeChanged = false;
  if (HasPopupWindow()) PreparePopupWindow();
  inherited::ApplyPropertiesChange(ASender);
}

void TkxCustomDropDownEdit::HandleComponentNotification(TComponent* AComponent, TOperation AOperation) {
  // The pop-up is a form: the screen may free it before the editor.
  if (AOperation == opRemove && AComponent == FPopupWindow) FPopupWindow = nullptr;
  inherited::HandleComponentNotification(AComponent, AOperation);
}

void TkxCustomDropDownEdit::DestroyWnd() {
  ClosePopupWindow(crUnknown);
  NotifyFinalizePopup();
  inherited::DestroyWnd();
}
