// A toolbar's own two button groups that are no item links: the mark (the more-buttons chevron at
// the end of a docked bar or in a floating bar's caption) and, on the main menu bar while an MDI
// child is maximized, the child's minimize, restore and close buttons.

#include <vector>

#include "bars/qxBarAccessibilityHelper.h"
#include "bars/qxBarHooks.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarPainterFading.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarToolbarControl.h"
#include "foundation/kxClassesBases.h"
#include "bars/qxBarWindowRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "platform/win/winuser.h"

namespace {

// One MDI button holds the mouse at a time in the whole program.
bool MDIButtonHot = false;
// Both values count only while their flags, MDIButtonPressed and MDIButtonHot, are true; the
// starting mdibMinimize marks no button. Test the flag first, as DrawMDIButtons does.
TqxBarMDIButton MDIPressedButton = mdibMinimize;
TqxBarMDIButton MDIHotButton = mdibMinimize;

constexpr UINT_PTR kMoreButtonsTimerId = 1;
// In milliseconds, so a hot mark is checked about twenty times a second.
constexpr UINT kMoreButtonsTimerElapse = 50;

// Indexed by the numeric value of TqxBarMDIButton in IsMDIButtonEnabled, so the order here must
// follow the enumeration.
constexpr UINT kSystemCommands[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};

// The casts to short keep the sign. While the mouse is captured it can be left of or above the
// client area: a low word of 0xFFFB must become -5, not 65531.
TPoint point_of(LPARAM ALParam) {
  return TPoint(static_cast<short>(LOWORD(ALParam)), static_cast<short>(HIWORD(ALParam)));
}

} // namespace

namespace {

// Two 32-bit pictures of ASize, drawn by ADraw(DC, rectangle, picture index): normal, then hot.
template <class F> void make_fading_pair(IqxBarPainterFadingSupport* AFading, const TSize& ASize, F ADraw,
                                         TBitmap*& AFadeOutImage, TBitmap*& AFadeInImage) {
  TBitmap* pictures[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    auto* bitmap = NewObject<TkxBitmap32>(ASize.cx, ASize.cy, true);
    ADraw(bitmap->GetkxCanvas()->GetHandle(), TRect(0, 0, ASize.cx, ASize.cy), i);
    if (AFading->NeedsOpaqueFadingImages()) bitmap->MakeOpaque();
    pictures[i] = bitmap;
  }
  // The pointers are handed out only after both pictures are drawn, and nothing here keeps or
  // frees them afterwards.
  AFadeOutImage = pictures[0];
  AFadeInImage = pictures[1];
}

} // namespace

// --- fading ---------------------------------------------------------------------------------------

bool TqxBarControl::FadingAllowed() {
  return Supports<IqxBarPainterFadingSupport>(Painter()) != nullptr && qxFaderInstance() != nullptr;
}

// A pressed mark does not fade. GetMarkState is asked rather than the field, so a mark with
// navigation focus counts as selected here.
bool TqxBarControlMarkFadingHelper::IsFadingAllowed() {
  return FOwner->FadingAllowed() && FOwner->HasMark() && FOwner->GetMarkState() != msPressed;
}

void TqxBarControlMarkFadingHelper::RepaintFadingImage() { FOwner->InvalidateMark(); }

void TqxBarControlMarkFadingHelper::ProvideFadingImages(TBitmap*& AFadeOutImage, TBitmap*& AFadeInImage) {
  // Cleared first, so the caller gets two null pointers when the painter cannot fade or the mark
  // has no area.
  AFadeOutImage = nullptr;
  AFadeInImage = nullptr;
  auto* fading = Supports<IqxBarPainterFadingSupport>(FOwner->Painter());
  const TRect mark = FOwner->GetMarkRect();
  if (fading == nullptr || mark.IsEmpty()) return;
  make_fading_pair(
      fading, TSize(mark.Width(), mark.Height()),
      [&](HDC ADC, const TRect& ARect, int AState) { fading->DrawBarMarkForFading(FOwner, ADC, ARect, AState); },
      AFadeOutImage, AFadeInImage);
}

bool TqxBarControlMDIButtonFadingHelper::IsFadingAllowed() {
  return FOwner->FadingAllowed() && FOwner->ShowsMDIButtons();
}

void TqxBarControlMDIButtonFadingHelper::RepaintFadingImage() {
  if (!FOwner->HandleAllocated()) return;
  RECT r = *FOwner->GetMDIButtonRect(FMDIButton).AsRECT();
  // FALSE leaves the background unerased before the next fader frame is painted.
  InvalidateRect(FOwner->GetHandle(), &r, FALSE);
}

void TqxBarControlMDIButtonFadingHelper::ProvideFadingImages(TBitmap*& AFadeOutImage, TBitmap*& AFadeInImage) {
  AFadeOutImage = nullptr;
  AFadeInImage = nullptr;
  TqxBarPainter* painter = FOwner->Painter();
  auto* fading = Supports<IqxBarPainterFadingSupport>(painter);
  const TRect r = FOwner->GetMDIButtonRect(FMDIButton);
  if (fading == nullptr || r.IsEmpty()) return;
  make_fading_pair(
      fading, TSize(r.Width(), r.Height()),
      [&](HDC ADC, const TRect& ARect, int AIndex) {
        // Picture 0 uses state 0 (normal) and picture 1 uses state 2 (hot), the same codes
        // MDIButtonState returns.
        painter->BarDrawMDIButton(FOwner, static_cast<int>(FMDIButton), AIndex == 0 ? 0 : 2, ADC, ARect);
      },
      AFadeOutImage, AFadeInImage);
}

void TqxBarControlMDIButtonFadingHelper::FadeIn() {
  // When fading is not possible this does nothing; the hot look then comes from the
  // RedrawMDIButtons call that follows in the mouse handling.
  if (TqxFader* fader = qxFaderInstance(); fader != nullptr && IsFadingAllowed()) fader->FadeIn(this);
}

void TqxBarControlMDIButtonFadingHelper::FadeOut() {
  if (TqxFader* fader = qxFaderInstance(); fader != nullptr && IsFadingAllowed()) fader->FadeOut(this);
}

// --- the mark -------------------------------------------------------------------------------------

bool TqxBarControl::CanUseMark() {
  TqxBarPainter* painter = Painter();
  // Stricter than HasMark: a bar can show a mark that does not react to the mouse because its
  // painter rules out quick customizing.
  return painter != nullptr && painter->BarAllowQuickCustomizing() && HasMark();
}

TRect TqxBarControl::GetMarkRect() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr ? painter->BarMarkRect(this) : TRect();
}

TRect TqxBarControl::GetMarkScreenRect() {
  const TRect r = GetMarkRect();
  // Without a window there is nothing to convert with, so the caller gets client coordinates back.
  if (!HandleAllocated()) return r;
  return TRect(ClientToScreen(r.TopLeft()), ClientToScreen(TPoint(r.Right, r.Bottom)));
}

bool TqxBarControl::IsMouseOverMark() {
  if (!HandleAllocated()) return false;
  // Reads the live cursor position, because the timer callback that asks has no mouse message to
  // take a point from.
  POINT cursor{};
  GetCursorPos(&cursor);
  return IsPointInMark(ScreenToClient(TPoint(cursor.x, cursor.y)));
}

void TqxBarControl::InvalidateMark() {
  if (!HandleAllocated()) return;
  if (TqxBarPainter* painter = Painter()) painter->BarMarkRectInvalidate(this);
}

TRect TqxBarControl::GetMarkWindowRect() {
  TRect r = GetMarkRect();
  const TPoint origin = ClientOrigin();
  r.Offset(origin.X, origin.Y);
  return r;
}

void TqxBarControl::DrawCaptionMark(HDC ADC) {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr || !IsFloating() || !HasMark()) return;
  painter->BarDrawMark(this, ADC, GetMarkWindowRect());
}

void TqxBarControl::SetMarkState(TqxBarMarkState AState) {
  // Setting the current state again is a no-op, so UpdateMarkHotState can call this repeatedly
  // without restarting popups, hints or fades.
  if (IsCustomizing() || FMarkState == AState) return;
  const TqxBarMarkState old = FMarkState;
  // The field must change before the timer is stopped: StopMoreButtonsHintTimer sets msNone if it
  // still finds the mark selected, which would undo a move from selected to pressed.
  FMarkState = AState;
  StopMoreButtonsHintTimer();
  TqxBarManager* manager = GetBarManager();
  if (AState == msPressed) {
    // Opening the popup can destroy this bar, so no member may be touched afterwards until the
    // watch says it is alive.
    const detail::component_watch self(this);
    const bool shown = ShowQuickCustomizationPopup();
    if (!self.alive()) return;
    // Nothing opened: the mark stays hot instead of looking pressed with no popup.
    if (!shown) FMarkState = msSelected;
  } else {
    // Closing the popup carries the same risk. The link's Ref turns null if the bar goes, and the
    // link itself is freed on both paths.
    TkxObjectLink* self = kxNewObjectLink(this);
    CloseQuickCustomizationPopup();
    const bool alive = self->Ref != nullptr;
    kxFreeObjectLink(self);
    if (!alive) return;
  }
  // Tests the field, not AState: a press whose popup did not open has become msSelected by now. It
  // then gets the timer on a floating bar, but no new hint, since AState is still msPressed.
  if (FMarkState == msSelected) {
    if (FDockingStyle == dsNone) StartMoreButtonsHintTimer();
    if (manager != nullptr && AState != msPressed) manager->ActivateHint(true, String(), this);
  } else if (FMarkState == msNone) {
    // The hint is left alone while a control is selected, as it may belong to that control.
    if (manager != nullptr && GetSelectedControl() == nullptr) manager->HideHint();
  }
  // The hot look comes and goes gradually.
  if (TqxFader* fader = qxFaderInstance(); fader != nullptr && FMarkFadingHelper != nullptr &&
                                           FMarkFadingHelper->IsFadingAllowed() && old != FMarkState) {
    // The state before the call picks the direction. From msNone to a press that opened nothing,
    // the mark ends selected and fades in; from msPressed there is no fade, only the repaint
    // below.
    if (old == msSelected)
      fader->FadeOut(FMarkFadingHelper.get());
    else if (old == msNone)
      fader->FadeIn(FMarkFadingHelper.get());
  }
  InvalidateMark();
}

TqxBarMarkState TqxBarControl::GetMarkState() const {
  // Navigation focus makes the mark look hot without touching FMarkState, and it wins over a
  // pressed state too. Code that changes the state compares the field itself.
  TqxBarAccessibilityHelper* mark = qxBarHelperObject(FMarkIAccessibilityHelper.Get());
  return mark != nullptr && mark->HasNavigationFocus() ? msSelected : FMarkState;
}

void TqxBarControl::HandleMarkClick(const TPoint& APoint) {
  if (!CanUseMark() || !GetMarkRect().Contains(APoint)) return;
  // A second click on a pressed mark goes to msSelected, which closes the popup through
  // SetMarkState but leaves the mark hot.
  SetMarkState(FMarkState == msPressed ? msSelected : msPressed);
}

void TqxBarControl::UpdateMarkHotState(const TPoint& APoint) {
  // While a bar control is active or the popup is open, mouse moves must not change the mark;
  // setting msNone here would close the popup.
  if (qxBarGetActiveBarControl() != nullptr || FMarkState == msPressed) return;
  SetMarkState(CanUseMark() && GetMarkRect().Contains(APoint) ? msSelected : msNone);
}

void TqxBarControl::GetMoreButtonsHint(String& AText) { AText = kxTranslatedResString(&qxSBAR_MOREBUTTONS); }

// A floating bar's mark lies in its caption, where the bar does not see the mouse leave it: a
// timer looks after it while it is hot.
void TqxBarControl::StartMoreButtonsHintTimer() {
  // A nonzero field means the timer is already running, so a bar has at most one.
  if (!HandleAllocated() || FMoreButtonsHintTimer != 0) return;
  FMoreButtonsHintTimer =
      SetTimer(GetHandle(), kMoreButtonsTimerId, kMoreButtonsTimerElapse, &MoreButtonsTimerProc);
}

void TqxBarControl::StopMoreButtonsHintTimer() {
  const bool stopped = HandleAllocated() && qxBarStopTimer(GetHandle(), FMoreButtonsHintTimer);
  // Zeroed before SetMarkState, which calls back into this method and must find no timer left to
  // stop.
  FMoreButtonsHintTimer = 0;
  if (stopped && FMarkState == msSelected) SetMarkState(msNone);
}

void TqxBarControl::MoreButtonsTimerProc(HWND AWnd, UINT, UINT_PTR, DWORD) {
  // The callback receives only a window handle, so the bar is looked up again on each tick; a
  // window that no longer maps to a bar is ignored.
  auto* control = dynamic_cast<TqxBarControl*>(FindControl(AWnd));
  if (control == nullptr) return;
  // The timer goes on while the mark is visible under the mouse. Otherwise stopping it also takes
  // the mark from msSelected to msNone.
  if (IsWindowVisible(AWnd) && control->IsMouseOverMark()) return;
  control->StopMoreButtonsHintTimer();
}

// --- the MDI buttons --------------------------------------------------------------------------------

bool TqxBarControl::HasMDIButtons() {
  TqxBarManager* manager = GetBarManager();
  if (!IsMainMenuToolbar() || manager == nullptr || !manager->GetIsMDIMaximized()) return false;
  HWND child = TqxBarManager::ActiveMDIChild();
  // FALSE fetches the child's current system menu; TRUE would reset it. A child without such a
  // menu gets no buttons.
  return child != nullptr && GetSystemMenu(child, FALSE) != nullptr;
}

bool TqxBarControl::ShowsMDIButtons() {
  // Without a maximized child the main menu bar can still show a lone close button if the manager
  // asks for it.
  if (HasMDIButtons()) return true;
  TqxBarManager* manager = GetBarManager();
  return IsMainMenuToolbar() && manager != nullptr && manager->GetShowCloseButton();
}

std::vector<TqxBarMDIButton> TqxBarControl::ShownMDIButtons() {
  // Drawing and hit testing both walk this list, and GetMDIButtonRect places the buttons in the
  // same order.
  if (HasMDIButtons()) return {mdibMinimize, mdibRestore, mdibClose};
  if (ShowsMDIButtons()) return {mdibClose};
  return {};
}

// Tells whether the last row's links all end at or before AEdge, the line where buttons pushed to
// the bottom would begin. With AEdge 30, a last row from 23 to 45 gives false; a link of the row
// above ending at 22 stops the search.
bool TqxBarControl::HasLastRowRoomBelow(int AEdge) {
  TqxBarItemLinks* links = GetItemLinks();
  if (links == nullptr || links->GetVisibleItemCount() == 0) return true;
  const bool vertical = IsRealVertical();
  TqxBarItemLink* last = links->VisibleItemAt(links->GetVisibleItemCount() - 1);
  const int row_start = vertical ? last->GetItemRect().Left : last->GetItemRect().Top;
  for (int i = links->GetVisibleItemCount() - 1; i >= 0; --i) {
    const TRect& r = links->VisibleItemAt(i)->GetItemRect();
    // A link that ends before the last row starts belongs to an earlier row.
    if ((vertical ? r.Right : r.Bottom) <= row_start) break;
    if ((vertical ? r.Right : r.Bottom) > AEdge) return false;
  }
  return true;
}

TRect TqxBarControl::GetMDIButtonRect(TqxBarMDIButton AButton) {
  // The position is worked out as if the bar were horizontal, with w along the bar and h across
  // it; a vertical bar swaps the measures here and turns the result at the end.
  const bool vertical = IsRealVertical();
  const TRect client = GetClientRect();
  int w = vertical ? client.Height() : client.Width();
  const int h = vertical ? client.Width() : client.Height();
  const int bw = vertical ? FMDIButtonHeight : FMDIButtonWidth;
  const int bh = vertical ? FMDIButtonWidth : FMDIButtonHeight;
  const TSize size = GetMDIButtonsSize();
  const int length = vertical ? size.cy : size.cx;
  // A floating bar's mark sits in the caption and takes no length from the client area.
  if (!IsFloating()) w -= GetMarkSizeIfAny();
  int top = (h - bh) / 2;
  if (IsMultiRow()) {
    TqxBarItemLinks* links = GetItemLinks();
    // On several rows the buttons go flush to the bottom if the last row leaves room, else they
    // are centred on that row. With h 46, row height 22 and bh 16, top is 46 - 3 - 16 = 27,
    // leaving 3 below.
    if (HasLastRowRoomBelow(h - bh))
      top = h - bh;
    else if (links != nullptr && links->GetVisibleItemCount() > 0)
      top = h - (links->VisibleItemAt(links->GetVisibleItemCount() - 1)->GetRowHeight() - bh) / 2 - bh;
  }
  TRect r;
  if (HasMDIButtons()) {
    // The close button stands 2 further on, as a gap. With w 300, bw 16 and length 50, the lefts
    // are 250, 266 and 284, and close ends exactly at 300.
    const int left = w + static_cast<int>(AButton) * bw - length + (AButton == mdibClose ? 2 : 0);
    r = Bounds(left, top, bw, bh);
  } else {
    r = Bounds(w - bw, top, bw, bh);
  }
  // A quarter turn: distance along the bar becomes the vertical position, and distance across is
  // counted from the other side. With h 24, (250, 2, 266, 18) becomes (6, 250, 22, 266).
  if (vertical) r = TRect(h - r.Bottom, r.Left, h - r.Top, r.Right);
  return r;
}

bool TqxBarControl::IsMDIButtonEnabled(TqxBarMDIButton AButton, UINT AMask) {
  // Restore is never looked up in the menu, and a lone close button belongs to no child, so both
  // are always enabled.
  if (AButton == mdibRestore) return true;
  if (AButton == mdibClose && !HasMDIButtons()) return true;
  HWND child = TqxBarManager::ActiveMDIChild();
  HMENU menu = child != nullptr ? GetSystemMenu(child, FALSE) : nullptr;
  if (menu == nullptr) return true;
  const UINT state = GetMenuState(menu, kSystemCommands[static_cast<int>(AButton)], MF_BYCOMMAND);
  // GetMenuState returns -1 for a command the menu lacks. It has every bit set, so without the
  // first test a missing item would count as disabled.
  return state == static_cast<UINT>(-1) || (state & AMask) == 0;
}

// Codes for the painter: 0 normal, 1 grayed, 2 hot, 3 pressed with the mouse elsewhere, 4 pressed
// under the mouse. Grayed wins over the rest.
int TqxBarControl::MDIButtonState(TqxBarMDIButton AButton, bool AHot, bool APressed) {
  if (!IsMDIButtonEnabled(AButton, MF_GRAYED)) return 1;
  if (AHot && APressed) return 4;
  if (AHot) return 2;
  if (APressed) return 3;
  return 0;
}

void TqxBarControl::DrawMDIButtons(HDC ADC, bool AExcludeClip) {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr || ADC == nullptr) return;
  for (TqxBarMDIButton button : ShownMDIButtons()) {
    const TRect r = GetMDIButtonRect(button);
    const bool hot = MDIButtonHot && button == MDIHotButton;
    const bool pressed = MDIButtonPressed && button == MDIPressedButton;
    TqxBarControlMDIButtonFadingHelper* helper = GetMDIButtonFadingHelper(button);
    // A fading button shows the fader's current frame.
    if (helper == nullptr || helper->IsEmpty() || !helper->DrawImage(ADC, r))
      painter->BarDrawMDIButton(this, static_cast<int>(button), MDIButtonState(button, hot, pressed), ADC, r);
    // Keeps whatever is painted later on this DC from covering the buttons.
    if (AExcludeClip) ExcludeClipRect(ADC, r.Left, r.Top, r.Right, r.Bottom);
  }
}

void TqxBarControl::RedrawMDIButtons() {
  if (!HandleAllocated() || !IsWindowVisible(GetHandle())) return;
  // Paints at once instead of waiting for WM_PAINT; the DC must be released on the same window.
  HDC dc = GetDC(GetHandle());
  DrawMDIButtons(dc, false);
  ReleaseDC(GetHandle(), dc);
}

void TqxBarControl::MDIButtonsMouseLeft() {
  // During a press the captured mouse moves keep the hot flag, so leaving is ignored then.
  if (!MDIButtonHot || MDIButtonPressed || FIsActive || !ShowsMDIButtons()) return;
  MDIButtonHot = false;
  RedrawMDIButtons();
}

// True means the message is used up; false lets the bar go on with its own handling, even where
// the buttons have already reacted.
bool TqxBarControl::HandleMDIButtonMessage(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_LBUTTONDOWN:
  // The second press of a quick pair arrives as a double click and must act as a normal press.
  case WM_LBUTTONDBLCLK: {
    if (IsCustomizing() || !ShowsMDIButtons()) return false;
    const TPoint p = point_of(AMessage.LParam);
    for (TqxBarMDIButton button : ShownMDIButtons()) {
      if (!IsMDIButtonEnabled(button, MF_GRAYED | MF_DISABLED) || !GetMDIButtonRect(button).Contains(p))
        continue;
      MDIButtonPressed = true;
      MDIButtonHot = true;
      MDIPressedButton = MDIHotButton = button;
      RedrawMDIButtons();
      // With the capture, moves and the release reach this window even outside it, so the press
      // can be followed to its end.
      SetCapture(GetHandle());
      return true;
    }
    return false;
  }
  case WM_MOUSEMOVE: {
    const TPoint p = point_of(AMessage.LParam);
    if (MDIButtonPressed) {
      // Only the pressed button follows the mouse now; passing over another button does not make
      // that one hot.
      const bool hot = GetMDIButtonRect(MDIPressedButton).Contains(p);
      if (hot != MDIButtonHot) {
        MDIButtonHot = hot;
        RedrawMDIButtons();
      }
      return true;
    }
    if (!ShowsMDIButtons()) return false;
    const bool was_hot = MDIButtonHot;
    const TqxBarMDIButton was_button = MDIHotButton;
    MDIButtonHot = false;
    for (TqxBarMDIButton button : ShownMDIButtons())
      if (IsMDIButtonEnabled(button, MF_GRAYED) && GetMDIButtonRect(button).Contains(p)) {
        MDIButtonHot = true;
        MDIHotButton = button;
        break;
      }
    // MDIHotButton keeps its old value when nothing is hot, so a differing button counts only
    // while MDIButtonHot is set.
    if (was_hot != MDIButtonHot || (MDIButtonHot && was_button != MDIHotButton)) {
      if (was_hot) GetMDIButtonFadingHelper(was_button)->FadeOut();
      if (MDIButtonHot) GetMDIButtonFadingHelper(MDIHotButton)->FadeIn();
      RedrawMDIButtons();
    }
    return false;
  }
  case WM_LBUTTONUP: {
    // The buttons may have gone under the press (the child restored or closed meanwhile): the
    // press ends all the same, or every key would be dropped and the mouse stay captured.
    if (!MDIButtonPressed) return false;
    const TPoint p = point_of(AMessage.LParam);
    // The button and the kind of button group are noted before the press is torn down, since
    // ReleaseCapture sends WM_CAPTURECHANGED at once.
    const TqxBarMDIButton pressed = MDIPressedButton;
    const bool three = HasMDIButtons();
    ReleaseCapture();
    MDIButtonPressed = false;
    MDIButtonHot = false;
    RedrawMDIButtons();
    TqxBarManager* manager = GetBarManager();
    if (manager == nullptr) return false;
    bool run = false;
    for (TqxBarMDIButton button : ShownMDIButtons())
      if (GetMDIButtonRect(button).Contains(p)) {
        // The command runs only if the mouse is released on the button it was pressed on. Pressing
        // close and releasing on restore does nothing, as does a release after the buttons have
        // gone.
        run = button == pressed;
        break;
      }
    if (!run) return false;
    // The command may take the bar with it (a restored child's menu merges out): the bar's own
    // button-up follows only while it lives.
    TkxObjectLink* alive = kxNewObjectLink(this);
    if (three)
      manager->DoMDIButtonCommand(pressed);
    else
      manager->NotifyCloseButtonClick();
    const bool gone = alive->Ref == nullptr;
    kxFreeObjectLink(alive);
    // True if the bar was destroyed by the command, so the caller does not go on with it.
    return gone;
  }
  case WM_CANCELMODE:
  case WM_CAPTURECHANGED:
    // For WM_CAPTURECHANGED, LParam is the window gaining the mouse; this bar's own handle means
    // nothing was lost. Otherwise the press ends without running a command.
    if (MDIButtonPressed &&
        (AMessage.Msg == WM_CANCELMODE || reinterpret_cast<HWND>(AMessage.LParam) != GetHandle())) {
      if (AMessage.Msg == WM_CANCELMODE) ReleaseCapture();
      MDIButtonPressed = false;
      MDIButtonHot = false;
      RedrawMDIButtons();
    }
    return false;
  case WM_DESTROY:
    // The timer is killed directly, because StopMoreButtonsHintTimer would also run SetMarkState
    // for a hot mark while the window is being destroyed.
    if (FMoreButtonsHintTimer != 0 && HandleAllocated()) KillTimer(GetHandle(), FMoreButtonsHintTimer);
    FMoreButtonsHintTimer = 0;
    return false;
  default:
    return false;
  }
}
