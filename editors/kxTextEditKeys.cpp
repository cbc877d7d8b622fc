// The text editor's keys, wheel and lookup items: typing completes the text from the items, Enter
// takes a found item, and editors that allow it step through the items by key and wheel.

#include "controls/kxControlsRoutines.h"
#include "editors/kxTextEdit.h"
#include "editors/kxTextEditLookupData.h"
#include "editors/kxVariants.h"
#include "platform/win/winuser.h"

namespace {

bool is_high_surrogate(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool is_low_surrogate(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// The last character goes, a surrogate pair as one; an empty text stays empty.
void remove_last_char(String& AText) {
  if (AText.empty()) return;
  const std::size_t size = AText.size();
  // The size test comes first, so the character before the last is read just when there is one; a
  // lone low surrogate goes as a single unit.
  const bool pair = size >= 2 && is_low_surrogate(AText[size - 1]) && is_high_surrogate(AText[size - 2]);
  AText.resize(size - (pair ? 2 : 1));
}

bool is_list_style(TkxEditEditingStyle AStyle) { return AStyle == esEditList || AStyle == esFixedList; }

} // namespace

// --- lookup items as the editor's value ----------------------------------------------------------

IkxTextEditLookupData* TkxCustomTextEdit::GetILookupData() const {
  // The cast gives null both for a missing FLookupData and for one that does not implement the
  // interface.
  return dynamic_cast<IkxTextEditLookupData*>(FLookupData);
}

// A null or empty key stands for no item and gives -1; another key is read as the index itself.
int TkxCustomTextEdit::LookupKeyToItemIndex(const Variant& AKey) {
  if (AKey.IsNull() || AKey.IsEmpty()) return -1;
  return AKey.AsInteger();
}

// The item's text goes through PrepareEditValue, so the result can be compared with the editor's
// value by kxVariantsMatch. Without lookup data an empty text is prepared instead.
Variant TkxCustomTextEdit::LookupKeyToEditValue(const Variant& AKey) {
  IkxTextEditLookupData* lookupData = GetILookupData();
  Variant value;
  PrepareEditValue(lookupData ? lookupData->GetDisplayText(AKey) : String(), value, InternalFocused());
  return value;
}

int TkxCustomTextEdit::GetItemIndex() {
  IkxTextEditLookupData* lookupData = GetILookupData();
  return lookupData ? LookupKeyToItemIndex(lookupData->GetCurrentKey()) : -1;
}

// The lookup data is moved first, and the edit value is then derived from the key it really holds,
// not from AValue. Both locks are released just on an editor that is still alive, also when an
// exception passes through.
void TkxCustomTextEdit::SetItemIndex(int AValue) {
  IkxTextEditLookupData* lookupData = GetILookupData();
  if (!lookupData) return;
  const int oldIndex = GetItemIndex();
  // The change events raised on the way may free the editor: it stops there.
  detail::object_watch self(this);
  LockClick(true);
  try {
    lookupData->SetCurrentKey(ItemIndexToLookupKey(AValue));
    if (!self.alive()) return;
    const Variant value = LookupKeyToEditValue(lookupData->GetCurrentKey());
    // An equal value is not written again. The write runs with the lookup text reaction locked:
    // the text comes from the current item, so there is no need to search for its item.
    if (!kxVariantsMatch(GetEditValue(), value)) {
      LockLookupDataTextChanged();
      try {
        SetEditValue(value);
      } catch (...) {
        if (self.alive()) UnlockLookupDataTextChanged();
        throw;
      }
      if (!self.alive()) return;
      UnlockLookupDataTextChanged();
    }
  } catch (...) {
    if (self.alive()) LockClick(false);
    throw;
  }
  LockClick(false);
  // The index is read back instead of being compared with AValue. With ten items and item 3
  // current, a key of 12 is refused by TkxCustomTextEditLookupData, the index stays 3, and the
  // click is not raised.
  if (GetItemIndex() == oldIndex) return;
  SetEditModified(false);
  Click();
}

TObject* TkxCustomTextEdit::GetItemObject() {
  const int index = GetItemIndex();
  // Index -1 has no object, so the items are not asked for it.
  return index == -1 ? nullptr : GetActiveProperties()->GetLookupItems()->GetObject(index);
}

void TkxCustomTextEdit::SetItemObject(TObject* AValue) {
  SetItemIndex(GetActiveProperties()->GetLookupItems()->IndexOfObject(AValue));
}

void TkxCustomTextEdit::HandleLookupSelectItem(TObject*) {
  IkxTextEditLookupData* lookupData = GetILookupData();
  const Variant value = LookupKeyToEditValue(lookupData->GetCurrentKey());
  // Compared before anything is written, because the result decides both whether edit mode is
  // needed and whether the editor counts as modified afterwards.
  const bool changed = !kxVariantsMatch(value, GetEditValue());
  detail::object_watch self(this);
  // Edit mode is requested just for a real change. A refusal, or a handler that freed the editor,
  // ends the method before any state is saved or locked, so there is nothing to undo.
  if (changed && (!DoEditing() || !self.alive())) return;
  SaveModifiedState();
  LockLookupDataTextChanged();
  try {
    SetInternalEditValue(value);
  } catch (...) {
    if (self.alive()) {
      UnlockLookupDataTextChanged();
      RestoreModifiedState();
    }
    throw;
  }
  if (!self.alive()) return;
  UnlockLookupDataTextChanged();
  RestoreModifiedState();
  // Set after RestoreModifiedState, so that the restored state does not cover the mark for the
  // user's choice.
  if (changed) SetModifiedAfterEnter(true);
  SelectAll();
  ShortRefreshContainer(false);
}

void TkxCustomTextEdit::ValidateDisplayText(Variant& ADisplayValue, String& AErrorText, bool& AError) {
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  IkxTextEditLookupData* lookupData = GetILookupData();
  if (properties->SupportsValidation() && properties->EditingStyle() == esEdit && properties->UseLookupData() &&
      lookupData && FFindSelection) {
    // While a found item is completed in a free-text editor, a text that differs from it by letter
    // case alone takes the item's spelling: "apple" is validated as "Apple". Another text goes to
    // the inherited validation unchanged.
    const String item = lookupData->GetDisplayText(lookupData->GetCurrentKey());
    if (kxTextEquals(VarToStr(ADisplayValue), item, false)) ADisplayValue = item;
  }
  inherited::ValidateDisplayText(ADisplayValue, AErrorText, AError);
}

// --- stepping through the items ------------------------------------------------------------------

// OnClick, a validation or posting handler, or the change events at the end may free the editor.
void TkxCustomTextEdit::ScrollLookupItems(TkxEditLookupDataGoDirection ADirection) {
  IkxTextEditLookupData* lookupData = GetILookupData();
  detail::change_events_lock locked(this);
  detail::owned_flag_scope scrolling(this, FLookupItemsScrolling, true);
  // Kept to tell afterwards whether the step reached another item.
  const Variant oldKey = lookupData->GetCurrentKey();
  LockClick(true);
  try {
    lookupData->Go(ADirection, false);
  } catch (...) {
    if (locked.Alive()) LockClick(false);
    throw;
  }
  if (!locked.Alive()) return;
  LockClick(false);
  // At the last item a step to the next one goes nowhere, because Go is called without wrapping;
  // the key is then unchanged and neither the click nor the posting follows.
  if (kxVariantsMatch(lookupData->GetCurrentKey(), oldKey)) return;
  MarkModifiedAndClick();
  // The click handlers have just run, so the editor is tested again before its members are used.
  // Validation comes last, since it may raise messages and is needed just for an immediate post.
  if (locked.Alive() && CanPostEditValue() && GetActiveProperties()->GetImmediatePost() && ValidateEdit(true))
    InternalPostEditValue(false);
}

bool TkxCustomTextEdit::KeyNeedsEditMode(WORD AKey, TShiftState AShift) {
  // Delete changes the text and so needs edit mode whatever the inherited answer is.
  const bool result = inherited::KeyNeedsEditMode(AKey, AShift) || AKey == VK_DELETE;
  IkxTextEditLookupData* lookupData = GetILookupData();
  if (!GetActiveProperties()->UseLookupData() || !lookupData || lookupData->IsEmpty() || !CanScrollLookupItems(false))
    return result;
  // For the stepping keys this answer replaces the inherited one: with a popup window open they do
  // not need edit mode here.
  if (AKey == VK_PRIOR || AKey == VK_NEXT) return !HasPopupWindow();
  // Alt with Up or Down is not a step through the items, so it does not ask for edit mode.
  if (AKey == VK_UP || AKey == VK_DOWN) return !HasPopupWindow() && !AShift.Contains(ssAlt);
  return result;
}

bool TkxCustomTextEdit::DoMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos) {
  if (inherited::DoMouseWheel(AShift, AWheelDelta, AMousePos)) return true;
  IkxTextEditLookupData* lookupData = GetILookupData();
  const bool taken = CanScrollLookupItems(true) && !HasPopupWindow() && GetActiveProperties()->UseLookupData() &&
                     lookupData && !lookupData->IsEmpty() && CanUseMouseWheel(AShift);
  // A refused edit mode stops the step but not the result: the wheel still counts as used. A
  // positive delta, the wheel turned away from the user, goes to the previous item.
  if (taken && DoEditing()) ScrollLookupItems(AWheelDelta > 0 ? egdPrev : egdNext);
  return taken;
}

// --- keys ----------------------------------------------------------------------------------------

void TkxCustomTextEdit::HandleKeyPress(WideChar& AKey) {
  // Escape (0x1B) with no popup window open. The flag is cleared before the inherited handler
  // runs, so that handler already meets it cleared.
  if (AKey == 0x1B && FIsKeyPressHandled && !HasPopupWindow()) FIsPopupWindowJustClosed = false;
  inherited::HandleKeyPress(AKey);
}

void TkxCustomTextEdit::ProcessKeyDown(WORD& AKey, TShiftState AShift) {
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  const TkxEditEditingStyle style = properties->EditingStyle();
  // In a fixed list these keys have no text to edit. They end the search selection and are used up
  // before the inherited handling sees them.
  if (style == esFixedList && !IsClearOrClickKey(AKey, AShift) &&
      (AKey == VK_LEFT || AKey == VK_RIGHT || AKey == VK_DELETE)) {
    SetFindSelection(false);
    // The notification needs the key code, so it comes before the key is zeroed.
    NotifyAfterKeyDown(AKey, AShift);
    AKey = 0;
    return;
  }
  // The key's handlers may free the editor: the key is then used up and nothing more is done.
  detail::object_watch self(this);
  const auto gone = [&] {
    if (self.alive()) return false;
    AKey = 0;
    return true;
  };
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  // Held while the key is handled; the last line of the method drops it if the key has not been
  // used up.
  if (inner) inner->SetInternalUpdating(true);
  // The key and the search state are copied because the inherited handler can change both, and the
  // Enter test below depends on how they were when the key arrived.
  const WORD key0 = AKey;
  const bool findSelection0 = FFindSelection;
  inherited::ProcessKeyDown(AKey, AShift);
  if (gone()) return;
  IkxTextEditLookupData* lookupData = GetILookupData();
  if (kxAdjustKeyCode(key0) == VK_RETURN && NeedSelectItemOnEnter(findSelection0)) {
    // Makes the highlighted item the current one. It may raise the selection event, so the editor
    // is checked again before its text is selected.
    if (lookupData) lookupData->SelectItem();
    if (gone()) return;
    SelectAll();
  }
  // The virtual key codes from Page Up (0x21) to Delete (0x2E) take in the paging, Home, End and
  // arrow keys; others in the range, such as Insert, fall to the default case.
  if (AKey >= VK_PRIOR && AKey <= VK_DELETE) {
    switch (AKey) {
    case VK_LEFT:
    case VK_RIGHT:
      SetFindSelection(false);
      break;
    case VK_DELETE:
      // In an edit list Delete is used up, so it cannot leave a text that matches no item. In
      // other styles it goes on and just ends the search selection.
      if (style == esEditList) {
        NotifyAfterKeyDown(AKey, AShift);
        AKey = 0;
        if (gone()) return;
      } else {
        SetFindSelection(false);
      }
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: {
      const bool homeOrEnd = AKey == VK_HOME || AKey == VK_END;
      // Outside a fixed list Home and End belong to the caret and do not step through the items.
      if (homeOrEnd && style != esFixedList) break;
      if (properties->UseLookupData() && lookupData && CanScrollLookupItems(false) && !lookupData->IsEmpty()) {
        const bool ctrl = AShift.Contains(ssCtrl);
        TkxEditLookupDataGoDirection direction = egdBegin;
        switch (AKey) {
        case VK_PRIOR:
          // Ctrl turns a page step into a jump to the first or last item.
          direction = ctrl ? egdBegin : egdPageUp;
          break;
        case VK_NEXT:
          direction = ctrl ? egdEnd : egdPageDown;
          break;
        case VK_END:
          direction = egdEnd;
          break;
        case VK_UP:
          direction = egdPrev;
          break;
        case VK_DOWN:
          direction = egdNext;
          break;
        default:
          // Home gets here, and just in a fixed list.
          direction = egdBegin;
          break;
        }
        ScrollLookupItems(direction);
        AKey = 0;
        if (gone()) return;
      }
      if (homeOrEnd) break;
      // With no inner edit or a single-line one the key is used up even if there were no items to
      // step through. A multi-line edit keeps an unused key for moving the caret between lines. A
      // key already zeroed by the step is not notified.
      if (!inner || !inner->GetMultiLine()) {
        if (AKey != 0) NotifyAfterKeyDown(AKey, AShift);
        AKey = 0;
        if (gone()) return;
      }
      break;
    }
    default:
      break;
    }
  }
  // With nothing selected End leaves the search. A completed tail that is still selected keeps it
  // going.
  if (AKey == VK_END && GetSelLength() == 0 && style != esFixedList) SetFindSelection(false);
  if (AKey != 0 && inner) inner->SetInternalUpdating(false);
}

void TkxCustomTextEdit::ProcessKeyPress(WideChar& AKey) {
  IkxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner) inner->SetInternalUpdating(true);
  inherited::ProcessKeyPress(AKey);
  if (AKey == 0) return;
  // The searches below lock the text reaction without unlocking it themselves, so each character
  // that gets past the inherited handler starts by clearing the lock.
  FLookupDataTextChangedLocked = false;
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  const TkxEditEditingStyle style = properties->EditingStyle();
  IkxTextEditLookupData* lookupData = GetILookupData();
  const bool useLookup = properties->UseLookupData() && lookupData;
  // The list styles search as one types in any case; free text does so if the property asks for
  // it.
  const bool incremental =
      is_list_style(style) || (style == esEdit && properties->GetIncrementalSearch());
  // A found item's text raises the change events and OnClick follows: a handler that frees the
  // editor takes the key with it.
  detail::object_watch self(this);
  bool found = false;
  {
    detail::owned_flag_scope keyboard(this, FKeyboardAction, true);
    // Without a fixed-list selection there is no typed prefix to shorten, so Backspace just ends
    // the search.
    if (style == esFixedList && AKey == 8 && !properties->GetFixedListSelection()) {
      AKey = 0;
      SetFindSelection(false);
    }
    const Variant key0 = useLookup ? lookupData->GetCurrentKey() : Variant();
    const bool findSelection0 = FFindSelection;
    auto clickOnChange = [&] {
      // Compared with the key held before the search, so a search that ends on the same item
      // raises no click.
      if (useLookup && !kxVariantsMatch(lookupData->GetCurrentKey(), key0)) MarkModifiedAndClick();
    };
    auto locate = [&](String& AText) { return self.alive() && LocateTypedText(AText); };
    auto search = [&] {
      if (AKey == 8 && useLookup && incremental) {
        String text;
        GetEditDisplayText(text);
        if (style == esEditList && !text.empty() && !FFindSelection) {
          // Selects from the caret to the end, so Backspace shortens the part before the caret.
          // "Apple" with the caret at 3 gets a selection of 2; the typed part is "App", and the
          // search goes on with "Ap".
          SetSelLength(static_cast<int>(text.size()) - GetSelStart());
          SetFindSelection(true);
        }
        if (FFindSelection) {
          // The typed prefix loses its last character; an empty one stays empty, which ends
          // the search as an empty text does.
          const auto typed = static_cast<std::size_t>(
              std::max(0, static_cast<int>(text.size()) - std::max(0, GetSelLength())));
          String prefix = text.substr(0, std::min(typed, text.size()));
          remove_last_char(prefix);
          LockLookupDataTextChanged();
          found = locate(prefix);
        }
        if (style == esFixedList) AKey = 0;
      } else if (useLookup && kxIsNonControlChar(AKey)) {
        String text;
        GetEditDisplayText(text);
        const int length = static_cast<int>(text.size());
        // Clamped so that the substring and insert positions below stay inside the text.
        const int selStart = std::clamp(GetSelStart(), 0, length);
        const int selLength = GetSelLength();
        // In free text a bare caret in the middle of the text does not start a completion; the
        // character is then inserted as usual.
        const bool mayExtend = is_list_style(style) || (selLength == 0 && selStart == length) ||
                               FFindSelection || selLength > 0;
        if (incremental && mayExtend) {
          LockLookupDataTextChanged();
          const String typed(1, AKey);
          if (selLength >= 1) {
            // The character replaces the selection and what follows it: "Apple" with "ple"
            // selected and "r" typed gives "Apr".
            text = text.substr(0, static_cast<std::size_t>(selStart)) + typed;
          } else if (style != esFixedList) {
            text.insert(static_cast<std::size_t>(selStart), typed);
          } else if (FFindSelection) {
            // The whole shown text is extended first; if no item begins with it, the search
            // restarts from the new character alone.
            text += typed;
            found = locate(text);
            if (!found) text = typed;
          } else {
            text = typed;
          }
          if (!found) found = locate(text);
          if (!self.alive()) return;
          // A second chance for a fixed list without selection: when the longer text fails, the
          // character is tried as the start of a new search.
          if (style == esFixedList && !properties->GetFixedListSelection() && !found) {
            text = typed;
            found = locate(text);
            if (!self.alive()) return;
          }
        }
        if (is_list_style(style) && !found) {
          // A list style accepts no character that leads to no item. The failed search has cleared
          // FFindSelection, so it is set again where the text on display still belongs to a
          // search.
          AKey = 0;
          if (style == esEditList) {
            String current;
            GetEditDisplayText(current);
            if (!current.empty()) SetFindSelection(true);
          } else if (properties->GetFixedListSelection() && findSelection0) {
            SetFindSelection(true);
          }
        }
      }
    };
    LockClick(true);
    try {
      search();
    } catch (...) {
      if (self.alive()) {
        LockClick(false);
        clickOnChange();
      }
      throw;
    }
    if (self.alive()) {
      // The lock goes before the click is raised, so that the change of item is reported once,
      // after the search.
      LockClick(false);
      clickOnChange();
    }
    if (!self.alive()) {
      AKey = 0;
      return;
    }
  }
  // LocateTypedText has already written the text with the character in it; letting the key through
  // would enter it twice.
  if (found) AKey = 0;
  if (AKey != 0 && inner) inner->SetInternalUpdating(false);
}

// The new text's change events may free the editor: nothing is found then.
bool TkxCustomTextEdit::LocateTypedText(String& AText) {
  IkxTextEditLookupData* lookupData = GetILookupData();
  // A copy is searched, because Locate may rewrite the text to the item's letter case; the
  // caller's text takes that over just on a hit.
  String text = AText, tail;
  const bool found = lookupData->Locate(text, tail, false);
  if (found) AText = text;
  FFindSelection = found;
  detail::object_watch self(this);
  if (AText.empty()) {
    // An emptied text clears the display, except in a fixed list, which keeps showing its item.
    if (GetActiveProperties()->EditingStyle() != esFixedList) SetInternalDisplayValue(String());
    if (!self.alive()) return false;
    FFindSelection = false;
  }
  if (found) {
    // The typed part is followed by the rest of the item, and the rest is selected so that the
    // next character replaces it. For "Ap" and "Apple" the selection starts at 2 and has length 3.
    GetDataBinding()->SetDisplayValue(AText + tail);
    if (!self.alive()) return false;
    SetSelStart(static_cast<int>(AText.size()));
    SetSelLength(static_cast<int>(tail.size()));
  }
  UpdateDrawValue();
  return found;
}
