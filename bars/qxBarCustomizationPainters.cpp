/*
 * Paints the dialog's item rows in several looks and implements a small button that opens a popup
 * menu. The base painter sets the order of work: a button or submenu row goes through rectangles,
 * background, glyph, text and arrow, while an edit row goes through caption, border and value,
 * passing along one rectangle that shrinks at each step. The other painters replace colours and
 * single steps and fall back on the base for the rest. Painters are shared, one object per class,
 * so nothing about a row may be stored in them. The button's down state follows its menu: going
 * down opens it, and its closing brings the button up.
 */
#include "bars/qxBarCustomizationPainters.h"

#include <map>
#include <memory>

#include "bars/qxBarButton.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "foundation/qxOffice11.h"
#include "platform/framework/Forms.h"
#include "platform/framework/ImgList.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarCustomizationFormPainter) {}
KX_CLASS_INFO(TqxBarCustomizationFormStandardPainter) {}
KX_CLASS_INFO(TqxBarCustomizationFormFlatPainter) {}
KX_CLASS_INFO(TqxBarCustomizationFormOffice11Painter) {}
KX_CLASS_INFO(TqxBarCustomizationFormXPPainter) {}
KX_CLASS_INFO(TCheckableButton) {}

namespace {

// Width kept free at the right end of a drop-down button's row; CalcItemRowRects takes it off the
// text.
constexpr int kDropDownArrowArea = 13;

void row_fill(TCanvas* ACanvas, const TRect& R, TColor AColor) {
  ACanvas->GetBrush()->SetColor(AColor);
  ACanvas->FillRect(R);
}

void row_edge(TCanvas* ACanvas, TRect R, UINT AEdge) { DrawEdge(ACanvas->GetHandle(), R.AsRECT(), AEdge, BF_RECT); }

void row_frame(HDC DC, const TRect& R, TColor AColor) {
  // Colours such as clBtnFace name a system colour, so ColorToRGB has to turn them into real RGB
  // before GDI can use them.
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  FrameRect(DC, R.AsRECT(), brush);
  DeleteObject(brush);
}

// The selection colour of the flat look: the manager's flat selection brush is made of it too.
TColor customization_flat_selection_color() { return qxMixSystemLightColor(-2, 30, 72); }

} // namespace

// --- the base -----------------------------------------------------------------------------------------

bool TqxBarCustomizationFormPainter::ItemNeedsArrow(TqxBarItem* AItem) {
  // The first matching type decides, so a container that expands in menus answers false here
  // without reaching the submenu test. A null item fails all three casts and gets no arrow.
  if (auto* button = dynamic_cast<TqxBarButton*>(AItem)) return button->GetButtonStyle() == bsDropDown;
  if (auto* container = dynamic_cast<TCustomqxBarContainerItem*>(AItem)) return !container->IsExpandedInMenus();
  return dynamic_cast<TCustomqxBarSubItem*>(AItem) != nullptr;
}

String TqxBarCustomizationFormPainter::RowCaption(TqxBarItem* AItem, const String& ACaption) {
  auto* container = dynamic_cast<TCustomqxBarContainerItem*>(AItem);
  // A container whose contents appear in its place is shown in brackets, so "Windows" becomes
  // "(Windows)". A null item keeps its caption.
  return container != nullptr && container->IsExpandedInMenus() ? u"(" + ACaption + u")" : ACaption;
}

bool TqxBarCustomizationFormPainter::ItemHasGlyph(TqxBarItem* AItem) {
  if (AItem == nullptr) return false;
  if (AItem->GetGlyph() != nullptr && !AItem->GetGlyph()->GetEmpty()) return true;
  TqxBarManager* manager = AItem->GetBarManager();
  TCustomImageList* images = manager != nullptr ? manager->GetImages() : nullptr;
  // An index outside the image list counts as no glyph: with 10 images, 0 to 9 are valid.
  // DrawRowGlyph makes the same checks, and the two must stay in step.
  return images != nullptr && AItem->GetImageIndex() >= 0 && AItem->GetImageIndex() < images->GetCount();
}

namespace {

// Transparent single-line text, vertically centred and unclipped.
void row_text(TCanvas* ACanvas, const String& AText, TRect R, TColor AColor, UINT AFormat) {
  HDC dc = ACanvas->GetHandle();
  // The background mode is put back at the end, but the text colour stays changed on the DC.
  const int mode = SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(AColor));
  DrawTextW(dc, AText.c_str(), static_cast<int>(AText.length()), R.AsRECT(),
            AFormat | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
  SetBkMode(dc, mode);
}

// Measures with the font now selected in the DC, so the same font must be in place when the text
// is drawn.
int row_text_width(TCanvas* ACanvas, const String& AText) {
  SIZE size{};
  GetTextExtentPoint32W(ACanvas->GetHandle(), AText.c_str(), static_cast<int>(AText.length()), &size);
  return size.cx;
}

} // namespace

void TqxBarCustomizationFormPainter::DrawEditCaption(TCanvas* ACanvas, TRect& ARect, bool ASelected,
                                                     TqxBarItem* AItem) {
  // The accelerator marks are removed because the text is measured and drawn literally, and they
  // would show and add width. A null item gives an empty caption.
  const String caption = qxBarRemoveAccelChars(AItem != nullptr ? AItem->GetCaption() : String());
  TRect cell(ARect.Left, ARect.Top, ARect.Left + row_text_width(ACanvas, caption), ARect.Bottom);
  // The cell comes in exactly as wide as the text, and the call widens it through the reference. A
  // 40 pixel caption from 0 ends at 47 with the base padding, or at 51 in the flat look, and the
  // edit box starts there.
  DrawEditCaptionText(ACanvas, cell, ASelected, AItem, caption);
  ARect.Left = cell.Right;
}

void TqxBarCustomizationFormPainter::DrawEditBorder(TCanvas* ACanvas, TRect& ARect, bool ASelected, TqxBarItem*) {
  HDC dc = ACanvas->GetHandle();
  if (ASelected)
    DrawEdge(dc, ARect.AsRECT(), BDR_SUNKENOUTER, BF_RECT);
  else
    row_frame(dc, ARect, clBtnFace);
  // The two frames take two pixels from each side, and the caller's rectangle shrinks with them:
  // 100 by 22 leaves 96 by 18 for the value.
  ARect.Inflate(-1, -1);
  row_frame(dc, ARect, clBtnFace);
  ARect.Inflate(-1, -1);
}

void TqxBarCustomizationFormPainter::DrawEditValueArea(TCanvas* ACanvas, TRect ARect, bool ADrawArrowButton,
                                                       bool ASelected, TqxBarItem* AItem) {
  if (ADrawArrowButton) {
    // The button is cut from the right end, and the value gets what is left, so the two don't
    // overlap.
    const TRect button(ARect.Right - GetComboBoxButtonWidth(), ARect.Top, ARect.Right, ARect.Bottom);
    ARect.Right = button.Left;
    DrawComboBoxButton(ACanvas, AItem, button, ASelected);
  }
  DrawEditValue(ACanvas, ARect, ASelected, AItem);
}

void TqxBarCustomizationFormPainter::DrawEditCaptionText(TCanvas* ACanvas, TRect& ARect, bool ASelected,
                                                         TqxBarItem* AItem, const String& AText) {
  // This padding is part of the result, since DrawEditCaption places the edit box at the new right
  // edge. The text starts 2 pixels in, leaving 5 after it.
  ARect.Right += 7;
  row_fill(ACanvas, ARect, BrushColors(ASelected, AItem));
  row_text(ACanvas, AText, TRect(ARect.Left + 2, ARect.Top, ARect.Right, ARect.Bottom), FontColors(ASelected), 0);
}

// The selection flag is ignored, so the box keeps the window colour on a selected row too.
void TqxBarCustomizationFormPainter::DrawEditValue(TCanvas* ACanvas, const TRect& ARect, bool, TqxBarItem*) {
  ACanvas->GetFont()->SetColor(FontColors(false));
  // The value of a plain edit is an empty box.
  row_fill(ACanvas, ARect, clWindow);
}

void TqxBarCustomizationFormPainter::DrawComboBoxButton(TCanvas* ACanvas, TqxBarItem* AItem, TRect ARect,
                                                        bool ASelected) {
  HDC dc = ACanvas->GetHandle();
  // Frees one column on the left for the dividing line, which is drawn at Left - 1 below.
  ++ARect.Left;
  TColor line = clBtnHighlight;
  if (ASelected) {
    DrawEdge(dc, ARect.AsRECT(), BDR_RAISEDINNER, BF_RECT);
    line = BrushColors(false, AItem);
  } else {
    row_frame(dc, ARect, clBtnHighlight);
  }
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(line));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, ARect.Left - 1, ARect.Top, nullptr);
  // LineTo leaves out its end point, so the line stops at Bottom - 1, inside the row.
  LineTo(dc, ARect.Left - 1, ARect.Bottom);
  // A pen can't be deleted properly while it is selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(pen);
  ARect.Inflate(-1, -1);
  row_fill(ACanvas, ARect, BrushColors(false, AItem));
  // The arrow's rectangle ends up one pixel wider than the frame on either side but keeps the one
  // pixel inset at top and bottom.
  ARect.Inflate(2, 0);
  qxBarDrawArrowInRect(dc, ARect, 1, true, false, false, clBtnText);
}

void TqxBarCustomizationFormPainter::DrawEdit(TCanvas* ACanvas, TRect ARect, TqxCustomBarEdit* AItem,
                                              bool ASelected, bool ADrawArrowButton) {
  DrawEditCaption(ACanvas, ARect, ASelected, AItem);
  // A long caption can use up the whole row, and then there is no room for a box.
  if (ARect.Width() <= 0) return;
  DrawEditBorder(ACanvas, ARect, ASelected, AItem);
  DrawEditValueArea(ACanvas, ARect, ADrawArrowButton, ASelected, AItem);
}

// For a row from 0 to 200 and 22 high, the strip is the square 0 to 22 and the text runs from 27
// to 200. A drop-down button's text stops at 187 and its arrow part takes 187 to 200; for other
// items the arrow part is empty.
void TqxBarCustomizationFormPainter::CalcItemRowRects(TqxBarItem* AItem, const TRect& R, TRect& AArrowRect,
                                                      TRect& ATextRect, TRect& ASideStripRect) {
  ASideStripRect = TRect(R.Left, R.Top, R.Left + R.Height(), R.Bottom);
  ATextRect = TRect(ASideStripRect.Right + 5, R.Top, R.Right, R.Bottom);
  auto* button = dynamic_cast<TqxBarButton*>(AItem);
  if (button != nullptr && button->GetButtonStyle() == bsDropDown) ATextRect.Right -= kDropDownArrowArea;
  AArrowRect = TRect(ATextRect.Right, R.Top, R.Right, R.Bottom);
}

void TqxBarCustomizationFormPainter::DrawDropDownPart(TCanvas* ACanvas, TRect ARect, bool ASelected,
                                                      TqxBarItem* AItem) {
  if (ASelected) {
    row_edge(ACanvas, ARect, BDR_RAISEDINNER);
    ARect.Inflate(-1, -1);
  } else {
    // The etched line starts one pixel outside the part, on the border with the text, and the fill
    // then begins to the right of it.
    TRect line(ARect.Left - 1, ARect.Top, ARect.Right, ARect.Bottom);
    DrawEdge(ACanvas->GetHandle(), line.AsRECT(), EDGE_ETCHED, BF_LEFT);
    ARect.Left += 2;
  }
  // The normal colour is used in both states; on a selected row the raised edge alone marks this
  // part.
  row_fill(ACanvas, ARect, BrushColors(false, AItem));
}

void TqxBarCustomizationFormPainter::DrawRowBackground(TCanvas* ACanvas, TqxBarItem* AItem, bool ASelected,
                                                       const TRect& AArrowRect, const TRect& ATextRect,
                                                       const TRect& ASideStripRect) {
  // Starts at the strip's right edge and not at the text, so the 5 pixel gap between them is
  // painted too.
  row_fill(ACanvas, TRect(ASideStripRect.Right, ATextRect.Top, ATextRect.Right, ATextRect.Bottom),
             BrushColors(ASelected, AItem));
  // Under a glyph the strip keeps its normal colour; the glyph shows the selection itself.
  row_fill(ACanvas, ASideStripRect, SideStripColor(ASelected && !ItemHasGlyph(AItem), AItem));
  if (auto* button = dynamic_cast<TqxBarButton*>(AItem); button != nullptr && button->GetButtonStyle() == bsDropDown)
    DrawDropDownPart(ACanvas, AArrowRect, ASelected, AItem);
  else if (!AArrowRect.IsEmpty())
    row_fill(ACanvas, AArrowRect, BrushColors(ASelected, AItem));
}

void TqxBarCustomizationFormPainter::DrawRowGlyph(TCanvas* ACanvas, const TRect& ARect, bool ASelected,
                                                  TqxBarItem* AItem) {
  // Drawn before the null test, so the edge appears even without an item.
  if (ASelected) row_edge(ACanvas, ARect, BDR_RAISEDINNER);
  if (AItem == nullptr) return;
  TBitmap* glyph = AItem->GetGlyph();
  // The item's own glyph comes before an image from the manager's list.
  if (glyph != nullptr && !glyph->GetEmpty()) {
    // This changes the bitmap the item hands out, and the setting stays on after the row is drawn.
    glyph->SetTransparent(true);
    // Centres the glyph: 16 pixels in a 22 pixel strip leave 3 on each side. A glyph larger than
    // the strip sticks out evenly, as nothing clips it here.
    ACanvas->Draw(ARect.Left + (ARect.Width() - glyph->GetWidth()) / 2,
                  ARect.Top + (ARect.Height() - glyph->GetHeight()) / 2, glyph);
    return;
  }
  TqxBarManager* manager = AItem->GetBarManager();
  TCustomImageList* images = manager != nullptr ? manager->GetImages() : nullptr;
  if (images == nullptr || AItem->GetImageIndex() < 0 || AItem->GetImageIndex() >= images->GetCount()) return;
  images->Draw(ACanvas, ARect.Left + (ARect.Width() - images->GetWidth()) / 2,
               ARect.Top + (ARect.Height() - images->GetHeight()) / 2, AItem->GetImageIndex(), AItem->GetEnabled());
}

void TqxBarCustomizationFormPainter::DrawSubMenuArrow(TCanvas* ACanvas, int X, int Y, bool ASelected) {
  // The colour comes from the canvas font, so the caller must set that first, as
  // DrawButtonOrSubItem does.
  const TColor color = ASelected && qxHighContrastWhiteActive() ? clWhite : ACanvas->GetFont()->GetColor();
  HDC dc = ACanvas->GetHandle();
  HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(color));
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  // A triangle pointing right, 7 pixels high from Y to Y + 6. The 7 in DrawButtonOrSubItem's
  // centring is this height, so they must change together.
  const POINT points[] = {{X, Y}, {X, Y + 6}, {X + 3, Y + 3}};
  Polygon(dc, points, 3);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// The order matters: the background covers the full row, so glyph, text and arrow have to follow
// it.
void TqxBarCustomizationFormPainter::DrawButtonOrSubItem(TCanvas* ACanvas, const TRect& ARect, TqxBarItem* AItem,
                                                         const String& ACaption, bool ASelected) {
  TRect arrow, text, strip;
  CalcItemRowRects(AItem, ARect, arrow, text, strip);
  DrawRowBackground(ACanvas, AItem, ASelected, arrow, text, strip);
  if (ItemHasGlyph(AItem)) DrawRowGlyph(ACanvas, strip, ASelected, AItem);
  // Set on the font for the arrow, which reads it from there, and on the DC below for DrawTextW,
  // which is called directly.
  ACanvas->GetFont()->SetColor(FontColors(ASelected));
  const int saved = SetBkMode(ACanvas->GetHandle(), TRANSPARENT);
  SetTextColor(ACanvas->GetHandle(), ColorToRGB(FontColors(ASelected)));
  const String caption = RowCaption(AItem, ACaption);
  TRect r = text;
  DrawTextW(ACanvas->GetHandle(), caption.c_str(), static_cast<int>(caption.length()), r.AsRECT(),
            DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
  SetBkMode(ACanvas->GetHandle(), saved);
  // In a 200 pixel row the arrow spans 191 to 194, inside a drop-down button's arrow part of 187
  // to 200. It is centred by the bar button height and not by ARect: a height of 22 puts it 7
  // pixels down.
  if (ItemNeedsArrow(AItem))
    DrawSubMenuArrow(ACanvas, ARect.Right - 9, ARect.Top + (GetBarButtonHeight() - 7) / 2, ASelected);
}

void TqxBarCustomizationFormPainter::DrawCheckBox(TCanvas* ACanvas, TRect R, bool AChecked, bool AEnabled) {
  R.Inflate(-1, -1);
  UINT state = DFCS_BUTTONCHECK;
  if (AChecked) state |= DFCS_CHECKED;
  // Inactive is added to checked and doesn't replace it, so a greyed box still shows its tick.
  if (!AEnabled) state |= DFCS_INACTIVE;
  DrawFrameControl(ACanvas->GetHandle(), R.AsRECT(), DFC_BUTTON, state);
}

void TqxBarCustomizationFormPainter::DrawFocusedRect(TCanvas* ACanvas, const TRect& ARect, TqxBarItem* AItem) {
  // The dotted rectangle is drawn with the DC's text and background colours, so both are set to
  // the selected row's first. They stay set afterwards.
  SetTextColor(ACanvas->GetHandle(), ColorToRGB(FontColors(true)));
  SetBkColor(ACanvas->GetHandle(), ColorToRGB(BrushColors(true, AItem)));
  ACanvas->DrawFocusRect(ARect);
}

TColor TqxBarCustomizationFormPainter::BrushColors(bool ASelected, TqxBarItem*) {
  return ASelected ? clHighlight : clBtnFace;
}

TColor TqxBarCustomizationFormPainter::FontColors(bool ASelected) { return ASelected ? clHighlightText : clBtnText; }

TColor TqxBarCustomizationFormPainter::GetButtonColor(TqxBarItem*, bool) { return clBtnFace; }

// By default the strip looks like the rest of the row; a look with a visible gutter replaces this.
TColor TqxBarCustomizationFormPainter::SideStripColor(bool ASelected, TqxBarItem* AItem) {
  return BrushColors(ASelected, AItem);
}

// --- standard -----------------------------------------------------------------------------------------

void TqxBarCustomizationFormStandardPainter::DrawFocusedRect(TCanvas* ACanvas, const TRect& ARect,
                                                             TqxBarItem* AItem) {
  TRect r = ARect;
  // Moves the focus rectangle two pixels inwards on all sides, so a 200 by 22 row gets one of 196
  // by 18.
  r.Inflate(-2, -2);
  TqxBarCustomizationFormPainter::DrawFocusedRect(ACanvas, r, AItem);
}

// --- flat ---------------------------------------------------------------------------------------------

TColor TqxBarCustomizationFormFlatPainter::BrushColors(bool ASelected, TqxBarItem*) {
  return ASelected ? customization_flat_selection_color() : clWindow;
}

TColor TqxBarCustomizationFormFlatPainter::FontColors(bool ASelected) {
  // The text keeps its normal colour on the flat selection, except in the white high contrast
  // scheme, where it switches to the button face colour.
  return ASelected && qxHighContrastWhiteActive() ? clBtnFace : clBtnText;
}

// The unselected strip has the button face colour while the row has the window colour, which makes
// the strip stand out as a gutter.
TColor TqxBarCustomizationFormFlatPainter::SideStripColor(bool ASelected, TqxBarItem* AItem) {
  return ASelected ? BrushColors(true, AItem) : clBtnFace;
}

void TqxBarCustomizationFormFlatPainter::FrameSelection(HDC DC, const TRect& R) { row_frame(DC, R, clHighlight); }

void TqxBarCustomizationFormFlatPainter::FrameNormal(HDC DC, const TRect& R) { row_frame(DC, R, clBtnShadow); }

void TqxBarCustomizationFormFlatPainter::DrawButtonOrSubItem(TCanvas* ACanvas, const TRect& ARect,
                                                             TqxBarItem* AItem, const String& ACaption,
                                                             bool ASelected) {
  TqxBarCustomizationFormPainter::DrawButtonOrSubItem(ACanvas, ARect, AItem, ACaption, ASelected);
  // The frame comes last, because the base paints the row's background right up to its edges and
  // would cover it.
  if (ASelected) FrameSelection(ACanvas->GetHandle(), ARect);
}

void TqxBarCustomizationFormFlatPainter::DrawDropDownPart(TCanvas* ACanvas, TRect ARect, bool ASelected,
                                                          TqxBarItem* AItem) {
  // Unlike the base, the arrow part takes on the selection colour, and a frame replaces the raised
  // edge and the etched line.
  row_fill(ACanvas, ARect, BrushColors(ASelected, AItem));
  if (ASelected)
    FrameSelection(ACanvas->GetHandle(), ARect);
  else
    FrameNormal(ACanvas->GetHandle(), ARect);
}

void TqxBarCustomizationFormFlatPainter::DrawEditBorder(TCanvas* ACanvas, TRect& ARect, bool ASelected,
                                                        TqxBarItem*) {
  if (ASelected)
    FrameSelection(ACanvas->GetHandle(), ARect);
  else
    row_frame(ACanvas->GetHandle(), ARect, clBtnShadow);
  // A single frame takes one pixel from each side, against two in the base, so the value area is 2
  // pixels wider and higher here.
  ARect.Inflate(-1, -1);
}

void TqxBarCustomizationFormFlatPainter::DrawEditCaptionText(TCanvas* ACanvas, TRect& ARect, bool ASelected,
                                                             TqxBarItem* AItem, const String& AText) {
  // The caller reads this wider edge back as the start of the edit box. With the text 5 pixels in,
  // 6 remain after it, which keeps it clear of the selection frame.
  ARect.Right += 11;
  row_fill(ACanvas, ARect, BrushColors(ASelected, AItem));
  if (ASelected) FrameSelection(ACanvas->GetHandle(), ARect);
  row_text(ACanvas, AText, TRect(ARect.Left + 5, ARect.Top, ARect.Right, ARect.Bottom), FontColors(ASelected), 0);
}

void TqxBarCustomizationFormFlatPainter::DrawComboBoxButton(TCanvas* ACanvas, TqxBarItem* AItem, TRect ARect,
                                                            bool ASelected) {
  // An unselected button looks the same as in the base, whose colour calls still give this
  // painter's colours.
  if (!ASelected) {
    TqxBarCustomizationFormPainter::DrawComboBoxButton(ACanvas, AItem, ARect, false);
    return;
  }
  --ARect.Left;
  row_fill(ACanvas, ARect, customization_flat_selection_color());
  FrameSelection(ACanvas->GetHandle(), ARect);
  ARect.Inflate(1, 0);
  qxBarDrawArrowInRect(ACanvas->GetHandle(), ARect, 1, true, qxHighContrastWhiteActive(), true, clBtnText);
}

void TqxBarCustomizationFormFlatPainter::DrawRowGlyph(TCanvas* ACanvas, const TRect& ARect, bool ASelected,
                                                      TqxBarItem* AItem) {
  // The strip is repainted in its unselected colour even on a selected row, so the glyph always
  // sits on the same background and the row's frame shows the selection.
  row_fill(ACanvas, ARect, SideStripColor(false, AItem));
  static_cast<void>(ASelected);
  // The base glyph without its edge.
  TqxBarCustomizationFormPainter::DrawRowGlyph(ACanvas, ARect, false, AItem);
}

// --- office 2003 --------------------------------------------------------------------------------------

TColor TqxBarCustomizationFormOffice11Painter::BrushColors(bool ASelected, TqxBarItem*) {
  return ASelected ? qxOffice11SelectedColor : qxOffice11MenuColor;
}

TColor TqxBarCustomizationFormOffice11Painter::FontColors(bool ASelected) {
  return ASelected && qxHighContrastWhiteActive() ? clBtnFace : qxOffice11TextColor;
}

TColor TqxBarCustomizationFormOffice11Painter::GetButtonColor(TqxBarItem*, bool) { return qxOffice11ControlFaceColor; }

void TqxBarCustomizationFormOffice11Painter::FrameSelection(HDC DC, const TRect& R) {
  qxOffice11FrameHighlight(DC, R);
}

void TqxBarCustomizationFormOffice11Painter::FrameNormal(HDC DC, const TRect& R) {
  // The brush may not have been created, and the system brush stands in for it. Neither belongs to
  // this method, so nothing is deleted after use.
  FrameRect(DC, R.AsRECT(), qxOffice11MenuBorderBrush != nullptr ? qxOffice11MenuBorderBrush
                                                                  : GetSysColorBrush(COLOR_BTNSHADOW));
}

void TqxBarCustomizationFormOffice11Painter::DrawRowBackground(TCanvas* ACanvas, TqxBarItem* AItem, bool ASelected,
                                                               const TRect& AArrowRect, const TRect& ATextRect,
                                                               const TRect& ASideStripRect) {
  TqxBarCustomizationFormFlatPainter::DrawRowBackground(ACanvas, AItem, ASelected, AArrowRect, ATextRect,
                                                        ASideStripRect);
  // An unselected strip shows the menu gutter's two colours.
  if (!(ASelected && !ItemHasGlyph(AItem)))
    qxPaintSplitGradient(ACanvas->GetHandle(), ASideStripRect, qxOffice11MenuGutterColor1,
                         qxOffice11MenuGutterColor2, true);
}

// --- one object per painter class ----------------------------------------------------------------------

TqxBarCustomizationFormPainter* qxBarCustomizationFormPainter(TqxBarCustomizationFormPainterClass APainterClass) {
  // Painters are made on first use and kept until the program ends. The map owns them, so callers
  // must not delete the result.
  static std::map<TClass, std::unique_ptr<TqxBarCustomizationFormPainter>> painters;
  // Without a class the result is null, so a caller that uses it directly must be sure a painter
  // class is set.
  if (!APainterClass) return nullptr;
  // Indexing adds an empty entry for a new class, and the reference lets the next line fill that
  // entry in place.
  std::unique_ptr<TqxBarCustomizationFormPainter>& painter = painters[APainterClass.Class()];
  if (!painter) painter.reset(APainterClass.Create());
  return painter.get();
}

// --- the check button ----------------------------------------------------------------------------------

TCheckableButton::TCheckableButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  TControlStyle style = GetControlStyle();
  style.Exclude(csCaptureMouse);
  SetControlStyle(style);
}

// Takes the close handler off the menu, which may live on and would otherwise call into a
// destroyed button.
TCheckableButton::~TCheckableButton() { SetDropDownMenu(nullptr); }

void TCheckableButton::AdjustWithControl(TControl* AControl) {
  // The right edge is saved first because it stays where it is while the left edge moves. A button
  // from 100 to 160 beside a control ending at 110 becomes 115 to 160, 45 wide.
  const int right = GetLeft() + GetWidth();
  const int left = AControl->GetLeft() + AControl->GetWidth() + 5;
  SetBounds(left, GetTop(), right - left, GetHeight());
}

void TCheckableButton::SetDown(bool AValue) {
  if (FDown == AValue) return;
  // Set before the menu opens, so MenuCloseUp finds the button down however soon the menu closes.
  // The test above keeps a repeated call from opening the menu twice.
  FDown = AValue;
  Invalidate();
  if (FDown && FDropDownMenu != nullptr) {
    const TPoint corner = ClientToScreen(TPoint(0, GetHeight()));
    // The height lets a menu that must open upwards leave the button free.
    FDropDownMenu->PopupEx(corner.X, corner.Y, 0, GetHeight(), true, nullptr, false);
  }
}

void TCheckableButton::SetDropDownMenu(TqxBarPopupMenu* AValue) {
  if (FDropDownMenu == AValue) return;
  // The old menu is let go completely before the new one is taken, otherwise its closing would
  // still release this button.
  if (FDropDownMenu != nullptr) {
    FDropDownMenu->RemoveFreeNotification(this);
    FDropDownMenu->SetOnCloseUp(TNotifyEvent());
  }
  FDropDownMenu = AValue;
  if (FDropDownMenu != nullptr) {
    // Asks for word of the menu's destruction, which arrives in Notification.
    FDropDownMenu->FreeNotification(this);
    FDropDownMenu->SetOnCloseUp(TNotifyEvent(this, &TCheckableButton::MenuCloseUp));
  }
}

bool TCheckableButton::CursorInside() {
  POINT cursor{};
  GetCursorPos(&cursor);
  return GetClientRect().Contains(ScreenToClient(TPoint(cursor.x, cursor.y)));
}

void TCheckableButton::MenuCloseUp(TObject*) {
  // When the button is already up, there is nothing to release and no press to remember.
  if (!FDown) return;
  // GetAsyncKeyState reports the physical buttons, so with swapped mouse buttons the primary one
  // is VK_RBUTTON.
  const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  // Remembers that the menu was closed by a press on this button. That same press then reaches
  // MouseDown, which would open the menu again at once.
  LButtonDown = GetAsyncKeyState(button) < 0 && CursorInside();
  SetDown(false);
}

void TCheckableButton::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  TGraphicControl::MouseDown(AButton, AShift, X, Y);
  // Drops the one press that closed the menu. The flag is cleared here, so the next click opens it
  // again.
  if (LButtonDown) {
    LButtonDown = false;
    return;
  }
  if (AButton == mbLeft) SetDown(true);
}

void TCheckableButton::MouseEnter() {
  TGraphicControl::MouseEnter();
  // Paint draws the raised edge while the cursor is inside, so entering and leaving both need a
  // repaint.
  Invalidate();
}

void TCheckableButton::MouseLeave() {
  TGraphicControl::MouseLeave();
  Invalidate();
}

void TCheckableButton::Notification(TComponent* AComponent, TOperation AOperation) {
  TGraphicControl::Notification(AComponent, AOperation);
  // The pointer is cleared directly and not through SetDropDownMenu, which would call into a menu
  // that is being destroyed.
  if (AOperation == opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TCheckableButton::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect r = GetClientRect();
  TCustomForm* form = GetParentForm(this);
  // The handle is checked for first, because asking for it could create the window. The raised
  // edge then appears under the cursor in the active window only, while a pressed button shows its
  // edge regardless.
  const bool active = form != nullptr && form->HandleAllocated() && GetActiveWindow() == form->GetHandle();
  if ((CursorInside() && active) || FDown) row_edge(canvas, r, FDown ? BDR_SUNKENOUTER : BDR_RAISEDINNER);
  r.Inflate(-1, -1);
  // Moves the caption one pixel right and down, so it appears to sink with the button.
  if (FDown) r.Offset(1, 1);
  const String caption = GetCaption();
  SetBkMode(canvas->GetHandle(), TRANSPARENT);
  SetTextColor(canvas->GetHandle(), ColorToRGB(clBtnText));
  // Without DT_NOPREFIX an ampersand in the caption underlines the next letter, unlike in the item
  // rows.
  DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.length()), r.AsRECT(),
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

// --- visual styles ----------------------------------------------------------------------------------

void TqxBarCustomizationFormXPPainter::DrawFocusedRect(TCanvas* ACanvas, const TRect& ARect, TqxBarItem* AItem) {
  TRect r = ARect;
  // For an item that is neither an edit nor has a glyph, the rectangle skips the empty strip: in a
  // 22 pixel high row from 0 it starts at 23. Edits and items with a glyph get it around the full
  // row.
  if (dynamic_cast<TqxCustomBarEdit*>(AItem) == nullptr && !ItemHasGlyph(AItem)) r.Left += r.Height() + 1;
  TqxBarCustomizationFormPainter::DrawFocusedRect(ACanvas, r, AItem);
}
