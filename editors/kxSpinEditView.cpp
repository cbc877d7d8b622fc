// The spin buttons' layout, their pressed state under a held key, and their arrows.

#include <algorithm>

#include "editors/kxEditUtils.h"
#include "editors/kxSpinEdit.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/rtl/RtlMath.h"

// Lays out and paints the two or four spin buttons. The view data works first: on the request for
// the last button it cuts the bounds of them all out of the buttons' rectangle, then clips them,
// finds the line between them and picks the theme's states. The view info keeps these results and
// paints from them with a skin, the platform's theme or plain arrows. Buttons are indexed
// backward, forward, fast backward, fast forward throughout. Drawing handlers may free the editor,
// so methods that reach them hold a watch and leave before touching members again.
KX_CLASS_INFO(TkxSpinEditViewData) {}
KX_CLASS_INFO(TkxSpinEditViewInfo) {}

namespace {

// The cast is unchecked: the view must belong to properties derived from
// TkxCustomSpinEditProperties. The returned object stays theirs.
TkxSpinEditButtons* spin_buttons(TkxCustomEditProperties* AProperties) {
  return static_cast<TkxCustomSpinEditProperties*>(AProperties)->GetSpinButtons();
}

} // namespace

// The spin parts' theme, when the editor is drawn with the platform's visual styles.
HTHEME TkxSpinEditViewData::SpinTheme() const { return NativeStyle ? qxThemeHandleFor(totSpin) : nullptr; }

// AButtonsRect shrinks with each button placed and ends as the space left for the rest of the
// editor. With sbpHorzRight, four unthemed buttons, H 10, F 15 and a rectangle from 0 to 100, the
// fast forward button takes 85 to 100, forward 75 to 85, backward 65 to 75 and fast backward 50 to
// 65, which leaves 0 to 50.
void TkxSpinEditViewData::CalculateButtonBounds(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo,
                                                TRect& AButtonsRect, int AButtonVisibleIndex) {
  // The buttons are laid out together, when the framework asks for the last one.
  const int count = static_cast<int>(AViewInfo->ButtonsInfo.size());
  if (AButtonVisibleIndex != count - 1) return;
  auto* viewInfo = static_cast<TkxSpinEditViewInfo*>(AViewInfo);
  TkxSpinEditButtons* buttons = spin_buttons(FProperties);
  TRect& R = AButtonsRect;
  if (ACanvas) ACanvas->SetFont(FStyle->GetVisibleFont());
  // W is the width of the column that holds the stacked pair. The horizontal buttons are H wide
  // and the fast ones F, about one and a half times H.
  const int W = kxCalculateEditButtonWidth(ACanvas, AViewInfo->ButtonsInfo[count - 1]);
  TSize arrow;
  // The arrow is fitted to half the height, as each button of a stacked pair has no more. Its
  // height is kept for painting and also sets H when no theme is in use.
  kxFitArrowSize(TSize{W + 2, R.Height() / 2 + 2}, adUp, arrow);
  viewInfo->ArrowSize = arrow.cy;
  const bool themed = SpinTheme() != nullptr;
  int H, F;
  if (themed) {
    TSize correction{};
    GetEditContentSizeCorrection(correction);
    TRect client, buttonsExtent;
    GetClientExtent(ACanvas, AViewInfo, client);
    GetButtonsExtent(ACanvas, buttonsExtent);
    const int textHeight = ACanvas ? ACanvas->TextHeight(u"Zg") : 0;
    const int sum = correction.cy + textHeight + client.Top + client.Bottom - buttonsExtent.Top -
                    buttonsExtent.Bottom - 1;
    // Halves the sum and rounds up for either sign: 17 gives 9, and -3 gives -1, because C++
    // division cuts towards zero.
    H = sum > 0 ? (sum + 1) / 2 : sum / 2;
    F = MulDiv(H, 3, 2);
  } else if (TkxCustomLookAndFeelPainter* skin = FStyle->GetLookAndFeel()->GetSkinPainter()) {
    const TSize size = skin->EditButtonSize();
    H = size.cy / 2 + viewInfo->ArrowSize;
    // The odd pixel that the halving of the skin's button height drops goes to the fast buttons.
    // With a height of 17 and an arrow of 4, H is 12 and F is 19.
    F = (3 * H) / 2 + (size.cy % 2 != 0 ? 1 : 0);
  } else {
    // An arrow height of 4 gives buttons 13 wide, and fast ones 20 after rounding.
    H = viewInfo->ArrowSize * 4 - 3;
    F = MulDiv(H, 3, 2);
  }
  // Under visual styles a line parts the buttons and, on the newer platform, the outer buttons
  // stop a pixel above the bottom; a custom-drawn first button keeps the plain layout.
  // The first button's drawing handlers, asked here, may free the editor: the caller looks.
  const detail::painted_edit_watch edit(FEdit);
  const bool plain = !themed || AViewInfo->IsCustomDrawButton(0);
  // Leaves before the first use of the buttons or the view info after the handlers; the calling
  // methods make the same test on their own watch.
  if (!edit.alive()) return;
  const int ds = plain ? 0 : 1;
  const int bc = !plain && qxPlatformVistaOrLater ? 1 : 0;
  const TkxSpinEditButtonsPosition position = buttons->GetPosition();
  viewInfo->ButtonsPosition = position;
  const bool fast = count == 4;
  auto place = [&](TkxSpinEditButton AButton, const TRect& ABounds) {
    AViewInfo->ButtonsInfo[AButton]->Bounds = ABounds;
    AViewInfo->ButtonsInfo[AButton]->VisibleBounds = ABounds;
  };
  if (fast) {
    place(sebFastForward, {R.Right - F, R.Top, R.Right, R.Bottom - bc});
    R.Right -= F;
  }
  if (position == sbpVert) {
    // The lower button takes what the upper one and the gap leave, so an odd pixel isn't lost. A
    // height of 21 gives 10 and 11 without a gap, or 10, a line of 1 and 10 with it.
    const TRect forward{R.Right - W, R.Top, R.Right, R.Top + (R.Height() - ds) / 2};
    place(sebForward, forward);
    place(sebBackward, {R.Right - W, forward.Bottom + ds, R.Right, R.Bottom});
    R.Right -= W;
  } else {
    place(sebForward, {R.Right - H, R.Top, R.Right, R.Bottom - bc});
    // The extra ds is the column for the line, kept free between the forward button and whatever
    // lies to its left.
    R.Right -= H + ds;
  }
  if (position == sbpHorzRight) {
    place(sebBackward, {R.Right - H, R.Top, R.Right, R.Bottom});
    R.Right -= H;
  }
  // With the other two positions the fast backward button goes to the left of the pair, so it can
  // be placed only after both of them.
  if (position != sbpHorzLeftRight && fast) {
    place(sebFastBackward, {R.Right - F, R.Top, R.Right, R.Bottom - bc});
    R.Right -= F;
  }
  // Here the backward buttons sit at the editor's left end, the fast one outermost, so the
  // rectangle shrinks from the left instead.
  if (position == sbpHorzLeftRight) {
    if (fast) {
      place(sebFastBackward, {R.Left, R.Top, R.Left + F, R.Bottom - bc});
      R.Left += F;
    }
    place(sebBackward, {R.Left, R.Top, R.Left + H, R.Bottom - bc});
    R.Left += H;
  }
  // The theme's spin parts: 1 up, 2 down, 3 up-horizontal, 4 down-horizontal.
  const bool horizontal = position != sbpVert;
  const int parts[] = {horizontal ? 4 : 2, horizontal ? 3 : 1, 4, 3};
  // Part 0 marks a button as not drawn by the theme; Calculate and Paint both test for it. The
  // fast buttons use the horizontal parts in any position.
  for (int i = 0; i < count; ++i) AViewInfo->ButtonsInfo[i]->Data.NativePart = themed ? parts[i] : 0;
}

void TkxSpinEditViewData::CalculateButtonViewInfo(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo,
                                                  TRect& AButtonsRect, int AButtonVisibleIndex) {
  const detail::painted_edit_watch edit(FEdit);
  inherited::CalculateButtonViewInfo(ACanvas, AViewInfo, AButtonsRect, AButtonVisibleIndex);
  if (!edit.alive()) return;
  // Marks the buttons that stand at the left end, so that painting can ask the skin for its
  // left-hand variant.
  if (spin_buttons(FProperties)->GetPosition() == sbpHorzLeftRight &&
      (AButtonVisibleIndex == sebBackward || AButtonVisibleIndex == sebFastBackward))
    AViewInfo->ButtonsInfo[AButtonVisibleIndex]->Data.LeftAlignment = true;
}

void TkxSpinEditViewData::CheckButtonsOnly(TkxCustomEditViewInfo* AViewInfo, int APrevButtonsWidth,
                                           int AButtonsWidth) {
  inherited::CheckButtonsOnly(AViewInfo, APrevButtonsWidth, AButtonsWidth);
  std::vector<TkxEditButtonViewInfo*>& buttons = AViewInfo->ButtonsInfo;
  if (buttons.size() < 2) return;
  // Stacked buttons must share one column. IgnoreButtonWhileStretching keeps the lower one out of
  // the stretching, so it takes over the sides of the upper one here.
  if (spin_buttons(FProperties)->GetPosition() == sbpVert) {
    buttons[sebBackward]->Bounds.Left = buttons[sebForward]->Bounds.Left;
    buttons[sebBackward]->Bounds.Right = buttons[sebForward]->Bounds.Right;
  }
  // Clipped after the sides are settled, so that no visible part reaches past the editor's border.
  for (TkxEditButtonViewInfo* button : buttons)
    IntersectRect(button->VisibleBounds, button->Bounds, AViewInfo->BorderRect);
  auto* viewInfo = static_cast<TkxSpinEditViewInfo*>(AViewInfo);
  // Cleared first, so that a line from an earlier layout can't survive a change of theme or
  // position.
  viewInfo->DelimiterLine = {};
  if (!SpinTheme()) return;
  const TRect& backward = buttons[sebBackward]->Bounds;
  const TRect& forward = buttons[sebForward]->Bounds;
  switch (spin_buttons(FProperties)->GetPosition()) {
  case sbpHorzRight:
    // The line runs through the pixel left free by the layout. With the forward button from 90 to
    // 100 the backward one ends at 89, and the line stands at x = 89. Both ends are inclusive,
    // hence the - 1.
    viewInfo->DelimiterLine = {TPoint{backward.Right, backward.Top},
                               TPoint{backward.Right, backward.Bottom - 1}};
    break;
  case sbpVert:
    viewInfo->DelimiterLine = {TPoint{forward.Left, forward.Bottom},
                               TPoint{forward.Right - 1, forward.Bottom}};
    break;
  // Buttons at opposite ends of the editor have no common edge to part.
  default:
    break;
  }
}

void TkxSpinEditViewData::Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                    TkxMouseButton Button, TShiftState Shift,
                                    TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  // Taken from the editor before the inherited calculation, so that this pass works with the
  // button now held down by a key.
  if (auto* edit = dynamic_cast<TkxCustomSpinEdit*>(FEdit)) PressedState = edit->GetPressedState();
  // The buttons' drawing handlers, asked for their layout, may free the editor with its view.
  const detail::painted_edit_watch edit(FEdit);
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  if (!edit.alive()) return;
  // The theme's states by button state: disabled 4, normal 1, pressed 3, hot 2.
  static constexpr int kNativeStates[] = {4, 1, 3, 2};
  HTHEME theme = SpinTheme();
  // Runs after the inherited calculation, since the theme's state is looked up from the button's
  // own State and the part chosen by the layout. A pressed button, for example, has State 2 and
  // gets the theme's state 3.
  for (TkxEditButtonViewInfo* button : AViewInfo->ButtonsInfo) {
    TkxEditButtonViewInfoData& data = button->Data;
    if (theme && data.NativePart != 0) {
      data.NativeState = kNativeStates[data.State];
      data.BackgroundPartiallyTransparent =
          qxThemeIsPartiallyTransparent(theme, data.NativePart, data.NativeState);
    } else {
      data.NativeState = 0;
      // Without a theme part the skin alone decides whether the background may show through.
      data.BackgroundPartiallyTransparent = data.UseSkins;
    }
  }
}

// The backward button lies under the forward one in the same column, so its width must not be
// counted a second time.
bool TkxSpinEditViewData::IgnoreButtonWhileStretching(int AButtonVisibleIndex) {
  return spin_buttons(FProperties)->GetPosition() == sbpVert && AButtonVisibleIndex == 0;
}

void TkxSpinEditViewInfo::DrawButtonContent(TkxCanvas* ACanvas, int AButtonVisibleIndex,
                                            bool ANeedOffsetContent, TColor, TColor APenColor,
                                            const TRect& AContentRect) {
  static constexpr TkxArrowDirection kHorizontal[] = {adLeft, adRight, adLeft, adRight};
  // Only the stacked pair points up and down; the fast buttons keep their sideways arrows in
  // either table.
  static constexpr TkxArrowDirection kVertical[] = {adDown, adUp, adLeft, adRight};
  const int index = std::clamp(AButtonVisibleIndex, 0, 3);
  const TkxEditButtonViewInfoData& data = ButtonsInfo[AButtonVisibleIndex]->Data;
  // A skin draws the whole button content itself. It gets no separate kind for the fast buttons,
  // which share those of the plain ones.
  if (UseSkins && Painter) {
    static constexpr TkxEditBtnKind kHorizontalKinds[] = {kxbkSpinLeftBtn, kxbkSpinRightBtn, kxbkSpinLeftBtn,
                                                          kxbkSpinRightBtn};
    static constexpr TkxEditBtnKind kVerticalKinds[] = {kxbkSpinDownBtn, kxbkSpinUpBtn, kxbkSpinDownBtn,
                                                        kxbkSpinUpBtn};
    static constexpr TkxButtonState kStates[] = {kxbsDisabled, kxbsNormal, kxbsPressed, kxbsHot};
    Painter->DrawEditorButton(ACanvas, AContentRect,
                              ButtonsPosition == sbpVert ? kVerticalKinds[index] : kHorizontalKinds[index],
                              kStates[data.State], data.LeftAlignment ? kxbpLeft : kxbpRight);
    return;
  }
  const TkxArrowDirection direction = ButtonsPosition == sbpVert ? kVertical[index] : kHorizontal[index];
  // Indexes 2 and 3 are the fast buttons, told apart from the plain ones by a double arrow.
  const bool doubleArrow = AButtonVisibleIndex > 1;
  if (data.State == ebsDisabled) {
    // A disabled arrow looks engraved: a light copy one pixel down and to the right, with the dark
    // arrow over it. Drawn the other way round, the light copy would cover the dark one.
    TRect shifted = AContentRect;
    shifted.Offset(1, 1);
    kxPaintArrowsCentered(ACanvas, ArrowSize, shifted, clBtnHighlight, ANeedOffsetContent, doubleArrow,
                          direction);
    kxPaintArrowsCentered(ACanvas, ArrowSize, AContentRect, clBtnShadow, ANeedOffsetContent, doubleArrow,
                          direction);
  } else {
    kxPaintArrowsCentered(ACanvas, ArrowSize, AContentRect, APenColor, ANeedOffsetContent, doubleArrow,
                          direction);
  }
}

namespace {

// The edges a 3D spin button draws in the shadow colour, by its kind; the others take its face.
int border3d_kind(TkxSpinEditButton AButton, TkxSpinEditButtonsPosition APosition, bool AFour) {
  // The result selects a case in DrawButtonBorder3D, where 1, 3 and 6 fall to the default and get
  // a full frame, and 2 and 4 share a case.
  if (AButton == sebFastBackward) return APosition == sbpHorzLeftRight ? 0 : 3;
  if (AButton == sebFastForward) return 2;
  const bool forward = AButton == sebForward;
  switch (APosition) {
  case sbpHorzLeftRight:
    return forward ? 3 : 1;
  case sbpHorzRight:
    return forward ? 2 : 3;
  default:
    // In a stacked pair without fast buttons the upper one gets the full frame. The lower one
    // leaves its top edge in the face colour, as the frame above already parts them.
    return AFour ? (forward ? 4 : 5) : (forward ? 6 : 7);
  }
}

// The sides a flat spin button draws in the hot border colour while hot or pressed inside the
// editor's border, by its kind.
int flat_kind(TkxSpinEditButton AButton, TkxSpinEditButtonsPosition APosition, bool AFour) {
  switch (AButton) {
  // The numbers select a case in DrawButtonBorderUltraFlat. The edges chosen there face the text
  // or a neighbour: the upper of two stacked buttons gets 5, its left and bottom edges, and the
  // lower gets 6, left and top.
  case sebBackward:
    if (APosition == sbpVert) return AFour ? 4 : 6;
    return APosition == sbpHorzLeftRight && !AFour ? 0 : 1;
  case sebForward:
    if (APosition == sbpVert) return AFour ? 3 : 5;
    return AFour ? 1 : 2;
  case sebFastBackward:
    return APosition == sbpHorzLeftRight ? 0 : 1;
  default:
    return 2;
  }
}

} // namespace

void TkxSpinEditViewInfo::DrawButtonBorderUltraFlat(TkxCanvas* ACanvas,
                                                    TkxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                                    TRect& ABackgroundRect, TColor& ABrushColor, TColor&,
                                                    bool AIsOffice11) {
  ABrushColor = GetUltraFlatButtonColor(AButtonViewInfo, AIsOffice11);
  const TColor hotColor = kxGetHotBorderColor(AIsOffice11);
  // A framed button gets all four sides and is shrunk by a pixel whether or not a frame is drawn,
  // so its content doesn't move when it turns hot.
  if (DrawsUltraFlatButtonFramed(AButtonViewInfo)) {
    const bool hot = AButtonViewInfo->Data.State == ebsPressed || AButtonViewInfo->Data.State == ebsSelected;
    if (hot)
      ACanvas->FrameRect(ARect, hotColor);
    else if (!Transparent)
      ACanvas->FrameRect(ARect, AButtonViewInfo->Data.BackgroundColor);
    ARect.Inflate(-1, -1);
    ABackgroundRect = ARect;
    return;
  }
  // When the button touches the editor's left border its own left edge is dropped, or two lines
  // would run side by side.
  const bool atLeftBorder = ARect.Left == BorderRect.Left;
  const auto button = static_cast<TkxSpinEditButton>(AButtonViewInfo->ButtonIndex);
  TkxBorders edges;
  switch (flat_kind(button, ButtonsPosition, ButtonsInfo.size() == 4)) {
  case 0:
    edges = {bRight};
    break;
  case 1:
    edges = atLeftBorder ? TkxBorders{bRight} : TkxBorders{bLeft, bRight};
    break;
  case 2:
    edges = {bLeft};
    break;
  case 3:
    edges = {bLeft, bRight, bBottom};
    break;
  case 4:
    edges = {bLeft, bTop, bRight};
    break;
  case 5:
    edges = atLeftBorder ? TkxBorders{bBottom} : TkxBorders{bLeft, bBottom};
    break;
  default:
    edges = atLeftBorder ? TkxBorders{bTop} : TkxBorders{bLeft, bTop};
    break;
  }
  kxDrawBorderEdges(ACanvas, ARect, edges, hotColor);
  ABackgroundRect = ARect;
}

void TkxSpinEditViewInfo::DrawButtonBorder3D(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                             TRect& ARect, TRect& ABackgroundRect, TColor& ABrushColor,
                                             TColor& APenColor) {
  const TkxEditButtonViewInfoData& data = AButtonViewInfo->Data;
  static constexpr TColor kFace[] = {clBtnFace, clBtnFace, clBtnText, clBtnShadow};
  // A transparent button takes the background colour instead of the one for its state. This has to
  // be settled before the edges, because the sides without shadow are drawn in it.
  ABrushColor = data.Transparent ? data.BackgroundColor : kFace[data.State];
  // The arrow's pen is dark on the light face and light on the dark one. A transparent button that
  // is only hot keeps a light background and so gets the shadow colour.
  if (data.State == ebsDisabled || data.State == ebsNormal)
    APenColor = clBtnText;
  else
    APenColor = data.Transparent && data.State == ebsSelected ? clBtnShadow : clBtnHighlight;
  const auto button = static_cast<TkxSpinEditButton>(AButtonViewInfo->ButtonIndex);
  // The choice between two and four buttons matters for the stacked pair, which has neighbours on
  // both sides only if the fast ones are shown.
  switch (border3d_kind(button, ButtonsPosition, ButtonsInfo.size() == 4)) {
  case 0:
    kxDrawBorderEdges(ACanvas, ARect, {bLeft, bTop, bBottom}, clBtnShadow);
    kxDrawBorderEdges(ACanvas, ARect, {bRight}, ABrushColor);
    break;
  case 2:
  case 4:
    kxDrawBorderEdges(ACanvas, ARect, {bTop, bRight, bBottom}, clBtnShadow);
    kxDrawBorderEdges(ACanvas, ARect, {bLeft}, ABrushColor);
    break;
  case 5:
    kxDrawBorderEdges(ACanvas, ARect, {bRight, bBottom}, clBtnShadow);
    kxDrawBorderEdges(ACanvas, ARect, {bLeft, bTop}, ABrushColor);
    break;
  case 7:
    kxDrawBorderEdges(ACanvas, ARect, {bLeft, bRight, bBottom}, clBtnShadow);
    kxDrawBorderEdges(ACanvas, ARect, {bTop}, ABrushColor);
    break;
  default:
    kxDrawFrameAndShrink(ACanvas, ARect, clBtnShadow);
  }
  // Taken after the edges are drawn, so the background fill gets the rectangle as the drawing
  // calls left it.
  ABackgroundRect = ARect;
}

// The theme's part carries the arrow: no content is left, unless the first button is custom-drawn.
void TkxSpinEditViewInfo::DrawButtonBorderNative(TkxCanvas*, TkxEditButtonViewInfo*, TRect& ARect, TRect&,
                                                 TColor&, TColor&) {
  if (!IsCustomDrawButton(0)) ARect = {};
}

void TkxSpinEditViewInfo::DrawNativeButtonBackground(TkxCanvas* ACanvas,
                                                     TkxEditButtonViewInfo* AButtonViewInfo, const TRect& R) {
  // Part and state were chosen by the view data's calculation, so that has to run before painting.
  // Without a theme nothing is drawn.
  const TkxEditButtonViewInfoData& data = AButtonViewInfo->Data;
  if (HTHEME theme = qxThemeHandleFor(totSpin))
    qxThemeDrawBackground(theme, ACanvas->GetHandle(), data.NativePart, data.NativeState, R.AsRECT(),
                          nullptr);
}

// The drawing handlers may free the editor, and this view info with it.
void TkxSpinEditViewInfo::Paint(TkxCanvas* ACanvas) {
  const detail::painted_edit_watch edit(FEdit);
  inherited::Paint(ACanvas);
  // The order of the tests matters. The first look at the watch guards the reading of members, and
  // the last is needed because IsCustomDrawButton may itself run a handler that frees the editor.
  // A part of 0 means there is no theme and so no line.
  if (!edit.alive() || ButtonsInfo.empty() || ButtonsInfo[0]->Data.NativePart == 0 ||
      ButtonsPosition == sbpHorzLeftRight || IsCustomDrawButton(0) || !edit.alive())
    return;
  // The line between the themed buttons takes the editor's background, within its border.
  ACanvas->SaveClipRegion();
  // The canvas is shared with later drawing, so the saved clip region is restored on both paths.
  try {
    ACanvas->IntersectClipRect(BorderRect);
    const auto& [from, to] = DelimiterLine;
    // The line's ends are inclusive while the rectangle's right and bottom are not. A line from
    // (89, 0) to (89, 19) becomes the rectangle 89, 0, 90, 20, one pixel wide.
    ACanvas->FillRect({from.X, from.Y, to.X + 1, to.Y + 1}, GetBackgroundColor());
  } catch (...) {
    ACanvas->RestoreClipRegion();
    throw;
  }
  ACanvas->RestoreClipRegion();
}
