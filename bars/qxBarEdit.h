#pragma once
// Items that host an editor window in their controls (window items), and the edit item.
// They are not clicked: they take the focus.

#include "bars/qxBarItem.h"

class TqxBarWindowItem : public TqxBarItem {
  KX_CLASS(TqxBarWindowItem, TqxBarItem)
  using TqxBarItem::TqxBarItem;
  bool AcceptsClick() override { return false; }
  // On a vertical bar the links show a button instead of the editor.
  TqxBarItemControlClass GetControlClass(bool AIsVertical) override;
};

class TqxCustomBarEdit : public TqxBarWindowItem {
  KX_CLASS(TqxCustomBarEdit, TqxBarWindowItem)
  using TqxBarWindowItem::TqxBarWindowItem;
};

class TqxBarEdit : public TqxCustomBarEdit {
  KX_CLASS(TqxBarEdit, TqxCustomBarEdit)
  using TqxCustomBarEdit::TqxCustomBarEdit;
};
