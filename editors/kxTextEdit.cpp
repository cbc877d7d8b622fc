/*
 * Keeps three things of a text editor in step: the text in the inner edit, the edit value, and the
 * picture drawn when the inner edit is not shown. Text travels to the value through
 * StoreDisplayValue and UpdateEditValueFromText, and the value travels back to the text through
 * SynchronizeDisplayValue; a flag for each direction stops one from answering the other.
 * Insertions and clipboard actions first pass PrepareTextInsertion, which applies length, validity
 * and edit permission. Event handlers may free the editor during many of these calls, so an
 * object_watch is asked before members are touched again. The last part reports text, selection
 * and layout changes to the spell checker.
 */
#include "editors/kxTextEdit.h"

#include <algorithm>

#include "controls/kxControlsMessages.h"
#include "controls/kxControlsSpellChecker.h"
#include "editors/kxTextEditLookupData.h"
#include "editors/kxTextEditViewInfo.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/Colors.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser_controls.h"

namespace {

// Asks for the spell checker's redraw once the inner edit's paint is done.
constexpr UINT kxSpellCheckerRedrawMessage = 0x812D;

// A flag raised for a scope and put back on every way out of it, unless a handler freed the editor.
using raised_flag = detail::owned_flag_scope;

// The clipboard's text; empty when it holds none.
String clipboard_text(HWND AOwner) {
  // Returns before any clean-up is due if the clipboard cannot be opened; once open it must be
  // closed again, or other programs stay locked out.
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(AOwner)) return {};
  String text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* chars = static_cast<const char16_t*>(GlobalLock(data))) {
      // Copied while the memory is locked, since the block belongs to the clipboard and the
      // pointer is good only until the unlock.
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

} // namespace

KX_CLASS_INFO(TkxCustomTextEdit) {}

KX_CLASS_INFO(TkxTextEdit) {
  using E = TkxTextEdit;
  C.Property(u"Properties", &E::GetProperties, &E::SetProperties);
  C.Property(u"Text", &TControl::GetText, &TControl::SetText);
  C.Property(u"TextHint", &E::GetTextHint, &E::SetTextHint);
  C.Property(u"Style", &E::GetStyle, &TkxContainer::SetStyle);
  C.Property(u"StyleDisabled", &E::GetStyleDisabled, &TkxContainer::SetStyleDisabled);
  C.Property(u"StyleFocused", &E::GetStyleFocused, &TkxContainer::SetStyleFocused);
  C.Property(u"StyleHot", &E::GetStyleHot, &TkxContainer::SetStyleHot);
}

// --- life ------------------------------------------------------------------------------------

TkxCustomTextEdit::TkxCustomTextEdit(TComponent* AOwner) : TkxCustomEdit(AOwner) {}

TkxCustomTextEdit::TkxCustomTextEdit(TComponent* AOwner, bool AIsInplace)
    : TkxCustomEdit(AOwner, AIsInplace) {}

void TkxCustomTextEdit::InitializeEdit() {
  inherited::InitializeEdit();
  FBeepOnEnter = true;
  FFindSelection = false;
  if (IkxInnerTextEdit* inner = GetInnerTextEdit()) {
    inner->GetControl()->SetColor(clWindow);
    inner->SetOnSelChange(TNotifyEvent(this, &TkxCustomTextEdit::HandleInnerEditSelChange));
  }
  SetBounds(GetLeft(), GetTop(), 121, 21);
  // Properties may name no lookup class; then no lookup data is created, which is why
  // ApplyPropertiesChange tests for it.
  if (TClass lookupDataClass = GetProperties()->GetLookupDataClass()) {
    FLookupData = TkxInterfacedPersistentClass(lookupDataClass).Create(this);
    GetILookupData()->SetOnSelectItem(TNotifyEvent(this, &TkxCustomTextEdit::HandleLookupSelectItem));
  }
  // Paired with RemoveListener in BeforeDestruction; without that the controller would go on
  // calling a freed editor.
  if (TkxFormatController* controller = kxGlobalFormatController()) controller->AddListener(this);
}

// WM_GETTEXT answers the saved text while the base frees the properties.
void TkxCustomTextEdit::BeforeDestruction() {
  // Taken before the inherited call, while the properties and the inner edit can still supply it.
  FText = GetText();
  if (TkxFormatController* controller = kxGlobalFormatController()) controller->RemoveListener(this);
  inherited::BeforeDestruction();
}

TkxCustomTextEdit::~TkxCustomTextEdit() { TObject::Free(FLookupData); }

void TkxCustomTextEdit::Loaded() {
  inherited::Loaded();
  ShortRefreshContainer(false);
}

TkxCustomEditPropertiesClass TkxCustomTextEdit::GetPropertiesClass() const {
  return TkxCustomTextEditProperties::StaticClass();
}

TkxCustomEditPropertiesClass TkxTextEdit::GetPropertiesClass() const {
  return TkxTextEditProperties::StaticClass();
}

TClassOf<TWinControl> TkxCustomTextEdit::GetInnerEditClass() const {
  return TkxCustomInnerTextEdit::StaticClass();
}

// The edit value itself does not change here. The properties are told first because they build the
// display text that SynchronizeDisplayValue then shows.
void TkxCustomTextEdit::FormatChanged() {
  GetActiveProperties()->Changed();
  SynchronizeDisplayValue();
}

// --- the three texts -------------------------------------------------------------------------

void TkxCustomTextEdit::GetEditDisplayText(String& AText) {
  // The inner edit is the one source of the display text; nothing is cached here, and without an
  // inner edit the text is empty.
  AText = FInnerEdit ? VarToStr(FInnerEdit->GetEditValue()) : String();
}

// The plain text editor takes the display text as its value without parsing it; the focus argument
// plays no part.
void TkxCustomTextEdit::PrepareEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool) {
  AEditValue = VarToStr(ADisplayValue);
}

bool TkxCustomTextEdit::GetMessageText(String& AText) {
  if (!GetProperties()) {
    AText = FText;
    return true;
  }
  // WM_GETTEXT and WM_GETTEXTLENGTH both come here, so the length a caller asks for first matches
  // the text it then fetches.
  GetEditDisplayText(AText);
  return true;
}

// Returns false and leaves the text alone if it is invalid or if editing is refused. Validity is
// asked first, so a refused text does not put the editor into edit mode. The variant is passed on
// after the check, with any change the check made to it.
bool TkxCustomTextEdit::SetDisplayTextValidated(const String& AText) {
  Variant value = AText;
  if (!GetActiveProperties()->IsDisplayValueValid(value, InternalFocused())) return false;
  if (FKeyboardAction && !DoEditing()) return false;
  SetInternalDisplayValue(value);
  return true;
}

void TkxCustomTextEdit::StoreDisplayValue(const Variant& ADisplayValue) {
  // The new text reaches OnChange, whose handler may free the editor.
  detail::object_watch self(this);
  // The order matters: UpdateEditValueFromText reads the text back from the inner edit, so the
  // text has to be there first, and the modified mark is cleared only after both are stored.
  GetDataBinding()->SetDisplayValue(ADisplayValue);
  if (!self.alive()) return;
  ResetFindSelection();
  // So may OnEditValueChanged.
  UpdateEditValueFromText();
  if (self.alive()) SetEditModified(false);
}

void TkxCustomTextEdit::ShowDisplayValue(const Variant& AValue) {
  if (FInnerEdit) FInnerEdit->SetEditValue(AValue);
}

void TkxCustomTextEdit::SynchronizeDisplayValue() {
  // FIsEditValueSynchronizing is up while the value is being derived from the text; showing that
  // value again would overwrite what has just been entered.
  if (!FInnerEdit || FIsEditValueSynchronizing) return;
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  const bool focused = InternalFocused();
  Variant editValue = GetEditValue();
  Variant displayValue;
  // Four outcomes: without validation, or with a valid value, the properties build the text; an
  // invalid value shows the empty display value in a focused editor, and its own plain text in an
  // unfocused one.
  if (!properties->SupportsValidation()) {
    properties->PrepareDisplayValue(editValue, displayValue, focused);
  } else if (properties->IsEditValueValid(editValue, focused)) {
    properties->PrepareDisplayValue(editValue, displayValue, focused);
  } else if (focused) {
    properties->GetEmptyDisplayValue(displayValue);
  } else {
    // The plain text of an invalid value: dates go through DateTimeToStr, the rest through
    // VarToStr, and a value that cannot be converted shows as empty.
    try {
      displayValue =
          editValue.VarType() == varDate ? DateTimeToStr(VarToDateTime(editValue)) : VarToStr(editValue);
    } catch (const EVariantError&) {
      displayValue = String();
    }
  }
  // Showing a value is not an edit by the user. The modified state is saved here and restored
  // after the text is set, and InnerEditChanged does the same when it sees the flag.
  SaveModifiedState();
  FIsDisplayValueSynchronizing = true;
  // The new text's OnChange may free the editor (a mask shown as the editor takes the focus).
  detail::object_watch self(this);
  try {
    GetDataBinding()->SetDisplayValue(displayValue);
  } catch (...) {
    // The flag and the modified state are members, so they are put back only if the editor
    // outlived the handler that threw.
    if (self.alive()) {
      FIsDisplayValueSynchronizing = false;
      RestoreModifiedState();
    }
    throw;
  }
  if (!self.alive()) return;
  FIsDisplayValueSynchronizing = false;
  RestoreModifiedState();
  ResetFindSelection();
  UpdateDrawValue();
}

// The base stores the value with the modified flags and its change event as the text editor
// wants them; the display text is where the value came from, so it is not shown again.
void TkxCustomTextEdit::UpdateEditValueFromText() {
  String text;
  GetEditDisplayText(text);
  Variant value;
  PrepareEditValue(text, value, InternalFocused());
  // Raised so that SynchronizeDisplayValue returns at once if storing the value calls it.
  raised_flag synchronizing(this, FIsEditValueSynchronizing, true);
  StoreEditValue(value, false);
}

// Takes the same steps as UpdateEditValueFromText but leaves FIsEditValueSynchronizing down, so
// the stored value may be formatted and shown again.
void TkxCustomTextEdit::StoreDisplayTextAsEditValue() {
  String text;
  GetEditDisplayText(text);
  Variant value;
  PrepareEditValue(text, value, InternalFocused());
  StoreEditValue(value, false);
}

// Translates the current text into the view info's drawing form with view data made for this one
// call, which is freed on both ways out, then recalculates and repaints.
void TkxCustomTextEdit::UpdateDrawValue() {
  auto* viewInfo = dynamic_cast<TkxCustomTextEditViewInfo*>(GetViewInfo());
  TkxCustomEditViewData* viewData = MakeViewData();
  try {
    String text;
    GetEditDisplayText(text);
    if (auto* textViewData = dynamic_cast<TkxCustomTextEditViewData*>(viewData); textViewData && viewInfo)
      textViewData->DisplayValueToDrawValue(text, viewInfo);
  } catch (...) {
    viewData->Free();
    throw;
  }
  viewData->Free();
  // The drawing text is set even without a window; the recalculation and the repaint need one.
  if (!HandleAllocated()) return;
  // The calculation may raise a handler (a button's drawing) that frees the editor.
  detail::object_watch self(this);
  RefreshForCursor();
  if (!self.alive()) return;
  if (viewInfo) SetSelectionToDraw(viewInfo);
  ::InvalidateRect(GetHandle(), nullptr, FALSE);
}

// The inner edit shows its own selection in the editable styles; the picture shows the completed
// tail of a found item in a fixed list, inverted on a selection bar.
void TkxCustomTextEdit::SetSelectionToDraw(TkxCustomTextEditViewInfo* AViewInfo) {
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  const TkxEditEditingStyle style = properties->EditingStyle();
  if (style != esFixedList && style != esNoEdit) return;
  // Cleared before the next test, so a selection drawn earlier does not stay when there is nothing
  // to mark now.
  AViewInfo->SelLength = 0;
  if (style != esFixedList || !FFindSelection || !properties->GetFixedListSelection()) return;
  // On a selection bar the whole item is already highlighted, so the part before the tail is
  // marked, with the colours swapped. For "Monday" found by typing "Mon" the selection length is
  // 3: here the mark covers 0 to 3, since 6 - 3 = 3, and without the bar it covers 3 to 6.
  if (AViewInfo->DrawSelectionBar) {
    AViewInfo->SelStart = 0;
    AViewInfo->SelLength = static_cast<int>(AViewInfo->Text.size()) - GetSelLength();
    AViewInfo->SelBackgroundColor = clHighlightText;
    AViewInfo->SelTextColor = clHighlight;
  } else {
    AViewInfo->SelStart = GetSelStart();
    AViewInfo->SelLength = GetSelLength();
    AViewInfo->SelBackgroundColor = clHighlight;
    AViewInfo->SelTextColor = clHighlightText;
  }
  // The prepared text output no longer fits the new selection fields, so it is marked for
  // preparing anew.
  AViewInfo->TextOutData.Initialized = false;
}

// Change events are locked around the whole reaction, so the inherited handling, the picture and
// the digit grouping are done before the lock is released.
void TkxCustomTextEdit::InnerEditChanged(TObject* ASender) {
  LockChangeEvents(true);
  try {
    // Copied, because the flag may change during the inherited call and each SaveModifiedState
    // needs its RestoreModifiedState.
    const bool saved = FIsDisplayValueSynchronizing;
    if (saved) SaveModifiedState();
    try {
      inherited::InnerEditChanged(ASender);
    } catch (...) {
      if (saved) RestoreModifiedState();
      throw;
    }
    if (saved) RestoreModifiedState();
    // In the styles where the picture stands in for the inner edit, the new text would otherwise
    // not appear on screen.
    if (!IsEditClass()) UpdateDrawValue();
    TkxCustomTextEditProperties* properties = GetActiveProperties();
    // Grouping is redone only while the user is in a numeric editor, and still under the lock.
    if (Focused() && properties->HasNumericValue() &&
        properties->NeedsThousandSeparators(FIsDisplayValueSynchronizing))
      RegroupThousandSeparators();
  } catch (...) {
    // A failure while unlocking is swallowed here so that the first exception is the one that
    // reaches the caller.
    try {
      LockChangeEvents(false, true);
    } catch (...) {
    }
    throw;
  }
  LockChangeEvents(false, true);
}

void TkxCustomTextEdit::ApplyDisplayValue(const Variant& ADisplayValue) {
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  // Only the esEdit style lets the user enter a text that is not in the lookup list. The handler
  // hears of it before the value is applied.
  if (properties->EditingStyle() == esEdit && properties->UseLookupData() &&
      !properties->IsLookupItem(VarToStr(ADisplayValue))) {
    detail::object_watch self(this);
    NotifyNewLookupDisplayText(VarToStr(ADisplayValue));
    if (!self.alive()) return;
  }
  inherited::ApplyDisplayValue(ADisplayValue);
}

void TkxCustomTextEdit::NotifyNewLookupDisplayText(const String& AText) {
  detail::object_watch self(this);
  // The editor's own properties are asked first, then the active ones. The second call is made
  // only with a repository item, so that one handler does not hear the same text twice.
  InvokeEvent(GetProperties()->GetOnNewLookupDisplayText(), this, AText);
  if (self.alive() && GetRepositoryItem())
    InvokeEvent(GetActiveProperties()->GetOnNewLookupDisplayText(), this, AText);
}

// Does nothing if editing is refused. The modified mark is set last, so that nothing SetText does
// to the modified state can undo it.
void TkxCustomTextEdit::SetEditingText(const String& AValue) {
  if (!DoEditing()) return;
  SetText(AValue);
  SetModifiedAfterEnter(true);
}

// --- properties --------------------------------------------------------------------------------

void TkxCustomTextEdit::ApplyPropertiesChange(TObject* ASender) {
  // Lookup data comes first because the value checks further down depend on it; then the inner
  // edit takes over the settings, and only then are range and lookup value checked and the picture
  // redrawn.
  IkxTextEditLookupData* lookupData = GetILookupData();
  if (lookupData && GetActiveProperties()->UseLookupData()) {
    lookupData->PropertiesChanged();
    // The lock lets a caller change properties without the lookup data reacting to the text.
    if (!FLookupDataTextChangedLocked) lookupData->TextChanged();
  }
  // Done before the test for the inner edit's interface, so the picture is refreshed even if the
  // method returns there.
  if (FInnerEdit && !IsDestroying() && !IsEditClass()) UpdateDrawValue();
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (!inner) return;
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  SetImeMode(properties->GetImeMode());
  SetImeName(properties->GetImeName());
  inner->SetAlignment(properties->GetAlignment()->GetHorz());
  inner->SetUseLeftAlignmentOnEditing(properties->GetUseLeftAlignmentOnEditing());
  // An editor placed inside another control does not hand automatic selection to the inner edit.
  inner->SetAutoSelect(properties->GetAutoSelect() && !IsInplace());
  inner->SetCharCase(properties->GetCharCase());
  inner->SetEchoMode(properties->GetEchoMode());
  inner->SetHideSelection(properties->GetHideSelection());
  inner->SetImeMode(properties->GetImeMode());
  inner->SetImeName(properties->GetImeName());
  inner->SetMaxLength(properties->GetMaxLength());
  inner->SetOEMConvert(properties->GetOEMConvert());
  inner->SetPasswordChar(properties->GetPasswordChar());
  CheckValueRange();
  // CheckLookupValue may replace the text, which must not happen while the value is being posted.
  if (!FIsPosting) CheckLookupValue();
  detail::object_watch self(this);
  UpdateDrawValue();
  if (!self.alive()) return;
  inherited::ApplyPropertiesChange(ASender);
  inner->GetControl()->Invalidate();
}

void TkxCustomTextEdit::CheckValueRange() {
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  if (GetDataBinding()->CanCheckEditorValue() && properties->HasNumericValue() && FInnerEdit &&
      properties->NeedsMinMaxCheck())
    DoCheckValueRange();
}

// A standalone editor without data storage is checked even if the user has changed nothing; for
// the others CheckLookupValue waits for a change that has not been validated.
bool TkxCustomTextEdit::NeedsLookupValueCheck() {
  return !IsInplace() && !GetDataBinding()->GetIDefaultValuesProvider()->IsDataStorage();
}

void TkxCustomTextEdit::CheckLookupValue() {
  if (!FInnerEdit) return;
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  const TkxEditEditingStyle style = properties->EditingStyle();
  // These styles do not tie the text to the list, so there is nothing to reject. The text is
  // refreshed from the binding unless the user has changed it since entering.
  if (style == esEdit || style == esNoEdit) {
    if (!GetModifiedAfterEnter()) GetDataBinding()->UpdateDisplayValue();
    return;
  }
  if ((GetModifiedAfterEnter() && !FIsEditValidated) || NeedsLookupValueCheck()) {
    String text;
    GetEditDisplayText(text);
    Variant value = text;
    // The check works on a local variant, so a valid text stays as it is and any change made to
    // the variant is dropped.
    if (properties->IsDisplayValueValid(value, true)) return;
    Variant empty;
    properties->GetEmptyDisplayValue(empty);
    // Emptying the text here is a correction, not an edit by the user, so the modified state is
    // kept across it.
    SaveModifiedState();
    try {
      GetDataBinding()->SetDisplayValue(empty);
    } catch (...) {
      RestoreModifiedState();
      throw;
    }
    RestoreModifiedState();
    // If the user has changed the text since entering, only the text is emptied and the edit value
    // is left alone for now.
    if (!GetModifiedAfterEnter()) UpdateEditValueFromText();
  } else {
    SynchronizeDisplayValue();
  }
}

// FFindSelection matters only with lookup data, so other editors avoid the refresh.
void TkxCustomTextEdit::ResetFindSelection() {
  if (GetActiveProperties()->UseLookupData()) SetFindSelection(false);
}

void TkxCustomTextEdit::SetFindSelection(bool AValue) {
  // When this returns early for want of a window or because refreshing is disabled, the field
  // keeps its old value as well.
  if (!HandleAllocated() || FFindSelection == AValue || FDisableRefresh) return;
  FFindSelection = AValue;
  detail::object_watch self(this);
  RefreshForCursor();
  if (self.alive()) UpdateDrawValue();
}

bool TkxCustomTextEdit::IsEditingAllowed() {
  return GetActiveProperties()->EditingStyle() != esNoEdit && inherited::IsEditingAllowed();
}

// Of the codes below 32 only these three count as edits. Code 13, for example, gives false, and so
// does not call for edit mode, while everything from 32 up does.
bool TkxCustomTextEdit::CharNeedsEditMode(WideChar C) { return C == 8 || C == 22 || C == 24 || C >= 32; }

// True while the inner edit itself is what the user sees. When it is false the picture shows the
// text, and ClipInnerControlBounds gives the inner edit no room.
bool TkxCustomTextEdit::IsEditClass() {
  const TkxEditEditingStyle style = GetActiveProperties()->EditingStyle();
  return style != esFixedList && style != esNoEdit && FInnerEdit && !IsDestroying();
}

// --- selection and insertion ---------------------------------------------------------------------

namespace {

// A fixed list reports a selection only while it marks a found item. The getters then answer 0 or
// an empty text, but the setters still reach the inner edit in a fixed list; only esNoEdit blocks
// both.
bool selection_hidden(TkxEditEditingStyle AStyle, bool AFindSelection) {
  return AStyle == esNoEdit || (AStyle == esFixedList && !AFindSelection);
}

} // namespace

int TkxCustomTextEdit::GetSelStart() {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (!inner || selection_hidden(GetActiveProperties()->EditingStyle(), FFindSelection)) return 0;
  return inner->GetSelStart();
}

void TkxCustomTextEdit::SetSelStart(int AValue) {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner && GetActiveProperties()->EditingStyle() != esNoEdit) inner->SetSelStart(AValue);
}

int TkxCustomTextEdit::GetSelLength() {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (!inner || selection_hidden(GetActiveProperties()->EditingStyle(), FFindSelection)) return 0;
  return inner->GetSelLength();
}

void TkxCustomTextEdit::SetSelLength(int AValue) {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner && GetActiveProperties()->EditingStyle() != esNoEdit) inner->SetSelLength(AValue);
}

String TkxCustomTextEdit::GetSelText() {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (!inner || selection_hidden(GetActiveProperties()->EditingStyle(), FFindSelection)) return {};
  return inner->GetSelText();
}

void TkxCustomTextEdit::SetSelection(int ASelStart, int ASelLength) {
  // The start goes first, since the length is counted from it.
  SetSelStart(ASelStart);
  SetSelLength(ASelLength);
}

// Works out what the text would be after replacing the selection, without changing the text
// itself. The outputs may be used only if it returns true.
bool TkxCustomTextEdit::PrepareTextInsertion(const String& AText, String& ANewText, int& ANewCaretPos) {
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  const TkxEditEditingStyle style = properties->EditingStyle();
  if (FKeyboardAction && style == esNoEdit) return false;
  // These styles have no partial edit: the insertion is aimed at the whole text.
  if (style == esFixedList || style == esNoEdit) SelectAll();
  String text;
  GetEditDisplayText(text);
  const auto length = static_cast<int>(text.size());
  // Brought into the range of the text, because substr throws for a start beyond the end. The end
  // is never before the start.
  const int selStart = std::clamp(GetSelStart(), 0, length);
  const int selEnd = std::clamp(selStart + GetSelLength(), selStart, length);
  const String head = text.substr(0, static_cast<std::size_t>(selStart));
  const String tail = text.substr(static_cast<std::size_t>(selEnd));
  const int maxLength = properties->GetMaxLength();
  // The length limit applies only to user input in a freely editable style, and a MaxLength of 0
  // or less means no limit. A fixed list takes the new text alone, as its selection getters may
  // report nothing selected.
  if (!FKeyboardAction || style == esEditList || style == esFixedList || maxLength <= 0) {
    ANewText = style == esFixedList ? AText : head + AText + tail;
    ANewCaretPos = selStart + static_cast<int>(AText.size());
  } else {
    // The operator's insertion keeps what was typed and loses the overflow at the end.
    ANewText = (head + AText).substr(0, static_cast<std::size_t>(maxLength));
    ANewCaretPos = static_cast<int>(ANewText.size());
    // With a limit of 3 and the caret at 5 of "abcdef", the cut would remove text before the
    // caret, so the insertion is refused.
    if (ANewCaretPos < selStart) return false;
    // With a limit of 5, inserting "XYZ" after "ab" in "abcde" first gives "abXYZ" with the caret
    // at 5; the tail "cde" then falls off the end.
    ANewText = (ANewText + tail).substr(0, static_cast<std::size_t>(maxLength));
  }
  Variant value = ANewText;
  if (!properties->IsDisplayValueValid(value, InternalFocused())) return false;
  // Asked last, so an insertion that would be refused anyway does not start editing.
  if (FKeyboardAction && !DoEditing()) return false;
  // The check receives the variant itself and may have altered it, so the text is read back from
  // there.
  ANewText = VarToStr(value);
  return true;
}

void TkxCustomTextEdit::SetSelText(const String& AValue) {
  // A focused editor, or the spell checker, counts as the user: the length limit and the edit
  // permission apply. A call from code to an unfocused editor skips both.
  raised_flag keyboard(this, FKeyboardAction, Focused() || FIsChangeBySpellChecker);
  String newText;
  int caret = 0;
  if (!PrepareTextInsertion(AValue, newText, caret)) return;
  SetInternalDisplayValue(newText);
  // The caret index refers to the new text, so it can be set only once that text is in place.
  SetSelStart(caret);
}

void TkxCustomTextEdit::ClearSelection() {
  const int selLength = GetSelLength();
  if (selLength == 0) return;
  raised_flag keyboard(this, FKeyboardAction, Focused() || FIsChangeBySpellChecker);
  const int selStart = GetSelStart();
  String text = GetText();
  // The start is limited to the text's length because erase throws beyond it; a count that runs
  // past the end is simply cut.
  text.erase(static_cast<std::size_t>(std::min<int>(selStart, static_cast<int>(text.size()))),
             static_cast<std::size_t>(selLength));
  // OnChange may free the editor.
  detail::object_watch self(this);
  // The caret goes back to where the removed selection began, but only if the text was accepted.
  if (SetDisplayTextValidated(text) && self.alive()) SetSelStart(selStart);
}

void TkxCustomTextEdit::SelectAll() {
  if (IkxInnerTextEdit* inner = GetInnerTextEdit()) inner->SelectAll();
}

int TkxCustomTextEdit::GetCursorPos() {
  auto* edit = dynamic_cast<TkxCustomInnerTextEdit*>(GetInnerControl());
  return edit ? kxGetEditCaretCharIndex(edit) : 0;
}

String TkxCustomTextEdit::GetTextHint() {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  return inner ? inner->GetTextHint() : String();
}

void TkxCustomTextEdit::SetTextHint(const String& AValue) {
  if (IkxInnerTextEdit* inner = GetInnerTextEdit()) inner->SetTextHint(AValue);
}

// --- clipboard ---------------------------------------------------------------------------------

void TkxCustomTextEdit::CopyToClipboard() {
  const TkxEditEditingStyle style = GetActiveProperties()->EditingStyle();
  // No partial selection can be made by the user in these styles, so the whole text is copied. The
  // length is then asked of the inner edit, because GetSelLength may answer 0 here.
  if (style == esFixedList || style == esNoEdit) SelectAll();
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner && inner->GetSelLength() > 0) inner->CopyToClipboard();
}

void TkxCustomTextEdit::CutToClipboard() {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (!inner || GetSelLength() == 0) return;
  // In a focused editor PrepareTextInsertion with an empty text serves only as a test: if the
  // remaining text is valid and editing is allowed, the inner edit does the cut itself. Otherwise
  // the text is copied and the selection replaced by nothing.
  if (Focused()) {
    raised_flag keyboard(this, FKeyboardAction, true);
    String newText;
    int caret = 0;
    if (PrepareTextInsertion(String(), newText, caret)) inner->CallDefWndProc(WM_CUT, 0, 0);
  } else {
    inner->CopyToClipboard();
    SetSelText(String());
  }
}

void TkxCustomTextEdit::PasteFromClipboard() {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (!inner || !IsClipboardFormatAvailable(CF_UNICODETEXT)) return;
  // Without a window of its own the editor opens the clipboard for no owner, rather than asking
  // for a handle.
  const String text = clipboard_text(HandleAllocated() ? GetHandle() : nullptr);
  if (Focused()) {
    raised_flag keyboard(this, FKeyboardAction, true);
    String newText;
    int caret = 0;
    // As with cutting, the result is only a test here and the inner edit pastes by itself.
    if (PrepareTextInsertion(text, newText, caret)) inner->CallDefWndProc(WM_PASTE, 0, 0);
  } else {
    SetSelText(text);
  }
}

// --- the inner edit's place and look -----------------------------------------------------------

int TkxCustomTextEdit::GetInnerEditHeight() { return kxFontTextHeight(FInnerEdit->GetControl()->GetFont()); }

void TkxCustomTextEdit::AdjustInnerEditBounds() {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  // Moving the control can lead back here through its own size handling; the flag ends that
  // circle.
  if (!inner || FInnerEditPositionAdjusting) return;
  raised_flag adjusting(this, FInnerEditPositionAdjusting, true);
  const int height = GetInnerEditHeight();
  const TRect r = GetViewInfo()->ClientRect;
  const TRect offsets = ContentParams.Offsets;
  int top;
  switch (GetActiveProperties()->GetAlignment()->GetVert()) {
  case taBottomJustify:
    top = r.Bottom - height - offsets.Bottom;
    break;
  case taVCenter:
    // Centres the text in what the offsets leave. With a box from 0 to 21, offsets of 2 and a
    // height of 13, the top is 0 + 2 + (21 - 13 - 4) / 2 = 4.
    top = r.Top + offsets.Top + (r.Bottom - r.Top - height - offsets.Top - offsets.Bottom) / 2;
    break;
  default:
    top = r.Top + offsets.Top;
    break;
  }
  // Text taller than the box would start above it. With a height of 30 in the same box the centred
  // top is -4 and is raised to 2, so the overflow is at the bottom.
  top = std::max(top, r.Top + offsets.Top);
  const TRect bounds = TRect(r.Left + offsets.Left, top, 0, 0);
  const int width = r.Right - r.Left + 1 - offsets.Left - offsets.Right;
  TWinControl* control = inner->GetControl();
  // The control is moved only if a bound really differs, which spares needless size messages and
  // repaints.
  if (control->GetLeft() != bounds.Left || control->GetTop() != top || control->GetWidth() != width ||
      control->GetHeight() != height)
    control->SetBounds(bounds.Left, top, width, height);
  TRect clip = r;
  // In place, the top and bottom pixel rows are kept out of the clip rectangle.
  if (IsInplace()) {
    ++clip.Top;
    --clip.Bottom;
  } else if (auto* viewInfo = dynamic_cast<TkxCustomTextEditViewInfo*>(GetViewInfo());
             viewInfo && viewInfo->NativeState != 0 && viewInfo->ComboBoxStyle) {
    // The themed combo frame's inner line stays clear of an editable field.
    const TkxEditEditingStyle style = GetActiveProperties()->EditingStyle();
    if (style == esEdit || style == esEditList) {
      --clip.Right;
      --clip.Bottom;
    }
  }
  AlignControls(control, clip);
}

void TkxCustomTextEdit::ClipInnerControlBounds(const TRect& AVisibleRect, TWinControl* AControl,
                                               TkxContainerInnerControlBounds& ABounds) {
  // When the picture shows the text, the inner edit gets an empty rectangle so that it does not
  // cover the drawing.
  if (IsEditClass())
    inherited::ClipInnerControlBounds(AVisibleRect, AControl, ABounds);
  else
    ABounds = {false, TRect()};
}

bool TkxCustomTextEdit::RefreshViewInfo(const TPoint& P, TkxMouseButton AButton, TShiftState AShift,
                                        bool AIsMouseEvent) {
  const bool changed = inherited::RefreshViewInfo(P, AButton, AShift, AIsMouseEvent);
  // The inner edit's look follows the view info, so it is renewed only if that has changed.
  if (changed) UpdateInnerEditAppearance();
  return changed;
}

// The inner edit takes the view info's colours and the style's font without moving.
void TkxCustomTextEdit::UpdateInnerEditAppearance() {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (!inner || FIsCreating) return;
  // Unlocked on both ways out; a lock left behind would pin the inner edit to its place for good.
  inner->LockBounds(true);
  try {
    inherited::AdjustInnerControl();
  } catch (...) {
    inner->LockBounds(false);
    throw;
  }
  inner->LockBounds(false);
}

// A password shown with the default character is drawn anew when the style changes.
void TkxCustomTextEdit::StyleChanged(TObject* AStyle) {
  TkxCustomTextEditProperties* properties = GetProperties() ? GetActiveProperties() : nullptr;
  if (FInnerEdit && !IsDestroying() && !FIsCreating && properties &&
      properties->GetEchoMode() == eemPassword && properties->GetPasswordChar() == 0)
    FInnerEdit->GetControl()->RecreateWnd();
  inherited::StyleChanged(AStyle);
}

// --- messages ----------------------------------------------------------------------------------

void TkxCustomTextEdit::HandleWmSetText(TMessage& AMessage) {
  // The first WM_SETTEXT is turned into a validated text change. One that arrives while that is
  // running goes to the inherited handling; without the flag the two would call each other without
  // end.
  if (FInternalTextSetting) {
    inherited::HandleWindowMessage(AMessage);
    return;
  }
  AMessage.Result = 0;
  raised_flag setting(this, FInternalTextSetting, true);
  const auto* chars = reinterpret_cast<const char16_t*>(AMessage.LParam);
  // A null pointer counts as an empty text. The result is 1 only if the text was accepted, as
  // WM_SETTEXT reports success.
  if (SetMessageText(chars ? String(chars) : String())) AMessage.Result = 1;
}

void TkxCustomTextEdit::HandleWmGetText(TMessage& AMessage) {
  auto* buffer = reinterpret_cast<char16_t*>(AMessage.LParam);
  // The size includes the closing zero. For "Hello" and a size of 4 the buffer receives "Hel" and
  // a zero, and the result is 3.
  const auto size = static_cast<std::size_t>(AMessage.WParam);
  if (size < 1 || !buffer) {
    AMessage.Result = 0;
    return;
  }
  String text;
  GetMessageText(text);
  if (text.size() > size - 1) text.resize(size - 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  AMessage.Result = static_cast<LRESULT>(text.size());
}

void TkxCustomTextEdit::HandleWmClear() {
  // A read-only editor, or one without available data, ignores the message.
  if (GetActiveProperties()->GetReadOnly() || !GetDataBinding()->GetIsDataAvailable()) return;
  raised_flag keyboard(this, FKeyboardAction, true);
  ClearSelection();
}

void TkxCustomTextEdit::HandleWindowMessage(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_SETTEXT:
    HandleWmSetText(AMessage);
    return;
  case WM_GETTEXT:
    HandleWmGetText(AMessage);
    return;
  case WM_GETTEXTLENGTH: {
    String text;
    GetMessageText(text);
    AMessage.Result = static_cast<LRESULT>(text.size());
    return;
  }
  case WM_CLEAR:
    HandleWmClear();
    return;
  case WM_SETFOCUS: {
    // The inner edit needs a window before the inherited handling can pass the focus to it. It is
    // not created while this editor's own window is being destroyed.
    if (!IsInplace() && FInnerEdit && !FControlState.Contains(csDestroyingHandle))
      FInnerEdit->GetControl()->HandleNeeded();
    detail::object_watch life(this);
    inherited::HandleWindowMessage(AMessage);
    if (life.alive()) SelectOnEntry();
    return;
  }
  case WM_COMMAND: {
    // The inner edit's change reaches OnChange, whose handler may free the editor.
    detail::object_watch self(this);
    inherited::HandleWindowMessage(AMessage);
    if (!self.alive()) return;
    const WORD code = HIWORD(AMessage.WParam);
    // LParam carries the sender's window, so notifications of other child controls end here. The
    // handle is tested first so that GetHandle is not called for a window that does not exist.
    if (!FInnerEdit || !FInnerEdit->GetControl()->HandleAllocated() ||
        reinterpret_cast<HWND>(AMessage.LParam) != FInnerEdit->GetControl()->GetHandle())
      return;
    // The spell checker is told after the inherited handling, when the editor has already dealt
    // with the change.
    if (code == EN_CHANGE)
      SpellCheckerTextChanged();
    else if (code == EN_HSCROLL || code == EN_VSCROLL)
      SpellCheckerLayoutChanged();
    return;
  }
  default:
    break;
  }
  inherited::HandleWindowMessage(AMessage);
}

// The focus reached the inner edit with its AutoSelect switched off (SafelySetFocus): entered by
// the keyboard or from code the text is selected all the same, as AutoSelect promises; a click
// places the caret instead, as the platform's edit does.
void TkxCustomTextEdit::SelectOnEntry() {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  // GetKeyState is negative while the key or button is down, so a held left button means the focus
  // came by a click.
  if (!inner || !inner->GetAutoSelect() || GetKeyState(VK_LBUTTON) < 0) return;
  TWinControl* control = inner->GetControl();
  // Selects only if the focus really ended up in the inner edit, since a handler may have moved it
  // elsewhere.
  if (control->HandleAllocated() && GetFocus() == control->GetHandle()) SelectAll();
}

void TkxCustomTextEdit::DefaultHandler(TMessage& AMessage) {
  // Stopped here because the platform's default handling would pass the message on to the parent
  // window.
  if (AMessage.Msg == WM_CONTEXTMENU) return;
  inherited::DefaultHandler(AMessage);
}

bool TkxCustomTextEdit::DoInnerControlDefaultHandler(TMessage& AMessage) {
  // Runs before the inner edit handles the message, so a paint seen here has not happened yet;
  // that is why the redraw is posted and not done at once.
  ObserveInnerEditMessage(AMessage);
  return inherited::DoInnerControlDefaultHandler(AMessage);
}

void TkxCustomTextEdit::HandleFocusExit() {
  detail::object_watch self(this);
  inherited::HandleFocusExit();
  // A found item is marked only while the editor has the focus.
  if (self.alive()) SetFindSelection(false);
}

void TkxCustomTextEdit::FocusAndSelect() {
  SetSelStart(0);
  inherited::FocusAndSelect();
}

void TkxCustomTextEdit::GetEditSizeProperties(TkxEditSizeProperties& AProperties) {
  if (GetViewInfo()) AProperties = {-1, 1, -1};
}

// The value of a dialog closed with OK is validated on the way: its handler may free the editor.
void TkxCustomTextEdit::FocusChanged() {
  detail::object_watch self(this);
  inherited::FocusChanged();
  if (self.alive() && FInnerEdit) FInnerEdit->GetControl()->Invalidate();
}

bool TkxCustomTextEdit::IsCharAccepted(WideChar AChar) {
  // The valid characters of the properties can only widen what the inherited test accepts, not
  // narrow it.
  return inherited::IsCharAccepted(AChar) || GetActiveProperties()->GetValidChars().Contains(AChar);
}

// While a key activates the editor in place, entering selects the text instead of passing the
// focus message on.
void TkxCustomTextEdit::InnerEditWindowHook(TMessage& AMessage) {
  if (AMessage.Msg == WM_SETFOCUS) {
    if (IkxInnerTextEdit* inner = GetInnerTextEdit())
      if (inner->GetAutoSelect()) inner->SelectAll();
    return;
  }
  inherited::InnerEditWindowHook(AMessage);
}

// The focus message the hook kept from the inner edit is delivered now, without selecting the
// text the key has just typed.
void TkxCustomTextEdit::UnhookInnerEditWindowProc() {
  inherited::UnhookInnerEditWindowProc();
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (!inner || !inner->GetControl()->HandleAllocated()) return;
  // Remembered and put back on both ways out, or the inner edit would stop selecting its text on
  // later entries.
  const bool autoSelect = inner->GetAutoSelect();
  inner->SetAutoSelect(false);
  try {
    SendMessageW(inner->GetControl()->GetHandle(), WM_SETFOCUS, 0, 0);
  } catch (...) {
    inner->SetAutoSelect(autoSelect);
    throw;
  }
  inner->SetAutoSelect(autoSelect);
}

void TkxCustomTextEdit::SetScrollBarsParameters(bool AIsScrolling) {
  inherited::SetScrollBarsParameters(AIsScrolling);
  // Scrolling changes the first visible character, which the spell checker needs for placing its
  // marks.
  CheckSpellCheckerState();
}

int TkxCustomTextEdit::GetTextBaseLine() {
  auto* viewInfo = dynamic_cast<TkxCustomTextEditViewInfo*>(GetViewInfo());
  return viewInfo ? viewInfo->GetTextBaseLine() : 0;
}

// --- the spell checker's bookkeeping -------------------------------------------------------------

bool TkxCustomTextEdit::CanSpellCheck() {
  // Text with any other echo mode, such as a password, is left out, and so is text that cannot be
  // edited.
  return GetActiveProperties()->GetEchoMode() == eemNormal && GetActiveProperties()->IsEditable();
}

// A focused editor keeps the change pending, and one used in place does not post by itself.
bool TkxCustomTextEdit::CanPostSpellCheckChange() { return !IsInplace() && CanPostEditValue() && !Focused(); }

void TkxCustomTextEdit::SpellCheckerRedraw() {
  if (kxSpellChecker && FInnerEdit) kxSpellChecker->Redraw(FInnerEdit->GetControl());
}

void TkxCustomTextEdit::SpellCheckerLayoutChanged() {
  // Recorded even when there is no spell checker. CheckSpellCheckerState compares with this index
  // and would otherwise report the same scrolling again and again.
  if (IkxInnerTextEdit* inner = GetInnerTextEdit())
    FLastFirstVisibleCharIndex = inner->GetFirstVisibleCharIndex();
  if (kxSpellChecker) kxSpellChecker->LayoutChanged();
}

void TkxCustomTextEdit::SpellCheckerSelectionChanged() {
  if (kxSpellChecker) kxSpellChecker->SelectionChanged();
}

void TkxCustomTextEdit::SpellCheckerTextChanged() {
  if (kxSpellChecker) kxSpellChecker->TextChanged();
}

void TkxCustomTextEdit::CheckSpellCheckerState() {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (!inner || !inner->GetControl()->HandleAllocated()) return;
  // Scrolling is reported first and ends the check. The stored selection is then left as it was,
  // so a selection change that came with it is found at the next check.
  if (inner->GetFirstVisibleCharIndex() != FLastFirstVisibleCharIndex) {
    SpellCheckerLayoutChanged();
    return;
  }
  if (inner->GetSelStart() == FLastSelPosition && inner->GetSelLength() == FLastSelLength) return;
  FLastSelPosition = inner->GetSelStart();
  FLastSelLength = inner->GetSelLength();
  SpellCheckerSelectionChanged();
}

void TkxCustomTextEdit::ObserveInnerEditMessage(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_SIZE:
  case WM_SETFONT:
    SpellCheckerLayoutChanged();
    break;
  case WM_SETFOCUS:
    if (kxSpellChecker) kxSpellChecker->FocusEntered(FInnerEdit->GetControl());
    break;
  case WM_KILLFOCUS:
    if (kxSpellChecker) kxSpellChecker->FocusLeft();
    break;
  case EM_UNDO:
  case WM_UNDO:
    if (kxSpellChecker) kxSpellChecker->Undo();
    break;
  // An edit control sends no notification when only the selection moves, so the state is compared
  // after each key or button release.
  case WM_KEYUP:
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
  case WM_MBUTTONUP:
    CheckSpellCheckerState();
    break;
  // The edit also draws outside WM_PAINT, for instance while typing, and then asks for its
  // colours; those requests serve as a sign that the marks need drawing again.
  case WM_PAINT:
  case WM_CTLCOLOREDIT:
  case CN_CTLCOLOREDIT:
    PostSpellCheckerRedraw();
    break;
  case kxSpellCheckerRedrawMessage:
    // Requests queued meanwhile are one redraw.
    MessagesControllerInstance()->KillMessages(FInnerEdit->GetControl()->GetHandle(), kxSpellCheckerRedrawMessage);
    SpellCheckerRedraw();
    break;
  default:
    break;
  }
}

void TkxCustomTextEdit::PostSpellCheckerRedraw() {
  // The request goes to the inner edit's own window, so it comes back through
  // ObserveInnerEditMessage after the messages sent before it have been handled.
  if (FInnerEdit && FInnerEdit->GetControl()->HandleAllocated())
    PostMessageW(FInnerEdit->GetControl()->GetHandle(), kxSpellCheckerRedrawMessage, 0, 0);
}

void TkxCustomTextEdit::SetTextBySpellChecker(const String& AText, bool APost) {
  {
    // Makes SetSelText treat the replacement as user input even without the focus, with the length
    // limit and the edit permission that go with it.
    raised_flag bySpellChecker(this, FIsChangeBySpellChecker, true);
    SetSelText(AText);
    if (APost && CanPostSpellCheckChange()) {
      LockChangeEvents(true);
      try {
        // Posting works on the edit value, so the corrected text has to be stored as the value
        // first. Both steps run under one lock of the change events.
        StoreDisplayTextAsEditValue();
        InternalPostEditValue(false);
      } catch (...) {
        LockChangeEvents(false);
        throw;
      }
      LockChangeEvents(false);
    }
  }
  SetModifiedAfterEnter(true);
}

// A direct call: a message carrying a pointer could come from any sender.
void TkxCustomTextEdit::ReplaceBySpellChecker(const String& AText, int ASelStart, int ASelLength,
                                              int ACaretPos) {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (!inner || !inner->GetControl()->HandleAllocated()) return;
  raised_flag bySpellChecker(this, FIsChangeBySpellChecker, true);
  // The word is selected only to be replaced, so the selection is hidden meanwhile and the setting
  // restored on both ways out.
  const bool hideSelection = inner->GetHideSelection();
  inner->SetHideSelection(true);
  try {
    SetSelStart(ASelStart);
    SetSelLength(ASelLength);
    // The inner edit replaces the word itself and PrepareTextInsertion is not involved. TRUE lets
    // the user undo the replacement.
    SendMessageW(inner->GetControl()->GetHandle(), EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(AText.c_str()));
    // Comes last, because the replacement moves the caret to the end of the inserted text.
    SetSelStart(ACaretPos);
  } catch (...) {
    inner->SetHideSelection(hideSelection);
    throw;
  }
  inner->SetHideSelection(hideSelection);
}
