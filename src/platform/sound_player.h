// Plays PCM sounds one at a time on a worker thread, on a SoundOutput.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/sound.h"
#include "platform/sound_output.h"

namespace kelto {

// The engine under the sound service. Every play or stop request ends what plays now;
// the worker thread notices within one small write. A stream that cannot be opened marks
// the server missing for the player's life, after which plays return at once.
class SoundPlayer {
 public:
  // margin is how much longer than the sound itself a Sync play may wait for the server.
  explicit SoundPlayer(std::unique_ptr<SoundOutput> output, std::uint32_t syncMarginMs = 1000);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // See PlaySoundResource; wave is copied, so the caller's buffer may go at once.
  bool Play(std::span<const std::uint8_t> wave, SoundMode mode);
  void Stop();
  // Blocks until nothing is queued or playing.
  void WaitUntilIdle();
  bool ServerMissing() const;

 private:
  struct Job {
    PcmFormat format;
    std::vector<std::uint8_t> frames;
    std::uint32_t durationMs = 0;
    SoundMode mode = SoundMode::Async;
    std::uint64_t generation = 0;
  };

  void Work();
  bool PlayJob(const Job& job);
  bool Cancelled(std::uint64_t generation) const;  // with mutex_ held

  std::unique_ptr<SoundOutput> output_;
  const std::uint32_t syncMarginMs_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Job> pending_;
  std::uint64_t generation_ = 0;
  std::uint64_t finishedGeneration_ = 0;
  bool finishedResult_ = false;
  bool busy_ = false;
  bool missing_ = false;
  bool quit_ = false;
  std::thread worker_;
};

}  // namespace kelto
