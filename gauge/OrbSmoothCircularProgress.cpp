/*
 * Holds the value, range and look of a circular gauge and moves the value over time. SetPosition
 * limits a new value to the range and either shows it at once or leaves it as a target, which the
 * animation timer then approaches tick by tick; the marquee style runs on a timer of its own. The
 * fills, fonts and other settings live in part objects that report edits through change events.
 * Changed discards what was painted before laying out again, while PositionChanged keeps it. When
 * DoPositionChanged or PositionChanged returns false, the value-changing paths stop without
 * touching the gauge further.
 */
#include "gauge/OrbSmoothCircularProgress.h"

#include <cmath>

#include "platform/framework/TypInfo.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/RtlMath.h"

KX_CLASS_INFO(TOrbSmoothCircularProgressPart) {
  C.Property(u"OnChange", &TOrbSmoothCircularProgressPart::GetOnChange,
             &TOrbSmoothCircularProgressPart::SetOnChange);
}

KX_CLASS_INFO(TOrbSmoothCircularProgressDisc) {
  using P = TOrbSmoothCircularProgressDisc;
  C.Property(u"Fill", &P::GetFill, &P::SetFill);
  C.Property(u"Shadow", &P::GetShadow, &P::SetShadow).Default(true);
  C.Property(u"ShadowColor", &P::GetShadowColor, &P::SetShadowColor).Default(clBlack);
}

KX_CLASS_INFO(TOrbSmoothCircularProgressOuterCircle) {
  using P = TOrbSmoothCircularProgressOuterCircle;
  C.Property(u"Size", &P::GetSize, &P::SetSize).Default(15);
}

// The stored default differs from the initial 60, so a stored disc always records its size.
KX_CLASS_INFO(TOrbSmoothCircularProgressInnerCircle) {
  using P = TOrbSmoothCircularProgressInnerCircle;
  C.Property(u"Size", &P::GetSize, &P::SetSize).Default(65);
}

KX_CLASS_INFO(TOrbSmoothCircularProgressCircle) {
  using P = TOrbSmoothCircularProgressCircle;
  C.Property(u"Fill", &P::GetFill, &P::SetFill);
  C.Property(u"BackGroundFill", &P::GetBackGroundFill, &P::SetBackGroundFill);
  C.Property(u"StepLineColor", &P::GetStepLineColor, &P::SetStepLineColor).Default(clGray);
  C.Property(u"StepLineWidth", &P::GetStepLineWidth, &P::SetStepLineWidth).Default(1);
  C.Property(u"StepFont", &P::GetStepFont, &P::SetStepFont);
  C.Property(u"StepFormat", &P::GetStepFormat, &P::SetStepFormat);
  C.Property(u"StepsVisible", &P::GetStepsVisible, &P::SetStepsVisible).Default(true);
}

KX_CLASS_INFO(TOrbSmoothCircularProgressDigits) {
  using P = TOrbSmoothCircularProgressDigits;
  C.Property(u"Format", &P::GetFormat, &P::SetFormat);
  C.Property(u"Overlay", &P::GetOverlay, &P::SetOverlay).Default(true);
  C.Property(u"BorderColor", &P::GetBorderColor, &P::SetBorderColor).Default(clGray);
  C.Property(u"ShadowColor", &P::GetShadowColor, &P::SetShadowColor).Default(clBlack);
  C.Property(u"BorderWidth", &P::GetBorderWidth, &P::SetBorderWidth).Default(1);
  C.Property(u"Shadow", &P::GetShadow, &P::SetShadow).Default(true);
  C.Property(u"Font", &P::GetFont, &P::SetFont);
  C.Property(u"Visible", &P::GetVisible, &P::SetVisible).Default(true);
}

KX_CLASS_INFO(TOrbSmoothCircularProgress) {
  using G = TOrbSmoothCircularProgress;
  C.Property(u"Align", &G::GetAlign, &G::SetAlign).Default(alNone);
  C.Property(u"Anchors", &G::GetAnchors, &G::SetAnchors);
  C.Property(u"Constraints", &G::GetConstraints, &G::SetConstraints);
  C.Property(u"ParentShowHint", &G::GetParentShowHint, &G::SetParentShowHint).Default(true);
  C.Property(u"ShowHint", &G::GetShowHint, &G::SetShowHint);
  C.Property(u"Visible", &G::GetVisible, &G::SetVisible).Default(true);
  C.Property(u"Hint", &G::GetHint, &G::SetHint);
  C.Property(u"TabStop", &G::GetTabStop, &G::SetTabStop).Default(true);
  C.Property(u"Interaction", &G::GetInteraction, &G::SetInteraction).Default(true);
  C.Property(u"AnimationFactor", &G::GetAnimationFactor, &G::SetAnimationFactor);
  C.Property(u"Style", &G::GetStyle, &G::SetStyle).Default(pbstNormal);
  C.Property(u"AspectRatio", &G::GetAspectRatio, &G::SetAspectRatio).Default(true);
  C.Property(u"AutoRounding", &G::GetAutoRounding, &G::SetAutoRounding).Default(true);
  C.Property(u"OuterCircle", &G::GetOuterCircle, &G::SetOuterCircle);
  C.Property(u"InnerCircle", &G::GetInnerCircle, &G::SetInnerCircle);
  C.Property(u"ProgressCircle", &G::GetProgressCircle, &G::SetProgressCircle);
  C.Property(u"Digits", &G::GetDigits, &G::SetDigits);
  // SetPosition limits a value to whatever range is set when it is called, so the range has to be
  // in place before the position.
  C.Property(u"Minimum", &G::GetMinimum, &G::SetMinimum);
  C.Property(u"Maximum", &G::GetMaximum, &G::SetMaximum);
  C.Property(u"Position", &G::GetPosition, &G::SetPosition);
  C.Property(u"Step", &G::GetStep, &G::SetStep);
  C.Property(u"OnPositionChanged", &G::GetOnPositionChanged, &G::SetOnPositionChanged);
  C.Property(u"OnGetStepValue", &G::GetOnGetStepValue, &G::SetOnGetStepValue);
  C.Property(u"OnGetPositionValue", &G::GetOnGetPositionValue, &G::SetOnGetPositionValue);
  C.Property(u"MarqueeInterval", &G::GetMarqueeInterval, &G::SetMarqueeInterval).Default(10);
  C.Property(u"OnClick", &G::GetOnClick, &G::SetOnClick);
  C.Property(u"OnDblClick", &G::GetOnDblClick, &G::SetOnDblClick);
  C.Property(u"OnMouseDown", &G::GetOnMouseDown, &G::SetOnMouseDown);
  C.Property(u"OnMouseMove", &G::GetOnMouseMove, &G::SetOnMouseMove);
  C.Property(u"OnMouseUp", &G::GetOnMouseUp, &G::SetOnMouseUp);
  C.Property(u"OnResize", &G::GetOnResize, &G::SetOnResize);
  C.Property(u"OnDragDrop", &G::GetOnDragDrop, &G::SetOnDragDrop);
  C.Property(u"OnDragOver", &G::GetOnDragOver, &G::SetOnDragOver);
  C.Property(u"OnEndDrag", &G::GetOnEndDrag, &G::SetOnEndDrag);
  C.Property(u"OnStartDrag", &G::GetOnStartDrag, &G::SetOnStartDrag);
  C.Message(WM_PAINT, &G::HandleWmPaint);
  C.Message(CM_SYSCOLORCHANGE, &G::HandleSysColorChange);
}

KX_CLASS_INFO(TWinCtrl) {}

namespace {

// Milliseconds between two steps of the value animation.
constexpr unsigned kTimerInterval = 10;
// Serves both as the distance that counts as arrived and as the smallest step.
constexpr float kAnimationMargin = 0.00001f;
// A range of a fractional number of steps crosses one segment in this many frames.
constexpr float kMarqueeFramesPerStep = 10;
// Limit on the length of a segment counted in marquee ticks; beyond it a fractional increment is
// replaced by a coarser one.
constexpr float kMarqueeMaxTicksPerSegment = 10000;

// One step of the approach; false once Start is within the margin, which then snaps onto Stop.
// Far from zero the margin is below the spacing of single-precision values: a step that no
// longer moves Start snaps too, or the knob would stop one unit short and animate forever.
bool StepTowardTarget(float& AStart, float AStop, float ADelta, float AMargin) {
  // The margin is a lower bound for the step, so the approach keeps moving when the remaining
  // distance, and ADelta with it, becomes tiny.
  float step = AMargin > ADelta ? AMargin : ADelta;
  float next = AStart < AStop ? AStart + step : AStart - step;
  // The test looks at AStart before the step, so a value that has just come within the margin
  // snaps on the following call. For large values that are already equal, the margin vanishes in
  // rounding and the second condition catches the case.
  if ((AStop - AMargin < AStart && AStart < AStop + AMargin) || next == AStart) {
    AStart = AStop;
    return false;
  }
  AStart = next;
  return true;
}

} // namespace

// --- the parts -----------------------------------------------------------------------------------

TPersistent* TOrbSmoothCircularProgressPart::GetOwner() { return FOwner; }

// The caller owns the fill and must free it. The handler makes an edit on the fill itself count as
// a change of the part.
TGDIPFill* TOrbSmoothCircularProgressPart::NewFill() {
  auto* fill = NewObject<TGDIPFill>();
  fill->SetOnChange(TNotifyEvent(this, &TOrbSmoothCircularProgressPart::PartChanged));
  return fill;
}

TOrbSmoothCircularProgressDisc::TOrbSmoothCircularProgressDisc(TOrbSmoothCircularProgress* AOwner, int ASize)
    : TOrbSmoothCircularProgressPart(AOwner), FFill(NewFill()), FSize(ASize) {}

TOrbSmoothCircularProgressDisc::~TOrbSmoothCircularProgressDisc() { FFill->Free(); }

// Copies the contents and keeps the part's own fill, so AValue stays with the caller and the
// change handler set in NewFill remains attached.
void TOrbSmoothCircularProgressDisc::SetFill(TGDIPFill* AValue) {
  if (AValue == FFill) return;
  FFill->Assign(AValue);
  Changed();
}

// Shared by both discs. AShadowColor tells whether the shadow colour is copied too: the outer
// circle passes false and the inner one true. The callers pass the result of a dynamic_cast, so a
// source of another class arrives as null and is ignored.
void TOrbSmoothCircularProgressDisc::AssignDisc(TOrbSmoothCircularProgressDisc* ASource, bool AShadowColor) {
  if (!ASource || ASource == this) return;
  FFill->Assign(ASource->FFill);
  // The fields are written directly, and one Changed at the end reports them together.
  FSize = ASource->FSize;
  FShadow = ASource->FShadow;
  if (AShadowColor) FShadowColor = ASource->FShadowColor;
  Changed();
}

void TOrbSmoothCircularProgressOuterCircle::Assign(TPersistent* ASource) {
  AssignDisc(dynamic_cast<TOrbSmoothCircularProgressOuterCircle*>(ASource), false);
}

void TOrbSmoothCircularProgressInnerCircle::Assign(TPersistent* ASource) {
  AssignDisc(dynamic_cast<TOrbSmoothCircularProgressInnerCircle*>(ASource), true);
}

TOrbSmoothCircularProgressCircle::TOrbSmoothCircularProgressCircle(TOrbSmoothCircularProgress* AOwner)
    : TOrbSmoothCircularProgressPart(AOwner), FFill(NewFill()), FBackGroundFill(NewFill()) {
  FStepFont = NewObject<TFont>();
  FStepFont->SetName(u"Segoe UI");
  // Attached after the name is set, so this setup is not reported as a change. The same order is
  // used for the digits' font.
  FStepFont->OnChange = TNotifyEvent(this, &TOrbSmoothCircularProgressCircle::PartChanged);
}

TOrbSmoothCircularProgressCircle::~TOrbSmoothCircularProgressCircle() {
  FFill->Free();
  FBackGroundFill->Free();
  FStepFont->Free();
}

void TOrbSmoothCircularProgressCircle::SetFill(TGDIPFill* AValue) {
  if (AValue == FFill) return;
  FFill->Assign(AValue);
  Changed();
}

void TOrbSmoothCircularProgressCircle::SetBackGroundFill(TGDIPFill* AValue) {
  if (AValue == FBackGroundFill) return;
  FBackGroundFill->Assign(AValue);
  Changed();
}

// Copies into the part's own font, whose handler and address stay the same.
void TOrbSmoothCircularProgressCircle::SetStepFont(TFont* AValue) {
  if (AValue == FStepFont) return;
  FStepFont->Assign(AValue);
  Changed();
}

// The fills and the font are owned objects and are copied by content; sharing the pointers would
// make both destructors free them.
void TOrbSmoothCircularProgressCircle::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TOrbSmoothCircularProgressCircle*>(ASource);
  if (!source || source == this) return;
  FFill->Assign(source->FFill);
  FStepFont->Assign(source->FStepFont);
  FStepLineColor = source->FStepLineColor;
  FStepLineWidth = source->FStepLineWidth;
  FBackGroundFill->Assign(source->FBackGroundFill);
  FStepFormat = source->FStepFormat;
  FStepsVisible = source->FStepsVisible;
  Changed();
}

TOrbSmoothCircularProgressDigits::TOrbSmoothCircularProgressDigits(TOrbSmoothCircularProgress* AOwner)
    : TOrbSmoothCircularProgressPart(AOwner) {
  FFont = NewObject<TFont>();
  FFont->SetName(u"Segoe UI");
  FFont->SetSize(44);
  FFont->SetStyle(TFontStyles{fsBold});
  FFont->SetColor(clSilver);
  FFont->OnChange = TNotifyEvent(this, &TOrbSmoothCircularProgressDigits::PartChanged);
}

TOrbSmoothCircularProgressDigits::~TOrbSmoothCircularProgressDigits() { FFont->Free(); }

void TOrbSmoothCircularProgressDigits::SetFont(TFont* AValue) {
  if (AValue == FFont) return;
  FFont->Assign(AValue);
  Changed();
}

// Does nothing for null, for itself or for an object of another class.
void TOrbSmoothCircularProgressDigits::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TOrbSmoothCircularProgressDigits*>(ASource);
  if (!source || source == this) return;
  FBorderColor = source->FBorderColor;
  FShadow = source->FShadow;
  FFormat = source->FFormat;
  FBorderWidth = source->FBorderWidth;
  FFont->Assign(source->FFont);
  FShadowColor = source->FShadowColor;
  FVisible = source->FVisible;
  FOverlay = source->FOverlay;
  Changed();
}

// --- the gauge -----------------------------------------------------------------------------------

TOrbSmoothCircularProgress::TOrbSmoothCircularProgress(TComponent* AOwner) : TCustomControl(AOwner) {
  TComponentState owner_state = AOwner ? AOwner->GetComponentState() : TComponentState{};
  // True for a control newly placed in a designer. If the owner is reading or loading, stored
  // properties are expected, and the default colours are not applied.
  FDesignTime = GetComponentState().Contains(csDesigning) && !owner_state.Contains(csReading) &&
                !owner_state.Contains(csLoading);
  FDoubleBuffered = true;
  FTabStop = true;
  SetBounds(FLeft, FTop, 200, 200);
  // Each part receives its change handler as soon as it exists, so later edits to it reach the
  // gauge.
  FOuterCircle = NewObject<TOrbSmoothCircularProgressOuterCircle>(this);
  FOuterCircle->SetOnChange(TNotifyEvent(this, &TOrbSmoothCircularProgress::HandleOuterCircleChange));
  FInnerCircle = NewObject<TOrbSmoothCircularProgressInnerCircle>(this);
  FInnerCircle->SetOnChange(TNotifyEvent(this, &TOrbSmoothCircularProgress::HandleInnerCircleChange));
  FProgressCircle = NewObject<TOrbSmoothCircularProgressCircle>(this);
  FProgressCircle->SetOnChange(TNotifyEvent(this, &TOrbSmoothCircularProgress::HandleProgressCircleChange));
  FDigits = NewObject<TOrbSmoothCircularProgressDigits>(this);
  FDigits->SetOnChange(TNotifyEvent(this, &TOrbSmoothCircularProgress::HandleDigitsChange));
  // The animation timer starts when the value has somewhere to go and stops when it is there.
  FAnimationTimer = NewObject<TTimer>(this);
  // Both timers begin disabled. UpdateAnimationTimer switches this one, and SetStyle or Assign the
  // marquee's.
  FAnimationTimer->SetEnabled(false);
  FAnimationTimer->SetInterval(kTimerInterval);
  FAnimationTimer->SetOnTimer(TNotifyEvent(this, &TOrbSmoothCircularProgress::HandleAnimationTimer));
  FMarqueeTimer = NewObject<TTimer>(this);
  FMarqueeTimer->SetEnabled(false);
  FMarqueeTimer->SetInterval(static_cast<unsigned>(FMarqueeInterval));
  FMarqueeTimer->SetOnTimer(TNotifyEvent(this, &TOrbSmoothCircularProgress::HandleMarqueeTimer));
  // Comes last because it writes to the parts created above.
  if (FDesignTime) ApplyDefaultStyle();
}

TOrbSmoothCircularProgress::~TOrbSmoothCircularProgress() {
  // The timers go before the parts, so no tick can reach a gauge whose parts are already gone.
  FreeAndNil(FMarqueeTimer);
  FreeAndNil(FAnimationTimer);
  FreeAndNil(FDigits);
  FreeAndNil(FOuterCircle);
  FreeAndNil(FInnerCircle);
  FreeAndNil(FProgressCircle);
}

void TOrbSmoothCircularProgress::EndUpdate() {
  // A surplus call is ignored, which keeps the count from going negative. With nested updates only
  // the outermost EndUpdate calls Changed.
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0) Changed();
}

// For changes that affect what has already been painted. Where the value alone moves,
// PositionChanged is enough and the painted parts are reused.
void TOrbSmoothCircularProgress::Changed() {
  DropPaintedParts();
  PositionChanged();
}

// Discards the cached drawing without asking for a repaint; that is left to the caller.
void TOrbSmoothCircularProgress::DropPaintedParts() {
  FLayers.reset();
  FRing.reset();
  FDigitCells.Clear();
  FDigitBoxes.clear();
}

// Colours may be the system's: what was painted in them is painted again.
void TOrbSmoothCircularProgress::HandleSysColorChange(TMessage& AMessage) {
  DropPaintedParts();
  // Colours do not move anything, so a repaint is enough and the layout is left alone.
  Invalidate();
  DispatchInherited(StaticClass(), AMessage);
}

// A false from CalculateLayout means no repaint is requested, and the result is passed on so that
// callers can stop.
bool TOrbSmoothCircularProgress::PositionChanged() {
  if (!CalculateLayout()) return false;
  Invalidate();
  return true;
}

void TOrbSmoothCircularProgress::Resize() {
  // The watch is set before the inherited call because a resize handler may destroy the gauge;
  // from there on, members are used only if it is alive.
  detail::component_watch self(this);
  TCustomControl::Resize();
  if (!self.alive()) return;
  DropPaintedParts();
  CalculateLayout();
}

void TOrbSmoothCircularProgress::Loaded() {
  TCustomControl::Loaded();
  // While loading, IsProgressAnimation is false and positions are set directly. The timer's state
  // is worked out again here, after the inherited call.
  UpdateAnimationTimer();
}

// Tells whether value changes are to be animated at all, not whether an animation is running.
bool TOrbSmoothCircularProgress::IsProgressAnimation() const {
  TComponentState state = GetComponentState();
  return !state.Contains(csDesigning) && !state.Contains(csLoading) && FAnimationFactor > 0;
}

// Remaining distances below 0.001 do not count as running, although the timer may still have a
// last step to make.
bool TOrbSmoothCircularProgress::AnimationInProgress() const {
  return IsProgressAnimation() && std::fabs(FPositionTemp - FPositionTo) >= 0.001f;
}

// Exact comparison works because the last step assigns the target itself. FAnimate keeps the gauge
// from resting until one tick has run, so setting the value it already shows still leads to a
// DoPositionChanged call.
bool TOrbSmoothCircularProgress::AtRest() const {
  return FPositionTo == FPositionTemp && !(IsProgressAnimation() && FAnimate);
}

void TOrbSmoothCircularProgress::UpdateAnimationTimer() {
  // The destructor clears this pointer first of all the parts it still needs, so a late call finds
  // null and does nothing.
  if (!FAnimationTimer) return;
  // Decides on its own from the current state, so it has to be called after a change to the style,
  // the target, the shown value or FAnimate. In the marquee style the value does not move.
  FAnimationTimer->SetEnabled(FStyle == pbstNormal && !AtRest() &&
                              !GetComponentState().Contains(csDestroying));
}

void TOrbSmoothCircularProgress::SetPosition(float AValue) {
  // Must be taken before FPositionTo changes below, since it measures the distance to the old
  // target.
  bool was_animating = AnimationInProgress() && IsProgressAnimation();
  float target = FMinimum > AValue ? FMinimum : AValue;
  // Over a range of 0 to 100, -5 becomes 0 and 130 becomes 100. The negated comparison also
  // catches a NaN, which compares false with everything and so ends up as the maximum.
  if (!(target < FMaximum)) target = FMaximum;
  FPositionTo = target;
  // A new target during a running animation is shown at once; its event comes with the tick.
  if (was_animating) {
    FPosition = target;
    FPositionTemp = target;
    if (!PositionChanged()) return;
  }
  if (IsProgressAnimation()) {
    // The target may equal the value already shown; this flag still makes the timer run for one
    // tick, which does the notification.
    FAnimate = true;
  } else {
    FPosition = target;
    FPositionTemp = target;
    // The notification comes first, and if it returns false the layout is not attempted.
    if (!DoPositionChanged() || !PositionChanged()) return;
  }
  UpdateAnimationTimer();
}

void TOrbSmoothCircularProgress::SetMaximum(float AValue) {
  if (FMaximum == AValue) return;
  FMaximum = AValue;
  // With the position at 80, a new maximum of 50 pulls it down. When animating, only the target
  // moves, and its difference from FPositionTemp is what starts the timer below.
  if (FMaximum < FPosition) {
    if (IsProgressAnimation())
      FPositionTo = FMaximum;
    else
      FPosition = FPositionTemp = FPositionTo = FMaximum;
  }
  Changed();
  UpdateAnimationTimer();
}

void TOrbSmoothCircularProgress::SetMinimum(float AValue) {
  if (FMinimum == AValue) return;
  FMinimum = AValue;
  // The mirror case: with the position at 10, a new minimum of 20 makes 20 the target, or the
  // value itself when nothing is animated.
  if (FMinimum > FPosition) {
    if (IsProgressAnimation())
      FPositionTo = FMinimum;
    else
      FPosition = FPositionTemp = FPositionTo = FMinimum;
  }
  Changed();
  UpdateAnimationTimer();
}

void TOrbSmoothCircularProgress::SetStep(float AValue) {
  if (FStep == AValue) return;
  FStep = AValue;
  Changed();
}

void TOrbSmoothCircularProgress::SetAnimationFactor(float AValue) {
  if (FAnimationFactor == AValue) return;
  FAnimationFactor = AValue;
  // Nothing painted depends on it (nor on Interaction and MarqueeInterval): what was painted stays.
  PositionChanged();
  // A factor of 0 or less turns animation off, which can change whether the gauge counts as at
  // rest.
  UpdateAnimationTimer();
}

void TOrbSmoothCircularProgress::SetInteraction(bool AValue) {
  if (FInteraction == AValue) return;
  FInteraction = AValue;
  PositionChanged();
}

void TOrbSmoothCircularProgress::SetAspectRatio(bool AValue) {
  if (FAspectRatio == AValue) return;
  FAspectRatio = AValue;
  Changed();
}

void TOrbSmoothCircularProgress::SetAutoRounding(bool AValue) {
  if (FAutoRounding == AValue) return;
  FAutoRounding = AValue;
  Changed();
}

void TOrbSmoothCircularProgress::SetMarqueeInterval(int AValue) {
  if (FMarqueeInterval == AValue) return;
  FMarqueeInterval = AValue;
  // A negative interval is raised to 0, because the unsigned cast would turn -1 into 4294967295.
  FMarqueeTimer->SetInterval(static_cast<unsigned>(std::max(AValue, 0)));
  PositionChanged();
}

void TOrbSmoothCircularProgress::SetStyle(TProgressBarStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  // Each timer belongs to one style: this one runs in the marquee style, the animation timer in
  // the normal style, so they do not run together.
  FMarqueeTimer->SetEnabled(FStyle == pbstMarquee);
  UpdateAnimationTimer();
  Changed();
}

// Like the other part setters, copies the settings into the gauge's own part. AValue is not kept,
// and a null one leaves the part as it is.
void TOrbSmoothCircularProgress::SetOuterCircle(TOrbSmoothCircularProgressOuterCircle* AValue) {
  if (AValue == FOuterCircle) return;
  FOuterCircle->Assign(AValue);
  Changed();
}

void TOrbSmoothCircularProgress::SetInnerCircle(TOrbSmoothCircularProgressInnerCircle* AValue) {
  if (AValue == FInnerCircle) return;
  FInnerCircle->Assign(AValue);
  Changed();
}

void TOrbSmoothCircularProgress::SetProgressCircle(TOrbSmoothCircularProgressCircle* AValue) {
  if (AValue == FProgressCircle) return;
  FProgressCircle->Assign(AValue);
  Changed();
}

void TOrbSmoothCircularProgress::SetDigits(TOrbSmoothCircularProgressDigits* AValue) {
  if (AValue == FDigits) return;
  FDigits->Assign(AValue);
  Changed();
}

void TOrbSmoothCircularProgress::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TOrbSmoothCircularProgress*>(ASource);
  if (!source) {
    TCustomControl::Assign(ASource);
    return;
  }
  if (source == this) return;
  // Fields are written directly, bypassing the setters, so copying neither starts an animation nor
  // clamps the value against a half-copied range.
  FInteraction = source->FInteraction;
  FOuterCircle->Assign(source->FOuterCircle);
  FAspectRatio = source->FAspectRatio;
  FAutoRounding = source->FAutoRounding;
  FInnerCircle->Assign(source->FInnerCircle);
  FProgressCircle->Assign(source->FProgressCircle);
  FMinimum = source->FMinimum;
  FMaximum = source->FMaximum;
  // The copy rests at the value it shows, and its timers follow its new style.
  FPosition = FPositionTemp = FPositionTo = source->FPosition;
  FAnimate = false;
  FStep = source->FStep;
  FAnimationFactor = source->FAnimationFactor;
  FStyle = source->FStyle;
  FMarqueeInterval = source->FMarqueeInterval;
  FMarqueeTimer->SetInterval(static_cast<unsigned>(std::max(FMarqueeInterval, 0)));
  FMarqueeTimer->SetEnabled(FStyle == pbstMarquee);
  // Needs the copied style, factor and positions, and so follows all of them.
  UpdateAnimationTimer();
  Changed();
}

void TOrbSmoothCircularProgress::ApplyDefaultStyle() {
  BeginUpdate();
  auto colours = [](TGDIPFill* AFill, TColor AColor, TColor AColorTo, TColor ABorder) {
    // Colour numbers are in blue, green, red order: 0xD0751C has blue D0, green 75 and red 1C,
    // which is a blue tone.
    AFill->SetColor(AColor);
    AFill->SetColorTo(AColorTo);
    AFill->SetBorderColor(ABorder);
  };
  colours(FOuterCircle->GetFill(), 0xD5D2D1, 0xFFFFFF, 0xCDCAC9);
  colours(FInnerCircle->GetFill(), 0xEBEBEB, clNone, 0xCDCAC9);
  colours(FProgressCircle->GetFill(), 0xD0751C, 0xEECD4B, 0xC9CACD);
  FProgressCircle->GetFill()->SetGradientType(gtHorizontal);
  colours(FProgressCircle->GetBackGroundFill(), 0xD8D4D2, clNone, 0xC9CACD);
  FProgressCircle->GetBackGroundFill()->SetGradientType(gtHorizontal);
  // Written to the field without a notification; the EndUpdate that follows reports the whole
  // style.
  FProgressCircle->FStepLineColor = 0xD0751C;
  EndUpdate();
}

String TOrbSmoothCircularProgress::GetPositionString() {
  String text = FormatFloat(FDigits->GetFormat(), FPosition);
  // The handler receives the formatted text in the same variable that is returned.
  if (FOnGetPositionValue) FOnGetPositionValue(this, FPosition, text);
  return text;
}

void TOrbSmoothCircularProgress::HandleAnimationTimer(TObject*) {
  // A tick that finds nothing left to do only brings the timer into line with the resting state.
  if (!(IsProgressAnimation() && FAnimate) && FPositionTo == FPositionTemp) {
    UpdateAnimationTimer();
    return;
  }
  // A factor below 1 would make the step longer than the remaining distance, and the value would
  // jump past its target.
  float factor = std::max(FAnimationFactor, 1.0f);
  // Each step covers a fixed share of what remains, so the movement slows towards the end. From 0
  // to 100 with a factor of 5 the value goes to 20, 36 and then 48.8.
  float delta = std::fabs(FPositionTo - FPositionTemp) / factor;
  float value = FPositionTemp;
  FDoAnimation = StepTowardTarget(value, FPositionTo, delta, kAnimationMargin);
  if (FDoAnimation) {
    FPosition = FPositionTemp = value;
  } else {
    // On arrival all three positions hold exactly the same number and the flag is cleared; both
    // are needed for AtRest to stop the timer below.
    FAnimate = false;
    FPosition = FPositionTemp = FPositionTo;
  }
  // Runs on every tick, so intermediate values are announced too. After a false result not even
  // the timer is touched.
  if (!DoPositionChanged() || !PositionChanged()) return;
  UpdateAnimationTimer();
}

// The marquee moves one value unit a tick over a whole number of steps, a tenth over one decimal,
// and so on down to the decimals the count has. A count that single precision cannot hold exactly
// (Step 3 over 100: 33.33...) has no last decimal: its loop only ends where the float runs out of
// digits, at an increment so small that a turn took days. Where the decimals would make the segment
// take more than kMarqueeMaxTicksPerSegment ticks to move its own length, the marquee crosses one
// segment in kMarqueeFramesPerStep ticks instead.
void TOrbSmoothCircularProgress::HandleMarqueeTimer(TObject*) {
  TComponentState state = GetComponentState();
  // A step of 0 would divide by zero below, and a negative one would make no sensible count. In
  // the designer the marquee stands still.
  if (FStep <= 0 || state.Contains(csDesigning) || state.Contains(csDestroying)) return;
  const float range = FMaximum - FMinimum;
  float scaled = range / FStep;
  float increment = 1;
  // Looks for the first decimal place at which the count is whole. Range 100 with step 8 gives
  // 12.5, then 125, so the increment is 0.1; step 10 gives 10 at once and keeps 1.
  while (scaled != std::trunc(scaled) && std::fabs(scaled) <= kMarqueeMaxTicksPerSegment) {
    increment /= 10;
    scaled *= 10;
  }
  // Step 3 over 100 leaves the loop near 33333.3, still not whole, and gets 100 / 30, about 3.33 a
  // tick. The test for an increment below 1 spares large whole counts: range 50000 with step 1
  // keeps moving by 1.
  if (scaled != std::trunc(scaled) || (increment < 1 && std::fabs(scaled) > kMarqueeMaxTicksPerSegment))
    increment = range / (FStep * kMarqueeFramesPerStep);
  FMarqueePos += increment;
  // Starts over at the minimum and drops any excess, so 99.5 plus 1 over 0 to 100 becomes 0.
  if (FMarqueePos > FMaximum) FMarqueePos = FMinimum;
  PositionChanged();
}

// Turns a mouse point into a value by its angle around the centre of the inner circle; the
// distance from the centre plays no part. Without a step or a usable layout it returns 0.
float TOrbSmoothCircularProgress::XYToValue(int X, int Y) const {
  if (FStep == 0 || FProgressRect.Width == 0 || FProgressRect.Height == 0 || FInnerRect.Width == 0 ||
      FInnerRect.Height == 0)
    return 0;
  double cx = FInnerRect.Width / 2 + FInnerRect.X;
  double cy = FInnerRect.Height / 2 + FInnerRect.Y;
  // atan2 measures from the right-hand side, and since Y grows downwards the angle runs clockwise.
  // Adding 90 puts zero at the top: a point to the right of the centre is at 90 degrees, which
  // over 0 to 100 is 25.
  auto angle = static_cast<float>(std::atan2(Y - cy, X - cx) * 57.29577951308232 + 90);
  // The upper left quarter comes out negative: -135 + 90 is -45, which becomes 315 and keeps the
  // scale continuous up to the top.
  if (angle < 0) angle += 360;
  return static_cast<float>(FMinimum + (FMaximum - FMinimum) / 360 * angle);
}

// The mouse events' handlers may free the gauge.
void TOrbSmoothCircularProgress::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::component_watch self(this);
  TCustomControl::MouseDown(AButton, AShift, X, Y);
  // Pressing only arms the drag; the value changes on a move or on release.
  if (self.alive() && FInteraction) FMouseDown = true;
}

void TOrbSmoothCircularProgress::MouseMove(TShiftState AShift, int X, int Y) {
  detail::component_watch self(this);
  TCustomControl::MouseMove(AShift, X, Y);
  // Goes through SetPosition, so dragging follows the same limits and animation as setting the
  // value in code.
  if (self.alive() && FInteraction && FMouseDown) SetPosition(XYToValue(X, Y));
}

void TOrbSmoothCircularProgress::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::component_watch self(this);
  TCustomControl::MouseUp(AButton, AShift, X, Y);
  if (!self.alive() || !FInteraction) return;
  FMouseDown = false;
  // A click without a move therefore also sets the value. This is the last statement because
  // notifications raised by SetPosition may destroy the gauge.
  SetPosition(XYToValue(X, Y));
}
