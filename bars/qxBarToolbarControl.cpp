/*
 * Implements a toolbar's window, docked or floating: measuring and placing its items, painting,
 * hit testing and changes of docking. CalcSizeForDockingStyle tries out sizes by changing the
 * docking style and the number of recent links for a while, then puts both back; PlaceItems gives
 * the links their rectangles. HandleWmNCHitTest leaves its finding in FHitTest, from which
 * MouseDownDispatch decides between a drag and a click. FollowWindow carries the window's state to
 * the bar, FollowBar the other way, with FPosSaving and InternalLock keeping one from setting off
 * the other. Handlers of the program may free the control, so weak links are checked after such
 * calls.
 */
#include "bars/qxBarToolbarControl.h"

#include <algorithm>
#include <utility>

#include "bars/qxBar.h"
#include "bars/qxBarAccessibility.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarItemControlViewInfo.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarQuickCustomization.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarShadow.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarSystemMenuItem.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBars.h"
#include "controls/kxControlsRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarDockedControl) {}
KX_CLASS_INFO(TqxBarControlViewInfo) {}
KX_CLASS_INFO(TqxBarControl) {}

// Turns a size given along and across the rows into width and height: 100 along and 22 across give
// 100 x 22 for a horizontal bar and 22 x 100 with AOrdinate set.
TSize qxBarOrientedSize(int AX, int AY, bool AOrdinate) { return AOrdinate ? TSize(AY, AX) : TSize(AX, AY); }

namespace {

bool toolbar_style_vertical(TqxBarDockingStyle AStyle) { return AStyle == dsLeft || AStyle == dsRight; }

// The halves go through short to keep their sign: on a monitor left of the primary one a low word
// of 0xFFF6 means -10, not 65526.
TPoint toolbar_point_of(LPARAM AParam) {
  return TPoint(static_cast<short>(LOWORD(AParam)), static_cast<short>(HIWORD(AParam)));
}

// Calculations for another docking style than the window's run as if the bar were docked so.
class ToolbarStyleScope {
public:
  // Writes the field directly. SetDockingStyle would also clear FTruncated and tell the base class
  // of a change that is only assumed for a calculation. Scopes may be nested, since each one puts
  // back the value it found.
  ToolbarStyleScope(TqxBarDockingStyle& AField, TqxBarDockingStyle AStyle) : FField(AField), FSaved(AField) {
    AField = AStyle;
  }
  ~ToolbarStyleScope() { FField = FSaved; }

private:
  TqxBarDockingStyle& FField;
  TqxBarDockingStyle FSaved;
};

// The links show ACount of their recent items (all for -1) until the scope ends; the count they
// had comes back then.
class ToolbarRecentScope {
public:
  // FSaved is read in the initializer list, before the body changes the count. A null ALinks is
  // allowed and makes the scope do nothing.
  ToolbarRecentScope(TqxBarItemLinks* ALinks, int ACount)
      : FLinks(ALinks), FSaved(ALinks ? ALinks->GetRecentItemCount() : -1) {
    if (FLinks) FLinks->ChangeRecentItemCount(ACount);
  }
  ~ToolbarRecentScope() {
    if (FLinks) FLinks->SetRecentItemCount(FSaved);
  }
  ToolbarRecentScope(const ToolbarRecentScope&) = delete;
  ToolbarRecentScope& operator=(const ToolbarRecentScope&) = delete;

private:
  TqxBarItemLinks* FLinks;
  int FSaved;
};

// A weak link to an object for a scope: Alive() turns false once the object is freed.
class ToolbarGuard {
public:
  // The link belongs to the guard and not to the object watched, so Alive may still be asked after
  // the object has gone. The guard must be made before the call that may free the object.
  explicit ToolbarGuard(TObject* AObject) : FLink(kxNewObjectLink(AObject)) {}
  ~ToolbarGuard() { kxFreeObjectLink(FLink); }
  ToolbarGuard(const ToolbarGuard&) = delete;
  ToolbarGuard& operator=(const ToolbarGuard&) = delete;
  bool Alive() const { return FLink->Ref != nullptr; }

private:
  TkxObjectLink* FLink;
};

} // namespace

// --- the docked control ---------------------------------------------------------------------------

int TqxBarDockedControl::CaptionButtonAt(const TPoint& APoint) {
  // The point is in window coordinates, since the buttons lie in the frame. The result is -1 for
  // no button; TqxBarControl adds -2 for its close button.
  return HasCaptionButtons() ? FBar->GetCaptionButtons()->ButtonIndexAt(APoint) : -1;
}

bool TqxBarDockedControl::HasCaptionButtons() {
  return FBar != nullptr && FBar->GetCaptionButtons()->GetCount() > 0;
}

void TqxBarDockedControl::ClickCaptionButton(int AIndex) {
  if (FBar == nullptr || AIndex < 0 || AIndex >= FBar->GetCaptionButtons()->GetCount()) return;
  BeforeCaptionButtonClick();
  static_cast<TqxBarCaptionButton*>(FBar->GetCaptionButtons()->GetItem(AIndex))->Click();
}

// Indexes below zero never count as held. This covers -1 for no button as well as the -2 by which
// a floating bar means its close button, whose state is kept apart from the collection.
void TqxBarDockedControl::UpdateCaptionButtonStates(const TPoint& APoint, bool APressed, int AIndex) {
  if (!HasCaptionButtons()) return;
  TqxBarCaptionButtons* buttons = FBar->GetCaptionButtons();
  const bool held = APressed && AIndex >= 0 && AIndex < buttons->GetCount();
  buttons->UpdateButtonStates(APoint, held);
  // A button the mouse passes while another is held is neither hot nor pressed.
  if (held)
    for (int i = 0; i < buttons->GetCount(); ++i)
      if (i != AIndex && buttons->ButtonAt(i)->GetEnabled()) buttons->ButtonAt(i)->SetState(0);
}

void TqxBarDockedControl::CaptionButtonsChanged(TCollectionItem* AItem) {
  auto* button = dynamic_cast<TqxBarCaptionButton*>(AItem);
  TqxBarManager* manager = GetBarManager();
  if (button == nullptr || manager == nullptr || !HandleAllocated()) return;
  // The hot button is the hint object: its hint comes with its screen tip, placed below it.
  if (button->GetState() == 2 && (!button->GetHint().empty() || button->GetScreenTip() != nullptr))
    manager->ActivateHint(true, String(), button);
  else if (manager->GetHintObject() == button)
    manager->HideHint();
}

void TqxBarControl::GetMouseTrackingBounds(TRect& ARect) {
  // The bounds of a docked bar are relative to its dock. They are cut to the dock's client area
  // first and then moved to the screen: a bar from 700 to 900 in a dock 800 wide is tracked from
  // 700 to 800, plus the dock's origin. A floating bar's bounds are returned as they are.
  ARect = GetBoundsRect();
  TqxDockControl* dock = GetDockControl();
  if (FDockingStyle == dsNone || dock == nullptr || !dock->HandleAllocated()) return;
  const TRect client = dock->GetClientRect();
  ARect = TRect(std::max(ARect.Left, client.Left), std::max(ARect.Top, client.Top),
                std::min(ARect.Right, client.Right), std::min(ARect.Bottom, client.Bottom));
  const TPoint origin = dock->ClientToScreen(TPoint(0, 0));
  ARect.Offset(origin.X, origin.Y);
}

void TqxBarDockedControl::MouseLeaveBar() {
  // The items repaint as the mouse leaves: a program's drawing may free the bar.
  detail::component_watch self(this);
  TCustomqxBarControl::MouseLeaveBar();
  if (!self.alive()) return;
  UpdateCaptionButtonStates(TPoint(-1, -1), false, -1);
}

// Follows a press on a caption button in a message loop of its own until the button is released or
// the capture is lost. Only a release over the button that was pressed clicks it. A press that
// hits no button goes to the base class.
void TqxBarDockedControl::HandleWmNCLButtonDown(TMessage& AMessage) {
  if (!IsOutsidePopupWindow()) HideAll(bcrCancel);
  // Where the press was, in screen coordinates.
  POINT cursor{static_cast<short>(LOWORD(AMessage.LParam)), static_cast<short>(HIWORD(AMessage.LParam))};
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  // Caption buttons are kept in window coordinates, because they lie outside the client area. The
  // window's rectangle is read once, before the loop.
  auto window_point = [&](POINT AScreen) { return TPoint(AScreen.x - window.left, AScreen.y - window.top); };
  const int index = CaptionButtonAt(window_point(cursor));
  if (index == -1) {
    TCustomqxBarControl::WndProc(AMessage);
    return;
  }
  // When floating bars stay up with the form inactive, a press on one of their buttons brings the
  // main form forward.
  TqxBarManager* manager = GetBarManager();
  if (manager != nullptr && !manager->GetHideFloatingBarsWhenInactive())
    if (TCustomForm* form = manager->GetMainForm(); form != nullptr && form->HandleAllocated())
      qxBarActivateTopLevelWindow(form->GetHandle());
  TPoint point = window_point(cursor);
  UpdateCaptionButtonStates(point, true, index);
  bool clicked = false;
  const HWND wnd = GetHandle();
  SetCapture(wnd);
  // Runs on each way out of the block, whether by release, lost capture or quit. It holds a
  // reference to the point, not a copy, so the buttons are set for the last position the loop saw.
  struct Finish {
    TqxBarDockedControl* Self;
    HWND Wnd;
    const TPoint& Point;
    int Index;
    ~Finish() {
      if (GetCapture() == Wnd) ReleaseCapture();
      Self->UpdateCaptionButtonStates(Point, false, Index);
    }
  };
  {
    Finish finish{this, wnd, point, index};
    MSG msg;
    // Losing the capture ends the loop without a click, for example when another window takes it.
    while (GetCapture() == wnd) {
      const int got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        // The loop that meets the quit request hands it on with its exit code.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got < 0) break;
      // Under the capture the mouse messages carry client coordinates of this window.
      POINT screen{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
      ::ClientToScreen(wnd, &screen);
      if (msg.message == WM_LBUTTONUP) {
        point = window_point(screen);
        // The index is compared with the one pressed: going down on one button and up on another
        // clicks neither.
        clicked = CaptionButtonAt(point) == index;
        break;
      }
      if (msg.message == WM_MOUSEMOVE) {
        if (screen.x >= window.left && screen.x < window.right && screen.y >= window.top &&
            screen.y < window.bottom) {
          // A last position of (-1, -1) means that the mouse is not over the bar, so the bar hears
          // of its entry before the position is stored.
          if (FLastMousePos == TPoint(-1, -1)) MouseEnterBar(KeyboardStateToShiftState(), TPoint(), nullptr);
          FLastMousePos = TPoint(screen.x, screen.y);
          point = window_point(screen);
          UpdateCaptionButtonStates(point, true, index);
        }
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // The click waits until the block has ended: by then the capture is released and the button no
  // longer looks held, so the handler it runs starts with the mouse free.
  if (clicked) ClickCaptionButton(index);
}

// --- item sizing at design time -------------------------------------------------------------------

TqxBarItemControl* TqxBarDockedControl::SizableControlAt(const TPoint& APoint) {
  if (!IsDesigning()) return nullptr;
  TqxBarItemControl* control = ItemAtPos(APoint);
  return control != nullptr && control->CanStartSizing(APoint) ? control : nullptr;
}

void TqxBarDockedControl::LeftMouseDown(TShiftState AShift, const TPoint& APoint, bool AInClient,
                                        TqxBarItemControl* APrevSelected, TqxBarItemControl* AControl) {
  // Sizing wins over selecting, but only when the sizable control at the point is the very one the
  // press was reported for. The capture keeps the mouse messages coming when the mouse leaves the
  // bar.
  if (AControl != nullptr && SizableControlAt(APoint) == AControl) {
    FIsItemResizing = true;
    FSizingControl = AControl;
    AControl->StartSizing(APoint);
    SetCapture(GetHandle());
    return;
  }
  TCustomqxBarControl::LeftMouseDown(AShift, APoint, AInClient, APrevSelected, AControl);
}

// Ends a sizing with its result taken over or given up; without one under way it does nothing, so
// WM_CANCELMODE may call it at any time. Flag and control are cleared before the capture is
// released and the control told, so a call that leads back here finds nothing more to end.
void TqxBarDockedControl::EndItemSizing(bool AAccept) {
  if (!FIsItemResizing) return;
  FIsItemResizing = false;
  TqxBarItemControl* control = std::exchange(FSizingControl, nullptr);
  if (GetCapture() == GetHandle()) ReleaseCapture();
  if (control != nullptr) control->EndSizing(AAccept);
}

void TqxBarDockedControl::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_MOUSEMOVE:
    if (FIsItemResizing) {
      // While an item is being sized, mouse moves go to it alone and do not reach the base class,
      // which would take them for ordinary moves over the bar.
      if (FSizingControl != nullptr)
        FSizingControl->ContinueSizing(TPoint(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)));
      return;
    }
    break;
  case WM_LBUTTONUP:
    if (FIsItemResizing) {
      EndItemSizing(true);
      return;
    }
    break;
  case WM_CANCELMODE:
    EndItemSizing(false);
    break;
  case WM_SETCURSOR:
    if (LOWORD(AMessage.LParam) == HTCLIENT && HandleAllocated()) {
      POINT cursor{};
      GetCursorPos(&cursor);
      // The sizing cursor shows during a sizing and also where one could begin. A result of 1
      // tells Windows that the cursor has been set, so it is not replaced by the class cursor.
      if (FIsItemResizing || SizableControlAt(ScreenToClient(TPoint(cursor.x, cursor.y))) != nullptr) {
        ::SetCursor(Screen->GetCursors(crqxBarEditSizing));
        AMessage.Result = 1;
        return;
      }
    }
    break;
  default:
    break;
  }
  TCustomqxBarControl::WndProc(AMessage);
}

// --- view info --------------------------------------------------------------------------------------

void TqxBarControlViewInfo::Calculate() {
  auto* bar = static_cast<TqxBarControl*>(GetBarControl());
  // The layout has to come first: the item bounds read below are its outcome.
  bar->CalcLayout();
  TCustomqxBarControlViewInfo::Calculate();
  TqxBarItemLinks* links = bar->GetItemLinks();
  if (links == nullptr) return;
  const bool vertical = bar->IsDockedVertically();
  const int s = bar->GetBeginGroupSize();
  const int markLen = bar->IsFloating() ? 0 : bar->GetMarkSizeIfAny();
  const TRect client = bar->GetClientRect();
  for (int i = 0; i < links->GetVisibleItemCount(); ++i) {
    TqxBarItemLink* link = links->VisibleItemAt(i);
    TqxBarItemControl* control = link->GetControl();
    if (control == nullptr) continue;
    const TRect item = control->GetItemBounds();
    control->GetViewInfo()->SetBounds(item);
    AppendItemControlViewInfo(control->GetViewInfo());
    // A link that starts no group needs no separator, and neither does one without a rectangle
    // because it found no room in the row.
    if (!link->GetBeginGroup() || item.IsEmpty()) continue;
    const int rowHeight = link->GetRowHeight();
    if (!vertical) {
      // Items are centred in their row, so the row's top is half the difference above the item. An
      // item 16 high at 4 in a row of 24 gives 4 - 8 / 2 = 0.
      const int rowTop = item.Top - (rowHeight - item.Height()) / 2;
      // A group starting at the left edge below the first row gets a line across the bar above it;
      // one further along a row gets an upright line on its left. The very first position gets
      // none, as there is nothing to divide it from.
      if (item.Left == 0 && item.Top > 0)
        AppendSeparatorInfo(Bounds(0, rowTop - s, client.Width() - markLen, s), skHorizontal, control);
      else if (item.Left > 0)
        AppendSeparatorInfo(Bounds(item.Left - s, rowTop, s, rowHeight), skVertical, control);
    } else if (item.Top > 0) {
      // On a vertical bar a group further down its column gets a line above it, as long as the
      // column is wide.
      AppendSeparatorInfo(Bounds(item.Left - (rowHeight - item.Width()) / 2, item.Top - s, rowHeight, s),
                          skHorizontal, control);
    } else {
      // A group at the top of a column is marked along the column's right side, because columns
      // are filled from the right edge leftward.
      AppendSeparatorInfo(Bounds(item.Right + (rowHeight + item.Left - item.Right) / 2, 0, s,
                                 client.Height() - markLen),
                          skVertical, control);
    }
  }
}

// --- the toolbar window: construction --------------------------------------------------------------

TqxBarControl::TqxBarControl(TComponent* AOwner)
    : TqxBarDockedControl(AOwner), FMarkFadingHelper(std::make_unique<TqxBarControlMarkFadingHelper>(this)) {
  // One fader for each of the three buttons, stored under the button's own enum value, so that
  // they can be looked up by button later.
  for (const TqxBarMDIButton button : {mdibMinimize, mdibRestore, mdibClose})
    FMDIButtonFadingHelper[static_cast<int>(button)] =
        std::make_unique<TqxBarControlMDIButtonFadingHelper>(this, button);
}

TqxBarControl::~TqxBarControl() {
  CloseQuickCustomizationPopup();
  // A bar freed while dragged leaves no window behind.
  DropKeptWindow();
  qxBarDetachAccessibilityHelper(FMarkIAccessibilityHelper);
  if (FDockControl != nullptr) {
    // The bars left are laid out now and painted later: their painting runs the program's drawing
    // of their items, which may free the form and this bar with it.
    const bool docked = !IsFloating() && FDockControl->FindCol(this) != nullptr;
    FDockControl->RemoveBarControl(this, nullptr, false);
    if (docked) FDockControl->UpdateDock(false);
  }
  BarLostFocus();
  // Their animations end with them, before the window they draw on goes.
  FMarkFadingHelper.reset();
  for (auto& helper : FMDIButtonFadingHelper) helper.reset();
}

IqxBarAccessibilityHelper* TqxBarControl::MarkIAccessibilityHelper() {
  // Made at the first request. During destruction none is made any more, which would undo the
  // detaching in the destructor.
  if (!FMarkIAccessibilityHelper && !IsDestroying())
    FMarkIAccessibilityHelper = qxBarCreateAccessibilityHelper(GetMarkAccessibilityHelperClass(), this);
  return FMarkIAccessibilityHelper.Get();
}

TClass TqxBarControl::GetAccessibilityHelperClass() { return TqxBarControlAccessibilityHelper::StaticClass(); }

TClass TqxBarControl::GetMarkAccessibilityHelperClass() {
  return TqxBarControlMarkAccessibilityHelper::StaticClass();
}

namespace {

bool toolbar_has_picture(TBitmap* ABitmap) { return ABitmap != nullptr && !ABitmap->GetEmpty(); }

TBitmap* toolbar_manager_picture(TqxBarManager* AManager) {
  // The backgrounds are asked for only while the manager is not being destroyed.
  return AManager != nullptr && !AManager->IsDestroying() ? AManager->GetBackgrounds()->GetBar() : nullptr;
}

} // namespace

// True when something other than the plain painter background shows: a colour or picture of the
// bar, the manager's picture, a background of the dock, or a painter that draws natively. DoUpdate
// uses it to decide whether the frame must be painted along with the client area.
bool TqxBarControl::HasCustomBackground() {
  if (FBar != nullptr && (FBar->GetColor() != clDefault || toolbar_has_picture(FBar->GetBackgroundBitmap())))
    return true;
  if (toolbar_has_picture(toolbar_manager_picture(GetBarManager()))) return true;
  if (!IsFloating() && FDockControl != nullptr && FDockControl->HasCustomBackground()) return true;
  // A painter that lays the background before the items draws it as one picture, not in pieces.
  TqxBarPainter* painter = Painter();
  return painter != nullptr && painter->IsNativeBackground();
}

// Narrower than HasCustomBackground: only pictures count, not colours and not the painter's way of
// drawing.
bool TqxBarControl::HasBackgroundImage() {
  if (FBar != nullptr && toolbar_has_picture(FBar->GetBackgroundBitmap())) return true;
  if (toolbar_has_picture(toolbar_manager_picture(GetBarManager()))) return true;
  return !IsFloating() && FDockControl != nullptr && toolbar_has_picture(FDockControl->GetBackgroundBitmap());
}

void TqxBarControl::SetBar(TqxBar* ABar) {
  TqxBarDockedControl::SetBar(ABar);
  // Detaching the bar leaves the last style and dock standing. The destructor still needs the dock
  // to take the control out of its rows.
  if (ABar == nullptr) return;
  FDockingStyle = ABar->GetDockingStyle();
  FDockControl = ABar->GetRealDockControl();
}

void TqxBarControl::SetDockingStyle(TqxBarDockingStyle AStyle) {
  // Whether items were left out holds for one layout only. The old finding would otherwise show
  // the mark for a style in which everything fits.
  if (AStyle != FDockingStyle) FTruncated = false;
  TqxBarDockedControl::SetDockingStyle(AStyle);
}

TqxBarBehaviorOptions TqxBarControl::BehaviorOptions() { return TqxBarDockedControl::BehaviorOptions(); }

// A floating bar wraps its items whatever its MultiLine setting; a docked one only with that
// setting.
bool TqxBarControl::IsMultiRow() { return IsFloating() || (FBar != nullptr && FBar->GetMultiLine()); }

bool TqxBarControl::HasCloseButton() { return FBar != nullptr && FBar->CanClose(); }

bool TqxBarControl::CanMove() { return FBar != nullptr && FBar->IsMovable() && !BehaviorOptions().Contains(bboUnmoved); }

// The mark is needed when items did not fit, since they are reached through it, and otherwise
// shows where both painter and bar allow quick customizing. Turning ShowMark off overrules both.
bool TqxBarControl::HasMark() {
  if (FBar == nullptr || !FBar->GetShowMark()) return false;
  TqxBarPainter* painter = Painter();
  return FTruncated || (painter != nullptr && painter->BarAllowQuickCustomizing() && FBar->GetAllowQuickCustomizing());
}

// The rest of the row can go only to the last link that can be visible, and only when the bar asks
// for it. The count is checked first, because with no links the index would be -1.
bool TqxBarControl::IsRestSpaceItem(TqxBarItemControl* AControl) {
  TqxBarItemLinks* links = GetItemLinks();
  return AControl != nullptr && FBar != nullptr && FBar->GetUseRestSpace() && links != nullptr &&
         links->GetCanVisibleItemCount() > 0 &&
         AControl->GetItemLink() == links->CanVisibleItemAt(links->GetCanVisibleItemCount() - 1);
}

int TqxBarControl::GetBeginGroupSize() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr ? painter->BarBeginGroupSize() : 0;
}

void TqxBarControl::CalcMetrics() {
  TqxBarDockedControl::CalcMetrics();
  if (TqxBarPainter* painter = Painter()) FMarkSize = painter->MarkSizeX(this);
  // The MDI buttons are a little smaller than the system's menu buttons. GetMDIButtonsSize builds
  // on these two fields, so they must be set before a layout.
  FMDIButtonWidth = GetSystemMetrics(SM_CXMENUSIZE) - 2;
  FMDIButtonHeight = GetSystemMetrics(SM_CYMENUSIZE) - 4;
}

void TqxBarControl::InvalidateItemControl(TqxBarItemControl* AControl) {
  if (AControl != nullptr) AControl->Update();
}

void TqxBarControl::CreateWndHook() {
  if (FBar != nullptr) GetFont()->Assign(FBar->GetFont());
}

// --- layout ------------------------------------------------------------------------------------------

TSize TqxBarControl::ControlSize(TqxBarItemLink* ALink) {
  // Between BeginMeasuring and EndMeasuring sizes are remembered, because the search for a fitting
  // size asks for the same links over and over. Outside such a bracket each call measures afresh.
  if (FMeasuring > 0) {
    // Passes walk the links in order: the search starts after the last item found.
    const size_t count = FMeasured.size();
    for (size_t n = 0; n < count; ++n) {
      // The hint may equal the count after the last item was found; the remainder takes the search
      // back to the start. With nothing remembered the loop does not run, so there is no division
      // by zero. When A, B and C are asked for in order, each is found at the first step.
      const size_t i = (FMeasuredHint + n) % count;
      const TMeasuredItem& item = FMeasured[i];
      // The docking style is part of the key: the same link can have another size on a vertical
      // bar, and calculations switch the style while measuring.
      if (item.Link != ALink || item.Style != FDockingStyle) continue;
      FMeasuredHint = i + 1;
      return item.Size;
    }
  }
  // Measuring makes the control if there is none yet. Callers that need the control therefore call
  // ControlSize first and GetControl after it.
  if (ALink->GetControl() == nullptr) ALink->CreateControl();
  TqxBarItemControl* control = ALink->GetControl();
  const TSize size = control != nullptr ? TSize(control->CalcWidth(), control->CalcHeight()) : TSize();
  if (FMeasuring > 0 && control != nullptr) FMeasured.push_back({ALink, FDockingStyle, size});
  return size;
}

void TqxBarControl::BeginMeasuring() { ++FMeasuring; }

// Brackets may be nested: only the outermost end discards the sizes, which may be out of date by
// the next measuring. An end without a beginning is ignored.
void TqxBarControl::EndMeasuring() {
  if (FMeasuring > 0 && --FMeasuring == 0) {
    FMeasured.clear();
    FMeasuredHint = 0;
  }
}

TSize TqxBarControl::GetMDIButtonsSize() {
  if (!ShowsMDIButtons()) return TSize();
  // Room for a single button is kept when the bar shows MDI buttons but HasMDIButtons is false.
  // Otherwise there are three with 2 pixels added: for a width of 20, a horizontal bar needs 3 *
  // 20 + 2 = 62.
  if (!HasMDIButtons()) return TSize(FMDIButtonWidth, FMDIButtonHeight);
  return IsRealVertical() ? TSize(FMDIButtonWidth, 3 * FMDIButtonHeight + 2)
                          : TSize(3 * FMDIButtonWidth + 2, FMDIButtonHeight);
}

// Gives each visible link its rectangle and row height. Length runs along the rows and depth
// across them, so the same steps serve horizontal and vertical bars. A single row stops at the
// first item that does not fit; a wrapped bar goes on in a new row. Row breaks found by
// CalcWrappedSize are followed through the controls' BreakingRow flag, so the sizing must have run
// before.
void TqxBarControl::PlaceItems() {
  TqxBarItemLinks* links = GetItemLinks();
  if (links == nullptr) return;
  const bool multi = IsMultiRow();
  const bool vertical = IsDockedVertically();
  const TRect client = GetClientRect();
  const TSize mdi = GetMDIButtonsSize();
  const int mdiLen = vertical ? mdi.cy : mdi.cx;
  int rowLength = vertical ? client.Height() : client.Width();
  // On a docked bar the mark stands at the end of the row and takes its room from the items. A
  // floating bar has its mark outside the client area.
  if (!IsFloating()) rowLength -= GetMarkSizeIfAny();
  int rowDepth = 0;
  int rowOffset = 0;
  int clientAcross = 0;
  if (!multi) {
    // A single row is as deep as the client area from the start, so its items can be centred at
    // once. The rows of a wrapped bar begin at 0 and grow with their items.
    rowDepth = vertical ? client.Width() : client.Height();
    if (ShowsMDIButtons()) rowLength -= mdiLen;
  } else if (vertical) {
    // Only wrapped columns need this: they are laid from the right edge leftward.
    clientAcross = client.Width();
  }
  int pos = 0;
  int firstInRow = 0;
  int lastPlaced = -1;
  const int count = links->GetVisibleItemCount();
  // Links left out of the rows end none.
  for (int i = 0; i < count; ++i)
    if (TqxBarItemControl* control = links->VisibleItemAt(i)->GetControl()) control->SetLastInRow(false);
  for (int i = 0; i < count; ++i) {
    TqxBarItemLink* link = links->VisibleItemAt(i);
    // Before GetControl, because measuring is what makes a control that does not exist yet.
    const TSize size = ControlSize(link);
    TqxBarItemControl* control = link->GetControl();
    if (control == nullptr) continue;
    control->SetLastInRow(false);
    const int itemLen = vertical ? size.cy : size.cx;
    const int itemDepth = vertical ? size.cx : size.cy;
    // A group gets its gap only behind another item. At the start of a row there is nothing to set
    // it off from.
    int gap = link->GetBeginGroup() && pos > 0 ? GetBeginGroupSize() : 0;
    // With a row length of 100, a position of 80 and a gap of 6, an item 20 long needs 106 and
    // breaks the row. The first item of a row is placed even when it is too long, and a
    // BreakingRow flag on it is ignored; otherwise an empty row would result.
    if ((pos > 0 && rowLength < pos + gap + itemLen) || (multi && control->GetBreakingRow() && i > firstInRow)) {
      // The dock's row layout decided the truncation.
      if (!multi) break;
      if (lastPlaced >= 0) links->VisibleItemAt(lastPlaced)->GetControl()->SetLastInRow(true);
      // The depth of the row is final only now, so its items are centred after the fact.
      FinishRow(firstInRow, i - 1, rowDepth, vertical);
      firstInRow = i;
      // When a group opens the new row, its gap moves between the rows, where the line across the
      // bar is drawn.
      rowOffset += rowDepth + gap;
      pos = 0;
      gap = 0;
      rowDepth = 0;
    }
    TRect r;
    // Items of a wrapped bar start at the edge of their row and are centred later by FinishRow. In
    // a single row the depth is known and they are centred right here.
    if (multi && vertical)
      r = Bounds(clientAcross - rowOffset - itemDepth, pos + gap, itemDepth, itemLen);
    else if (multi)
      r = Bounds(pos + gap, rowOffset, itemLen, itemDepth);
    else if (vertical)
      r = Bounds((rowDepth - itemDepth) / 2, pos + gap, itemDepth, itemLen);
    else
      r = Bounds(pos + gap, (rowDepth - itemDepth) / 2, itemLen, itemDepth);
    // The item's alignment within the rest of its row.
    const TqxBarItemAlign align = control->GetActualAlign();
    const int farEdge = vertical ? r.Bottom : r.Right;
    if (multi && ShowsMDIButtons() && align != iaLeft && rowLength >= mdiLen + farEdge) rowLength -= mdiLen;
    // In a row of 200 with the item's far edge at 80, centring moves it by 60 and right alignment
    // by 120. Left and client alignment leave the start where it is.
    const int shift = align == iaCenter ? (rowLength - farEdge) / 2 : align == iaRight ? rowLength - farEdge : 0;
    if (vertical)
      r.Offset(0, shift);
    else
      r.Offset(shift, 0);
    // A client-aligned item stretches to the end of the row but never shrinks below its minimum,
    // even if it then reaches beyond the row.
    if (align == iaClient) {
      if (vertical)
        r.Bottom = std::max(rowLength, r.Top + control->MinimumHeight());
      else
        r.Right = std::max(rowLength, r.Left + control->MinimumWidth());
    }
    link->SetItemRect(r);
    link->SetRowHeight(rowDepth);
    lastPlaced = i;
    // An item that is not left-aligned uses up its row: the position jumps to the row's end, so a
    // following item finds no room beside it. Unless it is the last link, the bar counts as
    // truncated.
    if (align != iaLeft) {
      pos = rowLength;
      if (i < count - 1) FTruncated = true;
    } else {
      pos += gap + itemLen;
    }
    rowDepth = std::max(rowDepth, itemDepth);
  }
  // Without any placed item there is no row to finish, and the index below would be -1.
  if (lastPlaced < 0) return;
  links->VisibleItemAt(lastPlaced)->GetControl()->SetLastInRow(true);
  // In a single row a deeper item can still have raised the depth after earlier links got theirs,
  // so all placed links receive the final value once more.
  if (multi) FinishRow(firstInRow, lastPlaced, rowDepth, vertical);
  else
    for (int i = 0; i <= lastPlaced; ++i) links->VisibleItemAt(i)->SetRowHeight(rowDepth);
}

// Centres the items of one finished row and gives them its depth. An item 16 high in a row of 22
// moves down by 3. Links with an empty rectangle were not placed and keep it.
void TqxBarControl::FinishRow(int AFirst, int ALast, int ARowDepth, bool AVertical) {
  TqxBarItemLinks* links = GetItemLinks();
  for (int i = AFirst; i <= ALast; ++i) {
    TqxBarItemLink* link = links->VisibleItemAt(i);
    TRect r = link->GetItemRect();
    if (r.IsEmpty()) continue;
    // Columns grow leftward from the right edge: centring moves an item to the left.
    if (AVertical)
      r.Offset(-((ARowDepth - r.Width()) / 2), 0);
    else
      r.Offset(0, (ARowDepth - r.Height()) / 2);
    link->SetItemRect(r);
    link->SetRowHeight(ARowDepth);
  }
}

// Breaks the links into rows for the extent given and returns the size needed, in coordinates
// where X runs along the rows. Besides the size it leaves a BreakingRow flag on each control, from
// which PlaceItems repeats the same rows. The X passed in is the least width, and the result never
// falls below it.
void TqxBarControl::CalcWrappedSize(bool ASubtractMark, int AMinExtent, TReverseSize& ASize) {
  TqxBarItemLinks* links = GetItemLinks();
  if (links == nullptr) return;
  const bool vertical = IsDockedVertically();
  const int avail = std::max(ASize.GetX(), AMinExtent) - (ASubtractMark ? GetMarkSizeIfAny() : 0);
  int rowLen = 0, rowDepth = 0, sum = 0, widest = 0;
  // The last group that began inside the present row, with the row's length and depth before it.
  // They allow the walk to go back and move the whole group down.
  int groupLink = -1, savedLen = 0, savedDepth = 0;
  bool rowStartedAtGroup = true, retry = false;
  const int count = links->GetVisibleItemCount();
  for (int i = 0; i < count;) {
    TqxBarItemLink* link = links->VisibleItemAt(i);
    const TSize size = ControlSize(link);
    TqxBarItemControl* control = link->GetControl();
    if (control == nullptr) {
      ++i;
      continue;
    }
    int gap = 0;
    // Recorded only when the group does not open the row. A group at the row's start cannot be
    // moved any further, so it is broken between its items instead.
    if (link->GetBeginGroup() && rowLen > 0) {
      gap = GetBeginGroupSize();
      groupLink = i;
      savedLen = rowLen;
      savedDepth = rowDepth;
    }
    const int itemLen = vertical ? size.cy : size.cx;
    const int itemDepth = vertical ? size.cx : size.cy;
    // A row ends for one of three reasons: the item does not fit, the walk has gone back to a
    // group that is to move down, or a new group follows in a row that itself began in the middle
    // of a group.
    if ((rowLen > 0 && avail < rowLen + gap + itemLen) || retry || (gap > 0 && !rowStartedAtGroup)) {
      control->SetBreakingRow(true);
      rowStartedAtGroup = false;
      if (groupLink >= 0) {
        if (!retry) {
          // The whole group goes to the next row: its start is walked again and breaks there.
          i = groupLink;
          rowLen = savedLen;
          rowDepth = savedDepth;
          retry = true;
          rowStartedAtGroup = true;
          // Take 100 available and items of 40, 30 (a group with gap 6) and 40. The second fits at
          // 76, the third would need 116. The walk returns to the second with the length back at
          // 40, breaks there, and the third then follows it at 70. The break flag first set on the
          // third is overwritten on the second visit.
          continue;
        }
        rowStartedAtGroup = true;
        retry = false;
      }
      groupLink = -1;
      widest = std::max(widest, rowLen);
      rowLen = itemLen;
      // The sum holds the depths of the finished rows and the gaps between them; the last row is
      // added at the end.
      sum += gap + rowDepth;
      rowDepth = 0;
    } else {
      control->SetBreakingRow(false);
      rowLen += gap + itemLen;
    }
    rowDepth = std::max(rowDepth, itemDepth);
    ++i;
  }
  // Without links the depth passed in stays, so an empty bar keeps its least size.
  if (count > 0) ASize.SetY(rowDepth + sum);
  if (ShowsMDIButtons()) {
    const TSize mdi = GetMDIButtonsSize();
    const int mdiLen = vertical ? mdi.cy : mdi.cx;
    // The MDI buttons share the last row if they fit behind its items, and otherwise make the bar
    // deeper by a row of their own.
    if (rowLen + mdiLen > avail)
      ASize.SetY(ASize.GetY() + (vertical ? mdi.cx : mdi.cy));
    else
      rowLen += mdiLen;
  }
  ASize.SetX(std::max({ASize.GetX(), widest, rowLen}));
  CalcViewInfo();
}

// Adds up items until one no longer fits: for an extent of 100 and three items of 40 the length is
// 80 and ATruncated is set. The first item is counted even if it is too long, so a single link is
// never reported as truncated.
void TqxBarControl::CalcSingleRowSize(int AExtent, bool AVertical, TSize& ASize, bool& ATruncated) {
  ATruncated = false;
  int length = 0, depth = 0;
  TqxBarItemLinks* links = GetItemLinks();
  const int count = links != nullptr ? links->GetVisibleItemCount() : 0;
  for (int i = 0; i < count; ++i) {
    TqxBarItemLink* link = links->VisibleItemAt(i);
    const TSize size = ControlSize(link);
    const int itemLen = AVertical ? size.cy : size.cx;
    const int itemDepth = AVertical ? size.cx : size.cy;
    const int gap = link->GetBeginGroup() ? GetBeginGroupSize() : 0;
    if (i > 0 && AExtent < gap + length + itemLen) {
      ATruncated = true;
      break;
    }
    length += gap + itemLen;
    depth = std::max(depth, itemDepth);
  }
  ASize = qxBarOrientedSize(length, depth, AVertical);
}

// Goes through all links that can be visible, not only those shown at the moment. The result -1
// means that there are none; the callers then put a default size in its place.
int TqxBarControl::LargestControl(bool AHeight) {
  TqxBarItemLinks* links = GetItemLinks();
  int result = -1;
  if (links == nullptr) return result;
  for (int i = 0; i < links->GetCanVisibleItemCount(); ++i) {
    const TSize size = ControlSize(links->CanVisibleItemAt(i));
    result = std::max(result, AHeight ? size.cy : size.cx);
  }
  return result;
}

// Counts only the links shown now. For a size with everything on it the caller must first lift the
// limit on recent items, as CalcMaxWidth and CalcMaxHeight do.
int TqxBarControl::SumOfControls(bool AHeight) {
  TqxBarItemLinks* links = GetItemLinks();
  int result = 0;
  if (links == nullptr) return result;
  for (int i = 0; i < links->GetVisibleItemCount(); ++i) {
    TqxBarItemLink* link = links->VisibleItemAt(i);
    const TSize size = ControlSize(link);
    result += GetBeginGroupOffset(link) + (AHeight ? size.cy : size.cx);
  }
  return result;
}

// Stands in for the size of an item when the bar has none, so that an empty docked bar can still
// be seen and hit. Without a manager the glyph is taken to be 16.
int TqxBarControl::DefaultButtonLength(bool AHeight) {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr) return 0;
  TqxBarManager* manager = GetBarManager();
  const int glyph = manager != nullptr ? manager->GetImageOptions()->GetGlyphSize() : 16;
  return AHeight ? painter->GetButtonHeight(glyph, FTextSize) : painter->GetButtonWidth(glyph, FTextSize);
}

// The narrowest width that is of use in the style given. When items lie below each other or can
// wrap, the widest one decides; in a single horizontal row it is enough to show one link.
int TqxBarControl::CalcMinWidth(TqxBarDockingStyle AStyle) {
  // Item sizes and the MDI buttons' extent depend on FDockingStyle, so it must hold the style
  // asked for before any of them is measured.
  ToolbarStyleScope style(FDockingStyle, AStyle);
  const TSize mdi = GetMDIButtonsSize();
  int result;
  if (toolbar_style_vertical(AStyle) || IsMultiRow()) {
    result = LargestControl(false);
    if (result < 0) result = AStyle == dsNone ? 0 : DefaultButtonLength(false);
    if (ShowsMDIButtons()) result = std::max<int>(result, IsRealVertical() ? mdi.cy : mdi.cx);
    if (AStyle == dsNone) {
      TqxBarPainter* painter = Painter();
      const int close = HasCloseButton() && painter != nullptr ? painter->BarCloseButtonSize().cx : 0;
      // A floating bar also has to hold the mark and the close button in its caption, and never
      // gets narrower than 51: for a widest item of 24, a mark of 12 and a close button of 14 the
      // result is 51.
      result = std::max({result, GetMarkSizeIfAny() + close, 51});
    }
  } else {
    // The most recent link alone.
    TqxBarItemLinks* links = GetItemLinks();
    ToolbarRecentScope recent(links, 1);
    result = links != nullptr && links->GetVisibleItemCount() > 0 ? ControlSize(links->VisibleItemAt(0)).cx
                                                                   : DefaultButtonLength(false);
    if (ShowsMDIButtons()) result += mdi.cx;
  }
  // The mark lies in the row of a bar docked at top or bottom and lengthens it. On a vertical bar
  // it adds to the height, in CalcMinHeight.
  if (AStyle == dsTop || AStyle == dsBottom) result += GetMarkSizeIfAny();
  return result;
}

// The counterpart of CalcMinWidth: here the rows at top and bottom and the wrapped bars go by the
// highest item, while a single vertical column goes by one link. A change to one of the two
// methods usually belongs in the other as well.
int TqxBarControl::CalcMinHeight(TqxBarDockingStyle AStyle) {
  ToolbarStyleScope style(FDockingStyle, AStyle);
  const TSize mdi = GetMDIButtonsSize();
  int result;
  if (AStyle == dsTop || AStyle == dsBottom || IsMultiRow()) {
    result = LargestControl(true);
    if (result < 0) result = AStyle == dsNone ? 0 : DefaultButtonLength(true);
    if (ShowsMDIButtons()) result = std::max<int>(result, IsRealVertical() ? mdi.cx : mdi.cy);
  } else {
    TqxBarItemLinks* links = GetItemLinks();
    ToolbarRecentScope recent(links, 1);
    result = links != nullptr && links->GetVisibleItemCount() > 0 ? ControlSize(links->VisibleItemAt(0)).cy
                                                                   : DefaultButtonLength(true);
    if (ShowsMDIButtons()) result += mdi.cy;
  }
  if (toolbar_style_vertical(AStyle)) result += GetMarkSizeIfAny();
  return result;
}

// The width with all links side by side, whether recently used or not; on a single column it is
// that of the widest item. It is never less than the least width.
int TqxBarControl::CalcMaxWidth(TqxBarDockingStyle AStyle) {
  int result;
  {
    ToolbarStyleScope style(FDockingStyle, AStyle);
    ToolbarRecentScope recent(GetItemLinks(), -1);
    const TSize mdi = GetMDIButtonsSize();
    if (AStyle == dsTop || AStyle == dsBottom || IsMultiRow()) {
      result = SumOfControls(false) + mdi.cx;
      if (AStyle == dsTop || AStyle == dsBottom) result += GetMarkSizeIfAny();
    } else {
      result = std::max<int>(LargestControl(false), mdi.cx);
    }
  }
  // Outside the block on purpose: the scopes have ended, so the style and the recent count are
  // back before CalcMinWidth sets up its own.
  return std::max(result, CalcMinWidth(AStyle));
}

// The same calculation as CalcMaxWidth with the axes exchanged: a vertical or wrapped bar adds up
// its items, a single horizontal row takes the highest.
int TqxBarControl::CalcMaxHeight(TqxBarDockingStyle AStyle) {
  int result;
  {
    ToolbarStyleScope style(FDockingStyle, AStyle);
    ToolbarRecentScope recent(GetItemLinks(), -1);
    const TSize mdi = GetMDIButtonsSize();
    if (toolbar_style_vertical(AStyle) || IsMultiRow()) {
      result = SumOfControls(true) + mdi.cy;
      if (toolbar_style_vertical(AStyle)) result += GetMarkSizeIfAny();
    } else {
      result = std::max<int>(LargestControl(true), mdi.cy);
    }
  }
  return std::max(result, CalcMinHeight(AStyle));
}

// With AAlongRows the extent is the room along the rows and one wrapping gives the answer.
// Otherwise it is the depth wanted across them, and the matching length has to be searched for.
// The BreakingRow flags on the controls are those of the last wrapping done.
void TqxBarControl::CalcMultiRowSize(TqxBarDockingStyle AStyle, int AExtent, bool AAlongRows, TSize& ASize,
                                     bool AKeepPrevious) {
  const bool vertical = toolbar_style_vertical(AStyle);
  const bool docked = AStyle != dsNone;
  auto wrapped = [&](int AAlong) {
    // The least sizes are the starting point, so no attempt returns a bar smaller than they allow.
    TReverseSize size(vertical, TSize(CalcMinWidth(AStyle), CalcMinHeight(AStyle)));
    ToolbarStyleScope style(FDockingStyle, AStyle);
    CalcWrappedSize(docked, AAlong, size);
    return size;
  };
  if (AAlongRows) {
    ASize = wrapped(AExtent).GetSize();
    return;
  }
  // Narrower and narrower until the rows reach the extent asked for across them.
  TReverseSize current = wrapped(vertical ? CalcMaxHeight(AStyle) : CalcMaxWidth(AStyle));
  TReverseSize previous = current;
  bool remembered = false;
  // Each wrapping returns the length its rows really need, so asking for one pixel less leads
  // straight to the next different arrangement. Three items of 60 x 22 wanted 44 deep start at 180
  // x 22; asking for 179 gives 120 x 44 and the search ends. It also ends when the length shrinks
  // no more.
  while (current.GetY() < AExtent) {
    previous = current;
    remembered = true;
    current = wrapped(previous.GetX() - 1);
    if (current.GetX() == previous.GetX()) break;
  }
  // With AKeepPrevious the result is the last arrangement that still stayed below the depth asked
  // for. The rows must be wrapped once more for it, because the flags on the controls belong to
  // the attempt after it.
  if (AKeepPrevious && remembered) {
    wrapped(previous.GetX());
    ASize = previous.GetSize();
  } else {
    ASize = current.GetSize();
  }
}

// The size of a single row in the room given. When there is not enough room for all links it also
// chooses how many recent ones show, and leaves that number set on the links;
// CalcSizeForDockingStyle puts the former one back, other callers keep the new one.
void TqxBarControl::CalcSingleRowSizeAlong(TqxBarDockingStyle AStyle, int AExtent, TSize& ASize) {
  const bool vertical = toolbar_style_vertical(AStyle);
  ASize = TSize(CalcMinWidth(AStyle), CalcMinHeight(AStyle));
  ToolbarStyleScope style(FDockingStyle, AStyle);
  const TSize mdi = GetMDIButtonsSize();
  const int mdiLen = vertical ? mdi.cy : mdi.cx;
  const int mdiDepth = vertical ? mdi.cx : mdi.cy;
  TReverseSize result(vertical, ASize);
  int avail = std::max(AExtent, result.GetX()) - mdiLen;
  TqxBarItemLinks* links = GetItemLinks();
  if (links == nullptr) return;
  links->ChangeRecentItemCount(-1);
  if (links->GetCanVisibleItemCount() == 0) return;
  // Taken off after all links were made visible, and only if there is at least one; a bar without
  // links keeps its least size.
  avail -= GetMarkSizeIfAny();
  TSize fit;
  bool truncated = false;
  TqxBarManager* manager = GetBarManager();
  if (!links->UsesRecentItems() || (manager != nullptr && manager->GetDesigning())) {
    CalcSingleRowSize(avail, vertical, fit, truncated);
  } else {
    // As many of the most recently used links as the row has room for; all when every count fits.
    const int count = links->GetCanVisibleItemCount();
    int fitting = -1;
    // With room for 100 and links of 30 each, counts 1 to 3 fit and 4 does not, so 3 is chosen and
    // the size measured for 3 is kept. One link alone never counts as truncated, so the choice is
    // at least 1. If nothing is ever truncated, -1 stays and shows them all.
    for (int n = 1; n <= count; ++n) {
      links->SetRecentItemCount(n);
      TSize size;
      CalcSingleRowSize(avail, vertical, size, truncated);
      if (truncated) {
        fitting = n - 1;
        break;
      }
      fit = size;
    }
    links->SetRecentItemCount(fitting);
  }
  const TReverseSize fitted(vertical, fit);
  // The mark and the MDI buttons were taken off the room before the links were fitted and are
  // added again here.
  result.SetX(std::max(result.GetX(), fitted.GetX() + GetMarkSizeIfAny()) + mdiLen);
  result.SetY(std::max(fitted.GetY(), mdiDepth));
  ASize = result.GetSize();
}

// Brings the view information up to date with all links showing. The scope then returns the count,
// so the sizing that follows starts from complete data without changing what the bar displays.
void TqxBarControl::CalcAllRecentViewInfo() {
  ToolbarRecentScope recent(GetItemLinks(), -1);
  CalcViewInfo();
}

// The width is given and the height follows. For horizontal and floating bars the width runs along
// the rows; for a wrapped vertical bar it runs across them, so the columns are searched for. A
// single column takes no notice of the width asked for.
void TqxBarControl::CalcSizeForWidth(TqxBarDockingStyle AStyle, int AWidth, TSize& ASize) {
  CalcAllRecentViewInfo();
  if (AStyle == dsNone || (FBar != nullptr && FBar->GetMultiLine())) {
    CalcMultiRowSize(AStyle, AWidth, !toolbar_style_vertical(AStyle), ASize, true);
  } else if (toolbar_style_vertical(AStyle)) {
    ASize = TSize(CalcMinWidth(AStyle), CalcMaxHeight(AStyle));
  } else {
    CalcSingleRowSizeAlong(AStyle, AWidth, ASize);
  }
}

// The reverse of CalcSizeForWidth: the height is given. It runs along the columns of a vertical
// bar and across the rows of every other.
void TqxBarControl::CalcSizeForExtent(TqxBarDockingStyle AStyle, int AExtent, TSize& ASize, bool AKeepPrevious) {
  CalcAllRecentViewInfo();
  if (AStyle == dsNone || (FBar != nullptr && FBar->GetMultiLine())) {
    CalcMultiRowSize(AStyle, AExtent, toolbar_style_vertical(AStyle), ASize, AKeepPrevious);
  } else if (toolbar_style_vertical(AStyle)) {
    CalcSingleRowSizeAlong(AStyle, AExtent, ASize);
  } else {
    ASize = TSize(CalcMaxWidth(AStyle), CalcMinHeight(AStyle));
  }
}

void TqxBarControl::CalcSizeForDockingStyle(TqxBarDockingStyle AStyle, TSize& ASize) {
  // A bar that cannot be moved is measured like a floating one, whatever style is asked for.
  if (BehaviorOptions().Contains(bboUnmoved)) AStyle = dsNone;
  ASize = TSize();
  if (FBar == nullptr) return;
  const int horz = FBar->GetHorzContentOffsets(AStyle);
  const int vert = FBar->GetVertContentOffsets(AStyle);
  // The dock is needed only for bars that fill a whole row. It is the bar's own one if set, or
  // else the built-in dock for the style.
  TqxDockControl* dock = AStyle == dsNone ? nullptr
                         : FBar->GetDockControl() != nullptr
                             ? FBar->GetDockControl()
                             : (GetBarManager() != nullptr ? GetBarManager()->GetBuiltInDockControl(AStyle) : nullptr);
  const bool wholeRow = FBar->GetWholeRow() && dock != nullptr;
  // Sizing for another place leaves the links showing what they show here.
  TqxBarItemLinks* links = GetItemLinks();
  const int recent = links != nullptr ? links->GetRecentItemCount() : -1;
  if (AStyle == dsNone) {
    CalcSizeForWidth(dsNone, FBar->GetFloatClientWidth(), ASize);
    ASize.cx += horz;
    ASize.cy += vert;
  } else if (toolbar_style_vertical(AStyle)) {
    const int height = wholeRow ? dock->GetClientHeight() - vert : CalcMaxHeight(AStyle);
    CalcSizeForExtent(AStyle, height, ASize);
    ASize.cx += horz;
    ASize.cy = wholeRow ? dock->GetClientHeight() : ASize.cy + vert;
  } else {
    // Items are measured for the client area and the frame is added afterwards. In a dock 800 wide
    // with a frame of 10 the items get 790, and a whole-row bar is made exactly 800 wide.
    const int width = wholeRow ? dock->GetClientWidth() - horz : CalcMaxWidth(AStyle);
    CalcSizeForWidth(AStyle, width, ASize);
    ASize.cy += vert;
    ASize.cx = wholeRow ? dock->GetClientWidth() : ASize.cx + horz;
  }
  // The calculation laid the links out for its own ends: they are laid out as they show again.
  if (links != nullptr) links->SetRecentItemCount(recent);
  CalcViewInfo();
}

// Adjusts the rectangle while the user drags an edge of a floating bar, so that it always fits a
// real arrangement of the items. The dragged direction leads and the other one follows.
void TqxBarControl::CalcFloatingSizingRect(WPARAM AEdge, TRect& ARect) {
  if (FBar == nullptr) return;
  const int horz = FBar->GetHorzContentOffsets(dsNone);
  const int vert = FBar->GetVertContentOffsets(dsNone);
  TSize size;
  switch (AEdge) {
  case WMSZ_LEFT:
  case WMSZ_RIGHT:
    CalcSizeForWidth(dsNone, ARect.Width() - horz, size);
    // The edge opposite the dragged one stays put: with the right edge at 500, a content width of
    // 200 and a frame of 6, the left edge goes to 294.
    if (AEdge == WMSZ_LEFT)
      ARect.Left = ARect.Right - (size.cx + horz);
    else
      ARect.Right = ARect.Left + size.cx + horz;
    ARect.Bottom = ARect.Top + size.cy + vert;
    break;
  case WMSZ_TOP:
  case WMSZ_BOTTOM:
    CalcSizeForExtent(dsNone, ARect.Height() - vert, size, false);
    ARect.Right = ARect.Left + size.cx + horz;
    if (AEdge == WMSZ_TOP)
      ARect.Top = ARect.Bottom - (size.cy + vert);
    else
      ARect.Bottom = ARect.Top + size.cy + vert;
    break;
  // An edge code other than the four sides keeps the window's present rectangle, so nothing
  // changes.
  default:
    if (HandleAllocated()) {
      RECT r{};
      GetWindowRect(GetHandle(), &r);
      ARect = TRect(r.left, r.top, r.right, r.bottom);
    }
    break;
  }
  // The caption never goes out of reach above the screen.
  if (ARect.Top < -15) ARect.Offset(0, -15 - ARect.Top);
}

// --- the window --------------------------------------------------------------------------------------

HWND TqxBarControl::OwnerWindow() {
  TqxBarManager* manager = GetBarManager();
  if (manager == nullptr) return nullptr;
  // The owner's window comes first, if the manager's owner has one, and the main form is the
  // second choice. GetHandle makes the window when it does not exist yet.
  if (auto* owner = dynamic_cast<TWinControl*>(manager->GetOwner()); owner != nullptr)
    return owner->GetHandle();
  TCustomForm* form = manager->GetMainForm();
  return form != nullptr ? form->GetHandle() : nullptr;
}

void TqxBarControl::CreateParams(TCreateParams& AParams) {
  TqxBarDockedControl::CreateParams(AParams);
  AParams.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  AParams.ExStyle = 0;
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, by which a double click docks or undocks the bar.
  // The redraw styles repaint the whole client area on a change of size.
  AParams.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // A docked bar is a child of its dock and lies in the dock's coordinates. A floating one is a
  // popup that is owned by the form's window and placed on the screen.
  if (!IsFloating() && FDockControl != nullptr) {
    AParams.Style |= WS_CHILD;
    AParams.WndParent = FDockControl->GetHandle();
  } else {
    AParams.Style |= WS_POPUP;
    AParams.WndParent = OwnerWindow();
  }
}

void TqxBarControl::CreateWnd() {
  // A dragged bar switches between the two windows it keeps instead of making new ones.
  const HWND kept = IsFloating() ? FFloatingHandle : FDockedHandle;
  // The kept window is taken only during a drag and under InternalLock. SetMoving and
  // ChangeDocking hold that lock when they clear the handle and ask for it again.
  if (FMoving && IsInternalLocked() && kept != nullptr)
    SetWindowHandle(kept);
  else
    TqxBarDockedControl::CreateWnd();
  String caption;
  GetCaption(caption);
  SetWindowTextW(GetHandle(), caption.c_str());
  SendMessageW(GetHandle(), WM_NCACTIVATE, 1, 0);
}

void TqxBarControl::AfterWindowHandleCreated() {
  TqxBarDockedControl::AfterWindowHandleCreated();
  ApplyAlphaBlendValue();
}

void TqxBarControl::ApplyAlphaBlendValue() {
  // During a drag the floating window is the one that may be seen through.
  const HWND wnd = FMoving ? FFloatingHandle : GetWindowHandle();
  if (FBar == nullptr || wnd == nullptr) return;
  // Only a floating bar may be transparent. When it docks it goes back to 255, fully opaque.
  kxApplyWindowAlpha(wnd, (FMoving || IsFloating()) && !IsInternal() ? FBar->GetAlphaBlendValue() : 255);
}

void TqxBarControl::UpdateFont() {
  if (FBar != nullptr) GetFont()->Assign(FBar->GetFont());
  // The message brings WndProc to measure the text again and to repaint the bar if it is showing.
  Perform(CM_FONTCHANGED, 0, 0);
}

void TqxBarControl::GetCaption(String& AText) { AText = FBar != nullptr ? FBar->GetCaption() : String(); }

void TqxBarControl::UpdateCaption() {
  if (!HandleAllocated()) return;
  String caption;
  GetCaption(caption);
  SetWindowTextW(GetHandle(), caption.c_str());
  // The bar draws its caption itself, so new window text alone would not be seen until the frame
  // is painted again.
  SendMessageW(GetHandle(), WM_NCPAINT, 1, 0);
}

// The place of the client area inside the window. Adding it turns client coordinates into window
// coordinates, subtracting it does the reverse: with the window at 100 and the client area at 103
// on the screen it is 3. Without a window it is zero.
TPoint TqxBarControl::ClientOrigin() {
  if (!HandleAllocated()) return TPoint();
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  POINT origin{0, 0};
  ::ClientToScreen(GetHandle(), &origin);
  return TPoint(origin.x - window.left, origin.y - window.top);
}

void TqxBarControl::ShowForBar() {
  if (FBar == nullptr) return;
  // Setting the same bar again reads its docking style and dock anew, as they may have changed
  // while the bar was hidden.
  SetBar(FBar);
  // A dock that has no window yet and cannot get one (it lies on no form) shows nothing.
  if (!IsFloating() && !kxControlCanHaveHandle(FDockControl)) return;
  if (!IsFloating()) FBar->SetEverDocked(true);
  HandleNeeded();
  TSize size;
  CalcSizeForDockingStyle(FDockingStyle, size);
  const TPoint place = IsFloating() ? TPoint(FBar->GetFloatLeft(), FBar->GetFloatTop())
                                    : TPoint(FBar->GetDockedLeft(), FBar->GetDockedTop());
  // The moves and sizes up to the unlock are the bar's own doing. Without the lock,
  // WM_WINDOWPOSCHANGED would write them back as if the user had moved the bar.
  InternalLock();
  SetWindowPos(GetHandle(), HWND_TOP, place.X, place.Y, size.cx, size.cy, SWP_NOACTIVATE);
  // Docked, the bar takes its place in its dock's rows, which lay it out; a menu that closes as
  // the dock resizes runs a program's handler, which may free the bar.
  if (!IsFloating()) {
    const detail::component_watch self(this);
    DockAgain();
    if (!self.alive()) return;
    // The control can live on while its bar has been taken from it. The lock still has to be
    // released then.
    if (FBar == nullptr) {
      InternalUnlock();
      return;
    }
  }
  // Its items' drawing handlers may free the bar.
  const ToolbarGuard guard(this);
  RepaintBar();
  if (!guard.Alive()) return;
  // A floating bar of a hidden, minimized or (when floating bars hide with it) inactive form
  // waits: the form's activation shows it.
  if (FBar->CanShowFloating()) ShowWindow(GetHandle(), SW_SHOWNA);
  InternalUnlock();
  // Saved once at the end and after the unlock, when the dock has given the bar its place.
  SavePosition();
}

// Takes the bar out of its dock's rows and puts it in again at the place the bar remembers, so
// that the dock finds the row for it afresh. The remembered place is in the dock's coordinates and
// is converted, because the insertion expects a point on the screen.
void TqxBarControl::DockAgain() {
  if (FBar == nullptr || FDockControl == nullptr) return;
  InternalLock();
  const detail::component_watch self(this);
  FDockControl->RemoveBarControl(this, nullptr, false);
  FDockControl->InsertBarControl(this, FDockControl->ClientToScreen(TPoint(FBar->GetDockedLeft(), FBar->GetDockedTop())),
                                 true);
  // The lock is kept in this control, so it is released only if the control still exists.
  if (self.alive()) InternalUnlock();
}

// Tells how far from the top left corner the cursor should hold the bar once it has the style
// given.
void TqxBarControl::GetGrabOffset(TqxBarDockingStyle AStyle, TPoint& APoint) {
  TqxBars* bars = FBar != nullptr ? FBar->GetBars() : nullptr;
  // The drag's own offsets hold for the docked style it began in; a drag that began floating
  // keeps the cursor's share of the window as every other style does.
  if (bars != nullptr && bars->IsMoving() && bars->GetMovingBarControl() == this && AStyle != dsNone &&
      AStyle == bars->GetMovingBarOriginalDockingStyle()) {
    const TPoint moving = bars->GetMovingOffset();
    const TPoint fixed = bars->GetMovingStaticOffset();
    APoint = toolbar_style_vertical(AStyle) ? TPoint(-moving.X, fixed.Y) : TPoint(fixed.X, -moving.Y);
    return;
  }
  TSize size;
  CalcSizeForDockingStyle(AStyle, size);
  // RX and RY hold the place of the press and the window's extent at that moment. A bar of 200
  // taken at 50 and becoming 120 wide is held at 120 * 50 / 200 = 30. The zero checks cover a bar
  // that has not been pressed yet.
  APoint = TPoint(RX.Y != 0 ? MulDiv(size.cx, RX.X, RX.Y) : 0, RY.Y != 0 ? MulDiv(size.cy, RY.X, RY.Y) : 0);
}

// Brings the window to what the bar says. It does nothing while FPosSaving is set, because then
// the bar is only taking over the window's own state and the two would chase each other.
void TqxBarControl::FollowBar() {
  if (FBar == nullptr || IsInternalLocked() || FPosSaving || !HandleAllocated()) return;
  if (FBar->GetDockingStyle() != FDockingStyle || FBar->GetRealDockControl() != FDockControl) {
    ChangeDocking(FBar->GetDockingStyle(), FBar->GetRealDockControl());
    return;
  }
  if (!IsFloating()) {
    DockAgain();
    return;
  }
  TSize size;
  CalcSizeForDockingStyle(FDockingStyle, size);
  InternalLock();
  SetWindowPos(GetHandle(), nullptr, FBar->GetFloatLeft(), FBar->GetFloatTop(), size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InternalUnlock();
}

// Starts or ends a drag. For its duration the bar owns two windows, one for docked and one for
// floating use, and ChangeDocking switches between them instead of creating windows as the mouse
// moves.
void TqxBarControl::SetMoving(bool AMoving) {
  if (AMoving == FMoving || !HandleAllocated()) return;
  if (AMoving) {
    // While set, WM_NCCALCSIZE leaves the size grip as it was, although windows are made and
    // changed in between.
    FMovingChanging = true;
    FMoving = true;
    // The bar changes its own windows: no model reaction, nothing drawn in between.
    InternalLock();
    if (!IsFloating()) {
      // The docked window stays; a floating one is made beside it.
      FDockedHandle = GetHandle();
      SetDockingStyle(dsNone);
      // The item controls were made for the window that is being put aside.
      DestroyItemControls();
      SetWindowHandle(nullptr);
      // With the handle cleared and no floating window kept yet, GetHandle makes one through
      // CreateWnd. The handle is cleared again after that, so that HandleNeeded below picks the
      // window for the bar's real style.
      FFloatingHandle = GetHandle();
      SetWindowHandle(nullptr);
      SetDockingStyle(FBar != nullptr ? FBar->GetDockingStyle() : dsTop);
    } else {
      // The floating window stays; a docked one is made in a dock and taken out of it again.
      FFloatingHandle = GetHandle();
      TqxBarManager* manager = GetBarManager();
      SetDockingStyle(dsLeft);
      // Any dock will do as a parent while the window is made; the first one is taken. It is
      // cleared below, since the bar is still floating.
      FDockControl = manager != nullptr && manager->GetDockControlCount() > 0 ? manager->GetDockControl(0) : nullptr;
      DestroyItemControls();
      SetWindowHandle(nullptr);
      FDockedHandle = GetHandle();
      SetWindowHandle(nullptr);
      SetDockingStyle(FBar != nullptr ? FBar->GetDockingStyle() : dsNone);
      FDockControl = nullptr;
    }
    HandleNeeded();
    // Measured for the window shown; the repaint below makes the item controls for it.
    UpdateCanvasFont();
    CalcMetrics();
    InternalUnlock();
    if (IsFloating()) ::SetParent(FDockedHandle, nullptr);
    ::SetCursor(Screen->GetCursors(crSizeAll));
    // Its items' drawing handlers may free the bar.
    const ToolbarGuard guard(this);
    Perform(WM_SIZE, 0, 0);
    if (guard.Alive()) RepaintBar();
    if (guard.Alive()) FMovingChanging = false;
    return;
  }
  // Cleared before FollowWindow, because SavePosition does nothing while a drag is on and the
  // final place would be lost.
  FMoving = false;
  DropKeptWindow();
  const ToolbarGuard guard(this);
  FollowWindow();
  if (!guard.Alive()) return;
  ::SetCursor(Screen->GetCursors(crDefault));
  Perform(WM_SIZE, 0, 0);
  if (guard.Alive()) RepaintBar();
}

// Destroys whichever of the two drag windows is not in use. The current one survives and stays the
// control's ordinary window. IsWindow is asked since releasing the window may already have ended
// it.
void TqxBarControl::DropKeptWindow() {
  const HWND current = GetWindowHandle();
  for (HWND wnd : {FDockedHandle, FFloatingHandle})
    if (wnd != nullptr && wnd != current) {
      ReleaseWindow(wnd);
      if (IsWindow(wnd)) DestroyWindow(wnd);
    }
  FDockedHandle = nullptr;
  FFloatingHandle = nullptr;
}

// Moves the control to another style or dock in one of two ways. During a drag it swaps the kept
// windows and stays at its place on the screen. Otherwise the window is destroyed and, if it was
// visible, made again by ShowForBar.
void TqxBarControl::ChangeDocking(TqxBarDockingStyle AStyle, TqxDockControl* ADockControl) {
  if (FBar == nullptr || IsDestroying()) return;
  if (FMoving && HandleAllocated()) {
    RECT window{};
    GetWindowRect(GetHandle(), &window);
    // Has to come before the handle is cleared: CreateWnd uses a kept window only under the lock,
    // and would otherwise make a third one.
    InternalLock();
    const bool vertical = IsVertical();
    FDockControl = AStyle == dsNone ? nullptr : ADockControl;
    SetDockingStyle(AStyle);
    // The window kept for the new style becomes the bar's.
    SetWindowHandle(nullptr);
    HandleNeeded();
    const HWND wnd = GetHandle();
    // Item controls and the canvas font are made for one orientation.
    if (IsVertical() != vertical) {
      UpdateCanvasFont();
      CalcMetrics();
      RecreateItemControls();
    }
    // The place is first the window's corner on the screen. A docked bar is placed in its parent's
    // coordinates, so the point is converted once the new dock is known.
    POINT place{window.left, window.top};
    if (FDockControl != nullptr) {
      ::SetParent(FDockedHandle, FDockControl->GetHandle());
      ::ScreenToClient(FDockControl->GetHandle(), &place);
    } else {
      ::SetParent(FDockedHandle, nullptr);
    }
    TSize size;
    CalcSizeForDockingStyle(AStyle, size);
    SetWindowPos(wnd, HWND_TOP, place.x, place.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InternalUnlock();
    RepaintBar();
    return;
  }
  // The window's own flag: inside an update block its dock does not draw and so shows nothing.
  const bool visible = HandleAllocated() && (GetWindowLongW(GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
  // The old dock lays its rows out without the bar.
  if (FDockControl != nullptr && FDockControl != ADockControl) FDockControl->RemoveBarControl(this, nullptr, true);
  // Under the lock HandleWmDestroy does not take the destruction for a loss of the window; without
  // it the bar would be hidden and remembered for restoring.
  InternalLock();
  if (HandleAllocated()) DestroyHandle();
  const bool vertical = IsVertical();
  FDockControl = AStyle == dsNone ? nullptr : ADockControl;
  SetDockingStyle(AStyle);
  if (IsVertical() != vertical) RecreateItemControls();
  InternalUnlock();
  if (visible) ShowForBar();
  RecalcNonClientArea();
}

// Moves and sizes nothing. SWP_FRAMECHANGED alone makes Windows send WM_NCCALCSIZE, so the client
// area is worked out again.
void TqxBarControl::RecalcNonClientArea() {
  if (HandleAllocated())
    SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TqxBarControl::RefreshStyle() {
  UpdateDoubleClicks();
  if (!HandleAllocated()) return;
  CalcMetrics();
  // A floating bar takes its new frame in place: its window is not hidden and shown again, which
  // would free the bar window from within the manager's walk over its bars.
  RefreshAppearance();
  // The painter decides the shadow's look.
  RefreshShadow();
}

void TqxBarControl::RefreshAppearance() {
  UpdateDoubleBuffered();
  RecalcNonClientArea();
  RepaintBar();
}

void TqxBarControl::RefreshShadow() {
  if (TqxBarShadow* shadow = GetShadow()) shadow->Refresh();
}

void TqxBarControl::SetDockControl(TqxDockControl* AValue) {
  FDockControl = AValue;
  // A dock going away takes its window's bars along: nothing is asked of them then (a bar that
  // leaves its dock for good gets a new window, which decides again).
  if (AValue != nullptr) UpdateDoubleBuffered();
}

void TqxBarControl::Repaint() {
  // Under the manager's update block the bar only notes that it must be drawn again.
  if (TqxBarManager* manager = GetBarManager(); manager != nullptr && manager->IsUpdateLocked()) {
    if (FBar != nullptr) FBar->SetChanged(true);
    return;
  }
  TqxBarDockedControl::Repaint();
}

// The result is 0 for the first row and also for a bar that is floating or in no row; GetDockCol
// tells the two cases apart.
int TqxBarControl::GetDockRowIndex() {
  int row = 0, col = 0;
  return FDockControl != nullptr && !IsFloating() && FDockControl->FindCol(this, &row, &col) != nullptr ? row : 0;
}

int TqxBarControl::GetDockColIndex() {
  int row = 0, col = 0;
  return FDockControl != nullptr && !IsFloating() && FDockControl->FindCol(this, &row, &col) != nullptr ? col : 0;
}

TqxDockCol* TqxBarControl::GetDockCol() {
  return FDockControl != nullptr && !IsFloating() ? FDockControl->FindCol(this) : nullptr;
}

void TqxBarControl::ApplyNewBounds() {
  if (!HandleAllocated()) return;
  // Compared first, so that an unchanged place causes no window messages and with them no saving
  // of the position.
  if (GetBoundsRect() != Bounds(NewLeft, NewTop, NewWidth, NewHeight))
    SetWindowPos(GetHandle(), nullptr, NewLeft, NewTop, NewWidth, NewHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TqxBarControl::Hide() {
  if (HandleAllocated())
    SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  if (TqxBarItemControl* selected = GetSelectedControl()) selected->BarShowingChanged(false);
}

// The opposite of FollowBar: the bar takes over the window's style, dock and position. FPosSaving
// is held meanwhile so that the bar's change does not come back to the window.
void TqxBarControl::FollowWindow() {
  if (FBar != nullptr) {
    // OnBarDockingStyleChange may free the bar, this control, or the manager with its form.
    const ToolbarGuard guard(this);
    FPosSaving = true;
    struct Done {
      TqxBarControl* Control;
      const ToolbarGuard& Guard;
      ~Done() {
        // The flag lies in this control, so it may be reset only if the control has survived the
        // handler.
        if (Guard.Alive()) Control->FPosSaving = false;
      }
    } done{this, guard};
    FBar->ChangeDockingStyle(FDockingStyle, FDockControl);
    if (!guard.Alive()) return;
  }
  SavePosition();
}

void TqxBarControl::SavePosition() {
  TqxBarManager* manager = GetBarManager();
  // Nothing is saved for a hidden bar, whose window may be anywhere, nor during a drag, whose
  // final place is saved by SetMoving at the end.
  if (FBar == nullptr || !FBar->GetVisible() || FMoving || manager == nullptr || manager->IsDestroying() ||
      !HandleAllocated())
    return;
  FPosSaving = true;
  // The designer hears of the new place once, not of each value of it.
  manager->LockDesignerModified(true);
  struct Done {
    bool& Flag;
    TqxBarManager* Manager;
    ~Done() {
      Manager->LockDesignerModified(false);
      Flag = false;
    }
  } done{FPosSaving, manager};
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  if (!IsFloating()) {
    // While the dock's bar windows go or the manager makes its windows, the window's place is not
    // the bar's.
    if ((FDockControl != nullptr && FDockControl->IsBarHandleDestroying()) ||
        manager->GetInternalState().Contains(bisHandleCreating))
      return;
    FBar->SetDockedDockingStyle(FDockingStyle);
    // A built-in dock is stored as null, since the docking style alone identifies it.
    // ToggleDocking turns the null back into the built-in dock of that style.
    FBar->SetDockedDockControl(FDockControl != nullptr && FDockControl->IsBuiltInDock() ? nullptr : FDockControl);
    FBar->SetEverDocked(true);
    if (FDockControl != nullptr && FBar->GetDockRow() != nullptr) {
      POINT place{window.left, window.top};
      ::ScreenToClient(FDockControl->GetHandle(), &place);
      // OneOnRow is recorded along with the place, for the case that the bar has its row to
      // itself.
      FBar->SetOneOnRow(FBar->GetDockRow()->GetColCount() == 1);
      FBar->SetDockedLeft(place.x);
      FBar->SetDockedTop(place.y);
    }
  } else {
    RECT client{};
    ::GetClientRect(GetHandle(), &client);
    // The window's corner is stored, but the client area's size, because CalcSizeForDockingStyle
    // starts from the client width and adds the frame itself.
    FBar->SetFloatLeft(window.left);
    FBar->SetFloatTop(window.top);
    FBar->SetFloatClientWidth(client.right);
    FBar->SetFloatClientHeight(client.bottom);
  }
}

// The repaint is posted, not sent: it runs when the present call has returned to the message loop,
// so the links are not laid out in the middle of their change.
void TqxBarControl::RecentItemsChanged() {
  TqxBarManager* manager = GetBarManager();
  if (!IsFloating() && HandleAllocated() && manager != nullptr && manager->CanShowRecentItems())
    PostMessageW(GetHandle(), WM_QXBAR_REPAINTBAR, 0, 0);
}

void TqxBarControl::DoUpdate(bool ARecreateControls) {
  if (ARecreateControls) RecreateItemControls();
  // The dock lays out and draws its bars, whose items' drawing handlers may free this bar, the
  // manager or the form.
  const ToolbarGuard guard(this);
  // A docked bar leaves its size to the dock, which arranges all its bars. A floating one keeps
  // its width as far as its items allow and takes the height that follows from it.
  if (!IsFloating()) {
    if (FDockControl != nullptr) FDockControl->UpdateDock();
  } else if (HandleAllocated()) {
    TSize size;
    CalcSizeForWidth(dsNone, GetClientWidth(), size);
    SetClientWidth(size.cx);
    if (guard.Alive()) SetClientHeight(size.cy);
  }
  if (!guard.Alive()) return;
  CalcViewInfo();
  if (HandleAllocated() && IsWindowVisible(GetHandle())) {
    Invalidate();
    // A plain frame stays as it is; a background of its own runs under the frame too.
    if (IsOtherManagerCustomizing())
      SendMessageW(GetHandle(), WM_NCPAINT, 1, 0);
    else if (HasCustomBackground())
      SendMessageW(GetHandle(), WM_NCPAINT, 0, 0);
  }
}

// --- hit testing and the mouse ---------------------------------------------------------------------

TRect TqxBarControl::GetCaptionRect() {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr || !HandleAllocated() || !IsFloating() || !ShowsCaption()) return TRect();
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  TRect caption;
  painter->BarFloatingCaptionRect(this, TRect(0, 0, window.right - window.left, window.bottom - window.top), caption);
  // The painter works in window coordinates. The result is moved into client coordinates, where
  // the caption has negative y values because it lies above the client area.
  caption.Inflate(-painter->BarHorSize(), 0);
  caption.Offset(0, painter->BarTopSize());
  const TPoint origin = ClientOrigin();
  caption.Offset(-origin.X, -origin.Y);
  return caption;
}

// The button is centred in a strip as wide as the caption size at the caption's right end. With
// the caption ending at 200, a strip of 16 and a button of 12, it runs from 186 to 198. A button
// larger than the strip is cut to it. Empty when the bar cannot be closed or shows no caption.
TRect TqxBarControl::GetCloseButtonRect() {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr || !HasCloseButton()) return TRect();
  TRect r = GetCaptionRect();
  if (r.IsEmpty()) return TRect();
  r.Left = r.Right - painter->BarCaptionSize();
  const TSize button = painter->BarCloseButtonSize();
  if (button.cx < r.Width()) {
    r.Left += (r.Width() - button.cx) / 2;
    r.Right = r.Left + button.cx;
  }
  if (button.cy < r.Height()) {
    r.Top += (r.Height() - button.cy) / 2;
    r.Bottom = r.Top + button.cy;
  }
  return r;
}

TRect TqxBarControl::GetSizeGripRect() {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr) return TRect();
  const TSize grip = painter->StatusBarGripSize(GetBarManager());
  const TRect client = GetClientRect();
  // The grip begins where the client area ends, so it lies in the frame and is drawn with it.
  return TRect(client.Right, client.Bottom - grip.cy, client.Right + grip.cx, client.Bottom);
}

// The part of a docked bar before its client area, given in client coordinates: left of 0 on a
// horizontal bar, above 0 on a vertical one. The 100 on the other sides only make it reach past
// the frame. Floating and borderless bars have no grip.
void TqxBarControl::GetGripRect(TRect& ARect) {
  ARect = TRect();
  if (IsFloating() || FBar == nullptr || FBar->GetBorderStyle() == bbsNone) return;
  ARect = IsRealVertical() ? TRect(-100, -100, 100, 0) : TRect(-100, -100, 0, 100);
}

bool TqxBarControl::IsPointOnMDIButton(const TPoint& AClientPoint) {
  for (TqxBarMDIButton button : ShownMDIButtons())
    if (GetMDIButtonRect(button).Contains(AClientPoint)) return true;
  return false;
}

bool TqxBarControl::PointWantsMouse(const TPoint& AClientPoint) {
  TqxBarItemControl* control = ItemAtPos(AClientPoint);
  // While customizing each item takes the mouse, even those such as labels that otherwise let a
  // press through to drag the bar.
  return control != nullptr && (IsCustomizing() || control->WantsMouse());
}

// Gives two answers. The message result tells Windows which messages to send, and FHitTest tells
// this class what a press means. They differ on purpose: a place that drags the bar is reported to
// Windows as client area, so the press arrives as an ordinary one and the bar runs the drag
// itself.
void TqxBarControl::HandleWmNCHitTest(TMessage& AMessage) {
  const TPoint screen = toolbar_point_of(AMessage.LParam);
  const TPoint p = ScreenToClient(screen);
  const int inherited = GetClientRect().Contains(p) ? HTCLIENT : HTNOWHERE;
  AMessage.Result = inherited;
  if (BehaviorOptions().Contains(bboUnmoved)) {
    FHitTest = inherited;
    return;
  }
  FHitTest = 0;
  TqxBarPainter* painter = Painter();
  if (painter == nullptr) return;
  if (!IsFloating()) {
    // A point before the client area belongs to the grip, so the item, mark and MDI button tests
    // do not apply to it.
    const bool beforeClient = IsRealVertical() ? p.Y < 0 : p.X < 0;
    // FHitTest stays 0 for items, mark and MDI buttons, and a press there neither drags the bar
    // nor is passed on to the frame.
    if (inherited == HTCLIENT && !beforeClient && PointWantsMouse(p)) return;
    if (inherited == HTCLIENT && !beforeClient && HasMark() && painter->BarMarkRect(this).Contains(p)) return;
    if (inherited == HTCLIENT && !beforeClient && IsPointOnMDIButton(p)) return;
    if (FHasSizeGrip && GetSizeGripRect().Contains(p)) {
      FHitTest = HTBOTTOMRIGHT;
      AMessage.Result = HTBOTTOMRIGHT;
      return;
    }
    // Whatever is left of a docked bar, including gaps between items, serves to drag it.
    FHitTest = HTCAPTION;
    AMessage.Result = HTCLIENT;
    return;
  }
  if (inherited == HTCLIENT) {
    if (!PointWantsMouse(p) && !IsPointOnMDIButton(p)) FHitTest = HTCAPTION;
    return;
  }
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  const int x = screen.X - window.left, y = screen.Y - window.top;
  const int w = window.right - window.left, h = window.bottom - window.top;
  // The first edge that matches wins, so the corners go to one side each: the two upper ones to
  // the top, the lower right one to the right, the lower left one to the bottom. No corner codes
  // are returned, as CalcFloatingSizingRect sizes by sides only.
  int band = 0;
  if (y < painter->BorderSizeY())
    band = HTTOP;
  else if (x >= w - painter->BorderSizeX())
    band = HTRIGHT;
  else if (y >= h - painter->BorderSizeY())
    band = HTBOTTOM;
  else if (x < painter->BorderSizeX())
    band = HTLEFT;
  if (band != 0) {
    FHitTest = band;
    AMessage.Result = band;
    return;
  }
  AMessage.Result = HTCLIENT;
  if (!IsCustomizing() && HasMark() && painter->BarMarkRect(this).Contains(p))
    FHitTest = HTCLIENT;
  else if (GetCloseButtonRect().Contains(p)) {
    // Either way the press ends in HandleWmNCLButtonDown. With HTCLOSE as the result Windows sends
    // the non-client message; otherwise MouseDownDispatch sends it, led by FHitTest.
    if (painter->BarUseSystemClose()) {
      AMessage.Result = HTCLOSE;
      FHitTest = HTCLIENT;
    } else {
      FHitTest = HTCLOSE;
    }
  } else if (CaptionButtonAt(TPoint(x, y)) >= 0) {
    // A press there runs the caption-button loop, not a drag.
    FHitTest = HTCLIENT;
  } else {
    FHitTest = HTCAPTION;
  }
}

// Adds the close button to the base class's answer as -2, so that the press loop and the state
// updates can treat it like any other caption button. The point is in window coordinates. A docked
// bar has no caption and always answers -1.
int TqxBarControl::CaptionButtonAt(const TPoint& APoint) {
  if (!IsFloating()) return -1;
  const TPoint origin = ClientOrigin();
  if (GetCloseButtonRect().Contains(TPoint(APoint.X - origin.X, APoint.Y - origin.Y))) return -2;
  // The rectangles depend on the caption's present width, so they are renewed before the base
  // class looks for the point in them.
  PlaceCaptionButtons();
  return TqxBarDockedControl::CaptionButtonAt(APoint);
}

// Lays the buttons as squares of the caption's height from the left, ending before the mark and
// the close button. With a height of 18 and 60 pixels free, three fit into 54.
void TqxBarControl::PlaceCaptionButtons() {
  if (!HasCaptionButtons()) return;
  TqxBarCaptionButtons* buttons = FBar->GetCaptionButtons();
  TRect caption = GetCaptionRect();
  const TPoint origin = ClientOrigin();
  caption.Offset(origin.X, origin.Y);
  int limit = caption.Right;
  if (HasMark()) limit = std::min(limit, GetMarkRect().Left + origin.X);
  if (HasCloseButton()) limit = std::min(limit, GetCloseButtonRect().Left + origin.X);
  const int side = caption.Height();
  int x = caption.Left;
  for (int i = 0; i < buttons->GetCount(); ++i) {
    TRect r;
    if (!caption.IsEmpty() && x + side <= limit) {
      r = Bounds(x, caption.Top, side, side);
      x += side;
    }
    // A button without room gets an empty rectangle, which keeps it from being drawn and found by
    // the mouse.
    buttons->ButtonAt(i)->SetRect(r);
  }
}

void TqxBarControl::DrawCaptionButtons(HDC ADC) {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr || !HasCaptionButtons()) return;
  TqxBarCaptionButtons* buttons = FBar->GetCaptionButtons();
  for (int i = 0; i < buttons->GetCount(); ++i) {
    TqxBarCaptionButton* button = buttons->ButtonAt(i);
    const TRect& r = button->GetRect();
    if (r.IsEmpty()) continue;
    const int state = button->GetState();
    painter->BarDrawCaptionElement(this, ADC, r, state == 4 ? msPressed : state == 2 ? msSelected : msNone);
    if (!button->GetGlyph()->GetEmpty()) qxBarDrawGlyphTransparent(ADC, r, button->GetGlyph(), state != 1);
  }
}

void TqxBarControl::CaptionButtonsChanged(TCollectionItem* AItem) {
  TqxBarDockedControl::CaptionButtonsChanged(AItem);
  if (!IsFloating() || !HandleAllocated()) return;
  PlaceCaptionButtons();
  // The buttons lie in the caption: the frame is drawn again.
  if (IsWindowVisible(GetHandle())) SendMessageW(GetHandle(), WM_NCPAINT, 1, 0);
}

void TqxBarControl::UpdateCaptionButtonStates(const TPoint& APoint, bool APressed, int AIndex) {
  TqxBarDockedControl::UpdateCaptionButtonStates(APoint, APressed, AIndex);
  if (!IsFloating() || !HasCloseButton()) return;
  const bool over = CaptionButtonAt(APoint) == -2;
  TqxBarMarkState state = msNone;
  // The held close button looks pressed while the mouse is over it and selected when the mouse has
  // slid off. Without a press it is hot only if the painter allows hot tracking, and not while
  // another button is held.
  if (AIndex == -2)
    state = over ? (APressed ? msPressed : msSelected) : (APressed ? msSelected : msNone);
  else if (APressed == false && over && Painter() != nullptr && Painter()->BarAllowHotTrack())
    state = msSelected;
  if (state == FCloseButtonState) return;
  FCloseButtonState = state;
  if (HandleAllocated()) {
    // The button lies in the frame, so a DC of the whole window is needed; it is drawn at once
    // without waiting for a paint message.
    HDC dc = GetWindowDC(GetHandle());
    DrawCloseButton(dc);
    ReleaseDC(GetHandle(), dc);
  }
}

void TqxBarControl::ClickCaptionButton(int AIndex) {
  if (AIndex != -2) {
    TqxBarDockedControl::ClickCaptionButton(AIndex);
    return;
  }
  TqxBar* bar = FBar;
  // Bar and manager are kept in locals, because hiding the bar frees this control and its fields
  // must not be read afterwards.
  TqxBarManager* manager = GetBarManager();
  if (bar == nullptr) return;
  // The program may free the bar on hearing that it went out of sight.
  const detail::object_watch alive(bar);
  bar->SetVisible(false);
  if (alive.alive() && manager != nullptr) manager->NotifyBarClose(bar);
}

void TqxBarControl::MouseDownDispatch(TMouseButton AButton, TShiftState AShift, bool AInClient,
                                      TqxBarItemControl* AControl, const TPoint& APoint) {
  TqxBarManager* manager = GetBarManager();
  if (AButton == mbLeft && IsFloating() && !IsInternal() && manager != nullptr &&
      !manager->GetHideFloatingBarsWhenInactive())
    if (HWND owner = OwnerWindow()) qxBarActivateTopLevelWindow(owner);
  if (AButton == mbRight) ReleaseCapture();
  ToolbarGuard guard(this);
  // What the press came to is decided where it came: a handler the press raises may move or take
  // away the item under the mouse, and the hit test it brings about must not turn the press into a drag.
  const int hit = FHitTest;
  TqxBarDockedControl::MouseDownDispatch(AButton, AShift, AInClient, AControl, APoint);
  if (!guard.Alive() || AButton != mbLeft) return;
  FHitTest = hit;
  // A press on the caption or grip drags the bar; presses on the frame and the caption buttons
  // go to the non-client handling.
  if (FHitTest == HTCAPTION) {
    RECT window{};
    GetWindowRect(GetHandle(), &window);
    const TPoint cursor = ClientToScreen(APoint);
    // Notes where in the window it was taken, as offset and extent in both directions.
    // GetGrabOffset uses the pair to hold the bar at the same share when its size changes during
    // the drag.
    RX = TPoint(cursor.X - window.left, window.right - window.left);
    RY = TPoint(cursor.Y - window.top, window.bottom - window.top);
    if (FBar != nullptr && FBar->GetBars() != nullptr) FBar->GetBars()->TrackBarControlMove(this);
    return;
  }
  HandleMarkClick(APoint);
  if (!guard.Alive() || IsCustomizing() || AInClient || FHitTest == 0) return;
  const TPoint cursor = ClientToScreen(APoint);
  // What Windows was told is client area but belongs to the frame is now turned into the
  // non-client press it stands for. Presses in the real client area and those with no finding end
  // before this.
  SendMessageW(GetHandle(), WM_NCLBUTTONDOWN, static_cast<WPARAM>(FHitTest), MAKELPARAM(cursor.X, cursor.Y));
}

void TqxBarControl::MouseMoveDefault(TShiftState AShift, const TPoint& APoint, TqxBarItemControl* AControl) {
  if (!IsMouseIgnored(true)) {
    const TPoint origin = ClientOrigin();
    // The mouse arrives in client coordinates, while the caption buttons are found in window
    // coordinates.
    UpdateCaptionButtonStates(TPoint(APoint.X + origin.X, APoint.Y + origin.Y), false, -1);
  }
  UpdateMarkHotState(APoint);
  TqxBarDockedControl::MouseMoveDefault(AShift, APoint, AControl);
}

void TqxBarControl::MouseLeaveBar() {
  if (GetMarkState() == msSelected) SetMarkState(msNone);
  MDIButtonsMouseLeft();
  detail::component_watch self(this);
  TqxBarDockedControl::MouseLeaveBar();
  if (!self.alive()) return;
  // The close button is drawn directly, as the base class repaints only what it knows of.
  if (!FIsActive && FCloseButtonState != msNone) {
    FCloseButtonState = msNone;
    if (HandleAllocated()) {
      HDC dc = GetWindowDC(GetHandle());
      DrawCloseButton(dc);
      ReleaseDC(GetHandle(), dc);
    }
  } else if (FIsActive) {
    // The selection stays, without the hot part the mouse gave it.
    if (auto* button = dynamic_cast<TqxBarButtonControl*>(GetSelectedControl())) button->Repaint();
  }
}

void TqxBarControl::SetKeySelectedControl(TqxBarItemControl* AControl) {
  // Unselecting activates nothing; it also runs while the bar goes, when its links may be gone.
  if (AControl == nullptr || !HandleAllocated() || IsDestroying()) {
    TqxBarDockedControl::SetKeySelectedControl(AControl);
    return;
  }
  TqxBarItemControl* old = GetSelectedControl();
  TkxObjectLink* self = kxNewObjectLink(this);
  TqxBarDockedControl::SetKeySelectedControl(AControl);
  const bool alive = self->Ref != nullptr;
  kxFreeObjectLink(self);
  // Goes on only if the selection really moved to the control asked for. The base class may have
  // refused it, or a handler may have chosen another one.
  if (!alive || AControl == old || GetSelectedControl() != AControl) return;
  if (AControl->IsActive() || IsCustomizing()) return;
  if (dynamic_cast<TqxBarSubItemControl*>(AControl) != nullptr)
    AControl->Press(false, 0);
  else
    AControl->Activate(true, false);
}

void TqxBarControl::KeyDownDefault(TMessage& AMessage) {
  if (AMessage.WParam == VK_ESCAPE) {
    // Cleared first, so that the key counts as used up; closing the menus may free this control
    // and comes last.
    AMessage.WParam = 0;
    HideAllByEscape();
    return;
  }
  TqxBarDockedControl::KeyDownDefault(AMessage);
}

void TqxBarControl::DoHideAll(TqxBarCloseUpReason AReason) {
  ToolbarGuard guard(this);
  BarLostFocus();
  if (guard.Alive()) TqxBarDockedControl::DoHideAll(AReason);
}

bool TqxBarControl::IsLocked() {
  const bool locked = TqxBarDockedControl::IsLocked();
  // The question has a side effect: a bar found locked is marked as changed, so that it is drawn
  // again when the lock ends.
  if (locked && FBar != nullptr) FBar->SetChanged(true);
  return locked;
}

HBRUSH TqxBarControl::GetToolbarBrush() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr ? painter->BarToolbarBrushEx(this) : nullptr;
}

void TqxBarControl::DoBarGetFocus(TqxBarItemControl* ASelectedItem) {
  // Another bar under the mouse stops looking hot: the keyboard works here now.
  POINT cursor{};
  GetCursorPos(&cursor);
  if (auto* other = dynamic_cast<TCustomqxBarControl*>(FindControl(WindowFromPoint(cursor)));
      other != nullptr && other != this && other->GetLastMousePos() != TPoint(-1, -1))
    other->MouseLeave();
  qxBarCancelActiveFormMode();
  // Read before the base class moves the focus. DoBarLostFocus gives the focus back to this
  // window.
  FBeforeBarGetFocusFocusedWnd = GetFocus();
  if (!IsCustomizing() && !IsOutsidePopupWindow())
    if (TCustomForm* form = GetHostForm(); form != nullptr && form->HandleAllocated())
      SetWindowPos(form->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  TqxBarItemLinks* links = GetItemLinks();
  // Without a control to start from, the first one shown takes the keyboard; a maximized MDI
  // child's system menu leading a main menu is passed over.
  for (int i = 0; ASelectedItem == nullptr && links != nullptr && i < links->GetVisibleItemCount(); ++i)
    if (TqxBarItemControl* control = links->VisibleItemAt(i)->GetControl();
        control != nullptr && dynamic_cast<TSystemMenuSubItemControl*>(control) == nullptr)
      ASelectedItem = control;
  ToolbarGuard guard(this);
  TqxBarDockedControl::DoBarGetFocus(ASelectedItem);
  if (!guard.Alive()) return;
  // The toolbar that had the keyboard before gets it back when this one lets it go.
  if (TqxBarManager* manager = GetBarManager(); manager != nullptr && manager->GetFocusedBarControl() != this) {
    // The condition keeps a bar from remembering itself as its predecessor, which would leave it
    // with the keyboard for good.
    FPrevFocusedBarControl = manager->GetFocusedBarControl();
    manager->SetFocusedBarControl(this);
  }
}

TCustomForm* TqxBarControl::GetHostForm() {
  if (!IsFloating() && FDockControl != nullptr) return qxBarFormOfControl(FDockControl, qxBarTopLevelForm);
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr ? manager->GetMainForm() : nullptr;
}

bool TqxBarControl::IsMouseIgnored(bool ACheckUnmoved) {
  if (TqxBarDockedControl::IsMouseIgnored(ACheckUnmoved)) return true;
  // An open popup that locks the hot tracking leaves only its own chain alive to the mouse.
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
    if (auto* popup = dynamic_cast<TqxBarPopupControl*>(controller->GetQuickControl());
        popup != nullptr && popup != this && popup->LocksOtherBarsHotTrack() && !IsParentOf(popup))
      return true;
  if (IsFloating()) return false;
  // A docked bar of a form in the background stays cold, unless the active window is one of the
  // manager's owner's own.
  const HWND active = GetActiveWindow();
  TCustomForm* form = GetHostForm();
  const HWND form_wnd = form != nullptr && form->HandleAllocated() ? form->GetHandle() : nullptr;
  // The two tests look in opposite directions. This one asks whether the bar's form is the active
  // window or lies inside it; the one below asks whether the active window is the manager's owner
  // or lies inside that.
  if (form_wnd != nullptr && active != nullptr && (form_wnd == active || IsChild(active, form_wnd))) return false;
  const HWND owner = OwnerWindow();
  return !(owner != nullptr && active != nullptr && (owner == active || IsChild(owner, active)));
}

void TqxBarControl::DoBarLostFocus() {
  // Taken out of the field at once, so that a second loss of focus along the way gives nothing
  // back twice.
  const HWND previous = std::exchange(FBeforeBarGetFocusFocusedWnd, nullptr);
  TqxBarManager* manager = GetBarManager();
  if (manager != nullptr && manager->GetFocusedBarControl() == this) {
    TCustomqxBarControl* prev = std::exchange(FPrevFocusedBarControl, nullptr);
    // The bar that had the keyboard earlier may have been freed meanwhile, so its pointer is used
    // only if it still is among the live ones.
    manager->SetFocusedBarControl(qxBarIsLiveBarControl(prev) ? prev : nullptr);
  }
  ToolbarGuard guard(this);
  TqxBarDockedControl::DoBarLostFocus();
  if (!guard.Alive()) return;
  if (manager != nullptr && ResendMouseOnFocusLoss()) manager->ResendMouseMove();
  TCustomForm* form = manager != nullptr ? manager->GetMainForm() : nullptr;
  // The window that had the focus before the bar took the keyboard gets it back.
  if (previous != nullptr && IsWindow(previous) && IsWindowVisible(previous) && form != nullptr &&
      form->HandleAllocated() && GetActiveWindow() == form->GetHandle())
    ::SetFocus(previous);
}

void TqxBarControl::PressItemControl(TqxBarItemControl* AControl) {
  if (AControl != nullptr && AControl->GetEnabled() && AControl->WantsMouse()) {
    ToolbarGuard guard(this), pressed(AControl);
    bool handled = false;
    // A press puts the bar in use with the control selected; on a bar in use the control is
    // chosen again, which may close what it had open. Either may update the actions, whose
    // handlers may hide or free the pressed control's item.
    if (!FIsActive || (BehaviorOptions().Contains(bboNeedsFocusWhenActive) && !IsFocused()))
      BarGetFocus(AControl);
    else
      AControl->Reselect(AControl == GetSelectedControl(), handled);
    if (!guard.Alive() || handled) return;
    // The pressed control went: the press ends, and the bar is no longer in use.
    if (!pressed.Alive()) {
      BarLostFocus();
      return;
    }
    if (FIsActive && !AControl->HasWindow()) FIsDowned = true;
    // Some controls follow the mouse beyond the bar while pressed; for them the bar takes the
    // capture and remembers which one was clicked.
    if (TqxBarItemControl* selected = GetSelectedControl(); selected != nullptr && selected->NeedsCaptureOnPress()) {
      FClickedControl = selected;
      SetCapture(GetHandle());
      selected->Repaint();
    }
  } else {
    // A press on no control, or on one that is disabled or ignores the mouse, ends the bar's use.
    SetIsActive(false);
  }
  TqxBarDockedControl::PressItemControl(AControl);
}

void TqxBarControl::DoSetIsActive(bool AValue) {
  if (!AValue) {
    // Each step below can run handlers of the program, so the guard is asked again after every one
    // of them.
    ToolbarGuard guard(this);
    if (IsCustomizing() && GetSelectedControl() != nullptr) SetMouseSelectedControl(nullptr);
    if (!guard.Alive()) return;
    // A button's open drop-down closes with the bar.
    if (auto* button = dynamic_cast<TqxBarButtonControl*>(GetSelectedControl());
        FIsActive && button != nullptr && button->GetDroppedDown())
      button->Deactivate(true);
    if (!guard.Alive()) return;
    // An inactive bar is never drawn pressed, and leaves the keyboard with it.
    if (FIsDowned) {
      FIsDowned = false;
      if (!IsCustomizing()) BarLostFocus();
      if (!guard.Alive()) return;
    }
  }
  ToolbarGuard guard(this);
  TqxBarDockedControl::DoSetIsActive(AValue);
  if (!AValue && guard.Alive()) BarLostFocus();
}

// A floating bar returns to where it was docked last, or to a new row at the top if it never was.
// A docked one starts to float. The bar is hidden, changed and shown again, which gives it a new
// window in the new place.
void TqxBarControl::ToggleDocking() {
  TqxBar* bar = FBar;
  TqxBarManager* manager = GetBarManager();
  if (bar == nullptr || manager == nullptr) return;
  TqxBarDockingStyle style = dsNone;
  TqxDockControl* dock = nullptr;
  bool newRow = false;
  if (IsFloating()) {
    if (bar->GetEverDocked()) {
      style = bar->GetDockedDockingStyle();
      dock = bar->GetDockedDockControl();
    } else {
      style = dsTop;
      newRow = true;
    }
    if (dock == nullptr) dock = manager->GetBuiltInDockControl(style);
  }
  // OnDocking, OnBarVisibleChange and OnBarDockingStyleChange may free the bar, or the manager with
  // its form.
  const detail::component_watch watchedBar(bar), watchedManager(manager);
  const auto gone = [&] { return !watchedBar.alive() || !watchedManager.alive(); };
  // The handler may refuse the docking, and it receives the style and the dock as they were worked
  // out above.
  if (!manager->NotifyDocking(bar, style, dock) || gone()) return;
  // The window goes with the old place; from here on only the bar is touched.
  bar->SetVisible(false);
  if (gone()) return;
  if (style == dsNone) {
    bar->SetDockingStyle(dsNone);
  } else {
    bar->ChangeDockingStyle(style, dock);
    if (gone()) return;
    if (newRow) {
      bar->SetOneOnRow(true);
      // Rows are counted from 0, so the number of rows is the index just behind the last one.
      bar->SetRow(dock != nullptr ? dock->GetRowCount() : 0);
    }
  }
  if (!gone()) bar->SetVisible(true);
}

// --- messages --------------------------------------------------------------------------------------

void TqxBarControl::HandleWmSizing(TMessage& AMessage) {
  // The base class goes first; the rectangle is then replaced by the one that fits the items. A
  // result of 1 tells Windows that it was processed.
  TqxBarDockedControl::WndProc(AMessage);
  if (!IsFloating()) return;
  auto* rect = reinterpret_cast<RECT*>(AMessage.LParam);
  TRect r(rect->left, rect->top, rect->right, rect->bottom);
  CalcFloatingSizingRect(AMessage.WParam, r);
  *rect = *r.AsRECT();
  AMessage.Result = 1;
}

// Keeps a floating bar from being put where no monitor shows it. It is left alone as long as any
// part of it touches some work area.
void TqxBarControl::HandleWmWindowPosChanging(TMessage& AMessage) {
  TqxBarDockedControl::WndProc(AMessage);
  auto* pos = reinterpret_cast<WINDOWPOS*>(AMessage.LParam);
  if (!IsFloating() || ((pos->flags & SWP_NOMOVE) && (pos->flags & SWP_NOSIZE))) return;
  RECT current{};
  GetWindowRect(GetHandle(), &current);
  // Fields whose flag says they do not change may hold anything, so the window's present values
  // are used for them.
  const int left = pos->flags & SWP_NOMOVE ? current.left : pos->x;
  const int top = pos->flags & SWP_NOMOVE ? current.top : pos->y;
  const int width = pos->flags & SWP_NOSIZE ? current.right - current.left : pos->cx;
  const int height = pos->flags & SWP_NOSIZE ? current.bottom - current.top : pos->cy;
  const TRect r = Bounds(left, top, width, height);
  for (int i = 0; i < Screen->GetMonitorCount(); ++i) {
    TRect common;
    if (IntersectRect(common, r, Screen->GetMonitor(i)->GetWorkareaRect())) return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // A bar that is out of sight is brought to the monitor the mouse is on, by the shortest way.
  // With a work area ending at 1920, a bar from 2000 to 2200 moves by -280 to 1720.
  const TRect work = qxBarWorkAreaAt(TPoint(cursor.x, cursor.y));
  TRect moved = r;
  if (moved.Right <= work.Left) moved.Offset(work.Left - moved.Left, 0);
  if (moved.Bottom <= work.Top) moved.Offset(0, work.Top - moved.Top);
  if (moved.Left >= work.Right) moved.Offset(work.Right - moved.Right, 0);
  if (moved.Top >= work.Bottom) moved.Offset(0, work.Bottom - moved.Bottom);
  pos->x = moved.Left;
  pos->y = moved.Top;
  // A message that only changed the size has this flag set, and Windows would then ignore the
  // position written here.
  pos->flags &= ~static_cast<UINT>(SWP_NOMOVE);
}

void TqxBarControl::HandleWmDestroy(TMessage& AMessage) {
  // Meanwhile the dock's rows are no measure of where the bar lies: bars that go before this one
  // leave them.
  struct DockFlag {
    TqxDockControl* Dock;
    // The earlier value is put back, not false, so that the flag stays set when the dock itself
    // has already raised it for all its bars.
    bool Was;
    ~DockFlag() {
      if (Dock != nullptr) Dock->SetBarHandleDestroying(Was);
    }
  } flag{FDockControl, FDockControl != nullptr && FDockControl->IsBarHandleDestroying()};
  if (FDockControl != nullptr) FDockControl->SetBarHandleDestroying(true);
  TqxBarDockedControl::WndProc(AMessage);
  // The window went with its dock's or its owner's (the framework recreates windows): the bar
  // hides in the model and waits in the manager's list to come back with the window. Windows
  // the bar destroys itself are none of this.
  TqxBar* bar = FBar;
  TqxBarManager* manager = GetBarManager();
  if (bar == nullptr || manager == nullptr || IsInternalLocked() || IsInternal() || !bar->GetVisible() ||
      manager->IsDestroying())
    return;
  // A floating window is owned by the form's window and goes before it, so before any dock
  // could start the list.
  if (IsFloating()) manager->BeginBarRestoring();
  manager->RememberBarForRestore(bar);
  bar->SetVisible(false); // frees this control: nothing of it may be touched after
}

void TqxBarControl::WndProc(TMessage& AMessage) {
  FCurrentMessage = AMessage;
  // The MDI buttons see each message first and may use it up.
  if (HandleMDIButtonMessage(AMessage)) return;
  switch (AMessage.Msg) {
  case WM_SETFOCUS:
    return;
  case WM_NCCALCSIZE: {
    if (!FMovingChanging && FBar != nullptr) FHasSizeGrip = FBar->ShowsSizeGrip();
    TqxBarPainter* painter = Painter();
    if (painter != nullptr && FBar != nullptr && AMessage.LParam != 0) {
      const TRect offsets = painter->GetToolbarContentOffsets(FBar, FDockingStyle, FHasSizeGrip);
      // With a nonzero WParam the message carries a structure whose first rectangle is the new
      // window; otherwise it carries a single rectangle. Both are shrunk in place from the window
      // to the client area.
      RECT* r = AMessage.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(AMessage.LParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(AMessage.LParam);
      r->left += offsets.Left;
      r->top += offsets.Top;
      // The limits keep a window smaller than its own frame from getting a client area of negative
      // size.
      r->right = std::max(r->left, r->right - static_cast<LONG>(offsets.Right));
      r->bottom = std::max(r->top, r->bottom - static_cast<LONG>(offsets.Bottom));
    }
    AMessage.Result = 0;
    return;
  }
  case WM_NCHITTEST:
    HandleWmNCHitTest(AMessage);
    return;
  case WM_GETMINMAXINFO: {
    auto* info = reinterpret_cast<MINMAXINFO*>(AMessage.LParam);
    // The limits are set wide so that Windows' own minimum for framed windows does not hinder a
    // narrow bar. What size is right is decided by the bar's own calculations.
    info->ptMinTrackSize = POINT{10, 10};
    info->ptMaxTrackSize = POINT{30000, 30000};
    info->ptMaxSize = POINT{30000, 30000};
    info->ptMaxPosition = POINT{30000, 30000};
    AMessage.Result = 0;
    return;
  }
  case WM_GETDLGCODE:
    AMessage.Result = 7;
    return;
  case CM_ENABLEDCHANGED: {
    ToolbarGuard guard(this);
    TqxBarDockedControl::WndProc(AMessage);
    if (guard.Alive() && !IsInternalLocked()) RepaintBar();
    return;
  }
  case CM_FONTCHANGED:
    // Text sizes, and with them the links' sizes, follow the font.
    UpdateCanvasFont();
    if (HandleAllocated()) {
      CalcMetrics();
      // A window not shown yet is laid out when it shows.
      if (!IsInternalLocked() && IsWindowVisible(GetHandle())) {
        // The selection is dropped before the repaint.
        SetMouseSelectedControl(nullptr);
        RepaintBar();
      }
    }
    break;
  case WM_LBUTTONDBLCLK:
    // FHitTest is still that of the last hit test, so this applies to empty places and the caption
    // but not to items.
    if (FHitTest == HTCAPTION && !IsDesigning()) {
      ToggleDocking();
      return;
    }
    break;
  case WM_NCLBUTTONDOWN:
  case WM_NCLBUTTONDBLCLK:
    HandleWmNCLButtonDown(AMessage);
    return;
  case WM_SIZING:
    HandleWmSizing(AMessage);
    return;
  case WM_WINDOWPOSCHANGING:
    HandleWmWindowPosChanging(AMessage);
    return;
  case WM_WINDOWPOSCHANGED: {
    ToolbarGuard guard(this);
    TqxBarDockedControl::WndProc(AMessage);
    // Only changes from outside are carried over to the bar. Those made under InternalLock are the
    // bar's own, and those of a drag are saved when it ends.
    if (guard.Alive() && !IsInternalLocked() && !FMoving) FollowWindow();
    if (guard.Alive() && IsFloating()) PlaceCaptionButtons();
    // The open mark popup stays against the mark as the bar moves or changes its size.
    if (const auto* pos = reinterpret_cast<const WINDOWPOS*>(AMessage.LParam);
        guard.Alive() && FQuickPopup != nullptr && pos != nullptr &&
        (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
      FQuickPopup->SetOwnerBounds(GetMarkScreenRect());
      FQuickPopup->UpdateShadowBounds();
      if (FQuickPopup->HandleAllocated()) SendMessageW(FQuickPopup->GetHandle(), WM_NCPAINT, 1, 0);
    }
    // A move can bring a status bar to the form's bottom edge or take it away: the grip follows
    // (a new size has recalculated the frame already).
    if (const auto* pos = reinterpret_cast<const WINDOWPOS*>(AMessage.LParam);
        guard.Alive() && pos != nullptr && (pos->flags & SWP_NOMOVE) == 0 && (pos->flags & SWP_NOSIZE) != 0 &&
        !FMovingChanging && FBar != nullptr && FBar->SizeGripAllowed() &&
        FBar->ShowsSizeGrip() != FHasSizeGrip)
      RefreshAppearance();
    return;
  }
  case WM_DESTROY:
    HandleWmDestroy(AMessage);
    return;
  case WM_MOUSEACTIVATE:
    TqxBarDockedControl::WndProc(AMessage);
    // The floating bar comes to the front without being activated, so the form keeps its active
    // caption and the focus.
    if (IsFloating() && !FIsActive)
      SetWindowPos(GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  case WM_SETCURSOR:
    if (!FMoving && CanMove() && LOWORD(AMessage.LParam) == HTCLIENT) {
      TRect grip;
      GetGripRect(grip);
      POINT cursor{};
      GetCursorPos(&cursor);
      if (grip.Contains(ScreenToClient(TPoint(cursor.x, cursor.y)))) {
        ::SetCursor(Screen->GetCursors(crSizeAll));
        // The move cursor is set here and the result says so; the base class would otherwise
        // choose its own.
        AMessage.Result = 1;
        return;
      }
    }
    break;
  default:
    break;
  }
  TqxBarDockedControl::WndProc(AMessage);
}

// --- design-time hit areas --------------------------------------------------------------------------

void TqxBarControl::GetItemDropRect(TqxBarItemControl* AControl, TRect& ARect) {
  // The item's rectangle is extended across the full depth of its row, so that a drop just above
  // or below a small item still finds it. An item 16 high at 3 in a row of 22 gives 0 to 22.
  ARect = GetItemRect(AControl);
  TqxBarItemLink* link = AControl != nullptr ? AControl->GetItemLink() : nullptr;
  if (link == nullptr || ARect.IsEmpty()) return;
  const int rowHeight = link->GetRowHeight();
  if (IsDockedVertically()) {
    ARect.Left -= (rowHeight - ARect.Width()) / 2;
    ARect.Right = ARect.Left + rowHeight;
  } else {
    ARect.Top -= (rowHeight - ARect.Height()) / 2;
    ARect.Bottom = ARect.Top + rowHeight;
  }
}

// The region to invalidate or hit for an item, with the separator before it if there is one. The
// caller receives the region handle; the separator's part is deleted here, since CombineRgn has
// taken its shape into the result.
HRGN TqxBarControl::GetItemRegion(TqxBarItemControl* AControl) {
  TRect r;
  GetItemDropRect(AControl, r);
  HRGN region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  if (const TqxBarItemSeparatorData* separator = SeparatorOf(AControl)) {
    const TRect& b = separator->Bounds;
    HRGN part = CreateRectRgn(b.Left, b.Top, b.Right, b.Bottom);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  }
  return region;
}

bool TqxBarControl::GetDropTarget(const TPoint& APoint, TqxBarItemLink*& ALink, bool& AAtSeparator,
                                  bool& ABefore, bool& AVertical) {
  const bool found = TqxBarDockedControl::GetDropTarget(APoint, ALink, AAtSeparator, ABefore, AVertical);
  // The rest is only for places in the client area where the base class found no link, such as the
  // empty end of a row.
  if (ALink != nullptr || !GetClientRect().Contains(APoint)) return found;
  TqxBarItemLinks* links = GetItemLinks();
  const bool vertical = IsDockedVertically();
  int rowStart = 0;
  for (int i = 0; links != nullptr && i < links->GetVisibleItemCount(); ++i) {
    TqxBarItemControl* control = links->VisibleItemAt(i)->GetControl();
    // Each row is represented by its last control, so the loop looks at one control per row and
    // notes where the next row begins.
    if (control == nullptr || !control->GetLastInRow()) continue;
    const int first = rowStart;
    rowStart = i + 1;
    if (!control->CanSelect()) continue;
    TRect r;
    GetItemDropRect(control, r);
    // The point has to lie within the depth of this row; its place along the row does not matter
    // here.
    if (vertical ? APoint.X < r.Left || APoint.X >= r.Right : APoint.Y < r.Top || APoint.Y >= r.Bottom)
      continue;
    ALink = control->GetItemLink();
    ABefore = vertical ? APoint.Y < r.Top : APoint.X < r.Left;
    const TqxBarItemAlign align = control->GetViewInfo()->GetItemAlign();
    // The point lies ahead of the row's last item, and nothing pushed that item away from the
    // start of the row. The drop then goes before the first item of the row that can be selected.
    if (ABefore && align != iaCenter && align != iaRight) {
      for (int j = first; j <= i; ++j) {
        TqxBarItemControl* candidate = links->VisibleItemAt(j)->GetControl();
        if (candidate != nullptr && candidate->CanSelect()) {
          ALink = candidate->GetItemLink();
          break;
        }
      }
    }
    return true;
  }
  return found;
}

// --- painting --------------------------------------------------------------------------------------

TPersistent* TqxBarControl::GetSelectableItem() { return FBar; }

// Customizing at run time counts as designing too, if the bar allows it. This is what opens the
// sizing of items to the user.
bool TqxBarControl::IsDesigning() {
  return TqxBarDockedControl::IsDesigning() || (IsCustomizing() && FBar != nullptr && FBar->GetAllowCustomizing());
}

void TqxBarControl::CustomizingMouseDown(TqxBarItemControl* AControl, TMouseButton AButton,
                                         TShiftState AShift) {
  // A press on an empty place ends the bar's use first. That may free the control, and the base
  // class is then not called any more.
  if (AControl == nullptr) {
    TkxObjectLink* self = kxNewObjectLink(this);
    SetIsActive(false);
    const bool alive = self->Ref != nullptr;
    kxFreeObjectLink(self);
    if (!alive) return;
  }
  TqxBarDockedControl::CustomizingMouseDown(AControl, AButton, AShift);
}

TFont* TqxBarControl::GetEditFont() {
  if (FBar != nullptr && FBar->GetUseOwnFont()) return FBar->GetEditFont();
  return TqxBarDockedControl::GetEditFont();
}

void TqxBarControl::ShowSelectedCustomizePopup() {
  // Outside customizing there is no selected item to act on, so the list of toolbars is offered
  // instead.
  if (IsCustomizing()) {
    TCustomqxBarControl::ShowSelectedCustomizePopup();
    return;
  }
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
    controller->ShowToolbarsPopup(GetBarManager(), Painter());
}

bool TqxBarControl::IsOtherManagerCustomizing() {
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr && manager->IsOtherManagerCustomizing();
}

void TqxBarControl::Paint() {
  detail::component_watch self(this);
  PaintContent();
  if (!self.alive()) return;
  // The bars of a manager that cannot be customized now look disabled.
  if (IsOtherManagerCustomizing()) qxBarDrawDisabledHatch(GetCanvas()->GetHandle(), GetClientRect());
}

// Paints without flicker by clipping: each part drawn is taken out of the clip region, and the
// background painted at the end fills only what is left. With a native background the order is
// turned round, and the items are drawn over it.
void TqxBarControl::PaintContent() {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr) return;
  TkxCanvas* canvas = GetCanvas();
  HDC dc = canvas->GetHandle();
  const int saved = SaveDC(dc);
  // A painter whose items draw over the bar's background lays it first.
  const bool backgroundFirst = painter->IsNativeBackground();
  if (backgroundFirst) DrawBackground();
  detail::component_watch self(this);
  PaintItems();
  if (!self.alive()) return;
  HBRUSH brush = GetToolbarBrush();
  TCustomqxBarControlViewInfo* info = GetViewInfo();
  for (int i = 0; info != nullptr && i < info->SeparatorCount(); ++i) {
    const TqxBarItemSeparatorData& separator = info->SeparatorInfoAt(i);
    painter->BarDrawBeginGroup(this, dc, separator.Bounds, brush, separator.Kind == skHorizontal);
    // Taken out of the clip region, so that the later background does not cover the separator.
    ExcludeClipRect(dc, separator.Bounds.Left, separator.Bounds.Top, separator.Bounds.Right,
                    separator.Bounds.Bottom);
  }
  if (!IsFloating() && HasMark()) {
    const TRect mark = painter->BarMarkItemRect(this);
    // While the mark fades, the fader's frame (a whole picture of the mark) stands for it.
    if (FMarkFadingHelper == nullptr || FMarkFadingHelper->IsEmpty() || !FMarkFadingHelper->DrawImage(dc, mark))
      painter->BarDrawMarks(this, dc, mark, brush);
    ExcludeClipRect(dc, mark.Left, mark.Top, mark.Right, mark.Bottom);
  }
  DrawMDIButtons(dc, true);
  if (!backgroundFirst) DrawBackground();
  // Lifts the clipping again. The design selection is drawn after it, because its frame runs over
  // items too.
  RestoreDC(dc, saved);
  DrawDesignSelection();
}

void TqxBarControl::DrawDesignSelection() {
  TqxBarManager* manager = GetBarManager();
  if (FBar == nullptr || manager == nullptr || !manager->GetDesigning() ||
      FBar->QuerySelectionStatus() == ssUnselected)
    return;
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  const bool plain = controller != nullptr && controller->NeedDefaultSelection(FBar);
  HDC dc = GetCanvas()->GetHandle();
  TRect r = GetClientRect();
  // Two frames, the second one pixel further in, make a border 2 pixels thick.
  for (int i = 0; i < 2; ++i) {
    if (plain)
      FrameRect(dc, r.AsRECT(), GetSysColorBrush(COLOR_WINDOWTEXT));
    else
      DrawFocusRect(dc, r.AsRECT());
    r.Inflate(-1, -1);
  }
}

TColor TqxBarControl::GetCaptionBkColor() {
  TqxBarPainter* painter = Painter();
  TqxBarManager* manager = GetBarManager();
  // The caption looks active together with the main form, not with the bar's own window.
  const bool active = manager != nullptr && manager->GetMainFormActive();
  return painter != nullptr ? painter->FloatingCaptionFillColor(this, active)
                            : TColor(0xFF000000 | (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
}

TColor TqxBarControl::GetCaptionTextColor() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr ? painter->FloatingCaptionTextColor(this) : TColor(0xFF000000 | COLOR_CAPTIONTEXT);
}

void TqxBarControl::DrawBackground() {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr) return;
  const TRect client = GetClientRect();
  // The background is described twice: the source in window coordinates, so that a picture
  // continues from the frame without a jump, and the target in the client coordinates of the
  // canvas.
  TRect source = client;
  const TPoint origin = ClientOrigin();
  source.Offset(origin.X, origin.Y);
  painter->BarDrawBackground(this, GetCanvas()->GetHandle(), FBar != nullptr ? FBar->GetColor() : clDefault,
                             GetToolbarBrush(), source, client);
}

// The source is always in window coordinates, so that client and frame painting line up.
void TqxBarControl::DrawNonClient(HDC ADC, const TRect& ARect, bool AFlag, TColor AColor, HBRUSH ABrush) {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr) return;
  TRect source = ARect;
  // AFlag says that ARect is in client coordinates and has to be moved; without it the rectangle
  // already is in window coordinates.
  if (AFlag) {
    const TPoint origin = ClientOrigin();
    source.Offset(origin.X, origin.Y);
  }
  painter->BarDrawBackground(this, ADC, AColor, ABrush, source, ARect);
}

bool TqxBarControl::NeedsNCPaintDC() {
  if (IsDestroying() || !HandleAllocated()) return false;
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  RECT client{};
  ::GetClientRect(GetHandle(), &client);
  // Without a frame, that is with a client area as large as the window, there is nothing to paint
  // and no DC is needed.
  return client.right != window.right - window.left || client.bottom != window.bottom - window.top;
}

void TqxBarControl::NCPaint(HDC ADC) {
  if (!IsOtherManagerCustomizing() || !HandleAllocated()) {
    DrawNonClientArea(ADC);
    return;
  }
  // The frame is drawn on a bitmap of the window's size, hatched there as a whole and copied to
  // the window around the client area.
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  HDC bitmapDC = CreateCompatibleDC(ADC);
  HBITMAP bitmap = CreateCompatibleBitmap(ADC, width, height);
  HGDIOBJ previous = SelectObject(bitmapDC, bitmap);
  DrawNonClientArea(bitmapDC);
  qxBarDrawDisabledHatch(bitmapDC, TRect(0, 0, width, height));
  const TPoint origin = ClientOrigin();
  TRect client = GetClientRect();
  client.Offset(origin.X, origin.Y);
  // The client area is cut out of the copy, since it has its own painting and hatching in Paint.
  const int saved = SaveDC(ADC);
  ExcludeClipRect(ADC, client.Left, client.Top, client.Right, client.Bottom);
  BitBlt(ADC, 0, 0, width, height, bitmapDC, 0, 0, SRCCOPY);
  RestoreDC(ADC, saved);
  // The bitmap must be taken out of the DC first, as GDI does not delete one that is still
  // selected.
  SelectObject(bitmapDC, previous);
  DeleteObject(bitmap);
  DeleteDC(bitmapDC);
}

// Serves both the frame painting and the direct redraw on a change of state, and therefore checks
// for itself whether there is a close button to draw.
void TqxBarControl::DrawCloseButton(HDC ADC) {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr || !IsFloating() || !HasCloseButton()) return;
  TRect r = GetCloseButtonRect();
  const TPoint origin = ClientOrigin();
  r.Offset(origin.X, origin.Y);
  painter->BarDrawCloseButton(this, ADC, r);
}

void TqxBarControl::DrawNonClientArea(HDC ADC) {
  TqxBarPainter* painter = Painter();
  if (painter == nullptr || FBar == nullptr || !HandleAllocated()) return;
  // The caption's text starts after the caption buttons.
  if (IsFloating()) PlaceCaptionButtons();
  // A painter that draws the whole frame itself takes over here, and none of the steps below are
  // used.
  if (painter->BarPaintsNonClientArea()) {
    painter->BarDrawNonClientArea(this, ADC);
    return;
  }
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  TRect r(0, 0, window.right - window.left, window.bottom - window.top);
  const TPoint origin = ClientOrigin();
  TRect client = GetClientRect();
  client.Offset(origin.X, origin.Y);
  const int saved = SaveDC(ADC);
  // Keeps the frame's background from covering the items, which are painted separately.
  ExcludeClipRect(ADC, client.Left, client.Top, client.Right, client.Bottom);
  HBRUSH brush = GetToolbarBrush();
  // Floating bars and those with a single border get background and border. A bar that may have a
  // size grip is drawn as a status bar. Any other docked bar gets nothing drawn in its frame.
  if (IsFloating() || FBar->GetBorderStyle() == bbsSingle) {
    DrawNonClient(ADC, r, false, FBar->GetColor(), brush);
    if (!IsFloating()) {
      painter->BarDrawDockedBarBorder(this, ADC, brush, r);
    } else {
      painter->BarDrawFloatingBarBorder(this, ADC, brush, client, r);
      if (ShowsCaption()) {
        TRect caption = GetCaptionRect();
        caption.Offset(origin.X, origin.Y);
        painter->BarDrawFloatingBarCaption(this, ADC, client, caption, brush);
        DrawCaptionButtons(ADC);
      }
    }
  } else if (FBar->SizeGripAllowed()) {
    DrawNonClient(ADC, r, false, FBar->GetColor(), brush);
    painter->BarDrawStatusBarBorder(this, ADC, r, brush);
    if (FHasSizeGrip) {
      TRect grip = GetSizeGripRect();
      grip.Offset(origin.X, origin.Y);
      painter->BarDrawStatusBarGrip(this, ADC, grip, brush);
    }
  }
  RestoreDC(ADC, saved);
}
