// The container unit's shared window and rectangle routines.

#include "editors/kxContainerRoutines.h"

#include "controls/kxControlsRoutines.h"
#include "foundation/qxOffice11.h"
#include "platform/rtl/StrRoutines.h"

namespace {

using get_scroll_bar_info_proc = BOOL (*)(HWND, LONG, PSCROLLBARINFO);
// Free functions that keep one piece of shared state, this pointer, which is null before
// bind_scroll_bar_info and after unbind_scroll_bar_info. Filling and invalidating around a
// rectangle both go through for_each_band_around. In the region group kxGetWindowShadowRegion
// creates a region and kxSetWindowRegionIfChanged consumes it, comparing it with the window's
// present one first. The list filled by kxDisableAndRememberWindow is meant to be handed to
// kxEnableRememberedWindows later.
get_scroll_bar_info_proc get_scroll_bar_info = nullptr;

// The four bands of R around AInner: top and bottom across the whole width, left and right
// between them.
// An inner rectangle reaching out of R must not carry the bands beyond it.
void for_each_band_around(const TRect& R, const TRect& AInnerRect, const auto& AAction) {
  TRect inner;
  // Without an overlap nothing has to be spared, so R is handed over whole.
  if (!IntersectRect(inner, R, AInnerRect)) {
    if (!R.IsEmpty()) AAction(R);
    return;
  }
  // For R (0, 0, 100, 50) and inner (10, 10, 90, 40) the bands are (0, 0, 100, 10), (0, 40, 100,
  // 50), (0, 10, 10, 40) and (90, 10, 100, 40). They touch but never overlap, so no pixel is
  // handled twice.
  const TRect bands[] = {{R.Left, R.Top, R.Right, inner.Top},
                         {R.Left, inner.Bottom, R.Right, R.Bottom},
                         {R.Left, inner.Top, inner.Left, inner.Bottom},
                         {inner.Right, inner.Top, R.Right, inner.Bottom}};
  for (const TRect& band : bands)
    if (!band.IsEmpty()) AAction(band);
}

} // namespace

namespace detail {

void bind_scroll_bar_info() {
  HMODULE user32 = GetModuleHandleW(u"user32.dll");
  get_scroll_bar_info = user32 ? reinterpret_cast<get_scroll_bar_info_proc>(reinterpret_cast<void (*)()>(
                                     GetProcAddress(user32, "GetScrollBarInfo")))
                               : nullptr;
}

void unbind_scroll_bar_info() { get_scroll_bar_info = nullptr; }

} // namespace detail

// --- rectangles ----------------------------------------------------------------------------------

void kxControlSizeRect(TControl* AControl, TRect& R) { R = {0, 0, AControl->GetWidth(), AControl->GetHeight()}; }

void kxGrowRectByEdges(TRect& R, int AWidth, TkxBorders AEdges) {
  if (AEdges.Contains(bLeft)) R.Left -= AWidth;
  if (AEdges.Contains(bTop)) R.Top -= AWidth;
  if (AEdges.Contains(bRight)) R.Right += AWidth;
  if (AEdges.Contains(bBottom)) R.Bottom += AWidth;
}

// The test is the reverse of kxGrowRectByEdges: with width 2 and the edges left and top, (0, 0,
// 10, 10) becomes (0, 0, 8, 8).
void kxShrinkRectByEdges(TRect& R, int AWidth, TkxBorders AEdges) {
  if (!AEdges.Contains(bLeft)) R.Left += AWidth;
  if (!AEdges.Contains(bTop)) R.Top += AWidth;
  if (!AEdges.Contains(bRight)) R.Right -= AWidth;
  if (!AEdges.Contains(bBottom)) R.Bottom -= AWidth;
}

int kxStandardContainerBorderWidth(TkxContainerBorderStyle ABorderStyle) {
  return kxContainerBorderWidths[ABorderStyle];
}

TColor kxGetHighlightBorderColor(bool AHighlighted, bool AOffice11) {
  if (!AHighlighted) return clBtnShadow;
  return AOffice11 ? qxOffice11SelectedBorderColor : clHighlight;
}

bool kxTextEquals(const String& S1, const String& S2, bool ACaseSensitive) {
  if (ACaseSensitive) return AnsiCompareStr(S1, S2) == 0;
  return AnsiUpperCase(S1) == AnsiUpperCase(S2);
}

void kxFillRectAround(TkxCanvas* ACanvas, const TRect& R, const TRect& AInnerRect, TColor AColor) {
  if (R.IsEmpty() || R == AInnerRect) return;
  for_each_band_around(R, AInnerRect, [&](const TRect& ABand) { ACanvas->FillRect(ABand, AColor); });
}

void kxInvalidateRectExcept(HWND AWnd, const TRect& R, const TRect& AExcludeRect, bool AErase) {
  if (AExcludeRect.IsEmpty()) {
    ::InvalidateRect(AWnd, R.AsRECT(), AErase);
    return;
  }
  for_each_band_around(R, AExcludeRect, [&](const TRect& ABand) { ::InvalidateRect(AWnd, ABand.AsRECT(), AErase); });
}

bool kxCanPaintNative(bool ANativeStyle, TqxThemedObjectType AThemedObjectType) {
  return ANativeStyle && qxThemeHandleFor(AThemedObjectType) != nullptr;
}

// --- scroll-bar info -----------------------------------------------------------------------------

bool kxQueryScrollBarInfo(HWND AWnd, LONG AObjectId, SCROLLBARINFO& AInfo) {
  AInfo.cbSize = sizeof(SCROLLBARINFO);
  // Without the function the answer is false and only cbSize has been written, so the caller must
  // not read the rest of AInfo.
  return get_scroll_bar_info && get_scroll_bar_info(AWnd, AObjectId, &AInfo);
}

bool kxCanUseOwnScrollBars() { return get_scroll_bar_info != nullptr; }

// --- windows -------------------------------------------------------------------------------------

void kxDisableAndRememberWindow(std::vector<HWND>& AList, HWND AWnd) {
  // A window that was disabled already is left out of the list, so that enabling the list later
  // does not wake a window someone else had disabled.
  if (!IsWindowEnabled(AWnd)) return;
  AList.push_back(AWnd);
  EnableWindow(AWnd, FALSE);
}

void kxEnableRememberedWindows(const std::vector<HWND>* AList) {
  if (!AList) return;
  // A remembered window may have been destroyed meanwhile, hence the test of each handle.
  for (HWND window : *AList)
    if (IsWindow(window)) EnableWindow(window, TRUE);
}

bool kxIsWindowActive(HWND AWnd) { return AWnd && GetActiveWindow() == AWnd; }

void kxRecreateWnd(TWinControl* AControl) { AControl->RecreateWnd(); }

HWND kxGetFirstNonChildWindow(HWND AWnd) {
  while (AWnd && (GetWindowLongW(AWnd, GWL_STYLE) & WS_CHILD)) AWnd = GetParent(AWnd);
  return AWnd;
}

bool kxIsFormInActiveWindow(TCustomForm* AForm) {
  if (!AForm || !AForm->HandleAllocated()) return false;
  const HWND active = GetActiveWindow();
  if (AForm->GetHandle() == active) return true;
  // An MDI child is a child window of the main form's frame, so walking up from it would find the
  // same active frame for every MDI child. Asking the main form for its active child tells them
  // apart.
  if (kxIsMdiChildForm(AForm)) {
    TCustomForm* main = Application->GetMainForm();
    return main && main->GetActiveMDIChild() == AForm && kxIsWindowActive(main->HandleAllocated() ? main->GetHandle() : nullptr);
  }
  return kxGetFirstNonChildWindow(AForm->GetHandle()) == active;
}

// --- shadow and window regions -------------------------------------------------------------------

void kxPaintContainerShadow(TkxCanvas* ACanvas, const TRect& R) {
  // For R (0, 0, 100, 50) the strips are (3, 50, 100, 53) and (100, 3, 103, 53); the corner square
  // belongs to the second one alone.
  const TRect strips[] = {{R.Left + 3, R.Bottom, R.Right, R.Bottom + 3}, {R.Right, R.Top + 3, R.Right + 3, R.Bottom + 3}};
  for (const TRect& strip : strips) {
    ACanvas->FillRect(strip, clBtnShadow);
    // Taken out of the clip so that whatever is painted later on this canvas does not cover the
    // shadow.
    ACanvas->ExcludeClipRect(strip);
  }
}

HRGN kxGetWindowShadowRegion(HWND, const TRect& AShadowBounds, const TRect& AExtent, const TRect& AExcludeRect,
                             bool AShadow, bool ANativeWithBorder) {
  if (!AShadow || ANativeWithBorder) return nullptr;
  HRGN region = CreateRectRgnIndirect(AShadowBounds.AsRECT());
  TRect copy = AShadowBounds;
  // With bounds (0, 0, 100, 50) and a zero extent the copy is (3, 3, 103, 53). The union leaves
  // the top right and bottom left corners open, which gives the shadow its offset look.
  copy.Offset(3, 3);
  copy = {copy.Left + AExtent.Left, copy.Top + AExtent.Top, copy.Right - AExtent.Right, copy.Bottom - AExtent.Bottom};
  const auto combine = [region](const TRect& R, int AMode) {
    if (R.IsEmpty()) return;
    HRGN part = CreateRectRgnIndirect(R.AsRECT());
    CombineRgn(region, region, part, AMode);
    DeleteObject(part);
  };
  combine(copy, RGN_OR);
  combine(AExcludeRect, RGN_DIFF);
  return region;
}

bool kxIsWindowRegionChanged(HWND AWnd, HRGN ARegion) {
  // GetWindowRgn copies into an existing region, so an empty one is made first. It returns ERROR
  // for a window without a region, which is how that case is told from an empty region.
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  const bool hasRegion = GetWindowRgn(AWnd, current) != ERROR;
  const bool changed = ARegion ? !hasRegion || !EqualRgn(current, ARegion) : hasRegion;
  DeleteObject(current);
  return changed;
}

void kxSetWindowRegionIfChanged(HWND AWnd, HRGN ARegion) {
  // After a successful SetWindowRgn the system owns the region, so it must be neither used nor
  // deleted here. Skipping an equal region also saves the redraw that the TRUE asks for.
  if (kxIsWindowRegionChanged(AWnd, ARegion))
    SetWindowRgn(AWnd, ARegion, TRUE);
  else if (ARegion)
    DeleteObject(ARegion);
}

void kxApplyWindowShadowRegion(HWND AWnd, const TRect& ABounds, const TRect& AExcludeRect, const TRect& AGripRect,
                               bool AShadow, bool ANativeStyle) {
  kxSetWindowRegionIfChanged(AWnd,
                             kxGetWindowShadowRegion(AWnd, ABounds, AGripRect, AExcludeRect, AShadow, ANativeStyle));
}

bool kxIsCancelModeLocked() { return false; }
