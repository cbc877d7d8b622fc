#pragma once
// The window and rectangle routines of the container unit, shared by the containers, the editors'
// pop-up windows and the bar manager: rectangles grown and shrunk by edges, the container border
// widths and colours, the shadow and the window regions that cut it out, the native scroll-bar
// info the own scroll bars are laid over, and windows disabled for a while and enabled again.

#include <vector>

#include "controls/kxLookAndFeelPainters.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxThemeManager.h"
#include "platform/framework/Forms.h"
#include "platform/win/winuser.h"

// (0, 0, Width, Height).
void kxControlSizeRect(TControl* AControl, TRect& R);
// Each side named in AEdges moves outward by AWidth.
void kxGrowRectByEdges(TRect& R, int AWidth, TkxBorders AEdges);
// Each side not named in AEdges moves inward by AWidth.
void kxShrinkRectByEdges(TRect& R, int AWidth, TkxBorders AEdges);
int kxStandardContainerBorderWidth(TkxContainerBorderStyle ABorderStyle);
// clBtnShadow when not highlighted; highlighted, the Office-2003 selection border or clHighlight.
TColor kxGetHighlightBorderColor(bool AHighlighted, bool AOffice11);
// Locale comparison when case-sensitive, else the two upper-cased texts compared.
bool kxTextEquals(const String& S1, const String& S2, bool ACaseSensitive = false);
// R less AInnerRect, in four bands; nothing when R is empty or equals AInnerRect.
void kxFillRectAround(TkxCanvas* ACanvas, const TRect& R, const TRect& AInnerRect, TColor AColor);
// R, or with a non-empty AExcludeRect only the four bands of R around it.
void kxInvalidateRectExcept(HWND AWnd, const TRect& R, const TRect& AExcludeRect, bool AErase);
// Native style asked for, and a theme of that kind opens.
bool kxCanPaintNative(bool ANativeStyle, TqxThemedObjectType AThemedObjectType);

// The scroll-bar info of a window's own bar (OBJID_HSCROLL, OBJID_VSCROLL), asked only when user32
// offered GetScrollBarInfo at start-up.
bool kxQueryScrollBarInfo(HWND AWnd, LONG AObjectId, SCROLLBARINFO& AInfo);
bool kxCanUseOwnScrollBars();

// An enabled window is disabled and added to AList.
void kxDisableAndRememberWindow(std::vector<HWND>& AList, HWND AWnd);
// Enables every window of AList that still exists; null does nothing.
void kxEnableRememberedWindows(const std::vector<HWND>* AList);
bool kxIsWindowActive(HWND AWnd);
// Destroys and recreates the control's window, the object staying.
void kxRecreateWnd(TWinControl* AControl);
// The first window of AWnd's parent chain, AWnd included, without WS_CHILD.
HWND kxGetFirstNonChildWindow(HWND AWnd);
// The form's window is active, or it is the active MDI child of the active main form, or (not an
// MDI child) its first window outside the child chain is.
bool kxIsFormInActiveWindow(TCustomForm* AForm);

// The 3-pixel strips below and right of R in clBtnShadow, cut out of the clip afterwards.
void kxPaintContainerShadow(TkxCanvas* ACanvas, const TRect& R);
// 0 unless AShadow and not ANativeWithBorder; else AShadowBounds united with its copy moved by
// (3, 3) and trimmed by AExtent (each side of the copy moves in by AExtent's side), less
// AExcludeRect. The caller owns the region.
HRGN kxGetWindowShadowRegion(HWND AWnd, const TRect& AShadowBounds, const TRect& AExtent, const TRect& AExcludeRect,
                             bool AShadow, bool ANativeWithBorder);
// 0 differs only from a window that has a region.
bool kxIsWindowRegionChanged(HWND AWnd, HRGN ARegion);
// The window takes ARegion when it differs from its own; else ARegion is deleted. Either way the
// caller no longer owns it.
void kxSetWindowRegionIfChanged(HWND AWnd, HRGN ARegion);
// The shadow region of a pop-up set when it differs; AGripRect trims the shadow's copy as an
// extent does.
void kxApplyWindowShadowRegion(HWND AWnd, const TRect& ABounds, const TRect& AExcludeRect, const TRect& AGripRect,
                               bool AShadow, bool ANativeStyle);
// Nothing sets it: cancel mode is never locked.
bool kxIsCancelModeLocked();

namespace detail {
// The container unit looks GetScrollBarInfo up at its start and forgets it at its end.
void bind_scroll_bar_info();
void unbind_scroll_bar_info();
} // namespace detail
