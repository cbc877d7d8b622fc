// The edit view data's size questions: the constant part around the content, the content and
// the whole editor, asked with or without a live editor.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "editors/kxEdit.h"
#include "editors/kxEditUtils.h"
#include "foundation/kxGraphics.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Works out how large an edit must be by adding the constant part, meaning borders and buttons, to
// its content. GetEditSize and GetEditingSize both lead to CalculateEditSize, which measures the
// constant part first, takes it off the offered room, measures the content in the rest and adds
// the two. If the caller brings no view info, a temporary one is laid out on a nearly endless
// rectangle and freed afterwards. The size constraints of a live stand-alone editor come last.
struct free_view_info {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};

// What the client rectangle leaves of the bounds along one axis. A picture laid out on the endless
// rectangle of a size query spans nearly MaxInt pixels, so the differences are taken in 64 bits.
int size_outside(int AOuterFrom, int AOuterTo, int AInnerFrom, int AInnerTo) {
  // Only the lengths count, not the positions: bounds of 0 to 100 around a client of 2 to 80 leave
  // 100 - 78 = 22.
  const std::int64_t result =
      (std::int64_t{AOuterTo} - AOuterFrom) - (std::int64_t{AInnerTo} - AInnerFrom);
  return static_cast<int>(std::clamp<std::int64_t>(result, -MaxInt - 1, MaxInt));
}

// A constraint of zero or less sets no limit. The minimum is applied after the maximum and so wins
// a conflict: a height of 25 with maximum 20 and minimum 30 becomes 20, then 30.
void apply_size_constraints(TSize& ASize, TSizeConstraints* AConstraints) {
  if (AConstraints->GetMaxHeight() > 0) ASize.cy = std::min<int>(ASize.cy, AConstraints->GetMaxHeight());
  if (AConstraints->GetMinHeight() > 0) ASize.cy = std::max<int>(ASize.cy, AConstraints->GetMinHeight());
  if (AConstraints->GetMaxWidth() > 0) ASize.cx = std::min<int>(ASize.cx, AConstraints->GetMaxWidth());
  if (AConstraints->GetMinWidth() > 0) ASize.cx = std::max<int>(ASize.cx, AConstraints->GetMinWidth());
}

} // namespace

// The size properties are taken by value, so the subtractions in CalculateEditSize change this
// copy and not the caller's record.
TSize TkxCustomEditViewData::GetEditSize(TkxCanvas* ACanvas, const Variant& AEditValue,
                                         TkxEditSizeProperties AEditSizeProperties, TkxCustomEditViewInfo* AViewInfo) {
  TSize result;
  CalculateEditSize(ACanvas, AEditValue, result, false, AViewInfo, AEditSizeProperties);
  return result;
}

// Differs from GetEditSize only for properties that support esoEditingAutoHeight; for the others
// the editing flag has no effect.
TSize TkxCustomEditViewData::GetEditingSize(TkxCanvas* ACanvas, const Variant& AEditValue,
                                            TkxEditSizeProperties AEditSizeProperties,
                                            TkxCustomEditViewInfo* AViewInfo) {
  TSize result;
  CalculateEditSize(ACanvas, AEditValue, result, true, AViewInfo, AEditSizeProperties);
  return result;
}

void TkxCustomEditViewData::CalculateEditSize(TkxCanvas* ACanvas, const Variant& AEditValue, TSize& ASize,
                                              bool AIsEditing, TkxCustomEditViewInfo* AViewInfo,
                                              TkxEditSizeProperties& AEditSizeProperties) {
  TSize minContentSize;
  GetEditConstantPartSize(ACanvas, AEditSizeProperties, ASize, AViewInfo, minContentSize);
  // From here on the properties describe the room for the content alone: an offered width of 100
  // with a constant part of 22 leaves 78. ASize must already hold the constant part.
  AEditSizeProperties.Height -= ASize.cy;
  AEditSizeProperties.Width -= ASize.cx;
  TSize contentSize =
      AIsEditing && FProperties->GetSupportedOperations().Contains(esoEditingAutoHeight)
          ? GetEditingContentSize(ACanvas, AEditValue, AEditSizeProperties)
          : GetEditContentSize(ACanvas, AEditValue, AEditSizeProperties);
  kxSizeMax(contentSize, minContentSize);
  // The sum is taken in 64 bits and capped, because a content size near MaxInt plus the borders
  // would overflow an int.
  ASize.cx = static_cast<int>(std::min<std::int64_t>(std::int64_t{ASize.cx} + contentSize.cx, MaxInt));
  ASize.cy = static_cast<int>(std::min<std::int64_t>(std::int64_t{ASize.cy} + contentSize.cy, MaxInt));
  if (!FIsInplace && FEdit) apply_size_constraints(ASize, FEdit->GetConstraints());
}

void TkxCustomEditViewData::GetEditConstantPartSize(TkxCanvas* ACanvas,
                                                    const TkxEditSizeProperties& AEditSizeProperties, TSize& ASize,
                                                    TkxCustomEditViewInfo* AViewInfo, TSize& AMinContentSize) {
  // The holder frees only a view info created here, also when Calculate throws; one passed in
  // stays with its caller.
  std::unique_ptr<TkxCustomEditViewInfo, free_view_info> temporary;
  if (!AViewInfo) {
    temporary.reset(FProperties->GetViewInfoClass().Create());
    AViewInfo = temporary.get();
    // The mouse point lies outside the rectangle and no mouse button is given, so the layout is
    // that of an edit the mouse is not touching.
    Calculate(ACanvas, {0, 0, MaxInt, MaxInt}, {-1, -1}, kxmbNone, {}, AViewInfo, false);
  }
  CalculateButtonsContentSize(ACanvas, ASize, AViewInfo, AMinContentSize, AEditSizeProperties);
}

void TkxCustomEditViewData::CalculateButtonsContentSize(TkxCanvas* ACanvas, TSize& ASize,
                                                        TkxCustomEditViewInfo* AViewInfo, TSize& AMinContentSize,
                                                        const TkxEditSizeProperties&) {
  // Set before the early return below, so that buttons without measured content ask for no
  // minimum.
  AMinContentSize = {0, 0};
  const TRect& bounds = AViewInfo->Bounds;
  const TRect& client = AViewInfo->ClientRect;
  ASize = {size_outside(bounds.Left, bounds.Right, client.Left, client.Right),
           size_outside(bounds.Top, bounds.Bottom, client.Top, client.Bottom)};

  // Finds the tallest content among the visible buttons. Only the height is gathered, as the width
  // the buttons take is already part of what the client rectangle leaves over.
  TkxEditButtons* buttons = FProperties->GetButtons();
  int height = 0;
  bool fontPrepared = false;
  for (int i = 0; i < buttons->GetCount(); ++i) {
    TkxEditButton* button = buttons->GetItem(i);
    if (!button->GetVisible()) continue;
    // A valid image index takes precedence over the button's own glyph, which is then not
    // measured.
    if (button->GetKind() == bkGlyph) {
      TCustomImageList* images = FProperties->GetImages();
      if (kxImageIndexValid(images, button->GetImageIndex()))
        height = std::max(height, images->GetHeight());
      else if (button->HasGlyph())
        height = std::max(height, button->GetGlyph()->GetHeight());
    } else if (button->GetKind() == bkText && FIsInplace && !button->GetCaption().empty() && ACanvas) {
      // The font is set at most once, and only when a caption is really measured.
      if (!fontPrepared) {
        ACanvas->SetFont(FStyle->GetVisibleFont());
        fontPrepared = true;
      }
      height = std::max(height, ACanvas->TextHeight(button->GetCaption()));
    }
  }
  if (height <= 0) return;
  if (!AViewInfo->UseSkins) {
    TRect extent;
    GetButtonsExtent(ACanvas, extent);
    height += extent.Top + extent.Bottom;
  }
  height += kxEditButtonContentVerticalMargins(ACanvas, GetEffectiveButtonsStyle(), NativeStyle);
  // CalculateEditSize adds the constant part again, so it is taken off here: buttons needing 24
  // with a constant height of 4 ask for a content of 20, which makes 24 in total.
  AMinContentSize.cy = std::max(0, height - ASize.cy);
}

// The value is measured only in the normal buttons view style. In the others the width is zero and
// the height is one text line plus the correction, or the correction alone without a canvas.
TSize TkxCustomEditViewData::GetEditContentSize(TkxCanvas* ACanvas, const Variant& AEditValue,
                                                const TkxEditSizeProperties& AEditSizeProperties) {
  TSize result;
  if (FProperties->GetButtonsViewStyle() == bvsNormal) {
    GetEditContentDefaultSize(ACanvas, AEditValue, AEditSizeProperties, result);
    return result;
  }
  GetEditContentSizeCorrection(result);
  result.cx = 0;
  if (ACanvas) {
    ACanvas->SetFont(FStyle->GetVisibleFont());
    // The metrics are read from the canvas handle, so the font has to be set before this.
    result.cy += kxTextMetricHeight(ACanvas->GetHandle());
  }
  return result;
}

// Gives the ordinary content size, so at this level both branches in CalculateEditSize agree.
TSize TkxCustomEditViewData::GetEditingContentSize(TkxCanvas* ACanvas, const Variant& AEditValue,
                                                   const TkxEditSizeProperties& AEditSizeProperties) {
  return GetEditContentSize(ACanvas, AEditValue, AEditSizeProperties);
}

// Overwrites ASize instead of adding to it, so call it before anything is summed up. Offsets of 2
// and 2 with a correction of 1 give 5.
void TkxCustomEditViewData::GetEditContentSizeCorrection(TSize& ASize) {
  const TkxEditContentParams& params = EditContentParams;
  ASize = {params.Offsets.Left + params.Offsets.Right + params.SizeCorrection.cx,
           params.Offsets.Top + params.Offsets.Bottom + params.SizeCorrection.cy};
}
