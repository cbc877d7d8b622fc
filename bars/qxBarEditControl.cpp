/*
 * Puts a native editor window inside a bar item's control and paints the text field through the
 * bar's painter while that window is not in use. A press leads through SetFocused to
 * ShowInnerWindow, which loads the item's text and gives the window the focus; LoseFocus hides it,
 * may store the text and hands the focus back. In between, the window's messages arrive in the
 * virtual InnerWndProc, where the combo classes act first and pass the rest down. BuildParts
 * computes the rectangles that drawing, hit tests and window placement share. Item events run
 * handlers that may free the control, so code that goes on after one checks a WinControlWatch
 * first.
 */
#include "bars/qxBarEditControl.h"

#include <algorithm>

#include "bars/qxBarCombo.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarHooks.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarItemStyles.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "controls/kxControls.h"
#include "controls/kxControlsWindowProc.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/winuser.h"
#include "platform/win/winuser_controls.h"
#include "bars/qxBarAccessibility.h"

KX_CLASS_INFO(TqxBarWinControl) {}
KX_CLASS_INFO(TqxBarCustomEditControl) {}
KX_CLASS_INFO(TqxBarEditControl) {}
KX_CLASS_INFO(TCustomqxBarComboControl) {}
KX_CLASS_INFO(TqxBarComboControl) {}

namespace {

// A weak link to a control for a scope: Alive() turns false once the control is freed.
class WinControlWatch {
public:
  // A null object gives a null link, so Alive() is false from the start.
  explicit WinControlWatch(TObject* AObject) : FLink(AObject != nullptr ? kxNewObjectLink(AObject) : nullptr) {}
  ~WinControlWatch() {
    if (FLink != nullptr) kxFreeObjectLink(FLink);
  }
  // A copy would free the same link twice.
  WinControlWatch(const WinControlWatch&) = delete;
  WinControlWatch& operator=(const WinControlWatch&) = delete;
  bool Alive() const { return FLink != nullptr && FLink->Ref != nullptr; }

private:
  TkxObjectLink* FLink;
};

// GetKeyState sets the high bit of its SHORT for a key that is down, which makes the value
// negative.
bool is_held(int AKey) { return GetKeyState(AKey) < 0; }

// The mouse keys and modifiers as a mouse message's wParam carries them.
WPARAM mouse_key_state() {
  WPARAM keys = 0;
  if (is_held(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (is_held(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (is_held(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (is_held(VK_SHIFT)) keys |= MK_SHIFT;
  if (is_held(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

// The two ranges leave out WM_MOUSEMOVE, which lies below the first, and WM_RBUTTONDOWN, which
// lies between them and has its own case in InnerWndProc.
bool is_inner_mouse_message(UINT AMsg) {
  return (AMsg >= WM_LBUTTONDOWN && AMsg <= WM_LBUTTONDBLCLK) || (AMsg >= WM_RBUTTONUP && AMsg <= WM_MOUSEWHEEL);
}

// Key data of a key-down (repeat count 1) and of a key-up.
constexpr LPARAM kKeyDownData = 1;
// Bits 30 and 31 say that the key was down before and is now being released; the low word is the
// repeat count of 1.
constexpr LPARAM kKeyUpData = static_cast<LPARAM>(0xC0000001u);

// Hands the key straight to the bars' keyboard hook procedure, as if the system had just reported
// it; the hook's verdict is dropped.
void feed_keyboard_hook(WORD AKey, LPARAM AKeyData) {
  LRESULT result = 0;
  BarKeyboardHookProc(HC_ACTION, AKey, AKeyData, result);
}

// Tab leaves the window to the keyboard navigation, which moves on from the selected item.
void handle_navigation_key(TCustomqxBarControl*, WORD AKey, TShiftState AShift) {
  qxBarNavigationControllerInstance()->HandleKey(AKey, AShift);
}

} // namespace

// Looks for an exact match of the window handle: a child of an editor window is not found, nor is
// a control that belongs to another bar.
TqxBarWinControl* qxBarWinControlOfWindow(TCustomqxBarControl* ABarControl, HWND AWnd) {
  if (ABarControl == nullptr || AWnd == nullptr || ABarControl->GetItemLinks() == nullptr) return nullptr;
  TqxBarItemLinks* links = ABarControl->GetItemLinks();
  for (int i = 0; i < links->GetCanVisibleItemCount(); ++i)
    if (auto* control = dynamic_cast<TqxBarWinControl*>(links->CanVisibleItemAt(i)->GetControl()))
      if (control->GetParent() == ABarControl && control->Handle() == AWnd) return control;
  return nullptr;
}

// --- TqxBarWinControl: state -------------------------------------------------------------------------

TqxBarWindowItem* TqxBarWinControl::Item() const { return dynamic_cast<TqxBarWindowItem*>(GetItem()); }

// A disabled control, or one whose item wants an empty window, reports an empty rectangle. Hit
// tests against it then fail, and SetWindowRect shrinks a visible window to nothing, while
// FWindowRect keeps the real place.
TRect TqxBarWinControl::GetWindowRect() {
  TqxBarWindowItem* item = Item();
  if (!GetEnabled() || (item != nullptr && item->GetEmptyWindow())) return TRect();
  return FWindowRect;
}

// The rectangle is stored even when the window is hidden; only a visible window is moved.
void TqxBarWinControl::SetWindowRect(const TRect& AValue) {
  FWindowRect = AValue;
  HWND wnd = Handle();
  if (wnd == nullptr || !IsWindowVisible(wnd)) return;
  RECT current{};
  ::GetWindowRect(wnd, &current);
  // GetWindowRect of the API answers in screen coordinates, but the target is in the parent's
  // client coordinates, as SetWindowPos expects for a child. Mapping two points converts both
  // corners at once.
  MapWindowPoints(nullptr, ::GetParent(wnd), reinterpret_cast<POINT*>(&current), 2);
  const TRect target = GetWindowRect();
  // Painting calls this method each time, so an unchanged place must not move the window again.
  if (TRect(current) == target) return;
  SetWindowPos(wnd, nullptr, target.Left, target.Top, target.Width(), target.Height(),
               SWP_NOACTIVATE | SWP_NOZORDER);
  UpdateInnerWindowRect();
}

bool TqxBarWinControl::CanSelect() {
  TqxBarItem* item = GetItem();
  return TqxBarItemControl::CanSelect() && (item == nullptr || item->GetCanSelect());
}

// Within one manager the inherited answer stands. Towards another manager it is yes only from an
// MDI child's manager to one whose main form is an MDI form, and not while FFocusing is set, when
// the control is just taking the focus itself.
bool TqxBarWinControl::CanDeactivateTo(TComponent* AManager) {
  if (!TqxBarItemControl::CanDeactivateTo(AManager)) return false;
  TqxBarManager* own = GetBarManager();
  if (AManager == own) return true;
  auto* other = dynamic_cast<TqxBarManager*>(AManager);
  TCustomForm* other_form = other != nullptr ? other->GetMainForm() : nullptr;
  TCustomForm* own_form = own != nullptr ? own->GetMainForm() : nullptr;
  return other_form != nullptr && own_form != nullptr && other_form->GetFormStyle() == fsMDIForm &&
         own_form->GetFormStyle() == fsMDIChild && !FFocusing;
}

// The editor window and its descendants count as part of the control. LoseFocus relies on this to
// tell whether the focus is still in the control's own windows.
bool TqxBarWinControl::IsChildWindow(HWND AWnd) {
  if (TqxBarItemControl::IsChildWindow(AWnd)) return true;
  HWND wnd = Handle();
  return wnd != nullptr && AWnd != nullptr && (AWnd == wnd || IsChild(wnd, AWnd));
}

// --- TqxBarWinControl: the inner window --------------------------------------------------------------

void TqxBarWinControl::AttachWindowProc() {
  HWND wnd = Handle();
  TkxWindowProcController* controller = WindowProcControllerInstance();
  // The last test keeps a second call from hooking the same window twice.
  if (wnd == nullptr || controller == nullptr || FWindowProcObject != nullptr) return;
  FWindowProcObject = controller->Add(wnd, TWndMethod(this, &TqxBarWinControl::GuardedInnerWndProc));
}

void TqxBarWinControl::DetachWindowProc() {
  // The focus goes first, while the window and its hook still exist, because LoseFocus may read
  // the window's text. WM_DESTROY handling clears the handle beforehand and so skips this step.
  if (Handle() != nullptr) SetFocused(false);
  if (FWindowProcObject == nullptr) return;
  if (TkxWindowProcController* controller = WindowProcControllerInstance())
    controller->Remove(FWindowProcObject);
  FWindowProcObject = nullptr;
}

// The system calls the window procedure, and a C++ exception must not travel through its frames.
// It ends here in the application's handler.
void TqxBarWinControl::GuardedInnerWndProc(TMessage& AMessage) {
  try {
    InnerWndProc(AMessage);
  } catch (...) {
    if (Application != nullptr) Application->HandleException(this);
  }
}

// While hooked, the message goes on through the hook object; without a hook, DefWindowProc answers
// for a window that exists, and with no window the result is left untouched.
void TqxBarWinControl::DefaultHandler(TMessage& AMessage) {
  if (FWindowProcObject != nullptr)
    FWindowProcObject->DefaultProc(AMessage);
  else if (HWND wnd = Handle())
    AMessage.Result = DefWindowProcW(wnd, AMessage.Msg, AMessage.WParam, AMessage.LParam);
}

String TqxBarWinControl::GetText() {
  HWND wnd = Handle();
  if (wnd == nullptr) return String();
  // The whole text, however long: the length first.
  const auto length = static_cast<int>(SendMessageW(wnd, WM_GETTEXTLENGTH, 0, 0));
  if (length <= 0) return String();
  // WM_GETTEXT counts the terminating null in its buffer size: for 5 characters the buffer and
  // wParam are 6 and the call returns 5.
  String text(static_cast<std::size_t>(length) + 1, u'\0');
  const auto copied = static_cast<int>(
      SendMessageW(wnd, WM_GETTEXT, static_cast<WPARAM>(length) + 1, reinterpret_cast<LPARAM>(text.data())));
  // WM_GETTEXTLENGTH may report more than the text holds, so the string is cut to what was really
  // copied. The clamp keeps an odd reply inside the buffer.
  text.resize(static_cast<std::size_t>(std::clamp(copied, 0, length)));
  return text;
}

void TqxBarWinControl::SetText(const String& AValue) {
  // The window's change notice raises OnCurChange, which may free the item and this control.
  WinControlWatch self(this);
  if (HWND wnd = Handle()) SetWindowTextW(wnd, AValue.c_str());
  if (!self.Alive()) return;
  // With an empty window the editor does not show the text, so the control has to paint the new
  // one itself.
  if (TqxBarWindowItem* item = Item(); item != nullptr && item->GetEmptyWindow()) Repaint();
}

void TqxBarWinControl::LoadText() {
  if (TqxBarWindowItem* item = Item()) SetText(item->GetText());
}

// The item's SetText may fire OnChange, whose handler may free this control, so callers test their
// watch before they touch a member again.
void TqxBarWinControl::StoreText() {
  if (TqxBarWindowItem* item = Item()) item->SetText(GetText());
}

void TqxBarWinControl::ShowInnerWindow() { FOnGlass = false; }

// --- TqxBarWinControl: focus -------------------------------------------------------------------------

void TqxBarWinControl::SetFocused(bool AValue) {
  // A repeated call with the same value ends here. FFocused changes before anything else runs, so
  // calls that come back from the steps below stop at this test.
  if (FFocused == AValue) return;
  if (AValue) {
    // Without an editor window or a bar the control stays unfocused, so callers check FFocused
    // afterwards instead of assuming success.
    if (Handle() == nullptr || FParent == nullptr) return;
    FFocused = true;
    TqxBarManager* manager = GetBarManager();
    // While the lock count is above zero the window remembered earlier stays, and LoseFocus
    // likewise leaves it alone. The focus can then pass between controls and still return to where
    // it first came from.
    if (manager != nullptr && manager->GetChangingFocusedItemControlLockCount() == 0)
      manager->SetPrevFocusedControl(::GetFocus());
    WinControlWatch self(this);
    if (!FIsActive) Activate(true, true);
    // A toolbar takes the keyboard with its edit, so that a click elsewhere closes it.
    if (self.Alive() && FParent->Kind() == bkBarControl && !FParent->IsFocused()) FParent->BarGetFocus(this);
    // Activating the control or focusing the bar may have freed the control or taken the focus
    // away again; then nothing must be shown.
    if (!self.Alive() || !FFocused) return;
    FParent->ItemKeySelected(this);
    if (self.Alive() && FFocused) ShowInnerWindow();
    return;
  }
  LoseFocus();
}

void TqxBarWinControl::LoseFocus() {
  // Cleared before the window is hidden, because hiding a focused window makes it lose the focus,
  // and a nested SetFocused(false) must find nothing left to do.
  FFocused = false;
  TqxBarManager* manager = GetBarManager();
  // Esc leaves the item's text as it was.
  const bool escaping = is_held(VK_ESCAPE) && !is_held(VK_CONTROL) && !is_held(VK_MENU);
  // Leaving the editor stores the text only when the manager has AlwaysSaveText on and Esc is not
  // the key being held. Ctrl+Esc and Alt+Esc do not count as Esc here, so they still store.
  const bool store = manager != nullptr && manager->GetAlwaysSaveText() && !escaping;
  WinControlWatch self(this);
  HideWindow(store);
  // HideWindow may have stored the text and run OnChange, so the control may be gone.
  if (!self.Alive() || manager == nullptr) return;
  if (manager->GetChangingFocusedItemControlLockCount() > 0 ||
      manager->GetInternalState().Contains(bisToolbarsVisibleChanging) || manager->IsDestroying())
    return;
  // The remembered window is taken and cleared in one go, so it is used for one return of the
  // focus and a stale handle does not linger.
  HWND previous = manager->GetPrevFocusedControl();
  manager->SetPrevFocusedControl(nullptr);
  // The focus only comes back when it is still ours to give: in the window, in the combo's list,
  // or on a window that went away.
  const HWND focus = ::GetFocus();
  if (focus != nullptr && IsWindowVisible(focus) && !IsChildWindow(focus)) return;
  // Giving the focus back to the customization dialog brings the dialog forward: the customizing
  // popup and the bars it was opened from stay above it meanwhile, and end above it.
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  TqxBarCustomCustomizationForm* dialog = manager->GetIsCustomizing() ? qxBarActiveCustomizationForm() : nullptr;
  const bool keepPopupsAbove = controller != nullptr && dialog != nullptr && dialog->HandleAllocated() &&
                               previous != nullptr &&
                               (previous == dialog->GetHandle() || IsChild(dialog->GetHandle(), previous));
  if (keepPopupsAbove) controller->SetCustomizePopupTopMosts(true);
  if (previous != nullptr && IsWindow(previous) && IsWindowVisible(previous)) {
    ::SetFocus(previous);
  } else {
    // With no usable previous window the focus goes to the main form, or, when that form is
    // hidden, to the window below it in the Z order.
    TCustomForm* form = manager->GetMainForm();
    HWND owner = form != nullptr && form->HandleAllocated() ? form->GetHandle() : nullptr;
    if (owner != nullptr && IsWindowVisible(owner))
      ::SetFocus(owner);
    else if (owner != nullptr)
      ::SetFocus(GetWindow(owner, GW_HWNDNEXT));
  }
  if (keepPopupsAbove) controller->SetCustomizePopupTopMosts(false);
}

void TqxBarWinControl::Press(bool AByMouse, WORD) {
  // Taking the focus raises the item's OnEnter, whose handler may free the item and this control.
  WinControlWatch self(this);
  SetFocused(true);
  // SetFocused may have refused or been undone by a handler, and then there is no window to press.
  if (self.Alive() && FFocused) ForwardPressToWindow(AByMouse);
}

// A press on the caption or the glyph gives the editor the focus, and the click is repeated inside
// the editor so that it reacts as if hit directly. Key presses are not forwarded.
void TqxBarWinControl::ForwardPressToWindow(bool AByMouse) {
  HWND wnd = Handle();
  if (!AByMouse || wnd == nullptr || FParent == nullptr || !FParent->HandleAllocated()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  const TPoint point = FParent->ScreenToClient(TPoint(cursor));
  const TRect window = GetWindowRect();
  // A press inside the window has reached it already.
  if (window.Contains(point)) return;
  // The point is made relative to the window and may be negative: a press at (30, 8) with the
  // window at (40, 3) arrives as (-10, 5). MAKELPARAM keeps the low 16 bits, which the receiver
  // reads as signed.
  SendMessageW(wnd, WM_LBUTTONDOWN, mouse_key_state(), MAKELPARAM(point.X - window.Left, point.Y - window.Top));
}

void TqxBarWinControl::Deactivate(bool AImmediately) {
  TqxBarItemControl::Deactivate(AImmediately);
  SetFocused(false);
}

void TqxBarWinControl::EnabledChanged() {
  SetFocused(false);
  TqxBarItemControl::EnabledChanged();
}

// A second press on a control that is selected and already focused goes to the editor window
// alone. The inherited handling is for the other cases, and AHandled tells the caller that nothing
// more is due.
void TqxBarWinControl::Reselect(bool AWasSelected, bool& AHandled) {
  if (!(AWasSelected && FFocused)) {
    TqxBarItemControl::Reselect(AWasSelected, AHandled);
    return;
  }
  AHandled = true;
  ForwardPressToWindow(true);
}

// --- TqxBarWinControl: keys --------------------------------------------------------------------------

bool TqxBarWinControl::WantsSysKeyDown(WORD& AKey, TShiftState) { return AKey == VK_MENU || AKey == VK_F10; }

// F10 is absent here although WantsSysKeyDown has it: it acts on the press, and its release goes
// to the item's KeyUp like other keys.
bool TqxBarWinControl::WantsSysKeyUp(WORD& AKey, TShiftState) { return AKey == VK_MENU; }

// AKey is passed by reference and carries the verdict: 0 makes InnerWndProc swallow the message,
// any other value goes on to the editor. Alt and F10 branch off first, so the item's OnKeyDown
// does not see them.
void TqxBarWinControl::KeyDown(WORD& AKey, TShiftState AShift) {
  if (WantsSysKeyDown(AKey, AShift)) {
    SysKeyDown(AKey, AShift);
    return;
  }
  WinControlWatch self(this);
  if (TqxBarWindowItem* item = Item()) item->KeyDown(AKey, AShift);
  // OnKeyDown may have freed the control or its window. Zeroing the key stops the caller from
  // going on with either.
  if (!self.Alive() || Handle() == nullptr) {
    AKey = 0;
    return;
  }
  // Local copies, because storing the text or closing the bars can free this control. The parent
  // is tested with qxBarIsLiveBarControl where it may have gone too. The switch reads AKey as the
  // item's handler left it.
  TCustomqxBarControl* parent = FParent;
  HWND wnd = Handle();
  switch (AKey) {
  case VK_TAB:
    StoreText();
    if (self.Alive() && IsWindowVisible(wnd)) {
      // A standard message loop has already queued the WM_CHAR of this key when the key-down
      // arrives, so zeroing AKey alone would not keep the character from the editor.
      qxBarDiscardCharMessages(wnd);
      handle_navigation_key(parent, VK_TAB, AShift);
    }
    AKey = 0;
    break;
  case VK_RETURN:
    if (FItemLink != nullptr) FItemLink->GetRealItemLink()->BringToTopInRecentList(true);
    StoreText();
    if (self.Alive() && IsWindowVisible(wnd)) {
      // The selection is dropped before the bars close, while the control and its bar are known to
      // exist.
      parent->SetKeySelectedControl(nullptr);
      qxBarDiscardCharMessages(wnd);
      if (qxBarIsLiveBarControl(parent)) parent->HideAll(bcrEnter);
    }
    AKey = 0;
    break;
  case VK_ESCAPE:
    // Esc stores nothing here, unlike Tab and Enter. The control then stays selected on its bar
    // without holding the focus.
    parent->SetKeySelectedControl(nullptr);
    qxBarDiscardCharMessages(wnd);
    if (self.Alive() && qxBarIsLiveBarControl(parent)) parent->SelectWithoutFocus(this);
    AKey = 0;
    break;
  default:
    break;
  }
}

void TqxBarWinControl::KeyUp(WORD& AKey, TShiftState AShift) {
  if (WantsSysKeyUp(AKey, AShift)) {
    SysKeyUp(AKey, AShift);
    return;
  }
  // A key released while Alt is held means Alt was part of a combination. With Alt down the count
  // is 1, releasing X sets it to 0, and the later release of Alt is then swallowed by SysKeyUp.
  if (AShift.Contains(ssAlt)) FKeyPressedInside = 0;
  if (TqxBarWindowItem* item = Item()) item->KeyUp(AKey, AShift);
}

void TqxBarWinControl::KeyPress(char16_t& AKey) {
  if (TqxBarWindowItem* item = Item()) item->KeyPress(AKey);
}

void TqxBarWinControl::SysKeyDown(WORD& AKey, TShiftState AShift) {
  // SysKeyUp tests this for zero or not, so auto-repeat of a held Alt does no harm. It proves that
  // the press happened in this editor.
  ++FKeyPressedInside;
  if (AKey == VK_MENU) {
    AKey = 0; // Alt acts on its release
    return;
  }
  if (AKey != VK_F10) return;
  FKeyPressedInside = 0;
  const WORD key = AKey;
  // Closing the bars may free this control, so after this call only locals and the caller's AKey
  // are used.
  if (FParent != nullptr) FParent->HideAll(bcrCancel);
  // Shift+F10 ends here. Plain F10 is given to the hook now that the bars are closed, and AKey
  // keeps its value.
  if (AShift.Contains(ssShift))
    AKey = 0;
  else
    feed_keyboard_hook(key, kKeyDownData);
}

void TqxBarWinControl::SysKeyUp(WORD& AKey, TShiftState AShift) {
  // Alt went down elsewhere, or was used with another key, so its release means nothing to the
  // bars.
  if (FKeyPressedInside == 0) {
    AKey = 0;
    return;
  }
  FKeyPressedInside = 0;
  // Only Alt by itself goes further: releasing it with Ctrl or Shift still held leaves a non-empty
  // set once ssAlt is removed.
  if (AKey != VK_MENU || !(AShift - TShiftState{ssAlt}).Empty()) return;
  const WORD key = AKey;
  if (FParent != nullptr) FParent->HideAll(bcrCancel);
  // The bars are closed by now, and the release is replayed to the hook as a lone Alt. No member
  // is used after HideAll, which may free the control.
  qxBarSetAltPressed(true);
  feed_keyboard_hook(key, kKeyUpData);
}

// --- TqxBarWinControl: the inner window's procedure --------------------------------------------------

bool TqxBarWinControl::HandleKillFocus(TMessage& AMessage) {
  const HWND next = reinterpret_cast<HWND>(AMessage.WParam);
  KillFocusNotify(next);
  DefaultHandler(AMessage);
  // Pending characters concern a control that has let go of the focus and sits on a toolbar or
  // other plain bar. In the remaining cases the default handling is enough.
  if (FFocused || FParent == nullptr || FParent->Kind() != bkBarControl || !FParent->HandleAllocated())
    return true;
  const HWND bar = FParent->GetHandle();
  HWND parent = next != nullptr ? ::GetParent(next) : nullptr;
  const bool parent_is_toolbar =
      parent != nullptr && dynamic_cast<TqxBarControl*>(FindControl(parent)) != nullptr;
  // The focus stays inside when it goes to the bar, to a child of the bar, or to a grandchild. A
  // grandchild does not count if its parent is itself a toolbar, since that is another bar nested
  // in this one.
  const bool inside = next == bar || parent == bar ||
                      (!parent_is_toolbar && parent != nullptr && ::GetParent(parent) == bar);
  if (!inside && Handle() != nullptr) qxBarDiscardCharMessages(Handle());
  return true;
}

// Returns true when the message is to be kept from the editor.
bool TqxBarWinControl::HandleMouseMessage(TMessage& AMessage) {
  HWND wnd = Handle();
  // While the editor has captured the mouse, as when text is selected by dragging, it needs the
  // messages wherever the pointer is.
  if (wnd == nullptr || FParent == nullptr || !FParent->HandleAllocated() || GetCapture() == wnd) return false;
  POINT point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
  // WM_MOUSEWHEEL carries screen coordinates, the other mouse messages those of the window they
  // are sent to. Both end up in the bar's client coordinates, which the rectangles below use.
  if (AMessage.Msg == WM_MOUSEWHEEL)
    ::ScreenToClient(FParent->GetHandle(), &point);
  else
    MapWindowPoints(wnd, FParent->GetHandle(), &point, 1);
  const TPoint in_parent(point);
  // Over the control but off the edit box: the bar handles it.
  return !GetWindowRect().Contains(in_parent) && GetItemBounds().Contains(in_parent);
}

void TqxBarWinControl::InnerWndProc(TMessage& AMessage) {
  // Nearly each branch runs a handler of the item, so the watch is set before the message is
  // looked at.
  WinControlWatch self(this);
  switch (AMessage.Msg) {
  case WM_SETFOCUS:
    // The editor takes the focus fully before OnEnter runs, so a handler that works on the window
    // finds it ready. The kill-focus branch keeps the same order for OnExit.
    DefaultHandler(AMessage);
    if (self.Alive())
      if (TqxBarWindowItem* item = Item()) item->DoEnter();
    return;
  case WM_KILLFOCUS:
    HandleKillFocus(AMessage);
    if (self.Alive())
      if (TqxBarWindowItem* item = Item()) item->DoExit();
    return;
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN: {
    auto key = static_cast<WORD>(AMessage.WParam);
    KeyDown(key, KeyDataToShiftState(static_cast<LONG>(AMessage.LParam)));
    if (!self.Alive() || key == 0) return;
    // A handler may replace the key, and the editor then gets the new one. The WM_CHAR branch
    // treats its character the same way, with 0 meaning swallowed.
    AMessage.WParam = key;
    DefaultHandler(AMessage);
    return;
  }
  case WM_KEYUP:
  case WM_SYSKEYUP: {
    auto key = static_cast<WORD>(AMessage.WParam);
    KeyUp(key, KeyDataToShiftState(static_cast<LONG>(AMessage.LParam)));
    if (!self.Alive() || key == 0) return;
    AMessage.WParam = key;
    DefaultHandler(AMessage);
    return;
  }
  case WM_CHAR: {
    auto ch = static_cast<char16_t>(AMessage.WParam);
    KeyPress(ch);
    if (!self.Alive() || ch == 0) return;
    AMessage.WParam = ch;
    DefaultHandler(AMessage);
    return;
  }
  case WM_COMMAND:
    // An edit window addresses EN_CHANGE to its parent, so this branch serves a notice passed back
    // to the editor. FFocusing mutes it while ShowInnerWindow loads the item's text, which is no
    // change by the user.
    if (HIWORD(AMessage.WParam) == EN_CHANGE && !FFocusing)
      if (TqxBarWindowItem* item = Item()) item->DoCurChange();
    return;
  case WM_RBUTTONDOWN: {
    const TPoint local(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam));
    POINT point{local.X, local.Y};
    // MouseDown and the bar both expect the bar's client coordinates, while the message carries
    // the editor's.
    if (FParent != nullptr && FParent->HandleAllocated() && Handle() != nullptr)
      MapWindowPoints(Handle(), FParent->GetHandle(), &point, 1);
    MouseDown(mbRight, KeyboardStateToShiftState(), point.x, point.y);
    // The bar shows its context handling.
    if (self.Alive() && FParent != nullptr && FParent->HandleAllocated())
      SendMessageW(FParent->GetHandle(), WM_RBUTTONDOWN, AMessage.WParam, MAKELPARAM(point.x, point.y));
    // The editor's default handling does not get this press.
    return;
  }
  default:
    break;
  }
  if (is_inner_mouse_message(AMessage.Msg) && HandleMouseMessage(AMessage)) return;
  if (self.Alive()) DefaultHandler(AMessage);
}

// --- TqxBarCustomEditControl -------------------------------------------------------------------------

TqxBarCustomEditControl::~TqxBarCustomEditControl() {
  // GetEditBrush creates this brush and lends it out; the control owns it to the end.
  if (FBkBrushEdit != nullptr) DeleteObject(FBkBrushEdit);
}

TkxStyle* TqxBarCustomEditControl::GetEditStyle() const {
  auto* edit = dynamic_cast<TqxCustomBarEdit*>(GetItem());
  return edit != nullptr ? edit->GetStyleEdit() : nullptr;
}

// The font of the edit style comes first, then the bar's edit font; null when there is no bar or
// it has none.
HFONT TqxBarCustomEditControl::GetEditFontHandle() {
  if (TFont* font = qxBarGetStyleValues(GetEditStyle()).Font) return font->GetHandle();
  TFont* font = FParent != nullptr ? FParent->GetEditFont() : nullptr;
  return font != nullptr ? font->GetHandle() : nullptr;
}

void TqxBarCustomEditControl::CalcBrushAndTextSize() {
  TqxBarWinControl::CalcBrushAndTextSize();
  TqxBarPainter* painter = GetPainter();
  TkxCanvas* canvas = GetPaintCanvas();
  if (painter == nullptr || canvas == nullptr || FParent == nullptr) return;
  TqxBarItemControlFontState state;
  SelectFont(GetEditFontHandle(), GetEditStyle(), state);
  SIZE extent{};
  // One digit is enough, since only the height of the font is used.
  GetTextExtentPoint32W(canvas->GetHandle(), u"0", 1, &extent);
  FEditTextSize = painter->EditTextSize(FParent, extent.cy);
  UnselectFont(state);
}

// The size measured for this control counts only when its style brings a font. Otherwise the bar's
// value applies, which gives the plain edits of one bar the same height.
int TqxBarCustomEditControl::GetEditTextSize() {
  if (qxBarGetStyleValues(GetEditStyle()).Font != nullptr && FEditTextSize > 0) return FEditTextSize;
  return FParent != nullptr ? FParent->FEditTextSize : FEditTextSize;
}

// In a submenu the order is fixed as glyph, caption, edit; elsewhere the link chooses.
TqxBarItemViewLayout TqxBarCustomEditControl::GetViewLayout() {
  if (FParent != nullptr && FParent->Kind() == bkSubMenu) return ivlGlyphCaptionControl;
  return FItemLink != nullptr ? FItemLink->GetViewLayout() : ivlGlyphCaptionControl;
}

void TqxBarCustomEditControl::FillDrawParams(bool AFull) {
  TqxBarWinControl::FillDrawParams(AFull);
  // A partial fill is left to the base class; the values below are refreshed with a full one.
  if (!AFull) return;
  TqxBarEditLikeControlDrawParams* params = EditDrawParams();
  params->IsTransparent = IsTransparent();
  params->Focused = FFocused;
  params->ViewLayout = GetViewLayout();
}

void TqxBarCustomEditControl::BuildParts() {
  TqxBarWinControl::BuildParts();
  // The areas must exist first: the painter derives the parts from them.
  CalcAreaParts();
  if (TqxBarPainter* painter = GetPainter()) painter->CalculateEditParts(FDrawParams, FParts, FAreaParts);
}

// Splits the item into three areas: 0 is the edit, 1 the glyph, 2 the caption. With bounds 0 to
// 200, glyph 20 and caption 50, the usual layout gives glyph 0 to 20, caption 20 to 70, edit 70 to
// 200. The other layout gives glyph 0 to 20, edit 20 to 150, caption 150 to 200.
void TqxBarCustomEditControl::CalcAreaParts() {
  // An item without bounds still gets three empty areas, so an index into them stays valid.
  FAreaParts.assign(3, TRect());
  const TRect bounds = GetItemBounds();
  if (bounds.IsEmpty()) return;
  FAreaParts.assign(3, bounds);
  if (FDrawParams->GetViewSize() == cvsLarge) {
    // Large view puts the edit at the right and the glyph above the caption at the left: bounds 0
    // to 160 and an edit of 100 leave 0 to 60 for both.
    FAreaParts[0].Left = FAreaParts[0].Right - GetControlAreaWidth();
    FAreaParts[1].Right = FAreaParts[0].Left;
    FAreaParts[2].Right = FAreaParts[0].Left;
    // The caption sits at the bottom.
    FAreaParts[2].Top = FAreaParts[2].Bottom - TextHeight() - 1;
    return;
  }
  const int glyph = GetGlyphAreaWidth();
  const int caption = GetCaptionAreaWidth();
  TqxBarPainter* painter = GetPainter();
  const bool in_menu = FParent != nullptr && FParent->Kind() == bkSubMenu;
  // A transparent edit on a bar has its border around the whole item, so glyph and caption move
  // right by the border's left offset. The left edge of the edit area is computed without it.
  const int offset =
      IsTransparent() && !in_menu && painter != nullptr ? painter->EditControlBorderOffsets(GetPaintType()).Left : 0;
  if (GetViewLayout() == ivlGlyphCaptionControl) {
    FAreaParts[1].Right = bounds.Left + glyph + offset;
    FAreaParts[2].Left = FAreaParts[1].Right;
    FAreaParts[2].Right = FAreaParts[2].Left + caption;
    FAreaParts[0].Left += glyph + caption;
  } else {
    FAreaParts[1].Right = bounds.Left + glyph;
    FAreaParts[2].Left = bounds.Right - caption;
    FAreaParts[0].Left += glyph;
    FAreaParts[0].Right -= caption;
  }
}

void TqxBarCustomEditControl::GetEditRect(TRect& ARect) {
  ARect = FAreaParts.empty() ? TRect() : FAreaParts[0];
  if (FAreaParts.empty() || FDrawParams->GetViewSize() == cvsLarge) return;
  // A client-aligned item can be much wider than its edit. Unless the bar lets items extend, the
  // edit keeps its own width at the right: an area from 70 to 400 with a width of 100 becomes 300
  // to 400.
  if (GetActualAlign() == iaClient && FParent != nullptr &&
      !FParent->BehaviorOptions().Contains(bboExtendItemWhenAlignedToClient))
    ARect.Left = ARect.Right - GetControlAreaWidth();
}

void TqxBarCustomEditControl::DrawContent(const TRect& ARect, TqxBarPaintType) {
  TqxBarPainter* painter = GetPainter();
  if (painter == nullptr) return;
  painter->DrawEditLikeControl(FDrawParams, ARect);
  // The frame comes before the text field because it also narrows the clip region for what is
  // drawn next.
  DrawEditFrame();
  DrawTextField();
}

void TqxBarCustomEditControl::DrawEditFrame() {
  TqxBarPainter* painter = GetPainter();
  if (painter == nullptr) return;
  TRect frame;
  const bool in_menu = FParent != nullptr && FParent->Kind() == bkSubMenu;
  if (IsTransparent() && !in_menu)
    frame = GetItemBounds();
  else
    GetEditRect(frame);
  // A combo widens the frame here to take in its button.
  ExtendFrameRect(frame);
  const TRect outer = frame;
  painter->EditControlDrawBorder(FDrawParams, frame);
  // What is drawn into the edit part next (the text, a combo's button) leaves the border alone.
  if (FDrawParams->Canvas == nullptr || frame == outer) return;
  HDC dc = FDrawParams->Canvas->GetHandle();
  // The four strips between the outer and inner rectangle leave the clip region. For 0,0 to 100,20
  // with an inner 2,2 to 98,18 these are the rows 0 to 2 and 18 to 20, and the columns 0 to 2 and
  // 98 to 100 between them.
  ExcludeClipRect(dc, outer.Left, outer.Top, outer.Right, frame.Top);
  ExcludeClipRect(dc, outer.Left, frame.Bottom, outer.Right, outer.Bottom);
  ExcludeClipRect(dc, outer.Left, frame.Top, frame.Left, frame.Bottom);
  ExcludeClipRect(dc, frame.Right, frame.Top, outer.Right, frame.Bottom);
}

bool TqxBarCustomEditControl::IsSelected() const {
  // The cast is there because CanSelectWithoutFocusing is called on a non-const object.
  auto* self = const_cast<TqxBarCustomEditControl*>(this);
  return TqxBarWinControl::IsSelected() && FParent != nullptr && !FParent->IsCustomizing() &&
         self->CanSelectWithoutFocusing();
}

TqxBarItemViewLevels TqxBarCustomEditControl::GetPossibleViewLevels() {
  TqxBarItemViewLevels levels = TqxBarWinControl::GetPossibleViewLevels();
  levels.Include(ivlControlOnly);
  return levels;
}

bool TqxBarCustomEditControl::ShowsCaption() {
  // A submenu shows the caption whatever the item's ShowCaption says.
  if (FParent != nullptr && FParent->Kind() == bkSubMenu) return true;
  TqxBarItem* item = GetItem();
  return item != nullptr && item->GetShowCaption();
}

TqxBarItemControlViewStructure TqxBarCustomEditControl::GetViewStructure() {
  if (FViewInfo->GetViewLevel() == ivlDefault) return GetDefaultViewStructure();
  return TqxBarWinControl::GetViewStructure();
}

TqxBarItemControlViewStructure TqxBarCustomEditControl::GetDefaultViewStructure() {
  TqxBarItemControlViewStructure result;
  if (ShowsCaption()) result.Include(cpText);
  TqxBarPainter* painter = GetPainter();
  if (HasImage(GetViewSize()) && painter != nullptr && painter->EditControlShowIconDefault(GetPaintType()))
    result.Include(cpIcon);
  return result;
}

int TqxBarCustomEditControl::GetCaptionAreaWidth() {
  if (!FDrawParams->ViewStructure.Contains(cpText)) return 0;
  TqxBarPainter* painter = GetPainter();
  const TRect indents = painter != nullptr ? painter->EditControlIndents(FDrawParams, 1) : TRect();
  const int width = TextWidth(GetCaption());
  // The right indent separates the caption from what follows and falls away with an empty caption.
  // With indents 3 and 5, a text of 50 takes 58 and an empty one takes 3.
  return width + (width != 0 ? indents.Right : 0) + indents.Left;
}

int TqxBarCustomEditControl::GetControlAreaWidth() {
  int width = 0;
  // A width set by the user on this link wins over the item's own width, so links to one item can
  // differ. The minimum applies to both.
  if (FItemLink != nullptr && FItemLink->GetUserDefine().Contains(udWidth))
    width = FItemLink->GetWidth();
  else if (TqxBarItem* item = GetItem())
    width = item->GetWidth();
  return std::max(width, GetMinEditWidth());
}

int TqxBarCustomEditControl::GetGlyphAreaWidth() {
  if (!FDrawParams->ViewStructure.Contains(cpIcon)) return 0;
  TSize image;
  GetImageSize(FDrawParams->GetViewSize(), image);
  TqxBarPainter* painter = GetPainter();
  const TRect indents = painter != nullptr ? painter->EditControlIndents(FDrawParams, 0) : TRect();
  return image.cx + indents.Left + indents.Right;
}

int TqxBarCustomEditControl::GetHeight() {
  int height = GetEditTextSize();
  if (ShowsCaption() && FParent != nullptr) height = std::max(height, FParent->GetItemHeight(this));
  return height;
}

int TqxBarCustomEditControl::GetWidth() {
  return FDrawParams->GetViewSize() == cvsLarge ? GetLargeWidth() : GetSmallWidth();
}

// The smallest whole width that ContinueSizing allows. With glyph 20, caption 50 and a minimum
// edit of 30, it is 100 in small view; in large view, where glyph and caption are stacked, only
// the wider counts and it is 80.
int TqxBarCustomEditControl::MinimumWidth() {
  const int glyph = GetGlyphAreaWidth(), caption = GetCaptionAreaWidth();
  const int areas = FDrawParams->GetViewSize() == cvsLarge ? std::max(glyph, caption) : glyph + caption;
  return areas + GetMinEditWidth();
}

void TqxBarCustomEditControl::GetPartIndents(TqxBarItemControlPart APart, TRect& AIndents) {
  TqxBarPainter* painter = GetPainter();
  AIndents = painter != nullptr ? painter->EditControlIndents(FDrawParams, APart == cpText ? 1 : 0) : TRect();
}

bool TqxBarCustomEditControl::WantsMouse() {
  if (!TqxBarWinControl::WantsMouse()) return false;
  const bool on_toolbar = FParent != nullptr && !FParent->IsCustomizing() && FParent->Kind() != bkSubMenu;
  // On a bar that is not being customized, hot parts 1 and 2 do not take the mouse. Part 0, the
  // text field, and part 3, the button of a combo, do.
  return !on_toolbar || (FHotPartIndex != 1 && FHotPartIndex != 2);
}

void TqxBarCustomEditControl::ShowInnerWindow() {
  TqxBarWinControl::ShowInnerWindow();
  // FillDrawParams copies FFocused, which has just changed, so the parameters must be filled again
  // before the next painting.
  RefreshDrawParams();
}

HBRUSH TqxBarCustomEditControl::GetParentBrush() {
  if (FParent == nullptr) return nullptr;
  if (FParent->Kind() == bkSubMenu && IsSelected()) return FParent->GetToolbarSelBrush();
  return FParent->FBkBrush;
}

// Keeps one brush and makes a new one only when the painter's colour changes. The caller must not
// delete it, nor keep it past the next call, which may replace it.
void TqxBarCustomEditControl::GetEditBrush(HBRUSH& ABrush) {
  TqxBarPainter* painter = GetPainter();
  const COLORREF color = ColorToRGB(painter != nullptr ? painter->EditGetBkColor(this) : clWindow);
  if (FBkBrushEdit == nullptr || FBkBrushEditColor != color) {
    if (FBkBrushEdit != nullptr) DeleteObject(FBkBrushEdit);
    FBkBrushEdit = CreateSolidBrush(color);
    FBkBrushEditColor = color;
  }
  ABrush = FBkBrushEdit;
}

// --- TqxBarCustomEditControl: width sizing while customizing -----------------------------------------

namespace {

// Width in pixels of the strip at either end of the item that starts sizing: for bounds 100 to 200
// these are 100 to 106 and 193 to 199.
constexpr int kSizingStrip = 7;

} // namespace

bool TqxBarCustomEditControl::CanStartSizing(const TPoint& APoint) {
  TqxBarManager* manager = GetBarManager();
  if (manager == nullptr || !manager->GetIsCustomizing()) return false;
  const TRect bounds = GetItemBounds();
  if (APoint.Y < bounds.Top || APoint.Y >= bounds.Bottom) return false;
  return (APoint.X >= bounds.Right - kSizingStrip && APoint.X < bounds.Right) ||
         (APoint.X >= bounds.Left && APoint.X < bounds.Left + kSizingStrip);
}

void TqxBarCustomEditControl::StartSizing(const TPoint& APoint) {
  const TRect bounds = GetItemBounds();
  // The right end is tested first and so wins where the strips overlap, in an item narrower than
  // 14 pixels.
  FRightBorderSizing = APoint.X >= bounds.Right - kSizingStrip;
  FSizingEditWidth = bounds.Width();
  if (FParent != nullptr && FParent->HandleAllocated()) {
    // The item is painted before the first frame, because the frame only inverts pixels and relies
    // on them staying the same until it is drawn again.
    FParent->PaintItem(FParent->GetCanvas(), this);
    DrawSizingFrame(FSizingEditWidth);
  }
}

void TqxBarCustomEditControl::ContinueSizing(const TPoint& APoint) {
  const TRect bounds = GetItemBounds();
  // The width runs from the fixed border to the pointer: with bounds 100 to 200 and the left
  // border dragged to 80, it is 120.
  int width = FRightBorderSizing ? APoint.X - bounds.Left : bounds.Right - APoint.X;
  width = std::max(width, MinimumWidth());
  if (width == FSizingEditWidth) return;
  // Drawing the old frame a second time inverts the same pixels back and so erases it;
  // FSizingEditWidth must still hold the old width here.
  DrawSizingFrame(FSizingEditWidth);
  FSizingEditWidth = width;
  DrawSizingFrame(FSizingEditWidth);
}

void TqxBarCustomEditControl::EndSizing(bool AAccept) {
  // Erases the last frame, whether the new width is accepted or not.
  DrawSizingFrame(FSizingEditWidth);
  TRect edit;
  GetEditRect(edit);
  // Sizing measures the whole item, but the link stores the width of the edit alone. With the item
  // at 0 to 200 and its edit at 70 to 200 the offset is 70, and a drag to 230 stores 160.
  const int offset = edit.Left - GetItemBounds().Left;
  if (AAccept && FItemLink != nullptr && FSizingEditWidth != edit.Width() + offset)
    FItemLink->SetUserWidth(FSizingEditWidth - offset);
  else
    Repaint();
}

void TqxBarCustomEditControl::DrawSizingFrame(int AWidth) {
  if (FParent == nullptr || !FParent->HandleAllocated()) return;
  TRect frame = GetItemBounds();
  // Anchored on the side opposite the dragged border.
  if (FRightBorderSizing)
    frame.Right = frame.Left + AWidth;
  else
    frame.Left = frame.Right - AWidth;
  // The frame is drawn on the screen itself, since it may reach beyond the bar's window.
  const TPoint origin = FParent->ClientToScreen(TPoint(0, 0));
  frame.Offset(origin.X, origin.Y);
  HDC dc = GetDC(nullptr);
  const int w = frame.Width(), h = frame.Height();
  PatBlt(dc, frame.Left, frame.Top, w, 2, DSTINVERT);
  PatBlt(dc, frame.Left, frame.Bottom - 2, w, 2, DSTINVERT);
  // The upright sides leave out the two rows at the top and bottom: inverting the corners twice
  // would make them vanish.
  PatBlt(dc, frame.Left, frame.Top + 2, 2, h - 4, DSTINVERT);
  PatBlt(dc, frame.Right - 2, frame.Top + 2, 2, h - 4, DSTINVERT);
  ReleaseDC(nullptr, dc);
}

// --- TqxBarEditControl -------------------------------------------------------------------------------

TqxBarEditControl::TqxBarEditControl(TqxBarItemLink* AItemLink) : TqxBarCustomEditControl(AItemLink) {}

TqxBarEdit* TqxBarEditControl::EditItem() const { return dynamic_cast<TqxBarEdit*>(GetItem()); }

bool TqxBarEditControl::ParentIsMoving() {
  auto* toolbar = dynamic_cast<TqxBarControl*>(FParent);
  return toolbar != nullptr && toolbar->GetMoving();
}

void TqxBarEditControl::AfterConstruction() {
  TqxBarCustomEditControl::AfterConstruction();
  if (!ParentIsMoving()) {
    AttachWindowProc();
    // Remembers that the window was attached, because the toolbar's moving state may be different
    // by the time BeforeDestruction has to undo it.
    FHasWindowProc = true;
  }
}

void TqxBarEditControl::BeforeDestruction() {
  if (FHasWindowProc) DetachWindowProc();
  TqxBarCustomEditControl::BeforeDestruction();
}

void TqxBarEditControl::AttachWindowProc() {
  // The window must exist before the base class can hook it. Detaching goes the other way round:
  // unhook, then destroy.
  CreateInnerWindow();
  TqxBarCustomEditControl::AttachWindowProc();
}

void TqxBarEditControl::DetachWindowProc() {
  TqxBarCustomEditControl::DetachWindowProc();
  DestroyInnerWindow();
}

void TqxBarEditControl::CreateInnerWindow() {
  // Safe to call again with a window in place, and without effect until the bar has a window to be
  // the parent.
  if (FHandle != nullptr || FParent == nullptr || !FParent->HandleAllocated()) return;
  FHandle = CreateWindowExW(0, u"EDIT", u"", GetWindowStyle(), 0, 0, 100, 100, FParent->GetHandle(), nullptr,
                            nullptr, nullptr);
  if (FHandle == nullptr) return;
  // The hook is not installed yet, so InnerWndProc does not take this first text for a change by
  // the user.
  LoadText();
  // A MaxLength of 0 is passed on as it is: EM_LIMITTEXT then sets the edit control's own maximum.
  if (TqxBarEdit* item = EditItem()) SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(item->GetMaxLength()), 0);
}

void TqxBarEditControl::DestroyInnerWindow() {
  // The handle is cleared before the window goes, so whatever runs during its destruction finds
  // none.
  HWND wnd = std::exchange(FHandle, nullptr);
  if (wnd != nullptr && IsWindow(wnd)) DestroyWindow(wnd);
}

// The painter draws the text until the control is both enabled and focused; from then on the
// editor window covers the field.
bool TqxBarEditControl::DrawsTextItself() { return !(FFocused && GetEnabled()); }

void TqxBarEditControl::DrawTextField() {
  if (FParts.empty()) return;
  // Each painting also brings a visible editor window to the current text part, so it follows when
  // the layout changes.
  if (GetEnabled()) SetWindowRect(FParts[0]);
  TqxBarPainter* painter = GetPainter();
  if (!DrawsTextItself() || painter == nullptr) return;
  TqxBarItemControlFontState state;
  SelectFont(GetEditFontHandle(), GetEditStyle(), state);
  WinControlWatch self(this);
  painter->EditControlDrawTextField(FDrawParams, FParts[0]);
  // The painter may run code of the item that frees this control; the saved font state can be
  // given back only to a living one.
  if (self.Alive()) UnselectFont(state);
}

TRect TqxBarEditControl::GetInnerWindowRect() {
  if (DrawsTextItself() || FParts.empty()) return TRect();
  return FParts[0];
}

void TqxBarEditControl::HideWindow(bool AStoreText) {
  if (FHandle != nullptr) ShowWindow(FHandle, SW_HIDE);
  // Storing comes last, since it may fire OnChange and free the control.
  if (AStoreText) StoreText();
}

void TqxBarEditControl::UpdateInnerWindowRect() {
  if (FHandle == nullptr || GetPainter() == nullptr) return;
  TRect r = GetWindowRect();
  // The formatting rectangle is in the editor's own coordinates: 70,3 to 170,21 becomes 0,0 to
  // 100,18 before the painter insets it. EM_SETRECTNP then sets it without a redraw.
  r.Offset(-r.Left, -r.Top);
  PainterEditTextRect(r);
  RECT format = r;
  SendMessageW(FHandle, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
}

void TqxBarEditControl::SetFocused(bool AValue) {
  // Read-only is passed to the window just before it takes the focus, so a change of the item's
  // property meanwhile takes effect now. An item with an empty window is not editable either.
  if (AValue && !FFocused && FHandle != nullptr) {
    TqxBarEdit* item = EditItem();
    const bool read_only = item != nullptr && (item->GetReadOnly() || item->GetEmptyWindow());
    SendMessageW(FHandle, EM_SETREADONLY, read_only ? 1 : 0, 0);
  }
  WinControlWatch self(this);
  TqxBarCustomEditControl::SetFocused(AValue);
  if (self.Alive()) Repaint();
}

void TqxBarEditControl::SetText(const String& AValue) {
  // Compared before the inherited call, which overwrites the window's text.
  const bool changed = GetText() != AValue;
  WinControlWatch self(this);
  TqxBarCustomEditControl::SetText(AValue);
  if (!self.Alive()) return;
  if (TqxBarPainter* painter = GetPainter(); painter != nullptr && FHandle != nullptr)
    painter->EditControlUpdateWndText(FHandle, changed);
}

void TqxBarEditControl::ShowInnerWindow() {
  TqxBarCustomEditControl::ShowInnerWindow();
  if (FHandle == nullptr) return;
  UpdateParts();
  // The window is still hidden, so the place is only noted here; SetWindowPos below moves and
  // shows it in one step.
  if (!FParts.empty()) FWindowRect = FParts[0];
  SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(GetEditFontHandle()), 0);
  const TRect r = GetWindowRect();
  SetWindowPos(FHandle, nullptr, r.Left, r.Top, r.Width(), r.Height(),
               SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
  UpdateInnerWindowRect();
  // While set, EN_CHANGE raises no OnCurChange and CanDeactivateTo refuses the move to an MDI
  // form's manager.
  FFocusing = true;
  // The focus raises the item's OnEnter, whose handler may free the item and this control.
  struct EndFocusing {
    TqxBarEditControl* Control;
    WinControlWatch Alive{Control};
    // Runs on every way out, an exception included, and leaves a control that has been freed
    // alone.
    ~EndFocusing() {
      if (Alive.Alive()) Control->FFocusing = false;
    }
  } end{this};
  LoadText();
  // The focus comes last, when the window is placed, visible and filled, because WM_SETFOCUS runs
  // OnEnter at once.
  if (end.Alive.Alive()) ::SetFocus(FHandle);
}

void TqxBarEditControl::Press(bool AByMouse, WORD AKey) {
  WinControlWatch self(this);
  TqxBarCustomEditControl::Press(AByMouse, AKey);
  // Selects the whole text, after the forwarded click, which would otherwise undo the selection by
  // placing the caret.
  if (self.Alive() && FFocused && FHandle != nullptr) SendMessageW(FHandle, EM_SETSEL, 0, -1);
}

void TqxBarEditControl::InnerWndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_DESTROY) {
    // The window can still be read at this point, so the text can be stored while the focus is
    // given up.
    SetFocused(false);
    DefaultHandler(AMessage);
    // The window goes by itself (with its bar window): the control lets go of it.
    FHandle = nullptr;
    // With the handle cleared this only removes the hook. The base version is named because the
    // window is already being destroyed.
    TqxBarCustomEditControl::DetachWindowProc();
    return;
  }
  TqxBarCustomEditControl::InnerWndProc(AMessage);
}

// --- TCustomqxBarComboControl ------------------------------------------------------------------------

TCustomqxBarCombo* TCustomqxBarComboControl::ComboItem() const { return dynamic_cast<TCustomqxBarCombo*>(GetItem()); }

HWND TCustomqxBarComboControl::ListWindow() {
  TCustomqxBarCombo* item = ComboItem();
  return item != nullptr ? item->GetDropDownWindow() : nullptr;
}

void TCustomqxBarComboControl::BeforeDestruction() {
  // The list closes first, while the item link and the editor window are still there for
  // OnCloseUp.
  SetDroppedDown(false);
  TqxBarEditControl::BeforeDestruction();
}

void TCustomqxBarComboControl::SetDroppedDown(bool AValue) {
  TCustomqxBarCombo* item = ComboItem();
  // A read-only item refuses to open its list, but an open one can still be closed.
  if (FDroppedDown == AValue || (AValue && item != nullptr && item->GetReadOnly())) return;
  // Set before the item's events, so that a handler that calls back with the same value returns at
  // once. The events come last because they may free this control.
  FDroppedDown = AValue;
  Repaint();
  if (item == nullptr) return;
  if (AValue) {
    TPoint point;
    CalcDropDownPoint(point);
    item->DoDropDown(point);
  } else {
    item->DoCloseUp();
  }
}

// The list opens below the edit area, or to the right of the item in a submenu or on a vertical
// bar. With bounds 10,0 to 210,22 and the edit starting at 80, the point is 80,22 or 210,0, turned
// into screen coordinates.
void TCustomqxBarComboControl::CalcDropDownPoint(TPoint& APoint) {
  const TRect bounds = GetItemBounds();
  if (FParent != nullptr && (FParent->Kind() == bkSubMenu || FParent->IsRealVertical())) {
    APoint = TPoint(bounds.Right, bounds.Top);
  } else {
    const int offset = FAreaParts.empty() ? 0 : FAreaParts[0].Left - bounds.Left;
    APoint = TPoint(bounds.Left + offset, bounds.Bottom);
  }
  if (FParent != nullptr && FParent->HandleAllocated()) APoint = FParent->ClientToScreen(APoint);
}

void TCustomqxBarComboControl::FillDrawParams(bool AFull) {
  TqxBarEditControl::FillDrawParams(AFull);
  if (AFull) FDrawParams->DroppedDown = FDroppedDown;
}

void TCustomqxBarComboControl::BuildParts() {
  TqxBarEditControl::BuildParts();
  if (TqxBarPainter* painter = GetPainter(); painter != nullptr && !FAreaParts.empty())
    painter->CalculateComboParts(FDrawParams, FParts, FAreaParts[0]);
}

void TCustomqxBarComboControl::ExtendFrameRect(TRect& ARect) {
  TqxBarPainter* painter = GetPainter();
  // Part 3 is the arrow button. Until the combo parts have been computed there are fewer than
  // four, and the frame stays as it is.
  if (FParts.size() < 4 || painter == nullptr) return;
  ARect.Right = FParts[3].Right + painter->ComboControlButtonOffsets(GetPaintType()).Right;
}

void TCustomqxBarComboControl::DrawTextField() {
  if (TqxBarPainter* painter = GetPainter(); painter != nullptr && FParts.size() >= 4)
    painter->ComboControlDrawArrowButton(FDrawParams, FParts[3], false);
  TqxBarEditControl::DrawTextField();
}

bool TCustomqxBarComboControl::DrawsTextItself() {
  TCustomqxBarCombo* item = ComboItem();
  // Unlike the plain edit, a combo whose item has an empty window draws its text even when
  // focused, because the editor window then has no size.
  return !(GetEnabled() && FFocused && !(item != nullptr && item->GetEmptyWindow()));
}

// Closing the list fires the item's OnCloseUp, which may free the item and so this control.
void TCustomqxBarComboControl::Deactivate(bool AImmediately) {
  WinControlWatch self(this);
  SetDroppedDown(false);
  if (self.Alive()) TqxBarEditControl::Deactivate(AImmediately);
}

void TCustomqxBarComboControl::EnabledChanged() {
  WinControlWatch self(this);
  SetDroppedDown(false);
  if (self.Alive()) TqxBarEditControl::EnabledChanged();
}

bool TCustomqxBarComboControl::IsChildWindow(HWND AWnd) {
  if (TqxBarEditControl::IsChildWindow(AWnd)) return true;
  // An open list belongs to the control, so moving the focus into it does not count as leaving in
  // LoseFocus. A closed or hidden list does not.
  if (!FDroppedDown || AWnd == nullptr) return false;
  HWND list = ListWindow();
  return list != nullptr && IsWindowVisible(list) && (AWnd == list || IsChild(list, AWnd));
}

namespace {

bool is_alt_arrow(WORD AKey, TShiftState AShift) {
  return (AKey == VK_UP || AKey == VK_DOWN) && AShift.Contains(ssAlt);
}

} // namespace

bool TCustomqxBarComboControl::WantsSysKeyDown(WORD& AKey, TShiftState AShift) {
  return TqxBarEditControl::WantsSysKeyDown(AKey, AShift) || is_alt_arrow(AKey, AShift);
}

bool TCustomqxBarComboControl::WantsSysKeyUp(WORD& AKey, TShiftState AShift) {
  return TqxBarEditControl::WantsSysKeyUp(AKey, AShift) || is_alt_arrow(AKey, AShift);
}

void TCustomqxBarComboControl::SysKeyDown(WORD& AKey, TShiftState AShift) {
  if (is_alt_arrow(AKey, AShift)) {
    // Zeroed before the list is toggled: if a handler frees the control, the caller already sees
    // the key as used.
    AKey = 0;
    // OnDropDown or OnCloseUp may free the item and with it this control.
    WinControlWatch self(this);
    SetDroppedDown(!FDroppedDown);
    if (!self.Alive()) return;
  }
  // The inherited call still counts the press. Alt down, Down pressed and Down released take the
  // count to 1, 2 and 0, so the release of Alt that follows does not close the bars.
  TqxBarEditControl::SysKeyDown(AKey, AShift);
}

void TCustomqxBarComboControl::SysKeyUp(WORD& AKey, TShiftState AShift) {
  if (is_alt_arrow(AKey, AShift)) AKey = 0;
  TqxBarEditControl::SysKeyUp(AKey, AShift);
}

void TCustomqxBarComboControl::InnerWndProc(TMessage& AMessage) {
  const UINT msg = AMessage.Msg;
  if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) {
    const auto key = static_cast<WORD>(AMessage.WParam);
    // F4 toggles the list on its press, and its release is swallowed too, so the editor gets
    // neither.
    if (key == VK_F4) {
      if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) SetDroppedDown(!FDroppedDown);
      return;
    }
    HWND list = FDroppedDown ? ListWindow() : nullptr;
    TCustomqxBarCombo* item = ComboItem();
    if (list != nullptr && item != nullptr) {
      // OnCheckKeyForDropDownWindow may free the item with this control and its list, or the form.
      WinControlWatch self(this);
      const bool to_list = item->IsDropDownWindowKey(key, KeyDataToShiftState(static_cast<LONG>(AMessage.LParam)));
      if (!self.Alive()) return;
      // The handler may have closed the list or opened another, so the window is asked for again
      // before the key is sent to it.
      if (to_list && FDroppedDown && ListWindow() == list) {
        AMessage.Result = SendMessageW(list, msg, AMessage.WParam, AMessage.LParam);
        return;
      }
    }
  }
  WinControlWatch self(this);
  TqxBarEditControl::InnerWndProc(AMessage);
  if (!self.Alive() || FHandle == nullptr || !IsWindowVisible(FHandle)) return;
  // Notes whether the list was open when the button went down, for the matching release below.
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) FOnPressDroppedDown = FDroppedDown;
  TCustomqxBarCombo* item = ComboItem();
  // With an empty window there is no editor to click into, so the text field acts as part of the
  // button.
  const bool on_button = FHotPartIndex == 3 || (FHotPartIndex == 0 && item != nullptr && item->GetEmptyWindow());
  if (!on_button) return;
  const bool press = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK;
  // A closed list opens on the press, an open one closes on the release. From closed, the press
  // notes false and opens and its release does nothing; the next press notes true and waits, and
  // its release closes the list.
  if ((!FOnPressDroppedDown && press) || (FOnPressDroppedDown && msg == WM_LBUTTONUP)) SetDroppedDown(!FDroppedDown);
}

// --- TqxBarComboControl ------------------------------------------------------------------------------

TqxBarCustomCombo* TqxBarComboControl::CustomComboItem() const { return dynamic_cast<TqxBarCustomCombo*>(GetItem()); }

// Only the editor shows the choice; the item keeps its index and text until Enter or Tab commits
// it in InnerWndProc. An index outside the list, such as -1, brings back the item's own text.
void TqxBarComboControl::SetLocalItemIndex(int AValue) {
  FLocalItemIndex = AValue;
  TqxBarCustomCombo* item = CustomComboItem();
  if (item == nullptr) return;
  TStrings* items = item->GetItems();
  WinControlWatch self(this);
  SetText(AValue >= 0 && AValue < items->GetCount() ? items->Get(AValue) : item->GetText());
  if (self.Alive() && item->GetEmptyWindow()) Repaint();
}

void TqxBarComboControl::SetFocused(bool AValue) {
  if (AValue && !FFocused)
    if (TqxBarCustomCombo* item = CustomComboItem()) FLocalItemIndex = item->GetItemIndex();
  TCustomqxBarComboControl::SetFocused(AValue);
}

void TqxBarComboControl::StepLocalItemIndex(int ADelta) {
  TqxBarCustomCombo* item = CustomComboItem();
  if (item == nullptr) return;
  const int next = FLocalItemIndex + ADelta;
  // The ends do not wrap: with three items a step down from 2 is refused, while a step down from
  // -1 reaches the first.
  if (next < 0 || next >= item->GetItems()->GetCount()) return;
  SetLocalItemIndex(next);
}

void TqxBarComboControl::InnerWndProc(TMessage& AMessage) {
  TqxBarCustomCombo* item = CustomComboItem();
  // A read-only item offers no stepping and no commit; its messages go straight to the inherited
  // handling.
  if (item == nullptr || item->GetReadOnly()) {
    TCustomqxBarComboControl::InnerWndProc(AMessage);
    return;
  }
  WinControlWatch self(this);
  switch (AMessage.Msg) {
  case WM_KEYDOWN: {
    const auto key = static_cast<WORD>(AMessage.WParam);
    if (key == VK_RETURN || key == VK_TAB) {
      TStrings* items = item->GetItems();
      // The index is committed only while the editor still shows that entry. Text typed over it is
      // left to the inherited Enter or Tab handling, which stores it as plain text.
      if (FLocalItemIndex >= 0 && FLocalItemIndex < items->GetCount() && GetText() == items->Get(FLocalItemIndex)) {
        item->SetItemIndex(FLocalItemIndex);
        if (!self.Alive() || FHandle == nullptr || !IsWindowVisible(FHandle)) return;
      }
    } else if ((key == VK_UP || key == VK_DOWN) && !FDroppedDown &&
               KeyDataToShiftState(static_cast<LONG>(AMessage.LParam)).Empty()) {
      // At either end the key is swallowed all the same: the caret does not move.
      StepLocalItemIndex(key == VK_UP ? -1 : 1);
      return;
    }
    break;
  }
  case WM_MOUSEWHEEL: {
    // The high word is signed: 0xFF88 is -120, a turn towards the user, and steps to the next
    // entry. Only the sign counts, so one message moves by one entry or one line.
    const auto delta = static_cast<short>(HIWORD(AMessage.WParam));
    HWND list = FDroppedDown ? ListWindow() : nullptr;
    if (delta < 0) {
      if (list != nullptr)
        SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
      else
        StepLocalItemIndex(1);
    } else if (delta > 0) {
      if (list != nullptr)
        SendMessageW(list, WM_VSCROLL, SB_LINEUP, 0);
      else
        StepLocalItemIndex(-1);
    }
    // The message goes on to the inherited procedure as well, provided the step's handlers left
    // the control alive.
    break;
  }
  default:
    break;
  }
  if (self.Alive()) TCustomqxBarComboControl::InnerWndProc(AMessage);
}

TClass TqxBarWinControl::GetAccessibilityHelperClass() {
  return TqxBarWinControlAccessibilityHelper::StaticClass();
}
