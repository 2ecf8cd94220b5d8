/*
 * Turns a catalogue id into a game through its row's maker, checking the id before the lookup.
 */
#include "engine/game_factory.h"

#include "engine/catalogue.h"
#include "engine/game.h"

namespace kelto {

std::unique_ptr<PatienceGame> CreateGame(TableWindow& table, int gameId, std::int32_t variation) {
  if (!IsValidGameId(gameId)) return nullptr;
  return GameRowOf(gameId).maker(table, variation);
}

}  // namespace kelto
