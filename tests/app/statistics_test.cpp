// The statistics as the program keeps them: what counts as played, won and lost, the
// clock of a deal, the file shared by every running copy and what becomes of a file that
// cannot be read or written. The whole program runs as the driver, in a process of its
// own, wherever what is tested is what a player does.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/statistics_keeper.h"
#include "app/statistics_store.h"
#include "engine/catalogue.h"
#include "engine/game.h"
#include "games/gaps.h"
#include "games/solitaire.h"
#include "platform/settings_backend.h"
#include "platform/user_files.h"
#include "tests/support/driver_process.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

namespace fs = std::filesystem;
using testing::DriverProcess;

using Lines = std::vector<std::string>;

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Gaps laid out one, two or three moves from a win: three rows read Two to King in their
// suit, and the fourth (spades) has its gap that many places from its end, the cards after
// it in order. Playing them one by one into the gap wins.
Lines GapsBefore(int movesToWin) {
  Lines lines = {"command 1404"};
  const char* ranks = "23456789TJQK";
  const char* suits = "CDHS";
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 13; ++column) {
      const int gap = row * 13 + column + 1;
      std::string line = "setpile Gap#" + std::to_string(gap);
      int rank = column;
      if (row == 3 && column >= 12 - movesToWin) rank = column - 1;
      const bool empty = row < 3 ? column == 12 : column == 12 - movesToWin;
      if (!empty) line += std::string(" ") + ranks[rank] + suits[row] + "+";
      lines.push_back(line);
    }
  }
  return lines;
}
// Move k (from 1) towards the win of GapsBefore(movesToWin).
std::string GapsMove(int movesToWin, int k) {
  const int gap = 52 - movesToWin + k - 1;
  return "drag Gap#" + std::to_string(gap + 1) + ":1 Gap#" + std::to_string(gap);
}
// A win in that many moves, pausing ms after the first.
Lines GapsWin(int movesToWin, int ms) {
  Lines lines = GapsBefore(movesToWin);
  for (int k = 1; k <= movesToWin; ++k) {
    lines.push_back(GapsMove(movesToWin, k));
    if (k == 1) lines.push_back("wait " + std::to_string(ms));
  }
  return lines;
}
// A deal played and left for a new one.
Lines GapsLoss() {
  return GapsBefore(2) + Lines{GapsMove(2, 1), "command 247"};
}

// The figures of a game as the driver prints them, by name.
using Figures = std::map<std::string, std::string>;

Figures FiguresIn(const Lines& printed, const std::string& game) {
  Figures figures;
  bool in = false;
  for (const std::string& line : printed) {
    if (line.starts_with("stats ")) {
      in = line == "stats " + game;
      if (in) figures.clear();
      continue;
    }
    if (!in || !line.starts_with("  ")) {
      in = false;
      continue;
    }
    const std::size_t equals = line.find(" = ");
    if (equals != std::string::npos) figures[line.substr(2, equals - 2)] = line.substr(equals + 3);
  }
  return figures;
}

class StatisticsProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kelto-stats-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path Files() const { return fs::path(DesktopUserFile(dir_.string(), "")); }

  fs::path dir_;
};

struct Case {
  const char* what;
  Lines lines;
  // The game whose figures are checked ("4 0": Gaps), and those figures.
  std::string game;
  Figures expected;
};

TEST_F(StatisticsProcesses, WhatCountsAsPlayedWonAndLost) {
  const Lines start = {"resize 800 580", "start"};
  const Lines solitaireMoved = {"command 1400", "deal 1", "drag Tableau#5:5 Tableau#7"};
  const Lines restart = {"quit", "start"};
  const Case cases[] = {
      {"a win, timed from the first move",
       GapsWin(2, 5000),
       "4 0",
       {{"played", "1"},
        {"won", "1"},
        {"win percentage", "100%"},
        {"current streak", "1"},
        {"best time", "0:05"},
        {"fewest moves", "2"},
        {"average time", "0:05"},
        {"won of winnable", "\u2014"}}},
      {"deals dealt and left untouched count for nothing",
       {"command 1404", "command 247", "command 253", "deal 3", "command 1400"},
       "4 0",
       {{"played", "0"}, {"current streak", "0"}}},
      {"a loss by New",
       GapsLoss(),
       "4 0",
       {{"played", "1"}, {"won", "0"}, {"current streak", "-1"}, {"best time", "\u2014"}}},
      {"a loss by choosing another game, which itself counts nothing yet",
       GapsBefore(2) + Lines{GapsMove(2, 1), "command 1401", "stats 1 0"},
       "4 0",
       {{"played", "1"}, {"current streak", "-1"}}},
      {"the other game",
       GapsBefore(2) + Lines{GapsMove(2, 1), "command 1401"},
       "1 0",
       {{"played", "0"}}},
      {"a loss by choosing another variation",
       solitaireMoved + Lines{"answer modal 9800 check 202 click 1", "command 250"},
       "0 0",
       {{"played", "1"}, {"current streak", "-1"}}},
      {"the other variation is counted apart",
       solitaireMoved + Lines{"answer modal 9800 check 202 click 1", "command 250"},
       "0 1",
       {{"played", "0"}}},
      {"a loss by Restart Deal, whose deal starts afresh",
       GapsBefore(2) + Lines{GapsMove(2, 1), "command 253", "command 247"},
       "4 0",
       {{"played", "1"}, {"current streak", "-1"}}},
      {"a loss by Select Deal", solitaireMoved + Lines{"deal 5"}, "0 0", {{"played", "1"}}},
      {"a loss by quitting with Keep Game at Exit off",
       Lines{"command 254"} + GapsBefore(2) + Lines{GapsMove(2, 1)} + restart,
       "4 0",
       {{"played", "1"}, {"current streak", "-1"}}},
      {"a deal kept at exit is not counted until it ends, and goes on with its clock and moves",
       GapsBefore(2) + Lines{GapsMove(2, 1), "wait 4000"} + restart +
           Lines{"stats 4 0", "wait 2000", GapsMove(2, 2)},
       "4 0",
       {{"played", "1"}, {"won", "1"}, {"best time", "0:06"}, {"fewest moves", "2"}}},
      {"Undo takes back no move",
       GapsBefore(2) +
           Lines{GapsMove(2, 1), "key CTRL+Z", GapsMove(2, 1), "wait 1000", GapsMove(2, 2)},
       "4 0",
       {{"won", "1"}, {"fewest moves", "3"}}},
      {"nor a count",
       GapsBefore(2) + Lines{GapsMove(2, 1), "key CTRL+Z", "command 247"},
       "4 0",
       {{"played", "1"}, {"won", "0"}}},
      {"streaks across mixed results",
       GapsWin(2, 1000) + GapsWin(2, 1000) + GapsLoss() + GapsLoss() + GapsLoss() +
           GapsWin(2, 1000),
       "4 0",
       {{"played", "6"},
        {"won", "3"},
        {"win percentage", "50%"},
        {"current streak", "1"},
        {"longest winning streak", "2"},
        {"longest losing streak", "3"}}},
      {"the best time and the fewest moves are replaced only by better ones",
       GapsWin(3, 4000) + GapsWin(2, 9000) + GapsWin(3, 2000),
       "4 0",
       {{"best time", "0:02"}, {"fewest moves", "2"}, {"average time", "0:05"}}},
      {"the clock stands still while the window is minimized",
       GapsBefore(2) + Lines{GapsMove(2, 1), "wait 2000", "minimize", "wait 60000", "restore",
                             "wait 1000", GapsMove(2, 2)},
       "4 0",
       {{"best time", "0:03"}}},
      {"and while a dialog or a message box waits",
       GapsBefore(2) + Lines{GapsMove(2, 1), "wait 2000", "answer modal 9810 wait 30000 click 1",
                             "command 260", "answer modal 9801 type 101 x click 1 escape",
                             "answer messagebox 1 wait 40000", "command 255", "wait 1000",
                             GapsMove(2, 2)},
       "4 0",
       {{"best time", "0:03"}}},
      {"won of winnable: the deals the solver proved winnable, and how many were won",
       GapsBefore(2) + Lines{"verdict winnable", GapsMove(2, 1), GapsMove(2, 2)} + GapsBefore(2) +
           Lines{"verdict winnable", GapsMove(2, 1), "command 247"} + GapsBefore(2) +
           Lines{"verdict unwinnable", GapsMove(2, 1), "command 247"} + GapsLoss(),
       "4 0",
       {{"played", "4"}, {"won of winnable", "1 of 2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    DriverProcess program(dir_);
    const Lines printed = program.Run(start + c.lines + Lines{"stats " + c.game});
    for (const std::string& line : printed) {
      EXPECT_FALSE(line.starts_with("error:")) << line;
    }
    const Figures figures = FiguresIn(printed, c.game);
    for (const auto& [name, value] : c.expected) {
      const auto it = figures.find(name);
      ASSERT_NE(it, figures.end()) << name;
      EXPECT_EQ(it->second, value) << name;
    }
    program.Run({"quit"});
    EXPECT_EQ(program.Finish(), 0);
  }
}

// Two copies playing at once, each deal's end stored on what the other stored: every count
// of both is kept.
TEST_F(StatisticsProcesses, TwoCopiesPlayingAtOnceKeepEveryCountOfBoth) {
  constexpr int Deals = 30;
  DriverProcess first(dir_);
  DriverProcess second(dir_);
  const Lines solitaire = {"start", "command 1400", "command 210"};
  const Lines klondike = {"start", "command 1401"};
  first.Run(solitaire);
  second.Run(klondike);
  Lines one;
  Lines two;
  for (int deal = 0; deal < Deals; ++deal) {
    one.push_back("play click Hand#1");
    one.push_back("command 247");
    two.push_back("play click Hand#1");
    two.push_back(deal % 2 == 0 ? "command 247" : "command 1400");
    if (deal % 2 == 1) two.push_back("command 1401");
  }
  // Both at once: their stores are written in turns the test does not choose.
  ASSERT_TRUE(first.Send(one));
  ASSERT_TRUE(second.Send(two));
  const Lines printedOne = first.Collect();
  const Lines printedTwo = second.Collect();
  for (const std::string& line : printedOne) EXPECT_FALSE(line.starts_with("error:")) << line;
  for (const std::string& line : printedTwo) EXPECT_FALSE(line.starts_with("error:")) << line;
  const Lines stats = first.Run({"stats 0 0", "stats 1 0"});
  EXPECT_EQ(FiguresIn(stats, "0 0")["played"], std::to_string(Deals));
  EXPECT_EQ(FiguresIn(stats, "1 0")["played"], std::to_string(Deals));
  EXPECT_EQ(FiguresIn(stats, "1 0")["longest losing streak"], std::to_string(Deals));
  first.Run({"quit"});
  second.Run({"quit"});
  EXPECT_EQ(first.Finish(), 0);
  EXPECT_EQ(second.Finish(), 0);
  const std::optional<Statistics> stored = ParseStatistics(
      MakeDesktopSettings(dir_.string())->DataFiles().ReadUserFile(StatisticsFile).value_or(""),
      IsStatisticsGame);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->at(StatsKey{0, 0}).played, static_cast<std::uint32_t>(Deals));
  EXPECT_EQ(stored->at(StatsKey{1, 0}).played, static_cast<std::uint32_t>(Deals));
}

std::string Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

DealResult Lost() {
  DealResult result;
  result.moves = 4;
  return result;
}

// A statistics file that cannot be read: the store starts afresh (or keeps counting in
// memory), says so once, and the file is kept, moved aside, beside the new one; nothing
// else stored is lost.
TEST_F(StatisticsProcesses, AFileThatCannotBeReadIsMovedAsideAndCountingStartsAfresh) {
  Statistics one;
  CountDeal(one[StatsKey{GapsId, 0}], Lost());
  const std::string good = StatisticsText(one);
  const fs::path file = Files() / "statistics";
  struct Odd {
    const char* what;
    std::function<void()> make;
  };
  const Odd odds[] = {
      {"garbage", [&] { std::ofstream(file) << "garbage\n"; }},
      {"cut short", [&] { std::ofstream(file) << good.substr(0, good.size() / 2); }},
      {"huge", [&] { std::ofstream(file) << std::string(LargestUserFile + 1, '\n'); }},
      {"large, of lines the program never writes",
       [&] { std::ofstream(file) << good.substr(0, 40) << std::string(100'000, 'x') << '\n'; }},
      {"a folder", [&] { fs::create_directory(file); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
  };
  for (const Odd& odd : odds) {
    SCOPED_TRACE(odd.what);
    fs::remove_all(dir_);
    fs::create_directories(Files());
    auto settings = MakeDesktopSettings(dir_.string());
    settings->Set("", "GameId", "4");
    ASSERT_TRUE(settings->WriteUserFile("kept-game", "kept\n"));
    odd.make();
    const fs::file_type kind = fs::symlink_status(file).type();
    const std::string damaged = kind == fs::file_type::regular ? Bytes(file) : "";

    StatisticsStore store(settings->DataFiles());
    const std::optional<SetAsideNotice> notice = store.TakeSetAsideNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->movedTo, "statistics-damaged");
    EXPECT_FALSE(store.TakeSetAsideNotice().has_value()) << "said once";
    EXPECT_EQ(store.Of(StatsKey{GapsId, 0}).played, 0u) << "counting afresh";
    store.Count(StatsKey{GapsId, 0}, Lost());
    EXPECT_EQ(store.Unstored(), 0u);
    EXPECT_EQ(ParseStatistics(Bytes(file), IsStatisticsGame), one) << "the new file";
    EXPECT_EQ(fs::symlink_status(Files() / "statistics-damaged").type(), kind);
    if (kind == fs::file_type::regular) {
      EXPECT_EQ(Bytes(Files() / "statistics-damaged"), damaged);
    }
    EXPECT_EQ(settings->Get("", "GameId"), "4");
    EXPECT_EQ(settings->ReadUserFile("kept-game"), "kept\n");
    EXPECT_EQ(Names(Files()),
              (std::vector<std::string>{"kept-game", "statistics", "statistics-damaged"}));
  }

  // A second damaged file goes beside the first, never over it.
  std::ofstream(file) << "again\n";
  StatisticsStore store(MakeDesktopSettings(dir_.string())->DataFiles());
  EXPECT_EQ(store.TakeSetAsideNotice()->movedTo, "statistics-damaged-2");
  EXPECT_EQ(Bytes(Files() / "statistics-damaged-2"), "again\n");
}

// A file found damaged in the middle of a run (another program wrote it) is moved aside at
// the next count, under the lock, and said so of then.
TEST_F(StatisticsProcesses, AFileDamagedWhileTheProgramRunsIsMovedAsideAtTheNextCount) {
  auto settings = MakeDesktopSettings(dir_.string());
  StatisticsStore store(settings->DataFiles());
  EXPECT_FALSE(store.TakeSetAsideNotice().has_value()) << "no file is no damage";
  store.Count(StatsKey{GapsId, 0}, Lost());
  std::ofstream(Files() / "statistics") << "garbage\n";
  EXPECT_EQ(store.Of(StatsKey{GapsId, 0}).played, 1u) << "what was known, meanwhile";
  store.Count(StatsKey{GapsId, 0}, Lost());
  ASSERT_TRUE(store.TakeSetAsideNotice().has_value());
  EXPECT_EQ(store.Of(StatsKey{GapsId, 0}).played, 1u) << "afresh";
  EXPECT_EQ(Bytes(Files() / "statistics-damaged"), "garbage\n");
}

// A read-only file is read and never replaced: the counts of the run are kept in memory
// on top of it, and stored as soon as it may be written again.
TEST_F(StatisticsProcesses, AReadOnlyFileKeepsTheCountsInMemory) {
  auto settings = MakeDesktopSettings(dir_.string());
  Statistics before;
  CountDeal(before[StatsKey{GapsId, 0}], Lost());
  fs::create_directories(Files());
  const fs::path file = Files() / "statistics";
  std::ofstream(file) << StatisticsText(before);
  fs::permissions(file, fs::perms::owner_read);
  const std::string stored = Bytes(file);

  StatisticsStore store(settings->DataFiles());
  EXPECT_FALSE(store.TakeSetAsideNotice().has_value()) << "nothing is wrong with it";
  store.Count(StatsKey{GapsId, 0}, Lost());
  store.Count(StatsKey{SolitaireId, 1}, Lost());
  EXPECT_EQ(store.Unstored(), 2u);
  EXPECT_EQ(store.Of(StatsKey{GapsId, 0}).played, 2u) << "the file's count and this run's";
  EXPECT_EQ(store.Of(StatsKey{SolitaireId, 1}).played, 1u);
  EXPECT_EQ(Bytes(file), stored);
  EXPECT_EQ(Names(Files()), std::vector<std::string>{"statistics"});

  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  store.Reset(StatsKey{SolitaireId, 1});
  EXPECT_EQ(store.Unstored(), 0u);
  const std::optional<Statistics> now = ParseStatistics(Bytes(file), IsStatisticsGame);
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(now->at(StatsKey{GapsId, 0}).played, 2u);
  EXPECT_EQ(now->count(StatsKey{SolitaireId, 1}), 0u) << "reset";
}

// A store whose lock another copy holds for too long keeps its change for the next.
TEST_F(StatisticsProcesses, AChangeWaitsForTheLockAndIsNotLostWhenItIsNotHad) {
  auto settings = MakeDesktopSettings(dir_.string());
  StatisticsStore store(settings->DataFiles());
  {
    const std::unique_ptr<FileLock> held = settings->DataFiles().LockUserFile("statistics-lock");
    ASSERT_NE(held, nullptr);
    store.Count(StatsKey{GapsId, 0}, Lost());
    EXPECT_EQ(store.Unstored(), 1u);
    EXPECT_EQ(store.Of(StatsKey{GapsId, 0}).played, 1u);
  }
  store.Count(StatsKey{GapsId, 0}, Lost());
  EXPECT_EQ(store.Unstored(), 0u);
  EXPECT_EQ(StatisticsStore(settings->DataFiles()).Of(StatsKey{GapsId, 0}).played, 2u);
}

TEST(StatisticsGames, EveryGameAndVariationOnceNamedAsTheTitleNamesThem) {
  const std::vector<StatisticsGame> games = StatisticsGames();
  std::vector<std::string> names;
  for (const StatisticsGame& game : games) names.push_back(game.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Solitaire", "Solitaire/Deal Singles", "Klondike",
                                             "Pyramid", "Golf", "Gaps", "Spider", "Yukon"}));
  EXPECT_TRUE(IsStatisticsGame(StatsKey{SolitaireId, 1}));
  EXPECT_FALSE(IsStatisticsGame(StatsKey{GapsId, 1}));
  EXPECT_FALSE(IsStatisticsGame(StatsKey{GameCount(), 0}));
}

class StatisticsGameTest : public testing::GameTest {};

// Each game's variations are the ones it has, named as the game names them.
TEST_F(StatisticsGameTest, TheGamesVariationsAreTheOnesTheGamesHave) {
  const std::vector<StatisticsGame> games = StatisticsGames();
  for (const GameRow& row : GameRegistry()) {
    NewGame(table, row.id, 0);
    const PatienceGame* game = CurrentGame();
    ASSERT_NE(game, nullptr);
    for (std::int32_t v = 0; v <= game->MaxVariation(); ++v) {
      std::string name(row.name);
      if (v > 0) name += "/" + game->VariationName(v);
      const auto it = std::find_if(games.begin(), games.end(), [&](const StatisticsGame& g) {
        return g.key == StatsKey{row.id, v};
      });
      ASSERT_NE(it, games.end()) << name;
      EXPECT_EQ(it->name, name);
    }
    EXPECT_FALSE(IsStatisticsGame(StatsKey{row.id, game->MaxVariation() + 1})) << row.name;
  }
}

// A verdict that comes once its deal has ended still counts that deal among the winnable
// ones, once; a verdict on any other deal changes nothing.
TEST_F(StatisticsGameTest, AVerdictAfterItsDealEndedStillCounts) {
  MemorySettings files;
  StatisticsStore store(files);
  StatisticsKeeper keeper(store);
  NewGame(table, SolitaireId, 0);
  PatienceGame* game = CurrentGame();
  const std::uint32_t deal = game->DealNumber();
  const StatsKey key{SolitaireId, 0};
  keeper.OnActionRecorded(*game);
  game->ClearPilesSlowly();
  game->Start();
  game->DealQuietly();
  ASSERT_EQ(store.Of(key).played, 1u);
  keeper.SetVerdict(key, deal + 1, DealVerdict::Winnable);
  keeper.SetVerdict(StatsKey{SolitaireId, 1}, deal, DealVerdict::Winnable);
  keeper.SetVerdict(key, deal, DealVerdict::NotWinnable);
  EXPECT_EQ(store.Of(key).winnablePlayed, 0u);
  keeper.SetVerdict(key, deal, DealVerdict::Winnable);
  keeper.SetVerdict(key, deal, DealVerdict::Winnable);
  EXPECT_EQ(store.Of(key).winnablePlayed, 1u);
  EXPECT_EQ(store.Of(key).winnableWon, 0u);
  // The deal in play takes its verdict with it when it ends.
  keeper.SetVerdict(key, game->DealNumber(), DealVerdict::Winnable);
  EXPECT_EQ(keeper.Verdict(), DealVerdict::Winnable);
  keeper.OnActionRecorded(*game);
  game->ClearPilesSlowly();
  game->Start();
  EXPECT_EQ(store.Of(key).winnablePlayed, 2u);
  EXPECT_EQ(keeper.Verdict(), DealVerdict::Unknown) << "a new deal is not known yet";
  ReleaseCurrentGame();
}

}  // namespace
}  // namespace kelto
