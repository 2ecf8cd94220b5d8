#include "solver/hints.h"

#include <algorithm>

namespace kelto::solver {
namespace {

int EmptyPiles(const Position& p) {
  int empty = 0;
  for (int pile = 1; pile < p.PileCount(); ++pile) empty += p.OnTable(pile) && p.IsEmpty(pile);
  return empty;
}

// The most moves a finish may take: every card of two packs home, twice over.
constexpr int MostFinishingMoves = 416;

}  // namespace

MoveWorth WorthOf(const GameRules& rules, const Position& p, const Move& move) {
  Position after = p;
  if (!rules.Apply(after, move)) return move.IsCarry() ? MoveWorth::Carry : MoveWorth::Click;
  if (move.IsClick()) {
    const int pile = move.pile;
    if (!p.IsEmpty(pile) && !IsFaceUp(p.Top(pile))) {
      // A card turned where it lies; else cards dealt or turned off a stock, whatever they
      // then do (in Golf the stock's card goes home).
      const bool turned = after.Count(pile) == p.Count(pile) && IsFaceUp(after.Top(pile));
      return turned ? MoveWorth::Turned : MoveWorth::Click;
    }
  }
  if (rules.CardsLeft(after) < rules.CardsLeft(p)) return MoveWorth::Home;
  if (move.IsClick()) return MoveWorth::Click;
  if (move.index > 1 && !IsFaceUp(p.At(move.pile, move.index - 1))) return MoveWorth::Turned;
  if (EmptyPiles(after) > EmptyPiles(p)) return MoveWorth::Space;
  return MoveWorth::Carry;
}

std::vector<Move> HintOrder(const GameRules& rules, const Position& p, std::optional<Move> first) {
  const std::vector<Move> legal = rules.LegalMoves(p);
  std::vector<std::pair<int, Move>> ranked;
  ranked.reserve(legal.size());
  for (const Move& move : legal) {
    const int worth = first && move == *first ? -1 : static_cast<int>(WorthOf(rules, p, move));
    ranked.emplace_back(worth, move);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Move> order;
  order.reserve(ranked.size());
  for (const auto& [worth, move] : ranked) order.push_back(move);
  return order;
}

std::optional<std::vector<Move>> FinishingMoves(const GameRules& rules, const Position& p) {
  if (rules.Judge(p) != Judgement::Playing) return std::nullopt;
  std::vector<Move> moves;
  Position now = p;
  while (rules.Judge(now) == Judgement::Playing) {
    if (static_cast<int>(moves.size()) >= MostFinishingMoves) return std::nullopt;
    const std::vector<Move> legal = rules.LegalMoves(now);
    const int left = rules.CardsLeft(now);
    // The first move home; else the one move there is that does not take a card back
    // from home (a choice only in name).
    std::optional<Move> next;
    std::vector<Move> forward;
    for (const Move& move : legal) {
      Position after = now;
      if (!rules.Apply(after, move)) continue;
      const int afterLeft = rules.CardsLeft(after);
      if (afterLeft < left) {
        next = move;
        break;
      }
      if (afterLeft == left) forward.push_back(move);
    }
    if (!next && forward.size() == 1) next = forward.front();
    if (!next || !rules.Apply(now, *next)) return std::nullopt;
    moves.push_back(*next);
  }
  if (rules.Judge(now) != Judgement::Won) return std::nullopt;
  return moves;
}

}  // namespace kelto::solver
