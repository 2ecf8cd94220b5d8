#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "cards/random.h"
#include "engine/catalogue.h"
#include "games/gaps.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

using testing::GameTest;

// A board from four rows of thirteen cards, ".." for a gap.
GapsBoard BoardOf(const std::vector<std::string>& rows) {
  GapsBoard board;
  int position = 1;
  for (const std::string& row : rows) {
    std::size_t at = 0;
    while (at < row.size() && position <= GapsPositions) {
      const std::size_t end = std::min(row.find(' ', at), row.size());
      const Card card = ParseCard(row.substr(at, end - at)).value();
      board.Set(position++, static_cast<std::uint8_t>(FaceKeyOf(card)));
      at = end + 1;
    }
  }
  return board;
}

// Rows with a gap somewhere in each, none of them after a King.
const std::vector<std::string> OpenRows = {
    "2C+ 3C+ 4C+ .. 8D+ TS+ TH+ 8C+ 4S+ 6H+ QD+ 2H+ KD+",
    "2D+ 3D+ 6C+ .. JC+ QS+ JS+ TD+ 9H+ 8H+ 7C+ QC+ TC+",
    ".. KH+ 5C+ KC+ 5D+ 5S+ 9C+ QH+ 4H+ 2S+ 9S+ 3S+ 3H+",
    "KS+ 7S+ 6D+ 7D+ 8S+ JD+ 4D+ 5H+ 9D+ JH+ 7H+ 6S+ ..",
};

// Three gaps after Kings; the fourth, after the Six of Spades, takes only the Seven of
// Spades, whose place right of a King then makes the fourth such gap. Row 1 is in place.
const std::vector<std::string> OneMoveFromBlocked = {
    "2C+ 3C+ 4C+ 5C+ 6C+ 7C+ 8C+ 9C+ TC+ JC+ QC+ KC+ ..",
    "2D+ 3D+ KH+ .. QD+ TH+ 5S+ 4D+ 4S+ TS+ 2S+ 9D+ 2H+",
    "KD+ .. 7D+ 9H+ 3H+ 7H+ 5H+ 3S+ JD+ 8D+ 8H+ JS+ TD+",
    "KS+ 7S+ 5D+ 8S+ QS+ JH+ QH+ 4H+ 6D+ 9S+ 6H+ 6S+ ..",
};

TEST(GapsRules, WhatAGapTakes) {
  // A board for the rules alone: cards may repeat.
  const GapsBoard board = BoardOf({
      ".. 6H+ .. 6S+ .. KD+ .. .. 5C+ 6C+ 7C+ 8C+ 9C+",
      "2D+ .. 3D+ 4D+ 5D+ 6D+ 7D+ 8D+ 9D+ TD+ JD+ QD+ KD+",
      "2S+ 3S+ 4S+ 5S+ 6S+ 7S+ 8S+ 9S+ TS+ JS+ QS+ KS+ ..",
      "2H+ 3H+ 4H+ 5H+ 6H+ 7H+ 8H+ 9H+ TH+ JH+ QH+ KH+ 2C+",
  });
  struct Case {
    int position;
    const char* card;
    bool fits;
    const char* why;
  };
  const Case cases[] = {
      {1, "2C+", true, "any Two at a row start"},
      {1, "2S+", true, "any Two at a row start"},
      {1, "3C+", false, "only a Two at a row start"},
      {1, "KH+", false, "only a Two at a row start"},
      {3, "7H+", true, "next higher in suit of the Six of Hearts"},
      {5, "7H+", false, "the Six on the left is a Spade"},
      {5, "7S+", true, "next higher in suit of the Six of Spades"},
      {5, "8S+", false, "two higher"},
      {5, "5S+", false, "lower"},
      {5, "2S+", false, "a Two only at a row start"},
      {7, "AD+", false, "nothing right of a King"},
      {7, "2D+", false, "nothing right of a King, not even a Two"},
      {8, "2D+", false, "nothing right of another gap"},
      {8, "3D+", false, "nothing right of another gap"},
      {15, "3D+", true, "next higher in suit of the Two of Diamonds"},
      {16, "4D+", false, "the place is taken"},
      {39, "2C+", false, "a gap ending a row is no row start"},
  };
  for (const Case& c : cases) {
    const int key = FaceKeyOf(ParseCard(c.card).value());
    EXPECT_EQ(CanFillGap(board, c.position, key), c.fits)
        << c.card << " into " << c.position << ": " << c.why;
  }
  EXPECT_TRUE(IsRowStart(1));
  EXPECT_TRUE(IsRowStart(40));
  EXPECT_TRUE(IsRowStart(14));
  EXPECT_FALSE(IsRowStart(2));
  EXPECT_FALSE(IsRowStart(13));
}

TEST(GapsRules, RunsInPlaceAndTheBlockedBoard) {
  struct Case {
    std::vector<std::string> rows;
    std::array<int, 4> runs;
    bool blocked;
    const char* why;
  };
  const Case cases[] = {
      {OpenRows, {3, 2, 0, 0}, false, "gaps after cards and at a row start"},
      {OneMoveFromBlocked, {12, 2, 0, 0}, false, "a gap after the Six of Spades"},
      {{"2C+ 3C+ 4C+ 5C+ 6C+ 7C+ 8C+ 9C+ TC+ JC+ QC+ KC+ ..",
        "2D+ 3D+ KH+ .. QD+ TH+ 5S+ 4D+ 4S+ TS+ 2S+ 9D+ 2H+",
        "KD+ .. 7D+ 9H+ 3H+ 7H+ 5H+ 3S+ JD+ 8D+ 8H+ JS+ TD+",
        "KS+ .. 5D+ 8S+ QS+ JH+ QH+ 4H+ 6D+ 9S+ 6H+ 6S+ 7S+"},
       {12, 2, 0, 0},
       true,
       "every gap right after a King"},
      {{"2C+ 3C+ 4C+ 5C+ 6C+ 7C+ 8C+ 9C+ TC+ JC+ QC+ KC+ ..",
        "2D+ 3D+ KH+ .. .. QD+ TH+ 5S+ 4D+ 4S+ TS+ 2S+ 9D+",
        "KD+ .. 7D+ 9H+ 3H+ 7H+ 5H+ 3S+ JD+ 8D+ 8H+ JS+ TD+",
        "2H+ KS+ 5D+ 8S+ QS+ JH+ QH+ 4H+ 6D+ 9S+ 6H+ 6S+ 7S+"},
       {12, 2, 0, 1},
       true,
       "a stretch of two gaps after a King"},
      {{".. 3C+ 4C+ 5C+ 6C+ 7C+ 8C+ 9C+ TC+ JC+ QC+ KC+ 2C+",
        "2D+ 3D+ KH+ .. QD+ TH+ 5S+ 4D+ 4S+ TS+ 2S+ 9D+ 2H+",
        "KD+ .. 7D+ 9H+ 3H+ 7H+ 5H+ 3S+ JD+ 8D+ 8H+ JS+ TD+",
        "KS+ .. 5D+ 8S+ QS+ JH+ QH+ 4H+ 6D+ 9S+ 6H+ 6S+ 7S+"},
       {0, 2, 0, 0},
       false,
       "a gap at a row start keeps the game open"},
      {{"2C+ 3C+ 4C+ 5C+ 6C+ 7C+ 8C+ 9C+ TC+ JC+ QC+ KC+ ..",
        "2D+ 3D+ 4D+ 5D+ 6D+ 7D+ 8D+ 9D+ TD+ JD+ QD+ KD+ ..",
        "2H+ 3H+ 4H+ 5H+ 6H+ 7H+ 8H+ 9H+ TH+ JH+ QH+ KH+ ..",
        "2S+ 3S+ 4S+ 5S+ 6S+ 7S+ 8S+ 9S+ TS+ JS+ QS+ KS+ .."},
       {12, 12, 12, 12},
       true,
       "the won board: every gap after a King"},
  };
  for (const Case& c : cases) {
    const GapsBoard board = BoardOf(c.rows);
    for (int row = 1; row <= 4; ++row) {
      EXPECT_EQ(RunInPlace(board, row), c.runs[static_cast<std::size_t>(row - 1)])
          << c.why << ", row " << row;
    }
    EXPECT_EQ(IsBlockedBoard(board), c.blocked) << c.why;
  }
}

class GapsTest : public GameTest {
 protected:
  void Deal() {
    NewGame(table, GapsId, 0);
    game = dynamic_cast<GapsGame*>(CurrentGame());
    ASSERT_NE(game, nullptr);
    Pump();
  }
  // Lays the board out from four rows of thirteen, ".." for a gap.
  void Lay(const std::vector<std::string>& rows) {
    const GapsBoard board = BoardOf(rows);
    for (int p = 1; p <= GapsPositions; ++p) {
      const int key = board.At(p);
      SetCards(game->Position(p),
               key == 0 ? std::vector<Card>{} : std::vector<Card>{FaceUp(CardOfFaceKey(key))});
    }
  }
  GapPile& At(int row, int column) const { return game->Position(GapsPosition(row, column)); }
  // Every card the game holds: the positions and the Aces out of play, face down, sorted.
  std::vector<Card> Pack() const {
    std::vector<Card> cards = CardsOf(game->OutOfPlay());
    for (int p = 1; p <= GapsPositions; ++p) {
      for (Card card : CardsOf(game->Position(p))) cards.push_back(card);
    }
    for (Card& card : cards) card = FaceDown(card);
    std::sort(cards.begin(), cards.end());
    return cards;
  }
  static std::vector<Card> WholePack() {
    std::vector<Card> cards;
    for (int suit = Clubs; suit <= Spades; ++suit) {
      for (int rank = Ace; rank <= King; ++rank) cards.push_back(MakeCard(rank, suit));
    }
    std::sort(cards.begin(), cards.end());
    return cards;
  }
  std::string Row(int row) const {
    std::vector<Card> cards;
    for (int column = 1; column <= GapsColumns; ++column) {
      const GapPile& pile = At(row, column);
      cards.push_back(pile.IsEmpty() ? NoCard : pile.TopCard());
    }
    return CardsText(cards);
  }
  // Moves the Seven of Spades of OneMoveFromBlocked into the gap after the Six.
  void BlockByTheLastMove() {
    Lay(OneMoveFromBlocked);
    Drag(At(4, 2), 1, At(4, 13));
    ASSERT_EQ(CardsOf(At(4, 13)), CardsFrom("7S+"));
  }

  GapsGame* game = nullptr;
};

TEST_F(GapsTest, DealsFourRowsOfThirteenAndTakesTheAcesOut) {
  Deal();
  const std::string text = TableText();
  // The Aces first (kept out of play, never shown), then positions 1..52, then the empty
  // pack pile.
  EXPECT_EQ(text.substr(0, text.find("Gap#1:")), "Discard#1: AD+ AC+ AS+ AH+\n");
  EXPECT_EQ(Row(1), "9H+ JS+ 2H+ 6S+ 7S+ 5H+ TH+ 8C+ 6H+ KH+ 4S+ 3C+ TS+");
  EXPECT_EQ(Row(2), "JC+ 3H+ QD+ 3D+ 7H+ .. JH+ QC+ .. 6D+ 7C+ 3S+ 7D+");
  EXPECT_EQ(Row(3), "4D+ 4C+ KC+ 9D+ 2C+ JD+ 8D+ QS+ 5D+ 8H+ 6C+ 5S+ 4H+");
  EXPECT_EQ(Row(4), "TC+ 2D+ KD+ 5C+ 9C+ .. TD+ QH+ 8S+ 2S+ KS+ .. 9S+");
  EXPECT_EQ(Pack(), WholePack());
  EXPECT_EQ(game->CardsLeft(), 48);
  EXPECT_EQ(game->RedealsLeft(), 1);
  EXPECT_TRUE(frame.judgements.empty());

  const TableItemList& items = table.Items();
  ASSERT_EQ(items.Count(), 1 + 1 + 52 + 1);
  EXPECT_EQ(&items.At(1), &game->OutOfPlay());
  EXPECT_FALSE(game->OutOfPlay().IsShown());
  EXPECT_FALSE(game->OutOfPlay().IsEnabled());
  for (int p = 1; p <= GapsPositions; ++p) {
    EXPECT_EQ(&items.At(1 + p), &game->Position(p));
    EXPECT_EQ(game->Position(p).Number(), p);
    EXPECT_TRUE(game->Position(p).IsEnabled());
  }
  EXPECT_EQ(game->LayoutColumns(), 14);
  EXPECT_EQ(game->LayoutRows(), 4);
  EXPECT_EQ(game->CardGap(), 3);
}

TEST_F(GapsTest, TheGridIsCentredWithThreePixelsBetweenCards) {
  Deal();
  const std::int32_t w = CardWidth();
  const std::int32_t h = CardHeight();
  const std::int32_t left = (Width + 1 - (13 * w + 12 * 3)) / 2;
  const std::int32_t top = (Height + 1 - (4 * h + 3 * 3)) / 2;
  for (int p = 1; p <= GapsPositions; ++p) {
    EXPECT_EQ(game->Position(p).Anchor(),
              (Point{left + (p - 1) % 13 * (w + 3), top + (p - 1) / 13 * (h + 3)}))
        << p;
  }
}

TEST_F(GapsTest, CardsMoveIntoGapsByTheRulesAndClicksDoNothing) {
  Deal();
  Lay(OpenRows);
  // A Two into the gap at the start of row 3.
  Drag(At(1, 12), 1, At(3, 1));
  EXPECT_EQ(CardsOf(At(3, 1)), CardsFrom("2H+"));
  EXPECT_TRUE(At(1, 12).IsEmpty());
  // A Three is refused there... the gap right of the Queen of Diamonds takes only the King.
  Drag(At(3, 13), 1, At(1, 12));
  EXPECT_TRUE(At(1, 12).IsEmpty());
  EXPECT_EQ(CardsOf(At(3, 13)), CardsFrom("3H+"));
  Drag(At(2, 11), 1, At(1, 12));
  EXPECT_TRUE(At(1, 12).IsEmpty());
  // The Five of Clubs goes after the Four; the Seven of Diamonds not after the Six of Clubs.
  Drag(At(3, 3), 1, At(1, 4));
  EXPECT_EQ(CardsOf(At(1, 4)), CardsFrom("5C+"));
  Drag(At(4, 4), 1, At(2, 4));
  EXPECT_TRUE(At(2, 4).IsEmpty());
  EXPECT_EQ(CardsOf(At(4, 4)), CardsFrom("7D+"));
  // A card is refused by the gap right of its own place.
  Drag(At(1, 11), 1, At(1, 12));
  EXPECT_EQ(CardsOf(At(1, 11)), CardsFrom("QD+"));
  EXPECT_TRUE(At(1, 12).IsEmpty());
  Drag(At(3, 2), 1, At(3, 3));
  EXPECT_EQ(CardsOf(At(3, 2)), CardsFrom("KH+"));
  EXPECT_EQ(game->CardsLeft(), 48 - 4 - 2 - 1);

  const std::vector<Card> before = Pack();
  const std::string row1 = Row(1);
  Click(TopOf(At(1, 6)));
  DoubleClick(TopOf(At(1, 6)));
  EXPECT_EQ(Row(1), row1);
  EXPECT_EQ(Pack(), before);
  EXPECT_TRUE(frame.judgements.empty());
}

TEST_F(GapsTest, TheFirstBlockRedealsTheCardsNotInPlaceAndTheSecondEndsTheGame) {
  Deal();
  frame.answering = true;
  BlockByTheLastMove();
  EXPECT_TRUE(modals.empty());
  Pump();

  EXPECT_EQ(frame.judgements, std::vector<std::uint32_t>{GameBlockedMessage});
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_EQ(modals[0].caption, "Play is Blocked");
  EXPECT_EQ(modals[0].Text(-1),
            "All open spaces are to the right of Kings. One redeal is permitted.");
  EXPECT_EQ(modals[0].Icon(), "warning");
  EXPECT_TRUE(frame.commands.empty()) << "play goes on with the same deal";
  EXPECT_EQ(game->RedealsLeft(), 0);
  // Each row keeps its run in place with a gap right after it and is refilled after the
  // gap; a run of twelve keeps its gap in column 13.
  EXPECT_EQ(Row(1), "2C+ 3C+ 4C+ 5C+ 6C+ 7C+ 8C+ 9C+ TC+ JC+ QC+ KC+ ..");
  EXPECT_EQ(Row(2).substr(0, 11), "2D+ 3D+ .. ");
  EXPECT_EQ(Row(3).substr(0, 2), "..");
  EXPECT_EQ(Row(4).substr(0, 2), "..");
  int gaps = 0;
  for (int p = 1; p <= GapsPositions; ++p) {
    const GapPile& position = game->Position(p);
    gaps += position.IsEmpty() ? 1 : 0;
    EXPECT_TRUE(position.IsEmpty() || position.TopCardFaceUp()) << p;
    EXPECT_LE(position.Count(), 1) << p;
  }
  EXPECT_EQ(gaps, 4);
  EXPECT_EQ(Pack(), WholePack());
  EXPECT_FALSE(game->IsBlocked());

  // The next block is answered too: the game is over and dealt again.
  modals.clear();
  frame.judgements.clear();
  BlockByTheLastMove();
  Pump();
  ExpectEndShownOnce(GameOverMessage, "Game Over", "Play is blocked.", "error");
  EXPECT_EQ(game->RedealsLeft(), 1);
  EXPECT_EQ(Pack(), WholePack());
}

// The redeal left is the one value Gaps keeps beside its piles, by the name the kept
// game's file gives it.
TEST_F(GapsTest, KeepsTheRedealLeftBesideItsPiles) {
  Deal();
  EXPECT_EQ(game->KeptValues(), (std::vector<NamedValue>{{"RedealsLeft", 1}}));
}

// The move that blocks play and the redeal that answers it are one action: one undo
// takes both back, and gives back the redeal spent, so the next block redeals again.
TEST_F(GapsTest, AnUndoTakesBackTheBlockingMoveWithItsRedeal) {
  Deal();
  frame.answering = true;
  Lay(OneMoveFromBlocked);
  game->RestartHistory();
  const Position before = game->Capture();
  Drag(At(4, 2), 1, At(4, 13));
  Pump();
  ASSERT_EQ(modals.size(), 1u);
  ASSERT_EQ(game->RedealsLeft(), 0);
  ASSERT_TRUE(game->Undo());
  EXPECT_TRUE(game->Capture() == before);
  EXPECT_EQ(game->RedealsLeft(), 1);
  EXPECT_FALSE(game->CanUndo());
  modals.clear();
  Drag(At(4, 2), 1, At(4, 13));
  Pump();
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_EQ(modals[0].caption, "Play is Blocked");
  EXPECT_TRUE(frame.commands.empty());
}

// The redeal's shuffle follows from the deal's number alone: taken back and blocked again,
// the same cards come down in the same places, on any machine; another deal redeals the
// same board otherwise.
TEST_F(GapsTest, TheRedealIsTheSameEachTimeForTheSameDeal) {
  Deal();
  frame.answering = true;
  const auto redealt = [this] {
    Lay(OneMoveFromBlocked);
    game->RestartHistory();
    Drag(At(4, 2), 1, At(4, 13));
    Pump();
    EXPECT_EQ(game->RedealsLeft(), 0);
    return TableText();
  };
  game->DealByNumber(77);
  Pump();
  const std::string first = redealt();
  // Drawing from the program's generator in between changes nothing.
  for (int i = 0; i < 100; ++i) NextRandom();
  ASSERT_TRUE(game->Undo());
  Drag(At(4, 2), 1, At(4, 13));
  Pump();
  EXPECT_EQ(TableText(), first) << "blocked again after an undo";
  // A deal of that number dealt afresh, whatever was drawn, redeals the same.
  game->DealByNumber(77);
  Pump();
  EXPECT_EQ(redealt(), first);
  // The shuffle comes from the deal's own generator, just past the pack's shuffle.
  EXPECT_EQ(Row(2), "2D+ 3D+ .. KS+ 7S+ 7D+ JS+ KD+ 3H+ 6D+ 4S+ JH+ KH+");
  game->DealByNumber(78);
  Pump();
  EXPECT_NE(redealt(), first);
  EXPECT_EQ(Pack(), WholePack());
}

TEST_F(GapsTest, ADealWithEveryGapAfterAKingOffersTheRedealAtOnce) {
  Deal();
  frame.answering = true;
  game->ClearPilesSlowly();
  game->Start();
  // Dealt from the top: each row a King, then an Ace, then the rest.
  std::vector<Card> order;
  std::vector<Card> rest;
  for (int suit = Clubs; suit <= Spades; ++suit) {
    for (int rank = 1; rank < King; ++rank) rest.push_back(MakeCard(rank, suit));
  }
  for (int suit = Clubs; suit <= Spades; ++suit) {
    order.push_back(MakeCard(King, suit));
    order.push_back(MakeCard(Ace, suit));
    for (int k = 0; k < 11; ++k) {
      order.push_back(rest.back());
      rest.pop_back();
    }
  }
  std::reverse(order.begin(), order.end());
  SetCards(*game->PackPileOf(), order);
  game->DealQuietly();
  EXPECT_EQ(Row(1).substr(0, 6), "KC+ ..");
  EXPECT_TRUE(game->IsBlocked());
  Pump();
  EXPECT_EQ(frame.judgements, std::vector<std::uint32_t>{GameBlockedMessage});
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_EQ(modals[0].caption, "Play is Blocked");
  // No row has a Two in place: every row is dealt again after a gap in its first column.
  for (int row = 1; row <= 4; ++row) {
    EXPECT_TRUE(At(row, 1).IsEmpty()) << row;
    for (int column = 2; column <= 13; ++column) EXPECT_EQ(At(row, column).Count(), 1);
  }
  EXPECT_EQ(Pack(), WholePack());
}

TEST_F(GapsTest, FourRowsTwoToKingInSuitWin) {
  Deal();
  Lay({"2C+ 3C+ 4C+ 5C+ 6C+ 7C+ 8C+ 9C+ TC+ JC+ QC+ KC+ ..",
       "2D+ 3D+ 4D+ 5D+ 6D+ 7D+ 8D+ 9D+ TD+ JD+ QD+ KD+ ..",
       "2H+ 3H+ 4H+ 5H+ 6H+ 7H+ 8H+ 9H+ TH+ JH+ QH+ KH+ ..",
       "2S+ 3S+ 4S+ 5S+ 6S+ 7S+ 8S+ 9S+ TS+ JS+ QS+ .. KS+"});
  EXPECT_EQ(game->CardsLeft(), 1);
  EXPECT_FALSE(game->IsBlocked());
  frame.answering = true;
  SoundLog log;
  SetSoundOn(true);
  Drag(At(4, 13), 1, At(4, 12));
  EXPECT_TRUE(game->IsWon());
  EXPECT_TRUE(modals.empty()) << "shown once the move is over";
  Pump();
  ExpectWonOnce(log);
  // A fresh deal: the Aces out again, the Kings no longer ending rows.
  EXPECT_EQ(game->OutOfPlay().Count(), 4);
  EXPECT_NE(Row(1), "2C+ 3C+ 4C+ 5C+ 6C+ 7C+ 8C+ 9C+ TC+ JC+ QC+ KC+ ..");
  EXPECT_EQ(Pack(), WholePack());
}

TEST_F(GapsTest, ThePopupTellsWhatAPlaceIsFor) {
  Deal();
  Lay(OpenRows);
  const char* rules =
      "Into each space move the next higher in suit to the card at the left of the space. A "
      "space at the extreme left of a row may be filled by any deuce. No card may be moved "
      "into a space to the right of a king.";
  ExpectPopup(At(1, 1), "Gap Pile", "Currently has 1 Card.", rules);
  ExpectPopup(At(1, 4), "Gap Pile", "Currently empty!", rules);
}

TEST_F(GapsTest, RandomDragsKeepThePackWhole) {
  Deal();
  frame.answering = true;
  SeedRandom(11);
  for (int step = 0; step < 300; ++step) {
    // Mostly a move the rules allow, so that the game goes on to its blocks and ends.
    const GapsBoard board = game->Board();
    std::vector<std::pair<int, int>> moves;
    for (int gap = 1; gap <= GapsPositions; ++gap) {
      for (int p = 1; p <= GapsPositions; ++p) {
        if (board.At(p) != 0 && CanFillGap(board, gap, board.At(p))) moves.emplace_back(p, gap);
      }
    }
    int from = static_cast<int>(RandomBelow(GapsPositions)) + 1;
    int to = static_cast<int>(RandomBelow(GapsPositions)) + 1;
    if (!moves.empty() && RandomBelow(4) != 0) {
      std::tie(from, to) = moves[RandomBelow(static_cast<std::uint32_t>(moves.size()))];
    }
    Drag(game->Position(from), 1, game->Position(to));
    Pump();
    ASSERT_EQ(Pack(), WholePack()) << "step " << step;
    int gaps = 0;
    for (int p = 1; p <= GapsPositions; ++p) {
      const GapPile& position = game->Position(p);
      ASSERT_LE(position.Count(), 1) << "step " << step;
      ASSERT_TRUE(position.IsEmpty() || position.TopCardFaceUp()) << "step " << step;
      gaps += position.IsEmpty() ? 1 : 0;
    }
    ASSERT_EQ(gaps, 4) << "step " << step;
  }
  // Play went through blocks, redeals and ends of games.
  EXPECT_GE(std::count(frame.judgements.begin(), frame.judgements.end(), GameBlockedMessage), 1);
  EXPECT_GE(std::count(frame.judgements.begin(), frame.judgements.end(), GameOverMessage), 1);
}

}  // namespace
}  // namespace kelto
