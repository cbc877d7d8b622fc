#include "bars/qxBarCombo.h"

#include "platform/rtl/StrRoutines.h"

KX_CLASS_INFO(TCustomqxBarCombo) {}
KX_CLASS_INFO(TqxBarCustomCombo) {}
KX_CLASS_INFO(TqxBarCombo) {}

TqxBarCustomCombo::TqxBarCustomCombo(TComponent* AOwner)
    : TCustomqxBarCombo(AOwner), FItems(std::make_unique<TStringList>()) {}

TqxBarCustomCombo::~TqxBarCustomCombo() = default;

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
