// The tab control passes its input on to its controller once the control base has had it;
// Ctrl+Tab and accelerators reach it from anywhere inside the control.

#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCDragAndDrop.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/Forms.h"
#include "platform/win/winuser.h"

void TkxCustomTabControl::ScrollTabs(int ADelta) { FController->ScrollTabs(ADelta); }

void TkxCustomTabControl::HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  inherited::HandleMouseDown(AButton, AShift, X, Y);
  FController->MouseDown(AButton, AShift, X, Y);
}

void TkxCustomTabControl::HandleMouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  inherited::HandleMouseUp(AButton, AShift, X, Y);
  FController->MouseUp(AButton, AShift, X, Y);
}

bool TkxCustomTabControl::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  return inherited::DoMouseWheelDown(AShift, AMousePos) || FController->MouseWheelDown(AShift, ScreenToClient(AMousePos));
}

bool TkxCustomTabControl::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  return inherited::DoMouseWheelUp(AShift, AMousePos) || FController->MouseWheelUp(AShift, ScreenToClient(AMousePos));
}

bool TkxCustomTabControl::StartDragAndDrop(const TPoint& P) {
  return !GetDockSite() && FController->StartDragAndDrop(P);
}

TkxDragAndDropObject* TkxCustomTabControl::CreateDragAndDropObject() {
  return FController->DragObjectClass().Create(static_cast<IkxTabControl*>(this));
}

void TkxCustomTabControl::KeyDown(WORD& AKey, TShiftState AShift) {
  inherited::KeyDown(AKey, AShift);
  if (AKey != 0 && FController->KeyDown(AKey, AShift)) AKey = 0;
}

void TkxCustomTabControl::NotifyFocusChanged() {
  inherited::NotifyFocusChanged();
  if (FController) FController->FocusChanged();
}

// A tab control nested in a page answers first.
void TkxCustomTabControl::CMDialogKey(TCMDialogKey& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  const bool focusInside = HandleAllocated() && (Focused() || IsChild(GetHandle(), ::GetFocus()));
  const TShiftState shift = KeyDataToShiftState(AMessage.KeyData);
  if (AMessage.Result != 0 || !focusInside || AMessage.CharCode != VK_TAB || !shift.Contains(ssCtrl)) return;
  WORD key = AMessage.CharCode;
  if (FController->KeyDown(key, shift)) AMessage.Result = 1;
}

void TkxCustomTabControl::CMDialogChar(TCMDialogChar& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  if (AMessage.Result == 0 && FController->DialogChar(AMessage.CharCode)) AMessage.Result = 1;
}
