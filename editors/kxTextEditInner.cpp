// The native edit inside a text editor and the helper that speaks for it.

#include <algorithm>

#include "editors/kxTextEdit.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winuser_controls.h"

namespace {

// A counter raised for a scope and lowered on every way out of it.
class bounds_lock {
public:
  explicit bounds_lock(IkxCustomInnerEdit* AEdit) : FEdit(AEdit) { FEdit->LockBounds(true); }
  ~bounds_lock() { FEdit->LockBounds(false); }
  bounds_lock(const bounds_lock&) = delete;
  bounds_lock& operator=(const bounds_lock&) = delete;

private:
  IkxCustomInnerEdit* FEdit;
};

} // namespace

// --- TkxCustomInnerTextEditHelper -------------------------------------------------------------

KX_CLASS_INFO(TkxCustomInnerTextEditHelper) {}

// The edit creates this helper in its constructor and frees it in its destructor, so FEdit is a
// plain back pointer that owns nothing.
TkxCustomInnerTextEditHelper::TkxCustomInnerTextEditHelper(TkxCustomInnerTextEdit* AEdit)
    : TkxInterfacedPersistent(nullptr), FEdit(AEdit) {}

TWinControl* TkxCustomInnerTextEditHelper::GetControl() { return FEdit; }

TkxContainer* TkxCustomInnerTextEditHelper::GetControlContainer() { return FEdit->GetControlContainer(); }

// Goes straight to the window class's own procedure, so the cases in
// TkxCustomInnerTextEdit::WndProc do not run for this message.
LRESULT TkxCustomInnerTextEditHelper::CallDefWndProc(UINT AMsg, WPARAM WParam, LPARAM LParam) {
  return CallWindowProcW(FEdit->GetDefWndProc(), FEdit->GetHandle(), AMsg, WParam, LParam);
}

Variant TkxCustomInnerTextEditHelper::GetEditValue() { return FEdit->GetText(); }

TNotifyEvent TkxCustomInnerTextEditHelper::GetOnChange() { return FEdit->GetOnChange(); }

bool TkxCustomInnerTextEditHelper::GetReadOnly() { return FEdit->GetReadOnly(); }

void TkxCustomInnerTextEditHelper::SetReadOnly(bool AValue) { FEdit->SetReadOnly(AValue); }

// A count and not a flag, so that locks can nest: two locks and one unlock leave 1, and SetBounds
// still returns at once. An unlock at zero is ignored, which keeps the count from going negative.
void TkxCustomInnerTextEditHelper::LockBounds(bool ALock) {
  if (ALock)
    ++FEdit->FLockBoundsCount;
  else if (FEdit->FLockBoundsCount > 0)
    --FEdit->FLockBoundsCount;
}

// Auto-select is switched off while the focus moves, so that taking the focus does not replace the
// current selection with the whole text. The old setting comes back on both ways out, including
// when SetFocus throws.
void TkxCustomInnerTextEditHelper::SafelySetFocus() {
  const bool autoSelect = FEdit->GetAutoSelect();
  FEdit->SetAutoSelect(false);
  try {
    FEdit->SetFocus();
  } catch (...) {
    FEdit->SetAutoSelect(autoSelect);
    throw;
  }
  FEdit->SetAutoSelect(autoSelect);
}

void TkxCustomInnerTextEditHelper::SetEditValue(const Variant& AValue) {
  // A found lookup item written again in its own letters keeps the selection the search made.
  bool keepSelection = false;
  int selStart = 0, selLength = 0;
  TkxCustomTextEdit* container = FEdit->Container();
  // HandleAllocated is tested before the selection is read, since there is no native selection
  // without a window.
  if (container && FEdit->HandleAllocated() && container->FIsEditValidating &&
      container->GetActiveProperties()->UseLookupData() && container->GetFindSelection()) {
    const String text = VarToStr(AValue);
    const String current = FEdit->GetText();
    // The two texts must differ in letter case alone. With "abc" in the edit, writing "ABC" keeps
    // the selection; writing "abd" does not, and writing "abc" again needs no restoring.
    if (text != current && AnsiUpperCase(text) == AnsiUpperCase(current)) {
      keepSelection = true;
      selStart = GetSelStart();
      selLength = GetSelLength();
    }
  }
  String text = VarToStr(AValue);
  // The case rule is applied after the comparison above, which has to see the value as it was
  // given.
  if (FEdit->GetCharCase() == ecUpperCase)
    text = AnsiUpperCase(text);
  else if (FEdit->GetCharCase() == ecLowerCase)
    text = AnsiLowerCase(text);
  FEdit->SetText(text);
  if (keepSelection) {
    // The start goes in before the length, because the length is counted from the start.
    SetSelStart(selStart);
    SetSelLength(selLength);
  }
}

void TkxCustomInnerTextEditHelper::SetParent(TWinControl* AValue) { FEdit->SetParent(AValue); }

void TkxCustomInnerTextEditHelper::SetOnChange(const TNotifyEvent& AValue) { FEdit->SetOnChange(AValue); }

void TkxCustomInnerTextEditHelper::ClearSelection() { FEdit->ClearSelection(); }

void TkxCustomInnerTextEditHelper::CopyToClipboard() { FEdit->CopyToClipboard(); }

TAlignment TkxCustomInnerTextEditHelper::GetAlignment() { return FEdit->FAlignment; }

// Stores the alignment and makes a new window when the native style has to follow it. With
// FUseLeftAlignmentOnEditing on, a repaint is enough, because PaintUnfocused does the aligning.
void TkxCustomInnerTextEditHelper::SetAlignment(TAlignment AValue) {
  if (FEdit->FAlignment == AValue) return;
  FEdit->FAlignment = AValue;
  if (!FEdit->FUseLeftAlignmentOnEditing) FEdit->RecreateWnd();
  FEdit->Invalidate();
}

bool TkxCustomInnerTextEditHelper::GetAutoSelect() { return FEdit->GetAutoSelect(); }

void TkxCustomInnerTextEditHelper::SetAutoSelect(bool AValue) { FEdit->SetAutoSelect(AValue); }

TEditCharCase TkxCustomInnerTextEditHelper::GetCharCase() { return FEdit->GetCharCase(); }

void TkxCustomInnerTextEditHelper::SetCharCase(TEditCharCase AValue) { FEdit->SetCharCase(AValue); }

TkxEditEchoMode TkxCustomInnerTextEditHelper::GetEchoMode() { return FEdit->FEchoMode; }

// The password style is chosen in CreateParams, so a change needs a new window. CreateParams and
// CreateWnd read the mode from the container's active properties, while PaintUnfocused reads
// FEchoMode; both must hold the same mode for the focused and unfocused looks to agree.
void TkxCustomInnerTextEditHelper::SetEchoMode(TkxEditEchoMode AValue) {
  if (FEdit->FEchoMode == AValue) return;
  FEdit->FEchoMode = AValue;
  FEdit->RecreateWnd();
}

// Asks which character lies at the client origin. The low word of the answer is the character
// index and the high word is the line.
int TkxCustomInnerTextEditHelper::GetFirstVisibleCharIndex() {
  if (!FEdit->HandleAllocated()) return 0;
  return LOWORD(SendMessageW(FEdit->GetHandle(), EM_CHARFROMPOS, 0, 0));
}

bool TkxCustomInnerTextEditHelper::GetHideSelection() { return FEdit->GetHideSelection(); }

void TkxCustomInnerTextEditHelper::SetHideSelection(bool AValue) { FEdit->SetHideSelection(AValue); }

// A count of two or more means that both halves of a double-byte character are still to come.
// HandleWmChar lowers the count after the key handlers have run, so a handler sees the stored half
// during the first WM_CHAR and zero during the second.
WideChar TkxCustomInnerTextEditHelper::GetImeLastChar() {
  return FEdit->FImeCharCount >= 2 ? FEdit->FImeLastChar : WideChar(0);
}

TImeMode TkxCustomInnerTextEditHelper::GetImeMode() { return FEdit->GetImeMode(); }

void TkxCustomInnerTextEditHelper::SetImeMode(TImeMode AValue) { FEdit->SetImeMode(AValue); }

TImeName TkxCustomInnerTextEditHelper::GetImeName() { return FEdit->GetImeName(); }

void TkxCustomInnerTextEditHelper::SetImeName(const TImeName& AValue) { FEdit->SetImeName(AValue); }

bool TkxCustomInnerTextEditHelper::GetInternalUpdating() { return FEdit->FInternalUpdating; }

// The message handlers clear this flag before they dispatch a key, and KeyDown, KeyPress and KeyUp
// set it when the editor has used the key. HandleWmKeyDown then leaves out the after-key
// notification, and HandleWmChar leaves the find selection alone.
void TkxCustomInnerTextEditHelper::SetInternalUpdating(bool AValue) { FEdit->FInternalUpdating = AValue; }

int TkxCustomInnerTextEditHelper::GetMaxLength() { return FEdit->GetMaxLength(); }

void TkxCustomInnerTextEditHelper::SetMaxLength(int AValue) { FEdit->SetMaxLength(AValue); }

bool TkxCustomInnerTextEditHelper::GetOEMConvert() { return FEdit->GetOEMConvert(); }

void TkxCustomInnerTextEditHelper::SetOEMConvert(bool AValue) { FEdit->SetOEMConvert(AValue); }

TNotifyEvent TkxCustomInnerTextEditHelper::GetOnSelChange() { return FEdit->FOnSelChange; }

void TkxCustomInnerTextEditHelper::SetOnSelChange(const TNotifyEvent& AValue) {
  FEdit->FOnSelChange = AValue;
}

WideChar TkxCustomInnerTextEditHelper::GetPasswordChar() { return FEdit->FPasswordChar; }

// The character is kept here; the window's password style follows the echo mode alone.
void TkxCustomInnerTextEditHelper::SetPasswordChar(WideChar AValue) {
  if (FEdit->FPasswordChar == AValue) return;
  FEdit->FPasswordChar = AValue;
  // CreateWnd is where the character is sent to the window, so a new window is made for it. In the
  // other modes nothing on screen depends on it.
  if (FEdit->FEchoMode == eemPassword) FEdit->RecreateWnd();
}

// While IME characters are pending, the selection held by HandleWmImeChar is reported in place of
// the native one, which moves as the halves arrive. Without a window the answer is 0.
int TkxCustomInnerTextEditHelper::GetSelLength() {
  if (FEdit->FImeCharCount > 0) return FSelLength;
  return FEdit->HandleAllocated() ? FEdit->GetSelLength() : 0;
}

int TkxCustomInnerTextEditHelper::GetSelStart() {
  if (FEdit->FImeCharCount > 0) return FSelStart;
  return FEdit->HandleAllocated() ? FEdit->GetSelStart() : 0;
}

String TkxCustomInnerTextEditHelper::GetSelText() {
  return FEdit->HandleAllocated() ? FEdit->GetSelText() : String();
}

bool TkxCustomInnerTextEditHelper::GetUseLeftAlignmentOnEditing() {
  return FEdit->FUseLeftAlignmentOnEditing;
}

// With left alignment the native style is the same whether the flag is on or off, so the window is
// kept. For the other alignments WindowAlignment gives a new answer and the window must be made
// again.
void TkxCustomInnerTextEditHelper::SetUseLeftAlignmentOnEditing(bool AValue) {
  if (FEdit->FUseLeftAlignmentOnEditing == AValue) return;
  FEdit->FUseLeftAlignmentOnEditing = AValue;
  if (FEdit->FAlignment != taLeftJustify) FEdit->RecreateWnd();
}

void TkxCustomInnerTextEditHelper::SelectAll() {
  if (FEdit->HandleAllocated()) FEdit->SelectAll();
}

// While IME characters are pending, this changes the held value and not the window. HandleWmChar
// writes the held selection to the edit after the last character, if the container still has a
// find selection.
void TkxCustomInnerTextEditHelper::SetSelLength(int AValue) {
  if (FEdit->FImeCharCount > 0)
    FSelLength = AValue;
  else if (FEdit->HandleAllocated())
    FEdit->SetSelLength(AValue);
}

void TkxCustomInnerTextEditHelper::SetSelStart(int AValue) {
  if (FEdit->FImeCharCount > 0)
    FSelStart = AValue;
  else if (FEdit->HandleAllocated())
    FEdit->SetSelStart(AValue);
}

void TkxCustomInnerTextEditHelper::SetSelText(const String& AValue) { FEdit->SetSelText(AValue); }

String TkxCustomInnerTextEditHelper::GetTextHint() { return FEdit->GetTextHint(); }

void TkxCustomInnerTextEditHelper::SetTextHint(const String& AValue) { FEdit->SetTextHint(AValue); }

// --- TkxCustomInnerTextEdit: life ------------------------------------------------------------

KX_CLASS_INFO(TkxCustomInnerTextEdit) {}

// FIsCreating makes SetBounds return at once, so nothing set in this body can resize the edit. The
// frame and the automatic size are turned off, and the colour is taken from the parent.
TkxCustomInnerTextEdit::TkxCustomInnerTextEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  FIsCreating = true;
  FHelper = NewObject<TkxCustomInnerTextEditHelper>(this);
  FControlStyle.Include(csDoubleClicks);
  FBorderStyle = bsNone;
  FAutoSize = false;
  SetParentColor(true);
  SetParentFont(false);
  FIsCreating = false;
}

TkxCustomInnerTextEdit::~TkxCustomInnerTextEdit() { FreeAndNil(FHelper); }

// The container is found through the owner, not the parent. The result is null when there is no
// owner or when it is some other kind of component, so callers must test it.
TkxCustomTextEdit* TkxCustomInnerTextEdit::Container() const {
  return dynamic_cast<TkxCustomTextEdit*>(const_cast<TkxCustomInnerTextEdit*>(this)->GetOwner());
}

// Accepts any TkxContainer as owner, so it can give an answer where Container() gives null.
TkxContainer* TkxCustomInnerTextEdit::GetControlContainer() {
  return dynamic_cast<TkxContainer*>(GetOwner());
}

// Bounds asked for during construction or under LockBounds are dropped, not remembered: whoever
// holds the lock must set the bounds again afterwards if they matter. Otherwise the container's
// aligning is locked around the move and unlocked even when the move throws, since a lock left
// behind would outlast this call.
void TkxCustomInnerTextEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (FIsCreating || FLockBoundsCount > 0) return;
  TkxCustomTextEdit* container = Container();
  if (!container) {
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  container->LockAlignControls(true);
  try {
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  } catch (...) {
    container->LockAlignControls(false);
    throw;
  }
  container->LockAlignControls(false);
}

// The container's active properties win over FAlignment, which counts only for an edit without a
// container.
TAlignment TkxCustomInnerTextEdit::PropertiesAlignment() {
  TkxCustomTextEdit* container = Container();
  return container ? container->GetActiveProperties()->GetAlignment()->GetHorz() : FAlignment;
}

// The alignment for the native window, which may differ from the one the user sees: with left
// alignment on editing, the window stays left-justified and PaintUnfocused draws the real
// alignment. At design time the real one is used directly.
TAlignment TkxCustomInnerTextEdit::WindowAlignment() {
  if (FUseLeftAlignmentOnEditing && !GetComponentState().Contains(csDesigning)) return taLeftJustify;
  return FAlignment;
}

void TkxCustomInnerTextEdit::CreateParams(TCreateParams& AParams) {
  // Indexed by TAlignment, so the order must stay left, right, centre: taRightJustify is 1 and
  // picks ES_RIGHT.
  static const DWORD alignments[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  inherited::CreateParams(AParams);
  // The base class may already have put in an alignment, and adding another would mix the bits:
  // ES_CENTER (1) with ES_RIGHT (2) gives 3, which is neither. The old bits are therefore cleared
  // first.
  AParams.Style &= ~static_cast<DWORD>(ES_LEFT | ES_RIGHT | ES_CENTER | ES_PASSWORD);
  AParams.Style |= alignments[WindowAlignment()];
  AParams.Style &= ~static_cast<DWORD>(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME);
  AParams.Style |= ES_AUTOHSCROLL;
  TkxCustomTextEdit* container = Container();
  if (container && container->GetActiveProperties()->GetEchoMode() == eemPassword)
    AParams.Style |= ES_PASSWORD;
  AParams.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

// The platform has no visual styles, so the default password character is always '*'.
void TkxCustomInnerTextEdit::CreateWnd() {
  TkxCustomTextEdit* container = Container();
  if (container) container->ClearSavedChildControlRegions();
  inherited::CreateWnd();
  if (container && container->GetActiveProperties()->GetEchoMode() == eemPassword) {
    WideChar passwordChar = container->GetActiveProperties()->GetPasswordChar();
    // A zero character would make the native edit show the text as typed, so zero is replaced by
    // the default.
    SendMessageW(GetHandle(), EM_SETPASSWORDCHAR, passwordChar ? passwordChar : u'*', 0);
  }
  // A new window starts with its own margins, so they are set again each time one is created.
  AdjustMargins();
}

// Sets a left margin of 0 and a right margin of 1 pixel. PaintUnfocused reads the same margins
// back, so that its text lines up with the native drawing.
void TkxCustomInnerTextEdit::AdjustMargins() {
  if (HandleAllocated())
    SendMessageW(GetHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(0, 1));
}

// --- messages --------------------------------------------------------------------------------

TkxCustomInnerTextEdit::TkxCustomInnerTextEditPrevState TkxCustomInnerTextEdit::SaveState(bool ASaveText) {
  TkxCustomInnerTextEditPrevState state;
  state.IsPrevTextSaved = ASaveText;
  if (ASaveText) state.PrevText = GetText();
  state.PrevSelStart = GetSelStart();
  state.PrevSelLength = GetSelLength();
  return state;
}

// Letter case is ignored in the text: "abc" turned into "ABC" with the same selection counts as
// unchanged. When the text was not saved, the selection alone decides.
bool TkxCustomInnerTextEdit::StateChanged(const TkxCustomInnerTextEditPrevState& AState) {
  if (AState.IsPrevTextSaved && AnsiUpperCase(AState.PrevText) != AnsiUpperCase(GetText())) return true;
  return AState.PrevSelStart != GetSelStart() || AState.PrevSelLength != GetSelLength();
}

// Saves the state, lets the base class and the native edit handle the key, then compares. If
// nothing moved and nobody used the key, it is offered to the container. Pressing End with the
// caret already at the end is such a case.
void TkxCustomInnerTextEdit::HandleWmKeyDown(TMessage& AMessage) {
  TkxCustomTextEdit* container = Container();
  const TShiftState shift = KeyDataToShiftState(static_cast<int>(AMessage.LParam));
  // A key meant for the open popup list stops here, before KeyDown and the native edit can act on
  // it.
  if (container && container->HasPopupWindow() &&
      container->GetActiveProperties()->IsPopupListKey(static_cast<WORD>(AMessage.WParam), shift))
    return;
  const TkxCustomInnerTextEditPrevState state = SaveState(true);
  FInternalUpdating = false;
  // The editor's key handlers may free it, and this edit with it.
  detail::object_watch editor(container);
  inherited::WndProc(AMessage);
  if (!editor.alive()) return;
  // Read again after the dispatch, because a handler may have used the key and left zero in the
  // message.
  auto key = static_cast<WORD>(AMessage.WParam);
  if (!container || key == 0 || FInternalUpdating || StateChanged(state)) return;
  // The native edit did nothing with the key: the editor's owner may.
  container->NotifyAfterKeyDown(key, shift);
  AMessage.WParam = key;
}

// Lets the character through and then settles two things: a selection held for the IME, and
// whether typing has ended the current find selection.
void TkxCustomInnerTextEdit::HandleWmChar(TMessage& AMessage) {
  TkxCustomTextEdit* container = Container();
  const TkxCustomInnerTextEditPrevState state = SaveState(true);
  FInternalUpdating = false;
  detail::object_watch editor(container);
  inherited::WndProc(AMessage);
  if (!editor.alive()) return;
  // Members may be touched only after the check above. For a double-byte character the count goes
  // from 2 to 1 on the first WM_CHAR and to 0 on the second. At 0 the helper's setters reach the
  // window again, so the held selection can be written to it.
  if (FImeCharCount > 0 && --FImeCharCount == 0 && container && container->GetFindSelection()) {
    FHelper->SetSelStart(FHelper->FSelStart);
    FHelper->SetSelLength(FHelper->FSelLength);
  }
  if (!container) return;
  container->UnlockLookupDataTextChanged();
  // A change made by the user's typing ends the find selection. One the editor made itself while
  // using the key, marked by FInternalUpdating, does not.
  if (!FInternalUpdating && StateChanged(state)) container->SetFindSelection(false);
}

// Only a window that is not Unicode gets a double-byte character as one message and its two
// halves as two WM_CHARs later; the selection is held until they have come.
void TkxCustomInnerTextEdit::HandleWmImeChar(TMessage& AMessage) {
  if (HandleAllocated() && !IsWindowUnicode(GetHandle())) {
    // Saved for the first pending character alone; a later one arriving before the WM_CHARs would
    // otherwise overwrite the selection being held.
    if (FImeCharCount == 0) {
      FHelper->FSelStart = GetSelStart();
      FHelper->FSelLength = GetSelLength();
    }
    // A high byte means two halves. For example, 0x8140 adds 2 and stores 0x40, while 0x0041 adds
    // 1 and leaves the stored character as it was.
    if ((AMessage.WParam & 0xFF00) != 0) {
      FImeCharCount += 2;
      FImeLastChar = static_cast<WideChar>(AMessage.WParam & 0xFF);
    } else {
      ++FImeCharCount;
    }
  }
  // The count is raised before this call, because the default handling of WM_IME_CHAR produces the
  // WM_CHARs that lower it.
  inherited::WndProc(AMessage);
}

// The base class fills in Result first, and the flags are then added to it. In the other order
// they would be overwritten.
void TkxCustomInnerTextEdit::HandleWmGetDlgCode(TMessage& AMessage) {
  inherited::WndProc(AMessage);
  AMessage.Result |= DLGC_WANTCHARS;
  TkxCustomTextEdit* container = Container();
  if (!container) return;
  // GetKeyState is negative while a key is down, so Tab is asked for only with Ctrl up, and
  // Ctrl+Tab stays with the dialog.
  if (container->WantsTabKey() && GetKeyState(VK_CONTROL) >= 0) AMessage.Result |= DLGC_WANTTAB;
  // In place, or with a popup open, keys such as Enter, Escape and the arrows must reach the
  // editor instead of moving through the dialog.
  if (container->IsInplace() || container->HasPopupWindow()) AMessage.Result |= DLGC_WANTALLKEYS;
}

// The container's menu handler sees each message first, then automatic dragging is checked, then
// the cases below. A case that breaks goes on to the base class at the end; one that returns has
// finished with the message.
void TkxCustomInnerTextEdit::WndProc(TMessage& AMessage) {
  TkxCustomTextEdit* container = Container();
  if (container && container->InnerControlMenuHandler(AMessage)) return;
  // The press starts a drag and does not reach the native edit, so the caret and the selection
  // stay where they are.
  if ((AMessage.Msg == WM_LBUTTONDOWN || AMessage.Msg == WM_LBUTTONDBLCLK) && container &&
      container->GetDragMode() == dmAutomatic && !container->Dragging()) {
    container->BeginAutoDrag();
    return;
  }
  // Read before the dispatch, because afterwards this object may be gone.
  const bool destroying = GetComponentState().Contains(csDestroying);
  switch (AMessage.Msg) {
  case WM_KEYDOWN:
    HandleWmKeyDown(AMessage);
    return;
  case WM_CHAR:
    HandleWmChar(AMessage);
    return;
  case WM_GETDLGCODE:
    HandleWmGetDlgCode(AMessage);
    return;
  case CM_WANTSPECIALKEY:
    // Asked for the focused inner edit: the editor's key handling decides.
    if (container && container->WantsDialogKey(static_cast<WORD>(AMessage.WParam),
                                               KeyDataToShiftState(static_cast<LONG>(AMessage.LParam)))) {
      AMessage.Result = 1;
      return;
    }
    break;
  case WM_IME_CHAR:
    HandleWmImeChar(AMessage);
    return;
  case WM_IME_COMPOSITION:
    if (container && !container->DoEditing()) return;
    break;
  case WM_CLEAR:
    // Clearing goes through the container, marked as a keyboard action for the length of the call.
    // A read-only edit, or one without a container, ignores the message.
    if (!GetReadOnly() && container) {
      detail::owned_flag_scope keyboard(container, container->FKeyboardAction, true);
      container->ClearSelection();
    }
    return;
  case EM_REPLACESEL:
    // The container is asked for leave to edit only while it has the focus; a replacement made
    // without focus goes straight through.
    if (container && container->Focused() && !container->DoEditing()) return;
    break;
  case EM_SETSEL:
    inherited::WndProc(AMessage);
    // Raised after the base class has applied the selection, so a handler reads the new one. It
    // also fires when the same selection is set again.
    InvokeEvent(FOnSelChange, this);
    return;
  case WM_UNDO: {
    // The undone text reaches OnChange, whose handler may free the editor.
    detail::object_watch editor(container);
    inherited::WndProc(AMessage);
    if (editor.alive() && container) container->HandleInnerEditUndo();
    return;
  }
  case WM_SETFOCUS: {
    // The editor's OnEnter may free it, and this edit with it.
    detail::object_watch editor(container);
    inherited::WndProc(AMessage);
    // WParam is the window that lost the focus. If that is the container's own window, the focus
    // has only moved inside the editor and there is nothing to report. HandleAllocated comes first
    // so that the comparison does not create a window.
    if (!destroying && editor.alive() && container &&
        (!container->HandleAllocated() || reinterpret_cast<HWND>(AMessage.WParam) != container->GetHandle()))
      container->NotifyFocusChanged();
    return;
  }
  case WM_KILLFOCUS: {
    detail::object_watch editor(container);
    inherited::WndProc(AMessage);
    if (!destroying && editor.alive() && container) container->NotifyFocusChanged();
    return;
  }
  case WM_SIZE:
  case WM_SETFONT:
    inherited::WndProc(AMessage);
    AdjustMargins();
    return;
  case WM_PAINT:
    if (PaintsItself()) {
      PaintUnfocused(AMessage);
      return;
    }
    break;
  case WM_ERASEBKGND:
    // Reports the background as done to avoid flicker; the painting itself fills it.
    AMessage.Result = 1;
    return;
  case WM_NCPAINT:
    // CreateParams removes the frame styles, so there is no frame to draw.
    AMessage.Result = 0;
    return;
  default:
    break;
  }
  inherited::WndProc(AMessage);
}

// The container may answer a message before the native edit's default procedure gets it.
void TkxCustomInnerTextEdit::DefaultHandler(TMessage& AMessage) {
  if (TkxCustomTextEdit* container = Container())
    if (container->InnerControlDefaultHandler(AMessage)) return;
  inherited::DefaultHandler(AMessage);
}

// --- painting while not focused ----------------------------------------------------------------

bool TkxCustomInnerTextEdit::PaintsItself() {
  // The native window is left-aligned in this mode, so without focus the edit draws its text where
  // the properties want it. With focus the native edit paints, because the caret must match its
  // own layout.
  return FUseLeftAlignmentOnEditing && PropertiesAlignment() != taLeftJustify && !Focused();
}

void TkxCustomInnerTextEdit::PaintUnfocused(TMessage& AMessage) {
  PAINTSTRUCT paint{};
  HDC dc = reinterpret_cast<HDC>(AMessage.WParam);
  // A device context passed in WParam belongs to the sender. Only one obtained here by BeginPaint
  // is closed with EndPaint, and that must happen on every way out, or the window stays marked for
  // painting.
  const bool ownDC = dc == nullptr;
  if (ownDC) dc = BeginPaint(GetHandle(), &paint);
  try {
    TCanvas* canvas = NewObject<TCanvas>();
    try {
      canvas->SetHandle(dc);
      canvas->GetFont()->Assign(GetFont());
      canvas->GetBrush()->SetColor(GetColor());
      String text = GetText();
      // One mask character for each element of the text: "abc" is drawn as "***". The text itself
      // is not drawn in password mode.
      if (FEchoMode == eemPassword) text = String(text.size(), FPasswordChar ? FPasswordChar : u'*');
      const TRect client = GetClientRect();
      const LRESULT margins = SendMessageW(GetHandle(), EM_GETMARGINS, 0, 0);
      const int left = LOWORD(margins), right = HIWORD(margins);
      const int width = canvas->TextWidth(text);
      int x = left;
      // With a client width of 100, margins of 0 and 1 and a text 40 wide, right alignment gives x
      // = 100 - 40 - 1 = 59 and centring gives (100 - 41) / 2 = 29. A text wider than the edit
      // gets a negative x, so its beginning is cut off.
      if (PropertiesAlignment() == taRightJustify)
        x = left + client.Width() - width - right;
      else if (PropertiesAlignment() == taCenter)
        x = left + (client.Width() - (right + left + width)) / 2;
      // The rectangle is the whole client area, so this also fills the background that
      // WM_ERASEBKGND left alone.
      canvas->TextRect(client, x, 0, text);
      // The canvas lets go of the device context before it is freed and before EndPaint, since it
      // does not own it.
      canvas->SetHandle(nullptr);
    } catch (...) {
      canvas->SetHandle(nullptr);
      canvas->Free();
      throw;
    }
    canvas->Free();
  } catch (...) {
    if (ownDC) EndPaint(GetHandle(), &paint);
    throw;
  }
  if (ownDC) EndPaint(GetHandle(), &paint);
}

// --- keys, mouse and the rest, forwarded to the editor -----------------------------------------

// The editor sees the keys first; a handler that frees it frees this edit too, and the key is used.
void TkxCustomInnerTextEdit::KeyDown(WORD& AKey, TShiftState AShift) {
  FInternalUpdating = false;
  TkxCustomTextEdit* container = Container();
  detail::object_watch editor(container);
  if (container) container->KeyDown(AKey, AShift);
  if (!editor.alive()) {
    AKey = 0;
    return;
  }
  // The editor used the key: the base class does not see it, and the flag tells HandleWmKeyDown
  // not to offer it again.
  if (AKey == 0) {
    FInternalUpdating = true;
    return;
  }
  inherited::KeyDown(AKey, AShift);
}

// Tab characters are dropped before the editor sees them. The rest go to the editor first and
// then, if still unused, to the base class.
void TkxCustomInnerTextEdit::KeyPress(char16_t& AKey) {
  if (AKey == u'\t') AKey = 0;
  FInternalUpdating = false;
  TkxCustomTextEdit* container = Container();
  detail::object_watch editor(container);
  if (container && AKey != 0) container->KeyPress(AKey);
  if (!editor.alive()) {
    AKey = 0;
    return;
  }
  if (AKey == 0) {
    FInternalUpdating = true;
    return;
  }
  // A single-line native edit beeps on Enter and Escape, so they are swallowed in place and right
  // after a popup has closed. Enter is also swallowed whenever FBeepOnEnter is off. The popup flag
  // is cleared here, so it covers one key.
  if ((AKey == u'\r' || AKey == 0x1B) && container &&
      (container->IsInplace() || container->FIsPopupWindowJustClosed ||
       (AKey == u'\r' && !container->FBeepOnEnter))) {
    container->FIsPopupWindowJustClosed = false;
    AKey = 0;
    return;
  }
  inherited::KeyPress(AKey);
}

void TkxCustomInnerTextEdit::KeyUp(WORD& AKey, TShiftState AShift) {
  // Dropped before the editor sees it, as KeyPress does with the tab character.
  if (AKey == VK_TAB) AKey = 0;
  FInternalUpdating = false;
  TkxCustomTextEdit* container = Container();
  detail::object_watch editor(container);
  if (container && AKey != 0) container->KeyUp(AKey, AShift);
  if (!editor.alive()) {
    AKey = 0;
    return;
  }
  if (AKey == 0) {
    FInternalUpdating = true;
    return;
  }
  inherited::KeyUp(AKey, AShift);
}

// The native edit acts first, then the editor gets the same press in its own coordinates: with
// this edit at (3, 2), a press at (10, 5) arrives as (13, 7). The flag is up only during that
// call, so the editor can tell that the press came from inside.
void TkxCustomInnerTextEdit::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  inherited::MouseDown(AButton, AShift, X, Y);
  TkxCustomTextEdit* container = Container();
  if (!container) return;
  detail::owned_flag_scope innerDown(container, container->FInnerControlMouseDown, true);
  container->MouseDown(AButton, AShift, X + GetLeft(), Y + GetTop());
}

void TkxCustomInnerTextEdit::MouseMove(TShiftState AShift, int X, int Y) {
  inherited::MouseMove(AShift, X, Y);
  if (TkxCustomTextEdit* container = Container()) container->MouseMove(AShift, X + GetLeft(), Y + GetTop());
}

void TkxCustomInnerTextEdit::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  inherited::MouseUp(AButton, AShift, X, Y);
  if (TkxCustomTextEdit* container = Container())
    container->MouseUp(AButton, AShift, X + GetLeft(), Y + GetTop());
}

void TkxCustomInnerTextEdit::MouseEnter() {
  inherited::MouseEnter();
  NotifyMouseEnter(this);
}

void TkxCustomInnerTextEdit::MouseLeave() {
  inherited::MouseLeave();
  NotifyMouseLeave(this);
}

void TkxCustomInnerTextEdit::NotifyMouseLeave(TControl*) {
  if (TkxCustomTextEdit* container = Container()) container->ShortRefreshContainer(true);
}

// The base class is not called: the editor alone decides whether to accept, and without a
// container AAccept keeps the value it came with.
void TkxCustomInnerTextEdit::DragOver(TObject* ASource, int X, int Y, TDragState AState, bool& AAccept) {
  if (TkxCustomTextEdit* container = Container())
    container->DragOver(ASource, X + GetLeft(), Y + GetTop(), AState, AAccept);
}

void TkxCustomInnerTextEdit::DragDrop(TObject* ASource, int X, int Y) {
  if (TkxCustomTextEdit* container = Container()) container->DragDrop(ASource, X + GetLeft(), Y + GetTop());
}

void TkxCustomInnerTextEdit::Click() {
  inherited::Click();
  if (TkxCustomTextEdit* container = Container()) container->Click();
}

void TkxCustomInnerTextEdit::DblClick() {
  inherited::DblClick();
  if (TkxCustomTextEdit* container = Container()) container->DblClick();
}

// The editor decides for its inner edit, so the two cannot disagree about taking the focus.
bool TkxCustomInnerTextEdit::CanFocus() {
  TkxCustomTextEdit* container = Container();
  return container ? container->CanFocus() : inherited::CanFocus();
}

// The native edit gets the action first; one it does not handle is offered to the container's data
// binding.
bool TkxCustomInnerTextEdit::ExecuteAction(TBasicAction* AAction) {
  if (inherited::ExecuteAction(AAction)) return true;
  TkxCustomTextEdit* container = Container();
  return container && container->GetDataBinding()->ExecuteAction(AAction);
}

bool TkxCustomInnerTextEdit::UpdateAction(TBasicAction* AAction) {
  if (inherited::UpdateAction(AAction)) return true;
  TkxCustomTextEdit* container = Container();
  return container && container->GetDataBinding()->UpdateAction(AAction);
}

// --- the caret ---------------------------------------------------------------------------------

// The edit reports the selection's two ends exactly; the caret is the end its position names.
int kxGetEditCaretCharIndex(TCustomEdit* AEdit) {
  if (!AEdit->HandleAllocated()) return 0;
  HWND wnd = AEdit->GetHandle();
  DWORD start = 0, end = 0;
  SendMessageW(wnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // Nothing is selected, so both ends are the caret.
  if (start == end) return static_cast<int>(start);
  POINT caret{};
  // Without a caret position the end of the selection is the best answer left.
  if (!GetCaretPos(&caret)) return static_cast<int>(end);
  const LRESULT endPos = SendMessageW(wnd, EM_POSFROMCHAR, end, 0);
  const auto endX = static_cast<SHORT>(LOWORD(endPos));
  // Comparing x is enough on a single line. With 2 to 5 selected, a caret at the x of position 5
  // gives 5, and any other gives 2. The words are read as signed, since scrolled text can lie left
  // of the client area.
  return static_cast<SHORT>(caret.x) == endX ? static_cast<int>(end) : static_cast<int>(start);
}
