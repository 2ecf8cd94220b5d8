// What a hint offers when no win is known, and what Finish plays: the legal moves by what
// they do, and the moves that end a game with no choice left, on positions set up by hand.
#include "solver/hints.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cards/card_text.h"
#include "games/golf.h"
#include "games/klondike_base.h"
#include "games/solitaire.h"

namespace kelto {
namespace {

using solver::FinishingMoves;
using solver::HintOrder;
using solver::MoveWorth;
using solver::WorthOf;
using Klondike = KlondikeFamilyRules;

// Pile numbers in short form, so that the tables below read as layouts; columns are counted from 1
// here.
constexpr int T(int column) {
  return Klondike::TableauIndex(column);
}
constexpr int F(int number) {
  return Klondike::FoundationIndex(number);
}

// Starts from a position with no cards and fills just the piles named, so a test lists only what
// matters to it. A text that does not parse records a failure under that text and leaves its pile
// empty, and the test runs on.
Position Make(const GameRules& rules, const std::map<int, std::string>& piles) {
  Position p(rules.PileCount());
  for (const auto& [pile, text] : piles) {
    const std::optional<std::vector<Card>> cards = ParseCards(text);
    EXPECT_TRUE(cards.has_value()) << text;
    p.SetCards(pile, cards.value_or(std::vector<Card>{}));
  }
  return p;
}

// The face-up cards of suit from the Ace to the rank given, as a foundation holds them.
std::string SuitUpTo(char suit, int rank) {
  // A rank is the place in this string, counted from 0: 0 is the Ace, 10 the Jack and 12 the King.
  // SuitUpTo('C', 10) thus gives eleven cards, "AC+" to "JC+". The string is indexed unchecked, so
  // rank must not go above 12.
  static const std::string ranks = "A23456789TJQK";
  std::string text;
  for (int r = 0; r <= rank; ++r) {
    if (!text.empty()) text += ' ';
    text += ranks[static_cast<std::size_t>(r)];
    text += suit;
    text += '+';
  }
  return text;
}

TEST(HintsTest, MovesAreRankedByWhatTheyDo) {
  const GameRules& rules = TheSolitaireRules(0);
  struct Case {
    const char* why;
    std::map<int, std::string> piles;
    Move move;
    MoveWorth worth;
  };
  // Cards are written from the bottom of a pile up and a move's index counts from 1 in that order:
  // index 2 on "5C- 9H+" lifts the Nine alone and bares the 5C, while index 1 on "9H+" takes the
  // whole column. Two cases are near misses: the King fills one space as it leaves another, and
  // the card under the moved 9H is face up already.
  const std::vector<Case> cases = {
      {"an Ace goes home", {{T(1), "5C- AH+"}}, Move::Carry(T(1), 2, F(1)), MoveWorth::Home},
      {"a carry that lays a face-down card bare",
       {{T(1), "5C- 9H+"}, {T(2), "TS+"}},
       Move::Carry(T(1), 2, T(2)),
       MoveWorth::Turned},
      {"a face-down card turned where it lies", {{T(1), "5C-"}}, Move::Click(T(1), 1),
       MoveWorth::Turned},
      {"a column emptied", {{T(1), "9H+"}, {T(2), "TS+"}}, Move::Carry(T(1), 1, T(2)),
       MoveWorth::Space},
      {"a King moved from one space to another makes no space",
       {{T(1), "KH+"}},
       Move::Carry(T(1), 1, T(2)),
       MoveWorth::Carry},
      {"a card moved off a face-up card", {{T(1), "TC+ 9H+"}, {T(2), "TS+"}},
       Move::Carry(T(1), 2, T(2)), MoveWorth::Carry},
      {"three cards turned off the stock", {{Klondike::HandIndex, "5C- 6C- 7C-"}},
       Move::Click(Klondike::HandIndex, 3), MoveWorth::Click},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Position p = Make(rules, c.piles);
    // An illegal move would make the worth below meaningless; a failure here ends the whole test,
    // not just this case.
    ASSERT_TRUE(rules.IsLegal(p, c.move));
    EXPECT_EQ(WorthOf(rules, p, c.move), c.worth);
  }
  // In Golf the stock's card goes home too, but a card played from a column comes first.
  const GameRules& golf = TheGolfRules();
  // The 3D is one rank below the 4H on the foundation, and each click names the second card of its
  // pile, the top one.
  const Position p = Make(golf, {{GolfRules::StockIndex, "9S- 5C-"},
                                 {GolfRules::FoundationIndex, "4H+"},
                                 {GolfRules::ColumnIndex(1), "KD+ 3D+"}});
  EXPECT_EQ(WorthOf(golf, p, Move::Click(GolfRules::StockIndex, 2)), MoveWorth::Click);
  EXPECT_EQ(WorthOf(golf, p, Move::Click(GolfRules::ColumnIndex(1), 2)), MoveWorth::Home);
}

TEST(HintsTest, TheOrderHasEveryLegalMoveOnceBestFirstAndTheGivenMoveBeforeAll) {
  const GameRules& rules = TheSolitaireRules(0);
  // One position with moves of every kind: the AH goes home, the 9H onto the TS bares a face-down
  // card, the 8S onto the 9H bares nothing new, and the hand can be turned.
  const Position p = Make(rules, {{T(1), "AH+"},
                                  {T(2), "5C- 9H+"},
                                  {T(3), "TS+"},
                                  {T(4), "TC+ 8S+"},
                                  {Klondike::HandIndex, "2D- 3D- 4D-"}});
  const std::vector<Move> order = HintOrder(rules, p);
  std::vector<Move> legal = rules.LegalMoves(p);
  // The equal sizes and the count of one for each legal move together show that nothing is
  // missing, repeated or added.
  ASSERT_EQ(order.size(), legal.size());
  for (const Move& move : legal) EXPECT_EQ(std::count(order.begin(), order.end(), move), 1);
  // A smaller worth is a better one, so this leans on the order of MoveWorth's values; moves of
  // equal worth may stand in any order.
  for (std::size_t i = 1; i < order.size(); ++i) {
    EXPECT_LE(WorthOf(rules, p, order[i - 1]), WorthOf(rules, p, order[i])) << i;
  }
  EXPECT_EQ(WorthOf(rules, p, order.front()), MoveWorth::Home);
  EXPECT_EQ(order.back(), Move::Click(Klondike::HandIndex, 3));

  // The 8S onto the 9H is a plain carry, which by worth alone comes after the Ace's move home. The
  // unchanged size shows it was brought forward, not added a second time.
  const Move given = Move::Carry(T(4), 2, T(2));
  const std::vector<Move> led = HintOrder(rules, p, given);
  ASSERT_EQ(led.size(), order.size());
  EXPECT_EQ(led.front(), given);
}

TEST(HintsTest, FinishPlaysHomeOnlyWhereNoChoiceIsLeft) {
  const GameRules& rules = TheSolitaireRules(0);
  // Eleven cards of each suit are home, 44 in all, so each case has to lay out the eight Queens
  // and Kings.
  const std::map<int, std::string> jacksHome = {{F(1), SuitUpTo('C', 10)},
                                                {F(2), SuitUpTo('D', 10)},
                                                {F(3), SuitUpTo('H', 10)},
                                                {F(4), SuitUpTo('S', 10)}};
  struct Case {
    const char* why;
    std::map<int, std::string> piles;
    // How many moves Finish takes; 0 for none.
    std::size_t moves;
  };
  // In the first case the four Queens go home, then the four Kings: 8 moves. In the last, six
  // cards can go home, which leaves the KC on its Queen beside six empty columns.
  const std::vector<Case> cases = {
      {"every card face up, each free to go home in turn",
       {{T(1), "KC+ QD+"}, {T(2), "KD+ QC+"}, {T(3), "KH+ QS+"}, {T(4), "KS+ QH+"}},
       8},
      {"the one card left in the stock is turned, the only move there is, then goes home",
       {{T(1), "KC+ QD+"}, {T(2), "KD+ QC+"}, {T(3), "QS+"}, {T(4), "KS+ QH+"},
        {Klondike::HandIndex, "KH-"}},
       8 + 1},
      {"a face-down card with a choice beside it: a King may go to a space",
       {{T(1), "QC- KD+"}, {T(2), "KC+ QD+"}, {T(3), "KH+ QS+"}, {T(4), "KS+ QH+"}},
       0},
      {"a King on the Queen of its suit, to be moved to one of six spaces first",
       {{T(1), "QC+ KC+"}, {T(2), "KD+ QD+"}, {T(3), "KH+ QS+"}, {T(4), "KS+ QH+"}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::map<int, std::string> piles = jacksHome;
    // Inserting keeps an entry that is already there, so a case cannot replace one of the
    // foundations above.
    piles.insert(c.piles.begin(), c.piles.end());
    const Position p = Make(rules, piles);
    const std::optional<std::vector<Move>> moves = FinishingMoves(rules, p);
    if (c.moves == 0) {
      EXPECT_FALSE(moves.has_value());
      continue;
    }
    ASSERT_TRUE(moves.has_value());
    EXPECT_EQ(moves->size(), c.moves);
    // The right number of moves could still be the wrong moves, so they are played in order on a
    // copy, and the end must be a win.
    Position q = p;
    for (const Move& move : *moves) ASSERT_TRUE(rules.Apply(q, move));
    EXPECT_EQ(rules.Judge(q), Judgement::Won);
  }
  // Nothing is left to finish in a won game.
  Position won = Make(rules, {{F(1), SuitUpTo('C', 12)},
                              {F(2), SuitUpTo('D', 12)},
                              {F(3), SuitUpTo('H', 12)},
                              {F(4), SuitUpTo('S', 12)}});
  // Makes sure the position really counts as won, so that the missing value below is down to that;
  // the answer is no value, not an empty list.
  EXPECT_EQ(rules.Judge(won), Judgement::Won);
  EXPECT_FALSE(FinishingMoves(rules, won).has_value());
}

}  // namespace
}  // namespace kelto
