/*
 * Keeps a tree of look-and-feels whose values are either assigned locally or taken from a master,
 * with one process-wide root at the top. A setter stores its value and marks it assigned, the
 * Effective methods resolve what now applies, and ReportChange refreshes the cached state and
 * painters before it tells the listeners. Dependent look-and-feels are listeners too, so a change
 * travels down the tree, losing at each step the values assigned there. Changes that can touch
 * several values at once are bracketed by SavePreviousState and ReportStateChanges. Colour changes
 * enter from the side, through one reference-counted window shared by all notifiers. The unit's
 * start procedure has to run before a controller is created, since a controller joins the root's
 * listeners only in its constructor.
 */
#include "controls/kxLookAndFeels.h"

#include <algorithm>
#include <exception>

#include "controls/kxControlsRoutines.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxOffice11.h"
#include "platform/framework/Filer.h"
#include "platform/framework/TypInfo.h"
#include "platform/framework/WndMethods.h"

// Kind, NativeStyle and SkinName are stored only while assigned. An inherited value written to a
// form would come back through its setter, which marks it assigned, and the object would stop
// following its master.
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
  // The controller has no values of its own, so the test looks at the root and also has to cope
  // with there being none.
  C.Property(u"SkinName", &TkxLookAndFeelController::GetSkinName, &TkxLookAndFeelController::SetSkinName)
      .Stored([](TObject*) { return GetRootLookAndFeel() && !GetRootLookAndFeel()->GetSkinName().empty(); });
}
KX_CLASS_INFO(TkxSystemPaletteChangedNotifier) {}
KX_CLASS_INFO(TkxSystemPaletteChangedListener) {}

bool kxSkinsEnabled = true;
TkxSupportsSkinningProc kxSupportsSkinningProc = nullptr;

namespace {

TkxLookAndFeel* root_look_and_feel = nullptr;
int root_controller_count = 0;
void (*skins_reset_procedure)() = nullptr;
TkxSystemPaletteChangedListener* palette_listener = nullptr;
int palette_listener_references = 0;

IkxLookAndFeelObserver* observer_of(TObject* AObject) {
  return dynamic_cast<IkxLookAndFeelObserver*>(AObject);
}

// Whether AMaster is ALookAndFeel itself or follows it, however far up: as its master it would
// close a circle that every change would run round for ever.
bool follows(const TkxLookAndFeel* AMaster, const TkxLookAndFeel* ALookAndFeel) {
  // The walk starts at AMaster itself, so a look-and-feel counts as following itself. A null
  // AMaster gives false, and the walk ends at the root because the root has no master.
  for (const TkxLookAndFeel* p = AMaster; p; p = p->GetMasterLookAndFeel())
    if (p == ALookAndFeel) return true;
  return false;
}

} // namespace

TkxLookAndFeel* GetRootLookAndFeel() { return root_look_and_feel; }
int RootControllerCount() { return root_controller_count; }

void detail::set_skins_reset_procedure(void (*AProcedure)()) { skins_reset_procedure = AProcedure; }

bool SupportsSkinning(TObject* AObject) {
  // The query wins over the marker: an object that carries both and answers false is not skinned.
  if (auto* query = dynamic_cast<IkxSkinnableQuery*>(AObject)) return query->CanBeSkinned();
  return dynamic_cast<IkxSkinnable*>(AObject) != nullptr;
}

// --- system colour changes -----------------------------------------------------------------------

void AddPaletteListenerRef() {
  if (palette_listener_references++ == 0) palette_listener = NewObject<TkxSystemPaletteChangedListener>();
}

void ReleasePaletteListenerRef() {
  // A release without a matching reference is ignored, so the count cannot go below zero.
  if (palette_listener_references == 0 || --palette_listener_references > 0) return;
  TkxSystemPaletteChangedListener* listener = palette_listener;
  // The global is cleared before the object is freed, so nothing that runs during its destruction
  // can reach it through the global.
  palette_listener = nullptr;
  TObject::Free(listener);
}

TkxSystemPaletteChangedNotifier::TkxSystemPaletteChangedNotifier(bool AIsPrimary) : FIsPrimary(AIsPrimary) {
  // The reference comes first because it is what creates the listener that the next line uses.
  AddPaletteListenerRef();
  palette_listener->AddNotifier(this, FIsPrimary);
}

TkxSystemPaletteChangedNotifier::~TkxSystemPaletteChangedNotifier() {
  // Leaving the list has to come before the release, which may free the listener.
  if (palette_listener) palette_listener->RemoveNotifier(this, FIsPrimary);
  ReleasePaletteListenerRef();
}

void TkxSystemPaletteChangedNotifier::NotifyPaletteChanged() { InvokeEvent(FOnSystemPaletteChanged); }

// The Office-2003 colours are held for as long as anybody listens, so a change re-reads them
// before the painters draw with them.
TkxSystemPaletteChangedListener::TkxSystemPaletteChangedListener() {
  qxAddOffice11ColorsRef();
  FWindowHandle = AllocateHWnd(TWndMethod(this, &TkxSystemPaletteChangedListener::WndProc));
}

TkxSystemPaletteChangedListener::~TkxSystemPaletteChangedListener() {
  // The window goes before the colours are released, so no message can ask for a reload once this
  // reference is gone.
  DeallocateHWnd(FWindowHandle);
  qxDropOffice11ColorsRef();
}

void TkxSystemPaletteChangedListener::AddNotifier(TkxSystemPaletteChangedNotifier* ANotifier,
                                                  bool AIsPrimary) {
  (AIsPrimary ? FPrimaryNotifierList : FNotifierList).push_back(ANotifier);
}

void TkxSystemPaletteChangedListener::RemoveNotifier(TkxSystemPaletteChangedNotifier* ANotifier,
                                                     bool AIsPrimary) {
  std::erase(AIsPrimary ? FPrimaryNotifierList : FNotifierList, ANotifier);
}

void TkxSystemPaletteChangedListener::WndProc(TMessage& AMessage) {
  // An exception from a notifier is held back until the default window procedure has handled the
  // message and the result is set, and only then passed on.
  std::exception_ptr failure;
  if (AMessage.Msg == WM_SYSCOLORCHANGE) try {
      BroadcastPaletteChange();
    } catch (...) {
      failure = std::current_exception();
    }
  AMessage.Result = DefWindowProcW(FWindowHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
  if (failure) std::rethrow_exception(failure);
}

// Last first, re-reading the count after each call: a notifier may leave during its own call.
void TkxSystemPaletteChangedListener::BroadcastPaletteChange() {
  // The shared colours are reloaded before anyone is told, so that handlers already read the new
  // ones. With three notifiers the calls go to 2, 1, 0; if the call to 2 removes two of them, one
  // is left, index 1 fails the size test and index 0 is still called.
  qxReloadOffice11Colors();
  for (auto* list : {&FPrimaryNotifierList, &FNotifierList})
    for (std::size_t i = list->size(); i-- > 0;)
      if (i < list->size()) (*list)[i]->NotifyPaletteChanged();
}

// --- the look-and-feel ---------------------------------------------------------------------------

TkxLookAndFeel::TkxLookAndFeel(TPersistent* AOwner) : TkxInterfacedPersistent(AOwner) {
  // UseSkins starts as false here. A look-and-feel made without a root keeps that until its first
  // report, where the difference from kxSkinsEnabled adds lfvSkinName.
  FCurrentState = FData;
  FSystemPaletteChangedNotifier = NewObject<TkxSystemPaletteChangedNotifier>(false);
  FSystemPaletteChangedNotifier->SetOnSystemPaletteChanged(
      TkxSystemPaletteChangedEvent(this, &TkxLookAndFeel::HandlePaletteChange));
  // Joining the root's list and reading its values go together: the first brings later changes,
  // the second the values that hold now.
  if (root_look_and_feel) {
    root_look_and_feel->AddChangeListener(this);
    RefreshCurrentState();
  }
  RefreshPainter();
}

TkxLookAndFeel::~TkxLookAndFeel() {
  kxNilObjectLinks(this);
  // The notifier goes first, so no colour change can call into a half-destroyed object. Dependants
  // are told next, while this object can still be compared with their master, and only then does
  // it leave its own master's list.
  FreeAndNil(FSystemPaletteChangedNotifier);
  BroadcastDestroying();
  if (TkxLookAndFeel* master = GetMasterLookAndFeel()) master->RemoveChangeListener(this);
  if (FIsRootLookAndFeel && root_look_and_feel == this) root_look_and_feel = nullptr;
}

// Copies the stored values, the assigned flags and, except on the root, the master. The old
// effective values are saved first so that one report at the end covers whatever differs, whether
// it came from the values or from the new master.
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
    // If the source itself follows this object, taking over its master could close a circle; the
    // present master is then kept and only the values are copied.
    if (!follows(master, this) && master != GetMasterLookAndFeel()) {
      if (TkxLookAndFeel* old = GetMasterLookAndFeel()) old->RemoveChangeListener(this);
      // The root is stored as null, which GetMasterLookAndFeel resolves at each call, so no
      // pointer to the root is kept here.
      FMasterLookAndFeel = master == root_look_and_feel ? nullptr : master;
      if (TkxLookAndFeel* now = GetMasterLookAndFeel()) now->AddChangeListener(this);
    }
  }
  ReportStateChanges();
}

void TkxLookAndFeel::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  // The published SkinName leaves out an empty name; an assigned one must still come back.
  AFiler->DefineProperty(u"SkinName", TReaderProc(this, &TkxLookAndFeel::ReadSkinNameValue),
                         TWriterProc(this, &TkxLookAndFeel::WriteSkinNameValue),
                         FAssignedValues.Contains(lfvSkinName) && GetSkinName().empty());
}

// Going through the setter marks the name as assigned even when it is empty, which is how an
// object says "no skin" under a master that has one.
void TkxLookAndFeel::ReadSkinNameValue(TReader* AReader) { SetSkinName(AReader->ReadString()); }

void TkxLookAndFeel::WriteSkinNameValue(TWriter* AWriter) { AWriter->WriteString(GetSkinName()); }

void TkxLookAndFeel::AddChangeListener(TObject* AItem) {
  // Null and objects that are not observers are silently ignored.
  if (!observer_of(AItem)) return;
  bool controller = dynamic_cast<TkxLookAndFeelController*>(AItem) != nullptr;
  if (controller && !FIsRootLookAndFeel) return;
  // An item is listed at most once. That also keeps root_controller_count right, since a
  // controller added twice would otherwise be counted twice.
  if (std::find(FChangeListenerList.begin(), FChangeListenerList.end(), AItem) != FChangeListenerList.end())
    return;
  FChangeListenerList.push_back(AItem);
  if (controller) ++root_controller_count;
}

void TkxLookAndFeel::RemoveChangeListener(TObject* AItem) {
  if (!AItem) return;
  auto it = std::find(FChangeListenerList.begin(), FChangeListenerList.end(), AItem);
  if (it == FChangeListenerList.end()) return;
  // A listener leaving while this object tells of its end stays listed: the walk counts on it.
  if (!FIsDestruction) {
    // Erasing during a broadcast would move later listeners down one place and the walk would miss
    // one. A null slot keeps the indexes and is skipped.
    if (FBroadcastDepth > 0)
      *it = nullptr;
    else
      FChangeListenerList.erase(it);
  }
  // The count drops only for a controller that was really listed on the root. Its slot is already
  // cleared here, so the reports that Reset may send do not reach the controller that is leaving.
  if (FIsRootLookAndFeel && dynamic_cast<TkxLookAndFeelController*>(AItem) && --root_controller_count == 0)
    Reset();
}

// Only the outermost call reports, with the union of what changed under the lock: SetKind and
// SetNativeStyle between two nested pairs give one report of both. A value changed and then
// changed back is still in the set.
void TkxLookAndFeel::EndUpdate() {
  if (FUpdateLockCount > 0) --FUpdateLockCount;
  if (FUpdateLockCount > 0) return;
  TkxLookAndFeelValues changed = FChangedValues;
  // The set is emptied before the report, because a handler may start an update of its own and
  // collect new changes.
  FChangedValues = {};
  ReportChange(changed);
}

void TkxLookAndFeel::Refresh() { ReportChange({lfvKind, lfvNativeStyle, lfvSkinName}); }

void TkxLookAndFeel::Reset() {
  SetAssignedValues({});
  if (!FIsRootLookAndFeel) return;
  if (skins_reset_procedure) skins_reset_procedure();
  // An empty set passes ReportChange only if the cached UseSkins differs from the switch. If skins
  // were off, this sends one report with lfvSkinName; if they were on all along, nothing more is
  // sent.
  kxSkinsEnabled = true;
  // The values' report above chose painters while the skins may still have been off.
  ReportChange({});
}

void TkxLookAndFeel::SetStyle(TkxLookAndFeelStyle AStyle) {
  // Native style and kind are reported separately, so a caller who wants one report wraps the call
  // in BeginUpdate and EndUpdate. For the native style the stored kind is left alone.
  SetNativeStyle(AStyle == lfsNative);
  if (!GetNativeStyle()) SetKind(kxLookAndFeelKindMap[AStyle]);
}

// Only the flags change; the stored values stay. With an own kind of lfFlat under a master of
// lfStandard, removing lfvKind makes the kind lfStandard and reports it, and adding the flag again
// brings lfFlat back.
void TkxLookAndFeel::SetAssignedValues(TkxLookAndFeelValues AValue) {
  if (FAssignedValues == AValue) return;
  SavePreviousState();
  FAssignedValues = AValue;
  ReportStateChanges();
}

// Stores the value and marks it assigned even when nothing visible changes, but reports only if
// the effective value differs from the cached one. Setting lfFlat under a master that is already
// lfFlat sends no report, yet from then on the master's kind no longer matters. The comparison
// goes through the virtual Effective methods, so a descendant that overrides one has the last
// word.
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
  // The object itself and anything below it are refused as master, since changes would then run in
  // a circle.
  if (FIsRootLookAndFeel || follows(AValue, this)) return;
  TkxLookAndFeel* old = GetMasterLookAndFeel();
  // Null and the root mean the same here, so switching between them does nothing.
  if ((AValue ? AValue : root_look_and_feel) == old) return;
  // The old values have to be saved before the master changes, because ReportStateChanges compares
  // against them.
  SavePreviousState();
  if (old) old->RemoveChangeListener(this);
  FMasterLookAndFeel = AValue == root_look_and_feel ? nullptr : AValue;
  if (TkxLookAndFeel* now = GetMasterLookAndFeel()) now->AddChangeListener(this);
  ReportStateChanges();
}

TkxLookAndFeelStyle TkxLookAndFeel::GetActiveStyle() const {
  if (GetNativeStyle() && qxAreThemesAvailable()) return lfsNative;
  if (FSkinPainter) return lfsSkin;
  return kxLookAndFeelStyleMap[GetKind()];
}

TkxCustomLookAndFeelPainter*
TkxLookAndFeel::GetAvailablePainter(TqxThemedObjectTypes ANeededThemedObjectTypes) const {
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  if (!manager) return nullptr;
  if (GetNativeStyle() && qxAreThemesAvailable(ANeededThemedObjectTypes))
    return manager->GetPainter(lfsNative);
  if (FSkinPainter) return FSkinPainter;
  return manager->GetPainter(GetActiveStyle());
}

// An unassigned value is read from the master's cached state, not resolved up the whole chain.
// This works because ReportChange refreshes a master before it tells its dependants.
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

TkxCustomLookAndFeelPainter* TkxLookAndFeel::FindSkinPainter(const String& AName) const {
  if (!kxSkinsEnabled || AName.empty()) return nullptr;
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  return manager ? manager->GetPainter(AName) : nullptr;
}

// The master is asked to find the painter by name instead of handing over its own FSkinPainter,
// which is null while the master is in native style. A dependant that assigns native style off
// therefore still gets the skin named by such a master.
TkxCustomLookAndFeelPainter* TkxLookAndFeel::EffectiveSkinPainter() const {
  if (FAssignedValues.Contains(lfvSkinName)) return FindSkinPainter(FData.SkinName);
  TkxLookAndFeel* master = GetMasterLookAndFeel();
  return master ? master->FindSkinPainter(master->GetSkinName()) : nullptr;
}

void TkxLookAndFeel::RefreshCurrentState() {
  FCurrentState.Kind = EffectiveKind();
  FCurrentState.NativeStyle = EffectiveNativeStyle();
  FCurrentState.SkinName = EffectiveSkinName();
  FCurrentState.UseSkins = kxSkinsEnabled;
  // Relies on the native style refreshed just above: while it is on, no skin painter is kept,
  // whatever the skin name.
  FSkinPainter = FCurrentState.NativeStyle ? nullptr : EffectiveSkinPainter();
}

void TkxLookAndFeel::RefreshPainter() { FPainter = GetAvailablePainter(); }

TkxCustomLookAndFeelPainter* TkxLookAndFeel::GetPainter() const {
  return PaintersManager() ? FPainter : nullptr;
}

TkxCustomLookAndFeelPainter* TkxLookAndFeel::GetSkinPainter() const {
  return PaintersManager() ? FSkinPainter : nullptr;
}

void TkxLookAndFeel::RefreshPaintersOfDependants() {
  std::vector<TkxLookAndFeel*> visited;
  RefreshPainters(visited);
}

// The visited list makes each look-and-feel resolve once and ends the recursion even if the lists
// should lead back here. The walk uses a copy of the listener list, where null slots and listeners
// of other types drop out at the cast.
void TkxLookAndFeel::RefreshPainters(std::vector<TkxLookAndFeel*>& AVisited) {
  if (std::find(AVisited.begin(), AVisited.end(), this) != AVisited.end()) return;
  AVisited.push_back(this);
  FSkinPainter = FCurrentState.NativeStyle ? nullptr : EffectiveSkinPainter();
  RefreshPainter();
  for (TObject* listener : std::vector<TObject*>(FChangeListenerList))
    if (auto* dependant = dynamic_cast<TkxLookAndFeel*>(listener)) dependant->RefreshPainters(AVisited);
}

// The value itself has not changed, but ReportChange does not compare, so the report goes out and
// the painter is chosen again.
void TkxLookAndFeel::HandlePaletteChange() { ReportChange({lfvNativeStyle}); }

void TkxLookAndFeel::ReportChange(TkxLookAndFeelValues AChangedValues) {
  if (FIsDestruction) return;
  // A flip of the global skin switch is noticed here, at the next report of whatever kind, because
  // nothing is sent when kxSkinsEnabled itself is written.
  if (FCurrentState.UseSkins != kxSkinsEnabled) AChangedValues.Include(lfvSkinName);
  if (AChangedValues.Empty()) return;
  // State and painter are refreshed even under an update lock, so the getters are right at once
  // and only the telling waits.
  RefreshCurrentState();
  RefreshPainter();
  if (FUpdateLockCount > 0) {
    FChangedValues += AChangedValues;
    return;
  }
  // A listener may free this object during the broadcast, so its own event is raised only if it is
  // still there.
  detail::object_watch self(this);
  BroadcastChange(AChangedValues);
  if (self.alive()) InvokeEvent(FOnChanged, this, AChangedValues);
}

// Each listener listed when the broadcast began hears it once, unless it left meanwhile; those
// that join during the walk hear the next one. A listener's handler may free this look-and-feel
// (with the control that owns it): the walk ends there.
void TkxLookAndFeel::BroadcastChange(TkxLookAndFeelValues AChangedValues) {
  // Taken once, so listeners added during the walk lie beyond it. The index stays valid because
  // slots are not removed while FBroadcastDepth is above zero: if the first of three listeners
  // removes the second, slot 1 becomes null and the third is still found at 2.
  std::size_t count = FChangeListenerList.size();
  detail::object_watch self(this);
  ++FBroadcastDepth;
  try {
    for (std::size_t i = 0; i < count; ++i) {
      if (IkxLookAndFeelObserver* observer = observer_of(FChangeListenerList[i]))
        observer->LookAndFeelChanged(this, AChangedValues);
      // Leaves without lowering the depth, since that member went with the object.
      if (!self.alive()) return;
    }
  } catch (...) {
    if (self.alive() && --FBroadcastDepth == 0) std::erase(FChangeListenerList, nullptr);
    throw;
  }
  // Null slots are taken out only when the outermost of nested broadcasts ends; an inner one doing
  // so would shift the list under the outer walk.
  if (--FBroadcastDepth == 0) std::erase(FChangeListenerList, nullptr);
}

void TkxLookAndFeel::BroadcastDestroying() {
  // While the flag is set, ReportChange does nothing and RemoveChangeListener leaves the list as
  // it is.
  FIsDestruction = true;
  std::size_t count = FChangeListenerList.size();
  for (std::size_t i = 0; i < count && i < FChangeListenerList.size(); ++i)
    if (IkxLookAndFeelObserver* observer = observer_of(FChangeListenerList[i]))
      observer->LookAndFeelDestroying(this);
  FIsDestruction = false;
}

// If the master reports kind and skin name and this object has its own kind, only lfvSkinName goes
// on. If nothing remains, the change stops here, unless the skin switch has flipped as well.
void TkxLookAndFeel::TakeMasterChanges(TkxLookAndFeel*, TkxLookAndFeelValues AChangedValues) {
  ReportChange(AChangedValues - FAssignedValues);
}

// Also when the root goes at shut-down: the values fall back to the built-in defaults.
void TkxLookAndFeel::LookAndFeelDestroying(TkxLookAndFeel* ASender) {
  // A null master means that this object follows the root, whose global pointer may already be
  // cleared by now, so in that case the sender is accepted without matching it.
  if (ASender != FMasterLookAndFeel && ASender != root_look_and_feel && FMasterLookAndFeel) return;
  SavePreviousState();
  FMasterLookAndFeel = nullptr;
  // An orphan moves to the root, unless it is the root that is ending. The report below then names
  // only the values that differ under the new master.
  if (root_look_and_feel && root_look_and_feel != ASender) root_look_and_feel->AddChangeListener(this);
  ReportStateChanges();
}

// UseSkins is left out because ReportChange compares it with the switch itself.
void TkxLookAndFeel::SavePreviousState() {
  FPrevState.Kind = FCurrentState.Kind;
  FPrevState.NativeStyle = FCurrentState.NativeStyle;
  FPrevState.SkinName = FCurrentState.SkinName;
}

// Compares freshly resolved values with the saved ones. The cached state still holds the old
// values here and is brought up to date in ReportChange.
void TkxLookAndFeel::ReportStateChanges() {
  TkxLookAndFeelValues changed;
  if (EffectiveKind() != FPrevState.Kind) changed.Include(lfvKind);
  if (EffectiveNativeStyle() != FPrevState.NativeStyle) changed.Include(lfvNativeStyle);
  if (EffectiveSkinName() != FPrevState.SkinName) changed.Include(lfvSkinName);
  ReportChange(changed);
}

// --- the controller ------------------------------------------------------------------------------

TkxLookAndFeelController::TkxLookAndFeelController(TComponent* AOwner) : TComponent(AOwner) {
  if (root_look_and_feel) {
    root_look_and_feel->AddChangeListener(this);
    FListening = true;
  }
}

// Done here and not in a destructor because RemoveChangeListener recognises a controller by a
// dynamic cast, which needs the object to be whole. If this was the last controller, the root is
// reset.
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

// The lock is the root's own counter, so updates begun by several controllers nest, and the report
// waits for the last EndUpdate.
void TkxLookAndFeelController::BeginUpdate() {
  if (root_look_and_feel) root_look_and_feel->BeginUpdate();
}

void TkxLookAndFeelController::EndUpdate() {
  if (root_look_and_feel) root_look_and_feel->EndUpdate();
}

// Unlike the root's Reset, this leaves the skin switch alone, and it may send up to three reports,
// one for each value that differs.
void TkxLookAndFeelController::Reset() {
  SetKind(lfUltraFlat);
  SetNativeStyle(false);
  SetSkinName(String());
}

// The values a form stores for a controller are the root's, so a change made by any route alters
// what the form would save.
void TkxLookAndFeelController::RootChanged(TkxLookAndFeel*, TkxLookAndFeelValues) { MarkDesignerModified(); }

void TkxLookAndFeelController::RootDestroying(TkxLookAndFeel*) { MarkDesignerModified(); }

void TkxLookAndFeelController::MarkDesignerModified() {
  if (GetComponentState().Contains(csDesigning)) kxSetDesignerModified(this);
}

// --- the unit ------------------------------------------------------------------------------------

void detail::start_look_and_feels() {
  kxSkinsEnabled = true;
  root_controller_count = 0;
  kxSupportsSkinningProc = &SupportsSkinning;
  // Made before it is the root: it joins no list and its first report tells of the skins.
  TkxLookAndFeel* root = NewObject<TkxLookAndFeel>(nullptr);
  // The flag has to be set before the object becomes the global root. Without it
  // GetMasterLookAndFeel would return the root as its own master, and walks up the chain would not
  // end.
  root->FIsRootLookAndFeel = true;
  root_look_and_feel = root;
}

namespace {
void stop_look_and_feels() {
  TkxLookAndFeel* root = root_look_and_feel;
  // Cleared before the object is freed, so dependants told of its end find no master and fall back
  // to lfUltraFlat, native style off and no skin name.
  root_look_and_feel = nullptr;
  TObject::Free(root);
  // Controllers that outlive the root no longer take themselves off its list, so the count is put
  // back here.
  root_controller_count = 0;
  kxSupportsSkinningProc = nullptr;
}
} // namespace

const TqxUnit kxLookAndFeelsUnit = {u"kxLookAndFeels", &detail::start_look_and_feels, &stop_look_and_feels};
