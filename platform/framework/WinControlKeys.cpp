// Focus, tab order and the keyboard: key events, the keys a control leaves to its form (Tab,
// arrows, Enter, Esc) and mnemonics.

#include <algorithm>

#include "platform/framework/Controls.h"
#include "platform/framework/Forms.h"

namespace {
// Moves the keyboard focus among windowed controls and decides who gets a key. The CN handlers see
// a key first and may offer it to pop-up menus, form shortcuts, the parents and the form's dialog
// handling; a key left with Result 0 goes on to the window, where WMKeyDown and its siblings call
// the Do methods and, if those decline, DefaultHandler. Tab order is the order of each parent's
// FTabList, which FindNextControl flattens and searches. The Do methods and WMSetFocus run
// handlers that may free the control, so they hold a component_watch and ask it before touching
// members again.
constexpr WORD kVkExecute = 0x2B;

// The shortcuts of the pop-up menus of the control and of its parents come before the form's.
bool is_popup_menu_key(TWinControl* AControl, TWMKey& AMessage) {
  auto& services = detail::popup_menu_services();
  // The shortcut test is a hook that may be unset; then no key counts as a menu shortcut.
  if (!services.IsShortCut) return false;
  // Starts at the control itself and climbs, so the nearest menu that knows the shortcut wins.
  for (TWinControl* control = AControl; control; control = control->GetParent())
    if (TComponent* menu = control->GetPopupMenu())
      if (services.IsShortCut(menu, AMessage)) return true;
  return false;
}
} // namespace

// --- focus ---------------------------------------------------------------------------------------------

bool TWinControl::CanFocus() {
  // Without a form only the control's own flags count. With one, every control from this one up to
  // and including the form must be visible and enabled; whatever the form itself is placed in is
  // not examined.
  TCustomForm* form = GetParentForm(this);
  if (!form) return FVisible && FEnabled;
  for (TWinControl* control = this; control != form; control = control->FParent) {
    if (!control) return false;
    if (!(control->FVisible && control->FEnabled)) return false;
  }
  return form->FVisible && form->FEnabled;
}

// GetFocus returns null when no window of this thread has the focus, so without the FHandle test a
// control that has no window yet would report itself focused.
bool TWinControl::Focused() { return FHandle && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this)) {
    // The form is asked rather than Windows, so that its record of the focused control and the
    // real focus change together.
    form->FocusControl(this);
  } else if (FParentWindow || !FParent) {
    if (GetHandle()) ::SetFocus(FHandle);
  } else {
    ValidParentForm(this);
  }
}

void TWinControl::RemoveFocus(bool ARemovingControl) {
  if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, ARemovingControl);
}

void TWinControl::WMSetFocus(TWMSetFocus& AMessage) {
  // The window redraws itself focused: a paint handler there may free it.
  detail::component_watch self(this);
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  // csFocusing marks a focus change already in progress; telling the form again from here would
  // re-enter it.
  if (!self.alive() || FControlState.Contains(csFocusing)) return;
  if (TCustomForm* form = GetParentForm(this)) {
    if (!form->SetFocusedControl(this)) return;
  }
}

void TWinControl::WMKillFocus(TWMKillFocus& AMessage) {
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

void TWinControl::CMEnter(TMessage&) { DoEnter(); }

void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::CMFocusChanged(TCMFocusChanged& AMessage) {
  Broadcast(reinterpret_cast<TMessage&>(AMessage));
}

void TWinControl::CMCancelMode(TCMCancelMode& AMessage) { Broadcast(reinterpret_cast<TMessage&>(AMessage)); }

// --- tab order -----------------------------------------------------------------------------------------

int TWinControl::GetTabOrder() const {
  // -1 stands for no place in a tab order: either there is no parent or the parent's list doesn't
  // hold this control.
  if (!FParent) return -1;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int AValue) { UpdateTabOrder(AValue); }

void TWinControl::UpdateTabOrder(int AValue) {
  if (!FParent) return;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  int count = static_cast<int>(list.size());
  // Out-of-range values mean last place: with four controls both -1 and 9 become 3. The clamp also
  // keeps the insert below within the list, which is one shorter after the erase.
  if (AValue < 0 || AValue >= count) AValue = count - 1;
  list.erase(it);
  // The index counts in the list without this control, so it ends up exactly at AValue: moving A
  // to 2 in A B C D leaves B C D, then gives B C A D.
  list.insert(list.begin() + AValue, this);
}

void TWinControl::SetTabStop(bool AValue) {
  if (FTabStop == AValue) return;
  FTabStop = AValue;
  // A live window has its style bit changed in place; before the window exists there is nothing to
  // update but the field.
  if (FHandle) {
    LONG style = GetWindowLongW(FHandle, GWL_STYLE);
    SetWindowLongW(FHandle, GWL_STYLE, AValue ? (style | LONG(WS_TABSTOP)) : (style & ~LONG(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED);
}

// Appends depth first, each control directly before its own children, so tabbing goes through a
// container's contents before its next sibling. The control it is called on is not added, and
// AList is not cleared.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& AList) {
  for (auto* control : FTabList) {
    AList.push_back(control);
    control->GetTabOrderList(AList);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop,
                                          bool ACheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int count = static_cast<int>(list.size());
  auto it = std::find(list.begin(), list.end(), ACurControl);
  int start = it == list.end() ? -1 : static_cast<int>(it - list.begin());
  // An unknown or null current control starts one step outside the range: with three controls,
  // going forward starts at 2 so that the first candidate is 0, and going back starts at 0 so that
  // it is 2.
  if (start < 0) start = AGoForward ? count - 1 : 0;
  int index = start;
  for (int step = 0; step < count; ++step) {
    // Adding count before the remainder keeps the index from going negative: back from 0 of 3
    // gives 2, whereas -1 % 3 is -1 in C++.
    index = AGoForward ? (index + 1) % count : (index - 1 + count) % count;
    TWinControl* candidate = list[static_cast<std::size_t>(index)];
    // Back at the start after a full round: no other control qualified, and the current one is
    // never its own successor.
    if (candidate == ACurControl) break;
    if ((!ACheckTabStop || candidate->FTabStop) && (!ACheckParent || candidate->FParent == this) &&
        candidate->CanFocus())
      return candidate;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop) {
  // The last argument is the inverse of the third: a search by tab stops covers the whole subtree,
  // while one that ignores them stays among the direct children.
  TWinControl* next = FindNextControl(ACurControl, AGoForward, ACheckTabStop, !ACheckTabStop);
  if (next) next->SetFocus();
}

void TWinControl::SelectFirst() {
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  TWinControl* control = FindNextControl(nullptr, true, true, false);
  // Second pass for when no focusable control is a tab stop: any control that can take the focus
  // will do.
  if (!control) control = FindNextControl(nullptr, true, false, false);
  if (control) form->SetActiveControl(control);
}

// --- keys ------------------------------------------------------------------------------------------------

void TWinControl::KeyDown(WORD& AKey, TShiftState AShift) {
  if (FOnKeyDown) FOnKeyDown(this, AKey, AShift);
}

void TWinControl::KeyUp(WORD& AKey, TShiftState AShift) {
  if (FOnKeyUp) FOnKeyUp(this, AKey, AShift);
}

void TWinControl::KeyPress(char16_t& AKey) {
  if (FOnKeyPress) FOnKeyPress(this, AKey);
}

// A handler that freed the control (or its form) has dealt with the key: it counts as handled, so
// that nobody goes on with the control.
bool TWinControl::DoKeyDown(TWMKey& AMessage) {
  detail::component_watch self(this);
  TCustomForm* form = GetParentForm(this);
  // With KeyPreview the form sees the key before the control. The form != this test keeps a form
  // that is its own parent form from calling itself forever. A key the form changes but doesn't
  // handle reaches the control changed, since both share AMessage.
  if (form && form != this && form->GetKeyPreview() && form->DoKeyDown(AMessage)) return true;
  if (!self.alive()) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    WORD key = AMessage.CharCode;
    KeyDown(key, KeyDataToShiftState(AMessage.KeyData));
    // The handler's key is written back so that DefaultHandler sees a replacement, and 0 means the
    // key is used up. Only the message is touched before the alive check, not the control.
    AMessage.CharCode = key;
    if (key == 0 || !self.alive()) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TWMKey& AMessage) {
  detail::component_watch self(this);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->GetKeyPreview() && form->DoKeyUp(AMessage)) return true;
  if (!self.alive()) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    WORD key = AMessage.CharCode;
    KeyUp(key, KeyDataToShiftState(AMessage.KeyData));
    AMessage.CharCode = key;
    if (key == 0 || !self.alive()) return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(TWMKey& AMessage) {
  detail::component_watch self(this);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->GetKeyPreview() && form->DoKeyPress(AMessage)) return true;
  if (!self.alive()) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    // Same protocol as DoKeyDown, but CharCode holds a character here, and setting it to 0
    // swallows it.
    char16_t ch = static_cast<char16_t>(AMessage.CharCode);
    KeyPress(ch);
    AMessage.CharCode = ch;
    if (ch == 0 || !self.alive()) return true;
  }
  return false;
}

void TWinControl::WMKeyDown(TWMKey& AMessage) {
  if (!DoKeyDown(AMessage)) DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

void TWinControl::WMSysKeyDown(TWMKey& AMessage) {
  if (!DoKeyDown(AMessage)) DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

void TWinControl::WMKeyUp(TWMKey& AMessage) {
  if (!DoKeyUp(AMessage)) DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

void TWinControl::WMSysKeyUp(TWMKey& AMessage) {
  if (!DoKeyUp(AMessage)) DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

void TWinControl::WMChar(TWMKey& AMessage) {
  if (!DoKeyPress(AMessage)) DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

// Alt characters raise no OnKeyPress; mnemonics were already tried in CNSysChar.
void TWinControl::WMSysChar(TWMKey& AMessage) { DefaultHandler(reinterpret_cast<TMessage&>(AMessage)); }

void TWinControl::WMGetDlgCode(TMessage& AMessage) { DefaultHandler(AMessage); }

// A key goes to the focused control as CN_KEYDOWN before it is dispatched: answering 1 keeps it
// from the window (the form used it as a dialog key).
void TWinControl::CNKeyDown(TWMKey& AMessage) {
  // Set in advance so that each early return below means "used"; only a key that nobody took
  // reaches the reset to 0 at the end. When designing, no key is intercepted.
  AMessage.Result = 1;
  if (GetComponentState().Contains(csDesigning)) {
    AMessage.Result = 0;
    return;
  }
  if (is_popup_menu_key(this, AMessage)) return;
  if (TCustomForm* form = GetParentForm(this))
    if (form->IsShortCut(AMessage)) return;
  // Asked of this control first; CMChildKey then passes the question up, so a parent can take its
  // child's key.
  if (Perform(CM_CHILDKEY, AMessage.CharCode, this) != 0) return;
  // The mask is the WM_GETDLGCODE answer by which a control claims the key for itself. For Tab, a
  // control replying DLGC_WANTTAB keeps it, and one replying 0 leaves it to the form as
  // CM_DIALOGKEY. Other keys keep mask 0 and skip the dialog step.
  LRESULT mask = 0;
  switch (AMessage.CharCode) {
  case VK_TAB:
    mask = DLGC_WANTTAB;
    break;
  case VK_LEFT:
  case VK_RIGHT:
  case VK_UP:
  case VK_DOWN:
    mask = DLGC_WANTARROWS;
    break;
  case VK_RETURN:
  case kVkExecute:
  case VK_ESCAPE:
  case VK_CANCEL:
    mask = DLGC_WANTALLKEYS;
    break;
  default:
    break;
  }
  if (mask != 0 &&
      Perform(CM_WANTSPECIALKEY, AMessage.CharCode, static_cast<LPARAM>(AMessage.KeyData)) == 0 &&
      (Perform(WM_GETDLGCODE) & mask) == 0)
    if (TCustomForm* form = GetParentForm(this))
      if (form->Perform(CM_DIALOGKEY, AMessage.CharCode, static_cast<LPARAM>(AMessage.KeyData)) != 0) return;
  AMessage.Result = 0;
}

void TWinControl::CNKeyUp(TWMKey& AMessage) {
  AMessage.Result = 0;
  if (GetComponentState().Contains(csDesigning)) return;
  switch (AMessage.CharCode) {
  case VK_TAB:
  case VK_LEFT:
  case VK_RIGHT:
  case VK_UP:
  case VK_DOWN:
  case VK_RETURN:
  case kVkExecute:
  case VK_ESCAPE:
  case VK_CANCEL:
    // For these keys the answer to CM_WANTSPECIALKEY becomes the result; for other keys it stays
    // 0.
    AMessage.Result = Perform(CM_WANTSPECIALKEY, AMessage.CharCode, static_cast<LPARAM>(AMessage.KeyData));
    break;
  default:
    break;
  }
}

void TWinControl::CNChar(TWMKey& AMessage) {
  AMessage.Result = 0;
  if (GetComponentState().Contains(csDesigning)) return;
  AMessage.Result = 1;
  // A control that wants characters, such as an edit, keeps what is typed. Elsewhere a plain
  // letter is offered to the form as a mnemonic, without Alt.
  if ((Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0)
    if (TCustomForm* form = GetParentForm(this))
      if (form->Perform(CM_DIALOGCHAR, AMessage.CharCode, static_cast<LPARAM>(AMessage.KeyData)) != 0) return;
  AMessage.Result = 0;
}

void TWinControl::CNSysKeyDown(TWMKey& AMessage) {
  AMessage.Result = 1;
  // Alt combinations are tried as shortcuts only; there is no CM_CHILDKEY or CM_DIALOGKEY step as
  // in CNKeyDown.
  if (is_popup_menu_key(this, AMessage)) return;
  if (TCustomForm* form = GetParentForm(this))
    if (form->IsShortCut(AMessage)) return;
  AMessage.Result = 0;
}

// Alt with a letter: the control whose caption marks that letter takes it.
void TWinControl::CNSysChar(TWMKey& AMessage) {
  AMessage.Result = 0;
  if (GetComponentState().Contains(csDesigning)) return;
  if (TCustomForm* form = GetParentForm(this))
    if (form->Perform(CM_DIALOGCHAR, AMessage.CharCode, static_cast<LPARAM>(AMessage.KeyData)) != 0)
      AMessage.Result = 1;
}

void TWinControl::CMChildKey(TCMChildKey& AMessage) {
  // Climbs one parent at a time and keeps Sender as the control where the key began. At the top
  // Result is left as it came.
  if (FParent) AMessage.Result = FParent->Perform(CM_CHILDKEY, AMessage.CharCode, AMessage.Sender);
}

void TWinControl::CMDialogKey(TCMDialogKey& AMessage) { Broadcast(reinterpret_cast<TMessage&>(AMessage)); }

void TWinControl::CMDialogChar(TCMDialogChar& AMessage) { Broadcast(reinterpret_cast<TMessage&>(AMessage)); }

// --- shift state -------------------------------------------------------------------------------------------

TShiftState KeysToShiftState(WORD AKeys) {
  TShiftState result;
  if (AKeys & MK_SHIFT) result.Include(ssShift);
  if (AKeys & MK_CONTROL) result.Include(ssCtrl);
  if (AKeys & MK_LBUTTON) result.Include(ssLeft);
  if (AKeys & MK_RBUTTON) result.Include(ssRight);
  if (AKeys & MK_MBUTTON) result.Include(ssMiddle);
  // The MK_ flags of a mouse message have no bit for Alt, so the keyboard is asked; a negative
  // GetKeyState means the key is down. MK_SHIFT with MK_LBUTTON and no Alt gives ssShift and
  // ssLeft.
  if (GetKeyState(VK_MENU) < 0) result.Include(ssAlt);
  return result;
}

TShiftState KeyDataToShiftState(LONG AKeyData) {
  TShiftState result;
  if (GetKeyState(VK_SHIFT) < 0) result.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) result.Include(ssCtrl);
  // Bit 29 of a key message's data is set while Alt is held. Shift and Ctrl are not in the data
  // and come from GetKeyState.
  if (AKeyData & 0x20000000) result.Include(ssAlt);
  return result;
}

TShiftState KeyboardStateToShiftState(const BYTE* AKeyboardState) {
  TShiftState result;
  // The high bit of each entry means down; the low bit is the toggle state and is ignored. The
  // array must hold an entry for each virtual key used here.
  if (AKeyboardState[VK_SHIFT] & 0x80) result.Include(ssShift);
  if (AKeyboardState[VK_CONTROL] & 0x80) result.Include(ssCtrl);
  if (AKeyboardState[VK_MENU] & 0x80) result.Include(ssAlt);
  if (AKeyboardState[VK_LBUTTON] & 0x80) result.Include(ssLeft);
  if (AKeyboardState[VK_RBUTTON] & 0x80) result.Include(ssRight);
  if (AKeyboardState[VK_MBUTTON] & 0x80) result.Include(ssMiddle);
  return result;
}

TShiftState KeyboardStateToShiftState() {
  // Zeroed first, so the result is an empty set if the call fills nothing in.
  BYTE state[256] = {};
  GetKeyboardState(state);
  return KeyboardStateToShiftState(state);
}
