// Each game's rules on positions set up by hand: which moves they allow, and the position
// each move leads to with what the game then does by itself. A table of cases per game,
// the reason on each row.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cards/card_text.h"
#include "engine/game_rules.h"
#include "games/gaps.h"
#include "games/golf.h"
#include "games/klondike.h"
#include "games/pyramid.h"
#include "games/solitaire.h"
#include "games/spider.h"
#include "games/yukon.h"

namespace kelto {
namespace {

// Piles by index, each with its cards as text ("5H+ KS-"); the others empty.
using Piles = std::map<int, std::string>;

// Unreadable text fails the test with the text in the message but does not stop it: the caller
// goes on with an empty list, so later failures in the same case may only follow from this one.
std::vector<Card> Cards(const std::string& text) {
  const std::optional<std::vector<Card>> cards = ParseCards(text);
  EXPECT_TRUE(cards.has_value()) << text;
  return cards.value_or(std::vector<Card>{});
}

// Piles not named stay empty, and the values given replace the whole list, so their order is the
// index that Value and SetValue use. No run start is set here; a test that depends on one sets it
// afterwards.
Position Make(const GameRules& rules, const Piles& piles, std::vector<NamedValue> values = {}) {
  Position p(rules.PileCount());
  for (const auto& [pile, text] : piles) p.SetCards(pile, Cards(text));
  p.Values() = std::move(values);
  return p;
}

// Cards gives a view into the position, which is copied into a vector for CardsText. An empty pile
// gives the empty text that the cases expect for it.
std::string Text(const Position& p, int pile) {
  const std::span<const Card> cards = p.Cards(pile);
  return CardsText(std::vector<Card>(cards.begin(), cards.end()));
}

// One move on a position: whether the rules allow it, and what the piles named then hold.
struct Case {
  // Shown by SCOPED_TRACE with any failure of the row, so it is what identifies the case in the
  // test's output.
  const char* why;
  Piles before;
  // Carry takes the pile, the place of the lowest card to lift, counted from 1 at the bottom, and
  // the target. On "KS- 9H+ 8C+ 7D+" a Carry from place 3 lifts 8C and 7D. Click takes the pile
  // and the place of the card clicked, with 0 for a pile that is empty.
  Move move;
  bool legal;
  Piles after;  // only the piles that are checked
};

// Builds a new position for each case, so no row depends on an earlier one. IsLegal and Apply must
// give the same answer, and a refused move must leave the position equal to its copy, with nothing
// half done. After a legal move only the piles listed in the row are compared; a change in another
// pile goes unnoticed unless the row names it.
void Check(const GameRules& rules, const std::vector<Case>& cases,
           std::vector<NamedValue> values = {}) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Position p = Make(rules, c.before, values);
    const Position before = p;
    EXPECT_EQ(rules.IsLegal(p, c.move), c.legal);
    EXPECT_EQ(rules.Apply(p, c.move), c.legal);
    if (!c.legal) {
      EXPECT_EQ(p, before);
      continue;
    }
    for (const auto& [pile, text] : c.after) EXPECT_EQ(Text(p, pile), text) << "pile " << pile;
  }
}

using Klondike = KlondikeFamilyRules;
// Columns are numbered from 1, as on the table; the rules turn the number into a pile index.
constexpr int T(int column) {
  return Klondike::TableauIndex(column);
}
constexpr int F(int number) {
  return Klondike::FoundationIndex(number);
}

// The moves of the game with variation 0, where a click on the hand turns three cards, followed by
// one case of the variation that turns a single card.
TEST(GameRulesTest, SolitaireMovesAnyFaceUpCardWithWhatLiesOnItAndTurnsThreeAtATime) {
  const GameRules& rules = TheSolitaireRules(0);
  // Text runs from the bottom card to the top one. Turning three off "2C- 3D- 4H- 5S-" takes 5S
  // first, so it lies lowest on the waste and 3D ends on top. Taking the waste back reverses it
  // again, "5S+ 4H+ 3D+" becoming "3D- 4H- 5S-", so the next turn brings the cards in the same
  // order. An Ace turned up on a tableau stays there, unlike in Klondike. With all foundations
  // empty a double click picks the fourth, while a carry goes to the one it names.
  Check(rules,
        {
            {"a partial run moves",
             {{T(1), "KS- 9H+ 8C+ 7D+"}, {T(2), "9D+"}},
             Move::Carry(T(1), 3, T(2)),
             true,
             {{T(1), "KS- 9H+"}, {T(2), "9D+ 8C+ 7D+"}}},
            {"not onto the same colour",
             {{T(1), "8C+"}, {T(2), "9S+"}},
             Move::Carry(T(1), 1, T(2)),
             false,
             {}},
            {"a face-down card does not lift",
             {{T(1), "8H- 7C+"}, {T(2), "9S+"}},
             Move::Carry(T(1), 1, T(2)),
             false,
             {}},
            {"a space takes a King only", {{T(1), "QH+"}}, Move::Carry(T(1), 1, T(2)), false, {}},
            {"a space takes a run headed by a King",
             {{T(1), "5C- KH+ QS+"}},
             Move::Carry(T(1), 2, T(2)),
             true,
             {{T(2), "KH+ QS+"}}},
            {"a foundation takes one card at a time",
             {{T(1), "2H+ AH+"}},
             Move::Carry(T(1), 1, F(1)),
             false,
             {}},
            {"an Ace goes home",
             {{T(1), "2H+ AH+"}},
             Move::Carry(T(1), 2, F(1)),
             true,
             {{F(1), "AH+"}}},
            {"a double click sends the top card to the last foundation that takes it",
             {{Klondike::WasteIndex, "AD+"}},
             Move::Click(Klondike::WasteIndex, 1),
             true,
             {{F(4), "AD+"}, {Klondike::WasteIndex, ""}}},
            {"in suit only", {{F(2), "AS+"}, {T(1), "2C+"}}, Move::Carry(T(1), 1, F(2)), false, {}},
            {"the hand turns three cards onto the waste, the last on top",
             {{Klondike::HandIndex, "2C- 3D- 4H- 5S-"}},
             Move::Click(Klondike::HandIndex, 4),
             true,
             {{Klondike::HandIndex, "2C-"}, {Klondike::WasteIndex, "5S+ 4H+ 3D+"}}},
            {"the empty hand takes the waste back, turned over",
             {{Klondike::WasteIndex, "5S+ 4H+ 3D+"}},
             Move::Click(Klondike::HandIndex, 0),
             true,
             {{Klondike::HandIndex, "3D- 4H- 5S-"}, {Klondike::WasteIndex, ""}}},
            {"nothing to take back", {}, Move::Click(Klondike::HandIndex, 0), false, {}},
            {"no card is dragged off the hand",
             {{Klondike::HandIndex, "5S+"}},
             Move::Carry(Klondike::HandIndex, 1, Klondike::WasteIndex),
             false,
             {}},
            {"a click turns a face-down top card, and an Ace stays",
             {{T(3), "AC-"}},
             Move::Click(T(3), 1),
             true,
             {{T(3), "AC+"}}},
            {"a foundation's card goes back to a tableau",
             {{F(1), "AH+ 2H+"}, {T(1), "3S+"}},
             Move::Carry(F(1), 2, T(1)),
             true,
             {{T(1), "3S+ 2H+"}}},
        });
  // Deal Singles turns one card a click.
  Check(TheSolitaireRules(SolitaireGame::DealSingles),
        {{"one card a turn",
          {{Klondike::HandIndex, "2C- 3D-"}},
          Move::Click(Klondike::HandIndex, 2),
          true,
          {{Klondike::HandIndex, "2C-"}, {Klondike::WasteIndex, "3D+"}}}});
}

// A run lifts only from a card marked as a run start, or as the top card alone. The first half
// works on one position step by step, because the mark is not part of the card text; the table of
// cases after it needs no marks.
TEST(GameRulesTest, KlondikeMovesRunsFromWhereACardWasTurnedUpAndSendsAcesHome) {
  const GameRules& rules = TheKlondikeRules();
  // Tableau 1: a black Nine turned up (its run flag), then a red Eight and a black Seven
  // put on it.
  Position p =
      Make(rules, {{T(1), "QD- 9S+ 8H+ 7C+"}, {T(2), "TD+"}, {T(3), "9C+"}, {T(4), "8D+"}});
  // Place 2 counted from the bottom is the Nine of spades; the Queen under it is face down.
  p.SetRunStart(T(1), 2, true);
  EXPECT_TRUE(rules.IsLegal(p, Move::Carry(T(1), 2, T(2)))) << "the run from the Nine";
  // A red Eight on a black Nine fits by colour and rank, so the refusal comes from the missing run
  // start and not from the target.
  EXPECT_FALSE(rules.IsLegal(p, Move::Carry(T(1), 3, T(3)))) << "not from the Eight";
  // The top card needs no mark of its own: it moves although only the Nine has one.
  EXPECT_TRUE(rules.IsLegal(p, Move::Carry(T(1), 4, T(4)))) << "the Seven alone";
  // The moved cards carry no flag: they were put there, not turned up.
  rules.Apply(p, Move::Carry(T(1), 2, T(2)));
  // The Nine now lies at place 2 of its new column, on the Ten; its mark did not travel with it.
  EXPECT_FALSE(p.RunStart(T(2), 2));
  EXPECT_FALSE(rules.IsLegal(p, Move::Carry(T(2), 2, T(3))));

  // An Ace is sent home as part of the move that turns it, so the Ace is already on the fourth
  // foundation when Apply returns. The card uncovered by this stays face down: 5C and 7C are still
  // turned down afterwards. A face-up card in the hand reaches the waste by a click or by a drag,
  // while the same drag from a tableau is refused, and a click on the empty hand does not bring
  // the waste back.
  Check(rules, {
                   {"an Ace turned up in the hand goes home, to the last empty foundation",
                    {{Klondike::HandIndex, "5C- AH-"}},
                    Move::Click(Klondike::HandIndex, 2),
                    true,
                    {{Klondike::HandIndex, "5C-"}, {F(4), "AH+"}}},
                   {"an Ace turned up on a tableau goes home",
                    {{T(5), "7C- AS-"}},
                    Move::Click(T(5), 2),
                    true,
                    {{T(5), "7C-"}, {F(4), "AS+"}}},
                   {"a face-up hand card goes to the waste by a click",
                    {{Klondike::HandIndex, "5C- 7H+"}},
                    Move::Click(Klondike::HandIndex, 2),
                    true,
                    {{Klondike::HandIndex, "5C-"}, {Klondike::WasteIndex, "7H+"}}},
                   {"or by a drag",
                    {{Klondike::HandIndex, "5C- 7H+"}},
                    Move::Carry(Klondike::HandIndex, 2, Klondike::WasteIndex),
                    true,
                    {{Klondike::WasteIndex, "7H+"}}},
                   {"the waste takes cards from the hand only",
                    {{T(1), "7H+"}},
                    Move::Carry(T(1), 1, Klondike::WasteIndex),
                    false,
                    {}},
                   {"no redeal",
                    {{Klondike::WasteIndex, "7H+"}},
                    Move::Click(Klondike::HandIndex, 0),
                    false,
                    {}},
               });
}

// Only the card carried has to fit its target; those lying on it are not looked at, in contrast to
// games that lift ordered runs.
TEST(GameRulesTest, YukonMovesAnyFaceUpCardWithWhateverLiesOnIt) {
  const GameRules& rules = TheYukonRules();
  const int t1 = YukonRules::TableauIndex(1);
  const int t2 = YukonRules::TableauIndex(2);
  // In the first case the red Nine fits the black Ten, and 2D and KS go along although neither
  // continues the sequence. In the second the Nine of spades has the right rank for the Ten of
  // spades but the same colour, so it is refused. A King takes an empty column together with the
  // 5D on it.
  Check(rules, {
                   {"cards out of sequence go with the one carried",
                    {{t1, "3C- 9H+ 2D+ KS+"}, {t2, "TS+"}},
                    Move::Carry(t1, 2, t2),
                    true,
                    {{t1, "3C-"}, {t2, "TS+ 9H+ 2D+ KS+"}}},
                   {"the carried card must fit",
                    {{t1, "9S+ 2D+"}, {t2, "TS+"}},
                    Move::Carry(t1, 1, t2),
                    false,
                    {}},
                   {"a space takes a King with what lies on it",
                    {{t1, "3C- KH+ 5D+"}},
                    Move::Carry(t1, 2, t2),
                    true,
                    {{t2, "KH+ 5D+"}}},
                   {"a double click sends a card home",
                    {{t1, "AC+"}},
                    Move::Click(t1, 1),
                    true,
                    {{YukonRules::FoundationIndex(4), "AC+"}}},
               });
}

// Columns and the stock are both played by a click on their top card, and the target is always the
// one foundation, so a drag is refused even where the card would fit.
TEST(GameRulesTest, GolfPlaysByClicksOneRankUpOrDown) {
  const GameRules& rules = TheGolfRules();
  const int c1 = GolfRules::ColumnIndex(1);
  const int stock = GolfRules::StockIndex;
  const int home = GolfRules::FoundationIndex;
  // Ranks do not wrap round: a King is refused on an Ace. A King also ends the sequence, so the
  // Queen is refused on it although she is one rank below. The stock ignores ranks altogether,
  // which is how 9C can go on that King and play can continue.
  Check(
      rules,
      {
          {"one rank below",
           {{c1, "2C+ 4H+"}, {home, "5S+"}},
           Move::Click(c1, 2),
           true,
           {{c1, "2C+"}, {home, "5S+ 4H+"}}},
          {"the same rank does not fit",
           {{c1, "5H+"}, {home, "5S+"}},
           Move::Click(c1, 1),
           false,
           {}},
          {"nothing on a King", {{c1, "QH+"}, {home, "KS+"}}, Move::Click(c1, 1), false, {}},
          {"no King on an Ace", {{c1, "KH+"}, {home, "AS+"}}, Move::Click(c1, 1), false, {}},
          {"the stock's card goes on whatever lies there, face up",
           {{stock, "7D- 9C-"}, {home, "KS+"}},
           Move::Click(stock, 2),
           true,
           {{stock, "7D-"}, {home, "KS+ 9C+"}}},
          {"nothing is dragged", {{c1, "4H+"}, {home, "5S+"}}, Move::Carry(c1, 1, home), false, {}},
      });
  // Over once the stock is empty and no column's card fits.
  EXPECT_EQ(rules.Judge(Make(rules, {{c1, "9H+"}, {home, "5S+"}})), Judgement::Over);
  // The Four fits the Five, so a move is left although the stock is empty.
  EXPECT_EQ(rules.Judge(Make(rules, {{c1, "4H+"}, {home, "5S+"}})), Judgement::Playing);
  // Nothing fits here, but a card left in the stock is still a move, and that keeps the game from
  // being over.
  EXPECT_EQ(rules.Judge(Make(rules, {{c1, "9H+"}, {stock, "2C-"}, {home, "5S+"}})),
            Judgement::Playing);
}

// Kings count 13 and go alone; other cards go in pairs that add up to 13, such as a Queen with an
// Ace or an Eight with a Five.
TEST(GameRulesTest, PyramidDiscardsPairsOfThirteenAndKingsFromUncoveredPlaces) {
  const GameRules& rules = ThePyramidRules();
  // Places are numbered from 1 at the top of the pyramid. Place 1 is covered as long as place 2 or
  // place 3 holds a card, while 22, 23 and 28 in the cases below are free.
  const auto place = [](int n) { return PyramidRules::LayoutIndex(n); };
  const int hand = PyramidRules::HandIndex;
  const int waste = PyramidRules::WasteIndex;
  const int discard = PyramidRules::DiscardIndex;
  // The discard pile shows the order of a pair: the card that moved lies under the one it was put
  // on, as in "QH+ AC+". Clicking 8C in the hand sends it to the waste, where it meets 5D, and
  // both are discarded within the same move. A King turned up in the hand is likewise gone when
  // the move ends. Elsewhere a King is removed by a click and is not to be lifted, even towards
  // the discard pile.
  Check(rules,
        {
            {"a Queen on an uncovered Ace: both go, the dropped card first",
             {{place(22), "QH+"}, {place(23), "AC+"}},
             Move::Carry(place(22), 1, place(23)),
             true,
             {{place(22), ""}, {place(23), ""}, {discard, "QH+ AC+"}}},
            {"a Queen on a Two does not make 13",
             {{place(22), "QH+"}, {place(23), "2C+"}},
             Move::Carry(place(22), 1, place(23)),
             false,
             {}},
            {"not onto a covered card",
             {{place(1), "AC+"}, {place(2), "5D+"}, {hand, "QH+"}},
             Move::Carry(hand, 1, place(1)),
             false,
             {}},
            {"once both cards below are gone it is free",
             {{place(1), "AC+"}, {hand, "QH+"}},
             Move::Carry(hand, 1, place(1)),
             true,
             {{place(1), ""}, {discard, "QH+ AC+"}}},
            {"a covered card does not lift",
             {{place(1), "AC+"}, {place(3), "QH+"}},
             Move::Carry(place(1), 1, place(3)),
             false,
             {}},
            {"an uncovered King goes by a click",
             {{place(28), "KD+"}},
             Move::Click(place(28), 1),
             true,
             {{discard, "KD+"}}},
            {"a King does not lift",
             {{place(28), "KD+"}},
             Move::Carry(place(28), 1, discard),
             false,
             {}},
            {"a King turned up in the hand goes by itself",
             {{hand, "5C- KS-"}},
             Move::Click(hand, 2),
             true,
             {{hand, "5C-"}, {discard, "KS+"}}},
            {"the hand's face-up card goes to the waste and pairs there",
             {{hand, "8C+"}, {waste, "5D+"}},
             Move::Click(hand, 1),
             true,
             {{waste, ""}, {discard, "8C+ 5D+"}}},
            {"the waste takes cards from the hand only",
             {{place(28), "8C+"}},
             Move::Carry(place(28), 1, waste),
             false,
             {}},
            {"the empty hand has no redeal", {{waste, "8C+"}}, Move::Click(hand, 0), false, {}},
        });
}

// A gap takes the card that follows its left neighbour in suit, a gap at the start of a row takes
// a Two, and a gap after a King takes nothing. The single redeal follows from the last rule, once
// it holds for every gap.
TEST(GameRulesTest, GapsFillsAGapWithTheNextCardInSuitAndRedealsOnceWhenBlocked) {
  const GameRules& rules = TheGapsRules();
  // Goes in two steps, from row and column to a position number and from that to a pile index,
  // since the piles also include one for the cards out of play.
  const auto at = [](int row, int column) {
    return GapsRules::PositionIndex(GapsPosition(row, column));
  };
  const std::vector<NamedValue> redeal{{"RedealsLeft", 1}};
  // The boards are nearly empty, so row starts stay open in each case. Those gaps could still take
  // a Two, which keeps the board from being blocked and the redeal from moving the cards that are
  // compared.
  Check(rules,
        {
            {"the next card in suit",
             {{at(1, 1), "5H+"}, {at(2, 4), "6H+"}},
             Move::Carry(at(2, 4), 1, at(1, 2)),
             true,
             {{at(1, 2), "6H+"}, {at(2, 4), ""}}},
            {"another suit does not fit",
             {{at(1, 1), "5H+"}, {at(2, 4), "6S+"}},
             Move::Carry(at(2, 4), 1, at(1, 2)),
             false,
             {}},
            {"a row start takes any Two",
             {{at(2, 4), "2S+"}},
             Move::Carry(at(2, 4), 1, at(1, 1)),
             true,
             {{at(1, 1), "2S+"}}},
            {"nothing after a King",
             {{at(1, 1), "KH+"}, {at(2, 4), "2S+"}},
             Move::Carry(at(2, 4), 1, at(1, 2)),
             false,
             {}},
            {"nothing onto a card",
             {{at(1, 1), "5H+"}, {at(1, 2), "9C+"}, {at(2, 4), "6H+"}},
             Move::Carry(at(2, 4), 1, at(1, 2)),
             false,
             {}},
        },
        redeal);

  // Judged blocked while every gap lies right of a King, over once no redeal is left.
  Position blocked = Make(
      rules, {{at(1, 1), "KH+"}, {at(2, 1), "KS+"}, {at(3, 1), "KD+"}, {at(4, 1), "KC+"}}, redeal);
  // Fills each row from column 3 on, so that its one gap is column 2, directly after the King. The
  // same card stands in all these places, since for this judgement it matters only that they are
  // taken.
  for (int row = 1; row <= 4; ++row) {
    for (int column = 3; column <= GapsColumns; ++column)
      blocked.SetCards(at(row, column), Cards("9C+"));
  }
  EXPECT_EQ(rules.Judge(blocked), Judgement::Blocked);
  // Value 0 is RedealsLeft, the only entry in the list. With it spent, the same board turns from
  // blocked to over.
  blocked.SetValue(0, 0);
  EXPECT_EQ(rules.Judge(blocked), Judgement::Over);
}

// A whole board where carrying the Three of hearts into the gap after the Two leaves
// every gap right of a King: the move ends in the one redeal.
Position AlmostBlockedGaps(std::uint32_t deal) {
  const auto at = [](int row, int column) {
    return GapsRules::PositionIndex(GapsPosition(row, column));
  };
  // The Aces are out of play, which leaves 48 cards for the 52 places and therefore four gaps.
  Position p(GapsRules::Piles);
  p.SetCards(GapsRules::OutOfPlayIndex, Cards("AC+ AD+ AH+ AS+"));
  // Ranks count from 0 for the Ace, so 1 is the Two and 2 the Three. The Three of hearts stands
  // right after the King of spades in row 4; once it has gone to row 1, the gap it leaves lies
  // right of a King, as do the three gaps at the ends of rows 1 to 3.
  std::map<int, Card> placed{
      {at(1, 1), FaceUp(MakeCard(1, Hearts))},       {at(4, 6), FaceUp(MakeCard(2, Hearts))},
      {at(4, 5), FaceUp(MakeCard(King, Spades))},    {at(1, 12), FaceUp(MakeCard(King, Hearts))},
      {at(2, 12), FaceUp(MakeCard(King, Diamonds))}, {at(3, 12), FaceUp(MakeCard(King, Clubs))}};
  // The first of these, after the Two of hearts, is the only one that can still be filled.
  const std::vector<int> gaps{at(1, 2), at(1, 13), at(2, 13), at(3, 13)};
  // Collects the cards not placed by hand. The loop leaves out the Aces, which are out of play,
  // and the Kings, which are all placed: 11 ranks in 4 suits make 44, less the Two and Three of
  // hearts, 42.
  std::vector<Card> rest;
  for (int rank = 1; rank < King; ++rank) {
    for (int suit = Clubs; suit <= Spades; ++suit) {
      const Card card = FaceUp(MakeCard(rank, suit));
      bool used = false;
      for (const auto& [pile, c] : placed) used = used || c == card;
      if (!used) rest.push_back(card);
    }
  }
  std::size_t next = 0;
  for (int position = 1; position <= GapsPositions; ++position) {
    const int pile = GapsRules::PositionIndex(position);
    // A gap is passed over before a card is taken from rest. The places that remain after 4 gaps
    // and 6 placed cards are 42, just as many as rest holds, so next never runs past its end.
    if (std::find(gaps.begin(), gaps.end(), pile) != gaps.end()) continue;
    const auto it = placed.find(pile);
    p.SetCards(pile, std::vector<Card>{it != placed.end() ? it->second : rest[next++]});
  }
  p.Values() = {{"RedealsLeft", 1}};
  // The redeal draws its order from the deal number, so two boards alike but for this number are
  // redealt differently.
  p.SetDeal(deal);
  return p;
}

// Plays the one move that blocks the board and checks what Apply has then done by itself: spent
// the redeal, kept the runs in place and laid the other cards out anew.
TEST(GameRulesTest, AMoveThatBlocksGapsEndsInItsRedeal) {
  const GameRules& rules = TheGapsRules();
  const auto at = [](int row, int column) {
    return GapsRules::PositionIndex(GapsPosition(row, column));
  };
  const Position before = AlmostBlockedGaps(7);
  // Guards the hand-built board: if a card were missing or doubled, or the board blocked already,
  // the checks after the move would prove nothing about it.
  ASSERT_TRUE(rules.IsPossible(before));
  ASSERT_EQ(rules.Judge(before), Judgement::Playing);
  const Move move = Move::Carry(at(4, 6), 1, at(1, 2));
  Position after = before;
  ASSERT_TRUE(rules.Apply(after, move));
  EXPECT_TRUE(rules.IsPossible(after));
  EXPECT_EQ(after.Value(0), 0) << "the redeal is spent";
  // Every row keeps its run in place with a gap right after it.
  Position moved = before;
  // Moves the card without the rules, so no redeal follows. This gives the board as it stood when
  // the redeal began, and the runs have to be measured there because the redealt board may by
  // chance continue one.
  moved.MoveCards(at(4, 6), 1, at(1, 2));
  const GapsBoard board = GapsRules::BoardOf(moved);
  for (int row = 1; row <= GapsRows; ++row) {
    // Row 1 begins with the Two and Three of hearts after the move, so both must still be there
    // and the gap follows them. A row with no run in place has 0 here, the inner loop does
    // nothing, and its gap is expected in column 1.
    const int run = RunInPlace(board, row);
    for (int column = 1; column <= run; ++column) {
      EXPECT_EQ(after.Cards(at(row, column)).size(), 1u);
      EXPECT_EQ(after.Top(at(row, column)), moved.Top(at(row, column))) << row << ',' << column;
    }
    EXPECT_TRUE(after.IsEmpty(at(row, run + 1))) << "row " << row;
  }
  // The same deal redeals alike; another deal otherwise.
  Position again = before;
  rules.Apply(again, move);
  EXPECT_EQ(again, after);
  Position other = AlmostBlockedGaps(8);
  rules.Apply(other, move);
  EXPECT_NE(other.AllCards().size(), 0u);
  // This form of std::equal reads as many cards from the second range as the first one has, which
  // holds because both boards are made of the same pack.
  EXPECT_FALSE(
      std::equal(other.AllCards().begin(), other.AllCards().end(), after.AllCards().begin()));
}

// Checks the order by itself, without a board: the same cards and deal number give the same order
// each time.
TEST(GameRulesTest, GapsRedealsTheSameDealAlike) {
  std::vector<Card> gathered;
  // The Two to the Seven of hearts, added in rising order, so the list is already sorted and can
  // be compared with the sorted result below.
  for (int rank = 1; rank <= 6; ++rank) gathered.push_back(MakeCard(rank, Hearts));
  EXPECT_EQ(RedealOrder(gathered, 7), RedealOrder(gathered, 7));
  // Two deals could share an order by chance; these two numbers give different ones.
  EXPECT_NE(RedealOrder(gathered, 7), RedealOrder(gathered, 8));
  std::vector<Card> sorted = RedealOrder(gathered, 7);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, gathered) << "the same cards, only their order changes";
}

// Building down ignores suit, but lifting more than one card needs a run in a single suit, and a
// discard pile takes nothing short of all 13 cards from King to Ace.
TEST(GameRulesTest, SpiderMovesRunsInOneSuitAndDiscardsWholeSuits) {
  const GameRules& rules = TheSpiderRules();
  const auto t = [](int column) { return SpiderRules::TableauIndex(column); };
  const int hand = SpiderRules::HandIndex;
  const int d1 = SpiderRules::DiscardIndex(1);
  const std::string wholeSuit = "KS+ QS+ JS+ TS+ 9S+ 8S+ 7S+ 6S+ 5S+ 4S+ 3S+ 2S+ AS+";
  // One card on each of the ten columns, since a row is dealt only when none is empty. The Nines
  // are red, so the cards dealt onto them do not form a run in suit.
  Piles full;
  for (int column = 1; column <= 10; ++column) full[t(column)] = "9D+";
  Piles dealable = full;
  // Ten cards, one for each column, the last being the top: JC is dealt to column 1 and 2C, at the
  // bottom, to column 10.
  dealable[hand] = "2C- 3C- 4C- 5C- 6C- 7C- 8C- 9C- TC- JC-";
  Piles blockedDeal = dealable;
  // Differs from the board that can be dealt in this column alone, so the refusal has no other
  // cause.
  blockedDeal[t(4)] = "";
  // In the second case the Nine of hearts would fit the Ten, but the Eight on it is a club, so the
  // three do not lift together. Ranks do not wrap round, which keeps a King off an Ace. The whole
  // suit is carried from place 2 and leaves 4H face down, to be turned by a click as in the last
  // case. Without its Ace the same run of twelve is refused by the discard pile.
  Check(rules, {
                   {"a run in one suit moves",
                    {{t(1), "4H- 9C+ 8C+ 7C+"}, {t(2), "TD+"}},
                    Move::Carry(t(1), 2, t(2)),
                    true,
                    {{t(2), "TD+ 9C+ 8C+ 7C+"}}},
                   {"not across a change of suit",
                    {{t(1), "9H+ 8C+ 7C+"}, {t(2), "TD+"}},
                    Move::Carry(t(1), 1, t(2)),
                    false,
                    {}},
                   {"down regardless of suit",
                    {{t(1), "8C+"}, {t(2), "9H+"}},
                    Move::Carry(t(1), 1, t(2)),
                    true,
                    {{t(2), "9H+ 8C+"}}},
                   {"nothing on an Ace",
                    {{t(1), "KC+"}, {t(2), "AH+"}},
                    Move::Carry(t(1), 1, t(2)),
                    false,
                    {}},
                   {"a space takes any card",
                    {{t(1), "5C+"}},
                    Move::Carry(t(1), 1, t(2)),
                    true,
                    {{t(2), "5C+"}}},
                   {"a whole suit goes to a discard pile",
                    {{t(1), "4H- " + wholeSuit}},
                    Move::Carry(t(1), 2, d1),
                    true,
                    {{t(1), "4H-"}, {d1, wholeSuit}}},
                   {"King to Two is no whole suit",
                    {{t(1), "KS+ QS+ JS+ TS+ 9S+ 8S+ 7S+ 6S+ 5S+ 4S+ 3S+ 2S+"}},
                    Move::Carry(t(1), 1, d1),
                    false,
                    {}},
                   {"a row is dealt, one card face up on each column",
                    dealable,
                    Move::Click(hand, 10),
                    true,
                    {{hand, ""}, {t(1), "9D+ JC+"}, {t(10), "9D+ 2C+"}}},
                   {"not while a column is empty", blockedDeal, Move::Click(hand, 10), false, {}},
                   {"a click turns a face-down top card",
                    {{t(1), "5C-"}},
                    Move::Click(t(1), 1),
                    true,
                    {{t(1), "5C+"}}},
               });
}

}  // namespace
}  // namespace kelto
