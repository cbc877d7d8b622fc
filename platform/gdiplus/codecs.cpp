// The codec list, loading images from streams and files, and saving them through an encoder.

#include "platform/gdiplus/codecs.h"

#include <cstdio>
#include <cstring>

#include "platform/gdiplus/render.h"
#include "platform/win/iconfile.h"
#include "platform/win/objidl.h"
#include "platform/win/winuser.h"

namespace kx::gdiplus {

// Holds the table of built-in image codecs and runs loading and saving through it. Loading gathers
// a stream or file into one buffer, and decode_image chooses the decoder from the leading bytes,
// not from the file name. Saving finds the encoder by its class id and encodes completely into
// memory before anything is written, so a failed encode leaves the stream or file untouched.
// Callers listing the codecs first ask for the count and byte size, then pass exactly those
// numbers back with a buffer. The order of the table matters, because sniff picks its entries by
// index.
const std::vector<Codec>& codecs() {
  static const std::vector<Codec> list = {
      {CodecClsidBMP,
       ImageFormatBMP,
       u"Built-in BMP Codec",
       u"BMP",
       u"*.BMP;*.DIB;*.RLE",
       u"image/bmp",
       {0x42, 0x4D},
       {0xFF, 0xFF},
       &decode_bmp,
       &encode_bmp},
      {CodecClsidJPEG,
       ImageFormatJPEG,
       u"Built-in JPEG Codec",
       u"JPEG",
       u"*.JPG;*.JPEG;*.JPE;*.JFIF",
       u"image/jpeg",
       {0xFF, 0xD8},
       {0xFF, 0xFF},
       &decode_jpeg,
       &encode_jpeg},
      {CodecClsidGIF,
       ImageFormatGIF,
       u"Built-in GIF Codec",
       u"GIF",
       u"*.GIF",
       u"image/gif",
       {0x47, 0x49, 0x46, 0x38, 0x39, 0x61},
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       &decode_gif,
       &encode_gif},
      {CodecClsidTIFF,
       ImageFormatTIFF,
       u"Built-in TIFF Codec",
       u"TIFF",
       u"*.TIF;*.TIFF",
       u"image/tiff",
       {0x49, 0x49},
       {0xFF, 0xFF},
       &decode_tiff,
       &encode_tiff},
      {CodecClsidPNG,
       ImageFormatPNG,
       u"Built-in PNG Codec",
       u"PNG",
       u"*.PNG",
       u"image/png",
       {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A},
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       &decode_png,
       &encode_png},
  };
  return list;
}

// The result points into the static table, so it stays valid and the caller must not free it. An
// unknown id gives null.
const Codec* codec_of(const CLSID& AClsid) {
  for (const Codec& c : codecs())
    if (c.Clsid == AClsid) return &c;
  return nullptr;
}

namespace {

bool starts_with(const std::uint8_t* AData, std::size_t ASize, std::initializer_list<std::uint8_t> APrefix) {
  // The length is tested first so that the compare never reads past short or empty data.
  if (ASize < APrefix.size()) return false;
  return std::memcmp(AData, APrefix.begin(), APrefix.size()) == 0;
}

// The codec the first bytes name.
const Codec* sniff(const std::uint8_t* AData, std::size_t ASize) {
  // The indexes below follow the order of the table in codecs() and must change with it. The
  // prefixes accept more than the signatures listed there: GIF87a as well as GIF89a, and TIFF in
  // both byte orders.
  const auto& list = codecs();
  if (starts_with(AData, ASize, {0x42, 0x4D})) return &list[0];
  if (starts_with(AData, ASize, {0xFF, 0xD8})) return &list[1];
  if (starts_with(AData, ASize, {'G', 'I', 'F', '8', '7', 'a'}) ||
      starts_with(AData, ASize, {'G', 'I', 'F', '8', '9', 'a'}))
    return &list[2];
  if (starts_with(AData, ASize, {'I', 'I', 42, 0}) || starts_with(AData, ASize, {'M', 'M', 0, 42}))
    return &list[3];
  if (starts_with(AData, ASize, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return &list[4];
  return nullptr;
}

// An enhanced metafile (its header record, with the signature at byte 40), a placeable metafile,
// or a plain metafile's header (in memory or on disk, nine words long, version 1 or 3).
bool is_metafile(const std::uint8_t* AData, std::size_t ASize) {
  // The size test has to come before the compare, which reads bytes 40 to 43. Data that starts
  // with 1, 0, 0, 0 but lacks the signature is not taken for an enhanced metafile.
  return (starts_with(AData, ASize, {1, 0, 0, 0}) && ASize >= 44 &&
          std::memcmp(AData + 40, " EMF", 4) == 0) ||
         starts_with(AData, ASize, {0xD7, 0xCD, 0xC6, 0x9A}) ||
         ((starts_with(AData, ASize, {1, 0, 9, 0, 0, 1}) || starts_with(AData, ASize, {1, 0, 9, 0, 0, 3}) ||
           starts_with(AData, ASize, {2, 0, 9, 0, 0, 1}) || starts_with(AData, ASize, {2, 0, 9, 0, 0, 3})));
}

// The icon file's largest image, through the platform's reader of icon files.
Status decode_icon(const std::uint8_t* AData, std::size_t ASize, std::unique_ptr<BitmapObject>& AOut) {
  std::vector<BYTE> image = win::IconFileImage(AData, ASize, true, 256, 256);
  // Zero for both sizes, without a default-size flag, keeps the size the icon resource itself has.
  HICON icon = image.empty()
                   ? nullptr
                   : CreateIconFromResourceEx(image.data(), DWORD(image.size()), TRUE, 0x30000, 0, 0, 0);
  if (!icon) return OutOfMemory;
  GpBitmap* bitmap = nullptr;
  Status s = GdipCreateBitmapFromHICON(icon, &bitmap);
  // The icon is destroyed before the status is looked at, so it is released whether or not the
  // bitmap was made.
  DestroyIcon(icon);
  if (s != Ok) return OutOfMemory;
  AOut.reset(static_cast<BitmapObject*>(bitmap));
  AOut->RawFormat = ImageFormatIcon;
  AOut->Flags |= ImageFlagsHasRealPixelSize | ImageFlagsReadOnly;
  AOut->Touch();
  return Ok;
}

// Streams larger than this are not images the library takes.
constexpr std::size_t kMaxStreamBytes = std::size_t(1) << 30;

// What is left of the stream, or 0 when it cannot tell.
std::size_t remaining(IStream* AStream) {
  ULARGE_INTEGER here = 0, end = 0;
  // The current position is noted before moving to the end and restored afterwards, because
  // reading must start where the caller left the stream.
  if (AStream->Seek(0, STREAM_SEEK_CUR, &here) < 0 || AStream->Seek(0, STREAM_SEEK_END, &end) < 0) return 0;
  if (AStream->Seek(LARGE_INTEGER(here), STREAM_SEEK_SET, nullptr) < 0) return 0;
  // A stream at 100 that ends at 5100 has 5000 left. A remainder above the limit also gives 0, and
  // read_stream then goes block by block until it meets the limit itself.
  return end > here && end - here <= kMaxStreamBytes ? std::size_t(end - here) : 0;
}

bool read_stream(IStream* AStream, Bytes& AOut) {
  // Straight into a buffer of the stream's size where it tells its size, then in blocks. Whether
  // more follows is first asked with a small read, so that a stream that told its size (as
  // nearly all do) costs no block that is cleared only to be cut off again.
  std::size_t filled = 0;
  // From here on the vector's size is the room available and filled counts the bytes really read;
  // the last resize cuts one to the other. A stream that announces 5000 bytes is read in one go,
  // and the probe then finds nothing more. One of 10,000 bytes that cannot tell its size fills the
  // 4096-byte probe, gets 65,536 bytes of room, reads the remaining 5904 and is cut to 10,000.
  AOut.resize(remaining(AStream));
  for (;;) {
    if (filled == AOut.size()) {
      if (AOut.size() >= kMaxStreamBytes) return false;
      std::uint8_t probe[4096];
      ULONG got = 0;
      // A count larger than the request is refused, since the insert below would read past the
      // probe.
      if (AStream->Read(probe, ULONG(sizeof probe), &got) < 0 || got > sizeof probe) return false;
      AOut.insert(AOut.end(), probe, probe + got);
      filled += got;
      // A probe that comes back short marks the end of the stream.
      if (got < sizeof probe) break;
      AOut.resize(AOut.size() + 65536);
    }
    // The request is capped so that it fits the ULONG that Read takes.
    ULONG want = ULONG(std::min<std::size_t>(AOut.size() - filled, 1u << 30)), got = 0;
    if (AStream->Read(AOut.data() + filled, want, &got) < 0 || got > want) return false;
    filled += got;
    // A short or empty read is taken as the end; a full one goes round again to the probe.
    if (got == 0 || (got < want && filled < AOut.size())) break;
  }
  AOut.resize(filled);
  return true;
}

bool read_file(const WCHAR* AName, Bytes& AOut) {
  std::string name = StringToUTF8(String(AName));
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  std::uint8_t chunk[65536];
  bool ok = true;
  for (;;) {
    std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
    AOut.insert(AOut.end(), chunk, chunk + got);
    // The limit is checked after the append, so the buffer passes it by at most one chunk before
    // reading stops.
    if (AOut.size() > kMaxStreamBytes) ok = false;
    if (got < sizeof chunk || !ok) break;
  }
  // A short fread means either the end or an error, and only ferror tells them apart. It has to be
  // asked before the file is closed.
  ok = ok && !std::ferror(f);
  std::fclose(f);
  return ok;
}

// On success the image passes to the caller, who then owns it. On failure *AImage is left alone;
// load_stream and load_file have already set it to null.
Status load(const Bytes& AData, GpImage** AImage) {
  std::unique_ptr<BitmapObject> image;
  Status s = decode_image(AData.data(), AData.size(), image);
  if (s == Ok) *AImage = image.release();
  return s;
}

Status load_stream(IStream* stream, GpImage** image) {
  if (!stream || !image) return InvalidParameter;
  *image = nullptr;
  return guarded([&] {
    Bytes data;
    // A stream that fails while being read answers Win32Error, whereas load_file answers
    // OutOfMemory for a file it cannot open or read.
    if (!read_stream(stream, data)) return Win32Error;
    return load(data, image);
  });
}

Status load_file(const WCHAR* filename, GpImage** image) {
  if (!filename || !image) return InvalidParameter;
  *image = nullptr;
  return guarded([&] {
    Bytes data;
    if (!read_file(filename, data)) return OutOfMemory;
    return load(data, image);
  });
}

Status encode(GpImage* image, const CLSID* clsidEncoder, const EncoderParameters* encoderParams,
              Bytes& AOut) {
  auto* b = as<BitmapObject>(image);
  if (!b || !clsidEncoder) return InvalidParameter;
  // A locked bitmap is refused before the encoder is even looked up, so this status wins over an
  // unknown class id.
  if (b->Locked) return WrongState;
  const Codec* codec = codec_of(*clsidEncoder);
  if (!codec) return FileNotFound;
  return codec->Encode(*b, encoderParams, AOut) ? Ok : GenericError;
}

// Sizes of the codec list as the buffer holds it: the records, then their strings and signatures.
std::size_t text_bytes(const char16_t* AText) { return (std::char_traits<char16_t>::length(AText) + 1) * 2; }

// Must add up exactly the bytes codec_list writes, so a new string or field has to be counted here
// too. A text costs two bytes a character with its terminator: "image/bmp" takes (9 + 1) * 2 = 20.
std::size_t codec_list_size() {
  std::size_t size = 0;
  for (const Codec& c : codecs())
    size += sizeof(ImageCodecInfo) + text_bytes(c.Name) + text_bytes(c.Description) +
            text_bytes(c.Extensions) + text_bytes(c.Mime) + c.Signature.size() + c.Mask.size();
  return size;
}

// Both numbers must match the size query exactly; a larger buffer is refused as well.
Status codec_list(UINT ACount, UINT ASize, ImageCodecInfo* AOut, DWORD AFlags) {
  if (!AOut) return InvalidParameter;
  if (ACount != codecs().size() || ASize != codec_list_size()) return GenericError;
  // Strings and signatures go right behind the last record, and the records point into that same
  // buffer. The caller therefore frees one block, and a bytewise copy of it elsewhere would still
  // point into the old one.
  auto* extra = reinterpret_cast<std::uint8_t*>(AOut + codecs().size());
  auto put_text = [&](const char16_t* AText) {
    std::size_t n = text_bytes(AText);
    std::memcpy(extra, AText, n);
    auto* result = reinterpret_cast<const WCHAR*>(extra);
    extra += n;
    return result;
  };
  // The signatures and masks in the table have even lengths (2, 2, 6, 2 and 8), which keeps the
  // 16-bit strings packed after them at even offsets.
  auto put_bytes = [&](const std::vector<BYTE>& ABytes) {
    std::memcpy(extra, ABytes.data(), ABytes.size());
    const BYTE* result = extra;
    extra += ABytes.size();
    return result;
  };
  for (std::size_t i = 0; i < codecs().size(); ++i) {
    const Codec& c = codecs()[i];
    ImageCodecInfo& info = AOut[i];
    info.Clsid = c.Clsid;
    info.FormatID = c.Format;
    info.CodecName = put_text(c.Name);
    info.DllName = nullptr;
    info.FormatDescription = put_text(c.Description);
    info.FilenameExtension = put_text(c.Extensions);
    info.MimeType = put_text(c.Mime);
    info.Flags = AFlags | ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin;
    info.Version = 1;
    info.SigCount = 1;
    // One size describes both pattern and mask, so a table entry needs the two equally long.
    info.SigSize = DWORD(c.Signature.size());
    info.SigPattern = put_bytes(c.Signature);
    info.SigMask = put_bytes(c.Mask);
  }
  return Ok;
}

} // namespace

// Icons are tested first because they have no entry in the codec table. AOut is set only on
// success.
Status decode_image(const std::uint8_t* AData, std::size_t ASize, std::unique_ptr<BitmapObject>& AOut) {
  if (starts_with(AData, ASize, {0, 0, 1, 0})) return decode_icon(AData, ASize, AOut);
  // Metafiles are recordings of drawing calls, which the library does not play back.
  if (is_metafile(AData, ASize)) return UnknownImageFormat;
  const Codec* codec = ASize ? sniff(AData, ASize) : nullptr;
  // Unknown or unreadable data answers as the platform's library does.
  if (!codec) return OutOfMemory;
  auto image = std::make_unique<BitmapObject>();
  // A decoder that reports success but leaves no pixels counts as a failure too.
  if (!codec->Decode(AData, ASize, *image) || !image->Scan0) return OutOfMemory;
  image->RawFormat = codec->Format;
  image->Flags |= ImageFlagsHasRealPixelSize | ImageFlagsReadOnly;
  image->Touch();
  AOut = std::move(image);
  return Ok;
}

// The result is packed, Width values to a row with no padding, whatever the image's own row
// length. Rows already stored as straight ARGB are copied whole; other kinds are read through Get
// pixel by pixel.
std::vector<std::uint32_t> straight_pixels(const BitmapObject& AImage) {
  std::vector<std::uint32_t> pixels(std::size_t(AImage.Width) * AImage.Height);
  for (int y = 0; y < AImage.Height; ++y) {
    std::uint32_t* out = pixels.data() + std::size_t(y) * AImage.Width;
    if (AImage.Kind == Storage::ARGB) {
      std::memcpy(out, AImage.Row(y), std::size_t(AImage.Width) * 4);
    } else {
      for (int x = 0; x < AImage.Width; ++x) out[x] = AImage.Get(x, y);
    }
  }
  return pixels;
}

// Only the top byte counts: 0xFF102030 is opaque, 0xFE102030 is not. An empty list gives false.
bool uses_alpha(const std::vector<std::uint32_t>& APixels) {
  for (std::uint32_t p : APixels)
    if ((p >> 24) != 255) return true;
  return false;
}

} // namespace kx::gdiplus

using namespace kx::gdiplus;

Status GdipGetImageEncodersSize(UINT* numEncoders, UINT* size) {
  if (!numEncoders || !size) return InvalidParameter;
  *numEncoders = UINT(codecs().size());
  *size = UINT(codec_list_size());
  return Ok;
}

Status GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
  return codec_list(numEncoders, size, encoders, ImageCodecFlagsEncoder);
}

Status GdipGetImageDecodersSize(UINT* numDecoders, UINT* size) {
  // Every entry in the table both decodes and encodes, so the two lists have the same count and
  // size.
  return GdipGetImageEncodersSize(numDecoders, size);
}

Status GdipGetImageDecoders(UINT numDecoders, UINT size, ImageCodecInfo* decoders) {
  // The records equal those of the encoder list except for the decoder flag.
  return codec_list(numDecoders, size, decoders, ImageCodecFlagsDecoder);
}

Status GdipLoadImageFromStream(IStream* stream, GpImage** image) { return load_stream(stream, image); }
// The ICM variants do exactly what the plain ones do; no colour correction is added.
Status GdipLoadImageFromStreamICM(IStream* stream, GpImage** image) { return load_stream(stream, image); }
Status GdipLoadImageFromFile(const WCHAR* filename, GpImage** image) { return load_file(filename, image); }
Status GdipLoadImageFromFileICM(const WCHAR* filename, GpImage** image) { return load_file(filename, image); }

Status GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) {
  GpImage* image = nullptr;
  // A null bitmap is passed on as a null image, so load_stream answers InvalidParameter before it
  // reads anything.
  Status s = load_stream(stream, bitmap ? &image : nullptr);
  if (s == Ok) *bitmap = static_cast<GpBitmap*>(image);
  return s;
}

Status GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap) {
  return GdipCreateBitmapFromStream(stream, bitmap);
}

Status GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap) {
  GpImage* image = nullptr;
  // As with streams, a null bitmap turns into load_file's own InvalidParameter.
  Status s = load_file(filename, bitmap ? &image : nullptr);
  if (s == Ok) *bitmap = static_cast<GpBitmap*>(image);
  return s;
}

Status GdipCreateBitmapFromFileICM(const WCHAR* filename, GpBitmap** bitmap) {
  return GdipCreateBitmapFromFile(filename, bitmap);
}

Status GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* clsidEncoder,
                             const EncoderParameters* encoderParams) {
  if (!stream) return InvalidParameter;
  return guarded([&] {
    Bytes data;
    Status s = encode(image, clsidEncoder, encoderParams, data);
    if (s != Ok) return s;
    std::size_t done = 0;
    // A stream may take fewer bytes than offered, so writing goes on from what it accepted.
    while (done < data.size()) {
      ULONG written = 0;
      ULONG chunk = ULONG(std::min<std::size_t>(data.size() - done, 1u << 30));
      // Success with nothing written also counts as an error, because the loop would otherwise
      // never end.
      if (stream->Write(data.data() + done, chunk, &written) < 0 || written == 0) return Win32Error;
      done += written;
    }
    return Ok;
  });
}

Status GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* clsidEncoder,
                           const EncoderParameters* encoderParams) {
  if (!filename) return InvalidParameter;
  return guarded([&] {
    Bytes data;
    Status s = encode(image, clsidEncoder, encoderParams, data);
    if (s != Ok) return s;
    std::string name = StringToUTF8(String(filename));
    // Opening for writing empties an existing file, which is why this waits until encoding has
    // succeeded.
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return Win32Error;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose flushes what is still buffered, so its failure counts as well. It stands first in the
    // expression so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    return ok ? Ok : Win32Error;
  });
}

// EncoderParameters already contains room for one parameter. JPEG needs two more LONGs behind it,
// for the lowest and highest quality.
Status GdipGetEncoderParameterListSize(GpImage* image, const CLSID* clsidEncoder, UINT* size) {
  if (!as<BitmapObject>(image) || !clsidEncoder || !size) return InvalidParameter;
  const Codec* codec = codec_of(*clsidEncoder);
  if (!codec) return FileNotFound;
  // Only the JPEG encoder takes a parameter: its quality.
  bool jpeg = codec->Format == ImageFormatJPEG;
  *size = UINT(sizeof(EncoderParameters) + (jpeg ? 2 * sizeof(LONG) : 0));
  return Ok;
}

Status GdipGetEncoderParameterList(GpImage* image, const CLSID* clsidEncoder, UINT size,
                                   EncoderParameters* buffer) {
  UINT needed = 0;
  Status s = GdipGetEncoderParameterListSize(image, clsidEncoder, &needed);
  if (s != Ok) return s;
  // The buffer must have exactly the size reported by the query.
  if (!buffer || size != needed) return InvalidParameter;
  const Codec* codec = codec_of(*clsidEncoder);
  // The size query above has already found this codec, so the pointer cannot be null here.
  if (codec->Format == ImageFormatJPEG) {
    // The range sits in the caller's buffer, directly behind the structure, so it lives as long as
    // that buffer does.
    auto* range =
        reinterpret_cast<LONG*>(reinterpret_cast<std::uint8_t*>(buffer) + sizeof(EncoderParameters));
    range[0] = 0, range[1] = 100;
    buffer->Count = 1;
    // The count of 1 stands for one range, that is one pair of LONGs: 0 and 100.
    buffer->Parameter[0] = {EncoderQuality, 1, EncoderParameterValueTypeLongRange, range};
  } else {
    buffer->Count = 0;
  }
  return Ok;
}
