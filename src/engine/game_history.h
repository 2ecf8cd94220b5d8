// A game's position as data (GameSnapshot) and the positions of one deal that Undo and
// Redo step through (GameHistory). Neither needs a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/position.h"
#include "table/pile.h"

namespace kelto {

// One pile of a position: its state and whether it lies on the table (a pack pile whose
// cards all went to the stock has left it).
struct PileSnapshot {
  PileState state;
  bool onTable = true;

  friend bool operator==(const PileSnapshot&, const PileSnapshot&) = default;
};

// A card that changes place between two positions: from position fromPosition of pile
// fromPile to position toPosition of pile toPile (piles by their index in the position,
// positions 1-based).
struct CardMove {
  std::size_t fromPile = 0;
  int fromPosition = 0;
  std::size_t toPile = 0;
  int toPosition = 0;

  friend bool operator==(const CardMove&, const CardMove&) = default;
};

// A game's whole position: every pile it owns, in the order the game keeps them, and the
// values it keeps beside them.
struct GameSnapshot {
  std::vector<PileSnapshot> piles;
  std::vector<NamedValue> values;

  friend bool operator==(const GameSnapshot&, const GameSnapshot&) = default;
};

// The cards that change place from one position to another. Each pile keeps the cards
// both positions have at its bottom (a card that only turns over stays); every other card
// the second position has is matched with the same card, either face, among those the
// first position has leaving a pile: the first one in pile order not matched yet. Cards
// with no match are not among the moves. In the order of the second position's piles and
// positions.
std::vector<CardMove> MovesBetween(const GameSnapshot& from, const GameSnapshot& to);

// The positions of one deal: where the player stands, the positions before each action
// taken (to undo) and after each action taken back (to redo). An action is whatever
// changed the position between two inputs of the player: the move and everything the
// game did by itself in answer.
class GameHistory {
 public:
  // Play begins at start, with nothing to undo or redo.
  void Begin(GameSnapshot start);
  // No deal in play: nothing is kept until the next Begin.
  void Clear();
  bool Active() const { return active_; }

  // The position at an input boundary. When it differs from the position kept, the player
  // has acted since: the position before goes to the undo list and nothing is left to
  // redo. Answers whether an action was recorded.
  bool Settle(GameSnapshot now);

  bool CanUndo() const { return active_ && !past_.empty(); }
  bool CanRedo() const { return active_ && !future_.empty(); }
  // Steps one action back or forward and answers the position now current; none (and no
  // step) when there is nothing that way.
  const GameSnapshot* Undo();
  const GameSnapshot* Redo();

  const GameSnapshot& Current() const { return current_; }
  // The positions before each action, oldest first, and those of the actions taken back,
  // the next to redo last.
  const std::vector<GameSnapshot>& Past() const { return past_; }
  const std::vector<GameSnapshot>& Future() const { return future_; }
  // Takes up a history kept from an earlier run.
  void Resume(std::vector<GameSnapshot> past, GameSnapshot current,
              std::vector<GameSnapshot> future);

 private:
  // The position now becomes the last of to; the last of from becomes the position now.
  const GameSnapshot* Step(std::vector<GameSnapshot>& from, std::vector<GameSnapshot>& to);

  bool active_ = false;
  GameSnapshot current_;
  std::vector<GameSnapshot> past_;
  std::vector<GameSnapshot> future_;
};

}  // namespace kelto
