// The text editor's view data: where its text goes, with which layout flags and selection colours,
// and how large the text makes the editor.

#include <algorithm>

#include "editors/kxEdit.h"
#include "editors/kxTextEditViewInfo.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxCore.h"

namespace {

// Flags that move the text block away from the top. They are taken out when the block may be
// taller than its area, or when only its height is wanted.
constexpr DWORD kVertAlignmentFlags = kxtoCenterY | kxtoBottom;

// Turns single-line flags into wrapping ones. The single-line flag has to go, since word break
// alone would leave both set; alignment flags pass through unchanged, so callers strip those
// themselves where needed.
DWORD multi_line(DWORD AFlags) { return (AFlags & ~kxtoSingleLine) | kxtoWordBreak | kxtoEditControl; }

// The complementary colour, used when only one of the two selection colours is given: 0x336699
// becomes 0xCC9966. ColorToRGB comes first because a system colour constant is an index, not a set
// of channels that can be flipped.
TColor inverted(TColor AColor) { return static_cast<TColor>(ColorToRGB(AColor) ^ 0xFFFFFF); }

// Far enough for any text, and still safe to add offsets to.
constexpr int kEndless = MaxInt / 4;

} // namespace

KX_CLASS_INFO(TkxCustomTextEditViewData) {}

// Caches whether the provider already formats the value; ConvertEditValueToText picks its path by
// this field, so it has to be refreshed whenever the properties are read again.
void TkxCustomTextEditViewData::InitFromProperties() {
  inherited::InitFromProperties();
  FIsValueFormatted = FProperties->IsValueFormattedByProvider();
}

// Without an editor the answer is false, which makes the view info paint the text itself and lets
// it draw a focus rectangle.
bool TkxCustomTextEditViewData::IsEditClass() { return FEdit && FEdit->IsEditClass(); }

bool TkxCustomTextEditViewData::IsFixedListOrNoEditStandAlone() {
  const TkxEditEditingStyle style = GetProperties()->EditingStyle();
  return !FIsInplace && (style == esFixedList || style == esNoEdit);
}

// Gives 0 in place, for the other editing styles and for a natively drawn combo box, otherwise 1.
// GetEditContentDefaultSize uses it both to widen the natural size and to narrow the width left
// for wrapping.
int TkxCustomTextEditViewData::GetAlignmentAllowance() {
  if (!IsFixedListOrNoEditStandAlone()) return 0;
  return IsComboBoxStyle() && NativeStyle ? 0 : 1;
}

// --- the calculation -----------------------------------------------------------------------------

void TkxCustomTextEditViewData::Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                          TkxMouseButton Button, TShiftState Shift,
                                          TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  // A handler asked while the buttons are laid out may free the editor, and its view with it.
  const detail::painted_edit_watch edit(FEdit);
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  if (!edit.alive()) return;
  auto* viewInfo = static_cast<TkxCustomTextEditViewInfo*>(AViewInfo);
  viewInfo->DrawSelectionBar = false;
  viewInfo->EditingStyle = GetProperties()->EditingStyle();
  viewInfo->IsEditClass = IsEditClass();
  viewInfo->HasPopupWindow = FEdit && FEdit->HasPopupWindow();

  TRect offsets;
  GetDrawTextOffset(offsets);
  // ClientRect is filled by the inherited calculation, so the text rectangle can only be derived
  // after it. Both names are references, so the assignments below write straight into the view
  // info.
  const TRect& client = viewInfo->ClientRect;
  TRect& textRect = viewInfo->TextRect;
  textRect = {client.Left + offsets.Left, client.Top + offsets.Top, client.Right - offsets.Right,
              client.Bottom - offsets.Bottom};
  if (!FIsInplace && ACanvas) {
    const int textHeight = kxTextMetricHeight(ACanvas->GetHandle());
    // Offsets can leave less than one line of height, so the bottom grows into the lower offset
    // but never past the client area. With a client 18 high, offsets of 2 and 2 leave 14; a 16
    // pixel font moves the bottom from 16 to min(2 + 16, 18) = 18.
    if (textRect.Height() < textHeight) textRect.Bottom = std::min(textRect.Top + textHeight, client.Bottom);
  }
  viewInfo->MaxLineCount = GetMaxLineCount();
  // Drops the rows laid out for the old rectangle and flags, so that the next DrawText builds them
  // again.
  viewInfo->TextOutData.Initialized = false;
  // Comes after TextRect is final, because MeasureRows compares the wrapped text with its width
  // and height.
  PrepareDrawTextFlags(ACanvas, viewInfo);
}

void TkxCustomTextEditViewData::PrepareDrawTextFlags(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo) {
  auto* viewInfo = static_cast<TkxCustomTextEditViewInfo*>(AViewInfo);
  TkxCustomTextEditProperties* properties = GetProperties();
  // Wrapping is considered only with a canvas to measure on, when the properties allow it and when
  // automatic height is both supported and switched on. Otherwise the flags from GetDrawTextFlags
  // stand as they are.
  if (ACanvas && !properties->PreventsTextWrapping() &&
      properties->GetSupportedOperations().Contains(esoAutoHeight) && PaintOptions.Contains(epoAutoHeight))
    MeasureRows(ACanvas, viewInfo);
  else
    viewInfo->DrawTextFlags = GetDrawTextFlags();
  // Added last because both branches above assign DrawTextFlags afresh and would lose it.
  if (viewInfo->PaintOptions.Contains(epoShowEndEllipsis)) viewInfo->DrawTextFlags |= kxtoEndEllipsis;
  viewInfo->ComboBoxStyle = IsComboBoxStyle();
}

// Lays the text out as if it could wrap and switches the view info to multi-line flags only if
// that gives more than one row. A text that fits on one row keeps its single-line flags and
// vertical alignment.
void TkxCustomTextEditViewData::MeasureRows(TkxCanvas* ACanvas, TkxCustomTextEditViewInfo* AViewInfo) {
  ACanvas->SetFont(FStyle->GetVisibleFont());
  AViewInfo->DrawTextFlags = GetDrawTextFlags();
  TRect offsets;
  GetDrawTextOffset(offsets);
  TSize correction;
  GetEditContentSizeCorrection(correction);
  const TRect& textRect = AViewInfo->TextRect;
  // Adds back the offsets that Calculate took off, then subtracts the size correction and content
  // offsets instead. With a text width of 96, offsets 2 and 2, a correction of 4 and content
  // offsets 1 and 1, this gives 96 + 4 - 4 - 2 = 94, or 95 when right-aligned.
  const int width = textRect.Width() + offsets.Left + offsets.Right - correction.cx - ContentOffset.Left -
                    ContentOffset.Right + (HorzAlignment == taRightJustify ? 1 : 0);
  HDC dc = ACanvas->GetHandle();
  TkxTextParams params;
  kxTextParamsForDC(dc, multi_line(AViewInfo->DrawTextFlags) | kxtoCalcRowCount, params);
  // At least 1, since it is a divisor on the next line.
  const int rowHeight = std::max(1, params.FullRowHeight);
  // The rows that cover the height, rounded up, plus one, so that building stops early on long
  // texts yet still shows an overflow. For a height of 32 and rows of 16 the limit is 2 + 1 = 3,
  // and 3 * 16 = 48 exceeds 32.
  const int maxRows = (std::max(0, textRect.Height()) + rowHeight - 1) / rowHeight + 1;
  TkxTextRows rows;
  int count = 0;
  const String& text = AViewInfo->Text;
  kxBuildTextRows(dc, text.c_str(), static_cast<int>(text.size()), nullptr, nullptr, maxRows, count, rows, params,
                  {0, 0, std::max(0, width), kEndless});
  if (count <= 1) return;
  AViewInfo->DrawTextFlags = multi_line(AViewInfo->DrawTextFlags);
  // Rows that overflow must start at the top, or centring or bottom alignment would push the first
  // ones out of view. At 16 pixels a row, three rows (48) in a height of 40 lose the vertical
  // flags, while two rows (32) keep them.
  if (count * rowHeight > textRect.Height()) AViewInfo->DrawTextFlags &= ~kVertAlignmentFlags;
}

// Starts from a single line; callers that need wrapping pass the result through multi_line. Left
// and top alignment have no flag here and are simply what remains when none is set.
DWORD TkxCustomTextEditViewData::GetDrawTextFlags() {
  DWORD flags = kxtoSingleLine | kxtoPreventLeftExceed | kxtoPreventTopExceed;
  if (HorzAlignment == taRightJustify)
    flags |= kxtoRight;
  else if (HorzAlignment == taCenter)
    flags |= kxtoCenterX;
  if (VertAlignment == taBottomJustify)
    flags |= kxtoBottom;
  else if (VertAlignment == taVCenter)
    flags |= kxtoCenterY;
  return flags;
}

// The configured offsets, plus one pixel above, below and on one side for a stand-alone fixed-list
// or no-edit view. The side is the right for right-aligned text and the left otherwise, centred
// text included.
void TkxCustomTextEditViewData::GetDrawTextOffset(TRect& R) {
  R = EditContentParams.Offsets;
  if (!IsFixedListOrNoEditStandAlone()) return;
  ++R.Top;
  ++R.Bottom;
  if (HorzAlignment == taRightJustify)
    ++R.Right;
  else
    ++R.Left;
}

void TkxCustomTextEditViewData::GetClientExtent(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo, TRect& R) {
  inherited::GetClientExtent(ACanvas, AViewInfo, R);
  // Adjusts the extent the inherited method has just computed, so it has to follow that call.
  if (!FIsInplace && IsComboBoxStyle() && NativeStyle) ++R.Right;
}

void TkxCustomTextEditViewData::SetupButtonThemeInfo(TkxEditButtonViewInfo* AButtonViewInfo) {
  inherited::SetupButtonThemeInfo(AButtonViewInfo);
  TkxEditButtonViewInfoData& data = AButtonViewInfo->Data;
  // Overrides the state chosen by the inherited call, so it must run after it. State 4 is left
  // alone; any other state becomes 1 for these stand-alone native fixed lists.
  if (NativeStyle && qxPlatformVistaOrLater && !FIsInplace && GetProperties()->EditingStyle() == esFixedList &&
      data.ComboBoxStyle && data.NativeState != 4)
    data.NativeState = 1;
}

// --- values to drawn text ------------------------------------------------------------------------

void TkxCustomTextEditViewData::EditValueToDrawValue(const Variant& AEditValue, TkxCustomEditViewInfo* AViewInfo) {
  auto* viewInfo = static_cast<TkxCustomTextEditViewInfo*>(AViewInfo);
  // Preview mode shows no text, but the selection fields are still filled in below.
  if (PreviewMode)
    viewInfo->Text.clear();
  else
    EditValueToText(AEditValue, viewInfo->Text);
  PrepareSelection(AViewInfo);
}

void TkxCustomTextEditViewData::DisplayValueToDrawValue(const Variant& ADisplayValue,
                                                        TkxCustomEditViewInfo* AViewInfo) {
  auto* viewInfo = static_cast<TkxCustomTextEditViewInfo*>(AViewInfo);
  // The value becomes text first and is then turned into display text in place. Unlike
  // EditValueToDrawValue, this path leaves the selection fields untouched.
  viewInfo->Text = VarToStr(ADisplayValue);
  GetProperties()->DisplayValueToDisplayText(viewInfo->Text);
}

void TkxCustomTextEditViewData::ConvertEditValueToText(const Variant& AEditValue, String& AText) {
  TkxCustomTextEditProperties* properties = GetProperties();
  AText.clear();
  try {
    // A null value that the provider has formatted gives an empty text; any other value of that
    // kind is converted as it is, without the properties' own formatting.
    AText = FIsValueFormatted ? (AEditValue.IsNull() ? String() : VarToStr(AEditValue))
                              : properties->FormatEditValue(AEditValue);
  } catch (...) {
    // If formatting fails, AText is still the empty string set above. It gets the display
    // conversion all the same, so the caller that catches the exception finds a text prepared like
    // any other.
    properties->DisplayValueToDisplayText(AText);
    throw;
  }
  properties->DisplayValueToDisplayText(AText);
}

void TkxCustomTextEditViewData::PrepareSelection(TkxCustomEditViewInfo* AViewInfo) {
  auto* viewInfo = static_cast<TkxCustomTextEditViewInfo*>(AViewInfo);
  viewInfo->SelStart = SelStart;
  viewInfo->SelLength = SelLength;
  // With nothing selected the colours in the view info keep their former values.
  if (SelLength == 0) return;
  if (SelBackgroundColor == clDefault) {
    if (SelTextColor != clDefault) {
      viewInfo->SelTextColor = SelTextColor;
      // One explicit colour is enough: the missing one is its complement, here and in the last
      // branch.
      viewInfo->SelBackgroundColor = inverted(SelTextColor);
    } else if (FStyle->GetColor() == clHighlight) {
      // A style whose own background is clHighlight would hide a highlight of the same colour, so
      // the selection turns to white on black.
      viewInfo->SelBackgroundColor = static_cast<TColor>(0);
      viewInfo->SelTextColor = static_cast<TColor>(0xFFFFFF);
    } else {
      viewInfo->SelBackgroundColor = clHighlight;
      viewInfo->SelTextColor = clHighlightText;
    }
  } else {
    viewInfo->SelBackgroundColor = SelBackgroundColor;
    viewInfo->SelTextColor = SelTextColor != clDefault ? SelTextColor : inverted(SelBackgroundColor);
  }
}

// --- the content size ----------------------------------------------------------------------------

void TkxCustomTextEditViewData::GetEditContentDefaultSize(TkxCanvas* ACanvas, const Variant& AEditValue,
                                                          const TkxEditSizeProperties& AEditSizeProperties,
                                                          TSize& ASize) {
  inherited::GetEditContentDefaultSize(ACanvas, AEditValue, AEditSizeProperties, ASize);
  if (!ACanvas) return;
  String text;
  EditValueToText(AEditValue, text);
  ACanvas->SetFont(FStyle->GetVisibleFont());
  HDC dc = ACanvas->GetHandle();
  const int rowHeight = kxTextMetricHeight(dc);
  TSize correction;
  GetEditContentSizeCorrection(correction);
  const DWORD flags = GetDrawTextFlags();
  const int allowance = GetAlignmentAllowance();
  const bool allowZeroHeight = PaintOptions.Contains(epoAllowZeroHeight);
  TSize size;
  if (AEditSizeProperties.Width < 0) {
    const bool autoHeight =
        PaintOptions.Contains(epoAutoHeight) && FProperties->GetSupportedOperations().Contains(esoAutoHeight);
    // A text that may span several lines is laid out in an endless rectangle, so the width does
    // not force a wrap, and its widest row counts. A plain single line is measured directly.
    if (!(flags & kxtoSingleLine) || autoHeight) {
      TkxTextParams params;
      kxTextParamsForDC(dc, multi_line(flags) | kxtoCalcRect, params);
      TkxTextRows rows;
      int count = 0;
      kxBuildTextRows(dc, text.c_str(), static_cast<int>(text.size()), nullptr, nullptr,
                      AEditSizeProperties.MaxLineCount, count, rows, params, {0, 0, kEndless, kEndless});
      size.cx = kxWidestTextRow(rows, count);
    } else {
      size.cx = text.empty() ? 0 : ACanvas->TextWidth(text);
    }
    // In this mode the height is one row, even if the text was measured as several.
    size.cy = rowHeight;
    size.cx += allowance + correction.cx;
  } else {
    // The width left for wrapping. For a Width of 100 it is 100 + 2 + 1 - 3 = 100 stand-alone
    // without allowance, 99 stand-alone with it, and 98 in place.
    const int available = AEditSizeProperties.Width + (FIsInplace ? 0 : 2) + (allowance == 0 ? 1 : 0) - 3;
    const int emptyHeight = allowZeroHeight ? 0 : rowHeight;
    if (available > 0) {
      size.cx = AEditSizeProperties.Width;
      if (text.empty()) {
        size.cy = emptyHeight;
      } else {
        // A text wraps into no more rows than the editor may show, so its height stays that of
        // those rows however long the text is.
        TRect r{0, 0, available, kEndless};
        const int rows = kxDrawTextBlock(dc, text, r, 1.0, clDefault, 0, 0, AEditSizeProperties.MaxLineCount,
                                         clDefault, clDefault, nullptr, 0, 0,
                                         multi_line(flags & ~kVertAlignmentFlags) | kxtoCalcRowCount);
        // A text that is not empty takes at least one row, whatever count comes back; three rows
        // of 16 give 48.
        size.cy = rowHeight * std::max(1, rows);
      }
    } else {
      // No room is left to wrap in, so the text is not measured and counts as a single row.
      size.cx = 0;
      size.cy = text.empty() ? emptyHeight : rowHeight;
    }
  }
  // A height of zero, possible only for an empty text with epoAllowZeroHeight, must stay zero and
  // so gets no correction.
  if (size.cy > 0) size.cy += correction.cy;
  kxSizeMax(ASize, size);
}

// The view data casts the view info it is given to TkxCustomTextEditViewInfo without a check, so
// an override has to return that class or one derived from it.
TkxCustomEditViewInfoClass TkxCustomTextEditProperties::GetViewInfoClass() const {
  return TkxCustomTextEditViewInfo::StaticClass();
}

TkxCustomEditViewDataClass TkxCustomTextEditProperties::GetViewDataClass() const {
  return TkxCustomTextEditViewData::StaticClass();
}
