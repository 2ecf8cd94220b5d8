// kelto-perf-bare: the least a Qt program of ours can cost, as the yardstick the probe
// measures the game against: a main window of the game's size with a three-menu bar over a
// green widget, on the same platform settings (software drawing, no OpenGL).
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) {
    qputenv("QT_XCB_GL_INTEGRATION", "none");
  }
  QApplication app(argc, argv);
  QMainWindow window;
  for (const char* title : {"&Product", "&Table", "&Game"}) {
    QMenu* menu = window.menuBar()->addMenu(title);
    menu->addAction("&First");
    menu->addAction("&Second");
    menu->addSeparator();
    menu->addAction("&Third");
  }
  auto* table = new QWidget;
  QPalette palette = table->palette();
  palette.setColor(QPalette::Window, QColor(0, 128, 0));
  table->setPalette(palette);
  table->setAutoFillBackground(true);
  window.setCentralWidget(table);
  window.resize(800, 600);
  window.move(240, 212);
  window.show();
  return app.exec();
}
