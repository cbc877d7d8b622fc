/*
 * Carries an action's changes into a bar item, value by value, for as long as the item still shows
 * what the action supplied. Each setter first asks its matching test, which wants the inherited
 * test to pass and the item's present value to match the action's. The tests read the action's
 * current value, so a setter takes effect only if it runs before the action stores the new one.
 */
#include "bars/qxBarItemActionLink.h"

#include "bars/qxBarButton.h"
#include "bars/qxBarRoutines.h"
#include "foundation/qxExceptions.h"

KX_CLASS_INFO(TqxBarItemActionLink) {}

// A virtual call made by the base constructor cannot reach this class's override, and FClient gets
// its initializer after the base is built, so the client is assigned here.
TqxBarItemActionLink::TqxBarItemActionLink(TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }

void TqxBarItemActionLink::AssignClient(TObject* AClient) {
  // Null fails the cast too, so a constructed link has a client and the methods below use FClient
  // unchecked.
  FClient = dynamic_cast<TqxBarItem*>(AClient);
  if (FClient == nullptr) throw EqxException(u"TqxBarItemActionLink needs a bar item");
}

bool TqxBarItemActionLink::IsCaptionLinked() {
  return inherited::IsCaptionLinked() && FClient->GetCaption() == CustomAction()->GetCaption();
}

bool TqxBarItemActionLink::IsCheckedLinked() {
  auto* button = dynamic_cast<TqxBarButton*>(FClient);
  return inherited::IsCheckedLinked() && button != nullptr &&
         button->GetDown() == CustomAction()->GetChecked();
}

bool TqxBarItemActionLink::IsEnabledLinked() {
  return inherited::IsEnabledLinked() && FClient->GetEnabled() == CustomAction()->GetEnabled();
}

bool TqxBarItemActionLink::IsHelpContextLinked() {
  return inherited::IsHelpContextLinked() && FClient->GetHelpContext() == CustomAction()->GetHelpContext();
}

bool TqxBarItemActionLink::IsHintLinked() {
  // With the caption "&Open..." and the hint "Open" the hint counts as linked even when the
  // action's hint differs.
  return inherited::IsHintLinked() &&
         (FClient->GetHint() == CustomAction()->GetHint() || FClient->HintFollowsCaption());
}

bool TqxBarItemActionLink::IsImageIndexLinked() {
  return inherited::IsImageIndexLinked() &&
         FClient->GetCustomizationImageIndex() == CustomAction()->GetImageIndex();
}

bool TqxBarItemActionLink::IsShortCutLinked() {
  return inherited::IsShortCutLinked() && FClient->GetShortCut() == CustomAction()->GetShortCut();
}

bool TqxBarItemActionLink::IsVisibleLinked() {
  return inherited::IsVisibleLinked() &&
         FClient->GetVisible() == qxBarBooleanToItemVisible(CustomAction()->GetVisible());
}

bool TqxBarItemActionLink::IsOnExecuteLinked() {
  return inherited::IsOnExecuteLinked() && FAction != nullptr &&
         FClient->GetOnClick() == FAction->GetOnExecute();
}

void TqxBarItemActionLink::SetCaption(const String& AValue) {
  if (IsCaptionLinked()) FClient->SetCaption(AValue);
}

void TqxBarItemActionLink::SetChecked(bool AValue) {
  // The test has already found a TqxBarButton behind FClient, which makes the static_cast valid.
  if (IsCheckedLinked()) static_cast<TqxBarButton*>(FClient)->SetDown(AValue);
}

void TqxBarItemActionLink::SetEnabled(bool AValue) {
  if (IsEnabledLinked()) FClient->SetEnabled(AValue);
}

void TqxBarItemActionLink::SetHelpContext(THelpContext AValue) {
  if (IsHelpContextLinked()) FClient->SetHelpContext(AValue);
}

void TqxBarItemActionLink::SetHint(const String& AValue) {
  if (IsHintLinked()) FClient->SetHint(AValue);
}

void TqxBarItemActionLink::SetImageIndex(int AValue) {
  if (IsImageIndexLinked()) FClient->SetCustomizationImageIndex(AValue);
}

void TqxBarItemActionLink::SetShortCut(TShortCut AValue) {
  if (IsShortCutLinked()) FClient->SetShortCut(AValue);
}

void TqxBarItemActionLink::SetVisible(bool AValue) {
  if (IsVisibleLinked()) FClient->SetVisible(qxBarBooleanToItemVisible(AValue));
}

void TqxBarItemActionLink::SetOnExecute(const TNotifyEvent& AValue) {
  if (IsOnExecuteLinked()) FClient->SetOnClick(AValue);
}
