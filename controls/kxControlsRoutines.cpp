/*
 * Offers the controls free functions over Win32 and the framework: window styles and parent
 * chains, coordinates and work areas, keys and characters, buffered painting and designer
 * notification. Most work directly on the handle or control passed in; the state kept here is a
 * constant key table and one hook that reports the owner of the shown pop-up. The rectangle
 * queries turn a failed system call into an empty rectangle, so their callers need no error path.
 * The two client painters share PaintBuffered, which falls back to direct painting when no buffer
 * can be had.
 */
#include "controls/kxControlsRoutines.h"

#include <array>
#include <cstdlib>

#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/framework/CtlMessages.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/winnls.h"
#include "platform/win/winbase.h"

namespace {

using layered_attributes_proc = BOOL (*)(HWND, COLORREF, BYTE, DWORD);

// Looked up at run time, so the result is null where user32 lacks the function and
// kxApplyWindowAlpha then leaves the window unchanged.
layered_attributes_proc layered_attributes() {
  return reinterpret_cast<layered_attributes_proc>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(u"user32.dll"), "SetLayeredWindowAttributes")));
}

// The keys that type no character.
constexpr std::array<bool, 256> kNonCharacterKeys = [] {
  std::array<bool, 256> keys{};
  // Both ends are included: span(16, 20) marks five entries.
  auto span = [&keys](int AFirst, int ALast) {
    for (int key = AFirst; key <= ALast; ++key) keys[key] = true;
  };
  for (int key : {3, 8, 9, 12, 13, 27, 229}) keys[key] = true;
  span(16, 20);
  span(33, 47);
  span(91, 145);
  span(160, 165);
  span(246, 254);
  return keys;
}();

// A failed lookup yields 0, so such a character counts neither as a digit nor as a control
// character.
WORD char_type(Char C) {
  WORD type = 0;
  return GetStringTypeW(CT_CTYPE1, &C, 1, &type) ? type : 0;
}

// True only for a component open in the designer that is not being loaded, saved or destroyed,
// when a change can really come from the designer's user.
bool designing_and_settled(TComponent* AComponent) {
  TComponentState state = AComponent->GetComponentState();
  return state.Contains(csDesigning) && !state.Contains(csLoading) && !state.Contains(csWriting) &&
         !state.Contains(csDestroying);
}

} // namespace

// --- windows and window procedures ---------------------------------------------------------------

WNDPROC kxReplaceWindowProcedure(HWND AWnd, WNDPROC AProc) {
  // Returns the procedure that was in place before, which the caller needs to pass messages on and
  // to restore it later.
  return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(AWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(AProc)));
}

// Returns the previous style. Windows caches frame data, so after changing a frame style the
// caller has to follow with SetWindowPos and SWP_FRAMECHANGED.
LONG kxModifyWindowStyle(HWND AWnd, DWORD ABits, TkxWindowStyleMode AMode) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_STYLE));
  switch (AMode) {
  case kxwsmSet:
    style = ABits;
    break;
  case kxwsmAdd:
    style |= ABits;
    break;
  case kxwsmRemove:
    style &= ~ABits;
    break;
  }
  return SetWindowLongW(AWnd, GWL_STYLE, static_cast<LONG>(style));
}

void kxApplyWindowAlpha(HWND AWnd, BYTE AAlpha) {
  layered_attributes_proc set_attributes = layered_attributes();
  if (!set_attributes) return;
  DWORD exStyle = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_EXSTYLE));
  if (AAlpha < 255) {
    // The layered style has to be set before the alpha, because the system call fails on a window
    // without it.
    if (!(exStyle & WS_EX_LAYERED))
      SetWindowLongW(AWnd, GWL_EXSTYLE, static_cast<LONG>(exStyle | WS_EX_LAYERED));
    set_attributes(AWnd, 0, AAlpha, LWA_ALPHA);
  } else {
    if (exStyle & WS_EX_LAYERED)
      SetWindowLongW(AWnd, GWL_EXSTYLE, static_cast<LONG>(exStyle & ~WS_EX_LAYERED));
    // A window that stops being layered must paint itself again, with its frame and children.
    RedrawWindow(AWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

void RecreateWindowOf(TWinControl* AControl, bool APostponed) {
  if (!AControl || !AControl->HandleAllocated()) return;
  // Posting lets the current message finish before the window is recreated. Sending recreates it
  // before this call returns, so a handle fetched earlier may be stale afterwards.
  if (APostponed)
    PostMessageW(AControl->GetHandle(), CM_RECREATEWND, 0, 0);
  else
    SendMessageW(AControl->GetHandle(), CM_RECREATEWND, 0, 0);
}

// Answers without creating a handle. An existing one settles it, even during destruction;
// otherwise the question climbs to the parent, and a parentless control passes only if it is a
// form or hint window and the application has its window.
bool kxControlCanHaveHandle(TWinControl* AControl) {
  if (!AControl) return false;
  if (AControl->HandleAllocated()) return true;
  if (AControl->GetComponentState().Contains(csDestroying)) return false;
  if (AControl->GetParentWindow()) return true;
  if (TWinControl* parent = AControl->GetParent()) return kxControlCanHaveHandle(parent);
  // Forms and hint windows are the framework's windows made without a parent.
  return (dynamic_cast<TCustomForm*>(AControl) || dynamic_cast<THintWindow*>(AControl)) && Application &&
         Application->HandleAllocated();
}

bool HasChildStyle(HWND AWnd) { return (GetWindowLongW(AWnd, GWL_STYLE) & WS_CHILD) != 0; }

bool IsSameOrChildWindow(HWND AParent, HWND AWnd) {
  // IsChild is false for the window itself, hence the separate comparison.
  return AParent && (AWnd == AParent || IsChild(AParent, AWnd));
}

bool IsOwnedBy(HWND AOwner, HWND AWnd) {
  if (!AOwner) return false;
  // GetParent returns the owner for a top-level pop-up, so the walk crosses from child windows to
  // owners. It starts one step up: a window is not owned by itself.
  for (HWND wnd = GetParent(AWnd); wnd; wnd = GetParent(wnd))
    if (wnd == AOwner) return true;
  return false;
}

// A disabled parent blocks input to its children without changing their own enabled flag, so the
// whole chain is asked. It ends at the first window without WS_CHILD; a disabled owner does not
// count.
bool IsWindowEnabledWithParents(HWND AWnd) {
  if (!IsWindowEnabled(AWnd)) return false;
  return !HasChildStyle(AWnd) || IsWindowEnabledWithParents(GetParent(AWnd));
}

bool IsControlShowing(TWinControl* AControl) {
  return AControl && AControl->HandleAllocated() && IsWindowVisible(AControl->GetHandle());
}

TWinControl* FindControlFromWindow(HWND AWnd) {
  // Climbs from windows the framework doesn't know to the nearest one that belongs to a control.
  // GA_PARENT stays with real parents and does not jump to an owner.
  for (HWND wnd = AWnd; wnd; wnd = GetAncestor(wnd, GA_PARENT))
    if (TWinControl* control = FindControl(wnd)) return control;
  return nullptr;
}

TComponent* FindComponentOfClass(TComponent* AOwner, TClass AClass) {
  if (!AOwner) return nullptr;
  // Searches only components owned directly, in index order, and returns the first that has the
  // class or descends from it.
  for (int i = 0; i < AOwner->GetComponentCount(); ++i)
    if (TComponent* component = AOwner->GetComponent(i); component->InheritsFrom(AClass)) return component;
  return nullptr;
}

bool kxIsMdiChildForm(TCustomForm* AForm) {
  // A form open in the designer counts as neither MDI child nor MDI frame, whatever its style
  // property says.
  return AForm && !AForm->GetComponentState().Contains(csDesigning) && AForm->GetFormStyle() == fsMDIChild;
}

bool kxIsMdiFrameForm(TCustomForm* AForm) {
  return AForm && !AForm->GetComponentState().Contains(csDesigning) && AForm->GetFormStyle() == fsMDIForm;
}

String ReadWindowText(HWND AWnd) {
  // Longer texts are cut to 1023 characters, as the terminating null takes the last place.
  Char buffer[1024];
  int length = GetWindowTextW(AWnd, buffer, static_cast<int>(std::size(buffer)));
  return length > 0 ? String(buffer, static_cast<std::size_t>(length)) : String();
}

void SetWindowZOrder(HWND AWnd, HWND AInsertAfter, bool AActivate, UINT AFlags) {
  // Position and size are held back by these flags, so the zeros passed below have no effect.
  AFlags |= SWP_NOMOVE | SWP_NOSIZE;
  if (!AActivate) AFlags |= SWP_NOACTIVATE;
  SetWindowPos(AWnd, AInsertAfter, 0, 0, 0, 0, AFlags);
}

// WindowFromPoint passes over disabled windows. The descent below skips only invisible ones, so a
// disabled child can be found too.
HWND DeepestWindowAtPoint(const TPoint& P) {
  HWND wnd = WindowFromPoint(P);
  if (!wnd) return nullptr;
  POINT local = P;
  ScreenToClient(wnd, &local);
  for (;;) {
    HWND child = ChildWindowFromPointEx(wnd, local, CWP_SKIPINVISIBLE);
    if (!child || child == wnd) return wnd;
    // Each step looks for a child in the client coordinates of its parent, so the point is
    // converted before going one level down.
    MapWindowPoints(wnd, child, &local, 1);
    wnd = child;
  }
}

namespace {
// Null until a procedure is set; kxIsControlUnderMouseInActiveForm then does without it.
TWinControl* (*shown_popup_owner)() = nullptr;
} // namespace

void detail::set_shown_popup_owner_procedure(TWinControl* (*AProcedure)()) { shown_popup_owner = AProcedure; }

HWND kxFindRootChildWindow(HWND AWnd) {
  for (HWND wnd = AWnd; wnd; wnd = GetParent(wnd)) {
    // An MDI child form ends the climb although it has WS_CHILD, so controls inside it get that
    // form and not the frame.
    if (kxIsMdiChildForm(dynamic_cast<TCustomForm*>(FindControl(wnd))) || !HasChildStyle(wnd)) return wnd;
  }
  return AWnd;
}

bool kxIsControlUnderMouseInActiveForm(TWinControl* AControl) {
  if (!AControl || !AControl->HandleAllocated() || !Application || !Application->GetActive()) return false;
  const HWND wnd = AControl->GetHandle();
  // The control must own the nearest known window under the cursor; a child control lying over it
  // makes this fail.
  if (!IsWindowVisible(wnd) || FindControlFromWindow(WindowFromPoint(POINT(QueryCursorPos()))) != AControl)
    return false;
  const HWND root = kxFindRootChildWindow(wnd);
  auto* form = dynamic_cast<TCustomForm*>(FindControl(root));
  // With no form at the root, an active form or an MDI frame, the answer is yes. Any other
  // inactive form counts only while the reported owner of the shown pop-up sits in it.
  if (!form || form->GetActive() || kxIsMdiFrameForm(form)) return true;
  TWinControl* owner = shown_popup_owner ? shown_popup_owner() : nullptr;
  return owner && owner->HandleAllocated() && IsSameOrChildWindow(root, owner->GetHandle());
}

// --- rectangles and coordinates ------------------------------------------------------------------

TPoint QueryCursorPos() {
  POINT p{};
  return GetCursorPos(&p) ? TPoint(p) : TPoint();
}

TRect QueryClientRect(HWND AWnd) {
  RECT r{};
  return GetClientRect(AWnd, &r) ? TRect(r) : TRect();
}

TRect QueryWindowRect(HWND AWnd) {
  RECT r{};
  return GetWindowRect(AWnd, &r) ? TRect(r) : TRect();
}

TRect QueryControlWindowRect(TWinControl* AControl) {
  return AControl && AControl->HandleAllocated() ? QueryWindowRect(AControl->GetHandle()) : TRect();
}

TRect QueryControlWindowBounds(TWinControl* AControl) {
  // Keeps the size with the non-client area and moves it to the origin: a window from (100, 50) to
  // (300, 150) gives (0, 0, 200, 100).
  TRect r = QueryControlWindowRect(AControl);
  return TRect(0, 0, r.Width(), r.Height());
}

TRect kxQueryWindowBounds(HWND AWnd) {
  TRect r = QueryWindowRect(AWnd);
  return TRect(0, 0, r.Width(), r.Height());
}

// The distance from the window's corner to its client area. With the window at (100, 100) and the
// client origin at (108, 131) on the screen it is (8, 31).
TPoint kxClientAreaOffset(HWND AWnd) {
  POINT origin{0, 0};
  ClientToScreen(AWnd, &origin);
  TRect window = QueryWindowRect(AWnd);
  return TPoint(origin.x - window.Left, origin.y - window.Top);
}

void MapPointBetweenWindows(HWND AFrom, HWND ATo, TPoint& P) {
  POINT p = P;
  MapWindowPoints(AFrom, ATo, &p, 1);
  P = p;
}

void MapRectBetweenWindows(HWND AFrom, HWND ATo, TRect& R) {
  POINT corners[2] = {{R.Left, R.Top}, {R.Right, R.Bottom}};
  // Both corners go in one call: given exactly two points, MapWindowPoints treats them as a
  // rectangle and keeps left and right in order for mirrored windows.
  MapWindowPoints(AFrom, ATo, corners, 2);
  R = TRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void kxTranslatePointBetweenWindows(HWND AFrom, HWND ATo, const TPoint& P, TPoint& AResult) {
  AResult = P;
  MapPointBetweenWindows(AFrom, ATo, AResult);
}

void kxTranslateRectBetweenWindows(HWND AFrom, HWND ATo, const TRect& R, TRect& AResult, bool AClient) {
  AResult = R;
  if (AClient) {
    MapRectBetweenWindows(AFrom, ATo, AResult);
    return;
  }
  // Without AClient the rectangle counts from the windows' outer corners. From a window at (100,
  // 100) to one at (40, 70) it moves by (60, 30).
  TPoint from = QueryWindowRect(AFrom).TopLeft(), to = QueryWindowRect(ATo).TopLeft();
  AResult.Offset(from.X - to.X, from.Y - to.Y);
}

TPoint CursorPosInControl(TWinControl* AControl) {
  POINT p = QueryCursorPos();
  // Without a handle the point stays in screen coordinates.
  if (AControl && AControl->HandleAllocated()) ScreenToClient(AControl->GetHandle(), &p);
  return p;
}

TRect MonitorWorkArea(HMONITOR AMonitor) {
  // A null monitor stands for the primary one, whose work area the system parameter gives.
  if (!AMonitor) {
    RECT r{};
    return SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0) ? TRect(r) : TRect();
  }
  MONITORINFO info{};
  info.cbSize = sizeof info;
  return GetMonitorInfoW(AMonitor, &info) ? TRect(info.rcWork) : TRect();
}

TRect WorkAreaAtPoint(const TPoint& P) {
  // The nearest monitor is taken, so a point off every screen still gets a usable area.
  return MonitorWorkArea(MonitorFromPoint(P, MONITOR_DEFAULTTONEAREST));
}

void FitRectToWorkArea(TRect& R, const TPoint& P) {
  TRect area = WorkAreaAtPoint(P);
  // Right and bottom come first, so a rectangle larger than the area ends with its top left corner
  // visible. In an area 1920 wide, one from 1800 to 2000 moves to 1720 to 1920.
  if (R.Right > area.Right) R.Offset(area.Right - R.Right, 0);
  if (R.Bottom > area.Bottom) R.Offset(0, area.Bottom - R.Bottom);
  if (R.Left < area.Left) R.Offset(area.Left - R.Left, 0);
  if (R.Top < area.Top) R.Offset(0, area.Top - R.Top);
}

bool kxIsWindowSmallerThanWorkArea(HWND AWnd) {
  TRect area = MonitorWorkArea(MonitorFromWindow(AWnd, MONITOR_DEFAULTTOPRIMARY));
  TRect window = QueryWindowRect(AWnd);
  // One smaller dimension is enough: 2000 x 500 passes in an area of 1920 x 1040.
  return window.Width() < area.Width() || window.Height() < area.Height();
}

void kxSystemScrollBarSize(TSize& ASize) {
  ASize = TSize(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
}

// --- keyboard, mouse and characters --------------------------------------------------------------

WORD MouseKeysState() {
  // The high bit marks a key that is down, which makes the signed result negative. This is the
  // state at the moment of the call, not at that of the message being handled.
  auto down = [](int AKey) { return GetAsyncKeyState(AKey) < 0; };
  WORD result = 0;
  if (down(VK_LBUTTON)) result |= MK_LBUTTON;
  if (down(VK_RBUTTON)) result |= MK_RBUTTON;
  if (down(VK_SHIFT)) result |= MK_SHIFT;
  if (down(VK_CONTROL)) result |= MK_CONTROL;
  if (down(VK_MBUTTON)) result |= MK_MBUTTON;
  return result;
}

WORD ShiftStateToMouseKeys(TShiftState AShift) {
  // Alt and the double-click flag have no counterpart among these bits and are dropped.
  WORD result = 0;
  if (AShift.Contains(ssLeft)) result |= MK_LBUTTON;
  if (AShift.Contains(ssRight)) result |= MK_RBUTTON;
  if (AShift.Contains(ssShift)) result |= MK_SHIFT;
  if (AShift.Contains(ssCtrl)) result |= MK_CONTROL;
  if (AShift.Contains(ssMiddle)) result |= MK_MBUTTON;
  return result;
}

bool NoShiftKeys(TShiftState AShift) {
  // Mouse buttons and the double-click flag count as well as the keys.
  return (AShift * TShiftState{ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble}).Empty();
}

bool IsLeftButtonOnly(TShiftState AShift, bool AAllowDoubleClick) {
  if (!AShift.Contains(ssLeft)) return false;
  if (!(AShift * TShiftState{ssShift, ssAlt, ssCtrl, ssRight, ssMiddle}).Empty()) return false;
  return AAllowDoubleClick || !AShift.Contains(ssDouble);
}

bool kxIsCtrlPressed() { return GetAsyncKeyState(VK_CONTROL) < 0; }

UINT kxDoubleClickTime() { return GetDoubleClickTime(); }

bool IsWithinDragThreshold(const TPoint& ADownPos, int X, int Y) {
  int threshold = Mouse ? Mouse->GetDragThreshold() : 5;
  // The comparison is strict: with a threshold of 5 a move of 4 pixels is still within, one of 5
  // is not. Either axis alone can end it.
  return std::abs(X - ADownPos.X) < threshold && std::abs(Y - ADownPos.Y) < threshold;
}

Char CharFromVirtualKey(WORD AKey) {
  BYTE state[256];
  if (!GetKeyboardState(state)) return 0;
  Char buffer[2] = {};
  UINT scan = MapVirtualKeyW(AKey, MAPVK_VK_TO_VSC);
  // Uses the current keyboard state, so Shift and Caps Lock count. Anything but exactly one
  // character, such as a dead key, gives 0.
  return ToUnicode(AKey, scan, state, buffer, 2, 0) == 1 ? buffer[0] : Char(0);
}

bool kxIsNumberChar(Char C, int AKind) {
  // Judges one character without its place in the number. Signs and digits pass for each kind;
  // kind 1 adds the decimal separator, kind 2 that and the exponent letter.
  if (C == u'+' || C == u'-' || (char_type(C) & C1_DIGIT)) return true;
  if (AKind != 1 && AKind != 2) return false;
  if (C == FormatSettings.DecimalSeparator) return true;
  return AKind == 2 && (C == u'e' || C == u'E');
}

// The range test comes first and guards the table index.
bool kxIsNonCharacterKey(int AKey) { return AKey >= 0 && AKey < 256 && kNonCharacterKeys[AKey]; }

bool kxIsNonControlChar(Char C) { return (char_type(C) & C1_CNTRL) == 0; }

WORD kxAdjustKeyCode(WORD AKey) { return AKey; }

// --- painting ------------------------------------------------------------------------------------

namespace {

void paint_into(HWND AWnd, HDC DC) {
  // The DC goes in both parameters, which is the mark kxIsBufferedEraseMessage looks for.
  SendMessageW(AWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
  SendMessageW(AWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT);
}

// True only if the theme library is loaded and exports all three functions; otherwise
// PaintBuffered paints straight into the target.
bool buffered_paint_bound() {
  return qxUxThemeLibrary && GetProcAddress(qxUxThemeLibrary, "BeginBufferedPaint") &&
         GetProcAddress(qxUxThemeLibrary, "EndBufferedPaint") &&
         GetProcAddress(qxUxThemeLibrary, "BufferedPaintSetAlpha");
}

} // namespace

void PaintBuffered(HWND AWnd, HDC ATargetDC, const TRect& R, bool AKeepAlpha) {
  if (R.IsEmpty()) return;
  RECT target = R;
  HDC bufferDC = nullptr;
  HPAINTBUFFER buffer = nullptr;
  if (buffered_paint_bound()) {
    BP_PAINTPARAMS params{};
    params.cbSize = sizeof params;
    buffer = qxThemeBufferedPaintBegin(ATargetDC, &target, BPBF_TOPDOWNDIB, &params, &bufferDC);
  }
  if (!buffer || !bufferDC) {
    paint_into(AWnd, ATargetDC);
    return;
  }
  paint_into(AWnd, bufferDC);
  // GDI drawing does not maintain the alpha channel, so the buffer is made opaque unless the
  // caller wants the alpha as painted.
  if (!AKeepAlpha) qxThemeBufferedPaintAlpha(buffer, &target, 255);
  // The caret would be copied over with the buffer's pixels.
  bool focused = GetFocus() == AWnd;
  if (focused) HideCaret(AWnd);
  qxThemeBufferedPaintEnd(buffer, TRUE);
  // Hiding the caret is cumulative, so each HideCaret needs its ShowCaret.
  if (focused) ShowCaret(AWnd);
}

void kxPaintClientBuffered(HWND AWnd, bool AKeepAlpha) {
  // Paints the whole client area outside WM_PAINT and leaves the update region as it was.
  HDC DC = GetDC(AWnd);
  if (!DC) return;
  PaintBuffered(AWnd, DC, QueryClientRect(AWnd), AKeepAlpha);
  ReleaseDC(AWnd, DC);
}

void kxPaintUpdateBuffered(HWND AWnd, bool AKeepAlpha) {
  PAINTSTRUCT paint{};
  HDC DC = BeginPaint(AWnd, &paint);
  if (DC) PaintBuffered(AWnd, DC, TRect(paint.rcPaint), AKeepAlpha);
  // Pairs with BeginPaint even if there was no DC to paint with.
  EndPaint(AWnd, &paint);
}

void PaintThroughMemoryDC(TWinControl* AControl) {
  HWND wnd = AControl->GetHandle();
  PAINTSTRUCT paint{};
  HDC DC = BeginPaint(wnd, &paint);
  TRect r = paint.rcPaint;
  if (DC && !r.IsEmpty()) {
    HDC memoryDC = CreateCompatibleDC(DC);
    HBITMAP bitmap = CreateCompatibleBitmap(DC, r.Width(), r.Height());
    HGDIOBJ old = SelectObject(memoryDC, bitmap);
    // The bitmap is only as large as the update rectangle, so the origin is shifted to let the
    // control draw in its usual coordinates. For an update from (50, 20) to (150, 80) the bitmap
    // is 100 x 60 and client point (50, 20) lands on its first pixel. BitBlt below reads with the
    // same shifted coordinates.
    SetWindowOrgEx(memoryDC, r.Left, r.Top, nullptr);
    AControl->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memoryDC), 0);
    // With a DC in WParam the framework's paint handler draws into it instead of calling
    // BeginPaint itself.
    AControl->Perform(WM_PAINT, reinterpret_cast<WPARAM>(memoryDC), 0);
    BitBlt(DC, r.Left, r.Top, r.Width(), r.Height(), memoryDC, r.Left, r.Top, SRCCOPY);
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(memoryDC, old);
    DeleteObject(bitmap);
    DeleteDC(memoryDC);
  }
  EndPaint(wnd, &paint);
}

bool kxIsBufferedEraseMessage(const TMessage& AMessage) {
  return AMessage.Msg == WM_ERASEBKGND && AMessage.WParam != 0 &&
         AMessage.WParam == static_cast<WPARAM>(AMessage.LParam);
}

bool kxVisualThemesEnabled() { return qxAreThemesAvailable(); }

void kxInvalidateControlArea(TWinControl* AControl, bool AInvalidateSelf, bool AWithChildren) {
  if (!AControl || !AControl->HandleAllocated()) return;
  if (TWinControl* parent = AControl->GetParent()) parent->Perform(CM_INVALIDATE, 1, 0);
  if (AInvalidateSelf)
    InvalidateRect(AControl->GetHandle(), nullptr, !AControl->GetControlStyle().Contains(csOpaque));
  if (!AWithChildren) return;
  for (int i = 0; i < AControl->GetControlCount(); ++i) {
    TControl* child = AControl->GetControl(i);
    bool transparent;
    // A child that implements the interface answers for itself. Otherwise only a windowed child
    // can count as transparent, if it is not opaque or shows its parent's background.
    if (auto* query = dynamic_cast<IkxTransparentControl*>(child))
      transparent = query->IsTransparent();
    else
      transparent =
          dynamic_cast<TWinControl*>(child) && (!child->GetControlStyle().Contains(csOpaque) ||
                                                child->GetControlStyle().Contains(csParentBackground));
    if (!transparent) continue;
    // A windowed child's own invalidation would tell this control again, and round it would go.
    auto* windowed = dynamic_cast<TWinControl*>(child);
    if (windowed && windowed->HandleAllocated())
      InvalidateRect(windowed->GetHandle(), nullptr, !windowed->GetControlStyle().Contains(csOpaque));
    else if (!windowed)
      child->Invalidate();
  }
}

// --- designer and components ---------------------------------------------------------------------

void kxSetDesignerModified(TComponent* AComponent) {
  if (!AComponent || !designing_and_settled(AComponent)) return;
  // For a control the whole parent chain must be settled too; one parent still loading keeps the
  // designer from being told.
  if (auto* control = dynamic_cast<TControl*>(AComponent))
    for (TWinControl* parent = control->GetParent(); parent; parent = parent->GetParent())
      if (!designing_and_settled(parent)) return;
  // The designer belongs to the root of the ownership; at run time no root has one to tell.
  if (IDesignerNotify* designer = AComponent->FindRootDesigner()) designer->Modified();
}

String kxComponentNamePath(TComponent* AComponent) {
  if (!AComponent || AComponent->GetName().empty()) return String();
  String result = AComponent->GetName();
  // Owners are put in front until one is missing or has no name: Edit1 owned by Frame1, owned by
  // Form1, gives Form1.Frame1.Edit1.
  for (TComponent* owner = AComponent->GetOwner(); owner && !owner->GetName().empty();
       owner = owner->GetOwner())
    result = owner->GetName() + u"." + result;
  return result;
}
