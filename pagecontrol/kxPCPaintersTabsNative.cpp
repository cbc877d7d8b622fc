// The Tabs style through the platform's visual styles. Each tab is laid out upright in its own
// frame and drawn into a bitmap: the background as the screen shows it, the themed tab item
// upright, the bitmap turned for the tab's painting position, the content, and the bitmap turned
// with the text. Only the operations a skinned style overrides reach the theme itself.

#include <algorithm>

#include "controls/kxLookAndFeelPaintersNative.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxCore.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCPainters.h"
#include "platform/win/winuser.h"

namespace {

// Theme parts and states outside the tab class.
constexpr int kWindowSmallCloseButton = 19;
// These parts share the number 1 but belong to three theme classes, so each constant is meaningful
// only with the handle of its own class: combo box, scroll bar or button.
constexpr int kComboBoxDropDownButton = 1;
constexpr int kScrollBarArrowButton = 1;
constexpr int kPushButton = 1;

// The result stays within 1 to 4, and PaintNativeNavigatorButton relies on that when it adds a
// multiple of four for the arrow direction. A state not listed falls back to 1.
int theme_button_state(TkxPCNavigatorButtonState AState) {
  switch (AState) {
  case nbsPressed:
    return 3;
  case nbsHotTrack:
    return 2;
  case nbsDisabled:
    return 4;
  default:
    return 1;
  }
}

// The angle that turns an upright tab to its painting position, by painting-position index.
TkxRotationAngle painting_position_angle(int AIndex) {
  switch (AIndex) {
  case 2:
  case 9:
  case 12:
    return raMinus90;
  case 3:
  case 6:
  case 11:
    return raPlus90;
  case 4:
  case 7:
    return ra180;
  // Indexes not listed leave the bitmap unturned; the mirroring that PaintNativeTab passes along
  // with the angle still applies.
  default:
    return ra0;
  }
}

} // namespace

// Asked anew at each drawing operation, so a theme switched on or off at run time takes effect
// with the next paint. A veto by the control ends the test before the look and feel is read, and a
// null tab theme counts as no native painting.
bool TkxPCTabsPainter::CanPaintNatively() {
  if (FViewInfo->GetIControl()->VetoesNativePainting()) return false;
  TkxLookAndFeel* lookAndFeel = FViewInfo->GetLookAndFeel();
  return lookAndFeel && lookAndFeel->GetNativeStyle() && qxAreThemesAvailable() &&
         qxThemeHandleFor(totTab) != nullptr;
}

// Themed navigator buttons are as wide as a spin button; the go button as a scroll bar is high.
int TkxPCTabsPainter::GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) {
  if (!CanPaintNatively()) return TkxPCStandardPainter::GetNavigatorButtonWidth(AButton);
  if (AButton != nbGoDialog) return 17;
  if (IsWinVersion61) return GetSystemMetrics(SM_CYHSCROLL);
  SIZE size{};
  // The size is asked for without a device context. If the theme cannot give it, the width falls
  // back to the same 17 pixels the other buttons use.
  if (qxThemeGetPartSize(qxThemeHandleFor(totComboBox), nullptr, kComboBoxDropDownButton, 1, TS_TRUE, &size) ==
      S_OK)
    return size.cx;
  return 17;
}

// The state depends on the tab alone, with the main tab winning over hot tracking; the part
// depends on the tab's place in its row. Both are set on every way out, so the caller may pass
// them uninitialised.
void TkxPCTabsPainter::GetTabThemePartAndState(int ATabVisibleIndex, int& APart, int& AState) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  AState = tab->IsMainTab() ? 3 : tab->IsHotTrack() ? 2 : 1;
  if (FViewInfo->IsTabsContainer()) {
    APart = 1;
    return;
  }
  // A tab whose visible row is outside the array counts as neither first nor last in a row. The
  // range test has to come before both uses of the index.
  TkxPCLineIndexBoundsArray rows;
  FViewInfo->InitializeLineBoundsArray(rows);
  const int row = tab->FVisibleRow;
  const bool known = row >= 0 && row < static_cast<int>(rows.size());
  // Tested before the right end, so a tab alone in its row gets part 2. With rows 0 to 3 and 4 to
  // 7, tab 4 gets part 2 here.
  if (known && rows[static_cast<std::size_t>(row)].Left == ATabVisibleIndex) {
    APart = 2;
    return;
  }
  // Rows stretched to full width end at a common edge, so the last tab of each gets part 3,
  // provided there is more than one row. With rows 0 to 3 and 4 to 7, tab 7 gets part 3 and tab 5
  // gets part 1.
  if (FViewInfo->GetMultiLine() && !FViewInfo->GetRaggedRight()) {
    const bool last = known && rows[static_cast<std::size_t>(row)].Right == ATabVisibleIndex;
    APart = last && FViewInfo->FRowCount > 1 ? 3 : 1;
    return;
  }
  // Otherwise part 3 goes to the last tab of the whole strip, and not while it is the main tab.
  const bool veryLast = ATabVisibleIndex + 1 == FViewInfo->GetTabsViewInfo()->ViewInfoCount();
  APart = veryLast && !tab->IsMainTab() ? 3 : 1;
}

// --- tabs ----------------------------------------------------------------------------------------------

void TkxPCTabsPainter::DrawTabOffscreen(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  if (!CanPaintNatively()) {
    TkxPCStandardPainter::DrawTabOffscreen(ACanvas, ATabVisibleIndex);
    return;
  }
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  TRect r = tab->GetFullRect();
  TkxBitmap32 bitmap;
  TCanvas* canvas = bitmap.GetCanvas();
  // Painting the parent's background can run handlers that free the control and this painter with
  // it. Once the watch reports that, no member may be touched.
  detail::tab_painting_watch control(FViewInfo);
  // The lock is released on each of the three ways out: the early return, the exception and the
  // normal end.
  canvas->Lock();
  try {
    PaintNativeTab(&bitmap, ATabVisibleIndex);
    if (control.alive()) PaintTabContent(bitmap.GetkxCanvas(), ATabVisibleIndex);
    if (!control.alive()) {
      canvas->Unlock();
      return;
    }
    // The content was drawn before this turn, in the frame of the text, and comes to its screen
    // direction together with the tab.
    bitmap.Rotate(FViewInfo->GetTextRotationAngle());
    // PaintNativeTab sized the bitmap from the same extended rectangle. Without this step the main
    // tab would lose the strip that reaches towards the page.
    if (tab->IsMainTab()) r = detail::extend_towards_page(r, tab->GetPaintingPosition());
    kxBlitRect(ACanvas->GetHandle(), canvas->GetHandle(), r, {0, 0});
  } catch (...) {
    canvas->Unlock();
    throw;
  }
  canvas->Unlock();
  // The focus rectangle goes straight onto the target canvas after the blit, which would otherwise
  // cover it.
  DrawTabFocusRect(ACanvas, ATabVisibleIndex, CalculateTabFocusRect(r));
}

// The background goes in as the screen shows it and is turned back with the bitmap, so that the
// final turns of the tab bring it out where it was.
void TkxPCTabsPainter::PaintNativeTab(TkxBitmap* ABitmap, int ATabVisibleIndex) {
  TkxTabViewInfo* tab = GetTabViewInfo(ATabVisibleIndex);
  const TkxTabPosition position = tab->GetPaintingPosition();
  TRect r = tab->GetFullRect();
  if (tab->IsMainTab()) r = detail::extend_towards_page(r, position);
  const bool vertical = position == tpLeft || position == tpRight;
  const bool mirrored = position == tpBottom || position == tpLeft;
  // The size is that of the upright tab. For a left tab 24 wide and 100 high the bitmap is made
  // 100 by 24, and the next turn makes it 24 by 100, the shape the tab has on the screen.
  ABitmap->SetSize(vertical ? r.Height() : r.Width(), vertical ? r.Width() : r.Height());
  ABitmap->Rotate(vertical ? raMinus90 : ra0, mirrored);
  // The parent's paint handler may free the control, with this painter.
  detail::tab_painting_watch control(FViewInfo);
  PaintTabBitmapBackground(ABitmap, r, tab);
  if (!control.alive()) return;
  // Undoes the earlier turn, bringing the bitmap back to 100 by 24 in the example, so the theme
  // can draw an upright tab over the background.
  ABitmap->Rotate(vertical ? raPlus90 : ra0, mirrored);
  PaintNativeTabBackground(ABitmap->GetCanvas()->GetHandle(), ATabVisibleIndex, ABitmap->GetClientRect());
  ABitmap->Rotate(painting_position_angle(tab->GetPaintingPositionIndex()), mirrored);
}

// R selects the piece of the parent's background that lands at the bitmap's origin. In the other
// branch the whole bitmap is filled, whatever R is.
void TkxPCTabsPainter::PaintTabBitmapBackground(TkxBitmap* ABitmap, const TRect& R, TkxTabViewInfo*) {
  if (CanPaintNatively() && AllowsParentBackground() && FViewInfo->ParentBackground())
    kxPaintParentBackgroundAt(FViewInfo->GetIControl()->GetControl(), ABitmap->GetkxCanvas(), R, {0, 0}, false);
  else
    FillWithBackgroundColor(ABitmap->GetkxCanvas(), ABitmap->GetClientRect());
}

void TkxPCTabsPainter::PaintNativeTabBackground(HDC ADC, int ATabVisibleIndex, const TRect& R) {
  int part, state;
  GetTabThemePartAndState(ATabVisibleIndex, part, state);
  const RECT r = R;
  // Without a theme handle nothing is drawn and the background already in the bitmap stays as it
  // is.
  if (HTHEME theme = qxThemeHandleFor(totTab)) qxThemeDrawBackground(theme, ADC, part, state, &r, nullptr);
}

// --- the page ------------------------------------------------------------------------------------------

void TkxPCTabsPainter::PaintNativeTabSheetBackground(HDC ADC, TkxTabSheet*) {
  // The pane is drawn as large as the whole frame plus two pixels on each side, then shifted from
  // control to page coordinates. The sheet thus shows the piece of the pane that lies behind it: a
  // frame at left 0 and a page at left 4 put the pane's left edge at -6.
  TRect r = GetFrameRect();
  r.Inflate(2, 2);
  const TRect page = FViewInfo->PageClientRect();
  r.Offset(-page.Left, -page.Top);
  const RECT pane = r;
  if (HTHEME theme = qxThemeHandleFor(totTab)) qxThemeDrawBackground(theme, ADC, TABP_PANE, 0, &pane, nullptr);
}

// The pane is never smaller than its own content margins.
void TkxPCTabsPainter::PaintNativePageFrame(TkxCanvas* ACanvas) {
  const TRect offsets = GetFrameContentOffsets();
  TRect r = GetFrameBorderRect();
  // With Left 10, Right 12 and content margins of 4 on both sides, Right becomes 18.
  r.Right = std::max(r.Right, r.Left + offsets.Left + offsets.Right);
  r.Bottom = std::max(r.Bottom, r.Top + offsets.Top + offsets.Bottom);
  const bool ownCanvas = ACanvas == FViewInfo->GetCanvas();
  HTHEME theme = qxThemeHandleFor(totTab);
  // The parent shows through only on the control's own canvas; on another canvas the control's
  // colour is filled in.
  if (FViewInfo->ParentBackground() && ownCanvas && theme && qxThemeIsPartiallyTransparent(theme, TABP_PANE, 0))
    kxPaintParentBackgroundThemed(FViewInfo->GetIControl()->GetControl(), ACanvas, r);
  else
    ACanvas->FillRect(r, FViewInfo->GetColor());
  const RECT pane = r;
  if (theme) qxThemeDrawBackground(theme, ACanvas->GetHandle(), TABP_PANE, 0, &pane, nullptr);
  // Takes the finished frame out of the clip region, so later drawing on this canvas cannot paint
  // over it.
  if (ownCanvas) ACanvas->ExcludeClipRect(GetFrameRect());
}

// --- buttons -------------------------------------------------------------------------------------------

// From NT 6 on the go and close buttons are a pixel smaller on both sides across the strip.
TRect TkxPCTabsPainter::GetNativeNavigatorButtonPartRect(const TRect& R, TkxPCNavigatorButton AButton) {
  TRect result = R;
  if (IsWinVistaOrLater && (AButton == nbGoDialog || AButton == nbClose)) {
    if (IsHorizontalRow())
      result.Inflate(0, -1);
    else
      result.Inflate(-1, 0);
  }
  return result;
}

void TkxPCTabsPainter::PaintNativeButtonBackground(TkxCanvas* ACanvas, const TRect& R, HTHEME ATheme, int APart,
                                                   int AState) {
  // A part with transparent pixels needs the parent under it, or the old contents would show
  // through. A missing theme leads to the plain fill, so the rectangle is covered in either case.
  if (FViewInfo->ParentBackground() && ATheme && qxThemeIsPartiallyTransparent(ATheme, APart, AState))
    kxPaintParentBackgroundThemed(FViewInfo->GetIControl()->GetControl(), ACanvas, R);
  else
    ACanvas->FillRect(R, FViewInfo->GetColor());
}

void TkxPCTabsPainter::PaintNativeNavigatorButton(TkxCanvas* ACanvas, const TRect& R, bool ADrawBackground,
                                                  TkxPCNavigatorButton AButton, TkxPCNavigatorButtonState AState) {
  HTHEME theme;
  int part;
  int state = theme_button_state(AState);
  switch (AButton) {
  case nbClose:
    theme = qxThemeHandleFor(totWindow);
    part = kWindowSmallCloseButton;
    break;
  case nbGoDialog:
    theme = qxThemeHandleFor(totComboBox);
    part = kComboBoxDropDownButton;
    break;
  default: {
    const bool horizontal = IsHorizontalRow();
    const TkxArrowDirection direction =
        AButton == nbTopLeft ? (horizontal ? adLeft : adUp) : (horizontal ? adRight : adDown);
    if (IsWinVistaOrLater) {
      theme = qxThemeHandleFor(totScrollBar);
      part = kScrollBarArrowButton;
      // Scroll bar arrows keep their states in groups of four, one group for each direction. A hot
      // button, state 2, with direction value 2 becomes state 10.
      state += 4 * static_cast<int>(direction);
    } else {
      // Spin buttons have a part for each direction instead, and the numbers do not follow the
      // direction values: value 2 takes part 4 and value 3 takes part 3.
      static const int spinParts[4] = {1, 2, 4, 3};
      theme = qxThemeHandleFor(totSpin);
      part = spinParts[direction];
    }
  }
  }
  if (ADrawBackground) PaintNativeButtonBackground(ACanvas, R, theme, part, state);
  // The background above fills the full R; only the themed image is drawn in the reduced
  // rectangle.
  const RECT r = GetNativeNavigatorButtonPartRect(R, AButton);
  if (theme) qxThemeDrawBackground(theme, ACanvas->GetHandle(), part, state, &r, nullptr);
}

void TkxPCTabsPainter::PaintHeaderButtonFrame(TkxCanvas* ACanvas, TkxPCCustomHeaderButtonViewInfo* AButtonInfo) {
  if (!CanPaintNatively()) {
    TkxPCStandardPainter::PaintHeaderButtonFrame(ACanvas, AButtonInfo);
    return;
  }
  // The same state serves the background and the frame, because whether a part is transparent can
  // differ from state to state.
  HTHEME theme = qxThemeHandleFor(totButton);
  const int state = kxPushButtonThemeState(detail::look_and_feel_state(AButtonInfo->GetState()));
  PaintNativeButtonBackground(ACanvas, AButtonInfo->FBounds, theme, kPushButton, state);
  const RECT r = AButtonInfo->FBounds;
  if (theme) qxThemeDrawBackground(theme, ACanvas->GetHandle(), kPushButton, state, &r, nullptr);
}
