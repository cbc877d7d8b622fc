// A control's own scroll bars and size grip: which bars show, with what, where and how large.

#include "controls/kxControlsScrollBars.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "controls/kxControls.h"
#include "foundation/kxClassesBases.h"

namespace {

// The part of the parent's background picture under AControl, copied into its client area;
// false when the parent shows no picture.
bool copy_parent_background(TWinControl* AControl, HDC ADC) {
  // Only a parent that offers itself as a background provider and has a bitmap counts; otherwise
  // nothing is drawn and the caller must fill the area itself.
  auto* provider = dynamic_cast<IkxBackgroundProvider*>(AControl->GetParent());
  TkxBitmap* bitmap = provider ? provider->GetBackgroundBitmap() : nullptr;
  if (!bitmap) return false;
  TWinControl* owner = provider->GetBackgroundControl();
  // The picture is laid out in the coordinates of the control that owns it. When that is the
  // parent, or no owner is named, the control's own position is the source offset: a bar at (10,
  // 200) copies from (10, 200) on. Any other owner needs the way over screen coordinates.
  TPoint origin = owner == AControl->GetParent() || !owner ? AControl->GetBoundsRect().TopLeft()
                                                           : owner->ScreenToClient(AControl->ClientToScreen({0, 0}));
  const TRect client = AControl->GetClientRect();
  BitBlt(ADC, client.Left, client.Top, client.Width(), client.Height(), bitmap->GetCanvas()->GetHandle(), origin.X,
         origin.Y, SRCCOPY);
  return true;
}

// Without a window there is no order to change, and asking for the handle here would create one
// too early.
void bring_to_top(TWinControl* AControl) {
  if (AControl->HandleAllocated())
    SetWindowPos(AControl->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_DEFERERASE);
}

// The scroll-bar steps are 16-bit and positive: a larger page scrolls by the largest step there is.
TScrollBarInc scroll_step(int AValue) {
  // A step of 0 or less becomes 1, so a line or page click still moves the bar.
  return static_cast<TScrollBarInc>(std::clamp(AValue, 1, int(std::numeric_limits<TScrollBarInc>::max())));
}

// The number of positions from AMin to AMax, which for the whole Integer range exceeds an Integer.
std::int64_t range_length(int AMin, int AMax) { return std::int64_t(AMax) - AMin + 1; }

} // namespace

// --- the control's scroll bar --------------------------------------------------------------------

KX_CLASS_INFO(TkxControlScrollBar) {}

TkxControlScrollBar::TkxControlScrollBar(TComponent* AOwner) : TkxScrollBar(AOwner) {
  SetColor(clBtnFace);
  FControlStyle.Exclude(csFramed);
  // Keeps a hidden bar hidden in the designer as well, where the framework otherwise shows
  // invisible controls.
  FControlStyle.Include(csNoDesignVisible);
  SetTabStop(false);
  SetVisible(false);
}

TkxControlScrollBar::~TkxControlScrollBar() { kxNilObjectLinks(this); }

// Range and steps go in before the bar is shown, so it never appears with stale values. A bar
// about to be hidden keeps its last range and steps, and only its enabled state is taken over.
void TkxControlScrollBar::ApplyData() {
  if (Data.Visible) {
    SetScrollParams(Data.Min, Data.Max, Data.Position, Data.PageSize);
    SetSmallChange(Data.SmallChange);
    SetLargeChange(Data.LargeChange);
  }
  SetEnabled(Data.Enabled);
  if (GetVisible() != Data.Visible) {
    SetVisible(Data.Visible);
    // Perform runs the handler at once, so the window has followed the new visibility before the
    // caller goes on to place the bars.
    Perform(CM_SHOWINGCHANGED);
  }
}

void TkxControlScrollBar::DrawScrollBarBackground(TkxCanvas* ACanvas, const TRect& R) {
  if (!copy_parent_background(this, ACanvas->GetHandle())) inherited::DrawScrollBarBackground(ACanvas, R);
}

void TkxControlScrollBar::WndProc(TMessage& AMessage) {
  // A nonzero answer makes the designer pass mouse messages on to the bar, so it can be scrolled
  // at design time.
  if (AMessage.Msg == CM_DESIGNHITTEST) {
    AMessage.Result = 1;
    return;
  }
  if (AMessage.Msg == WM_LBUTTONDOWN) {
    // Moving the focus runs exit and enter handlers, and one of them may free this bar. The watch
    // tells, so that the inherited handler does not run on a destroyed object.
    detail::object_watch self(this);
    FocusParent();
    if (!self.alive()) return;
  }
  inherited::WndProc(AMessage);
}

void TkxControlScrollBar::FocusParent() {
  TWinControl* parent = GetParent();
  if (!parent) return;
  // A library control decides for itself whether a click on its bar takes the focus. For other
  // parents CanFocus is asked first, because SetFocus raises for a control that cannot take the
  // focus.
  if (auto* control = dynamic_cast<TkxControl*>(parent)) {
    if (control->FocusOnScrollBarClickAllowed()) control->SetFocus();
  } else if (parent->CanFocus()) {
    parent->SetFocus();
  }
}

void TkxControlScrollBar::SetZOrder(bool) { bring_to_top(this); }

// --- the size grip -------------------------------------------------------------------------------

KX_CLASS_INFO(TkxSizeGrip) { C.Message(WM_ERASEBKGND, &TkxSizeGrip::WMEraseBkgnd); }

TkxSizeGrip::TkxSizeGrip(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  FControlStyle.Include(csNoDesignVisible);
  FLookAndFeel = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(this));
  // The grip owns its look and feel and repaints whenever a value in it changes, including changes
  // passed down from the master that CreateScrollBars sets.
  FLookAndFeel->SetOnChanged(TkxLookAndFeelChangedEvent(this, &TkxSizeGrip::HandleLookAndFeelChanged));
}

TkxSizeGrip::~TkxSizeGrip() { FreeAndNil(FLookAndFeel); }

void TkxSizeGrip::HandleLookAndFeelChanged(TkxLookAndFeel*, TkxLookAndFeelValues) { Invalidate(); }

// Reports the background as erased without drawing. Paint covers the whole client area anyway, and
// a separate erase would flicker.
void TkxSizeGrip::WMEraseBkgnd(TWMEraseBkgnd& AMessage) { AMessage.Result = 1; }

void TkxSizeGrip::Paint() {
  TCanvas* canvas = GetCanvas();
  if (copy_parent_background(this, canvas->GetHandle())) return;
  TkxCustomLookAndFeelPainter* painter = FLookAndFeel->GetPainter();
  canvas->GetBrush()->SetColor(painter ? painter->DefaultSizeGripAreaColor() : clBtnFace);
  canvas->FillRect(GetClientRect());
}

// Like the bars, the grip ignores the requested direction and goes to the top.
void TkxSizeGrip::SetZOrder(bool) { bring_to_top(this); }

// --- the control's side --------------------------------------------------------------------------

void TkxControl::CreateScrollBars() {
  // FSizeGrip stands for the whole set: it is created last and cleared first, so a non-null grip
  // means that both bars exist too. The other methods rely on this when they test it alone.
  if (FSizeGrip) return;
  // The bars and the grip are created without an owner, so nothing but DestroyScrollBars frees
  // them.
  FHScrollBar = static_cast<TkxControlScrollBar*>(GetScrollBarClass(sbHorizontal).Create(nullptr));
  FHScrollBar->SetKind(sbHorizontal);
  FHScrollBar->SetOnScroll(TScrollEvent(this, &TkxControl::HandleScrollBarScroll));
  FVScrollBar = static_cast<TkxControlScrollBar*>(GetScrollBarClass(sbVertical).Create(nullptr));
  FVScrollBar->SetKind(sbVertical);
  FVScrollBar->SetOnScroll(TScrollEvent(this, &TkxControl::HandleScrollBarScroll));
  FSizeGrip = static_cast<TkxSizeGrip*>(GetSizeGripClass().Create(nullptr));
  FSizeGrip->GetLookAndFeel()->SetMasterLookAndFeel(FLookAndFeel);
  for (TControl* control : std::initializer_list<TControl*>{FHScrollBar, FVScrollBar, FSizeGrip}) {
    TControlStyle style = control->GetControlStyle();
    style.Include(csReplicatable);
    control->SetControlStyle(style);
  }
  FHScrollBar->GetLookAndFeel()->SetMasterLookAndFeel(FLookAndFeel);
  FVScrollBar->GetLookAndFeel()->SetMasterLookAndFeel(FLookAndFeel);
  // The registration has to be undone in DestroyScrollBars, or the system information object would
  // keep a pointer to this control.
  if (TqxSystemInfo* info = SystemInfoInstance()) info->AddListener(this);
}

void TkxControl::DestroyScrollBars() {
  if (!FSizeGrip) return;
  if (TqxSystemInfo* info = SystemInfoInstance()) info->RemoveListener(this);
  // The fields are cleared before anything is freed, so code that runs during the destruction
  // finds no bars instead of half-destroyed ones.
  TkxSizeGrip* grip = FSizeGrip;
  TkxControlScrollBar* vertical = FVScrollBar;
  TkxControlScrollBar* horizontal = FHScrollBar;
  FSizeGrip = nullptr;
  FVScrollBar = nullptr;
  FHScrollBar = nullptr;
  grip->Free();
  vertical->Free();
  horizontal->Free();
}

TkxControlScrollBarClass TkxControl::GetScrollBarClass(TScrollBarKind) { return TkxControlScrollBar::StaticClass(); }

TkxSizeGripClass TkxControl::GetSizeGripClass() { return TkxSizeGrip::StaticClass(); }

void TkxControl::AttachScrollBars() {
  // The parts can become child windows only once the control has a window of its own. Before that
  // the call does nothing and has to be repeated later.
  if (!FSizeGrip || !HandleAllocated()) return;
  for (TWinControl* control : std::initializer_list<TWinControl*>{FHScrollBar, FVScrollBar, FSizeGrip}) {
    control->SetParent(this);
    control->HandleNeeded();
  }
}

void TkxControl::HandleScrollBarScroll(TObject* ASender, TScrollCode AScrollCode, int& AScrollPos) {
  // One handler serves both bars; the sender's kind tells the direction.
  Scroll(static_cast<TkxScrollBar*>(ASender)->GetKind(), AScrollCode, AScrollPos);
}

void TkxControl::BringScrollBarsToFront() {
  if (!FSizeGrip) return;
  FHScrollBar->BringToFront();
  FVScrollBar->BringToFront();
  FSizeGrip->BringToFront();
}

bool TkxControl::HorzScrollBarShown() {
  if (!HasScrollBars() || !FHScrollBar) return false;
  // While the parameters are being calculated the pending state counts, not what is on screen.
  // This lets the loop in CalculateScrollBarsParams see the effect of its previous pass without
  // showing or hiding a window.
  return FCalculatingScrollBarsParams ? FHScrollBar->Data.Visible : FHScrollBar->GetVisible();
}

bool TkxControl::VertScrollBarShown() {
  if (!HasScrollBars() || !FVScrollBar) return false;
  return FCalculatingScrollBarsParams ? FVScrollBar->Data.Visible : FVScrollBar->GetVisible();
}

// The grip fills the corner that is left free only when both bars show. Both bars must exist when
// this is called.
bool TkxControl::IsSizeGripVisible() { return FHScrollBar->GetVisible() && FVScrollBar->GetVisible(); }

int TkxControl::GetMouseWheelScrollingKind() { return VertScrollBarShown() ? 2 : 0; }

// --- pending data ----------------------------------------------------------------------------------

void TkxControl::SetScrollBarInfo(TScrollBarKind AScrollBarKind, int AMin, int AMax, int AStep, int APage,
                                  int APos, bool AAllowShow, bool AAllowHide) {
  TkxControlScrollBar* bar = AScrollBarKind == sbHorizontal ? FHScrollBar : FVScrollBar;
  if (!bar) return;
  const TScrollStyle kind = AScrollBarKind == sbHorizontal ? ssHorizontal : ssVertical;
  TkxScrollBarData& data = bar->Data;
  // A bar shows only if the caller allows it and the control's FScrollBars setting includes its
  // direction.
  data.AllowShow = AAllowShow && (FScrollBars == kind || FScrollBars == ssBoth);
  data.AllowHide = AAllowHide;
  if (!data.AllowShow) {
    data.Visible = false;
    return;
  }
  // There is nothing to scroll when the range is empty, the page covers it or the position lies
  // before it. For 0 to 9 the length is 10, so a page of 10 already covers it. The bar then hides
  // or, if it may not hide, stays visible but disabled; the earlier range and steps are left in
  // the data.
  if (AMin > AMax || APage >= range_length(AMin, AMax) || APos < AMin) {
    data.Visible = !AAllowHide;
    if (!AAllowHide) data.Enabled = false;
    return;
  }
  data.Min = AMin;
  data.Max = AMax;
  data.Position = APos;
  data.PageSize = APage;
  data.SmallChange = scroll_step(AStep);
  data.LargeChange = scroll_step(APage);
  data.Enabled = true;
  data.Visible = true;
}

void TkxControl::CalculateScrollBarsParams() {
  // InitScrollBarsParameters may lead back here; the running calculation then simply goes on.
  if (FCalculatingScrollBarsParams) return;
  FCalculatingScrollBarsParams = true;
  try {
    // The search starts with both bars hidden, so a bar turns up only if the content needs it and
    // not because it was there before.
    FHScrollBar->Data.Visible = false;
    FVScrollBar->Data.Visible = false;
    bool horizontal, vertical;
    // A bar that appears takes room and can make the other one necessary. The passes therefore
    // repeat until one leaves both flags as it found them: if the first turns on the vertical bar,
    // a second runs with that bar counted.
    do {
      horizontal = HorzScrollBarShown();
      vertical = VertScrollBarShown();
      InitScrollBarsParameters();
    } while (horizontal != HorzScrollBarShown() || vertical != VertScrollBarShown());

    TkxScrollBarData& h = FHScrollBar->Data;
    TkxScrollBarData& v = FVScrollBar->Data;
    // Tells whether the content would fit if the other bar gave back its room. For a range of 0 to
    // 99, a page of 85 and a bar 17 wide, 102 covers the 100 positions. The sum makes sense only
    // where positions are pixels.
    auto fits_with_other = [this](TScrollBarKind AKind, const TkxScrollBarData& AData, int AOtherThickness) {
      return IsPixelScrollBar(AKind) &&
             std::int64_t(AData.PageSize) + AOtherThickness >= range_length(AData.Min, AData.Max);
    };
    // Two bars can keep each other alive, each needed only because the other takes up room. If
    // both may hide and both contents fit without them, both go.
    if (h.Visible && h.Enabled && h.AllowHide && v.Visible && v.Enabled && v.AllowHide &&
        fits_with_other(sbHorizontal, h, FVScrollBar->GetWidth()) &&
        fits_with_other(sbVertical, v, FHScrollBar->GetHeight())) {
      const TkxScrollBarData hData = h, vData = v;
      // The enlarged page now covers the range, so SetScrollBarInfo takes its hiding branch.
      SetScrollBarInfo(sbHorizontal, hData.Min, hData.Max, hData.SmallChange,
                       hData.PageSize + FVScrollBar->GetWidth(), hData.Position, hData.AllowShow, hData.AllowHide);
      SetScrollBarInfo(sbVertical, vData.Min, vData.Max, vData.SmallChange,
                       vData.PageSize + FHScrollBar->GetHeight(), vData.Position, vData.AllowShow, vData.AllowHide);
    }
  } catch (...) {
    // If the flag stayed set, every later calculation would return at once.
    FCalculatingScrollBarsParams = false;
    throw;
  }
  FCalculatingScrollBarsParams = false;
}

// --- recalculation -------------------------------------------------------------------------------

void TkxControl::RecalculateScrollBars() {
  if (!FSizeGrip) return;
  // Showing a bar changes the bounds, which can call this method again from within. Only the
  // outermost call records the starting visibility, so nested calls can tell when the search has
  // come full circle.
  const bool outermost = !FUpdatingScrollBars;
  if (outermost) {
    FInitialHScrollBarVisible = FHScrollBar->GetVisible();
    FInitialVScrollBarVisible = FVScrollBar->GetVisible();
  }
  const bool wasUpdating = FUpdatingScrollBars;
  FUpdatingScrollBars = true;
  // Restores the flags on every way out, exceptions included. Only the outermost call ends the
  // settled state, so the next recalculation starts afresh.
  struct restore {
    TkxControl* Control;
    bool Outermost, WasUpdating;
    ~restore() {
      if (Outermost) Control->FIsInitialScrollBarsParams = false;
      Control->FUpdatingScrollBars = WasUpdating;
    }
  } guard{this, outermost, wasUpdating};

  const bool horizontal = FHScrollBar->GetVisible();
  const bool vertical = FVScrollBar->GetVisible();
  if (!FIsInitialScrollBarsParams) {
    CalculateScrollBarsParams();
    // Back where the outermost call started: the bars would only flicker from here on, so the
    // one that changed stays, disabled, and the search stops.
    FIsInitialScrollBarsParams = !outermost && FHScrollBar->Data.Visible == FInitialHScrollBarVisible &&
                                 FVScrollBar->Data.Visible == FInitialVScrollBarVisible;
    // Say the vertical bar was hidden at the start, was then shown, and the nested calculation
    // wants it hidden again. That is the starting state, so the bar stays visible but disabled,
    // and further nested calls skip the calculation.
    if (FIsInitialScrollBarsParams) {
      for (auto [bar, initial] : {std::pair{FHScrollBar, FInitialHScrollBarVisible},
                                  std::pair{FVScrollBar, FInitialVScrollBarVisible}})
        if (bar->GetVisible() != initial) {
          bar->SetEnabled(false);
          bar->SetVisible(true);
        }
    } else {
      FHScrollBar->ApplyData();
      FVScrollBar->ApplyData();
    }
  }
  // A bar that came or went changes the client bounds, so the control is notified first. Placing
  // happens only in a call that changed neither bar, when the bounds are settled.
  if (FHScrollBar->GetVisible() != horizontal || FVScrollBar->GetVisible() != vertical) {
    NotifyBoundsChanged();
  } else {
    FSizeGrip->SetVisible(IsSizeGripVisible());
    SetScrollBarsBounds();
    if (ScrollBarsOnTop()) BringScrollBarsToFront();
  }
}

void TkxControl::RequestScrollBarsUpdate() {
  if (!CanUpdateScrollBars()) return;
  if (FScrollBarsLockCount < 1)
    RecalculateScrollBars();
  else
    FScrollBarsUpdateNeeded = true;
}

void TkxControl::LockScrollBars() {
  // Only the first lock clears the request; a nested one must not lose an update already asked
  // for.
  if (FScrollBarsLockCount == 0) FScrollBarsUpdateNeeded = false;
  ++FScrollBarsLockCount;
}

void TkxControl::UnlockScrollBars() {
  if (FScrollBarsLockCount <= 0) return;
  --FScrollBarsLockCount;
  // However many requests came in under the lock, one update follows. It goes through
  // RequestScrollBarsUpdate, so CanUpdateScrollBars is asked again at this point.
  if (FScrollBarsLockCount == 0 && FScrollBarsUpdateNeeded) RequestScrollBarsUpdate();
}

// --- placing -------------------------------------------------------------------------------------

void TkxControl::GetHScrollBarBounds(TRect& R) {
  R = GetClientBounds();
  // The bar lies directly below the client bounds: for (0, 0, 200, 100) and a height of 17 it gets
  // (0, 100, 200, 117).
  R.Top = R.Bottom;
  R.Bottom += FHScrollBar->GetHeight();
}

void TkxControl::GetVScrollBarBounds(TRect& R) {
  R = GetClientBounds();
  R.Left = R.Right;
  R.Right += FVScrollBar->GetWidth();
}

void TkxControl::GetSizeGripBounds(TRect& R) {
  // The corner takes its columns from the vertical bar and its rows from the horizontal one, so
  // both must already be in place. SetScrollBarsBounds therefore puts the grip last.
  R = {FVScrollBar->GetLeft(), FHScrollBar->GetTop(), FVScrollBar->GetLeft() + FVScrollBar->GetWidth(),
       FHScrollBar->GetTop() + FHScrollBar->GetHeight()};
}

void TkxControl::SetScrollBarsBounds() {
  TRect r;
  if (FHScrollBar->GetVisible()) {
    GetHScrollBarBounds(r);
    FHScrollBar->SetBoundsRect(r);
  }
  if (FVScrollBar->GetVisible()) {
    GetVScrollBarBounds(r);
    FVScrollBar->SetBoundsRect(r);
  }
  if (FSizeGrip->GetVisible()) {
    GetSizeGripBounds(r);
    FSizeGrip->SetBoundsRect(r);
  }
}

void TkxControl::UpdateScrollBarsState() {
  if (!HasScrollBars() || !FSizeGrip) return;
  if (FHScrollBar->GetVisible()) FHScrollBar->UpdateControlState();
  if (FVScrollBar->GetVisible()) FVScrollBar->UpdateControlState();
  if (FSizeGrip->GetVisible()) FSizeGrip->UpdateControlState();
}

void TkxControl::UpdateScrollBarsSizes(TMessage&) {
  if (!HasScrollBars() || !FSizeGrip) return;
  // Only the bars named here follow the system metrics; the other keeps its thickness.
  const TScrollStyle sized = GetSystemSizedScrollBars();
  bool changed = false;
  if (sized == ssHorizontal || sized == ssBoth) {
    const int height = GetSystemMetrics(SM_CYHSCROLL);
    changed = FHScrollBar->GetHeight() != height;
    FHScrollBar->SetHeight(height);
  }
  if (sized == ssVertical || sized == ssBoth) {
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    changed = changed || FVScrollBar->GetWidth() != width;
    FVScrollBar->SetWidth(width);
  }
  // The thickness enters into the layout, so the control is told, but only after a real change.
  if (changed) NotifyBoundsChanged();
}

// --- scrolling -----------------------------------------------------------------------------------

void TkxControl::ScrollContent(TkxDirection ADirection) {
  // A control without scroll bars can still scroll if it says its content can move that way.
  if (ADirection == dirNone || (!HasScrollBars() && !CanScrollContent(ADirection))) return;
  const TScrollBarKind kind = ADirection == dirLeft || ADirection == dirRight ? sbHorizontal : sbVertical;
  const TScrollCode code = ADirection == dirLeft || ADirection == dirUp ? scLineUp : scLineDown;
  TkxControlScrollBar* bar = kind == sbHorizontal ? FHScrollBar : FVScrollBar;
  int position = HasScrollBars() && bar ? bar->GetPosition() : 0;
  // Scrolling may run code that frees the control; Update is called only if it survived.
  detail::object_watch self(this);
  Scroll(kind, code, position);
  if (self.alive()) Update();
}

void TkxControl::ScrollWindow(int DX, int DY, const TRect* AScrollRect) {
  // A drag that ended over a control its handler freed told it no leave: only a drag going on counts.
  TDragObject* drag = kxDragObject == DragObject() ? kxDragObject : nullptr;
  // ScrollWindowEx moves the pixels on screen, and a visible drag image would be carried along and
  // leave traces. It is hidden meanwhile and shown again even after an exception.
  if (drag) drag->HideDragImage();
  try {
    ScrollWindowEx(GetHandle(), DX, DY, AScrollRect ? AScrollRect->AsRECT() : nullptr, nullptr, nullptr, nullptr,
                   SW_INVALIDATE | SW_ERASE);
  } catch (...) {
    if (drag) drag->ShowDragImage();
    throw;
  }
  if (drag) drag->ShowDragImage();
}
