// Window timers post WM_TIMER to their window as input is posted, until they stop or the
// window goes; on the virtual clock they never tick.
#include "platform/timers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform_fixture.h"

namespace kelto::testing {
namespace {

class TimerTest : public PlatformTest {
 protected:
  // The ticks of timer id that reach window within about ms milliseconds.
  static int TicksWithin(WindowHandle window, std::uintptr_t id, int ms) {
    int ticks = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      ProcessDesktopEvents();
      Message message;
      while (PeekNextMessage(message)) {
        if (message.message == WM_TIMER && message.window == window && message.wParam == id) {
          ++ticks;
        }
        // A window's paint comes back until it is painted.
        if (message.message == WM_PAINT) DispatchWindowMessage(message);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return ticks;
  }
};

TEST_F(TimerTest, ATimerTicksUntilItStops) {
  const WindowHandle window = TopLevel();
  EXPECT_FALSE(StartWindowTimer(window, 3, 0)) << "no period";
  EXPECT_FALSE(StartWindowTimer(WindowHandle{}, 3, 10)) << "no window";
  ASSERT_TRUE(StartWindowTimer(window, 3, 10));
  EXPECT_TRUE(WindowTimerRuns(window, 3));
  EXPECT_FALSE(WindowTimerRuns(window, 4));
  EXPECT_GE(TicksWithin(window, 3, 500), 3);
  StopWindowTimer(window, 3);
  EXPECT_FALSE(WindowTimerRuns(window, 3));
  EXPECT_EQ(TicksWithin(window, 3, 100), 0);
}

TEST_F(TimerTest, AWindowThatGoesTakesItsTimersWithIt) {
  const WindowHandle window =
      CreateNativeWindow(RecordingClass, "Gone", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, {}, {});
  ASSERT_TRUE(StartWindowTimer(window, 1, 5));
  DestroyNativeWindow(window);
  TicksWithin(window, 1, 100);
  EXPECT_FALSE(WindowTimerRuns(window, 1));
}

TEST_F(TimerTest, OnTheVirtualClockNoTimerTicks) {
  const WindowHandle window = TopLevel();
  SetVirtualClock(true);
  ASSERT_TRUE(StartWindowTimer(window, 2, 5));
  EXPECT_EQ(TicksWithin(window, 2, 100), 0);
  StopWindowTimer(window, 2);
  SetVirtualClock(false);
}

}  // namespace
}  // namespace kelto::testing
