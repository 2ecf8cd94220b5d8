// The rows of the game registry, one line per game so that each game changes alone. They
// live with the games, because only here is every game known; the engine reads them
// through GameRegistry.
#include "engine/game_registry.h"

#include <cstddef>
#include <iterator>

#include "framework/command_ids.h"
#include "games/gaps.h"
#include "games/golf.h"
#include "games/klondike.h"
#include "games/pyramid.h"
#include "games/solitaire.h"
#include "games/spider.h"
#include "games/yukon.h"

namespace kelto {

namespace {

// id, name, packs, cards to be played home, maker, rules.
// clang-format off
constexpr GameRow Rows[] = {
    {SolitaireId, "Solitaire", 1, 52, MakeSolitaire, TheSolitaireRules},
    {KlondikeId, "Klondike", 1, 52, MakeKlondike, TheKlondikeRules},
    {PyramidId, "Pyramid", 1, 52, MakePyramid, ThePyramidRules},
    {GolfId, "Golf", 1, 52, MakeGolf, TheGolfRules},
    {GapsId, "Gaps", 1, 48, MakeGaps, TheGapsRules},
    {SpiderId, "Spider", 2, 104, MakeSpider, TheSpiderRules},
    {YukonId, "Yukon", 1, 52, MakeYukon, TheYukonRules},
};
// clang-format on

constexpr bool InIdOrder() {
  for (std::size_t n = 0; n < std::size(Rows); ++n) {
    if (Rows[n].id != static_cast<int>(n)) return false;
  }
  return true;
}
static_assert(InIdOrder(), "row n of the registry is the row of game n");
static_assert(std::size(Rows) <= GameCommandCount, "every game needs a Game menu command");

}  // namespace

std::span<const GameRow> GameRegistry() {
  return Rows;
}

}  // namespace kelto
