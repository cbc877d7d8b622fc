#pragma once
// The circular gauge, a progress dial and a knob: a value between Minimum and Maximum shown as
// the filled part of a ring, with the value as digits in the middle. A new position is approached
// on the gauge's own 10 ms timer in shrinking steps; with Interaction on, dragging the mouse
// around the centre sets the value. The timer runs only while the value moves.

#include <memory>
#include <unordered_map>

#include "gauge/DigitCells.h"
#include "gauge/GDIPFill.h"
#include "gauge/OrbStyleIF.h"
#include "platform/framework/Controls.h"
#include "platform/framework/ExtCtrls.h"

class TOrbSmoothCircularProgress;

using TOrbSmoothCircularProgressPositionChanged = TMethodEvent<TObject*, float>;
using TOrbSmoothCircularProgressGetValue = TMethodEvent<TObject*, float, String&>;

KX_ENUM(TProgressBarStyle, pbstNormal, pbstMarquee);

// Base of the gauge's parts: each property change fires OnChange, which the gauge handles.
class TOrbSmoothCircularProgressPart : public TPersistent {
  KX_CLASS(TOrbSmoothCircularProgressPart, TPersistent)
  explicit TOrbSmoothCircularProgressPart(TOrbSmoothCircularProgress* AOwner) : FOwner(AOwner) {}
  TPersistent* GetOwner() override;
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  void Changed() { InvokeEvent(FOnChange, this); }
  void PartChanged(TObject*) { Changed(); }
  template <class T> void Update(T& AField, T AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
  }
  // A fill owned by the part, reporting its changes through the part.
  TGDIPFill* NewFill();

private:
  TOrbSmoothCircularProgress* FOwner;
  TNotifyEvent FOnChange;
};

// The dial and the inner disc: a fill, a size in percent of the dial and a shadow.
class TOrbSmoothCircularProgressDisc : public TOrbSmoothCircularProgressPart {
  KX_CLASS(TOrbSmoothCircularProgressDisc, TOrbSmoothCircularProgressPart)
  TOrbSmoothCircularProgressDisc(TOrbSmoothCircularProgress* AOwner, int ASize);
  ~TOrbSmoothCircularProgressDisc() override;

  TGDIPFill* GetFill() const { return FFill; }
  void SetFill(TGDIPFill* AValue);
  int GetSize() const { return FSize; }
  void SetSize(int AValue) { Update(FSize, AValue); }
  bool GetShadow() const { return FShadow; }
  void SetShadow(bool AValue) { Update(FShadow, AValue); }
  TColor GetShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor AValue) { Update(FShadowColor, AValue); }

protected:
  void AssignDisc(TOrbSmoothCircularProgressDisc* ASource, bool AShadowColor);

private:
  TGDIPFill* FFill;
  int FSize;
  bool FShadow = true;
  TColor FShadowColor = clBlack;
};

// Its size is the rim outside the ring, in percent of the dial.
class TOrbSmoothCircularProgressOuterCircle : public TOrbSmoothCircularProgressDisc {
  KX_CLASS(TOrbSmoothCircularProgressOuterCircle, TOrbSmoothCircularProgressDisc)
  explicit TOrbSmoothCircularProgressOuterCircle(TOrbSmoothCircularProgress* AOwner)
      : TOrbSmoothCircularProgressDisc(AOwner, 15) {}
  // The fill, the size and the shadow; the shadow's colour stays.
  void Assign(TPersistent* ASource) override;
};

// Its size is the disc's diameter, in percent of the dial.
class TOrbSmoothCircularProgressInnerCircle : public TOrbSmoothCircularProgressDisc {
  KX_CLASS(TOrbSmoothCircularProgressInnerCircle, TOrbSmoothCircularProgressDisc)
  explicit TOrbSmoothCircularProgressInnerCircle(TOrbSmoothCircularProgress* AOwner)
      : TOrbSmoothCircularProgressDisc(AOwner, 60) {}
  void Assign(TPersistent* ASource) override;
};

class TOrbSmoothCircularProgressCircle : public TOrbSmoothCircularProgressPart {
  KX_CLASS(TOrbSmoothCircularProgressCircle, TOrbSmoothCircularProgressPart)
  explicit TOrbSmoothCircularProgressCircle(TOrbSmoothCircularProgress* AOwner);
  ~TOrbSmoothCircularProgressCircle() override;
  void Assign(TPersistent* ASource) override;

  // The ring's value part and its track.
  TGDIPFill* GetFill() const { return FFill; }
  void SetFill(TGDIPFill* AValue);
  TGDIPFill* GetBackGroundFill() const { return FBackGroundFill; }
  void SetBackGroundFill(TGDIPFill* AValue);
  TColor GetStepLineColor() const { return FStepLineColor; }
  void SetStepLineColor(TColor AValue) { Update(FStepLineColor, AValue); }
  int GetStepLineWidth() const { return FStepLineWidth; }
  void SetStepLineWidth(int AValue) { Update(FStepLineWidth, AValue); }
  TFont* GetStepFont() const { return FStepFont; }
  void SetStepFont(TFont* AValue);
  const String& GetStepFormat() const { return FStepFormat; }
  void SetStepFormat(const String& AValue) { Update(FStepFormat, AValue); }
  bool GetStepsVisible() const { return FStepsVisible; }
  void SetStepsVisible(bool AValue) { Update(FStepsVisible, AValue); }

private:
  friend class TOrbSmoothCircularProgress;
  TGDIPFill* FFill;
  TGDIPFill* FBackGroundFill;
  TColor FStepLineColor = clGray;
  int FStepLineWidth = 1;
  TFont* FStepFont;
  String FStepFormat = u"0";
  bool FStepsVisible = true;
};

class TOrbSmoothCircularProgressDigits : public TOrbSmoothCircularProgressPart {
  KX_CLASS(TOrbSmoothCircularProgressDigits, TOrbSmoothCircularProgressPart)
  explicit TOrbSmoothCircularProgressDigits(TOrbSmoothCircularProgress* AOwner = nullptr);
  ~TOrbSmoothCircularProgressDigits() override;
  void Assign(TPersistent* ASource) override;

  // A number format of the framework's FormatFloat, such as 0"%".
  const String& GetFormat() const { return FFormat; }
  void SetFormat(const String& AValue) { Update(FFormat, AValue); }
  // A gloss over the digits, brightening toward the lower right.
  bool GetOverlay() const { return FOverlay; }
  void SetOverlay(bool AValue) { Update(FOverlay, AValue); }
  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor AValue) { Update(FBorderColor, AValue); }
  TColor GetShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor AValue) { Update(FShadowColor, AValue); }
  int GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int AValue) { Update(FBorderWidth, AValue); }
  bool GetShadow() const { return FShadow; }
  void SetShadow(bool AValue) { Update(FShadow, AValue); }
  TFont* GetFont() const { return FFont; }
  void SetFont(TFont* AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue) { Update(FVisible, AValue); }

private:
  String FFormat = u"0\"%\"";
  bool FOverlay = true;
  TColor FBorderColor = clGray;
  TColor FShadowColor = clBlack;
  int FBorderWidth = 1;
  bool FShadow = true;
  TFont* FFont;
  bool FVisible = true;
};

class TOrbSmoothCircularProgress : public TCustomControl,
                                   public IOrvelColorTones,
                                   public IOrvelComponentStyle {
  KX_CLASS(TOrbSmoothCircularProgress, TCustomControl)
  explicit TOrbSmoothCircularProgress(TComponent* AOwner);
  ~TOrbSmoothCircularProgress() override;

  // From another gauge: everything but the digits; the shown value without an event.
  void Assign(TPersistent* ASource) override;
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  // The colours a designer gives a new gauge.
  void ApplyDefaultStyle();
  void SetComponentStyle(TOrvelStyle AStyle) override;
  void SetColorTones(TColorTones ATones) override;

  bool GetInteraction() const { return FInteraction; }
  void SetInteraction(bool AValue);
  float GetAnimationFactor() const { return FAnimationFactor; }
  void SetAnimationFactor(float AValue);
  TProgressBarStyle GetStyle() const { return FStyle; }
  void SetStyle(TProgressBarStyle AValue);
  bool GetAspectRatio() const { return FAspectRatio; }
  void SetAspectRatio(bool AValue);
  bool GetAutoRounding() const { return FAutoRounding; }
  void SetAutoRounding(bool AValue);
  TOrbSmoothCircularProgressOuterCircle* GetOuterCircle() const { return FOuterCircle; }
  void SetOuterCircle(TOrbSmoothCircularProgressOuterCircle* AValue);
  TOrbSmoothCircularProgressInnerCircle* GetInnerCircle() const { return FInnerCircle; }
  void SetInnerCircle(TOrbSmoothCircularProgressInnerCircle* AValue);
  TOrbSmoothCircularProgressCircle* GetProgressCircle() const { return FProgressCircle; }
  void SetProgressCircle(TOrbSmoothCircularProgressCircle* AValue);
  TOrbSmoothCircularProgressDigits* GetDigits() const { return FDigits; }
  void SetDigits(TOrbSmoothCircularProgressDigits* AValue);
  float GetMinimum() const { return FMinimum; }
  void SetMinimum(float AValue);
  float GetMaximum() const { return FMaximum; }
  void SetMaximum(float AValue);
  // The value shown now; during an animation, the value on its way to the target.
  float GetPosition() const { return FPosition; }
  // Clamped into Minimum .. Maximum; the new target is approached on the timer unless the
  // gauge is loading or its animation factor is 0, when it is shown at once.
  void SetPosition(float AValue);
  float GetNextPosition() const { return FPositionTo; }
  // The number of intervals between the dial's marks and the increment of Next and Previous.
  float GetStep() const { return FStep; }
  void SetStep(float AValue);
  int GetMarqueeInterval() const { return FMarqueeInterval; }
  void SetMarqueeInterval(int AValue);

  void GoToStart() { SetPosition(FMinimum); }
  void GoToEnd() { SetPosition(FMaximum); }
  void GoToValue(float AValue) { SetPosition(AValue); }
  // These count from the target, not from the value shown.
  void Next() { SetPosition(FPositionTo + FStep); }
  void Next(float AStep) { SetPosition(FPositionTo + AStep); }
  void Previous() { SetPosition(FPositionTo - FStep); }
  void Previous(float AStep) { SetPosition(FPositionTo - AStep); }

  bool IsProgressAnimation() const;
  bool AnimationInProgress() const;
  // The digits as shown: the position in the digits' format, as OnGetPositionValue leaves it.
  String GetPositionString();
  // The value at a point of the client area: 12 o'clock is Minimum, clockwise.
  float XYToValue(int X, int Y) const;

  const TGPRectF& GetOuterRect() const { return FOuterRect; }
  const TGPRectF& GetInnerRect() const { return FInnerRect; }
  const TGPRectF& GetProgressRect() const { return FProgressRect; }
  const TGPRectF& GetDigitsRect() const { return FDigitsRect; }
  float GetMarqueePos() const { return FMarqueePos; }
  bool AnimationTimerEnabled() const { return FAnimationTimer->GetEnabled(); }
  bool MarqueeTimerEnabled() const { return FMarqueeTimer->GetEnabled(); }

  const TOrbSmoothCircularProgressPositionChanged& GetOnPositionChanged() const { return FOnPositionChanged; }
  void SetOnPositionChanged(const TOrbSmoothCircularProgressPositionChanged& AValue) {
    FOnPositionChanged = AValue;
  }
  const TOrbSmoothCircularProgressGetValue& GetOnGetStepValue() const { return FOnGetStepValue; }
  void SetOnGetStepValue(const TOrbSmoothCircularProgressGetValue& AValue) { FOnGetStepValue = AValue; }
  const TOrbSmoothCircularProgressGetValue& GetOnGetPositionValue() const { return FOnGetPositionValue; }
  void SetOnGetPositionValue(const TOrbSmoothCircularProgressGetValue& AValue) {
    FOnGetPositionValue = AValue;
  }

  // False when OnGetPositionValue freed the gauge meanwhile.
  bool CalculateLayout();
  // Each character's cell: its measured box at 0.55 of the font's point size.
  TGPRectF MeasureDigitCharacter(TGPGraphics* AGraphics, const String& AText);
  TGPRectF MeasureDigits();
  static int FontStyleToGPStyle(TFontStyles AStyle);

protected:
  void Paint() override;
  void Resize() override;
  void Changed() override;
  void Loaded() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;

private:
  void HandleWmPaint(TWMPaint& AMessage);
  void HandleAnimationTimer(TObject* ASender);
  void HandleMarqueeTimer(TObject* ASender);
  void HandleOuterCircleChange(TObject*) { Changed(); }
  void HandleInnerCircleChange(TObject*) { Changed(); }
  void HandleProgressCircleChange(TObject*) { Changed(); }
  void HandleDigitsChange(TObject*) { Changed(); }
  // False when the handler freed the gauge.
  bool DoPositionChanged() {
    detail::component_watch self(this);
    InvokeEvent(FOnPositionChanged, this, FPosition);
    return self.alive();
  }
  // Lays the gauge out and repaints it for a new value, keeping what was painted for later frames.
  // False when a handler freed the gauge meanwhile.
  bool PositionChanged();
  // The parts that do not move with the value, painted once for the frames that follow.
  struct TLayers {
    std::unique_ptr<TGPBitmap> Under; // the dial and the ring's track
    std::unique_ptr<TGPBitmap> Over;  // the marks, the shadows and the inner disc
    bool RingOnUnder = false;         // the ring may be drawn onto Under itself
  };
  std::unique_ptr<TLayers> PaintLayers();
  bool UnderOpaqueBeneathRing(TGPBitmap* AUnder);
  // The under layer with the value's ring on it, and the ring's angles.
  struct TRing {
    std::unique_ptr<TGPBitmap> Bitmap;
    float Start;
    float Sweep;
  };
  // Runs the animation timer while the value has somewhere to go.
  void UpdateAnimationTimer();
  bool AtRest() const;

  void DrawOuterCircle(TGPGraphics* AGraphics);
  void DrawProgressBackground(TGPGraphics* AGraphics);
  void DrawProgress(TGPGraphics* AGraphics);
  void DrawInnerCircle(TGPGraphics* AGraphics);
  void DrawInnerShadow(TGPGraphics* AGraphics);
  void DrawOuterShadow(TGPGraphics* AGraphics);
  bool ValueRingAngles(float& AStart, float& ASweep) const;
  void DrawValueRing(TGPGraphics* AGraphics, float AStart, float ASweep);
  // OnGetStepValue and OnGetPositionValue may free the gauge: these then stop.
  void DrawSteps(TGPGraphics* AGraphics);
  void DrawDigits(TGPGraphics* AGraphics);
  void DrawDigitCharacter(TGPGraphics* AGraphics, const TGPRectF& ALayoutRect, const String& AText);
  // The logical pixels drawing the character may touch.
  RECT DigitCharacterArea(const TGPRectF& ALayoutRect, const String& AText);
  // Forgets what was painted for the frames to come; the next paint paints it again.
  void DropPaintedParts();
  void HandleSysColorChange(TMessage& AMessage);

  bool FMouseDown = false;
  float FMarqueePos = 0;
  TTimer* FAnimationTimer = nullptr;
  TTimer* FMarqueeTimer = nullptr;
  float FPositionTo = 0;
  float FPositionTemp = 0;
  bool FDesignTime = false;
  bool FDoAnimation = false;
  bool FAnimate = false;
  TGPRectF FOuterRect{};
  TGPRectF FDigitsRect{};
  TGPRectF FInnerRect{};
  TGPRectF FProgressRect{};
  int FUpdateCount = 0;
  TOrbSmoothCircularProgressOuterCircle* FOuterCircle = nullptr;
  bool FAutoRounding = true;
  bool FAspectRatio = true;
  TOrbSmoothCircularProgressInnerCircle* FInnerCircle = nullptr;
  float FMaximum = 100;
  float FPosition = 0;
  float FMinimum = 0;
  TOrbSmoothCircularProgressCircle* FProgressCircle = nullptr;
  float FStep = 10;
  TOrbSmoothCircularProgressPositionChanged FOnPositionChanged;
  int FMarqueeInterval = 10;
  TProgressBarStyle FStyle = pbstNormal;
  float FAnimationFactor = 5;
  TOrbSmoothCircularProgressDigits* FDigits = nullptr;
  TOrbSmoothCircularProgressGetValue FOnGetStepValue;
  TOrbSmoothCircularProgressGetValue FOnGetPositionValue;
  bool FInteraction = true;
  std::unique_ptr<TLayers> FLayers;
  std::unique_ptr<TRing> FRing;
  gauge_detail::digit_cells FDigitCells;
  std::unordered_map<char16_t, TGPRectF> FDigitBoxes; // as the layout measured them
};

// Reaches the framework's painting of a window's windowless children.
class TWinCtrl : public TWinControl {
  KX_CLASS(TWinCtrl, TWinControl)
  explicit TWinCtrl(TComponent* AOwner) : TWinControl(AOwner) {}
  void PaintCtrls(HDC ADC, TControl* AFirst) { PaintControls(ADC, AFirst); }
};
