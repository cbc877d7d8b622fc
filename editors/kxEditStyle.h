#pragma once
// The edit style: the container style with the values only editors have (the style of their
// buttons, when buttons are transparent or hidden, gradients and the border of drop-down pop-ups),
// and the style controller whose styles are edit styles.

#include "controls/kxControlsBase.h"
#include "editors/kxContainer.h"
#include "editors/kxEditButtons.h"

class TkxCustomEdit;
class TkxEditStyleController;

// Style values of editors, after the container's 0 to 9.
constexpr TkxContainerStyleValue kxesvButtonStyle = 10;
constexpr TkxContainerStyleValue kxesvButtonTransparency = 11;
constexpr TkxContainerStyleValue kxesvPopupBorderStyle = 12;
constexpr TkxContainerStyleValue kxesvGradientButtons = 13;
constexpr TkxContainerStyleValue kxesvGradient = 14;
constexpr TkxContainerStyleValue kxesvGradientDirection = 15;

KX_ENUM(TkxEditButtonTransparency, ebtNone, ebtInactive, ebtAlways, ebtHideInactive, ebtHideUnselected);
using TkxEditGradientDirection = TkxDirection;
// The container border styles under the editors' names.
KX_ENUM(TkxEditBorderStyle, ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11);

class TkxCustomEditStyle : public TkxContainerStyle {
  KX_CLASS(TkxCustomEditStyle, TkxContainerStyle)
  TkxCustomEditStyle(TPersistent* AOwner, bool ADirectAccessMode, TkxContainerStyle* AParentStyle,
                     TkxContainerStateItem AState);
  // From another edit style: its own values as they are, then the container style's copy.
  void Assign(TPersistent* ASource) override;
  int GetStyleValueCount() const override { return 16; }
  bool GetStyleValueName(TkxContainerStyleValue AValue, String& AName) const override;
  bool IsValueAssigned(TkxContainerStyleValue AValue) override;
  // Color, Font and TextColor from the parameters, reported once; the bitmap is not taken.
  void Init(const TkxViewParams& AParams);

  TkxEditStyleController* GetActiveStyleController() const;
  TkxCustomEditStyle* GetBaseStyle();
  // The owner when it is an editor.
  TkxCustomEdit* GetEdit() const;
  TkxEditBorderStyle GetBorderStyle() { return static_cast<TkxEditBorderStyle>(inherited::GetBorderStyle()); }
  void SetBorderStyle(TkxEditBorderStyle AValue) {
    inherited::SetBorderStyle(static_cast<TkxContainerBorderStyle>(AValue));
  }
  TkxEditStyleController* GetStyleController() const;
  void SetStyleController(TkxEditStyleController* AValue);
  // Each state style may have its own.
  TkxEditButtonStyle GetButtonStyle();
  void SetButtonStyle(TkxEditButtonStyle AValue);
  // These five are the normal style's: a state style writes them there.
  TkxEditButtonTransparency GetButtonTransparency();
  void SetButtonTransparency(TkxEditButtonTransparency AValue);
  bool GetGradient();
  void SetGradient(bool AValue);
  bool GetGradientButtons();
  void SetGradientButtons(bool AValue);
  TkxEditGradientDirection GetGradientDirection();
  void SetGradientDirection(TkxEditGradientDirection AValue);
  TkxEditPopupBorderStyle GetPopupBorderStyle();
  void SetPopupBorderStyle(TkxEditPopupBorderStyle AValue);
  // The normal style's.
  bool EffectivePopupCloseButton();

protected:
  TkxStyleController* GetDefaultStyleController() override;
  TkxContainerStyleValues GetNotPublishedExtendedStyleValues() const override;
  // What an unassigned value is when no controller assigns it: fixed for the normal style, the
  // normal style's value for a state style.
  virtual TkxEditButtonStyle GetInitialButtonStyle();
  virtual TkxEditButtonTransparency GetInitialButtonTransparency();
  virtual bool GetInitialGradient();
  virtual bool GetInitialGradientButtons();
  virtual TkxEditGradientDirection GetInitialGradientDirection();
  virtual TkxEditPopupBorderStyle GetInitialPopupBorderStyle();

private:
  TkxCustomEditStyle* Parent() const { return static_cast<TkxCustomEditStyle*>(ParentStyle()); }
  template <class T, class I>
  T EffectiveValue(TkxContainerStyleValue AValue, T TkxCustomEditStyle::*AField, I AInitial);

  TkxEditButtonStyle FButtonStyle = btsDefault;
  TkxEditButtonTransparency FButtonTransparency = ebtNone;
  bool FGradient = false;
  bool FGradientButtons = false;
  TkxEditGradientDirection FGradientDirection = dirDown;
  TkxEditPopupBorderStyle FPopupBorderStyle = epbsDefault;
  bool FPopupCloseButton = true;
};

// The published edit style.
class TkxEditStyle : public TkxCustomEditStyle {
  KX_CLASS(TkxEditStyle, TkxCustomEditStyle)
  using TkxCustomEditStyle::TkxCustomEditStyle;
};

class TkxEditStyleController : public TkxStyleController {
  KX_CLASS(TkxEditStyleController, TkxStyleController)
  using TkxStyleController::TkxStyleController;
  TkxContainerStyleClass GetStyleClass() const override;

  TkxEditStyle* GetStyle() const { return static_cast<TkxEditStyle*>(GetStyles()->GetStyle()); }
  TkxEditStyle* GetStyleDisabled() const {
    return static_cast<TkxEditStyle*>(GetStyles()->GetStyleDisabled());
  }
  TkxEditStyle* GetStyleFocused() const { return static_cast<TkxEditStyle*>(GetStyles()->GetStyleFocused()); }
  TkxEditStyle* GetStyleHot() const { return static_cast<TkxEditStyle*>(GetStyles()->GetStyleHot()); }
  void SetStyle(TkxEditStyle* AValue) { GetStyles()->SetStyle(AValue); }
  void SetStyleDisabled(TkxEditStyle* AValue) { GetStyles()->SetStyleDisabled(AValue); }
  void SetStyleFocused(TkxEditStyle* AValue) { GetStyles()->SetStyleFocused(AValue); }
  void SetStyleHot(TkxEditStyle* AValue) { GetStyles()->SetStyleHot(AValue); }
};

// The program-wide default edit style controller: the container unit's default controller.
TkxEditStyleController* kxDefaultEditStyleController();
