// What the base painter measures and draws of toolbar windows: the distances between a toolbar's
// window edges and its content, its backgrounds, separators, floating caption, mark, grips and
// status-bar parts.

#include "bars/qxBarPainter.h"
#include "bars/qxBarPainterSupport.h"

#include <algorithm>

#include "bars/qxBarDockControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarXPPainter.h"
#include "controls/kxControls.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

using namespace qxbar_paint;

namespace {

// Every style but top and bottom answers false, so a floating toolbar takes the same branch as one
// docked left or right in the mark drawing below.
bool toolbar_docked_horizontally(TCustomqxBarControl* ABarControl) {
  const TqxBarDockingStyle style = ABarControl->GetDockingStyle();
  return style == dsTop || style == dsBottom;
}

// Gives null both for a null control and for a bar window that is not a toolbar, because the cast
// accepts null; callers test only the result.
TqxBar* toolbar_bar(TCustomqxBarControl* ABarControl) {
  auto* toolbar = dynamic_cast<TqxBarControl*>(ABarControl);
  return toolbar != nullptr ? toolbar->GetBar() : nullptr;
}

// An empty bitmap counts as no picture, so callers need to test only for null.
TBitmap* manager_bar_background(TCustomqxBarControl* ABarControl) {
  TqxBarManager* manager = ABarControl != nullptr ? ABarControl->GetBarManager() : nullptr;
  TBitmap* bitmap = manager != nullptr ? manager->GetBackgrounds()->GetBar() : nullptr;
  return bitmap != nullptr && !bitmap->GetEmpty() ? bitmap : nullptr;
}

// ABitmap tiled over ASource, else ABrush, else AColor; a colour that names none (the callers pass
// clNone or clDefault with their brush) falls back to the button face.
void toolbar_fill(HDC DC, const TRect& ADest, const TRect& ASource, TBitmap* ABitmap, TColor AColor,
                  HBRUSH ABrush) {
  if (ABitmap == nullptr && ABrush == nullptr && (AColor == clNone || AColor == clDefault))
    ABrush = sys_brush(COLOR_BTNFACE);
  qxBarFillRectWithBackground(DC, ADest, ASource, ABitmap, AColor, ABrush);
}

// The pen has the brush's colour because Polygon's fill leaves out part of the outline, which
// matters on shapes a few pixels wide. The old objects go back into the DC before the deletes,
// since GDI does not delete an object that is still selected.
void toolbar_polygon(HDC DC, const POINT* APoints, int ACount, COLORREF AColor) {
  HBRUSH brush = CreateSolidBrush(AColor);
  HPEN pen = CreatePen(PS_SOLID, 1, AColor);
  HGDIOBJ old_brush = SelectObject(DC, brush);
  HGDIOBJ old_pen = SelectObject(DC, pen);
  Polygon(DC, APoints, ACount);
  SelectObject(DC, old_brush);
  SelectObject(DC, old_pen);
  DeleteObject(brush);
  DeleteObject(pen);
}

} // namespace

// --- metrics ----------------------------------------------------------------------------------------

int TqxBarPainter::BorderSizeX() { return GetSystemMetrics(SM_CXFRAME); }
int TqxBarPainter::BorderSizeY() { return GetSystemMetrics(SM_CYFRAME); }

// The system metric stands in while there is no system info object. The floating caption also uses
// this height as the width it keeps free for the close button.
int TqxBarPainter::BarCaptionSize() {
  if (TqxSystemInfo* info = SystemInfoInstance()) return info->GetNonClientMetrics().iSmCaptionHeight;
  return GetSystemMetrics(SM_CYSMCAPTION);
}

// GetToolbarContentOffsets reserves this width and BarDrawStatusBarGrip places the grip with it,
// so both must keep asking here. The condition matches the one in StatusBarFillBackground, which
// keeps grip size and background from the same source.
TSize TqxBarPainter::StatusBarGripSize(TqxBarManager* AManager) {
  if (IsNativeBackground() && qxAreThemesAvailable()) return TqxBarXPPainter::StatusBarNativeGripSize(AManager);
  return TSize(GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYHSCROLL));
}

// A bar window that is not a toolbar counts as showing a grip; only a toolbar that cannot move
// goes without.
bool TqxBarPainter::BarShowsGrip(TCustomqxBarControl* ABarControl) {
  auto* toolbar = dynamic_cast<TqxBarControl*>(ABarControl);
  return toolbar == nullptr || toolbar->CanMove();
}

// Height or width the grip takes, depending on the docking side. The control passed to FingersSize
// is null for a movable bar without a window, so an override has to accept null.
int TqxBarPainter::BarFingersSize(TqxBar* ABar) {
  TCustomqxBarControl* control = ABar->GetControl();
  // A bar without a window yet is measured as it will show: with its grip while it can move.
  const bool grip = control != nullptr ? BarShowsGrip(control) : ABar->IsMovable();
  return grip ? FingersSize(control) : EmptyFingersSize();
}

// The result holds four distances, one for each side, and not a position. A floating bar, a docked
// bar with a single border and any other docked bar, which is measured like a status bar, each
// have their own sum.
TRect TqxBarPainter::GetToolbarContentOffsets(TqxBar* ABar, TqxBarDockingStyle ADockingStyle,
                                              bool AHasSizeGrip) {
  if (ABar == nullptr) return TRect();
  TRect r;
  if (ADockingStyle == dsNone) {
    r = TRect(BorderSizeX(), BorderSizeY(), BorderSizeX(), BorderSizeY());
    // A bar without a window is measured as if it showed its caption. With frames of 4, a side
    // size of 2, a caption area of 17 and top and bottom sizes of 1, the offsets are left 6, top 4
    // + 17 + 1 = 22, right 6 and bottom 5.
    auto* control = dynamic_cast<TqxBarControl*>(ABar->GetControl());
    if (control == nullptr || control->ShowsCaption()) {
      r.Left += BarHorSize();
      r.Right += BarHorSize();
      r.Top += BarCaptionAreaSize() + BarTopSize();
      r.Bottom += BarBottomSize();
    }
  } else if (ABar->GetBorderStyle() == bbsSingle) {
    // The grip lies at the start of the bar: above the content when docked left or right, before
    // it otherwise. Only that one side grows.
    r = BarBorderSizes(ABar, ADockingStyle);
    const int fingers = BarFingersSize(ABar);
    if (ADockingStyle == dsLeft || ADockingStyle == dsRight)
      r.Top += fingers;
    else
      r.Left += fingers;
  } else {
    // The border offsets depend on whether the bar may have a size grip, the extra room on the
    // right on whether the caller says it has one. The two are tested apart.
    if (ABar->SizeGripAllowed()) {
      const TRect status = StatusBarBorderOffsets();
      r = TRect(status.Left, status.Top + StatusBarTopBorderSize(), status.Right, status.Bottom);
    }
    if (AHasSizeGrip) r.Right += StatusBarGripSize(ABar->GetBarManager()).cx;
  }
  return r;
}

bool TqxBarPainter::BarHasShadow(TCustomqxBarControl* ABarControl) {
  return IsButtonControlArrowFlat() && ABarControl->GetDockingStyle() == dsNone;
}

// True for a shadowed bar that has no parent bar or whose parent is docked; a floating parent
// makes it false.
bool TqxBarPainter::BarLinkedOwnerHasShadow(TCustomqxBarControl* ABarControl) {
  TCustomqxBarControl* parent = ABarControl->GetParentBar();
  return ABarControl->HasShadow() && (parent == nullptr || parent->GetDockingStyle() != dsNone);
}

// --- backgrounds ------------------------------------------------------------------------------------

void TqxBarPainter::BarDrawBackground(TCustomqxBarControl* ABarControl, HDC DC, TColor AColor, HBRUSH ABrush,
                                      const TRect& ASourceRect, const TRect& ADestRect) {
  // The first background that applies wins and ends the method: the bar's own picture, the status
  // bar fill, the bar's own colour, and last the docked or floating default.
  if (ABarControl == nullptr) return;
  auto* toolbar = dynamic_cast<TqxBarControl*>(ABarControl);
  TqxBar* bar = toolbar_bar(ABarControl);
  if (bar != nullptr && bar->GetBackgroundBitmap() != nullptr && !bar->GetBackgroundBitmap()->GetEmpty()) {
    qxBarFillRectWithBackground(DC, ADestRect, ASourceRect, bar->GetBackgroundBitmap(), AColor, ABrush);
    return;
  }
  // With a manager picture the status bar fill is skipped. Unless the bar has its own colour, it
  // then reaches the docked or floating method, and both of those draw the manager's picture.
  if (bar != nullptr && bar->SizeGripAllowed() && manager_bar_background(ABarControl) == nullptr) {
    StatusBarFillBackground(toolbar, DC, AColor, ABrush,
                            TRect(0, 0, ABarControl->GetWidth(), ABarControl->GetHeight()), ASourceRect,
                            ADestRect);
    return;
  }
  // The bar's colour replaces both the colour and the brush of the caller, so no brush is handed
  // on.
  if (bar != nullptr && bar->GetColor() != clDefault) {
    qxBarFillRectWithBackground(DC, ADestRect, ASourceRect, nullptr, bar->GetColor());
    return;
  }
  // A bar window that is not a toolbar takes the floating background even when it is docked,
  // because the docked method needs a TqxBarControl.
  if (toolbar != nullptr && ABarControl->GetDockingStyle() != dsNone)
    BarDrawDockedBackground(toolbar, DC, ASourceRect, ADestRect, ABrush, AColor);
  else
    BarDrawFloatingBackground(ABarControl, DC, ASourceRect, ADestRect, ABrush, AColor);
}

// In the base painter a docked toolbar has no look of its own and shows the dock's background
// through.
void TqxBarPainter::BarDrawDockedBackground(TqxBarControl* ABarControl, HDC DC, const TRect& ASourceR,
                                            const TRect& ADestR, HBRUSH ABrush, TColor AColor) {
  BarFillParentBackground(ABarControl, DC, AColor, ABrush, ASourceR, ADestR);
}

void TqxBarPainter::BarDrawOwnerLink(TCustomqxBarControl* ABarControl, HDC DC) {
  if (ABarControl == nullptr) return;
  TRect link;
  ABarControl->CalcOwnerLinkRect(false, link);
  if (!link.IsEmpty()) FillRect(DC, link.AsRECT(), BarControlOwnerBrush(ABarControl->GetBarManager()));
}

// The colour argument is ignored in favour of the dock's colour, and the brush is used only
// together with the manager's picture.
void TqxBarPainter::BarFillParentBackground(TCustomqxBarControl* ABarControl, HDC DC, TColor, HBRUSH ABrush,
                                            const TRect& ASourceR, const TRect& ADestR) {
  TqxDockControl* dock = ABarControl != nullptr ? ABarControl->GetDockControl() : nullptr;
  // Without a dock nothing is painted, and ADestR keeps the pixels it had.
  if (dock == nullptr) return;
  // The source moves from the bar's coordinates to the dock's, so that a picture or gradient runs
  // on unbroken from the dock into the bar. For a bar at 40, 26 the source 0, 0, 100, 22 becomes
  // 40, 26, 140, 48. The destination stays as it is, since the DC belongs to the bar.
  TRect source = ASourceR;
  const TRect bounds = ABarControl->GetBoundsRect();
  source.Offset(bounds.Left, bounds.Top);
  // The dock's own background: the manager's picture, else its colour.
  if (TBitmap* bitmap = manager_bar_background(ABarControl)) {
    qxBarFillRectWithBackground(DC, ADestR, source, bitmap, dock->GetColor(), ABrush);
    return;
  }
  const TRect whole(0, 0, dock->GetWidth(), dock->GetHeight());
  if (whole.IsEmpty()) return;
  DockControlFillBackground(dock, DC, dock->GetColor(), nullptr, whole, source, ADestR);
}

void TqxBarPainter::BarDrawFloatingBackground(TCustomqxBarControl* ABarControl, HDC DC, const TRect& ASourceR,
                                              const TRect& ADestR, HBRUSH ABrush, TColor AColor) {
  toolbar_fill(DC, ADestR, ASourceR, manager_bar_background(ABarControl), AColor, ABrush);
}

// AWholeR matters only to the themed fill. The plain fill passes no picture, because
// BarDrawBackground comes here only when the manager has none.
void TqxBarPainter::StatusBarFillBackground(TqxBarControl* ABarControl, HDC DC, TColor AColor, HBRUSH ABrush,
                                            const TRect& AWholeR, const TRect& ASourceR, const TRect& ADestR) {
  if (IsNativeBackground() && qxAreThemesAvailable()) {
    TqxBarXPPainter::StatusBarFillNativeBackground(ABarControl, DC, AColor, ABrush, AWholeR, ASourceR, ADestR);
    return;
  }
  toolbar_fill(DC, ADestR, ASourceR, nullptr, AColor, ABrush);
}

// Fills a band on each side of the line and leaves the middle to the etched edge, which is two
// pixels thick. No gap shows when R measures twice the side size plus two: with a side of 2 and R
// from 10 to 16, the bands cover 10 to 12 and 14 to 16, and the line covers 12 to 14.
void TqxBarPainter::BarDrawBeginGroup(TCustomqxBarControl* ABarControl, HDC DC, const TRect& R, HBRUSH ABrush,
                                      bool AHorizontalLine) {
  const int side = BarBeginGroupSideSize();
  // A control draws its own background under the bands, so they match the rest of its frame.
  // Without one the brush is used, and clNone with no brush becomes the button face.
  auto background = [&](const TRect& AStrip) {
    if (ABarControl != nullptr)
      ABarControl->DrawNonClient(DC, AStrip, true, clNone, ABrush);
    else
      toolbar_fill(DC, AStrip, AStrip, nullptr, clNone, ABrush);
  };
  TRect line = R;
  if (AHorizontalLine) {
    background(TRect(R.Left, R.Top, R.Right, R.Top + side));
    background(TRect(R.Left, R.Bottom - side, R.Right, R.Bottom));
    line.Top += side;
    line.Bottom -= side;
    edge(DC, line, EDGE_ETCHED, BF_TOP);
  } else {
    background(TRect(R.Left, R.Top, R.Left + side, R.Bottom));
    background(TRect(R.Right - side, R.Top, R.Right, R.Bottom));
    line.Left += side;
    line.Right -= side;
    edge(DC, line, EDGE_ETCHED, BF_LEFT);
  }
}

// --- the floating caption ---------------------------------------------------------------------------

TColor TqxBarPainter::FloatingCaptionFillColor(TqxBarControl*, bool AActive) {
  // The value is a system colour index with the high byte set, not an RGB value. It must go
  // through ColorToRGB before it reaches GDI, as the caption text code does.
  return sys_color(AActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
}

// X comes in as the caption's left edge and goes out as the start of the text. With X at 3 and no
// placed buttons the text starts at 5; with buttons ending at 40 it starts at 43. The rectangle is
// left unchanged here.
void TqxBarPainter::FloatingCaptionTextOrigin(TqxBarControl* ABarControl, int& X, TRect&) {
  TqxBar* bar = toolbar_bar(ABarControl);
  const TRect buttons = bar != nullptr ? bar->GetCaptionButtons()->GetRect() : TRect();
  // Buttons not placed yet take no room.
  X = buttons.IsEmpty() ? X + 2 : buttons.Right + 3;
}

void TqxBarPainter::BarCaptionFillBackground(TqxBarControl*, HDC DC, HBRUSH AToolbarBrush, const TRect& R) {
  FillRect(DC, R.AsRECT(), AToolbarBrush != nullptr ? AToolbarBrush : sys_brush(COLOR_BTNFACE));
}

void TqxBarPainter::BarDrawCaptionElement(TqxBarControl* ABarControl, HDC DC, const TRect& R,
                                          TqxBarMarkState AState) {
  // Without a mark state, or without a control to ask for brushes, the element is just a patch of
  // caption colour; the missing control also means the inactive colour.
  if (AState == msNone || ABarControl == nullptr) {
    qxBarFillRectWithBackground(DC, R, R, nullptr, ABarControl != nullptr ? ABarControl->GetCaptionBkColor()
                                                                        : FloatingCaptionFillColor(nullptr, false));
    return;
  }
  PaintSelectionFrame(DC, R);
  // The fill is one pixel smaller on each side so that the frame drawn before it stays visible.
  // Any state other than msSelected gets the pressed brush.
  FillRect(DC, deflated(R, 1).AsRECT(),
           AState == msSelected ? ABarControl->GetToolbarSelBrush()
                                : ABarControl->GetToolbarDownedSelBrush());
}

void TqxBarPainter::BarDrawCaptionMarkSign(TqxBarControl* ABarControl, HDC DC, const TRect& R) {
  if (R.IsEmpty()) return;
  // A triangle pointing down, seven pixels wide and four high, centred in R. For R of 0, 0, 15,
  // 15, x is 4 and y is 12 / 2 = 6, giving the points 4,6 and 10,6 and 7,9.
  const int x = (R.Left + R.Right - 7) / 2;
  const int y = (R.Top + R.Bottom - 4 + 1) / 2; // rounded up
  const POINT points[3] = {{x, y}, {x + 6, y}, {x + 3, y + 3}};
  const TqxBarMarkState state = ABarControl != nullptr ? ABarControl->GetMarkState() : msNone;
  toolbar_polygon(DC, points, 3, ColorToRGB(CaptionSignColor(ABarControl, state)));
}

void TqxBarPainter::BarDrawFloatingBarCaption(TqxBarControl* ABarControl, HDC DC, const TRect& CR,
                                              const TRect& R, HBRUSH AToolbarBrush) {
  (void)CR;
  TRect r = R;
  HBRUSH brush = AToolbarBrush != nullptr ? AToolbarBrush : sys_brush(COLOR_BTNFACE);
  // This row lies just below R: it belongs to the toolbar's frame and not to the caption, so it
  // takes the toolbar brush.
  FillRect(DC, TRect(r.Left, r.Bottom, r.Right, r.Bottom + 1).AsRECT(), brush);
  const bool transparent = BarCaptionTransparent();
  if (transparent) BarCaptionFillBackground(ABarControl, DC, brush, r);
  if (ABarControl == nullptr) return;
  // The close button's room is cut from r before the text is drawn, because the opaque text fills
  // the whole of r and would cover the button.
  if (ABarControl->HasCloseButton()) {
    r.Right -= BarCaptionSize();
    ABarControl->DrawCloseButton(DC);
  }
  TqxBar* bar = ABarControl->GetBar();
  const bool buttons = bar != nullptr && bar->GetCaptionButtons()->GetCount() > 0;
  int x = r.Left;
  if (buttons)
    FloatingCaptionTextOrigin(ABarControl, x, r);
  else
    x += 2;
  // A mark at the caption's left end: the text starts after it.
  if (ABarControl->HasMark()) {
    // Only a mark that covers the text's start moves it. A mark from 2 to 16 with x at 2 puts the
    // text at 18, while a mark at the right end begins beyond x and changes nothing.
    const TRect mark = ABarControl->GetMarkWindowRect();
    if (mark.Left <= x && mark.Right > x) x = mark.Right + 2;
  }
  // With no room left for text the mark still has to be drawn, because this return skips the call
  // at the end.
  if (r.IsEmpty()) {
    ABarControl->DrawCaptionMark(DC);
    return;
  }
  TqxBarManager* manager = ABarControl->GetBarManager();
  // The font is created for this one drawing, so it is selected out of the DC and deleted below.
  HFONT font =
      qxBarCreateSmallCaptionFont(ABarControl->GetFont(), manager != nullptr && manager->GetUseSystemFont());
  HGDIOBJ previous = SelectObject(DC, font);
  const COLORREF old_text = SetTextColor(DC, ColorToRGB(ABarControl->GetCaptionTextColor()));
  const COLORREF old_back = SetBkColor(DC, ColorToRGB(ABarControl->GetCaptionBkColor()));
  String caption;
  ABarControl->GetCaption(caption);
  TEXTMETRICW metrics{};
  // The metrics are read after the font is selected, as they centre the text by its height: 15
  // pixels of caption and a 13 pixel font start the text one pixel down.
  GetTextMetricsW(DC, &metrics);
  const int mode = transparent ? SetBkMode(DC, TRANSPARENT) : 0;
  // The opaque flag makes this call paint the caption's background over all of r, even for an
  // empty caption. A transparent caption already has its background from BarCaptionFillBackground,
  // so the flag is left out. Clipping keeps a long caption off the close button.
  ExtTextOutW(DC, x, r.Top + (r.Height() - metrics.tmHeight) / 2,
              (transparent ? 0 : ETO_OPAQUE) | ETO_CLIPPED, r.AsRECT(), caption.c_str(),
              static_cast<UINT>(caption.size()), nullptr);
  if (transparent) SetBkMode(DC, mode);
  SetBkColor(DC, old_back);
  SetTextColor(DC, old_text);
  SelectObject(DC, previous);
  DeleteObject(font);
  // Over the caption's background, which the text laid.
  ABarControl->DrawCaptionMark(DC);
}

// --- the mark ---------------------------------------------------------------------------------------

TRect TqxBarPainter::BarMarkItemRect(TqxBarControl* ABarControl) {
  // The docked rectangles are in client coordinates and take FMarkSize at the bar's far end: the
  // bottom when vertical, the right when horizontal.
  if (ABarControl == nullptr) return TRect();
  const TRect client = ABarControl->GetClientRect();
  switch (ABarControl->GetDockingStyle()) {
  case dsLeft:
  case dsRight:
    return TRect(0, client.Bottom - ABarControl->FMarkSize, client.Right, client.Bottom);
  case dsTop:
  case dsBottom:
    return TRect(client.Right - ABarControl->FMarkSize, 0, client.Right, client.Bottom);
  default: {
    // The floating mark is a square as wide as the caption is high, at its right end and left of
    // any close button. For a caption from 3 to 103 with height 15 it spans 88 to 103; a close
    // button 14 wide moves it by 15, to 73 to 88.
    const TRect caption = ABarControl->GetCaptionRect();
    TRect r(caption.Right - caption.Height(), caption.Top, caption.Right, caption.Bottom);
    if (ABarControl->HasCloseButton()) r.Offset(-(BarCloseButtonSize().cx + 1), 0);
    // On a very narrow caption the mark loses its left part and does not reach past the caption.
    r.Left = std::max(r.Left, caption.Left);
    return r;
  }
  }
}

// A docked mark lies in the client area and waits for the next paint. InvalidateRect does not
// reach the frame, where the floating mark lies, so that one is drawn directly through a window
// DC.
void TqxBarPainter::BarMarkRectInvalidate(TqxBarControl* ABarControl) {
  if (ABarControl == nullptr || !ABarControl->HandleAllocated()) return;
  if (ABarControl->GetDockingStyle() != dsNone) {
    // The rectangle is copied within this statement, because the temporary that BarMarkItemRect
    // returns ends with it.
    const RECT r = *BarMarkItemRect(ABarControl).AsRECT();
    InvalidateRect(ABarControl->GetHandle(), &r, FALSE);
  } else {
    // The floating mark is one of the caption's buttons: they are painted again at once, and the
    // rest of the frame is left as it is.
    HDC dc = GetWindowDC(ABarControl->GetHandle());
    ABarControl->DrawCaptionMark(dc);
    ABarControl->DrawCloseButton(dc);
    ReleaseDC(ABarControl->GetHandle(), dc);
  }
}

void TqxBarPainter::BarDrawMarks(TqxBarControl* ABarControl, HDC DC, const TRect& R, HBRUSH AToolbarBrush) {
  if (ABarControl == nullptr) return;
  // No painter here fades, so the mark never holds a faded image.
  BarDrawMarkBackground(ABarControl, DC, AToolbarBrush, R);
  BarDrawMarkSign(ABarControl, DC, R);
}

// The triangle and the chevrons are decided separately, so a bar may show both, either or neither.
void TqxBarPainter::BarDrawMarkSign(TqxBarControl* ABarControl, HDC DC, const TRect& R) {
  if (ABarControl == nullptr) return;
  const bool horizontal = toolbar_docked_horizontally(ABarControl);
  if (BarAllowQuickCustomizing()) {
    POINT p[3];
    if (horizontal) {
      // The triangle points down, five pixels wide and three high. For R of 200, 0, 212, 22 the
      // points are 203,15 and 207,15 and 205,17; a short R puts them one pixel lower.
      const int x = R.Left + 3, y = R.Bottom - 7 + (IsShortRect(R) ? 1 : 0);
      p[0] = {x, y};
      p[1] = {x + 4, y};
      p[2] = {x + 2, y + 2};
    } else {
      // Here the triangle points left: for R of 0, 100, 22, 112 the points are 5,103 and 5,107 and
      // 3,105.
      const int x = R.Left + 5, y = R.Top + 3;
      p[0] = {x, y};
      p[1] = {x, y + 4};
      p[2] = {x - 2, y + 2};
    }
    toolbar_polygon(DC, p, 3, GetSysColor(MarkSignSysColorIndex(ABarControl)));
  }
  if (ABarControl->GetTruncated()) {
    // Two chevrons, four pixels apart, start 2 and 6 pixels into the mark along the bar's
    // direction.
    const int start = horizontal ? R.Left : R.Top;
    BarDrawTruncationChevrons(ABarControl, DC, start + 2);
    BarDrawTruncationChevrons(ABarControl, DC, start + 6);
  }
}

// AOffset runs along the bar, as x when docked top or bottom and as y otherwise. The position
// across the bar comes from the client rectangle.
void TqxBarPainter::BarDrawTruncationChevrons(TqxBarControl* ABarControl, HDC DC, int AOffset) {
  if (ABarControl == nullptr) return;
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(DC, pen);
  const TRect client = ABarControl->GetClientRect();
  // The second stroke repeats the first one pixel further along, which makes the line two pixels
  // thick.
  for (int stroke = 0; stroke < 2; ++stroke) {
    if (toolbar_docked_horizontally(ABarControl)) {
      const int x = AOffset + stroke, y = IsShortRect(client) ? 3 : 4;
      // Polyline does not draw its last point. From x 202 and y 4 the stroke goes through 204,6
      // towards 201,9 and stops at 202,8, mirroring its start.
      const POINT points[3] = {{x, y}, {x + 2, y + 2}, {x - 1, y + 5}};
      Polyline(DC, points, 3);
    } else {
      const int y = AOffset + stroke, w = client.Width();
      // The same shape turned to point down: with w 22 and y 10 it runs from 14,10 through 16,12
      // and stops at 18,10.
      const POINT points[3] = {{w - 8, y}, {w - 6, y + 2}, {w - 3, y - 1}};
      Polyline(DC, points, 3);
    }
  }
  SelectObject(DC, old);
  DeleteObject(pen);
}

// --- status bars ------------------------------------------------------------------------------------

void TqxBarPainter::BarDrawSizeGrip(TqxBarControl*, HDC DC, const TRect& R) {
  // When the themed drawing answers false, the classic grip is drawn instead.
  if (IsNativeBackground() && TqxBarXPPainter::DrawNativeSizeGrip(DC, R)) return;
  qxBarDrawTransparentSizeGrip(DC, R);
}

void TqxBarPainter::BarDrawStatusBarGrip(TqxBarControl* ABarControl, HDC DC, const TRect& R,
                                         HBRUSH AToolbarBrush) {
  if (ABarControl == nullptr) return;
  const TRect offsets = StatusBarBorderOffsets();
  // The grip sits in the bottom right corner inside the border offsets. With R of 0, 0, 300, 22,
  // offsets of 2 and a grip of 17 by 17, it covers 281, 3, 298, 20.
  const TRect area(R.Left + offsets.Left, R.Top + offsets.Top, R.Right - offsets.Right,
                   R.Bottom - offsets.Bottom);
  const TSize size = StatusBarGripSize(ABarControl->GetBarManager());
  const TRect grip(area.Right - size.cx, area.Bottom - size.cy, area.Right, area.Bottom);
  // The background is laid again first, because the grip drawn over it does not fill its
  // rectangle.
  ABarControl->DrawNonClient(DC, grip, false, clNone, AToolbarBrush);
  BarDrawSizeGrip(ABarControl, DC, grip);
}

void TqxBarPainter::BarDrawStatusBarBorder(TqxBarControl* ABarControl, HDC DC, const TRect& R,
                                           HBRUSH AToolbarBrush) {
  // The strip has the height that GetToolbarContentOffsets adds above the content, so the two must
  // use the same size.
  if (ABarControl == nullptr) return;
  ABarControl->DrawNonClient(DC, TRect(R.Left, R.Top, R.Right, R.Top + StatusBarTopBorderSize()), false,
                             clNone, AToolbarBrush);
}

// --- quick customizing ------------------------------------------------------------------------------

void TqxBarPainter::DrawQuickCustItemFrame(TqxBarItemControl*, HDC, bool, TRect& ACheckRect, TRect& R) {
  // Nothing is drawn here; the row is only divided. R shrinks to a square at its left and the
  // check rectangle starts where that ends: R from 0 to 120 with height 20 ends at 20, and
  // ACheckRect.Left becomes 20.
  R.Right = R.Left + R.Height();
  ACheckRect.Left = R.Right;
}
