/*
 * Takes over the messages of windows and paints them with a skin: plain child windows get a
 * skinned background, while forms, frames and MDI clients also get a skinned frame, window region
 * and scroll bars. A controller owns a view info that measures and a painter that draws from it,
 * so geometry is recalculated before a frame is drawn. For top-level kinds WndProc offers a
 * message to HandleSkinMessage first; if that declines, default processing runs between
 * PreProcessMessage and PostProcessMessage. Default processing and notifications can run
 * application code that destroys the window and the controller, so an object_watch is checked
 * before members are touched again.
 */
#include "skins/qxSkinsFormController.h"

#include "controls/kxControlsRoutines.h"
#include "controls/kxControlsWindowProc.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphics.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "skins/qxSkinsForm.h"
#include "skins/qxSkinsLookAndFeelPainter.h"
#include "skins/qxSkinsStdControls.h"

KX_CLASS_INFO(TqxSkinCustomController) {}
KX_CLASS_INFO(TqxSkinCustomFormController) {}
KX_CLASS_INFO(TqxSkinFormController) {}
KX_CLASS_INFO(TqxSkinMDIClientController) {}
KX_CLASS_INFO(TqxSkinFrameController) {}

// --- child windows painted by their controller ---------------------------------------------------------

TqxSkinCustomController::TqxSkinCustomController(HWND AHandle) : TqxSkinWinController(AHandle) {}

// Links to this object are cleared before its parts go, and the painter is freed before the view
// info it was built on.
TqxSkinCustomController::~TqxSkinCustomController() {
  kxNilObjectLinks(this);
  FreeAndNil(FPainter);
  FreeAndNil(FViewInfo);
}

// The view info and the painter exist before the window is bound.
void TqxSkinCustomController::AfterConstruction() {
  // The view info comes first because CreatePainter hands it to the painter.
  FViewInfo = GetViewInfoClass().Create(this);
  FPainter = CreatePainter();
  inherited::AfterConstruction();
}

TqxSkinCustomControlViewInfoClass TqxSkinCustomController::GetViewInfoClass() {
  return TqxSkinCustomControlViewInfo::StaticClass();
}

TqxSkinCustomControlPainter* TqxSkinCustomController::CreatePainter() {
  return NewObject<TqxSkinCustomControlPainter>(FViewInfo, false);
}

// Paint and erase are taken over while the skin is in use. Whatever no handler finished goes to
// DefWndProc, so an unskinned window behaves as it did before.
void TqxSkinCustomController::WndProc(TMessage& AMessage) {
  bool done = false;
  if (UseSkin()) {
    if (AMessage.Msg == WM_PAINT)
      done = HandleWmPaint(AMessage);
    else if (AMessage.Msg == WM_ERASEBKGND)
      done = HandleWmEraseBkgnd(AMessage);
  }
  if (!done) DefWndProc(AMessage);
}

void TqxSkinCustomController::DrawBackground(HDC DC) {
  if (!FPainter) return;
  FPainter->BeginPaint(DC);
  // Drawing may show the parent's background and so run foreign paint code. If that frees the
  // controller, FPainter is gone too and EndPaint must be skipped.
  detail::object_watch alive(this);
  FPainter->DrawBackground();
  if (alive.alive()) FPainter->EndPaint();
}

bool TqxSkinCustomController::HandleWmEraseBkgnd(TMessage& AMessage) {
  // Claims the erase without drawing anything; the background arrives with WM_PAINT, which avoids
  // a flash between the two.
  AMessage.Result = 1;
  return true;
}

bool TqxSkinCustomController::HandleWmPaint(TMessage& AMessage) {
  // A non-zero WParam is a DC supplied by the caller: the content goes straight there, without
  // BeginPaint and EndPaint, which belong to the window's own update region.
  if (AMessage.WParam) {
    DrawContent(reinterpret_cast<HDC>(AMessage.WParam));
  } else {
    // The content shows the parent's background, whose paint handler may free this controller.
    const HWND wnd = FHandle;
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(wnd, &paint);
    DrawContent(dc);
    // Works from the local handle and paint structure, so the BeginPaint is matched even when
    // DrawContent has freed the controller.
    EndPaint(wnd, &paint);
  }
  AMessage.Result = 0;
  return true;
}

// --- top-level windows ---------------------------------------------------------------------------------

namespace {

// The macros keep the sign of each half, which matters on monitors left of or above the primary
// one: 0x0010FFF6 gives X = -10 and Y = 16, where a plain low word would give 65526.
TPoint message_point(LPARAM ALParam) { return TPoint(GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)); }

// Keeps the window's style without WS_VISIBLE while it lives, so that default processing draws
// nothing of the system's frame.
class HiddenStyle {
public:
  explicit HiddenStyle(HWND AWnd) : FWnd(AWnd), FStyle(GetWindowLongW(AWnd, GWL_STYLE)) {
    // The style is changed directly, without ShowWindow, so the window stays on the screen. A
    // window that was already hidden is left alone here and in the destructor.
    if (FStyle & WS_VISIBLE) SetWindowLongW(FWnd, GWL_STYLE, FStyle & ~LONG(WS_VISIBLE));
  }
  ~HiddenStyle() {
    // Reads the style afresh and adds back the one bit, so other style changes made during default
    // processing survive.
    if (FStyle & WS_VISIBLE) SetWindowLongW(FWnd, GWL_STYLE, GetWindowLongW(FWnd, GWL_STYLE) | WS_VISIBLE);
  }
  HiddenStyle(const HiddenStyle&) = delete;
  HiddenStyle& operator=(const HiddenStyle&) = delete;

private:
  HWND FWnd;
  LONG FStyle;
};

} // namespace

// The view info goes last, because the painter was created on it.
TqxSkinCustomFormController::~TqxSkinCustomFormController() {
  kxNilObjectLinks(this);
  TObject::Free(FScrollBarsController);
  TObject::Free(FPainter);
  TObject::Free(FViewInfo);
}

void TqxSkinCustomFormController::AfterConstruction() {
  FViewInfo = NewObject<TqxSkinFormNonClientAreaInfo>(this);
  FPainter = NewObject<TqxSkinFormPainter>(FViewInfo);
  FScrollBarsController = NewObject<TqxSkinFormScrollBarsController>(this);
  inherited::AfterConstruction();
  // Posted rather than called, so the labels are treated on a later turn of the message loop and
  // not in the middle of construction. WndProc handles this message before it asks UseSkin.
  if (FHandle && IsMessageDlgWindow(FHandle)) PostMessageW(FHandle, QXSM_UPDATELABELS, 0, 0);
}

// Until AfterConstruction has created the view info the window counts as unskinned, which sends
// messages to DefWndProc instead of to handlers that need it.
bool TqxSkinCustomFormController::UseSkin() { return inherited::UseSkin() && FViewInfo; }

void TqxSkinCustomFormController::Unhook() {
  // The window gets its own system menu back in the library's form.
  if (GetIsHooked() && FViewInfo) FViewInfo->BuildSystemMenu(GetSystemMenu(FHandle, FALSE));
  inherited::Unhook();
}

// The inherited refresh can end in the controller's destruction, hence the watch before the
// caption is updated.
void TqxSkinCustomFormController::RefreshController() {
  detail::object_watch alive(this);
  inherited::RefreshController();
  if (alive.alive() && FViewInfo) FViewInfo->UpdateFormCaption();
}

// Setting the region changes the frame as well: a window with a border has its frame
// recalculated and redrawn once, with the region, not once before it and once for each setting.
void TqxSkinCustomFormController::Refresh() {
  // Without a skin the window is refreshed the inherited way, the painter's cache is emptied and a
  // region set earlier is taken off, so the window does not keep the skin's outline. FViewInfo is
  // tested again because the first condition also lets a nil one in here.
  if (!FViewInfo || !FHandle || !UseSkin()) {
    inherited::Refresh();
    if (!FViewInfo) return;
    FPainter->FlushCache();
    if (FHandle) ResetWindowRegion(false);
    return;
  }
  // What the painter cached belongs to the old look. The size type and system menu are brought up
  // to date before the calculation, and the region comes last because it is built from the
  // calculated bounds.
  FPainter->FlushCache();
  FViewInfo->ChangeSizeType(IsZoomed(FHandle) ? SIZE_MAXIMIZED : SIZE_RESTORED);
  FViewInfo->ResetSystemMenu();
  CalculateViewInfo();
  // Without a border ApplyWindowRegion sets no region and so redraws nothing by itself; the
  // inherited refresh does the work in that case.
  if (!FViewInfo->HasBorder()) inherited::Refresh();
  ApplyWindowRegion(true);
}

void TqxSkinCustomFormController::MouseLeave() {
  // Forced, so the frame is recalculated and drawn even if no icon changed its state; UpdateWindow
  // then paints what is still waiting.
  UpdateHotState(true);
  if (FHandle) UpdateWindow(FHandle);
}

void TqxSkinCustomFormController::CalculateViewInfo() {
  if (FHandle) FViewInfo->Calculate();
}

void TqxSkinCustomFormController::DrawWindowBackground(HDC DC) {
  // A false BeginPaint means there is nothing to draw and no EndPaint is due. After a true one
  // EndPaint runs on the exception path as well, since the painter would otherwise stay in its
  // painting state.
  if (!FPainter->BeginPaint(DC)) return;
  try {
    FPainter->DrawWindowBackground();
  } catch (...) {
    FPainter->EndPaint();
    throw;
  }
  FPainter->EndPaint();
}

void TqxSkinCustomFormController::DrawWindowBorder(HDC DC) {
  // A nil DC stands for the window's own. Between WM_SHOWWINDOW and the next WM_NCPAINT such
  // drawing is skipped, as the whole frame is about to be painted; a DC given by the caller, as
  // for WM_PRINT, is still served.
  if (!DC && FFramePending) return;
  if (!FPainter->BeginPaint(DC)) return;
  try {
    FPainter->DrawWindowBorder();
  } catch (...) {
    FPainter->EndPaint();
    throw;
  }
  FPainter->EndPaint();
}

void TqxSkinCustomFormController::DrawWindowScrollArea(HDC DC) {
  if (!FPainter->BeginPaint(DC)) return;
  try {
    FPainter->DrawWindowScrollArea();
  } catch (...) {
    FPainter->EndPaint();
    throw;
  }
  FPainter->EndPaint();
}

void TqxSkinCustomFormController::LockRedraw() {
  // Calls nest: the first lock turns drawing off and the last unlock turns it on, so two locks and
  // one unlock leave it off. DefWindowProcW is called directly, which keeps WM_SETREDRAW from
  // passing through the window's own procedure.
  if (FLockRedrawCount++ == 0) DefWindowProcW(FHandle, WM_SETREDRAW, FALSE, 0);
}

void TqxSkinCustomFormController::UnlockRedraw() {
  // Turning redraw on invalidates nothing; a caller that changed the look meanwhile has to ask for
  // the repaint itself.
  if (--FLockRedrawCount == 0) DefWindowProcW(FHandle, WM_SETREDRAW, TRUE, 0);
}

void TqxSkinCustomFormController::UpdateSizeType() {
  FViewInfo->ChangeSizeType(IsZoomed(FHandle) ? SIZE_MAXIMIZED : SIZE_RESTORED);
  FViewInfo->ResetSystemMenu();
  UpdateWindowRegion();
}

void TqxSkinCustomFormController::UpdateWindowRegion() { ApplyWindowRegion(false); }

void TqxSkinCustomFormController::ApplyWindowRegion(bool AForce) {
  // A window whose border is not skinned must not keep a region from an earlier state.
  if (!FViewInfo->HasBorder()) {
    ResetWindowRegion(true);
    return;
  }
  HRGN region = CreateRectRgnIndirect(FViewInfo->FWindowBounds.AsRECT());
  // A maximized window shows nothing of the frame that hangs off its monitor.
  if (FViewInfo->IsZoomed() && !FViewInfo->HasSizeConstraints() && !FViewInfo->HasParent()) {
    TRect bounds;
    // Gives nil when the window touches no monitor; the desktop window's rectangle then stands in.
    if (HMONITOR monitor = MonitorFromWindow(FHandle, MONITOR_DEFAULTTONULL)) {
      MONITORINFO info{};
      info.cbSize = sizeof info;
      GetMonitorInfoW(monitor, &info);
      bounds = info.rcMonitor;
    } else {
      ::GetWindowRect(GetDesktopWindow(), bounds.AsRECT());
    }
    // Window regions are measured from the window's top left corner, so the screen rectangle is
    // shifted. A window at (-8, -8) on a 1920 x 1080 monitor gets (8, 8, 1928, 1088), and the
    // intersection cuts off the 8 pixels that hang over on the left and top.
    bounds.Offset(-FViewInfo->GetWindowRect().Left, -FViewInfo->GetWindowRect().Top);
    HRGN monitor_region = CreateRectRgnIndirect(bounds.AsRECT());
    CombineRgn(region, region, monitor_region, RGN_AND);
    DeleteObject(monitor_region);
  }
  // The same region again would only recalculate and redraw the whole window for nothing.
  if (!AForce && FHasRegion && SameAsWindowRegion(region)) {
    // This region was not handed to the window, so it still has to be deleted here.
    DeleteObject(region);
    return;
  }
  // The system owns the region from here on: it must be neither deleted nor used again.
  SetWindowRgn(FHandle, region, TRUE);
  FHasRegion = true;
}

bool TqxSkinCustomFormController::SameAsWindowRegion(HRGN ARegion) const {
  // GetWindowRgn copies into a region that already exists, hence the empty one. It returns ERROR
  // for a window without a region, which counts as different.
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  const bool same = GetWindowRgn(FHandle, current) != ERROR && EqualRgn(current, ARegion);
  DeleteObject(current);
  return same;
}

void TqxSkinCustomFormController::ResetWindowRegion(bool ARepaint) {
  // FHasRegion records that this controller set the region, so a region the application gave its
  // window is not removed. It is cleared before SetWindowRgn, so a call that comes back through
  // the window's messages finds nothing left to do.
  if (!FHasRegion) return;
  FHasRegion = false;
  SetWindowRgn(FHandle, nullptr, FALSE);
  if (ARepaint) PostMessageW(FHandle, QXSM_REDRAWFRAME, 0, 0);
}

void TqxSkinCustomFormController::UpdateLabels() {
  TCustomForm* form = GetForm();
  if (!form) return;
  TColor color = FPainter->GetFormContentTextColor();
  for (int i = form->GetControlCount() - 1; i >= 0; --i) {
    auto* label = dynamic_cast<TCustomLabel*>(form->GetControl(i));
    if (!label) continue;
    // With clDefault as the content text colour the labels keep their own. They become transparent
    // either way, to let the form's background through. Labels inside other containers are not
    // reached, as the loop covers the form's direct controls.
    if (color != clDefault) label->GetFont()->SetColor(color);
    label->SetTransparent(true);
  }
}

// Brings the hot icon or scroll bar part in line with the cursor and redraws the frame if
// something changed or AForce is set. The result tells the caller whether there was a change, and
// thus whether the frame has already been drawn.
bool TqxSkinCustomFormController::UpdateHotState(bool AForce) {
  FScrollBarsController->MouseMove(FViewInfo->ClientCursorPos());
  bool changed = FViewInfo->CalculateIconStates();
  TqxSkinFormIconInfo* hot = FViewInfo->GetIconInfoList()->FIconHot;
  const TPoint origin = FViewInfo->GetWindowRect().TopLeft();
  if (hot) {
    // Hit bounds are relative to the window while tracking takes screen coordinates: an icon at
    // 100 to 130 in a window whose left edge is at 400 is tracked from 500 to 530.
    TRect bounds = hot->FHitBounds;
    bounds.Offset(origin.X, origin.Y);
    StartMouseTracking(nullptr, bounds, this);
  } else if (TqxSkinFormScrollBarPartViewInfo* part = FScrollBarsController->GetHotPart()) {
    changed = !IsMouseTrackingActive(this);
    TRect bounds = part->GetBounds();
    bounds.Offset(origin.X, origin.Y);
    StartMouseTracking(nullptr, bounds, this);
  } else {
    // Tracking that is still active means something was hot until now, so the frame has to be
    // drawn once more without it. This must be asked before the tracking is stopped.
    changed = changed || IsMouseTrackingActive(this);
    StopMouseTracking(this);
  }
  if (AForce || changed) {
    CalculateViewInfo();
    DrawWindowBorder(nullptr);
  }
  return changed;
}

void TqxSkinCustomFormController::ShowSystemMenu(const TPoint& P, const TRect& AExcludeRect, int AAlignment) {
  if (FViewInfo->NativeBorderWidth()) PostMessageW(FHandle, QXSM_REDRAWFRAME, 0, 0);
  TPMPARAMS params{};
  params.cbSize = sizeof params;
  params.rcExclude = AExcludeRect;
  // TPM_RETURNCMD makes the call return the chosen command instead of sending it; it is posted as
  // WM_SYSCOMMAND below. An alignment of 1 puts the menu's bottom edge at P, so it opens upwards.
  UINT flags = TPM_RETURNCMD | (AAlignment == 1 ? TPM_BOTTOMALIGN : 0);
  // The menu runs its own message loop, in which the window and this controller may go; from here
  // on the local handle is used and no member.
  HWND wnd = FHandle;
  int command = TrackPopupMenuEx(GetSystemMenu(wnd, FALSE), flags, P.X, P.Y, wnd,
                                 AExcludeRect.IsEmpty() ? nullptr : &params);
  PostMessageW(wnd, WM_SYSCOMMAND, WPARAM(command), 0);
}

void TqxSkinCustomFormController::WndProc(TMessage& AMessage) {
  // These messages are handled whether or not the skin is in use, so the caption, the theme state
  // and the labels stay current while it is off.
  switch (AMessage.Msg) {
  case WM_SETTEXT:
    HandleWmSetText(AMessage);
    return;
  case WM_THEMECHANGED:
    FViewInfo->ResetThemeActive();
    return;
  case QXSM_UPDATELABELS:
    UpdateLabels();
    return;
  default:
    break;
  }
  if (!UseSkin()) {
    DefWndProc(AMessage);
    return;
  }
  // True ends the message. NCMouseUp and the WM_CAPTURECHANGED case also answer true when the
  // controller was freed on the way, because the code below would use it.
  if (HandleSkinMessage(AMessage)) return;
  detail::object_watch alive(this);
  PreProcessMessage(AMessage);
  DefWndProc(AMessage);
  if (alive.alive()) PostProcessMessage(AMessage);
}

void TqxSkinCustomFormController::PreProcessMessage(TMessage& AMessage) {
  switch (AMessage.Msg) {
  // The scroll area is measured and drawn before the window's own painting.
  case WM_PAINT:
    HandleWmPaint(AMessage);
    break;
  case WM_QUERYOPEN:
  case WM_EXITMENULOOP:
    FViewInfo->ResetSystemMenu();
    break;
  case WM_SHOWWINDOW:
    // The posted redraw repaints the whole frame: until it is painted, drawing it is in vain.
    if (AMessage.WParam) FFramePending = true;
    PostMessageW(FHandle, QXSM_REDRAWFRAME, 0, 0);
    break;
  case WM_NCCREATE:
    ResetWindowRegion(true);
    CalculateViewInfo();
    break;
  default:
    break;
  }
}

void TqxSkinCustomFormController::PostProcessMessage(TMessage& AMessage) {
  switch (AMessage.Msg) {
  // Done after default processing, so the window still sees its own destruction through the
  // controller. The skin painter is just let go of, not freed.
  case WM_DESTROY:
    FLookAndFeelPainter = nullptr;
    Unhook();
    break;
  case WM_MDIDESTROY:
    if (AMessage.WParam == 0) {
      FLookAndFeelPainter = nullptr;
      Unhook();
    }
    break;
  case WM_SIZE:
    HandleWmSize(AMessage);
    break;
  case WM_WINDOWPOSCHANGED:
    HandleWmWindowPosChanged(AMessage);
    break;
  case WM_HSCROLL:
  case WM_VSCROLL:
    // Comes after default processing, when the window has taken its new scroll position.
    RedrawFrame(true);
    break;
  case WM_PRINT:
    HandleWmPrint(AMessage);
    break;
  default:
    break;
  }
}

bool TqxSkinCustomFormController::HandleSkinMessage(TMessage& AMessage) {
  // Set by a press on the frame. Default processing of such a press may stay in a modal loop, so
  // the next message to arrive here, even inside that loop, draws the skinned frame again.
  if (FForceRedraw) {
    FForceRedraw = false;
    DrawWindowBorder(nullptr);
  }
  switch (AMessage.Msg) {
  case WM_ACTIVATE:
  case WM_MOUSEACTIVATE:
    HandleWmActivate(AMessage);
    return true;
  case WM_ERASEBKGND:
    HandleWmEraseBkgnd(AMessage);
    return true;
  case KXM_QUERYCLIENTFILL:
    AMessage.Result = AMessage.LParam ? ClientFill(*reinterpret_cast<TkxClientFillQuery*>(AMessage.LParam)) : 0;
    return true;
  case 0x003F: {
    // Default processing goes first and may free the controller; the full refresh follows if it
    // did not.
    detail::object_watch alive(this);
    DefWndProc(AMessage);
    if (alive.alive()) Refresh();
    return true;
  }
  case WM_CONTEXTMENU:
    return HandleWmContextMenu(AMessage);
  case WM_NCCALCSIZE:
    HandleWmNcCalcSize(AMessage);
    return true;
  case WM_NCHITTEST:
    return HandleWmNcHitTest(AMessage);
  case WM_NCPAINT:
    HandleWmNcPaint(AMessage);
    return true;
  case WM_NCACTIVATE:
    HandleWmNcActivate(AMessage);
    return true;
  case WM_SYNCPAINT:
  case 0x00AE:
  case 0x00AF:
    DrawWindowBorder(nullptr);
    return true;
  case WM_NCMOUSEMOVE:
    // On a change UpdateHotState has already drawn the frame. Otherwise default processing gets
    // HTNOWHERE in place of the real hit code, so the system finds no caption button to highlight,
    // and the frame is drawn afterwards.
    if (!UpdateHotState(false)) {
      AMessage.WParam = HTNOWHERE;
      detail::object_watch alive(this);
      DefWndProc(AMessage);
      if (alive.alive()) DrawWindowBorder(nullptr);
    }
    return true;
  case WM_NCLBUTTONDOWN:
  case WM_NCLBUTTONDBLCLK:
    HandleWmNcLButtonDown(AMessage);
    return true;
  case WM_NCLBUTTONUP:
    return NCMouseUp(FViewInfo->ClientCursorPos());
  case WM_SYSCOMMAND:
    HandleWmSysCommand(AMessage);
    return true;
  case WM_INITMENU:
    HandleWmInitMenu(AMessage);
    return true;
  case WM_LBUTTONDOWN:
    // A press in the client area means that an earlier press on a caption icon is over; the
    // message itself goes on to the window.
    ForgetIconPress();
    return false;
  case WM_MOUSEMOVE:
    // A caption button's press let go off the window ends unseen: the next mouse message tells.
    if (!(AMessage.WParam & MK_LBUTTON)) ForgetIconPress();
    if (!FScrollBarsController->GetScrolling()) return false;
    FScrollBarsController->MouseMove(FViewInfo->ClientCursorPos());
    return true;
  case WM_LBUTTONUP:
    // The release belongs to the skin's bars just while they scroll; otherwise the window receives
    // it as usual.
    if (!FScrollBarsController->GetScrolling()) return false;
    ScrollBarsMouseUp();
    return true;
  case WM_CAPTURECHANGED:
    // As a standard scroll bar, the bars end their scrolling when another window takes the mouse.
    if (FScrollBarsController->GetScrolling() && reinterpret_cast<HWND>(AMessage.LParam) != FHandle) {
      detail::object_watch alive(this);
      ScrollBarsMouseUp();
      if (!alive.alive()) return true;
    }
    return false;
  case 0x0313: // the task bar asks for the system menu
    HandleWmPopupSystemMenu(AMessage);
    return true;
  default:
    return HandlePrivateMessage(AMessage);
  }
}

bool TqxSkinCustomFormController::HandlePrivateMessage(TMessage& AMessage) {
  switch (AMessage.Msg) {
  // Frame redraws are posted from several handlers and arrive here on a later turn of the message
  // loop, once the system has done its own drawing for the message that asked.
  case QXSM_REDRAWFRAME:
    RedrawFrame(false);
    return true;
  case QXSM_UPDATECAPTION:
    FViewInfo->UpdateFormCaption();
    DrawWindowBorder(nullptr);
    return true;
  case QXSM_UPDATEREGION:
    UpdateSizeType();
    return true;
  default:
    return false;
  }
}

// A press on a bar part scrolls at once: the window's handler may free the controller meanwhile.
bool TqxSkinCustomFormController::NCMouseDown(TPoint P) {
  TqxSkinFormIconInfoList* icons = FViewInfo->GetIconInfoList();
  icons->MouseDown(P);
  detail::object_watch alive(this);
  FScrollBarsController->MouseDown(P);
  if (!alive.alive()) return true;
  // True when a caption icon or a scroll bar took the press.
  return icons->FIconPressed != nullptr || FScrollBarsController->GetScrolling();
}

void TqxSkinCustomFormController::ForgetIconPress() {
  TqxSkinFormIconInfoList* icons = FViewInfo->GetIconInfoList();
  if (!icons->FIconPressed) return;
  // Drops the press without running the icon's command, and draws only if an icon looks different
  // as a result.
  icons->FIconPressed = nullptr;
  if (icons->CalculateStates()) DrawWindowBorder(nullptr);
}

void TqxSkinCustomFormController::ScrollBarsMouseUp() {
  detail::object_watch alive(this);
  FScrollBarsController->MouseUp(FViewInfo->ClientCursorPos());
  if (alive.alive()) UpdateHotState(true);
}

// Ends a press on a bar or caption icon. False leaves the release to default processing: no icon
// was hit, or it was the help icon. A disabled icon swallows the release.
bool TqxSkinCustomFormController::NCMouseUp(TPoint P) {
  detail::object_watch alive(this);
  FScrollBarsController->MouseUp(P);
  if (!alive.alive()) return true;
  TqxSkinFormIconInfo* icon = nullptr;
  FViewInfo->GetIconInfoList()->MouseUp(P, icon);
  UpdateHotState(true);
  if (!icon) return false;
  if (!icon->GetEnabled()) return true;
  if (icon->FIconType == sfiHelp) return false;
  // The command may close the window and free the controller, so it is sent last, after the hot
  // state has been drawn, and no member is used after it.
  SendMessageW(FHandle, WM_SYSCOMMAND, icon->GetCommand(), 0);
  return true;
}

void TqxSkinCustomFormController::HandleWmActivate(TMessage& AMessage) {
  // Default processing goes first, because its result is the answer to the message; the frame is
  // drawn over whatever it painted.
  detail::object_watch alive(this);
  DefWndProc(AMessage);
  if (alive.alive()) DrawWindowBorder(nullptr);
}

bool TqxSkinCustomFormController::HandleWmContextMenu(TMessage& AMessage) {
  TPoint p = message_point(AMessage.LParam);
  int code = FViewInfo->GetHitTest(p, 0);
  // Outside the caption and the system icon the message goes on, so the controls' own context
  // menus still work.
  if (code != HTCAPTION && code != HTSYSMENU) return false;
  ShowSystemMenu(p, TRect(), 0);
  AMessage.Result = 0;
  return true;
}

void TqxSkinCustomFormController::HandleWmEraseBkgnd(TMessage& AMessage) {
  HDC DC = reinterpret_cast<HDC>(AMessage.WParam);
  if (!DC) return;
  int saved = SaveDC(DC);
  TCustomForm* form = GetForm();
  // Leaving out opaque children saves painting what they cover and avoids flicker. A buffered
  // erase or a paint copy needs the complete background, so there nothing is left out.
  if (!kxIsBufferedEraseMessage(AMessage) && FWinControl &&
      !(form && form->GetControlState().Contains(csPaintCopy)))
    qxSkinExcludeOpaqueChildren(FWinControl, DC);
  DrawWindowBackground(DC);
  AMessage.Result = 1;
  RestoreDC(DC, saved);
}

// The print erases the client with the skin's content and adds what the form paints itself.
LRESULT TqxSkinCustomFormController::ClientFill(TkxClientFillQuery& AQuery) {
  // Answers with one plain colour for the asked rectangle, or kxcfUnknown where that cannot be
  // vouched for: the form paints itself, carries its own controller, is an MDI form or is being
  // designed, or a windowless child lies in the rectangle.
  TCustomForm* form = GetForm();
  if (!form || FSkinForm || !FPainter || !FPainter->GetPainterInfo() || form->GetFormStyle() == fsMDIForm ||
      form->GetOnPaint() || form->GetComponentState().Contains(csDesigning))
    return kxcfUnknown;
  if (kxWindowlessChildIn(form, AQuery.Rect)) return kxcfUnknown;
  // The content is drawn in window coordinates, clipped to the client.
  const TRect client = FViewInfo->FClientBounds;
  TRect box = AQuery.Rect;
  // From client to window coordinates: with the client at (8, 31), the rectangle (10, 10, 50, 20)
  // becomes (18, 41, 58, 51). It must then lie wholly inside both the client and the skin's
  // content.
  box.Offset(client.Left, client.Top);
  if (box.Left < client.Left || box.Top < client.Top || box.Right > client.Right || box.Bottom > client.Bottom)
    return kxcfUnknown;
  const TRect content = FViewInfo->ContentRect();
  if (box.Left < content.Left || box.Top < content.Top || box.Right > content.Right || box.Bottom > content.Bottom)
    return kxcfUnknown;
  AQuery.Color = qxSkinElementPlainFill(FPainter->GetFormContent(), content, box);
  // A zero colour means that no single plain fill was found.
  return AQuery.Color ? kxcfColor : kxcfUnknown;
}

void TqxSkinCustomFormController::HandleWmInitMenu(TMessage& AMessage) {
  HMENU menu = GetSystemMenu(FHandle, FALSE);
  // The message is redirected to the system menu, which is rebuilt before the application's
  // handlers see it, so they can still alter the entries.
  AMessage.WParam = reinterpret_cast<WPARAM>(menu);
  HiddenStyle hidden(FHandle);
  FViewInfo->BuildSystemMenu(menu);
  if (NotifyPopupSysMenu(menu)) DefWndProc(AMessage);
}

void TqxSkinCustomFormController::HandleWmNcActivate(TMessage& AMessage) {
  FViewInfo->SetActive(AMessage.WParam != 0);
  // A child window needs the system's own handling, which runs with WS_VISIBLE off so that no
  // native caption shows. Otherwise default processing is skipped, and 1 lets the activation
  // change proceed.
  if (FViewInfo->IsChild()) {
    HiddenStyle hidden(FHandle);
    AMessage.Result = DefWindowProcW(FHandle, WM_NCACTIVATE, AMessage.WParam, AMessage.LParam);
  } else {
    AMessage.Result = 1;
  }
  // The active MDI child follows the activation of its main window, so both captions show the same
  // state.
  if (TCustomForm* child = TqxSkinFormHelper::GetActiveMDIChild(FHandle))
    if (child->HandleAllocated()) SendMessageW(child->GetHandle(), WM_NCACTIVATE, AMessage.WParam, 0);
  DrawWindowBorder(nullptr);
}

void TqxSkinCustomFormController::HandleWmNcLButtonDown(TMessage& AMessage) {
  FForceRedraw = true;
  detail::object_watch alive(this);
  NCMouseDown(FViewInfo->ClientCursorPos());
  if (alive.alive()) {
    TqxSkinFormIconInfo* pressed = FViewInfo->GetIconInfoList()->FIconPressed;
    // Decided after NCMouseDown, which sets the pressed icon. Scroll bars and icons other than
    // sfiMenu are handled by the skin; default processing would start the system's own tracking of
    // them. The rest, such as moving and sizing, needs it.
    bool own = AMessage.WParam == HTHSCROLL || AMessage.WParam == HTVSCROLL ||
               (pressed && pressed->FIconType != sfiMenu);
    if (!own) DefWndProc(AMessage);
  }
  if (alive.alive()) {
    UpdateHotState(true);
    DrawWindowBorder(nullptr);
  }
  AMessage.Result = 0;
}

void TqxSkinCustomFormController::HandleWmNcCalcSize(TMessage& AMessage) {
  auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(AMessage.LParam);
  // Kept before default processing, which replaces the proposed window rectangle in rgrc[0] with a
  // client rectangle.
  TRect proposed = params ? TRect(params->rgrc[0]) : TRect();
  detail::object_watch alive(this);
  DefWndProc(AMessage);
  if (!alive.alive()) return;
  CalculateViewInfo();
  if (AMessage.WParam && params && FViewInfo->NeedCheckNonClientSize()) {
    TRect widths;
    FViewInfo->GetNonClientWidths(widths);
    // The client is what the skin's borders leave of the window: a proposed (0, 0, 800, 600) with
    // widths of 8, 31, 8 and 8 gives (8, 31, 792, 592).
    params->rgrc[0] = TRect(proposed.Left + widths.Left, proposed.Top + widths.Top,
                            proposed.Right - widths.Right, proposed.Bottom - widths.Bottom);
  }
}

bool TqxSkinCustomFormController::HandleWmNcHitTest(TMessage& AMessage) {
  AMessage.Result = FViewInfo->GetHitTest(message_point(AMessage.LParam), int(AMessage.Result));
  // For HTNOWHERE and HTSYSMENU the message is not finished here and goes on to default
  // processing.
  return AMessage.Result != HTNOWHERE && AMessage.Result != HTSYSMENU;
}

void TqxSkinCustomFormController::HandleWmNcPaint(TMessage& AMessage) {
  // Must precede DrawWindowBorder, which skips the window's own DC while the flag is set.
  FFramePending = false;
  CalculateViewInfo();
  DrawWindowBorder(nullptr);
  if (FViewInfo->FHasMenu || FViewInfo->FIsMDIClient) {
    // The system paints only what the skin does not: the menu bar, an MDI client's edge.
    HRGN region = CreateRectRgnIndirect(FViewInfo->GetWindowRect().AsRECT());
    HRGN drawn = FViewInfo->CreateDrawRgn();
    // Removes the skin's part from the window rectangle, leaving what the system may paint. The
    // rectangle is in screen coordinates, like the update region that comes with this message.
    CombineRgn(region, region, drawn, RGN_XOR);
    DeleteObject(drawn);
    // A WParam of 1 means the entire frame and is not a region handle, so there is nothing to
    // intersect with.
    if (AMessage.WParam != 1) CombineRgn(region, region, reinterpret_cast<HRGN>(AMessage.WParam), RGN_AND);
    // A copy carries the reduced region, which stays ours and is deleted after the call whether or
    // not the controller lives.
    TMessage message = AMessage;
    message.WParam = reinterpret_cast<WPARAM>(region);
    detail::object_watch alive(this);
    DefWndProc(message);
    DeleteObject(region);
    if (!alive.alive()) return;
  }
  AMessage.WParam = 1;
  AMessage.Result = 0;
}

void TqxSkinCustomFormController::CalculateScrollArea() {
  if (FHandle) FScrollBarsController->CalculateScrollArea();
}

// A handler may destroy the window, and this controller with it: false then.
bool TqxSkinCustomFormController::NotifyPopupSysMenu(HMENU AMenu) {
  detail::object_watch alive(this);
  TqxSkinControllersList::NotifyPopupSysMenu(GetForm(), AMenu);
  return alive.alive();
}

void TqxSkinCustomFormController::HandleWmPaint(TMessage&) {
  CalculateScrollArea();
  DrawWindowScrollArea(nullptr);
}

void TqxSkinCustomFormController::HandleWmPrint(TMessage& AMessage) {
  // With PRF_CHECKVISIBLE a hidden window prints no frame.
  if ((AMessage.LParam & PRF_NONCLIENT) &&
      (!(AMessage.LParam & PRF_CHECKVISIBLE) || IsWindowVisible(FHandle)))
    DrawWindowBorder(reinterpret_cast<HDC>(AMessage.WParam));
}

void TqxSkinCustomFormController::HandleWmSetText(TMessage& AMessage) {
  detail::object_watch alive(this);
  DefWndProc(AMessage);
  if (!alive.alive()) return;
  // The caption is updated even when the skin is off, so it is right once the skin is turned on.
  FViewInfo->UpdateFormCaption();
  if (UseSkin()) {
    CalculateViewInfo();
    DrawWindowBorder(nullptr);
  }
}

void TqxSkinCustomFormController::HandleWmSize(TMessage& AMessage) {
  // Reads the old size type before the next line replaces it: a window that was maximized until
  // now gets its whole frame redrawn.
  if (FViewInfo->GetSizeType() == SIZE_MAXIMIZED) PostMessageW(FHandle, QXSM_REDRAWFRAME, 0, 0);
  FViewInfo->ChangeSizeType(int(AMessage.WParam));
}

void TqxSkinCustomFormController::HandleWmSysCommand(TMessage& AMessage) {
  if (FViewInfo->NativeBorderWidth()) PostMessageW(FHandle, QXSM_REDRAWFRAME, 0, 0);
  detail::object_watch alive(this);
  HWND wnd = FHandle;
  // The space key opens the system menu: the system's own frame must not flash meanwhile.
  if ((AMessage.WParam & 0xFFF0) == SC_KEYMENU && AMessage.LParam == 32) {
    LockWindowUpdate(wnd);
    DefWndProc(AMessage);
    LockWindowUpdate(nullptr);
  } else {
    DefWndProc(AMessage);
  }
  if (alive.alive()) DrawWindowBorder(nullptr);
}

void TqxSkinCustomFormController::HandleWmPopupSystemMenu(TMessage& AMessage) {
  AMessage.Result = 0;
  // A disabled window, such as one behind a modal dialog, shows no menu.
  if (IsWindowEnabled(FHandle)) {
    if (!NotifyPopupSysMenu(GetSystemMenu(FHandle, FALSE))) return;
    POINT p{};
    GetCursorPos(&p);
    ShowSystemMenu(TPoint(p.x, p.y), TRect(), 0);
  }
}

void TqxSkinCustomFormController::HandleWmWindowPosChanged(TMessage& AMessage) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(AMessage.LParam);
  // A change of order or visibility alone leaves the geometry, and with it the region, as it was.
  if (pos && (pos->flags & SWP_NOSIZE) && (pos->flags & SWP_NOMOVE)) return;
  CalculateViewInfo();
  UpdateWindowRegion();
}

void TqxSkinCustomFormController::DefWndProc(TMessage& AMessage) {
  // A form that carries its own controller sends its messages here from its WndProc, so the call
  // goes to the procedure beneath; calling WndProc would come straight back.
  if (FSkinForm)
    FSkinForm->InheritedWndProc(AMessage);
  else
    inherited::DefWndProc(AMessage);
}

TCustomForm* TqxSkinCustomFormController::GetForm() const {
  if (FSkinForm) return FSkinForm;
  return TqxSkinFormHelper::GetForm(FHandle);
}

TqxSkinFormController* TqxSkinFormController::CreateEx(TqxSkinForm* ASkinForm) {
  auto* controller = new TqxSkinFormController(ASkinForm->GetHandle());
  // Set before AfterConstruction binds the window, so that messages arriving during the binding
  // already reach the form's own procedure. If the binding fails the controller is deleted;
  // otherwise it belongs to the caller.
  controller->FSkinForm = ASkinForm;
  try {
    controller->AfterConstruction();
  } catch (...) {
    delete controller;
    throw;
  }
  return controller;
}

TqxSkinLookAndFeelPainter* TqxSkinFormController::GetSkinPainter() {
  return TqxSkinControllersList::CanSkinForm(GetForm());
}

bool TqxSkinFormController::GetCanUseSkin() { return TqxSkinFormHelper::CanUseSkin(GetForm()); }

TqxSkinWinController* TqxSkinMDIClientController::GetMaster() {
  TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers();
  // The master is the controller of the parent window. There is none when the list is gone or the
  // handle is not set.
  return list && FHandle ? list->GetControllerByHandle(GetParent(FHandle)) : nullptr;
}

// An MDI client is skinned just while its master is, so the two do not differ in look.
bool TqxSkinMDIClientController::UseSkin() { return inherited::UseSkin() && FMaster && FMaster->UseSkin(); }

// --- TqxSkinFrameController ----------------------------------------------------------------------

bool TqxSkinFrameController::HasParentBackground() const {
  return FWinControl && FWinControl->GetControlStyle().Contains(csParentBackground);
}

void TqxSkinFrameController::DrawWindowBackground(HDC DC) {
  // A frame that shows its parent's background has it painted by the parent; otherwise it gets the
  // skin's background like a form.
  if (!HasParentBackground()) {
    inherited::DrawWindowBackground(DC);
    return;
  }
  if (!FPainter->BeginPaint(DC)) return;
  // The window's own DC (DC 0) has the client at its place in the window.
  const TRect bounds = FViewInfo->FClientBounds;
  // A DC passed in has its origin at the client corner. With the client at (2, 2) in the window,
  // painting on the window's own DC therefore starts at (2, 2), and on a passed one at (0, 0).
  const TPoint origin = DC ? TPoint(0, 0) : bounds.TopLeft();
  // The parent's paint handler may free the form, and this controller with the frame.
  detail::object_watch alive(this);
  try {
    kxPaintParentBackgroundAt(FWinControl, kxSharedPaintCanvas(), TRect(0, 0, bounds.Width(), bounds.Height()),
                              origin, false);
  } catch (...) {
    if (alive.alive()) FPainter->EndPaint();
    throw;
  }
  if (alive.alive()) FPainter->EndPaint();
}

void TqxSkinFrameController::HandleWmWindowPosChanged(TMessage& AMessage) {
  inherited::HandleWmWindowPosChanged(AMessage);
  auto* pos = reinterpret_cast<WINDOWPOS*>(AMessage.LParam);
  // What shows through depends on where the frame lies over its parent, so a move needs a repaint
  // as much as a new size does.
  if (HasParentBackground() && !(pos && (pos->flags & SWP_NOSIZE) && (pos->flags & SWP_NOMOVE)))
    PostMessageW(FHandle, QXSM_REDRAWFRAME, 0, 0);
}
