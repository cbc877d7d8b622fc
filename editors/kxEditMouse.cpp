// The editor and the mouse: its buttons pressed, released and clicked as the view info's states
// change, the double click, the hints of the buttons, and the view info laid out anew for every
// mouse event with only the changed parts repainted.

#include <memory>

#include "controls/kxControlsRoutines.h"
#include "editors/kxEdit.h"
#include "foundation/kxClassesTimer.h"
#include "platform/framework/Forms.h"

namespace {

// Lets unique_ptr release framework objects through TObject::Free, also when an exception passes.
struct FreeEditObject {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};

} // namespace

// The result is a position among the laid-out buttons, not a ButtonIndex, and -1 means no button.
// Where bounds overlap, the first button wins.
int TkxCustomEdit::GetButtonIndexAt(const TPoint& P) {
  const std::vector<TkxEditButtonViewInfo*>& buttons = GetViewInfo()->ButtonsInfo;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->Bounds.Contains(P)) return static_cast<int>(i);
  return -1;
}

// The view data lives for this one calculation, while the view info handed to it belongs to the
// editor and stays.
void TkxCustomEdit::RecalculateViewInfo(const TPoint& P, TkxMouseButton AButton, bool AIsMouseEvent,
                                        TShiftState AShift) {
  std::unique_ptr<TkxCustomEditViewData, FreeEditObject> viewData(MakeViewData());
  viewData->Calculate(GetCanvas(), TRect{0, 0, GetWidth(), TControl::GetHeight()}, P, AButton, AShift, GetViewInfo(),
                      AIsMouseEvent);
}

void TkxCustomEdit::RefreshForCursor() {
  RecalculateViewInfo(CursorPosInControl(this), kxmbNone, false, KeyboardStateToShiftState());
}

void TkxCustomEdit::Paint() {
  if (IsPaintCopyDrawing())
    PaintCopy();
  else
    inherited::Paint();
}

// Lays out the view info for a mouse position, repaints what differs and, if needed, places the
// inner control and lays out again. False means that the editor was freed on the way and must not
// be touched.
bool TkxCustomEdit::RefreshViewInfo(const TPoint& P, TkxMouseButton AButton, TShiftState AShift,
                                    bool AIsMouseEvent) {
  // Without the mouse capture no button can still be held, so the remembered one is forgotten.
  if (!MouseCapture()) FCaptureButtonVisibleIndex = -1;
  TkxCustomEditViewInfo* viewInfo = GetViewInfo();
  std::unique_ptr<TkxCustomEditViewInfo, FreeEditObject> previous;
  // Only a mouse event takes a copy for comparison. Without one, previous is null and the inner
  // control is always placed anew below.
  if (AIsMouseEvent) {
    previous.reset(static_cast<TkxCustomEditViewInfo*>(GetViewInfoClass().Create()));
    previous->Assign(viewInfo);
  }
  // Must come before the calculation, which replaces the states that are to be kept.
  viewInfo->SaveButtonStates();
  // The calculation and the layout may raise a handler that frees the editor.
  const detail::component_watch self(this);
  RecalculateViewInfo(P, AButton, AIsMouseEvent, AShift);
  if (!self.alive()) return false;
  const TRect innerEditRect = IsEditClass() ? viewInfo->InnerEditRect : TRect{};
  // Repaint stands first in the condition, so it also runs when previous is null and the branch is
  // taken anyway.
  if (viewInfo->Repaint(this, innerEditRect, previous.get()) || !previous) {
    LockRefresh(true);
    try {
      AdjustInnerControlBounds();
    } catch (...) {
      // The lock is taken back only on a living editor; a freed one took its lock count with it.
      if (self.alive()) LockRefresh(false);
      throw;
    }
    if (!self.alive()) return false;
    LockRefresh(false);
    // Placing the inner control can change what the first calculation relied on, so the layout is
    // computed once more.
    RecalculateViewInfo(P, AButton, AIsMouseEvent, AShift);
    if (!self.alive()) return false;
    UpdateWindowRegion();
  }
  return true;
}

// Turns a change of the pressed button into events. If button 1 was pressed and is still the
// selected one, ButtonUp(1) is followed by its click; if the mouse has left it, SelectedButton
// differs and only ButtonUp(1) runs. A new press with none before it raises ButtonDown.
void TkxCustomEdit::ProcessViewInfoChanges() {
  TkxCustomEditViewInfo* viewInfo = GetViewInfo();
  if (viewInfo->PressedButton == viewInfo->LastPressedButton &&
      viewInfo->SelectedButton == viewInfo->LastSelectedButton)
    return;
  if (viewInfo->LastPressedButton != -1) {
    const int button = viewInfo->LastPressedButton;
    detail::object_watch self(this);
    ButtonUp(button);
    if (self.alive() && button == viewInfo->SelectedButton) DoButtonClick(button);
  } else if (viewInfo->PressedButton != -1) {
    ButtonDown(viewInfo->PressedButton);
  }
}

void TkxCustomEdit::HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::object_watch self(this);
  // A second left press while the timer runs is a double click, except over a button, where it
  // counts as another press.
  if (AButton == mbLeft && FDblClickTimer->GetEnabled()) {
    FDblClickTimer->SetEnabled(false);
    if (GetButtonIndexAt({X, Y}) == -1) DblClick();
    if (!self.alive()) return;
  }
  inherited::HandleMouseDown(AButton, AShift, X, Y);
  if (self.alive() && AButton == mbLeft && MouseCapture()) {
    const int index = GetButtonIndexAt({X, Y});
    // Remembered only if the press took hold: the mouse is captured and the button, looked up
    // after the inherited handling, is in the pressed state.
    if (index != -1 && GetViewInfo()->ButtonsInfo[index]->Data.State == ebsPressed)
      FCaptureButtonVisibleIndex = index;
  }
}

void TkxCustomEdit::HandleDblClick() {
  const TPoint p = CursorPosInControl(this);
  if (GetButtonIndexAt(p) == -1) {
    inherited::DblClick();
    return;
  }
  detail::object_watch self(this);
  // A double click on a button is replayed as a press and a click, so rapid clicking loses none.
  MouseDown(mbLeft, KeyboardStateToShiftState() + kxMouseButtonToShift(mbLeft), p.X, p.Y);
  if (self.alive()) Click();
}

void TkxCustomEdit::MarkModifiedAndClick() {
  SetModifiedAfterEnter(true);
  Click();
}

// The editor's own properties are told first, then those in force through a repository item,
// provided the first handler left the editor alive.
void TkxCustomEdit::NotifyClosePopup(TkxEditCloseUpReason AReason) {
  detail::object_watch self(this);
  InvokeEvent(FProperties->GetOnClosePopup(), this, AReason);
  if (self.alive() && FRepositoryItem) InvokeEvent(GetActiveProperties()->GetOnClosePopup(), this, AReason);
}

// A standalone editor always takes the wheel; an in-place one needs the property or the Ctrl key.
bool TkxCustomEdit::CanUseMouseWheel(TShiftState AShift) {
  return !IsInplace() || GetActiveProperties()->GetUseMouseWheel() || AShift.Contains(ssCtrl);
}

void TkxCustomEdit::DoButtonClick(int AButtonVisibleIndex) {
  const std::vector<TkxEditButtonViewInfo*>& buttons = GetViewInfo()->ButtonsInfo;
  if (AButtonVisibleIndex < 0 || AButtonVisibleIndex >= static_cast<int>(buttons.size())) return;
  // The action may lay the editor out anew.
  TkxEditButtonViewInfo* button = buttons[AButtonVisibleIndex];
  // Copied now, since the action may replace the button infos. Handlers receive this index, which
  // can differ from the position passed in.
  const int buttonIndex = button->ButtonIndex;
  // The action and each handler may free the editor.
  detail::object_watch self(this);
  if (TkxEditButtonActionLink* link = button->Data.ActionLink) link->Execute(this);
  if (self.alive()) InvokeEvent(FProperties->GetOnButtonClick(), this, buttonIndex);
  if (self.alive() && FRepositoryItem)
    InvokeEvent(GetActiveProperties()->GetOnButtonClick(), this, buttonIndex);
}

void TkxCustomEdit::ClickDefaultButton() {
  const int index = GetDefaultButtonIndex();
  if (index >= 0) DoButtonClick(index);
}

bool TkxCustomEdit::FocusOnClickAllowed() { return inherited::FocusOnClickAllowed() && FNeedFocusOnClick; }

void TkxCustomEdit::HandleCmHintShow(TCMHintShow& AMessage) {
  THintInfo& info = *AMessage.HintInfo;
  TkxCustomEditViewInfo* viewInfo = GetViewInfo();
  const int part = viewInfo->GetPartIndexAt(info.CursorPos);
  // For part -2 the result of -1 tells the framework to show no hint.
  if (part == -2) {
    AMessage.Result = -1;
    return;
  }
  String hint = part >= 0 ? viewInfo->ButtonsInfo[part]->Data.Hint : String();
  if (hint.empty() && GetShowHint()) hint = GetHint();
  // Only the short part before the bar is shown: "Open|Opens a file" gives "Open". Without a bar
  // find returns npos and the whole text is kept.
  info.HintStr = hint.substr(0, hint.find(u'|'));
  viewInfo->GetPartRect(part, info.CursorRect);
}

// --- painting --------------------------------------------------------------------------------

void TkxCustomEdit::GetBorderExtent(TRect& R) {
  const TkxCustomEditViewInfo* viewInfo = GetViewInfo();
  R = {viewInfo->ShadowRect.Left - viewInfo->Bounds.Left, viewInfo->ShadowRect.Top - viewInfo->Bounds.Top,
       viewInfo->Bounds.Right - viewInfo->ShadowRect.Right, viewInfo->Bounds.Bottom - viewInfo->ShadowRect.Bottom};
}

void TkxCustomEdit::SetError(bool AValue) {
  if (FError == AValue) return;
  FError = AValue;
  ShortRefreshContainer(false);
}

void TkxCustomEdit::SetErrorGlyph(TBitmap* AValue) {
  // Bitmaps are compared by pointer, so setting the same one after its picture has changed
  // refreshes nothing.
  if (FErrorGlyph == AValue) return;
  FErrorGlyph = AValue;
  ShortRefreshContainer(false);
}
