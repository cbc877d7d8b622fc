#include "skins/qxSkinsCoreCache.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <utility>

#include "platform/gdi/DIBSection.h"
#include "skins/qxSkinsCoreDraw.h"

KX_CLASS_INFO(TqxSkinElementCache) {}

TqxSkinElementCache::~TqxSkinElementCache() {
  try {
    FreeRenderings();
  } catch (...) {
  }
}

void TqxSkinElementCache::DrawEx(HDC DC, TqxSkinElement* AElement, const TRect& R, TqxSkinElementState AState,
                                 int AImageIndex) {
  if (FFillsInPlace && DrawInPlace(DC, AElement, R, AState, AImageIndex)) return;
  CheckCacheState(AElement, R, AState, AImageIndex);
  Draw(DC, R);
}

bool TqxSkinElementCache::DrawInPlace(HDC DC, TqxSkinElement* AElement, const TRect& R,
                                      TqxSkinElementState AState, int AImageIndex) {
  // A rendering is drawn on a full-colour bitmap without a transformation; on such a target, fills
  // give its pixels at no more cost than copying it.
  if (GetMapMode(DC) != MM_TEXT || GetGraphicsMode(DC) == GM_ADVANCED || qxGPNeedsDoubleBuffer(DC) ||
      !TqxSkinCanvas::FillsOpaquely(AElement, R, AImageIndex, AState))
    return false;
  Flush();
  TqxSkinCanvas canvas;
  canvas.BeginPaint(DC, R);
  AElement->DrawEx(&canvas, R, AImageIndex, AState);
  canvas.EndPaint();
  return true;
}

void TqxSkinElementCache::CheckCacheState(TqxSkinElement* AElement, const TRect& R,
                                          TqxSkinElementState AState, int AImageIndex) {
  // The state and index as asked for, before the image corrects them.
  if (AElement == FElement && AState == FState && AImageIndex == FImageIndex && R.Width() == FRect.Width() &&
      R.Height() == FRect.Height() && qxSkinImageSet == FImageSet)
    return;
  FRect = R;
  FState = AState;
  FElement = AElement;
  FImageIndex = AImageIndex;
  FImageSet = qxSkinImageSet;
  FreeRenderings();
  if (R.IsEmpty()) return;
  try {
    Render(TRect(0, 0, R.Width(), R.Height()));
  } catch (...) {
    // A key kept without its rendering would paint nothing until the key changed.
    Flush();
    throw;
  }
}

void TqxSkinElementCache::Render(const TRect& R) {
  TqxSkinCanvas canvas;
  if (FElement->IsAlphaUsed()) {
    FCache = qxGPCreateBitmapOfRect(R);
    GpGraphics* graphics = nullptr;
    qxGPCheck(qxGdip.GdipGetImageGraphicsContext(FCache, &graphics));
    canvas.BeginPaint(graphics);
  } else {
    FCacheOpaque = new TkxBitmap(R, pf32bit);
    FCacheOpaque->GetCanvas()->Lock();
    canvas.BeginPaint(FCacheOpaque->GetCanvas()->GetHandle(), R);
  }
  FElement->DrawEx(&canvas, R, FImageIndex, FState);
  canvas.EndPaint();
}

void TqxSkinElementCache::Draw(HDC DC, const TRect& R) {
  if (FCacheOpaque) {
    kxBlitRect(DC, FCacheOpaque->GetCanvas()->GetHandle(), R, TPoint(0, 0), SRCCOPY);
  } else if (FCache) {
    TqxGPCustomPaintCanvas* canvas = qxGPBeginPaint(DC, R);
    try {
      qxGPCheck(qxGdip.GdipDrawImageRectI(canvas->GetHandle(), FCache, R.Left, R.Top, R.Width(), R.Height()));
    } catch (...) {
      qxGPEndPaint(canvas);
      throw;
    }
    qxGPEndPaint(canvas);
  }
}

void TqxSkinElementCache::Flush() {
  FElement = nullptr;
  FRect = TRect();
  FreeRenderings();
}

void TqxSkinElementCache::FreeRenderings() {
  if (FCache) {
    GpBitmap* cache = FCache;
    FCache = nullptr;
    qxGPCheck(qxGdip.GdipDisposeImage(cache));
  }
  if (FCacheOpaque) {
    FCacheOpaque->GetCanvas()->Unlock();
    delete FCacheOpaque;
    FCacheOpaque = nullptr;
  }
}

void TqxSkinElement::SetUseCache(bool AValue) {
  if (AValue == GetUseCache()) return;
  if (AValue) {
    FCache = NewObject<TqxSkinElementCache>();
  } else {
    TqxSkinElementCache* cache = FCache;
    FCache = nullptr;
    cache->Free();
  }
}

// --- renderings shared by all elements ------------------------------------------------------------

namespace {

// About 16 MB of pixels at most; a single rendering larger than a quarter of that is not kept.
constexpr std::int64_t kRenderingsPixelBudget = 4 * 1024 * 1024;

struct TqxSkinRenderingKey {
  TqxSkinElement* Element;
  int ImageIndex;
  TqxSkinElementState State;
  int Width;
  int Height;
  bool BottomUp;
  bool operator==(const TqxSkinRenderingKey&) const = default;
};

struct TqxSkinRendering {
  TqxSkinRenderingKey Key;
  GpBitmap* Bitmap = nullptr;
  std::unique_ptr<std::uint32_t[]> Pixels;
};

class TqxSkinRenderings {
public:
  // The rendering of AKey, or null.
  GpBitmap* Find(const TqxSkinRenderingKey& AKey) {
    for (auto it = FItems.begin(); it != FItems.end(); ++it)
      if (it->Key == AKey) {
        // Most recently used first.
        if (it != FItems.begin()) FItems.splice(FItems.begin(), FItems, it);
        return FItems.front().Bitmap;
      }
    return nullptr;
  }

  void Add(TqxSkinRendering&& ARendering) {
    FPixels += pixels(ARendering.Key);
    FItems.push_front(std::move(ARendering));
    while (FPixels > kRenderingsPixelBudget && FItems.size() > 1) {
      Release(FItems.back());
      FItems.pop_back();
    }
  }

  // Whether AKey has been drawn often enough to be worth a rendering: a window being shown draws
  // most of its elements once or twice, and rendering them then would cost more than drawing them
  // in place.
  bool Seen(const TqxSkinRenderingKey& AKey) {
    for (auto it = FSeen.begin(); it != FSeen.end(); ++it)
      if (it->first == AKey) {
        if (++it->second < kDrawsBeforeRendering) return false;
        FSeen.erase(it);
        return true;
      }
    FSeen.emplace_front(AKey, 1);
    if (FSeen.size() > kSeenKeys) FSeen.pop_back();
    return false;
  }

  void Forget(TqxSkinElement* AElement) {
    FSeen.remove_if(
        [&](const std::pair<TqxSkinRenderingKey, int>& ASeen) { return ASeen.first.Element == AElement; });
    for (auto it = FItems.begin(); it != FItems.end();)
      if (it->Key.Element == AElement) {
        Release(*it);
        it = FItems.erase(it);
      } else {
        ++it;
      }
  }

  static std::int64_t pixels(const TqxSkinRenderingKey& AKey) {
    return std::int64_t(AKey.Width) * AKey.Height;
  }

private:
  void Release(TqxSkinRendering& ARendering) {
    FPixels -= pixels(ARendering.Key);
    qxGdip.GdipDisposeImage(ARendering.Bitmap);
    ARendering.Pixels.reset();
  }

  static constexpr std::size_t kSeenKeys = 256;
  static constexpr int kDrawsBeforeRendering = 3;
  std::list<TqxSkinRendering> FItems;
  std::list<std::pair<TqxSkinRenderingKey, int>> FSeen;
  std::int64_t FPixels = 0;
};

// Never destroyed: elements may be freed while the program ends.
TqxSkinRenderings& renderings() {
  static auto* instance = new TqxSkinRenderings;
  return *instance;
}

bool no_borders(TqxSkinElement* AElement) {
  TqxSkinBorders* borders = AElement->GetBorders();
  for (TkxBorder side : {bLeft, bTop, bRight, bBottom})
    if (borders->GetItem(side)->GetColor() != clNone) return false;
  return true;
}

// Stretched pictures are sampled from the other end on a bitmap whose rows run bottom-up and
// round differently there: such targets get renderings made bottom-up.
bool bottom_up(HDC DC) {
  DIBSECTION section{};
  HGDIOBJ bitmap = GetCurrentObject(DC, OBJ_BITMAP);
  return bitmap && GetObjectW(bitmap, sizeof section, &section) == int(sizeof section) &&
         section.dsBmih.biHeight > 0;
}

// Whether a rendering of AElement copied to DC gives the pixels of drawing it there.
bool rendering_matches(HDC DC, TqxSkinElement* AElement) {
  // Plain fills cost no more than a copy; the alternate look and low colours draw differently.
  if (AElement->GetImage()->Empty() || qxSkinImageSet == imsAlternate) return false;
  // An unscaled cell larger than the target overflows it on every side, beyond any rendering.
  TqxSkinImage* glyph = AElement->GetGlyph();
  if (AElement->GetImage()->GetStretch() == smNoResize ||
      (!glyph->Empty() && glyph->GetStretch() == smNoResize))
    return false;
  if (GetMapMode(DC) != MM_TEXT || GetGraphicsMode(DC) == GM_ADVANCED || qxGPNeedsDoubleBuffer(DC))
    return false;
  const TColor color = AElement->GetColor();
  if (qxSkinIsColorAssigned(color)) return AElement->GetAlpha() == 255;
  // Without an opaque base, the layers blended onto the target and onto a clear rendering round
  // apart where they overlap: only one layer is allowed.
  return glyph->Empty() && no_borders(AElement);
}

// The element drawn on a DC, as it is drawn in place, then kept as premultiplied pixels that a
// bitmap of the drawing library lies over, so that a rendering holds no GDI object. False when no
// rendering can be made.
bool render(TqxSkinRendering& ARendering, int AImageIndex, TqxSkinElementState AState) {
  const int width = ARendering.Key.Width, height = ARendering.Key.Height;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = ARendering.Key.BottomUp ? height : -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const std::size_t count = std::size_t(width) * std::size_t(height);
  // Top-down, the DIB draws on the rendering's own pixels, cleared as a DIB section's are (a
  // translucent element leaves pixels clear); bottom-up, its rows are turned over into them
  // afterwards.
  ARendering.Pixels.reset(ARendering.Key.BottomUp ? new std::uint32_t[count] : new std::uint32_t[count]());
  void* bits = ARendering.Pixels.get();
  HBITMAP dib = ARendering.Key.BottomUp
                    ? CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                    : kx::gdi::CreateDIBSectionOnMemory(&info, bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = dib && dc ? SelectObject(dc, dib) : nullptr;
  auto release = [&] {
    if (old) SelectObject(dc, old);
    if (dc) DeleteDC(dc);
    if (dib) DeleteObject(dib);
  };
  if (!old || !bits) {
    release();
    return false;
  }
  try {
    const TRect r(0, 0, width, height);
    TqxSkinCanvas canvas;
    canvas.BeginPaint(dc, r);
    ARendering.Key.Element->DrawEx(&canvas, r, AImageIndex, AState);
    canvas.EndPaint();
    GdiFlush();
    if (ARendering.Key.BottomUp)
      for (int y = 0; y < height; ++y)
        std::memcpy(ARendering.Pixels.get() + std::size_t(y) * std::size_t(width),
                    static_cast<const std::uint32_t*>(bits) +
                        std::size_t(height - 1 - y) * std::size_t(width),
                    std::size_t(width) * sizeof(std::uint32_t));
    qxGPCheck(qxGdip.GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB,
                                               reinterpret_cast<BYTE*>(ARendering.Pixels.get()),
                                               &ARendering.Bitmap));
  } catch (...) {
    release();
    throw;
  }
  release();
  return true;
}

} // namespace

bool qxSkinDrawElementCached(HDC DC, TqxSkinElement* AElement, const TRect& R, int AImageIndex,
                             TqxSkinElementState AState) {
  // A box past the integer range in width or height is far beyond any rendering kept.
  const std::int64_t width = std::int64_t(R.Right) - R.Left, height = std::int64_t(R.Bottom) - R.Top;
  if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return false;
  const TqxSkinRenderingKey key{AElement, AImageIndex, AState, int(width), int(height), bottom_up(DC)};
  if (TqxSkinRenderings::pixels(key) > kRenderingsPixelBudget / 4 ||
      !rendering_matches(DC, AElement))
    return false;
  GpBitmap* bitmap = renderings().Find(key);
  if (!bitmap && !renderings().Seen(key)) return false;
  if (!bitmap) {
    TqxSkinRendering rendering{key, nullptr, nullptr};
    try {
      if (!render(rendering, AImageIndex, AState)) return false;
    } catch (...) {
      if (rendering.Bitmap) qxGdip.GdipDisposeImage(rendering.Bitmap);
      throw;
    }
    bitmap = rendering.Bitmap;
    renderings().Add(std::move(rendering));
  }
  TqxGPCustomPaintCanvas* canvas = qxGPBeginPaint(DC, R);
  try {
    qxGPCheck(qxGdip.GdipDrawImageRectI(canvas->GetHandle(), bitmap, R.Left, R.Top, key.Width, key.Height));
  } catch (...) {
    qxGPEndPaint(canvas);
    throw;
  }
  qxGPEndPaint(canvas);
  return true;
}

void qxSkinForgetElementRenderings(TqxSkinElement* AElement) { renderings().Forget(AElement); }
