/*
 * Paints docks, toolbars, menus and item faces from the shared qxOffice11 colours and brushes, and
 * hands cases it does not restyle, such as bars with a background image, to TqxBarFlatPainter. A
 * docked bar's face is one gradient computed in window coordinates; backgrounds, the outline and
 * its corner pixels take their colours from that same gradient, so pieces painted in separate
 * calls meet without a seam. Dock backgrounds are rendered once into a bitmap held by the dock and
 * copied from there. Several methods shrink the rectangle passed by reference, and the caller goes
 * on with what is left.
 */
#include "bars/qxBarOffice11Painter.h"

#include <algorithm>
#include <initializer_list>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPainterSupport.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarXPPainter.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/qxOffice11.h"
#include "platform/win/winuser.h"

using namespace qxbar_paint;

KX_CLASS_INFO(TqxBarOffice11Painter) {}

namespace {

// The set's shared brush, or the face while no reference on the set is held.
HBRUSH office_brush(HBRUSH ABrush) { return ABrush != nullptr ? ABrush : GetSysColorBrush(COLOR_BTNFACE); }

// SetPixel takes a plain COLORREF, so a TColor that may name a system colour is resolved first.
void office_pixel(HDC DC, int X, int Y, TColor AColor) { SetPixel(DC, X, Y, ColorToRGB(AColor)); }

// Softens the outline: a corner pixel gets a blend of the two colours it lies between, such as the
// dock behind the bar and the bar's own edge.
TColor office_mix(TColor AColor1, TColor AColor2) { return qxMixColors(AColor1, AColor2, 50); }

// False for a floating bar as well, so code that treats "not horizontal" as vertical also sends
// floating bars down the vertical path.
bool office_docked_horizontally(TCustomqxBarControl* ABarControl) {
  const TqxBarDockingStyle style = ABarControl->GetDockingStyle();
  return style == dsTop || style == dsBottom;
}

// Not the opposite of the horizontal test: for a bar that is not docked both are false.
bool office_docked_vertically(TCustomqxBarControl* ABarControl) {
  const TqxBarDockingStyle style = ABarControl->GetDockingStyle();
  return style == dsLeft || style == dsRight;
}

// Null for a window that is not a TqxBarControl, such as a menu, and for a null argument; callers
// test the result before using it.
TqxBar* office_bar(TCustomqxBarControl* ABarControl) {
  auto* toolbar = dynamic_cast<TqxBarControl*>(ABarControl);
  return toolbar != nullptr ? toolbar->GetBar() : nullptr;
}

// A cross-cast to the paint interface. It gives null for a null argument or a class that does not
// implement the interface, so callers check before asking for bitmaps or band sizes.
IqxBarSubMenuPaintInfo* office_menu_info(TCustomqxBarControl* AMenu) {
  return dynamic_cast<IqxBarSubMenuPaintInfo*>(AMenu);
}

// The bar's BorderStyle is bbsNone, or it is the main menu bar: its mark is a plain gradient.
bool office_plain_mark_bar(TCustomqxBarControl* ABarControl) {
  // A window without a bar can still count as plain through IsMainMenuBar, which is called on
  // ABarControl itself, so the argument must not be null.
  TqxBar* bar = office_bar(ABarControl);
  return (bar != nullptr && bar->GetBorderStyle() == bbsNone) || ABarControl->IsMainMenuBar();
}

bool office_quick_customizing(TCustomqxBarControl* ABarControl) {
  return ABarControl != nullptr && ABarControl->IsQuickCustomizingBar();
}

// The rectangle the toolbar face gradient spans (window coordinates): a toolbar window's leaves a
// pixel free on both sides across the bar.
TRect office_toolbar_gradient_rect(TCustomqxBarControl* ABarControl) {
  // A bar 200 wide and 26 high docked at the top gives (0, 1, 200, 25); docked at the left, a bar
  // 26 wide and 200 high gives (1, 0, 25, 200). Windows that are not toolbars keep their full
  // size.
  TRect r(0, 0, ABarControl->GetWidth(), ABarControl->GetHeight());
  if (dynamic_cast<TqxBarControl*>(ABarControl) != nullptr) {
    if (office_docked_horizontally(ABarControl))
      r.Inflate(0, -1);
    else
      r.Inflate(-1, 0);
  }
  return r;
}

// The toolbar face colour at position APos across the bar (window coordinates).
TColor office_bar_color_at(TCustomqxBarControl* ABarControl, int APos) {
  // The last argument picks the axis: bars docked left or right run their gradient along X, the
  // others along Y. APos must be measured on that same axis.
  return qxGradientColorAt(office_toolbar_gradient_rect(ABarControl), APos, qxOffice11ToolbarColor1,
                           qxOffice11ToolbarColor2, office_docked_vertically(ABarControl));
}

// A left dock is solid in the first colour, a right one in the second; the others run from the
// first at their left to the second at their right.
void office_dock_colors(TqxDockControl* ADockControl, TColor& AColor1, TColor& AColor2) {
  AColor1 = qxOffice11DockColor1;
  AColor2 = qxOffice11DockColor2;
  // Without a dock there is no alignment to go by, so the caller gets the full pair of colours.
  if (ADockControl == nullptr) return;
  // Making both ends equal turns the gradient into a solid fill, so callers can paint a gradient
  // in each case and need no branch of their own.
  if (ADockControl->GetAlign() == alLeft)
    AColor2 = AColor1;
  else if (ADockControl->GetAlign() == alRight)
    AColor1 = AColor2;
}

// The dock's colour behind the point (X, Y) of the bar's window.
TColor office_dock_color_at(TCustomqxBarControl* ABarControl, int X, int) {
  // The dock's gradient runs from left to right, so the Y coordinate has no influence and stays
  // unnamed.
  TqxDockControl* dock = ABarControl->GetDockControl();
  TColor color1, color2;
  office_dock_colors(dock, color1, color2);
  if (dock == nullptr) return color1;
  // Window coordinates become dock coordinates by adding the bar's left edge: X = 5 in a bar that
  // starts at 40 reads the dock colour at 45.
  const int x = X + ABarControl->GetBoundsRect().Left;
  return qxGradientColorAt(dock->GetClientRect(), x, color1, color2, true);
}

struct OfficeMarkColors {
  TColor A, B, C;
};

OfficeMarkColors office_mark_colors(TCustomqxBarControl* ABarControl) {
  // The state indexes three colour tables, so it is held within 0 to 2; a state of 3 would read
  // entry 2 instead of running past the entries used here.
  const int state = std::clamp(static_cast<int>(ABarControl->GetMarkState()), 0, 2);
  return {qxOffice11BarColors1[state], qxOffice11BarColors2[state], qxOffice11BarColors3[state]};
}

// The first and second colour of a hot or pressed glyph's face.
void office_glyph_gradient_colors(TqxBarItemControl* AControl, bool APressed, bool ASelected, TColor& AColor1,
                                  TColor& AColor2) {
  TCustomqxBarControl* bar = AControl->GetParent();
  // Internal bars get a solid face: both ends receive one colour, and the caller's gradient call
  // then paints it flat.
  if (bar != nullptr && bar->IsInternal()) {
    AColor1 = APressed ? qxOffice11MenuItemColor : qxOffice11SelColor1;
    AColor2 = AColor1;
  } else if (!APressed) {
    AColor1 = qxOffice11SelColor1;
    AColor2 = qxOffice11SelColor2;
  } else if (ASelected) {
    // Pressed and selected uses the same pair as pressed alone but in reverse order, so the
    // gradient runs the other way and the two states stay distinguishable.
    AColor1 = qxOffice11DownedSelColor2;
    AColor2 = qxOffice11DownedSelColor1;
  } else {
    AColor1 = qxOffice11DownedSelColor1;
    AColor2 = qxOffice11DownedSelColor2;
    // If both ends of the downed pair are equal, the single downed colour replaces them. This test
    // applies to the unselected pressed face alone.
    if (AColor1 == AColor2) AColor1 = AColor2 = qxOffice11DownedColor;
  }
}

// The item's own background brush, which only the painters replace for a moment.
struct OfficeBkBrushAccess : TqxBarItemControl {
  // A derived class may form a pointer to an inherited protected member by naming itself. The
  // result can be applied to any TqxBarItemControl, which is how DrawSeparatorGlyphAndCaption
  // swaps the brush without a setter.
  static HBRUSH TqxBarItemControl::*Member() { return &OfficeBkBrushAccess::FBkBrush; }
};

// Polygon draws its edges with the pen and its inside with the brush, so both are created in the
// same colour; otherwise the small arrows would get a rim in whatever pen the DC held.
void office_solid_polygon(HDC DC, std::initializer_list<POINT> APoints, TColor AColor) {
  const COLORREF color = ColorToRGB(AColor);
  HBRUSH brush = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old_brush = SelectObject(DC, brush);
  HGDIOBJ old_pen = SelectObject(DC, pen);
  Polygon(DC, APoints.begin(), static_cast<int>(APoints.size()));
  // The old objects go back into the DC before the new ones are deleted, because GDI objects must
  // not be deleted while they are selected.
  SelectObject(DC, old_pen);
  SelectObject(DC, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

} // namespace

// --- the painter's own operations -------------------------------------------------------------------

void TqxBarOffice11Painter::PaintGripDots(TCustomqxBarControl*, HDC DC, bool AVertical, const TRect& R) {
  // Shared by the toolbar grip and the menu's detach caption, so overriding this one method
  // changes the dots in both places.
  qxOffice11DrawGripDots(DC, R, AVertical);
}

// True when the menu has a non-empty background bitmap or an owner band.
// SubMenuControlDrawClientBorder then frames all four sides in one colour instead of continuing
// the icon band along the left side.
bool TqxBarOffice11Painter::SubMenuControlIsSingleMenuBorder(TCustomqxBarControl* ABarSubMenuControl) {
  IqxBarSubMenuPaintInfo* info = office_menu_info(ABarSubMenuControl);
  if (info == nullptr) return false;
  TBitmap* bitmap = info->GetBackgroundBitmap();
  return (bitmap != nullptr && !bitmap->GetEmpty()) || info->GetOwnerBandSize() != 0;
}

// --- values -------------------------------------------------------------------------------------------

bool TqxBarOffice11Painter::IsItemTextSelectedInverted() {
  // Under a themed scheme selected text is not inverted; without one the flat painter decides.
  return qxOffice11SchemeThemed() ? false : TqxBarFlatPainter::IsItemTextSelectedInverted();
}

HBRUSH TqxBarOffice11Painter::StaticBorderBrush(TqxBarItemControl*, TqxBarStaticBorderStyle) {
  return office_brush(qxOffice11StaticBorderBrush);
}

// Every kind of bar except bkBarControl has a shadow; a null bar has none.
bool TqxBarOffice11Painter::BarHasShadow(TCustomqxBarControl* ABarControl) {
  return ABarControl != nullptr && ABarControl->Kind() != bkBarControl;
}

// This and the brush getters below hand out shared handles, not fresh ones, so a caller must not
// delete what it receives.
HBRUSH TqxBarOffice11Painter::BarControlOwnerBrush(TqxBarManager*) {
  return office_brush(qxOffice11ControlFaceBrush);
}

HBRUSH TqxBarOffice11Painter::BarToolbarBrush(TCustomqxBarControl*) {
  return office_brush(qxOffice11MenuBrush);
}

HBRUSH TqxBarOffice11Painter::BarToolbarBrushEx2(TCustomqxBarControl*) {
  return office_brush(qxOffice11MenuBrush);
}

HBRUSH TqxBarOffice11Painter::BarToolbarDownedBrush(TCustomqxBarControl*) {
  return office_brush(qxOffice11DownedBrush);
}

HBRUSH TqxBarOffice11Painter::BarToolbarDownedSelBrush(TCustomqxBarControl*) {
  return office_brush(qxOffice11DownedSelectedBrush);
}

HBRUSH TqxBarOffice11Painter::BarToolbarSelBrush(TCustomqxBarControl*) {
  return office_brush(qxOffice11SelectedBrush);
}

TRect TqxBarOffice11Painter::BarBorderSizes(TqxBar* ABar, TqxBarDockingStyle ADockingStyle) {
  // The main menu bar has two free pixels on both sides across the bar, the same strips that
  // BarDrawDockedBarBorder fills for it. Any style other than top or bottom, dsNone included, gets
  // the left and right version.
  if (ABar != nullptr && ABar->GetIsMainMenu())
    return ADockingStyle == dsTop || ADockingStyle == dsBottom ? TRect(0, 2, 0, 2) : TRect(2, 0, 2, 0);
  return TqxBarFlatPainter::BarBorderSizes(ABar, ADockingStyle);
}

// Takes the docking style from the bar itself, so the painted border follows the bar's current
// position; a null bar counts as not docked.
TRect TqxBarOffice11Painter::BarBorderPaintSizes(TqxBar* ABar) {
  return BarBorderSizes(ABar, ABar != nullptr ? ABar->GetDockingStyle() : dsNone);
}

TRect TqxBarOffice11Painter::BarMarkRect(TqxBarControl* ABarControl) {
  TRect r = TqxBarFlatPainter::BarMarkRect(ABarControl);
  // Plain marks have no outline of their own, so their rectangle is not widened.
  if (ABarControl == nullptr || office_plain_mark_bar(ABarControl)) return r;
  switch (ABarControl->GetDockingStyle()) {
  case dsLeft:
  case dsRight:
    // The mark grows over its share of the frame: one pixel on both sides across the bar and two
    // at its end, as in the horizontal case turned round.
    return TRect(r.Left - 1, r.Top, r.Right + 1, r.Bottom + 2);
  case dsTop:
  case dsBottom:
    // For example (180, 2, 191, 24) becomes (180, 1, 193, 25), which reaches the outline pixels
    // that DrawHorizontalOutline paints in the mark's colours.
    return TRect(r.Left, r.Top - 1, r.Right + 2, r.Bottom + 1);
  default:
    return r;
  }
}

// The mark's share of the outline lies in the frame: the frame is painted again at once, while
// the client waits only for the mark's own rectangle.
void TqxBarOffice11Painter::BarMarkRectInvalidate(TqxBarControl* ABarControl) {
  TqxBarFlatPainter::BarMarkRectInvalidate(ABarControl);
  // A floating bar is left out because BarMarkRect does not widen its mark into the frame.
  // HandleAllocated is tested before GetHandle, so a bar without a window gets no message.
  if (ABarControl != nullptr && ABarControl->HandleAllocated() && ABarControl->GetDockingStyle() != dsNone)
    SendMessageW(ABarControl->GetHandle(), WM_NCPAINT, 0, 0);
}

// The control must have a parent bar; the result is dereferenced without a test.
HBRUSH TqxBarOffice11Painter::MenuGlyphAreaBrush(TqxBarItemControl* AControl) {
  return AControl->GetParent()->GetToolbarBrush();
}

TColor TqxBarOffice11Painter::SubMenuControlGetSeparatorColor() { return qxOffice11BeginGroupColor1; }

HBRUSH TqxBarOffice11Painter::SubMenuControlToolbarItemsBrush(TCustomqxBarControl*) {
  return office_brush(qxOffice11MenuBrush);
}

void TqxBarOffice11Painter::SubMenuControlCalcDrawingConsts(TkxCanvas* ACanvas, int ATextSize, int& AMarkSize,
                                                            int& AMenuArrowWidth) {
  TqxBarFlatPainter::SubMenuControlCalcDrawingConsts(ACanvas, ATextSize, AMarkSize, AMenuArrowWidth);
  // The mark row is the bitmap's height plus one pixel above and below. PaintExpandChevrons takes
  // the same 2 off again, so a bitmap 16 high gives a row of 18 and is drawn at 16. Without a
  // bitmap the inherited size stays.
  if (qxOffice11ExpandBitmap != nullptr && !qxOffice11ExpandBitmap->GetEmpty())
    AMarkSize = qxOffice11ExpandBitmap->GetHeight() + 2;
}

HBRUSH TqxBarOffice11Painter::ButtonControlArrowBrush(TqxBarItemControlDrawParams* ADrawParams) {
  // Disabled is tested first and so wins over selected and dropped down.
  if (!ADrawParams->Enabled) return sys_brush(COLOR_BTNFACE);
  TCustomqxBarControl* bar = bar_of(ADrawParams);
  // An unselected arrow uses the bar's own background brush, so it blends into the bar.
  if (!ADrawParams->DrawSelected) return bar->FBkBrush;
  return ADrawParams->DroppedDown ? bar->GetToolbarDownedSelBrush() : bar->GetToolbarSelBrush();
}

HBRUSH TqxBarOffice11Painter::ComboControlButtonBrush(TqxBarItemControlDrawParams* ADrawParams) {
  if (ADrawParams->DrawSelected) return bar_of(ADrawParams)->GetToolbarSelBrush();
  // Reached when the combo is dropped down but not selected, since a selected one has already
  // returned with the plain selection brush.
  if (ADrawParams->DroppedDown) return bar_of(ADrawParams)->GetToolbarDownedSelBrush();
  // Neither flag is set here, so the arrow brush comes out as the button face for a disabled combo
  // or the bar's background for an enabled one.
  return ButtonControlArrowBrush(ADrawParams);
}

TColor TqxBarOffice11Painter::ComboControlArrowColor(TqxBarItemControlDrawParams* ADrawParams) {
  if (!ADrawParams->Enabled) return qxOffice11DisabledTextColor;
  // Selection matters for the arrow in two cases: the white high-contrast scheme, and a
  // dropped-down combo without a themed scheme. Any other selected arrow keeps the normal text
  // colour.
  if (ADrawParams->DrawSelected) {
    if (qxHighContrastWhiteActive()) return clWhite;
    if (ADrawParams->DroppedDown && !qxOffice11SchemeThemed()) return clHighlightText;
  }
  return qxOffice11TextColor;
}

bool TqxBarOffice11Painter::EditControlCaptionBackgroundIsOpaque(TqxBarItemControlDrawParams* ADrawParams) {
  // The caption gets its own background only on a selected menu row; the right indent below
  // follows the same rule, so the highlight covers both or neither.
  return ADrawParams->DrawSelected && in_menu(ADrawParams);
}

bool TqxBarOffice11Painter::EditControlCaptionRightIndentIsOpaque(TqxBarItemControlDrawParams* ADrawParams) {
  return ADrawParams->DrawSelected && in_menu(ADrawParams);
}

int TqxBarOffice11Painter::EditControlCaptionAbsoluteLeftIndent(TqxBarItemControlDrawParams* ADrawParams) {
  // In a menu the caption starts where the text of the other items starts, so edit rows line up
  // with buttons; on a toolbar the control's own offset counts.
  if (in_menu(ADrawParams)) return SubMenuControlGetItemTextIndent(ADrawParams);
  return ADrawParams->GetBarItemControl()->GetTextOffset();
}

TRect TqxBarOffice11Painter::EditControlSubMenuGlyphIndents(TqxBarItemControlDrawParams* ADrawParams) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  TSize glyph{};
  control->GetImageSize(control->GetViewSize(), glyph);
  // The left indent is what the glyph leaves free of the icon area: an area of 24 and a glyph of
  // 16 give 8. A glyph wider than the area gives a negative indent.
  return TRect(GetIconAreaSize(bar_of(ADrawParams)) - glyph.cx, 0, 0, 0);
}

// The colour passed in is ignored. The border is two pixels thick: the border colour outside and
// the menu colour inside it.
void TqxBarOffice11Painter::DropDownListBoxDrawBorder(HDC DC, TColor, const TRect& R) {
  qxFrameRectWithColor(DC, R, qxOffice11BorderColor);
  qxFrameRectWithColor(DC, deflated(R, 1), qxOffice11MenuColor);
}

int TqxBarOffice11Painter::ProgressControlIndent(TqxBarItemControlDrawParams* ADrawParams) {
  // A progress item in a menu without an icon part is moved past the icon band; with an icon, or
  // on a toolbar, it needs no extra indent.
  if (in_menu(ADrawParams) && !ADrawParams->ViewStructure.Contains(cpIcon))
    return SubMenuControlGetControlContentIndent(bar_of(ADrawParams));
  return 0;
}

void TqxBarOffice11Painter::EditButtonDrawBackground(TqxBarItemControlDrawParams* ADrawParams, TkxButtonState,
                                                     HBRUSH ABrush, const TRect& R) {
  // In menus the button is a flat fill and both the state and ABrush are ignored; on toolbars the
  // control's background is painted with ABrush.
  if (in_menu(ADrawParams)) {
    qxFillRectWithColor(dc_of(ADrawParams), R, qxOffice11MenuItemColor);
    return;
  }
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  DrawBackground(control, dc_of(ADrawParams), control->GetNonRecent(), ABrush, R);
}

void TqxBarOffice11Painter::DateNavigatorDrawButton(TqxBarItemControl* AItem, HDC DC, bool APressed,
                                                    const String& ACaption, const TRect& R) {
  // A null item or an item without a manager cannot be asked about themes, so both take the flat
  // button.
  TqxBarManager* manager = AItem != nullptr ? AItem->GetBarManager() : nullptr;
  if (manager != nullptr && manager->GetThemeAvailable())
    TqxBarXPPainter::DateNavigatorDrawNativeButton(AItem, DC, APressed, ACaption, R);
  else
    TqxBarFlatPainter::DateNavigatorDrawButton(AItem, DC, APressed, ACaption, R);
}

TColor TqxBarOffice11Painter::DateNavigatorHeaderColor() { return qxOffice11HeaderColor; }

HBRUSH TqxBarOffice11Painter::InPlaceSubItemControlBrush(TqxBarItemControlDrawParams*) {
  return office_brush(qxOffice11GroupByBoxBrush);
}

TColor TqxBarOffice11Painter::EditGetDisabledTextColor(TqxBarItemControl*) {
  return qxOffice11DisabledTextColor;
}

void TqxBarOffice11Painter::DrawSeparatorGlyphAndCaption(TqxBarItemControlDrawParams* ADrawParams,
                                                         const TRect& R) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  HBRUSH TqxBarItemControl::*member = OfficeBkBrushAccess::Member();
  HBRUSH band = CreateSolidBrush(ColorToRGB(qxOffice11MenuBandColor2));
  HBRUSH previous = control->*member;
  // The inherited drawing can now find the band colour in the control's background brush. No other
  // code here may keep that handle, because it lives just for this call.
  control->*member = band;
  TqxBarFlatPainter::DrawSeparatorGlyphAndCaption(ADrawParams, R);
  // The control gets its own brush back before the temporary one is deleted; the other order would
  // leave it holding a dead handle for a moment.
  control->*member = previous;
  DeleteObject(band);
}

void TqxBarOffice11Painter::ButtonControlDrawArrowFrame(TqxBarItemControl* AControl, HDC DC, bool ADowned,
                                                        bool ASelected, TqxBarPaintType APaintType,
                                                        HBRUSH ABrush, const TRect& R) {
  // On a toolbar an idle arrow gets just a background frame, while a downed or selected one is
  // highlighted. In a menu ADowned makes no difference: a selected arrow is highlighted and any
  // other gets a thin frame in the group line colour.
  if (!ASelected && APaintType != ptMenu && !ADowned)
    DrawBackgroundFrameRect(AControl, DC, false, ABrush, R);
  else if (ASelected || APaintType != ptMenu)
    qxOffice11FrameHighlight(DC, R);
  else
    qxFrameRectWithColor(DC, R, qxOffice11BeginGroupColor1);
}

void TqxBarOffice11Painter::BarDrawBarControlOwnerFrame(TCustomqxBarControl*, HDC DC, const TRect& R) {
  qxFrameRectWithColor(DC, R, qxOffice11BorderColor);
}

TColor TqxBarOffice11Painter::FloatingCaptionFillColor(TqxBarControl*, bool) { return qxOffice11FloatBorderColor1; }

TColor TqxBarOffice11Painter::FloatingCaptionTextColor(TqxBarControl*) { return qxOffice11CaptionTextColor; }

TColor TqxBarOffice11Painter::CaptionSignColor(TqxBarControl*, int AState) {
  if (AState == msSelected) return qxOffice11CaptionSignSelColor;
  if (AState == msPressed) return qxOffice11CaptionSignPressedColor;
  return qxOffice11CaptionTextColor;
}

TColor TqxBarOffice11Painter::TextColorByState(TqxBarItemControl*, bool ASelected, bool AFlat) {
  // AFlat cancels the selection: a selected flat item keeps the normal text colour.
  if (ASelected && !AFlat) return qxHighContrastWhiteActive() ? clWhite : qxOffice11SelTextColor;
  return qxOffice11TextColor;
}

// Both outputs get the same colour, so a caption drawn with a shadow shows no second tone.
void TqxBarOffice11Painter::DisabledTextAndShadow(TqxBarItemControl*, bool, bool, TColor& ATextColor,
                                                  TColor& AShadowColor) {
  ATextColor = qxOffice11DisabledTextColor;
  AShadowColor = qxOffice11DisabledTextColor;
}

TkxCustomLookAndFeelPainter* TqxBarOffice11Painter::LookAndFeelPainter() {
  return PaintersManager()->GetPainter(lfsOffice11);
}

// FrameAndFillRect and the menu row background both draw their selected frame through this hook,
// so the two stay alike.
void TqxBarOffice11Painter::PaintSelectionFrame(HDC DC, const TRect& R) { qxOffice11FrameHighlight(DC, R); }

// Directions are reduced to "down" or "not down". The enabled and selected flags come in a
// different order here than in PaintSizedArrow, and the two drawing functions differ as well; all
// are bool, so a mix-up would compile silently.
void TqxBarOffice11Painter::PaintSmallArrow(HDC DC, const TRect& R, TColor, bool, bool ASelected,
                                            bool AEnabled, TkxArrowDirection ADirection) {
  qxOffice11DrawItemArrow(DC, R, ADirection == adDown, AEnabled, ASelected);
}

void TqxBarOffice11Painter::PaintSizedArrow(HDC DC, const TRect& R, TColor, bool, bool AEnabled,
                                            bool ASelected, int ASize, TkxArrowDirection ADirection) {
  qxOffice11DrawArrow(DC, R, ADirection == adDown, ASize, ASelected, AEnabled);
}

// --- docks and toolbar backgrounds -------------------------------------------------------------------

void TqxBarOffice11Painter::DockControlFillBackground(TqxDockControl* ADockControl, HDC DC, TColor AColor,
                                                      HBRUSH ABrush, const TRect& AWholeR,
                                                      const TRect& ASourceR, const TRect& ADestR) {
  TBitmap* cache = ADockControl != nullptr ? ADockControl->GetBackgroundTempBitmap() : nullptr;
  // Without a bitmap from the dock, or with an empty area that cannot give it a size, the flat
  // painter draws directly.
  if (cache == nullptr || AWholeR.IsEmpty()) {
    TqxBarFlatPainter::DockControlFillBackground(ADockControl, DC, AColor, ABrush, AWholeR, ASourceR, ADestR);
    return;
  }
  // The bitmap is filled only while it is empty. After a change of size or colours it has to be
  // emptied elsewhere, or the old gradient is copied again.
  if (cache->GetEmpty()) {
    cache->SetPixelFormat(pf32bit);
    cache->SetSize(AWholeR.Width(), AWholeR.Height());
    TColor color1, color2;
    office_dock_colors(ADockControl, color1, color2);
    // The gradient covers the whole dock area, not just the part asked for, so pieces painted
    // later continue the same colours.
    qxPaintGradient(cache->GetCanvas()->GetHandle(), TRect(0, 0, AWholeR.Width(), AWholeR.Height()), color1,
                    color2, true);
  }
  // The source position is made relative to the whole area: with AWholeR.Left at 10 and
  // ASourceR.Left at 35, copying starts at column 25 of the bitmap.
  BitBlt(DC, ADestR.Left, ADestR.Top, ADestR.Width(), ADestR.Height(), cache->GetCanvas()->GetHandle(),
         ASourceR.Left - AWholeR.Left, ASourceR.Top - AWholeR.Top, SRCCOPY);
}

void TqxBarOffice11Painter::BarDrawDockedBackground(TqxBarControl* ABarControl, HDC DC, const TRect& ASourceR,
                                                    const TRect& ADestR, HBRUSH ABrush, TColor AColor) {
  TqxBar* bar = ABarControl != nullptr ? ABarControl->GetBar() : nullptr;
  // Borderless bars, the main menu bar and bars with an image have no gradient face of their own,
  // so they show the flat painter's background.
  if (bar == nullptr || bar->GetBorderStyle() == bbsNone || ABarControl->IsMainMenuBar() ||
      ABarControl->HasBackgroundImage()) {
    TqxBarFlatPainter::BarDrawDockedBackground(ABarControl, DC, ASourceR, ADestR, ABrush, AColor);
    return;
  }
  ClipKeeper clip(DC);
  // The gradient below is drawn at its full size, so the clip is what confines it to the
  // destination.
  IntersectClipRect(DC, ADestR.Left, ADestR.Top, ADestR.Right, ADestR.Bottom);
  TRect face = office_toolbar_gradient_rect(ABarControl);
  // Moves the face from window coordinates into the DC. With ASourceR.Top at 10 and ADestR.Top at
  // 0 it goes up by 10, so the strip shows the colours that belong to row 10.
  face.Offset(ADestR.Left - ASourceR.Left, ADestR.Top - ASourceR.Top);
  qxPaintSplitGradient(DC, face, qxOffice11ToolbarColor1, qxOffice11ToolbarColor2,
                       office_docked_vertically(ABarControl));
}

void TqxBarOffice11Painter::BarDrawFloatingBackground(TCustomqxBarControl* ABarControl, HDC DC,
                                                      const TRect& ASourceR, const TRect& ADestR,
                                                      HBRUSH ABrush, TColor AColor) {
  // The null test comes first because the other two call the bar. Internal bars and bars with an
  // image keep the flat background.
  if (ABarControl == nullptr || ABarControl->IsInternal() || ABarControl->HasBackgroundImage()) {
    TqxBarFlatPainter::BarDrawFloatingBackground(ABarControl, DC, ASourceR, ADestR, ABrush, AColor);
    return;
  }
  ClipKeeper clip(DC);
  IntersectClipRect(DC, ADestR.Left, ADestR.Top, ADestR.Right, ADestR.Bottom);
  // The client rectangle where it lies in the window, then where the source lies in the DC.
  TRect client = ABarControl->GetClientRect();
  if (auto* toolbar = dynamic_cast<TqxBarControl*>(ABarControl)) {
    const TPoint origin = toolbar->ClientOrigin();
    client.Offset(origin.X, origin.Y);
  }
  client.Offset(ADestR.Left - ASourceR.Left, ADestR.Top - ASourceR.Top);
  // The gradient spans the whole client height from top to bottom, whatever part is being painted,
  // so partial repaints match what is already on screen.
  qxPaintGradient(DC, client, qxOffice11ToolbarColor1, qxOffice11ToolbarColor2, false);
}

void TqxBarOffice11Painter::BarDrawOwnerLink(TCustomqxBarControl* ABarControl, HDC DC) {
  const TRect link = CalcOwnerLinkRect(ABarControl, nullptr);
  // Painted in the menu colour so that the menu and its owner appear joined; an empty rectangle
  // means there is nothing to join.
  if (!link.IsEmpty()) qxFillRectWithColor(DC, link, qxOffice11MenuColor);
}

void TqxBarOffice11Painter::BarDrawBarControlOwnerLink(TCustomqxBarControl* ABarControl, HDC DC,
                                                       TqxBarItemControl* AItemControl, const TRect& ALinkR,
                                                       const TRect& R) {
  if (!IsDropDownControl(AItemControl)) {
    TqxBarFlatPainter::BarDrawBarControlOwnerLink(ABarControl, DC, AItemControl, ALinkR, R);
    return;
  }
  // The link touches the button's end of the face gradient: its light half at the top or left.
  bool far_half;
  // A link wider than high lies above or below the button. If the button's middle is above the
  // link, the link is at the far, second-colour end: a button in rows 0 to 22 has its middle at
  // 11, and a link starting at row 22 takes the second colour. The other branch does the same from
  // left to right.
  if (ALinkR.Width() > ALinkR.Height())
    far_half = (R.Top + R.Bottom) / 2 < ALinkR.Top;
  else
    far_half = (R.Left + R.Right) / 2 < ALinkR.Left;
  qxFillRectWithColor(DC, ALinkR, far_half ? qxOffice11ToolbarColor2 : qxOffice11ToolbarColor1);
}

bool TqxBarOffice11Painter::IsDropDownControl(TqxBarItemControl* AControl) {
  // Items on a quick customizing bar never count as drop-downs, so their open state is painted
  // like that of ordinary items.
  if (AControl == nullptr || office_quick_customizing(AControl->GetParent())) return false;
  if (dynamic_cast<TqxBarSubItemControl*>(AControl) != nullptr) return true;
  auto* button = dynamic_cast<TqxBarButtonControl*>(AControl);
  // A button counts only while it is dropped down and the painter uses flat item text, so the
  // answer can change between two paints of the same control.
  return button != nullptr && button->IsDroppedDown() && IsFlatItemText();
}

// --- the docked outline ------------------------------------------------------------------------------

void TqxBarOffice11Painter::BarDrawDockedBarBorder(TCustomqxBarControl* ABarControl, HDC DC,
                                                   HBRUSH AToolbarBrush, TRect& R) {
  auto* toolbar = dynamic_cast<TqxBarControl*>(ABarControl);
  if (toolbar == nullptr) return;
  TqxBar* bar = toolbar->GetBar();
  const bool horizontal = office_docked_horizontally(toolbar);
  // The qualified call bypasses this class's override, so the strip shows the flat painter's
  // background and not the bar's gradient face.
  auto parent_fill = [&](int ALeft, int ATop, int ARight, int ABottom) {
    const TRect r(ALeft, ATop, ARight, ABottom);
    TqxBarFlatPainter::BarDrawDockedBackground(toolbar, DC, r, r, AToolbarBrush, clNone);
  };
  // The main menu bar gets no outline, just its two-pixel strips across the bar.
  if (toolbar->IsMainMenuBar()) {
    if (horizontal) {
      parent_fill(R.Left, R.Top, R.Right, R.Top + 2);
      parent_fill(R.Left, R.Bottom - 2, R.Right, R.Bottom);
    } else {
      parent_fill(R.Left, R.Top, R.Left + 2, R.Bottom);
      parent_fill(R.Right - 2, R.Top, R.Right, R.Bottom);
    }
  } else if (bar != nullptr && bar->GetBorderStyle() == bbsSingle) {
    if (horizontal)
      DrawHorizontalOutline(toolbar, DC, AToolbarBrush, R);
    else
      DrawVerticalOutline(toolbar, DC, AToolbarBrush, R);
  }
  // The grip comes after the outline because the outline's fills start at the same leading end.
  if (!BarShowsGrip(toolbar)) return;
  // With R (0, 0, 200, 26), and sizes of 3 before the grip and 4 for the grip itself, the dots
  // fill (5, 5, 9, 21): two pixels in from the edge, then 3 along the bar, and 3 more off the top
  // and bottom.
  TRect grip = deflated(R, 2);
  if (horizontal) {
    grip.Left += BeforeFingersSize();
    grip.Right = grip.Left + GripperSize(toolbar);
    grip.Inflate(0, -3);
  } else {
    grip.Top += BeforeFingersSize();
    grip.Bottom = grip.Top + GripperSize(toolbar);
    grip.Inflate(-3, 0);
  }
  PaintGripDots(toolbar, DC, horizontal, grip);
}

// L, T, Rt and B are R's edges as the steps move them; Bc is the mark's second colour.
void TqxBarOffice11Painter::DrawHorizontalOutline(TqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                                                  const TRect& R) {
  const TColor K = qxOffice11ToolbarCornerColor;
  const OfficeMarkColors mark = office_mark_colors(ABarControl);
  const TColor A = mark.A, Bc = mark.B, C = mark.C;
  // The small m is 0 when the bar shows no mark and decides which branches run. The capital M
  // places the mark's edges and is read in those branches alone.
  const int M = ABarControl->FMarkSize, m = ABarControl->GetMarkSizeIfAny(), I = BarBeforeFingersIndent();
  // Freed at the end of the method, so an early return added in between would leak a GDI brush.
  HBRUSH S = CreateSolidBrush(ColorToRGB(qxOffice11ToolbarShadowColor));
  auto parent_fill = [&](int ALeft, int ATop, int ARight, int ABottom) {
    const TRect r(ALeft, ATop, ARight, ABottom);
    TqxBarFlatPainter::BarDrawDockedBackground(ABarControl, DC, r, r, AToolbarBrush, clNone);
  };
  // Goes through this class's override, so the piece continues the bar's gradient; parent_fill
  // above shows what lies around the bar instead.
  auto bar_fill = [&](int ALeft, int ATop, int ARight, int ABottom) {
    const TRect r(ALeft, ATop, ARight, ABottom);
    BarDrawDockedBackground(ABarControl, DC, r, r, AToolbarBrush, clNone);
  };
  auto dock_at = [&](int X, int Y) { return office_dock_color_at(ABarControl, X, Y); };
  auto bar_at = [&](int APos) { return office_bar_color_at(ABarControl, APos); };
  auto pixel = [&](int X, int Y, TColor AColor) { office_pixel(DC, X, Y, AColor); };
  int L = R.Left, T = R.Top;
  const int Rt = R.Right, B = R.Bottom;

  // The leading end, with the empty columns before it.
  parent_fill(L, T, L + I, B);
  // From here on L is the outline's real left edge. Filling the indent after this step would paint
  // the wrong columns.
  L += I;
  parent_fill(L, T, Rt, T + 1);
  // The top row has just been given to the parent's background, so the outline starts one row
  // lower.
  T += 1;
  parent_fill(L, B - 2, L + 1, B - 1);
  parent_fill(L + 1, B - 1, L + 2, B);
  bar_fill(L, T + 2, L + 1, B - 3);
  pixel(L + 1, B - 3, K);
  // One sample serves both the upper and the lower corner at this end, because the dock's colour
  // does not change with height.
  const TColor dock_lt = dock_at(L, T);
  pixel(L, B - 3, office_mix(dock_lt, K));
  pixel(L + 1, B - 2, office_mix(dock_lt, K));
  pixel(L, T + 1, office_mix(dock_lt, bar_at(T + 1)));
  pixel(L + 1, T, office_mix(dock_lt, bar_at(T + 1)));

  // The top edge.
  bar_fill(L + 2, T, Rt - 2 - m, T + 1);
  const TColor dock_rt = dock_at(Rt, T);
  // With a mark, the corner takes the mark's third colour, blended with the bar on its inner side
  // and with the dock on its outer side. Without one, the bar's face simply fades into the dock.
  if (m != 0) {
    pixel(Rt - M - 1, T, C);
    pixel(Rt - 2, T + 1, C);
    pixel(Rt - M - 2, T, office_mix(C, bar_at(T + 1)));
    pixel(Rt - 2, T, office_mix(C, dock_rt));
    pixel(Rt - 1, T + 1, office_mix(C, dock_rt));
  } else {
    pixel(Rt - 2, T, office_mix(dock_rt, bar_at(T + 1)));
    pixel(Rt - 1, T + 1, office_mix(dock_rt, bar_at(T + 1)));
  }

  // The trailing edge; with a mark, the mark's share of the outline.
  const TColor dock_rb = dock_at(Rt, B);
  if (m == 0) {
    // The outer of the two columns starts a row lower than the inner one, which leaves the blended
    // pixels of the upper corner untouched.
    bar_fill(Rt - 2, T + 1, Rt - 1, B - 2);
    bar_fill(Rt - 1, T + 2, Rt, B - 1);
  } else {
    // Four thin strips follow the mark's top, right and bottom edges. The inside is left to
    // BarDrawMarkBackground.
    for (const TRect& part : {TRect(Rt - M, T, Rt - 2, T + 1), TRect(Rt - 2, T + 2, Rt, B - 2),
                              TRect(Rt - M - 1, B - 1, Rt - 2, B), TRect(Rt - M, B - 2, Rt - 1, B - 1)}) {
      // Each strip needs its own ClipKeeper. IntersectClipRect can only narrow the region and the
      // strips do not overlap, so without restoring the clip the second strip would come out
      // empty.
      ClipKeeper clip(DC);
      IntersectClipRect(DC, part.Left, part.Top, part.Right, part.Bottom);
      // The gradient is drawn over the mark's whole rectangle for each strip, so the colours of
      // the separate strips agree with each other.
      qxPaintSplitGradient(DC, TRect(Rt - M - 1, T, Rt, B), A, Bc, false);
    }
    pixel(Rt - 1, B - 2, office_mix(Bc, dock_rb));
    pixel(Rt - 2, B - 1, office_mix(Bc, dock_rb));
  }

  // The bottom edge and its shadow.
  bar_fill(L + 2, B - 2, Rt - 2 - m, B - 1);
  if (m != 0) {
    // X0 is the last column before the mark. With Rt at 200 and M at 11 it is 187: the shadow ends
    // at 186, the blended pixel sits at 187 and the mark's bottom strip begins at 188.
    const int X0 = Rt - M - 2;
    pixel(X0, B - 1, office_mix(Bc, K));
    pixel(Rt - M - 1, B - 2, office_mix(Bc, K));
    pixel(X0, B - 2, K);
    FillRect(DC, TRect(L + 2, B - 1, X0, B).AsRECT(), S);
  } else {
    // These corner pixels must follow the trailing edge fills above, since the fill of the outer
    // column also covers row B - 2.
    pixel(Rt - 2, B - 1, office_mix(K, dock_rb));
    pixel(Rt - 1, B - 2, office_mix(K, dock_rb));
    pixel(Rt - 2, B - 2, K);
    FillRect(DC, TRect(L + 2, B - 1, Rt - 2, B).AsRECT(), S);
  }

  // The outline's own corners show the dock.
  parent_fill(L, T, L + 1, T + 1);
  parent_fill(Rt - 1, T, Rt, T + 1);
  parent_fill(L, B - 1, L + 1, B);
  parent_fill(Rt - 1, B - 1, Rt, B);
  DeleteObject(S);
}

// The horizontal outline turned round: the leading end is at the top, the mark at the bottom, the
// shadow runs down the right side, and colours across the bar are looked up by X.
void TqxBarOffice11Painter::DrawVerticalOutline(TqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                                                const TRect& R) {
  const TColor K = qxOffice11ToolbarCornerColor;
  const OfficeMarkColors mark = office_mark_colors(ABarControl);
  const TColor A = mark.A, Bc = mark.B, C = mark.C;
  // As in the horizontal outline, m is 0 without a mark and selects the branches, while M gives
  // the mark's position.
  const int M = ABarControl->FMarkSize, m = ABarControl->GetMarkSizeIfAny(), I = BarBeforeFingersIndent();
  HBRUSH S = CreateSolidBrush(ColorToRGB(qxOffice11ToolbarShadowColor));
  auto parent_fill = [&](int ALeft, int ATop, int ARight, int ABottom) {
    const TRect r(ALeft, ATop, ARight, ABottom);
    TqxBarFlatPainter::BarDrawDockedBackground(ABarControl, DC, r, r, AToolbarBrush, clNone);
  };
  auto bar_fill = [&](int ALeft, int ATop, int ARight, int ABottom) {
    const TRect r(ALeft, ATop, ARight, ABottom);
    BarDrawDockedBackground(ABarControl, DC, r, r, AToolbarBrush, clNone);
  };
  auto dock_at = [&](int X, int Y) { return office_dock_color_at(ABarControl, X, Y); };
  auto bar_at = [&](int APos) { return office_bar_color_at(ABarControl, APos); };
  auto pixel = [&](int X, int Y, TColor AColor) { office_pixel(DC, X, Y, AColor); };
  int L = R.Left, T = R.Top;
  const int Rt = R.Right, B = R.Bottom;

  // The leading end, with the empty rows before it.
  parent_fill(L, T, Rt, T + I);
  // Moves past the empty rows first; all later positions count from the outline's own top edge.
  T += I;
  parent_fill(L, T, L + 1, B);
  // The first column has gone to the parent's background, so the outline begins one column further
  // right, as the horizontal one begins a row lower.
  L += 1;
  bar_fill(L, T + 2, L + 1, B - 2 - m);
  bar_fill(L + 2, T, Rt - 2, T + 1);
  pixel(Rt - 2, T + 1, K);
  // Sampled at the left but also used for the right corner: office_dock_colors makes a left or
  // right dock solid, so one sample holds for the full width.
  const TColor dock_lt = dock_at(L, T);
  pixel(Rt - 2, T, office_mix(dock_lt, K));
  pixel(Rt - 1, T + 1, office_mix(dock_lt, K));
  pixel(L, T + 1, office_mix(dock_lt, bar_at(L)));
  pixel(L + 1, T, office_mix(dock_lt, bar_at(L)));

  // The bottom-left corner.
  const TColor dock_lb = dock_at(L, B);
  // With a mark, C forms the corner and is blended with the bar above and the dock outside.
  // Without one, the bar's colour next to the edge is blended with the dock.
  if (m != 0) {
    pixel(L, B - M - 2, office_mix(C, bar_at(L + 1)));
    pixel(L, B - M - 1, C);
    pixel(L + 1, B - 2, C);
    pixel(L, B - 2, office_mix(C, dock_lb));
    pixel(L + 1, B - 1, office_mix(C, dock_lb));
  } else {
    pixel(L, B - 2, office_mix(dock_lb, bar_at(L + 1)));
    pixel(L + 1, B - 1, office_mix(dock_lb, bar_at(L + 1)));
  }

  // The right edge; with a mark, the mark's share of the outline.
  bar_fill(Rt - 2, T + 2, Rt - 1, B - 2 - m);
  const TColor dock_rb = dock_at(Rt, B);
  // Without a mark the bar's own face closes the bottom row; with one, the mark's gradient does.
  if (m == 0) {
    bar_fill(L + 2, B - 1, Rt - 1, B);
  } else {
    // The strips follow the mark's left, bottom and right edges. Clipping works as in the
    // horizontal outline, but the gradient now runs from left to right.
    for (const TRect& part : {TRect(L, B - M, L + 1, B - 2), TRect(L + 2, B - 2, Rt - 2, B),
                              TRect(Rt - 2, B - M, Rt - 1, B - 1), TRect(Rt - 1, B - M - 1, Rt, B - 2)}) {
      ClipKeeper clip(DC);
      IntersectClipRect(DC, part.Left, part.Top, part.Right, part.Bottom);
      qxPaintSplitGradient(DC, TRect(L, B - M - 1, Rt, B), A, Bc, true);
    }
    pixel(Rt - 1, B - 2, office_mix(Bc, dock_rb));
    pixel(Rt - 2, B - 1, office_mix(Bc, dock_rb));
  }

  // The far side and its shadow.
  if (m == 0) bar_fill(L + 1, B - 2, Rt - 2, B - 1);
  if (m != 0) {
    // Y0 is the last row above the mark: with B at 200 and M at 11 it is 187, so the shadow column
    // stops at row 186 and leaves 187 to the blended pixels.
    const int Y0 = B - M - 2;
    pixel(Rt - 2, B - M - 1, office_mix(Bc, K));
    pixel(Rt - 1, Y0, office_mix(Bc, K));
    pixel(Rt - 2, Y0, K);
    FillRect(DC, TRect(Rt - 1, T + 2, Rt, Y0).AsRECT(), S);
  } else {
    pixel(Rt - 2, B - 1, office_mix(K, dock_rb));
    pixel(Rt - 1, B - 2, office_mix(K, dock_rb));
    pixel(Rt - 2, B - 2, K);
    FillRect(DC, TRect(Rt - 1, T + 2, Rt, B - 2).AsRECT(), S);
  }

  // The four outermost pixels go back to the parent's background, so the outline looks rounded.
  parent_fill(L, T, L + 1, T + 1);
  parent_fill(Rt - 1, T, Rt, T + 1);
  parent_fill(L, B - 1, L + 1, B);
  parent_fill(Rt - 1, B - 1, Rt, B);
  DeleteObject(S);
}

// --- the mark ----------------------------------------------------------------------------------------

void TqxBarOffice11Painter::BarDrawMarkBackground(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                                                  const TRect& R) {
  if (ABarControl == nullptr) return;
  const OfficeMarkColors mark = office_mark_colors(ABarControl);
  const bool horizontal = office_docked_horizontally(ABarControl);
  // Plain marks have no curved edge to the bar, so the gradient fills R and nothing else is
  // needed.
  if (office_plain_mark_bar(ABarControl)) {
    qxPaintSplitGradient(DC, R, mark.A, mark.B, !horizontal);
    return;
  }
  TRect face;
  if (horizontal) {
    // The two pixels next to the bar's items get the bar's own background first; the mark's face
    // starts after them, so the bar seems to end in front of the mark.
    ABarControl->DrawNonClient(DC, TRect(R.Left, R.Top, R.Left + 2, R.Bottom), true, clNone, ABrush);
    // One blended pixel rounds the mark's inner corner. It is set after the background, which
    // would otherwise wipe it out.
    office_pixel(DC, R.Left + 1, R.Top, office_mix(mark.C, office_bar_color_at(ABarControl, R.Top + 2)));
    // The gradient reaches two rows beyond R at the top and bottom, so R's first visible row is
    // already two steps into it, allowing for the part of the mark that lies in the frame.
    face = TRect(R.Left + 2, R.Top - 2, R.Right, R.Bottom + 2);
  } else {
    ABarControl->DrawNonClient(DC, TRect(R.Left, R.Top, R.Right, R.Top + 2), true, clNone, ABrush);
    office_pixel(DC, R.Left, R.Top + 1, office_mix(mark.C, office_bar_color_at(ABarControl, R.Left + 2)));
    face = TRect(R.Left - 2, R.Top + 2, R.Right + 2, R.Bottom);
  }
  qxPaintSplitGradient(DC, face, mark.A, mark.B, !horizontal);
}

void TqxBarOffice11Painter::BarDrawMarkSign(TqxBarControl* ABarControl, HDC DC, const TRect& R) {
  if (ABarControl == nullptr) return;
  const bool plain = office_plain_mark_bar(ABarControl);
  // A plain mark has no outline around it, so its sign moves in from the end by 2 and across the
  // bar by 1.
  const int e = plain ? 2 : 0, f = plain ? 1 : 0;
  const bool horizontal = office_docked_horizontally(ABarControl);
  // Each shape first a pixel right and down in the shadow colour, then in place.
  for (int pass = 0; pass < 2; ++pass) {
    const int d = pass == 0 ? 1 : 0;
    const TColor color = pass == 0 ? qxOffice11MarkArrowShadowColor : qxOffice11MarkArrowColor;
    if (horizontal) {
      // With R ending at 100 and 22 and no shift, the shadow pass draws at (95, 15) and the second
      // at (94, 14): a line five pixels wide, and three rows below it a triangle that points down.
      const int x = R.Right - e - 6 + d, y = R.Bottom - f - 8 + d;
      qxFillRectWithColor(DC, TRect(x, y, x + 5, y + 1), color);
      office_solid_polygon(DC, {{x, y + 3}, {x + 4, y + 3}, {x + 2, y + 5}}, color);
      // A truncated bar also gets two small arrows, four pixels apart, pointing along the bar
      // towards the items that did not fit.
      if (ABarControl->GetTruncated()) {
        const int cx = R.Right - e - 7 + d, cy = R.Top - f + 3 + d;
        for (int shift : {0, 4})
          office_solid_polygon(DC, {{cx + shift, cy}, {cx + shift + 1, cy + 1}, {cx + shift, cy + 2}}, color);
      }
    } else {
      // The same sign turned: the line stands upright with its triangle pointing right, and the
      // arrows for a truncated bar point down.
      const int x = R.Right - f - 8 + d, y = R.Bottom - e - 6 + d;
      qxFillRectWithColor(DC, TRect(x, y, x + 1, y + 5), color);
      office_solid_polygon(DC, {{x + 3, y}, {x + 3, y + 4}, {x + 5, y + 2}}, color);
      if (ABarControl->GetTruncated()) {
        const int cx = R.Left - e + 3 + d, cy = R.Bottom - f - 7 + d;
        for (int shift : {0, 4})
          office_solid_polygon(DC, {{cx, cy + shift}, {cx + 1, cy + shift + 1}, {cx + 2, cy + shift}}, color);
      }
    }
  }
}

// --- floating toolbars ----------------------------------------------------------------------------------

void TqxBarOffice11Painter::BarDrawFloatingBarBorder(TCustomqxBarControl* ABarControl, HDC DC,
                                                     HBRUSH AToolbarBrush, const TRect& CR, TRect& R) {
  if (ABarControl != nullptr && ABarControl->IsInternal()) {
    qxFrameRectWithColor(DC, R, qxOffice11BorderColor);
    R.Inflate(-1, -1);
    // Fills the space up to the client area with one-pixel frames. With CR.Left at 3, R goes from
    // 1 to 3 in two rounds. Only the left edges are compared, so the border is taken to be equally
    // thick on all sides; the empty test ends the loop if it is not.
    while (R.Left < CR.Left && !R.IsEmpty()) {
      FrameRect(DC, R.AsRECT(), AToolbarBrush);
      R.Inflate(-1, -1);
    }
    return;
  }
  HBRUSH outer = CreateSolidBrush(ColorToRGB(qxOffice11FloatBorderColor1));
  HBRUSH inner = CreateSolidBrush(ColorToRGB(qxOffice11FloatBorderColor2));
  // Two frames in the first colour and one in the second make three pixels. R is moved in twice,
  // so (0, 0, 100, 60) returns as (2, 2, 98, 58): it still includes the inner frame.
  FrameRect(DC, R.AsRECT(), outer);
  R.Inflate(-1, -1);
  FrameRect(DC, R.AsRECT(), outer);
  R.Inflate(-1, -1);
  FrameRect(DC, R.AsRECT(), inner);
  // The inner frame's corners round the face off.
  const COLORREF corner = ColorToRGB(qxOffice11FloatBorderColor1);
  SetPixel(DC, R.Left, R.Top, corner);
  SetPixel(DC, R.Right - 1, R.Top, corner);
  SetPixel(DC, R.Left, R.Bottom - 1, corner);
  SetPixel(DC, R.Right - 1, R.Bottom - 1, corner);
  DeleteObject(inner);
  DeleteObject(outer);
}

void TqxBarOffice11Painter::BarDrawFloatingBarCaption(TqxBarControl* ABarControl, HDC DC, const TRect& CR,
                                                      const TRect& R, HBRUSH) {
  // The brush passed in is ignored; the flat painter draws the caption with this one, in the
  // toolbar's first colour, and it is deleted once that call returns.
  HBRUSH line = CreateSolidBrush(ColorToRGB(qxOffice11ToolbarColor1));
  TqxBarFlatPainter::BarDrawFloatingBarCaption(ABarControl, DC, CR, R, line);
  DeleteObject(line);
}

void TqxBarOffice11Painter::BarDrawCaptionElement(TqxBarControl* ABarControl, HDC DC, const TRect& R,
                                                  TqxBarMarkState AState) {
  // An idle element is just the caption background, which also wipes out the frame of an earlier
  // hot or pressed state.
  if (AState == msNone) {
    qxFillRectWithColor(DC, R, ABarControl->GetCaptionBkColor());
    return;
  }
  qxOffice11FrameHighlight(DC, R);
  qxFillRectWithColor(DC, deflated(R, 1), AState == msSelected ? qxOffice11SelColor1 : qxOffice11SelColor2);
}

void TqxBarOffice11Painter::BarDrawBeginGroup(TCustomqxBarControl* ABarControl, HDC DC, const TRect& R,
                                              HBRUSH ABrush, bool AHorizontalLine) {
  // The bar's own background goes down first, so the separator appears to lie on the gradient;
  // without a bar a plain brush has to do.
  if (ABarControl != nullptr)
    ABarControl->DrawNonClient(DC, R, true, clNone, ABrush);
  else
    FillRect(DC, R.AsRECT(), ABrush != nullptr ? ABrush : sys_brush(COLOR_BTNFACE));
  const int side = BarBeginGroupSideSize();
  TRect r = R;
  if (AHorizontalLine) {
    r.Inflate(0, -side);
    // The two lines are shifted by one pixel against each other, which gives an engraved look: in
    // a width of 20 the first covers columns 3 to 15 and the second 4 to 16.
    qxFillRectWithColor(DC, TRect(r.Left + 3, r.Top, r.Right - 4, r.Top + 1), qxOffice11BeginGroupColor1);
    qxFillRectWithColor(DC, TRect(r.Left + 4, r.Top + 1, r.Right - 3, r.Top + 2), qxOffice11BeginGroupColor2);
  } else {
    r.Inflate(-side, 0);
    qxFillRectWithColor(DC, TRect(r.Left, r.Top + 3, r.Left + 1, r.Bottom - 4), qxOffice11BeginGroupColor1);
    qxFillRectWithColor(DC, TRect(r.Left + 1, r.Top + 4, r.Left + 2, r.Bottom - 3),
                        qxOffice11BeginGroupColor2);
  }
}

// --- item faces ------------------------------------------------------------------------------------------

void TqxBarOffice11Painter::FrameAndFillRect(TqxBarItemControl* ABarItemControl, HDC DC, bool APressed,
                                             bool ASelected, bool AEnabled, TRect& R) {
  TCustomqxBarControl* bar = ABarItemControl->GetParent();
  HBRUSH face;
  // Selection is tested before AEnabled, so a selected item gets the highlight even when it is
  // disabled.
  if (ASelected) {
    PaintSelectionFrame(DC, R);
    face = APressed ? bar->GetToolbarDownedSelBrush() : bar->GetToolbarSelBrush();
  } else if (AEnabled) {
    FrameRect(DC, R.AsRECT(), bar->FBkBrush);
    face = office_brush(qxOffice11ControlFaceBrush);
  } else {
    qxFrameRectWithColor(DC, R, qxOffice11DisabledTextColor);
    face = sys_brush(COLOR_BTNFACE);
  }
  // The frame takes one pixel, and the caller gets R back without it, ready for the content.
  R.Inflate(-1, -1);
  FillRect(DC, R.AsRECT(), face);
}

void TqxBarOffice11Painter::PaintGlyphFrame(TqxBarItemControl* ABarItemControl, HDC DC, bool,
                                            bool ADroppedDown, bool ADrawDowned, bool ADowned, bool ASelected,
                                            bool AGlyphEmpty, TqxBarPaintType APaintType, const TRect& R,
                                            bool AHasRoom, HBRUSH ABrush) {
  const bool in_menu = APaintType == ptMenu;
  // A selected menu row without a glyph has its highlight already, and a control with its own
  // background brush must keep it, so both get a plain fill without a frame.
  if ((in_menu && ASelected && AGlyphEmpty && !ADowned) || ABarItemControl->HasOwnBkBrush()) {
    FillRect(DC, R.AsRECT(), ABrush);
    return;
  }
  TCustomqxBarControl* bar = ABarItemControl->GetParent();
  const bool active = ADowned || ASelected || ADrawDowned;
  // On a vertical bar the glyph's gradient runs from left to right, in line with the bar's own
  // face.
  const bool across = bar->IsRealVertical();
  // An open drop-down button takes the toolbar's face colours instead of the pressed ones;
  // BarDrawBarControlOwnerLink picks the link's colour from the same pair.
  if (ADroppedDown && !ADowned && IsDropDownControl(ABarItemControl)) {
    qxPaintGradient(DC, R, qxOffice11ToolbarColor1, qxOffice11ToolbarColor2, across);
  } else if (!in_menu && active) {
    TColor first, second;
    office_glyph_gradient_colors(ABarItemControl, ADrawDowned || ADowned, ASelected, first, second);
    qxPaintGradient(DC, R, first, second, across);
  } else {
    DrawBackground(ABarItemControl, DC, active, ABrush, R);
  }
  if (ADowned || (ASelected && !in_menu) || ADroppedDown) {
    auto* button = dynamic_cast<TqxBarButtonControl*>(ABarItemControl);
    const bool checked =
        button != nullptr && button->ButtonItem() != nullptr && button->ButtonItem()->GetDown();
    // An open item gets a border that takes the child bar into account. Selected or checked items
    // are highlighted. What remains is an item that is down without being checked, and it gets the
    // simple frame.
    if (ADroppedDown)
      BarDrawBarControlOwnerBorder(bar, DC, bar->GetChildBar(), ABarItemControl, R);
    else if (ASelected || (ADowned && checked))
      qxOffice11FrameHighlight(DC, R);
    else
      qxFrameRectWithColor(DC, R, qxOffice11HighlightFrameColor);
  } else if (AHasRoom) {
    // Paints the frame's pixels as background, so nothing of an earlier highlight stays around the
    // glyph.
    DrawBackgroundFrameRect(ABarItemControl, DC, active, ABrush, R);
  }
}

void TqxBarOffice11Painter::ComboControlDrawSimpleButton(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                                         HBRUSH ABrush) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  HDC dc = dc_of(ADrawParams);
  if (ADrawParams->DrawSelected) {
    // The highlight is drawn one pixel outside R, over the surrounding edge. After the three
    // changes R is one pixel smaller on each side than it came in, as in the unselected case.
    R.Inflate(1, 1);
    qxOffice11FrameHighlight(dc, R);
    R.Inflate(-1, -1);
    TColor first, second;
    office_glyph_gradient_colors(control, ADrawParams->DroppedDown, true, first, second);
    qxPaintGradient(dc, R, first, second, false);
    R.Inflate(-1, -1);
    return;
  }
  HBRUSH frame = ABrush;
  if (ADrawParams->Enabled) {
    frame = sys_brush(COLOR_WINDOW);
    // An edit control may replace the window brush with its own through the reference, so the
    // button's frame matches the edit field beside it.
    if (auto* edit = dynamic_cast<TqxBarCustomEditControl*>(control)) edit->GetEditBrush(frame);
  }
  FrameRect(dc, R.AsRECT(), frame);
  // One more column just left of R closes the gap between the field and its button.
  FillRect(dc, TRect(R.Left - 1, R.Top, R.Left, R.Bottom).AsRECT(), frame);
  R.Inflate(-1, -1);
  if (ADrawParams->Enabled && in_menu(ADrawParams))
    FillRect(dc, R.AsRECT(), office_brush(qxOffice11ControlFaceBrush));
  else
    DrawBackground(control, dc, !ADrawParams->Enabled, ABrush, R);
  // Shifts what the caller draws next, the arrow, by one pixel for a pressed look; the face is
  // already painted and does not move.
  if (ADrawParams->DroppedDown) R.Offset(1, 1);
}

void TqxBarOffice11Painter::EditControlDrawBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  HDC dc = dc_of(ADrawParams);
  const bool transparent = control->IsTransparent();
  // Selection wins over disabled, and a transparent control skips both the disabled and the menu
  // frame, so it shows the bar's background instead. Each branch paints one pixel, which is why R
  // shrinks by one afterwards.
  if (ADrawParams->DrawSelected)
    qxOffice11FrameHighlight(dc, R);
  else if (!ADrawParams->Enabled && !transparent)
    qxFrameRectWithColor(dc, R, qxOffice11DisabledTextColor);
  else if (!in_menu(ADrawParams) || transparent)
    DrawBackgroundFrameRect(control, dc, false, bar_of(ADrawParams)->FBkBrush, R);
  else
    qxFrameRectWithColor(dc, R, qxOffice11MenuItemColor);
  R.Inflate(-1, -1);
}

// --- menus -------------------------------------------------------------------------------------------------

void TqxBarOffice11Painter::DrawItemBackgroundInSubMenu(TqxBarItemControlDrawParams* ADrawParams,
                                                        const TRect& R) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  TCustomqxBarControl* bar = bar_of(ADrawParams);
  HDC dc = dc_of(ADrawParams);
  const bool selected = ADrawParams->DrawSelected;
  // The pieces painted below go around this rectangle, which this method itself leaves unpainted.
  const TRect icon = SubMenuControlGetItemIconRect(R, bar->FIconAreaSize);
  if (selected) {
    PaintSelectionFrame(dc, R);
  } else {
    // Marks where the icon band ends, held to the row's right edge. The top and bottom lines are
    // split here, so that no piece spans both the band and the item area.
    const int band_end = std::min(R.Left + bar->FIconAreaSize + 1, R.Right);
    for (const TRect& piece :
         {TRect(R.Left, R.Top, band_end, R.Top + 1), TRect(R.Left, R.Bottom - 1, band_end, R.Bottom),
          TRect(R.Left, R.Top, R.Left + 1, R.Bottom), TRect(band_end, R.Top, R.Right, R.Top + 1),
          TRect(band_end, R.Bottom - 1, R.Right, R.Bottom), TRect(R.Right - 1, R.Top, R.Right, R.Bottom)})
      DrawBackground(control, dc, false, bar->FBkBrush, piece);
  }
  const TRect inner = deflated(R, 1);
  HBRUSH brush = selected ? bar->GetToolbarSelBrush() : bar->FBkBrush;
  // The inside is painted in up to four pieces: this strip beside the icon, one above and one
  // below it if the icon is lower than the row, and the rest to the right.
  DrawBackground(control, dc, selected, brush, TRect(icon.Right, inner.Top, icon.Right + 2, inner.Bottom));
  if (icon.Top > inner.Top)
    DrawBackground(control, dc, selected, brush, TRect(icon.Left, inner.Top, icon.Right + 2, icon.Top));
  if (icon.Bottom < inner.Bottom)
    DrawBackground(control, dc, selected, brush, TRect(icon.Left, icon.Bottom, icon.Right + 2, inner.Bottom));
  DrawBackground(control, dc, selected, brush, TRect(icon.Right + 2, inner.Top, inner.Right, inner.Bottom));
}

void TqxBarOffice11Painter::SubMenuControlDrawBackground(TCustomqxBarControl* ABarSubMenuControl,
                                                         TkxCanvas* ACanvas, TColor AColor, HBRUSH ABrush,
                                                         const TRect& R) {
  IqxBarSubMenuPaintInfo* info = office_menu_info(ABarSubMenuControl);
  TBitmap* bitmap = info != nullptr ? info->GetBackgroundBitmap() : nullptr;
  // A background bitmap replaces the icon band altogether, so the flat painter draws the menu
  // then.
  if (bitmap != nullptr && !bitmap->GetEmpty()) {
    TqxBarFlatPainter::SubMenuControlDrawBackground(ABarSubMenuControl, ACanvas, AColor, ABrush, R);
    return;
  }
  HDC dc = ACanvas->GetHandle();
  ClipKeeper clip(dc);
  IntersectClipRect(dc, R.Left, R.Top, R.Right, R.Bottom);
  const int band = SubMenuControlGetControlContentIndent(ABarSubMenuControl);
  // Quick customizing menus have a second column beside the band, as wide as a default button is
  // high; elsewhere it is 0 and is not painted.
  const int extra = office_quick_customizing(ABarSubMenuControl)
                        ? CorrectButtonControlDefaultHeight(ABarSubMenuControl->FTextSize)
                        : 0;
  auto* menu = dynamic_cast<TqxBarSubMenuControl*>(ABarSubMenuControl);
  // The dark band belongs to menus marked as non-recent; a window that is not a
  // TqxBarSubMenuControl takes the normal colours.
  const bool non_recent = menu != nullptr && menu->GetNonRecent();
  const TColor color1 = non_recent ? qxOffice11MenuBandDarkColor1 : qxOffice11MenuBandColor1;
  const TColor color2 = non_recent ? qxOffice11MenuBandDarkColor2 : qxOffice11MenuBandColor2;
  // The band starts at the client area's left edge: where the items area begins without its
  // border and its owner's band (0 in a menu window, and before the menu is laid out).
  const int left = std::max(0, ABarSubMenuControl->GetItemsRect().Left -
                                   SubMenuControlContentRectOffset(ABarSubMenuControl).Left -
                                   (info != nullptr ? info->GetOwnerBandSize() : 0));
  // The band is painted at its full width even if R starts further right; the clip cuts it down,
  // so a partial repaint keeps the right shades.
  qxPaintSplitGradient(dc, TRect(left, R.Top, left + band, R.Bottom), color1, color2, true);
  if (extra > 0) qxFillRectWithColor(dc, TRect(left + band, R.Top, left + band + extra, R.Bottom), color2);
  // With left at 0, a band of 25 and an extra column of 22, the rest starts at 47, or at R.Left if
  // that is further right. It is empty when R lies within the band.
  const TRect rest(std::max(R.Left, left + band + extra), R.Top, R.Right, R.Bottom);
  if (!rest.IsEmpty())
    FillRect(dc, rest.AsRECT(), ABrush != nullptr ? ABrush : office_brush(qxOffice11MenuBrush));
}

void TqxBarOffice11Painter::SubMenuControlDrawBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                                     const TRect& R) {
  qxFrameRectWithColor(DC, R, qxOffice11BorderColor);
  const TRect link = CalcOwnerLinkRect(ABarSubMenuControl, nullptr);
  // Must follow the frame: it paints over the piece of border where the menu meets its owner, so
  // the two look joined.
  if (!link.IsEmpty()) qxFillRectWithColor(DC, link, qxOffice11MenuColor);
  IqxBarSubMenuPaintInfo* info = office_menu_info(ABarSubMenuControl);
  if (info == nullptr || !info->HasDetachCaption()) return;
  // With R.Top at 0 and an area of 10, the caption takes rows 1 to 10. The menu colour covers rows
  // 1 to 3 and 9 to 10, and the caption itself is drawn last, on top.
  TRect r = deflated(R, 1);
  r.Bottom = r.Top + SubMenuControlDetachCaptionAreaSize(ABarSubMenuControl);
  qxFrameRectWithColor(DC, r, qxOffice11MenuColor);
  r.Inflate(0, -1);
  qxFillRectWithColor(DC, TRect(r.Left, r.Top, r.Right, r.Top + 2), qxOffice11MenuColor);
  qxFillRectWithColor(DC, TRect(r.Left, r.Bottom - 1, r.Right, r.Bottom), qxOffice11MenuColor);
  SubMenuControlDrawDetachCaption(ABarSubMenuControl, DC, info->GetDetachCaptionRect());
}

void TqxBarOffice11Painter::SubMenuControlDrawClientBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                                           HBRUSH, const TRect& R) {
  // A bitmap or an owner band means that the icon band does not touch the left border, so a single
  // colour suits all sides.
  if (SubMenuControlIsSingleMenuBorder(ABarSubMenuControl)) {
    qxFrameRectWithColor(DC, R, qxOffice11MenuColor);
    return;
  }
  qxFillRectWithColor(DC, TRect(R.Left, R.Top, R.Right, R.Top + 1), qxOffice11MenuColor);
  qxFillRectWithColor(DC, TRect(R.Right - 1, R.Top, R.Right, R.Bottom), qxOffice11MenuColor);
  qxFillRectWithColor(DC, TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom), qxOffice11MenuColor);
  // The left side takes the band's first colour, so the band seems to start right at the border.
  // It leaves out the top and bottom rows, which keep the menu colour.
  qxFillRectWithColor(DC, TRect(R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1), qxOffice11MenuBandColor1);
}

void TqxBarOffice11Painter::SubMenuControlDrawDetachCaption(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                                            const TRect& R) {
  IqxBarSubMenuPaintInfo* info = office_menu_info(ABarSubMenuControl);
  const bool selected = info != nullptr && info->GetDetachCaptionSelected();
  TRect r = R;
  if (selected) {
    qxOffice11FrameHighlight(DC, r);
    r.Inflate(-1, -1);
    qxFillRectWithColor(DC, r, qxOffice11SelColor);
    // Leaves about half the width for the dots. A caption 80 wide is inset by 1 and then by 78 / 4
    // = 19, together 20; the unselected branch insets by 82 / 4 = 20. The vertical insets also
    // agree at 2, so the dots do not move when the selection changes.
    r.Inflate(-(r.Width() / 4), -1);
  } else {
    qxFillRectWithColor(DC, r, qxOffice11DetachCaptionColor);
    r.Inflate(-((r.Width() + 2) / 4), -2);
  }
  PaintGripDots(ABarSubMenuControl, DC, false, r);
}

void TqxBarOffice11Painter::PaintExpandChevrons(TCustomqxBarControl*, HDC DC, bool, const TRect& R) {
  TBitmap* bitmap = qxOffice11ExpandBitmap;
  if (bitmap == nullptr || bitmap->GetEmpty()) return;
  // The bitmap is drawn as a square one pixel short of the row at the top and bottom, and a row of
  // two pixels or less draws nothing. A row 18 high and 120 wide gives a side of 16 starting at
  // column 52.
  const int side = R.Height() - 2;
  if (side <= 0) return;
  const int x = (R.Left + R.Right - side) / 2, y = (R.Top + R.Bottom - side) / 2;
  HDC source = bitmap->GetCanvas()->GetHandle();
  // The colour of the bitmap's top left pixel is treated as transparent, so that corner must hold
  // the background colour. The copy is stretched if the square differs from the bitmap's size.
  TransparentBlt(DC, x, y, side, side, source, 0, 0, bitmap->GetWidth(), bitmap->GetHeight(),
                 GetPixel(source, 0, 0));
}
