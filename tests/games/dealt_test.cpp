// A numbered deal without a window: every game's rules deal the position the table deals,
// card for card, with the run flags, the piles off the table and the values the game keeps,
// and with whatever the game does by itself while it deals (Klondike's Aces home, Gaps'
// Aces out of play and its redeal of a deal blocked from the start).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/catalogue.h"
#include "games/gaps.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

using testing::GameTest;

class DealtTest : public GameTest {};

// Gaps deals blocked from the start, which the table redeals at once: those whose dealt
// position has no redeal left.
std::vector<std::uint32_t> GapsDealsBlockedAtOnce(int wanted) {
  std::vector<std::uint32_t> deals;
  const GameRules& rules = TheGapsRules();
  for (std::uint32_t deal = 1; deal < 200000 && static_cast<int>(deals.size()) < wanted; ++deal) {
    if (rules.Dealt(deal).Value(0) == 0) deals.push_back(deal);
  }
  return deals;
}

TEST_F(DealtTest, EveryGameDealsByNumberThePositionTheTableDeals) {
  frame.answering = true;
  std::vector<std::uint32_t> deals = {0u, 1u, 2u, 4294967295u};
  for (std::uint32_t deal = 3; deal < 120; ++deal) deals.push_back(deal * 2654435761u);
  const std::vector<std::uint32_t> blocked = GapsDealsBlockedAtOnce(3);
  ASSERT_EQ(blocked.size(), 3u) << "Gaps deals blocked from the start are rare but not this rare";
  for (int id = 0; id < GameCount(); ++id) {
    NewGame(table, id, 0);
    const std::int32_t variations = CurrentGame()->MaxVariation();
    for (std::int32_t variation = 0; variation <= variations; ++variation) {
      NewGame(table, id, variation);
      Pump();
      PatienceGame& game = *CurrentGame();
      const GameRules& rules = *game.Rules();
      std::vector<std::uint32_t> numbers = deals;
      if (id == GapsId) numbers.insert(numbers.end(), blocked.begin(), blocked.end());
      for (const std::uint32_t deal : numbers) {
        game.DealByNumber(deal);
        Pump();
        game.SettleHistory();
        const Position dealt = rules.Dealt(deal);
        ASSERT_EQ(dealt, game.Capture())
            << CatalogueName(id) << " variation " << variation << " deal " << deal;
        EXPECT_TRUE(rules.IsPossible(dealt));
        EXPECT_EQ(PackOfDeal(game.PackCount(), deal), game.PackOfDeal(deal));
      }
    }
  }
}

}  // namespace
}  // namespace kelto
