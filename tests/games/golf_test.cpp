/*
 * Checks the Golf solitaire game by dealing a real table, replacing its piles with small hand-made
 * positions and clicking on them as a player would. A test deals first, because the deal sets the
 * game pointer through which the piles are reached; it may then lay out cards and compare the
 * piles after each click. Clicks move cards at once, while the end of a game is announced only
 * when Pump runs, so where the tests place Pump decides what they see. The rank rule for the
 * foundation is also tested by itself, without a table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/random.h"
#include "engine/catalogue.h"
#include "games/golf.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

using testing::GameTest;
using testing::Up;

class GolfTest : public GameTest {
 protected:
  void Deal() {
    NewGame(table, GolfId, 0);
    // The cast yields null if the current game is of another type, and the assertion then leaves
    // Deal before Pump. It ends only this helper, not the test that called it.
    game = dynamic_cast<GolfGame*>(CurrentGame());
    ASSERT_NE(game, nullptr);
    Pump();
  }
  // Columns 1..7 from texts (missing ones left empty), the stock and the foundation.
  void Lay(const std::vector<std::string>& columns, std::string_view stock,
           std::string_view foundation) {
    for (int c = 1; c <= GolfGame::ColumnCount; ++c) {
      // Columns count from 1 and the vector from 0. With two texts, columns 1 and 2 are filled and
      // 3 to 7 are emptied, so nothing from the earlier deal stays behind. The same cards may
      // appear twice, since a laid position need not be a whole pack.
      const auto k = static_cast<std::size_t>(c - 1);
      SetCards(game->Column(c), k < columns.size() ? CardsFrom(columns[k]) : std::vector<Card>{});
    }
    SetCards(game->Stock(), CardsFrom(stock));
    SetCards(game->Foundation(), CardsFrom(foundation));
  }
  // Every card of a Golf table: columns, stock and foundation.
  std::vector<Card> AllCards() const {
    // The list runs through the piles in a fixed order and keeps which way each card faces.
    // Compare it directly only where neither may change; otherwise turn the cards to one side and
    // sort them first.
    std::vector<Card> cards;
    for (int c = 1; c <= GolfGame::ColumnCount; ++c) {
      for (Card card : CardsOf(game->Column(c))) cards.push_back(card);
    }
    for (Card card : CardsOf(game->Stock())) cards.push_back(card);
    for (Card card : CardsOf(game->Foundation())) cards.push_back(card);
    return cards;
  }

  // Null until Deal has run. A finished game is dealt again into the same object, so the pointer
  // still holds after a new deal.
  GolfGame* game = nullptr;
};

TEST_F(GolfTest, DealsSevenColumnsOfFiveAStockOf16AndOneCardOnTheFoundation) {
  Deal();
  // The last card of each line is the pile's top. Nothing here seeds the random numbers, so this
  // exact order relies on every test starting from the same generator state.
  EXPECT_EQ(TableText(),
            "#1: 9H+ 8C+ 3H+ AC+ KC+\n"
            "#2: JS+ 6H+ QD+ 6D+ 9D+\n"
            "#3: 2H+ KH+ 3D+ 7C+ 2C+\n"
            "#4: 6S+ 4S+ 7H+ 3S+ JD+\n"
            "#5: 7S+ 3C+ AD+ 7D+ 8D+\n"
            "#6: 5H+ TS+ JH+ 4D+ QS+\n"
            "#7: TH+ JC+ QC+ 4C+ 5D+\n"
            "Stock#1: 9S- AH- KS- 2S- 8S- QH- TD- AS- 9C- 5C- KD- 2D- TC- 4H- 5S- 6C-\n"
            "Discard#1: 8H+\n");
  // 7 * 5 cards in the columns and 16 in the stock; the one on the foundation counts as home.
  EXPECT_EQ(game->CardsLeft(), 51);
  EXPECT_FALSE(game->IsBlocked());
  EXPECT_TRUE(frame.judgements.empty());

  // Table order: sizer, columns 1-7, stock, foundation; the pack pile is gone. Columns and
  // stock take input, the foundation does not.
  const TableItemList& items = table.Items();
  ASSERT_EQ(items.Count(), 10);
  for (int c = 1; c <= 7; ++c) {
    EXPECT_EQ(&items.At(c), &game->Column(c));
    EXPECT_TRUE(game->Column(c).IsEnabled());
    EXPECT_FALSE(game->Column(c).IsOutlined());
  }
  EXPECT_EQ(&items.At(8), &game->Stock());
  EXPECT_EQ(&items.At(9), &game->Foundation());
  EXPECT_TRUE(game->Stock().IsEnabled());
  EXPECT_FALSE(game->Foundation().IsEnabled());
  EXPECT_EQ(game->Foundation().Stack()->Name(), "Foundation");
  EXPECT_EQ(game->LayoutColumns(), 8);
  EXPECT_EQ(game->LayoutRows(), 4);
  EXPECT_EQ(game->CardGap(), 5);
}

TEST_F(GolfTest, TheColumnsAndTheRowBelowThemAreCentredTogether) {
  Deal();
  const std::int32_t w = CardWidth();
  const std::int32_t h = CardHeight();
  const std::int32_t step = h / 4;
  // Seven cards and the six gaps of 5 between them. The added 1 rounds an odd remainder up: 113
  // spare pixels give a left margin of 57, and 112 give 56.
  const std::int32_t left = (Width + 1 - (7 * w + 6 * 5)) / 2;
  // A column of five cards is one full card plus four steps high. Below it come a gap of 5 and
  // another full card for the lower row, which makes 2 * h + 5 + 4 * step.
  const std::int32_t top = (Height + 1 - (2 * h + 5 + 4 * step)) / 2;
  for (int c = 1; c <= 7; ++c) {
    const GolfColumnPile& column = game->Column(c);
    EXPECT_EQ(column.Anchor(), (Point{left + (c - 1) * (w + 5), top})) << c;
    EXPECT_EQ(column.CardRect(5).top - column.CardRect(4).top, step);
  }
  const std::int32_t rowY = top + 4 * step + h + 5;
  // The stock stands under column 3. The foundation, centred by its own width, comes out exactly
  // under column 4, because the columns spread evenly to both sides of it.
  EXPECT_EQ(game->Stock().Anchor(), (Point{left + 2 * (w + 5), rowY}));
  EXPECT_EQ(game->Foundation().Anchor(), (Point{(Width + 1 - w) / 2, rowY}));
  // The foundation squares its cards.
  SetCards(game->Foundation(), CardsFrom("5H+ 6C+"));
  EXPECT_EQ(game->Foundation().CardRect(2), game->Foundation().CardRect(1));
}

TEST(GolfFoundationRule, OneRankUpOrDownRegardlessOfSuitWithoutWrap) {
  struct Case {
    const char* top;
    const char* card;
    bool taken;
    const char* why;
  };
  // The rule is not symmetric at the top end: a King may go on a Queen, but a Queen may not go on
  // a King. A King on the foundation can therefore be covered only from the stock.
  const Case cases[] = {
      {"5H+", "4C+", true, "one below"},
      {"5H+", "6S+", true, "one above"},
      {"5H+", "4H+", true, "suit does not matter"},
      {"5H+", "5D+", false, "same rank"},
      {"5H+", "7H+", false, "two above"},
      {"5H+", "3C+", false, "two below"},
      {"KH+", "QH+", false, "nothing on a King"},
      {"KH+", "AH+", false, "no wrap from King to Ace"},
      {"AS+", "2D+", true, "an Ace takes a Two"},
      {"AS+", "KS+", false, "no wrap from Ace to King"},
      {"QD+", "KC+", true, "a Queen takes a King"},
      {"2C+", "AD+", true, "a Two takes an Ace"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GolfFoundationTakes(ParseCard(c.top).value(), ParseCard(c.card).value()), c.taken)
        << c.card << " on " << c.top << ": " << c.why;
  }
  EXPECT_FALSE(GolfFoundationTakes(NoCard, MakeCard(2, Clubs))) << "an empty foundation";
}

TEST_F(GolfTest, AClickPlaysAColumnsTopCardOnlyWhenItFits) {
  Deal();
  Lay({"9D+ 4C+", "8H+ 6S+", "3C+ 5D+", "7C+"}, "2H- 3H-", "5H+");
  Click(TopOf(game->Column(3)));  // a Five on a Five
  EXPECT_EQ(game->Column(3).Count(), 2);
  Click(ShowingPartOf(game->Column(1), 1));  // not the top card
  EXPECT_EQ(game->Column(1).Count(), 2);
  EXPECT_EQ(game->Foundation().Count(), 1);

  Click(TopOf(game->Column(1)));  // the Four goes down
  Click(TopOf(game->Column(2)));  // the Six does not fit the Four
  EXPECT_EQ(CardsOf(game->Foundation()), CardsFrom("5H+ 4C+"));
  EXPECT_EQ(CardsOf(game->Column(1)), CardsFrom("9D+"));
  EXPECT_EQ(game->Column(2).Count(), 2);
  Click(TopOf(game->Column(3)));  // a Five back up
  EXPECT_EQ(CardsOf(game->Foundation()), CardsFrom("5H+ 4C+ 5D+"));
  // Counted as 52 less the three cards on the foundation, not as the cards lying on this small
  // table, which are only seven.
  EXPECT_EQ(game->CardsLeft(), 49);

  // The stock turns its card whatever the columns could play; it lands face up.
  Click(TopOf(game->Stock()));
  // The Three is two below the Five it lands on, so a card from the stock is not held to the rank
  // rule.
  EXPECT_EQ(CardsOf(game->Foundation()), CardsFrom("5H+ 4C+ 5D+ 3H+"));
  EXPECT_EQ(CardsOf(game->Stock()), CardsFrom("2H-"));
  EXPECT_TRUE(frame.judgements.empty());
}

TEST_F(GolfTest, NoCardCanBeDraggedAnywhere) {
  Deal();
  Lay({"9D+ 4C+"}, "2H- 3H-", "5H+");
  const std::vector<Card> before = AllCards();
  // The Four would fit the Five if it were clicked, so it is dragging itself that is refused here
  // and not the rank.
  Drag(game->Column(1), 2, game->Foundation());
  Drag(game->Column(1), 2, game->Column(2));
  Drag(game->Column(1), 1, game->Column(3));
  Drag(game->Stock(), 2, game->Foundation());
  Drag(game->Stock(), 2, game->Column(2));
  EXPECT_EQ(AllCards(), before);
}

TEST_F(GolfTest, RapidClicksOnTheStockEachTurnACardAndADoubleClickIsTwo) {
  struct Case {
    int singles;
    int doubles;
    int turned;
  };
  const Case cases[] = {{15, 0, 15}, {16, 0, 16}, {0, 7, 14}, {0, 8, 16}, {1, 3, 7}};
  for (const Case& c : cases) {
    // A fresh deal for each case brings the stock back to 16 cards. Mixed clicks add up: one
    // single and three doubles turn 1 + 3 * 2 = 7.
    Deal();
    ASSERT_EQ(game->Stock().Count(), 16);
    const Point stock = TopOf(game->Stock());
    for (int k = 0; k < c.singles; ++k) Click(stock);
    for (int k = 0; k < c.doubles; ++k) DoubleClick(stock);
    // Read without a Pump after the clicks, so that a game ended by the sixteenth card cannot be
    // replaced by a new deal before the counts are checked.
    EXPECT_EQ(game->Stock().Count(), 16 - c.turned) << c.singles << " + " << c.doubles << " x 2";
    EXPECT_EQ(game->Foundation().Count(), 1 + c.turned);
  }
}

TEST_F(GolfTest, ADoubleClickOnAColumnPlaysTwoCardsWhenBothFit) {
  Deal();
  Lay({"7C+ 3D+ 4S+", "7C+ 8D+ 4S+"}, "KS-", "5H+");
  // The point is taken once, while the Four is still there. After the first click has removed it,
  // the same point has to hit the Three that lay beneath.
  DoubleClick(TopOf(game->Column(1)));
  EXPECT_EQ(CardsOf(game->Foundation()), CardsFrom("5H+ 4S+ 3D+"));
  EXPECT_EQ(CardsOf(game->Column(1)), CardsFrom("7C+"));
  // The Eight does not follow the Four: the second click does nothing.
  SetCards(game->Foundation(), CardsFrom("5H+"));
  DoubleClick(TopOf(game->Column(2)));
  EXPECT_EQ(CardsOf(game->Foundation()), CardsFrom("5H+ 4S+"));
  EXPECT_EQ(CardsOf(game->Column(2)), CardsFrom("7C+ 8D+"));
}

TEST_F(GolfTest, AClickOnTheEmptyStockDoesNothing) {
  Deal();
  Lay({"9D+"}, "", "5H+");
  Click(TopOf(game->Stock()));
  DoubleClick(TopOf(game->Stock()));
  EXPECT_EQ(CardsOf(game->Foundation()), CardsFrom("5H+"));
  EXPECT_EQ(CardsOf(game->Column(1)), CardsFrom("9D+"));
}

TEST_F(GolfTest, TheGameIsOverOnceTheStockIsOutAndNoColumnCardFits) {
  Deal();
  // Set before the end can come, because the last checks expect the frame's answer to lead to a
  // new deal.
  frame.answering = true;
  // Emptying the stock while a column card still fits does not end the game...
  Lay({"9D+ 6C+", "2S+"}, "5H-", "3C+");
  // The Five turned here can take the Six on column 1, so play goes on with an empty stock. Once
  // that Six has gone home, a Nine and a Two are showing, and neither is next to a Six.
  Click(TopOf(game->Stock()));
  Pump();
  EXPECT_TRUE(frame.judgements.empty());
  EXPECT_FALSE(game->IsBlocked());
  // ...the next arrival that leaves no fitting card does, once, after the move.
  Click(TopOf(game->Column(1)));
  EXPECT_TRUE(modals.empty());
  Pump();
  ExpectEndShownOnce(GameOverMessage, "Game Over", "Play is blocked.", "error");
  // The same game is dealt again.
  EXPECT_EQ(CurrentGame(), game);
  EXPECT_EQ(game->Stock().Count(), 16);
  EXPECT_EQ(game->Foundation().Count(), 1);
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(game->Column(c).Count(), 5);
}

TEST_F(GolfTest, The52ndCardHomeWinsOnceWithTheClap) {
  Deal();
  // Every card but the Seven of Spades home, the Six of Hearts on top.
  const Card seven = CardsFrom("7S+")[0];
  const Card six = CardsFrom("6H+")[0];
  std::vector<Card> home;
  for (int suit = Clubs; suit <= Spades; ++suit) {
    for (int rank = Ace; rank <= King; ++rank) {
      // The two cards left out bring the list to 50. The Six is added last to lie on top, where it
      // takes the Seven; otherwise the King of Spades would end the list and accept nothing.
      if (Up(rank, suit) != seven && Up(rank, suit) != six) home.push_back(Up(rank, suit));
    }
  }
  home.push_back(six);
  Lay({"7S+"}, "", "");
  SetCards(game->Foundation(), home);
  ASSERT_EQ(game->CardsLeft(), 1);
  frame.answering = true;
  SoundLog log;
  SetSoundOn(true);
  Click(TopOf(game->Column(1)));
  EXPECT_TRUE(game->IsWon());
  EXPECT_TRUE(modals.empty()) << "shown once the move is over";
  Pump();
  ExpectWonOnce(log);
  // These are the numbers of the new deal; the won table itself would have had no cards left.
  EXPECT_EQ(game->CardsLeft(), 51);
  EXPECT_EQ(game->Stock().Count(), 16);
}

TEST_F(GolfTest, ThePopupsOfColumnsAndStockAndNoneForTheDisabledFoundation) {
  Deal();
  // Columns have no name, as their bare "#1" style labels in the dealt table show, so the caption
  // is only the part that follows a name, with its leading space.
  ExpectPopup(game->Column(2), " Pile", "Currently has 5 Cards.",
              "Cards can be played to the foundation in sequence, up or down, regardless of "
              "suit. Sequence is not circular and nothing can be built on a King.");
  ExpectPopup(game->Stock(), "Stock Pile", "Currently has 16 Cards.",
              "The top card of this pile can be selected for play. When play is blocked select "
              "this pile to deal the next card to the foundation.");
  // Clicks, double clicks and right clicks pass over the foundation.
  modals.clear();
  RightClick(TopOf(game->Foundation()));
  Click(TopOf(game->Foundation()));
  DoubleClick(TopOf(game->Foundation()));
  // The popups recorded above were cleared first, so an empty list shows that these three clicks
  // opened nothing.
  EXPECT_TRUE(modals.empty());
  EXPECT_EQ(game->Foundation().Count(), 1);
}

TEST_F(GolfTest, RandomClicksKeepThePackWholeAndTheFacesRight) {
  Deal();
  frame.answering = true;
  std::vector<Card> pack = AllCards();
  // A card's value includes the side it shows, and cards turn over when they leave the stock. With
  // all of them face down and sorted, two tables compare equal exactly when they hold the same
  // cards, wherever these lie.
  for (Card& card : pack) card = FaceDown(card);
  std::sort(pack.begin(), pack.end());
  // Seeded after the deal, so that the sequence of clicks is the same on every run and a failing
  // step can be repeated.
  SeedRandom(7);
  for (int step = 0; step < 400; ++step) {
    // 0 to 6 stand for columns 1 to 7, 7 for the stock and 8 for the foundation, which should
    // ignore its clicks.
    const int target = static_cast<int>(RandomBelow(9));
    // The piles have different types, so each branch is cast to the common base to give the
    // conditional a single type to refer to.
    Pile& pile = target < 7    ? static_cast<Pile&>(game->Column(target + 1))
                 : target == 7 ? static_cast<Pile&>(game->Stock())
                               : static_cast<Pile&>(game->Foundation());
    if (RandomBelow(4) == 0) {
      DoubleClick(TopOf(pile));
    } else {
      Click(TopOf(pile));
    }
    // Lets a game that ended on this click be judged and dealt anew before the checks, which must
    // hold for the new table as well.
    Pump();
    std::vector<Card> now = AllCards();
    for (Card& card : now) card = FaceDown(card);
    std::sort(now.begin(), now.end());
    ASSERT_EQ(now, pack) << "step " << step;
    for (int c = 1; c <= 7; ++c) {
      for (Card card : CardsOf(game->Column(c))) ASSERT_TRUE(IsFaceUp(card)) << "step " << step;
    }
    for (Card card : CardsOf(game->Stock())) ASSERT_TRUE(IsFaceDown(card)) << "step " << step;
    for (Card card : CardsOf(game->Foundation())) ASSERT_TRUE(IsFaceUp(card)) << "step " << step;
  }
  // Play went on through ends of games: each was judged and followed by a new deal.
  EXPECT_EQ(frame.commands.size(), frame.judgements.size());
}

}  // namespace
}  // namespace kelto
