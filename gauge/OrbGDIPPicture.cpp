/*
 * Keeps the encoded bytes of an image in FDatastream and decodes them afresh for each drawing or
 * size query. Loaders replace the bytes, clear FIsEmpty and then refresh FWidth and FHeight; the
 * flag must be cleared first, because Decode yields nothing while it is set. Decode copies the
 * bytes into a global memory stream that the resulting image owns, and the drawing methods release
 * that image when they return. Handlers run during a load may destroy the picture, so those paths
 * check that it is still alive before going on.
 */
#include "gauge/OrbGDIPPicture.h"

#include <algorithm>
#include <cstring>

#include "foundation/kxClassesBases.h"
#include "gauge/OrbGDIPImageSize.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/objidl.h"
#include "platform/win/winbase.h"

KX_CLASS_INFO(TOrbGDIPPicture) {
  C.Property(u"OnClear", &TOrbGDIPPicture::GetOnClear, &TOrbGDIPPicture::SetOnClear);
}

namespace {

// A stream over a movable global memory block, which it frees with itself.
class global_memory_stream final : public IStream {
public:
  // Takes over the block. FSize starts at 0 whatever the block's capacity, so nothing is readable
  // until Write has put it there.
  explicit global_memory_stream(HGLOBAL ABlock) : FBlock(ABlock), FCapacity(GlobalSize(ABlock)) {}
  ~global_memory_stream() { GlobalFree(FBlock); }
  global_memory_stream(const global_memory_stream&) = delete;
  global_memory_stream& operator=(const global_memory_stream&) = delete;

  // Reading at or past the end is no error: it returns S_OK with a count of 0, so a caller learns
  // of a short read from ARead.
  HRESULT Read(void* AData, ULONG ACount, ULONG* ARead) override {
    ULONG n = FPosition < FSize ? static_cast<ULONG>(std::min<ULONGLONG>(ACount, FSize - FPosition)) : 0;
    if (n) {
      // The block is movable, so its address holds only between the lock and the unlock.
      auto* memory = static_cast<const std::uint8_t*>(GlobalLock(FBlock));
      std::memcpy(AData, memory + FPosition, n);
      GlobalUnlock(FBlock);
    }
    FPosition += n;
    if (ARead) *ARead = n;
    return S_OK;
  }
  HRESULT Write(const void* AData, ULONG ACount, ULONG* AWritten) override {
    // The block grows to exactly the end of the write: 20 bytes at position 90 of a 100-byte block
    // ask for 110. If that fails, the old block, the size and the position stay as they were.
    ULONGLONG end = FPosition + ACount;
    if (end > FCapacity) {
      HGLOBAL grown = GlobalReAlloc(FBlock, end, GMEM_MOVEABLE);
      if (!grown) {
        if (AWritten) *AWritten = 0;
        return E_FAIL;
      }
      // Reallocation may hand back another handle, and the destructor must free the current one.
      FBlock = grown;
      FCapacity = end;
    }
    if (ACount) {
      auto* memory = static_cast<std::uint8_t*>(GlobalLock(FBlock));
      std::memcpy(memory + FPosition, AData, ACount);
      GlobalUnlock(FBlock);
    }
    FPosition = end;
    // Overwriting bytes inside the data must not shorten it.
    FSize = std::max(FSize, end);
    if (AWritten) *AWritten = ACount;
    return S_OK;
  }
  // An origin other than the start or the current position counts as the end. A target before the
  // start is refused without moving; one past the end is accepted, and Read then returns nothing.
  HRESULT Seek(LARGE_INTEGER AMove, DWORD AOrigin, ULARGE_INTEGER* ANewPosition) override {
    LONGLONG base = AOrigin == STREAM_SEEK_SET   ? 0
                    : AOrigin == STREAM_SEEK_CUR ? LONGLONG(FPosition)
                                                 : LONGLONG(FSize);
    LONGLONG target = base + AMove;
    if (target < 0) return E_INVALIDARG;
    FPosition = static_cast<ULONGLONG>(target);
    if (ANewPosition) *ANewPosition = FPosition;
    return S_OK;
  }

private:
  HGLOBAL FBlock;
  ULONGLONG FCapacity;
  ULONGLONG FSize = 0;
  ULONGLONG FPosition = 0;
};

// An image decoded from a stream, which the library may read again while the image lives: the
// stream goes only after the image.
struct stream_holder {
  std::unique_ptr<global_memory_stream> Stream;
};

// The stream sits in a base listed ahead of TGPImage, so it is built first and destroyed last. As
// an ordinary member it would be destroyed before the TGPImage base that still uses it.
class streamed_image final : private stream_holder, public TGPImage {
public:
  explicit streamed_image(std::unique_ptr<global_memory_stream> AStream)
      : stream_holder{std::move(AStream)}, TGPImage(Stream.get()) {}
};

// Returns the extension in capitals with its dot: "a/pic.Jpeg" gives ".JPEG". A dot before the
// last slash belongs to a folder, so "a.b/pic" gives an empty string.
String upper_extension(const String& AFileName) {
  std::size_t dot = AFileName.rfind(u'.');
  std::size_t slash = AFileName.rfind(u'/');
  if (dot == String::npos || (slash != String::npos && slash > dot)) return {};
  return UpperCase(AFileName.substr(dot));
}

} // namespace

TOrbGDIPPicture::TOrbGDIPPicture() { FDatastream = NewObject<TMemoryStream>(); }

TOrbGDIPPicture::~TOrbGDIPPicture() {
  kxNilObjectLinks(this);
  FDatastream->Free();
}

// The caller owns the result, which works on its own copy of the bytes; FDatastream may change
// while the image lives.
std::unique_ptr<TGPImage> TOrbGDIPPicture::Decode() {
  std::int64_t size = FDatastream->GetSize();
  if (FIsEmpty || size <= 0) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size));
  if (!block) throw Exception(u"Could not allocate memory for image");
  auto stream = std::make_unique<global_memory_stream>(block);
  ULONG written = 0;
  stream->Write(FDatastream->GetMemory(), static_cast<ULONG>(size), &written);
  // A failed write reports 0, and a size too large for ULONG is cut by the cast above; neither
  // matches size.
  if (written != size) return nullptr;
  // Writing left the position at the end, where a read would return nothing.
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  std::unique_ptr<TGPImage> image(new streamed_image(std::move(stream)));
  if (!image->Native()) return nullptr;
  return image;
}

// Leaves the previous size in place when the data does not decode.
bool TOrbGDIPPicture::GetImageSizes() {
  std::unique_ptr<TGPImage> image = Decode();
  if (!image) return false;
  FWidth = static_cast<int>(image->GetWidth());
  FHeight = static_cast<int>(image->GetHeight());
  return true;
}

// An empty name changes nothing, whereas an unknown extension sets the size to 0 x 0 because known
// stays true and no reader runs.
void TOrbGDIPPicture::GetImageSizesFromFileName(const String& AFileName) {
  if (AFileName.empty()) return;
  String ext = upper_extension(AFileName);
  int width = 0, height = 0;
  bool known = true;
  if (ext == u".JPG" || ext == u".JPEG")
    known = GetJpegSize(AFileName, width, height);
  else if (ext == u".PNG")
    known = GetPngSize(AFileName, width, height);
  else if (ext == u".BMP")
    known = GetBmpSize(AFileName, width, height);
  else if (ext == u".TIFF" || ext == u".TIF")
    known = GetTiffSize(AFileName, width, height);
  else if (ext == u".GIF")
    known = GetGifSize(AFileName, width, height);
  if (!known) width = height = 0;
  FWidth = width;
  FHeight = height;
}

// A bitmap drawn transparently keeps its own size and leaves out its key colour: the fixed one,
// or the colour of its bottom-left pixel.
void TOrbGDIPPicture::DrawDecoded(TGPGraphics* AGraphics, TGPImage* AImage, const TGPRectF& AR) {
  // Drawing refreshes these cached facts, including the size, so a size taken from a file header
  // gives way to the decoded one.
  FHasAlpha = AImage->HasAlphaChannel();
  FHasPalette = AImage->HasPalette();
  FPixelDepth = AImage->GetPixelDepth();
  FPixelFormat = AImage->GetPixelFormat();
  FWidth = static_cast<int>(AImage->GetWidth());
  FHeight = static_cast<int>(AImage->GetHeight());
  if (AImage->GetFormat() == ifBMP && GetTransparent()) {
    ARGB key = ColorToOpaqueArgb(FBitmapTransparentColor);
    // The fixed colour is already in key, so it remains the key if the native image is not a
    // bitmap.
    if (FBitmapTransparentMode == tmAuto) {
      if (auto* bitmap = dynamic_cast<GpBitmap*>(AImage->Native()))
        GdipBitmapGetPixel(bitmap, 0, FHeight - 1, &key);
    }
    TGPImageAttributes attributes;
    // Equal lower and upper bounds leave out exactly one colour.
    attributes.SetColorKey(key, key);
    // Only the corner of AR is used here: a 32 x 16 bitmap covers 32 x 16 units even when AR is
    // 100 x 100.
    AGraphics->DrawImage(AImage, TGPRectF{AR.X, AR.Y, float(FWidth), float(FHeight)}, 0, 0, float(FWidth),
                         float(FHeight), UnitPixel, &attributes);
    return;
  }
  AGraphics->DrawImage(AImage, AR);
}

void TOrbGDIPPicture::GDIPDraw(TGPGraphics* AGraphics, const TRect& AR) {
  std::unique_ptr<TGPImage> image = Decode();
  if (!image || !AGraphics) return;
  DrawDecoded(AGraphics, image.get(),
              TGPRectF{float(AR.Left), float(AR.Top), float(AR.Right - AR.Left), float(AR.Bottom - AR.Top)});
}

void TOrbGDIPPicture::GDIPDraw(TGPGraphics* AGraphics, const TGPRectF& AR) {
  // A call arriving while this overload is already drawing the same picture does nothing instead
  // of recursing.
  if (FDrawing) return;
  FDrawing = true;
  try {
    if (std::unique_ptr<TGPImage> image = Decode(); image && AGraphics)
      DrawDecoded(AGraphics, image.get(), AR);
  } catch (...) {
    // Without this reset an exception would leave the flag set, and this overload would draw
    // nothing from then on.
    FDrawing = false;
    throw;
  }
  FDrawing = false;
}

void TOrbGDIPPicture::FillPath(TGPGraphics* AGraphics, TGPGraphicsPath* APath) {
  std::unique_ptr<TGPImage> image = Decode();
  if (!image || !AGraphics) return;
  // The brush is declared after the image it was made from, so it is destroyed first.
  TGPTextureBrush brush(image.get(), WrapModeTile);
  AGraphics->FillPath(&brush, APath);
}

void TOrbGDIPPicture::FillRect(TGPGraphics* AGraphics, const TGPRectF& AR) {
  std::unique_ptr<TGPImage> image = Decode();
  if (!image || !AGraphics) return;
  TGPTextureBrush brush(image.get(), WrapModeTile);
  AGraphics->FillRectangle(&brush, AR);
}

void TOrbGDIPPicture::Draw(TCanvas* ACanvas, const TRect& AR) {
  std::unique_ptr<TGPImage> image = Decode();
  if (!image) return;
  // Bitmaps go through the framework's own TBitmap, at their own size and with automatic
  // transparency, whatever the transparency settings of this picture. Other formats are stretched
  // to AR further down.
  if (image->GetFormat() == ifBMP) {
    TBitmap bitmap;
    // The stream is shared with loading and saving, so its position could be anywhere.
    FDatastream->SetPosition(0);
    bitmap.LoadFromStream(FDatastream);
    bitmap.SetTransparentMode(tmAuto);
    bitmap.SetTransparent(true);
    ACanvas->Draw(AR.Left, AR.Top, &bitmap);
    return;
  }
  std::unique_ptr<TGPGraphics> graphics(new TGPGraphics(ACanvas->GetHandle()));
  graphics->DrawImage(image.get(), TGPRectF{float(AR.Left), float(AR.Top), float(AR.Right - AR.Left),
                                            float(AR.Bottom - AR.Top)});
}

// OnClear may free the picture with its owner: nothing of it is touched after the handler.
void TOrbGDIPPicture::Assign(TPersistent* ASource) {
  if (!ASource) {
    FDatastream->Clear();
    FIsEmpty = true;
    Changed(this);
    detail::object_watch self(this);
    InvokeEvent(FOnClear, this);
    if (!self.alive()) return;
  } else if (auto* picture = dynamic_cast<TOrbGDIPPicture*>(ASource)) {
    // Assigning to itself would clear the bytes before they could be copied.
    if (picture == this) return;
    FDatastream->Clear();
    if (picture->FDatastream->GetSize() > 0) FDatastream->LoadFromStream(picture->FDatastream);
    FIsEmpty = picture->FIsEmpty || FDatastream->GetSize() == 0;
    // Copied ahead of Changed, so listeners already see the new size; the copy also stands if the
    // decode at the end fails.
    FWidth = picture->FWidth;
    FHeight = picture->FHeight;
    Changed(this);
  } else {
    TGraphic* graphic = dynamic_cast<TGraphic*>(ASource);
    // A TPicture is only a holder, so the graphic inside it is used. With none inside, the
    // inherited Assign decides.
    if (auto* holder = dynamic_cast<TPicture*>(ASource)) graphic = holder->GetGraphic();
    if (!graphic) {
      TGraphic::Assign(ASource);
      return;
    }
    FDatastream->Clear();
    graphic->SaveToStream(FDatastream);
    FIsEmpty = FDatastream->GetSize() == 0;
    Changed(this);
  }
  GetImageSizes();
}

void TOrbGDIPPicture::LoadFromFile(const String& AFileName) {
  // Declared outside the try block because the catch block needs it too: the exception may come
  // after a handler has destroyed the picture.
  detail::object_watch self(this);
  try {
    FDatastream->LoadFromFile(AFileName);
    FIsEmpty = false;
    InvokeEvent(FOnClear, this);
    if (!self.alive()) return;
    GetImageSizesFromFileName(AFileName);
    Changed(this);
  } catch (const std::exception&) {
    if (self.alive()) FIsEmpty = true;
  }
}

void TOrbGDIPPicture::LoadFromStream(TStream* AStream) {
  // A null or empty stream keeps the current picture; it does not clear it.
  if (!AStream || AStream->GetSize() == 0) return;
  FDatastream->LoadFromStream(AStream);
  FIsEmpty = false;
  GetImageSizes();
  Changed(this);
}

// Does the work of LoadFromStream but leaves out the change notification.
void TOrbGDIPPicture::ReadData(TStream* AStream) {
  if (!AStream || AStream->GetSize() == 0) return;
  FDatastream->LoadFromStream(AStream);
  FIsEmpty = false;
  GetImageSizes();
}

void TOrbGDIPPicture::SaveToStream(TStream* AStream) {
  // Writes the stored bytes unaltered, so saving does not encode the image again.
  if (FDatastream->GetSize() > 0) AStream->WriteBuffer(FDatastream->GetMemory(), FDatastream->GetSize());
}

void TOrbGDIPPicture::WriteData(TStream* AStream) { SaveToStream(AStream); }

// ACheck chooses what a missing resource means: true returns quietly with the picture unchanged,
// false raises EResNotFound. Loading by name passes true and loading by number passes false.
void TOrbGDIPPicture::LoadResource(HINSTANCE AInstance, LPCWSTR AName, bool ACheck) {
  HRSRC resource = FindResourceW(AInstance, AName, RT_RCDATA);
  if (!resource) {
    if (ACheck) return;
    // AName may carry a number in place of a pointer; reading that as text would touch an invalid
    // address, so it is printed as a number.
    throw EResNotFound(
        Consts::SResNotFound,
        {IS_INTRESOURCE(AName) ? IntToStr(int(reinterpret_cast<ULONG_PTR>(AName))) : String(AName)});
  }
  HGLOBAL data = ::LoadResource(AInstance, resource);
  const void* bytes = data ? LockResource(data) : nullptr;
  DWORD size = SizeofResource(AInstance, resource);
  if (!bytes || !size) return;
  TMemoryStream stream;
  stream.WriteBuffer(bytes, size);
  LoadFromStream(&stream);
}

void TOrbGDIPPicture::LoadFromResourceName(HINSTANCE AInstance, const String& AName) {
  LoadResource(AInstance, AName.c_str(), true);
}

void TOrbGDIPPicture::LoadFromResourceID(HINSTANCE AInstance, int AID) {
  LoadResource(AInstance, MAKEINTRESOURCEW(static_cast<WORD>(AID)), false);
}

void TOrbGDIPPicture::LoadFromURL(const String& AURL) {
  String upper = UpperCase(AURL);
  if (upper.starts_with(u"RES://")) {
    if (String name = AURL.substr(6); !name.empty()) LoadFromResourceName(GetModuleHandleW(nullptr), name);
  } else if (upper.starts_with(u"FILE://")) {
    if (String name = AURL.substr(7); !name.empty()) LoadFromFile(name);
  }
}
