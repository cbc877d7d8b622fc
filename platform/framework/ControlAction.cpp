// A control's action: its link, the values the action gives the control, and the stored rules of
// the linked properties.

#include "platform/framework/Controls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/Format.h"

// --- TControlActionLink ---------------------------------------------------------------------

KX_CLASS_INFO(TControlActionLink) {}

// AssignClient is called here because a virtual call made inside the base constructor cannot reach
// this class, and FClient would stay unset.
TControlActionLink::TControlActionLink(TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }

// A client that is not a TControl leaves FClient null. The link tests below use FClient without
// checking it, so a link needs a real control, as SetAction passes.
void TControlActionLink::AssignClient(TObject* AClient) { FClient = dynamic_cast<TControl*>(AClient); }

// A property counts as linked while control and action hold the same value. If both captions are
// "Save", the control follows the action; once its caption is "Save all", it keeps its own. The
// inherited test runs first and guards the use of CustomAction.
bool TControlActionLink::IsCaptionLinked() {
  return inherited::IsCaptionLinked() && FClient->GetCaption() == CustomAction()->GetCaption();
}

bool TControlActionLink::IsEnabledLinked() {
  return inherited::IsEnabledLinked() && FClient->GetEnabled() == CustomAction()->GetEnabled();
}

bool TControlActionLink::IsHintLinked() {
  return inherited::IsHintLinked() && FClient->GetHint() == CustomAction()->GetHint();
}

bool TControlActionLink::IsVisibleLinked() {
  return inherited::IsVisibleLinked() && FClient->GetVisible() == CustomAction()->GetVisible();
}

bool TControlActionLink::IsOnExecuteLinked() {
  return inherited::IsOnExecuteLinked() && FAction && FClient->GetOnClick() == FAction->GetOnExecute();
}

void TControlActionLink::SetCaption(const String& AValue) {
  // The test compares with the action's present value, so the new value must arrive here before
  // the action stores it; afterwards the two would differ and the control would be skipped. The
  // other setters depend on the same order.
  if (IsCaptionLinked()) FClient->SetCaption(AValue);
}

void TControlActionLink::SetEnabled(bool AValue) {
  if (IsEnabledLinked()) FClient->SetEnabled(AValue);
}

void TControlActionLink::SetHint(const String& AValue) {
  if (IsHintLinked()) FClient->SetHint(AValue);
}

void TControlActionLink::SetVisible(bool AValue) {
  if (IsVisibleLinked()) FClient->SetVisible(AValue);
}

void TControlActionLink::SetOnExecute(const TNotifyEvent& AValue) {
  if (IsOnExecuteLinked()) FClient->SetOnClick(AValue);
}

bool TControlActionLink::DoShowHint(String& AHintStr) {
  auto* action = CustomAction();
  if (!action) return true;
  // The action's OnHint may free the action, or the control (and this link) with its form.
  const detail::component_watch actionWatch(action);
  // The watch is tested right after DoHint, before the action is used again. The shortcut is added
  // just for a nonempty hint: "Save" with Ctrl+S becomes "Save (Ctrl+S)".
  if (action->DoHint(AHintStr) && actionWatch.alive() && Application && Application->GetHintShortCuts() &&
      action->GetShortCut() != 0 && !AHintStr.empty())
    AHintStr = Format(u"%s (%s)", {AHintStr, ShortCutToText(action->GetShortCut())});
  return true;
}

// --- TControl -------------------------------------------------------------------------------

TBasicAction* TControl::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

void TControl::SetAction(TBasicAction* AValue) {
  if (!AValue) {
    FreeAndNil(FActionLink);
    FControlStyle.Exclude(csActionClient);
    return;
  }
  FControlStyle.Include(csActionClient);
  // An existing link is reused for a new action. GetActionLinkClass lets a derived control supply
  // its own kind of link.
  if (!FActionLink) FActionLink = GetActionLinkClass().Create(static_cast<TObject*>(this));
  FActionLink->SetAction(AValue);
  FActionLink->SetOnChange(TNotifyEvent(this, &TControl::DoActionChange));
  // An action still loading sets ACheckDefaults, so its values do not overwrite what the control
  // already has.
  ActionChange(AValue, AValue->GetComponentState().Contains(csLoading));
  AValue->FreeNotification(this);
}

TControlActionLinkClass TControl::GetActionLinkClass() const { return TControlActionLink::StaticClass(); }

void TControl::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

void TControl::DoActionChange(TObject* ASender) {
  // A notice from an action that is no longer the linked one is ignored.
  if (ASender && ASender == GetAction()) ActionChange(ASender, false);
}

void TControl::ActionChange(TObject* ASender, bool ACheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(ASender);
  if (!action) return;
  // With ACheckDefaults, a value is taken over just where the control's looks untouched: a caption
  // that is empty or equals the name, an empty hint, no OnClick, and Enabled or Visible still
  // true. Without it, the action's values replace the control's.
  if (!ACheckDefaults || GetCaption().empty() || GetCaption() == GetName()) SetCaption(action->GetCaption());
  if (!ACheckDefaults || GetEnabled()) SetEnabled(action->GetEnabled());
  if (!ACheckDefaults || FHint.empty()) SetHint(action->GetHint());
  if (!ACheckDefaults || FVisible) SetVisible(action->GetVisible());
  if (!ACheckDefaults || !FOnClick) SetOnClick(action->GetOnExecute());
}

bool TControl::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
bool TControl::IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TControl::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TControl::IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
bool TControl::IsOnClickStored() const { return !FActionLink || !FActionLink->IsOnExecuteLinked(); }
