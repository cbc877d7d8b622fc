#pragma once
// The process-wide keyboard navigation of the bars: whether navigation mode is on and which
// object the keyboard selected. The input hooks ask it to select a form's main menu when Alt or
// F10 is pressed and released alone.

#include "platform/framework/TypInfo.h"

class TqxBarManager;

class TqxBarNavigationController : public TObject {
  KX_CLASS(TqxBarNavigationController, TObject)
  bool GetNavigationMode() const { return FNavigationMode; }
  void ClearNavigationMode() { FNavigationMode = false; }
  // Selects the default object (the main menu) of the manager's form and turns navigation on.
  virtual void SelectDefaultObject(TqxBarManager* AManager);

protected:
  bool FNavigationMode = false;
};

// The one controller; nil only while another one is being put in its place.
TqxBarNavigationController* qxBarNavigationControllerInstance();
// Puts AController in place of the current one (which is freed) and answers nothing; nil brings
// back a controller of the base class.
void qxBarSetNavigationController(TqxBarNavigationController* AController);
