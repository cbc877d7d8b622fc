/*
 * Wraps a native list box so that it acts as the inner part of a container. Mouse and click events
 * run the list box's own handling first and then the container's, while keys and the wheel go to
 * the container first and reach the list box if they are left unhandled. Characters that survive
 * this feed a typed filter that searches the items. The native scroll bars stay in place but are
 * covered by two bars laid on the parent; these are re-read from the native ones after messages
 * that can change them. Since handlers may free the list box, a watch is taken before such calls
 * and asked before members are touched again.
 */
#include "editors/kxContainerInnerListBox.h"

#include "controls/kxControlsRoutines.h"
#include "editors/kxContainerRoutines.h"

KX_CLASS_INFO(TkxCustomInnerListBox) {}

namespace {
// A character above U+FFFF takes two code units, a high one followed by a low one: U+1F600 is D83D
// DE00.
bool is_high_surrogate(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool is_low_surrogate(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }
} // namespace

// The bars start hidden and without a parent; PlaceScrollBar gives them the list box's parent once
// the native bar shows.
TkxCustomInnerListBox::TkxCustomInnerListBox(TComponent* AOwner) : TListBox(AOwner) {
  FCanvas = NewObject<TkxCanvas>(GetCanvas());
  FLookAndFeel = NewObject<TkxLookAndFeel>(nullptr);
  FLookAndFeel->SetOnChanged(TkxLookAndFeelChangedEvent(this, &TkxCustomInnerListBox::HandleLookAndFeelChange));
  auto make_bar = [this](TScrollBarKind AKind, void (TkxCustomInnerListBox::*AHandler)(TObject*, TScrollCode, int&)) {
    auto* bar = NewObject<TkxScrollBar>(this);
    // Asks for the opRemove notice by which Notification clears the pointer if the bar is freed
    // elsewhere.
    bar->FreeNotification(this);
    bar->SetKind(AKind);
    bar->SetOnScroll(TScrollEvent(this, AHandler));
    bar->SetSmallChange(1);
    bar->SetVisible(false);
    // The bars follow the list box's look and feel, so one Assign in SetLookAndFeel restyles them
    // too.
    bar->GetLookAndFeel()->SetMasterLookAndFeel(FLookAndFeel);
    return bar;
  };
  FHScrollBar = make_bar(sbHorizontal, &TkxCustomInnerListBox::HScrollHandler);
  FVScrollBar = make_bar(sbVertical, &TkxCustomInnerListBox::VScrollHandler);
  SetBorderStyle(bsNone);
  SetControlStyle((GetControlStyle() - TControlStyle{csOpaque}) + TControlStyle{csDoubleClicks});
  SetParentColor(false);
  SetParentFont(true);
}

TkxCustomInnerListBox::~TkxCustomInnerListBox() {
  // A bar laid on the container's parent goes with that parent.
  if (FHScrollBar && !FHScrollBar->GetParent()) FreeAndNil(FHScrollBar);
  if (FVScrollBar && !FVScrollBar->GetParent()) FreeAndNil(FVScrollBar);
  FreeAndNil(FLookAndFeel);
  FreeAndNil(FCanvas);
}

// A bar that lies on the parent can be freed before the list box. Clearing its pointer here is
// what makes the null tests elsewhere valid.
void TkxCustomInnerListBox::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  if (AComponent == FHScrollBar) FHScrollBar = nullptr;
  if (AComponent == FVScrollBar) FVScrollBar = nullptr;
}

void TkxCustomInnerListBox::HandleLookAndFeelChange(TkxLookAndFeel*, TkxLookAndFeelValues) {
  // Without a window there is nothing to repaint.
  if (HandleAllocated()) Invalidate();
}

void TkxCustomInnerListBox::DefaultHandler(TMessage& AMessage) {
  // The container sees the message first, and true from it ends the handling.
  if (FContainer && FContainer->InnerControlDefaultHandler(AMessage)) return;
  inherited::DefaultHandler(AMessage);
}

// Tests the four corners against the list box's size. In a box of 100 by 50, an item at (0, 40,
// 100, 56) counts as visible through its top left corner; one at (0, 60, 100, 76) does not.
bool TkxCustomInnerListBox::ItemVisible(int AIndex) {
  const TRect r = ItemRect(AIndex), bounds(0, 0, GetWidth(), GetHeight());
  for (TPoint p : {r.TopLeft(), TPoint(r.Right, r.Top), TPoint(r.Left, r.Bottom), r.BottomRight()})
    if (bounds.Contains(p)) return true;
  return false;
}

// --- input ---------------------------------------------------------------------------------------

// The handlers raised on the way may free the list box with its container.
void TkxCustomInnerListBox::Click() {
  detail::component_watch self(this);
  inherited::Click();
  if (!self.alive()) return;
  // The vertical bar counts in items, so its position is the top index, which the click may have
  // changed by scrolling.
  if (FVScrollBar) FVScrollBar->SetPosition(GetTopIndex());
  if (FContainer) FContainer->Click();
}

void TkxCustomInnerListBox::DblClick() {
  detail::component_watch self(this);
  inherited::DblClick();
  if (self.alive() && FContainer) FContainer->DblClick();
}

void TkxCustomInnerListBox::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::component_watch self(this);
  inherited::MouseDown(AButton, AShift, X, Y);
  if (!self.alive() || !FContainer) return;
  // The flag is up just while the container handles this press, which lets its code tell a press
  // in the inner control from one of its own.
  detail::owned_flag_scope innerDown(FContainer, FContainer->FInnerControlMouseDown, true);
  // Shifts the point into the container's coordinates: with the list box at (2, 3), a press at
  // (10, 5) becomes (12, 8).
  FContainer->MouseDown(AButton, AShift, X + GetLeft(), Y + GetTop());
}

void TkxCustomInnerListBox::MouseMove(TShiftState AShift, int X, int Y) {
  detail::component_watch self(this);
  inherited::MouseMove(AShift, X, Y);
  if (self.alive() && FContainer) FContainer->MouseMove(AShift, X + GetLeft(), Y + GetTop());
}

void TkxCustomInnerListBox::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::component_watch self(this);
  inherited::MouseUp(AButton, AShift, X, Y);
  if (self.alive() && FContainer) FContainer->MouseUp(AButton, AShift, X + GetLeft(), Y + GetTop());
}

void TkxCustomInnerListBox::DragOver(TObject* ASource, int X, int Y, TDragState AState, bool& AAccept) {
  // Unlike the mouse events, a drag goes to one side alone: the list box's own drag handling runs
  // when there is no container.
  if (FContainer)
    FContainer->DragOver(ASource, X + GetLeft(), Y + GetTop(), AState, AAccept);
  else
    inherited::DragOver(ASource, X, Y, AState, AAccept);
}

void TkxCustomInnerListBox::DragDrop(TObject* ASource, int X, int Y) {
  if (FContainer)
    FContainer->DragDrop(ASource, X + GetLeft(), Y + GetTop());
  else
    inherited::DragDrop(ASource, X, Y);
}

bool TkxCustomInnerListBox::DoMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos) {
  detail::component_watch self(this);
  // The wheel position is passed on unshifted, unlike X and Y of the mouse events. The list box
  // scrolls by itself only if the container returns false.
  if (FContainer && FContainer->DoMouseWheel(AShift, AWheelDelta, AMousePos)) return true;
  // A wheel the container's handler ended the list box with is taken.
  if (!self.alive()) return true;
  return inherited::DoMouseWheel(AShift, AWheelDelta, AMousePos);
}

void TkxCustomInnerListBox::MouseLeave() {
  detail::component_watch self(this);
  inherited::MouseLeave();
  if (self.alive() && FContainer) FContainer->ShortRefreshContainer(true);
}

// A key whose handler freed the list box comes back as 0.
void TkxCustomInnerListBox::KeyDown(WORD& AKey, TShiftState AShift) {
  detail::component_watch self(this);
  // The container may set the key to 0 to consume it, and the list box then never acts on it.
  if (FContainer) FContainer->KeyDown(AKey, AShift);
  if (!self.alive()) AKey = 0;
  if (AKey != 0) inherited::KeyDown(AKey, AShift);
}

void TkxCustomInnerListBox::KeyUp(WORD& AKey, TShiftState AShift) {
  // The release of Tab is cleared before the container is called, so neither side sees it as a
  // Tab.
  if (AKey == VK_TAB) AKey = 0;
  detail::component_watch self(this);
  if (FContainer) FContainer->KeyUp(AKey, AShift);
  if (!self.alive()) AKey = 0;
  if (AKey != 0) inherited::KeyUp(AKey, AShift);
}

void TkxCustomInnerListBox::KeyPress(char16_t& AKey) {
  // Tab must not become part of the search text. The container and OnKeyPress are still called,
  // but with 0.
  if (AKey == u'\t') AKey = 0;
  detail::component_watch self(this);
  if (FContainer) FContainer->KeyPress(AKey);
  // Enter is shown to the container and then dropped, before OnKeyPress and the search.
  if (AKey == u'\r') AKey = 0;
  if (self.alive()) InvokeEvent(GetOnKeyPress(), this, AKey);
  if (!self.alive()) AKey = 0;
  // A freed list box has left the key at 0, so this call is made on a living one.
  if (AKey != 0) ApplyAutoComplete(AKey);
}

void TkxCustomInnerListBox::ApplyAutoComplete(char16_t& AKey) {
  if (!GetAutoComplete()) return;
  const ULONGLONG now = GetTickCount64();
  // A pause of at least the delay starts a new search text. With a delay of 500, a key 400 ms
  // after the last one extends the filter and a key 500 ms after it starts afresh.
  if (now - FPrevKeyPressTime >= GetAutoCompleteDelay()) FAutoCompleteFilter.clear();
  FPrevKeyPressTime = now;
  if (AKey == u'\b') {
    // A character is one code unit or a surrogate pair: both go together.
    std::size_t n = FAutoCompleteFilter.size();
    if (n > 0) {
      --n;
      // With the filter "a" D83D DE00, n goes from 3 to 2, the pair is found at 1 and 2, and n
      // ends at 1, leaving "a".
      if (n > 0 && is_low_surrogate(FAutoCompleteFilter[n]) && is_high_surrogate(FAutoCompleteFilter[n - 1])) --n;
      FAutoCompleteFilter.resize(n);
    }
  } else if (is_high_surrogate(AKey)) {
    MSG msg;
    FAutoCompleteFilter += AKey;
    // The low half follows as a WM_CHAR of its own. It is taken from the queue now so that the
    // search runs on the whole pair and the half does not come back as a separate key.
    if (HandleAllocated() && PeekMessageW(&msg, GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE))
      FAutoCompleteFilter += static_cast<char16_t>(msg.wParam);
    AKey = 0;
  } else if (AKey != 0) {
    FAutoCompleteFilter += AKey;
  }
  int index = -1;
  // Reached when Backspace has removed the last character: the selection returns to the first
  // item.
  if (FAutoCompleteFilter.empty()) {
    SetItemIndex(0);
    Click();
  } else {
    // A virtual list holds no strings for Windows to search, so the match is asked of DoFindData.
    // LB_FINDSTRING with -1 searches from the first item for one that begins with the filter.
    if (GetStyle() == lbVirtual || GetStyle() == lbVirtualOwnerDraw)
      index = DoFindData(FAutoCompleteFilter);
    else
      index = static_cast<int>(SendMessageW(GetHandle(), LB_FINDSTRING, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(FAutoCompleteFilter.c_str())));
    // Without a match the selection stays, and the filter keeps what was typed.
    if (index >= 0) {
      if (GetMultiSelect()) {
        ClearSelection();
        SendMessageW(GetHandle(), LB_SELITEMRANGE, TRUE, MAKELPARAM(index, index));
      }
      SetItemIndex(index);
      // Setting the index from code raises no click, so it is raised here. Its handlers may free
      // the list box, which is why just the caller's AKey is used from here on.
      Click();
    }
  }
  // Other characters are consumed, or the native list box would run its own search for them as
  // well.
  if (AKey != u'\b' && AKey != u'\r' && AKey != 27) AKey = 0;
}

// --- the own scroll bars -------------------------------------------------------------------------

void TkxCustomInnerListBox::PlaceScrollBar(TkxScrollBar* ABar, LONG AObjectId, int ABarKind) {
  if (!ABar) return;
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  bool visible = false;
  // The native bar is the source: if it is hidden or off screen, the own bar is hidden as well.
  if (GetParent() && kxQueryScrollBarInfo(GetHandle(), AObjectId, info) &&
      !(info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN))) {
    ABar->SetEnabled(!(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) && GetParent()->GetEnabled());
    // The native rectangle is in screen coordinates, while the own bar is a sibling of the list
    // box and needs the parent's.
    TPoint topLeft = GetParent()->ScreenToClient({info.rcScrollBar.left, info.rcScrollBar.top});
    const int width = info.rcScrollBar.right - info.rcScrollBar.left;
    const int height = info.rcScrollBar.bottom - info.rcScrollBar.top;
    ABar->SetBounds(topLeft.X, topLeft.Y, width, height);
    // The bar must start inside the parent and be no larger than the list box.
    visible = topLeft.X >= 0 && topLeft.Y >= 0 && width <= GetWidth() && height <= GetHeight();
  }
  if (visible) {
    // Giving the bar a parent can lead back into SetExternalScrollBarsParameters; the count makes
    // that nested call return at once.
    ++FScrollBarsLockCount;
    ABar->SetParent(GetParent());
    --FScrollBarsLockCount;
    ABar->SetCtl3D(false);
    ABar->BringToFront();
  } else {
    ABar->SetBounds(0, 0, 0, 0);
  }
  ABar->SetVisible(visible);
  if (!visible) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  GetScrollInfo(GetHandle(), ABarKind, &si);
  // The page is held to the maximum: a range of 0 to 9 with a page of 10 is passed on with a page
  // of 9.
  ABar->SetScrollParams(si.nMin, si.nMax, si.nPos, std::min<int>(static_cast<int>(si.nPage), si.nMax));
}

void TkxCustomInnerListBox::SetExternalScrollBarsParameters() {
  // Calls made while redrawing is locked are dropped, since WM_SETREDRAW places the bars when it
  // unlocks.
  if (IsInnerDestroying() || FScrollBarsLockCount > 0 || !kxCanUseOwnScrollBars() || FIsRedrawLocked ||
      !HandleAllocated())
    return;
  // Stops WM_NCCALCSIZE from starting another placement. Restoring the saved value, rather than
  // false, keeps the flag up for an outer call.
  const bool saved = std::exchange(FScrollBarsCalculating, true);
  PlaceScrollBar(FHScrollBar, OBJID_HSCROLL, SB_HORZ);
  PlaceScrollBar(FVScrollBar, OBJID_VSCROLL, SB_VERT);
  FScrollBarsCalculating = saved;
}

TRect TkxCustomInnerListBox::CalcSizeGripBounds() {
  if (!FHScrollBar || !FVScrollBar || !FHScrollBar->GetVisible() || !FVScrollBar->GetVisible()) return {};
  // The bars' positions are the parent's, so the list box's own are taken off. With the list box
  // at (2, 2), a vertical bar at left 105 and a horizontal one at top 85, both 17 thick, the
  // square is (103, 83, 120, 100).
  const int left = FVScrollBar->GetLeft() - GetLeft(), top = FHScrollBar->GetTop() - GetTop();
  return {left, top, left + FVScrollBar->GetWidth(), top + FHScrollBar->GetHeight()};
}

void TkxCustomInnerListBox::PaintSizeGrip() {
  if (FContainer) kxFillInnerControlArea(FContainer, CalcSizeGripBounds());
}

void TkxCustomInnerListBox::HScrollHandler(TObject*, TScrollCode AScrollCode, int& AScrollPos) {
  // Calls the native procedure directly, past WndProc, so this scroll does not place the bars
  // again while one of them is being used.
  CallWindowProcW(reinterpret_cast<WNDPROC>(GetDefWndProc()), GetHandle(), WM_HSCROLL,
                  MAKEWPARAM(static_cast<WORD>(AScrollCode), static_cast<WORD>(AScrollPos)),
                  reinterpret_cast<LPARAM>(FHScrollBar ? FHScrollBar->GetHandle() : nullptr));
  // The list box may have stopped short of the requested position, so the bar takes the one
  // reached.
  AScrollPos = GetScrollPos(GetHandle(), SB_HORZ);
}

void TkxCustomInnerListBox::VScrollHandler(TObject*, TScrollCode AScrollCode, int& AScrollPos) {
  // Lines and the thumb go through the top index because WM_VSCROLL carries just 16 bits of
  // position: 70000 would arrive as 4464. The other codes, such as pages, need no position and go
  // to the native procedure.
  switch (AScrollCode) {
  case scLineUp:
    SetTopIndex(GetTopIndex() - 1);
    break;
  case scLineDown:
    SetTopIndex(GetTopIndex() + 1);
    break;
  case scPosition:
  case scTrack:
    SetTopIndex(AScrollPos);
    break;
  default:
    CallWindowProcW(reinterpret_cast<WNDPROC>(GetDefWndProc()), GetHandle(), WM_VSCROLL,
                    MAKEWPARAM(static_cast<WORD>(AScrollCode), static_cast<WORD>(AScrollPos)),
                    reinterpret_cast<LPARAM>(FVScrollBar ? FVScrollBar->GetHandle() : nullptr));
    break;
  }
  AScrollPos = GetScrollPos(GetHandle(), SB_VERT);
}

void TkxCustomInnerListBox::DrawItemMessage(TMessage& AMessage) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(AMessage.LParam);
  const TOwnerDrawState state = OwnerDrawStateOf(item->itemState);
  const int index = static_cast<int>(item->itemID);
  const TRect r(item->rcItem);
  TCanvas* canvas = GetCanvas();
  canvas->Lock();
  canvas->SetHandle(item->hDC);
  canvas->SetFont(GetFont());
  canvas->SetBrush(GetBrush());
  // Windows sends item -1 for an empty list; it gets the plain background below and no highlight.
  if (index >= 0 && state.Contains(odSelected)) {
    canvas->GetBrush()->SetColor(clHighlight);
    canvas->GetFont()->SetColor(clHighlightText);
  }
  // An item's drawing handler may free the list, and its canvas with it.
  struct give_back {
    TCanvas* Canvas;
    detail::component_watch List;
    ~give_back() {
      if (!List.alive()) return;
      Canvas->SetHandle(nullptr);
      Canvas->Unlock();
    }
  } guard{canvas, detail::component_watch(this)};
  if (index >= 0)
    DrawItem(index, r, state);
  else
    canvas->FillRect(r);
  if (!guard.List.alive()) return;
  // With an OnDrawItem handler DrawsFocusRect returns false, which leaves the focus mark to that
  // handler.
  if (state.Contains(odFocused) && DrawsFocusRect()) canvas->DrawFocusRect(r);
  AMessage.Result = 1;
}

// The container is what gets dragged, so the list box's own automatic drag is off for the click.
void TkxCustomInnerListBox::HandleLButtonDownWithDrag(TMessage& AMessage) {
  const TWMMouse& mouse = AsRecord<TWMMouse>(AMessage);
  const bool shift = (mouse.Keys & MK_SHIFT) != 0;
  const bool ctrl = (mouse.Keys & MK_CONTROL) != 0;
  const TPoint p(mouse.XPos, mouse.YPos);
  // In automatic mode the inherited handling would start dragging the list box itself. Each way
  // out that leaves the list box alive has to restore the mode.
  SetDragMode(dmManual);
  try {
    if (GetMultiSelect() && (!shift || ctrl)) {
      const int item = ItemAtPos(p, true);
      // Pressing an item that is already selected drags at once. The press is kept from the native
      // list box, which would otherwise reduce the selection to that item before the drag.
      if (item >= 0 && GetSelected(item)) {
        FContainer->BeginDrag(false, -1);
        SetDragMode(dmAutomatic);
        return;
      }
    }
    detail::component_watch self(this);
    // The press's handlers may free the list box with its container, or run a modal loop that takes
    // the release: a drag begun then would wait for a release that has come, and take the next press.
    const bool held = GetKeyState(VK_LBUTTON) < 0;
    inherited::WndProc(AMessage);
    if (!self.alive()) return;
    const bool released = held && GetKeyState(VK_LBUTTON) >= 0;
    // With several items selectable, Ctrl or Shift means the press was changing the selection, so
    // no drag follows.
    if (!(GetMultiSelect() && (ctrl || shift)) && FContainer && !FContainer->Dragging() && !released)
      FContainer->BeginDrag(false, -1);
    if (!self.alive()) return;
  } catch (...) {
    SetDragMode(dmAutomatic);
    throw;
  }
  SetDragMode(dmAutomatic);
}

void TkxCustomInnerListBox::WndProc(TMessage& AMessage) {
  if (FContainer && FContainer->InnerControlMenuHandler(AMessage)) return;
  switch (AMessage.Msg) {
  case WM_GETDLGCODE:
    inherited::WndProc(AMessage);
    if (FContainer) {
      AMessage.Result |= DLGC_WANTCHARS;
      // Tab is claimed while Ctrl is up, which leaves Ctrl+Tab to the form.
      if (GetKeyState(VK_CONTROL) >= 0) AMessage.Result |= DLGC_WANTTAB;
    }
    return;
  case WM_SETREDRAW:
    FIsRedrawLocked = AMessage.WParam == 0;
    inherited::WndProc(AMessage);
    if (!FIsRedrawLocked) SetExternalScrollBarsParameters();
    return;
  case WM_NCCALCSIZE:
    inherited::WndProc(AMessage);
    // Native bars appear and vanish as the frame is calculated, so the own ones follow here,
    // unless a placement caused the calculation.
    if (!FScrollBarsCalculating) SetExternalScrollBarsParameters();
    return;
  case WM_KILLFOCUS:
  case WM_SETFOCUS: {
    // The container's OnEnter or OnExit may free it with the list box.
    detail::component_watch self(this);
    inherited::WndProc(AMessage);
    // On WM_SETFOCUS, WParam is the window that lost the focus. If that is the container, the
    // focus has just moved inward and nothing changed for the container as a whole.
    if (self.alive() && FContainer && !IsInnerDestroying() && !FContainer->GetComponentState().Contains(csDestroying) &&
        (AMessage.Msg == WM_KILLFOCUS || !FContainer->HandleAllocated() ||
         reinterpret_cast<HWND>(AMessage.WParam) != FContainer->GetHandle()))
      FContainer->NotifyFocusChanged();
    return;
  }
  case WM_NCPAINT:
    inherited::WndProc(AMessage);
    PaintSizeGrip();
    return;
  case WM_PRINT:
    if (AMessage.LParam & PRF_NONCLIENT) {
      PaintSizeGrip();
      // With the flag cleared the native frame and its bars are not printed over the square just
      // filled.
      AMessage.LParam &= ~static_cast<LPARAM>(PRF_NONCLIENT);
    }
    inherited::WndProc(AMessage);
    return;
  case WM_PRINTCLIENT:
    DefaultHandler(AMessage);
    return;
  case CN_DRAWITEM:
    DrawItemMessage(AMessage);
    return;
  case WM_LBUTTONDOWN:
    if (FContainer && GetDragMode() == dmAutomatic && !GetComponentState().Contains(csDesigning)) {
      HandleLButtonDownWithDrag(AMessage);
      return;
    }
    inherited::WndProc(AMessage);
    return;
  case WM_WINDOWPOSCHANGED: {
    // OnResize may free the list box or its container.
    detail::component_watch self(this);
    inherited::WndProc(AMessage);
    if (!self.alive()) return;
    SetExternalScrollBarsParameters();
    if (const TRect grip = CalcSizeGripBounds(); !grip.IsEmpty()) {
      // Only the square between the bars: the rest of the frame is as it was.
      RECT window{};
      // WM_NCPAINT takes its region in screen coordinates: with the window at (300, 200), a square
      // of (103, 83, 120, 100) becomes (403, 283, 420, 300).
      GetWindowRect(GetHandle(), &window);
      HRGN region = CreateRectRgn(window.left + grip.Left, window.top + grip.Top, window.left + grip.Right,
                                  window.top + grip.Bottom);
      SendMessageW(GetHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
      DeleteObject(region);
    }
    return;
  }
  // These can change the range or position of the native bars, so the own bars are read again
  // afterwards.
  case WM_HSCROLL:
  case WM_VSCROLL:
  case WM_MOUSEWHEEL:
  case LB_ADDSTRING:
  case LB_INSERTSTRING:
  case LB_DELETESTRING:
  case LB_RESETCONTENT:
  case LB_SETCURSEL:
  case LB_SETHORIZONTALEXTENT:
  case LB_SETTOPINDEX:
  case LB_SETCARETINDEX:
  case 0xB025: {
    // The wheel reaches the container's handlers, which may free it with the list box.
    detail::component_watch self(this);
    inherited::WndProc(AMessage);
    if (self.alive()) SetExternalScrollBarsParameters();
    return;
  }
  default:
    inherited::WndProc(AMessage);
  }
}
