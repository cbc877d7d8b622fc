#pragma once
// The style slots of a bar item: each slot holds a style (not owned) and a copy of the values the
// style assigns, so that a change of the style can be told apart as a drawing change (colours) or
// a structure change (the font: the controls must be made again). The slots listen to their
// styles once per distinct style.

#include <vector>

#include "controls/kxStyles.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/Graphics.h"

KX_ENUM(TqxBarItemStyleChangeKind, sckDrawing, sckStructure, sckNone);
using TqxBarItemStyleChangeEvent = TMethodEvent<TqxBarItemStyleChangeKind>;

struct TqxBarItemStyleData {
  TkxStyleValues AssignedValues;
  TColor Color = clDefault;
  TFontData FontData;
  TColor TextColor = clDefault;
  TkxStyle* Style = nullptr;
};

class TqxBarItemStylesData : public TkxInterfacedPersistent, public IkxStyleChangeListener {
  KX_CLASS(TqxBarItemStylesData, TkxInterfacedPersistent)
  TqxBarItemStylesData(TPersistent* AOwner, int AStyleCount);
  // Every slot lets go of its style.
  ~TqxBarItemStylesData() override;

  int GetStyleCount() const { return static_cast<int>(FStylesData.size()); }
  // A bad slot index raises the list index error, as the framework's lists do.
  TkxStyle* GetStyle(int AIndex) const { return GetStyleData(AIndex).Style; }
  void SetStyle(int AIndex, TkxStyle* AStyle);
  const TqxBarItemStyleData& GetStyleData(int AIndex) const { return FStylesData[CheckIndex(AIndex)]; }

  // Changes made meanwhile are told once, as the weightiest of them, when the last lock goes.
  void LockChanges(bool ALock);
  const TqxBarItemStyleChangeEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TqxBarItemStyleChangeEvent& AValue) { FOnChange = AValue; }

  // IkxStyleChangeListener
  void HandleStyleChange(TkxCustomStyle* AStyle) override;
  void HandleStyleRemoval(TkxCustomStyle* AStyle) override;

private:
  std::size_t CheckIndex(int AIndex) const;
  int SlotsHolding(TkxStyle* AStyle) const;
  void UpdateSlot(int AIndex);
  void NotifyStyleChange(TqxBarItemStyleChangeKind AKind);

  int FChangeEventLockCount = 0;
  TqxBarItemStyleChangeKind FChangeKind = sckNone;
  bool FIsDestroying = false;
  TqxBarItemStyleChangeEvent FOnChange;
  std::vector<TqxBarItemStyleData> FStylesData;
};

// What a style gives an item: its bitmap, colour, font and text colour where it assigns them,
// else nil, clDefault, nil and clDefault.
struct TqxBarItemStyleValues {
  TBitmap* Bitmap = nullptr;
  TColor Color = clDefault;
  TFont* Font = nullptr;
  TColor TextColor = clDefault;
};
TqxBarItemStyleValues qxBarGetStyleValues(TkxStyle* AStyle);
