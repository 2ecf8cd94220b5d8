#include "platform/window_system.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <ctime>
#include <limits>
#include <thread>

#include "platform/clock.h"
#include "platform/direct_pixels.h"
#include "platform/input_simulation.h"
#include "platform/menus.h"
#include "platform/surface_widgets.h"
#include "platform/window_qt.h"
#include "platform_fixture.h"

namespace kelto::testing {
namespace {

using QueueTest = PlatformTest;

TEST_F(QueueTest, PostedMessagesComeInOrderSentOnesAtOnceAndQuitEndsFetching) {
  const WindowHandle w = TopLevel();
  Settle();
  Drain();  // the first paint
  Log().clear();

  PostWindowMessage(w, WM_USER + 1, 1, 0);
  PostWindowMessage(w, WM_USER + 2, 2, 0);
  // The send overtakes both posts because it calls the procedure directly. Messages 1 and 2 stay
  // queued and reach the log only if they are dispatched, which this test does not do.
  EXPECT_EQ(SendWindowMessage(w, WM_USER + 9, 9, 0), 0);
  ASSERT_EQ(Log().size(), 1u);  // sent: handled before anything posted
  EXPECT_EQ(Log()[0].message, WM_USER + 9);
  // The quit keeps its place among the posted messages: 1 and 2 are fetched before it, 3 after it.
  PostQuit(7);
  PostWindowMessage(w, WM_USER + 3, 3, 0);

  Message m;
  ASSERT_TRUE(GetNextMessage(m));
  EXPECT_EQ(m.message, WM_USER + 1);
  ASSERT_TRUE(GetNextMessage(m));
  EXPECT_EQ(m.message, WM_USER + 2);
  // A false peek does not prove an empty queue: message 3 still waits behind the quit.
  EXPECT_FALSE(PeekNextMessage(m)) << "peeking leaves the quit message in place";
  EXPECT_FALSE(GetNextMessage(m));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
  // One fetch uses up the quit. A loop that fetches again afterwards gets ordinary messages as
  // before.
  ASSERT_TRUE(GetNextMessage(m));
  EXPECT_EQ(m.message, WM_USER + 3);
}

TEST_F(QueueTest, PaintComesOnlyWhenTheQueueIsEmptyAndErasesWithTheClassBrush) {
  const WindowHandle w = TopLevel(200, 100);
  Settle();
  Drain();
  Log().clear();

  const Rect area{10, 10, 30, 20};
  InvalidateWindow(w, &area, true);
  // Posted after the invalidation but fetched before the paint: WM_PAINT is made up only when no
  // posted message is left, so a busy queue delays painting.
  PostWindowMessage(w, WM_USER, 0, 0);
  Message m;
  ASSERT_TRUE(GetNextMessage(m));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(GetNextMessage(m));
  ASSERT_EQ(m.message, WM_PAINT);
  EXPECT_EQ(m.window, w);
  DispatchWindowMessage(m);

  // The erase happens during the dispatch of the paint, once, because the area was invalidated
  // with erasing on. The pixel read below, (15, 15), lies inside the invalidated area.
  EXPECT_EQ(CountOf(WM_ERASEBKGND, w), 1u);
  EXPECT_TRUE(UpdateArea(w).IsEmpty());
  EXPECT_FALSE(PeekNextMessage(m)) << "painting validated the window";
  const auto pixels = WindowPixels(w);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->PixelAt(15, 15), ClassColour);
}

// Claims the paint message as handled without drawing or validating anything. Its result of 1 lets
// the test tell that this procedure ran.
LResult PaintsNothing(WindowHandle, std::uint32_t message, WParam, LParam) {
  return message == WM_PAINT ? 1 : 0;
}

TEST_F(QueueTest, APaintHandlerThatDoesNotPaintIsNotAskedAgainForever) {
  WindowClass lazy;
  lazy.name = "kelto.test.lazy";
  lazy.procedure = PaintsNothing;
  RegisterWindowClass(lazy);
  const WindowHandle w = CreateNativeWindow(
      "kelto.test.lazy", "Lazy", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, {}, {});
  Settle();
  Message m;
  ASSERT_TRUE(PeekNextMessage(m));
  ASSERT_EQ(m.message, WM_PAINT);
  EXPECT_EQ(DispatchWindowMessage(m), 1);
  // The dispatch itself must clear the update area when the handler has not. Otherwise the same
  // WM_PAINT would come back on every fetch and a message loop would never go idle.
  EXPECT_FALSE(PeekNextMessage(m));
  DestroyNativeWindow(w);
}

TEST_F(QueueTest, UpdateNowPaintsBeforeReturning) {
  const WindowHandle w = TopLevel(100, 100);
  Settle();
  Drain();
  Log().clear();
  InvalidateWindow(w, nullptr, true);
  UpdateWindowNow(w);
  EXPECT_EQ(CountOf(WM_PAINT, w), 1u);
  EXPECT_TRUE(UpdateArea(w).IsEmpty());
  // With an empty update area no paint is sent, so the count stays at 1. Callers may ask for an
  // update without checking first.
  UpdateWindowNow(w);
  EXPECT_EQ(CountOf(WM_PAINT, w), 1u) << "nothing left to paint";
}

using DrawingTest = PlatformTest;

TEST_F(DrawingTest, AContextOnAWindowDrawsIntoItsPixelsAndSurvivesAResize) {
  const WindowHandle w = TopLevel(200, 150);
  Settle();
  Drain();
  auto dc = WindowDeviceContext(w);
  ASSERT_TRUE(dc);
  dc->FillRect(Rect{0, 0, 10, 10}, SolidBrush(Rgb(1, 2, 3)));
  EXPECT_EQ(WindowPixels(w)->PixelAt(5, 5), Rgb(1, 2, 3));
  EXPECT_EQ(dc->PixelAt(5, 5), Rgb(1, 2, 3)) << "window pixels can be read back";

  SetWindowSize(w, 300, 250);
  Settle();
  // The old context draws into its own image now; nothing breaks and nothing shows.
  dc->FillRect(Rect{0, 0, 50, 50}, SolidBrush(Rgb(9, 9, 9)));
  dc.reset();
  // The point (20, 20) lies inside the 50 by 50 fill, so it would show the colour if the old
  // context still reached the window after the resize.
  EXPECT_NE(WindowPixels(w)->PixelAt(20, 20), Rgb(9, 9, 9));
  // The class redraws on a size change: the window was painted whole as it resized.
  EXPECT_TRUE(UpdateArea(w).IsEmpty());
  // This pixel held the test's own colour before the resize, so the class colour here means old
  // content was erased too. The next point, (290, 240), exists only in the enlarged window.
  EXPECT_EQ(WindowPixels(w)->PixelAt(5, 5), ClassColour);
  EXPECT_EQ(WindowPixels(w)->PixelAt(290, 240), ClassColour);
}

TEST_F(DrawingTest, AShownChildDrawsWhereTheDesktopShowsItAndKeepsItsPixelsWhenHidden) {
  // A child lying wholly inside its top-level draws straight into the pixels the desktop
  // shows; hidden, it keeps what it drew; shown again, that is what shows.
  const WindowHandle top = TopLevel(300, 200);
  const WindowHandle child =
      CreateNativeWindow(RecordingClass, "Child", WS_CHILD | WS_VISIBLE, 20, 10, 120, 80, top, {});
  Settle();
  Drain();
  QWidget* surface = FindNative(child)->surface;
  ASSERT_NE(surface, nullptr);
  const auto shownAt = [&](int x, int y) {
    return surface->window()->grab().toImage().pixel(
        surface->mapTo(surface->window(), QPoint(x, y)));
  };
  auto dc = WindowDeviceContext(child);
  dc->FillRect(Rect{0, 0, 30, 30}, SolidBrush(Rgb(1, 2, 3)));
  EXPECT_EQ(shownAt(5, 5), qRgb(1, 2, 3));
  EXPECT_EQ(shownAt(50, 50), qRgb(200, 10, 30)) << "the first paint erased with the class brush";
  EXPECT_EQ(QColor(surface->grab().toImage().pixel(5, 5)), QColor(1, 2, 3))
      << "a grab of the child alone";

  ShowNativeWindow(child, SW_HIDE);
  Settle();
  dc->FillRect(Rect{40, 40, 60, 60}, SolidBrush(Rgb(4, 5, 6)));
  EXPECT_EQ(WindowPixels(child)->PixelAt(5, 5), Rgb(1, 2, 3));
  EXPECT_EQ(WindowPixels(child)->PixelAt(50, 50), Rgb(4, 5, 6)) << "drawing while hidden is kept";
  ShowNativeWindow(child, SW_SHOW);
  Settle();
  EXPECT_EQ(shownAt(5, 5), qRgb(1, 2, 3));
  EXPECT_EQ(shownAt(50, 50), qRgb(4, 5, 6));

  // The top-level grows: the desktop's pixels are made anew, and the context made before
  // draws apart from then on. The child is painted whole again before it shows. A child
  // with pixels of its own keeps them, and the context goes on drawing into them.
  SetWindowSize(top, 400, 300);
  Settle();
  Drain();
  dc->FillRect(Rect{0, 0, 120, 80}, SolidBrush(Rgb(9, 9, 9)));
  dc.reset();
  const bool direct = DirectPixelsAllowed();
  EXPECT_EQ(shownAt(5, 5), direct ? qRgb(200, 10, 30) : qRgb(9, 9, 9));
  EXPECT_EQ(WindowPixels(child)->PixelAt(5, 5), direct ? ClassColour : Rgb(9, 9, 9));
  DestroyNativeWindow(child);
}

TEST_F(DrawingTest, WithDirectPixelsOffAShownChildKeepsPixelsOfItsOwnAndShowsThemTheSame) {
  // Switched off while a child draws into the desktop's pixels: it takes what it shows
  // along into pixels of its own, and goes on showing and drawing; switched on again, it
  // draws into the desktop's pixels once more.
  const bool before = DirectPixelsAllowed();
  AllowDirectPixels(true);
  const WindowHandle top = TopLevel(300, 200);
  const WindowHandle child = Child(top, Rect{20, 10, 140, 90});
  Settle();
  Drain();
  NativeWindow* native = FindNative(child);
  ASSERT_NE(native, nullptr);
  QWidget* surface = native->surface;
  const auto shownAt = [&](int x, int y) {
    return surface->window()->grab().toImage().pixel(
        surface->mapTo(surface->window(), QPoint(x, y)));
  };
  auto dc = WindowDeviceContext(child);
  dc->FillRect(Rect{0, 0, 30, 30}, SolidBrush(Rgb(1, 2, 3)));
  const bool directWhereItHolds = native->inStore;

  AllowDirectPixels(false);
  dc->FillRect(Rect{40, 40, 60, 60}, SolidBrush(Rgb(4, 5, 6)));
  EXPECT_FALSE(native->inStore);
  EXPECT_EQ(shownAt(5, 5), qRgb(1, 2, 3)) << "what it showed is kept";
  EXPECT_EQ(shownAt(50, 50), qRgb(4, 5, 6));
  EXPECT_EQ(shownAt(100, 70), qRgb(200, 10, 30));
  SetWindowSize(top, 400, 300);
  Settle();
  Drain();
  EXPECT_FALSE(FindNative(child)->inStore);
  EXPECT_EQ(shownAt(5, 5), qRgb(1, 2, 3)) << "its own pixels outlast the top-level's resize";

  AllowDirectPixels(true);
  dc.reset();
  dc = WindowDeviceContext(child);
  dc->FillRect(Rect{0, 0, 30, 30}, SolidBrush(Rgb(7, 8, 9)));
  EXPECT_EQ(FindNative(child)->inStore, directWhereItHolds);
  EXPECT_EQ(shownAt(5, 5), qRgb(7, 8, 9));
  dc.reset();
  AllowDirectPixels(before);
  DestroyNativeWindow(child);
}

TEST_F(DrawingTest, AChildPaintedWholeAsItShowsIsNotPaintedAgainAfterwards) {
  // A child made shown and painted whole by its program at once (as a dialog opening over
  // it has it painted) shows what it painted: the update Qt keeps for a child that shows
  // would only paint and show the same pixels once more.
  const WindowHandle top = TopLevel(300, 200);
  Settle();
  Drain();
  const WindowHandle child =
      CreateNativeWindow(RecordingClass, "Child", WS_CHILD | WS_VISIBLE, 20, 10, 120, 80, top, {});
  QWidget* surface = FindNative(child)->surface;
  ASSERT_NE(surface, nullptr);
  PaintCount count(surface);
  UpdateWindowNow(child);
  EXPECT_EQ(CountOf(WM_PAINT, child), 1u);
  const int paintedByTheProgram = count.paints;
  EXPECT_GE(paintedByTheProgram, 1) << "the program's paint shows at once";
  Settle();
  Drain();
  EXPECT_EQ(count.paints, paintedByTheProgram);
  EXPECT_EQ(QColor(surface->window()->grab().toImage().pixel(
                surface->mapTo(surface->window(), QPoint(60, 40)))),
            QColor(200, 10, 30));
  DestroyNativeWindow(child);
}

// Run with QT_SCALE_FACTOR=2 (platform.device_pixels); at a ratio of 1 there is nothing to
// tell apart.
using DevicePixelsTest = PlatformTest;

TEST_F(DevicePixelsTest, AWindowInDevicePixelsIsSizedDrawnShownAndClickedInThem) {
  const WindowHandle top = TopLevel(300, 200);
  const WindowHandle child = Child(top, Rect{20, 10, 140, 90});
  Settle();
  Drain();
  const double ratio = DevicePixelRatioOf(child);
  if (ratio != 2.0) GTEST_SKIP() << "needs a screen scaled by 2, not " << ratio;
  EXPECT_EQ(ClientRect(child), (Rect{0, 0, 120, 80})) << "in the desktop's units until asked";
  Log().clear();
  UseDevicePixels(child);
  EXPECT_EQ(ClientRect(child), (Rect{0, 0, 240, 160}));
  ASSERT_EQ(CountOf(WM_SIZE, child), 1u);
  EXPECT_EQ(LowWord(static_cast<std::uintptr_t>(Log().back().lParam)), 240u);
  EXPECT_EQ(HighWord(static_cast<std::uintptr_t>(Log().back().lParam)), 160u);
  Drain();
  EXPECT_TRUE(UpdateArea(child).IsEmpty()) << "painted whole in its new units";

  // One device pixel wide, shown as exactly that one pixel: no scaling blurs or widens it.
  auto dc = WindowDeviceContext(child);
  dc->FillRect(Rect{7, 0, 8, 160}, SolidBrush(Rgb(1, 2, 3)));
  dc.reset();
  QWidget* surface = FindNative(child)->surface;
  const QImage shown = surface->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(240, 160));
  for (int x = 5; x <= 9; ++x) {
    EXPECT_EQ(QColor(shown.pixel(x, 50)), x == 7 ? QColor(1, 2, 3) : QColor(200, 10, 30))
        << "device pixel " << x;
  }
  EXPECT_EQ(WindowPixels(child)->Width(), 240);

  // The mouse comes in device pixels: the program's own and the desktop's alike.
  Log().clear();
  SimulateMouse(child, MouseAction::LeftDown, 7, 9, 0);
  QMouseEvent real(QEvent::MouseMove, QPointF(101.5, 40.5),
                   surface->mapToGlobal(QPointF(101.5, 40.5)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(surface, &real);
  const std::vector<Message> got = Drain();
  std::vector<std::pair<int, int>> points;
  for (const Message& m : got) {
    if (m.message == WM_LBUTTONDOWN || m.message == WM_MOUSEMOVE) {
      const auto bits = static_cast<std::uintptr_t>(m.lParam);
      points.emplace_back(LowWord(bits), HighWord(bits));
    }
  }
  EXPECT_EQ(points, (std::vector<std::pair<int, int>>{{7, 9}, {203, 81}}));
  // Where it lies stays in the desktop's units.
  MoveNativeWindow(child, 10, 10, 100, 50);
  Settle();
  EXPECT_EQ(ClientRect(child), (Rect{0, 0, 200, 100}));
  DestroyNativeWindow(child);
}

// At a whole ratio, a window in device pixels draws straight into Qt's pixels, as every
// window does at one pixel to a pixel: Qt copies nothing of its own when it paints. One in
// the desktop's units cannot stand for device pixels and keeps pixels of its own.
TEST_F(DevicePixelsTest, AtAWholeRatioAWindowInDevicePixelsDrawsStraightIntoQtsPixels) {
  const WindowHandle top = TopLevel(300, 200);
  const WindowHandle child = Child(top, Rect{20, 10, 140, 90});
  const WindowHandle plain = Child(top, Rect{150, 10, 250, 90});
  Settle();
  Drain();
  const double ratio = DevicePixelRatioOf(child);
  if (ratio != 2.0) GTEST_SKIP() << "needs a screen scaled by 2, not " << ratio;
  if (!DirectPixelsAllowed()) GTEST_SKIP() << "drawing straight into Qt's pixels is off";
  UseDevicePixels(child);
  Settle();
  Drain();
  EXPECT_TRUE(FindNative(child)->inStore);
  EXPECT_FALSE(FindNative(plain)->inStore);
  auto dc = WindowDeviceContext(child);
  dc->FillRect(Rect{7, 3, 8, 4}, SolidBrush(Rgb(1, 2, 3)));
  dc.reset();
  QWidget* surface = FindNative(child)->surface;
  const QImage shown = surface->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(240, 160));
  EXPECT_EQ(QColor(shown.pixel(7, 3)), QColor(1, 2, 3));
  EXPECT_EQ(QColor(shown.pixel(8, 3)), QColor(200, 10, 30));
  // Moved by a pixel of the desktop's, it lies two device pixels further on in them.
  MoveNativeWindow(child, 21, 10, 120, 80);
  Settle();
  Drain();
  EXPECT_TRUE(FindNative(child)->inStore);
  EXPECT_EQ(FindNative(child)->storeRect,
            QRect(surface->mapTo(surface->window(), QPoint(0, 0)) * 2, QSize(240, 160)));
  DestroyNativeWindow(plain);
  DestroyNativeWindow(child);
}

using InputTest = PlatformTest;

TEST_F(InputTest, MouseInputIsQueuedWithKeysAndClientCoordinates) {
  const WindowHandle w = TopLevel();
  Settle();
  Drain();
  Log().clear();
  // The caller names only the other keys held. The press adds its own button, which is why the
  // message carries MK_LBUTTON as well as MK_SHIFT, and the release further down carries 0.
  SimulateMouse(w, MouseAction::LeftDown, 12, 34, MK_SHIFT);
  SimulateMouse(w, MouseAction::Move, 13, 35, MK_LBUTTON);
  SimulateMouse(w, MouseAction::Move, 14, 36, MK_LBUTTON);
  SimulateMouse(w, MouseAction::LeftUp, 14, 36);
  SimulateMouse(w, MouseAction::LeftDoubleClick, 14, 36);
  SimulateMouse(w, MouseAction::RightDown, 1, 2);
  EXPECT_TRUE(Log().empty()) << "input only enqueues";

  const std::vector<Message> got = Drain();
  // Six inputs become five messages: the two neighbouring moves collapse into one that has the
  // later position (14, 36). Presses and releases are kept one by one.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(got[0].wParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(got[0].lParam, PointParam(12, 34));
  EXPECT_EQ(got[1].message, WM_MOUSEMOVE) << "moves in a row merge into the last";
  EXPECT_EQ(got[1].lParam, PointParam(14, 36));
  EXPECT_EQ(got[2].message, WM_LBUTTONUP);
  EXPECT_EQ(got[2].wParam, 0u);
  EXPECT_EQ(got[3].message, WM_LBUTTONDBLCLK);
  EXPECT_EQ(got[4].message, WM_RBUTTONDOWN);
}

TEST_F(InputTest, TheCapturingWindowGetsAReleaseMadeOutsideIt) {
  const WindowHandle top = TopLevel(400, 300);
  const WindowHandle child = Child(top, Rect{100, 50, 200, 150});
  Settle();
  Drain();

  SetMouseCapture(child);
  EXPECT_EQ(MouseCapture(), child);
  SimulateMouse(top, MouseAction::LeftUp, 10, 20);  // over the parent, outside the child
  std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].window, child);
  // The point is translated from the parent to the child, whose corner is at (100, 50): (10, 20)
  // becomes (-90, -30). Captured input can have negative coordinates, so handlers must read them
  // as signed.
  EXPECT_EQ(got[0].lParam, PointParam(10 - 100, 20 - 50)) << "in the child's coordinates";

  ReleaseMouseCapture();
  // The same point as before, now without capture, goes to the window that lies under it.
  SimulateMouse(top, MouseAction::LeftUp, 10, 20);
  got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].window, top);
}

TEST_F(InputTest, AcceleratorsTranslateOnlyTheirKeyWithExactlyTheirModifiers) {
  const WindowHandle top = TopLevel();
  const WindowHandle child = Child(top, Rect{0, 0, 100, 100});
  Settle();
  Drain();
  const AcceleratorTable table = LoadAccelerators(101);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(LoadAccelerators(4242), nullptr);

  struct Case {
    std::uint32_t key;
    std::uint8_t modifiers;
    std::int32_t command;  // -1: not translated
  };
  const Case cases[] = {
      {'N', AccelControl, 247},
      {'R', AccelControl, 204},
      {'N', 0, -1},
      {'N', AccelControl | AccelShift, -1},
      // Quit and How to Play; Q alone is no shortcut.
      {'Q', AccelControl, 246},
      {'Q', 0, -1},
      {KeyF1, 0, 911},
      {KeyF1, AccelShift, -1},
      // Undo, and Redo by either of its keys.
      {'Z', AccelControl, 251},
      {'Y', AccelControl, 252},
      {'Z', AccelControl | AccelShift, 252},
      {'Y', AccelControl | AccelShift, -1},
  };
  for (const Case& c : cases) {
    Log().clear();
    SimulateKey(child, c.key, c.modifiers);
    std::vector<Message> got = Drain();
    ASSERT_EQ(got.size(), 2u);  // down and up
    EXPECT_EQ(got[0].message, WM_KEYDOWN);
    EXPECT_EQ(got[0].window, child);
    const bool translated = TranslateAccelerator(top, table, got[0]);
    EXPECT_FALSE(TranslateAccelerator(top, table, got[1])) << "a key release never is";
    EXPECT_EQ(translated, c.command >= 0) << c.key;
    if (c.command >= 0) {
      ASSERT_EQ(CountOf(WM_COMMAND, top), 1u);
      EXPECT_EQ(Log().back().wParam, MakeWParam(static_cast<std::uint16_t>(c.command), 1));
    }
  }
  EXPECT_FALSE(
      TranslateAccelerator(top, nullptr, Message{child, WM_KEYDOWN, 'N', 0, 0, MK_CONTROL}));
}

using WaitTest = PlatformTest;

// A wait (the pause of an animation) keeps the window painted: what asks for painting while
// it runs is painted before it ends, as the loop would paint it. The player's input and the
// posted messages wait for the loop, in the order they came.
TEST_F(WaitTest, AWaitServesPaintingAndLeavesInputAndMessagesForTheLoop) {
  ASSERT_FALSE(IsVirtualClock());
  const WindowHandle w = TopLevel(200, 150);
  Settle();
  Drain();
  Log().clear();
  NativeWindow* native = FindNative(w);
  QWidget* surface = native->surface;
  const QSize before = surface->size();
  // All three come to the program only once it lets the desktop deliver: a new size from
  // the desktop, a press on the window, and a message posted to it.
  native->outer->windowHandle()->resize(native->outer->size() + QSize(100, 80));
  QCoreApplication::postEvent(surface,
                              new QMouseEvent(QEvent::MouseButtonPress, QPointF(10, 10),
                                              surface->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                                              Qt::LeftButton, Qt::NoModifier));
  PostWindowMessage(w, WM_USER, 0, 0);
  const Rect area{150, 5, 160, 15};
  InvalidateWindow(w, &area, true);
  ASSERT_EQ(surface->size(), before) << "nothing delivered yet";

  constexpr std::uint32_t Wait = 40;
  const std::uint32_t start = TickCount();
  SleepUntilTick(start + Wait);
  EXPECT_GE(static_cast<std::uint32_t>(TickCount() - start), Wait);

  const QSize after = before + QSize(100, 80);
  EXPECT_EQ(surface->size(), after);
  ASSERT_EQ(CountOf(WM_SIZE, w), 1u) << "the new size is reported during the wait";
  EXPECT_EQ(Log().front().message, WM_SIZE);
  EXPECT_EQ(Log().front().lParam, MakeLParam(static_cast<std::uint16_t>(after.width()),
                                             static_cast<std::uint16_t>(after.height())));
  EXPECT_GE(CountOf(WM_PAINT, w), 1u);
  EXPECT_TRUE(UpdateArea(w).IsEmpty()) << "all it asked for was painted";
  const QImage shown = surface->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(after.width() - 5, after.height() - 5)), QColor(200, 10, 30))
      << "its new part is painted";
  EXPECT_EQ(QColor(shown.pixel(155, 10)), QColor(200, 10, 30));
  EXPECT_EQ(CountOf(WM_LBUTTONDOWN), 0u);
  EXPECT_EQ(CountOf(WM_USER), 0u);
  EXPECT_EQ(PendingMessages(), 1u) << "the press is not even queued yet";

  const std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, WM_USER);
  EXPECT_EQ(got[1].message, WM_LBUTTONDOWN);
  EXPECT_EQ(got[1].lParam, PointParam(10, 10));
}

// Serving the windows does not turn a wait into a spin: it sleeps between the times it
// lets the desktop deliver, and a wait of a second wakes about once a frame.
TEST_F(WaitTest, AWaitThatServesTheWindowsStillSleeps) {
  TopLevel(200, 150);
  Settle();
  Drain();
  auto threadCpuMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  const double cpuBefore = threadCpuMs();
  const std::uint32_t start = TickCount();
  for (int i = 0; i < 10; ++i) SleepUntilTick(TickCount() + 6);
  SleepUntilTick(TickCount() + 1000);
  EXPECT_GE(static_cast<std::uint32_t>(TickCount() - start), 1060u);
  EXPECT_LT(threadCpuMs() - cpuBefore, 30.0);
}

using WindowTest = PlatformTest;

TEST_F(WindowTest, TheCloseBoxPostsCloseAndTheDefaultDestroysTheWindow) {
  const WindowHandle top = TopLevel();
  const WindowHandle child = Child(top, Rect{0, 0, 50, 50});
  Settle();
  Drain();
  Log().clear();
  ASSERT_TRUE(SimulateCloseBox(top));
  EXPECT_TRUE(IsWindow(top)) << "only posted";
  Message m;
  ASSERT_TRUE(GetNextMessage(m));
  ASSERT_EQ(m.message, WM_CLOSE);
  // Nothing in the test destroys the window. The default handling of WM_CLOSE does, and it takes
  // the child along.
  DispatchWindowMessage(m);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  std::vector<std::pair<WindowHandle, std::uint32_t>> order;
  for (const Seen& s : Log()) {
    if (s.message == WM_DESTROY || s.message == WM_NCDESTROY)
      order.emplace_back(s.window, s.message);
  }
  // WM_DESTROY runs from parent to child and WM_NCDESTROY back from child to parent. A parent thus
  // hears of its end while its children still exist, and its own last message comes after theirs.
  const std::vector<std::pair<WindowHandle, std::uint32_t>> expected = {
      {top, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  // A stale handle is harmless everywhere.
  EXPECT_EQ(SendWindowMessage(top, WM_USER), 0);
  EXPECT_FALSE(PostWindowMessage(top, WM_USER, 0, 0));
  EXPECT_TRUE(WindowRect(top).IsEmpty());
  EXPECT_EQ(WindowDeviceContext(top), nullptr);
  InvalidateWindow(top, nullptr, true);
  MoveNativeWindow(top, 0, 0, 10, 10);
  DestroyNativeWindow(top);
}

TEST_F(WindowTest, OuterSizeForClientGivesExactlyThatClientAreaUnderAMenuBar) {
  const WindowHandle top = TopLevel(500, 400, LoadMenuResource(101));
  Settle();
  const Rect outer = WindowRect(top);
  const Rect client = ClientRect(top);
  // The width of both side borders together. The height is then compared after subtracting the
  // same amount, so what is still missing there must be the menu bar.
  const std::int32_t frame = (outer.right - outer.left) - client.right;
  EXPECT_GE(frame, 0);
  EXPECT_LT(client.bottom, outer.bottom - outer.top - frame) << "the menu bar is not client area";

  // The returned point holds a width and a height. Setting exactly that size has to give back the
  // client size asked for, which closes the circle between the two calculations.
  const Point wanted = OuterSizeForClient(top, 321, 211);
  SetWindowSize(top, wanted.x, wanted.y);
  Settle();
  EXPECT_EQ(ClientRect(top), (Rect{0, 0, 321, 211}));
  EXPECT_EQ(WindowRect(top).right - WindowRect(top).left, wanted.x);
}

TEST_F(WindowTest, SizeAndMoveReachTheProcedureAndTheMinimumTrackingSizeHolds) {
  const WindowHandle top = TopLevel(400, 300);
  Settle();
  MinTrack() = Point{320, 250};
  Log().clear();
  // Asks for 100 by 100, below the minimum of 320 by 250. Each side is raised to its minimum,
  // while the position stays as requested.
  MoveNativeWindow(top, 40, 50, 100, 100);
  Settle();
  EXPECT_GE(CountOf(WM_GETMINMAXINFO, top), 1u);
  const Rect outer = WindowRect(top);
  EXPECT_EQ(outer.right - outer.left, 320);
  EXPECT_EQ(outer.bottom - outer.top, 250);
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 50);
  ASSERT_GE(CountOf(WM_SIZE, top), 1u);
  // Searched from the end because several size messages may come on the way, and only the last has
  // to agree with the final client area.
  const auto lastSize = std::find_if(Log().rbegin(), Log().rend(),
                                     [](const Seen& s) { return s.message == WM_SIZE; });
  EXPECT_EQ(lastSize->wParam, static_cast<WParam>(SIZE_RESTORED));
  const Rect client = ClientRect(top);
  EXPECT_EQ(lastSize->lParam, PointParam(client.right, client.bottom)) << "the client size";
  EXPECT_GE(CountOf(WM_MOVE, top), 1u);
}

TEST_F(WindowTest, ARunOfMovesFromTheDesktopEndsOnceAndAMoveByTheProgramAtOnce) {
  const WindowHandle top = TopLevel(400, 300);
  Settle();
  // The end of a run comes some time after its last step, so desktop events are processed until it
  // is seen. The limit of three seconds turns a message that never comes into a failed check
  // instead of a hang.
  const auto waitForEnd = [top] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (CountOf(WM_EXITSIZEMOVE, top) == 0 && std::chrono::steady_clock::now() < until) {
      ProcessDesktopEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  // Lets an end that belongs to the window's creation arrive now, so that it is not counted for
  // the drag.
  waitForEnd();
  Log().clear();
  // The player drags the frame: the desktop moves and sizes the window step by step.
  QWidget* outer = FindNative(top)->outer;
  for (int step = 1; step <= 10; ++step) {
    outer->move(40 + step, 50);
    outer->resize(400 + step, 300);
    // Processed after each step, so that all ten changes are reported separately instead of only
    // the final one.
    ProcessDesktopEvents();
  }
  EXPECT_GE(CountOf(WM_MOVE, top), 10u);
  EXPECT_GE(CountOf(WM_SIZE, top), 10u);
  EXPECT_EQ(CountOf(WM_EXITSIZEMOVE, top), 0u) << "not while it goes on";
  waitForEnd();
  EXPECT_EQ(CountOf(WM_EXITSIZEMOVE, top), 1u);
  EXPECT_EQ(Log().back().message, WM_EXITSIZEMOVE) << "after the last step";

  Log().clear();
  MoveNativeWindow(top, 10, 20, 300, 200);
  // No events are processed between the call and this check, so the message must have been sent
  // before the call returned.
  EXPECT_EQ(CountOf(WM_EXITSIZEMOVE, top), 1u) << "the program's own change ends as it returns";
  Log().clear();
  MoveNativeWindow(top, 10, 20, 300, 200);
  EXPECT_EQ(CountOf(WM_EXITSIZEMOVE, top), 0u) << "no change, no end of one";
}

TEST_F(WindowTest, TheOuterSizeForAHugeClientStopsAtTheEndOf32Bits) {
  const WindowHandle top = TopLevel(400, 300, LoadMenuResource(101));
  Settle();
  constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
  // Adding a frame or menu bar to the largest 32-bit value would overflow. The sum stops at
  // 2147483647 instead of turning negative.
  EXPECT_EQ(OuterSizeForClient(top, Most, 1).x, Most);
  EXPECT_EQ(OuterSizeForClient(top, 1, Most).y, Most);
  EXPECT_GT(OuterSizeForClient(top, 1, 1).y, 1) << "the menu bar and frame are added";
}

TEST_F(WindowTest, ChildWindowsGetTheirSizeAndTheirOwnFramebuffer) {
  const WindowHandle top = TopLevel(400, 300);
  const WindowHandle child = Child(top, Rect{0, 0, 100, 80});
  Settle();
  Log().clear();
  MoveNativeWindow(child, 0, 0, 250, 120);
  ASSERT_EQ(CountOf(WM_SIZE, child), 1u) << "a child's size change is reported at once";
  // ... and what it then asks to be painted is painted before the desktop shows it.
  const auto size = std::find_if(Log().begin(), Log().end(),
                                 [child](const Seen& s) { return s.message == WM_SIZE; });
  EXPECT_NE(
      std::find_if(size, Log().end(),
                   [child](const Seen& s) { return s.window == child && s.message == WM_PAINT; }),
      Log().end());

  EXPECT_EQ(ClientRect(child), (Rect{0, 0, 250, 120}));
  EXPECT_EQ(ParentWindow(child), top);
  EXPECT_EQ(ControlIdOf(child), 191);
  EXPECT_EQ(WindowPixels(child)->Width(), 250);
}

// A window that a child covers whole (the frame under its table) shows nothing of its own:
// it asks for no painting until the child leaves part of it bare again.
TEST_F(WindowTest, AWindowCoveredByAChildIsNotPaintedUntilItShowsAgain) {
  const WindowHandle top = TopLevel(400, 300);
  Settle();
  const Rect client = ClientRect(top);
  const WindowHandle child = Child(top, client);
  Settle();
  Drain();
  InvalidateWindow(top, nullptr, true);
  EXPECT_TRUE(UpdateArea(top).IsEmpty()) << "nothing of it can show";
  MoveNativeWindow(child, 0, 0, client.right / 2, client.bottom);
  // Only the right half became bare, yet the whole client area is pending: what was invalidated
  // under the child was dropped, so nothing there can be relied on.
  EXPECT_EQ(UpdateArea(top), client) << "uncovered: painted whole again";
  Drain();
  EXPECT_EQ(WindowPixels(top)->PixelAt(client.right - 5, 5), ClassColour);
  MoveNativeWindow(child, 0, 0, client.right, client.bottom);
  // Hiding has to uncover the parent just as shrinking does, although the child keeps its full
  // size.
  ShowNativeWindow(child, SW_HIDE);
  EXPECT_EQ(UpdateArea(top), client) << "the child hidden";
  DestroyNativeWindow(child);
}

}  // namespace
}  // namespace kelto::testing
