#include "editors/kxEdit.h"

#include "controls/kxControlsRoutines.h"
#include "editors/kxVariants.h"
#include "foundation/kxGraphicsCanvas.h"

namespace {

TkxRegisteredClasses* edit_properties_registry = nullptr;

} // namespace

// --- TkxCustomEdit --------------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomEdit) {}
KX_CLASS_INFO(TkxCustomEditContainer) {}

void TkxCustomEdit::AfterConstruction() {
  FProperties = GetPropertiesClass().Create(static_cast<TPersistent*>(this));
  inherited::AfterConstruction();
}

TkxCustomEdit::~TkxCustomEdit() { TObject::Free(FProperties); }

TkxCustomEditPropertiesClass TkxCustomEdit::GetPropertiesClass() const {
  return TkxCustomEditProperties::StaticClass();
}

TkxContainerStyleClass TkxCustomEdit::GetStyleClass() const { return FProperties->GetStyleClass(); }

TkxCustomEditProperties* TkxCustomEdit::GetActiveProperties() const {
  return FRepositoryItem ? FRepositoryItem->GetProperties() : FProperties;
}

// --- routines -------------------------------------------------------------------------------

TkxRegisteredClasses* GetEditPropertiesRegistry() {
  if (!edit_properties_registry) {
    edit_properties_registry = NewObject<TkxRegisteredClasses>();
    edit_properties_registry->SetSorted(true);
  }
  return edit_properties_registry;
}

void kxSimulateKeyMessage(TWinControl* AReceiver, UINT AMessage, WORD AKey, TShiftState) {
  SendMessageW(AReceiver->GetHandle(), AMessage, AKey, 0);
}

void kxSimulateKeyDown(TWinControl* AReceiver, WORD AKey, TShiftState AShift) {
  kxSimulateKeyMessage(AReceiver, WM_KEYDOWN, AKey, AShift);
}

void kxSimulateKeyPress(TWinControl* AReceiver, WideChar AKey) {
  kxSimulateKeyMessage(AReceiver, WM_CHAR, static_cast<WORD>(AKey), {});
}

LRESULT kxSendMouseMessage(TWinControl* AControl, UINT AMsg, TShiftState AShift, const TPoint& P) {
  LPARAM position =
      static_cast<LPARAM>((static_cast<DWORD>(P.Y & 0xFFFF) << 16) | static_cast<DWORD>(P.X & 0xFFFF));
  return SendMessageW(AControl->GetHandle(), AMsg, ShiftStateToMouseKeys(AShift), position);
}

TShiftState kxMouseButtonToShift(TMouseButton AButton) {
  switch (AButton) {
  case mbLeft:
    return {ssLeft};
  case mbRight:
    return {ssRight};
  default:
    return {ssMiddle};
  }
}

TShiftState kxContainerMouseButtonToShift(TkxMouseButton AButton) {
  switch (AButton) {
  case kxmbLeft:
    return {ssLeft};
  case kxmbRight:
    return {ssRight};
  case kxmbMiddle:
    return {ssMiddle};
  default:
    return {};
  }
}

void kxAddRegion(TkxRegion* ADest, TkxRegion* ASource) { ADest->Combine(ASource, roAdd, false); }

bool kxIsSeparatorChar(WideChar C) {
  return C == 0 || C == u'\t' || C == u'\n' || C == u'\f' || C == u'\r' || C == u' ';
}

bool kxVariantsMatchSameType(const Variant& V1, const Variant& V2) {
  return V1.VarType() == V2.VarType() && kxVariantsEqual(V1, V2);
}

bool kxVariantsMatchComparable(const Variant& V1, const Variant& V2) {
  bool comparable = (kxVariantIsNumber(V1) && kxVariantIsNumber(V2)) || V1.VarType() == V2.VarType() ||
                    (VarIsStr(V1) && VarIsStr(V2));
  return comparable && kxVariantsEqual(V1, V2);
}

void kxSizeMax(TSize& ASize, const TSize& ASize2) {
  if (ASize2.cx > ASize.cx) ASize.cx = ASize2.cx;
  if (ASize2.cy > ASize.cy) ASize.cy = ASize2.cy;
}

void kxDrawFrameAndShrink(TkxCanvas* ACanvas, TRect& R, TColor AColor) {
  ACanvas->FrameRect(R, AColor);
  R.Inflate(-1, -1);
}

void kxDrawComplexFrameAndShrink(TkxCanvas* ACanvas, TRect& R, TColor ALeftTopColor,
                                 TColor ARightBottomColor) {
  ACanvas->DrawComplexFrame(R, ALeftTopColor, ARightBottomColor);
  R.Inflate(-1, -1);
}

// --- the unit -------------------------------------------------------------------------------

namespace {

void finalize() {
  FreeAndNil(edit_properties_registry);
  detail::free_edit_hint_window();
}

} // namespace

const TqxUnit kxEditUnit = {u"kxEdit", nullptr, &finalize};
