// The check box's layout and painting: the mark's rectangle and visual state, the caption's
// rectangle, flags and focus rectangle, the automatic size, and the mark drawn from a glyph
// strip, by a skin painter, as a themed part or in the classic look.

#include <algorithm>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "editors/kxCheckBox.h"
#include "editors/kxEditPaintUtils.h"
#include "editors/kxEditUtils.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/gdi/winuser_draw.h"

// Works in two passes: a layout pass fills the view info, and a paint pass draws from those
// fields. Calculate runs the inherited layout first, then settles border style, glyph, mark,
// caption and mark state in that order, because each step reads fields set before it.
// EditValueToDrawValue adds the value's state and the focus rectangle, and can also run alone when
// only the value changes. PaintBackground copies the fields into a parameter block for
// DrawEditCheck, which takes the first way of drawing that applies: glyph strip, skin, theme, then
// classic.
KX_CLASS_INFO(TkxCustomCheckBoxViewData) {}
KX_CLASS_INFO(TkxCustomCheckBoxViewInfo) {}

namespace {

// The themed button part of a check box.
constexpr int kCheckBoxPart = 3;
// The brush where the mask is black, the destination where it is white.
constexpr DWORD kPSDPxax = 0xB8074A;

// Works on its own copy of R. A negative ABy grows the rectangle, which draw_check_content uses
// with -2.
TRect shrunk(TRect R, int ABy) {
  R.Inflate(-ABy, -ABy);
  return R;
}

} // namespace

// --- the view data -------------------------------------------------------------------------------

int TkxCustomCheckBoxViewData::GetCaptionFlags(bool AForDrawing) {
  int flags = kxShowPrefix | (HorzAlignment == taCenter ? kxAlignHCenter : kxAlignLeft);
  // GetEditContentSize passes false: it measures into a rectangle of zero height, where there is
  // nothing to centre in.
  if (AForDrawing) flags |= kxAlignVCenter;
  TkxCustomCheckBoxProperties* properties = CheckBoxProperties();
  // Word wrap wins over the ellipsis: with both properties set, the caption wraps and gets no
  // ellipsis flag.
  if (properties->GetMultiLine())
    flags |= kxWordBreak | kxNoClip;
  else if (properties->GetShowEndEllipsis())
    flags |= kxSingleLine | kxEndEllipsis;
  else
    flags |= kxSingleLine;
  return flags;
}

TAlignment TkxCustomCheckBoxViewData::GetCheckAlignment(const String& AText) {
  TkxCustomCheckBoxProperties* properties = CheckBoxProperties();
  // An in-place box with neither a border of its own nor a caption centres its mark, unless the
  // properties insist on their alignment. Centring has a further effect: PaintBackground then
  // draws no caption and GetEditContentSize measures none.
  if (FIsInplace && !properties->HasOwnBorder() && !properties->GetUseAlignmentWhenInplace() && AText.empty())
    return taCenter;
  return properties->GetHorzAlignment();
}

void TkxCustomCheckBoxViewData::GetBorderExtent(TRect& R) {
  // Only a stand-alone box with a borderless style leaves the inherited extent out. It keeps just
  // 3 pixels at the right and bottom, and those only for a shadow.
  if (FIsInplace || FStyle->HasBorder()) {
    inherited::GetBorderExtent(R);
    return;
  }
  R = {};
  if (HasShadow()) {
    R.Right += 3;
    R.Bottom += 3;
  }
}

void TkxCustomCheckBoxViewData::Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                          TkxMouseButton Button, TShiftState Shift,
                                          TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  // The code below reads ClientRect, BorderRect, HotState, UseSkins and Painter without setting
  // them, so the inherited layout has to run first.
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  // The cast is unchecked: callers must pass a check box view info.
  auto* info = static_cast<TkxCustomCheckBoxViewInfo*>(AViewInfo);
  TkxCustomCheckBoxProperties* properties = CheckBoxProperties();
  // CalculateFocusRect measures the caption with these flags, so they must be set before it runs
  // below.
  info->DrawTextFlags = GetCaptionFlags(true);
  info->DrawCaptionFlags = info->DrawTextFlags;
  if (FEdit) {
    info->Text = FEdit->GetText();
    info->Transparent = FEdit->GetTransparent();
  }
  // The alignment depends on whether there is a caption, so it is taken now: EditValueToDrawValue,
  // called further down, clears the text of an in-place box without its own border.
  info->Alignment = GetCheckAlignment(info->Text);

  TkxEditBorderStyle borderStyle = FStyle->GetBorderStyle();
  // A selected box moves up one step: none becomes flat, single becomes thick and flat becomes 3D.
  // The other styles stay as they are.
  if (info->HotState == chsSelected) {
    if (borderStyle == ebsNone)
      borderStyle = ebsFlat;
    else if (borderStyle == ebsSingle)
      borderStyle = ebsThick;
    else if (borderStyle == ebsFlat)
      borderStyle = ebs3D;
  }
  info->CheckBoxBorderStyle = borderStyle;
  info->CheckBoxGlyph = properties->GetGlyphIfAny();
  info->CheckBoxGlyphCount = properties->GetGlyphCount();
  info->NullValueShowingStyle = properties->GetNullStyle();
  info->HasGlyph = kxIsEditCheckGlyphValid(info->CheckBoxGlyph, info->CheckBoxGlyphCount);
  const bool skinned = info->UseSkins && info->Painter;
  // Uses the stepped-up style, so the ring left around the mark fits the frame that will really be
  // drawn.
  info->CheckBorderOffset = GetEditCheckBorderOffset(borderStyle, info->NativeStyle, info->HasGlyph, skinned);
  // IsCaptionEnabled reads this field, and the caption layout below asks it, so it cannot be set
  // later.
  info->IsTextColorAssigned = FStyle->IsValueAssigned(kxcsvTextColor) ||
                              (skinned && info->Painter->DefaultEditorTextColor(true) != clDefault);
  info->CheckBoxSize = kxGetEditCheckSize(info->Painter, info->CheckBoxGlyph, info->CheckBoxGlyphCount);

  // The mark: centred, or at one side with a margin.
  const TRect& client = info->ClientRect;
  // A client area smaller than nothing counts as 0, and the mark is then cut to what is there. In
  // a client 10 wide, a mark of 13 becomes 10 wide.
  const int clientWidth = std::max(0, client.Width()), clientHeight = std::max(0, client.Height());
  const int width = std::min<int>(info->CheckBoxSize.cx, clientWidth);
  const int height = std::min<int>(info->CheckBoxSize.cy, clientHeight);
  TRect& mark = info->CheckBoxRect;
  mark.Left = client.Left + (clientWidth - width) / 2;
  mark.Top = client.Top + (clientHeight - height) / 2;
  // A mark as wide as the client stays at the client's left edge, since no room is left for a
  // margin.
  if (width < clientWidth) {
    // The margin is 2 for a stand-alone box, 0 in place with its own border and 1 in place without
    // one.
    const int margin = !FIsInplace ? 2 : properties->HasOwnBorder() ? 0 : 1;
    if (info->Alignment == taLeftJustify)
      mark.Left = client.Left + margin;
    else if (info->Alignment == taRightJustify)
      mark.Left = client.Right - margin - width;
  }
  mark.Right = mark.Left + width;
  mark.Bottom = mark.Top + height;

  // The caption beside it.
  TRect& text = info->TextRect;
  // For a stand-alone box with a client from 0 to 100 and a mark 13 wide, left alignment puts the
  // mark at 2 to 15 and the caption at 18 to 98. Right alignment puts the mark at 85 to 98 and the
  // caption at 2 to 82.
  text = shrunk(client, FIsInplace ? 1 : 2);
  // With no room beside the mark, the caption gets an empty rectangle. A centred mark leaves the
  // caption rectangle as wide as the shrunk client, which does no harm as that caption is not
  // drawn.
  if (width >= clientWidth)
    text.Right = text.Left;
  else if (info->Alignment == taLeftJustify)
    text.Left = mark.Right + 3;
  else if (info->Alignment == taRightJustify)
    text.Right = mark.Left - 3;
  // The embossed look of a disabled caption reaches one pixel further right and down, so the
  // rectangle grows by as much.
  if (!info->IsCaptionEnabled() && !skinned) {
    ++text.Right;
    ++text.Bottom;
  }

  // Null when there is no editor or it is of another class. The state then follows from the
  // pointer and buttons alone.
  auto* edit = dynamic_cast<TkxCustomCheckBox*>(FEdit);
  // The order of the tests matters. Disabled beats everything, and a press the editor reports
  // holds even with the pointer outside. With the left button down, the mark is pressed only if
  // this event is the left press itself or the view info was already pressed, so the old
  // CheckBoxState is an input here. Dragging in with a button pressed elsewhere therefore gives
  // the normal state.
  if (!Enabled)
    info->CheckBoxState = ecsDisabled;
  else if (edit && edit->IsCheckPressed())
    info->CheckBoxState = ecsPressed;
  else if (IsDesigning || !info->BorderRect.Contains(P))
    info->CheckBoxState = ecsNormal;
  else if (!Shift.Contains(ssLeft) && !Shift.Contains(ssRight) && !Shift.Contains(ssMiddle))
    info->CheckBoxState = ecsHot;
  else if (Shift.Contains(ssLeft) && (Button == kxmbLeft || info->CheckBoxState == ecsPressed))
    info->CheckBoxState = ecsPressed;
  else
    info->CheckBoxState = ecsNormal;

  // This call computes the focus rectangle too, but is skipped without an editor. The separate
  // call after it covers that case.
  if (FEdit) EditValueToDrawValue(FEdit->GetEditValue(), info);
  CalculateFocusRect(info);
  // borderStyle is the stepped-up style here: a selected box that went from single to thick keeps
  // the BorderColor it already had.
  if (FIsInplace && borderStyle == ebsSingle)
    info->BorderColor = info->CheckBoxState == ecsHot || (IsDesigning && Enabled) ? clHighlight : clBtnShadow;
}

void TkxCustomCheckBoxViewData::EditValueToDrawValue(const Variant& AEditValue, TkxCustomEditViewInfo* AViewInfo) {
  auto* info = static_cast<TkxCustomCheckBoxViewInfo*>(AViewInfo);
  TkxCustomCheckBoxProperties* properties = CheckBoxProperties();
  // A preview shows the mark checked, whatever the value is.
  info->State = PreviewMode ? cbsChecked : properties->GetEditValueState(AEditValue);
  // Without text, DrawText has nothing to show and a mark at one side gets no focus rectangle.
  // This has to come before CalculateFocusRect, which looks at Text.
  if (FIsInplace && !properties->HasOwnBorder()) info->Text.clear();
  CalculateFocusRect(info);
}

void TkxCustomCheckBoxViewData::CalculateFocusRect(TkxCustomCheckBoxViewInfo* AViewInfo) {
  TkxCustomCheckBoxViewInfo& info = *AViewInfo;
  info.FocusRect = {};
  const bool centred = info.Alignment == taCenter;
  const bool ownBorder = CheckBoxProperties()->HasOwnBorder();
  // There are two cases. A mark at one side, stand-alone or with its own border, gets the
  // rectangle around its caption. A centred in-place mark gets it around the whole client, and
  // only if the paint options ask for it. A centred stand-alone box shows none.
  const bool shows = info.Focused && (((!FIsInplace || ownBorder) && !centred) ||
                                      (FIsInplace && centred && info.PaintOptions.Contains(epoShowFocusRectWhenInplace)));
  if (!shows) return;
  TRect r;
  if (centred) {
    r = shrunk(info.ClientRect, 1);
  } else {
    if (info.Text.empty()) return;
    r = info.TextRect;
    // Unless the full rectangle is wanted, the frame hugs the measured text. No canvas is passed
    // in, so the shared screen canvas measures with the caption's font. The intersection keeps
    // text wider than TextRect from pushing the frame out.
    if (!CheckBoxProperties()->GetFullFocusRect()) {
      TkxCanvas* canvas = kxSharedScreenCanvas();
      canvas->SetFont(info.Font);
      TRect extent = r;
      canvas->TextExtent(info.Text, extent, info.DrawTextFlags);
      IntersectRect(r, r, extent);
    }
    // One pixel of air on each side and a second one below: text at 18 to 60 across and 4 to 17
    // down gives 17 to 61 and 3 to 19.
    r.Inflate(1, 1);
    ++r.Bottom;
  }
  // FocusRect was emptied at the start, so leaving here means that PaintBackground draws no frame.
  if (r.IsEmpty()) return;
  TRect limit;
  if (centred) {
    limit = {r.Left, info.ClientRect.Top, r.Right, info.ClientRect.Bottom};
  } else {
    // A stand-alone box lets the frame reach one pixel above and below TextRect. In place, it must
    // stay one pixel inside at the top and bottom.
    const int p = FIsInplace ? 1 : 0;
    limit = {info.TextRect.Left - 1, info.TextRect.Top - 1 + 2 * p, info.TextRect.Right + 1,
             info.TextRect.Bottom + 1 - 2 * p};
    limit.Right = std::min<int>(limit.Right, info.BorderRect.Right - 1);
  }
  IntersectRect(info.FocusRect, r, limit);
}

TSize TkxCustomCheckBoxViewData::GetEditContentSize(TkxCanvas* ACanvas, const Variant&,
                                                    const TkxEditSizeProperties& AEditSizeProperties) {
  TkxCustomCheckBoxProperties* properties = CheckBoxProperties();
  // The same margins as Calculate takes off the client for the caption. They must change together,
  // or the automatic size no longer fits the layout.
  const int a = FIsInplace ? 1 : 2;
  TkxCustomLookAndFeelPainter* painter = FStyle->GetLookAndFeel()->GetPainter();
  const TSize check = kxGetEditCheckSize(painter, properties->GetGlyphIfAny(), properties->GetGlyphCount());
  const String text = FEdit ? FEdit->GetText() : String();
  TSize result{a + check.cx + a, 0};
  int textHeight = 0;
  // In every other case the size is the mark plus its margins: a stand-alone box with a 13 by 13
  // mark takes 17 by 17. A caption of 50 by 15 makes that 70 by 19.
  if (GetCheckAlignment(text) != taCenter && !FIsInplace && !text.empty() && ACanvas) {
    ACanvas->SetFont(FStyle->GetVisibleFont());
    // Both margins, the mark and the gap of 3 come off the given width: 100 with a mark of 13
    // leaves 80. A width too small gives a negative room, which is raised to 1 for measuring.
    int room = AEditSizeProperties.Width - 2 * a - check.cx - 3;
    // Disabled text is embossed one pixel to the right.
    if (!Enabled && painter && painter->LookAndFeelStyle() != lfsSkin) --room;
    TRect r{0, 0, std::max(room, 1), 0};
    // The markers are gone from the text, so no prefix is left to hide.
    ACanvas->TextExtent(kxStripAmpersands(text), r, GetCaptionFlags(false) & ~kxShowPrefix);
    result.cx += r.Width() + 3;
    textHeight = r.Height();
  }
  result.cy = a + std::max<int>(textHeight, check.cy) + a;
  return result;
}

// --- the view info -------------------------------------------------------------------------------

void TkxCustomCheckBoxViewInfo::Assign(TObject* ASource) {
  // For a source of another class only the inherited copy takes place. Rectangles and glyph are
  // not copied here, as Calculate sets them.
  if (auto* source = dynamic_cast<TkxCustomCheckBoxViewInfo*>(ASource)) {
    CheckBoxState = source->CheckBoxState;
    State = source->State;
  }
  inherited::Assign(ASource);
}

TkxRegion* TkxCustomCheckBoxViewInfo::GetUpdateRegion(TObject* AViewInfo) {
  TkxRegion* result = inherited::GetUpdateRegion(AViewInfo);
  auto* other = dynamic_cast<TkxCustomCheckBoxViewInfo*>(AViewInfo);
  // A change of the mark adds just the mark's rectangle to the region. Caption changes are left to
  // the inherited comparison.
  if (other && (other->CheckBoxState != CheckBoxState || other->State != State)) {
    TkxRegion* mark = NewObject<TkxRegion>(CheckBoxRect);
    kxAddRegion(result, mark);
    // The merge does not take the region over, so it is freed here.
    mark->Free();
  }
  return result;
}

void TkxCustomCheckBoxViewInfo::Offset(int DX, int DY) {
  inherited::Offset(DX, DY);
  // These rectangles share the coordinates of the inherited bounds and must move with them. A new
  // rectangle in this class needs its own line here.
  CheckBoxRect.Offset(DX, DY);
  FocusRect.Offset(DX, DY);
  TextRect.Offset(DX, DY);
}

bool TkxCustomCheckBoxViewInfo::Repaint(TWinControl* AControl, const TRect& AInnerEditRect,
                                        TkxCustomEditViewInfo* AViewInfo) {
  bool result = inherited::Repaint(AControl, AInnerEditRect, AViewInfo);
  auto* other = dynamic_cast<TkxCustomCheckBoxViewInfo*>(AViewInfo);
  // Asking for the handle only when it is allocated keeps this from creating a window just to
  // repaint it.
  if (other && (other->CheckBoxState != CheckBoxState || other->State != State) && AControl &&
      AControl->HandleAllocated()) {
    TRect mark = CheckBoxRect;
    // From the view info's coordinates to the control's.
    mark.Offset(Left, Top);
    // The area is invalidated without erasing it first, which would show as a flash.
    const RECT r = *mark.AsRECT();
    ::InvalidateRect(AControl->GetHandle(), &r, FALSE);
    result = true;
  }
  return result;
}

void TkxCustomCheckBoxViewInfo::SaveButtonStates() {
  inherited::SaveButtonStates();
  CheckBoxLastState = CheckBoxState;
}

void TkxCustomCheckBoxViewInfo::PrepareCanvasFont(TkxCanvas* ACanvas) {
  if (Font) ACanvas->SetFont(Font);
}

bool TkxCustomCheckBoxViewInfo::IsCaptionEnabled() {
  // Tells whether the caption is drawn in the enabled manner, which a disabled box can also get.
  // Calculate and DrawText both ask this, so the extra pixel for embossing and the drawing agree.
  return IsContainerInnerControl || Enabled || IsTextColorAssigned || NativeStyle;
}

void TkxCustomCheckBoxViewInfo::DrawText(TkxCanvas* ACanvas) {
  DrawCheckBoxText(ACanvas, Text, Font, TextColor, TextRect, DrawTextFlags, IsCaptionEnabled());
}

void TkxCustomCheckBoxViewInfo::PaintBackground(TkxCanvas* ACanvas) {
  // The owner's background handler, asked here, and the parent's OnPaint may free the check box.
  const detail::painted_edit_watch edit(GetEdit());
  const bool transparent = IsBackgroundTransparent();
  if (!edit.alive()) return;
  // Skinned marks and glyphs set this at once. A themed mark sets it only if the theme calls the
  // part partly transparent, and a classic mark leaves it false.
  bool markCoversBackground = UseSkins || HasGlyph;
  if (!markCoversBackground && NativeStyle)
    if (HTHEME theme = qxThemeHandleFor(totButton))
      markCoversBackground =
          qxThemeIsPartiallyTransparent(theme, kCheckBoxPart, GetCheckNativeState(State, CheckBoxState)) != FALSE;
  // The rectangle passed on leaves out the ring around a thin classic frame. With a skin, a glyph
  // or the native style the offset is 0 and the whole mark counts.
  DrawEditBackground(ACanvas, Bounds, shrunk(CheckBoxRect, CheckBorderOffset), transparent && markCoversBackground);
  if (!edit.alive()) return;

  // DrawEditCheck sees nothing but this block, so a new setting that affects the mark has to be
  // copied here as well.
  TkxEditCheckParams params;
  params.R = CheckBoxRect;
  params.State = State;
  params.NullValueShowingStyle = NullValueShowingStyle;
  // DrawEditCheck draws with any painter it is given, so one that is set while skins are off must
  // be held back.
  params.SkinPainter = UseSkins ? Painter : nullptr;
  params.Focused = Focused;
  params.IsDesigning = IsDesigning;
  params.DrawBackground = !transparent;
  params.BackgroundColor = GetBackgroundColor();
  params.BorderColor = BorderColor;
  params.NativeStyle = NativeStyle;
  params.BorderStyle = CheckBoxBorderStyle;
  params.GlyphCount = CheckBoxGlyphCount;
  params.Glyph = CheckBoxGlyph;
  params.CheckState = CheckBoxState;
  DrawEditCheck(ACanvas, params);
  if (Alignment != taCenter) DrawText(ACanvas);
  // Comes last, so that neither the mark nor the caption paints over it.
  if (!FocusRect.IsEmpty()) ACanvas->DrawFocusRect(FocusRect);
}

// --- the drawing routines ------------------------------------------------------------------------

bool kxIsEditCheckGlyphValid(TBitmap* AGlyph, int AGlyphCount) {
  // Ensures a positive count and at least one pixel for each cell, so the divisions by the count
  // cannot fail or give a width of 0. The width is read only once the bitmap is known to hold an
  // image.
  return AGlyphCount > 0 && kxBitmapHasImage(AGlyph) && AGlyph->GetWidth() >= AGlyphCount;
}

TSize kxGetEditCheckSize(TkxCustomLookAndFeelPainter* APainter, TBitmap* AGlyph, int AGlyphCount) {
  // A strip of 48 by 16 with 3 cells gives 16 by 16. Columns left over by the division belong to
  // no cell.
  if (kxIsEditCheckGlyphValid(AGlyph, AGlyphCount)) return {AGlyph->GetWidth() / AGlyphCount, AGlyph->GetHeight()};
  // Without a painter the standard one is asked, and without a manager the fixed glyph size
  // serves.
  if (!APainter && PaintersManager()) APainter = PaintersManager()->GetPainter(lfsStandard);
  return APainter ? APainter->CheckButtonSize() : CheckButtonGlyphSize();
}

int GetEditCheckGlyphIndex(TkxCheckBoxState AState, TkxEditCheckState ACheckState, bool ASupportsGrayed,
                           int AGlyphCount) {
  // A group holds the cells for one press state: 3 with a grayed cell, else 2. The count decides
  // if the caller does not: 4 cells make two groups of 2, and 6 cells make two groups of 3.
  const int group = ASupportsGrayed || AGlyphCount % 3 == 0 || AGlyphCount % 2 == 1 ? 3 : 2;
  int index = static_cast<int>(AState);
  // Only a press moves to the second group: state value 1 in a strip of 6 goes from cell 1 to 4.
  // Hot and disabled use the first group.
  if (ACheckState == ecsPressed) index += group;
  // A strip without pressed cells falls back to the plain ones: with 3 cells, 4 becomes 1. An
  // index still inside the first group may stay beyond the count, and draw_glyph_cell wraps it.
  if (index >= AGlyphCount && index > group - 1) index %= group;
  return index;
}

int GetEditCheckBorderOffset(TkxEditBorderStyle ABorderStyle, bool ANativeStyle, bool AHasGlyph,
                             bool AHasSkinPainter) {
  // Glyph, skin and theme fill the whole rectangle. In the classic look, ring and frame share 2
  // pixels: a frame of 1 gets a ring of 1 and a frame of 2 gets none, so the inside keeps its
  // size.
  if (ANativeStyle || AHasGlyph || AHasSkinPainter) return 0;
  return 2 - kxStandardContainerBorderWidth(static_cast<TkxContainerBorderStyle>(ABorderStyle));
}

int GetCheckNativeState(TkxCheckBoxState AState, TkxEditCheckState ACheckState) {
  // Theme states count from 1, with four to each check state: state value 1 when pressed is 1 * 4
  // + 2 + 1 = 7. This rests on the numeric order of both enumerations.
  return static_cast<int>(AState) * 4 + static_cast<int>(ACheckState) + 1;
}

void DrawCheckBoxText(TkxCanvas* ACanvas, const String& AText, TFont* AFont, TColor ATextColor, TRect R, int AFlags,
                      bool AEnabled) {
  if (AFont) ACanvas->SetFont(AFont);
  // Set after the font, which would otherwise bring its own colour back. The default colour leaves
  // the font's colour alone.
  if (ATextColor != clDefault) ACanvas->GetFont()->SetColor(ATextColor);
  // A clear brush keeps the text from painting a box behind itself. The brush is solid on return.
  ACanvas->GetBrush()->SetStyle(bsClear);
  ACanvas->DrawTexT(AText, R, AFlags, AEnabled);
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

namespace {

// The cell of the strip for the state, in a bitmap of R's size, its rows centred.
void draw_glyph_cell(TkxCanvas* ACanvas, const TkxEditCheckParams& AParams, TkxCheckBoxState AState,
                     TColor ABackgroundColor) {
  const TRect& R = AParams.R;
  if (R.Width() <= 0 || R.Height() <= 0) return;
  TBitmap* glyph = AParams.Glyph;
  const int count = AParams.GlyphCount;
  int index = GetEditCheckGlyphIndex(AState, AParams.CheckState, AParams.SupportsGrayed, count);
  // A strip of fewer cells than the states ask for shows what it has.
  if (index >= count) index %= count;
  const int cellWidth = glyph->GetWidth() / count;
  TBitmap cell;
  cell.SetPixelFormat(pf32bit);
  cell.SetSize(R.Width(), R.Height());
  // Filled with the transparent colour first, so whatever the cell does not cover disappears when
  // painted.
  cell.GetCanvas()->GetBrush()->SetColor(glyph->GetTransparentColor());
  cell.GetCanvas()->FillRect({0, 0, R.Width(), R.Height()});
  // Negative for a strip taller than R, which then shows its middle rows: heights 10 and 16 give
  // -3. A cell too wide loses columns on the right instead.
  const int top = (R.Height() - glyph->GetHeight()) / 2;
  const int width = std::min(cellWidth, R.Width());
  cell.GetCanvas()->CopyRect({0, top, width, top + glyph->GetHeight()}, glyph->GetCanvas(),
                             {index * cellWidth, 0, index * cellWidth + width, glyph->GetHeight()});
  cell.SetTransparentColor(glyph->GetTransparentColor());
  kxPaintGlyphOnCxCanvas(ACanvas, R.Left, R.Top, nullptr, ABackgroundColor, AParams.CheckState != ecsDisabled,
                         &cell);
}

// The frame by border style around R, which shrinks by what is drawn.
void draw_check_border(TkxCanvas* ACanvas, const TkxEditCheckParams& AParams, TColor ABackgroundColor, TRect& R) {
  // All three flags are false, as a native box also arrives here when no theme is open and then
  // needs the classic ring.
  const int offset = GetEditCheckBorderOffset(AParams.BorderStyle, false, false, false);
  if (AParams.DrawBackground && offset > 0) ACanvas->FrameRect(R, ABackgroundColor, offset);
  R.Inflate(-offset, -offset);
  const bool disabled = AParams.CheckState == ecsDisabled;
  switch (AParams.BorderStyle) {
  case ebsSingle:
    kxDrawFrameAndShrink(ACanvas, R, AParams.BorderColor);
    break;
  case ebsThick:
    ACanvas->FrameRect(R, AParams.BorderColor, 2);
    R.Inflate(-2, -2);
    break;
  case ebsFlat:
  case ebs3D: {
    RECT r = *R.AsRECT();
    // BF_ADJUST writes the inner rectangle back into r, where the second ring is drawn.
    DrawEdge(ACanvas->GetHandle(), &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    R = TRect(r);
    if (AParams.BorderStyle == ebsFlat)
      kxDrawFrameAndShrink(ACanvas, R, clBtnFace);
    else
      kxDrawComplexFrameAndShrink(ACanvas, R, cl3DDkShadow, cl3DLight);
    break;
  }
  case ebsUltraFlat:
  case ebsOffice11: {
    const bool office11 = AParams.BorderStyle == ebsOffice11;
    // The shadow colour remains for a disabled box in both styles, and for an ultra flat one at
    // rest without focus outside the designer.
    TColor color = clBtnShadow;
    if (office11 && AParams.CheckState == ecsNormal && !AParams.Focused && !AParams.IsDesigning)
      color = clBtnText;
    else if (AParams.CheckState == ecsHot || AParams.CheckState == ecsPressed || (AParams.IsDesigning && !disabled) ||
             (AParams.Focused && AParams.CheckState == ecsNormal))
      color = kxGetHotBorderColor(office11);
    kxDrawFrameAndShrink(ACanvas, R, color);
    break;
  }
  case ebsNone:
    break;
  }
}

// The mask's mark in AColor, its corner at (X, Y), only inside R.
void draw_check_mark(TkxCanvas* ACanvas, int X, int Y, const TRect& R, TColor AColor) {
  TBitmap* mask = detail::check_mark_mask();
  if (!mask) return;
  ACanvas->SaveDC();
  // The caller places the mask outside R, so without the clip the mark would run over the frame.
  ACanvas->IntersectClipRect(R);
  HDC dc = ACanvas->GetHandle();
  // The raster operation takes its colour from the selected brush. The old brush goes back
  // afterwards, so the shared one is not left in the device context.
  HBRUSH old = static_cast<HBRUSH>(SelectObject(dc, kxGetSolidBrush(AColor)));
  BitBlt(dc, X, Y, mask->GetWidth(), mask->GetHeight(), mask->GetCanvas()->GetHandle(), 0, 0, kPSDPxax);
  SelectObject(dc, old);
  ACanvas->RestoreDC();
}

void draw_check_content(TkxCanvas* ACanvas, const TkxEditCheckParams& AParams, TkxCheckBoxState AState,
                        const TRect& R) {
  const bool disabled = AParams.CheckState == ecsDisabled;
  const bool grayedChecked = AState == cbsGrayed && AParams.NullValueShowingStyle == nssGrayedChecked;
  if (AParams.BorderStyle == ebsUltraFlat || AParams.BorderStyle == ebsOffice11) {
    const bool office11 = AParams.BorderStyle == ebsOffice11;
    TColor content;
    if (AParams.CheckState == ecsHot || AParams.CheckState == ecsPressed)
      content = kxGetButtonColor(AParams.CheckState == ecsPressed, office11);
    else
      content = disabled || (AState == cbsGrayed && AParams.NullValueShowingStyle == nssInactive) ? clBtnFace : clWindow;
    ACanvas->FillRect(R, content);
    // A grayed value shown as checked gets the shadow colour, which tells it from a true check.
    // The mask starts 2 pixels outside R, which is the full rectangle's corner once ring and frame
    // have taken 2 pixels.
    if (AState == cbsChecked || grayedChecked)
      draw_check_mark(ACanvas, R.Left - 2, R.Top - 2, R, AState == cbsChecked && !disabled ? clBtnText : clBtnShadow);
    return;
  }
  UINT flags = DFCS_BUTTONCHECK;
  if (AParams.BorderStyle != ebs3D) flags |= DFCS_FLAT;
  if (!disabled) {
    if (AState == cbsChecked) {
      flags |= DFCS_CHECKED;
    } else if (AState == cbsGrayed) {
      flags |= DFCS_BUTTON3STATE;
      if (AParams.NullValueShowingStyle == nssInactive) flags |= DFCS_INACTIVE;
      if (AParams.NullValueShowingStyle == nssGrayedChecked) flags |= DFCS_CHECKED;
    }
    if (AParams.CheckState == ecsPressed) flags |= DFCS_PUSHED;
  } else {
    flags |= DFCS_BUTTON3STATE | DFCS_INACTIVE | (AState == cbsChecked || grayedChecked ? DFCS_CHECKED : DFCS_PUSHED);
  }
  // The system draws a frame of its own. Growing by 2 and clipping to R hides it, so only the
  // inside shows within the frame already drawn: an inside of 9 is drawn as 13.
  const TRect grown = shrunk(R, -2);
  RECT whole = *grown.AsRECT();
  ACanvas->SaveDC();
  ACanvas->IntersectClipRect(R);
  DrawFrameControl(ACanvas->GetHandle(), &whole, DFC_BUTTON, flags);
  ACanvas->RestoreDC();
}

} // namespace

void DrawEditCheck(TkxCanvas* ACanvas, const TkxEditCheckParams& AParams) {
  const TColor background = AParams.DrawBackground ? AParams.BackgroundColor : clNone;
  TkxCheckBoxState state = AParams.State;
  // Mapped before the choice below, so every way of drawing shows the same state.
  if (state == cbsGrayed && AParams.NullValueShowingStyle == nssUnchecked) state = cbsUnchecked;
  if (kxIsEditCheckGlyphValid(AParams.Glyph, AParams.GlyphCount)) {
    draw_glyph_cell(ACanvas, AParams, state, background);
    return;
  }
  if (AParams.SkinPainter) {
    if (AParams.DrawBackground) ACanvas->FillRect(AParams.R, AParams.BackgroundColor);
    // Indexed by CheckState, so the order must follow that enumeration.
    static constexpr TkxButtonState kButtonStates[] = {kxbsNormal, kxbsHot, kxbsPressed, kxbsDisabled};
    AParams.SkinPainter->DrawCheckButton(ACanvas, AParams.R, kButtonStates[AParams.CheckState], state);
    return;
  }
  // Without an open theme, control falls through to the classic drawing.
  if (AParams.NativeStyle)
    if (HTHEME theme = qxThemeHandleFor(totButton)) {
      const RECT r = *AParams.R.AsRECT();
      qxThemeDrawBackground(theme, ACanvas->GetHandle(), kCheckBoxPart, GetCheckNativeState(state, AParams.CheckState),
                            &r, nullptr);
      return;
    }
  // The border has to come first: it shrinks r to the inside that the content then fills.
  TRect r = AParams.R;
  draw_check_border(ACanvas, AParams, background, r);
  draw_check_content(ACanvas, AParams, state, r);
}
