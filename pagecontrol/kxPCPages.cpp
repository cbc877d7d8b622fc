// The page side of the page control: its properties' page list and active page, and the tab
// sheets. The control itself is in kxPCPageControl.cpp.

#include <algorithm>
#include <list>

#include "controls/kxControlsRoutines.h"
#include "foundation/kxClassesBases.h"
#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCConsts.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/Forms.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/winuser.h"

// Keeps a page control's list of sheets in step with its tabs and decides which sheet is shown. A
// sheet joins or leaves through SetPageControl, which hands over to AddPage or DropPage; both edit
// FPages and the tab list together, so a page and its tab share one index. SetActivePage switches
// the sheets first and selects the tab afterwards, while a tab selected first reaches the same
// path through NotifyTabChange. Sheets hold their own values and copy them to their tabs. Program
// handlers may free the control, a sheet or the form midway, so much of the code tests watches
// before going on.
KX_CLASS_INFO(TkxPageControlProperties) {
  using P = TkxPageControlProperties;
  C.Property(u"ActivateFocusedTab", &P::GetActivateFocusedTab, &P::SetActivateFocusedTab).Default(true);
  C.Property(u"ActivePage", &P::GetActivePage, &P::SetActivePage);
  C.Property(u"AllowDisabledTabAccess", &P::GetAllowDisabledTabAccess, &P::SetAllowDisabledTabAccess)
      .Default(false);
  C.Property(u"AllowTabDragDrop", &P::GetAllowTabDragDrop, &P::SetAllowTabDragDrop).Default(false);
  C.Property(u"CloseButtonMode", &P::GetCloseButtonMode, &P::SetCloseButtonMode).Default(cbmNone);
  C.Property(u"CloseTabWithMiddleClick", &P::GetCloseTabWithMiddleClick, &P::SetCloseTabWithMiddleClick)
      .Default(false);
  C.Property(u"CustomButtons", &P::GetCustomButtons, &P::SetCustomButtons);
  C.Property(u"DragImage", &P::GetDragImage, &P::SetDragImage);
  C.Property(u"HideTabs", &P::GetHideTabs, &P::SetHideTabs).Default(false);
  C.Property(u"HotImages", &P::GetHotImages, &P::SetHotImages);
  C.Property(u"HotTrack", &P::GetHotTrack, &P::SetHotTrack).Default(false);
  C.Property(u"ImageBorder", &P::GetImageBorder, &P::SetImageBorder).Default(0);
  C.Property(u"Images", &P::GetImages, &P::SetImages);
  C.Property(u"MultiLine", &P::GetMultiLine, &P::SetMultiLine).Default(false);
  C.Property(u"NavigatorPosition", &P::GetNavigatorPosition, &P::SetNavigatorPosition).Default(npRightTop);
  C.Property(u"NewButtonMode", &P::GetNewButtonMode, &P::SetNewButtonMode).Default(nbmNone);
  C.Property(u"Options", &P::GetOptions, &P::SetOptions).Default(kxPCDefaultOptions);
  C.Property(u"OwnerDraw", &P::GetOwnerDraw, &P::SetOwnerDraw).Default(false);
  C.Property(u"RaggedRight", &P::GetRaggedRight, &P::SetRaggedRight).Default(false);
  C.Property(u"Rotate", &P::GetRotate, &P::SetRotate).Default(false);
  C.Property(u"RotatedTabsMaxWidth", &P::GetRotatedTabsMaxWidth, &P::SetRotatedTabsMaxWidth).Default(0);
  C.Property(u"ScrollOpposite", &P::GetScrollOpposite, &P::SetScrollOpposite).Default(false);
  C.Property(u"ShowButtonHints", &P::GetShowButtonHints, &P::SetShowButtonHints).Default(false);
  C.Property(u"ShowFrame", &P::GetShowFrame, &P::SetShowFrame).Default(false);
  C.Property(u"ShowTabHints", &P::GetShowTabHints, &P::SetShowTabHints).Default(false);
  C.Property(u"Style", &P::GetStyle, &P::SetStyle).Default(0);
  C.Property(u"TabCaptionAlignment", &P::GetTabCaptionAlignment, &P::SetTabCaptionAlignment).Default(taCenter);
  C.Property(u"TabHeight", &P::GetTabHeight, &P::SetTabHeight).Default(0);
  C.Property(u"TabPosition", &P::GetTabPosition, &P::SetTabPosition).Default(tpTop);
  C.Property(u"TabSlants", &P::GetTabSlants, &P::SetTabSlants);
  C.Property(u"TabsScroll", &P::GetTabsScroll, &P::SetTabsScroll).Default(true);
  C.Property(u"TabWidth", &P::GetTabWidth, &P::SetTabWidth).Default(0);
}
KX_CLASS_INFO(TkxTabSheet) {
  C.Property(u"AllowCloseButton", &TkxTabSheet::GetAllowCloseButton, &TkxTabSheet::SetAllowCloseButton)
      .Default(true);
  C.Property(u"Highlighted", &TkxTabSheet::GetHighlighted, &TkxTabSheet::SetHighlighted).Default(false);
  C.Property(u"ImageIndex", &TkxTabSheet::GetImageIndex, &TkxTabSheet::SetImageIndex).Default(-1);
  // Not stored, because the index follows from the sheet's place in FPages.
  C.Property(u"PageIndex", &TkxTabSheet::GetPageIndex, &TkxTabSheet::SetPageIndex).Stored(false);
  C.Property(u"TabHint", &TkxTabSheet::GetTabHint, &TkxTabSheet::SetTabHint);
  C.Property(u"TabVisible", &TkxTabSheet::GetTabVisible, &TkxTabSheet::SetTabVisible).Default(true);
  // Bounds and visibility are not stored either: the sheet is aligned to the client area, and
  // SwitchActivePage decides whether it is visible.
  C.Property(u"Left", &TkxTabSheet::GetLeft, &TkxTabSheet::SetLeft).Stored(false);
  C.Property(u"Top", &TkxTabSheet::GetTop, &TkxTabSheet::SetTop).Stored(false);
  C.Property(u"Width", &TkxTabSheet::GetWidth, &TkxTabSheet::SetWidth).Stored(false);
  C.Property(u"Height", &TkxTabSheet::GetHeight, &TkxTabSheet::SetHeight).Stored(false);
  C.Property(u"Visible", &TkxTabSheet::GetVisible, &TkxTabSheet::SetVisible).Stored(false);
  C.Property(u"OnHide", &TkxTabSheet::GetOnHide, &TkxTabSheet::SetOnHide);
  C.Property(u"OnShow", &TkxTabSheet::GetOnShow, &TkxTabSheet::SetOnShow);
  C.Message(WM_ERASEBKGND, &TkxTabSheet::WMEraseBkgnd);
  C.Message(WM_NCPAINT, &TkxTabSheet::WMNCPaint);
  C.Message(CM_TEXTCHANGED, &TkxTabSheet::CMTextChanged);
  C.Message(CM_ENABLEDCHANGED, &TkxTabSheet::CMEnabledChanged);
  C.Message(CM_SHOWINGCHANGED, &TkxTabSheet::CMShowingChanged);
  C.Message(CM_COLORCHANGED, &TkxTabSheet::CMColorChanged);
  C.Message(CM_PARENTCOLORCHANGED, &TkxTabSheet::CMParentColorChanged);
  C.Message(CM_INVALIDATE, &TkxTabSheet::CMInvalidate);
}

namespace {

// Ends an update without a report when the code between raises.
class update_scope {
public:
  explicit update_scope(TkxCustomTabControlProperties* AProperties) : FProperties(AProperties) {
    FProperties->BeginUpdate();
  }
  // Reached with FDone unset only when neither End nor Cancel ran, so each BeginUpdate gets
  // exactly one closing call.
  ~update_scope() {
    if (!FDone) FProperties->CancelUpdate();
  }
  void End() {
    // Set before the call: if EndUpdate raises, the destructor must not close the same update
    // again.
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

// Sets a flag for its lifetime.
class flag_scope {
public:
  explicit flag_scope(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
  // Clears the flag instead of restoring its earlier value, so two scopes on one flag must not be
  // nested.
  ~flag_scope() { FFlag = false; }

private:
  bool& FFlag;
};

} // namespace

// --- properties --------------------------------------------------------------------------------------------

TkxPageControlProperties::TkxPageControlProperties(TPersistent* AOwner)
    : TkxCustomTabControlProperties(AOwner), FTabSheetClass(TkxTabSheet::StaticClass()) {}

// Sheets that outlive the properties lose their links here; otherwise BeforeDestruction would
// later call into a control that is gone.
TkxPageControlProperties::~TkxPageControlProperties() {
  for (TkxTabSheet* sheet : FPages) {
    sheet->FPageControl = nullptr;
    sheet->FTab = nullptr;
  }
}

// A page of another control is no active page here: the setter ignores it.
void TkxPageControlProperties::Assign(TPersistent* ASource) {
  TkxCustomTabControlProperties::Assign(ASource);
  if (auto* source = dynamic_cast<TkxPageControlProperties*>(ASource)) SetActivePage(source->FActivePage);
}

// Null when the owner is not a page control.
TkxPageControl* TkxPageControlProperties::GetPageControl() const {
  return dynamic_cast<TkxPageControl*>(FOwner);
}

TkxTabSheet* TkxPageControlProperties::GetPages(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetPageCount()) throw EListError(u"List index out of bounds (%d)", {AIndex});
  return FPages[static_cast<std::size_t>(AIndex)];
}

int TkxPageControlProperties::IndexOfPage(const TkxTabSheet* ASheet) const {
  auto it = std::find(FPages.begin(), FPages.end(), ASheet);
  return it == FPages.end() ? -1 : static_cast<int>(it - FPages.begin());
}

// Starts at the neighbour of the given page and never returns that page itself. A page that is
// null or not in the list starts the search at the first page, or at the last when going backward.
TkxTabSheet* TkxPageControlProperties::FindNextPage(TkxTabSheet* ACurrentPage, bool AGoForward,
                                                    bool ACircular, bool ACheckTabAccessibility) const {
  const int count = GetPageCount();
  if (count == 0) return nullptr;
  const int step = AGoForward ? 1 : -1;
  // A result of -1 ends the search. With three pages, going forward from 2 gives 0 when circular
  // and -1 when not.
  auto advance = [&](int AIndex) {
    AIndex += step;
    if (AIndex >= 0 && AIndex < count) return AIndex;
    return ACircular ? (AGoForward ? 0 : count - 1) : -1;
  };
  const int current = IndexOfPage(ACurrentPage);
  int index = current < 0 ? (AGoForward ? 0 : count - 1) : advance(current);
  // A known current page leaves count - 1 candidates, an unknown one leaves all of them. With
  // three pages, a circular search forward from 2 looks at 0 and 1 and then stops, so it ends even
  // when no page qualifies.
  for (int examined = current < 0 ? count : count - 1; examined > 0 && index >= 0;
       --examined, index = advance(index)) {
    TkxTabSheet* page = FPages[static_cast<std::size_t>(index)];
    if (!ACheckTabAccessibility) return page;
    // A hidden tab rules the page out in any case; a disabled page still counts when access to
    // disabled tabs is allowed.
    if (page->GetTabVisible() && (page->GetEnabled() || GetAllowDisabledTabAccess())) return page;
  }
  return nullptr;
}

void TkxPageControlProperties::SetActivePage(TkxTabSheet* AValue) {
  // FActivePageSetting is set while SelectActivePageTab selects the tab, so a tab change reported
  // from there cannot start a second switch.
  if (FActivePageSetting || IsDestroying()) return;
  if (AValue && AValue->GetPageControl() != GetPageControl()) return;
  detail::tab_control_watch control(QueryTabControl());
  const bool tabShown = AValue && AValue->GetTabVisible();
  SwitchActivePage(AValue);
  // The active page differs from AValue when the change was refused or a handler has moved on to
  // another page; the tab selection is then not touched here.
  if (!control.alive() || FActivePage != AValue) return;
  // A handler of the switch (the page's OnShow or OnResize) that hid the page's tab hid the page:
  // the page next to it is shown in its place, as when the tab of a shown page is hidden.
  if (tabShown && !AValue->GetTabVisible()) {
    // At design time the neighbour is taken even if its tab is hidden or it is disabled. The
    // search goes forward first, then back, without wrapping: of pages 0 to 2, page 1 is followed
    // by 2, and page 2 by 1.
    const bool check = !IsDesigning();
    TkxTabSheet* next = FindNextPage(AValue, true, false, check);
    if (!next) next = FindNextPage(AValue, false, false, check);
    SetActivePage(next == AValue ? nullptr : next);
    return;
  }
  SelectActivePageTab();
}

void TkxPageControlProperties::SelectActivePageTab() {
  update_scope update(this);
  {
    flag_scope setting(FActivePageSetting);
    // A page may be active while its tab is hidden; no tab is selected then.
    SetTabIndex(FActivePage && FActivePage->GetTabVisible() ? IndexOfPage(FActivePage) : -1);
  }
  update.End();
}

// The page control's or the pages' handlers may free the control with its form; the focus moves
// may free the pages.
void TkxPageControlProperties::SwitchActivePage(TkxTabSheet* ASheet) {
  if (ASheet == FActivePage) return;
  detail::tab_control_watch self(QueryTabControl());
  {
    // OnPageChanging may free the new page too.
    detail::object_watch page(ASheet);
    // Asked before any state changes, so a refusal can simply return.
    const bool allowed = DoCanChangePage(ASheet);
    if ((ASheet && !page.alive()) || !self.alive() || !allowed) return;
  }
  // From here the sheets' OnShow and OnHide are queued. Each way out with a living control must
  // unlock again; when the control is gone, its lock count went with it.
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
      detail::component_watch page(ASheet);
      // The focus moves from the inner control to the old page while that page is still visible
      // and active, so exit handlers run before anything is switched.
      form->SetActiveControl(FActivePage);
      if (!self.alive()) return;
      // The focus did not stay on the old page, or the new page was freed: the switch is given up.
      // The tab may already have been selected, so the selection is put back to the old page.
      if (form->GetActiveControl() != FActivePage || (ASheet && !page.alive())) {
        SelectActivePageTab();
        LockEvents(false);
        return;
      }
    }
    TWinControl* focusTarget = nullptr;
    // Only a focus that was inside the old page is carried over. The new sheet gets it if it is
    // enabled and the control and its parent can take the focus, otherwise the control does. The
    // sheet itself is not asked, as it has yet to be shown.
    if (ASheet && focusInPage) {
      TWinControl* parent = control->GetParent();
      focusTarget = ASheet->GetEnabled() && control->GetVisible() && control->GetEnabled() && parent &&
                            parent->CanFocus()
                        ? static_cast<TWinControl*>(ASheet)
                        : control;
    }
    TkxTabSheet* old = FActivePage;
    // Set before the visibility changes, so code that runs during them already finds the new page
    // active.
    FActivePage = ASheet;
    // The pages' OnHide, OnShow and OnResize may free the control, its form or the new page.
    detail::component_watch page(ASheet);
    if (old) old->SetVisible(false);
    if (!self.alive()) return;
    if (ASheet && page.alive()) {
      // Its window, made as it shows, raises its OnResize.
      ASheet->BringToFront();
      ASheet->SetVisible(true);
      if (!self.alive()) return;
      if (page.alive()) ASheet->Invalidate();
    }
    // A freed sheet must not be used as the focus target; the control as target is not affected.
    if (focusTarget == ASheet && !page.alive()) focusTarget = nullptr;
    if (focusTarget && focusTarget->CanFocus()) {
      form->SetActiveControl(focusTarget);
      // The focus goes on to the first control in the page only if the page really received it.
      if (self.alive() && form->GetActiveControl() == ASheet) ASheet->SelectFirst();
    }
  } catch (...) {
    // An exception raised by the queued handlers is swallowed here, so that the first one is the
    // one passed on.
    try {
      if (self.alive()) LockEvents(false);
    } catch (...) {
    }
    throw;
  }
  if (!self.alive()) return;
  // Releasing the outermost lock sends the queued events in the order they arose, the old page's
  // OnHide before the new page's OnShow. The page change is reported only after them.
  LockEvents(false);
  if (!self.alive()) return;
  DoPageChange();
  if (self.alive()) SetModified();
}

// A handler that freed the control or the new page refuses the change.
bool TkxPageControlProperties::DoCanChangePage(TkxTabSheet* ANewPage) {
  bool allow = true;
  detail::tab_control_watch control(QueryTabControl());
  detail::component_watch page(ANewPage);
  DoPageChanging(ANewPage, allow);
  return allow && control.alive() && (!ANewPage || page.alive());
}

void TkxPageControlProperties::DoPageChanging(TkxTabSheet* ANewPage, bool& AAllowChange) {
  // While updates are locked nobody is asked, and the caller's default of true lets the change
  // pass.
  if (!UpdatesLocked()) InvokeEvent(FOnPageChanging, this, ANewPage, AAllowChange);
}

// Calls the base version by name: the override in this class would run SyncActivePage again.
void TkxPageControlProperties::DoPageChange() { TkxCustomTabControlProperties::NotifyTabChange(); }

bool TkxPageControlProperties::AskCanChange(int ANewTabIndex) {
  if (!TkxCustomTabControlProperties::AskCanChange(ANewTabIndex)) return false;
  // Selecting no tab needs no consent for a page; -1 must also not reach GetPages, which would
  // raise.
  return ANewTabIndex == -1 || DoCanChangePage(GetPages(ANewTabIndex));
}

// A selected tab makes its page the active page before OnChange is raised.
void TkxPageControlProperties::NotifyTabChange() {
  detail::tab_control_watch control(QueryTabControl());
  // The update lock keeps DoPageChanging from raising OnPageChanging while the page merely follows
  // the tab. It is cancelled, not ended, and the base class then reports the change.
  BeginUpdate();
  try {
    SyncActivePage();
  } catch (...) {
    if (control.alive()) CancelUpdate();
    throw;
  }
  if (!control.alive()) return;
  CancelUpdate();
  TkxCustomTabControlProperties::NotifyTabChange();
}

void TkxPageControlProperties::SyncActivePage() {
  // An index outside the list, such as -1 for no tab, clears the active page.
  SetActivePage(FTabIndex >= 0 && FTabIndex < GetPageCount() ? GetPages(FTabIndex) : nullptr);
}

void TkxPageControlProperties::LockEvents(bool ALock) {
  if (ALock) {
    ++FLockCount;
    return;
  }
  // Locks nest: after two locks the first release only lowers the count from 2 to 1, and the
  // second sends the events. A release without a lock is ignored.
  if (FLockCount == 0 || --FLockCount > 0) return;
  std::vector<TEventInfo> events;
  // The queue is emptied before any handler runs, so a handler that switches pages again fills a
  // fresh queue and does not disturb the loop below.
  events.swap(FLockedEvents);
  // A handler may free the control or a sheet whose event still waits.
  detail::tab_control_watch control(QueryTabControl());
  // A list builds each watch in place and does not move it as more are added.
  std::list<detail::component_watch> senders;
  for (const TEventInfo& info : events) senders.emplace_back(static_cast<TkxTabSheet*>(info.Sender));
  auto sender = senders.begin();
  for (const TEventInfo& info : events) {
    // The watches are in the same order as the events, so the iterator advances with each event,
    // including one whose sheet is gone and is skipped.
    if ((sender++)->alive()) info.Event(info.Sender);
    if (!control.alive()) return;
  }
}

void TkxPageControlProperties::AddLockedEvent(TkxTabSheet* ASender, const TNotifyEvent& AEvent) {
  FLockedEvents.push_back({AEvent, ASender});
}

void TkxPageControlProperties::DropLockedEvents(TkxTabSheet* ASender) {
  // Keeps the queue from holding a pointer to a sheet that is being destroyed.
  std::erase_if(FLockedEvents, [ASender](const TEventInfo& AInfo) { return AInfo.Sender == ASender; });
}

// The new tab is laid out at once, which raises the program's drawing and image handlers: one may
// free the control (and the sheet with it) or the sheet.
bool TkxPageControlProperties::AddPage(TkxTabSheet* ASheet) {
  // False means the control was freed. A freed sheet alone still gives true, so callers must test
  // the sheet themselves.
  TkxPageControl* control = GetPageControl();
  const detail::component_watch alive(control), page(ASheet);
  // A control that has a parent gets its window first, so whatever that raises happens before the
  // lists are touched.
  if (control->GetParent() || control->GetParentWindow()) control->HandleNeeded();
  if (!alive.alive()) return false;
  if (!page.alive()) return true;
  // Until the tab is linked to the sheet, pages and tabs do not match; ImageListChanged leaves the
  // tabs alone while this is set.
  FPageInserting = true;
  // The page goes in ahead of its tab, so a layout raised by AddObject already finds a page at the
  // new tab's index.
  FPages.push_back(ASheet);
  ASheet->FPageControl = control;
  ASheet->SetParentDirect(control);
  try {
    GetTabs()->AddObject(ASheet->GetCaption(), ASheet);
  } catch (...) {
    if (alive.alive()) FPageInserting = false;
    throw;
  }
  if (!alive.alive()) return false;
  FPageInserting = false;
  if (!page.alive()) return true;
  // Both lists were appended to, so the new tab is the last one.
  ASheet->FTab = GetTabs()->GetTabs(GetTabs()->GetCount() - 1);
  MirrorPageOnTab(ASheet);
  return alive.alive();
}

void TkxPageControlProperties::DropPage(TkxTabSheet* ASheet) {
  const int index = IndexOfPage(ASheet);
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
  // The page's OnHide and the page change's handlers may free the page, the control or the form.
  const detail::component_watch sheet(ASheet);
  const detail::component_watch control(GetPageControl());
  // The successor must be found while the sheet is still in FPages, since FindNextPage starts from
  // its index. When an inactive sheet leaves, the successor is simply the page already active.
  TkxTabSheet* next = FActivePage;
  if (ASheet == FActivePage) {
    const bool check = !IsDesigning();
    next = FindNextPage(ASheet, true, false, check);
    if (!next) next = FindNextPage(ASheet, false, false, check);
    if (next == ASheet) next = nullptr;
  }
  FPages.erase(FPages.begin() + index);
  GetTabs()->Delete(index);
  if (!control.alive()) return;
  if (sheet.alive()) ASheet->FTab = nullptr;
  // The page leaves hidden and inactive whether or not its successor is accepted.
  if (ASheet == FActivePage) {
    // Cleared before the sheet is hidden, so the later switch has no old page to hide and a
    // refusal cannot leave this one active.
    FActivePage = nullptr;
    if (sheet.alive()) ASheet->SetVisible(false);
    if (!control.alive()) return;
  }
  // The old index may now mean another tab, so it is cleared directly, without asking. With page 2
  // active and page 0 dropped, the selection then goes to 1.
  FTabIndex = -1;
  if (next && next == FActivePage)
    SelectActivePageTab();
  else
    SetActivePage(next);
  // A successor refused leaves no page and no tab selected: the tabs are laid out without their
  // main tab (the navigator's close button then has nothing to close).
  if (control.alive() && !FActivePage) Changed(pctHard);
  if (!sheet.alive()) return;
  // The links go last: the OnHide raised above still needs the control to find its event lock.
  ASheet->FPageControl = nullptr;
  ASheet->SetParentDirect(nullptr);
}

// The selected tab follows the active page; nothing is asked or told, as the selection does not
// change.
void TkxPageControlProperties::MovePage(TkxTabSheet* ASheet, int ANewIndex) {
  // The new index is the place the page ends up at, counted after its removal: moving 0 to 2 in A
  // B C D gives B C A D. The range is not tested here; SetPageIndex does that.
  const int index = IndexOfPage(ASheet);
  if (index < 0 || index == ANewIndex) return;
  update_scope update(this);
  FPages.erase(FPages.begin() + index);
  FPages.insert(FPages.begin() + ANewIndex, ASheet);
  GetTabs()->Move(index, ANewIndex);
  ASheet->FTab = GetTabs()->GetTabs(ANewIndex);
  FTabIndex = FActivePage && FActivePage->GetTabVisible() ? IndexOfPage(FActivePage) : -1;
  MirrorPageOnTab(ASheet);
  UpdateTabOrders();
  update.End();
}

// Each change may lay the tabs out, which raises the program's handlers: one that frees the control
// or the sheet ends the mirroring.
void TkxPageControlProperties::MirrorPageOnTab(TkxTabSheet* ASheet) {
  // While loading, the values stay on the sheet alone; UpdateTabs can copy them for all pages
  // afterwards.
  if (IsLoading() || !ASheet->FTab) return;
  const detail::tab_control_watch control(QueryTabControl());
  const detail::component_watch sheet(ASheet);
  // The tab link is tested too, because a handler may take the sheet out of the control without
  // freeing either, and DropPage then clears FTab.
  const auto lives = [&] { return control.alive() && sheet.alive() && ASheet->FTab; };
  TkxTab* tab = ASheet->FTab;
  tab->SetAllowCloseButton(ASheet->FAllowCloseButton);
  if (!lives()) return;
  tab->SetCaption(ASheet->GetCaption());
  if (!lives()) return;
  tab->SetEnabled(ASheet->GetEnabled());
  if (!lives()) return;
  tab->SetImageIndex(ASheet->FImageIndex);
  if (!lives()) return;
  tab->SetHighlighted(ASheet->FHighlighted);
  if (!lives()) return;
  // Hiding the active page's tab lets the layout select the tab now in its place; when it finds
  // none, or that is refused, the page goes with its tab.
  tab->SetVisible(ASheet->FTabVisible);
  if (!lives()) return;
  // The layout may already have made another page active; the selection is set here only if this
  // one still is.
  if (ASheet == FActivePage && ASheet->FTab)
    SetTabIndex(ASheet->FTabVisible ? IndexOfPage(ASheet) : -1);
}

void TkxPageControlProperties::UpdateTabs() {
  for (TkxTabSheet* sheet : std::vector<TkxTabSheet*>(FPages)) MirrorPageOnTab(sheet);
}

void TkxPageControlProperties::UpdateTabOrders() {
  if (IsDestroying()) return;
  for (int i = 0; i < GetPageCount(); ++i) FPages[static_cast<std::size_t>(i)]->SetTabOrder(i);
}

bool TkxPageControlProperties::IsTabCloseAllowed(TkxTab* ATab) {
  // DropPage removes the page before its tab, so for a moment there is one tab too many. A tab
  // without a page at its index cannot be closed.
  const int index = ATab->GetIndex();
  return index >= 0 && index < GetPageCount() && GetPages(index)->GetAllowCloseButton();
}

void TkxPageControlProperties::RelocateTab(int ACurIndex, int ANewIndex) {
  // Goes through the sheet, whose setter checks the range and moves page and tab together.
  GetPages(ACurIndex)->SetPageIndex(ANewIndex);
}

void TkxPageControlProperties::ImageListChanged(TObject* ASender) {
  // The sheet keeps the image index asked for, and each linked tab is given it again when an image
  // list changes.
  if (!FPageInserting && !IsDestroying())
    for (TkxTabSheet* sheet : FPages)
      if (sheet->FTab) sheet->FTab->SetImageIndex(sheet->FImageIndex);
  TkxCustomTabControlProperties::ImageListChanged(ASender);
}

// -1 when a handler raised as the page is added freed the control or the page.
int TkxPageControlProperties::CreateNewTab() {
  TkxTabSheet* sheet = FTabSheetClass.Create(nullptr);
  const detail::component_watch control(GetPageControl()), page(sheet);
  sheet->SetPageControl(GetPageControl());
  if (!control.alive()) {
    // The sheet was created without an owner, so it has to be freed here when the control is gone.
    if (page.alive()) sheet->Free();
    return -1;
  }
  if (!page.alive()) return -1;
  const int index = sheet->GetPageIndex();
  // The new page's image index equals its position: a third page gets image 2.
  sheet->SetImageIndex(index);
  return index;
}

// The page leaves the control before it is freed: the page change that follows raises handlers
// that may free the page, the control or the form, and a page already being freed would be freed
// by its form a second time.
void TkxPageControlProperties::DoCloseTab(int AIndex) {
  TkxTabSheet* page = GetPages(AIndex);
  detail::component_watch watch(page);
  page->SetPageControl(nullptr);
  if (watch.alive()) page->Free();
}

void TkxPageControlProperties::GetDefaultTabHint(TkxTab* ATab, bool& ACanShow, String& AHint) {
  const int index = ATab->GetIndex();
  // The sheet's own hint takes precedence; an empty one falls through to the inherited default.
  if (index >= 0 && index < GetPageCount() && !GetPages(index)->GetTabHint().empty()) {
    AHint = GetPages(index)->GetTabHint();
    ACanShow = true;
    return;
  }
  TkxCustomTabControlProperties::GetDefaultTabHint(ATab, ACanShow, AHint);
}

// --- tab sheets --------------------------------------------------------------------------------------------

TkxTabSheet::TkxTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  // The sheet can hold controls, and it is also hidden in the designer while not visible. It
  // starts hidden and shows once it becomes the active page.
  FControlStyle += TControlStyle{csAcceptsControls, csNoDesignVisible};
  FVisible = false;
  SetAlign(alClient);
  FTabStop = false;
}

void TkxTabSheet::BeforeDestruction() {
  kxNilObjectLinks(this);
  // Leaves the control while the object is still whole, since DropPage may hide it and raise its
  // OnHide. The control is kept in a local because FPageControl is null after leaving.
  if (TkxPageControl* control = FPageControl) {
    // Leaving may hold back its own OnHide.
    detail::component_watch watch(control);
    SetPageControl(nullptr);
    if (watch.alive()) control->GetProperties()->DropLockedEvents(this);
  }
  TCustomControl::BeforeDestruction();
}

void TkxTabSheet::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  // Without these class styles Windows does not repaint the whole sheet whenever its size changes.
  AParams.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TkxTabSheet::SetPageControl(TkxPageControl* AValue) {
  if (FPageControl == AValue) return;
  // The old control is left before the new one is joined, so a sheet is in at most one page list.
  if (FPageControl) FPageControl->GetProperties()->DropPage(this);
  if (!AValue) return;
  TkxPageControlProperties* properties = AValue->GetProperties();
  const detail::component_watch self(this);
  // AddPage also gives true when only the sheet was freed, hence the second test.
  if (!properties->AddPage(this) || !self.alive()) return;
  // A page with a visible tab becomes active when no other page is. During loading this is
  // skipped, so the order in which pages arrive does not decide the active page.
  if (!AValue->GetComponentState().Contains(csLoading) && !properties->GetActivePage() && FTabVisible)
    properties->SetActivePage(this);
}

void TkxTabSheet::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  auto* control = dynamic_cast<TkxPageControl*>(AParent);
  // Only a page control or null is accepted as parent. Abort raises a silent exception, so the
  // sheet stays where it was.
  if (AParent && !control) Abort();
  SetPageControl(control);
}

int TkxTabSheet::GetPageIndex() const {
  return FPageControl ? FPageControl->GetProperties()->IndexOfPage(this) : -1;
}

void TkxTabSheet::SetPageIndex(int AValue) {
  if (!FPageControl) return;
  TkxPageControlProperties* properties = FPageControl->GetProperties();
  // With three pages 0 to 2 are valid; 3 raises the page index error, which names the highest
  // valid index, and -1 the general list error.
  const int last = properties->GetPageCount() - 1;
  if (AValue > last) throw EListError(kxTranslatedResString(&skxPCPageIndexError), {AValue, last});
  if (AValue < 0) throw EListError(u"List index out of bounds (%d)", {AValue});
  properties->MovePage(this, AValue);
}

int TkxTabSheet::GetTabIndex() const { return FPageControl && FTab ? FTab->GetVisibleIndex() : -1; }

void TkxTabSheet::Mirror() {
  if (FPageControl) FPageControl->GetProperties()->MirrorPageOnTab(this);
}

void TkxTabSheet::SetTabVisible(bool AValue) {
  if (FTabVisible == AValue) return;
  FTabVisible = AValue;
  Mirror();
  if (AValue && FPageControl) {
    TkxPageControlProperties* properties = FPageControl->GetProperties();
    // SetPageControl does not activate a page whose tab is hidden, so a sole page is made active
    // here once its tab shows. With two or more pages, showing a tab does not change the active
    // page from here.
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
  // Follows whether the sheet is really showing, not its Visible property, so showing or hiding a
  // parent raises the events as well.
  if (GetShowing())
    DoShow();
  else
    DoHide();
}

namespace {
void fire_sheet_event(TkxTabSheet* ASheet, TkxPageControl* AControl, const TNotifyEvent& AEvent) {
  if (!AEvent) return;
  // During a page switch the event is only queued, and LockEvents raises it when the switch is
  // done.
  if (AControl && AControl->GetProperties()->EventsLocked()) {
    AControl->GetProperties()->AddLockedEvent(ASheet, AEvent);
    return;
  }
  try {
    AEvent(ASheet);
  } catch (...) {
    // The exception is handed to the application, so a failing handler does not break off the
    // visibility change that raised it. Without an application object it goes on to the caller.
    if (!Application) throw;
    Application->HandleException(ASheet);
  }
}
} // namespace

void TkxTabSheet::DoShow() { fire_sheet_event(this, FPageControl, FOnShow); }

void TkxTabSheet::DoHide() { fire_sheet_event(this, FPageControl, FOnHide); }

// --- painting of a sheet -----------------------------------------------------------------------------------

bool TkxTabSheet::PaintsNatively() const {
  TkxPCCustomPainter* painter = FPageControl ? FPageControl->GetPainter() : nullptr;
  return painter && painter->CanPaintNatively();
}

// The page control paints what pages show behind them, in its own coordinates.
void TkxTabSheet::WMEraseBkgnd(TWMEraseBkgnd& AMessage) {
  // A nonzero result tells Windows that the background has been erased.
  AMessage.Result = 1;
  if (!FPageControl || !AMessage.DC) {
    TCustomControl::WMEraseBkgnd(AMessage);
    return;
  }
  if (PaintsNatively()) {
    FPageControl->GetPainter()->PaintNativeTabSheetBackground(AMessage.DC, this);
    return;
  }
  // The origin is shifted so that the control's drawing lands in the right place on the sheet.
  // With an offset of 4, 24 the control's point 10, 30 falls on the sheet's 6, 6.
  const TRect offset = FPageControl->GetViewInfo()->PageClientRectOffset();
  POINT origin{};
  GetWindowOrgEx(AMessage.DC, &origin);
  SetWindowOrgEx(AMessage.DC, origin.x + offset.Left, origin.y + offset.Top, nullptr);
  try {
    FPageControl->PaintPageBackground(AMessage.DC);
  } catch (...) {
    // The device context belongs to the sender, so its origin is restored on failure as well.
    SetWindowOrgEx(AMessage.DC, origin.x, origin.y, nullptr);
    throw;
  }
  SetWindowOrgEx(AMessage.DC, origin.x, origin.y, nullptr);
}

// The border around the client area, where the sheet has one, shows the themed pane too.
void TkxTabSheet::WMNCPaint(TMessage& AMessage) {
  if (!PaintsNatively() || !HandleAllocated()) {
    DefaultHandler(AMessage);
    return;
  }
  HDC dc = GetWindowDC(GetHandle());
  const int b = FBorderWidth;
  // The window device context covers the whole window, so the client area is cut out of it. A
  // sheet of 200 by 100 with a border of 2 excludes 2, 2 to 198, 98 and leaves a frame 2 pixels
  // wide; with no border nothing is left to paint.
  ExcludeClipRect(dc, b, b, FWidth - b, FHeight - b);
  FPageControl->GetPainter()->PaintNativeTabSheetBackground(dc, this);
  ReleaseDC(GetHandle(), dc);
  AMessage.Result = 0;
}

void TkxTabSheet::CMColorChanged(TMessage& AMessage) {
  TCustomControl::CMColorChanged(AMessage);
  // The tab is told as well, so that the tabs are laid out again with the new colour.
  if (FTab && FPageControl) FPageControl->GetProperties()->GetTabs()->Changed(FTab, tcLayout);
  // Invalidate covers only the client area, so the border is repainted by a message of its own; 1
  // stands for the whole frame.
  if (FBorderWidth > 0 && HandleAllocated()) SendMessageW(GetHandle(), WM_NCPAINT, 1, 0);
  Invalidate();
}

void TkxTabSheet::CMParentColorChanged(TMessage& AMessage) {
  TCustomControl::CMParentColorChanged(AMessage);
  // An inherited colour needs the same three steps as the sheet's own: tab, border and client
  // area.
  if (FTab && FPageControl) FPageControl->GetProperties()->GetTabs()->Changed(FTab, tcLayout);
  if (FBorderWidth > 0 && HandleAllocated()) SendMessageW(GetHandle(), WM_NCPAINT, 1, 0);
  Invalidate();
}

void TkxTabSheet::CMInvalidate(TMessage& AMessage) {
  if (!FPageControl) {
    TCustomControl::CMInvalidate(AMessage);
    return;
  }
  // The inherited handler is not called for a sheet in a page control. One without a window, or
  // being destroyed, has nothing to redraw.
  if (HandleAllocated() && !GetComponentState().Contains(csDestroying))
    kxInvalidateControlArea(this, AMessage.WParam == 0, FPageControl->RedrawOnResizeNeeded());
}
