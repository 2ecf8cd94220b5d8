/*
 * Deals the game on a hidden table and walks its piles until PileAt returns null, looking each one
 * up among the table's items, whose order supplies the numbers. The list is indexed by the game's
 * pile position, the same index PlayLine reads from a move, so names and moves must belong to the
 * same game.
 */
#include "pile_names.h"

#include <cstdlib>

#include "engine/game.h"
#include "platform/clock.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/table_window.h"

namespace kelto::solve {

std::vector<std::string> DriverPileNames(int gameId, std::int32_t variation) {
  // The table is made off screen, on a clock that never waits, without sound.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  EnsurePlatform();
  SetVirtualClock(true, 1000);
  SetSoundOn(false);
  SetAnimationSteps(AnimationOffSteps);
  StartTableModule();
  TableWindow table;
  table.Create(WindowHandle{}, 800, 600);
  NewGame(table, gameId, variation);
  std::vector<std::string> names;
  const PatienceGame* game = CurrentGame();
  if (game != nullptr) {
    const TableItemList& items = table.Items();
    for (int index = 0;; ++index) {
      const Pile* pile = game->PileAt(index);
      if (pile == nullptr) break;
      const int at = items.IndexOf(pile);
      if (pile->Name().empty()) {
        names.push_back(std::to_string(at));
        continue;
      }
      int number = 0;
      // Counts same-named items up to and including this one, so numbers start at 1: with that
      // name at items 2, 3 and 5, the pile at 5 gets #3.
      for (int i = 0; i <= at; ++i) number += items.At(i).Name() == pile->Name() ? 1 : 0;
      names.push_back(pile->Name() + '#' + std::to_string(number));
    }
  }
  DropCurrentGame();
  SetVirtualClock(false);
  return names;
}

std::string PlayLine(const std::vector<std::string>& names, const Move& move) {
  const auto name = [&names](int pile) {
    // An index outside the list, negative ones included, prints as "?".
    return pile >= 0 && pile < static_cast<int>(names.size())
               ? names[static_cast<std::size_t>(pile)]
               : std::string("?");
  };
  // A carry names both ends, as in "play Tableau#3 4 Tableau#5"; a click has no target, as in
  // "play click Tableau#3 4".
  if (move.IsCarry()) {
    return "play " + name(move.pile) + ' ' + std::to_string(move.index) + ' ' + name(move.target);
  }
  return "play click " + name(move.pile) + ' ' + std::to_string(move.index);
}

}  // namespace kelto::solve
