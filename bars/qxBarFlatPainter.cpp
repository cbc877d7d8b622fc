/*
 * Paints bars, menus, item controls and floating captions in a flat style of one-pixel frames over
 * solid fills, replacing or extending what TqxBarPainter draws. Toolbar brushes come from the
 * bar's manager, with the system face colour as fallback. Selected elements go through
 * PaintSelectionFrame, which draws the outline only, so callers fill the inside themselves. An
 * open popup and its opener look joined because CalcOwnerLinkRect finds the strip where they touch
 * and BarDrawBarControlOwnerBorder leaves it out of the frame. Several methods shrink a TRect
 * passed by reference, so call order decides which area later steps paint.
 */
#include "bars/qxBarFlatPainter.h"

#include <algorithm>

#include "bars/qxBarBar.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPainterSupport.h"
#include "bars/qxBarQuickCustomization.h"
#include "bars/qxBarToolbarControl.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/qxOffice11.h"

using namespace qxbar_paint;

KX_CLASS_INFO(TqxBarFlatPainter) {}

namespace {

// Tolerates a null bar, so the brush helpers below can be called before a bar exists and still end
// in their fallback.
TqxBarManager* flat_manager(TCustomqxBarControl* ABarControl) {
  return ABarControl != nullptr ? ABarControl->GetBarManager() : nullptr;
}

// The manager's flat brush, or the face colour while the bar has no manager.
HBRUSH flat_brush(TCustomqxBarControl* ABarControl, HBRUSH (TqxBarManager::*AGetter)() const) {
  // The fallback covers two cases, no manager and a getter that returns null, so callers get a
  // brush they can pass straight to GDI. The caller doesn't own the result and must not delete it.
  TqxBarManager* manager = flat_manager(ABarControl);
  HBRUSH brush = manager != nullptr ? (manager->*AGetter)() : nullptr;
  return brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

HBRUSH flat_toolbars_brush(TCustomqxBarControl* ABarControl) {
  return flat_brush(ABarControl, &TqxBarManager::GetFlatToolbarsBrush);
}

HBRUSH flat_border_brush(TCustomqxBarControl* ABarControl) {
  return flat_brush(ABarControl, &TqxBarManager::GetFlatToolbarsBorderBrush);
}

// Goes through the painter's BarControlOwnerBrush rather than a manager getter, so a derived
// painter's choice also reaches the seam and the opened-owner fill. It falls back to the face
// colour like flat_brush.
HBRUSH flat_owner_brush(TqxBarPainter* APainter, TCustomqxBarControl* ABarControl) {
  TqxBarManager* manager = flat_manager(ABarControl);
  HBRUSH brush = manager != nullptr ? APainter->BarControlOwnerBrush(manager) : nullptr;
  return brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

void flat_frame_sys(HDC DC, const TRect& R, int AIndex) { FrameRect(DC, R.AsRECT(), GetSysColorBrush(AIndex)); }

// LineTo leaves out the end pixel, so callers pass an end point one step past the last pixel they
// want. The old pen is selected back before the delete because GDI can't delete a pen that is
// still selected into a DC.
void flat_line(HDC DC, int X1, int Y1, int X2, int Y2, COLORREF AColor) {
  HPEN pen = CreatePen(PS_SOLID, 1, AColor);
  HGDIOBJ old = SelectObject(DC, pen);
  MoveToEx(DC, X1, Y1, nullptr);
  LineTo(DC, X2, Y2);
  SelectObject(DC, old);
  DeleteObject(pen);
}

// Holds only when the face is exactly black and the button text is anything but pure white.
// PaintCheckSign uses it to switch from black to a white sign, which would otherwise vanish on the
// black face.
bool flat_high_contrast_black() {
  return GetSysColor(COLOR_BTNFACE) == RGB(0, 0, 0) && GetSysColor(COLOR_BTNTEXT) != RGB(0xFF, 0xFF, 0xFF);
}

// An undocked bar also gives false here, so a caller that treats false as vertical has to rule out
// dsNone first, as BarDrawDockedBarBorder does.
bool flat_docked_horizontally(TCustomqxBarControl* ABarControl) {
  const TqxBarDockingStyle style = ABarControl->GetDockingStyle();
  return style == dsTop || style == dsBottom;
}

} // namespace

// --- the flat painter's own operations ----------------------------------------------------------

void TqxBarFlatPainter::ButtonControlDrawArrowFrame(TqxBarItemControl* AControl, HDC DC, bool ADowned,
                                                    bool ASelected, TqxBarPaintType APaintType, HBRUSH,
                                                    const TRect& R) {
  // Three outcomes: a resting arrow on a toolbar is framed in the background colour, so no frame
  // shows; a selected arrow, or a downed one on a toolbar, gets the selection frame; an unselected
  // arrow in a menu gets a shadow frame whether it is downed or not.
  if (!ASelected && APaintType != ptMenu && !ADowned)
    FrameRect(DC, R.AsRECT(), AControl->GetParent()->FBkBrush);
  else if (ASelected || APaintType != ptMenu)
    PaintSelectionFrame(DC, R);
  else
    flat_frame_sys(DC, R, COLOR_BTNSHADOW);
}

HBRUSH TqxBarFlatPainter::MenuGlyphAreaBrush(TqxBarItemControl* AControl) {
  return flat_toolbars_brush(AControl->GetParent());
}

// Both arguments are ignored, so every border style gets the same shadow colour here.
// DrawStaticBorder has already returned for sbsNone before it asks.
HBRUSH TqxBarFlatPainter::StaticBorderBrush(TqxBarItemControl*, TqxBarStaticBorderStyle) {
  return sys_brush(COLOR_BTNSHADOW);
}

void TqxBarFlatPainter::BarDrawBarControlOwner(TCustomqxBarControl* ABarControl, HDC DC,
                                               TCustomqxBarControl* AOwnerBarControl, const TRect& R) {
  // The border goes first and the fill stays one pixel inside it. Both the fill and the seam take
  // flat_owner_brush for the same bar, so the element runs into its popup without a visible line.
  BarDrawBarControlOwnerBorder(ABarControl, DC, AOwnerBarControl, nullptr, R);
  FillRect(DC, deflated(R, 1).AsRECT(), flat_owner_brush(this, ABarControl));
}

// Finds the strip joining a popup to its opener, first in screen coordinates and then relative to
// the surface being painted. An empty result means no seam: no window handle yet, empty owner
// bounds, or rectangles that don't share an edge.
TRect TqxBarFlatPainter::CalcOwnerLinkRect(TCustomqxBarControl* ABarControl, TqxBarItemControl* AItemControl,
                                           TCustomqxBarControl* AOwnerControl) {
  if (ABarControl == nullptr || !ABarControl->HandleAllocated()) return TRect();
  const TRect owner = ABarControl->GetOwnerBounds();
  RECT w{};
  GetWindowRect(ABarControl->GetHandle(), &w);
  const TRect window(w);
  if (owner.IsEmpty()) return TRect();
  // The seam is one pixel of each side where the two rectangles meet, without the corners.
  TRect link;
  // Edges must coincide exactly; a gap or an overlap of one pixel gives no link. With an owner of
  // 100..123 by 50..72 and a popup of 100..300 starting at 72, the link is 101..122 by 71..73, one
  // row on each side of the shared edge.
  if (owner.Bottom == window.Top || owner.Top == window.Bottom) {
    const int y = owner.Bottom == window.Top ? window.Top : window.Bottom;
    link = TRect(std::max(owner.Left, window.Left) + 1, y - 1, std::min(owner.Right, window.Right) - 1, y + 1);
  } else if (owner.Right == window.Left || owner.Left == window.Right) {
    const int x = owner.Right == window.Left ? window.Left : window.Right;
    link = TRect(x - 1, std::max(owner.Top, window.Top) + 1, x + 1, std::min(owner.Bottom, window.Bottom) - 1);
  } else {
    return TRect();
  }
  // Cutting the corners can use up a short contact: a common edge of two pixels becomes zero wide,
  // and the border is then drawn closed.
  if (link.IsEmpty()) return TRect();
  // The link must be given in the coordinates of the DC the caller paints on. By default that is
  // the popup's own window, measured from its top-left corner.
  TPoint origin = window.TopLeft();
  // For an item control the painting takes place in its parent bar's client area, so that client
  // origin is subtracted.
  if (AItemControl != nullptr && AItemControl->GetParent() != nullptr &&
      AItemControl->GetParent()->HandleAllocated()) {
    POINT p{0, 0};
    ClientToScreen(AItemControl->GetParent()->GetHandle(), &p);
    origin = TPoint(p.x, p.y);
  } else if (AOwnerControl != nullptr && AOwnerControl->HandleAllocated()) {
    RECT client{}, owner_window{};
    GetClientRect(AOwnerControl->GetHandle(), &client);
    // A null target window converts to screen coordinates, and the count of 2 makes the call treat
    // the RECT as its two corner points.
    MapWindowPoints(AOwnerControl->GetHandle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    GetWindowRect(AOwnerControl->GetHandle(), &owner_window);
    TRect common;
    // The opener may be painted in its client area or in its non-client border. If the link
    // touches the client area, client coordinates are used; otherwise coordinates start at the
    // window's corner.
    origin = IntersectRect(common, link, TRect(client)) ? TPoint(client.left, client.top)
                                                        : TPoint(owner_window.left, owner_window.top);
  }
  link.Offset(-origin.X, -origin.Y);
  return link;
}

void TqxBarFlatPainter::BarDrawBarControlOwnerBorder(TCustomqxBarControl* ABarControl, HDC DC,
                                                     TCustomqxBarControl* AOwnerBarControl,
                                                     TqxBarItemControl* AItemControl, const TRect& R) {
  // The link is the one of the bar that was opened: the menu of an item control, the popup this
  // bar opened (a mark's quick popup) seen from this bar, else this bar itself.
  TRect link;
  if (AItemControl != nullptr)
    link = CalcOwnerLinkRect(AOwnerBarControl, AItemControl);
  else if (AOwnerBarControl != nullptr && AOwnerBarControl->GetParentBar() == ABarControl)
    link = CalcOwnerLinkRect(AOwnerBarControl, nullptr, ABarControl);
  else
    link = CalcOwnerLinkRect(ABarControl, nullptr);
  ClipKeeper clip(DC);
  // The seam is filled before it is excluded from the clip, and the frame comes last. Framing
  // first would draw the border line across the joint, and excluding first would block the seam's
  // own fill.
  if (!link.IsEmpty()) {
    BarDrawBarControlOwnerLink(ABarControl, DC, AItemControl, link, R);
    ExcludeClipRect(DC, link.Left, link.Top, link.Right, link.Bottom);
  }
  BarDrawBarControlOwnerFrame(ABarControl, DC, R);
}

void TqxBarFlatPainter::BarDrawBarControlOwnerFrame(TCustomqxBarControl* ABarControl, HDC DC, const TRect& R) {
  FrameRect(DC, R.AsRECT(), flat_border_brush(ABarControl));
}

void TqxBarFlatPainter::BarDrawBarControlOwnerLink(TCustomqxBarControl* ABarControl, HDC DC,
                                                   TqxBarItemControl*, const TRect& ALinkR, const TRect&) {
  // The link spans a pixel on both sides of the shared edge, so the opener and the popup can each
  // paint their half when they draw their own border.
  FillRect(DC, ALinkR.AsRECT(), flat_owner_brush(this, ABarControl));
}

// --- values -----------------------------------------------------------------------------------------

int TqxBarFlatPainter::GetControlCaptionOffset(TqxBarItemControl* ABarItemControl) {
  return ABarItemControl->DrawsAsMenuItem() ? 8 : TqxBarPainter::GetControlCaptionOffset(ABarItemControl);
}

// Width of the icon band at the left of a submenu item; other kinds of bar have no band and give
// 0. SubMenuControlDrawBeginGroup splits its background at this offset.
int TqxBarFlatPainter::TextAreaOffset(TqxBarItemControl* ABarItemControl) {
  TCustomqxBarControl* bar = ABarItemControl->GetParent();
  return bar != nullptr && bar->Kind() == bkSubMenu ? bar->FTextSize + 3 : 0;
}

HBRUSH TqxBarFlatPainter::BarToolbarBrush(TCustomqxBarControl* ABarControl) {
  return flat_toolbars_brush(ABarControl);
}

HBRUSH TqxBarFlatPainter::BarToolbarBrushEx(TCustomqxBarControl* ABarControl) {
  // Main menu bars and bars with a size grip take the plain face colour instead of the inherited
  // choice. A null bar goes on to the base class.
  if (ABarControl != nullptr && (ABarControl->IsMainMenuBar() || ABarControl->IsSizeGripAllowed()))
    return sys_brush(COLOR_BTNFACE);
  return TqxBarPainter::BarToolbarBrushEx(ABarControl);
}

HBRUSH TqxBarFlatPainter::BarToolbarBrushEx2(TCustomqxBarControl*) { return sys_brush(COLOR_WINDOW); }

HBRUSH TqxBarFlatPainter::BarToolbarDownedBrush(TCustomqxBarControl* ABarControl) {
  return flat_brush(ABarControl, &TqxBarManager::GetFlatToolbarsDownedBrush);
}

HBRUSH TqxBarFlatPainter::BarToolbarDownedSelBrush(TCustomqxBarControl* ABarControl) {
  return flat_brush(ABarControl, &TqxBarManager::GetFlatToolbarsDownedSelBrush);
}

HBRUSH TqxBarFlatPainter::BarToolbarSelBrush(TCustomqxBarControl* ABarControl) {
  return flat_brush(ABarControl, &TqxBarManager::GetFlatToolbarsSelBrush);
}

// The separator strip lies directly above the item: its bottom is the item's top, so it needs room
// that the item's own rectangle doesn't include.
TRect TqxBarFlatPainter::SubMenuControlBeginGroupRect(TCustomqxBarControl*, TqxBarItemControl*,
                                                      const TRect& AItemRect) {
  return TRect(AItemRect.Left, AItemRect.Top - SubMenuControlBeginGroupSize(), AItemRect.Right, AItemRect.Top);
}

void TqxBarFlatPainter::SubMenuControlCalcDrawingConsts(TkxCanvas* ACanvas, int ATextSize, int& AMarkSize,
                                                        int& AMenuArrowWidth) {
  TqxBarPainter::SubMenuControlCalcDrawingConsts(ACanvas, ATextSize, AMarkSize, AMenuArrowWidth);
  // An odd arrow size shrinks the mark to fit it. A mark of 12 gives an arrow of (10 - 4) / 2 = 3,
  // so the mark becomes 2 * 3 + 4 = 10, which yields 3 again. A mark of 14 gives 4 and stays as it
  // is.
  const int arrow = SubMenuControlMarkArrowSize(AMarkSize - 2);
  if (arrow % 2 != 0) AMarkSize = 2 * arrow + 4;
}

// One pixel on each side is kept free for the ring that DrawItemBackgroundInSubMenu paints, so the
// icon area loses two pixels of width: 24 becomes 22.
TRect TqxBarFlatPainter::SubMenuControlGetItemIconRect(const TRect& AItemRect, int AIconAreaSize) {
  return TqxBarPainter::SubMenuControlGetItemIconRect(deflated(AItemRect, 1), AIconAreaSize - 2);
}

TRect TqxBarFlatPainter::SubMenuControlGetItemTextRect(TqxBarItemControlDrawParams* ADrawParams,
                                                       const TRect& AItemRect) {
  // Top, right and bottom give up a pixel to the item's ring. The left edge stays put because the
  // text's indent is counted from the item's own left edge.
  return TqxBarPainter::SubMenuControlGetItemTextRect(
      ADrawParams, TRect(AItemRect.Left, AItemRect.Top + 1, AItemRect.Right - 1, AItemRect.Bottom - 1));
}

int TqxBarFlatPainter::SubMenuControlMarkArrowSize(int AMarkSize) {
  int size = (AMarkSize - 4) / 2;
  // Odd sizes from 5 up are rounded down to even, while smaller odd ones stay. A mark of 14 gives
  // 5 and then 4, and a mark of 10 keeps 3; SubMenuControlCalcDrawingConsts deals with that odd
  // case.
  if (size >= 5 && size % 2 != 0) --size;
  return size;
}

HBRUSH TqxBarFlatPainter::SubMenuControlToolbarItemsBrush(TCustomqxBarControl*) { return sys_brush(COLOR_WINDOW); }

bool TqxBarFlatPainter::EditControlCaptionRightIndentIsOpaque(TqxBarItemControlDrawParams* ADrawParams) {
  // Only menu items qualify, and there only when the selection or the non-recent shading gives
  // them a background of their own.
  return in_menu(ADrawParams) && (ADrawParams->DrawSelected || ADrawParams->GetBarItemControl()->GetNonRecent());
}

int TqxBarFlatPainter::EditControlCaptionRelativeLeftIndent(TqxBarItemControlDrawParams* ADrawParams) {
  // Turns the text indent, counted from the item's left edge, into one counted from the end of the
  // icon area.
  return SubMenuControlGetItemTextIndent(ADrawParams) - GetIconAreaSize(bar_of(ADrawParams));
}

bool TqxBarFlatPainter::EditControlGlyphIsDrawSelected(TqxBarItemControlDrawParams* ADrawParams) {
  return ADrawParams->DrawSelected && in_menu(ADrawParams);
}

// The edit's caption brush: the selection colour while it is selected in a menu.
HBRUSH TqxBarFlatPainter::EditControlGetRightCaptionIndentBrush(TqxBarItemControlDrawParams* ADrawParams) {
  if (in_menu(ADrawParams) && ADrawParams->DrawSelected) return bar_of(ADrawParams)->GetToolbarSelBrush();
  return ADrawParams->GetBarItemControl()->GetBkBrush();
}

bool TqxBarFlatPainter::InPlaceSubItemControlIsArrowSelected(TqxBarItemControlDrawParams* ADrawParams) {
  return !ADrawParams->DrawSelected || qxHighContrastWhiteActive();
}

TColor TqxBarFlatPainter::ComboControlArrowColor(TqxBarItemControlDrawParams* ADrawParams) {
  // The selection test comes before the Enabled test, so a selected combo that is dropped down
  // gets the highlight text colour even when disabled.
  if (ADrawParams->DrawSelected && (ADrawParams->DroppedDown || qxHighContrastWhiteActive())) return clHighlightText;
  if (!ADrawParams->Enabled) return clBtnShadow;
  return clBtnText;
}

HBRUSH TqxBarFlatPainter::ComboControlButtonBrush(TqxBarItemControlDrawParams* ADrawParams) {
  // An unselected combo button in a menu blends into the toolbar colour; selection, or a place on
  // a toolbar, leaves the choice to the base class.
  if (in_menu(ADrawParams) && !ADrawParams->DrawSelected) return bar_of(ADrawParams)->GetToolbarBrush();
  return TqxBarPainter::ComboControlButtonBrush(ADrawParams);
}

HBRUSH TqxBarFlatPainter::ButtonControlArrowBrush(TqxBarItemControlDrawParams* ADrawParams) {
  if (!ADrawParams->DrawSelected) return TqxBarPainter::ButtonControlArrowBrush(ADrawParams);
  // While selected, an open dropdown looks pressed. High contrast white uses the pressed brush
  // too, even with the dropdown closed.
  if (ADrawParams->DroppedDown || qxHighContrastWhiteActive()) return bar_of(ADrawParams)->GetToolbarDownedSelBrush();
  return bar_of(ADrawParams)->GetToolbarSelBrush();
}

HBRUSH TqxBarFlatPainter::GlyphBkgndBrush(TqxBarItemControl* ABarItemControl, TqxBarPaintType APaintType, bool,
                                          bool AForceUseBkBrush, bool ADroppedDown, bool ADrawDowned,
                                          bool ADowned, bool ASelected, bool) {
  TCustomqxBarControl* bar = ABarItemControl->GetParent();
  // The tests run from strongest to weakest state: dropped down, selected, downed, menu band,
  // plain background. A dropped-down glyph that isn't downed takes the owner brush, so it matches
  // the seam to its popup.
  if (ADroppedDown) return ADowned ? bar->GetToolbarDownedSelBrush() : flat_owner_brush(this, bar);
  // ADrawDowned counts only together with selection; without it, ADowned alone decides on the
  // downed brush in the next test.
  if (ASelected) return ADrawDowned || ADowned ? bar->GetToolbarDownedSelBrush() : bar->GetToolbarSelBrush();
  if (ADowned) return bar->GetToolbarDownedBrush();
  // AForceUseBkBrush lets a caller skip the band colour in a menu and get the control's own
  // background.
  if (APaintType == ptMenu && !AForceUseBkBrush) return MenuGlyphAreaBrush(ABarItemControl);
  return ABarItemControl->GetBkBrush();
}

bool TqxBarFlatPainter::IsGlyphImageBackgroundOpaque(TqxBarItemControl* ABarItemControl, bool ADown,
                                                     bool ASelected, bool ADrawDowned, bool AGlyphEmpty) {
  const bool base =
      TqxBarPainter::IsGlyphImageBackgroundOpaque(ABarItemControl, ADown, ASelected, ADrawDowned, AGlyphEmpty);
  // A selected item keeps the inherited answer. An unselected one also counts as opaque when it is
  // down, drawn downed or has an empty glyph.
  return ASelected ? base : base || ADown || ADrawDowned || AGlyphEmpty;
}

TColor TqxBarFlatPainter::CaptionSignColor(TqxBarControl* ABarControl, int AState) {
  if (AState == msSelected || AState == msPressed) return clBtnText;
  return TqxBarPainter::CaptionSignColor(ABarControl, AState);
}

int TqxBarFlatPainter::MarkSignSysColorIndex(TqxBarControl* ABarControl) {
  // In high contrast white the sign of a selected mark switches to the face colour, since the
  // normal text colour would not stand out on the selection.
  if (qxHighContrastWhiteActive() && ABarControl != nullptr && ABarControl->GetMarkState() == msSelected)
    return COLOR_BTNFACE;
  return COLOR_BTNTEXT;
}

void TqxBarFlatPainter::FloatingCaptionTextOrigin(TqxBarControl* ABarControl, int& X, TRect& R) {
  // Moves the text start two pixels right and ends the text area where the caption buttons begin,
  // so a long caption can't run under them.
  X += 2;
  TqxBar* bar = ABarControl != nullptr ? ABarControl->GetBar() : nullptr;
  const TRect buttons = bar != nullptr ? bar->GetCaptionButtons()->GetRect() : TRect();
  // Buttons not placed yet take no room.
  if (!buttons.IsEmpty()) R.Right = buttons.Left;
}

TkxCustomLookAndFeelPainter* TqxBarFlatPainter::LookAndFeelPainter() {
  return PaintersManager()->GetPainter(lfsUltraFlat);
}

// --- drawing ----------------------------------------------------------------------------------------

void TqxBarFlatPainter::PaintSelectionFrame(HDC DC, const TRect& R) {
  // In the black high-contrast cases the frame takes the highlight text colour, because the usual
  // highlight frame could be lost on a black face. This brush is created here and so must be
  // deleted here, unlike the shared system brushes.
  if (qxHighContrastBlackActive() || qxBlackFaceWithoutWhiteText()) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(clHighlightText));
    FrameRect(DC, R.AsRECT(), brush);
    DeleteObject(brush);
    return;
  }
  qxBarFrameHighlightRect(DC, R);
}

// Hands back the area inside the frame through R, so the caller fills without covering the line.
void TqxBarFlatPainter::DrawLowered(HDC DC, TRect& R) {
  flat_frame_sys(DC, R, COLOR_BTNSHADOW);
  R.Inflate(-1, -1);
}

void TqxBarFlatPainter::DrawStaticBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R) {
  auto* params = dynamic_cast<TqxBarStaticLikeControlDrawParams*>(ADrawParams);
  // Parameters of another kind, or a border style of none, leave both the surface and R untouched.
  if (params == nullptr || params->BorderStyle == TqxBarStaticBorderStyle::sbsNone) return;
  HDC dc = dc_of(params);
  const TRect& offsets = params->BorderOffsets;
  const TRect inner(R.Left + offsets.Left, R.Top + offsets.Top, R.Right - offsets.Right, R.Bottom - offsets.Bottom);
  {
    // The border is whatever lies in R but outside the inner rectangle, which is cut out of the
    // clip before one fill. This allows a different width on each side; an offset of 0 leaves that
    // side without a border. The braces end the ClipKeeper as soon as the fill is done.
    ClipKeeper clip(dc);
    ExcludeClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
    FillRect(dc, R.AsRECT(), StaticBorderBrush(params->GetBarItemControl(), params->BorderStyle));
  }
  R = inner;
}

void TqxBarFlatPainter::FrameAndFillRect(TqxBarItemControl* ABarItemControl, HDC DC, bool APressed, bool ASelected,
                                         bool, TRect& R) {
  TCustomqxBarControl* bar = ABarItemControl->GetParent();
  // An unselected control is framed and filled with the same brush, so its frame is invisible but
  // takes the same pixel and the content doesn't shift on selection. APressed has an effect only
  // while the control is selected.
  HBRUSH face = bar->FBkBrush;
  if (ASelected) {
    PaintSelectionFrame(DC, R);
    face = APressed ? bar->GetToolbarDownedSelBrush() : bar->GetToolbarSelBrush();
  } else {
    FrameRect(DC, R.AsRECT(), face);
  }
  R.Inflate(-1, -1);
  FillRect(DC, R.AsRECT(), face);
}

// The icon band and the text area share one one-pixel ring: the band's part in the band colour, the
// text area's in the bar's background, so that an unselected item shows no frame.
void TqxBarFlatPainter::DrawItemBackgroundInSubMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  TCustomqxBarControl* bar = bar_of(ADrawParams);
  HDC dc = dc_of(ADrawParams);
  const bool selected = ADrawParams->DrawSelected;
  // Selected and non-recent items have a colour of their own, so their background is painted as
  // opaque; for other items DrawBackground is told that it is not.
  const bool opaque = selected || control->GetNonRecent();
  const TRect icon = SubMenuControlGetItemIconRect(R, bar->FIconAreaSize);
  HBRUSH band = flat_toolbars_brush(bar);
  if (selected) {
    PaintSelectionFrame(dc, R);
  } else {
    // The band ends one pixel past the icon area to take in the ring's left column, and it is cut
    // at R.Right so that a very narrow item isn't painted beyond its edge.
    const int band_end = std::min(R.Left + bar->FIconAreaSize + 1, R.Right);
    DrawBackground(control, dc, opaque, band, TRect(R.Left, R.Top, band_end, R.Top + 1));
    DrawBackground(control, dc, opaque, band, TRect(R.Left, R.Bottom - 1, band_end, R.Bottom));
    DrawBackground(control, dc, opaque, band, TRect(R.Left, R.Top, R.Left + 1, R.Bottom));
    DrawBackground(control, dc, opaque, bar->FBkBrush, TRect(band_end, R.Top, R.Right, R.Top + 1));
    DrawBackground(control, dc, opaque, bar->FBkBrush, TRect(band_end, R.Bottom - 1, R.Right, R.Bottom));
    DrawBackground(control, dc, opaque, bar->FBkBrush, TRect(R.Right - 1, R.Top, R.Right, R.Bottom));
  }
  const TRect inner = deflated(R, 1);
  HBRUSH band_brush = selected ? bar->GetToolbarSelBrush() : band;
  // Two columns after the icon belong to the band, and the text area below starts where they end.
  // With the strips above and below the icon this closes the band, while the icon's own rectangle
  // is left for the glyph drawing.
  DrawBackground(control, dc, opaque, band_brush, TRect(icon.Right, inner.Top, icon.Right + 2, inner.Bottom));
  if (icon.Top > inner.Top)
    DrawBackground(control, dc, opaque, band_brush, TRect(icon.Left, inner.Top, icon.Right, icon.Top));
  if (icon.Bottom < inner.Bottom)
    DrawBackground(control, dc, opaque, band_brush, TRect(icon.Left, icon.Bottom, icon.Right, inner.Bottom));
  DrawBackground(control, dc, opaque, selected ? bar->GetToolbarSelBrush() : control->GetBkBrush(),
                 TRect(icon.Right + 2, inner.Top, inner.Right, inner.Bottom));
}

void TqxBarFlatPainter::PaintGlyphFrame(TqxBarItemControl* ABarItemControl, HDC DC, bool, bool ADroppedDown,
                                        bool ADrawDowned, bool ADowned, bool ASelected, bool,
                                        TqxBarPaintType APaintType, const TRect& R, bool AHasRoom, HBRUSH ABrush) {
  TCustomqxBarControl* bar = ABarItemControl->GetParent();
  if (ADroppedDown) {
    // The child bar is the popup whose seam is wanted and this control is its opener, so the link
    // comes out in the client coordinates of the control's bar.
    BarDrawBarControlOwnerBorder(bar, DC, bar->GetChildBar(), ABarItemControl, R);
  } else if (ADowned || (ASelected && APaintType != ptMenu)) {
    PaintSelectionFrame(DC, R);
  } else if (AHasRoom) {
    // An item with its own brush, or a non-recent one, needs an opaque ring, otherwise the bar's
    // background would show around the glyph.
    const bool opaque = ADowned || ASelected || ADrawDowned || ABarItemControl->GetNonRecent() ||
                        ABarItemControl->HasOwnBkBrush();
    DrawBackgroundFrameRect(ABarItemControl, DC, opaque, ABrush, R);
  }
}

void TqxBarFlatPainter::PaintCheckSign(TqxBarItemControl* ABarItemControl, HDC DC, int AScale, int X, int Y) {
  const int s = AScale;
  const bool enabled = ABarItemControl->GetDrawParams()->Enabled;
  COLORREF color = RGB(0, 0, 0);
  if (!enabled)
    color = GetSysColor(COLOR_BTNSHADOW);
  else if (qxHighContrastWhiteActive() || flat_high_contrast_black())
    color = RGB(0xFF, 0xFF, 0xFF);
  // A disabled sign sits one pixel lower than an enabled one, besides being drawn in the shadow
  // colour.
  const int top = enabled ? Y : Y + 1;
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(DC, pen);
  // Stacks 2 * s copies of one polyline, each a pixel lower, to give the sign its thickness. With
  // s = 1 at X = 0 and top = 0, the first runs (1,2), (3,4), (8,-1) and the second (1,3), (3,5),
  // (8,0).
  for (int i = 0; i < 2 * s; ++i) {
    const POINT points[3] = {{X + s, top + i + 2 * s}, {X + 3 * s, top + i + 4 * s}, {X + 8 * s, top + i - s}};
    Polyline(DC, points, 3);
  }
  SelectObject(DC, old);
  DeleteObject(pen);
}

void TqxBarFlatPainter::DrawButtonControlArrowBackground(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                                         HBRUSH ABrush) {
  TqxBarPainter::DrawButtonControlArrowBackground(ADrawParams, R, ABrush);
  // A dropped-down arrow on a toolbar keeps only the inherited background; a frame here would cut
  // it off from its open popup. In a menu the frame is still drawn.
  if (!in_menu(ADrawParams) && ADrawParams->DroppedDown) return;
  auto* params = dynamic_cast<TqxBarButtonLikeControlDrawParams*>(ADrawParams);
  // Controls whose parameters aren't button-like count as not downed.
  const bool downed = params != nullptr && params->Downed;
  ButtonControlDrawArrowFrame(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), downed,
                              ADrawParams->DrawSelected, ADrawParams->PaintType, ABrush, R);
}

void TqxBarFlatPainter::ComboControlDrawSimpleButton(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                                     HBRUSH ABrush) {
  HDC dc = dc_of(ADrawParams);
  if (ADrawParams->DrawSelected) {
    // Growing R by one lets the selection frame cover the edit's border next to the button. For R
    // of 0..16 the frame lies on -1..17 and the later shrink fills 0..16; unselected, the frame
    // lies on 0..16 and the fill on 1..15.
    R.Inflate(1, 1);
    PaintSelectionFrame(dc, R);
  } else {
    // The frame joins the button to the edit: the edit's own colour, its item style's when set.
    HBRUSH border = bar_of(ADrawParams)->FBkBrush;
    if (ADrawParams->Enabled) {
      border = sys_brush(COLOR_WINDOW);
      auto* params = dynamic_cast<TqxBarEditLikeControlDrawParams*>(ADrawParams);
      if (TqxBarCustomEditControl* edit = params != nullptr ? params->GetBarEditControl() : nullptr)
        edit->GetEditBrush(border);
    }
    FrameRect(dc, R.AsRECT(), border);
    // Paints the column just left of the button in the same colour, which closes the gap between
    // edit and button.
    FillRect(dc, TRect(R.Left - 1, R.Top, R.Left, R.Bottom).AsRECT(), border);
  }
  R.Inflate(-1, -1);
  FillRect(dc, R.AsRECT(), ABrush);
}

void TqxBarFlatPainter::EditControlDrawBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  TCustomqxBarControl* bar = bar_of(ADrawParams);
  HDC dc = dc_of(ADrawParams);
  const bool transparent = control->IsTransparent();
  // The order settles overlaps: selection beats everything, then opaque edits in a menu take the
  // toolbar colour, and only a disabled, opaque edit outside a menu shows the shadow line. R
  // shrinks by one in every case, so the content stays in place.
  if (ADrawParams->DrawSelected)
    PaintSelectionFrame(dc, R);
  else if (in_menu(ADrawParams) && !transparent)
    FrameRect(dc, R.AsRECT(), bar->GetToolbarBrush());
  else if (ADrawParams->Enabled || transparent)
    DrawBackgroundFrameRect(control, dc, transparent && control->GetNonRecent(), bar->FBkBrush, R);
  else
    flat_frame_sys(dc, R, COLOR_BTNSHADOW);
  R.Inflate(-1, -1);
}

void TqxBarFlatPainter::CalculateSpinEditParts(TqxBarItemControlDrawParams* ADrawParams,
                                               TqxBarItemControlParts& AParts, const TRect& ABounds) {
  TqxBarPainter::CalculateSpinEditParts(ADrawParams, AParts, ABounds);
  // Gives the part at index 3, the one PaintSpinArrow points upwards, an extra row at the bottom.
  // The size check keeps the index valid when fewer parts were calculated.
  if (AParts.size() >= 5) ++AParts[3].Bottom;
}

void TqxBarFlatPainter::SpinEditControlDrawButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                                  int APart) {
  auto* params = dynamic_cast<TqxBarSpinEditDrawParams*>(ADrawParams);
  const bool pressed = params != nullptr && APart == params->ActiveButtonIndex;
  // FrameAndFillRect shrinks the rectangle it gets, so it works on a copy, while the arrow is
  // placed from the full button R.
  TRect face = R;
  FrameAndFillRect(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), pressed, ADrawParams->DrawSelected,
                   ADrawParams->Enabled, face);
  PaintSpinArrow(ADrawParams, GetSpinEditArrowPos(ADrawParams, R, APart), APart);
}

void TqxBarFlatPainter::DateNavigatorDrawButton(TqxBarItemControl*, HDC DC, bool, const String& ACaption,
                                                const TRect& R) {
  TRect r = R;
  // A shadow ring with a face-coloured ring inside it leaves the text a rectangle two pixels
  // smaller on each side.
  flat_frame_sys(DC, r, COLOR_BTNSHADOW);
  r.Inflate(-1, -1);
  flat_frame_sys(DC, r, COLOR_BTNFACE);
  r.Inflate(-1, -1);
  PaintButtonText(DC, r, true, ACaption, 0);
}

void TqxBarFlatPainter::EditControlDrawSelectionFrame(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TqxBarPainter::EditControlDrawSelectionFrame(ADrawParams, R);
  HDC dc = dc_of(ADrawParams);
  // Takes the four one-pixel edges out of the DC's clip after the frame is drawn, so later
  // painting can't overwrite it. The exclusion is still in force when this returns, so anything
  // drawn on the edges has to come before this call.
  ExcludeClipRect(dc, R.Left, R.Top, R.Right, R.Top + 1);
  ExcludeClipRect(dc, R.Left, R.Bottom - 1, R.Right, R.Bottom);
  ExcludeClipRect(dc, R.Left, R.Top, R.Left + 1, R.Bottom);
  ExcludeClipRect(dc, R.Right - 1, R.Top, R.Right, R.Bottom);
}

void TqxBarFlatPainter::DrawQuickCustItemFrame(TqxBarItemControl* ABarItemControl, HDC DC, bool ASelected,
                                               TRect& ACheckRect, TRect& R) {
  TqxBarPainter::DrawQuickCustItemFrame(ABarItemControl, DC, ASelected, ACheckRect, R);
  // Unselected items get a ring in the toolbar colour. R shrinks either way, which keeps the
  // item's content at the same spot when the selection changes.
  if (!ASelected)
    DrawBackgroundFrameRect(ABarItemControl, DC, false, BarToolbarBrush(ABarItemControl->GetParent()), R);
  R.Inflate(-1, -1);
}

void TqxBarFlatPainter::DrawQuickCustItemFrameSelected(TqxBarItemControl* ABarItemControl, HDC DC, bool ASelected,
                                                       const TRect& R, const TRect& ACheckR) {
  if (!ASelected) return;
  PaintSelectionFrame(DC, ACheckR);
  // Fills the two columns right of R with the selection colour, so the selected check box area
  // runs on into the rest of the item without a gap.
  FillRect(DC, TRect(R.Right, R.Top, R.Right + 2, R.Bottom).AsRECT(),
           ABarItemControl->GetParent()->GetToolbarSelBrush());
}

void TqxBarFlatPainter::CustomComboDrawItem(TqxBarCustomCombo* ACombo, TCanvas* ACanvas, int AIndex,
                                            const TRect& R, TOwnerDrawState AState) {
  DrawComboItemText(ACombo, ACanvas, AIndex, R, AState.Contains(odSelected) ? 2 : 0);
}

void TqxBarFlatPainter::PaintSpinArrow(TqxBarItemControlDrawParams* ADrawParams, const TPoint& P, int APart) {
  auto* params = dynamic_cast<TqxBarSpinEditDrawParams*>(ADrawParams);
  if (params == nullptr) return;
  const int cx = params->ArrowSize.cx;
  // The sign decides the direction: part 3 points up, any other part down. With cx = 7 and P at
  // (10,10), the base runs from 10 to 16 and the tip lies at (13,7) for part 3, or (13,13)
  // otherwise. An odd width puts the tip in the exact middle.
  const int apex = APart == 3 ? -(cx / 2) : cx / 2;
  int index = COLOR_BTNTEXT;
  if (!params->Enabled)
    index = COLOR_BTNSHADOW;
  else if (qxHighContrastWhiteActive() && params->DrawSelected)
    index = COLOR_BTNFACE;
  const POINT points[3] = {{P.X, P.Y}, {P.X + cx - 1, P.Y}, {P.X + cx / 2, P.Y + apex}};
  // Polygon fills with the brush and outlines with the pen, so both need the same colour for the
  // triangle to come out solid.
  HBRUSH brush = CreateSolidBrush(GetSysColor(index));
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(index));
  HGDIOBJ old_brush = SelectObject(dc_of(params), brush);
  HGDIOBJ old_pen = SelectObject(dc_of(params), pen);
  Polygon(dc_of(params), points, 3);
  SelectObject(dc_of(params), old_pen);
  SelectObject(dc_of(params), old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// --- toolbars ---------------------------------------------------------------------------------------

void TqxBarFlatPainter::BarDrawDockedBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                                               TRect& R) {
  // Draws the outer ring and then only the four corner pixels of the next one. R is handed back
  // two pixels smaller on each side, whether or not a grip follows.
  flat_frame_sys(DC, R, COLOR_BTNFACE);
  R.Inflate(-1, -1);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  SetPixel(DC, R.Left, R.Top, face);
  SetPixel(DC, R.Right - 1, R.Top, face);
  SetPixel(DC, R.Left, R.Bottom - 1, face);
  SetPixel(DC, R.Right - 1, R.Bottom - 1, face);
  R.Inflate(-1, -1);
  // The null check comes only here, so the border is painted even without a bar; only the grip
  // needs one. A bar that isn't docked gets no grip.
  if (ABarControl == nullptr || ABarControl->GetDockingStyle() == dsNone || !BarShowsGrip(ABarControl)) return;
  const int before = BeforeFingersSize();
  const int size = GripperSize(ABarControl);
  const bool horizontal = flat_docked_horizontally(ABarControl);
  // The grip stands at the left end of a horizontal bar and at the top of a vertical one, three
  // pixels clear of the long sides.
  const TRect strip = horizontal ? TRect(R.Left + before, R.Top + 3, R.Left + before + size, R.Bottom - 3)
                                 : TRect(R.Left + 3, R.Top + before, R.Right - 3, R.Top + before + size);
  HBRUSH shadow = sys_brush(COLOR_BTNSHADOW);
  const int count = horizontal ? strip.Height() : strip.Width();
  for (int i = 0; i < count; ++i) {
    const TRect line = horizontal ? TRect(strip.Left, strip.Top + i, strip.Right, strip.Top + i + 1)
                                  : TRect(strip.Left + i, strip.Top, strip.Left + i + 1, strip.Bottom);
    // Shadow and toolbar-coloured lines alternate, starting with shadow. A strip 18 pixels long
    // gets nine of each.
    FillRect(DC, line.AsRECT(), i % 2 == 0 ? shadow : AToolbarBrush);
  }
}

void TqxBarFlatPainter::BarDrawFloatingBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                                                 const TRect& CR, TRect& R) {
  FrameRect(DC, R.AsRECT(), flat_border_brush(ABarControl));
  R.Inflate(-1, -1);
  flat_frame_sys(DC, R, COLOR_BTNHIGHLIGHT);
  R.Inflate(-1, -1);
  // After the border and highlight rings, toolbar-coloured rings are added until R reaches the
  // client area. With R.Left at 2 and CR.Left at 4, that is two rings. Only left edges are
  // compared, so the border is equally wide on all sides; the empty test stops the loop if R
  // collapses first.
  while (R.Left < CR.Left && !R.IsEmpty()) {
    FrameRect(DC, R.AsRECT(), AToolbarBrush);
    R.Inflate(-1, -1);
  }
}

void TqxBarFlatPainter::BarDrawBeginGroup(TCustomqxBarControl* ABarControl, HDC DC, const TRect& R, HBRUSH ABrush,
                                          bool AHorizontalLine) {
  // The side margins go in the bar's background at both ends, and what is left becomes a one-pixel
  // shadow line followed by more background. With a side of 2 and a horizontal strip of 10..16,
  // the margins are 10..12 and 14..16, the line is row 12 and row 13 is background.
  const int side = BarBeginGroupSideSize();
  TRect rest = R;
  if (AHorizontalLine) {
    ABarControl->DrawNonClient(DC, TRect(R.Left, R.Top, R.Right, R.Top + side), true, clNone, ABrush);
    ABarControl->DrawNonClient(DC, TRect(R.Left, R.Bottom - side, R.Right, R.Bottom), true, clNone, ABrush);
    rest.Top += side;
    rest.Bottom -= side;
    ABarControl->DrawNonClient(DC, TRect(rest.Left, rest.Top + 1, rest.Right, rest.Bottom), true, clNone, ABrush);
    fill_sys(DC, TRect(rest.Left, rest.Top, rest.Right, rest.Top + 1), COLOR_BTNSHADOW);
  } else {
    ABarControl->DrawNonClient(DC, TRect(R.Left, R.Top, R.Left + side, R.Bottom), true, clNone, ABrush);
    ABarControl->DrawNonClient(DC, TRect(R.Right - side, R.Top, R.Right, R.Bottom), true, clNone, ABrush);
    rest.Left += side;
    rest.Right -= side;
    ABarControl->DrawNonClient(DC, TRect(rest.Left + 1, rest.Top, rest.Right, rest.Bottom), true, clNone, ABrush);
    fill_sys(DC, TRect(rest.Left, rest.Top, rest.Left + 1, rest.Bottom), COLOR_BTNSHADOW);
  }
}

void TqxBarFlatPainter::BarDrawCloseButton(TqxBarControl* ABarControl, HDC DC, const TRect& R) {
  if (ABarControl == nullptr || R.IsEmpty()) return;
  const TqxBarMarkState state = ABarControl->GetCloseButtonState();
  BarDrawCaptionElement(ABarControl, DC, R, state);
  TRect r = R;
  r.Inflate(-3, -4);
  int width = r.Width();
  // An even width keeps the two diagonals symmetric, because each is drawn as two lines side by
  // side. A width of 7 becomes 6; if nothing is left after the margins, only the caption element
  // is drawn.
  if (width % 2 != 0) --width;
  if (width <= 0) return;
  // The cross is square: its height is taken from the width, not from R's height.
  const int L = r.Left, T = r.Top, Rt = r.Left + width, B = r.Top + width;
  const COLORREF color = ColorToRGB(CaptionSignColor(ABarControl, state));
  flat_line(DC, L, T, Rt - 1, B, color);
  flat_line(DC, L + 1, T, Rt, B, color);
  // The rising strokes start at B - 1 and aim at T - 1, which LineTo leaves out, so they cover the
  // same rows as the falling ones.
  flat_line(DC, L, B - 1, Rt - 1, T - 1, color);
  flat_line(DC, L + 1, B - 1, Rt, T - 1, color);
}

void TqxBarFlatPainter::BarDrawMark(TqxBarControl* ABarControl, HDC DC, const TRect& R) {
  if (ABarControl == nullptr) return;
  if (ABarControl->HasCloseButton()) {
    HBRUSH caption = CreateSolidBrush(ColorToRGB(ABarControl->GetCaptionBkColor()));
    // Paints the column right of the mark in the caption colour, so that no strip of other
    // background stays between the mark and the close button.
    FillRect(DC, TRect(R.Right, R.Top, R.Right + 1, R.Bottom).AsRECT(), caption);
    DeleteObject(caption);
  }
  // A pressed mark is drawn as the opener of the quick popup, seam included. The inherited call
  // comes last, so its drawing lands on top of this background.
  if (ABarControl->GetMarkState() == msPressed)
    BarDrawBarControlOwner(ABarControl, DC, ABarControl->GetQuickPopup(), R);
  else
    BarDrawCaptionElement(ABarControl, DC, R, ABarControl->GetMarkState());
  TqxBarPainter::BarDrawMark(ABarControl, DC, R);
}

void TqxBarFlatPainter::BarDrawMarkBackground(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                                              const TRect& R) {
  switch (ABarControl->GetMarkState()) {
  case msPressed: {
    auto* toolbar = dynamic_cast<TqxBarControl*>(ABarControl);
    // Only a TqxBarControl has a quick popup. For another kind of bar null is passed, and the seam
    // is then looked up for the bar itself.
    BarDrawBarControlOwner(ABarControl, DC, toolbar != nullptr ? toolbar->GetQuickPopup() : nullptr, R);
    return;
  }
  case msSelected:
    PaintSelectionFrame(DC, R);
    FillRect(DC, deflated(R, 1).AsRECT(), ABarControl->GetToolbarSelBrush());
    return;
  default:
    // The ring takes the given brush directly and the inside goes through the bar's non-client
    // drawing, so an idle mark shows no frame of its own.
    FrameRect(DC, R.AsRECT(), ABrush);
    ABarControl->DrawNonClient(DC, deflated(R, 1), true, clNone, ABrush);
    return;
  }
}

// Draws a caption glyph in the bar's colours by rendering it into a monochrome bitmap and stamping
// it over the state's background. State 0 is plain, 1 inactive, 2 selected, 3 downed, and higher
// values are downed and selected.
void TqxBarFlatPainter::BarDrawMDIButton(TqxBarControl* ABarControl, int AButton, int AState, HDC DC,
                                         const TRect& R) {
  if (ABarControl == nullptr || R.IsEmpty()) return;
  const TRect inner = deflated(R, 1);
  if (inner.IsEmpty()) return;
  static const UINT kinds[3] = {DFCS_CAPTIONMIN, DFCS_CAPTIONRESTORE, DFCS_CAPTIONCLOSE};
  // Button 0 is minimize, 1 restore and 2 close; an index outside that range is clamped to the
  // nearest of them rather than reading past the table.
  UINT state = kinds[std::clamp(AButton, 0, 2)] | DFCS_FLAT;
  if (AState == 1) state |= DFCS_INACTIVE;
  // The glyph goes into a two-colour bitmap whose background is the button face: the face turns
  // white there, whatever the glyph draws black.
  const int width = inner.Width(), height = inner.Height();
  HDC memory = CreateCompatibleDC(DC);
  HBITMAP glyph_bits = CreateBitmap(width, height, 1, 1, nullptr);
  HGDIOBJ old_bitmap = SelectObject(memory, glyph_bits);
  SetBkColor(memory, GetSysColor(COLOR_BTNFACE));
  RECT glyph{0, 0, width, height};
  DrawFrameControl(memory, &glyph, DFC_CAPTION, state);
  // Plain and inactive buttons repaint the bar's background over all of R, which also wipes the
  // frame left by an earlier selected state.
  if (AState <= 1) {
    ABarControl->DrawNonClient(DC, R, true, clNone, ABarControl->FBkBrush);
  } else {
    HBRUSH face = AState == 2   ? ABarControl->GetToolbarSelBrush()
                  : AState == 3 ? ABarControl->GetToolbarDownedBrush()
                                : ABarControl->GetToolbarDownedSelBrush();
    FillRect(DC, inner.AsRECT(), face);
    PaintSelectionFrame(DC, R);
  }
  // Laid on transparently: the black bits take the glyph's colour, the white ones keep the face.
  // The bitmap's outer ring holds the flat button's own border, which the state's face and frame
  // stand for here.
  const TRect glyph_area = deflated(inner, 1);
  HBRUSH ink = CreateSolidBrush(GetSysColor(AState == 1 ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  HGDIOBJ old_brush = SelectObject(DC, ink);
  // A monochrome source is expanded with the target's text colour for 0 bits and its background
  // colour for 1 bits. They must be pure black and white here, or the raster operation would mix
  // other colours into the result.
  const COLORREF old_text = SetTextColor(DC, RGB(0, 0, 0));
  const COLORREF old_back = SetBkColor(DC, RGB(255, 255, 255));
  // PSDPxax: the brush where the bits are 0, the destination where they are 1.
  BitBlt(DC, glyph_area.Left, glyph_area.Top, glyph_area.Width(), glyph_area.Height(), memory, 1, 1, 0x00B8074A);
  // The caller's colours and brush go back first. The ink brush and the bitmap are deselected
  // before they are deleted, and the memory DC goes last.
  SetBkColor(DC, old_back);
  SetTextColor(DC, old_text);
  SelectObject(DC, old_brush);
  DeleteObject(ink);
  SelectObject(memory, old_bitmap);
  DeleteObject(glyph_bits);
  DeleteDC(memory);
}

// --- menus ------------------------------------------------------------------------------------------

void TqxBarFlatPainter::SubMenuControlDrawBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC, const TRect& R) {
  // The parent bar is passed as owner, so the menu's frame stays open where it touches the item or
  // bar that opened it.
  BarDrawBarControlOwnerBorder(ABarSubMenuControl, DC, ABarSubMenuControl->GetParentBar(), nullptr, R);
  auto* info = dynamic_cast<IqxBarSubMenuPaintInfo*>(ABarSubMenuControl);
  if (info == nullptr || !info->HasDetachCaption()) return;
  const TRect inner = deflated(R, 1);
  const int area = SubMenuControlDetachCaptionAreaSize(ABarSubMenuControl);
  // Lines the top and both sides of the detach caption area in the window colour, just inside the
  // frame. The caption follows last, in the rectangle the menu reports.
  fill_sys(DC, TRect(inner.Left, inner.Top, inner.Right, inner.Top + 1), COLOR_WINDOW);
  fill_sys(DC, TRect(inner.Left, inner.Top, inner.Left + 1, inner.Top + area), COLOR_WINDOW);
  fill_sys(DC, TRect(inner.Right - 1, inner.Top, inner.Right, inner.Top + area), COLOR_WINDOW);
  SubMenuControlDrawDetachCaption(ABarSubMenuControl, DC, info->GetDetachCaptionRect());
}

void TqxBarFlatPainter::SubMenuControlDrawClientBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                                       HBRUSH ABrush, const TRect& R) {
  FrameRect(DC, R.AsRECT(), SubMenuControlToolbarItemsBrush(ABarSubMenuControl));
  // Recolours the left column of the ring with ABrush so the icon band reaches the edge; the top
  // and bottom pixels stay in the items colour and close the frame at the corners.
  FillRect(DC, TRect(R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1).AsRECT(), ABrush);
}

void TqxBarFlatPainter::SubMenuControlDrawDetachCaption(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                                        const TRect& R) {
  auto* info = dynamic_cast<IqxBarSubMenuPaintInfo*>(ABarSubMenuControl);
  const bool selected = info != nullptr && info->GetDetachCaptionSelected();
  TRect r = R;
  if (selected) {
    PaintSelectionFrame(DC, r);
    r.Inflate(-1, -1);
    FillRect(DC, r.AsRECT(), ABarSubMenuControl->GetToolbarSelBrush());
  } else {
    FillRect(DC, r.AsRECT(), flat_toolbars_brush(ABarSubMenuControl));
  }
  // Centres a grip 33 pixels wide, with a line on every second row. For R of 0..101 by 0..8 it
  // starts at 34 with lines at rows 1, 3 and 5. When selected, r is one pixel smaller all round,
  // so the start stays 34 and the rows are 2 and 4.
  const int left = (r.Left + r.Right - 33) / 2;
  const TRect grip(left, r.Top + 1, left + 33, r.Bottom - 1);
  for (int y = grip.Top; y < grip.Bottom; y += 2)
    fill_sys(DC, TRect(grip.Left, y, grip.Right, y + 1), selected ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
}

void TqxBarFlatPainter::SubMenuControlDrawBeginGroup(TCustomqxBarControl* ABarSubMenuControl,
                                                     TqxBarItemControl* AControl, const TRect& ABeginGroupRect,
                                                     TkxCanvas* ACanvas) {
  const bool plain = SubMenuPlainRecentGroups();
  const bool non_recent = AControl->GetNonRecent();
  const bool changes = AControl->GetChangeRecentGroup();
  // Where the recent grouping changes at a non-recent item, the strip takes the items colour and
  // isn't opaque. Between two items of the same non-recent group it is opaque instead, so their
  // shading runs on across the separator.
  HBRUSH brush = !plain && non_recent && changes ? SubMenuControlToolbarItemsBrush(ABarSubMenuControl)
                                                 : ABarSubMenuControl->FBkBrush;
  const bool opaque = !plain && non_recent && !changes;
  HDC dc = ACanvas->GetHandle();
  const TRect& R = ABeginGroupRect;
  // Splits the strip into icon band and text area, clamped for narrow menus. With no band the
  // offset is 0, the first rectangle is empty and the text part covers the full width.
  const int band_end = std::min(R.Left + TextAreaOffset(AControl), R.Right);
  DrawBackground(AControl, dc, opaque, flat_toolbars_brush(ABarSubMenuControl),
                 TRect(R.Left, R.Top, band_end, R.Bottom));
  DrawBackground(AControl, dc, opaque, brush, TRect(band_end, R.Top, R.Right, R.Bottom));
  const int middle = (R.Top + R.Bottom) / 2;
  // The line sits on the middle row and starts after the band plus the group indent, so it never
  // crosses the icons. A strip of 10..16 puts it at row 13.
  SubMenuControlDrawSeparator(ACanvas, TRect(band_end + SubMenuBeginGroupIndent(), middle, R.Right + 1, middle + 1));
}

void TqxBarFlatPainter::SubMenuControlDrawSeparator(TkxCanvas* ACanvas, const TRect& R) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(SubMenuControlGetSeparatorColor()));
  // Only the top row of R is painted, so a taller rectangle still gives a one-pixel line.
  FillRect(ACanvas->GetHandle(), TRect(R.Left, R.Top, R.Right, R.Top + 1).AsRECT(), brush);
  DeleteObject(brush);
}

void TqxBarFlatPainter::SubMenuDrawExpandButtonFrame(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                                     const TRect& R) {
  // The expand button is shown in the selected look regardless of state: outline first, then the
  // selection colour inside it.
  PaintSelectionFrame(DC, R);
  FillRect(DC, deflated(R, 1).AsRECT(), ABarSubMenuControl->GetToolbarSelBrush());
}
