/*
 * Reads a stored number in virtual mode and otherwise the steady clock cut to its low 32 bits;
 * ServeBusyWait moves the stored number on and does nothing in real time.
 */
#include "platform/clock.h"

#include <chrono>

namespace kelto {
namespace {
bool virtualOn = false;
std::uint32_t virtualNow = 0;
}  // namespace

std::uint32_t TickCount() {
  if (virtualOn) return virtualNow;
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<std::uint32_t>(ms);
}

void SetVirtualClock(bool on, std::uint32_t start) {
  virtualOn = on;
  virtualNow = start;
}

bool IsVirtualClock() {
  return virtualOn;
}

void ServeBusyWait(std::int32_t ms) {
  if (virtualOn && ms > 0) virtualNow += static_cast<std::uint32_t>(ms);
}

}  // namespace kelto
