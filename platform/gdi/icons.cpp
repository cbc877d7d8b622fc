// Icons and cursors as mask/colour bitmap pairs; copying bitmaps and icons.

#include <algorithm>
#include <cstring>

#include "platform/gdi/internal.h"
#include "platform/gdi/wingdi.h"

using namespace kx::gdi::detail;

namespace {

// A new bitmap with the same depth and pixels (stretched to AW x AH when they differ).
HBITMAP copy_bitmap(HBITMAP ASource, int AW, int AH, bool ADIBSection, bool AMono) {
  auto src = find_bitmap(ASource);
  if (!src) return nullptr;
  // A size of zero or less means the source's own, separately for width and height.
  if (AW <= 0) AW = src->Width;
  if (AH <= 0) AH = src->Height;
  int bits = AMono ? 1 : src->BitsPixel;
  HBITMAP out;
  // One-bit copies are made as plain bitmaps even when a DIB section was asked for.
  if (ADIBSection && bits != 1) {
    // Room for the header and the largest colour table, 256 entries, all zeroed. The positive
    // height set below makes the section bottom-up.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = AW;
    bi->bmiHeader.biHeight = AH;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = WORD(bits);
    if (src->IsDIB && bits <= 8)
      std::copy(src->ColorTable.begin(), src->ColorTable.end(), bi->bmiColors);
    out = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
  } else {
    out = CreateBitmap(AW, AH, 1, UINT(bits), nullptr);
  }
  if (!out) return nullptr;
  HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
  // A bitmap can be selected into one DC at a time, so this yields null when the source is in use
  // elsewhere. The branch below then copies without a DC.
  HGDIOBJ oldFrom = SelectObject(from, ASource);
  HGDIOBJ oldTo = SelectObject(to, out);
  if (oldFrom && oldTo) {
    // Drops or repeats whole pixels when the size changes instead of combining them, which would
    // spoil masks.
    SetStretchBltMode(to, COLORONCOLOR);
    StretchBlt(to, 0, 0, AW, AH, from, 0, 0, src->Width, src->Height, SRCCOPY);
  } else if (!oldFrom) {
    // The source is selected elsewhere: read its pixels directly.
    auto dst = find_bitmap(out);
    if (src->NeedsSync()) src->LoadFromDIB();
    for (int y = 0; y < AH; ++y)
      for (int x = 0; x < AW; ++x) {
        // Nearest pixel by integer scaling: from 32 rows to 16, row 5 reads source row 10.
        std::uint32_t p = src->Pixels->Row(y * src->Height / AH)[x * src->Width / AW];
        dst->Pixels->Row(y)[x] = AMono && !src->Monochrome() ? mono_pixel(p) : p;
      }
    // Drawing works on Pixels, so a section with its own format must have its bits rewritten from
    // them.
    if (dst->NeedsSync()) dst->StoreToDIB();
  }
  // Both bitmaps are let go before the DCs are deleted, leaving the new one free for the caller to
  // select.
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  return out;
}

std::shared_ptr<IconObject> find_icon(HICON h) { return find_as<IconObject>(h, kIconType); }

} // namespace

HICON CreateIconIndirect(const ICONINFO* piconinfo) {
  // The mask is required, the colour bitmap optional.
  if (!piconinfo || !find_bitmap(piconinfo->hbmMask)) return nullptr;
  auto icon = std::make_shared<IconObject>();
  icon->IsIcon = piconinfo->fIcon;
  icon->HotX = piconinfo->xHotspot;
  icon->HotY = piconinfo->yHotspot;
  // Both bitmaps are copied, so the caller keeps its own and may delete them straight away.
  icon->Mask = copy_bitmap(piconinfo->hbmMask, 0, 0, false, true);
  if (piconinfo->hbmColor) icon->Color = copy_bitmap(piconinfo->hbmColor, 0, 0, false, false);
  if (icon->IsIcon) {
    // Icons hold their hot spot at the centre.
    auto mask = find_bitmap(icon->Mask);
    icon->HotX = DWORD(mask->Width / 2);
    // Without a colour bitmap the mask holds two images one above the other, so one image is half
    // its height. A 32 x 64 mask gives a hot spot of 16, 16.
    icon->HotY = DWORD((icon->Color ? mask->Height : mask->Height / 2) / 2);
  }
  return to_handle<HICON>(add_object(icon));
}

BOOL GetIconInfo(HICON hIcon, ICONINFO* piconinfo) {
  auto icon = find_icon(hIcon);
  if (!icon || !piconinfo) return FALSE;
  piconinfo->fIcon = icon->IsIcon;
  piconinfo->xHotspot = icon->HotX;
  piconinfo->yHotspot = icon->HotY;
  // The caller owns and deletes the copies.
  piconinfo->hbmMask = copy_bitmap(icon->Mask, 0, 0, false, true);
  piconinfo->hbmColor = icon->Color ? copy_bitmap(icon->Color, 0, 0, false, false) : nullptr;
  return TRUE;
}

BOOL DestroyIcon(HICON hIcon) {
  auto icon = find_icon(hIcon);
  if (!icon) return FALSE;
  remove_object(icon->Handle);
  return TRUE;
}

BOOL DestroyCursor(HCURSOR hCursor) { return DestroyIcon(hCursor); }

HICON CopyIcon(HICON hIcon) {
  auto icon = find_icon(hIcon);
  if (!icon) return nullptr;
  ICONINFO info{icon->IsIcon, icon->HotX, icon->HotY, icon->Mask, icon->Color};
  HICON copy = CreateIconIndirect(&info);
  // CreateIconIndirect moves an icon's hot spot to the centre, so the original one is put back
  // here.
  if (auto c = find_icon(copy)) {
    c->HotX = icon->HotX;
    c->HotY = icon->HotY;
  }
  return copy;
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT, HBRUSH hbrFlickerFreeDraw,
                UINT diFlags) {
  auto dc = find_dc(hdc);
  auto icon = find_icon(hIcon);
  if (!dc || !icon) return FALSE;
  auto mask = find_bitmap(icon->Mask);
  auto color = icon->Color ? find_bitmap(icon->Color) : nullptr;
  // The size of one image; a mask without colour stacks two of them.
  int w = mask->Width, h = color ? mask->Height : mask->Height / 2;
  if (cxWidth == 0) cxWidth = (diFlags & DI_DEFAULTSIZE) ? 32 : w;
  if (cyWidth == 0) cyWidth = (diFlags & DI_DEFAULTSIZE) ? 32 : h;
  // With neither the mask nor the image requested, both are drawn.
  if (!(diFlags & DI_NORMAL)) diFlags |= DI_NORMAL;
  HDC target = hdc;
  HDC buffer = nullptr;
  HBITMAP bufferBitmap = nullptr;
  HGDIOBJ oldBuffer = nullptr;
  int x = xLeft, y = yTop;
  if (hbrFlickerFreeDraw) {
    // Drawn off-screen over the brush, then copied: the destination changes once.
    buffer = CreateCompatibleDC(hdc);
    bufferBitmap = CreateBitmap(cxWidth, cyWidth, 1, 32, nullptr);
    oldBuffer = SelectObject(buffer, bufferBitmap);
    auto brush = find_brush(hbrFlickerFreeDraw);
    if (brush) {
      HGDIOBJ old = SelectObject(buffer, hbrFlickerFreeDraw);
      PatBlt(buffer, 0, 0, cxWidth, cyWidth, PATCOPY);
      SelectObject(buffer, old);
    }
    // From here on drawing goes to the off-screen bitmap at its origin; hdc itself is touched
    // again only by the final BitBlt.
    target = buffer;
    x = y = 0;
  }
  HDC src = CreateCompatibleDC(nullptr);
  SetStretchBltMode(target, COLORONCOLOR);
  // A monochrome source takes the text colour for 0 bits and the background colour for 1 bits.
  // Black and white turn the mask into the values that the AND and XOR steps need, whatever
  // colours the DC had.
  COLORREF oldText = SetTextColor(target, RGB(0, 0, 0));
  COLORREF oldBk = SetBkColor(target, RGB(255, 255, 255));
  bool alpha = false;
  // A 32-bit bitmap counts as having alpha once a single pixel has a non-zero top byte. If all are
  // zero the byte is taken as unused and the mask decides, since blending would draw nothing.
  if (color && color->BitsPixel == 32) {
    if (color->NeedsSync()) color->LoadFromDIB();
    for (int yy = 0; yy < color->Height && !alpha; ++yy)
      for (int xx = 0; xx < color->Width; ++xx)
        if (color->Pixels->Row(yy)[xx] >> 24) {
          alpha = true;
          break;
        }
  }
  if (alpha && (diFlags & DI_IMAGE)) {
    // Colour with its own alpha channel: straight alpha over the destination, the mask unused.
    HBITMAP pre = CreateBitmap(w, h, 1, 32, nullptr);
    auto p = find_bitmap(pre);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        std::uint32_t s = color->Pixels->Row(yy)[xx], a = s >> 24;
        // AlphaBlend expects colours already multiplied by alpha: a channel of 200 at alpha 128
        // becomes 100.
        std::uint32_t r = ((s >> 16) & 0xFF) * a / 255, g = ((s >> 8) & 0xFF) * a / 255, b = (s & 0xFF) * a / 255;
        p->Pixels->Row(yy)[xx] = (a << 24) | (r << 16) | (g << 8) | b;
      }
    HGDIOBJ old = SelectObject(src, pre);
    AlphaBlend(target, x, y, cxWidth, cyWidth, src, 0, 0, w, h, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    SelectObject(src, old);
    DeleteObject(pre);
  } else {
    // The mask goes first: AND keeps the destination where it is white and blackens it where it is
    // black. XOR then puts the image into the black area. With just one of the two flags, that
    // part is copied as it is.
    HGDIOBJ old = SelectObject(src, icon->Mask);
    if (diFlags & DI_MASK)
      StretchBlt(target, x, y, cxWidth, cyWidth, src, 0, 0, w, h, (diFlags & DI_IMAGE) ? SRCAND : SRCCOPY);
    if (diFlags & DI_IMAGE) {
      DWORD rop = (diFlags & DI_MASK) ? SRCINVERT : SRCCOPY;
      if (color) {
        SelectObject(src, icon->Color);
        StretchBlt(target, x, y, cxWidth, cyWidth, src, 0, 0, w, h, rop);
      } else {
        // The image of a monochrome icon is the lower half of its mask, which starts at row h.
        StretchBlt(target, x, y, cxWidth, cyWidth, src, 0, h, w, h, rop);
      }
    }
    SelectObject(src, old);
  }
  SetTextColor(target, oldText);
  SetBkColor(target, oldBk);
  DeleteDC(src);
  if (buffer) {
    BitBlt(hdc, xLeft, yTop, cxWidth, cyWidth, buffer, 0, 0, SRCCOPY);
    // The bitmap is taken out of the DC before both are deleted, as a bitmap still selected cannot
    // be deleted at once.
    SelectObject(buffer, oldBuffer);
    DeleteDC(buffer);
    DeleteObject(bufferBitmap);
  }
  return TRUE;
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  // Zero sizes together with DI_DEFAULTSIZE come out as 32 x 32.
  return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags) {
  HANDLE result = nullptr;
  if (type == IMAGE_BITMAP) {
    auto src = find_bitmap(h);
    if (!src) return nullptr;
    // The original handle is returned only on request and when the size stays the same, zero
    // meaning unchanged. This comes before the delete flag, so the returned handle is still alive.
    if ((flags & LR_COPYRETURNORG) && (cx == 0 || cx == src->Width) && (cy == 0 || cy == src->Height)) return h;
    result = copy_bitmap(static_cast<HBITMAP>(h), cx, cy, flags & LR_CREATEDIBSECTION, flags & LR_MONOCHROME);
    // The original is deleted only once a copy exists, so a failure leaves the caller with what it
    // had.
    if (result && (flags & LR_COPYDELETEORG)) DeleteObject(h);
    return result;
  }
  if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
    auto icon = find_icon(static_cast<HICON>(h));
    if (!icon) return nullptr;
    auto mask = find_bitmap(icon->Mask);
    int w = mask->Width, hh = icon->Color ? mask->Height : mask->Height / 2;
    if (cx <= 0) cx = w;
    if (cy <= 0) cy = hh;
    // The hot spot scales with the image: 10 in a width of 32 becomes 15 at 48. The lower bound of
    // 1 prevents a division by zero.
    ICONINFO info{icon->IsIcon, icon->HotX * DWORD(cx) / DWORD(std::max(w, 1)), icon->HotY * DWORD(cy) / DWORD(std::max(hh, 1)),
                  nullptr, nullptr};
    // Without colour the mask keeps its two stacked images, so it needs twice the requested
    // height.
    info.hbmMask = copy_bitmap(icon->Mask, cx, icon->Color ? cy : cy * 2, false, true);
    info.hbmColor = icon->Color ? copy_bitmap(icon->Color, cx, cy, false, false) : nullptr;
    result = CreateIconIndirect(&info);
    // Replaces the centred hot spot CreateIconIndirect gives icons with the scaled one.
    if (auto c = find_icon(static_cast<HICON>(result))) {
      c->HotX = info.xHotspot;
      c->HotY = info.yHotspot;
    }
    // CreateIconIndirect made its own copies, so these scaled ones are released whether or not it
    // succeeded.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (result && (flags & LR_COPYDELETEORG)) DestroyIcon(static_cast<HICON>(h));
    return result;
  }
  return nullptr;
}
