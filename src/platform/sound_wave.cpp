#include "platform/sound_wave.h"

#include <cstring>

namespace kelto {
namespace {

constexpr std::uint32_t kMaxRate = 384000;
constexpr std::uint16_t kFormatPcm = 1;

std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool TagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::uint32_t WaveData::DurationMs() const {
  if (format.rate == 0) return 0;
  const std::uint64_t ms =
      (static_cast<std::uint64_t>(FrameCount()) * 1000 + format.rate - 1) / format.rate;
  return static_cast<std::uint32_t>(ms);
}

std::optional<WaveData> ParseWave(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) return {};
  // The RIFF size counts everything after its own field; a file cut short is bad data,
  // bytes after the RIFF chunk are not ours and are ignored.
  const std::uint64_t riffEnd = static_cast<std::uint64_t>(ReadU32(bytes, 4)) + 8;
  if (riffEnd > bytes.size()) return {};
  const auto riff = bytes.first(static_cast<std::size_t>(riffEnd));

  std::optional<PcmFormat> format;
  std::size_t at = 12;
  while (riff.size() - at >= 8) {
    const std::uint32_t size = ReadU32(riff, at + 4);
    const std::size_t body = at + 8;
    if (size > riff.size() - body) return {};
    if (TagIs(riff, at, "fmt ")) {
      if (size < 16) return {};
      PcmFormat f;
      const std::uint16_t tag = ReadU16(riff, body);
      f.channels = ReadU16(riff, body + 2);
      f.rate = ReadU32(riff, body + 4);
      const std::uint16_t blockAlign = ReadU16(riff, body + 12);
      f.bits = ReadU16(riff, body + 14);
      if (tag != kFormatPcm || (f.channels != 1 && f.channels != 2) ||
          (f.bits != 8 && f.bits != 16) || f.rate == 0 || f.rate > kMaxRate ||
          blockAlign != f.FrameBytes()) {
        return {};
      }
      format = f;
    } else if (TagIs(riff, at, "data")) {
      if (!format) return {};
      const std::size_t whole = size - size % format->FrameBytes();
      return WaveData{*format, riff.subspan(body, whole)};
    }
    // Chunks are padded to an even length; a missing pad byte at the very end is tolerated.
    at = body + size + (size & 1u);
    if (at > riff.size()) break;
  }
  return {};
}

}  // namespace kelto
