// Reading RIFF WAVE data held in memory: the PCM format and the sample bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kelto {

// The layout of uncompressed PCM frames: rate, channel count and bits per sample.
struct PcmFormat {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0;
  std::uint16_t bits = 0;

  std::uint32_t FrameBytes() const { return static_cast<std::uint32_t>(channels) * (bits / 8u); }
  friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

// A playable WAVE: its format and its whole frames (8-bit unsigned or 16-bit signed
// little-endian samples, channels interleaved). The bytes belong to the caller's buffer.
struct WaveData {
  PcmFormat format;
  std::span<const std::uint8_t> frames;

  std::uint32_t FrameCount() const {
    return static_cast<std::uint32_t>(frames.size() / format.FrameBytes());
  }
  // How long the frames play, in milliseconds, rounded up.
  std::uint32_t DurationMs() const;
};

// Parses a RIFF WAVE of PCM, 8 or 16 bits, mono or stereo, at 1 Hz to 384 kHz. Anything
// else (another encoding, a truncated chunk, a missing "fmt " or "data" chunk) answers
// nothing, so that bad data plays nothing. A trailing partial frame is dropped.
std::optional<WaveData> ParseWave(std::span<const std::uint8_t> bytes);

}  // namespace kelto
