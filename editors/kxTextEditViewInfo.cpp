// The text editor's picture: its frame, background and focus mark, and its text laid out into rows
// with a highlighted range, painted whenever the inner edit is not the visible surface.

#include <algorithm>

#include "editors/kxEdit.h"
#include "editors/kxEditUtils.h"
#include "editors/kxTextEditViewInfo.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/gdi/wingdi_text.h"

namespace {

// Fixed-list and no-edit combo boxes share one mode because neither has an editable text part; a
// view without the combo box style is painted solid.
TkxEditBackgroundPaintingStyle combo_box_mode(bool AComboBoxStyle, TkxEditEditingStyle AStyle) {
  if (!AComboBoxStyle) return bpsSolid;
  return AStyle == esFixedList || AStyle == esNoEdit ? bpsComboListEdit : bpsComboEdit;
}

void set_canvas_colors(TkxCanvas* ACanvas, TColor ATextColor, TColor ABackgroundColor) {
  ACanvas->GetFont()->SetColor(ATextColor);
  ACanvas->SetBrushColor(ABackgroundColor);
}

} // namespace

KX_CLASS_INFO(TkxCustomTextEditViewInfo) {}

TkxCustomTextEditViewInfo::~TkxCustomTextEditViewInfo() { TextOutData.TextRows.Clear(); }

void TkxCustomTextEditViewInfo::PaintBackground(TkxCanvas* ACanvas) {
  // The buttons' and the item's drawing handlers may free the editor.
  const detail::painted_edit_watch edit(FEdit);
  // The background is not filled when the view is transparent, nor under a selection bar, which
  // fills its own area further down.
  kxDrawEditFrameAndBackground(ACanvas, this, !(Transparent || DrawSelectionBar),
                               combo_box_mode(ComboBoxStyle, EditingStyle));
  if (!edit.alive()) return;
  TRect r = ClientRect;
  if (!IsInplace) {
    if ((NativeState == 0 || DrawSelectionBar) && !Transparent && EditingStyle != esNoEdit)
      ACanvas->FrameRect(r, GetBackgroundColor());
    // A stand-alone view keeps its outermost pixel, so the custom drawing, the selection bar and
    // the focus rectangle all stay one pixel inside the client area. DrawText does not use this
    // rectangle; it works from TextRect.
    r.Inflate(-1, -1);
  }
  if (IsOwnerDrawing && CustomDrawHandler) {
    CustomDrawHandler(ACanvas, r);
    if (!edit.alive()) return;
  } else {
    if (DrawSelectionBar) ACanvas->FillRect(r, clHighlight);
    // The text is painted here only if no inner edit shows it, if the editor is not of the edit
    // kind, or if a painted copy is being made.
    if (IsDBEditPaintCopyDrawing || !HasInnerEdit || !IsEditClass) DrawText(ACanvas);
  }
  if (!IsEditClass && Focused && !IsInplace && !HasPopupWindow) {
    if (DrawSelectionBar)
      set_canvas_colors(ACanvas, clHighlightText, clHighlight);
    else
      set_canvas_colors(ACanvas, clBtnText, GetBackgroundColor());
    ACanvas->GetCanvas()->DrawFocusRect(r);
  }
}

void TkxCustomTextEditViewInfo::DrawText(TkxCanvas* ACanvas) {
  if (Text.empty()) return;
  ACanvas->SetFont(Font);
  const TColor color = DrawSelectionBar ? clHighlightText : TextColor;
  ACanvas->GetFont()->SetColor(color);
  PrepareCanvasFont(ACanvas);
  // Building the rows measures with the font selected in the device context, so the handle and
  // font must be in place first.
  ACanvas->GetCanvas()->RequiredState({csHandleValid, csFontValid});
  // The rows are kept between paints. A change of text, flags or selection shows only once
  // Initialized has been cleared, as Calculate does.
  if (!TextOutData.Initialized) BuildTextOutData(ACanvas);
  HDC dc = ACanvas->GetHandle();
  // The colour is read back from the canvas font, so a change PrepareCanvasFont makes to it is
  // respected.
  SetTextColor(dc, ColorToRGB(ACanvas->GetFont()->GetColor()));
  TkxTextOutData& data = TextOutData;
  kxPaintTextRows(dc, data.TextRect, data.TextParams, data.ForceEndEllipsis, data.SelTextColor,
                  data.SelBackgroundColor, data.SelLength, data.SelStart, data.RowCount, data.TextRows);
}

// Lays Text out into placed rows and takes a snapshot of the selection for DrawText to paint from.
// Everything is reset first, so an empty text area ends with no rows but still counts as
// initialized and is not tried again at each paint.
void TkxCustomTextEditViewInfo::BuildTextOutData(TkxCanvas* ACanvas) {
  TkxTextOutData& data = TextOutData;
  data.RowCount = 0;
  data.TextRows.Clear();
  data.ForceEndEllipsis = false;
  data.SelLength = 0;
  HDC dc = ACanvas->GetHandle();
  kxTextParamsForDC(dc, DrawTextFlags, data.TextParams, 1.0);
  data.TextRect = kxTextAreaRect(TextRect, data.TextParams);
  const auto length = static_cast<int>(Text.size());
  // The rows point into a copy of their own, which a later change of Text leaves alone.
  data.TextRows.Text = Text;
  if (!data.TextRect.IsEmpty()) {
    const bool fits = kxBuildTextRows(dc, data.TextRows.Text.c_str(), length, nullptr, nullptr, MaxLineCount, data.RowCount,
                                      data.TextRows, data.TextParams, data.TextRect);
    // Rows that do not all fit, by MaxLineCount or by the area, make the painter end the text with
    // an ellipsis.
    data.ForceEndEllipsis = !fits;
    if (data.RowCount > 0) kxPlaceTextRows(dc, data.TextRect, data.TextParams, data.RowCount, data.TextRows);
  }
  // A highlight that starts outside the text is not drawn; one that runs past its end is cut.
  data.SelStart = SelStart;
  // For a text of 10 characters, a start of 7 with length 8 is cut to 3, and a start of 10 gives
  // 0.
  data.SelLength = SelStart < 0 || SelStart >= length ? 0 : std::min(SelLength, length - SelStart);
  data.SelBackgroundColor = SelBackgroundColor;
  data.SelTextColor = SelTextColor;
  data.Initialized = true;
}

// Measures the font on the shared screen canvas, so it needs no paint in progress; without that
// canvas the top of the text stands in for the baseline.
int TkxCustomTextEditViewInfo::GetTextBaseLine() {
  TkxScreenCanvas* canvas = kxSharedScreenCanvas();
  if (!canvas) return TextRect.Top;
  canvas->SetFont(Font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas->GetHandle(), &metrics);
  canvas->Dormant();
  const TkxEditVertAlignment alignment =
      EditProperties ? EditProperties->GetAlignment()->GetVert() : taTopJustify;
  // With a text rectangle from 2 to 22 and a font of height 16, ascent 13 and descent 3, the
  // baseline is 22 - 3 + 1 = 20 at the bottom, 2 + 2 + 13 + 1 = 18 centred and 2 + 13 + 1 = 16 at
  // the top.
  switch (alignment) {
  case taBottomJustify:
    return TextRect.Bottom - metrics.tmDescent + 1;
  case taVCenter:
    return TextRect.Top + (TextRect.Height() - metrics.tmHeight) / 2 + metrics.tmAscent + 1;
  default:
    return TextRect.Top + metrics.tmAscent + 1;
  }
}

void TkxCustomTextEditViewInfo::Offset(int DX, int DY) {
  inherited::Offset(DX, DY);
  TextRect.Offset(DX, DY);
  // Rows already placed hold absolute positions and have to move along, which saves a new layout.
  // If none are built, the next paint starts from the TextRect moved above.
  if (!TextOutData.Initialized) return;
  TextOutData.TextRect.Offset(DX, DY);
  for (int i = 0; i < TextOutData.RowCount; ++i) {
    TkxTextRow& row = TextOutData.TextRows.Row(i);
    row.TextOriginX += DX;
    row.TextOriginY += DY;
  }
}

bool TkxCustomTextEditViewInfo::NeedShowHint(TkxCanvas* ACanvas, const TPoint& P, TRect& ATextRect,
                                             bool& AIsMultiLine, String& AText, const TRect& AVisibleBounds) {
  TRect r = TextRect;
  // An empty rectangle means no clipping. The bounds and the point are relative to the view's
  // parent, TextRect to the view itself, hence the shift by Left and Top.
  if (AVisibleBounds != TRect{}) {
    TRect visible = AVisibleBounds;
    visible.Offset(-Left, -Top);
    r = TRect{std::max(r.Left, visible.Left), std::max(r.Top, visible.Top), std::min(r.Right, visible.Right),
              std::min(r.Bottom, visible.Bottom)};
  }
  const TPoint point{P.X - Left, P.Y - Top};
  bool cut = false;
  if (r.Contains(point) && !Text.empty()) {
    ACanvas->SetFont(Font);
    TRect measured = r;
    // Measures without the single-line and vertical alignment flags, so the extent shows all
    // lines, counted from the top.
    const DWORD flags = (DrawTextFlags & ~(kxtoSingleLine | kxtoCenterY | kxtoBottom)) | kxtoCalcRect;
    kxDrawTextBlock(ACanvas->GetHandle(), Text, measured, 1.0, clDefault, 0, 0, 0, clDefault, clDefault, Font, 0,
                    0, flags);
    cut = measured.Height() > r.Height() || measured.Width() > r.Width();
  }
  // The inherited check is asked only when the text is not cut off; if it wants a hint, its own
  // output values stand.
  if (!cut && inherited::NeedShowHint(ACanvas, P, ATextRect, AIsMultiLine, AText, AVisibleBounds)) return true;
  // The outputs are filled in even when the result is false.
  AText = Text;
  ATextRect = TextRect;
  ATextRect.Offset(Left, Top);
  AIsMultiLine = (DrawTextFlags & kxtoWordBreak) && !(DrawTextFlags & kxtoSingleLine);
  return cut;
}
