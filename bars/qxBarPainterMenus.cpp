// The base painter's menus: the items of a menu, its separators, background, frame, detach
// caption, scroll buttons and expand button.

#include "bars/qxBarPainter.h"
#include "bars/qxBarPainterSupport.h"

#include "bars/qxBarItemLinks.h"
#include "foundation/qxOffice11.h"
#include "platform/gdi/wingdi_text.h"

using namespace qxbar_paint;

namespace {

// Cross-casts the menu to its paint interface. The result is null for a menu that doesn't
// implement it, so callers test it and fall back to a default.
IqxBarSubMenuPaintInfo* menu_info(TCustomqxBarControl* AMenu) {
  return dynamic_cast<IqxBarSubMenuPaintInfo*>(AMenu);
}

bool has_detach_caption(TCustomqxBarControl* AMenu) {
  IqxBarSubMenuPaintInfo* info = menu_info(AMenu);
  return info != nullptr && info->HasDetachCaption();
}

// A menu without the interface counts as having no owner band. SubMenuControlDrawBeginGroup relies
// on that zero to choose the wider band.
int owner_band_size(TCustomqxBarControl* AMenu) {
  IqxBarSubMenuPaintInfo* info = menu_info(AMenu);
  return info != nullptr ? info->GetOwnerBandSize() : 0;
}

// Takes the first or last entry of the view info's item list. Null means there is no view info yet
// or no items in it, and callers then skip whatever they would have painted on the control's
// behalf.
TqxBarItemControl* shown_control(TCustomqxBarControl* AMenu, bool ALast) {
  TCustomqxBarControlViewInfo* view_info = AMenu->GetViewInfo();
  if (view_info == nullptr || view_info->ItemControlCount() == 0) return nullptr;
  return view_info->ItemControlViewInfoAt(ALast ? view_info->ItemControlCount() - 1 : 0)->GetControl();
}

// Measures with the font currently selected in DC, so that font must be set beforehand. The zeroed
// SIZE makes a failed measurement come back as height 0.
int text_height(HDC DC) {
  SIZE size{};
  GetTextExtentPoint32W(DC, u"0", 1, &size);
  return size.cy;
}

// The detach caption's height for a menu font of AHeight: half of it, made odd.
int detach_caption_height(int AHeight) {
  // A font height of 16 halves to 8 and becomes 9; a height of 15 halves to 7 and stays 7.
  const int height = AHeight / 2;
  return height % 2 == 0 ? height + 1 : height;
}

// Parameters of a control that is not button-like fail the cast and count as not pressed.
bool button_downed(TqxBarItemControlDrawParams* AParams) {
  auto* params = dynamic_cast<TqxBarButtonLikeControlDrawParams*>(AParams);
  return params != nullptr && params->Downed;
}

} // namespace

// --- metrics --------------------------------------------------------------------------------------

void TqxBarPainter::SubMenuControlCalcDrawingConsts(TkxCanvas* ACanvas, int ATextSize, int& AMarkSize,
                                                    int& AMenuArrowWidth) {
  AMenuArrowWidth = SubMenuControlArrowWidth(ATextSize);
  // The mark starts as one text line plus a pixel. If the arrow size derived from it is odd, the
  // mark is recomputed from the arrow instead: an arrow of 5 gives 2 * 5 + 4 = 14, whatever the
  // text height was.
  AMarkSize = text_height(ACanvas->GetHandle()) + 1;
  const int arrow = SubMenuControlMarkArrowSize(AMarkSize);
  if (arrow % 2 != 0) AMarkSize = 2 * arrow + 4;
}

// The result is not a rectangle on screen but four margins, one per side, all equal to the client
// border size.
TRect TqxBarPainter::SubMenuControlContentRectOffset(TCustomqxBarControl*) {
  const int size = SubMenuControlClientBorderSize();
  return TRect(size, size, size, size);
}

// Adds 3 pixels to the caption height: a 16-pixel font gives a caption of 9 and an area of 12.
// SubMenuControlDrawBorder sizes its frame from this value, so the two must stay in step.
int TqxBarPainter::SubMenuControlDetachCaptionAreaSize(TCustomqxBarControl* ABarSubMenuControl) {
  return detach_caption_height(text_height(ABarSubMenuControl->GetCanvas()->GetHandle())) + 3;
}

// The owner band and the icon area are summed before the correction, which therefore applies to
// the whole indent and not to each part.
int TqxBarPainter::SubMenuControlGetControlContentIndent(TCustomqxBarControl* ABarSubMenuControl) {
  return CorrectButtonControlDefaultHeight(owner_band_size(ABarSubMenuControl) +
                                           ABarSubMenuControl->FIconAreaSize);
}

int TqxBarPainter::SubMenuControlGetItemTextIndent(TqxBarItemControlDrawParams* ADrawParams) {
  return SubMenuControlGetBandSize(bar_of(ADrawParams)) + 3;
}

// Only the left edge moves. The right edge stays at the item's, which DrawItemTextInSubMenu needs
// for placing the shortcut.
TRect TqxBarPainter::SubMenuControlGetItemTextRect(TqxBarItemControlDrawParams* ADrawParams,
                                                   const TRect& AItemRect) {
  TRect R = AItemRect;
  R.Left += SubMenuControlGetItemTextIndent(ADrawParams);
  return R;
}

TRect TqxBarPainter::SubMenuControlBeginGroupRect(TCustomqxBarControl*, TqxBarItemControl* AControl,
                                                  const TRect& AItemRect) {
  // The separator lies directly above the item. For a non-recent item that starts a new recent
  // group, both edges move up one pixel, so the height is unchanged: with a size of 8 and an item
  // top of 100 it spans 91 to 99 instead of 92 to 100.
  int bottom = AItemRect.Top;
  if (AControl->GetNonRecent() && AControl->GetChangeRecentGroup()) --bottom;
  return TRect(AItemRect.Left, bottom - SubMenuControlBeginGroupSize(), AItemRect.Right, bottom);
}

HBRUSH TqxBarPainter::SubMenuControlToolbarItemsBrush(TCustomqxBarControl*) {
  return sys_brush(COLOR_BTNFACE);
}

// ABkBrush is both input and output. With hot tracking off it keeps the caller's value, so the
// caller must set it before the call.
void TqxBarPainter::SubMenuControlPrepareBkBrush(TCustomqxBarControl* ABarSubMenuControl, HBRUSH& ABkBrush) {
  if (BarAllowHotTrack()) ABkBrush = SubMenuControlToolbarItemsBrush(ABarSubMenuControl);
}

// --- items ----------------------------------------------------------------------------------------

void TqxBarPainter::DrawGlyphAndTextInSubMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  // The background goes first because the glyph and the text are painted over it.
  DrawItemBackgroundInSubMenu(ADrawParams, R);
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  const TRect icon = SubMenuControlGetItemIconRect(R, bar_of(ADrawParams)->FIconAreaSize);
  TRect image_bounds;
  DrawGlyph(control, dc_of(ADrawParams), false, false, false, true, false, false, button_downed(ADrawParams),
            ADrawParams->DrawSelected, !ADrawParams->ViewStructure.Contains(cpIcon), cvsSmall, {cpIcon},
            ptMenu, image_bounds, TRect(), icon);
  DrawItemTextInSubMenu(ADrawParams, SubMenuControlGetItemTextRect(ADrawParams, R));
}

// Lays out the caption, an optional two-line description below it and an optional shortcut at the
// right. The canvas font may turn bold on the way, and its original style is put back before
// returning.
void TqxBarPainter::DrawItemTextInSubMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TCustomqxBarControl* menu = bar_of(ADrawParams);
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  TRect text = R;
  text.Inflate(0, SubMenuControlInternalBorderSize(menu));
  TqxBarItemLinks* links = menu->GetItemLinks();
  TFont* font = ADrawParams->Canvas->GetFont();
  const TFontStyles style = font->GetStyle();
  if (links != nullptr && links->ShowsDescriptions() && !ADrawParams->Description.empty()) {
    const int h = text_height(dc_of(ADrawParams));
    // The height left over after three text lines is split into quarters, two of which go to the
    // description along with its two lines. With a height of 59 and h = 13, the spare 20 gives
    // quarters of 5, so the description starts 10 + 26 = 36 above the bottom and leaves 23 for the
    // caption.
    const TRect description(text.Left, text.Bottom - (text.Height() - 3 * h) / 4 * 2 - 2 * h,
                            text.Right - menu->FTextSize, text.Bottom);
    DrawItemMultilineText(ADrawParams, ADrawParams->Description, 2, DT_LEFT, description);
    // The caption, and the shortcut after it, now share just the part above the description.
    text.Bottom = description.Top;
    // Bold is set only after the description is measured and drawn, so the description keeps the
    // normal style. The shortcut is drawn before the style is restored and is bold too.
    TFontStyles bold = style;
    bold.Include(fsBold);
    font->SetStyle(bold);
  }
  HDC dc = dc_of(ADrawParams);
  DrawItemText(control, dc, ADrawParams->Caption, text, DT_SINGLELINE, DT_LEFT, ADrawParams->Enabled,
               ADrawParams->DrawSelected, false, false, IsFlatItemTextForMenu());
  if (links != nullptr && links->ShowsShortCuts() && !ADrawParams->ShortCut.empty()) {
    // The caption's rectangle is reused with its right edge pulled in, since DT_RIGHT aligns the
    // shortcut to that edge.
    text.Right -= menu->FTextSize + 5;
    DrawItemText(control, dc, ADrawParams->ShortCut, text, DT_SINGLELINE, DT_RIGHT, ADrawParams->Enabled,
                 ADrawParams->DrawSelected, false, false, IsFlatItemTextForMenu());
  }
  // Nothing is restored if the style never changed, which includes a font that was bold from the
  // start.
  if (font->GetStyle() != style) {
    font->SetStyle(style);
    ADrawParams->Canvas->GetHandle();
  }
}

// --- separators -----------------------------------------------------------------------------------

void TqxBarPainter::SubMenuControlDrawBeginGroup(TCustomqxBarControl* ABarSubMenuControl,
                                                 TqxBarItemControl* AControl, const TRect& ABeginGroupRect,
                                                 TkxCanvas* ACanvas) {
  const bool non_recent = AControl->GetNonRecent();
  const bool changes = AControl->GetChangeRecentGroup();
  // The toolbar brush is used just where a non-recent item begins a new recent group. Other
  // separators, including those between two non-recent items, take the menu's background brush.
  HBRUSH brush = changes && non_recent ? ABarSubMenuControl->GetToolbarBrush() : ABarSubMenuControl->FBkBrush;
  TRect band = ABeginGroupRect;
  const bool opaque = non_recent && !changes;
  // With no owner band the fill reaches past the separator, one pixel to the left and two to the
  // right: 10 to 110 becomes 9 to 112.
  if (opaque && owner_band_size(ABarSubMenuControl) == 0) {
    band.Left -= 1;
    band.Right += 2;
  }
  DrawBackground(AControl, ACanvas->GetHandle(), opaque, brush, band);
  const int indent = SubMenuBeginGroupIndent();
  // Built from the original rectangle and not from the widened band, so the line keeps its place
  // in both cases.
  const TRect line(ABeginGroupRect.Left + indent, ABeginGroupRect.Top + 4, ABeginGroupRect.Right - indent,
                   ABeginGroupRect.Bottom - 4);
  SubMenuControlDrawSeparator(ACanvas, line);
}

void TqxBarPainter::SubMenuControlDrawSeparator(TkxCanvas* ACanvas, const TRect& R) {
  edge(ACanvas->GetHandle(), R, EDGE_ETCHED, BF_TOP);
}

// --- background, frame and detach caption ---------------------------------------------------------

void TqxBarPainter::SubMenuControlDrawBackground(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                                 TColor AColor, HBRUSH ABrush, const TRect& R) {
  // Without the interface a null bitmap is passed, together with the colour and brush.
  IqxBarSubMenuPaintInfo* info = menu_info(ABarSubMenuControl);
  qxBarFillRectWithBackground(ACanvas->GetHandle(), R, R,
                              info != nullptr ? info->GetBackgroundBitmap() : nullptr, AColor, ABrush);
}

void TqxBarPainter::SubMenuControlDrawBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                             const TRect& R) {
  // The two strips and the edge meet without overlapping. For R from 0,0 to 100,80 the left strip
  // covers rows 0 to 78 and the top strip columns 1 to 98, leaving column 99 and row 79 to the
  // raised edge.
  fill_sys(DC, TRect(R.Left, R.Top, R.Left + 1, R.Bottom - 1), COLOR_BTNFACE);
  fill_sys(DC, TRect(R.Left + 1, R.Top, R.Right - 1, R.Top + 1), COLOR_BTNFACE);
  edge(DC, R, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
  IqxBarSubMenuPaintInfo* info = menu_info(ABarSubMenuControl);
  if (info == nullptr || !info->HasDetachCaption()) return;
  // With a detach caption, a second edge is nested one pixel inside the first. Its bottom side is
  // left open, towards the client area.
  TRect inner = deflated(R, 1);
  edge(DC, inner, BDR_RAISEDINNER, BF_LEFT | BF_TOP | BF_RIGHT);
  inner.Inflate(-1, -1);
  // The frame runs down to the client area, so that no pixel of the caption area is left unpainted.
  const int area = SubMenuControlDetachCaptionAreaSize(ABarSubMenuControl);
  // The bottom of the rectangle is exclusive. With R.Top at 0 and an area of 12, inner.Top is 2
  // and the frame covers rows 2 to 12. The caption is drawn after it and so lies on top.
  FrameRect(DC, TRect(inner.Left, inner.Top, inner.Right, inner.Top + area - 1).AsRECT(),
            sys_brush(COLOR_BTNFACE));
  SubMenuControlDrawDetachCaption(ABarSubMenuControl, DC, info->GetDetachCaptionRect());
}

void TqxBarPainter::SubMenuControlDrawClientBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                                   HBRUSH ABrush, const TRect& R) {
  // The border is two pixels thick: a raised edge outside and a frame in ABrush just within it.
  // Under a detach caption the top moves up two pixels.
  TRect border = R;
  if (has_detach_caption(ABarSubMenuControl)) border.Top -= 2;
  edge(DC, border, BDR_RAISEDINNER, BF_RECT);
  border.Inflate(-1, -1);
  FrameRect(DC, border.AsRECT(), ABrush);
}

void TqxBarPainter::SubMenuControlDrawDetachCaption(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                                    const TRect& R) {
  IqxBarSubMenuPaintInfo* info = menu_info(ABarSubMenuControl);
  const bool selected = info != nullptr && info->GetDetachCaptionSelected();
  fill_sys(DC, R, selected ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
}

// --- scroll buttons -------------------------------------------------------------------------------

int TqxBarPainter::SubMenuScrollButtonHeight(TCustomqxBarControl* ABarSubMenuControl) {
  return ABarSubMenuControl->FTextSize;
}

TRect TqxBarPainter::SubMenuScrollButtonRect(TCustomqxBarControl* ABarSubMenuControl, bool AIsBottom) {
  // The button is a full-width strip cut from the top or bottom of the items area. For items from
  // 2 to 202 and a height of 20, the top button spans 2 to 22 and the bottom one 182 to 202.
  TRect R = ABarSubMenuControl->GetItemsRect();
  const int height = SubMenuScrollButtonHeight(ABarSubMenuControl);
  if (AIsBottom)
    R.Top = R.Bottom - height;
  else
    R.Bottom = R.Top + height;
  return R;
}

// Fills the arrow, then cuts its shape out of the clip so that a background painted later can't
// cover it. That cut outlasts the method, so the caller has to restore the clip, as
// SubMenuDrawScrollButton does.
void TqxBarPainter::PaintScrollArrow(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                     TkxArrowDirection ADirection, TColor AColor, const TRect& R) {
  TkxArrowPoints points;
  CalculateArrowPoints(R, ScrollArrowSize(ABarSubMenuControl->FTextSize), points, ADirection);
  {
    // The inner block ends the restriction to the arrow before RGN_DIFF runs. Otherwise the arrow
    // would be subtracted from a clip holding nothing but the arrow, and later painting would have
    // nowhere to go.
    ClipKeeper clip(ACanvas->GetHandle());
    SetArrowRegion(ACanvas, ADirection, RGN_AND, points);
    FillArrowArea(ACanvas, GetArrowRectByPoints(points, ADirection), AColor);
  }
  SetArrowRegion(ACanvas, ADirection, RGN_DIFF, points);
}

void TqxBarPainter::SubMenuDrawScrollSeparator(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                               bool AIsBottom) {
  if (!AIsBottom) return;
  TqxBarItemControl* last = shown_control(ABarSubMenuControl, true);
  if (last == nullptr || !last->GetChangeRecentGroup()) return;
  const TRect bounds = last->GetItemBounds();
  // A one-pixel row just above the last item, one pixel wider on each side: bounds from 3 to 103
  // with top 50 give a line from 2 to 104 in row 49.
  const TRect line(bounds.Left - 1, bounds.Top - 1, bounds.Right + 1, bounds.Top);
  HDC dc = ACanvas->GetHandle();
  DrawBackground(last, dc, true, sys_brush(last->GetNonRecent() ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                 line);
  // Keeps the row from being overwritten by the button background that SubMenuDrawScrollButton
  // paints next.
  ExcludeClipRect(dc, line.Left, line.Top, line.Right, line.Bottom);
}

void TqxBarPainter::SubMenuFillScrollButton(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                            bool AIsBottom) {
  // Paints the bounds of the item at that end of the menu, not the button's rectangle. An empty
  // menu gets no fill.
  TqxBarItemControl* control = shown_control(ABarSubMenuControl, AIsBottom);
  if (control == nullptr) return;
  DrawBackground(control, ACanvas->GetHandle(), false, SubMenuControlToolbarItemsBrush(ABarSubMenuControl),
                 control->GetItemBounds());
}

// The arrow and the group line are kept out of the button's background; the clip comes back as it
// was when the button is done.
void TqxBarPainter::SubMenuDrawScrollButton(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                            bool AIsBottom) {
  ClipKeeper clip(ACanvas->GetHandle());
  const TRect R = SubMenuScrollButtonRect(ABarSubMenuControl, AIsBottom);
  // Painting runs from front to back: the arrow and the separator come before the background and
  // exclude themselves from the clip. Filling the background first would defeat those exclusions.
  PaintScrollArrow(ABarSubMenuControl, ACanvas, AIsBottom ? adDown : adUp, sys_color(COLOR_BTNTEXT), R);
  SubMenuControlDrawScrollButton(ABarSubMenuControl, ACanvas, AIsBottom);
  SubMenuDrawScrollSeparator(ABarSubMenuControl, ACanvas, AIsBottom);
  // With reserved areas the button has a strip of its own, so R is filled, and the first item
  // merely serves as the control to paint for, even at the bottom. Without them the item at that
  // end is filled.
  if (ReservesScrollButtonAreas()) {
    TqxBarItemControl* first = shown_control(ABarSubMenuControl, false);
    if (first != nullptr)
      DrawBackground(first, ACanvas->GetHandle(), false, SubMenuControlToolbarItemsBrush(ABarSubMenuControl),
                     R);
  } else {
    SubMenuFillScrollButton(ABarSubMenuControl, ACanvas, AIsBottom);
  }
}

// --- expand button --------------------------------------------------------------------------------

void TqxBarPainter::SubMenuDrawExpandButtonFrame(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                                 const TRect& R) {
  edge(DC, R, BDR_RAISEDINNER, BF_RECT);
  IqxBarSubMenuPaintInfo* info = menu_info(ABarSubMenuControl);
  // Falls back to the menu's background brush when there is no interface or it has no light brush.
  HBRUSH light = info != nullptr && info->GetLightBrush() != nullptr ? info->GetLightBrush()
                                                                     : ABarSubMenuControl->FBkBrush;
  if (TqxBarItemControl* first = shown_control(ABarSubMenuControl, false)) {
    // BeginItemPainting and EndItemPainting must stay paired around the fill and receive the same
    // flag, which tells whether the interface's own light brush is in use.
    if (info != nullptr) info->BeginItemPainting(first, DC, light == info->GetLightBrush());
    DrawBackground(first, DC, false, light, deflated(R, 1));
    if (info != nullptr) info->EndItemPainting(DC, light == info->GetLightBrush());
  } else
    FillRect(DC, deflated(R, 1).AsRECT(), light);
}

void TqxBarPainter::PaintExpandChevrons(TCustomqxBarControl* ABarSubMenuControl, HDC DC, bool ASelected,
                                        const TRect& R) {
  const int mark = ABarSubMenuControl->FMarkSize;
  const int n = SubMenuControlMarkArrowSize(mark);
  // Returns before the pen is created, so there is nothing to release.
  if (n <= 0) return;
  const bool face = qxHighContrastWhiteActive() && IsFlatItemText() && ASelected;
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(face ? COLOR_BTNFACE : COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(DC, pen);
  const int x = (R.Left + R.Right - n) / 2;
  // Centres two chevrons, 2 * n rows in all, within the mark height. With a mark of 12, n = 4 and
  // R.Top = 20, y0 is 22 and the chevrons fill rows 22 to 29.
  const int y0 = R.Top + (mark - 2 * n) / 2;
  for (int i = 0; i < n; ++i) {
    // The first half of the strokes thickens the upper chevron and the second half, shifted down
    // by n / 2, the lower one. For n = 4 and y0 = 22 the strokes start at rows 22, 23, 26 and 27.
    const int y = i < n / 2 ? y0 + i : y0 + i + n / 2;
    MoveToEx(DC, x, y, nullptr);
    LineTo(DC, x + n / 2, y + n / 2);
    // LineTo leaves out its end point, so the target lies one step beyond the last pixel wanted,
    // at x + n.
    LineTo(DC, x + n + 1, y - 1);
  }
  // The pen must be out of the DC before it is deleted.
  SelectObject(DC, old);
  DeleteObject(pen);
}

// Composes the button in a memory bitmap and copies it over in one step, so the background, frame
// and chevrons don't appear one after another.
void TqxBarPainter::SubMenuDrawExpandButton(TCustomqxBarControl* ABarControl, const TRect& R,
                                            bool ASelected) {
  if (R.IsEmpty()) return;
  TkxCanvas* canvas = ABarControl->GetCanvas();
  HDC dc = canvas->GetHandle();
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, R.Width(), R.Height());
  HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
  POINT old_origin{};
  // Shifts the origin so that drawing in the menu's coordinates lands at the bitmap's top left
  // corner.
  SetWindowOrgEx(memory, R.Left, R.Top, &old_origin);
  ABarControl->DrawNonClient(memory, R, true, clNone, SubMenuControlToolbarItemsBrush(ABarControl));
  if (ASelected) SubMenuDrawExpandButtonFrame(ABarControl, memory, R);
  PaintExpandChevrons(ABarControl, memory, ASelected, R);
  // The origin must be back before the copy, because BitBlt reads its source position in logical
  // coordinates and 0, 0 has to mean the bitmap's corner again.
  SetWindowOrgEx(memory, old_origin.x, old_origin.y, nullptr);
  BitBlt(dc, R.Left, R.Top, R.Width(), R.Height(), memory, 0, 0, SRCCOPY);
  SelectObject(memory, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  // The finished button is taken out of the clip so that later painting on this canvas leaves it
  // alone. The exclusion remains after the return.
  ExcludeClipRect(dc, R.Left, R.Top, R.Right, R.Bottom);
}

// --- application and extra menus ------------------------------------------------------------------

void TqxBarPainter::ApplicationMenuDrawBackground(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                                  const TRect& AItemsArea, const TRect& R) {
  HDC dc = ACanvas->GetHandle();
  // Cuts the items area out so that only its surroundings are filled. The clip is not restored
  // here, so it still applies to whatever the caller paints next.
  ExcludeClipRect(dc, AItemsArea.Left, AItemsArea.Top, AItemsArea.Right, AItemsArea.Bottom);
  SubMenuControlDrawBackground(ABarSubMenuControl, ACanvas, clNone,
                               ABarSubMenuControl->GetToolbarDownedBrush(), R);
}

void TqxBarPainter::ExtraMenuControlDrawBackground(TCustomqxBarControl* AExtraMenuControl, TkxCanvas* ACanvas,
                                                   TColor AColor, HBRUSH ABrush, const TRect& R) {
  // A plain fill: a painter's decorated menu background belongs to its sub-menus.
  IqxBarSubMenuPaintInfo* info = menu_info(AExtraMenuControl);
  qxBarFillRectWithBackground(ACanvas->GetHandle(), R, R, info != nullptr ? info->GetBackgroundBitmap() : nullptr,
                              AColor, ABrush);
}

void TqxBarPainter::ExtraMenuControlDrawBeginGroup(TCustomqxBarControl* AExtraMenuControl, TkxCanvas* ACanvas,
                                                   bool AHorizontalLine, HBRUSH ABrush, const TRect& R) {
  BarDrawBeginGroup(AExtraMenuControl, ACanvas->GetHandle(), R, ABrush, AHorizontalLine);
}
