// The page control: its published settings, the active page by index, its view info's page
// colours, docking a control onto a page of its own, and controls dropped on it in a designer.

#include "foundation/kxGraphics.h"
#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/Forms.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TkxPageControl) {
  using P = TkxPageControl;
  // The cast fixes the member type, so the property is published with the page control's own
  // properties class.
  C.Property(u"Properties", static_cast<TkxPageControlProperties* (P::*)() const>(&P::GetProperties),
             &P::SetProperties);
  C.Property(u"LookAndFeel", &P::GetLookAndFeel, &P::SetLookAndFeel);
  // The default only tells the form writer which value to leave out; it doesn't set the field, so
  // it has to agree with the value a new control starts with.
  C.Property(u"Focusable", &P::GetFocusable, &P::SetFocusable).Default(true);
  C.Property(u"TabSlants", &P::GetTabSlants, &P::SetTabSlants);
  // Properties marked Stored(false) can be read and set by name but aren't written to the form
  // file.
  C.Property(u"ActivePage", &P::GetActivePage, &P::SetActivePage).Stored(false);
  C.Property(u"HideTabs", &P::GetHideTabs, &P::SetHideTabs).Stored(false);
  C.Property(u"HotTrack", &P::GetHotTrack, &P::SetHotTrack).Stored(false);
  C.Property(u"ImageBorder", &P::GetImageBorder, &P::SetImageBorder).Stored(false);
  C.Property(u"Images", &P::GetImages, &P::SetImages).Stored(false);
  C.Property(u"MultiLine", &P::GetMultiLine, &P::SetMultiLine).Stored(false);
  C.Property(u"NavigatorPosition", &P::GetNavigatorPosition, &P::SetNavigatorPosition).Stored(false);
  C.Property(u"Options", &P::GetOptions, &P::SetOptions).Stored(false);
  C.Property(u"OwnerDraw", &P::GetOwnerDraw, &P::SetOwnerDraw).Stored(false);
  C.Property(u"RaggedRight", &P::GetRaggedRight, &P::SetRaggedRight).Stored(false);
  C.Property(u"Rotate", &P::GetRotate, &P::SetRotate).Stored(false);
  C.Property(u"MaxRotatedTabWidth", &P::GetMaxRotatedTabWidth, &P::SetMaxRotatedTabWidth).Stored(false);
  C.Property(u"ScrollOpposite", &P::GetScrollOpposite, &P::SetScrollOpposite).Stored(false);
  C.Property(u"ShowFrame", &P::GetShowFrame, &P::SetShowFrame).Stored(false);
  C.Property(u"Style", &P::GetStyle, &P::SetStyle).Stored(false);
  C.Property(u"TabHeight", &P::GetTabHeight, &P::SetTabHeight).Stored(false);
  C.Property(u"TabPosition", &P::GetTabPosition, &P::SetTabPosition).Stored(false);
  C.Property(u"TabWidth", &P::GetTabWidth, &P::SetTabWidth).Stored(false);
  C.Property(u"OnNew", &P::GetOnNew, &P::SetOnNew).Stored(false);
  C.Property(u"OnCanClose", &P::GetOnCanClose, &P::SetOnCanClose);
  C.Property(u"OnCanCloseEx", &P::GetOnCanCloseEx, &P::SetOnCanCloseEx);
  C.Property(u"OnChange", &P::GetOnChange, &P::SetOnChange);
  C.Property(u"OnDrawTab", &P::GetOnDrawTab, &P::SetOnDrawTab);
  C.Property(u"OnDrawTabEx", &P::GetOnDrawTabEx, &P::SetOnDrawTabEx);
  C.Property(u"OnGetImageIndex", &P::GetOnGetImageIndex, &P::SetOnGetImageIndex);
  C.Property(u"OnGetTabHint", &P::GetOnGetTabHint, &P::SetOnGetTabHint);
  C.Property(u"OnNewTabButtonClick", &P::GetOnNewTabButtonClick, &P::SetOnNewTabButtonClick);
  C.Property(u"OnNewTabCreate", &P::GetOnNewTabCreate, &P::SetOnNewTabCreate);
  C.Property(u"OnPageChanging", &P::GetOnPageChanging, &P::SetOnPageChanging);
  C.Property(u"OnPaintDragImage", &P::GetOnPaintDragImage, &P::SetOnPaintDragImage);
  C.Message(CM_DOCKNOTIFICATION, &P::CMDockNotification);
  C.Message(CM_CONTROLLISTCHANGE, &P::CMControlListChange);
}
KX_CLASS_INFO(TkxPageControlViewInfo) {}

// --- the view info -----------------------------------------------------------------------------------------

TkxPageControlProperties* TkxPageControlViewInfo::GetProperties() const {
  // The cast holds because TkxPageControl::GetPropertiesClass names this class; a descendant's
  // properties class has to derive from it.
  return static_cast<TkxPageControlProperties*>(TkxCustomTabControlViewInfo::GetProperties());
}

TkxTabSheet* TkxPageControlViewInfo::GetActivePage() const { return GetProperties()->GetActivePage(); }

// Needs an active page, so ask IsActivePageColored first: it answers false when there is none.
TColor TkxPageControlViewInfo::GetActivePageColor() { return GetActivePage()->GetColor(); }

bool TkxPageControlViewInfo::IsActivePageColored() {
  TkxTabSheet* page = GetActivePage();
  return page && !page->GetParentColor();
}

// A colour from the inherited method wins, and only clDefault goes on to the page's own. The new
// tab button has no page, so it must be ruled out before GetPages is called. The page is found by
// the tab's own index, not by ATabVisibleIndex, which counts view infos. A page that takes its
// parent's colour leaves clDefault in place.
TColor TkxPageControlViewInfo::GetTabColor(int ATabVisibleIndex) {
  const TColor color = TkxCustomTabControlViewInfo::GetTabColor(ATabVisibleIndex);
  TkxTabViewInfo* tab = GetTabsViewInfo()->GetViewInfo(ATabVisibleIndex);
  if (color != clDefault || !tab->FTab || tab->FTab->IsNewTabButton()) return color;
  if (!GetOptions().Contains(pcoUsePageColorForTab) && !GetPainter()->UsesPageColorForTabs()) return color;
  TkxTabSheet* page = GetProperties()->GetPages(tab->GetIndex());
  return page->GetParentColor() ? color : page->GetColor();
}

// --- the control -------------------------------------------------------------------------------------------

TkxPageControl::TkxPageControl(TComponent* AOwner) : TkxCustomTabControl(AOwner) {}

void TkxPageControl::AfterConstruction() {
  TkxCustomTabControl::AfterConstruction();
  // The properties' event is routed through this control, so that PropertiesPageChanging can guard
  // the user's handler against nested changes.
  GetProperties()->SetOnPageChanging(TkxPageChangingEvent(this, &TkxPageControl::PropertiesPageChanging));
}

TkxCustomTabControlPropertiesClass TkxPageControl::GetPropertiesClass() {
  return TkxPageControlProperties::StaticClass();
}

TkxCustomTabControlViewInfoClass TkxPageControl::GetViewInfoClass() {
  return TkxPageControlViewInfo::StaticClass();
}

int TkxPageControl::GetActivePageIndex() const {
  TkxTabSheet* page = GetActivePage();
  return page ? page->GetPageIndex() : -1;
}

// An index outside the pages clears the active page instead of raising, so the -1 that
// GetActivePageIndex gives for no page can be set back.
void TkxPageControl::SetActivePageIndex(int AValue) {
  SetActivePage(AValue < 0 || AValue >= GetPageCount() ? nullptr : GetPages(AValue));
}

// Counts the tab view infos, not the pages as GetPageCount does.
int TkxPageControl::GetTabCount() { return GetViewInfo()->GetTabsViewInfo()->ViewInfoCount(); }

void TkxPageControl::SelectNextPage(bool AGoForward, bool ACheckTabVisible) {
  TkxTabSheet* page = FindNextPage(GetActivePage(), AGoForward, ACheckTabVisible);
  if (page && page != GetActivePage()) SetActivePage(page);
}

// Pages are reported in page index order, which is the order a form file stores them in.
void TkxPageControl::GetChildren(TGetChildProc AProc, TComponent*) {
  for (int i = 0; i < GetPageCount(); ++i) AProc(GetPages(i));
}

void TkxPageControl::SetChildOrder(TComponent* AChild, int AOrder) {
  // Only sheets have a place among the pages; the order of another child is ignored.
  if (auto* sheet = dynamic_cast<TkxTabSheet*>(AChild)) sheet->SetPageIndex(AOrder);
}

void TkxPageControl::RequestLayout() {
  TkxCustomTabControl::RequestLayout();
  if (TkxTabSheet* page = GetActivePage()) page->Invalidate();
}

void TkxPageControl::Loaded() {
  TkxPageControlProperties* properties = GetProperties();
  // Holds back updates while the tabs are brought in line with the loaded pages. Either EndUpdate
  // or CancelUpdate has to match this call, so the catch block cancels before it rethrows.
  properties->BeginUpdate();
  try {
    TkxCustomTabControl::Loaded();
    properties->UpdateTabs();
    TkxTabSheet* active = properties->GetActivePage();
    // At run time a form saved with a disabled active page opens with no page active, unless
    // access to disabled tabs is allowed. In a designer the page stays active.
    if (!IsDesigning() && active && !active->GetEnabled() && !properties->GetAllowDisabledTabAccess())
      properties->SetActivePage(nullptr);
  } catch (...) {
    properties->CancelUpdate();
    throw;
  }
  properties->EndUpdate();
}

void TkxPageControl::ShowControl(TControl* AControl) {
  auto* sheet = dynamic_cast<TkxTabSheet*>(AControl);
  // A sheet is activated only if it is one of this control's own pages; the inherited call runs in
  // either case.
  if (sheet && sheet->GetPageControl() == this) SetActivePage(sheet);
  TkxCustomTabControl::ShowControl(AControl);
}

void TkxPageControl::PropertiesPageChanging(TObject*, TkxTabSheet* ANewPage, bool& AAllowChange) {
  if (!FOnPageChanging) return;
  // A page change started from within the handler is refused. If the handler for page 1 sets page
  // 2, the nested call finds the count at 1 and disallows page 2, while page 1 still depends on
  // what the handler answers. Without a handler the method has already returned, so nothing is
  // refused.
  if (FChangeEventLockCount > 0) {
    AAllowChange = false;
    return;
  }
  detail::component_watch self(this);
  ++FChangeEventLockCount;
  try {
    FOnPageChanging(this, ANewPage, AAllowChange);
  } catch (...) {
    // The count is a field of this control, so it is lowered only if the handler left the control
    // alive; otherwise it would be written to freed memory.
    if (self.alive()) --FChangeEventLockCount;
    throw;
  }
  if (self.alive()) --FChangeEventLockCount;
}

// In a designer a control dropped on the pages' strip belongs on the parent, where it was dropped.
void TkxPageControl::CMControlListChange(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  auto* control = reinterpret_cast<TControl*>(AMessage.WParam);
  // LParam is 0 when a control is being removed, which needs no move. Sheets are the control's
  // proper children and stay.
  if (!IsDesigning() || AMessage.LParam == 0 || !control || dynamic_cast<TkxTabSheet*>(control) || !GetParent())
    return;
  // The bounds are read before the parent changes and then shifted by this control's position: a
  // control at (10, 5) on a page control at (100, 50) lands at (110, 55) on the parent, its size
  // kept.
  const TRect r = control->GetBoundsRect();
  control->SetParent(GetParent());
  control->SetBounds(r.Left + GetLeft(), r.Top + GetTop(), r.Width(), r.Height());
}

// --- docking -----------------------------------------------------------------------------------------------

TkxTabSheet* TkxPageControl::GetPageFromDockClient(TControl* AClient) const {
  // A docked client is known by two things: this control is its host dock site, and it is the
  // first control on its page. A control placed on a page in the ordinary way fails the first
  // test, so the docking code leaves it alone.
  if (!AClient || AClient->GetHostDockSite() != this) return nullptr;
  for (int i = 0; i < GetPageCount(); ++i) {
    TkxTabSheet* page = GetPages(i);
    if (page->GetControlCount() > 0 && page->GetControl(0) == AClient) return page;
  }
  return nullptr;
}

TControl* TkxPageControl::GetDockClientFromPoint(int X, int Y) {
  const int index = IndexOfTabAt(X, Y);
  if (index < 0) return nullptr;
  TkxTabSheet* page = GetPages(index);
  TControl* client = page->GetControlCount() > 0 ? page->GetControl(0) : nullptr;
  // Checked through GetPageFromDockClient, so the tab of an ordinary page answers null and can't
  // be dragged off or undocked.
  return GetPageFromDockClient(client) ? client : nullptr;
}

// The new page's change, the docking and OnDockDrop raise handlers that may free this control, the
// client, the new sheet or the form: the page is set up only while all of them live.
void TkxPageControl::DockDrop(TDragDockObject* ASource, int X, int Y) {
  TControl* client = ASource->GetControl();
  // A client already docked here gets no second sheet: its page moves to the end and the inherited
  // docking is skipped.
  if (TkxTabSheet* page = GetPageFromDockClient(client)) {
    page->SetPageIndex(GetPageCount() - 1);
    return;
  }
  auto* sheet = NewObject<TkxTabSheet>(this);
  const detail::component_watch self(this), docked(client), page(sheet);
  const auto all_live = [&] { return self.alive() && docked.alive() && page.alive(); };
  // DoAddDockClient reads this field to learn which sheet takes the client. It has to be null
  // again once the docking ends, or a client added later would land on this sheet.
  FNewDockSheet = sheet;
  try {
    if (auto* form = dynamic_cast<TCustomForm*>(client)) sheet->SetCaption(form->GetCaption());
    sheet->SetPageControl(this);
    if (all_live()) TkxCustomTabControl::DockDrop(ASource, X, Y);
  } catch (...) {
    if (self.alive()) FNewDockSheet = nullptr;
    // The sheet never got its client, so it is removed, unless a handler has already freed it.
    if (page.alive()) sheet->Free();
    throw;
  }
  if (!self.alive()) return;
  FNewDockSheet = nullptr;
  if (!all_live()) return;
  // Showing the tab and activating the page can each run handlers, so the watches are asked again
  // before the client or the sheet is used. The last step touches only the client and so asks for
  // that one alone.
  sheet->SetTabVisible(client->GetVisible());
  if (all_live() && client->GetVisible()) SetActivePage(sheet);
  if (docked.alive()) client->SetAlign(alClient);
}

void TkxPageControl::DockOver(TDragDockObject* ASource, int X, int Y, TDragState AState, bool& AAccept) {
  const TPoint origin = ClientToScreen(TPoint(0, 0));
  // The dock rectangle is the whole control in screen coordinates: at (200, 100) with size 300 by
  // 150 it is (200, 100, 500, 250). It is set before the inherited call, which can still replace
  // it.
  ASource->SetDockRect(TRect(origin.X, origin.Y, origin.X + GetWidth(), origin.Y + GetHeight()));
  TkxCustomTabControl::DockOver(ASource, X, Y, AState, AAccept);
}

void TkxPageControl::DoAddDockClient(TControl* AClient, const TRect& ARect) {
  // The sheet is set only while DockDrop runs; a client added at another time takes the inherited
  // way.
  if (FNewDockSheet)
    AClient->SetParent(FNewDockSheet);
  else
    TkxCustomTabControl::DoAddDockClient(AClient, ARect);
}

// The page of a client that left goes, once the next page is shown. The page change's handlers may
// free the page, this control or the form; the page leaves before it is freed, as a closed tab's.
void TkxPageControl::DoRemoveDockClient(TControl* AClient) {
  TkxCustomTabControl::DoRemoveDockClient(AClient);
  // FUndockingPage is set by DoUnDock, so a client removed without it leaves its page in place.
  if (!FUndockingPage || IsDestroying()) return;
  TkxTabSheet* page = FUndockingPage;
  // Cleared before the page change runs its handlers, so that a nested removal doesn't find the
  // same page and free it a second time.
  FUndockingPage = nullptr;
  const detail::component_watch self(this), watch(page);
  SelectNextPage(true, true);
  if (!self.alive() || !watch.alive()) return;
  page->SetPageControl(nullptr);
  if (watch.alive()) page->Free();
}

// OnUnDock may free this control, the client or the form: the client leaves only while both live.
bool TkxPageControl::DoUnDock(TWinControl* ANewTarget, TControl* AClient) {
  const detail::component_watch self(this), client(AClient);
  if (!TkxCustomTabControl::DoUnDock(ANewTarget, AClient) || !self.alive() || !client.alive()) return false;
  // Dropped back on this control, the client stays on its page (DockDrop moves the page).
  if (ANewTarget == this) return true;
  // The page has to be looked up now, while this control is still the client's host dock site;
  // once the client has left, GetPageFromDockClient would answer null. DoRemoveDockClient takes
  // the page from the field.
  FUndockingPage = GetPageFromDockClient(AClient);
  // Undoes the alClient set by DockDrop, so the client doesn't go on filling its next parent.
  AClient->SetAlign(alNone);
  return true;
}

// A client's page takes the first line of its new text as caption and shows its tab while the
// client is visible.
void TkxPageControl::CMDockNotification(TCMDockNotification& AMessage) {
  if (TkxTabSheet* page = GetPageFromDockClient(AMessage.Client)) {
    switch (AMessage.NotifyRec->ClientMsg) {
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(AMessage.NotifyRec->MsgLParam);
      String caption = text ? String(text) : String();
      // Cuts at whichever line break character comes first: "Report\r\nDraft" gives "Report". Only
      // the copy is cut, and the message goes on unchanged to the inherited handler. A null text
      // gives an empty caption.
      const auto end = caption.find_first_of(u"\r\n");
      if (end != String::npos) caption.resize(end);
      page->SetCaption(caption);
      break;
    }
    case CM_VISIBLECHANGED:
      page->SetTabVisible(AMessage.NotifyRec->MsgWParam != 0);
      break;
    default:
      break;
    }
  }
  DispatchInherited(StaticClass(), AMessage);
}

void TkxPageControl::HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::component_watch self(this);
  TkxCustomTabControl::HandleMouseDown(AButton, AShift, X, Y);
  // The second press of a double click is left out, since DblClick undocks the client itself.
  if (!self.alive() || AButton != mbLeft || !GetDockSite() || AShift.Contains(ssDouble)) return;
  // With false the drag begins only once the mouse has moved a little, so a plain click just
  // selects the tab.
  if (TControl* client = GetDockClientFromPoint(X, Y)) client->BeginDrag(false);
}

// OnDblClick may free the control.
void TkxPageControl::DblClick() {
  detail::component_watch self(this);
  TkxCustomTabControl::DblClick();
  // The handle is checked because ScreenToClient would otherwise create a window for a control
  // that has lost its own.
  if (!self.alive() || !GetDockSite() || !HandleAllocated()) return;
  const TPoint p = ScreenToClient(Mouse->GetCursorPos());
  // Docking to no target makes the client float. The cursor position is asked for because a double
  // click event brings no coordinates.
  if (TControl* client = GetDockClientFromPoint(p.X, p.Y)) client->ManualDock(nullptr);
}
