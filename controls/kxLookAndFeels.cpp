#include "controls/kxLookAndFeels.h"

#include <algorithm>

#include "platform/framework/TypInfo.h"

KX_CLASS_INFO(TkxLookAndFeel) {
  C.Property(u"AssignedValues", &TkxLookAndFeel::GetAssignedValues, &TkxLookAndFeel::SetAssignedValues)
      .Default(TkxLookAndFeelValues{});
  C.Property(u"Kind", &TkxLookAndFeel::GetKind, &TkxLookAndFeel::SetKind).Stored([](TObject* AObject) {
    return static_cast<TkxLookAndFeel*>(AObject)->GetAssignedValues().Contains(lfvKind);
  });
  C.Property(u"NativeStyle", &TkxLookAndFeel::GetNativeStyle, &TkxLookAndFeel::SetNativeStyle)
      .Stored([](TObject* AObject) {
        return static_cast<TkxLookAndFeel*>(AObject)->GetAssignedValues().Contains(lfvNativeStyle);
      });
  C.Property(u"SkinName", &TkxLookAndFeel::GetSkinName, &TkxLookAndFeel::SetSkinName)
      .Stored([](TObject* AObject) {
        return static_cast<TkxLookAndFeel*>(AObject)->GetAssignedValues().Contains(lfvSkinName);
      });
}
KX_CLASS_INFO(TkxLookAndFeelController) {
  C.Property(u"Kind", &TkxLookAndFeelController::GetKind, &TkxLookAndFeelController::SetKind)
      .Default(lfUltraFlat);
  C.Property(u"NativeStyle", &TkxLookAndFeelController::GetNativeStyle,
             &TkxLookAndFeelController::SetNativeStyle)
      .Default(false);
  C.Property(u"SkinName", &TkxLookAndFeelController::GetSkinName, &TkxLookAndFeelController::SetSkinName)
      .Stored([](TObject*) { return GetRootLookAndFeel() && !GetRootLookAndFeel()->GetSkinName().empty(); });
}

bool kxSkinsEnabled = true;

namespace {

TkxLookAndFeel* root_look_and_feel = nullptr;
int root_controller_count = 0;
void (*skins_reset_procedure)() = nullptr;

IkxLookAndFeelObserver* observer_of(TObject* AObject) {
  return dynamic_cast<IkxLookAndFeelObserver*>(AObject);
}

} // namespace

TkxLookAndFeel* GetRootLookAndFeel() { return root_look_and_feel; }
int RootControllerCount() { return root_controller_count; }

void detail::set_skins_reset_procedure(void (*AProcedure)()) { skins_reset_procedure = AProcedure; }

// --- the look-and-feel -------------------------------------------------------------------------------------

TkxLookAndFeel::TkxLookAndFeel(TPersistent* AOwner) : TkxInterfacedPersistent(AOwner) {
  FCurrentState = FData;
  if (root_look_and_feel) {
    root_look_and_feel->AddChangeListener(this);
    RefreshCurrentState();
  }
}

TkxLookAndFeel::~TkxLookAndFeel() {
  BroadcastDestroying();
  if (TkxLookAndFeel* master = GetMasterLookAndFeel()) master->RemoveChangeListener(this);
  if (FIsRootLookAndFeel && root_look_and_feel == this) root_look_and_feel = nullptr;
}

void TkxLookAndFeel::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxLookAndFeel*>(ASource);
  if (!source) {
    TkxInterfacedPersistent::Assign(ASource);
    return;
  }
  SavePreviousState();
  FData = source->FData;
  FAssignedValues = source->FAssignedValues;
  if (!FIsRootLookAndFeel) {
    TkxLookAndFeel* master = source->GetMasterLookAndFeel();
    if (!master) master = root_look_and_feel;
    if (master != this && master != GetMasterLookAndFeel()) {
      if (TkxLookAndFeel* old = GetMasterLookAndFeel()) old->RemoveChangeListener(this);
      FMasterLookAndFeel = master == root_look_and_feel ? nullptr : master;
      if (TkxLookAndFeel* now = GetMasterLookAndFeel()) now->AddChangeListener(this);
    }
  }
  ReportStateChanges();
}

void TkxLookAndFeel::AddChangeListener(TObject* AItem) {
  if (!observer_of(AItem)) return;
  bool controller = dynamic_cast<TkxLookAndFeelController*>(AItem) != nullptr;
  if (controller && !FIsRootLookAndFeel) return;
  if (std::find(FChangeListenerList.begin(), FChangeListenerList.end(), AItem) != FChangeListenerList.end())
    return;
  FChangeListenerList.push_back(AItem);
  if (controller) ++root_controller_count;
}

void TkxLookAndFeel::RemoveChangeListener(TObject* AItem) {
  auto it = std::find(FChangeListenerList.begin(), FChangeListenerList.end(), AItem);
  if (it == FChangeListenerList.end()) return;
  // A listener leaving while this object tells of its end stays listed: the walk counts on it.
  if (!FIsDestruction) FChangeListenerList.erase(it);
  if (FIsRootLookAndFeel && dynamic_cast<TkxLookAndFeelController*>(AItem) && --root_controller_count == 0)
    Reset();
}

void TkxLookAndFeel::EndUpdate() {
  if (FUpdateLockCount > 0) --FUpdateLockCount;
  if (FUpdateLockCount > 0) return;
  TkxLookAndFeelValues changed = FChangedValues;
  FChangedValues = {};
  ReportChange(changed);
}

void TkxLookAndFeel::Refresh() { ReportChange({lfvKind, lfvNativeStyle, lfvSkinName}); }

void TkxLookAndFeel::Reset() {
  SetAssignedValues({});
  if (!FIsRootLookAndFeel) return;
  if (skins_reset_procedure) skins_reset_procedure();
  kxSkinsEnabled = true;
}

void TkxLookAndFeel::SetAssignedValues(TkxLookAndFeelValues AValue) {
  if (FAssignedValues == AValue) return;
  SavePreviousState();
  FAssignedValues = AValue;
  ReportStateChanges();
}

template <class T>
void TkxLookAndFeel::SetValue(TkxLookAndFeelValue AValue, T TkxLookAndFeelData::*AField, const T& ANew) {
  T current = FCurrentState.*AField;
  FAssignedValues.Include(AValue);
  FData.*AField = ANew;
  T effective;
  if constexpr (std::is_same_v<T, TkxLookAndFeelKind>)
    effective = EffectiveKind();
  else if constexpr (std::is_same_v<T, bool>)
    effective = EffectiveNativeStyle();
  else
    effective = EffectiveSkinName();
  if (!(effective == current)) ReportChange({AValue});
}

void TkxLookAndFeel::SetKind(TkxLookAndFeelKind AValue) {
  SetValue(lfvKind, &TkxLookAndFeelData::Kind, AValue);
}

void TkxLookAndFeel::SetNativeStyle(bool AValue) {
  SetValue(lfvNativeStyle, &TkxLookAndFeelData::NativeStyle, AValue);
}

void TkxLookAndFeel::SetSkinName(const String& AValue) {
  SetValue(lfvSkinName, &TkxLookAndFeelData::SkinName, AValue);
}

TkxLookAndFeel* TkxLookAndFeel::GetMasterLookAndFeel() const {
  if (FIsRootLookAndFeel) return nullptr;
  return FMasterLookAndFeel ? FMasterLookAndFeel : root_look_and_feel;
}

void TkxLookAndFeel::SetMasterLookAndFeel(TkxLookAndFeel* AValue) {
  if (FIsRootLookAndFeel || AValue == this) return;
  TkxLookAndFeel* old = GetMasterLookAndFeel();
  if ((AValue ? AValue : root_look_and_feel) == old) return;
  SavePreviousState();
  if (old) old->RemoveChangeListener(this);
  FMasterLookAndFeel = AValue == root_look_and_feel ? nullptr : AValue;
  if (TkxLookAndFeel* now = GetMasterLookAndFeel()) now->AddChangeListener(this);
  ReportStateChanges();
}

TkxLookAndFeelKind TkxLookAndFeel::EffectiveKind() const {
  if (FAssignedValues.Contains(lfvKind)) return FData.Kind;
  TkxLookAndFeel* master = GetMasterLookAndFeel();
  return master ? master->GetKind() : lfUltraFlat;
}

bool TkxLookAndFeel::EffectiveNativeStyle() const {
  if (FAssignedValues.Contains(lfvNativeStyle)) return FData.NativeStyle;
  TkxLookAndFeel* master = GetMasterLookAndFeel();
  return master ? master->GetNativeStyle() : false;
}

String TkxLookAndFeel::EffectiveSkinName() const {
  if (FAssignedValues.Contains(lfvSkinName)) return FData.SkinName;
  TkxLookAndFeel* master = GetMasterLookAndFeel();
  return master ? master->GetSkinName() : String();
}

void TkxLookAndFeel::RefreshCurrentState() {
  FCurrentState.Kind = EffectiveKind();
  FCurrentState.NativeStyle = EffectiveNativeStyle();
  FCurrentState.SkinName = EffectiveSkinName();
  FCurrentState.UseSkins = kxSkinsEnabled;
}

void TkxLookAndFeel::ReportChange(TkxLookAndFeelValues AChangedValues) {
  if (FIsDestruction) return;
  if (FCurrentState.UseSkins != kxSkinsEnabled) AChangedValues.Include(lfvSkinName);
  if (AChangedValues.Empty()) return;
  RefreshCurrentState();
  if (FUpdateLockCount > 0) {
    FChangedValues += AChangedValues;
    return;
  }
  BroadcastChange(AChangedValues);
  InvokeEvent(FOnChanged, this, AChangedValues);
}

// A listener that leaves during its call does not make the walk skip the next one.
void TkxLookAndFeel::BroadcastChange(TkxLookAndFeelValues AChangedValues) {
  std::size_t i = 0;
  while (i < FChangeListenerList.size()) {
    std::size_t count = FChangeListenerList.size();
    if (IkxLookAndFeelObserver* observer = observer_of(FChangeListenerList[i]))
      observer->LookAndFeelChanged(this, AChangedValues);
    if (FChangeListenerList.size() == count) ++i;
  }
}

void TkxLookAndFeel::BroadcastDestroying() {
  FIsDestruction = true;
  std::size_t count = FChangeListenerList.size();
  for (std::size_t i = 0; i < count && i < FChangeListenerList.size(); ++i)
    if (IkxLookAndFeelObserver* observer = observer_of(FChangeListenerList[i]))
      observer->LookAndFeelDestroying(this);
  FIsDestruction = false;
}

void TkxLookAndFeel::LookAndFeelChanged(TkxLookAndFeel*, TkxLookAndFeelValues AChangedValues) {
  ReportChange(AChangedValues - FAssignedValues);
}

// Also when the root goes at shut-down: the values fall back to the built-in defaults.
void TkxLookAndFeel::LookAndFeelDestroying(TkxLookAndFeel* ASender) {
  if (ASender != FMasterLookAndFeel && ASender != root_look_and_feel && FMasterLookAndFeel) return;
  SavePreviousState();
  FMasterLookAndFeel = nullptr;
  if (root_look_and_feel && root_look_and_feel != ASender) root_look_and_feel->AddChangeListener(this);
  ReportStateChanges();
}

void TkxLookAndFeel::SavePreviousState() {
  FPrevState.Kind = FCurrentState.Kind;
  FPrevState.NativeStyle = FCurrentState.NativeStyle;
  FPrevState.SkinName = FCurrentState.SkinName;
}

void TkxLookAndFeel::ReportStateChanges() {
  TkxLookAndFeelValues changed;
  if (EffectiveKind() != FPrevState.Kind) changed.Include(lfvKind);
  if (EffectiveNativeStyle() != FPrevState.NativeStyle) changed.Include(lfvNativeStyle);
  if (EffectiveSkinName() != FPrevState.SkinName) changed.Include(lfvSkinName);
  ReportChange(changed);
}

// --- the controller ----------------------------------------------------------------------------------------

TkxLookAndFeelController::TkxLookAndFeelController(TComponent* AOwner) : TComponent(AOwner) {
  if (root_look_and_feel) {
    root_look_and_feel->AddChangeListener(this);
    FListening = true;
  }
}

void TkxLookAndFeelController::BeforeDestruction() {
  if (FListening && root_look_and_feel) root_look_and_feel->RemoveChangeListener(this);
  FListening = false;
  TComponent::BeforeDestruction();
}

TkxLookAndFeelKind TkxLookAndFeelController::GetKind() const {
  return root_look_and_feel ? root_look_and_feel->GetKind() : lfUltraFlat;
}

void TkxLookAndFeelController::SetKind(TkxLookAndFeelKind AValue) {
  if (root_look_and_feel) root_look_and_feel->SetKind(AValue);
}

bool TkxLookAndFeelController::GetNativeStyle() const {
  return root_look_and_feel && root_look_and_feel->GetNativeStyle();
}

void TkxLookAndFeelController::SetNativeStyle(bool AValue) {
  if (root_look_and_feel) root_look_and_feel->SetNativeStyle(AValue);
}

String TkxLookAndFeelController::GetSkinName() const {
  return root_look_and_feel ? root_look_and_feel->GetSkinName() : String();
}

void TkxLookAndFeelController::SetSkinName(const String& AValue) {
  if (root_look_and_feel) root_look_and_feel->SetSkinName(AValue);
}

void TkxLookAndFeelController::BeginUpdate() {
  if (root_look_and_feel) root_look_and_feel->BeginUpdate();
}

void TkxLookAndFeelController::EndUpdate() {
  if (root_look_and_feel) root_look_and_feel->EndUpdate();
}

void TkxLookAndFeelController::Reset() {
  SetKind(lfUltraFlat);
  SetNativeStyle(false);
  SetSkinName(String());
}

void TkxLookAndFeelController::RootChanged(TkxLookAndFeel*, TkxLookAndFeelValues) {}

void TkxLookAndFeelController::RootDestroying(TkxLookAndFeel*) { FListening = false; }

// --- the unit ----------------------------------------------------------------------------------------------

void detail::start_look_and_feels() {
  kxSkinsEnabled = true;
  root_controller_count = 0;
  // Made before it is the root: it joins no list and its first report tells of the skins.
  TkxLookAndFeel* root = NewObject<TkxLookAndFeel>(nullptr);
  root->FIsRootLookAndFeel = true;
  root_look_and_feel = root;
}

namespace {
void stop_look_and_feels() {
  TkxLookAndFeel* root = root_look_and_feel;
  root_look_and_feel = nullptr;
  TObject::Free(root);
  root_controller_count = 0;
}
} // namespace

const TqxUnit kxLookAndFeelsUnit = {u"kxLookAndFeels", &detail::start_look_and_feels, &stop_look_and_feels};
