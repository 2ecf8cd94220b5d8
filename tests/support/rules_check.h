// Checks that the table and the rules model of its game agree: the carries the table lets
// a player make are the ones the rules list, and every action the player takes leaves the
// position the rules say it leads to. Shared by the game tests and the monkey.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "cards/card_text.h"
#include "engine/game.h"
#include "engine/game_rules.h"
#include "table/drag.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto::testing {

// A pile of the game as the driver names it: "Tableau#3", or "#k" for the k-th pile
// without a name, in table order; "pile N" for one off the table.
inline std::string PileName(const CardGame& game, int index) {
  const Pile* pile = game.PileAt(index);
  if (pile == nullptr) return "pile " + std::to_string(index);
  const TableItemList& items = game.Table().Items();
  int number = 0;
  for (int i = 0; i < items.Count(); ++i) {
    if (items.At(i).Name() == pile->Name()) ++number;
    if (&items.At(i) == pile) return pile->Name() + '#' + std::to_string(number);
  }
  return "pile " + std::to_string(index);
}

inline std::string MoveText(const CardGame& game, const Move& move) {
  if (move.IsClick())
    return "click " + PileName(game, move.pile) + ' ' + std::to_string(move.index);
  return "carry " + PileName(game, move.pile) + ':' + std::to_string(move.index) + " to " +
         PileName(game, move.target);
}

// The carries the table lets a player make: a press in the middle of the part of card i
// that shows picks the cards up there (the pile under the point takes presses, is not
// covered and lets card i be dragged), and a release just below the top edge of another
// pile's top card lands them on it (the pile under the point takes them, with room).
inline std::vector<Move> TableCarries(const CardGame& game) {
  std::vector<Move> carries;
  TableWindow& table = game.Table();
  const auto covered = [](const Pile& pile) {
    const auto* runs = dynamic_cast<const RunPile*>(&pile);
    return runs != nullptr && runs->IsCovered();
  };
  std::vector<Pile*> piles;
  for (int index = 0; game.PileAt(index) != nullptr; ++index) piles.push_back(game.PileAt(index));
  for (std::size_t from = 0; from < piles.size(); ++from) {
    Pile& pile = *piles[from];
    if (pile.Table() != &table || !pile.IsEnabled() || covered(pile)) continue;
    for (int i = 1; i <= pile.Count(); ++i) {
      Rect shown = pile.CardRect(i);
      if (i < pile.Count()) shown.bottom = std::min(shown.bottom, pile.CardRect(i + 1).top);
      if (shown.bottom <= shown.top) continue;
      const std::int32_t x = (shown.left + shown.right) / 2;
      const std::int32_t y = (shown.top + shown.bottom) / 2;
      if (table.ItemAt(x, y) != &pile) continue;
      const Rect& bounds = pile.Bounds();
      if (pile.CardIndexAt(x - bounds.left, y - bounds.top) != i) continue;
      if (!pile.CanDragRun(i) && !pile.CanDragCard(i)) continue;
      const Carried carried{&pile, i, pile.Cards().subspan(static_cast<std::size_t>(i - 1))};
      for (std::size_t to = 0; to < piles.size(); ++to) {
        Pile& target = *piles[to];
        if (to == from || target.Table() != &table || !target.IsEnabled() || covered(target)) {
          continue;
        }
        const Rect top = target.CardRect(std::max(target.Count(), 1));
        const std::int32_t tx = (top.left + top.right) / 2;
        const std::int32_t ty = top.top + std::min<std::int32_t>(6, (top.bottom - top.top) / 8);
        if (table.ItemAt(tx, ty) != &target) continue;
        if (target.HasRoomFor(carried.Count()) && target.Accepts(carried)) {
          carries.push_back(Move::Carry(static_cast<int>(from), i, static_cast<int>(to)));
        }
      }
    }
  }
  return carries;
}

// The carries among the rules' legal moves.
inline std::vector<Move> RuleCarries(const CardGame& game) {
  std::vector<Move> carries;
  for (const Move& move : game.Rules()->LegalMoves(game.Capture())) {
    if (move.IsCarry()) carries.push_back(move);
  }
  return carries;
}

// What tells two lists of moves apart, as text; empty when they hold the same moves.
inline std::string MovesDiffer(const CardGame& game, const std::vector<Move>& rules,
                               const std::vector<Move>& table) {
  std::string text;
  for (const Move& move : rules) {
    if (std::find(table.begin(), table.end(), move) == table.end()) {
      text += "the rules allow " + MoveText(game, move) + " but the table does not; ";
    }
  }
  for (const Move& move : table) {
    if (std::find(rules.begin(), rules.end(), move) == rules.end()) {
      text += "the table allows " + MoveText(game, move) + " but the rules do not; ";
    }
  }
  return text;
}

inline std::string PositionText(const Position& p) {
  std::string text;
  for (int pile = 0; pile < p.PileCount(); ++pile) {
    text += std::to_string(pile) + ':';
    if (!p.IsEmpty(pile)) {
      const std::span<const Card> cards = p.Cards(pile);
      text += ' ' + CardsText(std::vector<Card>(cards.begin(), cards.end()));
    }
    text += "; ";
  }
  return text;
}

// Checks every action the game settles: the position after must be the one the rules
// give for the player's moves from the position before, and one the game can reach.
class RulesWatcher : public MoveWatcher {
 public:
  RulesWatcher() { SetMoveWatcher(this); }
  ~RulesWatcher() override { SetMoveWatcher(nullptr); }
  RulesWatcher(const RulesWatcher&) = delete;
  RulesWatcher& operator=(const RulesWatcher&) = delete;

  void OnSettled(const CardGame& game, const Position& before, const std::vector<Move>& moves,
                 const Position& after) override {
    const GameRules* rules = game.Rules();
    if (rules == nullptr) return;
    ++settled;
    Position expected = before;
    std::string made;
    for (const Move& move : moves) {
      if (rules->Apply(expected, move)) ++applied;
      made += MoveText(game, move) + "; ";
    }
    if (!(expected == after)) {
      problems.push_back("after " + (made.empty() ? std::string("no move; ") : made) +
                         "the table holds " + PositionText(after) + "the rules give " +
                         PositionText(expected));
    } else if (!rules->IsPossible(after)) {
      problems.push_back("after " + made +
                         "the position is one the rules call impossible: " + PositionText(after));
    }
  }

  long settled = 0;
  long applied = 0;
  std::vector<std::string> problems;
};

}  // namespace kelto::testing
