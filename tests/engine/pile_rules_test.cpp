/*
 * Checks the pure rules that decide whether a pile takes a card, and the sentences that describe
 * those rules to the player. No table or window is involved: a PileView gives the count, the
 * capacity, whether the pile is empty and its top card, and the rule functions answer from that.
 * Ranks count from 0 for the Ace to 12 for the King, so MakeCard(1, Hearts) is a Deuce and rank 7
 * is an Eight.
 */
#include <gtest/gtest.h>

#include "engine/pile_rules.h"

namespace kelto {
namespace {

// MakeCard alone gives a face-down card, so a top card that is to be built on needs this step.
constexpr Card Up(int rank, int suit) {
  return FaceUp(MakeCard(rank, suit));
}

PileView EmptyPile() {
  return PileView{0, 52, true, NoCard};
}
// The count matters only against the capacity of 52; a pile below that has room.
PileView PileWithTop(Card top, int count = 1) {
  return PileView{count, 52, false, top};
}

TEST(FoundationRule, InSuitFromAce) {
  FoundationRule rule;
  rule.suitRule = InSuit;
  struct Case {
    PileView pile;
    Card card;
    bool accepted;
  };
  // In suit and upwards, a card fits when it is one rank above the top card: on the Ace of Hearts
  // (0) the Deuce (1) goes, but not the Three (2).
  const Case cases[] = {
      {EmptyPile(), MakeCard(Ace, Hearts), true},
      {EmptyPile(), MakeCard(Ace, Spades), true},
      {EmptyPile(), MakeCard(2, Hearts), false},
      {EmptyPile(), MakeCard(King, Hearts), false},
      {PileWithTop(Up(Ace, Hearts)), MakeCard(1, Hearts), true},
      {PileWithTop(Up(Ace, Hearts)), MakeCard(1, Diamonds), false},
      {PileWithTop(Up(Ace, Hearts)), MakeCard(2, Hearts), false},
      {PileWithTop(Up(5, Clubs)), MakeCard(4, Clubs), false},
      // Building up wraps from King to Ace.
      {PileWithTop(Up(King, Hearts), 13), MakeCard(Ace, Hearts), true},
      // A full pile takes nothing, whatever would fit.
      {PileView{52, 52, false, Up(11, Hearts)}, MakeCard(King, Hearts), false},
  };
  for (const Case& c : cases) {
    // The third argument says whether a run is being carried; here it is a single card.
    EXPECT_EQ(FoundationAccepts(rule, c.pile, false, c.card), c.accepted)
        << "card " << int(c.card) << " on top " << int(c.pile.top);
  }
}

// The same cards are accepted when carried singly, so the refusal comes from the run alone, on an
// empty pile as on a started one.
TEST(FoundationRule, RefusesEveryCardWhileARunIsCarried) {
  FoundationRule rule;
  rule.suitRule = InSuit;
  EXPECT_FALSE(FoundationAccepts(rule, EmptyPile(), true, MakeCard(Ace, Hearts)));
  EXPECT_FALSE(FoundationAccepts(rule, PileWithTop(Up(Ace, Hearts)), true, MakeCard(1, Hearts)));
}

TEST(FoundationRule, SuitRulesAndBuildingDown) {
  // A rule left at its defaults starts from the Ace and builds up by one, whatever the suit.
  FoundationRule any;
  EXPECT_TRUE(FoundationAccepts(any, PileWithTop(Up(3, Clubs)), false, MakeCard(4, Hearts)));

  FoundationRule alternating;
  alternating.suitRule = AlternatingColour;
  EXPECT_TRUE(
      FoundationAccepts(alternating, PileWithTop(Up(3, Clubs)), false, MakeCard(4, Hearts)));
  EXPECT_FALSE(
      FoundationAccepts(alternating, PileWithTop(Up(3, Clubs)), false, MakeCard(4, Spades)));

  // A suit rule outside the known values accepts no card on a started pile, not even the next one
  // of the same suit.
  FoundationRule unknown;
  unknown.suitRule = 7;
  EXPECT_FALSE(FoundationAccepts(unknown, PileWithTop(Up(3, Clubs)), false, MakeCard(4, Clubs)));
  // The base rank is taken whatever the suit rule says.
  EXPECT_TRUE(FoundationAccepts(unknown, EmptyPile(), false, MakeCard(Ace, Clubs)));

  FoundationRule down;
  down.baseRank = King;
  down.buildUp = false;
  EXPECT_TRUE(FoundationAccepts(down, EmptyPile(), false, MakeCard(King, Spades)));
  EXPECT_TRUE(FoundationAccepts(down, PileWithTop(Up(King, Spades)), false, MakeCard(11, Clubs)));
  // Building down does not wrap from Ace to King.
  EXPECT_FALSE(FoundationAccepts(down, PileWithTop(Up(Ace, Spades)), false, MakeCard(King, Clubs)));

  // With a step of two the next rank after the Queen is (11 + 2) mod 13 = 0, the Ace. The King is
  // only one step on and is refused.
  FoundationRule byTwo;
  byTwo.step = 2;
  EXPECT_TRUE(FoundationAccepts(byTwo, PileWithTop(Up(11, Spades)), false, MakeCard(Ace, Clubs)));
  EXPECT_FALSE(FoundationAccepts(byTwo, PileWithTop(Up(11, Spades)), false, MakeCard(King, Clubs)));
}

// Puts each pile and card to three rules of growing detail: one rank lower in any suit, one rank
// lower in the other colour, and the latter with Kings allowed on a space.
TEST(TableauRules, AlternatingDownRule) {
  const PileView eightOfSpades = PileWithTop(Up(7, Spades), 3);
  struct Case {
    PileView pile;
    Card card;
    bool down;
    bool alternating;
    bool kingSpace;
  };
  const Case cases[] = {
      {eightOfSpades, MakeCard(6, Hearts), true, true, true},
      {eightOfSpades, MakeCard(6, Diamonds), true, true, true},
      {eightOfSpades, MakeCard(6, Clubs), true, false, false},
      {eightOfSpades, MakeCard(5, Hearts), false, false, false},
      {eightOfSpades, MakeCard(7, Hearts), false, false, false},
      // A face-down top card, an Ace on top and an empty pile take nothing...
      {PileWithTop(MakeCard(7, Spades), 3), MakeCard(6, Hearts), false, false, false},
      {PileWithTop(Up(Ace, Spades)), MakeCard(King, Hearts), false, false, false},
      {EmptyPile(), MakeCard(11, Hearts), false, false, false},
      {PileView{52, 52, false, Up(7, Spades)}, MakeCard(6, Hearts), false, false, false},
      // ...but a space of the King rule takes any King, and only a King.
      {EmptyPile(), MakeCard(King, Hearts), false, false, true},
      {EmptyPile(), MakeCard(King, Clubs), false, false, true},
      {PileWithTop(Up(King, Spades)), MakeCard(11, Diamonds), true, true, true},
      {PileWithTop(Up(King, Spades)), MakeCard(King, Diamonds), false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DownRuleAccepts(c.pile, c.card), c.down) << int(c.card) << " on " << int(c.pile.top);
    EXPECT_EQ(AlternatingRuleAccepts(c.pile, c.card), c.alternating)
        << int(c.card) << " on " << int(c.pile.top);
    EXPECT_EQ(AlternatingOrKingAccepts(c.pile, c.card), c.kingSpace)
        << int(c.card) << " on " << int(c.pile.top);
  }
}

TEST(PileTexts, RedealText) {
  // The first number is the limit and the second what is left of it. The word is singular for
  // exactly 1, and the closing space lets further text follow.
  EXPECT_EQ(RedealText(NoRedealLimit, NoRedealLimit), "No limit on the number of redeals. ");
  EXPECT_EQ(RedealText(0, 0), "No redeals are remaining. ");
  EXPECT_EQ(RedealText(2, 2), "2 redeals are remaining. ");
  EXPECT_EQ(RedealText(2, 1), "1 redeal is remaining. ");
  EXPECT_EQ(RedealText(2, 0), "No redeals are remaining. ");
}

TEST(PileTexts, FoundationSentence) {
  FoundationRule inSuit;
  inSuit.suitRule = InSuit;
  EXPECT_EQ(FoundationSentence(inSuit), "This pile is to be built up in suit from Ace to King.");

  FoundationRule any;
  EXPECT_EQ(FoundationSentence(any),
            "This pile is to be built up from Ace to King regardless of suit.");

  // Starting from rank 4, the Five, twelve steps up reach 16, which is rank 3 after wrapping. That
  // is why the sentence ends with Four.
  FoundationRule corner;
  corner.baseRank = 4;
  corner.suitRule = AlternatingColour;
  EXPECT_EQ(FoundationSentence(corner),
            "This pile is to be built up in alternating color from Five (around-the-corner) "
            "to Four.");

  // Counted round the 13 ranks, twelve steps of two down from the King give 12 - 24 = -12, which
  // is rank 1, the Deuce.
  FoundationRule down;
  down.baseRank = King;
  down.buildUp = false;
  down.step = 2;
  down.suitRule = InSuit;
  EXPECT_EQ(FoundationSentence(down),
            "This pile is to be built down (by 2) in suit from King to Deuce.");
}

// A space is put between the parts only when both have text and the first does not already end in
// one.
TEST(PileTexts, AppendedText) {
  EXPECT_EQ(AppendedText("Ends here.", "More"), "Ends here. More");
  EXPECT_EQ(AppendedText("Goes on ", "more"), "Goes on more");
  EXPECT_EQ(AppendedText("", "Whole"), "Whole");
  EXPECT_EQ(AppendedText("Kept.", ""), "Kept.");
}

}  // namespace
}  // namespace kelto
