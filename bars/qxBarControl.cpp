/*
 * Turns a list of item links into a bar or menu window: it makes one control per shown link, lays
 * the controls out, paints them and translates window messages into selection, clicks and closing.
 * The controls are made once the window exists, and UpdateBar remakes them and recalculates the
 * layout. Input enters at WndProc, and both the mouse and the keyboard path end in
 * SetSelectedControl, which stores the selected link. Open bars form a chain through their parent
 * and child pointers, while active_bar_control names the one that has the input. Program handlers
 * can free a bar in the middle of a method, so the code holds a Guard across such calls and tests
 * it before touching a member again.
 */
#include "bars/qxBarControl.h"

#include <algorithm>
#include <memory>

#include "bars/qxBar.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarLinksOwner.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarDragAndDrop.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarAccessibility.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarShadow.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBars.h"
#include "controls/kxControls.h"
#include "controls/kxControlsSystemInfo.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxClassesTimer.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxFading.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/winuser.h"
#include "platform/win/winuser_controls.h"

KX_CLASS_INFO(TCustomqxBarControlViewInfo) {}
KX_CLASS_INFO(TCustomqxBarControl) {}

namespace {

// The bar that takes input now, nullptr when none does. It is a plain pointer: a bar's destructor
// clears it, and DoSetIsActive falls back to the bar that was active before. While it is set,
// WndProc drops mouse messages for bars that are neither this one nor above it.
TCustomqxBarControl* active_bar_control = nullptr;
// The bars between construction and destruction, by address and without ownership. It lets code
// ask whether a remembered pointer still names a bar without dereferencing that pointer.
std::unique_ptr<TqxBarControlList> live_bar_list;

// Holds a weak link to an object for a scope: Alive() turns false once the object is freed.
class Guard {
public:
  // AObject may be nil. Alive() is then false from the start, so callers guarding an optional
  // object test the pointer first, as in AControl != nullptr && !control_guard.Alive(); without
  // that test, "no control" would look like "control freed".
  explicit Guard(TObject* AObject) : FLink(kxNewObjectLink(AObject)) {}
  ~Guard() { kxFreeObjectLink(FLink); }
  // Not copyable: two guards holding one link would both free it.
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  // False for a nil object too.
  bool Alive() const { return FLink != nullptr && FLink->Ref != nullptr; }

private:
  TkxObjectLink* FLink;
};

// The part of a hint after "|"; the whole hint when it has none.
String long_hint(const String& AHint) {
  // The split is at the first bar: "Save|Saves the file" gives "Saves the file", "a|b|c" gives
  // "b|c", and "Save|" gives an empty hint.
  const auto bar = AHint.find(u'|');
  return bar == String::npos ? AHint : AHint.substr(bar + 1);
}

// Two ranges, the client messages from WM_MOUSEMOVE up to the wheel messages and the non-client
// ones up to the middle button's double click. WM_MOUSELEAVE lies outside both, so a bar outside
// the active chain still learns that the mouse has left it.
bool is_mouse_message(UINT AMessage) {
  return (AMessage >= WM_MOUSEMOVE && AMessage <= 0x020E) ||
         (AMessage >= WM_NCMOUSEMOVE && AMessage <= WM_NCMBUTTONDBLCLK);
}

// A manager that has begun to go is out of the list: the bars it owns leave it alone.
bool bar_manager_registered(TqxBarManager* AManager) {
  // The manager is compared by address and not called, so the test works for one whose own
  // destruction is under way. A null manager gives false.
  for (int i = 0; AManager != nullptr && i < TqxBarManagerList::Count(); ++i)
    if (TqxBarManagerList::Items(i) == AManager) return true;
  return false;
}

} // namespace

// Set in DoSetIsActive when a bar becomes active while none was: true if that bar is being
// customized, false otherwise. Bars that open on top of an active one leave it as it is.
bool qxBarShowFullMenus = false;

TCustomqxBarControl* qxBarGetActiveBarControl() { return active_bar_control; }

void qxBarSetActiveBarControl(TCustomqxBarControl* AValue) { active_bar_control = AValue; }

TqxBarControlList* qxBarLiveBarControls() {
  // The list is made on first use, but not again once the unit is finalizing: from then on the
  // result may be nullptr, and callers have to test it.
  if (!live_bar_list && !qxBarUnitFinalizing()) live_bar_list = std::make_unique<TqxBarControlList>();
  return live_bar_list.get();
}

void qxBarAddLiveBarControl(TCustomqxBarControl* ABarControl) {
  if (TqxBarControlList* list = qxBarLiveBarControls()) list->push_back(ABarControl);
}

void qxBarRemoveLiveBarControl(TCustomqxBarControl* ABarControl) {
  // Looks at the list itself instead of calling qxBarLiveBarControls, so a bar destroyed late does
  // not bring a list into being just to be removed from it.
  if (auto* list = live_bar_list.get()) list->erase(std::remove(list->begin(), list->end(), ABarControl), list->end());
}

bool qxBarIsLiveBarControl(TCustomqxBarControl* ABarControl) {
  // AValue-style pointers kept from earlier may be passed here: the address is compared with the
  // listed ones and not dereferenced. Test with this first, then read the bar's members, as
  // BeforeDestruction and DoSetIsActive do.
  auto* list = live_bar_list.get();
  return list != nullptr && ABarControl != nullptr && std::find(list->begin(), list->end(), ABarControl) != list->end();
}

void qxBarFreeLiveBarControls() { live_bar_list.reset(); }

// --- view info ------------------------------------------------------------------------------------

TCustomqxBarControlViewInfo::~TCustomqxBarControlViewInfo() = default;

void TCustomqxBarControlViewInfo::Calculate() {
  // Until the lists are filled again, ItemAtPos finds no control and PaintItems draws none,
  // because both walk these view infos and not the links.
  FItemControlViewInfos.clear();
  FSeparatorsData.clear();
}

int TCustomqxBarControlViewInfo::GetItemControlIndex(TqxBarItemControl* AItemControl) const {
  for (int i = 0; i < ItemControlCount(); ++i)
    if (FItemControlViewInfos[i]->GetControl() == AItemControl) return i;
  return -1;
}

bool TCustomqxBarControlViewInfo::IsAssociatedWithSeparator(TqxBarItemControl* AItemControl,
                                                            int& ASeparatorIndex) const {
  // The first match wins, and ASeparatorIndex is left untouched when there is none. A separator
  // whose control was dropped has a null association, so asking with nullptr would find that one.
  for (int i = 0; i < SeparatorCount(); ++i)
    if (FSeparatorsData[i].AssociatedItemControl == AItemControl) {
      ASeparatorIndex = i;
      return true;
    }
  return false;
}

void TCustomqxBarControlViewInfo::AppendSeparatorInfo(const TRect& ABounds, TqxBarItemSeparatorKind AKind,
                                                      TqxBarItemControl* AAssociatedItemControl) {
  FSeparatorsData.push_back({AAssociatedItemControl, ABounds, AKind});
}

void TCustomqxBarControlViewInfo::DropItemControlViewInfo(TqxBarItemControlViewInfo* AViewInfo) {
  // AViewInfo is still read after it leaves the list, so it has to outlive this call. A separator
  // that belonged to its control stays in place with a null association; removing it would shift
  // the indexes of the separators behind it.
  auto& list = FItemControlViewInfos;
  list.erase(std::remove(list.begin(), list.end(), AViewInfo), list.end());
  for (auto& separator : FSeparatorsData)
    if (separator.AssociatedItemControl == AViewInfo->GetControl()) separator.AssociatedItemControl = nullptr;
}

// --- lifecycle ------------------------------------------------------------------------------------

TCustomqxBarControl::TCustomqxBarControl(TComponent* AOwner) : TCustomControl(AOwner) {
  CreateSubObjects();
  qxBarAddLiveBarControl(this);
  // The framework would otherwise capture the mouse on every left press. The bar captures by
  // itself where it needs to, as BeginItemDrag does for a drag.
  SetControlStyle(GetControlStyle() - TControlStyle{csCaptureMouse});
  UpdateDoubleClicks();
  SetColor(clBtnFace);
  SetVisible(false);
  SetBounds(100, 100, 30, 50);
}

void TCustomqxBarControl::UpdateDoubleClicks() {
  // Without csDoubleClicks the framework delivers a quick second click as another plain press.
  // That applies to the standard style outside customizing; with no manager, with another style or
  // while customizing, double clicks arrive as such. The choice is made when this runs, so it has
  // to run again after the style or the customizing state changes.
  TqxBarManager* manager = GetBarManager();
  if (manager == nullptr || manager->GetStyle() != bmsStandard || manager->GetIsCustomizing())
    SetControlStyle(GetControlStyle() + TControlStyle{csDoubleClicks});
  else
    SetControlStyle(GetControlStyle() - TControlStyle{csDoubleClicks});
}

void TCustomqxBarControl::CreateSubObjects() {
  FCanvas = NewObject<TkxCanvas>(TCustomControl::GetCanvas());
  FShadow = NewObject<TqxBarShadow>(this);
  FBackgroundTempBitmap = std::make_unique<TBitmap>();
}

void TCustomqxBarControl::DestroySubObjects() {
  // With the timer gone first, no tick can reach the bar while its other parts are being freed.
  FreeAndNil(FHidingTimer);
  // Records of an expansion nobody collapsed: the links went with their list.
  for (TqxBarContainerLinkData* data : FExpandedItemLinks) delete data;
  FExpandedItemLinks.clear();
  FreeAndNil(FShadow);
  FBackgroundTempBitmap.reset();
  FreeAndNil(FViewInfo);
  FreeAndNil(FCanvas);
  FreeAndNil(FActiveCanvas);
}

void TCustomqxBarControl::BeforeDestruction() {
  FState.Include(bsDestroying);
  // The helper asks the whole bar (a menu's parent item, its links) while it lets go: now, not from
  // the base destructor, when only the base of the bar is left.
  qxBarDetachAccessibilityHelper(FIAccessibilityHelper);
  if (FChildBar != nullptr && !FChildBar->IsDestroying()) {
    // FChildBar is cleared before the child is freed. The child's own BeforeDestruction looks
    // whether its parent still names it as the child bar; finding that it does not, it leaves this
    // half-destroyed bar alone.
    TCustomqxBarControl* child = FChildBar;
    FChildBar = nullptr;
    child->Free();
  }
  // The parent may have gone first, so it is looked up among the live bars before its FChildBar is
  // read.
  if (FParentBar != nullptr && qxBarIsLiveBarControl(FParentBar) && FParentBar->FChildBar == this)
    FParentBar->SetChildBar(nullptr);
  // A menu may name this bar as its parent without being its child bar: it forgets it too.
  if (auto* list = live_bar_list.get())
    for (TCustomqxBarControl* bar : *list)
      if (bar->FParentBar == this) bar->FParentBar = nullptr;
  TCustomControl::BeforeDestruction();
}

TCustomqxBarControl::~TCustomqxBarControl() {
  FState.Include(bsDestroying);
  if (active_bar_control == this) active_bar_control = nullptr;
  qxBarDetachAccessibilityHelper(FIAccessibilityHelper);
  if (TqxBarManager* manager = GetBarManager(); bar_manager_registered(manager)) manager->ForgetBarControl(this);
  StopMouseTracking(this);
  DoDestroy();
  // A bar freed by a handler raised while it gave back its controls (a container's link shown
  // again, which made it a control anew) still takes every control along.
  FState.Exclude(bsDestroyingControls);
  // Must follow the line above: DestroyItemControls returns without doing anything while
  // bsDestroyingControls is set. It also comes before the window is destroyed, so the controls
  // give themselves back while their bar still has a handle.
  DestroyItemControls();
  if (HandleAllocated()) DestroyHandle();
  // The links forget the window that showed them.
  if (FItemLinks != nullptr && FItemLinks->GetBarControl() == this) FItemLinks->SetBarControl(nullptr);
  BeforeDestroyHook();
  qxBarRemoveLiveBarControl(this);
  // From here on, guards held by methods of this bar further up the call stack report it as gone,
  // and those methods return without touching it.
  kxNilObjectLinks(this);
  DestroySubObjects();
  FState.Include(bsDestroyed);
}

void TCustomqxBarControl::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

IqxManager* TCustomqxBarControl::GetManager() { return GetBarManager(); }

TqxBarManager* TCustomqxBarControl::GetBarManager() const {
  // The owner comes first and the links' manager second, so a bar owned by something else still
  // finds one once it has links. The result is nullptr when neither gives a manager, which is why
  // callers test it.
  if (auto* manager = dynamic_cast<TqxBarManager*>(const_cast<TCustomqxBarControl*>(this)->GetOwner()))
    return manager;
  return FItemLinks != nullptr ? FItemLinks->GetBarManager() : nullptr;
}

TqxBarItemControl* TCustomqxBarControl::GetSelectedControl() const {
  return FSelectedLink != nullptr ? FSelectedLink->GetControl() : nullptr;
}

TkxCanvas* TCustomqxBarControl::GetCanvas() {
  if (HandleAllocated()) {
    // Before the window exists, text is measured on a screen canvas that carries the bar's font.
    // The first call with a handle drops that canvas and brings the window canvas's font up to
    // date. FActiveCanvas is nil by the time UpdateCanvasFont calls back into GetCanvas, so the
    // inner call goes straight to FCanvas.
    if (FActiveCanvas != nullptr) {
      FreeAndNil(FActiveCanvas);
      UpdateCanvasFont();
    }
    return FCanvas;
  }
  if (FActiveCanvas == nullptr) {
    FActiveCanvas = NewObject<TkxScreenCanvas>();
    FActiveCanvas->GetFont()->Assign(GetFont());
  }
  return FActiveCanvas;
}

void TCustomqxBarControl::UpdateCanvasFont() {
  // Setting up the font asks for the canvas, and GetCanvas may in turn ask for the font to be set
  // up. The flag ends that circle.
  if (FState.Contains(bsUpdatingCanvasFont)) return;
  FState.Include(bsUpdatingCanvasFont);
  TFont* font = GetCanvas()->GetFont();
  font->Assign(GetFont());
  if (IsVertical()) {
    LOGFONTW log{};
    GetObjectW(GetFont()->GetHandle(), sizeof(log), &log);
    // GDI counts angles in tenths of a degree, counterclockwise: -900 is a quarter turn clockwise,
    // so the text of a vertical bar reads from top to bottom. Escapement and orientation have to
    // agree, or the line and its letters would turn differently.
    log.lfEscapement = -900;
    log.lfOrientation = -900;
    log.lfOutPrecision = 7; // OUT_TT_ONLY_PRECIS: only outline fonts turn
    font->SetHandle(CreateFontIndirectW(&log));
  }
  FState.Exclude(bsUpdatingCanvasFont);
}

TqxBarPainter* TCustomqxBarControl::Painter() {
  // The nearest source wins: the bar's own painter, then the parent bar's, then the dock
  // control's, then the manager's. A menu therefore looks like the bar it was opened from. With
  // none of them the result is nullptr.
  if (FPainter != nullptr) return FPainter;
  if (FParentBar != nullptr) return FParentBar->Painter();
  if (FDockControl != nullptr)
    if (TqxBarPainter* painter = FDockControl->GetPainter()) return painter;
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr ? manager->GetPainter() : nullptr;
}

void TCustomqxBarControl::SetDockingStyle(TqxBarDockingStyle AStyle) {
  if (FDockingStyle == AStyle) return;
  FDockingStyle = AStyle;
  ResetBackgroundBitmap();
  Perform(CM_FONTCHANGED, 0, 0);
  AfterWindowHandleCreated();
}

bool TCustomqxBarControl::IsCustomizing() {
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr && manager->GetIsCustomizing();
}

int TCustomqxBarControl::GetBorderSize() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr ? painter->GetBorderSize() : 0;
}

bool TCustomqxBarControl::ChildrenHaveShadows() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr && painter->BarChildrenHaveShadows(this);
}

bool TCustomqxBarControl::IsDesigning() {
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr && manager->GetDesigning();
}

bool TCustomqxBarControl::IsFocused() {
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr && manager->GetFocusedBarControl() == this;
}

bool TCustomqxBarControl::IsLocked() {
  TqxBarManager* manager = GetBarManager();
  // Either lock is enough. A locked bar refuses UpdateBar and CanPaintItem.
  return (manager != nullptr && manager->IsUpdateLocked()) || FLockCount > 0;
}

TFont* TCustomqxBarControl::GetEditFont() {
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr ? manager->GetEditFont() : nullptr;
}

TqxBarBehaviorOptions TCustomqxBarControl::BehaviorOptions() {
  // The topmost bar of a chain decides for all the menus opened from it. The set below applies to
  // a bar without a parent; it lacks, for instance, bboItemCustomizePopup and
  // bboMouseCantUnselectNavigationItem.
  if (FParentBar != nullptr) return FParentBar->BehaviorOptions();
  return {bboAllowDetach, bboAllowSelectWindowItemsWithoutFocusing, bboExtendItemWhenAlignedToClient};
}

HBRUSH TCustomqxBarControl::GetToolbarBrush() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr ? painter->BarToolbarBrush(this) : nullptr;
}
HBRUSH TCustomqxBarControl::GetToolbarDownedBrush() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr ? painter->BarToolbarDownedBrush(this) : nullptr;
}
HBRUSH TCustomqxBarControl::GetToolbarDownedSelBrush() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr ? painter->BarToolbarDownedSelBrush(this) : nullptr;
}
HBRUSH TCustomqxBarControl::GetToolbarSelBrush() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr ? painter->BarToolbarSelBrush(this) : nullptr;
}

bool TCustomqxBarControl::HasCustomBackground() {
  return FDockControl != nullptr && FDockControl->HasCustomBackground();
}

void TCustomqxBarControl::UpdateDoubleBuffered() {
  TqxBarPainter* painter = Painter();
  TqxBarManager* manager = GetBarManager();
  SetDoubleBuffered(HasCustomBackground() || (manager != nullptr && manager->IsOtherManagerCustomizing()) ||
                    (painter != nullptr && painter->NeedsDoubleBuffering()));
}

void TCustomqxBarControl::CalcOwnerLinkRect(bool AToScreen, TRect& ARect) {
  // Gives the one-pixel strip where the bar touches its owner, with its ends pulled in by one
  // pixel. An owner at (100,50,160,70) above a menu at (100,70,300,270) gives (1,0,59,1) in the
  // menu's coordinates, and with AToScreen (101,69,159,70), the owner's last row. The result stays
  // empty without a window or when the two do not touch.
  ARect = TRect();
  if (!HandleAllocated() || !IsOwnerAdjacent()) return;
  // The owner rectangle is in the coordinates of the bar's bounds (the screen, for a menu).
  const TRect window = GetBoundsRect();
  TRect owner = FOwnerBounds;
  owner.Offset(-window.Left, -window.Top);
  TRect bar(0, 0, window.Width(), window.Height());
  // An owner beside the bar is handled as one above or below it, with the axes swapped.
  const bool horizontal = owner.Bottom == bar.Top || owner.Top == bar.Bottom;
  auto transpose = [](const TRect& R) { return TRect(R.Top, R.Left, R.Bottom, R.Right); };
  if (!horizontal) {
    owner = transpose(owner);
    bar = transpose(bar);
  }
  const bool above = owner.Bottom == bar.Top;
  ARect = above ? TRect(bar.Left, bar.Top, bar.Right, bar.Top + 1)
                : TRect(bar.Left, bar.Bottom - 1, bar.Right, bar.Bottom);
  // Steps from the bar's edge line onto the owner's. It is done before the axes are swapped back,
  // so for an owner beside the bar the same step goes sideways.
  if (AToScreen) ARect.Offset(0, above ? -1 : 1);
  // The strip spans what the owner and the bar have in common. Where the owner reaches past the
  // bar, the end is taken one pixel inside the bar's own edge.
  ARect.Left = owner.Left + 1 > ARect.Left ? owner.Left + 1 : ARect.Left + 1;
  ARect.Right = owner.Right - 1 < ARect.Right ? owner.Right - 1 : ARect.Right - 1;
  if (!horizontal) ARect = transpose(ARect);
  if (AToScreen) ARect.Offset(window.Left, window.Top);
}
bool TCustomqxBarControl::HasBackgroundImage() { return false; }

TRect TCustomqxBarControl::ClientBounds() {
  const TRect client = GetClientRect();
  const TPoint origin = ClientToScreen(TPoint(0, 0));
  return TRect(origin.X, origin.Y, origin.X + client.Width(), origin.Y + client.Height());
}

TqxFader* TCustomqxBarControl::GetFader() { return qxFaderInstance(); }

bool TCustomqxBarControl::IsCustomHintSupported() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr && painter->CustomHintsSupported();
}

void TCustomqxBarControl::Resize() {
  TCustomControl::Resize();
  if (!IsPopupLike() || !HandleAllocated()) return;
  // A window region does not grow with its window: one set for the old size would cut off the part
  // gained, so it is set again on each resize.
  if (TqxBarPainter* painter = Painter()) painter->SetWindowRgn(GetHandle(), TRect(0, 0, GetWidth(), GetHeight()), true);
}

// --- window ---------------------------------------------------------------------------------------

void TCustomqxBarControl::CreateWindowHandle(const TCreateParams& AParams) {
  TCustomControl::CreateWindowHandle(AParams);
  Guard guard(this);
  CreateItemControls();
  if (guard.Alive()) AfterWindowHandleCreated();
}

void TCustomqxBarControl::CreateWnd() {
  // Making the item controls may run a program's handlers (a container's OnGetData) that free
  // the bar.
  Guard guard(this);
  // The base reaches CreateWindowHandle, so the item controls have been made by the time it
  // returns.
  TCustomControl::CreateWnd();
  if (!guard.Alive()) return;
  CreateWndHook();
  if (FActiveCanvas != nullptr) {
    FreeAndNil(FActiveCanvas);
  }
  // Has to come before CalcMetrics, which measures the default text size with the canvas font set
  // here. The screen canvas freed above leaves the window canvas as the one in use.
  UpdateCanvasFont();
  CalcMetrics();
  UpdateDoubleBuffered();
}

void TCustomqxBarControl::DestroyWindowHandle() {
  // The shadow's windows go before the window they stand behind.
  if (FShadow != nullptr) FShadow->SetVisible(false);
  // The bar left repaints itself: its drawing handlers may free it.
  Guard guard(this);
  if (HandleAllocated()) HandleWindowLost();
  if (!guard.Alive()) return;
  // The controls go while the window still exists. DestroyItemControls can run program handlers,
  // so the guard is asked once more before the base destroys the window.
  DestroyItemControls();
  if (guard.Alive()) TCustomControl::DestroyWindowHandle();
}

void TCustomqxBarControl::HandleWindowLost() {
  // Reached from DestroyWindowHandle and from WM_DESTROY, so it may run twice for one window. A
  // bar already being destroyed skips leaving and losing the focus, since both change the
  // selection and can run handlers; its controls are told in either case.
  if (!IsDestroying()) {
    Guard guard(this);
    BarMouseLeave();
    if (!guard.Alive()) return;
    BarLostFocus();
    if (!guard.Alive()) return;
  }
  if (FItemLinks == nullptr) return;
  for (int i = 0; i < FItemLinks->GetCanVisibleItemCount(); ++i)
    if (TqxBarItemControl* control = FItemLinks->CanVisibleItemAt(i)->GetControl()) control->BarWindowLost();
}

void TCustomqxBarControl::CalcMetrics() {
  // Without a painter the earlier metrics stay. The functions called below use the painter
  // untested and rely on this check.
  if (Painter() == nullptr) return;
  FTextSize = GetDefaultTextSize();
  const int normal = GetNormalItemHeight();
  // The text size relative to the normal item height, but not below 1: a text size of 24 over a
  // height of 16 gives 1.5, while 12 over 16 gives 1.
  FRatio = normal > 0 && static_cast<double>(FTextSize) / normal >= 1
               ? static_cast<double>(FTextSize) / normal
               : 1;
  // A fifth of the text size, at least 4 pixels: 30 gives 6, while 13 would give 2 and becomes 4.
  FMenuArrowHeight = std::max(FTextSize / 5, 4);
  FIconAreaSize = GetIconAreaSize();
  if (TFont* font = GetEditFont()) {
    // The edit font is measured on a canvas of its own, so the font of the bar's canvas is left
    // alone.
    TkxScreenCanvas canvas;
    canvas.GetFont()->Assign(font);
    SIZE extent{};
    GetTextExtentPoint32W(canvas.GetHandle(), u"0", 1, &extent);
    FEditTextSize = Painter()->EditTextSize(this, extent.cy);
    FComboBoxArrowWidth = Painter()->ComboBoxArrowWidth(this, extent.cx);
  }
}

// This and the two functions after it need a painter. CalcMetrics tests for one before calling
// them; any other caller has to do the same.
int TCustomqxBarControl::GetNormalItemHeight() { return Painter()->SubMenuControlNormalItemHeight(); }
int TCustomqxBarControl::GetIconAreaSize() { return Painter()->GetIconAreaSize(this); }
int TCustomqxBarControl::GetDefaultTextSize() { return Painter()->GetDefaultTextSize(GetCanvas()); }

int TCustomqxBarControl::GetItemHeight(TqxBarItemControl* AControl) {
  // An item whose style sets a font gets a row of that font's height.
  const int own = AControl != nullptr ? AControl->OwnTextSize() : 0;
  return own != 0 ? own : FTextSize;
}

// --- item controls and layout ---------------------------------------------------------------------

void TCustomqxBarControl::CreateItemControls() {
  // A handler raised while the controls are being made or given back may ask for them again. The
  // nested call returns at once, and the same test in DestroyItemControls keeps the two from
  // running inside each other.
  if (FState.Contains(bsCreatingControls) || FState.Contains(bsDestroyingControls)) return;
  FState.Include(bsCreatingControls);
  Guard guard(this);
  DoCreateItemControls();
  if (guard.Alive()) FState.Exclude(bsCreatingControls);
}

void TCustomqxBarControl::DestroyItemControls() {
  if (FState.Contains(bsCreatingControls) || FState.Contains(bsDestroyingControls)) return;
  FState.Include(bsDestroyingControls);
  // Taking the containers' entries back runs the program's handlers, which may free the bar.
  Guard guard(this);
  DoDestroyItemControls();
  if (guard.Alive()) FState.Exclude(bsDestroyingControls);
}

void TCustomqxBarControl::DoCreateItemControls() {
  if (FItemLinks == nullptr) return;
  for (int i = 0; i < FItemLinks->GetCanVisibleItemCount(); ++i)
    FItemLinks->CanVisibleItemAt(i)->CreateControl();
}

void TCustomqxBarControl::DoDestroyItemControls() {
  // A pressed control is about to go with the others; a pointer left here would be taken for a
  // press still waiting for its release.
  FClickedControl = nullptr;
  if (FItemLinks == nullptr) return;
  // Every link's control goes: hidden links may still hold one from before they were hidden.
  for (int i = 0; i < FItemLinks->GetCount(); ++i) FItemLinks->LinkAt(i)->DestroyControl();
}

void TCustomqxBarControl::ForgetItemControl(TqxBarItemControl* AControl) {
  if (FClickedControl == AControl) FClickedControl = nullptr;
}

void TCustomqxBarControl::RecreateItemControls() {
  DestroyItemControls();
  CreateItemControls();
  // The control under the mouse is a new one: it turns hot without the mouse moving.
  if (TqxBarManager* manager = GetBarManager()) manager->ResendMouseMove(this);
}

void TCustomqxBarControl::UpdateBar(bool ARecreateControls) {
  // An update asked for now is dropped and not kept for later: nothing here remembers it, so it
  // has to be asked for again once the lock is off or the window exists.
  if (IsDestroying() || !HandleAllocated() || IsLocked()) return;
  if (FState.Contains(bsCreatingControls) || FState.Contains(bsDestroyingControls) ||
      FState.Contains(bsRepaintBar))
    return;
  // Blocks a further update asked for by handlers that run during this one.
  FState.Include(bsRepaintBar);
  TqxBarItemLink* selected = FSelectedLink;
  // The customizing selection names a control that the update may replace: it is taken off and
  // put on the link's new control afterwards.
  if (TqxBarManager* manager = GetBarManager(); manager != nullptr && IsCustomizing()) {
    TqxBarItemControl* design = manager->GetSelectedItem();
    selected = design != nullptr && design->GetParent() == this ? design->GetItemLink() : nullptr;
    if (selected != nullptr) manager->SetInternalSelectedItem(nullptr);
    FSelectedLink = nullptr;
  }
  Guard guard(this);
  DoUpdate(ARecreateControls);
  if (!guard.Alive()) return;
  FState.Exclude(bsRepaintBar);
  // The link is remembered and not its control, because the control may have been replaced. It is
  // looked up in the list before it is used, since the update may have removed it. If something is
  // still selected, the selection survived and nothing is put back.
  if (selected != nullptr && FItemLinks != nullptr && FItemLinks->IndexOf(selected) >= 0 &&
      selected->GetControl() != nullptr && FSelectedLink == nullptr)
    SetKeySelectedControl(selected->GetControl());
}

void TCustomqxBarControl::DoUpdate(bool ARecreateControls) {
  // The order matters: the layout asks the new controls for their heights, the view info is
  // calculated from the layout, and painting comes last.
  if (ARecreateControls) RecreateItemControls();
  CalcLayout();
  CalcViewInfo();
  Invalidate();
}

void TCustomqxBarControl::CalcViewInfo() {
  // The view info object is made even while the bar is locked, so after this call FViewInfo is not
  // null; only its contents may be out of date.
  if (FViewInfo == nullptr) FViewInfo = GetViewInfoClass().Create(this);
  if (FLockCount <= 0) FViewInfo->Calculate();
}

void TCustomqxBarControl::CalcItemsRect() {
  TRect offsets;
  // The four values are margins and not coordinates: a client area of (0,0,200,100) with offsets
  // (3,2,3,2) gives (3,2,197,98).
  GetItemsRectOffsets(offsets);
  const TRect client = GetClientRect();
  FItemsRect = TRect(client.Left + offsets.Left, client.Top + offsets.Top, client.Right - offsets.Right,
                     client.Bottom - offsets.Bottom);
}

void TCustomqxBarControl::CalcItemRect(TqxBarItemLink* ALink, const TRect& AArea, TRect& ARect) {
  // The group gap goes above the item: with the area's top at 40, a height of 20 and a gap of 6,
  // the item takes 46 to 66, and the next one starts at 66.
  ARect = TRect(AArea.Left, AArea.Top, AArea.Right, AArea.Top + GetItemHeight(ALink->GetControl()));
  ARect.Offset(0, GetBeginGroupOffset(ALink));
}

void TCustomqxBarControl::CalcItemRectsFrom(int AFirstIndex, int& ABottom) {
  // Stacks the links from AFirstIndex downwards until one does not fit. In an area from 0 to 50
  // with rows of 20, two links take 0-20 and 20-40. The third would end at 60: if partial items
  // are kept it gets 40-60 and ABottom is 50, otherwise it gets no rectangle and ABottom stays 40.
  ABottom = FVisibleItemsRect.Top;
  for (int i = AFirstIndex; i < FItemLinks->GetVisibleItemCount(); ++i) {
    TqxBarItemLink* link = FItemLinks->VisibleItemAt(i);
    TRect area = FVisibleItemsRect;
    area.Top = ABottom;
    TRect rect;
    CalcItemRect(link, area, rect);
    if (rect.Bottom > FVisibleItemsRect.Bottom) {
      if (KeepsPartialLastItem()) {
        link->SetItemRect(rect);
        ABottom = FVisibleItemsRect.Bottom;
      }
      break;
    }
    link->SetItemRect(rect);
    ABottom = rect.Bottom;
  }
}

void TCustomqxBarControl::CalcControls(int AMode, int AFirstIndex) {
  // Starts from the whole items area, so CalcItemsRect has to have run. BeforeCalcControls can
  // still change FVisibleItemsRect before the links are placed in it.
  FVisibleItemsRect = FItemsRect;
  BeforeCalcControls();
  if (FItemLinks != nullptr) {
    // Links that get no place must not keep their old one: GetDropTarget takes an empty rectangle
    // as "not shown". With a mode other than 0, 1 or 2 the rectangles all stay cleared.
    FItemLinks->ClearItemRects();
    if (AMode == 1) {
      int bottom = 0;
      CalcItemRectsFrom(AFirstIndex, bottom);
    } else if (AMode == 0 || AMode == 2) {
      CalcItemRectsDefault();
    }
  }
  AfterCalcControls();
}

int TCustomqxBarControl::GetBeginGroupOffset(TqxBarItemLink* ALink) {
  // The first visible link gets no gap even if it begins a group, as there is nothing above to
  // separate it from. A link that is not visible has no index above 0 either and gets none.
  return ALink->GetBeginGroup() && FItemLinks->VisibleIndexOf(ALink) > 0 ? GetBeginGroupSize() : 0;
}

TRect TCustomqxBarControl::GetItemRect(TqxBarItemControl* AItem) {
  return AItem != nullptr ? AItem->GetItemBounds() : TRect();
}

HRGN TCustomqxBarControl::GetItemRegion(TqxBarItemControl* AControl) {
  TRect r;
  ItemControlBounds(AControl, r);
  // The caller owns the region and has to delete it, as GetDropTarget does after its test.
  return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
}

const TqxBarItemSeparatorData* TCustomqxBarControl::SeparatorOf(TqxBarItemControl* AControl) {
  // The result points into the view info's list and is good until the next Calculate or
  // AppendSeparatorInfo.
  for (int i = 0; FViewInfo != nullptr && i < FViewInfo->SeparatorCount(); ++i)
    if (FViewInfo->SeparatorInfoAt(i).AssociatedItemControl == AControl)
      return &FViewInfo->SeparatorInfoAt(i);
  return nullptr;
}

bool TCustomqxBarControl::GetDropTarget(const TPoint& APoint, TqxBarItemLink*& ALink, bool& AAtSeparator,
                                        bool& ABefore, bool& AVertical) {
  ALink = nullptr;
  AAtSeparator = false;
  ABefore = false;
  AVertical = GetIsRealVertical();
  TqxBarItemLinks* links = GetItemLinks();
  for (int i = 0; links != nullptr && i < links->GetVisibleItemCount(); ++i) {
    TqxBarItemLink* link = links->VisibleItemAt(i);
    TqxBarItemControl* control = link->GetControl();
    if (control == nullptr || link->GetItemRect().IsEmpty()) continue;
    HRGN region = GetItemRegion(control);
    const bool inside = PtInRegion(region, APoint.X, APoint.Y) != FALSE;
    DeleteObject(region);
    if (!inside) continue;
    ALink = link;
    TRect r;
    GetItemDropRect(control, r);
    // The item's region can be larger than its drop rectangle. A point in the region but outside
    // that rectangle counts as being on the item's separator, and the separator's bounds are then
    // what is halved. If the point is above the rectangle, the separator lies above the item and
    // is halved from top to bottom, even on a horizontal bar.
    if (!r.Contains(APoint)) {
      if (const TqxBarItemSeparatorData* separator = SeparatorOf(control)) {
        if (APoint.Y < r.Top) AVertical = true;
        r = separator->Bounds;
        AAtSeparator = true;
      }
    }
    // The nearer edge decides, and the exact middle counts as behind: between 100 and 140, a point
    // at 110 gives before (10 < 30) and one at 120 gives behind (20 < 20 is false).
    ABefore = AVertical ? APoint.Y - r.Top < r.Bottom - APoint.Y : APoint.X - r.Left < r.Right - APoint.X;
    return true;
  }
  return false;
}

TqxBarItemControl* TCustomqxBarControl::ItemAtPos(const TPoint& APos) {
  // Finds nothing before the first CalcViewInfo, nor at run time while customizing. Otherwise the
  // first control whose bounds hold the point is taken.
  if (FViewInfo == nullptr || (IsCustomizing() && !IsDesigning())) return nullptr;
  for (int i = 0; i < FViewInfo->ItemControlCount(); ++i) {
    TqxBarItemControlViewInfo* info = FViewInfo->ItemControlViewInfoAt(i);
    if (!info->GetBounds().Contains(APos)) continue;
    if (IsCustomizing() && info->GetControl()->IgnoredWhileCustomizing()) return nullptr;
    return info->GetControl();
  }
  return nullptr;
}

bool TCustomqxBarControl::HasItemControl(TqxBarItemControl* AControl) {
  return AControl != nullptr && FItemLinks != nullptr && FItemLinks->IsControlExists(AControl);
}

// --- painting -------------------------------------------------------------------------------------

bool TCustomqxBarControl::CanPaintItem(TqxBarItemControl* AControl) {
  if (IsDestroying() || AControl == nullptr || Painter() == nullptr) return false;
  TqxBarItemLink* link = AControl->GetItemLink();
  if (link == nullptr || link->GetControl() == nullptr) return false;
  // While one item is being drawn, a request to paint another is refused. PaintItem sets that flag
  // but does not test it, so callers have to ask here first.
  if (FState.Contains(bsPaintItem) || IsLocked()) return false;
  return FViewInfo != nullptr && FViewInfo->IsItemControlVisible(AControl);
}

void TCustomqxBarControl::PaintItem(TkxCanvas* ACanvas, TqxBarItemControl* AControl) {
  FState.Include(bsPaintItem);
  FBkBrush = GetToolbarBrush();
  detail::component_watch self(this);
  DrawItem(AControl, ACanvas, AControl->GetItemBounds());
  if (self.alive()) FState.Exclude(bsPaintItem);
}

void TCustomqxBarControl::DrawItem(TqxBarItemControl* AControl, TkxCanvas* ACanvas, const TRect& ARect) {
  HDC dc = ACanvas->GetHandle();
  // Saving and restoring keeps this item's clip, and whatever its Paint selected into the DC, from
  // reaching the next item.
  const int saved = SaveDC(dc);
  const TRect bounds = AControl->GetItemBounds();
  IntersectClipRect(dc, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
  AControl->Paint(ACanvas, ARect, GetPaintType());
  RestoreDC(dc, saved);
}

void TCustomqxBarControl::PaintItems() {
  if (FViewInfo == nullptr) return;
  TkxCanvas* canvas = GetCanvas();
  detail::component_watch self(this);
  for (int i = 0; i < FViewInfo->ItemControlCount(); ++i) {
    TqxBarItemControl* control = FViewInfo->ItemControlViewInfoAt(i)->GetControl();
    detail::object_watch painted(control);
    if (CanPaintItem(control)) PaintItem(canvas, control);
    // A program's drawing may free the bar, or its items' controls: those made anew paint later.
    if (!self.alive() || !painted.alive()) return;
    // Cuts the item's area out of the clip, so that what is drawn later on this canvas does not go
    // over it. An item that could not be painted now is cut out as well.
    canvas->ExcludeClipRect(control->GetItemBounds());
  }
}

void TCustomqxBarControl::InvalidateAll() {
  // Invalidate covers the client area alone, so the frame is told to paint by a message of its
  // own.
  if (HandleAllocated()) SendMessageW(GetHandle(), WM_NCPAINT, 0, 0);
  Invalidate();
}

void TCustomqxBarControl::RepaintAll() {
  // As in InvalidateAll, the frame needs its own message; the client area is then painted at once
  // and not with the next WM_PAINT from the queue.
  if (HandleAllocated()) SendMessageW(GetHandle(), WM_NCPAINT, 0, 0);
  Repaint();
}

// --- activity and closing -------------------------------------------------------------------------

void TCustomqxBarControl::SetIsActive(bool AValue) {
  if (TqxBarManager* manager = GetBarManager()) manager->HideHint();
  // Setting the state it already has does nothing, with one exception: while customizing, a bar is
  // deactivated even if it is not active, which clears its selected link.
  if ((FIsActive != AValue && CanProcessMouse()) || (!AValue && IsCustomizing())) DoSetIsActive(AValue);
}

void TCustomqxBarControl::DoSetIsActive(bool AValue) {
  if (AValue) {
    FIsActive = true;
    if (active_bar_control == nullptr) qxBarShowFullMenus = IsCustomizing();
    if (active_bar_control != nullptr && active_bar_control != this && IsParentOf(active_bar_control)) {
      // The selection that gave this bar the keyboard opened a menu of it, which took the keyboard
      // first: the menu keeps it, and this bar takes it back as the menu closes.
      TCustomqxBarControl* above = active_bar_control;
      while (above->FPrevActiveBarControl != nullptr && above->FPrevActiveBarControl != this &&
             IsParentOf(above->FPrevActiveBarControl))
        above = above->FPrevActiveBarControl;
      // Slips this bar in below the menus opened from it. If menu M is active over an older bar P,
      // this bar gets P as its predecessor and M gets this bar; active_bar_control stays M. If the
      // lowest menu already names this bar, nullptr is stored instead, or the bar would become its
      // own predecessor.
      FPrevActiveBarControl = above->FPrevActiveBarControl != this ? above->FPrevActiveBarControl : nullptr;
      above->FPrevActiveBarControl = this;
    } else {
      FPrevActiveBarControl = active_bar_control;
      active_bar_control = this;
    }
    if (!IsCustomizing() && FItemLinks != nullptr) FItemLinks->UpdateItemActions();
    return;
  }
  // Cleared before the selection goes, so anything run by the deselection already finds the bar
  // inactive.
  FIsActive = false;
  if (TqxBarNavigationController* navigation = qxBarNavigationControllerIfAny())
    navigation->BarControlDeactivated(FIAccessibilityHelper.Get());
  if (IsCustomizing())
    FSelectedLink = nullptr;
  else
    SetKeySelectedControl(nullptr);
  if (active_bar_control == this) active_bar_control = FPrevActiveBarControl;
  // The bar returned to may have been freed or deactivated while this one was above it. Being
  // alive is tested before FIsActive is read, since the pointer may be stale.
  if (active_bar_control != nullptr &&
      (!qxBarIsLiveBarControl(active_bar_control) || !active_bar_control->FIsActive))
    active_bar_control = nullptr;
}

void TCustomqxBarControl::HideAll(TqxBarCloseUpReason AReason) {
  // Closing can lead back here through close-up handlers. The nested call is ignored and does not
  // replace the reason the first one gave.
  if (FState.Contains(bsHideAll)) return;
  FCloseUpReason = AReason;
  FState.Include(bsHideAll);
  Guard guard(this);
  DoHideAll(AReason);
  if (guard.Alive()) FState.Exclude(bsHideAll);
}

void TCustomqxBarControl::DoHideAll(TqxBarCloseUpReason) {
  Guard guard(this);
  // A close-up handler may free the bars above this one too (their form).
  Guard parent(FParentBar);
  // The bar steps down first, then its parent does the same, so a call on the lowest menu closes
  // the whole chain up to the toolbar. The reason is handed upwards unchanged.
  SetIsActive(false);
  if (active_bar_control == this) active_bar_control = nullptr;
  if (guard.Alive() && parent.Alive() && FParentBar != nullptr) FParentBar->HideAll(FCloseUpReason);
}

bool TCustomqxBarControl::IsInActiveChain() {
  // With no active bar, every bar may take the mouse. With one, it is limited to that bar and its
  // ancestors, so an open menu keeps unrelated toolbars from reacting.
  if (active_bar_control == nullptr) return true;
  for (TCustomqxBarControl* bar = active_bar_control; bar != nullptr; bar = bar->FParentBar)
    if (bar == this) return true;
  return false;
}

bool TCustomqxBarControl::IsInActiveChain(HWND AWnd) {
  // Unlike the overload above, this starts at this bar and goes up. IsOwnWindow looks down through
  // the child bars, so together they cover the chain in both directions.
  for (TCustomqxBarControl* bar = this; bar != nullptr; bar = bar->FParentBar)
    if (bar->IsOwnWindow(AWnd)) return true;
  return false;
}

bool TCustomqxBarControl::HookMessage(HWND, UINT, const TPoint&) { return false; }

bool TCustomqxBarControl::IsOwnWindow(HWND AWnd) {
  if (!HandleAllocated() || AWnd == nullptr) return false;
  if (GetHandle() == AWnd || IsChild(GetHandle(), AWnd)) return true;
  if (FChildBar != nullptr && FChildBar->IsOwnWindow(AWnd)) return true;
  // The selected control's own windows (an edit's, a combo's open list) count as the bar's.
  TqxBarItemControl* selected = GetSelectedControl();
  return selected != nullptr && selected->HasWindow() &&
         (selected->GetWindowHandle() == AWnd || selected->IsChildWindow(AWnd));
}

bool TCustomqxBarControl::IsParentOf(TCustomqxBarControl* ABarControl) {
  for (TCustomqxBarControl* bar = ABarControl != nullptr ? ABarControl->FParentBar : nullptr; bar != nullptr;
       bar = bar->FParentBar)
    if (bar == this) return true;
  return false;
}

bool TCustomqxBarControl::CanBeHidden() {
  TqxBarItemControl* selected = GetSelectedControl();
  if (selected != nullptr && !selected->CanBeHidden()) return false;
  return FChildBar == nullptr || FChildBar->CanBeHidden();
}

bool TCustomqxBarControl::CanDeactivateTo(TqxBarManager* AManager, HWND AWnd) {
  // The open customization dialog may take the focus from any bar but this one's own window.
  if (AManager != nullptr && IsCustomizing() && qxBarActiveCustomizationForm() != nullptr &&
      AManager->GetOwner() == qxBarActiveCustomizationForm() && (!HandleAllocated() || AWnd != GetHandle()))
    return true;
  TqxBarItemControl* selected = GetSelectedControl();
  return selected == nullptr || selected->CanDeactivateTo(AManager);
}

bool TCustomqxBarControl::CanProcessMouse() {
  return Application->GetActive() || IsBarEnabled() || IsCustomizing();
}

void TCustomqxBarControl::DoBarGetFocus(TqxBarItemControl* ASelectedItem) {
  Guard guard(this);
  // The selected control may open its menu, whose filling raises the program's handlers.
  SetKeySelectedControl(ASelectedItem);
  // Selecting comes before activating: a menu opened by the selection takes the input first, and
  // DoSetIsActive then places this bar below it.
  if (guard.Alive()) SetIsActive(true);
}

void TCustomqxBarControl::DoBarLostFocus() {
  Guard guard(this);
  // The deselected control closes its menu, whose close-up handler may free the bar.
  SetKeySelectedControl(nullptr);
  if (guard.Alive()) SetIsActive(false);
}

void TCustomqxBarControl::BarLostFocus() {
  if (IsFocused()) DoBarLostFocus();
}

void TCustomqxBarControl::ReturnFocus() {
  TqxBarManager* manager = GetBarManager();
  // While customizing, the focus goes to the customization dialog; the bar stays in view above it
  // for the moment the dialog comes up, then goes back among the ordinary windows.
  if (TqxBarCustomCustomizationForm* dialog = qxBarActiveCustomizationForm();
      dialog != nullptr && IsCustomizing() && dialog->HandleAllocated() && HandleAllocated()) {
    SetWindowPos(GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetFocus(dialog->GetHandle());
    SetWindowPos(GetHandle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  // The main form gets the focus if it can be seen. If not, it goes to the window below this one
  // in the stacking order, so the bar does not keep it.
  TCustomForm* form = manager != nullptr ? manager->GetMainForm() : nullptr;
  if (form != nullptr && form->HandleAllocated() && IsWindowVisible(form->GetHandle()))
    ::SetFocus(form->GetHandle());
  else if (HandleAllocated())
    ::SetFocus(GetWindow(GetHandle(), GW_HWNDNEXT));
}

// --- selection ------------------------------------------------------------------------------------

void TCustomqxBarControl::SetSelectedControl(TqxBarItemControl* AControl) {
  TqxBarItemControl* old = GetSelectedControl();
  // Selecting the same control again does nothing. Selecting nothing goes on if a link is still
  // stored whose control has gone: GetSelectedControl is nullptr there too, but the link has to be
  // cleared.
  if (old == AControl && (AControl != nullptr || FSelectedLink == nullptr)) return;
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance(); controller != nullptr && AControl != nullptr)
    if (TCustomqxBarControl* quick = controller->GetQuickControl();
        quick != nullptr && quick != this && quick->HandleAllocated() && IsWindowVisible(quick->GetHandle()) &&
        !quick->GetIsActive())
      quick->StartHidingTimer();
  // The link is stored and not the control, because RecreateItemControls replaces the controls
  // while the links stay.
  FSelectedLink = AControl != nullptr ? AControl->GetItemLink() : nullptr;
  if (BehaviorOptions().Contains(bboMouseCantUnselectNavigationItem)) FIsDowned = false;
  TqxBarManager* manager = GetBarManager();
  if (manager != nullptr) {
    if (IsCustomizing()) {
      Guard guard(this);
      manager->SetSelectedItem(AControl);
      if (!guard.Alive()) return;
    } else {
      manager->SetInternalSelectedItem(AControl);
    }
  }
  if (old != nullptr) InvalidateItemControl(old);
  if (AControl != nullptr) InvalidateItemControl(AControl);
  // A control may have set the bar's cursor (a sizing edge); with nothing selected it goes back.
  if (AControl == nullptr) SetCursor(crDefault);
  if (manager != nullptr && (AControl != nullptr || Kind() == bkSubMenu || FMarkState == msNone))
    manager->ActivateHint(true, String(), AControl);
  // A disabled item's hint is withheld when the manager does not want it shown; with no manager it
  // is shown. With nothing selected the string stays empty and so clears the earlier hint.
  String hint;
  if (AControl != nullptr && AControl->GetItem() != nullptr &&
      (AControl->GetEnabled() || manager == nullptr || manager->GetShowHintForDisabledItems()))
    hint = long_hint(AControl->GetItem()->GetHint());
  SetHint(hint);
  // A pop-up menu that runs its own message loop keeps the application's idle handling from
  // showing the hint: the application hint is set here instead.
  if (auto* top = dynamic_cast<TqxBarSubMenuControl*>(qxBarTopBarControl(this)))
    if (TqxBarItemLinks* links = top->GetItemLinks())
      if (auto* popup = dynamic_cast<TqxBarPopupMenu*>(links->GetOwnerComponent());
          popup != nullptr && popup->GetUseOwnMessageLoop())
        Application->SetHint(hint);
}

void TCustomqxBarControl::SetKeySelectedControl(TqxBarItemControl* AControl) {
  // Without a window, during destruction, or for the control already selected, nothing happens:
  // callers cannot take the selection for granted and read it again afterwards.
  if (!HandleAllocated() || IsDestroying() || AControl == GetSelectedControl()) return;
  Guard guard(this);
  Guard control_guard(AControl);
  TqxBarItemControl* old = GetSelectedControl();
  // Deactivating runs user code (a window item's OnExit) that may remake the bar's controls.
  if (old != nullptr && old->IsActive()) old->Deactivate(true);
  // If the new control went while the old one was being deactivated, the call ends here and the
  // stored selection is left as it is.
  if (!guard.Alive() || (AControl != nullptr && !control_guard.Alive())) return;
  if (AControl != nullptr) {
    // A sub-menu opened from the keyboard shows at once.
    if (dynamic_cast<TqxBarSubItemControl*>(AControl) != nullptr) AControl->SetShowAnimation(false);
    AControl->SetSelectedByMouse(false);
  }
  SetSelectedControl(AControl);
  if (guard.Alive()) AfterKeySelect(AControl);
}

void TCustomqxBarControl::SetMouseSelectedControl(TqxBarItemControl* AControl) {
  if (!HandleAllocated() || IsDestroying()) return;
  // The keyboard's bar keeps its item however the mouse moves.
  if (BehaviorOptions().Contains(bboMouseCantUnselectNavigationItem))
    if (TqxBarNavigationController* navigation = qxBarNavigationControllerIfAny();
        navigation != nullptr && navigation->IsNavigationBarControl(this))
      return;
  if (AControl == GetSelectedControl()) return;
  TqxBarItemControl* old = GetSelectedControl();
  // While the selected control's own window has the focus, as when the user types in an edit,
  // moving the mouse does not take the selection away.
  if (old != nullptr && old->HasWindow() && old->GetWindowHandle() != nullptr &&
      GetFocus() == old->GetWindowHandle())
    return;
  Guard guard(this);
  Guard control_guard(AControl);
  if (old != nullptr && old->IsActive()) old->Deactivate(false);
  if (!guard.Alive() || (AControl != nullptr && !control_guard.Alive())) return;
  if (AControl != nullptr) AControl->SetSelectedByMouse(true);
  SetSelectedControl(AControl);
  if (!guard.Alive()) return;
  // Read again and not taken from AControl: handlers run by the selection may have chosen another
  // control or none.
  TqxBarItemControl* selected = GetSelectedControl();
  if (selected == nullptr) return;
  // A drag does not open the menu of an item that could not take what is dragged.
  if (TqxBarManager* manager = GetBarManager(); manager != nullptr && IsCustomizing() && selected->HasDropDown())
    if (TqxBarDragInfo* drag = manager->GetDragInfo(); drag != nullptr && drag->GetDraggingItem() != nullptr)
      if (auto* owner = dynamic_cast<IqxBarLinksOwner*>(selected->GetItem())) {
        String error;
        if (!owner->CanContainItem(drag->GetDraggingItem(), error)) return;
      }
  if (dynamic_cast<TqxBarButtonLikeControl*>(selected) != nullptr) selected->SetShowAnimation(true);
  selected->Activate(false, true);
}

void TCustomqxBarControl::SelectAndClick(TqxBarItemControl* AControl, bool ANoClick) {
  SetKeySelectedControl(AControl);
  // Sends a real Enter through WndProc, so a click by access key takes the same way as one by
  // hand, including the selected control's chance to take the key. It is sent and not posted: the
  // click is over when this returns.
  if (!ANoClick && HandleAllocated()) SendMessageW(GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
}

void TCustomqxBarControl::SelectWithoutFocus(TqxBarItemControl* AControl) {
  if (BehaviorOptions().Contains(bboAllowSelectWindowItemsWithoutFocusing))
    SetSelectedControl(AControl);
  else
    HideAllByEscape();
}

void TCustomqxBarControl::PressItemControl(TqxBarItemControl* AControl) {
  if (AControl == nullptr || !AControl->GetEnabled() || !AControl->WantsMouse()) return;
  Guard guard(this);
  SetKeySelectedControl(AControl);
  if (!guard.Alive()) return;
  if (TqxBarManager* manager = GetBarManager()) manager->HideHint();
  // The press goes to whatever is selected now, since the selection may have been refused or
  // changed on the way.
  TqxBarItemControl* selected = GetSelectedControl();
  if (selected == nullptr) return;
  // Only button-like controls open menus that may animate.
  if (dynamic_cast<TqxBarButtonLikeControl*>(selected) != nullptr) selected->SetShowAnimation(true);
  if (selected->HasWindow()) BeforeWindowedItemPress(selected);
  selected->Press(true, 0);
  // Pressing can destroy the control. HasItemControl finds it by address among the links before it
  // is used. The animation is switched off again so that it applies to this press alone.
  if (guard.Alive() && HasItemControl(selected) && dynamic_cast<TqxBarButtonControl*>(selected) != nullptr)
    selected->SetShowAnimation(false);
}

// --- keyboard -------------------------------------------------------------------------------------

TqxBarItemLink* TCustomqxBarControl::FindLinkByAccel(WORD AKey, TShiftState AShift,
                                                     TqxBarItemLink* AStartLink) {
  return FItemLinks != nullptr ? FItemLinks->FindLinkByAccelerator(AKey, AShift, AStartLink) : nullptr;
}

TqxBarItemLink* TCustomqxBarControl::GetAcceleratedLink(WORD AKey, TShiftState AShift, bool& AIsUnique,
                                                        TqxBarItemLink* AStartLink) {
  AIsUnique = false;
  TqxBarItemLink* link = FindLinkByAccel(AKey, AShift, AStartLink);
  if (link == nullptr || link->GetItem() == nullptr || !link->GetItem()->GetEnabled()) return nullptr;
  // Searches again, starting behind the link just found. Coming back to the same link means no
  // other has this key. With two items on S, the first press selects one without clicking it, and
  // the next press, starting from there, goes on to the other; a lone item is clicked at once.
  AIsUnique = FindLinkByAccel(AKey, AShift, link) == link;
  return link;
}

void TCustomqxBarControl::KeyDownDefault(TMessage& AMessage) {
  if (AMessage.WParam != VK_RETURN) return;
  TqxBarItemControl* selected = GetSelectedControl();
  if (selected == nullptr) return;
  // Enter chooses the selected control: the key tips that were coming or showing go.
  if (TqxBarNavigationController* navigation = qxBarNavigationControllerIfAny()) {
    if (navigation->IsKeyTipsWaiting())
      navigation->EndKeyTipsWaiting(false);
    else if (navigation->GetKeyTipsHandlingMode())
      navigation->StopKeyTips();
  }
  selected->Trigger(false, 0);
}

void TCustomqxBarControl::HandleWmKeyDown(TMessage& AMessage) {
  Guard guard(this);
  TCustomControl::WndProc(AMessage);
  if (!guard.Alive() || active_bar_control == nullptr || FItemLinks == nullptr) return;
  WORD key = static_cast<WORD>(AMessage.WParam);
  // On a vertical bar the arrows change axes: Down becomes Right and so leads to the next link,
  // and Left becomes Up. The code below can then treat Left and Right as previous and next.
  if (IsRealVertical()) {
    switch (key) {
    case VK_LEFT:
      key = VK_UP;
      break;
    case VK_UP:
      key = VK_LEFT;
      break;
    case VK_RIGHT:
      key = VK_DOWN;
      break;
    case VK_DOWN:
      key = VK_RIGHT;
      break;
    }
  }
  // The selected control is offered the key as pressed: in a menu Down only walks the entries, and
  // must not reach a drop-down entry as the Right that opens it.
  const WORD pressed_key = key;
  // In a menu the up and down arrows walk the entries, so Down becomes Right. The real Left and
  // Right become 0 and move nothing; they still reach the selected control through pressed_key,
  // which is how Right can open a drop-down entry.
  if (Kind() == bkSubMenu) {
    switch (key) {
    case VK_UP:
      key = VK_LEFT;
      break;
    case VK_DOWN:
      key = VK_RIGHT;
      break;
    case VK_LEFT:
    case VK_RIGHT:
      key = 0;
      break;
    }
  }
  AMessage.WParam = key;
  const TShiftState shift = KeyboardStateToShiftState();
  TqxBarItemLink* selected = FSelectedLink;
  auto key_select = [this](TqxBarItemLink* ALink) {
    SetKeySelectedControl(ALink != nullptr ? ALink->GetControl() : nullptr);
  };
  if (key == VK_TAB) {
    if (shift.Contains(ssCtrl)) {
      SelectNextBar(!shift.Contains(ssShift));
      return;
    }
    // Tab walks like the arrows, and Shift+Tab backwards. A control with a window, such as an
    // edit, is triggered as soon as it is reached. The method then returns, so the control is not
    // offered the Tab key as well.
    key = shift.Contains(ssShift) ? VK_LEFT : VK_RIGHT;
    key_select(selected != nullptr
                   ? (key == VK_RIGHT ? FItemLinks->Next(selected) : FItemLinks->Prev(selected))
                   : FItemLinks->First());
    if (!guard.Alive()) return;
    TqxBarItemControl* control = GetSelectedControl();
    if (control != nullptr && control->HasWindow()) control->Trigger(false, 0);
    return;
  }
  switch (key) {
  case VK_END:
    key_select(FItemLinks->Last());
    break;
  case VK_HOME:
    key_select(FItemLinks->First());
    break;
  case VK_LEFT:
  case VK_RIGHT:
    key_select(selected != nullptr
                   ? (key == VK_RIGHT ? FItemLinks->Next(selected) : FItemLinks->Prev(selected))
                   : FItemLinks->First());
    break;
  case VK_F10:
  case VK_MENU: {
    TqxBarManager* manager = GetBarManager();
    // If the manager does not use F10, the key does not close the bar but is still offered to the
    // selected control below. Otherwise F10, like Alt, closes the whole chain.
    if (key == VK_F10 && (manager == nullptr || !manager->GetUseF10ForMenu())) break;
    AMessage.WParam = 0;
    HideAll(bcrCancel);
    return;
  }
  default:
    if (key != 0 && qxBarKeyProducesPrintableChar(key)) {
      bool unique = false;
      if (TqxBarItemLink* link = GetAcceleratedLink(
              key, KeyDataToShiftState(static_cast<LONG>(AMessage.LParam)), unique, selected))
        if (link->GetControl() != nullptr) SelectAndClick(link->GetControl(), !unique);
    }
  }
  // A click made above may have closed the menus or freed the bar; the key has then done its work.
  if (!guard.Alive() || active_bar_control == nullptr) return;
  if (HandleKeyBySelected(pressed_key)) return;
  KeyDownDefault(AMessage);
}

bool TCustomqxBarControl::HandleKeyBySelected(WORD AKey) {
  TqxBarItemControl* control = GetSelectedControl();
  if (control == nullptr || !control->GetEnabled() || !control->HandlesKey(AKey)) return false;
  control->KeyDown(AKey, KeyboardStateToShiftState());
  return true;
}

IqxBarAccessibilityHelper* TCustomqxBarControl::IAccessibilityHelper() {
  // None is made for a bar on its way out: nothing would detach it.
  if (!FIAccessibilityHelper && !IsDestroying())
    FIAccessibilityHelper = qxBarCreateAccessibilityHelper(GetAccessibilityHelperClass(), this);
  return FIAccessibilityHelper.Get();
}

TClass TCustomqxBarControl::GetAccessibilityHelperClass() {
  return TCustomqxBarControlAccessibilityHelper::StaticClass();
}

TCustomqxBarControl* TCustomqxBarControl::FindNextBarControl(bool AGoForward) {
  // The cast below relies on this test: other kinds of bars are not TqxBarControl.
  if (Kind() != bkBarControl) return nullptr;
  TqxBar* start = static_cast<TqxBarControl*>(this)->GetBar();
  TqxBarManager* const start_manager = start != nullptr ? start->GetBarManager() : nullptr;
  if (start_manager == nullptr) return nullptr;
  TqxBarManager* manager = start_manager;
  int index = start->GetIndex();
  // Every step moves to another bar, and the walk ends at the bar it started from at the latest.
  do {
    // Past either end the walk goes on with the neighbouring manager: from index 2 of 3 bars,
    // going forward gives 3, which becomes index 0 of the next manager. If the next manager is the
    // same one, the walk simply wraps around.
    index += AGoForward ? 1 : -1;
    if (index < 0 || index >= manager->GetBars()->GetCount()) {
      // Managers without bars are passed over; the start manager has one, so this ends.
      do
        manager = qxBarManagerList()->NextActive(manager, AGoForward);
      while (manager != start_manager && manager->GetBars()->GetCount() == 0);
      index = AGoForward ? 0 : manager->GetBars()->GetCount() - 1;
    }
    TqxBar* bar = manager->GetBars()->BarAt(index);
    TCustomqxBarControl* control = bar->GetControl();
    TqxBarItemLink* first = control != nullptr ? control->GetItemLinks()->First() : nullptr;
    // Hidden bars, and bars without a control for their first link, are passed over. The starting
    // bar is put to the same test when the walk comes round, so a lone usable toolbar is returned
    // to itself; nullptr means that not even it qualifies.
    if (bar->GetVisible() && first != nullptr && first->GetControl() != nullptr) return control;
    if (bar == start) break;
  } while (true);
  return nullptr;
}

void TCustomqxBarControl::SelectNextBar(bool AGoForward) {
  TCustomqxBarControl* top = qxBarTopToolbarControl(this);
  if (top == nullptr) return;
  TCustomqxBarControl* next = top->FindNextBarControl(AGoForward);
  // A lone toolbar comes back to itself: it keeps the keyboard and its selection.
  if (next == nullptr || next == top) return;
  // Closing the old bar's menus can run handlers that free the bar to be entered.
  Guard next_guard(next);
  if (top != this)
    HideAll(bcrCancel); // the menus open from the old toolbar close with it
  else
    top->BarLostFocus();
  if (!next_guard.Alive()) return;
  TqxBarItemLink* first = next->GetItemLinks()->First();
  if (first != nullptr) next->BarGetFocus(first->GetControl());
}

// --- mouse ----------------------------------------------------------------------------------------

bool TCustomqxBarControl::IsMouseIgnored(bool ACheckUnmoved) {
  if (IsCustomizing() || !HandleAllocated() || !IsWindowVisible(GetHandle())) return true;
  POINT cursor{};
  GetCursorPos(&cursor);
  // Windows also sends mouse moves without any movement, for instance when a window appears under
  // the pointer. Comparing with the last screen position keeps those from changing a selection
  // made by keyboard.
  if (ACheckUnmoved && TPoint(cursor) == FLastMousePos) return true;
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  return !PtInRect(&window, cursor);
}

void TCustomqxBarControl::TrackMouseOverLink(TqxBarItemLink* ALink, const TPoint& APoint,
                                             TShiftState AShift) {
  // Leaving and entering repaint the items: a program's drawing may free the bar or the link.
  Guard guard(this);
  Guard link(ALink);
  const auto gone = [&] { return !guard.Alive() || (ALink != nullptr && !link.Alive()); };
  if (ALink != FPrevTrackedLink) {
    if (FPrevTrackedLink != nullptr && FPrevTrackedLink->GetControl() != nullptr)
      FPrevTrackedLink->GetControl()->MouseLeave();
    if (gone()) return;
    // Stored before MouseEnter is called, so a nested call for the same link does not enter it a
    // second time.
    FPrevTrackedLink = ALink;
    if (ALink != nullptr && ALink->GetControl() != nullptr)
      ALink->GetControl()->MouseEnter(AShift, APoint.X, APoint.Y);
    if (gone()) return;
  }
  if (ALink != nullptr && ALink->GetControl() != nullptr)
    ALink->GetControl()->MouseMove(AShift, APoint.X, APoint.Y);
}

void TCustomqxBarControl::SetViewState(TqxBarViewState AState) {
  if (IsCustomizing() || FViewState == AState) return;
  const TqxBarViewState old = FViewState;
  // The new state is in place before ViewStateChanged runs; the old one is passed along, as it can
  // no longer be read from the bar.
  FViewState = AState;
  ViewStateChanged(old);
}

void TCustomqxBarControl::MouseEnterBar(TShiftState AShift, const TPoint& APoint,
                                        TqxBarItemControl* AControl) {
  // The bar the mouse left repaints, and a program's drawing may free this bar.
  Guard guard(this);
  if (TqxBarManager* manager = GetBarManager())
    manager->BeginBarMouseTracking(this);
  else
    StartBarMouseTracking();
  if (!guard.Alive()) return;
  TrackMouseOverLink(AControl != nullptr ? AControl->GetItemLink() : nullptr, APoint, AShift);
  if (guard.Alive()) SetViewState(bvsHot);
}

void TCustomqxBarControl::MouseLeaveBar() {
  // The items repaint as the mouse leaves: a program's drawing may free the bar.
  Guard guard(this);
  SetViewState(bvsNormal);
  if (!guard.Alive()) return;
  TrackMouseOverLink(nullptr, TPoint(), TShiftState());
  if (!guard.Alive()) return;
  if (FMarkState == msSelected) FMarkState = msNone;
  TqxBarItemControl* selected = GetSelectedControl();
  // A control whose drop-down is open stays selected: the mouse went into what it dropped down.
  if (FClickedControl == nullptr && selected != nullptr && !selected->IsDroppedDown() && !IsCustomizing())
    SetMouseSelectedControl(nullptr);
}

void TCustomqxBarControl::BarMouseLeave() {
  // This value marks the mouse as being outside. MouseMove and MouseDown look for it and call
  // MouseEnterBar before anything else.
  FLastMousePos = TPoint(-1, -1);
  if (TqxBarManager* manager = GetBarManager())
    manager->EndBarMouseTracking(this);
  else
    StopBarMouseTracking();
  MouseLeaveBar();
}

void TCustomqxBarControl::StartBarMouseTracking() {
  TRect bounds;
  GetMouseTrackingBounds(bounds);
  StartMouseTracking(nullptr, bounds, static_cast<IkxMouseTrackingCaller2*>(this));
}

void TCustomqxBarControl::StopBarMouseTracking() { StopMouseTracking(static_cast<IkxMouseTrackingCaller2*>(this)); }

bool TCustomqxBarControl::IsTrackingPointInside(const TPoint& APoint) {
  if (!HandleAllocated()) return false;
  const TPoint screen = ClientToScreen(APoint);
  // With the focus, everything within the tracking bounds counts as inside. Without it, the bar
  // has to be the window under the point, or the point has to be on an item, which also covers an
  // item whose own child window lies there.
  if (IsFocused()) {
    TRect bounds;
    GetMouseTrackingBounds(bounds);
      return bounds.Contains(screen);
  }
  return WindowFromPoint(POINT{screen.X, screen.Y}) == GetHandle() || ItemAtPos(APoint) != nullptr;
}

void TCustomqxBarControl::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  Guard guard(this);
  TCustomControl::MouseDown(AButton, AShift, X, Y);
  if (!guard.Alive()) return;
  const TPoint point(X, Y);
  TqxBarItemControl* control = ItemAtPos(point);
  // A press can come without a move before it, for instance by touch or on a bar that appeared
  // under the pointer. The bar then goes through entering first, so the pressed item is tracked
  // like any other.
  if ((FLastMousePos == TPoint(-1, -1) ||
       !IsMouseTrackingActive(static_cast<IkxMouseTrackingCaller2*>(this))) &&
      !IsCustomizing())
    MouseEnterBar(AShift, point, control);
  if (!guard.Alive()) return;
  TqxBarItemControl* selected = GetSelectedControl();
  // Both clicks have to concern the selected control. A double click on any other one goes on as a
  // press.
  if (AShift.Contains(ssDouble) && selected != nullptr && control == selected && selected->WantsDblClick()) {
    DoItemDblClick(selected);
    return;
  }
  // A double click that nothing takes as such is a press.
  switch (FCurrentMessage.Msg) {
  case WM_LBUTTONDBLCLK:
    FCurrentMessage.Msg = WM_LBUTTONDOWN;
    break;
  case WM_RBUTTONDBLCLK:
    FCurrentMessage.Msg = WM_RBUTTONDOWN;
    break;
  case WM_MBUTTONDBLCLK:
    FCurrentMessage.Msg = WM_MBUTTONDOWN;
    break;
  }
  MouseDownDispatch(AButton, AShift - TShiftState{ssDouble}, GetClientRect().Contains(point), control, point);
}

void TCustomqxBarControl::DoItemDblClick(TqxBarItemControl* AControl) {
  // At design time a double click opens the item's default event handler.
  if (TqxBarManager* manager = GetBarManager(); manager != nullptr && manager->GetDesigning()) {
    manager->ShowDefaultEventHandler(AControl->GetItem());
    return;
  }
  if (!AControl->HandlesDblClick()) {
    AControl->DblClick();
    return;
  }
  // A double click on a sub-item expands its open menu to all its links.
  TqxBarItemLinks* links = AControl->GetItem() != nullptr ? AControl->GetItem()->OwnedItemLinks() : nullptr;
  TCustomqxBarControl* menu = links != nullptr ? links->GetBarControl() : nullptr;
  if (menu != nullptr && menu->HasMark()) menu->SetMarkState(msPressed);
}

void TCustomqxBarControl::MouseDownDispatch(TMouseButton AButton, TShiftState AShift, bool AInClient,
                                            TqxBarItemControl* AControl, const TPoint& APoint) {
  Guard guard(this);
  const bool customizing = IsCustomizing();
  if (customizing && AControl != nullptr && !AControl->IsCustomizable()) return;
  if (AControl != nullptr && !IsMouseIgnored(false)) AControl->MouseDown(AButton, AShift, APoint.X, APoint.Y);
  if (!guard.Alive()) return;
  // Taken before CustomizingMouseDown can change the selection, so RightMouseDown can tell whether
  // the press was on the control selected before.
  TqxBarItemControl* previous = GetSelectedControl();
  if (customizing) {
    CustomizingMouseDown(AControl, AButton, AShift);
    if (!guard.Alive()) return;
  }
  if (AButton == mbLeft) LeftMouseDown(AShift, APoint, AInClient, previous, AControl);
  if (AButton == mbRight) RightMouseDown(AShift, APoint, AInClient, previous, AControl);
}

void TCustomqxBarControl::LeftMouseDown(TShiftState, const TPoint& APoint, bool, TqxBarItemControl*,
                                        TqxBarItemControl* AControl) {
  if (!IsCustomizing())
    PressItemControl(AControl);
  else
    BeginItemDrag(AControl, APoint);
}

void TCustomqxBarControl::BeginItemDrag(TqxBarItemControl* AControl, const TPoint& APoint) {
  // Only the link the press selected is dragged.
  if (AControl == nullptr || FSelectedLink == nullptr || FSelectedLink->GetControl() != AControl ||
      !HandleAllocated())
    return;
  FDragPoint = APoint;
  FDragDown = true;
  // With the capture, moves and the release still arrive when the pointer leaves the bar. It is
  // given back in MouseMove when the drag starts, or in LButtonUpDefault when it does not.
  SetCapture(GetHandle());
}

void TCustomqxBarControl::RightMouseDown(TShiftState, const TPoint&, bool, TqxBarItemControl* APrevSelected,
                                         TqxBarItemControl* AControl) {
  Guard guard(this);
  if (AControl != APrevSelected) BarLostFocus();
  if (!guard.Alive() || !CanShowCustomizePopup(true)) return;
  ShowCustomizePopupFor(AControl);
}

void TCustomqxBarControl::ShowCustomizePopupFor(TqxBarItemControl* AControl) {
  Guard guard(this);
  // Names the control the popup is for, which need not be the selected one; with nullptr here
  // ShowSelectedCustomizePopup uses the selected control.
  FCustomizePopupControl = AControl;
  ShowSelectedCustomizePopup();
  if (guard.Alive()) FCustomizePopupControl = nullptr;
}

void TCustomqxBarControl::ShowSelectedCustomizePopup() {
  if (!IsCustomizing()) return;
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  if (controller == nullptr) return;
  TqxBarItemControl* control = FCustomizePopupControl != nullptr ? FCustomizePopupControl : GetSelectedControl();
  TqxBarItemLink* link = control != nullptr ? control->GetItemLink() : nullptr;
  // At run time only a link has a popup; at design time the bar's empty area has one too.
  TqxBarManager* manager = GetBarManager();
  if (link == nullptr && (manager == nullptr || !manager->GetDesigning())) return;
  controller->ShowCustomizePopup(this, link);
}

bool TCustomqxBarControl::CanShowCustomizePopup(bool AOnMouseDown) {
  // The design environment's own menus always open theirs on the press.
  const bool first =
      !(BehaviorOptions().Contains(bboItemCustomizePopup) && !IsInternal()) || IsCustomizing();
  // The popup belongs to the press or to the release, not to both. With bboItemCustomizePopup on a
  // bar that is neither internal nor being customized, it is the release; in the other cases it is
  // the press.
  return AOnMouseDown ? first : BehaviorOptions().Contains(bboItemCustomizePopup) && !first;
}

void TCustomqxBarControl::MouseMoveHook(TShiftState, int X, int Y) {
  // Runs after MouseMove has recorded the position, so the first test is usually true merely
  // because nothing moved since. The second leaves that out and tells whether the pointer is
  // really off the bar.
  if (IsMouseIgnored(true)) {
    if (IsMouseIgnored(false)) BarMouseLeave();
  } else {
    FLastMousePos = ClientToScreen(TPoint(X, Y));
  }
}

void TCustomqxBarControl::MouseMove(TShiftState AShift, int X, int Y) {
  TCustomControl::MouseMove(AShift, X, Y);
  if (IsDestroying()) return;
  const TPoint point(X, Y);
  if (FDragDown) {
    const int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
    // The press may wander a little before it counts as a drag. With system values of 4 and a
    // press at 50, the rectangle runs from 48 up to but not including 53, so the drag starts at 47
    // or 53.
    const TRect drag(FDragPoint.X - cx / 2, FDragPoint.Y - cy / 2, FDragPoint.X + cx / 2 + 1,
                     FDragPoint.Y + cy / 2 + 1);
    if (!drag.Contains(point)) {
      // The press is ended and the capture given back before the drag starts, so the drag does not
      // begin with the bar still holding the mouse.
      FDragDown = false;
      ReleaseCapture();
      TqxBarManager* manager = GetBarManager();
      TqxBarItemLink* link = FSelectedLink;
      // The drag may take this bar window with it: nothing of it is touched afterwards.
      if (manager != nullptr && link != nullptr && link->GetItem() != nullptr)
        manager->PerformItemDrag(link->GetItem(), link);
    }
    return;
  }
  TqxBarItemControl* control = ItemAtPos(point);
  Guard guard(this);
  Guard hovered(control);
  if (FLastMousePos == TPoint(-1, -1) && !IsMouseIgnored(true)) MouseEnterBar(AShift, point, control);
  // Entering repaints the items, whose controls a program's drawing may make anew.
  if (guard.Alive() && (control == nullptr || hovered.Alive())) MouseMoveDefault(AShift, point, control);
}

void TCustomqxBarControl::MouseMoveDefault(TShiftState AShift, const TPoint& APoint,
                                           TqxBarItemControl* AControl) {
  if (IsMouseIgnored(true)) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  FLastMousePos = TPoint(cursor);
  Guard guard(this);
  Guard tracked(AControl);
  TrackMouseOverLink(AControl != nullptr ? AControl->GetItemLink() : nullptr, APoint, AShift);
  // The items' controls may have been made anew meanwhile.
  if (!guard.Alive() || (AControl != nullptr && !tracked.Alive())) return;
  TqxBarItemControl* selected = GetSelectedControl();
  if (selected != nullptr && selected->HasWindow() && selected->GetWindowHandle() != nullptr &&
      GetFocus() == selected->GetWindowHandle())
    return;
  // A control that cannot be selected counts as empty space: moving over it can take the selection
  // away.
  TqxBarItemControl* control = AControl != nullptr && AControl->CanSelect() ? AControl : nullptr;
  // While a child bar is open, empty space does not deselect; otherwise crossing a gap on the way
  // to the open menu would close it.
  if (CanSelectOnMouseMove(APoint, control) && FClickedControl == nullptr &&
      (control != nullptr || FChildBar == nullptr))
    SetMouseSelectedControl(control);
}

void TCustomqxBarControl::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  Guard guard(this);
  TCustomControl::MouseUp(AButton, AShift, X, Y);
  if (!guard.Alive()) return;
  const TPoint point(X, Y);
  MouseUpDispatch(AButton, AShift, GetClientRect().Contains(point), ItemAtPos(point), point);
}

void TCustomqxBarControl::MouseUpDispatch(TMouseButton AButton, TShiftState AShift, bool,
                                          TqxBarItemControl* AControl, const TPoint& APoint) {
  if (IsMouseIgnored(false)) return;
  Guard guard(this);
  if (AControl != nullptr) AControl->MouseUp(AButton, AShift, APoint.X, APoint.Y);
  if (!guard.Alive() || AButton != mbRight || !CanShowCustomizePopup(false)) return;
  ShowCustomizePopupFor(AControl);
}

void TCustomqxBarControl::LButtonUpDefault(TMessage& AMessage) {
  if (FDragDown) {
    FDragDown = false;
    ReleaseCapture();
    return;
  }
  // Read before it is cleared, because the end of the method still needs to know whether a control
  // was being held down.
  const bool captured = FClickedControl != nullptr;
  FClickedControl = nullptr;
  if (captured) ReleaseCapture();
  const TPoint point(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam));
  Guard guard(this);
  if (GetClientRect().Contains(point) && FIsActive) {
    TqxBarItemControl* control = ItemAtPos(point);
    if (control != nullptr && !IsCustomizing() && control->WantsMouse()) {
      // The release clicks only the control that is selected, so letting go over another one does
      // not set that one off.
      if (control->GetEnabled() && control == GetSelectedControl()) {
        // The release closes a list the control's window dropped down: OnCloseUp may free the item
        // with its control, or the bar.
        Guard clicked(control);
        if (control->HasWindow() && control->GetWindowHandle() != nullptr)
          SendMessageW(control->GetWindowHandle(), WM_LBUTTONUP, AMessage.WParam, AMessage.LParam);
        // The click may free the bar.
        if (guard.Alive() && clicked.Alive()) control->PerformClick(true);
      } else if (!control->GetEnabled() && control != GetSelectedControl() &&
                 dynamic_cast<TqxBarControl*>(this) != nullptr) {
        // A release over a disabled control ends the toolbar's menus, unless they are what a split
        // button dropped down.
        auto* button = dynamic_cast<TqxBarButtonControl*>(GetSelectedControl());
        if (button == nullptr || !button->GetDroppedDown()) HideAll(bcrCancel);
      }
    }
  }
  // A release that ended such a hold closes the chain if the click has not closed it already.
  if (captured && guard.Alive() && qxBarIsLiveBarControl(this) && FIsActive) HideAll(bcrCancel);
}

// --- window procedure -----------------------------------------------------------------------------

void TCustomqxBarControl::HandleWmSetFocus(TMessage& AMessage) {
  TqxBarItemControl* selected = GetSelectedControl();
  // The bar keeps the focus only for a selected control that has a window of its own; otherwise
  // the focus is passed on at once.
  if (selected != nullptr && selected->HasWindow()) {
    TCustomControl::WndProc(AMessage);
    return;
  }
  ReturnFocus();
}

void TCustomqxBarControl::WndProc(TMessage& AMessage) {
  const UINT message = AMessage.Msg;
  // Dropped before the framework sees it, so bars outside the open chain show no hover, press or
  // hint.
  if (is_mouse_message(message) && !IsInActiveChain()) return;
  Guard guard(this);
  switch (message) {
  case WM_SETFOCUS:
    HandleWmSetFocus(AMessage);
    return;
  case WM_KILLFOCUS:
    TCustomControl::WndProc(AMessage);
    // A zero WParam means that no window of this thread receives the focus, as when another
    // program is activated. A move of the focus between the program's own windows does not close
    // the menus here.
    if (guard.Alive() && AMessage.WParam == 0) HideAll(bcrCancel);
    return;
  case WM_NCACTIVATE:
    // The parent window is told to draw its caption as active, and WParam is forced to 1 so the
    // bar does the same whichever of them is really active.
    if (AMessage.WParam != 0 && !IsCustomizing() && HandleAllocated() && GetParent() != nullptr)
      SendMessageW(::GetParent(GetHandle()), WM_NCACTIVATE, 1, 0);
    AMessage.WParam = 1;
    break;
  case WM_MOUSEMOVE: {
    Guard guard(this);
    TCustomControl::WndProc(AMessage);
    if (guard.Alive() && !IsDestroying())
      MouseMoveHook(KeysToShiftState(static_cast<WORD>(AMessage.WParam)), GET_X_LPARAM(AMessage.LParam),
                    GET_Y_LPARAM(AMessage.LParam));
    return;
  }
  case WM_MOUSELEAVE:
    // The manager tells the bar of its selected item that the mouse left when the program loses
    // the foreground, the pointer still resting on the bar.
    TCustomControl::WndProc(AMessage);
    if (guard.Alive() && !IsDestroying()) BarMouseLeave();
    return;
  case WM_MOUSEACTIVATE:
    // The click is still delivered, but it does not take the activation away from the program's
    // form.
    AMessage.Result = MA_NOACTIVATE;
    return;
  case WM_ERASEBKGND:
    // Reports the background as erased, so Windows does not fill it before the bar paints, which
    // would flicker.
    AMessage.Result = 1;
    return;
  case WM_KEYDOWN:
    HandleWmKeyDown(AMessage);
    return;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDOWN:
  case WM_MBUTTONDBLCLK:
    // Swallows a whole click: the press is dropped here, and the release is dropped too and clears
    // the flag.
    if (FIgnoreMouseClick && (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)) return;
    // Kept for MouseDown, which the framework calls from the base procedure without passing the
    // message along.
    FCurrentMessage = AMessage;
    break;
  case WM_LBUTTONUP:
    if (FIgnoreMouseClick) {
      FIgnoreMouseClick = false;
      return;
    }
    FCurrentMessage = AMessage;
    TCustomControl::WndProc(AMessage);
    // Comes after the base procedure, so MouseUp has run by the time the click is carried out.
    if (guard.Alive()) LButtonUpDefault(AMessage);
    return;
  case WM_CANCELMODE:
    FClickedControl = nullptr;
    break;
  case WM_COMMAND:
    TCustomControl::WndProc(AMessage);
    // A change notice nobody here took goes to the edit window that sent it.
    if (guard.Alive() && AMessage.Result == 0 && HIWORD(AMessage.WParam) == EN_CHANGE && AMessage.LParam != 0)
      AMessage.Result = SendMessageW(reinterpret_cast<HWND>(AMessage.LParam), AMessage.Msg, AMessage.WParam,
                                     AMessage.LParam);
    return;
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORSTATIC:
    HandleCtlColor(AMessage);
    return;
  case WM_DESTROY:
    if (!IsDestroying()) HandleWindowLost();
    break;
  case WM_CLOSE:
    // A request to close the bar goes to the main form. It is posted, so the form does not close,
    // and free the bar, while the bar is still handling this message.
    if (TqxBarManager* manager = GetBarManager())
      if (TCustomForm* form = manager->GetMainForm(); form != nullptr && form->HandleAllocated())
        PostMessageW(form->GetHandle(), WM_CLOSE, 0, 0);
    return;
  case WM_PAINT:
    if (IsDestroying()) return;
    break;
  case WM_QXBAR_REPAINTBAR:
    RepaintBar();
    return;
  case WM_WINDOWPOSCHANGED:
    TCustomControl::WndProc(AMessage);
    // The base procedure updates the control's stored bounds first; the shadow is placed by those.
    if (guard.Alive() && !IsDestroying()) WindowPosChanged(*reinterpret_cast<WINDOWPOS*>(AMessage.LParam));
    return;
  case WM_NCPAINT: {
    if (!NeedsNCPaintDC()) break;
    // The DC goes back even when the painting raises, unless the bar went with it.
    struct Release {
      TCustomqxBarControl* Bar;
      Guard& Alive;
      HDC DC;
      // This object is declared after the guard and so destroyed before it, which means the guard
      // can still be asked here.
      ~Release() {
        if (Alive.Alive()) Bar->ReleaseNCDC(DC);
      }
    } release{this, guard, GetNCDC()};
    TCustomControl::WndProc(AMessage);
    if (guard.Alive()) NCPaint(release.DC);
    return;
  }
  case WM_PRINT:
    TCustomControl::WndProc(AMessage);
    // WParam carries the DC to print into, so the frame is drawn there and not on the window's own
    // DC.
    if (guard.Alive()) NCPaint(reinterpret_cast<HDC>(AMessage.WParam));
    return;
  case WM_SETCURSOR:
    if (LOWORD(AMessage.LParam) == HTCLIENT && reinterpret_cast<HWND>(AMessage.WParam) == GetHandle()) {
      ::SetCursor(Screen->GetCursors(GetCursor()));
      AMessage.Result = 1;
      return;
    }
    break;
  default:
    break;
  }
  TCustomControl::WndProc(AMessage);
}

// --- owner, hints and non-client painting ---------------------------------------------------------

bool TCustomqxBarControl::IsOwnerAdjacent() {
  // Adjacent means that an edge coincides exactly and the sides overlap: an owner ending at 30
  // touches a bar starting at 30 but not one starting at 31. CalcOwnerLinkRect depends on this
  // equality.
  if (FOwnerBounds.IsEmpty()) return false;
  const TRect bar = GetBoundsRect();
  const TRect& owner = FOwnerBounds;
  const bool horizontal_overlap = owner.Left < bar.Right && bar.Left < owner.Right;
  const bool vertical_overlap = owner.Top < bar.Bottom && bar.Top < owner.Bottom;
  return (horizontal_overlap && (owner.Bottom == bar.Top || owner.Top == bar.Bottom)) ||
         (vertical_overlap && (owner.Right == bar.Left || owner.Left == bar.Right));
}

// --- drop shadow -------------------------------------------------------------------------------------

bool TCustomqxBarControl::HasShadow() {
  // The painter first: most bars have none, and the system information is then not needed.
  TqxBarPainter* painter = Painter();
  if (painter == nullptr || !painter->BarHasShadow(this)) return false;
  TqxSystemInfo* info = SystemInfoInstance();
  return info != nullptr && info->GetIsDropShadow() && !info->GetIsRemoteSession();
}

bool TCustomqxBarControl::IsShadowVisible() {
  return HasShadow() && HandleAllocated() && IsWindowVisible(GetHandle());
}

void TCustomqxBarControl::UpdateShadowBounds() {
  // Stays empty when the owner does not touch the bar or has no shadow of its own; the shadow is
  // then given the bar's bounds alone.
  TRect owner;
  if (IsOwnerAdjacent() && Painter() != nullptr && Painter()->BarLinkedOwnerHasShadow(this))
    owner = FOwnerBounds;
  FShadow->SetOwnerBounds(owner, GetBoundsRect());
}

void TCustomqxBarControl::ResetBackgroundBitmap() {
  if (FBackgroundTempBitmap && !FBackgroundTempBitmap->GetEmpty()) FBackgroundTempBitmap->SetSize(0, 0);
}

void TCustomqxBarControl::WindowPosChanged(const WINDOWPOS& AWindowPos) {
  // True when the window moved or changed size, as each flag rules out just one of the two. The
  // shadow's visibility is updated regardless, because showing and hiding usually come with both
  // flags set.
  if ((AWindowPos.flags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE)) {
    ResetBackgroundBitmap();
    UpdateShadowBounds();
  }
  FShadow->SetVisible(IsShadowVisible());
}

void TCustomqxBarControl::CalcPointBelowCursor(TPoint& APoint, int AHeight) {
  // The distance of 20 pixels grows with the resolution: 20 at 96 dpi, 30 at 144.
  APoint.Y += MulDiv(20, Screen->GetPixelsPerInch(), 96);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromPoint(POINT{APoint.X, APoint.Y}, MONITOR_DEFAULTTONEAREST), &info);
  // If it does not fit above the lower edge of the work area, it goes directly above the bar. With
  // the edge at 1040, a point at 1020 and a height of 40 would end at 1060; for a bar whose client
  // area starts at 990 the result is 950.
  if (APoint.Y + AHeight > info.rcWork.bottom) APoint.Y = ClientToScreen(TPoint(0, 0)).Y - AHeight;
}

void TCustomqxBarControl::ShowInactive() {
  if (!HandleAllocated()) return;
  ShowWindow(GetHandle(), SW_SHOWNOACTIVATE);
  if (TqxBarItemControl* selected = GetSelectedControl()) selected->BarShowingChanged(true);
}

void TCustomqxBarControl::CalcHintPosition(const TRect& ABounds, TPoint ACursorPos, TPoint& APosition,
                                           int AHeight) {
  APosition = ACursorPos;
  if (TqxBarPainter* painter = Painter()) painter->BarCalcHintPosition(this, ABounds, APosition, AHeight);
}

void TCustomqxBarControl::GetHintText(String& AHint, String& AShortCut) {
  DoHint(false, AHint, AShortCut);
}

TPoint TCustomqxBarControl::GetHintPosition(TPoint ACursorPos, int AHintHeight) {
  TRect mark;
  GetMarkRect(mark);
  TPoint result;
  CalcHintPosition(mark, ACursorPos, result, AHintHeight);
  return result;
}

bool TCustomqxBarControl::DoHint(bool, String& AHintText, String& AShortCut) {
  GetBarHintText(AHintText);
  AShortCut = String();
  return true;
}

void TCustomqxBarControl::DrawNonClientClipped(HDC ADC, HRGN ARegion, bool AFlag, HBRUSH ABrush) {
  const int saved = SaveDC(ADC);
  // Narrows the clip already set instead of replacing it. Windows copies the region, so ARegion
  // remains the caller's to delete.
  ExtSelectClipRgn(ADC, ARegion, RGN_AND);
  RECT window{};
  if (HandleAllocated()) GetWindowRect(GetHandle(), &window);
  // A window DC has its origin at the window's corner, so the screen rectangle is used for its
  // size alone. Without a handle the rectangle is empty.
  DrawNonClient(ADC, TRect(0, 0, window.right - window.left, window.bottom - window.top), AFlag, clNone,
                ABrush);
  RestoreDC(ADC, saved);
}
