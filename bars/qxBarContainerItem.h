#pragma once
// Items whose links expand, in a menu, into a list of entries made on demand: the strings of a
// list item, or a container item's own links.

#include "bars/qxBarSubItem.h"

class TCustomqxBarContainerItem : public TCustomqxBarSubItem {
  KX_CLASS(TCustomqxBarContainerItem, TCustomqxBarSubItem)
  using TCustomqxBarSubItem::TCustomqxBarSubItem;
};

class TqxBarListItem : public TCustomqxBarContainerItem {
  KX_CLASS(TqxBarListItem, TCustomqxBarContainerItem)
  using TCustomqxBarContainerItem::TCustomqxBarContainerItem;
};

class TqxBarContainerItem : public TCustomqxBarContainerItem {
  KX_CLASS(TqxBarContainerItem, TCustomqxBarContainerItem)
  using TCustomqxBarContainerItem::TCustomqxBarContainerItem;
};
