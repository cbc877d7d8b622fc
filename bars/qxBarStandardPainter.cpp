/*
 * Draws bars, menus and item controls with raised and sunken system edges over brushes taken from
 * the bar or item. The class has no fields: what it needs comes from the control, its bar or the
 * draw parameters of the call. Rectangles passed by reference are shrunk or shifted as the drawing
 * goes, so the caller gets back the area left for content. Inside a menu row, the background, the
 * glyph brush and the glyph frame use the same test, a selected item without glyph that is not
 * down, and must agree on it. Pens and brushes made here are deleted in the call that made them.
 */
#include "bars/qxBarStandardPainter.h"

#include <algorithm>

#include "bars/qxBarEditControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPainterSupport.h"
#include "bars/qxBarToolbarControl.h"
#include "controls/kxLookAndFeelPaintersManager.h"

using namespace qxbar_paint;

KX_CLASS_INFO(TqxBarStandardPainter) {}

namespace {

// The view structure is tested first, so no image is looked up for an item that shows no icon. The
// three output values are required by the call and then dropped; only its result counts.
bool glyph_empty(TqxBarItemControlDrawParams* AParams) {
  if (!AParams->ViewStructure.Contains(cpIcon)) return true;
  int index = -1;
  TCustomImageList* images = nullptr;
  TBitmap* glyph = nullptr;
  return !AParams->GetBarItemControl()->GetImageInfo(cvsSmall, false, index, images, glyph);
}

// Draw parameters of another kind than button-like ones fail the cast and count as not down.
bool downed(TqxBarItemControlDrawParams* AParams) {
  auto* params = dynamic_cast<TqxBarButtonLikeControlDrawParams*>(AParams);
  return params != nullptr && params->Downed;
}

// A floating bar gives false, like one docked at the left or right, so callers that care about
// floating must test dsNone themselves.
bool docked_horizontally(TCustomqxBarControl* ABarControl) {
  const TqxBarDockingStyle style = ABarControl->GetDockingStyle();
  return style == dsTop || style == dsBottom;
}

// Polyline leaves out the last point it is given, so callers pass an end one step beyond the last
// pixel they want. The old pen goes back first, because a pen still selected into a DC must not be
// deleted.
void polyline(HDC DC, const POINT* APoints, int ACount, COLORREF AColor) {
  HPEN pen = CreatePen(PS_SOLID, 1, AColor);
  HGDIOBJ old = SelectObject(DC, pen);
  Polyline(DC, APoints, ACount);
  SelectObject(DC, old);
  DeleteObject(pen);
}

} // namespace

// The highlight copy, one pixel right and down, has to come before the base drawing: painted
// afterwards it would cover all of R but its top row and left column.
void TqxBarStandardPainter::DrawDisabledShadowRect(TqxBarItemControl* ABarItemControl, HDC DC,
                                                   const TRect& R) {
  TRect shadow = R;
  shadow.Offset(1, 1);
  fill_sys(DC, shadow, COLOR_BTNHIGHLIGHT);
  TqxBarPainter::DrawDisabledShadowRect(ABarItemControl, DC, R);
}

// A selected item with a glyph shows a highlighted text area beside its framed glyph; one without
// glyph is highlighted across its whole width.
void TqxBarStandardPainter::DrawItemBackgroundInSubMenu(TqxBarItemControlDrawParams* ADrawParams,
                                                        const TRect& R) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  TCustomqxBarControl* bar = bar_of(ADrawParams);
  HDC dc = dc_of(ADrawParams);
  const TRect icon = SubMenuControlGetItemIconRect(R, bar->FIconAreaSize);
  const TRect text(icon.Right + 1, R.Top, R.Right, R.Bottom);
  const bool opaque = ADrawParams->DrawSelected || control->GetNonRecent();
  // The highlight reaches under the icon area only for a selected item that has no glyph and is
  // not down. In the other cases this area keeps the item's background, and GlyphBkgndBrush makes
  // the matching choice.
  HBRUSH icon_brush = glyph_empty(ADrawParams) && ADrawParams->DrawSelected && !downed(ADrawParams)
                          ? bar->GetToolbarSelBrush()
                          : control->GetBkBrush();
  // The text area starts at icon.Right + 1, so this single column belongs to neither side and
  // needs its own fill.
  DrawBackground(control, dc, opaque, icon_brush, TRect(icon.Right, R.Top, icon.Right + 1, R.Bottom));
  // The icon rectangle may be shorter than the row. The bands above and below it are filled as far
  // as the text area, while the icon rectangle itself is left alone here.
  if (icon.Top > R.Top)
    DrawBackground(control, dc, opaque, icon_brush, TRect(icon.Left, R.Top, text.Left, icon.Top));
  if (icon.Bottom < R.Bottom)
    DrawBackground(control, dc, opaque, icon_brush, TRect(icon.Left, icon.Bottom, text.Left, R.Bottom));
  DrawBackground(control, dc, opaque,
                 ADrawParams->DrawSelected ? bar->GetToolbarSelBrush() : control->GetBkBrush(), text);
}

// R comes back one pixel smaller on each side, so a 20 by 20 area leaves 18 by 18 for content. An
// unselected item gets a frame in the face colour instead of an edge, which keeps that size the
// same in both states. APressed has an effect only together with ASelected.
void TqxBarStandardPainter::FrameAndFillRect(TqxBarItemControl* ABarItemControl, HDC DC, bool APressed,
                                             bool ASelected, bool, TRect& R) {
  HBRUSH face = ABarItemControl->GetParent()->FBkBrush;
  if (ASelected)
    edge(DC, R, APressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  else
    FrameRect(DC, R.AsRECT(), face);
  R.Inflate(-1, -1);
  FillRect(DC, R.AsRECT(), face);
}

HBRUSH TqxBarStandardPainter::GlyphBkgndBrush(TqxBarItemControl* ABarItemControl, TqxBarPaintType APaintType,
                                              bool, bool, bool, bool, bool ADowned, bool ASelected,
                                              bool AGlyphEmpty) {
  TCustomqxBarControl* bar = ABarItemControl->GetParent();
  // The down state wins over selection, but only for an enabled item. A disabled item that is down
  // also fails the next test and ends with its plain background brush.
  if (ADowned && ABarItemControl->GetEnabled())
    return ASelected ? bar->GetToolbarDownedSelBrush() : bar->GetToolbarDownedBrush();
  if (ASelected && APaintType == ptMenu && AGlyphEmpty && !ADowned) return bar->GetToolbarSelBrush();
  return ABarItemControl->GetBkBrush();
}

void TqxBarStandardPainter::PaintGlyphFrame(TqxBarItemControl* ABarItemControl, HDC DC, bool AIsSplit,
                                            bool ADroppedDown, bool ADrawDowned, bool ADowned, bool ASelected,
                                            bool AGlyphEmpty, TqxBarPaintType APaintType, const TRect& R,
                                            bool AHasRoom, HBRUSH ABrush) {
  // A selected menu item without glyph gets no edge, because its highlight already covers the
  // whole row.
  if (ADowned || (ASelected && !(AGlyphEmpty && APaintType == ptMenu))) {
    // A split button that is dropped down stays raised here; its arrow part shows the sunken edge
    // instead, in DrawButtonControlArrowBackground.
    const bool sunken = ADowned || ADrawDowned || (ADroppedDown && !AIsSplit);
    edge(DC, R, sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  } else if (AHasRoom) {
    // ASelected can be true in this branch only for a menu item without glyph.
    const bool opaque = ADowned || ASelected || ADrawDowned || ABarItemControl->GetNonRecent() ||
                        ABarItemControl->HasOwnBkBrush();
    DrawBackgroundFrameRect(ABarItemControl, DC, opaque, ABrush, R);
  }
}

// The tick is a polyline drawn several times one pixel lower each time: a light-grey top stroke,
// the dark body and a light bottom stroke, or, disabled, an embossed shadow and highlight.
void TqxBarStandardPainter::PaintCheckSign(TqxBarItemControl* ABarItemControl, HDC DC, int AScale, int X,
                                           int Y) {
  const int s = AScale;
  // At scale 1 from (0, 0) the points are (1, 2), (3, 4) and (8, -1). The last one is not drawn,
  // so the stroke ends at (7, 0).
  auto tick = [&](int ATop, COLORREF AColor) {
    const POINT points[3] = {{X + s, ATop + 2 * s}, {X + 3 * s, ATop + 4 * s}, {X + 8 * s, ATop - s}};
    polyline(DC, points, 3, AColor);
  };
  if (ABarItemControl->GetDrawParams()->Enabled) {
    // On a black button face the body turns white and the bottom stroke black, as a black tick
    // would vanish there.
    const bool black_face = GetSysColor(COLOR_BTNFACE) == RGB(0, 0, 0);
    const COLORREF body = black_face ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0);
    const COLORREF bottom = black_face ? RGB(0, 0, 0) : RGB(0xFF, 0xFF, 0xFF);
    tick(Y, RGB(0xC0, 0xC0, 0xC0));
    // At scale 1 the body takes the offsets Y + 1 and Y + 2, between the grey stroke at Y and the
    // bottom stroke at Y + 3.
    for (int i = 1; i <= 2 * s; ++i) tick(Y + i, body);
    tick(Y + 2 * s + 1, bottom);
    // These two uprights widen the body by a column at each end. At scale 1 the left one covers
    // rows Y + 3 and Y + 4 of column X, the right one rows Y + 1 and Y + 2 of column X + 8.
    const POINT left[2] = {{X + s - 1, Y + 2 * s + 1}, {X + s - 1, Y + 6 * s - 1}};
    const POINT right[2] = {{X + 8 * s, Y - s + 2}, {X + 8 * s, Y + 3 * s}};
    polyline(DC, left, 2, body);
    polyline(DC, right, 2, body);
    return;
  }
  for (int i = 1; i <= 2 * s; ++i) tick(Y + i, GetSysColor(COLOR_BTNSHADOW));
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // The highlight follows the long arm just under the shadow. At scale 1 the shadow fills rows Y +
  // 4 and Y + 5 of column X + 4, and these lines start there at Y + 6 and Y + 7.
  for (int i = 0; i < s; ++i) {
    const POINT upper[2] = {{X + 3 * s + 1, Y + 7 * s - i - 1}, {X + 9 * s, Y + s - i}};
    const POINT lower[2] = {{X + 4 * s, Y + 7 * s - i}, {X + 9 * s, Y + 2 * s - i}};
    polyline(DC, upper, 2, light);
    polyline(DC, lower, 2, light);
  }
}

TkxCustomLookAndFeelPainter* TqxBarStandardPainter::LookAndFeelPainter() {
  return PaintersManager()->GetPainter(lfsFlat);
}

// --- toolbars -------------------------------------------------------------------------------------

void TqxBarStandardPainter::BarDrawDockedBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH,
                                                   TRect& R) {
  edge(DC, R, BDR_RAISEDINNER, BF_RECT);
  // The edge is one pixel thick, but R shrinks by two, the value of GetBorderSize. This happens
  // before the early return, so bars without a grip report the same inner area.
  R.Inflate(-2, -2);
  if (ABarControl->GetDockingStyle() == dsNone || !BarShowsGrip(ABarControl)) return;
  const int before = BeforeFingersSize();
  const int size = GripperSize(ABarControl);
  // The first finger begins BeforeFingersSize inside the border and runs across the bar. With a
  // gripper size of 3 the two fingers take 2 to 8 from R.Left on a horizontal bar, and FingersSize
  // gives 9, one pixel more.
  const TRect first = docked_horizontally(ABarControl)
                          ? TRect(R.Left + before, R.Top, R.Left + before + size, R.Bottom)
                          : TRect(R.Left, R.Top + before, R.Right, R.Top + before + size);
  DrawGripFingers(ABarControl, DC, first);
}

// The second finger lies directly against the first, one GripperSize further along the bar.
void TqxBarStandardPainter::DrawGripFingers(TCustomqxBarControl* ABarControl, HDC DC, const TRect& AFirst) {
  DrawGripFinger(ABarControl, DC, AFirst);
  TRect second = AFirst;
  const int size = GripperSize(ABarControl);
  if (docked_horizontally(ABarControl))
    second.Offset(size, 0);
  else
    second.Offset(0, size);
  DrawGripFinger(ABarControl, DC, second);
}

void TqxBarStandardPainter::DrawGripFinger(TCustomqxBarControl* ABarControl, HDC DC, const TRect& AFinger) {
  edge(DC, AFinger, BDR_RAISEDINNER, BF_RECT);
  // The light and dark edges meet in this corner. Painting it in the highlight colour lets the
  // light side run the finger's full length.
  if (docked_horizontally(ABarControl))
    SetPixel(DC, AFinger.Left, AFinger.Bottom - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  else
    SetPixel(DC, AFinger.Right - 1, AFinger.Top, GetSysColor(COLOR_BTNHIGHLIGHT));
  fill_sys(DC, deflated(AFinger, 1), COLOR_BTNFACE);
  // Must stay the last step, since it shuts the finger out of the clip region. Later background
  // fills on the same DC then leave the finger intact until the clip is reset.
  ExcludeClipRect(DC, AFinger.Left, AFinger.Top, AFinger.Right, AFinger.Bottom);
}

// The raised edge takes two pixels and the two face-coloured frames one each, while R shrinks by
// three. The outermost ring of the returned R is therefore already painted.
void TqxBarStandardPainter::BarDrawFloatingBarBorder(TCustomqxBarControl*, HDC DC, HBRUSH, const TRect&,
                                                     TRect& R) {
  edge(DC, R, EDGE_RAISED, BF_RECT);
  R.Inflate(-2, -2);
  FrameRect(DC, R.AsRECT(), sys_brush(COLOR_BTNFACE));
  R.Inflate(-1, -1);
  FrameRect(DC, R.AsRECT(), sys_brush(COLOR_BTNFACE));
}

void TqxBarStandardPainter::BarDrawMarkBackground(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                                                  const TRect& R) {
  ABarControl->DrawNonClient(DC, R, true, clNone, ABrush);
}

// --- item arrows, combos and lists ----------------------------------------------------------------

void TqxBarStandardPainter::DrawButtonControlArrowBackground(TqxBarItemControlDrawParams* ADrawParams,
                                                             TRect& R, HBRUSH ABrush) {
  TqxBarPainter::DrawButtonControlArrowBackground(ADrawParams, R, ABrush);
  HDC dc = dc_of(ADrawParams);
  if (ADrawParams->DrawSelected)
    edge(dc, R, ADrawParams->DroppedDown ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  else if (in_menu(ADrawParams))
    edge(dc, TRect(R.Left - 1, R.Top, R.Left + 1, R.Bottom), EDGE_ETCHED, BF_LEFT | BF_RIGHT);
}

void TqxBarStandardPainter::ComboControlDrawSimpleButton(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                                         HBRUSH ABrush) {
  HDC dc = dc_of(ADrawParams);
  // The bar's brush remains the border for disabled and for selected items. An enabled, unselected
  // one takes the window colour, which an edit control may replace with its own brush.
  HBRUSH border = bar_of(ADrawParams)->FBkBrush;
  if (ADrawParams->DrawSelected && ADrawParams->Enabled) {
    edge(dc, R, ADrawParams->DroppedDown ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  } else {
    if (ADrawParams->Enabled) {
      border = sys_brush(COLOR_WINDOW);
      auto* params = dynamic_cast<TqxBarEditLikeControlDrawParams*>(ADrawParams);
      if (TqxBarCustomEditControl* edit = params != nullptr ? params->GetBarEditControl() : nullptr)
        edit->GetEditBrush(border);
    }
    FrameRect(dc, R.AsRECT(), border);
  }
  // This column lies just left of R and joins the button to the field beside it.
  FillRect(dc, TRect(R.Left - 1, R.Top, R.Left, R.Bottom).AsRECT(), border);
  R.Inflate(-1, -1);
  FillRect(dc, R.AsRECT(), ABrush);
  // Shifted after the fill, so only what the caller draws into R moves with the press. An R from
  // 10 to 26 comes back as 12 to 26.
  if (ADrawParams->DroppedDown) R.Offset(1, 1);
}

void TqxBarStandardPainter::DropDownListBoxDrawBorder(HDC DC, TColor, const TRect& R) {
  edge(DC, R, EDGE_RAISED, BF_RECT);
}

// --- menus ----------------------------------------------------------------------------------------

TRect TqxBarStandardPainter::SubMenuControlContentRectOffset(TCustomqxBarControl* ABarSubMenuControl) {
  TRect offsets = TqxBarPainter::SubMenuControlContentRectOffset(ABarSubMenuControl);
  auto* info = dynamic_cast<IqxBarSubMenuPaintInfo*>(ABarSubMenuControl);
  // Only the top offset is dropped under a detach caption; the other sides keep the base values.
  if (info != nullptr && info->HasDetachCaption()) offsets.Top = 0;
  return offsets;
}

void TqxBarStandardPainter::SubMenuControlDrawItemFrame(TCustomqxBarControl* ABarSubMenuControl,
                                                        TqxBarItemControl* AControl, int AIndex,
                                                        const TRect& R, HDC DC) {
  auto* info = dynamic_cast<IqxBarSubMenuPaintInfo*>(ABarSubMenuControl);
  // How far the panel reaches left of the item: one pixel, or none when the menu has an owner
  // band. A bar without the paint interface counts as having neither band nor detach caption.
  const int b = info != nullptr && info->GetOwnerBandSize() != 0 ? 0 : 1;
  const bool non_recent = AControl->GetNonRecent();
  if (AControl->GetChangeRecentGroup()) {
    int top = R.Top;
    int separator = -1;
    TCustomqxBarControlViewInfo* view_info = ABarSubMenuControl->GetViewInfo();
    // When the recent items resume behind a separator, the line moves above that separator, so the
    // separator stays outside the recessed panel.
    if (!non_recent && view_info != nullptr && view_info->IsAssociatedWithSeparator(AControl, separator))
      top = view_info->SeparatorInfoAt(separator).Bounds.Top;
    // A dark line opens the panel above its first non-recent item and a light one closes it, which
    // makes it look sunken. With an item top of 40 the line is row 39.
    fill_sys(DC, TRect(R.Left - b, top - 1, R.Right + 1, top),
             non_recent ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  }
  if (!non_recent) return;
  HBRUSH brush = ABarSubMenuControl->FBkBrush;
  const bool detach = info != nullptr && info->HasDetachCaption();
  if (AIndex == 0 && !detach) {
    FillRect(DC, TRect(R.Left - b, R.Top - 1, R.Right + 2, R.Top).AsRECT(), brush);
    SetPixel(DC, R.Right + 1, R.Top - 2, GetSysColor(COLOR_BTNHIGHLIGHT));
  }
  // The side strips carry the panel past the item's own bounds. Without the left pixel the first
  // rectangle is empty and paints nothing.
  FillRect(DC, TRect(R.Left - b, R.Top, R.Left, R.Bottom).AsRECT(), brush);
  FillRect(DC, TRect(R.Right, R.Top, R.Right + 2, R.Bottom).AsRECT(), brush);
  TCustomqxBarControlViewInfo* view_info = ABarSubMenuControl->GetViewInfo();
  // The last item is found by comparing controls in the view info, not from AIndex. It alone
  // extends the panel down to the end of the client area.
  const bool last =
      view_info != nullptr && view_info->ItemControlCount() > 0 &&
      view_info->ItemControlViewInfoAt(view_info->ItemControlCount() - 1)->GetControl() == AControl;
  if (!last) return;
  const int client_height = ABarSubMenuControl->GetClientHeight();
  FillRect(DC, TRect(R.Left - b, R.Bottom, R.Right + 2, client_height).AsRECT(), brush);
  if (b == 1) SetPixel(DC, R.Left - 2, client_height - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
}

void TqxBarStandardPainter::BarDrawCloseButton(TqxBarControl* ABarControl, HDC DC, const TRect& R) {
  if (ABarControl == nullptr || R.IsEmpty()) return;
  HBRUSH frame = CreateSolidBrush(ColorToRGB(ABarControl->GetCaptionBkColor()));
  FrameRect(DC, R.AsRECT(), frame);
  DeleteObject(frame);
  RECT r = *deflated(R, 1).AsRECT();
  DrawFrameControl(DC, &r, DFC_CAPTION,
                   DFCS_CAPTIONCLOSE | (ABarControl->GetCloseButtonState() == msPressed ? DFCS_PUSHED : 0));
}

// A null bar goes to the base just like a docked one. With a floating caption from 3 to 200 the
// mark spans 3 to 16.
TRect TqxBarStandardPainter::BarMarkItemRect(TqxBarControl* ABarControl) {
  if (ABarControl == nullptr || ABarControl->GetDockingStyle() != dsNone)
    return TqxBarPainter::BarMarkItemRect(ABarControl);
  TRect r = ABarControl->GetCaptionRect();
  r.Right = r.Left + 13;
  return r;
}

void TqxBarStandardPainter::BarDrawMDIButton(TqxBarControl* ABarControl, int AButton, int AState, HDC DC,
                                             const TRect& R) {
  if (ABarControl == nullptr || R.IsEmpty()) return;
  TqxBarManager* manager = ABarControl->GetBarManager();
  const bool flat = AButton == 2 && manager != nullptr && manager->GetFlatCloseButton() &&
                    ABarControl->ShowsMDIButtons() && !ABarControl->HasMDIButtons();
  static const UINT kinds[3] = {DFCS_CAPTIONMIN, DFCS_CAPTIONRESTORE, DFCS_CAPTIONCLOSE};
  // Out-of-range buttons are clamped, so 7 draws the close glyph. The flat test uses the raw
  // value, hence only exactly 2 can be flat.
  UINT state = kinds[std::clamp(AButton, 0, 2)];
  if (AState == 1) state |= DFCS_INACTIVE;
  if (AState == 4) state |= DFCS_PUSHED;
  RECT r = R;
  if (flat) {
    // The narrowed clip cuts off the glyph's outer pixel ring. The block ends the keeper's life
    // before edge() draws the item's own edge in that ring.
    ClipKeeper clip(DC);
    const TRect inner = deflated(R, 1);
    IntersectClipRect(DC, inner.Left, inner.Top, inner.Right, inner.Bottom);
    DrawFrameControl(DC, &r, DFC_CAPTION, state | DFCS_FLAT);
  } else {
    DrawFrameControl(DC, &r, DFC_CAPTION, state);
    return;
  }
  edge(DC, R, AState == 4 ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
}

// The base chevron's two strokes, the first in the highlight colour on bars docked top or bottom
// (the shadow colour on the others) and the second in the other one.
void TqxBarStandardPainter::BarDrawTruncationChevrons(TqxBarControl* ABarControl, HDC DC, int AOffset) {
  if (ABarControl == nullptr) return;
  const bool horizontal = docked_horizontally(ABarControl);
  const TRect client = ABarControl->GetClientRect();
  // The strokes are one pixel apart along the bar. On a horizontal bar with AOffset 10 and y 4 the
  // first runs (10, 4), (12, 6), (9, 9), ending at (10, 8) because the last point is left out; the
  // second starts at x 11.
  for (int stroke = 0; stroke < 2; ++stroke) {
    const bool light = (stroke == 0) == horizontal;
    POINT points[3];
    if (horizontal) {
      const int x = AOffset + stroke, y = IsShortRect(client) ? 3 : 4;
      points[0] = {x, y};
      points[1] = {x + 2, y + 2};
      points[2] = {x - 1, y + 5};
    } else {
      const int y = AOffset + stroke, w = client.Width();
      points[0] = {w - 8, y};
      points[1] = {w - 6, y + 2};
      points[2] = {w - 3, y - 1};
    }
    polyline(DC, points, 3, GetSysColor(light ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
  }
}
