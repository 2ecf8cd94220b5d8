// The one-byte card code and the small pure functions that read and change it.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelto {

using Card = std::uint8_t;

// Its upper four bits are 15, above the Joker's 13, so no card has this code; its face-up bit is
// set, so test IsNoCard before IsFaceUp.
inline constexpr Card NoCard = 0xFF;
// Bit 3 lies between the suit in bits 0 and 1 and the rank in bits 4 to 7, so turning a card
// changes neither.
inline constexpr Card FaceUpBit = 0x08;

inline constexpr int Ace = 0;
inline constexpr int King = 12;
inline constexpr int JokerRank = 13;

inline constexpr int Clubs = 0;
inline constexpr int Diamonds = 1;
inline constexpr int Hearts = 2;
inline constexpr int Spades = 3;

// The card comes out face down: the Seven of Hearts is 6 * 16 + 2 = 98, and FaceUp makes it 106.
constexpr Card MakeCard(int rank, int suit) { return static_cast<Card>(rank * 16 + suit); }
inline constexpr Card Joker = MakeCard(JokerRank, Spades);

constexpr int RankOf(Card card) { return card >> 4; }
constexpr int SuitOf(Card card) { return card & 3; }
constexpr bool IsFaceUp(Card card) { return (card & FaceUpBit) != 0; }
constexpr bool IsFaceDown(Card card) { return (card & FaceUpBit) == 0; }
constexpr bool IsNoCard(Card card) { return card == NoCard; }
constexpr bool IsRed(Card card) { return SuitOf(card) == Diamonds || SuitOf(card) == Hearts; }
constexpr Card FaceUp(Card card) { return static_cast<Card>(card | FaceUpBit); }
constexpr Card FaceDown(Card card) { return static_cast<Card>(card & ~FaceUpBit); }

// The King is followed by the Ace; the Joker stands outside this cycle.
constexpr int NextRank(int rank) { return rank == King ? Ace : rank + 1; }
constexpr int PrevRank(int rank) { return rank == Ace ? King : rank - 1; }
// Three steps from the Jack (10) pass 11 and 12 and wrap to the Ace, 0.
constexpr int NextRankBy(int steps, int rank) {
  for (int i = 0; i < steps; ++i) rank = NextRank(rank);
  return rank;
}
constexpr int PrevRankBy(int steps, int rank) {
  for (int i = 0; i < steps; ++i) rank = PrevRank(rank);
  return rank;
}

// The one-based key the face renderer takes: (suit + 1) * 16 + (rank + 1).
constexpr int FaceKeyOf(Card card) {
  return IsNoCard(card) ? 0 : (SuitOf(card) + 1) * 16 + RankOf(card) + 1;
}
constexpr int FaceKey(int rank, int suit) { return (suit + 1) * 16 + rank + 1; }
// Undoes FaceKey and gives a face-down card: key 55 has low bits 7 and high bits 3, so rank 6 and
// suit 2.
constexpr Card CardOfFaceKey(int key) {
  return key == 0 ? NoCard : MakeCard((key & 15) - 1, (key >> 4) - 1);
}

// "Ace", "Deuce", "Three", ... "King", "Joker".
std::string_view RankName(int rank);

}  // namespace kelto
