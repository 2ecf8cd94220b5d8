// The factory knows every game, so it lives with the games; its declaration is the
// engine's.
#include "engine/game_factory.h"

#include <iterator>

#include "engine/catalogue.h"
#include "games/klondike.h"
#include "games/pyramid.h"
#include "games/solitaire.h"
#include "games/spider.h"
#include "games/yukon.h"

namespace kelto {

namespace {

// A game whose own rules are not written yet, played meanwhile by Solitaire's rules and
// table with one pack. It keeps its catalogue id, so its name, its pack count in the title
// and the Game menu's check mark are its own; it has no variations.
class StandInGame : public SolitaireGame {
 public:
  StandInGame(TableWindow& table, int gameId) : SolitaireGame(0, table, gameId) {
    SetPacksDealt(1);
  }

  std::int32_t MaxVariation() const override { return 0; }
  std::string VariationName(std::int32_t) const override { return "Standard"; }
  std::uint16_t CardsLeft() const override {
    const int left = 52 - CardsHome();
    return static_cast<std::uint16_t>(left > 0 ? left : 0);
  }
};

template <int Id>
std::unique_ptr<PatienceGame> MakeStandIn(TableWindow& table, std::int32_t) {
  return std::make_unique<StandInGame>(table, Id);
}

// One maker per game id, in catalogue order, one a line so that each changes alone.
// clang-format off
constexpr GameMaker Makers[] = {
    MakeSolitaire,
    MakeKlondike,
    MakePyramid,
    MakeStandIn<GolfId>,
    MakeStandIn<GapsId>,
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
