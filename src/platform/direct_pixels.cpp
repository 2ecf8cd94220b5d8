// Drawing straight into the pixels Qt shows: a shown window's framebuffer as a view of the
// pixels Qt keeps for its top-level window, where Qt keeps them in place.
#include "platform/direct_pixels.h"

#include <qpa/qplatformbackingstore.h>
#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/surface_widgets.h"
#include "platform/window_handles.h"
#include "platform/window_painting.h"
#include "platform/window_qt.h"

namespace kelto {

namespace {

std::optional<bool>& DirectPixelsSwitch() {
  static std::optional<bool> allowed;
  return allowed;
}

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
// screen, or a screen whose resolution asks for one. Its pixels are then device pixels,
// which only a window drawn in device pixels can stand for. Qt, once it has scaled, goes
// on doing so; so does this.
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

// The pixels are asked of the platform's store itself. QBackingStore's paintDevice()
// answers them only while Qt does not scale; scaled, it answers an image of its own over
// them, made only as a paint begins: before the first paint there is none (the program
// crashed making its table), and once the pixels are made anew it goes on pointing at the
// old ones until the next paint. The platform's store answers its pixels as they are,
// and none before it has made them.
std::optional<StorePixels> StoreOf(const SurfaceWidget& surface) {
  if (!StoreStaysInPlace()) return std::nullopt;
  QBackingStore* store = surface.backingStore();
  if (store == nullptr || store->handle() == nullptr) return std::nullopt;
  QPaintDevice* device = store->handle()->paintDevice();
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

// Where the window lies in Qt's pixels, when it can stand for that part of them: at one
// pixel to a pixel, its place; where Qt scales, its place in device pixels, for a window
// drawn in them whose every edge falls on a whole device pixel (a whole ratio). None
// otherwise.
std::optional<QRect> PlaceInStore(const NativeWindow& window) {
  const QRect place(window.surface->mapTo(window.surface->window(), QPoint(0, 0)),
                    window.surface->size());
  if (!QtScales()) return place;
  if (!window.devicePixels) return std::nullopt;
  const double ratio = window.surface->window()->devicePixelRatioF();
  const int whole = static_cast<int>(ratio);
  if (whole < 1 || ratio != whole || PixelRatio(window) != ratio) return std::nullopt;
  const QRect pixels(place.topLeft() * whole, place.size() * whole);
  if (pixels.size() != ClientPixels(window)) return std::nullopt;
  return pixels;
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
  const QSize client = window.surface ? ClientPixels(window) : QSize(1, 1);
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

}  // namespace

bool DirectPixelsAllowed() {
  std::optional<bool>& allowed = DirectPixelsSwitch();
  if (!allowed) allowed = qEnvironmentVariable("KELTO_DIRECT_PIXELS") != QLatin1String("0");
  return *allowed;
}

void AllowDirectPixels(bool on) {
  DirectPixelsSwitch() = on;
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
  const bool allowed = DirectPixelsAllowed();
  if (!allowed && !window.inStore) return;
  const std::optional<StorePixels> store = StoreOf(*window.surface);
  const bool same = store && SameStore(window, *store);
  const std::optional<QRect> place = PlaceInStore(window);
  if (!store || !place || !allowed || !StoreIsOwn(window)) {
    if (window.inStore) LeaveStore(window, same);
    return;
  }
  const QRect rect = *place;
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

}  // namespace kelto
