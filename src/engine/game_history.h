// The positions of one deal that Undo and Redo step through (GameHistory), and the cards
// that change place from one position to another. Neither needs a window.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/position.h"

namespace kelto {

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

// The cards that change place from one position to another. Each pile keeps the cards
// both positions have at its bottom (a card that only turns over stays); every other card
// the second position has is matched with the same card, either face, among those the
// first position has leaving a pile: the first one in pile order not matched yet. Cards
// with no match are not among the moves. In the order of the second position's piles and
// positions.
std::vector<CardMove> MovesBetween(const Position& from, const Position& to);

// The positions of one deal: where the player stands, the positions before each action
// taken (to undo) and after each action taken back (to redo). An action is whatever
// changed the position between two inputs of the player: the move and everything the
// game did by itself in answer. Only the position in play is held whole; each other is
// kept as what it changes against its neighbour nearer the position in play, so that a
// long history costs what its actions change.
class GameHistory {
 public:
  // Play begins at start, with nothing to undo or redo.
  void Begin(Position start);
  // No deal in play: nothing is kept until the next Begin.
  void Clear();
  bool Active() const { return active_; }

  // The position at an input boundary. When it differs from the position kept, the player
  // has acted since: the position before goes to the undo list and nothing is left to
  // redo. Answers whether an action was recorded.
  bool Settle(Position now);

  bool CanUndo() const { return active_ && !past_.empty(); }
  bool CanRedo() const { return active_ && !future_.empty(); }
  // Steps one action back or forward and answers the position now current; none (and no
  // step) when there is nothing that way.
  const Position* Undo();
  const Position* Redo();

  const Position& Current() const { return current_; }
  // The actions to take back, oldest first, each as what turns the position after it into
  // the one before; and the actions taken back, the next to redo last, each as what turns
  // the position before it into the one after.
  const std::vector<PositionChange>& Past() const { return past_; }
  const std::vector<PositionChange>& Future() const { return future_; }
  // The positions themselves: before each action, oldest first; after each action taken
  // back, the next to redo last.
  std::vector<Position> PastPositions() const;
  std::vector<Position> FuturePositions() const;
  // Takes up a history kept from an earlier run.
  void Resume(std::vector<PositionChange> past, Position current,
              std::vector<PositionChange> future);

 private:
  // The last change of from is made on the position now; what undoes it goes to to.
  const Position* Step(std::vector<PositionChange>& from, std::vector<PositionChange>& to);

  bool active_ = false;
  Position current_;
  std::vector<PositionChange> past_;
  std::vector<PositionChange> future_;
};

// The positions a list of changes gives one after another from start, nearest first
// (the last change first): each change made on the position before.
std::vector<Position> PositionsOf(const Position& start, const std::vector<PositionChange>& steps);

}  // namespace kelto
