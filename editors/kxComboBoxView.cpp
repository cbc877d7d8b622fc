// The combo box's picture: a fixed list with an OnDrawItem handler draws its current item on the
// editor's face through the handler.

#include "editors/kxComboBox.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/TypInfo.h"

// Decides whether an OnDrawItem handler paints the editor's face, and calls it. The view data
// records an item index and the IsOwnerDrawing flag in the view info, from Calculate for a live
// editor and from EditValueToDrawValue when there is none. DrawItemFace, hooked in as the custom
// draw handler, later passes that index to the event.
KX_CLASS_INFO(TkxCustomComboBoxViewData) {}
KX_CLASS_INFO(TkxCustomComboBoxViewInfo) {}

void TkxCustomComboBoxViewData::Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                          TkxMouseButton Button, TShiftState Shift,
                                          TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  auto* viewInfo = static_cast<TkxCustomComboBoxViewInfo*>(AViewInfo);
  auto* combo = dynamic_cast<TkxCustomComboBox*>(FEdit);
  auto* properties = static_cast<TkxCustomComboBoxProperties*>(GetProperties());
  // A fixed list without a current item also ends with -1, which leaves IsOwnerDrawing false.
  if (combo && properties->GetDropDownListStyle() == lsFixedList && combo->HasDrawItemHandler())
    viewInfo->ItemIndex = combo->GetItemIndex();
  else
    viewInfo->ItemIndex = -1;
  viewInfo->IsOwnerDrawing = viewInfo->ItemIndex != -1;
}

void TkxCustomComboBoxViewData::EditValueToDrawValue(const Variant& AEditValue,
                                                     TkxCustomEditViewInfo* AViewInfo) {
  inherited::EditValueToDrawValue(AEditValue, AViewInfo);
  // A live editor's item was taken by Calculate.
  if (FEdit) return;
  auto* viewInfo = static_cast<TkxCustomComboBoxViewInfo*>(AViewInfo);
  auto* properties = static_cast<TkxCustomComboBoxProperties*>(GetProperties());
  // Without an editor the item is found by its text: with Red, Green and Blue, the text Green
  // gives 1. Text outside the list gives -1, and of duplicates the first is taken.
  viewInfo->ItemIndex = properties->GetDropDownListStyle() == lsFixedList && properties->GetOnDrawItem()
                            ? properties->GetItems()->IndexOf(viewInfo->Text)
                            : -1;
  viewInfo->IsOwnerDrawing = viewInfo->ItemIndex != -1;
}

TkxCustomComboBoxViewInfo::TkxCustomComboBoxViewInfo() {
  CustomDrawHandler = TkxTextEditCustomDrawHandler(this, &TkxCustomComboBoxViewInfo::DrawItemFace);
}

TkxCustomComboBox* TkxCustomComboBoxViewInfo::GetEdit() const {
  return dynamic_cast<TkxCustomComboBox*>(TkxCustomTextEditViewInfo::GetEdit());
}

void TkxCustomComboBoxViewInfo::DrawItemFace(TkxCanvas* ACanvas, TRect& ARect) {
  const TOwnerDrawState state =
      Focused ? TOwnerDrawState{odSelected, odFocused, odComboBoxEdit} : TOwnerDrawState{odComboBoxEdit};
  ACanvas->SetBrushColor(DrawSelectionBar ? clHighlight : GetBackgroundColor());
  ACanvas->SetFont(Font);
  // The colour is set after SetFont, which would otherwise replace it.
  ACanvas->GetFont()->SetColor(DrawSelectionBar ? clHighlightText : TextColor);
  PrepareCanvasFont(ACanvas);
  if (TkxCustomComboBox* combo = GetEdit()) {
    combo->NotifyDrawItem(ACanvas, ItemIndex, ARect, state);
    return;
  }
  auto* properties = dynamic_cast<TkxCustomComboBoxProperties*>(EditProperties);
  // No combo box exists on this path, so the handler gets nil as its first argument and must allow
  // for it.
  if (properties) InvokeEvent(properties->GetOnDrawItem(), nullptr, ACanvas, ItemIndex, ARect, state);
}
