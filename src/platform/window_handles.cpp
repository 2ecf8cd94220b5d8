// The window handles: the registry of what each handle stands for, window classes,
// making and destroying windows, their geometry and show states, titles, mouse capture and
// keyboard focus, and sending messages to a window's procedure.
#include "platform/window_handles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/direct_pixels.h"
#include "platform/graphics_qt.h"
#include "platform/surface_widgets.h"
#include "platform/window_painting.h"
#include "platform/window_qt.h"

namespace kelto {

namespace {

// Name of the dynamic Qt property that ties a widget back to its window: TagWidget stores the
// handle's id under it, HandleOfWidget reads it.
constexpr const char* kHandleProperty = "keltoWindowHandle";

}  // namespace

// Ordered by handle, that is by creation, so that paint messages come parents first.
std::map<std::uint32_t, std::unique_ptr<NativeWindow>>& Natives() {
  // Made on first use, so it is ready whichever code asks first. The windows sit behind
  // unique_ptr, so a NativeWindow keeps its address while others are added or removed, until
  // RemoveNative erases it.
  static std::map<std::uint32_t, std::unique_ptr<NativeWindow>> natives;
  return natives;
}

namespace {

// Starts at 1 because FindNative takes an empty handle as no window. RemoveNative does not hand
// ids back, so a handle kept after its window is gone finds nothing rather than a newer window.
std::uint32_t nextHandle = 1;

// The registered classes by name. Each window keeps a plain pointer to its class, so an entry must
// stay in place as long as a window uses it.
std::unordered_map<std::string, std::unique_ptr<WindowClass>>& Classes() {
  static std::unordered_map<std::string, std::unique_ptr<WindowClass>> classes;
  return classes;
}

// The windows holding mouse capture and keyboard focus. RemoveNative empties them when their
// window goes, and MouseCapture and KeyboardFocus look the handle up again before giving it out.
WindowHandle captureWindow;
WindowHandle focusWindow;

}  // namespace

// Like FindNative, but gives nullptr as well for a window of another kind or one whose surface
// widget is missing, so callers can use the surface without a further test.
NativeWindow* FindSurface(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr && window->kind == NativeKind::Surface && window->surface ? window
                                                                                     : nullptr;
}

// Qt decides what counts as a window of its own: a WS_CHILD window is a widget inside its parent's
// widget, so this is false for it.
bool IsTopLevel(const NativeWindow& window) {
  return window.outer && window.outer->isWindow();
}

// Device pixels per widget unit for this window. It is 1.0 unless the window asked for device
// pixels with UseDevicePixels, which turns the conversions below into plain copies. The result is
// above zero, so they may divide by it.
double PixelRatio(const NativeWindow& window) {
  if (!window.devicePixels || !window.surface) return 1.0;
  const double ratio = window.surface->devicePixelRatioF();
  return ratio > 0 ? ratio : 1.0;
}

// The client size in the window's own units. A partly covered pixel counts as a whole one: 101
// units at ratio 1.25 are 126.25, so 127 pixels. Taking off 1e-6 absorbs floating-point noise: 100
// * 1.1 comes out slightly above 110 and would otherwise round up to 111.
QSize ClientPixels(const NativeWindow& window) {
  if (!window.surface) return QSize();
  const QSize size = window.surface->size();
  const double ratio = PixelRatio(window);
  if (ratio == 1.0) return size;
  return QSize(static_cast<int>(std::ceil(size.width() * ratio - 1e-6)),
               static_cast<int>(std::ceil(size.height() * ratio - 1e-6)));
}

// The smallest widget rectangle that covers the given pixels: the near edges round down and the
// far edges up, so nothing asked for is left out. At ratio 1.5, pixels from x 3 with width 4 give
// 3 / 1.5 = 2 and 7 / 1.5 = 4.67, so units 2 up to 5.
QRect WidgetRectOf(const NativeWindow& window, const QRect& pixels) {
  const double ratio = PixelRatio(window);
  if (ratio == 1.0 || pixels.isEmpty()) return pixels;
  const int left = static_cast<int>(std::floor(pixels.x() / ratio + 1e-6));
  const int top = static_cast<int>(std::floor(pixels.y() / ratio + 1e-6));
  const int right = static_cast<int>(std::ceil((pixels.x() + pixels.width()) / ratio - 1e-6));
  const int bottom = static_cast<int>(std::ceil((pixels.y() + pixels.height()) / ratio - 1e-6));
  // QRect made from two points includes the second one, while right and bottom lie just past the
  // edge, hence the - 1.
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Converts rectangle by rectangle. As each one grows outward to whole units, the result may cover
// more than the pixels given.
QRegion WidgetRegionOf(const NativeWindow& window, const QRegion& pixels) {
  if (PixelRatio(window) == 1.0) return pixels;
  QRegion region;
  for (const QRect& r : pixels) region += WidgetRectOf(window, r);
  return region;
}

// The reverse of WidgetRectOf, again rounding outward: at ratio 1.5, units from x 3 with width 5
// give 4.5 and 12, so pixels 4 up to 12. Going there and back can therefore enlarge a rectangle,
// but does not shrink it.
QRect PixelRectOf(const NativeWindow& window, const QRect& widgetRect) {
  const double ratio = PixelRatio(window);
  if (ratio == 1.0 || widgetRect.isEmpty()) return widgetRect;
  const int left = static_cast<int>(std::floor(widgetRect.x() * ratio + 1e-6));
  const int top = static_cast<int>(std::floor(widgetRect.y() * ratio + 1e-6));
  const int right =
      static_cast<int>(std::ceil((widgetRect.x() + widgetRect.width()) * ratio - 1e-6));
  const int bottom =
      static_cast<int>(std::ceil((widgetRect.y() + widgetRect.height()) * ratio - 1e-6));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Rounds to the nearest pixel with floor(v + 0.5) rather than a plain cast, which would round the
// wrong way left of or above the window: -2.4 becomes -2 here, where casting -1.9 would give -1.
// At ratio 1.25, pixel 7 arrives as 5.6 and comes back as 7.
QPoint PixelPointOf(const NativeWindow& window, const QPointF& widgetPoint) {
  const double ratio = PixelRatio(window);
  if (ratio == 1.0) return widgetPoint.toPoint();
  // A device pixel's position comes in widget units as the pixel divided by the ratio:
  // multiplied back and rounded, it is that pixel again.
  return QPoint(static_cast<int>(std::floor(widgetPoint.x() * ratio + 0.5)),
                static_cast<int>(std::floor(widgetPoint.y() * ratio + 0.5)));
}

namespace {

// The order of the tests matters, because Qt keeps these states as flags that can be set together:
// a minimized window may still be maximized underneath, and ShowNativeWindow keeps a maximized
// window so beneath full screen.
std::int32_t SizeKindOf(NativeWindow& window) {
  if (!IsTopLevel(window)) return SIZE_RESTORED;
  if (window.outer->isMinimized()) return SIZE_MINIMIZED;
  if (window.outer->isFullScreen()) return SIZE_FULLSCREEN;
  if (window.outer->isMaximized()) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// Top-level changes of geometry and state come back from the desktop as events; letting
// them arrive now makes programmatic changes take effect before the caller goes on.
void SettleTopLevel(const NativeWindow& window) {
  // User input stays queued, so a click or key cannot start new work in the middle of a change.
  // Other event handlers do run here and may remove the window, so look it up again by handle
  // before using it afterwards.
  if (IsTopLevel(window) && window.outer->isVisible()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

}  // namespace

// Some desktops tell a window's frame only once it shows (a window manager adds its frame
// when it maps the window, and says how large it is a moment later): until then the outer
// size asked for at creation is the inner size, and once the frame is known it becomes
// the outer size, as asked.
void KeepAskedOuterSize(NativeWindow& window) {
  // pendingOuterSize is valid from the creation of a top-level window until its size has been
  // settled, here or by MoveNativeWindow.
  if (!window.pendingOuterSize.isValid() || !IsTopLevel(window)) return;
  QWidget* outer = window.outer;
  if (!outer->isVisible()) return;
  // Shown maximized (or full screen) first: the size applies once the window is restored.
  if (outer->isMaximized() || outer->isMinimized() || outer->isFullScreen()) return;
  const QRect frame = outer->frameGeometry();
  // No frame known yet: it may still come.
  if (frame.size() == outer->size()) return;
  const QSize asked = window.pendingOuterSize;
  // Cleared before the resize, so that a call made while the resize is being handled finds nothing
  // left to do.
  window.pendingOuterSize = QSize();
  if (frame.size() == asked) return;
  // Takes the frame's share off the asked size. Asked 800 by 600 with a frame of 816 by 639 around
  // an 800 by 600 widget, the widget becomes 784 by 561 and the frame 800 by 600.
  outer->resize(std::max(1, asked.width() - (frame.width() - outer->width())),
                std::max(1, asked.height() - (frame.height() - outer->height())));
  // Qt would otherwise lay the children out at a later event; doing it now gives the surface its
  // new size at once.
  if (auto* layout = outer->layout(); layout != nullptr) layout->activate();
  SettleTopLevel(window);
}

namespace {

// A shown window maximized before its frame is known would leave the window manager with
// the normal rectangle it had before it got its asked outer size, and un-maximizing gives
// that one back. Lets the frame arrive first, for a moment at most: a desktop without a
// window manager never tells one.
void AwaitAskedOuterSize(const NativeWindow& window) {
  constexpr int LongestWait = 500;  // milliseconds; a frame comes within a few
  const WindowHandle handle = window.handle;
  // Works from the handle, not the reference passed in, because the events handled in the loop may
  // remove the window. The wait also ends when the window is hidden or its asked size has been
  // settled.
  const auto pending = [handle] {
    const NativeWindow* now = FindNative(handle);
    return now != nullptr && IsTopLevel(*now) && now->outer->isVisible() &&
           now->pendingOuterSize.isValid();
  };
  QElapsedTimer waited;
  waited.start();
  while (pending() && waited.elapsed() < LongestWait) {
    QEventLoop loop;
    // WaitForMoreEvents blocks until something happens. This timer is what wakes it when the time
    // is up and no event has come.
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
  // The procedure fills in info, a local, through the pointer in lParam. That works because
  // SendWindowMessage calls it directly and returns only when it is done.
  SendWindowMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&info));
  // The procedure may have destroyed the window while answering, so the reference passed in is not
  // used again.
  NativeWindow* still = FindNative(handle);
  if (still == nullptr || !still->outer) return;
  QWidget* outer = still->outer;
  const QRect frame = outer->frameGeometry();
  const int extraW = frame.width() - outer->width();
  const int extraH = frame.height() - outer->height();
  // The program states its minimum for the outer size, while Qt's minimum leaves the frame out. A
  // minimum of 300 by 200 with a frame adding 16 by 39 becomes 284 by 161 for the widget.
  const QSize minimum(std::max(0, info.minTrackSize.x - extraW),
                      std::max(0, info.minTrackSize.y - extraH));
  if (outer->minimumSize() != minimum) outer->setMinimumSize(minimum);
}

}  // namespace

// The cast gives nullptr for a top-level window whose outer widget is not a TopLevelWidget, so
// callers must test the result.
TopLevelWidget* TopLevelOf(const NativeWindow& window) {
  return IsTopLevel(window) ? dynamic_cast<TopLevelWidget*>(window.outer.data()) : nullptr;
}

namespace {

// After the program moved, sized or showed a window itself.
void EndGeometryChange(WindowHandle handle) {
  // Called last in each operation, after SettleTopLevel has let the desktop's events in. It takes
  // a handle because those events may have removed the window.
  if (NativeWindow* window = FindNative(handle); window != nullptr) {
    if (TopLevelWidget* top = TopLevelOf(*window)) top->EndGeometryChange();
  }
}

}  // namespace

// For a child the position is relative to its parent widget; for a top-level window it is the
// client area's corner on the screen, not the frame's.
void SendMoveMessage(NativeWindow& window) {
  if (!window.surface) return;
  QPoint origin = window.surface->pos();
  if (IsTopLevel(window)) origin = window.surface->mapToGlobal(QPoint(0, 0));
  if (TopLevelWidget* top = TopLevelOf(window)) top->GeometryChanged();
  SendWindowMessage(window.handle, WM_MOVE, 0, PointParam(origin.x(), origin.y()));
}

// ---- The handle registry ----

NativeWindow* FindNative(WindowHandle handle) {
  if (!handle) return nullptr;
  auto& natives = Natives();
  const auto it = natives.find(handle.id);
  return it == natives.end() ? nullptr : it->second.get();
}

// Takes ownership and gives the window its handle before storing it. The pointer FindNative
// returns stays good until RemoveNative.
WindowHandle AddNative(std::unique_ptr<NativeWindow> window) {
  const WindowHandle handle{nextHandle++};
  window->handle = handle;
  Natives()[handle.id] = std::move(window);
  return handle;
}

// Drops the registry entry and frees the NativeWindow, so pointers and references to it end here.
// Hiding and deleting the widget is left to DestroyNativeWindow.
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

// Climbs from the widget to its nearest ancestor tagged with a window that still exists. A tag
// whose window is gone is passed over and the search goes on upward; with no match the handle is
// empty.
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
  // Setting an invalid QVariant removes a dynamic property, so an empty handle takes the tag off.
  widget->setProperty(kHandleProperty, handle ? QVariant::fromValue(handle.id) : QVariant());
}

QWidget* ModalParentWidget(WindowHandle owner) {
  NativeWindow* window = FindNative(owner);
  if (window == nullptr || !window->outer) return nullptr;
  // Goes up to the top-level widget, so a dialog owned by a child window is attached to the whole
  // window around it.
  return window->outer->window();
}

void SendSizeMessage(NativeWindow& window) {
  if (!window.surface) return;
  const std::int32_t kind = SizeKindOf(window);
  // A minimized window is reported as 0 by 0, whatever size its widget keeps.
  const QSize size = kind == SIZE_MINIMIZED ? QSize(0, 0) : ClientPixels(window);
  // Sent only when the kind or the size changed, so several Qt events for one change lead to a
  // single WM_SIZE.
  if (kind == window.lastSizeKind && size == window.lastSize) return;
  // Noted before sending: if the procedure causes another call with the same size while handling
  // WM_SIZE, that call stops at the test above.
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
  // A name is taken once and for good. Replacing its entry would free the WindowClass that
  // existing windows point to.
  if (windowClass.name.empty() || classes.count(windowClass.name) != 0) return false;
  classes[windowClass.name] = std::make_unique<WindowClass>(windowClass);
  return true;
}

// Registers the window first and builds its widgets afterwards, so the handle they carry can
// already be looked up. Gives an empty handle for an unknown class or a child without a usable
// parent. For a window that is not a child, parent is ignored; for a child, menu is ignored.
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
  // The show-state bits are left out because WindowStyle adds them from the widget's present
  // state. WS_VISIBLE is acted on at the end of this function; the other two do not change how the
  // window is first shown.
  owned->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  owned->controlId = controlId;
  owned->parent = child ? parent : WindowHandle{};
  owned->text = std::string(title);
  owned->windowClass = found->second.get();
  owned->procedure = found->second->procedure;
  const WindowHandle handle = AddNative(std::move(owned));
  NativeWindow& window = *FindNative(handle);
  const QString qtitle = QString::fromUtf8(title.data(), static_cast<int>(title.size()));
  // A width or height of zero or less becomes 1.
  width = std::max(1, width);
  height = std::max(1, height);

  // A child is one widget that serves as both outer and surface. A top-level window has two: a
  // frame widget, and a surface laid out inside it below the menu bar.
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
      // The menu is noted only when a bar was made for it, so DestroyNativeWindow later destroys
      // only a menu that this window took on.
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
    // Asking for the id makes Qt create the desktop's window now, before it is shown; until then
    // there is no frame to measure.
    top->winId();
    const QRect frame = top->frameGeometry();
    if (frame.size() != top->size()) {
      top->resize(std::max(1, width - (frame.width() - top->width())),
                  std::max(1, height - (frame.height() - top->height())));
    }
    layout->activate();
    // Kept even when the size was just corrected, as the frame may become known or change only on
    // showing. KeepAskedOuterSize drops it without resizing if the frame then fits.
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

// Works in stages: gather the family, tell each member, remove the entries, then let the widget
// go. The procedures can therefore still use their handles and user data while they handle the two
// messages.
void DestroyNativeWindow(WindowHandle handle) {
  // Dialogs and their controls end with their modal run, never from outside.
  NativeWindow* window = FindSurface(handle);
  if (window == nullptr) return;
  // Children of this window (and theirs), parents before children.
  std::vector<WindowHandle> family{handle};
  // The list grows while it is walked, so grandchildren are found too. It goes by index because
  // push_back may move the elements and would break an iterator.
  for (std::size_t i = 0; i < family.size(); ++i) {
    for (const auto& [id, other] : Natives()) {
      if (other->parent == family[i] && other->kind == NativeKind::Surface) {
        family.push_back(other->handle);
      }
    }
  }
  // WM_DESTROY goes to parents before children and WM_NCDESTROY the other way round, so a parent
  // gets its last message after its children have had theirs. A member already gone is skipped, as
  // SendWindowMessage does nothing for an unknown handle.
  for (WindowHandle member : family) SendWindowMessage(member, WM_DESTROY, 0, 0);
  for (auto it = family.rbegin(); it != family.rend(); ++it) {
    SendWindowMessage(*it, WM_NCDESTROY, 0, 0);
  }
  // A procedure may have destroyed this window itself while handling the messages; the inner call
  // has then done the rest.
  window = FindNative(handle);
  if (window == nullptr) return;
  // Copied out first, because RemoveNative frees the NativeWindow these come from. The QPointer
  // turns null should the widget be deleted in the meantime.
  QPointer<QWidget> outer = window->outer;
  const MenuHandle menu = window->menu;
  for (auto it = family.rbegin(); it != family.rend(); ++it) RemoveNative(*it);
  if (menu) DetachAndDestroyMenu(menu);
  if (outer) {
    outer->hide();
    // The widget lives on until Qt deletes it; without its tag, HandleOfWidget no longer takes it
    // for a window. The children's widgets are deleted along with it, as Qt parents own their
    // children.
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

// Gives nullptr for an unknown handle, so a null result does not show that the window exists.
void* WindowUserData(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr ? window->userData : nullptr;
}

// ---- Geometry ----

Rect WindowRect(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr || !window->outer) return {};
  QWidget* outer = window->outer;
  // In screen coordinates, with the frame included for a top-level window. A child has no frame,
  // so its own corner is mapped to the screen instead.
  if (outer->isWindow()) return FromQRect(outer->frameGeometry());
  return FromQRect(QRect(outer->mapToGlobal(QPoint(0, 0)), outer->size()));
}

Rect ClientRect(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr) return {};
  QWidget* client = window->surface ? static_cast<QWidget*>(window->surface) : window->outer.data();
  if (client == nullptr) return {};
  // A resize may not have reached the surface yet; laying out now makes the size read below
  // current.
  if (window->outer && window->outer->isWindow()) {
    if (auto* layout = window->outer->layout(); layout != nullptr) layout->activate();
  }
  // The rectangle starts at 0, 0 and is in the units the window works in: after UseDevicePixels, a
  // surface of 800 by 600 units at ratio 1.5 gives 1200 by 900.
  if (window->surface && window->devicePixels) {
    const QSize pixels = ClientPixels(*window);
    return Rect{0, 0, pixels.width(), pixels.height()};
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
  // Adds what the window has around its client area now, such as frame and menu bar. With an outer
  // size of 816 by 659 and a client of 800 by 600, a client of 640 by 480 needs 656 by 539.
  // client.right serves as the width because ClientRect starts at 0.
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
    // Comes before the resize because Qt holds a widget to its minimum size, and an outdated
    // minimum would limit the new size wrongly. It runs the window's procedure, hence the new
    // lookup after it.
    ApplyMinMaxInfo(*window);
    window = FindNative(handle);
    if (window == nullptr || !window->outer) return;
    const QRect frame = outer->frameGeometry();
    outer->move(x, y);
    outer->resize(std::max(1, width - (frame.width() - outer->width())),
                  std::max(1, height - (frame.height() - outer->height())));
    // The size given here replaces the one asked for at creation; left pending, KeepAskedOuterSize
    // would later bring the old size back.
    window->pendingOuterSize = QSize();
    if (auto* layout = outer->layout(); layout != nullptr) layout->activate();
    SettleTopLevel(*window);
    EndGeometryChange(handle);
  } else {
    // A child's position is relative to its parent widget, and unlike a top-level window it may
    // shrink to zero.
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
  // x and y are screen coordinates of the frame's corner for a top-level window, and relative to
  // the parent widget for a child.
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
  // The position must be kept in the terms MoveNativeWindow expects: the frame's screen corner for
  // a top-level window, but the place within the parent for a child, for which WindowRect would
  // give screen coordinates.
  if (window->outer->isWindow()) {
    MoveNativeWindow(handle, r.left, r.top, width, height, true);
  } else {
    const QPoint p = window->outer->pos();
    MoveNativeWindow(handle, p.x(), p.y(), width, height, true);
  }
}

// Wayland does not let a program choose or learn where its windows stand on the screen, so
// positions asked for there have no effect.
bool DesktopPlacesWindows() {
  EnsurePlatform();
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The full primary screen, including the parts that panels and docks take up; DesktopWorkArea
// leaves those out. Gives 0 by 0 when there is no screen.
Point DesktopSize() {
  EnsurePlatform();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QSize size = screen->geometry().size();
  return Point{size.width(), size.height()};
}

// The primary screen goes first and is skipped in the loop, so it is listed once. DesktopWorkArea
// relies on this order.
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
  // Returned on each path below: whether the window was visible before the call, not whether the
  // call succeeded.
  const bool wasVisible = outer->isVisible();
  const bool top = outer->isWindow();
  // The minimum must be in place before Qt sizes the window for showing. Asking for it runs the
  // procedure, which may destroy the window.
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
      // Only a window already on the screen can be about to learn its frame, so a hidden one is
      // not waited for.
      if (top && wasVisible && !outer->isMaximized()) {
        AwaitAskedOuterSize(*window);
        window = FindNative(handle);
        if (window == nullptr || !window->outer) return wasVisible;
        outer = window->outer;
      }
      // A child cannot be maximized by the desktop, so it is simply shown; the cases below treat
      // it the same way.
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
    case SW_SHOWFULLSCREEN:
      // As for maximizing: the frame first, so that leaving full screen gives the asked
      // outer size back.
      if (top && wasVisible && !outer->isFullScreen()) {
        AwaitAskedOuterSize(*window);
        window = FindNative(handle);
        if (window == nullptr || !window->outer) return wasVisible;
        outer = window->outer;
      }
      // Maximized underneath stays so: leaving full screen gives it back.
      if (top)
        outer->setWindowState((outer->windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
      outer->show();
      break;
    // Other commands show the window in whatever state it already has.
    default:
      outer->show();
      break;
  }
  SettleTopLevel(*window);
  // Events handled while settling may have removed the window, so it is looked up again. A window
  // just shown or restored can now take its asked outer size.
  if (NativeWindow* shown = FindNative(handle); shown != nullptr) KeepAskedOuterSize(*shown);
  EndGeometryChange(handle);
  return wasVisible;
}

bool IsWindowVisible(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  // Qt counts a widget as visible only when its ancestors are shown too, so a child of a hidden
  // window gives false.
  return window != nullptr && window->outer && window->outer->isVisible();
}

bool IsMaximized(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr && window->outer && window->outer->isWindow() &&
         window->outer->isMaximized();
}

void SetFullScreen(WindowHandle handle, bool on) {
  NativeWindow* window = FindNative(handle);
  // Does nothing when the window is already in the state asked for, so repeated calls cause no
  // events.
  if (window == nullptr || !IsTopLevel(*window) || window->outer->isFullScreen() == on) return;
  if (on) {
    ShowNativeWindow(handle, SW_SHOWFULLSCREEN);
    return;
  }
  QWidget* outer = window->outer;
  // Clears this one flag and leaves the others, so a window that was maximized before going full
  // screen is maximized again.
  outer->setWindowState(outer->windowState() & ~Qt::WindowFullScreen);
  SettleTopLevel(*window);
  EndGeometryChange(handle);
}

bool IsFullScreen(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr && window->outer && window->outer->isWindow() &&
         window->outer->isFullScreen();
}

bool IsMinimized(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr && window->outer && window->outer->isWindow() &&
         window->outer->isMinimized();
}

std::uint32_t WindowStyle(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr) return 0;
  // The stored style lacks the show-state bits, so they are worked out here from the widget and
  // stay right when the user minimizes or maximizes the window.
  std::uint32_t style = window->style;
  if (IsWindowVisible(handle)) style |= WS_VISIBLE;
  if (IsMaximized(handle)) style |= WS_MAXIMIZE;
  if (IsMinimized(handle)) style |= WS_MINIMIZE;
  return style;
}

// Empty for a top-level window even if a parent was named when it was made, since only children
// record one.
WindowHandle ParentWindow(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  return window != nullptr ? window->parent : WindowHandle{};
}

std::int32_t ControlIdOf(WindowHandle handle) {
  NativeWindow* window = FindNative(handle);
  // 0 also stands for an unknown handle, so it does not prove that a control has that id.
  return window != nullptr ? window->controlId : 0;
}

// Switches the window's client size and painting from widget units to device pixels. A second call
// does nothing.
void UseDevicePixels(WindowHandle handle) {
  NativeWindow* window = FindSurface(handle);
  if (window == nullptr || window->devicePixels) return;
  window->devicePixels = true;
  // Told its size in its new units, and painted whole in them.
  if (window->lastSizeKind >= 0) SendSizeMessage(*window);
  window = FindSurface(handle);
  // The procedure ran in between, so the window is looked up again. Without a framebuffer there is
  // nothing to remake.
  if (window == nullptr || !window->framebuffer) return;
  EnsureFramebuffer(*window);
  InvalidateWindow(handle, nullptr, true);
}

// The screen's ratio for this window whether or not it works in device pixels, unlike PixelRatio,
// which is 1.0 until UseDevicePixels.
double DevicePixelRatioOf(WindowHandle handle) {
  const NativeWindow* window = FindNative(handle);
  if (window == nullptr || !window->outer) return 1.0;
  const double ratio = window->outer->devicePixelRatioF();
  return ratio > 0 ? ratio : 1.0;
}

void SetWindowTitle(WindowHandle handle, std::string_view text) {
  NativeWindow* window = FindNative(handle);
  if (window == nullptr) return;
  // Stored before anything is shown, because ShowControlText is handed only the window and not the
  // text. For a child surface, storing is all that happens.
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
  // Tells the state before the call. Qt also reports a widget as disabled when an ancestor is, so
  // this can be true for a child that was not disabled itself.
  const bool wasDisabled = !window->outer->isEnabled();
  window->outer->setEnabled(on);
  return wasDisabled;
}

// ---- Capture and focus ----

WindowHandle SetMouseCapture(WindowHandle handle) {
  const WindowHandle before = captureWindow;
  // An unknown handle, or one that is not a surface, leaves the capture where it was. This only
  // records the holder; no Qt mouse grab is made here.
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
  // Recorded whether or not Qt moves the focus at once: in a window that is not active, setFocus
  // takes effect only when it becomes active.
  focusWindow = handle;
  return before;
}

// Only records the focus and leaves Qt alone, so noting a change that Qt has already made does not
// ask for the focus again. The handle is not checked here; KeyboardFocus does that on reading.
void NoteKeyboardFocus(WindowHandle handle) {
  focusWindow = handle;
}

WindowHandle KeyboardFocus() {
  return FindNative(focusWindow) != nullptr ? focusWindow : WindowHandle{};
}

// ---- Sending ----

LResult SendWindowMessage(WindowHandle handle, std::uint32_t message, WParam wParam,
                          LParam lParam) {
  NativeWindow* window = FindNative(handle);
  // Messages to a window that is gone are dropped with result 0, so callers may keep sending to a
  // handle after its window was destroyed.
  if (window == nullptr) return 0;
  if (window->kind == NativeKind::Control) {
    return ControlProcedure(*window, message, wParam, lParam);
  }
  // A class may be registered without a procedure; its windows then behave in the default way.
  if (window->procedure == nullptr) return DefaultWindowProc(handle, message, wParam, lParam);
  // Runs at once on the caller's stack, with no queue. The procedure may destroy the window, so
  // window is not touched after this call, and callers must look theirs up again too.
  return window->procedure(handle, message, wParam, lParam);
}

}  // namespace kelto
