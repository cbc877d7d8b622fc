#pragma once
// The mask editor unit: the text editor with an edit mask (kxMaskEdit.cpp), its properties and
// their registration (kxMaskEditProperties.cpp), and the mode objects that carry out what the mask
// decides: the standard mode (kxMaskEditModes.cpp) and the two regular-expression modes
// (kxMaskEditRegExprModes.cpp). The editor hands every key, paste and click the mask concerns to
// its one mode; while the mask is blank it is the text editor.

#include <vector>

#include "editors/kxDataStorage.h"
#include "editors/kxRegExpr.h"
#include "editors/kxStandardMask.h"
#include "editors/kxTextEdit.h"

class TkxCustomMaskEdit;
class TkxCustomMaskEditProperties;

KX_ENUM(TkxEditMaskKind, emkStandard, emkRegExpr, emkRegExprEx);
using TkxEditMask = String;

// A mask that does not compile.
KX_DECLARE_EXCEPTION(EkxMaskEditError, EkxEditError);

// Empty, or made of separator characters only.
bool IsBlankMask(const String& AMask);

// --- modes -----------------------------------------------------------------------------------------

// Answers of the key operations: True lets the key go on to the inner edit, False swallows it.
class TkxMaskEditCustomMode : public TObject {
  KX_CLASS(TkxMaskEditCustomMode, TObject)
  using TCreateArgs = std::tuple<TkxCustomMaskEdit*, TkxCustomMaskEditProperties*>;
  TkxMaskEditCustomMode(TkxCustomMaskEdit* AEdit, TkxCustomMaskEditProperties* AProperties);

  virtual TkxEditMaskKind ImplementedKind() const { return emkStandard; }
  virtual void AfterPasteFromClipboard() = 0;
  virtual void Compile(const String& AMask) = 0;
  virtual String GetEmptyString() = 0;
  virtual String GetFormattedText(const String& AText, bool AMatchForBlanksAndLiterals = true) = 0;
  virtual void GotoEnd() = 0;
  virtual bool IsCursorBegin() = 0;
  virtual bool IsCursorEnd() = 0;
  virtual bool IsFullValidText(const String& AText) = 0;
  virtual void LMouseDown() = 0;
  virtual void PrePasteFromClipboard() = 0;
  virtual bool PressBackSpace() = 0;
  virtual bool PressDelete() = 0;
  virtual bool PressEnd() = 0;
  virtual bool PressHome() = 0;
  virtual bool PressLeft() = 0;
  virtual bool PressRight() = 0;
  virtual bool PressSymbol(Char& ASymbol) = 0;
  virtual void SetText(const String& AText) = 0;
  virtual void SynchronizeEditValue();
  virtual void UpdateEditValue() = 0;
  virtual String GetUpdatedText(const String& AText, bool AMatchForBlanksAndLiterals = true) = 0;

  void BeepOnError();
  bool IsEditorBound();
  TkxCustomMaskEditProperties* ActiveMaskProperties();
  // The last Compile succeeded for a mask that is not blank; a mode without one is no mask.
  bool IsCompiled() const { return FCompiled; }
  const String& GetEditMask() const { return FEditMask; }

  TEditCharCase FCharCase = ecNormal;
  TkxEditEchoMode FEchoMode = eemNormal;
  int FClipboardTextLength = 0;

protected:
  bool FCompiled = false;
  String FEditMask;
  TkxCustomMaskEditProperties* FProperties;
  TkxCustomMaskEdit* FEdit;
  bool FNeedUpdateEditValue = false;
};
using TkxMaskEditCustomModeClass = TClassOf<TkxMaskEditCustomMode>;

class TkxMaskEditStandardMode : public TkxMaskEditCustomMode {
  KX_CLASS(TkxMaskEditStandardMode, TkxMaskEditCustomMode)
  TkxMaskEditStandardMode(TkxCustomMaskEdit* AEdit, TkxCustomMaskEditProperties* AProperties);
  ~TkxMaskEditStandardMode() override;

  void AfterPasteFromClipboard() override;
  void Compile(const String& AMask) override;
  String GetEmptyString() override;
  String GetFormattedText(const String& AText, bool AMatchForBlanksAndLiterals = true) override;
  void GotoEnd() override {}
  bool IsCursorBegin() override;
  bool IsCursorEnd() override;
  bool IsFullValidText(const String& AText) override;
  void LMouseDown() override;
  void PrePasteFromClipboard() override;
  bool PressBackSpace() override;
  bool PressDelete() override;
  bool PressEnd() override;
  bool PressHome() override;
  bool PressLeft() override;
  bool PressRight() override;
  bool PressSymbol(Char& ASymbol) override;
  void SetText(const String&) override { LMouseDown(); }
  void SynchronizeEditValue() override;
  void UpdateEditValue() override;
  String GetUpdatedText(const String& AText, bool AMatchForBlanksAndLiterals = true) override;
  virtual Char BlankSymbol() const { return FMask->GetBlank(); }
  TkxStandardMask* GetMask() const { return FMask; }

private:
  bool IsLiteralCell(int AIndex) const;
  int FirstMaskCell() const;

  TkxStandardMask* FMask;
  int FSelStart = 0;
};

class TkxMaskEditRegExprMode : public TkxMaskEditCustomMode {
  KX_CLASS(TkxMaskEditRegExprMode, TkxMaskEditCustomMode)
  TkxMaskEditRegExprMode(TkxCustomMaskEdit* AEdit, TkxCustomMaskEditProperties* AProperties);
  ~TkxMaskEditRegExprMode() override;

  TkxEditMaskKind ImplementedKind() const override { return emkRegExpr; }
  void AfterPasteFromClipboard() override {}
  void Compile(const String& AMask) override;
  String GetEmptyString() override { return {}; }
  String GetFormattedText(const String& AText, bool AMatchForBlanksAndLiterals = true) override;
  void GotoEnd() override;
  bool IsCursorBegin() override;
  bool IsCursorEnd() override;
  bool IsFullValidText(const String& AText) override;
  void LMouseDown() override { FMouseAction = true; }
  void PrePasteFromClipboard() override {}
  bool PressBackSpace() override;
  bool PressDelete() override;
  bool PressEnd() override;
  bool PressHome() override;
  bool PressLeft() override;
  bool PressRight() override;
  bool PressSymbol(Char& ASymbol) override;
  void SetText(const String& AText) override;
  void SynchronizeEditValue() override;
  void UpdateEditValue() override {}
  String GetUpdatedText(const String& AText, bool = true) override { return AText; }
  virtual void CutSelection();
  virtual void RestoreSelection();
  void SetRegExprCaseInsensitive();

protected:
  // A second expression of the same source; the caller frees it. Nil when not compiled.
  TkxRegExpr* CompileCopy();
  void SyncFromEditor();
  virtual bool TailFits();
  void DropTail();
  // Feeds the first ACount characters of the tail to the automaton and moves them to the head.
  void FeedTail(int ACount);
  // The head's last ACount characters back to the front of the tail, the automaton stepping back.
  void UnfeedHead(int ACount);

  bool FBeginCursor = false;
  String FHead;
  TkxRegExpr* FRegExpr;
  String FSelect;
  String FTail;
  bool FMouseAction = false;
};

class TkxMaskEditRegExprExMode : public TkxMaskEditRegExprMode {
  KX_CLASS(TkxMaskEditRegExprExMode, TkxMaskEditRegExprMode)
  TkxMaskEditRegExprExMode(TkxCustomMaskEdit* AEdit, TkxCustomMaskEditProperties* AProperties);
  ~TkxMaskEditRegExprExMode() override;

  TkxEditMaskKind ImplementedKind() const override { return emkRegExprEx; }
  void AfterPasteFromClipboard() override {}
  void Compile(const String& AMask) override;
  String GetEmptyString() override { return FPrefix; }
  String GetFormattedText(const String& AText, bool AMatchForBlanksAndLiterals = true) override;
  void GotoEnd() override;
  bool IsFullValidText(const String& AText) override;
  void PrePasteFromClipboard() override { SyncCaretFromEditor(); }
  bool PressBackSpace() override;
  bool PressDelete() override;
  bool PressEnd() override;
  bool PressHome() override;
  bool PressLeft() override;
  bool PressRight() override;
  bool PressSymbol(Char& ASymbol) override;
  void SetText(const String& AText) override;
  void UpdateEditValue() override;
  void CutSelection() override;
  void RestoreSelection() override;

protected:
  bool TailFits() override;

private:
  void ClearUpdate() {
    FUpdate.clear();
    FDeleteNumber = 0;
  }
  // Where the caret may stand in AText: its start, and behind every typed symbol with the forced
  // symbols that follow it. The live automaton is fed from its start and then refed with the head.
  std::vector<int> SymbolBounds(const String& AText);
  // The live automaton fed with the head from its start, forced symbols completed on the way.
  void RefeedHead();
  void SyncCaretFromEditor();
  void ReconcileTail();
  void RefillTail();
  // A selection from the start holding the forced prefix: the prefix becomes the head and the rest
  // of the selection stays selected in front of the tail.
  bool TakeForcedPrefix();

  String FInternalUpdate;
  int FDeleteNumber = 0;
  String FUpdate;
  // The forced symbols before anything is typed, and an expression that completes nothing by
  // itself, for the questions that must not move the live automaton.
  String FPrefix;
  TkxRegExpr* FScratch = nullptr;
};

// --- properties ------------------------------------------------------------------------------------

class TkxCustomMaskEditProperties : public TkxCustomTextEditProperties {
  KX_CLASS(TkxCustomMaskEditProperties, TkxCustomTextEditProperties)
  explicit TkxCustomMaskEditProperties(TPersistent* AOwner);
  ~TkxCustomMaskEditProperties() override;

  TkxCustomEditClass GetContainerClass() const override;
  TkxEditSupportedOperations GetSupportedOperations() override;
  bool IsEditValueValid(Variant& AEditValue, bool AEditFocused) override;
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                            TkxCustomEdit* AEdit) override;
  TkxEditDisplayFormatOptions DisplayFormatSupport() override;
  void DoPrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override;
  bool UseLookupData() const override;
  void MaxLengthChanged() override;
  void SetCharCase(TEditCharCase AValue) override;
  virtual TkxMaskEditCustomModeClass ModeClassOf(TkxEditMaskKind AMaskKind) const;

  // The stored mask, or for a standard kind without one the bound field's.
  TkxEditMask GetEditMask() const;
  // Raises EkxMaskEditError for a mask the current kind cannot compile, keeping the old one.
  void SetEditMask(const TkxEditMask& AValue);
  bool IsEditMaskStored() const { return !FEditMask.empty(); }
  bool IsMasked() const { return !IsBlankMask(GetEditMask()); }
  TkxEditMaskKind GetMaskKind() const { return FMaskKind; }
  void SetMaskKind(TkxEditMaskKind AValue);
  bool GetAlwaysShowBlanksAndLiterals() const { return FAlwaysShowBlanksAndLiterals; }
  void SetAlwaysShowBlanksAndLiterals(bool AValue);
  bool GetCaseInsensitive() const { return FCaseInsensitive; }
  void SetCaseInsensitive(bool AValue);
  bool GetIgnoreMaskBlank() const { return FIgnoreMaskBlank; }
  void SetIgnoreMaskBlank(bool AValue) { FIgnoreMaskBlank = AValue; }
  const String& GetEmptyString() const { return FEmptyString; }

protected:
  void CopyFrom(TkxCustomEditProperties* AProperties) override;
  void NotifyPropertiesChanged() override;

private:
  friend class TkxCustomMaskEdit;
  void FreeTempMode();

  bool FAlwaysShowBlanksAndLiterals = false;
  bool FCaseInsensitive = true;
  TkxEditMask FEditMask;
  String FEmptyString;
  bool FIgnoreMaskBlank = false;
  TkxEditMaskKind FMaskKind = emkStandard;
  bool FMaxLengthSetting = false;
  TkxMaskEditCustomMode* FTempMode = nullptr;
};

class TkxMaskEditProperties : public TkxCustomMaskEditProperties {
  KX_CLASS(TkxMaskEditProperties, TkxCustomMaskEditProperties)
  using TkxCustomMaskEditProperties::TkxCustomMaskEditProperties;
};

// --- the editor ------------------------------------------------------------------------------------

class TkxCustomMaskEdit : public TkxCustomTextEdit {
  KX_CLASS(TkxCustomMaskEdit, TkxCustomTextEdit)
  explicit TkxCustomMaskEdit(TComponent* AOwner);
  TkxCustomMaskEdit(TComponent* AOwner, bool AIsInplace);
  ~TkxCustomMaskEdit() override;
  void Loaded() override;

  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxCustomMaskEditProperties* GetProperties() const {
    return static_cast<TkxCustomMaskEditProperties*>(TkxCustomEdit::GetProperties());
  }
  void SetProperties(TkxCustomMaskEditProperties* AValue) { TkxCustomEdit::SetProperties(AValue); }
  TkxCustomMaskEditProperties* GetActiveProperties() const {
    return static_cast<TkxCustomMaskEditProperties*>(TkxCustomEdit::GetActiveProperties());
  }
  TkxMaskEditCustomMode* GetMode() const { return FMode; }
  // A mask is in force: the effective mask is not blank and the mode compiled it.
  bool IsMasked() const;

  // The inner edit's text, with the mask's blanks and literals.
  String GetEditText();
  void SetEditText(const String& AValue);
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  void SetSelText(const String& AValue) override;
  void PrepareEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  bool GetShiftOn() const { return FShiftOn; }
  void SetShiftOn(bool AValue) { FShiftOn = AValue; }

  // The key messages the editor sends itself pass by the mask and by the key events.
  void SendOwnKeyDown(WORD AKey);
  void SendOwnKeyPress(WideChar AKey);
  // The editor's own caret moves for the mode; they do not reach the mode again.
  void SetSelStartInternally(int AValue);
  void SetSelLengthInternally(int AValue);
  // The text the mode lays out goes to the inner edit.
  void SetInnerEditDisplayValue(const String& AText) { ShowDisplayValue(AText); }

protected:
  friend class TkxMaskEditCustomMode;
  friend class TkxMaskEditStandardMode;
  friend class TkxMaskEditRegExprMode;
  friend class TkxMaskEditRegExprExMode;

  void InitializeEdit() override;
  void ApplyPropertiesChange(TObject* ASender) override;
  void InnerEditChanged(TObject* ASender) override;
  void StoreDisplayValue(const Variant& ADisplayValue) override;
  void SynchronizeDisplayValue() override;
  bool GetMessageText(String& AText) override;
  bool SetMessageText(const String& AText) override;
  void HandleKeyDown(WORD& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void KeyUp(WORD& AKey, TShiftState AShift) override;
  void ProcessKeyDown(WORD& AKey, TShiftState AShift) override;
  void ProcessKeyPress(WideChar& AKey) override;
  void HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void HandleMouseMove(TShiftState AShift, int X, int Y) override;
  void HandleDblClick() override;
  void HandleFocusEnter() override;
  void HandleInnerEditSelChange(TObject* ASender) override;
  void HandleInnerEditUndo() override;
  void HookInnerEditWindowProc() override;
  void UnhookInnerEditWindowProc() override;
  bool CanSpellCheck() override;

  // The mask editor's own operations.
  virtual bool ModeFollowsText() { return true; }
  virtual bool IsSymbolAllowedAt(Char&, int) { return true; }
  virtual void ReapplyText();

  String MaskEmptyString();
  void PassTextToMode();
  // The displayed text for AText: laid into the mask with blanks and literals while focused (or
  // shown always), without them otherwise.
  String LayOutText(const String& AText);

  bool FInternalTextSelection = false;
  TkxMaskEditCustomMode* FMode = nullptr;
  bool FMyMessage = false;
  bool FShiftOn = false;
  String FText;
};

class TkxMaskEdit : public TkxCustomMaskEdit {
  KX_CLASS(TkxMaskEdit, TkxCustomMaskEdit)
  using TkxCustomMaskEdit::TkxCustomMaskEdit;
  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxMaskEditProperties* GetProperties() const {
    return static_cast<TkxMaskEditProperties*>(TkxCustomEdit::GetProperties());
  }
  void SetProperties(TkxMaskEditProperties* AValue) { TkxCustomEdit::SetProperties(AValue); }
  TkxMaskEditProperties* GetActiveProperties() const {
    return static_cast<TkxMaskEditProperties*>(TkxCustomEdit::GetActiveProperties());
  }
};

class TkxFilterMaskEditHelper : public TkxFilterTextEditHelper {
  KX_CLASS(TkxFilterMaskEditHelper, TkxFilterTextEditHelper)
  TkxCustomEditClass GetFilterEditClass() const override;
  TkxFilterControlOperators GetSupportedFilterOperators(TkxCustomEditProperties* AProperties,
                                                        TkxValueTypeClass AValueTypeClass,
                                                        bool AExtendedSet) const override;
  void InitializeProperties(TkxCustomEditProperties* AProperties, TkxCustomEditProperties* AEditProperties,
                            bool AHasButtons) const override;
};

// Registers the mask editor kind and its filter helper; shut-down takes the helper back.
extern const TqxUnit kxMaskEditUnit;
