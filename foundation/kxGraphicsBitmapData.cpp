// The stored data of TkxBitmap: the framework bitmap's own "Data", or the same bytes packed in
// runs of whole pixels behind an "XQBM" header. Reading trusts nothing: a packed block that is
// cut short or malformed reads as an empty bitmap and never reads past its own bytes.

#include <algorithm>
#include <cstring>

#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/framework/Consts.h"

namespace kx::graphics::detail {

namespace {

constexpr char kMagic[4] = {'X', 'Q', 'B', 'M'};
constexpr int kHeaderSize = 10;
constexpr int kWrittenVersion = 2;
constexpr std::size_t kMaxPacket = 125;
// A bitmap the framework reads holds at most 2^28 pixels of four bytes, plus its headers.
constexpr std::size_t kMaxUnpacked = (std::size_t(1) << 30) + 4096;

std::int32_t read_le32(const std::uint8_t* ABytes) {
  std::uint32_t v;
  std::memcpy(&v, ABytes, 4);
  return static_cast<std::int32_t>(v);
}

void put_le(std::uint8_t* ABytes, std::uint32_t AValue, int ACount) {
  for (int i = 0; i < ACount; ++i) ABytes[i] = static_cast<std::uint8_t>(AValue >> (8 * i));
}

int element_size(TBitmap* ABitmap) {
  switch (qxBitmapBitsPerPixel(ABitmap)) {
  case 15:
  case 16:
    return 2;
  case 24:
    return 3;
  case 32:
    return 4;
  default:
    return 1;
  }
}

// The unpacked bytes, bounded by the length the data itself declares in its first four bytes.
class unpacked_data {
public:
  explicit unpacked_data(std::vector<std::uint8_t>& AOut) : FOut(AOut) { FOut.clear(); }
  bool Append(const std::uint8_t* AData, std::size_t ACount, std::size_t ATimes = 1) {
    if (ACount * ATimes > FLimit - FOut.size()) return false;
    for (std::size_t i = 0; i < ATimes; ++i) FOut.insert(FOut.end(), AData, AData + ACount);
    if (!FDeclared && FOut.size() >= 4) {
      FDeclared = true;
      std::int32_t length = read_le32(FOut.data());
      if (length < 0) return false;
      FLimit = std::min(FLimit, std::size_t(length) + 4);
      if (FOut.size() > FLimit) return false;
    }
    return true;
  }

  // All the bytes the data declares are there.
  bool Complete() const { return !FDeclared || FOut.size() == FLimit; }

private:
  std::vector<std::uint8_t>& FOut;
  std::size_t FLimit = kMaxUnpacked;
  bool FDeclared = false;
};

// Charges the pixels of the bitmap file behind the data's length to the read budget.
void charge_pixels(const std::uint8_t* AData, std::size_t ASize) {
  if (!read_pixel_budget || ASize < 4 + 14 + 4) return;
  std::uint32_t header;
  std::memcpy(&header, AData + 18, 4);
  long long width = 0, height = 0;
  if (header == 12) {
    width = AData[22] | (AData[23] << 8);
    height = static_cast<std::int16_t>(AData[24] | (AData[25] << 8));
  } else if (ASize >= 4 + 14 + 12) {
    width = read_le32(AData + 22);
    height = read_le32(AData + 26);
  }
  const long long pixels = (width < 0 ? -width : width) * (height < 0 ? -height : height);
  if (pixels > *read_pixel_budget) throw EReadError(Consts::SReadError);
  *read_pixel_budget -= pixels;
}

} // namespace

long long* read_pixel_budget = nullptr;

void write_packets(const std::uint8_t* AData, std::size_t ASize, int AElementSize, TStream* AStream) {
  const std::size_t n = std::size_t(AElementSize), count = ASize / n;
  auto element = [&](std::size_t i) { return AData + i * n; };
  auto same = [&](std::size_t a, std::size_t b) { return std::memcmp(element(a), element(b), n) == 0; };
  std::vector<std::uint8_t> out;
  out.reserve(ASize / 4 + 16);
  std::size_t i = 0;
  while (i < count) {
    std::size_t run = 1;
    bool repeat = false;
    if (i + 1 < count) {
      repeat = same(i, i + 1);
      while (run < kMaxPacket && i + run < count) {
        if (repeat) {
          if (!same(i, i + run)) break;
        } else if (same(i + run, i + run - 1)) {
          // That pair starts the next run of equal elements.
          --run;
          break;
        }
        ++run;
      }
    }
    out.push_back(static_cast<std::uint8_t>(run | (repeat ? 0 : 0x80)));
    const std::uint8_t* first = element(i);
    out.insert(out.end(), first, first + (repeat ? n : run * n));
    i += run;
  }
  if (!out.empty()) AStream->WriteBuffer(out.data(), std::int64_t(out.size()));
}

void write_packed_data(const std::uint8_t* AData, std::size_t ASize, int AElementSize, TStream* AStream) {
  TMemoryStream body;
  const std::size_t rest = ASize % std::size_t(AElementSize);
  std::uint8_t lead[2] = {static_cast<std::uint8_t>(AElementSize), static_cast<std::uint8_t>(rest)};
  body.WriteBuffer(lead, 2);
  if (rest) body.WriteBuffer(AData, std::int64_t(rest));
  write_packets(AData + rest, ASize - rest, AElementSize, &body);
  // The length counts from the block's own start, wherever the block stands in the stream.
  std::uint8_t header[kHeaderSize];
  put_le(header, static_cast<std::uint32_t>(body.GetSize()), 4);
  std::memcpy(header + 4, kMagic, 4);
  put_le(header + 8, kWrittenVersion, 2);
  AStream->WriteBuffer(header, kHeaderSize);
  AStream->WriteBuffer(body.GetMemory(), body.GetSize());
}

bool unpack_body(TStream* AStream, std::int64_t ASize, int AVersion, std::vector<std::uint8_t>& AOut) {
  AOut.clear();
  if (ASize < 0 || ASize > AStream->GetSize() - AStream->GetPosition()) return false;
  if (AVersion != 1 && AVersion != 2) return false;
  std::vector<std::uint8_t> body(static_cast<std::size_t>(ASize));
  if (ASize) AStream->ReadBuffer(body.data(), ASize);
  unpacked_data out(AOut);
  std::size_t at = 0, n = 1;
  if (AVersion == 2) {
    if (body.size() < 2 || body[0] == 0) return false;
    n = body[0];
    std::size_t rest = body[1];
    if (rest > body.size() - 2 || !out.Append(body.data() + 2, rest)) return false;
    at = 2 + rest;
  }
  while (at < body.size()) {
    const std::uint8_t header = body[at++];
    const std::size_t count = header & 0x7F;
    if (count == 0) return false;
    const bool literal = header & 0x80;
    const std::size_t bytes = literal ? count * n : n;
    if (bytes > body.size() - at) return false;
    if (!(literal ? out.Append(body.data() + at, bytes) : out.Append(body.data() + at, n, count)))
      return false;
    at += bytes;
  }
  return out.Complete();
}

} // namespace kx::graphics::detail

void TkxBitmap::WriteData(TStream* AStream) {
  if (!FCompressData) {
    inherited::WriteData(AStream);
    return;
  }
  TMemoryStream data;
  inherited::WriteData(&data);
  kx::graphics::detail::write_packed_data(static_cast<const std::uint8_t*>(data.GetMemory()),
                                          std::size_t(data.GetSize()),
                                          kx::graphics::detail::element_size(this), AStream);
}

void TkxBitmap::ReadData(TStream* AStream) {
  using namespace kx::graphics::detail;
  const std::int64_t start = AStream->GetPosition();
  std::uint8_t header[kHeaderSize];
  const std::int64_t got = AStream->Read(header, kHeaderSize);
  if (got != kHeaderSize || std::memcmp(header + 4, kMagic, 4) != 0) {
    // Plain data: its length is believed only as far as the stream holds it.
    if (got >= 4 && read_le32(header) > AStream->GetSize() - start - 4) throw EReadError(Consts::SReadError);
    std::uint8_t lead[4 + 14 + 16];
    AStream->SetPosition(start);
    charge_pixels(lead, std::size_t(std::max<std::int64_t>(AStream->Read(lead, sizeof lead), 0)));
    AStream->SetPosition(start);
    inherited::ReadData(AStream);
    return;
  }
  const std::int32_t size = read_le32(header);
  const int version = static_cast<std::int16_t>(header[8] | (header[9] << 8));
  std::vector<std::uint8_t> data;
  TMemoryStream unpacked;
  if (unpack_body(AStream, size, version, data) && data.size() >= 4) {
    charge_pixels(data.data(), data.size());
    unpacked.WriteBuffer(data.data(), std::int64_t(data.size()));
  } else {
    // Nothing usable: the bitmap reads as empty, as from data of length 0.
    const std::uint8_t none[4] = {0, 0, 0, 0};
    unpacked.WriteBuffer(none, 4);
  }
  unpacked.SetPosition(0);
  inherited::ReadData(&unpacked);
}
