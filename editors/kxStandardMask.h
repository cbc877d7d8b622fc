#pragma once
// The classic fixed-position edit mask. A mask such as "!99/99/9999;1;_" gives, position by
// position, what the user may type there and which literal characters stand in between; an
// optional "!" fills the mask from the right, and the ";" sections at the end tell whether the
// literals belong to the editor's text and which character shows an empty position.

#include <vector>

#include "platform/framework/Object.h"

enum TkxCaseControl { ccUpperCase, ccLowerCase, ccUserCase };

class TkxStandardMaskCustomItem : public TObject {
  KX_CLASS(TkxStandardMaskCustomItem, TObject)
  // Whether AChar may stand at this position; a mask-character position also converts AChar to
  // its case, whatever the answer.
  virtual bool Check(Char& AChar) const = 0;
};

class TkxStandardMaskLiteralItem : public TkxStandardMaskCustomItem {
  KX_CLASS(TkxStandardMaskLiteralItem, TkxStandardMaskCustomItem)
  explicit TkxStandardMaskLiteralItem(Char ALiteral) : FLiteral(ALiteral) {}
  bool Check(Char& AChar) const override { return AChar == FLiteral; }
  Char GetLiteral() const { return FLiteral; }

private:
  Char FLiteral;
};

// A position the user fills.
class TkxStandardMaskManyItem : public TkxStandardMaskCustomItem {
  KX_CLASS(TkxStandardMaskManyItem, TkxStandardMaskCustomItem)
  TkxStandardMaskManyItem(TkxCaseControl ACaseControl, bool AOptional)
      : FCaseControl(ACaseControl), FOptional(AOptional) {}
  TkxCaseControl GetCaseControl() const { return FCaseControl; }
  // The position may stay blank.
  bool GetOptional() const { return FOptional; }

protected:
  void ChangeCase(Char& AChar) const;

private:
  TkxCaseControl FCaseControl;
  bool FOptional;
};

class TkxStandardMaskAlphaItem : public TkxStandardMaskManyItem {
  KX_CLASS(TkxStandardMaskAlphaItem, TkxStandardMaskManyItem)
  using TkxStandardMaskManyItem::TkxStandardMaskManyItem;
  bool Check(Char& AChar) const override;
};

class TkxStandardMaskAlphaNumericItem : public TkxStandardMaskManyItem {
  KX_CLASS(TkxStandardMaskAlphaNumericItem, TkxStandardMaskManyItem)
  using TkxStandardMaskManyItem::TkxStandardMaskManyItem;
  bool Check(Char& AChar) const override;
};

class TkxStandardMaskASCIIItem : public TkxStandardMaskManyItem {
  KX_CLASS(TkxStandardMaskASCIIItem, TkxStandardMaskManyItem)
  using TkxStandardMaskManyItem::TkxStandardMaskManyItem;
  bool Check(Char& AChar) const override;
};

class TkxStandardMaskNumericItem : public TkxStandardMaskManyItem {
  KX_CLASS(TkxStandardMaskNumericItem, TkxStandardMaskManyItem)
  using TkxStandardMaskManyItem::TkxStandardMaskManyItem;
  bool Check(Char& AChar) const override;
};

// A digit or a sign; always optional.
class TkxStandardMaskNumericSymbolItem : public TkxStandardMaskManyItem {
  KX_CLASS(TkxStandardMaskNumericSymbolItem, TkxStandardMaskManyItem)
  explicit TkxStandardMaskNumericSymbolItem(TkxCaseControl ACaseControl)
      : TkxStandardMaskManyItem(ACaseControl, true) {}
  bool Check(Char& AChar) const override;
};

class TkxStandardMask : public TObject {
  KX_CLASS(TkxStandardMask, TObject)
  TkxStandardMask() = default;
  ~TkxStandardMask() override;

  // Starts afresh (no items, not leading, literals saved, blank "_"), then reads AMask. The date
  // and time separators are the locale's when the mask is compiled.
  void Compile(const String& AMask);
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TkxStandardMaskCustomItem* GetItem(int AIndex) const;
  // A space for every mask position and, when literals are saved, the literals.
  String EmptyString() const;
  // Every position as displayed when nothing is typed: the literals and the blank character.
  String FullEmptyString() const;
  // Lays AText into the mask, from the left or (leading) from the right. A character that no
  // position takes from the current one on is dropped; a blank or space leaves a mask position
  // empty. Unless literals are saved or AMatchForBlanksAndLiterals, typed text skips the literals.
  void Format(String& AText, bool AChangeCharCase, bool AMatchForBlanksAndLiterals) const;
  // The editor's text from a displayed text: blanks become spaces; the literals are left out
  // unless saved.
  void Format2(String& AText) const;
  // Both may change the case of the characters they check.
  bool IsValid(String& AText) const;
  // Exactly as long as the mask, with blanks only at optional positions.
  bool IsFullValid(String& AText) const;

  Char GetBlank() const { return FBlank; }
  bool GetLeading() const { return FLeading; }
  bool GetSaveLiteralCharacters() const { return FSaveLiteralCharacters; }
  const String& GetMask() const { return FMask; }

private:
  void Clear();
  bool IsMaskItem(int AIndex) const;

  Char FBlank = u'_';
  std::vector<TkxStandardMaskCustomItem*> FItems;
  bool FLeading = false;
  bool FSaveLiteralCharacters = true;
  String FMask;
};
