#pragma once
// The customization dialog's base and the routines that open and close it: the manager opens the
// dialog of the class in qxBarCustomizationFormClass when it enters customizing mode and frees it
// when it leaves. Only one dialog is open at a time.

#include "platform/framework/Forms.h"

class TqxBarManager;

class TqxBarCustomCustomizationForm : public TForm {
  KX_CLASS(TqxBarCustomCustomizationForm, TForm)
  using TCreateArgs = std::tuple<TqxBarManager*>;
  // Made without an owner; the manager it customizes is fixed for its life.
  explicit TqxBarCustomCustomizationForm(TqxBarManager* ABarManager);
  ~TqxBarCustomCustomizationForm() override;
  TqxBarManager* GetBarManager() const { return FBarManager; }
  // Brings the page with the commands to the front; the base has no pages.
  virtual void SwitchToItemsPage() {}

private:
  TqxBarManager* FBarManager;
};
using TqxBarCustomizationFormClass = TClassOf<TqxBarCustomCustomizationForm>;

// The class of the dialog a manager opens; without one, customizing runs without a dialog.
extern TqxBarCustomizationFormClass qxBarCustomizationFormClass;

// Opens (AShow) or closes the dialog of AManager.
void qxBarShowCustomizationForm(TqxBarManager* AManager, bool AShow);
// The open dialog, or nil.
TqxBarCustomCustomizationForm* qxBarActiveCustomizationForm();
bool qxBarIsCustomizationFormActive();
