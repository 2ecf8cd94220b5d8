/*
 * Keeps one QTimer per pair of window id and timer id in a shared map, and each tick posts
 * WM_TIMER to the window. Starting a pair again reuses its QTimer with the new period. Stopping
 * erases the entry, which a tick does itself once its window is gone.
 */
#include "platform/timers.h"

#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/clock.h"
#include "platform/window_system.h"

namespace kelto {

namespace {

using TimerKey = std::pair<std::uint32_t, std::uintptr_t>;

std::map<TimerKey, std::unique_ptr<QTimer>>& Timers() {
  static std::map<TimerKey, std::unique_ptr<QTimer>> timers;
  return timers;
}

// The timer whose tick is being posted, which must not be deleted under itself.
QTimer* ticking = nullptr;

}  // namespace

bool StartWindowTimer(WindowHandle window, std::uintptr_t id, std::uint32_t periodMs) {
  if (!IsWindow(window) || periodMs == 0) return false;
  EnsurePlatform();
  std::unique_ptr<QTimer>& timer = Timers()[TimerKey{window.id, id}];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    QTimer* made = timer.get();
    QObject::connect(made, &QTimer::timeout, [window, id, made] {
      // A window gone takes its timers with it.
      if (!IsWindow(window)) {
        // Makes StopWindowTimer defer the deletion, since this lambda runs inside that timer's own
        // signal.
        ticking = made;
        StopWindowTimer(window, id);
        ticking = nullptr;
        return;
      }
      PostWindowMessage(window, WM_TIMER, id, 0);
    });
  }
  // QTimer takes an int, so 4294967295 is cut to 1073741824 instead of turning negative.
  timer->setInterval(static_cast<int>(std::min<std::uint32_t>(periodMs, 1u << 30)));
  if (IsVirtualClock()) {
    timer->stop();
  } else {
    timer->start();
  }
  return true;
}

void StopWindowTimer(WindowHandle window, std::uintptr_t id) {
  auto& timers = Timers();
  const auto it = timers.find(TimerKey{window.id, id});
  if (it == timers.end()) return;
  it->second->stop();
  // Not deleted from inside its own tick.
  if (it->second.get() == ticking) it->second.release()->deleteLater();
  timers.erase(it);
}

// An entry counts as running even when the virtual clock keeps its QTimer stopped.
bool WindowTimerRuns(WindowHandle window, std::uintptr_t id) {
  return Timers().count(TimerKey{window.id, id}) != 0;
}

}  // namespace kelto
