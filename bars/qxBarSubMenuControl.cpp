/*
 * Runs the window of a popup menu: it measures the links, places the menu near its opener, paints,
 * scrolls, expands it to its less used links and tears it off as a bar. Show() raises the popup
 * event and settles the animation, then ShowMenuWindow() asks for the handle, and CreateWnd()
 * activates, sizes, places and lays out the menu. FTopIndex, the first visible link laid out, ties
 * scrolling, layout and painting together. Handlers run on the way may free the menu, so methods
 * hold a MenuLife across such calls and return once it reports the menu gone. Hide() leaves
 * freeing to the end of the window's outermost message.
 */
#include "bars/qxBarSubMenuControl.h"

#include <algorithm>

#include "bars/qxBar.h"
#include "bars/qxBarAccessibility.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarHints.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarSubMenuControlViewInfo) {}
KX_CLASS_INFO(TqxBarSubMenuControl) {}

namespace {

constexpr UINT_PTR kScrollTimerId = 1;
// The expand timer uses two ids: 2 selects the expand mark when it fires, and 3 (this plus 1)
// expands the menu. Both must stay distinct from the scroll timer's id.
constexpr UINT_PTR kExpandTimerId = 2;
// In milliseconds: how long a menu that shows only its recent links is left alone before it
// expands or selects its mark by itself.
constexpr UINT kExpandDelay = 4000;
// The bars' hint pause: resting on the expand mark this long expands the menu.
constexpr UINT kFadeTime = 150;
// CS_DBLCLKS is needed for the double-click messages that HandleMessage() handles. CS_OWNDC gives
// the window one device context that keeps its state between paints.
constexpr DWORD kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC | CS_SAVEBITS;

// Holds a weak link to an object for a scope: Alive() turns false once the object is freed.
class MenuLife {
public:
  explicit MenuLife(TObject* AObject) : FLink(kxNewObjectLink(AObject)) {}
  ~MenuLife() { kxFreeObjectLink(FLink); }
  // A copy would free the same link a second time.
  MenuLife(const MenuLife&) = delete;
  MenuLife& operator=(const MenuLife&) = delete;
  bool Alive() const { return FLink->Ref != nullptr; }

private:
  TkxObjectLink* FLink;
};

// Counts the links from AFrom on that got a place in the last layout. A rectangle with Bottom 0
// stands for a link without a place, so the answer is only as fresh as the last CalcLayout().
int placed_count(TqxBarItemLinks* ALinks, int AFrom) {
  int count = 0;
  for (int i = std::max(AFrom, 0); i < ALinks->GetVisibleItemCount(); ++i)
    if (ALinks->VisibleItemAt(i)->GetItemRect().Bottom != 0) ++count;
  return count;
}

// Ends the menu chain in use when it belongs to AManager.
void hide_menus_of(TqxBarManager* AManager) {
  TCustomqxBarControl* active = qxBarGetActiveBarControl();
  if (active != nullptr && active->GetBarManager() == AManager) active->HideAll(bcrCancel);
}

// The tear-off drag once it has begun; nothing in it touches the menu, which closes on the way.
// The mouse stays captured by the window of the bar that holds AControl. The handlers raised on the
// way (the menu's closing, the bar's showing and docking, what the loop dispatches) may free the
// bar, the item's control, the bar that holds it, the manager or the form: the drag then ends.
void track_detached_bar(TqxBarSubItemControl* AControl, TqxBar* ABar, const TRect& AArea,
                        int ACaptionHeight) {
  TCustomqxBarControl* parent = AControl->GetParent();
  const HWND wnd = parent->GetHandle();
  TqxBarManager* manager = parent->GetBarManager();
  const MenuLife control(AControl), holder(parent);
  const detail::component_watch bar(ABar), managerAlive(manager);
  // Asked after the steps that may run handlers. Once it is true, neither the control nor the bar
  // may be touched, and only the capture is given back.
  const auto gone = [&] { return !control.Alive() || !holder.Alive() || !bar.alive() || !managerAlive.alive(); };
  // A capture that another window took meanwhile is left alone.
  const auto end = [wnd] {
    if (GetCapture() == wnd) ReleaseCapture();
  };
  bool moved = false;
  bool released = false;
  POINT last{-1, -1};
  bool first = true;
  // The keys come to this loop, not to the bar in use, until the drag ends.
  struct DragState {
    TqxBarDesignController* Controller = qxBarDesignControllerInstance();
    DragState() {
      if (Controller != nullptr)
        Controller->SetDesignStates(Controller->GetDesignStates() + dsKeyAlreadyProcessed);
    }
    ~DragState() {
      if (Controller != nullptr)
        Controller->SetDesignStates(Controller->GetDesignStates() - dsKeyAlreadyProcessed);
    }
  } dragState;
  SetCapture(wnd);
  MSG msg;
  // Losing the capture to something else ends the drag with released still false, so a bar already
  // torn off is hidden again below.
  while (GetCapture() == wnd) {
    const int got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The loop that meets the quit request hands it on with its exit code.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // GetMessageW returns -1 on an error, when msg holds nothing to work with.
    if (got < 0) break;
    // Keys are swallowed during the drag. Escape reopens the menu through the control, and the
    // code after the loop then hides a bar that was already floating.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_ESCAPE) {
        AControl->Activate(true, false);
        break;
      }
      continue;
    }
    if (msg.message == WM_LBUTTONUP) {
      released = true;
      break;
    }
    if (msg.message != WM_MOUSEMOVE) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      if (gone()) return end();
      continue;
    }
    // Under the capture the moves carry client coordinates of the capturing window.
    POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    ::ClientToScreen(msg.hwnd, &at);
    // Windows also sends mouse moves when the pointer stands still, for instance as a window
    // appears under it. The flag lets the first message through whatever its position, as (-1, -1)
    // can be a real point left of or above the main monitor.
    if (!first && at.x == last.x && at.y == last.y) continue;
    first = false;
    last = at;
    const bool inside = AArea.Contains(TPoint(at.x, at.y));
    // While the pointer stays in the area around the caption the menu remains open. The first
    // point outside it closes the menu and brings up the bar; from then on moves drag the bar.
    if (!moved) {
      if (inside) continue;
      AControl->Deactivate(true);
      if (gone()) return end();
      // A docked bar is hidden before its docking style changes, so the branch below shows it
      // again as a floating one at the pointer.
      if (ABar->GetDockingStyle() != dsNone) {
        ABar->SetVisible(false);
        if (gone()) return end();
        ABar->SetDockingStyle(dsNone);
        if (gone()) return end();
      }
      if (!ABar->GetVisible()) {
        // With the pointer at (500, 300) and a caption 20 high, the bar appears at (400, 290), its
        // caption's middle level with the pointer.
        ABar->SetFloatLeft(at.x - 100);
        ABar->SetFloatTop(at.y - ACaptionHeight / 2);
        ABar->SetVisible(true);
        if (gone()) return end();
      }
      moved = true;
      // The capture may have gone with the menu: the parent bar takes it back.
      if (GetCapture() != wnd) SetCapture(wnd);
    } else if (inside) {
      // Back inside the area the tear-off is undone: the bar goes, the menu opens again and the
      // drag ends.
      ABar->SetVisible(false);
      if (gone()) return end();
      AControl->Activate(true, true);
      break;
    } else if (TCustomqxBarControl* floating = ABar->GetControl();
               floating != nullptr && floating->HandleAllocated()) {
      // Further moves centre the window on the pointer: a window 200 wide goes to 400 for a
      // pointer at 500. SWP_NOSIZE makes the two zero sizes meaningless.
      RECT window{};
      GetWindowRect(floating->GetHandle(), &window);
      SetWindowPos(floating->GetHandle(), nullptr, at.x - (window.right - window.left) / 2,
                   at.y - ACaptionHeight / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (gone()) return end();
    }
  }
  end();
  // A drag that never left the caption's area changed nothing. Only a released button keeps the
  // bar, and it ends the menu chain too; the other endings hide the bar.
  if (!moved || gone()) return;
  if (released) {
    hide_menus_of(manager);
  } else {
    ABar->SetVisible(false);
  }
}

} // namespace

// --- placement ------------------------------------------------------------------------------------

void qxBarPlaceSubMenu(TqxBarSubMenuPlacement& P, const TRect& WA) {
  // Fits a menu of W by H into the work area WA. Left and Top come in as the wished corner. A
  // non-zero owner extent on an axis means the menu opens beside its opener on that axis, and a
  // flip has to jump across that extent. The flip flags tell the caller that the menu landed on
  // the opposite side, which reverses the opening animation.
  int& L = P.Left;
  int& T = P.Top;
  int& W = P.Width;
  int& H = P.Height;
  P.XFlipped = false;
  P.YFlipped = false;
  if (L + W > WA.Right) {
    // Without an owner width the menu either hangs below an entry, along which it may slide, or
    // belongs to a bare point. For a work area of 0 to 1000, L 900 and W 200, the hanging menu
    // slides to 800, while the one at a point turns to its left, to 700, and counts as flipped.
    if (P.OwnerWidth == 0) {
      if (P.OwnerHeight != 0 || L - W < WA.Left) {
        L = WA.Right - W;
      } else {
        L -= W;
        P.XFlipped = true;
      }
    } else if (WA.Right - L < L - P.OwnerWidth - WA.Left) {
      // Beside an entry the side with more room wins. With an owner width of 150, L 900 and W 200
      // in 0 to 1000, there are 100 pixels on the right and 750 on the left, so L becomes 900 -
      // 150 - 200 = 550.
      L = L - P.OwnerWidth - W;
      P.XFlipped = true;
    }
  }
  if (L < WA.Left) {
    // With an owner width only a menu that opens to the left crosses over to the right, and only
    // for more room: L -50, W 200 and an owner width of 150 give 300. The others are pushed in
    // below.
    if (P.OwnerWidth == 0) {
      L = WA.Left;
    } else if (P.XDirection == xdLeft && WA.Right - (L + W + P.OwnerWidth) > L + W - WA.Left) {
      L = L + W + P.OwnerWidth;
      P.XFlipped = true;
    }
  }
  // The right edge is pulled in first and the left edge after it, so a menu wider than the work
  // area keeps its left edge in view. It then runs out on the right, unless it may shrink.
  if (L + W > WA.Right) L = WA.Right - W;
  if (L < WA.Left) L = WA.Left;
  if (P.CanShrinkToWorkArea && L + W > WA.Right) W = WA.Right - L;

  if (T + H > WA.Bottom) {
    // A menu hanging below an entry goes above it when there is more room there. In 0 to 800 with
    // T 700, H 300 and an owner height of 20, 100 pixels are free below and 680 above, so T
    // becomes 380. Otherwise the height is cut at the bottom, and the links that no longer fit are
    // reached by scrolling.
    if (P.OwnerHeight != 0) {
      if (WA.Bottom - T < T - P.OwnerHeight - WA.Top) {
        T = T - P.OwnerHeight - H;
        P.YFlipped = true;
      } else {
        H = WA.Bottom - T;
      }
    } else if (P.OwnerWidth != 0 || T - H < WA.Top) {
      // Beside an entry, or where a menu at a point has no room above either, the menu slides up
      // until it ends at the bottom of the work area. This is no flip.
      T = WA.Bottom - H;
    } else {
      T -= H;
      P.YFlipped = true;
    }
  }
  if (T < WA.Top) {
    // A menu flipped above its opener loses the part that sticks out and keeps its lower edge at
    // the opener: T -50 with H 300 becomes T 0 with H 250. Another one moves down to the top and
    // is cut only if it is taller than the work area.
    if (P.YDirection == ydBottom) {
      if (P.YFlipped && P.OwnerHeight != 0) {
        H -= WA.Top - T;
        T = WA.Top;
      } else {
        T = WA.Top;
        if (T + H > WA.Bottom) H = WA.Bottom - T;
      }
    } else if (P.OwnerHeight != 0 && WA.Bottom - (T + H + P.OwnerHeight) > T + H - WA.Top) {
      // For a menu that opens upwards T + H is the opener's upper edge, so adding the owner height
      // gives the lower edge, where the menu continues if more room is there.
      T = T + H + P.OwnerHeight;
      if (T + H > WA.Bottom) H = WA.Bottom - T;
      P.YFlipped = true;
    }
  }
}

// --- view info ------------------------------------------------------------------------------------

TqxBarSubMenuControl* TqxBarSubMenuControlViewInfo::GetBarControl() const {
  return static_cast<TqxBarSubMenuControl*>(TCustomqxBarControlViewInfo::GetBarControl());
}

// Turns the rectangles of the last layout into view info entries, from the first to the last shown
// link, each with its separator where one is shown. Links without a control are skipped, and
// scrolled-out links get no entry.
void TqxBarSubMenuControlViewInfo::Calculate() {
  TCustomqxBarControlViewInfo::Calculate();
  TqxBarSubMenuControl* bar = GetBarControl();
  TqxBarItemLinks* links = bar->GetItemLinks();
  TqxBarPainter* painter = bar->Painter();
  if (links == nullptr || painter == nullptr || links->GetCanVisibleItemCount() == 0) return;
  const int last = std::min(bar->GetLastShownIndex(), links->GetVisibleItemCount() - 1);
  for (int i = std::max(bar->GetFirstShownIndex(), 0); i <= last; ++i) {
    TqxBarItemLink* link = links->VisibleItemAt(i);
    TqxBarItemControl* control = link->GetControl();
    if (control == nullptr) continue;
    TRect bounds = link->GetItemRect();
    // The last entry may reach past the visible area and is cut there. The maximum keeps one that
    // starts below the area at height zero instead of a negative one.
    if (bounds.Bottom > bar->FVisibleItemsRect.Bottom)
      bounds.Bottom = std::max(bounds.Top, bar->FVisibleItemsRect.Bottom);
    control->GetViewInfo()->SetBounds(bounds);
    AppendItemControlViewInfo(control->GetViewInfo());
    if (link->GetBeginGroup() && !bounds.IsEmpty() && bar->IsBeginGroupShown(link))
      AppendSeparatorInfo(painter->SubMenuControlBeginGroupRect(bar, control, bounds), skHorizontal, control);
  }
}

// --- lifecycle ------------------------------------------------------------------------------------

TqxBarSubMenuControl::TqxBarSubMenuControl(TComponent* AOwner) : TCustomqxBarControl(AOwner) { SetWidth(0); }

TClass TqxBarSubMenuControl::GetAccessibilityHelperClass() {
  return TqxBarSubMenuControlAccessibilityHelper::StaticClass();
}

// Asking has a side effect: a locked menu leaves itself with the manager as the changed one,
// unless another is recorded that this menu is not a parent of. Of a parent and its child the
// parent thus stays recorded, whichever of them asks first.
bool TqxBarSubMenuControl::IsLocked() {
  if (!TCustomqxBarControl::IsLocked()) return false;
  if (TqxBarManager* manager = GetBarManager()) {
    TCustomqxBarControl* changed = manager->GetChangedSubMenuControl();
    if (changed == nullptr || changed == this || IsParentOf(changed)) manager->SetChangedSubMenuControl(this);
  }
  return true;
}

TqxBarSubMenuControl::~TqxBarSubMenuControl() {
  // The worker draws on this window: it ends before anything of the menu goes.
  StopAnimation(false);
  // Marked first, so that whatever the closing below sets off can see that the menu is on its way
  // out.
  FState.Include(bsDestroying);
  if (FIsActive) SetIsActive(false);
  // The closing sequence belongs to this class: the base's destructor would no longer reach it.
  if (HandleAllocated()) DestroyWnd();
  FreeLightBrush();
  // The base's destructor no longer reaches this class's hook.
  BeforeDestroyHook();
}

// Has to run before Show(): the popup handler is raised there first, CreateParams() reads the
// parent window, and placing reads the owner extents. Missing owner bounds become an empty
// rectangle.
void TqxBarSubMenuControl::SetPopupParams(const TqxBarPopupWindowParams& AParams) {
  SetOwnerBounds(AParams.OwnerBounds.value_or(TRect()));
  SetOwnerControl(AParams.OwnerControl);
  FOwnerWidth = AParams.OwnerWidth;
  FOwnerHeight = AParams.OwnerHeight;
  FMinWidth = AParams.MinWidth;
  FParentWnd = AParams.ParentWnd;
  FOnCloseUp = AParams.OnCloseUp;
  FOnPopup = AParams.OnPopup;
  FShowAnimation = AParams.ShowAnimation;
}

void TqxBarSubMenuControl::Show() {
  MenuLife guard(this);
  // The popup handler comes first, as it may still change the links, which are measured only when
  // the window is made.
  DoPopup();
  if (!guard.Alive()) return;
  TCustomqxBarControl* toolbar = qxBarTopToolbarControl(this);
  // A menu in a toolbar's chain follows the animation setting of that toolbar's manager, any other
  // one that of its own manager.
  TqxBarManager* manager = toolbar != nullptr ? toolbar->GetBarManager() : GetBarManager();
  FMenuAnimations = manager != nullptr ? manager->GetMenuAnimations() : maNone;
  if (FMenuAnimations == maRandom) {
    // Of the values 0 to 99, 0 to 32 unfold the menu, 33 to 65 slide it and 66 to 99 fade it.
    const int pick = Random(100);
    FMenuAnimations = pick < 33 ? maUnfold : pick < 66 ? maSlide : maFade;
  }
  TqxBarItemLinks* links = GetItemLinks();
  // From here on the flag stands for the threaded unfolding or sliding. Fading clears it because
  // ShowMenuWindow() leaves that to a single system call, and an empty menu or one being
  // customized opens without animation.
  FShowAnimation = FShowAnimation && FMenuAnimations != maNone && FMenuAnimations != maFade && links != nullptr &&
                   links->GetCanVisibleItemCount() > 0 && (manager == nullptr || !manager->GetIsCustomizing());
  ShowMenuWindow();
}

// Makes the window if there is none and brings it up without raising the popup event, which lets
// DoUpdate() use it for a menu that is already open. The pointer's position is noted for
// IsMouseIgnored(), which disregards moves at that very point.
void TqxBarSubMenuControl::ShowMenuWindow() {
  POINT cursor{};
  GetCursorPos(&cursor);
  FMousePosOnPopup = TPoint(cursor);
  // Making the window fills the containers' entries, whose program handlers may free the menu.
  MenuLife guard(this);
  HWND window = GetHandle();
  if (!guard.Alive()) return;
  // Where the fading function is not available the menu appears at once through the other branch.
  if (FMenuAnimations == maFade && qxAnimateWindow != nullptr) {
    qxBarFlushPaintMessages();
    qxAnimateWindow(window, kFadeTime, AW_BLEND);
  } else {
    // The menu is shown without being activated, so the focus stays where it was. With
    // FShowAnimation set the show flag is left out, as the animation started in CreateWnd() brings
    // the menu up.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                     (FShowAnimation ? 0 : SWP_SHOWWINDOW));
    qxBarFlushPaintMessages();
  }
}

// Closes the window and then gets rid of the object. The menu may be gone on return, so a caller
// that goes on needs a guard of its own.
void TqxBarSubMenuControl::Hide() {
  if (IsDestroying()) return;
  FState.Include(bsHideAll);
  MenuLife guard(this);
  DestroyWnd();
  // The close-up notification may have freed the menu already.
  if (guard.Alive()) FreeWhenDispatched();
}

// Outside any message of its window the menu is freed at once. Inside one that would pull the
// object from under WndProc(), so the menu closes and is only unhooked from its links and its
// parent bar; WndProc() frees it when the dispatch depth is back at zero.
void TqxBarSubMenuControl::FreeWhenDispatched() {
  if (FDispatchDepth == 0) {
    if (AnnounceRemoval()) Free();
    return;
  }
  // Already let go: a close-up handler that frees the menu's popup got here first.
  if (FFreeWhenDispatched) return;
  MenuLife guard(this);
  DestroyWnd();
  if (!guard.Alive()) return;
  // Let go while its window handles a message, which the framework goes on handling with the menu
  // afterwards: nothing finds the menu any more, and it goes once the message is done.
  FFreeWhenDispatched = true;
  FState.Include(bsDestroying);
  // Links that name another bar by now, such as a menu opened anew for them, keep it.
  if (TqxBarItemLinks* links = GetItemLinks(); links != nullptr && links->GetBarControl() == this)
    links->SetBarControl(nullptr);
  // The links may go before the menu does, and so may the control that opened it (a mark popup's
  // quick-access entry goes with the popup that this menu's customize entry closes).
  FParentItemControlLink = kxNewObjectLink(ParentItemControl());
  TCustomqxBarControl::SetItemLinks(nullptr);
  FSelectedLink = nullptr;
  FPrevTrackedLink = nullptr;
  FClickedControl = nullptr;
  if (TCustomqxBarControl* parent = GetParentBar(); parent != nullptr && parent->GetChildBar() == this)
    parent->SetChildBar(nullptr);
}

void TqxBarSubMenuControl::CreateParams(TCreateParams& AParams) {
  TCustomqxBarControl::CreateParams(AParams);
  // For a popup window the parent given here is its owner, above which Windows keeps it. A window
  // handed over in the popup parameters wins; otherwise it is the manager's main form, but only if
  // that form already has a window.
  AParams.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  AParams.ExStyle |= WS_EX_TOPMOST;
  AParams.WindowClass.style = kClassStyle;
  AParams.WndParent = FParentWnd;
  if (AParams.WndParent == nullptr)
    if (TqxBarManager* manager = GetBarManager())
      if (TCustomForm* form = manager->GetMainForm(); form != nullptr && form->HandleAllocated())
        AParams.WndParent = form->GetHandle();
}

// Decides how many links count as visible, so it must run before sizes and layout are computed. A
// count of -1 lifts the limit, either because recent links are not in use or because
// qxBarShowFullMenus is set; that flag is shared by all menus, so after one expansion others open
// in full too.
void TqxBarSubMenuControl::SetRecentItemCount() {
  TqxBarItemLinks* links = GetItemLinks();
  if (links == nullptr) return;
  TqxBarManager* manager = GetBarManager();
  const bool recentFirst =
      manager != nullptr && manager->CanShowRecentItems() && manager->GetMenusShowRecentItemsFirst();
  links->ChangeRecentItemCount(!recentFirst || qxBarShowFullMenus ? -1 : links->CalcRecentItemCount());
}

// The font comes from the parent bar, else from the popup component, else from the manager.
// CreateWnd() calls this before anything is measured.
void TqxBarSubMenuControl::AssignFont() {
  TComponent* owner = GetItemLinks() != nullptr ? GetItemLinks()->GetOwnerComponent() : nullptr;
  if (GetParentBar() != nullptr)
    SetFont(GetParentBar()->GetFont());
  else if (auto* popup = dynamic_cast<TqxBarCustomPopupMenu*>(owner))
    SetFont(popup->GetFont());
  else if (TqxBarManager* manager = GetBarManager())
    SetFont(manager->GetFont());
}

// The order matters. Making and activating the window may free the menu, hence the two checks. The
// recent count then decides which links are visible, the size follows from those links, the
// position from the size, and the final layout from the placed window.
void TqxBarSubMenuControl::CreateWnd() {
  AssignFont();
  CreateLightBrush();
  MenuLife made(this);
  TCustomqxBarControl::CreateWnd();
  if (!made.Alive()) return;
  // This is the wished corner, before placing flips or shifts the menu. ExpandMenu() and
  // DoUpdate() return to it, since placing again from a shifted corner would let the menu drift
  // away from its opener.
  FOnShowLeft = GetLeft();
  FOnShowTop = GetTop();
  MenuLife guard(this);
  SetIsActive(true);
  if (!guard.Alive()) return;
  SetRecentItemCount();
  // With -1 the call below always counts as a change and computes a layout, even when the top
  // index was 0 before.
  FTopIndex = -1;
  SetTopIndex(0);
  bool xFlipped = false, yFlipped = false;
  CalcPositionAndSize(TSize(), xFlipped, yFlipped);
  CalcLayout();
  if (FShowAnimation) StartAnimation(xFlipped, yFlipped);
  qxBarPlayMenuSound(qxBarMenuSoundPopup);
}

// Hands the final bounds to a worker that draws the menu opening. One worker runs at a time, and
// only for unfolding and sliding. The bounds must be settled before, as they are copied into the
// animation's data.
void TqxBarSubMenuControl::StartAnimation(bool AXFlipped, bool AYFlipped) {
  if (FAnimationThread != nullptr || (FMenuAnimations != maUnfold && FMenuAnimations != maSlide)) return;
  TqxBarAnimationInfo info;
  info.AnimationMenu = this;
  info.AnimationType = FMenuAnimations;
  // A flip reverses the direction of growth: a menu not set to open to the left (false) that was
  // flipped (true) gives false != true, so it grows to the left. The vertical direction works the
  // same way.
  info.LeftDirection = (FXDirection == xdLeft) != AXFlipped;
  info.TopDirection = (FYDirection == ydTop) != AYFlipped;
  info.RealLeft = GetLeft();
  info.RealTop = GetTop();
  info.RealClientWidth = GetClientWidth();
  info.RealClientHeight = GetClientHeight();
  info.BorderWidth = GetWidth() - info.RealClientWidth;
  info.BorderHeight = GetHeight() - info.RealClientHeight;
  TqxBarAnimationThread::InitFrames(info);
  auto* thread = NewObject<TqxBarAnimationThread>(info);
  // Paint() and InvalidateItemControl() keep off the window while this pointer is set, so it is
  // stored before the worker starts to draw.
  FAnimationThread = thread;
  thread->SetOnTerminate([this](TObject*) { FAnimationThread = nullptr; });
  thread->Start();
}

// Callers pass true when the menu stays open (a key, a click, a mouse move, an update) and false
// when its window is about to go.
void TqxBarSubMenuControl::StopAnimation(bool ANeedFinish) {
  TqxBarAnimationThread* thread = FAnimationThread;
  if (thread == nullptr) return;
  // Detached first: its termination notification no longer reaches the menu.
  FAnimationThread = nullptr;
  thread->SetOnTerminate(TNotifyEvent());
  thread->TerminateAnimation(ANeedFinish);
}

void TqxBarSubMenuControl::DestroyWnd() {
  // The state flag stops a second entry, since deactivating the menu or closing its child can lead
  // back here while the window still exists.
  if (!HandleAllocated() || FState.Contains(bsDestroyingWindow)) return;
  FState.Include(bsDestroyingWindow);
  MenuLife guard(this);
  StopAnimation(false);
  KillScrollTimer();
  KillExpandTimer();
  // The chain closes from the inside out: the child menu goes before the window it hangs from.
  if (auto* child = dynamic_cast<TqxBarSubMenuControl*>(GetChildBar())) child->DestroyWnd();
  if (!guard.Alive()) return;
  if (!FExpandingMenu) SetIsActive(false);
  if (!guard.Alive()) return;
  TCustomqxBarControl::DestroyWnd();
  if (!guard.Alive()) return;
  FState.Exclude(bsDestroyingWindow);
  // An expansion opens the same menu again at once: it is no close-up.
  if (!FExpandingMenu) DoCloseUp();
  if (guard.Alive()) FreeLightBrush();
}

void TqxBarSubMenuControl::DoPopup() {
  if (FOnPopup) FOnPopup(this);
}

void TqxBarSubMenuControl::DoCloseUp() {
  if (FOnCloseUp) FOnCloseUp(this, FCloseUpReason);
}

// A menu with a parent bar leaves the work to the base. The first menu of a chain lets go of its
// child and hides itself, which may free it; after that only a global function is called and no
// member is touched.
void TqxBarSubMenuControl::DoHideAll(TqxBarCloseUpReason AReason) {
  if (GetParentBar() != nullptr) {
    TCustomqxBarControl::DoHideAll(AReason);
    return;
  }
  SetChildBar(nullptr);
  Hide();
  qxBarFlushPaintMessages();
}

void TqxBarSubMenuControl::ReturnFocus() {
  if (FParentWnd != nullptr)
    ::SetFocus(FParentWnd);
  else
    TCustomqxBarControl::ReturnFocus();
}

// Besides what the base allows, the menu of a sub-item can be designed if that item allows
// customizing, and the menu of a popup component always can. Other owners, or none, give false.
bool TqxBarSubMenuControl::IsDesigning() {
  if (TCustomqxBarControl::IsDesigning()) return true;
  TComponent* owner = GetItemLinks() != nullptr ? GetItemLinks()->GetOwnerComponent() : nullptr;
  if (auto* subItem = dynamic_cast<TqxBarSubItem*>(owner)) return subItem->GetAllowCustomizing();
  return dynamic_cast<TqxBarCustomPopupMenu*>(owner) != nullptr;
}

TqxBarBehaviorOptions TqxBarSubMenuControl::BehaviorOptions() {
  TqxBarBehaviorOptions result = TCustomqxBarControl::BehaviorOptions();
  result.Include(bboAllowSelectWindowItemsWithoutFocusing);
  result.Include(bboExtendItemWhenAlignedToClient);
  result.Exclude(bboMouseCantUnselectNavigationItem);
  result.Exclude(bboSubMenuCaptureMouse);
  return result;
}

// --- sizes and placement --------------------------------------------------------------------------

int TqxBarSubMenuControl::GetItemHeight(TqxBarItemControl* AControl) {
  // Large entries are twice as high, or two and a half times with descriptions: 22 becomes 44 or
  // 55. Multiplying before dividing keeps the half, so 23 gives 57.
  const int height = TCustomqxBarControl::GetItemHeight(AControl);
  TqxBarItemLinks* links = GetItemLinks();
  if (links == nullptr || links->GetItemSize() != misLarge) return height;
  return links->ShowsDescriptions() ? height * 5 / 2 : height * 2;
}

int TqxBarSubMenuControl::GetDefaultTextSize() { return Painter()->SubMenuControlTextSize(GetCanvas()); }

void TqxBarSubMenuControl::CalcMetrics() {
  TCustomqxBarControl::CalcMetrics();
  if (TqxBarPainter* painter = Painter())
    painter->SubMenuControlCalcDrawingConsts(GetCanvas(), FTextSize, FMarkSize, FMenuArrowWidth);
}

// Width of the strip left of the entries that the owner paints. A dynamic_cast of a null owner
// gives null, so menus without links or with another kind of owner get 0.
int TqxBarSubMenuControl::GetOwnerBandSize() {
  TComponent* owner = GetItemLinks() != nullptr ? GetItemLinks()->GetOwnerComponent() : nullptr;
  auto* subMenuOwner = dynamic_cast<IqxBarSubMenuOwner*>(owner);
  return subMenuOwner != nullptr ? subMenuOwner->GetBarSize() : 0;
}

void TqxBarSubMenuControl::GetItemsRectOffsets(TRect& ARect) {
  ARect = Painter()->SubMenuControlContentRectOffset(this);
  ARect.Left += GetOwnerBandSize();
}

// Depends on the entry the menu was opened from, so a menu without such an entry has no caption,
// however its item is set.
bool TqxBarSubMenuControl::HasDetachCaption() {
  if (FSubItem == nullptr || !BehaviorOptions().Contains(bboAllowDetach)) return false;
  auto* item = dynamic_cast<TqxBarSubItem*>(FSubItem->GetItem());
  return item != nullptr && item->GetDetachable();
}

// The painter's offset from the window's top corners, one caption height high: it ends where the
// frame's caption area does, above the client area.
TRect TqxBarSubMenuControl::GetDetachCaptionRect() {
  TRect caption(0, 0, GetWidth(), 0);
  Painter()->SubMenuControlOffsetDetachCaptionRect(this, caption);
  caption.Bottom = caption.Top + GetDetachCaptionHeight();
  return caption;
}

int TqxBarSubMenuControl::GetDetachCaptionHeight() {
  SIZE size{};
  // Half a text row, made odd by adding one: a row of 13 gives 6 and so 7, a row of 15 gives 7 and
  // stays.
  GetTextExtentPoint32W(GetCanvas()->GetHandle(), u"0", 1, &size);
  const int height = size.cy / 2;
  return height % 2 == 0 ? height + 1 : height;
}

// Frame widths around the client area, with the detach caption on top if asked for. CalcSize(),
// WM_NCCALCSIZE and the caption's hit test must use the same values, or the entries would not fit
// the client area computed for them.
void TqxBarSubMenuControl::GetNCOffsets(bool AWithDetachCaption, TRect& ARect) {
  const int border = Painter()->SubMenuControlNCBorderSize();
  ARect = TRect(border, border, border, border);
  if (AWithDetachCaption && HasDetachCaption())
    ARect.Top += Painter()->SubMenuControlDetachCaptionAreaSize(this);
}

// False tells CalcPositionAndSize() that the size it placed stands and no second pass is needed.
bool TqxBarSubMenuControl::GetAdjustedSize(TSize& ASize) {
  ASize = TSize();
  return false;
}

// Takes the widest control and the sum of the heights with their group gaps, beginning at the top
// index. A scrolled menu is therefore measured only for the links from its top on.
void TqxBarSubMenuControl::CalcContentSize(TSize& ASize) {
  ASize = TSize();
  TqxBarItemLinks* links = GetItemLinks();
  if (links == nullptr) return;
  for (int i = std::max(FTopIndex, 0); i < links->GetVisibleItemCount(); ++i) {
    TqxBarItemLink* link = links->VisibleItemAt(i);
    TqxBarItemControl* control = link->GetControl();
    if (control == nullptr) continue;
    ASize.cx = std::max<LONG>(ASize.cx, control->GetWidth());
    ASize.cy += GetBeginGroupOffset(link) + GetItemHeight(control);
  }
  // The strip for the upper scroll button takes room away from the entries, so it is added to the
  // height.
  if (ReservesScrollButtons() && CanScrollUp()) ASize.cy += ScrollButtonHeight();
}

void TqxBarSubMenuControl::CalcItemsSize(TSize& ASize) {
  CalcContentSize(ASize);
  if (ASize.cx == 0) ASize.cx = 100;
}

TSize TqxBarSubMenuControl::CalcSize() {
  // The recent flags come first, because they decide on the extra pixel that GetBeginGroupOffset()
  // adds where a group of recent or non-recent links starts.
  UpdateRecentFlags();
  TSize size;
  CalcItemsSize(size);
  // An empty menu keeps one text row.
  if (size.cy <= 2) size.cy += FTextSize;
  if (HasMark()) size.cy += FMarkSize;
  TRect border, offsets;
  GetNCOffsets(true, border);
  GetItemsRectOffsets(offsets);
  size.cx += border.Left + border.Right + offsets.Left + offsets.Right;
  size.cy += border.Top + border.Bottom + offsets.Top + offsets.Bottom;
  size.cx = std::max<LONG>(size.cx, FMinWidth);
  return size;
}

void TqxBarSubMenuControl::CalcPositionAndSize(const TSize& ASize, bool& AXFlipped, bool& AYFlipped) {
  // An empty ASize asks for the menu's own size; the nested call below passes a size instead.
  const TSize size = ASize.cx == 0 && ASize.cy == 0 ? CalcSize() : ASize;
  TqxBarSubMenuPlacement placement;
  placement.Left = GetLeft();
  placement.Top = GetTop();
  placement.Width = size.cx;
  placement.Height = size.cy;
  placement.OwnerWidth = FOwnerWidth;
  placement.OwnerHeight = FOwnerHeight;
  placement.XDirection = FXDirection;
  placement.YDirection = FYDirection;
  placement.CanShrinkToWorkArea = CanShrinkToWorkArea();
  // The work area is looked up at the wished corner, before the menu is moved.
  qxBarPlaceSubMenu(placement, qxBarWorkAreaAt(TPoint(GetLeft(), GetTop())));
  SetBounds(placement.Left, placement.Top, placement.Width, placement.Height);
  AXFlipped = placement.XFlipped;
  AYFlipped = placement.YFlipped;
  TSize adjusted;
  // The lock allows one nested pass only: the inner call places the adjusted size and returns
  // here.
  if (FLockChangeSizeByChildItemControl || !GetAdjustedSize(adjusted)) return;
  FLockChangeSizeByChildItemControl = true;
  bool xFlipped = false, yFlipped = false;
  CalcPositionAndSize(adjusted, xFlipped, yFlipped);
  FLockChangeSizeByChildItemControl = false;
  // The second pass starts from the bounds the first one set, so its flips are relative to them.
  // Two flips on one axis cancel out: true != true gives false.
  AXFlipped = AXFlipped != xFlipped;
  AYFlipped = AYFlipped != yFlipped;
}

// A menu without owner extents was opened at a point, like a context menu, and there the right
// button chooses entries as well. A submenu has extents and asks its parent menu, so the first
// menu of the chain decides; one dropped from a toolbar ends with false.
bool TqxBarSubMenuControl::RightButtonActsAsLeft() {
  if (FOwnerWidth == 0 && FOwnerHeight == 0) return true;
  auto* parent = dynamic_cast<TqxBarSubMenuControl*>(GetParentBar());
  return parent != nullptr && parent->RightButtonActsAsLeft();
}

// --- layout ---------------------------------------------------------------------------------------

void TqxBarSubMenuControl::CalcLayout() {
  // Each step builds on the one before: the area for entries, then the links' rectangles from the
  // top index on, then the view info made from those rectangles. The top index is -1 for a moment
  // in CreateWnd(), hence the maximum.
  CalcItemsRect();
  CalcControls(1, std::max(FTopIndex, 0));
  CalcViewInfo();
}

void TqxBarSubMenuControl::CalcItemsRect() {
  TCustomqxBarControl::CalcItemsRect();
  if (HasMark()) FItemsRect.Bottom -= FMarkSize;
}

// Painters scroll in one of two ways. Either the buttons have strips of their own outside the
// entries, or they stand in the place of the first and last entry laid out, which then do not
// count as shown.
bool TqxBarSubMenuControl::ReservesScrollButtons() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr && painter->ReservesScrollButtonAreas();
}

int TqxBarSubMenuControl::ScrollButtonHeight() { return Painter()->SubMenuScrollButtonHeight(this); }

void TqxBarSubMenuControl::BeforeCalcControls() {
  if (ReservesScrollButtons() && CanScrollUp()) FVisibleItemsRect.Top += ScrollButtonHeight();
}

// The lower strip can only be taken off now: whether the menu scrolls down is known once the links
// are placed. The upper one depends on the top index alone and is taken off before placing.
void TqxBarSubMenuControl::AfterCalcControls() {
  if (ReservesScrollButtons() && CanScrollDown()) FVisibleItemsRect.Bottom -= ScrollButtonHeight();
}

// A separator makes no sense above the first entry. With a top index of 0 that is link 0; with 3
// it is link 3 and also link 4, as link 3 may be covered by the scroll button.
bool TqxBarSubMenuControl::IsBeginGroupShown(TqxBarItemLink* ALink) {
  const int index = GetItemLinks()->VisibleIndexOf(ALink);
  return index != FTopIndex && !(CanScrollUp() && index == FTopIndex + 1);
}

bool TqxBarSubMenuControl::StartsRecentGroupWithOffset(TqxBarItemControl* AControl) {
  return AControl != nullptr && AControl->GetChangeRecentGroup() &&
         Painter()->SubMenuControlIsOffsetRecentGroupNeeded();
}

int TqxBarSubMenuControl::GetBeginGroupSize() { return Painter()->SubMenuControlBeginGroupSize(); }

// Space above an entry: one pixel where the recent group changes plus the separator's height.
// ItemControlBoundsEx() extends the entry's rectangle by the same two parts, so the two methods
// have to change together.
int TqxBarSubMenuControl::GetBeginGroupOffset(TqxBarItemLink* ALink) {
  int offset = StartsRecentGroupWithOffset(ALink->GetControl()) ? 1 : 0;
  if (ALink->GetBeginGroup() && IsBeginGroupShown(ALink)) offset += GetBeginGroupSize();
  return offset;
}

void TqxBarSubMenuControl::ItemControlBoundsEx(TqxBarItemControl* AControl, bool AWithBeginGroup,
                                               TRect& ARect) {
  ARect = GetItemRect(AControl);
  if (StartsRecentGroupWithOffset(AControl)) --ARect.Top;
  TqxBarItemLink* link = AControl->GetItemLink();
  if (AWithBeginGroup && link != nullptr && link->GetBeginGroup() && IsBeginGroupShown(link))
    ARect.Top -= GetBeginGroupSize();
}

void TqxBarSubMenuControl::ItemControlBounds(TqxBarItemControl* AControl, TRect& ARect) {
  ItemControlBoundsEx(AControl, false, ARect);
}

// The caption is deliberately left out of the offsets, so the detach caption, though part of the
// frame, still counts as inside the menu for mouse tracking.
void TqxBarSubMenuControl::GetMouseTrackingBounds(TRect& ARect) {
  TRect offsets;
  GetNCOffsets(false, offsets);
  const TRect bounds = GetBoundsRect();
  ARect = TRect(bounds.Left + offsets.Left, bounds.Top + offsets.Top, bounds.Right - offsets.Right,
                bounds.Bottom - offsets.Bottom);
}

// --- scrolling ------------------------------------------------------------------------------------

void TqxBarSubMenuControl::SetTopIndex(int AIndex) {
  TqxBarItemLinks* links = GetItemLinks();
  const int count = links != nullptr ? links->GetVisibleItemCount() : 0;
  // With 10 visible links the index stays within 0 to 9, and an empty menu gets 0.
  AIndex = std::clamp(AIndex, 0, std::max(count - 1, 0));
  if (AIndex == FTopIndex) return;
  FTopIndex = AIndex;
  // Without a window only the index is kept; CreateWnd() computes the layout.
  if (!HandleAllocated()) return;
  CalcLayout();
  Invalidate();
}

// There is more below if a link from the top on got no place, or if the last one is placed but cut
// off. With 10 links, top 4 and 5 placed, 5 < 6 gives true. The test uses FItemsRect, because
// FVisibleItemsRect is itself reduced depending on this answer.
bool TqxBarSubMenuControl::CanScrollDown() {
  TqxBarItemLinks* links = GetItemLinks();
  if (links == nullptr) return false;
  const int count = links->GetVisibleItemCount();
  const int top = std::max(FTopIndex, 0);
  if (placed_count(links, top) < count - top) return true;
  return top < count - 1 && links->VisibleItemAt(count - 1)->GetItemRect().Bottom > FItemsRect.Bottom;
}

int TqxBarSubMenuControl::GetFirstShownIndex() {
  const int top = std::max(FTopIndex, 0);
  // When the upper button stands in the place of the top link, the next link is the first one
  // shown.
  return ReservesScrollButtons() || !CanScrollUp() ? top : top + 1;
}

// With top 2 and six links placed the last one is 7, or 6 if the lower button takes its place.
// With buttons in strips of their own at least the top link counts as shown. Without links the
// result is -1, so loops up to it do not run.
int TqxBarSubMenuControl::GetLastShownIndex() {
  TqxBarItemLinks* links = GetItemLinks();
  if (links == nullptr) return -1;
  const int top = std::max(FTopIndex, 0);
  const int placed = placed_count(links, top);
  if (ReservesScrollButtons()) return top + std::max(placed, 1) - 1;
  return top + placed - 1 - (CanScrollDown() ? 1 : 0);
}

int TqxBarSubMenuControl::GetScrollInterval() { return ReservesScrollButtons() ? 200 : 80; }

// Takes client coordinates and returns 0 for no button, 1 for the upper and 2 for the lower one. A
// button counts only while the menu can scroll that way.
int TqxBarSubMenuControl::ScrollButtonAt(const TPoint& APoint) {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr) return 0;
  if (CanScrollUp() && painter->SubMenuScrollButtonRect(this, false).Contains(APoint)) return 1;
  if (CanScrollDown() && painter->SubMenuScrollButtonRect(this, true).Contains(APoint)) return 2;
  return 0;
}

TPoint TqxBarSubMenuControl::CursorInClient() {
  POINT cursor{};
  GetCursorPos(&cursor);
  return ScreenToClient(TPoint(cursor));
}

void TqxBarSubMenuControl::KillScrollTimer() {
  if (FScrollTimerID != 0 && HandleAllocated()) KillTimer(GetHandle(), kScrollTimerId);
  FScrollTimerID = 0;
}

// Entries may have moved under a resting pointer, so a mouse move is simulated to find what lies
// under it now. If that move leaves scrolling active, the caller is told not to go on.
void TqxBarSubMenuControl::AfterItemControlsCalculated(int X, int Y, bool& AContinue) {
  if (HandleAllocated()) SendMessageW(GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(X, Y));
  if (FScrollTimerID != 0) AContinue = false;
}

void TqxBarSubMenuControl::StopScrolling() {
  KillScrollTimer();
  // Forgetting the last position makes the simulated move below count as a real one.
  FLastMousePos = TPoint(-1, -1);
  // A drag running meanwhile takes the move in the loop of its own, which reads the messages of
  // the manager's window: the menu under it is no target of mouse moves then.
  TqxBarManager* manager = GetBarManager();
  auto* owner = manager != nullptr ? dynamic_cast<TWinControl*>(manager->GetOwner()) : nullptr;
  if (manager != nullptr && manager->GetIsDragging() && owner != nullptr && owner->HandleAllocated()) {
    POINT cursor{};
    GetCursorPos(&cursor);
    ::ScreenToClient(owner->GetHandle(), &cursor);
    PostMessageW(owner->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
    return;
  }
  const TPoint point = CursorInClient();
  SendMessageW(GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(point.X, point.Y));
}

// Each tick looks at where the pointer is now, so scrolling ends even if no mouse message told of
// its leaving the button. Stepping past either end is caught by the clamping in SetTopIndex().
void TqxBarSubMenuControl::HandleScrollTimer() {
  const int button = ScrollButtonAt(CursorInClient());
  if (button == 0) {
    StopScrolling();
    return;
  }
  // The menu scrolling under the mouse ends what the key tips were doing.
  if (TqxBarNavigationController* navigation = qxBarNavigationControllerIfAny();
      navigation != nullptr && (navigation->IsKeyTipsWaiting() || navigation->GetKeyTipsHandlingMode()))
    navigation->StopKeyTips();
  SetTopIndex(FTopIndex + (button == 1 ? -1 : 1));
}

// Scrolls just as far as needed to show the whole entry, for instance when the keyboard selects
// it. A fresh layout comes first, since the tests below read the links' rectangles.
void TqxBarSubMenuControl::MakeItemControlVisible(TqxBarItemControl* AControl) {
  TqxBarItemLinks* links = GetItemLinks();
  if (AControl == nullptr || links == nullptr || !HandleAllocated()) return;
  TqxBarItemLink* link = AControl->GetItemLink();
  const int index = links->VisibleIndexOf(link);
  if (index < 0) return;
  const int count = links->GetVisibleItemCount();
  const int oldTop = FTopIndex;
  CalcLayout();
  // An empty rectangle belongs to a link without a place, so its edges are not compared and only
  // its index counts.
  auto above = [&] {
    const TRect& r = link->GetItemRect();
    return index < GetFirstShownIndex() || (!r.IsEmpty() && r.Top < FVisibleItemsRect.Top);
  };
  auto below = [&] {
    const TRect& r = link->GetItemRect();
    return index > GetLastShownIndex() ||
           (FTopIndex < count - 1 && !r.IsEmpty() && r.Bottom > FVisibleItemsRect.Bottom);
  };
  // Entries differ in height, so the menu moves one link at a time and is laid out again after
  // each step. The second loop stops at the last link at the latest.
  while (CanScrollUp() && above()) {
    --FTopIndex;
    CalcLayout();
  }
  while (FTopIndex < count - 1 && below()) {
    ++FTopIndex;
    CalcLayout();
  }
  if (FTopIndex != oldTop) Invalidate();
}

int TqxBarSubMenuControl::GetBandSize() { return Painter()->SubMenuControlGetBandSize(this); }

// Indexes out of range give nullptr, among them the -1 that GetLastShownIndex() returns for a menu
// without links.
TqxBarItemControl* TqxBarSubMenuControl::ShownItemControl(int AVisibleIndex) {
  TqxBarItemLinks* links = GetItemLinks();
  if (links == nullptr || AVisibleIndex < 0 || AVisibleIndex >= links->GetVisibleItemCount()) return nullptr;
  return links->VisibleItemAt(AVisibleIndex)->GetControl();
}

TqxBarItemControl* TqxBarSubMenuControl::GetFirstShownItemControl() {
  return ShownItemControl(GetFirstShownIndex());
}

TqxBarItemControl* TqxBarSubMenuControl::GetLastShownItemControl() {
  return ShownItemControl(GetLastShownIndex());
}

TBitmap* TqxBarSubMenuControl::GetBackgroundBitmap() {
  TComponent* owner = GetItemLinks() != nullptr ? GetItemLinks()->GetOwnerComponent() : nullptr;
  if (auto* popup = dynamic_cast<TqxBarCustomPopupMenu*>(owner))
    if (!popup->GetBackgroundBitmap()->GetEmpty()) return popup->GetBackgroundBitmap();
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr ? manager->GetBackgrounds()->GetSubMenu() : nullptr;
}

// --- recent links and expansion -------------------------------------------------------------------

bool TqxBarSubMenuControl::UsesRecentItems() {
  // True also means that the manager and the links exist. HasMark() and SetMarkState() rely on
  // this and use them without a check of their own.
  TqxBarManager* manager = GetBarManager();
  TqxBarItemLinks* links = GetItemLinks();
  return manager != nullptr && links != nullptr && manager->CanShowRecentItems() &&
         manager->GetMenusShowRecentItemsFirst() && links->UsesRecentItems();
}

// The mark stands for links held back by the recent limit: with 5 visible out of 8 that could be,
// there is something to expand. After the expansion both counts agree and the mark is gone.
bool TqxBarSubMenuControl::HasMark() {
  TqxBarItemLinks* links = GetItemLinks();
  return UsesRecentItems() && links->GetVisibleItemCount() < links->GetCanVisibleItemCount();
}

void TqxBarSubMenuControl::GetMarkRect(TRect& ARect) {
  ARect = GetClientRect();
  const int border = Painter()->SubMenuControlClientBorderSize();
  ARect.Left += border + GetOwnerBandSize();
  ARect.Right -= border;
  ARect.Bottom -= border;
  ARect.Top = ARect.Bottom - FMarkSize;
}

// In a menu shown in full, marks the links beyond the recent limit and the places where recent and
// non-recent ones meet. With a limit of 4 and recent indexes 0, 5, 2 and 6, the second and fourth
// links are non-recent, and a new group starts at the second, third and fourth.
void TqxBarSubMenuControl::UpdateRecentFlags() {
  TqxBarItemLinks* links = GetItemLinks();
  TqxBarManager* manager = GetBarManager();
  if (links == nullptr || manager == nullptr) return;
  int recent = links->CalcRecentItemCount();
  // -1 means there is no limit, so the number of all links that can be visible takes its place.
  if (recent == -1) recent = links->GetCanVisibleItemCount();
  const bool full =
      manager->CanShowRecentItems() && manager->GetMenusShowRecentItemsFirst() && qxBarShowFullMenus;
  bool previous = false;
  for (int i = std::max(FTopIndex, 0); i < links->GetVisibleItemCount(); ++i) {
    TqxBarItemLink* link = links->VisibleItemAt(i);
    TqxBarItemControl* control = link->GetControl();
    if (control == nullptr) continue;
    const bool nonRecent = full && link->GetRecentIndex() >= recent;
    control->SetNonRecent(nonRecent);
    // The first entry has no neighbour above to differ from. It starts a group only below a detach
    // caption and if it is non-recent itself.
    const bool first = i == std::max(FTopIndex, 0);
    control->SetChangeRecentGroup(full && (first ? HasDetachCaption() && nonRecent : nonRecent != previous));
    previous = nonRecent;
  }
}

// Handles the mark being left, selected or pressed. Pressed is never stored: it resets the state
// and expands the menu, and as that may free the menu, nothing is touched afterwards.
void TqxBarSubMenuControl::SetMarkState(TqxBarMarkState AState) {
  if (IsCustomizing() || !UsesRecentItems()) return;
  if (AState == msSelected) {
    // While the window of the selected entry has the focus, the mark may not take the selection
    // from it.
    TqxBarItemControl* selected = GetSelectedControl();
    if (selected != nullptr && selected->HasWindow() && selected->GetWindowHandle() != nullptr &&
        GetFocus() == selected->GetWindowHandle())
      AState = msNone;
  }
  if (FMarkState == AState) return;
  if (AState == msPressed) {
    // The expanded menu has no mark any more.
    FMarkState = msNone;
    ExpandMenu();
    return;
  }
  FMarkState = AState;
  TRect mark;
  GetMarkRect(mark);
  if (HandleAllocated()) InvalidateRect(GetHandle(), mark.AsRECT(), FALSE);
  // Where full menus come after a delay, resting on the mark starts a timer that expands the menu.
  // Otherwise selecting the mark only brings up its hint, and leaving it hides the hint.
  TqxBarManager* manager = GetBarManager();
  if (manager->GetShowFullMenusAfterDelay()) {
    KillExpandTimer();
    if (AState == msSelected && mark.Contains(CursorInClient())) StartExpandTimer(manager->GetHintShowPause(), true);
  } else if (AState == msSelected) {
    manager->ActivateHint(true, kxTranslatedResString(&qxSBAR_EXPAND), this);
  } else {
    manager->HideHint();
  }
}

// Opens the same menu again in full. qxBarShowFullMenus lifts the limit, FExpandingMenu keeps
// DestroyWnd() from deactivating the menu and from reporting a close-up, and Show() makes a new
// window at the corner the menu was first opened at. The popup event is raised a second time on
// the way.
void TqxBarSubMenuControl::ExpandMenu() {
  if (!HasMark()) return;
  qxBarShowFullMenus = true;
  FShowAnimation = true;
  TqxBarItemLink* selected = GetSelectedLink();
  MenuLife guard(this);
  FExpandingMenu = true;
  DestroyWnd();
  if (!guard.Alive()) return;
  FExpandingMenu = false;
  FMarkState = msNone;
  SetBounds(FOnShowLeft, FOnShowTop, GetWidth(), GetHeight());
  Show();
  // The selection stays where it was, so the keys go on from there.
  if (guard.Alive() && selected != nullptr && selected->GetControl() != nullptr)
    SetKeySelectedControl(selected->GetControl());
}

// AExpand chooses id 3, which expands the menu, over id 2, which only selects the mark. The id is
// kept so that KillExpandTimer() stops the right one.
void TqxBarSubMenuControl::StartExpandTimer(UINT AInterval, bool AExpand) {
  if (!HandleAllocated()) return;
  const UINT_PTR id = kExpandTimerId + (AExpand ? 1 : 0);
  SetTimer(GetHandle(), id, AInterval, &TqxBarSubMenuControl::ExpandTimerProc);
  FExpandMenuTimer = id;
}

void TqxBarSubMenuControl::KillExpandTimer() {
  if (FExpandMenuTimer != 0 && HandleAllocated()) KillTimer(GetHandle(), FExpandMenuTimer);
  FExpandMenuTimer = 0;
}

void TqxBarSubMenuControl::ExpandTimerProc(HWND AWnd, UINT, UINT_PTR AId, DWORD) {
  // The timer goes first: whatever follows may re-create or free the window.
  KillTimer(AWnd, AId);
  // A plain timer callback carries no object, so the menu is found through its window. If none
  // belongs to it any more, nothing happens.
  auto* menu = dynamic_cast<TqxBarSubMenuControl*>(FindControl(AWnd));
  if (menu == nullptr) return;
  menu->FExpandMenuTimer = 0;
  // The timer with the higher id expands the menu outright. The other one selects the mark, but
  // not while a submenu is open.
  if (AId == kExpandTimerId + 1)
    menu->SetMarkState(msPressed);
  else if (menu->GetChildBar() == nullptr)
    menu->SetMarkState(msSelected);
}

void TqxBarSubMenuControl::DoSetIsActive(bool AValue) {
  MenuLife guard(this);
  TCustomqxBarControl::DoSetIsActive(AValue);
  // Activating runs handlers, so the menu may be gone or inactive again by now; only a live,
  // active menu starts the wait.
  if (!guard.Alive() || !qxBarIsLiveBarControl(this) || !FIsActive) return;
  TqxBarManager* manager = GetBarManager();
  if (UsesRecentItems() && !qxBarShowFullMenus && manager->GetShowFullMenusAfterDelay())
    StartExpandTimer(kExpandDelay, true);
}

void TqxBarSubMenuControl::SetSelectedControl(TqxBarItemControl* AControl) {
  // Each change of the selection starts the wait anew, this time with the timer that only selects
  // the mark. With the mark already selected nothing is touched here, because SetMarkState() runs
  // the timer that belongs to it.
  if (FMarkState == msNone) {
    KillExpandTimer();
    TqxBarManager* manager = GetBarManager();
    if (FIsActive && UsesRecentItems() && !qxBarShowFullMenus && manager->GetShowFullMenusAfterDelay())
      StartExpandTimer(kExpandDelay, false);
  }
  // Only a selection not made by the mouse scrolls the menu; otherwise the entries would move away
  // under the pointer.
  if (AControl != nullptr && !AControl->GetSelectedByMouse()) MakeItemControlVisible(AControl);
  TCustomqxBarControl::SetSelectedControl(AControl);
}

// Returns true when the key is used up. Ctrl+Down expands at once. Down or Tab without modifiers
// does so only from the last visible link, where the mark is what comes next; elsewhere they are
// left to normal navigation.
bool TqxBarSubMenuControl::HandleExpandKeys(WORD AKey) {
  if (!HasMark() || GetItemLinks()->GetVisibleItemCount() == 0) return false;
  const TShiftState shift = KeyboardStateToShiftState();
  if (AKey == VK_DOWN && shift == TShiftState{ssCtrl}) {
    SetMarkState(msPressed);
    return true;
  }
  if ((AKey == VK_DOWN || AKey == VK_TAB) && shift.Empty()) {
    TqxBarItemLinks* links = GetItemLinks();
    if (GetSelectedLink() == nullptr ||
        GetSelectedLink() != links->VisibleItemAt(links->GetVisibleItemCount() - 1))
      return false;
    MenuLife guard(this);
    SetMarkState(msPressed);
    // The key is sent again so that the expanded menu, which keeps the old selection, moves on to
    // the next link with the same press.
    if (guard.Alive() && HandleAllocated()) SendMessageW(GetHandle(), WM_KEYDOWN, AKey, 0);
    return true;
  }
  return false;
}

// --- the light brush of non-recent links ----------------------------------------------------------

void TqxBarSubMenuControl::CreateLightBrush() {
  FreeLightBrush();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The button face colour is lightened by 20 per channel. The sum is computed as an int and
  // capped: 240 gives 255, where a byte would wrap from 260 to 4.
  const BYTE r = static_cast<BYTE>(std::min(GetRValue(face) + 20, 255));
  const BYTE g = static_cast<BYTE>(std::min(GetGValue(face) + 20, 255));
  const BYTE b = static_cast<BYTE>(std::min(GetBValue(face) + 20, 255));
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  if (bits <= 8 && UsesRecentItems()) {
    // A screen of few colours gets the light colour as a palette entry of its own.
    LOGPALETTE palette{};
    palette.palVersion = 0x300;
    palette.palNumEntries = 1;
    palette.palPalEntry[0] = PALETTEENTRY{r, g, b, 0};
    FLightPalette = CreatePalette(&palette);
    // The brush refers to entry 0 of whatever palette the device context holds, so FLightPalette
    // must be selected there before the brush is used, as DrawItem() does.
    FLightBrush = CreateSolidBrush(PALETTEINDEX(0));
  } else {
    FLightBrush = CreateSolidBrush(RGB(r, g, b));
  }
}

// The handles are cleared, so calling this repeatedly, or before any brush was made, does no harm.
// CreateLightBrush() calls it first so that no earlier brush is lost.
void TqxBarSubMenuControl::FreeLightBrush() {
  if (FLightBrush != nullptr) DeleteObject(FLightBrush);
  if (FLightPalette != nullptr) DeleteObject(FLightPalette);
  FLightBrush = nullptr;
  FLightPalette = nullptr;
}

// --- painting -------------------------------------------------------------------------------------

void TqxBarSubMenuControl::Paint() {
  // The opening animation owns the client area until it hands the window back.
  if (IsDestroying() || FAnimationThread != nullptr) return;
  HDC dc = GetCanvas()->GetHandle();
  // The window owns its device context, so a clip region left by earlier drawing would still be in
  // force and is removed here.
  SelectClipRgn(dc, nullptr);
  Painter()->SubMenuControlDrawClientBorder(this, dc, GetToolbarBrush(), GetClientRect());
  DrawContent();
  DrawBand();
}

void TqxBarSubMenuControl::DrawContent() {
  // The painting below reads link rectangles and the view info, which are brought up to date
  // first.
  CalcLayout();
  TqxBarItemLinks* links = GetItemLinks();
  if ((links != nullptr && links->GetCanVisibleItemCount() > 0) ||
      (GetViewInfo() != nullptr && GetViewInfo()->ItemControlCount() > 0)) {
    PaintScrollButtonsAndMark();
    PaintItems();
  } else {
    // A menu with nothing in it still needs its background filled.
    DrawNonClient(GetCanvas()->GetHandle(), FItemsRect, true, clNone, GetToolbarBrush());
  }
}

void TqxBarSubMenuControl::PaintScrollButtonsAndMark() {
  TqxBarPainter* painter = Painter();
  TkxCanvas* canvas = GetCanvas();
  HDC dc = canvas->GetHandle();
  const int saved = SaveDC(dc);
  if (CanScrollUp()) painter->SubMenuDrawScrollButton(this, canvas, false);
  if (CanScrollDown()) painter->SubMenuDrawScrollButton(this, canvas, true);
  if (HasMark()) {
    TRect mark;
    GetMarkRect(mark);
    painter->SubMenuDrawExpandButton(this, mark, FMarkState == msSelected);
  }
  TqxBarItemLinks* links = GetItemLinks();
  const int last = std::min(GetLastShownIndex(), links->GetVisibleItemCount() - 1);
  if (last >= 0 && links->VisibleItemAt(last)->GetControl() != nullptr) {
    // No entry covers the space below the last one shown, so it is filled here. The separator
    // belongs to the entry's bounds but changes only their upper edge; the fill starts at the
    // lower one.
    TRect below;
    ItemControlBoundsEx(links->VisibleItemAt(last)->GetControl(), true, below);
    below = TRect(FItemsRect.Left, below.Bottom, FItemsRect.Right, FItemsRect.Bottom);
    if (!below.IsEmpty())
      DrawNonClient(dc, below, true, clNone, painter->SubMenuControlToolbarItemsBrush(this));
  }
  RestoreDC(dc, saved);
}

void TqxBarSubMenuControl::DrawBand() {
  const int size = GetOwnerBandSize();
  if (size == 0) return;
  // GetItemsRectOffsets() has moved the entries right by the band's width, which leaves the strip
  // just left of them free: entries from 33 on and a band of 30 give 3 to 33.
  const TRect band(FItemsRect.Left - size, FItemsRect.Top, FItemsRect.Left, FItemsRect.Bottom);
  TComponent* owner = GetItemLinks()->GetOwnerComponent();
  if (IsDesigning() && GetBarManager() != nullptr && GetBarManager()->GetDesigning()) {
    // A COLORREF holds blue in its high byte, so this value is pure blue. At design time the band
    // is only outlined and the owner's paint handler is not called.
    HBRUSH blue = CreateSolidBrush(0xFF0000);
    FrameRect(GetCanvas()->GetHandle(), band.AsRECT(), blue);
    DeleteObject(blue);
  } else if (auto* subMenuOwner = dynamic_cast<IqxBarSubMenuOwner*>(owner)) {
    subMenuOwner->DoPaintBar(TCustomControl::GetCanvas(), band);
  }
}

void TqxBarSubMenuControl::DrawBorder(HDC ADC, const TRect& ARect) {
  Painter()->SubMenuControlDrawBorder(this, ADC, ARect);
}

void TqxBarSubMenuControl::DrawBackground(TkxCanvas* ACanvas, const TRect& ARect, HBRUSH ABrush,
                                          TColor AColor) {
  Painter()->SubMenuControlDrawBackground(this, ACanvas, AColor, ABrush, ARect);
}

void TqxBarSubMenuControl::DrawNonClient(HDC ADC, const TRect& ARect, bool, TColor AColor, HBRUSH ABrush) {
  const int saved = SaveDC(ADC);
  IntersectClipRect(ADC, ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  // The menu's own canvas is used when it holds this device context, so that its state stays in
  // step with what is drawn.
  if (HandleAllocated() && GetCanvas()->GetHandle() == ADC) {
    DrawBackground(GetCanvas(), ARect, ABrush, AColor);
  } else {
    // A foreign device context is wrapped in a temporary canvas. The handle is taken out again
    // before the canvas goes, as it belongs to the caller.
    TCanvas canvas;
    canvas.SetHandle(ADC);
    TkxCanvas kxCanvas(&canvas);
    DrawBackground(&kxCanvas, ARect, ABrush, AColor);
    canvas.SetHandle(nullptr);
  }
  RestoreDC(ADC, saved);
}

void TqxBarSubMenuControl::DrawItem(TqxBarItemControl* AControl, TkxCanvas* ACanvas, const TRect& ARect) {
  if (ARect.IsEmpty()) return;
  TqxBarPainter* painter = Painter();
  HDC dc = ACanvas->GetHandle();
  // Non-recent entries get the lighter brush, unless the painter brings a background of its own or
  // no brush was made. FBkBrush is set anew for each entry, or the light brush would carry over to
  // the next recent one.
  const bool light = AControl->GetNonRecent() && !painter->IsNativeBackground() && FLightBrush != nullptr;
  if (light) {
    FBkBrush = FLightBrush;
    if (FLightPalette != nullptr) {
      SelectPalette(dc, FLightPalette, FALSE);
      RealizePalette(dc);
    }
  } else {
    painter->SubMenuControlPrepareBkBrush(this, FBkBrush);
  }
  int separator = -1;
  if (GetViewInfo()->IsAssociatedWithSeparator(AControl, separator))
    painter->SubMenuControlDrawBeginGroup(this, AControl, GetViewInfo()->SeparatorInfoAt(separator).Bounds,
                                          ACanvas);
  painter->SubMenuControlDrawItemFrame(this, AControl,
                                       GetItemLinks()->VisibleIndexOf(AControl->GetItemLink()), ARect, dc);
  TCustomqxBarControl::DrawItem(AControl, ACanvas, ARect);
  if (light && FLightPalette != nullptr)
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
}

void TqxBarSubMenuControl::BeginItemPainting(TqxBarItemControl* AControl, HDC ADC, bool ALightBrush) {
  if (ALightBrush && FLightPalette != nullptr) {
    SelectPalette(ADC, FLightPalette, FALSE);
    RealizePalette(ADC);
  }
  FNonRecent = AControl != nullptr && AControl->GetNonRecent();
}

// Counterpart of BeginItemPainting(). The default palette goes back into the device context so
// that it does not still hold FLightPalette when that is deleted.
void TqxBarSubMenuControl::EndItemPainting(HDC ADC, bool ALightBrush) {
  FNonRecent = false;
  if (ALightBrush && FLightPalette != nullptr)
    SelectPalette(ADC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
}

// Draws the entry right away instead of waiting for a paint message. Nothing is drawn while the
// opening animation runs, as the worker is drawing on the window then.
void TqxBarSubMenuControl::InvalidateItemControl(TqxBarItemControl* AControl) {
  if (!HandleAllocated() || AControl == nullptr || IsDestroying() || FAnimationThread != nullptr ||
      !CanPaintItem(AControl))
    return;
  TqxBarPainter* painter = Painter();
  if (painter == nullptr || !painter->IsNativeBackground()) {
    PaintItem(GetCanvas(), AControl);
    return;
  }
  // The painter's own background lies under the control: the control and its separator are drawn
  // onto it in a picture first, which then goes to the window in one piece.
  TRect bounds = AControl->GetItemBounds();
  if (const TqxBarItemSeparatorData* separator = SeparatorOf(AControl))
    UnionRect(bounds, bounds, separator->Bounds);
  if (bounds.IsEmpty()) return;
  TBitmap picture;
  picture.SetWidth(bounds.Width());
  picture.SetHeight(bounds.Height());
  HDC dc = picture.GetCanvas()->GetHandle();
  POINT origin{};
  // Moves the origin so that drawing in client coordinates lands in the picture: for bounds at
  // (10, 40), that point becomes its pixel (0, 0).
  SetWindowOrgEx(dc, bounds.Left, bounds.Top, &origin);
  {
    TkxCanvas canvas(picture.GetCanvas());
    canvas.GetFont()->Assign(GetCanvas()->GetFont());
    DrawNonClient(dc, bounds, true, clNone, GetToolbarBrush());
    PaintItem(&canvas, AControl);
  }
  // The origin goes back before copying, because the copy reads the picture from (0, 0).
  SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
  BitBlt(GetCanvas()->GetHandle(), bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), dc, 0, 0,
         SRCCOPY);
}

void TqxBarSubMenuControl::PaintItems() {
  TqxBarItemLinks* links = GetItemLinks();
  TCustomqxBarControlViewInfo* info = GetViewInfo();
  if (links == nullptr || info == nullptr) return;
  // Runs over all visible links, not just those in the view info, so controls that are scrolled
  // out learn that they are no longer seen.
  for (int i = 0; i < links->GetVisibleItemCount(); ++i)
    if (TqxBarItemControl* control = links->VisibleItemAt(i)->GetControl())
      control->ViewVisibleChanged(info->IsItemControlVisible(control));
  for (int i = 0; i < info->ItemControlCount(); ++i)
    info->ItemControlViewInfoAt(i)->GetControl()->SetLastInRow(false);
  TCustomqxBarControl::PaintItems();
  if (info->ItemControlCount() > 0)
    info->ItemControlViewInfoAt(info->ItemControlCount() - 1)->GetControl()->SetLastInRow(true);
}

void TqxBarSubMenuControl::BeforeDestroyHook() {
  // Let go while its window handled a message, the menu may have outlived its opener.
  const bool ownerGone = FParentItemControlLink != nullptr && FParentItemControlLink->Ref == nullptr;
  kxFreeObjectLink(FParentItemControlLink);
  FParentItemControlLink = nullptr;
  // Only while customizing is there more to do: the selection passes to the entry that opened the
  // menu, so that none remains inside a menu that is going. An opener that is gone or going itself
  // is left alone.
  if (!IsCustomizing()) return;
  FSelectedLink = nullptr;
  TqxBarItemControl* owner = ownerGone ? nullptr : ParentItemControl();
  if (owner == nullptr || owner->IsDestroying()) return;
  if (TqxBarManager* manager = GetBarManager()) manager->SetInternalSelectedItem(owner);
  owner->LoseActiveState();
  owner->Repaint();
}

// While customizing, or without an entry to act on, the usual popup appears, and an empty menu
// leaves it to its parent bar. Otherwise the design controller shows one for the entry, filled
// through InitCustomizePopup().
void TqxBarSubMenuControl::ShowSelectedCustomizePopup() {
  TqxBarManager* manager = GetBarManager();
  TqxBarItemControl* control = GetCustomizePopupControl();
  TqxBarItemLink* link = control != nullptr ? control->GetItemLink() : nullptr;
  if ((manager != nullptr && manager->GetIsCustomizing()) || link == nullptr) {
    TqxBarItemLinks* links = GetItemLinks();
    if ((links == nullptr || links->GetCount() == 0) && GetParentBar() != nullptr)
      GetParentBar()->ShowCustomizePopupFor(nullptr);
    else
      TCustomqxBarControl::ShowSelectedCustomizePopup();
    return;
  }
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
    controller->ShowCustomCustomizePopup(
        manager, TInitPopupProc(this, &TqxBarSubMenuControl::InitCustomizePopup), Painter(), this, link);
}

// Passes up from menu to menu until a bar fills the popup; a menu without a parent adds nothing.
void TqxBarSubMenuControl::InitCustomizePopup(TqxBarItemLinks* AItemLinks) {
  if (TCustomqxBarControl* parent = GetParentBar()) parent->InitCustomizePopup(AItemLinks);
}

// A window device context has its origin at the window's corner, so only the size of the screen
// rectangle is used.
void TqxBarSubMenuControl::NCPaint(HDC ADC) {
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  DrawBorder(ADC, TRect(0, 0, window.right - window.left, window.bottom - window.top));
}

// --- updates while open ---------------------------------------------------------------------------

void TqxBarSubMenuControl::DoUpdate(bool ARecreateControls) {
  // The opening ends first: its hand-back places the menu at the size it started with, which the
  // layout below then corrects for the links that came or went meanwhile.
  StopAnimation(true);
  const bool visible = HandleAllocated() && IsWindowVisible(GetHandle());
  TCustomqxBarControl::DoUpdate(ARecreateControls);
  SetRecentItemCount();
  bool kept = true;
  // A menu that was flipped or shifted returns to its wished corner and is placed from there with
  // its new size. It is hidden meanwhile so that the jump is not seen.
  if (GetLeft() != FOnShowLeft || GetTop() != FOnShowTop) {
    ShowWindow(GetHandle(), SW_HIDE);
    SetBounds(FOnShowLeft, FOnShowTop, GetWidth(), GetHeight());
    kept = false;
  }
  bool xFlipped = false, yFlipped = false;
  CalcPositionAndSize(TSize(), xFlipped, yFlipped);
  CalcLayout();
  const int oldTop = FTopIndex;
  if (CanScrollUp() && !CanScrollDown()) {
    // The menu has room now: it scrolls back as far as that room goes.
    while (!CanScrollDown() && FTopIndex > 0) {
      --FTopIndex;
      CalcLayout();
    }
    // The loop may have gone one link too far. If everything fits from links 3 and 2 on but not
    // from 1, it stops at 1 and this step returns to 2.
    if (CanScrollDown()) {
      ++FTopIndex;
      CalcLayout();
    }
  }
  // Shown again as it was opened, without telling the opener once more.
  if (visible) {
    MenuLife guard(this);
    ShowMenuWindow();
    if (!guard.Alive() || !HandleAllocated()) return;
  }
  // A menu that stayed on screen still shows its old content and must be told to repaint, and so
  // must one whose top link changed.
  if (kept || FTopIndex != oldTop) {
    CalcLayout();
    Invalidate();
  }
}

// --- keys and mouse -------------------------------------------------------------------------------

void TqxBarSubMenuControl::KeyDownDefault(TMessage& AMessage) {
  // A message whose key was cleared on the way falls back on the key that HandleMessage() noted
  // before passing it on.
  const WORD key = AMessage.WParam != 0 ? static_cast<WORD>(AMessage.WParam) : FKeyDown;
  TCustomqxBarControl* parent = GetParentBar();
  TqxBarItemControl* parentSelected = parent != nullptr ? parent->GetSelectedControl() : nullptr;
  switch (key) {
  case VK_ESCAPE:
    FCloseUpReason = bcrEscape;
    // A menu that hangs from an entry is closed through that entry, so the parent's state follows.
    // One without an opener hides itself. Either may free this menu, hence the return right after.
    if (parentSelected != nullptr) {
      // The bar the menu dropped from stays in use, but no longer drops its menus on a hover.
      MenuLife parentLife(parent);
      parentSelected->Deactivate(true);
      if (parentLife.Alive() && !parent->IsDestroying()) parent->SetIsDowned(false);
    } else {
      Hide();
    }
    return;
  case VK_LEFT:
    if (parentSelected == nullptr) return;
    // Left closes a submenu and returns to the menu it hangs from. In the first menu below a
    // toolbar it goes to the toolbar, which moves to its neighbouring entry; on a vertical toolbar
    // the menu opens sideways, so Left acts like Escape.
    if (parent->Kind() == bkSubMenu) {
      parentSelected->Deactivate(true);
    } else if (TCustomqxBarControl* toolbar = qxBarTopToolbarControl(this)) {
      if (toolbar->IsRealVertical())
        AMessage.Result = SendMessageW(GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
      else
        AMessage.Result = SendMessageW(toolbar->GetHandle(), WM_KEYDOWN, VK_LEFT, 0);
    }
    return;
  case VK_RIGHT:
    // Right is handed to the toolbar the chain hangs from; in a popup without a toolbar it does
    // nothing.
    if (TCustomqxBarControl* toolbar = qxBarTopToolbarControl(this))
      AMessage.Result = SendMessageW(toolbar->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
    return;
  default:
    TCustomqxBarControl::KeyDownDefault(AMessage);
  }
}

bool TqxBarSubMenuControl::IsMouseIgnored(bool ACheckUnmoved) {
  if (TCustomqxBarControl::IsMouseIgnored(ACheckUnmoved)) return true;
  // Windows reports a mouse move when a window appears under a resting pointer. Until a first real
  // move has been noted, the position the pointer had at opening counts as unmoved, so the menu
  // does not select an entry by merely appearing there.
  if (!ACheckUnmoved || FLastMousePos != TPoint(-1, -1)) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  return TPoint(cursor) == FMousePosOnPopup;
}

void TqxBarSubMenuControl::DoBarLostFocus() {
  // An expanding menu loses its window only to get it back at once: it stays the bar in use.
  if (!FExpandingMenu) TCustomqxBarControl::DoBarLostFocus();
}

void TqxBarSubMenuControl::MouseLeaveBar() {
  SetDetachCaptionSelected(false);
  if (CanScrollUp() || CanScrollDown()) Invalidate();
  TCustomqxBarControl::MouseLeaveBar();
}

void TqxBarSubMenuControl::MouseMoveDefault(TShiftState AShift, const TPoint& APoint,
                                            TqxBarItemControl* AControl) {
  MenuLife guard(this);
  // Only a genuine move cuts the opening animation short; an ignored one leaves it running.
  if (FAnimationThread != nullptr) {
    if (IsMouseIgnored(true)) return;
    StopAnimation(true);
    if (!guard.Alive()) return;
  }
  TCustomqxBarControl* parent = GetParentBar();
  TqxBarItemControl* owner = ParentItemControl();
  POINT cursor{};
  GetCursorPos(&cursor);
  const bool moved = TPoint(cursor) != FLastMousePos;
  // On its way into the submenu the pointer may have crossed other entries of the parent. Once it
  // is over this menu, the entry that opened it is selected there again.
  if (parent != nullptr && owner != nullptr && WindowFromPoint(cursor) == GetHandle() &&
      parent->GetSelectedControl() != owner)
    parent->SetMouseSelectedControl(owner);
  if (!guard.Alive()) return;
  if (HasMark()) {
    TRect mark;
    GetMarkRect(mark);
    SetMarkState(mark.Contains(APoint) ? msSelected : msNone);
    if (!guard.Alive() || !HandleAllocated()) return;
  }
  if (ScrollButtonAt(APoint) != 0) {
    // The timer starts only when the pointer really moved onto a button, and only once. From then
    // on the ticks do the scrolling and this branch just notes the position.
    if (FScrollTimerID == 0 && TPoint(cursor) != FLastMousePos) {
      SetKeySelectedControl(nullptr);
      if (!guard.Alive()) return;
      FScrollTimerID = SetTimer(GetHandle(), kScrollTimerId, static_cast<UINT>(GetScrollInterval()), nullptr);
    }
    FLastMousePos = TPoint(cursor);
    return;
  }
  // The pointer has left the button: scrolling ends here at once instead of at the next tick.
  if (FScrollTimerID != 0) {
    KillScrollTimer();
    Invalidate();
  }
  // A hint shown goes once the mouse moves on; one the move itself brought up at once (a hint
  // vanished just before) stays.
  THintWindow* hint = qxBarHintWindow();
  const bool hint_was_shown =
      hint != nullptr && hint->HandleAllocated() && IsWindowVisible(hint->GetHandle());
  TCustomqxBarControl::MouseMoveDefault(AShift, APoint, AControl);
  if (!guard.Alive()) return;
  hint = qxBarHintWindow();
  if (moved && hint_was_shown && hint != nullptr && hint->HandleAllocated() &&
      IsWindowVisible(hint->GetHandle()))
    if (TqxBarManager* manager = GetBarManager()) manager->HideHint();
  if (guard.Alive() && HasDetachCaption()) {
    // The caption's rectangle is relative to the window's corner, the point to the client area.
    // With a border of 3 and a caption area of 8, the client point (5, -4) becomes (8, 7).
    TRect offsets;
    GetNCOffsets(true, offsets);
    SetDetachCaptionSelected(GetDetachCaptionRect().Contains(TPoint(APoint.X + offsets.Left, APoint.Y + offsets.Top)));
  }
}

// The caption is drawn at once on the window DC: it lies in the frame, which no client painting
// reaches.
bool TqxBarSubMenuControl::CanDetach() {
  // There must be a bar to turn into, and the opening entry must not sit on that very bar, which
  // the drag hides, undocks and moves.
  auto* control = dynamic_cast<TqxBarSubItemControl*>(FSubItem);
  TCustomqxBarSubItem* item = control != nullptr ? control->SubItem() : nullptr;
  TqxBar* bar = item != nullptr ? item->GetDetachingBar() : nullptr;
  return bar != nullptr && (bar->GetControl() == nullptr || control->GetParent() != bar->GetControl());
}

void TqxBarSubMenuControl::DragDetachedBar() {
  auto* control = dynamic_cast<TqxBarSubItemControl*>(FSubItem);
  TCustomqxBarSubItem* item = control != nullptr ? control->SubItem() : nullptr;
  if (item == nullptr) return;
  MenuLife guard(this), opener(control);
  TqxBarManager* const manager = GetBarManager();
  const detail::component_watch managerAlive(manager);
  item->DoDetaching();
  if (!guard.Alive() || !opener.Alive() || !HandleAllocated()) {
    // The handler took the menu away (with its sub-item, say): the chain it hung from ends as a
    // finished tear-off ends it, or the bars would stay in menu mode with no menu open.
    if (managerAlive.alive()) hide_menus_of(manager);
    return;
  }
  // The handler may have changed the detaching bar or moved the entry, so the conditions are
  // tested only after it ran.
  if (!CanDetach() || control->GetParent() == nullptr || !control->GetParent()->HandleAllocated()) return;
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  // The caption in screen coordinates with 15 pixels of slack on each side: (100, 200) to (250,
  // 207) becomes (85, 185) to (265, 222). Leaving this area tears the menu off, and returning to
  // it brings the menu back.
  TRect area = GetDetachCaptionRect();
  area.Offset(window.left, window.top);
  area.Inflate(15, 15);
  track_detached_bar(control, item->GetDetachingBar(), area, Painter()->BarCaptionAreaSize());
}

void TqxBarSubMenuControl::SetDetachCaptionSelected(bool AValue) {
  // The caption is not highlighted while customizing or while a window has the mouse captured.
  // Taking the highlight away is always possible.
  if (AValue && (IsCustomizing() || GetCapture() != nullptr)) return;
  if (FDetachCaptionSelected == AValue) return;
  FDetachCaptionSelected = AValue;
  if (HandleAllocated()) {
    HDC dc = GetWindowDC(GetHandle());
    Painter()->SubMenuControlDrawDetachCaption(this, dc, GetDetachCaptionRect());
    ReleaseDC(GetHandle(), dc);
  }
  TqxBarManager* manager = GetBarManager();
  // When the highlight goes, the hint is hidden only if no entry is selected, as the hint may
  // belong to that entry by now.
  if (AValue)
    manager->ActivateHint(true, kxTranslatedResString(&qxSBAR_DRAGTOMAKEMENUFLOAT), this);
  else if (GetSelectedControl() == nullptr)
    manager->HideHint();
}

// The caption and the mark have no entry behind them, so their texts are supplied here; the base
// answers for the rest.
void TqxBarSubMenuControl::GetBarHintText(String& AText) {
  if (FDetachCaptionSelected)
    AText = kxTranslatedResString(&qxSBAR_DRAGTOMAKEMENUFLOAT);
  else if (FMarkState == msSelected)
    AText = kxTranslatedResString(&qxSBAR_EXPAND);
  else
    TCustomqxBarControl::GetBarHintText(AText);
}

void TqxBarSubMenuControl::WndProc(TMessage& AMessage) {
  // A menu hidden meanwhile is freed when the outermost message of its window is done; one freed
  // outright meanwhile (with its form or its owner) is left alone.
  struct Dispatch {
    TqxBarSubMenuControl* Menu;
    MenuLife Life;
    // Counts nested messages. A key that sends another key to the same window raises the depth to
    // 2, and only the end of the outer one brings it to 0.
    explicit Dispatch(TqxBarSubMenuControl* AMenu) : Menu(AMenu), Life(AMenu) { ++Menu->FDispatchDepth; }
    ~Dispatch() {
      // The life check has to come first, since the counter after it is a member of the menu.
      if (Life.Alive() && --Menu->FDispatchDepth == 0 && Menu->FFreeWhenDispatched && Menu->AnnounceRemoval())
        Menu->Free();
    }
  } dispatch(this);
  HandleMessage(AMessage);
}

void TqxBarSubMenuControl::HandleMessage(TMessage& AMessage) {
  switch (AMessage.Msg) {
  // Windows passes the proposed window rectangle, either alone or as the first one in
  // NCCALCSIZE_PARAMS. Taking the frame widths off it leaves the client area, the detach caption
  // staying outside.
  case WM_NCCALCSIZE: {
    TRect offsets;
    GetNCOffsets(true, offsets);
    RECT* rect = AMessage.WParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(AMessage.LParam)->rgrc[0]
                                      : reinterpret_cast<RECT*>(AMessage.LParam);
    rect->left += offsets.Left;
    rect->top += offsets.Top;
    rect->right -= offsets.Right;
    rect->bottom -= offsets.Bottom;
    AMessage.Result = 0;
    return;
  }
  case WM_GETDLGCODE:
    AMessage.Result = 7; // arrows, Tab and every other key
    return;
  case WM_NCHITTEST:
    // The detach caption takes the mouse like the client area: its moves come as client moves.
    if (HasDetachCaption()) {
      RECT window{};
      GetWindowRect(GetHandle(), &window);
      const TPoint at(GET_X_LPARAM(AMessage.LParam) - window.left, GET_Y_LPARAM(AMessage.LParam) - window.top);
      if (GetDetachCaptionRect().Contains(at)) {
        AMessage.Result = HTCLIENT;
        return;
      }
    }
    break;
  case WM_TIMER:
    // A timer message still queued after the timer was stopped finds the id at 0 and does not
    // scroll.
    if (AMessage.WParam == kScrollTimerId && FScrollTimerID != 0) {
      HandleScrollTimer();
      return;
    }
    break;
  case WM_KEYDOWN: {
    MenuLife guard(this);
    const WORD key = static_cast<WORD>(AMessage.WParam);
    StopAnimation(true);
    if (!guard.Alive()) return;
    if (HandleExpandKeys(key)) return;
    if (!guard.Alive()) return;
    // Kept for KeyDownDefault() while the base handles the key, and cleared afterwards if the menu
    // still exists.
    FKeyDown = key;
    TCustomqxBarControl::WndProc(AMessage);
    if (guard.Alive()) FKeyDown = 0;
    return;
  }
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_LBUTTONUP: {
    MenuLife guard(this);
    StopAnimation(true);
    if (!guard.Alive()) return;
    // A click is nothing while the menu scrolls.
    if (FScrollTimerID != 0) return;
    if (AMessage.Msg == WM_LBUTTONDOWN && FDetachCaptionSelected) {
      DragDetachedBar();
      return;
    }
    if (AMessage.Msg != WM_LBUTTONUP && HasMark()) {
      TRect mark;
      GetMarkRect(mark);
      if (mark.Contains(TPoint(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)))) {
        // A press on a mark that is already selected expands the menu; otherwise the first press
        // only selects it. The flag to ignore the click is set before expanding, because that
        // replaces the window under a button still held down.
        if (FMarkState == msSelected) {
          FIgnoreMouseClick = true;
          SetMarkState(msPressed);
        } else {
          SetKeySelectedControl(nullptr);
          SetMarkState(msSelected);
        }
        return;
      }
    }
    break;
  }
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
  case WM_RBUTTONUP:
    // The message is turned into its left-button counterpart and sent through the whole window
    // procedure again, so animation, scrolling and the mark are handled alike for both buttons.
    if (RightButtonActsAsLeft() && IsInActiveChain()) {
      const UINT left = AMessage.Msg == WM_RBUTTONDOWN ? WM_LBUTTONDOWN
                        : AMessage.Msg == WM_RBUTTONUP ? WM_LBUTTONUP
                                                       : WM_LBUTTONDBLCLK;
      AMessage.Result = Perform(left, AMessage.WParam, AMessage.LParam);
      return;
    }
    break;
  default:
    break;
  }
  TCustomqxBarControl::WndProc(AMessage);
}

// --- container items, selection, drop targets ------------------------------------------------------

void TqxBarSubMenuControl::DoCreateItemControls() {
  // While customizing, a container stays a single entry that can be selected and moved, so its
  // content is not expanded.
  if (!IsCustomizing()) {
    // Filling the containers runs the program's handlers, which may close or free the menu.
    MenuLife guard(this);
    ExpandContainerItems();
    if (!guard.Alive() || IsDestroying()) return;
  }
  TCustomqxBarControl::DoCreateItemControls();
}

void TqxBarSubMenuControl::DoDestroyItemControls() {
  // The controls go before the links they stand for, which collapsing the containers takes away.
  TCustomqxBarControl::DoDestroyItemControls();
  // Whatever was expanded goes, even when customizing began meanwhile.
  if (ExpandedContainerCount() > 0) CollapseContainerItems();
}

TFont* TqxBarSubMenuControl::GetEditFont() {
  if (GetParentBar() != nullptr) return GetParentBar()->GetEditFont();
  TComponent* owner = GetItemLinks() != nullptr ? GetItemLinks()->GetOwnerComponent() : nullptr;
  if (auto* popup = dynamic_cast<TqxBarCustomPopupMenu*>(owner); popup != nullptr && popup->GetUseOwnFont())
    return popup->GetEditFont();
  return TCustomqxBarControl::GetEditFont();
}

// A link with a negative visible index is held back by the recent limit. The menu expands first so
// that the entry can be seen, except under the standard style or when the click would close the
// menu anyway.
void TqxBarSubMenuControl::SelectAndClick(TqxBarItemControl* AControl, bool ANoClick) {
  TqxBarManager* manager = GetBarManager();
  TqxBarItemLink* link = AControl != nullptr ? AControl->GetItemLink() : nullptr;
  if (link != nullptr && link->GetVisibleIndex() < 0 && manager != nullptr && manager->GetPaintStyle() != bmsStandard &&
      (ANoClick || !AControl->ClosesMenuOnClick())) {
    MenuLife guard(this);
    SetMarkState(msPressed);
    if (!guard.Alive()) return;
  }
  TCustomqxBarControl::SelectAndClick(AControl, ANoClick);
}

// For customizing, the menu stands for the link of the entry selected in its parent bar. Without a
// parent or such a link it is the component that owns the links.
TPersistent* TqxBarSubMenuControl::GetSelectableItem() {
  if (GetParentBar() != nullptr)
    if (TqxBarItemControl* selected = GetParentBar()->GetSelectedControl())
      if (selected->GetItemLink() != nullptr) return selected->GetItemLink();
  return GetItemLinks() != nullptr ? GetItemLinks()->GetOwnerComponent() : nullptr;
}

// Over a scroll button or the mark there is no link to drop at. The answer is still true with a
// null link, so the point counts as dealt with and the base does not look for an entry beneath it.
bool TqxBarSubMenuControl::GetDropTarget(const TPoint& APoint, TqxBarItemLink*& ALink, bool& AAtSeparator,
                                         bool& ABefore, bool& AVertical) {
  TRect mark;
  if (HasMark()) GetMarkRect(mark);
  if (ScrollButtonAt(APoint) != 0 || (HasMark() && mark.Contains(APoint))) {
    ALink = nullptr;
    AAtSeparator = false;
    ABefore = false;
    AVertical = true;
    return true;
  }
  return TCustomqxBarControl::GetDropTarget(APoint, ALink, AAtSeparator, ABefore, AVertical);
}
