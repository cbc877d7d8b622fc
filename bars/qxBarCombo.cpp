#include "bars/qxBarCombo.h"

#include "platform/rtl/StrRoutines.h"

KX_CLASS_INFO(TCustomqxBarCombo) {}
KX_CLASS_INFO(TqxBarCustomCombo) {
  using C_ = TqxBarCustomCombo;
  C.Property(u"DropDownCount", &C_::GetDropDownCount, &C_::SetDropDownCount).Default(8);
  C.Property(u"DropDownWidth", &C_::GetDropDownWidth, &C_::SetDropDownWidth).Default(0);
}
KX_CLASS_INFO(TqxBarCombo) {
  using C_ = TqxBarCombo;
  C.Property(u"ItemHeight", &C_::GetItemHeight, &C_::SetItemHeight).Default(0);
  C.Property(u"Items", &C_::GetItems, &C_::SetItems);
  C.Property(u"Sorted", &C_::GetSorted, &C_::SetSorted).Default(false);
  C.Property(u"ItemIndex", &C_::GetItemIndex, &C_::SetItemIndex).Default(-1);
}

TqxBarCustomCombo::TqxBarCustomCombo(TComponent* AOwner)
    : TCustomqxBarCombo(AOwner), FItems(std::make_unique<TStringList>()) {
  FItems->SetOnChange(TNotifyEvent(this, &TqxBarCustomCombo::ItemsChanged));
}

TqxBarCustomCombo::~TqxBarCustomCombo() { FItems->SetOnChange(nullptr); }

void TqxBarCustomCombo::SetItemIndex(int AValue) {
  if (AValue < 0 || AValue >= FItems->GetCount()) AValue = -1;
  FItemIndex = AValue;
  const String text = AValue >= 0 ? FItems->Get(AValue) : String();
  if (text != FText) {
    FText = text;
    TextChanged();
  } else if (!GetComponentState().Contains(csLoading)) {
    RepaintControls();
    DoChange();
  }
}

void TqxBarCustomCombo::SetText(const String& AValue) {
  if (FItemIndex < 0 || FItemIndex >= FItems->GetCount() || FItems->Get(FItemIndex) != AValue)
    FItemIndex = FItems->IndexOf(AValue);
  TCustomqxBarCombo::SetText(AValue);
}

void TqxBarCustomCombo::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  FSorted = AValue;
  FItems->SetSorted(AValue);
}

void TqxBarCustomCombo::ItemsChanged(TObject*) { FItemIndex = FItems->IndexOf(FText); }

int TqxBarCustomCombo::FindItemByPrefix(const String& AText) const {
  const String text = AnsiUpperCase(AText);
  int result = -1;
  std::size_t longest = 0;
  for (int i = 0; i < FItems->GetCount(); ++i) {
    const String entry = AnsiUpperCase(FItems->Get(i));
    std::size_t common = 0;
    while (common < text.size() && common < entry.size() && text[common] == entry[common]) ++common;
    if (common > longest) {
      longest = common;
      result = i;
    }
  }
  return result;
}
