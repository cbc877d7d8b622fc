#pragma once
// The styles a container is drawn from.
//
// A container holds four styles, one per state (normal, focused, disabled, hot); the three state
// styles inherit from the normal one. A value a style has not been given ("assigned") comes from
// the style of the same state of its style controller, a component that shares one set of four
// styles among many controls, and failing that from a default that depends on the state. Every
// normal style is linked to a controller from birth: the program-wide default one until another
// is set.

#include <vector>

#include "controls/kxLookAndFeels.h"
#include "editors/kxContainerRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/Controls.h"

// A style value: bits 0 to 9 here, the edit style adds 10 to 15.
using TkxContainerStyleValue = int;
using TkxContainerStyleValues = TSet<TkxContainerStyleValue>;
constexpr TkxContainerStyleValue kxcsvBorderColor = 0;
constexpr TkxContainerStyleValue kxcsvBorderStyle = 1;
constexpr TkxContainerStyleValue kxcsvColor = 2;
constexpr TkxContainerStyleValue kxcsvEdges = 3;
constexpr TkxContainerStyleValue kxcsvFont = 4;
constexpr TkxContainerStyleValue kxcsvHotTrack = 5;
constexpr TkxContainerStyleValue kxcsvShadow = 6;
constexpr TkxContainerStyleValue kxcsvTextColor = 7;
constexpr TkxContainerStyleValue kxcsvTextStyle = 8;
constexpr TkxContainerStyleValue kxcsvTransparentBorder = 9;

KX_ENUM(TkxContainerStateItem, csNormal, csActive, csDisabled, csHotTrack);
using TkxContainerState = TSet<TkxContainerStateItem>;

class TkxContainer;
class TkxContainerStyle;
class TkxContainerStyles;
class TkxStyleController;
using TkxContainerStyleClass = TClassOf<TkxContainerStyle>;
using TkxContainerStylesClass = TClassOf<TkxContainerStyles>;

// What a direct-access style shows: its owner fills it, the style keeps no copy.
struct TkxContainerStyleData {
  TColor Color = clDefault;
  TFont* Font = nullptr;
  TColor FontColor = clDefault;
};

class TkxContainerStyle : public TkxInterfacedPersistent {
  KX_CLASS(TkxContainerStyle, TkxInterfacedPersistent)
  using TCreateArgs = std::tuple<TPersistent*, bool, TkxContainerStyle*, TkxContainerStateItem>;
  // A state other than csNormal takes AParentStyle (the normal style) as its parent.
  TkxContainerStyle(TPersistent* AOwner, bool ADirectAccessMode, TkxContainerStyle* AParentStyle,
                    TkxContainerStateItem AState);
  ~TkxContainerStyle() override;
  // Links the normal style to the default controller, which the most derived class chooses.
  void AfterConstruction() override;
  // From another container style: the values as they are, its effective text colour and style,
  // and its assigned set; a normal style also takes its controller and look-and-feel.
  void Assign(TPersistent* ASource) override;

  void BeginUpdate() { ++FUpdateCount; }
  // Reports the change made meanwhile when the outermost update ends.
  void EndUpdate();
  // The first value whose name equals APropertyName, ignoring case.
  bool GetStyleValue(const String& APropertyName, TkxContainerStyleValue& AValue);
  virtual int GetStyleValueCount() const { return 10; }
  // False and an empty name beyond the style's values.
  virtual bool GetStyleValueName(TkxContainerStyleValue AValue, String& AName) const;
  // A copy of the effective font with the effective text colour and text style; it belongs to
  // the style.
  TFont* GetVisibleFont();
  virtual bool HasBorder() const;
  // Whether a property belongs in the extended style of a container that publishes this style.
  bool IsExtendedStylePropertyPublished(const String& APropertyName);
  // Assigned here or, failing that, in the active controller's style of the same state.
  virtual bool IsValueAssigned(TkxContainerStyleValue AValue);
  // Nothing assigned; a normal style also resets its look-and-feel and its container's parent
  // colour and font.
  virtual void RestoreDefaults();

  // The normal style's controller, the default one included.
  TkxStyleController* GetActiveStyleController() const;
  TkxContainerStyle* GetBaseStyle() { return IsBaseStyle() ? this : FParentStyle; }
  // The owner when it is a container.
  TkxContainer* GetContainer() const;
  bool GetDirectAccessMode() const { return FDirectAccessMode; }
  bool IsBaseStyle() const { return FParentStyle == nullptr; }
  bool IsDestroying() const { return FIsDestroying; }
  TkxContainerStateItem GetState() const { return FState; }
  TkxContainerStyleData& GetStyleData() { return FStyleData; }
  const TNotifyEvent& GetOnChanged() const { return FOnChanged; }
  void SetOnChanged(const TNotifyEvent& AValue) { FOnChanged = AValue; }

  // In direct-access mode every value reads as assigned.
  TkxContainerStyleValues GetAssignedValues() const;
  void SetAssignedValues(TkxContainerStyleValues AValue);
  TColor GetBorderColor();
  void SetBorderColor(TColor AValue);
  TkxContainerBorderStyle GetBorderStyle();
  void SetBorderStyle(TkxContainerBorderStyle AValue);
  virtual TColor GetColor();
  void SetColor(TColor AValue);
  TkxBorders GetEdges();
  void SetEdges(TkxBorders AValue);
  TFont* GetFont();
  void SetFont(TFont* AValue);
  bool GetHotTrack();
  void SetHotTrack(bool AValue);
  TkxLookAndFeel* GetLookAndFeel();
  void SetLookAndFeel(TkxLookAndFeel* AValue);
  bool GetShadow();
  void SetShadow(bool AValue);
  // The normal style's controller, except that the default one reads as nil.
  TkxStyleController* GetStyleController() const;
  // Forwarded to the normal style; nil means the default controller, and a controller that would
  // close a loop of controllers back to this style is refused.
  void SetStyleController(TkxStyleController* AValue);
  virtual TColor GetTextColor();
  void SetTextColor(TColor AValue);
  virtual TFontStyles GetTextStyle();
  void SetTextStyle(TFontStyles AValue);
  bool GetTransparentBorder();
  void SetTransparentBorder(bool AValue);

  // The colour a container takes from its style: an assigned colour first, then its parent's.
  virtual TColor GetContainerColor();

  virtual void NotifyChanged();
  virtual void StyleControllerChanged(TkxStyleController* AController);
  virtual void StyleControllerFreed(TkxStyleController* AController);

protected:
  virtual TColor GetDefaultBorderColor();
  virtual TkxContainerBorderStyle GetDefaultBorderStyle();
  virtual TColor GetDefaultColor();
  virtual TkxBorders GetDefaultEdges() { return kxBordersAll; }
  virtual bool GetDefaultHotTrack() { return true; }
  virtual bool GetDefaultShadow() { return false; }
  virtual TColor GetDefaultTextColor();
  virtual TFontStyles GetDefaultTextStyle();
  virtual bool GetDefaultTransparentBorder() { return true; }
  virtual void HandleFontChange(TObject* ASender);
  virtual TkxStyleController* GetDefaultStyleController();
  virtual TkxContainerStyleValues GetNotPublishedExtendedStyleValues() const;
  void DefineProperties(TFiler* AFiler) override;

  // The style in which the value is assigned: this one, or one down the chain of the active
  // controllers' styles of the same state; nil when none.
  TkxContainerStyle* FindAssigned(TkxContainerStyleValue AValue);
  // Stored when assigned here and, for a style of a container, published by the container.
  bool IsValueStored(TkxContainerStyleValue AValue);
  // Sets the value's bit and reports a change unless it was assigned with that value already.
  template <class T> void SetValue(T& AField, TkxContainerStyleValue AValue, const T& ANew) {
    if (FAssignedValues.Contains(AValue) && AField == ANew) return;
    AField = ANew;
    FAssignedValues.Include(AValue);
    NotifyChanged();
  }
  TkxContainerStyle* ParentStyle() const { return FParentStyle; }

  TkxContainerStyleValues FAssignedValues;

private:
  // The container changes the assigned values behind the writers when its own font or colour
  // reaches the style.
  friend class TkxContainer;
  // The normal style's own font follows the controllers' while it is not assigned.
  void RefreshFont();
  void LookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues);
  void ReadIsFontAssigned(TReader* AReader);
  void WriteIsFontAssigned(TWriter* AWriter);
  // The parent's colour, for the normal style of a container that takes it.
  bool TakesParentColor(TColor& AColor);

  TColor FBorderColor = clWindowFrame;
  TkxContainerBorderStyle FBorderStyle = cbs3D;
  TkxBorders FEdges = kxBordersAll;
  bool FHotTrack = true;
  bool FShadow = false;
  bool FTransparentBorder = true;
  bool FDirectAccessMode;
  int FFontAssignedValueLockCount = 0;
  bool FIsDestroying = false;
  TkxLookAndFeel* FLookAndFeel = nullptr;
  bool FModified = false;
  TkxContainerStyle* FParentStyle;
  TkxContainerStateItem FState;
  TFontStyles FTextStyle;
  int FUpdateCount = 0;
  TFont* FVisibleFont = nullptr;
  TNotifyEvent FOnChanged;
  TkxStyleController* FStyleController = nullptr;
  TkxContainerStyleData FStyleData;
};

// The four state styles of a container, a pop-up window or a style controller.
class TkxContainerStyles : public TObject {
  KX_CLASS(TkxContainerStyles, TObject)
  using TCreateArgs = std::tuple<TPersistent*, TkxContainerStyleClass>;
  TkxContainerStyles(TPersistent* AOwner, TkxContainerStyleClass AStyleClass);
  ~TkxContainerStyles() override;
  void RestoreDefaults();

  TkxContainerStyle* GetValue(TkxContainerStateItem AState) const { return FStyles[AState]; }
  TkxContainerStyle* GetStyle() const { return FStyles[csNormal]; }
  TkxContainerStyle* GetStyleFocused() const { return FStyles[csActive]; }
  TkxContainerStyle* GetStyleDisabled() const { return FStyles[csDisabled]; }
  TkxContainerStyle* GetStyleHot() const { return FStyles[csHotTrack]; }
  void SetStyle(TkxContainerStyle* AValue) { FStyles[csNormal]->Assign(AValue); }
  void SetStyleFocused(TkxContainerStyle* AValue) { FStyles[csActive]->Assign(AValue); }
  void SetStyleDisabled(TkxContainerStyle* AValue) { FStyles[csDisabled]->Assign(AValue); }
  void SetStyleHot(TkxContainerStyle* AValue) { FStyles[csHotTrack]->Assign(AValue); }
  void SetOnChanged(const TNotifyEvent& AValue);

private:
  TkxContainerStyle* FStyles[4] = {};
};

// Shares one set of four styles among many controls.
class TkxStyleController : public TkxScalableComponent {
  KX_CLASS(TkxStyleController, TkxScalableComponent)
  explicit TkxStyleController(TComponent* AOwner);
  ~TkxStyleController() override;
  // Makes the styles of the class's own style classes.
  void AfterConstruction() override;
  // Unlinks every listener, the last first, while the controller is whole.
  void BeforeDestruction() override;
  void Loaded() override;

  virtual void AddListener(TkxContainerStyle* AStyle);
  virtual TkxContainerStyleClass GetStyleClass() const;
  virtual TkxContainerStylesClass GetStylesClass() const;
  virtual void RemoveListener(TkxContainerStyle* AStyle);
  void RestoreStyles();

  bool IsDestruction() const { return FIsDestruction; }
  int GetListenerCount() const { return static_cast<int>(FListeners.size()); }
  TkxContainerStyle* GetListener(int AIndex) const { return FListeners[AIndex]; }
  TkxContainerStyles* GetStyles() const { return FStyles; }
  // The normal style's own controller; writing does nothing.
  TkxStyleController* GetFakeStyleController() const;
  void SetFakeStyleController(TkxStyleController*) {}
  const TNotifyEvent& GetOnStyleChanged() const { return FOnStyleChanged; }
  void SetOnStyleChanged(const TNotifyEvent& AValue) { FOnStyleChanged = AValue; }

protected:
  // A style of the controller changed: OnStyleChanged, then every listener.
  virtual void Changed(TObject* ASender);
  void RescaleToDPI(int M, int D) override;

private:
  bool FIsDestruction = false;
  std::vector<TkxContainerStyle*> FListeners;
  TNotifyEvent FOnStyleChanged;
  TkxContainerStyles* FStyles = nullptr;
};

// The controller every normal style falls back to; the edit unit installs it at start-up.
TkxStyleController* kxGetDefaultStyleController();
void kxSetDefaultStyleController(TkxStyleController* AValue);
