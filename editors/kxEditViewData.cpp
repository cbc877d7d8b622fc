// The edit view data: state, style, border, colours and the client rectangle of one editor.

#include "editors/kxEditViewData.h"

#include "editors/kxEdit.h"
#include "editors/kxEditUtils.h"
#include "foundation/qxUxTheme.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Indexed by the look-and-feel kind, so the entries must keep the order of that enum.
const TkxEditPopupBorderStyle kPopupBorderStyleByKind[] = {epbsFlat, epbsFrame3D, epbsSingle, epbsSingle};
// Indexed by the editor's border style, with one entry for each of its values from 0 to 6.
const TkxEditPopupBorderStyle kPopupBorderStyleByBorderStyle[] = {epbsFlat,   epbsSingle, epbsSingle, epbsFlat,
                                                                  epbsSingle, epbsSingle, epbsSingle};
// Indexed by the style of the first button, again in the order of the enum.
const TkxLookAndFeelKind kLookAndFeelKindByButtonStyle[] = {lfStandard, lfStandard, lfFlat,     lfFlat,
                                                            lfFlat,     lfUltraFlat, lfOffice11};

TkxContainerBorderStyle container_border_style(TkxEditBorderStyle AStyle) {
  // The cast relies on both enums giving the same numbers to the same styles.
  return static_cast<TkxContainerBorderStyle>(AStyle);
}

int button_count(const TkxCustomEditViewInfo* AViewInfo) { return static_cast<int>(AViewInfo->ButtonsInfo.size()); }

TRect deflated(const TRect& R, const TRect& AExtent) {
  // The extent holds four widths, not a rectangle: {0, 0, 100, 20} less {2, 2, 2, 3} is {2, 2, 98,
  // 17}. Extents larger than R give an inside-out result.
  return {R.Left + AExtent.Left, R.Top + AExtent.Top, R.Right - AExtent.Right, R.Bottom - AExtent.Bottom};
}

} // namespace

KX_CLASS_INFO(TkxCustomEditViewData) {}

TkxCustomEditViewData::TkxCustomEditViewData(TkxCustomEditProperties* AProperties, TkxCustomEditStyle* AStyle,
                                             bool AIsInplace)
    : FIsInplace(AIsInplace), FProperties(AProperties), FStyle(AStyle) {}

// The constructor just stores its arguments; the values read from properties and style are filled
// in here.
void TkxCustomEditViewData::AfterConstruction() {
  inherited::AfterConstruction();
  InitDefaults();
  SelTextColor = clDefault;
  SelBackgroundColor = clDefault;
  InitFromProperties();
}

void TkxCustomEditViewData::InitDefaults() {
  ContentOffset = {};
  Enabled = true;
}

void TkxCustomEditViewData::InitFromProperties() {
  ButtonVisibleCount = FProperties->GetButtons()->GetVisibleCount();
  IsValueSource = FProperties->GetEditValueSource(false) == evsValue;
  TkxEditAlignment* alignment = FProperties->GetAlignment();
  HorzAlignment = alignment->GetHorz();
  VertAlignment = alignment->GetVert();
  // Has to be set before InitEditContentParams, which reads it for the height correction.
  NativeStyle = IsNativeStyle(FStyle->GetLookAndFeel());
  InitEditContentParams(EditContentParams);
}

void TkxCustomEditViewData::InitEditContentParams(TkxEditContentParams& AParams) {
  GetDefaultContentOffsets(AParams.Offsets);
  // Both default offsets have 1 at the left and right, so the width correction is 3 - 1 - 1 = 1.
  // The height gains 1 only for a native in-place editor with buttons.
  AParams.SizeCorrection.cx = 3 - AParams.Offsets.Left - AParams.Offsets.Right;
  AParams.SizeCorrection.cy = NativeStyle && FIsInplace && kxPropertiesHaveButtons(FProperties, true) ? 1 : 0;
  AParams.ExternalBorderBounds = {};
  AParams.Options = {ecoOffsetButtonContent};
}

void TkxCustomEditViewData::GetDefaultContentOffsets(TRect& R) {
  R = FIsInplace ? TRect{1, 1, 1, 1} : TRect{1, 1, 1, 3};
}

TkxEditPaintOptions TkxCustomEditViewData::GetEffectivePaintOptions() {
  TkxEditPaintOptions result = PaintOptions;
  if (!EditContentParams.ExternalBorderBounds.IsEmpty()) result.Include(epoHasExternalBorder);
  if (EditContentParams.Options.Contains(ecoShowFocusRectWhenInplace)) result.Include(epoShowFocusRectWhenInplace);
  return result;
}

bool TkxCustomEditViewData::IsNativeStyle(TkxLookAndFeel* ALookAndFeel) {
  return kxCanPaintNative(ALookAndFeel->GetNativeStyle(), totEdit);
}

bool TkxCustomEditViewData::HasShadow() { return kxViewDataHasShadow(this); }

// Without an editor behind it, the view data relies on the Focused field its user has set.
bool TkxCustomEditViewData::IsEditFocused() { return FEdit ? FEdit->InternalFocused() : Focused; }

void TkxCustomEditViewData::EditValueToText(const Variant& AEditValue, String& AText) {
  ConvertEditValueToText(AEditValue, AText);
  // The handler comes last and so has the final word on the text.
  if (FOnGetDisplayText) FOnGetDisplayText(this, AText);
}

// --- the calculation -----------------------------------------------------------------------------

void TkxCustomEditViewData::CalculateEx(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                        TkxMouseButton Button, TShiftState Shift, TkxCustomEditViewInfo* AViewInfo,
                                        bool AIsMouseEvent) {
  // The position goes into Left and Top, and the layout itself starts at zero: bounds {10, 20,
  // 110, 40} with the mouse at (15, 25) are calculated as {0, 0, 100, 20} and (5, 5).
  AViewInfo->Left = ABounds.Left;
  AViewInfo->Top = ABounds.Top;
  TRect bounds = ABounds;
  bounds.Offset(-ABounds.Left, -ABounds.Top);
  Calculate(ACanvas, bounds, {P.X - ABounds.Left, P.Y - ABounds.Top}, Button, Shift, AViewInfo, AIsMouseEvent);
}

void TkxCustomEditViewData::Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                      TkxMouseButton Button, TShiftState Shift, TkxCustomEditViewInfo* AViewInfo,
                                      bool AIsMouseEvent) {
  // Held modifier keys are taken out here, so they have no influence on the hot state or the
  // buttons.
  Shift = Shift - TShiftState{ssShift, ssAlt, ssCtrl};
  // The state style of the first pass may take a border away, and the hot area grows with it.
  const int oldWidth = kxStandardContainerBorderWidth(container_border_style(AViewInfo->BorderStyle));
  CalculateStateAndStyle(ABounds, P, Button, Shift, AViewInfo);
  // If the last layout had a border of 2 and the new style gives 1, the state is worked out once
  // more. This is limited to one repetition.
  if (!FIsInplace && !NativeStyle &&
      kxStandardContainerBorderWidth(container_border_style(AViewInfo->BorderStyle)) < oldWidth)
    CalculateStateAndStyle(ABounds, P, Button, Shift, AViewInfo);
  // The base class has a BorderStyle field of its own, hidden by the derived one; the cast reaches
  // it, and both are kept equal.
  static_cast<TkxContainerViewInfo*>(AViewInfo)->BorderStyle = container_border_style(AViewInfo->BorderStyle);
  // Copied before CalculateBorderViewInfo, whose colour and native state are taken from this
  // field.
  ContainerState = AViewInfo->ContainerState;
  AViewInfo->EditProperties = FProperties;

  const TkxEditButtonsViewStyle buttonsViewStyle = FProperties->GetButtonsViewStyle();
  // A size query lays an in-place editor out on an endless rectangle: no width to share out.
  ButtonsOnlyStyle = FIsInplace ? ABounds.Right != MaxInt && buttonsViewStyle != bvsNormal
                                : buttonsViewStyle == bvsButtonsOnly;

  // FStyle may have been replaced by the editor's active style during the state pass, so the view
  // info takes it over only now.
  AViewInfo->UpdateStyle(FStyle);
  AViewInfo->Bounds = ABounds;
  AViewInfo->Enabled = Enabled;
  AViewInfo->Focused = Focused;
  AViewInfo->HasBackground = false;
  TWinControl* innerControl = FEdit ? FEdit->GetInnerControl() : nullptr;
  // An inner control that exists but is hidden counts as absent, and the editor then draws its
  // content itself in ClientRect.
  AViewInfo->HasInnerEdit = innerControl && innerControl->GetVisible();
  AViewInfo->IsDBEditPaintCopyDrawing = false;
  TkxContainer* parent = FEdit ? dynamic_cast<TkxContainer*>(FEdit->GetParent()) : nullptr;
  AViewInfo->IsContainerInnerControl = parent && parent->GetInnerControl() == FEdit;
  AViewInfo->IsDesigning = IsDesigning;
  AViewInfo->IsInplace = FIsInplace;
  AViewInfo->IsSelected = IsSelected;
  AViewInfo->PaintOptions = GetEffectivePaintOptions();
  AViewInfo->Edges = FStyle->GetEdges();
  AViewInfo->SetError(FEdit && FEdit->GetError());
  AViewInfo->SetErrorGlyph(FEdit ? FEdit->GetErrorGlyph() : nullptr);
  AViewInfo->Font = FStyle->GetDirectAccessMode() ? FStyle->GetFont() : FStyle->GetVisibleFont();
  AViewInfo->Shadow = !FIsInplace && HasShadow();
  AViewInfo->WindowHandle = WindowHandle;

  // The steps build on one another: the border step sets the editor bounds the buttons are laid
  // out in, and the client extent reads the finished buttons.
  CalculateBorderViewInfo(AViewInfo);
  // A handler asked during the calculation (the group box's caption height) may free the editor,
  // and its view with it.
  const detail::painted_edit_watch edit(FEdit);
  CalculateButtonsViewInfo(ACanvas, AViewInfo->GetEditorBounds(), P, Button, Shift, AViewInfo, AIsMouseEvent);
  if (!edit.alive()) return;
  TRect extent;
  GetClientExtent(ACanvas, AViewInfo, extent);
  AViewInfo->ClientRect = deflated(AViewInfo->GetEditorBounds(), extent);
  // A visible inner control reports where it really sits; otherwise the calculated client area
  // stands in.
  AViewInfo->InnerEditRect = AViewInfo->HasInnerEdit ? innerControl->GetBoundsRect() : AViewInfo->ClientRect;
  CalculatePopupBorderStyle(AViewInfo);
}

void TkxCustomEditViewData::CalculateStateAndStyle(const TRect& ABounds, const TPoint& P, TkxMouseButton Button,
                                                   TShiftState Shift, TkxCustomEditViewInfo* AViewInfo) {
  AViewInfo->ContainerState = CalculateContainerState(ABounds, P, Button, Shift);
  // Focus or mouse is enough to make the editor selected, but the hot state below ignores this in
  // the designer, in place or with hot tracking off.
  Selected = AViewInfo->ContainerState.Contains(csActive) || AViewInfo->ContainerState.Contains(csHotTrack);
  if (IsDesigning || !FStyle->GetHotTrack() || FIsInplace)
    AViewInfo->HotState = chsNoHotTrack;
  else
    AViewInfo->HotState = Selected ? chsSelected : chsNormal;
  // Read after the state is known, so that border, fonts and colours come from the style that is
  // active now.
  if (FEdit) FStyle = static_cast<TkxCustomEditStyle*>(FEdit->GetActiveStyle());
  // A native stand-alone editor takes the base style's border unchanged; the others go through
  // GetBorderStyle, which maps the two flat styles to a single line.
  AViewInfo->BorderStyle =
      FIsInplace || !NativeStyle ? GetBorderStyle() : FStyle->GetBaseStyle()->GetBorderStyle();
}

TkxContainerState TkxCustomEditViewData::CalculateContainerState(const TRect& ABounds, const TPoint& P,
                                                                 TkxMouseButton, TShiftState Shift) {
  // Disabled beats everything and design mode comes next; neither can become hot.
  if (!Enabled) return {csDisabled};
  if (IsDesigning) return {csNormal};
  TkxContainerState result{Focused ? csActive : csNormal};
  TRect hotArea;
  if (FEdit)
    FEdit->GetVisibleBounds(hotArea);
  else
    hotArea = deflated(ABounds, ContentOffset);
  // Under the mouse the editor is hot only without pressed buttons, unless it has captured the
  // mouse itself, as when a drag began in it.
  if (hotArea.Contains(P) && (NoShiftKeys(Shift) || (FEdit && FEdit->MouseCapture()))) result.Include(csHotTrack);
  return result;
}

// --- border and colours --------------------------------------------------------------------------

void TkxCustomEditViewData::CalculateBorderViewInfo(TkxCustomEditViewInfo* AViewInfo) {
  AViewInfo->NativeStyle = NativeStyle;
  AViewInfo->NativeState = NativeStyle ? GetEditNativeState() : 0;
  TRect editorBounds = AViewInfo->Bounds;
  TRect errorBounds;
  // The error glyph takes a strip at the left: a glyph 16 wide in bounds {0, 0, 100, 20} gives
  // error bounds {0, 0, 16, 20} and editor bounds {16, 0, 100, 20}. Without a glyph the error
  // bounds stay empty.
  if (AViewInfo->GetError() && AViewInfo->GetErrorGlyph()) {
    errorBounds = editorBounds;
    errorBounds.Right = errorBounds.Left + AViewInfo->GetErrorGlyph()->GetWidth();
    editorBounds.Left = errorBounds.Right;
  }
  AViewInfo->SetEditorBounds(editorBounds);
  AViewInfo->SetErrorBounds(errorBounds);
  GetBorderExtent(AViewInfo->BorderExtent);
  // Measured from the editor bounds, so the border does not surround the error glyph.
  AViewInfo->BorderRect = deflated(AViewInfo->GetEditorBounds(), AViewInfo->BorderExtent);
  AViewInfo->ShadowRect = AViewInfo->BorderRect;
  AViewInfo->HasContentOffsets = ContentOffset != TRect{};
  if (!FIsInplace) AViewInfo->BorderColor = GetBorderColor();
  TColor backgroundColor, textColor;
  CalculateColors(AViewInfo, backgroundColor, textColor);
  AViewInfo->SetBackgroundColor(backgroundColor);
  AViewInfo->TextColor = textColor;
}

void TkxCustomEditViewData::CalculateColors(TkxCustomEditViewInfo* AViewInfo, TColor& ABackgroundColor,
                                            TColor& ATextColor) {
  // The painter answers first, and clDefault means it leaves the choice to the style.
  AViewInfo->GetPainterColors(ABackgroundColor, ATextColor);
  if (ATextColor == clDefault) ATextColor = FStyle->GetTextColor();
  // An editor using its parent's colour takes the style's colour even when the painter has named
  // another.
  if (FEdit && FEdit->DefaultParentColor()) {
    ABackgroundColor = FStyle->GetColor();
    return;
  }
  if (ABackgroundColor != clDefault) return;
  ABackgroundColor = FStyle->GetColor();
  // A disabled themed editor takes the theme's fill colour, but a colour assigned to the style is
  // kept. If no theme opens or it has no such colour, the style's colour stays.
  if (NativeStyle && !Enabled && !FStyle->IsValueAssigned(kxcsvColor)) {
    COLORREF fill;
    if (HTHEME theme = qxThemeHandleFor(totEdit);
        theme && qxThemeGetColor(theme, qxPlatformVistaOrLater ? 3 : 1, AViewInfo->NativeState, TMT_FILLCOLOR,
                                 &fill) == S_OK)
      ABackgroundColor = static_cast<TColor>(fill);
  }
}

TColor TkxCustomEditViewData::GetBorderColor() {
  // Focus highlights the border by itself, the mouse only when the style allows hot tracking.
  const bool highlight =
      ContainerState.Contains(csActive) || (ContainerState.Contains(csHotTrack) && FStyle->GetHotTrack());
  const TColor painterColor = GetBorderColorByPainter(highlight);
  if (painterColor != clDefault) return painterColor;
  const TkxEditBorderStyle borderStyle = FStyle->GetBorderStyle();
  // Asks the style directly because GetBorderStyle would already have turned these two into
  // ebsSingle. In the designer an enabled editor shows its highlight colour.
  if (borderStyle == ebsUltraFlat || borderStyle == ebsOffice11)
    return kxGetHighlightBorderColor(highlight || (IsDesigning && Enabled), borderStyle == ebsOffice11);
  return FStyle->GetBorderColor();
}

TColor TkxCustomEditViewData::GetBorderColorByPainter(bool AIsHighlight) {
  return !FIsInplace && FEdit ? FEdit->GetSkinBorderColor(AIsHighlight) : clDefault;
}

TkxEditBorderStyle TkxCustomEditViewData::GetBorderStyle() {
  if (FIsInplace) return ebsNone;
  const TkxEditBorderStyle result = FStyle->GetBorderStyle();
  // Both flat styles are laid out as a single line; what sets them apart is the colour chosen in
  // GetBorderColor.
  return result == ebsUltraFlat || result == ebsOffice11 ? ebsSingle : result;
}

void TkxCustomEditViewData::GetBorderExtent(TRect& R) {
  // In place there is no border of its own, so the content offset takes its role.
  if (FIsInplace) {
    R = ContentOffset;
    return;
  }
  // The first match wins: a skin painter, then a transparent border, which still reserves 2 on all
  // sides, then no border at all, the native frame of 2 and finally the standard width on the
  // edges shown.
  if (FStyle->GetLookAndFeel()->GetSkinPainter())
    GetBorderExtentByPainter(R);
  else if (FStyle->GetTransparentBorder())
    R = {2, 2, 2, 2};
  else if (!FStyle->HasBorder() || (NativeStyle && FStyle->GetBaseStyle()->GetBorderStyle() == ebsNone))
    R = {};
  else if (NativeStyle)
    R = {2, 2, 2, 2};
  else
    GetBorderExtentByEdges(kxStandardContainerBorderWidth(container_border_style(GetBorderStyle())), R);
  // The shadow lies to the right and below. A border of width 1 on all edges with a shadow gives
  // {1, 1, 4, 4}.
  if (HasShadow()) {
    R.Right += 3;
    R.Bottom += 3;
  }
}

void TkxCustomEditViewData::GetBorderExtentByEdges(int ABorderWidth, TRect& R) {
  const TkxBorders edges = FStyle->GetEdges();
  R = {edges.Contains(bLeft) ? ABorderWidth : 0, edges.Contains(bTop) ? ABorderWidth : 0,
       edges.Contains(bRight) ? ABorderWidth : 0, edges.Contains(bBottom) ? ABorderWidth : 0};
}

void TkxCustomEditViewData::GetBorderExtentByPainter(TRect& R) {
  R = {};
  const bool transparent = FStyle->GetTransparentBorder();
  // A transparent border still needs its room, so it passes this test and is measured with the
  // thick border's width below.
  if (!FStyle->HasBorder() || (GetBorderStyle() == ebsNone && !transparent)) return;
  TkxCustomLookAndFeelPainter* painter = FStyle->GetLookAndFeel()->GetPainter();
  GetBorderExtentByEdges(
      painter->GetContainerBorderWidth(transparent ? cbsThick : container_border_style(GetBorderStyle())), R);
}

void TkxCustomEditViewData::GetButtonsExtent(TkxCanvas* ACanvas, TRect& R) {
  if (FIsInplace) {
    R = ContentOffset;
    return;
  }
  if (!NativeStyle) {
    GetBorderExtent(R);
    return;
  }
  const TkxEditBorderStyle baseBorderStyle = FStyle->GetBaseStyle()->GetBorderStyle();
  if (baseBorderStyle == ebsNone) {
    R = FStyle->GetTransparentBorder() ? TRect{2, 2, 2, 2} : TRect{};
    return;
  }
  // The 2 on all sides is a fallback for when no theme opens or its query fails. With a content
  // rectangle of {1, 1, 99, 99} the extent becomes {1, 1, 1, 1}, so buttons may sit closer to the
  // edge than the text.
  R = {2, 2, 2, 2};
  if (HTHEME theme = qxThemeHandleFor(totEdit)) {
    const RECT square{0, 0, 100, 100};
    RECT content = square;
    if (qxThemeGetContentRect(theme, ACanvas ? ACanvas->GetHandle() : nullptr, 1, 1, &square, &content) == S_OK)
      R = {content.left, content.top, 100 - content.right, 100 - content.bottom};
  }
}

void TkxCustomEditViewData::GetClientExtent(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo, TRect& R) {
  GetBorderExtent(R);
  const int buttonCount = button_count(AViewInfo);
  // With buttons in a special view style, left and right follow the buttons' frame while top and
  // bottom keep the border's.
  if (FProperties->GetButtonsViewStyle() != bvsNormal && buttonCount > 0) {
    TRect buttonsExtent;
    GetButtonsExtent(ACanvas, buttonsExtent);
    R.Left = buttonsExtent.Left;
    R.Right = buttonsExtent.Right;
  }
  // Added before the buttons are looked at, since the loop below takes the larger value and does
  // not add.
  if (HScrollBar) R.Bottom += HScrollBar->GetHeight();
  if (VScrollBar) R.Right += VScrollBar->GetWidth();
  const TRect& bounds = AViewInfo->Bounds;
  for (int i = 0; i < buttonCount; ++i) {
    const TkxEditButtonViewInfo* button = AViewInfo->ButtonsInfo[i];
    // The outermost reach on each side counts: with bounds 100 wide and a border of 2, a right
    // button starting at 83 gives max(2, 17) = 17, and another starting at 66 raises it to 34.
    if (button->Data.LeftAlignment)
      R.Left = std::max<int>(R.Left, button->Bounds.Right - bounds.Left);
    else
      R.Right = std::max<int>(R.Right, bounds.Right - button->Bounds.Left);
  }
}

int TkxCustomEditViewData::GetEditNativeState() {
  // The order is the priority: disabled beats hot, hot beats focused, and read-only shows only
  // when none of them applies.
  if (!Enabled) return 4;
  if (ContainerState.Contains(csHotTrack)) return 2;
  if (Focused) return 5;
  if (FProperties->GetReadOnly()) return 6;
  return 1;
}

void TkxCustomEditViewData::CalculatePopupBorderStyle(TkxCustomEditViewInfo* AViewInfo) {
  AViewInfo->PopupBorderStyle = FStyle->GetPopupBorderStyle();
  // A popup style set explicitly is kept, and without an editor the default stays unresolved.
  if (AViewInfo->PopupBorderStyle != epbsDefault || !FEdit) return;
  const TkxEditBorderStyle borderStyle = FStyle->GetBorderStyle();
  if (FIsInplace)
    AViewInfo->PopupBorderStyle = kPopupBorderStyleByKind[FStyle->GetLookAndFeel()->GetKind()];
  else if (borderStyle != ebsNone || button_count(AViewInfo) == 0)
    AViewInfo->PopupBorderStyle = kPopupBorderStyleByBorderStyle[borderStyle];
  else
    AViewInfo->PopupBorderStyle = kPopupBorderStyleByKind[kxGetEditButtonsLookAndFeelKind(FEdit)];
}

TkxLookAndFeelKind kxGetEditButtonsLookAndFeelKind(TkxCustomEdit* AEdit) {
  // In place the look-and-feel answers directly. Otherwise the first button's style is translated
  // through the table, and an editor without a view info or buttons counts as lfStandard.
  if (AEdit->IsInplace()) return AEdit->GetStyle()->GetLookAndFeel()->GetKind();
  auto* viewInfo = dynamic_cast<TkxCustomEditViewInfo*>(AEdit->GetViewInfo());
  if (!viewInfo || button_count(viewInfo) == 0) return lfStandard;
  return kLookAndFeelKindByButtonStyle[viewInfo->ButtonsInfo[0]->Data.Style];
}
