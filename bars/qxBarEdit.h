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

  virtual String GetText() const { return FText; }
  // A different text repaints the controls, fires OnChange and repaints them again.
  virtual void SetText(const String& AValue);
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  // OnChange, not while loading.
  virtual void DoChange();
  void TextChanged();

  String FText;

private:
  TNotifyEvent FOnChange;
};

// Two style slots: the item's and its edit area's.
class TqxCustomBarEdit : public TqxBarWindowItem {
  KX_CLASS(TqxCustomBarEdit, TqxBarWindowItem)
  explicit TqxCustomBarEdit(TComponent* AOwner) : TqxBarWindowItem(AOwner) {
    CreateStylesData(2);
    SetWidth(100);
  }
  TkxStyle* GetStyleEdit() const { return GetStylesData()->GetStyle(1); }
  void SetStyleEdit(TkxStyle* AValue) { GetStylesData()->SetStyle(1, AValue); }
};

class TqxBarEdit : public TqxCustomBarEdit {
  KX_CLASS(TqxBarEdit, TqxCustomBarEdit)
  using TqxCustomBarEdit::TqxCustomBarEdit;
  int GetMaxLength() const { return FMaxLength; }
  // Negative lengths become 0.
  void SetMaxLength(int AValue) { FMaxLength = AValue < 0 ? 0 : AValue; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }

private:
  int FMaxLength = 0;
  bool FReadOnly = false;
};
