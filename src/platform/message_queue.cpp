// The one message queue of the program and the steps of its loop, and the waits that keep
// the windows painted meanwhile.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/key_state.h"
#include "platform/resource_script.h"
#include "platform/surface_widgets.h"
#include "platform/threads.h"
#include "platform/window_qt.h"
#include "platform/window_system.h"

namespace kelto {
namespace {

// Built on first use and shared by the functions below. There is no lock, so they must all run on
// one thread.
std::deque<Message>& Queue() {
  static std::deque<Message> queue;
  return queue;
}

void Append(Message message) {
  message.time = TickCount();
  Queue().push_back(message);
}

// The longest a wait sleeps before it lets the desktop deliver what asks for painting
// again: well within a frame of a 60 Hz screen.
constexpr std::int32_t ServeInterval = 8;

// A wait is letting the desktop deliver: what that runs must not wait in turn.
bool servingWait = false;

// The user's input, and a close, in whatever way it reaches the program.
bool IsInput(const QEvent& event) {
  return event.isInputEvent() || event.type() == QEvent::Close || event.type() == QEvent::Shortcut;
}

// Holds back every input event delivered while it watches, to hand each back, in the
// order they came, once it stops. The desktop keeps its own input queued while a wait
// lets it deliver; this holds what comes another way (an event posted to a widget), so
// that no menu opens and no widget hears a key before the wait has ended.
class InputHold : public QObject {
 public:
  InputHold() { QCoreApplication::instance()->installEventFilter(this); }
  ~InputHold() override {
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto& [receiver, event] : held_) {
      if (receiver) QCoreApplication::postEvent(receiver, event.release());
    }
    // The desktop's input kept aside meanwhile is delivered only once the desktop is next
    // asked for what it has: without a wake, only when something more comes (xcb).
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
      dispatcher->wakeUp();
    }
  }
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!IsInput(*event)) return false;
    held_.emplace_back(receiver, event->clone());
    return true;
  }

 private:
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

// Lets the desktop deliver what it has but the user's input (held by the desktop) and its
// timers: the windows' exposures, sizes and repaints, which go the way they always go.
// Sockets are left out where the desktop's loop can leave them out; what one brings
// otherwise (a signal to end, the session ending) only closes a window or posts, which
// waits as input does. Then paints the windows that wait to be painted, as the loop would.
void ServeWindows() {
  servingWait = true;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::ExcludeSocketNotifiers |
                                  QEventLoop::X11ExcludeTimers);
  // Bounded: a window that keeps invalidating itself must not hold the wait up.
  for (int i = 0; i < 64; ++i) {
    Message paint;
    if (!FirstWindowToPaint(paint)) break;
    DispatchWindowMessage(paint);
  }
  servingWait = false;
}

}  // namespace

namespace {

void SleepServingWindows(std::uint32_t tick) {
  using namespace std::chrono;
  const bool serve = PlatformStarted() && !servingWait;
  std::optional<InputHold> hold;
  if (serve) hold.emplace();
  for (;;) {
    // One reading of the clock gives both the tick now and the moment to wake, so the
    // sleep ends on the very tick asked for.
    auto now = floor<milliseconds>(steady_clock::now());
    auto ahead = static_cast<std::int32_t>(
        tick - static_cast<std::uint32_t>(now.time_since_epoch().count()));
    if (ahead <= 0) return;
    if (serve) {
      ServeWindows();
      now = floor<milliseconds>(steady_clock::now());
      ahead = static_cast<std::int32_t>(tick -
                                        static_cast<std::uint32_t>(now.time_since_epoch().count()));
      if (ahead <= 0) return;
      ahead = std::min(ahead, ServeInterval);
    }
    std::this_thread::sleep_until(now + milliseconds(ahead));
  }
}

}  // namespace

void SleepUntilTick(std::uint32_t tick) {
  if (IsVirtualClock()) return;
  // Busy with what the user watches until the loop next waits for input.
  SetAnimating(true);
  SleepServingWindows(tick);
}

void WaitUntilTick(std::uint32_t tick) {
  if (IsVirtualClock()) return;
  // Whatever moved before has stopped: the program waits now.
  SetAnimating(false);
  SleepServingWindows(tick);
}

void EnqueueInput(const Message& message) {
  auto& queue = Queue();
  // Merging looks no further back than the last entry, so clicks and keys keep their place among
  // moves: move, move, button down, move leaves three entries.
  if (message.message == WM_MOUSEMOVE && !queue.empty() && queue.back().message == WM_MOUSEMOVE &&
      queue.back().window == message.window) {
    // Only where the mouse is now matters; a backlog of moves would only delay.
    queue.back() = message;
    queue.back().time = TickCount();
    return;
  }
  Append(message);
}

bool PostWindowMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  // A null window is accepted; DispatchWindowMessage answers 0 for such a message, so the loop
  // itself must act on it.
  if (window && !IsWindow(window)) return false;
  Message m;
  m.window = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  Append(m);
  return true;
}

// Goes in at the back, so messages already queued are handed out before the loop ends.
void PostQuit(std::int32_t exitCode) {
  Message m;
  m.message = WM_QUIT;
  m.wParam = static_cast<WParam>(static_cast<std::uint32_t>(exitCode));
  Append(m);
}

void ProcessDesktopEvents() {
  EnsurePlatform();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // processEvents leaves deleteLater requests pending, so they are delivered here by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool PeekNextMessage(Message& message) {
  ProcessDesktopEvents();
  auto& queue = Queue();
  if (!queue.empty()) {
    if (queue.front().message == WM_QUIT) return false;
    message = queue.front();
    queue.pop_front();
    return true;
  }
  if (FirstWindowToPaint(message)) return true;
  SetAnimating(false);
  return false;
}

bool GetNextMessage(Message& message) {
  EnsurePlatform();
  // Input waiting at the desktop goes into the queue first, so that a program that keeps
  // posting to itself still hears the user.
  ProcessDesktopEvents();
  for (;;) {
    auto& queue = Queue();
    if (!queue.empty()) {
      message = queue.front();
      queue.pop_front();
      return message.message != WM_QUIT;
    }
    if (FirstWindowToPaint(message)) return true;
    SetAnimating(false);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

namespace {
std::uint32_t dispatchedKeyState = 0;
}  // namespace

std::uint32_t DispatchedKeyState() {
  return dispatchedKeyState;
}

LResult DispatchWindowMessage(const Message& message) {
  if (!message.window) return 0;
  if (message.message != WM_PAINT) {
    // Messages dispatched while this one is handled (a modal box's) keep their own.
    const std::uint32_t outer = dispatchedKeyState;
    dispatchedKeyState = message.keyState;
    const LResult result =
        SendWindowMessage(message.window, message.message, message.wParam, message.lParam);
    dispatchedKeyState = outer;
    return result;
  }
  const QRegion before = InvalidRegionOf(message.window);
  const LResult result =
      SendWindowMessage(message.window, message.message, message.wParam, message.lParam);
  // A procedure that handled WM_PAINT without painting would be asked again forever.
  if (!before.isEmpty() && InvalidRegionOf(message.window) == before) {
    ValidateWindow(message.window);
  }
  return result;
}

std::size_t PendingMessages() {
  return Queue().size();
}

// A pending WM_QUIT is dropped too.
void DiscardMessages() {
  Queue().clear();
}

AcceleratorTable LoadAccelerators(std::int32_t id) {
  return FindAcceleratorTemplate(id);
}

bool TranslateAccelerator(WindowHandle window, AcceleratorTable table, const Message& message) {
  if (table == nullptr || !IsWindow(window)) return false;
  if (message.message != WM_KEYDOWN) return false;
  std::uint8_t held = 0;
  if (message.keyState & MK_SHIFT) held |= AccelShift;
  if (message.keyState & MK_CONTROL) held |= AccelControl;
  if (message.keyState & MK_ALT) held |= AccelAlt;
  for (const AcceleratorEntry& entry : table->entries) {
    // Modifiers must match exactly: Ctrl+Shift+N does not trigger an entry for Ctrl+N. The first
    // match wins, and its command is handled before this returns.
    if (entry.key == message.wParam && entry.modifiers == held) {
      SendWindowMessage(window, WM_COMMAND, MakeWParam(entry.command, 1), 0);
      return true;
    }
  }
  return false;
}

}  // namespace kelto
