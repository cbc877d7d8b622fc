/*
 * Represents docks, bars, their marks, caption buttons and item controls to accessibility clients,
 * and drives keyboard navigation and key tips through the same objects. The helpers form a tree: a
 * dock holds bars, a bar holds item controls and, on toolbars, one group of caption buttons. A key
 * on an item that its own helper leaves unhandled goes to the bar's helper, which moves the
 * selection, often by way of the navigation controller. A helper can outlive its owner, so code
 * that runs after a selection change or a click asks IsOwnerObjectLive before touching the owner
 * again.
 */
#include "bars/qxBarAccessibility.h"

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarQuickCustomization.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "controls/kxControlsRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winuser.h"
#include "platform/win/winuser_controls.h"

KX_CLASS_INFO(TqxDockControlAccessibilityHelper) {}
KX_CLASS_INFO(TCustomqxBarControlAccessibilityHelper) {}
KX_CLASS_INFO(TqxBarControlAccessibilityHelper) {}
KX_CLASS_INFO(TqxBarSubMenuControlAccessibilityHelper) {}
KX_CLASS_INFO(TqxBarControlMarkAccessibilityHelper) {}
KX_CLASS_INFO(TqxBarCaptionButtonsAccessibilityHelper) {}
KX_CLASS_INFO(TqxBarCaptionButtonAccessibilityHelper) {}
KX_CLASS_INFO(TqxBarItemControlAccessibilityHelper) {}
KX_CLASS_INFO(TqxBarButtonLikeControlAccessibilityHelper) {}
KX_CLASS_INFO(TqxBarButtonControlAccessibilityHelper) {}
KX_CLASS_INFO(TqxBarSubItemControlAccessibilityHelper) {}
KX_CLASS_INFO(TqxBarWinControlAccessibilityHelper) {}

// AHelperClass has to name TqxBarAccessibilityHelper or a descendant, as the typed class reference
// creates the object through it. The new helper goes straight into an interface reference, which
// the caller receives.
TInterfaceRef<IqxBarAccessibilityHelper> qxBarCreateAccessibilityHelper(TClass AHelperClass,
                                                                        TObject* AOwner) {
  return TInterfaceRef<IqxBarAccessibilityHelper>(
      TClassOf<TqxBarAccessibilityHelper>(AHelperClass).Create(AOwner));
}

// Goes from the window to its control, the manager, the main menu bar and that bar's control. A
// gap at any point, or a bar whose window does not exist yet, leaves AHelper nil and gives false.
bool qxBarRootAccessibleObject(HWND AWnd, IqxBarAccessibilityHelper*& AHelper) {
  AHelper = nullptr;
  TWinControl* owner = AWnd != nullptr ? FindControl(AWnd) : nullptr;
  TqxBarManager* manager = owner != nullptr ? qxBarManagerOfOwner(owner) : nullptr;
  TqxBar* menu = manager != nullptr ? manager->GetMainMenuBar() : nullptr;
  TCustomqxBarControl* control = menu != nullptr ? menu->GetControl() : nullptr;
  if (control != nullptr && control->HandleAllocated()) AHelper = control->IAccessibilityHelper();
  return AHelper != nullptr;
}

namespace {

TqxBarNavigationController* bar_navigation() { return qxBarNavigationControllerInstance(); }

// No window and a failed query both give an empty rectangle, so callers need no error path of
// their own.
TRect helper_window_rect(HWND AWnd) {
  RECT r{};
  if (AWnd == nullptr || !GetWindowRect(AWnd, &r)) return TRect();
  return TRect(r);
}

bool helper_window_visible(HWND AWnd) { return AWnd != nullptr && IsWindowVisible(AWnd); }

// The handle is read only once the window exists. A bar without one counts as having no window,
// and therefore as invisible in the state methods below.
HWND helper_bar_window(TCustomqxBarControl* ABar) {
  return ABar != nullptr && ABar->HandleAllocated() ? ABar->GetHandle() : nullptr;
}

// Passes nil through, as does the overload for item controls, so a lookup that may fail can be
// wrapped without a test of its own.
TqxBarAccessibilityHelper* helper_of(TCustomqxBarControl* ABar) {
  return ABar != nullptr ? qxBarHelperObject(ABar->IAccessibilityHelper()) : nullptr;
}

TqxBarAccessibilityHelper* helper_of(TqxBarItemControl* AControl) {
  return AControl != nullptr ? qxBarHelperObject(AControl->IAccessibilityHelper()) : nullptr;
}

// Left and up swap, and right and down, on bars that stand on end.
TkxAccessibilityNavigationDirection turned_direction(TkxAccessibilityNavigationDirection ADirection) {
  switch (ADirection) {
  case andLeft:
    return andUp;
  case andUp:
    return andLeft;
  case andRight:
    return andDown;
  case andDown:
    return andRight;
  default:
    return ADirection;
  }
}

// The same swap for key codes. It is its own inverse: VK_LEFT becomes VK_UP, and turning that
// again gives VK_LEFT. Keys other than the four arrows come back unchanged.
WORD turned_key(WORD AKey) {
  switch (AKey) {
  case VK_LEFT:
    return VK_UP;
  case VK_UP:
    return VK_LEFT;
  case VK_RIGHT:
    return VK_DOWN;
  case VK_DOWN:
    return VK_RIGHT;
  default:
    return AKey;
  }
}

// Measured from the window's corner and not from the client area, which matches the caption
// buttons' rectangles. With the cursor at screen x 130 and the window's left edge at 100, X is 30.
TPoint cursor_in_helper_window(HWND AWnd) {
  POINT p{};
  GetCursorPos(&p);
  const TRect r = helper_window_rect(AWnd);
  return TPoint(p.x - r.Left, p.y - r.Top);
}

} // namespace

// --- dock control --------------------------------------------------------------------------------

TqxDockControl* TqxDockControlAccessibilityHelper::DockControl() const {
  return static_cast<TqxDockControl*>(FOwnerObject);
}

TqxBarManager* TqxDockControlAccessibilityHelper::GetBarManager() { return DockControl()->GetBarManager(); }

// Children are numbered through the rows in turn. AIndex is lowered by the bar count of each row
// passed until it falls inside one: with rows of 2 and 3 bars, index 3 becomes bar 1 of the second
// row. An index past the last bar gives nil; AIndex has to be zero or more.
TkxAccessibilityHelper* TqxDockControlAccessibilityHelper::ChildHelper(int AIndex) {
  TqxDockControl* dock = DockControl();
  for (int row = 0; row < dock->GetRowCount(); ++row) {
    TqxDockRow* dock_row = dock->RowAt(row);
    if (AIndex < dock_row->GetBarCount()) return helper_of(dock_row->GetBar(AIndex)->GetControl());
    AIndex -= dock_row->GetBarCount();
  }
  return nullptr;
}

int TqxDockControlAccessibilityHelper::GetChildCount() {
  int count = 0;
  TqxDockControl* dock = DockControl();
  for (int row = 0; row < dock->GetRowCount(); ++row) count += dock->RowAt(row)->GetBarCount();
  return count;
}

// Searches through ChildHelper itself, so the two cannot disagree about the numbering. A bar that
// has no control yields a nil helper there and matches no real child.
int TqxDockControlAccessibilityHelper::IndexOfChild(TkxAccessibilityHelper* AChild) {
  for (int i = 0; i < GetChildCount(); ++i)
    if (ChildHelper(i) == AChild) return i;
  return -1;
}

HWND TqxDockControlAccessibilityHelper::GetOwnerObjectWindow() {
  return DockControl()->HandleAllocated() ? DockControl()->GetHandle() : nullptr;
}

// The state follows the dock's window alone: a missing or hidden window makes it invisible,
// otherwise no flag is set. The argument plays no part.
int TqxDockControlAccessibilityHelper::StateOf(int) {
  return helper_window_visible(GetOwnerObjectWindow()) ? 0 : STATE_SYSTEM_INVISIBLE;
}

TRect TqxDockControlAccessibilityHelper::GetScreenBounds(int) {
  return GetVisible() ? helper_window_rect(GetOwnerObjectWindow()) : TRect();
}

// --- bar controls --------------------------------------------------------------------------------

TCustomqxBarControl* TCustomqxBarControlAccessibilityHelper::GetHiddenItemsBarControl() {
  // FillKeyTipInfo's handler asks for this bar when RedirectsHiddenKeyTip is true, so a helper
  // class whose items redirect their tips has to override this method.
  throw EqxException(u"");
}

// The cast is unchecked: the helper must have been made for a bar control, and that control must
// still be live.
TCustomqxBarControl* TCustomqxBarControlAccessibilityHelper::BarControl() const {
  return static_cast<TCustomqxBarControl*>(FOwnerObject);
}

TqxBarManager* TCustomqxBarControlAccessibilityHelper::GetBarManager() {
  return BarControl()->GetBarManager();
}

// While the selected window item has the focus, keys belong to its editor, so navigation among the
// children is refused whatever the key is.
bool TCustomqxBarControlAccessibilityHelper::AllowsChildNavigation(WORD) {
  auto* edit = dynamic_cast<TqxBarWinControl*>(BarControl()->GetSelectedControl());
  return !(edit != nullptr && edit->GetFocused());
}

// Gives 0 as long as the bar has no view info. The range test in ChildHelper then turns down any
// index before the view info is used.
int TCustomqxBarControlAccessibilityHelper::ItemControlCount() {
  TCustomqxBarControlViewInfo* view_info = BarControl()->GetViewInfo();
  return view_info != nullptr ? view_info->ItemControlCount() : 0;
}

TkxAccessibilityHelper* TCustomqxBarControlAccessibilityHelper::ChildHelper(int AIndex) {
  if (AIndex < 0 || AIndex >= ItemControlCount()) return nullptr;
  return helper_of(BarControl()->GetViewInfo()->ItemControlViewInfoAt(AIndex)->GetControl());
}

int TCustomqxBarControlAccessibilityHelper::GetChildCount() { return ItemControlCount(); }

// The live check has to come before ItemControl is handed on: a helper may still be held after its
// control was freed, and such a helper is no child of the bar any more.
int TCustomqxBarControlAccessibilityHelper::IndexOfChild(TkxAccessibilityHelper* AChild) {
  auto* item = dynamic_cast<TqxBarItemControlAccessibilityHelper*>(AChild);
  TCustomqxBarControlViewInfo* view_info = BarControl()->GetViewInfo();
  if (item == nullptr || view_info == nullptr || !item->IsOwnerObjectLive()) return -1;
  return view_info->GetItemControlIndex(item->ItemControl());
}

HWND TCustomqxBarControlAccessibilityHelper::GetOwnerObjectWindow() {
  return helper_bar_window(BarControl());
}

int TCustomqxBarControlAccessibilityHelper::StateOf(int) {
  return helper_window_visible(GetOwnerObjectWindow()) ? 0 : STATE_SYSTEM_INVISIBLE;
}

TRect TCustomqxBarControlAccessibilityHelper::GetScreenBounds(int) {
  return GetVisible() ? helper_window_rect(GetOwnerObjectWindow()) : TRect();
}

// The default place is the middle of the item, centred both ways: an item from 100 to 140 across
// and 20 to 40 down gets its tip at (120, 30). Menus override this to line their tips up.
void TCustomqxBarControlAccessibilityHelper::GetItemKeyTipPosition(TqxBarItemControl* AItemControl,
                                                                   TPoint& ABasePoint,
                                                                   TkxAlignmentVert& AVertAlign,
                                                                   TAlignment& AHorzAlign) {
  const TRect r = helper_of(AItemControl)->ScreenBounds();
  ABasePoint = TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  AHorzAlign = taCenter;
  AVertAlign = vaCenter;
}

// Chooses by position on the screen and not by link order: helpers under this bar are collected as
// candidates, and the one nearest to the control in ADirection is taken.
void TCustomqxBarControlAccessibilityHelper::GetNextObjectFromControl(
    TqxBarItemControl* AItemControl, TkxAccessibilityNavigationDirection ADirection,
    IqxBarAccessibilityHelper*& AObject) {
  TqxBarAccessibilityHelper* control = helper_of(AItemControl);
  std::vector<TqxBarAccessibilityHelper*> candidates;
  CollectNavigationCandidates(control, this, candidates, true, ADirection, control->ScreenBounds());
  AObject = qxBarFindNearestInDirection(control, candidates, ADirection, false);
}

// Called by an item's helper when the selection moves to something that is not on this bar.
void TCustomqxBarControlAccessibilityHelper::LeaveNavigation() {
  TCustomqxBarControl* bar = BarControl();
  // A bar that took the keyboard gives it up; while a menu it opened has it, the bar's selection
  // (and with it that menu) stays.
  if (bar->GetIsActive())
    bar->BarLostFocus();
  else
    bar->SetKeySelectedControl(nullptr);
}

// With Ctrl held the step goes to another bar, backwards when Shift is held too. Otherwise it
// starts from the child at AIndex, and an index without a child gives nil.
TqxBarAccessibilityHelper* TCustomqxBarControlAccessibilityHelper::TabNextChild(int AIndex,
                                                                                TShiftState AShift) {
  TCustomqxBarControl* bar = BarControl();
  if (AShift.Contains(ssCtrl)) return helper_of(bar->FindNextBarControl(!AShift.Contains(ssShift)));
  TqxBarAccessibilityHelper* child = ChildAt(AIndex);
  if (child == nullptr) return nullptr;
  const bool shift = AShift.Contains(ssShift);
  TkxAccessibilityNavigationDirection direction =
      bar->IsRealVertical() ? (shift ? andDown : andUp) : (shift ? andLeft : andRight);
  return qxBarHelperObject(child->GetNextNavigationObject(direction));
}

// --- toolbars ------------------------------------------------------------------------------------

TqxBarControl* TqxBarControlAccessibilityHelper::Toolbar() const {
  return static_cast<TqxBarControl*>(BarControl());
}

void TqxBarControlAccessibilityHelper::GetCaptionButtonKeyTipPosition(TqxBarCaptionButton*, int&,
                                                                      TkxAlignmentVert&) {
  // A visible caption button calls this from its FillKeyTipInfo, so a toolbar helper whose caption
  // buttons show key tips has to override it.
  throw EqxException(u"");
}

// The inherited handling sees the key as it was pressed. What it leaves is turned on a vertical
// bar, so that the selected control can treat the bar as if it lay flat: VK_DOWN arrives as
// VK_RIGHT. AKey is a reference, so the caller sees the turned key as well.
bool TqxBarControlAccessibilityHelper::ProcessNavigationKey(WORD& AKey) {
  if (TCustomqxBarControlAccessibilityHelper::ProcessNavigationKey(AKey)) return true;
  if (BarControl()->IsRealVertical()) AKey = turned_key(AKey);
  return BarControl()->HandleKeyBySelected(AKey);
}

// Selecting the bar itself gives it the focus with no item chosen. UnselectForNavigation is the
// counterpart and closes what is open with the cancel reason.
void TqxBarControlAccessibilityHelper::SelectForNavigation(bool ASetFocus) {
  TCustomqxBarControlAccessibilityHelper::SelectForNavigation(ASetFocus);
  BarControl()->BarGetFocus(nullptr);
}

void TqxBarControlAccessibilityHelper::UnselectForNavigation(IqxBarAccessibilityHelper* ANextSelectedObject) {
  TCustomqxBarControlAccessibilityHelper::UnselectForNavigation(ANextSelectedObject);
  BarControl()->HideAll(bcrCancel);
}

// An empty set of buttons counts as none, so the group is a child only when it has something to
// show. ChildHelper, GetChildCount and IndexOfChild all ask here, which keeps their numbering in
// step.
TqxBarCaptionButtons* TqxBarControlAccessibilityHelper::ShownCaptionButtons() const {
  TqxBar* bar = Toolbar()->GetBar();
  TqxBarCaptionButtons* buttons = bar != nullptr ? bar->GetCaptionButtons() : nullptr;
  return buttons != nullptr && buttons->GetCount() > 0 ? buttons : nullptr;
}

// The caption button group comes right after the item controls: with 5 items it is child 5 and the
// child count is 6. Without a group that index falls through to the inherited method, which finds
// it out of range and gives nil.
TkxAccessibilityHelper* TqxBarControlAccessibilityHelper::ChildHelper(int AIndex) {
  if (AIndex == ItemControlCount())
    if (TqxBarCaptionButtons* buttons = ShownCaptionButtons())
      return qxBarHelperObject(buttons->IAccessibilityHelper());
  return TCustomqxBarControlAccessibilityHelper::ChildHelper(AIndex);
}

int TqxBarControlAccessibilityHelper::GetChildCount() {
  return ItemControlCount() + (ShownCaptionButtons() != nullptr ? 1 : 0);
}

int TqxBarControlAccessibilityHelper::IndexOfChild(TkxAccessibilityHelper* AChild) {
  if (dynamic_cast<TqxBarCaptionButtonsAccessibilityHelper*>(AChild) != nullptr)
    return ShownCaptionButtons() != nullptr ? ItemControlCount() : -1;
  return TCustomqxBarControlAccessibilityHelper::IndexOfChild(AChild);
}

// A bar has a parent only while docked. With style dsNone it floats and stands as a root of its
// own, even if a dock control is still set.
TkxAccessibilityHelper* TqxBarControlAccessibilityHelper::GetParent() {
  TqxBarControl* toolbar = Toolbar();
  TqxDockControl* dock = toolbar->GetDockControl();
  if (dock == nullptr || toolbar->GetDockingStyle() == dsNone) return nullptr;
  return qxBarHelperObject(dock->IAccessibilityHelper());
}

// Left and right follow the order of the links, while up and down use the inherited search by
// position. On a vertical bar the direction is turned first, so moving down there becomes a move
// right and goes to the next link.
void TqxBarControlAccessibilityHelper::GetNextObjectFromControl(
    TqxBarItemControl* AItemControl, TkxAccessibilityNavigationDirection ADirection,
    IqxBarAccessibilityHelper*& AObject) {
  AObject = nullptr;
  if (BarControl()->IsRealVertical()) ADirection = turned_direction(ADirection);
  TqxBarItemLinks* links = BarControl()->GetItemLinks();
  TqxBarItemLink* link = nullptr;
  switch (ADirection) {
  case andLeft:
    link = links != nullptr ? links->Prev(AItemControl->GetItemLink()) : nullptr;
    break;
  case andRight:
    link = links != nullptr ? links->Next(AItemControl->GetItemLink()) : nullptr;
    break;
  case andUp:
  case andDown:
    TCustomqxBarControlAccessibilityHelper::GetNextObjectFromControl(AItemControl, ADirection, AObject);
    return;
  default:
    return;
  }
  // A neighbouring link may have no control at the moment. AObject then stays nil, which tells the
  // caller there is nothing to move to.
  if (link != nullptr && link->GetControl() != nullptr) AObject = link->GetControl()->IAccessibilityHelper();
}

// --- the toolbar's mark --------------------------------------------------------------------------

TqxBarControl* TqxBarControlMarkAccessibilityHelper::Toolbar() const {
  return static_cast<TqxBarControl*>(FOwnerObject);
}

// Empty when the toolbar has no mark or no painter. StateOf reads an empty rectangle as an
// invisible mark, so no separate flag is needed. The rectangle is in the toolbar's client
// coordinates.
TRect TqxBarControlMarkAccessibilityHelper::MarkRect() const {
  TqxBarControl* toolbar = Toolbar();
  TqxBarPainter* painter = toolbar->Painter();
  return toolbar->HasMark() && painter != nullptr ? painter->BarMarkRect(toolbar) : TRect();
}

void TqxBarControlMarkAccessibilityHelper::RefreshMark() {
  TqxBarControl* toolbar = Toolbar();
  if (TqxBarPainter* painter = toolbar->Painter()) painter->BarMarkRectInvalidate(toolbar);
}

TqxBarManager* TqxBarControlMarkAccessibilityHelper::GetBarManager() { return Toolbar()->GetBarManager(); }

HWND TqxBarControlMarkAccessibilityHelper::GetOwnerObjectWindow() { return helper_bar_window(Toolbar()); }

TkxAccessibilityHelper* TqxBarControlMarkAccessibilityHelper::GetParent() { return helper_of(Toolbar()); }

// Starts from the toolbar's own state, so the mark is hidden whenever the toolbar is, and adds
// invisibility when there is no mark rectangle. Without a parent helper it counts as invisible
// from the outset.
int TqxBarControlMarkAccessibilityHelper::StateOf(int) {
  TqxBarAccessibilityHelper* parent = Parent();
  int state = parent != nullptr ? parent->State() : STATE_SYSTEM_INVISIBLE;
  if (MarkRect().IsEmpty()) state |= STATE_SYSTEM_INVISIBLE;
  return state;
}

// MarkRect is relative to the client area, hence the shift by the client origin: a mark starting
// at 200 on a toolbar whose client area begins at screen x 50 starts at 250.
TRect TqxBarControlMarkAccessibilityHelper::GetScreenBounds(int) {
  if (!GetVisible()) return TRect();
  TRect r = MarkRect();
  const TPoint origin = Toolbar()->ClientToScreen(TPoint(0, 0));
  r.Offset(origin.X, origin.Y);
  return r;
}

// Enter and Space act as a click in the middle of the mark; other keys are left to the caller. The
// mark gives up its selection before the click, and the steps after it run only if the click left
// a live popup behind.
bool TqxBarControlMarkAccessibilityHelper::ProcessNavigationKey(WORD& AKey) {
  if (AKey != VK_RETURN && AKey != VK_SPACE) return false;
  UnselectForNavigation(nullptr);
  TqxBarControl* toolbar = Toolbar();
  const TRect r = MarkRect();
  toolbar->HandleMarkClick(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  TqxBarPopupControl* popup = toolbar->GetQuickPopup();
  if (popup == nullptr || !qxBarIsLiveBarControl(popup)) return true;
  // The handler runs when the popup closes, well after this call. It therefore asks the toolbar
  // for the mark's helper at that time, and does nothing for a toolbar that is being destroyed.
  popup->SetOnCloseUp(TNotifyEvent([toolbar](TObject* ASender) {
    auto* closing = static_cast<TqxBarPopupControl*>(ASender);
    if (toolbar->IsDestroying()) return;
    if (auto* mark = dynamic_cast<TqxBarControlMarkAccessibilityHelper*>(
            qxBarHelperObject(toolbar->MarkIAccessibilityHelper())))
      mark->CloseUpHandler(closing->GetCloseUpReason());
  }));
  // Opened by a key, the popup goes on with the keys.
  TqxBarItemLinks* entries = popup->GetItemLinks();
  // The popup may have no links, or a first link without a control. Nothing is selected then, and
  // the key still counts as handled.
  TqxBarItemLink* first = entries != nullptr ? entries->First() : nullptr;
  if (first != nullptr && first->GetControl() != nullptr)
    bar_navigation()->ChangeSelectedObject(false, first->GetControl()->IAccessibilityHelper(), nullptr);
  return true;
}

bool TqxBarControlMarkAccessibilityHelper::AcceptsNavigationKey(WORD AKey) {
  return AKey == VK_RETURN || AKey == VK_ESCAPE || AKey == VK_SPACE;
}

// The mark is invalidated after the base has changed the selection, so that the repaint shows the
// new state. UnselectForNavigation keeps the same order.
void TqxBarControlMarkAccessibilityHelper::SelectForNavigation(bool ASetFocus) {
  TqxBarAccessibilityHelper::SelectForNavigation(ASetFocus);
  RefreshMark();
}

void TqxBarControlMarkAccessibilityHelper::UnselectForNavigation(
    IqxBarAccessibilityHelper* ANextSelectedObject) {
  TqxBarAccessibilityHelper::UnselectForNavigation(ANextSelectedObject);
  RefreshMark();
}

// A cancelled popup hands the selection back to the mark it was opened from, so the keys carry on
// there. After another close reason, or once navigation mode has ended, the selection is left
// alone.
void TqxBarControlMarkAccessibilityHelper::CloseUpHandler(TqxBarCloseUpReason AReason) {
  if (AReason == bcrCancel && bar_navigation()->GetNavigationMode() && IsOwnerObjectLive())
    SelectForNavigation(false);
}

// --- menus ---------------------------------------------------------------------------------------

TqxBarSubMenuControl* TqxBarSubMenuControlAccessibilityHelper::SubMenu() const {
  return static_cast<TqxBarSubMenuControl*>(BarControl());
}

// The manager of the links comes first; the menu's own is used only when the menu has no links.
TqxBarManager* TqxBarSubMenuControlAccessibilityHelper::GetBarManager() {
  TqxBarItemLinks* links = SubMenu()->GetItemLinks();
  return links != nullptr ? links->GetBarManager() : SubMenu()->GetBarManager();
}

// Works in stages: the inherited handling, the expansion of a menu with a mark, the selected
// control, and last the arrow keys. Once the inherited handling has passed, the result is true for
// any key, so an open menu keeps even the keys it has no use for.
bool TqxBarSubMenuControlAccessibilityHelper::ProcessNavigationKey(WORD& AKey) {
  if (TCustomqxBarControlAccessibilityHelper::ProcessNavigationKey(AKey)) return true;
  TqxBarSubMenuControl* menu = SubMenu();
  // A running animation is stopped before the links and the selection are read, so the key does
  // not act on a half-shown menu.
  menu->StopAnimation(true);
  const TShiftState shift = KeyboardStateToShiftState();
  const bool by_tab = AKey == VK_TAB;
  if (menu->HasMark()) {
    // Ctrl+Down expands the menu from any entry, while plain Down or Tab does so only from the
    // last visible one, where there is nothing further to move to.
    if (AKey == VK_DOWN && shift.Contains(ssCtrl)) {
      menu->ExpandMenu();
      return true;
    }
    TqxBarItemLinks* links = menu->GetItemLinks();
    // With 4 visible entries the last is at index 3. An empty menu has no last entry, and the test
    // below then skips the expansion.
    const int count = links != nullptr ? links->GetVisibleItemCount() : 0;
    TqxBarItemLink* last = count > 0 ? links->VisibleItemAt(count - 1) : nullptr;
    if ((AKey == VK_DOWN || (by_tab && shift.Empty())) && last != nullptr &&
        menu->GetSelectedLink() == last) {
      // The menu may not survive its expansion, hence the live check before the selection moves
      // on.
      menu->ExpandMenu();
      // Into the entries the expansion brought.
      if (IsOwnerObjectLive()) NavigateVertically(false, by_tab);
      return true;
    }
  }
  // Tab turns into an arrow only after the expansion test, which has to tell the two apart; by_tab
  // remembers where the key came from. Tab with any modifier that gets this far moves up, not just
  // Shift+Tab.
  if (by_tab) AKey = shift.Empty() ? VK_DOWN : VK_UP;
  // The selected control has the first say. The arrows move the selection only when it does not
  // want them.
  if (menu->HandleKeyBySelected(AKey)) return true;
  switch (AKey) {
  case VK_LEFT:
  case VK_RIGHT:
    NavigateHorizontally(AKey == VK_LEFT);
    break;
  case VK_UP:
  case VK_DOWN:
    NavigateVertically(AKey == VK_UP, by_tab);
    break;
  default:
    break;
  }
  return true;
}

// Without a current link both directions begin at the first link, so Up in a menu with nothing
// selected lands on the first entry as Down does. A menu without visible entries gives nil.
TqxBarItemLink* TqxBarSubMenuControlAccessibilityHelper::GetNextLink(TqxBarItemLink* ACurrent,
                                                                     bool AForward) {
  TqxBarItemLinks* links = SubMenu()->GetItemLinks();
  if (links == nullptr) return nullptr;
  if (ACurrent != nullptr) return AForward ? links->Next(ACurrent) : links->Prev(ACurrent);
  return links->GetVisibleItemCount() > 0 ? links->First() : nullptr;
}

// Stays where it is when there is no next link or that link has no control. The previous helper
// goes along to the controller, or nil if nothing was selected.
void TqxBarSubMenuControlAccessibilityHelper::NavigateVertically(bool AUp, bool AByTab) {
  TqxBarItemLink* selected = SubMenu()->GetSelectedLink();
  TqxBarItemLink* next = GetNextLink(selected, !AUp);
  if (next == nullptr || next->GetControl() == nullptr) return;
  IqxBarAccessibilityHelper* old = selected != nullptr && selected->GetControl() != nullptr
                                       ? selected->GetControl()->IAccessibilityHelper()
                                       : nullptr;
  bar_navigation()->ChangeSelectedObject(AByTab, next->GetControl()->IAccessibilityHelper(), old);
}

// Looks for a neighbour inside the menu first. Failing that, right goes on to the next title of
// the toolbar at the top of the chain, and left steps back one menu level or, from a menu opened
// by a horizontal bar, to the previous title.
void TqxBarSubMenuControlAccessibilityHelper::NavigateHorizontally(bool AToLeft) {
  TqxBarSubMenuControl* menu = SubMenu();
  if (TqxBarItemControl* selected = menu->GetSelectedControl()) {
    // Both helpers are held by references because unselecting the current one may free controls,
    // and the next one is still needed afterwards.
    TInterfaceRef<IqxBarAccessibilityHelper> current(selected->IAccessibilityHelper());
    TInterfaceRef<IqxBarAccessibilityHelper> next(
        current->GetNextNavigationObject(AToLeft ? andLeft : andRight));
    // A search that comes back with the control it started from has found no neighbour, so the key
    // moves on to the toolbar part below.
    if (next && qxBarHelperObject(next.Get()) != qxBarHelperObject(current.Get())) {
      current->UnselectForNavigation(next.Get());
      next->SelectForNavigation(false);
      return;
    }
  }
  TCustomqxBarControl* top = qxBarTopToolbarControl(menu);
  // Replays the key on the toolbar's selected title. A menu with no toolbar above it has no top
  // bar, and a bar with bboMouseCantUnselectNavigationItem among its options is left alone.
  auto handle_on_toolbar = [top](WORD AKey) {
    if (top == nullptr || top->BehaviorOptions().Contains(bboMouseCantUnselectNavigationItem)) return;
    // Without a selected title there is nothing to move from.
    if (TqxBarItemControl* title = top->GetSelectedControl())
      bar_navigation()->HandleKey(AKey, TShiftState(), title->IAccessibilityHelper(),
                                  top->IAccessibilityHelper());
  };
  // Right goes to the toolbar from any depth of nested menus, whereas left looks at the direct
  // parent first.
  if (!AToLeft) {
    handle_on_toolbar(VK_RIGHT);
    return;
  }
  TCustomqxBarControl* parent = menu->GetParentBar();
  if (parent == nullptr) return;
  if (parent->Kind() == bkSubMenu) {
    // Back one level: the entry that opened this menu closes it.
    if (TqxBarItemControl* opener = parent->GetSelectedControl()) opener->Deactivate(true);
  } else if (parent->IsRealVertical()) {
    // Beside a vertical bar left leads back to the bar and not to another title, so the menu is
    // closed by sending Escape to its own window.
    if (menu->HandleAllocated()) SendMessageW(menu->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  } else
    handle_on_toolbar(VK_LEFT);
}

// A menu just drops its key selection here. It does not go through BarLostFocus, as the inherited
// method may.
void TqxBarSubMenuControlAccessibilityHelper::LeaveNavigation() { SubMenu()->SetKeySelectedControl(nullptr); }

TqxBarAccessibilityHelper* TqxBarSubMenuControlAccessibilityHelper::GetKeyTipParent() {
  return helper_of(SubMenu()->ParentItemControl());
}

// Steps back one level of key tips. The container above the opening item is found and held before
// Escape is sent, since closing the menu may take helpers with it. If there is no such container
// the opener itself serves, and without an opener keyboard handling stops altogether.
void TqxBarSubMenuControlAccessibilityHelper::EscapeKeyTips() {
  TqxBarAccessibilityHelper* opener = GetKeyTipParent();
  TInterfaceRef<IqxBarAccessibilityHelper> container(opener != nullptr ? qxBarParentKeyTipContainer(opener)
                                                                       : nullptr);
  if (!container) container = opener;
  TqxBarSubMenuControl* menu = SubMenu();
  if (menu->HandleAllocated()) SendMessageW(menu->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  if (container)
    bar_navigation()->SetKeyTipsShowingState(container.Get(), String());
  else
    bar_navigation()->StopKeyboardHandling();
}

// Lines the tips up in the middle of the band at the menu's left edge, level with the middle of
// each item. With the client origin at x 300, items starting at 2 and a band of 24, X is 300 + 2 +
// 12 = 314. Without a painter the band counts as 0 and the tip sits at the edge of the items.
void TqxBarSubMenuControlAccessibilityHelper::GetItemKeyTipPosition(TqxBarItemControl* AItemControl,
                                                                    TPoint& ABasePoint,
                                                                    TkxAlignmentVert& AVertAlign,
                                                                    TAlignment& AHorzAlign) {
  TqxBarSubMenuControl* menu = SubMenu();
  const TPoint origin = menu->ClientToScreen(TPoint(0, 0));
  TqxBarPainter* painter = menu->Painter();
  const int band = painter != nullptr ? painter->SubMenuControlGetBandSize(menu) : 0;
  const TRect r = helper_of(AItemControl)->ScreenBounds();
  ABasePoint = TPoint(origin.X + menu->GetItemsRect().Left + band / 2, (r.Top + r.Bottom) / 2);
  AHorzAlign = taRightJustify;
  AVertAlign = vaBottom;
}

// --- caption buttons -----------------------------------------------------------------------------

TqxBarCaptionButtons* TqxBarCaptionButtonsAccessibilityHelper::Buttons() const {
  return static_cast<TqxBarCaptionButtons*>(FOwnerObject);
}

// Nil when the buttons have no bar or the bar has no control. The window then comes out nil too,
// and so does the parent.
TCustomqxBarControl* TqxBarCaptionButtonsAccessibilityHelper::BarControl() const {
  TqxBar* bar = Buttons()->GetBar();
  return bar != nullptr ? bar->GetControl() : nullptr;
}

TqxBarManager* TqxBarCaptionButtonsAccessibilityHelper::GetBarManager() {
  TqxBar* bar = Buttons()->GetBar();
  return bar != nullptr ? bar->GetBarManager() : nullptr;
}

// Children run against the order of the buttons: of 3 buttons, child 0 is button 2 and child 2 is
// button 0. IndexOfChild uses the same formula the other way round, so the two have to change
// together.
TkxAccessibilityHelper* TqxBarCaptionButtonsAccessibilityHelper::ChildHelper(int AIndex) {
  const int count = Buttons()->GetCount();
  if (AIndex < 0 || AIndex >= count) return nullptr;
  return qxBarHelperObject(Buttons()->ButtonAt(count - AIndex - 1)->IAccessibilityHelper());
}

int TqxBarCaptionButtonsAccessibilityHelper::GetChildCount() { return Buttons()->GetCount(); }

// Ownership is checked as well as type: a button that is gone or belongs to another bar's group
// gives -1. The live check comes first because the button is read right after it.
int TqxBarCaptionButtonsAccessibilityHelper::IndexOfChild(TkxAccessibilityHelper* AChild) {
  auto* button = dynamic_cast<TqxBarCaptionButtonAccessibilityHelper*>(AChild);
  if (button == nullptr || !button->IsOwnerObjectLive() || button->Button()->GetButtons() != Buttons())
    return -1;
  return Buttons()->GetCount() - button->Button()->GetIndex() - 1;
}

HWND TqxBarCaptionButtonsAccessibilityHelper::GetOwnerObjectWindow() {
  return helper_bar_window(BarControl());
}

TkxAccessibilityHelper* TqxBarCaptionButtonsAccessibilityHelper::GetParent() {
  return helper_of(BarControl());
}

// The group is hidden with its bar, when the bar hides its children, and when it has no area of
// its own. A parent that is not a bar helper counts as no parent.
int TqxBarCaptionButtonsAccessibilityHelper::StateOf(int) {
  auto* parent = dynamic_cast<TCustomqxBarControlAccessibilityHelper*>(Parent());
  if (parent == nullptr || !parent->GetVisible() || parent->AreChildrenHidden() ||
      Buttons()->GetRect().IsEmpty())
    return STATE_SYSTEM_INVISIBLE;
  return 0;
}

// The buttons' rectangle is measured from the corner of the window, so the window's position is
// added and not the client origin that item controls use: a left edge of 60 in a window at 100
// gives 160.
TRect TqxBarCaptionButtonsAccessibilityHelper::GetScreenBounds(int) {
  if (!GetVisible()) return TRect();
  const TRect window = helper_window_rect(GetOwnerObjectWindow());
  TRect r = Buttons()->GetRect();
  r.Offset(window.Left, window.Top);
  return r;
}

// Works the states out again from where the mouse is now. The button helpers call it after a
// selection change, because moving by keys sends no mouse message that would refresh them.
void TqxBarCaptionButtonsAccessibilityHelper::UpdateButtonStates() {
  Buttons()->UpdateButtonStates(cursor_in_helper_window(GetOwnerObjectWindow()), false);
}

void TqxBarCaptionButtonsAccessibilityHelper::UnselectForNavigation(
    IqxBarAccessibilityHelper* ANextSelectedObject) {
  TqxBarAccessibilityHelper::UnselectForNavigation(ANextSelectedObject);
  UpdateButtonStates();
}

TqxBarCaptionButton* TqxBarCaptionButtonAccessibilityHelper::Button() const {
  return static_cast<TqxBarCaptionButton*>(FOwnerObject);
}

// The static cast relies on a button group handing out a helper of this class. The result is nil
// for a button outside a group, so callers have to test it.
TqxBarCaptionButtonsAccessibilityHelper* TqxBarCaptionButtonAccessibilityHelper::ButtonsHelper() const {
  TqxBarCaptionButtons* buttons = Button()->GetButtons();
  return buttons != nullptr ? static_cast<TqxBarCaptionButtonsAccessibilityHelper*>(
                                  qxBarHelperObject(buttons->IAccessibilityHelper()))
                            : nullptr;
}

TqxBarManager* TqxBarCaptionButtonAccessibilityHelper::GetBarManager() {
  TqxBarCaptionButtonsAccessibilityHelper* buttons = ButtonsHelper();
  return buttons != nullptr ? buttons->GetBarManager() : nullptr;
}

HWND TqxBarCaptionButtonAccessibilityHelper::GetOwnerObjectWindow() {
  TqxBarCaptionButtonsAccessibilityHelper* buttons = ButtonsHelper();
  return buttons != nullptr ? buttons->GetOwnerObjectWindow() : nullptr;
}

TkxAccessibilityHelper* TqxBarCaptionButtonAccessibilityHelper::GetParent() { return ButtonsHelper(); }

// A button shows only while its whole group is visible and it has an area of its own.
int TqxBarCaptionButtonAccessibilityHelper::StateOf(int) {
  TqxBarCaptionButtonsAccessibilityHelper* buttons = ButtonsHelper();
  if (buttons == nullptr || !buttons->GetVisible() || Button()->GetRect().IsEmpty())
    return STATE_SYSTEM_INVISIBLE;
  return 0;
}

TRect TqxBarCaptionButtonAccessibilityHelper::GetScreenBounds(int) {
  if (!GetVisible()) return TRect();
  const TRect window = helper_window_rect(GetOwnerObjectWindow());
  TRect r = Button()->GetRect();
  r.Offset(window.Left, window.Top);
  return r;
}

// The click goes through the docked bar control by the button's own index, not by the reversed
// child index. With another kind of bar, or none, nothing happens.
void TqxBarCaptionButtonAccessibilityHelper::Click() {
  TqxBarCaptionButtonsAccessibilityHelper* buttons = ButtonsHelper();
  if (auto* bar = dynamic_cast<TqxBarDockedControl*>(buttons != nullptr ? buttons->BarControl() : nullptr))
    bar->ClickCaptionButton(Button()->GetIndex());
}

// After the base has had the key, Enter and Space click the button and Escape closes what the bar
// has open. The selection is dropped before either action, so neither runs with this button still
// selected. Other keys give false and stay free for the caller.
bool TqxBarCaptionButtonAccessibilityHelper::ProcessNavigationKey(WORD& AKey) {
  if (TqxBarAccessibilityHelper::ProcessNavigationKey(AKey)) return true;
  switch (AKey) {
  case VK_RETURN:
  case VK_SPACE:
    UnselectForNavigation(nullptr);
    Click();
    return true;
  case VK_ESCAPE: {
    UnselectForNavigation(nullptr);
    TqxBarCaptionButtonsAccessibilityHelper* buttons = ButtonsHelper();
    if (TCustomqxBarControl* bar = buttons != nullptr ? buttons->BarControl() : nullptr)
      bar->HideAllByEscape();
    return true;
  }
  default:
    return false;
  }
}

bool TqxBarCaptionButtonAccessibilityHelper::AcceptsNavigationKey(WORD AKey) {
  return AKey == VK_RETURN || AKey == VK_ESCAPE || AKey == VK_SPACE;
}

// The base changes the selection first, and the group's states are refreshed after it. Unselecting
// follows the same order.
void TqxBarCaptionButtonAccessibilityHelper::SelectForNavigation(bool ASetFocus) {
  TqxBarAccessibilityHelper::SelectForNavigation(ASetFocus);
  if (TqxBarCaptionButtonsAccessibilityHelper* buttons = ButtonsHelper()) buttons->UpdateButtonStates();
}

void TqxBarCaptionButtonAccessibilityHelper::UnselectForNavigation(
    IqxBarAccessibilityHelper* ANextSelectedObject) {
  TqxBarAccessibilityHelper::UnselectForNavigation(ANextSelectedObject);
  if (TqxBarCaptionButtonsAccessibilityHelper* buttons = ButtonsHelper()) buttons->UpdateButtonStates();
}

String TqxBarCaptionButtonAccessibilityHelper::GetConfiguredKeyTip() { return Button()->GetKeyTip(); }

// The base fills in the general part. For a visible tip, X is the middle of the button, while the
// toolbar's helper supplies Y and the vertical alignment; under another kind of parent those keep
// the base's values. Enabled is set for hidden tips too.
void TqxBarCaptionButtonAccessibilityHelper::FillKeyTipInfo(TqxBarKeyTipInfo& AInfo) {
  TqxBarAccessibilityHelper::FillKeyTipInfo(AInfo);
  if (AInfo.Visible) {
    const TRect r = ScreenBounds();
    AInfo.BasePoint.X = (r.Left + r.Right) / 2;
    TqxBarCaptionButtonsAccessibilityHelper* buttons = ButtonsHelper();
    if (auto* toolbar =
            dynamic_cast<TqxBarControlAccessibilityHelper*>(buttons != nullptr ? buttons->Parent() : nullptr))
      toolbar->GetCaptionButtonKeyTipPosition(Button(), AInfo.BasePoint.Y, AInfo.VertAlign);
    AInfo.HorzAlign = taCenter;
  }
  AInfo.Enabled = Button()->GetEnabled();
}

// Keyboard handling ends before the click, so whatever the click opens or closes meets no
// navigation still under way.
void TqxBarCaptionButtonAccessibilityHelper::ExecuteKeyTip(TObject*) {
  bar_navigation()->StopKeyboardHandling();
  Click();
}

// --- item controls -------------------------------------------------------------------------------

TqxBarItemControlAccessibilityHelper::TqxBarItemControlAccessibilityHelper(TObject* AOwnerObject)
    : TqxBarAccessibilityHelper(AOwnerObject),
      FItemLink(kxNewObjectLink(static_cast<TqxBarItemControl*>(AOwnerObject)->GetItemLink())) {}

// Releases the link to the item link that the constructor took.
TqxBarItemControlAccessibilityHelper::~TqxBarItemControlAccessibilityHelper() { kxFreeObjectLink(FItemLink); }

// A bar may rebuild its controls while the item links stay. Once this helper's control is gone,
// the link remembered at construction leads to the control that now stands for it, and to that
// control's helper. The result is nil if the link has gone too or has no control.
TqxBarAccessibilityHelper* TqxBarItemControlAccessibilityHelper::GetLiveObject() {
  if (IsOwnerObjectLive()) return this;
  auto* link = FItemLink != nullptr ? static_cast<TqxBarItemLink*>(FItemLink->Ref) : nullptr;
  TqxBarItemControl* control = link != nullptr ? link->GetControl() : nullptr;
  return control != nullptr ? qxBarHelperObject(control->IAccessibilityHelper()) : nullptr;
}

TqxBarItemControl* TqxBarItemControlAccessibilityHelper::ItemControl() const {
  return static_cast<TqxBarItemControl*>(FOwnerObject);
}

// Nil when the control has no parent bar or the bar's helper is of another kind. The methods below
// treat that as hidden and without neighbours.
TCustomqxBarControlAccessibilityHelper* TqxBarItemControlAccessibilityHelper::ParentBarHelper() const {
  return dynamic_cast<TCustomqxBarControlAccessibilityHelper*>(helper_of(ItemControl()->GetParent()));
}

TqxBarManager* TqxBarItemControlAccessibilityHelper::GetBarManager() {
  return ItemControl()->GetBarManager();
}

// An item does not know its neighbours, so its bar decides, by link order or by position depending
// on the kind of bar. Without a bar there is no next object.
IqxBarAccessibilityHelper* TqxBarItemControlAccessibilityHelper::GetNextNavigationObject(
    TkxAccessibilityNavigationDirection ADirection) {
  IqxBarAccessibilityHelper* object = nullptr;
  if (TCustomqxBarControlAccessibilityHelper* bar = ParentBarHelper())
    bar->GetNextObjectFromControl(ItemControl(), ADirection, object);
  return object;
}

// This is how a key pressed on an item reaches its bar: what the base leaves goes on to the bar's
// own handling, with AKey passed by reference all the way.
bool TqxBarItemControlAccessibilityHelper::ProcessNavigationKey(WORD& AKey) {
  if (TqxBarAccessibilityHelper::ProcessNavigationKey(AKey)) return true;
  TCustomqxBarControlAccessibilityHelper* bar = ParentBarHelper();
  return bar != nullptr && bar->ProcessNavigationKey(AKey);
}

void TqxBarItemControlAccessibilityHelper::SelectForNavigation(bool ASetFocus) {
  // The bar keeps the selection: the controller reads it from the bar's selected control.
  TqxBarItemControl* control = ItemControl();
  TCustomqxBarControl* bar = control->GetParent();
  // On a bar that is already active only the key selection moves. An inactive bar has to take the
  // focus first, and gets the control as its selection in the same call.
  if (bar->GetIsActive())
    bar->SetKeySelectedControl(control);
  else
    bar->BarGetFocus(control);
  // A window item is entered: its edit takes the focus. The previous item's leaving may have
  // freed the control; the controller then selects what stands for it.
  if (IsOwnerObjectLive() && control->HasWindow() && (ASetFocus || !control->CanSelectWithoutFocusing()))
    control->Trigger(false, 0);
}

// Decides whether the bar is left along with the item. The base call may already have cost the
// control its life, so the owner is checked before the parent bar is looked up.
void TqxBarItemControlAccessibilityHelper::UnselectForNavigation(
    IqxBarAccessibilityHelper* ANextSelectedObject) {
  TqxBarAccessibilityHelper::UnselectForNavigation(ANextSelectedObject);
  if (!IsOwnerObjectLive()) return;
  auto* next = dynamic_cast<TqxBarItemControlAccessibilityHelper*>(qxBarHelperObject(ANextSelectedObject));
  TCustomqxBarControlAccessibilityHelper* bar = ParentBarHelper();
  // A step between two items of one bar must not leave the bar, or it would lose the focus halfway
  // through the move.
  if (next != nullptr && next->IsOwnerObjectLive() && next->ParentBarHelper() == bar) return;
  if (bar != nullptr) bar->LeaveNavigation();
}

// The keys may have left the selection on a bar whose leaving closes its whole chain, the menu
// that shows this control among it: leaving this control instead keeps the menu for its click.
void TqxBarItemControlAccessibilityHelper::StopKeyboardHandlingHere() {
  // The order matters: stopping acts on whatever is selected at that moment, so the selection is
  // assigned to this control and its bar first.
  bar_navigation()->AssignSelection(this, Parent());
  bar_navigation()->StopKeyboardHandling();
}

HWND TqxBarItemControlAccessibilityHelper::GetOwnerObjectWindow() {
  return helper_bar_window(ItemControl()->GetParent());
}

TkxAccessibilityHelper* TqxBarItemControlAccessibilityHelper::GetParent() { return ParentBarHelper(); }

// Being visible is not enough: the control itself may still refuse to be selected.
bool TqxBarItemControlAccessibilityHelper::GetSelectable() {
  return GetVisible() && ItemControl()->CanSelect();
}

// An item is drawn in its bar's window, so it is visible when that window is and the bar is not
// hiding its children.
int TqxBarItemControlAccessibilityHelper::StateOf(int) {
  TCustomqxBarControlAccessibilityHelper* bar = ParentBarHelper();
  if (helper_window_visible(GetOwnerObjectWindow()) && bar != nullptr && !bar->AreChildrenHidden()) return 0;
  return STATE_SYSTEM_INVISIBLE;
}

// The view info's bounds are relative to the bar's client area. With the client origin at screen x
// 200, a control whose bounds start at 10 starts at 210.
TRect TqxBarItemControlAccessibilityHelper::GetScreenBounds(int) {
  if (!GetVisible()) return TRect();
  TqxBarItemControl* control = ItemControl();
  TRect r = control->GetViewInfo()->GetBounds();
  const TPoint origin = control->GetParent()->ClientToScreen(TPoint(0, 0));
  r.Offset(origin.X, origin.Y);
  return r;
}

String TqxBarItemControlAccessibilityHelper::GetConfiguredKeyTip() {
  TqxBarItem* item = ItemControl()->GetItem();
  return item != nullptr ? item->GetKeyTip() : String();
}

// Used where an item has no key tip of its own. A shortcut in the accepted range gives the last
// character of its text, so a text ending in +S gives S. Next comes the caption's accelerator
// letter in upper case, and if there is none, Y.
String TqxBarItemControlAccessibilityHelper::GetFallbackKeyTip() {
  TqxBarItemControl* control = ItemControl();
  const TShortCut shortcut = control->GetShortCutValue();
  if (shortcut >= 16449 && shortcut <= 16474) {
    const String text = ShortCutToText(shortcut);
    if (!text.empty()) return text.substr(text.size() - 1);
  }
  String caption = control->GetCaption();
  const int position = qxBarAcceleratorCharPos(caption, true);
  // The position counts from 1, with 0 for no accelerator: position 3 takes the character at index
  // 2.
  if (position > 0) return AnsiUpperCase(caption.substr(position - 1, 1));
  return u"Y";
}

// For a visible control the bar says where the tip goes. For a hidden one the tip gets a handler
// of its own, since the control to execute may be shown elsewhere.
void TqxBarItemControlAccessibilityHelper::FillKeyTipInfo(TqxBarKeyTipInfo& AInfo) {
  TqxBarAccessibilityHelper::FillKeyTipInfo(AInfo);
  TqxBarItemControl* control = ItemControl();
  if (AInfo.Visible) {
    if (TCustomqxBarControlAccessibilityHelper* bar = ParentBarHelper())
      bar->GetItemKeyTipPosition(control, AInfo.BasePoint, AInfo.VertAlign, AInfo.HorzAlign);
  } else {
    // A control hidden by truncation is executed where the hidden controls show.
    TInterfaceRef<IqxBarAccessibilityHelper> self(this);
    // The handler runs later and holds a reference to the helper, which keeps the helper usable
    // but not its control. That is why it checks the owner before anything else.
    AInfo.OnExecute = TNotifyEvent([self](TObject* ASender) {
      auto* helper = static_cast<TqxBarItemControlAccessibilityHelper*>(qxBarHelperObject(self.Get()));
      if (!helper->IsOwnerObjectLive()) return;
      if (!helper->RedirectsHiddenKeyTip()) {
        helper->ExecuteKeyTip(ASender);
        return;
      }
      TCustomqxBarControlAccessibilityHelper* bar = helper->ParentBarHelper();
      if (bar == nullptr) return;
      TCustomqxBarControl* hidden_bar = bar->GetHiddenItemsBarControl();
      TCustomqxBarControlViewInfo* view_info = bar->BarControl()->GetViewInfo();
      const int index = view_info != nullptr ? view_info->GetItemControlIndex(helper->ItemControl()) : -1;
      TCustomqxBarControlViewInfo* hidden = hidden_bar != nullptr ? hidden_bar->GetViewInfo() : nullptr;
      if (hidden != nullptr && index >= 0 && index < hidden->ItemControlCount())
        helper_of(hidden->ItemControlViewInfoAt(index)->GetControl())->ExecuteKeyTip(ASender);
    });
  }
  AInfo.Enabled = control->GetEnabled();
}

// Descendants decide through OpensByKeyTip whether the tip drops something down or clicks.
void TqxBarButtonLikeControlAccessibilityHelper::ExecuteKeyTip(TObject*) {
  if (OpensByKeyTip())
    OpenByKeyTip();
  else
    ClickByKeyTip();
}

// Stopping keyboard handling may close bars and free this control, so the owner is checked before
// the click. A control without an item is clicked directly, as there is no item setting to
// preserve.
void TqxBarButtonLikeControlAccessibilityHelper::ClickByKeyTip() {
  StopKeyboardHandlingHere();
  if (!IsOwnerObjectLive()) return;
  TqxBarItemControl* control = ItemControl();
  TqxBarItem* item = control->GetItem();
  if (item == nullptr) {
    control->PerformClick(false);
    return;
  }
  // The click leaves a button as it finds it; the tip is no mouse press to be undone.
  const bool unclick = item->GetUnclickAfterDoing();
  // The setting belongs to the item and would outlast this click, so its old value is kept in
  // unclick and put back afterwards.
  item->SetUnclickAfterDoing(false);
  // The click may free the item, or the form and its manager with it.
  TkxObjectLink* link = kxNewObjectLink(item);
  control->PerformClick(false);
  // The link's Ref goes nil once the item is freed, so the item pointer is used again only while
  // the link still holds it.
  if (link->Ref != nullptr) item->SetUnclickAfterDoing(unclick);
  kxFreeObjectLink(link);
}

void TqxBarButtonLikeControlAccessibilityHelper::OpenByKeyTip() {
  // Keeps the helper alive through the calls below, any of which may free the control and let go
  // of it.
  TInterfaceRef<IqxBarAccessibilityHelper> self(this);
  bar_navigation()->ChangeSelectedObject(true, this, nullptr);
  if (!IsOwnerObjectLive() || !DropDownByKeyTip()) return;
  // Nil takes down the tips on show first. New ones then appear on the bar control that has become
  // active; if there is none, no tips remain.
  bar_navigation()->SetKeyTipsShowingState(nullptr, String());
  if (TCustomqxBarControl* opened = qxBarGetActiveBarControl())
    bar_navigation()->SetKeyTipsShowingState(opened->IAccessibilityHelper(), String());
}

// The two drop-down styles open by their tip. Other button styles, and controls whose item is no
// TqxBarButton, are clicked.
bool TqxBarButtonControlAccessibilityHelper::OpensByKeyTip() {
  auto* button = dynamic_cast<TqxBarButton*>(ItemControl()->GetItem());
  return button != nullptr &&
         (button->GetButtonStyle() == bsDropDown || button->GetButtonStyle() == bsCheckedDropDown);
}

// Dropping down may free the control, so it is asked whether it is open only while it still lives.
// The result tells OpenByKeyTip whether there is something to move the tips to.
bool TqxBarButtonControlAccessibilityHelper::DropDownByKeyTip() {
  auto* control = static_cast<TqxBarButtonLikeControl*>(ItemControl());
  control->DoDropDown(false);
  return IsOwnerObjectLive() && control->IsDroppedDown();
}

// Follows the button's version, but passes true to DoDropDown.
bool TqxBarSubItemControlAccessibilityHelper::DropDownByKeyTip() {
  auto* control = static_cast<TqxBarButtonLikeControl*>(ItemControl());
  control->DoDropDown(true);
  return IsOwnerObjectLive() && control->IsDroppedDown();
}

// The tip of a window item enters it instead of clicking: key handling stops, and if the control
// is still there it is selected anew. The reference keeps the helper valid in between.
void TqxBarWinControlAccessibilityHelper::ExecuteKeyTip(TObject*) {
  TInterfaceRef<IqxBarAccessibilityHelper> self(this);
  StopKeyboardHandlingHere();
  if (IsOwnerObjectLive()) bar_navigation()->ChangeSelectedObject(true, this, nullptr);
}
