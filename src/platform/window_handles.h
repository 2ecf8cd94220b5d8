// The registry of the program's windows, for the parts of the window service: every window
// by its handle, and the steps of geometry that the widgets share with the rest.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/window_qt.h"

namespace kelto {

// Every window, ordered by handle, that is by creation, so that paint messages come
// parents first.
std::map<std::uint32_t, std::unique_ptr<NativeWindow>>& Natives();
// The window of handle when it is one of the program's own (not a dialog or control) and
// has its client widget; none otherwise.
NativeWindow* FindSurface(WindowHandle handle);
bool IsTopLevel(const NativeWindow& window);
TopLevelWidget* TopLevelOf(const NativeWindow& window);

// Device pixels to a unit of the window's widget: the screen's ratio for a window that
// asked for device pixels, 1 for every other.
double PixelRatio(const NativeWindow& window);
// The client area's size in the window's own pixels (its widget's size for most windows).
QSize ClientPixels(const NativeWindow& window);
// The part of the widget (in its units) that shows a rectangle of the window's pixels:
// rounded outwards, so that all of it is covered. And the window's pixels that a part of
// the widget shows, rounded outwards as well.
QRect WidgetRectOf(const NativeWindow& window, const QRect& pixels);
QRegion WidgetRegionOf(const NativeWindow& window, const QRegion& pixels);
QRect PixelRectOf(const NativeWindow& window, const QRect& widgetRect);
// A point of the widget (in its units) as a point of the window's pixels.
QPoint PixelPointOf(const NativeWindow& window, const QPointF& widgetPoint);

// Some desktops tell a window's frame only once it shows: once it is known, the outer size
// asked for at creation becomes the window's outer size.
void KeepAskedOuterSize(NativeWindow& window);
// Sends WM_MOVE with the window's client origin (on the screen for a top-level window).
void SendMoveMessage(NativeWindow& window);
// A window's widget took the keyboard focus.
void NoteKeyboardFocus(WindowHandle handle);

}  // namespace kelto
