// A window class whose procedure records every message, and a fixture that starts the
// desktop services and leaves no window, message or responder behind.
#pragma once

#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/graphics.h"
#include "platform/modal_responder.h"
#include "platform/window_system.h"

namespace kelto::testing {

struct Seen {
  WindowHandle window;
  std::uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

inline std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

// What the recording procedure answers WM_GETMINMAXINFO with (0 x 0: leaves it alone).
inline Point& MinTrack() {
  static Point size;
  return size;
}

inline LResult RecordingProc(WindowHandle window, std::uint32_t message, WParam wParam,
                             LParam lParam) {
  Log().push_back(Seen{window, message, wParam, lParam});
  if (message == WM_GETMINMAXINFO && MinTrack().x > 0) {
    reinterpret_cast<MinMaxInfo*>(lParam)->minTrackSize = MinTrack();
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

inline constexpr const char* RecordingClass = "kelto.test.recording";
inline constexpr Colour ClassColour = Rgb(200, 10, 30);

inline std::size_t CountOf(std::uint32_t message, WindowHandle window = {}) {
  return static_cast<std::size_t>(std::count_if(Log().begin(), Log().end(), [&](const Seen& s) {
    return s.message == message && (!window || s.window == window);
  }));
}

// Counts the paint events a widget gets from the counter's making on.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  ~PaintCount() override {
    if (widget_) widget_->removeEventFilter(this);
  }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }

 private:
  QPointer<QWidget> widget_;
};

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsurePlatform();
    WindowClass recording;
    recording.name = RecordingClass;
    recording.procedure = RecordingProc;
    recording.background = SolidBrush(ClassColour);
    RegisterWindowClass(recording);
    Settle();
    Log().clear();
    MinTrack() = Point{};
  }
  void TearDown() override {
    for (WindowHandle w : made_) DestroyNativeWindow(w);
    SetModalResponder({});
    ReleaseMouseCapture();
    Settle();
  }

  WindowHandle TopLevel(std::int32_t width = 400, std::int32_t height = 300, MenuHandle menu = {},
                        bool visible = true) {
    const WindowHandle w =
        CreateNativeWindow(RecordingClass, "Top", WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0u),
                           20, 30, width, height, {}, menu);
    made_.push_back(w);
    return w;
  }
  WindowHandle Child(WindowHandle parent, Rect r) {
    return CreateNativeWindow(RecordingClass, "Child", WS_CHILD | WS_VISIBLE, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, parent, {}, 191);
  }
  // Lets the desktop deliver what it has and drops the messages that made.
  static void Settle() {
    ProcessDesktopEvents();
    DiscardMessages();
  }
  // Fetches what is queued (paint messages included) without waiting.
  static std::vector<Message> Drain() {
    std::vector<Message> got;
    Message m;
    while (PeekNextMessage(m)) {
      got.push_back(m);
      if (m.message == WM_PAINT) DispatchWindowMessage(m);
    }
    return got;
  }

 private:
  std::vector<WindowHandle> made_;
};

}  // namespace kelto::testing
