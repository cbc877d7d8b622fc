// The edit view info: its life, copies, offsets, update regions, repainting, hit tests and hints.
// The painting of the background and the buttons is in kxEditViewInfoPaint.cpp.

#include <algorithm>

#include "editors/kxEdit.h"
#include "foundation/kxGraphics.h"
#include "platform/framework/Forms.h"

// Looks after an edit's picture once it is calculated: it owns the button view infos, compares two
// pictures to find what needs redrawing, and runs the drawing handlers. Button rectangles are
// relative to the picture's own origin; Left and Top are added for window coordinates and taken
// off mouse points. Pictures are compared button by button at equal indexes, so unequal button
// counts are handled apart. A handler may free the editor and this object with it, so painting
// checks a watch on the stack before touching members or canvas again.
KX_CLASS_INFO(TkxCustomEditViewInfo) {}

TkxCustomEditViewInfo::TkxCustomEditViewInfo() = default;

// ButtonsInfo holds plain pointers that this object owns; a count of zero frees them all.
TkxCustomEditViewInfo::~TkxCustomEditViewInfo() { SetButtonCount(0); }

void TkxCustomEditViewInfo::SetButtonCount(int ACount) {
  // A negative count has to become zero, or the first loop would go on to take the last element of
  // an empty list.
  ACount = std::max(ACount, 0);
  while (static_cast<int>(ButtonsInfo.size()) > ACount) {
    TObject::Free(ButtonsInfo.back());
    ButtonsInfo.pop_back();
  }
  while (static_cast<int>(ButtonsInfo.size()) < ACount)
    ButtonsInfo.push_back(GetButtonViewInfoClass().Create());
}

// SetButtonCount creates new buttons of this class. An override affects only buttons made
// afterwards, as existing ones are kept.
TkxEditButtonViewInfoClass TkxCustomEditViewInfo::GetButtonViewInfoClass() {
  return TkxEditButtonViewInfo::StaticClass();
}

// A source of another type skips the block and goes straight to the inherited Assign.
void TkxCustomEditViewInfo::Assign(TObject* ASource) {
  if (auto* source = dynamic_cast<TkxCustomEditViewInfo*>(ASource)) {
    SetBackgroundColor(source->GetBackgroundColor());
    BorderColor = source->BorderColor;
    BorderStyle = source->BorderStyle;
    ContainerState = source->ContainerState;
    NativeState = source->NativeState;
    // The lists must be equally long before the loop below pairs them by index. The buttons are
    // copied one by one, so the two view infos never share a button.
    SetButtonCount(static_cast<int>(source->ButtonsInfo.size()));
    for (std::size_t i = 0; i < ButtonsInfo.size(); ++i) ButtonsInfo[i]->Assign(source->ButtonsInfo[i]);
    PressedButton = source->PressedButton;
    SelectedButton = source->SelectedButton;
  }
  inherited::Assign(ASource);
}

// Whoever adds another rectangle to this class must move it here too, or it stays behind when the
// picture is shifted.
void TkxCustomEditViewInfo::Offset(int DX, int DY) {
  inherited::Offset(DX, DY);
  InnerEditRect.Offset(DX, DY);
  ShadowRect.Offset(DX, DY);
  for (TkxEditButtonViewInfo* button : ButtonsInfo) {
    button->Bounds.Offset(DX, DY);
    button->VisibleBounds.Offset(DX, DY);
  }
}

TkxRegion* TkxCustomEditViewInfo::GetUpdateRegion(TObject* AViewInfo) {
  TkxRegion* result = inherited::GetUpdateRegion(AViewInfo);
  auto* other = dynamic_cast<TkxCustomEditViewInfo*>(AViewInfo);
  if (!other) return result;
  // Without a border its colour is not visible, so a different colour then counts as no change.
  const bool sameBorder =
      BorderStyle == other->BorderStyle && (BorderStyle == ebsNone || BorderColor == other->BorderColor);
  // The equal count is also what makes indexing the other list valid in the loop.
  if (sameBorder && ButtonsInfo.size() == other->ButtonsInfo.size() && NativeState == other->NativeState) {
    for (std::size_t i = 0; i < ButtonsInfo.size(); ++i) {
      TkxRegion* button = ButtonsInfo[i]->GetUpdateRegion(other->ButtonsInfo[i]);
      // Each button's region is a temporary made for this comparison: it is merged into the result
      // and then freed.
      kxAddRegion(result, button);
      button->Free();
    }
  } else {
    TkxRegion* whole = NewObject<TkxRegion>(Bounds);
    kxAddRegion(result, whole);
    whole->Free();
  }
  return result;
}

// The drawing handlers may free the editor: painting then stops.
void TkxCustomEditViewInfo::Paint(TkxCanvas* ACanvas) {
  // Made before the first handler runs and kept on the stack, so it can still be asked when this
  // object is gone.
  const detail::painted_edit_watch edit(FEdit);
  if (FOnPaint) FOnPaint(this, ACanvas);
  // Past a dead editor no member may be read, not even Bounds for the clipping below.
  if (!edit.alive()) return;
  // A layout broken by a rectangle without area must not draw its border around nothing.
  ACanvas->SaveClipRegion();
  try {
    ACanvas->IntersectClipRect(Bounds.IsEmpty() ? TRect{} : Bounds);
    inherited::Paint(ACanvas);
  } catch (...) {
    // The canvas may have gone with the editor, so the clip region is put back only while the
    // editor lives; the exception is passed on either way.
    if (edit.alive()) ACanvas->RestoreClipRegion();
    throw;
  }
  if (edit.alive()) ACanvas->RestoreClipRegion();
}

void TkxCustomEditViewInfo::PaintEx(TkxCanvas* ACanvas) {
  const detail::painted_edit_watch edit(FEdit);
  const TPoint origin = ACanvas->GetWindowOrg();
  // Lowering the origin moves the picture right and down: with Left 10 and an origin of 0 it
  // becomes -10, and picture column 0 is drawn at 10.
  ACanvas->SetWindowOrg({origin.X - Left, origin.Y - Top});
  try {
    Paint(ACanvas);
  } catch (...) {
    if (edit.alive()) ACanvas->SetWindowOrg(origin);
    throw;
  }
  // Paint returns normally even when a handler freed the editor, so the watch has to be asked here
  // once more.
  if (edit.alive()) ACanvas->SetWindowOrg(origin);
}

void TkxCustomEditViewInfo::GetPainterColors(TColor& ABackgroundColor, TColor& ATextColor) {
  ABackgroundColor = clDefault;
  ATextColor = clDefault;
  if (FEdit && !IsInplace) FEdit->GetSkinColors(ABackgroundColor, ATextColor);
}

// Buttons are tried before the border rectangle, and where two overlap the lower index wins.
// Callers can take any negative result as no button.
int TkxCustomEditViewInfo::GetPartIndexAt(const TPoint& P) {
  for (std::size_t i = 0; i < ButtonsInfo.size(); ++i)
    if (ButtonsInfo[i]->Bounds.Contains(P)) return static_cast<int>(i);
  return BorderRect.Contains(P) ? -1 : -2;
}

void TkxCustomEditViewInfo::GetPartRect(int AIndex, TRect& R) {
  if (AIndex >= 0 && AIndex < static_cast<int>(ButtonsInfo.size())) {
    R = ButtonsInfo[AIndex]->Bounds;
  } else if (AIndex == -1) {
    R = BorderRect;
    // Each button cuts its side of the rectangle: with a border from 0 to 100, a left button
    // ending at 15 and a right one starting at 80, the part runs from 15 to 80.
    for (TkxEditButtonViewInfo* button : ButtonsInfo) {
      if (button->Data.LeftAlignment)
        R.Left = std::max(R.Left, button->Bounds.Right);
      else
        R.Right = std::min(R.Right, button->Bounds.Left);
    }
  } else {
    R = {};
  }
}

// Has to run before PressedButton and SelectedButton get new values, or the previous ones are
// lost.
void TkxCustomEditViewInfo::SaveButtonStates() {
  LastPressedButton = PressedButton;
  LastSelectedButton = SelectedButton;
}

// Relies on the state stored by the last calculation, while the overload with a point looks only
// at where the buttons lie.
bool TkxCustomEditViewInfo::IsHotTrack() {
  for (TkxEditButtonViewInfo* button : ButtonsInfo)
    if (button->Data.State == ebsSelected) return true;
  return false;
}

bool TkxCustomEditViewInfo::IsHotTrack(const TPoint& P) {
  const TPoint p{P.X - Left, P.Y - Top};
  for (TkxEditButtonViewInfo* button : ButtonsInfo)
    if (button->Bounds.Contains(p)) return true;
  return false;
}

bool TkxCustomEditViewInfo::IsCustomBackground() {
  bool handled = false;
  // A null canvas marks this as a question: the handler reports whether it would paint and must
  // not draw.
  if (IsInplace && FOnDrawBackground) FOnDrawBackground(this, nullptr, handled);
  return handled;
}

bool TkxCustomEditViewInfo::IsCustomButton(int AButtonVisibleIndex) {
  bool handled = false;
  if (FOnDrawButton) FOnDrawButton(this, nullptr, AButtonVisibleIndex, handled);
  return handled;
}

bool TkxCustomEditViewInfo::IsCustomButtonBackground(int AButtonVisibleIndex) {
  bool handled = false;
  if (FOnDrawButtonBackground) FOnDrawButtonBackground(this, nullptr, TRect{}, AButtonVisibleIndex, handled);
  return handled;
}

// The handler needs somewhere to put its two rectangles, but only its answer is used here.
bool TkxCustomEditViewInfo::IsCustomButtonBorder(int AButtonVisibleIndex) {
  bool handled = false;
  TRect backgroundRect, contentRect;
  if (FOnDrawButtonBorder)
    FOnDrawButtonBorder(this, nullptr, AButtonVisibleIndex, backgroundRect, contentRect, handled);
  return handled;
}

// Each handler asked may free the editor, and this view info with it: the questions stop there,
// and the caller looks before it goes on.
bool TkxCustomEditViewInfo::IsCustomDrawButton(int AButtonVisibleIndex) {
  const detail::painted_edit_watch edit(FEdit);
  if (IsCustomButton(AButtonVisibleIndex)) return true;
  // False can also mean that the editor is gone, so it does not by itself permit further use of
  // this object.
  if (!edit.alive()) return false;
  if (IsCustomButtonBackground(AButtonVisibleIndex)) return true;
  return edit.alive() && IsCustomButtonBorder(AButtonVisibleIndex);
}

bool TkxCustomEditViewInfo::DrawBackground(TkxCanvas* ACanvas) {
  bool handled = false;
  if (IsInplace && FOnDrawBackground) FOnDrawBackground(this, ACanvas, handled);
  return handled;
}

bool TkxCustomEditViewInfo::DrawBackground(TkxCanvas* ACanvas, const TPoint& APos) {
  const TPoint origin = ACanvas->GetWindowOrg();
  // APos is added to the origin, whereas PaintEx subtracts Left and Top, so a positive APos moves
  // the drawing left and up.
  ACanvas->SetWindowOrg({origin.X + APos.X, origin.Y + APos.Y});
  bool result = false;
  try {
    result = DrawBackground(ACanvas);
  } catch (...) {
    ACanvas->SetWindowOrg(origin);
    throw;
  }
  ACanvas->SetWindowOrg(origin);
  return result;
}

// --- repainting ------------------------------------------------------------------------------

bool TkxCustomEditViewInfo::Repaint(TWinControl* AControl, TkxCustomEditViewInfo* AViewInfo) {
  return Repaint(AControl, TRect{}, AViewInfo);
}

bool TkxCustomEditViewInfo::Repaint(TWinControl* AControl, const TRect& AInnerEditRect,
                                    TkxCustomEditViewInfo* AViewInfo) {
  // Asking for the handle of a control without one could create its window, so this is tested
  // first.
  if (!AControl || !AControl->HandleAllocated()) return false;
  HWND wnd = AControl->GetHandle();
  TRect r = Bounds;
  r.Offset(Left, Top);
  TRect innerEdit;
  IntersectRect(innerEdit, AInnerEditRect, ClientRect);
  if (!AViewInfo) {
    kxInvalidateRectExcept(wnd, r, innerEdit, HasBackground);
    return false;
  }
  // With unequal counts the branch below invalidates all but the inner edit, and the comparison by
  // button is left out.
  const bool sameCount = ButtonsInfo.size() == AViewInfo->ButtonsInfo.size();
  bool changed = true;
  TRect keep;
  // These changes alter the whole face, so only the inner edit is spared. A change of border alone
  // spares everything inside BorderRect.
  if (NativeState != AViewInfo->NativeState || GetBackgroundColor() != AViewInfo->GetBackgroundColor() ||
      (ContainerState != AViewInfo->ContainerState && RepaintsOnStateChange()) || !sameCount) {
    keep = innerEdit;
  } else if (BorderStyle != AViewInfo->BorderStyle ||
             (BorderColor != AViewInfo->BorderColor && BorderStyle != ebsNone)) {
    keep = BorderRect;
    keep.Offset(Left, Top);
  } else {
    changed = false;
  }
  bool result = false;
  // When the kept part equals the whole picture there is nothing left to invalidate.
  if (changed && !r.IsEmpty() && r != keep) {
    kxInvalidateRectExcept(wnd, r, keep, AViewInfo->HasBackground);
    result = true;
  }
  if (sameCount)
    for (std::size_t i = 0; i < ButtonsInfo.size(); ++i)
      if (ButtonsInfo[i]->Repaint(AControl, AViewInfo->ButtonsInfo[i], {Left, Top})) result = true;
  return result;
}

// --- hints -----------------------------------------------------------------------------------

namespace {

// One hint window for every editor, of the application's hint window class; a new class makes a
// new window.
THintWindow* edit_hint_window = nullptr;

// The window stays shared: callers must not free it or keep the pointer, since a later call may
// replace it.
THintWindow* hint_window() {
  if (edit_hint_window && edit_hint_window->ClassType() != TApplication::HintWindowClass.Class())
    FreeAndNil(edit_hint_window);
  if (!edit_hint_window) {
    THintWindowClass hintClass = TApplication::HintWindowClass;
    if (!hintClass) hintClass = THintWindow::StaticClass();
    // Created without an owner, so nothing else frees it; free_edit_hint_window does that at the
    // end.
    edit_hint_window = hintClass.Create(static_cast<TComponent*>(nullptr));
  }
  return edit_hint_window;
}

} // namespace

// Also clears the pointer, so a later hint would create a new window instead of using a freed one.
void detail::free_edit_hint_window() { FreeAndNil(edit_hint_window); }

bool TkxCustomEditViewInfo::NeedShowHint(TkxCanvas* ACanvas, const TPoint& P, TRect& ATextRect,
                                         bool& AIsMultiLine, String& AText) {
  return NeedShowHint(ACanvas, P, ATextRect, AIsMultiLine, AText, TRect{});
}

bool TkxCustomEditViewInfo::NeedShowHint(TkxCanvas*, const TPoint& P, TRect& ATextRect, bool& AIsMultiLine,
                                         String& AText, const TRect&) {
  AIsMultiLine = false;
  const int index = GetPartIndexAt({P.X - Left, P.Y - Top});
  // Both -1 and -2 land here. The outputs are emptied, so no text or rectangle of an earlier call
  // is left in them.
  if (index < 0) {
    AText.clear();
    ATextRect = {};
    return false;
  }
  const String& hint = ButtonsInfo[index]->Data.Hint;
  // Keeps the part before the first bar: "Open|Opens a file" gives "Open". Without a bar find
  // returns the largest value, and the minimum makes that the full length.
  AText = hint.substr(0, std::min(hint.find(u'|'), hint.size()));
  ATextRect = hint_window()->CalcHintRect(Screen ? Screen->GetWidth() : 0, AText, nullptr);
  TPoint cursor;
  kxCurrentCursorSize(cursor);
  // P is used here as it came, not relative to Left and Top: for P at 50, 30 and a cursor height
  // of 20 the rectangle moves by 50, 50.
  ATextRect.Offset(P.X, P.Y + cursor.Y);
  return !AText.empty();
}
