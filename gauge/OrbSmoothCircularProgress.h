#pragma once
// The circular gauge, used as a knob: a value between Minimum and Maximum shown as the filled
// part of a ring, with the value as digits in the middle. A new position is approached on the
// gauge's own 10 ms timer in shrinking steps.

#include "platform/framework/Controls.h"
#include "platform/framework/ExtCtrls.h"

class TOrbSmoothCircularProgress;

using TOrbSmoothCircularProgressPositionChanged = TMethodEvent<TObject*, float>;
using TOrbSmoothCircularProgressGetValue = TMethodEvent<TObject*, float, String&>;

class TOrbSmoothCircularProgressDigits : public TPersistent {
  KX_CLASS(TOrbSmoothCircularProgressDigits, TPersistent)
  TOrbSmoothCircularProgressDigits() = default;
  void Assign(TPersistent* ASource) override;

  // A number format of the framework's FormatFloat, such as 0"%".
  const String& GetFormat() const { return FFormat; }
  void SetFormat(const String& AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

private:
  void Changed() { InvokeEvent(FOnChange, this); }

  String FFormat = u"0\"%\"";
  bool FVisible = true;
  TNotifyEvent FOnChange;
};

class TOrbSmoothCircularProgress : public TCustomControl {
  KX_CLASS(TOrbSmoothCircularProgress, TCustomControl)
  explicit TOrbSmoothCircularProgress(TComponent* AOwner);
  ~TOrbSmoothCircularProgress() override;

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
  float GetStep() const { return FStep; }
  void SetStep(float AValue);
  float GetAnimationFactor() const { return FAnimationFactor; }
  void SetAnimationFactor(float AValue);
  TOrbSmoothCircularProgressDigits* GetDigits() const { return FDigits; }
  void SetDigits(TOrbSmoothCircularProgressDigits* AValue);

  void GoToStart() { SetPosition(FMinimum); }
  void GoToEnd() { SetPosition(FMaximum); }
  void GoToValue(float AValue) { SetPosition(AValue); }
  void Next() { SetPosition(FPositionTo + FStep); }
  void Previous() { SetPosition(FPositionTo - FStep); }

  bool IsProgressAnimation() const;
  bool AnimationInProgress() const;
  // The digits as shown: the position in the digits' format, as OnGetPositionValue leaves it.
  String GetPositionString();

  const TOrbSmoothCircularProgressPositionChanged& GetOnPositionChanged() const { return FOnPositionChanged; }
  void SetOnPositionChanged(const TOrbSmoothCircularProgressPositionChanged& AValue) {
    FOnPositionChanged = AValue;
  }
  const TOrbSmoothCircularProgressGetValue& GetOnGetPositionValue() const { return FOnGetPositionValue; }
  void SetOnGetPositionValue(const TOrbSmoothCircularProgressGetValue& AValue) { FOnGetPositionValue = AValue; }

protected:
  void Paint() override;
  void Resize() override;
  void Changed() override;
  void CalculateLayout();

private:
  void HandleAnimationTimer(TObject* ASender);
  void HandleDigitsChange(TObject* ASender);
  void DoPositionChanged() { InvokeEvent(FOnPositionChanged, this, FPosition); }

  TTimer* FAnimationTimer = nullptr;
  TOrbSmoothCircularProgressDigits* FDigits = nullptr;
  float FMinimum = 0;
  float FMaximum = 100;
  float FPosition = 0;
  float FPositionTo = 0;
  float FPositionTemp = 0;
  float FStep = 10;
  float FAnimationFactor = 5;
  bool FAnimate = false;
  String FDigitsText;
  TOrbSmoothCircularProgressPositionChanged FOnPositionChanged;
  TOrbSmoothCircularProgressGetValue FOnGetPositionValue;
};
