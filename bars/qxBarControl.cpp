#include "bars/qxBarControl.h"

#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"

KX_CLASS_INFO(TCustomqxBarControl) {}
KX_CLASS_INFO(TqxBarItemControl) {}

TqxBarItem* TqxBarItemControl::GetItem() const {
  return FItemLink != nullptr ? FItemLink->GetItem() : nullptr;
}

TCustomqxBarControl::TCustomqxBarControl(TComponent* AOwner) : TCustomControl(AOwner) {}

TCustomqxBarControl::~TCustomqxBarControl() {
  // The links' item controls go with the window that shows them.
  if (FItemLinks != nullptr)
    for (int i = 0; i < FItemLinks->GetCount(); ++i) FItemLinks->LinkAt(i)->DestroyControl();
}

void TCustomqxBarControl::RepaintBar() {
  if (HandleAllocated()) Invalidate();
}
