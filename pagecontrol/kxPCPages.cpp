// The page side of the page control: its properties' page list and active page, the page
// control's shortcuts, and the tab sheets.

#include <algorithm>

#include "pagecontrol/kxPC.h"
#include "platform/framework/Forms.h"
#include "platform/framework/TypInfo.h"

KX_CLASS_INFO(TkxPageControlProperties) {}
KX_CLASS_INFO(TkxPageControl) {
  C.Property(u"ActivePage", &TkxPageControl::GetActivePage, &TkxPageControl::SetActivePage).Stored(false);
  C.Property(u"Align", &TkxPageControl::GetAlign, &TkxPageControl::SetAlign).Default(alNone);
  C.Property(u"Font", &TkxPageControl::GetFont, &TkxPageControl::SetFont);
  C.Property(u"Focusable", &TkxPageControl::GetFocusable, &TkxPageControl::SetFocusable).Default(true);
  C.Property(u"LookAndFeel", &TkxPageControl::GetLookAndFeel, &TkxPageControl::SetLookAndFeel);
  C.Property(u"HideTabs", &TkxPageControl::GetHideTabs, &TkxPageControl::SetHideTabs).Stored(false);
  C.Property(u"Properties", &TkxPageControl::GetProperties, &TkxPageControl::SetProperties);
  C.Property(u"Style", &TkxPageControl::GetStyle, &TkxPageControl::SetStyle).Stored(false);
  C.Property(u"TabSlants", &TkxPageControl::GetTabSlants, &TkxPageControl::SetTabSlants);
  C.Property(u"Visible", &TkxPageControl::GetVisible, &TkxPageControl::SetVisible).Default(true);
  C.Property(u"OnChange", &TkxPageControl::GetOnChange, &TkxPageControl::SetOnChange);
  C.Property(u"OnChanging", &TkxPageControl::GetOnChanging, &TkxPageControl::SetOnChanging);
  C.Property(u"OnPageChanging", &TkxPageControl::GetOnPageChanging, &TkxPageControl::SetOnPageChanging);
}
KX_CLASS_INFO(TkxTabSheet) {
  C.Property(u"AllowCloseButton", &TkxTabSheet::GetAllowCloseButton, &TkxTabSheet::SetAllowCloseButton)
      .Default(true);
  C.Property(u"Caption", &TkxTabSheet::GetCaption, &TkxTabSheet::SetCaption);
  C.Property(u"Highlighted", &TkxTabSheet::GetHighlighted, &TkxTabSheet::SetHighlighted).Default(false);
  C.Property(u"ImageIndex", &TkxTabSheet::GetImageIndex, &TkxTabSheet::SetImageIndex).Default(-1);
  C.Property(u"PageIndex", &TkxTabSheet::GetPageIndex, &TkxTabSheet::SetPageIndex).Stored(false);
  C.Property(u"TabHint", &TkxTabSheet::GetTabHint, &TkxTabSheet::SetTabHint);
  C.Property(u"TabVisible", &TkxTabSheet::GetTabVisible, &TkxTabSheet::SetTabVisible).Default(true);
  C.Property(u"OnHide", &TkxTabSheet::GetOnHide, &TkxTabSheet::SetOnHide);
  C.Property(u"OnShow", &TkxTabSheet::GetOnShow, &TkxTabSheet::SetOnShow);
  C.Message(CM_TEXTCHANGED, &TkxTabSheet::CMTextChanged);
  C.Message(CM_ENABLEDCHANGED, &TkxTabSheet::CMEnabledChanged);
  C.Message(CM_SHOWINGCHANGED, &TkxTabSheet::CMShowingChanged);
}

namespace {

// Ends an update without a report when the code between raises.
class update_scope {
public:
  explicit update_scope(TkxCustomTabControlProperties* AProperties) : FProperties(AProperties) {
    FProperties->BeginUpdate();
  }
  ~update_scope() {
    if (!FDone) FProperties->CancelUpdate();
  }
  void End() {
    FDone = true;
    FProperties->EndUpdate();
  }
  void Cancel() {
    FDone = true;
    FProperties->CancelUpdate();
  }

private:
  TkxCustomTabControlProperties* FProperties;
  bool FDone = false;
};

} // namespace

// --- properties --------------------------------------------------------------------------------------------

// The pages belong to their owners: they are only let go.
TkxPageControlProperties::~TkxPageControlProperties() {
  for (TkxTabSheet* sheet : FPages) {
    sheet->FPageControl = nullptr;
    sheet->FTab = nullptr;
  }
}

TkxPageControl* TkxPageControlProperties::GetPageControl() const {
  return dynamic_cast<TkxPageControl*>(FOwner);
}

TkxTabSheet* TkxPageControlProperties::GetPage(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetPageCount()) throw EListError(u"List index out of bounds (%d)", {AIndex});
  return FPages[static_cast<std::size_t>(AIndex)];
}

int TkxPageControlProperties::IndexOfPage(const TkxTabSheet* ASheet) const {
  auto it = std::find(FPages.begin(), FPages.end(), ASheet);
  return it == FPages.end() ? -1 : static_cast<int>(it - FPages.begin());
}

TkxTabSheet* TkxPageControlProperties::FindNextPage(TkxTabSheet* ACurrentPage, bool AGoForward,
                                                    bool ACircular, bool ACheckTabAccessibility) const {
  int count = GetPageCount();
  if (count == 0) return nullptr;
  int step = AGoForward ? 1 : -1;
  auto advance = [&](int AIndex) {
    AIndex += step;
    if (AIndex >= 0 && AIndex < count) return AIndex;
    return ACircular ? (AGoForward ? 0 : count - 1) : -1;
  };
  int current = IndexOfPage(ACurrentPage);
  int index;
  int examined;
  if (current < 0) {
    index = AGoForward ? 0 : count - 1;
    examined = count;
  } else {
    index = advance(current);
    examined = count - 1;
  }
  for (; examined > 0 && index >= 0; --examined, index = advance(index)) {
    TkxTabSheet* page = FPages[static_cast<std::size_t>(index)];
    if (!ACheckTabAccessibility) return page;
    if (page->GetTabVisible() && (page->GetEnabled() || GetAllowDisabledTabAccess())) return page;
  }
  return nullptr;
}

void TkxPageControlProperties::SetActivePage(TkxTabSheet* AValue) {
  if (FActivePageSetting || IsDestroying()) return;
  if (AValue && AValue->GetPageControl() != GetPageControl()) return;
  SwitchActivePage(AValue);
  if (FActivePage == AValue) SelectActivePageTab();
}

void TkxPageControlProperties::SelectActivePageTab() {
  update_scope update(this);
  FActivePageSetting = true;
  try {
    SetTabIndex(FActivePage && FActivePage->GetTabVisible() ? IndexOfPage(FActivePage) : -1);
  } catch (...) {
    FActivePageSetting = false;
    throw;
  }
  FActivePageSetting = false;
  update.End();
}

void TkxPageControlProperties::SwitchActivePage(TkxTabSheet* ASheet) {
  if (ASheet == FActivePage || !DoCanChangePage(ASheet)) return;
  LockEvents(true);
  try {
    TkxPageControl* control = GetPageControl();
    TCustomForm* form = control ? GetParentForm(control) : nullptr;
    bool focusInPage = form && FActivePage && FActivePage->ContainsControl(form->GetActiveControl());
    if (focusInPage && !form->GetShowing()) {
      // A hidden form has no focus to move; its active control must not stay on a hidden page.
      form->SetActiveControl(nullptr);
      focusInPage = false;
    }
    if (focusInPage) {
      form->SetActiveControl(FActivePage);
      if (form->GetActiveControl() != FActivePage) {
        SelectActivePageTab();
        LockEvents(false);
        return;
      }
    }
    TWinControl* focusTarget = nullptr;
    if (ASheet && focusInPage) {
      TWinControl* parent = control->GetParent();
      focusTarget = ASheet->GetEnabled() && control->GetVisible() && control->GetEnabled() && parent &&
                            parent->CanFocus()
                        ? static_cast<TWinControl*>(ASheet)
                        : control;
    }
    TkxTabSheet* old = FActivePage;
    FActivePage = ASheet;
    if (old) old->SetVisible(false);
    if (ASheet) {
      ASheet->BringToFront();
      ASheet->SetVisible(true);
      ASheet->Invalidate();
    }
    if (focusTarget && focusTarget->CanFocus()) {
      form->SetActiveControl(focusTarget);
      if (form->GetActiveControl() == ASheet) ASheet->SelectFirst();
    }
  } catch (...) {
    try {
      LockEvents(false);
    } catch (...) {
    }
    throw;
  }
  LockEvents(false);
  DoPageChange();
  SetModified();
}

bool TkxPageControlProperties::DoCanChangePage(TkxTabSheet* ANewPage) {
  bool allow = true;
  DoPageChanging(ANewPage, allow);
  return allow;
}

void TkxPageControlProperties::DoPageChanging(TkxTabSheet* ANewPage, bool& AAllowChange) {
  if (!UpdatesLocked()) InvokeEvent(FOnPageChanging, this, ANewPage, AAllowChange);
}

void TkxPageControlProperties::DoPageChange() { TkxCustomTabControlProperties::NotifyTabChange(); }

bool TkxPageControlProperties::AskCanChange(int ANewTabIndex) {
  if (!TkxCustomTabControlProperties::AskCanChange(ANewTabIndex)) return false;
  return ANewTabIndex == -1 || DoCanChangePage(GetPage(ANewTabIndex));
}

// A selected tab makes its page the active page before OnChange is raised.
void TkxPageControlProperties::NotifyTabChange() {
  for (int i = 0; i < GetPageCount(); ++i) FPages[std::size_t(i)]->FTabDrawnSelected = i == FTabIndex;
  update_scope update(this);
  SyncActivePage();
  update.Cancel();
  TkxCustomTabControlProperties::NotifyTabChange();
}

void TkxPageControlProperties::SyncActivePage() {
  SetActivePage(FTabIndex >= 0 && FTabIndex < GetPageCount() ? GetPage(FTabIndex) : nullptr);
}

void TkxPageControlProperties::LockEvents(bool ALock) {
  if (ALock) {
    ++FLockCount;
    return;
  }
  if (FLockCount == 0 || --FLockCount > 0) return;
  std::vector<TEventInfo> events;
  events.swap(FLockedEvents);
  for (const TEventInfo& info : events) info.Event(info.Sender);
}

void TkxPageControlProperties::AddLockedEvent(TkxTabSheet* ASender, const TNotifyEvent& AEvent) {
  FLockedEvents.push_back({AEvent, ASender});
}

void TkxPageControlProperties::AddPage(TkxTabSheet* ASheet) {
  TkxPageControl* control = GetPageControl();
  FPageInserting = true;
  try {
    FPages.push_back(ASheet);
    ASheet->FPageControl = control;
    ASheet->SetParentDirect(control);
    GetTabs()->AddObject(ASheet->GetCaption(), ASheet);
  } catch (...) {
    FPageInserting = false;
    throw;
  }
  FPageInserting = false;
  ASheet->FTab = GetTabs()->GetTabs(GetTabs()->GetCount() - 1);
  // The first tab selects itself; this control draws the tab it was last told of as selected.
  if (!IsLoading() && FTabIndex == 0 && GetTabs()->GetCount() == 1) ASheet->FTabDrawnSelected = true;
  MirrorPageOnTab(ASheet);
}

void TkxPageControlProperties::DropPage(TkxTabSheet* ASheet) {
  int index = IndexOfPage(ASheet);
  if (index < 0) return;
  // A control going away frees its pages: nothing is shown, asked or told any more.
  if (IsDestroying()) {
    FPages.erase(FPages.begin() + index);
    GetTabs()->Delete(index);
    if (ASheet == FActivePage) FActivePage = nullptr;
    ASheet->FTab = nullptr;
    ASheet->FPageControl = nullptr;
    ASheet->SetParentDirect(nullptr);
    return;
  }
  TkxTabSheet* next = FActivePage;
  if (ASheet == FActivePage) {
    bool check = true;
    next = FindNextPage(ASheet, true, false, check);
    if (!next) next = FindNextPage(ASheet, false, false, check);
    if (next == ASheet) next = nullptr;
  }
  FPages.erase(FPages.begin() + index);
  GetTabs()->Delete(index);
  ASheet->FTab = nullptr;
  // The page leaves hidden and inactive whether or not its successor is accepted.
  if (ASheet == FActivePage) {
    FActivePage = nullptr;
    ASheet->SetVisible(false);
  }
  FTabIndex = -1;
  for (TkxTabSheet* page : FPages) page->FTabDrawnSelected = false;
  if (next && next == FActivePage)
    SelectActivePageTab();
  else
    SetActivePage(next);
  ASheet->FPageControl = nullptr;
  ASheet->SetParentDirect(nullptr);
}

void TkxPageControlProperties::MovePage(TkxTabSheet* ASheet, int ANewIndex) {
  int index = IndexOfPage(ASheet);
  if (index < 0 || index == ANewIndex) return;
  FPages.erase(FPages.begin() + index);
  FPages.insert(FPages.begin() + ANewIndex, ASheet);
  GetTabs()->Move(index, ANewIndex);
  ASheet->FTab = GetTabs()->GetTabs(ANewIndex);
  MirrorPageOnTab(ASheet);
  SelectActivePageTab();
  UpdateTabOrders();
}

// Hiding the active page's tab leaves the page active (its tab index is then -1); showing it
// selects it again. Neither asks or tells anything.
void TkxPageControlProperties::MirrorPageOnTab(TkxTabSheet* ASheet) {
  if (IsLoading() || !ASheet->FTab) return;
  TkxTab* tab = ASheet->FTab;
  tab->SetAllowCloseButton(ASheet->FAllowCloseButton);
  tab->SetCaption(ASheet->GetCaption());
  tab->SetEnabled(ASheet->GetEnabled());
  tab->SetImageIndex(ASheet->FImageIndex);
  tab->SetHighlighted(ASheet->FHighlighted);
  tab->SetVisible(ASheet->FTabVisible);
  if (ASheet == FActivePage) SelectActivePageTab();
}

void TkxPageControlProperties::UpdateTabs() {
  for (TkxTabSheet* sheet : std::vector<TkxTabSheet*>(FPages)) MirrorPageOnTab(sheet);
}

void TkxPageControlProperties::UpdateTabOrders() {
  if (IsDestroying()) return;
  for (int i = 0; i < GetPageCount(); ++i) FPages[static_cast<std::size_t>(i)]->SetTabOrder(i);
}

// --- the page control --------------------------------------------------------------------------------------

TkxPageControl::TkxPageControl(TComponent* AOwner)
    : TkxClassicTabControl(AOwner, TkxPageControlProperties::StaticClass()) {
  GetProperties()->SetOnPageChanging(TkxPageChangingEvent(this, &TkxPageControl::PropertiesPageChanging));
}

int TkxPageControl::GetActivePageIndex() const {
  TkxTabSheet* page = GetActivePage();
  return page ? page->GetPageIndex() : -1;
}

void TkxPageControl::SetActivePageIndex(int AValue) {
  SetActivePage(AValue < 0 || AValue >= GetPageCount() ? nullptr : GetPage(AValue));
}

void TkxPageControl::SelectNextPage(bool AGoForward, bool ACheckTabVisible) {
  TkxTabSheet* page = FindNextPage(GetActivePage(), AGoForward, ACheckTabVisible);
  if (page && page != GetActivePage()) SetActivePage(page);
}

void TkxPageControl::GetChildren(TGetChildProc AProc, TComponent*) {
  for (int i = 0; i < GetPageCount(); ++i) AProc(GetPage(i));
}

void TkxPageControl::Loaded() {
  TkxClassicTabControl::Loaded();
  TkxPageControlProperties* properties = GetProperties();
  update_scope update(properties);
  properties->UpdateTabs();
  TkxTabSheet* active = properties->GetActivePage();
  if (active && !active->GetEnabled() && !properties->GetAllowDisabledTabAccess())
    properties->SetActivePage(nullptr);
  update.End();
}

bool TkxPageControl::IsTabDrawnSelected(TkxTab* ATab) const {
  auto* sheet = dynamic_cast<TkxTabSheet*>(ATab->GetData());
  return sheet && sheet->FTabDrawnSelected;
}

void TkxPageControl::ShowControl(TControl* AControl) {
  auto* sheet = dynamic_cast<TkxTabSheet*>(AControl);
  if (sheet && sheet->GetPageControl() == this) SetActivePage(sheet);
  TkxClassicTabControl::ShowControl(AControl);
}

void TkxPageControl::PropertiesPageChanging(TObject*, TkxTabSheet* ANewPage, bool& AAllowChange) {
  if (!FOnPageChanging) return;
  if (FChangeEventLockCount > 0) {
    AAllowChange = false;
    return;
  }
  ++FChangeEventLockCount;
  try {
    FOnPageChanging(this, ANewPage, AAllowChange);
  } catch (...) {
    --FChangeEventLockCount;
    throw;
  }
  --FChangeEventLockCount;
}

// --- tab sheets --------------------------------------------------------------------------------------------

TkxTabSheet::TkxTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle += TControlStyle{csAcceptsControls, csNoDesignVisible};
  FVisible = false;
  SetAlign(alClient);
  FTabStop = false;
}

void TkxTabSheet::BeforeDestruction() {
  if (FPageControl) SetPageControl(nullptr);
  TCustomControl::BeforeDestruction();
}

void TkxTabSheet::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TkxTabSheet::SetPageControl(TkxPageControl* AValue) {
  if (FPageControl == AValue) return;
  if (FPageControl) FPageControl->GetProperties()->DropPage(this);
  if (!AValue) return;
  TkxPageControlProperties* properties = AValue->GetProperties();
  properties->AddPage(this);
  if (!AValue->GetComponentState().Contains(csLoading) && !properties->GetActivePage() && FTabVisible)
    properties->SetActivePage(this);
}

void TkxTabSheet::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  auto* control = dynamic_cast<TkxPageControl*>(AParent);
  if (AParent && !control) Abort();
  SetPageControl(control);
}

int TkxTabSheet::GetPageIndex() const {
  return FPageControl ? FPageControl->GetProperties()->IndexOfPage(this) : -1;
}

void TkxTabSheet::SetPageIndex(int AValue) {
  if (!FPageControl) return;
  TkxPageControlProperties* properties = FPageControl->GetProperties();
  int last = properties->GetPageCount() - 1;
  if (AValue > last)
    throw EListError(u"%d is an invalid PageIndex value.  PageIndex must be between 0 and %d",
                     {AValue, last});
  if (AValue < 0) throw EListError(u"List index out of bounds (%d)", {AValue});
  properties->MovePage(this, AValue);
}

int TkxTabSheet::GetTabIndex() const { return FPageControl ? FPageControl->GetShownTabIndex(FTab) : -1; }

void TkxTabSheet::Mirror() {
  if (FPageControl) FPageControl->GetProperties()->MirrorPageOnTab(this);
}

void TkxTabSheet::SetTabVisible(bool AValue) {
  if (FTabVisible == AValue) return;
  FTabVisible = AValue;
  Mirror();
  if (AValue && FPageControl) {
    TkxPageControlProperties* properties = FPageControl->GetProperties();
    if (properties->GetPageCount() == 1 && !properties->GetActivePage()) properties->SetActivePage(this);
  }
}

void TkxTabSheet::SetAllowCloseButton(bool AValue) {
  if (FAllowCloseButton == AValue) return;
  FAllowCloseButton = AValue;
  Mirror();
}

void TkxTabSheet::SetHighlighted(bool AValue) {
  if (FHighlighted == AValue) return;
  FHighlighted = AValue;
  Mirror();
}

void TkxTabSheet::SetImageIndex(int AValue) {
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  Mirror();
}

void TkxTabSheet::CMTextChanged(TMessage& AMessage) {
  TCustomControl::CMTextChanged(AMessage);
  Mirror();
}

void TkxTabSheet::CMEnabledChanged(TMessage& AMessage) {
  TCustomControl::CMEnabledChanged(AMessage);
  Mirror();
}

void TkxTabSheet::CMShowingChanged(TMessage& AMessage) {
  TCustomControl::CMShowingChanged(AMessage);
  if (GetShowing())
    DoShow();
  else
    DoHide();
}

namespace {
void fire_sheet_event(TkxTabSheet* ASheet, TkxPageControl* AControl, const TNotifyEvent& AEvent) {
  if (!AEvent) return;
  if (AControl && AControl->GetProperties()->EventsLocked()) {
    AControl->GetProperties()->AddLockedEvent(ASheet, AEvent);
    return;
  }
  try {
    AEvent(ASheet);
  } catch (...) {
    if (!Application) throw;
    Application->HandleException(ASheet);
  }
}
} // namespace

void TkxTabSheet::DoShow() { fire_sheet_event(this, FPageControl, FOnShow); }

void TkxTabSheet::DoHide() { fire_sheet_event(this, FPageControl, FOnHide); }
