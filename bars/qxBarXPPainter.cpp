/*
 * Paints bars, menus and the edit, spin, combo and progress items with the parts of the current
 * Windows visual style. Making a painter measures part sizes and margins into one record shared by
 * the process, from which the size methods answer. Drawing usually turns the state of an item or
 * bar into a theme state number, paints the bar's own background, and lays the theme part over it.
 * Without a theme handle the helpers draw nothing and give empty sizes, so several methods fall
 * back to the base painter or system colours. Some pieces, such as check signs and floating
 * borders, are handed to the flat painter.
 */
#include "bars/qxBarXPPainter.h"

#include <algorithm>

#include "bars/qxBarBar.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarFlatPainter.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPainterSupport.h"
#include "bars/qxBarToolbarControl.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/qxCore.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/win/winuser.h"

using namespace qxbar_paint;

KX_CLASS_INFO(TqxBarXPPainter) {}

namespace {

// Theme part numbers.
constexpr int kToolbarButton = 1, kToolbarSplitButton = 3, kToolbarSplitDropDown = 4, kToolbarSeparator = 5,
              kToolbarSeparatorVert = 6;
constexpr int kRebarGripper = 1, kRebarGripperVert = 2;
constexpr int kWindowSmallClose = 19, kWindowMDIMin = 16, kWindowMDIRestore = 22, kWindowMDIClose = 20;
constexpr int kProgressBar = 1, kProgressBarVert = 2, kProgressChunk = 3, kProgressChunkVert = 4;
constexpr int kStatusGripper = 3;
constexpr int kEditText = 1;
constexpr int kComboDropDown = 1;
constexpr int kSpinUp = 1, kSpinDown = 2;

// What every visual-style painter of the process answers, measured by the last one made.
struct xp_theme_metrics {
  int BeginGroupSize = 0;
  TSize CloseButtonSize{};
  // Height that the split button part loses to its upper and lower borders together.
  int ButtonBorder = 0;
  int ComboArrowWidth = 0;
  // Four margins rather than a rectangle: each field is the distance from that side of the edit to
  // its content.
  TRect EditBorders{};
  int GripperSize = 0;
  // Chunk height plus the insets of the bar part around it.
  int ProgressBarHeight = 0;
  int MenuSeparatorSize = 0;
  TSize StatusGripSize{};
};
// All zero until the first painter is made; each later one overwrites the values for the painters
// already there.
xp_theme_metrics xp_metrics;

TSize xp_part_size(TqxThemedObjectType AType, int APart, int AState, THEMESIZE AKind) {
  // Without a theme handle the size stays 0 by 0, and so do the metrics taken from it.
  SIZE size{0, 0};
  if (HTHEME theme = qxThemeHandleFor(AType)) qxThemeGetPartSize(theme, nullptr, APart, AState, AKind, &size);
  return TSize(size.cx, size.cy);
}

// The part's content rectangle inside R; R itself when the theme cannot tell.
TRect xp_content_rect(TqxThemedObjectType AType, int APart, int AState, const TRect& R) {
  HTHEME theme = qxThemeHandleFor(AType);
  RECT content = R;
  if (theme == nullptr || qxThemeGetContentRect(theme, nullptr, APart, AState, R.AsRECT(), &content) < 0)
    return R;
  return TRect(content);
}

bool xp_draw(TqxThemedObjectType AType, HDC DC, int APart, int AState, const TRect& R) {
  HTHEME theme = qxThemeHandleFor(AType);
  // False lets a caller fall back to other drawing. True says only that a theme was there, as the
  // result of the drawing call is not looked at.
  if (theme == nullptr) return false;
  qxThemeDrawBackground(theme, DC, APart, AState, R.AsRECT(), nullptr);
  return true;
}

bool xp_partially_transparent(TqxThemedObjectType AType, int APart, int AState) {
  HTHEME theme = qxThemeHandleFor(AType);
  // Where this is true the caller must paint a background first, or old pixels would show through
  // the part. Without a theme it is false, so that background is left out as well.
  return theme != nullptr && qxThemeIsPartiallyTransparent(theme, APart, AState);
}

// The toolbar button and the small close button number their states alike: 1 normal, 2 hot, 3
// pressed.
int xp_mark_state(TqxBarMarkState AState) {
  switch (AState) {
  case msSelected:
    return 2;
  case msPressed:
    return 3;
  default:
    return 1;
  }
}

bool xp_docked_horizontally(TCustomqxBarControl* ABarControl) {
  const TqxBarDockingStyle style = ABarControl->GetDockingStyle();
  // Bars docked left or right and floating bars all answer false.
  return style == dsTop || style == dsBottom;
}

TqxBar* xp_bar_of(TCustomqxBarControl* ABarControl) {
  // Gives null for bar windows that are no toolbars, such as menus, so callers must test the
  // result.
  auto* toolbar = dynamic_cast<TqxBarControl*>(ABarControl);
  return toolbar != nullptr ? toolbar->GetBar() : nullptr;
}

bool xp_glyph_empty(TqxBarItemControlDrawParams* AParams) {
  // An item whose view has no icon part needs no further question. Otherwise the item control is
  // asked, and only its yes or no is used; the image it returns is dropped.
  if (!AParams->ViewStructure.Contains(cpIcon)) return true;
  int index = -1;
  TCustomImageList* images = nullptr;
  TBitmap* glyph = nullptr;
  return !AParams->GetBarItemControl()->GetImageInfo(AParams->GetViewSize(), false, index, images, glyph);
}

bool xp_downed(TqxBarItemControlDrawParams* AParams) {
  // Draw parameters of an item that is not like a button count as not down.
  auto* params = dynamic_cast<TqxBarButtonLikeControlDrawParams*>(AParams);
  return params != nullptr && params->Downed;
}

// ABitmap (painted by APaint over AWholeR while it is empty) copied to ADestR from ASourceR's
// top-left.
template <typename F>
void xp_copy_from_cache(TBitmap* ABitmap, HDC DC, const TRect& AWholeR, const TRect& ASourceR,
                        const TRect& ADestR, F APaint) {
  // Only emptiness is tested, not the size or the theme, so the bitmap's owner must empty it
  // whenever AWholeR or the look of the background changes.
  if (ABitmap->GetEmpty()) {
    ABitmap->SetSize(AWholeR.Width(), AWholeR.Height());
    HDC cache = ABitmap->GetCanvas()->GetHandle();
    // Shifts the origin so that APaint can draw in the coordinates of AWholeR: with a corner at
    // (10, 20), that point lands on pixel (0, 0) of the bitmap.
    SetWindowOrgEx(cache, AWholeR.Left, AWholeR.Top, nullptr);
    APaint(cache);
    // The origin must be back at zero before the copy, because BitBlt reads its source position in
    // the same coordinates.
    SetWindowOrgEx(cache, 0, 0, nullptr);
  }
  // The source position is relative to AWholeR: with AWholeR.Left at -3 and ASourceR.Left at 5,
  // copying starts at column 8. The size comes from ADestR, and nothing is stretched.
  BitBlt(DC, ADestR.Left, ADestR.Top, ADestR.Width(), ADestR.Height(), ABitmap->GetCanvas()->GetHandle(),
         ASourceR.Left - AWholeR.Left, ASourceR.Top - AWholeR.Top, SRCCOPY);
}

// The separator lines of a dock's rows over the themed background: the highlight on the row's
// near side, the shadow on its far side, leaving out the rows whose bars are all borderless and
// the lines the dock's edges stand for.
void xp_draw_dock_row_lines(TqxDockControl* ADockControl, HDC DC) {
  const TqxBarDockingStyle style = ADockControl->GetDockingStyle();
  const bool horizontal = style == dsTop || style == dsBottom;
  const int count = ADockControl->GetRowCount();
  for (int i = 0; i < count; ++i) {
    TqxDockRow* row = ADockControl->RowAt(i);
    // A row without bars counts as bordered and keeps its lines; otherwise one bar with a border
    // is enough.
    bool bordered = row->GetBarCount() == 0;
    for (int j = 0; j < row->GetBarCount() && !bordered; ++j)
      bordered = row->GetBar(j)->GetBorderStyle() != bbsNone;
    if (!bordered) continue;
    const TRect r = ADockControl->GetRowRect(i);
    if (r.IsEmpty()) continue;
    const bool first = i == 0, last = i == count - 1;
    // Top and left docks leave out the highlight of their first row. In a top dock with three
    // rows, rows 1 and 2 get a highlight and rows 0 and 1 a shadow.
    if (!(first && (style == dsTop || style == dsLeft)))
      fill_sys(DC,
               horizontal ? TRect(r.Left, r.Top, r.Right, r.Top + 1)
                          : TRect(r.Left, r.Top, r.Left + 1, r.Bottom),
               COLOR_BTNHIGHLIGHT);
    // The last row loses its shadow in top, bottom and right docks; only a left dock keeps it.
    if (!(last && (style == dsTop || style == dsBottom || style == dsRight)))
      fill_sys(DC,
               horizontal ? TRect(r.Left, r.Bottom - 1, r.Right, r.Bottom)
                          : TRect(r.Right - 1, r.Top, r.Right, r.Bottom),
               COLOR_BTNSHADOW);
  }
}

} // namespace

TqxBarXPPainter::TqxBarXPPainter(TkxCustomLookAndFeelPainter* AData) : TqxBarPainter(AData) {
  CacheThemeMetrics();
}

// In this order; sizes are read without a device context.
void TqxBarXPPainter::CacheThemeMetrics() {
  // Collected in a local record and stored in one step at the end, so the shared values change
  // together.
  xp_theme_metrics m;
  m.BeginGroupSize = xp_part_size(totToolBar, kToolbarSeparator, 1, TS_MIN).cx;
  m.CloseButtonSize = xp_part_size(totWindow, kWindowSmallClose, 1, TS_TRUE);
  const TRect hundred(0, 0, 100, 100);
  // A probe of 100 by 100 turns a content rectangle into border sizes: content 94 high means 6 for
  // both borders. When the theme cannot tell, the probe comes back whole and the border is 0.
  m.ButtonBorder = 100 - xp_content_rect(totToolBar, kToolbarSplitButton, 1, hundred).Height();
  m.ComboArrowWidth = qxPlatformWin7 ? GetSystemMetrics(SM_CYHSCROLL)
                                     : xp_part_size(totComboBox, kComboDropDown, 1, TS_TRUE).cx;
  const TRect edit = xp_content_rect(totEdit, kEditText, 1, hundred);
  // The right and bottom edges become distances from the far side: content from (2, 3) to (98, 97)
  // gives the margins 2, 3, 2, 3.
  m.EditBorders = TRect(edit.Left, edit.Top, 100 - edit.Right, 100 - edit.Bottom);
  m.GripperSize = xp_part_size(totRebar, kRebarGripper, 1, TS_TRUE).cx;
  m.ProgressBarHeight = xp_part_size(totProgress, kProgressChunk, 0, TS_TRUE).cy;
  const TRect bar = xp_content_rect(totProgress, kProgressBar, 0, hundred);
  // Adds the left and right insets of the bar part to the chunk height: a chunk of 10 with insets
  // of 3 on each side gives 16.
  m.ProgressBarHeight += bar.Left + (100 - bar.Right);
  m.MenuSeparatorSize = xp_part_size(totToolBar, kToolbarSeparatorVert, 1, TS_TRUE).cy;
  m.StatusGripSize = xp_part_size(totStatus, kStatusGripper, 0, TS_TRUE);
  xp_metrics = m;
}

// --- called on the class ------------------------------------------------------------------------------

TSize TqxBarXPPainter::StatusBarNativeGripSize(TqxBarManager*) {
  // The theme is asked first, since without one the measured size is zero; the scroll bar metrics
  // then stand in for it.
  if (!qxThemeAvailableFor(totStatus))
    return TSize(GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYHSCROLL));
  return xp_metrics.StatusGripSize;
}

void TqxBarXPPainter::StatusBarFillNativeBackground(TCustomqxBarControl* ABarControl, HDC DC, TColor AColor,
                                                    HBRUSH ABrush, const TRect& AWholeR,
                                                    const TRect& ASourceR, const TRect& ADestR) {
  // Without a status bar theme, or with no whole area to lay the theme image over, the plain
  // colour or brush fills the target.
  if (!qxThemeAvailableFor(totStatus) || AWholeR.IsEmpty()) {
    qxBarFillRectWithBackground(DC, ADestR, ASourceR, nullptr, AColor, ABrush);
    return;
  }
  TBitmap* cache = ABarControl != nullptr ? ABarControl->GetBackgroundTempBitmap() : nullptr;
  // With no bitmap to cache in, the part is painted straight to the target and clipped to ADestR.
  if (cache == nullptr) {
    ClipKeeper clip(DC);
    IntersectClipRect(DC, ADestR.Left, ADestR.Top, ADestR.Right, ADestR.Bottom);
    TRect whole = AWholeR;
    // Moves the whole area so that the corner of ASourceR falls on that of ADestR: a source at 30
    // and a target at 0 shift it 30 to the left. The clipped piece then matches what the cache
    // would give.
    whole.Offset(ADestR.Left - ASourceR.Left, ADestR.Top - ASourceR.Top);
    xp_draw(totStatus, DC, 0, 0, whole);
    return;
  }
  xp_copy_from_cache(cache, DC, AWholeR, ASourceR, ADestR,
                     [&](HDC ACache) { xp_draw(totStatus, ACache, 0, 0, AWholeR); });
}

void TqxBarXPPainter::DateNavigatorDrawNativeButton(TqxBarItemControl* AItem, HDC DC, bool APressed,
                                                    const String& ACaption, const TRect& R) {
  // This is called without a painter instance, so the item's painter is used, or the flat one when
  // there is no item or it has none. It supplies the text drawing and the unthemed button.
  TqxBarPainter* painter = AItem != nullptr && AItem->GetPainter() != nullptr
                               ? AItem->GetPainter()
                               : static_cast<TqxBarPainter*>(qxBarFlatPainterInstance());
  if (painter == nullptr) return;
  if (!qxThemeAvailableFor(totToolBar)) {
    // The qualified name calls the base version directly, bypassing an override in the painter's
    // own class that could lead back to this method.
    painter->TqxBarPainter::DateNavigatorDrawButton(AItem, DC, APressed, ACaption, R);
    return;
  }
  fill_sys(DC, R, COLOR_WINDOW);
  // An idle button is drawn in the hot state, because themes commonly show no frame for a toolbar
  // button in its normal state.
  xp_draw(totToolBar, DC, kToolbarButton, APressed ? 3 : 2, R);
  painter->PaintButtonText(DC, R, false, ACaption, APressed ? 1 : 0);
}

bool TqxBarXPPainter::DrawNativeSizeGrip(HDC DC, const TRect& R) {
  // False tells the caller that no grip was drawn.
  return qxThemeAvailableFor(totStatus) && xp_draw(totStatus, DC, kStatusGripper, 0, R);
}

int TqxBarXPPainter::GlyphFrameState(bool AEnabled, bool AIsSplit, bool ADroppedDown, bool ADrawDowned,
                                     bool ADowned, bool ASelected) {
  // The first match wins, in the order disabled 4, pressed 3, checked 5, hot 2, normal 1. A
  // disabled button that is also down gives 4. A split button that is dropped down and selected
  // gives 2, since only an unsplit button shows its open menu as checked.
  if (!AEnabled) return 4;
  if (ADrawDowned) return 3;
  if (ADowned || (ADroppedDown && !AIsSplit)) return 5;
  if (ASelected) return 2;
  return 1;
}

int TqxBarXPPainter::MDIButtonThemeState(int AState) {
  // Translates the bar's own button states into theme states: 1 becomes 4 (disabled), 2 stays 2
  // (hot), 4 becomes 3 (pushed).
  switch (AState) {
  case 1:
    return 4;
  case 2:
    return 2;
  case 4:
    return 3;
  default: // normal, and held down with the mouse outside
    return 1;
  }
}

// --- values -------------------------------------------------------------------------------------------

HBRUSH TqxBarXPPainter::GlyphBkgndBrush(TqxBarItemControl* ABarItemControl, TqxBarPaintType APaintType, bool,
                                        bool, bool, bool, bool ADowned, bool ASelected, bool AGlyphEmpty) {
  // A selected menu item without a glyph has its icon area filled like the rest of the row. A
  // downed item keeps the normal background, so that its checked frame can be seen on it.
  if (APaintType == ptMenu && ASelected && AGlyphEmpty && !ADowned)
    return ABarItemControl->GetParent()->GetToolbarSelBrush();
  return ABarItemControl->GetBkBrush();
}

int TqxBarXPPainter::GripperSize(TCustomqxBarControl*) { return xp_metrics.GripperSize; }

HBRUSH TqxBarXPPainter::BarToolbarBrush(TCustomqxBarControl* ABarControl) {
  TqxBarManager* manager = ABarControl != nullptr ? ABarControl->GetBarManager() : nullptr;
  // The manager's brush may be null, as may the manager itself; both cases end at the button face
  // colour.
  HBRUSH brush = manager != nullptr ? manager->GetThemeToolbarsBrush() : nullptr;
  return brush != nullptr ? brush : sys_brush(COLOR_BTNFACE);
}

HBRUSH TqxBarXPPainter::BarToolbarDownedSelBrush(TCustomqxBarControl*) { return sys_brush(COLOR_BTNFACE); }

HBRUSH TqxBarXPPainter::BarToolbarSelBrush(TCustomqxBarControl*) { return sys_brush(COLOR_HIGHLIGHT); }

int TqxBarXPPainter::ComboBoxArrowWidth(TCustomqxBarControl*, int) { return xp_metrics.ComboArrowWidth; }

int TqxBarXPPainter::BarBeginGroupSize() { return xp_metrics.BeginGroupSize; }

TSize TqxBarXPPainter::BarCloseButtonSize() { return xp_metrics.CloseButtonSize; }

int TqxBarXPPainter::GetButtonBorderHeight() { return xp_metrics.ButtonBorder; }

TRect TqxBarXPPainter::EditControlBorderOffsets(TqxBarPaintType) { return xp_metrics.EditBorders; }

int TqxBarXPPainter::ProgressControlBarHeight(TqxBarItemControl*) { return xp_metrics.ProgressBarHeight; }

int TqxBarXPPainter::SubMenuControlBeginGroupSize() { return xp_metrics.MenuSeparatorSize; }

int TqxBarXPPainter::SubMenuGetSeparatorSize() { return xp_metrics.MenuSeparatorSize; }

void TqxBarXPPainter::BarCaptionFillBackground(TqxBarControl* ABarControl, HDC DC, HBRUSH, const TRect& R) {
  TqxBarManager* manager = ABarControl != nullptr ? ABarControl->GetBarManager() : nullptr;
  // The caption follows the activity of the main form, not of the floating window; a bar without a
  // manager is shown as inactive.
  const bool active = manager != nullptr && manager->GetMainFormActive();
  fill_sys(DC, R, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
}

TRect TqxBarXPPainter::SubMenuControlBeginGroupRect(TCustomqxBarControl* ABarSubMenuControl,
                                                    TqxBarItemControl*, const TRect& AItemRect) {
  // The separator lies directly above its item: with the item's top at 50 and a separator of 6, it
  // covers 44 to 50.
  return TRect(AItemRect.Left, AItemRect.Top - ABarSubMenuControl->SeparatorSize(), AItemRect.Right,
               AItemRect.Top);
}

HBRUSH TqxBarXPPainter::SubMenuControlToolbarItemsBrush(TCustomqxBarControl*) {
  return sys_brush(COLOR_MENU);
}

void TqxBarXPPainter::SubMenuControlDrawClientBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC, HBRUSH,
                                                     const TRect& R) {
  FrameRect(DC, R.AsRECT(), SubMenuControlToolbarItemsBrush(ABarSubMenuControl));
}

int TqxBarXPPainter::SysPanelSize() {
  // Room for the taller of the two, with its spacing: a close button of 13 and a size box of 17
  // give the larger of 17 and 18, so 18.
  return std::max(qxBarThemedSmallCloseButtonSize().cy + 4, qxBarThemedSizeBoxSize().cy + 1);
}

TColor TqxBarXPPainter::ProgressControlBarBrushColor() {
  COLORREF color = 0;
  HTHEME theme = qxThemeHandleFor(totProgress);
  // A negative result is a failed theme call; the base painter's colour then takes over.
  if (theme != nullptr && qxThemeGetColor(theme, kProgressChunk, 0, TMT_FILLCOLOR, &color) >= 0)
    return TColor(color);
  return TqxBarPainter::ProgressControlBarBrushColor();
}

TColor TqxBarXPPainter::EditGetEnabledBkColor(TqxBarItemControl*) {
  // State 1 is the normal state of the edit part; the disabled colours below ask for state 4.
  return TColor(qxBarThemedEditBackgroundColor(qxThemeHandleFor(totEdit), 1));
}

TColor TqxBarXPPainter::EditGetDisabledBkColor(TqxBarItemControl*) {
  return TColor(qxBarThemedEditBackgroundColor(qxThemeHandleFor(totEdit), 4));
}

TColor TqxBarXPPainter::EditGetEnabledTextColor(TqxBarItemControl*) {
  return TColor(qxBarThemedEditTextColor(qxThemeHandleFor(totEdit), 1));
}

TColor TqxBarXPPainter::EditGetDisabledTextColor(TqxBarItemControl*) {
  return TColor(qxBarThemedEditTextColor(qxThemeHandleFor(totEdit), 4));
}

bool TqxBarXPPainter::EditControlCaptionRightIndentIsOpaque(TqxBarItemControlDrawParams* ADrawParams) {
  // Outside menus this is never the case. In a menu, a selected or non-recent item has a
  // background of its own that must also cover the strip beside the caption.
  return in_menu(ADrawParams) &&
         (ADrawParams->DrawSelected || ADrawParams->GetBarItemControl()->GetNonRecent());
}

HBRUSH TqxBarXPPainter::EditControlGetRightCaptionIndentBrush(TqxBarItemControlDrawParams* ADrawParams) {
  auto* params = dynamic_cast<TqxBarEditLikeControlDrawParams*>(ADrawParams);
  // The edit's parent brush wins when there is one; other draw parameters or a null brush lead to
  // the base painter's choice.
  if (TqxBarCustomEditControl* edit = params != nullptr ? params->GetBarEditControl() : nullptr)
    if (HBRUSH brush = edit->GetParentBrush()) return brush;
  return TqxBarPainter::EditControlGetRightCaptionIndentBrush(ADrawParams);
}

void TqxBarXPPainter::CustomComboDrawItem(TqxBarCustomCombo* ACombo, TCanvas* ACanvas, int AIndex,
                                          const TRect& R, TOwnerDrawState AState) {
  // The flat painter draws the list items; while it has no instance, nothing is drawn here.
  if (TqxBarFlatPainter* flat = qxBarFlatPainterInstance())
    flat->CustomComboDrawItem(ACombo, ACanvas, AIndex, R, AState);
}

bool TqxBarXPPainter::IsMenuLikeItem(TqxBarItemControl* ABarItemControl) {
  return ABarItemControl->DrawsAsMenuItem();
}

void TqxBarXPPainter::FloatingCaptionTextOrigin(TqxBarControl* ABarControl, int& X, TRect& R) {
  // X and R are changed in place for the caller: the text starts 2 pixels further in and must end
  // where the caption buttons begin.
  X += 2;
  TqxBar* bar = xp_bar_of(ABarControl);
  const TRect buttons = bar != nullptr ? bar->GetCaptionButtons()->GetRect() : TRect();
  // Buttons not placed yet take no room.
  if (!buttons.IsEmpty()) R.Right = buttons.Left;
}

TkxCustomLookAndFeelPainter* TqxBarXPPainter::LookAndFeelPainter() {
  return PaintersManager()->GetPainter(lfsNative);
}

// --- drawing ------------------------------------------------------------------------------------------

void TqxBarXPPainter::PaintCheckSign(TqxBarItemControl* ABarItemControl, HDC DC, int AScale, int X, int Y) {
  if (TqxBarFlatPainter* flat = qxBarFlatPainterInstance())
    flat->PaintCheckSign(ABarItemControl, DC, AScale, X, Y);
}

void TqxBarXPPainter::PaintEllipsisDot(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  if (ADrawParams->Enabled)
    fill_sys(dc_of(ADrawParams), R, COLOR_BTNTEXT);
  else
    TqxBarPainter::PaintEllipsisDot(ADrawParams, R);
}

void TqxBarXPPainter::PaintGlyphFrame(TqxBarItemControl* ABarItemControl, HDC DC, bool AIsSplit,
                                      bool ADroppedDown, bool ADrawDowned, bool ADowned, bool ASelected,
                                      bool AGlyphEmpty, TqxBarPaintType APaintType, const TRect& R, bool,
                                      HBRUSH ABrush) {
  const bool menu = APaintType == ptMenu;
  // An item with its own brush, or a selected or non-recent menu item without a glyph, is just
  // filled with ABrush and gets no theme frame. For the selected case GlyphBkgndBrush supplies the
  // matching selection brush.
  if (ABarItemControl->HasOwnBkBrush() ||
      (menu && (ASelected || ABarItemControl->GetNonRecent()) && AGlyphEmpty && !ADowned)) {
    FillRect(DC, R.AsRECT(), ABrush);
    return;
  }
  // Painted before the theme part, which may leave corners or its whole inside see-through.
  DrawBackground(ABarItemControl, DC, false, ABrush, R);
  // An item drawn like a menu item, but not painted as part of a menu, shows its marked states as
  // a plain highlight and not as a button.
  if (IsMenuLikeItem(ABarItemControl) && !menu && (ADrawDowned || ASelected || ADowned || ADroppedDown)) {
    fill_sys(DC, R, COLOR_HIGHLIGHT);
    return;
  }
  xp_draw(
      totToolBar, DC, AIsSplit ? kToolbarSplitButton : kToolbarButton,
      GlyphFrameState(ABarItemControl->GetEnabled(), AIsSplit, ADroppedDown, ADrawDowned, ADowned, ASelected),
      R);
}

void TqxBarXPPainter::DrawButtonControlArrowBackground(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                                       HBRUSH ABrush) {
  TqxBarPainter::DrawButtonControlArrowBackground(ADrawParams, R, ABrush);
  const bool menu = in_menu(ADrawParams);
  auto* params = dynamic_cast<TqxBarButtonLikeControlDrawParams*>(ADrawParams);
  const bool drop_down_enabled = params == nullptr || params->DropDownEnabled;
  int state = 1;
  // The order sets the priority: disabled beats open, open beats checked, checked beats selected.
  // In a menu, pressed and checked are passed over, so a checked item under the selection gives 2,
  // yet an open one still gives 3.
  if (!ADrawParams->Enabled || !drop_down_enabled)
    state = 4;
  else if (ADrawParams->DroppedDown || (ADrawParams->IsPressed && !menu))
    state = 3;
  else if (params != nullptr && params->Downed && !menu)
    state = 5;
  else if (ADrawParams->DrawSelected)
    state = 2;
  // Menus take the plain button part because their arrow is drawn separately; the split drop-down
  // part would add a second one.
  xp_draw(totToolBar, dc_of(ADrawParams), menu ? kToolbarButton : kToolbarSplitDropDown, state, R);
}

// Outside menus the theme's drop-down part carries its own arrow.
void TqxBarXPPainter::DrawButtonControlArrow(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  if (in_menu(ADrawParams)) TqxBarPainter::DrawButtonControlArrow(ADrawParams, R);
}

// No selection frame: the glyph frame marks the glyph. A selected item without glyph carries the
// selection across the band as well.
void TqxBarXPPainter::DrawItemBackgroundInSubMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  TCustomqxBarControl* bar = bar_of(ADrawParams);
  HDC dc = dc_of(ADrawParams);
  const bool selected = ADrawParams->DrawSelected;
  const bool opaque = selected || control->GetNonRecent();
  const TRect icon = SubMenuControlGetItemIconRect(R, bar->FIconAreaSize);
  // The same condition as in GlyphBkgndBrush, so the band around the icon and the icon area itself
  // get the same colour.
  HBRUSH band = selected && xp_glyph_empty(ADrawParams) && !xp_downed(ADrawParams) ? bar->GetToolbarSelBrush()
                                                                                   : bar->FBkBrush;
  const int column_end = icon.Right + 1;
  // The row is painted in pieces around the icon square, which is left to the glyph frame. With a
  // row of 200 by 24 and an icon from (0, 2) to (20, 22), the pieces are column 20 to 21 in full
  // height, the strips 0 to 2 and 22 to 24 up to column 21, and the text area from 21 to 200.
  DrawBackground(control, dc, opaque, band, TRect(icon.Right, R.Top, column_end, R.Bottom));
  // The strips above and below exist only when the icon is lower than the row.
  if (icon.Top > R.Top)
    DrawBackground(control, dc, opaque, band, TRect(icon.Left, R.Top, column_end, icon.Top));
  if (icon.Bottom < R.Bottom)
    DrawBackground(control, dc, opaque, band, TRect(icon.Left, icon.Bottom, column_end, R.Bottom));
  // The text area shows the selection whether or not the item has a glyph or is down; only the
  // band depends on those.
  DrawBackground(control, dc, opaque, selected ? bar->GetToolbarSelBrush() : bar->FBkBrush,
                 TRect(column_end, R.Top, R.Right, R.Bottom));
}

void TqxBarXPPainter::SubMenuControlDrawBeginGroup(TCustomqxBarControl* ABarSubMenuControl,
                                                   TqxBarItemControl* AControl, const TRect& ABeginGroupRect,
                                                   TkxCanvas* ACanvas) {
  // The separator is drawn as part of a non-recent item, except where the recent group changes at
  // that item.
  const bool opaque = AControl->GetNonRecent() && !AControl->GetChangeRecentGroup();
  DrawBackground(AControl, ACanvas->GetHandle(), opaque, ABarSubMenuControl->FBkBrush, ABeginGroupRect);
  SubMenuControlDrawSeparator(ACanvas, ABeginGroupRect);
}

void TqxBarXPPainter::SubMenuControlDrawSeparator(TkxCanvas* ACanvas, const TRect& R) {
  // The part named for vertical toolbars draws a line lying across, which is what a menu needs.
  xp_draw(totToolBar, ACanvas->GetHandle(), kToolbarSeparatorVert, 1, R);
}

void TqxBarXPPainter::SubMenuControlDrawBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                               const TRect& R) {
  FrameRect(DC, R.AsRECT(), sys_brush(COLOR_BTNSHADOW));
  auto* info = dynamic_cast<IqxBarSubMenuPaintInfo*>(ABarSubMenuControl);
  // A window that does not offer this information, or has no detach caption, is finished with the
  // outer frame.
  if (info == nullptr || !info->HasDetachCaption()) return;
  TRect caption = deflated(R, 1);
  // The inner frame starts inside the outer one: with R.Top at 0 and a caption size of 8, it runs
  // from 1 to 10.
  caption.Bottom = caption.Top + SubMenuControlDetachCaptionAreaSize(ABarSubMenuControl) + 1;
  FrameRect(DC, caption.AsRECT(), SubMenuControlToolbarItemsBrush(ABarSubMenuControl));
  SubMenuControlDrawDetachCaption(ABarSubMenuControl, DC, info->GetDetachCaptionRect());
}

void TqxBarXPPainter::ColorComboDrawCustomButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
  // Pressed is passed as the drawn-down state, so the frame gives 3. With ptHorz the plain fill
  // for menu items without a glyph is not taken, even when the combo sits in a menu.
  PaintGlyphFrame(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), false, false, ADrawParams->IsPressed,
                  false, ADrawParams->DrawSelected, true, ptHorz, R, true, bar_of(ADrawParams)->FBkBrush);
  // Comes after the frame, which would otherwise cover the dots.
  PaintEllipsis(ADrawParams, R);
}

void TqxBarXPPainter::ColorComboDrawCustomButtonAdjacentZone(TqxBarItemControlDrawParams* ADrawParams,
                                                             const TRect& R) {
  DrawBackground(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), false, bar_of(ADrawParams)->FBkBrush,
                 R);
}

void TqxBarXPPainter::SpinEditControlDrawButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                                int APart) {
  HDC dc = dc_of(ADrawParams);
  // Laid under the spin part, so that see-through areas of the theme show the bar and not old
  // pixels.
  DrawBackground(ADrawParams->GetBarItemControl(), dc, false, bar_of(ADrawParams)->FBkBrush, R);
  int state = 1;
  switch (GetSpinEditButtonState(ADrawParams, APart)) {
  case kxbsHot:
    state = 2;
    break;
  case kxbsPressed:
    state = 3;
    break;
  case kxbsDisabled:
    state = 4;
    break;
  default:
    break;
  }
  // Part 3 is the upper button; any other value draws the lower one.
  xp_draw(totSpin, dc, APart == 3 ? kSpinUp : kSpinDown, state, R);
}

void TqxBarXPPainter::ProgressControlDrawBackground(TqxBarItemControlDrawParams* ADrawParams, TRect& R) {
  const int part = ADrawParams->PaintType == ptVert ? kProgressBarVert : kProgressBar;
  // The background is painted only when the theme lets it show through, which saves covering the
  // same area twice.
  if (xp_partially_transparent(totProgress, part, 0))
    DrawBackground(ADrawParams->GetBarItemControl(), dc_of(ADrawParams), false, bar_of(ADrawParams)->FBkBrush,
                   R);
  // R shrinks to the inside of the bar for the caller, so the chunks drawn next stay within the
  // frame. Without a theme R is left as it was.
  if (xp_draw(totProgress, dc_of(ADrawParams), part, 0, R)) R = xp_content_rect(totProgress, part, 0, R);
}

void TqxBarXPPainter::ProgressControlDrawChunks(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                                HBRUSH) {
  xp_draw(totProgress, dc_of(ADrawParams),
          ADrawParams->PaintType == ptVert ? kProgressChunkVert : kProgressChunk, 0, R);
}

void TqxBarXPPainter::EditControlDrawBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R) {
  TqxBarItemControl* control = ADrawParams->GetBarItemControl();
  HDC dc = dc_of(ADrawParams);
  const int state = ADrawParams->Enabled ? 1 : 4;
  TRect content = xp_content_rect(totEdit, kEditText, state, R);
  // An unchanged rectangle means the theme could not tell or has no margins, so the measured ones
  // are used: margins 2, 3, 2, 3 in an edit of 80 by 20 leave 2 to 78 and 3 to 17.
  if (content == R) {
    const TRect offsets = EditControlBorderOffsets(ADrawParams->PaintType);
    content =
        TRect(R.Left + offsets.Left, R.Top + offsets.Top, R.Right - offsets.Right, R.Bottom - offsets.Bottom);
  }
  auto* edit = dynamic_cast<TqxBarEditLikeControlDrawParams*>(ADrawParams);
  const bool transparent = edit != nullptr ? edit->IsTransparent : control->IsTransparent();
  {
    ClipKeeper clip(dc);
    // Cuts the content out of the clip region, so only the ring around it is painted and the text
    // area is not touched.
    ExcludeClipRect(dc, content.Left, content.Top, content.Right, content.Bottom);
    // An unselected edit shows no border when it is transparent, or enabled on a toolbar; its ring
    // is filled with the bar background. A selected edit gets the themed border, and so does an
    // enabled, opaque one in a menu.
    if (((ADrawParams->Enabled && !in_menu(ADrawParams)) || transparent) && !ADrawParams->DrawSelected)
      DrawBackground(control, dc, control->GetNonRecent(), bar_of(ADrawParams)->FBkBrush, R);
    else
      xp_draw(totEdit, dc, kEditText, state, R);
  }
  // Hands the inner rectangle back, so the caller goes on inside the border.
  R = content;
}

void TqxBarXPPainter::ComboControlDrawArrowButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                                  bool) {
  int state = 1;
  // The first match wins: a disabled combo shows 4 even while open, and an open one shows 3 even
  // when selected.
  if (!ADrawParams->Enabled)
    state = 4;
  else if (ADrawParams->DroppedDown)
    state = 3;
  else if (ADrawParams->DrawSelected)
    state = 2;
  HDC dc = dc_of(ADrawParams);
  if (xp_partially_transparent(totComboBox, kComboDropDown, state)) {
    // The area behind a see-through button must have the colour of the edit, since the button sits
    // inside its border.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(EditGetBkColor(ADrawParams->GetBarItemControl())));
    FillRect(dc, R.AsRECT(), brush);
    // The brush was created for this call only; without the release each repaint would leak a GDI
    // object.
    DeleteObject(brush);
  }
  xp_draw(totComboBox, dc, kComboDropDown, state, R);
}

// --- toolbars -----------------------------------------------------------------------------------------

void TqxBarXPPainter::DockControlFillBackground(TqxDockControl* ADockControl, HDC DC, TColor AColor,
                                                HBRUSH ABrush, const TRect& AWholeR, const TRect& ASourceR,
                                                const TRect& ADestR) {
  // An empty whole area cannot be cached as a bitmap, so it takes the base painter's way, as do a
  // missing dock and a missing rebar theme.
  if (ADockControl == nullptr || AWholeR.IsEmpty() || !qxThemeAvailableFor(totRebar)) {
    TqxBarPainter::DockControlFillBackground(ADockControl, DC, AColor, ABrush, AWholeR, ASourceR, ADestR);
    return;
  }
  xp_copy_from_cache(ADockControl->GetBackgroundTempBitmap(), DC, AWholeR, ASourceR, ADestR, [&](HDC ACache) {
    xp_draw(totRebar, ACache, 0, 1, AWholeR);
    // The row lines go into the cached image over the theme background. A change of rows or of a
    // bar's border style therefore shows only after the dock's bitmap has been emptied.
    xp_draw_dock_row_lines(ADockControl, ACache);
  });
}

void TqxBarXPPainter::BarDrawDockedBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH, TRect& R) {
  // A bar without a grip returns with R untouched.
  if (ABarControl == nullptr || !BarShowsGrip(ABarControl)) return;
  // R stays smaller by 2 on each side for the caller, and the grip is placed within what is left.
  R.Inflate(-2, -2);
  const int start = BeforeFingersSize(), size = GripperSize(ABarControl);
  const bool horizontal = xp_docked_horizontally(ABarControl);
  // The grip crosses the whole thickness of the bar: with R.Left at 0 on entry, a start of 3 and a
  // size of 5, it runs from 5 to 10.
  const TRect grip = horizontal ? TRect(R.Left + start, R.Top, R.Left + start + size, R.Bottom)
                                : TRect(R.Left, R.Top + start, R.Right, R.Top + start + size);
  xp_draw(totRebar, DC, horizontal ? kRebarGripper : kRebarGripperVert, 1, grip);
}

void TqxBarXPPainter::BarDrawFloatingBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                                               const TRect& CR, TRect& R) {
  if (TqxBarFlatPainter* flat = qxBarFlatPainterInstance())
    flat->BarDrawFloatingBarBorder(ABarControl, DC, AToolbarBrush, CR, R);
}

void TqxBarXPPainter::BarDrawCloseButton(TqxBarControl* ABarControl, HDC DC, const TRect& R) {
  if (ABarControl == nullptr || R.IsEmpty()) return;
  xp_draw(totWindow, DC, kWindowSmallClose, xp_mark_state(ABarControl->GetCloseButtonState()), R);
}

void TqxBarXPPainter::BarDrawBeginGroup(TCustomqxBarControl* ABarControl, HDC DC, const TRect& R,
                                        HBRUSH ABrush, bool AHorizontalLine) {
  // The background goes first, as the separator part covers only its line; without a bar window
  // just the line is drawn.
  if (ABarControl != nullptr) ABarControl->DrawNonClient(DC, R, true, clNone, ABrush);
  // A line lying across needs the part for vertical toolbars, an upright one the part for
  // horizontal toolbars.
  xp_draw(totToolBar, DC, AHorizontalLine ? kToolbarSeparatorVert : kToolbarSeparator, 1, R);
}

void TqxBarXPPainter::BarDrawMDIButton(TqxBarControl* ABarControl, int AButton, int AState, HDC DC,
                                       const TRect& R) {
  if (ABarControl == nullptr || R.IsEmpty()) return;
  ABarControl->DrawNonClient(DC, R, true, clNone, ABarControl->GetToolbarBrush());
  // The order is fixed by the button numbers: 0 minimize, 1 restore, 2 close. The clamp below
  // keeps others within the table, so 5 draws as close and -1 as minimize.
  static const int parts[3] = {kWindowMDIMin, kWindowMDIRestore, kWindowMDIClose};
  xp_draw(totWindow, DC, parts[std::clamp(AButton, 0, 2)], MDIButtonThemeState(AState), R);
}

void TqxBarXPPainter::BarDrawMarkBackground(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                                            const TRect& R) {
  if (ABarControl == nullptr) return;
  // Covers the full R before the mark is narrowed, so the strips left free beside the mark are
  // painted too.
  ABarControl->DrawNonClient(DC, R, true, clNone, ABrush);
  TRect r = R;
  TqxBar* bar = xp_bar_of(ABarControl);
  if (bar != nullptr && bar->GetBorderStyle() == bbsNone) {
    // On a borderless bar the mark keeps 2 pixels away from both long edges: a mark 24 high on a
    // top dock is drawn 20 high. Bars docked at the sides or floating are narrowed in width
    // instead.
    if (xp_docked_horizontally(ABarControl))
      r.Inflate(0, -2);
    else
      r.Inflate(-2, 0);
  }
  // The mark looks like a toolbar button, in the hot or pressed state while the mark is selected
  // or pressed.
  xp_draw(totToolBar, DC, kToolbarButton, xp_mark_state(ABarControl->GetMarkState()), r);
}
