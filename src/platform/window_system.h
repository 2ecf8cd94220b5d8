// The window service: window classes and windows on the desktop, their geometry and show
// states, painting, device contexts on windows, mouse capture and focus, and the one
// message queue with its loop steps and keyboard accelerators.
//
// Every window has a framebuffer, the truth of its pixels: drawing through a window's
// device context changes it and shows at once. A shown window with nothing else drawn
// where it lies has its framebuffer in the pixels the desktop shows from; any other keeps
// pixels of its own. Mouse, key, menu and close-box
// input only enqueue messages; nothing is handled until the loop fetches it. WM_SIZE,
// WM_MOVE, WM_GETMINMAXINFO and WM_INITMENUPOPUP are sent to the window procedure when
// they happen, and WM_EXITSIZEMOVE when a run of moves and sizes of a top-level window has
// ended.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/graphics.h"
#include "platform/messages.h"
#include "platform/resource_types.h"

namespace kelto {

// Starts the desktop services once per process (a no-op when they run already). Tests
// call it before making windows; the program calls it first thing in main. When the user
// has not chosen otherwise, it switches off OpenGL integration: we draw in software.
void EnsurePlatform();
// Started by EnsurePlatform.
bool PlatformStarted();

using WindowProcedure = LResult (*)(WindowHandle window, std::uint32_t message, WParam wParam,
                                    LParam lParam);

// A window class: what windows made with it share.
struct WindowClass {
  std::string name;
  std::uint32_t style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  WindowProcedure procedure = nullptr;
  // What the default erase fills with; none leaves erasing to the window.
  std::optional<Brush> background;
  bool arrowCursor = true;
  bool programIcon = true;  // the window icon "MAINICON"
};

// Registers windowClass. Registering a name that is registered already changes nothing
// and answers false; the class of that name stays as it was.
bool RegisterWindowClass(const WindowClass& windowClass);

// Makes a window of the registered class className. A window without WS_CHILD is a
// top-level window (x, y, width and height are its outer rectangle on the screen) and
// carries menu as its menu bar; a child lies at (x, y) in its parent's client area. No
// message reaches the procedure during creation. Answers none for an unknown class, or a
// child without a valid parent.
WindowHandle CreateNativeWindow(std::string_view className, std::string_view title,
                                std::uint32_t style, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t height, WindowHandle parent,
                                MenuHandle menu, std::int32_t controlId = 0);
// Sends WM_DESTROY and then WM_NCDESTROY (children first) and removes the window; its
// handle becomes invalid.
void DestroyNativeWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

// The value a window keeps for its owner (the window object); none (nullptr) at first.
void SetWindowUserData(WindowHandle window, void* data);
void* WindowUserData(WindowHandle window);

// What a window procedure answers for a message it leaves alone: WM_CLOSE destroys the
// window, WM_PAINT validates, WM_ERASEBKGND fills with the class background, the rest 0.
LResult DefaultWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

// Geometry. Outer rectangles are in screen coordinates and include the frame and the menu
// bar; client rectangles start at (0, 0).
Rect WindowRect(WindowHandle window);
Rect ClientRect(WindowHandle window);
// The client area's top-left on the screen.
Point ClientOrigin(WindowHandle window);
// The outer size a window needs so that its client area is width x height.
Point OuterSizeForClient(WindowHandle window, std::int32_t width, std::int32_t height);
// Moves and sizes: the outer rectangle of a top-level window, the rectangle in the parent's
// client area of a child. A top-level window keeps its minimum tracking size.
void MoveNativeWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, bool repaint = true);
void SetWindowPosition(WindowHandle window, std::int32_t x, std::int32_t y);
void SetWindowSize(WindowHandle window, std::int32_t width, std::int32_t height);
// Asks a top-level window for its minimum tracking size again (WM_GETMINMAXINFO), for when
// what it answers has changed: a window now smaller than that grows to it.
void UpdateMinimumSize(WindowHandle window);
// The desktop places top-level windows itself, and tells a program neither where they are
// nor lets it move them (Wayland): sizes hold, positions are the desktop's.
bool DesktopPlacesWindows();
// The size of the desktop (the primary screen).
Point DesktopSize();
// The work area (the screen less the desktop's panels and docks) of every screen, in
// desktop coordinates, the primary screen's first.
std::vector<Rect> ScreenWorkAreas();
// The part of the primary screen that windows may cover (without the panels and docks),
// in screen coordinates.
Rect DesktopWorkArea();

// Show commands (SW_). Answers whether the window was visible before. Maximizing a shown
// top-level window first lets it take the outer size it was made with, so that restoring
// it gives that rectangle back.
bool ShowNativeWindow(WindowHandle window, std::int32_t command);
bool IsWindowVisible(WindowHandle window);
bool IsMaximized(WindowHandle window);
bool IsMinimized(WindowHandle window);
// Full screen: a top-level window covering its whole screen, without the desktop's frame
// (its menu bar stays); its WM_SIZE kind is SIZE_FULLSCREEN. Leaving it gives back the
// state it had before, maximized or restored. Nothing for a child window.
void SetFullScreen(WindowHandle window, bool on);
bool IsFullScreen(WindowHandle window);
// The creation style with WS_VISIBLE, WS_MAXIMIZE and WS_MINIMIZE as they are now.
std::uint32_t WindowStyle(WindowHandle window);
WindowHandle ParentWindow(WindowHandle window);
std::int32_t ControlIdOf(WindowHandle window);

// Makes the window's client area one measured, drawn and clicked in the screen's device
// pixels: on a screen that scales (by a ratio above 1) its client rectangle, WM_SIZE,
// paint areas, device contexts and mouse positions are in device pixels, and what it draws
// shows pixel for pixel, never scaled. Where it lies (in its parent, on the screen) stays
// in the desktop's units, as for every window; at a ratio of 1 the two are the same. The
// window is painted whole again, and told its size, whenever the ratio changes (it moved
// to another screen).
void UseDevicePixels(WindowHandle window);
// The device pixels to a unit of the desktop where the window shows: 1 on a screen that
// does not scale, and for no window.
double DevicePixelRatioOf(WindowHandle window);

void SetWindowTitle(WindowHandle window, std::string_view text);
std::string WindowTitle(WindowHandle window);
bool EnableNativeWindow(WindowHandle window, bool on);

// Painting. Invalidating adds area (the whole client area for none) to what the next
// WM_PAINT is asked to paint; the loop makes that message when its queue is empty.
void InvalidateWindow(WindowHandle window, const Rect* area, bool erase);
void ValidateWindow(WindowHandle window);
// Sends WM_PAINT at once when the window has an area to paint.
void UpdateWindowNow(WindowHandle window);
// The area waiting to be painted (empty when none).
Rect UpdateArea(WindowHandle window);
// Starts painting: takes (and validates) the area to paint, sends WM_ERASEBKGND first when
// erasing was asked for, and answers a context drawing on the window. Every drawing call
// shows at once.
std::unique_ptr<DeviceContext> BeginPaint(WindowHandle window, PaintInfo& info);
void EndPaint(WindowHandle window, const PaintInfo& info, std::unique_ptr<DeviceContext> dc);
// A context drawing on (and reading from) the window's client area; none for an invalid
// window. Release it before the window changes size.
std::unique_ptr<DeviceContext> WindowDeviceContext(WindowHandle window);
// While one of these lives, what window contexts draw is shown when the last of them ends,
// in one step per window: for a change made of parts that must appear together.
class PresentTogether {
 public:
  PresentTogether();
  ~PresentTogether();
  PresentTogether(const PresentTogether&) = delete;
  PresentTogether& operator=(const PresentTogether&) = delete;
};
// The context a WM_ERASEBKGND's wParam carries.
inline DeviceContext* DcFromParam(WParam wParam) {
  return reinterpret_cast<DeviceContext*>(wParam);
}
inline WParam ToParam(DeviceContext* dc) {
  return reinterpret_cast<WParam>(dc);
}
// A copy of the window's client pixels (for tests, screenshots and the driver).
std::unique_ptr<Bitmap> WindowPixels(WindowHandle window);

// Mouse capture: while a window holds it, every mouse message of the program's windows
// (and a release outside them) reaches it, in its own client coordinates.
WindowHandle SetMouseCapture(WindowHandle window);
void ReleaseMouseCapture();
WindowHandle MouseCapture();

// Keyboard focus (a window without focus sends its keys to its top-level window).
WindowHandle SetKeyboardFocus(WindowHandle window);
WindowHandle KeyboardFocus();

// The message queue. Posting appends a message (none as window: a message for the loop
// itself); sending calls the window procedure at once and answers its result.
bool PostWindowMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
LResult SendWindowMessage(WindowHandle window, std::uint32_t message, WParam wParam = 0,
                          LParam lParam = 0);
// Posts WM_QUIT with the exit code.
void PostQuit(std::int32_t exitCode);
// Fetches the next message, waiting for input while there is none; a WM_PAINT is made
// when the queue is empty and a visible window has an area to paint. Answers false for
// WM_QUIT.
bool GetNextMessage(Message& message);
// Like GetNextMessage without waiting; answers false when there was nothing to fetch.
// Does not remove WM_QUIT: quit stays for GetNextMessage.
bool PeekNextMessage(Message& message);
// Hands the message to its window's procedure; answers the procedure's result.
LResult DispatchWindowMessage(const Message& message);
// The number of messages in the queue.
std::size_t PendingMessages();
// Empties the queue (tests).
void DiscardMessages();
// Lets the desktop deliver what it has (input, window events) without waiting.
void ProcessDesktopEvents();

// Keyboard accelerators (resource_types.h describes an entry).
using AcceleratorTable = const AcceleratorTemplate*;
// The accelerator table resource id; none (nullptr) when there is no such table.
AcceleratorTable LoadAccelerators(std::int32_t id);
// When message is a key press matching an entry of table, sends WM_COMMAND (command id,
// high word 1) to window and answers true. With no table or no window it translates nothing.
bool TranslateAccelerator(WindowHandle window, AcceleratorTable table, const Message& message);

// Opens address (http, https or mailto) with the desktop's handler, for the user of
// owner; no shell is involved. Answers false for other kinds of address or when no handler
// took it. Failures are not shown to the user.
bool OpenAddress(WindowHandle owner, std::string_view address);

}  // namespace kelto
