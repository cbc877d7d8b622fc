/*
 * Runs a text edit under an input mask by putting a mode object between the user's actions and the
 * inner edit. Keys reach ProcessKeyDown and ProcessKeyPress, where the mode either handles them,
 * and the key is zeroed, or lets them through. Text set from code is laid out by LayOutText and
 * shown, and InnerEditChanged turns what is shown into FText, which serves as edit value and
 * window text. ApplyPropertiesChange keeps the mode in step with the properties and may replace
 * the object, so no pointer to it should be kept across that call. OnChange handlers may free the
 * editor, hence the liveness checks before members are touched again.
 */
#include "editors/kxMaskEdit.h"

#include <utility>

#include "platform/framework/TypInfo.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser_controls.h"

namespace {

// A flag raised for a scope and put back on every way out of it.
class mask_flag_scope {
public:
  // The exchange sets the flag and yields its former value in one step. Scopes can nest: an inner
  // one that found true puts back true, so the outer one stays in force.
  mask_flag_scope(bool& AFlag, bool AValue) : FFlag(AFlag), FSaved(std::exchange(AFlag, AValue)) {}
  ~mask_flag_scope() { FFlag = FSaved; }
  mask_flag_scope(const mask_flag_scope&) = delete;
  mask_flag_scope& operator=(const mask_flag_scope&) = delete;

private:
  bool& FFlag;
  bool FSaved;
};

// Returns an empty string when the clipboard holds no Unicode text, cannot be opened or hands out
// no data, so callers cannot tell these from an empty text.
String mask_clipboard_text(HWND AOwner) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(AOwner)) return {};
  String text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* chars = static_cast<const char16_t*>(GlobalLock(data))) {
      // The assignment copies up to the first null character. It has to happen before the unlock,
      // because the memory belongs to the clipboard.
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// True when exactly one side is the standard kind: emkStandard to emkRegExpr gives true,
// emkRegExpr to emkRegExprEx gives false, as both of those use regular-expression masks.
bool crosses_standard(TkxEditMaskKind AOld, TkxEditMaskKind ANew) {
  return (AOld == emkStandard) != (ANew == emkStandard);
}

} // namespace

KX_CLASS_INFO(TkxCustomMaskEdit) {}

KX_CLASS_INFO(TkxMaskEdit) {
  using E = TkxMaskEdit;
  C.Property(u"Properties", &E::GetProperties, &E::SetProperties);
  C.Property(u"Text", &TControl::GetText, &TControl::SetText);
  C.Property(u"TextHint", &E::GetTextHint, &E::SetTextHint);
  C.Property(u"Style", &E::GetStyle, &TkxContainer::SetStyle);
  C.Property(u"StyleDisabled", &E::GetStyleDisabled, &TkxContainer::SetStyleDisabled);
  C.Property(u"StyleFocused", &E::GetStyleFocused, &TkxContainer::SetStyleFocused);
  C.Property(u"StyleHot", &E::GetStyleHot, &TkxContainer::SetStyleHot);
}

// --- life and the mode ---------------------------------------------------------------------------

TkxCustomMaskEdit::TkxCustomMaskEdit(TComponent* AOwner) : TkxCustomTextEdit(AOwner) {}

TkxCustomMaskEdit::TkxCustomMaskEdit(TComponent* AOwner, bool AIsInplace)
    : TkxCustomTextEdit(AOwner, AIsInplace) {}

TkxCustomMaskEdit::~TkxCustomMaskEdit() {
  delete FMode;
  FMode = nullptr;
}

TkxCustomEditPropertiesClass TkxCustomMaskEdit::GetPropertiesClass() const {
  return TkxCustomMaskEditProperties::StaticClass();
}

TkxCustomEditPropertiesClass TkxMaskEdit::GetPropertiesClass() const {
  return TkxMaskEditProperties::StaticClass();
}

void TkxCustomMaskEdit::InitializeEdit() {
  inherited::InitializeEdit();
  TkxCustomMaskEditProperties* properties = GetActiveProperties();
  // The first mode is the standard one whatever kind the properties ask for; ApplyPropertiesChange
  // compares ImplementedKind with the wanted kind and swaps it.
  FMode = properties->ModeClassOf(emkStandard).Create(this, properties);
  FShiftOn = false;
  properties->FEmptyString = MaskEmptyString();
}

// The pointer tests come first, so this may be asked before InitializeEdit or while the mode is
// being replaced. Elsewhere a true answer is what permits using FMode without a null test.
bool TkxCustomMaskEdit::IsMasked() const {
  if (!GetProperties() || !FMode || !FMode->IsCompiled()) return false;
  return GetActiveProperties()->IsMasked();
}

String TkxCustomMaskEdit::MaskEmptyString() { return IsMasked() ? FMode->GetEmptyString() : String(); }

// Compares what the mode was last given with what the properties now say, then rebuilds only what
// differs: kind first, then mask, then case. The inherited part runs after that, with the new mode
// in place.
void TkxCustomMaskEdit::ApplyPropertiesChange(TObject* ASender) {
  TkxCustomMaskEditProperties* properties = GetActiveProperties();
  if (!FMode || IsDestroying()) {
    inherited::ApplyPropertiesChange(ASender);
    return;
  }
  // Both copies are taken before the kind change, which can clear FEditMask; read later, the
  // properties might no longer return the mask asked for.
  const String mask = properties->GetEditMask();
  const String storedMask = properties->FEditMask;
  const bool maskChanged = FMode->GetEditMask() != mask || properties->IsFormatChanging();
  const bool kindChanged = FMode->ImplementedKind() != properties->GetMaskKind();
  const bool caseChanged = FMode->FCharCase != properties->GetCharCase();
  // A mask that fails to compile leaves the mode uncompiled, that is no mask, and every lock free.
  properties->LockUpdate(true);
  try {
    bool maskCleared = false;
    if (kindChanged) {
      const TkxEditMaskKind oldKind = FMode->ImplementedKind();
      delete FMode;
      // Nulling the pointer matters if Create throws: IsMasked then answers false in the handler
      // below instead of reaching a deleted mode.
      FMode = nullptr;
      // A mask written for the standard syntax means nothing as a regular expression, and the
      // reverse. If only the kind changed, the stored mask stays cleared; if a new mask came in
      // the same pass, the mask step below compiles it and puts the stored one back. Between the
      // two regular-expression kinds the mask is kept.
      if (crosses_standard(oldKind, properties->GetMaskKind())) {
        properties->FEditMask.clear();
        maskCleared = true;
      }
      FMode = properties->ModeClassOf(properties->GetMaskKind()).Create(this, properties);
      FMode->Compile(properties->GetEditMask());
      if (properties->IsMasked()) FMode->SynchronizeEditValue();
      properties->FEmptyString = MaskEmptyString();
    }
    if (maskChanged) {
      // Drops the assigned mark of the maximum length, since under a mask the mask decides how
      // much text fits.
      if (!IsBlankMask(mask)) properties->GetTextAssignedValues()->SetMaxLength(false);
      FMode->Compile(mask);
      if (maskCleared) properties->FEditMask = storedMask;
      if (!IsBlankMask(mask)) {
        FMode->SynchronizeEditValue();
      } else if (FMode->ImplementedKind() == emkStandard && HandleAllocated() && GetSelLength() == 1) {
        SetSelStartInternally(GetSelStart());
      }
      properties->FEmptyString = MaskEmptyString();
    }
    if (caseChanged) {
      // Only the return to normal case needs work here: the inner edit must stop converting, and a
      // masked text is synchronized again.
      if (properties->GetCharCase() == ecNormal) {
        if (IkxInnerTextEdit* inner = GetInnerTextEdit()) inner->SetCharCase(ecNormal);
        if (IsMasked()) FMode->SynchronizeEditValue();
      }
      FMode->FCharCase = properties->GetCharCase();
    }
    // A null edit value is left alone once creation is over, so a mere property change does not go
    // through the mode's value update for an editor that has no value.
    if (!IsDestroying() && (FIsCreating || !GetEditValue().IsNull()) && IsMasked()) FMode->UpdateEditValue();
    // The cast also matches TkxMaskEditRegExprExMode, which derives from this class, so both
    // regular-expression kinds pick up the case setting.
    if (auto* regExprMode = dynamic_cast<TkxMaskEditRegExprMode*>(FMode)) regExprMode->SetRegExprCaseInsensitive();
  } catch (...) {
    properties->LockUpdate(false);
    // The text laid out for the old mask would otherwise become the unmasked value.
    if (!IsMasked()) {
      // A second failure is swallowed so that the rethrow below still reports the one that caused
      // the trouble.
      try {
        SynchronizeDisplayValue();
      } catch (...) {
      }
    }
    throw;
  }
  properties->LockUpdate(false);
  // Without a window FEchoMode is not updated either, so the difference is found again in a later
  // pass that has one.
  const bool echoChanged = FMode->FEchoMode != properties->GetEchoMode() && HandleAllocated();
  int selStart = 0, selLength = 0;
  if (echoChanged) {
    // The selection is read before the inherited call and restored after it, through the internal
    // setters so that the mode does not take the restoring for a user's move.
    selStart = GetSelStart();
    selLength = GetSelLength();
  }
  inherited::ApplyPropertiesChange(ASender);
  if (echoChanged) {
    SetSelStartInternally(selStart);
    SetSelLengthInternally(selLength);
    FMode->FEchoMode = properties->GetEchoMode();
  }
  // The same displayed text can yield another value under the new mask, kind or case, so FText is
  // computed afresh even if the inner edit did not change.
  if (maskChanged || kindChanged || caseChanged) FText = FMode->GetUpdatedText(GetEditText(), true);
}

// --- texts -----------------------------------------------------------------------------------------

String TkxCustomMaskEdit::GetEditText() {
  String text;
  GetEditDisplayText(text);
  return text;
}

// Callers must have checked IsMasked, as FMode is used untested. Only an unfocused standard mode
// without the always-show option gets the updated text; the regular-expression modes get the
// formatted one in every state.
String TkxCustomMaskEdit::LayOutText(const String& AText) {
  if (Focused() || FMode->ImplementedKind() != emkStandard || GetActiveProperties()->GetAlwaysShowBlanksAndLiterals())
    return FMode->GetFormattedText(AText, true);
  return FMode->GetUpdatedText(AText, true);
}

void TkxCustomMaskEdit::SetEditText(const String& AValue) {
  if (!IsMasked()) {
    SetInternalDisplayValue(AValue);
    return;
  }
  // Display first, value second: FText is derived from the displayed text, so the other order
  // would store the value of the previous text.
  SetInnerEditDisplayValue(LayOutText(AValue));
  SetInternalEditValue(FText);
}

void TkxCustomMaskEdit::StoreDisplayValue(const Variant& ADisplayValue) {
  // During loading the text is stored as it comes; Loaded lays it into the mask afterwards.
  if (!IsMasked() || GetComponentState().Contains(csLoading)) {
    inherited::StoreDisplayValue(ADisplayValue);
    return;
  }
  // The new text reaches OnChange, whose handler may free the editor.
  detail::object_watch self(this);
  inherited::StoreDisplayValue(LayOutText(VarToStr(ADisplayValue)));
  if (self.alive()) PassTextToMode();
}

// ModeFollowsText lets a descendant keep its mode from being told. The mode is not tested for
// null, so callers check IsMasked first.
void TkxCustomMaskEdit::PassTextToMode() {
  if (ModeFollowsText()) FMode->SetText(GetText());
}

void TkxCustomMaskEdit::ReapplyText() { SetInternalDisplayValue(GetText()); }

void TkxCustomMaskEdit::InnerEditChanged(TObject* ASender) {
  // FText is refreshed before the inherited call, so a change handler that reads the window text
  // gets the new one, and nothing is touched after a handler may have freed the editor.
  if (IsMasked()) FText = FMode->GetUpdatedText(GetEditText(), true);
  inherited::InnerEditChanged(ASender);
}

void TkxCustomMaskEdit::SynchronizeDisplayValue() {
  detail::object_watch self(this);
  inherited::SynchronizeDisplayValue();
  if (self.alive() && IsMasked()) PassTextToMode();
}

void TkxCustomMaskEdit::HandleInnerEditUndo() {
  inherited::HandleInnerEditUndo();
  if (IsMasked()) PassTextToMode();
}

bool TkxCustomMaskEdit::GetMessageText(String& AText) {
  if (!IsMasked()) return inherited::GetMessageText(AText);
  AText = FText;
  return true;
}

// A masked text is laid into the mask whatever it holds, so the message always succeeds.
bool TkxCustomMaskEdit::SetMessageText(const String& AText) {
  if (!IsMasked()) return inherited::SetMessageText(AText);
  // The first assignment brings the raw text into the display; by the second, FText holds what the
  // mode made of it, and that becomes the edit value.
  SetInternalEditValue(AText);
  SetInternalEditValue(FText);
  return true;
}

void TkxCustomMaskEdit::PrepareEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) {
  if (IsMasked()) {
    auto* standard = dynamic_cast<TkxMaskEditStandardMode*>(FMode);
    // An unfocused standard mode goes through the mode only if literals are not saved yet are
    // displayed. With literals saved, or blanks and literals hidden, the inherited conversion
    // applies. The null test must precede GetMask, as the cast fails for the regular-expression
    // modes.
    if (AEditFocused || !standard ||
        (!standard->GetMask()->GetSaveLiteralCharacters() &&
         GetActiveProperties()->GetAlwaysShowBlanksAndLiterals())) {
      AEditValue = FMode->GetUpdatedText(VarToStr(ADisplayValue), true);
      return;
    }
  }
  inherited::PrepareEditValue(ADisplayValue, AEditValue, AEditFocused);
}

void TkxCustomMaskEdit::Loaded() {
  inherited::Loaded();
  if (!IsMasked()) return;
  // Laying out the loaded text is no edit by the user, so change events are held back and the lock
  // is released on the failing path too.
  LockChangeEvents(true);
  try {
    ReapplyText();
  } catch (...) {
    LockChangeEvents(false);
    throw;
  }
  LockChangeEvents(false);
}

// Asks the properties rather than the editor, so a mask that failed to compile still rules out
// spell checking.
bool TkxCustomMaskEdit::CanSpellCheck() { return !GetActiveProperties()->IsMasked() && inherited::CanSpellCheck(); }

// --- keys ------------------------------------------------------------------------------------------

// The inner edit's change may reach a handler that frees the editor.
void TkxCustomMaskEdit::SendOwnKeyDown(WORD AKey) {
  if (!HandleAllocated()) return;
  detail::owned_flag_scope own(this, FMyMessage, true);
  kxSimulateKeyDown(this, AKey, {});
}

void TkxCustomMaskEdit::SendOwnKeyPress(WideChar AKey) {
  if (!HandleAllocated()) return;
  detail::owned_flag_scope own(this, FMyMessage, true);
  kxSimulateKeyPress(this, AKey);
}

// The editor's own key messages go straight to the inner edit.
void TkxCustomMaskEdit::HandleKeyDown(WORD& AKey, TShiftState AShift) {
  if (!FMyMessage) inherited::HandleKeyDown(AKey, AShift);
}

void TkxCustomMaskEdit::KeyPress(char16_t& AKey) {
  if (!FMyMessage) inherited::KeyPress(AKey);
}

void TkxCustomMaskEdit::KeyUp(WORD& AKey, TShiftState AShift) {
  if (!FMyMessage) inherited::KeyUp(AKey, AShift);
}

// A zeroed AKey means the key is used up. Whatever is still nonzero after the switch goes to the
// inherited handler, and so to the inner edit.
void TkxCustomMaskEdit::ProcessKeyDown(WORD& AKey, TShiftState AShift) {
  if (!IsMasked() || IsClearOrClickKey(AKey, AShift)) {
    inherited::ProcessKeyDown(AKey, AShift);
    return;
  }
  if (!CanProcessKey(AKey, AShift)) {
    NotifyAfterKeyDown(AKey, AShift);
    AKey = 0;
    return;
  }
  // Tab leaves before FShiftOn is set, so Shift+Tab does not leave the mode believing that a
  // selection is being extended.
  if (AKey == VK_TAB) {
    inherited::ProcessKeyDown(AKey, AShift);
    return;
  }
  FShiftOn = AShift.Contains(ssShift);
  const bool ctrl = AShift.Contains(ssCtrl);
  switch (AKey) {
  case VK_UP:
  case VK_DOWN:
    // With a popup open the arrows go on, so that it can be navigated; otherwise they are
    // swallowed after the notification.
    if (!HasPopupWindow()) {
      NotifyAfterKeyDown(AKey, AShift);
      AKey = 0;
    }
    break;
  case VK_LEFT:
    if (ctrl) {
      SendOwnKeyDown(VK_HOME);
      if (!FMode->PressHome()) AKey = 0;
    } else {
      // Read before PressLeft, which may move the caret. The notification goes out only if the
      // caret was at the beginning already, not when this key has just brought it there.
      const bool atBegin = FMode->IsCursorBegin();
      if (!FMode->PressLeft()) {
        if (atBegin) NotifyAfterKeyDown(AKey, AShift);
        AKey = 0;
      }
    }
    break;
  case VK_RIGHT:
    if (ctrl) {
      SendOwnKeyDown(VK_END);
      if (!FMode->PressEnd()) AKey = 0;
    } else {
      const bool atEnd = FMode->IsCursorEnd();
      if (!FMode->PressRight()) {
        if (atEnd) NotifyAfterKeyDown(AKey, AShift);
        AKey = 0;
      }
    }
    break;
  case VK_DELETE: {
    // The mode deletes in steps: OnChange comes once it is done, and may free the editor.
    detail::change_events_lock locked(this);
    // Stays true for Shift+Delete over a selection: neither branch below runs, and the key goes on
    // as the usual cut shortcut.
    bool passes = true;
    if (!FShiftOn) {
      passes = FMode->PressDelete();
    } else if (GetSelLength() == 0) {
      // Backspace itself comes without Shift: the mode must not take it for a selecting move.
      FShiftOn = false;
      passes = FMode->PressBackSpace();
    }
    locked.Release();
    // Returns at once, since even the inherited call at the end would use the freed editor.
    if (!locked.Alive()) {
      AKey = 0;
      return;
    }
    if (!passes) AKey = 0;
    break;
  }
  case VK_HOME:
    if (!FMode->PressHome()) AKey = 0;
    break;
  case VK_END:
    if (!FMode->PressEnd()) AKey = 0;
    break;
  default:
    break;
  }
  if (AKey != 0) inherited::ProcessKeyDown(AKey, AShift);
}

void TkxCustomMaskEdit::ProcessKeyPress(WideChar& AKey) {
  if (!IsMasked()) {
    inherited::ProcessKeyPress(AKey);
    return;
  }
  if (AKey == u'\t' || AKey == 0x1B || !CheckKeyPress(AKey)) {
    AKey = 0;
    return;
  }
  if (AKey == u'\r') return;
  // Ctrl with a letter arrives as the letter's place in the alphabet: 3 is Ctrl+C, 22 Ctrl+V, 24
  // Ctrl+X. The mode would take them for typed symbols, so they bypass it.
  if (AKey == 3 || AKey == 22 || AKey == 24) {
    inherited::ProcessKeyPress(AKey);
    return;
  }
  // The mode edits the text in steps: OnChange comes once it is done, and may free the editor.
  detail::change_events_lock locked(this);
  // 8 is Backspace. PressSymbol receives the key by reference, so the mode can substitute another
  // character before it goes on.
  const bool passes = AKey == 8 ? FMode->PressBackSpace() : FMode->PressSymbol(AKey);
  locked.Release();
  if (!passes || !locked.Alive()) AKey = 0;
}

// --- selection and clipboard -----------------------------------------------------------------------

void TkxCustomMaskEdit::SetSelStartInternally(int AValue) {
  mask_flag_scope internal(FInternalTextSelection, true);
  SetSelStart(AValue);
}

void TkxCustomMaskEdit::SetSelLengthInternally(int AValue) {
  mask_flag_scope internal(FInternalTextSelection, true);
  SetSelLength(AValue);
}

void TkxCustomMaskEdit::HandleInnerEditSelChange(TObject* ASender) {
  inherited::HandleInnerEditSelChange(ASender);
  // Without the flag, a caret move made for the mode would come back to it as a mouse click.
  if (IsMasked() && !FInternalTextSelection) FMode->LMouseDown();
}

void TkxCustomMaskEdit::CutToClipboard() {
  if (!IsMasked()) {
    inherited::CutToClipboard();
    return;
  }
  // Permission to edit is asked only while focused; a refusal leaves both the clipboard and the
  // text unchanged.
  if (Focused() && !DoEditing()) return;
  // Copying comes first, because the deletion below removes the selected text.
  CopyToClipboard();
  detail::change_events_lock locked(this);
  // True from PressDelete leaves the removal to the inner edit, so a Backspace is sent there past
  // the mask. False means there is nothing more to send.
  if (FMode->PressDelete() && locked.Alive()) SendOwnKeyPress(8);
}

void TkxCustomMaskEdit::PasteFromClipboard() {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return;
  if (!IsMasked()) {
    inherited::PasteFromClipboard();
    return;
  }
  // Takes the same path as text inserted from code, so the mask's handling of a paste lives in
  // SetSelText alone.
  SetSelText(mask_clipboard_text(HandleAllocated() ? GetHandle() : nullptr));
}

void TkxCustomMaskEdit::SetSelText(const String& AValue) {
  if (!IsMasked()) {
    inherited::SetSelText(AValue);
    return;
  }
  // The new text's OnChange comes once the mode has placed the caret, and may free the editor.
  detail::change_events_lock locked(this);
  // Set before the mode's preparation so that it can already read the length, and back to 0 on
  // success and failure alike, provided the editor still exists.
  FMode->FClipboardTextLength = static_cast<int>(AValue.size());
  try {
    FMode->PrePasteFromClipboard();
    inherited::SetSelText(AValue);
    if (locked.Alive()) FMode->AfterPasteFromClipboard();
  } catch (...) {
    if (locked.Alive()) FMode->FClipboardTextLength = 0;
    throw;
  }
  if (locked.Alive()) FMode->FClipboardTextLength = 0;
}

// --- mouse, focus and the inner edit's window ------------------------------------------------------

void TkxCustomMaskEdit::HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  if (IsMasked() && AButton == mbLeft) FMode->LMouseDown();
  inherited::HandleMouseDown(AButton, AShift, X, Y);
}

// Dragging extends the selection cell by cell.
void TkxCustomMaskEdit::HandleMouseMove(TShiftState AShift, int X, int Y) {
  if (IsMasked() && AShift.Contains(ssLeft)) {
    // The raised flag makes the mode treat the move as a selecting one, as if Shift were held; the
    // scope restores the real state before the inherited handler runs.
    mask_flag_scope shift(FShiftOn, true);
    FMode->LMouseDown();
  }
  inherited::HandleMouseMove(AShift, X, Y);
}

void TkxCustomMaskEdit::HandleDblClick() {
  if (IsMasked()) {
    FMode->GotoEnd();
    FMode->LMouseDown();
  }
  inherited::HandleDblClick();
}

void TkxCustomMaskEdit::HandleFocusEnter() {
  if (IsMasked() && GetActiveProperties()->GetAutoSelect()) FMode->GotoEnd();
  inherited::HandleFocusEnter();
}

// A masked editor only keeps the inner edit from drawing while a key activates it.
void TkxCustomMaskEdit::HookInnerEditWindowProc() {
  if (!IsMasked()) {
    inherited::HookInnerEditWindowProc();
    return;
  }
  // Redraw stays off until UnhookInnerEditWindowProc turns it on again, so the two calls must come
  // in pairs.
  if (FInnerEdit && FInnerEdit->GetControl()->HandleAllocated())
    SendMessageW(FInnerEdit->GetControl()->GetHandle(), WM_SETREDRAW, FALSE, 0);
}

void TkxCustomMaskEdit::UnhookInnerEditWindowProc() {
  if (!IsMasked()) {
    inherited::UnhookInnerEditWindowProc();
    return;
  }
  if (!FInnerEdit || !FInnerEdit->GetControl()->HandleAllocated()) return;
  SendMessageW(FInnerEdit->GetControl()->GetHandle(), WM_SETREDRAW, TRUE, 0);
  // Turning redraw on does not paint what was missed meanwhile, so the control is repainted
  // explicitly.
  FInnerEdit->GetControl()->Repaint();
}
