// TIFF files through libtiff over memory: every page read as RGBA, written as one LZW page.

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/gdiplus/codecs.h"

namespace kx::gdiplus {

namespace {

// Lets libtiff read and write TIFF data in memory, through a small record that serves as its file
// handle. The same record works both ways: Data is set for decoding and Out for encoding, while
// Size and Position serve both. Decoding walks the directories into separate bitmaps, copies the
// first into the caller's object and attaches the whole list as frames when there is more than
// one. Encoding sets the tags before the first scanline and closes the handle before judging the
// output, because libtiff completes the file on closing. The record must outlive the TIFF handle,
// which keeps its address.
struct Memory {
  const std::uint8_t* Data = nullptr; // reading
  Bytes* Out = nullptr;               // writing
  std::size_t Size = 0;
  std::size_t Position = 0;
};

tsize_t mem_read(thandle_t AHandle, tdata_t AOut, tsize_t ACount) {
  auto* m = static_cast<Memory*>(AHandle);
  // A seek may leave Position beyond Size, and the subtraction below would then wrap round. With
  // Size 100 and Position 90, a request for 20 bytes copies 10.
  if (!m->Data || ACount < 0 || m->Position > m->Size) return 0;
  std::size_t n = std::min<std::size_t>(std::size_t(ACount), m->Size - m->Position);
  std::memcpy(AOut, m->Data + m->Position, n);
  m->Position += n;
  return tsize_t(n);
}

tsize_t mem_write(thandle_t AHandle, tdata_t AData, tsize_t ACount) {
  auto* m = static_cast<Memory*>(AHandle);
  if (!m->Out || ACount < 0) return 0;
  // An exception must not travel through libtiff's C frames, so a failed resize is reported as 0
  // bytes written.
  try {
    std::size_t end = m->Position + std::size_t(ACount);
    // The buffer grows only when the write ends past it. libtiff goes back to patch offsets it has
    // already written: 4 bytes at position 4 of a 500-byte buffer leave it at 500.
    if (end > m->Out->size()) m->Out->resize(end);
    std::memcpy(m->Out->data() + m->Position, AData, std::size_t(ACount));
    m->Position = end;
    m->Size = m->Out->size();
  } catch (...) {
    return 0;
  }
  return ACount;
}

toff_t mem_seek(thandle_t AHandle, toff_t AOffset, int AWhence) {
  auto* m = static_cast<Memory*>(AHandle);
  // Offsets arrive in an unsigned type, and the signed arithmetic brings negative ones back: -8
  // from position 20 gives 12. Any other whence counts from the start.
  std::int64_t base = AWhence == SEEK_CUR   ? std::int64_t(m->Position)
                      : AWhence == SEEK_END ? std::int64_t(m->Size)
                                            : 0;
  std::int64_t to = base + std::int64_t(AOffset);
  // A refused seek leaves Position where it was. The ceiling is 2 GiB.
  if (to < 0 || to > (std::int64_t(1) << 31)) return toff_t(-1);
  m->Position = std::size_t(to);
  return toff_t(to);
}

int mem_close(thandle_t) { return 0; }
toff_t mem_size(thandle_t AHandle) { return toff_t(static_cast<Memory*>(AHandle)->Size); }
// Returning 0 says that no mapping is to be had, so libtiff fetches its data through mem_read.
int mem_map(thandle_t, tdata_t*, toff_t*) { return 0; }
void mem_unmap(thandle_t, tdata_t, toff_t) {}

void silence_libtiff() {
  // The handlers belong to the whole process, so they are set once, even when several threads open
  // images together.
  static std::once_flag once;
  std::call_once(once, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
}

TIFF* open(Memory& AMemory, const char* AMode) {
  silence_libtiff();
  return TIFFClientOpen("memory", AMode, &AMemory, &mem_read, &mem_write, &mem_seek, &mem_close, &mem_size,
                        &mem_map, &mem_unmap);
}

// Ends the walk through a long chain of directories. Pages past this number are dropped and the
// load still succeeds.
constexpr int kMaxPages = 256;

} // namespace

bool decode_tiff(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut) {
  Memory memory;
  memory.Data = AData;
  memory.Size = ASize;
  // The "m" keeps libtiff from trying to map the file.
  TIFF* tif = open(memory, "rm");
  if (!tif) return false;
  std::vector<std::shared_ptr<BitmapObject>> pages;
  bool ok = true;
  std::int64_t total = 0;
  do {
    uint32_t width = 0, height = 0;
    uint16_t samples = 3, extra = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    if (!plausible(width, height, ASize)) {
      // Leaves by break, not return, so that TIFFClose below still runs. One bad page fails the
      // whole load, even after good ones.
      ok = false;
      break;
    }
    // Pages may share their data: the pages kept together must fit the file as one image would.
    total += std::int64_t(width) * height;
    // Stopping here keeps the pages already read. The first page cannot stop here, as plausible
    // has just made the same test on its area. A file of 10,000 bytes is allowed at most 1,048,576
    // + 163,840,000 pixels over all its pages.
    if (!plausible_pixels(total, ASize)) break;
    bool alpha = extra > 0;
    auto page = std::make_shared<BitmapObject>();
    if (!page->Allocate(int(width), int(height), alpha ? Storage::PARGB : Storage::RGB)) {
      ok = false;
      break;
    }
    page->Format = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    auto* raster = reinterpret_cast<uint32_t*>(page->Scan0);
    // libtiff fills width * height packed values, so the page's rows must follow each other
    // without padding. The last argument makes it give up at the first error.
    if (!TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_TOPLEFT, 1)) {
      ok = false;
      break;
    }
    // The raster holds red in the low byte; pixels here hold blue there. Alpha comes premultiplied.
    for (std::size_t i = 0, n = std::size_t(width) * height; i < n; ++i) {
      uint32_t p = raster[i];
      // Green and alpha stay, red and blue change places: 0x80112233 becomes 0x80332211.
      raster[i] = (p & 0xFF00FF00u) | ((p & 0xFF) << 16) | ((p >> 16) & 0xFF);
      if (!alpha) raster[i] |= 0xFF000000u;
    }
    float xres = 0, yres = 0;
    uint16_t unit = RESUNIT_INCH;
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres) &&
        xres > 0 && yres > 0) {
      TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
      // Resolutions per centimetre become dots per inch: 100 gives 254.
      double f = unit == RESUNIT_CENTIMETER ? 2.54 : 1;
      page->DpiX = REAL(xres * f), page->DpiY = REAL(yres * f);
    }
    pages.push_back(std::move(page));
  } while (int(pages.size()) < kMaxPages && TIFFReadDirectory(tif));
  TIFFClose(tif);
  if (!ok || pages.empty()) return false;
  const BitmapObject& first = *pages[0];
  // The first page is copied, not moved, because it also stays in the frame list.
  if (!AOut.Allocate(first.Width, first.Height, first.Kind, false)) return false;
  std::memcpy(AOut.Scan0, first.Scan0, std::size_t(first.Stride) * first.Height);
  AOut.Format = first.Format;
  AOut.DpiX = first.DpiX, AOut.DpiY = first.DpiY;
  if (pages.size() > 1) {
    AOut.Frames = std::move(pages);
    AOut.FrameDimension = FrameDimensionPage;
  }
  return true;
}

bool encode_tiff(const BitmapObject& AImage, const EncoderParameters*, Bytes& AOut) {
  std::vector<std::uint32_t> pixels = straight_pixels(AImage);
  // The fourth channel is written only if some pixel is less than opaque, so an ARGB image that is
  // opaque throughout is stored as RGB.
  bool alpha = IsAlphaPixelFormat(AImage.Format) && uses_alpha(pixels);
  AOut.clear();
  Memory memory;
  memory.Out = &AOut;
  TIFF* tif = open(memory, "w");
  if (!tif) return false;
  uint16_t channels = alpha ? 4 : 3;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(AImage.Width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(AImage.Height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, AImage.DpiX);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, AImage.DpiY);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  if (alpha) {
    // straight_pixels gives colours not multiplied by alpha, and the file has to say so or readers
    // would misjudge them.
    uint16_t kind = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
  }
  // libtiff works out the strip height from the row size, so the size and sample tags must be set
  // by now.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  std::vector<uint8_t> row(std::size_t(AImage.Width) * channels);
  bool ok = true;
  for (int y = 0; ok && y < AImage.Height; ++y) {
    const std::uint32_t* in = pixels.data() + std::size_t(y) * AImage.Width;
    for (int x = 0; x < AImage.Width; ++x) {
      uint8_t* out = row.data() + std::size_t(x) * channels;
      // From 0xAARRGGBB to bytes in RGB order: 0x80FF4020 is written as FF 40 20, then 80 with
      // alpha.
      out[0] = uint8_t(in[x] >> 16), out[1] = uint8_t(in[x] >> 8), out[2] = uint8_t(in[x]);
      if (alpha) out[3] = uint8_t(in[x] >> 24);
    }
    ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
  }
  TIFFClose(tif);
  return ok && !AOut.empty();
}

} // namespace kx::gdiplus
