// The base painter's item controls: buttons and their arrows, combo arrows, colour-combo buttons,
// spin buttons, progress bars, in-place sub-items, static texts and separators.

#include "bars/qxBarPainter.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarPainterSupport.h"

#include "bars/qxBarDropDownListBox.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarManager.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxOffice11.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/winuser.h"
#include "platform/win/winuser_controls.h"

#include <algorithm>

using namespace qxbar_paint;

namespace {

// Gives null when the parameters belong to another kind of control. The callers then skip their
// button-specific work, so the methods taking the base type can be called with any draw
// parameters.
TqxBarButtonLikeControlDrawParams* button_params(TqxBarItemControlDrawParams* AParams) {
  return dynamic_cast<TqxBarButtonLikeControlDrawParams*>(AParams);
}

UINT text_alignment(TAlignment AAlignment) {
  // Anything but right and centre, taLeftJustify included, ends as DT_LEFT.
  switch (AAlignment) {
  case taRightJustify:
    return DT_RIGHT;
  case taCenter:
    return DT_CENTER;
  default:
    return DT_LEFT;
  }
}

// A filled triangle through the three points in one colour.
void fill_triangle(HDC DC, const TPoint (&APoints)[3], COLORREF AColor) {
  // Polygon fills with the selected brush and outlines with the selected pen. Both are made in
  // AColor, otherwise the DC's current pen would edge the triangle in a colour of its own.
  POINT points[3] = {APoints[0], APoints[1], APoints[2]};
  HBRUSH brush = CreateSolidBrush(AColor);
  HPEN pen = CreatePen(PS_SOLID, 1, AColor);
  HGDIOBJ old_brush = SelectObject(DC, brush);
  HGDIOBJ old_pen = SelectObject(DC, pen);
  Polygon(DC, points, 3);
  // The old pen and brush go back first, because a GDI object must not be deleted while it is
  // still selected into a DC.
  SelectObject(DC, old_pen);
  SelectObject(DC, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

} // namespace

// --- buttons --------------------------------------------------------------------------------------

int TqxBarPainter::GetTailAreaSize(TqxBarItemControlDrawParams* ADrawParams) {
  return bar_of(ADrawParams)->FIconAreaSize;
}

HBRUSH TqxBarPainter::ButtonControlArrowBrush(TqxBarItemControlDrawParams* ADrawParams) {
  return ADrawParams->GetBarItemControl()->GetBkBrush();
}

bool TqxBarPainter::IsButtonControlArrowBackgroundOpaque(TqxBarItemControlDrawParams* ADrawParams) {
  // A non-recent item's arrow gets an opaque background in every state. For other items it takes
  // flat item text together with a dropped or selected control.
  if (ADrawParams->GetBarItemControl()->GetNonRecent()) return true;
  return IsFlatItemText() && (ADrawParams->DroppedDown || ADrawParams->DrawSelected);
}

bool TqxBarPainter::IsButtonControlArrowDrawSelected(TqxBarItemControlDrawParams* ADrawParams) {
  const bool menu = in_menu(ADrawParams);
  // With flat item text, a dropped control in a menu counts as selected. Under the white
  // high-contrast scheme a selected control does too, unless it is dropped outside a menu. Without
  // flat text it takes a flat arrow and a dropped control.
  if (IsFlatItemText())
    return (qxHighContrastWhiteActive() && ADrawParams->DrawSelected &&
            (menu || !ADrawParams->DroppedDown)) ||
           (menu && ADrawParams->DroppedDown);
  return IsButtonControlArrowFlat() && ADrawParams->DroppedDown;
}

// Gives the pushed-in look by moving the content down and right. A rectangle at 10, 10 goes to 11,
// 11 when one flag is set and to 12, 12 when both are, but stays at 11, 11 with a flat arrow. With
// flat item text nothing moves.
void TqxBarPainter::OffsetCaptionBounds(bool ADowned, bool ADrawDowned, TRect& R) {
  if (IsFlatItemText()) return;
  if (ADowned || ADrawDowned) R.Offset(1, 1);
  if (ADowned && ADrawDowned && !IsButtonControlArrowFlat()) R.Offset(1, 1);
}

void TqxBarPainter::OffsetEllipsisBounds(bool APressed, TRect& R) {
  if (APressed && !IsFlatItemText()) R.Offset(1, 1);
}

// Paints from back to front: the lowered look, then glyph and text, then the drop-down arrow. In a
// menu DrawGlyphAndTextInSubMenu takes over the glyph and text step, while the arrow step is
// common to both branches.
void TqxBarPainter::DrawButtonLikeControl(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TqxBarButtonLikeControlDrawParams* params = button_params(ADrawParams);
  if (params == nullptr) return;
  TqxBarItemControl* control = params->GetBarItemControl();
  HDC dc = dc_of(params);
  TRect bounds = R;
  if (params->IsLowered) DrawLowered(dc, bounds);
  const bool split = params->IsDropDown && params->SplitDropDown;
  if (in_menu(params)) {
    DrawGlyphAndTextInSubMenu(params, bounds);
  } else {
    const TRect& offset = params->ContentOffset;
    TRect content(bounds.Left + offset.Left, bounds.Top + offset.Top, bounds.Right - offset.Right,
                  bounds.Bottom - offset.Bottom);
    // A split button keeps a strip of ArrowSize.cx at its right for the arrow. With content from 0
    // to 60 and an arrow 12 wide, glyph and text are laid out in 0 to 48.
    if (split) content.Right -= params->ArrowSize.cx;
    const bool large = params->GetViewSize() == cvsLarge;
    // Stays empty for a small button that is not dropped flat. A flat dropped one passes its whole
    // bounds, and a large one passes the content as it was before the inset below.
    TRect full;
    if (params->DroppedDownFlat)
      full = bounds;
    else if (large)
      full = content;
    if (large) {
      content.Inflate(-1, -1);
      // Large buttons move their content here, glyph and text together. CalcButtonCaptionRect
      // returns early for them and moves the caption of small buttons only, so the shift is not
      // applied twice.
      OffsetCaptionBounds(params->Downed, params->DrawDowned, content);
    }
    // Filled by DrawGlyph and read by CalcButtonCaptionRect, which places a large button's caption
    // against the image. The glyph therefore has to be drawn before the caption is laid out.
    TRect image_bounds;
    DrawGlyph(control, dc, split, params->GrayScale, false, false, params->DroppedDown, params->DrawDowned,
              params->Downed, params->DrawSelected, !params->ViewStructure.Contains(cpIcon),
              params->GetViewSize(), params->ViewStructure, params->PaintType, image_bounds, full, content);
    if (params->ViewStructure.Contains(cpText)) {
      UINT alignment = DT_LEFT;
      CalcButtonCaptionRect(params, content, alignment, image_bounds);
      DrawItemText(control, dc, params->Caption, content, DT_SINGLELINE, alignment, params->Enabled,
                   params->IsTextSelected, params->PaintType == ptVert, false, params->IsFlatText);
    }
  }
  // The arrow is measured from the untouched R, not from the reduced content. A control flagged as
  // a menu item gets no arrow here even if it drops down.
  if (params->IsDropDown && !params->IsMenuItem) {
    if (split)
      DrawSplitControlArrow(params, R);
    else
      DrawAssociateControlArrow(params, R);
  }
}

// Narrows R to the caption's share and sets the alignment to draw it with. A large button places
// the caption against AImageBounds, a small one at a fixed distance from the start and without
// looking at the image.
void TqxBarPainter::CalcButtonCaptionRect(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                          UINT& AAlignment, const TRect& AImageBounds) {
  // On a vertical bar the layout is turned a quarter clockwise: a left glyph goes to the top, a
  // top one to the right, a right one to the bottom and a bottom one to the left.
  const bool vertical = ADrawParams->PaintType == ptVert;
  if (ADrawParams->GetViewSize() == cvsLarge) {
    switch (LargeGlyphLayout(ADrawParams)) {
    case 0: // glLeft
      // Beside the glyph the caption keeps a gap of three pixels: an image ending at 32 lets the
      // text start at 35. Above or below the glyph there is no gap.
      AAlignment = DT_LEFT;
      (vertical ? R.Top : R.Left) = (vertical ? AImageBounds.Bottom : AImageBounds.Right) + 3;
      break;
    case 1: // glRight
      AAlignment = DT_RIGHT;
      (vertical ? R.Bottom : R.Right) = (vertical ? AImageBounds.Top : AImageBounds.Left) - 3;
      break;
    case 2: // glTop
      AAlignment = DT_CENTER;
      if (vertical)
        R.Right = AImageBounds.Left;
      else
        R.Top = AImageBounds.Bottom;
      break;
    default: // glBottom
      AAlignment = DT_CENTER;
      if (vertical)
        R.Left = AImageBounds.Right;
      else
        R.Bottom = AImageBounds.Top;
      break;
    }
    return;
  }
  AAlignment = DT_LEFT;
  const bool horizontal = ADrawParams->PaintType == ptHorz;
  // Without an icon the item's own text offset applies. With one the caption starts a full default
  // button size in, so captions line up whatever the width of each image: R.Left 100 and a button
  // 23 wide give 123.
  int shift = ADrawParams->GetBarItemControl()->GetTextOffset();
  if (ADrawParams->ViewStructure.Contains(cpIcon))
    shift = horizontal ? ADrawParams->DefaultButtonSize.cx : ADrawParams->DefaultButtonSize.cy;
  (horizontal ? R.Left : R.Top) += shift;
  // Menu-like items keep their caption in place when pressed. Other small buttons get the same
  // shift that DrawButtonLikeControl gives the content of large ones.
  if (!IsMenuLikeItem(ADrawParams->GetBarItemControl())) {
    TqxBarButtonLikeControlDrawParams* params = button_params(ADrawParams);
    if (params != nullptr) OffsetCaptionBounds(params->Downed, params->DrawDowned, R);
  }
}

// Unlike the caption step in DrawButtonLikeControl, this one cuts a text that is too long with an
// ellipsis. AImageBounds must come from a glyph already drawn when the button is large.
void TqxBarPainter::DrawButtonLikeControlCaption(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                                 const TRect& AImageBounds) {
  if (!ADrawParams->ViewStructure.Contains(cpText)) return;
  TRect text = R;
  UINT alignment = DT_LEFT;
  CalcButtonCaptionRect(ADrawParams, text, alignment, AImageBounds);
  DrawButtonCaptionText(ADrawParams, text, DT_SINGLELINE | DT_END_ELLIPSIS, alignment);
}

void TqxBarPainter::AddDropDownArrowSize(TqxBarItemControlDrawParams* ADrawParams, int& ASize) {
  TqxBarButtonLikeControlDrawParams* params = button_params(ADrawParams);
  if (params == nullptr) return;
  // A split control outside a menu reserves the strip that DrawSplitControlArrow fills, plus the
  // glyph area's right indent. A split control in a menu adds nothing here.
  if (params->SplitDropDown && !in_menu(params)) {
    if (params->IsDropDown) ASize += GlyphAreaIndents(params).Right + params->ArrowSize.cx;
  } else if (!params->SplitDropDown && !params->IsMenuItem) {
    // Makes room for the arrow of DrawAssociateControlArrow, whose strip on a bar is also reckoned
    // from half of FTextSize.
    ASize += bar_of(params)->FTextSize / 2;
  }
}

void TqxBarPainter::DrawSplitControlArrow(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TqxBarButtonLikeControlDrawParams* params = button_params(ADrawParams);
  if (params == nullptr) return;
  // One rectangle serves both steps below. The background step takes it by reference and may widen
  // it, so the arrow is drawn in what that step leaves.
  TRect arrow(R.Right - params->ArrowSize.cx, R.Top, R.Right, R.Bottom);
  HBRUSH brush = ButtonControlArrowBrush(params);
  DrawButtonControlArrowBackground(params, arrow, brush);
  DrawButtonControlArrow(params, arrow);
}

void TqxBarPainter::DrawButtonControlArrowBackground(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                                     HBRUSH ABrush) {
  const bool menu = in_menu(ADrawParams);
  if (IsFlatItemText() && !menu) {
    // R belongs to the caller, so this extra column on the left also widens the area in which the
    // arrow is then drawn.
    R.Left -= 1;
    // A dropped control leaves after the widening but before any painting, so what already lies
    // under the arrow stays visible.
    if (ADrawParams->DroppedDown) return;
  }
  DrawBackground(ADrawParams->GetBarItemControl(), dc_of(ADrawParams),
                 IsButtonControlArrowBackgroundOpaque(ADrawParams), ABrush, R);
}

void TqxBarPainter::DrawButtonControlArrow(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TqxBarButtonLikeControlDrawParams* params = button_params(ADrawParams);
  if (params == nullptr) return;
  TRect arrow = R;
  const bool menu = in_menu(params);
  // The pushed-in shift needs a dropped control and an arrow that is not flat. Outside a menu it
  // also needs room: an area 10 wide moves by one pixel, one 9 wide stays.
  if (!IsButtonControlArrowFlat() && params->DroppedDown && (arrow.Width() >= 10 || menu)) arrow.Offset(1, 1);
  // The arrow can look disabled while the button itself is enabled, because the drop-down has a
  // switch of its own.
  const bool enabled = params->Enabled && params->DropDownEnabled;
  // In a menu the arrow points right, towards the submenu, and its size is given by ArrowSize.cy.
  // On a bar it is the small arrow pointing down.
  if (menu)
    PaintSizedArrow(dc_of(params), arrow, ArrowColor(params), IsButtonControlArrowFlat(), enabled,
                    IsButtonControlArrowDrawSelected(params), params->ArrowSize.cy, adRight);
  else
    PaintSmallArrow(dc_of(params), arrow, ArrowColor(params), IsButtonControlArrowFlat(),
                    IsButtonControlArrowDrawSelected(params), enabled, adDown);
}

// Draws the arrow of a control that drops down as a whole. It cuts a strip from the end of R, at
// the right or on a vertical bar at the bottom, and has the arrow painted there without a
// background of its own.
void TqxBarPainter::DrawAssociateControlArrow(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TqxBarButtonLikeControlDrawParams* params = button_params(ADrawParams);
  if (params == nullptr) return;
  TRect arrow = R;
  const bool menu = in_menu(params);
  // On a bar the arrow moves with the pushed-in look while the control is dropped. In a menu it
  // stays where it is.
  if (!menu) OffsetCaptionBounds(false, params->DroppedDown, arrow);
  const TkxArrowDirection direction = params->PaintType == ptHorz ? adDown : adRight;
  // One less on a bar than in a menu: an ArrowSize.cy of 4 is painted with size 3 there.
  const int size = params->ArrowSize.cy - (menu ? 0 : 1);
  // In a menu the arrow follows the selection unless menu text is flat. On a bar it follows the
  // caption, so that both change colour together.
  const bool selected = menu ? params->DrawSelected && !IsFlatItemTextForMenu() : params->IsTextSelected;
  TCustomqxBarControl* bar = bar_of(params);
  const int font_height = bar->GetFont()->GetHeight();
  switch (params->PaintType) {
  case ptMenu:
    // With ArrowSize.cy 4 and FTextSize 20 the strip starts 16 pixels before the right edge.
    arrow.Left = arrow.Right + params->ArrowSize.cy - bar->FTextSize;
    break;
  case ptHorz:
    // The sign of the font height matters. A height of -12 with FTextSize 20 puts the left edge at
    // Right - 16, while +12 would put it at Right - 4.
    arrow.Left = arrow.Right + font_height / 2 - bar->FTextSize / 2;
    break;
  case ptVert:
    // Same sum as for a horizontal bar, taken from the bottom edge because the arrow stands below
    // the caption.
    arrow.Top = arrow.Bottom + font_height / 2 - bar->FTextSize / 2;
    break;
  }
  PaintSizedArrow(dc_of(params), arrow, ArrowColor(params), IsFlatItemText(), params->Enabled, selected, size,
                  direction);
}

// --- combos ---------------------------------------------------------------------------------------

void TqxBarPainter::ComboControlDrawArrowButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                                bool) {
  // The width is read after the button is drawn, because ComboControlDrawSimpleButton is given
  // this copy to work on.
  TRect button = R;
  ComboControlDrawSimpleButton(ADrawParams, button, ComboControlButtonBrush(ADrawParams));
  const int width = button.Width();
  // Gives an odd size, which lets the triangle end in a single middle pixel. The bit tested tells
  // whether width / 4 is odd: 12 gives 3 and 20 gives 5, while 16 gives 4 and is raised to 5.
  const int size = width / 4 + ((width & 4) == 0 ? 1 : 0);
  PaintComboArrow(ADrawParams, button, ComboControlArrowColor(ADrawParams), size);
}

void TqxBarPainter::DrawComboItemText(TqxBarCustomCombo* ACombo, TCanvas* ACanvas, int AIndex, const TRect& R,
                                      int AOffsetY) {
  // A missing combo or canvas draws nothing, so not even the background of the row is filled.
  if (ACombo == nullptr || ACanvas == nullptr) return;
  TStrings* items = ACombo->GetItems();
  // A negative index means the combo's own text, as for its closed field. An index past the last
  // item gives an empty string: with 5 items, index 4 is the last one read from the list.
  const String text = AIndex < 0 ? ACombo->GetText() : AIndex < items->GetCount() ? items->Get(AIndex) : String();
  // Filled with the brush the canvas holds at the time, so the caller has to set the row's colours
  // beforehand. The row is filled even if its text is empty.
  ACanvas->FillRect(R);
  ACanvas->TextOut(R.Left + 2, R.Top + AOffsetY, text);
}

void TqxBarPainter::CustomComboDrawItem(TqxBarCustomCombo* ACombo, TCanvas* ACanvas, int AIndex, const TRect& R,
                                        TOwnerDrawState) {
  DrawComboItemText(ACombo, ACanvas, AIndex, R, 0);
}

void TqxBarPainter::PaintComboArrow(TqxBarItemControlDrawParams* ADrawParams, const TRect& R, TColor AColor,
                                    int ASize) {
  const bool flat = IsFlatItemText();
  // A disabled arrow without flat text passes clDefault in place of AColor, leaving its colour to
  // qxBarDrawArrowTriangle.
  const TColor color = !flat && !ADrawParams->Enabled ? clDefault : AColor;
  qxBarDrawArrowTriangle(dc_of(ADrawParams), R, true, ASize, ADrawParams->Enabled, false, flat, color);
}

void TqxBarPainter::DropDownListBoxDrawBorder(HDC DC, TColor AColor, const TRect& R) {
  FrameRect(DC, R.AsRECT(), sys_brush(COLOR_BTNSHADOW));
  // The second frame lies one pixel inside the first and takes AColor, so the border is two pixels
  // thick in all.
  const TRect inner = deflated(R, 1);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  FrameRect(DC, inner.AsRECT(), brush);
  DeleteObject(brush);
}

// --- edits ----------------------------------------------------------------------------------------

void TqxBarPainter::EditGetRealLookAndFeel(TqxBarManager* AManager, TkxLookAndFeel* ALookAndFeel) {
  // If either pointer is null the look and feel keeps the values it came with.
  if (AManager != nullptr && ALookAndFeel != nullptr) AManager->AssignEditLookAndFeel(ALookAndFeel);
}

TColor TqxBarPainter::EditGetDisabledBkColor(TqxBarItemControl* AControl) {
  LOGBRUSH log{};
  // A disabled edit blends into its bar by taking the colour of the bar's background brush. If
  // there is no brush, or GetObjectW cannot describe it, the button face colour stands in.
  HBRUSH brush = AControl->GetParent()->FBkBrush;
  if (brush == nullptr || GetObjectW(brush, sizeof(log), &log) == 0) return clBtnFace;
  return TColor(log.lbColor);
}

namespace {

TkxStyle* item_style(TqxBarItemControl* AControl) {
  TqxBarItem* item = AControl->GetItem();
  return item != nullptr ? item->GetStyle() : nullptr;
}

} // namespace

// An enabled edit takes its item style's colours where the style sets them.
TColor TqxBarPainter::EditGetBkColor(TqxBarItemControl* AControl) {
  // A disabled edit ignores its item's style altogether.
  if (!AControl->GetEnabled()) return EditGetDisabledBkColor(AControl);
  // clDefault marks a colour the style does not set. item_style may return null, for a control
  // without an item or an item without a style, and that null is handed on to qxBarGetStyleValues.
  const TColor style = qxBarGetStyleValues(item_style(AControl)).Color;
  return style != clDefault ? style : EditGetEnabledBkColor(AControl);
}

TColor TqxBarPainter::EditGetTextColor(TqxBarItemControl* AControl) {
  // Follows the same order as the background: disabled first, then the style, then the painter's
  // own colour. Keep the two methods in step, or text and background may come from different
  // sources.
  if (!AControl->GetEnabled()) return EditGetDisabledTextColor(AControl);
  const TColor style = qxBarGetStyleValues(item_style(AControl)).TextColor;
  return style != clDefault ? style : EditGetEnabledTextColor(AControl);
}

void TqxBarPainter::EditTextRect(TqxBarItemControl*, TRect& R) {
  TRect offsets;
  int correction = 0;
  // GetEditTextParams also gives a correction value, which is not used here; R is reduced by the
  // four offsets alone.
  GetEditTextParams(offsets, correction);
  R = TRect(R.Left + offsets.Left, R.Top + offsets.Top, R.Right - offsets.Right, R.Bottom - offsets.Bottom);
}

bool TqxBarPainter::EditControlCaptionBackgroundIsOpaque(TqxBarItemControlDrawParams* ADrawParams) {
  // Outside a menu the caption's background is not opaque, even for a selected control. Within
  // one, being selected or non-recent is enough.
  return in_menu(ADrawParams) &&
         (ADrawParams->DrawSelected || ADrawParams->GetBarItemControl()->GetNonRecent());
}

bool TqxBarPainter::EditControlCaptionRightIndentIsOpaque(TqxBarItemControlDrawParams* ADrawParams) {
  // Being selected does not count here, unlike for the caption itself, so the indent to its right
  // does not turn opaque with the selection.
  return in_menu(ADrawParams) && ADrawParams->GetBarItemControl()->GetNonRecent();
}

TRect TqxBarPainter::EditControlIndents(TqxBarItemControlDrawParams* ADrawParams, int AArea) {
  // Area 1 is the caption and any other value the glyph. Only Left and Right of the result carry
  // indents for the caption; Top and Bottom are zero.
  if (AArea == 1)
    return TRect(EditControlCaptionLeftIndent(ADrawParams), 0, EditControlCaptionRightIndent(ADrawParams), 0);
  if (in_menu(ADrawParams)) return EditControlSubMenuGlyphIndents(ADrawParams);
  TSize glyph;
  ADrawParams->GetBarItemControl()->GetImageSize(ADrawParams->GetViewSize(), glyph);
  // The left indent centres the image in a default button width: a button 24 wide and a glyph 16
  // wide give 4.
  return TRect((ADrawParams->DefaultButtonSize.cx - glyph.cx) / 2, 0, GlyphAreaIndents(ADrawParams).Left, 0);
}

int TqxBarPainter::EditControlCaptionLeftIndent(TqxBarItemControlDrawParams* ADrawParams) {
  // With no icon before it the caption takes its absolute indent. After an icon it takes the
  // relative one in a menu, and none on a bar.
  if (!ADrawParams->ViewStructure.Contains(cpIcon)) return EditControlCaptionAbsoluteLeftIndent(ADrawParams);
  return in_menu(ADrawParams) ? EditControlCaptionRelativeLeftIndent(ADrawParams) : 0;
}

namespace {

TqxBarEditLikeControlDrawParams* edit_params(TqxBarItemControlDrawParams* AParams) {
  return dynamic_cast<TqxBarEditLikeControlDrawParams*>(AParams);
}

// Part AIndex of the control, empty when it has none.
TRect part_of(TqxBarItemControlDrawParams* AParams, std::size_t AIndex) {
  const std::vector<TRect>& parts = AParams->GetBarItemControl()->GetParts();
  return AIndex < parts.size() ? parts[AIndex] : TRect();
}

// The edit's caption stands on the selection colour while it is selected in a menu, as a menu
// item's text does; elsewhere on the control's background.
HBRUSH edit_caption_brush(TqxBarItemControlDrawParams* AParams) {
  if (in_menu(AParams) && AParams->DrawSelected) return bar_of(AParams)->GetToolbarSelBrush();
  return AParams->GetBarItemControl()->GetBkBrush();
}

} // namespace

// Draws what surrounds the edit box: background, selection frame, glyph and caption. The box's
// border and text have methods of their own, EditControlDrawBorder and EditControlDrawTextField,
// which are not called here.
void TqxBarPainter::DrawEditLikeControl(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  if (edit_params(ADrawParams) == nullptr) return;
  // Comes first, since it would paint over the frame, glyph and caption.
  EditControlDrawBackground(ADrawParams);
  if (ADrawParams->DrawSelected && bar_of(ADrawParams)->ShowsEditSelectionFrame())
    EditControlDrawSelectionFrame(ADrawParams, R);
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  control->BeginPainting();
  if (ADrawParams->ViewStructure.Contains(cpIcon)) EditControlDrawGlyph(ADrawParams);
  if (ADrawParams->ViewStructure.Contains(cpText)) EditControlDrawCaption(ADrawParams);
  control->EndPainting();
}

// The caption and glyph areas and the strips beside the edit box (part 0 and its border) take the
// control's background; the box is its own.
void TqxBarPainter::EditControlDrawBackground(TqxBarItemControlDrawParams* ADrawParams) {
  // Fewer than three parts means the layout of content, glyph and caption, parts 0 to 2, is not
  // there yet, and nothing is painted.
  if (edit_params(ADrawParams) == nullptr || ADrawParams->GetBarItemControl()->GetParts().size() < 3) return;
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  HDC dc = dc_of(ADrawParams);
  const bool opaque = EditControlCaptionBackgroundIsOpaque(ADrawParams);
  HBRUSH brush = control->GetBkBrush();
  const bool menu = in_menu(ADrawParams);
  const bool has_icon = ADrawParams->ViewStructure.Contains(cpIcon);
  // In a menu with a band the caption area is painted even without a caption, provided there is no
  // icon.
  if (ADrawParams->ViewStructure.Contains(cpText) || (menu && SubMenuControlHasBand() && !has_icon))
    DrawBackground(control, dc, opaque, edit_caption_brush(ADrawParams), part_of(ADrawParams, 2));
  // In a menu the glyph area is left out here.
  if (has_icon && !menu) DrawBackground(control, dc, opaque, brush, part_of(ADrawParams, 1));
  const TRect bounds = control->GetItemBounds();
  // Widening the content by its border offsets gives the box, whose columns are kept out of the
  // strips painted below. The box is taken over the control's full height.
  const TRect offsets = EditControlBorderOffsets(ADrawParams->PaintType);
  const TRect content = part_of(ADrawParams, 0);
  const TRect box(content.Left - offsets.Left, bounds.Top, content.Right + offsets.Right, bounds.Bottom);
  // The left strip starts after whichever of glyph and caption reaches furthest. With the caption
  // ending at 60, content starting at 64 and a border of 2, the box starts at 62 and the strip
  // runs from 60 to 62.
  const int before = std::max({bounds.Left, part_of(ADrawParams, 1).Right, part_of(ADrawParams, 2).Right});
  if (before < box.Left) DrawBackground(control, dc, opaque, brush, TRect(before, box.Top, box.Left, box.Bottom));
  if (box.Right < bounds.Right)
    DrawBackground(control, dc, opaque, brush, TRect(box.Right, box.Top, bounds.Right, box.Bottom));
}

// Draws two nested rings of one pixel and shrinks R by one after each. The caller gets back the
// interior, two pixels smaller on every side.
void TqxBarPainter::EditControlDrawBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R) {
  TqxBarEditLikeControlDrawParams* params = edit_params(ADrawParams);
  if (params == nullptr) return;
  TqxBarItemControl* control = params->GetBarItemControl();
  HDC dc = dc_of(params);
  HBRUSH face = bar_of(params)->FBkBrush;
  const bool non_recent = control->GetNonRecent();
  // Selection shows as a sunken outer ring. Otherwise the ring takes the bar's background, so the
  // border keeps its size and the text does not jump when the selection changes.
  if (params->DrawSelected)
    edge(dc, R, BDR_SUNKENOUTER, BF_RECT);
  else
    DrawBackgroundFrameRect(control, dc, non_recent, face, R);
  R.Inflate(-1, -1);
  // The inner ring stands out in the highlight colour only on a disabled control that is not
  // transparent.
  HBRUSH inner = params->Enabled || params->IsTransparent ? face : sys_brush(COLOR_BTNHIGHLIGHT);
  // A transparent control gets an opaque inner ring only for a non-recent item. Any other control
  // also gets one while it is selected or disabled.
  DrawBackgroundFrameRect(control, dc,
                          non_recent || ((params->DrawSelected || !params->Enabled) && !params->IsTransparent),
                          inner, R);
  R.Inflate(-1, -1);
}

void TqxBarPainter::EditControlDrawCaption(TqxBarItemControlDrawParams* ADrawParams) {
  TRect caption = part_of(ADrawParams, 2);
  // The text is aligned to the right, so the right indent is cut off first to keep it away from
  // the edit box.
  caption.Right -= EditControlIndents(ADrawParams, 1).Right;
  const bool menu = in_menu(ADrawParams);
  DrawItemText(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), ADrawParams->Caption, caption,
               DT_SINGLELINE, DT_RIGHT, ADrawParams->Enabled, ADrawParams->DrawSelected && menu, false, false,
               IsFlatItemTextForMenu());
}

void TqxBarPainter::EditControlDrawGlyph(TqxBarItemControlDrawParams* ADrawParams) {
  TRect glyph = part_of(ADrawParams, 1);
  // The indents centre the glyph in its area on a bar. In a menu and in the large view the whole
  // of part 1 is used.
  if (!in_menu(ADrawParams) && ADrawParams->GetViewSize() != cvsLarge) {
    const TRect indents = EditControlIndents(ADrawParams, 0);
    glyph.Left += indents.Left;
    glyph.Right -= indents.Right;
  }
  TRect image_bounds;
  // The view structure passed is cpIcon alone, whatever the control shows, because
  // EditControlDrawCaption draws the caption separately. The image bounds that come back are not
  // needed.
  DrawGlyph(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), false, false, false, true, false, false,
            false, EditControlGlyphIsDrawSelected(ADrawParams), false, ADrawParams->GetViewSize(), {cpIcon},
            ADrawParams->PaintType, image_bounds, TRect(), glyph);
}

// Sets the field's colours on both the DC and the canvas, lets the item or the painter draw the
// field, and then restores both. The control may be gone after the drawing, which decides the
// order of the steps at the end.
void TqxBarPainter::EditControlDrawTextField(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  HDC dc = dc_of(ADrawParams);
  TColor text_color = clWindowText, bk_color = clWindow;
  EditGetColors(control, text_color, bk_color);
  // The colours go into the canvas too: an edit item may draw its field through it.
  TCanvas* canvas = ADrawParams->Canvas->GetCanvas();
  // Kept as plain values, so the restoring at the end needs nothing from the item.
  const TColor canvas_brush = canvas->GetBrush()->GetColor();
  const TColor canvas_text = canvas->GetFont()->GetColor();
  canvas->GetBrush()->SetColor(bk_color);
  canvas->GetFont()->SetColor(text_color);
  // EditDrawInterior receives no colours. It reads this brush back from the DC for its fill and
  // draws its text in the colour set on the DC.
  HBRUSH brush = CreateSolidBrush(ColorToRGB(bk_color));
  HGDIOBJ old_brush = SelectObject(dc, brush);
  const COLORREF old_color = SetTextColor(dc, ColorToRGB(text_color));
  // Has to exist before the drawing starts, since afterwards the control pointer itself can no
  // longer be asked.
  detail::object_watch alive(control);
  {
    ClipKeeper clip(dc);
    IntersectClipRect(dc, R.Left, R.Top, R.Right, R.Bottom);
    // A TqxBarEdit item draws its own field and may run a program's code. Any other item gets the
    // painter's plain field. Both are clipped to R.
    if (auto* edit = dynamic_cast<TqxBarEdit*>(control->GetItem()))
      edit->DrawInterior(control, canvas, control->GetItemLink(), R);
    else
      EditDrawInterior(control, dc, R);
  }
  // These steps use only local values and the DC, so they come before the check and the brush is
  // deleted even if the control is gone. It must leave the DC before it is deleted.
  SetTextColor(dc, old_color);
  SelectObject(dc, old_brush);
  DeleteObject(brush);
  // A program's drawing of the field may have freed the item, and the control and its canvas.
  if (!alive.alive()) return;
  canvas->GetBrush()->SetColor(canvas_brush);
  canvas->GetFont()->SetColor(canvas_text);
  // The canvas's brush is left made, as the drawing found it.
  canvas->GetBrush()->GetHandle();
}

void TqxBarPainter::EditDrawInterior(TqxBarItemControl* AControl, HDC DC, const TRect& R) {
  // Fills with whatever brush is selected in DC, so a caller other than EditControlDrawTextField
  // must select one first. The field is filled even if the item is no window item and has no text
  // to show.
  FillRect(DC, R.AsRECT(), static_cast<HBRUSH>(GetCurrentObject(DC, OBJ_BRUSH)));
  auto* item = dynamic_cast<TqxBarWindowItem*>(AControl->GetItem());
  if (item == nullptr) return;
  TRect text = R;
  EditTextRect(AControl, text);
  // The link that has the focus shows what is being typed into its editor window.
  const bool focused = AControl->GetItemLink() != nullptr && item->GetFocusedItemLink() == AControl->GetItemLink();
  const String value = focused ? item->GetCurText() : item->GetText();
  RECT r = text;
  const int mode = SetBkMode(DC, TRANSPARENT);
  // DT_NOPREFIX shows an ampersand in the value as typed instead of turning it into an underline.
  // The background mode is transparent so that the text does not fill its own boxes over the
  // field.
  DrawTextW(DC, value.c_str(), static_cast<int>(value.size()), &r, DT_NOPREFIX);
  SetBkMode(DC, mode);
}

void TqxBarPainter::EditControlUpdateWndText(HWND AHandle, bool ANotEqual) {
  // The window is told of the change with itself as the source, and only if the text differs.
  // Selecting all of the text, which 0 and -1 ask for, comes afterwards and happens in both cases.
  if (ANotEqual) SendMessageW(AHandle, WM_COMMAND, 0x03000000, reinterpret_cast<LPARAM>(AHandle));
  SendMessageW(AHandle, EM_SETSEL, 0, -1);
}

// --- colour combos --------------------------------------------------------------------------------

bool TqxBarPainter::IsCustomColorButtonVisible(TqxBarItemControlDrawParams* ADrawParams) {
  auto* params = dynamic_cast<TqxBarColorComboControlDrawParams*>(ADrawParams);
  // A button with equal left and right edges counts as hidden, which is how
  // CalcCustomColorButtonRect returns one that has no room or is not wanted.
  return params != nullptr && params->Parts.size() > 4 && params->Parts[4].Left != params->Parts[4].Right;
}

void TqxBarPainter::ColorComboCorrectFrameRect(TqxBarItemControlDrawParams* ADrawParams, TRect& R) {
  auto* params = dynamic_cast<TqxBarColorComboControlDrawParams*>(ADrawParams);
  // Where the painter frames combo and button together, the frame is stretched to the button's
  // right edge plus its right indent. With the button hidden R stays as it is.
  if (params != nullptr && ColorComboHasCompleteFrame() && IsCustomColorButtonVisible(params))
    R.Right = params->Parts[4].Right + GetCustomColorButtonIndents(params->PaintType).Right;
}

int TqxBarPainter::CustomColorButtonWidth(TqxBarPaintType APaintType, const TRect& R) {
  const TRect indents = GetCustomColorButtonIndents(APaintType);
  // The height less 4 is rounded down to a multiple of 7, the unit PaintEllipsis divides a width
  // by. A height of 20 gives 14, and adding the 4 back gives 18 before the indents come off.
  return (R.Height() - 4) / 7 * 7 - indents.Left - indents.Right + 4;
}

TRect TqxBarPainter::CalcCustomColorButtonRect(TqxBarItemControlDrawParams* ADrawParams,
                                               const TRect& ABounds) {
  const TRect indents = GetCustomColorButtonIndents(ADrawParams->PaintType);
  TRect R = ABounds;
  // The width method has already taken the indents off, so adding them gives the whole zone, 18
  // for a height of 20. The indents are then cut from it on return.
  R.Left = ABounds.Right -
           (CustomColorButtonWidth(ADrawParams->PaintType, ABounds) + indents.Left + indents.Right);
  auto* params = dynamic_cast<TqxBarColorComboControlDrawParams*>(ADrawParams);
  const int control_width = ADrawParams->GetBarItemControl()->GetItemBounds().Width();
  // The button is dropped when its zone would take half of the control or more: a zone of 18 needs
  // a control at least 37 wide. The result is then an empty strip at the right edge.
  if (R.Width() * 2 >= control_width || params == nullptr || !params->IsShowCustomColorButton) {
    R.Left = R.Right;
    return R;
  }
  return TRect(R.Left + indents.Left, R.Top + indents.Top, R.Right - indents.Right,
               R.Bottom - indents.Bottom);
}

void TqxBarPainter::ColorComboDrawCustomButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TRect face = R;
  FrameAndFillRect(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), ADrawParams->IsPressed,
                   ADrawParams->DrawSelected, ADrawParams->Enabled, face);
  // The dots are laid out in the copy that FrameAndFillRect was given, not in the button's outer
  // rectangle.
  PaintEllipsis(ADrawParams, face);
}

void TqxBarPainter::ColorComboDrawCustomButtonAdjacentZone(TqxBarItemControlDrawParams* ADrawParams,
                                                           const TRect& R) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  HBRUSH brush = bar_of(ADrawParams)->FBkBrush;
  DrawBackgroundFrameRect(control, dc_of(ADrawParams), false, brush, R);
  // The second frame is moved in at the top and bottom only, so its sides fall on those of the
  // first.
  DrawBackgroundFrameRect(control, dc_of(ADrawParams), false, brush,
                          TRect(R.Left, R.Top + 1, R.Right, R.Bottom - 1));
}

void TqxBarPainter::PaintEllipsis(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  // One dot is a seventh of the width, and three dots with two gaps take five of these. A width of
  // 14 gives dots of 2 with a margin of 2, starting at 2, 6 and 10. Below 7 pixels there is no
  // room for a dot.
  const int d = R.Width() / 7;
  if (d <= 0) return;
  const int left = R.Left + (R.Width() - 5 * d) / 2;
  // The row of dots is placed from the bottom edge, raised by its own height and by the painter's
  // offset for that dot size.
  const int top = R.Bottom - d - EllipsisDotOffset(d);
  TRect dots(left, top, left + 5 * d, top + d);
  OffsetEllipsisBounds(ADrawParams->IsPressed, dots);
  for (int i = 0; i < 3; ++i)
    PaintEllipsisDot(ADrawParams,
                     TRect(dots.Left + 2 * d * i, dots.Top, dots.Left + 2 * d * i + d, dots.Bottom));
}

void TqxBarPainter::PaintEllipsisDot(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  HDC dc = dc_of(ADrawParams);
  // A disabled dot is drawn as a shadow, and the selection then plays no part.
  if (!ADrawParams->Enabled) {
    DrawDisabledShadowRect(ADrawParams->GetBarItemControl(), dc, R);
    return;
  }
  // Under the white high-contrast scheme a selected button's dots switch to the face colour.
  const bool face = qxHighContrastWhiteActive() && ADrawParams->DrawSelected;
  fill_sys(dc, R, face ? COLOR_BTNFACE : COLOR_BTNTEXT);
}

// --- spin edits -----------------------------------------------------------------------------------

TSize TqxBarPainter::GetSpinEditArrowSize(int AHeight) {
  // Each button gets half the height, and the arrow half of that after two pixels are taken off. A
  // height of 20 gives 10, then an arrow 4 high. The width 2 * 4 - 1 = 7 narrows by one pixel on
  // each side per row to a single point.
  const int h = AHeight / 2;
  const int cy = (h - 2) / 2;
  return TSize(2 * cy - 1, cy);
}

int TqxBarPainter::GetSpinEditButtonWidth(TqxBarPaintType APaintType, const TRect& R) {
  const TSize arrow = GetSpinEditArrowSize(R.Height());
  const TRect indents = GetSpinEditButtonIndents(APaintType);
  // The arrow with a margin of its height plus two on both sides: for a height of 20 that is 7 + 2
  // * 6 = 19, before the indents come off.
  return arrow.cx + 2 * (arrow.cy + 2) - indents.Left - indents.Right;
}

TRect TqxBarPainter::GetSpinEditButtonBounds(TqxBarItemControlDrawParams* ADrawParams, const TRect& ABounds,
                                             TqxBarSpinEditButton AButton) {
  const TRect indents = GetSpinEditButtonIndents(ADrawParams->PaintType);
  TRect R = ABounds;
  // The indents taken off by GetSpinEditButtonWidth are added again to get the whole zone. Both
  // buttons are cut from this zone, so they share their left and right edges.
  R.Left = ABounds.Right -
           (GetSpinEditButtonWidth(ADrawParams->PaintType, ABounds) + indents.Left + indents.Right);
  const int control_width = ADrawParams->GetBarItemControl()->GetItemBounds().Width();
  // As with the custom colour button, a zone taking half of the control or more is dropped. A zone
  // of 19 disappears in a control 38 wide, and an empty rectangle at the right edge comes back.
  if (R.Width() * 2 >= control_width) return TRect(R.Right, R.Top, R.Right, R.Bottom);
  R = TRect(R.Left + indents.Left, R.Top + indents.Top, R.Right - indents.Right, R.Bottom - indents.Bottom);
  // Both calls compute the same middle, so the up button ends on the row where the down button
  // starts, with no gap or overlap.
  const int middle = (R.Top + R.Bottom) / 2;
  if (AButton == sbUp)
    R.Bottom = middle;
  else
    R.Top = middle;
  return R;
}

void TqxBarPainter::SpinEditCorrectFrameRect(TqxBarItemControlDrawParams* ADrawParams, TRect& R) {
  auto* params = dynamic_cast<TqxBarSpinEditDrawParams*>(ADrawParams);
  // The edit's frame ends where the left indent of part 3, the up button, begins. The parts must
  // already be laid out with at least four entries.
  if (params != nullptr) R.Right = params->Parts[3].Left - GetSpinEditButtonIndents(params->PaintType).Left;
}

TPoint TqxBarPainter::GetSpinEditArrowPos(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                          int APart) {
  auto* params = dynamic_cast<TqxBarSpinEditDrawParams*>(ADrawParams);
  const int cy = params != nullptr ? params->ArrowSize.cy : 0;
  // P is the left end of the triangle's base. For part 3, which points up, the base is the lowest
  // row, so P moves down by the arrow's height less one: three rows for a height of 4.
  TPoint P(R.Left + cy, (R.Top + R.Bottom - cy) / 2);
  if (APart == 3) P.Y += cy - 1;
  return P;
}

TkxButtonState TqxBarPainter::GetSpinEditButtonState(TqxBarItemControlDrawParams* ADrawParams, int APart) {
  auto* params = dynamic_cast<TqxBarSpinEditDrawParams*>(ADrawParams);
  // The order decides which state wins: a disabled control shows neither pressed nor hot, and a
  // pressed button under the mouse shows as pressed.
  if (!ADrawParams->Enabled) return kxbsDisabled;
  if (params != nullptr && APart == params->ActiveButtonIndex) return kxbsPressed;
  if (APart == ADrawParams->HotPartIndex) return kxbsHot;
  return kxbsNormal;
}

void TqxBarPainter::SpinEditControlDrawButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                              int APart) {
  auto* params = dynamic_cast<TqxBarSpinEditDrawParams*>(ADrawParams);
  const bool pressed = params != nullptr && APart == params->ActiveButtonIndex;
  TRect face = R;
  FrameAndFillRect(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), pressed, ADrawParams->DrawSelected,
                   ADrawParams->Enabled, face);
  // Reckoned from R, not from the face, so the arrow's place does not depend on what the frame
  // takes up. A pressed button moves it by one pixel both ways.
  TPoint P = GetSpinEditArrowPos(ADrawParams, R, APart);
  if (pressed) P.Offset(1, 1);
  PaintSpinArrow(ADrawParams, P, APart);
}

void TqxBarPainter::SpinEditControlDrawButtonsAdjacentZone(TqxBarItemControlDrawParams* ADrawParams,
                                                           const TRect& R) {
  DrawBackground(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), false, bar_of(ADrawParams)->FBkBrush,
                 R);
}

void TqxBarPainter::PaintSpinArrow(TqxBarItemControlDrawParams* ADrawParams, const TPoint& P, int APart) {
  auto* params = dynamic_cast<TqxBarSpinEditDrawParams*>(ADrawParams);
  if (params == nullptr) return;
  const int cx = params->ArrowSize.cx;
  // The apex lies half the width from the base, above it for part 3 and below it otherwise. A
  // width of 7 gives 3 rows up or down, which makes 4 rows with the base.
  const int apex = APart == 3 ? -(cx / 2) : cx / 2;
  auto draw = [&](const TPoint& AOrigin, int AIndex) {
    const TPoint points[3] = {AOrigin, TPoint(AOrigin.X + cx - 1, AOrigin.Y),
                              TPoint(AOrigin.X + cx / 2, AOrigin.Y + apex)};
    fill_triangle(dc_of(params), points, GetSysColor(AIndex));
  };
  if (params->Enabled) {
    draw(P, COLOR_BTNTEXT);
    return;
  }
  // A disabled arrow looks engraved: the highlight goes first, one pixel down and right, and the
  // shadow is drawn over it. The other order would let the highlight cover the arrow.
  draw(TPoint(P.X + 1, P.Y + 1), COLOR_BTNHIGHLIGHT);
  draw(P, COLOR_BTNSHADOW);
}

// --- progress bars --------------------------------------------------------------------------------

void TqxBarPainter::ProgressControlDrawBackground(TqxBarItemControlDrawParams* ADrawParams, TRect& R) {
  DrawBackgroundFrameRect(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), false,
                          bar_of(ADrawParams)->FBkBrush, R);
}

void TqxBarPainter::ProgressControlFillContent(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                               HBRUSH ABrush) {
  FillRect(dc_of(ADrawParams), R.AsRECT(), ABrush);
}

void TqxBarPainter::ProgressControlDrawBar(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                           TColor AColor) {
  auto* params = dynamic_cast<TqxBarProgressControlDrawParams*>(ADrawParams);
  if (params == nullptr) return;
  // The background step gets this copy by reference, so the bar's length is measured in whatever
  // interior the painter leaves.
  TRect bar = R;
  ProgressControlDrawBackground(params, bar);
  const bool vertical = params->PaintType == ptVert;
  const int extent = vertical ? bar.Height() : bar.Width();
  const int range = params->Max - params->Min;
  // MulDiv keeps the product in 64 bits and rounds to the nearest pixel. An extent of 100, a range
  // from 0 to 50 and a position of 20 give 40. An empty range gives zero, which avoids a division
  // by zero.
  const int length = range != 0 ? MulDiv(extent, params->Position - params->Min, range) : 0;
  TRect band = bar;
  // On a vertical bar the band grows from the top downwards.
  if (vertical)
    band.Bottom = band.Top + length;
  else
    band.Right = band.Left + length;
  if (band.IsEmpty()) return;
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  if (params->Smooth)
    ProgressControlFillContent(params, band, brush);
  else
    ProgressControlDrawChunks(params, band, brush);
  DeleteObject(brush);
}

void TqxBarPainter::ProgressControlDrawChunks(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                              HBRUSH ABrush) {
  const bool vertical = ADrawParams->PaintType == ptVert;
  const int thickness = vertical ? R.Width() : R.Height();
  // A chunk is two thirds of the bar's thickness long, followed by a gap of two pixels. The lower
  // limit of one keeps a very thin bar from getting chunks of no length.
  const int chunk = std::max(1, MulDiv(thickness, 2, 3));
  const int end = vertical ? R.Bottom : R.Right;
  for (int at = vertical ? R.Top : R.Left; at < end; at += chunk + 2) {
    // The last chunk is cut at the band's end. With a thickness of 12, chunks are 8 long, and a
    // band of 25 is drawn as 0 to 8, 10 to 18 and 20 to 25.
    const int stop = std::min(at + chunk, end);
    const TRect piece = vertical ? TRect(R.Left, at, R.Right, stop) : TRect(at, R.Top, stop, R.Bottom);
    ProgressControlFillDiscreteContent(ADrawParams, piece, ABrush);
  }
}

// --- in-place sub-items ---------------------------------------------------------------------------

HBRUSH TqxBarPainter::InPlaceSubItemControlBrush(TqxBarItemControlDrawParams*) {
  return sys_brush(COLOR_BTNSHADOW);
}

void TqxBarPainter::InPlaceSubItemControlDrawArrow(TqxBarItemControlDrawParams* ADrawParams,
                                                   TkxArrowDirection ADirection, const TRect& R) {
  auto* params = dynamic_cast<TqxBarInPlaceSubItemControlDrawParams*>(ADrawParams);
  if (params == nullptr) return;
  TRect arrow = R;
  // The strip for the arrow ends at the right edge. A collapsed item's strip is narrower by
  // ArrowSize.cy: sizes of 7 and 4 give a strip of 7 when expanded and 3 when collapsed.
  arrow.Left = R.Right - params->ArrowSize.cx + (params->IsExpanded ? 0 : params->ArrowSize.cy);
  PaintSizedArrow(dc_of(params), arrow, ArrowColor(params), IsFlatItemText(), params->Enabled,
                  InPlaceSubItemControlIsArrowSelected(params), params->ArrowSize.cy, ADirection);
}

void TqxBarPainter::InPlaceSubItemControlDrawBackground(TqxBarItemControlDrawParams* ADrawParams,
                                                        const TRect& R) {
  HDC dc = dc_of(ADrawParams);
  TCustomqxBarControl* bar = bar_of(ADrawParams);
  // The bar clips each entry to its own rectangle: what shows of this strip is R's bottom row, which
  // parts the entry from the next one.
  FillRect(dc, TRect(R.Left, 2 * R.Top - R.Bottom + 1, R.Right, R.Bottom).AsRECT(), bar->FBkBrush);
  // Leaves the bottom row to the bar's background painted above; both the entry's fill and its
  // selection frame stop one row short.
  TRect rest = R;
  rest.Bottom -= 1;
  HBRUSH brush =
      ADrawParams->DrawSelected ? bar->GetToolbarSelBrush() : InPlaceSubItemControlBrush(ADrawParams);
  DrawBackground(ADrawParams->GetBarItemControl(), dc, true, brush, rest);
  if (ADrawParams->DrawSelected) PaintSelectionFrame(dc, rest);
}

void TqxBarPainter::InPlaceSubItemControlDrawInMenu(TqxBarItemControlDrawParams* ADrawParams,
                                                    const TRect& R) {
  // Has to come first, as it fills the whole entry opaquely. Text and arrow are then drawn over
  // it.
  InPlaceSubItemControlDrawBackground(ADrawParams, R);
  TRect text = R;
  text.Left += InPlaceSubItemGetTextIndent(ADrawParams);
  DrawItemText(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), ADrawParams->Caption, text,
               DT_SINGLELINE, DT_LEFT, ADrawParams->Enabled, ADrawParams->DrawSelected, false, true,
               InPlaceSubItemControlIsFlatItemText(ADrawParams));
  auto* params = dynamic_cast<TqxBarInPlaceSubItemControlDrawParams*>(ADrawParams);
  // A disabled entry shows no arrow. An enabled one points down while expanded and right while
  // collapsed.
  if (ADrawParams->Enabled && params != nullptr)
    InPlaceSubItemControlDrawArrow(params, params->IsExpanded ? adDown : adRight, R);
}

// --- date navigator -------------------------------------------------------------------------------

void TqxBarPainter::DateNavigatorDrawButton(TqxBarItemControl*, HDC DC, bool APressed, const String& ACaption,
                                            const TRect& R) {
  TRect face = R;
  // Pressed, the system draws the pushed frame. Otherwise the raised edge is built line by line,
  // two pixels thick, with light at the top and left and dark at the bottom and right.
  if (APressed) {
    RECT r = face;
    DrawFrameControl(DC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  } else {
    auto line = [DC](int L, int T, int Rt, int B, int AIndex) { fill_sys(DC, TRect(L, T, Rt, B), AIndex); };
    line(R.Left, R.Bottom - 1, R.Right, R.Bottom, COLOR_BTNTEXT);
    line(R.Right - 1, R.Top, R.Right, R.Bottom, COLOR_BTNTEXT);
    line(R.Left, R.Top, R.Right - 1, R.Top + 1, COLOR_BTNFACE);
    line(R.Left, R.Top, R.Left + 1, R.Bottom - 1, COLOR_BTNFACE);
    line(R.Left + 1, R.Bottom - 2, R.Right - 1, R.Bottom - 1, COLOR_BTNSHADOW);
    line(R.Right - 2, R.Top + 1, R.Right - 1, R.Bottom - 1, COLOR_BTNSHADOW);
    line(R.Left + 1, R.Top + 1, R.Right - 2, R.Top + 2, COLOR_BTNHIGHLIGHT);
    line(R.Left + 1, R.Top + 1, R.Left + 2, R.Bottom - 2, COLOR_BTNHIGHLIGHT);
    // The shadow column drawn above covers this corner pixel too. It is set back to the face
    // colour last, where the light and dark edges meet.
    line(R.Right - 2, R.Top + 1, R.Right - 1, R.Top + 2, COLOR_BTNFACE);
  }
  // Takes off the two-pixel edge, so the caption's face does not cover it.
  face.Inflate(-2, -2);
  PaintButtonText(DC, face, true, ACaption, APressed ? 1 : 0);
}

// --- static items and separators ------------------------------------------------------------------

TRect TqxBarPainter::StaticControlGetBorderOffsets(TqxBarItemControl*, TqxBarStaticBorderStyle ABorderStyle) {
  // Indexed by the style's numeric value, so this table depends on the order of the enum, as does
  // the one in DrawStaticBorder. The size is the border's thickness, the same on all four sides.
  static const int sizes[] = {0, 1, 1, 2, 2};
  const int size = sizes[static_cast<int>(ABorderStyle)];
  return TRect(size, size, size, size);
}

void TqxBarPainter::DrawStaticBackground(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  DrawBackground(control, dc_of(ADrawParams), StaticBackgroundIsOpaque(ADrawParams), control->GetBkBrush(),
                 R);
}

void TqxBarPainter::DrawStaticBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R) {
  auto* params = dynamic_cast<TqxBarStaticLikeControlDrawParams*>(ADrawParams);
  if (params == nullptr || params->BorderStyle == TqxBarStaticBorderStyle::sbsNone) return;
  HDC dc = dc_of(params);
  // A bump is a raised ring with a sunken one inside it. R shrinks by one pixel after each, so the
  // second falls inside the first and the caller gets the interior.
  if (params->BorderStyle == TqxBarStaticBorderStyle::sbsBump) {
    edge(dc, R, BDR_RAISEDINNER, BF_RECT);
    R.Inflate(-1, -1);
    edge(dc, R, BDR_SUNKENOUTER, BF_RECT);
    R.Inflate(-1, -1);
    return;
  }
  static const UINT edges[] = {0, BDR_SUNKENOUTER, BDR_RAISEDINNER, EDGE_ETCHED};
  edge(dc, R, edges[static_cast<int>(params->BorderStyle)], BF_RECT);
  // R is reduced by the offsets stored in the parameters, not by the edge just drawn, so these
  // have to match the border style.
  const TRect& offsets = params->BorderOffsets;
  R = TRect(R.Left + offsets.Left, R.Top + offsets.Top, R.Right - offsets.Right, R.Bottom - offsets.Bottom);
}

void TqxBarPainter::DrawStaticLikeControl(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                          const TRect& AIndentsRect) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  HDC dc = dc_of(ADrawParams);
  HBRUSH brush = bar_of(ADrawParams)->FBkBrush;
  TRect rest = R;
  // On a vertical bar the left and right indents turn into the top and bottom ones. The two strips
  // are painted with the bar's background, outside the border, and then cut off: indents of 4 and
  // 6 on a control from 0 to 100 leave 4 to 94.
  if (ADrawParams->PaintType == ptVert) {
    DrawBackground(control, dc, false, brush, TRect(R.Left, R.Top, R.Right, R.Top + AIndentsRect.Left));
    DrawBackground(control, dc, false, brush,
                   TRect(R.Left, R.Bottom - AIndentsRect.Right, R.Right, R.Bottom));
    rest.Top += AIndentsRect.Left;
    rest.Bottom -= AIndentsRect.Right;
  } else {
    DrawBackground(control, dc, false, brush, TRect(R.Left, R.Top, R.Left + AIndentsRect.Left, R.Bottom));
    DrawBackground(control, dc, false, brush, TRect(R.Right - AIndentsRect.Right, R.Top, R.Right, R.Bottom));
    rest.Left += AIndentsRect.Left;
    rest.Right -= AIndentsRect.Right;
  }
  // Takes rest by reference and leaves the border's interior in it, so it has to run before the
  // glyph and caption are placed.
  DrawStaticBorder(ADrawParams, rest);
  DrawStaticGlyphAndCaption(ADrawParams, rest);
}

void TqxBarPainter::DrawStaticGlyphAndCaption(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  // Painted over the whole interior before anything else, so it also lies under the glyph.
  DrawStaticBackground(ADrawParams, R);
  auto* params = dynamic_cast<TqxBarStaticLikeControlDrawParams*>(ADrawParams);
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  HDC dc = dc_of(ADrawParams);
  const bool menu = in_menu(ADrawParams);
  const bool has_icon = ADrawParams->ViewStructure.Contains(cpIcon);
  const bool has_text = ADrawParams->ViewStructure.Contains(cpText);
  const bool allow_center = params != nullptr && params->AllowCenter;
  const TAlignment alignment = params != nullptr ? params->Alignment : taLeftJustify;
  if (has_icon) {
    // In a menu an icon is centred only if no text goes with it. On a bar AllowCenter alone
    // decides.
    const bool center = allow_center && (!menu || !has_text);
    TRect glyph = R;
    // On a bar the icon beside a text is confined to one default button size at the start. An icon
    // without text has the whole of R on a bar; in a menu one that is not centred goes into the
    // icon column.
    if (!menu && has_text) {
      if (ADrawParams->PaintType == ptHorz)
        glyph.Right = glyph.Left + ADrawParams->DefaultButtonSize.cx;
      else
        glyph.Bottom = glyph.Top + ADrawParams->DefaultButtonSize.cy;
    } else if (menu && !center) {
      glyph = SubMenuControlGetItemIconRect(R, bar_of(ADrawParams)->FIconAreaSize);
    }
    TRect image_bounds;
    DrawGlyph(control, dc, false, false, false, center, false, false, false, false, false,
              ADrawParams->GetViewSize(), {cpIcon}, ADrawParams->PaintType, image_bounds, TRect(), glyph);
  }
  if (!has_text) return;
  TRect text = R;
  const bool vertical = ADrawParams->PaintType == ptVert;
  // Text that starts at the left, or is centred by permission, is indented from the start.
  // Right-aligned text, and centred text without AllowCenter, instead keeps two pixels free at the
  // far end.
  if (alignment == taLeftJustify || (alignment == taCenter && allow_center)) {
    // The indent depends on what comes before the text. Without an icon it is a quarter of
    // FTextSize, or zero when centred. On a bar with an icon it is the button size plus 2, so 23
    // gives 25. In a menu with an icon, centred text keeps zero.
    int indent = 0;
    if (!has_icon)
      indent = alignment == taCenter ? 0 : bar_of(ADrawParams)->FTextSize / 4;
    else if (!menu)
      indent = (vertical ? ADrawParams->DefaultButtonSize.cy : ADrawParams->DefaultButtonSize.cx) + 2;
    else if (alignment == taLeftJustify)
      indent = SubMenuControlGetItemTextIndent(ADrawParams);
    (vertical ? text.Top : text.Left) += indent;
  } else {
    (vertical ? text.Bottom : text.Right) -= 2;
  }
  DrawItemText(control, dc, ADrawParams->Caption, text, DT_SINGLELINE, text_alignment(alignment),
               ADrawParams->Enabled, false, vertical, true, false);
}

void TqxBarPainter::DrawSeparatorControl(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TCustomqxBarControl* bar = bar_of(ADrawParams);
  // A separator with a caption is drawn as a heading between two lines. Without a caption it falls
  // back to the group divider of the menu or the bar it stands in.
  if (ADrawParams->ViewStructure.Contains(cpText)) {
    DrawSeparatorGlyphAndCaption(ADrawParams, R);
    const int size = SeparatorControlSeparatorSize();
    auto* params = dynamic_cast<TqxBarSeparatorControlDrawParams*>(ADrawParams);
    // The topmost separator has no upper line, since no entry lies above it. Parameters of another
    // type count as not topmost and get both lines.
    if (params == nullptr || !params->IsTop)
      DrawSeparatorControlLine(ADrawParams->Canvas, TRect(R.Left, R.Top, R.Right, R.Top + size));
    DrawSeparatorControlLine(ADrawParams->Canvas, TRect(R.Left, R.Bottom - size, R.Right, R.Bottom));
  } else if (in_menu(ADrawParams)) {
    SubMenuControlDrawBeginGroup(bar, ADrawParams->GetBarItemControl(), R, ADrawParams->Canvas);
  } else {
    BarDrawBeginGroup(bar, dc_of(ADrawParams), R, bar->GetToolbarBrush(), ADrawParams->PaintType == ptVert);
  }
}

// --- small reads of the item's bar ----------------------------------------------------------------

void TqxBarPainter::EditControlDrawSelectionFrame(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  PaintSelectionFrame(dc_of(ADrawParams), R);
}

HBRUSH TqxBarPainter::EditControlGetRightCaptionIndentBrush(TqxBarItemControlDrawParams* ADrawParams) {
  return bar_of(ADrawParams)->FBkBrush;
}

int TqxBarPainter::InPlaceSubItemGetArrowWidth(TqxBarItemControlDrawParams* ADrawParams) {
  return bar_of(ADrawParams)->FTextSize;
}

int TqxBarPainter::SubMenuControlGetBandSize(TCustomqxBarControl* ABarSubMenuControl) {
  return ABarSubMenuControl->FIconAreaSize;
}

int TqxBarPainter::SysPanelSize() { return qxBarSysPanelHeight(); }

// --- drop-down system panel -----------------------------------------------------------------------

void TqxBarPainter::SysPanelCalcSize(TRect& AClientRect, TRect& AGripRect, bool AAllowResizing,
                                     bool AShowCloseButton, TqxCorner ACorner, TRect& ACloseButtonRect) {
  // Without resizing there is no panel, and the rectangles keep the values the caller passed in.
  if (!AAllowResizing) return;
  TRect panel;
  // The one-pixel border lies on the panel's side towards the client area: its top for a panel at
  // the bottom, its bottom for one at the top.
  const bool at_bottom = ACorner == coBottomLeft || ACorner == coBottomRight;
  // The client rectangle is passed to be reduced by the panel, and the grip and close button
  // rectangles are filled in. The panel's own rectangle is not handed on to the caller.
  LookAndFeelPainter()->CalculatePopupPanelClientRect(AClientRect, panel, AGripRect, ACloseButtonRect, ACorner,
                                                      TRect(1, 1, 1, 1),
                                                      at_bottom ? TRect(0, 1, 0, 0) : TRect(0, 0, 0, 1),
                                                      SysPanelSize(), AShowCloseButton);
}

// The frame and the panel between it and the client area, painted on the window of the drop-down's
// window DC: the rectangles are in that window's coordinates.
void TqxBarPainter::SysPanelDraw(HDC DC, bool AAllowResizing, TqxCorner ACorner, const TRect&, const TRect&,
                                 const TRect& AGripRect, const TRect& ACloseButtonRect,
                                 bool ACloseButtonIsTracking, bool AMouseAboveCloseButton) {
  if (!AAllowResizing) return;
  // A DC that belongs to no window, such as a memory DC, gives null here, and nothing is drawn.
  const HWND wnd = WindowFromDC(DC);
  if (wnd == nullptr || kxSharedPaintCanvas() == nullptr) return;
  RECT window{};
  GetWindowRect(wnd, &window);
  // Copies moved by the window's screen position, since the rectangles arrive relative to the
  // window. A grip at 5, 5 in a window at 200, 100 becomes 205, 105.
  TRect grip = AGripRect, close = ACloseButtonRect;
  grip.Offset(window.left, window.top);
  close.Offset(window.left, window.top);
  LookAndFeelPainter()->DrawPopupNCPanel(wnd, AMouseAboveCloseButton, ACloseButtonIsTracking, ACorner, close,
                                         grip, SysPanelBorderColor());
}
