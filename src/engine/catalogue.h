// The catalogue of the games, read from the game registry: how many there are and, by game
// id, each one's packs, cards to be played home and display name.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/game_registry.h"

namespace kelto {

// Valid ids are 0 up to GameCount() - 1.
int GameCount();
bool IsValidGameId(int gameId);
// The registry's row of gameId.
const GameRow& GameRowOf(int gameId);

std::string_view CatalogueName(int gameId);
std::uint16_t CataloguePacks(int gameId);
std::uint16_t CatalogueCardsOf(int gameId);

}  // namespace kelto
