/*
 * Watches the styles held by an item's slots and reports how far a change reaches. SetStyle and
 * the two listener callbacks lead to UpdateSlot, which compares the slot's copied values with the
 * style's present ones, renews the copy and passes the weight of the difference to
 * NotifyStyleChange. That calls the handler at once, or under a lock keeps the heaviest kind until
 * LockChanges releases the last lock.
 */
#include "bars/qxBarItemStyles.h"

#include "platform/framework/Consts.h"

KX_CLASS_INFO(TqxBarItemStylesData) {}

namespace {

// Compares the same six attributes that font_data copies; the two must stay in step, or font
// changes would go unnoticed or be reported each time.
bool same_font(const TFontData& AData, const TFont* AFont) {
  return AData.Height == AFont->GetHeight() && AData.Orientation == AFont->GetOrientation() &&
         AData.Pitch == AFont->GetPitch() && AData.Style == AFont->GetStyle() &&
         AData.Charset == AFont->GetCharset() && AData.Name == AFont->GetName();
}

TFontData font_data(const TFont* AFont) {
  TFontData result;
  result.Height = AFont->GetHeight();
  result.Pitch = AFont->GetPitch();
  result.Style = AFont->GetStyle();
  result.Charset = AFont->GetCharset();
  result.Orientation = AFont->GetOrientation();
  result.Name = AFont->GetName();
  return result;
}

// Whether the value behind AFlag changed: assigned before or now, and, when both, different.
template <class ASame>
bool value_changed(TkxStyleValues AOld, TkxStyleValues ANew, TkxStyleValue AFlag, ASame ASameValue) {
  if (!AOld.Contains(AFlag) && !ANew.Contains(AFlag)) return false;
  return !(AOld.Contains(AFlag) && ANew.Contains(AFlag)) || !ASameValue();
}

} // namespace

TqxBarItemStylesData::TqxBarItemStylesData(TPersistent* AOwner, int AStyleCount)
    : TkxInterfacedPersistent(AOwner), FStylesData(AStyleCount) {}

TqxBarItemStylesData::~TqxBarItemStylesData() {
  // Set first, so that the slots drop their styles and listeners without raising a change event.
  FIsDestroying = true;
  for (int i = 0; i < GetStyleCount(); ++i) SetStyle(i, nullptr);
}

int TqxBarItemStylesData::SlotsHolding(TkxStyle* AStyle) const {
  int result = 0;
  for (const TqxBarItemStyleData& slot : FStylesData)
    if (slot.Style == AStyle) ++result;
  return result;
}

std::size_t TqxBarItemStylesData::CheckIndex(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetStyleCount()) throw EListError(Consts::SListIndexError, {AIndex});
  return static_cast<std::size_t>(AIndex);
}

void TqxBarItemStylesData::SetStyle(int AIndex, TkxStyle* AStyle) {
  TkxStyle* old = GetStyle(AIndex);
  if (old == AStyle) return;
  FStylesData[AIndex].Style = AStyle;
  // The slot already holds the new style when the counts are taken. With a style in slots 0 and 2,
  // clearing slot 0 leaves one holder and the listener stays; clearing slot 2 leaves none and it
  // goes.
  if (old != nullptr && SlotsHolding(old) == 0) old->RemoveListener(this);
  if (AStyle != nullptr && SlotsHolding(AStyle) == 1) AStyle->AddListener(this);
  UpdateSlot(AIndex);
}

void TqxBarItemStylesData::UpdateSlot(int AIndex) {
  if (FIsDestroying) return;
  TqxBarItemStyleData& slot = FStylesData[AIndex];
  TkxStyle* style = slot.Style;
  const TkxStyleValues oldValues = slot.AssignedValues;
  const TkxStyleValues newValues = style != nullptr ? style->GetAssignedValues() : TkxStyleValues();
  // The comparisons must run before the copy below is renewed. Their lambdas run only when the
  // value is assigned both before and now, so a null style, which assigns nothing, is never
  // dereferenced.
  const bool colorChanged = value_changed(
      oldValues, newValues, svColor, [&] { return ColorToRGB(slot.Color) == ColorToRGB(style->GetColor()); });
  const bool fontChanged =
      value_changed(oldValues, newValues, svFont, [&] { return same_font(slot.FontData, style->GetFont()); });
  const bool textColorChanged = value_changed(oldValues, newValues, svTextColor, [&] {
    return ColorToRGB(slot.TextColor) == ColorToRGB(style->GetTextColor());
  });
  slot.AssignedValues = newValues;
  if (style != nullptr) {
    slot.Color = style->GetColor();
    slot.FontData = font_data(style->GetFont());
    slot.TextColor = style->GetTextColor();
  }
  if (fontChanged)
    NotifyStyleChange(sckStructure);
  else if (colorChanged || textColorChanged)
    NotifyStyleChange(sckDrawing);
}

void TqxBarItemStylesData::NotifyStyleChange(TqxBarItemStyleChangeKind AKind) {
  if (FChangeEventLockCount == 0) {
    if (FOnChange) FOnChange(AKind);
  } else if (FChangeKind != sckStructure) {
    // A structure change, once noted, is not lowered by a later drawing change.
    FChangeKind = AKind;
  }
}

void TqxBarItemStylesData::LockChanges(bool ALock) {
  if (ALock) {
    // Only the outermost lock clears the kind; a nested one keeps what has been noted.
    if (FChangeEventLockCount++ == 0) FChangeKind = sckNone;
    return;
  }
  if (--FChangeEventLockCount == 0 && FChangeKind != sckNone) NotifyStyleChange(FChangeKind);
}

void TqxBarItemStylesData::HandleStyleChange(TkxCustomStyle* AStyle) {
  // The lock turns the updates of several slots holding this style into one event.
  LockChanges(true);
  try {
    for (int i = 0; i < GetStyleCount(); ++i)
      if (FStylesData[i].Style == AStyle) UpdateSlot(i);
  } catch (...) {
    LockChanges(false);
    throw;
  }
  LockChanges(false);
}

void TqxBarItemStylesData::HandleStyleRemoval(TkxCustomStyle* AStyle) {
  LockChanges(true);
  try {
    for (int i = 0; i < GetStyleCount(); ++i)
      if (FStylesData[i].Style == AStyle) SetStyle(i, nullptr);
  } catch (...) {
    LockChanges(false);
    throw;
  }
  LockChanges(false);
}

TqxBarItemStyleValues qxBarGetStyleValues(TkxStyle* AStyle) {
  TqxBarItemStyleValues result;
  if (AStyle == nullptr) return result;
  const TkxStyleValues assigned = AStyle->GetAssignedValues();
  if (assigned.Contains(svBitmap)) result.Bitmap = AStyle->GetBitmap();
  if (assigned.Contains(svColor)) result.Color = AStyle->GetColor();
  if (assigned.Contains(svFont)) result.Font = AStyle->GetFont();
  if (assigned.Contains(svTextColor)) result.TextColor = AStyle->GetTextColor();
  return result;
}
