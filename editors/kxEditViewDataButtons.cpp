// The edit view data's buttons: which show, where they lie, how the buttons-only view shares the
// width out, and the state each is in under the mouse.

#include <algorithm>
#include <cstdint>

#include "editors/kxEdit.h"
#include "editors/kxEditUtils.h"
#include "foundation/qxUxTheme.h"

namespace {

// Indexed straight by the look-and-feel kind, as the next table is by the border style, so the
// entries must stay in the order of those enums. Neither lookup checks its range.
const TkxEditButtonStyle kButtonStyleByKind[] = {btsFlat, bts3D, btsUltraFlat, btsOffice11};
const TkxEditButtonStyle kButtonStyleByBorderStyle[] = {btsSimple, btsHotFlat, bts3D, btsFlat,
                                                        bts3D,     btsUltraFlat, btsOffice11};
const int kNativeStateByButtonState[] = {4, 1, 3, 2};

// AExtent holds four margins, not a rectangle: {0, 0, 100, 20} with margins of 2 gives {2, 2, 98,
// 18}. Nothing is clamped, so wide margins can yield an empty result, which CalculateButtonBounds
// copes with.
TRect buttons_rect_inside(const TRect& R, const TRect& AExtent) {
  return {R.Left + AExtent.Left, R.Top + AExtent.Top, R.Right - AExtent.Right, R.Bottom - AExtent.Bottom};
}

// Resetting VisibleBounds drops any clipping. CheckButtonsOnly calls this only when free width is
// left over, and a button clipped in width would have used it all up.
void move_button(TkxEditButtonViewInfo* AButton, int DX) {
  AButton->Bounds.Offset(DX, 0);
  AButton->VisibleBounds = AButton->Bounds;
}

} // namespace

// ContainerState and ButtonVisibleCount must be set before this call. Layout comes first because
// the states are found by testing P against the laid-out bounds, and marking the outer buttons
// comes last because it may change their alignment flags.
void TkxCustomEditViewData::CalculateButtonsViewInfo(TkxCanvas* ACanvas, const TRect&, const TPoint& P,
                                                     TkxMouseButton Button, TShiftState Shift,
                                                     TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  const TkxEditButtonTransparency transparency = FStyle->GetButtonTransparency();
  const bool active = ContainerState.Contains(csActive);
  if (ButtonVisibleCount == 0 || (!active && transparency == ebtHideInactive) ||
      (!active && !ContainerState.Contains(csHotTrack) && transparency == ebtHideUnselected)) {
    AViewInfo->SetButtonCount(0);
    return;
  }
  AViewInfo->SetButtonCount(ButtonVisibleCount);
  AViewInfo->IsButtonReallyPressed = false;
  // Has to be read before the reset below. Outside a mouse event it is -1, which matches no button
  // index, so an earlier press is not carried over by it.
  const int prevPressed = AIsMouseEvent ? AViewInfo->PressedButton : -1;
  AViewInfo->PressedButton = -1;
  AViewInfo->SelectedButton = -1;
  // -1 means no button placed on that side yet. CalculateButtonBounds relies on it to recognise
  // the first button of each side.
  FLeftSideLeftmostButtonIndex = FLeftSideRightmostButtonIndex = -1;
  FRightSideLeftmostButtonIndex = FRightSideRightmostButtonIndex = -1;
  // A handler asked on the way (a button's drawing, its default width) may free the editor, and its
  // view with it.
  const detail::painted_edit_watch edit(FEdit);
  LayOutButtons(ACanvas, AViewInfo, GetEffectiveButtonsStyle());
  // Leaves without touching a member or AViewInfo, since both may be gone along with the editor.
  if (!edit.alive()) return;
  CalculateButtonStates(AViewInfo, P, Button, Shift, prevPressed);
  MarkOutermostButtons(AViewInfo);
}

// An explicit button style wins. Otherwise an in-place editor, or a borderless one without hot
// tracking, follows the look and feel, and the rest follow their border style.
TkxEditButtonStyle TkxCustomEditViewData::GetEffectiveButtonsStyle() {
  const TkxEditButtonStyle style = FStyle->GetButtonStyle();
  if (style != btsDefault) return style;
  const TkxEditBorderStyle borderStyle = FStyle->GetBorderStyle();
  if (FIsInplace || (borderStyle == ebsNone && !FStyle->GetHotTrack()))
    return kButtonStyleByKind[FStyle->GetLookAndFeel()->GetKind()];
  return kButtonStyleByBorderStyle[borderStyle];
}

// Walks the collection from last to first while R shrinks to the space still free. visibleIndex
// counts down alongside, so ButtonsInfo keeps collection order without the hidden buttons: of
// three buttons with the middle one hidden, button 2 gets entry 1 and button 0 gets entry 0.
void TkxCustomEditViewData::LayOutButtons(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo,
                                          TkxEditButtonStyle AButtonsStyle) {
  TkxEditButtons* buttons = FProperties->GetButtons();
  TRect R = AViewInfo->GetEditorBounds();
  // A themed combo box draws its one button over its own frame.
  bool onlyComboButton = false;
  if (NativeStyle && !FIsInplace && qxPlatformVistaOrLater && ButtonVisibleCount == 1)
    for (int i = 0; i < buttons->GetCount(); ++i)
      if (buttons->GetItem(i)->GetVisible()) onlyComboButton = buttons->GetItem(i)->GetKind() == bkDown;
  if (!onlyComboButton) {
    TRect extent;
    GetButtonsExtent(ACanvas, extent);
    R = buttons_rect_inside(R, extent);
  }
  // Taken after the margins and before any button, so that this width minus what remains is the
  // width the buttons used.
  const int prevWidth = R.Width();
  bool fontPrepared = false;
  int visibleIndex = ButtonVisibleCount;
  const detail::painted_edit_watch edit(FEdit);
  // The editor is checked before each round because the previous button's handlers may have freed
  // it. The visibleIndex test keeps the entry index from going below zero.
  for (int i = buttons->GetCount() - 1; i >= 0 && visibleIndex > 0 && edit.alive(); --i) {
    TkxEditButton* button = buttons->GetItem(i);
    if (!button->GetVisible()) continue;
    --visibleIndex;
    // The font is prepared once, at the first text button met, and before the canvas goes to the
    // width calculation. The canvas may be null.
    if (button->GetKind() == bkText && !fontPrepared && ACanvas) {
      ACanvas->SetFont(FStyle->GetVisibleFont());
      AViewInfo->PrepareCanvasFont(ACanvas);
      fontPrepared = true;
    }
    TkxEditButtonViewInfo* buttonViewInfo = AViewInfo->ButtonsInfo[visibleIndex];
    // CalculateButtonViewInfo finds its button through this index, so it must be set before the
    // call.
    buttonViewInfo->ButtonIndex = i;
    buttonViewInfo->Data.Style = AButtonsStyle;
    CalculateButtonViewInfo(ACanvas, AViewInfo, R, visibleIndex);
  }
  if (edit.alive()) CheckButtonsOnly(AViewInfo, prevWidth, R.Width());
}

void TkxCustomEditViewData::CalculateButtonViewInfo(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo,
                                                    TRect& AButtonsRect, int AButtonVisibleIndex) {
  TkxEditButtonViewInfo* viewInfo = AViewInfo->ButtonsInfo[AButtonVisibleIndex];
  TkxEditButton* button = FProperties->GetButtons()->GetItem(viewInfo->ButtonIndex);
  TkxEditButtonViewInfoData& data = viewInfo->Data;
  // ButtonsInfo already has its final size here, so this means a lone drop-down button.
  // SetupButtonThemeInfo later picks the theme by it.
  data.ComboBoxStyle = AViewInfo->ButtonsInfo.size() == 1 && button->GetKind() == bkDown;
  data.UseSkins = AViewInfo->UseSkins;
  data.Kind = button->GetKind();
  if (data.Kind == bkText) {
    data.Caption = button->GetCaption();
    TkxCustomLookAndFeelPainter* skinPainter = FStyle->GetLookAndFeel()->GetSkinPainter();
    data.TextColor = skinPainter ? skinPainter->EditButtonTextColor() : button->GetTextColor();
    data.VisibleCaption = button->GetVisibleCaption();
  }
  data.ContentAlignment = button->GetContentAlignment();
  data.Default = button->GetDefault();
  viewInfo->Images = FProperties->GetImages();
  viewInfo->ImageIndex = button->GetImageIndex();
  viewInfo->Glyph = button->HasGlyph() ? button->GetGlyph() : nullptr;
  viewInfo->HasBackground = AViewInfo->HasBackground;
  data.Gradient = FStyle->GetGradientButtons();
  data.Hint = button->GetHint();
  if (TkxEditButtonActionLink* link = button->GetActionLink()) link->PrepareHint(data.Hint);
  data.ActionLink = button->GetActionLink();
  data.IsInplace = FIsInplace;
  data.LeftAlignment = button->GetLeftAlignment();
  // MarkOutermostButtons only sets these flags, so values from an earlier calculation must be
  // cleared here.
  data.Leftmost = data.Rightmost = false;
  data.NativeStyle = NativeStyle;
  viewInfo->Stretchable = button->GetStretchable();
  int width = button->GetWidth();
  if (width == 0) {
    if (FOnGetDefaultButtonWidth) FOnGetDefaultButtonWidth(this, AButtonVisibleIndex, width);
  }
  viewInfo->Width = width;
  const TkxEditButtonTransparency transparency = FStyle->GetButtonTransparency();
  data.Transparent = transparency == ebtAlways || (transparency == ebtInactive && !Selected);
  data.BackgroundColor = AViewInfo->GetBackgroundColor();
  CalculateButtonBounds(ACanvas, AViewInfo, AButtonsRect, AButtonVisibleIndex);
}

// Cuts one button off the free rectangle. With 0 to 100 free, a right-aligned button of 20 takes
// 80 to 100 and leaves 0 to 80. With only 0 to 15 free, its Bounds run from -5 to 15,
// VisibleBounds from 0 to 15, and nothing is left for the next button.
void TkxCustomEditViewData::CalculateButtonBounds(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo,
                                                  TRect& AButtonsRect, int AButtonVisibleIndex) {
  TkxEditButtonViewInfo* viewInfo = AViewInfo->ButtonsInfo[AButtonVisibleIndex];
  TRect& R = AButtonsRect;
  // A button without room records no side index, so it can't be marked as an outermost one.
  if (R.IsEmpty()) {
    viewInfo->Bounds = {};
    viewInfo->VisibleBounds = {};
    return;
  }
  const int width = kxCalculateEditButtonWidth(ACanvas, viewInfo);
  const int visibleWidth = std::min(width, R.Width());
  if (viewInfo->Data.LeftAlignment) {
    viewInfo->Bounds = {R.Left, R.Top, R.Left + width, R.Bottom};
    viewInfo->VisibleBounds = {R.Left, R.Top, R.Left + visibleWidth, R.Bottom};
    R.Left += visibleWidth;
    FLeftSideRightmostButtonIndex = AButtonVisibleIndex;
    // Buttons are placed from the outer edge inwards, so the first one on the left stays leftmost
    // while each later one becomes the rightmost. The right side mirrors this.
    if (FLeftSideLeftmostButtonIndex == -1) FLeftSideLeftmostButtonIndex = AButtonVisibleIndex;
  } else {
    viewInfo->Bounds = {R.Right - width, R.Top, R.Right, R.Bottom};
    viewInfo->VisibleBounds = {R.Right - visibleWidth, R.Top, R.Right, R.Bottom};
    R.Right -= visibleWidth;
    FRightSideLeftmostButtonIndex = AButtonVisibleIndex;
    if (FRightSideRightmostButtonIndex == -1) FRightSideRightmostButtonIndex = AButtonVisibleIndex;
  }
}

// Each participant grows in proportion to its width, and the last one handled takes the rounding
// remainder. Three buttons of 10 with 20 pixels free: the first two handled get 10 * 20 / 30 = 6
// each, the last gets 8.
void TkxCustomEditViewData::CheckButtonsOnly(TkxCustomEditViewInfo* AViewInfo, int APrevButtonsWidth,
                                             int AButtonsWidth) {
  if (!ButtonsOnlyStyle || AButtonsWidth <= 0) return;
  const int count = static_cast<int>(AViewInfo->ButtonsInfo.size());
  std::vector<bool> participates(count);
  // A size query shares out nearly MaxInt pixels: width times free width needs 64 bits.
  std::int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    participates[i] = AViewInfo->ButtonsInfo[i]->Stretchable && !IgnoreButtonWhileStretching(i);
    if (participates[i]) total += AViewInfo->ButtonsInfo[i]->Bounds.Width();
  }
  // With no stretchable button, all of them share, even those IgnoreButtonWhileStretching
  // excludes. The total is then the width already used: 100 before and 40 left gives 60.
  if (std::find(participates.begin(), participates.end(), true) == participates.end()) {
    participates.assign(count, true);
    total = static_cast<std::int64_t>(APrevButtonsWidth) - AButtonsWidth;
  }
  int last = -1;
  // The sharing loop runs downwards, so the lowest participating index is the one it reaches last.
  for (int i = 0; i < count; ++i)
    if (participates[i]) {
      last = i;
      break;
    }
  int left = AButtonsWidth;
  for (int i = count - 1; i >= 0; --i) {
    if (!participates[i]) continue;
    TkxEditButtonViewInfo* button = AViewInfo->ButtonsInfo[i];
    int delta = left;
    if (i != last)
      delta = total <= 0 ? 0 : static_cast<int>(std::int64_t{button->Bounds.Width()} * AButtonsWidth / total);
    left -= delta;
    // Neighbours are compared with the edge as it was before growing. Only buttons of the same
    // side lying further inwards move, so the outer edge stays put.
    const TRect old = button->Bounds;
    if (button->Data.LeftAlignment) {
      button->Bounds.Right += delta;
      for (TkxEditButtonViewInfo* other : AViewInfo->ButtonsInfo)
        if (other != button && other->Data.LeftAlignment && other->Bounds.Left >= old.Right) move_button(other, delta);
    } else {
      button->Bounds.Left -= delta;
      for (TkxEditButtonViewInfo* other : AViewInfo->ButtonsInfo)
        if (other != button && !other->Data.LeftAlignment && other->Bounds.Right <= old.Left)
          move_button(other, -delta);
    }
    button->VisibleBounds = button->Bounds;
  }
}

void TkxCustomEditViewData::CalculateButtonStates(TkxCustomEditViewInfo* AViewInfo, const TPoint& P,
                                                  TkxMouseButton Button, TShiftState Shift,
                                                  int APrevPressedButton) {
  // -1 without an editor, so no button can count as captured.
  const int captureButton = FEdit ? FEdit->GetCaptureButtonVisibleIndex() : -1;
  const bool leftOnly = IsLeftButtonOnly(Shift, true);
  for (int i = 0; i < static_cast<int>(AViewInfo->ButtonsInfo.size()); ++i) {
    TkxEditButtonViewInfo* viewInfo = AViewInfo->ButtonsInfo[i];
    // The state left by the previous calculation is an input here: a press is held or resumed by
    // comparing with it.
    const TkxEditButtonState prevState = viewInfo->Data.State;
    const bool down = ButtonIsDown(AViewInfo, i);
    TkxEditButtonState state = ebsNormal;
    // Disabled goes first, so neither the mouse nor ButtonIsDown can make such a button look
    // pressed.
    if (!Enabled || !FProperties->GetButtons()->GetItem(viewInfo->ButtonIndex)->GetEnabled()) {
      state = ebsDisabled;
    } else if (down || (!IsDesigning && viewInfo->VisibleBounds.Contains(P))) {
      // The pointer comes back, with the left button still held, to the button that has the
      // capture and went to normal while the pointer was away.
      const bool returning =
          Button == kxmbNone && Shift.Contains(ssLeft) && prevState == ebsNormal && i == captureButton;
      const bool leftClick = Button == kxmbLeft && leftOnly;
      const bool holding = prevState == ebsPressed && Shift.Contains(ssLeft);
      // Set before ButtonCanBePressed is asked, so a click that it refuses still counts here
      // although PressedButton is not set for it.
      if (down || leftClick || holding || returning) AViewInfo->IsButtonReallyPressed = true;
      if (!down && NoShiftKeys(Shift) && !returning) {
        state = ebsSelected;
        AViewInfo->SelectedButton = i;
      } else if (down || (returning && ButtonCanBePressed(AViewInfo, i)) ||
                 (leftOnly && ((Button == kxmbLeft && ButtonCanBePressed(AViewInfo, i)) || i == APrevPressedButton)) ||
                 holding) {
        state = ebsPressed;
        AViewInfo->PressedButton = i;
      }
    }
    // The handler has the last word on the drawn state, but PressedButton and SelectedButton keep
    // what was chosen above. The theme data comes afterwards because it is derived from the final
    // state.
    if (const auto& handler = AViewInfo->GetOnGetButtonState()) handler(AViewInfo, i, state);
    viewInfo->Data.State = state;
    SetupButtonThemeInfo(viewInfo);
  }
}

// NativePart stays 0 when the button is not native or no theme handle is obtained. NativeState is
// then 0 too, and the theme is not queried with a null handle.
void TkxCustomEditViewData::SetupButtonThemeInfo(TkxEditButtonViewInfo* AButtonViewInfo) {
  TkxEditButtonViewInfoData& data = AButtonViewInfo->Data;
  data.NativePart = 0;
  HTHEME theme = nullptr;
  if (data.NativeStyle) theme = qxThemeHandleFor(data.ComboBoxStyle ? totComboBox : totButton);
  if (theme) {
    if (data.ComboBoxStyle && !FIsInplace && qxPlatformVistaOrLater)
      data.NativePart = data.LeftAlignment ? 7 : 6;
    else
      data.NativePart = 1;
  }
  data.NativeState = data.NativePart != 0 ? kNativeStateByButtonState[data.State] : 0;
  data.BackgroundPartiallyTransparent =
      data.UseSkins || (data.NativePart != 0 && qxThemeIsPartiallyTransparent(theme, data.NativePart, data.NativeState));
}

void TkxCustomEditViewData::MarkOutermostButtons(TkxCustomEditViewInfo* AViewInfo) {
  const auto mark = [&](int AIndex, bool TkxEditButtonViewInfoData::*AFlag) {
    if (AIndex >= 0) AViewInfo->ButtonsInfo[AIndex]->Data.*AFlag = true;
  };
  const bool hasLeft = FLeftSideLeftmostButtonIndex >= 0, hasRight = FRightSideRightmostButtonIndex >= 0;
  mark(FLeftSideLeftmostButtonIndex, &TkxEditButtonViewInfoData::Leftmost);
  // In the buttons-only view the two groups form one row, so where both exist their inner ends are
  // not outermost. A group on its own keeps both marks.
  if (!(ButtonsOnlyStyle && hasRight)) mark(FLeftSideRightmostButtonIndex, &TkxEditButtonViewInfoData::Rightmost);
  if (!(ButtonsOnlyStyle && hasLeft)) mark(FRightSideLeftmostButtonIndex, &TkxEditButtonViewInfoData::Leftmost);
  mark(FRightSideRightmostButtonIndex, &TkxEditButtonViewInfoData::Rightmost);
  // Must come after layout and theme setup, which still read the real alignment. The next
  // CalculateButtonViewInfo restores it from the button.
  if (ButtonsOnlyStyle)
    for (TkxEditButtonViewInfo* button : AViewInfo->ButtonsInfo) button->Data.LeftAlignment = false;
}
