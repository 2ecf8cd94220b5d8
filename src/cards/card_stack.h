// A bounded, counted buffer of card codes with 1-based positions (1 is the bottom card).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/random.h"

namespace kelto {

class CardStack {
 public:
  explicit CardStack(std::uint16_t capacity);
  virtual ~CardStack() = default;
  CardStack(const CardStack&) = delete;
  CardStack& operator=(const CardStack&) = delete;

  // The overridable operations, in their fixed order.
  virtual bool IsValid() const { return true; }
  virtual Card Top() const;
  virtual Card CardAt(int pos) const;
  virtual Card RemoveAt(int pos);
  virtual Card Pop();
  virtual void Push(Card card);
  // Five shuffle passes drawing from random.
  virtual void Shuffle(RandomSource& random);
  virtual void TakeTop();
  virtual void TakeAllFrom(CardStack& other);
  virtual void Flip(int pos);
  virtual void FlipTop();

  std::uint16_t Capacity() const { return capacity_; }
  int Count() const { return count_; }
  void Clear() { count_ = 0; }
  Card& CardRef(int pos) { return cards_[static_cast<std::size_t>(pos - 1)]; }
  // The cards held, bottom first.
  std::span<const Card> Cards() const { return {cards_.data(), count_}; }
  void SetName(std::string_view name) { name_ = std::string(name); }
  const std::string& Name() const { return name_; }

  bool IsNoCardAt(int pos) const { return IsNoCard(CardAt(pos)); }
  bool HoldsNoCards() const;
  bool IsFaceUpAt(int pos) const { return kelto::IsFaceUp(CardAt(pos)); }
  void TurnFaceDownAt(int pos);
  void TurnTopFaceDown() { TurnFaceDownAt(count_); }
  void MoveAllTo(CardStack& destination);
  void TurnOver();

  // Adds whole packs (Ace of Clubs first, King of Spades last, then the joker when asked)
  // until the stack is full.
  void Fill(bool withJoker);
  // Each pass swaps the cards at two drawn places, count div 2 times.
  void ShufflePasses(int passes, RandomSource& random);
  // How many numbers Shuffle draws for a stack of count cards.
  static constexpr std::uint64_t ShuffleDraws(int count) {
    return count < 2 ? 0 : std::uint64_t{ShuffleCount} * static_cast<std::uint64_t>(count / 2) * 2;
  }
  static constexpr int ShuffleCount = 5;

 private:
  std::uint16_t capacity_;
  std::uint16_t count_ = 0;
  std::string name_;
  std::vector<Card> cards_;
};

// A stack that lays every card it receives face down: the pack of every game.
class FaceDownStack : public CardStack {
 public:
  using CardStack::CardStack;
  void Push(Card card) override;
};

}  // namespace kelto
