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
  void SetItems(TStrings* AValue) { FItems->Assign(AValue); }
  int GetItemIndex() const { return FItemIndex; }
  // Indexes outside the entries become -1; the text follows (empty for -1), and OnChange fires
  // even when the text stays.
  void SetItemIndex(int AValue);
  // The index follows a text that is no longer its entry's.
  void SetText(const String& AValue) override;
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool AValue);
  int GetDropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int AValue) { FDropDownCount = AValue; }
  int GetDropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int AValue) { FDropDownWidth = AValue; }
  int GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(int AValue) { FItemHeight = AValue; }
  // The entry sharing the longest prefix with AText, letter case aside (the first of equals);
  // -1 when no entry begins with AText's first letter.
  int FindItemByPrefix(const String& AText) const;

private:
  // A change of the entries looks for the text among them again.
  void ItemsChanged(TObject* ASender);

  int FDropDownCount = 8;
  int FDropDownWidth = 0;
  int FItemHeight = 0;
  int FItemIndex = -1;
  std::unique_ptr<TStringList> FItems;
  bool FSorted = false;
};

class TqxBarCombo : public TqxBarCustomCombo {
  KX_CLASS(TqxBarCombo, TqxBarCustomCombo)
  using TqxBarCustomCombo::TqxBarCustomCombo;
};
