// The image side: memory streams of the drawing library, image data, and the image classes.

#include "foundation/qxGDIPlusClasses.h"

#include <cstring>

#include "foundation/qxCore.h"
#include "platform/framework/Consts.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/winbase.h"

namespace {

// Keeps pictures in one of two source forms, encoded file bytes or a 32-bit pixel array, and turns
// them into a drawing library image only when a caller needs the handle. Loading replaces the
// source data; GetHandle then decodes or wraps it, applies a size asked for earlier and detects
// the format. Replacing the handle through SetHandle disposes the old image and drops the source
// data with it. Saving encodes the image through an IStream adapter, while painting goes through a
// shared canvas. At unit startup the graphic classes are registered with the framework, but only
// when the library is available.
CLSID to_clsid(const TGUID& AGuid) {
  CLSID c;
  c.Data1 = AGuid.D1, c.Data2 = AGuid.D2, c.Data3 = AGuid.D3;
  std::memcpy(c.Data4, AGuid.D4, 8);
  return c;
}

// A graphics object on an image, deleted when the scope ends.
class ImageGraphics {
public:
  // When the check raises, the constructor has not finished, so the destructor does not run; there
  // is no graphics object to delete then.
  explicit ImageGraphics(GpImage* AImage) { qxGPCheck(qxGdip.GdipGetImageGraphicsContext(AImage, &FHandle)); }
  ~ImageGraphics() {
    if (FHandle) qxGdip.GdipDeleteGraphics(FHandle);
  }
  ImageGraphics(const ImageGraphics&) = delete;
  ImageGraphics& operator=(const ImageGraphics&) = delete;
  GpGraphics* Handle() const { return FHandle; }

private:
  GpGraphics* FHandle = nullptr;
};

// The image redrawn into a new premultiplied bitmap of that size.
GpImage* redrawn(GpImage* AImage, int AWidth, int AHeight) {
  GpBitmap* bitmap = qxGPCreateBitmap(AWidth, AHeight);
  try {
    ImageGraphics graphics(bitmap);
    qxGPCheck(qxGdip.GdipDrawImageRectI(graphics.Handle(), AImage, 0, 0, AWidth, AHeight));
  } catch (...) {
    // The graphics object went out of scope when the try block was left, so it is already deleted
    // before its bitmap is disposed.
    qxGdip.GdipDisposeImage(bitmap);
    throw;
  }
  return bitmap;
}

bool registered_formats = false;

} // namespace

// --- TqxGPMemoryStream -----------------------------------------------------------------------

KX_CLASS_INFO(TqxGPMemoryStream) {}

TqxGPMemoryStream::~TqxGPMemoryStream() {
  // While the stream is still this class, so that its block goes back to the library.
  Clear();
}

// Called when the capacity changes. The new block is allocated and filled before the old one is
// freed, so a failed allocation raises with the stream's contents intact. A capacity below 1 frees
// the block and returns null.
void* TqxGPMemoryStream::Realloc(std::int64_t& ANewCapacity) {
  std::int64_t old = GetCapacity();
  if (ANewCapacity == old) return FMemory;
  void* block = nullptr;
  if (ANewCapacity >= 1) {
    block = qxGdip.GdipAlloc ? qxGdip.GdipAlloc(std::size_t(ANewCapacity)) : nullptr;
    if (!block) throw EStreamError(Consts::SMemoryStreamError);
    // The smaller of both sizes is copied: shrinking from 100 to 40 bytes copies 40, growing from
    // 40 to 100 also copies 40.
    if (FMemory) std::memcpy(block, FMemory, std::size_t(std::min(old, ANewCapacity)));
  }
  if (FMemory && qxGdip.GdipFree) qxGdip.GdipFree(FMemory);
  return block;
}

// Reading moves the position of AStream as well: it starts at 0 and ends after the last byte, and
// is not put back.
TqxGPMemoryStream* qxGPCopyMemoryStream(TStream* AStream) {
  if (!AStream) return nullptr;
  AStream->SetPosition(0);
  auto* copy = new TqxGPMemoryStream();
  try {
    copy->SetSize(AStream->GetSize());
    if (copy->GetSize() > 0) AStream->ReadBuffer(copy->GetMemory(), copy->GetSize());
    copy->SetPosition(0);
  } catch (...) {
    delete copy;
    throw;
  }
  return copy;
}

// --- TqxGPStreamAdapter ----------------------------------------------------------------------

HRESULT TqxGPStreamAdapter::Read(void* AData, ULONG ACount, ULONG* ARead) {
  // Exceptions are turned into result codes here and in the other two methods, because they must
  // not travel through the library that calls them. A short read still returns S_OK; the caller
  // learns the real count from ARead.
  try {
    std::int64_t n = FStream->Read(AData, ACount);
    if (ARead) *ARead = ULONG(n);
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT TqxGPStreamAdapter::Write(const void* AData, ULONG ACount, ULONG* AWritten) {
  try {
    std::int64_t n = FStream->Write(AData, ACount);
    if (AWritten) *AWritten = ULONG(n);
    // Unlike a short read, a short write is a failure, since the encoded image would be cut off.
    return n == std::int64_t(ACount) ? S_OK : E_FAIL;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT TqxGPStreamAdapter::Seek(LARGE_INTEGER AMove, DWORD AOrigin, ULARGE_INTEGER* ANewPosition) {
  try {
    // An origin that is neither SET nor CUR is taken as the end of the stream.
    TSeekOrigin origin = AOrigin == STREAM_SEEK_SET   ? soBeginning
                         : AOrigin == STREAM_SEEK_CUR ? soCurrent
                                                      : soEnd;
    std::int64_t position = FStream->Seek(AMove, origin);
    if (ANewPosition) *ANewPosition = ULARGE_INTEGER(position);
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// --- TqxGPImageData --------------------------------------------------------------------------

KX_CLASS_INFO(TqxGPImageData) {}

TqxGPImageData::~TqxGPImageData() { Clear(); }

// A pixel array with no elements counts as empty, so an image of zero width or height never
// reaches the library.
bool TqxGPImageData::GetEmpty() const { return !FData && (!FBits || FBits->empty()); }

void TqxGPImageData::Clear() {
  FBits.reset();
  FBitsBounds = TSize(0, 0);
  FNewSize = TSize(0, 0);
  delete FData;
  FData = nullptr;
}

void TqxGPImageData::AssignData(TqxGPImageData* AData) {
  Clear();
  // The pixel array is shared by reference count, while the encoded bytes below are copied,
  // because a stream has a position and a single owner.
  FBits = AData->FBits;
  FBitsBounds = AData->FBitsBounds;
  FNewSize = AData->FNewSize;
  FData = qxGPCopyMemoryStream(AData->FData);
}

void TqxGPImageData::SetBits(const TRGBColors& ABits, const TSize& ASize, bool AHasAlphaChannel) {
  Clear();
  // A new array is made instead of writing into the old one, which other images may still share.
  FBits = std::make_shared<TRGBColors>(ABits);
  // Without an alpha channel the top byte has no meaning, so each pixel is made opaque: 0x00123456
  // becomes 0xFF123456.
  if (!AHasAlphaChannel)
    for (DWORD& pixel : *FBits) pixel |= 0xFF000000u;
  FBitsBounds = ASize;
}

void TqxGPImageData::LoadFromStream(TStream* AStream) {
  Clear();
  // Only the bytes from the current position on are taken, so a caller can skip a header by
  // positioning the stream first. With nothing left the data stays empty.
  std::int64_t rest = AStream->GetSize() - AStream->GetPosition();
  if (rest <= 0) return;
  FData = new TqxGPMemoryStream();
  FData->SetSize(rest);
  AStream->ReadBuffer(FData->GetMemory(), rest);
  FData->SetPosition(0);
}

// --- TqxGPImage ------------------------------------------------------------------------------

KX_CLASS_INFO(TqxGPImage) {}
KX_CLASS_INFO(TqxSmartImage) {}
KX_CLASS_INFO(TqxPNGImage) {}

TqxGPImage::TqxGPImage() = default;

TqxGPImage::TqxGPImage(const TSize& ASize, DWORD AColor) : TqxGPImage() {
  // Negative sides count as 0, so a size of 10 by -2 gives no pixels instead of a huge unsigned
  // count.
  std::size_t count = std::size_t(std::max<LONG>(ASize.cx, 0)) * std::size_t(std::max<LONG>(ASize.cy, 0));
  FImageData->SetBits(TRGBColors(count, AColor), ASize, true);
}

TqxGPImage::TqxGPImage(TBitmap* ABitmap) : TqxGPImage() { SetBitmapPixels(ABitmap); }

TqxGPImage::TqxGPImage(HBITMAP ABitmap) : TqxGPImage() {
  GpBitmap* bitmap = nullptr;
  qxGPCheck(qxGdip.GdipCreateBitmapFromHBITMAP(ABitmap, nullptr, &bitmap));
  // This constructor makes the image at once and leaves the image data empty; HandleReady then
  // holds because of the handle.
  FHandle = bitmap;
  DetectFormat();
}

TqxGPImage::TqxGPImage(int AWidth, int AHeight, const TRGBColors& ABits, bool AHasAlphaChannel)
    : TqxGPImage() {
  FImageData->SetBits(ABits, TSize(AWidth, AHeight), AHasAlphaChannel);
}

TqxGPImage::TqxGPImage(TStream* AStream) : TqxGPImage() { FImageData->LoadFromStream(AStream); }

TqxGPImage::~TqxGPImage() {
  try {
    FreeImage();
  } catch (...) {
    // A destructor cannot report it; the image data goes all the same.
  }
}

void TqxGPImage::SetBitmapPixels(TBitmap* ABitmap) {
  TRGBColors colors;
  // If the pixels cannot be read the image data stays as it is, which after the FreeImage in
  // SetBitmap means empty.
  if (!qxReadBitmapPixels(ABitmap, colors, true)) return;
  // Bitmaps below 32 bits per pixel have no alpha, so SetBits makes their pixels opaque.
  FImageData->SetBits(colors, TSize(ABitmap->GetWidth(), ABitmap->GetHeight()),
                      qxBitmapBitsPerPixel(ABitmap) > 31);
}

// True when there is nothing to make: either the image exists or there is no data to make it from.
// In the second case GetHandle returns null without an error.
bool TqxGPImage::HandleReady() { return FHandle || FImageData->GetEmpty(); }

GpImage* TqxGPImage::GetHandle() {
  if (!HandleReady()) CreateImage();
  return FHandle;
}

void TqxGPImage::CreateImage() {
  if (FImageData->GetEmpty()) return;
  if (FImageData->FData && !FImageData->FBits) {
    // The position may be at the end after an earlier read or copy, and decoding has to start at
    // the first byte.
    FImageData->FData->SetPosition(0);
    TqxGPStreamAdapter adapter(FImageData->FData);
    qxGPCheck(qxGdip.GdipLoadImageFromStream(&adapter, &FHandle));
  } else {
    // The bitmap draws on the pixel array itself, which lives as long as the image data.
    TSize size = FImageData->FBitsBounds;
    GpBitmap* bitmap = nullptr;
    // The row stride is four bytes per pixel with no padding, so a width of 10 gives 40 bytes. The
    // array must hold at least cx * cy pixels.
    qxGPCheck(qxGdip.GdipCreateBitmapFromScan0(size.cx, size.cy, size.cx * 4, PixelFormat32bppPARGB,
                                               reinterpret_cast<BYTE*>(FImageData->FBits->data()), &bitmap));
    FHandle = bitmap;
  }
  // Taken as a copy, because Resize replaces the handle and so clears the image data, the pending
  // size included. The source file or pixels are gone afterwards and the image is a plain bitmap,
  // which is why the format is detected last.
  TSize pending = FImageData->FNewSize;
  if (pending.cx > 0 && pending.cy > 0) Resize(pending);
  DetectFormat();
}

void TqxGPImage::DetectFormat() {
  FImageDataFormat = qxImageUnknown;
  if (!FHandle) return;
  GUID format{};
  qxGPCheck(qxGdip.GdipGetImageRawFormat(FHandle, &format));
  FImageDataFormat = qxImageFormatOfGuid(format);
}

void TqxGPImage::FreeImage() {
  // The image is let go without being made first: data that cannot be decoded must not stop it
  // from being replaced.
  if (FHandle) qxGPCheck(qxGdip.GdipDisposeImage(FHandle));
  FHandle = nullptr;
  // Cleared only after the image is disposed, because a bitmap made from pixels still uses the
  // array held here.
  FImageData->Clear();
  FImageDataFormat = qxImageUnknown;
}

void TqxGPImage::SetHandle(GpImage* AValue) {
  // Setting the present handle again must do nothing: FreeImage would dispose the very image being
  // set.
  if (AValue == FHandle) return;
  FreeImage();
  FHandle = AValue;
  DetectFormat();
  Changed(this);
}

void TqxGPImage::Clear() { SetHandle(nullptr); }

TqxImageDataFormat TqxGPImage::GetImageDataFormat() {
  // The format is known only once the image has been made, so it is made first.
  GetHandle();
  return FImageDataFormat;
}

// Content changes end here, so the cached answer of GetIsAlphaUsed is dropped before listeners are
// told.
void TqxGPImage::Changed(TObject* ASender) {
  FIsAlphaUsedAssigned = false;
  inherited::Changed(ASender);
}

TRect TqxGPImage::GetClientRect() {
  GpImage* image = GetHandle();
  if (!image) return TRect(0, 0, 0, 0);
  REAL w = 0, h = 0;
  qxGPCheck(qxGdip.GdipGetImageDimension(image, &w, &h));
  return TRect(0, 0, int(w), int(h));
}

bool TqxGPImage::GetEmpty() { return GetClientRect().IsEmpty(); }
int TqxGPImage::GetWidth() { return GetClientRect().Width(); }
int TqxGPImage::GetHeight() { return GetClientRect().Height(); }

// Looks for the first pixel whose alpha is below 255, such as 0xFE000000 with alpha 254. This
// copies the whole image into a bitmap, so the answer is kept until Changed is called.
bool TqxGPImage::GetIsAlphaUsed() {
  if (!FIsAlphaUsedAssigned) {
    FIsAlphaUsed = false;
    if (!GetEmpty())
      for (DWORD pixel : GetBitmapBits())
        if ((pixel >> 24) < 255) {
          FIsAlphaUsed = true;
          break;
        }
    FIsAlphaUsedAssigned = true;
  }
  return FIsAlphaUsed;
}

TBitmap* TqxGPImage::GetAsBitmap() {
  auto* bitmap = new TBitmap();
  try {
    bitmap->SetPixelFormat(pf32bit);
    // With no image the result is a bitmap without a handle set, not null, so callers always have
    // an object to free.
    if (GpImage* image = GetHandle()) {
      HBITMAP handle = nullptr;
      qxGPCheck(qxGdip.GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(image), &handle, 0));
      bitmap->SetHandle(handle);
    }
  } catch (...) {
    delete bitmap;
    throw;
  }
  return bitmap;
}

TRGBColors TqxGPImage::GetBitmapBits() {
  std::unique_ptr<TBitmap> bitmap(GetAsBitmap());
  TRGBColors colors;
  qxReadBitmapPixels(bitmap.get(), colors, true);
  return colors;
}

void TqxGPImage::Resize(int AWidth, int AHeight) {
  // Without a handle the size is only noted, and CreateImage applies it later. With one, the image
  // is redrawn now and SetHandle clears this note again through FreeImage.
  FImageData->FNewSize = TSize(AWidth, AHeight);
  if (!FHandle) return;
  // The new bitmap is complete before SetHandle disposes the old image, so a drawing error leaves
  // the old one in place.
  SetHandle(redrawn(FHandle, AWidth, AHeight));
}

// MulDiv rounds to the nearest integer: a width of 15 scaled by 1/2 becomes 8. Reading the width
// makes the image, so Resize starts from its real size.
void TqxGPImage::Scale(int M, int D) { Resize(MulDiv(GetWidth(), M, D), MulDiv(GetHeight(), M, D)); }

// Drops the encoded data and the original format, so a JPEG saved with SaveToStream afterwards is
// written as BMP.
void TqxGPImage::ConvertToBitmap() {
  if (!GetHandle()) return;
  TRect r = GetClientRect();
  SetHandle(redrawn(FHandle, r.Width(), r.Height()));
}

// Compares size and pixels only; the file format or encoding does not matter. Two empty images of
// equal size are equal.
bool TqxGPImage::Compare(TqxGPImage* AImage) {
  if (GetWidth() != AImage->GetWidth() || GetHeight() != AImage->GetHeight()) return false;
  if (GetEmpty() || AImage->GetEmpty()) return true;
  return GetBitmapBits() == AImage->GetBitmapBits();
}

TqxGPImage* TqxGPImage::Clone() {
  // Created from the runtime class, so a clone of a derived image has that derived class.
  auto* copy = static_cast<TqxGPImage*>(CreateInstance(ClassType()));
  try {
    copy->AssignFromImage(this);
  } catch (...) {
    delete copy;
    throw;
  }
  return copy;
}

void TqxGPImage::Assign(TPersistent* ASource) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(ASource)) {
    SetBitmap(bitmap);
  } else if (auto* image = dynamic_cast<TqxGPImage*>(ASource)) {
    AssignFromImage(image);
  } else {
    inherited::Assign(ASource);
  }
}

void TqxGPImage::AssignFromImage(TqxGPImage* AImage) {
  if (AImage == this) return;
  // GetEmpty makes the source image, which applies its pending size. If that happened, its data is
  // gone and one of the later branches copies the resized image.
  if (AImage->GetEmpty()) {
    Clear();
  } else if (!AImage->FImageData->GetEmpty()) {
    FreeImage();
    FImageData->AssignData(AImage->FImageData);
    Changed(this);
  } else if (AImage->GetImageDataFormat() == qxImageBitmap) {
    std::unique_ptr<TBitmap> bitmap(AImage->GetAsBitmap());
    SetBitmap(bitmap.get());
  } else {
    // Other formats are encoded and loaded again, which keeps the format but compresses a JPEG
    // once more.
    TMemoryStream stream;
    AImage->SaveToStream(&stream);
    stream.SetPosition(0);
    LoadFromStream(&stream);
  }
}

void TqxGPImage::AssignTo(TPersistent* ADest) {
  if (auto* image = dynamic_cast<TqxGPImage*>(ADest)) {
    image->Assign(this);
  } else if (auto* bitmap = dynamic_cast<TBitmap*>(ADest)) {
    std::unique_ptr<TBitmap> copy(GetAsBitmap());
    bitmap->Assign(copy.get());
  } else {
    inherited::AssignTo(ADest);
  }
}

void TqxGPImage::LoadFromStream(TStream* AStream) {
  FreeImage();
  FImageData->LoadFromStream(AStream);
  Changed(this);
}

void TqxGPImage::LoadFromBits(int AWidth, int AHeight, const TRGBColors& ABits, bool AHasAlphaChannel) {
  FreeImage();
  FImageData->SetBits(ABits, TSize(AWidth, AHeight), AHasAlphaChannel);
  Changed(this);
}

void TqxGPImage::SetBitmap(TBitmap* ABitmap) {
  FreeImage();
  SetBitmapPixels(ABitmap);
  Changed(this);
}

void TqxGPImage::LoadFromResource(HINSTANCE AInstance, const String& AResName, LPCWSTR AResType) {
  HRSRC resource = FindResourceW(AInstance, AResName.c_str(), AResType);
  // Raised before anything is loaded, so a missing resource leaves the present image unchanged.
  if (!resource) throw EResNotFound(Format(Consts::SResNotFound, {AResName}));
  HGLOBAL data = LoadResource(AInstance, resource);
  TMemoryStream stream;
  stream.WriteBuffer(LockResource(data), SizeofResource(AInstance, resource));
  stream.SetPosition(0);
  LoadFromStream(&stream);
}

void TqxGPImage::LoadFromFieldValue(const Variant& AValue) {
  // Accepts a one-dimensional array or an ANSI string. Other values, such as null, leave the image
  // as it was.
  if (!(VarIsArray(AValue) && VarArrayDimCount(AValue) == 1) && AValue.VarType() != varString) return;
  AnsiString bytes = qxVariantAsAnsi(AValue);
  TMemoryStream stream;
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
  std::int64_t start = 0;
  // The header takes eight bytes, so shorter values cannot have one and are read from the start.
  if (bytes.size() > 7) {
    // The framework's graphic header: Word 1, Word 0x0100, then the length of what follows.
    auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::uint32_t length = std::uint32_t(b[4]) | (std::uint32_t(b[5]) << 8) | (std::uint32_t(b[6]) << 16) |
                           (std::uint32_t(b[7]) << 24);
    // A value of 108 bytes starting 01 00 00 01 64 00 00 00 has length 100 = 108 - 8, so the image
    // begins at byte 8. If the length does not match, the bytes are taken as image data from 0.
    if (b[0] == 1 && b[1] == 0 && b[2] == 0 && b[3] == 1 && length == bytes.size() - 8) start = 8;
  }
  stream.SetPosition(start);
  if (stream.GetSize() > 0) LoadFromStream(&stream);
}

void TqxGPImage::Draw(TCanvas* ACanvas, const TRect& ARect) { StretchDraw(ACanvas->GetHandle(), ARect, 255); }

void TqxGPImage::StretchDraw(HDC DC, const TRect& ADest, BYTE AAlpha) {
  StretchDraw(DC, ADest, GetClientRect(), AAlpha);
}

void TqxGPImage::StretchDraw(HDC DC, const TRect& ADest, const TRect& ASource, BYTE AAlpha) {
  if (!GetHandle()) return;
  TqxGPPaintCanvas* canvas = qxGPSharedPaintCanvas();
  // The canvas is shared and its paints nest, so each BeginPaint needs its EndPaint on the error
  // path too; otherwise later paints would start from the wrong level.
  canvas->BeginPaint(DC, ADest);
  try {
    canvas->Draw(this, ADest, ASource, AAlpha);
  } catch (...) {
    canvas->EndPaint();
    throw;
  }
  canvas->EndPaint();
}

TqxGPImage* TqxGPImage::MakeComposition(TqxGPImage* AOverlayImage, BYTE AOverlayAlpha, BYTE ASourceAlpha) {
  TRect r = GetClientRect();
  // Transparent where neither image draws.
  auto* result = new TqxGPImage(TSize(r.Width(), r.Height()), 0);
  try {
    // GetEmpty also makes the result's image. For an empty source the empty result is returned, as
    // there is nothing to draw on.
    if (result->GetEmpty()) return result;
    ImageGraphics graphics(result->GetHandle());
    TqxGPPaintCanvas* canvas = qxGPSharedPaintCanvas();
    canvas->BeginPaint(graphics.Handle());
    try {
      canvas->Draw(this, r, ASourceAlpha);
      // The overlay is stretched to the whole of this image: one of 16 by 16 over 32 by 32 is
      // drawn at double size.
      canvas->Draw(AOverlayImage, r, AOverlayImage->GetClientRect(), AOverlayAlpha);
    } catch (...) {
      canvas->EndPaint();
      throw;
    }
    // The paint ends before the graphics object goes out of scope, so the shared canvas does not
    // keep a deleted handle.
    canvas->EndPaint();
  } catch (...) {
    delete result;
    throw;
  }
  return result;
}

// An empty image writes nothing, while an existing image of unknown format raises in
// qxEncoderClsidOfFormat.
void TqxGPImage::SaveToStream(TStream* AStream) { SaveToStreamByCodec(AStream, GetImageDataFormat()); }

void TqxGPImage::SaveToStreamByCodec(TStream* AStream, TqxImageDataFormat AImageFormat) {
  GpImage* image = GetHandle();
  if (!image) return;
  CLSID encoder = to_clsid(qxEncoderClsidOfFormat(AImageFormat));
  // The encoder writes to a stream of its own, where it can seek from 0 whatever the position of
  // AStream. A failed encoding also leaves AStream without partial output.
  TMemoryStream memory;
  TqxGPStreamAdapter adapter(&memory);
  qxGPCheck(qxGdip.GdipSaveImageToStream(image, &adapter, &encoder, nullptr));
  memory.SetPosition(0);
  if (memory.GetSize() > 0) AStream->CopyFrom(&memory, memory.GetSize());
}

void TqxGPImage::LoadFromClipboardFormat(WORD AFormat, HANDLE AData, HPALETTE APalette) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetHandleType(bmDIB);
  bitmap.LoadFromClipboardFormat(AFormat, AData, APalette);
  SetBitmap(&bitmap);
}

void TqxGPImage::SaveToClipboardFormat(WORD& AFormat, HANDLE& AData, HPALETTE& APalette) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(GetWidth(), GetHeight());
  // The background is filled with white first, so transparent parts of the image come out white on
  // the clipboard.
  bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
  bitmap.GetCanvas()->FillRect(TRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
  bitmap.GetCanvas()->Draw(0, 0, this);
  bitmap.SaveToClipboardFormat(AFormat, AData, APalette);
}

// --- TqxSmartImage, TqxPNGImage --------------------------------------------------------------

void TqxSmartImage::ReadData(TStream* AStream) { LoadFromStream(AStream); }
// SaveToStream is virtual, so a PNG image is stored as PNG in form files too.
void TqxSmartImage::WriteData(TStream* AStream) { SaveToStream(AStream); }

void TqxPNGImage::SaveToStream(TStream* AStream) { SaveToStreamByCodec(AStream, qxImagePng); }

// --- formats ---------------------------------------------------------------------------------

TqxImageDataFormat qxImageFormatOfGuid(const GUID& AFormat) {
  // Metafiles and icons count as bitmaps, so saving them in their own format uses the BMP encoder.
  if (AFormat == ImageFormatBMP || AFormat == ImageFormatMemoryBMP || AFormat == ImageFormatEMF ||
      AFormat == ImageFormatWMF || AFormat == ImageFormatIcon)
    return qxImageBitmap;
  if (AFormat == ImageFormatJPEG) return qxImageJpeg;
  if (AFormat == ImageFormatPNG) return qxImagePng;
  if (AFormat == ImageFormatTIFF) return qxImageTiff;
  if (AFormat == ImageFormatGIF) return qxImageGif;
  return qxImageUnknown;
}

TGUID qxEncoderClsidOfFormat(TqxImageDataFormat AFormat) {
  switch (AFormat) {
  case qxImageBitmap:
    return qxBMPEncoderClsid;
  case qxImageJpeg:
    return qxJPEGEncoderClsid;
  case qxImagePng:
    return qxPNGEncoderClsid;
  case qxImageTiff:
    return qxTIFFEncoderClsid;
  case qxImageGif:
    return qxGIFEncoderClsid;
  default:
    throw EqxException(u"qxGetImageEncoder fails");
  }
}

// --- unit ------------------------------------------------------------------------------------

namespace {

void classes_startup() {
  // Without the library nothing is registered and the flag stays false, so classes_shutdown skips
  // the unregistering.
  if (!qxGdiPlusAvailable()) return;
  qxInitImageEncoders();
  RegisterClasses({TqxPNGImage::StaticClass(), TqxSmartImage::StaticClass()});
  TPicture::RegisterFileFormat(u"PNG", u"PNG graphics from Mirkalon", TqxPNGImage::StaticClass());
  TPicture::RegisterFileFormat(u"TIF;*.GIF;*.BMP", u"All graphics", TqxSmartImage::StaticClass());
  registered_formats = true;
}

void classes_shutdown();

} // namespace

namespace detail {
void free_shared_gdiplus_objects();
} // namespace detail

namespace {

void classes_shutdown() {
  // The shared objects are freed even if startup registered nothing.
  detail::free_shared_gdiplus_objects();
  if (!registered_formats) return;
  // Reset first, so a second call does not unregister again.
  registered_formats = false;
  TPicture::UnregisterGraphicClass(TqxPNGImage::StaticClass());
  TPicture::UnregisterGraphicClass(TqxSmartImage::StaticClass());
  UnRegisterClasses({TqxPNGImage::StaticClass(), TqxSmartImage::StaticClass()});
}

} // namespace

const TqxUnit qxGDIPlusClassesUnit = {
    u"qxGDIPlusClasses", [] { qxUnitsLoaderInstance()->AddUnit(&classes_startup, &classes_shutdown); },
    [] {
      // The unit is identified by its shutdown function, and the loader may already be gone at
      // this point.
      if (TqxUnitsLoader* loader = qxUnitsLoaderInstance()) loader->RemoveUnit(&classes_shutdown);
    }};
