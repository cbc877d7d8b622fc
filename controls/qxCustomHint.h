#pragma once
// The library's hints on top of the framework's hint system. While at least one hint style
// controller exists, a process-wide hint controller puts its own handler in the application's
// OnShowHint and its controller's window class in the framework's hint window class; a
// controller carries a pluggable hint style (the screen tip is the one this system registers),
// the three hint pauses and a look-and-feel. The hint windows add window animation and a shape
// of their own. The hint helper and the hint view infos stand in qxCustomHintHelper.h and
// qxCustomHintViewInfo.h.

#include "controls/kxControlsBase.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/kxClassesRegistered.h"
#include "foundation/qxCoreClasses.h"
#include "foundation/qxUnits.h"
#include "platform/framework/Forms.h"

class TkxCustomHintStyle;
class TkxCustomHintStyleController;
class TkxCustomHintWindow;
using TkxCustomHintStyleClass = TClassOf<TkxCustomHintStyle>;
using TkxCustomHintWindowClass = TClassOf<TkxCustomHintWindow>;

// What the bar manager answers for the hints: its main form.
class IqxManager {
  KX_INTERFACE(IqxManager, "{6B1E2C43-8F0A-4D5E-9C27-3A8D51F0B6E4}")
  virtual TCustomForm* GetMainForm() = 0;

protected:
  virtual ~IqxManager() = default;
};

// A control that belongs to a bar manager (the bar controls).
class IqxManagedObject {
  KX_INTERFACE(IqxManagedObject, "{3ED01AC1-C540-456C-BC94-23187A8AC8E2}")
  virtual IqxManager* GetManager() = 0;

protected:
  virtual ~IqxManagedObject() = default;
};

// A hint window told where the area lies that its hint is about (screen coordinates).
class IkxHintWindowArea {
  KX_INTERFACE(IkxHintWindowArea, "{CDD579A7-5045-42C8-B611-0D593B150753}")
  virtual void SetHintAreaBounds(const TRect& ABounds, bool AUseMousePos) = 0;

protected:
  virtual ~IkxHintWindowArea() = default;
};

KX_ENUM(TkxHintAnimationStyle, kxhaSlideFromLeft, kxhaSlideFromRight, kxhaSlideDownward, kxhaSlideUpward,
        kxhaSlideFromCenter, kxhaHide, kxhaActivate, kxhaFadeIn, kxhaAuto, kxhaNone);

using TkxShowHintEvent = TMethodEvent<TObject*, String&, bool&, THintInfo&>;
// The caption the handler fills goes to the controller's hint window.
using TkxShowHintExEvent = TMethodEvent<TObject*, String&, String&, bool&, THintInfo&>;
using TkxHintStyleChangedEvent = TMethodEvent<TObject*, TkxCustomHintStyle*>;

// --- hint windows ----------------------------------------------------------------------------

class TkxBaseHintWindow : public THintWindow, public IkxHintWindowArea {
  KX_CLASS(TkxBaseHintWindow, THintWindow)
  explicit TkxBaseHintWindow(TComponent* AOwner);
  ~TkxBaseHintWindow() override;

  // Animated unless the last one was shown less than 250 ms before, the text has 100 characters
  // or more, or the system's tooltip animation is off.
  void ActivateHint(const TRect& ARect, const String& AHint) override;
  // Left and top are kept inside the work area of the monitor there.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetHintAreaBounds(const TRect& ABounds, bool AUseMousePos) override;

  TkxHintAnimationStyle GetAnimationStyle() const { return FAnimationStyle; }
  void SetAnimationStyle(TkxHintAnimationStyle AValue) { FAnimationStyle = AValue; }
  int GetAnimationDelay() const { return FAnimationDelay; }
  void SetAnimationDelay(int AValue) { FAnimationDelay = AValue; }
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue) { FBorderStyle = AValue; }
  bool GetHasAnimation() const { return FHasAnimation; }
  const TRect& GetHintAreaBounds() const { return FHintAreaBounds; }
  bool GetUseMousePos() const { return FUseMousePos; }
  bool GetStandardHint() const { return FStandardHint; }
  virtual void SetStandardHint(bool AValue) { FStandardHint = AValue; }
  TkxCanvas* GetkxCanvas() const { return FkxCanvas; }

protected:
  void CreateParams(TCreateParams& AParams) override;
  virtual void KeepInsideWorkArea(TRect& R);
  virtual void RemoveWindowRegion();
  virtual void ApplyWindowRegion() {}
  virtual bool IsCustomShaped() { return false; }
  virtual void ShowHintWindow();
  void WMEraseBkgnd(TMessage& AMessage);
  void CMTextChanged(TMessage& AMessage);

  bool FActivating = false;
  TkxHintAnimationStyle FAnimationStyle = kxhaAuto;
  int FAnimationDelay = 100;
  TBorderStyle FBorderStyle = bsNone;
  TkxCanvas* FkxCanvas = nullptr;
  bool FHasAnimation = false;
  TRect FHintAreaBounds;
  DWORD FLastActive = 0;
  bool FNeedEraseBackground = false;
  bool FUseMousePos = false;
  bool FStandardHint = false;

private:
  // The animation the style asks for once the system's settings are applied.
  TkxHintAnimationStyle EffectiveAnimationStyle();
};

class TkxCustomHintWindow : public TkxBaseHintWindow {
  KX_CLASS(TkxCustomHintWindow, TkxBaseHintWindow)
  using TkxBaseHintWindow::TkxBaseHintWindow;
  virtual void ShowHint(int /*X*/, int /*Y*/, const String& /*ACaption*/, const String& /*AHint*/,
                        int /*AMaxWidth*/ = 0) {}
  // The framework's own hint drawing, without double buffering.
  void SetStandardHint(bool AValue) override;
  const String& GetHintCaption() const { return FCaption; }
  void SetHintCaption(const String& AValue) { FCaption = AValue; }

protected:
  String FCaption;
};

// --- styles and their controllers --------------------------------------------------------------

class TkxCustomHintStyle : public TkxInterfacedPersistent {
  KX_CLASS(TkxCustomHintStyle, TkxInterfacedPersistent)
  // AOwner: the controller.
  explicit TkxCustomHintStyle(TPersistent* AOwner) : TkxInterfacedPersistent(AOwner) {}
  // Another style's settings; the base has none of its own.
  void Assign(TPersistent* ASource) override;

  virtual void ControllerChanged(TkxCustomHintStyleController*) {}
  virtual void ControllerDestroying(TkxCustomHintStyleController*) {}
  // Before the framework shows a hint of a control.
  virtual void PrepareHint(String& /*AHintStr*/, bool& /*ACanShow*/, THintInfo& /*AHintInfo*/) {}
  // A component the controller watched was freed.
  virtual void ComponentRemoved(TComponent*) {}
  virtual TkxCustomHintWindowClass GetHintWindowClass() = 0;

  const TNotifyEvent& GetOnChanged() const { return FOnChanged; }
  void SetOnChanged(const TNotifyEvent& AValue) { FOnChanged = AValue; }

protected:
  void Changed() { InvokeEvent(FOnChanged, this); }

private:
  TNotifyEvent FOnChanged;
};

class TkxCustomHintStyleController : public TComponent, public IkxLookAndFeelContainer, public IkxSkinnable {
  KX_CLASS(TkxCustomHintStyleController, TComponent)
  explicit TkxCustomHintStyleController(TComponent* AOwner);
  ~TkxCustomHintStyleController() override;
  // Makes the style and the window of the classes the most derived class chooses, then registers.
  void AfterConstruction() override;
  // Tells the listening styles, then leaves the hint controller.
  void BeforeDestruction() override;
  // From another controller: events, pauses, style class, style settings and look-and-feel.
  void Assign(TPersistent* ASource) override;
  void Loaded() override;

  // The hinted control becomes the control at the point; then the window shows the hint.
  void ShowHint(int X, int Y, const String& ACaption, const String& AHint, int AMaxWidth = 0);
  void HideHint();

  virtual TkxCustomHintStyleClass GetHintStyleClass() { return FHintStyleClass; }
  // The style's window class; null without a style (the framework's class serves then).
  virtual TkxCustomHintWindowClass GetHintWindowClass();
  virtual void BeginUpdate();
  virtual void EndUpdate();
  virtual void TellListener(TkxCustomHintStyle* AListener);
  // Nil and repeats are ignored; removal is ignored while the controller is destroyed.
  virtual void AddListener(TkxCustomHintStyle* AListener);
  virtual void RemoveListener(TkxCustomHintStyle* AListener);

  bool GetGlobal() const { return FGlobal; }
  void SetGlobal(bool AValue) { FGlobal = AValue; }
  int GetHintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int AValue);
  int GetHintPause() const { return FHintPause; }
  void SetHintPause(int AValue);
  int GetHintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int AValue);
  TkxCustomHintStyle* GetHintStyle() const { return FHintStyle; }
  void SetHintStyle(TkxCustomHintStyle* AValue);
  String GetHintStyleClassName() const;
  // Another class of HintStyleClasses makes the style and the window anew.
  void SetHintStyleClassName(const String& AValue);
  TkxCustomHintWindow* GetHintWindow() const { return FHintWindow; }
  TkxLookAndFeel* GetLookAndFeel() override { return FLookAndFeel; }
  void SetLookAndFeel(TkxLookAndFeel* AValue) { FLookAndFeel->Assign(AValue); }
  TkxCustomLookAndFeelPainter* GetLookAndFeelPainter() const { return FLookAndFeel->GetPainter(); }
  bool GetUseHintControlLookAndFeel() const { return FUseHintControlLookAndFeel; }
  void SetUseHintControlLookAndFeel(bool AValue) { FUseHintControlLookAndFeel = AValue; }

  const TkxHintStyleChangedEvent& GetOnHintStyleChanged() const { return FOnHintStyleChanged; }
  void SetOnHintStyleChanged(const TkxHintStyleChangedEvent& AValue) { FOnHintStyleChanged = AValue; }
  const TkxShowHintEvent& GetOnShowHint() const { return FOnShowHint; }
  void SetOnShowHint(const TkxShowHintEvent& AValue) { FOnShowHint = AValue; }
  const TkxShowHintExEvent& GetOnShowHintEx() const { return FOnShowHintEx; }
  void SetOnShowHintEx(const TkxShowHintExEvent& AValue) { FOnShowHintEx = AValue; }

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  // The class a descendant selects before the style is made.
  void SetHintStyleClass(TkxCustomHintStyleClass AValue) { FHintStyleClass = AValue; }
  // Pauses to the application, listeners told; held back during an update.
  void Changed();

private:
  friend class TkxHintController;
  void CreateHintStyle();
  void DestroyHintStyle();
  void HintStyleChanged(TObject* ASender);
  void ApplyPauses();
  bool IsDesigning() const { return GetComponentState().Contains(csDesigning); }

  bool FGlobal = true;
  int FHintShortPause = 50;
  int FHintPause = 500;
  int FHintHidePause = 2500;
  TkxCustomHintStyleClass FHintStyleClass;
  TkxCustomHintWindow* FHintWindow = nullptr;
  std::vector<TkxCustomHintStyle*> FListeners;
  TkxLookAndFeel* FLookAndFeel = nullptr;
  int FUpdateCount = 0;
  bool FUseHintControlLookAndFeel = false;
  TkxHintStyleChangedEvent FOnHintStyleChanged;
  TkxShowHintEvent FOnShowHint;
  TkxShowHintExEvent FOnShowHintEx;
  TkxCustomHintStyle* FHintStyle = nullptr;
};

// --- the hint controller -----------------------------------------------------------------------

class TkxHintController : public TComponent {
  KX_CLASS(TkxHintController, TComponent)
  explicit TkxHintController(TComponent* AOwner = nullptr);
  ~TkxHintController() override;

  // Ignored for nil and for controllers being designed.
  void Register(TkxCustomHintStyleController* AController);
  void Unregister(TkxCustomHintStyleController* AController);
  // The nearest parent's controller, the bar manager's form's, else the last global one.
  TkxCustomHintStyleController* GetActiveController();
  // The one set while a hint is prepared, else the control holding the capture or under the cursor.
  TControl* GetHintedControl();
  void SetHintedControl(TControl* AValue);
  int GetControllerCount() const { return static_cast<int>(FControllerList.size()); }

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  void ShowHintHandler(String& AHintStr, bool& ACanShow, THintInfo& AHintInfo);
  THintWindowClass ImpliedHintWindowClass();

  TControl* FHintedControl = nullptr;
  std::vector<TkxCustomHintStyleController*> FControllerList;
  TShowHintEvent FSavedApplicationOnShowHint;
  THintWindowClass FSavedHintWindowClass;
};

// --- routines ----------------------------------------------------------------------------------

// Frees AWindow and makes an unowned one of AClass (the framework's class for nil) in AColor.
void kxRecreateHintWindow(THintWindow*& AWindow, THintWindowClass AClass, TColor AColor);
// Moved under the application window first, then activated.
void qxActivateHintWindow(THintWindow* AWindow, const TRect& R, const String& AText);
// Fills the hint information and runs the application's OnShowHint; true when the hint is to be
// shown, with R its window's rectangle when the handler ran. A text the handler empties is not.
bool qxBuildHintInfo(THintInfo& AHintInfo, THintWindow*& AWindow, TControl* AControl, int AHidePause,
                     void* AData, TRect& R, const String& AText);
// The registered hint styles with their descriptions; made on first use.
TkxRegisteredClasses* HintStyleClasses();
TkxHintController* HintController();
TkxCustomHintStyleController* ActiveHintStyleController();
TkxCustomHintStyle* ActiveHintStyle();
THintWindowClass ActiveHintWindowClass();
TControl* kxGetHintedControl();
void kxResetHintedControl();
// The painter hints draw with: the hinted control's own when the active controller says so,
// else the controller's, else the root look-and-feel's.
TkxCustomLookAndFeelPainter* qxHintPainter();

// Start-up makes the hint controller; shut-down frees it and the style classes.
extern const TqxUnit qxCustomHintUnit;
