// The resampler behind StretchBlt, StretchDIBits, AlphaBlend and TransparentBlt.

#include "platform/gdi/resample.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/wingdi.h"

namespace kx::gdi::detail {

Resampler::Axis Resampler::make_axis(int ASource, int ASourceCount, int ACount, bool AMirror, bool ANearest,
                                     int ALimit, int AFrom, int ATo, int& ADrawnFrom, int& ADrawnTo) {
  Axis axis;
  axis.Base = AFrom;
  axis.First.assign(std::size_t(std::max(0, ATo - AFrom)), 0);
  axis.Count.assign(axis.First.size(), 0);
  ADrawnFrom = ATo;
  ADrawnTo = AFrom;
  if (ASourceCount == 0) return axis;
  const long long n = ACount, sn = ASourceCount;
  for (int i = AFrom; i < ATo; ++i) {
    long long k = AMirror ? n - 1 - i : i, first, end;
    if (ANearest) {
      // the pixel under the centre of the destination pixel
      first = (2 * k + 1) * sn / (2 * n);
      end = first + 1;
    } else {
      // every pixel the destination pixel covers, at least one
      first = k * sn / n;
      end = std::max((k + 1) * sn / n, first + 1);
    }
    // Only pixels inside the image count.
    first = std::max<long long>(first + ASource, 0);
    end = std::min<long long>(end + ASource, ALimit);
    if (end <= first) continue;
    axis.First[std::size_t(i - AFrom)] = int(first);
    axis.Count[std::size_t(i - AFrom)] = int(end - first);
    axis.Single = axis.Single && end - first == 1;
    int at = i - AFrom;
    axis.Pairs = axis.Pairs && end - first == 2 && (at == 0 || axis.First[std::size_t(at - 1)] + 2 == first);
    axis.MaxCount = std::max(axis.MaxCount, int(end - first));
    ADrawnFrom = std::min(ADrawnFrom, i);
    ADrawnTo = std::max(ADrawnTo, i + 1);
  }
  return axis;
}

Resampler::Resampler(const Surface& ASource, int sx, int sy, int sw, int sh, int AW, int AH, int AMode,
                     bool AMonoSource, const RECT& ASub)
    : FSource(ASource) {
  bool mirrorX = (AW < 0) != (sw < 0), mirrorY = (AH < 0) != (sh < 0);
  if (sw < 0) sx += sw;
  if (sh < 0) sy += sh;
  bool nearest = AMode == COLORONCOLOR || (AMode == HALFTONE && AMonoSource);
  FKind = nearest                 ? Kind::Nearest
          : AMode == BLACKONWHITE ? Kind::And
          : AMode == WHITEONBLACK ? Kind::Or
          : AMode == HALFTONE     ? Kind::Average
                                  : Kind::Nearest;
  int left, right, top, bottom;
  FX = make_axis(sx, std::abs(sw), std::abs(AW), mirrorX, nearest, ASource.Width(), int(ASub.left),
                 int(ASub.right), left, right);
  FY = make_axis(sy, std::abs(sh), std::abs(AH), mirrorY, nearest, ASource.Height(), int(ASub.top),
                 int(ASub.bottom), top, bottom);
  FDrawn = {left, top, right, bottom};
}

long long Resampler::RowKey(int j) const {
  std::size_t k = std::size_t(j - FY.Base);
  return (long long)FY.First[k] << 32 | FY.Count[k];
}

void Resampler::Row(int j, int i0, int i1, std::uint32_t* AOut) {
  std::size_t yk = std::size_t(j - FY.Base);
  if (FX.Single && FY.Count[yk] == 1) {
    // One source pixel each: a gather from one row, whatever the mode.
    const std::uint32_t* row = FSource.Row(FY.First[yk]);
    const int* first = FX.First.data() + (i0 - FX.Base);
    for (int k = 0, n = i1 - i0; k < n; ++k) AOut[k] = row[first[k]];
    return;
  }
  if (FKind == Kind::Average)
    average_row(j, i0, i1, AOut);
  else
    combine_row(j, i0, i1, AOut);
}

void Resampler::combine_row(int j, int i0, int i1, std::uint32_t* AOut) {
  std::size_t yk = std::size_t(j - FY.Base);
  std::size_t a = std::size_t(i0 - FX.Base), b = std::size_t(i1 - 1 - FX.Base);
  int from = std::min(FX.First[a], FX.First[b]);
  int to = std::max(FX.First[a] + FX.Count[a], FX.First[b] + FX.Count[b]);
  const std::uint32_t start = FKind == Kind::And ? 0xFFFFFFFFu : 0u;
  // Rows first, then each span of columns: AND and OR do not mind the order.
  FSums.assign(std::size_t(to - from), start);
  for (int y = FY.First[yk], end = y + FY.Count[yk]; y < end; ++y) {
    const std::uint32_t* row = FSource.Row(y) + from;
    if (FKind == Kind::And)
      for (int x = 0; x < to - from; ++x) FSums[std::size_t(x)] &= row[x];
    else
      for (int x = 0; x < to - from; ++x) FSums[std::size_t(x)] |= row[x];
  }
  for (int i = i0; i < i1; ++i) {
    std::size_t k = std::size_t(i - FX.Base);
    const std::uint32_t* s = FSums.data() + (FX.First[k] - from);
    std::uint32_t acc = start;
    for (int x = 0; x < FX.Count[k]; ++x) acc = FKind == Kind::And ? acc & s[x] : acc | s[x];
    AOut[i - i0] = acc;
  }
}

void Resampler::average_row(int j, int i0, int i1, std::uint32_t* AOut) {
  std::size_t yk = std::size_t(j - FY.Base);
  std::size_t a = std::size_t(i0 - FX.Base), b = std::size_t(i1 - 1 - FX.Base);
  int from = std::min(FX.First[a], FX.First[b]);
  int to = std::max(FX.First[a] + FX.Count[a], FX.First[b] + FX.Count[b]);
  const std::uint32_t rows = std::uint32_t(FY.Count[yk]);
#if defined(__SSE2__)
  if (FX.MaxCount * FY.Count[yk] <= 16) {
    average_row_small(j, i0, i1, from, to, AOut);
    return;
  }
#endif
  // Channel sums per source column over the rows, then over each span of columns; 64 bits, as a
  // whole image may be averaged into one pixel.
  FTotals.assign(std::size_t(to - from) * 4, 0);
  for (int y = FY.First[yk], end = y + FY.Count[yk]; y < end; ++y) {
    const std::uint32_t* row = FSource.Row(y) + from;
    std::uint64_t* sum = FTotals.data();
    for (int x = 0; x < to - from; ++x, sum += 4) {
      std::uint32_t p = row[x];
      sum[0] += p & 0xFF;
      sum[1] += (p >> 8) & 0xFF;
      sum[2] += (p >> 16) & 0xFF;
      sum[3] += p >> 24;
    }
  }
  std::uint64_t lastCount = 0, reciprocal = 0;
  for (int i = i0; i < i1; ++i) {
    std::size_t k = std::size_t(i - FX.Base);
    const std::uint64_t* s = FTotals.data() + std::size_t(FX.First[k] - from) * 4;
    std::uint64_t total[4] = {0, 0, 0, 0};
    for (int x = 0; x < FX.Count[k]; ++x, s += 4)
      for (int c = 0; c < 4; ++c) total[c] += s[c];
    // Each channel's sum divided by the pixel count, rounded to nearest. Up to 65536 pixels a
    // multiply by the rounded-up 2^40 / count divides exactly: the error stays below one part in
    // the count for sums up to 256 times it.
    std::uint64_t count = std::uint64_t(FX.Count[k]) * rows;
    std::uint32_t p = 0;
    if (count != lastCount) {
      lastCount = count;
      reciprocal = ((std::uint64_t(1) << 40) + count - 1) / count;
    }
    for (int c = 0; c < 4; ++c) {
      std::uint64_t n = total[c] + count / 2;
      std::uint32_t q = count <= 65536 ? std::uint32_t((n * reciprocal) >> 40) : std::uint32_t(n / count);
      p |= q << (8 * c);
    }
    AOut[i - i0] = p;
  }
}

#if defined(__SSE2__)
// Up to 16 pixels per average, eight 16-bit lanes hold two pixels' channel sums, and the rounded
// division is a multiply: (2 (sum + count / 2) * ceil(2^15 / count)) >> 16 is exact for every sum
// of up to 16 bytes (checked for each count from 1 to 16).
void Resampler::average_row_small(int j, int i0, int i1, int AFrom, int ATo, std::uint32_t* AOut) {
  std::size_t yk = std::size_t(j - FY.Base);
  const int rows = FY.Count[yk], width = ATo - AFrom;
  const std::uint32_t* row[16];
  for (int r = 0; r < rows; ++r) row[r] = FSource.Row(FY.First[yk] + r);
  const __m128i zero = _mm_setzero_si128();
  int i = i0;
  if (FX.Pairs) {
    // Two source columns per destination pixel, in order: sums straight from the source rows,
    // two destination pixels from each 16 bytes.
    const int count = 2 * rows;
    const __m128i half = _mm_set1_epi16(short(count / 2));
    const __m128i reciprocal = _mm_set1_epi16(short((32768 + count - 1) / count));
    for (int x = FX.First[std::size_t(i0 - FX.Base)]; i + 2 <= i1; i += 2, x += 4) {
      __m128i lo = zero, hi = zero;
      for (int r = 0; r < rows; ++r) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row[r] + x));
        lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(v, zero));
        hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(v, zero));
      }
      __m128i n = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi)), half);
      __m128i q = _mm_mulhi_epu16(_mm_add_epi16(n, n), reciprocal);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(AOut + (i - i0)), _mm_packus_epi16(q, q));
    }
    if (i == i1) return;
  }
  // Column sums over the rows, four 16-bit channels per column, with room for a 16-byte load at
  // the last column.
  FSums16.resize(std::size_t(width + 2) * 4);
  std::uint16_t* sums = FSums16.data();
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    __m128i lo = zero, hi = zero;
    for (int r = 0; r < rows; ++r) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row[r] + AFrom + x));
      lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(v, zero));
      hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(v, zero));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * x), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * x + 8), hi);
  }
  for (; x < width; ++x) {
    std::uint16_t* out = sums + 4 * x;
    out[0] = out[1] = out[2] = out[3] = 0;
    for (int r = 0; r < rows; ++r) {
      std::uint32_t p = row[r][AFrom + x];
      for (int c = 0; c < 4; ++c) out[c] = std::uint16_t(out[c] + ((p >> (8 * c)) & 0xFF));
    }
  }
  auto load8 = [](const void* AWhere) { return _mm_loadl_epi64(static_cast<const __m128i*>(AWhere)); };
  auto divisor = [](int ACount, __m128i& AHalf, __m128i& AReciprocal) {
    AHalf = _mm_set1_epi16(short(ACount / 2));
    AReciprocal = _mm_set1_epi16(short((32768 + ACount - 1) / ACount));
  };
  if (FX.MaxCount <= 2) {
    // One or two columns per pixel: both loaded, the second masked off where not wanted, and the
    // divisors of the four pairs of counts made once.
    const __m128i keep[3] = {zero, _mm_set_epi32(0, 0, -1, -1), _mm_set1_epi32(-1)};
    __m128i half[4], reciprocal[4], h1, r1, h2, r2;
    divisor(rows, h1, r1);
    divisor(2 * rows, h2, r2);
    for (int c = 0; c < 4; ++c) {
      half[c] = _mm_unpacklo_epi64(c & 2 ? h2 : h1, c & 1 ? h2 : h1);
      reciprocal[c] = _mm_unpacklo_epi64(c & 2 ? r2 : r1, c & 1 ? r2 : r1);
    }
    const int* first = FX.First.data() + (i - FX.Base);
    const int* count = FX.Count.data() + (i - FX.Base);
    std::uint32_t* out = AOut + (i - i0);
    auto columns = [&](int k) {
      return _mm_and_si128(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + std::size_t(first[k] - AFrom) * 4)),
          keep[count[k]]);
    };
    auto average = [&](__m128i a, __m128i b, int ACombo) {
      __m128i n =
          _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)), half[ACombo]);
      return _mm_packus_epi16(_mm_mulhi_epu16(_mm_add_epi16(n, n), reciprocal[ACombo]), zero);
    };
    const int n = i1 - i;
    int k = 0;
    for (; k + 2 <= n; k += 2)
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k),
                       average(columns(k), columns(k + 1), count[k] * 2 + count[k + 1] - 3));
    if (k < n) out[k] = std::uint32_t(_mm_cvtsi128_si32(average(columns(k), zero, count[k] * 2 - 2)));
    return;
  }
  int lastCount = 0;
  __m128i half = zero, reciprocal = zero;
  for (; i < i1; ++i) {
    std::size_t k = std::size_t(i - FX.Base);
    const std::uint16_t* s = sums + std::size_t(FX.First[k] - AFrom) * 4;
    __m128i t = load8(s);
    for (int c = 1; c < FX.Count[k]; ++c) t = _mm_add_epi16(t, load8(s + 4 * c));
    int count = FX.Count[k] * rows;
    if (count != lastCount) {
      lastCount = count;
      divisor(count, half, reciprocal);
    }
    __m128i n = _mm_add_epi16(t, half);
    __m128i q = _mm_mulhi_epu16(_mm_add_epi16(n, n), reciprocal);
    AOut[i - i0] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(q, q)));
  }
}
#endif

void resample(const Surface& ASource, int sx, int sy, int sw, int sh, int AW, int AH, int AMode,
              std::vector<std::uint32_t>& AOut, std::vector<std::uint8_t>& AValid, bool AMonoSource,
              const RECT& ASub) {
  int subW = std::max(0, int(ASub.right - ASub.left)), subH = std::max(0, int(ASub.bottom - ASub.top));
  AOut.assign(std::size_t(subW) * subH, 0);
  AValid.assign(std::size_t(subW) * subH, 0);
  Resampler sampler(ASource, sx, sy, sw, sh, AW, AH, AMode, AMonoSource, ASub);
  if (sampler.Empty()) return;
  const RECT& d = sampler.Drawn();
  for (int j = d.top; j < d.bottom; ++j) {
    std::size_t at = std::size_t(j - ASub.top) * subW + std::size_t(d.left - ASub.left);
    sampler.Row(j, d.left, d.right, AOut.data() + at);
    std::fill_n(AValid.data() + at, d.right - d.left, std::uint8_t(1));
  }
}

} // namespace kx::gdi::detail
