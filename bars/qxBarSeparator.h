#pragma once
// A separator line in a menu. Menus drop separators that would end the list or stand twice in
// a row.

#include "bars/qxBarItem.h"

class TqxBarSeparator : public TqxBarItem {
  KX_CLASS(TqxBarSeparator, TqxBarItem)
  using TqxBarItem::TqxBarItem;
};
