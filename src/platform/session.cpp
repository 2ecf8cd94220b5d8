#include "platform/session.h"

#include <QApplication>
#include <QSessionManager>
#include <QWidget>

#include "platform/window_qt.h"
#include "platform/window_system.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#endif

namespace kelto {

namespace {

// The top-level windows of the program (not its dialogs, menus or message boxes).
template <typename Action>
void ForEachTopLevelWindow(Action action) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const WindowHandle handle = HandleOfWidget(widget);
    const NativeWindow* window = FindNative(handle);
    if (window == nullptr || window->outer != widget || window->kind != NativeKind::Surface) {
      continue;
    }
    action(handle, *widget);
  }
}

void CloseEveryTopLevelWindow() {
  ForEachTopLevelWindow([](WindowHandle, QWidget& widget) { widget.close(); });
}

#ifndef _WIN32
// The signal handler may only write; the loop reads the other end.
int signalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
  const char byte = 1;
  // Nothing to do when the pipe is full: a close is on its way already.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void WatchSignals() {
  if (::pipe(signalPipe) != 0) return;
  for (int fd : signalPipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  // Lives as long as the process.
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    EndForSignal();
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}
#endif

}  // namespace

void WatchSessionEnd() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  EnsurePlatform();
  QObject::connect(qApp, &QGuiApplication::commitDataRequest,
                   [](QSessionManager&) { SimulateSessionSave(); });
#ifndef _WIN32
  WatchSignals();
#endif
}

void EndForSignal() {
  // A modal (the information box, a dialog) would hold the close up until the player
  // ended it: it is cancelled first, as Escape would, and so is any that opens on the
  // way out.
  CancelModalsFromNowOn(true);
  CloseEveryTopLevelWindow();
}

void SimulateSessionSave() {
  ForEachTopLevelWindow(
      [](WindowHandle handle, QWidget&) { PostWindowMessage(handle, WM_ENDSESSION, 1, 0); });
}

}  // namespace kelto
