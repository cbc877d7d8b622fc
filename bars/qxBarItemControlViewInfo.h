#pragma once
// An item control's place in its bar's layout: its bounds, its view level, the levels it may take
// and its width at each of them, measured once per level.

#include "bars/qxBarItemControlDrawParams.h"
#include "bars/qxBarTypes.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/Graphics.h"

class TqxBarItemControl;

class TqxBarItemControlViewInfo : public TkxInterfacedPersistent {
  KX_CLASS(TqxBarItemControlViewInfo, TkxInterfacedPersistent)
  using TCreateArgs = std::tuple<TqxBarItemControl*>;
  explicit TqxBarItemControlViewInfo(TqxBarItemControl* AControl);
  // Leaves the bar's layout unless the bar is going anyway.
  ~TqxBarItemControlViewInfo() override;

  TqxBarItemControl* GetControl() const { return FControl; }
  const TRect& GetBounds() const { return FBounds; }
  void AssignBounds(const TRect& ABounds) { FBounds = ABounds; }
  void SetBounds(const TRect& AValue) { AssignBounds(AValue); }
  const TRect& GetImageBounds() const { return FImageBounds; }
  void SetImageBounds(const TRect& AValue) { FImageBounds = AValue; }
  TqxBarItemViewLevel GetViewLevel() const { return FViewLevel; }
  void SetViewLevel(TqxBarItemViewLevel AValue) { FViewLevel = AValue; }
  TqxBarItemViewLevel GetMinPossibleViewLevel() const { return FMinPossibleViewLevel; }
  TqxBarItemViewLevel GetViewLevelForButtonGroup() const { return FViewLevelForButtonGroup; }
  TqxBarButtonGroupRealPosition GetRealPositionInButtonGroup() const { return FRealPositionInButtonGroup; }
  void SetRealPositionInButtonGroup(TqxBarButtonGroupRealPosition AValue) {
    FRealPositionInButtonGroup = AValue;
  }
  int GetRow() const { return FRow; }
  void SetRow(int AValue) { FRow = AValue; }

  virtual void ResetCachedValues();
  TqxBarItemAlign GetItemAlign() const;
  TqxBarItemViewLevels GetAllowedViewLevels() const { return FAllowedViewLevels; }
  TqxBarButtonGroupPosition GetPositionInButtonGroup() const;
  // Raises "Testing! The level is not allowed" for a level outside the allowed ones.
  int GetWidthForViewLevel(TqxBarItemViewLevel AViewLevel);
  // No item control of this system lays itself out in columns.
  virtual bool QueryColumnLayout(bool) { return false; }

private:
  struct TViewLevelInfo {
    bool Calculated = false;
    int Width = 0;
  };

  TqxBarItemViewLevels FAllowedViewLevels;
  TRect FBounds{};
  TRect FImageBounds{};
  TqxBarItemViewLevel FMinPossibleViewLevel = ivlDefault;
  TqxBarButtonGroupRealPosition FRealPositionInButtonGroup = bgrpNone;
  int FRow = 0;
  TqxBarItemViewLevel FViewLevel = ivlDefault;
  TqxBarItemViewLevel FViewLevelForButtonGroup = ivlDefault;
  TViewLevelInfo FViewLevelInfos[ivlDefault];
  TqxBarItemControl* FControl;
};
using TqxBarItemControlViewInfoClass = TClassOf<TqxBarItemControlViewInfo>;
