#pragma once
// Items that open a menu of their own links instead of being clicked.

#include "bars/qxBarButton.h"

class TCustomqxBarSubItem : public TqxBarButtonLikeItem {
  KX_CLASS(TCustomqxBarSubItem, TqxBarButtonLikeItem)
  using TqxBarButtonLikeItem::TqxBarButtonLikeItem;
  bool AcceptsClick() override { return false; }
};

class TqxBarSubItem : public TCustomqxBarSubItem {
  KX_CLASS(TqxBarSubItem, TCustomqxBarSubItem)
  using TCustomqxBarSubItem::TCustomqxBarSubItem;
};
