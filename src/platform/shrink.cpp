#include "platform/shrink.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KELTO_SHRINK_SSE2 1
#endif

namespace kelto {
namespace {

// The source pixels that make up each target pixel along one axis, when size source
// pixels shrink to count target pixels: target pixel d covers [d, d + 1) * size / count of
// the source, and each source pixel weighs by how much of it lies in that span (in units
// of 1 / count, so the weights of one target pixel add up to size).
struct AxisTaps {
  std::vector<std::int32_t> start;   // first tap of target pixel d; start[count] ends the last
  std::vector<std::int32_t> source;  // source pixel of each tap
  std::vector<std::uint32_t> weight;
};

AxisTaps ShrinkTaps(std::int32_t size, std::int32_t count) {
  AxisTaps taps;
  taps.start.reserve(static_cast<std::size_t>(count) + 1);
  // Every source pixel is a tap of one target pixel, or of two where it straddles them.
  const auto most = static_cast<std::size_t>(size) + static_cast<std::size_t>(count);
  taps.source.reserve(most);
  taps.weight.reserve(most);
  const std::int64_t n = count;
  for (std::int64_t d = 0; d < count; ++d) {
    taps.start.push_back(static_cast<std::int32_t>(taps.source.size()));
    const std::int64_t lo = d * size;
    const std::int64_t hi = (d + 1) * size;
    for (std::int64_t i = lo / n; i * n < hi; ++i) {
      const std::int64_t overlap = std::min((i + 1) * n, hi) - std::max(i * n, lo);
      if (overlap <= 0) continue;
      taps.source.push_back(static_cast<std::int32_t>(i));
      taps.weight.push_back(static_cast<std::uint32_t>(overlap));
    }
  }
  taps.start.push_back(static_cast<std::int32_t>(taps.source.size()));
  return taps;
}

// One source row shrunk across to channel averages in 1/256 steps (red, green, blue for
// each target pixel), reading the channels where the source format keeps them: Bytes a
// pixel, red at byte Red and blue at byte Blue, green between them.
template <int Bytes, int Red, int Blue>
void ShrinkRow(const std::uint8_t* __restrict in, std::uint16_t* __restrict out, std::int32_t width,
               const std::int32_t* __restrict start, const std::uint32_t* __restrict offset,
               const std::uint32_t* __restrict weight, std::uint64_t perRow) {
  constexpr std::uint64_t half = std::uint64_t{1} << 23;
  for (std::int32_t x = 0; x < width; ++x) {
    std::uint32_t r = 0, g = 0, b = 0;
    std::int32_t t = start[x];
    const std::int32_t end = start[x + 1];
    // Most target pixels of a picture shrunk by less than half take two source pixels.
    for (; t + 2 <= end; t += 2) {
      const std::uint8_t* p = in + offset[t];
      const std::uint8_t* q = in + offset[t + 1];
      const std::uint32_t w = weight[t];
      const std::uint32_t v = weight[t + 1];
      r += p[Red] * w + q[Red] * v;
      g += p[1] * w + q[1] * v;
      b += p[Blue] * w + q[Blue] * v;
    }
    if (t < end) {
      const std::uint8_t* p = in + offset[t];
      const std::uint32_t w = weight[t];
      r += p[Red] * w;
      g += p[1] * w;
      b += p[Blue] * w;
    }
    out[3 * x] = static_cast<std::uint16_t>((r * perRow + half) >> 24);
    out[3 * x + 1] = static_cast<std::uint16_t>((g * perRow + half) >> 24);
    out[3 * x + 2] = static_cast<std::uint16_t>((b * perRow + half) >> 24);
  }
}

// One two-colour row shrunk across, its pixels given as 0 or 1, one a byte. The weights of a
// target pixel add up to the source width, so its weight of colour-1 pixels decides it:
// each channel sum is that of colour 0 times the rest plus that of colour 1 times it, the
// very sums the pixels spelled out in 32 bits would give.
void ShrinkTwoColourRow(const std::uint8_t* __restrict bits, std::uint16_t* __restrict out,
                        std::int32_t width, const std::int32_t* __restrict start,
                        const std::int32_t* __restrict source,
                        const std::uint32_t* __restrict weight, std::uint64_t perRow,
                        std::uint32_t sourceWidth, const std::uint32_t (&colours)[2][3]) {
  constexpr std::uint64_t half = std::uint64_t{1} << 23;
  for (std::int32_t x = 0; x < width; ++x) {
    std::uint32_t ones = 0;
    for (std::int32_t t = start[x]; t < start[x + 1]; ++t) ones += bits[source[t]] * weight[t];
    const std::uint32_t zeros = sourceWidth - ones;
    for (int c = 0; c < 3; ++c) {
      const std::uint64_t sum = std::uint64_t{colours[0][c]} * zeros + colours[1][c] * ones;
      out[3 * x + c] = static_cast<std::uint16_t>((sum * perRow + half) >> 24);
    }
  }
}

// The shrinking one channel at a time, for any processor and any size.
QImage AreaAverageByChannel(const QImage& source, std::int32_t width, std::int32_t height) {
  const std::int32_t sw = source.width();
  const std::int32_t sh = source.height();
  const AxisTaps across = ShrinkTaps(sw, width);
  const AxisTaps down = ShrinkTaps(sh, height);
  const bool packed =
      source.format() == QImage::Format_RGB888 || source.format() == QImage::Format_BGR888;
  const bool bgr = source.format() == QImage::Format_BGR888;
  const bool lsb = source.format() == QImage::Format_MonoLSB;
  const bool twoColour = lsb || source.format() == QImage::Format_Mono;
  // The two colours as Qt would spell them out: a table too short gives black and white.
  std::uint32_t colours[2][3] = {{0, 0, 0}, {255, 255, 255}};
  if (twoColour) {
    const QList<QRgb> table = source.colorTable();
    for (int i = 0; i < 2 && i < table.size(); ++i) {
      colours[i][0] = static_cast<std::uint32_t>(qRed(table[i]));
      colours[i][1] = static_cast<std::uint32_t>(qGreen(table[i]));
      colours[i][2] = static_cast<std::uint32_t>(qBlue(table[i]));
    }
  }
  std::vector<std::uint8_t> bits(twoColour ? static_cast<std::size_t>(sw) : 0);
  // The eight pixels of each possible byte, first pixel first.
  std::array<std::array<std::uint8_t, 8>, 256> spell{};
  if (twoColour) {
    for (int b = 0; b < 256; ++b) {
      for (int k = 0; k < 8; ++k) {
        spell[static_cast<std::size_t>(b)][static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(lsb ? b >> k & 1 : b >> (7 - k) & 1);
      }
    }
  }

  // Where each tap's pixel starts in a source row.
  std::vector<std::uint32_t> offsets(across.source.size());
  for (std::size_t t = 0; t < offsets.size(); ++t) {
    offsets[t] = static_cast<std::uint32_t>(across.source[t]) * (packed ? 3u : 4u);
  }
  // Every source row first shrinks across, to channel averages in 1/256 steps; then the
  // columns shrink down. Dividing goes by multiplying with a 32-bit reciprocal.
  const std::uint64_t perRow = ((std::uint64_t{1} << 32) + sw / 2) / static_cast<std::uint64_t>(sw);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint16_t> rows(static_cast<std::size_t>(sh) * stride);
  for (std::int32_t y = 0; y < sh; ++y) {
    const std::uint8_t* in = source.constScanLine(y);
    std::uint16_t* out = rows.data() + static_cast<std::size_t>(y) * stride;
    if (twoColour) {
      // Eight pixels a byte, spelled out through a table of all 256 bytes.
      for (std::int32_t x = 0; x < sw; x += 8) {
        std::memcpy(bits.data() + x, spell[in[x >> 3]].data(),
                    std::min<std::size_t>(8, static_cast<std::size_t>(sw - x)));
      }
      ShrinkTwoColourRow(bits.data(), out, width, across.start.data(), across.source.data(),
                         across.weight.data(), perRow, static_cast<std::uint32_t>(sw), colours);
    } else if (bgr) {
      // BGR888 holds blue, green, red, as a Windows bitmap file does.
      ShrinkRow<3, 2, 0>(in, out, width, across.start.data(), offsets.data(), across.weight.data(),
                         perRow);
    } else if (packed) {
      // RGB888 holds red, green, blue; RGB32 blue, green, red, unused.
      ShrinkRow<3, 0, 2>(in, out, width, across.start.data(), offsets.data(), across.weight.data(),
                         perRow);
    } else {
      ShrinkRow<4, 2, 0>(in, out, width, across.start.data(), offsets.data(), across.weight.data(),
                         perRow);
    }
  }
  QImage result(width, height, QImage::Format_RGB32);
  const std::uint64_t perColumn =
      ((std::uint64_t{1} << 32) + 128 * static_cast<std::uint64_t>(sh)) /
      (256 * static_cast<std::uint64_t>(sh));
  std::vector<std::uint32_t> sums(stride);
  std::vector<std::uint8_t> channels(stride);
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint32_t* __restrict sum = sums.data();
    const auto rowOf = [&](std::int32_t t) {
      return rows.data() +
             static_cast<std::size_t>(down.source[static_cast<std::size_t>(t)]) * stride;
    };
    const auto weightOf = [&](std::int32_t t) { return down.weight[static_cast<std::size_t>(t)]; };
    std::int32_t t = down.start[y];
    const std::int32_t end = down.start[y + 1];
    // The first two source rows together, as most target rows take two.
    if (end - t >= 2) {
      const std::uint16_t* __restrict a = rowOf(t);
      const std::uint16_t* __restrict b = rowOf(t + 1);
      const std::uint32_t wa = weightOf(t);
      const std::uint32_t wb = weightOf(t + 1);
      for (std::size_t i = 0; i < stride; ++i) sum[i] = a[i] * wa + b[i] * wb;
      t += 2;
    } else {
      const std::uint16_t* __restrict a = rowOf(t);
      const std::uint32_t wa = weightOf(t);
      for (std::size_t i = 0; i < stride; ++i) sum[i] = a[i] * wa;
      t += 1;
    }
    for (; t < end; ++t) {
      const std::uint16_t* __restrict a = rowOf(t);
      const std::uint32_t wa = weightOf(t);
      for (std::size_t i = 0; i < stride; ++i) sum[i] += a[i] * wa;
    }
    constexpr std::uint64_t half = std::uint64_t{1} << 31;
    std::uint8_t* __restrict channel = channels.data();
    for (std::size_t i = 0; i < stride; ++i) {
      channel[i] = static_cast<std::uint8_t>(
          std::min<std::uint64_t>(255, (std::uint64_t{sum[i]} * perColumn + half) >> 32));
    }
    auto* out = reinterpret_cast<std::uint32_t*>(result.scanLine(y));
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint8_t* c = channel + 3 * static_cast<std::size_t>(x);
      out[x] = 0xFF000000u | std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2];
    }
  }
  return result;
}

#if KELTO_SHRINK_SSE2
// The same arithmetic four channels at a time, a pixel held as its three colour channels
// and a spare one. Sums are made by multiplying neighbouring pairs of 16-bit values with a
// pair of weights and adding (one instruction for both); the rounding multiplies by the
// same 32-bit reciprocals in 64 bits. The averages across are kept as 16-bit values less
// 32768 (they reach 65280), and the sums down add back 32768 times the weights, which add
// up to the source height.
class FourChannelShrink {
 public:
  // Sizes up to 32767 keep every weight, and every sum down, within the signed ranges the
  // pair products and their sums use; a source one pixel wide has a reciprocal of 2^32.
  static bool Fits(const QImage& source, std::int32_t width, std::int32_t height) {
    constexpr std::int32_t Most = 32767;
    return source.width() >= 2 && source.width() <= Most && source.height() <= Most &&
           width <= Most && height <= Most;
  }

  FourChannelShrink(const QImage& source, std::int32_t width, std::int32_t height)
      : source_(source),
        width_(width),
        height_(height),
        padded_((width + 3) / 4 * 4),
        stride_(static_cast<std::size_t>(padded_) * 4),
        across_(ShrinkTaps(source.width(), width)),
        down_(ShrinkTaps(source.height(), height)) {}

  // Writes the shrunk picture into the RGB32 target with its top-left at (left, top),
  // where it fits whole. halfTurned: the source is the same turned through 180 degrees.
  void Run(bool halfTurned, QImage& target, std::int32_t left, std::int32_t top) {
    const std::int32_t sw = source_.width();
    const std::int32_t sh = source_.height();
    // A picture that is the same turned shrinks to one that is the same turned (the taps of
    // both axes are the same from either end): the upper half of the rows is averaged and
    // the lower half is the upper one turned.
    const std::int32_t rows = halfTurned ? (height_ + 1) / 2 : height_;
    const std::int32_t sourceRows =
        down_.source[static_cast<std::size_t>(down_.start[static_cast<std::size_t>(rows)] - 1)] + 1;
    PlanAcross();
    const auto perRow = static_cast<std::uint32_t>(((std::uint64_t{1} << 32) + sw / 2) / sw);
    // A two-colour picture shrunk to a fraction of its width is averaged across from its
    // bits, a step for each target pixel; one shrunk less is spelled out in 32-bit pixels
    // and averaged two source pixels a step.
    const bool fromBits = source_.depth() == 1 && pairs_ > BitsFromPairs;
    if (fromBits) {
      PlanTwoColours(perRow);
    } else if (source_.depth() == 1) {
      PlanColours();
    }
    // One source row, followed by zero bytes for the pairs that reach past its end (with
    // weight 0). A two-colour row is spelled out in whole bytes, up to seven pixels more;
    // as bits it is followed by eight zero bytes, for reading eight bytes at a time.
    const auto room = static_cast<std::size_t>(std::max(sw + 2 * pairs_ + 2, (sw + 7) / 8 * 8));
    std::vector<std::uint8_t> pixels(room * 4, 0);
    // Every value of it is written before it is read.
    rows_.reset(new std::int16_t[static_cast<std::size_t>(sourceRows) * stride_]);
    // Three bytes a pixel: red first in RGB888, blue first (as in RGB32) in BGR888.
    const bool packed =
        source_.format() == QImage::Format_RGB888 || source_.format() == QImage::Format_BGR888;
    const bool redFirst = source_.format() == QImage::Format_RGB888;
    for (std::int32_t y = 0; y < sourceRows; ++y) {
      std::int16_t* out = rows_.get() + static_cast<std::size_t>(y) * stride_;
      if (fromBits) {
        TwoColourRow(y, pixels.data(), out);
        continue;
      }
      SpellRow(y, pixels.data());
      if (packed) {
        AcrossRowOf<3>(pixels.data(), out, perRow);
      } else {
        AcrossRowOf<4>(pixels.data(), out, perRow);
      }
    }
    std::uint8_t* const bits = target.bits();
    const auto bytesPerLine = static_cast<std::size_t>(target.bytesPerLine());
    const auto rowOf = [&](std::int32_t r) {
      return reinterpret_cast<std::uint32_t*>(bits +
                                              static_cast<std::size_t>(top + r) * bytesPerLine) +
             left;
    };
    const auto perColumn = static_cast<std::uint32_t>(
        ((std::uint64_t{1} << 32) + 128 * static_cast<std::uint64_t>(sh)) /
        (256 * static_cast<std::uint64_t>(sh)));
    std::vector<std::uint32_t> out(static_cast<std::size_t>(padded_));
    for (std::int32_t y = 0; y < rows; ++y) {
      DownRow(y, perColumn, redFirst, out.data());
      std::memcpy(rowOf(y), out.data(), static_cast<std::size_t>(width_) * 4);
    }
    for (std::int32_t y = rows; y < height_; ++y) {
      const auto* from = rowOf(height_ - 1 - y);
      std::reverse_copy(from, from + width_, rowOf(y));
    }
  }

 private:
  // Four 32-bit values as one, to keep them in a vector.
  struct Lanes {
    std::uint32_t v[4];
  };

  static std::int32_t Taps(const AxisTaps& taps, std::int32_t d) {
    return taps.start[static_cast<std::size_t>(d) + 1] - taps.start[static_cast<std::size_t>(d)];
  }

  // The widest target pixel's pairs of source pixels beyond which a two-colour picture is
  // averaged from its bits (where that takes less work).
  static constexpr std::int32_t BitsFromPairs = 2;

  // A two-colour picture averaged from its bits: the weights of a target pixel
  // add up to the source width, so each channel sum is that of colour 0 times the weight of
  // the 0 pixels plus that of colour 1 times the weight of the 1 pixels: the very sums its
  // pixels spelled out would give. Within one target pixel every source pixel but the first
  // and the last lies wholly inside and weighs the target width, so the weight of the 1
  // pixels is the target width times their count, less what the two ends lack of it.
  struct Span {
    std::int32_t first = 0;   // first source pixel
    std::int32_t length = 0;  // source pixels
    std::uint32_t lackFirst = 0;
    std::uint32_t lackLast = 0;
  };

  void PlanTwoColours(std::uint32_t perRow) {
    lsb_ = source_.format() == QImage::Format_MonoLSB;
    // Each channel of colour 0 in the low half of its lane and that of colour 1 in the high.
    const auto colours = Colours();
    for (int k = 0; k < 4; ++k) {
      colourPairs_.v[k] = (colours[0] >> (8 * k) & 0xFF) | (colours[1] >> (8 * k) & 0xFF) << 16;
    }
    const auto n = static_cast<std::uint32_t>(width_);
    spans_.assign(static_cast<std::size_t>(padded_), Span{});
    for (std::int32_t x = 0; x < width_; ++x) {
      const auto start = static_cast<std::size_t>(across_.start[static_cast<std::size_t>(x)]);
      const auto last = static_cast<std::size_t>(across_.start[static_cast<std::size_t>(x) + 1]) - 1;
      Span& span = spans_[static_cast<std::size_t>(x)];
      span.first = across_.source[start];
      span.length = across_.source[last] - span.first + 1;
      // (A span of one source pixel, as in a picture kept at its size, lacks nothing.)
      span.lackFirst = n - across_.weight[start];
      span.lackLast = n - across_.weight[last];
    }
    PlanTwoColourValues(perRow);
  }

  // Source row y of a two-colour picture averaged across into out, from its bits. The
  // averages of rows before it lie just before out.
  void TwoColourRow(std::int32_t y, std::uint8_t* bits, std::int16_t* out) const {
    const std::int32_t sw = source_.width();
    const auto bytes = static_cast<std::size_t>((sw + 7) / 8);
    // Suit symbols and glyphs repeat many rows (a stem, a bar): such a row averages as the
    // one before it.
    if (y > 0 && std::memcmp(source_.constScanLine(y), source_.constScanLine(y - 1), bytes) == 0) {
      std::memcpy(out, out - stride_, stride_ * sizeof(std::int16_t));
      return;
    }
    std::memcpy(bits, source_.constScanLine(y), bytes);
    if (lsb_) {
      for (std::size_t i = 0; i < bytes; ++i) bits[i] = Reversed(bits[i]);
    }
    const auto n = static_cast<std::uint32_t>(width_);
    const auto ones = [&](const Span& span) -> std::uint32_t {
      const auto bitAt = [&](std::int32_t i) -> std::uint32_t {
        return bits[static_cast<std::size_t>(i) >> 3] >> (7 - (i & 7)) & 1;
      };
      const std::int32_t last = span.first + span.length - 1;
      // Eight bytes hold the span from any bit of the first when it is 57 pixels or less.
      if (span.length <= 57) {
        std::uint64_t word = 0;
        std::memcpy(&word, bits + (static_cast<std::size_t>(span.first) >> 3), sizeof word);
        word = __builtin_bswap64(word) << (span.first & 7) >> (64 - span.length);
        const auto count = static_cast<std::uint32_t>(__builtin_popcountll(word));
        return n * count - span.lackFirst * static_cast<std::uint32_t>(word >> (span.length - 1)) -
               span.lackLast * static_cast<std::uint32_t>(word & 1);
      }
      std::uint32_t count = 0;
      for (std::int32_t i = span.first; i <= last; ++i) count += bitAt(i);
      return n * count - span.lackFirst * bitAt(span.first) - span.lackLast * bitAt(last);
    };
    // The four averages of a target pixel depend on the weight of its 1 pixels alone.
    for (std::int32_t x = 0; x < width_; ++x) {
      const std::uint32_t one =
          std::min(ones(spans_[static_cast<std::size_t>(x)]), static_cast<std::uint32_t>(sw));
      std::memcpy(out + 4 * x, &twoColourValues_[one], sizeof(std::uint64_t));
    }
    for (std::int32_t x = width_; x < padded_; ++x) {
      std::memcpy(out + 4 * x, &emptyValues_, sizeof(std::uint64_t));
    }
  }

  // The four averages across, as TwoColourRow stores them, for every weight of 1 pixels a
  // target pixel can have (from 0 to the source width, the sum of its weights), and those
  // of the pixels past the target's width (no weight at all).
  void PlanTwoColourValues(std::uint32_t perRow) {
    const std::int32_t sw = source_.width();
    const __m128i colours = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&colourPairs_));
    const __m128i reciprocal = _mm_set1_epi32(static_cast<int>(perRow));
    const __m128i half = _mm_set1_epi64x(std::int64_t{1} << 23);
    const __m128i bias = _mm_set1_epi32(32768);
    const auto values = [&](__m128i sums) {
      const __m128i v = _mm_sub_epi32(Round<24>(sums, reciprocal, half), bias);
      return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packs_epi32(v, v)));
    };
    twoColourValues_.resize(static_cast<std::size_t>(sw) + 1);
    for (std::int32_t one = 0; one <= sw; ++one) {
      const auto zero = static_cast<std::uint32_t>(sw - one);
      twoColourValues_[static_cast<std::size_t>(one)] = values(_mm_madd_epi16(
          colours, _mm_set1_epi32(static_cast<int>(zero | static_cast<std::uint32_t>(one) << 16))));
    }
    emptyValues_ = values(_mm_setzero_si128());
  }

  static std::uint8_t Reversed(std::uint8_t byte) {
    byte = static_cast<std::uint8_t>((byte & 0xF0) >> 4 | (byte & 0x0F) << 4);
    byte = static_cast<std::uint8_t>((byte & 0xCC) >> 2 | (byte & 0x33) << 2);
    return static_cast<std::uint8_t>((byte & 0xAA) >> 1 | (byte & 0x55) << 1);
  }

  // The two colours of a two-colour picture as Qt would spell them out (a table too short
  // gives black and white).
  std::array<std::uint32_t, 2> Colours() const {
    std::array<std::uint32_t, 2> colours = {0x000000, 0xFFFFFF};
    const QList<QRgb> table = source_.colorTable();
    for (int i = 0; i < 2 && i < table.size(); ++i) colours[i] = table[i] & 0xFFFFFF;
    return colours;
  }

  // A two-colour picture is spelled out four pixels at a time, through the sixteen ways
  // four bits can fall, in its two colours.
  void PlanColours() {
    lsb_ = source_.format() == QImage::Format_MonoLSB;
    const auto colours = Colours();
    for (unsigned n = 0; n < 16; ++n) {
      for (unsigned k = 0; k < 4; ++k) fours_[n][k] = colours[(lsb_ ? n >> k : n >> (3 - k)) & 1];
    }
  }

  // For each target pixel, its first source pixel and its weights in pairs (the first
  // weight of a pair in the low half), as many pairs for every pixel as the widest needs.
  void PlanAcross() {
    std::int32_t most = 1;
    for (std::int32_t x = 0; x < width_; ++x) most = std::max(most, Taps(across_, x));
    pairs_ = (most + 1) / 2;
    first_.assign(static_cast<std::size_t>(padded_), 0);
    weights_.assign(static_cast<std::size_t>(padded_ * pairs_), Lanes{});
    for (std::int32_t x = 0; x < width_; ++x) {
      const std::int32_t start = across_.start[static_cast<std::size_t>(x)];
      first_[static_cast<std::size_t>(x)] = across_.source[static_cast<std::size_t>(start)];
      for (std::int32_t k = 0; k < Taps(across_, x); ++k) {
        const std::uint32_t w = across_.weight[static_cast<std::size_t>(start + k)];
        Lanes& pair = weights_[static_cast<std::size_t>(x * pairs_ + k / 2)];
        for (std::uint32_t& lane : pair.v) lane |= k % 2 == 0 ? w : w << 16;
      }
    }
  }

  // Source row y in the form it is averaged from: RGB888 as it is (red, green, blue), any
  // other form as 32-bit pixels (blue in the low byte).
  void SpellRow(std::int32_t y, std::uint8_t* out) const {
    const std::int32_t sw = source_.width();
    const std::uint8_t* in = source_.constScanLine(y);
    switch (source_.format()) {
      case QImage::Format_RGB888:
      case QImage::Format_BGR888:
        std::memcpy(out, in, static_cast<std::size_t>(sw) * 3);
        break;
      case QImage::Format_Mono:
      case QImage::Format_MonoLSB: {
        auto* pixels = reinterpret_cast<std::uint32_t*>(out);
        const std::int32_t bytes = (sw + 7) / 8;
        for (std::int32_t i = 0; i < bytes; ++i) {
          const unsigned byte = in[i];
          std::memcpy(pixels + 8 * i, fours_[lsb_ ? byte & 15 : byte >> 4], sizeof fours_[0]);
          std::memcpy(pixels + 8 * i + 4, fours_[lsb_ ? byte >> 4 : byte & 15], sizeof fours_[0]);
        }
        // The bits of the last byte past the picture's edge are not its pixels.
        std::memset(pixels + sw, 0, static_cast<std::size_t>(bytes * 8 - sw) * 4);
        break;
      }
      default:
        std::memcpy(out, in, static_cast<std::size_t>(sw) * 4);
        break;
    }
  }

  // (sums * reciprocal + half) >> shift for four 32-bit sums, in 64 bits.
  template <int Shift>
  static __m128i Round(__m128i sums, __m128i reciprocal, __m128i half) {
    const __m128i even = _mm_mul_epu32(sums, reciprocal);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(sums, 32), reciprocal);
    return _mm_or_si128(_mm_srli_epi64(_mm_add_epi64(even, half), Shift),
                        _mm_slli_epi64(_mm_srli_epi64(_mm_add_epi64(odd, half), Shift), 32));
  }

  static __m128i Load32(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return _mm_cvtsi32_si128(v);
  }

  // The channel sums of target pixel x of a row of Bytes a pixel: its source pixels two
  // at a time, each channel of the one beside the same channel of the other.
  // (Pairs of them, or pairs_ when Pairs is 0).
  template <int Bytes, int Pairs>
  __m128i AcrossSums(const std::uint8_t* row, std::int32_t x) const {
    const std::int32_t pairs = Pairs > 0 ? Pairs : pairs_;
    const __m128i zero = _mm_setzero_si128();
    const std::uint8_t* from =
        row + static_cast<std::size_t>(first_[static_cast<std::size_t>(x)]) * Bytes;
    const Lanes* weights = weights_.data() + static_cast<std::size_t>(x * pairs);
    __m128i sums = zero;
    for (std::int32_t k = 0; k < pairs; ++k, from += 2 * Bytes) {
      const __m128i paired =
          _mm_unpacklo_epi8(_mm_unpacklo_epi8(Load32(from), Load32(from + Bytes)), zero);
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + k));
      sums = _mm_add_epi32(sums, _mm_madd_epi16(paired, w));
    }
    return sums;
  }

  template <int Bytes>
  void AcrossRowOf(const std::uint8_t* row, std::int16_t* out, std::uint32_t perRow) const {
    switch (pairs_) {
      case 1:
        return AcrossRow<Bytes, 1>(row, out, perRow);
      case 2:
        return AcrossRow<Bytes, 2>(row, out, perRow);
      case 3:
        return AcrossRow<Bytes, 3>(row, out, perRow);
      default:
        return AcrossRow<Bytes, 0>(row, out, perRow);
    }
  }

  template <int Bytes, int Pairs>
  void AcrossRow(const std::uint8_t* row, std::int16_t* out, std::uint32_t perRow) const {
    const __m128i reciprocal = _mm_set1_epi32(static_cast<int>(perRow));
    const __m128i half = _mm_set1_epi64x(std::int64_t{1} << 23);
    const __m128i bias = _mm_set1_epi32(32768);
    for (std::int32_t x = 0; x < padded_; x += 2) {
      const __m128i a =
          _mm_sub_epi32(Round<24>(AcrossSums<Bytes, Pairs>(row, x), reciprocal, half), bias);
      const __m128i b =
          _mm_sub_epi32(Round<24>(AcrossSums<Bytes, Pairs>(row, x + 1), reciprocal, half), bias);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packs_epi32(a, b));
    }
  }

  // Target row y: the averaged rows under it, two at a time, rounded to bytes; the first
  // and third channels change places when they came as red, green, blue.
  void DownRow(std::int32_t y, std::uint32_t perColumn, bool redFirst, std::uint32_t* out) {
    const std::int32_t start = down_.start[static_cast<std::size_t>(y)];
    const std::int32_t taps = Taps(down_, y);
    const auto pairs = static_cast<std::size_t>((taps + 1) / 2);
    // Each pair: its two rows (the first again, with weight 0, for an odd count) and weights.
    pairA_.resize(pairs);
    pairB_.resize(pairs);
    pairWeights_.resize(pairs);
    for (std::size_t k = 0; k < pairs; ++k) {
      const auto t = static_cast<std::size_t>(start) + 2 * k;
      const bool two = static_cast<std::int32_t>(2 * k + 1) < taps;
      pairA_[k] = RowAt(down_.source[t]);
      pairB_[k] = two ? RowAt(down_.source[t + 1]) : pairA_[k];
      pairWeights_[k] = down_.weight[t] | (two ? down_.weight[t + 1] << 16 : 0);
    }
    const __m128i unbias = _mm_set1_epi32(32768 * source_.height());
    const __m128i reciprocal = _mm_set1_epi32(static_cast<int>(perColumn));
    const __m128i half = _mm_set1_epi64x(std::int64_t{1} << 31);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i middle = _mm_set1_epi32(0x0000FF00);
    const __m128i low = _mm_set1_epi32(0x000000FF);
    // Four pixels (sixteen channels) a step.
    for (std::size_t i = 0; i < stride_; i += 16) {
      __m128i sums[4] = {unbias, unbias, unbias, unbias};
      for (std::size_t k = 0; k < pairs; ++k) {
        const __m128i w = _mm_set1_epi32(static_cast<int>(pairWeights_[k]));
        for (std::size_t h = 0; h < 2; ++h) {
          const __m128i va =
              _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairA_[k] + i + 8 * h));
          const __m128i vb =
              _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairB_[k] + i + 8 * h));
          sums[2 * h] = _mm_add_epi32(sums[2 * h], _mm_madd_epi16(_mm_unpacklo_epi16(va, vb), w));
          sums[2 * h + 1] =
              _mm_add_epi32(sums[2 * h + 1], _mm_madd_epi16(_mm_unpackhi_epi16(va, vb), w));
        }
      }
      __m128i channels[4];
      for (int q = 0; q < 4; ++q) channels[q] = Round<32>(sums[q], reciprocal, half);
      // Bytes, at most 255, of the four pixels; the spare channel becomes opaque.
      __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(channels[0], channels[1]),
                                       _mm_packs_epi32(channels[2], channels[3]));
      if (redFirst) {
        bytes = _mm_or_si128(_mm_and_si128(bytes, middle),
                             _mm_or_si128(_mm_and_si128(_mm_srli_epi32(bytes, 16), low),
                                          _mm_slli_epi32(_mm_and_si128(bytes, low), 16)));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i / 4), _mm_or_si128(bytes, opaque));
    }
  }

  const std::int16_t* RowAt(std::int32_t y) const {
    return rows_.get() + static_cast<std::size_t>(y) * stride_;
  }

  const QImage& source_;
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t padded_;  // the width rounded up to whole steps of four pixels
  std::size_t stride_;   // values of a row averaged across: four a pixel
  AxisTaps across_;
  AxisTaps down_;
  std::int32_t pairs_ = 1;
  bool lsb_ = false;
  std::uint32_t fours_[16][4] = {};
  Lanes colourPairs_{};
  std::vector<Span> spans_;
  std::vector<std::uint64_t> twoColourValues_;
  std::uint64_t emptyValues_ = 0;
  std::vector<std::int32_t> first_;
  std::vector<Lanes> weights_;
  std::unique_ptr<std::int16_t[]> rows_;
  std::vector<const std::int16_t*> pairA_;
  std::vector<const std::int16_t*> pairB_;
  std::vector<std::uint32_t> pairWeights_;
};
#endif

}  // namespace

namespace {

// Each upper row of an image of Bytes a pixel against its lower counterpart turned round.
template <std::size_t Bytes>
bool RowsMatchTurned(const QImage& image) {
  const std::int32_t h = image.height();
  const std::int32_t w = image.width();
  const std::size_t length = Bytes * static_cast<std::size_t>(w);
  std::vector<std::uint8_t> turned(length);
  for (std::int32_t y = 0; y <= (h - 1) / 2; ++y) {
    const std::uint8_t* bottom = image.constScanLine(h - 1 - y);
    std::uint8_t* to = turned.data() + length;
    for (std::int32_t x = 0; x < w; ++x, bottom += Bytes) {
      to -= Bytes;
      std::memcpy(to, bottom, Bytes);
    }
    if (std::memcmp(image.constScanLine(y), turned.data(), length) != 0) return false;
  }
  return true;
}

}  // namespace

bool IsHalfTurnSymmetric(const QImage& image) {
  if (image.isNull()) return false;
  if (image.depth() == 24) return RowsMatchTurned<3>(image);
  if (image.depth() == 32) return RowsMatchTurned<4>(image);
  return false;
}

#if KELTO_SHRINK_SSE2
namespace {
// With GCC the shrinking is compiled twice, all of it in one function: once for any x86-64
// processor and once for those with AVX2, whose three-operand forms of the same
// instructions save the copies between registers; the loader picks the one the processor
// runs. Same source, same arithmetic, same pixels.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::flatten, gnu::target_clones("avx2", "default")]]
#endif
void ShrinkFourChannels(const QImage& source, std::int32_t width, std::int32_t height,
                        bool halfTurned, QImage& target, std::int32_t left, std::int32_t top) {
  FourChannelShrink(source, width, height).Run(halfTurned, target, left, top);
}
}  // namespace
#endif

void AreaAverageInto(const QImage& source, std::int32_t width, std::int32_t height, bool halfTurned,
                     QImage& target, std::int32_t left, std::int32_t top) {
#if KELTO_SHRINK_SSE2
  if (FourChannelShrink::Fits(source, width, height)) {
    ShrinkFourChannels(source, width, height, halfTurned, target, left, top);
    return;
  }
#endif
  (void)halfTurned;
  const QImage shrunk = AreaAverageByChannel(source, width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    std::memcpy(target.scanLine(top + y) + static_cast<std::size_t>(left) * 4,
                shrunk.constScanLine(y), static_cast<std::size_t>(width) * 4);
  }
}

QImage AreaAverage(const QImage& source, std::int32_t width, std::int32_t height, bool halfTurned) {
  QImage shrunk(width, height, QImage::Format_RGB32);
  AreaAverageInto(source, width, height, halfTurned, shrunk, 0, 0);
  return shrunk;
}

}  // namespace kelto
