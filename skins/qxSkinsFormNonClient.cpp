/*
 * Works out how a window's skinned frame is laid out and what state it is in: border strips,
 * caption text, caption buttons, hit-test codes, non-client widths and the region to draw.
 * Calculate reads the window's styles, rectangles and skin, then runs a chain of steps in which
 * later ones use the results of earlier ones. Most rectangles are kept in window coordinates, with
 * the window's top-left corner as origin, so screen points are shifted by FWindowRect before they
 * are compared. The button list remembers which button is hot and which is pressed, and the
 * buttons derive their states from that. The controller supplies the window handle, the painter
 * and the scroll bars.
 */
#include "skins/qxSkinsFormNonClient.h"

#include <algorithm>
#include <cmath>

#include "controls/kxControlsRoutines.h"
#include "foundation/qxUxTheme.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/wingdi_text.h"
#include "skins/qxSkinsEngine.h"
#include "skins/qxSkinsFormController.h"

namespace {

// Unlike a plain inflate, each side shrinks by its own width: 0..300 across with Left 4 and Right
// 6 becomes 4..294.
TRect frame_deflated(const TRect& R, const TRect& AWidths) {
  return TRect(R.Left + AWidths.Left, R.Top + AWidths.Top, R.Right - AWidths.Right,
               R.Bottom - AWidths.Bottom);
}

// The button types in the order they are placed: the menu at the left end, the others from the
// right end leftwards.
constexpr TqxSkinFormIcon kPlacementOrder[] = {sfiMenu,    sfiClose,    sfiMaximize,
                                               sfiRestore, sfiMinimize, sfiHelp};

String window_text(HWND AWnd) {
  if (TWinControl* control = FindControl(AWnd)) return control->GetText();
  int length = GetWindowTextLengthW(AWnd);
  // One character more than the length, because GetWindowTextW also writes a terminating zero; the
  // resize then cuts the string to what was really copied, or to nothing on failure.
  String text(std::size_t(std::max(length, 0)) + 1, u'\0');
  text.resize(std::size_t(std::max(GetWindowTextW(AWnd, text.data(), length + 1), 0)));
  return text;
}

// The window's skinned scroll bars.
bool scroll_bar_visible(TqxSkinCustomFormController* AController, bool AHorizontal) {
  // A controller without skinned bars counts as having none visible, so no room is reserved for
  // them.
  TqxSkinFormScrollBarsController* bars = AController->GetScrollBarsController();
  return bars && bars->GetScrollBarViewInfo(AHorizontal ? saeHorzScroll : saeVertScroll)->GetVisible();
}
void calculate_scroll_area(TqxSkinCustomFormController* AController) {
  if (TqxSkinFormScrollBarsController* bars = AController->GetScrollBarsController())
    bars->CalculateScrollArea();
}
void add_scroll_draw_region(TqxSkinCustomFormController* AController, HRGN ARegion) {
  if (TqxSkinFormScrollBarsController* bars = AController->GetScrollBarsController())
    bars->CalculateDrawRegion(ARegion);
}

} // namespace

// --- TqxSkinFormIconInfo -----------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinFormIconInfo) {}

TqxSkinFormIconInfo::TqxSkinFormIconInfo(TqxSkinFormIconInfoList* AOwner, TqxSkinFormIcon AIconType)
    : FIconType(AIconType), FOwner(AOwner) {}

// Maximize and Restore share a code because they are two faces of the same button. Using the
// system's own codes lets GetHitTest return them directly as the window's hit-test result.
int TqxSkinFormIconInfo::HitTestOf(TqxSkinFormIcon AIcon) {
  switch (AIcon) {
  case sfiMenu:
    return HTSYSMENU;
  case sfiHelp:
    return HTHELP;
  case sfiMinimize:
    return HTMINBUTTON;
  case sfiMaximize:
  case sfiRestore:
    return HTMAXBUTTON;
  case sfiClose:
    return HTCLOSE;
  }
  return HTNOWHERE;
}

// Maximize and Restore part here, though they share a hit-test code, so the command has to come
// from the button's type and not from the code.
UINT TqxSkinFormIconInfo::CommandOf(TqxSkinFormIcon AIcon) {
  switch (AIcon) {
  case sfiMenu:
    return SC_DEFAULT;
  case sfiHelp:
    return SC_CONTEXTHELP;
  case sfiMinimize:
    return SC_MINIMIZE;
  case sfiMaximize:
    return SC_MAXIMIZE;
  case sfiRestore:
    return SC_RESTORE;
  case sfiClose:
    return SC_CLOSE;
  }
  return 0;
}

bool TqxSkinFormIconInfo::GetEnabled() {
  TqxSkinFormNonClientAreaInfo* info = FOwner->FNonClientAreaInfo;
  switch (FIconType) {
  case sfiMinimize:
    return info->FStyle & WS_MINIMIZEBOX;
  case sfiMaximize:
    return info->FStyle & WS_MAXIMIZEBOX;
  // The system menu is asked anew on each call, so disabling its Close item shows on the button at
  // the next state calculation.
  case sfiClose: {
    // A menu without a Close item leaves the button enabled.
    UINT state = GetMenuState(GetSystemMenu(info->GetHandle(), FALSE), SC_CLOSE, MF_BYCOMMAND);
    return state == UINT(-1) || !(state & (MF_DISABLED | MF_GRAYED));
  }
  default:
    return true;
  }
}

// A button is lit only while it is hot and enabled; otherwise it follows the window's active
// state. Pressed also needs the mouse button to be down right now. Press Close and drag to
// Minimize: Close goes back to normal and Minimize turns hot, not pressed. The result tells
// whether the state changed, so that callers can redraw only then.
bool TqxSkinFormIconInfo::CalculateState() {
  TqxSkinElementState state;
  if (FOwner->FIconHot != this || !GetEnabled())
    state = FOwner->FNonClientAreaInfo->FActive ? esNormal : esActiveDisabled;
  else if (FOwner->FIconPressed == this && FOwner->FNonClientAreaInfo->ButtonPressed())
    state = esPressed;
  else
    state = esHot;
  bool changed = state != FState;
  FState = state;
  return changed;
}

// --- TqxSkinFormIconInfoList -------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinFormIconInfoList) {}

// Add refuses a second entry of the same type, so the first match is the only one.
TqxSkinFormIconInfo* TqxSkinFormIconInfoList::Find(TqxSkinFormIcon AIcon) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->FIconType == AIcon) return GetItem(i);
  return nullptr;
}

// An existing entry is handed back instead of replaced, so the hot and pressed pointers stay valid
// when the caption is laid out again.
TqxSkinFormIconInfo* TqxSkinFormIconInfoList::Add(TqxSkinFormIcon AIcon) {
  if (TqxSkinFormIconInfo* found = Find(AIcon)) return found;
  auto* info = NewObject<TqxSkinFormIconInfo>(this, AIcon);
  // Qualified, because this class's own Add hides the one of the base.
  TkxObjectList::Add(info);
  return info;
}

void TqxSkinFormIconInfoList::Validate(TqxSkinFormIcons AIcons) {
  // Backwards, since a deletion moves the later entries down by one and a forward loop would skip
  // the next.
  for (int i = GetCount() - 1; i >= 0; --i)
    if (!AIcons.Contains(GetItem(i)->FIconType)) FreeAndDelete(i);
}

void TqxSkinFormIconInfoList::Notify(void* Ptr, TListNotification Action) {
  // Whatever takes an entry out of the list also clears the pointers to it, so neither FIconHot
  // nor FIconPressed outlives its button.
  if (Action != lnAdded) {
    if (Ptr == FIconHot) FIconHot = nullptr;
    if (Ptr == FIconPressed) FIconPressed = nullptr;
  }
  TkxObjectList::Notify(Ptr, Action);
}

// Tests the hit areas, not the painted bounds: the two differ in size, most of all in a maximized
// window. Null when P is on no button.
TqxSkinFormIconInfo* TqxSkinFormIconInfoList::HitTest(const TPoint& P) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->FHitBounds.Contains(P)) return GetItem(i);
  return nullptr;
}

bool TqxSkinFormIconInfoList::CalculateStates(const TPoint& P) {
  FIconHot = HitTest(P);
  return CalculateStates();
}

bool TqxSkinFormIconInfoList::CalculateStates() {
  bool changed = false;
  // CalculateState stands first in the condition on purpose: with changed in front, the short
  // circuit would leave the remaining buttons with stale states after the first change.
  for (int i = 0; i < GetCount(); ++i) changed = GetItem(i)->CalculateState() || changed;
  return changed;
}

void TqxSkinFormIconInfoList::MouseDown(const TPoint& P) {
  // A press beside the buttons stores null, so a later release over a button does not count as a
  // click.
  FIconPressed = HitTest(P);
  CalculateStates(P);
}

// AIcon is the clicked button, or null unless the release lands on the button that took the press.
// The press is cleared before the states are calculated, so the button under the pointer becomes
// hot rather than staying pressed.
void TqxSkinFormIconInfoList::MouseUp(const TPoint& P, TqxSkinFormIconInfo*& AIcon) {
  FIconHot = HitTest(P);
  AIcon = FIconPressed && FIconPressed == FIconHot ? FIconPressed : nullptr;
  FIconPressed = nullptr;
  CalculateStates();
}

// --- TqxSkinFormNonClientAreaInfo --------------------------------------------------------------

KX_CLASS_INFO(TqxSkinFormNonClientAreaInfo) {}

TqxSkinFormNonClientAreaInfo::TqxSkinFormNonClientAreaInfo(TqxSkinCustomFormController* AController)
    : FController(AController) {
  FCaptionFont = new TFont;
  FIconInfoList = NewObject<TqxSkinFormIconInfoList>(this);
  UpdateFormCaption();
  FActive = true;
}

// The menu template, the update region, the font and the button list belong to this object, so
// they are released here.
TqxSkinFormNonClientAreaInfo::~TqxSkinFormNonClientAreaInfo() {
  if (FSystemMenu) DestroyMenu(FSystemMenu);
  if (FUpdateRgn) DeleteObject(FUpdateRgn);
  delete FCaptionFont;
  TObject::Free(FIconInfoList);
}

HWND TqxSkinFormNonClientAreaInfo::GetHandle() const { return FController->GetHandle(); }

// --- styles

bool TqxSkinFormNonClientAreaInfo::HasBorder() {
  // WS_CAPTION contains the WS_BORDER bit, so windows with a caption pass this test too.
  if (!(FStyle & WS_BORDER)) return false;
  // An MDI child may ask to be shown without the skin's border.
  return !FIsMDIChild || SendMessageW(GetHandle(), QXSM_HIDEMDIBORDER, 0, 0) == 0;
}

// A parent window, not an owner: a program's forms are owned by its application window, and a
// maximized one must still be cut to its monitor.
bool TqxSkinFormNonClientAreaInfo::HasParent() {
  // For a top-level window GA_PARENT yields the desktop window, which therefore must not count as
  // a parent.
  HWND parent = GetAncestor(GetHandle(), GA_PARENT);
  return parent && parent != GetDesktopWindow();
}

bool TqxSkinFormNonClientAreaInfo::HasSizeConstraints() {
  TCustomForm* form = TqxSkinFormHelper::GetForm(GetHandle());
  if (!form) return false;
  TSizeConstraints* c = form->GetConstraints();
  // One nonzero limit is enough; a window without a form has no limits to ask for.
  return c->GetMaxHeight() || c->GetMaxWidth() || c->GetMinHeight() || c->GetMinWidth();
}

bool TqxSkinFormNonClientAreaInfo::IsAlphaBlendUsed() {
  return TqxSkinFormHelper::IsAlphaBlendUsed(GetHandle());
}

bool TqxSkinFormNonClientAreaInfo::HasScrollsArea() {
  return scroll_bar_visible(FController, true) || scroll_bar_visible(FController, false);
}

bool TqxSkinFormNonClientAreaInfo::ThemeActive() {
  // The theme is asked once and the answer kept for as long as FThemeActiveAssigned stays set.
  if (!FThemeActiveAssigned) {
    FThemeActive = qxThemeIsActive();
    FThemeActiveAssigned = true;
  }
  return FThemeActive;
}

bool TqxSkinFormNonClientAreaInfo::ButtonPressed() {
  // GetAsyncKeyState reports the physical buttons, so with swapped buttons the user's main button
  // is the right one. A negative result has the high bit set: the button is down at this moment.
  return GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0;
}

// The result is relative to the window's corner, not to the client area. It relies on FWindowRect,
// so it is only right while the bounds match the window's present position.
TPoint TqxSkinFormNonClientAreaInfo::ClientCursorPos() {
  POINT p{};
  GetCursorPos(&p);
  return TPoint(p.x - FWindowRect.Left, p.y - FWindowRect.Top);
}

TRect TqxSkinFormNonClientAreaInfo::ContentRect() const {
  return frame_deflated(FWindowBounds, FBorderWidths);
}

TqxSkinElement* TqxSkinFormNonClientAreaInfo::CaptionElement() { return FrameElement(bTop); }

// Without a skin, or when the skin lacks the element, the result is null, and callers have to cope
// with that.
TqxSkinElement* TqxSkinFormNonClientAreaInfo::FrameElement(TkxBorder ASide) {
  return FPainterInfo ? FPainterInfo->FormFrames[std::size_t(FrameSet())][std::size_t(ASide)] : nullptr;
}

TqxSkinElement* TqxSkinFormNonClientAreaInfo::IconElement(TqxSkinFormIcon AIcon) {
  return FPainterInfo ? FPainterInfo->FormIcons[std::size_t(FrameSet())][std::size_t(AIcon)] : nullptr;
}

// Left and right sides are measured by width, top and bottom by height. The element's minimum size
// wins when it is larger: a size of 3 with a minimum of 5 gives 5.
int TqxSkinFormNonClientAreaInfo::FrameThickness(TqxSkinElement* AElement, TkxBorder ASide) {
  if (!AElement) return 0;
  bool across = ASide == bLeft || ASide == bRight;
  TSize size = AElement->GetSize(), min_size = AElement->GetMinSize()->GetSize();
  return across ? std::max(size.cx, min_size.cx) : std::max(size.cy, min_size.cy);
}

// --- measures

bool TqxSkinFormNonClientAreaInfo::NativeBorderWidth() {
  // In these cases the skin has to fit into the frame the system laid out: border widths are
  // capped at the system's and the caption takes the system's height. Otherwise the skin's own
  // measures decide.
  return IsZoomed() || FHasMenu || FIsMDIClient || !ThemeActive();
}

bool TqxSkinFormNonClientAreaInfo::NeedCheckNonClientSize() {
  return HasBorder() && !NativeBorderWidth() && !(FIsMDIChild && IsZoomed());
}

// Measured from the real client area, so CalculateBounds has to run first. Window at 100,100,
// client at 108,151, no client offset, menu bar of 20 and no client edge: side 8, top 51 - 20 =
// 31. The left width also stands for right and bottom, so a scroll bar at those sides does not
// distort them.
TRect TqxSkinFormNonClientAreaInfo::SystemBorderWidths() {
  int side = FClientRect.Left - FWindowRect.Left - FClientOffset;
  int top = FClientRect.Top - FWindowRect.Top - FClientOffset;
  if (FHasMenu && FMenuBarHeight > 0) top -= FMenuBarHeight + FClientEdgeSize.cy;
  return TRect(side, top, side, side);
}

TSize TqxSkinFormNonClientAreaInfo::SystemSizeFrame() {
  if (!HasBorder()) return TSize(0, 0);
  TSize frame(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
  // The metrics describe a sizable frame; a fixed one is thinner by the sizing border. With a
  // frame of 4 and a border width of 1, 3 remain.
  if (!IsSizebox()) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    frame.cx -= metrics.iBorderWidth;
    frame.cy -= metrics.iBorderWidth;
  }
  return frame;
}

// A factor of 0 (a caption element without top and bottom offsets) leaves the offsets as they are.
float TqxSkinFormNonClientAreaInfo::SuppressFactor() {
  TqxSkinElement* caption = CaptionElement();
  if (!caption) return 1;
  TRect offsets = caption->GetContentOffset()->GetRect();
  int space = GetCaptionHeight() - GetCaptionContentHeight();
  if (space < 1) return 1;
  // How many times the element's offsets exceed the room left beside the content. Offsets 4 and 4
  // with a caption of 22 and content of 18: 8 / 4 = 2, so dividing by the factor turns them into 2
  // and 2, which just fit.
  float factor = float(offsets.Top + offsets.Bottom) / float(space);
  return factor > 0 ? factor : 1;
}

TRect TqxSkinFormNonClientAreaInfo::CaptionContentOffsets() {
  TqxSkinElement* caption = CaptionElement();
  TRect r = caption ? caption->GetContentOffset()->GetRect() : TRect();
  // Only a caption whose height the system dictates needs scaling; otherwise GetCaptionHeight has
  // already added the offsets in full.
  if (FSupressed && HasCaption()) {
    float factor = SuppressFactor();
    auto scaled = [factor](LONG AValue) { return LONG(std::lround(float(AValue) / factor)); };
    r = TRect(scaled(r.Left), scaled(r.Top), scaled(r.Right), scaled(r.Bottom));
  }
  if (IsZoomed()) {
    // The content moves down past the sizing frame, and the bottom offset pays for it as far as it
    // can. Top 3, bottom 7 and a frame of 8: raised is 5, giving 8 and 2. With a bottom of 4 it
    // stops at 0.
    LONG raised = std::max<LONG>(r.Top, FSizeFrame.cy) - r.Top;
    r.Top += raised;
    r.Bottom = std::max<LONG>(r.Bottom - raised, 0);
    r.Left = std::max<LONG>(r.Left, FSizeFrame.cx);
    r.Right = std::max<LONG>(r.Right, FSizeFrame.cx);
  }
  return r;
}

// Only a window with a caption has buttons. The result is a set, so a type that two conditions ask
// for still gives one button.
TqxSkinFormIcons TqxSkinFormNonClientAreaInfo::Icons() {
  TqxSkinFormIcons icons;
  if (!HasCaption()) return icons;
  if (FStyle & WS_SYSMENU) {
    if (!ToolWindow() && !IsDialog()) icons.Include(sfiMenu);
    icons.Include(sfiClose);
  }
  if (FStyle & WS_MINIMIZEBOX) icons.Include(IsIconic() ? sfiRestore : sfiMinimize);
  if (FStyle & WS_MAXIMIZEBOX) icons.Include(IsZoomed() ? sfiRestore : sfiMaximize);
  if ((FExStyle & WS_EX_CONTEXTHELP) &&
      (IsDialog() || !(icons.Contains(sfiMinimize) || icons.Contains(sfiMaximize))))
    icons.Include(sfiHelp);
  return icons;
}

// Measured on a screen DC with the caption font, so CalculateCaptionFont must have run. The old
// font goes back before the DC is released, as GDI requires.
int TqxSkinFormNonClientAreaInfo::GetCaptionTextHeight() {
  HDC DC = GetDC(nullptr);
  HGDIOBJ old = SelectObject(DC, FCaptionFont->GetHandle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(DC, &metrics);
  SelectObject(DC, old);
  ReleaseDC(nullptr, DC);
  return metrics.tmHeight;
}

// The icon is square. In a tool window it takes the small caption's height less an edge at top and
// bottom: 20 - 2 * 2 = 16.
void TqxSkinFormNonClientAreaInfo::GetSysMenuIconSize(bool AToolWindow, TSize& ASize) {
  int size = AToolWindow ? GetSystemMetrics(SM_CYSMCAPTION) - 2 * GetSystemMetrics(SM_CYEDGE)
                         : GetSystemMetrics(SM_CYSMICON);
  ASize = TSize(size, size);
}

int TqxSkinFormNonClientAreaInfo::GetCaptionIconsHeight() {
  int height = 0;
  TqxSkinFormIcons icons = Icons();
  for (TqxSkinFormIcon icon : kPlacementOrder) {
    if (!icons.Contains(icon)) continue;
    TSize size;
    if (icon == sfiMenu)
      GetSysMenuIconSize(ToolWindow(), size);
    else if (TqxSkinElement* element = IconElement(icon))
      size = element->GetMinSize()->GetSize();
    height = std::max<int>(height, size.cy);
  }
  return height;
}

int TqxSkinFormNonClientAreaInfo::GetCaptionContentHeight() {
  return std::max(GetCaptionTextHeight(), GetCaptionIconsHeight());
}

// Without a caption the top strip is as thick as the bottom border, so FBorderWidths.Bottom must
// be set already. With the skin's own measures, offsets of 4 and 4, text of 16 and buttons of 18
// give 4 + 4 + 18 = 26.
int TqxSkinFormNonClientAreaInfo::GetCaptionHeight() {
  if (!HasCaption()) return HasBorder() ? FBorderWidths.Bottom : 0;
  // SystemBorderWidths counts from the window's edge, while the strip starts at the pulled-in
  // bounds: a system top of 31 with bounds starting at 3 leaves 28.
  if (NativeBorderWidth()) return SystemBorderWidths().Top - FWindowBounds.Top;
  TqxSkinElement* caption = CaptionElement();
  TRect offsets = caption ? caption->GetContentOffset()->GetRect() : TRect();
  return offsets.Top + offsets.Bottom + GetCaptionContentHeight();
}

int TqxSkinFormNonClientAreaInfo::GetMenuBarHeight() {
  if (!FHasMenu) return 0;
  HWND wnd = GetHandle();
  HMENU menu = GetMenu(wnd);
  int count = GetMenuItemCount(menu);
  // Covers both an empty menu and the -1 that GetMenuItemCount returns on failure.
  if (count <= 0) return 0;
  RECT first{}, last{};
  GetMenuItemRect(wnd, menu, 0, &first);
  GetMenuItemRect(wnd, menu, UINT(count - 1), &last);
  // From the first item's top to the last one's bottom, so a menu bar wrapped onto several rows is
  // counted whole.
  return last.bottom - first.top;
}

// Must come before CalculateBounds, which compares FSizeFrame with the system's frame. The skin's
// right and bottom widths serve as the frame's thickness, and under a native layout they may not
// exceed the system's.
void TqxSkinFormNonClientAreaInfo::CalculateSizeFrame() {
  FClientEdgeSize =
      HasClientEdge() ? TSize(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE)) : TSize(0, 0);
  FSizeFrame = TSize(0, 0);
  if (HasBorder() && FPainterInfo) {
    const TRect& widths = FPainterInfo->FormBorderWidths[std::size_t(FrameSet())];
    FSizeFrame = TSize(widths.Right, widths.Bottom);
  }
  FSupressed = NativeBorderWidth();
  if (FSupressed) {
    TSize system = SystemSizeFrame();
    FSizeFrame = TSize(std::min(FSizeFrame.cx, system.cx), std::min(FSizeFrame.cy, system.cy));
  }
}

HICON TqxSkinFormNonClientAreaInfo::GetSysMenuIcon() {
  // DefWindowProcW is called directly, so the window's own procedure is not asked for the icon.
  return reinterpret_cast<HICON>(DefWindowProcW(GetHandle(), WM_GETICON, ICON_SMALL2, 0));
}

void TqxSkinFormNonClientAreaInfo::CalculateBounds() {
  HWND wnd = GetHandle();
  FStyle = int(GetWindowLongW(wnd, GWL_STYLE));
  FExStyle = int(GetWindowLongW(wnd, GWL_EXSTYLE));
  ::GetWindowRect(wnd, FWindowRect.AsRECT());
  ::GetClientRect(wnd, FClientRect.AsRECT());
  // The client rectangle starts at 0,0 and becomes a screen rectangle here, comparable with
  // FWindowRect. Two points are passed because a RECT is mapped as its two corners.
  MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(FClientRect.AsRECT()), 2);
  FClientOffset = TqxSkinFormHelper::GetClientOffset(wnd);
  FClientBounds = FClientRect;
  FClientBounds.Offset(-FWindowRect.Left, -FWindowRect.Top);
  FWindowBounds = TRect(0, 0, FWindowRect.Width(), FWindowRect.Height());
  if (NativeBorderWidth()) {
    // The skin frame, when thinner, lies inside the system's: the strip outside it is cut off.
    TSize system = SystemSizeFrame();
    // A system frame of 8 and a skin frame of 5 pull the bounds in by 3 on each side. The border
    // strips and buttons are placed inside these bounds.
    FWindowBounds.Inflate(-std::max<LONG>(system.cx - FSizeFrame.cx, 0),
                          -std::max<LONG>(system.cy - FSizeFrame.cy, 0));
  }
  FSysMenuIcon = GetSysMenuIcon();
  FMenuBarHeight = GetMenuBarHeight();
}

void TqxSkinFormNonClientAreaInfo::CalculateCaptionFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  FCaptionFont->SetHandle(
      CreateFontIndirectW(ToolWindow() ? &metrics.lfSmCaptionFont : &metrics.lfCaptionFont));
  if (!ToolWindow() && FPainterInfo)
    FCaptionFont->SetSize(FCaptionFont->GetSize() + FPainterInfo->FormCaptionDelta - 1);
  FCaptionTextShadowColor = clBtnShadow;
  // Index 0 is the inactive color, index 1 the active one. These system colors stay in use when
  // there is no skin.
  FCaptionTextColor = {clInactiveCaptionText, clCaptionText};
  if (!FPainterInfo) return;
  if (TqxSkinElement* caption = FPainterInfo->FormFrames[1][bTop])
    FCaptionTextColor[1] = caption->GetTextColor();
  if (FPainterInfo->FormTextShadowColor)
    FCaptionTextShadowColor = FPainterInfo->FormTextShadowColor->GetValue();
  // Needs the active color settled first, since it falls back to that when the skin defines no
  // inactive color.
  FCaptionTextColor[0] =
      FPainterInfo->FormInactiveColor ? FPainterInfo->FormInactiveColor->GetValue() : FCaptionTextColor[1];
}

void TqxSkinFormNonClientAreaInfo::CalculateBorderWidths() {
  FBorderWidths = TRect();
  FMenuSeparatorBounds = TRect();
  if (IsIconic()) {
    // A minimized window is all caption: the top strip takes the full height, and the other sides
    // and the menu separator stay empty.
    FBorderWidths.Top = FWindowBounds.Height();
    return;
  }
  if (HasBorder() && FPainterInfo) {
    FBorderWidths = FPainterInfo->FormBorderWidths[std::size_t(FrameSet())];
    if (NativeBorderWidth()) {
      // Going beyond the system's widths would let the frame cover part of the client area.
      TRect system = SystemBorderWidths();
      FBorderWidths.Left = std::min(FBorderWidths.Left, system.Left);
      FBorderWidths.Right = std::min(FBorderWidths.Right, system.Right);
      FBorderWidths.Bottom = std::min(FBorderWidths.Bottom, system.Bottom);
    }
  }
  // After the other sides, because a window without a caption takes its top from the bottom width.
  FBorderWidths.Top = GetCaptionHeight();
  if (FHasMenu) {
    // A line one pixel high at the top of the content. ContentRect subtracts the border widths, so
    // the top width has to be final by now.
    FMenuSeparatorBounds = ContentRect();
    FMenuSeparatorBounds.Bottom = FMenuSeparatorBounds.Top + 1;
  }
}

// The side strips run the full height and so overlap the top and bottom ones in the corners;
// CreateDrawRgn merges them into one region.
void TqxSkinFormNonClientAreaInfo::CalculateBorderBounds() {
  const TRect& b = FWindowBounds;
  FBorderBounds[bLeft] = TRect(b.Left, b.Top, b.Left + FBorderWidths.Left, b.Bottom);
  FBorderBounds[bTop] = TRect(b.Left, b.Top, b.Right, b.Top + FBorderWidths.Top);
  FBorderBounds[bRight] = TRect(b.Right - FBorderWidths.Right, b.Top, b.Right, b.Bottom);
  FBorderBounds[bBottom] = TRect(b.Left, b.Bottom - FBorderWidths.Bottom, b.Right, b.Bottom);
}

void TqxSkinFormNonClientAreaInfo::CalculateCaptionButtonSize(const TRect& AArea, TqxSkinElement* AElement,
                                                              TSize& ASize) {
  ASize = TqxSkinElementHelper::CalculateCaptionButtonSize(AArea.Height(), AElement);
}

void TqxSkinFormNonClientAreaInfo::CalculateCaption() {
  const TRect& strip = FBorderBounds[bTop];
  TRect offsets = CaptionContentOffsets();
  // The area shrinks as buttons are placed, and the text gets what is left. The left content
  // offset is not applied here but to the text further down.
  TRect area(strip.Left + FrameThickness(FrameElement(bLeft), bLeft) + 2, strip.Top + offsets.Top,
             strip.Right - offsets.Right, strip.Bottom - offsets.Bottom);
  if (ToolWindow()) ++area.Top;
  TqxSkinFormIcons icons = Icons();
  // Drops buttons the window no longer has before the loop adds or reuses the others.
  FIconInfoList->Validate(icons);
  TSize system = SystemSizeFrame();
  for (TqxSkinFormIcon icon : kPlacementOrder) {
    if (!icons.Contains(icon)) continue;
    TSize size;
    if (icon == sfiMenu)
      GetSysMenuIconSize(ToolWindow(), size);
    else
      CalculateCaptionButtonSize(area, IconElement(icon), size);
    TqxSkinFormIconInfo* info = FIconInfoList->Add(icon);
    TRect& hit = info->FHitBounds;
    if (icon == sfiMenu) {
      hit = TRect(area.Left, area.Top, area.Left + size.cx, area.Bottom);
      area.Left = hit.Right;
    } else {
      // Buttons go leftwards with a gap of 2. If the area ends at 290 and buttons are 20 wide, the
      // first takes 270..290 and the next 248..268.
      hit = TRect(area.Right - size.cx, area.Top, area.Right, area.Bottom);
      area.Right = hit.Left - 2;
    }
    // Centred with the halves rounded down, also where the button is larger than its hit area.
    info->FBounds = Bounds(hit.Left + ((hit.Width() - size.cx) >> 1),
                           hit.Top + ((hit.Height() - size.cy) >> 1), size.cx, size.cy);
    // A maximized window's buttons react up to the screen's edges.
    if (IsZoomed()) {
      // Only the hit area grows, and only after FBounds was derived from it, so the button is
      // still painted in its place.
      hit.Top = std::min<LONG>(hit.Top, system.cy);
      if (icon == sfiMenu) hit.Left = std::min<LONG>(hit.Left, system.cx);
    }
  }
  FCaptionTextBounds = TRect();
  if (HasCaption()) {
    TRect text(area.Left + offsets.Left, area.Top, area.Right - 5, area.Bottom);
    int height = GetCaptionTextHeight();
    // Clearing the lowest bit before halving rounds down, for negative values as well. Area 4..27
    // and a text height of 16: 15 becomes 14, so the text runs from 7 to 23.
    text.Top = ((text.Top + text.Bottom - height) & ~1) / 2;
    text.Bottom = text.Top + height;
    FCaptionTextBounds = text;
  }
  // Last, because the hit areas have just moved and another button may now lie under the resting
  // pointer.
  CalculateIconStates();
}

void TqxSkinFormNonClientAreaInfo::CalculateScrollArea() { calculate_scroll_area(FController); }

// The order matters: styles and window kind decide which measures apply, the size frame shapes the
// bounds, the font gives the caption height, the widths give the strips, and the caption is laid
// out in the top strip.
void TqxSkinFormNonClientAreaInfo::Calculate(HRGN AUpdateRgn) {
  HWND wnd = GetHandle();
  FStyle = int(GetWindowLongW(wnd, GWL_STYLE));
  FExStyle = int(GetWindowLongW(wnd, GWL_EXSTYLE));
  FIsMDIChild = TqxSkinWinController::IsMDIChildWindow(wnd);
  FIsMDIClient = TqxSkinWinController::IsMDIClientWindow(wnd);
  // GetMenu has no defined result for a child window, so IsMenu checks that the value really is a
  // menu.
  FHasMenu = IsMenu(GetMenu(wnd)) && !FIsMDIChild;
  FPainter = FController->GetLookAndFeelPainter();
  auto* skin_painter = dynamic_cast<TqxSkinLookAndFeelPainter*>(FPainter);
  // Null for a painter that is not a skin painter; the element lookups then return null and the
  // border widths start from zero.
  FPainterInfo = skin_painter ? skin_painter->SkinInfo() : nullptr;
  if (AUpdateRgn) TakeUpdateRegion(AUpdateRgn);
  CalculateSizeFrame();
  CalculateBounds();
  CalculateCaptionFont();
  CalculateBorderWidths();
  CalculateBorderBounds();
  CalculateCaption();
  CalculateScrollArea();
}

bool TqxSkinFormNonClientAreaInfo::CalculateIconStates() { return CalculateIconStates(ClientCursorPos()); }

bool TqxSkinFormNonClientAreaInfo::CalculateIconStates(const TPoint& AWindowPoint) {
  return FIconInfoList->CalculateStates(AWindowPoint);
}

// AHitTest is an answer already found, with 0 for none; a nonzero one is returned unchanged. The
// sizing edges are tested before the caption buttons, so they win where the two overlap.
int TqxSkinFormNonClientAreaInfo::GetHitTest(const TPoint& AScreenPoint, int AHitTest) {
  TPoint p(AScreenPoint.X - FWindowRect.Left, AScreenPoint.Y - FWindowRect.Top);
  // A minimized window's strip does not size: its edges are caption.
  if (IsSizebox() && !IsZoomed() && !IsIconic() && AHitTest == 0) {
    const TRect& b = FWindowBounds;
    const LONG cx = FSizeFrame.cx, cy = FSizeFrame.cy, caption = b.Top + FBorderWidths.Top;
    // The first match wins, so the corners stand before the sides they overlap. In a sizable 300 x
    // 200 window with edges of 4 and a caption of 26, the point 2,20 gives HTTOPLEFT, 2,100 gives
    // HTLEFT and 150,2 gives HTTOP; 150,15 is on no edge and goes on to the caption test.
    const struct {
      TRect Area;
      int Code;
    } edges[] = {
        {TRect(b.Left, b.Top, b.Left + cx, caption), HTTOPLEFT},
        {TRect(b.Right - cx, b.Top, b.Right, caption), HTTOPRIGHT},
        {TRect(b.Left, b.Bottom - cy, b.Left + cx, b.Bottom), HTBOTTOMLEFT},
        {TRect(b.Right - cx, b.Bottom - cy, b.Right, b.Bottom), HTBOTTOMRIGHT},
        {TRect(b.Left, caption, b.Left + cx, b.Bottom), HTLEFT},
        {TRect(b.Left, b.Top, b.Right, b.Top + cy), HTTOP},
        {TRect(b.Right - cx, caption, b.Right, b.Bottom), HTRIGHT},
        {TRect(b.Left, b.Bottom - cy, b.Right, b.Bottom), HTBOTTOM},
    };
    for (const auto& edge : edges)
      if (edge.Area.Contains(p)) return edge.Code;
  }
  if (AHitTest != 0) return AHitTest;
  if (FBorderBounds[bTop].Contains(p)) {
    TqxSkinFormIconInfo* icon = FIconInfoList->HitTest(p);
    return icon ? icon->GetHitTest() : HTCAPTION;
  }
  return AHitTest;
}

void TqxSkinFormNonClientAreaInfo::GetNonClientWidths(TRect& R) {
  R = FBorderWidths;
  R.Left += FClientOffset;
  R.Top += FClientOffset;
  R.Right += FClientOffset;
  R.Bottom += FClientOffset;
  // The vertical bar takes room at the right, the horizontal one at the bottom.
  if (scroll_bar_visible(FController, false)) R.Right += GetSystemMetrics(SM_CXVSCROLL);
  if (scroll_bar_visible(FController, true)) R.Bottom += GetSystemMetrics(SM_CYHSCROLL);
  // Adds back the strip by which CalculateBounds pulled the frame in. With a system frame of 8, a
  // skin frame of 5 and a system top of 31, the caption is 28, and 28 + 3 gives 31 again.
  if (IsZoomed() && IsSizebox()) {
    TSize system = SystemSizeFrame();
    R.Left += system.cx - FSizeFrame.cx;
    R.Right += system.cx - FSizeFrame.cx;
    R.Top += system.cy - FSizeFrame.cy;
    R.Bottom += system.cy - FSizeFrame.cy;
  }
}

// A ring as thick as the client edge, made by cutting the inner rectangle out of the outer one.
// The caller owns the returned region.
HRGN TqxSkinFormNonClientAreaInfo::CreateClientEdgeRgn() {
  HRGN outer = CreateRectRgnIndirect(FWindowBounds.AsRECT());
  TRect inner = FWindowBounds;
  inner.Inflate(-FClientEdgeSize.cx, -FClientEdgeSize.cy);
  HRGN hole = CreateRectRgnIndirect(inner.AsRECT());
  CombineRgn(outer, outer, hole, RGN_DIFF);
  DeleteObject(hole);
  return outer;
}

HRGN TqxSkinFormNonClientAreaInfo::CreateDrawRgn() {
  // CombineRgn needs an existing region as its target, hence the empty one. The caller has to
  // delete the result.
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  // Takes over the region it is given and deletes it once merged.
  auto add = [result](HRGN ARegion) {
    CombineRgn(result, result, ARegion, RGN_OR);
    DeleteObject(ARegion);
  };
  for (const TRect& strip : FBorderBounds)
    if (!strip.IsEmpty()) add(CreateRectRgnIndirect(strip.AsRECT()));
  if (FIsMDIClient) add(CreateClientEdgeRgn());
  if (FHasMenu) add(CreateRectRgnIndirect(FMenuSeparatorBounds.AsRECT()));
  // From window to screen coordinates. The scroll bars add their part after this shift, so they
  // receive a region in screen coordinates.
  OffsetRgn(result, FWindowRect.Left, FWindowRect.Top);
  add_scroll_draw_region(FController, result);
  return result;
}

// --- state

void TqxSkinFormNonClientAreaInfo::UpdateFormCaption() {
  // FCaption is a copy, so this has to run again whenever the window's text changes. For an MDI
  // child the helper, if there is one, is told as well.
  HWND wnd = GetHandle();
  FCaption = wnd ? window_text(wnd) : String();
  if (wnd && TqxSkinWinController::IsMDIChildWindow(wnd))
    if (TqxSkinWinControllerHelper* helper = qxSkinWinControllerHelper()) helper->ChildChanged(wnd);
}

void TqxSkinFormNonClientAreaInfo::SetActive(bool AValue) {
  if (FActive == AValue) return;
  FActive = AValue;
  // Buttons that are not lit look different in an inactive window. The hot button is left as it
  // was, since the pointer has not moved.
  FIconInfoList->CalculateStates();
}

void TqxSkinFormNonClientAreaInfo::ChangeSizeType(int AValue) {
  if (FSizeType == AValue) return;
  // Tested before the new value is stored, as it needs the old one: an MDI child that stops being
  // maximized gets its system menu rebuilt.
  if (FIsMDIChild && FSizeType == SIZE_MAXIMIZED) ResetSystemMenu();
  FSizeType = AValue;
}

// Takes ownership of ARegion and deletes the one held before; null just drops that. The region
// arrives in screen coordinates and is kept in window coordinates.
void TqxSkinFormNonClientAreaInfo::TakeUpdateRegion(HRGN ARegion) {
  if (FUpdateRgn) DeleteObject(FUpdateRgn);
  FUpdateRgn = ARegion;
  if (FUpdateRgn) OffsetRgn(FUpdateRgn, -FWindowRect.Left, -FWindowRect.Top);
}

// --- system menu

void TqxSkinFormNonClientAreaInfo::LoadSystemMenuTemplate() {
  // The previous template is destroyed first, so repeated calls do not pile up menu handles.
  if (FSystemMenu) DestroyMenu(FSystemMenu);
  FSystemMenu = kxLoadSystemMenuTemplate(FIsMDIChild ? 1 : 0);
}

void TqxSkinFormNonClientAreaInfo::BuildSystemMenu(HMENU AMenu) {
  LoadSystemMenuTemplate();
  if (!AMenu || !FSystemMenu) return;
  DeleteMenu(AMenu, 0, MF_BYPOSITION);
  // The items sit in the template's first submenu. They are copied, so the template remains owned
  // here.
  kxCopyMenuItems(GetSubMenu(FSystemMenu, 0), AMenu);
  // A window without a border keeps the template's items as copied; the adjustment to its styles
  // is made only for windows with one.
  if (!HasBorder()) return;
  TBorderIcons icons;
  if (FStyle & WS_SYSMENU) icons.Include(biSystemMenu);
  if (FStyle & WS_MINIMIZEBOX) icons.Include(biMinimize);
  if (FStyle & WS_MAXIMIZEBOX) icons.Include(biMaximize);
  if (FExStyle & WS_EX_CONTEXTHELP) icons.Include(biHelp);
  kxAdjustSystemMenu(AMenu, GetHandle(), IsDialog(), true, icons);
}

void TqxSkinFormNonClientAreaInfo::ResetSystemMenu() {
  HWND wnd = GetHandle();
  // TRUE throws away the window's changed menu and brings back the system's default, so items
  // added by others are lost too. The later call with FALSE returns a fresh copy that may be
  // changed.
  GetSystemMenu(wnd, TRUE);
  if (FIsMDIChild) BuildSystemMenu(GetSystemMenu(wnd, FALSE));
}
