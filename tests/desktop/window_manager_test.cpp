// The program under a real window manager (openbox on a virtual X display of its own, set
// up by run_with_window_manager.sh): a frame that the window manager decorates only once
// it maps the window, a minimize button the window manager offers on every dialog, and a
// desktop that scales its windows (KELTO_DESKTOP_SCALE names the scale it is run at).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/frame_application.h"
#include "app/program.h"
#include "app/solitaire_application.h"
#include "app/tabletop_dialog.h"
#include "framework/utilities.h"
#include "framework/window.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/graphics_qt.h"
#include "platform/input_simulation.h"
#include "platform/modal_responder.h"
#include "platform/settings_backend.h"
#include "platform/window_qt.h"
#include "platform/window_system.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto {
namespace {

using Clock = std::chrono::steady_clock;

// Notes whether a widget it watches was minimized at some time.
class MinimizeWatch : public QObject {
 public:
  void Watch(QWidget* widget) { widget->installEventFilter(this); }
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange &&
        static_cast<QWidget*>(watched)->isMinimized()) {
      seen = true;
    }
    return false;
  }
};

// Hands the desktop what it has for ms milliseconds.
void Pump(int ms) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < until) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The window's outer rectangle, frame included, as the window manager has it; the inside
// only until it has framed the window.
QRect Framed(const QWidget* window) {
  const QMargins frame =
      window->windowHandle() != nullptr ? window->windowHandle()->frameMargins() : QMargins();
  return window->geometry().marginsAdded(frame);
}

// Waits until the window manager has framed window and drawn its title bar.
bool AwaitFrame(const QWidget* window) {
  const Clock::time_point until = Clock::now() + std::chrono::seconds(4);
  while (Clock::now() < until && Framed(window).top() == window->geometry().top()) Pump(20);
  Pump(300);
  return Framed(window).top() < window->geometry().top();
}

// The white pixels of a window's title bar as the screen shows it: the title's glyphs
// (with those of the icon and the buttons, which are the same at every width).
int TitlePixels(const QWidget* window) {
  const QImage screen = window->screen()->grabWindow(0).toImage();
  const QRect frame = Framed(window);
  int count = 0;
  for (int y = frame.top(); y < window->geometry().top(); ++y) {
    for (int x = frame.left(); x <= frame.right(); ++x) {
      const QRgb pixel = screen.pixel(x, y);
      if (qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) > 230) ++count;
    }
  }
  return count;
}

// The scale the desktop is run at: what Qt scales the program's windows by.
double DesktopScale() {
  bool ok = false;
  const double scale = qEnvironmentVariable("KELTO_DESKTOP_SCALE").toDouble(&ok);
  return ok ? scale : 1.0;
}

// Whether the desktop lets a program read the screen's pixels (Wayland does not).
bool ScreenCanBeRead() {
  return !DesktopPlacesWindows();
}

// The share of a window's pixels that the screen shows as they are, each at the device
// pixel that Qt's scaling takes it to (none for a window in device pixels). Unless every
// pixel is asked for, only pixels of the colour of all eight around them are looked at:
// where exactly a scaled edge falls does not matter. Where the window lies on the screen
// in device pixels is looked for a pixel or two around its scaled place: the program
// knows it only rounded to whole pixels of its own.
double ShownShare(const QWidget& widget, const QImage& pixels, bool everyPixel = false) {
  const QImage screen = widget.screen()->grabWindow(0).toImage();
  const double scale = widget.width() * widget.devicePixelRatioF() / pixels.width();
  const QPointF at = QPointF(widget.mapToGlobal(QPoint(0, 0))) * widget.devicePixelRatioF();
  const auto colour = [](const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
  };
  const auto plain = [&](int x, int y) {
    if (everyPixel) return true;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (!pixels.valid(x + dx, y + dy) ||
            colour(pixels, x + dx, y + dy) != colour(pixels, x, y)) {
          return false;
        }
      }
    }
    return true;
  };
  double best = 0;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      int same = 0;
      int all = 0;
      for (int y = 0; y < pixels.height(); y += 3) {
        for (int x = 0; x < pixels.width(); x += 3) {
          if (!plain(x, y)) continue;
          const int sx = static_cast<int>(std::floor(at.x() + (x + 0.5) * scale)) + dx;
          const int sy = static_cast<int>(std::floor(at.y() + (y + 0.5) * scale)) + dy;
          ++all;
          if (screen.valid(sx, sy) && colour(screen, sx, sy) == colour(pixels, x, y)) ++same;
        }
      }
      best = std::max(best, all > 0 ? static_cast<double>(same) / all : 0.0);
    }
  }
  return best;
}

class WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartProgramModules();
    SetVirtualClock(true, 1000);
    folder = std::filesystem::temp_directory_path() /
             ("kelto-desktop-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
  }
  void TearDown() override {
    app.reset();
    SetModalResponder({});
    DiscardMessages();
    SetVirtualClock(false);
    std::filesystem::remove_all(folder);
  }

  // Starts the program on the settings in folder as the player would, the Information
  // box closed at once, and lets it deal and the window manager settle the frame.
  void StartProgram() {
    PlacementSection.clear();
    StartupShowState = SW_SHOWNORMAL;
    DefaultMaximized = false;
    SetModalResponder([](ModalView& modal) { modal.PressEscape(); });
    app = std::make_unique<SolitaireApplication>(MakeDesktopSettings(folder.string()));
    app->Start();
    SetModalResponder({});
    Settle();
  }
  // The close box, then the program's end.
  void CloseProgram() {
    ASSERT_TRUE(SimulateCloseBox(Frame()));
    Message message;
    for (int guard = 0; guard < 10000; ++guard) {
      while (PeekNextMessage(message)) DispatchWindowMessage(message);
      if (PendingMessages() > 0 && !GetNextMessage(message)) break;
    }
    app.reset();
  }
  WindowHandle Frame() const { return FrameHandleOf(*app); }
  std::optional<std::string> Stored(const char* key) const {
    return MakeDesktopSettings(folder.string())->Get("Frame", key);
  }

  // Hands the program what is queued until the window manager has left the frame alone
  // for a moment.
  void Settle() {
    const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
    Rect last = WindowRect(Frame());
    Clock::time_point stillSince = Clock::now();
    while (Clock::now() < until && Clock::now() - stillSince < std::chrono::milliseconds(600)) {
      ProcessDesktopEvents();
      Message message;
      while (PeekNextMessage(message)) DispatchWindowMessage(message);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const Rect now = WindowRect(Frame());
      if (now != last) {
        last = now;
        stillSince = Clock::now();
      }
    }
  }

  // The share of the table's pixels the screen shows as the table window has them (of
  // every pixel, edges and glyphs included, when asked). 1 where the screen cannot be read.
  double TableShown(bool everyPixel = false) const {
    if (!ScreenCanBeRead()) return 1.0;
    const TableWindow& table = *TableWindowOf(MainHost());
    const std::unique_ptr<Bitmap> pixels = WindowPixels(table.Handle());
    return ShownShare(*FindNative(table.Handle())->outer, ImageOf(*pixels), everyPixel);
  }

  std::filesystem::path folder;
  std::unique_ptr<SolitaireApplication> app;
};

TEST_F(WindowManagerTest, TheFrameComesBackWithTheSameOuterRectangle) {
  // A first start gives the default outer size, decorations included.
  StartProgram();
  EXPECT_EQ(RectWidth(WindowRect(Frame())), 800);
  EXPECT_EQ(RectHeight(WindowRect(Frame())), 600);
  CloseProgram();

  for (const Point size : {Point{640, 480}, Point{700, 550}, Point{1000, 700}}) {
    StartProgram();
    SetWindowSize(Frame(), size.x, size.y);
    Settle();
    const Rect placed = WindowRect(Frame());
    ASSERT_EQ(RectWidth(placed), size.x);
    ASSERT_EQ(RectHeight(placed), size.y);
    CloseProgram();
    EXPECT_EQ(Stored("W"), std::to_string(size.x));
    EXPECT_EQ(Stored("H"), std::to_string(size.y));

    StartProgram();
    EXPECT_EQ(WindowRect(Frame()), placed) << size.x << " x " << size.y;
    CloseProgram();
    EXPECT_EQ(Stored("W"), std::to_string(size.x)) << "the same again";
    EXPECT_EQ(Stored("H"), std::to_string(size.y));
  }
}

TEST_F(WindowManagerTest, UnMaximizingAfterAMaximizedStartGivesBackTheStoredPlacement) {
  // The window manager keeps the normal rectangle of a window that starts maximized; the
  // frame it adds only once the window shows must not come between.
  for (const Rect placed : {Rect{50, 150, 950, 800}, Rect{120, 60, 820, 620}}) {
    StartProgram();
    MoveNativeWindow(Frame(), placed.left, placed.top, RectWidth(placed), RectHeight(placed));
    Settle();
    ASSERT_EQ(WindowRect(Frame()), placed);
    ShowNativeWindow(Frame(), SW_SHOWMAXIMIZED);
    Settle();
    ASSERT_TRUE(IsMaximized(Frame()));
    CloseProgram();

    StartProgram();
    EXPECT_TRUE(IsMaximized(Frame())) << "started maximized";
    ShowNativeWindow(Frame(), SW_RESTORE);
    Settle();
    EXPECT_FALSE(IsMaximized(Frame()));
    EXPECT_EQ(WindowRect(Frame()), placed)
        << "un-maximized to " << placed.left << ", " << placed.top;
    CloseProgram();
    EXPECT_EQ(Stored("X"), std::to_string(placed.left));
    EXPECT_EQ(Stored("Y"), std::to_string(placed.top));
    EXPECT_EQ(Stored("W"), std::to_string(RectWidth(placed)));
    EXPECT_EQ(Stored("H"), std::to_string(RectHeight(placed)));
  }
}

TEST_F(WindowManagerTest, AMessageBoxShowsItsWholeCaption) {
  StartProgram();
  const struct {
    const char* text;
    const char* caption;
    MessageIcon icon;
  } boxes[] = {
      {"Play is blocked.", "Game Over", MessageIcon::Error},
      {"Play is blocked.", "Blocked!", MessageIcon::Error},
      {"You won this game!", "Congratulations!", MessageIcon::None},
      {"All open spaces are to the right of Kings. One redeal is permitted.", "Play is Blocked",
       MessageIcon::Warning},
  };
  for (const auto& box : boxes) {
    // The title as the window manager draws it at the box's own width, and with room to
    // spare: a caption cut short shows fewer of its glyphs' pixels.
    int shown = -1;
    int whole = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      poll.stop();
      if (AwaitFrame(modal)) {
        shown = TitlePixels(modal);
        modal->setFixedWidth(modal->width() + 300);
        Pump(500);
        whole = TitlePixels(modal);
      }
      modal->close();
    });
    poll.start(50);
    ShowMessageBox(Frame(), box.text, box.caption, box.icon);
    EXPECT_GT(whole, 0) << box.caption << ": the title bar was seen";
    EXPECT_EQ(shown, whole) << box.caption;
  }
  CloseProgram();
}

TEST_F(WindowManagerTest, MinimizingAWaitingModalLeavesItAndTheProgramOnScreen) {
  StartProgram();
  QWidget* frame = FindNative(Frame())->outer;
  const std::pair<const char*, std::function<void()>> modals[] = {
      {"the variation dialog", [this] { app->ChooseVariation(); }},
      {"a message box",
       [this] { ShowMessageBox(Frame(), "Play is blocked.", "Blocked!", MessageIcon::Error); }},
  };
  for (const auto& [name, run] : modals) {
    MinimizeWatch watch;
    watch.Watch(frame);
    bool onScreen = false;
    bool focused = false;
    QTimer poll;
    Clock::time_point deadline;
    QPointer<QWidget> modal;
    // Once the modal shows, the player presses its minimize button; then it waits until
    // both windows are back, or for long enough to know that they stay away.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!modal) {
        modal = QApplication::activeModalWidget();
        if (!modal) return;
        watch.Watch(modal);
        deadline = Clock::now() + std::chrono::seconds(20);
        modal->showMinimized();
        return;
      }
      onScreen = watch.seen && modal->isVisible() && !modal->isMinimized() && frame->isVisible() &&
                 !frame->isMinimized();
      if (!onScreen && Clock::now() < deadline) return;
      focused = QApplication::activeWindow() == modal;
      poll.stop();
      modal->close();
    });
    poll.start(50);
    run();
    EXPECT_TRUE(watch.seen) << name << ": the window manager minimized it";
    EXPECT_TRUE(onScreen) << name;
    EXPECT_TRUE(focused) << name << " has the focus again";
    EXPECT_FALSE(IsMinimized(Frame())) << name;
  }
  CloseProgram();
}

TEST_F(WindowManagerTest, CancellingAPictureAsLargeAsTheScreenPutsTheFrameBackInItsPlace) {
  // A picture larger than the screen makes the frame as large as the screen's work area,
  // and the window manager moves it there to keep it on the screen: Cancel puts back the
  // frame's place as well as its size.
  std::filesystem::create_directories(folder);
  const std::string picture = (folder / "large.bmp").string();
  QImage large(3000, 2000, QImage::Format_RGB888);
  large.fill(QColor(200, 40, 40));
  ASSERT_TRUE(large.save(QString::fromStdString(picture), "BMP"));

  StartProgram();
  const Rect placed{200, 150, 1000, 750};
  MoveNativeWindow(Frame(), placed.left, placed.top, RectWidth(placed), RectHeight(placed));
  Settle();
  ASSERT_EQ(WindowRect(Frame()), placed);
  std::optional<Rect> fitted;
  SetModalResponder([&](ModalView& modal) {
    if (modal.Kind() == ModalKind::FileChooser) {
      modal.ChooseFile(picture);
      return;
    }
    if (modal.TemplateId() != TabletopDialogId) return;
    modal.Press(BrowseButton);
    Settle();
    fitted = WindowRect(Frame());
    modal.Press(IDCANCEL);
  });
  SendWindowMessage(Frame(), WM_COMMAND, MakeWParam(CmdBackground, 0), 0);
  SetModalResponder({});
  Settle();
  ASSERT_TRUE(fitted.has_value());
  EXPECT_EQ(RectWidth(*fitted), RectWidth(DesktopWorkArea())) << "the frame grew to the screen";
  EXPECT_EQ(fitted->left, DesktopWorkArea().left) << "and the window manager moved it";
  EXPECT_EQ(WindowRect(Frame()), placed);
  CloseProgram();
}

// A box closed just before a move goes on (the Gaps redeal after "Play is Blocked") is gone
// from the screen before the move's next pause ends: the pause lets the desktop's exposure
// of the table through.
TEST_F(WindowManagerTest, ABoxClosedJustBeforeAPauseIsGoneFromTheScreenBeforeThePauseEnds) {
  StartProgram();
  SetVirtualClock(false);
  ASSERT_GT(TableShown(), 0.999);
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    poll.stop();
    seen = AwaitFrame(modal);
    modal->close();
  });
  poll.start(50);
  ShowMessageBox(Frame(), "All open spaces are to the right of Kings. One redeal is permitted.",
                 "Play is Blocked", MessageIcon::Warning);
  ASSERT_TRUE(seen) << "the box was on the screen";
  SleepUntilTick(TickCount() + 300);
  EXPECT_GT(TableShown(), 0.999) << "nothing of the box is left over the table";
  CloseProgram();
}

// A key pressed during a pause waits at the desktop, and reaches the program as soon as
// the pause has ended, with nothing more from the player.
TEST_F(WindowManagerTest, AKeyPressedDuringAPauseComesOnceThePauseHasEnded) {
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is missing";
  StartProgram();
  SetVirtualClock(false);
  QProcess press;
  press.start("xdotool", {"sleep", "0.1", "key", "x"});
  SleepUntilTick(TickCount() + 1000);
  // Finished by now (and maybe seen to have finished during the pause).
  ASSERT_TRUE(press.state() == QProcess::NotRunning || press.waitForFinished(5000));
  ASSERT_EQ(press.exitCode(), 0) << "xdotool pressed the key";
  EXPECT_EQ(PendingMessages(), 0u) << "nothing reached the program during the pause";
  bool came = false;
  const Clock::time_point until = Clock::now() + std::chrono::seconds(2);
  while (!came && Clock::now() < until) {
    Message message;
    while (PeekNextMessage(message)) {
      if (message.message == WM_KEYDOWN && message.wParam == 'X') came = true;
      DispatchWindowMessage(message);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(came) << "the key after the pause";
  CloseProgram();
}

TEST_F(WindowManagerTest, TheProgramStartsPaintsAndPlaysAtTheDesktopsScale) {
  StartProgram();
  QWidget* frame = FindNative(Frame())->outer;
  ASSERT_TRUE(frame->isVisible());
  EXPECT_DOUBLE_EQ(frame->devicePixelRatioF(), DesktopScale());
  TableWindow& table = *TableWindowOf(MainHost());
  EXPECT_GT(TableShown(), 0.999) << "the dealt table on the screen";
  // Drawn in the screen's pixels: each pixel of the table shows as it is, the cards' edges
  // and glyphs as sharp as at a scale of 1, nothing scaled up.
  EXPECT_EQ(RectWidth(ClientRect(table.Handle())),
            static_cast<int>(
                std::ceil(FindNative(table.Handle())->outer->width() * DesktopScale() - 1e-6)));
  EXPECT_GT(TableShown(true), 0.999) << "every pixel of the table, pixel for pixel";

  // A click on the Hand turns cards onto the waste, each gliding there.
  Pile* hand = nullptr;
  Pile* waste = nullptr;
  table.Items().ForEach([&](TableItem& item) {
    if (item.Kind() != PileKind) return;
    if (item.Name() == "Hand") hand = static_cast<Pile*>(&item);
    if (item.Name() == "Waste") waste = static_cast<Pile*>(&item);
  });
  ASSERT_TRUE(hand != nullptr && waste != nullptr);
  const int turned = waste->Count();
  const Rect card = hand->CardRect(hand->Count());
  const Point click{(card.left + card.right) / 2, (card.top + card.bottom) / 2};
  SimulateMouse(table.Handle(), MouseAction::LeftDown, click.x, click.y);
  SimulateMouse(table.Handle(), MouseAction::LeftUp, click.x, click.y);
  Settle();
  EXPECT_GT(waste->Count(), turned);
  EXPECT_GT(TableShown(), 0.999) << "the table after the move";
  CloseProgram();
}

// F11 lays the frame over the whole screen and Escape gives back the window as it was,
// which is what the next start shows; a full screen frame starts full screen.
TEST_F(WindowManagerTest, FullScreenCoversTheScreenAndEscapeGivesTheWindowBack) {
  StartProgram();
  const WindowHandle table = TableWindowOf(MainHost())->Handle();
  const Rect placed = WindowRect(Frame());
  ASSERT_TRUE(SimulateKey(table, KeyF1 + 10));
  Message message;
  while (PeekNextMessage(message)) {
    if (!TranslateAccelerator(Frame(), app->Accelerators(), message)) {
      DispatchWindowMessage(message);
    }
  }
  Settle();
  ASSERT_TRUE(IsFullScreen(Frame()));
  QWidget* frame = FindNative(Frame())->outer;
  EXPECT_EQ(frame->geometry(), frame->screen()->geometry()) << "no frame, the whole screen";
  EXPECT_GT(TableShown(), 0.999) << "the table laid out anew and painted over the screen";
  CloseProgram();
  EXPECT_EQ(Stored("FullScreen"), "1");

  StartProgram();
  EXPECT_TRUE(IsFullScreen(Frame())) << "started full screen";
  ASSERT_TRUE(SimulateKey(TableWindowOf(MainHost())->Handle(), KeyEscape));
  while (PeekNextMessage(message)) DispatchWindowMessage(message);
  Settle();
  EXPECT_FALSE(IsFullScreen(Frame()));
  EXPECT_EQ(RectWidth(WindowRect(Frame())), RectWidth(placed));
  EXPECT_EQ(RectHeight(WindowRect(Frame())), RectHeight(placed));
  if (!DesktopPlacesWindows()) {
    EXPECT_EQ(WindowRect(Frame()), placed);
  }
  EXPECT_GT(TableShown(), 0.999);
  CloseProgram();
  EXPECT_EQ(Stored("FullScreen"), "0");
}

// Every dialog and message box is the frame's: the desktop keeps it over the frame (a
// Wayland compositor too, which lets no program place its windows).
TEST_F(WindowManagerTest, DialogsAndMessageBoxesStayOverTheFrame) {
  StartProgram();
  QWindow* frame = FindNative(Frame())->outer->windowHandle();
  ASSERT_NE(frame, nullptr);
  const std::pair<const char*, std::function<void()>> modals[] = {
      {"the variation dialog", [this] { app->ChooseVariation(); }},
      {"a message box",
       [this] { ShowMessageBox(Frame(), "Play is blocked.", "Blocked!", MessageIcon::Error); }},
      {"the pile's information",
       [this] {
         TableWindow& table = *TableWindowOf(MainHost());
         table.Items().ForEach([&](TableItem& item) {
           if (item.Kind() == PileKind && item.Name() == "Hand") {
             const Rect& r = item.Bounds();
             SimulateMouse(table.Handle(), MouseAction::RightDown, r.left + 5, r.top + 5);
           }
         });
         Message message;
         while (PeekNextMessage(message)) DispatchWindowMessage(message);
       }},
  };
  for (const auto& [name, run] : modals) {
    QWindow* owner = nullptr;
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || modal->windowHandle() == nullptr) return;
      poll.stop();
      Pump(200);
      shown = modal->isVisible();
      owner = modal->windowHandle()->transientParent();
      modal->close();
    });
    poll.start(50);
    run();
    EXPECT_TRUE(shown) << name;
    EXPECT_EQ(owner, frame) << name << " belongs to the frame";
  }
  CloseProgram();
}

}  // namespace
}  // namespace kelto
