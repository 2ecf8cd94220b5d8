#include "platform/clock.h"

#include <chrono>
#include <thread>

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

void AdvanceVirtualClock(std::uint32_t ms) {
  virtualNow += ms;
}

void SleepUntilTick(std::uint32_t tick) {
  if (virtualOn) return;
  using namespace std::chrono;
  // One reading of the clock gives both the tick now and the moment to wake, so the
  // sleep ends on the very tick asked for.
  const auto now = floor<milliseconds>(steady_clock::now());
  const auto ahead =
      static_cast<std::int32_t>(tick - static_cast<std::uint32_t>(now.time_since_epoch().count()));
  if (ahead > 0) std::this_thread::sleep_until(now + milliseconds(ahead));
}

void ServeBusyWait(std::int32_t ms) {
  if (virtualOn && ms > 0) virtualNow += static_cast<std::uint32_t>(ms);
}

}  // namespace kelto
