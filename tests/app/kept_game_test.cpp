// The game kept from one run to the next, as the program keeps it: at every move that has
// come to rest, in a slot of each running copy's own, marked while it is taken up, and
// taken up as the game it names. Whole programs run as real processes (the driver) where
// the test is about processes: a copy killed, two copies at once, a full disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/frame_application.h"
#include "app/kept_game_store.h"
#include "app/program.h"
#include "app/solitaire_application.h"
#include "engine/catalogue.h"
#include "engine/game.h"
#include "engine/kept_game.h"
#include "games/gaps.h"
#include "games/golf.h"
#include "games/solitaire.h"
#include "games/spider.h"
#include "platform/clock.h"
#include "platform/input_simulation.h"
#include "platform/menus.h"
#include "platform/modal_responder.h"
#include "platform/settings_backend.h"
#include "platform/user_files.h"
#include "platform/window_system.h"
#include "table/pile.h"
#include "table/table_window.h"
#include "tests/support/driver_process.h"

namespace kelto {
namespace {

namespace fs = std::filesystem;
using testing::DriverProcess;

// Files the test keeps when the program it lends them to has ended. It records each
// rename, with whether the table had anything left to paint then, and can refuse to store
// the game id, as a read-only settings file would.
class LentFiles : public SettingsBackend {
 public:
  struct Rename {
    std::string from;
    std::string to;
    bool tableShown;
  };

  explicit LentFiles(MemorySettings& owner) : owner_(owner) {}
  std::optional<std::string> Get(std::string_view section, std::string_view name) override {
    return owner_.Get(section, name);
  }
  void Set(std::string_view section, std::string_view name, std::string_view value) override {
    if (!(refuseGameId && section.empty() && name == "GameId")) owner_.Set(section, name, value);
  }
  std::vector<std::pair<std::string, std::string>> All() override { return owner_.All(); }
  std::optional<std::string> ReadUserFile(std::string_view name) override {
    return owner_.ReadUserFile(name);
  }
  bool WriteUserFile(std::string_view name, std::string_view text) override {
    // The kept game's writes; the statistics are written here too.
    if (name.starts_with(KeptGameFile)) ++writes;
    return owner_.WriteUserFile(name, text);
  }
  void RemoveUserFile(std::string_view name) override { owner_.RemoveUserFile(name); }
  bool RenameUserFile(std::string_view from, std::string_view to) override {
    const WindowHandle table = TableWindowHandle();
    renames.push_back(
        Rename{std::string(from), std::string(to),
               IsWindow(table) && UpdateArea(table).IsEmpty() && CurrentGame() != nullptr});
    return owner_.RenameUserFile(from, to);
  }

  bool refuseGameId = false;
  int writes = 0;
  std::vector<Rename> renames;

 private:
  MemorySettings& owner_;
};

// The whole program on the offscreen desktop, on files the test lends it, the Information
// box closed at once.
class KeptProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    StartProgramModules();
    SetVirtualClock(true, 1000);
  }
  void TearDown() override {
    app.reset();
    SetModalResponder({});
    DiscardMessages();
    SetVirtualClock(false);
  }

  LentFiles& Start() {
    auto lent = std::make_unique<LentFiles>(stored);
    files = lent.get();
    files->refuseGameId = refuseGameId;
    PlacementSection.clear();
    StartupShowState = SW_SHOWNORMAL;
    SetModalResponder([](ModalView& modal) { modal.PressEscape(); });
    app = std::make_unique<SolitaireApplication>(std::move(lent));
    app->Start();
    Run();
    return *files;
  }
  // As the message loop does: every message waiting, then the program at rest.
  void Run() {
    Message message;
    for (int guard = 0; guard < 10000 && PeekNextMessage(message); ++guard) {
      if (!TranslateAccelerator(Frame(), app->Accelerators(), message)) {
        DispatchWindowMessage(message);
      }
    }
    app->OnIdle();
  }
  void Command(std::uint16_t id) {
    PostWindowMessage(Frame(), WM_COMMAND, MakeWParam(id, 0), 0);
    Run();
  }
  void Quit() {
    app.reset();
    DiscardMessages();
  }
  WindowHandle Frame() const { return FrameHandleOf(*app); }
  std::string Kept() { return stored.ReadUserFile(KeptGameFile).value_or("<none>"); }
  // The game line of the kept game.
  std::string KeptGameLine() {
    const std::string text = Kept();
    const std::size_t at = text.find("game ");
    return at == std::string::npos ? "<none>" : text.substr(at, text.find('\n', at) - at);
  }
  // The kept game's steps to undo and to redo.
  std::pair<int, int> Steps() {
    const std::optional<KeptGame> kept = ParseKeptGame(Kept());
    if (!kept) return {-1, -1};
    return {static_cast<int>(kept->past.size()), static_cast<int>(kept->future.size())};
  }
  // A click on the hand: three cards turned onto the waste.
  void ClickHand() {
    const TableWindow& table = *TableWindowOf(MainHost());
    Pile* hand = nullptr;
    table.Items().ForEach([&hand](TableItem& item) {
      if (hand == nullptr && item.Kind() == PileKind && item.Name() == "Hand") {
        hand = static_cast<Pile*>(&item);
      }
    });
    ASSERT_NE(hand, nullptr);
    const Rect card = hand->CardRect(hand->Count());
    const std::int32_t x = (card.left + card.right) / 2;
    const std::int32_t y = (card.top + card.bottom) / 2;
    SimulateMouse(table.Handle(), MouseAction::LeftDown, x, y);
    SimulateMouse(table.Handle(), MouseAction::LeftUp, x, y);
    Run();
  }
  bool Checked(std::uint16_t command) {
    const MenuHandle menu = PrepareBarPopup(Frame(), 2);
    const std::optional<MenuItemInfo> item = FindMenuCommand(menu, command);
    return item && item->checked;
  }

  MemorySettings stored;
  LentFiles* files = nullptr;
  bool refuseGameId = false;
  std::unique_ptr<SolitaireApplication> app;
};

TEST_F(KeptProgram, EveryChangeAtRestIsKeptOnceAndNothingWithKeepGameOff) {
  Start();
  EXPECT_EQ(KeptGameLine(), "game 0 variation 0") << "the deal, before any input";
  const std::string dealt = Kept();
  const int writes = files->writes;
  Run();
  Run();
  EXPECT_EQ(files->writes, writes) << "nothing changed, nothing written";

  // An action, Undo, Redo and a new deal, each kept once it has come to rest.
  ClickHand();
  EXPECT_EQ(Steps(), (std::pair<int, int>{1, 0}));
  Command(CmdUndo);
  EXPECT_EQ(Steps(), (std::pair<int, int>{0, 1}));
  Command(CmdRedo);
  EXPECT_EQ(Steps(), (std::pair<int, int>{1, 0}));
  Command(CmdNewGame);
  EXPECT_EQ(Steps(), (std::pair<int, int>{0, 0}));
  EXPECT_NE(Kept(), dealt);
  EXPECT_EQ(files->writes, writes + 4);

  Command(CmdKeepGame);
  EXPECT_EQ(Kept(), "<none>") << "gone as Keep Game at Exit goes off";
  ClickHand();
  EXPECT_EQ(Kept(), "<none>");
  Command(CmdKeepGame);
  EXPECT_EQ(Steps(), (std::pair<int, int>{1, 0})) << "kept again at once";
}

TEST_F(KeptProgram, AGameIsMarkedWhileItIsTakenUpUntilItIsShown) {
  Start();
  app->Frame()->StartGame(GolfId);
  Run();
  Quit();

  LentFiles& second = Start();
  EXPECT_EQ(CurrentGame()->GameIdOf(), GolfId);
  ASSERT_EQ(second.renames.size(), 2u);
  EXPECT_EQ(second.renames[0].from, "kept-game");
  EXPECT_EQ(second.renames[0].to, "kept-game-resuming");
  EXPECT_FALSE(second.renames[0].tableShown) << "marked before it is read";
  EXPECT_EQ(second.renames[1].from, "kept-game-resuming");
  EXPECT_EQ(second.renames[1].to, "kept-game");
  EXPECT_TRUE(second.renames[1].tableShown) << "on the table and painted first";
  EXPECT_EQ(KeptGameLine(), "game 3 variation 0");
}

// The kept game names its game: it is taken up whatever the settings hold, and they
// follow it (when they can).
TEST_F(KeptProgram, TheKeptGameIsTakenUpAsTheGameItNames) {
  struct Case {
    const char* why;
    bool refuseGameId;
    std::optional<int> storedBefore;
  };
  const Case cases[] = {
      {"settings that cannot store the game id", true, std::nullopt},
      {"another game stored since", false, GapsId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    stored = MemorySettings();
    refuseGameId = c.refuseGameId;
    Start();
    app->Frame()->StartGame(SpiderId);
    Run();
    Quit();
    if (c.storedBefore) stored.Set("", "GameId", std::to_string(*c.storedBefore));

    Start();
    ASSERT_NE(CurrentGame(), nullptr);
    EXPECT_EQ(CurrentGame()->GameIdOf(), SpiderId);
    EXPECT_EQ(WindowTitle(Frame()), "Kelto Solitaire - Spider (Double Pack)");
    EXPECT_TRUE(Checked(FirstGameCommand + SpiderId));
    EXPECT_FALSE(Checked(FirstGameCommand + SolitaireId));
    if (!c.refuseGameId) {
      EXPECT_EQ(stored.Get("", "GameId"), std::to_string(SpiderId));
    }
    Quit();
  }
}

bool Printed(const std::vector<std::string>& lines, std::string_view line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Tableau#5 ends 4S- 4D+ and Tableau#7 ends 5C+ in the driver's deal; one drag moves the
// Four onto the Five.
constexpr std::string_view Moved =
    R"(item 7 pile "Tableau" #7 shown enabled 8: 8D- AD- 2S- 3D- AS- 8C- 5C+ 4D+)";
constexpr std::string_view AsDealt =
    R"(item 7 pile "Tableau" #7 shown enabled 7: 8D- AD- 2S- 3D- AS- 8C- 5C+)";

class KeptProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kelto-kept-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path Files() const { return DesktopUserFile(dir_.string(), ""); }

  fs::path dir_;
};

TEST_F(KeptProcesses, ACopyKilledWhilePlayingLosesNothingThatHadComeToRest) {
  DriverProcess first(dir_);
  ASSERT_TRUE(Printed(first.Run({"resize 800 580", "start", "deal 1", "drag Tableau#5:5 Tableau#7",
                                 "cards Tableau#7"}),
                      Moved));
  // Written by the writer thread on its own, a quarter of a second after the move at most:
  // nothing asks it to hurry.
  const fs::path kept = Files() / "kept-game";
  std::optional<KeptGame> game;
  for (int wait = 0; wait < 1000 && !(game && game->past.size() == 1); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    game = ParseKeptGame(Text(kept));
  }
  ASSERT_TRUE(game.has_value()) << "kept while the program runs";
  EXPECT_EQ(game->past.size(), 1u);
  first.Kill();

  DriverProcess next(dir_);
  const std::vector<std::string> printed =
      next.Run({"resize 800 580", "start", "cards Tableau#7", "key CTRL+Z", "cards Tableau#7"});
  EXPECT_TRUE(Printed(printed, Moved)) << "the slot was let go by the kill, the move kept";
  EXPECT_TRUE(Printed(printed, AsDealt)) << "with what there was to undo";
  EXPECT_EQ(next.Finish(), 0);
}

TEST_F(KeptProcesses, TwoCopiesRunningAtOnceEachKeepTheirOwnGame) {
  {
    DriverProcess first(dir_);
    DriverProcess second(dir_);
    first.Run({"start", "command 1401"});
    second.Run({"start", "command 1405"});
    // The first to start quits last: it used to write over the other's game.
    second.Run({"quit"});
    first.Run({"quit"});
    EXPECT_EQ(second.Finish(), 0);
    EXPECT_EQ(first.Finish(), 0);
  }
  EXPECT_NE(Text(Files() / "kept-game").find("\ngame 1 variation 0\n"), std::string::npos);
  EXPECT_NE(Text(Files() / "kept-game-2").find("\ngame 5 variation 0\n"), std::string::npos);

  // Two copies started again take one game each.
  DriverProcess first(dir_);
  const std::vector<std::string> one = first.Run({"start"});
  DriverProcess second(dir_);
  const std::vector<std::string> two = second.Run({"start"});
  EXPECT_TRUE(Printed(one, "title \"Kelto Solitaire - Klondike (Single Pack)\""));
  EXPECT_TRUE(Printed(two, "title \"Kelto Solitaire - Spider (Double Pack)\""));
  EXPECT_EQ(second.Finish(), 0);
  EXPECT_EQ(first.Finish(), 0);
}

void WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
  ::close(fd);
}

// Gives the calling (child) process mounts of its own, a small disk for the kept game's
// folder among them. What it needs is made before the fork, so the child allocates nothing.
bool SmallDiskAt(const char* folder, const std::string& uidMap, const std::string& gidMap) {
  if (::unshare(CLONE_NEWNS) != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteProcFile("/proc/self/setgroups", "deny");
    WriteProcFile("/proc/self/uid_map", uidMap);
    WriteProcFile("/proc/self/gid_map", gidMap);
  }
  // Two pages: the kept game and the new text beside it while it is short.
  return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", folder, "tmpfs", 0, "size=8k") == 0;
}

TEST_F(KeptProcesses, AFullDiskLeavesTheKeptGameWholeAndPlayGoesOn) {
  fs::create_directories(Files());
  const std::string folder = Files().string();
  const std::string uidMap = "0 " + std::to_string(::geteuid()) + " 1";
  const std::string gidMap = "0 " + std::to_string(::getegid()) + " 1";
  const auto smallDisk = [&folder, &uidMap, &gidMap] {
    return SmallDiskAt(folder.c_str(), uidMap, gidMap);
  };
  {
    std::fflush(nullptr);
    const pid_t probe = ::fork();
    if (probe == 0) ::_exit(smallDisk() ? 0 : 77);
    int status = 0;
    ::waitpid(probe, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      GTEST_SKIP() << "this system lets the test mount a file system neither as a superuser "
                      "nor in a user namespace";
    }
  }
  DriverProcess program(dir_, smallDisk);
  program.Run(
      {"resize 800 580", "start", "deal 1", "drag Tableau#5:5 Tableau#7", "userfile kept-game"});
  // The driver's files seen through its own mounts.
  const fs::path files = "/proc/" + std::to_string(program.Pid()) + "/root" + Files().string();
  const std::optional<KeptGame> before = ParseKeptGame(Text(files / "kept-game"));
  ASSERT_TRUE(before.has_value());
  // Each turn of the hand makes the kept game longer, until it no longer fits beside it.
  std::vector<std::string> taps(40, "tap Hand#1");
  for (const std::string& tap : taps) program.Run({tap});
  const std::vector<std::string> printed = program.Run({"userfile kept-game", "cards Tableau#7"});
  EXPECT_TRUE(Printed(printed, Moved)) << "play goes on";
  const std::string text = Text(files / "kept-game");
  const std::optional<KeptGame> after = ParseKeptGame(text);
  ASSERT_TRUE(after.has_value()) << "whole";
  EXPECT_LT(after->past.size(), 41u) << "a later write did not fit";
  EXPECT_LT(text.size(), 4096u);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(files)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kept-game", "kept-game-lock"}));

  // The end of the program cannot write either; the next start takes up what is there.
  const std::vector<std::string> again =
      program.Run({"quit", "start", "cards Tableau#7", "userfile kept-game-damaged"});
  EXPECT_TRUE(Printed(again, Moved));
  EXPECT_TRUE(Printed(again, "userfile kept-game-damaged absent"));
  EXPECT_EQ(program.Finish(), 0);
}

}  // namespace
}  // namespace kelto
