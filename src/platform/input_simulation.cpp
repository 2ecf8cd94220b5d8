/*
 * Turns a scripted mouse action, key press or close request into the matching Qt event and sends
 * it straight to the widget behind a window handle. Each simulation looks the handle up first and
 * answers false when there is no widget to receive the event. The small converters translate flag
 * words and key codes into Qt's terms. Sending is synchronous, so the widget's handlers have run
 * by the time a call returns.
 */
#include "platform/input_simulation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/resource_types.h"
#include "platform/surface_widgets.h"
#include "platform/window_handles.h"
#include "platform/window_qt.h"

namespace kelto {
namespace {

Qt::KeyboardModifiers ModifiersOf(std::uint32_t keys) {
  Qt::KeyboardModifiers modifiers;
  if (keys & MK_SHIFT) modifiers |= Qt::ShiftModifier;
  if (keys & MK_CONTROL) modifiers |= Qt::ControlModifier;
  if (keys & MK_ALT) modifiers |= Qt::AltModifier;
  return modifiers;
}

Qt::MouseButtons ButtonsOf(std::uint32_t keys) {
  Qt::MouseButtons buttons;
  if (keys & MK_LBUTTON) buttons |= Qt::LeftButton;
  if (keys & MK_RBUTTON) buttons |= Qt::RightButton;
  return buttons;
}

// Letters and digits pass through because Qt numbers those keys by the same ASCII codes; function
// keys go by distance, so KeyF1 + 4 becomes Key_F5. 0 means no counterpart, which SimulateKey
// takes as a refusal.
int QtKeyOf(std::uint32_t key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<int>(key);
  if (key >= KeyF1 && key < KeyF1 + 12) return Qt::Key_F1 + static_cast<int>(key - KeyF1);
  switch (key) {
    case KeyBackspace:
      return Qt::Key_Backspace;
    case KeyTab:
      return Qt::Key_Tab;
    case KeyReturn:
      return Qt::Key_Return;
    case KeyEscape:
      return Qt::Key_Escape;
    case KeySpace:
      return Qt::Key_Space;
    case KeyLeft:
      return Qt::Key_Left;
    case KeyUp:
      return Qt::Key_Up;
    case KeyRight:
      return Qt::Key_Right;
    case KeyDown:
      return Qt::Key_Down;
    case KeyDelete:
      return Qt::Key_Delete;
    default:
      return 0;
  }
}

}  // namespace

bool SimulateMouse(WindowHandle window, MouseAction action, std::int32_t x, std::int32_t y,
                   std::uint32_t keys) {
  NativeWindow* native = FindNative(window);
  if (native == nullptr || !native->surface) return false;
  QWidget* target = native->surface;
  // The window's own pixels, in its widget's units.
  const double ratio = PixelRatio(*native);
  // Dividing in floating point keeps half units: at a ratio of 2, pixel 101 is 50.5.
  const QPointF local(x / ratio, y / ratio);
  const QPointF global = target->mapToGlobal(local);
  QEvent::Type type = QEvent::MouseMove;
  Qt::MouseButton button = Qt::NoButton;
  // Qt expects the buttons as they stand after the event, so a press adds its own button and a
  // release takes it away, whatever the caller passed. LeftUp with MK_LBUTTON and MK_SHIFT thus
  // arrives with no button held and Shift down.
  Qt::MouseButtons buttons = ButtonsOf(keys);
  switch (action) {
    case MouseAction::LeftDown:
      type = QEvent::MouseButtonPress;
      button = Qt::LeftButton;
      buttons |= Qt::LeftButton;
      break;
    case MouseAction::LeftDoubleClick:
      type = QEvent::MouseButtonDblClick;
      button = Qt::LeftButton;
      buttons |= Qt::LeftButton;
      break;
    case MouseAction::LeftUp:
      type = QEvent::MouseButtonRelease;
      button = Qt::LeftButton;
      buttons &= ~Qt::MouseButtons(Qt::LeftButton);
      break;
    case MouseAction::RightDown:
      type = QEvent::MouseButtonPress;
      button = Qt::RightButton;
      buttons |= Qt::RightButton;
      break;
    case MouseAction::RightUp:
      type = QEvent::MouseButtonRelease;
      button = Qt::RightButton;
      buttons &= ~Qt::MouseButtons(Qt::RightButton);
      break;
    case MouseAction::Move:
      break;
  }
  QMouseEvent event(type, local, global, button, buttons, ModifiersOf(keys));
  QCoreApplication::sendEvent(target, &event);
  return true;
}

bool SimulateKey(WindowHandle window, std::uint32_t key, std::uint8_t modifiers) {
  NativeWindow* native = FindNative(window);
  if (native == nullptr || !native->outer) return false;
  QWidget* target = native->surface ? static_cast<QWidget*>(native->surface) : native->outer.data();
  const int qtKey = QtKeyOf(key);
  // Refused before anything is sent, so an unmapped key does not leave a press without its
  // release.
  if (qtKey == 0) return false;
  Qt::KeyboardModifiers held;
  if (modifiers & AccelShift) held |= Qt::ShiftModifier;
  if (modifiers & AccelControl) held |= Qt::ControlModifier;
  if (modifiers & AccelAlt) held |= Qt::AltModifier;
  QKeyEvent press(QEvent::KeyPress, qtKey, held);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, held);
  QCoreApplication::sendEvent(target, &release);
  return true;
}

bool SimulateCloseBox(WindowHandle window) {
  NativeWindow* native = FindNative(window);
  // A window embedded in another has no close box, hence the isWindow test. True means the event
  // was handed over, whatever the widget decided about it.
  if (native == nullptr || !native->outer || !native->outer->isWindow()) return false;
  QCloseEvent event;
  QCoreApplication::sendEvent(native->outer, &event);
  return true;
}

}  // namespace kelto
