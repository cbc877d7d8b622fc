#pragma once
// The options of the menu items shown from one link list; an option the list does not set
// itself comes from the list of the parent menu.

#include "bars/qxBarTypes.h"
#include "platform/framework/Persistent.h"
#include "platform/rtl/Variant.h"

class TqxBarItemLinks;

class TqxBarItemOptions : public TPersistent {
  KX_CLASS(TqxBarItemOptions, TPersistent)
  explicit TqxBarItemOptions(TqxBarItemLinks* AItemLinks) : FItemLinks(AItemLinks) {}
  void Assign(TPersistent* ASource) override;

  TqxBarItemOptionValues GetAssignedValues() const { return FAssignedValues; }
  void SetAssignedValues(TqxBarItemOptionValues AValue) { FAssignedValues = AValue; }
  bool GetShowDescriptions() const { return FShowDescriptions; }
  void SetShowDescriptions(bool AValue);
  bool GetShowShortCuts() const { return FShowShortCuts; }
  void SetShowShortCuts(bool AValue);
  TqxBarMenuItemSize GetSize() const { return FSize; }
  void SetSize(TqxBarMenuItemSize AValue);
  TqxBarItemLinks* GetItemLinks() const { return FItemLinks; }
  // The value set for AOption, else its list's default.
  Variant GetValue(TqxBarItemOptionValue AOption) const;

private:
  TqxBarItemLinks* FItemLinks;
  TqxBarItemOptionValues FAssignedValues;
  bool FShowDescriptions = false;
  bool FShowShortCuts = true;
  TqxBarMenuItemSize FSize = misNormal;
};
