#pragma once
// Regular expressions of the masked editors, compiled into a non-deterministic automaton that
// follows the text as it is typed: one character forward (Next), one back (Prev), and, when
// asked, the literal characters that must come next typed by the automaton itself.
//
// The language: symbols (white space outside quotes is ignored; 'quoted text' is literal, two
// quotes inside give one), "." any character, "/" and ":" the locale's date and time
// separators, classes [a-z\d] and [^...], groups (...) with alternatives "|", the quantifiers
// "?", "*", "+" and {n}, {n,m}, {n,}, references \1..\9 to a copy of an earlier group, and the
// escapes \d \D \w \W \s \S \t \n \r \f \a \e \p (the locale's decimal separator) \xHH.
//
// Compile collects every error it can find (with its line and column) before it raises
// EkxRegExprError. An expression is refused when its groups (written, or made by a repetition
// around its item) nest deeper than kxRegExprMaxNesting, or when it would need more than kxRegExprMaxStates
// states or kxRegExprMaxConnections connections. Connections grow in proportion to the states,
// and a typed character costs at most one visit of each state and connection.

#include <cstdint>
#include <vector>

#include "editors/kxEditErrors.h"
#include "foundation/qxResourceStrings.h"
#include "platform/framework/Events.h"
#include "platform/framework/Streams.h"

constexpr int kxRegExprMaxNesting = 200;
constexpr int kxRegExprMaxStates = 50000;
constexpr std::size_t kxRegExprMaxConnections = 1 << 18;

class TkxRegExpr;
class TkxRegExprStates;

// --- lexems and errors -------------------------------------------------------------------------

enum TkxRegExprLexemCode {
  relcSymbol,
  relcSpecial,
  relcInteger,
  relcAll,
  relcId,
  relcNotId,
  relcDigit,
  relcNotDigit,
  relcSpace,
  relcNotSpace,
  relcReference,
  relcDateSeparator,
  relcTimeSeparator
};

struct TkxLexem {
  int Char = 0; // column
  TkxRegExprLexemCode Code = relcSymbol;
  int Line = 0;
  String Value; // the character, the digits of an integer, or the special character
};

class TkxLexems : public TObject {
  KX_CLASS(TkxLexems, TObject)
  void Add(const TkxLexem& ALexem) { FLexems.push_back(ALexem); }
  void Clear() { FLexems.clear(); }
  int GetCount() const { return static_cast<int>(FLexems.size()); }
  const TkxLexem& GetItem(int AIndex) const { return FLexems.at(static_cast<std::size_t>(AIndex)); }

private:
  std::vector<TkxLexem> FLexems;
};

class TkxRegExprError : public TObject {
  KX_CLASS(TkxRegExprError, TObject)
  // ALine 0: the error has no position; AChar 0: only a line.
  TkxRegExprError(int ALine, const String& AMessage, int AChar)
      : FChar(AChar), FLine(ALine), FMessage(AMessage) {}
  TkxRegExprError* Clone() const { return new TkxRegExprError(FLine, FMessage, FChar); }
  // "Line1, Char4: Illegal '-'", or the message alone without a position.
  String FullMessage() const;
  int GetChar() const { return FChar; }
  int GetLine() const { return FLine; }
  const String& GetMessage() const { return FMessage; }

private:
  int FChar;
  int FLine;
  String FMessage;
};

class TkxRegExprErrors : public TObject {
  KX_CLASS(TkxRegExprErrors, TObject)
  TkxRegExprErrors() = default;
  ~TkxRegExprErrors() override { Clear(); }
  void Add(TkxRegExprError* AError) { FErrors.push_back(AError); }
  void Clear();
  TkxRegExprErrors* Clone() const;
  int GetCount() const { return static_cast<int>(FErrors.size()); }
  TkxRegExprError* GetItem(int AIndex) const { return FErrors.at(static_cast<std::size_t>(AIndex)); }

private:
  std::vector<TkxRegExprError*> FErrors;
};

// Refers to the compiling expression's own list, valid until that expression compiles again or
// is freed.
class EkxRegExprError : public EkxEditError {
public:
  explicit EkxRegExprError(TkxRegExprErrors* AErrors) : EkxEditError(String()), FErrors(AErrors) {}
  String ClassName() const override { return u"EkxRegExprError"; }
  TkxRegExprErrors* GetErrors() const { return FErrors; }

private:
  TkxRegExprErrors* FErrors;
};

// --- character classes -------------------------------------------------------------------------

class TkxRegExprItem : public TObject {
  KX_CLASS(TkxRegExprItem, TObject)
  // A case-insensitive match of a symbol replaces AToken by the expression's own character.
  virtual bool Check(Char& AToken, bool ACaseInsensitive) const = 0;
  virtual TkxRegExprItem* Clone() const = 0;
};

class TkxRegExprSymbol : public TkxRegExprItem {
  KX_CLASS(TkxRegExprSymbol, TkxRegExprItem)
  explicit TkxRegExprSymbol(Char AValue) : FValue(AValue) {}
  bool Check(Char& AToken, bool ACaseInsensitive) const override;
  TkxRegExprItem* Clone() const override { return new TkxRegExprSymbol(FValue); }
  Char GetValue() const { return FValue; }

private:
  Char FValue;
};

// The locale's separators as they are when a character is checked.
class TkxRegExprDateSeparator : public TkxRegExprItem {
  KX_CLASS(TkxRegExprDateSeparator, TkxRegExprItem)
  bool Check(Char& AToken, bool ACaseInsensitive) const override;
  TkxRegExprItem* Clone() const override { return new TkxRegExprDateSeparator; }
};

class TkxRegExprTimeSeparator : public TkxRegExprItem {
  KX_CLASS(TkxRegExprTimeSeparator, TkxRegExprItem)
  bool Check(Char& AToken, bool ACaseInsensitive) const override;
  TkxRegExprItem* Clone() const override { return new TkxRegExprTimeSeparator; }
};

// Codes from start to finish, never folded to another case.
class TkxRegExprSubrange : public TkxRegExprItem {
  KX_CLASS(TkxRegExprSubrange, TkxRegExprItem)
  TkxRegExprSubrange(Char AStartValue, Char AFinishValue)
      : FStartValue(AStartValue), FFinishValue(AFinishValue) {}
  bool Check(Char& AToken, bool ACaseInsensitive) const override;
  TkxRegExprItem* Clone() const override { return new TkxRegExprSubrange(FStartValue, FFinishValue); }

private:
  Char FStartValue;
  Char FFinishValue;
};

class TkxRegExprEnumeration : public TkxRegExprItem {
  KX_CLASS(TkxRegExprEnumeration, TkxRegExprItem)
  explicit TkxRegExprEnumeration(bool AInverse) : FInverse(AInverse) {}
  bool GetInverse() const { return FInverse; }

protected:
  bool FInverse;
};

class TkxRegExprUserEnumeration : public TkxRegExprEnumeration {
  KX_CLASS(TkxRegExprUserEnumeration, TkxRegExprEnumeration)
  // Takes the items.
  TkxRegExprUserEnumeration(std::vector<TkxRegExprItem*> AItems, bool AInverse);
  ~TkxRegExprUserEnumeration() override;
  bool Check(Char& AToken, bool ACaseInsensitive) const override;
  TkxRegExprItem* Clone() const override;

private:
  std::vector<TkxRegExprItem*> FItems;
};

class TkxRegExprDigit : public TkxRegExprEnumeration {
  KX_CLASS(TkxRegExprDigit, TkxRegExprEnumeration)
  using TkxRegExprEnumeration::TkxRegExprEnumeration;
  bool Check(Char& AToken, bool ACaseInsensitive) const override;
  TkxRegExprItem* Clone() const override { return new TkxRegExprDigit(FInverse); }
};

class TkxRegExprIdLetter : public TkxRegExprEnumeration {
  KX_CLASS(TkxRegExprIdLetter, TkxRegExprEnumeration)
  using TkxRegExprEnumeration::TkxRegExprEnumeration;
  bool Check(Char& AToken, bool ACaseInsensitive) const override;
  TkxRegExprItem* Clone() const override { return new TkxRegExprIdLetter(FInverse); }
};

class TkxRegExprSpace : public TkxRegExprEnumeration {
  KX_CLASS(TkxRegExprSpace, TkxRegExprEnumeration)
  using TkxRegExprEnumeration::TkxRegExprEnumeration;
  bool Check(Char& AToken, bool ACaseInsensitive) const override;
  TkxRegExprItem* Clone() const override { return new TkxRegExprSpace(FInverse); }
};

class TkxRegExprAll : public TkxRegExprEnumeration {
  KX_CLASS(TkxRegExprAll, TkxRegExprEnumeration)
  TkxRegExprAll() : TkxRegExprEnumeration(false) {}
  bool Check(Char&, bool) const override { return true; }
  TkxRegExprItem* Clone() const override { return new TkxRegExprAll; }
};

// --- quantifiers -------------------------------------------------------------------------------

class TkxRegExprQuantifier : public TObject {
  KX_CLASS(TkxRegExprQuantifier, TObject)
  virtual bool CanMissing() const { return false; }
  virtual bool CanRepeat() const { return false; }
  virtual TkxRegExprQuantifier* Clone() const = 0;
  virtual String Print() const = 0;
};

class TkxRegExprSimpleQuantifier : public TkxRegExprQuantifier {
  KX_CLASS(TkxRegExprSimpleQuantifier, TkxRegExprQuantifier)
  TkxRegExprQuantifier* Clone() const override { return new TkxRegExprSimpleQuantifier; }
  String Print() const override { return String(); }
};

class TkxRegExprQuestionQuantifier : public TkxRegExprQuantifier {
  KX_CLASS(TkxRegExprQuestionQuantifier, TkxRegExprQuantifier)
  bool CanMissing() const override { return true; }
  TkxRegExprQuantifier* Clone() const override { return new TkxRegExprQuestionQuantifier; }
  String Print() const override { return u"?"; }
};

class TkxRegExprStarQuantifier : public TkxRegExprQuantifier {
  KX_CLASS(TkxRegExprStarQuantifier, TkxRegExprQuantifier)
  bool CanMissing() const override { return true; }
  bool CanRepeat() const override { return true; }
  TkxRegExprQuantifier* Clone() const override { return new TkxRegExprStarQuantifier; }
  String Print() const override { return u"*"; }
};

class TkxRegExprPlusQuantifier : public TkxRegExprQuantifier {
  KX_CLASS(TkxRegExprPlusQuantifier, TkxRegExprQuantifier)
  bool CanRepeat() const override { return true; }
  TkxRegExprQuantifier* Clone() const override { return new TkxRegExprPlusQuantifier; }
  String Print() const override { return u"+"; }
};

// --- automaton states --------------------------------------------------------------------------

class TkxRegExprState : public TObject {
  KX_CLASS(TkxRegExprState, TObject)
  TkxRegExprState();
  ~TkxRegExprState() override;
  // The states this one leads to.
  void Add(TkxRegExprState* AState);
  // Appends and frees AStates.
  void Add(TkxRegExprStates* AStates);
  const TkxRegExprStates* GetStates() const { return FStates; }
  // A new list: the states reached by AToken from here (AToken itself for a character state).
  virtual TkxRegExprStates* Check(Char& AToken, bool ACaseInsensitive);
  virtual TkxRegExprState* Clone() const = 0;
  // A new list: the character states this state stands for.
  virtual TkxRegExprStates* GetSelf();
  // A new list: the character states that may come next.
  TkxRegExprStates* GetAllNextStates();
  // A new list: the character states that accept AToken next.
  TkxRegExprStates* Next(Char& AToken, bool ACaseInsensitive);
  virtual bool IsFinal() const { return false; }

protected:
  bool FCharacter = false; // a TkxRegExprSimpleState

private:
  friend struct TkxRegExprClosure;
  TkxRegExprStates* FStates;
  std::uint64_t FMark = 0;
};

// A character state; the automaton's start state has no item.
class TkxRegExprSimpleState : public TkxRegExprState {
  KX_CLASS(TkxRegExprSimpleState, TkxRegExprState)
  // Takes AValue.
  explicit TkxRegExprSimpleState(TkxRegExprItem* AValue) : FValue(AValue) { FCharacter = true; }
  ~TkxRegExprSimpleState() override { delete FValue; }
  TkxRegExprStates* Check(Char& AToken, bool ACaseInsensitive) override;
  TkxRegExprState* Clone() const override;
  bool Accepts(Char& AToken, bool ACaseInsensitive) const {
    return FValue && FValue->Check(AToken, ACaseInsensitive);
  }
  bool IsFinal() const override { return FIsFinal; }
  void SetFinal() { FIsFinal = true; }
  TkxRegExprItem* GetValue() const { return FValue; }

private:
  bool FIsFinal = false;
  TkxRegExprItem* FValue;
};

// The entry or exit of a group: passes a character on to the states it leads to.
class TkxRegExprBlockState : public TkxRegExprState {
  KX_CLASS(TkxRegExprBlockState, TkxRegExprState)
  TkxRegExprStates* Check(Char& AToken, bool ACaseInsensitive) override {
    return Next(AToken, ACaseInsensitive);
  }
  TkxRegExprState* Clone() const override { return new TkxRegExprBlockState; }
  TkxRegExprStates* GetSelf() override;
};

// A list of states in order; it does not own them. Lists the automaton builds hold each state
// once.
class TkxRegExprStates : public TObject {
  KX_CLASS(TkxRegExprStates, TObject)
  void Add(TkxRegExprState* AState) { FStates.push_back(AState); }
  // Appends and frees AStates.
  void Add(TkxRegExprStates* AStates);
  void Clear() { FStates.clear(); }
  int GetCount() const { return static_cast<int>(FStates.size()); }
  TkxRegExprState* GetState(int AIndex) const { return FStates.at(static_cast<std::size_t>(AIndex)); }
  const std::vector<TkxRegExprState*>& List() const { return FStates; }
  TkxRegExprStates* Next(Char& AToken, bool ACaseInsensitive) const;
  TkxRegExprStates* GetAllNextStates() const;
  bool IsFinal() const;
  // True when every state stands for one and the same literal character (a symbol or a
  // separator), which ASymbol receives: the character the user must type next.
  bool Equ(Char& ASymbol) const;

private:
  std::vector<TkxRegExprState*> FStates;
};

// --- the parse tree ----------------------------------------------------------------------------

class TkxRegExprParserAlts;

namespace detail {
struct regexpr_connections; // the connection budget of one automaton
} // namespace detail

class TkxRegExprParserItem : public TObject {
  KX_CLASS(TkxRegExprParserItem, TObject)
  TkxRegExprParserItem() : FQuantifier(new TkxRegExprSimpleQuantifier) {}
  ~TkxRegExprParserItem() override { delete FQuantifier; }
  // Whether the item can match no text at all.
  virtual bool CanEmpty() const { return CanMissing(); }
  virtual TkxRegExprParserItem* Clone() const = 0;
  virtual String Print() const = 0;
  // Marks the states at which a match may end.
  virtual void SetFinal() = 0;
  bool CanMissing() const { return FQuantifier->CanMissing(); }
  bool CanRepeat() const { return FQuantifier->CanRepeat(); }
  bool NotQuantifier() const { return !CanMissing() && !CanRepeat(); }
  // Replaces and frees the quantifier; nil is ignored.
  void SetQuantifier(TkxRegExprQuantifier* AQuantifier);
  TkxRegExprQuantifier* GetQuantifier() const { return FQuantifier; }
  // Where the automaton enters and leaves the item.
  virtual TkxRegExprState* Entry() const = 0;
  virtual TkxRegExprState* Exit() const = 0;
  // Nesting levels (1 for a character) and states, for the compiler's limits.
  int GetHeight() const { return FHeight; }
  int GetSize() const { return FSize; }

protected:
  TkxRegExprQuantifier* FQuantifier;
  int FHeight = 1;
  int FSize = 1;
};

class TkxRegExprParserSimpleItem : public TkxRegExprParserItem {
  KX_CLASS(TkxRegExprParserSimpleItem, TkxRegExprParserItem)
  // Takes AValue.
  explicit TkxRegExprParserSimpleItem(TkxRegExprItem* AValue) : FState(new TkxRegExprSimpleState(AValue)) {}
  ~TkxRegExprParserSimpleItem() override { delete FState; }
  TkxRegExprParserItem* Clone() const override;
  String Print() const override;
  void SetFinal() override { FState->SetFinal(); }
  TkxRegExprState* Entry() const override { return FState; }
  TkxRegExprState* Exit() const override { return FState; }
  TkxRegExprSimpleState* GetState() const { return FState; }

private:
  TkxRegExprSimpleState* FState;
};

class TkxRegExprParserAlt : public TObject {
  KX_CLASS(TkxRegExprParserAlt, TObject)
  TkxRegExprParserAlt() = default;
  ~TkxRegExprParserAlt() override;
  // Takes AItem.
  void Add(TkxRegExprParserItem* AItem) { FItems.push_back(AItem); }
  bool CanEmpty() const;
  bool CanMissing() const;
  TkxRegExprParserAlt* Clone() const;
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TkxRegExprParserItem* GetItem(int AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)); }
  TkxRegExprParserItem* FirstItem() const { return FItems.empty() ? nullptr : FItems.front(); }
  TkxRegExprParserItem* LastItem() const { return FItems.empty() ? nullptr : FItems.back(); }
  // Frees the last item and puts AItem in its place.
  void SetLastItem(TkxRegExprParserItem* AItem);
  // Puts AItem in the last item's place and hands the old one back.
  TkxRegExprParserItem* ReplaceLastItem(TkxRegExprParserItem* AItem);
  String Print() const;

  bool CreateConnections(detail::regexpr_connections& AConnections) const;
  // The entries of the leading items, up to the first that cannot be missed.
  void AddStartConnections(std::vector<TkxRegExprState*>& AStates) const;
  bool ConnectFinish(TkxRegExprState* AFinish, detail::regexpr_connections& AConnections) const;
  void SetFinal() const;

private:
  std::vector<TkxRegExprParserItem*> FItems;
  mutable std::vector<TkxRegExprBlockState*> FSkips; // made by CreateConnections
};

class TkxRegExprParserAlts : public TObject {
  KX_CLASS(TkxRegExprParserAlts, TObject)
  TkxRegExprParserAlts() = default;
  ~TkxRegExprParserAlts() override;
  void Add(TkxRegExprParserAlt* AAlt) { FAlts.push_back(AAlt); }
  // Appends a new, empty alternative.
  TkxRegExprParserAlt* AddAlt();
  bool CanEmpty() const;
  TkxRegExprParserAlts* Clone() const;
  int GetCount() const { return static_cast<int>(FAlts.size()); }
  TkxRegExprParserAlt* GetAlt(int AIndex) const { return FAlts.at(static_cast<std::size_t>(AIndex)); }
  TkxRegExprParserAlt* LastAlt() const { return FAlts.empty() ? nullptr : FAlts.back(); }
  // Both: some alternative consists of items that can all be missed.
  bool ThereIsEmptyAlt() const;
  bool StartStateIsFinal() const { return ThereIsEmptyAlt(); }
  String Print() const;

  bool CreateConnections(detail::regexpr_connections& AConnections) const;
  std::vector<TkxRegExprState*> StartConnections() const;
  void SetFinal() const;

private:
  friend class TkxRegExprParserBlockItem;
  std::vector<TkxRegExprParserAlt*> FAlts;
};

// A group. A chain is the optional part of a repetition: one copy and optionally the next link,
// and so on, each link a group inside the one before; it is kept flat, its copies one alternative's
// items, so that its length adds no nesting, while it matches and prints as the nested links.
class TkxRegExprParserBlockItem : public TkxRegExprParserItem {
  KX_CLASS(TkxRegExprParserBlockItem, TkxRegExprParserItem)
  // With one empty alternative.
  TkxRegExprParserBlockItem();
  // A chain of the copies (all but the last without a quantifier, the last optional), with the
  // question quantifier.
  static TkxRegExprParserBlockItem* Chain(std::vector<TkxRegExprParserItem*> ACopies);
  ~TkxRegExprParserBlockItem() override;
  bool CanEmpty() const override;
  TkxRegExprParserItem* Clone() const override;
  String Print() const override;
  void SetFinal() override;
  TkxRegExprState* Entry() const override { return FStartState; }
  TkxRegExprState* Exit() const override { return FFinishState; }
  TkxRegExprParserAlt* AddAlt() { return FAlts->AddAlt(); }
  // Moves the alternatives of AAlts in and frees the list.
  void AddAlts(TkxRegExprParserAlts* AAlts);
  TkxRegExprParserAlts* GetAlts() const { return FAlts; }
  bool CreateConnections(detail::regexpr_connections& AConnections) const;
  // Recomputes the height and size from the items inside.
  void Measure();

private:
  bool FChain = false;
  TkxRegExprParserAlts* FAlts;
  TkxRegExprBlockState* FFinishState;
  TkxRegExprBlockState* FStartState;
};

// --- the automaton and the expression ------------------------------------------------------------

using TkxSymbolDeleteEvent = TMethodEvent<>;
using TkxSymbolUpdateEvent = TMethodEvent<Char>;

class TkxRegExprAutomat : public TObject {
  KX_CLASS(TkxRegExprAutomat, TObject)
  // Takes AExpr. Call Build before anything else.
  TkxRegExprAutomat(TkxRegExprParserAlts* AExpr, TkxRegExpr* AOwner);
  ~TkxRegExprAutomat() override;
  // Connects the states; False when the expression needs too many connections.
  bool Build();
  // False, and nothing changes, when no state accepts AToken.
  bool Next(Char& AToken, bool ACaseInsensitive);
  bool Prev();
  void Reset();
  bool IsFinal() const { return FCurrentStates->IsFinal(); }
  bool IsStart() const;
  // Moves over the literal characters that must come next, reporting each to the owner.
  void Update();
  // Steps back over the literals Update typed, reporting each removal to the owner.
  void ReUpdate();
  String Print() const { return FExpr->Print(); }

private:
  void ClearHistory();

  TkxRegExprStates* FCurrentStates;
  TkxRegExprParserAlts* FExpr;
  std::vector<TkxRegExprStates*> FHistory;
  TkxRegExpr* FOwner;
  TkxRegExprSimpleState* FStartState;
};

class TkxRegExpr : public TObject {
  KX_CLASS(TkxRegExpr, TObject)
  TkxRegExpr();
  ~TkxRegExpr() override;

  // Compiles the whole of AStream (UTF-8), replacing what was compiled before. Raises
  // EkxRegExprError with the errors found; the expression is then not compiled.
  void Compile(TStream* AStream);
  bool IsCompiled() const { return FCompiled; }
  // The source once compiled, else nil.
  TStream* Stream() const;
  // Whether AToken continues a match; a case-insensitive match replaces it by the expression's
  // character. With UpdateOn, forced literals that follow are typed at once.
  bool Next(Char& AToken);
  // Feeds every character of AString, skipping those that do not fit; AResult gets the others.
  void NextEx(const String& AString, String& AResult);
  // One character back; with UpdateOn the forced literals before it go first.
  bool Prev();
  bool IsFinal() const;
  bool IsStart() const;
  void Reset();
  // The parse tree as diagnostic text.
  String Print() const;

  bool GetCaseInsensitive() const { return FCaseInsensitive; }
  void SetCaseInsensitive(bool AValue) { FCaseInsensitive = AValue; }
  bool GetUpdateOn() const { return FUpdateOn; }
  // Switching it on for a compiled expression types the forced literals at once.
  void SetUpdateOn(bool AValue);
  const TkxSymbolDeleteEvent& GetOnSymbolDelete() const { return FOnSymbolDelete; }
  void SetOnSymbolDelete(const TkxSymbolDeleteEvent& AValue) { FOnSymbolDelete = AValue; }
  const TkxSymbolUpdateEvent& GetOnSymbolUpdate() const { return FOnSymbolUpdate; }
  void SetOnSymbolUpdate(const TkxSymbolUpdateEvent& AValue) { FOnSymbolUpdate = AValue; }

private:
  friend class TkxRegExprAutomat;

  void Clear();
  TkxRegExprAutomat* Automat() const;
  [[noreturn]] void RaiseErrors();
  void AddError(PResStringRec AMessage, int ALine, int AChar, const String& AArgument = String());
  void AddError(PResStringRec AMessage, const TkxLexem& ALexem, const String& AArgument = String());
  // Scanning.
  bool ReadChar(Char& AChar);
  bool PeekNonWhite(Char& AChar) const;
  void SkipWhite();
  void AddLexem(TkxRegExprLexemCode ACode, const String& AValue);
  void Scan();
  void ScanQuote();
  void ScanEscape();
  void ScanClass();
  void ScanRepetition();
  // Parsing.
  TkxRegExprParserAlts* Parse();
  void ParseClass(TkxRegExprParserAlt* AAlt);
  void ParseRepetition(const TkxLexem& ABrace, TkxRegExprParserAlt* AAlt);
  void ApplyQuantifier(const TkxLexem& ALexem, TkxRegExprParserAlt* AAlt);
  // Puts AQuantifier on AItem, or AItem into a new group carrying it when it has one already.
  TkxRegExprParserItem* Quantified(TkxRegExprParserItem* AItem, TkxRegExprQuantifier* AQuantifier);
  bool Reserve(const TkxLexem& ALexem, long long AStates, int AHeight);
  void Retire(TkxRegExprParserItem* AItem);

  TkxRegExprAutomat* FAutomat = nullptr;
  std::vector<TkxRegExprParserBlockItem*> FBlocks; // by opening parenthesis; not owned
  int FChar = 0;
  bool FCaseInsensitive = false;
  bool FCompiled = false;
  TkxRegExprErrors* FErrors;
  std::size_t FIndex = 0;
  int FLexemIndex = 0;
  TkxLexems* FLexems;
  int FLine = 1;
  TkxSymbolDeleteEvent FOnSymbolDelete;
  TkxSymbolUpdateEvent FOnSymbolUpdate;
  TStringStream* FStream;
  bool FUpdateOn = false;
  String FSource;
  // Items taken out of the tree while parsing; references may still copy them.
  std::vector<TkxRegExprParserItem*> FRetired;
  long long FStateCount = 0;
  int FDepth = 0; // groups open around the item being parsed
  bool FParseStopped = false;
};
