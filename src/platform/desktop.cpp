// Starting the desktop services, the program icon, key codes, and opening addresses.
#include <QApplication>
#include <QDesktopServices>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QUrl>
#include <cstdint>
#include <span>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/resources.h"
#include "platform/surface_widgets.h"
#include "platform/window_qt.h"
#include "platform/window_system.h"

namespace kelto {

void EnsurePlatform() {
  if (QCoreApplication::instance() != nullptr) return;
#if defined(__GLIBC__)
  // Window-sized pixel buffers come and go with every resize. After the first of them is
  // freed the C library would serve blocks of that size from its heap and keep what they
  // leave for the rest of the run; a fixed threshold gives each back as it is freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // We draw in software; the desktop's OpenGL integration would only cost memory.
  if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) {
    qputenv("QT_XCB_GL_INTEGRATION", "none");
  }
  static int argc = 1;
  static char name[] = "kelto-solitaire";
  static char* argv[] = {name, nullptr};
  // Lives as long as the process: windows may exist until the very end.
  static QApplication* application = new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InstallAccessibleInterfaces();
  // Lets the desktop match our windows to the installed menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("kelto-solitaire"));
  // Text is set as the program's dialogs and menus were laid out for: each character at its
  // own advance, with no kerning or ligatures. Latin text then needs no shaping pass either,
  // which spares the first dialog loading the shaper's tables for its font.
  QFont font = QApplication::font();
  font.setKerning(false);
  font.setStyleStrategy(QFont::PreferNoShaping);
  QApplication::setFont(font);
  (void)application;
}

bool PlatformStarted() {
  return QCoreApplication::instance() != nullptr;
}

namespace {

// One size of the window icon from its unpacked pixels (made at build time from the PNG:
// width and height, then the pixels as blue, green, red and alpha); null when they are not
// a picture of that size.
QImage IconPixels(std::span<const std::uint8_t> bytes, int size) {
  const auto at32 = [&bytes](std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
           std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
  };
  const auto side = static_cast<std::size_t>(size);
  if (bytes.size() != 8 + side * side * 4 || at32(0) != side || at32(4) != side) return {};
  QImage image(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size; ++x) row[x] = at32(8 + (static_cast<std::size_t>(y) * side + x) * 4);
  }
  return image;
}

}  // namespace

QIcon ProgramIcon() {
  static const QIcon icon = [] {
    QIcon made;
    // Window icons are shown small; large ones (task switchers, menus) come from the
    // installed icon theme entries, so the window needs no 128 or 256 pixel pictures. The
    // sizes it has are kept unpacked, so none is decoded before the window can show.
    for (int size : {16, 24, 32, 48, 64}) {
      const QImage image =
          IconPixels(ResourceBytes("icons/mainicon-" + std::to_string(size) + ".argb"), size);
      if (!image.isNull()) made.addPixmap(QPixmap::fromImage(image));
    }
    ReleaseResourcePages();
    return made;
  }();
  return icon;
}

std::uint32_t KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  std::uint32_t state = 0;
  if (buttons & Qt::LeftButton) state |= MK_LBUTTON;
  if (buttons & Qt::RightButton) state |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) state |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) state |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) state |= MK_CONTROL;
  if (modifiers & Qt::AltModifier) state |= MK_ALT;
  return state;
}

std::uint32_t KeyCodeOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<std::uint32_t>(qtKey);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<std::uint32_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    return KeyF1 + static_cast<std::uint32_t>(qtKey - Qt::Key_F1);
  }
  switch (qtKey) {
    case Qt::Key_Backspace:
      return KeyBackspace;
    case Qt::Key_Tab:
    // Shift+Tab comes as a key of its own; the program sees Tab with Shift held.
    case Qt::Key_Backtab:
      return KeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return KeyReturn;
    case Qt::Key_Escape:
      return KeyEscape;
    case Qt::Key_Space:
      return KeySpace;
    case Qt::Key_Left:
      return KeyLeft;
    case Qt::Key_Up:
      return KeyUp;
    case Qt::Key_Right:
      return KeyRight;
    case Qt::Key_Down:
      return KeyDown;
    case Qt::Key_Delete:
      return KeyDelete;
    default:
      return 0;
  }
}

bool OpenAddress(WindowHandle, std::string_view address) {
  EnsurePlatform();
  const QUrl url(QString::fromUtf8(address.data(), static_cast<int>(address.size())),
                 QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  // Only addresses a browser or mail program opens; never files or programs.
  if (scheme == "http" || scheme == "https") {
    if (url.host().isEmpty()) return false;
  } else if (scheme != "mailto") {
    return false;
  }
  return QDesktopServices::openUrl(url);
}

}  // namespace kelto
