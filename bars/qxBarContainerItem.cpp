#include "bars/qxBarContainerItem.h"

KX_CLASS_INFO(TCustomqxBarContainerItem) {}
KX_CLASS_INFO(TqxBarListItem) {}
KX_CLASS_INFO(TqxBarContainerItem) {}

namespace {

const String kGroupBreak = u"-";

} // namespace

TqxBarListItem::TqxBarListItem(TComponent* AOwner)
    : TCustomqxBarContainerItem(AOwner), FItems(std::make_unique<TStringList>()) {}

TqxBarListItem::~TqxBarListItem() = default;

int TqxBarListItem::GetDataIndex() const {
  if (FItemIndex < 0 || FItemIndex >= FItems->GetCount()) return -1;
  int result = 0;
  for (int i = 0; i < FItemIndex; ++i)
    if (FItems->Get(i) != kGroupBreak) ++result;
  return result;
}

void TqxBarListItem::SetDataIndex(int AValue) {
  for (int i = 0, entry = 0; i < FItems->GetCount(); ++i) {
    if (FItems->Get(i) == kGroupBreak) continue;
    if (entry++ == AValue) {
      SetItemIndex(i);
      return;
    }
  }
  SetItemIndex(-1);
}

String TqxBarListItem::EntryNumberPrefix(int AEntry) const {
  if (!FShowNumbers) return String();
  const char16_t number =
      AEntry < 9 ? static_cast<char16_t>(u'1' + AEntry) : static_cast<char16_t>(u'A' + AEntry - 9);
  return String(u"&") + number + u" ";
}
