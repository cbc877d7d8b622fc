#pragma once
// An item that shows its caption and does nothing when clicked.

#include "bars/qxBarItem.h"

class TqxBarLabel : public TqxBarItem {
  KX_CLASS(TqxBarLabel, TqxBarItem)
  explicit TqxBarLabel(TComponent* AOwner) : TqxBarItem(AOwner) { SetShowCaption(true); }
};
