/*
 * Holds the state of one toolbar: its place in a dock or afloat, its visibility, its links, its
 * fonts and bitmaps, and the bars merged into it. A setter stores its value and then passes it on
 * to the bar's window, its dock row or the manager's listeners. Changes of place usually hide the
 * bar, change the dock and show it again, since showing is what makes the window and joins a dock
 * row. While the manager loads, visibility, docking style and dock control are kept in FLoaded
 * fields instead. Handlers run by these steps may free the bar, so weak links are checked before
 * its members are used again.
 */
#include "bars/qxBarBar.h"

#include <algorithm>
#include <utility>

#include "bars/qxBarDockControl.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "bars/qxBarWindowRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/Format.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBar) {
  using B = TqxBar;
  C.Property(u"AllowClose", &B::GetAllowClose, &B::SetAllowClose).Default(true);
  C.Property(u"AllowCustomizing", &B::GetAllowCustomizing, &B::SetAllowCustomizing).Default(true);
  C.Property(u"AllowQuickCustomizing", &B::GetAllowQuickCustomizing, &B::SetAllowQuickCustomizing)
      .Default(true);
  C.Property(u"AllowReset", &B::GetAllowReset, &B::SetAllowReset).Default(true);
  C.Property(u"BorderStyle", &B::GetBorderStyle, &B::SetBorderStyle).Default(bbsSingle);
  C.Property(u"Caption", &B::GetCaption, &B::SetCaption);
  C.Property(u"CaptionButtons", &B::GetCaptionButtons, &B::SetCaptionButtons);
  C.Property(u"Color", &B::GetColor, &B::SetColor).Default(clDefault);
  C.Property(u"DockControl", &B::GetDockControl, &B::SetDockControl);
  C.Property(u"DockedDockControl", &B::GetDockedDockControl, &B::SetDockedDockControl);
  // Stored only without a remembered dock: with one, the getter answers that dock's style and the
  // value would merely repeat it.
  C.Property(u"DockedDockingStyle", &B::GetDockedDockingStyle, &B::SetDockedDockingStyle)
      .Stored([](TObject* ABar) { return static_cast<TqxBar*>(ABar)->GetDockedDockControl() == nullptr; });
  C.Property(u"DockedLeft", &B::GetDockedLeft, &B::SetDockedLeft);
  C.Property(u"DockedTop", &B::GetDockedTop, &B::SetDockedTop);
  // A built-in dock counts as no dock control, so for a bar docked in one the style is the value
  // that records the place.
  C.Property(u"DockingStyle", &B::GetDockingStyle, &B::SetDockingStyle).Stored([](TObject* ABar) {
    return static_cast<TqxBar*>(ABar)->GetDockControl() == nullptr;
  });
  C.Property(u"FloatLeft", &B::GetFloatLeft, &B::SetFloatLeft);
  C.Property(u"FloatTop", &B::GetFloatTop, &B::SetFloatTop);
  C.Property(u"FloatClientWidth", &B::GetFloatClientWidth, &B::SetFloatClientWidth);
  C.Property(u"FloatClientHeight", &B::GetFloatClientHeight, &B::SetFloatClientHeight);
  // Without UseOwnFont the font is just a copy of the manager's, made by CopyManagerFont, and is
  // not stored.
  C.Property(u"Font", &B::GetFont, &B::SetFont).Stored(&B::GetUseOwnFont);
  C.Property(u"Glyph", &B::GetGlyph, &B::SetGlyph);
  C.Property(u"Hidden", &B::GetHidden, &B::SetHidden).Default(false);
  C.Property(u"IsMainMenu", &B::GetIsMainMenu, &B::SetIsMainMenu).Default(false);
  C.Property(u"ItemLinks", &B::GetItemLinks, &B::SetItemLinks);
  C.Property(u"KeyTip", &B::GetKeyTip, &B::SetKeyTip);
  C.Property(u"MultiLine", &B::GetMultiLine, &B::SetMultiLine).Default(false);
  C.Property(u"NotDocking", &B::GetNotDocking, &B::SetNotDocking).Default(TqxBarDockingStyles());
  C.Property(u"OldName", &B::GetOldName, &B::SetOldName);
  C.Property(u"OneOnRow", &B::GetOneOnRow, &B::SetOneOnRow);
  C.Property(u"RotateWhenVertical", &B::GetRotateWhenVertical, &B::SetRotateWhenVertical).Default(true);
  C.Property(u"Row", &B::GetRow, &B::SetRow);
  C.Property(u"ShowMark", &B::GetShowMark, &B::SetShowMark).Default(true);
  C.Property(u"SizeGrip", &B::GetSizeGrip, &B::SetSizeGrip).Default(true);
  C.Property(u"UseOwnFont", &B::GetUseOwnFont, &B::SetUseOwnFont);
  C.Property(u"UseRecentItems", &B::GetUseRecentItems, &B::SetUseRecentItems).Default(true);
  C.Property(u"UseRestSpace", &B::GetUseRestSpace, &B::SetUseRestSpace).Default(false);
  C.Property(u"Visible", &B::GetVisible, &B::SetVisible);
  C.Property(u"WholeRow", &B::GetWholeRow, &B::SetWholeRow);
  C.Property(u"BackgroundBitmap", &B::GetBackgroundBitmap, &B::SetBackgroundBitmap);
  C.Property(u"AlphaBlendValue", &B::GetAlphaBlendValue, &B::SetAlphaBlendValue).Default(255);
}

namespace {

// A weak link to a bar for the while a change runs handlers that may free it.
class bar_alive_link {
public:
  // The link lives outside the bar, so Alive can still be asked when the bar itself is gone; that
  // is why callers keep this object on their own stack.
  explicit bar_alive_link(TqxBar* ABar) : FLink(kxNewObjectLink(ABar)) {}
  ~bar_alive_link() { kxFreeObjectLink(FLink); }
  bar_alive_link(const bar_alive_link&) = delete;
  bar_alive_link& operator=(const bar_alive_link&) = delete;
  bool Alive() const { return FLink->Ref != nullptr; }

private:
  TkxObjectLink* FLink;
};

// Runs AAction inside an update block of AManager, when there is one; the handlers the action
// runs may free the manager.
template <class F> void in_update_of(TqxBarManager* AManager, F AAction) {
  if (AManager == nullptr) {
    AAction();
    return;
  }
  // The watch outlives the manager, so EndUpdate below is skipped when the action has freed it.
  const detail::component_watch manager(AManager);
  AManager->BeginUpdate();
  try {
    AAction();
  } catch (...) {
    // The block is closed on the failing path too; otherwise the manager would stay locked after
    // an exception.
    if (manager.alive()) AManager->EndUpdate();
    throw;
  }
  if (manager.alive()) AManager->EndUpdate();
}

// A bar or manager whose NotDocking equals this full set leaves no place to move to; see
// IsMovable.
constexpr TqxBarDockingStyles kAllDockingStyles{dsNone, dsLeft, dsTop, dsRight, dsBottom};

bool is_vertical_style(TqxBarDockingStyle AStyle) { return AStyle == dsLeft || AStyle == dsRight; }

// A built-in dock stands for its docking style, not for a dock of its own.
TqxDockControl* user_dock(TqxDockControl* ADockControl) {
  return ADockControl != nullptr && ADockControl->IsBuiltInDock() ? nullptr : ADockControl;
}

} // namespace

TqxBar::TqxBar(TComponent* AOwner)
    : TkxComponentCollectionItem(AOwner), FBackgroundBitmap(std::make_unique<TBitmap>()),
      FCaptionButtons(std::make_unique<TqxBarCaptionButtons>(this)), FEditFont(std::make_unique<TFont>()),
      FFont(std::make_unique<TFont>()), FGlyph(std::make_unique<TBitmap>()),
      FMergeData(std::make_unique<TqxBarMergeData>()) {
  // The handlers are connected once all the objects exist. FItemLinks is not made here, because it
  // needs a manager: SetParentComponent creates it, and several methods therefore check it for
  // null.
  FBackgroundBitmap->OnChange = TNotifyEvent(this, &TqxBar::BackgroundChanged);
  FCaptionButtons->SetOnChange(TkxCollectionNotifyEvent(this, &TqxBar::CaptionButtonsChanged));
  FFont->OnChange = TNotifyEvent(this, &TqxBar::FontChanged);
  FGlyph->OnChange = TNotifyEvent(this, &TqxBar::GlyphChanged);
}

// The order matters: the deletion is announced and the merges undone while the bar is whole, then
// the window goes, then the links, the dock row and the sub items let go of it, and the owned
// objects are released last.
TqxBar::~TqxBar() {
  // When FGoingManager is set, BeforeDestruction has already called FOnDestroy and announced the
  // deletion.
  if (FGoingManager == nullptr) {
    if (FOnDestroy) FOnDestroy(this);
    AnnounceDeletion();
  }
  // A dying bar leaves its host without being shown again, while the bars merged into it get back
  // their earlier visibility.
  if (TqxBar* host = FMergeData->MergedWith) host->DoUnmerge(this, false);
  if (!FMergeData->MergedBars.empty()) DoUnmerge(nullptr, true);
  SetVisible(false);
  // Each link tells the manager that it goes while the bar still stands; once a handler has freed
  // the manager the others go without a word.
  for (int i = FItemLinks != nullptr ? FItemLinks->GetCount() - 1 : -1; i >= 0 && !ManagerGone(); --i) {
    FItemLinks->LinkAt(i)->AnnounceDeletion();
    // A handler may have removed more links than this one. If i was 5 and 3 links remain, i
    // becomes 3 and the loop's decrement goes on with link 2, the last one left.
    i = std::min(i, FItemLinks->GetCount());
  }
  // The links still refer to the freed manager, so that reference is cleared before they are
  // released below.
  if (ManagerGone() && FItemLinks != nullptr) FItemLinks->SetBarManager(nullptr);
  if (FDockRow != nullptr) FDockRow->RemoveBar(this, true);
  FDockRow = nullptr;
  // The list is emptied before the first call, so an item that answers by calling
  // RemoveFreeNotificationItem does not change the list being walked.
  for (TCustomqxBarSubItem* item : std::exchange(FFreeNotificationItems, {})) item->BarNotification(opRemove, this);
  // Disconnected first, so that the buttons going away do not call back into
  // CaptionButtonsChanged.
  FCaptionButtons->SetOnChange(nullptr);
  FCaptionButtons.reset();
  if (TqxBarManager* manager = GetBarManager(); manager != nullptr && manager->GetMainMenuBar() == this)
    manager->SetMainMenuBar(nullptr);
  FItemLinks.reset();
  // The bitmaps and fonts are destroyed after this body has run; with their handlers cut they
  // cannot call into a bar that is half gone.
  FBackgroundBitmap->OnChange = nullptr;
  FFont->OnChange = nullptr;
  FGlyph->OnChange = nullptr;
  // Released last, because GetBarManager and ManagerGone rely on this link for a bar that has left
  // its collection.
  kxFreeObjectLink(FGoingManager);
}

// A bar freed on its own, while its manager lives on, leaves its owner and collection here and is
// announced before the destructor starts. A bar that goes together with its manager skips all
// this.
void TqxBar::BeforeDestruction() {
  TqxBarManager* manager = GetBarManager();
  // Not going with its owner or its manager: freed outright.
  const bool outright = manager != nullptr && !GetComponentState().Contains(csDestroying) && !ManagerDestroying();
  // In the VCL this call marks the component as csDestroying, so the test above has to be made
  // before it.
  TkxComponentCollectionItem::BeforeDestruction();
  if (!outright) return;
  // Made before the bar leaves the collection: from SetCollection(nullptr) on, GetBarManager finds
  // the manager through this link alone.
  FGoingManager = kxNewObjectLink(manager);
  if (TComponent* owner = GetOwner()) owner->RemoveComponent(this);
  SetCollection(nullptr);
  if (FOnDestroy) FOnDestroy(this);
  AnnounceDeletion();
}

// True only for a bar freed outright whose manager has been freed since; a bar without the link
// answers false.
bool TqxBar::ManagerGone() const { return FGoingManager != nullptr && FGoingManager->Ref == nullptr; }

// Reached from BeforeDestruction or from the destructor, but the flag lets the manager hear of it
// at most once. It is set before the call, so a handler that comes back here finds the work done.
// A manager being destroyed is not told.
void TqxBar::AnnounceDeletion() {
  if (FDeletionAnnounced) return;
  FDeletionAnnounced = true;
  if (TqxBarManager* manager = GetBarManager(); manager != nullptr && !ManagerDestroying())
    manager->NotifyBarDelete(this);
}

// An item is entered once however often it asks, so the destructor notifies it once and a single
// removal is enough.
void TqxBar::AddFreeNotificationItem(TCustomqxBarSubItem* ASubItem) {
  if (std::find(FFreeNotificationItems.begin(), FFreeNotificationItems.end(), ASubItem) ==
      FFreeNotificationItems.end())
    FFreeNotificationItems.push_back(ASubItem);
}

void TqxBar::RemoveFreeNotificationItem(TCustomqxBarSubItem* ASubItem) {
  std::erase(FFreeNotificationItems, ASubItem);
}

TkxComponentCollection* TqxBar::GetCollectionFromParent(TComponent* AParent) {
  auto* manager = dynamic_cast<TqxBarManager*>(AParent);
  return manager != nullptr ? manager->GetBars() : nullptr;
}

TqxBarManager* TqxBar::GetBarManager() const {
  if (TkxComponentCollection* bars = GetCollection()) return static_cast<TqxBars*>(bars)->GetBarManager();
  // A bar freed outright has left the manager's bars but goes on with the manager while it lives.
  return FGoingManager != nullptr ? static_cast<TqxBarManager*>(FGoingManager->Ref) : nullptr;
}

TqxBars* TqxBar::GetBars() const { return static_cast<TqxBars*>(GetCollection()); }

bool TqxBar::ManagerLoading() const {
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr && manager->GetComponentState().Contains(csLoading);
}

bool TqxBar::AncestorLoading() const { return qxBarIsAncestorLoading(const_cast<TqxBar*>(this)); }

// During loading SetVisible writes FLoadedVisible and leaves FVisible alone, so while
// AncestorLoading holds the loaded value is the one that tells what was set last.
bool TqxBar::GetVisible() const { return AncestorLoading() ? FLoadedVisible : FVisible; }

TqxDockControl* TqxBar::GetDockControl() const {
  return AncestorLoading() ? FLoadedDockControl : FDockControl;
}

bool TqxBar::ManagerDestroying() const {
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr && manager->GetComponentState().Contains(csDestroying);
}

// Ties the bar to a manager. The links, the copied font and the manager's place among the
// listeners all depend on which manager it is, so they are set up here and left alone when the
// manager stays the same.
void TqxBar::SetParentComponent(TComponent* AParent) {
  TqxBarManager* old = GetBarManager();
  TkxComponentCollectionItem::SetParentComponent(AParent);
  TqxBarManager* manager = GetBarManager();
  if (manager == old) return;
  if (old != nullptr) RemoveListener(old);
  if (manager == nullptr) return;
  // The new list replaces the former one, so links held under an earlier manager do not move
  // along.
  FItemLinks = std::make_unique<TqxBarControlItemLinks>(manager, static_cast<IqxBarLinksOwner*>(this));
  CopyManagerFont();
  // The manager itself listens to the bar, so Changed reaches it like the other listeners.
  AddListener(manager);
  if (!ManagerLoading()) {
    // OnBarAdd may free the bar, the manager or the form.
    const detail::component_watch self(this);
    manager->NotifyBarAdd(this);
    if (self.alive()) Changed();
  }
}

void TqxBar::SetName(const String& ANewName) {
  TqxBarManager* manager = GetBarManager();
  // While old bars are read, a bar that already has a name keeps it, and the name coming in is put
  // into FOldName.
  if (manager != nullptr && manager->GetReadingOldBars() && !GetName().empty()) {
    FOldName = ANewName;
    return;
  }
  TkxComponentCollectionItem::SetName(ANewName);
}

void TqxBar::Notification(TComponent* AComponent, TOperation AOperation) {
  TkxComponentCollectionItem::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  // A dock that is being freed must not stay behind in the fields. The setters asked for this
  // notice with FreeNotification.
  if (AComponent == FDockedDockControl) FDockedDockControl = nullptr;
  if (AComponent == FLoadedDockControl) FLoadedDockControl = nullptr;
  if (AComponent == FDockControl) {
    // A bar whose dock goes is hidden and loses it.
    FDockControl = nullptr;
    SetVisible(false);
    // The dock field is already null here, so the bar leaves the old dock's row; being hidden, it
    // does not join a row of the built-in dock until it is shown.
    UpdateDockRow();
  }
}

// Makes up for the position changes that SetPosition put off during csUpdating: however many of
// them there were, the window is moved once.
void TqxBar::Updated() {
  TkxComponentCollectionItem::Updated();
  if (!FNeedUpdateControlPosition) return;
  FNeedUpdateControlPosition = false;
  UpdateControlPosition();
}

// --- links owner --------------------------------------------------------------------------------

bool TqxBar::CanContainItem(TqxBarItem* AItem, String& AErrorText) {
  return AItem->CanBePlacedOn(false, this, AErrorText);
}

// Gives null when there is no window class or no manager. The bar is handed only to windows that
// descend from TqxBarDockedControl.
TCustomqxBarControl* TqxBar::CreateBarControl() {
  TCustomqxBarControlClass windowClass = GetBarControlClass();
  TqxBarManager* manager = GetBarManager();
  if (!windowClass || manager == nullptr) return nullptr;
  TCustomqxBarControl* control = windowClass.Create(manager);
  control->SetFont(FFont.get());
  if (auto* docked = dynamic_cast<TqxBarDockedControl*>(control)) docked->SetBar(this);
  return control;
}

// The dock decides the class, so a window made for one dock may not suit another. Hiding destroys
// the window and showing makes a new one, which is how a bar gets the right class after a change
// of dock.
TCustomqxBarControlClass TqxBar::GetBarControlClass() {
  TqxDockControl* dock = GetRealDockControl();
  if (dock != nullptr) return dock->GetBarControlClass();
  return TqxBarControl::StaticClass();
}

void TqxBar::CaptionButtonsChanged(TObject*, TCollectionItem* AItem) {
  if (auto* control = dynamic_cast<TqxBarDockedControl*>(GetControl())) control->CaptionButtonsChanged(AItem);
}

// Walks a copy of the list, so a listener may add or remove listeners while it is told. Nothing is
// sent once the manager is gone, since the manager is one of the listeners.
void TqxBar::Changed() {
  if (ManagerGone()) return;
  for (IqxBarListener* listener : std::vector<IqxBarListener*>(FListeners)) listener->BarChanged(this);
}

void TqxBar::AddListener(IqxBarListener* AListener) {
  if (std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end())
    FListeners.push_back(AListener);
}

void TqxBar::RemoveListener(IqxBarListener* AListener) { std::erase(FListeners, AListener); }

// --- assigning ----------------------------------------------------------------------------------

void TqxBar::Assign(TPersistent* ASource) {
  // A source that is not a bar is left to the inherited method.
  auto* source = dynamic_cast<TqxBar*>(ASource);
  if (source == nullptr) {
    inherited::Assign(ASource);
    return;
  }
  SetAllowClose(source->FAllowClose);
  FAllowCustomizing = source->FAllowCustomizing;
  SetAllowQuickCustomizing(source->FAllowQuickCustomizing);
  FAllowReset = source->FAllowReset;
  SetBorderStyle(source->FBorderStyle);
  SetCaption(source->FCaption);
  SetCaptionButtons(source->GetCaptionButtons());
  SetDockedDockControl(source->FDockedDockControl);
  // Written to the field after the dock has been set. The value comes from the source's getter, so
  // it is the style of the source's remembered dock, if it has one.
  FDockedDockingStyle = source->GetDockedDockingStyle();
  // SetDockedDockControl turns FEverDocked on when it is given a dock, so the source's own value
  // is copied after it.
  FEverDocked = source->FEverDocked;
  SetDockedLeft(source->FDockedLeft);
  SetDockedTop(source->FDockedTop);
  SetFloatLeft(source->FFloatLeft);
  SetFloatTop(source->FFloatTop);
  SetFloatClientWidth(source->FFloatClientWidth);
  SetFloatClientHeight(source->FFloatClientHeight);
  SetHidden(source->FHidden);
  SetIsMainMenu(source->FIsMainMenu);
  SetItemLinks(source->GetItemLinks());
  SetNotDocking(source->FNotDocking);
  FOldName = source->FOldName;
  SetOneOnRow(source->FOneOnRow);
  SetRotateWhenVertical(source->FRotateWhenVertical);
  // The getter gives the row the source stands in at this moment; its FRow may be older, as it is
  // refreshed only when the bar leaves or changes its row.
  SetRow(source->GetRow());
  SetShowMark(source->FShowMark);
  SetSizeGrip(source->FSizeGrip);
  SetWholeRow(source->FWholeRow);
  // Comes after the positions and the row, so that the bar goes to its dock with the right place
  // already known.
  ChangeDockingStyle(source->GetDockingStyle(), source->GetDockControl());
  SetUseRecentItems(source->GetUseRecentItems());
  SetUseRestSpace(source->FUseRestSpace);
  SetColor(source->FColor);
  SetFont(source->GetFont());
  // Taking over a font can raise FontChanged, which marks the font as the bar's own. The source's
  // setting is therefore applied afterwards; if it is false, the manager's font is copied back.
  SetUseOwnFont(source->FUseOwnFont);
  // Visibility comes last, so a window made now starts with the copied settings.
  SetVisible(source->FVisible);
}

void TqxBar::SetItemLinks(TqxBarItemLinks* AValue) {
  // Copies the contents into this bar's own list; the source's list is not shared. A null value
  // changes nothing.
  if (FItemLinks && AValue != nullptr) FItemLinks->Assign(AValue);
}

void TqxBar::SetCaptionButtons(TqxBarCaptionButtons* AValue) { FCaptionButtons->Assign(AValue); }

// --- showing ------------------------------------------------------------------------------------

void TqxBar::SetVisible(bool AValue) {
  TqxBarManager* manager = GetBarManager();
  // Without a manager the call has no effect at all. While the manager is being destroyed a bar
  // can still be hidden, but no longer shown.
  if (manager == nullptr || (AValue && ManagerDestroying())) return;
  // Hiding a hidden bar is the user's word: a bar waiting for its dock's window stays hidden.
  if (!AValue && !FVisible) manager->ForgetBarForRestore(this);
  if (ManagerLoading()) {
    // Only a real change of the loaded value clears FInternallyHidden; setting the same value
    // again leaves the mark as it was.
    if (FLoadedVisible != AValue) FInternallyHidden = false;
    FLoadedVisible = AValue;
    return;
  }
  if (FVisible == AValue) return;
  FInternallyHidden = false;
  // The window may have a place or size the bar has not taken over yet.
  if (!AValue)
    if (auto* control = dynamic_cast<TqxBarControl*>(GetControl())) control->SavePosition();
  // Set before the window is made, because UpdateDockRow, called from ShowBarControl, lets only
  // visible bars join a row.
  FVisible = AValue;
  // Showing the bar resizes its dock, which closes an open menu: its OnCloseUp may free the bar.
  const detail::component_watch self(this);
  if (AValue) {
    FItemLinks->CreateBarControl();
    ShowBarControl();
  } else {
    FItemLinks->DestroyBarControl();
  }
  if (self.alive()) Changed();
}

void TqxBar::ShowBarControl() {
  // The window docks in its row, or floats at (FloatLeft, FloatTop); until it exists the bar
  // only takes its place in the dock's rows.
  UpdateDockRow();
  if (auto* control = dynamic_cast<TqxBarControl*>(GetControl())) {
    const detail::component_watch self(this);
    control->ShowForBar();
    if (!self.alive()) return;
  }
  // The bar is shown, so it no longer has to wait in the manager's list of bars to restore.
  if (TqxBarManager* manager = GetBarManager()) manager->ForgetBarForRestore(this);
}

// Answers whether a floating bar may show now. A docked bar passes at once; a floating one needs a
// visible owner window that is not minimized.
bool TqxBar::CanShowFloating() const {
  if (GetDockingStyle() != dsNone) return true;
  TqxBarManager* manager = GetBarManager();
  if (manager == nullptr) return false;
  TWinControl* owner = qxBarWindowedOwner(manager->GetOwner());
  if (owner == nullptr || !owner->HandleAllocated() || !IsWindowVisible(owner->GetHandle())) return false;
  // Climbs from the owner's window to the first one without WS_CHILD, the top-level window. If the
  // owner is a panel in a form, both are tested, so a minimized form is noticed as well.
  for (HWND wnd = owner->GetHandle(); wnd != nullptr; wnd = GetParent(wnd)) {
    if (IsIconic(wnd)) return false;
    if ((GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  // With HideFloatingBarsWhenInactive on, a floating bar still shows while the main form is active
  // or the user is customizing.
  return !manager->GetHideFloatingBarsWhenInactive() || manager->GetIsCustomizing() ||
         manager->GetMainFormActive();
}

void TqxBar::UpdateControlPosition() {
  if (auto* control = dynamic_cast<TqxBarControl*>(GetControl())) control->FollowBar();
}

// --- docking ------------------------------------------------------------------------------------

TqxBarDockingStyle TqxBar::GetDockingStyle() const {
  // While loading the stored value counts. Otherwise a dock control of the bar's own comes before
  // FDockingStyle, which then need not be looked at.
  if (AncestorLoading()) return FLoadedDockingStyle;
  return FDockControl != nullptr ? FDockControl->GetDockingStyle() : FDockingStyle;
}

TqxBarDockingStyle TqxBar::GetDockedDockingStyle() const {
  return FDockedDockControl != nullptr ? FDockedDockControl->GetDockingStyle() : FDockedDockingStyle;
}

// Finds the dock the bar belongs to: its own dock control, else the manager's built-in dock for
// the style, else null for a floating bar. With no own dock and FDockingStyle dsTop, it is the
// built-in top dock.
TqxDockControl* TqxBar::GetRealDockControl() const {
  if (FDockControl != nullptr) return FDockControl;
  TqxBarManager* manager = GetBarManager();
  if (manager == nullptr || FDockingStyle == dsNone) return nullptr;
  return manager->GetBuiltInDockControl(FDockingStyle);
}

void TqxBar::LeaveDockRow() {
  if (FDockRow == nullptr) return;
  TqxDockRow* row = FDockRow;
  // The row's index is kept while the row can still be asked, so that UpdateDockRow can put the
  // bar back at the same index later.
  FRow = row->GetDockControl()->IndexOfRow(row);
  // Cleared before the row is called, so whatever the removal sets off finds the bar already out
  // of it.
  FDockRow = nullptr;
  row->RemoveBar(this, true);
}

// Brings FDockRow into line with GetRealDockControl: the bar first leaves a row of any other dock,
// then joins row FRow of the right one. A hidden bar does not join; showing it calls this again.
void TqxBar::UpdateDockRow() {
  TqxDockControl* dock = GetRealDockControl();
  if (FDockRow != nullptr && FDockRow->GetDockControl() != dock) LeaveDockRow();
  if (FDockRow == nullptr && dock != nullptr && FVisible) JoinRow(dock, FRow);
}

void TqxBar::JoinRow(TqxDockControl* ADock, int ARow) {
  // In a dock with 2 rows, asking for row 5 normally adds one row and puts the bar in row 2.
  // Inside an update or while bars load, rows are added until index 5 exists, so bars that arrive
  // in any order still get the rows they ask for.
  if (ARow >= ADock->GetRowCount()) {
    TqxBarManager* manager = GetBarManager();
    if (manager != nullptr && (manager->IsUpdateLocked() || manager->GetBarsLoading()))
      while (ADock->GetRowCount() <= ARow) ADock->AddRow();
    else
      ADock->AddRow();
  }
  SetDockRow(ADock->RowAt(std::min(ARow, ADock->GetRowCount() - 1)));
}

// Changes the field and the free notification together, so Notification hears of the dock now held
// and not of the former one. Rows, window and style are left to the caller.
void TqxBar::SetDockControlField(TqxDockControl* AValue) {
  if (FDockControl == AValue) return;
  if (FDockControl != nullptr) FDockControl->RemoveFreeNotification(this);
  FDockControl = AValue;
  if (FDockControl != nullptr) FDockControl->FreeNotification(this);
}

void TqxBar::DockRowGone(TqxDockRow* ARow) {
  // Clears the reference without calling RemoveBar on the row; a bar that has moved to another row
  // meanwhile keeps it.
  if (FDockRow == ARow) FDockRow = nullptr;
}

void TqxBar::SetDockRow(TqxDockRow* AValue) {
  if (FDockRow == AValue) return;
  if (FDockRow != nullptr) FDockRow->RemoveBar(this, false);
  FDockRow = AValue;
  if (FDockRow != nullptr) FDockRow->AppendBar(this);
}

// A bar that changes its place goes and comes back. Answers whether the bar is hidden now; the
// handlers that hear of it may have freed it.
bool TqxBar::HideForDockingChange() {
  bar_alive_link alive(this);
  SetVisible(false);
  // Alive is tested first, since FVisible must not be read from a freed bar.
  return alive.Alive() && !FVisible;
}

// This method and SetDockControl call each other to keep style and dock in agreement.
// FChangingDockingStyle marks the inner call, which neither hides the bar, calls back, nor
// notifies the manager; the outer call does that once at the end.
void TqxBar::SetDockingStyle(TqxBarDockingStyle AValue) {
  if (ManagerLoading()) {
    FLoadedDockingStyle = AValue;
    return;
  }
  if (FDockingStyle == AValue) return;
  bar_alive_link alive(this);
  bool hidden = false;
  // The bar is hidden only when its window stands in a place of another style; a window that
  // already fits is kept and merely moved.
  if (!FChangingDockingStyle)
    if (TCustomqxBarControl* control = GetControl();
        control != nullptr && control->GetDockingStyle() != AValue) {
      hidden = HideForDockingChange();
      if (!alive.Alive()) return;
    }
  // Set before the dock is cleared, because the inner SetDockControl calls UpdateDockRow, which
  // looks up the built-in dock for this style.
  FDockingStyle = AValue;
  if (!FChangingDockingStyle) {
    FChangingDockingStyle = true;
    try {
      SetDockControl(nullptr);
    } catch (...) {
      FChangingDockingStyle = false;
      // If the change fails, a bar hidden for it is shown again, unless it was freed meanwhile.
      if (hidden && alive.Alive()) SetVisible(true);
      throw;
    }
    FChangingDockingStyle = false;
  }
  if (FItemLinks) FItemLinks->SetRecentItemCount(-1);
  // For a bar going from floating to dsTop this joins no row yet, as it is hidden at this point;
  // SetVisible(true) below reaches UpdateDockRow again and then it joins.
  UpdateDockRow();
  if (hidden) {
    SetVisible(true);
    if (!alive.Alive()) return;
  }
  if (!FChangingDockingStyle) {
    if (!hidden) UpdateControlPosition();
    if (TqxBarManager* manager = GetBarManager()) manager->NotifyBarDockingStyleChange(this);
  }
}

void TqxBar::SetDockControl(TqxDockControl* AValue) {
  TqxBarManager* manager = GetBarManager();
  // A dock that belongs to another manager is ignored without an error.
  if (AValue != nullptr && AValue->GetBarManager() != manager) return;
  if (AValue != nullptr && AValue->IsBuiltInDock()) {
    // The built-in docks are reached through the docking style.
    if (!FChangingDockingStyle) SetDockingStyle(AValue->GetDockingStyle());
    // If the style was already the dock's, the call above changed nothing; the null set here then
    // still takes the bar out of a dock of its own and into the built-in one.
    AValue = nullptr;
  }
  if (ManagerLoading()) {
    FLoadedDockControl = AValue;
    // Registered even while loading, so Notification can clear FLoadedDockControl if the dock is
    // freed first.
    if (AValue != nullptr) AValue->FreeNotification(this);
    return;
  }
  if (FDockControl == AValue) return;
  bar_alive_link alive(this);
  bool hidden = false;
  if (TCustomqxBarControl* control = GetControl(); control != nullptr && !FChangingDockingStyle) {
    TqxDockControl* shown_in = control->GetDockControl();
    // The window has to be made anew in two cases: it stands outside the dock given, or the bar
    // loses a dock of its own while the style keeps it docked. A move between floating and docked
    // is judged by SetDockingStyle as well.
    if ((AValue != nullptr && AValue != shown_in) ||
        (AValue == nullptr && FDockingStyle != dsNone && shown_in != nullptr && !shown_in->IsBuiltInDock())) {
      hidden = HideForDockingChange();
      if (!alive.Alive()) return;
    }
  }
  // Read before the field changes, because GetDockingStyle asks the present dock. A bar leaving
  // its own top dock thus keeps dsTop and goes to the built-in top dock.
  TqxBarDockingStyle style_before = GetDockingStyle();
  SetDockControlField(AValue);
  if (FItemLinks) FItemLinks->SetRecentItemCount(-1);
  if (!FChangingDockingStyle) {
    FChangingDockingStyle = true;
    try {
      SetDockingStyle(AValue != nullptr ? AValue->GetDockingStyle() : style_before);
    } catch (...) {
      FChangingDockingStyle = false;
      if (hidden && alive.Alive()) SetVisible(true);
      throw;
    }
    FChangingDockingStyle = false;
  }
  UpdateDockRow();
  if (hidden) {
    SetVisible(true);
    if (!alive.Alive()) return;
  } else if (!FChangingDockingStyle) {
    UpdateControlPosition();
  }
  // Bars waiting for this dock's window come back once it has one.
  if (AValue != nullptr && AValue->HandleAllocated() && manager != nullptr) manager->RestoreBars(AValue);
  // The inner of the two linked calls skips this, so the manager hears of one change and not of
  // two.
  if (!FChangingDockingStyle && manager != nullptr) manager->NotifyBarDockingStyleChange(this);
}

void TqxBar::SetDockedDockControl(TqxDockControl* AValue) {
  // A built-in dock is kept as null here, so GetDockedDockingStyle then answers
  // FDockedDockingStyle.
  AValue = user_dock(AValue);
  if (AValue != nullptr && AValue->GetBarManager() != GetBarManager()) return;
  if (FDockedDockControl == AValue) return;
  if (FDockedDockControl != nullptr) FDockedDockControl->RemoveFreeNotification(this);
  FDockedDockControl = AValue;
  if (FDockedDockControl != nullptr) {
    FDockedDockControl->FreeNotification(this);
    // Stays set when the remembered dock is later cleared.
    FEverDocked = true;
  }
  NotifyChanged();
}

// The common path of the six position setters, which pass the field by reference. Between
// BeginUpdate and EndUpdate the window is not moved at once: the flag leaves that to Updated,
// while the listeners are told of the change either way.
void TqxBar::SetPosition(int& AField, int AValue) {
  if (AField == AValue) return;
  AField = AValue;
  if (GetComponentState().Contains(csUpdating))
    FNeedUpdateControlPosition = true;
  else
    UpdateControlPosition();
  NotifyChanged();
}

// Docked places start at the dock's edge, so -50 becomes 0. The floating ones below are taken as
// given, since a screen left of or above the primary monitor has negative coordinates.
void TqxBar::SetDockedLeft(int AValue) { SetPosition(FDockedLeft, std::max(AValue, 0)); }
void TqxBar::SetDockedTop(int AValue) { SetPosition(FDockedTop, std::max(AValue, 0)); }
void TqxBar::SetFloatLeft(int AValue) { SetPosition(FFloatLeft, AValue); }
void TqxBar::SetFloatTop(int AValue) { SetPosition(FFloatTop, AValue); }
void TqxBar::SetFloatClientWidth(int AValue) { SetPosition(FFloatClientWidth, AValue); }
void TqxBar::SetFloatClientHeight(int AValue) { SetPosition(FFloatClientHeight, AValue); }

int TqxBar::GetRow() const {
  if (FDockRow != nullptr) {
    // Rows can come and go above this one, so the index is asked for afresh; FRow answers when the
    // bar is in no row or the dock does not know the row.
    int index = FDockRow->GetDockControl()->IndexOfRow(FDockRow);
    if (index >= 0) return index;
  }
  return FRow;
}

void TqxBar::SetRow(int AValue) {
  AValue = std::max(AValue, 0);
  // The same number is still worked through when the bar is in no row, so that it can join one.
  if (AValue == GetRow() && FDockRow != nullptr) return;
  FRow = AValue;
  TqxDockControl* dock = GetRealDockControl();
  if (dock != nullptr && !ManagerLoading()) JoinRow(dock, AValue);
  NotifyChanged();
  if (dock != nullptr) dock->UpdateDock();
}

void TqxBar::SetOneOnRow(bool AValue) {
  if (TqxDockControl* dock = GetRealDockControl(); dock != nullptr && dock->IsBarHandleDestroying()) return;
  FOneOnRow = AValue;
}

// The coordinate along the dock: the top in a left or right dock, the left edge in the others.
int TqxBar::DockedPosition() const { return is_vertical_style(GetDockingStyle()) ? FDockedTop : FDockedLeft; }

bool TqxBar::IsVertical() const { return is_vertical_style(GetDockingStyle()) && FRotateWhenVertical; }

// Makes the bar float, then places it. The order lets the bar give up its dock before the floating
// position is applied.
void TqxBar::Move(int X, int Y) {
  bar_alive_link alive(this);
  SetDockingStyle(dsNone);
  if (!alive.Alive()) return;
  SetFloatLeft(X);
  SetFloatTop(Y);
}

void TqxBar::Move(TqxDockControl* ADockControl, int ARow, int APosition) {
  // A null dock means the present one, so a floating bar has nothing to move within.
  if (ADockControl == nullptr && GetDockingStyle() == dsNone) return;
  if (ADockControl != nullptr && ADockControl->GetBarManager() != GetBarManager()) return;
  TqxDockControl* dock = ADockControl != nullptr ? ADockControl : GetRealDockControl();
  // A docked bar without a manager has no built-in dock to move in.
  if (dock == nullptr) return;
  if (dock == GetRealDockControl() && ARow == GetRow() && APosition == DockedPosition()) return;
  // Both values are noted because the steps below hide the bar and may change FOneOnRow; they are
  // put back at the end.
  bool one_on_row = FOneOnRow;
  bool visible = FVisible;
  // The handlers that hear of the bar hiding, or of its new dock, may free it.
  bar_alive_link alive(this);
  SetVisible(false);
  if (!alive.Alive()) return;
  if (dock->IsBuiltInDock()) {
    // The style of a form's dock may be the built-in dock's already: the bar leaves it first.
    if (FDockControl != nullptr) {
      // Cleared directly, without SetDockControl and its notifications, since the docking style
      // that follows tells of the move.
      SetDockControlField(nullptr);
      UpdateDockRow();
    }
    SetDockingStyle(dock->GetDockingStyle());
    if (!alive.Alive()) return;
  } else
    SetDockControlField(dock);
  // Adds at most one row, so a large row number does not leave a string of empty rows.
  if (ARow >= dock->GetRowCount()) dock->AddRow();
  if (dock->IsVerticalDock())
    SetDockedTop(APosition);
  else
    SetDockedLeft(APosition);
  // Position and row are set while the bar is hidden, so its window comes up at the new place.
  SetRow(ARow);
  FOneOnRow = one_on_row;
  SetVisible(visible);
  if (!alive.Alive()) return;
  // The bars the move pushed aside keep where they are now as their own places.
  if (TqxDockControl* real = GetRealDockControl()) real->AssignColumnPositions();
}

// Moves to the built-in dock of the style. dsNone is ignored, as a floating bar has neither row
// nor dock position.
void TqxBar::Move(TqxBarDockingStyle ADockingStyle, int ARow, int APosition) {
  TqxBarManager* manager = GetBarManager();
  if (manager == nullptr || ADockingStyle == dsNone) return;
  Move(manager->GetBuiltInDockControl(ADockingStyle), ARow, APosition);
}

void TqxBar::Move(TqxBar* ABar, bool AInsertAfter) {
  if (ABar == nullptr || ABar->GetRealDockControl() == nullptr || ABar->GetBarManager() != GetBarManager())
    return;
  TCustomqxBarControl* control = ABar->GetControl();
  // The place behind a bar depends on the size of its window, so without one there is no answer;
  // the place in front needs only the stored position.
  if (AInsertAfter && control == nullptr) return;
  // Both bars are to share a row, which a bar alone on its row could not do.
  FOneOnRow = false;
  // With the other bar at 100 and its window 80 wide in a horizontal dock, this bar goes to 100
  // when put before it and to 180 when put after it.
  int position = ABar->DockedPosition();
  if (AInsertAfter)
    position += ABar->GetRealDockControl()->IsVerticalDock() ? control->GetHeight() : control->GetWidth();
  Move(ABar->GetRealDockControl(), ABar->GetRow(), position);
}

void TqxBar::ChangeDockingStyle(TqxBarDockingStyle AStyle, TqxDockControl* ADockControl) {
  ADockControl = user_dock(ADockControl);
  // From the built-in top dock, dsTop with a form's dock goes through SetDockControl, and dsLeft
  // without a dock through SetDockingStyle. dsTop with null, for a bar in its own top dock, clears
  // that dock and so leads to the built-in one.
  if (AStyle == GetDockingStyle() || (ADockControl != nullptr && ADockControl != FDockControl))
    SetDockControl(ADockControl);
  else
    SetDockingStyle(AStyle);
}

// --- merging ------------------------------------------------------------------------------------

void TqxBar::DoMerge(TqxBar* ABar, bool ARememberVisible) {
  // The checks keep merging one level deep: a host is not merged anywhere itself, and a bar that
  // hosts others cannot be merged. They run before anything changes, so an exception leaves both
  // bars as they were.
  if (FMergeData->MergedWith != nullptr)
    throw EqxException(kxTranslatedResString(&qxSBAR_CANTMERGEWITHMERGEDTOOLBAR));
  if (ABar == nullptr || ABar == this) throw EqxException(kxTranslatedResString(&qxSBAR_CANTMERGETOOLBAR));
  if (ABar->FMergeData->MergedWith == this)
    throw EqxException(
        Format(kxTranslatedResString(&qxSBAR_TOOLBARSALREADYMERGED), {ABar->FCaption, FCaption}));
  if (!ABar->FMergeData->MergedBars.empty())
    throw EqxException(Format(kxTranslatedResString(&qxSBAR_TOOLBARHASMERGEDTOOLBARS), {ABar->FCaption}));
  bool was_merged = ABar->FMergeData->MergedWith != nullptr;
  // A bar merged elsewhere moves over; it is not shown in between.
  if (was_merged) ABar->FMergeData->MergedWith->DoUnmerge(ABar, false);
  // MergedWith in the bar and MergedBars in the host describe the same tie and must change
  // together; DoUnmerge and the destructor rely on both.
  ABar->FMergeData->MergedWith = this;
  FMergeData->MergedBars.push_back(ABar);
  // The program hears of the links merged: its handlers may free either bar.
  bar_alive_link alive(this), merging(ABar);
  in_update_of(GetBarManager(), [&] {
    // The former value is put back afterwards, on failure as well, so a merge started inside
    // another one does not lose the outer bar.
    TqxBar* outer = std::exchange(qxBarMergingBar, ABar);
    try {
      FItemLinks->Merge(ABar->GetItemLinks());
    } catch (...) {
      qxBarMergingBar = outer;
      throw;
    }
    qxBarMergingBar = outer;
    if (alive.Alive() && merging.Alive()) FCaptionButtons->Merge(ABar->GetCaptionButtons());
  });
  if (!alive.Alive() || !merging.Alive()) return;
  // A bar taken over from another host is already hidden, so its FVisible would say false; the
  // value noted at its first merge is kept.
  if (!was_merged && ARememberVisible) ABar->FMergeData->VisibleBeforeMerging = ABar->FVisible;
  ABar->SetVisibleKeepingOwnerBounds(false);
}

// Takes one bar out, or all of them when ABar is null.
void TqxBar::DoUnmerge(TqxBar* ABar, bool ARestoreVisible) {
  if (ABar == this) throw EqxException(kxTranslatedResString(&qxSBAR_CANTUNMERGETOOLBAR));
  if (ABar != nullptr && ABar->FMergeData->MergedWith != this) {
    // A bar merged nowhere is passed over quietly; one merged into another host raises an
    // exception.
    if (ABar->FMergeData->MergedWith == nullptr) return;
    throw EqxException(
        Format(kxTranslatedResString(&qxSBAR_TOOLBARSARENOTMERGED), {ABar->FCaption, FCaption}));
  }
  std::vector<TqxBar*>& merged = FMergeData->MergedBars;
  if (!merged.empty()) {
    // A handler that hears of a merged link going or of a bar showing again may free this bar or
    // another merged one; a merged bar that goes leaves the merged list as it goes.
    bar_alive_link alive(this);
    in_update_of(GetBarManager(), [&] {
      if (FItemLinks->Unmerge(ABar) && alive.Alive())
        FCaptionButtons->Unmerge(ABar != nullptr ? ABar->GetCaptionButtons() : nullptr);
    });
    if (!alive.Alive()) return;
    // Works on a copy, since bars leave the merged list in the loop, and goes backwards, so the
    // bar merged last comes out first.
    std::vector<TqxBar*> leaving = ABar != nullptr ? std::vector<TqxBar*>{ABar} : merged;
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
      TqxBar* bar = *it;
      if (std::find(merged.begin(), merged.end(), bar) == merged.end()) continue;
      // The tie is cut on both sides before the bar shows, so handlers that run then see it as
      // unmerged.
      bar->FMergeData->MergedWith = nullptr;
      std::erase(merged, bar);
      if (ARestoreVisible) bar->SetVisibleKeepingOwnerBounds(bar->FMergeData->VisibleBeforeMerging);
      if (!alive.Alive()) return;
    }
  }
  // A bar that exists only because of merging has no use once it is empty: it is either hidden and
  // kept, or freed.
  if (merged.empty() && FMergeData->CreatedByMerging) {
    if (FShouldNotBeDestroyedIfEmptyAfterUnmerge) {
      FMergeData->VisibleBeforeMerging = FVisible;
      SetVisible(false);
      SetHidden(true);
    } else if (!GetComponentState().Contains(csDestroying)) {
      // The bar no longer exists after this call, so nothing may follow it here, and callers that
      // go on need a weak link. A bar already being destroyed is not freed a second time.
      Free();
    }
  }
}

// Takes out the merged bars that belong to AManager, or all of them when it is null, the last
// merged first.
void TqxBar::UnmergeBarsOfManager(TqxBarManager* AManager, bool ARestoreVisible) {
  std::vector<TqxBar*> merged = FMergeData->MergedBars;
  const bar_alive_link alive(this);
  for (auto it = merged.rbegin(); it != merged.rend() && alive.Alive(); ++it) {
    // A merged bar a handler freed meanwhile has left the list.
    const std::vector<TqxBar*>& now = FMergeData->MergedBars;
    if (std::find(now.begin(), now.end(), *it) == now.end()) continue;
    if (AManager == nullptr || (*it)->GetBarManager() == AManager) DoUnmerge(*it, ARestoreVisible);
  }
}

void TqxBar::RestoreSavedMerges() {
  // The saved list is watched: a bar freed since it was saved, even by one of these merges, has
  // left it.
  auto is_saved = [this](TqxBar* ABar) {
    for (int i = 0; i < FMergeData->SavedMergedBarCount(); ++i)
      if (FMergeData->SavedMergedBar(i) == ABar) return true;
    return false;
  };
  // Each merge can run handlers that change the saved list, so the loop walks a copy and asks
  // is_saved before it uses a bar.
  std::vector<TqxBar*> saved;
  for (int i = 0; i < FMergeData->SavedMergedBarCount(); ++i) saved.push_back(FMergeData->SavedMergedBar(i));
  // Only a bar of the same manager has its present visibility noted; for others
  // VisibleBeforeMerging stays as it was.
  for (TqxBar* bar : saved)
    if (is_saved(bar)) DoMerge(bar, bar->GetBarManager() == GetBarManager());
  FMergeData->ClearSavedMergedBarList();
}

// --- what the user may do -------------------------------------------------------------------------

bool TqxBar::IsMovable() const {
  TqxBarManager* manager = GetBarManager();
  // One free docking style in both the bar's set and the manager's set is not required to be the
  // same style here; each set is only compared with the full one.
  return FNotDocking != kAllDockingStyles &&
         (manager == nullptr || manager->GetNotDocking() != kAllDockingStyles);
}

bool TqxBar::CanClose() const {
  // A window of the bar may refuse closing once toolbar windows exist.
  return FAllowClose && !FIsMainMenu;
}

bool TqxBar::SizeGripAllowed() const {
  // The grip belongs to a status-bar-like place: no border, a bottom dock and the whole row.
  return FBorderStyle == bbsNone && GetDockingStyle() == dsBottom && FWholeRow;
}

bool TqxBar::ShowsSizeGrip() const {
  if (!SizeGripAllowed() || !FSizeGrip) return false;
  TqxBarManager* manager = GetBarManager();
  auto* owner = manager != nullptr ? dynamic_cast<TWinControl*>(manager->GetOwner()) : nullptr;
  // A maximized form cannot be sized by its corner, so no grip is shown.
  if (owner != nullptr && owner->HandleAllocated() && IsZoomed(owner->GetHandle())) return false;
  TCustomqxBarControl* control = GetControl();
  if (control == nullptr || !control->HandleAllocated()) return true;
  // The grip sizes the form: it shows only where the bar ends at the bottom of every window up to
  // the form (a form inside a form counts as a part of the outer one).
  for (HWND wnd = control->GetHandle(); (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) != 0;) {
    const HWND parent = GetParent(wnd);
    if (parent == nullptr) break;
    RECT window{}, client{};
    GetWindowRect(wnd, &window);
    ::GetClientRect(parent, &client);
    // Turns the window's bottom from screen to client coordinates of the parent. With a bottom at
    // 700 on the screen and the parent's client area starting at 100 and 600 high, it gives 600,
    // equal to client.bottom, and the climb goes on.
    POINT bottom{0, window.bottom};
    ::ScreenToClient(parent, &bottom);
    if (bottom.y != client.bottom) return false;
    auto* form = dynamic_cast<TCustomForm*>(FindControl(parent));
    if (form != nullptr && dynamic_cast<TCustomForm*>(form->GetParent()) == nullptr) break;
    wnd = parent;
  }
  return true;
}

TqxBarPainter* TqxBar::GetPainter() const {
  if (TqxDockControl* dock = GetRealDockControl()) return dock->GetPainter();
  TqxBarManager* manager = GetBarManager();
  // Without a dock and a manager there is no painter; the two offset methods below then answer 0.
  return manager != nullptr ? manager->GetPainter() : nullptr;
}

int TqxBar::GetHorzContentOffsets(TqxBarDockingStyle ADockingStyle) const {
  TqxBarPainter* painter = GetPainter();
  if (painter == nullptr) return 0;
  TRect offsets =
      painter->GetToolbarContentOffsets(const_cast<TqxBar*>(this), ADockingStyle, ShowsSizeGrip());
  return offsets.Left + offsets.Right;
}

int TqxBar::GetVertContentOffsets(TqxBarDockingStyle ADockingStyle) const {
  TqxBarPainter* painter = GetPainter();
  if (painter == nullptr) return 0;
  TRect offsets =
      painter->GetToolbarContentOffsets(const_cast<TqxBar*>(this), ADockingStyle, ShowsSizeGrip());
  return offsets.Top + offsets.Bottom;
}

// --- published values ---------------------------------------------------------------------------

void TqxBar::SetAllowClose(bool AValue) {
  if (FAllowClose == AValue) return;
  FAllowClose = AValue;
  UpdateControlCaption();
}

void TqxBar::SetAllowQuickCustomizing(bool AValue) {
  if (FAllowQuickCustomizing == AValue) return;
  FAllowQuickCustomizing = AValue;
  UpdateControlCaption();
  // A docked bar shows it on its mark, which is drawn only where recent items may show.
  TqxBarManager* manager = GetBarManager();
  if (TCustomqxBarControl* control = GetControl(); control != nullptr && GetDockingStyle() != dsNone &&
                                                   manager != nullptr && manager->CanShowRecentItems())
    control->Invalidate();
}

void TqxBar::SetAlphaBlendValue(BYTE AValue) {
  if (FAlphaBlendValue == AValue) return;
  FAlphaBlendValue = AValue;
  if (auto* control = dynamic_cast<TqxBarControl*>(GetControl())) control->ApplyAlphaBlendValue();
}

void TqxBar::SetBackgroundBitmap(TBitmap* AValue) {
  // Going from one empty bitmap to another changes nothing to be seen, so the refresh is left out
  // then.
  bool was_empty = FBackgroundBitmap->GetEmpty();
  qxBarAssignBitmapQuietly(FBackgroundBitmap.get(), AValue);
  if (!was_empty || !FBackgroundBitmap->GetEmpty()) RefreshAppearance();
}

void TqxBar::BackgroundChanged(TObject*) { RefreshAppearance(); }

// For changes that can alter the frame's size: the non-client area is worked out again before
// painting. RepaintControl is the lighter way, for changes that leave the frame as it is.
void TqxBar::RefreshAppearance() {
  auto* control = dynamic_cast<TqxBarControl*>(GetControl());
  if (control == nullptr || !control->HandleAllocated()) return;
  control->RecalcNonClientArea();
  control->RepaintBar();
}

void TqxBar::RepaintControl() {
  auto* control = dynamic_cast<TqxBarControl*>(GetControl());
  if (control != nullptr && control->HandleAllocated()) control->RepaintBar();
}

void TqxBar::UpdateControlCaption() {
  auto* control = dynamic_cast<TqxBarControl*>(GetControl());
  // Only a floating bar has its caption updated; for a docked one the new value is simply stored.
  if (control != nullptr && GetDockingStyle() == dsNone) control->UpdateCaption();
}

void TqxBar::GlyphChanged(TObject*) { RepaintControl(); }

void TqxBar::SetBorderStyle(TqxBarBorderStyle AValue) {
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  RefreshAppearance();
}

void TqxBar::SetCaption(const String& AValue) {
  if (FCaption == AValue) return;
  // A caption that another bar of the manager already has is ignored without an error, so
  // BarByCaption is not left with two candidates.
  if (TqxBarManager* manager = GetBarManager())
    if (TqxBar* other = manager->BarByCaption(AValue); other != nullptr && other != this) return;
  FCaption = AValue;
  UpdateControlCaption();
  NotifyChanged();
}

void TqxBar::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  RefreshAppearance();
}

void TqxBar::SetHidden(bool AValue) {
  if (FHidden == AValue) return;
  FHidden = AValue;
  NotifyChanged();
}

void TqxBar::SetIsMainMenu(bool AValue) {
  if (FIsMainMenu == AValue) return;
  TqxBarManager* manager = GetBarManager();
  if (manager == nullptr) {
    FIsMainMenu = AValue;
    return;
  }
  in_update_of(manager, [&] {
    // The former main menu steps down first. Its own call sets the manager's MainMenuBar to null,
    // which would wipe out this bar if it came after the line that enters it.
    if (AValue)
      if (TqxBar* current = manager->GetMainMenuBar(); current != nullptr && current != this)
        current->SetIsMainMenu(false);
    FIsMainMenu = AValue;
    manager->SetMainMenuBar(AValue ? this : nullptr);
    // A whole row docks the bar again: a handler may free it as it hides.
    bar_alive_link alive(this);
    SetWholeRow(AValue);
    if (!alive.Alive()) return;
    // FIsMainMenu has already changed at this point, which matters because SetMultiLine refuses
    // false for a main menu.
    SetMultiLine(AValue);
    if (!ManagerLoading()) {
      if (IsFloatingWithControl())
        UpdateControlCaption();
      else
        RepaintControl();
      NotifyChanged();
    }
  });
}

void TqxBar::SetLockUpdate(bool AValue) {
  // The test keeps BeginUpdate and EndUpdate in pairs: setting true twice opens one block, which a
  // single false closes.
  if (FLockUpdate == AValue) return;
  FLockUpdate = AValue;
  if (TqxBarManager* manager = GetBarManager()) {
    if (AValue)
      manager->BeginUpdate();
    else
      manager->EndUpdate();
  }
}

void TqxBar::SetMultiLine(bool AValue) {
  if (!AValue && FIsMainMenu) return;
  if (FMultiLine == AValue) return;
  FMultiLine = AValue;
  RepaintControl();
}

void TqxBar::SetNotDocking(TqxBarDockingStyles AValue) {
  if (FNotDocking == AValue) return;
  FNotDocking = AValue;
  RepaintControl();
}

void TqxBar::SetRotateWhenVertical(bool AValue) {
  if (FRotateWhenVertical == AValue) return;
  FRotateWhenVertical = AValue;
  // A vertical bar's font is turned; its window takes the font again.
  if (auto* control = dynamic_cast<TqxBarControl*>(GetControl())) control->Perform(CM_FONTCHANGED, 0, 0);
}

void TqxBar::SetShowMark(bool AValue) {
  if (FShowMark == AValue) return;
  FShowMark = AValue;
  RepaintControl();
}

void TqxBar::SetSizeGrip(bool AValue) {
  if (FSizeGrip == AValue) return;
  FSizeGrip = AValue;
  // Where the grip is not allowed the setting has no visible effect, so it is just stored.
  if (SizeGripAllowed()) RefreshAppearance();
}

void TqxBar::SetUseRecentItems(bool AValue) {
  if (!FItemLinks || FItemLinks->GetUseRecentItems() == AValue) return;
  FItemLinks->SetUseRecentItems(AValue);
  RepaintControl();
}

void TqxBar::SetUseRestSpace(bool AValue) {
  if (FUseRestSpace == AValue) return;
  FUseRestSpace = AValue;
  RepaintControl();
}

void TqxBar::SetWholeRow(bool AValue) {
  if (FWholeRow == AValue) return;
  FWholeRow = AValue;
  if (FVisible && GetDockingStyle() != dsNone && !ManagerLoading()) {
    // Docked again, so that the row is laid out for the new width.
    bar_alive_link alive(this);
    SetVisible(false);
    if (alive.Alive()) SetVisible(true);
  }
}

void TqxBar::SetUseOwnFont(bool AValue) {
  if (FUseOwnFont == AValue) return;
  FUseOwnFont = AValue;
  // Turning the option off brings back the manager's font; turning it on keeps the present font as
  // the bar's own.
  if (!AValue) TakeManagerFont();
}

void TqxBar::TakeManagerFont() {
  TqxBarManager* manager = GetBarManager();
  if (manager == nullptr) return;
  // A bar with its own font does not take the manager's, but FontChanged still passes its font on
  // to the edit font and the window.
  if (FUseOwnFont)
    FontChanged(nullptr);
  else
    CopyManagerFont();
}

void TqxBar::CopyManagerFont() {
  // Tells FontChanged that this change does not come from the user of the bar; without it, copying
  // the manager's font would set FUseOwnFont. It is cleared on failure too, or later font changes
  // would go unmarked.
  FInternalFontChange = true;
  try {
    FFont->Assign(GetBarManager()->GetFont());
  } catch (...) {
    FInternalFontChange = false;
    throw;
  }
  FInternalFontChange = false;
}

void TqxBar::FontChanged(TObject*) {
  if (!FInternalFontChange) FUseOwnFont = true;
  // The edit font follows each change, whether the font is the bar's own or the manager's.
  FEditFont->Assign(FFont.get());
  // A TqxBarControl works out its font itself in UpdateFont; other windows are given FFont
  // directly.
  if (auto* toolbar = dynamic_cast<TqxBarControl*>(GetControl()))
    toolbar->UpdateFont();
  else if (TCustomqxBarControl* control = GetControl())
    control->SetFont(FFont.get());
}
