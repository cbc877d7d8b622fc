/*
 * Steers keyboard input among the bars through one shared controller that combines key tips with
 * selection by arrows and Tab. NeedsKey decides whether a key is wanted, and HandleKey then tries
 * it as a key tip, as a way out, as the object's own key and last as a move to another object. Key
 * tips go from waiting, marked by a stored root, to showing, marked by an active container. A
 * selected control on the navigation bar takes precedence over the stored selection. Selecting and
 * unselecting can run user code, so helpers are held by interface references across those calls.
 */
#include "bars/qxBarNavigationController.h"

#include <memory>
#include <utility>

#include "bars/qxBarBar.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarHooks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarRoutines.h"
#include "controls/kxControlsRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxClassesTimer.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarNavigationController) {}

namespace {

// Holds the controller in a function-local static that starts empty and owns what is put in it.
std::unique_ptr<TqxBarNavigationController>& controller() {
  static std::unique_ptr<TqxBarNavigationController> instance;
  return instance;
}

constexpr UINT kKeyTipsWaitingTime = 500;

TkxAccessibilityNavigationDirection navigation_key_direction(WORD AKey, TShiftState AShift) {
  switch (AKey) {
  case VK_LEFT:
    return andLeft;
  case VK_UP:
    return andUp;
  case VK_RIGHT:
    return andRight;
  case VK_DOWN:
    return andDown;
  default:
    // Keys other than arrows get a direction from Shift: Tab goes right, Shift+Tab goes left.
    return AShift.Contains(ssShift) ? andLeft : andRight;
  }
}

// The character a key types, in upper case.
String key_tip_char(WORD AKey) {
  Char c = CharFromVirtualKey(AKey);
  // The fallback for a key that gives no character directly. The mask drops the high bit with
  // which MapVirtualKeyW marks dead keys.
  if (c == 0) c = static_cast<Char>(MapVirtualKeyW(AKey, MAPVK_VK_TO_CHAR) & 0xFFFF);
  return AnsiUpperCase(String(1, c));
}

TqxBarAccessibilityHelper* ref_helper(const TInterfaceRef<IqxBarAccessibilityHelper>& ARef) {
  return qxBarHelperObject(ARef.Get());
}

} // namespace

TqxBarNavigationController::~TqxBarNavigationController() {
  // The timer is a raw pointer owned here and its event points at this object, so it must go
  // first.
  FreeWaitingTimer();
  FKeyTipsWaitingRootObject.Reset();
  FKeyTipsShowingState.KeyTipsData.clear();
}

void TqxBarNavigationController::SelectDefaultObject(TqxBarManager* AManager) {
  if (AManager == nullptr) return;
  TqxBar* menu = AManager->GetMainMenuBar();
  TCustomqxBarControl* control = menu != nullptr ? menu->GetControl() : nullptr;
  // A main menu without a control leaves both the selection and navigation mode as they were.
  if (control != nullptr) SelectDefaultObject(control->IAccessibilityHelper());
}

void TqxBarNavigationController::SelectDefaultObject(IqxBarAccessibilityHelper* ARootObject) {
  if (ARootObject == nullptr) return;
  TInterfaceRef<IqxBarAccessibilityHelper> object(ARootObject->GetDefaultNavigationObject());
  if (!object) return;
  // Set before selecting, so code run by the selection already sees navigation mode on, which
  // IsNavigationBarControl requires. A root without a default object leaves the mode alone.
  FNavigationMode = true;
  object->SelectForNavigation(false);
}

// --- key tips ------------------------------------------------------------------------------------

void TqxBarNavigationController::BeginKeyTipsWaiting(IqxBarAccessibilityHelper* ARootObject) {
  if (ARootObject == nullptr) throw EqxException(u"");
  if (IsKeyTipsWaiting() && ref_helper(FKeyTipsWaitingRootObject) != qxBarHelperObject(ARootObject))
    throw EqxException(u"");
  // Asking again for the same root neither restarts the timer nor replaces the wait, and tips
  // already shown make a new wait pointless.
  if (GetKeyTipsHandlingMode() || IsKeyTipsWaiting()) return;
  FKeyTipsWaitingRootObject = ARootObject;
  FKeyTipsWaitingTimer = kxNewTimer(
      kKeyTipsWaitingTime, true, TNotifyEvent(this, &TqxBarNavigationController::KeyTipsWaitingTimerHandler));
}

void TqxBarNavigationController::KeyTipsWaitingTimerHandler(TObject*) {
  // Alt held down alone all the while shows the tips; otherwise the wait goes on until a key.
  if (qxBarAltPressed())
    EndKeyTipsWaiting(true);
  else
    FreeWaitingTimer();
}

// The field is cleared before the delete, so repeated calls are harmless.
void TqxBarNavigationController::FreeWaitingTimer() { delete std::exchange(FKeyTipsWaitingTimer, nullptr); }

void TqxBarNavigationController::EndKeyTipsWaiting(bool AShowKeyTipWindows) {
  // The Alt flag is cleared even when no wait is running.
  qxBarSetAltPressed(false);
  if (!IsKeyTipsWaiting()) return;
  FreeWaitingTimer();
  // Moving the root out ends the waiting state before any tip shows, while the local reference
  // keeps the root alive for the call.
  TInterfaceRef<IqxBarAccessibilityHelper> root = std::exchange(FKeyTipsWaitingRootObject, nullptr);
  if (AShowKeyTipWindows) SetKeyTipsShowingState(root.Get(), String());
}

// A query only: outside HandleKey the flag FHandleKey is false, so a key that fits no tip makes no
// beep.
bool TqxBarNavigationController::IsKeyTipsKey(WORD AKey, TShiftState AShift) {
  TNotifyEvent handler;
  bool found = false;
  return TryKeyTipKey(AKey, AShift, handler, found);
}

// The result says whether the key belongs to the key tips, even if it fits none. AFound says that
// some enabled tip starts with the letters typed, and AHandler is filled only when a tip is
// complete.
bool TqxBarNavigationController::TryKeyTipKey(WORD AKey, TShiftState AShift, TNotifyEvent& AHandler,
                                              bool& AFound) {
  AHandler = nullptr;
  AFound = false;
  if (GetKeyTipsHandlingMode() && AKey == VK_ESCAPE) return true;
  if (!qxBarKeyProducesPrintableChar(AKey)) return false;
  TqxBarKeyTipDataList waiting_list;
  const TqxBarKeyTipDataList* list = &FKeyTipsShowingState.KeyTipsData;
  String typing = FKeyTipsShowingState.TypingString;
  if (!GetKeyTipsHandlingMode()) {
    if (!IsKeyTipsWaiting()) return false;
    // No tips are shown during the wait, so the root's tips are built into a temporary list just
    // to test this key, with no earlier letters.
    ref_helper(FKeyTipsWaitingRootObject)->BuildUniqueKeyTips(waiting_list);
    list = &waiting_list;
    typing.clear();
  }
  // With F typed and S pressed, this gives FS. A tip FSA is found but has no handler yet; a tip FS
  // is found and hands over its OnExecute.
  const String typed = AnsiUpperCase(typing + key_tip_char(AKey));
  for (const auto& data : *list) {
    if (!data->GetInfo().Enabled) continue;
    const String tip = data->NormalizedKeyTip();
    if (!tip.starts_with(typed)) continue;
    AFound = true;
    if (tip == typed) AHandler = data->GetInfo().OnExecute;
    break;
  }
  // With Alt held a letter is the menus' accelerator unless it starts a tip.
  if (!AFound && AShift.Contains(ssAlt)) return false;
  // The beep is for a key really being handled, not for the question asked by NeedsKey.
  if (!AFound && FHandleKey) MessageBeep(0);
  return true;
}

// Runs a completed tip, or adds the letter to those typed so far. The key must already have been
// found by TryKeyTipKey.
void TqxBarNavigationController::ProcessKeyTipKey(WORD AKey, const TNotifyEvent& AHandler) {
  if (AHandler) {
    // The wait is dropped before the handler runs, so the handler does not find the controller
    // still waiting.
    FreeWaitingTimer();
    FKeyTipsWaitingRootObject.Reset();
    AHandler(nullptr);
    return;
  }
  TInterfaceRef<IqxBarAccessibilityHelper> container = FKeyTipsShowingState.ActiveContainer;
  // Without shown tips the first letter comes during the wait: the waiting root becomes the
  // container, and its tips appear already narrowed to that letter.
  if (!container) {
    container = std::exchange(FKeyTipsWaitingRootObject, nullptr);
    FreeWaitingTimer();
  }
  SetKeyTipsShowingState(container.Get(), FKeyTipsShowingState.TypingString + key_tip_char(AKey));
}

IqxBarKeyTipWindowsManager* TqxBarNavigationController::ActiveManager() {
  IqxBarKeyTipWindowsManager* manager = nullptr;
  if (FKeyTipsShowingState.ActiveContainer)
    FKeyTipsShowingState.ActiveContainer->QueryKeyTipWindowsManager(manager);
  return manager;
}

// A new container replaces the tip list, and nil ends the showing. With the same container only
// changed letters matter, and the existing tips are filtered again.
void TqxBarNavigationController::SetKeyTipsShowingState(IqxBarAccessibilityHelper* AActiveKeyTipContainer,
                                                        const String& AKeyTipsTypingString) {
  TqxBarKeyTipsShowingState& state = FKeyTipsShowingState;
  if (qxBarHelperObject(AActiveKeyTipContainer) != ref_helper(state.ActiveContainer)) {
    if (state.ActiveContainer) {
      // The old tips must be hidden while their container is still the active one, because
      // ActiveManager gets the window manager from it.
      if (IqxBarKeyTipWindowsManager* manager = ActiveManager()) {
        for (const auto& data : state.KeyTipsData) data->HideKeyTipWindow(manager);
        manager->ApplyChanges();
      }
      state.KeyTipsData.clear();
    }
    state.ActiveContainer = AActiveKeyTipContainer;
    state.TypingString.clear();
    if (AActiveKeyTipContainer != nullptr) {
      state.TypingString = AnsiUpperCase(AKeyTipsTypingString);
      qxBarHelperObject(AActiveKeyTipContainer)->BuildUniqueKeyTips(state.KeyTipsData);
      ShowKeyTips();
    }
  } else if (AActiveKeyTipContainer != nullptr && !AnsiSameText(AKeyTipsTypingString, state.TypingString)) {
    state.TypingString = AnsiUpperCase(AKeyTipsTypingString);
    ShowKeyTips();
  }
}

// Shows the visible tips that start with the typed letters and hides the rest: after F, FS and FA
// stay while H goes. With nothing typed, each visible tip fits. The changes are applied together
// at the end.
void TqxBarNavigationController::ShowKeyTips() {
  IqxBarKeyTipWindowsManager* manager = ActiveManager();
  if (manager == nullptr) return;
  const String& typing = FKeyTipsShowingState.TypingString;
  for (const auto& data : FKeyTipsShowingState.KeyTipsData)
    if (data->GetInfo().Visible && data->NormalizedKeyTip().starts_with(typing))
      data->ShowKeyTipWindow(manager);
    else
      data->HideKeyTipWindow(manager);
  manager->ApplyChanges();
}

void TqxBarNavigationController::StopKeyTips() {
  // Ending the wait first, without showing, keeps its timer from bringing up tips after the shown
  // ones are closed.
  EndKeyTipsWaiting(false);
  SetKeyTipsShowingState(nullptr, String());
}

// --- selection -----------------------------------------------------------------------------------

TCustomqxBarControl* TqxBarNavigationController::NavigationBarControl() {
  TCustomqxBarControl* bar = qxBarGetActiveBarControl();
  // An open quick-customization popup that has not taken the keyboard still takes the keys.
  if (bar == nullptr) {
    TqxBarDesignController* design = qxBarDesignControllerInstance();
    bar = design != nullptr ? design->GetQuickControl() : nullptr;
  }
  // With nil here, the selection queries fall back to the stored object and parent.
  if (bar == nullptr || bar->IsDestroying() || !bar->HandleAllocated() || bar->IsCustomizing())
    return nullptr;
  return bar;
}

// The pointer returned is borrowed. A caller that goes on to run selection code must hold its own
// reference.
IqxBarAccessibilityHelper* TqxBarNavigationController::GetSelectedObject() {
  if (TCustomqxBarControl* bar = NavigationBarControl())
    if (TqxBarItemControl* control = bar->GetSelectedControl()) return control->IAccessibilityHelper();
  return FSelectedObject.Get();
}

IqxBarAccessibilityHelper* TqxBarNavigationController::GetSelectedObjectParent() {
  if (TCustomqxBarControl* bar = NavigationBarControl()) return bar->IAccessibilityHelper();
  return FSelectedObjectParent.Get();
}

void TqxBarNavigationController::ChangeSelectedObject(bool ASetFocus,
                                                      IqxBarAccessibilityHelper* ANewSelectedObject,
                                                      IqxBarAccessibilityHelper* APrevSelectedObject) {
  // Nothing to move to means the present selection stays, as at the end of a row without a next
  // object.
  if (ANewSelectedObject == nullptr) return;
  TInterfaceRef<IqxBarAccessibilityHelper> next(ANewSelectedObject);
  TInterfaceRef<IqxBarAccessibilityHelper> previous(APrevSelectedObject != nullptr ? APrevSelectedObject
                                                                                   : GetSelectedObject());
  if (qxBarHelperObject(next.Get()) == ref_helper(previous)) return;
  // Within one manager the focus only passes from item to item: no window item saves it again.
  TqxBarManager* manager = previous ? previous->GetBarManager() : nullptr;
  // Moving between managers takes no lock, so the usual focus handling applies.
  if (manager != nullptr && manager != next->GetBarManager()) manager = nullptr;
  // A window item's OnExit may free the manager, with the form that holds it.
  struct FocusChangeLock {
    // The link outlives the manager. Its Ref is checked before the lock is released, so a manager
    // freed meanwhile is not touched.
    TkxObjectLink* Manager = nullptr;
    explicit FocusChangeLock(TqxBarManager* AManager) {
      if (AManager == nullptr) return;
      AManager->BeginChangingFocusedItemControl();
      Manager = kxNewObjectLink(AManager);
    }
    ~FocusChangeLock() {
      if (Manager == nullptr) return;
      if (Manager->Ref != nullptr) static_cast<TqxBarManager*>(Manager->Ref)->EndChangingFocusedItemControl();
      kxFreeObjectLink(Manager);
    }
    FocusChangeLock(const FocusChangeLock&) = delete;
    FocusChangeLock& operator=(const FocusChangeLock&) = delete;
  } lock(manager);
  if (previous) previous->UnselectForNavigation(next.Get());
  // Leaving an object runs user code (a window item's OnExit) that may free or remake objects; so
  // may entering one. The selection goes on to what shows the new object once it has gone.
  for (int tries = 0; tries < 2; ++tries) {
    // The first pass selects the live form of the target. If that selection cost the target its
    // owner, the second pass tries its replacement; two passes bound the loop even if each
    // selection remakes the objects.
    TqxBarAccessibilityHelper* live = qxBarHelperObject(next.Get())->GetLiveObject();
    if (live == nullptr) return;
    if (live != qxBarHelperObject(next.Get())) next = TInterfaceRef<IqxBarAccessibilityHelper>(live);
    next->SelectForNavigation(ASetFocus);
    if (qxBarHelperObject(next.Get())->IsOwnerObjectLive()) return;
  }
}

bool TqxBarNavigationController::IsNavigationBarControl(TCustomqxBarControl* ABarControl) {
  return FNavigationMode && ABarControl != nullptr && ABarControl == NavigationBarControl();
}

bool TqxBarNavigationController::IsNavigationKey(WORD AKey) {
  // The arrow codes are consecutive, in the order left, up, right, down, so a range test covers
  // them. GetKeyState is negative while a key is down, which leaves Ctrl+Tab out.
  return (AKey >= VK_LEFT && AKey <= VK_DOWN) || (AKey == VK_TAB && GetKeyState(VK_CONTROL) >= 0);
}

bool TqxBarNavigationController::CountsAsMenuKey(WORD AKey) {
  bool counted = IsNavigationKey(AKey);
  TqxBarDesignController* design = qxBarDesignControllerInstance();
  // Alt and F10 count only when no bar is active and no quick-customize control is open; F10 also
  // needs the parent's manager to use it for the menu.
  if (!counted && qxBarGetActiveBarControl() == nullptr && (design == nullptr || design->GetQuickControl() == nullptr)) {
    IqxBarAccessibilityHelper* parent = GetSelectedObjectParent();
    counted = AKey == VK_MENU || (AKey == VK_F10 && parent != nullptr && parent->GetBarManager() != nullptr &&
                                  parent->GetBarManager()->GetUseF10ForMenu());
  }
  // The selected object may accept further keys. Its parent is asked only when nothing is
  // selected.
  if (IqxBarAccessibilityHelper* selected = GetSelectedObject())
    return counted || selected->AcceptsNavigationKey(AKey);
  if (IqxBarAccessibilityHelper* parent = GetSelectedObjectParent())
    return counted || parent->AcceptsNavigationKey(AKey);
  return counted;
}

bool TqxBarNavigationController::NeedsKey(WORD AKey, TShiftState AShift) {
  // A key that counts is still not needed here unless the parent allows navigation with it. It
  // then gets a second chance as a key tip.
  if (CountsAsMenuKey(AKey)) {
    IqxBarAccessibilityHelper* parent = GetSelectedObjectParent();
    if (parent != nullptr && parent->AllowsChildNavigation(AKey)) return true;
  }
  if (IsKeyTipsWaiting() || GetKeyTipsHandlingMode()) return IsKeyTipsKey(AKey, AShift);
  return false;
}

void TqxBarNavigationController::HandleKey(WORD AKey, TShiftState AShift,
                                           IqxBarAccessibilityHelper* ASelectedObject,
                                           IqxBarAccessibilityHelper* ASelectedObjectParent) {
  // Saves and restores the flag, so a HandleKey call nested in a handler does not clear it for the
  // outer one.
  struct Handling {
    bool& Flag;
    bool Saved;
    explicit Handling(bool& AFlag) : Flag(AFlag), Saved(std::exchange(AFlag, true)) {}
    ~Handling() { Flag = Saved; }
  } handling(FHandleKey);

  TNotifyEvent handler;
  bool found = false;
  if (IsKeyTipsWaiting()) {
    qxBarSetAltPressed(false);
    // A printable key that fits no tip ends here with a beep, and the wait goes on. A key refused
    // by TryKeyTipKey, such as an arrow, falls through to navigation.
    if (TryKeyTipKey(AKey, AShift, handler, found)) {
      if (found) {
        ProcessKeyTipKey(AKey, handler);
        EndKeyTipsWaiting(false);
      }
      return;
    }
  } else if (GetKeyTipsHandlingMode() && AKey != VK_ESCAPE) {
    if (TryKeyTipKey(AKey, AShift, handler, found)) {
      if (found) ProcessKeyTipKey(AKey, handler);
      return;
    }
    // A key that is no tip key, such as an arrow, closes the shown tips and then navigates as
    // usual.
    StopKeyTips();
  }

  // These references keep the objects usable to the end of the method, even if the calls below
  // make the controller forget them.
  TInterfaceRef<IqxBarAccessibilityHelper> selected(ASelectedObject != nullptr ? ASelectedObject
                                                                               : GetSelectedObject());
  TInterfaceRef<IqxBarAccessibilityHelper> parent(
      ASelectedObjectParent != nullptr ? ASelectedObjectParent : GetSelectedObjectParent());
  TInterfaceRef<IqxBarAccessibilityHelper> target = selected ? selected : parent;
  // Shown key tips step back on Esc whether or not the keys selected anything yet.
  if (AKey == VK_ESCAPE && GetKeyTipsHandlingMode()) {
    qxBarEscapeActiveKeyTipContainer(FKeyTipsShowingState.ActiveContainer.Get());
    return;
  }
  if (!target) return;
  WORD key = AKey;
  if (key == VK_MENU || key == VK_ESCAPE || key == VK_F10) {
    // The object may use Esc for itself first; Alt and F10 end navigation without asking it.
    if (key == VK_ESCAPE && target->ProcessNavigationKey(key)) return;
    // Navigation ends at that object.
    target->UnselectForNavigation(nullptr);
    return;
  }
  if (target->ProcessNavigationKey(key)) return;
  const TkxAccessibilityNavigationDirection direction = navigation_key_direction(key, AShift);
  IqxBarAccessibilityHelper* next = nullptr;
  // With nothing selected, the target was the parent, so the parent is not nil here and supplies
  // the first object for the direction.
  if (!selected)
    next = qxBarHelperObject(parent.Get())->GetDefaultSelectableObject(direction);
  else if (key == VK_TAB)
    next = selected->GetTabNextObject(AShift);
  else
    next = selected->GetNextNavigationObject(direction);
  // Tab also moves the focus to the new object, while the arrows only select it.
  ChangeSelectedObject(key == VK_TAB, next, selected.Get());
}

void TqxBarNavigationController::StopKeyboardHandling() {
  qxBarSetAltPressed(false);
  // The hint is hidden first, while the selected object still leads to its manager.
  if (IqxBarAccessibilityHelper* selected = GetSelectedObject())
    if (TqxBarManager* manager = selected->GetBarManager()) manager->HideHint();
  UnselectAssignedSelectedObject();
  // The stored object is unselected above, but the navigation bar may have a selected control of
  // its own, so the selection is queried again.
  if (IqxBarAccessibilityHelper* selected = GetSelectedObject()) {
    TInterfaceRef<IqxBarAccessibilityHelper> keep(selected);
    keep->UnselectForNavigation(nullptr);
  }
  StopKeyTips();
}

void TqxBarNavigationController::UnassignObject(IqxBarAccessibilityHelper* AObject) {
  TqxBarAccessibilityHelper* object = qxBarHelperObject(AObject);
  if (object == nullptr) return;
  if (ref_helper(FSelectedObject) == object) FSelectedObject.Reset();
  if (ref_helper(FSelectedObjectParent) == object) {
    // A selected object is not kept without its parent. When only the selected object goes, the
    // parent stays and navigation can start again from it.
    FSelectedObject.Reset();
    FSelectedObjectParent.Reset();
  }
  // A root that goes while the tips are awaited takes the wait with it.
  if (ref_helper(FKeyTipsWaitingRootObject) == object) {
    FreeWaitingTimer();
    FKeyTipsWaitingRootObject.Reset();
  }
  // Hiding the tips still calls the container, so AObject must be able to answer interface calls
  // at this point.
  if (ref_helper(FKeyTipsShowingState.ActiveContainer) == object) SetKeyTipsShowingState(nullptr, String());
}

void TqxBarNavigationController::BarControlDeactivated(IqxBarAccessibilityHelper* ABarObject) {
  TqxBarAccessibilityHelper* bar = qxBarHelperObject(ABarObject);
  if (bar == nullptr || (ref_helper(FSelectedObject) != bar && ref_helper(FSelectedObjectParent) != bar))
    return;
  // Only the references are dropped; the objects are not told to unselect.
  FSelectedObject.Reset();
  FSelectedObjectParent.Reset();
}

void TqxBarNavigationController::UnselectAssignedSelectedObject() {
  if (FSelectedObject) {
    // The copy keeps the object alive during its own unselecting, which may reset the field
    // through AssignSelection.
    TInterfaceRef<IqxBarAccessibilityHelper> keep = FSelectedObject;
    keep->UnselectForNavigation(nullptr);
  }
}

TqxBarNavigationController* qxBarNavigationControllerInstance() {
  // Creates the controller on first use, and again after nil was put in its place.
  if (!controller()) controller() = std::make_unique<TqxBarNavigationController>();
  return controller().get();
}

TqxBarNavigationController* qxBarNavigationControllerIfAny() { return controller().get(); }

void qxBarSetNavigationController(TqxBarNavigationController* AController) {
  // Takes ownership. The new pointer is stored before the old controller is destroyed, so
  // AController must not be the current one.
  controller().reset(AController);
}
