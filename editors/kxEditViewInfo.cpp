// The edit view info: its life, copies, offsets, update regions, hit tests and hints. The
// painting of the background and the buttons is in kxEditViewInfoPaint.cpp.

#include <algorithm>

#include "editors/kxEdit.h"

KX_CLASS_INFO(TkxCustomEditViewInfo) {}

TkxCustomEditViewInfo::TkxCustomEditViewInfo() = default;

TkxCustomEditViewInfo::~TkxCustomEditViewInfo() { SetButtonCount(0); }

void TkxCustomEditViewInfo::SetButtonCount(int ACount) {
  ACount = std::max(ACount, 0);
  while (static_cast<int>(ButtonsInfo.size()) > ACount) {
    TObject::Free(ButtonsInfo.back());
    ButtonsInfo.pop_back();
  }
  while (static_cast<int>(ButtonsInfo.size()) < ACount)
    ButtonsInfo.push_back(GetButtonViewInfoClass().Create());
}

TkxEditButtonViewInfoClass TkxCustomEditViewInfo::GetButtonViewInfoClass() {
  return TkxEditButtonViewInfo::StaticClass();
}

void TkxCustomEditViewInfo::Assign(TObject* ASource) {
  if (auto* source = dynamic_cast<TkxCustomEditViewInfo*>(ASource)) {
    SetBackgroundColor(source->GetBackgroundColor());
    BorderColor = source->BorderColor;
    BorderStyle = source->BorderStyle;
    ContainerState = source->ContainerState;
    NativeState = source->NativeState;
    SetButtonCount(static_cast<int>(source->ButtonsInfo.size()));
    for (std::size_t i = 0; i < ButtonsInfo.size(); ++i) ButtonsInfo[i]->Assign(source->ButtonsInfo[i]);
    PressedButton = source->PressedButton;
    SelectedButton = source->SelectedButton;
  }
  inherited::Assign(ASource);
}

void TkxCustomEditViewInfo::Offset(int DX, int DY) {
  inherited::Offset(DX, DY);
  InnerEditRect.Offset(DX, DY);
  ShadowRect.Offset(DX, DY);
  for (TkxEditButtonViewInfo* button : ButtonsInfo) {
    button->Bounds.Offset(DX, DY);
    button->VisibleBounds.Offset(DX, DY);
  }
}

TkxRegion* TkxCustomEditViewInfo::GetUpdateRegion(TObject* AViewInfo) {
  TkxRegion* result = inherited::GetUpdateRegion(AViewInfo);
  auto* other = dynamic_cast<TkxCustomEditViewInfo*>(AViewInfo);
  if (!other) return result;
  const bool sameBorder =
      BorderStyle == other->BorderStyle && (BorderStyle == ebsNone || BorderColor == other->BorderColor);
  if (sameBorder && ButtonsInfo.size() == other->ButtonsInfo.size() && NativeState == other->NativeState) {
    for (std::size_t i = 0; i < ButtonsInfo.size(); ++i) {
      TkxRegion* button = ButtonsInfo[i]->GetUpdateRegion(other->ButtonsInfo[i]);
      kxAddRegion(result, button);
      button->Free();
    }
  } else {
    TkxRegion* whole = NewObject<TkxRegion>(Bounds);
    kxAddRegion(result, whole);
    whole->Free();
  }
  return result;
}

void TkxCustomEditViewInfo::Paint(TkxCanvas* ACanvas) {
  if (FOnPaint) FOnPaint(this, ACanvas);
  inherited::Paint(ACanvas);
}

void TkxCustomEditViewInfo::PaintEx(TkxCanvas* ACanvas) {
  const TPoint origin = ACanvas->GetWindowOrg();
  ACanvas->SetWindowOrg({origin.X - Left, origin.Y - Top});
  try {
    Paint(ACanvas);
  } catch (...) {
    ACanvas->SetWindowOrg(origin);
    throw;
  }
  ACanvas->SetWindowOrg(origin);
}

void TkxCustomEditViewInfo::GetPainterColors(TColor& ABackgroundColor, TColor& ATextColor) {
  ABackgroundColor = clDefault;
  ATextColor = clDefault;
  if (FEdit && !IsInplace) FEdit->GetSkinColors(ABackgroundColor, ATextColor);
}

int TkxCustomEditViewInfo::GetPartIndexAt(const TPoint& P) {
  for (std::size_t i = 0; i < ButtonsInfo.size(); ++i)
    if (ButtonsInfo[i]->Bounds.Contains(P)) return static_cast<int>(i);
  return BorderRect.Contains(P) ? -1 : -2;
}

void TkxCustomEditViewInfo::GetPartRect(int AIndex, TRect& R) {
  if (AIndex >= 0 && AIndex < static_cast<int>(ButtonsInfo.size())) {
    R = ButtonsInfo[AIndex]->Bounds;
  } else if (AIndex == -1) {
    R = BorderRect;
    for (TkxEditButtonViewInfo* button : ButtonsInfo) {
      if (button->Data.LeftAlignment)
        R.Left = std::max(R.Left, button->Bounds.Right);
      else
        R.Right = std::min(R.Right, button->Bounds.Left);
    }
  } else {
    R = {};
  }
}

void TkxCustomEditViewInfo::SaveButtonStates() {
  LastPressedButton = PressedButton;
  LastSelectedButton = SelectedButton;
}

bool TkxCustomEditViewInfo::IsHotTrack() {
  for (TkxEditButtonViewInfo* button : ButtonsInfo)
    if (button->Data.State == ebsSelected) return true;
  return false;
}

bool TkxCustomEditViewInfo::IsHotTrack(const TPoint& P) {
  const TPoint p{P.X - Left, P.Y - Top};
  for (TkxEditButtonViewInfo* button : ButtonsInfo)
    if (button->Bounds.Contains(p)) return true;
  return false;
}

bool TkxCustomEditViewInfo::IsCustomBackground() {
  bool handled = false;
  if (IsInplace && FOnDrawBackground) FOnDrawBackground(this, nullptr, handled);
  return handled;
}

bool TkxCustomEditViewInfo::IsCustomButton(int AButtonVisibleIndex) {
  bool handled = false;
  if (FOnDrawButton) FOnDrawButton(this, nullptr, AButtonVisibleIndex, handled);
  return handled;
}

bool TkxCustomEditViewInfo::IsCustomButtonBackground(int AButtonVisibleIndex) {
  bool handled = false;
  if (FOnDrawButtonBackground) FOnDrawButtonBackground(this, nullptr, TRect{}, AButtonVisibleIndex, handled);
  return handled;
}

bool TkxCustomEditViewInfo::IsCustomButtonBorder(int AButtonVisibleIndex) {
  bool handled = false;
  TRect backgroundRect, contentRect;
  if (FOnDrawButtonBorder)
    FOnDrawButtonBorder(this, nullptr, AButtonVisibleIndex, backgroundRect, contentRect, handled);
  return handled;
}

bool TkxCustomEditViewInfo::IsCustomDrawButton(int AButtonVisibleIndex) {
  return IsCustomButton(AButtonVisibleIndex) || IsCustomButtonBackground(AButtonVisibleIndex) ||
         IsCustomButtonBorder(AButtonVisibleIndex);
}

bool TkxCustomEditViewInfo::DrawBackground(TkxCanvas* ACanvas) {
  bool handled = false;
  if (IsInplace && FOnDrawBackground) FOnDrawBackground(this, ACanvas, handled);
  return handled;
}

bool TkxCustomEditViewInfo::DrawBackground(TkxCanvas* ACanvas, const TPoint& APos) {
  const TPoint origin = ACanvas->GetWindowOrg();
  ACanvas->SetWindowOrg({origin.X + APos.X, origin.Y + APos.Y});
  bool result = false;
  try {
    result = DrawBackground(ACanvas);
  } catch (...) {
    ACanvas->SetWindowOrg(origin);
    throw;
  }
  ACanvas->SetWindowOrg(origin);
  return result;
}
