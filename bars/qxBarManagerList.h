#pragma once
// The process-wide list of bar managers, in the order they were made. A manager is in it from
// its construction to its destruction; while the list is not empty the bars' keyboard, mouse and
// window-procedure hooks are installed.

#include "bars/qxObjectList.h"

class TCustomForm;
class TqxBarManager;

class TqxBarManagerList : public TqxObjectList {
  KX_CLASS(TqxBarManagerList, TqxObjectList)
  TqxBarManagerList() = default;
  // Releases the hooks.
  ~TqxBarManagerList() override;

  TqxBarManager* ManagerAt(int AIndex) const;
  // The first manager in customizing mode; nil when none.
  TqxBarManager* GetCustomizingBarManager() const;
  // Round the managers that serve ABarManager's top-level form (those whose owner lies in it and
  // is not in an inactive MDI child), from ABarManager on; ABarManager itself when it serves none
  // or no other does.
  TqxBarManager* NextActive(TqxBarManager* ABarManager, bool AGoForward) const;
  // Whether ABarManager serves the top-level form AForm.
  static bool ServesForm(TqxBarManager* ABarManager, TCustomForm* AForm);

  // The process-wide list: the number of managers, and one by index.
  static int Count();
  static TqxBarManager* Items(int AIndex);
};

// The process-wide list, made on first use.
TqxBarManagerList* qxBarManagerList();
// Frees the list (the bar unit's end); a later use makes a new one.
void qxBarFreeManagerList();
// The first manager installs the keyboard, mouse and window-procedure hooks; outside design
// time the hint window is made to match the manager.
void RegisterBarManager(TqxBarManager* AManager);
// The last manager removes the hooks and frees the hint window.
void UnregisterBarManager(TqxBarManager* AManager);
