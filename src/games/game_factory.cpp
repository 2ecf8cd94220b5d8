// The factory knows every game, so it lives with the games; its declaration is the
// engine's.
#include "engine/game_factory.h"

#include <iterator>

#include "engine/catalogue.h"
#include "games/gaps.h"
#include "games/golf.h"
#include "games/klondike.h"
#include "games/pyramid.h"
#include "games/solitaire.h"
#include "games/spider.h"
#include "games/yukon.h"

namespace kelto {

namespace {

// One maker per game id, in catalogue order, one a line so that each changes alone.
// clang-format off
constexpr GameMaker Makers[] = {
    MakeSolitaire,
    MakeKlondike,
    MakePyramid,
    MakeGolf,
    MakeGaps,
    MakeSpider,
    MakeYukon,
};
// clang-format on
static_assert(std::size(Makers) == GameCount, "every game of the catalogue needs its maker");

}  // namespace

std::unique_ptr<PatienceGame> CreateGame(TableWindow& table, int gameId, std::int32_t variation) {
  if (!IsValidGameId(gameId)) return nullptr;
  return Makers[static_cast<std::size_t>(gameId)](table, variation);
}

}  // namespace kelto
