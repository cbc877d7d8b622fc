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

namespace {

TCustomqxBarControl* active_bar_control = nullptr;

} // namespace

TCustomqxBarControl* qxBarGetActiveBarControl() { return active_bar_control; }

void qxBarSetActiveBarControl(TCustomqxBarControl* AValue) { active_bar_control = AValue; }

TCustomqxBarControl::~TCustomqxBarControl() {
  if (active_bar_control == this) active_bar_control = nullptr;
  // The links' item controls go with the window that shows them, and the links forget it.
  if (FItemLinks != nullptr) {
    for (int i = 0; i < FItemLinks->GetCount(); ++i) FItemLinks->LinkAt(i)->DestroyControl();
    if (FItemLinks->GetBarControl() == this) FItemLinks->SetBarControl(nullptr);
  }
}

void TCustomqxBarControl::RepaintBar() {
  if (HandleAllocated()) Invalidate();
}

void TCustomqxBarControl::HideAll(int) {
  if (active_bar_control == this) active_bar_control = nullptr;
  if (FParentBar != nullptr) FParentBar->HideAll(0);
}

bool TCustomqxBarControl::IsInActiveChain(HWND AWnd) {
  for (TCustomqxBarControl* bar = this; bar != nullptr; bar = bar->FParentBar)
    if (bar->HandleAllocated() && (bar->GetHandle() == AWnd || IsChild(bar->GetHandle(), AWnd))) return true;
  return false;
}
