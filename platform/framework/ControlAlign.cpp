// Bounds, constraints, anchors, alignment, margins, padding and auto-sizing.

#include <algorithm>

#include "platform/framework/Controls.h"
#include "platform/rtl/RtlMath.h"

KX_CLASS_INFO(TSizeConstraints) {
  C.Property(u"MaxHeight", &TSizeConstraints::GetMaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
  C.Property(u"MaxWidth", &TSizeConstraints::GetMaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
  C.Property(u"MinHeight", &TSizeConstraints::GetMinHeight, &TSizeConstraints::SetMinHeight).Default(0);
  C.Property(u"MinWidth", &TSizeConstraints::GetMinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

KX_CLASS_INFO(TMargins) {
  C.Property(u"Left", &TMargins::GetLeft, &TMargins::SetLeft);
  C.Property(u"Top", &TMargins::GetTop, &TMargins::SetTop);
  C.Property(u"Right", &TMargins::GetRight, &TMargins::SetRight);
  C.Property(u"Bottom", &TMargins::GetBottom, &TMargins::SetBottom);
}

KX_CLASS_INFO(TPadding) {}

// --- size constraints ----------------------------------------------------------------------------

// A maximum below the minimum is raised to it, a minimum above the maximum lowers it: the last
// value set wins, and 0 means no limit.
void TSizeConstraints::SetMaxHeight(int AValue) {
  if (AValue == FMaxHeight) return;
  FMaxHeight = std::max(0, AValue);
  // With a minimum of 50, a maximum of 30 pulls the minimum down to 30. A negative value has
  // become 0 above, and 0 must skip this step, since it would otherwise wipe out the minimum.
  if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMinHeight = FMaxHeight;
  Change();
}

void TSizeConstraints::SetMaxWidth(int AValue) {
  if (AValue == FMaxWidth) return;
  FMaxWidth = std::max(0, AValue);
  if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMinWidth = FMaxWidth;
  Change();
}

void TSizeConstraints::SetMinHeight(int AValue) {
  if (AValue == FMinHeight) return;
  FMinHeight = std::max(0, AValue);
  // With a maximum of 30, a minimum of 50 lifts the maximum to 50. A maximum of 0 is no limit and
  // stays 0.
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
  Change();
}

void TSizeConstraints::SetMinWidth(int AValue) {
  if (AValue == FMinWidth) return;
  FMinWidth = std::max(0, AValue);
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
  Change();
}

void TSizeConstraints::Change() { InvokeEvent(FOnChange, this); }

void TSizeConstraints::AssignTo(TPersistent* ADest) {
  if (auto* dest = dynamic_cast<TSizeConstraints*>(ADest)) {
    // The fields are copied directly, so the four values arrive together and the setters do not
    // adjust one limit against another that is about to be replaced. One Change at the end
    // announces them.
    dest->FMinHeight = FMinHeight;
    dest->FMaxHeight = FMaxHeight;
    dest->FMinWidth = FMinWidth;
    dest->FMaxWidth = FMaxWidth;
    dest->Change();
    return;
  }
  TPersistent::AssignTo(ADest);
}

// --- margins and padding -----------------------------------------------------------------------------

TMargins::TMargins(TControl* AControl) : FControl(AControl) {}

// Padding starts at 0 on each side, whatever the inherited fields start with.
TPadding::TPadding(TControl* AControl) : TMargins(AControl) { SetBounds(0, 0, 0, 0); }

void TMargins::SetMargin(int& AField, int AValue) {
  if (AField == AValue) return;
  AField = AValue;
  Change();
}

void TMargins::SetBounds(int ALeft, int ATop, int ARight, int ABottom) {
  // The four sides are compared and stored as a group, so a new set raises one Change and an equal
  // one raises none.
  if (FLeft == ALeft && FTop == ATop && FRight == ARight && FBottom == ABottom) return;
  FLeft = ALeft;
  FTop = ATop;
  FRight = ARight;
  FBottom = ABottom;
  Change();
}

void TMargins::Change() { InvokeEvent(FOnChange, this); }

void TMargins::AssignTo(TPersistent* ADest) {
  if (auto* dest = dynamic_cast<TMargins*>(ADest)) {
    dest->SetBounds(FLeft, FTop, FRight, FBottom);
    return;
  }
  TPersistent::AssignTo(ADest);
}

TRect TMargins::InitDefaults(TMargins* AMargins) {
  // Without an object to ask, the margin is 3 on each side.
  int value = AMargins ? AMargins->DefaultValue() : 3;
  return TRect(value, value, value, value);
}

void TMargins::SetControlBounds(int ALeft, int ATop, int AWidth, int AHeight, bool AAligning) {
  if (!FControl) return;
  // FAligning decides whether SetBounds records the new bounds as the explicit ones. The old value
  // is put back on both paths, so a call made during an alignment does not end that state.
  bool saved = FControl->FAligning;
  FControl->FAligning = AAligning;
  try {
    // The rectangle passed in is the cell including margins. With margins of 3, a cell at (0, 0)
    // of 100 by 40 gives the control (3, 3) and 94 by 34. Without a parent the margins are not
    // applied.
    if (FControl->GetAlignWithMargins() && FControl->FParent)
      FControl->SetBounds(ALeft + FLeft, ATop + FTop, AWidth - (FLeft + FRight), AHeight - (FTop + FBottom));
    else
      FControl->SetBounds(ALeft, ATop, AWidth, AHeight);
  } catch (...) {
    FControl->FAligning = saved;
    throw;
  }
  FControl->FAligning = saved;
}

void TMargins::SetControlBounds(const TRect& ARect, bool AAligning) {
  SetControlBounds(ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), AAligning);
}

// --- bounds ----------------------------------------------------------------------------------------

bool TControl::CanResize(int& ANewWidth, int& ANewHeight) {
  bool result = true;
  // The handler can change the proposed size as well as refuse it through result.
  if (FOnCanResize) FOnCanResize(this, ANewWidth, ANewHeight, result);
  return result;
}

bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::ConstrainedResize(int& AMinWidth, int& AMinHeight, int& AMaxWidth, int& AMaxHeight) {
  if (FOnConstrainedResize) FOnConstrainedResize(this, AMinWidth, AMinHeight, AMaxWidth, AMaxHeight);
}

void TControl::DoConstrainedResize(int& ANewWidth, int& ANewHeight) {
  int minWidth = FConstraints->GetMinWidth();
  int minHeight = FConstraints->GetMinHeight();
  int maxWidth = FConstraints->GetMaxWidth();
  int maxHeight = FConstraints->GetMaxHeight();
  ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
  // The maximum is applied first and the minimum second, so the minimum wins if a handler returns
  // limits that cross. With a minimum of 50 and a maximum of 30, a width of 40 becomes 30 and then
  // 50.
  if (maxWidth > 0 && ANewWidth > maxWidth) ANewWidth = maxWidth;
  if (minWidth > 0 && ANewWidth < minWidth) ANewWidth = minWidth;
  if (maxHeight > 0 && ANewHeight > maxHeight) ANewHeight = maxHeight;
  if (minHeight > 0 && ANewHeight < minHeight) ANewHeight = minHeight;
}

bool TControl::DoCanResize(int& ANewWidth, int& ANewHeight) {
  bool result = CanResize(ANewWidth, ANewHeight);
  if (result) DoConstrainedResize(ANewWidth, ANewHeight);
  return result;
}

bool TControl::DoCanAutoSize(int& ANewWidth, int& ANewHeight) {
  // A control that fills its parent takes its size from there, so it does not size itself.
  return FAlign != alClient && CanAutoSize(ANewWidth, ANewHeight);
}

bool TControl::CheckNewSize(int& ANewWidth, int& ANewHeight) {
  // The work is done on copies, so a refused size leaves the caller's values untouched.
  int width = ANewWidth;
  int height = ANewHeight;
  if (!DoCanResize(width, height)) return false;
  if (FAutoSize) {
    int autoWidth = width;
    int autoHeight = height;
    if (DoCanAutoSize(autoWidth, autoHeight)) {
      // What auto-sizing asks for still has to meet the constraints.
      DoConstrainedResize(autoWidth, autoHeight);
      width = autoWidth;
      height = autoHeight;
    }
  }
  ANewWidth = width;
  ANewHeight = height;
  return true;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // A refusal drops the whole call, the new position included. Otherwise AWidth and AHeight now
  // hold the permitted size, which is what the comparison below must use.
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // The old area is invalidated while the fields still describe it, and as not opaque, so the
  // parent's background reappears there. The Invalidate after the change covers the new area.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  UpdateAnchorRules();
  // The explicit bounds are those set outside an alignment. SetAlign returns to them when the
  // control goes back to alNone, so sizes given by the parent must not overwrite them.
  if (!FAligning) {
    FExplicitLeft = FLeft;
    FExplicitTop = FTop;
    FExplicitWidth = FWidth;
    FExplicitHeight = FHeight;
  }
  Invalidate();
  Perform(WM_WINDOWPOSCHANGED);
  // The parent is asked to align again, because a changed child can shift its neighbours. If this
  // call comes from the parent's own pass, its raised FAlignLevel turns the request into a flag
  // and stops a recursion.
  RequestAlign();
  if (!GetComponentState().Contains(csLoading)) Resize();
}

void TControl::UpdateBoundsRect(const TRect& ARect) {
  // This just records bounds that are already in effect: no limits are checked, nothing is
  // repainted, no message is sent and the explicit bounds stay as they were.
  FLeft = ARect.Left;
  FTop = ARect.Top;
  FWidth = ARect.Width();
  FHeight = ARect.Height();
  UpdateAnchorRules();
}

void TControl::WMWindowPosChanged(TWMWindowPosChanged& AMessage) {
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

void TControl::SetAlign(TAlign AValue) {
  if (FAlign == AValue) return;
  TAlign old = FAlign;
  FAlign = AValue;
  // Each alignment anchors the control to the edges it follows.
  static const TAnchors anchorAlign[] = {{akLeft, akTop},
                                         {akLeft, akTop, akRight},
                                         {akLeft, akRight, akBottom},
                                         {akLeft, akTop, akBottom},
                                         {akRight, akTop, akBottom},
                                         {akLeft, akTop, akRight, akBottom},
                                         {akLeft, akTop}};
  // AValue is the index, so the rows must keep the order of TAlign. The field is written directly,
  // without the measuring that SetAnchors does.
  FAnchors = anchorAlign[AValue];
  // The size restored raises OnResize, whose handler may free the control.
  detail::component_watch self(this);
  if (old == alNone || AValue == alNone || old == alClient) {
    // Leaving an alignment restores the size the control had before it.
    if (AValue == alNone && !GetComponentState().Contains(csLoading) && FExplicitWidth > 0 &&
        FExplicitHeight > 0) {
      // Just the dimension the control chose itself comes back: for alLeft and alRight the width,
      // for alTop and alBottom the height. A control that filled its parent gets its position and
      // both dimensions back.
      if (old == alLeft || old == alRight)
        SetWidth(FExplicitWidth);
      else if (old == alTop || old == alBottom)
        SetHeight(FExplicitHeight);
      else if (old == alClient)
        SetBounds(FExplicitLeft, FExplicitTop, FExplicitWidth, FExplicitHeight);
    }
  }
  if (self.alive()) RequestAlign();
}

void TControl::SetAnchors(TAnchors AValue) {
  if (FAnchors == AValue) return;
  FAnchors = AValue;
  // While loading, the bounds may still change, so the measuring is left to Loaded.
  if (!GetComponentState().Contains(csLoading)) UpdateAnchorRules();
}

void TControl::SetAlignWithMargins(bool AValue) {
  if (GetAlignWithMargins() == AValue) return;
  if (AValue)
    FControlStyle.Include(csAlignWithMargins);
  else
    FControlStyle.Exclude(csAlignWithMargins);
  RequestAlign();
}

void TControl::SetAutoSize(bool AValue) {
  if (FAutoSize == AValue) return;
  FAutoSize = AValue;
  // Switching on fits the control at once; switching off keeps the size it has.
  if (AValue) AdjustSize();
}

void TControl::AdjustSize() {
  if (GetComponentState().Contains(csLoading)) return;
  // Passing the present bounds is not idle: CheckNewSize runs constraints and auto-sizing over
  // them and may return another size. If it does not, SetBounds stops at its comparison.
  SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::DoConstraintsChange(TObject*) { AdjustSize(); }

void TControl::DoMarginChange(TObject*) {
  if (GetAlignWithMargins()) RequestAlign();
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::UpdateAnchorRules() {
  // FAnchorMove is set while the parent places the control. The rules must survive such moves, or
  // each resize would measure from an already rounded result and the errors would add up.
  if (FAnchorMove || GetComponentState().Contains(csLoading)) return;
  if (FAnchors == TAnchors{akLeft, akTop}) {
    // A control held at the left and top needs no rule, and the zero size tells DoPosition to
    // leave it alone.
    FOriginalParentSize = TPoint(0, 0);
    return;
  }
  // X holds what the anchors need: the width for left and right together, the left edge for right
  // alone, otherwise the centre. At Left 50 and Width 100 that is 100, 50 or 50 + 50 = 100. Y
  // follows the same pattern.
  if (FAnchors.Contains(akRight))
    FAnchorRules.X = FAnchors.Contains(akLeft) ? FWidth : FLeft;
  else
    FAnchorRules.X = FLeft + FWidth / 2;
  if (FAnchors.Contains(akBottom))
    FAnchorRules.Y = FAnchors.Contains(akTop) ? FHeight : FTop;
  else
    FAnchorRules.Y = FTop + FHeight / 2;
  if (FParent) {
    TRect client = FParent->GetClientRect();
    FOriginalParentSize = TPoint(client.Right, client.Bottom);
  }
}

// --- the parent's side of alignment ------------------------------------------------------------------

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  // Calls nest, and just the last EnableAlign acts. It realigns once, however many requests were
  // noted meanwhile, and does nothing if there were none.
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
  if (GetComponentState().Contains(csDestroying)) return;
  if (FAlignLevel != 0 || GetComponentState().Contains(csLoading)) {
    // The request is remembered as a flag, for EnableAlign to act on when the level returns to 0.
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  // Placing a child calls SetBounds, which asks this parent to align again. The raised level turns
  // those calls into a flag while the pass runs.
  DisableAlign();
  // A control's OnResize, run as it takes its place, may free it, this control or the form.
  detail::component_watch self(this);
  try {
    TRect rect = GetClientRect();
    AlignControls(AControl, rect);
  } catch (...) {
    if (self.alive()) {
      FControlState.Exclude(csAlignmentNeeded);
      --FAlignLevel;
    }
    throw;
  }
  if (!self.alive()) return;
  // The placements of this pass have raised the flag themselves through RequestAlign. It is
  // cleared while the level is still raised, or each pass would call for another.
  FControlState.Exclude(csAlignmentNeeded);
  --FAlignLevel;
  if (FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::AdjustClientRect(TRect& ARect) {
  // Border and padding are taken off the area left for children. A client area of 200 by 100 with
  // a border of 2 and padding of 5 leaves (7, 7) to (193, 93).
  ARect.Inflate(-FBorderWidth, -FBorderWidth);
  ARect.Left += FPadding->GetLeft();
  ARect.Top += FPadding->GetTop();
  ARect.Right -= FPadding->GetRight();
  ARect.Bottom -= FPadding->GetBottom();
}

bool TWinControl::AlignWork() {
  for (auto* control : FControls)
    if (control->FAlign != alNone || control->FAnchors != TAnchors{akLeft, akTop}) return true;
  for (auto* control : FWinControls)
    if (control->FAlign != alNone || control->FAnchors != TAnchors{akLeft, akTop}) return true;
  return false;
}

namespace {

// The control nearest the edge comes first: ascending for top and left, descending by the far edge
// for bottom and right. Other alignments return false, so those controls keep the order of the
// child list.
bool InsertBefore(TControl* C1, TControl* C2, TAlign AAlign) {
  switch (AAlign) {
  case alTop:
    return C1->GetTop() < C2->GetTop();
  case alBottom:
    return C1->GetTop() + C1->GetHeight() >= C2->GetTop() + C2->GetHeight();
  case alLeft:
    return C1->GetLeft() < C2->GetLeft();
  case alRight:
    return C1->GetLeft() + C1->GetWidth() >= C2->GetLeft() + C2->GetWidth();
  default:
    return false;
  }
}

} // namespace

void TWinControl::AlignControls(TControl* AControl, TRect& ARect) {
  if (!AlignWork()) {
    ControlsAligned();
    if (FAutoSize) AdjustSize();
    return;
  }
  AdjustClientRect(ARect);
  std::vector<TControl*> list;
  // The control that asked may be freed by its OnResize as it takes its place.
  detail::component_watch self(this), asking(AControl);
  // The order decides who gets the space. Top and bottom take the full width, left and right share
  // the height that remains, and alClient gets the rest. The anchored controls of alNone come last
  // and do not use up ARect.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient, alCustom, alNone}) {
    DoAlign(align, ARect, asking.alive() ? AControl : nullptr, list);
    if (!self.alive()) return;
  }
  ControlsAligned();
  if (FAutoSize) AdjustSize();
}

void TWinControl::DoAlign(TAlign AAlign, TRect& ARect, TControl* AControl, std::vector<TControl*>& AList) {
  AList.clear();
  auto qualifies = [&](TControl* C) {
    // Hidden controls take no space, except at design time. With alNone they still qualify, so a
    // hidden control keeps its anchor distances and is in place when shown again.
    return C->FAlign == AAlign &&
           (AAlign == alNone || C->FVisible || C->GetComponentState().Contains(csDesigning));
  };
  // The asking control enters the list first. For top and left, others with an equal edge then
  // line up behind it, because InsertBefore wants a strictly smaller one.
  if (AControl && AControl->FParent == this && qualifies(AControl)) AList.push_back(AControl);
  for (int i = 0; i < GetControlCount(); ++i) {
    TControl* control = GetControl(i);
    if (control == AControl || !qualifies(control)) continue;
    auto it = AList.begin();
    while (it != AList.end() && !InsertBefore(control, *it, AAlign)) ++it;
    AList.insert(it, control);
  }
  detail::component_watch self(this);
  for (TControl* control : AList) {
    // One placed before may have freed this control or the next ones.
    if (!self.alive()) return;
    // The pointer is looked up before it is used, since it may be stale. The search compares
    // addresses only and does not touch the object.
    if (std::find(FControls.begin(), FControls.end(), control) == FControls.end() &&
        std::find(FWinControls.begin(), FWinControls.end(), control) == FWinControls.end())
      continue;
    DoPosition(control, AAlign, ARect);
  }
}

void TWinControl::DoPosition(TControl* AControl, TAlign AAlign, TRect& ARect) {
  TControl& c = *AControl;
  if (AAlign == alNone) {
    // An anchored control keeps its distances to the edges it is anchored to.
    if (c.FOriginalParentSize.X == 0 || c.FOriginalParentSize.Y == 0 || c.FAnchors == TAnchors{akLeft, akTop})
      return;
    TRect client = GetClientRect();
    int left = c.FLeft, top = c.FTop, width = c.FWidth, height = c.FHeight;
    // Say the parent was 300 wide at measuring and is now 400, with the control at Left 50 and
    // Width 100. Left and right anchors give width 400 - (300 - 100) = 200; right alone gives left
    // 400 - (300 - 50) = 150.
    if (c.FAnchors.Contains(akRight)) {
      if (c.FAnchors.Contains(akLeft))
        width = client.Right - (c.FOriginalParentSize.X - c.FAnchorRules.X);
      else
        left = client.Right - (c.FOriginalParentSize.X - c.FAnchorRules.X);
    } else if (!c.FAnchors.Contains(akLeft)) {
      // With neither side anchored, the centre keeps its relative place. Centre 100 of 300 becomes
      // 133 of 400, and half the width of 100 off it gives left 83.
      left = MulDiv(c.FAnchorRules.X, client.Right, c.FOriginalParentSize.X) - width / 2;
    }
    if (c.FAnchors.Contains(akBottom)) {
      if (c.FAnchors.Contains(akTop))
        height = client.Bottom - (c.FOriginalParentSize.Y - c.FAnchorRules.Y);
      else
        top = client.Bottom - (c.FOriginalParentSize.Y - c.FAnchorRules.Y);
    } else if (!c.FAnchors.Contains(akTop)) {
      top = MulDiv(c.FAnchorRules.Y, client.Bottom, c.FOriginalParentSize.Y) - height / 2;
    }
    // The flag keeps UpdateAnchorRules from replacing the original measurements during this move.
    // It is reset on both paths, but just while the control is alive.
    c.FAnchorMove = true;
    detail::component_watch placed(AControl);
    try {
      c.SetBounds(left, top, width, height);
    } catch (...) {
      if (placed.alive()) c.FAnchorMove = false;
      throw;
    }
    if (placed.alive()) c.FAnchorMove = false;
    return;
  }

  // The margins belong to the control's cell when it is aligned with them.
  bool withMargins = c.GetAlignWithMargins();
  int marginLeft = withMargins ? c.FMargins->GetLeft() : 0;
  int marginTop = withMargins ? c.FMargins->GetTop() : 0;
  int marginRight = withMargins ? c.FMargins->GetRight() : 0;
  int marginBottom = withMargins ? c.FMargins->GetBottom() : 0;
  // A cell takes the remaining extent in the direction it stretches and the control's own size
  // plus margins in the other. The own size also stands in when no space is left and the extent
  // has gone negative.
  int cellWidth = ARect.Right - ARect.Left;
  if (cellWidth < 0 || AAlign == alLeft || AAlign == alRight || AAlign == alCustom)
    cellWidth = c.FWidth + marginLeft + marginRight;
  int cellHeight = ARect.Bottom - ARect.Top;
  if (cellHeight < 0 || AAlign == alTop || AAlign == alBottom || AAlign == alCustom)
    cellHeight = c.FHeight + marginTop + marginBottom;
  int cellLeft = ARect.Left;
  int cellTop = ARect.Top;
  // The parent's OnAlignPosition may free the control, or this control with it.
  detail::component_watch placed(AControl);
  switch (AAlign) {
  case alTop:
    // The cell is cut off the remaining area before the control is placed. With Top 0, a height of
    // 30 and margins of 3, the cell is 36 high, the control sits at 3 and the next one starts at
    // 36.
    ARect.Top += cellHeight;
    break;
  case alBottom:
    ARect.Bottom -= cellHeight;
    // Bottom has just been moved up, so it is now the upper edge of the cell. alRight works the
    // same way with the left edge.
    cellTop = ARect.Bottom;
    break;
  case alLeft:
    ARect.Left += cellWidth;
    break;
  case alRight:
    ARect.Right -= cellWidth;
    cellLeft = ARect.Right;
    break;
  case alCustom: {
    int left = c.FLeft, top = c.FTop, width = c.FWidth, height = c.FHeight;
    CustomAlignPosition(AControl, left, top, width, height, ARect);
    if (!placed.alive()) return;
    // The handler's bounds are for the control itself. They are widened to a cell here because the
    // common code below takes the margins off again, which gives back exactly the values it chose.
    cellLeft = left - marginLeft;
    cellTop = top - marginTop;
    cellWidth = width + marginLeft + marginRight;
    cellHeight = height + marginTop + marginBottom;
    break;
  }
  default:
    break;
  }
  int newLeft = cellLeft + marginLeft;
  int newTop = cellTop + marginTop;
  int newWidth = cellWidth - marginLeft - marginRight;
  int newHeight = cellHeight - marginTop - marginBottom;
  DoAlignPosition(AControl, newLeft, newTop, newWidth, newHeight, ARect);
  if (!placed.alive()) return;
  // Both flags are needed during SetBounds: FAnchorMove protects the anchor rules and FAligning
  // the explicit bounds, so that the control's own size can be restored later.
  c.FAnchorMove = true;
  c.FAligning = true;
  try {
    c.SetBounds(newLeft, newTop, newWidth, newHeight);
  } catch (...) {
    if (placed.alive()) {
      c.FAnchorMove = false;
      c.FAligning = false;
    }
    throw;
  }
  if (!placed.alive()) return;
  c.FAnchorMove = false;
  c.FAligning = false;
  // A control held back by its constraints gives the space it did not take back to the others.
  if (c.FWidth != newWidth || c.FHeight != newHeight) {
    // ARect was reduced by the size proposed, so the difference is corrected. If an alTop control
    // was offered 30 but stays at 20, Top moves back by 10. A control that came out larger gives a
    // negative difference and takes more.
    switch (AAlign) {
    case alTop:
      ARect.Top -= newHeight - c.FHeight;
      break;
    case alBottom:
      ARect.Bottom += newHeight - c.FHeight;
      break;
    case alLeft:
      ARect.Left -= newWidth - c.FWidth;
      break;
    case alRight:
      ARect.Right += newWidth - c.FWidth;
      break;
    default:
      break;
    }
  }
}

void TWinControl::DoAlignPosition(TControl* AControl, int& ANewLeft, int& ANewTop, int& ANewWidth,
                                  int& ANewHeight, TRect& AAlignRect) {
  if (FOnAlignPosition)
    FOnAlignPosition(this, AControl, ANewLeft, ANewTop, ANewWidth, ANewHeight, AAlignRect);
}

void TWinControl::CustomAlignPosition(TControl* AControl, int& ANewLeft, int& ANewTop, int& ANewWidth,
                                      int& ANewHeight, TRect& AAlignRect) {
  if (FOnAlignPosition)
    FOnAlignPosition(this, AControl, ANewLeft, ANewTop, ANewWidth, ANewHeight, AAlignRect);
}

bool TWinControl::DoCanAutoSize(int& ANewWidth, int& ANewHeight) {
  if (FAlign == alClient) return false;
  bool any = false;
  TRect extent;
  for (int i = 0; i < GetControlCount(); ++i) {
    TControl* control = GetControl(i);
    if (!control->FVisible && !control->GetComponentState().Contains(csDesigning)) continue;
    // A child that fills this control has its size from it and cannot help to determine it.
    if (control->FAlign == alClient) continue;
    TRect bounds = control->GetBoundsRect();
    if (control->GetAlignWithMargins()) {
      bounds.Left -= control->FMargins->GetLeft();
      bounds.Top -= control->FMargins->GetTop();
      bounds.Right += control->FMargins->GetRight();
      bounds.Bottom += control->FMargins->GetBottom();
    }
    // Controls aligned along an edge count only across it.
    if (control->FAlign == alTop || control->FAlign == alBottom) bounds.Right = bounds.Left;
    // Left and right aligned children are stretched in height by this control, so their height
    // must not count, or it could never shrink again. The line above does the same for the width
    // of top and bottom ones.
    if (control->FAlign == alLeft || control->FAlign == alRight) bounds.Bottom = bounds.Top;
    if (!any) {
      extent = bounds;
      any = true;
    } else {
      extent.Left = std::min(extent.Left, bounds.Left);
      extent.Top = std::min(extent.Top, bounds.Top);
      extent.Right = std::max(extent.Right, bounds.Right);
      extent.Bottom = std::max(extent.Bottom, bounds.Bottom);
    }
  }
  // Without children that count, the proposed size is left to CanAutoSize.
  if (!any) return CanAutoSize(ANewWidth, ANewHeight);
  TRect client = GetClientRect();
  TRect adjusted = client;
  AdjustClientRect(adjusted);
  // This is the width that children cannot use: window frame, border and padding together. For a
  // Width of 200, a client width of 190 and 180 left after padding it is 10 + 10 = 20.
  int frameX = FWidth - client.Width() + (client.Width() - adjusted.Width());
  int frameY = FHeight - client.Height() + (client.Height() - adjusted.Height());
  int width = extent.Right - adjusted.Left + frameX - (adjusted.Left - client.Left);
  int height = extent.Bottom - adjusted.Top + frameY - (adjusted.Top - client.Top);
  // Children aligned along an edge keep their thickness only.
  int alignedHeight = 0, alignedWidth = 0;
  for (int i = 0; i < GetControlCount(); ++i) {
    TControl* control = GetControl(i);
    if (!control->FVisible) continue;
    // Controls along the same edge stack up, so their thicknesses are added. Two alTop children of
    // 30 need at least 60 plus frameY, even if their present positions overlap and the extent is
    // smaller.
    if (control->FAlign == alTop || control->FAlign == alBottom) alignedHeight += control->FHeight;
    if (control->FAlign == alLeft || control->FAlign == alRight) alignedWidth += control->FWidth;
  }
  width = std::max(width, alignedWidth + frameX);
  height = std::max(height, alignedHeight + frameY);
  if (!CanAutoSize(width, height)) return false;
  // The width of a top or bottom aligned control is set by its own parent, so just the height is
  // changed there, and the reverse holds for left and right. The results are written after
  // CanAutoSize agrees.
  if (FAlign != alTop && FAlign != alBottom) ANewWidth = width;
  if (FAlign != alLeft && FAlign != alRight) ANewHeight = height;
  return true;
}
