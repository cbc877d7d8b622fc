#pragma once
// The editor framework's base unit: the registry of editor kinds, the edit repository
// (kxEditRepository.h), the edit buttons (kxEditButtons.h), the edit properties
// (kxEditProperties.h), the edit style and its controller (kxEditStyle.h), the edit view info
// (kxEditViewInfo.h) and the view data that fills it (kxEditViewData.h), the editor base and the
// routines the editors share.

#include "editors/kxContainer.h"
#include "editors/kxEditButtons.h"
#include "editors/kxEditProperties.h"
#include "editors/kxEditRepository.h"
#include "editors/kxEditStyle.h"
#include "editors/kxEditViewData.h"
#include "editors/kxEditViewInfo.h"
#include "foundation/kxClassesRegistered.h"

class TkxCanvas;
class TkxRegion;

// The base of every editor control. Only what the edit properties and styles rely on stands so
// far: the properties of the editor's kind, the repository item whose properties are shared, the
// in-place flag and the edit value.
class TkxCustomEditContainer : public TkxContainer {
  KX_CLASS(TkxCustomEditContainer, TkxContainer)
  using TkxContainer::TkxContainer;
};

class TkxCustomEdit : public TkxCustomEditContainer {
  KX_CLASS(TkxCustomEdit, TkxCustomEditContainer)
  explicit TkxCustomEdit(TComponent* AOwner) : TkxCustomEditContainer(AOwner) {}
  TkxCustomEdit(TComponent* AOwner, bool AIsInplace)
      : TkxCustomEditContainer(AOwner), FIsInplace(AIsInplace) {}
  ~TkxCustomEdit() override;
  // The properties of the editor's kind come first: the styles are of their style class.
  void AfterConstruction() override;

  // The properties class the editor creates; each editor class answers its own.
  virtual TkxCustomEditPropertiesClass GetPropertiesClass() const;
  TkxContainerStyleClass GetStyleClass() const override;
  bool IsInplace() const override { return FIsInplace; }
  // The repository item's properties when the editor has one, else its own.
  TkxCustomEditProperties* GetActiveProperties() const;
  TkxCustomEditProperties* GetProperties() const { return FProperties; }
  void SetProperties(TkxCustomEditProperties* AValue) { FProperties->Assign(AValue); }
  TkxEditRepositoryItem* GetRepositoryItem() const { return FRepositoryItem; }
  TkxCustomEditStyle* GetStyle() const { return static_cast<TkxCustomEditStyle*>(TkxContainer::GetStyle()); }
  virtual Variant GetEditValue() const { return FEditValue; }
  // The text the editor shows; empty in the base.
  virtual void GetEditDisplayText(String& AText) { AText.clear(); }
  // The visible index of the button that holds the mouse capture; -1 when none.
  int GetCaptureButtonVisibleIndex() const { return FCaptureButtonVisibleIndex; }
  void SetCaptureButtonVisibleIndex(int AValue) { FCaptureButtonVisibleIndex = AValue; }

private:
  // The view data asks the container for its skin border colour.
  friend class TkxCustomEditViewData;
  int FCaptureButtonVisibleIndex = -1;
  bool FIsInplace = false;
  TkxCustomEditProperties* FProperties = nullptr;
  TkxEditRepositoryItem* FRepositoryItem = nullptr;
  Variant FEditValue = Null();
};

// The editor kinds with their "caption|description", sorted; made on first use.
TkxRegisteredClasses* GetEditPropertiesRegistry();

// Sends AMessage to the receiver's window with the key in wParam and 0 in lParam.
void kxSimulateKeyMessage(TWinControl* AReceiver, UINT AMessage, WORD AKey, TShiftState AShift);
void kxSimulateKeyDown(TWinControl* AReceiver, WORD AKey, TShiftState AShift);
void kxSimulateKeyPress(TWinControl* AReceiver, WideChar AKey);
// The shift state as MK_ flags in wParam, Y in the high and X in the low word of lParam.
LRESULT kxSendMouseMessage(TWinControl* AControl, UINT AMsg, TShiftState AShift, const TPoint& P);
TShiftState kxMouseButtonToShift(TMouseButton AButton);
TShiftState kxContainerMouseButtonToShift(TkxMouseButton AButton);
// ADest becomes the union of both.
void kxAddRegion(TkxRegion* ADest, TkxRegion* ASource);
// #0, tab, line feed, form feed, carriage return and space.
bool kxIsSeparatorChar(WideChar C);
bool kxVariantsMatchSameType(const Variant& V1, const Variant& V2);
// Both numbers or of one type, or both strings, and equal.
bool kxVariantsMatchComparable(const Variant& V1, const Variant& V2);
// Each component raised to the other's when that is larger.
void kxSizeMax(TSize& ASize, const TSize& ASize2);
// A one-pixel frame on all four sides, then R shrinks by one.
void kxDrawFrameAndShrink(TkxCanvas* ACanvas, TRect& R, TColor AColor);
void kxDrawComplexFrameAndShrink(TkxCanvas* ACanvas, TRect& R, TColor ALeftTopColor,
                                 TColor ARightBottomColor);

// Frees the registry of editor kinds at shut-down.
extern const TqxUnit kxEditUnit;
