/*
 * Plays the Spider game through simulated mouse actions and checks the deal, the layout, the
 * moves, the dealing of rows and the win. The fixture starts the game and offers two checks on the
 * whole table: one that both packs are complete, the other that faces and pile sizes are as
 * allowed. Most rule tests empty the table and build a few columns from card text, so the
 * complete-pack check fits only tests that keep all 104 cards. The last test makes random moves
 * and applies both checks after each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "engine/catalogue.h"
#include "games/spider.h"
#include "table/pile_info_dialog.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

using testing::GameTest;
using testing::Up;

// Holds the shared dealing helpers, card builders and whole-table checks.
class SpiderTest : public GameTest {
 protected:
  // Must run before any helper that uses the game pointer. Pump handles the waiting messages, so
  // that tests begin with a settled table.
  void Deal() {
    NewGame(table, SpiderId, 0);
    game = dynamic_cast<SpiderGame*>(CurrentGame());
    ASSERT_NE(game, nullptr);
    Pump();
  }
  // Leaves every column empty, a state in which the hand refuses to deal; tests that click the
  // hand call FillSpaces afterwards.
  void ClearTable() {
    for (int c = 1; c <= SpiderGame::TableauCount; ++c) SetCards(game->Tableau(c), {});
    for (int d = 1; d <= SpiderGame::DiscardCount; ++d) SetCards(game->Discard(d), {});
    SetCards(game->Hand(), {});
  }
  // Gives every column one face-up Queen, so that the hand may deal.
  void FillSpaces() {
    for (int c = 1; c <= SpiderGame::TableauCount; ++c) {
      // Columns that already hold cards are left alone. In card text a plus sign marks a face-up
      // card and a minus sign a face-down one.
      if (game->Tableau(c).IsEmpty()) SetCards(game->Tableau(c), CardsFrom("QC+"));
    }
  }
  static std::string Text(const Pile& pile) { return CardsText(CardsOf(pile)); }
  // The first length cards of suit from the King down, face up: a complete run by default.
  static std::vector<Card> FromKing(int suit, int length = 13) {
    std::vector<Card> cards;
    // Stops before rank King - length, so a length of 13 ends with the Ace and a length of 12 with
    // the Two.
    for (int rank = King; rank > King - length; --rank) cards.push_back(Up(rank, suit));
    return cards;
  }
  // Every pile of the game, in table order.
  std::vector<const Pile*> Piles() const {
    std::vector<const Pile*> piles;
    for (int c = 1; c <= SpiderGame::TableauCount; ++c) piles.push_back(&game->Tableau(c));
    piles.push_back(&game->Hand());
    for (int d = 1; d <= SpiderGame::DiscardCount; ++d) piles.push_back(&game->Discard(d));
    return piles;
  }
  // The table holds both packs: each of the 52 cards exactly twice, and nothing else.
  void ExpectBothPacks() const {
    std::map<Card, int> seen;
    for (const Pile* pile : Piles()) {
      // Turns each card face down before counting, since the two copies of a card may lie with
      // different faces up and would otherwise count as two cards.
      for (Card card : CardsOf(*pile)) ++seen[FaceDown(card)];
    }
    // With 52 different cards each seen twice, the total is 104, so a lost card and a doubled one
    // are both noticed.
    ASSERT_EQ(seen.size(), 52u);
    for (const auto& [card, times] : seen) {
      EXPECT_FALSE(IsNoCard(card));
      EXPECT_EQ(times, 2) << CardText(card);
    }
  }
  // Face-down cards only in the hand and under the face-up cards of a column; no pile
  // past its capacity.
  void ExpectFacesWhereTheyBelong() const {
    for (const Pile* pile : Piles()) {
      EXPECT_LE(pile->Count(), pile->Stack()->Capacity());
    }
    for (Card card : CardsOf(game->Hand())) EXPECT_FALSE(IsFaceUp(card));
    for (int d = 1; d <= SpiderGame::DiscardCount; ++d) {
      for (Card card : CardsOf(game->Discard(d))) EXPECT_TRUE(IsFaceUp(card));
    }
    for (int c = 1; c <= SpiderGame::TableauCount; ++c) {
      const std::vector<Card> cards = CardsOf(game->Tableau(c));
      // Looks at neighbours from the bottom up and fails where a face-down card lies on a face-up
      // one. Starting at 1 lets columns of no card or one card pass without a comparison.
      for (std::size_t i = 1; i < cards.size(); ++i) {
        EXPECT_FALSE(IsFaceUp(cards[i - 1]) && !IsFaceUp(cards[i])) << "column " << c;
      }
    }
  }

  // Null until Deal has run; borrowed from the table and not deleted here.
  SpiderGame* game = nullptr;
};

TEST_F(SpiderTest, DealsTenColumnsWithTheirTopCardsUpAndAHandOf50) {
  Deal();
  for (int c = 1; c <= SpiderGame::TableauCount; ++c) {
    const SpiderTableauPile& tableau = game->Tableau(c);
    // Four columns of six and six of five use 54 cards, which leaves 50 of the 104 for the hand.
    ASSERT_EQ(tableau.Count(), c <= 4 ? 6 : 5) << c;
    for (int i = 1; i <= tableau.Count(); ++i) {
      EXPECT_EQ(tableau.IsCardFaceUp(i), i == tableau.Count()) << "column " << c << " card " << i;
    }
  }
  EXPECT_EQ(game->Hand().Count(), 50);
  for (int d = 1; d <= SpiderGame::DiscardCount; ++d) EXPECT_EQ(game->Discard(d).Count(), 0);
  ExpectBothPacks();
  ExpectFacesWhereTheyBelong();
  EXPECT_EQ(game->CardsLeft(), 104);
  EXPECT_EQ(game->PackCount(), 2);
  EXPECT_TRUE(frame.judgements.empty());

  // Table order: sizer, tableaus 1-10, hand, discards 1-8; the pack pile is gone.
  const TableItemList& items = table.Items();
  // One sizer, ten tableaus, the hand and eight discards: 1 + 10 + 1 + 8 = 20.
  ASSERT_EQ(items.Count(), 20);
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(&items.At(c), &game->Tableau(c));
  EXPECT_EQ(&items.At(11), &game->Hand());
  for (int d = 1; d <= 8; ++d) EXPECT_EQ(&items.At(11 + d), &game->Discard(d));
}

TEST_F(SpiderTest, AFixedSeedGivesThisDeal) {
  Deal();
  // Pins the shuffle and the dealing order together, so a change to either alters this text. Piles
  // are listed from the bottom up: the last card of the hand, 3H, is its top card and would be the
  // first to go to column 1.
  EXPECT_EQ(TableText(),
            "Tableau#1: KC- 7H- 2C- 6C- 5D- 6S+\n"
            "Tableau#2: AH- AD- JD- 5D- 7S- 8H+\n"
            "Tableau#3: 5S- KC- KD- 2C- JC- KS+\n"
            "Tableau#4: QH- 9S- 4C- JS- 8D- QC+\n"
            "Tableau#5: 3S- 2D- 3H- 3S- JD+\n"
            "Tableau#6: TC- QH- TS- 5C- 9S+\n"
            "Tableau#7: TD- QS- 7C- TH- 3D+\n"
            "Tableau#8: 9H- 8C- 6D- 5H- 9D+\n"
            "Tableau#9: JC- 4H- 5H- 7C- QS+\n"
            "Tableau#10: TD- AD- 4D- 8D- TC+\n"
            "Hand#1: AS- 8S- 9D- 8H- 5C- AS- TS- 7S- 3C- 2H- 3D- 4H- AC- QC- 2S- 4D- QD- KH- "
            "7D- 6S- 9C- AH- 4C- 6C- KD- 7D- 2D- 3C- 9C- 9H- 2H- 2S- JS- 6H- 6D- 8S- 6H- 8C- "
            "TH- 4S- KH- JH- JH- AC- 4S- KS- QD- 5S- 7H- 3H-\n"
            "Discard#1:\nDiscard#2:\nDiscard#3:\nDiscard#4:\nDiscard#5:\nDiscard#6:\n"
            "Discard#7:\nDiscard#8:\n");
}

TEST_F(SpiderTest, LaysTheColumnsOutUnderTheTopRowAndTheDiscardsAlongTheBottom) {
  Deal();
  const std::int32_t w = W();
  const std::int32_t h = H();
  EXPECT_EQ(game->LayoutColumns(), 11);
  EXPECT_EQ(game->LayoutRows(), 6);
  // Eleven cards and ten gaps of 5 pixels make 11 * w + 50. The hand takes the first place, and
  // the tableaus the ten after it.
  const std::int32_t start = (Width + 1 - (11 * w + 50)) / 2;
  EXPECT_EQ(game->Hand().Anchor(), (Point{start, 5}));
  for (int c = 1; c <= 10; ++c) {
    const SpiderTableauPile& tableau = game->Tableau(c);
    EXPECT_EQ(tableau.Anchor(), (Point{start + c * (w + 5), 5})) << c;
    EXPECT_EQ(tableau.CardRect(2).top - tableau.CardRect(1).top, IndexDepth()) << c;
  }
  // Eight piles make seven steps. The first starts at 5, and because the division rounds down, the
  // last starts no further right than Width - w and so stays on the table.
  const std::int32_t step = (Width - 5 - w) / 7;
  for (int d = 1; d <= 8; ++d) {
    EXPECT_EQ(game->Discard(d).Anchor(), (Point{5 + (d - 1) * step, Height - 5 - h})) << d;
  }
  EXPECT_LE(game->Discard(8).Bounds().right, Width);
}

TEST_F(SpiderTest, ALongColumnClosesUpAboveTheDiscardRowAndCanStillBePlayed) {
  Deal();
  ClearTable();
  // Five face-down cards and four mixed-suit King-to-Ace sequences: 57 cards.
  std::vector<Card> column = CardsFrom("QD- QD- QD- QD- QD-");
  // Adding k to the rank makes suits differ between neighbouring cards, so the column has no
  // one-suit run. Four times 13 cards and the five face-down ones give 57.
  for (int k = 0; k < 4; ++k) {
    for (int rank = King; rank >= Ace; --rank) column.push_back(Up(rank, (rank + k) % 4));
  }
  SpiderTableauPile& tableau = game->Tableau(3);
  SetCards(tableau, column);
  ASSERT_EQ(tableau.Count(), 57);
  // Discards that would lie over the column if it reached down to them.
  for (int d = 1; d <= 8; ++d) SetCards(game->Discard(d), FromKing(d % 4));
  // The long column ends in an Ace, which this Two can take later in the test.
  SetCards(game->Tableau(4), CardsFrom("2H+"));
  // The size is the same as before, but the call comes after the piles are filled, so the layout
  // is checked against the long column.
  table.OnSize(SIZE_RESTORED, Width, Height);

  const std::int32_t discardTop = game->Discard(3).Bounds().top;
  EXPECT_EQ(discardTop, Height - 5 - H());
  EXPECT_LE(tableau.Bounds().bottom, discardTop - 5);
  // Just enough: one more pixel a step would reach past the row.
  const std::int32_t stepNow = tableau.CardRect(57).top - tableau.CardRect(56).top;
  EXPECT_LT(stepNow, IndexDepth());
  // The column starts at 5 and has 56 steps before its last card. One pixel more for each step
  // would add 56 pixels and carry it over the limit, so the gap left above the discards is smaller
  // than that.
  EXPECT_GT(5 + 56 * (stepNow + 1) + H(), discardTop - 5);

  // Its top card can still be pressed and taken away.
  const Card top = tableau.TopCard();
  Drag(tableau, 57, game->Tableau(4));
  EXPECT_EQ(Text(game->Tableau(4)), "2H+ " + CardText(top));
  EXPECT_EQ(tableau.Count(), 56);
  EXPECT_LE(tableau.Bounds().bottom, discardTop - 5);
}

TEST_F(SpiderTest, OnlyARunInOneSuitEndingAtTheTopMovesAsAGroup) {
  Deal();
  ClearTable();
  SpiderTableauPile& tableau = game->Tableau(1);
  SetCards(tableau, CardsFrom("KS- 9H+ 8S+ 7H+ 6H+ 5H+"));
  struct Case {
    int position;
    bool group;
    const char* why;
  };
  const Case cases[] = {
      {1, false, "face down"},
      {2, false, "the suit changes above it"},
      {3, false, "the suit changes above it"},
      {4, true, "the bottom of the one-suit run"},
      {5, true, "inside the run"},
      {6, false, "the top card alone is no group"},
  };
  // CanDragRun speaks of groups only. It is false for the top card, which can still be dragged by
  // itself.
  for (const Case& c : cases) EXPECT_EQ(tableau.CanDragRun(c.position), c.group) << c.why;

  // A mixed group stays where it is; the one-suit part of it moves onto any suit.
  SetCards(game->Tableau(2), CardsFrom("9C+"));
  // The 8 of Spades would fit on the Nine by rank, so only the mixed suits of the group can be the
  // reason for the refusal.
  Drag(tableau, 3, game->Tableau(2));
  EXPECT_EQ(tableau.Count(), 6);
  EXPECT_EQ(game->Tableau(2).Count(), 1);
  SetCards(game->Tableau(2), CardsFrom("8C+"));
  // Hearts go onto a Club, since the suits have to match within the group but not with the card it
  // lands on.
  Drag(tableau, 4, game->Tableau(2));
  EXPECT_EQ(Text(game->Tableau(2)), "8C+ 7H+ 6H+ 5H+");
  EXPECT_EQ(tableau.Count(), 3);
}

TEST_F(SpiderTest, ARunUncoveredByAMoveCanBeMovedAtOnce) {
  Deal();
  ClearTable();
  // A row is dealt only when no column is empty, so all ten need a card before the hand is
  // clicked.
  FillSpaces();
  SpiderTableauPile& tableau = game->Tableau(1);
  SetCards(tableau, CardsFrom("2C- 7H+ 6H+"));
  // The row puts a Nine of Spades on the run, a Ten on column 2 and an Eight on column 3.
  SetCards(game->Hand(), CardsFrom("4D- 4D- 4D- 4D- 4D- 4D- 4D- 8C- TD- 9S-"));
  Click(TopOf(game->Hand()));
  ASSERT_EQ(Text(tableau), "2C- 7H+ 6H+ 9S+");
  // The run of 7H and 6H is no longer at the top, because the Nine of Spades covers it.
  EXPECT_FALSE(tableau.CanDragRun(2));

  Drag(tableau, 4, game->Tableau(2));
  ASSERT_EQ(Text(game->Tableau(2)), "QC+ TD+ 9S+");
  // With the Nine gone, position 2 starts a run again, and the Eight dealt to column 3 can take
  // it.
  Drag(tableau, 2, game->Tableau(3));
  EXPECT_EQ(Text(game->Tableau(3)), "QC+ 8C+ 7H+ 6H+");
  EXPECT_EQ(Text(tableau), "2C-");
}

TEST_F(SpiderTest, ColumnsBuildDownRegardlessOfSuitAndASpaceTakesAnything) {
  Deal();
  ClearTable();
  SpiderTableauPile& space = game->Tableau(1);
  SpiderTableauPile& eight = game->Tableau(2);
  SpiderTableauPile& ace = game->Tableau(3);
  SpiderTableauPile& hidden = game->Tableau(4);
  SetCards(eight, CardsFrom("8H+"));
  SetCards(ace, CardsFrom("AS+"));
  SetCards(hidden, CardsFrom("8H-"));
  for (int rank = Ace; rank <= King; ++rank) {
    EXPECT_TRUE(space.TakesCard(MakeCard(rank, Diamonds))) << rank;
    // Nothing ranks below an Ace, so it takes no card, and a face-down Eight refuses even a Seven.
    EXPECT_FALSE(ace.TakesCard(MakeCard(rank, Diamonds))) << rank;
    EXPECT_FALSE(hidden.TakesCard(MakeCard(rank, Diamonds))) << rank;
  }
  // The cards offered are face down, which shows that TakesCard looks at their rank and not at
  // their face.
  for (Card seven : CardsFrom("7C- 7D- 7H- 7S-")) EXPECT_TRUE(eight.TakesCard(seven));
  for (Card other : CardsFrom("6H- 8H- 9H- 6S- 8S- 9S-")) EXPECT_FALSE(eight.TakesCard(other));

  // A group, and then a single card that is no King, go into spaces.
  SetCards(game->Tableau(5), CardsFrom("3C- 5C+ 4C+"));
  Drag(game->Tableau(5), 2, space);
  EXPECT_EQ(Text(space), "5C+ 4C+");
  SetCards(game->Tableau(6), CardsFrom("JH+"));
  Drag(game->Tableau(6), 1, game->Tableau(7));
  EXPECT_EQ(Text(game->Tableau(7)), "JH+");
  EXPECT_TRUE(game->Tableau(6).IsEmpty());
}

TEST_F(SpiderTest, TheDiscardRowTakesOnlyWholeSuitsAndGivesNothingBack) {
  Deal();
  ClearTable();
  FillSpaces();
  SpiderTableauPile& tableau = game->Tableau(1);
  SpiderDiscardPile& first = game->Discard(1);

  std::vector<Card> cards = CardsFrom("3C-");
  for (Card card : FromKing(Spades)) cards.push_back(card);
  SetCards(tableau, cards);
  // Position 2 is the King, so all thirteen Spades move and the Three under them stays, still face
  // down.
  Drag(tableau, 2, first);
  EXPECT_EQ(CardsOf(first), FromKing(Spades));
  EXPECT_EQ(Text(tableau), "3C-");
  // 104 less the 13 discarded is 91, although the table was cleared; the count follows the discard
  // piles and not the cards in the columns.
  EXPECT_EQ(game->CardsLeft(), 91);

  // A second suit onto the same pile.
  SetCards(tableau, FromKing(Hearts));
  Drag(tableau, 1, first);
  // One discard pile can hold more than one suit, here two of 13 cards.
  EXPECT_EQ(first.Count(), 26);
  EXPECT_TRUE(tableau.IsEmpty());

  // King to Two is refused by every discard pile, and so is a King alone.
  SetCards(tableau, FromKing(Diamonds, 12));
  for (int d = 1; d <= 8; ++d) {
    // Pile 1 already holds two suits and the others are empty; twelve cards are too few for either
    // kind.
    Drag(tableau, 1, game->Discard(d));
    EXPECT_EQ(tableau.Count(), 12) << d;
  }
  SetCards(tableau, CardsFrom("KC+"));
  Drag(tableau, 1, game->Discard(2));
  EXPECT_EQ(tableau.Count(), 1);
  EXPECT_EQ(game->Discard(2).Count(), 0);

  // Discarded cards stay.
  SetCards(tableau, {});
  // Tries the bottom card and the top card of the 26, dropping them on an empty column that would
  // take any card.
  for (int i : {1, 26}) {
    Drag(first, i, tableau);
    EXPECT_EQ(first.Count(), 26);
    EXPECT_TRUE(tableau.IsEmpty());
  }
  EXPECT_TRUE(frame.judgements.empty());
}

TEST_F(SpiderTest, TheHandDealsARowFaceUpLeftToRightOnlyWhenNoColumnIsEmpty) {
  Deal();
  // A single empty column is enough to stop the deal; the click then opens the hand's popup and no
  // card moves.
  SetCards(game->Tableau(7), {});
  Click(TopOf(game->Hand()));
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_EQ(modals[0].templateId, PileInfoDialogId);
  EXPECT_EQ(modals[0].caption, "Hand Pile");
  EXPECT_EQ(modals[0].Text(PileInfoCountId), "Currently has 50 Cards.");
  EXPECT_NE(modals[0].Text(PileInfoRulesId).find("Every space in the Tableau must be filled"),
            std::string::npos);
  EXPECT_EQ(game->Hand().Count(), 50);
  EXPECT_TRUE(game->Tableau(7).IsEmpty());

  Deal();
  modals.clear();
  // Copies the hand before the click, so that the dealt row can be compared with the cards it came
  // from.
  const std::vector<Card> hand = CardsOf(game->Hand());
  SoundLog log;
  SetSoundOn(true);
  Click(TopOf(game->Hand()));
  EXPECT_TRUE(modals.empty());
  EXPECT_EQ(game->Hand().Count(), 40);
  for (int c = 1; c <= 10; ++c) {
    EXPECT_EQ(game->Tableau(c).Count(), (c <= 4 ? 6 : 5) + 1) << c;
    // Column c takes the c-th card from the top of the 50: column 1 gets hand[49] and column 10
    // gets hand[40].
    EXPECT_EQ(game->Tableau(c).TopCard(), FaceUp(hand[hand.size() - static_cast<std::size_t>(c)]))
        << c;
  }
  // Each card clicks as it turns.
  EXPECT_EQ(log.Plays().size(), 10u);
  ExpectBothPacks();
  ExpectFacesWhereTheyBelong();

  // Five rows in all; the empty hand then does nothing.
  for (int k = 0; k < 4; ++k) Click(TopOf(game->Hand()));
  EXPECT_EQ(game->Hand().Count(), 0);
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(game->Tableau(c).Count(), (c <= 4 ? 6 : 5) + 5) << c;
  // Every column holds cards now, so the empty hand has no reason to open its popup and no card to
  // deal.
  Click(TopOf(game->Hand()));
  EXPECT_TRUE(modals.empty());
  ExpectBothPacks();
}

TEST_F(SpiderTest, ARowDealtOntoA54CardColumnLosesNoCard) {
  Deal();
  // All 104 cards again: 54 on column 1, one on each other column, 41 in the hand.
  std::vector<Card> all;
  // Gathers the cards of the real deal instead of making new ones, so that both packs stay
  // complete for the checks below.
  for (const Pile* pile : Piles()) {
    for (Card card : CardsOf(*pile)) all.push_back(FaceUp(card));
  }
  ASSERT_EQ(all.size(), 104u);
  std::vector<Card> hand;
  // The cards from index 63 to 103 are the 41 for the hand. Of the first 63, nine go to columns 10
  // down to 2, and the remaining 54 to column 1.
  for (std::size_t k = 63; k < 104; ++k) hand.push_back(FaceDown(all[k]));
  all.resize(63);
  for (int c = 10; c >= 2; --c) {
    SetCards(game->Tableau(c), {all.back()});
    all.pop_back();
  }
  SetCards(game->Tableau(1), all);
  SetCards(game->Hand(), hand);
  ASSERT_EQ(game->Tableau(1).Count(), 54);
  ExpectBothPacks();

  Click(TopOf(game->Hand()));
  EXPECT_EQ(game->Tableau(1).Count(), 55);
  // Column 1 is dealt to first and therefore gets the top card of the hand.
  EXPECT_EQ(game->Tableau(1).TopCard(), FaceUp(hand.back()));
  for (int c = 2; c <= 10; ++c) EXPECT_EQ(game->Tableau(c).Count(), 2) << c;
  EXPECT_EQ(game->Hand().Count(), 31);
  ExpectBothPacks();
}

TEST_F(SpiderTest, TheEighthRunWinsOnceAndANewDealFollows) {
  Deal();
  ClearTable();
  FillSpaces();
  // Six full piles hold 78 cards, two runs short of the 104 that win.
  for (int d = 1; d <= 6; ++d) SetCards(game->Discard(d), FromKing(d % 4));
  frame.answering = true;
  SoundLog log;
  SetSoundOn(true);

  SetCards(game->Tableau(1), FromKing(Clubs));
  Drag(game->Tableau(1), 1, game->Discard(7));
  Pump();
  EXPECT_EQ(game->Discard(7).Count(), 13);
  // Seven runs make 91 cards, and 104 - 91 = 13. The Queens that fill the other columns do not
  // enter into it.
  EXPECT_EQ(game->CardsLeft(), 13);
  EXPECT_TRUE(frame.judgements.empty());

  SetCards(game->Tableau(1), FromKing(Hearts));
  Drag(game->Tableau(1), 1, game->Discard(8));
  // The win is known as soon as the eighth run lands, while the announcement waits until Pump
  // handles the messages.
  EXPECT_TRUE(game->IsWon());
  EXPECT_TRUE(modals.empty());
  Pump();

  ExpectWonOnce(log);

  // The new deal reuses the same game object, so the fixture's pointer still serves the checks
  // that follow.
  EXPECT_EQ(CurrentGame(), game);
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(game->Tableau(c).Count(), c <= 4 ? 6 : 5);
  EXPECT_EQ(game->Hand().Count(), 50);
  EXPECT_EQ(game->CardsLeft(), 104);
  ExpectBothPacks();
}

// Random presses, drags and clicks: after each the table still holds both packs, with
// every card where the game allows it.
TEST_F(SpiderTest, RandomPlayKeepsBothPacksOnTheTable) {
  Deal();
  // The seed is fixed and the standard defines the numbers this generator yields, so a failing
  // step comes up again on the next run.
  std::mt19937 random(11);
  // Gives a number from 0 to n - 1, so n must be greater than 0. Taking the remainder avoids the
  // standard distributions, whose results differ between libraries.
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 400; ++step) {
    SpiderTableauPile& from = game->Tableau(1 + below(10));
    // One step in ten clicks the hand and one in ten clicks a column; the others are drags. A step
    // that picks an empty column for a click or a drag does nothing.
    const int kind = below(10);
    if (kind == 0) {
      Click(TopOf(game->Hand()));
    } else if (kind == 1 && !from.IsEmpty()) {
      Click(TopOf(from));
    } else if (!from.IsEmpty()) {
      // Mostly the top of the one-suit run, so that some groups do move.
      int i = from.Count();
      while (i > 1 && from.CanDragRun(i - 1) && below(3) != 0) --i;
      // One drag in four starts at any card of the column, so that face-down cards and mixed
      // groups are tried as well and have to be refused.
      if (below(4) == 0) i = 1 + below(from.Count());
      // About one drag in six aims at a discard pile. The chosen column may be the one the card
      // came from, which must not lose a card either.
      Pile& to = below(6) == 0 ? static_cast<Pile&>(game->Discard(1 + below(8)))
                               : game->Tableau(1 + below(10));
      Drag(from, i, to);
    }
    Pump();
    // A click on the hand while a column is empty opens a popup, so the list is emptied instead of
    // growing over 400 steps.
    modals.clear();
    ExpectBothPacks();
    ExpectFacesWhereTheyBelong();
    // Stops at the first bad step, since a lost card would make every later check fail too and
    // hide where it happened.
    if (HasFailure()) FAIL() << "after step " << step;
  }
}

}  // namespace
}  // namespace kelto
