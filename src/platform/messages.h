// Window messages: the handles they are addressed with, their parameters, and the numbers
// and codes the rest of the program sends, posts and answers.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace kelto {

// A window (top-level, child, dialog or dialog control). Handles are never reused, so a
// handle of a destroyed window stays invalid; every operation ignores invalid handles.
struct WindowHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const WindowHandle&, const WindowHandle&) = default;
};

// A menu bar or popup menu. Like window handles, never reused.
struct MenuHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const MenuHandle&, const MenuHandle&) = default;
};

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// One message as the queue holds it. keyState holds the MK_ flags for key messages too
// (at the time the key was pressed).
struct Message {
  WindowHandle window;
  std::uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  std::uint32_t time = 0;
  std::uint32_t keyState = 0;
};

constexpr std::uint16_t LowWord(std::uintptr_t value) {
  return static_cast<std::uint16_t>(value & 0xFFFFu);
}
constexpr std::uint16_t HighWord(std::uintptr_t value) {
  return static_cast<std::uint16_t>(value >> 16 & 0xFFFFu);
}
// Low and high words as signed 16-bit values (mouse coordinates, sizes).
constexpr std::int16_t SignedLowWord(std::uintptr_t value) {
  return static_cast<std::int16_t>(LowWord(value));
}
constexpr std::int16_t SignedHighWord(std::uintptr_t value) {
  return static_cast<std::int16_t>(HighWord(value));
}
constexpr WParam MakeWParam(std::uint16_t low, std::uint16_t high) {
  return static_cast<WParam>(static_cast<std::uint32_t>(high) << 16 | low);
}
// The 32-bit value high:low, sign-extended as a message's lParam carries it.
constexpr LParam MakeLParam(std::uint16_t low, std::uint16_t high) {
  return static_cast<LParam>(
      static_cast<std::int32_t>(static_cast<std::uint32_t>(high) << 16 | low));
}
constexpr LParam PointParam(std::int32_t x, std::int32_t y) {
  return MakeLParam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

constexpr LParam ToParam(WindowHandle h) {
  return static_cast<LParam>(h.id);
}
constexpr LParam ToParam(MenuHandle h) {
  return static_cast<LParam>(h.id);
}
constexpr WindowHandle WindowFromParam(std::uintptr_t value) {
  return WindowHandle{static_cast<std::uint32_t>(value)};
}
constexpr MenuHandle MenuFromParam(std::uintptr_t value) {
  return MenuHandle{static_cast<std::uint32_t>(value)};
}

// Message numbers.
inline constexpr std::uint32_t WM_NULL = 0;
inline constexpr std::uint32_t WM_CREATE = 1;
inline constexpr std::uint32_t WM_DESTROY = 2;
inline constexpr std::uint32_t WM_MOVE = 3;  // lParam: client origin (x low, y high)
inline constexpr std::uint32_t WM_SIZE = 5;  // wParam: SIZE_ kind; lParam: client size
inline constexpr std::uint32_t WM_SETFOCUS = 7;
inline constexpr std::uint32_t WM_KILLFOCUS = 8;
inline constexpr std::uint32_t WM_PAINT = 15;
inline constexpr std::uint32_t WM_CLOSE = 16;          // the close box
inline constexpr std::uint32_t WM_QUIT = 18;           // wParam: exit code
inline constexpr std::uint32_t WM_ERASEBKGND = 20;     // wParam: DeviceContext* (see DcFromParam)
inline constexpr std::uint32_t WM_ENDSESSION = 22;     // wParam: 1 when the session ends
inline constexpr std::uint32_t WM_GETMINMAXINFO = 36;  // lParam: MinMaxInfo*
inline constexpr std::uint32_t WM_NOTIFY = 78;
inline constexpr std::uint32_t WM_NCDESTROY = 130;
inline constexpr std::uint32_t WM_KEYDOWN = 256;  // wParam: key code (Key* below)
inline constexpr std::uint32_t WM_KEYUP = 257;
inline constexpr std::uint32_t WM_INITDIALOG = 272;
// wParam: command id (low) and 0 for a menu, 1 for an accelerator, or a control's
// notification code (high); lParam: the control's handle for notifications.
inline constexpr std::uint32_t WM_COMMAND = 273;
inline constexpr std::uint32_t WM_HSCROLL = 276;  // wParam: SB_ code (low), thumb position (high)
// wParam: the popup's MenuHandle; lParam: its position in the bar (low), 1 for a window's
// system menu (high).
inline constexpr std::uint32_t WM_INITMENUPOPUP = 279;
inline constexpr std::uint32_t WM_MOUSEMOVE = 512;  // wParam: MK_ flags; lParam: client x, y
inline constexpr std::uint32_t WM_LBUTTONDOWN = 513;
inline constexpr std::uint32_t WM_LBUTTONUP = 514;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 515;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 516;
inline constexpr std::uint32_t WM_RBUTTONUP = 517;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 518;
// A move or resize of a top-level window has ended: sent once its place and size have
// stayed put for a moment (the player dragging its frame), or at once when the program
// moved or sized it itself.
inline constexpr std::uint32_t WM_EXITSIZEMOVE = 562;
// The pointer has left the window's client area.
inline constexpr std::uint32_t WM_MOUSELEAVE = 675;
// The first number free for the program's own messages (1024 "game over", ...).
inline constexpr std::uint32_t WM_USER = 1024;

// Key-state flags of mouse and key messages.
inline constexpr std::uint32_t MK_LBUTTON = 0x0001;
inline constexpr std::uint32_t MK_RBUTTON = 0x0002;
inline constexpr std::uint32_t MK_SHIFT = 0x0004;
inline constexpr std::uint32_t MK_CONTROL = 0x0008;
inline constexpr std::uint32_t MK_MBUTTON = 0x0010;
inline constexpr std::uint32_t MK_ALT = 0x0020;

// Key codes of WM_KEYDOWN: letters are their upper-case ASCII codes, digits their ASCII
// codes; these name the others the program meets.
inline constexpr std::uint32_t KeyBackspace = 8;
inline constexpr std::uint32_t KeyTab = 9;
inline constexpr std::uint32_t KeyReturn = 13;
inline constexpr std::uint32_t KeyEscape = 27;
inline constexpr std::uint32_t KeySpace = 32;
inline constexpr std::uint32_t KeyLeft = 37;
inline constexpr std::uint32_t KeyUp = 38;
inline constexpr std::uint32_t KeyRight = 39;
inline constexpr std::uint32_t KeyDown = 40;
inline constexpr std::uint32_t KeyDelete = 46;
inline constexpr std::uint32_t KeyF1 = 112;  // F1..F12 are 112..123

// Kinds of WM_SIZE.
inline constexpr std::int32_t SIZE_RESTORED = 0;
inline constexpr std::int32_t SIZE_MINIMIZED = 1;
inline constexpr std::int32_t SIZE_MAXIMIZED = 2;
// Our own: the window covers its whole screen, without the desktop's frame.
inline constexpr std::int32_t SIZE_FULLSCREEN = 5;

// Show commands.
inline constexpr std::int32_t SW_HIDE = 0;
inline constexpr std::int32_t SW_SHOWNORMAL = 1;
inline constexpr std::int32_t SW_SHOWMINIMIZED = 2;
inline constexpr std::int32_t SW_SHOWMAXIMIZED = 3;
inline constexpr std::int32_t SW_SHOW = 5;
inline constexpr std::int32_t SW_MINIMIZE = 6;
inline constexpr std::int32_t SW_RESTORE = 9;
// Our own: shows a top-level window over its whole screen (SetFullScreen).
inline constexpr std::int32_t SW_SHOWFULLSCREEN = 0x100;

// Dialog results and the command ids of Enter and Escape.
inline constexpr std::int32_t IDOK = 1;
inline constexpr std::int32_t IDCANCEL = 2;

// Notification code of a clicked button (WM_COMMAND high word).
inline constexpr std::uint16_t BN_CLICKED = 0;

// Scroll requests of WM_HSCROLL.
inline constexpr std::uint16_t SB_LINELEFT = 0;
inline constexpr std::uint16_t SB_LINERIGHT = 1;
inline constexpr std::uint16_t SB_PAGELEFT = 2;
inline constexpr std::uint16_t SB_PAGERIGHT = 3;
inline constexpr std::uint16_t SB_THUMBPOSITION = 4;
inline constexpr std::uint16_t SB_THUMBTRACK = 5;
inline constexpr std::uint16_t SB_ENDSCROLL = 8;

// Window styles (CreateWindow) and what they mean here.
inline constexpr std::uint32_t WS_CHILD = 0x40000000u;         // a child of parent
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000u;       // shown at once
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000u;  // children cover the parent
inline constexpr std::uint32_t WS_MAXIMIZE = 0x01000000u;      // (reported by WindowStyle)
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000u;      // (reported by WindowStyle)
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000u;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000u;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000u;
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Window class styles.
inline constexpr std::uint32_t CS_VREDRAW = 0x0001;
inline constexpr std::uint32_t CS_HREDRAW = 0x0002;
inline constexpr std::uint32_t CS_DBLCLKS = 0x0008;  // double clicks arrive as *DBLCLK

// What WM_GETMINMAXINFO asks a window to fill in (outer sizes, in pixels).
struct MinMaxInfo {
  Point maxSize;
  Point maxPosition;
  Point minTrackSize;
  Point maxTrackSize;
};

// The area a WM_PAINT is asked to paint, from BeginPaint.
struct PaintInfo {
  Rect paintRect;
  bool erase = false;
};

}  // namespace kelto
