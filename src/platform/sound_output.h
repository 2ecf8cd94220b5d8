// Where the sound service sends PCM: a sound server connection per played sound. The
// service owns the timing and stopping; an output only moves bytes, so another platform
// (or a test) can bring its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/sound_wave.h"

namespace kelto {

// One open playback stream of a fixed PCM format. Closing it (destroying it) stops what
// it still holds at once. Its calls are made from one thread at a time.
class SoundStream {
 public:
  virtual ~SoundStream() = default;
  // Queues bytes (whole frames), blocking while the server's buffer is full.
  virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
  // Blocks until the server has played everything queued.
  virtual bool Drain() = 0;
  // Microseconds until the last queued frame has been heard; 0 when unknown.
  virtual std::uint64_t LatencyUs() = 0;
};

// A source of playback streams.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // A stream for format, or none when no sound server can be reached. totalBytes is the
  // size of the whole sound, so the output can start playing even a sound shorter than
  // its usual buffering.
  virtual std::unique_ptr<SoundStream> Open(const PcmFormat& format, std::size_t totalBytes) = 0;
};

// The desktop's sound server through PulseAudio's simple API (PipeWire serves it too).
std::unique_ptr<SoundOutput> MakePulseSoundOutput();

}  // namespace kelto
