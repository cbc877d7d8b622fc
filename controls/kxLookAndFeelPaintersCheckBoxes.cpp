// The painter base's check boxes and radio buttons, the label line, and the radio-button images
// all non-native painters share.

#include "controls/kxLookAndFeelPainters.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/qxCoreRoutines.h"
#include "foundation/qxOffice11.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

// --- check boxes and radio buttons ---------------------------------------------------------------

int TkxCustomLookAndFeelPainter::CheckBorderSize() { return 2; }

TColor TkxCustomLookAndFeelPainter::CheckButtonColor(TkxButtonState AState) {
  return AState == kxbsPressed || AState == kxbsDisabled ? clBtnFace : clWindow;
}

TSize TkxCustomLookAndFeelPainter::CheckButtonSize() { return CheckButtonGlyphSize(); }

void TkxCustomLookAndFeelPainter::DrawCheck(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                            bool AChecked, TColor AColor) {
  // A caller that has set a clear brush keeps its own background behind the mark.
  if (ACanvas->GetBrush()->GetStyle() == bsSolid) ACanvas->FillRect(R, CheckButtonColor(AState));
  if (!AChecked) return;
  ACanvas->GetPen()->SetColor(AColor);
  // The mark is one bent line drawn three times, each a row lower. In a 9 x 9 area w is 7, h is 5
  // and xc is 3, so the first line runs from (1, 3) down to (3, 5) and up towards (8, 0), whose
  // last pixel is left out. The mark then spans columns 1 to 7 and rows 1 to 7, one pixel inside
  // the area.
  const int w = R.Width() - 2, h = R.Height() - 4, xc = (R.Left + R.Right) / 2 - 1;
  for (int k = 0; k < 3; ++k) {
    const int y = (R.Top + R.Bottom + h) / 2 - 2 + k;
    ACanvas->Polyline({{xc - (w / 2 - 1), y - h / 2}, {xc, y}, {xc + w / 2 + 2, y - h}});
  }
}

void TkxCustomLookAndFeelPainter::DrawCheckBorder(TkxCanvas*, const TRect&, TkxButtonState) {}

void TkxCustomLookAndFeelPainter::DrawCheckButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                                  bool AChecked) {
  DrawCheckButton(ACanvas, R, AState, AChecked ? cbsChecked : cbsUnchecked);
}

// A grayed box shows its mark in grey, so it does not look unchecked.
void TkxCustomLookAndFeelPainter::DrawCheckButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                                  TkxCheckBoxState ACheckState) {
  // The border gets the full rectangle, while DrawCheck fills and marks just the part inside
  // CheckBorderSize, so its fill does not run over the border.
  DrawCheckBorder(ACanvas, R, AState);
  TRect inner = R;
  inner.Inflate(-CheckBorderSize(), -CheckBorderSize());
  const TColor mark = AState == kxbsDisabled || ACheckState == cbsGrayed ? clGrayText : clBtnText;
  DrawCheck(ACanvas, inner, AState, ACheckState != cbsUnchecked, mark);
}

// Picks a ready-made picture from the shared image list instead of drawing. The painter's style is
// mapped to a look-and-feel kind, because the images are stored by kind.
void TkxCustomLookAndFeelPainter::DrawRadioButton(TkxCanvas* ACanvas, int X, int Y,
                                                  TkxButtonState AButtonState, bool AChecked, bool AFocused,
                                                  TColor ABrushColor, bool AIsDesigning) {
  RadioButtonImagesInstance()->Draw(ACanvas, X, Y, ABrushColor, kxLookAndFeelKindMap[LookAndFeelStyle()],
                                    AButtonState, AChecked, AFocused, AIsDesigning);
}

// PixelColor bakes this colour into the shared images, so a changed result shows up after
// TkxRadioButtonImageList::Reset, not at the next draw.
TColor TkxCustomLookAndFeelPainter::RadioButtonBodyColor(TkxButtonState AState) {
  return AState == kxbsPressed || AState == kxbsDisabled ? clBtnFace : clWindow;
}

TSize TkxCustomLookAndFeelPainter::RadioButtonSize() { return RadioButtonImagesInstance()->GetSize(); }

// Just two opposite sides of the frame are drawn, which makes a two-tone line rather than a box.
// clDefault selects the shadow colour for the outer tone and the highlight for the inner one.
void TkxCustomLookAndFeelPainter::DrawLabelLine(TkxCanvas* ACanvas, const TRect& R, TColor AOuterColor,
                                                TColor AInnerColor, bool AIsVertical) {
  ACanvas->DrawComplexFrame(R, AOuterColor == clDefault ? clBtnShadow : AOuterColor,
                            AInnerColor == clDefault ? clBtnHighlight : AInnerColor,
                            AIsVertical ? TkxBorders{bLeft, bRight} : TkxBorders{bTop, bBottom});
}

int TkxCustomLookAndFeelPainter::LabelLineHeight() { return 2; }

// --- the radio-button images ---------------------------------------------------------------------

namespace {

constexpr UINT kRadioMask = DFCS_BUTTONRADIOMASK | DFCS_FLAT;
constexpr UINT kRadioCheckedImage = DFCS_BUTTONRADIOIMAGE | DFCS_CHECKED | DFCS_FLAT;

// Pixels as 0x00RRGGBB, top row first.
struct Pixels {
  int Width, Height;
  std::vector<DWORD> Data;
  // The top byte is masked off so that comparisons with black or a colour do not depend on it.
  // Coordinates are not checked here; is_dot tests them before calling.
  DWORD At(int X, int Y) const { return Data[std::size_t(Y) * Width + X] & 0x00FFFFFF; }
};

// Returns a copy of the pixels, so the bitmap can be drawn over afterwards while the result stays
// valid. classify_radio_button uses this to get both outline and dot from one bitmap.
Pixels read_pixels(TBitmap* ABitmap) {
  Pixels result{ABitmap->GetWidth(), ABitmap->GetHeight(), {}};
  qxReadBitmapPixels(ABitmap, result.Data, true);
  return result;
}

void fill_bitmap(TBitmap& ABitmap, int AWidth, int AHeight, TColor AFill) {
  ABitmap.SetPixelFormat(pf32bit);
  ABitmap.SetSize(AWidth, AHeight);
  ABitmap.GetCanvas()->GetBrush()->SetColor(AFill);
  ABitmap.GetCanvas()->FillRect({0, 0, AWidth, AHeight});
}

void draw_frame_control(TBitmap* ABitmap, UINT AState) {
  RECT r{0, 0, ABitmap->GetWidth(), ABitmap->GetHeight()};
  // The same cell serves first for the mask and then for the checked image, so the earlier drawing
  // is wiped out.
  ABitmap->GetCanvas()->GetBrush()->SetColor(clBlack);
  ABitmap->GetCanvas()->FillRect(TRect(r));
  DrawFrameControl(ABitmap->GetCanvas()->GetHandle(), &r, DFC_BUTTON, AState);
}

// The ring pixels inside the outline split along the anti-diagonal as the outline's do.
int inner_ring_class(int I, int J, int ACx, int ACy) {
  // Compares the pixel with the line from the top right to the bottom left corner, multiplied out
  // to avoid fractions. In a 12 x 12 button, (2, 2) gives 99 > 22, upper left, class 3; (9, 9)
  // gives 22 < 99, class 4. Pixels on the line itself go by their half: right is 4, left is 3.
  const long long left = (long long)(ACy - 1) * (ACx - J - 1), right = (long long)I * (ACx - 1);
  if (left < right) return 4;
  if (left > right) return 3;
  return J > ACx / 2 - 1 ? 4 : 3;
}

// The pixel classes are 0 outside, 1 and 2 the outline's upper-left and lower-right parts, 3 and 4
// the same parts of the inner ring, 5 the body and 6 the dot. Ring pixels count as inside, so a
// walk can pass over those set by an earlier one.
bool inside(int AClass) { return AClass >= 3 && AClass <= 5; }

// The radio button's bounds in a cell of the platform's check-box bitmap, from its mask.
TRect measure_radio_button(TBitmap& ACell) {
  draw_frame_control(&ACell, kRadioMask);
  const Pixels mask = read_pixels(&ACell);
  int left = -1, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < mask.Height; ++y)
    for (int x = 0; x < mask.Width; ++x)
      if (mask.At(x, y) == 0) {
        if (left < 0 || x < left) left = x;
        if (x > right) right = x;
        if (top < 0) top = y;
        bottom = y;
      }
  // With no mask pixel found the rectangle is empty. The image size is then 0, Prepare builds
  // nothing and Draw returns without drawing.
  if (left < 0) return {};
  return {left, top, right + 1, bottom + 1};
}

// The check dot: the run of window-text pixels through the middle, up and down, left and right.
TRect measure_check_dot(TBitmap& ACell, const TRect& ARadio) {
  draw_frame_control(&ACell, kRadioCheckedImage);
  const Pixels image = read_pixels(&ACell);
  const DWORD dot = ColorToRGB(clWindowText);
  auto is_dot = [&](int X, int Y) {
    // The bitmap holds red in the high byte and ColorToRGB returns it in the low one, hence the
    // swap before comparing.
    return X >= 0 && Y >= 0 && X < image.Width && Y < image.Height && qxSwapRedBlue(image.At(X, Y)) == dot;
  };
  TRect result;
  const int cx = ARadio.Width(), cy = ARadio.Height();
  // Starts next to the middle of the button, climbs to the top of the dot and then runs down its
  // full length, so Bottom is one past the last dot row. For a button 12 x 12 the start is column
  // 5, row 4 within it. The second search does the same sideways.
  int x = ARadio.Left + cx / 2 - 1, y = ARadio.Top + cy / 2 - 2;
  if (is_dot(x, y)) {
    while (is_dot(x, y - 1)) --y;
    result.Top = y;
    while (is_dot(x, y + 1)) ++y;
    result.Bottom = y + 1;
  }
  x = ARadio.Left + cx / 2 - 2, y = ARadio.Top + cy / 2 - 1;
  if (is_dot(x, y)) {
    while (is_dot(x - 1, y)) --x;
    result.Left = x;
    while (is_dot(x + 1, y)) ++x;
    result.Right = x + 1;
  }
  return result;
}

// The class of every pixel of a radio button cx x cy with its dot in ADot.
std::vector<std::vector<int>> classify_radio_button(int cx, int cy, const TRect& ADot) {
  std::vector<std::vector<int>> pattern(std::size_t(cy), std::vector<int>(std::size_t(cx), 0));
  // The outline, split along the anti-diagonal.
  TBitmap work;
  fill_bitmap(work, cx, cy, clWhite);
  TCanvas* canvas = work.GetCanvas();
  canvas->GetPen()->SetColor(clBlack);
  canvas->GetBrush()->SetStyle(bsClear);
  // With a clear brush just the outline turns black on white, which is how the loop below
  // recognises it. Pixels exactly on the anti-diagonal go to class 1.
  canvas->RoundRect(0, 0, cx, cy, cx - 1, cy - 1);
  const Pixels outline = read_pixels(&work);
  for (int i = 0; i < cy; ++i)
    for (int j = 0; j < cx; ++j)
      if (outline.At(j, i) == 0)
        pattern[i][j] = (long long)(cy - 1) * (cx - j - 1) < (long long)i * (cx - 1) ? 2 : 1;

  // The body fills each row from the middle out to the outline.
  const int m = cx / 2;
  // The first and last rows are left out because the outline runs through them. Both halves stop
  // at the first pixel that already has a class.
  for (int i = 1; i < cy - 1; ++i) {
    for (int j = m - 1; j >= 0 && pattern[i][j] == 0; --j) pattern[i][j] = 5;
    for (int j = m; j < cx && pattern[i][j] == 0; ++j) pattern[i][j] = 5;
  }
  // The inner ring: the last body pixel before the outline, walking out from the middle of each
  // row and column; the first and last inner rows and columns are ring pixels throughout.
  auto walk = [&](int I, int J, int DI, int DJ, bool AWhole) {
    int lastI = -1, lastJ = -1;
    for (; I >= 0 && J >= 0 && I < cy && J < cx && inside(pattern[I][J]); I += DI, J += DJ) {
      if (AWhole) pattern[I][J] = inner_ring_class(I, J, cx, cy);
      lastI = I, lastJ = J;
    }
    if (lastI >= 0) pattern[lastI][lastJ] = inner_ring_class(lastI, lastJ, cx, cy);
  };
  for (int i = 1; i < cy - 1; ++i) {
    const bool whole = i == 1 || i == cy - 2;
    walk(i, m - 1, 0, -1, whole);
    walk(i, m, 0, 1, whole);
  }
  const int n = cy / 2;
  // Rows alone would leave gaps in the ring where the outline runs nearly level; walking the
  // columns as well closes them.
  for (int j = 1; j < cx - 1; ++j) {
    const bool whole = j == 1 || j == cx - 2;
    walk(n - 1, j, -1, 0, whole);
    walk(n, j, 1, 0, whole);
  }

  if (ADot.IsEmpty()) return pattern;
  // The outline has already been copied, so the bitmap is wiped for the dot. ADot must be relative
  // to the button's own corner. The dot is classified last and overrides body and ring, which
  // keeps class 6 from stopping the walks.
  canvas->GetBrush()->SetColor(clWhite);
  canvas->FillRect({0, 0, cx, cy});
  canvas->GetBrush()->SetColor(clBlack);
  canvas->Ellipse(ADot);
  const Pixels dot = read_pixels(&work);
  for (int i = 0; i < cy; ++i)
    for (int j = 0; j < cx; ++j)
      if (dot.At(j, i) == 0) pattern[i][j] = 6;
  return pattern;
}

} // namespace

KX_CLASS_INFO(TkxRadioButtonImageList) {}

TkxRadioButtonImageList::TkxRadioButtonImageList() {
  // These sizes are the fallback when the platform's check-box bitmap cannot be loaded or
  // measured. Otherwise a cell is a quarter of its width and a third of its height.
  int cellWidth = GetSystemMetrics(SM_CXMENUCHECK), cellHeight = GetSystemMetrics(SM_CYMENUCHECK);
  if (HBITMAP boxes = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECKBOXES))) {
    BITMAP info{};
    if (GetObjectW(boxes, sizeof info, &info)) cellWidth = info.bmWidth / 4, cellHeight = info.bmHeight / 3;
    DeleteObject(boxes);
  }
  TBitmap cell;
  fill_bitmap(cell, cellWidth, cellHeight, clBlack);
  // The order matters: the dot is searched for from the middle of the button's rectangle, which
  // must be known first.
  FRadioButtonRect = measure_radio_button(cell);
  FRadioButtonCheckRect = measure_check_dot(cell, FRadioButtonRect);
  const int cx = FRadioButtonRect.Width(), cy = FRadioButtonRect.Height();

  // The list starts empty; the images are built by the first Prepare, when their colours are
  // needed.
  FList = NewObject<TImageList>(cx, cy);
  FList->SetMasked(true);
  FButtonMask = NewObject<TBitmap>();
  FButtonMask->SetMonochrome(true);
  FButtonMask->SetSize(cx, cy);
  TCanvas* mask = FButtonMask->GetCanvas();
  mask->GetBrush()->SetColor(clWhite);
  mask->FillRect({0, 0, cx, cy});
  mask->GetBrush()->SetColor(clBlack);
  mask->GetPen()->SetColor(clBlack);
  // The same shape as the outline in classify_radio_button, but filled, so the mask covers exactly
  // the outline and what it encloses. The white corners become transparent.
  mask->RoundRect(0, 0, cx, cy, cx - 1, cy - 1);

  TRect dot = FRadioButtonCheckRect;
  // The measured rectangles are in cell coordinates, while the pattern starts at the button's own
  // corner.
  dot.Offset(-FRadioButtonRect.Left, -FRadioButtonRect.Top);
  FRadioButtonPattern = classify_radio_button(cx, cy, dot);
}

TkxRadioButtonImageList::~TkxRadioButtonImageList() {
  FreeAndNil(FList);
  FreeAndNil(FButtonMask);
}

int TkxRadioButtonImageList::GetImageIndex(TkxLookAndFeelKind ALookAndFeelKind, TkxButtonState AButtonState,
                                           bool AChecked, bool AFocused, bool AIsDesigning) const {
  // kxbsDefault has no image of its own: it would index before the first.
  const int state = AButtonState == kxbsDefault ? kxbsNormal : AButtonState;
  // Each property has its own place in the index: state 2 of kind 1, checked and focused but not
  // designing, gives 2 + 8 + 4 + 64 - 1 = 77. Prepare stores with the same formula, so the two
  // must change together.
  return FIndexMap[state + 8 * ALookAndFeelKind + 4 * AChecked + 32 * AIsDesigning + 64 * AFocused - 1];
}

TColor TkxRadioButtonImageList::PixelColor(int AClass, TkxLookAndFeelKind AKind, TkxButtonState AState,
                                           bool AChecked, bool AFocused, bool AIsDesigning) const {
  // Stands in when there is no manager or no painter for this kind.
  TColor body = clWindow;
  if (TkxLookAndFeelPaintersManager* manager = PaintersManager())
    if (TkxCustomLookAndFeelPainter* painter = manager->GetPainter(kxLookAndFeelStyleMap[AKind]))
      body = painter->RadioButtonBodyColor(AState);
  const bool highlighted =
      AFocused || AState == kxbsHot || AState == kxbsPressed || (AIsDesigning && AState != kxbsDisabled);
  switch (AClass) {
  case 1:
  case 2:
    switch (AKind) {
    case lfFlat:
    case lfStandard:
      return AClass == 1 ? clBtnShadow : clBtnHighlight;
    case lfUltraFlat:
      return highlighted ? clHighlight : clBtnShadow;
    default:
      return AState == kxbsDisabled ? qxOffice11DisabledTextColor
             : highlighted          ? qxOffice11SelectedBorderColor
                                    : clBtnText;
    }
  case 3:
    // Standard has a dark upper-left ring and a light lower-right one, flat is light all round,
    // and for the other kinds the ring takes the body colour and disappears.
    return AKind == lfFlat ? cl3DLight : AKind == lfStandard ? cl3DDkShadow : body;
  case 4:
    return AKind == lfFlat || AKind == lfStandard ? cl3DLight : body;
  case 5:
    return body;
  case 6:
    // An unchecked button shows body colour where the dot would be, so one pattern serves both
    // cases.
    if (!AChecked) return body;
    if (AState != kxbsDisabled) return clWindowText;
    return AKind == lfOffice11 ? qxOffice11DisabledTextColor : clBtnShadow;
  default:
    return clBlack;
  }
}

void TkxRadioButtonImageList::Prepare() {
  // Images are built once and kept, so later colour changes have no effect until Reset empties the
  // list.
  if (FList->GetCount() > 0) return;
  const int cx = FList->GetWidth(), cy = FList->GetHeight();
  if (cx <= 0 || cy <= 0) return;
  // The Office-2003 colours are read only while somebody holds them.
  qxAddOffice11ColorsRef();
  TBitmap image;
  fill_bitmap(image, cx, cy, clBlack);
  std::vector<DWORD> pixels(std::size_t(cx) * cy);
  for (bool focused : {false, true})
    for (bool designing : {false, true})
      for (int kind = lfFlat; kind <= lfOffice11; ++kind)
        for (bool checked : {false, true})
          for (int state = kxbsNormal; state <= kxbsDisabled; ++state) {
            // The colours are worked out once per image; each pixel then just looks its class up
            // in this table.
            TColor colors[7];
            for (int c = 0; c < 7; ++c)
              colors[c] =
                  PixelColor(c, TkxLookAndFeelKind(kind), TkxButtonState(state), checked, focused, designing);
            for (int i = 0; i < cy; ++i)
              for (int j = 0; j < cx; ++j)
                pixels[std::size_t(i) * cx + j] = qxColorToBGRA(colors[FRadioButtonPattern[i][j]], 0);
            qxWriteBitmapPixels(&image, pixels, true);
            FIndexMap[state + 8 * kind + 4 * checked + 32 * designing + 64 * focused - 1] =
                FList->Add(&image, FButtonMask);
          }
  qxDropOffice11ColorsRef();
}

void TkxRadioButtonImageList::Reset() {
  // Without clearing first, Prepare would find images and return at once with the old colours.
  FList->Clear();
  Prepare();
}

void TkxRadioButtonImageList::Draw(TkxCanvas* ACanvas, int X, int Y, TColor ABrushColor,
                                   TkxLookAndFeelKind ALookAndFeelKind, TkxButtonState AButtonState,
                                   bool AChecked, bool AFocused, bool AIsDesigning) {
  Prepare();
  if (FList->GetCount() == 0) return;
  const int index = GetImageIndex(ALookAndFeelKind, AButtonState, AChecked, AFocused, AIsDesigning);
  // With clDefault the canvas shows through at the corners. With a colour, button and background
  // are put together in a bitmap first and reach the canvas as one opaque square.
  if (ABrushColor == clDefault) {
    FList->Draw(ACanvas->GetCanvas(), X, Y, index);
    return;
  }
  TBitmap square;
  fill_bitmap(square, FList->GetWidth(), FList->GetHeight(), ABrushColor);
  FList->Draw(square.GetCanvas(), 0, 0, index);
  ACanvas->Draw(X, Y, &square);
}
