// The image list: images kept as 32-bit pixels with one-bit masks, turned into the list's own
// bitmaps only when asked for them, and drawn through the drawing layer's blits.

#include "platform/win/imagelist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/String.h"
#include "platform/rtl/HandleTable.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser.h"

namespace {

using Pixels = std::vector<std::uint32_t>; // 0xAARRGGBB, rows top-down
using Mask = std::vector<std::uint8_t>;    // 1 where the image is transparent

// Images per row in the grid that ImageList_GetImageInfo, ImageList_Write and ImageList_Read
// share. Changing it breaks streams already written, because the reader demands a bitmap exactly
// Cx * kColumns wide.
constexpr int kColumns = 4;
// A list never holds more pixels than this, so a hostile stream or size fails instead of
// exhausting memory.
constexpr long long kMaxPixels = 1LL << 26;

// Images[i] and Masks[i] belong to the same image and hold Area() entries apiece, so the two
// vectors must grow, shrink and reorder together. ImageBitmap and MaskBitmap are a cache built by
// ImageList_GetImageInfo; code that changes pixels, masks or the image size has to call Invalidate
// afterwards.
struct image_list {
  int Cx = 0;
  int Cy = 0;
  UINT Flags = 0;
  int Grow = 4;
  COLORREF Bk = CLR_NONE;
  std::vector<Pixels> Images;
  std::vector<Mask> Masks;
  // Image index for overlay numbers 1 to 15, stored at number - 1; -1 means unset and fails
  // valid_index when drawn.
  int Overlays[15];
  HBITMAP ImageBitmap = nullptr;
  HBITMAP MaskBitmap = nullptr;

  image_list() { std::fill(std::begin(Overlays), std::end(Overlays), -1); }
  ~image_list() { Invalidate(); }

  bool Masked() const { return (Flags & ILC_MASK) != 0; }
  // The low bit of Flags is ILC_MASK, so 0xFE leaves the colour part. The ILC_COLOR8, 16 and 24
  // values equal their bit counts and can be returned directly; a device-dependent list counts as
  // 32 bits, and whatever is left, including no colour flag, falls back to 4.
  int Depth() const {
    UINT color = Flags & 0xFE;
    if (color == ILC_COLORDDB || color == ILC_COLOR32) return 32;
    if (color == ILC_COLOR24 || color == ILC_COLOR16 || color == ILC_COLOR8) return int(color);
    return 4;
  }
  int Count() const { return int(Images.size()); }
  std::size_t Area() const { return std::size_t(Cx) * std::size_t(Cy); }
  // Deletes the cached bitmaps, which also ends the life of handles given out through IMAGEINFO.
  // The next ImageList_GetImageInfo builds new ones.
  void Invalidate() {
    if (ImageBitmap) DeleteObject(ImageBitmap);
    if (MaskBitmap) DeleteObject(MaskBitmap);
    ImageBitmap = MaskBitmap = nullptr;
  }
  // Colour depths below 32 bits have no alpha.
  void Store(Pixels& APixels) const {
    // Clearing the top byte keeps leftover alpha out of lists that have none; draw_image tests for
    // nonzero alpha in 32-bit lists.
    if (Depth() < 32)
      for (auto& p : APixels) p &= 0x00FFFFFF;
  }
};

kx::HandleTable<image_list>& lists() {
  static kx::HandleTable<image_list> table;
  return table;
}

// The shared pointer keeps the list alive for the caller even if its handle is removed from the
// table meanwhile. It is empty for an unknown handle, which callers must test.
std::shared_ptr<image_list> find_list(HIMAGELIST AHandle) {
  return lists().Find(static_cast<std::uint32_t>(HandleToNumber(AHandle)));
}

// COLORREF has red in the low byte, a pixel has blue there, so the two ends swap: RGB(255, 128, 0)
// is 0x0080FF as a COLORREF and becomes 0xFF8000. The alpha byte comes out as 0.
std::uint32_t to_pixel(COLORREF AColor) {
  return (GetRValue(AColor) << 16) | (GetGValue(AColor) << 8) | GetBValue(AColor);
}

// The bitmap's pixels as 32-bit top-down rows; false for a handle that is not a bitmap.
bool read_bitmap(HBITMAP ABitmap, int& AWidth, int& AHeight, Pixels& AOut) {
  BITMAP bm{};
  if (!ABitmap || !GetObjectW(ABitmap, sizeof bm, &bm)) return false;
  AWidth = bm.bmWidth;
  AHeight = bm.bmHeight;
  // The product is taken in 64 bits so that two large ints cannot overflow before they are
  // compared with the limit.
  if (AWidth <= 0 || AHeight <= 0 || (long long)AWidth * AHeight > kMaxPixels) return false;
  AOut.assign(std::size_t(AWidth) * std::size_t(AHeight), 0);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = AWidth;
  // A negative height asks for top-down rows, the order in which Pixels are stored.
  info.bmiHeader.biHeight = -AHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return GetDIBits(nullptr, ABitmap, 0, UINT(AHeight), AOut.data(), &info, DIB_RGB_COLORS) > 0;
}

// Takes top-down 32-bit pixels and lets SetDIBits convert them to the target's format. One-bit
// bitmaps come from CreateBitmap whatever ADDB says; other depths become a DIB section unless ADDB
// is set. The caller owns the result, which is null when creation fails.
HBITMAP make_bitmap(int AWidth, int AHeight, const Pixels& APixels, int ADepth, bool ADDB) {
  HBITMAP bitmap;
  if (ADDB || ADepth == 1) {
    bitmap = CreateBitmap(AWidth, AHeight, 1, ADepth == 1 ? 1 : 32, nullptr);
  } else {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = AWidth;
    info.bmiHeader.biHeight = AHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(ADepth);
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  }
  if (!bitmap) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = AWidth;
  info.bmiHeader.biHeight = -AHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  SetDIBits(nullptr, bitmap, 0, UINT(AHeight), APixels.data(), &info, DIB_RGB_COLORS);
  return bitmap;
}

// Cuts a bitmap (and its mask) into list-sized images.
bool cut_images(const image_list& AList, HBITMAP AImage, HBITMAP AMask, std::vector<Pixels>& AImages,
                std::vector<Mask>& AMasks) {
  int w, h;
  Pixels image;
  if (!read_bitmap(AImage, w, h, image)) return false;
  int mw = 0, mh = 0;
  Pixels mask;
  // A missing or unreadable mask is not an error: the images are then stored as fully opaque.
  bool hasMask = AMask && read_bitmap(AMask, mw, mh, mask);
  // Columns left over after the last whole image are dropped: a bitmap 100 wide cut at 16 gives 6
  // images and ignores the last 4 columns. Rows beyond Cy are ignored too, and a bitmap that is
  // too low leaves the rows below it zero.
  int n = w / AList.Cx;
  for (int k = 0; k < n; ++k) {
    Pixels one(AList.Area(), 0);
    Mask bits(AList.Area(), 0);
    for (int y = 0; y < AList.Cy && y < h; ++y)
      for (int x = 0; x < AList.Cx; ++x) {
        int sx = k * AList.Cx + x;
        one[std::size_t(y) * AList.Cx + x] = image[std::size_t(y) * w + sx];
        // A mask smaller than the image is allowed; pixels outside it stay opaque. Within it, a
        // non-black mask pixel means transparent.
        if (hasMask && sx < mw && y < mh) bits[std::size_t(y) * AList.Cx + x] = (mask[std::size_t(y) * mw + sx] & 0xFFFFFF) != 0;
      }
    AList.Store(one);
    AImages.push_back(std::move(one));
    AMasks.push_back(std::move(bits));
  }
  // False when the bitmap is narrower than one image. Callers rely on this when they take
  // images[0] without looking at the size.
  return n > 0;
}

bool valid_index(const image_list& AList, int AIndex) { return AIndex >= 0 && AIndex < AList.Count(); }

// Draws one image; the heart of ImageList_Draw(Ex) and of the drag image.
void draw_image(const image_list& AList, int AIndex, HDC ADC, int X, int Y, int AW, int AH, COLORREF ABk,
                COLORREF AFg, UINT AStyle) {
  // The index must be valid and AW x AH must not exceed the list's image size, since pixels are
  // read without further checks. ImageList_DrawEx clamps the size, and drag_show passes the list's
  // own.
  const Pixels& image = AList.Images[std::size_t(AIndex)];
  const Mask& mask = AList.Masks[std::size_t(AIndex)];
  bool masked = AList.Masked();
  Pixels part(std::size_t(AW) * std::size_t(AH));
  Pixels maskPixels(part.size(), 0);
  for (int y = 0; y < AH; ++y)
    for (int x = 0; x < AW; ++x) {
      // The source row is Cx wide but the copied part only AW, so the two offsets use different
      // strides.
      std::size_t from = std::size_t(y) * AList.Cx + x, to = std::size_t(y) * AW + x;
      part[to] = image[from];
      maskPixels[to] = masked && mask[from] ? 0x00FFFFFF : 0;
    }

  // Mask alone: it is copied as it is and the function returns early, so blending, background and
  // overlay do not apply.
  if ((AStyle & ILD_MASK) && !(AStyle & ILD_IMAGE)) {
    HBITMAP bitmap = make_bitmap(AW, AH, maskPixels, 1, true);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, bitmap);
    // The mask in black and white, whatever colours the destination has set.
    COLORREF oldText = SetTextColor(ADC, 0);
    // Blitting a one-bit bitmap to a colour surface turns 0 bits into the destination's text
    // colour and 1 bits into its background colour, so both are set here and put back after the
    // copy.
    COLORREF oldBk = SetBkColor(ADC, 0xFFFFFF);
    BitBlt(ADC, X, Y, AW, AH, src, 0, 0, SRCCOPY);
    SetTextColor(ADC, oldText);
    SetBkColor(ADC, oldBk);
    // The bitmap has to leave the DC before it can be deleted, which is why the old object goes
    // back in first.
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(bitmap);
    return;
  }

  if (AStyle & (ILD_BLEND25 | ILD_BLEND50)) {
    COLORREF fg = AFg == CLR_DEFAULT || AFg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : AFg;
    // The weight of the blend colour in 256ths: 128 for half, 64 for a quarter. With 64, a channel
    // of 200 blended towards 40 gives (200 * 192 + 40 * 64) >> 8 = 160. The alpha byte is not
    // touched.
    std::uint32_t f = (AStyle & ILD_BLEND50) ? 128 : 64;
    // Blue comes first so that c[k] matches the channel found at bit 8 * k of a pixel.
    std::uint32_t c[3] = {GetBValue(fg), GetGValue(fg), GetRValue(fg)};
    for (auto& p : part)
      for (int k = 0; k < 3; ++k) {
        std::uint32_t v = (p >> (8 * k)) & 0xFF;
        v = (v * (256 - f) + c[k] * f) >> 8;
        p = (p & ~(0xFFu << (8 * k))) | (v << (8 * k));
      }
  }

  // CLR_DEFAULT stands for the list's own background. If that is CLR_NONE, the image is drawn
  // transparently even without ILD_TRANSPARENT.
  COLORREF bk = ABk == CLR_DEFAULT ? AList.Bk : ABk;
  bool transparent = (AStyle & ILD_TRANSPARENT) || bk == CLR_NONE;
  // A 32-bit list may hold images from sources without alpha. If the top byte is zero throughout
  // the drawn part, blending would show nothing, so such an image goes through the mask paths
  // below.
  bool alpha = AList.Depth() == 32 && std::any_of(part.begin(), part.end(), [](std::uint32_t p) { return p >> 24; });
  HDC src = CreateCompatibleDC(nullptr);
  if (alpha) {
    // Straight alpha, premultiplied for the blend; masked pixels are left out.
    for (std::size_t i = 0; i < part.size(); ++i) {
      // AlphaBlend with AC_SRC_ALPHA expects colours already multiplied by alpha: red 200 at alpha
      // 128 becomes 200 * 128 / 255 = 100. Masked pixels get alpha 0 and so become zero entirely.
      std::uint32_t p = part[i], a = maskPixels[i] ? 0 : p >> 24;
      std::uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
      part[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    // The background must be painted before the blend, because the blend lets it show through
    // wherever alpha is below 255.
    if (!transparent) {
      HBRUSH brush = CreateSolidBrush(bk);
      RECT r{X, Y, X + AW, Y + AH};
      ::FillRect(ADC, &r, brush);
      DeleteObject(brush);
    }
    HBITMAP bitmap = make_bitmap(AW, AH, part, 32, false);
    HGDIOBJ old = SelectObject(src, bitmap);
    AlphaBlend(ADC, X, Y, AW, AH, src, 0, 0, AW, AH, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    SelectObject(src, old);
    DeleteObject(bitmap);
  } else if (masked && transparent) {
    // The destination keeps its pixels under the mask; the image's masked pixels are cleared.
    for (std::size_t i = 0; i < part.size(); ++i)
      if (maskPixels[i]) part[i] = 0;
    // Two blits make the transparent copy. SRCAND with the mask keeps the destination where the
    // mask is white and blackens it where the image goes; SRCPAINT then ORs the image in. The
    // masked pixels were zeroed above so that this OR leaves the kept destination unchanged.
    HBITMAP maskBitmap = make_bitmap(AW, AH, maskPixels, 1, true);
    HBITMAP bitmap = make_bitmap(AW, AH, part, 32, true);
    COLORREF oldText = SetTextColor(ADC, 0);
    COLORREF oldBk = SetBkColor(ADC, 0xFFFFFF);
    HGDIOBJ old = SelectObject(src, maskBitmap);
    BitBlt(ADC, X, Y, AW, AH, src, 0, 0, SRCAND);
    SelectObject(src, bitmap);
    BitBlt(ADC, X, Y, AW, AH, src, 0, 0, SRCPAINT);
    SelectObject(src, old);
    SetTextColor(ADC, oldText);
    SetBkColor(ADC, oldBk);
    DeleteObject(maskBitmap);
    DeleteObject(bitmap);
  } else {
    // Opaque drawing: masked pixels take the background colour and the whole rectangle is copied.
    // A list without masks also ends here when drawn transparently, and then bk is not used.
    if (masked)
      for (std::size_t i = 0; i < part.size(); ++i)
        if (maskPixels[i]) part[i] = to_pixel(bk);
    HBITMAP bitmap = make_bitmap(AW, AH, part, 32, true);
    HGDIOBJ old = SelectObject(src, bitmap);
    BitBlt(ADC, X, Y, AW, AH, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteObject(bitmap);
  }
  DeleteDC(src);

  // The overlay number sits in bits 8 to 11 of the style, 0 meaning none. The overlay is drawn by
  // a second call whose style is plain ILD_TRANSPARENT; it carries no overlay number, so the
  // recursion stops after one level.
  UINT overlay = (AStyle & ILD_OVERLAYMASK) >> 8;
  if (overlay >= 1 && overlay <= 15) {
    int index = AList.Overlays[overlay - 1];
    if (valid_index(AList, index)) draw_image(AList, index, ADC, X, Y, AW, AH, CLR_NONE, AFg, ILD_TRANSPARENT);
  }
}

HIMAGELIST add_list(std::shared_ptr<image_list> AList) {
  return HandleFromNumber<HIMAGELIST>(lists().Add(std::move(AList)));
}

} // namespace

void InitCommonControls() {}

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int cGrow) {
  // The 0x7FFF bound keeps the size within the SHORT fields of the stream header. The initial
  // count is ignored, since the vectors grow as images are added.
  if (cx <= 0 || cy <= 0 || cx > 0x7FFF || cy > 0x7FFF || (long long)cx * cy > kMaxPixels) return nullptr;
  auto list = std::make_shared<image_list>();
  list->Cx = cx;
  list->Cy = cy;
  list->Flags = flags;
  // Grow does not affect allocation here; it is kept so that ImageList_Write can store it and a
  // duplicate can carry it.
  list->Grow = cGrow > 0 ? cGrow : 4;
  return add_list(list);
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
  if (!himl) return FALSE;
  // This drops the table's reference; the images and cached bitmaps go when the last shared
  // pointer to the list does.
  return lists().Remove(static_cast<std::uint32_t>(HandleToNumber(himl))) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
  auto list = find_list(himl);
  return list ? list->Count() : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount) {
  auto list = find_list(himl);
  if (!list || (long long)uNewCount * (long long)list->Area() > kMaxPixels) return FALSE;
  // Growing adds images of zero pixels with a clear mask, ready for ImageList_Replace; shrinking
  // drops images from the end.
  list->Images.resize(uNewCount, Pixels(list->Area(), 0));
  list->Masks.resize(uNewCount, Mask(list->Area(), 0));
  list->Invalidate();
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  auto list = find_list(himl);
  if (!list || !cx || !cy) return FALSE;
  *cx = list->Cx;
  *cy = list->Cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy) {
  auto list = find_list(himl);
  if (!list || cx <= 0 || cy <= 0 || cx > 0x7FFF || cy > 0x7FFF || (long long)cx * cy > kMaxPixels) return FALSE;
  list->Cx = cx;
  list->Cy = cy;
  // The stored images were cut for the old size and cannot be indexed with the new one, so
  // changing the size empties the list, even when the size given is the same.
  list->Images.clear();
  list->Masks.clear();
  list->Invalidate();
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
  auto list = find_list(himl);
  if (!list) return CLR_NONE;
  COLORREF old = list->Bk;
  // The cached bitmaps do not contain the background colour, so they stay valid.
  list->Bk = clrBk;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
  auto list = find_list(himl);
  return list ? list->Bk : CLR_NONE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int iImage, int iOverlay) {
  auto list = find_list(himl);
  if (!list || iOverlay < 1 || iOverlay > 15) return FALSE;
  // The image index is not checked here but when drawing, so an overlay can be named before its
  // image is added.
  list->Overlays[iOverlay - 1] = iImage;
  return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
  auto list = find_list(himl);
  if (!list) return -1;
  std::vector<Pixels> images;
  std::vector<Mask> masks;
  // Cutting goes into local vectors, so a bitmap that cannot be used or would pass the pixel limit
  // leaves the list unchanged. A mask given to a list without ILC_MASK is ignored.
  if (!cut_images(*list, hbmImage, list->Masked() ? hbmMask : nullptr, images, masks)) return -1;
  if ((long long)(list->Images.size() + images.size()) * (long long)list->Area() > kMaxPixels) return -1;
  int first = list->Count();
  for (std::size_t i = 0; i < images.size(); ++i) {
    list->Images.push_back(std::move(images[i]));
    list->Masks.push_back(std::move(masks[i]));
  }
  list->Invalidate();
  return first;
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
  auto list = find_list(himl);
  if (!list) return -1;
  std::vector<Pixels> images;
  std::vector<Mask> masks;
  if (!cut_images(*list, hbmImage, nullptr, images, masks)) return -1;
  if ((long long)(list->Images.size() + images.size()) * (long long)list->Area() > kMaxPixels) return -1;
  // In a list without masks the colour key has no effect and the images are added as they are.
  if (list->Masked()) {
    std::uint32_t key;
    if (crMask == CLR_DEFAULT) {
      int w, h;
      Pixels all;
      // The bitmap is read again because the default key is its top-left pixel. cut_images has
      // just read the same bitmap and found at least one image in it, so there is a first pixel.
      read_bitmap(hbmImage, w, h, all);
      key = all[0] & 0xFFFFFF;
    } else {
      key = to_pixel(crMask);
    }
    for (std::size_t k = 0; k < images.size(); ++k)
      for (std::size_t i = 0; i < images[k].size(); ++i)
        if ((images[k][i] & 0xFFFFFF) == key) {
          // The comparison leaves out alpha, so a key pixel matches whatever its top byte holds.
          // Its colour is cleared along with setting the mask bit.
          masks[k][i] = 1;
          images[k][i] = 0;
        }
  }
  int first = list->Count();
  for (std::size_t i = 0; i < images.size(); ++i) {
    list->Images.push_back(std::move(images[i]));
    list->Masks.push_back(std::move(masks[i]));
  }
  list->Invalidate();
  return first;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
  auto list = find_list(himl);
  ICONINFO ii{};
  // GetIconInfo comes last in the condition because it creates bitmaps that this function must
  // delete; an earlier failure then leaves nothing to free.
  if (!list || (i != -1 && !valid_index(*list, i)) || !GetIconInfo(hicon, &ii)) return -1;
  // The icon drawn at the list's size: its image over black, its mask alone.
  BITMAP bm{};
  GetObjectW(ii.hbmMask, sizeof bm, &bm);
  // An icon without a colour bitmap keeps both parts in one mask bitmap of double height, the mask
  // above the image. A 32 x 64 bitmap thus gives h = 32, and the image is read from row 32 on.
  int w = bm.bmWidth, h = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
  HBITMAP image = CreateBitmap(list->Cx, list->Cy, 1, 32, nullptr);
  HBITMAP mask = CreateBitmap(list->Cx, list->Cy, 1, 1, nullptr);
  HDC dst = CreateCompatibleDC(nullptr), src = CreateCompatibleDC(nullptr);
  HGDIOBJ oldDst = SelectObject(dst, image);
  HGDIOBJ oldSrc = SelectObject(src, ii.hbmColor ? ii.hbmColor : ii.hbmMask);
  StretchBlt(dst, 0, 0, list->Cx, list->Cy, src, 0, ii.hbmColor ? 0 : h, w, h, SRCCOPY);
  SelectObject(src, ii.hbmMask);
  SelectObject(dst, mask);
  StretchBlt(dst, 0, 0, list->Cx, list->Cy, src, 0, 0, w, h, SRCCOPY);
  SelectObject(dst, oldDst);
  SelectObject(src, oldSrc);
  DeleteDC(dst);
  DeleteDC(src);
  DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  std::vector<Pixels> images;
  std::vector<Mask> masks;
  // Both bitmaps are exactly one image in size, so cut_images yields a single entry, already
  // reduced to the list's depth.
  bool ok = cut_images(*list, image, mask, images, masks);
  DeleteObject(image);
  DeleteObject(mask);
  if (!ok) return -1;
  // -1 appends, and i is then set to the new index so that both cases return the image's position.
  if (i == -1) {
    list->Images.push_back(std::move(images[0]));
    list->Masks.push_back(std::move(masks[0]));
    i = list->Count() - 1;
  } else {
    list->Images[std::size_t(i)] = std::move(images[0]);
    list->Masks[std::size_t(i)] = std::move(masks[0]);
  }
  list->Invalidate();
  return i;
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask) {
  auto list = find_list(himl);
  if (!list || !valid_index(*list, i)) return FALSE;
  std::vector<Pixels> images;
  std::vector<Mask> masks;
  if (!cut_images(*list, hbmImage, list->Masked() ? hbmMask : nullptr, images, masks)) return FALSE;
  // A wider bitmap is accepted, but only its first image is used.
  list->Images[std::size_t(i)] = std::move(images[0]);
  list->Masks[std::size_t(i)] = std::move(masks[0]);
  list->Invalidate();
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i) {
  auto list = find_list(himl);
  if (!list) return FALSE;
  if (i == -1) {
    list->Images.clear();
    list->Masks.clear();
  } else {
    if (!valid_index(*list, i)) return FALSE;
    // Later images move down by one, so indices above i that a caller holds change their meaning.
    list->Images.erase(list->Images.begin() + i);
    list->Masks.erase(list->Masks.begin() + i);
  }
  list->Invalidate();
  return TRUE;
}

BOOL ImageList_Copy(HIMAGELIST himlDst, int iDst, HIMAGELIST himlSrc, int iSrc, UINT uFlags) {
  auto list = find_list(himlDst);
  // Images can be copied or swapped only within one list; two different handles are refused.
  if (!list || himlDst != himlSrc || !valid_index(*list, iDst) || !valid_index(*list, iSrc)) return FALSE;
  if (uFlags & ILCF_SWAP) {
    std::swap(list->Images[std::size_t(iDst)], list->Images[std::size_t(iSrc)]);
    std::swap(list->Masks[std::size_t(iDst)], list->Masks[std::size_t(iSrc)]);
  } else {
    list->Images[std::size_t(iDst)] = list->Images[std::size_t(iSrc)];
    list->Masks[std::size_t(iDst)] = list->Masks[std::size_t(iSrc)];
  }
  list->Invalidate();
  return TRUE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST himl) {
  auto list = find_list(himl);
  if (!list) return nullptr;
  // The cached bitmaps are left out on purpose: both lists would delete the same handles. The copy
  // builds its own when asked.
  auto copy = std::make_shared<image_list>();
  copy->Cx = list->Cx;
  copy->Cy = list->Cy;
  copy->Flags = list->Flags;
  copy->Grow = list->Grow;
  copy->Bk = list->Bk;
  copy->Images = list->Images;
  copy->Masks = list->Masks;
  std::copy(std::begin(list->Overlays), std::end(list->Overlays), copy->Overlays);
  return add_list(copy);
}

BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo) {
  auto list = find_list(himl);
  if (!list || !pImageInfo || !valid_index(*list, i)) return FALSE;
  // Rounds up to whole rows: 6 images in 4 columns need (6 + 3) / 4 = 2 rows. Image 5 of a 16 x 16
  // list then lies at column 1, row 1, with the rectangle 16, 16, 32, 32.
  int rows = (list->Count() + kColumns - 1) / kColumns;
  int w = list->Cx * kColumns, h = list->Cy * rows;
  // The grid is built once and reused until Invalidate. The list keeps ownership of both bitmaps,
  // so callers must not delete them, and they last only until the list next changes. hbmMask is
  // null for a list without masks.
  if (!list->ImageBitmap) {
    Pixels all(std::size_t(w) * std::size_t(h), 0);
    Pixels masks(all.size(), 0);
    for (int k = 0; k < list->Count(); ++k) {
      int ox = (k % kColumns) * list->Cx, oy = (k / kColumns) * list->Cy;
      for (int y = 0; y < list->Cy; ++y)
        for (int x = 0; x < list->Cx; ++x) {
          std::size_t from = std::size_t(y) * list->Cx + x, to = std::size_t(oy + y) * w + std::size_t(ox + x);
          all[to] = list->Images[std::size_t(k)][from];
          masks[to] = list->Masks[std::size_t(k)][from] ? 0x00FFFFFF : 0;
        }
    }
    list->ImageBitmap = make_bitmap(w, h, all, list->Depth(), (list->Flags & 0xFE) == ILC_COLORDDB);
    if (list->Masked()) list->MaskBitmap = make_bitmap(w, h, masks, 1, true);
  }
  pImageInfo->hbmImage = list->ImageBitmap;
  pImageInfo->hbmMask = list->MaskBitmap;
  pImageInfo->Unused1 = pImageInfo->Unused2 = 0;
  int x = (i % kColumns) * list->Cx, y = (i / kColumns) * list->Cy;
  pImageInfo->rcImage = RECT{x, y, x + list->Cx, y + list->Cy};
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT) {
  auto list = find_list(himl);
  if (!list || !valid_index(*list, i)) return nullptr;
  // A copy, because pixels under the mask are cleared for the icon while the list keeps its own.
  Pixels image = list->Images[std::size_t(i)];
  Pixels mask(image.size(), 0);
  for (std::size_t k = 0; k < image.size(); ++k)
    if (list->Masks[std::size_t(i)][k]) {
      mask[k] = 0x00FFFFFF;
      image[k] = 0;
    }
  HBITMAP color = make_bitmap(list->Cx, list->Cy, image, 32, true);
  HBITMAP maskBitmap = make_bitmap(list->Cx, list->Cy, mask, 1, true);
  ICONINFO ii{TRUE, 0, 0, maskBitmap, color};
  HICON icon = CreateIconIndirect(&ii);
  // CreateIconIndirect copies the bitmaps it is given, so these two are still ours to delete.
  DeleteObject(color);
  DeleteObject(maskBitmap);
  return icon;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
  return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                      COLORREF rgbFg, UINT fStyle) {
  auto list = find_list(himl);
  if (!list || !valid_index(*list, i) || !hdcDst) return FALSE;
  // Zero or negative means the full extent, and a larger size is cut down to the image: a part is
  // drawn from the top left corner, without stretching.
  int w = dx > 0 ? std::min(dx, list->Cx) : list->Cx;
  int h = dy > 0 ? std::min(dy, list->Cy) : list->Cy;
  draw_image(*list, i, hdcDst, x, y, w, h, rgbBk, rgbFg, fStyle);
  return TRUE;
}

// --- loading a bitmap ------------------------------------------------------------------------

namespace {

// A packed DIB (an info header, colours, bits) as a DIB section.
HBITMAP bitmap_from_packed_dib(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER header;
  // Copied out rather than read in place, as the data need not be aligned for the header.
  std::memcpy(&header, AData, sizeof header);
  if (header.biSize < sizeof header || header.biSize > ASize || header.biWidth <= 0 || header.biHeight == 0)
    return nullptr;
  int bits = header.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;
  // Up to 8 bits there is a colour table. A count of zero or one not below the maximum means the
  // full table, so a 4-bit image with biClrUsed 0 has 16 entries.
  std::size_t colors = bits <= 8 ? (header.biClrUsed && header.biClrUsed < (1u << bits) ? header.biClrUsed : 1u << bits) : 0;
  // With a plain 40-byte header, BI_BITFIELDS puts three DWORD masks between the header and the
  // pixels.
  std::size_t masks = header.biCompression == BI_BITFIELDS && header.biSize == sizeof header ? 12 : 0;
  std::size_t tableEnd = header.biSize + masks + colors * 4;
  // Widened before negating, because the most negative 32-bit height has no positive counterpart
  // in 32 bits.
  long long height = header.biHeight < 0 ? -(long long)header.biHeight : header.biHeight;
  if ((long long)header.biWidth * height > kMaxPixels) return nullptr;
  // DIB rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which round up to 16 bytes.
  std::size_t stride = ((std::size_t(header.biWidth) * std::size_t(bits) + 31) / 32) * 4;
  // Dividing the remaining bytes by the stride checks that the pixels fit without a product that
  // could overflow. The test on tableEnd must come first, or the subtraction would wrap.
  if (tableEnd > ASize || (ASize - tableEnd) / stride < std::size_t(height)) return nullptr;
  // Room for the largest case: a 40-byte header, three masks and 256 colours. A longer header is
  // shortened to this form by setting biSize below.
  std::vector<std::uint8_t> info(sizeof header + 12 + 256 * 4);
  std::memcpy(info.data(), AData, std::min(tableEnd, info.size()));
  auto* bi = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  bi->biSize = sizeof header;
  if (header.biSize > sizeof header) {
    // Later headers keep their masks inside; the table follows the whole header.
    std::memcpy(info.data() + sizeof header, AData + header.biSize, colors * 4);
    if (header.biCompression == BI_BITFIELDS) std::memcpy(info.data() + sizeof header, AData + 40, 12);
  }
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &pixels,
                                    nullptr, 0);
  if (!bitmap) return nullptr;
  // The rows can be copied in one go: the section is created with the same width, depth and sign
  // of height, so its stride and row order match the data.
  std::memcpy(pixels, AData + tableEnd, stride * std::size_t(height));
  return bitmap;
}

} // namespace

HIMAGELIST ImageList_LoadImageW(HINSTANCE hi, LPCWSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType,
                                UINT uFlags) {
  if (uType != IMAGE_BITMAP || !lpbmp) return nullptr;
  HBITMAP bitmap = nullptr;
  if (uFlags & LR_LOADFROMFILE) {
    std::string name = StringToUTF8(lpbmp);
    FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) return nullptr;
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && data.size() < (std::size_t(1) << 30))
      data.insert(data.end(), buffer, buffer + n);
    std::fclose(file);
    // A file has a BITMAPFILEHEADER in front of the packed DIB, while a bitmap resource starts
    // directly with the info header.
    if (data.size() > sizeof(BITMAPFILEHEADER) && data[0] == 'B' && data[1] == 'M')
      bitmap = bitmap_from_packed_dib(data.data() + sizeof(BITMAPFILEHEADER), data.size() - sizeof(BITMAPFILEHEADER));
  } else {
    HRSRC res = FindResourceW(hi, lpbmp, RT_BITMAP);
    const void* bytes = res ? LockResource(LoadResource(hi, res)) : nullptr;
    if (bytes) bitmap = bitmap_from_packed_dib(static_cast<const std::uint8_t*>(bytes), SizeofResource(hi, res));
  }
  if (!bitmap) return nullptr;
  int w, h;
  Pixels pixels;
  read_bitmap(bitmap, w, h, pixels);
  DIBSECTION ds{};
  GetObjectW(bitmap, sizeof ds, &ds);
  // The depth is noted before the colour mapping, which replaces the bitmap by a 32-bit one; the
  // list's colour flag below must follow the loaded bitmap.
  int depth = ds.dsBmih.biBitCount;
  if (uFlags & (LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS)) {
    // The pixels are top-down, so this is the top left one. When both flags are set, a pixel of
    // this colour becomes the window colour and is not tried against the greys. The mapping comes
    // before masking, so crMask is compared with the mapped colours.
    std::uint32_t first = pixels[0] & 0xFFFFFF;
    for (auto& p : pixels) {
      std::uint32_t c = p & 0xFFFFFF;
      if ((uFlags & LR_LOADTRANSPARENT) && c == first)
        p = to_pixel(GetSysColor(COLOR_WINDOW));
      else if (uFlags & LR_LOADMAP3DCOLORS) {
        if (c == 0x808080) p = to_pixel(GetSysColor(COLOR_BTNSHADOW));
        else if (c == 0xC0C0C0) p = to_pixel(GetSysColor(COLOR_BTNFACE));
        else if (c == 0xDFDFDF) p = to_pixel(GetSysColor(COLOR_3DLIGHT));
      }
    }
    DeleteObject(bitmap);
    bitmap = make_bitmap(w, h, pixels, 32, false);
  }
  // Without a width the images are taken to be square.
  if (cx <= 0) cx = h;
  UINT color = !(uFlags & LR_CREATEDIBSECTION) ? ILC_COLORDDB
               : depth >= 32                   ? ILC_COLOR32
               : depth == 24                   ? ILC_COLOR24
               : depth == 16                   ? ILC_COLOR16
               : depth == 8                    ? ILC_COLOR8
                                               : ILC_COLOR4;
  HIMAGELIST list = ImageList_Create(cx, h, color | (crMask != CLR_NONE ? ILC_MASK : 0), w / cx, cGrow);
  int added = list ? (crMask != CLR_NONE ? ImageList_AddMasked(list, bitmap, crMask) : ImageList_Add(list, bitmap, nullptr))
                   : -1;
  DeleteObject(bitmap);
  // Adding fails, for instance, when the bitmap is narrower than cx; the empty list is then
  // destroyed instead of returned.
  if (added < 0 && list) {
    ImageList_Destroy(list);
    return nullptr;
  }
  return list;
}

// --- the stream form: a header, the images as a 32-bit bitmap file, the masks as a 1-bit one ---

namespace {

#pragma pack(push, 2)
// The packing to 2 bytes puts Bk at offset 14, right after seven 16-bit fields. Default alignment
// would move it to 16 and change the stream's layout, which the size check below guards against.
struct list_header {
  WORD Magic;   // "IL"
  WORD Version; // 0x101
  SHORT Count;
  SHORT Capacity;
  SHORT Grow;
  SHORT Cx;
  SHORT Cy;
  DWORD Bk;
  WORD Flags;
  SHORT Overlays[4];
};
#pragma pack(pop)
static_assert(sizeof(list_header) == 28);

constexpr WORD kListMagic = 0x4C49;
constexpr WORD kListVersion = 0x0101;

// Together with read_all this treats a short transfer as failure, even if the stream reports S_OK.
bool write_all(IStream* AStream, const void* AData, std::size_t ACount) {
  ULONG written = 0;
  return AStream->Write(AData, ULONG(ACount), &written) == S_OK && written == ACount;
}

bool read_all(IStream* AStream, void* AData, std::size_t ACount) {
  ULONG read = 0;
  return AStream->Read(AData, ULONG(ACount), &read) == S_OK && read == ACount;
}

// A bitmap file of 32-bit or 1-bit pixels, rows bottom-up.
bool write_bitmap_file(IStream* AStream, int AWidth, int AHeight, const Pixels& APixels, int ABits) {
  // The row length in bytes, padded to 4: a 1-bit row of 40 pixels takes 8 bytes, not 5.
  std::size_t stride = ((std::size_t(AWidth) * std::size_t(ABits) + 31) / 32) * 4;
  std::size_t table = ABits == 1 ? 8 : 0;
  // The pixels start after 14 bytes of file header, 40 of info header and, for 1-bit files, 8 of
  // colour table: at 54 or 62.
  BITMAPFILEHEADER file{0x4D42, DWORD(14 + 40 + table + stride * std::size_t(AHeight)), 0, 0, DWORD(14 + 40 + table)};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = AWidth;
  info.biHeight = AHeight;
  info.biPlanes = 1;
  info.biBitCount = WORD(ABits);
  info.biSizeImage = DWORD(stride * std::size_t(AHeight));
  std::vector<std::uint8_t> bits(stride * std::size_t(AHeight), 0);
  for (int y = 0; y < AHeight; ++y) {
    std::uint8_t* row = bits.data() + stride * std::size_t(AHeight - 1 - y);
    for (int x = 0; x < AWidth; ++x) {
      std::uint32_t p = APixels[std::size_t(y) * AWidth + x];
      if (ABits == 32)
        std::memcpy(row + 4 * x, &p, 4);
      else if (p & 0xFFFFFF)
        row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
  }
  const RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  return write_all(AStream, &file, sizeof file) && write_all(AStream, &info, sizeof info) &&
         (!table || write_all(AStream, mono, table)) && write_all(AStream, bits.data(), bits.size());
}

// Accepts only the exact form write_bitmap_file produces. The dimensions come from the caller and
// the file must match them, so the buffer size does not depend on unchecked values in the bitmap's
// header.
bool read_bitmap_file(IStream* AStream, int AWidth, int AHeight, int ABits, Pixels& AOut) {
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  if (!read_all(AStream, &file, sizeof file) || !read_all(AStream, &info, sizeof info)) return false;
  if (file.bfType != 0x4D42 || info.biSize != sizeof info || info.biWidth != AWidth || info.biHeight != AHeight ||
      info.biBitCount != ABits || info.biCompression != BI_RGB)
    return false;
  std::size_t table = ABits == 1 ? 8 : 0;
  std::uint8_t colors[8];
  // The two colours are read just to move the stream on to the pixels; a set bit becomes white
  // whatever the table says.
  if (table && !read_all(AStream, colors, table)) return false;
  std::size_t stride = ((std::size_t(AWidth) * std::size_t(ABits) + 31) / 32) * 4;
  std::vector<std::uint8_t> bits(stride * std::size_t(AHeight));
  if (!read_all(AStream, bits.data(), bits.size())) return false;
  AOut.assign(std::size_t(AWidth) * std::size_t(AHeight), 0);
  for (int y = 0; y < AHeight; ++y) {
    const std::uint8_t* row = bits.data() + stride * std::size_t(AHeight - 1 - y);
    for (int x = 0; x < AWidth; ++x) {
      std::uint32_t& p = AOut[std::size_t(y) * AWidth + x];
      if (ABits == 32)
        std::memcpy(&p, row + 4 * x, 4);
      else
        p = (row[x / 8] & (0x80 >> (x % 8))) ? 0x00FFFFFF : 0;
    }
  }
  return true;
}

} // namespace

BOOL ImageList_Write(HIMAGELIST himl, IStream* pstm) {
  auto list = find_list(himl);
  if (!list || !pstm) return FALSE;
  // Only the first four overlays have room in the header. The capacity written is the count plus
  // Grow, and ImageList_Read does not use it.
  list_header header{kListMagic, kListVersion, SHORT(list->Count()), SHORT(list->Count() + list->Grow),
                     SHORT(list->Grow), SHORT(list->Cx), SHORT(list->Cy), list->Bk, WORD(list->Flags),
                     {SHORT(list->Overlays[0]), SHORT(list->Overlays[1]), SHORT(list->Overlays[2]),
                      SHORT(list->Overlays[3])}};
  // An empty list still writes one blank row, so the bitmaps have a height above zero;
  // ImageList_Read computes the same minimum and expects it.
  int rows = std::max((list->Count() + kColumns - 1) / kColumns, 1);
  int w = list->Cx * kColumns, h = list->Cy * rows;
  Pixels all(std::size_t(w) * std::size_t(h), 0), masks(all.size(), 0);
  for (int k = 0; k < list->Count(); ++k) {
    int ox = (k % kColumns) * list->Cx, oy = (k / kColumns) * list->Cy;
    for (int y = 0; y < list->Cy; ++y)
      for (int x = 0; x < list->Cx; ++x) {
        std::size_t from = std::size_t(y) * list->Cx + x, to = std::size_t(oy + y) * w + std::size_t(ox + x);
        all[to] = list->Images[std::size_t(k)][from];
        masks[to] = list->Masks[std::size_t(k)][from] ? 0x00FFFFFF : 0;
      }
  }
  // The order header, images, masks is the order in which ImageList_Read consumes the stream.
  // Masks are written only if ILC_MASK is set, and the reader decides by the same flag. A failure
  // midway leaves the part already written in the stream.
  if (!write_all(pstm, &header, sizeof header) || !write_bitmap_file(pstm, w, h, all, 32)) return FALSE;
  if (list->Masked() && !write_bitmap_file(pstm, w, h, masks, 1)) return FALSE;
  return TRUE;
}

HIMAGELIST ImageList_Read(IStream* pstm) {
  list_header header{};
  if (!pstm || !read_all(pstm, &header, sizeof header)) return nullptr;
  if (header.Magic != kListMagic || header.Version != kListVersion || header.Count < 0 || header.Cx <= 0 ||
      header.Cy <= 0)
    return nullptr;
  int rows = std::max((header.Count + kColumns - 1) / kColumns, 1);
  int w = header.Cx * kColumns, h = header.Cy * rows;
  // Checked before the grids are allocated, since the count and sizes come from the stream.
  if ((long long)w * h > kMaxPixels) return nullptr;
  auto list = std::make_shared<image_list>();
  list->Cx = header.Cx;
  list->Cy = header.Cy;
  // Flags must be set before the bitmaps are read, because Masked() decides whether a second one
  // follows.
  list->Flags = header.Flags;
  list->Grow = header.Grow > 0 ? header.Grow : 4;
  list->Bk = header.Bk;
  // The remaining eleven overlays keep the -1 given by the constructor.
  for (int k = 0; k < 4; ++k) list->Overlays[k] = header.Overlays[k];
  Pixels all, masks;
  if (!read_bitmap_file(pstm, w, h, 32, all)) return nullptr;
  if (list->Masked() && !read_bitmap_file(pstm, w, h, 1, masks)) return nullptr;
  for (int k = 0; k < header.Count; ++k) {
    Pixels image(list->Area());
    Mask mask(list->Area(), 0);
    int ox = (k % kColumns) * list->Cx, oy = (k / kColumns) * list->Cy;
    for (int y = 0; y < list->Cy; ++y)
      for (int x = 0; x < list->Cx; ++x) {
        // The reverse of the copy in ImageList_Write: the grid is now the source and the single
        // image the target.
        std::size_t to = std::size_t(y) * list->Cx + x, from = std::size_t(oy + y) * w + std::size_t(ox + x);
        image[to] = all[from];
        if (list->Masked()) mask[to] = masks[from] != 0;
      }
    list->Images.push_back(std::move(image));
    list->Masks.push_back(std::move(mask));
  }
  return add_list(list);
}

// --- the drag image --------------------------------------------------------------------------

namespace {

// State of the one drag the process can have at a time. A null List means no drag. While Shown is
// set, Saved holds the pixels under the image, taken at SavedAt.
struct drag_state {
  HIMAGELIST List = nullptr; // a copy owned by the drag
  int Index = 0;
  POINT Hotspot{0, 0};
  HWND Lock = nullptr;
  bool Entered = false;
  bool Shown = false;
  POINT Position{0, 0};
  HBITMAP Saved = nullptr; // what the image covers
  POINT SavedAt{0, 0};
};

drag_state& drag() {
  static drag_state state;
  return state;
}

// Covers the whole window including its frame, and DCX_LOCKWINDOWUPDATE allows drawing while the
// window is locked against updates. The DC must be released with the same window.
HDC drag_dc(HWND ALock) { return GetDCEx(ALock, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE); }

void drag_hide() {
  drag_state& d = drag();
  if (!d.Shown) return;
  d.Shown = false;
  auto list = find_list(d.List);
  if (!d.Saved || !list) return;
  HDC dc = drag_dc(d.Lock);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, d.Saved);
  // Restores at SavedAt rather than at a place computed from Position, so it hits the spot the
  // pixels came from even if the position or hot spot has changed since.
  BitBlt(dc, d.SavedAt.x, d.SavedAt.y, list->Cx, list->Cy, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(d.Lock, dc);
}

void drag_show() {
  drag_state& d = drag();
  auto list = find_list(d.List);
  if (d.Shown || !list || !valid_index(*list, d.Index)) return;
  // The hot spot is the point of the image that lies under the cursor: at position 100, 80 with
  // hot spot 8, 8 the image's corner goes to 92, 72.
  d.SavedAt = POINT{d.Position.x - d.Hotspot.x, d.Position.y - d.Hotspot.y};
  HDC dc = drag_dc(d.Lock);
  // Created at the first show and reused for later ones until ImageList_EndDrag deletes it.
  if (!d.Saved) d.Saved = CreateBitmap(list->Cx, list->Cy, 1, 32, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, d.Saved);
  // The background has to be saved before the image is drawn, or hiding would put the image itself
  // back.
  BitBlt(mem, 0, 0, list->Cx, list->Cy, dc, d.SavedAt.x, d.SavedAt.y, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  draw_image(*list, d.Index, dc, d.SavedAt.x, d.SavedAt.y, list->Cx, list->Cy, CLR_NONE, CLR_DEFAULT, ILD_TRANSPARENT);
  ReleaseDC(d.Lock, dc);
  d.Shown = true;
}

} // namespace

BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot) {
  auto list = find_list(himlTrack);
  if (!list || !valid_index(*list, iTrack)) return FALSE;
  // Ends a drag still running, but only after the arguments were checked, so a bad call leaves
  // that drag alone.
  ImageList_EndDrag();
  drag_state& d = drag();
  // The drag works on its own copy, so the caller may change or destroy the original meanwhile.
  // Nothing is drawn until ImageList_DragEnter.
  d.List = ImageList_Duplicate(himlTrack);
  d.Index = iTrack;
  d.Hotspot = POINT{dxHotspot, dyHotspot};
  return d.List ? TRUE : FALSE;
}

BOOL ImageList_DragEnter(HWND hwndLock, int x, int y) {
  drag_state& d = drag();
  if (!d.List) return FALSE;
  d.Lock = hwndLock;
  d.Entered = true;
  d.Position = POINT{x, y};
  drag_show();
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  drag_state& d = drag();
  if (!d.List) return FALSE;
  // A hidden image stays hidden, but the new position is recorded for the next show. A visible one
  // is hidden first, so the old background is back before the new one is saved.
  bool shown = d.Shown;
  drag_hide();
  d.Position = POINT{x, y};
  if (shown) drag_show();
  return TRUE;
}

BOOL ImageList_DragLeave(HWND) {
  drag_state& d = drag();
  if (!d.List) return FALSE;
  // The list and position are kept, so a later ImageList_DragEnter can resume the drag; until then
  // ImageList_DragShowNolock refuses.
  drag_hide();
  d.Entered = false;
  return TRUE;
}

void ImageList_EndDrag() {
  drag_state& d = drag();
  // Hiding comes first because it needs both the list and the saved pixels. Without a drag the
  // calls below do nothing, which lets ImageList_BeginDrag call this unconditionally.
  drag_hide();
  if (d.List) ImageList_Destroy(d.List);
  if (d.Saved) DeleteObject(d.Saved);
  d = drag_state();
}

BOOL ImageList_DragShowNolock(BOOL fShow) {
  drag_state& d = drag();
  if (!d.List || !d.Entered) return FALSE;
  if (fShow)
    drag_show();
  else
    drag_hide();
  return TRUE;
}

BOOL ImageList_SetDragCursorImage(HIMAGELIST himlDrag, int iDrag, int dxHotspot, int dyHotspot) {
  // The cursor is drawn by the window system; the drag image only moves its hot spot along.
  drag_state& d = drag();
  auto list = find_list(himlDrag);
  if (!d.List || !list || !valid_index(*list, iDrag)) return FALSE;
  bool shown = d.Shown;
  drag_hide();
  // Subtracting moves the image right and down by the cursor's hot spot: 10, 10 less 3, 4 leaves
  // 7, 6. The image is hidden around the change so that it is redrawn at the new place.
  d.Hotspot = POINT{d.Hotspot.x - dxHotspot, d.Hotspot.y - dyHotspot};
  if (shown) drag_show();
  return TRUE;
}

HIMAGELIST ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot) {
  drag_state& d = drag();
  if (!d.List) return nullptr;
  if (ppt) *ppt = d.Position;
  if (pptHotspot) *pptHotspot = d.Hotspot;
  // The handle still belongs to the drag, and ImageList_EndDrag destroys it; the caller must not.
  return d.List;
}
