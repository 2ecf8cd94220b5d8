// Painting: each window's framebuffer, the area waiting to be painted, paint messages and
// device contexts on windows, and presenting what they draw.
#include "platform/window_painting.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/direct_pixels.h"
#include "platform/graphics_qt.h"
#include "platform/surface_widgets.h"
#include "platform/window_handles.h"
#include "platform/window_qt.h"

namespace kelto {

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

namespace {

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

}  // namespace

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

// Keeps the framebuffer the size of the client area. What was drawn stays where it was;
// what the window class asks to be redrawn on a size change is invalidated. A window that
// a child covers whole (a frame under its table) keeps a framebuffer of one pixel until it
// shows again. Answers whether the framebuffer was made anew.
bool EnsureFramebuffer(NativeWindow& window) {
  if (!window.surface) return false;
  const QSize client = ClientPixels(window);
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
      window->surface->repaint(WidgetRegionOf(*window, region));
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
          const QRect area = WidgetRectOf(*now, ToQRect(r));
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

QRegion InvalidRegionOf(WindowHandle handle) {
  NativeWindow* window = FindSurface(handle);
  return window != nullptr ? window->invalid : QRegion();
}

std::unique_ptr<Bitmap> WindowPixels(WindowHandle handle) {
  NativeWindow* window = FindSurface(handle);
  if (window == nullptr) return nullptr;
  EnsureFramebuffer(*window);
  const QSize client = ClientPixels(*window);
  return BitmapFromImage(window->framebuffer->copy(QRect(QPoint(0, 0), client)));
}

}  // namespace kelto
