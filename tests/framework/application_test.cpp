/*
 * Drives a TestApplication through its message loop and its lifetime, using the frame's own record
 * of messages and commands as evidence. Tests queue their input and a quit first and then call
 * Run, which works through the queue and returns the quit code. Further tests cover which
 * WM_COMMAND forms become commands, what exists before, during and after the application's life,
 * and how operations left unprovided end the process.
 */
#include "framework/application.h"

#include <gtest/gtest.h>

#include "framework/runtime_error.h"
#include "framework/version_info.h"
#include "framework_fixture.h"
#include "platform/input_simulation.h"

namespace kelto::testing {
namespace {

using ApplicationTest = FrameworkTest;

// Drops everything below WM_USER, so that system messages the frame happens to receive cannot
// disturb the expected order.
std::vector<std::uint32_t> UserMessages(const RecordingFrame& frame) {
  std::vector<std::uint32_t> seen;
  for (const auto& [message, wParam] : frame.messages) {
    if (message >= WM_USER) seen.push_back(message);
  }
  return seen;
}

TEST_F(ApplicationTest, RunHandsOnPostedMessagesInOrderSentOnesAtOnceAndEndsAtQuit) {
  TestApplication app;
  app.Start();
  const WindowHandle frame = app.Frame();
  // Runs while WM_USER + 1 is being handled. The sent message (+9) is handled before
  // SendWindowMessage returns, so it is recorded ahead of +2, which was already waiting. Quit
  // takes its place in the queue: +2 was posted before it and still arrives, while +4 comes after
  // it and stays pending.
  app.frame->onMessage = [frame](std::uint32_t message) {
    if (message != WM_USER + 1) return;
    SendWindowMessage(frame, WM_USER + 9);
    PostQuit(5);
    PostWindowMessage(frame, WM_USER + 4, 0, 0);
  };
  PostWindowMessage(frame, WM_USER + 1, 0, 0);
  PostWindowMessage(frame, WM_USER + 2, 0, 0);

  EXPECT_EQ(kelto::Run(app), 5);
  EXPECT_EQ(UserMessages(*app.frame),
            (std::vector<std::uint32_t>{WM_USER + 1, WM_USER + 9, WM_USER + 2}));
  EXPECT_EQ(PendingMessages(), 1u) << "what was posted after quit is left";
}

// A child that records what reaches it.
class RecordingChild : public Window {
 public:
  std::int32_t WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    messages.push_back(message);
    return Window::WindowProc(message, wParam, lParam);
  }
  std::vector<std::uint32_t> messages;
};

TEST_F(ApplicationTest, AnAcceleratorReachesTheFrameAsACommandWhileAChildHasTheFocus) {
  TestApplication app;
  app.Start();
  RecordingChild child;
  CreateHandle(child, "Tabletop", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, app.Frame(), {}, 191);
  SetKeyboardFocus(child.Handle());
  EXPECT_EQ(KeyboardFocus(), child.Handle());
  Settle();
  DiscardMessages();

  SimulateKey(child.Handle(), 'N', AccelControl);
  // Queued behind the key, so Run deals with the keystroke first and then returns instead of
  // waiting for more input.
  PostQuit(0);
  kelto::Run(app);

  EXPECT_EQ(app.frame->commands, (std::vector<std::uint16_t>{247}));
  bool viaAccelerator = false;
  for (const auto& [message, wParam] : app.frame->messages) {
    // Keeps the verdict on the last WM_COMMAND seen. The check above allows just one command, 247,
    // so a menu-style message with high word 0 would leave this false.
    if (message == WM_COMMAND) viaAccelerator = wParam == MakeWParam(247, 1);
  }
  EXPECT_TRUE(viaAccelerator) << "high word 1 marks an accelerator";
  EXPECT_EQ(std::count(child.messages.begin(), child.messages.end(), WM_KEYDOWN), 0)
      << "the translated key is not dispatched as well";
  // Only the key-down is turned into a command; the release still goes to the focused child as an
  // ordinary message.
  EXPECT_EQ(std::count(child.messages.begin(), child.messages.end(), WM_KEYUP), 1);
}

TEST_F(ApplicationTest, OnlyMenuAndAcceleratorCommandsReachOnCommand) {
  TestApplication app;
  app.Start();
  struct Case {
    std::uint16_t high;
    bool reaches;
  };
  // The high word of wParam tells the source: 0 for a menu, 1 for an accelerator, and other values
  // for control notifications. Id 300 stays the same throughout, so the high word alone decides.
  const Case cases[] = {{0, true},  {1, true},      {2, false},
                        {5, false}, {0x300, false}, {0xFFFF, false}};
  for (const Case& c : cases) {
    app.frame->commands.clear();
    const LResult answer = SendWindowMessage(app.Frame(), WM_COMMAND, MakeWParam(300, c.high), 0);
    EXPECT_EQ(app.frame->commands.size(), c.reaches ? 1u : 0u) << c.high;
    if (!c.reaches) {
      EXPECT_EQ(answer, 0) << "left to the default handling";
    }
  }
}

TEST_F(ApplicationTest, TheApplicationIsTheOneObjectAndReleasesWhatItHolds) {
  // Declared outside the block so that the handle can still be tested once the application is
  // destroyed.
  WindowHandle frame;
  {
    TestApplication app;
    EXPECT_EQ(TheApplication, &app);
    EXPECT_EQ(app.Name(), "Kelto Solitaire");
    EXPECT_NE(app.Accelerators(), nullptr);
    EXPECT_EQ(ProductNameOf(VersionInfoOf(&app)), "Kelto Solitaire")
        << "read from the program's own file";
    EXPECT_EQ(app.MainFrame(), nullptr);
    app.Start();
    frame = app.Frame();
    EXPECT_TRUE(IsWindowVisible(frame)) << "shown with StartupShowState";
    EXPECT_EQ(&app.MainFrame()->Owner(), &app);

    // Serves only as a non-null address to store and compare; no CardGame is built.
    int game = 0;
    SetCurrentGame(&app, reinterpret_cast<CardGame*>(&game));
    app.CloseGame();
    EXPECT_NE(CurrentGameOf(&app), nullptr) << "the game level leaves closing to the product";
    // The qualified name selects the base level's version, which does clear the current game,
    // unlike the call two steps earlier.
    app.ApplicationBase::CloseGame();
    EXPECT_EQ(CurrentGameOf(&app), nullptr);
    EXPECT_EQ(app.ChooseVariation(), 0);
  }
  EXPECT_EQ(TheApplication, nullptr);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_EQ(VersionInfoOf(nullptr).Size(), 0);
}

using ApplicationDeathTest = FrameworkTest;

// A level that provides nothing.
class BareApplication : public GameApplication {
 public:
  BareApplication() : GameApplication("Bare", std::make_unique<MemorySettings>()) {}
};

TEST_F(ApplicationDeathTest, AnAbstractOperationStopsTheProcessWithError211) {
  // In this style the child process runs the test binary afresh up to the death statement, rather
  // than continuing from a fork of the current state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each operation builds its own BareApplication, so the object exists only in the child process
  // that is expected to die.
  const std::function<void()> reached[] = {
      [] { BareApplication().Start(); },
      [] { BareApplication().ProductName(); },
      [] { BareApplication().HomePageAddress(); },
  };
  for (const auto& operation : reached) {
    // Needs a regular exit with code 211, so a crash by signal would fail; the $ demands that the
    // message be the last thing written to stderr.
    EXPECT_EXIT(operation(), ::testing::ExitedWithCode(211), "Runtime error 211\n$");
  }
}

}  // namespace
}  // namespace kelto::testing
