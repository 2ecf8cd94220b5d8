/*
 * Holds the cards in a vector sized once to the capacity, with count_ telling how many places from
 * the bottom are in use; position p lies at index p - 1. Codes above count_ are leftovers. Filling
 * and moving go through the virtual Push, so a derived stack can treat each card as it arrives.
 */
#include "cards/card_stack.h"

#include <utility>

#include "cards/random.h"

namespace kelto {

CardStack::CardStack(std::uint16_t capacity) : capacity_(capacity), cards_(capacity, NoCard) {}

// Outside 1..count there is no card; answering NoCard keeps stray reads harmless.
Card CardStack::Top() const { return CardAt(count_); }

Card CardStack::CardAt(int pos) const {
  if (pos < 1 || pos > count_) return NoCard;
  return cards_[static_cast<std::size_t>(pos - 1)];
}

// Closes the gap by moving the cards above down one place: taking position 2 from A B C D leaves A
// C D.
Card CardStack::RemoveAt(int pos) {
  if (pos < 1 || pos > count_) return NoCard;
  Card card = cards_[static_cast<std::size_t>(pos - 1)];
  for (int i = pos; i < count_; ++i) cards_[static_cast<std::size_t>(i - 1)] = cards_[static_cast<std::size_t>(i)];
  --count_;
  return card;
}

Card CardStack::Pop() {
  if (count_ == 0) return NoCard;
  --count_;
  return cards_[count_];
}

void CardStack::Push(Card card) {
  if (count_ >= capacity_) return;
  cards_[count_] = card;
  ++count_;
}

void CardStack::Shuffle(RandomSource& random) {
  ShufflePasses(ShuffleCount, random);
}

void CardStack::TakeTop() {
  if (count_ > 0) Pop();
}

// Reverses the order, as the other stack's top card arrives first; MoveAllTo keeps it.
void CardStack::TakeAllFrom(CardStack& other) {
  while (other.Count() > 0) Push(other.Pop());
}

void CardStack::Flip(int pos) {
  if (pos < 1 || pos > count_) return;
  cards_[static_cast<std::size_t>(pos - 1)] ^= FaceUpBit;
}

void CardStack::FlipTop() { Flip(count_); }

// True for an empty stack and also for one whose places all hold NoCard.
bool CardStack::HoldsNoCards() const {
  for (int pos = 1; pos <= count_; ++pos) {
    if (!IsNoCardAt(pos)) return false;
  }
  return true;
}

void CardStack::TurnFaceDownAt(int pos) {
  if (pos < 1 || pos > count_) return;
  cards_[static_cast<std::size_t>(pos - 1)] = FaceDown(cards_[static_cast<std::size_t>(pos - 1)]);
}

void CardStack::MoveAllTo(CardStack& destination) {
  for (int pos = 1; pos <= count_; ++pos) destination.Push(CardAt(pos));
  Clear();
}

// Reverses the order and flips each card. Of five cards, 1 and 5 change places, then 2 and 4; the
// third stays but is flipped too.
void CardStack::TurnOver() {
  for (int i = 1; i <= count_ / 2; ++i) {
    std::swap(CardRef(i), CardRef(count_ + 1 - i));
  }
  for (int pos = 1; pos <= count_; ++pos) Flip(pos);
}

void CardStack::Fill(bool withJoker) {
  while (count_ < capacity_) {
    for (int rank = Ace; rank <= King; ++rank) {
      for (int suit = Clubs; suit <= Spades; ++suit) Push(MakeCard(rank, suit));
    }
    if (withJoker) Push(Joker);
  }
}

// The order of draws is part of the result: changing it changes the cards a seed gives. For 52
// cards a pass makes 26 swaps from 52 draws, the count ShuffleDraws relies on.
void CardStack::ShufflePasses(int passes, RandomSource& random) {
  for (int pass = 0; pass < passes; ++pass) {
    const int n = count_;
    if (n < 2) return;
    for (int k = 0; k < n / 2; ++k) {
      const auto i = random.RandomBelow(static_cast<std::uint32_t>(n));
      const auto j = random.RandomBelow(static_cast<std::uint32_t>(n));
      std::swap(cards_[i], cards_[j]);
    }
  }
}

void FaceDownStack::Push(Card card) {
  const int before = Count();
  CardStack::Push(card);
  // A full stack drops the card, and then the old top must not be turned.
  if (Count() > before) TurnTopFaceDown();
}

}  // namespace kelto
