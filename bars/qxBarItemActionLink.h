#pragma once
// The link between a bar item and its action: the action's changes reach the item while the item
// still shows the action's value.

#include "platform/framework/ActnList.h"

class TqxBarItem;

class TqxBarItemActionLink : public TActionLink {
  KX_CLASS(TqxBarItemActionLink, TActionLink)
  explicit TqxBarItemActionLink(TObject* AClient);

  bool IsCaptionLinked() override;
  // Only a button's Down follows the action's Checked.
  bool IsCheckedLinked() override;
  bool IsEnabledLinked() override;
  bool IsHelpContextLinked() override;
  // Also while the item's hint is the one its caption gave it.
  bool IsHintLinked() override;
  bool IsImageIndexLinked() override;
  bool IsShortCutLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  void SetCaption(const String& AValue) override;
  void SetChecked(bool AValue) override;
  void SetEnabled(bool AValue) override;
  void SetHelpContext(THelpContext AValue) override;
  void SetHint(const String& AValue) override;
  void SetImageIndex(int AValue) override;
  void SetShortCut(TShortCut AValue) override;
  void SetVisible(bool AValue) override;
  void SetOnExecute(const TNotifyEvent& AValue) override;

protected:
  // The client must be a bar item.
  void AssignClient(TObject* AClient) override;
  TqxBarItem* FClient = nullptr;
};
using TqxBarItemActionLinkClass = TClassOf<TqxBarItemActionLink>;
