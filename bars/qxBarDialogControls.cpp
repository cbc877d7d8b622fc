/*
 * Builds a plain panel for the bar dialogs, setting its one meaningful dimension before aligning
 * it to its parent.
 */
#include "bars/qxBarDialogControls.h"

TPanel* qxBarDialogPanel(TComponent* AOwner, TWinControl* AParent, TAlign AAlign, int ASize) {
  auto* panel = NewObject<TPanel>(AOwner);
  panel->SetParent(AParent);
  panel->SetBevelOuter(bvNone);
  panel->SetCaption(String());
  if (AAlign == alLeft || AAlign == alRight)
    panel->SetWidth(ASize);
  else
    panel->SetHeight(ASize);
  panel->SetAlign(AAlign);
  return panel;
}
