// The editor's keyboard: the clear and click keys, Tab, Enter, Esc and the navigation keys, typed
// characters, button accelerators, and the clipboard messages at the editor and its inner edit.

#include "controls/kxControls.h"
#include "controls/kxControlsMessages.h"
#include "controls/kxControlsRoutines.h"
#include "editors/kxEdit.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdCtrls.h"

namespace {

// FKeyboardAction raised for a scope and put back on every way out of it.
class keyboard_action_scope : public detail::owned_flag_scope {
public:
  keyboard_action_scope(TkxCustomEdit* AEdit, bool& AFlag) : owned_flag_scope(AEdit, AFlag, true) {}
};

// The virtual key codes from VK_PRIOR (0x21) to VK_DOWN (0x28) are contiguous: Page Up, Page Down,
// End, Home and the four arrows. One range test therefore covers them all.
constexpr WORD kFirstNavigationKey = VK_PRIOR;
constexpr WORD kLastNavigationKey = VK_DOWN;

} // namespace

// --- keys ----------------------------------------------------------------------------------------

// A key whose handler freed the editor has been dealt with: it comes back as 0, so that nobody goes
// on with the editor.
void TkxCustomEdit::HandleKeyDown(WORD& AKey, TShiftState AShift) {
  detail::object_watch self(this);
  // A flag left by an earlier Esc whose character never arrived would otherwise swallow the
  // character of this key.
  FIsKeyPressHandled = false;
  // The click key skips the inherited handling and is dealt with in ProcessKeyDown alone.
  if (!KeyClicksButton(AKey, AShift)) inherited::HandleKeyDown(AKey, AShift);
  if (self.alive() && AKey != 0) ProcessKeyDown(AKey, AShift);
  if (self.alive() && AKey != 0 && RaisesAfterKeyDown(AKey, AShift)) NotifyAfterKeyDown(AKey, AShift);
  if (!self.alive()) AKey = 0;
}

// The flag is raised when Esc has reset the editor in ProcessKeyDown. The character that follows
// that key press is swallowed here, once.
void TkxCustomEdit::HandleKeyPress(WideChar& AKey) {
  if (FIsKeyPressHandled) {
    FIsKeyPressHandled = false;
    AKey = 0;
    return;
  }
  detail::object_watch self(this);
  inherited::KeyPress(AKey);
  if (self.alive() && AKey != 0) ProcessKeyPress(AKey);
  if (!self.alive()) AKey = 0;
}

void TkxCustomEdit::HandleKeyUp(WORD& AKey, TShiftState AShift) {
  detail::object_watch self(this);
  inherited::KeyUp(AKey, AShift);
  if (self.alive() && AKey != 0) ProcessKeyUp(AKey, AShift);
  if (!self.alive()) AKey = 0;
}

// The clear and click keys come first and consume the key. Then the key must be allowed, which may
// mean entering edit mode, and only after that do Tab, Enter, Esc and the navigation keys get
// their own handling. A key left nonzero goes on to the caller.
void TkxCustomEdit::ProcessKeyDown(WORD& AKey, TShiftState AShift) {
  detail::object_watch self(this);
  // Tells whether the editor has been freed and, if so, zeroes the key for the callers further up.
  const auto gone = [&] {
    if (self.alive()) return false;
    AKey = 0;
    return true;
  };
  const TShortCut shortCut = ShortCut(AKey, AShift);
  TkxCustomEditProperties* properties = GetActiveProperties();
  if (shortCut == properties->GetClearKey()) {
    ClearByKey();
    AKey = 0;
  } else if (IsClickKey(shortCut)) {
    // The character of this very key press must not reach the inner edit, a child window.
    if (HandleAllocated()) MessagesControllerInstance()->KillMessages(GetHandle(), WM_CHAR);
    ClickDefaultButton();
    AKey = 0;
  }
  if (AKey == 0) return;
  // Asking may call DoEditing, whose handler can free the editor, so the event for a refused key
  // is raised only after a check.
  if (!CanProcessKey(AKey, AShift)) {
    if (!gone()) NotifyAfterKeyDown(AKey, AShift);
    AKey = 0;
    return;
  }
  switch (AKey) {
  case VK_TAB:
    if (Focused() && !AShift.Contains(ssAlt) && !AShift.Contains(ssCtrl) && !properties->KeepsTabKey()) {
      BeforeTabNavigation(AShift);
      if (gone()) return;
      // The handler can set the key to 0 and so keep the focus from moving on.
      NotifyAfterKeyDown(AKey, AShift);
      if (gone() || AKey == 0) return;
      AKey = 0;
      if (TCustomForm* form = GetParentForm(this))
        form->SelectNext(form->GetActiveControl(), !AShift.Contains(ssShift), true);
      // If the search for the next control ended at the editor's own window, the focus is handed
      // back to the inner edit.
      if (self.alive() && HandleAllocated() && GetFocus() == GetHandle() && FInnerEdit)
        FInnerEdit->SafelySetFocus();
    }
    break;
  case VK_RETURN:
    if (properties->GetValidateOnEnter()) {
      // The key is consumed before the validation, which may free the editor: the test for 0 below
      // then returns without touching a member.
      AKey = 0;
      ValidateAndPostByEnter();
    }
    break;
  case VK_ESCAPE:
    // With nothing to reset, Esc keeps its value and stays available to the caller.
    if (FModifiedAfterEnter && CanResetWithEscape()) {
      ResetByEscape();
      AKey = 0;
      if (self.alive()) FIsKeyPressHandled = true;
    }
    break;
  default:
    break;
  }
  // The test for 0 must stay first, because after a freed editor KeepsNavigationKeys would be
  // called on a dead object. As an example, VK_LEFT (0x25) lies in the range, raises the event and
  // is consumed, while VK_DELETE (0x2E) lies beyond it and returns here unchanged.
  if (AKey == 0 || KeepsNavigationKeys() || AKey < kFirstNavigationKey || AKey > kLastNavigationKey) return;
  NotifyAfterKeyDown(AKey, AShift);
  AKey = 0;
}

bool TkxCustomEdit::CanProcessKey(WORD& AKey, TShiftState AShift) {
  // The order avoids needless requests: DoEditing is reached only when the data is not yet
  // modified and the key needs edit mode.
  return FDataBinding->GetModified() || !KeyNeedsEditMode(AKey, AShift) || DoEditing();
}

void TkxCustomEdit::NotifyAfterKeyDown(WORD& AKey, TShiftState AShift) {
  if (FOnAfterKeyDown) FOnAfterKeyDown(this, AKey, AShift);
}

// A character that is not accepted beeps and never asks for edit mode. Control characters skip the
// acceptance test but may still need edit mode. The result is false exactly when the character has
// been zeroed.
bool TkxCustomEdit::CheckKeyPress(WideChar& AKey) {
  if (kxIsNonControlChar(AKey) && !IsCharAccepted(AKey)) {
    AKey = 0;
    MessageBeep(0);
  } else if (!FDataBinding->GetModified() && CharNeedsEditMode(AKey) && !DoEditing()) {
    // Refused, or the OnEditing handler freed the editor.
    AKey = 0;
  }
  return AKey != 0;
}

bool TkxCustomEdit::IsCharAccepted(WideChar AChar) {
  IkxEditDefaultValuesProvider* provider = GetActiveProperties()->GetIDefaultValuesProvider();
  // Without a provider every character passes. A provider with a set-text handler also lets
  // through characters that it finds invalid itself.
  return !provider || provider->IsValidChar(AChar) || provider->IsOnSetTextAssigned();
}

// --- the click key and button accelerators ------------------------------------------------------

int TkxCustomEdit::GetDefaultButtonIndex() {
  const auto& buttons = GetViewInfo()->ButtonsInfo;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->Data.Default) return static_cast<int>(i);
  return -1;
}

// With no default button, or a disabled one, the shortcut is not a click key and is handled like
// any other key.
bool TkxCustomEdit::IsClickKey(TShortCut AShortCut) {
  if (AShortCut != GetActiveProperties()->GetClickKey()) return false;
  const int index = GetDefaultButtonIndex();
  return index >= 0 && GetViewInfo()->ButtonsInfo[index]->Data.State != ebsDisabled;
}

bool TkxCustomEdit::KeyClicksButton(WORD AKey, TShiftState AShift) { return IsClickKey(ShortCut(AKey, AShift)); }

bool TkxCustomEdit::IsClearOrClickKey(WORD AKey, TShiftState AShift) {
  const TShortCut shortCut = ShortCut(AKey, AShift);
  return shortCut == GetActiveProperties()->GetClearKey() || IsClickKey(shortCut);
}

// Claims the keys that ProcessKeyDown would act on. Enter and Esc are claimed only under the same
// conditions as there, so otherwise they remain with the form's dialog handling.
bool TkxCustomEdit::WantsDialogKey(WORD AKey, TShiftState AShift) {
  if (AShift.Contains(ssAlt)) return false;
  if (IsClearOrClickKey(AKey, AShift)) return true;
  if (AKey == VK_RETURN) return GetActiveProperties()->GetValidateOnEnter();
  if (AKey == VK_ESCAPE) return FModifiedAfterEnter && CanResetWithEscape();
  return false;
}

void TkxCustomEdit::HandleCmWantSpecialKey(TMessage& AMessage) {
  if (WantsDialogKey(static_cast<WORD>(AMessage.WParam),
                     KeyDataToShiftState(static_cast<LONG>(AMessage.LParam))))
    AMessage.Result = 1;
  else
    DispatchInherited(StaticClass(), AMessage);
}

// The first enabled button with a matching accelerator is clicked. The click may free the editor,
// so afterwards only the message is touched before returning.
void TkxCustomEdit::HandleCmDialogChar(TCMDialogChar& AMessage) {
  const auto& buttons = GetViewInfo()->ButtonsInfo;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->Data.State != ebsDisabled && IsAccel(AMessage.CharCode, buttons[i]->Data.Caption)) {
      DoButtonClick(static_cast<int>(i));
      AMessage.Result = 1;
      return;
    }
  DispatchInherited(StaticClass(), AMessage);
}

// --- the clipboard -------------------------------------------------------------------------------

void TkxCustomEdit::HandleWmCopy(TMessage&) { CopyToClipboard(); }

void TkxCustomEdit::HandleWmCut(TMessage&) {
  keyboard_action_scope keyboard(this, FKeyboardAction);
  // A cut that may not change the value still copies, so the user gets the text on the clipboard.
  if (!GetActiveProperties()->GetReadOnly() && FDataBinding->GetIsDataAvailable())
    CutToClipboard();
  else
    CopyToClipboard();
}

void TkxCustomEdit::HandleWmPaste(TMessage&) {
  if (GetActiveProperties()->GetReadOnly() || !FDataBinding->GetIsDataAvailable()) return;
  keyboard_action_scope keyboard(this, FKeyboardAction);
  PasteFromClipboard();
}

bool TkxCustomEdit::DoInnerControlDefaultHandler(TMessage& AMessage) {
  if (inherited::DoInnerControlDefaultHandler(AMessage)) return true;
  // An inner edit that processes clipboard messages itself keeps them. For the others the editor
  // acts in their place, and true means that the message is finished.
  if (!FInnerEdit || FInnerEdit->CanProcessClipboardMessages()) return false;
  switch (AMessage.Msg) {
  case WM_CUT: {
    keyboard_action_scope keyboard(this, FKeyboardAction);
    // Cutting changes the value and so needs edit mode; when that is refused, the cut becomes a
    // copy.
    if (DoEditing())
      CutToClipboard();
    else
      CopyToClipboard();
    return true;
  }
  case WM_PASTE:
    // A paste the editor refuses must not reach the inner edit either.
    if (DoEditing()) {
      keyboard_action_scope keyboard(this, FKeyboardAction);
      PasteFromClipboard();
    }
    return true;
  case WM_UNDO:
    // Asked only to enter edit mode: the inner edit undoes itself.
    DoEditing();
    return false;
  default:
    return false;
  }
}
