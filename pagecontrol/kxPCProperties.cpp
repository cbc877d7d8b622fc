// The tab control's settings: the properties object with its change weights, closing and new-tab
// requests and hints, the custom buttons and the tab slants.

#include "controls/kxControlsDragImages.h"
#include "foundation/kxClassesBases.h"
#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCConsts.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/Consts.h"
#include "platform/framework/TypInfo.h"

// Publishes and keeps the settings of a tab control and reports changes to its owner by weight:
// hard, medium or light. Setters store the new value and then report through Changed, which stays
// silent while an update lock is held or the owner is loading; EndUpdate then makes one hard
// report for the whole batch. Slants, image lists and custom buttons send their own changes back
// to the properties object, where they pass the same gate. The style is the exception, with an
// event of its own. Selecting, closing and adding tabs run handlers that may free the control, so
// these paths hold a watch and test it before going on.
KX_CLASS_INFO(TkxTabSlants) {
  // Default only declares the value that streaming may leave out; it does not set the field. It
  // has to agree with what a newly made object holds, or a stored form would come back different.
  C.Property(u"Kind", &TkxTabSlants::GetKind, &TkxTabSlants::SetKind).Default(skSlant);
  C.Property(u"Positions", &TkxTabSlants::GetPositions, &TkxTabSlants::SetPositions)
      .Default(TkxTabSlantPositions{spLeft});
}
KX_CLASS_INFO(TkxPCButton) {
  C.Property(u"Enabled", &TkxPCButton::GetEnabled, &TkxPCButton::SetEnabled).Default(true);
  C.Property(u"HeaderImageIndex", &TkxPCButton::GetHeaderImageIndex, &TkxPCButton::SetHeaderImageIndex)
      .Default(-1);
  C.Property(u"Hint", &TkxPCButton::GetHint, &TkxPCButton::SetHint);
  C.Property(u"Position", &TkxPCButton::GetPosition, &TkxPCButton::SetPosition).Default(pcbpHeader);
  C.Property(u"TabImageIndex", &TkxPCButton::GetTabImageIndex, &TkxPCButton::SetTabImageIndex).Default(-1);
  C.Property(u"Visible", &TkxPCButton::GetVisible, &TkxPCButton::SetVisible).Default(true);
  C.Property(u"OnCanShow", &TkxPCButton::GetOnCanShow, &TkxPCButton::SetOnCanShow);
  C.Property(u"OnClick", &TkxPCButton::GetOnClick, &TkxPCButton::SetOnClick);
}
// Registered without properties of its own; the buttons are streamed as items of the collection.
KX_CLASS_INFO(TkxPCButtons) {}
KX_CLASS_INFO(TkxPCCustomButtons) {
  C.Property(u"Buttons", &TkxPCCustomButtons::GetButtons, &TkxPCCustomButtons::SetButtons);
  C.Property(u"HeaderImages", &TkxPCCustomButtons::GetHeaderImages, &TkxPCCustomButtons::SetHeaderImages);
  C.Property(u"Mode", &TkxPCCustomButtons::GetMode, &TkxPCCustomButtons::SetMode).Default(cbmNone);
  C.Property(u"TabImages", &TkxPCCustomButtons::GetTabImages, &TkxPCCustomButtons::SetTabImages);
}
// No property is published at this level, so a setting is streamed only where a descendant
// publishes it.
KX_CLASS_INFO(TkxCustomTabControlProperties) {}

// --- tab slants ----------------------------------------------------------------------------------------

void TkxTabSlants::SetKind(TkxTabSlantKind AValue) {
  if (FKind == AValue) return;
  FKind = AValue;
  Changed();
}

void TkxTabSlants::SetPositions(TkxTabSlantPositions AValue) {
  if (FPositions == AValue) return;
  FPositions = AValue;
  Changed();
}

// Goes through the setters, so equal values report nothing and two different ones report twice.
// Under the lock that the properties' own Assign holds, both reports are dropped in favour of its
// closing one.
void TkxTabSlants::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TkxTabSlants*>(ASource)) {
    SetKind(source->FKind);
    SetPositions(source->FPositions);
    return;
  }
  TPersistent::Assign(ASource);
}

// --- custom buttons ------------------------------------------------------------------------------------

// The collection hears of the button once it is whole (the item's AfterConstruction), so a
// relayout never meets one whose fields are not made.
TkxPCButton::TkxPCButton(TCollection* ACollection) : TCollectionItem(ACollection) {}

// The hint and the enabled state change only this button; the rest may move the others.
template <class T> void TkxPCButton::Set(T& AField, const T& AValue, bool AAllItems) {
  // An equal value ends here and causes no report, so assigning the same settings again lays
  // nothing out.
  if (AField == AValue) return;
  AField = AValue;
  Changed(AAllItems);
}

void TkxPCButton::SetEnabled(bool AValue) { Set(FEnabled, AValue, false); }
void TkxPCButton::SetHint(const String& AValue) { Set(FHint, AValue, false); }
void TkxPCButton::SetHeaderImageIndex(TImageIndex AValue) { Set(FHeaderImageIndex, AValue, true); }
void TkxPCButton::SetPosition(TkxPCButtonPosition AValue) { Set(FPosition, AValue, true); }
void TkxPCButton::SetTabImageIndex(TImageIndex AValue) { Set(FTabImageIndex, AValue, true); }
void TkxPCButton::SetVisible(bool AValue) { Set(FVisible, AValue, true); }

// Copies the settings but not the handlers: OnCanShow and OnClick stay those of the target. Each
// setter may report by itself, so a caller copying several buttons should hold an update lock, as
// CopyFrom does.
void TkxPCButton::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxPCButton*>(ASource);
  if (!source) {
    TCollectionItem::Assign(ASource);
    return;
  }
  SetEnabled(source->FEnabled);
  SetHint(source->FHint);
  SetTabImageIndex(source->FTabImageIndex);
  SetHeaderImageIndex(source->FHeaderImageIndex);
  SetPosition(source->FPosition);
  SetVisible(source->FVisible);
}

// Without a handler the button is shown on every tab; a handler can turn it down for the tab index
// it is given.
bool TkxPCButton::CanShow(int ATabIndex) {
  bool result = true;
  InvokeEvent(FOnCanShow, this, ATabIndex, result);
  return result;
}

TkxPCButtons::TkxPCButtons(TkxPCCustomButtons* AOwner)
    : TOwnedCollection(AOwner, TkxPCButton::StaticClass()) {}

// The item is ignored, so even a changed hint ends as a hard change of the whole control. The cast
// relies on the constructor, which accepts no owner but a TkxPCCustomButtons.
void TkxPCButtons::Update(TCollectionItem*) { static_cast<TkxPCCustomButtons*>(GetOwner())->Changed(); }

TkxPCCustomButtons::TkxPCCustomButtons(TPersistent* AOwner) : TkxOwnedPersistent(AOwner) {
  FProperties = dynamic_cast<TkxCustomTabControlProperties*>(AOwner);
  // Thrown before any child object is made. The destructor does not run for an object whose
  // constructor throws, so nothing may be allocated above this line.
  if (!FProperties) throw EInvalidCast(Consts::SInvalidClassTypecast);
  FButtons = NewObject<TkxPCButtons>(this);
  // Both image lists report straight to the properties object and not through Changed here; the
  // effect is the same hard change.
  TNotifyEvent changed(FProperties, &TkxCustomTabControlProperties::ImageListChanged);
  FHeaderImages = NewObject<TkxPCImageList>(FProperties);
  FHeaderImages->SetOnChange(changed);
  FTabImages = NewObject<TkxPCImageList>(FProperties);
  FTabImages->SetOnChange(changed);
}

TkxPCCustomButtons::~TkxPCCustomButtons() {
  FreeAndNil(FHeaderImages);
  FreeAndNil(FTabImages);
  FreeAndNil(FButtons);
}

// Callers see the image list they assigned. The TkxPCImageList around it lives as long as this
// object and keeps its change handler when the list is exchanged.
TCustomImageList* TkxPCCustomButtons::GetHeaderImages() const { return FHeaderImages->GetBaseImages(); }
void TkxPCCustomButtons::SetHeaderImages(TCustomImageList* AValue) { FHeaderImages->SetBaseImages(AValue); }
TCustomImageList* TkxPCCustomButtons::GetTabImages() const { return FTabImages->GetBaseImages(); }
void TkxPCCustomButtons::SetTabImages(TCustomImageList* AValue) { FTabImages->SetBaseImages(AValue); }

void TkxPCCustomButtons::SetMode(TkxPCButtonMode AValue) {
  if (FMode == AValue) return;
  FMode = AValue;
  Changed();
}

// There is no lock at this level; the properties object decides whether the change is reported now
// or dropped under its update lock.
void TkxPCCustomButtons::Changed() { FProperties->Changed(pctHard); }

// The cast is unchecked, so the caller must pass a TkxPCCustomButtons.
void TkxPCCustomButtons::CopyFrom(TPersistent* ASource) {
  auto* source = static_cast<TkxPCCustomButtons*>(ASource);
  // Buttons, both image lists and the mode then give one report at the end. The lock is released
  // on the exception path too, or the control would stay silent for good.
  FProperties->BeginUpdate();
  try {
    FButtons->Assign(source->FButtons);
    SetHeaderImages(source->GetHeaderImages());
    SetTabImages(source->GetTabImages());
    SetMode(source->FMode);
  } catch (...) {
    FProperties->EndUpdate();
    throw;
  }
  FProperties->EndUpdate();
}

// --- properties ----------------------------------------------------------------------------------------

TkxCustomTabControlProperties::TkxCustomTabControlProperties(TPersistent* AOwner)
    : TkxOwnedPersistent(AOwner) {
  FTabs = NewObject<TkxTabs>(this);
  FImages = NewObject<TkxPCImageList>(this);
  FImages->SetOnChange(TNotifyEvent(this, &TkxCustomTabControlProperties::ImageListChanged));
  FTabSlants = NewObject<TkxTabSlants>(this);
  FTabSlants->SetOnChange(TNotifyEvent(this, &TkxCustomTabControlProperties::TabSlantsChanged));
  FDragImage = NewObject<TBitmap>();
  // Its constructor casts the owner to this class. That works here because in the constructor body
  // the object already has this type, whereas a base class constructor would be too early.
  FCustomButtons = NewObject<TkxPCCustomButtons>(this);
}

TkxCustomTabControlProperties::~TkxCustomTabControlProperties() {
  // The custom buttons go first: they keep a pointer to this object and their image lists report
  // to it, so both must find it whole while they are taken down.
  FreeAndNil(FCustomButtons);
  FreeAndNil(FDragImage);
  FreeAndNil(FTabSlants);
  FreeAndNil(FImages);
  FreeAndNil(FTabs);
}

void TkxCustomTabControlProperties::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxCustomTabControlProperties*>(ASource);
  if (!source) {
    TkxOwnedPersistent::Assign(ASource);
    return;
  }
  // The setters below would otherwise lay the control out once for each setting that differs.
  BeginUpdate();
  try {
    SetActivateFocusedTab(source->FActivateFocusedTab);
    SetAllowDisabledTabAccess(source->FAllowDisabledTabAccess);
    // Written directly because dragging permission has no effect on the layout; SetHard would ask
    // for one.
    FAllowTabDragDrop = source->FAllowTabDragDrop;
    SetCloseButtonMode(source->FCloseButtonMode);
    SetHideTabs(source->FHideTabs);
    SetHotTrack(source->FHotTrack);
    SetImageBorder(source->FImageBorder);
    SetIsTabsContainer(source->FIsTabsContainer);
    SetMultiLine(source->FMultiLine);
    SetNavigatorPosition(source->FNavigatorPosition);
    SetNewButtonMode(source->GetNewButtonMode());
    SetOptions(source->FOptions);
    SetOwnerDraw(source->FOwnerDraw);
    SetRaggedRight(source->FRaggedRight);
    SetRotate(source->FRotate);
    SetRotatedTabsMaxWidth(source->FRotatedTabsMaxWidth);
    SetScrollOpposite(source->FScrollOpposite);
    SetShowFrame(source->FShowFrame);
    SetStyle(source->FStyle);
    SetTabCaptionAlignment(source->FTabCaptionAlignment);
    SetTabHeight(source->GetTabHeight());
    // The tabs themselves are not copied, so the index is checked against this object's own: with
    // three tabs here, a source index of 5 is ignored and the selection stays. Because of the
    // lock, neither the question nor the change event is raised.
    SetTabIndex(source->FTabIndex);
    SetTabPosition(source->FTabPosition);
    FTabSlants->Assign(source->FTabSlants);
    SetTabsScroll(source->FTabsScroll);
    SetTabWidth(source->GetTabWidth());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Nothing records what changed under the lock, so the report is hard. In nested updates the inner
// call lowers the count from 2 to 1 and Changed stays silent; the outer one reports. A call
// without BeginUpdate leaves the count at 0 but still reports.
void TkxCustomTabControlProperties::EndUpdate() {
  if (FUpdateLockCount > 0) --FUpdateLockCount;
  Changed(pctHard);
}

// Releases the lock without a report. Values set meanwhile are kept, and the control learns of
// them with the next change that is reported.
void TkxCustomTabControlProperties::CancelUpdate() {
  if (FUpdateLockCount > 0) --FUpdateLockCount;
}

// Null when the owner is no tab control, so a caller that uses the result directly has to test it.
IkxTabControl* TkxCustomTabControlProperties::QueryTabControl() const {
  return dynamic_cast<IkxTabControl*>(FOwner);
}

namespace {

// A missing owner, or one that is not a component, counts as being in none of the states.
bool owner_state_contains(TPersistent* AOwner, TComponentStateItem AState) {
  auto* component = dynamic_cast<TComponent*>(AOwner);
  return component && component->GetComponentState().Contains(AState);
}

// Ends an update, reporting it, however the code between ends: by End(), or on the way out of an
// exception. Unless a handler frees the control, and the properties with it, meanwhile.
class update_lock {
public:
  // The control is looked up at the start because the owner can no longer be read from the
  // properties once they are freed. The watch is what tells the destructor whether FProperties
  // still points to an object.
  explicit update_lock(TkxCustomTabControlProperties* AProperties)
      : FProperties(AProperties), FControl(AProperties->QueryTabControl()) {
    FProperties->BeginUpdate();
  }
  ~update_lock() {
    if (FEnded || !FControl.alive()) return;
    // An exception is on its way already; the one a layout ended by a handler throws goes no further.
    try {
      FProperties->EndUpdate();
    } catch (...) {
    }
  }
  // The report lays the tabs out, which a handler may end by freeing the control (EAbort).
  void End() {
    // Set before the report, so that if EndUpdate throws, the destructor does not lower the lock
    // count a second time.
    FEnded = true;
    if (FControl.alive()) FProperties->EndUpdate();
  }
  // A copy would end the same update twice.
  update_lock(const update_lock&) = delete;
  update_lock& operator=(const update_lock&) = delete;

private:
  TkxCustomTabControlProperties* FProperties;
  detail::tab_control_watch FControl;
  bool FEnded = false;
};

} // namespace

bool TkxCustomTabControlProperties::IsDesigning() const { return owner_state_contains(FOwner, csDesigning); }
bool TkxCustomTabControlProperties::IsLoading() const { return owner_state_contains(FOwner, csLoading); }
bool TkxCustomTabControlProperties::IsDestroying() const {
  return owner_state_contains(FOwner, csDestroying);
}

// Loading counts as a lock, so properties read from a stream cause no layout while the control is
// half built.
bool TkxCustomTabControlProperties::UpdatesLocked() const { return FUpdateLockCount > 0 || IsLoading(); }

// A change under the lock is dropped and not queued; EndUpdate makes up for it with its single
// hard report.
void TkxCustomTabControlProperties::Changed(TkxCustomTabControlPropertiesChangedType AType) {
  if (!UpdatesLocked()) ReportChange(AType);
}

void TkxCustomTabControlProperties::ReportChange(TkxCustomTabControlPropertiesChangedType AType) {
  InvokeEvent(FOnChanged, this, AType);
}

// The field is written before the report, because handlers read the new value from it. Both
// arguments must have the same type, which is why the tab size setters cast theirs.
template <class T> void TkxCustomTabControlProperties::SetHard(T& AField, const T& AValue) {
  if (AField == AValue) return;
  AField = AValue;
  Changed(pctHard);
}

void TkxCustomTabControlProperties::SetActivateFocusedTab(bool AValue) {
  if (FActivateFocusedTab == AValue) return;
  FActivateFocusedTab = AValue;
  // Switching on is reported; switching off just stores the value.
  if (AValue) Changed(pctHard);
}

void TkxCustomTabControlProperties::SetAllowDisabledTabAccess(bool AValue) {
  SetHard(FAllowDisabledTabAccess, AValue);
}
void TkxCustomTabControlProperties::SetCloseButtonMode(TkxPCButtonMode AValue) {
  SetHard(FCloseButtonMode, AValue);
}
void TkxCustomTabControlProperties::SetHideTabs(bool AValue) { SetHard(FHideTabs, AValue); }
void TkxCustomTabControlProperties::SetHotTrack(bool AValue) { SetHard(FHotTrack, AValue); }
void TkxCustomTabControlProperties::SetIsTabsContainer(bool AValue) { SetHard(FIsTabsContainer, AValue); }
void TkxCustomTabControlProperties::SetMultiLine(bool AValue) { SetHard(FMultiLine, AValue); }
void TkxCustomTabControlProperties::SetNavigatorPosition(TkxPCNavigatorPosition AValue) {
  SetHard(FNavigatorPosition, AValue);
}
void TkxCustomTabControlProperties::SetRotate(bool AValue) { SetHard(FRotate, AValue); }
void TkxCustomTabControlProperties::SetScrollOpposite(bool AValue) { SetHard(FScrollOpposite, AValue); }
void TkxCustomTabControlProperties::SetShowFrame(bool AValue) { SetHard(FShowFrame, AValue); }
void TkxCustomTabControlProperties::SetTabCaptionAlignment(TAlignment AValue) {
  SetHard(FTabCaptionAlignment, AValue);
}
void TkxCustomTabControlProperties::SetTabPosition(TkxTabPosition AValue) { SetHard(FTabPosition, AValue); }
void TkxCustomTabControlProperties::SetTabsScroll(bool AValue) { SetHard(FTabsScroll, AValue); }

void TkxCustomTabControlProperties::SetTabHeight(int AValue) {
  // Narrowed to 16 bits before the comparison, so what counts is the stored value: 65556 becomes
  // 20 and changes nothing if the height is 20 already.
  SetHard(FTabSize.y, static_cast<std::int16_t>(AValue));
}
void TkxCustomTabControlProperties::SetTabWidth(int AValue) {
  SetHard(FTabSize.x, static_cast<std::int16_t>(AValue));
}

void TkxCustomTabControlProperties::SetImageBorder(int AValue) {
  // A negative border is ignored and the old value stays, unlike the rotated tabs' maximum width,
  // where a negative value becomes 0.
  if (AValue >= 0) SetHard(FImageBorder, AValue);
}

void TkxCustomTabControlProperties::SetRaggedRight(bool AValue) {
  if (FRaggedRight == AValue) return;
  FRaggedRight = AValue;
  // The setting matters only with several rows. With one row it is just stored, and the hard
  // change from SetMultiLine brings it into effect later.
  if (FMultiLine) Changed(pctHard);
}

void TkxCustomTabControlProperties::SetRotatedTabsMaxWidth(int AValue) {
  if (AValue < 0) AValue = 0;
  if (FRotatedTabsMaxWidth == AValue) return;
  FRotatedTabsMaxWidth = AValue;
  Changed(pctMedium);
}

void TkxCustomTabControlProperties::SetOwnerDraw(bool AValue) {
  if (FOwnerDraw == AValue) return;
  FOwnerDraw = AValue;
  Changed(pctLight);
}

// Options that change the layout, those that change only colours, and those that change neither.
void TkxCustomTabControlProperties::SetOptions(TkxPCOptions AValue) {
  if (FOptions == AValue) return;
  const TkxPCOptions layout = {
      pcoAlwaysShowGoDialogButton, pcoCloseButton, pcoFixedTabWidthWhenRotated, pcoGoDialog, pcoGradient,
      pcoGradientClientArea,       pcoNoArrows,    pcoTopToBottomText};
  // The options that differ in either direction. From {pcoCloseButton, pcoGradient} to
  // {pcoGradient, pcoUsePageColorForTab} this gives pcoCloseButton and pcoUsePageColorForTab; the
  // first is a layout option, so one hard change is reported and the light one is skipped.
  const TkxPCOptions changed = (FOptions - AValue) + (AValue - FOptions);
  FOptions = AValue;
  if (!(changed * layout).Empty())
    Changed(pctHard);
  else if (changed.Contains(pcoUsePageColorForTab))
    Changed(pctLight);
}

void TkxCustomTabControlProperties::SetStyle(TkxPCStyleID AValue) {
  if (FStyle == AValue) return;
  TkxPCPaintersFactory* factory = PaintersFactory();
  // A style without a registered painter, or a missing factory, falls back to 0, so FStyle may
  // differ from the value asked for. The event that follows does not pass through the update lock
  // and is raised during BeginUpdate as well.
  FStyle = factory && factory->GetPainterClass(AValue) ? AValue : 0;
  InvokeEvent(FOnStyleChanged, this);
}

void TkxCustomTabControlProperties::TabSlantsChanged(TObject*) { Changed(pctHard); }

void TkxCustomTabControlProperties::ImageListChanged(TObject*) { Changed(pctHard); }

TCustomImageList* TkxCustomTabControlProperties::GetImages() const { return FImages->GetBaseImages(); }
void TkxCustomTabControlProperties::SetImages(TCustomImageList* AValue) { FImages->SetBaseImages(AValue); }
TCustomImageList* TkxCustomTabControlProperties::GetHotImages() const { return FImages->GetBaseHotImages(); }
void TkxCustomTabControlProperties::SetHotImages(TCustomImageList* AValue) {
  FImages->SetBaseHotImages(AValue);
}

// The mode has no field of its own: it is read from and written to the visibility of the new-tab
// button, so the two cannot drift apart.
TkxPCNewButtonMode TkxCustomTabControlProperties::GetNewButtonMode() const {
  return GetNewButton()->GetVisible() ? nbmTab : nbmNone;
}

void TkxCustomTabControlProperties::SetNewButtonMode(TkxPCNewButtonMode AValue) {
  GetNewButton()->SetVisible(AValue == nbmTab);
}

// Rows make scrolling needless, so a multi-line control gets no navigator buttons, not even the
// close button. With one row and all tabs fitting, pcoGoDialog gives its button only together with
// pcoAlwaysShowGoDialogButton, and the arrows are left out.
TkxPCNavigatorButtons TkxCustomTabControlProperties::WantedNavigatorButtons(bool AAllTabsFit) const {
  TkxPCNavigatorButtons result;
  if (FMultiLine) return result;
  if (FOptions.Contains(pcoCloseButton)) result += nbClose;
  if (!AAllTabsFit && !FOptions.Contains(pcoNoArrows))
    result += TkxPCNavigatorButtons{nbTopLeft, nbBottomRight};
  if (FOptions.Contains(pcoGoDialog) && (!AAllTabsFit || FOptions.Contains(pcoAlwaysShowGoDialogButton)))
    result += nbGoDialog;
  return result;
}

// --- selecting -----------------------------------------------------------------------------------------

void TkxCustomTabControlProperties::SetTabIndex(int AValue) {
  // While loading, the tabs may not exist yet, so the index is stored unchecked and no handler is
  // asked.
  if (IsLoading()) {
    FTabIndex = AValue;
    return;
  }
  if (AValue < -1 || AValue >= FTabs->GetCount()) return;
  // A hidden target turns into no selection here, whereas a target that a handler hides later
  // refuses the change.
  if (AValue != -1 && SelectsVisibleTabsOnly() && !FTabs->GetTabs(AValue)->GetVisible()) AValue = -1;
  if (AValue == FTabIndex) return;
  {
    // The handlers asked may delete or move tabs, free the page of the target or the control
    // itself: the target is found again, and a target that went refuses the change.
    IkxTabControl* control = QueryTabControl();
    TWinControl* owner = control ? control->GetControl() : nullptr;
    TkxTab* tab = AValue == -1 ? nullptr : FTabs->GetTabs(AValue);
    // The watches are set before the question, because afterwards neither pointer can be trusted
    // to lead to a living object.
    detail::object_watch ownerLife(owner), tabLife(tab);
    const bool allowed = AskCanChange(AValue);
    if ((owner && !ownerLife.alive()) || (tab && !tabLife.alive()) || !allowed) return;
    if (tab) {
      // If tab 3 was asked for and the handler deleted tab 1, the target is now at index 2.
      AValue = tab->GetIndex();
      if (AValue < 0 || (SelectsVisibleTabsOnly() && !FTabs->GetTabs(AValue)->GetVisible())) return;
    }
    // The handler may have selected the target itself, or moved tabs so that it now has the
    // selected index.
    if (AValue == FTabIndex) return;
  }
  for (int i = 0; i < FTabs->GetCount(); ++i) FTabs->GetTabs(i)->FSelected = false;
  // Stored before the notification, so a handler of the change reads the new selection.
  FTabIndex = AValue;
  SetModified();
  detail::tab_control_watch control(QueryTabControl());
  NotifyTabChange();
  if (control.alive()) Changed(pctHard);
}

// A handler that freed the control refuses the change.
bool TkxCustomTabControlProperties::AskCanChange(int) {
  bool allow = true;
  // Under an update lock or while loading the change is allowed without asking.
  if (UpdatesLocked()) return allow;
  detail::tab_control_watch control(QueryTabControl());
  InvokeEvent(FOnChanging, this, allow);
  return allow && control.alive();
}

void TkxCustomTabControlProperties::NotifyTabChange() {
  if (!UpdatesLocked()) InvokeEvent(FOnChange, this);
}

void TkxCustomTabControlProperties::SetModified() {
  if (IkxTabControl* control = QueryTabControl()) control->SetModified();
}

// --- closing, adding and clicking ----------------------------------------------------------------------

void TkxCustomTabControlProperties::CloseTab(int AIndex) {
  // This is the way in that asks the handler; DoCloseTab closes without a question, so other
  // callers have to ask first.
  if (AskCanClose(AIndex)) DoCloseTab(AIndex);
}

// A handler that freed the control refuses the closing.
bool TkxCustomTabControlProperties::AskCanClose(int AIndex) {
  bool result = true;
  detail::tab_control_watch control(QueryTabControl());
  InvokeEvent(FOnCanClose, this, AIndex, result);
  return result && control.alive();
}

// The selected tab stays selected where it moves to, unless it is the one that goes. OnClose may
// free the control.
void TkxCustomTabControlProperties::DoCloseTab(int AIndex) {
  detail::tab_control_watch control(QueryTabControl());
  {
    update_lock lock(this);
    // The tab is remembered by pointer because deleting shifts the indexes: with tab 4 selected
    // and tab 1 closed, the selection follows its tab to index 3. If the selected tab itself goes,
    // nothing is restored here.
    TkxTab* selected = FTabIndex >= 0 && FTabIndex != AIndex ? FTabs->GetTabs(FTabIndex) : nullptr;
    FTabs->Delete(AIndex);
    if (selected) SetTabIndex(selected->GetIndex());
    // The index is the one the tab had before the deletion; by now it may belong to the next tab
    // or lie past the end.
    PerformTabClose(AIndex);
    // Has to come before NotifyTabChange, which stays silent while the lock is held. Called
    // explicitly, it also lets an exception from the layout reach the caller, which the destructor
    // would swallow.
    lock.End();
  }
  if (control.alive()) NotifyTabChange();
}

int TkxCustomTabControlProperties::CreateNewTab() { return FTabs->Add(String()); }

void TkxCustomTabControlProperties::NewTabButtonClick() {
  // A handler that dealt with the click replaces the whole default action, so no tab is added or
  // selected.
  if (DoNewTabButtonClick()) return;
  detail::tab_control_watch control(QueryTabControl());
  const int index = CreateNewTab();
  // No tab was made when a handler freed the control or the new page.
  if (index < 0 || !control.alive()) return;
  // The selection can still be refused by a handler. The new tab then stays unselected and its
  // creation is reported all the same.
  SetTabIndex(index);
  if (control.alive()) DoNewTabCreate(index);
}

// A handler that freed the control handled the click.
bool TkxCustomTabControlProperties::DoNewTabButtonClick() {
  bool handled = false;
  detail::tab_control_watch control(QueryTabControl());
  // Without a handler the click counts as not handled and the default new tab is made.
  InvokeEvent(FOnNewTabButtonClick, this, handled);
  return handled || !control.alive();
}

void TkxCustomTabControlProperties::DoTabClick(int ATabVisibleIndex, TShiftState AShift) {
  InvokeEvent(FOnTabClick, this, ATabVisibleIndex, AShift);
}

void TkxCustomTabControlProperties::RelocateTab(int ACurIndex, int ANewIndex) {
  FTabs->Move(ACurIndex, ANewIndex);
}

// --- hints, images and owner drawing -------------------------------------------------------------------

String TkxCustomTabControlProperties::GetTabHint(TkxTabViewInfo* ATabViewInfo) {
  if (!FShowTabHints) return {};
  String hint;
  // Stays true for the new-tab button, whose hint is always offered; for other tabs
  // GetDefaultTabHint decides.
  bool canShow = true;
  TkxTab* tab = ATabViewInfo->FTab;
  if (!tab) return {};
  if (tab->IsNewTabButton())
    hint = kxTranslatedResString(&skxPCDefaultHintNewButton);
  else
    GetDefaultTabHint(tab, canShow, hint);
  // Comes last so that the handler sees the default text and decision and can override both, for
  // instance to show a hint where the caption fits.
  DoGetTabHint(tab, hint, canShow);
  return canShow ? hint : String();
}

void TkxCustomTabControlProperties::GetDefaultTabHint(TkxTab* ATab, bool& ACanShow, String& AHint) {
  AHint = ATab->GetCaption();
  TkxTabViewInfo* viewInfo = ATab->GetViewInfo();
  // The default hint repeats the caption, so it is offered only where the caption is cut off. A
  // tab that is not laid out has no view info and gets none.
  ACanShow = viewInfo && viewInfo->FIsTextTooLong;
}

void TkxCustomTabControlProperties::DoGetTabHint(TkxTab* ATab, String& AHint, bool& ACanShow) {
  InvokeEvent(FOnGetTabHint, this, ATab->GetIndex(), AHint, ACanShow);
}

String TkxCustomTabControlProperties::GetButtonHint(TkxPCCustomButtonViewInfo* AButtonViewInfo) {
  // Custom buttons, on tabs or in the header, give the text set on the button; the built-in ones
  // take translated resource strings. A button of another kind gets an empty hint.
  if (!FShowButtonHints) return {};
  if (auto* custom = dynamic_cast<TkxPCTabButtonViewInfo*>(AButtonViewInfo))
    return custom->FButton->GetHint();
  if (auto* header = dynamic_cast<TkxPCHeaderButtonViewInfo*>(AButtonViewInfo))
    return header->FButton->GetHint();
  if (dynamic_cast<TkxPCTabCloseButtonViewInfo*>(AButtonViewInfo))
    return kxTranslatedResString(&skxPCDefaultHintTabCloseButton);
  if (auto* navigator = dynamic_cast<TkxPCNavigatorButtonViewInfo*>(AButtonViewInfo)) {
    switch (navigator->FButtonType) {
    case nbTopLeft:
      return kxTranslatedResString(&skxPCDefaultHintTopLeftButton);
    case nbBottomRight:
      return kxTranslatedResString(&skxPCDefaultHintBottomRightButton);
    case nbGoDialog:
      return kxTranslatedResString(&skxPCDefaultHintGoDialogButton);
    case nbClose:
      return kxTranslatedResString(&skxPCDefaultHintCloseButton);
    }
  }
  return {};
}

int TkxCustomTabControlProperties::GetImageIndex(TkxTab* ATab) {
  int result = ATab->GetStoredImageIndex();
  detail::tab_control_watch control(QueryTabControl());
  InvokeEvent(FOnGetImageIndex, this, ATab->GetIndex(), result);
  // Tested before the image lists are read, since they go with the control.
  if (!control.alive()) return -1;
  // An index found in either list is accepted: with 3 normal and 8 hot images, index 5 is kept.
  // Otherwise the result is -1, whatever the tab stored or the handler returned.
  if (kxImageIndexValid(GetImages(), result) || kxImageIndexValid(GetHotImages(), result)) return result;
  return -1;
}

// True means the handler drew the tab itself and the default drawing is to be skipped. A handler
// that leaves its flag alone gets the default drawing.
bool TkxCustomTabControlProperties::DoDrawTab(int ATabVisibleIndex) {
  if (!FOwnerDraw || !FOnDrawTab) return false;
  bool defaultDraw = true;
  FOnDrawTab(this, FTabs->GetTabsByVisibleIndex(ATabVisibleIndex), defaultDraw);
  return !defaultDraw;
}

void TkxCustomTabControlProperties::DoDrawTabEx(int ATabVisibleIndex, TFont* AFont) {
  InvokeEvent(FOnDrawTabEx, this, FTabs->GetTabsByVisibleIndex(ATabVisibleIndex), AFont);
}

void TkxCustomTabControlProperties::DoPrepareTabCanvasFont(TkxTab* ATab, TkxCanvas* ACanvas) {
  InvokeEvent(FOnPrepareTabCanvasFont, ATab, ACanvas);
}

bool TkxCustomTabControlProperties::DoPaintDragImage(TkxDragImage* ADragImage) {
  // The bitmap belongs to this method and is freed on each way out, including the early return and
  // the exception.
  auto* bitmap = NewObject<TBitmap>();
  bool done = false;
  detail::tab_control_watch control(QueryTabControl());
  try {
    InvokeEvent(FOnPaintDragImage, this, bitmap, done);
    if (!control.alive()) {
      bitmap->Free();
      return false;
    }
    // The handler's picture wins. The stored drag image is used only if the handler supplied none,
    // and an empty one counts as absent, so the method then returns false and leaves the drag
    // image untouched.
    if (!done && !FDragImage->GetEmpty()) {
      bitmap->Assign(FDragImage);
      done = true;
    }
    if (done) {
      // The window takes the size of the picture before it is drawn and keeps its position.
      ADragImage->SetBounds(ADragImage->GetLeft(), ADragImage->GetTop(), bitmap->GetWidth(),
                            bitmap->GetHeight());
      ADragImage->SetTransparentColorValue(bitmap->GetTransparentColor());
      ADragImage->SetTransparentColor(true);
      ADragImage->GetCanvas()->GetCanvas()->Draw(0, 0, bitmap);
    }
  } catch (...) {
    bitmap->Free();
    throw;
  }
  bitmap->Free();
  return done;
}
