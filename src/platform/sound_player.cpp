#include "platform/sound_player.h"

#include <algorithm>
#include <chrono>

namespace kelto {
namespace {

// Sounds are written in slices this long, so a stop is noticed between two of them.
constexpr std::uint32_t kSliceMs = 10;

}  // namespace

SoundPlayer::SoundPlayer(std::unique_ptr<SoundOutput> output, std::uint32_t syncMarginMs)
    : output_(std::move(output)), syncMarginMs_(syncMarginMs), worker_([this] { Work(); }) {}

SoundPlayer::~SoundPlayer() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    pending_.reset();
  }
  changed_.notify_all();
  worker_.join();
}

bool SoundPlayer::Play(std::span<const std::uint8_t> wave, SoundMode mode) {
  const std::optional<WaveData> parsed = ParseWave(wave);
  std::unique_lock lock(mutex_);
  // Any request ends what plays now, a bad one included.
  ++generation_;
  pending_.reset();
  if (!parsed || missing_) {
    changed_.notify_all();
    return false;
  }
  if (parsed->frames.empty()) {
    changed_.notify_all();
    return true;
  }
  Job job;
  job.format = parsed->format;
  job.frames.assign(parsed->frames.begin(), parsed->frames.end());
  job.durationMs = parsed->DurationMs();
  job.mode = mode;
  job.generation = generation_;
  pending_ = std::move(job);
  changed_.notify_all();
  if (mode == SoundMode::Async) return true;

  const std::uint64_t mine = generation_;
  const auto bound = std::chrono::milliseconds(parsed->DurationMs() + syncMarginMs_);
  const bool done = changed_.wait_for(lock, bound, [&] { return finishedGeneration_ >= mine; });
  if (!done) {
    // The server did not answer in time: give up on this sound and let the caller go on.
    ++generation_;
    if (pending_ && pending_->generation == mine) pending_.reset();
    changed_.notify_all();
    return false;
  }
  return finishedGeneration_ == mine && finishedResult_;
}

void SoundPlayer::Stop() {
  {
    std::lock_guard lock(mutex_);
    ++generation_;
    pending_.reset();
  }
  changed_.notify_all();
}

void SoundPlayer::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !busy_ && !pending_; });
}

bool SoundPlayer::ServerMissing() const {
  std::lock_guard lock(mutex_);
  return missing_;
}

bool SoundPlayer::Cancelled(std::uint64_t generation) const {
  return quit_ || generation_ != generation;
}

void SoundPlayer::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return quit_ || pending_.has_value(); });
    if (quit_) return;
    const Job job = std::move(*pending_);
    pending_.reset();
    busy_ = true;
    lock.unlock();
    const bool ok = PlayJob(job);
    lock.lock();
    busy_ = false;
    finishedGeneration_ = job.generation;
    finishedResult_ = ok;
    changed_.notify_all();
  }
}

bool SoundPlayer::PlayJob(const Job& job) {
  std::unique_ptr<SoundStream> stream = output_->Open(job.format, job.frames.size());
  if (!stream) {
    std::lock_guard lock(mutex_);
    missing_ = true;
    return false;
  }
  const std::size_t frameBytes = job.format.FrameBytes();
  const std::size_t slice =
      std::max<std::size_t>(1, std::size_t{job.format.rate} * kSliceMs / 1000) * frameBytes;
  for (std::size_t at = 0; at < job.frames.size(); at += slice) {
    {
      std::lock_guard lock(mutex_);
      if (Cancelled(job.generation)) return false;
    }
    const std::size_t n = std::min(slice, job.frames.size() - at);
    if (!stream->Write(job.frames.data() + at, n)) return false;
  }
  if (job.mode == SoundMode::Sync) {
    const bool drained = stream->Drain();
    std::lock_guard lock(mutex_);
    return drained && !Cancelled(job.generation);
  }
  // Closing the stream would cut off what the server still holds: keep it open until the
  // server reports it heard, or until the next request. Polling the latency is a drain
  // that a stop can interrupt.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(job.durationMs + syncMarginMs_);
  for (;;) {
    const std::uint64_t us = stream->LatencyUs();
    const auto step = us == 0
                          ? std::chrono::microseconds(kSliceMs * 1000)
                          : std::chrono::microseconds(std::min<std::uint64_t>(us, kSliceMs * 1000));
    std::unique_lock lock(mutex_);
    const bool stopped = changed_.wait_for(lock, step, [&] { return Cancelled(job.generation); });
    if (stopped || us == 0 || std::chrono::steady_clock::now() >= deadline) break;
  }
  stream.reset();
  return true;
}

}  // namespace kelto
