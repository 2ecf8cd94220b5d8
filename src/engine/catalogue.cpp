#include "engine/catalogue.h"

namespace kelto {

int GameCount() {
  return static_cast<int>(GameRegistry().size());
}

bool IsValidGameId(int gameId) {
  return gameId >= 0 && gameId < GameCount();
}

// Callers keep ids in range; a stray id reads the first row rather than memory beyond.
const GameRow& GameRowOf(int gameId) {
  return GameRegistry()[IsValidGameId(gameId) ? static_cast<std::size_t>(gameId) : 0];
}

std::string_view CatalogueName(int gameId) {
  return GameRowOf(gameId).name;
}
std::uint16_t CataloguePacks(int gameId) {
  return GameRowOf(gameId).packs;
}
std::uint16_t CatalogueCardsOf(int gameId) {
  return GameRowOf(gameId).cards;
}

}  // namespace kelto
