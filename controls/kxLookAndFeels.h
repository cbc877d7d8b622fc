#pragma once
// Look-and-feel: a control's three appearance settings (kind, native style, skin name). Each is
// either assigned on the object or inherited from its master look-and-feel, and in the end from
// the one root look-and-feel of the process, which the unit makes at start-up. From the effective
// values the look-and-feel picks the painter the control draws with, and it tells its listeners
// (controls, dependent look-and-feels, controllers) which values changed.
//
// The controller is the component that reads and writes the root's values, so that one component
// on a form sets the appearance of every control that does not assign its own. A hidden window
// shared by all look-and-feels hears the system's colour changes and makes each of them report
// one, so that painters read the system colours again.

#include <vector>

#include "controls/kxLookAndFeelPainters.h"
#include "foundation/qxCoreClasses.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUnits.h"
#include "platform/framework/Messages.h"

KX_ENUM(TkxLookAndFeelKind, lfFlat, lfStandard, lfUltraFlat, lfOffice11);
KX_ENUM(TkxLookAndFeelValue, lfvKind, lfvNativeStyle, lfvSkinName);
using TkxLookAndFeelValues = TSet<TkxLookAndFeelValue>;
using TqxSkinName = String;

// The style a kind is drawn in, and the kind a style stands for.
constexpr TkxLookAndFeelStyle kxLookAndFeelStyleMap[] = {lfsFlat, lfsStandard, lfsUltraFlat, lfsOffice11};
constexpr TkxLookAndFeelKind kxLookAndFeelKindMap[] = {lfFlat,     lfStandard, lfUltraFlat,
                                                       lfStandard, lfOffice11, lfUltraFlat};

struct TkxLookAndFeelData {
  TkxLookAndFeelKind Kind = lfUltraFlat;
  bool NativeStyle = false;
  String SkinName;
  bool UseSkins = false;
};

class TkxLookAndFeel;
class TReader;
class TWriter;
namespace detail {
void start_look_and_feels();
} // namespace detail
using TkxLookAndFeelChangedEvent = TMethodEvent<TkxLookAndFeel*, TkxLookAndFeelValues>;

class IkxLookAndFeelObserver {
  KX_INTERFACE(IkxLookAndFeelObserver, "{67088079-88D0-4A66-8CA1-5BABE7DEBF09}")
  virtual TObject* GetListenerObject() = 0;
  virtual void LookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues) = 0;
  virtual void LookAndFeelDestroying(TkxLookAndFeel* ASender) = 0;

protected:
  virtual ~IkxLookAndFeelObserver() = default;
};

// --- system colour changes -----------------------------------------------------------------------

using TkxSystemPaletteChangedEvent = TMethodEvent<>;

// One subscriber of the process-wide palette listener, from its creation to its end. Primary
// subscribers (the painters' own images) are told before the ordinary ones.
class TkxSystemPaletteChangedNotifier : public TObject {
  KX_CLASS(TkxSystemPaletteChangedNotifier, TObject)
  explicit TkxSystemPaletteChangedNotifier(bool AIsPrimary);
  ~TkxSystemPaletteChangedNotifier() override;
  bool IsPrimary() const { return FIsPrimary; }
  const TkxSystemPaletteChangedEvent& GetOnSystemPaletteChanged() const { return FOnSystemPaletteChanged; }
  void SetOnSystemPaletteChanged(const TkxSystemPaletteChangedEvent& AValue) {
    FOnSystemPaletteChanged = AValue;
  }
  virtual void NotifyPaletteChanged();

private:
  bool FIsPrimary;
  TkxSystemPaletteChangedEvent FOnSystemPaletteChanged;
};

// The hidden window that hears WM_SYSCOLORCHANGE and tells the notifiers, the last registered
// first, so that a notifier may leave during its own call.
class TkxSystemPaletteChangedListener : public TObject {
  KX_CLASS(TkxSystemPaletteChangedListener, TObject)
  TkxSystemPaletteChangedListener();
  ~TkxSystemPaletteChangedListener() override;
  void AddNotifier(TkxSystemPaletteChangedNotifier* ANotifier, bool AIsPrimary);
  void RemoveNotifier(TkxSystemPaletteChangedNotifier* ANotifier, bool AIsPrimary);
  HWND GetWindowHandle() const { return FWindowHandle; }

private:
  void WndProc(TMessage& AMessage);
  void BroadcastPaletteChange();

  std::vector<TkxSystemPaletteChangedNotifier*> FNotifierList;
  std::vector<TkxSystemPaletteChangedNotifier*> FPrimaryNotifierList;
  HWND FWindowHandle = nullptr;
};

// The first reference makes the listener, the release of the last frees it.
void AddPaletteListenerRef();
void ReleasePaletteListenerRef();

// --- skinning --------------------------------------------------------------------------------------

// An object that decides itself whether the skins may draw it.
class IkxSkinnableQuery {
  KX_INTERFACE(IkxSkinnableQuery, "{9B1D6E8D-40D6-4048-8070-5F4F519A57EA}")
  virtual bool CanBeSkinned() = 0;

protected:
  virtual ~IkxSkinnableQuery() = default;
};

// Marks an object the skins may draw.
class IkxSkinnable {
  KX_INTERFACE(IkxSkinnable, "{29CC7086-A8C6-4D68-AF36-7F7240382431}")

protected:
  virtual ~IkxSkinnable() = default;
};

// The query's answer; without the query, whether the object carries the marker.
bool SupportsSkinning(TObject* AObject);
using TkxSupportsSkinningProc = bool (*)(TObject* AObject);
// SupportsSkinning while the unit runs.
extern TkxSupportsSkinningProc kxSupportsSkinningProc;

// --- the look-and-feel -----------------------------------------------------------------------------

class TkxLookAndFeel : public TkxInterfacedPersistent, public IkxLookAndFeelObserver {
  KX_CLASS(TkxLookAndFeel, TkxInterfacedPersistent)
  explicit TkxLookAndFeel(TPersistent* AOwner);
  ~TkxLookAndFeel() override;
  void Assign(TPersistent* ASource) override;

  // Objects that implement IkxLookAndFeelObserver; a controller is taken only by the root.
  void AddChangeListener(TObject* AItem);
  void RemoveChangeListener(TObject* AItem);
  void BeginUpdate() { ++FUpdateLockCount; }
  void EndUpdate();
  // Reports every value as changed.
  void Refresh();
  // Every value inherited again; the root also puts the skins' image set and switch back.
  void Reset();
  // Native style for lfsNative; otherwise native style off and the style's kind.
  void SetStyle(TkxLookAndFeelStyle AStyle);

  TkxLookAndFeelValues GetAssignedValues() const { return FAssignedValues; }
  void SetAssignedValues(TkxLookAndFeelValues AValue);
  // The effective values, own or inherited.
  TkxLookAndFeelKind GetKind() const { return FCurrentState.Kind; }
  void SetKind(TkxLookAndFeelKind AValue);
  bool GetNativeStyle() const { return FCurrentState.NativeStyle; }
  void SetNativeStyle(bool AValue);
  const String& GetSkinName() const { return FCurrentState.SkinName; }
  void SetSkinName(const String& AValue);
  // The root for an object without its own master; null for the root itself.
  TkxLookAndFeel* GetMasterLookAndFeel() const;
  void SetMasterLookAndFeel(TkxLookAndFeel* AValue);
  bool IsRootLookAndFeel() const { return FIsRootLookAndFeel; }

  // Native (when visual styles are available), else the skin's, else the kind's style.
  TkxLookAndFeelStyle GetActiveStyle() const;
  // The painter to draw with; null without a manager or without a painter for the style. A
  // look-and-feel that outlives the manager never hands out the painters it freed.
  TkxCustomLookAndFeelPainter* GetPainter() const;
  // The painter of the effective skin name; null when no skin is in use.
  TkxCustomLookAndFeelPainter* GetSkinPainter() const;
  void SetSkinPainter(TkxCustomLookAndFeelPainter* AValue) { FSkinPainter = AValue; }
  // The native painter when native style is on and visual styles serve every type; otherwise the
  // skin painter, else the painter of the active style.
  TkxCustomLookAndFeelPainter* GetAvailablePainter(TqxThemedObjectTypes ANeededThemedObjectTypes = {}) const;
  TkxCustomLookAndFeelPainter* GetAvailablePainter(TqxThemedObjectType ANeededThemedObjectType) const {
    return GetAvailablePainter(TqxThemedObjectTypes{ANeededThemedObjectType});
  }
  // Painters came or went: this look-and-feel and every one below it resolve their painters
  // again, whatever they inherit. Nobody is told; the root's Refresh tells.
  void RefreshPaintersOfDependants();

  const TkxLookAndFeelChangedEvent& GetOnChanged() const { return FOnChanged; }
  void SetOnChanged(const TkxLookAndFeelChangedEvent& AValue) { FOnChanged = AValue; }

  TObject* GetListenerObject() override { return this; }
  void LookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues) override {
    TakeMasterChanges(ASender, AChangedValues);
  }
  void LookAndFeelDestroying(TkxLookAndFeel* ASender) override;

protected:
  void DefineProperties(TFiler* AFiler) override;
  // The skin painter of that name while skins are in use; null for an empty name.
  virtual TkxCustomLookAndFeelPainter* FindSkinPainter(const String& AName) const;
  virtual void RefreshCurrentState();
  virtual void RefreshPainter();
  virtual TkxLookAndFeelKind EffectiveKind() const;
  virtual bool EffectiveNativeStyle() const;
  virtual String EffectiveSkinName() const;
  virtual TkxCustomLookAndFeelPainter* EffectiveSkinPainter() const;
  // The system colours changed: controls repaint as for a change of native style.
  virtual void HandlePaletteChange();
  void ReportChange(TkxLookAndFeelValues AChangedValues);
  // A change of the master travels on for the values this object inherits.
  void TakeMasterChanges(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues);

private:
  friend void detail::start_look_and_feels();
  void BroadcastChange(TkxLookAndFeelValues AChangedValues);
  void BroadcastDestroying();
  void SavePreviousState();
  void ReportStateChanges();
  void ReadSkinNameValue(TReader* AReader);
  void WriteSkinNameValue(TWriter* AWriter);
  void RefreshPainters(std::vector<TkxLookAndFeel*>& AVisited);
  template <class T> void SetValue(TkxLookAndFeelValue AValue, T TkxLookAndFeelData::*AField, const T& ANew);

  TkxLookAndFeelValues FAssignedValues;
  TkxLookAndFeelValues FChangedValues;
  // While a broadcast runs, listeners that leave are set to null and taken out at its end.
  std::vector<TObject*> FChangeListenerList;
  int FBroadcastDepth = 0;
  TkxLookAndFeelData FCurrentState;
  TkxLookAndFeelData FData;
  bool FIsDestruction = false;
  bool FIsRootLookAndFeel = false;
  TkxLookAndFeel* FMasterLookAndFeel = nullptr;
  TkxCustomLookAndFeelPainter* FPainter = nullptr;
  TkxCustomLookAndFeelPainter* FSkinPainter = nullptr;
  TkxLookAndFeelData FPrevState;
  TkxSystemPaletteChangedNotifier* FSystemPaletteChangedNotifier = nullptr;
  int FUpdateLockCount = 0;
  TkxLookAndFeelChangedEvent FOnChanged;
};

class TkxLookAndFeelController : public TComponent, public IkxLookAndFeelObserver {
  KX_CLASS(TkxLookAndFeelController, TComponent)
  explicit TkxLookAndFeelController(TComponent* AOwner);
  void BeforeDestruction() override;

  // The root's values; writing marks them assigned on the root. Without a root: the defaults,
  // and writes are ignored.
  TkxLookAndFeelKind GetKind() const;
  void SetKind(TkxLookAndFeelKind AValue);
  bool GetNativeStyle() const;
  void SetNativeStyle(bool AValue);
  String GetSkinName() const;
  void SetSkinName(const String& AValue);
  void BeginUpdate();
  void EndUpdate();
  // Writes the defaults through the properties, so that they become assigned on the root.
  virtual void Reset();

  TObject* GetListenerObject() override { return this; }
  void LookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues) override {
    RootChanged(ASender, AChangedValues);
  }
  void LookAndFeelDestroying(TkxLookAndFeel* ASender) override {
    FListening = false;
    RootDestroying(ASender);
  }

protected:
  // Both tell the form's designer (there is none at run time).
  virtual void RootChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues);
  virtual void RootDestroying(TkxLookAndFeel* ASender);
  void MarkDesignerModified();

private:
  bool FListening = false;
};

// The root look-and-feel, or null before the unit starts and after it stops.
TkxLookAndFeel* GetRootLookAndFeel();
// How many controllers listen to the root; when the last one goes the root is reset.
int RootControllerCount();
// While off, no look-and-feel finds a skin; the root's Reset switches it on again. The skin
// controller knows it by its other name.
extern bool kxSkinsEnabled;
inline bool& kxUseSkins = kxSkinsEnabled;

namespace detail {
// The skins lie above this layer and hand in what the root's Reset puts back on their side.
void set_skins_reset_procedure(void (*AProcedure)());
} // namespace detail

// Makes the root at start-up and frees it at shut-down (its dependants fall back to the defaults).
// The painters unit runs before it.
extern const TqxUnit kxLookAndFeelsUnit;
