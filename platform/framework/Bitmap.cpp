// TBitmap: a GDI bitmap (a DIB section of the pixel format, or a device bitmap) with its own
// canvas, transparency, scan lines and dormancy.

#include <algorithm>
#include <cstring>

#include "platform/framework/Graphics.h"
#include "platform/gdi/DIBSection.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/IntText.h"
#include "platform/win/winbase.h"

// Keeps a picture as a GDI bitmap or, while dormant, as the bytes of a bitmap file in FSaved, from
// which GetHandle wakes it. Changes of size, format or kind go through Rebuild, which makes a new
// bitmap, copies the old picture and swaps the handles. Files, resources and woken pictures all
// pass through LoadDIB, and ReadHandleInfo takes size and format from a handle adopted as it is.
// The canvas holds the bitmap selected in a memory DC, so FreeContext must run before the handle
// is deleted or given away. Changing and Changed mark the transparency mask as out of date.
KX_CLASS_INFO(TBitmap) {}

namespace {

// The canvas of a bitmap: a memory DC with the bitmap selected, made when first drawn on.
class TBitmapCanvas : public TCanvas {
public:
  explicit TBitmapCanvas(TBitmap* ABitmap) : FBitmap(ABitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }

  void FreeContext() {
    if (!FDC) return;
    // The canvas lets go of the DC before it is deleted, and the old bitmap goes back in because
    // GDI does not delete a bitmap that is still selected.
    SetHandle(nullptr);
    if (FOldBitmap) SelectObject(FDC, FOldBitmap);
    DeleteDC(FDC);
    FOldBitmap = nullptr;
    FDC = nullptr;
  }

protected:
  void CreateHandle() override {
    // Fetched before the DC is made: waking a dormant bitmap runs FreeHandles, which would free a
    // DC created earlier.
    HBITMAP bitmap = FBitmap->GetHandle();
    FDC = CreateCompatibleDC(nullptr);
    FOldBitmap = bitmap ? SelectObject(FDC, bitmap) : nullptr;
    SetHandle(FDC);
  }

private:
  TBitmap* FBitmap;
  HDC FDC = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
};

} // namespace

namespace {

// The cast holds because GetCanvas is where FCanvas gets its object, and it creates a
// TBitmapCanvas.
TBitmapCanvas* bitmap_canvas(TCanvas* ACanvas) { return static_cast<TBitmapCanvas*>(ACanvas); }

// The colour table a new DIB of that depth starts with.
std::vector<RGBQUAD> default_colors(int ABits) {
  std::vector<RGBQUAD> table;
  if (ABits == 1) return {{0, 0, 0, 0}, {255, 255, 255, 0}};
  static const BYTE vga[16][3] = {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},   {128, 0, 128},   {0, 128, 128}, {128, 128, 128},
                                  {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},   {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
  // The table above is in red, green, blue order, while RGBQUAD starts with blue, so the bytes are
  // swapped.
  for (auto& c : vga) table.push_back({c[2], c[1], c[0], 0});
  if (ABits == 4) return table;
  // Six steps of 51 for each primary give 216 colours after the first 16. The entry for r, g, b is
  // 16 + 36r + 6g + b, so r = 1 with g = b = 0 is entry 52, with a red of 51.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) table.push_back({BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0});
  // The 24 entries left, 232 to 255, are a grey ramp in steps of ten: entry 232 is 8 and entry 255
  // is 238.
  while (table.size() < 256) {
    BYTE v = BYTE((table.size() - 232) * 10 + 8);
    table.push_back({v, v, v, 0});
  }
  return table;
}

constexpr DWORD kMasks565[3] = {0xF800, 0x07E0, 0x001F};

// One buffer for both layouts a header can have behind it: three masks, or up to 256 colours that
// begin at Masks and run on into Colors. The order of the members must stay as it is.
struct dib_info {
  BITMAPINFOHEADER Header{};
  DWORD Masks[3] = {0, 0, 0};
  RGBQUAD Colors[256] = {};
};

// A bottom-up DIB section; null for an empty size or one the drawing layer refuses. AFilled: the
// caller writes every pixel before any is read, so the bits need not be cleared.
HBITMAP create_dib(int AWidth, int AHeight, int ABits, DWORD ACompression, const DWORD* AMasks,
                   const std::vector<RGBQUAD>& AColors, void** ABitsOut, bool AFilled = false) {
  *ABitsOut = nullptr;
  if (AWidth <= 0 || AHeight <= 0) return nullptr;
  dib_info info;
  info.Header.biSize = sizeof(BITMAPINFOHEADER);
  info.Header.biWidth = AWidth;
  info.Header.biHeight = AHeight;
  info.Header.biPlanes = 1;
  info.Header.biBitCount = WORD(ABits);
  info.Header.biCompression = ACompression;
  if (ACompression == BI_BITFIELDS) std::copy(AMasks, AMasks + 3, info.Masks);
  if (ABits <= 8) {
    // A table longer than the depth can address is cut, for example to 16 entries at 4 bits.
    std::size_t n = std::min<std::size_t>(AColors.size(), std::size_t(1) << ABits);
    info.Header.biClrUsed = DWORD(n);
    // The table follows the header directly, where the masks would be.
    std::memcpy(info.Masks, AColors.data(), n * sizeof(RGBQUAD));
  }
  if (AFilled) return kx::gdi::CreateDIBSectionUncleared(reinterpret_cast<BITMAPINFO*>(&info), ABitsOut);
  return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, ABitsOut, nullptr, 0);
}

// Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, which become 128, or 16 bytes.
int stride_of(int AWidth, int ABits) { return BytesPerScanline(AWidth, ABits, 32); }

// What a pixel format is made of.
struct format_spec {
  TBitmapHandleType Type;
  int Bits;
  DWORD Compression;
};

// Both 15 and 16 bit formats store 16 bits per pixel. Plain BI_RGB means five bits per colour
// there, so 5-6-5 has to be stated through masks. A device bitmap carries 0 bits, since its depth
// is not chosen here.
format_spec spec_of(TPixelFormat AFormat) {
  switch (AFormat) {
  case pf1bit: return {bmDIB, 1, BI_RGB};
  case pf4bit: return {bmDIB, 4, BI_RGB};
  case pf8bit: return {bmDIB, 8, BI_RGB};
  case pf15bit: return {bmDIB, 16, BI_RGB};
  case pf16bit: return {bmDIB, 16, BI_BITFIELDS};
  case pf24bit: return {bmDIB, 24, BI_RGB};
  case pf32bit: return {bmDIB, 32, BI_RGB};
  default: return {bmDDB, 0, BI_RGB};
  }
}

// Reads little-endian values out of a byte buffer, failing past its end.
struct byte_reader {
  const std::uint8_t* Data;
  std::size_t Size;
  // Compares with the space that is left instead of adding the two numbers, so a huge count cannot
  // wrap round and pass.
  bool Has(std::size_t AOffset, std::size_t ACount) const { return AOffset <= Size && ACount <= Size - AOffset; }
  // Has must have confirmed the range beforehand. The bytes are copied because the offset need not
  // be aligned for a 32-bit read.
  std::uint32_t U32(std::size_t AOffset) const {
    std::uint32_t v;
    std::memcpy(&v, Data + AOffset, 4);
    return v;
  }
  std::uint16_t U16(std::size_t AOffset) const {
    std::uint16_t v;
    std::memcpy(&v, Data + AOffset, 2);
    return v;
  }
};

[[noreturn]] void invalid_bitmap() { throw EInvalidGraphic(Consts::SInvalidBitmap); }

} // namespace

// --- life ---------------------------------------------------------------------------------------

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight) { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() {
  // Runs while the canvas still exists, because the bitmap has to leave the canvas's DC before it
  // can be deleted.
  FreeHandles();
  delete FCanvas;
  if (FPalette) DeleteObject(FPalette);
}

void TBitmap::FreeContext() {
  if (FCanvas) bitmap_canvas(FCanvas)->FreeContext();
}

void TBitmap::FreeHandles() {
  // The context goes first, as a selected bitmap cannot be deleted. Size, format and FSaved are
  // left alone; callers that drop the picture for good have to reset them.
  FreeContext();
  if (FHandle) DeleteObject(FHandle);
  if (FMaskHandle) DeleteObject(FMaskHandle);
  FHandle = nullptr;
  FMaskHandle = nullptr;
  FMaskValid = false;
  FBits = nullptr;
}

TCanvas* TBitmap::GetCanvas() {
  if (!FCanvas) {
    FCanvas = new TBitmapCanvas(this);
    // Drawing on the canvas reports back through these two events, and that is how the cached mask
    // learns that it is out of date.
    FCanvas->OnChange = TNotifyEvent(this, &TBitmap::Changed);
    FCanvas->OnChanging = TNotifyEvent(this, &TBitmap::Changing);
  }
  return FCanvas;
}

void TBitmap::Changed(TObject* ASender) {
  FMaskValid = false;
  inherited::Changed(ASender);
}

void TBitmap::Changing(TObject*) { FMaskValid = false; }

// A dormant bitmap counts as not empty, because its picture can still be woken.
bool TBitmap::GetEmpty() { return !FHandle && !FSaved; }

// --- handles and formats ------------------------------------------------------------------------

HBITMAP TBitmap::GetHandle() {
  // FSaved is moved into a local first: loading resets the member, and a nested request for the
  // handle must not begin to wake the bitmap a second time.
  if (!FHandle && FSaved) {
    // Waking from Dormant: the saved file becomes a bitmap of the format it had.
    std::unique_ptr<TMemoryStream> saved = std::move(FSaved);
    // The file is stored and read back as a DIB, so the former kind and depth are noted before
    // reading overwrites them. A device bitmap is then converted back.
    TBitmapHandleType type = FHandleType;
    int bits = FBitsPerPixel;
    saved->SetPosition(0);
    ReadBitmapFile(saved.get(), saved->GetSize());
    if (type == bmDDB) Rebuild(FWidth, FHeight, bmDDB, bits, bits == 1, BI_RGB);
  }
  return FHandle;
}

void TBitmap::ReadHandleInfo() {
  FBits = nullptr;
  FColors.clear();
  FCompression = BI_RGB;
  if (!FHandle) return;
  DIBSECTION ds{};
  // GetObjectW fills a whole DIBSECTION just for a DIB section; for a device bitmap it writes the
  // shorter BITMAP part. The returned size tells the two apart.
  int n = GetObjectW(FHandle, sizeof ds, &ds);
  if (n == int(sizeof ds)) {
    FHandleType = bmDIB;
    FBitsPerPixel = ds.dsBmih.biBitCount;
    FCompression = ds.dsBmih.biCompression;
    FBits = ds.dsBm.bmBits;
    FTopDown = ds.dsBmih.biHeight < 0;
    std::copy(ds.dsBitfields, ds.dsBitfields + 3, FMasks);
    if (FBitsPerPixel <= 8) {
      // A colour table can be read only through a DC that has the bitmap selected. The vector is
      // first made as large as the depth allows and then cut to the number of entries received.
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, FHandle);
      FColors.resize(std::size_t(1) << FBitsPerPixel);
      FColors.resize(GetDIBColorTable(dc, 0, UINT(FColors.size()), FColors.data()));
      SelectObject(dc, old);
      DeleteDC(dc);
    }
  } else if (n > 0) {
    FHandleType = bmDDB;
    // For a device bitmap the field tells just monochrome (1) from colour (0); it is not the real
    // depth.
    FBitsPerPixel = ds.dsBm.bmBitsPixel == 1 ? 1 : 0;
  }
  FWidth = ds.dsBm.bmWidth;
  FHeight = ds.dsBm.bmHeight;
}

void TBitmap::SetHandle(HBITMAP AValue) {
  // Taking the same handle again must do nothing, since FreeHandles would delete it. The bitmap
  // owns a handle set here and deletes it later.
  if (AValue == FHandle) return;
  FreeHandles();
  FSaved.reset();
  FHandle = AValue;
  ReadHandleInfo();
  if (!FHandle) FWidth = FHeight = 0;
  Changed(this);
}

HBITMAP TBitmap::ReleaseHandle() {
  // Wakes a dormant bitmap first, so the caller gets the real picture. After this the caller owns
  // the handle and has to delete it; the bitmap is left empty but keeps its format for the next
  // SetSize.
  HandleNeeded();
  Changing(this);
  FreeContext();
  HBITMAP result = FHandle;
  FHandle = nullptr;
  FBits = nullptr;
  FWidth = FHeight = 0;
  return result;
}

void TBitmap::Rebuild(int AWidth, int AHeight, TBitmapHandleType AType, int ABits, bool AMono, DWORD ACompression) {
  // The picture must exist as a handle before it can be copied. The old handle is freed only after
  // the new bitmap is complete, so a failure to create one leaves the present picture in place.
  HandleNeeded();
  if (AType == bmDIB && ABits == 0) ABits = 32;
  // Masks survive only at 16 bits. A 32-bit picture with masks of its own becomes a plain one, and
  // the copy below converts its pixels.
  DWORD compression = AType == bmDIB && ABits == 16 && ACompression == BI_BITFIELDS ? BI_BITFIELDS : BI_RGB;
  // An indexed bitmap that keeps its depth, as on a resize, keeps its colours; one that comes from
  // another depth starts with the default table.
  std::vector<RGBQUAD> colors =
      AType == bmDIB && ABits <= 8 ? (FHandleType == bmDIB && FBitsPerPixel == ABits && !FColors.empty()
                                          ? FColors
                                          : default_colors(ABits))
                                   : std::vector<RGBQUAD>();
  HBITMAP image = nullptr;
  void* bits = nullptr;
  // A size of zero leaves the handle null, yet the format is still recorded below, so a later
  // SetSize creates the bitmap in it.
  if (AWidth > 0 && AHeight > 0) {
    if (AType == bmDDB)
      image = CreateBitmap(AWidth, AHeight, 1, AMono ? 1 : 32, nullptr);
    else
      // Filled white right below, every pixel of it.
      image = create_dib(AWidth, AHeight, ABits, compression, compression == BI_BITFIELDS && FMasks[0] ? FMasks : kMasks565,
                         colors, &bits, true);
    if (!image) throw EOutOfResources(Consts::SInvalidBitmap);
    HDC dst = CreateCompatibleDC(nullptr);
    HGDIOBJ oldDst = SelectObject(dst, image);
    // White remains where the old picture does not reach: going from 10 to 20 pixels wide leaves
    // the right half white.
    RECT all{0, 0, AWidth, AHeight};
    ::FillRect(dst, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (FHandle) {
      // A bitmap can be selected into one DC at a time. If the canvas already holds it, the copy
      // has to read from the canvas's DC; otherwise a temporary one is made and deleted again.
      HDC src = FCanvas && FCanvas->HandleAllocated() ? FCanvas->GetHandle() : CreateCompatibleDC(nullptr);
      bool own = !(FCanvas && FCanvas->HandleAllocated());
      HGDIOBJ oldSrc = own ? SelectObject(src, FHandle) : nullptr;
      // When colour is copied to monochrome, GDI turns pixels of the source's background colour
      // white and the others black, so white has to be that colour here.
      COLORREF oldBk = SetBkColor(src, 0xFFFFFF);
      // The smaller of the old and new sizes is copied: the picture is cropped, not scaled.
      BitBlt(dst, 0, 0, std::min(AWidth, FWidth), std::min(AHeight, FHeight), src, 0, 0, SRCCOPY);
      SetBkColor(src, oldBk);
      if (own) {
        SelectObject(src, oldSrc);
        DeleteDC(src);
      }
    }
    SelectObject(dst, oldDst);
    DeleteDC(dst);
  }
  FreeHandles();
  FHandle = image;
  FBits = bits;
  FWidth = AWidth;
  FHeight = AHeight;
  FHandleType = AType;
  FBitsPerPixel = AType == bmDDB ? (AMono ? 1 : 0) : ABits;
  if (compression == BI_BITFIELDS && !FMasks[0]) std::copy(kMasks565, kMasks565 + 3, FMasks);
  FCompression = compression;
  FColors = colors;
  FTopDown = false;
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  // Negative sizes count as zero. An unchanged size returns early, without waking a dormant
  // bitmap.
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == FWidth && AHeight == FHeight) return;
  Changing(this);
  Rebuild(AWidth, AHeight, FHandleType, FBitsPerPixel, GetMonochrome(), FCompression);
  Changed(this);
}

TPixelFormat TBitmap::GetPixelFormat() const {
  // Monochrome device bitmaps answer pfDevice as well; pf1bit is kept for a DIB.
  if (FHandleType == bmDDB) return pfDevice;
  switch (FBitsPerPixel) {
  case 1: return pf1bit;
  case 4: return pf4bit;
  case 8: return pf8bit;
  case 16:
    if (FCompression == BI_RGB) return pf15bit;
    // Any 16-bit masks other than 5-6-5 are reported as custom, a format that SetPixelFormat
    // refuses to set.
    return FMasks[0] == kMasks565[0] && FMasks[1] == kMasks565[1] && FMasks[2] == kMasks565[2] ? pf16bit : pfCustom;
  case 24: return pf24bit;
  case 32: return FCompression == BI_RGB ? pf32bit : pfCustom;
  default: return pfCustom;
  }
}

void TBitmap::SetPixelFormat(TPixelFormat AValue) {
  if (AValue == GetPixelFormat()) return;
  if (AValue == pfCustom) throw EInvalidGraphic(Consts::SInvalidPixelFormat);
  format_spec spec = spec_of(AValue);
  Changing(this);
  // Rebuild keeps masks that are already there, so custom ones have to be overwritten first or the
  // result would not be 5-6-5.
  if (spec.Compression == BI_BITFIELDS) std::copy(kMasks565, kMasks565 + 3, FMasks);
  Rebuild(FWidth, FHeight, spec.Type, spec.Bits, false, spec.Compression);
  Changed(this);
}

void TBitmap::SetHandleType(TBitmapHandleType AValue) {
  if (AValue == FHandleType) return;
  Changing(this);
  // Monochrome stays monochrome in both directions; other depths end as a device bitmap or as a
  // 32-bit DIB.
  if (AValue == bmDDB)
    Rebuild(FWidth, FHeight, bmDDB, FBitsPerPixel == 1 ? 1 : 0, FBitsPerPixel == 1, BI_RGB);
  else
    Rebuild(FWidth, FHeight, bmDIB, FBitsPerPixel == 1 ? 1 : 32, false, BI_RGB);
  Changed(this);
}

void TBitmap::SetMonochrome(bool AValue) {
  if (AValue == GetMonochrome()) return;
  Changing(this);
  // The result is a device bitmap either way. Turning this on makes white pixels white and the
  // rest black, through the background colour Rebuild sets.
  if (AValue)
    Rebuild(FWidth, FHeight, bmDDB, 1, true, BI_RGB);
  else
    Rebuild(FWidth, FHeight, bmDDB, 0, false, BI_RGB);
  Changed(this);
}

void TBitmap::SetPalette(HPALETTE AValue) {
  if (AValue == FPalette) return;
  // The bitmap owns its palette: the old one is deleted here and the last one in the destructor.
  if (FPalette) DeleteObject(FPalette);
  FPalette = AValue;
  Changed(this);
}

void* TBitmap::ScanLine(int ARow) {
  // Only a DIB has pixels in reachable memory, so a device bitmap is converted for good. An empty
  // bitmap has no bits and ends in the exception below.
  if (FHandleType != bmDIB) SetHandleType(bmDIB);
  HandleNeeded();
  if (ARow < 0 || ARow >= FHeight || !FBits) throw EInvalidGraphicOperation(Consts::SScanLine);
  // The caller may write through the pointer, so the mask is marked out of date now. The pointer
  // holds only until the handle is replaced, for instance by SetSize.
  Changing(this);
  // GDI may batch drawing calls; flushing makes their pixels visible in memory before the caller
  // reads them.
  GdiFlush();
  int line = FTopDown ? ARow : FHeight - 1 - ARow;
  return static_cast<std::uint8_t*>(FBits) + std::size_t(line) * std::size_t(stride_of(FWidth, FBitsPerPixel));
}

void TBitmap::Dormant() {
  if (!FHandle) return;
  auto saved = std::make_unique<TMemoryStream>();
  // The file must be complete before the handles go. Kind, depth and size remain as they were, so
  // they can be asked without waking the bitmap, and GetHandle uses the first two to restore it.
  WriteBitmapFile(saved.get());
  int width = FWidth, height = FHeight;
  FreeHandles();
  FWidth = width;
  FHeight = height;
  FSaved = std::move(saved);
}

void TBitmap::FreeImage() {
  // The memory copy is only kept while there is no GDI bitmap, so there is never a spare one.
  if (FHandle) FSaved.reset();
}

// --- masks and transparency ------------------------------------------------------------------

HBITMAP TBitmap::GetMaskHandle() {
  // The mask is cached until Changing or Changed clears FMaskValid; the bitmap keeps ownership of
  // the handle it returns.
  if (FMaskHandle && FMaskValid) return FMaskHandle;
  if (FMaskHandle) DeleteObject(FMaskHandle);
  FMaskHandle = nullptr;
  if (GetEmpty()) return nullptr;
  // Drops the marker byte that GetTransparentColor adds, so that a plain colour is left for the
  // comparison.
  COLORREF key = ColorToRGB(GetTransparentColor()) & 0x00FFFFFF;
  HDC src = GetCanvas()->GetHandle();
  FMaskHandle = CreateBitmap(FWidth, FHeight, 1, 1, nullptr);
  HDC dst = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dst, FMaskHandle);
  // Copying to one bit sets the pixels that equal the source's background colour and clears the
  // others, so a set bit in the mask means transparent.
  COLORREF oldBk = SetBkColor(src, key);
  BitBlt(dst, 0, 0, FWidth, FHeight, src, 0, 0, SRCCOPY);
  SetBkColor(src, oldBk);
  SelectObject(dst, old);
  DeleteDC(dst);
  FMaskValid = true;
  return FMaskHandle;
}

HBITMAP TBitmap::ReleaseMaskHandle() {
  // Builds the mask if needed and then forgets it, so the caller has to delete the result.
  HBITMAP result = GetMaskHandle();
  FMaskHandle = nullptr;
  FMaskValid = false;
  return result;
}

void TBitmap::Mask(TColor ATransparentColor) {
  if (GetEmpty()) return;
  // The field is swapped directly and put back, not through its setter, so no change is reported
  // and the transparent mode stays as it was.
  TColor saved = FTransparentColor;
  FTransparentColor = ATransparentColor;
  FMaskValid = false;
  // Taken out of the bitmap before FreeHandles, which would delete it together with the picture.
  // The mask then becomes the picture itself, a monochrome device bitmap.
  HBITMAP mask = ReleaseMaskHandle();
  FTransparentColor = saved;
  Changing(this);
  FreeHandles();
  FHandle = mask;
  ReadHandleInfo();
  Changed(this);
}

TColor TBitmap::GetTransparentColor() {
  TColor result;
  // By default the lower left pixel decides. A monochrome or empty bitmap answers white without
  // looking at its pixels.
  if (FTransparentColor == clDefault) {
    if (GetMonochrome() || GetEmpty())
      result = clWhite;
    else
      result = GetCanvas()->GetPixel(0, FHeight - 1);
  } else {
    result = static_cast<TColor>(ColorToRGB(FTransparentColor));
  }
  // Marked as a palette-relative colour, as the platform's bitmaps answer it.
  return result | 0x02000000;
}

void TBitmap::SetTransparentColor(TColor AValue) {
  if (AValue == FTransparentColor) return;
  // The mode follows from the colour: clDefault means automatic, any other colour means fixed.
  FTransparentMode = AValue == clDefault ? tmAuto : tmFixed;
  FTransparentColor = AValue;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode AValue) {
  if (AValue == FTransparentMode) return;
  // The mode is changed through the colour. Switching to fixed pins the colour that is transparent
  // at the moment, so later drawing on the lower left pixel no longer alters it.
  if (AValue == tmAuto)
    SetTransparentColor(clDefault);
  else
    SetTransparentColor(GetTransparentColor());
}

// --- drawing ---------------------------------------------------------------------------------

void TBitmap::Draw(TCanvas* ACanvas, const TRect& ARect) {
  if (GetEmpty()) return;
  HDC dst = ACanvas->GetHandle();
  HDC src = GetCanvas()->GetHandle();
  // The mask decides which pixels are drawn here; the target canvas's copy mode applies only to
  // the opaque case.
  if (GetTransparent()) {
    HBITMAP mask = GetMaskHandle();
    HDC maskDC = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(maskDC, mask);
    TransparentStretchBlt(dst, ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), src, 0, 0, FWidth, FHeight,
                          maskDC, 0, 0);
    SelectObject(maskDC, old);
    DeleteDC(maskDC);
  } else {
    StretchBlt(dst, ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), src, 0, 0, FWidth, FHeight,
               ACanvas->GetCopyMode());
  }
}

void TBitmap::DrawTransparent(TCanvas* ACanvas, const TRect& ARect, BYTE AOpacity) {
  if (GetEmpty()) return;
  if (GetTransparent()) {
    inherited::DrawTransparent(ACanvas, ARect, AOpacity);
    return;
  }
  HDC dst = ACanvas->GetHandle();
  HDC src = GetCanvas()->GetHandle();
  // One opacity holds for the whole picture: 0 leaves the target as it is and 255 covers it.
  // Without AC_SRC_ALPHA, alpha values in the pixels are ignored.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, AOpacity, 0};
  AlphaBlend(dst, ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), src, 0, 0, FWidth, FHeight, blend);
}

bool TBitmap::Equals(TGraphic* AGraphic) {
  auto* other = dynamic_cast<TBitmap*>(AGraphic);
  if (!other) return false;
  if (other == this) return true;
  if (GetEmpty() || other->GetEmpty()) return GetEmpty() && other->GetEmpty();
  if (FWidth != other->FWidth || FHeight != other->FHeight) return false;
  // Compares what both would save, so the format counts: the same picture in 24 and in 32 bits is
  // not equal. Row order in memory does not count, because files are written bottom-up. Dormant
  // bitmaps are woken by this.
  TMemoryStream mine, theirs;
  SaveToStream(&mine);
  other->SaveToStream(&theirs);
  return mine.GetSize() == theirs.GetSize() &&
         std::memcmp(mine.GetMemory(), theirs.GetMemory(), std::size_t(mine.GetSize())) == 0;
}

// --- copies ----------------------------------------------------------------------------------

void TBitmap::Assign(TPersistent* ASource) {
  if (!ASource) {
    Changing(this);
    FreeHandles();
    FSaved.reset();
    FWidth = FHeight = 0;
    Changed(this);
    return;
  }
  if (auto* source = dynamic_cast<TBitmap*>(ASource)) {
    if (source == this) return;
    Changing(this);
    // The old picture is dropped before the new one is made, so if a creation below fails the
    // former picture is gone.
    FreeHandles();
    FSaved.reset();
    FTransparent = source->FTransparent;
    FTransparentColor = source->FTransparentColor;
    FTransparentMode = source->FTransparentMode;
    // A dormant source is copied as file bytes and neither side is woken; the copy starts out
    // dormant too.
    if (source->IsDormant()) {
      FSaved = std::make_unique<TMemoryStream>();
      source->FSaved->SetPosition(0);
      FSaved->CopyFrom(source->FSaved.get(), 0);
      FHandleType = source->FHandleType;
      FBitsPerPixel = source->FBitsPerPixel;
      FWidth = source->FWidth;
      FHeight = source->FHeight;
    } else if (source->FHandle && source->FHandleType == bmDIB) {
      // The same format, colours and bytes.
      void* bits = nullptr;
      HBITMAP image = create_dib(source->FWidth, source->FHeight, source->FBitsPerPixel, source->FCompression,
                                 source->FMasks, source->FColors, &bits);
      if (!image) throw EOutOfResources(Consts::SInvalidBitmap);
      // Drawing still pending on the source must have reached its memory before the rows are read
      // directly.
      GdiFlush();
      std::size_t stride = std::size_t(stride_of(source->FWidth, source->FBitsPerPixel));
      for (int y = 0; y < source->FHeight; ++y) {
        // The copy is bottom-up, so the rows of a top-down source are taken in reverse. Both have
        // the same width and depth, hence the same stride.
        int from = source->FTopDown ? source->FHeight - 1 - y : y;
        std::memcpy(static_cast<std::uint8_t*>(bits) + stride * std::size_t(y),
                    static_cast<const std::uint8_t*>(source->FBits) + stride * std::size_t(from), stride);
      }
      FHandle = image;
      ReadHandleInfo();
    } else {
      FHandleType = source->FHandleType;
      FBitsPerPixel = source->FBitsPerPixel;
      FCompression = source->FCompression;
      FWidth = FHeight = 0;
      if (source->FHandle) {
        HBITMAP image = CreateBitmap(source->FWidth, source->FHeight, 1, source->FBitsPerPixel == 1 ? 1 : 32, nullptr);
        if (!image) throw EOutOfResources(Consts::SInvalidBitmap);
        HDC dst = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dst, image);
        // Read through the source's own canvas, because its bitmap may already be selected there
        // and cannot be selected into a second DC.
        BitBlt(dst, 0, 0, source->FWidth, source->FHeight, source->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
        SelectObject(dst, old);
        DeleteDC(dst);
        FHandle = image;
        ReadHandleInfo();
      } else {
        FWidth = source->FWidth;
        FHeight = source->FHeight;
      }
    }
    Changed(this);
    return;
  }
  if (auto* graphic = dynamic_cast<TGraphic*>(ASource)) {
    int w = graphic->GetWidth(), h = graphic->GetHeight();
    Changing(this);
    FreeHandles();
    FSaved.reset();
    FWidth = FHeight = 0;
    // The graphic is drawn into the format this bitmap already has. With the old handle freed and
    // the size at zero, Rebuild has no former picture to copy.
    Rebuild(w, h, FHandleType, FBitsPerPixel, GetMonochrome(), FCompression);
    if (FHandle) {
      // White is laid down first for the parts that a transparent graphic leaves undrawn.
      GetCanvas()->GetBrush()->SetColor(clWhite);
      GetCanvas()->FillRect(Rect(0, 0, w, h));
      GetCanvas()->Draw(0, 0, graphic);
    }
    Changed(this);
    return;
  }
  inherited::Assign(ASource);
}

// --- the bitmap file -------------------------------------------------------------------------

void TBitmap::LoadFromStream(TStream* AStream) {
  // Takes the rest of the stream as the file, so nothing else may follow the bitmap there;
  // ReadData works with a stored length instead.
  ReadBitmapFile(AStream, AStream->GetSize() - AStream->GetPosition());
  Changed(this);
}

void TBitmap::SaveToStream(TStream* AStream) { WriteBitmapFile(AStream); }

void TBitmap::ReadData(TStream* AStream) {
  std::int32_t size = 0;
  AStream->ReadBuffer(&size, 4);
  ReadBitmapFile(AStream, size);
  Changed(this);
}

void TBitmap::WriteData(TStream* AStream) {
  TMemoryStream file;
  WriteBitmapFile(&file);
  // An empty bitmap writes no file, so just a length of 0 is stored, and ReadData turns that back
  // into an empty bitmap.
  auto size = static_cast<std::int32_t>(file.GetSize());
  AStream->WriteBuffer(&size, 4);
  if (size) AStream->WriteBuffer(file.GetMemory(), size);
}

void TBitmap::ReadBitmapFile(TStream* AStream, std::int64_t ASize) {
  if (ASize == 0) {
    // Nothing stored: an empty bitmap.
    FreeHandles();
    FSaved.reset();
    FWidth = FHeight = 0;
    return;
  }
  // The lower limit also catches negative lengths, and together with the upper one it guards the
  // allocation that follows.
  if (ASize < std::int64_t(sizeof(BITMAPFILEHEADER)) || ASize > std::int64_t(1) << 31) invalid_bitmap();
  std::vector<std::uint8_t> data(static_cast<std::size_t>(ASize));
  AStream->ReadBuffer(data.data(), ASize);
  byte_reader file{data.data(), data.size()};
  // The two letters "BM" read as a little-endian number.
  if (file.U16(0) != 0x4D42) invalid_bitmap();
  // The file counts the pixel offset from its own start and LoadDIB from the header behind it, so
  // the 14 bytes of the file header come off: 54 becomes 40.
  LoadDIB(data.data() + sizeof(BITMAPFILEHEADER), data.size() - sizeof(BITMAPFILEHEADER),
          std::int64_t(file.U32(10)) - std::int64_t(sizeof(BITMAPFILEHEADER)));
}

void TBitmap::LoadDIB(const std::uint8_t* AData, std::size_t ASize, std::int64_t ABitsOffset) {
  // Reads header, masks, colours and pixels from one block. The present picture is replaced only
  // after all checks have passed and the new bitmap is filled, so rejected data leaves it
  // untouched.
  byte_reader dib{AData, ASize};
  if (!dib.Has(0, 4)) invalid_bitmap();
  std::uint32_t headerSize = dib.U32(0);
  // The 12-byte core header has 16-bit sizes and colour entries of three bytes, without
  // compression or a colour count.
  bool core = headerSize == 12;
  if (!core && (headerSize < 40 || !dib.Has(0, headerSize))) invalid_bitmap();
  if (core && !dib.Has(0, 12)) invalid_bitmap();
  std::int64_t width, height;
  int bits;
  DWORD compression = BI_RGB, used = 0;
  if (core) {
    width = dib.U16(4);
    height = std::int16_t(dib.U16(6));
    bits = dib.U16(10);
  } else {
    width = std::int32_t(dib.U32(4));
    height = std::int32_t(dib.U32(8));
    bits = dib.U16(14);
    compression = dib.U32(16);
    used = dib.U32(32);
  }
  bool topDown = height < 0;
  if (topDown) height = -height;
  // Both factors fit in 32 bits, so the 64-bit product cannot overflow; the limit is 2^28 pixels.
  if (width <= 0 || height <= 0 || width * height > (std::int64_t(1) << 28)) invalid_bitmap();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) invalid_bitmap();
  // Run-length encoded bitmaps are turned away here, as LoadDIB copies rows without decoding them.
  if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bits == 16 || bits == 32))) invalid_bitmap();

  std::size_t tableOffset = headerSize;
  DWORD masks[3] = {0, 0, 0};
  if (compression == BI_BITFIELDS) {
    // Version 2 and later headers hold the masks; the first one is followed by them.
    std::size_t at = headerSize >= 52 ? 40 : headerSize;
    if (!dib.Has(at, 12)) invalid_bitmap();
    for (int i = 0; i < 3; ++i) masks[i] = dib.U32(at + 4 * std::size_t(i));
    // With a shorter header the masks sit between header and colours and push what follows 12
    // bytes further on.
    if (headerSize < 52) tableOffset += 12;
    if (!masks[0] || !masks[1] || !masks[2]) invalid_bitmap();
  }
  std::vector<RGBQUAD> colors;
  if (bits <= 8) {
    std::size_t count = std::size_t(1) << bits;
    // A count of 0, or one too large for the depth, means the full table: 16 entries at 4 bits,
    // but 10 if the header says 10.
    if (used && used < count) count = used;
    std::size_t entry = core ? 3 : 4;
    if (!dib.Has(tableOffset, count * entry)) invalid_bitmap();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* e = AData + tableOffset + i * entry;
      colors.push_back({e[0], e[1], e[2], 0});
    }
    tableOffset += count * entry;
  }
  // An offset that points into the headers or past the end is replaced by the place right after
  // the table. Resources pass -1 to ask for exactly that: with 256 colours it is 40 + 1024 = 1064.
  std::size_t bitsOffset =
      ABitsOffset >= std::int64_t(tableOffset) && ABitsOffset <= std::int64_t(ASize) ? std::size_t(ABitsOffset)
                                                                                      : tableOffset;
  // Counted in 64 bits: a row of 2^28 pixels has more bits than an int holds.
  std::size_t stride = (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4;
  if (!dib.Has(bitsOffset, stride * std::size_t(height))) invalid_bitmap();

  // Standard masks are the plain formats.
  if (compression == BI_BITFIELDS && bits == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF)
    compression = BI_RGB;
  if (compression == BI_BITFIELDS && bits == 16 && masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F)
    compression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP image = create_dib(int(width), int(height), bits, compression, masks, colors, &pixels);
  if (!image) invalid_bitmap();
  for (std::int64_t y = 0; y < height; ++y) {
    // The new bitmap is bottom-up, so the first row of a top-down picture goes to the last line in
    // memory.
    std::int64_t to = topDown ? height - 1 - y : y;
    std::memcpy(static_cast<std::uint8_t*>(pixels) + stride * std::size_t(to), AData + bitsOffset + stride * std::size_t(y),
                stride);
  }
  FreeHandles();
  FSaved.reset();
  FHandle = image;
  ReadHandleInfo();
}

void TBitmap::WriteBitmapFile(TStream* AStream) {
  HandleNeeded();
  if (!FHandle) return;
  // Device bitmaps have no fixed format to save, so they are written as 1 or 32 bits.
  int bits = FHandleType == bmDIB ? FBitsPerPixel : (FBitsPerPixel == 1 ? 1 : 32);
  DWORD compression = FHandleType == bmDIB ? FCompression : BI_RGB;
  std::vector<RGBQUAD> colors = FHandleType == bmDIB ? FColors : default_colors(bits);
  if (bits > 8) colors.clear();
  std::size_t stride = std::size_t(stride_of(FWidth, bits));
  std::size_t imageSize = stride * std::size_t(FHeight);
  std::size_t masks = compression == BI_BITFIELDS ? 12 : 0;

  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  // Must match the order of the writes at the end. A 24-bit file has its pixels at 14 + 40 = 54,
  // one with 256 colours at 54 + 1024 = 1078.
  file.bfOffBits = DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + masks + colors.size() * 4);
  file.bfSize = DWORD(file.bfOffBits + imageSize);
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(BITMAPINFOHEADER);
  info.biWidth = FWidth;
  info.biHeight = FHeight;
  info.biPlanes = 1;
  info.biBitCount = WORD(bits);
  info.biCompression = compression;
  info.biSizeImage = DWORD(imageSize);
  // 0 stands for a full table, so a count is stored only for a shorter one.
  info.biClrUsed = bits <= 8 && colors.size() < (std::size_t(1) << bits) ? DWORD(colors.size()) : 0;

  std::vector<std::uint8_t> pixels(imageSize);
  GdiFlush();
  if (FHandleType == bmDIB && FBits) {
    for (int y = 0; y < FHeight; ++y) {
      // The height is written as positive, which means bottom-up, so top-down memory is reversed.
      int from = FTopDown ? FHeight - 1 - y : y;
      std::memcpy(pixels.data() + stride * std::size_t(y), static_cast<const std::uint8_t*>(FBits) + stride * std::size_t(from),
                  stride);
    }
  } else {
    // GetDIBits also writes the colour table behind the header for indexed depths, so the request
    // needs room for it.
    struct {
      BITMAPINFOHEADER Header;
      RGBQUAD Colors[256];
    } request{};
    request.Header = info;
    request.Header.biClrUsed = 0;
    GetDIBits(nullptr, FHandle, 0, UINT(FHeight), pixels.data(), reinterpret_cast<BITMAPINFO*>(&request),
              DIB_RGB_COLORS);
  }
  AStream->WriteBuffer(&file, sizeof file);
  AStream->WriteBuffer(&info, sizeof info);
  if (masks) AStream->WriteBuffer(FMasks, 12);
  if (!colors.empty()) AStream->WriteBuffer(colors.data(), std::int64_t(colors.size() * 4));
  AStream->WriteBuffer(pixels.data(), std::int64_t(imageSize));
}

void TBitmap::LoadFromResourceName(HINSTANCE AInstance, const String& AResName) {
  HRSRC res = FindResourceW(AInstance, AResName.c_str(), RT_BITMAP);
  if (!res) throw EResNotFound(Consts::SResNotFound, {AResName});
  HGLOBAL data = LoadResource(AInstance, res);
  const void* bytes = LockResource(data);
  DWORD size = SizeofResource(AInstance, res);
  if (!bytes) throw EResNotFound(Consts::SResNotFound, {AResName});
  // A bitmap resource has no file header and hence no pixel offset; -1 makes LoadDIB work it out.
  LoadDIB(static_cast<const std::uint8_t*>(bytes), size, -1);
  Changed(this);
}

void TBitmap::LoadFromResourceID(HINSTANCE AInstance, int AResID) {
  HRSRC res = FindResourceW(AInstance, MAKEINTRESOURCEW(WORD(AResID)), RT_BITMAP);
  if (!res) throw EResNotFound(Consts::SResNotFound, {IntToStr(AResID)});
  HGLOBAL data = LoadResource(AInstance, res);
  const void* bytes = LockResource(data);
  if (!bytes) throw EResNotFound(Consts::SResNotFound, {IntToStr(AResID)});
  LoadDIB(static_cast<const std::uint8_t*>(bytes), SizeofResource(AInstance, res), -1);
  Changed(this);
}

// --- the clipboard ---------------------------------------------------------------------------

void TBitmap::LoadFromClipboardFormat(WORD AFormat, HANDLE AData, HPALETTE) {
  constexpr WORD kBitmapFormat = 2; // CF_BITMAP
  if (AFormat != kBitmapFormat || !AData) throw EInvalidGraphic(Consts::SUnknownClipboardFormat);
  TBitmap source;
  // The clipboard keeps its own handle. The temporary bitmap owns a copy and deletes it at the
  // end, while Assign makes another one for this bitmap.
  source.SetHandle(static_cast<HBITMAP>(CopyImage(AData, IMAGE_BITMAP, 0, 0, 0)));
  Assign(&source);
}

void TBitmap::SaveToClipboardFormat(WORD& AFormat, HANDLE& AData, HPALETTE& APalette) {
  constexpr WORD kBitmapFormat = 2; // CF_BITMAP
  AFormat = kBitmapFormat;
  APalette = nullptr;
  HBITMAP handle = GetHandle();
  // Hands out a copy, so this bitmap keeps its own handle whatever becomes of the other; an empty
  // bitmap gives null.
  AData = handle ? CopyImage(handle, IMAGE_BITMAP, 0, 0, 0) : nullptr;
}

// --- pattern bitmaps -------------------------------------------------------------------------

TBitmap* AllocPatternBitmap(TColor ABkColor, TColor AFgColor) {
  struct pattern {
    TColor Bk, Fg;
    TBitmap* Bitmap;
  };
  // Shared for the life of the process, as every caller takes the same few patterns.
  static auto* patterns = new std::vector<pattern>;
  // The colours are compared as given. The same pair gets the same object, which callers share and
  // therefore must not free or draw on.
  for (const pattern& p : *patterns)
    if (p.Bk == ABkColor && p.Fg == AFgColor) return p.Bitmap;
  auto* bitmap = NewObject<TBitmap>();
  bitmap->SetSize(8, 8);
  TCanvas* canvas = bitmap->GetCanvas();
  canvas->GetBrush()->SetColor(ABkColor);
  canvas->FillRect(TRect(0, 0, 8, 8));
  // Sets the pixels whose row and column are both even or both odd, a checkerboard: (0,0) and
  // (1,1) get the foreground colour, (1,0) keeps the background.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (y % 2 == x % 2) canvas->SetPixel(x, y, AFgColor);
  // Holds no GDI handle while unused; the first request for its handle wakes it.
  bitmap->Dormant();
  patterns->push_back({ABkColor, AFgColor, bitmap});
  return bitmap;
}
