// The widgets that carry the program's own windows: a surface (a client area showing its
// window's framebuffer and turning input into messages) and the top-level widget that
// holds a surface under an optional menu bar.
#pragma once

#include <QTimer>
#include <QWidget>

#include "platform/messages.h"

namespace kelto {

// The client area of a window: shows the framebuffer (or holds it, in the pixels Qt shows
// from), posts input messages.
class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(WindowHandle handle, QWidget* parent);
  WindowHandle Handle() const { return handle_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Tab and Shift+Tab are keys of the window, not a move of Qt's focus between widgets.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  WindowHandle handle_;
};

// A top-level window: the menu bar (if any) above the surface. The close box posts
// WM_CLOSE; moves and show-state changes are reported to the window procedure, and so is
// the end of a run of them (WM_EXITSIZEMOVE).
class TopLevelWidget : public QWidget {
 public:
  explicit TopLevelWidget(WindowHandle handle);
  WindowHandle Handle() const { return handle_; }

  // The window moved, changed size or show state: the change ends once that has stopped
  // for a moment.
  void GeometryChanged();
  // The program changed the window itself: a change noted ends now.
  void EndGeometryChange();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  WindowHandle handle_;
  QTimer settled_;
};

// Gives these widgets the interfaces a screen reader reads them by. Called once, as the
// platform starts: Qt keeps the first interface it makes for a widget, and makes one as
// soon as a widget is created while an accessibility bus listens.
void InstallAccessibleInterfaces();

}  // namespace kelto
