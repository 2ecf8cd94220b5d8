#include "platform/window_system.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/graphics_qt.h"
#include "platform/surface_widgets.h"
#include "platform/window_qt.h"

namespace kelto {

namespace {

constexpr const char* kHandleProperty = "keltoWindowHandle";

// Ordered by handle, that is by creation, so that paint messages come parents first.
std::map<std::uint32_t, std::unique_ptr<NativeWindow>>& Natives() {
  static std::map<std::uint32_t, std::unique_ptr<NativeWindow>> natives;
  return natives;
}
std::uint32_t nextHandle = 1;

std::unordered_map<std::string, std::unique_ptr<WindowClass>>& Classes() {
  static std::unordered_map<std::string, std::unique_ptr<WindowClass>> classes;
  return classes;
}

WindowHandle captureWindow;
WindowHandle focusWindow;

NativeWindow* FindSurface(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr && window->kind == NativeKind::Surface && window->surface ? window
                                                                                     : nullptr;
}

bool IsTopLevel(const NativeWindow& window) {
  return window.outer && window.outer->isWindow();
}

QColor BackgroundColour(const NativeWindow& window) {
  if (window.windowClass != nullptr && window.windowClass->background &&
      !window.windowClass->background->hollow) {
    return ToQColor(window.windowClass->background->colour);
  }
  return QColor(255, 255, 255);
}

// The window's class asks for the whole window to be redrawn when its size changes.
bool RedrawsAllOnResize(const NativeWindow& window) {
  const std::uint32_t classStyle = window.windowClass != nullptr ? window.windowClass->style : 0;
  return (classStyle & (CS_HREDRAW | CS_VREDRAW)) != 0;
}

// A visible child window covers the whole client area: nothing of the window's own
// pixels can show.
bool CoveredByChild(const NativeWindow& window) {
  if (!window.surface) return false;
  const QRect client = window.surface->rect();
  for (const auto& [id, other] : Natives()) {
    if (other->kind == NativeKind::Surface && other->parent == window.handle && other->surface &&
        other->surface->isVisibleTo(window.surface) &&
        other->surface->geometry().contains(client)) {
      return true;
    }
  }
  return false;
}

#if defined(__linux__)
// The pages a framebuffer's pixels lie in, given back with the last copy of the image.
struct FramebufferPages {
  void* start;
  std::size_t length;
};

void UnmapFramebuffer(void* info) {
  const auto* pages = static_cast<FramebufferPages*>(info);
  munmap(pages->start, pages->length);
  delete pages;
}
#endif

// An RGB32 image of size for a framebuffer, its pixels not yet set. Every resize makes one
// of some megabytes and fills it at once: its pages are mapped in one go, which costs half
// of faulting them in one at a time as the fill first writes each.
std::shared_ptr<QImage> NewFramebuffer(QSize size) {
#if defined(__linux__)
  // Fewer pages than this gain nothing and come from the heap.
  constexpr std::size_t FewestBytes = 256 * 1024;
  const qsizetype bytesPerLine = qsizetype{size.width()} * 4;
  const std::size_t length = static_cast<std::size_t>(bytesPerLine) * size.height();
  if (length >= FewestBytes) {
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (start != MAP_FAILED) {
      return std::make_shared<QImage>(static_cast<uchar*>(start), size.width(), size.height(),
                                      bytesPerLine, QImage::Format_RGB32, UnmapFramebuffer,
                                      new FramebufferPages{start, length});
    }
  }
#endif
  return std::make_shared<QImage>(size, QImage::Format_RGB32);
}

// ---- Drawing straight into the pixels Qt shows ----

// Qt's pixels for the top-level window a surface lies in, when a view of them can stand
// for the surface's framebuffer: 32-bit pixels without alpha, one device pixel to a pixel.
struct StorePixels {
  const uchar* bits = nullptr;
  qsizetype stride = 0;
  QSize size;
};

// The desktops where Qt keeps one set of pixels for a window, in place from one frame to
// the next, until the window changes size (others swap buffers as they present them).
bool StoreStaysInPlace() {
  static const bool inPlace = [] {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen");
  }();
  return inPlace;
}

// Qt scales the windows of some screen: a scale factor set for the program or for a
// screen, or a screen whose resolution asks for one. QBackingStore's paintDevice() holds
// only between the beginning and the end of a paint; unscaled, it hands out the pixels Qt
// keeps in place anyway, which are what a view is taken of. Scaled, it hands out an image
// of its own over them, made only as a paint begins: before the first paint it reads
// pixels not yet made (on X11 a null device, and the program crashed making its table),
// and once the pixels are made anew the image goes on pointing at the old ones until the
// next paint. So nothing is asked of the store while Qt scales, and the windows keep
// pixels of their own. Qt, once it has scaled, goes on doing so; so does this.
bool QtScales() {
  static bool scales = [] {
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return (ok && factor != 1.0) || !qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS");
  }();
  if (scales) return true;
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->devicePixelRatio() != 1.0) {
      scales = true;
      break;
    }
  }
  return scales;
}

std::optional<StorePixels> StoreOf(const SurfaceWidget& surface) {
  // Asked before the store: with Qt scaling, asking the store for its pixels may crash.
  if (!StoreStaysInPlace() || QtScales()) return std::nullopt;
  QBackingStore* store = surface.backingStore();
  if (store == nullptr) return std::nullopt;
  QPaintDevice* device = store->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return std::nullopt;
  const auto* image = static_cast<const QImage*>(device);
  // Qt on X11 keeps the pixels of a window without alpha as premultiplied ARGB, all of them
  // opaque: laid out as RGB32 is, which is what the program's own pixels always are.
  const QWidget* top = surface.window();
  const bool opaque = image->format() == QImage::Format_RGB32 ||
                      (image->format() == QImage::Format_ARGB32_Premultiplied &&
                       !top->testAttribute(Qt::WA_TranslucentBackground) &&
                       top->windowHandle() != nullptr && !top->windowHandle()->format().hasAlpha());
  if (image->isNull() || !opaque || image->devicePixelRatio() != 1.0) return std::nullopt;
  return StorePixels{image->constBits(), image->bytesPerLine(), image->size()};
}

bool SameStore(const NativeWindow& window, const StorePixels& store) {
  return window.inStore && store.bits == window.storeBits && store.stride == window.storeStride &&
         store.size == window.storeSize;
}

// Nothing else of the program draws where the surface lies: it is shown, no child window
// lies on it (Qt draws children into the same pixels) and no shown sibling overlaps it.
bool StoreIsOwn(const NativeWindow& window) {
  if (!window.surface || !window.surface->isVisible() || window.covered) return false;
  for (const auto& [id, other] : Natives()) {
    if (other.get() == &window || other->kind != NativeKind::Surface || !other->surface ||
        IsTopLevel(*other)) {
      continue;
    }
    if (other->parent == window.handle) return false;
    if (window.parent && other->parent == window.parent && other->surface->isVisible() &&
        other->surface->geometry().intersects(window.surface->geometry())) {
      return false;
    }
  }
  return true;
}

// All of the window waits to be painted, and must be before Qt shows its pixels.
void MarkStoreLost(NativeWindow& window) {
  window.invalid = QRegion(window.framebuffer->rect());
  window.erase = true;
  window.storeLost = true;
}

// The view is about to be dropped: device contexts still holding it draw into a pixel of
// their own from now on, which nothing shows (as into the old framebuffer after a resize).
void DetachFromStore(NativeWindow& window) {
  if (!window.inStore || !window.framebuffer || window.framebuffer.use_count() == 1) return;
  QImage apart(1, 1, QImage::Format_RGB32);
  apart.fill(BackgroundColour(window));
  *window.framebuffer = apart;
}

// The framebuffer becomes pixels of the window's own again, keeping what the view shows
// when Qt's pixels are still those it was made on.
void LeaveStore(NativeWindow& window, bool pixelsKept) {
  const QSize client = window.surface ? window.surface->size() : QSize(1, 1);
  const QSize size = window.covered
                         ? QSize(1, 1)
                         : QSize(std::max(1, client.width()), std::max(1, client.height()));
  const std::shared_ptr<QImage> own = NewFramebuffer(size);
  if (pixelsKept && window.framebuffer->size() == size && !window.covered) {
    QPainter painter(own.get());
    painter.drawImage(0, 0, *window.framebuffer);
    // In place: device contexts made on the view go on drawing, and showing.
    *window.framebuffer = *own;
  } else {
    own->fill(BackgroundColour(window));
    DetachFromStore(window);
    window.framebuffer = own;
    window.invalid = window.covered ? QRegion() : QRegion(own->rect());
    window.erase = true;
  }
  window.inStore = false;
  window.storeLost = false;
  window.storeBits = nullptr;
}

// Points the framebuffer at the window's part of Qt's pixels, carrying over what its own
// pixels held.
void EnterStore(NativeWindow& window, const StorePixels& store, const QRect& rect) {
  auto* first = const_cast<uchar*>(store.bits) + rect.y() * store.stride + qsizetype{rect.x()} * 4;
  QImage view(first, rect.width(), rect.height(), store.stride, QImage::Format_RGB32);
  const bool carried =
      window.framebuffer && !window.inStore && window.framebuffer->size() == rect.size();
  if (carried) {
    const QImage& own = *window.framebuffer;
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width()) * 4;
    for (int y = 0; y < rect.height(); ++y) {
      std::memcpy(view.scanLine(y), own.constScanLine(y), rowBytes);
    }
    // In place: device contexts made on the window's own pixels go on drawing, and showing.
    *window.framebuffer = view;
  } else {
    // What was drawn is gone, as after a resize: contexts made before draw apart.
    DetachFromStore(window);
    window.framebuffer = std::make_shared<QImage>(view);
  }
  window.inStore = true;
  window.storeBits = store.bits;
  window.storeStride = store.stride;
  window.storeSize = store.size;
  window.storeRect = rect;
  if (!carried) MarkStoreLost(window);
}

// Qt's pixels already have the top-level window's size (none of its repaints is pending
// that would make them anew).
bool StoreMatchesTopLevel(const QWidget& surface) {
  const QBackingStore* store = surface.backingStore();
  return store != nullptr && store->size() == surface.window()->size();
}

// Draws into Qt's pixels where the window can, and into pixels of its own where it cannot;
// moves the view when Qt's pixels or the window's place in them changed.
void RefreshStore(NativeWindow& window) {
  if (!window.surface) return;
  const std::optional<StorePixels> store = StoreOf(*window.surface);
  const bool same = store && SameStore(window, *store);
  if (!store || !StoreIsOwn(window)) {
    if (window.inStore) LeaveStore(window, same);
    return;
  }
  const QRect rect(window.surface->mapTo(window.surface->window(), QPoint(0, 0)),
                   window.surface->size());
  if (same && rect == window.storeRect) return;
  if (rect.isEmpty() || !QRect(QPoint(0, 0), store->size).contains(rect)) {
    // Qt has not yet made its pixels for the top-level's new size: the view stays on the
    // pixels that are still there until they are made. A window reaching out of its
    // top-level has pixels of its own.
    if (same && !StoreMatchesTopLevel(*window.surface)) {
      MarkStoreLost(window);
    } else if (window.inStore) {
      LeaveStore(window, false);
    }
    return;
  }
  EnterStore(window, *store, rect);
}

// Paints what the window lost with Qt's pixels now, without presenting: Qt is about to
// show them.
void PaintLostStore(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr || !window->storeLost) return;
  window->presentLater = true;
  UpdateWindowNow(handle);
  if (NativeWindow* still = FindNative(handle); still != nullptr) still->presentLater = false;
}

// Keeps the framebuffer the size of the client area. What was drawn stays where it was;
// what the window class asks to be redrawn on a size change is invalidated. A window that
// a child covers whole (a frame under its table) keeps a framebuffer of one pixel until it
// shows again. Answers whether the framebuffer was made anew.
bool EnsureFramebuffer(NativeWindow& window) {
  if (!window.surface) return false;
  const QSize client = window.surface->size();
  window.covered = CoveredByChild(window);
  RefreshStore(window);
  if (window.inStore) return false;
  const QSize size = window.covered
                         ? QSize(1, 1)
                         : QSize(std::max(1, client.width()), std::max(1, client.height()));
  if (window.framebuffer && window.framebuffer->size() == size) return false;
  const bool redrawAll = RedrawsAllOnResize(window);
  std::shared_ptr<QImage> image = NewFramebuffer(size);
  image->fill(BackgroundColour(window));
  QRect kept;
  // Pixels that are all drawn again need not be carried over.
  if (window.framebuffer && !redrawAll && !window.covered) {
    QPainter painter(image.get());
    painter.drawImage(0, 0, *window.framebuffer);
    kept = window.framebuffer->rect();
  }
  window.framebuffer = std::move(image);
  if (redrawAll || kept.isNull()) {
    window.invalid = QRegion(window.framebuffer->rect());
  } else {
    window.invalid += QRegion(window.framebuffer->rect()).subtracted(QRegion(kept));
  }
  window.invalid &= QRegion(window.framebuffer->rect());
  if (window.covered) window.invalid = QRegion();
  window.erase = true;
  return true;
}

// The parent of a child window that moved, resized, showed or hid may have become covered
// or uncovered.
void RecheckParent(const NativeWindow& child) {
  if (!child.parent) return;
  if (NativeWindow* parent = FindNative(child.parent); parent != nullptr) {
    EnsureFramebuffer(*parent);
  }
}

std::int32_t SizeKindOf(NativeWindow& window) {
  if (!IsTopLevel(window)) return SIZE_RESTORED;
  if (window.outer->isMinimized()) return SIZE_MINIMIZED;
  if (window.outer->isMaximized()) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// Top-level changes of geometry and state come back from the desktop as events; letting
// them arrive now makes programmatic changes take effect before the caller goes on.
void SettleTopLevel(const NativeWindow& window) {
  if (IsTopLevel(window) && window.outer->isVisible()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

// Some desktops tell a window's frame only once it shows (a window manager adds its frame
// when it maps the window, and says how large it is a moment later): until then the outer
// size asked for at creation is the inner size, and once the frame is known it becomes
// the outer size, as asked.
void KeepAskedOuterSize(NativeWindow& window) {
  if (!window.pendingOuterSize.isValid() || !IsTopLevel(window)) return;
  QWidget* outer = window.outer;
  if (!outer->isVisible()) return;
  // Shown maximized first: the size applies once the window is restored.
  if (outer->isMaximized() || outer->isMinimized()) return;
  const QRect frame = outer->frameGeometry();
  // No frame known yet: it may still come.
  if (frame.size() == outer->size()) return;
  const QSize asked = window.pendingOuterSize;
  window.pendingOuterSize = QSize();
  if (frame.size() == asked) return;
  outer->resize(std::max(1, asked.width() - (frame.width() - outer->width())),
                std::max(1, asked.height() - (frame.height() - outer->height())));
  if (auto* layout = outer->layout(); layout != nullptr) layout->activate();
  SettleTopLevel(window);
}

// A shown window maximized before its frame is known would leave the window manager with
// the normal rectangle it had before it got its asked outer size, and un-maximizing gives
// that one back. Lets the frame arrive first, for a moment at most: a desktop without a
// window manager never tells one.
void AwaitAskedOuterSize(const NativeWindow& window) {
  constexpr int LongestWait = 500;  // milliseconds; a frame comes within a few
  const WindowHandle handle = window.handle;
  const auto pending = [handle] {
    const NativeWindow* now = FindNative(handle);
    return now != nullptr && IsTopLevel(*now) && now->outer->isVisible() &&
           now->pendingOuterSize.isValid();
  };
  QElapsedTimer waited;
  waited.start();
  while (pending() && waited.elapsed() < LongestWait) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(LongestWait - waited.elapsed()), &loop, &QEventLoop::quit);
    loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  }
}

// Asks the window for its minimum tracking size and applies it to the widget.
void ApplyMinMaxInfo(NativeWindow& window) {
  if (!IsTopLevel(window) || window.kind != NativeKind::Surface) return;
  MinMaxInfo info;
  const QSize desktop = DesktopSize().x > 0 ? QSize(DesktopSize().x, DesktopSize().y) : QSize();
  info.maxSize = Point{desktop.width(), desktop.height()};
  info.maxTrackSize = info.maxSize;
  const WindowHandle handle = window.handle;
  SendWindowMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&info));
  NativeWindow* still = FindNative(handle);
  if (still == nullptr || !still->outer) return;
  QWidget* outer = still->outer;
  const QRect frame = outer->frameGeometry();
  const int extraW = frame.width() - outer->width();
  const int extraH = frame.height() - outer->height();
  const QSize minimum(std::max(0, info.minTrackSize.x - extraW),
                      std::max(0, info.minTrackSize.y - extraH));
  if (outer->minimumSize() != minimum) outer->setMinimumSize(minimum);
}

TopLevelWidget* TopLevelOf(const NativeWindow& window) {
  return IsTopLevel(window) ? dynamic_cast<TopLevelWidget*>(window.outer.data()) : nullptr;
}

// After the program moved, sized or showed a window itself.
void EndGeometryChange(WindowHandle handle) {
  if (NativeWindow* window = FindNative(handle); window != nullptr) {
    if (TopLevelWidget* top = TopLevelOf(*window)) top->EndGeometryChange();
  }
}

void SendMoveMessage(NativeWindow& window) {
  if (!window.surface) return;
  QPoint origin = window.surface->pos();
  if (IsTopLevel(window)) origin = window.surface->mapToGlobal(QPoint(0, 0));
  if (TopLevelWidget* top = TopLevelOf(window)) top->GeometryChanged();
  SendWindowMessage(window.handle, WM_MOVE, 0, PointParam(origin.x(), origin.y()));
}

QPoint LocalPointFor(const NativeWindow& target, const QPointF& global) {
  return target.surface->mapFromGlobal(global.toPoint());
}

void PostMouse(WindowHandle from, std::uint32_t message, const QMouseEvent& event) {
  WindowHandle to = from;
  QPoint local = event.position().toPoint();
  if (NativeWindow* captured = FindSurface(captureWindow); captured != nullptr) {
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

// ---- The handle registry ----

NativeWindow* FindNative(WindowHandle handle) {
  if (!handle) return nullptr;
  auto& natives = Natives();
  const auto it = natives.find(handle.id);
  return it == natives.end() ? nullptr : it->second.get();
}

WindowHandle AddNative(std::unique_ptr<NativeWindow> window) {
  const WindowHandle handle{nextHandle++};
  window->handle = handle;
  Natives()[handle.id] = std::move(window);
  return handle;
}

void RemoveNative(WindowHandle handle) {
  // Device contexts that outlive the window draw into a pixel of their own, not into Qt's
  // pixels of a window that is going.
  if (NativeWindow* window = FindNative(handle);
      window != nullptr && window->inStore && window->framebuffer) {
    *window->framebuffer = QImage(1, 1, QImage::Format_RGB32);
    window->inStore = false;
  }
  if (captureWindow == handle) captureWindow = {};
  if (focusWindow == handle) focusWindow = {};
  Natives().erase(handle.id);
}

WindowHandle HandleOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    const QVariant value = w->property(kHandleProperty);
    if (value.isValid()) {
      const WindowHandle handle{value.toUInt()};
      if (FindNative(handle) != nullptr) return handle;
    }
  }
  return {};
}

void TagWidget(QWidget* widget, WindowHandle handle) {
  widget->setProperty(kHandleProperty, handle ? QVariant::fromValue(handle.id) : QVariant());
}

QWidget* ModalParentWidget(WindowHandle owner) {
  NativeWindow* window = FindNative(owner);
  if (window == nullptr || !window->outer) return nullptr;
  return window->outer->window();
}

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
  for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), *window->framebuffer, r);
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
  focusWindow = handle_;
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
  if (window->pendingOuterSize.isValid() && !isMaximized() && !isMinimized()) {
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

void SendSizeMessage(NativeWindow& window) {
  if (!window.surface) return;
  const std::int32_t kind = SizeKindOf(window);
  const QSize size = kind == SIZE_MINIMIZED ? QSize(0, 0) : window.surface->size();
  if (kind == window.lastSizeKind && size == window.lastSize) return;
  window.lastSizeKind = kind;
  window.lastSize = size;
  if (TopLevelWidget* top = TopLevelOf(window)) top->GeometryChanged();
  SendWindowMessage(window.handle, WM_SIZE, static_cast<WParam>(kind),
                    MakeLParam(static_cast<std::uint16_t>(size.width()),
                               static_cast<std::uint16_t>(size.height())));
}

// ---- Classes and windows ----

bool RegisterWindowClass(const WindowClass& windowClass) {
  auto& classes = Classes();
  if (windowClass.name.empty() || classes.count(windowClass.name) != 0) return false;
  classes[windowClass.name] = std::make_unique<WindowClass>(windowClass);
  return true;
}

WindowHandle CreateNativeWindow(std::string_view className, std::string_view title,
                                std::uint32_t style, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t height, WindowHandle parent,
                                MenuHandle menu, std::int32_t controlId) {
  EnsurePlatform();
  auto& classes = Classes();
  const auto found = classes.find(std::string(className));
  if (found == classes.end()) return {};
  const bool child = (style & WS_CHILD) != 0;
  NativeWindow* parentWindow = FindNative(parent);
  QWidget* parentWidget = nullptr;
  if (child) {
    if (parentWindow == nullptr) return {};
    parentWidget = parentWindow->surface ? static_cast<QWidget*>(parentWindow->surface)
                                         : parentWindow->outer.data();
    if (parentWidget == nullptr) return {};
  }

  auto owned = std::make_unique<NativeWindow>();
  owned->kind = NativeKind::Surface;
  owned->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  owned->controlId = controlId;
  owned->parent = child ? parent : WindowHandle{};
  owned->text = std::string(title);
  owned->windowClass = found->second.get();
  owned->procedure = found->second->procedure;
  const WindowHandle handle = AddNative(std::move(owned));
  NativeWindow& window = *FindNative(handle);
  const QString qtitle = QString::fromUtf8(title.data(), static_cast<int>(title.size()));
  width = std::max(1, width);
  height = std::max(1, height);

  if (child) {
    auto* surface = new SurfaceWidget(handle, parentWidget);
    window.surface = surface;
    window.outer = surface;
    surface->setGeometry(x, y, width, height);
  } else {
    auto* top = new TopLevelWidget(handle);
    window.outer = top;
    top->setWindowTitle(qtitle);
    if (window.windowClass->programIcon) top->setWindowIcon(ProgramIcon());
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (menu) {
      if (QMenuBar* bar = AttachMenuBar(menu, handle, top); bar != nullptr) {
        window.menu = menu;
        window.menuBar = bar;
        layout->setMenuBar(bar);
      }
    }
    auto* surface = new SurfaceWidget(handle, top);
    window.surface = surface;
    layout->addWidget(surface);
    // With the desktop's window made, its frame is known (where the desktop tells it
    // before the window shows), so the outer size can be what was asked for.
    top->move(x, y);
    top->resize(width, height);
    top->winId();
    const QRect frame = top->frameGeometry();
    if (frame.size() != top->size()) {
      top->resize(std::max(1, width - (frame.width() - top->width())),
                  std::max(1, height - (frame.height() - top->height())));
    }
    layout->activate();
    window.pendingOuterSize = QSize(width, height);
  }
  if (window.windowClass->arrowCursor) window.surface->setCursor(Qt::ArrowCursor);
  // The framebuffer is made when it is first drawn into or shown: a frame whose table is
  // made next, and covers it, then never holds more than its one pixel.
  window.invalid = QRegion(window.surface->rect());
  window.erase = true;
  if (style & WS_VISIBLE) {
    window.outer->show();
    SettleTopLevel(window);
    KeepAskedOuterSize(window);
  }
  return handle;
}

void DestroyNativeWindow(WindowHandle handle) {
  // Dialogs and their controls end with their modal run, never from outside.
  NativeWindow* window = FindSurface(handle);
  if (window == nullptr) return;
  // Children of this window (and theirs), parents before children.
  std::vector<WindowHandle> family{handle};
  for (std::size_t i = 0; i < family.size(); ++i) {
    for (const auto& [id, other] : Natives()) {
      if (other->parent == family[i] && other->kind == NativeKind::Surface) {
        family.push_back(other->handle);
      }
    }
  }
  for (WindowHandle member : family) SendWindowMessage(member, WM_DESTROY, 0, 0);
  for (auto it = family.rbegin(); it != family.rend(); ++it) {
    SendWindowMessage(*it, WM_NCDESTROY, 0, 0);
  }
  window = FindNative(handle);
  if (window == nullptr) return;
  QPointer<QWidget> outer = window->outer;
  const MenuHandle menu = window->menu;
  for (auto it = family.rbegin(); it != family.rend(); ++it) RemoveNative(*it);
  if (menu) DetachAndDestroyMenu(menu);
  if (outer) {
    outer->hide();
    TagWidget(outer, {});
    // Later: this may be running inside one of the widget's own event handlers.
    outer->deleteLater();
  }
}

bool IsWindow(WindowHandle window) {
  return FindNative(window) != nullptr;
}

void SetWindowUserData(WindowHandle handle, void* data) {
  if (NativeWindow* window = FindNative(handle); window != nullptr) window->userData = data;
}

void* WindowUserData(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr ? window->userData : nullptr;
}

namespace {
// The paint area of the painting in progress per window, for the default erase.
std::unordered_map<std::uint32_t, Rect>& PaintAreas() {
  static std::unordered_map<std::uint32_t, Rect> areas;
  return areas;
}
}  // namespace

LResult DefaultWindowProc(WindowHandle handle, std::uint32_t message, WParam wParam, LParam) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_CLOSE:
      if (window->kind == NativeKind::Surface) DestroyNativeWindow(handle);
      return 0;
    case WM_PAINT: {
      PaintInfo info;
      EndPaint(handle, info, BeginPaint(handle, info));
      return 0;
    }
    case WM_ERASEBKGND: {
      DeviceContext* dc = DcFromParam(wParam);
      if (dc == nullptr || window->windowClass == nullptr || !window->windowClass->background ||
          window->windowClass->background->hollow) {
        return 0;
      }
      const auto area = PaintAreas().find(handle.id);
      dc->FillRect(area != PaintAreas().end() ? area->second : ClientRect(handle),
                   *window->windowClass->background);
      return 1;
    }
    default:
      return 0;
  }
}

// ---- Geometry ----

Rect WindowRect(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr || !window->outer) return {};
  QWidget* outer = window->outer;
  if (outer->isWindow()) return FromQRect(outer->frameGeometry());
  return FromQRect(QRect(outer->mapToGlobal(QPoint(0, 0)), outer->size()));
}

Rect ClientRect(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr) return {};
  QWidget* client = window->surface ? static_cast<QWidget*>(window->surface) : window->outer.data();
  if (client == nullptr) return {};
  if (window->outer && window->outer->isWindow()) {
    if (auto* layout = window->outer->layout(); layout != nullptr) layout->activate();
  }
  return Rect{0, 0, client->width(), client->height()};
}

Point ClientOrigin(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr) return {};
  QWidget* client = window->surface ? static_cast<QWidget*>(window->surface) : window->outer.data();
  if (client == nullptr) return {};
  const QPoint p = client->mapToGlobal(QPoint(0, 0));
  return Point{p.x(), p.y()};
}

Point OuterSizeForClient(WindowHandle handle, std::int32_t width, std::int32_t height) {
  const Rect outer = WindowRect(handle);
  const Rect client = ClientRect(handle);
  // Summed in 64 bits and kept within 32: the client size asked for may be anything.
  const auto add = [](std::int32_t size, std::int64_t extra) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(size + extra, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
  };
  return Point{add(width, std::int64_t{outer.right} - outer.left - client.right),
               add(height, std::int64_t{outer.bottom} - outer.top - client.bottom)};
}

void MoveNativeWindow(WindowHandle handle, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, bool repaint) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr || !window->outer) return;
  QWidget* outer = window->outer;
  width = std::max(0, width);
  height = std::max(0, height);
  const QSize clientBefore = window->surface ? window->surface->size() : QSize();
  if (outer->isWindow()) {
    ApplyMinMaxInfo(*window);
    window = FindNative(handle);
    if (window == nullptr || !window->outer) return;
    const QRect frame = outer->frameGeometry();
    outer->move(x, y);
    outer->resize(std::max(1, width - (frame.width() - outer->width())),
                  std::max(1, height - (frame.height() - outer->height())));
    window->pendingOuterSize = QSize();
    if (auto* layout = outer->layout(); layout != nullptr) layout->activate();
    SettleTopLevel(*window);
    EndGeometryChange(handle);
  } else {
    outer->setGeometry(x, y, width, height);
  }
  // A window that took a new size and redraws it all was painted whole as it resized.
  window = FindNative(handle);
  if (window != nullptr && window->surface && window->surface->size() != clientBefore &&
      window->surface->isVisible() && RedrawsAllOnResize(*window)) {
    repaint = false;
  }
  if (repaint) InvalidateWindow(handle, nullptr, true);
}

void SetWindowPosition(WindowHandle handle, std::int32_t x, std::int32_t y) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr || !window->outer) return;
  window->outer->move(x, y);
  SettleTopLevel(*window);
  EndGeometryChange(handle);
}

void UpdateMinimumSize(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr || !IsTopLevel(*window)) return;
  // The widget grows by itself when it is smaller than its new minimum.
  ApplyMinMaxInfo(*window);
  if (NativeWindow* still = FindNative(handle); still != nullptr) SettleTopLevel(*still);
  EndGeometryChange(handle);
}

void SetWindowSize(WindowHandle handle, std::int32_t width, std::int32_t height) {
  const Rect r = WindowRect(handle);
  NativeWindow* window = FindNative(handle);
  if (window == nullptr || !window->outer) return;
  if (window->outer->isWindow()) {
    MoveNativeWindow(handle, r.left, r.top, width, height, true);
  } else {
    const QPoint p = window->outer->pos();
    MoveNativeWindow(handle, p.x(), p.y(), width, height, true);
  }
}

Point DesktopSize() {
  EnsurePlatform();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QSize size = screen->geometry().size();
  return Point{size.width(), size.height()};
}

std::vector<Rect> ScreenWorkAreas() {
  EnsurePlatform();
  std::vector<Rect> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary != nullptr) areas.push_back(FromQRect(primary->availableGeometry()));
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) areas.push_back(FromQRect(screen->availableGeometry()));
  }
  return areas;
}

Rect DesktopWorkArea() {
  const std::vector<Rect> areas = ScreenWorkAreas();
  return areas.empty() ? Rect{} : areas.front();
}

// ---- Showing ----

bool ShowNativeWindow(WindowHandle handle, std::int32_t command) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr || !window->outer) return false;
  QWidget* outer = window->outer;
  const bool wasVisible = outer->isVisible();
  const bool top = outer->isWindow();
  if (command != SW_HIDE && top) {
    ApplyMinMaxInfo(*window);
    window = FindNative(handle);
    if (window == nullptr || !window->outer) return wasVisible;
  }
  switch (command) {
    case SW_HIDE:
      outer->hide();
      break;
    case SW_SHOWMAXIMIZED:
      if (top && wasVisible && !outer->isMaximized()) {
        AwaitAskedOuterSize(*window);
        window = FindNative(handle);
        if (window == nullptr || !window->outer) return wasVisible;
        outer = window->outer;
      }
      top ? outer->showMaximized() : outer->show();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      top ? outer->showMinimized() : outer->show();
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      top ? outer->showNormal() : outer->show();
      break;
    default:
      outer->show();
      break;
  }
  SettleTopLevel(*window);
  if (NativeWindow* shown = FindNative(handle); shown != nullptr) KeepAskedOuterSize(*shown);
  EndGeometryChange(handle);
  return wasVisible;
}

bool IsWindowVisible(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr && window->outer && window->outer->isVisible();
}

bool IsMaximized(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr && window->outer && window->outer->isWindow() &&
         window->outer->isMaximized();
}

bool IsMinimized(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr && window->outer && window->outer->isWindow() &&
         window->outer->isMinimized();
}

std::uint32_t WindowStyle(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr) return 0;
  std::uint32_t style = window->style;
  if (IsWindowVisible(handle)) style |= WS_VISIBLE;
  if (IsMaximized(handle)) style |= WS_MAXIMIZE;
  if (IsMinimized(handle)) style |= WS_MINIMIZE;
  return style;
}

WindowHandle ParentWindow(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr ? window->parent : WindowHandle{};
}

std::int32_t ControlIdOf(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr ? window->controlId : 0;
}

void SetWindowTitle(WindowHandle handle, std::string_view text) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr) return;
  window->text = std::string(text);
  if (window->kind == NativeKind::Control) {
    ShowControlText(*window);
  } else if (window->outer && window->outer->isWindow()) {
    window->outer->setWindowTitle(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  }
}

std::string WindowTitle(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr ? window->text : std::string();
}

bool EnableNativeWindow(WindowHandle handle, bool on) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr || !window->outer) return false;
  const bool wasDisabled = !window->outer->isEnabled();
  window->outer->setEnabled(on);
  return wasDisabled;
}

bool IsWindowEnabled(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr && window->outer && window->outer->isEnabled();
}

// ---- Painting ----

void InvalidateWindow(WindowHandle handle, const Rect* area, bool erase) {
  NativeWindow* window = FindSurface(handle);
  if (window == nullptr) return;
  EnsureFramebuffer(*window);
  if (window->covered) return;
  const QRect all = window->framebuffer->rect();
  const QRect r = area != nullptr ? ToQRect(*area).intersected(all) : all;
  if (r.isEmpty()) return;
  window->invalid += r;
  if (erase) window->erase = true;
}

void ValidateWindow(WindowHandle handle) {
  NativeWindow* window = FindSurface(handle);
  if (window == nullptr) return;
  window->invalid = QRegion();
  window->storeLost = false;
  window->erase = false;
}

Rect UpdateArea(WindowHandle handle) {
  NativeWindow* window = FindSurface(handle);
  if (window == nullptr || window->invalid.isEmpty()) return {};
  return FromQRect(window->invalid.boundingRect());
}

void UpdateWindowNow(WindowHandle handle) {
  NativeWindow* window = FindSurface(handle);
  if (window == nullptr || window->invalid.isEmpty()) return;
  SendWindowMessage(handle, WM_PAINT, 0, 0);
}

namespace {
int presentTogetherDepth = 0;
// What waits to be shown when the outermost PresentTogether ends, by window.
std::map<std::uint32_t, QRegion>& HeldPresents() {
  static std::map<std::uint32_t, QRegion> held;
  return held;
}
}  // namespace

PresentTogether::PresentTogether() {
  ++presentTogetherDepth;
}

PresentTogether::~PresentTogether() {
  if (--presentTogetherDepth > 0) return;
  std::map<std::uint32_t, QRegion> held;
  held.swap(HeldPresents());
  for (const auto& [id, region] : held) {
    NativeWindow* window = FindNative(WindowHandle{id});
    if (window != nullptr && window->surface && window->surface->isVisible()) {
      window->surface->repaint(region);
    }
  }
}

std::unique_ptr<DeviceContext> WindowDeviceContext(WindowHandle handle) {
  NativeWindow* window = FindSurface(handle);
  if (window == nullptr) return nullptr;
  EnsureFramebuffer(*window);
  std::shared_ptr<QImage> image = window->framebuffer;
  QPointer<SurfaceWidget> surface = window->surface;
  // The context keeps its image alive; once the window has a new framebuffer (or is
  // gone), what it draws no longer shows.
  return MakeImageDeviceContext(
      *image,
      [handle, image, surface](const Rect& r) {
        NativeWindow* now = FindNative(handle);
        if (now == nullptr || now->framebuffer != image || !surface || now->presentLater) return;
        if (presentTogetherDepth > 0) {
          HeldPresents()[handle.id] += ToQRect(r);
        } else if (surface->isVisible()) {
          const QRect area = ToQRect(r);
          surface->repaint(area);
          // Painted and shown whole just now: an update Qt still holds for the widget (the
          // one it posts when a child shows) would only show the same pixels again.
          if (area.contains(surface->rect())) {
            QCoreApplication::removePostedEvents(surface, QEvent::UpdateLater);
          }
        }
      },
      [handle] {
        // Qt may have made its pixels anew since the last call: the view follows them (and
        // a context made on a view since dropped draws apart).
        NativeWindow* now = FindNative(handle);
        if (now != nullptr && now->inStore) RefreshStore(*now);
      });
}

std::unique_ptr<DeviceContext> BeginPaint(WindowHandle handle, PaintInfo& info) {
  info = PaintInfo{};
  NativeWindow* window = FindSurface(handle);
  if (window == nullptr) return nullptr;
  EnsureFramebuffer(*window);
  info.paintRect = FromQRect(window->invalid.boundingRect());
  info.erase = window->erase;
  window->invalid = QRegion();
  window->storeLost = false;
  window->erase = false;
  auto dc = WindowDeviceContext(handle);
  if (info.erase && dc) {
    PaintAreas()[handle.id] = info.paintRect;
    SendWindowMessage(handle, WM_ERASEBKGND, ToParam(dc.get()), 0);
    PaintAreas().erase(handle.id);
  }
  return dc;
}

void EndPaint(WindowHandle, const PaintInfo&, std::unique_ptr<DeviceContext> dc) {
  dc.reset();
}

bool FirstWindowToPaint(Message& message) {
  for (const auto& [id, window] : Natives()) {
    if (window->kind != NativeKind::Surface || !window->surface || window->invalid.isEmpty()) {
      continue;
    }
    if (!window->surface->isVisible()) continue;
    // Qt is about to make its pixels for the window anew, and asks for them then.
    if (window->inStore && window->storeLost && !StoreMatchesTopLevel(*window->surface)) continue;
    message = Message{};
    message.window = window->handle;
    message.message = WM_PAINT;
    return true;
  }
  return false;
}

namespace {
int modalDepth = 0;

void PaintWhileModal() {
  if (modalDepth <= 0) return;
  // Bounded: a window that keeps invalidating itself must not hold the dialog up.
  for (int i = 0; i < 64; ++i) {
    Message paint;
    if (!FirstWindowToPaint(paint)) return;
    DispatchWindowMessage(paint);
  }
}

// Paints what waits to be painted, before a modal opens over it: into the windows' pixels,
// leaving Qt to show them with its next frame, which the modal's first paint joins. The
// desktop takes in the windows' pixels while the modal's window is made and mapped, instead
// of after, and the modal opens over windows already painted.
void PaintBeforeModal() {
  // Bounded, as while modal.
  for (int i = 0; i < 64; ++i) {
    Message paint;
    if (!FirstWindowToPaint(paint)) return;
    NativeWindow* window = FindNative(paint.window);
    const QRegion area = window->invalid;
    window->presentLater = true;
    DispatchWindowMessage(paint);
    NativeWindow* still = FindNative(paint.window);
    if (still == nullptr) continue;
    still->presentLater = false;
    if (still->surface) still->surface->update(area);
    // A window that did not paint (it validated nothing) is left to the modal loop.
    if (!still->invalid.isEmpty()) return;
  }
}

// Puts a modal, or the window it belongs to, back from minimized while the modal waits.
class ModalKeeper : public QObject {
 public:
  explicit ModalKeeper(QWidget* modal) {
    Watch(modal);
    QWidget* owner = modal != nullptr ? modal->parentWidget() : nullptr;
    if (owner != nullptr) Watch(owner->window());
  }
  ~ModalKeeper() override {
    for (const QPointer<QWidget>& widget : watched_) {
      if (widget) widget->removeEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::WindowStateChange && widget->isMinimized()) {
      // Once the desktop has finished minimizing it.
      QPointer<QWidget> target = widget;
      QMetaObject::invokeMethod(
          this,
          [target] {
            if (target && target->isMinimized()) {
              target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
            }
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void Watch(QWidget* widget) {
    if (widget == nullptr) return;
    widget->installEventFilter(this);
    watched_.push_back(widget);
  }

  std::vector<QPointer<QWidget>> watched_;
};

bool cancellingModals = false;

// Ends a modal as Escape would (its close box, when it is no dialog).
void CancelModal(QWidget& modal) {
  if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
    dialog->reject();
  } else {
    modal.close();
  }
}
}  // namespace

void CancelModalsFromNowOn(bool on) {
  cancellingModals = on;
  if (!on) return;
  // The innermost first; bounded, in case one refuses.
  for (int i = 0; i < 8; ++i) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    CancelModal(*modal);
    if (QApplication::activeModalWidget() == modal) return;
  }
}

ModalLoopScope::ModalLoopScope(QWidget* modal) : keeper_(std::make_unique<ModalKeeper>(modal)) {
  PaintBeforeModal();
  if (cancellingModals && modal != nullptr) {
    // Once it runs.
    QTimer::singleShot(0, modal, [guard = QPointer<QWidget>(modal)] {
      if (guard) CancelModal(*guard);
    });
  }
  static bool connected = false;
  if (!connected) {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        dispatcher != nullptr) {
      QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                       [] { PaintWhileModal(); });
      connected = true;
    }
  }
  ++modalDepth;
}

ModalLoopScope::~ModalLoopScope() {
  --modalDepth;
}

QRegion InvalidRegionOf(WindowHandle handle) {
  NativeWindow* window = FindSurface(handle);
  return window != nullptr ? window->invalid : QRegion();
}

std::unique_ptr<Bitmap> WindowPixels(WindowHandle handle) {
  NativeWindow* window = FindSurface(handle);
  if (window == nullptr) return nullptr;
  EnsureFramebuffer(*window);
  const QSize client = window->surface->size();
  return BitmapFromImage(window->framebuffer->copy(QRect(QPoint(0, 0), client)));
}

// ---- Capture and focus ----

WindowHandle SetMouseCapture(WindowHandle handle) {
  const WindowHandle before = captureWindow;
  if (FindSurface(handle) != nullptr) captureWindow = handle;
  return FindNative(before) != nullptr ? before : WindowHandle{};
}

void ReleaseMouseCapture() {
  captureWindow = {};
}

WindowHandle MouseCapture() {
  return FindNative(captureWindow) != nullptr ? captureWindow : WindowHandle{};
}

WindowHandle SetKeyboardFocus(WindowHandle handle) {
  const WindowHandle before = KeyboardFocus();
  NativeWindow* window = FindNative(handle);
  if (window == nullptr) return before;
  QWidget* target = window->surface ? static_cast<QWidget*>(window->surface) : window->outer.data();
  if (target != nullptr) target->setFocus(Qt::OtherFocusReason);
  focusWindow = handle;
  return before;
}

WindowHandle KeyboardFocus() {
  return FindNative(focusWindow) != nullptr ? focusWindow : WindowHandle{};
}

// ---- Sending ----

LResult SendWindowMessage(WindowHandle handle, std::uint32_t message, WParam wParam,
                          LParam lParam) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr) return 0;
  if (window->kind == NativeKind::Control) {
    return ControlProcedure(*window, message, wParam, lParam);
  }
  if (window->procedure == nullptr) return DefaultWindowProc(handle, message, wParam, lParam);
  return window->procedure(handle, message, wParam, lParam);
}

}  // namespace kelto
