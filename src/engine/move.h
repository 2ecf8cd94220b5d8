// What a player does, as a value: carry the cards from a place in one pile onto another,
// or click a pile.
#pragma once

#include <cstdint>

namespace kelto {

// A player's move, with piles by their index in the game's position and cards by their
// 1-based place in the pile. A carry takes the card at index with every card on it; a
// click is on the card at index, or on the pile itself (index 0) when it is empty. What
// the game then does by itself belongs to the move.
struct Move {
  enum class Kind : std::uint8_t { Carry, Click };

  Kind kind = Kind::Click;
  std::uint8_t pile = 0;
  std::uint8_t index = 0;
  // Where a carry goes.
  std::uint8_t target = 0;

  static constexpr Move Carry(int from, int index, int to) {
    return Move{Kind::Carry, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(index),
                static_cast<std::uint8_t>(to)};
  }
  static constexpr Move Click(int pile, int index) {
    return Move{Kind::Click, static_cast<std::uint8_t>(pile), static_cast<std::uint8_t>(index), 0};
  }
  bool IsCarry() const { return kind == Kind::Carry; }
  bool IsClick() const { return kind == Kind::Click; }

  friend bool operator==(const Move&, const Move&) = default;
};

}  // namespace kelto
