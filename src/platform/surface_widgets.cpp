// The widgets that carry the program's own windows: their paints, resizes, moves and shows
// keep the framebuffers in step, and their input becomes queued messages.
#include "platform/surface_widgets.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <memory>

#include "platform/direct_pixels.h"
#include "platform/window_handles.h"
#include "platform/window_painting.h"
#include "platform/window_qt.h"

namespace kelto {

namespace {

QPoint LocalPointFor(const NativeWindow& target, const QPointF& global) {
  if (PixelRatio(target) == 1.0) return target.surface->mapFromGlobal(global.toPoint());
  return PixelPointOf(target, target.surface->mapFromGlobal(global));
}

void PostMouse(WindowHandle from, std::uint32_t message, const QMouseEvent& event) {
  WindowHandle to = from;
  const NativeWindow* source = FindNative(from);
  QPoint local =
      source != nullptr ? PixelPointOf(*source, event.position()) : event.position().toPoint();
  if (NativeWindow* captured = FindSurface(MouseCapture()); captured != nullptr) {
    to = captured->handle;
    local = LocalPointFor(*captured, event.globalPosition());
  }
  Message m;
  m.window = to;
  m.message = message;
  m.wParam = KeyStateOf(event.buttons(), event.modifiers());
  m.lParam = PointParam(local.x(), local.y());
  m.keyState = static_cast<std::uint32_t>(m.wParam);
  EnqueueInput(m);
}

void PostKey(WindowHandle to, std::uint32_t message, const QKeyEvent& event) {
  const std::uint32_t key = KeyCodeOf(event.key());
  if (key == 0) return;
  Message m;
  m.window = to;
  m.message = message;
  m.wParam = key;
  m.lParam = static_cast<LParam>(1 | (event.isAutoRepeat() ? 1u << 30 : 0u));
  m.keyState = KeyStateOf(QGuiApplication::mouseButtons(), event.modifiers());
  EnqueueInput(m);
}

}  // namespace

// ---- Widgets ----

SurfaceWidget::SurfaceWidget(WindowHandle handle, QWidget* parent)
    : QWidget(parent), handle_(handle) {
  TagWidget(this, handle);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  NativeWindow* window = FindNative(handle_);
  if (window == nullptr) return;
  EnsureFramebuffer(*window);
  // Drawing into Qt's pixels: they are where Qt shows them from already (painted now if
  // Qt made them anew), unless this paint goes elsewhere (a grab of the window).
  if (window->inStore) PaintLostStore(handle_);
  window = FindNative(handle_);
  if (window == nullptr || !window->framebuffer) return;
  QPainter painter(this);
  QBackingStore* store = backingStore();
  if (window->inStore && store != nullptr && painter.paintEngine() != nullptr &&
      painter.paintEngine()->paintDevice() == store->paintDevice()) {
    return;
  }
  const double ratio = PixelRatio(*window);
  if (ratio == 1.0) {
    for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), *window->framebuffer, r);
    return;
  }
  // Pixel for pixel: with the painter's scaling undone, each device pixel of the widget
  // shows one of the framebuffer's, which is the size of the widget in device pixels.
  painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
  for (const QRect& r : event->region()) {
    const QRect pixels = PixelRectOf(*window, r).intersected(window->framebuffer->rect());
    painter.drawImage(pixels.topLeft(), *window->framebuffer, pixels);
  }
}

bool SurfaceWidget::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ScreenChangeInternal) {
    // The screen's ratio may be another: a window in device pixels has another size in
    // them, and is painted whole in it.
    NativeWindow* window = FindNative(handle_);
    if (window != nullptr && window->devicePixels) {
      SendSizeMessage(*window);
      window = FindNative(handle_);
      if (window != nullptr && window->framebuffer) {
        EnsureFramebuffer(*window);
        InvalidateWindow(handle_, nullptr, true);
      }
    }
  }
  return handled;
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
  NativeWindow* window = FindNative(handle_);
  if (window == nullptr) return;
  const std::shared_ptr<QImage> before = window->framebuffer;
  // The size message comes first: a window that lays a child over its whole client area
  // (the frame its table) does so there, and so never needs a framebuffer of its new size,
  // which would be made, filled and dropped again within this one resize.
  SendSizeMessage(*window);
  window = FindNative(handle_);
  if (window == nullptr) return;
  // One not yet shown gets its framebuffer when it is first drawn into or painted.
  if (window->framebuffer || isVisible()) EnsureFramebuffer(*window);
  RecheckParent(*window);
  window = FindNative(handle_);
  if (window == nullptr) return;
  if (window->inStore) {
    // Painted now, as below, when Qt's pixels keep their size; when the top-level is being
    // resized they are made anew first, and painted once that is done.
    if (StoreMatchesTopLevel(*this)) PaintLostStore(handle_);
    return;
  }
  // Qt shows the whole of a resized widget once the resize is done. Painting what waits
  // to be painted now, without presenting it, makes that one frame the finished one,
  // instead of a frame of the new size still empty and then the finished one.
  window = FindNative(handle_);
  if (window == nullptr || window->framebuffer == before || !isVisible()) return;
  window->presentLater = true;
  UpdateWindowNow(handle_);
  if (NativeWindow* still = FindNative(handle_); still != nullptr) still->presentLater = false;
}

void SurfaceWidget::moveEvent(QMoveEvent*) {
  NativeWindow* window = FindNative(handle_);
  if (window == nullptr || IsTopLevel(*window)) return;
  RecheckParent(*window);
  SendMoveMessage(*window);
}

void SurfaceWidget::showEvent(QShowEvent*) {
  if (NativeWindow* window = FindNative(handle_); window != nullptr) RecheckParent(*window);
}

void SurfaceWidget::hideEvent(QHideEvent*) {
  NativeWindow* window = FindNative(handle_);
  if (window == nullptr) return;
  // What is around it may be drawn where it lay: it keeps its pixels as its own.
  if (window->inStore) EnsureFramebuffer(*window);
  RecheckParent(*window);
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PostMouse(handle_, WM_LBUTTONDOWN, *event);
  if (event->button() == Qt::RightButton) PostMouse(handle_, WM_RBUTTONDOWN, *event);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PostMouse(handle_, WM_LBUTTONUP, *event);
  if (event->button() == Qt::RightButton) PostMouse(handle_, WM_RBUTTONUP, *event);
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  NativeWindow* window = FindNative(handle_);
  const bool doubleClicks = window != nullptr && window->windowClass != nullptr &&
                            (window->windowClass->style & CS_DBLCLKS) != 0;
  if (event->button() == Qt::LeftButton) {
    PostMouse(handle_, doubleClicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, *event);
  }
  if (event->button() == Qt::RightButton) {
    PostMouse(handle_, doubleClicks ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN, *event);
  }
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
  PostMouse(handle_, WM_MOUSEMOVE, *event);
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
  PostKey(handle_, WM_KEYDOWN, *event);
}

void SurfaceWidget::keyReleaseEvent(QKeyEvent* event) {
  PostKey(handle_, WM_KEYUP, *event);
}

void SurfaceWidget::focusInEvent(QFocusEvent* event) {
  NoteKeyboardFocus(handle_);
  QWidget::focusInEvent(event);
}

void SurfaceWidget::leaveEvent(QEvent*) {
  Message m;
  m.window = handle_;
  m.message = WM_MOUSELEAVE;
  EnqueueInput(m);
}

TopLevelWidget::TopLevelWidget(WindowHandle handle) : QWidget(nullptr), handle_(handle) {
  TagWidget(this, handle);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAttribute(Qt::WA_QuitOnClose, false);
  // Long enough to see a player's drag of the frame as one move, short enough to end soon
  // after the button is let go.
  settled_.setSingleShot(true);
  settled_.setInterval(400);
  QObject::connect(&settled_, &QTimer::timeout, this, [this] {
    if (FindNative(handle_) != nullptr) SendWindowMessage(handle_, WM_EXITSIZEMOVE, 0, 0);
  });
}

void TopLevelWidget::GeometryChanged() {
  settled_.start();
}

void TopLevelWidget::EndGeometryChange() {
  if (!settled_.isActive()) return;
  settled_.stop();
  SendWindowMessage(handle_, WM_EXITSIZEMOVE, 0, 0);
}

void TopLevelWidget::closeEvent(QCloseEvent* event) {
  // The window decides: the default handling of WM_CLOSE destroys it.
  event->ignore();
  Message m;
  m.window = handle_;
  m.message = WM_CLOSE;
  EnqueueInput(m);
}

void TopLevelWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  NativeWindow* window = FindNative(handle_);
  if (window == nullptr) return;
  SendSizeMessage(*window);
  if (window->pendingOuterSize.isValid() && !isMaximized() && !isMinimized() && !isFullScreen()) {
    // After the desktop has put back the normal geometry.
    const WindowHandle handle = handle_;
    QMetaObject::invokeMethod(
        this,
        [handle] {
          if (NativeWindow* w = FindNative(handle); w != nullptr) KeepAskedOuterSize(*w);
        },
        Qt::QueuedConnection);
  }
}

void TopLevelWidget::moveEvent(QMoveEvent*) {
  NativeWindow* window = FindNative(handle_);
  if (window == nullptr) return;
  // A window manager's frame moves the window's inside: the frame is known now.
  KeepAskedOuterSize(*window);
  if (NativeWindow* still = FindNative(handle_); still != nullptr) SendMoveMessage(*still);
}

void TopLevelWidget::keyPressEvent(QKeyEvent* event) {
  PostKey(handle_, WM_KEYDOWN, *event);
}

void TopLevelWidget::keyReleaseEvent(QKeyEvent* event) {
  PostKey(handle_, WM_KEYUP, *event);
}

}  // namespace kelto
