/*
 * Keeps an ordered list of tabs that can also be read and written as captions with attached
 * objects, and tells listeners about edits. A tab setter stores its value and calls Changed, which
 * passes through the owning TkxTabs to FChangedHandlers. Geometry and mouse state are not stored
 * in the tab: they are looked up on demand through properties, control and view info, with a
 * neutral result when a link is missing. A tab that is freed takes itself out of FTabItems, while
 * bulk teardown empties the list first and sets FIsTabsCleaning so that this step is skipped.
 */
#include "pagecontrol/kxPCTabs.h"

#include "foundation/kxClassesBases.h"
#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/Exceptions.h"

KX_CLASS_INFO(TkxTab) {}
KX_CLASS_INFO(TkxPCNewButton) {}
KX_CLASS_INFO(TkxTabs) {}

namespace {

// Any missing link in the chain gives nullptr, so callers test one result instead of every step.
TkxCustomTabControlViewInfo* control_view_info(const TkxTabs* ATabs) {
  if (!ATabs || !ATabs->GetProperties()) return nullptr;
  IkxTabControl* control = ATabs->GetProperties()->QueryTabControl();
  return control ? control->GetViewInfo() : nullptr;
}

} // namespace

// --- TkxTab ------------------------------------------------------------------------------------------

TkxTab::TkxTab(TkxTabs* ATabs) : FTabs(ATabs), FDestroyHandlers(NewObject<TkxEventHandlerCollection>()) {}

TkxTab::~TkxTab() {
  kxNilObjectLinks(this);
  FDestroyHandlers->Free();
}

// The destroy handlers run before RemoveFromTabs, so during a single delete they can still ask the
// tab for its index. FDestroyHandlers itself must last until the destructor, which frees it.
void TkxTab::BeforeDestruction() {
  inherited::BeforeDestruction();
  FDestroyHandlers->CallEvents(this);
  RemoveFromTabs();
}

void TkxTab::AssignTo(TPersistent* ADest) {
  auto* dest = dynamic_cast<TkxTab*>(ADest);
  if (!dest) {
    inherited::AssignTo(ADest);
    return;
  }
  // These fields are written directly and raise no change; the image index, visibility and
  // selection below go through setters, which notify when the value differs.
  dest->FCaption = FCaption;
  dest->FEnabled = FEnabled;
  dest->FHighlighted = FHighlighted;
  // Copies the index that GetImageIndex reports, which the source's properties may have supplied,
  // rather than the raw FImageIndex.
  dest->SetImageIndex(GetImageIndex());
  dest->FObject = FObject;
  dest->SetVisible(FVisible);
  dest->SetSelected(FSelected);
}

void TkxTab::Changed(TkxPCTabChange AChange) {
  if (FTabs) FTabs->Changed(this, AChange);
}

void TkxTab::RemoveFromTabs() {
  if (FTabs) FTabs->RemoveTab(this);
}

// Gives -1 without an owner and also for the new button, which is created outside FTabItems.
int TkxTab::DoGetIndex() const { return FTabs ? FTabs->IndexOfTab(this) : -1; }

void TkxTab::SetAllowCloseButton(bool AValue) {
  if (FAllowCloseButton == AValue) return;
  FAllowCloseButton = AValue;
  Changed(tcLayout);
}

void TkxTab::SetCaption(const String& AValue) {
  if (FCaption == AValue) return;
  FCaption = AValue;
  Changed(tcLayout);
}

void TkxTab::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  Changed(tcColor);
}

void TkxTab::SetEnabled(bool AValue) {
  if (FEnabled == AValue) return;
  FEnabled = AValue;
  Changed(tcEnabled);
}

void TkxTab::SetHighlighted(bool AValue) {
  if (FHighlighted == AValue) return;
  FHighlighted = AValue;
  Changed(tcHighlighted);
}

// Properties, when present, decide the index; the stored FImageIndex is the answer only for a tab
// without them.
TImageIndex TkxTab::GetImageIndex() const {
  TkxCustomTabControlProperties* properties = FTabs ? FTabs->GetProperties() : nullptr;
  return properties ? properties->GetImageIndex(const_cast<TkxTab*>(this)) : FImageIndex;
}

void TkxTab::SetImageIndex(TImageIndex AValue) {
  // All negative values mean "no image" and are folded into -1, so setting -5 on a tab that
  // already holds -1 counts as no change and notifies nobody.
  if (AValue < 0) AValue = -1;
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  Changed(tcLayout);
}

// Only the selected tab may be marked, unless the style takes several; a tab that is not shown
// keeps the mark silently.
void TkxTab::SetSelected(bool AValue) {
  if (FSelected == AValue) return;
  TkxTabViewInfo* viewInfo = GetViewInfo();
  if (!viewInfo) {
    FSelected = AValue;
    return;
  }
  // With single selection, marking tab 2 while the tab index is 0 is dropped without an error;
  // clearing a mark is always let through. FTabs and its properties need no null test here,
  // because a view info can only have been found through them.
  if (AValue && !viewInfo->CanMultiSelect() && GetIndex() != FTabs->GetProperties()->GetTabIndex()) return;
  FSelected = AValue;
  Changed(tcSelected);
}

void TkxTab::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  Changed(tcVisible);
}

// Returns nullptr until the control has view info for its tabs, so every getter built on this
// needs its own fallback.
TkxTabViewInfo* TkxTab::GetViewInfo() const {
  TkxCustomTabControlViewInfo* controlViewInfo = control_view_info(FTabs);
  if (!controlViewInfo || !controlViewInfo->GetTabsViewInfo()) return nullptr;
  return controlViewInfo->GetTabsViewInfo()->FindViewInfo(this);
}

int TkxTab::GetVisibleIndex() const {
  TkxTabViewInfo* viewInfo = GetViewInfo();
  return viewInfo ? viewInfo->GetVisibleIndex() : -1;
}

TRect TkxTab::GetFullRect() const {
  TkxTabViewInfo* viewInfo = GetViewInfo();
  return viewInfo ? viewInfo->GetFullRect() : TRect();
}

TRect TkxTab::GetVisibleRect() const {
  TkxTabViewInfo* viewInfo = GetViewInfo();
  return viewInfo ? viewInfo->GetVisibleRect() : TRect();
}

bool TkxTab::GetHotTrack() const {
  TkxTabViewInfo* viewInfo = GetViewInfo();
  return viewInfo && viewInfo->IsHotTrack();
}

bool TkxTab::GetIsMainTab() const {
  TkxTabViewInfo* viewInfo = GetViewInfo();
  return viewInfo && viewInfo->IsMainTab();
}

bool TkxTab::GetPressed() const {
  TkxTabViewInfo* viewInfo = GetViewInfo();
  return viewInfo && viewInfo->IsPressed();
}

bool TkxTab::GetTracking() const {
  TkxTabViewInfo* viewInfo = GetViewInfo();
  return viewInfo && viewInfo->IsTracking();
}

// Row 0 is also the answer for a tab without view info, so it does not prove that the tab is
// shown; GetVisibleIndex, which gives -1, can tell the two apart.
int TkxTab::GetVisibleRow() const {
  TkxTabViewInfo* viewInfo = GetViewInfo();
  return viewInfo ? viewInfo->FVisibleRow : 0;
}

TPersistent* TkxTab::GetOwner() { return FTabs; }

TClassOf<TkxTabViewInfo> TkxTab::GetViewInfoClass() const { return TkxTabViewInfo::StaticClass(); }

// --- TkxPCNewButton ----------------------------------------------------------------------------------

TkxPCNewButton::TkxPCNewButton(TkxTabs* ATabs) : TkxTab(ATabs) { FVisible = false; }

void TkxPCNewButton::SetWidth(int AValue) {
  if (FWidth == AValue) return;
  FWidth = AValue;
  Changed(tcLayout);
}

TClassOf<TkxTabViewInfo> TkxPCNewButton::GetViewInfoClass() const {
  return TkxPCNewButtonViewInfo::StaticClass();
}

// --- TkxTabs -----------------------------------------------------------------------------------------

TkxTabs::TkxTabs(TkxCustomTabControlProperties* AProperties)
    : FChangedHandlers(NewObject<TkxEventHandlerCollection>()),
      FDestroyHandlers(NewObject<TkxEventHandlerCollection>()), FProperties(AProperties) {
  CreateNewButton();
}

TkxTabs::~TkxTabs() {
  // Listeners are called first, while the new button and the tabs still exist.
  FDestroyHandlers->CallEvents(this);
  FDestroyHandlers->Free();
  DestroyNewButton();
  // Set for good, since the list is going away: each tab freed below calls RemoveTab, which now
  // returns at once.
  FIsTabsCleaning = true;
  std::vector<TkxTab*> tabs;
  tabs.swap(FTabItems);
  for (TkxTab* tab : tabs) tab->Free();
  // Freed last because a tab or the new button can still reach Changed, which uses this
  // collection, while it is being destroyed.
  FChangedHandlers->Free();
}

void TkxTabs::CreateNewButton() { FNewButton = GetNewButtonClass().Create(this); }

void TkxTabs::DestroyNewButton() { FreeAndNil(FNewButton); }

TClassOf<TkxTabsViewInfo> TkxTabs::GetTabsViewInfoClass() const { return TkxTabsViewInfo::StaticClass(); }

TPersistent* TkxTabs::GetOwner() { return FProperties; }

// Accepts 0 to ACount - 1 and throws EListError otherwise.
void TkxTabs::CheckIndex(int AIndex, int ACount) const {
  if (AIndex < 0 || AIndex >= ACount) throw EListError(u"List index out of bounds (%d)", {AIndex});
}

TkxTab* TkxTabs::GetTabs(int AIndex) const {
  CheckIndex(AIndex, GetCount());
  return FTabItems[static_cast<std::size_t>(AIndex)];
}

String TkxTabs::Get(int AIndex) const { return GetTabs(AIndex)->FCaption; }

TObject* TkxTabs::GetObject(int AIndex) const { return GetTabs(AIndex)->FObject; }

// Goes through SetCaption so that listeners hear of a new caption; PutObject stores its pointer
// without any notification.
void TkxTabs::Put(int AIndex, const String& AValue) { GetTabs(AIndex)->SetCaption(AValue); }

void TkxTabs::PutObject(int AIndex, TObject* AObject) { GetTabs(AIndex)->FObject = AObject; }

void TkxTabs::Insert(int AIndex, const String& AValue) {
  // The extra 1 allows appending: with 3 tabs, 0 to 3 are accepted and 4 throws.
  CheckIndex(AIndex, GetCount() + 1);
  BeginUpdate();
  try {
    TkxTab* tab = NewObject<TkxTab>(this);
    FTabItems.insert(FTabItems.begin() + AIndex, tab);
    // The image defaults to the insert position and later tabs are not renumbered: inserting at 1
    // gives image 1, while the tab pushed to position 2 keeps the image it had.
    tab->FImageIndex = AIndex;
    tab->FCaption = AValue;
    // The first tab of a control is selected without asking anybody.
    if (FProperties && !FProperties->IsLoading() && FProperties->FTabIndex == -1 && GetCount() == 1)
      FProperties->FTabIndex = 0;
  } catch (...) {
    // Balances BeginUpdate before rethrowing; otherwise the list would stay in its updating state.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// The tab leaves the list as it is freed, and reports the change then.
void TkxTabs::Delete(int AIndex) { GetTabs(AIndex)->Free(); }

void TkxTabs::Move(int ACurIndex, int ANewIndex) {
  TkxTab* tab = GetTabs(ACurIndex);
  // Both indexes are checked before the list is touched, so a bad one leaves the order as it was.
  CheckIndex(ANewIndex, GetCount());
  FTabItems.erase(FTabItems.begin() + ACurIndex);
  // ANewIndex is the final position, counted after the removal: in A B C D, moving 0 to 2 first
  // leaves B C D and then gives B C A D.
  FTabItems.insert(FTabItems.begin() + ANewIndex, tab);
  Changed(nullptr, tcLayout);
}

void TkxTabs::Clear() {
  // Keeps each freed tab from searching the list and sending its own layout change; one change is
  // sent at the end instead, even if the list was already empty.
  FIsTabsCleaning = true;
  try {
    std::vector<TkxTab*> tabs;
    // The list is emptied before any tab is freed, so code that runs during the frees finds no
    // half-destroyed tabs in it, and a dying tab's index is -1.
    tabs.swap(FTabItems);
    for (TkxTab* tab : tabs) tab->Free();
  } catch (...) {
    FIsTabsCleaning = false;
    throw;
  }
  FIsTabsCleaning = false;
  Changed(nullptr, tcLayout);
}

void TkxTabs::SetUpdateState(bool AUpdating) {
  // The end of an update sends a single layout change for the whole batch, which is how Insert
  // reports its new tab.
  if (!AUpdating) Changed(nullptr, tcLayout);
}

int TkxTabs::IndexOfTab(const TkxTab* ATab) const {
  for (std::size_t i = 0; i < FTabItems.size(); ++i)
    if (FTabItems[i] == ATab) return static_cast<int>(i);
  return -1;
}

void TkxTabs::RemoveTab(TkxTab* ATab) {
  if (FIsTabsCleaning) return;
  int index = IndexOfTab(ATab);
  // The new button ends here when it is freed: it is not in the list, so nothing is erased and no
  // change is sent.
  if (index < 0) return;
  FTabItems.erase(FTabItems.begin() + index);
  // The tab is on its way out: listeners hear of the list only.
  Changed(nullptr, tcLayout);
}

// Silent while the properties are loading or being destroyed; a list without properties still
// notifies. A null ATab means the change concerns the list as a whole.
void TkxTabs::Changed(TkxTab* ATab, TkxPCTabChange AChange) {
  if (FProperties && (FProperties->IsLoading() || FProperties->IsDestroying())) return;
  // The arguments live on the stack, so a handler must not keep the pointer after it returns.
  TkxTabChangedEventArgs args{ATab, AChange};
  FChangedHandlers->CallEvents(this, &args);
}

int TkxTabs::GetVisibleTabsCount() const {
  TkxCustomTabControlViewInfo* viewInfo = control_view_info(this);
  return viewInfo && viewInfo->GetTabsViewInfo() ? viewInfo->GetTabsViewInfo()->ViewInfoCount() : 0;
}

// The index counts view infos, not positions in FTabItems, and one out of range gives nullptr
// where GetTabs would throw.
TkxTab* TkxTabs::GetTabsByVisibleIndex(int AVisibleIndex) const {
  TkxCustomTabControlViewInfo* viewInfo = control_view_info(this);
  if (!viewInfo || !viewInfo->GetTabsViewInfo()) return nullptr;
  TkxTabsViewInfo* tabs = viewInfo->GetTabsViewInfo();
  if (AVisibleIndex < 0 || AVisibleIndex >= tabs->ViewInfoCount()) return nullptr;
  return tabs->GetViewInfo(AVisibleIndex)->FTab;
}
