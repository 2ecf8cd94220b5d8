// The one message queue of the program and the steps of its loop.
#include <QCoreApplication>
#include <QEventLoop>
#include <deque>

#include "platform/clock.h"
#include "platform/resource_script.h"
#include "platform/surface_widgets.h"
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

}  // namespace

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
    // WM_QUIT stays queued for GetNextMessage to take, so false can mean quitting as well as
    // nothing to do.
    if (queue.front().message == WM_QUIT) return false;
    message = queue.front();
    queue.pop_front();
    return true;
  }
  return FirstWindowToPaint(message);
}

bool GetNextMessage(Message& message) {
  EnsurePlatform();
  // Input waiting at the desktop goes into the queue first, so that a program that keeps
  // posting to itself still hears the user.
  ProcessDesktopEvents();
  // Painting waits until the queue is empty. A wake-up may bring no message, hence the loop; on
  // WM_QUIT the result is false, with the exit code left in message.wParam.
  for (;;) {
    auto& queue = Queue();
    if (!queue.empty()) {
      message = queue.front();
      queue.pop_front();
      return message.message != WM_QUIT;
    }
    if (FirstWindowToPaint(message)) return true;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

LResult DispatchWindowMessage(const Message& message) {
  if (!message.window) return 0;
  if (message.message != WM_PAINT) {
    return SendWindowMessage(message.window, message.message, message.wParam, message.lParam);
  }
  // Compared after the call: an unchanged region is validated, while a partly painted one differs
  // and stays due for another WM_PAINT.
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
