// The tab control passes its input on to its controller once the control base has had it;
// Ctrl+Tab and accelerators reach it from anywhere inside the control.

#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCDragAndDrop.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/Forms.h"
#include "platform/win/winuser.h"

// Hands mouse, wheel, key and focus input to the controller after the inherited handlers have run.
// Where those may raise user events, a component_watch is made first and the controller is reached
// only if the control still exists. Ctrl+Tab and accelerators come as dialog messages, as the
// focus may lie on a control inside a page; there a nonzero Result from the inherited dispatch
// means that somebody else has answered.
void TkxCustomTabControl::ScrollTabs(int ADelta) { FController->ScrollTabs(ADelta); }

// The control base's events may free the control before the controller has the input.
void TkxCustomTabControl::HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::component_watch self(this);
  inherited::HandleMouseDown(AButton, AShift, X, Y);
  if (self.alive()) FController->MouseDown(AButton, AShift, X, Y);
}

void TkxCustomTabControl::HandleMouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::component_watch self(this);
  inherited::HandleMouseUp(AButton, AShift, X, Y);
  if (self.alive()) FController->MouseUp(AButton, AShift, X, Y);
}

bool TkxCustomTabControl::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  detail::component_watch self(this);
  if (inherited::DoMouseWheelDown(AShift, AMousePos)) return true;
  // The wheel position arrives in screen coordinates, while the controller is given client ones,
  // as with the other mouse calls.
  return self.alive() && FController->MouseWheelDown(AShift, ScreenToClient(AMousePos));
}

bool TkxCustomTabControl::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  detail::component_watch self(this);
  if (inherited::DoMouseWheelUp(AShift, AMousePos)) return true;
  return self.alive() && FController->MouseWheelUp(AShift, ScreenToClient(AMousePos));
}

bool TkxCustomTabControl::StartDragAndDrop(const TPoint& P) {
  // While the control is docked in a site, the controller is not asked and no tab drag starts
  // here.
  return !GetDockSite() && FController->StartDragAndDrop(P);
}

TkxDragAndDropObject* TkxCustomTabControl::CreateDragAndDropObject() {
  return FController->DragObjectClass().Create(static_cast<IkxTabControl*>(this));
}

void TkxCustomTabControl::KeyDown(WORD& AKey, TShiftState AShift) {
  detail::component_watch self(this);
  inherited::KeyDown(AKey, AShift);
  // A key set to 0 by the inherited handling counts as used up and does not reach the controller;
  // a key the controller uses is reported in the same way.
  if (self.alive() && AKey != 0 && FController->KeyDown(AKey, AShift)) AKey = 0;
}

void TkxCustomTabControl::NotifyFocusChanged() {
  inherited::NotifyFocusChanged();
  if (FController) FController->FocusChanged();
}

// A tab control nested in a page answers first.
void TkxCustomTabControl::CMDialogKey(TCMDialogKey& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  // IsChild also finds a focus several levels down inside a page, not just on direct children.
  const bool focusInside = HandleAllocated() && (Focused() || IsChild(GetHandle(), ::GetFocus()));
  const TShiftState shift = KeyDataToShiftState(AMessage.KeyData);
  if (AMessage.Result != 0 || !focusInside || AMessage.CharCode != VK_TAB || !shift.Contains(ssCtrl)) return;
  // KeyDown takes the key by reference, so it gets a copy and the message keeps its own.
  WORD key = AMessage.CharCode;
  if (FController->KeyDown(key, shift)) AMessage.Result = 1;
}

void TkxCustomTabControl::CMDialogChar(TCMDialogChar& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  if (AMessage.Result == 0 && FController->DialogChar(AMessage.CharCode)) AMessage.Result = 1;
}
