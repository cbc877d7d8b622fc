// Drawing skin elements: an element's colour, its image cell (nine parts stretched or tiled, or
// unscaled and centred) or alternate look, its borders and its glyph, all on a TqxSkinCanvas.

#include "skins/qxSkinsCoreDraw.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "foundation/kxGraphicsBitmaps.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/RtlMath.h"
#include "skins/qxSkinsCoreCache.h"

namespace {

int clamp_to_int(std::int64_t AValue) { return int(std::clamp<std::int64_t>(AValue, INT_MIN, INT_MAX)); }

// R reduced by the margins: left and top added, right and bottom taken away.
TRect content_rect(const TRect& R, const TRect& AMargins) {
  return {clamp_to_int(std::int64_t(R.Left) + AMargins.Left),
          clamp_to_int(std::int64_t(R.Top) + AMargins.Top),
          clamp_to_int(std::int64_t(R.Right) - AMargins.Right),
          clamp_to_int(std::int64_t(R.Bottom) - AMargins.Bottom)};
}

// Both margins of one axis shrunk in proportion until together they span AExtent.
void fit_margin_pair(LONG& AFirst, LONG& ASecond, std::int64_t AExtent) {
  AFirst = std::max<LONG>(AFirst, 0);
  ASecond = std::max<LONG>(ASecond, 0);
  const std::int64_t sum = std::int64_t(AFirst) + ASecond, excess = sum - AExtent;
  if (excess < 1 || sum == 0) return;
  if (sum <= INT_MAX && excess <= INT_MAX) {
    const int s = int(sum), e = int(excess);
    AFirst -= MulDiv(AFirst, e, s);
    ASecond -= MulDiv(ASecond, e, s);
    return;
  }
  // Margins beyond the integer range (only a hostile skin has them): the same rounding, half
  // away from zero, in a wider type.
  auto shrink = [&](LONG AMargin) {
    const __int128 product = __int128(AMargin) * excess;
    return LONG(AMargin - (product * 2 + sum) / (sum * 2));
  };
  AFirst = shrink(AFirst);
  ASecond = shrink(ASecond);
}

bool is_visible(const TRect& R) { return R.Right > R.Left && R.Bottom > R.Top; }

// R's width and height, taken without leaving the integer range whatever its sides.
std::int64_t width_of(const TRect& R) { return std::int64_t(R.Right) - R.Left; }
std::int64_t height_of(const TRect& R) { return std::int64_t(R.Bottom) - R.Top; }

// A part of the cell moved to where the cell lies in the texture; a part that a hostile skin's
// margins cut far outside the texture stays within the integer range.
TRect moved(const TRect& R, const TRect& ACell) {
  return {clamp_to_int(std::int64_t(R.Left) + ACell.Left), clamp_to_int(std::int64_t(R.Top) + ACell.Top),
          clamp_to_int(std::int64_t(R.Right) + ACell.Left), clamp_to_int(std::int64_t(R.Bottom) + ACell.Top)};
}

bool within(const TRect& R, const TRect& ABounds) {
  return R.Left >= ABounds.Left && R.Top >= ABounds.Top && R.Right <= ABounds.Right && R.Bottom <= ABounds.Bottom;
}

// Whether ASource is a non-empty area of a texture of that size whose pixels were all read.
bool reads_inside(const std::vector<DWORD>& APixels, int AWidth, int AHeight, const TRect& ASource) {
  return is_visible(ASource) && within(ASource, TRect(0, 0, AWidth, AHeight)) &&
         APixels.size() == std::size_t(AWidth) * std::size_t(AHeight);
}

// R with its sides kept within half the integer range, so its width and height can be taken;
// a rectangle that large is clipped to the surface anyway.
TRect fillable_rect(const TRect& R) {
  static constexpr LONG kLimit = 0x3FFFFFFF;
  auto limit = [](LONG AValue) { return std::clamp<LONG>(AValue, -kLimit, kLimit); };
  return {limit(R.Left), limit(R.Top), limit(R.Right), limit(R.Bottom)};
}

// ADraw on a skin canvas begun on DC and R, for one drawing call.
template <class F> void paint_on_canvas(HDC DC, const TRect& R, F ADraw) {
  TqxSkinCanvas canvas;
  canvas.BeginPaint(DC, R);
  ADraw(&canvas);
  canvas.EndPaint();
}

} // namespace

void qxSkinFitMargins(TRect& AMargins, const TRect& R) {
  fit_margin_pair(AMargins.Left, AMargins.Right, std::int64_t(R.Right) - R.Left);
  fit_margin_pair(AMargins.Top, AMargins.Bottom, std::int64_t(R.Bottom) - R.Top);
}

std::array<TRect, 9> qxSkinSplitRect(const TRect& R, const TRect& AMargins) {
  const int x1 = clamp_to_int(std::min<std::int64_t>(std::int64_t(R.Left) + AMargins.Left, R.Right));
  const int x2 = clamp_to_int(std::max<std::int64_t>(std::int64_t(R.Right) - AMargins.Right, R.Left));
  const int y1 = clamp_to_int(std::min<std::int64_t>(std::int64_t(R.Top) + AMargins.Top, R.Bottom));
  const int y2 = clamp_to_int(std::max<std::int64_t>(std::int64_t(R.Bottom) - AMargins.Bottom, R.Top));
  return {TRect(R.Left, R.Top, x1, y1),    TRect(x1, R.Top, x2, y1),    TRect(x2, R.Top, R.Right, y1),
          TRect(R.Left, y1, x1, y2),       TRect(x1, y1, x2, y2),       TRect(x2, y1, R.Right, y2),
          TRect(R.Left, y2, x1, R.Bottom), TRect(x1, y2, x2, R.Bottom), TRect(x2, y2, R.Right, R.Bottom)};
}

// --- TqxSkinCanvas -------------------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinCanvas) {}

TqxSkinCanvas::~TqxSkinCanvas() {
  try {
    qxGPEndPaint(FGraphics);
  } catch (...) {
  }
}

void TqxSkinCanvas::BeginPaint(HDC DC, const TRect& R) {
  FLowColorsMode = qxGPNeedsDoubleBuffer(DC);
  FGraphics = qxGPBeginPaint(DC, R);
}

void TqxSkinCanvas::BeginPaint(GpGraphics* AGraphics) {
  FLowColorsMode = false;
  FGraphics = qxGPBeginPaintOnGraphics(AGraphics);
}

void TqxSkinCanvas::EndPaint() { qxGPEndPaint(FGraphics); }

bool TqxSkinCanvas::IsRectVisible(HDC DC, const TRect& R) {
  return is_visible(R) && RectVisible(DC, R.AsRECT());
}

void TqxSkinCanvas::FillRectByColor(const TRect& R, TColor AColor, BYTE AAlpha) {
  // An empty rectangle covers nothing; the library would refuse it.
  if (!qxSkinIsColorAssigned(AColor) || !is_visible(R)) return;
  qxGPFillRectSolid(FGraphics->GetHandle(), fillable_rect(R), qxGPColor(AColor, AAlpha));
}

void TqxSkinCanvas::FillRectByGradient(const TRect& R, TColor AColor1, TColor AColor2,
                                       TqxSkinGradientMode AMode, BYTE AAlpha) {
  if (!qxSkinIsColorAssigned(AColor1)) return;
  if (AColor2 == AColor1 || !qxSkinIsColorAssigned(AColor2)) return FillRectByColor(R, AColor1, AAlpha);
  if (!is_visible(R)) return;
  qxGPFillRectGradient(FGraphics->GetHandle(), fillable_rect(R), qxGPColor(AColor1, AAlpha), qxGPColor(AColor2, AAlpha),
                       LinearGradientMode(AMode));
}

void TqxSkinCanvas::DrawImage(TqxSkinImage* AImage, const TRect& ADestRect, const TRect& ASourceRect) {
  if (AImage->FStretch == smNoResize) {
    FGraphics->SetInterpolationMode(InterpolationModeNearestNeighbor);
    FGraphics->Draw(AImage->FTexture, kxRectPlaceCentered(ADestRect, AImage->FSize.cx, AImage->FSize.cy),
                    ASourceRect, 255);
    return;
  }
  TRect margins = AImage->FMargins->GetRect();
  qxSkinFitMargins(margins, ADestRect);
  const std::array<TRect, 9> parts = qxSkinSplitRect(ADestRect, margins);
  FGraphics->SetInterpolationMode(InterpolationModeDefault);
  GpImage* texture = AImage->FTexture->GetHandle();
  // One look at the clip for all the parts, rather than one test of each part: a part within
  // the clip's bounds is drawn without its own test (drawn where the clip hides it, it changes no
  // pixel either).
  std::optional<TRect> bounds;
  const auto clip_bounds = [&]() -> const TRect& {
    if (!bounds) {
      GpRect r{};
      bounds = qxGdip.GdipGetVisibleClipBoundsI(FGraphics->GetHandle(), &r) == Ok
                   ? TRect(r.X, r.Y, r.X + r.Width, r.Y + r.Height)
                   : TRect();
    }
    return *bounds;
  };
  for (int part = sipTopLeft; part <= sipBottomRight; ++part) {
    if (!AImage->FPartsVisibility[part]) continue;
    const TRect source = moved(AImage->FPartsBounds[part], ASourceRect);
    if (part == sipCenter && qxSkinIsColorAssigned(AImage->FGradientBeginColor))
      FillRectByGradient(parts[part], AImage->FGradientBeginColor, AImage->FGradientEndColor,
                         AImage->FGradient);
    // A part of one opaque colour stretches or tiles to that colour at every pixel: a fill
    // gives the same pixels without sampling the texture (large panes are mostly such parts).
    else if (const DWORD color = AImage->UniformColor(source)) {
      if (is_visible(parts[part])) qxGPFillRectSolid(FGraphics->GetHandle(), fillable_rect(parts[part]), color);
    } else if (AImage->FStretch == smStretch && FillUniformLines(AImage, parts[part], source)) {
    } else if (AImage->FStretch == smTile)
      qxGPDrawImageTiled(FGraphics->GetHandle(), parts[part], source, texture, 255);
    else
      qxGPDrawImageStretched(FGraphics->GetHandle(), parts[part], source, texture, 255,
                             within(parts[part], clip_bounds()));
  }
}

bool TqxSkinCanvas::FillsOpaquely(TqxSkinElement* AElement, const TRect& R, int AImageIndex,
                                  TqxSkinElementState AState) {
  // The alternate look, borders and glyphs draw lines, gradients and pictures over the image.
  if (!is_visible(R) || qxSkinImageSet == imsAlternate || !AElement->GetGlyph()->Empty()) return false;
  TqxSkinBorders* borders = AElement->GetBorders();
  for (TkxBorder side : {bLeft, bTop, bRight, bBottom})
    if (borders->GetItem(side)->GetColor() != clNone) return false;
  TqxSkinImage* image = AElement->GetImage();
  if (image->Empty() || image->FStretch == smNoResize) return false;
  image->EnsureGeometry();
  image->CorrectStateAndIndex(AState, AImageIndex);
  TRect cell;
  image->GetStateBounds(AImageIndex, AState, cell);
  // As DrawImage cuts it: the nine parts together cover R, and each one that is not empty has to
  // be a fill of one opaque colour.
  TRect margins = image->FMargins->GetRect();
  qxSkinFitMargins(margins, R);
  const std::array<TRect, 9> parts = qxSkinSplitRect(R, margins);
  for (int part = sipTopLeft; part <= sipBottomRight; ++part) {
    if (!is_visible(parts[part])) continue;
    if (!image->FPartsVisibility[part]) return false;
    if (part == sipCenter && qxSkinIsColorAssigned(image->FGradientBeginColor)) return false;
    const TRect source = moved(image->FPartsBounds[part], cell);
    if (!image->UniformColor(source)) return false;
  }
  return true;
}

// A part stretched along its columns only, each column of one opaque colour, gives that colour
// all along each column (and so for rows): a fill per run of equal columns draws the same pixels
// at a fraction of the cost of sampling the texture (the edges of panes and frames are such parts).
bool TqxSkinCanvas::FillUniformLines(TqxSkinImage* AImage, const TRect& ADestRect, const TRect& ASource) {
  // An unscaled part is copied as cheaply as it is filled.
  const bool columns = width_of(ADestRect) == width_of(ASource);
  if (columns == (height_of(ADestRect) == height_of(ASource))) return false;
  const std::vector<DWORD>& colors = AImage->UniformLines(ASource, columns);
  if (colors.empty()) return false;
  if (!is_visible(ADestRect)) return true;
  const int count = int(colors.size());
  for (int first = 0; first < count;) {
    int last = first + 1;
    while (last < count && colors[std::size_t(last)] == colors[std::size_t(first)]) ++last;
    TRect r = ADestRect;
    if (columns) {
      r.Left = ADestRect.Left + first;
      r.Right = ADestRect.Left + last;
    } else {
      r.Top = ADestRect.Top + first;
      r.Bottom = ADestRect.Top + last;
    }
    qxGPFillRectSolid(FGraphics->GetHandle(), fillable_rect(r), colors[std::size_t(first)]);
    first = last;
  }
  return true;
}

void TqxSkinCanvas::DrawTexture(TqxGPImage* ATexture, const TRect& R, TqxSkinStretchMode AStretchMode) {
  switch (AStretchMode) {
  case smTile:
    FGraphics->DrawTile(ATexture, R, 255);
    break;
  case smNoResize:
    FGraphics->Draw(ATexture, kxRectPlaceCentered(R, ATexture->GetWidth(), ATexture->GetHeight()), 255);
    break;
  default:
    FGraphics->Draw(ATexture, R, 255);
    break;
  }
}

// --- TqxSkinImage --------------------------------------------------------------------------------

void TqxSkinImage::EnsureGeometry() {
  if (!FIsDirty) return;
  FIsDirty = false;
  FUniformColors.clear();
  FUniformLines.clear();
  FPixels.clear();
  FPixelsRead = false;
  FTextureAlphaUsed = -1;
  try {
    ComputeGeometry();
  } catch (...) {
    FIsDirty = true;
    throw;
  }
}

void TqxSkinImage::ComputeGeometry() {
  FStateCount = 0;
  for (int state = 0; state < qxSkinElementStateCount; ++state)
    if (FStates.Contains(TqxSkinElementState(state))) ++FStateCount;

  const TRect texture = FTexture->GetClientRect();
  FSize = TSize(texture.Width(), texture.Height());
  if (FStateCount > 0) {
    // A count below 1 (kept as a stream stored it) counts as one image; a count larger than the
    // texture leaves empty cells, which draw nothing.
    const int count = std::max(FImageCount, 1);
    LONG& along = FImageLayout == ilHorizontal ? FSize.cx : FSize.cy;
    along = along / count / FStateCount;
  }

  TRect cell(0, 0, FSize.cx, FSize.cy);
  for (int state = 0; state < qxSkinElementStateCount; ++state) {
    if (!FStates.Contains(TqxSkinElementState(state))) {
      FStateBounds[state] = TRect();
      continue;
    }
    FStateBounds[state] = cell;
    if (FImageLayout == ilHorizontal)
      cell.Offset(FSize.cx, 0);
    else
      cell.Offset(0, FSize.cy);
  }

  FPartsBounds = qxSkinSplitRect(TRect(0, 0, FSize.cx, FSize.cy), FMargins->GetRect());
  for (int part = sipTopLeft; part <= sipBottomRight; ++part)
    FPartsVisibility[part] = is_visible(FPartsBounds[part]);
}

std::vector<DWORD> qxSkinReadTexturePixels(TqxGPImage* ATexture) {
  auto* bitmap = static_cast<GpBitmap*>(ATexture->GetHandle());
  if (!bitmap) return {};
  // Straight pixels read in place, without the device-dependent bitmap GetBitmapBits goes through;
  // an image that cannot be locked (not a bitmap) is read that way instead.
  BitmapData data{};
  if (qxGdip.GdipBitmapLockBits(bitmap, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok)
    return ATexture->GetBitmapBits();
  std::vector<DWORD> pixels(std::size_t(data.Width) * data.Height);
  for (UINT y = 0; y < data.Height; ++y)
    std::memcpy(pixels.data() + std::size_t(y) * data.Width,
                static_cast<const BYTE*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride,
                std::size_t(data.Width) * sizeof(DWORD));
  qxGPCheck(qxGdip.GdipBitmapUnlockBits(bitmap, &data));
  return pixels;
}

const std::vector<DWORD>& TqxSkinImage::Pixels() {
  if (!FPixelsRead) {
    FPixels = qxSkinReadTexturePixels(FTexture);
    FPixelsRead = true;
  }
  return FPixels;
}

bool TqxSkinImage::GetIsTextureAlphaUsed() {
  EnsureGeometry();
  if (FTextureAlphaUsed < 0) {
    bool used = false;
    if (!FTexture->GetEmpty())
      for (DWORD pixel : Pixels())
        if ((pixel >> 24) < 255) {
          used = true;
          break;
        }
    FTextureAlphaUsed = used;
  }
  return FTextureAlphaUsed > 0;
}

DWORD TqxSkinImage::UniformColor(const TRect& ASource) {
  const std::array<LONG, 4> key{ASource.Left, ASource.Top, ASource.Right, ASource.Bottom};
  if (auto known = FUniformColors.find(key); known != FUniformColors.end()) return known->second;
  const int width = FTexture->GetWidth(), height = FTexture->GetHeight();
  Pixels();
  DWORD result = 0;
  if (reads_inside(FPixels, width, height, ASource)) {
    result = FPixels[std::size_t(ASource.Top) * std::size_t(width) + std::size_t(ASource.Left)];
    if ((result >> 24) != 0xFF) result = 0;
    for (int y = ASource.Top; result && y < ASource.Bottom; ++y) {
      const DWORD* row = FPixels.data() + std::size_t(y) * std::size_t(width);
      for (int x = ASource.Left; x < ASource.Right; ++x)
        if (row[x] != result) {
          result = 0;
          break;
        }
    }
  }
  FUniformColors.emplace(key, result);
  return result;
}

const std::vector<DWORD>& TqxSkinImage::UniformLines(const TRect& ASource, bool AColumns) {
  const std::array<LONG, 5> key{ASource.Left, ASource.Top, ASource.Right, ASource.Bottom, LONG(AColumns)};
  if (auto known = FUniformLines.find(key); known != FUniformLines.end()) return known->second;
  const int width = FTexture->GetWidth(), height = FTexture->GetHeight();
  Pixels();
  std::vector<DWORD> result;
  if (reads_inside(FPixels, width, height, ASource)) {
    const auto at = [&](int x, int y) { return FPixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; };
    bool uniform = true;
    const int lines = AColumns ? ASource.Width() : ASource.Height();
    const int length = AColumns ? ASource.Height() : ASource.Width();
    for (int i = 0; uniform && i < lines; ++i) {
      const int x0 = AColumns ? ASource.Left + i : ASource.Left, y0 = AColumns ? ASource.Top : ASource.Top + i;
      const DWORD color = at(x0, y0);
      uniform = (color >> 24) == 0xFF;
      for (int j = 1; uniform && j < length; ++j)
        uniform = at(AColumns ? x0 : x0 + j, AColumns ? y0 + j : y0) == color;
      if (uniform) result.push_back(color);
    }
    if (!uniform) result.clear();
  }
  return FUniformLines.emplace(key, std::move(result)).first->second;
}

TSize TqxSkinImage::GetSize() {
  EnsureGeometry();
  return FSize;
}

int TqxSkinImage::GetStateCount() {
  EnsureGeometry();
  return FStateCount;
}

void TqxSkinImage::GetStateBounds(int AImageIndex, TqxSkinElementState AState, TRect& R) {
  EnsureGeometry();
  R = FStateBounds[AState];
  if (AImageIndex <= 0) return;
  const bool horizontal = FImageLayout == ilHorizontal;
  const std::int64_t shift = std::int64_t(AImageIndex) * (horizontal ? FSize.cx : FSize.cy) * FStateCount;
  if (horizontal) {
    R.Left = clamp_to_int(R.Left + shift);
    R.Right = clamp_to_int(R.Right + shift);
  } else {
    R.Top = clamp_to_int(R.Top + shift);
    R.Bottom = clamp_to_int(R.Bottom + shift);
  }
}

void TqxSkinImage::CorrectStateAndIndex(TqxSkinElementState& AState, int& AImageIndex) {
  AImageIndex = std::min(AImageIndex, std::max(FImageCount, 1) - 1);
  if (FStates.Contains(AState) || FStates.Empty()) return;
  for (int state = 0; state < qxSkinElementStateCount; ++state)
    if (FStates.Contains(TqxSkinElementState(state))) {
      AState = TqxSkinElementState(state);
      return;
    }
}

void TqxSkinImage::Draw(HDC DC, const TRect& R, int AImageIndex, TqxSkinElementState AState) {
  paint_on_canvas(DC, R, [&](TqxSkinCanvas* ACanvas) { DrawEx(ACanvas, R, AImageIndex, AState); });
}

void TqxSkinImage::DrawEx(TqxSkinCanvas* ACanvas, const TRect& R, int AImageIndex,
                          TqxSkinElementState AState) {
  if (Empty()) {
    ACanvas->FillRectByGradient(content_rect(R, FMargins->GetRect()), FGradientBeginColor, FGradientEndColor,
                                FGradient);
    return;
  }
  EnsureGeometry();
  CorrectStateAndIndex(AState, AImageIndex);
  TRect cell;
  GetStateBounds(AImageIndex, AState, cell);
  ACanvas->DrawImage(this, R, cell);
}

void TqxSkinImage::GetBitmap(int AImageIndex, TqxSkinElementState AState, TColor ABackgroundColor,
                             TBitmap* ABitmap) {
  ABitmap->FreeImage();
  const TSize size = GetSize();
  ABitmap->SetSize(size.cx, size.cy);
  const TRect bounds(0, 0, size.cx, size.cy);
  TCanvas* canvas = ABitmap->GetCanvas();
  if (ABackgroundColor != clNone) {
    if (ABackgroundColor != clDefault) canvas->GetBrush()->SetColor(ABackgroundColor);
    canvas->FillRect(bounds);
  }
  if (bounds.IsEmpty()) return;
  canvas->Lock();
  try {
    Draw(canvas->GetHandle(), bounds, AImageIndex, AState);
  } catch (...) {
    canvas->Unlock();
    throw;
  }
  canvas->Unlock();
}

void TqxSkinImage::SetStateMapping(const std::vector<TqxSkinElementState>& AStateMap) {
  if (FTexture->GetEmpty()) return;
  EnsureGeometry();
  // Cells emptied by an image count larger than the texture hold no pictures to move.
  if (FSize.cx <= 0 || FSize.cy <= 0) return;
  const bool horizontal = FImageLayout == ilHorizontal;
  const int count = std::max(FImageCount, 1);
  const std::int64_t along =
      std::int64_t(count) * std::int64_t(AStateMap.size()) * (horizontal ? FSize.cx : FSize.cy);
  TkxBitmap32 bitmap(horizontal ? clamp_to_int(along) : FSize.cx, horizontal ? FSize.cy : clamp_to_int(along),
                     true);
  TCanvas* canvas = bitmap.GetCanvas();
  canvas->Lock();
  try {
    TRect dest(0, 0, FSize.cx, FSize.cy);
    for (int image = 0; image < count; ++image)
      for (TqxSkinElementState state : AStateMap) {
        if (FStates.Contains(state)) {
          TRect source;
          GetStateBounds(image, state, source);
          FTexture->StretchDraw(canvas->GetHandle(), dest, source, 255);
        }
        dest.Offset(horizontal ? FSize.cx : 0, horizontal ? 0 : FSize.cy);
      }
  } catch (...) {
    canvas->Unlock();
    throw;
  }
  canvas->Unlock();
  FTexture->SetBitmap(&bitmap);
  TqxSkinElementStates states;
  for (TqxSkinElementState state : AStateMap) states += state;
  SetStates(states);
}

// --- borders and alternate looks -----------------------------------------------------------------

void TqxSkinBorder::Draw(HDC DC, const TRect& R) {
  if (FColor == clNone) return;
  paint_on_canvas(DC, R, [&](TqxSkinCanvas* ACanvas) { DrawEx(ACanvas, R); });
}

void TqxSkinBorder::DrawEx(TqxSkinCanvas* ACanvas, const TRect& R) {
  if (FColor == clNone) return;
  TRect strip = R;
  switch (FKind) {
  case bLeft:
    strip.Right = clamp_to_int(std::int64_t(R.Left) + FThin);
    break;
  case bTop:
    strip.Bottom = clamp_to_int(std::int64_t(R.Top) + FThin);
    break;
  case bRight:
    strip.Left = clamp_to_int(std::int64_t(R.Right) - FThin);
    break;
  default:
    strip.Top = clamp_to_int(std::int64_t(R.Bottom) - FThin);
    break;
  }
  ACanvas->FillRectByColor(strip, FColor, 255);
}

void TqxSkinBorders::Draw(TqxSkinCanvas* ACanvas, const TRect& R) {
  for (TqxSkinBorder* border : FBorders) border->DrawEx(ACanvas, R);
}

void TqxSkinAlternateImageAttributes::Draw(TqxSkinCanvas* ACanvas, const TRect& R) {
  const TRect content = content_rect(R, FContentOffsets->GetRect());
  ACanvas->FillRectByGradient(content, FGradientBeginColor, FGradientEndColor, FGradient, FAlpha);
  FBorders->Draw(ACanvas, content);
  FBordersInner->Draw(ACanvas, content_rect(content, FBorders->ContentMargins()));
}

// --- elements ------------------------------------------------------------------------------------

bool TqxSkinElement::GetAlternateImageAttributes(int AImageIndex, TqxSkinElementState AState,
                                                 TqxSkinAlternateImageAttributes*& A, bool ALowColorsMode) {
  A = nullptr;
  const bool applies =
      FImage->Empty() || qxSkinImageSet == imsAlternate || (ALowColorsMode && qxSkinImageSet == imsDefault);
  if (!applies) return false;
  FImage->CorrectStateAndIndex(AState, AImageIndex);
  A = GetAlternateImageAttributes(AImageIndex, AState);
  return A != nullptr;
}

void TqxSkinElement::Draw(HDC DC, const TRect& R, int AImageIndex, TqxSkinElementState AState) {
  if (!TqxSkinCanvas::IsRectVisible(DC, R)) return;
  if (FCache) {
    FCache->DrawEx(DC, this, R, AState, AImageIndex);
    return;
  }
  if (qxSkinDrawElementCached(DC, this, R, AImageIndex, AState)) return;
  paint_on_canvas(DC, R, [&](TqxSkinCanvas* ACanvas) { DrawEx(ACanvas, R, AImageIndex, AState); });
}

void TqxSkinElement::DrawEx(TqxSkinCanvas* ACanvas, const TRect& R, int AImageIndex,
                            TqxSkinElementState AState) {
  ACanvas->FillRectByColor(R, FColor, FAlpha);
  TqxSkinAlternateImageAttributes* attributes;
  if (GetAlternateImageAttributes(AImageIndex, AState, attributes, ACanvas->GetLowColorsMode()))
    attributes->Draw(ACanvas, R);
  else
    FImage->DrawEx(ACanvas, R, AImageIndex, AState);
  FBorders->Draw(ACanvas, R);
  FGlyph->DrawEx(ACanvas, content_rect(R, FContentOffset->GetRect()), AImageIndex, AState);
}

bool TqxSkinElement::IsAlphaUsed() {
  if (FImage->Empty()) return !qxSkinIsColorAssigned(FColor) || FAlpha < 255;
  return !qxSkinIsColorAssigned(FColor) && FImage->GetIsTextureAlphaUsed();
}

void TqxSkinElement::SetStateMapping(const std::vector<TqxSkinElementState>& AStateMap) {
  FImage->SetStateMapping(AStateMap);
  FGlyph->SetStateMapping(AStateMap);
}

void TqxSkinEmptyElement::Draw(HDC DC, const TRect& R, int, TqxSkinElementState) {
  FillRect(DC, R.AsRECT(), HBRUSH(GetStockObject(WHITE_BRUSH)));
  HBRUSH frame = CreateSolidBrush(RGB(255, 0, 0));
  FrameRect(DC, R.AsRECT(), frame);
  DeleteObject(frame);
}
