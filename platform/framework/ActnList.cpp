/*
 * Lets one action drive several clients, each joined to it by a link, and keeps actions in ordered
 * lists. A new property value goes first to the links, which pass it to their clients, then into
 * the action, and last to its change event. Execution runs the other way: a link names its client
 * as the action component, and the action offers itself to its list, then to the application, then
 * to its own handler. Handlers may free the objects involved, so several calls watch for that
 * before touching them again. Link and action point at each other, and the action's register calls
 * keep both sides in step.
 */
#include "platform/framework/ActnList.h"

#include <algorithm>

#include "platform/framework/ActionEvents.h"
#include "platform/framework/Forms.h"

// --- TBasicActionLink -----------------------------------------------------------------------

KX_CLASS_INFO(TBasicActionLink) {}

TBasicActionLink::TBasicActionLink(TObject*) {}

// Without this the action would keep a dangling pointer in FClients and call it at the next
// property change.
TBasicActionLink::~TBasicActionLink() {
  if (FAction) FAction->UnRegisterChanges(this);
}

// The action can ask for the client only while the call runs. The pointer is held in a local
// because the link itself may be gone afterwards; no member of the link is read after Execute.
bool TBasicActionLink::Execute(TComponent* AComponent) {
  TBasicAction* action = FAction;
  if (!action) return false;
  action->SetActionComponent(AComponent);
  // The handlers may free the action, or the client and this link with it: only a live action is
  // told that the call is over.
  const detail::component_watch watched(action);
  try {
    bool result = action->Execute();
    if (watched.alive()) action->SetActionComponent(nullptr);
    return result;
  } catch (...) {
    // The component is cleared on the way out of an exception too, so the action doesn't stay tied
    // to a client whose call failed.
    if (watched.alive()) action->SetActionComponent(nullptr);
    throw;
  }
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

// UnRegisterChanges clears FAction and RegisterChanges sets it again, so the pointer and the
// action's client list agree at the end. The early return keeps a link from being registered twice
// with the same action.
void TBasicActionLink::SetAction(TBasicAction* AValue) {
  if (AValue == FAction) return;
  if (FAction) FAction->UnRegisterChanges(this);
  FAction = AValue;
  if (AValue) AValue->RegisterChanges(this);
}

// Passes the action as sender, not the link, so the client's handler can read the new values from
// it.
void TBasicActionLink::Change() { InvokeEvent(FOnChange, FAction); }

// --- TBasicAction ---------------------------------------------------------------------------

KX_CLASS_INFO(TBasicAction) {}

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  // Takes back the request for a free notification, which would otherwise reach a destroyed
  // action.
  if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
  // Clients that did not let go on the free notification keep their links, without an action.
  while (!FClients.empty()) UnRegisterChanges(FClients.back());
}

// The result tells whether a handler was assigned, not whether it did anything useful.
bool TBasicAction::Execute() {
  if (!FOnExecute) return false;
  FOnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!FOnUpdate) return false;
  FOnUpdate(this);
  return true;
}

// Doesn't look for duplicates; a link must not be registered already.
void TBasicAction::RegisterChanges(TBasicActionLink* AValue) {
  AValue->FAction = this;
  FClients.push_back(AValue);
}

// A link that isn't in the list is left as it is, so its FAction is cleared only when it really
// belonged to this action.
void TBasicAction::UnRegisterChanges(TBasicActionLink* AValue) {
  auto at = std::find(FClients.begin(), FClients.end(), AValue);
  if (at == FClients.end()) return;
  AValue->FAction = nullptr;
  FClients.erase(at);
}

// Asks the component for a free notification, so that Notification can clear the pointer if the
// component dies first. The request to the previous component is withdrawn.
void TBasicAction::SetActionComponent(TComponent* AValue) {
  if (AValue == FActionComponent) return;
  if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
  FActionComponent = AValue;
  if (FActionComponent) FActionComponent->FreeNotification(this);
}

void TBasicAction::SetOnExecute(const TNotifyEvent& AValue) {
  if (AValue == FOnExecute) return;
  // Walks a copy, because a link that registers or unregisters during its setter would change
  // FClients under the loop.
  for (TBasicActionLink* client : std::vector<TBasicActionLink*>(FClients)) client->SetOnExecute(AValue);
  FOnExecute = AValue;
  Change();
}

// The clients heard of the value itself through their links' setters.
void TBasicAction::Change() { InvokeEvent(FOnChange, this); }

void TBasicAction::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FActionComponent) FActionComponent = nullptr;
}

// --- TContainedAction -----------------------------------------------------------------------

KX_CLASS_INFO(TContainedAction) {}

// A new action belongs to no list, whatever its owner; SetActionList or AddAction puts it into
// one.
TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

// RemoveAction takes the pointer out of the list and tells the list's listeners of the change.
TContainedAction::~TContainedAction() {
  if (FActionList) FActionList->RemoveAction(this);
}

// The list's and the application's handlers may free the action: it goes no further then.
bool TContainedAction::Execute() {
  // Each step runs only if the one before did not handle the action. A freed action ends the chain
  // with true, which callers take as handled.
  const detail::component_watch self(this);
  return (FActionList && FActionList->ExecuteAction(this)) || !self.alive() ||
         (Application && Application->ExecuteAction(this)) || !self.alive() || inherited::Execute();
}

bool TContainedAction::Update() {
  const detail::component_watch self(this);
  return (FActionList && FActionList->UpdateAction(this)) || !self.alive() ||
         (Application && Application->UpdateAction(this)) || !self.alive() || inherited::Update();
}

// RemoveAction and AddAction set FActionList themselves. The removal here is needed for a null
// AValue, which just takes the action out of its list.
void TContainedAction::SetActionList(TCustomActionList* AValue) {
  if (AValue == FActionList) return;
  if (FActionList) FActionList->RemoveAction(this);
  if (AValue) AValue->AddAction(this);
}

void TContainedAction::SetCategory(const String& AValue) {
  if (AValue == FCategory) return;
  FCategory = AValue;
  Change();
}

// The position is looked up in the list each time, so there is no stored index to keep right when
// actions move.
int TContainedAction::GetIndex() const { return FActionList ? FActionList->IndexOfAction(this) : -1; }

void TContainedAction::SetIndex(int AValue) {
  if (!FActionList) return;
  const int count = FActionList->GetActionCount();
  // Any number is accepted and brought into range: with four actions, 9 becomes 3 and -2 becomes
  // 0. An action in a list implies a count of at least 1, so the range is valid.
  AValue = std::clamp(AValue, 0, count - 1);
  if (int current = GetIndex(); current != AValue) FActionList->MoveAction(current, AValue);
}

TComponent* TContainedAction::GetParentComponent() {
  return FActionList ? FActionList : inherited::GetParentComponent();
}

// A parent that is not an action list, null included, is ignored and the current list stays.
void TContainedAction::SetParentComponent(TComponent* AParent) {
  if (auto* list = dynamic_cast<TCustomActionList*>(AParent)) SetActionList(list);
}

// --- TCustomAction --------------------------------------------------------------------------

KX_CLASS_INFO(TCustomAction) {}

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

bool TCustomAction::Execute() {
  // An update handler may free the action: it does not run then, and the call is spent.
  const detail::component_watch self(this);
  // Updating first lets the handler enable or disable the action just before it runs, so the test
  // of FEnabled uses the fresh state.
  Update();
  if (!self.alive()) return true;
  // An ungrouped action toggles at each run. One with a group index can only be switched on this
  // way, so running the checked action of a group again leaves it checked.
  if (FEnabled && FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
  return FEnabled && inherited::Execute();
}

// Without a handler the hint is accepted unchanged. A handler may edit the text in place or set
// the result to false.
bool TCustomAction::DoHint(String& AHintStr) {
  bool result = true;
  if (FOnHint) FOnHint(AHintStr, result);
  return result;
}

// Links are told while the field still holds the old value, so a link that reads the action back
// during its setter sees the old state. Links that are not TActionLink are skipped.
template <class T, class L> void TCustomAction::SetLinked(T& AField, const T& AValue, L ALinkSetter) {
  if (AField == AValue) return;
  for (TBasicActionLink* client : std::vector<TBasicActionLink*>(FClients))
    if (auto* link = dynamic_cast<TActionLink*>(client)) (link->*ALinkSetter)(AValue);
  AField = AValue;
  Change();
}

void TCustomAction::SetCaption(const String& AValue) {
  SetLinked(FCaption, AValue, &TActionLink::SetCaption);
}
void TCustomAction::SetChecked(bool AValue) {
  // Leaves before the group is walked; SetLinked alone would return on an equal value but the loop
  // below would still run.
  if (AValue == FChecked) return;
  SetLinked(FChecked, AValue, &TActionLink::SetChecked);
  if (!AValue || FGroupIndex <= 0 || !GetActionList()) return;
  for (int i = 0; i < GetActionList()->GetActionCount(); ++i) {
    auto* other = dynamic_cast<TCustomAction*>(GetActionList()->GetAction(i));
    // Keeps at most one action checked in a group above 0. The nested call passes false and so
    // returns before this loop, which ends the recursion.
    if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
  }
}

void TCustomAction::SetGroupIndex(int AValue) {
  if (AValue == FGroupIndex) return;
  FGroupIndex = AValue;
  if (!FChecked || AValue <= 0 || !GetActionList()) return;
  for (int i = 0; i < GetActionList()->GetActionCount(); ++i) {
    auto* other = dynamic_cast<TCustomAction*>(GetActionList()->GetAction(i));
    if (other && other != this && other->FGroupIndex == AValue && other->FChecked) {
      // Here the newcomer yields: joining a group that already has a checked action unchecks this
      // one, whereas SetChecked lets the latest one win.
      SetChecked(false);
      return;
    }
  }
}
void TCustomAction::SetEnabled(bool AValue) { SetLinked(FEnabled, AValue, &TActionLink::SetEnabled); }
void TCustomAction::SetHelpContext(THelpContext AValue) {
  SetLinked(FHelpContext, AValue, &TActionLink::SetHelpContext);
}
void TCustomAction::SetHint(const String& AValue) { SetLinked(FHint, AValue, &TActionLink::SetHint); }
void TCustomAction::SetImageIndex(int AValue) { SetLinked(FImageIndex, AValue, &TActionLink::SetImageIndex); }
void TCustomAction::SetShortCut(TShortCut AValue) { SetLinked(FShortCut, AValue, &TActionLink::SetShortCut); }
void TCustomAction::SetVisible(bool AValue) { SetLinked(FVisible, AValue, &TActionLink::SetVisible); }

// The properties are registered with their setters, so a value set through the class info follows
// the same path as one set in code, links and group rules included.
KX_CLASS_INFO(TAction) {
  C.Property(u"AutoCheck", &TAction::GetAutoCheck, &TAction::SetAutoCheck).Default(false);
  C.Property(u"Caption", &TAction::GetCaption, &TAction::SetCaption);
  C.Property(u"Category", &TAction::GetCategory, &TAction::SetCategory);
  C.Property(u"Checked", &TAction::GetChecked, &TAction::SetChecked).Default(false);
  C.Property(u"Enabled", &TAction::GetEnabled, &TAction::SetEnabled).Default(true);
  C.Property(u"GroupIndex", &TAction::GetGroupIndex, &TAction::SetGroupIndex).Default(0);
  C.Property(u"HelpContext", &TAction::GetHelpContext, &TAction::SetHelpContext).Default(0);
  C.Property(u"Hint", &TAction::GetHint, &TAction::SetHint);
  C.Property(u"ImageIndex", &TAction::GetImageIndex, &TAction::SetImageIndex).Default(-1);
  C.Property(u"ShortCut", &TAction::GetShortCut, &TAction::SetShortCut).Default(0);
  C.Property(u"Visible", &TAction::GetVisible, &TAction::SetVisible).Default(true);
  C.Property(u"OnExecute", &TAction::GetOnExecute, &TAction::SetOnExecute);
  C.Property(u"OnHint", &TAction::GetOnHint, &TAction::SetOnHint);
  C.Property(u"OnUpdate", &TAction::GetOnUpdate, &TAction::SetOnUpdate);
}

// --- TCustomActionList ----------------------------------------------------------------------

KX_CLASS_INFO(TCustomActionList) {}

// The link object carries the image list's changes to ImageListChange; the list owns it and frees
// it in its destructor.
TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {
  FImageChangeLink = NewObject<TChangeLink>();
  FImageChangeLink->OnChange = TNotifyEvent(this, &TCustomActionList::ImageListChange);
}

TCustomActionList::~TCustomActionList() {
  while (!FActions.empty()) FActions.back()->Free(); // each leaves the list
  // The images are detached while the change link still exists, as RelinkImageList is handed that
  // link.
  SetImages(nullptr);
  FImageChangeLink->Free();
}

void TCustomActionList::SetImages(TCustomImageList* AValue) {
  if (RelinkImageList(FImages, AValue, FImageChangeLink, this)) Change();
}

// A change from an image list other than the current one is ignored.
void TCustomActionList::ImageListChange(TObject* ASender) {
  if (ASender == FImages) Change();
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  // Drops the image list when it is being destroyed, before the pointer can dangle.
  if (AOperation == opRemove && AComponent == FImages) SetImages(nullptr);
}

// True only if the list's handler sets its handled flag; with no handler assigned the action goes
// on to the application.
bool TCustomActionList::ExecuteAction(TBasicAction* AAction) {
  return ActionEventHandles(FOnExecute, AAction);
}

bool TCustomActionList::UpdateAction(TBasicAction* AAction) { return ActionEventHandles(FOnUpdate, AAction); }

bool TCustomActionList::IsShortCut(TShortCut AShortCut) {
  // An action without a shortcut holds 0, so a search for 0 would run the first such action.
  if (AShortCut == 0) return false;
  // The first action with the shortcut decides. If it is disabled its Execute gives false, and
  // later actions with the same shortcut are not tried.
  for (TContainedAction* action : FActions)
    if (auto* custom = dynamic_cast<TCustomAction*>(action); custom && custom->GetShortCut() == AShortCut)
      return custom->Execute();
  return false;
}

int TCustomActionList::IndexOfAction(const TContainedAction* AAction) const {
  auto at = std::find(FActions.begin(), FActions.end(), AAction);
  return at == FActions.end() ? -1 : static_cast<int>(at - FActions.begin());
}

// Moving an action between lists reports a change on both: RemoveAction tells the old list, and
// the new one is told here after the pointers are set.
void TCustomActionList::AddAction(TContainedAction* AAction) {
  if (AAction->FActionList == this) return;
  if (AAction->FActionList) AAction->FActionList->RemoveAction(AAction);
  FActions.push_back(AAction);
  AAction->FActionList = this;
  Change();
}

// The back pointer is cleared before Change, so a handler that looks at the action finds it
// already out of the list.
void TCustomActionList::RemoveAction(TContainedAction* AAction) {
  auto at = std::find(FActions.begin(), FActions.end(), AAction);
  if (at == FActions.end()) return;
  FActions.erase(at);
  AAction->FActionList = nullptr;
  Change();
}

// Both positions must lie within the list, as SetIndex makes sure. ATo is the final index, counted
// after the removal: moving 0 to 2 in A, B, C, D gives B, C, A, D.
void TCustomActionList::MoveAction(int AFrom, int ATo) {
  if (AFrom == ATo) return;
  TContainedAction* action = FActions[AFrom];
  FActions.erase(FActions.begin() + AFrom);
  FActions.insert(FActions.begin() + ATo, action);
  Change();
}

// Actions owned by another component than ARoot are left out, even though they sit in this list.
void TCustomActionList::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  for (TContainedAction* action : FActions)
    if (action->GetOwner() == ARoot) AProc(action);
}

void TCustomActionList::SetChildOrder(TComponent* AChild, int AOrder) {
  // Children that are not actions of this list are ignored; for the others SetIndex brings AOrder
  // into range.
  if (auto* action = dynamic_cast<TContainedAction*>(AChild); action && action->FActionList == this)
    action->SetIndex(AOrder);
}

void TCustomActionList::Change() { InvokeEvent(FOnChange, this); }

KX_CLASS_INFO(TActionList) {
  C.Property(u"Images", &TActionList::GetImages, &TActionList::SetImages);
  C.Property(u"OnChange", &TActionList::GetOnChange, &TActionList::SetOnChange);
  C.Property(u"OnExecute", &TActionList::GetOnExecute, &TActionList::SetOnExecute);
  C.Property(u"OnUpdate", &TActionList::GetOnUpdate, &TActionList::SetOnUpdate);
}

// --- TActionLink ----------------------------------------------------------------------------

KX_CLASS_INFO(TActionLink) {}

// Null both when the link has no action and when the action is of a plainer type, so the tests
// below cover the two cases at once.
TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }

bool TActionLink::IsCaptionLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHelpContextLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() { return CustomAction() != nullptr; }
