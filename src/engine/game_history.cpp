/*
 * Keeps undo and redo as two lists of differences around one whole position, and matches the cards
 * that differ between two positions. Settle records the way back to the old position and drops
 * what could be redone. Undo and Redo share Step, which takes the last change off one list and
 * puts its reverse on the other. The last change of each list fits only the current position, so
 * the lists and that position must change together.
 */
#include "engine/game_history.h"

#include <algorithm>
#include <utility>

namespace kelto {

namespace {

// How many cards at the bottom of two piles are the same cards, faces aside.
std::size_t KeptBottom(std::span<const Card> a, std::span<const Card> b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && FaceDown(a[n]) == FaceDown(b[n])) ++n;
  return n;
}

}  // namespace

std::vector<CardMove> MovesBetween(const Position& from, const Position& to) {
  const auto piles = static_cast<std::size_t>(std::min(from.PileCount(), to.PileCount()));
  std::vector<std::size_t> kept(piles);
  for (std::size_t p = 0; p < piles; ++p) {
    kept[p] = KeptBottom(from.Cards(static_cast<int>(p)), to.Cards(static_cast<int>(p)));
  }
  // The leaving cards, each taken by at most one arriving card.
  std::vector<std::vector<bool>> taken(piles);
  for (std::size_t p = 0; p < piles; ++p) {
    taken[p].assign(static_cast<std::size_t>(from.Count(static_cast<int>(p))), false);
  }
  std::vector<CardMove> moves;
  for (std::size_t q = 0; q < piles; ++q) {
    const std::span<const Card> arriving = to.Cards(static_cast<int>(q));
    // With piles 7D 8S and 9H before, and 7D and 9H 8S after, each pile keeps one card; 8S alone
    // arrives, giving the move from pile 0 position 2 to pile 1 position 2.
    for (std::size_t j = kept[q]; j < arriving.size(); ++j) {
      bool found = false;
      for (std::size_t p = 0; p < piles && !found; ++p) {
        const std::span<const Card> leaving = from.Cards(static_cast<int>(p));
        for (std::size_t i = kept[p]; i < leaving.size(); ++i) {
          // Equal cards can occur more than once in a game of several packs, so a leaving card
          // already matched is passed over.
          if (taken[p][i] || FaceDown(leaving[i]) != FaceDown(arriving[j])) continue;
          taken[p][i] = true;
          moves.push_back(CardMove{p, static_cast<int>(i + 1), q, static_cast<int>(j + 1)});
          found = true;
          break;
        }
      }
    }
  }
  return moves;
}

void GameHistory::Begin(Position start) {
  active_ = true;
  current_ = std::move(start);
  past_.clear();
  future_.clear();
}

void GameHistory::Clear() {
  active_ = false;
  current_ = Position{};
  past_.clear();
  future_.clear();
}

bool GameHistory::Settle(Position now) {
  // An unchanged position returns before the redo list is cleared, so settling straight after an
  // Undo loses nothing.
  if (!active_ || now == current_) return false;
  // Must come before current_ is replaced: the change leads from the new position back to the old
  // one.
  past_.push_back(ChangeBetween(now, current_));
  current_ = std::move(now);
  future_.clear();
  return true;
}

const Position* GameHistory::Undo() {
  return CanUndo() ? Step(past_, future_) : nullptr;
}

const Position* GameHistory::Redo() {
  return CanRedo() ? Step(future_, past_) : nullptr;
}

const Position* GameHistory::Step(std::vector<PositionChange>& from,
                                  std::vector<PositionChange>& to) {
  // Worked on a copy, because the reverse change below needs both the old and the new position.
  Position next = current_;
  ApplyChange(next, from.back());
  from.pop_back();
  to.push_back(ChangeBetween(next, current_));
  current_ = std::move(next);
  // Points at the member itself, so a later step or Settle changes what the caller sees through
  // it.
  return &current_;
}

std::vector<Position> PositionsOf(const Position& start, const std::vector<PositionChange>& steps) {
  std::vector<Position> positions;
  positions.reserve(steps.size());
  Position position = start;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    ApplyChange(position, *it);
    positions.push_back(position);
  }
  return positions;
}

std::vector<Position> GameHistory::PastPositions() const {
  std::vector<Position> positions = PositionsOf(current_, past_);
  std::reverse(positions.begin(), positions.end());
  return positions;
}

std::vector<Position> GameHistory::FuturePositions() const {
  std::vector<Position> positions = PositionsOf(current_, future_);
  std::reverse(positions.begin(), positions.end());
  return positions;
}

void GameHistory::Resume(std::vector<PositionChange> past, Position current,
                         std::vector<PositionChange> future) {
  active_ = true;
  past_ = std::move(past);
  current_ = std::move(current);
  future_ = std::move(future);
}

}  // namespace kelto
