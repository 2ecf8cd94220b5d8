// Deals by number. For every game, the first piles that deals 1, 2 and 4294967295 lay on
// the table, pinned: a deal's number gives its cards on every machine and in every later
// version. And where the numbers come from: the program's own generator for a new deal,
// the player's choice for a chosen one.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/catalogue.h"
#include "games/gaps.h"
#include "games/golf.h"
#include "games/klondike.h"
#include "games/pyramid.h"
#include "games/solitaire.h"
#include "games/spider.h"
#include "games/yukon.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

using testing::GameTest;

struct GoldenDeal {
  int game;
  std::uint32_t number;
  const char* firstPiles;
};

// The first three piles holding cards once each deal is laid out, as TableText gives them.
const GoldenDeal GoldenDeals[] = {
    {SolitaireId, 1u,
     "Tableau#1: QH+\n"
     "Tableau#2: 9C- 4C+\n"
     "Tableau#3: 6H- 8S- 8H+\n"},
    {SolitaireId, 2u,
     "Tableau#1: 6C+\n"
     "Tableau#2: 4S- QD+\n"
     "Tableau#3: AC- 2D- 2C+\n"},
    {SolitaireId, 4294967295u,
     "Tableau#1: AH+\n"
     "Tableau#2: KH- JS+\n"
     "Tableau#3: JD- 8H- 7C+\n"},
    {KlondikeId, 1u,
     "Tableau#1: QH+\n"
     "Tableau#2: 9C- 4C+\n"
     "Tableau#3: 6H- 8S- 8H+\n"},
    {KlondikeId, 2u,
     "Tableau#1: 6C+\n"
     "Tableau#2: 4S- QD+\n"
     "Tableau#3: AC- 2D- 2C+\n"},
    {KlondikeId, 4294967295u,
     "Tableau#2: KH- JS+\n"
     "Tableau#3: JD- 8H- 7C+\n"
     "Tableau#4: KD- QS- KC- 7H+\n"},
    {PyramidId, 1u,
     "Tableau#1: QH+\n"
     "Tableau#2: 9C+\n"
     "Tableau#3: 6H+\n"},
    {PyramidId, 2u,
     "Tableau#1: 6C+\n"
     "Tableau#2: 4S+\n"
     "Tableau#3: AC+\n"},
    {PyramidId, 4294967295u,
     "Tableau#1: AH+\n"
     "Tableau#2: KH+\n"
     "Tableau#3: JD+\n"},
    {GolfId, 1u,
     "#1: QH+ 4C+ JC+ 3D+ AC+\n"
     "#2: 9C+ 8S+ KH+ 4D+ 3C+\n"
     "#3: 6H+ JH+ TH+ 9S+ TC+\n"},
    {GolfId, 2u,
     "#1: 6C+ QD+ QC+ KH+ 6S+\n"
     "#2: 4S+ 2D+ KC+ 9C+ 9D+\n"
     "#3: AC+ 8C+ 7S+ 4D+ TH+\n"},
    {GolfId, 4294967295u,
     "#1: AH+ JS+ KC+ 7S+ 3D+\n"
     "#2: KH+ 8H+ 3C+ 8C+ QH+\n"
     "#3: JD+ QS+ 2D+ 5D+ 6H+\n"},
    {GapsId, 1u,
     "Discard#1: AD+ AS+ AC+ AH+\n"
     "Gap#1: QH+\n"
     "Gap#2: 9C+\n"},
    {GapsId, 2u,
     "Discard#1: AC+ AS+ AH+ AD+\n"
     "Gap#1: 6C+\n"
     "Gap#2: 4S+\n"},
    {GapsId, 4294967295u,
     "Discard#1: AH+ AC+ AS+ AD+\n"
     "Gap#2: KH+\n"
     "Gap#3: JD+\n"},
    {SpiderId, 1u,
     "Tableau#1: 2H- 7H- QH- TS- JS- 2D+\n"
     "Tableau#2: 3S- 4H- 6C- 8C- 5S- 4S+\n"
     "Tableau#3: QC- 8C- KD- 5C- TD- 9S+\n"},
    {SpiderId, 2u,
     "Tableau#1: 4S- 9D- 7S- 2H- QD- KD+\n"
     "Tableau#2: 8C- JC- 2H- 2S- 6C- TC+\n"
     "Tableau#3: 6H- 9C- 7S- AS- 9S- QC+\n"},
    {SpiderId, 4294967295u,
     "Tableau#1: AC- AS- 8S- 3S- 8S- 5S+\n"
     "Tableau#2: 4H- 6C- KS- JH- 3C- 8H+\n"
     "Tableau#3: 9C- TS- QS- 3H- QH- 6D+\n"},
    {YukonId, 1u,
     "Tableau#1: QH+\n"
     "Tableau#2: 9C- 6H+ AC+ 3C+ TC+ KS+\n"
     "Tableau#3: 2C- 5D- 2D+ QC+ AH+ 9H+ 5H+\n"},
    {YukonId, 2u,
     "Tableau#1: 6C+\n"
     "Tableau#2: 4S- AC+ 6S+ 9D+ TH+ JS+\n"
     "Tableau#3: 5D- 7C- AS+ JH+ TS+ 3H+ QS+\n"},
    {YukonId, 4294967295u,
     "Tableau#1: AH+\n"
     "Tableau#2: KH- JD+ 3D+ QH+ 6H+ TD+\n"
     "Tableau#3: KD- 4C- TH+ 7D+ 6S+ 8S+ KS+\n"},
};

class DealNumbersTest : public GameTest {
 protected:
  // The first count lines of TableText for piles that hold cards.
  std::string FirstPiles(int count) const {
    std::istringstream lines(TableText());
    std::string line;
    std::string text;
    while (count > 0 && std::getline(lines, line)) {
      if (line.back() == ':') continue;
      text += line + '\n';
      --count;
    }
    return text;
  }
};

// The seven games' deals, pinned here once; a game added later pins its own deals in its
// own test file.
TEST_F(DealNumbersTest, EveryGameDealsThePinnedCardsOfEachNumber) {
  for (const GoldenDeal& deal : GoldenDeals) {
    ASSERT_TRUE(IsValidGameId(deal.game));
    NewGame(table, deal.game, 0);
    PatienceGame* game = CurrentGame();
    ASSERT_NE(game, nullptr);
    game->DealByNumber(deal.number);
    Pump();
    EXPECT_EQ(FirstPiles(3), deal.firstPiles)
        << CatalogueName(deal.game) << " deal " << deal.number;
    EXPECT_EQ(game->DealNumber(), deal.number);
    EXPECT_EQ(game->DealtPack(), game->PackOfDeal(deal.number));
  }
}

TEST_F(DealNumbersTest, ADealsPackIsFilledAndShuffledWithItsNumbersOwnGenerator) {
  // Five passes of 26 transpositions, each place drawn as RandomBelow(52) from the
  // generator seeded with the number, worked by hand on the filled pack.
  for (const std::uint32_t number : {0u, 1u, 4294967295u}) {
    std::vector<Card> pack;
    for (int rank = Ace; rank <= King; ++rank) {
      for (int suit = Clubs; suit <= Spades; ++suit) pack.push_back(MakeCard(rank, suit));
    }
    RandomSource random(number);
    for (int pass = 0; pass < 5; ++pass) {
      for (int k = 0; k < 26; ++k) {
        const std::uint32_t i = random.RandomBelow(52);
        const std::uint32_t j = random.RandomBelow(52);
        std::swap(pack[i], pack[j]);
      }
    }
    NewGame(table, SolitaireId, 0);
    CurrentGame()->DealByNumber(number);
    EXPECT_EQ(CurrentGame()->DealtPack(), pack) << number;
  }
}

TEST_F(DealNumbersTest, NewDealsDrawTheirNumbersFromTheProgramsGenerator) {
  SeedRandom(2024);
  RandomSource program(2024);
  NewGame(table, SpiderId, 0);
  PatienceGame* game = CurrentGame();
  EXPECT_EQ(game->DealNumber(), program.Next());
  const std::string first = TableText();
  game->ClearPilesSlowly();
  game->Start();
  game->DealQuietly();
  EXPECT_EQ(game->DealNumber(), program.Next());
  // A chosen deal draws nothing from it: the next new deal has the next number.
  game->DealByNumber(5);
  EXPECT_EQ(game->DealNumber(), 5u);
  const std::string five = TableText();
  game->ClearPilesSlowly();
  game->Start();
  game->DealQuietly();
  EXPECT_EQ(game->DealNumber(), program.Next());
  // Restart Deal deals the same number again, and draws nothing either.
  const std::uint32_t dealt = game->DealNumber();
  game->RestartDeal();
  EXPECT_EQ(game->DealNumber(), dealt);
  game->ClearPilesSlowly();
  game->Start();
  game->DealQuietly();
  EXPECT_EQ(game->DealNumber(), program.Next());
  // And the cards of a number are the same whatever the program's generator did.
  SeedRandom(1);
  game->DealByNumber(5);
  EXPECT_EQ(TableText(), five);
  EXPECT_NE(five, first);
}

}  // namespace
}  // namespace kelto
