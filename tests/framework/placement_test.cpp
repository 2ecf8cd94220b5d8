/*
 * Runs a framed application against settings held in memory and checks how its window placement is
 * read at start, written while the window moves and carried to the next run. Stored values go in
 * through the settings backend. The frame host and window turn them into a placement and a show
 * state, and window messages drive the writes back. PlacementSection and StartupShowState are
 * module state shared by whatever runs in the process, so a Reset has to stand between one
 * application and the next. Runs are chained by copying the settings of one application into the
 * next.
 */
#include <gtest/gtest.h>

#include "framework/utilities.h"
#include "framework_fixture.h"

namespace kelto::testing {
namespace {

using PlacementTest = FrameworkTest;

// Puts each pair under the section "Frame", the one the hosts here are given. A name left out of
// the list stays absent, which is how a case says that a value was never stored.
std::unique_ptr<SettingsBackend> Stored(
    std::initializer_list<std::pair<const char*, const char*>> values) {
  auto settings = std::make_unique<MemorySettings>();
  for (const auto& [name, value] : values) settings->Set("Frame", name, value);
  return settings;
}

TEST_F(PlacementTest, TheNextWindowStartsFromWhatIsStored) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<const char*, const char*>> stored;
    bool defaultMaximized;
    WindowPlacement expected;
    std::int32_t showState;
  };
  // A stored size outranks the default: W 700 alone, with maximized as the default, still gives a
  // normal window. FullScreen "0" with no size stored counts as nothing stored, so the default
  // applies and the window comes up maximized.
  const Case cases[] = {
      {"nothing stored", {}, false, {NotStored, NotStored, NotStored, NotStored}, SW_SHOWNORMAL},
      {"nothing stored, maximized by default",
       {},
       true,
       {NotStored, NotStored, NotStored, NotStored},
       SW_SHOWMAXIMIZED},
      {"normal",
       {{"X", "5"}, {"Y", "6"}, {"W", "700"}, {"H", "500"}, {"Maximized", "0"}},
       true,
       {5, 6, 700, 500},
       SW_SHOWNORMAL},
      {"maximized whatever the size",
       {{"W", "700"}, {"H", "500"}, {"Maximized", "1"}},
       false,
       {NotStored, NotStored, 700, 500},
       SW_SHOWMAXIMIZED},
      {"a size alone", {{"W", "700"}}, true, {NotStored, NotStored, 700, NotStored}, SW_SHOWNORMAL},
      {"full screen, maximized or not",
       {{"W", "700"}, {"H", "500"}, {"Maximized", "1"}, {"FullScreen", "1"}},
       false,
       {NotStored, NotStored, 700, 500},
       SW_SHOWFULLSCREEN},
      {"full screen no more",
       {{"FullScreen", "0"}},
       true,
       {NotStored, NotStored, NotStored, NotStored},
       SW_SHOWMAXIMIZED},
  };
  for (const Case& c : cases) {
    // The previous case leaves its show state and section behind, and without this a case could
    // pass on values it did not produce.
    Reset();
    TestApplication app(Stored(c.stored));
    // The host has to be built before the window: the window is given no section, and takes the
    // one that the host has left in PlacementSection.
    FrameHost host(app, c.defaultMaximized, "Frame");
    EXPECT_EQ(PlacementSection, "Frame");
    PlacedWindow window;
    EXPECT_EQ(window.Keeper().Section(), "Frame") << c.name;
    EXPECT_EQ(window.Placement().x, c.expected.x) << c.name;
    EXPECT_EQ(window.Placement().y, c.expected.y) << c.name;
    EXPECT_EQ(window.Placement().w, c.expected.w) << c.name;
    EXPECT_EQ(window.Placement().h, c.expected.h) << c.name;
    EXPECT_EQ(StartupShowState, c.showState) << c.name;
  }
}

// Settings the test keeps beyond the application's life, counting the values stored.
class CountingSettings : public SettingsBackend {
 public:
  // Both arguments are held by reference, so they must outlive the application that owns this
  // backend. The test declares them outside the application's block for that reason.
  CountingSettings(MemorySettings& kept, int& writes) : kept_(kept), writes_(writes) {}
  std::optional<std::string> Get(std::string_view section, std::string_view name) override {
    return kept_.Get(section, name);
  }
  void Set(std::string_view section, std::string_view name, std::string_view value) override {
    // Counts every call, even one that stores the value already there, so an unchanged count
    // proves that the caller held the write back.
    ++writes_;
    kept_.Set(section, name, value);
  }
  std::vector<std::pair<std::string, std::string>> All() override { return kept_.All(); }

 private:
  MemorySettings& kept_;
  int& writes_;
};

TEST_F(PlacementTest, AMoveOrResizeIsStoredOnceItEndsAndWhatIsLeftWhenTheWindowGoes) {
  MemorySettings kept;
  int writes = 0;
  {
    TestApplication app(std::make_unique<CountingSettings>(kept, writes));
    app.Start();
    Settle();
    const WindowHandle frame = app.Frame();

    // Its steps (moves and sizes, with the client's origin and size) write nothing; its
    // end writes the outer rectangle, each value once.
    std::vector<int> writesAtSteps;
    // The frame calls this before it passes the message to PlacedWindow, so the count noted at
    // WM_EXITSIZEMOVE is the one before that message is handled. That is why even the last entry
    // is 0.
    app.frame->onMessage = [&](std::uint32_t message) {
      if (message == WM_MOVE || message == WM_SIZE || message == WM_EXITSIZEMOVE) {
        writesAtSteps.push_back(writes);
      }
    };
    // Starting the application may already have stored values; the count begins again here so that
    // it covers the one move below.
    writes = 0;
    const std::size_t ends = app.frame->Count(WM_EXITSIZEMOVE);
    MoveNativeWindow(frame, 33, 44, 500, 400);
    // The callback refers to writesAtSteps, which is destroyed before app, so it must not stay in
    // place while the application goes down.
    app.frame->onMessage = nullptr;
    ASSERT_GE(writesAtSteps.size(), 3u);
    EXPECT_EQ(writesAtSteps, std::vector<int>(writesAtSteps.size(), 0));
    EXPECT_EQ(app.frame->Count(WM_EXITSIZEMOVE), ends + 1);
    // X, Y, W and H make the four; the show state did not change and adds no write.
    EXPECT_EQ(writes, 4);
    EXPECT_EQ(app.ReadInteger("Frame", "X", 0), 33);
    EXPECT_EQ(app.ReadInteger("Frame", "Y", 0), 44);
    EXPECT_EQ(app.ReadInteger("Frame", "W", 0), 500);
    EXPECT_EQ(app.ReadInteger("Frame", "H", 0), 400);

    // What did not change is not written again.
    SendWindowMessage(frame, WM_MOVE, 0, PointParam(1, 2));
    // The numbers in these messages are not the window's own. Had they been stored, X would read 1
    // and W 3, and the count would have risen above 4.
    SendWindowMessage(frame, WM_SIZE, SIZE_RESTORED, PointParam(3, 4));
    SendWindowMessage(frame, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(writes, 4);

    // Maximizing stores only the state, keeping the restored size; minimizing nothing.
    kept.Set("Frame", "W", "111");
    // The 111 was put straight into the kept settings, past the counter. Any rewrite of the width
    // would replace it with the window's own, so it shows whether W was touched.
    SendWindowMessage(frame, WM_SIZE, SIZE_MAXIMIZED, PointParam(3, 4));
    SendWindowMessage(frame, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(app.ReadInteger("Frame", "Maximized", -1), 1);
    EXPECT_EQ(app.ReadInteger("Frame", "W", 0), 111);
    const auto before = kept.All();
    SendWindowMessage(frame, WM_SIZE, SIZE_MINIMIZED, 0);
    SendWindowMessage(frame, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(kept.All(), before);

    // A change whose end was not seen yet waits for the window to go.
    SendWindowMessage(frame, WM_SIZE, SIZE_RESTORED, PointParam(3, 4));
    EXPECT_EQ(kept.Get("Frame", "Maximized"), "1");
  }
  // Read from the kept settings because the application is gone; its going is what stored the
  // pending value.
  EXPECT_EQ(kept.Get("Frame", "Maximized"), "0");
}

TEST_F(PlacementTest, APlacementSurvivesToTheNextRunMaximizedOrNot) {
  std::unique_ptr<SettingsBackend> settings;
  {
    TestApplication first;
    first.Start();
    Settle();
    MoveNativeWindow(first.Frame(), 33, 44, 500, 400);
    Settle();
    EXPECT_EQ(WindowRect(first.Frame()), (Rect{33, 44, 533, 444}));
    // The copy is taken while the application still lives, since its backend goes with it.
    // Anything stored later, as the window closes, is not in the copy.
    settings = CopyOfSettings(first);
  }
  Reset();
  {
    TestApplication second(std::move(settings));
    second.Start();
    Settle();
    EXPECT_EQ(StartupShowState, SW_SHOWNORMAL);
    EXPECT_EQ(WindowRect(second.Frame()), (Rect{33, 44, 533, 444}));

    ShowNativeWindow(second.Frame(), SW_SHOWMAXIMIZED);
    Settle();
    ASSERT_TRUE(IsMaximized(second.Frame()));
    const auto storedX = second.ReadInteger("Frame", "X", 0);
    // A move to the origin, which would change X if a maximized frame stored its position.
    SendWindowMessage(second.Frame(), WM_MOVE, 0, 0);
    EXPECT_EQ(second.ReadInteger("Frame", "X", 0), storedX) << "a maximized frame stores no move";
    EXPECT_TRUE(second.ReadBool("Frame", "Maximized", false));
    EXPECT_EQ(second.ReadInteger("Frame", "W", 0), 500);
    settings = CopyOfSettings(second);
  }
  Reset();
  {
    TestApplication third(std::move(settings));
    third.Start();
    Settle();
    EXPECT_EQ(StartupShowState, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsMaximized(third.Frame()));
    // This run started maximized, so the 500 by 400 it returns to can come only from the settings.
    ShowNativeWindow(third.Frame(), SW_RESTORE);
    Settle();
    EXPECT_FALSE(third.ReadBool("Frame", "Maximized", true));
    EXPECT_EQ(third.ReadInteger("Frame", "W", 0), 500) << "restored to the stored size";
    EXPECT_EQ(third.ReadInteger("Frame", "H", 0), 400);
  }
}

// Full screen is kept as Maximized is, and leaves the restored rectangle as it was: a full
// screen frame stores no move or size, and comes back full screen at the next start.
TEST_F(PlacementTest, FullScreenSurvivesToTheNextRunAndKeepsTheRestoredRectangle) {
  std::unique_ptr<SettingsBackend> settings;
  {
    TestApplication first;
    first.Start();
    Settle();
    MoveNativeWindow(first.Frame(), 33, 44, 500, 400);
    Settle();
    EXPECT_FALSE(first.ReadBool("Frame", "FullScreen", false));
    // The fallback of -1 tells an absent value from a stored 0, which the check above cannot do.
    EXPECT_EQ(first.ReadInteger("Frame", "FullScreen", -1), -1) << "written once it was used";
    SetFullScreen(first.Frame(), true);
    Settle();
    ASSERT_TRUE(IsFullScreen(first.Frame()));
    SendWindowMessage(first.Frame(), WM_MOVE, 0, 0);
    SendWindowMessage(first.Frame(), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_TRUE(first.ReadBool("Frame", "FullScreen", false));
    // The fallback is the opposite of what is expected, so this passes only if a false was really
    // stored.
    EXPECT_FALSE(first.ReadBool("Frame", "Maximized", true));
    EXPECT_EQ(first.ReadInteger("Frame", "X", 0), 33);
    EXPECT_EQ(first.ReadInteger("Frame", "W", 0), 500);
    settings = CopyOfSettings(first);
  }
  Reset();
  {
    TestApplication second(std::move(settings));
    second.Start();
    Settle();
    EXPECT_EQ(StartupShowState, SW_SHOWFULLSCREEN);
    EXPECT_TRUE(IsFullScreen(second.Frame()));
    SetFullScreen(second.Frame(), false);
    Settle();
    EXPECT_FALSE(IsFullScreen(second.Frame()));
    EXPECT_FALSE(second.ReadBool("Frame", "FullScreen", true));
    EXPECT_EQ(WindowRect(second.Frame()), (Rect{33, 44, 533, 444}))
        << "restored to the stored rectangle";
  }
}

}  // namespace
}  // namespace kelto::testing
