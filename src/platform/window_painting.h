// Painting, for the parts of the window service: each window's framebuffer (the truth of
// its pixels) and what its widget needs of it. window_system.h has the painting calls the
// program makes; window_qt.h those of the message loop.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <memory>

#include "platform/window_qt.h"

namespace kelto {

// What a window's pixels are before anything is drawn: its class's background, else white.
QColor BackgroundColour(const NativeWindow& window);
// The window's class asks for the whole window to be redrawn when its size changes.
bool RedrawsAllOnResize(const NativeWindow& window);
// An RGB32 image of size for a framebuffer, its pixels not yet set.
std::shared_ptr<QImage> NewFramebuffer(QSize size);
// Keeps the framebuffer the size of the client area. What was drawn stays where it was;
// what the window class asks to be redrawn on a size change is invalidated. A window that
// a child covers whole (a frame under its table) keeps a framebuffer of one pixel until it
// shows again. Answers whether the framebuffer was made anew.
bool EnsureFramebuffer(NativeWindow& window);
// The parent of a child window that moved, resized, showed or hid may have become covered
// or uncovered.
void RecheckParent(const NativeWindow& child);

}  // namespace kelto
