/*
 * Compares two positions card by card, and holds a deal's positions as two stacks with the current
 * one between them. Settling a changed position pushes the old one on the undo stack, and stepping
 * passes whole snapshots from one stack to the other. Settling and stepping do nothing until a
 * history is begun or resumed.
 */
#include "engine/game_history.h"

#include <algorithm>
#include <utility>

namespace kelto {

namespace {

// How many cards at the bottom of two piles are the same cards, faces aside.
std::size_t KeptBottom(const std::vector<Card>& a, const std::vector<Card>& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && FaceDown(a[n]) == FaceDown(b[n])) ++n;
  return n;
}

}  // namespace

std::vector<CardMove> MovesBetween(const GameSnapshot& from, const GameSnapshot& to) {
  const std::size_t piles = std::min(from.piles.size(), to.piles.size());
  std::vector<std::size_t> kept(piles);
  for (std::size_t p = 0; p < piles; ++p) {
    kept[p] = KeptBottom(from.piles[p].state.cards, to.piles[p].state.cards);
  }
  // The leaving cards, each taken by at most one arriving card.
  std::vector<std::vector<bool>> taken(piles);
  for (std::size_t p = 0; p < piles; ++p) taken[p].assign(from.piles[p].state.cards.size(), false);
  std::vector<CardMove> moves;
  for (std::size_t q = 0; q < piles; ++q) {
    const std::vector<Card>& arriving = to.piles[q].state.cards;
    // With piles [A, B] and [C] becoming [A] and [C, B], one card is kept in each, so the only
    // move is pile 0 position 2 to pile 1 position 2.
    for (std::size_t j = kept[q]; j < arriving.size(); ++j) {
      bool found = false;
      for (std::size_t p = 0; p < piles && !found; ++p) {
        const std::vector<Card>& leaving = from.piles[p].state.cards;
        for (std::size_t i = kept[p]; i < leaving.size(); ++i) {
          // Equal cards from several packs look alike here, so the taken mark stops two arriving
          // cards from claiming one leaving card.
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

void GameHistory::Begin(GameSnapshot start) {
  active_ = true;
  current_ = std::move(start);
  past_.clear();
  future_.clear();
}

void GameHistory::Clear() {
  active_ = false;
  current_ = GameSnapshot{};
  past_.clear();
  future_.clear();
}

bool GameHistory::Settle(GameSnapshot now) {
  if (!active_ || now == current_) return false;
  // The old position must be moved out before current_ is overwritten.
  past_.push_back(std::move(current_));
  current_ = std::move(now);
  future_.clear();
  return true;
}

const GameSnapshot* GameHistory::Undo() {
  return CanUndo() ? Step(past_, future_) : nullptr;
}

const GameSnapshot* GameHistory::Redo() {
  return CanRedo() ? Step(future_, past_) : nullptr;
}

// The caller must have checked that from is not empty. The answer points at current_, so a later
// step or settle changes what it shows.
const GameSnapshot* GameHistory::Step(std::vector<GameSnapshot>& from,
                                      std::vector<GameSnapshot>& to) {
  to.push_back(std::move(current_));
  current_ = std::move(from.back());
  from.pop_back();
  return &current_;
}

void GameHistory::Resume(std::vector<GameSnapshot> past, GameSnapshot current,
                         std::vector<GameSnapshot> future) {
  active_ = true;
  past_ = std::move(past);
  current_ = std::move(current);
  future_ = std::move(future);
}

}  // namespace kelto
