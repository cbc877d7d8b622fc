#include "gauge/OrbSmoothCircularProgress.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/framework/TypInfo.h"
#include "platform/rtl/FloatText.h"

KX_CLASS_INFO(TOrbSmoothCircularProgressDigits) {
  C.Property(u"Format", &TOrbSmoothCircularProgressDigits::GetFormat, &TOrbSmoothCircularProgressDigits::SetFormat);
  C.Property(u"Visible", &TOrbSmoothCircularProgressDigits::GetVisible,
             &TOrbSmoothCircularProgressDigits::SetVisible)
      .Default(true);
}

KX_CLASS_INFO(TOrbSmoothCircularProgress) {
  C.Property(u"AnimationFactor", &TOrbSmoothCircularProgress::GetAnimationFactor,
             &TOrbSmoothCircularProgress::SetAnimationFactor);
  C.Property(u"Digits", &TOrbSmoothCircularProgress::GetDigits, &TOrbSmoothCircularProgress::SetDigits);
  C.Property(u"Minimum", &TOrbSmoothCircularProgress::GetMinimum, &TOrbSmoothCircularProgress::SetMinimum);
  C.Property(u"Maximum", &TOrbSmoothCircularProgress::GetMaximum, &TOrbSmoothCircularProgress::SetMaximum);
  C.Property(u"Position", &TOrbSmoothCircularProgress::GetPosition, &TOrbSmoothCircularProgress::SetPosition);
  C.Property(u"Step", &TOrbSmoothCircularProgress::GetStep, &TOrbSmoothCircularProgress::SetStep);
  C.Property(u"OnPositionChanged", &TOrbSmoothCircularProgress::GetOnPositionChanged,
             &TOrbSmoothCircularProgress::SetOnPositionChanged);
  C.Property(u"OnGetPositionValue", &TOrbSmoothCircularProgress::GetOnGetPositionValue,
             &TOrbSmoothCircularProgress::SetOnGetPositionValue);
}

namespace {

constexpr unsigned kAnimationInterval = 10;
constexpr float kAnimationMargin = 0.00001f;

// One step of the approach; false once Start is within the margin, which then snaps onto Stop.
// Far from zero the margin is below the spacing of single-precision values: a step that no
// longer moves Start snaps too, or the knob would stop one unit short and animate forever.
bool step_toward_target(float& AStart, float AStop, float ADelta, float AMargin) {
  float step = AMargin > ADelta ? AMargin : ADelta;
  float next = AStart < AStop ? AStart + step : AStart - step;
  if ((AStop - AMargin < AStart && AStart < AStop + AMargin) || next == AStart) {
    AStart = AStop;
    return false;
  }
  AStart = next;
  return true;
}

} // namespace

void TOrbSmoothCircularProgressDigits::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TOrbSmoothCircularProgressDigits*>(ASource)) {
    FFormat = source->FFormat;
    FVisible = source->FVisible;
    Changed();
    return;
  }
  TPersistent::Assign(ASource);
}

void TOrbSmoothCircularProgressDigits::SetFormat(const String& AValue) {
  if (FFormat == AValue) return;
  FFormat = AValue;
  Changed();
}

void TOrbSmoothCircularProgressDigits::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  Changed();
}

TOrbSmoothCircularProgress::TOrbSmoothCircularProgress(TComponent* AOwner) : TCustomControl(AOwner) {
  FDoubleBuffered = true;
  FTabStop = true;
  FDigits = NewObject<TOrbSmoothCircularProgressDigits>();
  FDigits->SetOnChange(TNotifyEvent(this, &TOrbSmoothCircularProgress::HandleDigitsChange));
  SetBounds(FLeft, FTop, 200, 200);
  FAnimationTimer = NewObject<TTimer>(this);
  FAnimationTimer->SetInterval(kAnimationInterval);
  FAnimationTimer->SetOnTimer(TNotifyEvent(this, &TOrbSmoothCircularProgress::HandleAnimationTimer));
}

TOrbSmoothCircularProgress::~TOrbSmoothCircularProgress() { FDigits->Free(); }

bool TOrbSmoothCircularProgress::IsProgressAnimation() const {
  TComponentState state = GetComponentState();
  return !state.Contains(csDesigning) && !state.Contains(csLoading) && FAnimationFactor > 0;
}

bool TOrbSmoothCircularProgress::AnimationInProgress() const {
  return IsProgressAnimation() && std::fabs(FPositionTemp - FPositionTo) >= 0.001f;
}

void TOrbSmoothCircularProgress::SetPosition(float AValue) {
  bool was_animating = AnimationInProgress();
  float target = FMinimum > AValue ? FMinimum : AValue;
  if (!(target < FMaximum)) target = FMaximum;
  FPositionTo = target;
  // A new target during a running animation is shown at once; its event comes with the tick.
  if (was_animating) {
    FPosition = target;
    FPositionTemp = target;
    Changed();
  }
  if (IsProgressAnimation()) {
    FAnimate = true;
  } else {
    FPosition = target;
    FPositionTemp = target;
    DoPositionChanged();
    Changed();
  }
}

void TOrbSmoothCircularProgress::SetMaximum(float AValue) {
  if (FMaximum == AValue) return;
  FMaximum = AValue;
  if (FMaximum < FPosition) {
    if (IsProgressAnimation()) {
      FPositionTo = FMaximum;
    } else {
      FPosition = FPositionTemp = FPositionTo = FMaximum;
    }
  }
  Changed();
}

void TOrbSmoothCircularProgress::SetMinimum(float AValue) {
  if (FMinimum == AValue) return;
  FMinimum = AValue;
  if (FMinimum > FPosition) {
    if (IsProgressAnimation()) {
      FPositionTo = FMinimum;
    } else {
      FPosition = FPositionTemp = FPositionTo = FMinimum;
    }
  }
  Changed();
}

void TOrbSmoothCircularProgress::SetStep(float AValue) {
  if (FStep == AValue) return;
  FStep = AValue;
  Changed();
}

void TOrbSmoothCircularProgress::SetAnimationFactor(float AValue) {
  if (FAnimationFactor == AValue) return;
  FAnimationFactor = AValue;
  Changed();
}

void TOrbSmoothCircularProgress::SetDigits(TOrbSmoothCircularProgressDigits* AValue) {
  if (AValue == FDigits) return;
  FDigits->Assign(AValue);
  Changed();
}

void TOrbSmoothCircularProgress::HandleAnimationTimer(TObject*) {
  if (!(IsProgressAnimation() && FAnimate) && FPositionTo == FPositionTemp) return;
  float factor = std::max(FAnimationFactor, 1.0f);
  float delta = std::fabs(FPositionTo - FPositionTemp) / factor;
  float value = FPositionTemp;
  if (step_toward_target(value, FPositionTo, delta, kAnimationMargin)) {
    FPosition = FPositionTemp = value;
  } else {
    FAnimate = false;
    FPosition = FPositionTemp = FPositionTo;
  }
  DoPositionChanged();
  Changed();
}

void TOrbSmoothCircularProgress::HandleDigitsChange(TObject*) { Changed(); }

String TOrbSmoothCircularProgress::GetPositionString() {
  String text = FormatFloat(FDigits->GetFormat(), FPosition);
  if (FOnGetPositionValue) FOnGetPositionValue(this, FPosition, text);
  return text;
}

void TOrbSmoothCircularProgress::CalculateLayout() { FDigitsText = GetPositionString(); }

void TOrbSmoothCircularProgress::Changed() {
  CalculateLayout();
  Invalidate();
}

void TOrbSmoothCircularProgress::Resize() {
  TCustomControl::Resize();
  CalculateLayout();
}

// A plain ring: the track, the filled part clockwise from 12 o'clock, the inner disc and the
// digits.
void TOrbSmoothCircularProgress::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect bounds = GetClientRect();
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(bounds);

  int size = std::min(bounds.Width(), bounds.Height());
  if (size <= 2) return;
  TRect ring{(bounds.Width() - size) / 2, (bounds.Height() - size) / 2, 0, 0};
  ring.Right = ring.Left + size;
  ring.Bottom = ring.Top + size;
  int thickness = std::max(1, size * 15 / 100);
  TRect inner{ring.Left + thickness, ring.Top + thickness, ring.Right - thickness, ring.Bottom - thickness};

  canvas->GetPen()->SetStyle(psClear);
  canvas->GetBrush()->SetColor(clBtnShadow);
  canvas->Ellipse(ring);
  float range = FMaximum - FMinimum;
  float fraction = range > 0 ? (FPosition - FMinimum) / range : 0;
  canvas->GetBrush()->SetColor(clHighlight);
  if (fraction >= 1) {
    canvas->Ellipse(ring);
  } else if (fraction > 0) {
    double angle = 2 * std::numbers::pi * fraction;
    int cx = (ring.Left + ring.Right) / 2;
    int cy = (ring.Top + ring.Bottom) / 2;
    int end_x = cx + static_cast<int>(std::lround(size * std::sin(angle)));
    int end_y = cy - static_cast<int>(std::lround(size * std::cos(angle)));
    // Pie runs counter-clockwise: from the value back to 12 o'clock.
    canvas->Pie(ring.Left, ring.Top, ring.Right, ring.Bottom, end_x, end_y, cx, ring.Top - size);
  }
  canvas->GetBrush()->SetColor(GetColor());
  canvas->Ellipse(inner);
  canvas->GetPen()->SetStyle(psSolid);

  if (!FDigits->GetVisible()) return;
  String digits = GetPositionString();
  canvas->GetFont()->Assign(GetFont());
  canvas->GetBrush()->SetStyle(bsClear);
  TSize extent = canvas->TextExtent(digits);
  canvas->TextOut(ring.Left + (size - extent.cx) / 2, ring.Top + (size - extent.cy) / 2, digits);
}
