/*
 * Checks the card code, the stacks of cards, the random numbers, the shuffle built on them and the
 * text form of cards. Stack tests load a stack through PushAll, act on it and read it back with
 * Contents, so most results are compared as plain lists of codes. Shuffles draw from a
 * RandomSource passed in, which makes an order repeatable from its seed. SeedRandom, NextRandom
 * and the free RandomBelow share one generator for the whole program, so a test that uses them
 * seeds it first and does not depend on the order in which tests run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cards/card.h"
#include "cards/card_stack.h"
#include "cards/card_text.h"
#include "cards/random.h"

namespace kelto {
namespace {

// Positions count from 1 at the bottom up to Count at the top, so index 0 of the result is the
// bottom card.
std::vector<Card> Contents(const CardStack& stack) {
  std::vector<Card> cards;
  for (int pos = 1; pos <= stack.Count(); ++pos) cards.push_back(stack.CardAt(pos));
  return cards;
}

// The first card listed ends up at the bottom. Cards beyond the stack's capacity would be dropped
// without a sign, because Push ignores them.
void PushAll(CardStack& stack, std::initializer_list<Card> cards) {
  for (Card c : cards) stack.Push(c);
}

// The rank is in the high four bits, the suit in the low two, and 0x08 is the face-up bit. King is
// 12 and Spades 3, giving 0xC3 face down and 0xCB face up; the joker is rank 13 with suit bits 3,
// 0xD3.
TEST(CardCode, FieldsOfKingOfSpades) {
  const Card king = MakeCard(King, Spades);
  EXPECT_EQ(king, 0xC3);
  EXPECT_TRUE(IsFaceDown(king));
  const Card up = FaceUp(king);
  EXPECT_EQ(up, 0xCB);
  EXPECT_TRUE(IsFaceUp(up));
  EXPECT_EQ(SuitOf(up), Spades);
  EXPECT_EQ(RankOf(up), King);
  EXPECT_EQ(Joker, 0xD3);
  EXPECT_TRUE(IsNoCard(NoCard));
  EXPECT_FALSE(IsNoCard(Joker));
}

// Suits 1 and 2 are red, 0 and 3 black. Each is tried with and without the face-up bit, which must
// not change the colour.
TEST(CardCode, RedSuits) {
  for (Card red : {0x01, 0x02, 0x09, 0x0A}) EXPECT_TRUE(IsRed(red)) << int(red);
  for (Card black : {0x00, 0x03, 0x08, 0x0B}) EXPECT_FALSE(IsRed(black)) << int(black);
}

TEST(CardCode, RankSteppingWrapsKingAndAce) {
  EXPECT_EQ(NextRank(King), Ace);
  EXPECT_EQ(PrevRank(Ace), King);
  // Only the king wraps: the joker's rank 13 simply becomes 14.
  EXPECT_EQ(NextRank(JokerRank), 14);  // the joker is not special
  EXPECT_EQ(NextRankBy(0, 5), 5);
  EXPECT_EQ(PrevRankBy(0, 5), 5);
  // Thirteen steps are a full circle in either direction, so every rank comes back to itself.
  for (int rank = Ace; rank <= King; ++rank) {
    EXPECT_EQ(NextRankBy(13, rank), rank);
    EXPECT_EQ(PrevRankBy(13, rank), rank);
    EXPECT_EQ(PrevRank(NextRank(rank)), rank);
  }
  // The step count is the first argument and the rank the second: 11 + 3 = 14 wraps to 1, and 0 -
  // 2 wraps to 11.
  EXPECT_EQ(NextRankBy(3, 11), 1);
  EXPECT_EQ(PrevRankBy(2, 0), 11);
}

// The expected keys fit 16 * (suit + 1) + rank + 1: 16 + 1 = 17 for the ace of clubs, 64 + 13 = 77
// for the king of spades, 64 + 14 = 78 for the joker. Key 0 is left for NoCard.
TEST(CardCode, FaceKeysRoundTrip) {
  EXPECT_EQ(FaceKeyOf(MakeCard(Ace, Clubs)), 17);
  EXPECT_EQ(FaceKeyOf(MakeCard(King, Spades)), 77);
  EXPECT_EQ(FaceKeyOf(Joker), 78);
  EXPECT_EQ(FaceKeyOf(NoCard), 0);
  EXPECT_EQ(CardOfFaceKey(0), NoCard);
  for (int rank = Ace; rank <= King; ++rank) {
    for (int suit = Clubs; suit <= Spades; ++suit) {
      const Card card = MakeCard(rank, suit);
      // The key does not carry the face-up bit, so converting back gives the card face down.
      EXPECT_EQ(FaceKeyOf(FaceUp(card)), FaceKeyOf(card));
      EXPECT_EQ(CardOfFaceKey(FaceKeyOf(FaceUp(card))), card);
    }
  }
}

TEST(CardCode, RankNames) {
  EXPECT_EQ(RankName(0), "Ace");
  EXPECT_EQ(RankName(1), "Deuce");
  EXPECT_EQ(RankName(9), "Ten");
  EXPECT_EQ(RankName(12), "King");
  EXPECT_EQ(RankName(13), "Joker");
}

// P Q R stand for any three distinct cards, P at the bottom.
constexpr Card P = 0x10, Q = 0x21, R = 0x32;

TEST(CardStackOps, PushOntoFullStackIsIgnored) {
  CardStack stack(3);
  PushAll(stack, {P, Q, R});
  stack.Push(0x43);
  EXPECT_EQ(stack.Count(), 3);
  EXPECT_EQ(stack.Top(), R);
}

TEST(CardStackOps, PopAndRemoveAtOutOfRangeChangeNothing) {
  CardStack stack(4);
  EXPECT_EQ(stack.Pop(), NoCard);
  stack.TakeTop();
  EXPECT_EQ(stack.Count(), 0);
  PushAll(stack, {P, Q, R});
  // Position 4 is one past the top of three cards. A refused removal returns NoCard and must not
  // shift the others.
  EXPECT_EQ(stack.RemoveAt(4), NoCard);
  EXPECT_EQ(Contents(stack), (std::vector<Card>{P, Q, R}));
  EXPECT_EQ(stack.RemoveAt(1), P);
  EXPECT_EQ(Contents(stack), (std::vector<Card>{Q, R}));
  EXPECT_EQ(stack.RemoveAt(2), R);
  EXPECT_EQ(Contents(stack), (std::vector<Card>{Q}));
}

// TakeAllFrom moves the top card first, so the order turns round; MoveAllTo leaves the bottom card
// at the bottom.
TEST(CardStackOps, TakeAllFromReversesMoveAllToKeepsOrder) {
  CardStack source(3), reversed(3), kept(3);
  PushAll(source, {P, Q, R});
  reversed.TakeAllFrom(source);
  EXPECT_EQ(source.Count(), 0);
  EXPECT_EQ(Contents(reversed), (std::vector<Card>{R, Q, P}));
  reversed.MoveAllTo(kept);
  EXPECT_EQ(reversed.Count(), 0);
  EXPECT_EQ(Contents(kept), (std::vector<Card>{R, Q, P}));
}

// Three cards have a middle one that stays in place but must still be flipped. Turning over twice
// restores both order and faces.
TEST(CardStackOps, TurnOverReversesAndFlips) {
  CardStack even(3);
  PushAll(even, {P, Q, R});
  even.TurnOver();
  EXPECT_EQ(Contents(even), (std::vector<Card>{FaceUp(R), FaceUp(Q), FaceUp(P)}));
  even.TurnOver();
  EXPECT_EQ(Contents(even), (std::vector<Card>{P, Q, R}));
  CardStack two(2);
  PushAll(two, {FaceUp(P), FaceUp(Q)});
  two.TurnOver();
  EXPECT_EQ(Contents(two), (std::vector<Card>{Q, P}));
}

TEST(CardStackOps, FlipsAndFaceDown) {
  CardStack stack(2);
  PushAll(stack, {P, Q});
  stack.FlipTop();
  EXPECT_TRUE(stack.IsFaceUpAt(2));
  stack.Flip(1);
  EXPECT_TRUE(stack.IsFaceUpAt(1));
  stack.TurnTopFaceDown();
  EXPECT_FALSE(stack.IsFaceUpAt(2));
  stack.TurnFaceDownAt(1);
  EXPECT_EQ(Contents(stack), (std::vector<Card>{P, Q}));
  // CardRef gives a reference into the stack, so assigning to it replaces the card held there.
  stack.CardRef(1) = R;
  EXPECT_EQ(stack.CardAt(1), R);
}

// A NoCard entry takes up a position, yet the stack counts as holding no cards until a real one
// arrives.
TEST(CardStackOps, HoldsNoCardsCountsPlaceholdersAsEmpty) {
  CardStack stack(3);
  EXPECT_TRUE(stack.HoldsNoCards());
  PushAll(stack, {NoCard, NoCard});
  EXPECT_TRUE(stack.HoldsNoCards());
  EXPECT_TRUE(stack.IsNoCardAt(1));
  stack.Push(P);
  EXPECT_FALSE(stack.HoldsNoCards());
  stack.Clear();
  EXPECT_EQ(stack.Count(), 0);
}

TEST(CardStackOps, NameIsAPrivateCopy) {
  CardStack stack(1);
  std::string name = "Waste";
  stack.SetName(name);
  name = "changed";
  EXPECT_EQ(stack.Name(), "Waste");
}

TEST(FaceDownStackOps, EveryArrivingCardLiesFaceDown) {
  FaceDownStack pack(4);
  pack.Push(FaceUp(P));
  CardStack faceUp(2);
  PushAll(faceUp, {FaceUp(Q), FaceUp(R)});
  pack.TakeAllFrom(faceUp);  // reaches the override through the virtual Push
  EXPECT_EQ(Contents(pack), (std::vector<Card>{P, R, Q}));
  CardStack other(2);
  PushAll(other, {FaceUp(0x43), FaceUp(0x53)});
  other.MoveAllTo(pack);  // one fits, the second is ignored
  EXPECT_EQ(Contents(pack), (std::vector<Card>{P, R, Q, 0x43}));
  pack.Push(FaceUp(0x63));
  EXPECT_EQ(pack.Top(), 0x43);
}

std::vector<Card> OnePack() {
  std::vector<Card> pack;
  for (int rank = Ace; rank <= King; ++rank)
    for (int suit = Clubs; suit <= Spades; ++suit) pack.push_back(MakeCard(rank, suit));
  return pack;
}

TEST(Fill, WholePacksBottomUp) {
  struct Case {
    std::uint16_t capacity;
    bool joker;
    std::vector<Card> expected;
  };
  std::vector<Card> two = OnePack();
  // Each pack is added in the same order, so 104 cards are one pack's sequence twice over.
  two.insert(two.end(), two.begin(), two.end());
  std::vector<Card> withJoker = OnePack();
  withJoker.push_back(Joker);
  for (const Case& c :
       {Case{52, false, OnePack()}, Case{104, false, two}, Case{53, true, withJoker}}) {
    CardStack stack(c.capacity);
    stack.Fill(c.joker);
    EXPECT_EQ(Contents(stack), c.expected) << c.capacity;
    EXPECT_EQ(stack.CardAt(1), 0x00);
  }
}

// With two cards held, 52 places are left: the new pack starts at position 3 and ends exactly at
// the top, 54.
TEST(Fill, AddsAfterHeldCardsAndNothingWhenFull) {
  CardStack stack(54);
  stack.Push(P);
  stack.Push(Q);
  stack.Fill(false);
  EXPECT_EQ(stack.Count(), 54);
  EXPECT_EQ(stack.CardAt(3), 0x00);
  EXPECT_EQ(stack.Top(), MakeCard(King, Spades));
  stack.Fill(false);
  EXPECT_EQ(stack.Count(), 54);
  // A partial second pack stops where the stack is full.
  CardStack partial(60);
  partial.Fill(false);
  // After 52 cards there is room for eight more, the four aces and the four deuces, so the last is
  // the deuce of spades.
  EXPECT_EQ(partial.Count(), 60);
  EXPECT_EQ(partial.CardAt(60), MakeCard(1, Spades));
}

TEST(Random, ReferenceMersenneTwisterOutputs) {
  // Published values of MT19937 seeded by init_genrand: for 5489 the first output and the
  // 10000th, for 1 the first.
  SeedRandom(5489);
  EXPECT_EQ(NextRandom(), 3499211612u);
  // The loop draws outputs 2 to 9999, which leaves the 10000th for the next call.
  for (int i = 2; i < 10000; ++i) NextRandom();
  EXPECT_EQ(NextRandom(), 4123659995u);
  RandomSource deal(1);
  EXPECT_EQ(deal.Next(), 1791095845u);
  // Skipping passes over exactly that many outputs.
  RandomSource skipped(5489);
  skipped.Skip(9999);
  EXPECT_EQ(skipped.Next(), 4123659995u);
}

TEST(Random, ADealsGeneratorIsItsOwn) {
  // Drawing from the program's generator leaves a deal's generator where it was, and the
  // other way round: each gives the outputs of its own seed in turn.
  RandomSource reference(5489);
  std::vector<std::uint32_t> outputs;
  for (int i = 0; i < 4; ++i) outputs.push_back(reference.Next());
  SeedRandom(5489);
  RandomSource deal(5489);
  EXPECT_EQ(deal.Next(), outputs[0]);
  EXPECT_EQ(NextRandom(), outputs[0]);
  EXPECT_EQ(NextRandom(), outputs[1]);
  EXPECT_EQ(NextRandom(), outputs[2]);
  // Three draws from the program's generator have passed since this deal's first one, yet it goes
  // on with its own second output.
  EXPECT_EQ(deal.Next(), outputs[1]);
  EXPECT_EQ(deal.Next(), outputs[2]);
  EXPECT_EQ(deal.Next(), outputs[3]);
  EXPECT_EQ(NextRandom(), outputs[3]);
}

TEST(Random, BelowUsesTheUpperHalfOfTheProduct) {
  SeedRandom(5489);
  // The first output is about 0.8147 of 2^32, so the result is 42 for a limit of 52 and 84 for
  // 104.
  EXPECT_EQ(RandomBelow(52), static_cast<std::uint32_t>((3499211612ull * 52) >> 32));
  RandomSource deal(5489);
  EXPECT_EQ(deal.RandomBelow(104), static_cast<std::uint32_t>((3499211612ull * 104) >> 32));
  SeedRandom(42);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LT(RandomBelow(7), 7u);
    EXPECT_EQ(RandomBelow(1), 0u);
  }
}

TEST(Shuffle, SameSeedSameDealAndCardsKept) {
  auto deal = [](std::uint32_t seed) {
    RandomSource random(seed);
    FaceDownStack pack(52);
    pack.Fill(false);
    pack.Shuffle(random);
    return Contents(pack);
  };
  const auto first = deal(1234);
  EXPECT_EQ(first, deal(1234));
  EXPECT_NE(first, deal(1235));
  EXPECT_NE(first, OnePack());
  // Sorted, the shuffled cards must equal a whole pack, which shows that none was lost or doubled.
  auto sorted = first;
  std::sort(sorted.begin(), sorted.end());
  auto expected = OnePack();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

TEST(Shuffle, FiveTranspositionPassesDrawTwoNumbersEach) {
  // 5 passes of count div 2 swaps, two draws per swap: 260 draws for 52 cards, 520 for
  // 104, as many for an odd count as for the even one below it.
  struct Case {
    std::uint16_t count;
    std::uint64_t draws;
  };
  for (const Case& c :
       {Case{52, 260}, Case{104, 520}, Case{53, 260}, Case{2, 10}, Case{1, 0}, Case{0, 0}}) {
    EXPECT_EQ(CardStack::ShuffleDraws(c.count), c.draws) << c.count;
    RandomSource random(99);
    CardStack pack(c.count);
    pack.Fill(false);
    pack.Shuffle(random);
    // Equal next outputs from two sources of one seed show that the shuffle used exactly the
    // stated number of draws. For 53 cards that is 5 * 26 * 2 = 260; a single card makes no swaps
    // and draws nothing.
    const std::uint32_t after = random.Next();
    RandomSource counted(99);
    counted.Skip(c.draws);
    EXPECT_EQ(counted.Next(), after) << c.count;
  }

  // The same passes by hand give the same order.
  RandomSource random(7);
  CardStack shuffled(52);
  shuffled.Fill(false);
  shuffled.ShufflePasses(2, random);
  RandomSource byHand(7);
  auto cards = OnePack();
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k < 26; ++k) {
      // Both indices range over the whole pack, so they can be equal and the swap then changes
      // nothing; the two draws are used up all the same.
      const auto i = byHand.RandomBelow(52);
      const auto j = byHand.RandomBelow(52);
      std::swap(cards[i], cards[j]);
    }
  EXPECT_EQ(Contents(shuffled), cards);
}

TEST(Shuffle, TinyStacksUnchangedAndFaceBitsKept) {
  RandomSource random(3);
  CardStack empty(5), one(5), faces(4);
  empty.Shuffle(random);
  one.Push(FaceUp(P));
  one.Shuffle(random);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(Contents(one), (std::vector<Card>{FaceUp(P)}));
  // Two of the four cards are face up (0x43 has the bit clear), and swapping moves whole codes, so
  // two must still be face up afterwards.
  PushAll(faces, {FaceUp(P), Q, FaceUp(R), 0x43});
  faces.Shuffle(random);
  int up = 0;
  for (Card c : Contents(faces)) up += IsFaceUp(c) ? 1 : 0;
  EXPECT_EQ(up, 2);
}

TEST(CardText, EveryCardReadsBackAsItWasWrittenAndOnlyCardsRead) {
  std::vector<Card> all{NoCard};
  for (int rank = 0; rank < 13; ++rank) {
    for (int suit = 0; suit < 4; ++suit) {
      all.push_back(MakeCard(rank, suit));
      all.push_back(FaceUp(MakeCard(rank, suit)));
    }
  }
  EXPECT_EQ(ParseCards(CardsText(all)), all);
  // Lower case and repeated spaces are accepted; + means face up and - face down. Ranks count from
  // 0, so 7 reads as rank 6.
  EXPECT_EQ(ParseCards("ks+  7d-"), (std::vector<Card>{FaceUp(MakeCard(12, 3)), MakeCard(6, 1)}));
  // Empty text is a valid list of no cards, not a failure.
  EXPECT_EQ(ParseCards(""), std::vector<Card>{});
  // One bad entry rejects the whole text, even after a good card. Also refused are a missing or
  // unknown face sign, an extra character, an unknown rank or suit, and a ten written with two
  // digits.
  for (const char* text : {"KS", "KS+ 1H+", "KS+ KS+-", "ZS+", "KZ+", "KS*", "10H+"}) {
    EXPECT_FALSE(ParseCards(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace kelto
