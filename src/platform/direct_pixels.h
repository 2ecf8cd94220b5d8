// Drawing straight into the pixels Qt shows. Where Qt keeps one set of pixels for a
// top-level window in place from one frame to the next (xcb, offscreen), a shown window
// that nothing else of the program draws over has its framebuffer as a view of its part of
// them: drawing lands where the desktop shows it from, and presenting needs no copy. Where
// Qt scales, its pixels are device pixels: a window drawn in them (the table) does the
// same where the ratio is whole. Everywhere else windows keep pixels of their own, which
// their widget copies when Qt paints it.
#pragma once

#include "platform/window_qt.h"

class QWidget;

namespace kelto {

// Whether windows may draw straight into Qt's pixels where Qt keeps them in place. On,
// unless KELTO_DIRECT_PIXELS=0 is in the environment when the first window is made (to
// measure what the path buys, or to try the plain path alone) or it is switched off here.
// Switched off, each window leaves Qt's pixels the next time it is drawn into or painted,
// keeping what it shows.
bool DirectPixelsAllowed();
void AllowDirectPixels(bool on);

// Draws into Qt's pixels where the window can, and into pixels of its own where it cannot;
// moves the view when Qt's pixels or the window's place in them changed.
void RefreshStore(NativeWindow& window);
// Qt's pixels already have the top-level window's size (none of its repaints is pending
// that would make them anew).
bool StoreMatchesTopLevel(const QWidget& surface);
// Paints what the window lost with Qt's pixels now, without presenting: Qt is about to
// show them.
void PaintLostStore(WindowHandle handle);

}  // namespace kelto
