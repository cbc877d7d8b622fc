/*
 * Routes the messages of a control or a raw window through a chain of hooks. The controller finds
 * or creates the chain for a target; the chain's helper installs the chain's WndProc as the
 * window's procedure, and Initialize stores the previous procedure in the first link. A message
 * then enters at the last link and moves back as hooks call DefaultProc. For raw windows a map
 * from handle to helper leads the static SubclassProc to the right object. Removing the last hook
 * frees the chain, which restores the saved procedure.
 */
#include "controls/kxControlsWindowProc.h"

#include <unordered_map>

#include "foundation/kxMessageWindow.h"

namespace {

// Built on first use. Access is not locked, so hooking and message handling must stay on one
// thread.
std::unordered_map<HWND, TkxWin32SubclassingHelper*>& subclassed_windows() {
  static std::unordered_map<HWND, TkxWin32SubclassingHelper*> map;
  return map;
}

} // namespace

KX_CLASS_INFO(TkxWindowProcLinkedObject) {}

// The first link has nothing before it, so there the call returns with AMessage.Result unchanged.
void TkxWindowProcLinkedObject::DefaultProc(TMessage& AMessage) {
  auto* previous = static_cast<TkxWindowProcLinkedObject*>(GetPrev());
  if (!previous) return;
  // A copy: the hook called may remove itself, or this one, before it returns.
  TWndMethod method = previous->FWindowProc;
  method(AMessage);
}

KX_CLASS_INFO(TkxSubclassingHelper) {}

// --- TkxControlSubclassingHelper ------------------------------------------------------------

KX_CLASS_INFO(TkxControlSubclassingHelper) {}

TkxWindowProcLinkedObject* TkxControlSubclassingHelper::NewHookLink() {
  auto* link = NewObject<TkxWindowProcLinkedObject>();
  link->FControl = FControl;
  return link;
}

void TkxControlSubclassingHelper::HookWindowProc(const TWndMethod& AWndProc) {
  // Saved before the replacement; the other way round the chain's own procedure would be saved and
  // would call itself without end.
  FDefaultWindowProc = FControl->GetWindowProc();
  FControl->SetWindowProc(AWndProc);
}

// Overwrites whatever the control has now, so code that replaced WindowProc later must restore its
// own first.
void TkxControlSubclassingHelper::UnhookWindowProc() { FControl->SetWindowProc(FDefaultWindowProc); }

// --- TkxWin32SubclassingHelper --------------------------------------------------------------

KX_CLASS_INFO(TkxWin32SubclassingHelper) {}

TkxWin32SubclassingHelper::~TkxWin32SubclassingHelper() {
  auto it = subclassed_windows().find(FHandle);
  // Another helper may have taken over the handle's entry, and that entry must stay.
  if (it != subclassed_windows().end() && it->second == this) subclassed_windows().erase(it);
}

TkxWindowProcLinkedObject* TkxWin32SubclassingHelper::NewHookLink() {
  auto* link = NewObject<TkxWindowProcLinkedObject>();
  link->FHandle = FHandle;
  return link;
}

void TkxWin32SubclassingHelper::HookWindowProc(const TWndMethod& AWndProc) {
  FAPIWndProc = AWndProc;
  // Registered before the procedure is swapped, so that SubclassProc finds this helper from the
  // first message on.
  subclassed_windows()[FHandle] = this;
  FAPIDefaultWndProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TkxWin32SubclassingHelper::SubclassProc)));
  // The saved WNDPROC cannot be stored as a method, so the first link gets this wrapper around it.
  FDefaultWindowProc = TWndMethod(this, &TkxWin32SubclassingHelper::CallDefaultWindowProc);
}

void TkxWin32SubclassingHelper::UnhookWindowProc() {
  // The window may already be destroyed when the chain goes; then there is no procedure to
  // restore.
  if (FAPIDefaultWndProc && IsWindow(FHandle))
    SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FAPIDefaultWndProc));
  auto it = subclassed_windows().find(FHandle);
  if (it != subclassed_windows().end() && it->second == this) subclassed_windows().erase(it);
  FAPIWndProc.Clear();
}

// CallWindowProcW is required because the saved value can be a special handle instead of a
// callable address.
void TkxWin32SubclassingHelper::CallDefaultWindowProc(TMessage& AMessage) {
  AMessage.Result =
      FAPIDefaultWndProc
          ? CallWindowProcW(FAPIDefaultWndProc, FHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam)
          : DefWindowProcW(FHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
}

LRESULT TkxWin32SubclassingHelper::SubclassProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  auto it = subclassed_windows().find(AWnd);
  if (it == subclassed_windows().end()) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  // Copied, since a hook can free this helper while it runs.
  TWndMethod method = it->second->FAPIWndProc;
  TMessage message{AMsg, AWParam, ALParam, 0};
  // An exception must not pass through Windows' own frames. It is reported, and the result is what
  // the message holds by then, 0 if nothing was set.
  try {
    method(message);
  } catch (...) {
    detail::report_exception();
  }
  return message.Result;
}

// --- TkxWindowProcLinkedObjectList ----------------------------------------------------------

KX_CLASS_INFO(TkxWindowProcLinkedObjectList) {}

TkxWindowProcLinkedObjectList::TkxWindowProcLinkedObjectList(TControl* AControl)
    : FControl(AControl), FHelper(NewObject<TkxControlSubclassingHelper>(AControl)) {
  Initialize();
}

TkxWindowProcLinkedObjectList::TkxWindowProcLinkedObjectList(HWND AHandle)
    : FHandle(AHandle), FHelper(NewObject<TkxWin32SubclassingHelper>(AHandle)) {
  Initialize();
}

TkxWindowProcLinkedObjectList::~TkxWindowProcLinkedObjectList() {
  // Must precede the freeing: the helper holds the saved procedure.
  FHelper->UnhookWindowProc();
  FreeAndNil(FHelper);
}

void TkxWindowProcLinkedObjectList::Initialize() {
  FHelper->HookWindowProc(TWndMethod(this, &TkxWindowProcLinkedObjectList::WndProc));
  // Needs HookWindowProc to have run, which fills the default procedure. Without this link the
  // first real hook would have nothing to pass messages to.
  static_cast<TkxWindowProcLinkedObject*>(Add())->FWindowProc = FHelper->GetDefaultWindowProc();
}

TkxDoublyLinkedObject* TkxWindowProcLinkedObjectList::NewLinkedObject() { return FHelper->NewHookLink(); }

void TkxWindowProcLinkedObjectList::WndProc(TMessage& AMessage) {
  auto* last = static_cast<TkxWindowProcLinkedObject*>(GetLast());
  if (!last) return;
  // The hook may remove itself, and the chain with it, while it runs: nothing here is touched
  // after the call.
  TWndMethod method = last->FWindowProc;
  method(AMessage);
}

// --- TkxWindowProcController ----------------------------------------------------------------

KX_CLASS_INFO(TkxWindowProcController) {}

TkxWindowProcController::TkxWindowProcController() : FWindowProcObjects(NewObject<TkxObjectList>()) {}

TkxWindowProcController::~TkxWindowProcController() { FWindowProcObjects->Free(); }

// A control is matched by its pointer, a raw window by its handle, and a handle does not match a
// chain made for a control.
TkxWindowProcLinkedObjectList* TkxWindowProcController::Find(TControl* AControl, HWND AHandle) const {
  for (int i = 0; i < FWindowProcObjects->GetCount(); ++i) {
    auto* chain = static_cast<TkxWindowProcLinkedObjectList*>(FWindowProcObjects->GetItem(i));
    if (AControl ? chain->GetControl() == AControl : !chain->GetControl() && chain->GetHandle() == AHandle)
      return chain;
  }
  return nullptr;
}

TkxWindowProcLinkedObject* TkxWindowProcController::Add(TControl* AControl, const TWndMethod& AWndProc) {
  if (!AControl) return nullptr;
  TkxWindowProcLinkedObjectList* chain = Find(AControl, nullptr);
  if (!chain) {
    chain = NewObject<TkxWindowProcLinkedObjectList>(AControl);
    FWindowProcObjects->Add(chain);
  }
  return AddHook(chain, AWndProc);
}

TkxWindowProcLinkedObject* TkxWindowProcController::Add(HWND AHandle, const TWndMethod& AWndProc) {
  if (!AHandle) return nullptr;
  TkxWindowProcLinkedObjectList* chain = Find(nullptr, AHandle);
  if (!chain) {
    chain = NewObject<TkxWindowProcLinkedObjectList>(AHandle);
    FWindowProcObjects->Add(chain);
  }
  return AddHook(chain, AWndProc);
}

TkxWindowProcLinkedObject* TkxWindowProcController::AddHook(TkxWindowProcLinkedObjectList* AChain,
                                                            const TWndMethod& AWndProc) {
  auto* link = static_cast<TkxWindowProcLinkedObject*>(AChain->Add());
  link->FWindowProc = AWndProc;
  return link;
}

void TkxWindowProcController::Remove(TkxWindowProcLinkedObject*& AWndProcObject) {
  if (!AWndProcObject) return;
  // The link's target is read here because the link is freed further down.
  TkxWindowProcLinkedObjectList* chain = AWndProcObject->FControl ? Find(AWndProcObject->FControl, nullptr)
                                                                  : Find(nullptr, AWndProcObject->FHandle);
  if (!chain) return;
  TkxDoublyLinkedObject* link = AWndProcObject;
  AWndProcObject = nullptr;
  // The count includes the first link. With two hooks it is 3; removing one leaves 2 and the chain
  // stays, removing the other leaves 1 and the chain is freed.
  chain->Remove(link);
  // Only the window's own procedure is left.
  if (chain->GetCount() == 1) FWindowProcObjects->FreeAndRemove(chain);
}
