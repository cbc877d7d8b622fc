// The resource loaders of cursors, icons and bitmaps: from the program's resources, from files, and
// the system's own (standard cursors, message-box icons, OBM_ bitmaps), with the size choice of
// icon groups; and cursor clipping.

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/iconfile.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
// Turns stored image bytes into cursor, icon and bitmap handles, and keeps the cursor's clipping
// rectangle. LoadImageW sends a request to the system's images, a file or the program's resources.
// For icons and cursors a directory is read into DirEntry records, best_entry picks one, and
// CreateIconFromResourceEx decodes and scales it; bitmaps go through bitmap_from_dib. System
// cursors and icons sit in one map guarded by shared_lock, which SetSystemCursor also changes. The
// clipping state is guarded separately by state_lock.
HICON icon_from_pixels(const std::vector<std::uint32_t>& APixels, int AWidth, int AHeight, bool AIcon,
                       POINT AHot);
HCURSOR make_standard_cursor(WORD AId);
HICON make_system_icon(WORD AId, int ASize);
} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

namespace {

// Allocated once and not deleted, so code that runs during static destruction can still lock it.
std::mutex& shared_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// The system's shared images live for the whole run, one per kind, number and size.
std::map<std::tuple<UINT, WORD, int>, HANDLE>& shared_images() {
  static auto* map = new std::map<std::tuple<UINT, WORD, int>, HANDLE>;
  return *map;
}

// Keeps the low 16 bits only, so the name must already be known to be a number and not a string
// pointer.
WORD id_of(LPCWSTR AName) { return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(AName)); }

// Copies the bytes out, so AData + AAt need not be aligned for T. It checks no bounds: sizeof(T)
// bytes must exist at that place.
template <typename T> T read(const BYTE* AData, std::size_t AAt) {
  T value;
  std::memcpy(&value, AData + AAt, sizeof(T));
  return value;
}

// One image of a group or file directory.
struct DirEntry {
  // Sizes are in pixels and already decoded: a stored byte of 0 has become 256, and a group
  // cursor's height has been halved.
  int Width = 0;
  int Height = 0;
  int Bits = 0;
  WORD Id = 0;      // groups
  DWORD Offset = 0; // files
  DWORD Size = 0;
  POINT Hot{}; // cursor files
};

// The best entry for the wanted size: an exact match, else the smallest larger, else the largest;
// the deepest colour among equals.
int best_entry(const std::vector<DirEntry>& AEntries, int CX, int CY) {
  int best = -1;
  // Tuples compare from left to right and the lowest wins. For 32x32 among 16, 48 and 64, the 48
  // scores (1, 0, 32), the 64 scores (1, 0, 64) and the 16 scores (1, 1, 32), so 48 is taken. The
  // negated depth makes deeper images score lower.
  auto score = [&](const DirEntry& E) {
    long long d = std::abs(E.Width - CX) + std::abs(E.Height - CY);
    long long bigger = E.Width >= CX && E.Height >= CY ? 0 : 1;
    return std::make_tuple(d == 0 ? 0 : 1, bigger, d, -E.Bits);
  };
  // The strict comparison keeps the earlier entry on a full tie, and an empty list gives -1.
  for (std::size_t i = 0; i < AEntries.size(); ++i)
    if (best < 0 || score(AEntries[i]) < score(AEntries[static_cast<std::size_t>(best)]))
      best = static_cast<int>(i);
  return best;
}

std::vector<DirEntry> group_entries(const BYTE* AData, std::size_t ASize, bool AIcon) {
  std::vector<DirEntry> list;
  if (ASize < 6) return list;
  WORD count = read<WORD>(AData, 4);
  // Entries are 14 bytes after a 6-byte header. An entry that would run past ASize ends the loop,
  // so a directory with too large a count yields just its complete entries.
  for (WORD i = 0; i < count && 6 + 14u * (i + 1) <= ASize; ++i) {
    const BYTE* e = AData + 6 + 14 * i;
    DirEntry d;
    if (AIcon) {
      d.Width = e[0] ? e[0] : 256;
      d.Height = e[1] ? e[1] : 256;
    } else {
      d.Width = read<WORD>(e, 0);
      // Group directories store a cursor's height doubled, for the colour image and the mask
      // together.
      d.Height = read<WORD>(e, 2) / 2;
    }
    d.Bits = read<WORD>(e, 6);
    d.Size = read<DWORD>(e, 8);
    d.Id = read<WORD>(e, 12);
    list.push_back(d);
  }
  return list;
}

// Converts the path to UTF-8 for the stream: 0x00E9, for example, becomes the bytes C3 A9. A null
// path, a file that cannot be opened and an empty file all give an empty vector.
std::vector<BYTE> read_file(LPCWSTR APath) {
  std::string path;
  for (const char16_t* p = APath; p && *p; ++p) {
    char32_t c = *p;
    if (c < 0x80) {
      path += static_cast<char>(c);
    } else if (c < 0x800) {
      path += static_cast<char>(0xC0 | (c >> 6));
      path += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      path += static_cast<char>(0xE0 | (c >> 12));
      path += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      path += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int default_size(UINT AType, bool ASmall) {
  if (AType == IMAGE_CURSOR) return GetSystemMetrics(SM_CXCURSOR);
  return GetSystemMetrics(ASmall ? SM_CXSMICON : SM_CXICON);
}

HANDLE system_image(UINT AType, WORD AId, int ASize) {
  // Held while the image is made, so two threads cannot create the same one twice. The mutex is
  // not recursive: the functions called below must not take it again.
  std::lock_guard lock(shared_lock());
  // Only icons are kept per size; for a cursor the size is 0 in the key, and SetSystemCursor must
  // build its key the same way to replace it.
  auto key = std::make_tuple(AType, AId, AType == IMAGE_ICON ? ASize : 0);
  auto& map = shared_images();
  if (auto it = map.find(key); it != map.end()) return it->second;
  HANDLE made = nullptr;
  if (AType == IMAGE_CURSOR) {
    made = make_standard_cursor(AId);
  } else if (AType == IMAGE_ICON) {
    if (AId >= 32512 && AId <= 32518) made = make_system_icon(AId, ASize);
  }
  // A failure is not stored, so the next request tries again.
  if (made) map[key] = made;
  return made;
}

// OBM_ bitmaps, drawn with the frame controls they show.
HBITMAP system_bitmap(WORD AId) {
  // The lambdas capture these by reference, so each case must set its size before it calls draw or
  // frame.
  int w = 16, h = 16;
  auto draw = [&](auto&& APaint) -> HBITMAP {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    APaint(dc);
    // The bitmap has to leave the DC before it is returned, as a bitmap can be selected into only
    // one DC at a time. Each call makes a new one, which belongs to the caller.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
  };
  auto frame = [&](UINT AType, UINT AState) {
    return draw([&](HDC ADC) {
      RECT r{0, 0, w, h};
      DrawFrameControl(ADC, &r, AType, AState);
    });
  };
  switch (AId) {
  case OBM_CHECKBOXES: {
    // Four columns (plain, checked, pushed, pushed and checked) of check boxes, radio buttons and
    // three-state boxes, 13 pixels each.
    int cell = GetSystemMetrics(SM_CXMENUCHECK);
    w = 4 * cell;
    h = 3 * cell;
    return draw([&](HDC ADC) {
      const UINT rows[3] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
      const UINT columns[4] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
          RECT box{c * cell, r * cell, (c + 1) * cell, (r + 1) * cell};
          DrawFrameControl(ADC, &box, DFC_BUTTON, rows[r] | columns[c]);
        }
    });
  }
  case OBM_CHECK:
    w = h = GetSystemMetrics(SM_CXMENUCHECK);
    return frame(DFC_MENU, DFCS_MENUCHECK);
  case OBM_MNARROW:
    w = h = GetSystemMetrics(SM_CXMENUCHECK);
    return frame(DFC_MENU, DFCS_MENUARROW);
  case OBM_UPARROW:
  case OBM_UPARROWD:
  case OBM_UPARROWI:
  case OBM_DNARROW:
  case OBM_DNARROWD:
  case OBM_DNARROWI:
  case OBM_LFARROW:
  case OBM_LFARROWD:
  case OBM_LFARROWI:
  case OBM_RGARROW:
  case OBM_RGARROWD:
  case OBM_RGARROWI:
  case OBM_COMBO: {
    w = h = GetSystemMetrics(SM_CXVSCROLL);
    UINT kind = (AId == OBM_UPARROW || AId == OBM_UPARROWD || AId == OBM_UPARROWI)   ? DFCS_SCROLLUP
                : (AId == OBM_DNARROW || AId == OBM_DNARROWD || AId == OBM_DNARROWI) ? DFCS_SCROLLDOWN
                : (AId == OBM_LFARROW || AId == OBM_LFARROWD || AId == OBM_LFARROWI) ? DFCS_SCROLLLEFT
                : AId == OBM_COMBO                                                   ? DFCS_SCROLLCOMBOBOX
                                                                                     : DFCS_SCROLLRIGHT;
    // Combined with the kind: OBM_LFARROWI gives DFCS_SCROLLLEFT with DFCS_INACTIVE, while
    // OBM_COMBO has no pushed or inactive form and gets 0.
    UINT state = (AId == OBM_UPARROWD || AId == OBM_DNARROWD || AId == OBM_LFARROWD || AId == OBM_RGARROWD)
                     ? DFCS_PUSHED
                 : (AId == OBM_UPARROWI || AId == OBM_DNARROWI || AId == OBM_LFARROWI || AId == OBM_RGARROWI)
                     ? DFCS_INACTIVE
                     : 0;
    return frame(DFC_SCROLL, kind | state);
  }
  case OBM_CLOSE:
    w = GetSystemMetrics(SM_CXSIZE);
    h = GetSystemMetrics(SM_CYSIZE);
    return frame(DFC_CAPTION, DFCS_CAPTIONCLOSE);
  case OBM_REDUCE:
  case OBM_REDUCED:
  case OBM_ZOOM:
  case OBM_ZOOMD:
  case OBM_RESTORE:
  case OBM_RESTORED: {
    w = GetSystemMetrics(SM_CXSIZE);
    h = GetSystemMetrics(SM_CYSIZE);
    UINT kind = (AId == OBM_REDUCE || AId == OBM_REDUCED) ? DFCS_CAPTIONMIN
                : (AId == OBM_ZOOM || AId == OBM_ZOOMD)   ? DFCS_CAPTIONMAX
                                                          : DFCS_CAPTIONRESTORE;
    bool pushed = AId == OBM_REDUCED || AId == OBM_ZOOMD || AId == OBM_RESTORED;
    return frame(DFC_CAPTION, kind | (pushed ? DFCS_PUSHED : 0));
  }
  case OBM_SIZE:
  case OBM_BTSIZE:
    w = h = GetSystemMetrics(SM_CXVSCROLL);
    return frame(DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  default:
    return nullptr;
  }
}

// The bytes of a DIB before its pixels. A first-version header is followed by its three colour
// masks; later versions hold them.
std::size_t dib_header_size(const BITMAPINFOHEADER& h, std::size_t AColours) {
  // A 40-byte header with BI_BITFIELDS and no colour table gives 40 + 3 * 4 = 52 bytes; one with
  // 256 colours and no masks gives 40 + 1024 = 1064.
  std::size_t masks = h.biCompression == BI_BITFIELDS && h.biSize < 52 ? 3 : 0;
  return h.biSize + (masks + AColours) * sizeof(RGBQUAD);
}

// A device-independent bitmap as stored in resources and after a file's header.
HBITMAP bitmap_from_dib(const BYTE* AData, std::size_t ASize, UINT AFlags) {
  if (ASize < sizeof(BITMAPINFOHEADER)) return nullptr;
  // Read, not cast: after a file's 14-byte header the DIB is not aligned.
  const auto h = read<BITMAPINFOHEADER>(AData, 0);
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > ASize || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biWidth > 32768 || std::abs(h.biHeight) > 32768)
    return nullptr;
  // Other depths have no rows to read (and no first pixel for LR_LOADTRANSPARENT).
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 16 &&
      h.biBitCount != 24 && h.biBitCount != 32)
    return nullptr;
  // A count of 0 stands for the full table of the depth, 16 colours at 4 bits; above 8 bits it
  // means no table.
  std::size_t colours = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? (1u << h.biBitCount) : 0);
  std::size_t header = dib_header_size(h, colours);
  // Rows are padded to 32 bits: 5 pixels at 24 bits are 120 bits, which round up to 16 bytes.
  std::size_t stride = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  if (header > ASize || header + stride * static_cast<std::size_t>(std::abs(h.biHeight)) > ASize)
    return nullptr;
  // Recolouring changes the colour table, so it works on a copy and the caller's bytes stay as
  // they are.
  std::vector<BYTE> copy(AData, AData + header);
  auto* table = reinterpret_cast<RGBQUAD*>(copy.data() + h.biSize);
  // The colours the platform's 3-D grays and a transparent first pixel stand for.
  auto remap = [&](RGBQUAD& Q) {
    COLORREF c = RGB(Q.rgbRed, Q.rgbGreen, Q.rgbBlue);
    int index = -1;
    if (AFlags & LR_LOADMAP3DCOLORS) {
      if (c == RGB(128, 128, 128))
        index = COLOR_3DSHADOW;
      else if (c == RGB(192, 192, 192))
        index = COLOR_3DFACE;
      else if (c == RGB(223, 223, 223))
        index = COLOR_3DLIGHT;
    }
    if (index < 0) return;
    COLORREF s = GetSysColor(index);
    // RGBQUAD stores blue first, the reverse of COLORREF's order.
    Q = RGBQUAD{GetBValue(s), GetGValue(s), GetRValue(s), 0};
  };
  if (h.biBitCount <= 8) {
    // Runs before the transparent colour is set, so the window colour has the last word on the
    // first pixel's entry.
    for (std::size_t i = 0; i < colours; ++i) remap(table[i]);
    if ((AFlags & LR_LOADTRANSPARENT) && colours) {
      // The first pixel's colour becomes the window colour.
      const BYTE* bits = AData + header + (h.biHeight > 0 ? stride * (std::abs(h.biHeight) - 1) : 0);
      // The leftmost pixel sits in the highest bits of its byte.
      int index = h.biBitCount == 8 ? bits[0] : h.biBitCount == 4 ? bits[0] >> 4 : bits[0] >> 7;
      COLORREF w = GetSysColor(COLOR_WINDOW);
      if (static_cast<std::size_t>(index) < colours)
        table[index] = RGBQUAD{GetBValue(w), GetGValue(w), GetRValue(w), 0};
    }
  }
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(copy.data()), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  if (!bitmap || !bits) return nullptr;
  // The section was created with the same header, so its stride and row order match the source and
  // one copy is enough.
  std::memcpy(bits, AData + header, stride * static_cast<std::size_t>(std::abs(h.biHeight)));
  if (AFlags & LR_MONOCHROME) {
    HBITMAP mono = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_MONOCHROME));
    DeleteObject(bitmap);
    return mono;
  }
  return bitmap;
}

} // namespace

namespace kx::win {

// Returns the chosen image in the form CreateIconFromResourceEx takes, or an empty vector when the
// directory or its offsets do not hold up. File entries are 16 bytes, against 14 in a group,
// because they end in a 4-byte offset instead of a 2-byte id.
std::vector<BYTE> IconFileImage(const BYTE* AData, std::size_t ASize, bool AIcon, int CX, int CY) {
  if (!AData || ASize < 6 || read<WORD>(AData, 0) != 0 || read<WORD>(AData, 2) != (AIcon ? 1 : 2)) return {};
  std::vector<DirEntry> list;
  WORD count = read<WORD>(AData, 4);
  for (WORD i = 0; i < count && 6 + 16u * (i + 1) <= ASize; ++i) {
    const BYTE* e = AData + 6 + 16 * i;
    DirEntry d;
    d.Width = e[0] ? e[0] : 256;
    d.Height = e[1] ? e[1] : 256;
    // In a cursor file the words at 4 and 6 hold the hot spot, not planes and depth, so all its
    // entries count as equally deep.
    d.Bits = AIcon ? read<WORD>(e, 6) : 32;
    d.Hot = POINT{read<WORD>(e, 4), read<WORD>(e, 6)};
    d.Size = read<DWORD>(e, 8);
    d.Offset = read<DWORD>(e, 12);
    list.push_back(d);
  }
  int best = best_entry(list, CX, CY);
  if (best < 0) return {};
  const DirEntry& d = list[static_cast<std::size_t>(best)];
  // The size is compared with what remains after the offset, as adding the two could overflow.
  if (d.Offset > ASize || d.Size > ASize - d.Offset) return {};
  std::vector<BYTE> image;
  if (!AIcon) {
    // Cursor resources begin with the hot spot as two words; it is put in front here and taken off
    // again by CreateIconFromResourceEx.
    image.resize(4);
    std::memcpy(image.data(), &d.Hot.x, 2);
    std::memcpy(image.data() + 2, &d.Hot.y, 2);
  }
  image.insert(image.end(), AData + d.Offset, AData + d.Offset + d.Size);
  return image;
}

} // namespace kx::win

HICON CreateIconFromResourceEx(BYTE* ABits, DWORD ASize, BOOL AIcon, DWORD, int CX, int CY, UINT) {
  if (!ABits) return nullptr;
  POINT hot{0, 0};
  const BYTE* data = ABits;
  std::size_t size = ASize;
  if (!AIcon) {
    if (size < 4) return nullptr;
    hot = POINT{read<WORD>(data, 0), read<WORD>(data, 2)};
    data += 4;
    size -= 4;
  }
  if (size < sizeof(BITMAPINFOHEADER)) return nullptr;
  auto h = read<BITMAPINFOHEADER>(data, 0);
  // The stored height covers the colour image and the mask below it: 64 means an icon 32 pixels
  // high.
  int width = h.biWidth, height = h.biHeight / 2;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || width <= 0 || height <= 0 || width > 1024 || height > 1024)
    return nullptr;
  std::size_t colours = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? (1u << h.biBitCount) : 0);
  std::size_t header = dib_header_size(h, colours);
  std::size_t stride = ((static_cast<std::size_t>(width) * h.biBitCount + 31) / 32) * 4;
  // The mask has one bit per pixel and its own padding, so a width of 48 takes 8 bytes per row.
  std::size_t mask_stride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  std::size_t xor_size = stride * height;
  if (header + xor_size + mask_stride * height > size || h.biBitCount == 0 || h.biBitCount > 32)
    return nullptr;
  // The colour image through a DIB section of its own depth, read back as 32 bits.
  std::vector<BYTE> info(header);
  std::memcpy(info.data(), data, header);
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  // The section holds the colour image alone, so the doubled height in the copied header must be
  // replaced.
  bi->bmiHeader.biHeight = height;
  bi->bmiHeader.biSizeImage = 0;
  void* bits = nullptr;
  HBITMAP xor_bitmap = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!xor_bitmap || !bits) return nullptr;
  std::memcpy(bits, data + header, xor_size);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  BITMAPINFO out{};
  out.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  out.bmiHeader.biWidth = width;
  // Negative for top-down rows, so that pixel (x, y) is found at y * width + x.
  out.bmiHeader.biHeight = -height;
  out.bmiHeader.biPlanes = 1;
  out.bmiHeader.biBitCount = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, xor_bitmap, 0, static_cast<UINT>(height), pixels.data(), &out, DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(xor_bitmap);
  const BYTE* mask = data + header + xor_size;
  bool has_alpha = false;
  // One pixel with a non-zero alpha is enough for the image's own alpha to be used, and the mask
  // is then ignored.
  if (h.biBitCount == 32)
    for (auto p : pixels) has_alpha = has_alpha || (p >> 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The mask is stored bottom row first with the leftmost pixel in the high bit: x = 10 is bit
      // 5 of byte 1.
      bool transparent =
          (mask[static_cast<std::size_t>(height - 1 - y) * mask_stride + x / 8] >> (7 - x % 8)) & 1;
      std::uint32_t& p = pixels[static_cast<std::size_t>(y) * width + x];
      if (!has_alpha) p = transparent ? 0 : (p | 0xFF000000u);
    }
  HICON icon = icon_from_pixels(pixels, width, height, AIcon != 0, hot);
  // A wanted size of 0 keeps the image's own. If scaling fails, the unscaled icon is returned.
  if (icon && ((CX && CX != width) || (CY && CY != height))) {
    HICON scaled = static_cast<HICON>(
        CopyImage(icon, AIcon ? IMAGE_ICON : IMAGE_CURSOR, CX ? CX : width, CY ? CY : height, 0));
    if (scaled) {
      DestroyIcon(icon);
      icon = scaled;
    }
  }
  return icon;
}

int LookupIconIdFromDirectoryEx(BYTE* ADirectory, BOOL AIcon, int CX, int CY, UINT AFlags) {
  if (!ADirectory) return 0;
  if (!CX && (AFlags & LR_DEFAULTSIZE)) CX = default_size(AIcon ? IMAGE_ICON : IMAGE_CURSOR, false);
  if (!CY && (AFlags & LR_DEFAULTSIZE)) CY = CX;
  auto list = group_entries(ADirectory, 6 + 14u * read<WORD>(ADirectory, 4), AIcon != 0);
  int best = best_entry(list, CX ? CX : 32, CY ? CY : 32);
  // 0 means that no entry was found.
  return best < 0 ? 0 : list[static_cast<std::size_t>(best)].Id;
}

HANDLE LoadImageW(HINSTANCE AInstance, LPCWSTR AName, UINT AType, int CX, int CY, UINT AFlags) {
  if (AType != IMAGE_BITMAP && AType != IMAGE_ICON && AType != IMAGE_CURSOR) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool from_file = (AFlags & LR_LOADFROMFILE) != 0;
  // Sizes are filled in for icons and cursors only; bitmaps keep the size they are stored with.
  if (AType != IMAGE_BITMAP) {
    if (!CX && (AFlags & LR_DEFAULTSIZE)) CX = default_size(AType, false);
    if (!CY && (AFlags & LR_DEFAULTSIZE)) CY = default_size(AType, false);
  }
  if (!AInstance && !from_file) {
    // System images are known by number, so a string name without an instance finds nothing.
    if (!IS_INTRESOURCE(AName)) return nullptr;
    if (AType == IMAGE_BITMAP) return system_bitmap(id_of(AName));
    int size = CX ? CX : default_size(AType, false);
    // The system's images are shared: the same handle every time, never destroyed.
    return system_image(AType, id_of(AName), AType == IMAGE_ICON ? size : 0);
  }
  if (from_file) {
    std::vector<BYTE> file = read_file(AName);
    if (file.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    if (AType == IMAGE_BITMAP)
      return file.size() > 14 && file[0] == 'B' && file[1] == 'M'
                 ? bitmap_from_dib(file.data() + 14, file.size() - 14, AFlags)
                 : nullptr;
    bool icon = AType == IMAGE_ICON;
    // The 32 only guides the choice among the images. The unchanged CX and CY go on to the
    // decoder, so 0 leaves the chosen image unscaled.
    std::vector<BYTE> image =
        kx::win::IconFileImage(file.data(), file.size(), icon, CX ? CX : 32, CY ? CY : 32);
    if (image.empty()) return nullptr;
    return CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), icon, 0x30000, CX, CY,
                                    AFlags);
  }
  if (AType == IMAGE_BITMAP) {
    HRSRC found = FindResourceW(AInstance, AName, RT_BITMAP);
    if (!found) return nullptr;
    return bitmap_from_dib(static_cast<const BYTE*>(LockResource(LoadResource(AInstance, found))),
                           SizeofResource(AInstance, found), AFlags);
  }
  bool icon = AType == IMAGE_ICON;
  HRSRC group = FindResourceW(AInstance, AName, icon ? RT_GROUP_ICON : RT_GROUP_CURSOR);
  if (!group) return nullptr;
  auto* dir = static_cast<BYTE*>(LockResource(LoadResource(AInstance, group)));
  auto list = group_entries(dir, SizeofResource(AInstance, group), icon);
  int best = best_entry(list, CX ? CX : 32, CY ? CY : 32);
  if (best < 0) return nullptr;
  // The group only lists images; the chosen entry's id names the separate resource that holds the
  // pixels.
  HRSRC image = FindResourceW(AInstance, MAKEINTRESOURCEW(list[static_cast<std::size_t>(best)].Id),
                              icon ? RT_ICON : RT_CURSOR);
  if (!image) return nullptr;
  return CreateIconFromResourceEx(static_cast<BYTE*>(LockResource(LoadResource(AInstance, image))),
                                  SizeofResource(AInstance, image), icon, 0x30000, CX, CY, AFlags);
}

// The zero sizes with LR_DEFAULTSIZE become the system's cursor size, so an image of another size
// is scaled to it.
HCURSOR LoadCursorW(HINSTANCE AInstance, LPCWSTR AName) {
  return static_cast<HCURSOR>(LoadImageW(AInstance, AName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HICON LoadIconW(HINSTANCE AInstance, LPCWSTR AName) {
  return static_cast<HICON>(LoadImageW(AInstance, AName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HBITMAP LoadBitmapW(HINSTANCE AInstance, LPCWSTR AName) {
  return static_cast<HBITMAP>(LoadImageW(AInstance, AName, IMAGE_BITMAP, 0, 0, 0));
}

HCURSOR CopyCursor(HCURSOR ACursor) { return CopyIcon(ACursor); }

// Takes over ACursor on success: a copy goes into the shared map and the original is destroyed. On
// FALSE the caller still owns it.
BOOL SetSystemCursor(HCURSOR ACursor, DWORD AId) {
  if (!ACursor) return FALSE;
  HCURSOR copy = CopyIcon(ACursor);
  if (!copy) return FALSE;
  {
    std::lock_guard lock(shared_lock());
    // Later loads of this number get the copy. A cursor it replaces is not destroyed, since its
    // handle may still be in use.
    shared_images()[std::make_tuple(IMAGE_CURSOR, static_cast<WORD>(AId), 0)] = copy;
  }
  DestroyCursor(ACursor);
  return TRUE;
}

namespace {
// Holds a meaningful value only while g_clipping is true; read and write both under state_lock.
RECT g_clip{};
bool g_clipping = false;
} // namespace

namespace kx::win::detail {
// Keeps an injected mouse position inside the cursor's clipping rectangle.
POINT clip_cursor_point(POINT APoint) {
  StateGuard guard(state_lock());
  if (!g_clipping) return APoint;
  // The right and bottom edges are exclusive: with a rectangle from 100 to 200, x = 250 becomes
  // 199. The inner max keeps the bounds in order for an empty rectangle, where right - 1 would
  // fall below left.
  return POINT{std::clamp(APoint.x, g_clip.left, std::max(g_clip.left, g_clip.right - 1)),
               std::clamp(APoint.y, g_clip.top, std::max(g_clip.top, g_clip.bottom - 1))};
}
} // namespace kx::win::detail

BOOL ClipCursor(const RECT* ARect) {
  StateGuard guard(state_lock());
  // A null rectangle ends the clipping. Otherwise the part inside the desktop is stored, so the
  // limits do not reach beyond it.
  g_clipping = ARect != nullptr;
  if (ARect) g_clip = intersect_rects(*ARect, desktop()->Rect);
  return TRUE;
}

// While nothing is clipped it reports the whole desktop, so the caller gets a usable rectangle in
// both cases.
BOOL GetClipCursor(LPRECT ARect) {
  if (!ARect) return FALSE;
  StateGuard guard(state_lock());
  *ARect = g_clipping ? g_clip : desktop()->Rect;
  return TRUE;
}
