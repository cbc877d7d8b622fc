// The mode every mask editor has and the standard mode: the fixed cells of a standard edit mask,
// one character each, the caret shown as a one-cell selection (the overwrite cell).

#include <algorithm>

#include "editors/kxMaskEdit.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/winuser.h"

// Edits text against a standard mask cell by cell: character i of the editor's text belongs to
// item i of the compiled FMask. Compile has to succeed before the keys can work, and a mode made
// without an editor can still format and check text for a properties object. PressSymbol writes
// one cell in place and relies on PressDelete to blank a wider selection and on PressRight to step
// over literals. The key handlers change the editor's text and selection themselves and return
// false; the arrow, Home and End handlers return true while FShiftOn is set.
KX_CLASS_INFO(TkxMaskEditCustomMode) {}
KX_CLASS_INFO(TkxMaskEditStandardMode) {}

// An empty mask counts as blank too, because all_of is true for an empty range.
bool IsBlankMask(const String& AMask) {
  return std::all_of(AMask.begin(), AMask.end(), [](Char c) { return kxIsSeparatorChar(c); });
}

// --- TkxMaskEditCustomMode ------------------------------------------------------------------------

TkxMaskEditCustomMode::TkxMaskEditCustomMode(TkxCustomMaskEdit* AEdit, TkxCustomMaskEditProperties* AProperties)
    : FProperties(AEdit ? nullptr : AProperties), FEdit(AEdit) {}

bool TkxMaskEditCustomMode::IsEditorBound() {
  return FEdit && FEdit->GetInnerEdit() && !FEdit->IsDestroying();
}

// An editor's active properties win and are asked for anew each time, which is why the constructor
// keeps AProperties only when there is no editor.
TkxCustomMaskEditProperties* TkxMaskEditCustomMode::ActiveMaskProperties() {
  return FEdit ? FEdit->GetActiveProperties() : FProperties;
}

void TkxMaskEditCustomMode::BeepOnError() {
  if (ActiveMaskProperties()->GetBeepOnError()) MessageBeep(0);
}

void TkxMaskEditCustomMode::SynchronizeEditValue() {
  if (!IsEditorBound()) return;
  String text;
  // Text the user has changed is reformatted as it stands; otherwise the edit value is the source
  // and the properties turn it into display text.
  if (FEdit->GetModifiedAfterEnter()) {
    text = GetFormattedText(FEdit->GetEditText(), true);
  } else {
    Variant display;
    ActiveMaskProperties()->PrepareDisplayValue(FEdit->GetEditValue(), display, FEdit->InternalFocused());
    text = VarToStr(display);
  }
  FEdit->SetInnerEditDisplayValue(text);
}

// --- TkxMaskEditStandardMode: the cells ------------------------------------------------------------

TkxMaskEditStandardMode::TkxMaskEditStandardMode(TkxCustomMaskEdit* AEdit,
                                                 TkxCustomMaskEditProperties* AProperties)
    : TkxMaskEditCustomMode(AEdit, AProperties), FMask(new TkxStandardMask) {}

TkxMaskEditStandardMode::~TkxMaskEditStandardMode() { delete FMask; }

// An index outside the mask is simply not a literal, so the scanning loops may test positions next
// to either end.
bool TkxMaskEditStandardMode::IsLiteralCell(int AIndex) const {
  return AIndex >= 0 && AIndex < FMask->GetCount() &&
         dynamic_cast<TkxStandardMaskLiteralItem*>(FMask->GetItem(AIndex)) != nullptr;
}

// Returns the item count when the mask holds literals only.
int TkxMaskEditStandardMode::FirstMaskCell() const {
  int i = 0;
  while (i < FMask->GetCount() && IsLiteralCell(i)) ++i;
  return i;
}

void TkxMaskEditStandardMode::Compile(const String& AMask) {
  FEditMask = AMask;
  FCompiled = false;
  if (IsBlankMask(AMask)) return;
  FMask->Compile(AMask);
  // Set only after FMask->Compile has returned, so a mask that throws leaves the mode uncompiled.
  FCompiled = true;
  FNeedUpdateEditValue = !IsEditorBound();
}

String TkxMaskEditStandardMode::GetEmptyString() { return FCompiled ? FMask->EmptyString() : String(); }

String TkxMaskEditStandardMode::GetFormattedText(const String& AText, bool AMatchForBlanksAndLiterals) {
  String text = AText;
  FMask->Format(text, true, AMatchForBlanksAndLiterals);
  return text;
}

String TkxMaskEditStandardMode::GetUpdatedText(const String& AText, bool AMatchForBlanksAndLiterals) {
  if (FMask->GetCount() == 0) return AText;
  String text = AText;
  FMask->Format(text, ActiveMaskProperties()->GetCharCase() == ecNormal, AMatchForBlanksAndLiterals);
  FMask->Format2(text);
  return text;
}

bool TkxMaskEditStandardMode::IsFullValidText(const String& AText) {
  String text = AText;
  if (FMask->IsFullValid(text)) return true;
  // With IgnoreMaskBlank an untouched mask also passes: the text must equal what formatting an
  // empty string gives.
  return ActiveMaskProperties()->GetIgnoreMaskBlank() && AText == GetFormattedText(String(), true);
}

// Leading literals count as the beginning: with one of them the first mask cell is 1, so starts 0
// and 1 both qualify. A selection of two or more cells qualifies only with the caret at its left
// end.
bool TkxMaskEditStandardMode::IsCursorBegin() {
  const int selStart = FEdit->GetSelStart();
  return selStart <= FirstMaskCell() && (FEdit->GetSelLength() < 2 || FEdit->GetCursorPos() == selStart);
}

bool TkxMaskEditStandardMode::IsCursorEnd() {
  return FEdit->GetSelStart() == static_cast<int>(FEdit->GetEditText().size());
}

// Turns a bare caret into the overwrite cell; an existing selection stays as it is.
void TkxMaskEditStandardMode::LMouseDown() {
  if (!FEdit || !FEdit->HandleAllocated() || !FCompiled || FEdit->GetSelLength() != 0) return;
  FEdit->SetSelLengthInternally(1);
}

void TkxMaskEditStandardMode::SynchronizeEditValue() {
  inherited::SynchronizeEditValue();
  LMouseDown();
}

// Runs once after a Compile that had no bound editor; the flag then stops it from clearing a later
// value.
void TkxMaskEditStandardMode::UpdateEditValue() {
  if (!FNeedUpdateEditValue || !FEdit) return;
  FEdit->SetInternalEditValue(String());
  FNeedUpdateEditValue = false;
}

// --- TkxMaskEditStandardMode: keys -----------------------------------------------------------------

namespace {

// The caret the mode puts: the overwrite cell, or a bare caret behind the last cell.
void place_caret(TkxCustomMaskEdit* AEdit, int APosition) {
  AEdit->SetSelStartInternally(APosition);
  if (APosition < static_cast<int>(AEdit->GetEditText().size())) AEdit->SetSelLengthInternally(1);
}

} // namespace

bool TkxMaskEditStandardMode::PressSymbol(Char& ASymbol) {
  String text = FEdit->GetEditText();
  const int length = static_cast<int>(text.size());
  const int cell = FEdit->GetSelStart();
  if (text.empty() || cell >= length) return false;
  if (IsLiteralCell(cell)) {
    // Shift may be down just to type a capital; left set, it would make PressRight return without
    // moving.
    FEdit->FShiftOn = false;
    if (FEdit->GetSelLength() > 1) PressDelete();
    PressRight();
    // Recursion needs a moved caret, so it ends: PressRight stops on an input cell or behind the
    // text, where the length check above returns.
    if (FEdit->GetSelStart() != cell) PressSymbol(ASymbol);
    return false;
  }
  if (cell >= FMask->GetCount() || !FMask->GetItem(cell)->Check(ASymbol)) return false;
  // The cell index is zero-based, the position passed here is one-based.
  const bool allowed = FEdit->IsSymbolAllowedAt(ASymbol, cell + 1);
  if (ASymbol == 0) {
    BeepOnError();
    return false;
  }
  if (!allowed) return false;
  // Typing over cells 2 to 4 blanks all three, writes the symbol into cell 2 and moves on to 3 or
  // the next input cell. The text is read again because PressDelete has changed it.
  if (FEdit->GetSelLength() > 1) {
    PressDelete();
    text = FEdit->GetEditText();
  }
  text[static_cast<std::size_t>(cell)] = ASymbol;
  FEdit->SetInnerEditDisplayValue(text);
  place_caret(FEdit, cell);
  FEdit->FShiftOn = false;
  PressRight();
  return false;
}

// Overwrites the selected input cells with the blank symbol, so the text keeps its length and its
// literals. The change-event lock has to be released on both the normal and the throwing path.
bool TkxMaskEditStandardMode::PressDelete() {
  FEdit->LockChangeEvents(true);
  try {
    String text = FEdit->GetEditText();
    const int selStart = FEdit->GetSelStart();
    const int end = std::min<int>(selStart + FEdit->GetSelLength(), static_cast<int>(text.size()));
    const Char blank = BlankSymbol();
    for (int i = selStart; i < end; ++i)
      if (!IsLiteralCell(i) && blank != 0) text[static_cast<std::size_t>(i)] = blank;
    FEdit->SetInnerEditDisplayValue(text);
    place_caret(FEdit, selStart);
  } catch (...) {
    FEdit->LockChangeEvents(false);
    throw;
  }
  FEdit->LockChangeEvents(false);
  return false;
}

bool TkxMaskEditStandardMode::PressBackSpace() {
  // A single cell or bare caret moves left first and the cell reached is blanked; a wider
  // selection is blanked where it stands.
  if (FEdit->GetSelLength() <= 1) PressLeft();
  return PressDelete();
}

bool TkxMaskEditStandardMode::PressLeft() {
  const int selStart = FEdit->GetSelStart();
  const int selLength = FEdit->GetSelLength();
  const int length = static_cast<int>(FEdit->GetEditText().size());
  if (FEdit->FShiftOn) {
    if (selLength != 1) return true;
    // The start moves to the right edge of the cell before the keys are sent, so the extension
    // begins behind the overwrite cell.
    FEdit->SetSelStartInternally(selStart + 1);
    FEdit->SendOwnKeyDown(VK_LEFT);
    FEdit->SendOwnKeyDown(VK_LEFT);
    return true;
  }
  if (selLength >= 2) {
    // A wide selection collapses onto its first input cell: start 2, length 3 and a literal in
    // cell 2 give position 3. If it holds literals only, the caret goes to its start, or behind it
    // when it reaches the end of the text.
    int literals = 0;
    while (literals < selLength && IsLiteralCell(selStart + literals)) ++literals;
    int position = selStart + literals;
    if (literals == selLength) position = selStart + (selStart + selLength >= length ? selLength : 0);
    place_caret(FEdit, position);
    return false;
  }
  int j = selStart - 1;
  while (j >= 0 && IsLiteralCell(j)) --j;
  // With only literals to the left the caret stays where it is.
  if (j >= 0) place_caret(FEdit, j);
  return false;
}

bool TkxMaskEditStandardMode::PressRight() {
  const int selStart = FEdit->GetSelStart();
  const int selLength = FEdit->GetSelLength();
  const int length = static_cast<int>(FEdit->GetEditText().size());
  if (FEdit->FShiftOn) {
    if (selLength == 1 && FEdit->GetCursorPos() == selStart) FEdit->SetSelLengthInternally(0);
    return true;
  }
  if (selLength < 2) {
    if (selStart >= length) return false;
    int j = selStart + 1;
    while (j < length && IsLiteralCell(j)) ++j;
    place_caret(FEdit, j);
    return false;
  }
  const int end = selStart + selLength;
  if (end >= length) {
    place_caret(FEdit, length);
    return false;
  }
  // Collapses onto the last input cell inside the selection: start 2 and length 4 begin the search
  // at 5, and a literal there gives 4.
  int j = end - 1;
  while (j > selStart && IsLiteralCell(j)) --j;
  place_caret(FEdit, j);
  return false;
}

bool TkxMaskEditStandardMode::PressHome() {
  if (FEdit->FShiftOn) return true;
  place_caret(FEdit, 0);
  if (IsLiteralCell(0)) PressRight();
  return false;
}

bool TkxMaskEditStandardMode::PressEnd() {
  if (FEdit->FShiftOn) return true;
  place_caret(FEdit, static_cast<int>(FEdit->GetEditText().size()));
  return false;
}

void TkxMaskEditStandardMode::PrePasteFromClipboard() {
  FSelStart = FEdit->GetSelStart();
  FEdit->SetSelStartInternally(FSelStart);
  // Selecting as many characters as will be pasted makes the paste replace cells instead of
  // pushing them along.
  FEdit->SetSelLengthInternally(FClipboardTextLength);
}

void TkxMaskEditStandardMode::AfterPasteFromClipboard() {
  const int length = static_cast<int>(FEdit->GetEditText().size());
  // The caret goes behind the pasted part but stays on a cell: start 2 plus 3 pasted characters
  // gives 5, which becomes 4 in a text of length 5. An empty text gives 0.
  int position = FSelStart + FClipboardTextLength;
  if (position >= length) position = length - 1;
  if (position < 0) position = 0;
  place_caret(FEdit, position);
  if (IsLiteralCell(position)) {
    FEdit->FShiftOn = false;
    PressRight();
  }
}
