#include "platform/threads.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/window_system.h"

namespace kelto {
namespace {

std::mutex& InboxLock() {
  static std::mutex lock;
  return lock;
}

std::vector<Message>& Inbox() {
  static std::vector<Message> inbox;
  return inbox;
}

// On the main thread: what other threads have handed over goes into the queue, in the
// order they handed it.
void TakeInbox() {
  std::vector<Message> taken;
  {
    const std::lock_guard<std::mutex> hold(InboxLock());
    taken.swap(Inbox());
  }
  for (const Message& message : taken) {
    PostWindowMessage(message.window, message.message, message.wParam, message.lParam);
  }
}

}  // namespace

namespace {

std::atomic<bool> busy{false};
bool carryingNow = false;
bool animatingNow = false;

void UpdateBusy() {
  busy.store(carryingNow || animatingNow, std::memory_order_relaxed);
}

}  // namespace

const std::atomic<bool>& ForegroundBusy() {
  return busy;
}

void SetCarrying(bool carrying) {
  carryingNow = carrying;
  UpdateBusy();
}

void SetAnimating(bool animating) {
  if (animatingNow == animating) return;
  animatingNow = animating;
  UpdateBusy();
}

bool RunThisThreadInBackground() {
  // The lowest ordinary share rather than only the time nothing else wants: a thread that
  // runs only on idle time gets none at all on a busy machine, and then a player waiting
  // for its answer (a deal proved winnable) would wait for the other programs. Against
  // the windows' own thread it still weighs a tenth, and it holds while anything moves.
  return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10) == 0;
}

bool PostFromAnyThread(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return false;
  {
    const std::lock_guard<std::mutex> hold(InboxLock());
    Message m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    Inbox().push_back(m);
  }
  // A queued call wakes the main thread's wait for the desktop, and runs there.
  QMetaObject::invokeMethod(application, &TakeInbox, Qt::QueuedConnection);
  return true;
}

}  // namespace kelto
