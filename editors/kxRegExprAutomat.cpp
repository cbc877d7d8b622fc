// The automaton of a compiled expression and the expression object the editors hold.
#include "editors/kxRegExpr.h"

#include "editors/kxEditConsts.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/FormatSettings.h"

KX_CLASS_INFO(TkxRegExprState) {}
KX_CLASS_INFO(TkxRegExprSimpleState) {}
KX_CLASS_INFO(TkxRegExprBlockState) {}
KX_CLASS_INFO(TkxRegExprStates) {}
KX_CLASS_INFO(TkxRegExprAutomat) {}
KX_CLASS_INFO(TkxRegExpr) {}

// Group entries and exits only pass a character on, so the states a character reaches are found
// by walking through them to the character states behind. The walk visits every state at most
// once per step, so a step costs at most the size of the automaton and a state is listed once.
struct TkxRegExprClosure {
  // Depth-first walk with its own stack, so long runs of pass-through states do not deepen the
  // call stack. A null AToken collects the character states that come next without testing them;
  // otherwise a state is kept only if it accepts the token, which Accepts may replace by the
  // expression's own character. Results are appended to AResult in the order the connections were
  // made.
  static void Collect(const std::vector<TkxRegExprState*>& AFrom, Char* AToken, bool ACaseInsensitive,
                      TkxRegExprStates* AResult) {
    // A fresh number for each walk makes the marks of earlier walks stale, so nothing has to be
    // cleared first. Counting starts at 1 because new states carry mark 0 and must look unvisited.
    // The counter is shared by all automata, so walks must run one at a time.
    static std::uint64_t epoch = 0;
    const std::uint64_t mark = ++epoch;
    std::vector<std::pair<TkxRegExprState*, std::size_t>> stack;
    // The starting states are expanded but not marked. In a+ the state of a leads back to itself,
    // and it has to be found again as a successor of itself.
    for (TkxRegExprState* from : AFrom) {
      stack.emplace_back(from, 0);
      while (!stack.empty()) {
        TkxRegExprState* state = stack.back().first;
        std::size_t index = stack.back().second;
        const std::vector<TkxRegExprState*>& next = state->FStates->List();
        if (index == next.size()) {
          stack.pop_back();
          continue;
        }
        // The index moves on before anything is pushed: a push may reallocate the stack, and the
        // parent must resume at its next connection when it comes back to the top.
        ++stack.back().second;
        TkxRegExprState* to = next[index];
        // Besides keeping the result free of duplicates, this ends the walk on cycles of
        // pass-through states, such as the exit of a repeated group leading back to its entry.
        if (to->FMark == mark) continue;
        to->FMark = mark;
        if (!to->FCharacter)
          stack.emplace_back(to, 0);
        else if (!AToken || static_cast<TkxRegExprSimpleState*>(to)->Accepts(*AToken, ACaseInsensitive))
          AResult->Add(to);
      }
    }
  }
};

namespace detail {

// One budget is created by Build and passed by reference through the whole tree, so nested groups
// draw on the same 262144 connections. Once it is used up Connect adds nothing, and the false
// result has to be handed up to Build at once.
struct regexpr_connections {
  std::size_t Left = kxRegExprMaxConnections;
  bool Connect(TkxRegExprState* AFrom, TkxRegExprState* ATo) {
    if (Left == 0) return false;
    --Left;
    AFrom->Add(ATo);
    return true;
  }
};

} // namespace detail

// --- states ------------------------------------------------------------------------------------

TkxRegExprState::TkxRegExprState() : FStates(new TkxRegExprStates) {}

// Frees the list alone. The states in it are other nodes of the graph, which may contain cycles,
// and belong to the parse tree or the automaton.
TkxRegExprState::~TkxRegExprState() { delete FStates; }

void TkxRegExprState::Add(TkxRegExprState* AState) { FStates->Add(AState); }

void TkxRegExprState::Add(TkxRegExprStates* AStates) { FStates->Add(AStates); }

TkxRegExprStates* TkxRegExprState::Check(Char&, bool) { return new TkxRegExprStates; }

TkxRegExprStates* TkxRegExprState::GetSelf() {
  auto* result = new TkxRegExprStates;
  result->Add(this);
  return result;
}

TkxRegExprStates* TkxRegExprState::GetAllNextStates() {
  auto* result = new TkxRegExprStates;
  TkxRegExprClosure::Collect({this}, nullptr, false, result);
  return result;
}

TkxRegExprStates* TkxRegExprState::Next(Char& AToken, bool ACaseInsensitive) {
  auto* result = new TkxRegExprStates;
  TkxRegExprClosure::Collect({this}, &AToken, ACaseInsensitive, result);
  return result;
}

TkxRegExprStates* TkxRegExprSimpleState::Check(Char& AToken, bool ACaseInsensitive) {
  auto* result = new TkxRegExprStates;
  if (Accepts(AToken, ACaseInsensitive)) result->Add(this);
  return result;
}

// Copies the item and the final mark but not the connections: a clone starts with an empty list
// and takes part in the automaton only after the tree holding it has been connected.
TkxRegExprState* TkxRegExprSimpleState::Clone() const {
  auto* state = new TkxRegExprSimpleState(FValue ? FValue->Clone() : nullptr);
  state->FIsFinal = FIsFinal;
  return state;
}

// An entry or exit consumes no character, so it is represented by the character states reachable
// behind it.
TkxRegExprStates* TkxRegExprBlockState::GetSelf() { return GetAllNextStates(); }

void TkxRegExprStates::Add(TkxRegExprStates* AStates) {
  if (!AStates) return;
  FStates.insert(FStates.end(), AStates->FStates.begin(), AStates->FStates.end());
  delete AStates;
}

// All current states go into a single walk, so a state that several of them lead to is listed
// once, and the set cannot grow beyond the number of character states.
TkxRegExprStates* TkxRegExprStates::Next(Char& AToken, bool ACaseInsensitive) const {
  auto* result = new TkxRegExprStates;
  TkxRegExprClosure::Collect(FStates, &AToken, ACaseInsensitive, result);
  return result;
}

TkxRegExprStates* TkxRegExprStates::GetAllNextStates() const {
  auto* result = new TkxRegExprStates;
  TkxRegExprClosure::Collect(FStates, nullptr, false, result);
  return result;
}

bool TkxRegExprStates::IsFinal() const {
  for (TkxRegExprState* state : FStates)
    if (state->IsFinal()) return true;
  return false;
}

// ASymbol is written only on success. An empty set gives false, which stops Update at the end of
// an expression, and so does the start state, whose missing item fails all three casts. Separators
// are compared by their present locale value, so a symbol '-' and a date separator that is
// currently '-' count as the same literal.
bool TkxRegExprStates::Equ(Char& ASymbol) const {
  if (FStates.empty()) return false;
  Char symbol = 0;
  for (std::size_t i = 0; i < FStates.size(); ++i) {
    auto* state = dynamic_cast<TkxRegExprSimpleState*>(FStates[i]);
    TkxRegExprItem* value = state ? state->GetValue() : nullptr;
    Char c;
    if (auto* literal = dynamic_cast<TkxRegExprSymbol*>(value))
      c = literal->GetValue();
    else if (dynamic_cast<TkxRegExprDateSeparator*>(value))
      c = FormatSettings.DateSeparator;
    else if (dynamic_cast<TkxRegExprTimeSeparator*>(value))
      c = FormatSettings.TimeSeparator;
    else
      return false;
    if (i > 0 && c != symbol) return false;
    symbol = c;
  }
  ASymbol = symbol;
  return true;
}

// --- connections -------------------------------------------------------------------------------

// Each item leads to the items after it up to the first that cannot be missed. Through a run of
// optional items that would take a connection from every item to every later one, so the items
// lead instead to a pass-through state before each optional item, which leads to that item and
// on to the next: the same states are reached, with connections in proportion to the items.
bool TkxRegExprParserAlt::CreateConnections(detail::regexpr_connections& AConnections) const {
  const std::size_t n = FItems.size();
  std::vector<TkxRegExprState*> follow(n + 1, nullptr); // what leads to item j and beyond
  // Runs backwards because a skip state needs the follower of its item. For ab?c?d, follow[3] is
  // d, follow[2] a skip to c and d, and follow[1] a skip to b and to follow[2]; a, b and c then
  // each connect to the follower after them, 7 connections in all. Index 0 is left out since no
  // item precedes it, and follow[n] stays null for the end.
  for (std::size_t j = n; j-- > 1;) {
    if (!FItems[j]->CanMissing()) {
      follow[j] = FItems[j]->Entry();
      continue;
    }
    auto* skip = new TkxRegExprBlockState;
    // Recorded before the first Connect, so that the alternative still holds the state if the
    // budget runs out and the method returns early.
    FSkips.push_back(skip);
    if (!AConnections.Connect(skip, FItems[j]->Entry())) return false;
    if (follow[j + 1] && !AConnections.Connect(skip, follow[j + 1])) return false;
    follow[j] = skip;
  }
  for (std::size_t i = 0; i < n; ++i) {
    TkxRegExprParserItem* item = FItems[i];
    if (follow[i + 1] && !AConnections.Connect(item->Exit(), follow[i + 1])) return false;
    // Repetition is a connection from the exit back to the entry. For a single character both are
    // the same state, which then leads to itself.
    if (item->CanRepeat() && !AConnections.Connect(item->Exit(), item->Entry())) return false;
    if (auto* block = dynamic_cast<TkxRegExprParserBlockItem*>(item))
      if (!block->CreateConnections(AConnections)) return false;
  }
  return true;
}

// The first item that cannot be missed is included before the loop stops: a?bc gives a and b, but
// not c.
void TkxRegExprParserAlt::AddStartConnections(std::vector<TkxRegExprState*>& AStates) const {
  for (TkxRegExprParserItem* item : FItems) {
    AStates.push_back(item->Entry());
    if (!item->CanMissing()) break;
  }
}

// The mirror of AddStartConnections, going from the last item backwards: in ab?c? the exits of c,
// b and a all lead to AFinish, while in ab only b does.
bool TkxRegExprParserAlt::ConnectFinish(TkxRegExprState* AFinish,
                                        detail::regexpr_connections& AConnections) const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
    if (!AConnections.Connect((*it)->Exit(), AFinish)) return false;
    if (!(*it)->CanMissing()) break;
  }
  return true;
}

// Walks back like ConnectFinish but marks states instead of connecting them. A group hands the
// call on to its alternatives, so the marks land on character states and not on the group's exit.
void TkxRegExprParserAlt::SetFinal() const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
    (*it)->SetFinal();
    if (!(*it)->CanMissing()) break;
  }
}

bool TkxRegExprParserAlts::CreateConnections(detail::regexpr_connections& AConnections) const {
  for (TkxRegExprParserAlt* alt : FAlts)
    if (!alt->CreateConnections(AConnections)) return false;
  return true;
}

std::vector<TkxRegExprState*> TkxRegExprParserAlts::StartConnections() const {
  std::vector<TkxRegExprState*> states;
  for (TkxRegExprParserAlt* alt : FAlts) alt->AddStartConnections(states);
  return states;
}

void TkxRegExprParserAlts::SetFinal() const {
  for (TkxRegExprParserAlt* alt : FAlts) alt->SetFinal();
}

void TkxRegExprParserBlockItem::SetFinal() {
  if (!FChain) {
    FAlts->SetFinal();
    return;
  }
  // A match may end after any link.
  const TkxRegExprParserAlt* links = FAlts->GetAlt(0);
  for (int i = 0; i < links->GetCount(); ++i) links->GetItem(i)->SetFinal();
}

bool TkxRegExprParserBlockItem::CreateConnections(detail::regexpr_connections& AConnections) const {
  if (FChain) {
    // The nested links' states without their groups: into the first copy, from each copy on to the
    // next one or out.
    const TkxRegExprParserAlt* links = FAlts->GetAlt(0);
    const int n = links->GetCount();
    // No connection from entry straight to exit is needed here: a chain carries the question
    // quantifier, so the enclosing alternative already provides the way around it.
    if (!AConnections.Connect(FStartState, links->GetItem(0)->Entry())) return false;
    // Three copies take 6 connections: entry to the first, first to second, second to third, and
    // one from each copy to the exit. The way out after the second copy also covers the optional
    // last one being absent.
    for (int i = 0; i < n; ++i) {
      TkxRegExprParserItem* link = links->GetItem(i);
      if (i + 1 < n && !AConnections.Connect(link->Exit(), links->GetItem(i + 1)->Entry())) return false;
      if (!AConnections.Connect(link->Exit(), FFinishState)) return false;
      if (link->CanRepeat() && !AConnections.Connect(link->Exit(), link->Entry())) return false;
      if (auto* block = dynamic_cast<TkxRegExprParserBlockItem*>(link))
        if (!block->CreateConnections(AConnections)) return false;
    }
    return true;
  }
  for (TkxRegExprState* state : FAlts->StartConnections())
    if (!AConnections.Connect(FStartState, state)) return false;
  // With an alternative that can be missed entirely, as in (a|b?), the group must also let the
  // walk pass through without a character.
  if (FAlts->ThereIsEmptyAlt() && !AConnections.Connect(FStartState, FFinishState)) return false;
  if (!FAlts->CreateConnections(AConnections)) return false;
  for (TkxRegExprParserAlt* alt : FAlts->FAlts)
    if (!alt->ConnectFinish(FFinishState, AConnections)) return false;
  return true;
}

// --- the automaton -----------------------------------------------------------------------------

TkxRegExprAutomat::TkxRegExprAutomat(TkxRegExprParserAlts* AExpr, TkxRegExpr* AOwner)
    : FCurrentStates(new TkxRegExprStates), FExpr(AExpr), FOwner(AOwner),
      FStartState(new TkxRegExprSimpleState(nullptr)) {
  // The start state has no item, so it accepts nothing, and no connection leads to it. It just
  // marks the position before the first character.
  FCurrentStates->Add(FStartState);
}

TkxRegExprAutomat::~TkxRegExprAutomat() {
  ClearHistory();
  delete FCurrentStates;
  delete FExpr;
  delete FStartState;
}

// To be called once, since connecting appends to the states' lists and a second run would
// duplicate them. After false the graph is only partly connected and the automaton has to be
// discarded, as Compile does through RaiseErrors.
bool TkxRegExprAutomat::Build() {
  detail::regexpr_connections connections;
  if (!FExpr->CreateConnections(connections)) return false;
  // The start state plays the part of a group's entry for the outermost alternatives, which have
  // no group of their own.
  for (TkxRegExprState* state : FExpr->StartConnections())
    if (!connections.Connect(FStartState, state)) return false;
  FExpr->SetFinal();
  if (FExpr->StartStateIsFinal()) FStartState->SetFinal();
  return true;
}

void TkxRegExprAutomat::ClearHistory() {
  for (TkxRegExprStates* states : FHistory) delete states;
  FHistory.clear();
}

// Works on a copy of the token, so the caller's character is untouched on a refusal. On success
// the old set is moved into the history, not copied; a list is owned either by FCurrentStates or
// by one history entry.
bool TkxRegExprAutomat::Next(Char& AToken, bool ACaseInsensitive) {
  Char token = AToken;
  TkxRegExprStates* next = FCurrentStates->Next(token, ACaseInsensitive);
  if (next->GetCount() == 0) {
    delete next;
    return false;
  }
  FHistory.push_back(FCurrentStates);
  FCurrentStates = next;
  AToken = token;
  return true;
}

// Takes the saved set back instead of recomputing it, so stepping back does not depend on the case
// setting or the locale separators having stayed the same.
bool TkxRegExprAutomat::Prev() {
  if (FHistory.empty()) return false;
  delete FCurrentStates;
  FCurrentStates = FHistory.back();
  FHistory.pop_back();
  return true;
}

void TkxRegExprAutomat::Reset() {
  ClearHistory();
  FCurrentStates->Clear();
  FCurrentStates->Add(FStartState);
}

// Since no state leads to the start state, it is in the current set only while no character has
// been taken, or after all have been stepped back.
bool TkxRegExprAutomat::IsStart() const {
  return FCurrentStates->GetCount() > 0 && FCurrentStates->GetState(0) == FStartState;
}

void TkxRegExprAutomat::Update() {
  // A forced literal never leads back to an earlier set of states without a final one in
  // between, so the chain is shorter than the automaton; the bound only guards the loop.
  long long left = FOwner->FStateCount + 2;
  // Typing stops at a final set, because the text may end there and the next literal is not
  // compulsory. With \d\d'-'\d nothing is forced after the first digit; after the second, '-' is
  // typed, and the digit that follows ends the loop.
  while (!FCurrentStates->IsFinal() && left-- > 0) {
    TkxRegExprStates* next = FCurrentStates->GetAllNextStates();
    Char symbol;
    if (!next->Equ(symbol)) {
      delete next;
      return;
    }
    // The event goes out before the set changes, so a handler that queries the expression still
    // sees the position before the symbol.
    InvokeEvent(FOwner->FOnSymbolUpdate, symbol);
    FHistory.push_back(FCurrentStates);
    FCurrentStates = next;
  }
}

void TkxRegExprAutomat::ReUpdate() {
  Char symbol;
  // Nothing records which literals were typed automatically, so the test of Update is repeated on
  // the previous set: not final, and followed by one forced literal. A literal typed by hand at
  // such a place is therefore taken back as well.
  while (FCurrentStates->Equ(symbol) && !FHistory.empty()) {
    TkxRegExprStates* previous = FHistory.back();
    FHistory.pop_back();
    TkxRegExprStates* following = previous->GetAllNextStates();
    Char forced;
    bool isForced = following->Equ(forced);
    delete following;
    if (!isForced || previous->IsFinal()) {
      // The entry was taken off just to look at it; it goes back so that the following Prev can
      // step over this character.
      FHistory.push_back(previous);
      return;
    }
    InvokeEvent(FOwner->FOnSymbolDelete);
    delete FCurrentStates;
    FCurrentStates = previous;
  }
}

// --- the expression ------------------------------------------------------------------------------

TkxRegExpr::TkxRegExpr()
    : FErrors(new TkxRegExprErrors), FLexems(new TkxLexems),
      FStream(new TStringStream(String(), TEncoding::UTF8())) {}

TkxRegExpr::~TkxRegExpr() {
  Clear();
  delete FErrors;
  delete FLexems;
  delete FStream;
}

// Returns the object to its state before any compilation, apart from the options and event
// handlers. The destructor relies on it too. Blocks are merely forgotten, as the list does not own
// them.
void TkxRegExpr::Clear() {
  delete FAutomat;
  FAutomat = nullptr;
  for (TkxRegExprParserItem* item : FRetired) delete item;
  FRetired.clear();
  FBlocks.clear();
  FErrors->Clear();
  FLexems->Clear();
  FSource.clear();
  FIndex = 0;
  FLexemIndex = 0;
  FChar = 0;
  FLine = 1;
  FDepth = 0;
  FParseStopped = false;
  FStateCount = 0;
  FCompiled = false;
  delete FStream;
  // If creating the new stream throws, the pointer must not still refer to the deleted one, which
  // would otherwise be deleted again later.
  FStream = nullptr;
  FStream = new TStringStream(String(), TEncoding::UTF8());
}

void TkxRegExpr::RaiseErrors() {
  // Nothing of a failed compilation is kept but its errors.
  delete FAutomat;
  FAutomat = nullptr;
  for (TkxRegExprParserItem* item : FRetired) delete item;
  FRetired.clear();
  FBlocks.clear();
  throw EkxRegExprError(FErrors);
}

void TkxRegExpr::Compile(TStream* AStream) {
  Clear();
  try {
    // A missing stream is turned into an exception so that it is reported by the same handler as a
    // stream that cannot be read.
    if (!AStream) throw EStreamError(u"");
    FStream->CopyFrom(AStream, 0);
  } catch (const Exception&) {
    AddError(&skxRegExprNotAssignedSourceStream, 0, 0);
    RaiseErrors();
  }
  FSource = FStream->GetDataString();
  // A source of nothing but white space and null characters gets its own error without a position,
  // before any scanning.
  bool blank = true;
  for (Char c : FSource)
    if (!(c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32)) blank = false;
  if (blank) {
    AddError(&skxRegExprEmptySourceStream, 0, 0);
    RaiseErrors();
  }
  Scan();
  // Scanning errors end the compilation here, since the parser would otherwise work on an
  // incomplete list of lexems.
  if (FErrors->GetCount()) RaiseErrors();
  TkxRegExprParserAlts* expr = Parse();
  // The automaton takes the tree before the parser's errors are looked at, so RaiseErrors frees a
  // faulty tree together with it.
  FAutomat = new TkxRegExprAutomat(expr, this);
  if (FErrors->GetCount()) RaiseErrors();
  if (!FAutomat->Build()) {
    AddError(&skxRegExprTooBigExpression, 0, 0);
    RaiseErrors();
  }
  // Retired groups can no longer be referred to.
  for (TkxRegExprParserItem* item : FRetired) delete item;
  FRetired.clear();
  FBlocks.clear();
  FCompiled = true;
  // Comes after FCompiled is set, because the symbol events may call back into the expression and
  // Automat would still raise an error.
  if (FUpdateOn) FAutomat->Update();
}

TStream* TkxRegExpr::Stream() const { return FCompiled ? FStream : nullptr; }

// The common gate of the methods that move or query the position: before a successful Compile they
// raise EkxEditError instead of using a null automaton.
TkxRegExprAutomat* TkxRegExpr::Automat() const {
  if (!FCompiled) throw EkxEditError(kxTranslatedResString(&skxRegExprNotCompiled));
  return FAutomat;
}

bool TkxRegExpr::Next(Char& AToken) {
  TkxRegExprAutomat* automat = Automat();
  if (!automat->Next(AToken, FCaseInsensitive)) return false;
  if (FUpdateOn && !automat->IsFinal()) automat->Update();
  return true;
}

// Continues from the current position without a reset. It calls the automaton directly, so forced
// literals are not typed even with UpdateOn and have to be in AString: for \d\d'-'\d, "12x-3"
// gives "12-3", but "123" gives "12". AString and AResult must be different strings, as AResult is
// cleared first.
void TkxRegExpr::NextEx(const String& AString, String& AResult) {
  TkxRegExprAutomat* automat = Automat();
  AResult.clear();
  for (Char c : AString) {
    Char token = c;
    if (automat->Next(token, FCaseInsensitive)) AResult += c;
  }
}

// For \d\d'-'\d at "12-", ReUpdate removes the '-' and reports it, then the automaton steps back
// over the 2, leaving "1". The result tells whether that last step was possible; removals by
// ReUpdate are reported through the event alone.
bool TkxRegExpr::Prev() {
  TkxRegExprAutomat* automat = Automat();
  if (FUpdateOn) automat->ReUpdate();
  return automat->Prev();
}

bool TkxRegExpr::IsFinal() const { return Automat()->IsFinal(); }
bool TkxRegExpr::IsStart() const { return Automat()->IsStart(); }
void TkxRegExpr::Reset() { Automat()->Reset(); }

// Unlike the other queries this gives an empty string when nothing is compiled, so diagnostics can
// call it at any time.
String TkxRegExpr::Print() const { return FCompiled ? FAutomat->Print() : String(); }

// Switching it off leaves literals already typed in place.
void TkxRegExpr::SetUpdateOn(bool AValue) {
  FUpdateOn = AValue;
  if (AValue && FCompiled) FAutomat->Update();
}
