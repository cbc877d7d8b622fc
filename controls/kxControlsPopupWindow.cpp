/*
 * Places a borderless, stay-on-top form against an owner rectangle and hides it when it or the
 * application is deactivated. Popup drives the opening: it takes the owner's font, shifts the
 * children inside the border, computes the position and shows the form. Children carry the border
 * offset in their own coordinates, so the border setters take the old offset out before they store
 * a new value. Calls that can run user handlers are followed by a component_watch test, because
 * the form may have been freed meanwhile.
 */
#include "controls/kxControlsPopupWindow.h"

#include "controls/kxControlsRoutines.h"

KX_CLASS_INFO(TkxPopupWindow) {
  C.Message(WM_ACTIVATE, &TkxPopupWindow::WMActivate);
  C.Message(WM_ACTIVATEAPP, &TkxPopupWindow::WMActivateApp);
  C.Message(CM_VISIBLECHANGED, &TkxPopupWindow::CMVisibleChanged);
}

TkxPopupWindow::TkxPopupWindow(TComponent* AOwner) : TForm(AOwner) {
  TCustomForm::SetBorderStyle(bsNone);
  SetDefaultMonitor(dmDesktop);
  SetFormStyle(fsStayOnTop);
  FCanvas = NewObject<TkxCanvas>(TCustomForm::GetCanvas());
}

// The wrapper is freed first, while the form canvas it was made on still exists in the base class.
TkxPopupWindow::~TkxPopupWindow() { FreeAndNil(FCanvas); }

int TkxPopupWindow::FrameThickness() {
  switch (FBorderStyle) {
  case pbsUltraFlat:
  case pbsFlat:
    return 1;
  case pbs3D:
    return 2;
  default:
    return 0;
  }
}

// The side is ignored here, so all four sides match. With pbs3D and a border space of 3 each side
// takes 2 + 3 = 5 pixels.
int TkxPopupWindow::GetBorderExtent(int) { return FrameThickness() + FBorderSpace; }

TRect TkxPopupWindow::GetClientBounds() {
  TRect r = GetClientRect();
  r.Left += GetBorderExtent(0);
  r.Top += GetBorderExtent(1);
  r.Right -= GetBorderExtent(2);
  r.Bottom -= GetBorderExtent(3);
  return r;
}

TRect TkxPopupWindow::GetOwnerScreenBounds() {
  if (!FOwnerParent) return FOwnerBounds;
  return {FOwnerParent->ClientToScreen(FOwnerBounds.TopLeft()),
          FOwnerParent->ClientToScreen(FOwnerBounds.BottomRight())};
}

// Takes back one shift made by AdjustSizeToChildren. It reads the extent from the current fields,
// so a setter has to call it before storing the new value: with an old extent of 3, a child at 13
// returns to 10. The form keeps its size until the next adjustment.
void TkxPopupWindow::MoveChildrenOutOfBorder() {
  const int dx = GetBorderExtent(0), dy = GetBorderExtent(1);
  for (int i = 0; i < GetControlCount(); ++i) {
    TControl* child = GetControl(i);
    child->SetBounds(child->GetLeft() - dx, child->GetTop() - dy, child->GetWidth(), child->GetHeight());
  }
}

void TkxPopupWindow::SetBorderSpace(int AValue) {
  if (FBorderSpace == AValue) return;
  MoveChildrenOutOfBorder();
  FBorderSpace = AValue;
}

void TkxPopupWindow::SetBorderStyle(TkxPopupBorderStyle AValue) {
  if (FBorderStyle == AValue) return;
  MoveChildrenOutOfBorder();
  FBorderStyle = AValue;
}

// A child's OnResize may free the pop-up.
void TkxPopupWindow::AdjustSizeToChildren() {
  if (!FAdjustable) return;
  detail::component_watch self(this);
  const int left = GetBorderExtent(0), top = GetBorderExtent(1);
  int right = 0, bottom = 0;
  for (int i = 0; i < GetControlCount(); ++i) {
    TControl* child = GetControl(i);
    // The bounds are read before the shift, so right and bottom measure the children without the
    // border. A single child of 100 x 50 at the origin, with an extent of 2, moves to (2, 2) and
    // gives a form of 104 x 54.
    const TRect bounds = child->GetBoundsRect();
    right = std::max(right, bounds.Right);
    bottom = std::max(bottom, bounds.Bottom);
    child->SetBounds(bounds.Left + left, bounds.Top + top, bounds.Width(), bounds.Height());
    if (!self.alive()) return;
  }
  // Without children there is nothing to measure, so the form keeps its size instead of shrinking
  // to its border.
  if (GetControlCount() == 0) return;
  SetBounds(GetLeft(), GetTop(), left + right + GetBorderExtent(2), top + bottom + GetBorderExtent(3));
}

void TkxPopupWindow::ComputePopupPosition(TPoint& P) {
  // The alignments are copied because a flip holds for this computation alone; the properties keep
  // what the caller chose.
  TkxPopupAlignHorz alignHorz = FAlignHorz;
  TkxPopupAlignVert alignVert = FAlignVert;
  const TRect owner = GetOwnerScreenBounds();
  const int width = GetWidth(), height = GetHeight();
  // Picks the monitor whose work area counts. It follows the owner's edge that the pop-up is
  // aligned to, or the pop-up's own computed corner on a centred axis.
  TPoint monitorPoint;

  if (alignHorz == pahCenter) {
    P.X = (owner.Left + owner.Right - width) / 2;
    monitorPoint.X = P.X;
  }
  if (alignVert == pavCenter) {
    P.Y = (owner.Top + owner.Bottom - height) / 2;
    monitorPoint.Y = P.Y;
  }
  // A vertical pop-up lines its edge up with the owner's, a horizontal one stands wholly beside
  // it. Centre matches no branch, so the value computed above survives.
  auto place_horizontally = [&] {
    if (FDirection == pdVertical) {
      if (alignHorz == pahLeft) {
        P.X = owner.Left;
        monitorPoint.X = owner.Left;
      } else if (alignHorz == pahRight) {
        P.X = owner.Right - width;
        monitorPoint.X = owner.Right;
      }
    } else if (alignHorz == pahLeft) {
      P.X = owner.Left - width;
      monitorPoint.X = owner.Left;
    } else if (alignHorz == pahRight) {
      P.X = owner.Right;
      monitorPoint.X = owner.Right;
    }
  };
  auto place_vertically = [&] {
    if (FDirection == pdVertical) {
      if (alignVert == pavTop) {
        P.Y = owner.Top - height;
        monitorPoint.Y = owner.Top;
      } else if (alignVert == pavBottom) {
        P.Y = owner.Bottom;
        monitorPoint.Y = owner.Bottom;
      }
    } else if (alignVert == pavTop) {
      P.Y = owner.Top;
      monitorPoint.Y = owner.Top;
    } else if (alignVert == pavBottom) {
      P.Y = owner.Bottom - height;
      monitorPoint.Y = owner.Bottom;
    }
  };
  place_horizontally();
  place_vertically();

  const TRect work = WorkAreaAtPoint(monitorPoint);
  const int roomAbove = owner.Top - work.Top, roomBelow = work.Bottom - owner.Bottom;
  const int roomLeft = owner.Left - work.Left, roomRight = work.Right - owner.Right;
  if (FDirection == pdVertical) {
    // Flips only when the chosen side overflows and the other has more room; a tie goes to the
    // bottom. Example: owner from 900 to 920, height 200, work area 0 to 1040. Below, 920 + 200
    // passes 1040, and 120 pixels of room against 900 turn the pop-up upwards, to 700.
    if (alignVert == pavTop && P.Y < work.Top && roomBelow >= roomAbove)
      alignVert = pavBottom;
    else if (alignVert == pavBottom && P.Y + height > work.Bottom && roomBelow < roomAbove)
      alignVert = pavTop;
    place_vertically();
  } else {
    if (alignHorz == pahLeft && P.X < work.Left && roomRight >= roomLeft)
      alignHorz = pahRight;
    else if (alignHorz == pahRight && P.X + width > work.Right && roomRight < roomLeft)
      alignHorz = pahLeft;
    place_horizontally();
  }

  // A vertical pop-up moves up or down only when centred: below its owner it may reach past the
  // work area rather than cover the owner.
  if (FDirection == pdVertical || alignHorz == pahCenter) {
    // The left edge is corrected last, so a pop-up wider than the work area keeps its left side in
    // view.
    if (P.X + width > work.Right) P.X = work.Right - width;
    if (P.X < work.Left) P.X = work.Left;
  }
  if (FDirection == pdHorizontal || alignVert == pavCenter) {
    if (P.Y + height > work.Bottom) P.Y = work.Bottom - height;
    if (P.Y < work.Top) P.Y = work.Top;
  }
}

void TkxPopupWindow::InitPopup() {
  if (FOwnerParent) GetFont()->Assign(FOwnerParent->GetFont());
}

// The handlers raised on the way (OnResize of the pop-up and its children) may free the pop-up.
void TkxPopupWindow::Popup() {
  if (!FOwnerParent) return;
  detail::component_watch self(this);
  InitPopup();
  if (!self.alive()) return;
  AdjustSizeToChildren();
  if (!self.alive()) return;
  TPoint p;
  ComputePopupPosition(p);
  SetLeft(p.X);
  if (!self.alive()) return;
  // Computed again because setting the left edge can run handlers, and the size is read afresh for
  // the top.
  ComputePopupPosition(p);
  SetTop(p.Y);
  if (self.alive()) Show();
}

void TkxPopupWindow::CloseUp() { Hide(); }

// OnPaint may free the pop-up.
void TkxPopupWindow::Paint() {
  detail::component_watch self(this);
  TForm::Paint();
  if (self.alive()) DrawFrame();
}

void TkxPopupWindow::DrawFrame() {
  TRect r(0, 0, GetWidth(), GetHeight());
  switch (FBorderStyle) {
  case pbsUltraFlat:
    FCanvas->FrameRect(r, FFrameColor);
    break;
  case pbsFlat:
    FCanvas->DrawEdge(r, false, false);
    break;
  case pbs3D:
    FCanvas->DrawEdge(r, false, true);
    // The second edge lies one pixel further in, which makes up the thickness of 2 that
    // FrameThickness reports for pbs3D.
    r.Inflate(-1, -1);
    FCanvas->DrawEdge(r, false, false);
    break;
  default:
    break;
  }
}

// OnActivate and OnDeactivate may free the pop-up.
void TkxPopupWindow::WMActivate(TWMActivate& AMessage) {
  detail::component_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  // Deactivation leaves the remembered window alone, since WMActivateApp still needs it.
  if (!self.alive() || AMessage.Active == WA_INACTIVE) return;
  // On activation this is the window losing it, which may be null, for instance when it belongs to
  // another application.
  FPrevActiveWindow = AMessage.ActiveWindow;
  // The window the pop-up belongs to keeps looking active while the pop-up has the activation.
  if (FPrevActiveWindow) SendMessageW(FPrevActiveWindow, WM_NCACTIVATE, TRUE, 0);
}

void TkxPopupWindow::WMActivateApp(TWMActivateApp& AMessage) {
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  if (AMessage.Active) return;
  // Undoes the active look given in WMActivate, as the whole application is now in the background.
  // This comes before CloseUp, which hides the form.
  if (FPrevActiveWindow) SendMessageW(FPrevActiveWindow, WM_NCACTIVATE, FALSE, 0);
  CloseUp();
}

// OnDeactivate may free the pop-up.
void TkxPopupWindow::Deactivate() {
  detail::component_watch self(this);
  TForm::Deactivate();
  if (self.alive()) CloseUp();
}

// OnShow and OnHide may free the pop-up.
void TkxPopupWindow::CMVisibleChanged(TMessage& AMessage) {
  detail::component_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  if (self.alive()) NotifyPopupVisibleChanged();
}
