// An exhaustive search over a game's rules with no pruning at all: every legal move of
// every position reached, each position once. Slow, and only for positions with few cards
// left; what the solver's verdicts are held against. Positions that differ only by which
// of some interchangeable piles holds what (foundations, and columns with nothing face
// down, whose places play no part in the rules) count as one, as the game plays them
// alike.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/game_rules.h"
#include "engine/position.h"

namespace kelto::testing {

// Piles that play alike wherever they lie: always (foundations), or while nothing in them
// lies face down (columns).
struct PileGroup {
  std::vector<int> piles;
  bool onlyFaceUp = false;
  // A pile that must be empty for the group's piles to play alike (none when negative):
  // Spider's columns take each its own cards of the hand's rows.
  int whileEmpty = -1;
};

// The position as text, each group's piles sorted.
inline std::string CanonicalText(const Position& p, const std::vector<PileGroup>& groups) {
  const auto pileText = [&p](int pile) {
    std::string text;
    for (int i = 1; i <= p.Count(pile); ++i) {
      text += static_cast<char>(p.At(pile, i));
      text += p.RunStart(pile, i) ? '*' : '.';
    }
    return text + '|';
  };
  std::vector<bool> grouped(static_cast<std::size_t>(p.PileCount()), false);
  std::string text;
  for (const PileGroup& group : groups) {
    if (group.whileEmpty >= 0 && !p.IsEmpty(group.whileEmpty)) continue;
    std::vector<std::string> texts;
    for (const int pile : group.piles) {
      const auto cards = p.Cards(pile);
      const bool alike = !group.onlyFaceUp || std::all_of(cards.begin(), cards.end(), IsFaceUp);
      if (!alike) continue;
      grouped[static_cast<std::size_t>(pile)] = true;
      texts.push_back(pileText(pile));
    }
    std::sort(texts.begin(), texts.end());
    for (const std::string& t : texts) text += t;
    text += '#';
  }
  for (int pile = 0; pile < p.PileCount(); ++pile) {
    if (!grouped[static_cast<std::size_t>(pile)]) text += std::to_string(pile) + pileText(pile);
  }
  for (const NamedValue& value : p.Values()) text += std::to_string(value.value) + ',';
  return text;
}

// Whether position can be won under rules; nothing when more than limit positions would
// have to be searched.
inline std::optional<bool> WinnableByBruteForce(const GameRules& rules, const Position& position,
                                                std::size_t limit,
                                                const std::vector<PileGroup>& groups = {}) {
  // Breadth first, so that a short win is found among few positions.
  if (rules.Judge(position) == Judgement::Won) return true;
  std::unordered_set<std::string> seen;
  std::deque<Position> queue{position};
  seen.insert(CanonicalText(position, groups));
  while (!queue.empty()) {
    const Position p = std::move(queue.front());
    queue.pop_front();
    for (const Move& move : rules.LegalMoves(p)) {
      Position next = p;
      if (!rules.Apply(next, move)) continue;
      if (rules.Judge(next) == Judgement::Won) return true;
      if (!seen.insert(CanonicalText(next, groups)).second) continue;
      if (seen.size() > limit) return std::nullopt;
      queue.push_back(std::move(next));
    }
  }
  return false;
}

}  // namespace kelto::testing
