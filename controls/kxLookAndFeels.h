#pragma once
// Look-and-feel: a control's three appearance settings (kind, native style, skin name). Each is
// either assigned on the object or inherited from its master look-and-feel, and in the end from
// the one root look-and-feel of the process, which the unit makes at start-up. Listeners
// (controls, dependent look-and-feels, controllers) hear which values changed.
//
// The controller is the component that reads and writes the root's values, so that one component
// on a form sets the appearance of every control that does not assign its own.

#include <vector>

#include "foundation/qxCoreClasses.h"
#include "foundation/qxUnits.h"

KX_ENUM(TkxLookAndFeelKind, lfFlat, lfStandard, lfUltraFlat, lfOffice11);
KX_ENUM(TkxLookAndFeelValue, lfvKind, lfvNativeStyle, lfvSkinName);
using TkxLookAndFeelValues = TSet<TkxLookAndFeelValue>;
using TqxSkinName = String;

struct TkxLookAndFeelData {
  TkxLookAndFeelKind Kind = lfUltraFlat;
  bool NativeStyle = false;
  String SkinName;
  bool UseSkins = false;
};

class TkxLookAndFeel;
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

  const TkxLookAndFeelChangedEvent& GetOnChanged() const { return FOnChanged; }
  void SetOnChanged(const TkxLookAndFeelChangedEvent& AValue) { FOnChanged = AValue; }

  TObject* GetListenerObject() override { return this; }
  void LookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues) override;
  void LookAndFeelDestroying(TkxLookAndFeel* ASender) override;

protected:
  virtual TkxLookAndFeelKind EffectiveKind() const;
  virtual bool EffectiveNativeStyle() const;
  virtual String EffectiveSkinName() const;
  void RefreshCurrentState();
  void ReportChange(TkxLookAndFeelValues AChangedValues);

private:
  friend void detail::start_look_and_feels();
  void BroadcastChange(TkxLookAndFeelValues AChangedValues);
  void BroadcastDestroying();
  void SavePreviousState();
  void ReportStateChanges();
  template <class T> void SetValue(TkxLookAndFeelValue AValue, T TkxLookAndFeelData::*AField, const T& ANew);

  TkxLookAndFeelValues FAssignedValues;
  TkxLookAndFeelValues FChangedValues;
  std::vector<TObject*> FChangeListenerList;
  TkxLookAndFeelData FCurrentState;
  TkxLookAndFeelData FData;
  bool FIsDestruction = false;
  bool FIsRootLookAndFeel = false;
  TkxLookAndFeel* FMasterLookAndFeel = nullptr;
  TkxLookAndFeelData FPrevState;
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
  void LookAndFeelDestroying(TkxLookAndFeel* ASender) override { RootDestroying(ASender); }

protected:
  // Only a form designer would be told of these; at run time they do nothing.
  virtual void RootChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues);
  virtual void RootDestroying(TkxLookAndFeel* ASender);

private:
  bool FListening = false;
};

// The root look-and-feel, or null before the unit starts and after it stops.
TkxLookAndFeel* GetRootLookAndFeel();
// How many controllers listen to the root; when the last one goes the root is reset.
int RootControllerCount();
// While off, no look-and-feel finds a skin; the root's Reset switches it on again.
extern bool kxSkinsEnabled;

namespace detail {
// The skins lie above this layer and hand in what the root's Reset puts back on their side.
void set_skins_reset_procedure(void (*AProcedure)());
} // namespace detail

// Makes the root at start-up and frees it at shut-down (its dependants fall back to the defaults).
extern const TqxUnit kxLookAndFeelsUnit;
