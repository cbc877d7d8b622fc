#pragma once
// The free routines the controls, pop-up windows, editors, hints, bars and skins share: window
// styles and procedures, layered transparency, buffered painting, window and rectangle queries
// that never fail, coordinates between windows, monitor work areas, keyboard and mouse state,
// characters of typed text, system menus and menu copying, pop-up menu height and showing,
// designer notification and invalidation of a control with its transparent children.
//
// None of them raises: a failed platform call gives an empty rectangle, (0, 0), empty text or
// false. All of them touch windows of the calling thread only.

#include "foundation/kxGraphics.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Interfaces.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Messages.h"
#include "platform/win/winuser.h"

// A control whose parent shows through it.
class IkxTransparentControl {
  KX_INTERFACE(IkxTransparentControl, "{F15B13F5-C1B3-440D-88BD-DB4EFA2BBA87}")
  virtual bool IsTransparent() = 0;

protected:
  virtual ~IkxTransparentControl() = default;
};

// A component that serves as a control's pop-up menu without being the framework's.
class IkxComponentPopupMenu {
  KX_INTERFACE(IkxComponentPopupMenu, "{5084A511-B68E-4877-BABF-165B8713C412}")
  // True when the key with its shift state is one of the menu's shortcuts, which then runs.
  virtual bool IsShortCutKey(TWMKey& AMessage) = 0;
  virtual void Popup(int X, int Y) = 0;

protected:
  virtual ~IkxComponentPopupMenu() = default;
};

// --- windows and window procedures ---------------------------------------------------------------

WNDPROC kxReplaceWindowProcedure(HWND AWnd, WNDPROC AProc);
enum TkxWindowStyleMode { kxwsmSet, kxwsmAdd, kxwsmRemove };
LONG kxModifyWindowStyle(HWND AWnd, DWORD ABits, TkxWindowStyleMode AMode);
// Below 255 the window becomes layered with that alpha; 255 takes the layering off and redraws.
void kxApplyWindowAlpha(HWND AWnd, BYTE AAlpha);
void RecreateWindowOf(TWinControl* AControl, bool APostponed);
bool kxControlCanHaveHandle(TWinControl* AControl);
bool HasChildStyle(HWND AWnd);
bool IsSameOrChildWindow(HWND AParent, HWND AWnd);
bool IsOwnedBy(HWND AOwner, HWND AWnd);
// A child window counts as enabled only while its whole parent chain is.
bool IsWindowEnabledWithParents(HWND AWnd);
bool IsControlShowing(TWinControl* AControl);
// The framework control of the window or of its nearest ancestor that has one.
TWinControl* FindControlFromWindow(HWND AWnd);
TComponent* FindComponentOfClass(TComponent* AOwner, TClass AClass);
bool kxIsMdiChildForm(TCustomForm* AForm);
bool kxIsMdiFrameForm(TCustomForm* AForm);
String ReadWindowText(HWND AWnd);
void SetWindowZOrder(HWND AWnd, HWND AInsertAfter, bool AActivate, UINT AFlags = 0);
// Descends through the visible children under the screen point.
HWND DeepestWindowAtPoint(const TPoint& P);
// Up from a child window: the first MDI child form met, else the first window that is no child.
HWND kxFindRootChildWindow(HWND AWnd);
// The application is active, the control is the visible control under the cursor, and its root
// window is no form, an active one, an MDI parent, or holds the owner of the first shown pop-up.
bool kxIsControlUnderMouseInActiveForm(TWinControl* AControl);

namespace detail {
// The editors' pop-ups lie above this layer and hand in the owner control of the first one shown.
void set_shown_popup_owner_procedure(TWinControl* (*AProcedure)());
} // namespace detail

// --- rectangles and coordinates ------------------------------------------------------------------

TPoint QueryCursorPos();
TRect QueryClientRect(HWND AWnd);
TRect QueryWindowRect(HWND AWnd);
TRect QueryControlWindowRect(TWinControl* AControl);
// The window rectangle moved to the origin.
TRect QueryControlWindowBounds(TWinControl* AControl);
TRect kxQueryWindowBounds(HWND AWnd);
// Where the client area starts inside the window rectangle.
TPoint kxClientAreaOffset(HWND AWnd);
// Between client coordinates; 0 stands for the screen.
void MapPointBetweenWindows(HWND AFrom, HWND ATo, TPoint& P);
void MapRectBetweenWindows(HWND AFrom, HWND ATo, TRect& R);
void kxTranslatePointBetweenWindows(HWND AFrom, HWND ATo, const TPoint& P, TPoint& AResult);
// AClient false: between the window rectangles' coordinates instead.
void kxTranslateRectBetweenWindows(HWND AFrom, HWND ATo, const TRect& R, TRect& AResult, bool AClient);
TPoint CursorPosInControl(TWinControl* AControl);
// 0 gives the screen's work area.
TRect MonitorWorkArea(HMONITOR AMonitor);
TRect WorkAreaAtPoint(const TPoint& P);
// Right and bottom edges first, then left and top, so those two win for a rectangle too large.
void FitRectToWorkArea(TRect& R, const TPoint& P);
bool kxIsWindowSmallerThanWorkArea(HWND AWnd);
// The vertical scroll bar's width and the horizontal one's height.
void kxSystemScrollBarSize(TSize& ASize);

// --- keyboard, mouse and characters --------------------------------------------------------------

WORD MouseKeysState();
WORD ShiftStateToMouseKeys(TShiftState AShift);
bool NoShiftKeys(TShiftState AShift);
bool IsLeftButtonOnly(TShiftState AShift, bool AAllowDoubleClick);
bool kxIsCtrlPressed();
UINT kxDoubleClickTime();
bool IsWithinDragThreshold(const TPoint& ADownPos, int X, int Y);
// 0 unless the key gives exactly one character under the current keyboard state.
Char CharFromVirtualKey(WORD AKey);
// Kind 1 also takes the decimal separator, kind 2 also the exponent letters.
bool kxIsNumberChar(Char C, int AKind);
bool kxIsNonCharacterKey(int AKey);
bool kxIsNonControlChar(Char C);
WORD kxAdjustKeyCode(WORD AKey);
// kxStripAmpersands comes with the graphics routines (foundation/kxGraphics.h).

// --- menus ---------------------------------------------------------------------------------------

// The system's menu template 16, 32 or 48 (a bar holding the pop-up) with check-or-bitmap items
// and the pop-up glyphs; null when missing. The caller owns it.
HMENU kxLoadSystemMenuTemplate(int AIndex);
void kxAdjustSystemMenu(HMENU AMenu, HWND AWnd, bool AIsDialog, bool ALockUpdate, TBorderIcons ABorderIcons);
void kxCopyMenuItems(HMENU ASource, HMENU ADest);
// The height the menu would open with.
int kxPopupMenuHeight(TPopupMenu* AMenu);
bool kxCheckPopupMenuShortCut(TComponent* AMenu, TWMKey& AMessage);
bool kxShowPopupMenuAt(TControl* AControl, TComponent* AMenu, int X, int Y);

// --- painting ------------------------------------------------------------------------------------

// The window paints into a buffer over R, erasing and printing its client area with the same DC.
void PaintBuffered(HWND AWnd, HDC ATargetDC, const TRect& R, bool AKeepAlpha);
void kxPaintClientBuffered(HWND AWnd, bool AKeepAlpha);
void kxPaintUpdateBuffered(HWND AWnd, bool AKeepAlpha);
void PaintThroughMemoryDC(TWinControl* AControl);
// A WM_ERASEBKGND sent by PaintBuffered.
bool kxIsBufferedEraseMessage(const TMessage& AMessage);
bool kxVisualThemesEnabled();
void kxInvalidateControlArea(TWinControl* AControl, bool AInvalidateSelf, bool AWithChildren);

// --- designer and components ---------------------------------------------------------------------

void kxSetDesignerModified(TComponent* AComponent);
// "Owner.Name" while the owners have names.
String kxComponentNamePath(TComponent* AComponent);
