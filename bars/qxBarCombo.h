#pragma once
// The combo items: an edit with a drop-down window, and the one whose drop-down window lists strings.

#include <memory>

#include "bars/qxBarEdit.h"
#include "platform/framework/StringList.h"

class TCustomqxBarCombo : public TqxBarEdit {
  KX_CLASS(TCustomqxBarCombo, TqxBarEdit)
  using TqxBarEdit::TqxBarEdit;
};

class TqxBarCustomCombo : public TCustomqxBarCombo {
  KX_CLASS(TqxBarCustomCombo, TCustomqxBarCombo)
  explicit TqxBarCustomCombo(TComponent* AOwner);
  ~TqxBarCustomCombo() override;

  TStrings* GetItems() const { return FItems.get(); }
  // The entry sharing the longest prefix with AText, letter case aside (the first of equals);
  // -1 when no entry begins with AText's first letter.
  int FindItemByPrefix(const String& AText) const;

private:
  std::unique_ptr<TStringList> FItems;
};

class TqxBarCombo : public TqxBarCustomCombo {
  KX_CLASS(TqxBarCombo, TqxBarCustomCombo)
  using TqxBarCustomCombo::TqxBarCustomCombo;
};
