// The Qt side of the window, menu and dialog services, for the platform layer only: what a
// window handle stands for, the widgets that carry windows, and the hooks between them.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/menus.h"
#include "platform/messages.h"
#include "platform/modal_loop.h"
#include "platform/resource_types.h"
#include "platform/window_system.h"

class QMenuBar;
class QVBoxLayout;

namespace kelto {

class SurfaceWidget;
class TopLevelWidget;
struct DialogSession;

enum class NativeKind { Surface, Dialog, Control };

// Everything a window handle stands for.
struct NativeWindow {
  WindowHandle handle;
  NativeKind kind = NativeKind::Surface;
  std::uint32_t style = 0;
  std::int32_t controlId = 0;
  WindowHandle parent;
  std::string text;
  void* userData = nullptr;
  // Surfaces: their class's procedure; dialogs: the dialog procedure; controls: none.
  WindowProcedure procedure = nullptr;
  const WindowClass* windowClass = nullptr;

  // What moves, shows and hides: the top-level widget, a child's surface, the dialog, the
  // control.
  QPointer<QWidget> outer;
  // The client area of a surface window, with its framebuffer.
  QPointer<SurfaceWidget> surface;
  QPointer<QMenuBar> menuBar;
  MenuHandle menu;
  // Shared so that a device context made before a resize keeps drawing into the image it
  // was made on instead of freed memory.
  std::shared_ptr<QImage> framebuffer;
  QRegion invalid;
  bool erase = false;
  // Drawing is not presented at once: the desktop is about to show the whole window
  // anyway (it is being resized).
  bool presentLater = false;
  // A visible child covers the whole client area, so the framebuffer holds one pixel.
  bool covered = false;
  // The framebuffer is a view of the window's part of the pixels Qt keeps for the
  // top-level window: drawing lands where the desktop shows it from, and presenting needs
  // no copy. The view is changed in place (device contexts hold the image object), and
  // is checked against Qt's pixels before every use: they may be made anew whenever Qt
  // runs.
  bool inStore = false;
  // The store's pixels were made anew under the view: all of it waits to be painted,
  // before Qt shows it.
  bool storeLost = false;
  // Where the view lies: the start, row length and size of the store's pixels, and the
  // view's rectangle in them.
  const uchar* storeBits = nullptr;
  qsizetype storeStride = 0;
  QSize storeSize;
  QRect storeRect;
  // The client area is measured, drawn and clicked in device pixels (UseDevicePixels).
  bool devicePixels = false;
  // The outer size asked for at creation, until the window has shown with it.
  QSize pendingOuterSize;
  // The last WM_SIZE sent, so that one change is not reported twice.
  std::int32_t lastSizeKind = -1;
  QSize lastSize;

  // Controls.
  ControlKind controlKind = ControlKind::LeftText;
  std::uint32_t controlFlags = 0;
  std::int32_t scrollMin = 0;
  std::int32_t scrollMax = 100;
  // Dialogs: the modal run in progress.
  DialogSession* session = nullptr;
};

NativeWindow* FindNative(WindowHandle handle);
// Takes ownership and answers the new, never reused, handle.
WindowHandle AddNative(std::unique_ptr<NativeWindow> window);
// Forgets the handle (the widgets are the caller's to delete).
void RemoveNative(WindowHandle handle);
// The widget a modal (dialog, message box, file chooser) owned by handle is parented to:
// the top-level widget of that window; none for an invalid handle.
QWidget* ModalParentWidget(WindowHandle owner);
// The handle of the window carried by widget (or the nearest widget above it that carries
// one); none when it carries none.
WindowHandle HandleOfWidget(const QWidget* widget);

// Marks widget as carrying the window handle (none: carries none any more).
void TagWidget(QWidget* widget, WindowHandle handle);
// Sends WM_SIZE for the window's client size and state unless that was reported last.
void SendSizeMessage(NativeWindow& window);
// Appends an input message to the queue (consecutive mouse moves to one window merge).
void EnqueueInput(const Message& message);
// What a dialog control answers to a message sent to it (BM_GETCHECK, BM_SETCHECK).
LResult ControlProcedure(NativeWindow& control, std::uint32_t message, WParam wParam,
                         LParam lParam);
// Shows a control's changed text in its widget.
void ShowControlText(NativeWindow& control);

// Fills message with a WM_PAINT for the first visible window (in creation order) that has
// an area to paint; false when none has.
bool FirstWindowToPaint(Message& message);
// The area a window waits to have painted.
QRegion InvalidRegionOf(WindowHandle handle);

// Key-state flags (MK_) of Qt's buttons and modifiers.
std::uint32_t KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// The key code WM_KEYDOWN carries for a Qt key; 0 for keys the program does not know.
std::uint32_t KeyCodeOf(int qtKey);

// The program icon ("MAINICON") from the compiled-in pictures; a null icon when there is
// none.
QIcon ProgramIcon();

// Menus: the Qt menu bar of the window menu belongs to (made on first use), kept in step
// with the menu from then on; none when menu is not a bar.
QMenuBar* AttachMenuBar(MenuHandle menu, WindowHandle window, QWidget* parent);
// The window a menu bar belongs to is gone: forget the menu and its popups.
void DetachAndDestroyMenu(MenuHandle menu);

// The modal responder's turn, for the dialog, message box and file chooser code.
class ModalView;
// Answers false when no responder is installed; otherwise hands modal to it, then makes
// sure the modal ended (close box, then forcing IDCANCEL through end).
bool RespondToModal(ModalView& modal, const std::function<void()>& forceEnd);

}  // namespace kelto
