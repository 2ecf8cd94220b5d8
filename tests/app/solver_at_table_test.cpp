// The solver at the table, through the whole program (the driver as a process), for every
// game the solver answers for: following the hint from the deal wins every deal the solver
// proves winnable; and after random moves into a lost position, Back to Last Winnable
// Position goes back to a winnable position whose next move lost, which Redo brings back.
//
// By default a few deals of the games whose searches take well under a second (Pyramid and
// Golf); KELTO_SOLVER_TABLE_DEALS=N plays N deals of every game (the long pass), and
// KELTO_SOLVER_TABLE_GAME=ID only game ID (so that a script can run the games side by side);
// KELTO_SOLVER_TABLE_BACK=N sets the deals of going back apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/solver_service.h"
#include "engine/catalogue.h"
#include "engine/game_registry.h"
#include "engine/game_rules.h"
#include "framework/command_ids.h"
#include "framework/settings_store.h"
#include "games/golf.h"
#include "games/klondike.h"
#include "games/solitaire.h"
#include "solver/solver.h"
#include "tests/support/driver_process.h"

namespace kelto {
namespace {

using solver::Verdict;
using testing::DriverProcess;

// A game in a variation, as the Game menu and New Variation choose it.
struct Variant {
  int game = 0;
  std::int32_t variation = 0;
};

// Whether this is the build with AddressSanitizer, whose searches run many times slower.
constexpr bool SanitizedBuild() {
#ifdef __SANITIZE_ADDRESS__
  return true;
#else
  return false;
#endif
}

int DealsPerGame(int byDefault) {
  const char* given = std::getenv("KELTO_SOLVER_TABLE_DEALS");
  const int n = given != nullptr ? std::atoi(given) : 0;
  return n > 0 ? n : byDefault;
}

// The games played: every game the solver answers for, and Solitaire's Deal Singles too, in
// the long pass; else only those whose deals it decides in well under a second.
std::vector<Variant> SolvedVariants() {
  const bool longPass = DealsPerGame(0) > 0;
  const char* only = std::getenv("KELTO_SOLVER_TABLE_GAME");
  std::vector<Variant> variants;
  for (const GameRow& row : GameRegistry()) {
    if (only != nullptr && *only != '\0' && std::atoi(only) != row.id) continue;
    const std::string_view name = CatalogueName(row.id);
    if (!longPass && name != "Pyramid" && name != "Golf") continue;
    for (std::int32_t v = 0; v <= (row.id == SolitaireId ? 1 : 0); ++v) {
      if (SolverService::Solves(SolverGame{row.id, v})) variants.push_back(Variant{row.id, v});
    }
  }
  return variants;
}

// The first count deals from first on that the solver proves winnable (within a limit a
// deal, so that a deal it cannot decide quickly is passed over).
std::vector<std::uint32_t> WinnableDeals(const Variant& v, std::uint32_t first, int count) {
  const GameRules& rules = GameRowOf(v.game).rules(v.variation);
  solver::Limits limits;
  limits.milliseconds = 10000;
  std::vector<std::uint32_t> deals;
  for (std::uint32_t deal = first; static_cast<int>(deals.size()) < count && deal < first + 2000;
       ++deal) {
    if (solver::Solve(v.game, v.variation, rules.Dealt(deal), limits).verdict ==
        Verdict::Winnable) {
      deals.push_back(deal);
    }
  }
  return deals;
}

class SolverAtTable : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("kelto-solver-table-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The driver with the Information box closed, in variant v (its variation stored first).
  std::vector<std::string> Opening(const Variant& v) const {
    std::vector<std::string> lines = {
        "store " + GameSectionName(static_cast<std::int16_t>(v.game)) + "/Variation " +
            std::to_string(v.variation),
        "start", "solver on", "command " + std::to_string(FirstGameCommand + v.game)};
    return lines;
  }

  static bool Has(const std::vector<std::string>& printed, const std::string& text) {
    for (const std::string& line : printed) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::filesystem::path folder_;
};

TEST_F(SolverAtTable, FollowingTheHintWinsEveryDealProvedWinnable) {
  const int count = DealsPerGame(3);
  for (const Variant& v : SolvedVariants()) {
    SCOPED_TRACE(std::string(CatalogueName(v.game)) + " variation " + std::to_string(v.variation));
    DriverProcess driver(folder_ /
                         ("hint-" + std::to_string(v.game) + "-" + std::to_string(v.variation)));
    driver.Run(Opening(v));
    for (const std::uint32_t deal : WinnableDeals(v, 1, count)) {
      SCOPED_TRACE("deal " + std::to_string(deal));
      driver.Run({"deal " + std::to_string(deal)});
      bool won = false;
      // Spider's search finds wins of thousands of moves (5,341 in deal 69).
      for (int move = 0; move < 20000 && !won; ++move) {
        const std::vector<std::string> printed = driver.Run({"wait-solver", "hint apply"});
        ASSERT_TRUE(std::find(printed.begin(), printed.end(), "none") == printed.end())
            << "no hint at move " << move;
        ASSERT_FALSE(Has(printed, "error")) << "a hint that could not be played at move " << move;
        // Gaps' "Play is Blocked" is its redeal, part of a win; "Game Over" is the end.
        ASSERT_FALSE(Has(printed, "\"Game Over\"")) << "the game was lost at move " << move;
        won = Has(printed, "You won this game!");
      }
      EXPECT_TRUE(won);
    }
    EXPECT_EQ(driver.Finish(), 0);
  }
}

TEST_F(SolverAtTable, BackToLastWinnableGoesToAWinnablePositionWhoseNextMoveLost) {
  // KELTO_SOLVER_TABLE_BACK=N: N deals a game here (else as many as the hint plays).
  const char* back = std::getenv("KELTO_SOLVER_TABLE_BACK");
  const int count = back != nullptr && std::atoi(back) > 0 ? std::atoi(back) : DealsPerGame(2);
  std::mt19937 random(7);
  for (const Variant& v : SolvedVariants()) {
    SCOPED_TRACE(std::string(CatalogueName(v.game)) + " variation " + std::to_string(v.variation));
    DriverProcess driver(folder_ /
                         ("back-" + std::to_string(v.game) + "-" + std::to_string(v.variation)));
    driver.Run(Opening(v));
    int tried = 0;
    for (std::uint32_t first = 1; tried < count && first < 400; first += 5) {
      const std::vector<std::uint32_t> deals = WinnableDeals(v, first, 1);
      if (deals.empty()) break;
      first = deals.front();
      driver.Run({"deal " + std::to_string(first)});
      // Random moves until the position cannot be won; a deal that ends first is passed.
      bool lost = false;
      bool ended = false;
      for (int move = 0; move < 400 && !lost && !ended; ++move) {
        const std::vector<std::string> moves = driver.Run({"moves"});
        if (moves.size() <= 1) break;
        const std::string play =
            moves[1 + std::uniform_int_distribution<std::size_t>(0, moves.size() - 2)(random)];
        const std::vector<std::string> printed = driver.Run({play, "wait-solver", "winnable"});
        ended = Has(printed, "messagebox");
        lost = !ended && Has(printed, "not winnable");
      }
      if (!lost) continue;
      ++tried;
      SCOPED_TRACE("deal " + std::to_string(first));
      const std::vector<std::string> back =
          driver.Run({"menuitem " + std::to_string(CmdBackToWinnable),
                      "command " + std::to_string(CmdBackToWinnable), "wait-solver", "winnable"});
      ASSERT_FALSE(Has(back, "[grey]"));
      EXPECT_TRUE(Has(back, "lost the game.")) << back.back();
      EXPECT_TRUE(Has(back, "taken back."));
      ASSERT_FALSE(back.empty());
      EXPECT_EQ(back.back(), "winnable");
      // One move on, the position is lost again, as the box said: for certain, or only
      // perhaps where the search from there ended undecided.
      const bool perhaps = Has(back, "may have lost the game.");
      const std::vector<std::string> again = driver.Run({"key CTRL+Y", "wait-solver", "winnable"});
      ASSERT_FALSE(again.empty());
      EXPECT_EQ(again.back(), perhaps ? "undecided" : "not winnable");
    }
    EXPECT_EQ(tried, count) << "too few deals were lost by random moves";
    EXPECT_EQ(driver.Finish(), 0);
  }
}

}  // namespace
}  // namespace kelto

namespace kelto {
namespace {

// Klondike's deal 30: the win found from the deal and the wins found later from positions
// off it pass the same positions in different orders (a Nine moved between two Tens), and
// a hint taken from one here and from another there went to and fro for ever.
TEST_F(SolverAtTable, FollowingTheHintNeverGoesRoundInCircles) {
  if (SanitizedBuild()) GTEST_SKIP() << "Klondike's searches take minutes in a sanitized build";
  DriverProcess driver(folder_ / "circles");
  driver.Run(Opening(Variant{KlondikeId, 0}));
  driver.Run({"deal 30"});
  bool won = false;
  for (int move = 0; move < 400 && !won; ++move) {
    const std::vector<std::string> printed = driver.Run({"wait-solver", "hint apply"});
    ASSERT_FALSE(printed.empty());
    ASSERT_NE(printed.back(), "none") << "no hint at move " << move;
    won = Has(printed, "You won this game!");
  }
  EXPECT_TRUE(won);
  EXPECT_EQ(driver.Finish(), 0);
}

// On the real clock, where the deal's cards glide and the program sleeps between frames:
// the wait for a proved deal must not hold the very search it waits for, so each New deals
// a deal proved winnable, and none ends in the notice of a deal dealt undecided.
TEST_F(SolverAtTable, OnTheRealClockWinnableDealsOnlyDealsProvedDeals) {
  // The five seconds a player waits are the machine's own: too few for a sanitized build.
  if (SanitizedBuild()) GTEST_SKIP() << "the searches are too slow in a sanitized build";
  DriverProcess driver(folder_ / "real-clock", {}, true);
  driver.Run(Opening(Variant{GolfId, 0}));
  driver.Run({"command " + std::to_string(CmdWinnableDeals)});
  for (int deal = 0; deal < 3; ++deal) {
    SCOPED_TRACE("deal " + std::to_string(deal));
    const std::vector<std::string> printed =
        driver.Run({"command " + std::to_string(CmdNewGame), "wait-solver", "winnable"});
    EXPECT_FALSE(Has(printed, "may not be winnable"));
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), "winnable");
  }
  EXPECT_EQ(driver.Finish(), 0);
}

}  // namespace
}  // namespace kelto
