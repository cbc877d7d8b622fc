// TIcon: an icon handle with the icon file it came from.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/framework/Graphics.h"
#include "platform/win/winbase.h"

// Holds an icon handle together with the bytes of the icon file behind it. Loading, from a stream
// or from resources rebuilt as a file, picks one image, makes a handle from it, and keeps the
// whole file. NewImage is where a new handle and its data are installed; its callers send Changed
// afterwards. When only a handle is known, FData stays empty until SaveToStream builds a file from
// it.
KX_CLASS_INFO(TIcon) {}

namespace {

constexpr int kDefaultIconSize = 32;

[[noreturn]] void invalid_icon() { throw EInvalidGraphic(Consts::SInvalidIcon); }

// Copied bytewise because fields in the file data may lie at unaligned addresses.
std::uint16_t u16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
std::uint32_t u32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// One image of an icon file: the DIB with its XOR rows and AND mask rows after the colours.
HICON icon_from_image(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize < sizeof(BITMAPINFOHEADER)) invalid_icon();
  BITMAPINFOHEADER header;
  std::memcpy(&header, AData, sizeof header);
  int bits = header.biBitCount;
  // The stored height counts the XOR rows and the mask rows together, so the image is half as
  // high.
  int width = header.biWidth, height = header.biHeight / 2;
  if (header.biSize < sizeof header || header.biSize > ASize || width <= 0 || height <= 0 || width > 1024 ||
      height > 1024 || header.biCompression != BI_RGB)
    invalid_icon();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) invalid_icon();
  // A count of 0 or one too large for the depth means the full table, which bounds it to 256
  // entries, the room reserved in info below.
  std::size_t colors = bits <= 8 ? (header.biClrUsed && header.biClrUsed < (1u << bits) ? header.biClrUsed : 1u << bits) : 0;
  std::size_t tableEnd = header.biSize + colors * 4;
  std::size_t xorStride = std::size_t(BytesPerScanline(width, bits, 32));
  std::size_t andStride = std::size_t(BytesPerScanline(width, 1, 32));
  std::size_t xorSize = xorStride * std::size_t(height), andSize = andStride * std::size_t(height);
  // The first test must come first: it keeps the unsigned subtraction in the second from wrapping.
  if (tableEnd > ASize || ASize - tableEnd < xorSize + andSize) invalid_icon();

  std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  bi->bmiHeader = header;
  // A longer source header is cut to the basic one, while the colour table is still read from
  // behind the full source header.
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi->bmiHeader.biHeight = height;
  bi->bmiHeader.biSizeImage = 0;
  bi->bmiHeader.biClrUsed = DWORD(colors);
  std::memcpy(bi->bmiColors, AData + header.biSize, colors * 4);
  void* bitsOut = nullptr;
  HBITMAP color = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bitsOut, nullptr, 0);
  if (!color) invalid_icon();
  // One copy is enough, since both sides store rows bottom-up and padded to 32 bits.
  std::memcpy(bitsOut, AData + tableEnd, xorSize);

  struct {
    BITMAPINFOHEADER Header;
    RGBQUAD Colors[2];
  } mono{};
  // Size and row order come from the colour header; only depth and palette differ. Colour 0 stays
  // black from the zeroed struct and colour 1 is white, so the mask bits carry over unchanged.
  mono.Header = bi->bmiHeader;
  mono.Header.biBitCount = 1;
  mono.Header.biClrUsed = 2;
  mono.Colors[1] = {255, 255, 255, 0};
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  SetDIBits(nullptr, mask, 0, UINT(height), AData + tableEnd + xorSize, reinterpret_cast<BITMAPINFO*>(&mono),
            DIB_RGB_COLORS);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  // CreateIconIndirect copies the bitmaps, so both are deleted whether or not it succeeded.
  DeleteObject(mask);
  DeleteObject(color);
  if (!icon) invalid_icon();
  return icon;
}

// The icon file of a handle: one 32-bit image with its mask.
std::vector<std::uint8_t> file_of_icon(HICON AIcon) {
  ICONINFO ii{};
  if (!GetIconInfo(AIcon, &ii)) return {};
  BITMAP bm{};
  GetObjectW(ii.hbmMask, sizeof bm, &bm);
  int width = bm.bmWidth, height = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
  std::size_t xorSize = std::size_t(BytesPerScanline(width, 32, 32)) * std::size_t(height);
  std::size_t andSize = std::size_t(BytesPerScanline(width, 1, 32)) * std::size_t(height);
  std::vector<std::uint8_t> image(sizeof(BITMAPINFOHEADER) + xorSize + andSize);
  struct {
    BITMAPINFOHEADER Header;
    RGBQUAD Colors[2];
  } request{};
  request.Header.biSize = sizeof(BITMAPINFOHEADER);
  request.Header.biWidth = width;
  request.Header.biHeight = height;
  request.Header.biPlanes = 1;
  request.Header.biBitCount = 32;
  if (ii.hbmColor)
    GetDIBits(nullptr, ii.hbmColor, 0, UINT(height), image.data() + sizeof(BITMAPINFOHEADER),
              reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS);
  request.Header.biBitCount = 1;
  // A monochrome icon keeps its image in the lower half of the mask.
  GetDIBits(nullptr, ii.hbmMask, ii.hbmColor ? 0 : UINT(height), UINT(height),
            image.data() + sizeof(BITMAPINFOHEADER) + xorSize, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  // Doubled to cover XOR and mask rows, as icon_from_image expects when it halves the value.
  header.biHeight = height * 2;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biSizeImage = DWORD(xorSize + andSize);
  std::memcpy(image.data(), &header, sizeof header);
  DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);

  std::vector<std::uint8_t> file(6 + 16);
  auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&file[at], &v, 2); };
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&file[at], &v, 4); };
  put16(2, 1);
  put16(4, 1);
  // The size byte can't hold 256, so 0 stands for it: 48 is stored as 48, 256 as 0. LoadFromStream
  // maps 0 back to 256.
  file[6] = std::uint8_t(width >= 256 ? 0 : width);
  file[7] = std::uint8_t(height >= 256 ? 0 : height);
  put16(10, 1);
  put16(12, 32);
  put32(14, std::uint32_t(image.size()));
  // The image starts right after the 6-byte header and the single 16-byte entry.
  put32(18, 22);
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

} // namespace

TIcon::TIcon() = default;

TIcon::~TIcon() {
  if (FHandle) DestroyIcon(FHandle);
}

// Takes ownership of AHandle and destroys the previous one, unless both are the same. AData has to
// be the file of that handle or empty. The size is read from the icon itself and stays 0 if that
// fails.
void TIcon::NewImage(HICON AHandle, std::vector<std::uint8_t> AData) {
  if (FHandle && FHandle != AHandle) DestroyIcon(FHandle);
  FHandle = AHandle;
  FData = std::move(AData);
  FWidth = FHeight = 0;
  if (FHandle) {
    ICONINFO ii{};
    if (GetIconInfo(FHandle, &ii)) {
      BITMAP bm{};
      GetObjectW(ii.hbmMask, sizeof bm, &bm);
      FWidth = bm.bmWidth;
      // Without a colour bitmap, the mask holds two images stacked on each other, so its height is
      // halved.
      FHeight = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
      DeleteObject(ii.hbmMask);
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
    }
  }
}

void TIcon::Assign(TPersistent* ASource) {
  if (!ASource) {
    NewImage(nullptr, {});
    Changed(this);
    return;
  }
  if (auto* icon = dynamic_cast<TIcon*>(ASource)) {
    if (icon == this) return;
    // The handle is duplicated because each TIcon destroys its own.
    NewImage(icon->FHandle ? CopyIcon(icon->FHandle) : nullptr, icon->FData);
    FRequestedWidth = icon->FRequestedWidth;
    FRequestedHeight = icon->FRequestedHeight;
    Changed(this);
    return;
  }
  inherited::Assign(ASource);
}

// Reads from the current position to the end of the stream, so nothing may follow the icon there.
// The present icon is replaced only after a new handle was made, so a failed load leaves it
// untouched.
void TIcon::LoadFromStream(TStream* AStream) {
  std::int64_t size = AStream->GetSize() - AStream->GetPosition();
  if (size < 6 || size > (std::int64_t(1) << 28)) invalid_icon();
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  AStream->ReadBuffer(data.data(), size);
  if (u16(&data[0]) != 0 || u16(&data[2]) != 1) invalid_icon();
  std::size_t count = u16(&data[4]);
  if (count == 0 || data.size() < 6 + count * 16) invalid_icon();
  int wantW = FRequestedWidth > 0 ? FRequestedWidth : kDefaultIconSize;
  int wantH = FRequestedHeight > 0 ? FRequestedHeight : kDefaultIconSize;
  // The size nearest to the one wanted, then the deepest colours; images in other encodings
  // (compressed ones) are passed over.
  std::size_t best = count;
  long bestScore = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = &data[6 + i * 16];
    std::uint32_t length = u32(e + 8), offset = u32(e + 12);
    // Comparing the offset first keeps the subtraction from wrapping, and the minimum length makes
    // the header reads below stay inside data.
    if (offset > data.size() || length > data.size() - offset || length < sizeof(BITMAPINFOHEADER)) continue;
    if (u32(&data[offset]) != sizeof(BITMAPINFOHEADER) && u32(&data[offset]) < sizeof(BITMAPINFOHEADER)) continue;
    int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    int bits = u16(&data[offset + 14]);
    // A pixel of difference costs 64, more than a depth of 32 can gain, so depth only decides
    // between equally near sizes. With 32 wanted, 32 by 32 at 8 bits scores 8, at 32 bits 32, and
    // 48 by 48 at 32 bits -2016. On a tie the earlier entry stays.
    long score = -(long(std::abs(w - wantW)) + std::abs(h - wantH)) * 64 + bits;
    if (best == count || score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  if (best == count) invalid_icon();
  const std::uint8_t* e = &data[6 + best * 16];
  // Must run before data is moved into NewImage, since it reads from that buffer.
  HICON icon = icon_from_image(&data[u32(e + 12)], u32(e + 8));
  NewImage(icon, std::move(data));
  Changed(this);
}

void TIcon::SaveToStream(TStream* AStream) {
  // The built file is kept in FData, so later saves write the same bytes. A loaded icon writes
  // back its original file with all its images, and an empty one writes nothing.
  if (FData.empty() && FHandle) FData = file_of_icon(FHandle);
  if (!FData.empty()) AStream->WriteBuffer(FData.data(), std::int64_t(FData.size()));
}

void TIcon::LoadFromResourceName(HINSTANCE AInstance, const String& AResName) {
  HRSRC group = FindResourceW(AInstance, AResName.c_str(), RT_GROUP_ICON);
  if (!group) throw EResNotFound(Consts::SResNotFound, {AResName});
  auto* dir = static_cast<const std::uint8_t*>(LockResource(LoadResource(AInstance, group)));
  DWORD dirSize = SizeofResource(AInstance, group);
  if (!dir || dirSize < 6) invalid_icon();
  std::size_t count = u16(dir + 4);
  if (dirSize < 6 + count * 14) invalid_icon();
  // The group lists its images by resource id: put them together as an icon file.
  std::vector<std::uint8_t> file(6 + count * 16);
  std::memcpy(file.data(), dir, 6);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* g = dir + 6 + i * 14;
    HRSRC image = FindResourceW(AInstance, MAKEINTRESOURCEW(u16(g + 12)), RT_ICON);
    auto* bytes = image ? static_cast<const std::uint8_t*>(LockResource(LoadResource(AInstance, image))) : nullptr;
    if (!bytes) invalid_icon();
    DWORD size = SizeofResource(AInstance, image);
    std::uint8_t* e = &file[6 + i * 16];
    // Group and file entries share their first 12 bytes; then the group has a 2-byte id where the
    // file has a 4-byte offset, hence 14 against 16 bytes. The length is overwritten with the real
    // resource size. With two images the first offset is 6 + 32 = 38.
    std::memcpy(e, g, 12);
    std::uint32_t length = size, offset = std::uint32_t(file.size());
    std::memcpy(e + 8, &length, 4);
    std::memcpy(e + 12, &offset, 4);
    file.insert(file.end(), bytes, bytes + size);
  }
  TMemoryStream stream;
  stream.WriteBuffer(file.data(), std::int64_t(file.size()));
  stream.SetPosition(0);
  LoadFromStream(&stream);
}

HICON TIcon::GetHandle() { return FHandle; }

// The icon takes ownership of AValue. FData is emptied because it described the old handle.
void TIcon::SetHandle(HICON AValue) {
  if (AValue == FHandle) return;
  NewImage(AValue, {});
  Changed(this);
}

// Passes ownership to the caller, who must destroy the icon. Changed is not sent.
HICON TIcon::ReleaseHandle() {
  HICON result = FHandle;
  FHandle = nullptr;
  FData.clear();
  FWidth = FHeight = 0;
  return result;
}

// Without a handle, this reports the requested size, or 32 if none was set.
int TIcon::GetWidth() { return FHandle ? FWidth : (FRequestedWidth > 0 ? FRequestedWidth : kDefaultIconSize); }

int TIcon::GetHeight() { return FHandle ? FHeight : (FRequestedHeight > 0 ? FRequestedHeight : kDefaultIconSize); }

void TIcon::SetWidth(int AValue) {
  // Once an icon is held its size is fixed; a size set before loading steers which image
  // LoadFromStream picks.
  if (FHandle) throw EInvalidGraphicOperation(Consts::SChangeIconSize);
  FRequestedWidth = AValue;
}

void TIcon::SetHeight(int AValue) {
  if (FHandle) throw EInvalidGraphicOperation(Consts::SChangeIconSize);
  FRequestedHeight = AValue;
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& ARect) {
  // An empty icon draws nothing; otherwise the image is stretched to ARect.
  if (!FHandle) return;
  DrawIconEx(ACanvas->GetHandle(), ARect.Left, ARect.Top, FHandle, ARect.Width(), ARect.Height(), 0, nullptr,
             DI_NORMAL);
}
