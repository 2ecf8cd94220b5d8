// Opens a frame with menu 101 on the current display and keeps it there for a while, so
// that the menu bar (and one opened popup) can be looked at or photographed:
//   kelto-menu-demo [--popup N] [--about 1] [--seconds S]
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/about_dialog.h"
#include "framework/application.h"
#include "framework/window.h"
#include "framework/window_utilities.h"
#include "platform/menus.h"
#include "platform/settings_backend.h"
#include "platform/window_qt.h"
#include "platform/window_system.h"

namespace kelto {
namespace {

// A frame painted table green, with a line of text.
class DemoFrame : public PlacedWindow {
 public:
  std::optional<Brush> BackgroundBrush() override { return SolidBrush(Rgb(63, 127, 63)); }
  void Paint(DeviceContext& dc, const PaintInfo&) override {
    dc.SetTextColour(Rgb(255, 255, 255));
    dc.DrawText(20, 20, "Kelto Solitaire: menu 101");
  }
  std::int32_t OnCommand(std::uint16_t id) override {
    if (id == 246) PostQuit(0);
    return 0;
  }
};

class DemoApplication : public GameApplication {
 public:
  DemoApplication() : GameApplication("Kelto Solitaire", std::make_unique<MemorySettings>()) {}
  void InitMainWindow() override {
    auto host = std::make_unique<FrameHost>(*this, false, "Frame");
    auto frame = std::make_unique<DemoFrame>();
    CreateHandle(*frame, Name(), WS_OVERLAPPEDWINDOW, 40, 30, 640, 480, {}, LoadMenuResource(101));
    host->SetWindow(std::move(frame));
    SetMainFrame(std::move(host));
  }
  std::string HomePageAddress() override { return "https://kelto.example/"; }
  std::string ProductName() override { return Name(); }
};

}  // namespace
}  // namespace kelto

int main(int argc, char** argv) {
  using namespace kelto;
  int popup = -1;
  int seconds = 4;
  bool about = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--popup") == 0) popup = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--about") == 0) about = std::atoi(argv[i + 1]) != 0;
  }
  EnsurePlatform();
  DemoApplication app;
  app.Start();
  const WindowHandle frame = FrameHandleOf(app);
  const MenuHandle bar = GetMenuOf(*app.MainFrame()->Window());
  CheckItem(bar, 205, true);
  CheckItem(bar, 208, true);
  EnableMenuCommand(bar, 250, false);
  if (popup >= 0) {
    QTimer::singleShot(500, [frame, popup] {
      NativeWindow* native = FindNative(frame);
      if (native == nullptr || !native->menuBar) return;
      const QList<QAction*> actions = native->menuBar->actions();
      if (popup < actions.size()) native->menuBar->setActiveAction(actions[popup]);
    });
  }
  if (about) {
    QTimer::singleShot(300, [&app] { ShowInformation(*app.MainFrame()->Window()); });
  }
  QTimer::singleShot(seconds * 1000, [] {
    // The Information box, if open, goes by its close box like any other.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) modal->close();
    PostQuit(0);
  });
  return Run(app);
}
