// A game's position as a compact value: every pile's cards with their faces and the few
// things a game keeps beside them. The rules read and change positions; the live game
// makes one of its table and puts one back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cards/card.h"
#include "table/pile.h"

namespace kelto {

// A value a game keeps beside its piles (a count of redeals left), by its name.
struct NamedValue {
  std::string name;
  std::int32_t value = 0;

  friend bool operator==(const NamedValue&, const NamedValue&) = default;
};

// The piles of one game, in the order the game keeps them (its pack pile first), each
// with its cards bottom first. Besides the cards a pile keeps: whether it lies on the
// table (a pack pile that went onto the stock has left it), whether its marker is lit, a
// number its kind keeps (a hand's redeals left) and, for the kinds that keep them, run
// flags on its cards. A position holds real cards only, never a placeholder. Positions
// are 1-based within a pile, as on the table: 1 is the bottom card.
class Position {
 public:
  Position() = default;
  // piles empty piles, each on the table with its marker dark.
  explicit Position(int piles);

  int PileCount() const { return static_cast<int>(piles_.size()); }
  int Count(int pile) const { return piles_[Index(pile)].count; }
  bool IsEmpty(int pile) const { return Count(pile) == 0; }
  Card At(int pile, int i) const { return cards_[Offset(pile) + static_cast<std::size_t>(i - 1)]; }
  // The top card; NoCard for an empty pile.
  Card Top(int pile) const { return IsEmpty(pile) ? NoCard : At(pile, Count(pile)); }
  std::span<const Card> Cards(int pile) const;
  // The cards of every pile, pile after pile.
  std::span<const Card> AllCards() const { return cards_; }
  // Whether a run may be taken from card i (1..Count) on; false off the pile.
  bool RunStart(int pile, int i) const;
  bool OnTable(int pile) const { return (piles_[Index(pile)].flags & OnTableFlag) != 0; }
  bool MarkerLit(int pile) const { return (piles_[Index(pile)].flags & MarkerFlag) != 0; }
  std::int32_t Extra(int pile) const { return piles_[Index(pile)].extra; }
  // The values the game keeps beside its piles, in the game's order.
  const std::vector<NamedValue>& Values() const { return values_; }
  std::vector<NamedValue>& Values() { return values_; }
  std::int32_t Value(std::size_t i) const { return values_[i].value; }
  void SetValue(std::size_t i, std::int32_t value) { values_[i].value = value; }
  // The deal the position is of: what the rest of a deal's randomness comes from.
  std::uint32_t Deal() const { return deal_; }
  void SetDeal(std::uint32_t deal) { deal_ = deal; }

  // Adds a pile at the end, as the game's next pile.
  void AddPile(std::span<const Card> cards, bool onTable = true);
  // Replaces a pile's cards; their run flags are clear.
  void SetCards(int pile, std::span<const Card> cards);
  void Push(int pile, Card card);
  // Takes the top card off and answers it; NoCard for an empty pile.
  Card Pop(int pile);
  void Set(int pile, int i, Card card) {
    cards_[Offset(pile) + static_cast<std::size_t>(i - 1)] = card;
  }
  void FlipTop(int pile);
  // Carries cards i..Count of from onto to, keeping their order; they arrive without run
  // flags.
  void MoveCards(int from, int i, int to);
  // Reverses a pile's cards and turns each over, as a waste turned back into a stock.
  void TurnOver(int pile);
  void SetRunStart(int pile, int i, bool on);
  void SetOnTable(int pile, bool on);
  void SetMarkerLit(int pile, bool on);
  void SetExtra(int pile, std::int32_t extra) { piles_[Index(pile)].extra = extra; }

  // A pile as the table's pile keeps its state (its run flags only for cards it holds).
  PileState StateOf(int pile) const;
  // Puts a pile's state in; run flags for places beyond its cards are dropped.
  void SetState(int pile, const PileState& state);
  // Whether pile holds, lies and keeps alike in both positions.
  bool SamePile(const Position& other, int pile) const;

  // The bytes a position keeps for each pile besides its cards.
  static std::size_t PileRecordBytes() { return sizeof(PileInfo); }

  // A hash of everything the position holds, for tables of positions.
  std::size_t Hash() const;

  friend bool operator==(const Position&, const Position&) = default;

 private:
  static constexpr std::uint8_t OnTableFlag = 1;
  static constexpr std::uint8_t MarkerFlag = 2;

  struct PileInfo {
    std::uint16_t start = 0;
    std::uint16_t count = 0;
    std::uint8_t flags = OnTableFlag;
    std::int32_t extra = 0;

    friend bool operator==(const PileInfo&, const PileInfo&) = default;
  };

  static std::size_t Index(int pile) { return static_cast<std::size_t>(pile); }
  // Where a pile's first card lies among all the cards.
  std::size_t Offset(int pile) const { return piles_[Index(pile)].start; }
  // Makes room for n more cards at the top of pile (or takes n away when n < 0).
  void Resize(int pile, int n);

  // Every pile's cards, pile after pile, and beside each card its run flag.
  std::vector<Card> cards_;
  std::vector<std::uint8_t> runs_;
  std::vector<PileInfo> piles_;
  std::vector<NamedValue> values_;
  std::uint32_t deal_ = 0;
};

// One pile of a position, as a change carries it: which pile, its state and whether it
// lies on the table.
struct PileChange {
  std::uint16_t index = 0;
  PileState state;
  bool onTable = true;

  friend bool operator==(const PileChange&, const PileChange&) = default;
};

// What one position of a game holds that another does not: the piles that differ, as they
// are in it (by ascending index), and all its values. A step of the history is kept so:
// it costs what it changes, not a whole position.
struct PositionChange {
  std::vector<PileChange> piles;
  std::vector<NamedValue> values;

  friend bool operator==(const PositionChange&, const PositionChange&) = default;
};

// What turns base into target, two positions of one game (the same piles).
PositionChange ChangeBetween(const Position& base, const Position& target);
// Makes the change on p. A pile the change names that p does not have is left alone.
void ApplyChange(Position& p, const PositionChange& change);

}  // namespace kelto
