// Window objects: every window of the program is an object whose virtual operations
// receive its messages. One shared window procedure finds a window's object and hands it
// the message; the object's WindowProc turns the messages the program cares about into
// calls of named operations. Also the placed window (whose position, size and maximized
// state persist in the settings) and the small operations on windows and controls.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/graphics.h"
#include "platform/messages.h"

namespace kelto {

// The root of every window and dialog object. An answer of 0 from an operation means "not
// handled": the shared window procedure then leaves the message to the default handling.
class Window {
 public:
  Window() = default;
  // Detaches the object from its window and destroys the window if it still exists.
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // None until the window exists (for a dialog: until WM_INITDIALOG arrives).
  WindowHandle Handle() const { return handle_; }
  void SetHandle(WindowHandle handle) { handle_ = handle; }

  // What the window class erases with: the system's window colour (white) here.
  virtual std::optional<Brush> BackgroundBrush();
  // Menu and accelerator commands, and button presses in dialogs. Answers 1.
  virtual std::int32_t OnCommand(std::uint16_t id);
  // The dispatcher: WM_CREATE, WM_MOVE, WM_SIZE, WM_PAINT, WM_ERASEBKGND, WM_NOTIFY,
  // WM_COMMAND (menu and accelerator commands only), WM_MOUSEMOVE, WM_LBUTTONDOWN,
  // WM_LBUTTONUP and WM_RBUTTONDOWN reach the operations below; anything else answers 0.
  virtual std::int32_t WindowProc(std::uint32_t message, WParam wParam, LParam lParam);
  virtual std::int32_t OnCreate();
  virtual std::int32_t OnEraseBackground(DeviceContext& dc);
  // keys: the MK_ flags; x, y: client coordinates.
  virtual std::int32_t OnLeftButtonDown(std::int32_t keys, std::int16_t x, std::int16_t y);
  virtual std::int32_t OnLeftButtonUp(std::int32_t keys, std::int16_t x, std::int16_t y);
  virtual std::int32_t OnRightButtonDown(std::int32_t keys, std::int16_t x, std::int16_t y);
  virtual std::int32_t OnMouseMove(std::int32_t keys, std::int16_t x, std::int16_t y);
  virtual std::int32_t OnMove(std::int16_t x, std::int16_t y);
  virtual std::int32_t OnNotify(WParam id, LParam header);
  // Begins painting, calls Paint and ends painting; answers 1.
  virtual std::int32_t OnPaint();
  // kind: SIZE_RESTORED, SIZE_MINIMIZED or SIZE_MAXIMIZED; the client size.
  virtual std::int32_t OnSize(std::int32_t kind, std::int16_t width, std::int16_t height);
  // "com.orvane.zentrik.class".
  virtual std::string ClassName() const;
  virtual void Paint(DeviceContext& dc, const PaintInfo& info);

 private:
  WindowHandle handle_;
};

// The window procedure of every window class the program registers: hands the message to
// the window's object, and what it answers 0 for to the default handling.
LResult SharedWindowProc(WindowHandle handle, std::uint32_t message, WParam wParam, LParam lParam);

// Registers the window's class (ClassName, the shared procedure, double clicks, the program
// icon, the arrow cursor, BackgroundBrush), makes the window and ties it to the object. No
// message of the creation reaches the object, so OnCreate is not called from here. For a
// child, controlId is its id. Answers the handle (none when the window could not be made).
WindowHandle CreateHandle(Window& window, std::string_view title, std::uint32_t style,
                          std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                          WindowHandle parent, MenuHandle menu, std::int32_t controlId = 0);

// A top-level window.
class TopWindow : public Window {};

inline constexpr std::int32_t NotStored = std::numeric_limits<std::int32_t>::min();

// The show command of the frame's first showing: set by the PlacedWindow and FrameHost
// constructors; SW_SHOWNORMAL at start.
extern std::int32_t StartupShowState;
// The settings section that holds the frame placement; "" at start, "Frame" once the frame
// host exists.
extern std::string PlacementSection;
// Whether the frame starts maximized when no placement is stored.
extern bool DefaultMaximized;

class PlacedWindow;

// Loads and stores a placed window's position and size in its settings section.
class WindowPlacementKeeper {
 public:
  WindowPlacementKeeper(PlacedWindow& window, std::string section)
      : window_(window), section_(std::move(section)) {}

  PlacedWindow& Owner() const { return window_; }
  const std::string& Section() const { return section_; }

  bool savePosition = true;
  bool saveSize = true;
  std::int32_t defaultX = NotStored;
  std::int32_t defaultY = NotStored;

 private:
  PlacedWindow& window_;
  std::string section_;
};

// Where a placed window is made: its outer rectangle, each NotStored when none is stored.
struct WindowPlacement {
  std::int32_t x = NotStored;
  std::int32_t y = NotStored;
  std::int32_t w = NotStored;
  std::int32_t h = NotStored;
};

// A top-level window whose outer position and size (in the normal state), maximized state
// and full screen ("FullScreen") are kept in the settings and read back when the next one is
// constructed. They are written when a move or resize ends (WM_EXITSIZEMOVE) and when the object
// goes, not at every step of a drag of the frame, and only what changed. Reads and writes go
// through TheApplication.
class PlacedWindow : public TopWindow {
 public:
  // Reads the placement from the section PlacementSection and sets StartupShowState.
  PlacedWindow();
  // Stores what changed since the last time.
  ~PlacedWindow() override;

  // At the end of a move or resize, stores what changed.
  std::int32_t WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  // Notes the outer left and top when the window is neither maximized, minimized nor full
  // screen, and the desktop lets programs place their windows.
  std::int32_t OnMove(std::int16_t x, std::int16_t y) override;
  // Restored: notes the outer width and height, Maximized false and FullScreen false;
  // maximized: notes Maximized true and FullScreen false; full screen: notes FullScreen
  // true; anything else notes nothing.
  std::int32_t OnSize(std::int32_t kind, std::int16_t width, std::int16_t height) override;

  WindowPlacement& Placement() { return placement_; }
  const WindowPlacement& Placement() const { return placement_; }
  WindowPlacementKeeper& Keeper() { return *keeper_; }

 private:
  // Writes what was noted and differs from what was stored last.
  void StorePlacement();

  // The outer rectangle in the normal state and the state; NotStored, none: unknown.
  struct Kept {
    WindowPlacement rect;
    std::optional<bool> maximized;
    std::optional<bool> fullScreen;
  };

  WindowPlacement placement_;
  std::unique_ptr<WindowPlacementKeeper> keeper_;
  // As the window now is, and as it was last stored.
  Kept noted_;
  Kept stored_;
};

// Operations on windows (a Window object) and controls (a handle).
void SetText(const Window& window, std::string_view text);
void SetText(WindowHandle control, std::string_view text);
std::string TextOf(WindowHandle control);
LResult SendTo(WindowHandle control, std::uint32_t message, WParam wParam, LParam lParam = 0);
WindowHandle ItemOf(const Window& dialog, std::int32_t id);
// True when the control's check state is exactly checked.
bool IsChecked(WindowHandle control);
void SetChecked(WindowHandle control, bool checked);
void EnableControl(WindowHandle control, bool on);
void ShowControl(WindowHandle control, std::int32_t command);
std::int32_t OuterLeft(WindowHandle handle);
std::int32_t OuterTop(WindowHandle handle);
std::int32_t OuterWidth(WindowHandle handle);
std::int32_t OuterHeight(WindowHandle handle);
bool IsMaximized(const Window& window);
bool IsMinimized(const Window& window);
// The menu bar of the object's window.
MenuHandle GetMenuOf(const Window& window);

}  // namespace kelto
