#include "bars/qxBarCustomizationForm.h"

#include "bars/qxBarManager.h"
#include "bars/qxBarSubMenuEditor.h"

KX_CLASS_INFO(TqxBarCustomCustomizationForm) {}

TqxBarCustomizationFormClass qxBarCustomizationFormClass;

namespace {

TqxBarCustomCustomizationForm* active_form = nullptr;
// Set while the dialog's own destruction leaves customizing: that must not free it again.
bool form_closing = false;

} // namespace

TqxBarCustomCustomizationForm::TqxBarCustomCustomizationForm(TqxBarManager* ABarManager)
    : TForm(nullptr), FBarManager(ABarManager) {}

TqxBarCustomCustomizationForm::~TqxBarCustomCustomizationForm() {
  if (active_form != this) return;
  active_form = nullptr;
  if (FBarManager != nullptr && FBarManager->GetIsCustomizing() && !FBarManager->IsDestroying()) {
    struct closing {
      closing() { form_closing = true; }
      ~closing() { form_closing = false; }
    } guard;
    FBarManager->Customizing(false);
  }
}

void qxBarShowCustomizationForm(TqxBarManager* AManager, bool AShow) {
  if (AShow) {
    if (active_form != nullptr || !qxBarCustomizationFormClass) return;
    AManager->UnmergeAll();
    AManager->NotifyShowCustomizingForm(true);
    active_form = qxBarCustomizationFormClass.Create(AManager);
    active_form->Show();
    return;
  }
  if (!form_closing && active_form != nullptr) {
    TqxBarCustomCustomizationForm* form = active_form;
    active_form = nullptr;
    form->Free();
  }
  if (TqxBarSubMenuEditor* editor = qxBarActiveSubMenuEditor()) editor->Free();
  AManager->NotifyShowCustomizingForm(false);
  AManager->RestoreMerges();
}

TqxBarCustomCustomizationForm* qxBarActiveCustomizationForm() { return active_form; }

bool qxBarIsCustomizationFormActive() { return active_form != nullptr; }
