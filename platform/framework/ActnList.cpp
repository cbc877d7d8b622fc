#include "platform/framework/ActnList.h"

#include <algorithm>

// --- TBasicActionLink -----------------------------------------------------------------------

KX_CLASS_INFO(TBasicActionLink) {}

TBasicActionLink::TBasicActionLink(TObject*) {}

TBasicActionLink::~TBasicActionLink() {
  if (FAction) FAction->UnRegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
  TBasicAction* action = FAction;
  if (!action) return false;
  action->SetActionComponent(AComponent);
  try {
    bool result = action->Execute();
    // The handler may have taken the action away from this link, or freed it.
    if (FAction) FAction->SetActionComponent(nullptr);
    return result;
  } catch (...) {
    if (FAction) FAction->SetActionComponent(nullptr);
    throw;
  }
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::SetAction(TBasicAction* AValue) {
  if (AValue == FAction) return;
  if (FAction) FAction->UnRegisterChanges(this);
  FAction = AValue;
  if (AValue) AValue->RegisterChanges(this);
}

void TBasicActionLink::Change() { InvokeEvent(FOnChange, FAction); }

// --- TBasicAction ---------------------------------------------------------------------------

KX_CLASS_INFO(TBasicAction) {}

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
  // Clients that did not let go on the free notification keep their links, without an action.
  while (!FClients.empty()) UnRegisterChanges(FClients.back());
}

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

void TBasicAction::RegisterChanges(TBasicActionLink* AValue) {
  AValue->FAction = this;
  FClients.push_back(AValue);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* AValue) {
  auto at = std::find(FClients.begin(), FClients.end(), AValue);
  if (at == FClients.end()) return;
  AValue->FAction = nullptr;
  FClients.erase(at);
}

void TBasicAction::SetActionComponent(TComponent* AValue) {
  if (AValue == FActionComponent) return;
  if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
  FActionComponent = AValue;
  if (FActionComponent) FActionComponent->FreeNotification(this);
}

void TBasicAction::SetOnExecute(const TNotifyEvent& AValue) {
  if (AValue == FOnExecute) return;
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

// --- TCustomAction --------------------------------------------------------------------------

KX_CLASS_INFO(TCustomAction) {}

TCustomAction::TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}

bool TCustomAction::Execute() {
  Update();
  return FEnabled && inherited::Execute();
}

bool TCustomAction::DoHint(String& AHintStr) {
  bool result = true;
  if (FOnHint) FOnHint(AHintStr, result);
  return result;
}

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
void TCustomAction::SetChecked(bool AValue) { SetLinked(FChecked, AValue, &TActionLink::SetChecked); }
void TCustomAction::SetEnabled(bool AValue) { SetLinked(FEnabled, AValue, &TActionLink::SetEnabled); }
void TCustomAction::SetHint(const String& AValue) { SetLinked(FHint, AValue, &TActionLink::SetHint); }
void TCustomAction::SetImageIndex(int AValue) { SetLinked(FImageIndex, AValue, &TActionLink::SetImageIndex); }
void TCustomAction::SetShortCut(TShortCut AValue) { SetLinked(FShortCut, AValue, &TActionLink::SetShortCut); }
void TCustomAction::SetVisible(bool AValue) { SetLinked(FVisible, AValue, &TActionLink::SetVisible); }

KX_CLASS_INFO(TAction) {
  C.Property(u"Caption", &TAction::GetCaption, &TAction::SetCaption);
  C.Property(u"Checked", &TAction::GetChecked, &TAction::SetChecked).Default(false);
  C.Property(u"Enabled", &TAction::GetEnabled, &TAction::SetEnabled).Default(true);
  C.Property(u"Hint", &TAction::GetHint, &TAction::SetHint);
  C.Property(u"ImageIndex", &TAction::GetImageIndex, &TAction::SetImageIndex).Default(-1);
  C.Property(u"ShortCut", &TAction::GetShortCut, &TAction::SetShortCut).Default(0);
  C.Property(u"Visible", &TAction::GetVisible, &TAction::SetVisible).Default(true);
  C.Property(u"OnExecute", &TAction::GetOnExecute, &TAction::SetOnExecute);
  C.Property(u"OnHint", &TAction::GetOnHint, &TAction::SetOnHint);
  C.Property(u"OnUpdate", &TAction::GetOnUpdate, &TAction::SetOnUpdate);
}

// --- TActionLink ----------------------------------------------------------------------------

KX_CLASS_INFO(TActionLink) {}

TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }

bool TActionLink::IsCaptionLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() { return CustomAction() != nullptr; }
