#pragma once
// A separator line in a menu. Menus drop separators that would end the list or stand twice in
// a row.

#include "bars/qxBarLabel.h"

class TqxBarSeparator : public TqxBarLabel {
  KX_CLASS(TqxBarSeparator, TqxBarLabel)
  using TqxBarLabel::TqxBarLabel;
  // Only in menus.
  bool CanBePlacedOn(bool AInMenu, TqxBar* ABar, String& AErrorText) override;
  String GetDefaultCaption() const override;
  TqxBarCustomizationActions GetAllowedCustomizationActions() override {
    return TqxBarLabel::GetAllowedCustomizationActions() - caChangeRecentList;
  }
};
