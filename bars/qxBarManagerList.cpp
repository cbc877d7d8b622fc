/*
 * Keeps one shared list of bar managers and ties the bars' hooks to whether it is empty.
 * Registering and unregistering both reach the list through its lazy accessor and act on the hooks
 * when the count leaves or returns to zero. Moving between managers takes the top-level form of
 * the given one and steps through the list, passing over those that do not serve that form.
 */
#include "bars/qxBarManagerList.h"

#include <memory>

#include "bars/qxBarHints.h"
#include "bars/qxBarHooks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarWindowRoutines.h"
#include "foundation/qxHooks.h"
#include "platform/framework/Forms.h"

KX_CLASS_INFO(TqxBarManagerList) {}

namespace {

std::unique_ptr<TqxBarManagerList>& manager_list() {
  static std::unique_ptr<TqxBarManagerList> list;
  return list;
}

void install_hooks() {
  qxAddHookProc(htKeyboard, BarKeyboardHookProc);
  qxAddHookProc(htMouse, BarMouseHookProc);
  qxAddHookProc(htWndProc, BarCallWndProcHookProc);
  qxBarStartActivationWatch();
}

void release_hooks() {
  qxRemoveHookProc(BarCallWndProcHookProc);
  qxRemoveHookProc(BarMouseHookProc);
  qxRemoveHookProc(BarKeyboardHookProc);
  qxBarEndActivationWatch();
}

TCustomForm* top_level_form(TqxBarManager* AManager) {
  return qxBarFormOfControl(qxBarWindowedOwner(AManager->GetOwner()), qxBarTopLevelForm);
}

} // namespace

TqxBarManagerList* qxBarManagerList() {
  if (!manager_list()) manager_list() = std::make_unique<TqxBarManagerList>();
  return manager_list().get();
}

void qxBarFreeManagerList() { manager_list().reset(); }

// Unregistering the last manager already releases the hooks, so this covers only a list freed with
// managers still in it.
TqxBarManagerList::~TqxBarManagerList() {
  if (GetCount() > 0) release_hooks();
}

int TqxBarManagerList::Count() { return qxBarManagerList()->GetCount(); }

TqxBarManager* TqxBarManagerList::Items(int AIndex) { return qxBarManagerList()->ManagerAt(AIndex); }

TqxBarManager* TqxBarManagerList::ManagerAt(int AIndex) const {
  return static_cast<TqxBarManager*>(GetItem(AIndex));
}

TqxBarManager* TqxBarManagerList::GetCustomizingBarManager() const {
  for (int i = 0; i < GetCount(); ++i)
    if (ManagerAt(i)->GetRunTimeCustomizing()) return ManagerAt(i);
  return nullptr;
}

bool TqxBarManagerList::ServesForm(TqxBarManager* ABarManager, TCustomForm* AForm) {
  if (AForm == nullptr) return false;
  TWinControl* owner = qxBarWindowedOwner(ABarManager->GetOwner());
  bool inside = false;
  // The walk starts at the owner itself, so an owner that is AForm counts as inside; a null owner
  // leaves the result false.
  for (TWinControl* control = owner; control != nullptr; control = control->GetParent())
    if (control == AForm) inside = true;
  if (!inside) return false;
  TCustomForm* nearest = qxBarFormOfControl(owner, qxBarMDIChildForm);
  return nearest == nullptr || nearest->GetFormStyle() != fsMDIChild || AForm->GetActiveMDIChild() == nearest;
}

TqxBarManager* TqxBarManagerList::NextActive(TqxBarManager* ABarManager, bool AGoForward) const {
  TCustomForm* form = top_level_form(ABarManager);
  const int start = IndexOf(ABarManager);
  if (start < 0 || !ServesForm(ABarManager, form)) return ABarManager;
  const int count = GetCount();
  for (int steps = 1; steps < count; ++steps) {
    // A remainder can be negative in C++, so count is added before the second one: with 3
    // managers, going back from index 0 gives -1, then 2.
    TqxBarManager* manager =
        ManagerAt(((AGoForward ? start + steps : start - steps) % count + count) % count);
    if (ServesForm(manager, form)) return manager;
  }
  return ABarManager;
}

void RegisterBarManager(TqxBarManager* AManager) {
  TqxBarManagerList* list = qxBarManagerList();
  if (list->IndexOf(AManager) >= 0) return;
  // Tested before Add, while an empty list still shows as 0.
  if (list->GetCount() == 0) install_hooks();
  list->Add(AManager);
  if (!AManager->GetDesigning()) AManager->EnsureHintWindow();
}

void UnregisterBarManager(TqxBarManager* AManager) {
  TqxBarManagerList* list = qxBarManagerList();
  // A negative result means the manager was not listed; returning here keeps a repeated call from
  // releasing the hooks twice.
  if (list->Remove(AManager) < 0) return;
  qxBarForgetHintManager(AManager);
  if (list->GetCount() > 0) return;
  release_hooks();
  qxBarFreeHintWindow();
}
