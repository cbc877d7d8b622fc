#pragma once
// What the bar library's dialogs, built in code, share to place their controls.

#include "platform/framework/Controls.h"
#include "platform/framework/ExtCtrls.h"

// A control of class T made by AOwner, on AParent, at the given bounds.
template <class T> T* qxBarDialogControl(TComponent* AOwner, TWinControl* AParent, int X, int Y, int W, int H) {
  T* control = NewObject<T>(AOwner);
  control->SetParent(AParent);
  control->SetBounds(X, Y, W, H);
  return control;
}

// A borderless, captionless panel aligned to AAlign: ASize is its width on the left or right,
// its height elsewhere.
TPanel* qxBarDialogPanel(TComponent* AOwner, TWinControl* AParent, TAlign AAlign, int ASize);
