// GIF files through giflib: every frame composed on the logical screen as an animation shows it,
// and single-frame files written with a palette of the image's own colours or a colour cube.

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gdiplus/codecs.h"

namespace kx::gdiplus {

namespace {

// Decoding pulls GIF records out of a memory block and draws each image onto one shared canvas,
// then stores a full copy of that canvas as a frame. A graphics control record sets the
// transparent index and disposal for the image after it, so record order matters. Encoding maps
// pixels to a 256-entry palette and streams rows through giflib into the caller's bytes. In both
// directions giflib's UserData links the callbacks to their buffer: a Reader when decoding, Bytes
// when encoding.
struct Reader {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Position;
};

// Near the end of the data this returns fewer bytes than asked, which giflib takes as a read
// error. Position never passes Size, so the subtraction cannot wrap.
int read_memory(GifFileType* AGif, GifByteType* AOut, int ACount) {
  auto* r = static_cast<Reader*>(AGif->UserData);
  std::size_t n = std::min<std::size_t>(std::size_t(std::max(ACount, 0)), r->Size - r->Position);
  std::memcpy(AOut, r->Data + r->Position, n);
  r->Position += n;
  return int(n);
}

int write_memory(GifFileType* AGif, const GifByteType* AData, int ACount) {
  auto* out = static_cast<Bytes*>(AGif->UserData);
  out->insert(out->end(), AData, AData + ACount);
  return ACount;
}

constexpr std::int64_t kMaxFrames = 4096;

// Lets each early return in decode_gif free giflib's state; the close error is dropped because the
// result is already decided by then.
struct GifCloser {
  void operator()(GifFileType* AGif) const {
    int error = 0;
    DGifCloseFile(AGif, &error);
  }
};

} // namespace

bool decode_gif(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut) {
  Reader reader{AData, ASize, 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, &read_memory, &error));
  if (!gif) return false;
  int width = gif->SWidth, height = gif->SHeight;
  if (!plausible(width, height, ASize)) return false;
  // Zero is a fully transparent pixel, so parts of the screen that no image covers stay
  // see-through.
  std::vector<std::uint32_t> canvas(std::size_t(width) * height, 0), previous;
  std::vector<std::shared_ptr<BitmapObject>> frames;
  std::vector<GifByteType> line;
  // Pixel indices run from 0 to 255, so -1 matches none and means no transparency.
  int transparent = -1, disposal = 0;
  std::vector<ARGB> firstPalette;
  // A giflib error inside this loop fails the whole file, even after good frames. AOut is not
  // touched until the loop has ended.
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return false;
    if (record == TERMINATE_RECORD_TYPE) break;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR) return false;
      // ext[0] is the block's length and its data starts at ext[1]. A packed byte of 9 has bit 0
      // set, so ext[4] is the transparent index, and (9 >> 2) & 7 gives disposal 2.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        transparent = (ext[1] & 1) ? ext[4] : -1;
        disposal = (ext[1] >> 2) & 7;
      }
      // The remaining sub-blocks must be read until giflib returns null, or the next record type
      // would be read from the middle of this extension.
      while (ext) {
        if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR) return false;
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return false;
    const GifImageDesc& d = gif->Image;
    if (!plausible(d.Width, d.Height, ASize)) return false;
    // Every frame is kept as a whole screen, however few pixels it brings: an animation keeps the
    // frames its file could hold as many pixels for, and no more.
    if (!plausible_pixels(std::int64_t(frames.size() + 1) * width * height, ASize) ||
        std::int64_t(frames.size()) >= kMaxFrames)
      break;
    // An image's own colour map wins over the screen's.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map) return false;
    std::vector<ARGB> palette;
    for (int i = 0; i < map->ColorCount; ++i)
      palette.push_back(MakeARGB(255, map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    if (frames.empty()) firstPalette = palette;
    // The copy must be taken before this image is drawn, since it is what disposal 3 puts back
    // afterwards.
    if (disposal == 3) previous = canvas;
    line.resize(std::size_t(d.Width));
    // Images may reach outside the screen, so rows and columns are clipped here. Transparent
    // pixels leave the canvas as it was, and an index beyond the palette becomes opaque black.
    auto put_row = [&](int ARow) {
      int y = d.Top + ARow;
      if (y < 0 || y >= height) return;
      for (int i = 0; i < d.Width; ++i) {
        int x = d.Left + i, index = line[std::size_t(i)];
        if (x < 0 || x >= width || index == transparent) continue;
        canvas[std::size_t(y) * width + x] =
            index < int(palette.size()) ? palette[std::size_t(index)] : 0xFF000000u;
      }
    };
    if (d.Interlace) {
      // Interlaced rows arrive in four passes: an image 10 rows high comes as 0, 8, then 4, then
      // 2, 6, then 1, 3, 5, 7, 9.
      static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int row = kStart[pass]; row < d.Height; row += kStep[pass]) {
          if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR) return false;
          put_row(row);
        }
    } else {
      for (int row = 0; row < d.Height; ++row) {
        if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR) return false;
        put_row(row);
      }
    }
    auto frame = std::make_shared<BitmapObject>();
    if (!frame->Allocate(width, height, Storage::ARGB, false)) return false;
    std::memcpy(frame->Scan0, canvas.data(), canvas.size() * 4);
    frames.push_back(std::move(frame));
    // What the next frame is drawn over.
    if (disposal == 2) {
      // Disposal 2 clears only this image's rectangle, clipped to the screen, and only after the
      // frame has been copied.
      for (int y = std::max(0, int(d.Top)); y < std::min(height, d.Top + d.Height); ++y)
        for (int x = std::max(0, int(d.Left)); x < std::min(width, d.Left + d.Width); ++x)
          canvas[std::size_t(y) * width + x] = 0;
    } else if (disposal == 3 && !previous.empty()) {
      canvas = previous;
    }
    // A graphics control applies to one image only; without this reset the next image would
    // inherit it.
    transparent = -1, disposal = 0;
  }
  if (frames.empty()) return false;
  if (!AOut.Allocate(width, height, Storage::ARGB, false)) return false;
  // The bitmap itself holds the first frame's pixels, 32 bits each, while Format and Palette
  // report an indexed image. Frames is filled only when there are at least two.
  std::memcpy(AOut.Scan0, frames[0]->Scan0, std::size_t(width) * height * 4);
  AOut.Format = PixelFormat8bppIndexed;
  AOut.Palette = firstPalette;
  if (frames.size() > 1) {
    AOut.Frames = std::move(frames);
    AOut.FrameDimension = FrameDimensionTime;
  }
  return true;
}

bool encode_gif(const BitmapObject& AImage, const EncoderParameters*, Bytes& AOut) {
  std::vector<std::uint32_t> pixels = straight_pixels(AImage);
  // The image's own colours when they fit, else a 6 x 6 x 6 colour cube; the last slot is left
  // for transparency.
  std::map<std::uint32_t, int> index;
  bool transparent = false;
  for (std::uint32_t p : pixels) {
    if ((p >> 24) < 128) {
      transparent = true;
      continue;
    }
    // Collecting stops once 256 colours are found, which is enough to know they do not fit and
    // keeps the map small.
    if (index.size() <= 255) index.emplace(p & 0xFFFFFF, 0);
  }
  bool exact = index.size() <= 255;
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  if (!map) return false;
  int slot = 0;
  if (exact) {
    // Colours take slots in ascending order, at most 0 to 254, so slot 255 stays free.
    for (auto& [color, i] : index) {
      i = slot;
      map->Colors[slot++] = {GifByteType(color >> 16), GifByteType(color >> 8), GifByteType(color)};
    }
  } else {
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          map->Colors[slot++] = {GifByteType(r * 51), GifByteType(g * 51), GifByteType(b * 51)};
  }
  const int transparentIndex = 255;
  // Must use the same alpha limit as the collecting loop, so that each opaque pixel finds its
  // colour in the map. In the cube each channel rounds to the nearest multiple of 51: 0xFF8000
  // gives levels 5, 3, 0 and index 5 * 36 + 3 * 6 = 198.
  auto index_of = [&](std::uint32_t p) -> GifByteType {
    if ((p >> 24) < 128) return transparentIndex;
    if (exact) return GifByteType(index[p & 0xFFFFFF]);
    auto level = [](std::uint32_t c) { return (c + 25) / 51; };
    return GifByteType(level((p >> 16) & 0xFF) * 36 + level((p >> 8) & 0xFF) * 6 + level(p & 0xFF));
  };
  AOut.clear();
  int error = 0;
  GifFileType* gif = EGifOpen(&AOut, &write_memory, &error);
  if (!gif) {
    GifFreeMapObject(map);
    return false;
  }
  bool ok = EGifPutScreenDesc(gif, AImage.Width, AImage.Height, 8, 0, map) != GIF_ERROR;
  // The control block has to precede the image descriptor it applies to. Its first byte sets the
  // transparency flag and its last names the index.
  if (ok && transparent) {
    GifByteType control[4] = {1, 0, 0, GifByteType(transparentIndex)};
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_ERROR;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, AImage.Width, AImage.Height, false, nullptr) != GIF_ERROR;
  std::vector<GifByteType> line(std::size_t(AImage.Width));
  for (int y = 0; ok && y < AImage.Height; ++y) {
    for (int x = 0; x < AImage.Width; ++x)
      line[std::size_t(x)] = index_of(pixels[std::size_t(y) * AImage.Width + x]);
    ok = EGifPutLine(gif, line.data(), AImage.Width) != GIF_ERROR;
  }
  // The close comes first in the expression so that it runs even after a failure, since it also
  // frees gif.
  ok = EGifCloseFile(gif, &error) != GIF_ERROR && ok;
  // giflib keeps its own copy of the palette, so this one is still ours to free.
  GifFreeMapObject(map);
  return ok;
}

} // namespace kx::gdiplus
