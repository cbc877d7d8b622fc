// The regular-expression modes. The text before the caret (the head) is kept fed into the
// expression's automaton, the text after it (the tail) is not; a key is allowed when what it makes
// of the head is accepted and the tail still fits behind it. The extended mode also types the
// literal characters that are the only possible continuation (forced symbols).

#include <algorithm>

#include "editors/kxEditConsts.h"
#include "editors/kxMaskEdit.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/winuser.h"

// Keeps a copy of the editor's text split at the caret into FHead and FTail, with FRegExpr
// standing at the end of FHead. A key handler first brings the copy in step with the editor, then
// moves characters between the parts or tests a change with TailFits. The plain mode usually
// returns true and leaves the edit to the caller; the extended mode sends its own keys for edits
// and returns false. FMouseAction marks the split as stale, so the next key rebuilds it. The
// extended mode also keeps FScratch, a second expression for checks that must not move the live
// one.
KX_CLASS_INFO(TkxMaskEditRegExprMode) {}
KX_CLASS_INFO(TkxMaskEditRegExprExMode) {}

namespace {

int length_of(const String& AText) { return static_cast<int>(AText.size()); }

// Compiles AMask into AExpr; the errors become one EkxMaskEditError.
void compile_expression(TkxRegExpr* AExpr, const String& AMask) {
  TStringStream source(AMask, TEncoding::UTF8());
  try {
    AExpr->Compile(&source);
  } catch (const EkxRegExprError& E) {
    String message = kxTranslatedResString(&skxMaskEditRegExprError);
    for (int i = 0; i < E.GetErrors()->GetCount(); ++i) message += u"\r\n" + E.GetErrors()->GetItem(i)->FullMessage();
    throw EkxMaskEditError(message);
  }
}

} // namespace

// --- TkxMaskEditRegExprMode ------------------------------------------------------------------------

TkxMaskEditRegExprMode::TkxMaskEditRegExprMode(TkxCustomMaskEdit* AEdit, TkxCustomMaskEditProperties* AProperties)
    : TkxMaskEditCustomMode(AEdit, AProperties), FRegExpr(new TkxRegExpr) {
  FRegExpr->SetCaseInsensitive(ActiveMaskProperties()->GetCaseInsensitive());
}

TkxMaskEditRegExprMode::~TkxMaskEditRegExprMode() { delete FRegExpr; }

void TkxMaskEditRegExprMode::SetRegExprCaseInsensitive() {
  FRegExpr->SetCaseInsensitive(ActiveMaskProperties()->GetCaseInsensitive());
}

void TkxMaskEditRegExprMode::Compile(const String& AMask) {
  FEditMask = AMask;
  FCompiled = false;
  FHead.clear();
  FTail.clear();
  // The split is stale now; the next key takes it from the editor again.
  FMouseAction = true;
  if (IsBlankMask(AMask)) return;
  compile_expression(FRegExpr, AMask);
  FCompiled = true;
}

// Gives an expression with a position of its own, so checking a text does not move FRegExpr. The
// caller owns the result, which is null when nothing is compiled or the copy fails.
TkxRegExpr* TkxMaskEditRegExprMode::CompileCopy() {
  if (!FCompiled) return nullptr;
  auto* copy = new TkxRegExpr;
  copy->SetCaseInsensitive(FRegExpr->GetCaseInsensitive());
  try {
    compile_expression(copy, FEditMask);
  } catch (...) {
    delete copy;
    return nullptr;
  }
  return copy;
}

String TkxMaskEditRegExprMode::GetFormattedText(const String& AText, bool) {
  if (!FCompiled) return {};
  FRegExpr->Reset();
  String result;
  FRegExpr->NextEx(AText, result);
  // The automaton no longer follows the head: the next key starts from the editor's text.
  FMouseAction = true;
  return result;
}

bool TkxMaskEditRegExprMode::IsFullValidText(const String& AText) {
  // An empty text passes before the expression is consulted.
  if (AText.empty()) return true;
  TkxRegExpr* copy = CompileCopy();
  if (!copy) return false;
  bool valid = true;
  for (Char c : AText) {
    // Next takes its argument by reference and may replace it, so it gets a copy.
    Char token = c;
    if (!copy->Next(token)) {
      valid = false;
      break;
    }
  }
  // Accepted so far is not the same as complete: for a mask of three digits, "12" feeds without
  // refusal but is not final. It passes only with IgnoreMaskBlank.
  if (valid && !ActiveMaskProperties()->GetIgnoreMaskBlank()) valid = copy->IsFinal();
  delete copy;
  return valid;
}

bool TkxMaskEditRegExprMode::IsCursorBegin() { return FEdit->GetSelStart() == 0; }

bool TkxMaskEditRegExprMode::IsCursorEnd() { return FEdit->GetSelStart() == length_of(FEdit->GetText()); }

// Moves up to ACount characters from the tail to the head and stops at the first one refused. If
// the third of 3 is refused, two move and the rest stays in the tail.
void TkxMaskEditRegExprMode::FeedTail(int ACount) {
  int fed = 0;
  const int count = std::min(ACount, length_of(FTail));
  while (fed < count) {
    Char token = FTail[static_cast<std::size_t>(fed)];
    if (!FRegExpr->Next(token)) break;
    ++fed;
  }
  FHead.append(FTail, 0, static_cast<std::size_t>(fed));
  FTail.erase(0, static_cast<std::size_t>(fed));
}

void TkxMaskEditRegExprMode::UnfeedHead(int ACount) {
  const int count = std::min(ACount, length_of(FHead));
  // One step back for each character keeps the automaton at the end of the shortened head. Head
  // "abcd" and tail "e" with a count of 2 become "ab" and "cde".
  for (int i = 0; i < count; ++i) FRegExpr->Prev();
  const std::size_t from = FHead.size() - static_cast<std::size_t>(count);
  FTail.insert(0, FHead, from, String::npos);
  FHead.resize(from);
}

void TkxMaskEditRegExprMode::SyncFromEditor() {
  const String text = FEdit->GetEditText();
  // Returns early while the split is still good. It is rebuilt after FMouseAction was set, or when
  // both parts are empty although the editor has text.
  if (!(FHead.empty() && FTail.empty() && !text.empty()) && !FMouseAction) return;
  FMouseAction = false;
  FHead.clear();
  FTail = text;
  FRegExpr->Reset();
  FeedTail(FEdit->GetCursorPos());
}

bool TkxMaskEditRegExprMode::TailFits() {
  int fed = 0;
  for (Char c : FTail) {
    Char token = c;
    if (!FRegExpr->Next(token)) break;
    ++fed;
  }
  // The trial is undone step by step, so the automaton is back at the end of the head whatever the
  // answer.
  for (int i = 0; i < fed; ++i) FRegExpr->Prev();
  return fed == length_of(FTail);
}

// Removes as many characters as the tail holds, counted from the editor's selection start, so any
// selected text has to be gone from the editor before this runs.
void TkxMaskEditRegExprMode::DropTail() {
  String text = FEdit->GetEditText();
  const int caret = std::clamp(FEdit->GetSelStart(), 0, length_of(text));
  text.erase(static_cast<std::size_t>(caret), FTail.size());
  FEdit->SetInnerEditDisplayValue(text);
  FEdit->SetSelStartInternally(length_of(text));
  FTail.clear();
}

void TkxMaskEditRegExprMode::CutSelection() {
  FSelect.clear();
  const int selLength = FEdit->GetSelLength();
  if (selLength <= 0) return;
  const int selStart = FEdit->GetSelStart();
  const int head = length_of(FHead);
  // The selection either begins where the head ends (caret on its left) or ends there (caret on
  // its right); FBeginCursor remembers which for RestoreSelection. With head "123", start 1 and
  // length 2, FSelect becomes "23" and the head "1". The editor's own text is not touched.
  if (selStart == head) {
    FSelect = FTail.substr(0, static_cast<std::size_t>(selLength));
    FTail.erase(0, FSelect.size());
    FBeginCursor = true;
  } else if (selStart + selLength == head) {
    for (int i = 0; i < selLength; ++i) FRegExpr->Prev();
    FSelect = FHead.substr(static_cast<std::size_t>(selStart));
    FHead.resize(static_cast<std::size_t>(selStart));
    FBeginCursor = false;
  }
}

void TkxMaskEditRegExprMode::RestoreSelection() {
  if (FSelect.empty()) return;
  if (FBeginCursor) {
    FTail.insert(0, FSelect);
  } else {
    // Characters cut from the head were stepped back in the automaton, so they are fed again;
    // those cut from the tail had never been fed.
    for (Char c : FSelect) {
      Char token = c;
      FRegExpr->Next(token);
    }
    FHead += FSelect;
  }
  FSelect.clear();
}

bool TkxMaskEditRegExprMode::PressSymbol(Char& ASymbol) {
  SyncFromEditor();
  CutSelection();
  const bool hadSelection = !FSelect.empty();
  bool result;
  Char token = ASymbol;
  if (FRegExpr->Next(token)) {
    // The expression may have replaced the symbol, and the caller gets the replaced one.
    ASymbol = token;
    FHead += token;
    result = true;
    if (!TailFits()) {
      if (hadSelection) {
        // The selected text has to leave the editor before DropTail counts from the caret, so the
        // delete and the symbol are sent here. The result is then false, or the symbol would be
        // typed twice.
        FEdit->SendOwnKeyDown(VK_DELETE);
        FEdit->SendOwnKeyPress(token);
        result = false;
      }
      DropTail();
    }
  } else {
    RestoreSelection();
    result = false;
  }
  FSelect.clear();
  if (!result) BeepOnError();
  return result;
}

bool TkxMaskEditRegExprMode::PressDelete() {
  SyncFromEditor();
  bool result = true;
  if (FEdit->GetSelLength() > 0) {
    CutSelection();
    if (!TailFits()) {
      // Same order as in PressSymbol: the selection is deleted first, then the tail, and false
      // keeps the caller from deleting again.
      FEdit->SendOwnKeyDown(VK_DELETE);
      DropTail();
      result = false;
    }
  } else if (!FTail.empty()) {
    FTail.erase(0, 1);
    if (!TailFits()) {
      DropTail();
      const int caret = FEdit->GetSelStart();
      if (caret > 0) FEdit->SetSelStartInternally(caret - 1);
    }
  }
  FSelect.clear();
  if (!result) BeepOnError();
  return result;
}

bool TkxMaskEditRegExprMode::PressBackSpace() {
  SyncFromEditor();
  bool result = true;
  if (FEdit->GetSelLength() > 0) {
    CutSelection();
    if (!TailFits()) {
      FEdit->SendOwnKeyPress(8);
      DropTail();
      result = false;
    }
  } else if (!FHead.empty()) {
    // Stepping back first lets TailFits try the tail behind a head without its last character.
    FRegExpr->Prev();
    if (TailFits())
      FHead.pop_back();
    else
      DropTail();
  }
  FSelect.clear();
  if (!result) BeepOnError();
  return result;
}

bool TkxMaskEditRegExprMode::PressHome() {
  SyncFromEditor();
  FTail.insert(0, FHead);
  FHead.clear();
  FRegExpr->Reset();
  return true;
}

bool TkxMaskEditRegExprMode::PressEnd() {
  SyncFromEditor();
  // If part of the tail is refused, that part stays in the tail and the head ends before it.
  FeedTail(length_of(FTail));
  return true;
}

void TkxMaskEditRegExprMode::GotoEnd() {
  if (!FCompiled || !IsEditorBound()) return;
  SyncFromEditor();
  FeedTail(length_of(FTail));
}

bool TkxMaskEditRegExprMode::PressLeft() {
  SyncFromEditor();
  if (FHead.empty()) return true;
  const int selStart = FEdit->GetSelStart();
  const int selLength = FEdit->GetSelLength();
  const int head = length_of(FHead);
  const bool shift = FEdit->FShiftOn;
  // Without Shift a selection collapses to its left end. With the caret on its right the whole
  // selection leaves the head; with the caret already on its left nothing moves. In the other
  // cases one character moves.
  if (selLength > 0 && !shift && selStart + selLength == head)
    UnfeedHead(selLength);
  else if (!(selLength > 0 && !shift && selStart == head))
    UnfeedHead(1);
  return true;
}

bool TkxMaskEditRegExprMode::PressRight() {
  SyncFromEditor();
  if (FTail.empty()) return true;
  const int selStart = FEdit->GetSelStart();
  const int selLength = FEdit->GetSelLength();
  const int head = length_of(FHead);
  const bool shift = FEdit->FShiftOn;
  // The mirror of PressLeft: the selection collapses to its right end, so it is fed whole when the
  // caret stands on its left.
  if (selLength > 0 && !shift && selStart == head)
    FeedTail(selLength);
  else if (!(selLength > 0 && !shift && selStart + selLength == head))
    FeedTail(1);
  return true;
}

void TkxMaskEditRegExprMode::SetText(const String& AText) {
  if (!FCompiled) {
    FHead.clear();
    FTail = AText;
    return;
  }
  FRegExpr->Reset();
  FHead.clear();
  FTail = AText;
  if (FClipboardTextLength >= 1 && !AText.empty() && IsEditorBound()) {
    // After a paste the head reaches to the end of the pasted part: start 2 with 3 pasted
    // characters feeds 5, or fewer if one is refused. The length is cleared so that the next
    // SetText is not taken for a paste.
    FeedTail(FEdit->GetSelStart() + FClipboardTextLength);
    FClipboardTextLength = 0;
  }
}

void TkxMaskEditRegExprMode::SynchronizeEditValue() {
  inherited::SynchronizeEditValue();
  if (!IsEditorBound() || !FCompiled) return;
  const String text = FEdit->GetText();
  FEdit->SetSelStart(length_of(text));
  // The text was replaced, so all of it waits in the tail until the next key feeds it up to the
  // caret.
  FMouseAction = true;
  FHead.clear();
  FTail = text;
  FRegExpr->Reset();
}

// --- TkxMaskEditRegExprExMode ----------------------------------------------------------------------

// The live automaton always completes forced symbols; the scratch expression never does unless
// asked, so feeding the typed text into it checks the text as it stands.
TkxMaskEditRegExprExMode::TkxMaskEditRegExprExMode(TkxCustomMaskEdit* AEdit,
                                                   TkxCustomMaskEditProperties* AProperties)
    : TkxMaskEditRegExprMode(AEdit, AProperties) {
  FRegExpr->SetOnSymbolUpdate([this](Char ASymbol) { FUpdate += ASymbol; });
  FRegExpr->SetOnSymbolDelete([this] { ++FDeleteNumber; });
  FRegExpr->SetUpdateOn(true);
  // Switching the updates on can already report forced symbols, so the buffer is emptied
  // afterwards.
  ClearUpdate();
}

TkxMaskEditRegExprExMode::~TkxMaskEditRegExprExMode() { delete FScratch; }

void TkxMaskEditRegExprExMode::Compile(const String& AMask) {
  ClearUpdate();
  FPrefix.clear();
  delete FScratch;
  FScratch = nullptr;
  inherited::Compile(AMask);
  if (!FCompiled) return;
  FRegExpr->Reset();
  ClearUpdate();
  // The scratch expression is needed by the formatting and the tail checks, so without it the mode
  // counts as not compiled.
  FScratch = CompileCopy();
  if (!FScratch) {
    FCompiled = false;
    return;
  }
  FScratch->SetOnSymbolUpdate([this](Char ASymbol) { FInternalUpdate += ASymbol; });
  FInternalUpdate.clear();
  // Switching the updates on makes the expression report the forced symbols at its present
  // position, and switching them off again returns it to plain checking. At the start these
  // symbols are the prefix: if every valid text begins with "(0", FPrefix becomes "(0".
  FScratch->SetUpdateOn(true);
  FScratch->SetUpdateOn(false);
  FPrefix = FInternalUpdate;
  FNeedUpdateEditValue = !IsEditorBound();
}

String TkxMaskEditRegExprExMode::GetFormattedText(const String& AText, bool) {
  if (!FCompiled) return {};
  FScratch->Reset();
  String result;
  FScratch->NextEx(AText, result);
  FInternalUpdate.clear();
  FScratch->SetUpdateOn(true);
  FScratch->SetUpdateOn(false);
  // Adds what can only come next: if "12" is accepted and ")" is the sole continuation, the result
  // is "12)".
  return result + FInternalUpdate;
}

bool TkxMaskEditRegExprExMode::IsFullValidText(const String& AText) {
  // The prefix alone is what an untouched editor shows, so it is valid although the expression may
  // not be final there.
  if (FCompiled && AText == FPrefix) return true;
  return inherited::IsFullValidText(AText);
}

void TkxMaskEditRegExprExMode::UpdateEditValue() {
  if (!FNeedUpdateEditValue || !FEdit) return;
  FEdit->SetInternalEditValue(FPrefix);
  FNeedUpdateEditValue = false;
}

// Returns the positions where the caret may stand. A typed symbol and the forced ones behind it
// form one group: in "1-2" with "-" forced after "1", the first step covers two characters and the
// bounds are 0, 2 and 3. The live automaton is used for this, so RefeedHead has to put it back.
std::vector<int> TkxMaskEditRegExprExMode::SymbolBounds(const String& AText) {
  std::vector<int> bounds{0};
  FRegExpr->Reset();
  int position = 0;
  const int length = length_of(AText);
  while (position < length) {
    ClearUpdate();
    Char token = AText[static_cast<std::size_t>(position)];
    if (!FRegExpr->Next(token)) break;
    position = std::min(length, position + 1 + length_of(FUpdate));
    bounds.push_back(position);
  }
  RefeedHead();
  return bounds;
}

void TkxMaskEditRegExprExMode::RefeedHead() {
  FRegExpr->Reset();
  std::size_t position = 0;
  while (position < FHead.size()) {
    ClearUpdate();
    Char token = FHead[position];
    if (!FRegExpr->Next(token)) {
      // A head the automaton refuses ends where it stopped following it.
      FTail.insert(0, FHead, position, String::npos);
      FHead.resize(position);
      break;
    }
    // The automaton has already passed the forced symbols on its own, so they are skipped and not
    // fed again.
    position += 1 + FUpdate.size();
  }
  ClearUpdate();
}

bool TkxMaskEditRegExprExMode::TailFits() {
  FScratch->Reset();
  String accepted;
  FScratch->NextEx(FHead + FTail, accepted);
  // The whole text fits only if nothing was cut off. Working in FScratch leaves the live automaton
  // where it is.
  return accepted.size() == FHead.size() + FTail.size();
}

void TkxMaskEditRegExprExMode::SyncCaretFromEditor() {
  if (!IsEditorBound() || !FEdit->HandleAllocated() || !FCompiled) return;
  const String text = FEdit->GetEditText();
  if (!(FHead.empty() && FTail.empty() && !text.empty()) && !FMouseAction) return;
  FMouseAction = false;
  const std::vector<int> bounds = SymbolBounds(text);
  const int selStart = FEdit->GetSelStart();
  const int selLength = FEdit->GetSelLength();
  const int caret = selLength > 0 ? selStart : FEdit->GetCursorPos();
  // The start snaps down to a group bound and the end of a selection snaps up. With bounds 0, 2
  // and 3, a selection of the single character at 1 becomes 0 to 2, so a symbol is not separated
  // from its forced followers.
  int start = 0;
  for (int bound : bounds)
    if (bound <= caret) start = bound;
  int end = start;
  if (selLength > 0) {
    end = bounds.back();
    for (auto it = bounds.rbegin(); it != bounds.rend(); ++it)
      if (*it >= selStart + selLength) end = *it;
  }
  // The head includes the selection, as if the caret stood at its right end.
  FHead = text.substr(0, static_cast<std::size_t>(end));
  FTail = text.substr(static_cast<std::size_t>(end));
  RefeedHead();
  FEdit->SetSelStartInternally(start);
  if (end > start) FEdit->SetSelLengthInternally(end - start);
}

void TkxMaskEditRegExprExMode::CutSelection() {
  FSelect.clear();
  const int selLength = FEdit->GetSelLength();
  if (selLength <= 0) return;
  const int selStart = FEdit->GetSelStart();
  const int head = length_of(FHead);
  if (selStart == head) {
    FSelect = FTail.substr(0, static_cast<std::size_t>(selLength));
    FTail.erase(0, FSelect.size());
    FBeginCursor = true;
  } else if (selStart + selLength == head) {
    FSelect = FHead.substr(static_cast<std::size_t>(selStart));
    FHead.resize(static_cast<std::size_t>(selStart));
    FBeginCursor = false;
    // One symbol can stand for several characters here, so stepping back once for each would
    // overshoot; the automaton is fed again from the start instead.
    RefeedHead();
  }
}

void TkxMaskEditRegExprExMode::RestoreSelection() {
  if (FSelect.empty()) return;
  if (FBeginCursor)
    FTail.insert(0, FSelect);
  else
    FHead += FSelect;
  FSelect.clear();
  RefeedHead();
}

// Keeps the forced prefix when a selection from the start of the text includes it. With prefix
// "(0" and "(012" selected, the prefix returns to the head, "12" to the tail, and only "12" stays
// selected. The caller then runs again; the selection no longer begins at 0, so this happens once.
bool TkxMaskEditRegExprExMode::TakeForcedPrefix() {
  if (FPrefix.empty() || !FHead.empty() || FSelect.compare(0, FPrefix.size(), FPrefix) != 0) return false;
  const int prefix = length_of(FPrefix);
  const String rest = FSelect.substr(FPrefix.size());
  FTail.insert(0, rest);
  FHead = FPrefix;
  FSelect.clear();
  RefeedHead();
  FEdit->SetSelStartInternally(prefix);
  if (!rest.empty()) FEdit->SetSelLengthInternally(length_of(rest));
  return true;
}

void TkxMaskEditRegExprExMode::ReconcileTail() {
  if (TailFits())
    RefillTail();
  else
    DropTail();
}

// The forced symbols behind the tail are typed at the end of the text; the caret stays.
void TkxMaskEditRegExprExMode::RefillTail() {
  if (FTail.empty()) return;
  FScratch->Reset();
  String accepted;
  FScratch->NextEx(FHead + FTail, accepted);
  FInternalUpdate.clear();
  FScratch->SetUpdateOn(true);
  FScratch->SetUpdateOn(false);
  if (FInternalUpdate.empty()) return;
  const int caret = FEdit->GetSelStart();
  FEdit->SetSelStartInternally(length_of(FEdit->GetEditText()));
  for (Char c : FInternalUpdate) {
    // The tail grows in step with the keys sent, or the copy would differ from the editor's text.
    FTail += c;
    FEdit->SendOwnKeyPress(c);
  }
  FEdit->SetSelStartInternally(caret);
}

bool TkxMaskEditRegExprExMode::PressSymbol(Char& ASymbol) {
  SyncCaretFromEditor();
  ClearUpdate();
  const bool fromStart = FEdit->GetSelLength() > 0 && FEdit->GetSelStart() == 0;
  CutSelection();
  if (fromStart && TakeForcedPrefix()) return PressSymbol(ASymbol);
  Char token = ASymbol;
  ClearUpdate();
  if (FRegExpr->Next(token)) {
    ASymbol = token;
    // Copied because FUpdate is a shared buffer that later calls clear and fill again.
    const String forced = FUpdate;
    FHead += token;
    FHead += forced;
    // Typing "1" with "-" forced behind it sends two keys and adds "1-" to the head. As the keys
    // are sent here, the method returns false.
    FEdit->SendOwnKeyPress(token);
    for (Char c : forced) FEdit->SendOwnKeyPress(c);
    ReconcileTail();
  } else {
    RestoreSelection();
    BeepOnError();
  }
  ClearUpdate();
  FSelect.clear();
  return false;
}

bool TkxMaskEditRegExprExMode::PressBackSpace() {
  SyncCaretFromEditor();
  ClearUpdate();
  if (FEdit->GetSelLength() > 0) {
    const bool fromStart = FEdit->GetSelStart() == 0;
    CutSelection();
    if (fromStart && TakeForcedPrefix()) return PressBackSpace();
    FSelect.clear();
    FEdit->SendOwnKeyPress(8);
    ReconcileTail();
    return false;
  }
  if (FHead.empty()) return false;
  // The forced prefix cannot be deleted.
  if (FHead == FPrefix) {
    BeepOnError();
    return false;
  }
  const std::vector<int> bounds = SymbolBounds(FHead);
  // The last group goes as a whole: head "1-" has the bounds 0 and 2, so both characters are
  // removed with two backspaces.
  const int from = bounds.size() > 1 ? bounds[bounds.size() - 2] : 0;
  const int count = length_of(FHead) - from;
  for (int i = 0; i < count; ++i) FEdit->SendOwnKeyPress(8);
  FHead.resize(static_cast<std::size_t>(from));
  RefeedHead();
  ReconcileTail();
  return false;
}

bool TkxMaskEditRegExprExMode::PressDelete() {
  SyncCaretFromEditor();
  ClearUpdate();
  if (FEdit->GetSelLength() > 0) return PressBackSpace();
  if (FTail.empty()) return false;
  // The caret stands before the forced prefix, so a delete here would remove part of it.
  if (FHead.empty() && !FPrefix.empty()) {
    BeepOnError();
    return false;
  }
  const std::vector<int> bounds = SymbolBounds(FHead + FTail);
  const int head = length_of(FHead);
  int end = length_of(FHead + FTail);
  // Searching from the back leaves the nearest bound behind the head. Head "1-" and tail "2-3"
  // have the bounds 0, 2, 4 and 5, so end is 4 and two characters go. If the text is not accepted
  // that far, all of the tail goes.
  for (auto it = bounds.rbegin(); it != bounds.rend(); ++it)
    if (*it > head) end = *it;
  const int count = end - head;
  for (int i = 0; i < count; ++i) FEdit->SendOwnKeyDown(VK_DELETE);
  FTail.erase(0, static_cast<std::size_t>(count));
  ReconcileTail();
  return false;
}

bool TkxMaskEditRegExprExMode::PressLeft() {
  SyncCaretFromEditor();
  ClearUpdate();
  if (FHead.empty()) return true;
  const int selStart = FEdit->GetSelStart();
  const int selLength = FEdit->GetSelLength();
  const int head = length_of(FHead);
  const bool shift = FEdit->FShiftOn;
  if (selLength > 0 && !shift && selStart == head) return true;
  int count;
  if (selLength > 0 && !shift && selStart + selLength == head) {
    count = selLength;
  } else {
    const std::vector<int> bounds = SymbolBounds(FHead);
    count = head - (bounds.size() > 1 ? bounds[bounds.size() - 2] : 0);
    // Starts at 1 because the method returns true and the caller's own key makes the last step. A
    // group of two characters needs one extra key.
    for (int i = 1; i < count; ++i) FEdit->SendOwnKeyDown(VK_LEFT);
  }
  FTail.insert(0, FHead, static_cast<std::size_t>(head - count), String::npos);
  FHead.resize(static_cast<std::size_t>(head - count));
  RefeedHead();
  return true;
}

bool TkxMaskEditRegExprExMode::PressRight() {
  SyncCaretFromEditor();
  ClearUpdate();
  if (FTail.empty()) return true;
  const int selStart = FEdit->GetSelStart();
  const int selLength = FEdit->GetSelLength();
  const int head = length_of(FHead);
  const bool shift = FEdit->FShiftOn;
  if (selLength > 0 && !shift && selStart + selLength == head) return true;
  int count;
  if (selLength > 0 && !shift && selStart == head) {
    // Collapsing a selection takes a single key in the editor, so no extra ones are sent although
    // the whole selection moves to the head.
    count = std::min(selLength, length_of(FTail));
  } else {
    const std::vector<int> bounds = SymbolBounds(FHead + FTail);
    int end = length_of(FHead + FTail);
    for (auto it = bounds.rbegin(); it != bounds.rend(); ++it)
      if (*it > head) end = *it;
    count = end - head;
    for (int i = 1; i < count; ++i) FEdit->SendOwnKeyDown(VK_RIGHT);
  }
  FHead.append(FTail, 0, static_cast<std::size_t>(count));
  FTail.erase(0, static_cast<std::size_t>(count));
  RefeedHead();
  return true;
}

bool TkxMaskEditRegExprExMode::PressHome() {
  SyncCaretFromEditor();
  FTail.insert(0, FHead);
  FHead.clear();
  // With an empty head this only resets the automaton and clears the buffer.
  RefeedHead();
  return true;
}

bool TkxMaskEditRegExprExMode::PressEnd() {
  GotoEnd();
  return true;
}

void TkxMaskEditRegExprExMode::GotoEnd() {
  if (!FCompiled || !IsEditorBound()) return;
  SyncCaretFromEditor();
  FHead += FTail;
  FTail.clear();
  // Characters the automaton refuses return to the tail, so the head ends at the last accepted
  // place.
  RefeedHead();
}

void TkxMaskEditRegExprExMode::SetText(const String& AText) {
  FHead.clear();
  FTail = AText;
  // No paste position is needed here: the next key splits the text again from the editor's own
  // caret.
  FClipboardTextLength = 0;
  FMouseAction = true;
  if (FCompiled) FRegExpr->Reset();
}
