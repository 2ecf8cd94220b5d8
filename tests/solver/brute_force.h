// An exhaustive search over a game's rules with no pruning at all: every legal move of
// every position reached, each position once. Slow, and only for positions with few cards
// left; what the solver's verdicts are held against.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/game_rules.h"
#include "engine/position.h"

namespace kelto::testing {

struct PositionHash {
  std::size_t operator()(const Position& p) const { return p.Hash(); }
};

// Whether position can be won under rules; nothing when more than limit positions would
// have to be searched.
inline std::optional<bool> WinnableByBruteForce(const GameRules& rules, const Position& position,
                                                std::size_t limit) {
  std::unordered_set<Position, PositionHash> seen;
  std::vector<Position> stack{position};
  seen.insert(position);
  while (!stack.empty()) {
    const Position p = std::move(stack.back());
    stack.pop_back();
    if (rules.Judge(p) == Judgement::Won) return true;
    for (const Move& move : rules.LegalMoves(p)) {
      Position next = p;
      if (!rules.Apply(next, move)) continue;
      if (!seen.insert(next).second) continue;
      if (seen.size() > limit) return std::nullopt;
      stack.push_back(std::move(next));
    }
  }
  return false;
}

}  // namespace kelto::testing
