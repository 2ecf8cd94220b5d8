// The rules model against the table, game by game: what the table lets a player carry is
// what the rules list, a move made without the mouse does exactly what the rules say it
// leads to, and so does every click and drag of the mouse.
#include <gtest/gtest.h>

#include <random>

#include "engine/catalogue.h"
#include "tests/support/game_test.h"
#include "tests/support/rules_check.h"

namespace kelto {
namespace {

using testing::GameTest;
using testing::MoveText;
using testing::RulesWatcher;

// Every game of the registry, in each of its variations.
class RulesModelTest : public GameTest, public ::testing::WithParamInterface<int> {
 protected:
  // Plays a few hundred moves of the game in variation: see below.
  void PlayAtRandom(std::int32_t variation);
};

// Plays a few hundred moves the rules list, now and then one they refuse, and now and
// then by the mouse: the table lets a player carry exactly what the rules list, a move
// the rules refuse changes nothing, and every action leaves the position the rules give.
TEST_P(RulesModelTest, TheTableAndTheRulesAgreeMoveByMove) {
  frame.answering = true;
  NewGame(table, GetParam(), 0);
  const std::int32_t variations = CurrentGame()->MaxVariation();
  for (std::int32_t variation = 0; variation <= variations; ++variation) {
    SCOPED_TRACE("variation " + std::to_string(variation));
    PlayAtRandom(variation);
  }
}

void RulesModelTest::PlayAtRandom(std::int32_t variation) {
  RulesWatcher watcher;
  NewGame(table, GetParam(), variation);
  Pump();
  CardGame& game = *CurrentGame();
  const GameRules* rules = game.Rules();
  ASSERT_NE(rules, nullptr);
  std::mt19937 random(static_cast<std::uint32_t>(GetParam() * 131 + variation + 7));
  const auto below = [&random](std::size_t n) {
    return n <= 1 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  int played = 0;
  for (int step = 0; step < 400; ++step) {
    ASSERT_TRUE(rules->IsPossible(game.Capture())) << step;
    const std::string differ =
        testing::MovesDiffer(game, testing::RuleCarries(game), testing::TableCarries(game));
    ASSERT_EQ(differ, "") << "step " << step;
    const std::vector<Move> moves = rules->LegalMoves(game.Capture());
    if (moves.empty() || below(40) == 0) {
      game.ClearPilesSlowly();
      game.Start();
      game.DealQuietly();
      Pump();
      continue;
    }
    if (below(8) == 0) {
      // A move the rules refuse is refused whole.
      const Position before = game.Capture();
      const Move wild =
          Move::Carry(static_cast<int>(below(before.PileCount())), static_cast<int>(below(6)) + 1,
                      static_cast<int>(below(before.PileCount())));
      if (std::find(moves.begin(), moves.end(), wild) == moves.end()) {
        EXPECT_FALSE(game.Play(wild)) << MoveText(game, wild);
        EXPECT_EQ(game.Capture(), before) << MoveText(game, wild);
      }
    }
    const Move move = moves[below(moves.size())];
    if (move.IsCarry() && below(3) == 0) {
      // The same carry by the mouse.
      Drag(*game.PileAt(move.pile), move.index, *game.PileAt(move.target));
    } else {
      ASSERT_TRUE(game.Play(move)) << MoveText(game, move);
    }
    ++played;
    Pump();
  }
  game.SettleHistory();
  EXPECT_EQ(watcher.problems, std::vector<std::string>{});
  EXPECT_GT(watcher.applied, played / 2);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, RulesModelTest, ::testing::Range(0, GameCount()),
                         [](const auto& info) {
                           std::string name(GameRowOf(info.param).name);
                           std::erase(name, ' ');
                           return name;
                         });

}  // namespace
}  // namespace kelto
