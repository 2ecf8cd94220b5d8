/*
 * Connects native windows to their objects and carries a window's placement from one run to the
 * next. CreateHandle makes the native window and stores the object in its user data;
 * SharedWindowProc finds it there, lets its WindowProc pick a handler, and turns to the system's
 * default handling when the answer is 0. A PlacedWindow reads its stored placement when
 * constructed, follows moves and resizes in memory, and writes the differences when a drag ends or
 * the object is destroyed. The remaining functions are thin helpers over handles.
 */
#include "framework/window.h"

#include "framework/application.h"
#include "framework/utilities.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/window_system.h"

namespace kelto {

// FrameHost may set this first, the PlacedWindow constructor then decides it, and
// Application::Start shows the frame with it, so the three must run in that order.
std::int32_t StartupShowState = SW_SHOWNORMAL;
std::string PlacementSection;
bool DefaultMaximized = false;

// The user data is cleared before the window is destroyed, so that messages sent during
// destruction no longer find an object whose derived parts are already gone. A handle whose user
// data is not this object is left alone.
Window::~Window() {
  if (handle_ && WindowUserData(handle_) == this) {
    SetWindowUserData(handle_, nullptr);
    DestroyNativeWindow(handle_);
  }
}

// The brush goes into the window class, not the single window. As an already registered class
// keeps its settings, a window that needs another background also needs its own ClassName.
std::optional<Brush> Window::BackgroundBrush() {
  return WhiteBrush();
}

// A nonzero answer marks the message as handled, so SharedWindowProc does not pass it on to the
// default handling.
std::int32_t Window::OnCommand(std::uint16_t) {
  return 1;
}

std::int32_t Window::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  const auto keys = static_cast<std::int32_t>(wParam);
  // The halves are signed because positions can be negative: an lParam of 0xFFFBFFF6 gives x = -10
  // and y = -5. For WM_SIZE they are the client width and height instead.
  const std::int16_t x = SignedLowWord(static_cast<std::uintptr_t>(lParam));
  const std::int16_t y = SignedHighWord(static_cast<std::uintptr_t>(lParam));
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_MOVE:
      return OnMove(x, y);
    case WM_SIZE:
      return OnSize(static_cast<std::int32_t>(wParam), x, y);
    case WM_PAINT:
      return OnPaint();
    case WM_ERASEBKGND: {
      DeviceContext* dc = DcFromParam(wParam);
      // Without a device context the answer is 0, which leaves erasing to the default handling.
      return dc != nullptr ? OnEraseBackground(*dc) : 0;
    }
    case WM_NOTIFY:
      return OnNotify(wParam, lParam);
    // The low word is the command id: a wParam of 0x000100F7 has high word 1 and low word 247, so
    // the accelerator reaches OnCommand as CmdNewGame. A button click has notification code 0 and
    // passes this test too.
    case WM_COMMAND:
      // Menus (0) and accelerators (1) only; control notifications are not commands.
      if (HighWord(wParam) == 0 || HighWord(wParam) == 1) return OnCommand(LowWord(wParam));
      return 0;
    case WM_MOUSEMOVE:
      return OnMouseMove(keys, x, y);
    case WM_LBUTTONDOWN:
      return OnLeftButtonDown(keys, x, y);
    case WM_LBUTTONUP:
      return OnLeftButtonUp(keys, x, y);
    case WM_RBUTTONDOWN:
      return OnRightButtonDown(keys, x, y);
    default:
      return 0;
  }
}

std::int32_t Window::OnCreate() {
  return 0;
}
std::int32_t Window::OnEraseBackground(DeviceContext&) {
  return 0;
}
std::int32_t Window::OnLeftButtonDown(std::int32_t, std::int16_t, std::int16_t) {
  return 1;
}
std::int32_t Window::OnLeftButtonUp(std::int32_t, std::int16_t, std::int16_t) {
  return 1;
}
std::int32_t Window::OnRightButtonDown(std::int32_t, std::int16_t, std::int16_t) {
  return 1;
}
std::int32_t Window::OnMouseMove(std::int32_t, std::int16_t, std::int16_t) {
  return 1;
}
std::int32_t Window::OnMove(std::int16_t, std::int16_t) {
  return 1;
}
std::int32_t Window::OnNotify(WParam, LParam) {
  return 0;
}

// EndPaint is called even when BeginPaint gives no context, and takes over the context's
// ownership. The answer 1 keeps the default handling from painting as well.
std::int32_t Window::OnPaint() {
  PaintInfo info;
  std::unique_ptr<DeviceContext> dc = BeginPaint(handle_, info);
  if (dc) Paint(*dc, info);
  EndPaint(handle_, info, std::move(dc));
  return 1;
}

std::int32_t Window::OnSize(std::int32_t, std::int16_t, std::int16_t) {
  return 1;
}

std::string Window::ClassName() const {
  return "com.orvane.zentrik.class";
}

void Window::Paint(DeviceContext&, const PaintInfo&) {}

LResult SharedWindowProc(WindowHandle handle, std::uint32_t message, WParam wParam, LParam lParam) {
  auto* object = static_cast<Window*>(WindowUserData(handle));
  const LResult answer = object != nullptr ? object->WindowProc(message, wParam, lParam) : 0;
  if (answer != 0) return answer;
  return DefaultWindowProc(handle, message, wParam, lParam);
}

WindowHandle CreateHandle(Window& window, std::string_view title, std::uint32_t style,
                          std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                          WindowHandle parent, MenuHandle menu, std::int32_t controlId) {
  WindowClass windowClass;
  windowClass.name = window.ClassName();
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  windowClass.procedure = SharedWindowProc;
  windowClass.background = window.BackgroundBrush();
  windowClass.arrowCursor = true;
  windowClass.programIcon = true;
  // A class registered before stays as it was.
  RegisterWindowClass(windowClass);
  const WindowHandle handle = CreateNativeWindow(windowClass.name, title, style, x, y, width,
                                                 height, parent, menu, controlId);
  window.SetHandle(handle);
  // The link is made only after creation returns; until then SharedWindowProc finds no object
  // through it and uses the default handling.
  if (handle) SetWindowUserData(handle, &window);
  return handle;
}

// ---- Placed windows ----

PlacedWindow::PlacedWindow()
    : keeper_(std::make_unique<WindowPlacementKeeper>(*this, PlacementSection)) {
  WindowPlacementKeeper& keeper = *keeper_;
  SettingsStore* store = TheApplication;
  if (store != nullptr && keeper.savePosition) {
    // A missing position takes the keeper's default, and a default other than NotStored then
    // counts as a placement below.
    placement_.x = store->ReadInteger(keeper.Section(), "X", keeper.defaultX);
    placement_.y = store->ReadInteger(keeper.Section(), "Y", keeper.defaultY);
  }
  if (store != nullptr && keeper.saveSize) {
    placement_.w = store->ReadInteger(keeper.Section(), "W", NotStored);
    placement_.h = store->ReadInteger(keeper.Section(), "H", NotStored);
  }
  const bool hasPlacement = placement_.x != NotStored || placement_.y != NotStored ||
                            placement_.w != NotStored || placement_.h != NotStored;
  // Read as an integer rather than with ReadBool, so that a missing entry can be told from a
  // stored false.
  const std::int32_t storedMaximized =
      store != nullptr ? store->ReadInteger(PlacementSection, "Maximized", NotStored) : NotStored;
  const bool maximized = storedMaximized != NotStored && storedMaximized != 0;
  const std::int32_t storedFullScreen =
      store != nullptr ? store->ReadInteger(PlacementSection, "FullScreen", NotStored) : NotStored;
  const bool fullScreen = storedFullScreen != NotStored && storedFullScreen != 0;
  stored_.rect = placement_;
  if (storedMaximized != NotStored) stored_.maximized = maximized;
  if (storedFullScreen != NotStored) stored_.fullScreen = fullScreen;
  // Starting both records equal means that a window which is never moved or resized writes nothing
  // back.
  noted_ = stored_;
  // Full screen wins over maximized: with both stored as 1 the window starts full screen.
  // DefaultMaximized counts only when neither is on and no placement is known.
  if (fullScreen) {
    StartupShowState = SW_SHOWFULLSCREEN;
  } else if (maximized) {
    StartupShowState = SW_SHOWMAXIMIZED;
  } else if (hasPlacement) {
    StartupShowState = SW_SHOWNORMAL;
  } else {
    StartupShowState = DefaultMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  }
}

// At exit: the last move or resize may not have been reported as ended.
PlacedWindow::~PlacedWindow() {
  // Uses the noted values, not the native window, which the base destructor destroys only after
  // this.
  StorePlacement();
}

std::int32_t PlacedWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  // Moves and sizes during a drag only update noted_; waiting for its end saves a settings write
  // at every step.
  if (message == WM_EXITSIZEMOVE) {
    StorePlacement();
    return 0;
  }
  return TopWindow::WindowProc(message, wParam, lParam);
}

std::int32_t PlacedWindow::OnMove(std::int16_t, std::int16_t) {
  const WindowHandle handle = Handle();
  // Skipping these states keeps the last normal position, which is the one to return to.
  if (kelto::IsMaximized(handle) || kelto::IsMinimized(handle) || IsFullScreen(handle)) return 0;
  // Where the desktop places windows itself, a position is neither known nor kept: the one
  // stored (on another desktop) stays for that desktop.
  if (DesktopPlacesWindows()) return 0;
  // The outer rectangle on the screen, not the message's client origin.
  noted_.rect.x = OuterLeft(handle);
  noted_.rect.y = OuterTop(handle);
  return 0;
}

std::int32_t PlacedWindow::OnSize(std::int32_t kind, std::int16_t, std::int16_t) {
  const WindowHandle handle = Handle();
  // Only a restored size updates width and height, so maximizing keeps the normal size on record.
  // Minimizing matches no branch and changes nothing.
  if (kind == SIZE_RESTORED) {
    // The outer size, not the message's client size.
    noted_.rect.w = OuterWidth(handle);
    noted_.rect.h = OuterHeight(handle);
    noted_.maximized = false;
    // Tests whether a value is present, not whether it is true: a state that was never known stays
    // unset, and so is never written.
    if (noted_.fullScreen) noted_.fullScreen = false;
  } else if (kind == SIZE_MAXIMIZED) {
    noted_.maximized = true;
    if (noted_.fullScreen) noted_.fullScreen = false;
  } else if (kind == SIZE_FULLSCREEN) {
    // The maximized flag is left as it was, so both can be on at once.
    noted_.fullScreen = true;
  }
  return 0;
}

void PlacedWindow::StorePlacement() {
  if (TheApplication == nullptr) return;
  const std::string& section = keeper_->Section();
  const auto store = [&](const char* key, std::int32_t noted, std::int32_t& stored) {
    // With X stored as 100, a noted 140 is written and becomes the stored value, so a second call
    // writes nothing. NotStored is never written.
    if (noted == NotStored || noted == stored) return;
    TheApplication->WriteInteger(section, key, noted);
    stored = noted;
  };
  if (keeper_->savePosition) {
    store("X", noted_.rect.x, stored_.rect.x);
    store("Y", noted_.rect.y, stored_.rect.y);
  }
  if (keeper_->saveSize) {
    store("W", noted_.rect.w, stored_.rect.w);
    store("H", noted_.rect.h, stored_.rect.h);
  }
  // An unset stored value differs from a noted false, so the first restored size also writes
  // Maximized as false.
  if (noted_.maximized && noted_.maximized != stored_.maximized) {
    TheApplication->WriteBool(section, "Maximized", *noted_.maximized);
    stored_.maximized = noted_.maximized;
  }
  if (noted_.fullScreen && noted_.fullScreen != stored_.fullScreen) {
    TheApplication->WriteBool(section, "FullScreen", *noted_.fullScreen);
    stored_.fullScreen = noted_.fullScreen;
  }
}

// ---- Operations on windows and controls ----

void SetText(const Window& window, std::string_view text) {
  SetWindowTitle(window.Handle(), text);
}
void SetText(WindowHandle control, std::string_view text) {
  SetWindowTitle(control, text);
}
std::string TextOf(WindowHandle control) {
  return WindowTitle(control);
}

LResult SendTo(WindowHandle control, std::uint32_t message, WParam wParam, LParam lParam) {
  return SendWindowMessage(control, message, wParam, lParam);
}

WindowHandle ItemOf(const Window& dialog, std::int32_t id) {
  return DialogItem(dialog.Handle(), id);
}

bool IsChecked(WindowHandle control) {
  // The third, indeterminate state of a check box counts as not checked.
  return SendTo(control, BM_GETCHECK, 0) == BST_CHECKED;
}

void SetChecked(WindowHandle control, bool checked) {
  SendTo(control, BM_SETCHECK, static_cast<WParam>(checked ? BST_CHECKED : BST_UNCHECKED));
}

void EnableControl(WindowHandle control, bool on) {
  EnableNativeWindow(control, on);
}
void ShowControl(WindowHandle control, std::int32_t command) {
  ShowNativeWindow(control, command);
}

std::int32_t OuterLeft(WindowHandle handle) {
  return WindowRect(handle).left;
}
std::int32_t OuterTop(WindowHandle handle) {
  return WindowRect(handle).top;
}
// Measured from the whole window rectangle, borders included: left 100 and right 740 give 640.
std::int32_t OuterWidth(WindowHandle handle) {
  return RectWidth(WindowRect(handle));
}
std::int32_t OuterHeight(WindowHandle handle) {
  return RectHeight(WindowRect(handle));
}

bool IsMaximized(const Window& window) {
  return kelto::IsMaximized(window.Handle());
}
bool IsMinimized(const Window& window) {
  return kelto::IsMinimized(window.Handle());
}
MenuHandle GetMenuOf(const Window& window) {
  return WindowMenu(window.Handle());
}

}  // namespace kelto
