/*
 * Keeps a search's account of positions, memory and processor time, and records a cutoff when one
 * runs out. Visit comes here at every 1024th position, so a limit of 1500 is noticed at 2048.
 * Memory is checked at each request.
 */
#include "solver/search.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace kelto::solver {

double ThreadMilliseconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) {
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }
#endif
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double, std::milli>(since).count();
}

// Build it on the searching thread: the start is read from that thread's own clock.
Budget::Budget(const Limits& limits, const std::atomic<bool>* stop)
    : limits_(limits), stop_(stop), start_(ThreadMilliseconds()) {}

bool Budget::Take(std::uint64_t bytes) {
  if (TryTake(bytes)) return true;
  cutoff_ = Cutoff::Memory;
  return false;
}

bool Budget::TryTake(std::uint64_t bytes) {
  // A limit of 0 means none; a refusal leaves the count unchanged.
  if (limits_.bytes != 0 && held_ + bytes > limits_.bytes) return false;
  held_ += bytes;
  if (held_ > peak_) peak_ = held_;
  return true;
}

bool Budget::Check() {
  if (cutoff_ != Cutoff::None) return false;
  // A held search sleeps here, but a stop request still gets through.
  while (limits_.hold != nullptr && limits_.hold->load(std::memory_order_relaxed) &&
         !(stop_ != nullptr && stop_->load(std::memory_order_relaxed))) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
    cutoff_ = Cutoff::Stopped;
  } else if ((limits_.positions != 0 && positions_ >= limits_.positions) ||
             (stageEnd_ != 0 && positions_ >= stageEnd_)) {
    cutoff_ = Cutoff::Positions;
  } else if (limits_.milliseconds != 0 &&
             ThreadMilliseconds() - start_ >= static_cast<double>(limits_.milliseconds)) {
    cutoff_ = Cutoff::Time;
  }
  return cutoff_ == Cutoff::None;
}

bool Budget::NextStage() {
  // Cleared first, or Check would trip on the old cap again.
  stageEnd_ = 0;
  // With a limit of 10000, a Positions cutoff at 5120 came from the stage's cap and is lifted; at
  // 10240 it stays.
  if (cutoff_ == Cutoff::Memory || (cutoff_ == Cutoff::Positions &&
                                    (limits_.positions == 0 || positions_ < limits_.positions))) {
    cutoff_ = Cutoff::None;
  }
  return Check();
}

Figures Budget::FiguresSoFar() const {
  return Figures{positions_, ThreadMilliseconds() - start_, peak_};
}

}  // namespace kelto::solver
